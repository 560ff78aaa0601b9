#include "Runtime/Network/NetworkView.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Misc/IAnimationStateNetworkProvider.h"
#include "Runtime/Misc/IPhysics.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkScriptCalls.h"
#include "Runtime/Network/StateStreamPacker.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace
{
// Up to this many animation states the records live on the stack.
const int kStackAnimationStates = 165;

// A transform's state: its local position, rotation and scale as one run of ten floats, each
// with its vector's threshold.
const float kTransformStateDeltas[10] = {0.00001f, 0.00001f, 0.00001f, 0.0001f, 0.0001f,
                                         0.0001f,  0.0001f,  0.00001f, 0.00001f, 0.00001f};

void SerializeTransformState(StateStreamPacker& packer, Transform& transform)
{
    const Vector3f& position = transform.GetLocalPosition();
    const Quaternionf& rotation = transform.GetLocalRotation();
    const Vector3f& scale = transform.GetLocalScale();
    float state[10] = {position.x, position.y, position.z, rotation.x, rotation.y,
                       rotation.z, rotation.w, scale.x,    scale.y,    scale.z};
    packer.Serialize(state, kTransformStateDeltas, 10);
    if (packer.IsReading() && packer.IsOk())
        transform.SetLocalTRSNormalized(Vector3f(state[0], state[1], state[2]),
                                        Quaternionf(state[3], state[4], state[5], state[6]),
                                        Vector3f(state[7], state[8], state[9]));
}

// A rigid body's state: position, rotation, velocity and angular velocity as one run of 13
// floats, each with its vector's threshold.
const float kRigidbodyStateDeltas[13] = {0.00001f, 0.00001f, 0.00001f, 0.0001f,  0.0001f,  0.0001f, 0.0001f,
                                         0.00001f, 0.00001f, 0.00001f, 0.00001f, 0.00001f, 0.00001f};

bool SerializeRigidbodyState(StateStreamPacker& packer, Ormel::Component& body)
{
    IPhysics* physics = GetPhysicsModule();
    if (physics == nullptr)
        return false;
    RigidbodyState state{};
    if (!packer.IsReading())
        physics->GetRigidbodyState(reinterpret_cast<Rigidbody&>(body), state);
    float values[13] = {state.position.x,        state.position.y,        state.position.z,
                        state.rotation.x,        state.rotation.y,        state.rotation.z,
                        state.rotation.w,        state.velocity.x,        state.velocity.y,
                        state.velocity.z,        state.angularVelocity.x, state.angularVelocity.y,
                        state.angularVelocity.z};
    packer.Serialize(values, kRigidbodyStateDeltas, 13);
    if (packer.IsReading() && packer.IsOk())
    {
        state.position = Vector3f(values[0], values[1], values[2]);
        state.rotation = Quaternionf(values[3], values[4], values[5], values[6]);
        state.velocity = Vector3f(values[7], values[8], values[9]);
        state.angularVelocity = Vector3f(values[10], values[11], values[12]);
        physics->SetRigidbodyState(reinterpret_cast<Rigidbody&>(body), state);
    }
    return true;
}

bool SerializeAnimationState(StateStreamPacker& packer, Ormel::Component& animation)
{
    IAnimationStateNetworkProvider* provider = GetAnimationStateNetworkProvider();
    if (provider == nullptr)
        return false;
    const int count = provider->GetNetworkAnimationStateCount(animation);
    if (count <= 0)
        return true;
    NetworkAnimationState onStack[kStackAnimationStates];
    std::vector<NetworkAnimationState> onHeap;
    NetworkAnimationState* records = onStack;
    if (count > kStackAnimationStates)
    {
        onHeap.resize(static_cast<size_t>(count));
        records = onHeap.data();
    }
    if (!packer.IsReading())
        provider->GetNetworkAnimationStates(animation, records, count);
    for (int i = 0; i < count; ++i)
    {
        bool enabled = records[i].enabled != 0;
        packer.Serialize(enabled);
        records[i].enabled = enabled ? 1 : 0;
        packer.Serialize(records[i].weight, 0.01f);
        packer.Serialize(records[i].time, 0.01f);
    }
    if (packer.IsReading() && packer.IsOk())
        provider->SetNetworkAnimationStates(animation, records, count);
    return true;
}

} // namespace

NetworkView::NetworkView(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode)
{
}

