#pragma once
// View identifiers name a network view alike on every peer: scene identifiers (views saved in
// a scene, qualified by the level prefix) and allocated ones (taken from numbered batches the
// server hands each player). On the wire an identifier takes 16 or 32 bits.

#include <cstdint>
#include <string>
#include <vector>

namespace netkit
{
class BitStream;
}

struct NetworkViewID
{
    enum Type : uint32_t
    {
        kAllocated = 0,
        kScene = 1
    };

    uint32_t levelPrefix = 0;
    uint32_t id = 0;
    uint32_t type = kAllocated;

    static NetworkViewID Unassigned() { return NetworkViewID(); }
    static NetworkViewID Scene(uint32_t id, uint32_t levelPrefix) { return NetworkViewID{levelPrefix, id, kScene}; }
    static NetworkViewID Allocated(uint32_t id) { return NetworkViewID{0, id, kAllocated}; }

    bool operator==(const NetworkViewID& other) const
    {
        return levelPrefix == other.levelPrefix && id == other.id && type == other.type;
    }
    bool operator!=(const NetworkViewID& other) const { return !(*this == other); }
    bool IsScene() const { return type != kAllocated; }

    // Stored as "m_ID" and "m_Type"; the level prefix is set when the view loads.
    static const char* GetTypeString() { return "NetworkViewID"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(id, "m_ID");
        transfer.Transfer(type, "m_Type");
    }

    // "SceneID: %u Level Prefix: %u" or "AllocatedID: %u".
    std::string ToString() const;

    // Whether the identifier has a compact form (scene ids below 16384 with prefixes below
    // 32768, allocated ids below 2^29).
    bool HasCompactForm() const { return IsScene() ? id < 16384 && levelPrefix < 32768 : id < (1u << 29); }
    // The compact form. An identifier without one is written as the unassigned identifier,
    // with an error naming it, so the stream still holds an identifier's bits.
    void Write(netkit::BitStream& stream) const;
    // The compact form's bits as one value, most significant first: 16 or 32 of them (the
    // count returned), so the form always ends on a byte boundary. 0 for an identifier
    // without a compact form.
    uint32_t CompactBits(uint32_t& value) const
    {
        if (!HasCompactForm())
            return 0;
        if (IsScene())
        {
            if (id < 1024 && levelPrefix < 16)
            {
                // 00, the prefix in 4 bits, the id in 10.
                value = AppendNumber(AppendNumber(0, levelPrefix, 4), id, 10);
                return 16;
            }
            // 100, the prefix in 15 bits, the id in 14.
            value = AppendNumber(AppendNumber(4, levelPrefix, 15), id, 14);
            return 32;
        }
        if (id < 16384)
        {
            // 01, the id in 14 bits.
            value = AppendNumber(1, id, 14);
            return 16;
        }
        // 101, the id in 29 bits.
        value = AppendNumber(5, id, 29);
        return 32;
    }
    // False, with every field 0, when too few bits are left; the 64-bit form (which carries no
    // layout) reads as failure too.
    bool Read(netkit::BitStream& stream);

private:
    // An n-bit number as the kit writes it: the 32-bit value's bytes in memory order (least
    // significant first), right-aligned: whole bytes first, then the low bits of the next
    // one. Appended to `out` as bits, most significant first.
    static constexpr uint32_t AppendNumber(uint32_t out, uint32_t value, uint32_t bits)
    {
        uint32_t shift = 0;
        for (; bits >= 8; bits -= 8, shift += 8)
            out = (out << 8) | ((value >> shift) & 0xFFu);
        if (bits != 0)
            out = (out << bits) | ((value >> shift) & ((1u << bits) - 1));
        return out;
    }
};

// The server hands batches of identifiers to players and knows whom each went to; a peer
// that received batches knows which identifiers are its own.
class ViewIDBatchAllocator
{
public:
    void Initialize(uint32_t batchSize, uint32_t minimumAvailable, int32_t serverPlayerID, int32_t ownPlayerID);
    // Server: the new batch's number, recorded as the player's.
    int32_t AssignBatch(int32_t playerID);
    void ReceiveBatch(int32_t batch);
    // The player that owns the identifier: the server's for scene identifiers; on the server
    // the player its batch went to (-1 for a batch never given); elsewhere this peer's own id
    // for its own batches and the server's for the rest.
    int32_t FindOwner(const NetworkViewID& viewID) const;

    uint32_t GetBatchSize() const { return m_BatchSize; }
    uint32_t GetMinimumAvailable() const { return m_MinimumAvailable; }
    int32_t GetBatchesRequested() const { return m_BatchesRequested; }
    void SetBatchesRequested(int32_t count) { m_BatchesRequested = count; }
    const std::vector<int32_t>& GetBatchOwners() const { return m_BatchOwners; }
    const std::vector<int32_t>& GetOwnBatches() const { return m_OwnBatches; }
    struct Range
    {
        uint32_t first;
        uint32_t count;
    };
    const std::vector<Range>& GetAvailableRanges() const { return m_Available; }

private:
    std::vector<int32_t> m_BatchOwners;
    std::vector<int32_t> m_OwnBatches;
    std::vector<Range> m_Available;
    uint32_t m_BatchSize = 50;
    uint32_t m_MinimumAvailable = 100;
    int32_t m_BatchesRequested = 0;
    int32_t m_OwnPlayerID = -1;
    int32_t m_ServerPlayerID = 0;
};
