#pragma once
// The reader of one serialized file, on disk or in memory blocks: opens and checks it,
// answers questions about its object table and external references, and creates and reads
// single objects. The persistent manager owns every SerializedFile and serialises all
// calls into it; a SerializedFile has no lock of its own.
//
// Files are outside input: the header, every metadata field, every object's place and
// every stored count are checked before they are used, so a damaged file is refused or its
// damaged objects reported, never read past its end.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Transfer/CacheReaderBase.h"
#include "Runtime/Core/Transfer/ResourceImage.h"
#include "Runtime/Serialize/SerializedFileFormat.h"

// The block size of memory sources of serialized files.
const size_t kSerializedFileMemoryBlockSize = 102400;
// The block cache the persistent manager gives every file on disk.
const size_t kSerializedFileCacheBlockSize = 7168;
const int kSerializedFileCacheBlockCount = 2;

class SerializedFile
{
public:
    SerializedFile();
    ~SerializedFile();
    SerializedFile(const SerializedFile&) = delete;
    SerializedFile& operator=(const SerializedFile&) = delete;

    // Takes the resource images ("resG", "res", "resS"; any may be null) whatever the
    // answer. False when the file is not a readable serialized file.
    bool OpenFromFile(const std::string& path, ResourceImage* resourceImages[kResourceImageGroupCount],
                      size_t cacheBlockSize, int cacheBlockCount, uint32_t options, uint32_t startOffset = 0);
    // The blocks (102400 bytes each) stay the caller's and must not change while open.
    bool OpenFromMemoryBlocks(const uint8_t* const* blocks, size_t size, uint32_t startOffset, uint32_t options);

    // Reads the object of the local identifier. Without an object (null in *object) one of
    // the entry's class is created with the instance identifier and creation mode; given
    // one, its fields are read again. True when the object exists and its stored bytes were
    // read exactly; a missing or destroyed entry, a class that cannot be created, a read
    // that left the object's bytes or a byte-count mismatch answer false (the latter two
    // after reporting, with the object kept as read).
    bool ReadObject(LocalIdentifierInFile localIdentifier, InstanceID instanceID, ObjectCreationMode mode,
                    bool persistent, Object** object);
    // The object of the entry's class, created with the instance identifier and creation mode
    // but not read yet (ReadObject reads into it); null for a missing or destroyed entry and
    // (reported) for a class that cannot be created.
    Object* ProduceObject(LocalIdentifierInFile localIdentifier, InstanceID instanceID, ObjectCreationMode mode) const;

    bool IsObjectAvailable(LocalIdentifierInFile localIdentifier) const;
    // The caller checks availability first; -1 for an identifier not in the table.
    ClassID ClassIdOfObject(LocalIdentifierInFile localIdentifier) const;
    // In table order, every entry not destroyed whose class is registered with a factory.
    void ListLoadableObjectIds(dynamic_array<LocalIdentifierInFile>& identifiers) const;
    // 0 for an empty table.
    LocalIdentifierInFile HighestLocalId() const;
    // True when the identifier was in the table; otherwise a destroyed entry is inserted at
    // its place and the answer is false.
    bool MarkObjectDestroyed(LocalIdentifierInFile localIdentifier);
    // The new entry's file identifier is the new count.
    void AddExternalReference(const ExternalReference& reference);
    int GetExternalReferenceCount() const { return (int)m_ExternalReferences.size(); }
    const ExternalReference& GetExternalReference(int index) const { return m_ExternalReferences[(size_t)index]; }

    const dynamic_array<ObjectTableEntry>& GetObjectTable() const { return m_Objects; }
    bool IsBigEndian() const { return m_BigEndian; }
    bool IsFromMemory() const { return m_FromMemory; }
    uint32_t GetOptions() const { return m_Options; }
    // -2 until the metadata names one.
    int32_t GetBuildTarget() const { return m_BuildTarget; }
    CacheReaderBase* GetByteSource() const { return m_Source.get(); }
    ResourceImage* GetResourceImage(ResourceImageGroup group) const { return m_ResourceImages[group]; }

private:
    // Header and metadata; false when the file is refused.
    // Logs "Failed to read file '%s' because it is corrupted." with the reason on a line
    // of its own (none when empty); false.
    bool ReportCorrupted(const std::string& reason);
    bool ReadHeader();
    bool ReadMetadata(uint32_t version, uint32_t dataOffset, const uint8_t* metadata, size_t size, uint32_t dataEnd);
    const ObjectTableEntry* FindEntry(LocalIdentifierInFile localIdentifier) const;
    void ReleaseResourceImages();

    uint32_t m_StartOffset;
    dynamic_array<ObjectTableEntry> m_Objects;
    bool m_BigEndian;
    bool m_FromMemory;
    uint32_t m_Options;
    int32_t m_BuildTarget;
    // A deque keeps entries in place as references are added.
    std::deque<ExternalReference> m_ExternalReferences;
    std::unique_ptr<CacheReaderBase> m_Source;
    ResourceImage* m_ResourceImages[kResourceImageGroupCount];
};
