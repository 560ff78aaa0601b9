#pragma once
// A text as the layout reads it: UTF-16 code units, their count and whether the string owns
// them. An owned string frees its buffer (label "UTF16String") when it goes; a borrowed one
// reads units that live elsewhere (a script string's characters) and frees nothing. The empty
// string has no buffer. Copies are always owned.

#include <cstdint>
#include <string>

class UTF16String
{
public:
    UTF16String() = default;
    // Malformed UTF-8 (and null) gives the empty string.
    explicit UTF16String(const char* utf8);
    explicit UTF16String(const std::string& utf8);
    // An owned copy of the units.
    UTF16String(const uint16_t* units, int32_t length);
    // Reads the units in place for as long as they live.
    static UTF16String Borrow(const uint16_t* units, int32_t length);
    // The UTF-8 text as the constructor converts it, but into the caller's buffer when it fits
    // there (a string borrowing it, valid while the buffer lives); a longer text is owned.
    static UTF16String ConvertInto(const std::string& utf8, uint16_t* buffer, size_t capacity);

    UTF16String(const UTF16String& other);
    UTF16String& operator=(const UTF16String& other);
    UTF16String(UTF16String&& other) noexcept;
    UTF16String& operator=(UTF16String&& other) noexcept;
    ~UTF16String();

    const uint16_t* text() const { return m_Text; }
    int32_t length() const { return m_Length; }
    bool owned() const { return m_Owned; }

    // Equal lengths and, unless the other string has no buffer, equal units.
    bool operator==(const UTF16String& other) const;

private:
    void Release();
    void CopyFrom(const uint16_t* units, int32_t length);

    uint16_t* m_Text = nullptr;
    int32_t m_Length = 0;
    bool m_Owned = false;
};
