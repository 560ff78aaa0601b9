/*
 * Keeps a pointer, a count and an ownership flag in step, so that one destructor serves allocated
 * and borrowed texts alike. Converting and copying allocate under one memory label and set the
 * flag; borrowing leaves it false, and Release reads it to decide whether to free. CopyFrom
 * overwrites the fields without freeing, so it runs only on a string that holds nothing: in a
 * constructor or straight after Release.
 */
#include "Runtime/IMGUI/UTF16String.h"

#include <cstring>
#include <utility>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Utilities/UTF8.h"

UTF16String::UTF16String(const char* utf8) : UTF16String(std::string(utf8 != nullptr ? utf8 : ""))
{
}

UTF16String::UTF16String(const std::string& utf8)
{
    if (utf8.empty())
        return;
    // A UTF-8 text never has more UTF-16 units than bytes.
    auto* units = static_cast<uint16_t*>(
        MallocWithLabel(utf8.size() * sizeof(uint16_t), 16, kMemUTF16String, 0, "", __LINE__));
    size_t count = 0;
    // The fields are still at their defaults here, so the destructor would not free this buffer; a
    // failed or empty conversion has to do it itself.
    if (!ConvertUTF8toUTF16(utf8.data(), utf8.size(), units, &count) || count == 0)
    {
        FreeWithLabel(units, kMemUTF16String);
        return;
    }
    m_Text = units;
    m_Length = (int32_t)count;
    m_Owned = true;
}

UTF16String::UTF16String(const uint16_t* units, int32_t length)
{
    CopyFrom(units, length);
}

// The fit test compares bytes, not units: two three-byte characters become 2 units but need a
// capacity of 6 to avoid the allocation.
UTF16String UTF16String::ConvertInto(const std::string& utf8, uint16_t* buffer, size_t capacity)
{
    // A UTF-8 text never has more UTF-16 units than bytes.
    if (utf8.size() > capacity)
        return UTF16String(utf8);
    size_t count = 0;
    if (utf8.empty() || !ConvertUTF8toUTF16(utf8.data(), utf8.size(), buffer, &count) || count == 0)
        return UTF16String();
    return Borrow(buffer, (int32_t)count);
}

UTF16String UTF16String::Borrow(const uint16_t* units, int32_t length)
{
    UTF16String borrowed;
    if (units != nullptr && length > 0)
    {
        borrowed.m_Text = const_cast<uint16_t*>(units);
        borrowed.m_Length = length;
    }
    return borrowed;
}

UTF16String::UTF16String(const UTF16String& other)
{
    CopyFrom(other.m_Text, other.m_Length);
}

UTF16String& UTF16String::operator=(const UTF16String& other)
{
    // Without this test Release would free the very units CopyFrom is about to read.
    if (this != &other)
    {
        Release();
        CopyFrom(other.m_Text, other.m_Length);
    }
    return *this;
}

// The source ends empty and unowned, so only one of the two strings frees the buffer; a borrowed
// text stays borrowed.
UTF16String::UTF16String(UTF16String&& other) noexcept
    : m_Text(std::exchange(other.m_Text, nullptr)), m_Length(std::exchange(other.m_Length, 0)),
      m_Owned(std::exchange(other.m_Owned, false))
{
}

UTF16String& UTF16String::operator=(UTF16String&& other) noexcept
{
    if (this != &other)
    {
        Release();
        m_Text = std::exchange(other.m_Text, nullptr);
        m_Length = std::exchange(other.m_Length, 0);
        m_Owned = std::exchange(other.m_Owned, false);
    }
    return *this;
}

UTF16String::~UTF16String()
{
    Release();
}

bool UTF16String::operator==(const UTF16String& other) const
{
    if (m_Length != other.m_Length)
        return false;
    if (other.m_Text == nullptr || m_Length == 0)
        return true;
    return m_Text != nullptr && std::memcmp(m_Text, other.m_Text, (size_t)m_Length * sizeof(uint16_t)) == 0;
}

void UTF16String::Release()
{
    if (m_Owned)
        FreeWithLabel(m_Text, kMemUTF16String);
    m_Text = nullptr;
    m_Length = 0;
    m_Owned = false;
}

void UTF16String::CopyFrom(const uint16_t* units, int32_t length)
{
    if (units == nullptr || length <= 0)
        return;
    m_Text = static_cast<uint16_t*>(
        MallocWithLabel((size_t)length * sizeof(uint16_t), 16, kMemUTF16String, 0, "", __LINE__));
    std::memcpy(m_Text, units, (size_t)length * sizeof(uint16_t));
    m_Length = length;
    m_Owned = true;
}
