// The primitive value types of the core library: their classes, and the members every
// primitive answers (ToString, Parse, TryParse, Equals, GetHashCode, CompareTo), with
// Char's Unicode questions.
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/corlib/Core.h"
#include "platform/script_runtime/corlib/Text/Char.h"
#include "platform/script_runtime/corlib/Text/NumberBuffer.h"

namespace brevix {

// ---- The members, for C++ callers ------------------------------------------------------

namespace {

// The styles used when the caller names none. Floating types also take group separators, so
// "1,000" is acceptable text for a double but a format error for an int32_t.
template <class T>
constexpr NumberStyles DefaultStyles() {
    return std::is_floating_point_v<T> ? NumberStyles::Float | NumberStyles::AllowThousands : NumberStyles::Integer;
}

// The branch is chosen by exact type at compile time. Types without a branch of their own, float
// and double among them, get the general text at the end.
template <class T>
const char* OverflowMessage() {
    if constexpr (std::is_same_v<T, int8_t>) return "Value was either too large or too small for a signed byte.";
    else if constexpr (std::is_same_v<T, uint8_t>) return "Value was either too large or too small for an unsigned byte.";
    else if constexpr (std::is_same_v<T, int16_t>) return "Value was either too large or too small for an Int16.";
    else if constexpr (std::is_same_v<T, uint16_t>) return "Value was either too large or too small for a UInt16.";
    else if constexpr (std::is_same_v<T, int32_t>) return "Value was either too large or too small for an Int32.";
    else if constexpr (std::is_same_v<T, uint32_t>) return "Value was either too large or too small for a UInt32.";
    else if constexpr (std::is_same_v<T, int64_t>) return "Value was either too large or too small for an Int64.";
    else if constexpr (std::is_same_v<T, uint64_t>) return "Value was either too large or too small for a UInt64.";
    else return "Value was either too large or too small.";
}

constexpr const char* kBadFormat = "Input string was not in a correct format.";

// Boolean text: "True" or "False" in any case, with white space and nulls around it.
bool ParseBooleanText(std::u16string_view s, bool& result) {
    // Nulls are stripped along with white space, in whatever mix they come: " TRUE" followed by a
    // null character is cut to "TRUE", which then matches.
    auto trimmed = [](char16_t c) { return c == u'\0' || Char::IsWhiteSpace(c); };
    while (!s.empty() && trimmed(s.front())) s.remove_prefix(1);
    while (!s.empty() && trimmed(s.back())) s.remove_suffix(1);
    // The lengths are compared first, so the loop can index both texts with i. Both sides are
    // lowered by the invariant rules, which keeps the outcome independent of the user's language.
    auto is = [&](std::u16string_view word) {
        if (s.size() != word.size()) return false;
        for (size_t i = 0; i < s.size(); ++i)
            if (Char::ToLowerInvariant(s[i]) != Char::ToLowerInvariant(word[i])) return false;
        return true;
    };
    // On a mismatch result is left unwritten, so callers must set it beforehand or read it just on
    // success.
    if (is(u"True")) result = true;
    else if (is(u"False")) result = false;
    else return false;
    return true;
}

// Types of 4 and 8 bytes give their raw bit pattern, so 1.0f becomes 0x3F800000 and not 1. Smaller
// ones are converted by value, which extends the sign: int8_t -1 fills all 64 bits.
template <class T>
uint64_t Bits(T value) {
    if constexpr (sizeof(T) == 8) return std::bit_cast<uint64_t>(value);
    else if constexpr (sizeof(T) == 4) return std::bit_cast<uint32_t>(value);
    else return static_cast<uint64_t>(value);
}

} // namespace

template <class T>
String* Primitive<T>::ToString(T value) {
    // Booleans are spelled with a capital, in the form ParseBooleanText reads back; a char becomes
    // a string of one UTF-16 unit.
    if constexpr (std::is_same_v<T, bool>) return NewString(value ? u"True" : u"False");
    else if constexpr (std::is_same_v<T, char16_t>) return NewString(std::u16string_view(&value, 1));
    else return NewString(FormatNumber(value));
}

// A null format is passed on as an empty view, so it means the same as an empty format string.
template <class T>
String* Primitive<T>::ToString(T value, String* format) requires kIsNumber<T> {
    // clang 14 instantiates the constrained members for every explicit instantiation below,
    // the constraint notwithstanding: their bodies must compile and link for bool and char16_t
    // too.
    if constexpr (kIsNumber<T>) return NewString(FormatNumber(value, format ? format->View() : std::u16string_view()));
    else return nullptr;
}

template <class T>
bool Primitive<T>::TryParse(String* s, T& result) {
    // Set before the first exit, so a failed attempt leaves false, 0 or the null character and not
    // the caller's old value.
    result = T();
    if (s == nullptr) return false;
    if constexpr (std::is_same_v<T, bool>) {
        return ParseBooleanText(s->View(), result);
    } else if constexpr (std::is_same_v<T, char16_t>) {
        // Length counts UTF-16 units, so a character outside the basic plane, stored as a
        // surrogate pair, is refused.
        if (s->length != 1) return false;
        result = s->chars[0];
        return true;
    } else {
        return TryParse(s, DefaultStyles<T>(), result);
    }
}

template <class T>
T Primitive<T>::Parse(String* s) {
    if constexpr (std::is_same_v<T, bool>) {
        // The argument is reported as "value" for Boolean and as "s" for the other types.
        if (s == nullptr) RaiseArgumentNull("value");
        // Needs no initial value: it is read just after ParseBooleanText has returned true, and
        // then it has been written.
        bool result;
        if (!ParseBooleanText(s->View(), result))
            RaiseFormat("String '" + ToUtf8(s) + "' was not recognized as a valid Boolean.");
        return result;
    } else if constexpr (std::is_same_v<T, char16_t>) {
        if (s == nullptr) RaiseArgumentNull("s");
        if (s->length != 1) RaiseFormat("String must be exactly one character long.");
        return s->chars[0];
    } else {
        return Parse(s, DefaultStyles<T>());
    }
}

template <class T>
T Primitive<T>::Parse(String* s, NumberStyles styles) requires kIsNumber<T> {
    if (s == nullptr) RaiseArgumentNull("s");
    T result{};
    if constexpr (kIsNumber<T>) { // see ToString(value, format)
        // Ok is the one status that returns from here; the other two raise. For uint8_t the text
        // "300" is well formed but out of range, so it ends in the overflow case and not the
        // format one.
        switch (detail::ParseNumber(s->View(), styles, result)) {
        case detail::ParseStatus::Ok: return result;
        case detail::ParseStatus::Format: RaiseFormat(kBadFormat);
        case detail::ParseStatus::Overflow: RaiseOverflow(OverflowMessage<T>());
        }
    }
    // Reached by the bool and char16_t instantiations, where the block above is dropped; they give
    // the default value.
    return result;
}

template <class T>
bool Primitive<T>::TryParse(String* s, NumberStyles styles, T& result) requires kIsNumber<T> {
    result = T();
    if (s == nullptr) {
        // There is nothing to parse, but the styles are still put through validation, so a wrong
        // combination does not go unnoticed because the text happened to be null.
        detail::ValidateNumberStyles(styles, std::is_floating_point_v<T>);
        return false;
    }
    // Parsed into a local, so whatever ParseNumber leaves behind on failure does not reach the
    // caller: "300" for a uint8_t returns false with result 0.
    T value{};
    if constexpr (kIsNumber<T>) { // see ToString(value, format)
        if (detail::ParseNumber(s->View(), styles, value) != detail::ParseStatus::Ok) return false;
    }
    result = value;
    return true;
}

template <class T>
bool Primitive<T>::Equals(T value, T other) {
    // NaN equals NaN here, unlike with ==, so that a NaN can be found again as a key. The two
    // zeros are equal, as == has it. GetHashCode and CompareTo follow the same rule.
    if constexpr (std::is_floating_point_v<T>) return value == other || (std::isnan(value) && std::isnan(other));
    else return value == other;
}

template <class T>
bool Primitive<T>::Equals(T value, Object* other) {
    // The class must match exactly, with no widening: an int32_t 5 is not equal to a boxed int64_t
    // 5. The test also has to come before Unbox, whose result is read as a T.
    return other != nullptr && other->klass == ClassOf<T>() && Equals(value, *static_cast<T*>(Unbox(other)));
}

template <class T>
int32_t Primitive<T>::GetHashCode(T value) {
    if constexpr (std::is_floating_point_v<T>) {
        // Equal values hash alike: both zeros, and every NaN.
        if (value == 0) return 0;
        // NaN has many bit patterns, and Equals treats them as one value, so they are reduced to a
        // single pattern before hashing.
        if (std::isnan(value)) value = std::numeric_limits<T>::quiet_NaN();
    }
    uint64_t bits = Bits(value);
    // A char repeats its code in both halves: 'A' (0x41) gives 0x00410041. Eight-byte types fold
    // the upper half into the lower, so int64_t 1 and 2^32 both hash to 1, and -1 hashes to 0.
    // Small signed integers hash to their own value, and the rest to their low 32 bits.
    if constexpr (std::is_same_v<T, char16_t>) return static_cast<int32_t>(bits | (bits << 16));
    else if constexpr (sizeof(T) == 8) return static_cast<int32_t>(static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(bits >> 32));
    else if constexpr (std::is_signed_v<T> && std::is_integral_v<T>) return static_cast<int32_t>(value);
    else return static_cast<int32_t>(static_cast<uint32_t>(bits));
}

template <class T>
int32_t Primitive<T>::CompareTo(T value, T other) {
    if (value < other) return -1;
    if (value > other) return 1;
    if (value == other) return 0;
    // Only NaN is left: it sorts before everything else and equals itself.
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(value)) return std::isnan(other) ? 0 : -1;
    }
    // Left for an ordinary floating value compared with NaN, which sorts after it. Integers don't
    // get this far, since one of the three tests above has already answered.
    return 1;
}

