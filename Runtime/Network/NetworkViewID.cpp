/*
 * Moves view identifiers between their fields and a bit stream, and maps an identifier to the
 * player that owns it. Write sends the layout CompactBits builds in the header and Read takes it
 * apart by its leading flag bits, so the two must change together. The allocator needs Initialize
 * first, because the batch size turns batch numbers into id ranges and back. AssignBatch fills one
 * table and ReceiveBatch another; FindOwner chooses between them by whether this peer has received
 * batches.
 */
#include "Runtime/Network/NetworkViewID.h"

#include <cstdio>

#include "Runtime/Core/Log/LogMessage.h"
#include "platform/network_kit/NetworkKit.h"

namespace
{
bool ReadViewIDNumber(netkit::BitStream& stream, uint32_t& value, uint32_t bits)
{
    uint8_t bytes[4] = {0, 0, 0, 0};
    if (!stream.ReadBits(bytes, bits))
        return false;
    // The low byte comes first and a last partial byte is right-aligned: 300 in 14 bits arrives as
    // 0x2C, 0x01, giving 44 + 256.
    value = bytes[0] | (static_cast<uint32_t>(bytes[1]) << 8) | (static_cast<uint32_t>(bytes[2]) << 16) |
            (static_cast<uint32_t>(bytes[3]) << 24);
    return true;
}
} // namespace

std::string NetworkViewID::ToString() const
{
    char text[64];
    if (IsScene())
        snprintf(text, sizeof(text), "SceneID: %u Level Prefix: %u", id, levelPrefix);
    else
        snprintf(text, sizeof(text), "AllocatedID: %u", id);
    return text;
}

void NetworkViewID::Write(netkit::BitStream& stream) const
{
    uint32_t value = 0;
    const uint32_t bits = CompactBits(value);
    if (bits == 0)
    {
        ErrorString(("Network view id " + ToString() + " is too large to be sent; the unassigned id is sent instead")
                        .c_str());
        // Recurses once at most: the unassigned id is allocated id 0, which has a 16-bit form.
        NetworkViewID::Unassigned().Write(stream);
        return;
    }
    stream.WriteValue(value, bits);
}

bool NetworkViewID::Read(netkit::BitStream& stream)
{
    *this = NetworkViewID();
    if (stream.GetNumberOfUnreadBits() < 16)
        return false;
    bool longForm = false, wide = false, allocated = false;
    stream.ReadBit(longForm);
    if (longForm)
    {
        // The 64-bit form has no layout: nothing it holds could be read, so it fails rather
        // than answer an identifier that was never sent.
        if (!stream.ReadBit(wide) || wide || stream.GetNumberOfUnreadBits() < 30)
            return false;
    }
    stream.ReadBit(allocated);
    bool ok;
    if (allocated)
        ok = ReadViewIDNumber(stream, id, longForm ? 29 : 14);
    else
    {
        type = kScene;
        ok = ReadViewIDNumber(stream, levelPrefix, longForm ? 15 : 4) && ReadViewIDNumber(stream, id, longForm ? 14 : 10);
    }
    if (!ok)
        *this = NetworkViewID();
    return ok;
}

void ViewIDBatchAllocator::Initialize(uint32_t batchSize, uint32_t minimumAvailable, int32_t serverPlayerID,
                                      int32_t ownPlayerID)
{
    m_BatchSize = batchSize;
    m_MinimumAvailable = minimumAvailable;
    m_ServerPlayerID = serverPlayerID;
    m_OwnPlayerID = ownPlayerID;
    m_BatchOwners.clear();
    m_OwnBatches.clear();
    m_Available.clear();
    m_BatchesRequested = 0;
}

int32_t ViewIDBatchAllocator::AssignBatch(int32_t playerID)
{
    m_BatchOwners.push_back(playerID);
    return static_cast<int32_t>(m_BatchOwners.size() - 1);
}

void ViewIDBatchAllocator::ReceiveBatch(int32_t batch)
{
    m_OwnBatches.push_back(batch);
    // With a batch size of 50, batch 3 covers ids 150 to 199.
    m_Available.push_back(Range{static_cast<uint32_t>(batch) * m_BatchSize, m_BatchSize});
}

int32_t ViewIDBatchAllocator::FindOwner(const NetworkViewID& viewID) const
{
    if (viewID.IsScene())
        return m_ServerPlayerID;
    // The inverse of the range in ReceiveBatch: with batches of 50, id 120 lies in batch 2. A zero
    // size would divide by zero, so it counts as batch 0.
    const uint32_t batch = m_BatchSize == 0 ? 0 : viewID.id / m_BatchSize;
    if (m_OwnBatches.empty())
        return batch < m_BatchOwners.size() ? m_BatchOwners[batch] : -1;
    for (int32_t own : m_OwnBatches)
        if (static_cast<uint32_t>(own) == batch)
            return m_OwnPlayerID;
    return m_ServerPlayerID;
}
