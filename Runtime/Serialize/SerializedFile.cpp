#include "Runtime/Serialize/SerializedFile.h"

#include <algorithm>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Core/Transfer/BinaryReadTransfer.h"
#include "Runtime/Serialize/FileCacherRead.h"
#include "Runtime/Core/Transfer/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/SerializedFileMetadata.h"

namespace
{
const int32_t kNoBuildTarget = -2;
const ClassID kBrevixBehaviourClassID = 114;
// All four hide flags.
const int kAllHideFlags = kHideInHierarchy | kHideInInspector | kDontSave | kNotEditable;

uint32_t BigEndianWord(const uint8_t* bytes)
{
    return ((uint32_t)bytes[0] << 24) | ((uint32_t)bytes[1] << 16) | ((uint32_t)bytes[2] << 8) | bytes[3];
}

// A version string passes when it is this engine's, or when the text after its first line
// break is exactly "1".
bool IsCompatibleEngineVersion(const std::string& version)
{
    size_t lineBreak = version.find('\n');
    if (lineBreak != std::string::npos)
        return version.compare(lineBreak + 1, std::string::npos, "1") == 0;
    return version == kSerializedFileEngineVersion;
}

bool EntryLess(const ObjectTableEntry& entry, LocalIdentifierInFile localIdentifier)
{
    return entry.localIdentifier < localIdentifier;
}
}

SerializedFile::SerializedFile()
    : m_StartOffset(0), m_Objects(kMemSerialization), m_BigEndian(false), m_FromMemory(false), m_Options(0),
      m_BuildTarget(kNoBuildTarget), m_ResourceImages{nullptr, nullptr, nullptr}
{
}

SerializedFile::~SerializedFile()
{
    m_Source.reset();
    ReleaseResourceImages();
}

void SerializedFile::ReleaseResourceImages()
{
    for (ResourceImage*& image : m_ResourceImages)
    {
        delete image;
        image = nullptr;
    }
}

bool SerializedFile::OpenFromFile(const std::string& path, ResourceImage* resourceImages[kResourceImageGroupCount],
                                  size_t cacheBlockSize, int cacheBlockCount, uint32_t options, uint32_t startOffset)
{
    ReleaseResourceImages();
    for (int i = 0; i < kResourceImageGroupCount; ++i)
        m_ResourceImages[i] = resourceImages != nullptr ? resourceImages[i] : nullptr;
    m_Source.reset(new FileCacherRead(path, cacheBlockSize, cacheBlockCount));
    m_Options = options | kTransferReadFromSerializedFile;
    m_StartOffset = startOffset;
    return ReadHeader();
}

bool SerializedFile::OpenFromMemoryBlocks(const uint8_t* const* blocks, size_t size, uint32_t startOffset, uint32_t options)
{
    m_FromMemory = true;
    m_Source.reset(new MemoryCacherReadBlocks(blocks, size, kSerializedFileMemoryBlockSize));
    m_Options = options | kTransferReadFromSerializedFile;
    m_StartOffset = startOffset;
    return ReadHeader();
}

bool SerializedFile::ReportCorrupted(const std::string& reason)
{
    std::string message = FormatString("Failed to read file '%s' because it is corrupted.", m_Source->GetStreamName());
    if (!reason.empty())
        message += "\n" + reason;
    ErrorString(message.c_str());
    return false;
}

