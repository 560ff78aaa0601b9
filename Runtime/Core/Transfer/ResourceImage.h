#pragma once
// Bulk data of a serialized file kept in files beside it, named by the file's path plus
// "." and "resG", "res" or "resS". The first two are read whole when the serialized file
// opens; a streamed ("resS") image keeps only its path, and the classes that stream from
// it read its bytes later.

#include <cstddef>
#include <cstdint>
#include <string>

enum ResourceImageGroup
{
    kResourceImageGPU = 0,      // "resG"
    kResourceImageDefault = 1,  // "res"
    kResourceImageStreamed = 2, // "resS"
    kResourceImageGroupCount = 3
};

// The extension of each group, in group order.
extern const char* const kResourceImageExtensions[kResourceImageGroupCount];

class ResourceImage
{
public:
    // Streamed: remembers the path only. Otherwise reads the whole file into memory; a file
    // that cannot be read whole is reported ("Resource image couldn't be loaded completely")
    // and the image keeps what it has.
    ResourceImage(const std::string& path, bool streamed);
    ~ResourceImage();
    ResourceImage(const ResourceImage&) = delete;
    ResourceImage& operator=(const ResourceImage&) = delete;

    // Null for a streamed image.
    const uint8_t* GetData() const { return m_Data; }
    uint32_t GetSize() const { return m_Size; }
    // Set only for a streamed image.
    const std::string& GetPath() const { return m_Path; }

private:
    uint8_t* m_Data;
    uint32_t m_Size;
    std::string m_Path;
};

// Where data that stays in a streamed image lies: offset and size in the image file.
struct StreamedResource
{
    std::string path;
    uint64_t offset;
    uint64_t size;
};
