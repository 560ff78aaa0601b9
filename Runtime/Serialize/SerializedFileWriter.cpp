#include "Runtime/Serialize/SerializedFileWriter.h"

#include <algorithm>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Transfer/BinaryWriteTransfer.h"
#include "Runtime/Core/Transfer/MemoryCacheReader.h"
#include "Runtime/Serialize/SerializedFileMetadata.h"

namespace
{
const size_t kObjectAlignment = 8;

size_t AlignUp(size_t value)
{
    return (value + kObjectAlignment - 1) & ~(kObjectAlignment - 1);
}

void PutBigEndianWord(uint8_t* out, uint32_t value)
{
    out[0] = (uint8_t)(value >> 24);
    out[1] = (uint8_t)(value >> 16);
    out[2] = (uint8_t)(value >> 8);
    out[3] = (uint8_t)value;
}
}

SerializedFileWriter::SerializedFileWriter()
    : m_Version(kSerializedFileFormat), m_BigEndian(false), m_WideLocalIdentifiers(false),
      m_EngineVersion(kSerializedFileEngineVersion), m_BuildTarget(kSerializedFileBuildTarget)
{
}

void SerializedFileWriter::AddObject(LocalIdentifierInFile localIdentifier, Object& object, uint32_t flags)
{
    dynamic_array<uint8_t> stream(kMemSerialization);
    MemoryCacheWriter sink(stream);
    BinaryWriteTransfer transfer(flags | kTransferSerializedFile);
    transfer.GetCachedWriter().Begin(sink);
    object.TransferWrite(transfer);
    transfer.GetCachedWriter().End();
    AddObjectData(localIdentifier, object.GetClassID(), stream.data(), stream.size());
}

void SerializedFileWriter::AddObjectData(LocalIdentifierInFile localIdentifier, ClassID classID, const void* data,
                                         size_t size, bool destroyed)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    m_Objects.push_back({localIdentifier, classID, destroyed, std::vector<uint8_t>(bytes, bytes + size)});
}

void SerializedFileWriter::WriteMetadata(dynamic_array<uint8_t>& metadata, const std::vector<const PendingObject*>& objects,
                                         const std::vector<uint32_t>& offsets) const
{
    MetadataWriter writer(metadata, m_BigEndian);
    if (m_Version >= 7)
        writer.WriteString(m_EngineVersion);
    if (m_Version >= 8)
        writer.Write<int32_t>(m_BuildTarget);
    writer.Write<uint32_t>(0);
    if (m_Version >= 7)
        writer.Write<uint32_t>(m_WideLocalIdentifiers ? 1 : 0);
    writer.Write<uint32_t>((uint32_t)objects.size());
    for (size_t i = 0; i < objects.size(); ++i)
    {
        const PendingObject& object = *objects[i];
        if (m_Version >= 7 && m_WideLocalIdentifiers)
            writer.Write<int64_t>(object.localIdentifier);
        else
            writer.Write<int32_t>(object.localIdentifier);
        writer.Write<uint32_t>(offsets[i]);
        writer.Write<uint32_t>((uint32_t)object.data.size());
        writer.Write<int32_t>(object.classID);
        writer.Write<int16_t>((int16_t)object.classID);
        writer.Write<uint16_t>(object.destroyed ? 1 : 0);
    }
    writer.Write<uint32_t>((uint32_t)m_ExternalReferences.size());
    for (const ExternalReference& reference : m_ExternalReferences)
    {
        if (m_Version >= 6)
            writer.WriteString("");
        if (m_Version >= 5)
        {
            for (uint32_t word : reference.guid.data)
                writer.Write<uint32_t>(word);
            writer.Write<int32_t>(reference.type);
        }
        writer.WriteString(reference.pathName);
    }
    if (m_Version >= 5)
        writer.WriteString("");
}

void SerializedFileWriter::WriteToBuffer(dynamic_array<uint8_t>& file) const
{
    std::vector<const PendingObject*> objects;
    for (const PendingObject& object : m_Objects)
        objects.push_back(&object);
    std::stable_sort(objects.begin(), objects.end(), [](const PendingObject* a, const PendingObject* b) {
        return a->localIdentifier < b->localIdentifier;
    });

    bool metadataFirst = m_Version >= kSerializedFileFormat;
    // Object offsets: from the data offset in format 9, from the start of the file before.
    std::vector<uint32_t> offsets;
    size_t dataStart = metadataFirst ? 0 : AlignUp(kSerializedFileHeaderSize);
    size_t end = dataStart;
    for (const PendingObject* object : objects)
    {
        end = AlignUp(end);
        offsets.push_back((uint32_t)end);
        end += object->data.size();
    }
    dynamic_array<uint8_t> metadata(kMemSerialization);
    WriteMetadata(metadata, objects, offsets);

    size_t dataOffset = metadataFirst ? AlignUp(kSerializedFileHeaderSize + metadata.size()) : 0;
    size_t objectsEnd = dataOffset + end;
    size_t fileSize = metadataFirst ? objectsEnd : objectsEnd + 1 + metadata.size();
    file.clear();
    file.resize_initialized(fileSize, 0);

    uint8_t* header = file.data();
    PutBigEndianWord(header, (uint32_t)(metadataFirst ? metadata.size() : metadata.size() + 1));
    PutBigEndianWord(header + 4, (uint32_t)fileSize);
    PutBigEndianWord(header + 8, m_Version);
    PutBigEndianWord(header + 12, (uint32_t)dataOffset);
    uint8_t endianness = m_BigEndian ? 1 : 0;
    if (metadataFirst)
    {
        header[16] = endianness;
        std::copy(metadata.begin(), metadata.end(), file.begin() + kSerializedFileHeaderSize);
    }
    else
    {
        file[objectsEnd] = endianness;
        std::copy(metadata.begin(), metadata.end(), file.begin() + objectsEnd + 1);
    }
    for (size_t i = 0; i < objects.size(); ++i)
        std::copy(objects[i]->data.begin(), objects[i]->data.end(), file.begin() + dataOffset + offsets[i]);
}

bool SerializedFileWriter::WriteToFile(const std::string& path) const
{
    dynamic_array<uint8_t> file(kMemSerialization);
    WriteToBuffer(file);
    return WriteBytesToFile(file.data(), file.size(), path);
}