bool SerializedFile::ReadHeader()
{
    // Every position is relative to the start offset: all sums are taken in 64 bits. A file
    // that cannot be what it claims is reported with the reason, so that a damaged data
    // file is never taken silently for a missing one.
    uint64_t sourceLength = m_Source->GetLength();
    uint64_t start = m_StartOffset;
    if (sourceLength < kSerializedFileHeaderSize || start + kSerializedFileHeaderSize > sourceLength)
        return ReportCorrupted(FormatString("It holds %llu bytes from offset %llu, fewer than the %u bytes of a header.",
                                            (unsigned long long)(sourceLength > start ? sourceLength - start : 0),
                                            (unsigned long long)start, (unsigned)kSerializedFileHeaderSize));
    uint8_t header[kSerializedFileHeaderSize];
    if (!ReadFromCacheBlockwise(*m_Source, header, (size_t)start, sizeof(header)))
        return ReportCorrupted("Its header could not be read.");
    uint64_t metadataSize = BigEndianWord(header);
    uint64_t fileSize = BigEndianWord(header + 4);
    uint32_t version = BigEndianWord(header + 8);
    uint64_t dataOffset = BigEndianWord(header + 12);
    if (metadataSize == 0xFFFFFFFFu || version == 1 || version > kSerializedFileFormat)
        return ReportCorrupted(FormatString("Its header names format %u, which this player does not read.", version));

    uint64_t metadataStart;
    uint8_t endianness;
    uint64_t dataEnd;
    if (start + fileSize > sourceLength)
        return ReportCorrupted(FormatString("Its header gives a length of %llu bytes, but only %llu are there: the "
                                            "file is cut short.",
                                            (unsigned long long)fileSize, (unsigned long long)(sourceLength - start)));
    if (version == kSerializedFileFormat)
    {
        // The metadata must lie inside the file and before the objects.
        if (dataOffset > fileSize || kSerializedFileHeaderSize + metadataSize > std::min(fileSize, dataOffset))
            return ReportCorrupted("Its header places the metadata or the objects outside the file.");
        metadataStart = kSerializedFileHeaderSize;
        endianness = header[16];
        dataEnd = fileSize;
    }
    else
    {
        if (metadataSize == 0 || metadataSize > fileSize || fileSize - metadataSize < kSerializedFileHeaderWords)
            return ReportCorrupted("Its header places the metadata outside the file.");
        uint64_t blockStart = fileSize - metadataSize;
        if (!ReadFromCacheBlockwise(*m_Source, &endianness, (size_t)(start + blockStart), 1))
            return ReportCorrupted("Its metadata could not be read.");
        metadataStart = blockStart + 1;
        metadataSize -= 1;
        dataOffset = 0;
        dataEnd = blockStart;
    }
    if (endianness > 1)
        return ReportCorrupted(FormatString("Its byte order mark is %u, neither 0 nor 1.", (unsigned)endianness));
    m_BigEndian = endianness == 1;

    dynamic_array<uint8_t> metadata(kMemTempAlloc);
    metadata.resize_uninitialized((size_t)metadataSize);
    if (!ReadFromCacheBlockwise(*m_Source, metadata.data(), (size_t)(start + metadataStart), (size_t)metadataSize))
        return ReportCorrupted("Its metadata could not be read.");
    if (!ReadMetadata(version, (uint32_t)dataOffset, metadata.data(), metadata.size(), (uint32_t)dataEnd))
        return ReportCorrupted("");
    return true;
}

