/*
 * Loads a resource file whole into memory owned by the image, or just records its path when the
 * data is to be streamed.
 */
#include "Runtime/Core/Transfer/ResourceImage.h"

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Log/LogMessage.h"

const char* const kResourceImageExtensions[kResourceImageGroupCount] = {"resG", "res", "resS"};

ResourceImage::ResourceImage(const std::string& path, bool streamed) : m_Data(nullptr), m_Size(0)
{
    // The file is not touched here, so a missing streamed file goes unreported at this point.
    if (streamed)
    {
        m_Path = path;
        return;
    }
    int64_t length = RegularFileExists(path) ? GetFileLength(path) : -1;
    // Offsets into an image are 32-bit: a larger file cannot be addressed.
    bool readable = length >= 0 && length <= (int64_t)UINT32_MAX;
    // An empty file is valid: it allocates nothing and reports no error, while a missing one has
    // length -1 and does.
    if (readable && length > 0)
    {
        m_Data = static_cast<uint8_t*>(MallocWithLabel((size_t)length, 16, kMemResource, kAllocateOptionNone, "", __LINE__));
        if (m_Data != nullptr)
            m_Size = (uint32_t)length;
        readable = m_Data != nullptr && ReadFileIntoBuffer(path, m_Data, (size_t)length);
    }
    if (!readable)
        ErrorString("Resource image couldn't be loaded completely");
}

ResourceImage::~ResourceImage()
{
    FreeWithLabel(m_Data, kMemResource);
}
