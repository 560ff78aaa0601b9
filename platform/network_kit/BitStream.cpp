/*
 * Packs values bit by bit into a growing byte buffer and reads them back, the first bit in the top
 * of each byte and integers high byte first. A stream owns its bytes or borrows a caller's, and
 * the first write turns borrowed bytes into an owned copy. Writers obtain memory from Writable,
 * while readers check the remaining length first, so a failed read leaves the read offset where it
 * was. Length-prefixed strings, remote procedure call packets and NAT requests are built on these
 * streams; address conversion, name lookup and timing stand beside them.
 */
#include <arpa/inet.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include <netdb.h>

#include "platform/network_kit/NetworkKit.h"

namespace netkit
{
// Borrows the bytes without copying. They must outlive the stream, or at least last until its
// first write.
BitStream::BitStream(const uint8_t* data, size_t lengthInBytes)
    : m_Foreign(data), m_BitsUsed(static_cast<uint32_t>(lengthInBytes * 8))
{
}

// For data whose last byte is partly used: the constructor counts whole bytes, this one exact
// bits. The bytes are borrowed in the same way.
BitStream BitStream::OverBits(const uint8_t* data, uint32_t bitCount)
{
    BitStream stream;
    stream.m_Foreign = data;
    stream.m_BitsUsed = bitCount;
    return stream;
}

void BitStream::ResetForeign()
{
    m_Foreign = nullptr;
    m_Bytes.clear();
    m_RoomBits = 0;
    m_BitsUsed = 0;
    m_ReadOffset = 0;
}

// Unlike the constructor, takes a copy, so the caller may release the data afterwards. Reading
// starts again from the first bit.
void BitStream::SetData(const uint8_t* data, size_t lengthInBytes)
{
    m_Foreign = nullptr;
    m_Bytes.assign(data, data + lengthInBytes);
    m_BitsUsed = static_cast<uint32_t>(lengthInBytes * 8);
    m_RoomBits = m_BitsUsed;
    m_ReadOffset = 0;
}

// Makes the stream own its bytes with room for extraBits more, and returns the start of the
// buffer, not the write position. Growth may move the storage, so pointers from earlier calls must
// not be kept. m_BitsUsed is left for the caller to advance.
uint8_t* BitStream::Writable(uint32_t extraBits)
{
    if (m_Foreign != nullptr)
    {
        // Writing into a stream over foreign bytes copies them first.
        m_Bytes.assign(m_Foreign, m_Foreign + GetNumberOfBytesUsed());
        m_Foreign = nullptr;
    }
    const size_t needed = (static_cast<size_t>(m_BitsUsed) + extraBits + 7) / 8;
    // Grows to at least twice the size, which keeps many small writes cheap: 4 full bytes plus 8
    // bits need 5 bytes and get 8. New bytes are zero, as AppendBits requires.
    if (m_Bytes.size() < needed)
        m_Bytes.resize(needed < 2 * m_Bytes.size() ? 2 * m_Bytes.size() : needed, 0);
    m_RoomBits = static_cast<uint32_t>(m_Bytes.size() * 8);
    return m_Bytes.data();
}

// Moving forward exposes zero bits. Moving back clears the dropped bits, because later writes OR
// into them and old ones would show through: going from 12 to 10 clears the masks 0x20 and 0x10 in
// byte 1. A read offset past the new end is pulled back to it.
void BitStream::SetWriteOffset(uint32_t offset)
{
    if (offset > m_BitsUsed)
        Writable(offset - m_BitsUsed);
    else
    {
        uint8_t* bytes = Writable(0);
        for (uint32_t bit = offset; bit < m_BitsUsed; ++bit)
            bytes[bit >> 3] &= static_cast<uint8_t>(~(0x80u >> (bit & 7)));
    }
    m_BitsUsed = offset;
    if (m_ReadOffset > m_BitsUsed)
        m_ReadOffset = m_BitsUsed;
}

// A false bit just advances the count, since the room is already zero. At 10 used bits a true one
// sets 0x20 in byte 1.
void BitStream::WriteBitSlow(bool bit)
{
    uint8_t* bytes = Writable(1);
    if (bit)
        bytes[m_BitsUsed >> 3] |= static_cast<uint8_t>(0x80u >> (m_BitsUsed & 7));
    ++m_BitsUsed;
}

void BitStream::WriteZerosSlow(uint32_t count)
{
    // The room grows with zeros.
    Writable(count);
    m_BitsUsed += count;
}

// Appends the low `count` bits of `value` (1 to 8), most significant first. The bits past the
// written ones are 0, so they are ORed in: at most two bytes change.
void BitStream::AppendBits(uint8_t* bytes, uint32_t value, uint32_t count)
{
    // Lines the bits up in a 16-bit window over the current byte and the next. With offset 6 and
    // the 4 bits 1011, the shift is 6 and the window 0x02C0: 0x02 goes into the current byte, 0xC0
    // into the next.
    const uint32_t offset = m_BitsUsed & 7;
    const uint32_t aligned = (value & ((1u << count) - 1)) << (16 - offset - count);
    bytes[m_BitsUsed >> 3] |= static_cast<uint8_t>(aligned >> 8);
    if (offset + count > 8)
        bytes[(m_BitsUsed >> 3) + 1] |= static_cast<uint8_t>(aligned);
    m_BitsUsed += count;
}

// Whole bytes come first. A remainder is taken from the low bits of the last input byte, the same
// place where ReadBits leaves it.
void BitStream::WriteBits(const uint8_t* input, uint32_t bitCount)
{
    uint8_t* bytes = Writable(bitCount);
    const uint32_t whole = bitCount / 8;
    const uint32_t rest = bitCount % 8;
    for (uint32_t i = 0; i < whole; ++i)
        AppendBits(bytes, input[i], 8);
    if (rest != 0)
        AppendBits(bytes, input[whole], rest);
}

void BitStream::WriteBytesSlow(const void* input, size_t byteCount)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(input);
    if ((m_BitsUsed & 7) == 0)
    {
        uint8_t* out = Writable(static_cast<uint32_t>(byteCount * 8));
        // The test matters for empty strings: EncodeString can pass a null pointer with length 0,
        // which memcpy does not allow.
        if (byteCount != 0)
            memcpy(out + m_BitsUsed / 8, bytes, byteCount);
        m_BitsUsed += static_cast<uint32_t>(byteCount * 8);
        return;
    }
    uint8_t* out = Writable(static_cast<uint32_t>(byteCount * 8));
    for (size_t i = 0; i < byteCount; ++i)
        AppendBits(out, bytes[i], 8);
}

