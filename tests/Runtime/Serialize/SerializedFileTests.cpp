/*
 * Writes small assets with SerializedFileWriter, often patches the resulting bytes at computed
 * offsets, then opens them through MemoryFile or from disk and checks the object table, the
 * objects read and the messages logged. The patch offsets follow the writer's default layout,
 * including the 8 bytes of its version string, so a change to either moves them. Log recorders
 * start after the file has been written, which leaves only the messages of opening and reading to
 * count. The one state shared between tests is the static switch that sends a sample's numbers to
 * a resource image.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/NamedObject.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Serialize/SerializedFileTestSupport.h"

namespace
{
// A named asset with a list of numbers that may lie in a resource image, and a reference.
class SampleAsset : public NamedObject
{
    // The sample takes the class ID kClassAvatar. NewSample and ReadSample cast what is created
    // for that ID straight to SampleAsset, so the registration below has to stay in step with it.
    ORMEL_DECLARE_OBJECT(Avatar, NamedObject)
    ORMEL_DECLARE_SERIALIZE(SampleAsset)
public:
    explicit SampleAsset(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : NamedObject(label, mode) {}
    std::vector<uint32_t> m_Values;
    PPtr<Object> m_Other;
    // The next read takes m_Values from the default resource image.
    static bool s_ValuesInImage;
};
bool SampleAsset::s_ValuesInImage = false;

template <class TransferFunction>
void SampleAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // if constexpr keeps the GetCachedReader call out of the instantiations for transfers that do
    // not read. The image is made active only after the base class has read the name, which
    // therefore still comes from the file's own stream.
    if constexpr (TransferFunction::kIsReading)
        if (s_ValuesInImage)
            transfer.GetCachedReader().SetActiveResourceImage(kResourceImageDefault);
    transfer.Transfer(m_Values, "m_Values");
    transfer.Transfer(m_Other, "m_Other");
}
ORMEL_IMPLEMENT_TRANSFER(SampleAsset)
ORMEL_IMPLEMENT_CLASS(SampleAsset, nullptr, nullptr, nullptr);

SampleAsset* NewSample(const char* name, std::vector<uint32_t> values)
{
    SampleAsset* asset = static_cast<SampleAsset*>(CreateObjectOfClass(kClassAvatar, 0, kMemBaseObject, kCreateObjectDefault));
    asset->SetName(name);
    asset->m_Values = std::move(values);
    return asset;
}

// A file of two samples, local identifiers 5 and 2.
ByteBuffer TwoSamples(SerializedFileWriter& writer)
{
    // The higher identifier is added first on purpose: the tests expect the table in ascending
    // order, with 2 at index 0 and 5 at index 1.
    SampleAsset* first = NewSample("first", {1, 2, 3});
    SampleAsset* second = NewSample("second", {});
    writer.AddObject(5, *first);
    writer.AddObject(2, *second);
    // Both samples are gone before the file is written, so the writer must have taken their bytes
    // in AddObject.
    DeleteObject(first);
    DeleteObject(second);
    return WriteFile(writer);
}

// Returns the object even if its data could not be read in full; complete tells the two cases
// apart. The result may be null, and the caller deletes it otherwise.
SampleAsset* ReadSample(SerializedFile& file, LocalIdentifierInFile identifier, bool* complete = nullptr)
{
    Object* object = nullptr;
    bool read = file.ReadObject(identifier, 0, kCreateObjectDefault, true, &object);
    if (complete != nullptr)
        *complete = read;
    return static_cast<SampleAsset*>(object);
}
}

TEST(SerializedFile, WrittenFilesReadBackInEveryFormat)
{
    struct Case
    {
        uint32_t version;
        bool bigEndian;
        bool wide;
    };
    // The versions lie on both sides of each step the checks below make: build target from 8,
    // engine version from 7, type and GUID of external references from 5. Format 7 is the one that
    // opens without options and still answers -2 as its build target.
    const Case cases[] = {{9, false, false}, {9, false, true}, {8, false, false}, {7, false, true},
                          {6, false, false}, {5, false, false}, {2, false, false}, {0, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "format " << c.version << (c.wide ? " wide" : ""));
        SerializedFileWriter writer;
        writer.SetFormatVersion(c.version);
        writer.SetWideLocalIdentifiers(c.wide);
        ExternalReference reference;
        reference.pathName = "library/ormel default resources";
        reference.type = 3;
        // Type and GUID are given values other than zero so that their loss shows: format 5 reads
        // back 3 and 0xABCD, format 2 reads back zeros.
        reference.guid.data[2] = 0xABCD;
        writer.AddExternalReference(reference);
        ByteBuffer bytes = TwoSamples(writer);

        LogRecorder log;
        MemoryFile memory(bytes);
        // Below format 7 a file names no engine version: only built-in resources pass.
        ASSERT_TRUE(memory.Open(c.version < 7 ? (uint32_t)kTransferBuiltinResources : 0u)) << log.Texts();
        SerializedFile& file = memory.file;
        EXPECT_EQ(file.GetBuildTarget(), c.version >= 8 ? 9 : -2);
        ASSERT_EQ(file.GetObjectTable().size(), 2u);
        EXPECT_EQ(file.GetObjectTable()[0].localIdentifier, 2);
        EXPECT_EQ(file.HighestLocalId(), 5);
        EXPECT_EQ(file.ClassIdOfObject(5), kClassAvatar);
        ASSERT_EQ(file.GetExternalReferenceCount(), 1);
        EXPECT_EQ(file.GetExternalReference(0).pathName, reference.pathName);
        EXPECT_EQ(file.GetExternalReference(0).type, c.version >= 5 ? 3 : 0);
        EXPECT_EQ(file.GetExternalReference(0).guid.data[2], c.version >= 5 ? 0xABCDu : 0u);

        bool complete = false;
        SampleAsset* first = ReadSample(file, 5, &complete);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(complete);
        EXPECT_STREQ(first->GetName(), "first");
        EXPECT_EQ(first->m_Values, (std::vector<uint32_t>{1, 2, 3}));
        EXPECT_TRUE(first->IsPersistent());
        EXPECT_TRUE(log.Empty()) << log.Texts();
        DeleteObject(first);
    }
}

TEST(SerializedFile, DamagedFilesAreRefused)
{
    SerializedFileWriter writer;
    // The header takes 20 bytes and the cases patch it in big-endian order: metadata size at 0,
    // file size at 4, format at 8, data offset at 12, endianness byte at 16. The metadata after it
    // is patched in little-endian order.
    const ByteBuffer good = TwoSamples(writer);
    // Metadata fields: "4.6.3p1\0", build target, type-tree count, wide flag, then these.
    const size_t objectCount = 20 + 8 + 4 + 4 + 4;
    // The object count lies at byte 40, so the first entry starts at 44. A narrow entry takes 20
    // bytes, with the identifier at 0, the data offset at 4 and the size at 8; two of them put the
    // reference count at 84.
    const size_t firstEntry = objectCount + 4;
    const size_t referenceCount = firstEntry + 2 * 20;
    // A damaged header says why on a line of its own; damaged metadata says only that the
    // file is corrupted.
    const bool withReason = true;
    const bool alone = false;
    const std::string corrupted = "Failed to read file 'none' because it is corrupted.";
    struct Case
    {
        const char* what;
        std::function<void(ByteBuffer&)> damage;
        bool reason;
    };
    // Several values aim at 32-bit arithmetic or at a neighbouring field. A metadata size of
    // 0xFFFFFFFF plus the 20 header bytes wraps to 19. An object count of 3 makes the reader take
    // the reference count at byte 84 as the start of a third entry. The shortened metadata size is
    // 34, which ends the block at byte 54, ten bytes into the first entry.
    const Case cases[] = {
        {"19 bytes", [](ByteBuffer& b) { b.resize_uninitialized(19); }, withReason},
        {"format 1", [](ByteBuffer& b) { PutBigEndian(b, 8, 1); }, withReason},
        {"format 10", [](ByteBuffer& b) { PutBigEndian(b, 8, 10); }, withReason},
        {"endianness 2", [](ByteBuffer& b) { b[16] = 2; }, withReason},
        {"metadata size all ones", [](ByteBuffer& b) { PutBigEndian(b, 0, 0xFFFFFFFF); }, withReason},
        {"file larger than the data", [](ByteBuffer& b) { PutBigEndian(b, 4, (uint32_t)b.size() + 1); }, withReason},
        {"data offset past the end", [](ByteBuffer& b) { PutBigEndian(b, 12, (uint32_t)b.size() + 1); }, withReason},
        {"metadata past the data offset", [](ByteBuffer& b) { PutBigEndian(b, 0, 0x10000); }, withReason},
        {"object count beyond the block", [&](ByteBuffer& b) { PutLittleEndian(b, objectCount, 0x10000000); }, alone},
        {"object count one too many", [&](ByteBuffer& b) { PutLittleEndian(b, objectCount, 3); }, alone},
        {"object past the data", [&](ByteBuffer& b) { PutLittleEndian(b, firstEntry + 8, 0x1000); }, alone},
        {"offset and size overflow",
         [&](ByteBuffer& b) {
             // Each value is positive as a signed 32-bit number, but their sum 0xFFFFFFE0 is -32
             // in the same width, so a bounds check on a wrapped sum would let the entry pass.
             PutLittleEndian(b, firstEntry + 4, 0x7FFFFFF0);
             PutLittleEndian(b, firstEntry + 8, 0x7FFFFFF0);
         },
         alone},
        {"negative size", [&](ByteBuffer& b) { PutLittleEndian(b, firstEntry + 8, 0x80000000); }, alone},
        {"reference count beyond the block", [&](ByteBuffer& b) { PutLittleEndian(b, referenceCount, 0xFFFFFFFF); },
         alone},
        {"metadata cut short", [&](ByteBuffer& b) { PutBigEndian(b, 0, (uint32_t)(firstEntry + 10 - 20)); }, alone},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case damages a fresh copy, so that no damage carries over to the next one.
        ByteBuffer bytes = good;
        c.damage(bytes);
        LogRecorder log;
        // Built after the damage, because the block pointers are taken in the constructor and the
        // first case changes the buffer's size.
        MemoryFile memory(bytes);
        EXPECT_FALSE(memory.Open());
        ASSERT_EQ(log.Count(), 1u) << log.Texts();
        const std::string& text = log.GetMessages()[0].text;
        // rfind with position 0 matches only at the start of the text, so this asks for the
        // corrupted line first and a reason after the line break.
        if (c.reason)
            EXPECT_EQ(text.rfind(corrupted + "\n", 0), 0u) << text;
        else
            EXPECT_EQ(text, corrupted);
    }
}

// A file cut anywhere is refused with a message that names it and says why; a file cut
// after it was opened reads its objects as failures, never as complete.
TEST(SerializedFile, CutFilesAreReportedByNameAtEveryLength)
{
    TemporaryDirectory folder;
    SerializedFileWriter writer;
    const ByteBuffer good = TwoSamples(writer);
    std::string path = folder.Write("level0", good);
    // Starts with an empty file and stops one byte short of the whole one, so header, metadata and
    // object data are each cut at every position.
    for (size_t length = 0; length < good.size(); ++length)
    {
        SCOPED_TRACE(length);
        ByteBuffer cut = good;
        cut.resize_uninitialized(length);
        // Reusing the name replaces the file's content and keeps path valid for every length.
        folder.Write("level0", cut);
        LogRecorder log;
        SerializedFile file;
        EXPECT_FALSE(OpenFile(file, path));
        ASSERT_EQ(log.Count(), 1u) << log.Texts();
        const std::string& text = log.GetMessages()[0].text;
        EXPECT_EQ(text.rfind("Failed to read file '" + path + "' because it is corrupted.\n", 0), 0u) << text;
        EXPECT_EQ(log.GetMessages()[0].mode, kLogModeError);
    }

    // An object larger than the blocks the reader keeps, so that its bytes come from the
    // file when it is read.
    SerializedFileWriter bigWriter;
    // The numbers alone take 20000 * 4 = 80000 bytes, so cutting the file in half removes a large
    // part of them.
    SampleAsset* big = NewSample("big", std::vector<uint32_t>(20000, 7));
    bigWriter.AddObject(1, *big);
    DeleteObject(big);
    ByteBuffer bigFile = WriteFile(bigWriter);
    folder.Write("level0", bigFile);
    SerializedFile file;
    // Opened while the file is whole: the table is read successfully, and the failure below can
    // only come from reading the object's data.
    ASSERT_TRUE(OpenFile(file, path));
    ByteBuffer half = bigFile;
    half.resize_uninitialized(bigFile.size() / 2);
    folder.Write("level0", half);
    LogRecorder log;
    // Starts as the opposite of the expected result, so a value that was never set would fail the
    // check.
    bool complete = true;
    SampleAsset* sample = ReadSample(file, 1, &complete);
    EXPECT_FALSE(complete) << "bytes the file no longer has are not the object";
    ASSERT_GE(log.Count(), 1u);
    EXPECT_NE(log.Texts().find("Could not read file '" + path + "'"), std::string::npos) << log.Texts();
    // Either outcome is accepted for the pointer, null or a partly read object; only the latter
    // has to be deleted.
    if (sample != nullptr)
        DeleteObject(sample);
}

TEST(SerializedFile, BuildTargetAndEngineVersionDecideWhetherAFileIsRead)
{
    TemporaryDirectory folder;
    struct Case
    {
        const char* version;
        int32_t buildTarget;
        bool withObjects;
        uint32_t options;
        bool opens;
        const char* message;
    };
    // The version is compared only for files that hold objects and are opened without
    // kTransferBuiltinResources, which is why "old" passes twice. If the version contains a line
    // break, the part after it decides: 1 passes behind any text, while 2 is refused even behind
    // the expected version. A build target of 8 is refused although the version matches.
    const Case cases[] = {
        {"4.6.3p1", 9, true, 0, true, nullptr},
        {"4.6.2f1", 9, true, 0, false, "Expected version: 4.6.3p1. Actual version: 4.6.2f1."},
        {"anything\n1", 9, true, 0, true, nullptr},
        {"4.6.3p1\n2", 9, true, 0, false, "Actual version: 4.6.3p1\n2."},
        {"old", 9, false, 0, true, nullptr},
        {"old", 9, true, kTransferBuiltinResources, true, nullptr},
        {"4.6.3p1", 8, true, 0, false, "File's Build target is: 8\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version);
        SerializedFileWriter writer;
        writer.SetEngineVersion(c.version);
        writer.SetBuildTarget(c.buildTarget);
        ByteBuffer bytes;
        if (c.withObjects)
            bytes = TwoSamples(writer);
        else
            writer.WriteToBuffer(bytes);
        std::string path = folder.Write("file", bytes);

        LogRecorder log;
        SerializedFile file;
        EXPECT_EQ(OpenFile(file, path, c.options), c.opens);
        if (c.message == nullptr)
        {
            EXPECT_TRUE(log.Empty()) << log.Texts();
            continue;
        }
        // Here the reason is a message of its own, followed by the general one; a damaged header
        // instead gives both in a single message.
        ASSERT_EQ(log.Count(), 2u) << log.Texts();
        EXPECT_NE(log.GetMessages()[0].text.find(c.message), std::string::npos) << log.Texts();
        EXPECT_EQ(log.GetMessages()[1].text, "Failed to read file '" + path + "' because it is corrupted.");
        EXPECT_EQ(log.GetMessages()[1].mode, kLogModeError);
    }
}

TEST(SerializedFile, TypeTreesAreReportedAndSkipped)
{
    SerializedFileWriter writer;
    // Only the count is patched below, and no type trees follow it in the bytes. The reader
    // therefore has to go on with the next field right after the count for the file to open.
    ByteBuffer bytes = TwoSamples(writer);
    // After the header, "4.6.3p1\0" and the build target.
    PutLittleEndian(bytes, 20 + 8 + 4, 3);
    LogRecorder log;
    MemoryFile memory(bytes);
    EXPECT_TRUE(memory.Open());
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.GetMessages()[0].text, "Serialized file contains typetrees but the target can't use them. Will ignore typetrees.");
}

TEST(SerializedFile, OldFormatsKeepTheirObjectsBeforeTheMetadata)
{
    SerializedFileWriter writer;
    writer.SetFormatVersion(8);
    ByteBuffer bytes = TwoSamples(writer);
    // The metadata block is the header's metadata size at the end of the file.
    uint32_t metadataSize = ((uint32_t)bytes[0] << 24) | ((uint32_t)bytes[1] << 16) | ((uint32_t)bytes[2] << 8) | bytes[3];
    // In format 8 the objects come first and the metadata block closes the file, so its start is
    // found by counting back from the end.
    size_t blockStart = bytes.size() - metadataSize;
    {
        MemoryFile memory(bytes);
        ASSERT_TRUE(memory.Open());
        const ObjectTableEntry& last = memory.file.GetObjectTable()[1];
        // The last object ends exactly where the block starts, which makes any larger size for it
        // reach into the metadata.
        EXPECT_EQ(last.position + last.size, blockStart);
        EXPECT_GE(memory.file.GetObjectTable()[0].position, 20u);
    }
    // An object that reaches into the metadata block is refused.
    size_t secondSize = blockStart + 1 + 8 + 4 + 4 + 4 + 4 + 20 + 4 + 4;
    // secondSize lies 53 bytes into the block: one leading byte that format 9 does not have there,
    // 24 bytes from the version string to the object count, the first entry of 20 bytes, then the
    // second entry's identifier and offset at 4 bytes each.
    PutLittleEndian(bytes, secondSize, 10000);
    LogRecorder log;
    MemoryFile memory(bytes);
    EXPECT_FALSE(memory.Open());
    EXPECT_EQ(log.CountContaining("because it is corrupted"), 1) << log.Texts();
}

TEST(SerializedFile, WideIdentifiersKeepTheirLow32Bits)
{
    SerializedFileWriter writer;
    writer.SetWideLocalIdentifiers(true);
    writer.AddObjectData(7, kClassAvatar, "\0\0\0\0", 4);
    ByteBuffer bytes = WriteFile(writer);
    // The entry's 8-byte identifier, after the counts: give it high bits.
    const size_t entry = 20 + 8 + 4 + 4 + 4 + 4;
    // In little-endian order the upper half of the identifier is at entry + 4. The stored value
    // becomes 0x1234567800000007, and its low 32 bits are still 7.
    PutLittleEndian(bytes, entry + 4, 0x12345678);
    MemoryFile memory(bytes);
    ASSERT_TRUE(memory.Open());
    EXPECT_EQ(memory.file.GetObjectTable()[0].localIdentifier, 7);
    EXPECT_TRUE(memory.file.IsObjectAvailable(7));
}

TEST(SerializedFile, TheTableAnswersForDestroyedAndRenumberedEntries)
{
    SerializedFileWriter writer;
    // The last argument stores the entry as already destroyed. It keeps its place in the table but
    // is neither available nor listed as loadable.
    writer.AddObjectData(3, kClassAvatar, "", 0, true);
    // Class ID 1012 is expected back as 1011, both from the lookup and in the table entry itself,
    // so the change is made in the table and not just in the answer.
    writer.AddObjectData(4, 1012, "", 0);
    writer.AddObjectData(9, kClassAvatar, "", 0);
    writer.AddObjectData(10, kClassComponent, "", 0);
    writer.AddObjectData(11, kClassBehaviour, "", 0);
    ByteBuffer bytes = WriteFile(writer);
    MemoryFile memory(bytes);
    ASSERT_TRUE(memory.Open());
    SerializedFile& file = memory.file;

    EXPECT_FALSE(file.IsObjectAvailable(3));
    EXPECT_EQ(file.ClassIdOfObject(4), 1011);
    EXPECT_EQ(file.GetObjectTable()[1].typeID, 1011);
    dynamic_array<LocalIdentifierInFile> loadable;
    file.ListLoadableObjectIds(loadable);
    // Abstract classes keep a factory that makes nothing; an unregistered class has none.
    EXPECT_EQ(std::vector<LocalIdentifierInFile>(loadable.begin(), loadable.end()),
              (std::vector<LocalIdentifierInFile>{9, 10, 11}));

    Object* object = nullptr;
    // Two different failures: 3 is in the table but destroyed, while 8 is not in the table at all.
    EXPECT_FALSE(file.ReadObject(3, 0, kCreateObjectDefault, true, &object));
    EXPECT_EQ(object, nullptr);
    EXPECT_FALSE(file.ReadObject(8, 0, kCreateObjectDefault, true, &object));

    EXPECT_TRUE(file.MarkObjectDestroyed(9));
    EXPECT_FALSE(file.IsObjectAvailable(9));
    // Marking an identifier the table lacks answers false, yet still records it. The entry for 6
    // goes in between 4 and 9, which puts it at index 2 and keeps the table sorted.
    EXPECT_FALSE(file.MarkObjectDestroyed(6));
    EXPECT_FALSE(file.IsObjectAvailable(6));
    EXPECT_EQ(file.GetObjectTable()[2].localIdentifier, 6);
    EXPECT_EQ(file.HighestLocalId(), 11);

    ExternalReference added;
    added.pathName = "sharedassets0.assets";
    // The file was written without external references, so the one added after opening gets index
    // 0.
    file.AddExternalReference(added);
    EXPECT_EQ(file.GetExternalReferenceCount(), 1);
    EXPECT_EQ(file.GetExternalReference(0).pathName, "sharedassets0.assets");

    LogRecorder log;
    // Object 11 was listed as loadable because its class has a factory, but the class is abstract.
    // Reading it therefore fails at creation, with a message and a null object.
    EXPECT_FALSE(file.ReadObject(11, 0, kCreateObjectDefault, true, &object));
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(log.CountContaining("Could not produce class with ID 8"), 1) << log.Texts();
}

TEST(SerializedFile, ObjectsOfBigEndianFilesAreCreatedButNotRead)
{
    SerializedFileWriter writer;
    writer.SetBigEndianMetadata(true);
    ByteBuffer bytes = TwoSamples(writer);
    MemoryFile memory(bytes);
    ASSERT_TRUE(memory.Open());
    EXPECT_TRUE(memory.file.IsBigEndian());
    // The table is read correctly in this byte order, so the empty name and list below come from
    // the object data being left unread, not from a wrong entry.
    EXPECT_EQ(memory.file.GetObjectTable()[1].localIdentifier, 5);
    SampleAsset* first = ReadSample(memory.file, 5);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->GetName(), "");
    EXPECT_TRUE(first->m_Values.empty());
    DeleteObject(first);
}

TEST(SerializedFile, ObjectsReadOnTheLoadingThreadWaitOutsideTheMap)
{
    SerializedFileWriter writer;
    ByteBuffer bytes = TwoSamples(writer);
    MemoryFile memory(bytes);
    ASSERT_TRUE(memory.Open(kTransferBuiltinResources));
    Object* object = nullptr;
    // The caller chooses the instance ID here. The object already carries 4000, but a lookup by
    // that ID finds nothing until RegisterLoadedObject has been called.
    EXPECT_TRUE(memory.file.ReadObject(5, 4000, kCreateObjectFromNonMainThread, false, &object));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetInstanceID(), 4000);
    EXPECT_EQ(FindObjectByInstanceID(4000), nullptr);
    EXPECT_FALSE(object->IsPersistent());
    EXPECT_EQ(object->GetHideFlags(), 15);
    // The file adds kTransferReadFromSerializedFile to the options passed to Open.
    EXPECT_EQ(memory.file.GetOptions(), kTransferBuiltinResources | kTransferReadFromSerializedFile);
    {
        // The inner scope holds the registry lock for the registration alone and releases it
        // before DeleteObject.
        ObjectRegistryAutoLock lock;
        Object::RegisterLoadedObject(object);
    }
    DeleteObject(object);
}

TEST(SerializedFile, ADamagedObjectIsReportedAndNotCountedAsRead)
{
    SerializedFileWriter writer;
    SampleAsset* asset = NewSample("x", {1, 2});
    writer.AddObject(1, *asset);
    DeleteObject(asset);
    ByteBuffer bytes = WriteFile(writer);
    MemoryFile memory(bytes);
    ASSERT_TRUE(memory.Open());
    // entry.position counts from the start of the buffer. The name takes 8 bytes there, 4 for its
    // length, 1 for "x" and 3 of padding, so the count of m_Values is at position + 8. The patch
    // comes after Open and still takes effect, because the blocks point into this same buffer.
    const ObjectTableEntry& entry = memory.file.GetObjectTable()[0];
    // The count of m_Values, after the name ("x" and padding): claim far more elements.
    PutLittleEndian(bytes, entry.position + 8, 0x40000000);

    LogRecorder log;
    bool complete = true;
    SampleAsset* read = ReadSample(memory.file, 1, &complete);
    // 0x40000000 elements of 4 bytes are 2^32 bytes, which wraps to 0 in 32 bits. The object is
    // still handed back, with an empty list, and only the result says that the read failed.
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(complete);
    EXPECT_TRUE(read->m_Values.empty());
    EXPECT_EQ(log.CountContaining("The file 'none' is corrupted! Remove it and launch ormel again!"), 1) << log.Texts();
    DeleteObject(read);
}

TEST(SerializedFile, ObjectsSpanMemoryBlocksAfterAStartOffset)
{
    SerializedFileWriter writer;
    std::vector<uint32_t> values(60000);
    // Every element differs from the others, so a block that is skipped, repeated or read at a
    // shifted position shows in the comparison.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = (uint32_t)(i * 7);
    SampleAsset* asset = NewSample("big", values);
    writer.AddObject(1, *asset);
    DeleteObject(asset);
    ByteBuffer file = WriteFile(writer);
    // Inside a larger container, at a multiple of 4.
    ByteBuffer container(16, 0xEE);
    for (uint8_t byte : file)
        container.push_back(byte);
    // The blocks are cut from the start of the container, while positions in the file count from
    // byte 16. Block borders thus fall 16 bytes earlier in the file than they would without the
    // offset.
    MemoryFile memory(container, 16);
    ASSERT_TRUE(memory.Open());
    LogRecorder log;
    bool complete = false;
    SampleAsset* read = ReadSample(memory.file, 1, &complete);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(complete) << log.Texts();
    EXPECT_EQ(read->m_Values, values);
    DeleteObject(read);
}

TEST(SerializedFile, ArraysComeFromTheResourceImageBesideTheFile)
{
    TemporaryDirectory folder;
    ByteBuffer image;
    // The numbers lie at bytes 0, 4, 8 and 12 of the image. The stored offset 4 counts bytes, so
    // three elements from there are 20, 30 and 40.
    for (uint32_t value : {10u, 20u, 30u, 40u})
        AppendValue<uint32_t>(image, value);
    std::string imagePath = folder.Write("level.res", image);

    // The stored form of m_Values in an image: count 3, byte offset 4.
    ByteBuffer data;
    // The object is put together by hand, since writing a SampleAsset would place the numbers in
    // the stream itself. It begins with the name: length 1, the letter and three bytes of padding.
    AppendValue<int32_t>(data, 1);
    AppendValue<uint8_t>(data, 'n');
    for (int i = 0; i < 3; ++i)
        AppendValue<uint8_t>(data, 0);
    AppendValue<int32_t>(data, 3);
    AppendValue<uint32_t>(data, 4);
    // The two zeros are m_Other, which stays in the file's stream: after the count and offset,
    // reading has to go on here and not in the image.
    AppendValue<int32_t>(data, 0);
    AppendValue<int32_t>(data, 0);
    SerializedFileWriter writer;
    writer.AddObjectData(1, kClassAvatar, data.data(), data.size());
    std::string path = folder.Write("level", WriteFile(writer));

    ResourceImage* images[kResourceImageGroupCount] = {nullptr, new ResourceImage(imagePath, false), nullptr};
    SerializedFile file;
    ASSERT_TRUE(file.OpenFromFile(path, images, kSerializedFileCacheBlockSize, kSerializedFileCacheBlockCount, 0));
    EXPECT_EQ(file.GetResourceImage(kResourceImageDefault), images[1]);
    // The switch is static and would affect later reads of any sample, so it is reset right after
    // this read and before the first ASSERT that could leave the test early.
    SampleAsset::s_ValuesInImage = true;
    bool complete = false;
    SampleAsset* read = ReadSample(file, 1, &complete);
    SampleAsset::s_ValuesInImage = false;
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(complete);
    EXPECT_EQ(read->m_Values, (std::vector<uint32_t>{20, 30, 40}));
    DeleteObject(read);
}
