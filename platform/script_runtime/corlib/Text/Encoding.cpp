// UTF-8, ASCII, UTF-16 little-endian and Latin-1 encodings.
#include "platform/script_runtime/corlib/Text/Encoding.h"

#include <cstring>
#include <strings.h>

#include "platform/script_runtime/corlib/Text/TextCommon.h"

namespace brevix {

namespace {
constexpr char16_t kReplacement = u'\uFFFD';

bool IsLead(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsTrail(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Expects a code point from 0 to 0x10FFFF; WellFormed turns -1 into U+FFFD first. Above 0xFFFF the
// offset from 0x10000 splits into two 10-bit halves: U+1F600 gives 0xF600, so 0xD800 + 0x3D and
// 0xDC00 + 0x200, the pair D83D DE00.
void PutUtf16(std::u16string& out, int32_t cp) {
    if (cp >= 0x10000) {
        out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

// Calls `f(codePoint)` for each code point of the text, a lone surrogate as -1.
template <class F>
void ForEachCodePoint(std::u16string_view text, F f) {
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        // The length test comes before the look at the next unit, so a lead at the very end counts
        // as lone. A lead followed by 'A' gives -1 and then 0x41: only a real trail is consumed
        // with it.
        if (IsLead(c) && i + 1 < text.size() && IsTrail(text[i + 1])) {
            f(0x10000 + ((static_cast<int32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            f(IsLead(c) || IsTrail(c) ? -1 : static_cast<int32_t>(c));
        }
    }
}

// The text with U+FFFD for each lone surrogate: what the Unicode encodings can write.
std::u16string WellFormed(std::u16string_view text) {
    // Each unit of input yields one unit of output, so the length does not change and the reserve
    // is exact.
    std::u16string out;
    out.reserve(text.size());
    ForEachCodePoint(text, [&](int32_t cp) { PutUtf16(out, cp < 0 ? kReplacement : cp); });
    return out;
}

// Well-formed UTF-8 only; each maximal ill-formed prefix becomes one U+FFFD, so a
// truncated sequence costs one replacement and never swallows the next character.
std::u16string DecodeUtf8(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        uint8_t b = p[i];
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        int extra;
        // Narrowing the second byte keeps out overlong forms, surrogates and values past U+10FFFF:
        // E0 needs A0 or more, or it would encode less than U+0800; ED stops at 9F, before U+D800;
        // F0 needs 90 or more to reach U+10000; F4 stops at 8F, at U+10FFFF.
        uint8_t low = 0x80, high = 0xBF; // the range of the second byte
        // C0 and C1 could only start overlong forms of ASCII, so they fall to the last branch with
        // stray continuation bytes and F5 to FF, one replacement each.
        if (b >= 0xC2 && b <= 0xDF) extra = 1;
        else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            if (b == 0xE0) low = 0xA0;
            if (b == 0xED) high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            if (b == 0xF0) low = 0x90;
            if (b == 0xF4) high = 0x8F;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // Keeps the payload of the first byte: five, four or three bits for one, two or three
        // bytes to follow. E2 82 AC starts with 2, then becomes 0x82 and finally 0x20AC.
        int32_t cp = b & (0x3F >> extra);
        size_t j = i + 1;
        int taken = 0;
        for (; taken < extra && j < n; ++taken, ++j) {
            uint8_t c = p[j];
            if (c < (taken == 0 ? low : 0x80) || c > (taken == 0 ? high : 0xBF)) break;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (taken == extra) PutUtf16(out, cp);
        else out.push_back(kReplacement);
        // Resumes at the byte that did not fit, so E2 82 41 gives U+FFFD and then 'A'. j starts
        // one past the first byte, so the outer loop advances even when taken is 0.
        i = j;
    }
    return out;
}

std::u16string DecodeUtf16(std::string_view bytes) {
    std::u16string units;
    units.reserve(bytes.size() / 2 + 1);
    // The low byte comes first: AC 20 is U+20AC. The casts through uint8_t keep a signed char from
    // spreading its sign bit over the unit. No byte order mark is looked for, so FF FE comes out
    // as U+FEFF.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        units.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8)));
    std::u16string out = WellFormed(units);
    if (bytes.size() % 2 != 0) out.push_back(kReplacement); // half a unit at the end
    return out;
}

// These are null until CreateEncodings has run as the static constructor of Encoding; the getters
// read them through Shared.
Encoding* s_utf8;
Encoding* s_ascii;
Encoding* s_unicode;
Encoding* s_latin1;

// The names GetEncoding knows, each with the code page it stands for.
struct EncodingName {
    const char* name;
    int32_t codePage;
};
// GetEncoding takes the first match, ignoring case. A new code page here also needs a case in the
// switch there, whose default is Latin-1.
constexpr EncodingName kEncodingNames[] = {
    {"utf-8", Encoding::kUtf8CodePage},
    {"utf8", Encoding::kUtf8CodePage},
    {"unicode-1-1-utf-8", Encoding::kUtf8CodePage},
    {"unicode-2-0-utf-8", Encoding::kUtf8CodePage},
    {"x-unicode20utf8", Encoding::kUtf8CodePage},
    {"utf-16", Encoding::kUtf16CodePage},
    {"utf-16le", Encoding::kUtf16CodePage},
    {"unicode", Encoding::kUtf16CodePage},
    {"ucs-2", Encoding::kUtf16CodePage},
    {"iso-10646-ucs-2", Encoding::kUtf16CodePage},
    {"us-ascii", Encoding::kAsciiCodePage},
    {"ascii", Encoding::kAsciiCodePage},
    {"us", Encoding::kAsciiCodePage},
    {"ansi_x3.4-1968", Encoding::kAsciiCodePage},
    {"ansi_x3.4-1986", Encoding::kAsciiCodePage},
    {"cp367", Encoding::kAsciiCodePage},
    {"csascii", Encoding::kAsciiCodePage},
    {"ibm367", Encoding::kAsciiCodePage},
    {"iso-ir-6", Encoding::kAsciiCodePage},
    {"iso646-us", Encoding::kAsciiCodePage},
    {"iso_646.irv:1991", Encoding::kAsciiCodePage},
    {"iso-8859-1", Encoding::kLatin1CodePage},
    {"iso8859-1", Encoding::kLatin1CodePage},
    {"iso_8859-1", Encoding::kLatin1CodePage},
    {"iso_8859-1:1987", Encoding::kLatin1CodePage},
    {"latin1", Encoding::kLatin1CodePage},
    {"l1", Encoding::kLatin1CodePage},
    {"cp819", Encoding::kLatin1CodePage},
    {"ibm819", Encoding::kLatin1CodePage},
    {"csisolatin1", Encoding::kLatin1CodePage},
    {"iso-ir-100", Encoding::kLatin1CodePage},
};

void CreateEncodings() {
    s_utf8 = New<UTF8Encoding>();
    s_utf8->_codePage = Encoding::kUtf8CodePage;
    s_ascii = New<ASCIIEncoding>();
    s_ascii->_codePage = Encoding::kAsciiCodePage;
    s_unicode = New<UnicodeEncoding>();
    s_unicode->_codePage = Encoding::kUtf16CodePage;
    s_latin1 = New<Latin1Encoding>();
    s_latin1->_codePage = Encoding::kLatin1CodePage;
}

// Takes a reference because the argument is formed before RunClassInit runs: a pointer passed by
// value would be read while still null on first use.
Encoding* Shared(Encoding*& encoding) {
    RunClassInit(Encoding::StaticClass());
    return encoding;
}
} // namespace

Encoding* Encoding::get_UTF8() { return Shared(s_utf8); }
Encoding* Encoding::get_ASCII() { return Shared(s_ascii); }
Encoding* Encoding::get_Unicode() { return Shared(s_unicode); }

Encoding* Encoding::GetEncoding(String* name) {
    if (name == nullptr) RaiseArgumentNull("name");
    std::string text = ToUtf8(name->View());
    // strcasecmp stops at a NUL, so the length is compared too; "utf-8" followed by a NUL and more
    // text is thereby refused.
    for (const EncodingName& known : kEncodingNames)
        if (strcasecmp(known.name, text.c_str()) == 0 && std::strlen(known.name) == text.size()) {
            switch (known.codePage) {
            case kUtf8CodePage: return get_UTF8();
            case kAsciiCodePage: return get_ASCII();
            case kUtf16CodePage: return get_Unicode();
            default: return Shared(s_latin1);
            }
        }
    RaiseArgument("Encoding name '" + text + "' not supported", "name");
}

String* Encoding::get_WebName() {
    switch (_codePage) {
    case kAsciiCodePage: return Intern(u"us-ascii");
    case kUtf16CodePage: return Intern(u"utf-16");
    case kLatin1CodePage: return Intern(u"iso-8859-1");
    default: return Intern(u"utf-8");
    }
}

String* Encoding::get_HeaderName() { return get_WebName(); }

std::string Encoding::Encode(std::u16string_view text) const {
    std::string out;
    switch (_codePage) {
    case kAsciiCodePage:
        // A pair that cannot be written is one character, so one '?'.
        ForEachCodePoint(text, [&](int32_t cp) { out.push_back(cp >= 0 && cp < 0x80 ? static_cast<char>(cp) : '?'); });
        break;
    case kUtf16CodePage:
        for (char16_t u : WellFormed(text)) {
            out.push_back(static_cast<char>(u & 0xFF));
            out.push_back(static_cast<char>(u >> 8));
        }
        break;
    case kLatin1CodePage:
        // The first 256 code points are Latin-1's byte values, so U+00E9 is the byte E9, while
        // U+20AC, a lone surrogate or a whole pair gives one '?'.
        ForEachCodePoint(text, [&](int32_t cp) { out.push_back(cp >= 0 && cp < 0x100 ? static_cast<char>(cp) : '?'); });
        break;
    default: out = ToUtf8(WellFormed(text)); break;
    }
    return out;
}

std::u16string Encoding::Decode(std::string_view bytes) const {
    switch (_codePage) {
    case kAsciiCodePage: {
        std::u16string out(bytes.size(), u'?');
        for (size_t i = 0; i < bytes.size(); ++i)
            if (static_cast<uint8_t>(bytes[i]) < 0x80) out[i] = static_cast<char16_t>(bytes[i]);
        return out;
    }
    case kUtf16CodePage: return DecodeUtf16(bytes);
    case kLatin1CodePage: {
        std::u16string out(bytes.size(), u'?');
        // The cast goes through uint8_t, since where char is signed the byte E9 would become
        // 0xFFE9. All 256 values map, so the '?' fill is fully overwritten.
        for (size_t i = 0; i < bytes.size(); ++i) out[i] = static_cast<char16_t>(static_cast<uint8_t>(bytes[i]));
        return out;
    }
    default: return DecodeUtf8(bytes);
    }
}

Array<uint8_t>* Encoding::GetBytes(String* s) {
    if (s == nullptr) RaiseArgumentNull("s");
    std::string bytes = Encode(s->View());
    auto* out = NewArray<uint8_t>(bytes.size());
    if (!bytes.empty()) std::memcpy(out->data(), bytes.data(), bytes.size());
    return out;
}

int32_t Encoding::GetByteCount(String* s) {
    if (s == nullptr) RaiseArgumentNull("s");
    // Encodes the text in full and discards it, so the count matches GetBytes, replacements
    // included, at about the same cost.
    return static_cast<int32_t>(Encode(s->View()).size());
}

String* Encoding::GetString(Array<uint8_t>* bytes) {
    if (bytes == nullptr) RaiseArgumentNull("bytes");
    return GetString(bytes, 0, bytes->Count());
}

String* Encoding::GetString(Array<uint8_t>* bytes, int32_t index, int32_t count) {
    if (bytes == nullptr) RaiseArgumentNull("bytes");
    detail::CheckRange(bytes->Count(), index, count, "index", "count");
    // Each call decodes its slice alone, with no state carried over: E2 82 in one call and AC in
    // the next give U+FFFD each, not U+20AC. Callers have to split input at character boundaries.
    return NewString(Decode(std::string_view(reinterpret_cast<const char*>(bytes->data()) + index, count)));
}

// The instance methods are registered as virtual, but in C++ they are plain members that branch on
// _codePage, so native calls do not dispatch to a subclass. The static constructor registered here
// fills the fields that Shared returns.
BREVIX_DEFINE_CLASS(Encoding, Object, kCorlibImageName, "System.Text", "Encoding", kTypePublic | kTypeAbstract | kTypeSerializable) {
    using detail::Pick;
    d.AddField("_codePage", &Encoding::_codePage, kFieldPrivate);
    d.AddStaticField("s_utf8", &s_utf8, kFieldPrivate);
    d.AddStaticField("s_ascii", &s_ascii, kFieldPrivate);
    d.AddStaticField("s_unicode", &s_unicode, kFieldPrivate);
    d.AddStaticField("s_latin1", &s_latin1, kFieldPrivate);
    d.AddStaticCtor<&CreateEncodings>();
    d.AddMethod<&Encoding::get_UTF8>("get_UTF8");
    d.AddMethod<&Encoding::get_ASCII>("get_ASCII");
    d.AddMethod<&Encoding::get_Unicode>("get_Unicode");
    d.AddMethod<&Encoding::GetEncoding>("GetEncoding", kMethodPublic, {"name"});
    d.AddMethod<&Encoding::get_WebName>("get_WebName", kMethodPublic | kMethodVirtual);
    d.AddMethod<&Encoding::get_HeaderName>("get_HeaderName", kMethodPublic | kMethodVirtual);
    d.AddMethod<&Encoding::GetBytes>("GetBytes", kMethodPublic | kMethodVirtual, {"s"});
    d.AddMethod<&Encoding::GetByteCount>("GetByteCount", kMethodPublic | kMethodVirtual, {"s"});
    d.AddMethod<Pick<String*(Array<uint8_t>*)>(&Encoding::GetString)>("GetString", kMethodPublic | kMethodVirtual,
                                                                      {"bytes"});
    d.AddMethod<Pick<String*(Array<uint8_t>*, int32_t, int32_t)>(&Encoding::GetString)>(
        "GetString", kMethodPublic | kMethodVirtual, {"bytes", "index", "count"});
    d.AddMethod<&Encoding::get_CodePage>("get_CodePage", kMethodPublic | kMethodVirtual);
}

// Adds only a constructor: the encoding work is inherited and follows the _codePage that ctor
// sets, as in the three classes after it.
BREVIX_DEFINE_CLASS(UTF8Encoding, Encoding, kCorlibImageName, "System.Text", "UTF8Encoding", kTypePublic | kTypeSerializable) {
    d.AddCtor<&UTF8Encoding::ctor>();
}

BREVIX_DEFINE_CLASS(ASCIIEncoding, Encoding, kCorlibImageName, "System.Text", "ASCIIEncoding", kTypePublic | kTypeSerializable) {
    d.AddCtor<&ASCIIEncoding::ctor>();
}

BREVIX_DEFINE_CLASS(UnicodeEncoding, Encoding, kCorlibImageName, "System.Text", "UnicodeEncoding", kTypePublic | kTypeSerializable) {
    d.AddCtor<&UnicodeEncoding::ctor>();
}

// Not marked public, unlike the other three; GetEncoding hands out the shared instance as a plain
// Encoding.
BREVIX_DEFINE_CLASS(Latin1Encoding, Encoding, kCorlibImageName, "System.Text", "Latin1Encoding", kTypeSerializable) {
    d.AddCtor<&Latin1Encoding::ctor>();
}

} // namespace brevix