// On a byte boundary, reserves room once and stores each float's bit pattern high byte first,
// whatever the machine's order: 1.0 becomes 3F 80 00 00. Elsewhere it falls back to WriteFloat for
// each value.
void BitStream::WriteFloats(const float* values, uint32_t count)
{
    if (count == 0)
        return;
    if ((m_BitsUsed & 7) != 0)
    {
        for (uint32_t i = 0; i < count; ++i)
            WriteFloat(values[i]);
        return;
    }
    uint8_t* out = Writable(32 * count) + m_BitsUsed / 8;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t bits;
        memcpy(&bits, &values[i], 4);
        const uint8_t bytes[4] = {static_cast<uint8_t>(bits >> 24), static_cast<uint8_t>(bits >> 16),
                                  static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits)};
        memcpy(out + 4 * i, bytes, 4);
    }
    m_BitsUsed += 32 * count;
}

void BitStream::WriteSystemAddress(const SystemAddress& address)
{
    // The address's bytes in network order, each inverted.
    WriteUInt32(~address.AddressHostOrder());
    WriteUInt16(address.port);
}

// Does no bounds check, so the caller must have made sure that a bit is left. Offset 10 reads byte
// 1 shifted right by 5.
bool BitStream::ReadBitRaw()
{
    const uint8_t byte = GetData()[m_ReadOffset >> 3];
    const bool bit = ((byte >> (7 - (m_ReadOffset & 7))) & 1) != 0;
    ++m_ReadOffset;
    return bit;
}

bool BitStream::ReadBit(bool& bit)
{
    if (!HasBits(1))
        return false;
    bit = ReadBitRaw();
    return true;
}