template <class T>
int32_t Primitive<T>::CompareTo(T value, Object* other) {
    // Null sorts before every value. A boxed value of another class raises instead of being
    // ordered, where Equals just answers false.
    if (other == nullptr) return 1;
    if (other->klass != ClassOf<T>()) RaiseArgument("Object must be of type " + ClassOf<T>()->name + ".");
    return CompareTo(value, *static_cast<T*>(Unbox(other)));
}

// The member bodies live in this file, so other files can link just to the instantiations listed
// here. A new primitive type needs its own line.
template struct Primitive<bool>;
template struct Primitive<char16_t>;
template struct Primitive<int8_t>;
template struct Primitive<uint8_t>;
template struct Primitive<int16_t>;
template struct Primitive<uint16_t>;
template struct Primitive<int32_t>;
template struct Primitive<uint32_t>;
template struct Primitive<int64_t>;
template struct Primitive<uint64_t>;
template struct Primitive<float>;
template struct Primitive<double>;

namespace {
template <class T, class... Rest>
String* FormatIfPrimitive(Object* boxed, std::u16string_view format) {
    // Tries the types one after another: a boxed double fails against int32_t and float and
    // matches on the third step. A class matches at most one type, so the order of the list
    // affects speed and not the result.
    if (boxed->klass == ClassOf<T>()) {
        T value = *static_cast<T*>(Unbox(boxed));
        // Booleans and chars have no formats of their own.
        if constexpr (kIsNumber<T>) return NewString(FormatNumber(value, format));
        else return Primitive<T>::ToString(value);
    }
    if constexpr (sizeof...(Rest) > 0) return FormatIfPrimitive<Rest...>(boxed, format);
    else return nullptr;
}
} // namespace

