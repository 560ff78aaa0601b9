#pragma once
// System.BitConverter: primitives to and from their bytes in the machine's order
// (little-endian), and bytes as "01-AB-FF" text.
#include "platform/script_runtime/Describe.h"

namespace brevix {

struct BitConverter : Object {
    static bool IsLittleEndian;

    static Array<uint8_t>* GetBytes(bool value);
    static Array<uint8_t>* GetBytes(char16_t value);
    static Array<uint8_t>* GetBytes(int16_t value);
    static Array<uint8_t>* GetBytes(int32_t value);
    static Array<uint8_t>* GetBytes(int64_t value);
    static Array<uint8_t>* GetBytes(float value);
    static Array<uint8_t>* GetBytes(double value);

    // ArgumentNullException, ArgumentOutOfRangeException for a start outside the array,
    // ArgumentException when the value does not fit after it.
    static bool ToBoolean(Array<uint8_t>* value, int32_t startIndex);
    static int16_t ToInt16(Array<uint8_t>* value, int32_t startIndex);
    static uint16_t ToUInt16(Array<uint8_t>* value, int32_t startIndex);
    static int32_t ToInt32(Array<uint8_t>* value, int32_t startIndex);
    static uint32_t ToUInt32(Array<uint8_t>* value, int32_t startIndex);
    static int64_t ToInt64(Array<uint8_t>* value, int32_t startIndex);
    static float ToSingle(Array<uint8_t>* value, int32_t startIndex);
    static double ToDouble(Array<uint8_t>* value, int32_t startIndex);

    static String* ToString(Array<uint8_t>* value);
    static String* ToString(Array<uint8_t>* value, int32_t startIndex);
    static String* ToString(Array<uint8_t>* value, int32_t startIndex, int32_t length);
    BREVIX_CLASS(BitConverter)
};

} // namespace brevix
