#include "scriptapi/WebRequest/WWWTranscoder.h"

#include <cstring>
#include <string>
#include <string_view>

#include "platform/script_runtime/Exception.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
// Null or zero until StaticConstructor has run; code that reads these fields from C++ has to make
// sure of that first.
brevix::Array<uint8_t>* WWWTranscoder::ucHexChars;
brevix::Array<uint8_t>* WWWTranscoder::lcHexChars;
uint8_t WWWTranscoder::urlEscapeChar;
uint8_t WWWTranscoder::urlSpace;
brevix::Array<uint8_t>* WWWTranscoder::urlForbidden;
uint8_t WWWTranscoder::qpEscapeChar;
uint8_t WWWTranscoder::qpSpace;
brevix::Array<uint8_t>* WWWTranscoder::qpForbidden;

namespace
{
using Bytes = brevix::Array<uint8_t>;

Bytes* AsciiBytes(std::string_view text)
{
    // The copy goes by length and looks for no terminator, so zero bytes survive. ToArray relies
    // on this, and on bytes above 127 passing unchanged, to return decoded data.
    Bytes* bytes = brevix::NewArray<uint8_t>(text.size());
    if (!text.empty())
        std::memcpy(bytes->data(), text.data(), text.size());
    return bytes;
}

Bytes* ToArray(const std::string& bytes)
{
    return AsciiBytes(bytes);
}

void StaticConstructor()
{
    WWWTranscoder::ucHexChars = AsciiBytes("0123456789ABCDEF");
    WWWTranscoder::lcHexChars = AsciiBytes("0123456789abcdef");
    WWWTranscoder::urlEscapeChar = '%';
    WWWTranscoder::urlSpace = '+';
    WWWTranscoder::urlForbidden = AsciiBytes("@&;:<>=?\"'/\\!#%+$,{}|^[]`");
    WWWTranscoder::qpEscapeChar = '=';
    WWWTranscoder::qpSpace = '_';
    WWWTranscoder::qpForbidden = AsciiBytes("&;=?\"'%+_");
}

void Initialize()
{
    // Runs the static constructor through the runtime, for calls that come directly from C++ such
    // as those of WWW and WWWForm.
    brevix::RunClassInit(WWWTranscoder::StaticClass());
}

Bytes* NonNull(Bytes* bytes)
{
    // Turns a null argument into a script exception before C++ code would dereference it.
    if (bytes == nullptr)
        brevix::RaiseNullReference();
    return bytes;
}

brevix::Encoding* EncodingOrRaise(brevix::Encoding* e)
{
    if (e == nullptr)
        brevix::RaiseNullReference();
    return e;
}

// The text's ASCII bytes; characters outside ASCII become "?".
std::string AsciiOf(brevix::String* text)
{
    if (text == nullptr)
        brevix::RaiseArgumentNull("s");
    // Starts with a question mark in every place and then overwrites those that hold an ASCII
    // character, so the length in characters is kept and positions do not shift.
    std::string bytes(size_t(text->length), '?');
    std::u16string_view view = text->View();
    for (size_t i = 0; i < view.size(); ++i)
        if (view[i] < 0x80)
            bytes[i] = char(view[i]);
    return bytes;
}

brevix::String* AsciiString(Bytes* bytes)
{
    return brevix::Encoding::ASCII()->GetString(bytes);
}
} // namespace

Bytes* WWWTranscoder::Byte2Hex(uint8_t b, Bytes* hexChars)
{
    NonNull(hexChars);
    // The high four bits choose the first digit and the low four the second: 171 is 10 * 16 + 11,
    // which with the upper-case table gives "AB".
    Bytes* pair = brevix::NewArray<uint8_t>(2);
    (*pair)[0] = (*hexChars)[b >> 4];
    (*pair)[1] = (*hexChars)[b & 15];
    return pair;
}

brevix::String* WWWTranscoder::URLEncode(brevix::String* toEncode)
{
    return URLEncode(toEncode, brevix::Encoding::UTF8());
}

brevix::String* WWWTranscoder::URLEncode(brevix::String* toEncode, brevix::Encoding* e)
{
    // Needed although Encode initializes too, because the static fields are passed as arguments
    // and so are read before Encode is entered.
    Initialize();
    // The encoding decides which bytes are escaped. With UTF-8, "a b/é" becomes "a+b%2f%c3%a9",
    // the last letter taking two escapes for its two bytes.
    Bytes* bytes = EncodingOrRaise(e)->GetBytes(toEncode);
    return AsciiString(Encode(bytes, urlEscapeChar, urlSpace, urlForbidden, false));
}

Bytes* WWWTranscoder::URLEncode(Bytes* toEncode)
{
    Initialize();
    // Stays in bytes from end to end, so form values already encoded by their field's own encoding
    // are escaped without being read as text.
    return Encode(toEncode, urlEscapeChar, urlSpace, urlForbidden, false);
}

