#pragma once
// The layout of serialized files: a 20-byte big-endian header, a metadata block (engine
// version, build target, type-tree count, object table, external references) in the byte
// order the header's endianness byte names, and the objects' stored fields.
//
// Format 9: header, metadata from byte 20, object data from the data offset. Formats 0 and
// 2 to 8: the four header words, object data counted from the start of the file, and the
// metadata block at the end of the file, its first byte the endianness byte.

#include <cstdint>
#include <string>

#include "Runtime/Core/BaseClasses/ObjectServiceHooks.h"
#include "Runtime/Core/Utilities/GUID.h"

const uint32_t kSerializedFileFormat = 9;
const size_t kSerializedFileHeaderSize = 20;
// Below format 9 only the four header words are the header's own.
const size_t kSerializedFileHeaderWords = 16;
// The engine version files of this engine carry, and the one build target this platform
// reads.
const char* const kSerializedFileEngineVersion = "4.6.3p1";
const int32_t kSerializedFileBuildTarget = 9;

struct SerializedFileHeader
{
    // Format 9: bytes of the metadata block after the header. Below: bytes of the block at
    // the end of the file, the endianness byte included.
    uint32_t metadataSize;
    uint32_t fileSize;
    uint32_t version;
    // Format 9 only: where object data begins.
    uint32_t dataOffset;
    // 0 little-endian, 1 big-endian metadata.
    uint8_t endianness;
    uint8_t reserved[3];
};

// An object of the file. In memory the position is data offset + the stored offset,
// relative to the start of the serialized file.
struct ObjectTableEntry
{
    LocalIdentifierInFile localIdentifier;
    uint32_t position;
    uint32_t size;
    int32_t typeID;
    int16_t classID;
    // Nonzero: neither listed nor read.
    uint16_t destroyed;
};

// Another file this file's references name: file identifier n is the n-th entry.
struct ExternalReference
{
    std::string pathName;
    int32_t type = 0;
    GUID guid;
};

// The class identifier older files store for class 1011.
const int16_t kFormerClassID1011 = 1012;