NetworkView::~NetworkView()
{
    ForgetObservedObject();
    if (NetworkManager* manager = GetNetworkManagerPtr())
        manager->RemoveView(*this);
}

template <class TransferFunction>
void NetworkView::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_StateSynchronization, "m_StateSynchronization");
    transfer.Transfer(m_Observed, "m_Observed");
    transfer.Transfer(m_ViewID, "m_ViewID");
}

void NetworkView::Reset()
{
    Super::Reset();
    if (GetObserved() == nullptr)
    {
        Ormel::GameObject* gameObject = GetGameObjectIfResolved();
        m_Observed = gameObject != nullptr ? gameObject->QueryComponent(kClassTransform) : nullptr;
    }
}

void NetworkView::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr)
        return;
    manager->AddToAllViews(*this);
    Ormel::GameObject* gameObject = GetGameObjectIfResolved();
    if (gameObject != nullptr && gameObject->IsActiveInHierarchy() && !IsWorldPlaying())
    {
        if (m_ViewID == NetworkViewID::Unassigned())
        {
            if (manager->GetDebugLevel() >= 1)
                LogString("Allocating scene view ID to new object");
            m_ViewID = manager->NextFreeSceneViewID();
        }
        else
            m_ViewID = manager->ValidateSceneViewID(*this, m_ViewID);
    }
    if ((mode & 1) != 0 && m_ViewID.IsScene())
        m_ViewID.levelPrefix = static_cast<uint32_t>(manager->GetLevelPrefix());
}

void NetworkView::AddToManager()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr)
        return;
    if (m_StateSynchronization != kSyncOff)
        manager->AddSyncedView(*this);
    else
        manager->AddUnsyncedView(*this);
}

void NetworkView::RemoveFromManager()
{
    if (NetworkManager* manager = GetNetworkManagerPtr())
        manager->RemoveFromSyncLists(*this);
}

void NetworkView::SetStateSynchronization(int mode)
{
    m_StateSynchronization = mode;
    if (IsAddedToManager())
        AddToManager();
}

Ormel::Component* NetworkView::GetObserved() const
{
    return m_Observed.Resolve();
}

void NetworkView::SetObserved(Ormel::Component* observed)
{
    m_Observed = observed;
}

void NetworkView::AssignViewID(const NetworkViewID& viewID)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr)
    {
        m_ViewID = viewID;
        return;
    }
    manager->NetworkLog(GetInstanceID(), "Assigning a view ID: old view ID '%s', new view ID '%s'\n",
                        m_ViewID.ToString().c_str(), viewID.ToString().c_str());
    if (manager->IsMine(viewID))
        m_OwnerAddress = manager->GetOwnAddress();
    else if (manager->IsServer())
        m_OwnerAddress = manager->GetPlayerAddress(manager->GetOwner(viewID));
    else
        m_OwnerAddress = netkit::SystemAddress{0, 0};
    const size_t indices = manager->GetInitIndexCount();
    if (indices == 0)
        m_Scope.Clear();
    else
        m_Scope.Resize(indices, true);
    m_ViewID = viewID;
}

bool NetworkView::IsInScopeGrowing(int initIndex)
{
    if (initIndex < 0)
        return false;
    SetScope(initIndex, true);
    return true;
}

void NetworkView::SetScope(int initIndex, bool inScope)
{
    if (initIndex < 0)
        return;
    NetworkManager* manager = GetNetworkManagerPtr();
    const bool within = static_cast<size_t>(initIndex) < m_Scope.Size();
    m_Scope.Set(static_cast<size_t>(initIndex), inScope);
    // Out of scope the player misses the deltas, which are taken against the last state sent
    // to everyone: back in scope it must start again from the full state.
    if (!inScope && static_cast<size_t>(initIndex) < m_InitialStateSent.Size())
        m_InitialStateSent.Set(static_cast<size_t>(initIndex), false);
    if (manager != nullptr)
        manager->NetworkInfo(GetInstanceID(), within ? "Scope index %d is now %s scope for %s"
                                                     : "New scope index %d is now %s scope for %s",
                             initIndex, inScope ? "in" : "out of", m_ViewID.ToString().c_str());
}