// All or nothing: too few bits leave both output and offset alone. A final part of a byte comes
// back in the low bits, so the three bits 101 are returned as 5.
bool BitStream::ReadBits(uint8_t* output, uint32_t bitCount)
{
    if (!HasBits(bitCount))
        return false;
    const uint32_t whole = bitCount / 8;
    const uint32_t rest = bitCount % 8;
    for (uint32_t i = 0; i < whole; ++i)
    {
        uint8_t byte = 0;
        for (int bit = 0; bit < 8; ++bit)
            byte = static_cast<uint8_t>((byte << 1) | (ReadBitRaw() ? 1 : 0));
        output[i] = byte;
    }
    if (rest != 0)
    {
        uint8_t byte = 0;
        for (uint32_t bit = 0; bit < rest; ++bit)
            byte = static_cast<uint8_t>((byte << 1) | (ReadBitRaw() ? 1 : 0));
        output[whole] = byte;
    }
    return true;
}

bool BitStream::ReadBytes(void* output, size_t byteCount)
{
    // Dividing the unread bits, not multiplying byteCount by 8, keeps a huge count from wrapping
    // into a small one.
    if (byteCount > GetNumberOfUnreadBits() / 8)
        return false;
    uint8_t* bytes = static_cast<uint8_t*>(output);
    if ((m_ReadOffset & 7) == 0)
    {
        if (byteCount != 0)
            memcpy(bytes, GetData() + m_ReadOffset / 8, byteCount);
        m_ReadOffset += static_cast<uint32_t>(byteCount * 8);
        return true;
    }
    for (size_t i = 0; i < byteCount; ++i)
        ReadBits(bytes + i, 8);
    return true;
}

bool BitStream::ReadUInt16(uint16_t& value)
{
    uint8_t bytes[2];
    if (!ReadBytes(bytes, 2))
        return false;
    value = static_cast<uint16_t>((bytes[0] << 8) | bytes[1]);
    return true;
}

