#pragma once
// The component that makes a game object take part in the network game: it names the object
// alike on every peer with a view id, observes one component of its game object whose state
// it synchronises (a transform, a rigid body or a legacy animation), remembers which peer
// owns it, and keeps per player whether the object is in the player's scope and whether the
// player has its initial state. The network manager drives it: it asks synchronising views to
// send at the send rate and hands them what arrives.

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Scene/Behaviour.h"
#include "platform/network_kit/NetworkKit.h"

class NetworkManager;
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
// iterator arithmetic, the first 64 indices in the record itself (a pass reads them for every
// view). Bits past the size read as 0.
class PlayerIndexBits
{
public:
    PlayerIndexBits() = default;
    PlayerIndexBits(const PlayerIndexBits& other)
        : m_First(other.m_First), m_Size(other.m_Size),
          m_More(other.m_More != nullptr ? std::make_unique<std::vector<uint64_t>>(*other.m_More) : nullptr)
    {
    }
    PlayerIndexBits& operator=(const PlayerIndexBits& other)
    {
        if (this != &other)
        {
            m_First = other.m_First;
            m_Size = other.m_Size;
            m_More = other.m_More != nullptr ? std::make_unique<std::vector<uint64_t>>(*other.m_More) : nullptr;
        }
        return *this;
    }

    size_t Size() const { return m_Size; }
    bool Get(size_t index) const { return index < m_Size && ((Word(index >> 6) >> (index & 63)) & 1u) != 0; }
    // Grows to hold the index (new bits 0) and sets it.
    void Set(size_t index, bool value)
    {
        if (index >= m_Size)
            Resize(index + 1, false);
        const uint64_t bit = uint64_t(1) << (index & 63);
        uint64_t& word = WordRef(index >> 6);
        word = value ? word | bit : word & ~bit;
    }
    // Bits added take the value; bits kept keep theirs.
    void Resize(size_t size, bool value)
    {
        const size_t old = m_Size;
        const size_t more = size > 64 ? (size - 1) / 64 : 0;
        if (more != 0 && m_More == nullptr)
            m_More = std::make_unique<std::vector<uint64_t>>();
        if (m_More != nullptr)
            m_More->resize(more, 0);
        m_Size = size;
        for (size_t i = old; i < size; ++i)
            if (value)
                WordRef(i >> 6) |= uint64_t(1) << (i & 63);
            else
                WordRef(i >> 6) &= ~(uint64_t(1) << (i & 63));
        // Bits past the size stay 0, so that a later growth starts from 0.
        if (size < old)
        {
            if (size < 64)
                m_First &= size == 0 ? 0 : (uint64_t(1) << size) - 1;
            else if ((size & 63) != 0)
                WordRef(size >> 6) &= (uint64_t(1) << (size & 63)) - 1;
        }
    }
    void Clear()
    {
        m_First = 0;
        m_More.reset();
        m_Size = 0;
    }
    // Indices 0 to 63 as one word, bit i for index i.
    uint64_t FirstWord() const { return m_First; }

private:
    uint64_t Word(size_t word) const { return word == 0 ? m_First : (*m_More)[word - 1]; }
    uint64_t& WordRef(size_t word) { return word == 0 ? m_First : (*m_More)[word - 1]; }

    uint64_t m_First = 0;
    size_t m_Size = 0;
    // Indices from 64 on, once there are any.
    std::unique_ptr<std::vector<uint64_t>> m_More;
};

// What a server's send pass knows of its players, gathered once for all views. While every
// player's init index is below 64 and taken once (`byIndexMask`), players are bits by init
// index, so that a view finds its recipients with a few word operations against its scope
// and initial-state bits instead of a walk over the table.
struct StateSendPass
{
    // The manager running the pass, and its peer.
    NetworkManager* manager = nullptr;
    netkit::PeerInterface* peer = nullptr;
    uint64_t timeMS = 0;
    // Changes whenever the players by init index do (unique across managers), so that a view
    // keeps its owner's bit from pass to pass.
    uint64_t generation = 0;
    bool byIndexMask = false;
    int highestInitIndex = -1;
    uint64_t relayed = 0;
    // The players whose send mask allows each group.
    uint64_t groupPlayers[32] = {};
    // By init index: the address as one value (address, then port), and the address.
    uint64_t addressKeys[64] = {};
    netkit::SystemAddress addresses[64];

    static uint64_t AddressKey(const netkit::SystemAddress& address)
    {
        return (static_cast<uint64_t>(address.binaryAddress) << 16) | address.port;
    }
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
    // `pass` is the manager's send pass, when one runs.
    void SendState(const netkit::SystemAddress& target, bool broadcast, const StateSendPass* pass = nullptr);
    void SendStateToAllButOwner(const StateSendPass* pass = nullptr)
    {
        // A server's pass by index mask once the scope bits cover every player; the walk
        // over the table otherwise.
        if (pass != nullptr && pass->byIndexMask && static_cast<int>(m_Scope.Size()) > pass->highestInitIndex)
            SendStateByIndexMask(*pass);
        else
            SendState(m_OwnerAddress, true, pass);
    }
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
    // Back to a new view's network state: no view id, owner, scope or states sent and received.
    // What it observes, its group and its synchronisation stay.
    void ResetSession();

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
    // The observed object through its reference, remembered with its kind; null when the
    // reference resolves to nothing.
    Object* ResolveObservedObject();
    void ForgetObservedObject();
    static void OnObservedObjectEvent(void* userData, Object* sender, int eventKind);
    // One state packet: the timestamp, the id, the view id, the state.
    bool PackState(NetworkManager& manager, netkit::BitStream& stream, std::vector<uint8_t>* record,
                   const std::vector<uint8_t>* previous, int messageID);
    void SendTo(const netkit::BitStream& packet, bool relayed, const netkit::SystemAddress& address, bool initial);
    // A server's broadcast while the pass has players by index mask and the scope bits cover
    // every player: the same sends as the walk over the table, in init-index order.
    void SendStateByIndexMask(const StateSendPass& pass);
    // The pass's update (packed at most once a pass), to one recipient.
    void SendUpdate(const netkit::SystemAddress& address, bool relayed, netkit::PacketReliability reliability);
    // After the updates: their log line, and the initial state to those who lack it.
    void SendInitials(bool updated, bool broadcast);

    // What a send pass reads of every view comes first, in as few cache lines as it takes.
    NetworkViewID m_ViewID;
    PPtr<Ormel::Component> m_Observed;
    netkit::SystemAddress m_OwnerAddress{0, 0};
    int m_Group = 0;
    int m_StateSynchronization = kSyncReliableDelta;
    // The kind of the observed component, found once for its instance id.
    enum ObservedKind
    {
        kObservedOther = 0,
        kObservedRigidbody,
        kObservedTransform,
        kObservedAnimation,
        kObservedNotComponent
    };
    int m_ObservedKindID = 0;
    int m_ObservedKind = kObservedOther;
    bool m_InitialStateReceived = false;
    // The observed object as last resolved, for the instance id above; null until resolved
    // and once it is destroyed.
    Object* m_ObservedObject = nullptr;
    // The owner's bit in a send pass's players, for the pass generation and owner it was found for.
    uint64_t m_OwnerBits = 0;
    uint64_t m_OwnerBitsGeneration = 0;
    uint64_t m_OwnerBitsKey = 0;
    std::vector<uint8_t> m_LastSentState;
    PlayerIndexBits m_Scope;
    PlayerIndexBits m_InitialStateSent;
    std::vector<uint8_t> m_LastReceivedState;
};
