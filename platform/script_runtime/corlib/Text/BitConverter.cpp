// System.BitConverter.
#include "platform/script_runtime/corlib/Text/BitConverter.h"

#include <bit>
#include <cstring>

#include "platform/script_runtime/corlib/Text/TextCommon.h"

namespace brevix {

// Reflects the target the code is compiled for. The conversions below do not consult it, as they
// copy bytes in native order.
bool BitConverter::IsLittleEndian = std::endian::native == std::endian::little;

namespace {
constexpr const char* kTooShort =
    "Destination array is not long enough to copy all the items in the collection. Check array index and length.";

// Returns a new array of exactly sizeof(T) bytes holding the value as it lies in memory. On a
// little-endian machine the int32_t 1 becomes 01 00 00 00.
template <class T>
Array<uint8_t>* BytesOf(T value) {
    auto* bytes = NewArray<uint8_t>(sizeof(T));
    std::memcpy(bytes->data(), &value, sizeof(T));
    return bytes;
}

// The reverse of BytesOf, shared by the To functions. The checks go from null to start to room for
// the value, and that order decides which exception a caller sees.
template <class T>
T Read(Array<uint8_t>* value, int32_t startIndex) {
    if (value == nullptr) RaiseArgumentNull("value");
    // An empty array has no valid start, so even index 0 is refused.
    if (startIndex < 0 || startIndex >= value->Count())
        RaiseArgumentOutOfRange("startIndex", "Index was out of range. Must be non-negative and less than the size of the collection.");
    // Subtracting from the count avoids the overflow that startIndex + size could cause. The cast
    // keeps the arithmetic signed: 2 bytes minus 4 must be -2, not a huge unsigned number that
    // would let the read through. In an 8-byte array the last start for an int32_t is 4.
    if (startIndex > value->Count() - static_cast<int32_t>(sizeof(T))) RaiseArgument(kTooShort, "value");
    T result;
    // Copying works at any offset, where reading through a T pointer would need startIndex to suit
    // the alignment of T.
    std::memcpy(&result, value->data() + startIndex, sizeof(T));
    return result;
}
} // namespace

// Goes through uint8_t so that the result is one byte, 1 or 0, whatever the size of a C++ bool.
Array<uint8_t>* BitConverter::GetBytes(bool value) { return BytesOf<uint8_t>(value ? 1 : 0); }
Array<uint8_t>* BitConverter::GetBytes(char16_t value) { return BytesOf(value); }
Array<uint8_t>* BitConverter::GetBytes(int16_t value) { return BytesOf(value); }
Array<uint8_t>* BitConverter::GetBytes(int32_t value) { return BytesOf(value); }
Array<uint8_t>* BitConverter::GetBytes(int64_t value) { return BytesOf(value); }
Array<uint8_t>* BitConverter::GetBytes(float value) { return BytesOf(value); }
Array<uint8_t>* BitConverter::GetBytes(double value) { return BytesOf(value); }

// Any non-zero byte counts as true. It is read as a number because a C++ bool may not hold
// arbitrary bit patterns.
bool BitConverter::ToBoolean(Array<uint8_t>* value, int32_t startIndex) { return Read<uint8_t>(value, startIndex) != 0; }
int16_t BitConverter::ToInt16(Array<uint8_t>* value, int32_t startIndex) { return Read<int16_t>(value, startIndex); }
// Same bytes as ToInt16 but without a sign: FF FF gives 65535 here and -1 there.
uint16_t BitConverter::ToUInt16(Array<uint8_t>* value, int32_t startIndex) { return Read<uint16_t>(value, startIndex); }
int32_t BitConverter::ToInt32(Array<uint8_t>* value, int32_t startIndex) { return Read<int32_t>(value, startIndex); }
uint32_t BitConverter::ToUInt32(Array<uint8_t>* value, int32_t startIndex) { return Read<uint32_t>(value, startIndex); }
int64_t BitConverter::ToInt64(Array<uint8_t>* value, int32_t startIndex) { return Read<int64_t>(value, startIndex); }
float BitConverter::ToSingle(Array<uint8_t>* value, int32_t startIndex) { return Read<float>(value, startIndex); }
double BitConverter::ToDouble(Array<uint8_t>* value, int32_t startIndex) { return Read<double>(value, startIndex); }

String* BitConverter::ToString(Array<uint8_t>* value) {
    if (value == nullptr) RaiseArgumentNull("value");
    // An empty array gives an empty string, because the three-argument overload accepts start 0
    // with length 0.
    return ToString(value, 0, value->Count());
}

String* BitConverter::ToString(Array<uint8_t>* value, int32_t startIndex) {
    if (value == nullptr) RaiseArgumentNull("value");
    // A start past the end makes this length negative, but the callee checks the start first and
    // reports that argument.
    return ToString(value, startIndex, value->Count() - startIndex);
}

String* BitConverter::ToString(Array<uint8_t>* value, int32_t startIndex, int32_t length) {
    if (value == nullptr) RaiseArgumentNull("value");
    // Start 0 is let through even when the array is empty; any other start must name an existing
    // byte, even for length 0.
    if (startIndex < 0 || (startIndex >= value->Count() && startIndex > 0))
        RaiseArgumentOutOfRange("startIndex", "Index was out of range. Must be non-negative and less than the size of the collection.");
    if (length < 0) RaiseArgumentOutOfRange("length", "Value must be positive.");
    // Both numbers are known to be non-negative here, so the subtraction cannot overflow.
    if (startIndex > value->Count() - length) RaiseArgument(kTooShort, "value");
    // Has to come before the allocation, where length * 3 - 1 would be -1.
    if (length == 0) return EmptyString();
    // 715827882 * 3 is 2147483646, the largest multiple of 3 that fits in int32_t.
    if (length > INT32_MAX / 3) RaiseArgumentOutOfRange("length", "The specified length exceeds the maximum value of 715827882.");
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    // Two digits per byte and a dash between neighbours: 3 bytes need 8 characters. The text
    // starts uninitialized, so the loop must write exactly this many.
    String* text = NewStringUninitialized(length * 3 - 1);
    char16_t* out = text->chars;
    for (int32_t i = 0; i < length; ++i) {
        uint8_t b = (*value)[startIndex + i];
        // The dash goes before each byte but the first, which leaves none at the end.
        if (i > 0) *out++ = u'-';
        *out++ = kHex[b >> 4];
        *out++ = kHex[b & 0xF];
    }
    return text;
}

// Abstract and sealed together describe a static class, which scripts can neither create nor
// derive from.
BREVIX_DEFINE_CLASS(BitConverter, Object, kCorlibImageName, "System", "BitConverter", kTypePublic | kTypeAbstract | kTypeSealed) {
    using B = BitConverter;
    using Bytes = Array<uint8_t>*;
    using detail::Pick;
    d.AddStaticField("IsLittleEndian", &B::IsLittleEndian, kFieldPublic | kFieldInitOnly);
    // Pick selects the overload with the given signature, since the name GetBytes alone is
    // ambiguous.
    d.AddMethod<Pick<Bytes(bool)>(&B::GetBytes)>("GetBytes", kMethodPublic, {"value"});
    d.AddMethod<Pick<Bytes(char16_t)>(&B::GetBytes)>("GetBytes", kMethodPublic, {"value"});
    d.AddMethod<Pick<Bytes(int16_t)>(&B::GetBytes)>("GetBytes", kMethodPublic, {"value"});
    d.AddMethod<Pick<Bytes(int32_t)>(&B::GetBytes)>("GetBytes", kMethodPublic, {"value"});
    d.AddMethod<Pick<Bytes(int64_t)>(&B::GetBytes)>("GetBytes", kMethodPublic, {"value"});
    d.AddMethod<Pick<Bytes(float)>(&B::GetBytes)>("GetBytes", kMethodPublic, {"value"});
    d.AddMethod<Pick<Bytes(double)>(&B::GetBytes)>("GetBytes", kMethodPublic, {"value"});
    d.AddMethod<&B::ToBoolean>("ToBoolean", kMethodPublic, {"value", "startIndex"});
    d.AddMethod<&B::ToInt16>("ToInt16", kMethodPublic, {"value", "startIndex"});
    d.AddMethod<&B::ToUInt16>("ToUInt16", kMethodPublic, {"value", "startIndex"});
    d.AddMethod<&B::ToInt32>("ToInt32", kMethodPublic, {"value", "startIndex"});
    d.AddMethod<&B::ToUInt32>("ToUInt32", kMethodPublic, {"value", "startIndex"});
    d.AddMethod<&B::ToInt64>("ToInt64", kMethodPublic, {"value", "startIndex"});
    d.AddMethod<&B::ToSingle>("ToSingle", kMethodPublic, {"value", "startIndex"});
    d.AddMethod<&B::ToDouble>("ToDouble", kMethodPublic, {"value", "startIndex"});
    d.AddMethod<Pick<String*(Bytes)>(&B::ToString)>("ToString", kMethodPublic, {"value"});
    d.AddMethod<Pick<String*(Bytes, int32_t)>(&B::ToString)>("ToString", kMethodPublic, {"value", "startIndex"});
    d.AddMethod<Pick<String*(Bytes, int32_t, int32_t)>(&B::ToString)>("ToString", kMethodPublic,
                                                                      {"value", "startIndex", "length"});
}

} // namespace brevix
