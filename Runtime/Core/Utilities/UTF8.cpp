/*
 * Converts text between UTF-8 and UTF-16 one code point at a time, into buffers the caller has
 * sized beforehand. Reading UTF-8 first takes the sequence length from the lead byte, then checks
 * the whole sequence, and only then decodes it. The array overload wraps the pointer version and
 * trims the result.
 */
#include "Runtime/Core/Utilities/UTF8.h"

namespace
{
// The number of bytes that follow a lead byte, as the standard's table gives it; leads
// of 4 and 5 trailing bytes are malformed and caught by the lead check.
int TrailingBytes(uint8_t lead)
{
    // Stray continuation bytes (0x80 to 0xBF) also land here and are refused by the lead check.
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    if (lead < 0xF8)
        return 3;
    if (lead < 0xFC)
        return 4;
    return 5;
}

// Reads sequence[0] to sequence[trailing], so the caller must first know that many bytes are left.
bool IsWellFormed(const uint8_t* sequence, int trailing)
{
    uint8_t lead = sequence[0];
    // 0xC0 and 0xC1 could only begin overlong forms of ASCII, and leads above 0xF4 only code
    // points past U+10FFFF.
    if ((lead >= 0x80 && lead <= 0xC1) || lead > 0xF4)
        return false;
    for (int i = 1; i <= trailing; ++i)
        if (sequence[i] < 0x80 || sequence[i] > 0xBF)
            return false;
    if (trailing == 0)
        return true;
    // Four leads narrow the range of the second byte. E0 9F BF, for example, would spell U+07FF,
    // which fits in two bytes.
    uint8_t second = sequence[1];
    switch (lead)
    {
    case 0xE0: return second >= 0xA0;   // shorter forms exist below
    case 0xED: return second <= 0x9F;   // surrogates
    case 0xF0: return second >= 0x90;   // shorter forms exist below
    case 0xF4: return second <= 0x8F;   // above U+10FFFF
    default: return true;
    }
}
}

bool ConvertUTF8toUTF16(const char* utf8, size_t byteCount, uint16_t* units, size_t* unitCount)
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(utf8);
    size_t in = 0;
    size_t out = 0;
    while (in < byteCount)
    {
        int trailing = TrailingBytes(bytes[in]);
        // A sequence cut off by the end of the text is malformed too: taking the text
        // before it as the whole would lose its last character unnoticed.
        if ((size_t)trailing >= byteCount - in || !IsWellFormed(bytes + in, trailing))
        {
            *unitCount = 0;
            return false;
        }
        // The mask keeps the lead's payload: 5, 4 or 3 bits for 1, 2 or 3 trailing bytes. E2 82 AC
        // starts as 2, becomes 0x82, then 0x20AC.
        uint32_t codePoint = trailing == 0 ? bytes[in] : (bytes[in] & (0x3Fu >> trailing));
        for (int i = 1; i <= trailing; ++i)
            codePoint = (codePoint << 6) | (bytes[in + i] & 0x3Fu);
        in += (size_t)trailing + 1;

        if (codePoint > 0xFFFF && codePoint <= 0x10FFFF)
        {
            // The 20 bits left are split in halves: U+1F600 leaves 0xF600, giving D83D and DE00.
            codePoint -= 0x10000;
            units[out++] = (uint16_t)(0xD800 + (codePoint >> 10));
            units[out++] = (uint16_t)(0xDC00 + (codePoint & 0x3FF));
        }
        else if ((codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF)
            units[out++] = 0xFFFD;
        else
            units[out++] = (uint16_t)codePoint;
    }
    *unitCount = out;
    return true;
}

bool ConvertUTF8toUTF16(const std::string& utf8, dynamic_array<uint16_t>& units)
{
    // Enough for any text, since one to three bytes make one unit and four bytes make two.
    units.resize_uninitialized(utf8.size());
    size_t count = 0;
    bool converted = ConvertUTF8toUTF16(utf8.data(), utf8.size(), units.data(), &count);
    units.resize_uninitialized(count);
    return converted;
}

bool ConvertUTF16toUTF8(const uint16_t* units, size_t unitCount, char* bytes, size_t* byteCount)
{
    uint8_t* out = reinterpret_cast<uint8_t*>(bytes);
    size_t written = 0;
    for (size_t i = 0; i < unitCount; ++i)
    {
        uint32_t codePoint = units[i];
        // A high surrogate pairs only with a low one right after it; the bound is checked before
        // that unit is read.
        if (codePoint >= 0xD800 && codePoint <= 0xDBFF && i + 1 < unitCount && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF)
        {
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (units[i + 1] - 0xDC00u);
            // The low half is used up and must not be written again.
            ++i;
        }
        if (codePoint < 0x80)
            out[written++] = (uint8_t)codePoint;
        else if (codePoint < 0x800)
        {
            out[written++] = (uint8_t)(0xC0 | (codePoint >> 6));
            out[written++] = (uint8_t)(0x80 | (codePoint & 0x3F));
        }
        else if (codePoint < 0x10000)
        {
            // Unpaired surrogates come here too: D800 becomes ED A0 80, which the strict reader
            // above refuses.
            out[written++] = (uint8_t)(0xE0 | (codePoint >> 12));
            out[written++] = (uint8_t)(0x80 | ((codePoint >> 6) & 0x3F));
            out[written++] = (uint8_t)(0x80 | (codePoint & 0x3F));
        }
        else
        {
            out[written++] = (uint8_t)(0xF0 | (codePoint >> 18));
            out[written++] = (uint8_t)(0x80 | ((codePoint >> 12) & 0x3F));
            out[written++] = (uint8_t)(0x80 | ((codePoint >> 6) & 0x3F));
            out[written++] = (uint8_t)(0x80 | (codePoint & 0x3F));
        }
    }
    *byteCount = written;
    return true;
}
