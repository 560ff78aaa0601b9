#pragma once
// System.Convert: Base64, and conversions of objects and text to numbers and booleans in
// the invariant culture.
//
//   brevix::String* text = brevix::Convert::ToBase64String(bytes);
//   int32_t flags = brevix::Convert::ToInt32(hexText, 16);
#include "platform/script_runtime/Describe.h"

namespace brevix {

struct Convert : Object {
    static String* ToBase64String(Array<uint8_t>* inArray);
    static String* ToBase64String(Array<uint8_t>* inArray, int32_t offset, int32_t length);
    // The Base64 text of count bytes, as ToBase64String writes it, into out, which has room
    // for 4 * ((count + 2) / 3) units; the units written. Nothing is allocated. Native code only.
    static int32_t ToBase64Chars(const uint8_t* bytes, int32_t count, char16_t* out);
    // White space is ignored; FormatException for anything else that is not Base64.
    static Array<uint8_t>* FromBase64String(String* s);

    // Null converts to 0 (false, ""); text parses as the primitive's Parse does; floating
    // values round to the nearest integer, ties to even; out of range is OverflowException,
    // an object that is not a primitive InvalidCastException.
    static int32_t ToInt32(Object* value);
    static int32_t ToInt32(String* value);
    static int32_t ToInt32(float value) { return ToInt32(static_cast<double>(value)); }
    static int32_t ToInt32(double value);
    // Bases 2, 8 and 16 read the bits of the value (so "FFFFFFFF" is -1); base 16 may
    // start with "0x".
    static int32_t ToInt32(String* value, int32_t fromBase);
    static float ToSingle(Object* value);
    static float ToSingle(String* value);
    static double ToDouble(Object* value);
    static double ToDouble(String* value);
    static bool ToBoolean(Object* value);
    static bool ToBoolean(String* value);
    static String* ToString(Object* value);
    BREVIX_CLASS(Convert)
};

} // namespace brevix