void NetworkView::SetInitialStateSent(int initIndex, bool sent)
{
    if (initIndex < 0)
        return;
    if (static_cast<size_t>(initIndex) < m_InitialStateSent.Size())
    {
        m_InitialStateSent.Set(static_cast<size_t>(initIndex), sent);
        if (NetworkManager* manager = GetNetworkManagerPtr())
            manager->NetworkInfo(GetInstanceID(), "Initial state being sent to index %d", initIndex);
    }
    else if (sent)
        m_InitialStateSent.Set(static_cast<size_t>(initIndex), true);
}

void NetworkView::ResetNetworkState()
{
    m_InitialStateSent.Clear();
    m_OwnerAddress = netkit::SystemAddress{0, 0};
}

void NetworkView::ResetSession()
{
    m_ViewID = NetworkViewID::Unassigned();
    m_OwnerAddress = netkit::SystemAddress{0, 0};
    m_InitialStateReceived = false;
    m_OwnerBits = 0;
    m_OwnerBitsGeneration = 0;
    m_OwnerBitsKey = 0;
    m_LastSentState.clear();
    m_Scope.Clear();
    m_InitialStateSent.Clear();
    m_LastReceivedState.clear();
}

void NetworkView::OnObservedObjectEvent(void* userData, Object* sender, int eventKind)
{
    NetworkView* view = static_cast<NetworkView*>(userData);
    // The object's callbacks are freed with it: nothing to remove.
    if (eventKind == kObjectEventWillDestroy && view->m_ObservedObject == sender)
        view->m_ObservedObject = nullptr;
}

void NetworkView::ForgetObservedObject()
{
    if (m_ObservedObject != nullptr)
        m_ObservedObject->RemoveEventCallback(OnObservedObjectEvent, this);
    m_ObservedObject = nullptr;
}

Object* NetworkView::ResolveObservedObject()
{
    ForgetObservedObject();
    Object* object = PPtrToObject(m_Observed.GetInstanceID());
    if (object == nullptr)
        return nullptr;
    // An instance id names one object of one class for good: the kind found for it once
    // stands for every class test after.
    if (object->GetInstanceID() != m_ObservedKindID || m_ObservedKindID == 0)
    {
        m_ObservedKindID = object->GetInstanceID();
        m_ObservedKind = !object->IsDerivedFrom(Ormel::Component::kClassID) ? kObservedNotComponent
                         : object->IsDerivedFrom(kClassRigidbody)           ? kObservedRigidbody
                         : object->IsDerivedFrom(kClassTransform)           ? kObservedTransform
                         : object->IsDerivedFrom(kClassAnimation)           ? kObservedAnimation
                                                                            : kObservedOther;
    }
    // Kept, without a lookup a pass, until the object is destroyed (its destruction event
    // forgets it) or another one is observed.
    m_ObservedObject = object;
    object->AddEventCallback(OnObservedObjectEvent, this);
    return object;
}

bool NetworkView::SerializeObserved(StateStreamPacker& packer, const NetworkMessageInfo& info, bool& unsupported)
{
    unsupported = false;
    Object* object = m_ObservedObject;
    if (object == nullptr || m_Observed.GetInstanceID() != m_ObservedKindID)
    {
        object = ResolveObservedObject();
        if (object == nullptr)
            return false;
    }
    if (m_ObservedKind == kObservedNotComponent)
        return false;
    Ormel::Component& observed = static_cast<Ormel::Component&>(*object);
    if (m_ObservedKind == kObservedTransform)
    {
        SerializeTransformState(packer, static_cast<Transform&>(observed));
        return true;
    }
    if (m_ObservedKind == kObservedRigidbody)
        return SerializeRigidbodyState(packer, observed);
    if (m_ObservedKind == kObservedAnimation)
        return SerializeAnimationState(packer, observed);
    // A script serialises itself through "OnSerializeNetworkView", which the scripting bridge runs.
    if (const NetworkScriptCalls* calls = GetNetworkScriptCalls(); calls != nullptr && calls->serializeScript != nullptr)
    {
        bool handled = false;
        const bool ran = calls->serializeScript(observed, packer, info, handled);
        if (handled)
            return ran;
    }
    unsupported = true;
    return false;
}

