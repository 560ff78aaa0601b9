#pragma once
// The component that makes a game object take part in the network game: it names the object
// alike on every peer with a view id, observes one component of its game object whose state
// it synchronises (a transform, a rigid body or a legacy animation), remembers which peer
// owns it, and keeps per player whether the object is in the player's scope and whether the
// player has its initial state. The network manager drives it: it asks synchronising views to
// send at the send rate and hands them what arrives.

#include <cstdint>
#include <vector>

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Scene/Behaviour.h"
#include "platform/network_kit/NetworkKit.h"

class StateStreamPacker;

enum StateSyncMode
{
    kSyncOff = 0,
    // Reliable and ordered, delta-compressed against the last state sent or received.
    kSyncReliableDelta = 1,
    // Unreliable and sequenced, every value in full.
    kSyncUnreliable = 2
};

// What a received state or call carries besides its data.
struct NetworkMessageInfo
{
    double timestamp = -1.0;
    int32_t sender = -1;
    NetworkViewID viewID;
};

// One bit per player init index, read on every send pass: words instead of a bit vector's
// iterator arithmetic. Bits past the size read as 0.
class PlayerIndexBits
{
public:
    size_t Size() const { return m_Size; }
    bool Get(size_t index) const { return index < m_Size && ((m_Words[index >> 6] >> (index & 63)) & 1u) != 0; }
    // Grows to hold the index (new bits 0) and sets it.
    void Set(size_t index, bool value)
    {
        if (index >= m_Size)
            Resize(index + 1, false);
        const uint64_t bit = uint64_t(1) << (index & 63);
        m_Words[index >> 6] = value ? m_Words[index >> 6] | bit : m_Words[index >> 6] & ~bit;
    }
    // Bits added take the value; bits kept keep theirs.
    void Resize(size_t size, bool value)
    {
        const size_t old = m_Size;
        m_Words.resize((size + 63) / 64, 0);
        m_Size = size;
        for (size_t i = old; i < size; ++i)
            if (value)
                m_Words[i >> 6] |= uint64_t(1) << (i & 63);
            else
                m_Words[i >> 6] &= ~(uint64_t(1) << (i & 63));
        // Bits past the size stay 0, so that a later growth starts from 0.
        if (size < old && (size & 63) != 0)
            m_Words[size >> 6] &= (uint64_t(1) << (size & 63)) - 1;
    }
    void Clear()
    {
        m_Words.clear();
        m_Size = 0;
    }

private:
    std::vector<uint64_t> m_Words;
    size_t m_Size = 0;
};

class NetworkView : public Behaviour
{
    ORMEL_DECLARE_OBJECT(NetworkView, Behaviour)
    ORMEL_DECLARE_SERIALIZE(NetworkView)
public:
    NetworkView(MemoryLabel label, ObjectCreationMode mode);
    // Leaves the manager's lists.
    ~NetworkView() override;

    void AfterLoad(AfterLoadMode mode) override;
    void Reset() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // The network instantiation's assignment of a fresh id; sets the owner by the id.
    void AssignViewID(const NetworkViewID& viewID);
    // To `target` only, or with `broadcast` to every player but `target`; players out of scope
    // get nothing.
    void SendState(const netkit::SystemAddress& target, bool broadcast);
    void SendStateToAllButOwner() { SendState(m_OwnerAddress, true); }
    // The stream is placed after the view id.
    void ReceiveState(netkit::BitStream& stream, const NetworkMessageInfo& info, int messageID);

    // An index beyond the scope bits is put in scope first.
    bool IsInScope(int initIndex)
    {
        if (initIndex >= 0 && static_cast<size_t>(initIndex) < m_Scope.Size())
            return m_Scope.Get(static_cast<size_t>(initIndex));
        return IsInScopeGrowing(initIndex);
    }
    void SetScope(int initIndex, bool inScope);
    void SetInitialStateSent(int initIndex, bool sent);
    bool IsInitialStateSent(int initIndex) const
    {
        return initIndex >= 0 && m_InitialStateSent.Get(static_cast<size_t>(initIndex));
    }
    // Forgets every initial state sent and the owner.
    void ResetNetworkState();

    const NetworkViewID& GetViewID() const { return m_ViewID; }
    void SetViewID(const NetworkViewID& viewID) { m_ViewID = viewID; }
    const netkit::SystemAddress& GetOwnerAddress() const { return m_OwnerAddress; }
    void SetOwnerAddress(const netkit::SystemAddress& address) { m_OwnerAddress = address; }
    // An owner endpoint is set when it is not all zero.
    bool HasOwnerAddress() const { return m_OwnerAddress.binaryAddress != 0 || m_OwnerAddress.port != 0; }
    int GetGroup() const { return m_Group; }
    void SetGroup(int group) { m_Group = group; }
    int GetStateSynchronization() const { return m_StateSynchronization; }
    void SetStateSynchronization(int mode);
    Ormel::Component* GetObserved() const;
    void SetObserved(Ormel::Component* observed);
    bool HasReceivedInitialState() const { return m_InitialStateReceived; }
    const std::vector<uint8_t>& GetLastSentState() const { return m_LastSentState; }

    // The observed component's state through the packer: false when nothing was written or
    // read (no observed component, or one of no supported kind).
    bool SerializeObserved(StateStreamPacker& packer, const NetworkMessageInfo& info, bool& unsupported);

private:
    bool IsInScopeGrowing(int initIndex);
    // One state packet: the timestamp, the id, the view id, the state.
    bool PackState(netkit::BitStream& stream, std::vector<uint8_t>* record, const std::vector<uint8_t>* previous,
                   int messageID);
    void SendTo(const netkit::BitStream& packet, bool relayed, const netkit::SystemAddress& address, bool initial);

    NetworkViewID m_ViewID;
    PPtr<Ormel::Component> m_Observed;
    netkit::SystemAddress m_OwnerAddress{0, 0};
    int m_Group = 0;
    int m_StateSynchronization = kSyncReliableDelta;
    std::vector<uint8_t> m_LastSentState;
    std::vector<uint8_t> m_LastReceivedState;
    PlayerIndexBits m_InitialStateSent;
    PlayerIndexBits m_Scope;
    bool m_InitialStateReceived = false;
};
