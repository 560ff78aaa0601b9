#pragma once
// The network kit: peers that connect, send and receive over UDP (ENet underneath), the bit
// stream the engine's messages are written with, endpoints and peer identifiers, kit-level
// remote procedures and a millisecond clock. The legacy multiplayer layer speaks only through
// the interfaces here, so tests can put a peer of their own in its place.
//
// Connections run the kit's own handshake on top of ENet's: the connecting side sends its
// identifier and password; the listening side answers with acceptance or the reason of its
// refusal (wrong password, no free connection, banned, already connected), which the
// connecting side receives as the matching kit event.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace netkit
{
// Message identifiers of the kit's events; the engine's own begin at 127.
enum MessageID : uint8_t
{
    kIDInternalPing = 1,
    kIDRemoteProcedureCall = 11,
    kIDConnectionRequestAccepted = 14,
    kIDConnectionAttemptFailed = 15,
    kIDAlreadyConnected = 16,
    kIDNewIncomingConnection = 17,
    kIDNoFreeIncomingConnections = 18,
    kIDDisconnectionNotification = 19,
    kIDConnectionLost = 20,
    kIDRSAPublicKeyMismatch = 21,
    kIDConnectionBanned = 22,
    kIDInvalidPassword = 23,
    // A peer's message that carried one of the kit's own event identifiers: the kit refused it
    // and hands the owner this notice instead, with the refused identifier in byte 1, so the
    // owner can count it against the peer.
    kIDRefusedKitEvent = 24,
    kIDModifiedPacket = 26,
    kIDTimestamp = 27,
    kIDPong = 28,
    // The NAT-type detection client's request to a tester (this kit's own form: the id alone)
    // and the tester's answer (the NAT type byte, 0 to 4, follows).
    kIDNATTypeDetectionRequest = 107,
    kIDNATPunchthroughRequest = 70,
    kIDNATTypeDetectionResult = 108,
    kIDFirstEngineMessage = 127
};

// The identifiers the kit raises itself, from ENet's events and its own handshake: connection
// outcomes, closes, refusals, tampering and pongs. A peer's data never arrives under one of
// them, directly or behind the timestamp prefix.
inline bool IsKitEventID(uint8_t id)
{
    return (id >= kIDConnectionRequestAccepted && id <= kIDRefusedKitEvent) || id == kIDModifiedPacket ||
           id == kIDPong;
}
// The identifier a message is dispatched by: byte 9 behind the timestamp prefix (id 27 and a
// 64-bit time), byte 0 otherwise. 0 for an empty message.
inline uint8_t DispatchedMessageID(const uint8_t* data, size_t length)
{
    if (length == 0)
        return 0;
    if (data[0] == kIDTimestamp && length >= 10)
        return data[9];
    return data[0];
}

// How long a connection may take from ENet's connection to the end of the kit's handshake
// before it is dropped: half-open connections must not hold the listening side's slots.
inline constexpr unsigned kDefaultHandshakeTimeoutMS = 5000;
// At most this many incoming connections wait in the handshake at once; a new one past it
// drops the oldest waiting, so waiting connections never lock out a real client.
inline constexpr unsigned kMaxHandshakingConnections = 16;

enum PacketPriority
{
    kSystemPriority = 0,
    kHighPriority = 1,
    kMediumPriority = 2,
    kLowPriority = 3
};

enum PacketReliability
{
    kUnreliable = 0,
    kUnreliableSequenced = 1,
    kReliable = 2,
    kReliableOrdered = 3
};

// An IPv4 address (network byte order, as on the wire) and a port. Address 0 is unset; the
// unassigned endpoint has every bit set.
struct SystemAddress
{
    uint32_t binaryAddress = 0xFFFFFFFFu;
    uint16_t port = 0xFFFF;

    static SystemAddress Unassigned() { return SystemAddress(); }
    bool operator==(const SystemAddress& other) const
    {
        return binaryAddress == other.binaryAddress && port == other.port;
    }
    bool operator!=(const SystemAddress& other) const { return !(*this == other); }
    // "a.b.c.d:port", or "a.b.c.d" without the port.
    std::string ToString(bool withPort = true) const;
    // A dotted IPv4 text, optionally followed by ":" and the port (the port is kept
    // otherwise). False, and the endpoint unchanged, for anything else.
    bool SetFromString(const char* text);
    void SetAddressHostOrder(uint32_t hostOrder);
    uint32_t AddressHostOrder() const;
};

// The kit's 64-bit identifier of a peer, with the index of the connection it arrived on.
struct PeerIdentifier
{
    uint64_t g = ~0ull;
    uint16_t systemIndex = 0xFFFF;

    static PeerIdentifier Unassigned() { return PeerIdentifier(); }
    bool operator==(const PeerIdentifier& other) const { return g == other.g; }
    bool operator!=(const PeerIdentifier& other) const { return g != other.g; }
    // Sixteen hexadecimal digits.
    std::string ToString() const;
};

// Bits written and read most significant first, without alignment; typed values in network
// byte order. A stream over foreign bytes never writes into them.
class BitStream
{
public:
    BitStream() = default;
    // Reads the bytes where they lie; they must outlive the stream.
    BitStream(const uint8_t* data, size_t lengthInBytes);
    // The first `bitCount` bits of the bytes where they lie (a received call's parameters).
    static BitStream OverBits(const uint8_t* data, uint32_t bitCount);
    BitStream(const BitStream&) = delete;
    BitStream& operator=(const BitStream&) = delete;
    BitStream(BitStream&&) = default;
    BitStream& operator=(BitStream&&) = default;

    // Zeroes what was written, keeping the room: bits past the written ones stay 0.
    void Reset()
    {
        if (m_Foreign != nullptr)
        {
            ResetForeign();
            return;
        }
        // A state packet's bytes: one fixed-size clear instead of a call.
        if (m_BitsUsed != 0 && m_BitsUsed <= 256 && m_Bytes.size() >= 32)
            memset(m_Bytes.data(), 0, 32);
        else if (m_BitsUsed != 0)
            memset(m_Bytes.data(), 0, GetNumberOfBytesUsed());
        m_BitsUsed = 0;
        m_ReadOffset = 0;
    }
    void ResetReadPointer() { m_ReadOffset = 0; }
    // Bytes copied in, for reading from the first bit.
    void SetData(const uint8_t* data, size_t lengthInBytes);

    // Inline while the stream has room: a delta pass writes one bit for each unchanged value.
    // Every bit past the written ones is kept 0, so a 0 bit only counts.
    void Write0()
    {
        if (m_BitsUsed < m_RoomBits)
            ++m_BitsUsed;
        else
            WriteBitSlow(false);
    }
    void Write1()
    {
        if (m_BitsUsed < m_RoomBits)
        {
            m_Bytes[m_BitsUsed >> 3] |= static_cast<uint8_t>(0x80u >> (m_BitsUsed & 7));
            ++m_BitsUsed;
        }
        else
            WriteBitSlow(true);
    }
    void WriteBit(bool bit) { bit ? Write1() : Write0(); }
    void WriteZeros(uint32_t count)
    {
        if (m_RoomBits - m_BitsUsed >= count && m_BitsUsed <= m_RoomBits)
            m_BitsUsed += count;
        else
            WriteZerosSlow(count);
    }
    // The low `bitCount` bits of the buffer, right-aligned: whole bytes first, each from its
    // most significant bit, then the lowest bitCount mod 8 bits of the next byte.
    void WriteBits(const uint8_t* input, uint32_t bitCount);
    // Inline on a byte boundary with room: a state packet's header is one such copy.
    void WriteBytes(const void* input, size_t byteCount)
    {
        if ((m_BitsUsed & 7) == 0 && byteCount != 0 && m_BitsUsed <= m_RoomBits &&
            (m_RoomBits - m_BitsUsed) / 8 >= byteCount)
        {
            memcpy(m_Bytes.data() + m_BitsUsed / 8, input, byteCount);
            m_BitsUsed += static_cast<uint32_t>(byteCount * 8);
            return;
        }
        WriteBytesSlow(input, byteCount);
    }
    void WriteUInt8(uint8_t value) { WriteValue(value, 8); }
    void WriteUInt16(uint16_t value) { WriteValue(value, 16); }
    void WriteUInt32(uint32_t value) { WriteValue(value, 32); }
    void WriteUInt64(uint64_t value)
    {
        WriteValue(static_cast<uint32_t>(value >> 32), 32);
        WriteValue(static_cast<uint32_t>(value), 32);
    }
    void WriteInt32(int32_t value) { WriteUInt32(static_cast<uint32_t>(value)); }
    void WriteFloat(float value)
    {
        uint32_t bits;
        memcpy(&bits, &value, 4);
        WriteValue(bits, 32);
    }
    // The low `count` bits of `value` (1 to 32), most significant first: the same bits as its
    // bytes in network order. Inline, since a state update is many small values.
    void WriteValue(uint32_t value, uint32_t count) { WriteValue64(value, count); }
    // The low `count` bits of `value` (1 to 57), most significant first. The bits past the
    // written ones are 0, so the value is ORed in: while the stream has a word of room from
    // the byte the write starts in, as one 64-bit store.
    [[gnu::always_inline]] void WriteValue64(uint64_t value, uint32_t count)
    {
        if (m_BitsUsed > m_RoomBits || m_RoomBits - (m_BitsUsed & ~7u) < 64)
            Writable(64);
        // The low `count` bits placed from the write's bit in the byte it starts in, at the
        // top of a 64-bit word.
        const uint64_t aligned = (value << (64 - count)) >> (m_BitsUsed & 7);
        uint8_t* out = m_Bytes.data() + (m_BitsUsed >> 3);
        if constexpr (std::endian::native == std::endian::little)
        {
            uint64_t word;
            memcpy(&word, out, 8);
            word |= __builtin_bswap64(aligned);
            memcpy(out, &word, 8);
        }
        else
        {
            for (uint32_t i = 0; i < 8; ++i)
                out[i] |= static_cast<uint8_t>(aligned >> (56 - 8 * i));
        }
        m_BitsUsed += count;
    }
    // Floats in full, each as WriteFloat would: on a byte boundary one bounded copy of the
    // values in network order.
    void WriteFloats(const float* values, uint32_t count);
    // The inverted address (32 bits), then the port (16 bits).
    void WriteSystemAddress(const SystemAddress& address);

    // Reads fail, leaving the output and the read position as they were, when too few bits
    // are left.
    bool ReadBit(bool& bit);
    bool ReadBits(uint8_t* output, uint32_t bitCount);
    bool ReadBytes(void* output, size_t byteCount);
    bool ReadUInt8(uint8_t& value) { return ReadBits(&value, 8); }
    bool ReadUInt16(uint16_t& value);
    bool ReadUInt32(uint32_t& value);
    bool ReadUInt64(uint64_t& value);
    bool ReadInt32(int32_t& value);
    bool ReadFloat(float& value);
    bool ReadSystemAddress(SystemAddress& address);
    bool IgnoreBits(uint32_t bitCount);

    uint32_t GetNumberOfBitsUsed() const { return m_BitsUsed; }
    uint32_t GetNumberOfBytesUsed() const { return (m_BitsUsed + 7) / 8; }
    uint32_t GetNumberOfUnreadBits() const { return m_BitsUsed > m_ReadOffset ? m_BitsUsed - m_ReadOffset : 0; }
    uint32_t GetReadOffset() const { return m_ReadOffset; }
    void SetReadOffset(uint32_t offset) { m_ReadOffset = offset < m_BitsUsed ? offset : m_BitsUsed; }
    // Sets the number of bits written; the bytes within reach stay as they are.
    void SetWriteOffset(uint32_t offset);
    const uint8_t* GetData() const { return m_Foreign != nullptr ? m_Foreign : m_Bytes.data(); }

private:
    void WriteBitSlow(bool bit);
    void AppendBits(uint8_t* bytes, uint32_t value, uint32_t count);
    void WriteZerosSlow(uint32_t count);
    void WriteBytesSlow(const void* input, size_t byteCount);
    void ResetForeign();
    uint8_t* Writable(uint32_t extraBits);
    bool HasBits(uint32_t count) const { return GetNumberOfUnreadBits() >= count; }
    bool ReadBitRaw();

    std::vector<uint8_t> m_Bytes;
    const uint8_t* m_Foreign = nullptr;
    uint32_t m_BitsUsed = 0;
    // The bits m_Bytes holds; 0 while the stream reads foreign bytes.
    uint32_t m_RoomBits = 0;
    uint32_t m_ReadOffset = 0;
};

// The kit's string form: a 16-bit character count, then the characters as bytes. At most
// 4096 characters; decoding fails on a longer count or too few bits and leaves `output`
// empty.
const uint32_t kMaxEncodedStringLength = 4096;
void EncodeString(const char* text, uint32_t maxCharacters, BitStream& output);
bool DecodeString(std::string& output, uint32_t maxCharacters, BitStream& input);

struct Packet
{
    SystemAddress systemAddress;
    PeerIdentifier guid;
    uint32_t length = 0;
    uint32_t bitSize = 0;
    uint8_t* data = nullptr;
};

// What a kit-level remote procedure receives.
struct RPCParameters
{
    const char* functionName = nullptr;
    const uint8_t* input = nullptr;
    uint32_t numberOfBitsOfData = 0;
    SystemAddress sender;
    // Milliseconds of the sender's clock; 0 without a timestamp.
    uint64_t remoteTimestamp = 0;
};
typedef void (*RPCHandler)(RPCParameters* parameters);

class PeerInterface;
// The loop of SendToEach over the peer's own Send: given the concrete peer, its sends are direct
// calls.
template <class Peer>
uint64_t SendToEachWith(Peer& peer, const BitStream& stream, PacketPriority priority, PacketReliability reliability,
                        uint8_t orderingChannel, const SystemAddress* addresses, uint64_t mask)
{
    uint64_t failed = 0;
    for (; mask != 0; mask &= mask - 1)
    {
        const int index = __builtin_ctzll(mask);
        if (!peer.Send(stream, priority, reliability, orderingChannel, addresses[index], false))
            failed |= 1ull << index;
    }
    return failed;
}

// The operations the legacy multiplayer layer asks of a peer.
class PeerInterface
{
public:
    virtual ~PeerInterface() = default;

    // Listens on `port` (0: any) for at most `maxConnections`.
    virtual bool Startup(uint16_t maxConnections, int threadSleepMilliseconds, uint16_t port) = 0;
    // Starts connecting; the outcome arrives as kit events. False when refused at once (an
    // unknown host, a peer not started).
    virtual bool Connect(const char* host, uint16_t port, const char* password, int passwordLength) = 0;
    // Closes every connection (notifying the other sides within `blockMilliseconds`) and stops.
    virtual void Shutdown(unsigned blockMilliseconds, uint8_t orderingChannel = 0,
                          PacketPriority priority = kLowPriority) = 0;
    virtual void CloseConnection(const SystemAddress& target, bool sendNotification, uint8_t orderingChannel = 0,
                                 PacketPriority priority = kLowPriority) = 0;
    virtual bool IsConnected(const SystemAddress& target, bool includeInProgress = false,
                             bool includeDisconnecting = false) = 0;
    virtual bool IsActive() const = 0;
    virtual unsigned NumberOfConnections() const = 0;
    virtual uint16_t GetMaximumNumberOfPeers() const = 0;
    virtual SystemAddress GetInternalID(unsigned index = 0) const = 0;
    virtual PeerIdentifier GetGuid() const = 0;

    virtual void SetIncomingPassword(const char* data, int length) = 0;
    virtual std::string GetIncomingPassword() const = 0;
    virtual void DisableSecurity() = 0;
    // The handshake time (kDefaultHandshakeTimeoutMS unless set); peers without a handshake
    // ignore it.
    virtual void SetHandshakeTimeout(unsigned) {}
    virtual void AddToBanList(const char* ip) = 0;

    virtual bool Send(const BitStream& stream, PacketPriority priority, PacketReliability reliability,
                      uint8_t orderingChannel, const SystemAddress& target, bool broadcast) = 0;
    // Send to each address whose bit is set in `mask` (bit i: addresses[i]), not broadcast; the
    // bits of those it could not send to.
    virtual uint64_t SendToEach(const BitStream& stream, PacketPriority priority, PacketReliability reliability,
                                uint8_t orderingChannel, const SystemAddress* addresses, uint64_t mask)
    {
        return SendToEachWith(*this, stream, priority, reliability, orderingChannel, addresses, mask);
    }
    // Null when nothing waits. Kit-level remote procedure packets are handed to the caller,
    // who runs them with RunRPC.
    virtual Packet* Receive() = 0;
    virtual void DeallocatePacket(Packet* packet) = 0;

    virtual void RegisterRPC(const char* name, RPCHandler handler) = 0;
    // `timestamp` null: no timestamp.
    virtual bool RPC(const char* name, const BitStream& parameters, PacketPriority priority,
                     PacketReliability reliability, uint8_t orderingChannel, const SystemAddress& target,
                     bool broadcast, const uint64_t* timestamp) = 0;
    // Runs a received remote procedure packet; empty, or the reason it could not run.
    virtual std::string RunRPC(const uint8_t* data, uint32_t length, const SystemAddress& sender) = 0;
};

// A peer over ENet, with its own service thread.
std::unique_ptr<PeerInterface> CreatePeer();

// The lightweight database client's tables, in this kit's own form. A cell is empty, a number
// (64-bit float), a text (the kit's string form) or a binary block (uint32 size, the bytes).
struct DatabaseCell
{
    enum Kind : uint8_t
    {
        kEmpty = 0,
        kNumber = 1,
        kText = 2,
        kBinary = 3
    };
    Kind kind = kEmpty;
    double number = 0;
    std::string text;
    std::vector<uint8_t> bytes;
    // A column's name, sent with a row update only.
    std::string name;
};
struct DatabaseTable
{
    std::vector<std::vector<DatabaseCell>> rows;
};
// A table: uint32 row count, then per row a uint16 cell count and the cells (kind byte and
// value). Reading is bounded by the stream: a count past what is left, an unknown kind or a
// truncated cell fails with nothing taken.
void WriteDatabaseTable(const DatabaseTable& table, BitStream& output);
bool ReadDatabaseTable(BitStream& input, DatabaseTable& table);
void WriteDatabaseCell(const DatabaseCell& cell, BitStream& output);
bool ReadDatabaseCell(BitStream& input, DatabaseCell& cell);

// The lightweight database client: table queries (75), row updates (76) and removals (77) to
// a database server; its replies are 78 (the table), 79 (no such table) and 80 (wrong password).
class LightweightDatabaseClient
{
public:
    void Attach(PeerInterface* peer) { m_Peer = peer; }
    void Detach() { m_Peer = nullptr; }
    bool IsAttached() const { return m_Peer != nullptr; }
    // 75, the protocol bytes, the table, the password.
    bool QueryTable(const uint8_t (&protocol)[3], const char* table, const char* password, const SystemAddress& target);
    // 76, the protocol bytes, the table, the password, the mode, a row-id bit and the id when
    // set, the cell count, each cell's name and value.
    bool UpdateRow(const uint8_t (&protocol)[3], const char* table, const char* password, uint8_t mode, bool hasRowID,
                   uint32_t rowID, const std::vector<DatabaseCell>& cells, const SystemAddress& target);
    // 77, the table, the password, the row id.
    bool RemoveRow(const char* table, const char* password, uint32_t rowID, const SystemAddress& target);

private:
    PeerInterface* m_Peer = nullptr;
};

enum DatabaseMessageID : uint8_t
{
    kIDDatabaseQueryTable = 75,
    kIDDatabaseUpdateRow = 76,
    kIDDatabaseRemoveRow = 77,
    kIDDatabaseQueryReply = 78,
    kIDDatabaseUnknownTable = 79,
    kIDDatabaseIncorrectPassword = 80
};

// The NAT punch-through client, attached to a peer connected to a facilitator: it asks the
// facilitator to open a path to a peer identifier (this kit's own request: id 70, then the
// 64-bit identifier); the outcome arrives at the peer as events 69, 71, 73 or 74.
class NatPunchthroughClient
{
public:
    void Attach(PeerInterface* peer) { m_Peer = peer; }
    void Detach() { m_Peer = nullptr; }
    bool IsAttached() const { return m_Peer != nullptr; }
    bool OpenNAT(const PeerIdentifier& target, const SystemAddress& facilitator);

private:
    PeerInterface* m_Peer = nullptr;
};

// The NAT-type detection client, attached to a peer connected to a connection tester: it asks
// the tester how this peer is reached; the answer arrives at the peer as message 108.
class NatTypeDetectionClient
{
public:
    void Attach(PeerInterface* peer) { m_Peer = peer; }
    void Detach() { m_Peer = nullptr; }
    bool IsAttached() const { return m_Peer != nullptr; }
    // False when detached or the request could not be sent.
    bool DetectNATType(const SystemAddress& tester);

private:
    PeerInterface* m_Peer = nullptr;
};

// The kit's clock: milliseconds of a steady clock.
uint64_t GetTimeMS();
// 0 yields.
void SleepMS(unsigned milliseconds);
// A dotted IPv4 text for the host name, or empty.
std::string LookupHostAddress(const char* hostName);

// The remote procedure packet's form, shared by the ENet peer and stand-ins for it: id 11, the
// name, a timestamp flag with the 64-bit time, the parameters' bit count and bits.
void WriteRPCPacket(const char* name, const BitStream& parameters, const uint64_t* timestamp, BitStream& output);
// Reads a remote procedure packet; false (with `error` saying why) on a damaged one.
bool ReadRPCPacket(const uint8_t* data, uint32_t length, std::string& name, uint64_t& timestamp,
                   std::vector<uint8_t>& parameterBytes, uint32_t& parameterBits, std::string& error);
} // namespace netkit