bool NetworkView::PackState(NetworkManager& manager, netkit::BitStream& stream, std::vector<uint8_t>* record,
                            const std::vector<uint8_t>* previous, int messageID)
{
    stream.Reset();
    // The header as bytes, in one copy: the proxy's id for a client behind one, the timestamp
    // prefix, the message id and the view id's compact form (16 or 32 bits, so the state
    // starts on a byte boundary).
    uint8_t header[16];
    size_t size = 0;
    if (manager.IsClient() && manager.GetUseProxy())
        header[size++] = kNetworkProxyClientMessage;
    header[size++] = netkit::kIDTimestamp;
    const uint64_t time = manager.GetStateTimeMS();
    for (int shift = 56; shift >= 0; shift -= 8)
        header[size++] = static_cast<uint8_t>(time >> shift);
    header[size++] = static_cast<uint8_t>(messageID);
    uint32_t idValue = 0;
    const uint32_t idBits = m_ViewID.CompactBits(idValue);
    if (idBits == 32)
    {
        header[size++] = static_cast<uint8_t>(idValue >> 24);
        header[size++] = static_cast<uint8_t>(idValue >> 16);
    }
    if (idBits != 0)
    {
        header[size++] = static_cast<uint8_t>(idValue >> 8);
        header[size++] = static_cast<uint8_t>(idValue);
    }
    stream.WriteBytes(header, size);
    if (idBits == 0)
        // No compact form: the unassigned id goes out, with the error naming this one.
        m_ViewID.Write(stream);
    NetworkMessageInfo info;
    info.viewID = m_ViewID;
    bool unsupported = false;
    bool changed = false;
    if (record != nullptr)
    {
        if (record != previous)
            record->clear();
        StateStreamPacker packer(stream, previous != nullptr ? previous->data() : nullptr,
                                 previous != nullptr ? static_cast<int>(previous->size()) : 0, record, false);
        // An observed transform already resolved, the common case, without the call.
        if (m_ObservedObject != nullptr && m_ObservedKind == kObservedTransform &&
            m_Observed.GetInstanceID() == m_ObservedKindID)
        {
            SerializeTransformState(packer, static_cast<Transform&>(static_cast<Ormel::Component&>(*m_ObservedObject)));
            changed = packer.HasChanged();
        }
        else
            changed = SerializeObserved(packer, info, unsupported) && packer.HasChanged();
    }
    else
    {
        StateStreamPacker packer(stream, false);
        changed = SerializeObserved(packer, info, unsupported) && packer.HasChanged();
    }
    if (unsupported)
        manager.NetworkError(GetInstanceID(), "Network view %s observes a component of a kind that cannot be synchronised",
                             m_ViewID.ToString().c_str());
    return changed;
}

void NetworkView::SendTo(const netkit::BitStream& packet, bool relayed, const netkit::SystemAddress& address,
                         bool initial)
{
    NetworkManager& manager = *GetNetworkManagerPtr();
    const netkit::PacketReliability reliability = initial || m_StateSynchronization == kSyncReliableDelta
                                                      ? netkit::kReliableOrdered
                                                      : netkit::kUnreliableSequenced;
    if (!relayed)
    {
        if (!manager.GetPeer().Send(packet, netkit::kHighPriority, reliability, 0, address, false))
            manager.NetworkError(GetInstanceID(), "%s", initial ? "Failed to send initial update" : "Failed to send state update");
        return;
    }
    netkit::BitStream proxied;
    proxied.WriteUInt8(kNetworkProxyServerMessage);
    proxied.WriteSystemAddress(address);
    proxied.WriteBytes(packet.GetData(), packet.GetNumberOfBytesUsed());
    const bool sent = manager.GetPeer().Send(proxied, netkit::kHighPriority, reliability, 0, manager.GetProxyAddress(), false);
    manager.NetworkLog(GetInstanceID(),
                       initial ? "Sending initial state relay message through proxy, destination is %s"
                               : "Sending state update relay message through proxy, destination is %s",
                       address.ToString().c_str());
    if (!sent)
        manager.NetworkError(GetInstanceID(), "%s",
                             initial ? "Failed to send relayed initial update" : "Failed to send relayed state update");
}

namespace NetworkViewSending
{
struct Recipient
{
    netkit::SystemAddress address;
    bool relayed;
};
// Main thread only: the list and the packet are reused from pass to pass.
std::vector<Recipient> s_Initials;
netkit::BitStream s_Packet;
} // namespace NetworkViewSending