bool BitStream::ReadUInt32(uint32_t& value)
{
    uint8_t bytes[4];
    if (!ReadBytes(bytes, 4))
        return false;
    value = (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
            (static_cast<uint32_t>(bytes[2]) << 8) | bytes[3];
    return true;
}

bool BitStream::ReadUInt64(uint64_t& value)
{
    // Checked for both halves at once; otherwise a stream with 32 to 63 bits left would lose its
    // first half before failing.
    if (!HasBits(64))
        return false;
    uint32_t high = 0, low = 0;
    ReadUInt32(high);
    ReadUInt32(low);
    value = (static_cast<uint64_t>(high) << 32) | low;
    return true;
}

bool BitStream::ReadInt32(int32_t& value)
{
    uint32_t bits;
    if (!ReadUInt32(bits))
        return false;
    value = static_cast<int32_t>(bits);
    return true;
}

bool BitStream::ReadFloat(float& value)
{
    uint32_t bits;
    if (!ReadUInt32(bits))
        return false;
    memcpy(&value, &bits, 4);
    return true;
}

bool BitStream::ReadSystemAddress(SystemAddress& address)
{
    // 32 address bits and 16 port bits, tested together so that the two reads below cannot stop
    // halfway. The address is inverted back after reading.
    if (!HasBits(48))
        return false;
    uint32_t inverted = 0;
    ReadUInt32(inverted);
    ReadUInt16(address.port);
    address.SetAddressHostOrder(~inverted);
    return true;
}

bool BitStream::IgnoreBits(uint32_t bitCount)
{
    if (!HasBits(bitCount))
        return false;
    m_ReadOffset += bitCount;
    return true;
}

// Writes a 16-bit length, then the characters without a terminator. Null counts as empty, and text
// over the smaller of the two limits is cut, not refused. DecodeString must be given a limit at
// least as large as the length written.
void EncodeString(const char* text, uint32_t maxCharacters, BitStream& output)
{
    size_t length = text != nullptr ? strlen(text) : 0;
    const uint32_t limit = maxCharacters < kMaxEncodedStringLength ? maxCharacters : kMaxEncodedStringLength;
    if (length > limit)
        length = limit;
    output.WriteUInt16(static_cast<uint16_t>(length));
    output.WriteBytes(text, length);
}

bool DecodeString(std::string& output, uint32_t maxCharacters, BitStream& input)
{
    output.clear();
    const uint32_t start = input.GetReadOffset();
    uint16_t length = 0;
    const uint32_t limit = maxCharacters < kMaxEncodedStringLength ? maxCharacters : kMaxEncodedStringLength;
    // The length comes from the data, so it is held against the limit and the bytes really left
    // before anything is resized. On failure the offset returns to the start of the string,
    // undoing the length read.
    if (!input.ReadUInt16(length) || length > limit || length > input.GetNumberOfUnreadBits() / 8)
    {
        input.SetReadOffset(start);
        return false;
    }
    output.resize(length);
    input.ReadBytes(output.data(), length);
    return true;
}

// Works from host order, where the first octet is the top byte: 0x7F000001 prints as 127.0.0.1.
// The longest result, with a five-digit port, has 21 characters and fits the buffer.
std::string SystemAddress::ToString(bool withPort) const
{
    const uint32_t host = AddressHostOrder();
    char text[32];
    if (withPort)
        snprintf(text, sizeof(text), "%u.%u.%u.%u:%u", host >> 24, (host >> 16) & 255, (host >> 8) & 255, host & 255,
                 port);
    else
        snprintf(text, sizeof(text), "%u.%u.%u.%u", host >> 24, (host >> 16) & 255, (host >> 8) & 255, host & 255);
    return text;
}

// Accepts a dotted IPv4 address with an optional port; host names are not looked up. Without a
// colon the current port stays.
bool SystemAddress::SetFromString(const char* text)
{
    if (text == nullptr)
        return false;
    char host[64];
    const char* colon = strchr(text, ':');
    const size_t hostLength = colon != nullptr ? static_cast<size_t>(colon - text) : strlen(text);
    if (hostLength == 0 || hostLength >= sizeof(host))
        return false;
    memcpy(host, text, hostLength);
    host[hostLength] = 0;
    in_addr parsed;
    if (inet_pton(AF_INET, host, &parsed) != 1)
        return false;
    uint16_t newPort = port;
    if (colon != nullptr)
    {
        char* end = nullptr;
        const unsigned long value = strtoul(colon + 1, &end, 10);
        // Refuses a colon with no number after it, trailing characters and values beyond 16 bits.
        if (end == colon + 1 || *end != 0 || value > 65535)
            return false;
        newPort = static_cast<uint16_t>(value);
    }
    // Both fields are assigned after the last check, so a failed parse leaves the address as it
    // was. s_addr is already in network order, the order binaryAddress keeps.
    binaryAddress = parsed.s_addr;
    port = newPort;
    return true;
}

void SystemAddress::SetAddressHostOrder(uint32_t hostOrder)
{
    binaryAddress = htonl(hostOrder);
}

uint32_t SystemAddress::AddressHostOrder() const
{
    return ntohl(binaryAddress);
}

// Always 16 lower-case hex digits, padded with zeros: 0x1F gives 000000000000001f.
std::string PeerIdentifier::ToString() const
{
    char text[24];
    snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(g));
    return text;
}

// Comes from the steady clock, which wall-clock changes do not move. Its starting point is
// arbitrary, so only differences between two calls mean anything.
uint64_t GetTimeMS()
{
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count()) /
           1000;
}

