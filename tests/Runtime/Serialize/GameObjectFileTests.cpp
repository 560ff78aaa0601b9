// A game object in a serialized file, byte for byte: the header, the metadata and the
// object's 19 stored bytes, written by hand and by SerializedFileWriter, and read back.

#include <gtest/gtest.h>

#include <functional>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObject.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Serialize/SerializedFileTestSupport.h"

using Ormel::GameObject;

namespace
{
// Header 00000031 0000005B 00000009 00000048 00 000000; metadata "4.6.3p1", build target 9,
// no type trees, narrow identifiers, one object (local identifier 1, offset 0, size 19,
// class 1), no external references and the empty trailing string; padding to 72; then the
// game object "abc": no components, layer 0, the name, tag 0 and the active byte.
ByteBuffer GameObjectFile(uint32_t objectSize = 19)
{
    // The sizes add up as 20 bytes of header, 49 of metadata (0x31), 3 of padding and 19 for the
    // object, 91 (0x5B) in all. The header's numbers are big-endian; everything after it is
    // little-endian, as its byte order mark 0 says.
    ByteBuffer file;
    auto words = [&](std::initializer_list<uint32_t> values) {
        for (uint32_t value : values)
            AppendValue<uint32_t>(file, value);
    };
    for (uint8_t byte : {0x00, 0x00, 0x00, 0x31, 0x00, 0x00, 0x00, 0x5B, 0x00, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00, 0x48,
                         0x00, 0x00, 0x00, 0x00})
        file.push_back(byte);
    for (char c : std::string("4.6.3p1"))
        file.push_back((uint8_t)c);
    file.push_back(0);
    // The build target lands at offset 28, after the header and the eight bytes of the version
    // string with its terminator. The header test changes it there.
    words({9, 0, 0, 1});
    // The size given here is what a reader expects the object to take; the object's own 19 bytes
    // do not depend on it.
    words({1, 0, objectSize, 1});
    AppendValue<int16_t>(file, 1);
    AppendValue<uint16_t>(file, 0);
    words({0});
    file.push_back(0);
    while (file.size() < 0x48)
        file.push_back(0);
    // Twelve bytes: the component count, the layer and the length of the name. The seven below
    // bring the object to 19, ending with the active byte.
    words({0, 0, 3});
    for (uint8_t byte : {(uint8_t)'a', (uint8_t)'b', (uint8_t)'c', (uint8_t)0, (uint8_t)0, (uint8_t)0, (uint8_t)1})
        file.push_back(byte);
    // A larger objectSize is made up with zeros, so the object still lies inside the file. With 20
    // there is one spare byte and the file is 92 long.
    while (file.size() < 0x48 + objectSize)
        file.push_back(0);
    // The total size goes in last, when it is known. For 19 bytes this writes the 0x5B already
    // there.
    PutBigEndian(file, 4, (uint32_t)file.size());
    return file;
}

}

TEST(GameObjectFile, WrittenAgainTheGameObjectMakesTheSameFile)
{
    ByteBuffer bytes = GameObjectFile();
    MemoryFile memory(bytes);
    ASSERT_TRUE(memory.Open());
    Object* object = nullptr;
    ASSERT_TRUE(memory.file.ReadObject(1, 0, kCreateObjectDefault, true, &object));

    SerializedFileWriter writer;
    // The same local identifier as in the handwritten file; another would change the object's
    // entry and break the comparison.
    writer.AddObject(1, *object);
    DeleteObject(object);
    ByteBuffer written = WriteFile(writer);
    // The whole files are compared, so header sizes, padding and the trailing string have to match
    // along with the object.
    EXPECT_EQ(ToVector(written), ToVector(bytes));
}

TEST(GameObjectFile, AGameObjectReadsBackWithoutAMessage)
{
    TemporaryDirectory folder;
    std::string path = folder.Write("mainData", GameObjectFile());
    LogRecorder log;
    SerializedFile file;
    ASSERT_TRUE(OpenFile(file, path));
    // The class is known from the object's entry before the object itself is read.
    EXPECT_EQ(file.ClassIdOfObject(1), kClassGameObject);
    Object* object = nullptr;
    EXPECT_TRUE(file.ReadObject(1, 0, kCreateObjectDefault, true, &object));
    GameObject* gameObject = dynamic_pptr_cast<GameObject>(object);
    ASSERT_NE(gameObject, nullptr);
    EXPECT_STREQ(gameObject->GetName(), "abc");
    EXPECT_EQ(gameObject->GetComponentCount(), 0);
    EXPECT_EQ(gameObject->GetLayer(), 0u);
    EXPECT_TRUE(gameObject->IsActive());
    EXPECT_TRUE(gameObject->IsPersistent());
    // A clean read has to be silent: the size read equals the size stored, so the mismatch message
    // of the next test must not appear.
    EXPECT_TRUE(log.Empty()) << log.Texts();
    DeleteObject(gameObject);
}