void NetworkView::SendUpdate(const netkit::SystemAddress& address, bool relayed, netkit::PacketReliability reliability)
{
    // Direct recipients straight to the kit; relayed ones through the proxy's form.
    if (relayed)
        SendTo(NetworkViewSending::s_Packet, true, address, false);
    else if (!GetNetworkManagerPtr()->GetPeer().Send(NetworkViewSending::s_Packet, netkit::kHighPriority, reliability,
                                                     0, address, false))
        GetNetworkManagerPtr()->NetworkError(GetInstanceID(), "Failed to send state update");
}

void NetworkView::SendInitials(bool updated, bool broadcast)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (updated && manager->GetDebugLevel() >= 2)
        manager->NetworkLog(GetInstanceID(), "Sending generic state update, broadcast %s, view ID '%s'\n",
                            broadcast ? "on" : "off", m_ViewID.ToString().c_str());
    if (NetworkViewSending::s_Initials.empty())
        return;
    const bool delta = m_StateSynchronization == kSyncReliableDelta;
    std::vector<uint8_t> recorded;
    const std::vector<uint8_t> empty;
    PackState(*manager, NetworkViewSending::s_Packet, delta ? &recorded : nullptr, delta ? &empty : nullptr,
              kNetworkStateUpdateInitial);
    for (const NetworkViewSending::Recipient& recipient : NetworkViewSending::s_Initials)
        SendTo(NetworkViewSending::s_Packet, recipient.relayed, recipient.address, true);
    if (manager->GetDebugLevel() >= 2)
        manager->NetworkLog(GetInstanceID(), "Sending generic initial state update, broadcast %s, view ID '%s'\n",
                            broadcast ? "on" : "off", m_ViewID.ToString().c_str());
    m_LastSentState.swap(recorded);
}

void NetworkView::SendStateByIndexMask(const StateSendPass& pass)
{
    using NetworkViewSending::s_Initials;
    s_Initials.clear();
    const uint64_t ownerKey = StateSendPass::AddressKey(m_OwnerAddress);
    if (m_OwnerBitsGeneration != pass.generation || m_OwnerBitsKey != ownerKey)
    {
        uint64_t owner = 0;
        for (int i = 0; i <= pass.highestInitIndex; ++i)
            owner |= static_cast<uint64_t>(pass.addressKeys[i] == ownerKey) << i;
        m_OwnerBits = owner;
        m_OwnerBitsGeneration = pass.generation;
        m_OwnerBitsKey = ownerKey;
    }
    const uint64_t eligible = m_Group >= 0 && m_Group <= 31 ? pass.groupPlayers[m_Group] & ~m_OwnerBits : 0;
    const uint64_t inScope = eligible & m_Scope.FirstWord();
    const uint64_t initials = inScope & ~m_InitialStateSent.FirstWord();
    uint64_t updates = inScope & ~initials;
    for (uint64_t bits = initials; bits != 0; bits &= bits - 1)
    {
        const int index = __builtin_ctzll(bits);
        s_Initials.push_back({pass.addresses[index], ((pass.relayed >> index) & 1) != 0});
        SetInitialStateSent(index, true);
    }
    bool updated = false;
    if (updates != 0)
    {
        const bool delta = m_StateSynchronization == kSyncReliableDelta;
        // In place: the last state sent becomes this pass's, which only differs when it changed.
        updated = PackState(*pass.manager, NetworkViewSending::s_Packet, delta ? &m_LastSentState : nullptr,
                            delta ? &m_LastSentState : nullptr, kNetworkStateUpdate);
        if (!updated)
            updates = 0;
        const netkit::PacketReliability reliability = delta ? netkit::kReliableOrdered : netkit::kUnreliableSequenced;
        netkit::PeerInterface& peer = *pass.peer;
        if ((updates & pass.relayed) == 0)
        {
            // Every recipient direct: the same packet handed to the kit once for all of them.
            for (uint64_t failed = peer.SendToEach(NetworkViewSending::s_Packet, netkit::kHighPriority, reliability, 0,
                                                   pass.addresses, updates);
                 failed != 0; failed &= failed - 1)
                pass.manager->NetworkError(GetInstanceID(), "Failed to send state update");
            updates = 0;
        }
        for (; updates != 0; updates &= updates - 1)
        {
            const int index = __builtin_ctzll(updates);
            SendUpdate(pass.addresses[index], ((pass.relayed >> index) & 1) != 0, reliability);
        }
    }
    // Nothing to log and no initial state to send: nothing more to do.
    if (initials != 0 || (updated && pass.manager->GetDebugLevel() >= 2))
        SendInitials(updated, true);
}