String* FormatBoxedPrimitive(Object* boxed, std::u16string_view format) {
    // Null means "not a primitive", so the caller can go on to other ways of formatting. Other
    // value types, such as structs, pass this test but match nothing in the list and also give
    // null.
    if (boxed == nullptr || !boxed->klass->valueType) return nullptr;
    return FormatIfPrimitive<int32_t, float, double, int64_t, bool, char16_t, uint8_t, int8_t, int16_t, uint16_t,
                             uint32_t, uint64_t>(boxed, format);
}

// ---- The classes --------------------------------------------------------------------

namespace {

Class* CreatePrimitive(const char* name, ElementKind kind, uint32_t size, DescribeFn describe) {
    Class* k = detail::CreateClassShell(kCorlibImageName, "System", name,
                                        kTypePublic | kTypeSealed | kTypeSerializable,
                                        ValueTypeBase::StaticClass(), size, detail::Shape::ValueType, describe);
    // The kind is written to the by-reference form as well, so reading it from either descriptor
    // gives the same answer.
    k->type.kind = kind;
    k->byrefType.kind = kind;
    // The values hold no object references; the IntPtr case is a raw pointer, not a reference to a
    // script object.
    k->hasReferences = false;
    return k;
}

// A literal has no storage, so its offset is 0 and the value sits in the field record. It is kept
// as int64_t: the maximum of uint64_t is stored as -1, and a reader must convert it back by the
// field's type.
void AddConstant(Class* k, const char* name, int64_t value) {
    Field* f = detail::AddField(k, name, &k->type, 0, kFieldPublic | kFieldStatic | kFieldLiteral);
    f->hasConstant = true;
    f->constantValue = value;
}

// Instance methods of a primitive run on the value itself.
template <class T>
struct Members {
    // The wrappers turn a pointer to the value into a call on Primitive<T>, so scripts and C++
    // callers get the same results. The overloads have separate names here, which spares a cast
    // when they are described.
    static String* ToString(T* self) { return Primitive<T>::ToString(*self); }
    static String* ToStringFormat(T* self, String* format) { return Primitive<T>::ToString(*self, format); }
    static bool Equals(T* self, Object* other) { return Primitive<T>::Equals(*self, other); }
    static bool EqualsValue(T* self, T other) { return Primitive<T>::Equals(*self, other); }
    static int32_t GetHashCode(T* self) { return Primitive<T>::GetHashCode(*self); }
    static int32_t CompareTo(T* self, Object* other) { return Primitive<T>::CompareTo(*self, other); }
    static int32_t CompareToValue(T* self, T other) { return Primitive<T>::CompareTo(*self, other); }
};

// The functions take the character as an argument and do not run on a boxed value, so they are
// added with AddMethod and not with AddInstanceMethod.
void DescribeChar(ClassBuilder<char16_t>& d) {
    d.AddMethod<&Char::IsDigit>("IsDigit", kMethodPublic, {"c"});
    d.AddMethod<&Char::IsLetter>("IsLetter", kMethodPublic, {"c"});
    d.AddMethod<&Char::IsLetterOrDigit>("IsLetterOrDigit", kMethodPublic, {"c"});
    d.AddMethod<&Char::IsWhiteSpace>("IsWhiteSpace", kMethodPublic, {"c"});
    d.AddMethod<&Char::IsUpper>("IsUpper", kMethodPublic, {"c"});
    d.AddMethod<&Char::IsLower>("IsLower", kMethodPublic, {"c"});
    d.AddMethod<&Char::IsPunctuation>("IsPunctuation", kMethodPublic, {"c"});
    d.AddMethod<&Char::GetUnicodeCategory>("GetUnicodeCategory", kMethodPublic, {"c"});
    d.AddMethod<&Char::ToUpper>("ToUpper", kMethodPublic, {"c"});
    d.AddMethod<&Char::ToLower>("ToLower", kMethodPublic, {"c"});
    d.AddMethod<&Char::ToUpperInvariant>("ToUpperInvariant", kMethodPublic, {"c"});
    d.AddMethod<&Char::ToLowerInvariant>("ToLowerInvariant", kMethodPublic, {"c"});
}

template <class T>
void DescribePrimitive(Class* k) {
    // In a boxed object the value follows directly after the header, which is why its offset is
    // the header size.
    detail::AddField(k, "m_value", TypeOf<T>(), static_cast<int32_t>(kObjectHeaderSize), kFieldPrivate);
    // Floating types get no limits here: AddConstant stores an int64_t, which can't hold them.
    // bool and char16_t are left out by kIsNumber.
    if constexpr (kIsNumber<T> && std::is_integral_v<T>) {
        AddConstant(k, "MaxValue", static_cast<int64_t>(std::numeric_limits<T>::max()));
        AddConstant(k, "MinValue", static_cast<int64_t>(std::numeric_limits<T>::min()));
    }
    using P = Primitive<T>;
    ClassBuilder<T> d(k);
    d.template AddInstanceMethod<&Members<T>::ToString>("ToString", kMethodPublic | kMethodVirtual);
    // Both forms go by the name Equals: this virtual one takes a boxed object, and the next takes
    // the plain value, which saves boxing the argument. CompareTo is paired in the same way.
    d.template AddInstanceMethod<&Members<T>::Equals>("Equals", kMethodPublic | kMethodVirtual, {"obj"});
    d.template AddInstanceMethod<&Members<T>::EqualsValue>("Equals", kMethodPublic, {"obj"});
    d.template AddInstanceMethod<&Members<T>::GetHashCode>("GetHashCode", kMethodPublic | kMethodVirtual);
    d.template AddInstanceMethod<&Members<T>::CompareTo>("CompareTo", kMethodPublic, {"value"});
    d.template AddInstanceMethod<&Members<T>::CompareToValue>("CompareTo", kMethodPublic, {"value"});
    // The casts pick the overload that takes text without styles; the form with styles is added
    // for numbers below.
    d.template AddMethod<static_cast<T (*)(String*)>(&P::Parse)>("Parse", kMethodPublic, {"s"});
    d.template AddMethod<static_cast<bool (*)(String*, T&)>(&P::TryParse)>("TryParse", kMethodPublic, {"s", "result"});
    // Formats and number styles have a meaning just for numbers, so scripts do not see these
    // members on Boolean and Char.
    if constexpr (kIsNumber<T>) {
        d.template AddInstanceMethod<&Members<T>::ToStringFormat>("ToString", kMethodPublic, {"format"});
        d.template AddMethod<static_cast<T (*)(String*, NumberStyles)>(&P::Parse)>("Parse", kMethodPublic,
                                                                                  {"s", "style"});
    }
    if constexpr (std::is_same_v<T, char16_t>) DescribeChar(d);
}

// Void has no value and no members, but CreatePrimitive still needs a function to call.
void DescribeVoid(Class*) {}
// Gives IntPtr its value field and no methods, since Primitive<T> is not instantiated for void*.
void DescribeIntPtr(Class* k) {
    detail::AddField(k, "m_value", TypeOf<void*>(), static_cast<int32_t>(kObjectHeaderSize), kFieldPrivate);
}

} // namespace