bool SerializedFile::ReadMetadata(uint32_t version, uint32_t dataOffset, const uint8_t* metadata, size_t size,
                                  uint32_t dataEnd)
{
    MetadataReader reader(metadata, size, m_BigEndian);

    std::string engineVersion;
    if (version >= 7 && !reader.ReadString(engineVersion))
        return false;
    if (version >= 8)
    {
        if (!reader.Read(m_BuildTarget))
            return false;
        if (m_BuildTarget != kSerializedFileBuildTarget)
        {
            ErrorString(FormatString("The file can not be loaded because it was created for another build target that "
                                     "is not compatible with this platform.\nPlease make sure to build asset bundles "
                                     "using the build target platform that it is used by.\nFile's Build target is: %d\n",
                                     m_BuildTarget)
                            .c_str());
            return false;
        }
    }

    uint32_t typeTreeCount = 0;
    if (!reader.Read(typeTreeCount))
        return false;
    if (typeTreeCount != 0)
        ErrorString("Serialized file contains typetrees but the target can't use them. Will ignore typetrees.");

    uint32_t wideIdentifiers = 0;
    if (version >= 7 && !reader.Read(wideIdentifiers))
        return false;
    uint32_t objectCount = 0;
    size_t entrySize = (wideIdentifiers != 0 ? 8 : 4) + 4 + 4 + 4 + 2 + 2;
    if (!reader.Read(objectCount) || !reader.HasRoomFor(objectCount, entrySize))
        return false;
    m_Objects.clear();
    m_Objects.reserve(objectCount);
    for (uint32_t i = 0; i < objectCount; ++i)
    {
        ObjectTableEntry entry;
        uint32_t offset = 0;
        if (!reader.ReadLocalIdentifier(entry.localIdentifier, wideIdentifiers != 0) || !reader.Read(offset) ||
            !reader.Read(entry.size) || !reader.Read(entry.typeID) || !reader.Read(entry.classID) ||
            !reader.Read(entry.destroyed))
            return false;
        uint64_t position = (uint64_t)dataOffset + offset;
        if (position > (uint64_t)INT32_MAX || entry.size > (uint32_t)INT32_MAX || position + entry.size > dataEnd)
            return false;
        entry.position = (uint32_t)position;
        if (entry.classID == kFormerClassID1011)
            entry.classID = kFormerClassID1011 - 1;
        if (entry.typeID == kFormerClassID1011)
            entry.typeID = kFormerClassID1011 - 1;
        m_Objects.push_back(entry);
    }
    // Lookups are binary searches: a table out of order is put in order rather than
    // answering "not there" for objects that are.
    auto byIdentifier = [](const ObjectTableEntry& a, const ObjectTableEntry& b) { return a.localIdentifier < b.localIdentifier; };
    if (!std::is_sorted(m_Objects.begin(), m_Objects.end(), byIdentifier))
        std::stable_sort(m_Objects.begin(), m_Objects.end(), byIdentifier);

    if (typeTreeCount == 0 && !m_Objects.empty() && (m_Options & kTransferBuiltinResources) == 0 &&
        !IsCompatibleEngineVersion(engineVersion))
    {
        ErrorString(FormatString("Invalid serialized file version. File: \"%s\". Expected version: %s. Actual version: %s.",
                                 m_Source->GetStreamName(), kSerializedFileEngineVersion, engineVersion.c_str())
                        .c_str());
        return false;
    }

    uint32_t referenceCount = 0;
    size_t smallestReference = (version >= 6 ? 1 : 0) + (version >= 5 ? 20 : 0) + 1;
    if (!reader.Read(referenceCount) || !reader.HasRoomFor(referenceCount, smallestReference))
        return false;
    m_ExternalReferences.clear();
    for (uint32_t i = 0; i < referenceCount; ++i)
    {
        ExternalReference reference;
        std::string ignored;
        if (version >= 6 && !reader.ReadString(ignored))
            return false;
        if (version >= 5)
        {
            for (uint32_t& word : reference.guid.data)
                if (!reader.Read(word))
                    return false;
            if (!reader.Read(reference.type))
                return false;
        }
        if (!reader.ReadString(reference.pathName))
            return false;
        m_ExternalReferences.push_back(std::move(reference));
    }

    std::string trailing;
    if (version >= 5 && !reader.ReadString(trailing))
        return false;
    return true;
}

const ObjectTableEntry* SerializedFile::FindEntry(LocalIdentifierInFile localIdentifier) const
{
    const ObjectTableEntry* found = std::lower_bound(m_Objects.begin(), m_Objects.end(), localIdentifier, EntryLess);
    return found != m_Objects.end() && found->localIdentifier == localIdentifier ? found : nullptr;
}

