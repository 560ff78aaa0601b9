#pragma once
// OrmelEngine.WWWTranscoder: the byte-level encoders behind web forms and URL escaping. URL
// encoding writes "%" and two lower-case hex digits per escaped byte and "+" for a space;
// quoted-printable writes "=" and two upper-case hex digits and "_" for a space. Decoding
// takes no offence at malformed escapes: a bad digit decodes to "?" and an escape in one of
// the last two places is copied as it stands.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Text/Encoding.h"

namespace OrmelEngine
{
struct WWWTranscoder : brevix::Object
{
    static brevix::Array<uint8_t>* ucHexChars;
    static brevix::Array<uint8_t>* lcHexChars;
    static uint8_t urlEscapeChar;
    static uint8_t urlSpace;
    static brevix::Array<uint8_t>* urlForbidden;
    static uint8_t qpEscapeChar;
    static uint8_t qpSpace;
    static brevix::Array<uint8_t>* qpForbidden;

    static brevix::Array<uint8_t>* Byte2Hex(uint8_t b, brevix::Array<uint8_t>* hexChars);
    static brevix::String* URLEncode(brevix::String* toEncode);
    static brevix::String* URLEncode(brevix::String* toEncode, brevix::Encoding* e);
    static brevix::Array<uint8_t>* URLEncode(brevix::Array<uint8_t>* toEncode);
    static brevix::String* QPEncode(brevix::String* toEncode);
    static brevix::String* QPEncode(brevix::String* toEncode, brevix::Encoding* e);
    static brevix::Array<uint8_t>* Encode(brevix::Array<uint8_t>* input, uint8_t escapeChar, uint8_t space,
                                          brevix::Array<uint8_t>* forbidden, bool uppercase);
    static bool ByteArrayContains(brevix::Array<uint8_t>* array, uint8_t b);
    // IndexOutOfRangeException when the two bytes are not both in the array.
    static uint8_t Hex2Byte(brevix::Array<uint8_t>* b, int32_t offset);
    static brevix::String* URLDecode(brevix::String* toDecode);
    static brevix::String* URLDecode(brevix::String* toDecode, brevix::Encoding* e);
    static brevix::Array<uint8_t>* Decode(brevix::Array<uint8_t>* input, uint8_t escapeChar, uint8_t space);
    static bool SevenBitClean(brevix::String* s);
    static bool SevenBitClean(brevix::String* s, brevix::Encoding* e);
    // Every byte in 32 to 126.
    static bool SevenBitClean(brevix::Array<uint8_t>* input);
    BREVIX_CLASS(WWWTranscoder)
};
} // namespace OrmelEngine
