// System.Convert: Base64 (through libcrypto's block coder) and conversions of objects
// and text.
#include "platform/script_runtime/corlib/Text/Convert.h"

#include <cmath>
#include <cstring>
#include <utility>

#include <openssl/evp.h>

#include "platform/script_runtime/corlib/Text/Number.h"
#include "platform/script_runtime/corlib/Text/TextCommon.h"

namespace brevix {

// ---- Base64 ---------------------------------------------------------------------------

String* Convert::ToBase64String(Array<uint8_t>* inArray) {
    if (inArray == nullptr) RaiseArgumentNull("inArray");
    return ToBase64String(inArray, 0, inArray->Count());
}

// The argument checks run before offset is added to the data pointer, so the coder reads only
// bytes inside the array.
String* Convert::ToBase64String(Array<uint8_t>* inArray, int32_t offset, int32_t length) {
    if (inArray == nullptr) RaiseArgumentNull("inArray");
    detail::CheckRange(inArray->Count(), offset, length, "offset", "length");
    if (length == 0) return EmptyString();
    // Four characters per group of three bytes must still fit an int32_t length: the limit is
    // 536870911 * 3 = 1610612733 bytes, which give 2147483644 characters. Without it the size
    // computed next could overflow.
    if (length > (INT32_MAX / 4) * 3) RaiseArgumentOutOfRange("length");
    // Groups are rounded up, so 4 bytes give 4 * (6 / 3) = 8 characters. The string starts
    // uninitialized, and ToBase64Chars has to write each of its units; both round the same way, so
    // the counts agree.
    String* text = NewStringUninitialized(4 * ((length + 2) / 3));
    ToBase64Chars(inArray->data() + offset, length, text->Chars());
    return text;
}

int32_t Convert::ToBase64Chars(const uint8_t* bytes, int32_t count, char16_t* out) {
    // Through the block coder a piece at a time, whole groups of three bytes but the last.
    constexpr int32_t kPiece = 48;
    // A piece of 48 bytes becomes 64 characters, and EVP_EncodeBlock adds a terminating NUL, hence
    // 65.
    unsigned char text[4 * kPiece / 3 + 1];
    int32_t written = 0;
    // A piece size that is no multiple of three would put '=' in the middle of the text. 50 bytes
    // go as 48 and 2, giving 64 + 4 = 68 units, the same as 4 * ((50 + 2) / 3).
    for (int32_t start = 0; start < count; start += kPiece) {
        int32_t piece = count - start < kPiece ? count - start : kPiece;
        int units = EVP_EncodeBlock(text, bytes + start, piece);
        for (int i = 0; i < units; ++i) out[written + i] = static_cast<char16_t>(text[i]);
        written += units;
    }
    return written;
}

namespace {
constexpr const char* kBadBase64 =
    "The input is not a valid Base-64 string as it contains a non-base 64 character, more than two padding "
    "characters, or an illegal character among the padding characters.";

bool IsBase64Char(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'+' || c == u'/';
}
} // namespace

Array<uint8_t>* Convert::FromBase64String(String* s) {
    if (s == nullptr) RaiseArgumentNull("s");
    // The coder takes only whole, checked quads: white space goes, and padding may only
    // end the text.
    std::string text;
    text.reserve(s->length);
    // Counts the '=' seen so far; once it is above zero, only more '=' or white space may follow,
    // so "TQ=A" fails in the loop.
    size_t padding = 0;
    for (char16_t c : s->View()) {
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') continue;
        if (c == u'=') {
            ++padding;
        } else if (!IsBase64Char(c) || padding > 0) {
            RaiseFormat(kBadBase64);
        }
        text.push_back(static_cast<char>(c));
    }
    if (padding > 2) RaiseFormat(kBadBase64);
    if (text.size() % 4 != 0) RaiseFormat("Invalid length for a Base-64 char array or string.");
    // Room for three bytes per quad, padded or not, because EVP_DecodeBlock writes zero bytes
    // where the padding stood.
    std::string bytes(text.size() / 4 * 3, '\0');
    int decoded = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (decoded < 0) RaiseFormat(kBadBase64);
    // The result counts those zero bytes too: "TQ==" decodes to 3, less 2 of padding, leaving the
    // one byte 0x4D. Padding implies at least one quad here, so the subtraction cannot go below
    // zero; empty text gives an empty array.
    size_t count = static_cast<size_t>(decoded) - padding;
    auto* out = NewArray<uint8_t>(count);
    if (count > 0) std::memcpy(out->data(), bytes.data(), count);
    return out;
}

// ---- Conversions ----------------------------------------------------------------------

namespace {
constexpr const char* kInt32Overflow = "Value was either too large or too small for an Int32.";

// Calls `f` with the value of a boxed primitive or enum; false for other objects.
template <class F>
bool VisitPrimitive(Object* value, F&& f) {
    // An enum is matched by its underlying type, so a boxed enum converts as its number.
    Class* k = value->klass->enumType ? value->klass->enumBase : value->klass;
    void* p = Unbox(value);
    // The pointer argument only carries the type T; it is not read through. The || chain stops at
    // the first class that matches, so f runs at most once.
    auto visit = [&]<class T>(T*) {
        if (k != ClassOf<T>()) return false;
        f(*static_cast<T*>(p));
        return true;
    };
    return visit(static_cast<int32_t*>(nullptr)) || visit(static_cast<float*>(nullptr)) ||
           visit(static_cast<double*>(nullptr)) || visit(static_cast<bool*>(nullptr)) ||
           visit(static_cast<int64_t*>(nullptr)) || visit(static_cast<char16_t*>(nullptr)) ||
           visit(static_cast<uint8_t*>(nullptr)) || visit(static_cast<int8_t*>(nullptr)) ||
           visit(static_cast<int16_t*>(nullptr)) || visit(static_cast<uint16_t*>(nullptr)) ||
           visit(static_cast<uint32_t*>(nullptr)) || visit(static_cast<uint64_t*>(nullptr));
}

[[noreturn]] void RaiseNotConvertible(Object* value) {
    RaiseInvalidCast("Unable to cast object of type '" + ClassTypeName(value->klass) + "' to type 'System.IConvertible'.");
}

[[noreturn]] void RaiseCharCast(const char* to) {
    RaiseInvalidCast(std::string("Invalid cast from 'Char' to '") + to + "'.");
}

// Floating targets: booleans are 0 or 1, chars do not convert.
template <class F>
F ToFloating(Object* value, const char* name) {
    if (value == nullptr) return 0;
    if (value->klass == String::StaticClass()) return Primitive<F>::Parse(static_cast<String*>(value));
    F result = 0;
    // The lambda is instantiated for each primitive type, so char is singled out at compile time.
    // When no type matches, it does not run and the object is reported as not convertible.
    bool converted = VisitPrimitive(value, [&](auto v) {
        using T = decltype(v);
        if constexpr (std::is_same_v<T, char16_t>) RaiseCharCast(name);
        else result = static_cast<F>(v);
    });
    if (!converted) RaiseNotConvertible(value);
    return result;
}
} // namespace

// The bounds are half a unit outside the int32_t range. -2147483648.5 is let in because the tie
// goes to the even -2147483648, while 2147483647.5 would go to 2147483648 and is kept out. The
// test is a negated one so that NaN, which fails both comparisons, overflows as well.
int32_t Convert::ToInt32(double value) {
    // Round half to even, as the default floating-point rounding does.
    if (!(value >= -2147483648.5 && value < 2147483647.5)) RaiseOverflow(kInt32Overflow);
    return static_cast<int32_t>(std::nearbyint(value));
}

int32_t Convert::ToInt32(Object* value) {
    if (value == nullptr) return 0;
    if (value->klass == String::StaticClass()) return ToInt32(static_cast<String*>(value));
    int32_t result = 0;
    bool converted = VisitPrimitive(value, [&](auto v) {
        using T = decltype(v);
        if constexpr (std::is_same_v<T, bool>) {
            result = v ? 1 : 0;
        } else if constexpr (std::is_same_v<T, char16_t>) {
            result = v;
        } else if constexpr (std::is_floating_point_v<T>) {
            result = ToInt32(static_cast<double>(v));
        } else {
            // std::in_range compares by value whatever the signedness: a uint32_t of 4294967295
            // overflows here instead of turning into -1.
            if (!std::in_range<int32_t>(v)) RaiseOverflow(kInt32Overflow);
            result = static_cast<int32_t>(v);
        }
    });
    if (!converted) RaiseNotConvertible(value);
    return result;
}

int32_t Convert::ToInt32(String* value) { return value ? Int32::Parse(value) : 0; }

int32_t Convert::ToInt32(String* value, int32_t fromBase) {
    if (fromBase != 2 && fromBase != 8 && fromBase != 10 && fromBase != 16) RaiseArgument("Invalid Base.", "fromBase");
    if (value == nullptr) return 0;
    std::u16string_view s = value->View();
    if (s.empty()) RaiseArgumentOutOfRange("value", "Index was out of range. Must be non-negative and less than the size of the collection.");
    size_t i = 0;
    bool negative = false;
    if (s[0] == u'-') {
        if (fromBase != 10) RaiseArgument("String cannot contain a minus sign if the base is not 10.");
        negative = true;
        i = 1;
    } else if (s[0] == u'+') {
        i = 1;
    }
    // The prefix is skipped after an optional '+'. "0x" alone leaves no digits and fails below; in
    // another base the 'x' ends the digits and is reported as trailing text.
    if (fromBase == 16 && i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) i += 2;
    const size_t start = i;
    uint64_t v = 0;
    bool overflow = false;
    // After an overflow the loop goes on without adding, so that bad trailing text is reported
    // ahead of the overflow. v is at most UINT32_MAX before each step, so v * 16 + 15 fits in 64
    // bits.
    for (; i < s.size(); ++i) {
        char16_t c = s[i];
        int digit = c >= u'0' && c <= u'9' ? c - u'0'
                    : c >= u'a' && c <= u'f' ? c - u'a' + 10
                    : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                             : 99;
        if (digit >= fromBase) break;
        if (!overflow) {
            v = v * static_cast<uint64_t>(fromBase) + static_cast<uint64_t>(digit);
            overflow = v > UINT32_MAX;
        }
    }
    if (i == start) RaiseFormat("Could not find any recognizable digits.");
    if (i < s.size()) RaiseFormat("Additional non-parsable characters are at the end of the string.");
    if (overflow) RaiseOverflow(kInt32Overflow);
    // The other bases take all 32 bits as they are: "80000000" in base 16 is -2147483648, and a
    // ninth significant digit has overflowed already.
    if (fromBase != 10) return static_cast<int32_t>(static_cast<uint32_t>(v));
    // A negative number may be one larger in magnitude, so "-2147483648" is accepted; negating in
    // 64 bits avoids overflow at that value.
    if (v > (negative ? uint64_t(2147483648u) : uint64_t(INT32_MAX))) RaiseOverflow(kInt32Overflow);
    return negative ? static_cast<int32_t>(-static_cast<int64_t>(v)) : static_cast<int32_t>(v);
}

float Convert::ToSingle(Object* value) { return ToFloating<float>(value, "Single"); }
float Convert::ToSingle(String* value) { return value ? Single::Parse(value) : 0.0f; }
double Convert::ToDouble(Object* value) { return ToFloating<double>(value, "Double"); }
double Convert::ToDouble(String* value) { return value ? Double::Parse(value) : 0.0; }

bool Convert::ToBoolean(Object* value) {
    if (value == nullptr) return false;
    if (value->klass == String::StaticClass()) return ToBoolean(static_cast<String*>(value));
    bool result = false;
    bool converted = VisitPrimitive(value, [&](auto v) {
        using T = decltype(v);
        // The value is not rounded first: 0.5 is true here although ToInt32 makes it 0. NaN
        // differs from 0 and is true; negative zero is false.
        if constexpr (std::is_same_v<T, char16_t>) RaiseCharCast("Boolean");
        else result = v != 0;
    });
    if (!converted) RaiseNotConvertible(value);
    return result;
}

bool Convert::ToBoolean(String* value) { return value ? Boolean::Parse(value) : false; }

String* Convert::ToString(Object* value) { return detail::ObjectText(value); }

// Abstract and sealed together describe a static class. Pick selects one overload by its
// signature, since an overloaded name alone has no single address to register. Each overload needs
// its own line, with its parameter names in order.
BREVIX_DEFINE_CLASS(Convert, Object, kCorlibImageName, "System", "Convert", kTypePublic | kTypeAbstract | kTypeSealed) {
    using Bytes = Array<uint8_t>*;
    using detail::Pick;
    d.AddMethod<Pick<String*(Bytes)>(&Convert::ToBase64String)>("ToBase64String", kMethodPublic, {"inArray"});
    d.AddMethod<Pick<String*(Bytes, int32_t, int32_t)>(&Convert::ToBase64String)>("ToBase64String", kMethodPublic,
                                                                                  {"inArray", "offset", "length"});
    d.AddMethod<&Convert::FromBase64String>("FromBase64String", kMethodPublic, {"s"});
    d.AddMethod<Pick<int32_t(Object*)>(&Convert::ToInt32)>("ToInt32", kMethodPublic, {"value"});
    d.AddMethod<Pick<int32_t(String*)>(&Convert::ToInt32)>("ToInt32", kMethodPublic, {"value"});
    d.AddMethod<Pick<int32_t(float)>(&Convert::ToInt32)>("ToInt32", kMethodPublic, {"value"});
    d.AddMethod<Pick<int32_t(double)>(&Convert::ToInt32)>("ToInt32", kMethodPublic, {"value"});
    d.AddMethod<Pick<int32_t(String*, int32_t)>(&Convert::ToInt32)>("ToInt32", kMethodPublic, {"value", "fromBase"});
    d.AddMethod<Pick<float(Object*)>(&Convert::ToSingle)>("ToSingle", kMethodPublic, {"value"});
    d.AddMethod<Pick<float(String*)>(&Convert::ToSingle)>("ToSingle", kMethodPublic, {"value"});
    d.AddMethod<Pick<double(Object*)>(&Convert::ToDouble)>("ToDouble", kMethodPublic, {"value"});
    d.AddMethod<Pick<double(String*)>(&Convert::ToDouble)>("ToDouble", kMethodPublic, {"value"});
    d.AddMethod<Pick<bool(Object*)>(&Convert::ToBoolean)>("ToBoolean", kMethodPublic, {"value"});
    d.AddMethod<Pick<bool(String*)>(&Convert::ToBoolean)>("ToBoolean", kMethodPublic, {"value"});
    d.AddMethod<&Convert::ToString>("ToString", kMethodPublic, {"value"});
}

} // namespace brevix
