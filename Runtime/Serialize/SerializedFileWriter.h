#pragma once
// Writes serialized files that SerializedFile reads: the header, the metadata (engine
// version, build target, object table sorted by local identifier, external references)
// and each object's stored fields as its transfer routine writes them. Tests and the data
// tools make their files with it.
//
// Objects start at multiples of 8 in the file, so that the reader's alignment points
// (counted from the start of the source) fall where the writer's did.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Serialize/SerializedFileFormat.h"

class SerializedFileWriter
{
public:
    SerializedFileWriter();

    // Format 9 by default; 0 and 2 to 8 put the metadata at the end of the file and leave
    // out the fields older formats did not have.
    void SetFormatVersion(uint32_t version) { m_Version = version; }
    void SetBigEndianMetadata(bool bigEndian) { m_BigEndian = bigEndian; }
    void SetWideLocalIdentifiers(bool wide) { m_WideLocalIdentifiers = wide; }
    void SetEngineVersion(const std::string& version) { m_EngineVersion = version; }
    void SetBuildTarget(int32_t buildTarget) { m_BuildTarget = buildTarget; }

    // The object's stored fields, written with kTransferSerializedFile and the extra flags:
    // its references are named through the persistent manager.
    void AddObject(LocalIdentifierInFile localIdentifier, Object& object, uint32_t flags = 0);
    // Stored bytes given as they are.
    void AddObjectData(LocalIdentifierInFile localIdentifier, ClassID classID, const void* data, size_t size,
                       bool destroyed = false);
    // File identifier n names the n-th reference added.
    void AddExternalReference(const ExternalReference& reference) { m_ExternalReferences.push_back(reference); }

    void WriteToBuffer(dynamic_array<uint8_t>& file) const;
    // False when the file cannot be written.
    bool WriteToFile(const std::string& path) const;

private:
    struct PendingObject
    {
        LocalIdentifierInFile localIdentifier;
        ClassID classID;
        bool destroyed;
        std::vector<uint8_t> data;
    };

    // The metadata block; offsets of the objects as the entries store them.
    void WriteMetadata(dynamic_array<uint8_t>& metadata, const std::vector<const PendingObject*>& objects,
                       const std::vector<uint32_t>& offsets) const;

    uint32_t m_Version;
    bool m_BigEndian;
    bool m_WideLocalIdentifiers;
    std::string m_EngineVersion;
    int32_t m_BuildTarget;
    std::vector<PendingObject> m_Objects;
    std::vector<ExternalReference> m_ExternalReferences;
};