TEST(GameObjectFile, AStoredSizeThatDiffersIsReported)
{
    // The entry promises 20 bytes, but a game object named "abc" reads 19 and leaves the spare
    // zero.
    ByteBuffer bytes = GameObjectFile(20);
    LogRecorder log;
    MemoryFile memory(bytes);
    ASSERT_TRUE(memory.Open());
    Object* object = nullptr;
    // The read reports failure and still hands over the object with its fields filled in. The
    // caller has to delete it in this case too.
    EXPECT_FALSE(memory.file.ReadObject(1, 0, kCreateObjectDefault, true, &object));
    ASSERT_NE(object, nullptr);
    EXPECT_STREQ(object->GetName(), "abc");
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.GetMessages()[0].text,
              "Mismatched serialization in the builtin class 'GameObject'. (Read 19 bytes but expected 20 bytes)");
    EXPECT_EQ(log.GetMessages()[0].mode, kLogModeError);
    DeleteObject(object);
}

TEST(GameObjectFile, ItsHeaderIsCheckedFirst)
{
    TemporaryDirectory folder;
    struct Case
    {
        const char* what;
        std::function<void(ByteBuffer&)> change;
        bool opens;
        std::vector<std::string> messages;
    };
    // Each case changes one thing in a good file: the format at offset 8, the data offset at 12,
    // the byte order mark at 16, the build target at 28, or the length. Data offset 92 is one past
    // the 91 bytes of the file. A '$' in a message stands for the path, and the messages are
    // listed in the order they are logged.
    const Case cases[] = {
        {"as written", [](ByteBuffer&) {}, true, {}},
        {"format 10", [](ByteBuffer& b) { PutBigEndian(b, 8, 10); }, false,
         {"Failed to read file '$' because it is corrupted.\nIts header names format 10, which this player does not read."}},
        {"format 1", [](ByteBuffer& b) { PutBigEndian(b, 8, 1); }, false,
         {"Failed to read file '$' because it is corrupted.\nIts header names format 1, which this player does not read."}},
        {"19 bytes", [](ByteBuffer& b) { b.resize_uninitialized(19); }, false,
         {"Failed to read file '$' because it is corrupted.\nIt holds 19 bytes from offset 0, fewer than the 20 bytes of a header."}},
        {"endianness 2", [](ByteBuffer& b) { b[16] = 2; }, false,
         {"Failed to read file '$' because it is corrupted.\nIts byte order mark is 2, neither 0 nor 1."}},
        {"data offset past the end", [](ByteBuffer& b) { PutBigEndian(b, 12, 92); }, false,
         {"Failed to read file '$' because it is corrupted.\nIts header places the metadata or the objects outside the file."}},
        {"build target 8",
         [](ByteBuffer& b) { PutLittleEndian(b, 28, 8); },
         false,
         {"The file can not be loaded because it was created for another build target that is not compatible with "
          "this platform.\nPlease make sure to build asset bundles using the build target platform that it is used "
          "by.\nFile's Build target is: 8\n",
          "Failed to read file '$' because it is corrupted."}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so that one change does not carry over into the next.
        ByteBuffer bytes = GameObjectFile();
        c.change(bytes);
        std::string path = folder.Write("level0", bytes);
        LogRecorder log;
        // Local to the turn, so it is gone before the next one writes "level0" again.
        SerializedFile file;
        EXPECT_EQ(OpenFile(file, path), c.opens);
        // An assertion and not an expectation, because the loop below indexes the log by the
        // number of expected messages.
        ASSERT_EQ(log.Count(), c.messages.size()) << log.Texts();
        for (size_t i = 0; i < c.messages.size(); ++i)
        {
            std::string expected = c.messages[i];
            // The build target message names no path and is compared as it stands.
            size_t placeholder = expected.find('$');
            if (placeholder != std::string::npos)
                expected.replace(placeholder, 1, path);
            EXPECT_EQ(log.GetMessages()[i].text, expected);
        }
    }
}