// The class is made on the first call of Get and kept in a function-local static, so it is ready
// even when another static initializer asks early. The counter supplies a unique variable name,
// which T can't do because void* is no identifier.
#define BREVIX_DEFINE_PRIMITIVE(T, name, kind, size, describe)                                  \
    Class* ClassTraits<T>::Get() {                                                              \
        static Class* const k = CreatePrimitive(name, ElementKind::kind, size, describe);        \
        return k;                                                                               \
    }                                                                                           \
    static const detail::Registration BREVIX_CONCAT(s_primitive, __COUNTER__)(&ClassTraits<T>::Get);

// The size is that of the bare value without the object header: 0 for Void, and 8 for IntPtr,
// which assumes 64-bit pointers.
BREVIX_DEFINE_PRIMITIVE(void, "Void", Void, 0, &DescribeVoid)
BREVIX_DEFINE_PRIMITIVE(bool, "Boolean", Boolean, 1, &DescribePrimitive<bool>)
BREVIX_DEFINE_PRIMITIVE(char16_t, "Char", Char, 2, &DescribePrimitive<char16_t>)
BREVIX_DEFINE_PRIMITIVE(int8_t, "SByte", I1, 1, &DescribePrimitive<int8_t>)
BREVIX_DEFINE_PRIMITIVE(uint8_t, "Byte", U1, 1, &DescribePrimitive<uint8_t>)
BREVIX_DEFINE_PRIMITIVE(int16_t, "Int16", I2, 2, &DescribePrimitive<int16_t>)
BREVIX_DEFINE_PRIMITIVE(uint16_t, "UInt16", U2, 2, &DescribePrimitive<uint16_t>)
BREVIX_DEFINE_PRIMITIVE(int32_t, "Int32", I4, 4, &DescribePrimitive<int32_t>)
BREVIX_DEFINE_PRIMITIVE(uint32_t, "UInt32", U4, 4, &DescribePrimitive<uint32_t>)
BREVIX_DEFINE_PRIMITIVE(int64_t, "Int64", I8, 8, &DescribePrimitive<int64_t>)
BREVIX_DEFINE_PRIMITIVE(uint64_t, "UInt64", U8, 8, &DescribePrimitive<uint64_t>)
BREVIX_DEFINE_PRIMITIVE(float, "Single", R4, 4, &DescribePrimitive<float>)
BREVIX_DEFINE_PRIMITIVE(double, "Double", R8, 8, &DescribePrimitive<double>)
BREVIX_DEFINE_PRIMITIVE(void*, "IntPtr", I, 8, &DescribeIntPtr)

} // namespace brevix

