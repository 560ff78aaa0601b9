#include "Runtime/Network/NetworkViewID.h"

#include <cstdio>

#include "Runtime/Core/Log/LogMessage.h"
#include "platform/network_kit/NetworkKit.h"

namespace
{
// An n-bit number as the kit writes it: the 32-bit value's bytes in memory order (least
// significant first), right-aligned.
// The value's bytes from the lowest, as the kit's right-aligned bit form of `bits` bits: whole
// bytes first, then the low bits of the next one. Written a byte at a time, which every state
// update does for its view id.
void WriteViewIDNumber(netkit::BitStream& stream, uint32_t value, uint32_t bits)
{
    uint32_t shift = 0;
    for (; bits >= 8; bits -= 8, shift += 8)
        stream.WriteValue((value >> shift) & 0xFFu, 8);
    if (bits != 0)
        stream.WriteValue(value >> shift, bits);
}

bool ReadViewIDNumber(netkit::BitStream& stream, uint32_t& value, uint32_t bits)
{
    uint8_t bytes[4] = {0, 0, 0, 0};
    if (!stream.ReadBits(bytes, bits))
        return false;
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

bool NetworkViewID::HasCompactForm() const
{
    return IsScene() ? id < 16384 && levelPrefix < 32768 : id < (1u << 29);
}

void NetworkViewID::Write(netkit::BitStream& stream) const
{
    if (!HasCompactForm())
    {
        ErrorString(("Network view id " + ToString() + " is too large to be sent; the unassigned id is sent instead")
                        .c_str());
        NetworkViewID::Unassigned().Write(stream);
        return;
    }
    if (IsScene())
    {
        if (id < 1024 && levelPrefix < 16)
        {
            stream.Write0();
            stream.Write0();
            WriteViewIDNumber(stream, levelPrefix, 4);
            WriteViewIDNumber(stream, id, 10);
        }
        else
        {
            stream.Write1();
            stream.Write0();
            stream.Write0();
            WriteViewIDNumber(stream, levelPrefix, 15);
            WriteViewIDNumber(stream, id, 14);
        }
    }
    else if (id < 16384)
    {
        stream.Write0();
        stream.Write1();
        WriteViewIDNumber(stream, id, 14);
    }
    else
    {
        stream.Write1();
        stream.Write0();
        stream.Write1();
        WriteViewIDNumber(stream, id, 29);
    }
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
    m_Available.push_back(Range{static_cast<uint32_t>(batch) * m_BatchSize, m_BatchSize});
}

int32_t ViewIDBatchAllocator::FindOwner(const NetworkViewID& viewID) const
{
    if (viewID.IsScene())
        return m_ServerPlayerID;
    const uint32_t batch = m_BatchSize == 0 ? 0 : viewID.id / m_BatchSize;
    if (m_OwnBatches.empty())
        return batch < m_BatchOwners.size() ? m_BatchOwners[batch] : -1;
    for (int32_t own : m_OwnBatches)
        if (static_cast<uint32_t>(own) == batch)
            return m_OwnPlayerID;
    return m_ServerPlayerID;
}