brevix::String* WWWTranscoder::QPEncode(brevix::String* toEncode)
{
    return QPEncode(toEncode, brevix::Encoding::UTF8());
}

brevix::String* WWWTranscoder::QPEncode(brevix::String* toEncode, brevix::Encoding* e)
{
    Initialize();
    Bytes* bytes = EncodingOrRaise(e)->GetBytes(toEncode);
    // The same steps as URLEncode with the header-word settings and upper-case hex: "a_b c"
    // becomes "a=5Fb_c", the literal underscore escaped so that the plain one can mean a space.
    return AsciiString(Encode(bytes, qpEscapeChar, qpSpace, qpForbidden, true));
}

Bytes* WWWTranscoder::Encode(Bytes* input, uint8_t escapeChar, uint8_t space, Bytes* forbidden, bool uppercase)
{
    // This method is public and reads the hex tables itself, so it cannot count on its caller
    // having initialized the class.
    Initialize();
    NonNull(input);
    Bytes* hex = uppercase ? ucHexChars : lcHexChars;
    std::string out;
    // Only a starting size: an input in which each byte needs escaping grows to three times its
    // length.
    out.reserve(size_t(input->Count()) * 2);
    for (uint8_t b : *input)
    {
        if (b == 32)
            out.push_back(char(space));
        else if (b < 32 || b > 126 || ByteArrayContains(forbidden, b))
        {
            // Reached for control bytes, for 127 and above, and for members of the forbidden set.
            // "/" is 47, or 2 * 16 + 15, and comes out as "%2f" with the URL settings.
            out.push_back(char(escapeChar));
            out.push_back(char((*hex)[b >> 4]));
            out.push_back(char((*hex)[b & 15]));
        }
        else
            out.push_back(char(b));
    }
    return ToArray(out);
}

bool WWWTranscoder::ByteArrayContains(Bytes* array, uint8_t b)
{
    NonNull(array);
    return std::memchr(array->data(), b, size_t(array->Count())) != nullptr;
}

uint8_t WWWTranscoder::Hex2Byte(Bytes* b, int32_t offset)
{
    NonNull(b);
    // Both digits must lie inside the array. With three bytes, offset 1 is the last one accepted;
    // with fewer than two bytes the limit is negative and each offset raises.
    if (offset < 0 || offset > b->Count() - 2)
        brevix::RaiseIndexOutOfRange();
    uint8_t result = 0;
    for (int32_t i = offset; i < offset + 2; ++i)
    {
        uint8_t d = (*b)[i];
        if (d >= '0' && d <= '9')
            d = uint8_t(d - '0');
        else if (d >= 'A' && d <= 'F')
            d = uint8_t(d - 'A' + 10);
        else if (d >= 'a' && d <= 'f')
            d = uint8_t(d - 'a' + 10);
        // A byte outside the three digit ranges keeps its own value, so "z", 122, ends up here and
        // 63 is returned for the whole pair. Valid digits combine as in "2f": 2 * 16 + 15 = 47.
        if (d > 15)
            return 63;
        result = uint8_t(result * 16 + d);
    }
    return result;
}

brevix::String* WWWTranscoder::URLDecode(brevix::String* toDecode)
{
    return URLDecode(toDecode, brevix::Encoding::UTF8());
}

brevix::String* WWWTranscoder::URLDecode(brevix::String* toDecode, brevix::Encoding* e)
{
    Initialize();
    // A null text raises here, before the encoding is checked.
    Bytes* decoded = Decode(AsciiBytes(AsciiOf(toDecode)), urlEscapeChar, urlSpace);
    // The encoding is applied only after all escapes are undone, so a character spread over
    // several of them, such as "%c3%a9", is put together again as one letter.
    return EncodingOrRaise(e)->GetString(decoded);
}

Bytes* WWWTranscoder::Decode(Bytes* input, uint8_t escapeChar, uint8_t space)
{
    NonNull(input);
    int32_t length = input->Count();
    std::string out;
    out.reserve(size_t(length));
    for (int32_t i = 0; i < length; ++i)
    {
        uint8_t b = (*input)[i];
        // Looks at input bytes only, so decoded output is not scanned again: "%2541" gives "%41",
        // not "A", and "%2b" gives a real "+" rather than a space.
        if (b == space)
            out.push_back(' ');
        else if (b == escapeChar && i + 2 < length)
        {
            // Reached only when two more bytes follow the escape character. In "50%" or "%4" the
            // character is copied as it stands, and Hex2Byte does not raise for its offset.
            out.push_back(char(Hex2Byte(input, i + 1)));
            // Skips the two digits; the loop's own step moves past the escape character.
            i += 2;
        }
        else
            out.push_back(char(b));
    }
    return ToArray(out);
}