// The single flags come first. The values are combined with |, as DefaultStyles does when it adds
// AllowThousands to Float.
BREVIX_DEFINE_ENUM(brevix::NumberStyles, brevix::kCorlibImageName, "System.Globalization", "NumberStyles") {
    using brevix::NumberStyles;
    BREVIX_ENUM_VALUE(NumberStyles, None);
    BREVIX_ENUM_VALUE(NumberStyles, AllowLeadingWhite);
    BREVIX_ENUM_VALUE(NumberStyles, AllowTrailingWhite);
    BREVIX_ENUM_VALUE(NumberStyles, AllowLeadingSign);
    BREVIX_ENUM_VALUE(NumberStyles, AllowTrailingSign);
    BREVIX_ENUM_VALUE(NumberStyles, AllowParentheses);
    BREVIX_ENUM_VALUE(NumberStyles, AllowDecimalPoint);
    BREVIX_ENUM_VALUE(NumberStyles, AllowThousands);
    BREVIX_ENUM_VALUE(NumberStyles, AllowExponent);
    BREVIX_ENUM_VALUE(NumberStyles, AllowCurrencySymbol);
    BREVIX_ENUM_VALUE(NumberStyles, AllowHexSpecifier);
    // From here on the names stand for ready-made combinations of the flags above, so they have
    // several bits set.
    BREVIX_ENUM_VALUE(NumberStyles, Integer);
    BREVIX_ENUM_VALUE(NumberStyles, HexNumber);
    BREVIX_ENUM_VALUE(NumberStyles, Number);
    BREVIX_ENUM_VALUE(NumberStyles, Float);
    BREVIX_ENUM_VALUE(NumberStyles, Currency);
    BREVIX_ENUM_VALUE(NumberStyles, Any);
}
