#pragma once
// System.Text.Encoding and the three encodings scripts use: UTF-8, ASCII and UTF-16
// little-endian. Invalid input never fails: text that cannot be encoded and bytes that
// cannot be decoded are replaced, U+FFFD for the Unicode encodings and '?' for ASCII.
//
//   brevix::Array<uint8_t>* bytes = brevix::Encoding::UTF8()->GetBytes(text);
//   brevix::String* back = brevix::Encoding::UTF8()->GetString(bytes);
#include <string>
#include <string_view>

#include "platform/script_runtime/Describe.h"

namespace brevix {

struct Encoding : Object {
    int32_t _codePage;

    static constexpr int32_t kUtf8CodePage = 65001;
    static constexpr int32_t kAsciiCodePage = 20127;
    static constexpr int32_t kUtf16CodePage = 1200;

    // The shared encoding objects.
    static Encoding* get_UTF8();
    static Encoding* get_ASCII();
    static Encoding* get_Unicode();
    static Encoding* UTF8() { return get_UTF8(); }
    static Encoding* ASCII() { return get_ASCII(); }
    static Encoding* Unicode() { return get_Unicode(); }

    Array<uint8_t>* GetBytes(String* s);
    int32_t GetByteCount(String* s);
    String* GetString(Array<uint8_t>* bytes);
    String* GetString(Array<uint8_t>* bytes, int32_t index, int32_t count);
    int32_t get_CodePage() { return _codePage; }

    // The same, for text and bytes that C++ code holds.
    std::string Encode(std::u16string_view text) const;
    std::u16string Decode(std::string_view bytes) const;
    BREVIX_CLASS(Encoding)
};

struct UTF8Encoding : Encoding {
    void ctor() { _codePage = kUtf8CodePage; }
    BREVIX_CLASS(UTF8Encoding)
};

struct ASCIIEncoding : Encoding {
    void ctor() { _codePage = kAsciiCodePage; }
    BREVIX_CLASS(ASCIIEncoding)
};

struct UnicodeEncoding : Encoding {
    void ctor() { _codePage = kUtf16CodePage; }
    BREVIX_CLASS(UnicodeEncoding)
};

} // namespace brevix