bool WWWTranscoder::SevenBitClean(brevix::String* s)
{
    return SevenBitClean(s, brevix::Encoding::UTF8());
}

bool WWWTranscoder::SevenBitClean(brevix::String* s, brevix::Encoding* e)
{
    return SevenBitClean(EncodingOrRaise(e)->GetBytes(s));
}

bool WWWTranscoder::SevenBitClean(Bytes* input)
{
    NonNull(input);
    for (uint8_t b : *input)
        if (b < 32 || b > 126)
            return false;
    return true;
}

// Sealed and abstract together make this a static class for scripts, one that cannot be created or
// derived from.
BREVIX_DEFINE_CLASS(WWWTranscoder, brevix::Object, kEngineImage, kEngineNamespace, "WWWTranscoder",
                    brevix::kTypeSealed | brevix::kTypeAbstract)
{
    using namespace brevix;
    using T = WWWTranscoder;
    d.AddStaticField("ucHexChars", &T::ucHexChars, kFieldPrivate);
    d.AddStaticField("lcHexChars", &T::lcHexChars, kFieldPrivate);
    d.AddStaticField("urlEscapeChar", &T::urlEscapeChar, kFieldPrivate);
    d.AddStaticField("urlSpace", &T::urlSpace, kFieldPrivate);
    d.AddStaticField("urlForbidden", &T::urlForbidden, kFieldPrivate);
    d.AddStaticField("qpEscapeChar", &T::qpEscapeChar, kFieldPrivate);
    d.AddStaticField("qpSpace", &T::qpSpace, kFieldPrivate);
    d.AddStaticField("qpForbidden", &T::qpForbidden, kFieldPrivate);
    // Links StaticConstructor to the class, which is what the class initialization requested by
    // Initialize runs.
    d.AddStaticCtor<&StaticConstructor>();
    d.AddMethod<&T::Byte2Hex>("Byte2Hex", kMethodPublic, {"b", "hexChars"});
    AddParameterDefaultValue(
        d.AddMethod<static_cast<String* (*)(String*, Encoding*)>(&T::URLEncode)>("URLEncode", kMethodPublic,
                                                                                {"toEncode", "e"}),
        1, "Encoding.UTF8");
    MarkExcludeFromDocs(
        d.AddMethod<static_cast<String* (*)(String*)>(&T::URLEncode)>("URLEncode", kMethodPublic, {"toEncode"}));
    d.AddMethod<static_cast<Bytes* (*)(Bytes*)>(&T::URLEncode)>("URLEncode", kMethodPublic, {"toEncode"});
    AddParameterDefaultValue(
        d.AddMethod<static_cast<String* (*)(String*, Encoding*)>(&T::QPEncode)>("QPEncode", kMethodPublic,
                                                                               {"toEncode", "e"}),
        1, "Encoding.UTF8");
    MarkExcludeFromDocs(
        d.AddMethod<static_cast<String* (*)(String*)>(&T::QPEncode)>("QPEncode", kMethodPublic, {"toEncode"}));
    d.AddMethod<&T::Encode>("Encode", kMethodPublic, {"input", "escapeChar", "space", "forbidden", "uppercase"});
    d.AddMethod<&T::ByteArrayContains>("ByteArrayContains", kMethodPrivate, {"array", "b"});
    d.AddMethod<&T::Hex2Byte>("Hex2Byte", kMethodPrivate, {"b", "offset"});
    AddParameterDefaultValue(
        d.AddMethod<static_cast<String* (*)(String*, Encoding*)>(&T::URLDecode)>("URLDecode", kMethodPublic,
                                                                                {"toDecode", "e"}),
        1, "Encoding.UTF8");
    MarkExcludeFromDocs(
        d.AddMethod<static_cast<String* (*)(String*)>(&T::URLDecode)>("URLDecode", kMethodPublic, {"toDecode"}));
    d.AddMethod<&T::Decode>("Decode", kMethodPublic, {"input", "escapeChar", "space"});
    AddParameterDefaultValue(
        d.AddMethod<static_cast<bool (*)(String*, Encoding*)>(&T::SevenBitClean)>("SevenBitClean", kMethodPublic,
                                                                                 {"s", "e"}),
        1, "Encoding.UTF8");
    MarkExcludeFromDocs(
        d.AddMethod<static_cast<bool (*)(String*)>(&T::SevenBitClean)>("SevenBitClean", kMethodPublic, {"s"}));
    d.AddMethod<static_cast<bool (*)(Bytes*)>(&T::SevenBitClean)>("SevenBitClean", kMethodPublic, {"input"});
}
} // namespace OrmelEngine
