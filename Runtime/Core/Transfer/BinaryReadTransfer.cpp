/*
 * Takes counts, raw byte blocks, object references and zero-terminated text out of serialized
 * bytes. The member functions all advance one cached reader, so calls must follow the stream's
 * order: a raw block's size first, then its bytes. ReadCString works on a caller's cursor instead.
 */
#include "Runtime/Core/Transfer/BinaryReadTransfer.h"

#include <cstring>

#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"

int32_t BinaryReadTransfer::ReadCount(size_t minimumElementSize)
{
    int32_t count = 0;
    m_Cache.Read(count);
    if (count == 0)
        return 0;
    if (minimumElementSize == 0)
    {
        if (count > 0 && count <= kFreeEmptyElements)
            return count;
        // From here an empty element is charged one byte: a count of 5000 passes only if 5000
        // bytes remain.
        minimumElementSize = 1;
    }
    // A negative count claims more than any stream holds.
    uint64_t claimed = count > 0 ? (uint64_t)count * minimumElementSize : UINT64_MAX;
    return m_Cache.HasRemaining((size_t)claimed) ? count : -1;
}

uint32_t BinaryReadTransfer::ReadTypelessDataSize()
{
    uint32_t size = 0;
    m_Cache.Read(size);
    return size == 0 || m_Cache.HasRemaining(size) ? size : 0;
}

void BinaryReadTransfer::ReadTypelessData(uint32_t size, void* destination)
{
    if (size == 0)
        return;
    // Skipping moves the reader as far as copying would, so the fields that follow still line up.
    if (destination != nullptr)
        m_Cache.Read(destination, size);
    else
        m_Cache.Skip(size);
    Align();
}

InstanceID BinaryReadTransfer::ReadReference()
{
    int32_t fileIdentifier = 0;
    LocalIdentifierInFile pathIdentifier = 0;
    m_Cache.Read(fileIdentifier);
    m_Cache.Read(pathIdentifier);
    // Both identifiers are consumed before this test, which keeps the stream in step; outside
    // files the first already is the instance ID.
    if (!IsSerializingForFile())
        return fileIdentifier;
    if (pathIdentifier == 0)
        return 0;
    // With 3 external references, files 0 to 3 pass and 4 is refused.
    if (fileIdentifier < 0 || (m_ExternalReferenceCount >= 0 && fileIdentifier > m_ExternalReferenceCount))
    {
        ErrorString(FormatString("Object reference to file %d, object %d is invalid: the file has %d external references",
                                 fileIdentifier, (int)pathIdentifier, m_ExternalReferenceCount)
                        .c_str());
        return 0;
    }
    return SerializedIdentifierToInstanceID(fileIdentifier, pathIdentifier);
}

bool ReadCString(std::string& text, const uint8_t*& cursor, const uint8_t* end)
{
    const uint8_t* stop = cursor < end ? static_cast<const uint8_t*>(memchr(cursor, 0, (size_t)(end - cursor))) : nullptr;
    // Without a zero byte the text runs to the end; a cursor already there yields empty text and
    // stays put.
    const uint8_t* textEnd = stop != nullptr ? stop : (cursor < end ? end : cursor);
    text.assign(reinterpret_cast<const char*>(cursor), (size_t)(textEnd - cursor));
    cursor = stop != nullptr ? stop + 1 : textEnd;
    return true;
}