void NetworkView::SendState(const netkit::SystemAddress& target, bool broadcast, const StateSendPass* pass)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr)
        return;
    const bool client = manager->IsClient();
    if (pass != nullptr && pass->byIndexMask && broadcast && !client && target == m_OwnerAddress &&
        static_cast<int>(m_Scope.Size()) > pass->highestInitIndex)
    {
        SendStateByIndexMask(*pass);
        return;
    }
    using NetworkViewSending::s_Initials;
    s_Initials.clear();
    // Sending changes no player record, so the table is walked where it is.
    const std::vector<ConnectedPlayer>& players = manager->GetPlayers();
    const uint32_t groupBit = m_Group >= 0 && m_Group <= 31 ? 1u << m_Group : 0u;
    const bool delta = m_StateSynchronization == kSyncReliableDelta;
    const netkit::PacketReliability reliability = delta ? netkit::kReliableOrdered : netkit::kUnreliableSequenced;
    // The update is packed once, when its first recipient comes up: 0 not yet, 1 changed (sent
    // to each recipient), -1 unchanged (sent to none).
    int packed = 0;
    for (const ConnectedPlayer& player : players)
    {
        if (!client && ((player.sendGroupMask & groupBit) == 0 ||
                        (broadcast ? player.address == target : player.address != target)))
            continue;
        if (!IsInScope(player.initIndex))
            continue;
        if (!IsInitialStateSent(player.initIndex))
        {
            s_Initials.push_back({player.address, player.relayed});
            SetInitialStateSent(player.initIndex, true);
            continue;
        }
        if (packed == 0)
            // In place: the last state sent becomes this pass's, which only differs when it changed.
            packed = PackState(*manager, NetworkViewSending::s_Packet, delta ? &m_LastSentState : nullptr,
                               delta ? &m_LastSentState : nullptr, kNetworkStateUpdate)
                         ? 1
                         : -1;
        if (packed > 0)
            SendUpdate(player.address, player.relayed, reliability);
    }
    SendInitials(packed > 0, broadcast);
}

void NetworkView::ReceiveState(netkit::BitStream& stream, const NetworkMessageInfo& info, int messageID)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (messageID == kNetworkStateUpdateInitial)
    {
        m_InitialStateReceived = true;
        m_LastReceivedState.clear();
    }
    else if (m_StateSynchronization == kSyncReliableDelta && !m_InitialStateReceived)
    {
        if (manager != nullptr)
            manager->NetworkError(GetInstanceID(),
                                  "Received state update for view ID %s but no initial state has ever been sent. "
                                  "Ignoring message.\n",
                                  m_ViewID.ToString().c_str());
        return;
    }
    std::vector<uint8_t> recorded;
    bool unsupported = false;
    bool gone = false;
    if (m_StateSynchronization == kSyncReliableDelta)
    {
        StateStreamPacker packer(stream, m_LastReceivedState.data(), static_cast<int>(m_LastReceivedState.size()),
                                 &recorded, true);
        gone = !SerializeObserved(packer, info, unsupported) && !unsupported;
    }
    else
    {
        StateStreamPacker packer(stream, true);
        gone = !SerializeObserved(packer, info, unsupported) && !unsupported;
    }
    if (unsupported)
        ReportLogMessage("Network View synchronization error. Received packet but the observed class is not supported "
                         "as a synchronization type",
                         0, "", __LINE__, kLogModeError, GetInstanceID(), 0);
    else if (gone && GetObserved() == nullptr)
        ReportLogMessage("Receiving state for an object whose network view exists but the observed object no longer "
                         "exists",
                         0, "", __LINE__, kLogModeInfo, GetInstanceID(), 0);
    if (manager != nullptr && manager->GetDebugLevel() >= 2)
        manager->NetworkLog(GetInstanceID(), "Received state update for view ID %s\n", m_ViewID.ToString().c_str());
    m_LastReceivedState.swap(recorded);
}

ORMEL_IMPLEMENT_TRANSFER(NetworkView)
ORMEL_IMPLEMENT_CLASS(NetworkView, nullptr, nullptr, nullptr);
