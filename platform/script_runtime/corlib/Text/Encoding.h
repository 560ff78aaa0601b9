#pragma once
// System.Text.Encoding and the encodings scripts use: UTF-8, ASCII, UTF-16 little-endian and
// Latin-1 (ISO-8859-1), the last found by name only. Invalid input never fails: text that
// cannot be encoded and bytes that cannot be decoded are replaced, U+FFFD for the Unicode
// encodings and '?' for ASCII and Latin-1.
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
    static constexpr int32_t kLatin1CodePage = 28591;

    // The shared encoding objects.
    static Encoding* get_UTF8();
    static Encoding* get_ASCII();
    static Encoding* get_Unicode();
    static Encoding* UTF8() { return get_UTF8(); }
    static Encoding* ASCII() { return get_ASCII(); }
    static Encoding* Unicode() { return get_Unicode(); }
    // By its web name or an alias, case ignored ("utf-8", "utf-16", "unicode", "us-ascii",
    // "iso-8859-1", "latin1", ...). ArgumentNullException for null; ArgumentException
    // "Encoding name '<name>' not supported" for a name it does not know.
    static Encoding* GetEncoding(String* name);

    Array<uint8_t>* GetBytes(String* s);
    int32_t GetByteCount(String* s);
    String* GetString(Array<uint8_t>* bytes);
    String* GetString(Array<uint8_t>* bytes, int32_t index, int32_t count);
    int32_t get_CodePage() { return _codePage; }
    // The names web pages and mail headers give it: "utf-8", "us-ascii", "utf-16", "iso-8859-1".
    String* get_WebName();
    String* get_HeaderName();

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

struct Latin1Encoding : Encoding {
    void ctor() { _codePage = kLatin1CodePage; }
    BREVIX_CLASS(Latin1Encoding)
};

} // namespace brevix