void SleepMS(unsigned milliseconds)
{
    // Zero gives up the rest of the time slice without asking for a sleep.
    if (milliseconds == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Sends the request to the facilitator, with the target named inside the packet. The result is
// that of Send, not of the punchthrough; without a peer it is false.
bool NatPunchthroughClient::OpenNAT(const PeerIdentifier& target, const SystemAddress& facilitator)
{
    if (m_Peer == nullptr)
        return false;
    BitStream request;
    request.WriteUInt8(kIDNATPunchthroughRequest);
    request.WriteUInt64(target.g);
    return m_Peer->Send(request, kHighPriority, kReliableOrdered, 0, facilitator, false);
}

bool NatTypeDetectionClient::DetectNATType(const SystemAddress& tester)
{
    if (m_Peer == nullptr)
        return false;
    BitStream request;
    request.WriteUInt8(kIDNATTypeDetectionRequest);
    return m_Peer->Send(request, kHighPriority, kReliableOrdered, 0, tester, false);
}

// Returns the first IPv4 address as text, or an empty string when the lookup fails or the name is
// null. The call can block while the name is resolved.
std::string LookupHostAddress(const char* hostName)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (hostName == nullptr || getaddrinfo(hostName, nullptr, &hints, &found) != 0 || found == nullptr)
        return std::string();
    char text[INET_ADDRSTRLEN] = {};
    // Asking for AF_INET is what makes this cast valid. The text is copied out before the list
    // that holds the address is freed.
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr, text, sizeof(text));
    freeaddrinfo(found);
    return text;
}

// Layout: packet id, name, one timestamp bit, the timestamp if that bit is set, the parameter
// length in bits, then the parameters. ReadRPCPacket must follow the same order. The flag bit
// leaves what follows off byte boundaries.
void WriteRPCPacket(const char* name, const BitStream& parameters, const uint64_t* timestamp, BitStream& output)
{
    output.WriteUInt8(kIDRemoteProcedureCall);
    EncodeString(name, 255, output);
    output.WriteBit(timestamp != nullptr);
    if (timestamp != nullptr)
        output.WriteUInt64(*timestamp);
    output.WriteUInt32(parameters.GetNumberOfBitsUsed());
    // A second stream over the same bytes has its own read offset, so the caller's parameters are
    // not disturbed. Bits move in chunks of up to 8: 19 bits go as 8, 8 and 3.
    BitStream copy(parameters.GetData(), parameters.GetNumberOfBytesUsed());
    for (uint32_t left = parameters.GetNumberOfBitsUsed(); left > 0;)
    {
        const uint32_t chunk = left < 8 ? left : 8;
        uint8_t byte = 0;
        copy.ReadBits(&byte, chunk);
        output.WriteBits(&byte, chunk);
        left -= chunk;
    }
}

// On failure returns false with a reason in error, and name may already have been filled in. The
// timestamp is 0 when the packet carries none.
bool ReadRPCPacket(const uint8_t* data, uint32_t length, std::string& name, uint64_t& timestamp,
                   std::vector<uint8_t>& parameterBytes, uint32_t& parameterBits, std::string& error)
{
    BitStream stream(data, length);
    uint8_t id = 0;
    bool hasTimestamp = false;
    timestamp = 0;
    if (!stream.ReadUInt8(id) || id != kIDRemoteProcedureCall)
    {
        error = "not a remote procedure call packet";
        return false;
    }
    if (!DecodeString(name, 255, stream) || !stream.ReadBit(hasTimestamp) ||
        (hasTimestamp && !stream.ReadUInt64(timestamp)) || !stream.ReadUInt32(parameterBits))
    {
        error = "remote procedure call packet of " + std::to_string(length) + " bytes is truncated";
        return false;
    }
    // The announced count is compared with the bits left before it sizes parameterBytes, so a
    // wrong count cannot cause an oversized allocation.
    if (parameterBits > stream.GetNumberOfUnreadBits())
    {
        error = "remote procedure call '" + name + "' announces " + std::to_string(parameterBits) +
                " bits of parameters but holds " + std::to_string(stream.GetNumberOfUnreadBits());
        return false;
    }
    parameterBytes.assign((parameterBits + 7) / 8, 0);
    for (uint32_t i = 0, left = parameterBits; left > 0; ++i)
    {
        const uint32_t chunk = left < 8 ? left : 8;
        uint8_t byte = 0;
        // A short last chunk arrives in the low bits and is moved up: the three bits 101 are read
        // as 0x05 and stored as 0xA0.
        stream.ReadBits(&byte, chunk);
        // Back to most-significant-first order within the byte.
        parameterBytes[i] = static_cast<uint8_t>(byte << (8 - chunk));
        left -= chunk;
    }
    return true;
}
} // namespace netkit
