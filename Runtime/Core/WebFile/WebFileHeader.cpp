/*
 * Turns the first bytes of a download into a WebFileHeader. A cursor reads big-endian words and
 * zero-terminated texts in file order and refuses whatever would pass the end. Nothing is
 * remembered between calls: when the result asks for more bytes, the caller parses again from the
 * first byte with a longer range. Until the result is complete, the header may be partly filled
 * and its parsed flag stays false.
 */
#include "Runtime/Core/WebFile/WebFileHeader.h"

#include <cstring>

namespace
{
class HeaderReader
{
public:
    HeaderReader(const uint8_t* begin, const uint8_t* end) : m_Position(begin), m_End(end) {}

    bool ReadWord(uint32_t& value)
    {
        if (m_End - m_Position < 4)
            return false;
        value = uint32_t(m_Position[0]) << 24 | uint32_t(m_Position[1]) << 16 | uint32_t(m_Position[2]) << 8 |
                uint32_t(m_Position[3]);
        m_Position += 4;
        return true;
    }

    bool ReadText(std::string& text)
    {
        const void* terminator = memchr(m_Position, 0, size_t(m_End - m_Position));
        if (terminator == nullptr)
            return false;
        const uint8_t* last = static_cast<const uint8_t*>(terminator);
        text.assign(reinterpret_cast<const char*>(m_Position), size_t(last - m_Position));
        m_Position = last + 1;
        return true;
    }

    size_t Remaining() const { return size_t(m_End - m_Position); }

private:
    const uint8_t* m_Position;
    const uint8_t* m_End;
};
}

WebFileHeaderResult ParseWebFileHeader(WebFileHeader& header, const uint8_t* begin, const uint8_t* end)
{
    header.parsed = false;
    HeaderReader reader(begin, end);
    std::string signature;
    if (!reader.ReadText(signature))
    {
        // A signature not yet complete may still become one of the two.
        size_t have = size_t(end - begin);
        // Eight letters and the terminator make 9 bytes. "OrmelW" matches over its 6 bytes and
        // waits; 9 bytes without a zero cannot match any more.
        bool prefix = have < 9 && (memcmp(begin, "OrmelWeb", have) == 0 || memcmp(begin, "OrmelRaw", have) == 0);
        return prefix ? kWebFileHeaderNeedsMoreBytes : kWebFileHeaderInvalid;
    }
    if (signature == "OrmelWeb")
        header.compressed = true;
    else if (signature == "OrmelRaw")
        header.compressed = false;
    else
        return kWebFileHeaderInvalid;

    uint32_t levelCount = 0;
    if (!reader.ReadWord(header.version) || !reader.ReadText(header.firstVersionText) ||
        !reader.ReadText(header.secondVersionText) || !reader.ReadWord(header.sizeWord) ||
        !reader.ReadWord(header.headerSize) || !reader.ReadWord(header.levelsBeforeReady) ||
        !reader.ReadWord(levelCount))
        return kWebFileHeaderNeedsMoreBytes;
    if (header.levelsBeforeReady > levelCount)
        return kWebFileHeaderInvalid;
    // A level record takes 8 bytes. Dividing the remainder avoids a product that could overflow,
    // and it guarantees that the unchecked reads in the loop succeed.
    if (reader.Remaining() / 8 < levelCount)
        return kWebFileHeaderNeedsMoreBytes;

    header.levels.clear();
    header.levels.reserve(levelCount);
    for (uint32_t i = 0; i < levelCount; ++i)
    {
        uint32_t first = 0, levelEnd = 0;
        reader.ReadWord(first);
        reader.ReadWord(levelEnd);
        header.levels.push_back(uint64_t(levelEnd) << 32 | first);
    }
    header.completeFileSize = 0;
    if (header.version >= 2 && !reader.ReadWord(header.completeFileSize))
        return kWebFileHeaderNeedsMoreBytes;
    uint32_t extra = 0;
    if (header.version >= 3 && !reader.ReadWord(extra))
        return kWebFileHeaderNeedsMoreBytes;
    // The stated header size can reach beyond the fields read here, so complete also means that
    // all those bytes have arrived.
    if (header.headerSize > size_t(end - begin))
        return kWebFileHeaderNeedsMoreBytes;
    header.parsed = true;
    return kWebFileHeaderComplete;
}