bool SerializedFile::ReadObject(LocalIdentifierInFile localIdentifier, InstanceID instanceID, ObjectCreationMode mode,
                                bool persistent, Object** object)
{
    const ObjectTableEntry* entry = FindEntry(localIdentifier);
    if (entry == nullptr || entry->destroyed != 0)
        return false;

    if (*object == nullptr && (*object = ProduceObject(localIdentifier, instanceID, mode)) == nullptr)
        return false;
    (*object)->SetPersistent(persistent);

    bool complete = true;
    if (!m_BigEndian)
    {
        uint32_t flags = m_Options | kTransferSerializedFile;
        if (mode == kCreateObjectFromNonMainThread)
            flags |= kTransferResolveReferencesLocked;
        BinaryReadTransfer transfer(flags);
        transfer.SetExternalReferenceCount(GetExternalReferenceCount());
        CachedReader& reader = transfer.GetCachedReader();
        reader.SetResourceImages(m_ResourceImages);
        size_t begin = (size_t)m_StartOffset + entry->position;
        reader.Begin(*m_Source, begin, entry->size);
        (*object)->TransferRead(transfer);
        size_t read = reader.End() - begin;
        // Bytes the file no longer gave were read as zeros: the object is not what was
        // stored. The source has reported it.
        complete = !transfer.IsOutOfBounds() && !m_Source->HasReadFailed();
        if (read != entry->size)
        {
            complete = false;
            if (entry->classID == kBrevixBehaviourClassID)
                ErrorString(FormatString("A script behaviour has a different serialization layout when loading. (Read %d "
                                         "bytes but expected %d bytes)\nDid you #ifdef ORMEL_EDITOR a section of your "
                                         "serialized properties in any of your scripts?",
                                         (int)read, (int)entry->size)
                                .c_str());
            else
                ErrorString(FormatString("Mismatched serialization in the builtin class '%s'. (Read %d bytes but "
                                         "expected %d bytes)",
                                         ClassIDToClassName(entry->classID), (int)read, (int)entry->size)
                                .c_str());
        }
    }

    if ((m_Options & kTransferBuiltinResources) != 0)
        (*object)->SetHideFlags(kAllHideFlags);
    return complete;
}

Object* SerializedFile::ProduceObject(LocalIdentifierInFile localIdentifier, InstanceID instanceID,
                                     ObjectCreationMode mode) const
{
    const ObjectTableEntry* entry = FindEntry(localIdentifier);
    if (entry == nullptr || entry->destroyed != 0)
        return nullptr;
    Object* object = CreateObjectOfClass(entry->classID, instanceID, kMemBaseObject, mode);
    if (object == nullptr)
        ErrorString(("Could not produce class with ID " + IntToString(entry->classID)).c_str());
    return object;
}

bool SerializedFile::IsObjectAvailable(LocalIdentifierInFile localIdentifier) const
{
    const ObjectTableEntry* entry = FindEntry(localIdentifier);
    return entry != nullptr && entry->destroyed == 0;
}

ClassID SerializedFile::ClassIdOfObject(LocalIdentifierInFile localIdentifier) const
{
    const ObjectTableEntry* entry = FindEntry(localIdentifier);
    return entry != nullptr ? (ClassID)entry->classID : (ClassID)kNoClassID;
}

void SerializedFile::ListLoadableObjectIds(dynamic_array<LocalIdentifierInFile>& identifiers) const
{
    identifiers.reserve(identifiers.size() + m_Objects.size());
    for (const ObjectTableEntry& entry : m_Objects)
    {
        const ClassRegistryRecord* record = FindClassRecord(entry.classID);
        if (entry.destroyed == 0 && record != nullptr && record->factory != nullptr)
            identifiers.push_back(entry.localIdentifier);
    }
}

LocalIdentifierInFile SerializedFile::HighestLocalId() const
{
    return m_Objects.empty() ? 0 : m_Objects.back().localIdentifier;
}

bool SerializedFile::MarkObjectDestroyed(LocalIdentifierInFile localIdentifier)
{
    ObjectTableEntry* found = std::lower_bound(m_Objects.begin(), m_Objects.end(), localIdentifier, EntryLess);
    if (found != m_Objects.end() && found->localIdentifier == localIdentifier)
    {
        found->destroyed = 1;
        return true;
    }
    ObjectTableEntry entry = {localIdentifier, 0, 0, 0, 0, 1};
    m_Objects.insert(found, entry);
    return false;
}

void SerializedFile::AddExternalReference(const ExternalReference& reference)
{
    m_ExternalReferences.push_back(reference);
}
