#include "tests/fuzz/NetworkPacketHarness.h"

#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Misc/IAnimationStateNetworkProvider.h"
#include "Runtime/Misc/IPhysics.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/StateStreamPacker.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "tests/Runtime/Network/FakePeer.h"

namespace
{
const netkit::SystemAddress kFuzzServer = LoopbackAddress(25000);
const netkit::SystemAddress kFuzzClient = LoopbackAddress(5001);

void ReadPackedValues(const uint8_t* data, size_t size, NetworkFuzzReport& report)
{
    // The first half is the previous state, the rest the stream.
    const size_t half = size / 2;
    netkit::BitStream stream(data + half, size - half);
    std::vector<uint8_t> next;
    StateStreamPacker packer(stream, data, static_cast<int>(half), &next, true);
    bool flag = false;
    int8_t small = 0;
    int32_t whole = 0;
    float real = 0;
    Vector3f vector;
    Quaternionf rotation;
    NetworkViewID viewID;
    uint8_t block[16];
    int length = 16;
    packer.Serialize(flag);
    packer.Serialize(small);
    packer.Serialize(whole);
    packer.Serialize(real, 0.5f);
    packer.Serialize(vector, 0.0f);
    packer.Serialize(rotation, 1.0f);
    packer.Serialize(viewID);
    packer.Serialize(block, length, 16);
    report.valuesRead += packer.IsOk() ? 8 : 0;
    // Without delta too.
    netkit::BitStream plain(data, size);
    StateStreamPacker direct(plain, true);
    direct.Serialize(whole);
    direct.Serialize(viewID);
    report.valuesRead += direct.IsOk() ? 2 : 0;
}

// What the client's view observes in the packet modes.
enum class FuzzObserved
{
    kTransform,
    kRigidbody,
    kAnimation
};

AnimationClip* MakeFuzzClip(const char* name)
{
    auto* clip =
        static_cast<AnimationClip*>(CreateObjectOfClass(kClassAnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
    clip->SetName(name);
    clip->AfterLoad(kAfterLoadDefault);
    return clip;
}

// A view's state as a peer sends it: the timestamp, the id, the view id, then the state
// through the packer (against nothing for an initial state).
void WriteStatePacket(netkit::BitStream& packet, int messageID, FuzzObserved observed, float shift)
{
    packet.WriteUInt8(netkit::kIDTimestamp);
    packet.WriteUInt64(1000);
    packet.WriteUInt8(static_cast<uint8_t>(messageID));
    NetworkViewID::Allocated(60).Write(packet);
    std::vector<uint8_t> none, recorded;
    StateStreamPacker packer(packet, none.data(), 0, &recorded, false);
    Vector3f position(4 + shift, 5, 6), other(1, 1, 1);
    Quaternionf rotation(0, 0, 0, 1);
    if (observed == FuzzObserved::kAnimation)
    {
        // Two states: enabled, weight, time each.
        for (int i = 0; i < 2; ++i)
        {
            bool enabled = i == 0;
            float weight = 1.0f, time = 0.5f + shift;
            packer.Serialize(enabled);
            packer.Serialize(weight, 0.01f);
            packer.Serialize(time, 0.01f);
        }
        return;
    }
    packer.Serialize(position, 0.00001f);
    packer.Serialize(rotation, 0.0001f);
    if (observed == FuzzObserved::kRigidbody)
    {
        // Velocity and angular velocity.
        packer.Serialize(other, 0.00001f);
        packer.Serialize(other, 0.00001f);
    }
    else
        packer.Serialize(other, 0.00001f);
}

// What every input meets, built once and set back after each input to the state a new one
// has: the network manager over its stand-in peer and, for the packet modes, the object whose
// view the input updates (with the time and physics managers for a body, the two clips for an
// animation). Making and destroying them for every input was most of the harness's work; the
// object is made again only when an input needs another kind (or destroyed it).
struct NetworkFuzzStage
{
    NetworkManager* manager = nullptr;
    FakePeer* peer = nullptr;
    // The object of the packet modes, and what its view observes.
    bool hasHolder = false;
    FuzzObserved observed = FuzzObserved::kTransform;
    Ormel::GameObject* holder = nullptr;
    InstanceID holderID = InstanceID();
    NetworkView* view = nullptr;
    TimeManager* time = nullptr;
    PhysicsManager* physics = nullptr;
    std::vector<AnimationClip*> clips;
    // The observed component's state as new, which the input may move.
    RigidbodyState newBody{};
    NetworkAnimationState newStates[2] = {};
};
NetworkFuzzStage s_FuzzStage;

// The kind's managers and clips: the object itself has been destroyed, by the stage or by an
// input (a remote destroy of its view).
void ForgetFuzzHolder(NetworkFuzzStage& stage)
{
    for (AnimationClip* clip : stage.clips)
        DeleteObject(clip);
    stage.clips.clear();
    if (stage.physics != nullptr)
    {
        SetManagerInContext(kPhysicsManagerSlot, nullptr);
        DeleteObject(stage.physics);
        SetManagerInContext(kTimeManagerSlot, nullptr);
        DeleteObject(stage.time);
        stage.physics = nullptr;
        stage.time = nullptr;
    }
    stage.holder = nullptr;
    stage.view = nullptr;
    stage.hasHolder = false;
}

bool FuzzHolderAlive(const NetworkFuzzStage& stage)
{
    return stage.hasHolder && FindObjectByInstanceID(stage.holderID) == stage.holder;
}

void DropFuzzHolder(NetworkFuzzStage& stage)
{
    if (FuzzHolderAlive(stage))
        DestroyObjectHighLevel(stage.holder);
    ForgetFuzzHolder(stage);
}

// A game object whose view observes its transform, a body on the physics kit (received
// through the physics module) or a legacy animation of two clips; its components in the order
// an input's component index names them: transform, view, the observed component.
void BuildFuzzHolder(NetworkFuzzStage& stage, FuzzObserved observed)
{
    Ormel::GameObject* holder =
        static_cast<Ormel::GameObject*>(CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
    holder->Reset();
    CreateAndAddComponent(*holder, kClassTransform, nullptr);
    NetworkView* view = static_cast<NetworkView*>(CreateAndAddComponent(*holder, kClassNetworkView, nullptr));
    holder->Activate();
    view->SetObserved(holder->GetTransform());
    if (observed == FuzzObserved::kRigidbody)
    {
        stage.time = static_cast<TimeManager*>(CreateGameManagerFromCode(kClassTimeManager));
        SetManagerInContext(kTimeManagerSlot, stage.time);
        stage.physics = static_cast<PhysicsManager*>(CreateGameManagerFromCode(kClassPhysicsManager));
        SetManagerInContext(kPhysicsManagerSlot, stage.physics);
        stage.physics->AfterLoad(kAfterLoadDefault);
        view->SetObserved(CreateAndAddComponent(*holder, kClassRigidbody, nullptr));
        if (GetPhysicsModule() != nullptr)
            GetPhysicsModule()->GetRigidbodyState(*static_cast<Rigidbody*>(view->GetObserved()), stage.newBody);
    }
    else if (observed == FuzzObserved::kAnimation)
    {
        auto* animation = static_cast<Animation*>(CreateAndAddComponent(*holder, kClassAnimation, nullptr));
        for (const char* name : {"walk", "run"})
        {
            stage.clips.push_back(MakeFuzzClip(name));
            animation->AddClip(stage.clips.back()->GetInstanceID());
        }
        view->SetObserved(animation);
        if (GetAnimationStateNetworkProvider() != nullptr)
            GetAnimationStateNetworkProvider()->GetNetworkAnimationStates(*animation, stage.newStates, 2);
    }
    stage.holder = holder;
    stage.holderID = holder->GetInstanceID();
    stage.view = view;
    stage.observed = observed;
    stage.hasHolder = true;
}

// The stage made ready for an input: its manager current, and the object of the kind the
// input needs (none for the tester's and the master server's replies).
NetworkFuzzStage& PrepareFuzzStage(bool wantsHolder, FuzzObserved observed)
{
    NetworkFuzzStage& stage = s_FuzzStage;
    if (stage.manager == nullptr)
        stage.manager = MakeManagerOverFakePeer(kFuzzServer, stage.peer);
    SetManagerInContext(kNetworkManagerSlot, stage.manager);
    if (stage.hasHolder && (!wantsHolder || stage.observed != observed || !FuzzHolderAlive(stage)))
        DropFuzzHolder(stage);
    if (wantsHolder && !stage.hasHolder)
        BuildFuzzHolder(stage, observed);
    return stage;
}

// After an input: the stage as new again, and no manager current (as between inputs before).
void SettleFuzzStage(NetworkFuzzStage& stage)
{
    if (stage.hasHolder && !FuzzHolderAlive(stage))
        ForgetFuzzHolder(stage);
    stage.manager->ResetSession();
    if (stage.hasHolder)
    {
        stage.view->ResetSession();
        stage.holder->GetTransform()->SetLocalTRSNormalized(Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1),
                                                           Vector3f(1, 1, 1));
        Ormel::Component& observed = *stage.view->GetObserved();
        if (stage.observed == FuzzObserved::kRigidbody && GetPhysicsModule() != nullptr)
            GetPhysicsModule()->SetRigidbodyState(static_cast<Rigidbody&>(observed), stage.newBody);
        else if (stage.observed == FuzzObserved::kAnimation && GetAnimationStateNetworkProvider() != nullptr)
            GetAnimationStateNetworkProvider()->SetNetworkAnimationStates(observed, stage.newStates, 2);
    }
    FakePeer& peer = *stage.peer;
    for (netkit::Packet* packet : peer.incoming)
        peer.DeallocatePacket(packet);
    peer.incoming.clear();
    peer.sent.clear();
    peer.closed.clear();
    peer.connects.clear();
    peer.active = false;
    peer.refuseSends = false;
    peer.shutdowns = 0;
    peer.password.clear();
    peer.onSend = nullptr;
    SetManagerInContext(kNetworkManagerSlot, nullptr);
}

// What the peer sent for the input, as a digest of each packet's target, reliability, length
// and message id (behind a timestamp, the id after it): the times in them differ from run to run.
uint64_t DigestSentPackets(const FakePeer& peer)
{
    uint64_t digest = 1469598103934665603ull;
    auto mix = [&digest](uint64_t value) { digest = (digest ^ value) * 1099511628211ull; };
    for (const SentPacket& packet : peer.sent)
    {
        mix(packet.target.binaryAddress);
        mix(packet.target.port);
        mix(static_cast<uint64_t>(packet.reliability));
        mix(packet.bytes.size());
        if (!packet.bytes.empty())
            mix(packet.bytes[0] == netkit::kIDTimestamp && packet.bytes.size() > 9 ? packet.bytes[9] : packet.bytes[0]);
    }
    return digest;
}

void DispatchPacket(bool asServer, FuzzObserved observed, const uint8_t* data, size_t size, NetworkFuzzReport& report,
                    bool throughProxy = false)
{
    NetworkFuzzStage& stage = PrepareFuzzStage(true, observed);
    NetworkManager* manager = stage.manager;
    FakePeer* peer = stage.peer;
    NetworkView* view = stage.view;
    Ormel::GameObject* holder = stage.holder;
    peer->own = asServer ? kFuzzServer : kFuzzClient;
    manager->SetDebugLevel(2);
    const netkit::SystemAddress proxy = LoopbackAddress(10746);
    if (throughProxy)
    {
        manager->SetProxyAddress(proxy);
        manager->SetUseProxy(true);
    }
    view->SetViewID(NetworkViewID::Allocated(60));
    // The object doubles as the prefab of asset {1, 2, 3, 4}.
    NetworkAssetGUID guid;
    guid.data[0] = 1;
    guid.data[1] = 2;
    guid.data[2] = 3;
    guid.data[3] = 4;
    manager->GetAssetToPrefab()[guid] = PPtr<Ormel::GameObject>(holder);
    const netkit::SystemAddress from = asServer ? kFuzzClient : kFuzzServer;
    if (asServer)
    {
        manager->StartServer(8, 25000);
        netkit::BitStream request;
        request.WriteUInt8(kNetworkClientInitRequest);
        request.WriteInt32(1);
        peer->Queue(from, request);
    }
    else
    {
        manager->Connect("127.0.0.1", 25000);
        peer->Queue(from, std::vector<uint8_t>{netkit::kIDConnectionRequestAccepted});
    }
    manager->NetworkFrameUpdate();
    if (observed != FuzzObserved::kTransform)
    {
        // The view has its initial state, so that updates are read against it.
        netkit::BitStream initial;
        WriteStatePacket(initial, kNetworkStateUpdateInitial, observed, 0.0f);
        peer->Queue(from, initial);
        manager->NetworkFrameUpdate();
    }
    peer->Queue(throughProxy ? proxy : from, std::vector<uint8_t>(data, data + size));
    manager->NetworkFrameUpdate();
    report.packets += 1;
    report.sentDigest = DigestSentPackets(*peer);
    // A remote destroy of the view may have taken the object with it.
    const bool holderAlive = FuzzHolderAlive(stage);
    report.objectDestroyed = !holderAlive;
    // A state that moved from the harness's initial one counts as a value read.
    if (holderAlive && observed == FuzzObserved::kRigidbody && GetPhysicsModule() != nullptr)
    {
        RigidbodyState state;
        GetPhysicsModule()->GetRigidbodyState(*static_cast<Rigidbody*>(view->GetObserved()), state);
        report.valuesRead += state.position.x != 4.0f ? 1 : 0;
    }
    else if (holderAlive && observed == FuzzObserved::kAnimation && GetAnimationStateNetworkProvider() != nullptr)
    {
        NetworkAnimationState states[2] = {};
        GetAnimationStateNetworkProvider()->GetNetworkAnimationStates(*view->GetObserved(), states, 2);
        report.valuesRead += states[0].time != 0.5f ? 1 : 0;
    }
    // Copies the input made leave with the manager's views.
    std::vector<Ormel::GameObject*> made;
    for (NetworkView* other : manager->GetAllViews())
        if ((!holderAlive || other != view) && other->GetGameObjectIfResolved() != nullptr)
            made.push_back(other->GetGameObjectIfResolved());
    for (Ormel::GameObject* copy : made)
        DestroyObjectHighLevel(copy);
    SettleFuzzStage(stage);
}
FakePeer* s_FuzzTesterPeer = nullptr;
std::unique_ptr<netkit::PeerInterface> MakeFuzzTesterPeer()
{
    auto peer = std::make_unique<FakePeer>();
    s_FuzzTesterPeer = peer.get();
    return peer;
}

// A reply to a connection test: the test started (a NAT-type test for an even second byte,
// else the port test) and accepted, then the input as the tester's packet.
void DispatchTesterReply(const uint8_t* data, size_t size, NetworkFuzzReport& report)
{
    NetworkFuzzStage& stage = PrepareFuzzStage(false, FuzzObserved::kTransform);
    NetworkManager* manager = stage.manager;
    stage.peer->own = kFuzzServer;
    manager->SetDebugLevel(2);
    const netkit::SystemAddress tester = LoopbackAddress(10737);
    manager->SetConnectionTesterAddress(tester);
    NetworkManager::SetConnectionTesterPeerFactory(MakeFuzzTesterPeer);
    manager->TestConnection(size == 0 || (data[0] & 1) == 0);
    if (s_FuzzTesterPeer != nullptr)
    {
        s_FuzzTesterPeer->Queue(tester, std::vector<uint8_t>{netkit::kIDConnectionRequestAccepted});
        manager->NetworkFrameUpdate();
        if (size > 0)
            s_FuzzTesterPeer->Queue(tester, std::vector<uint8_t>(data + 1, data + size));
        manager->NetworkFrameUpdate();
        report.packets += 1;
        // A finished test counts as a value read.
        report.valuesRead += manager->GetTestStatus() != -1 ? 1 : 0;
    }
    report.sentDigest = DigestSentPackets(*stage.peer);
    NetworkManager::SetConnectionTesterPeerFactory(nullptr);
    SettleFuzzStage(stage);
    s_FuzzTesterPeer = nullptr;
}
FakePeer* s_FuzzQueryPeer = nullptr;
std::unique_ptr<netkit::PeerInterface> MakeFuzzQueryPeer()
{
    auto peer = std::make_unique<FakePeer>();
    s_FuzzQueryPeer = peer.get();
    return peer;
}

// A master server's reply: to a client's host-list query on the interface's own peer (the
// next byte even), or to a registered server through its game peer (odd).
void DispatchMasterServerReply(const uint8_t* data, size_t size, NetworkFuzzReport& report)
{
    const bool server = size > 0 && (data[0] & 1) != 0;
    NetworkFuzzStage& stage = PrepareFuzzStage(false, FuzzObserved::kTransform);
    NetworkManager* manager = stage.manager;
    FakePeer* peer = stage.peer;
    peer->own = kFuzzServer;
    manager->SetDebugLevel(2);
    MasterServerInterface::SetPeerFactory(MakeFuzzQueryPeer);
    auto* master = static_cast<MasterServerInterface*>(CreateGameManagerFromCode(kClassMasterServerInterface));
    SetManagerInContext(kMasterServerInterfaceSlot, master);
    const netkit::SystemAddress endpoint = LoopbackAddress(23466);
    master->SetMasterServerAddress(endpoint);
    std::vector<uint8_t> reply(size > 0 ? data + 1 : data, data + size);
    if (server)
    {
        manager->StartServer(8, 25000);
        master->RegisterHost("kart", "Pit", "");
        peer->Queue(endpoint, reply);
        manager->NetworkFrameUpdate();
    }
    else
    {
        master->QueryHostList("kart");
        s_FuzzQueryPeer->Queue(endpoint, std::vector<uint8_t>{netkit::kIDConnectionRequestAccepted});
        s_FuzzQueryPeer->Queue(endpoint, reply);
        master->NetworkFrameUpdate();
    }
    report.packets += 1;
    report.valuesRead += static_cast<int>(master->GetHostList().size()) + (master->GetRowIdentifier() != -1 ? 1 : 0);
    SetManagerInContext(kMasterServerInterfaceSlot, nullptr);
    DeleteObject(master);
    MasterServerInterface::SetPeerFactory(nullptr);
    s_FuzzQueryPeer = nullptr;
    report.sentDigest = DigestSentPackets(*peer);
    SettleFuzzStage(stage);
}
// The stage as an input finds it, in words: whatever of the manager, its peer, the view and
// the object an input can change and a getter shows.
std::string DescribeFuzzStage(NetworkFuzzStage& stage)
{
    std::ostringstream text;
    text.precision(9);
    NetworkManager& manager = *stage.manager;
    text << "peer type " << manager.GetPeerType() << ", player " << manager.GetPlayerID() << ", highest "
         << manager.GetHighestPlayerID() << ", players " << manager.GetPlayerCount() << ", debug "
         << manager.GetDebugLevel() << ", send rate " << manager.GetSendRate() << ", last send "
         << manager.GetLastSendTime() << ", queue " << manager.IsMessageQueueRunning() << ", prefix "
         << manager.GetLevelPrefix() << ", send groups " << manager.GetEnabledSendGroups() << ", server "
         << manager.GetServerAddress().ToString() << ", facilitator " << manager.GetFacilitatorAddress().ToString()
         << ", tester " << manager.GetConnectionTesterAddress().ToString() << ", proxy "
         << manager.GetProxyAddress().ToString() << ", use proxy " << manager.GetUseProxy() << ", nat "
         << manager.GetUseNat() << ", waiting " << manager.IsWaitingForNATConnection() << ", connections "
         << manager.GetMaxConnections() << ", test " << manager.GetTestStatus() << ", test running "
         << (manager.GetConnectionTester() != nullptr) << ", relay " << manager.GetRelayPort() << ", pings "
         << manager.GetQueuedPingCount() << ", init indices " << manager.GetInitIndexCount() << ", buffered "
         << manager.GetRPCBuffer().size() << " of " << manager.GetMaximumBufferedRPCs() << ", prefabs "
         << manager.GetAssetToPrefab().size() << "/" << manager.GetPrefabToAsset().size() << ", minimum ids "
         << manager.GetMinimumAllocatableViewIDs() << ", views " << manager.GetAllViews().size() << ", refusals "
         << manager.GetRefusedMessageCount(kFuzzServer) << "/" << manager.GetRefusedMessageCount(kFuzzClient)
         << "/" << manager.GetRefusedMessageCount(LoopbackAddress(10746)) << "\n";
    ViewIDBatchAllocator& allocator = manager.GetAllocator();
    text << "batches of " << allocator.GetBatchSize() << ", minimum " << allocator.GetMinimumAvailable()
         << ", requested " << allocator.GetBatchesRequested() << ", owners";
    for (int32_t owner : allocator.GetBatchOwners())
        text << " " << owner;
    text << ", own";
    for (int32_t batch : allocator.GetOwnBatches())
        text << " " << batch;
    text << ", free";
    for (const ViewIDBatchAllocator::Range& range : allocator.GetAvailableRanges())
        text << " " << range.first << "+" << range.count;
    const FakePeer& peer = *stage.peer;
    text << "\npeer: incoming " << peer.incoming.size() << ", sent " << peer.sent.size() << ", closed "
         << peer.closed.size() << ", connects " << peer.connects.size() << ", active " << peer.active << ", refusing "
         << peer.refuseSends << ", shutdowns " << peer.shutdowns << ", password '" << peer.password
         << "', procedures";
    for (const auto& [name, handler] : peer.procedures)
        text << " " << name;
    text << "\n";
    if (!stage.hasHolder)
        return text.str();
    NetworkView& view = *stage.view;
    text << "view " << view.GetViewID().ToString() << ", owner " << view.GetOwnerAddress().ToString() << ", group "
         << view.GetGroup() << ", sync " << view.GetStateSynchronization() << ", initial received "
         << view.HasReceivedInitialState() << ", last sent " << view.GetLastSentState().size() << " bytes, scope";
    for (int index = 0; index < 4; ++index)
        text << " " << view.IsInitialStateSent(index);
    Ormel::GameObject& holder = *stage.holder;
    text << "\nobject active " << holder.IsActive() << ", components";
    for (int index = 0; index < holder.GetComponentCount(); ++index)
        text << " " << holder.GetComponentClassIDAtIndex(index);
    const Transform& transform = *holder.GetTransform();
    const Vector3f& position = transform.GetLocalPosition();
    const Quaternionf& rotation = transform.GetLocalRotation();
    const Vector3f& scale = transform.GetLocalScale();
    text << ", at " << position.x << " " << position.y << " " << position.z << ", turned " << rotation.x << " "
         << rotation.y << " " << rotation.z << " " << rotation.w << ", scaled " << scale.x << " " << scale.y << " "
         << scale.z;
    if (stage.observed == FuzzObserved::kRigidbody && GetPhysicsModule() != nullptr)
    {
        RigidbodyState body;
        GetPhysicsModule()->GetRigidbodyState(*static_cast<Rigidbody*>(stage.view->GetObserved()), body);
        text << ", body at " << body.position.x << " " << body.position.y << " " << body.position.z << ", turned "
             << body.rotation.x << " " << body.rotation.y << " " << body.rotation.z << " " << body.rotation.w
             << ", moving " << body.velocity.x << " " << body.velocity.y << " " << body.velocity.z << ", spinning "
             << body.angularVelocity.x << " " << body.angularVelocity.y << " " << body.angularVelocity.z;
    }
    else if (stage.observed == FuzzObserved::kAnimation && GetAnimationStateNetworkProvider() != nullptr)
    {
        NetworkAnimationState states[2] = {};
        GetAnimationStateNetworkProvider()->GetNetworkAnimationStates(*stage.view->GetObserved(), states, 2);
        for (const NetworkAnimationState& state : states)
            text << ", state " << int(state.enabled) << " " << state.weight << " " << state.time;
    }
    return text.str();
}
} // namespace

std::string DescribeNetworkFuzzStage(uint8_t mode)
{
    mode %= 9;
    const bool packet = (mode >= 2 && mode <= 5) || mode == 7;
    const FuzzObserved observed =
        mode == 4 ? FuzzObserved::kRigidbody : (mode == 5 ? FuzzObserved::kAnimation : FuzzObserved::kTransform);
    NetworkFuzzStage& stage = PrepareFuzzStage(packet, observed);
    std::string text = DescribeFuzzStage(stage);
    SetManagerInContext(kNetworkManagerSlot, nullptr);
    return text;
}

void ReleaseNetworkFuzzStage()
{
    NetworkFuzzStage& stage = s_FuzzStage;
    if (stage.manager == nullptr)
        return;
    SetManagerInContext(kNetworkManagerSlot, stage.manager);
    DropFuzzHolder(stage);
    SetManagerInContext(kNetworkManagerSlot, nullptr);
    DeleteObject(stage.manager);
    stage = NetworkFuzzStage();
}

NetworkFuzzReport DispatchNetworkInput(const uint8_t* data, size_t size)
{
    NetworkFuzzReport report;
    if (size == 0)
        return report;
    const uint8_t mode = data[0] % 9;
    ++data;
    --size;
    if (mode == 0)
    {
        netkit::BitStream stream(data, size);
        NetworkViewID viewID;
        while (viewID.Read(stream))
            ++report.valuesRead;
    }
    else if (mode == 1)
        ReadPackedValues(data, size, report);
    else if (mode <= 3)
        DispatchPacket(mode == 2, FuzzObserved::kTransform, data, size, report);
    else if (mode == 6)
        DispatchTesterReply(data, size, report);
    else if (mode == 7)
        DispatchPacket(true, FuzzObserved::kTransform, data, size, report, true);
    else if (mode == 8)
        DispatchMasterServerReply(data, size, report);
    else
        DispatchPacket(false, mode == 4 ? FuzzObserved::kRigidbody : FuzzObserved::kAnimation, data, size, report);
    return report;
}

std::vector<std::pair<const char*, std::vector<uint8_t>>> NetworkSeeds()
{
    std::vector<std::pair<const char*, std::vector<uint8_t>>> seeds;
    auto bytesOf = [](uint8_t mode, const netkit::BitStream& stream) {
        std::vector<uint8_t> bytes{mode};
        bytes.insert(bytes.end(), stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
        return bytes;
    };
    netkit::BitStream ids;
    for (const NetworkViewID& id : {NetworkViewID::Scene(5, 3), NetworkViewID::Scene(2000, 40),
                                    NetworkViewID::Allocated(70), NetworkViewID::Allocated(100000)})
        id.Write(ids);
    seeds.push_back({"view_ids", bytesOf(0, ids)});

    netkit::BitStream previous, packed;
    {
        std::vector<uint8_t> state;
        netkit::BitStream scratch;
        StateStreamPacker seed(scratch, nullptr, 0, &state, false);
        bool flag = true;
        int8_t small = 3;
        int32_t whole = 40;
        float real = 1.0f;
        Vector3f vector(1, 2, 3);
        Quaternionf rotation(0, 0, 0, 1);
        NetworkViewID viewID = NetworkViewID::Allocated(61);
        uint8_t block[16] = {1, 2, 3};
        int length = 16;
        seed.Serialize(flag);
        seed.Serialize(small);
        seed.Serialize(whole);
        seed.Serialize(real, 0.5f);
        seed.Serialize(vector, 0.0f);
        seed.Serialize(rotation, 1.0f);
        seed.Serialize(viewID);
        seed.Serialize(block, length, 16);
        previous.WriteBytes(state.data(), state.size());
        std::vector<uint8_t> next;
        StateStreamPacker writer(packed, state.data(), static_cast<int>(state.size()), &next, false);
        whole = 41;
        vector.y = 5;
        writer.Serialize(flag);
        writer.Serialize(small);
        writer.Serialize(whole);
        writer.Serialize(real, 0.5f);
        writer.Serialize(vector, 0.0f);
        writer.Serialize(rotation, 1.0f);
        writer.Serialize(viewID);
        writer.Serialize(block, length, 16);
        // Previous state and stream of equal length, as the harness splits them.
        while (packed.GetNumberOfBytesUsed() < previous.GetNumberOfBytesUsed())
            packed.WriteUInt8(0);
        while (previous.GetNumberOfBytesUsed() < packed.GetNumberOfBytesUsed())
            previous.WriteUInt8(0);
    }
    std::vector<uint8_t> packer{1};
    packer.insert(packer.end(), previous.GetData(), previous.GetData() + previous.GetNumberOfBytesUsed());
    packer.insert(packer.end(), packed.GetData(), packed.GetData() + packed.GetNumberOfBytesUsed());
    seeds.push_back({"packer", packer});

    netkit::BitStream reply;
    reply.WriteUInt8(kNetworkClientInitReply);
    for (int value : {1, 0, 4, 50, 2, 6, 9})
        reply.WriteInt32(value);
    seeds.push_back({"client_init_reply", bytesOf(3, reply)});
    netkit::BitStream state;
    state.WriteUInt8(netkit::kIDTimestamp);
    state.WriteUInt64(1000);
    state.WriteUInt8(kNetworkStateUpdateInitial);
    NetworkViewID::Allocated(60).Write(state);
    {
        // A transform's initial state as a reliable-delta view sends it: against nothing.
        std::vector<uint8_t> none, recorded;
        StateStreamPacker packer(state, none.data(), 0, &recorded, false);
        Vector3f position(4, 5, 6), scale(1, 1, 1);
        Quaternionf rotation(0, 0, 0, 1);
        packer.Serialize(position, 0.00001f);
        packer.Serialize(rotation, 0.0001f);
        packer.Serialize(scale, 0.00001f);
    }
    seeds.push_back({"state_update", bytesOf(3, state)});
    netkit::BitStream request;
    request.WriteUInt8(kNetworkClientInitRequest);
    request.WriteInt32(1);
    seeds.push_back({"client_init_request", bytesOf(2, request)});
    netkit::BitStream remove;
    remove.WriteUInt8(kNetworkRemoveRPCs);
    remove.WriteInt32(1);
    NetworkViewID::Allocated(60).Write(remove);
    remove.WriteUInt32(0xFFFFFFFFu);
    seeds.push_back({"remove_rpcs", bytesOf(2, remove)});
    netkit::BitStream rpc, batch;
    batch.WriteInt32(3);
    netkit::WriteRPCPacket("__RPCReceiveViewIDBatch", batch, nullptr, rpc);
    seeds.push_back({"view_id_batch", bytesOf(3, rpc)});
    // An instantiation of the prefab with ids from the sender's first batch, as the server
    // and as a client receive it.
    netkit::BitStream payload;
    {
        StateStreamPacker packer(payload, false);
        int32_t group = 0, words[4] = {1, 2, 3, 4}, count = 1;
        uint8_t index = 255;
        Vector3f position(1, 2, 3);
        Quaternionf rotation(0, 0, 0, 1);
        NetworkViewID id = NetworkViewID::Allocated(10);
        packer.Serialize(group);
        for (int32_t& word : words)
            packer.Serialize(word);
        packer.Serialize(index);
        packer.Serialize(position, 0.0f);
        packer.Serialize(rotation, 0.0f);
        packer.Serialize(count);
        packer.Serialize(id);
    }
    netkit::BitStream instantiate;
    const uint64_t time = 1234;
    netkit::WriteRPCPacket("__RPCNetworkInstantiate", payload, &time, instantiate);
    seeds.push_back({"instantiate_on_server", bytesOf(2, instantiate)});
    seeds.push_back({"instantiate_on_client", bytesOf(3, instantiate)});
    // Initial states and updates of a rigid body and of a legacy animation, as a client
    // receives them after the view's first initial state.
    for (FuzzObserved observed : {FuzzObserved::kRigidbody, FuzzObserved::kAnimation})
    {
        const uint8_t mode = observed == FuzzObserved::kRigidbody ? 4 : 5;
        const bool body = observed == FuzzObserved::kRigidbody;
        netkit::BitStream initial, update;
        WriteStatePacket(initial, kNetworkStateUpdateInitial, observed, 1.0f);
        seeds.push_back({body ? "rigidbody_initial_state" : "animation_initial_state", bytesOf(mode, initial)});
        // An update against the initial state: the first value moved, the rest unchanged.
        update.WriteUInt8(netkit::kIDTimestamp);
        update.WriteUInt64(2000);
        update.WriteUInt8(kNetworkStateUpdate);
        NetworkViewID::Allocated(60).Write(update);
        if (body)
        {
            // The position's x moved, then twelve unchanged values.
            update.Write1();
            update.WriteFloat(7.5f);
            update.WriteZeros(12);
        }
        else
        {
            // The first state enabled, its weight kept and its time moved; the second
            // disabled with both kept.
            update.Write1();
            update.Write0();
            update.Write1();
            update.WriteFloat(0.9f);
            update.WriteZeros(3);
        }
        seeds.push_back({body ? "rigidbody_state_update" : "animation_state_update", bytesOf(mode, update)});
    }
    // Connection-tester replies: a NAT type to a NAT-type test, the port test's answer.
    seeds.push_back({"tester_nat_type", {6, 0, netkit::kIDNATTypeDetectionResult, 3}});
    seeds.push_back({"tester_port_answer", {6, 1, kNetworkConnectionTestAnswer}});
    // The proxy's messages to a server using it: a relayed client's init request and state
    // update behind a timestamp, and the relay-port reply.
    {
        netkit::BitStream init;
        init.WriteUInt8(kNetworkProxyMessage);
        init.WriteSystemAddress(kFuzzClient);
        init.WriteUInt8(kNetworkClientInitRequest);
        init.WriteInt32(1);
        init.WriteInt32(1);
        seeds.push_back({"proxy_relayed_init", bytesOf(7, init)});
        netkit::BitStream relayed;
        relayed.WriteUInt8(kNetworkProxyMessage);
        relayed.WriteSystemAddress(LoopbackAddress(5009));
        relayed.WriteBytes(state.GetData(), state.GetNumberOfBytesUsed());
        seeds.push_back({"proxy_relayed_state", bytesOf(7, relayed)});
        netkit::BitStream reply;
        reply.WriteUInt8(kNetworkProxyCommand);
        reply.WriteInt32(1);
        reply.WriteUInt16(4711);
        seeds.push_back({"proxy_reply", bytesOf(7, reply)});
    }
    // Master-server replies: a host list of one row, a row identifier, a redirect, a text.
    {
        netkit::BitStream list;
        list.WriteUInt8(netkit::kIDDatabaseQueryReply);
        netkit::DatabaseTable table;
        std::vector<netkit::DatabaseCell> row(13);
        for (int i : {0, 1, 2, 3, 4, 6, 7, 8, 10})
        {
            row[static_cast<size_t>(i)].kind = netkit::DatabaseCell::kNumber;
            row[static_cast<size_t>(i)].number = i == 10 ? 25000 : 1;
        }
        for (int i : {5, 11, 12})
        {
            row[static_cast<size_t>(i)].kind = netkit::DatabaseCell::kText;
            row[static_cast<size_t>(i)].text = "Pit";
        }
        row[9].kind = netkit::DatabaseCell::kBinary;
        row[9].bytes.assign(32, 0);
        memcpy(row[9].bytes.data(), "10.0.0.1", 8);
        table.rows.push_back(row);
        netkit::WriteDatabaseTable(table, list);
        std::vector<uint8_t> bytes{8, 0};
        bytes.insert(bytes.end(), list.GetData(), list.GetData() + list.GetNumberOfBytesUsed());
        seeds.push_back({"master_host_list", bytes});
        seeds.push_back({"master_row_identifier", {8, 1, kMasterServerRowIdentifier, 0, 0, 0, 9}});
        netkit::BitStream redirect;
        redirect.WriteUInt8(kMasterServerRedirect);
        redirect.WriteSystemAddress(LoopbackAddress(23467));
        redirect.WriteSystemAddress(LoopbackAddress(50010));
        bytes = {8, 0};
        bytes.insert(bytes.end(), redirect.GetData(), redirect.GetData() + redirect.GetNumberOfBytesUsed());
        seeds.push_back({"master_redirect", bytes});
        seeds.push_back({"master_text", {8, 1, kMasterServerText, 0, 0, 0, 2, 'h', 'i'}});
    }
    netkit::BitStream nat;
    nat.WriteUInt8(kNATTargetNotConnected);
    nat.WriteUInt64(0x1234);
    seeds.push_back({"nat_event", bytesOf(3, nat)});
    // The other NAT events a client hears: the target lost, a failure either side started,
    // a success either side started.
    seeds.push_back({"nat_target_lost", {3, kNATTargetConnectionLost, 0, 0, 0, 0, 0, 0, 0x12, 0x34}});
    seeds.push_back({"nat_punch_failed", {3, kNATPunchthroughFailed, 0x80}});
    seeds.push_back({"nat_punch_succeeded", {3, kNATPunchthroughSucceeded, 1}});
    seeds.push_back({"nat_punch_accepted", {3, kNATPunchthroughSucceeded, 0}});
    return seeds;
}
