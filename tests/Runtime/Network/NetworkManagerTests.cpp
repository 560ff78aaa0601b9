// The network manager over a stand-in peer: the handshake on both sides, the frame's packet
// loop and send rate, kit events and their log lines, state updates and the stored maps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/StateStreamPacker.h"
#include "Runtime/Scene/Transform.h"
#include "support/GameObjectTestSupport.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Network/FakePeer.h"

namespace network_manager
{
using Ormel::GameObject;

namespace
{
double s_Now = 0.0;
double s_WallNow = 0.0;
double TestRealtime()
{
    return s_Now;
}
double TestWallClock()
{
    return s_WallNow;
}

const netkit::SystemAddress kClientA = LoopbackAddress(5001);
const netkit::SystemAddress kClientB = LoopbackAddress(5002);
const netkit::SystemAddress kClientC = LoopbackAddress(5003);
const netkit::SystemAddress kServer = LoopbackAddress(25000);

std::vector<float> Components(const Vector3f& v)
{
    return {v.x, v.y, v.z};
}

std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<uint8_t> bytes;
    for (int value : values)
        bytes.push_back(static_cast<uint8_t>(value));
    return bytes;
}


// A server's init reply: server id, client id, batch size and the batches.
std::vector<uint8_t> InitReply(int serverID, int clientID, int batchSize, std::vector<int> batches,
                               int announced = -1)
{
    netkit::BitStream stream;
    stream.WriteUInt8(kNetworkClientInitReply);
    stream.WriteInt32(1);
    stream.WriteInt32(serverID);
    stream.WriteInt32(clientID);
    stream.WriteInt32(batchSize);
    stream.WriteInt32(announced >= 0 ? announced : static_cast<int>(batches.size()));
    for (int batch : batches)
        stream.WriteInt32(batch);
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}

class NetworkManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        manager = MakeManagerOverFakePeer(kServer, peer);
        ASSERT_NE(manager, nullptr);
        listener = MakeGameObject("Listener", {ScriptComponent::kClassID});
        Get<ScriptComponent>(listener)->methods = {"OnServerInitialized", "OnPlayerConnected", "OnConnectedToServer",
                                                   "OnPlayerDisconnected", "OnDisconnectedFromServer",
                                                   "OnFailedToConnect"};
        Events().clear();
        s_Now = 0.0;
        s_WallNow = 1000.0;
        NetworkManager::SetRealtimeClock(TestRealtime);
        NetworkManager::SetWallClock(TestWallClock);
    }
    void TearDown() override
    {
        for (GameObject* holder : holders)
            DestroyHierarchy(holder);
        NetworkManager::SetRealtimeClock(nullptr);
        NetworkManager::SetWallClock(nullptr);
        DestroyHierarchy(listener);
        SetManagerInContext(kNetworkManagerSlot, nullptr);
        DeleteObject(manager);
    }

    void Frame() { manager->NetworkFrameUpdate(); }
    // What the listener heard, "<message> <argument>" each.
    std::vector<std::string> Heard()
    {
        std::vector<std::string> heard;
        for (const std::string& event : EventsWith("Listener/BrevixBehaviour "))
            heard.push_back(event.substr(strlen("Listener/BrevixBehaviour ")));
        return heard;
    }
    // A server with the clients handshaken, in order.
    void ServeClients(std::initializer_list<netkit::SystemAddress> clients)
    {
        if (!manager->IsServer())
        {
            ASSERT_TRUE(manager->StartServer(32, 25000));
        }
        for (const netkit::SystemAddress& client : clients)
            peer->Queue(client, ClientInitRequest());
        Frame();
    }

    // A game object whose network view observes its transform.
    NetworkView* MakeView(const char* name, const NetworkViewID& id, int sync = kSyncReliableDelta)
    {
        GameObject* holder = MakeGameObject(name, {NetworkView::kClassID});
        holders.push_back(holder);
        NetworkView* view = Get<NetworkView>(holder);
        view->SetObserved(holder->GetTransform());
        view->SetViewID(id);
        view->SetStateSynchronization(sync);
        return view;
    }
    // A state message of a transform: 128 against nothing, 127 against `previous` (delta), or
    // every value in full without delta.
    std::vector<uint8_t> TransformState(int messageID, const NetworkViewID& id, Vector3f position, bool delta,
                                        std::vector<uint8_t>* previous = nullptr, uint64_t timestamp = 0)
    {
        netkit::BitStream stream;
        if (timestamp != 0)
        {
            stream.WriteUInt8(netkit::kIDTimestamp);
            stream.WriteUInt64(timestamp);
        }
        stream.WriteUInt8(static_cast<uint8_t>(messageID));
        id.Write(stream);
        Quaternionf rotation(0, 0, 0, 1);
        Vector3f scale(1, 1, 1);
        std::vector<uint8_t> none, next;
        std::vector<uint8_t>* against = previous != nullptr ? previous : &none;
        {
            std::unique_ptr<StateStreamPacker> packer =
                delta ? std::make_unique<StateStreamPacker>(stream, against->data(), static_cast<int>(against->size()),
                                                            &next, false)
                      : std::make_unique<StateStreamPacker>(stream, false);
            packer->Serialize(position, 0.00001f);
            packer->Serialize(rotation, 0.0001f);
            packer->Serialize(scale, 0.00001f);
        }
        if (previous != nullptr)
            previous->swap(next);
        return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
    }

    NetworkManager* manager = nullptr;
    FakePeer* peer = nullptr;
    GameObject* listener = nullptr;
    std::vector<GameObject*> holders;
};
} // namespace

TEST_F(NetworkManagerTest, TheServerGivesEachClientAnIdAnInitIndexAndItsBatches)
{
    EXPECT_EQ(NetworkManager::InitialBatchCount(100, 50), 2);
    EXPECT_EQ(NetworkManager::InitialBatchCount(100, 100), 1);
    EXPECT_EQ(NetworkManager::InitialBatchCount(100, 0), 1);

    LogRecorder log;
    ServeClients({kClientA, kClientB});
    ASSERT_EQ(manager->GetPlayerCount(), 2u);
    EXPECT_EQ(manager->GetPlayers()[0].playerID, 1);
    EXPECT_EQ(manager->GetPlayers()[0].initIndex, 0);
    EXPECT_EQ(manager->GetPlayers()[1].playerID, 2);
    EXPECT_EQ(manager->GetPlayers()[1].initIndex, 1);
    EXPECT_EQ(manager->GetPlayers()[0].identifierText, "0000000000000007");
    // The reply: 129, 1, the server's id 0, the client's id, batch size 50, two batches.
    ASSERT_EQ(peer->sent.size(), 2u);
    netkit::BitStream reply(peer->sent[1].bytes.data(), peer->sent[1].bytes.size());
    uint8_t id = 0;
    int32_t fields[7] = {};
    ASSERT_TRUE(reply.ReadUInt8(id));
    for (int32_t& field : fields)
        ASSERT_TRUE(reply.ReadInt32(field));
    EXPECT_EQ(id, kNetworkClientInitReply);
    EXPECT_EQ(std::vector<int32_t>(fields, fields + 7), (std::vector<int32_t>{1, 0, 2, 50, 2, 2, 3}));
    EXPECT_EQ(reply.GetNumberOfUnreadBits(), 0u);
    EXPECT_EQ(peer->sent[1].target, kClientB);
    EXPECT_EQ(peer->sent[1].reliability, netkit::kReliableOrdered);
    EXPECT_EQ(manager->GetAllocator().GetBatchOwners(), (std::vector<int32_t>{1, 1, 2, 2}));
    EXPECT_EQ(Heard(), (std::vector<std::string>{"OnPlayerConnected 1", "OnPlayerConnected 2"}));

    // The first leaves; a third takes its init index and the next id.
    Events().clear();
    peer->Queue(kClientA, Bytes({netkit::kIDDisconnectionNotification}));
    peer->Queue(kClientC, ClientInitRequest());
    Frame();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"OnPlayerDisconnected 1", "OnPlayerConnected 3"}));
    ASSERT_EQ(manager->GetPlayerCount(), 2u);
    EXPECT_EQ(manager->GetPlayers()[1].playerID, 3);
    EXPECT_EQ(manager->GetPlayers()[1].initIndex, 0);

    // A second request from a connected endpoint is refused: one record per player.
    Events().clear();
    log.Clear();
    peer->Queue(kClientC, ClientInitRequest());
    Frame();
    EXPECT_EQ(manager->GetPlayerCount(), 2u);
    EXPECT_TRUE(Heard().empty());
    EXPECT_EQ(log.CountContaining("already a connected player, was refused"), 1) << log.Texts();
}

TEST_F(NetworkManagerTest, AClientSendsItsRequestAndTakesTheReplyWhole)
{
    LogRecorder log;
    ASSERT_EQ(manager->Connect("127.0.0.1", 25000), 0);
    peer->Queue(kServer, Bytes({netkit::kIDConnectionRequestAccepted}));
    Frame();
    ASSERT_EQ(peer->sent.size(), 1u);
    EXPECT_EQ(peer->sent[0].bytes, ClientInitRequest());
    EXPECT_EQ(peer->sent[0].target, kServer);
    EXPECT_EQ(manager->GetServerAddress(), kServer);
    EXPECT_FALSE(manager->IsClient());

    // A reply announcing more batches than it holds changes nothing.
    peer->Queue(kServer, InitReply(0, 4, 50, {6}, 5));
    Frame();
    EXPECT_FALSE(manager->IsClient());
    EXPECT_EQ(manager->GetPlayerCount(), 0u);
    EXPECT_EQ(log.CountContaining("Client init reply from 127.0.0.1:25000 is damaged"), 1) << log.Texts();

    peer->Queue(kServer, InitReply(0, 4, 50, {6, 9}));
    Frame();
    EXPECT_TRUE(manager->IsClient());
    EXPECT_EQ(manager->GetPlayerID(), 4);
    EXPECT_EQ(manager->GetEnabledSendGroups(), 0xFFFFFFFFu);
    EXPECT_EQ(manager->GetAllocator().GetOwnBatches(), (std::vector<int32_t>{6, 9}));
    EXPECT_TRUE(manager->IsMine(NetworkViewID::Allocated(470)));
    EXPECT_FALSE(manager->IsMine(NetworkViewID::Allocated(350)));
    ASSERT_EQ(manager->GetPlayerCount(), 1u);
    EXPECT_EQ(manager->GetPlayers()[0].playerID, 0);
    EXPECT_EQ(manager->GetPlayers()[0].address, kServer);
    EXPECT_EQ(Heard(), std::vector<std::string>{"OnConnectedToServer"});

    // The server goes away: back to disconnected, the table empty.
    Events().clear();
    peer->Queue(kServer, Bytes({netkit::kIDConnectionLost}));
    Frame();
    EXPECT_EQ(manager->GetPeerType(), kPeerDisconnected);
    EXPECT_EQ(manager->GetPlayerCount(), 0u);
    EXPECT_EQ(Heard(), std::vector<std::string>{"OnDisconnectedFromServer 20"});
    EXPECT_EQ(log.CountContaining("The server has disconnected from the client. Most likely the server has shut down."), 1);
}

TEST_F(NetworkManagerTest, ThePacketLoopHonoursTimestampsStopsAndTheNATWait)
{
    LogRecorder log;
    // A 9-byte timestamped packet keeps id 27 and ends unhandled.
    peer->Queue(kClientA, Bytes({27, 0, 0, 0, 0, 0, 0, 0, 1}));
    Frame();
    EXPECT_EQ(log.CountContaining("Unhandled message 27 from 127.0.0.1:5001"), 1) << log.Texts();

    // A remote procedure that stops the queue: the packets after it stay in the kit.
    static NetworkManager* s_Manager;
    s_Manager = manager;
    peer->RegisterRPC("Stop", [](netkit::RPCParameters*) { s_Manager->SetMessageQueueRunning(false); });
    netkit::BitStream call;
    netkit::WriteRPCPacket("Stop", netkit::BitStream(), nullptr, call);
    peer->Queue(kClientA, call);
    peer->Queue(kClientA, Bytes({200}));
    peer->Queue(kClientA, Bytes({201}));
    Frame();
    EXPECT_EQ(peer->incoming.size(), 2u);
    Frame();
    EXPECT_EQ(peer->incoming.size(), 2u);
    manager->SetMessageQueueRunning(true);
    log.Clear();
    Frame();
    EXPECT_TRUE(peer->incoming.empty());
    EXPECT_EQ(log.CountContaining("Unhandled message 20"), 2);
    // A damaged remote procedure packet is reported, nothing run.
    log.Clear();
    peer->Queue(kClientA, Bytes({11, 0, 9, 'a'}));
    Frame();
    EXPECT_EQ(log.CountContaining("truncated"), 1) << log.Texts();

    // The NAT wait ends once, in the first frame more than five whole seconds on.
    Events().clear();
    log.Clear();
    manager->BeginNATConnectionWait();
    s_WallNow = 1005.0;
    Frame();
    EXPECT_TRUE(manager->IsWaitingForNATConnection());
    s_WallNow = 1006.0;
    Frame();
    s_WallNow = 1012.0;
    Frame();
    EXPECT_FALSE(manager->IsWaitingForNATConnection());
    EXPECT_EQ(log.CountContaining("Unable to connect internally to NAT target(s), no response."), 1);
    EXPECT_EQ(Heard(), std::vector<std::string>{"OnFailedToConnect -5"});
}

TEST_F(NetworkManagerTest, KitEventsLogByTheirRuleAndTheDebugLevel)
{
    LogRecorder log;
    // At debug level -1: 16 is silent, 15, 18, 21, 22 and 23 always log; each reaches scripts.
    manager->SetDebugLevel(-1);
    for (int id : {16, 15, 18, 21, 22, 23})
        peer->Queue(kServer, Bytes({id}));
    Frame();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"OnFailedToConnect 16", "OnFailedToConnect 15", "OnFailedToConnect 18",
                                                 "OnFailedToConnect 21", "OnFailedToConnect 22", "OnFailedToConnect 23"}));
    EXPECT_EQ(log.Count(), 5u) << log.Texts();
    EXPECT_EQ(log.CountContaining("already connected"), 0);
    EXPECT_EQ(log.CountContaining("The connection request to 127.0.0.1:25000 failed."), 1);
    EXPECT_EQ(log.CountContaining("The remote system is using a password"), 1);

    // Level 0 shows errors; 1 adds info lines; 2 adds the detail.
    struct Level
    {
        int level;
        int infoLines;
        int detailLines;
    };
    for (const Level& level : {Level{0, 0, 0}, Level{1, 1, 0}, Level{2, 1, 1}})
    {
        NetworkManager* fresh = static_cast<NetworkManager*>(CreateGameManagerFromCode(kClassNetworkManager));
        auto fake = std::make_unique<FakePeer>();
        FakePeer* freshPeer = fake.get();
        fresh->SetPeer(std::move(fake));
        fresh->SetDebugLevel(level.level);
        ASSERT_TRUE(fresh->StartServer(4, 25000));
        log.Clear();
        freshPeer->Queue(kClientA, Bytes({netkit::kIDNewIncomingConnection}));
        freshPeer->Queue(kClientA, ClientInitRequest());
        freshPeer->Queue(kClientA, Bytes({99}));
        fresh->NetworkFrameUpdate();
        EXPECT_EQ(log.CountContaining("New connection established (127.0.0.1:5001)"), level.infoLines) << level.level;
        EXPECT_EQ(log.CountContaining("Network protocol version 1 connected"), level.detailLines) << level.level;
        EXPECT_EQ(log.CountContaining("Unhandled message 99 from 127.0.0.1:5001"), 1) << level.level;
        DeleteObject(fresh);
    }
}

TEST_F(NetworkManagerTest, DisconnectingTellsScriptsOnlyWhenConnectedAndTheTesterIsIgnored)
{
    manager->Disconnect(0);
    EXPECT_TRUE(Heard().empty());

    ServeClients({kClientA});
    Events().clear();
    // A disconnection from the connection tester's endpoint changes nothing.
    peer->Queue(manager->GetConnectionTesterAddress(), Bytes({netkit::kIDDisconnectionNotification}));
    Frame();
    EXPECT_EQ(manager->GetPlayerCount(), 1u);
    EXPECT_TRUE(Heard().empty());

    manager->Disconnect(100);
    EXPECT_EQ(Heard(), std::vector<std::string>{"OnDisconnectedFromServer 19"});
    EXPECT_EQ(manager->GetPeerType(), kPeerDisconnected);
    EXPECT_EQ(manager->GetPlayerCount(), 0u);
    EXPECT_EQ(manager->GetPlayerID(), -1);
    EXPECT_EQ(manager->GetLastSendTime(), -1.0);
    EXPECT_FALSE(peer->active);
}

TEST_F(NetworkManagerTest, AfterLoadThePrefabMapInvertsTheStoredOne)
{
    NetworkAssetGUID first, second;
    first.data[0] = 1;
    second.data[0] = 1;
    second.data[3] = 2;
    manager->GetAssetToPrefab()[first] = PPtr<Ormel::GameObject>::FromInstanceID(1234);
    manager->GetAssetToPrefab()[second] = PPtr<Ormel::GameObject>::FromInstanceID(5678);
    manager->AfterLoad(kAfterLoadDefault);
    ASSERT_EQ(manager->GetPrefabToAsset().size(), 2u);
    EXPECT_EQ(manager->GetPrefabToAsset().at(PPtr<Ormel::GameObject>::FromInstanceID(1234)), first);
    EXPECT_EQ(manager->GetPrefabToAsset().at(PPtr<Ormel::GameObject>::FromInstanceID(5678)), second);
    // Ordered word by word, unsigned.
    NetworkAssetGUID high;
    high.data[0] = 0x80000000u;
    EXPECT_TRUE(second < high);
    EXPECT_TRUE(first < second);
}

namespace
{
// The names of the remote procedure calls among the sent packets, with their targets' ports.
std::vector<std::string> SentCalls(const FakePeer& peer)
{
    std::vector<std::string> calls;
    for (const SentPacket& packet : peer.sent)
    {
        std::string name, error;
        uint64_t timestamp = 0;
        std::vector<uint8_t> bytes;
        uint32_t bits = 0;
        if (netkit::ReadRPCPacket(packet.bytes.data(), static_cast<uint32_t>(packet.bytes.size()), name, timestamp,
                                  bytes, bits, error))
            calls.push_back(name + "@" + std::to_string(packet.target.port));
    }
    return calls;
}
} // namespace

TEST_F(NetworkManagerTest, TheServerRelaysAndBuffersCallsByTheirMode)
{
    LogRecorder log;
    manager->SetDebugLevel(1);
    ServeClients({kClientA, kClientB, kClientC});
    netkit::BitStream parameters;
    parameters.WriteInt32(12);
    const NetworkViewID view = NetworkViewID::Allocated(120);

    // Mode 5 from player 3: to the others whose mask allows the group, and buffered as player 3's.
    manager->FindPlayer(2)->sendGroupMask = ~1u;
    peer->sent.clear();
    manager->RelayRPC("Move", 5, view, 0, 1000, kClientC, parameters);
    EXPECT_EQ(SentCalls(*peer), std::vector<std::string>{"Move@5001"});
    ASSERT_EQ(manager->GetRPCBuffer().size(), 1u);
    EXPECT_EQ(manager->GetRPCBuffer()[0].sender, 3);
    EXPECT_EQ(manager->GetRPCBuffer()[0].parameterBits, 32u);
    // Mode 0 goes nowhere; mode 4 is only buffered; a disconnected player gets nothing.
    peer->sent.clear();
    manager->RelayRPC("Quiet", 0, view, 0, 1000, kClientC, parameters);
    manager->RelayRPC("Kept", 4, view, 0, 1000, kClientC, parameters);
    manager->FindPlayer(1)->disconnected = true;
    manager->RelayRPC("Late", 1, view, 1, 1000, kClientC, parameters);
    EXPECT_EQ(SentCalls(*peer), std::vector<std::string>{"Late@5002"});
    EXPECT_EQ(manager->GetRPCBuffer().size(), 2u);
    manager->FindPlayer(1)->disconnected = false;

    // A later player gets the buffered calls once, in order, after its reply and before
    // "OnPlayerConnected".
    peer->sent.clear();
    Events().clear();
    ServeClients({LoopbackAddress(5004)});
    ASSERT_EQ(peer->sent.size(), 3u);
    EXPECT_EQ(peer->sent[0].bytes[0], kNetworkClientInitReply);
    EXPECT_EQ(SentCalls(*peer), (std::vector<std::string>{"Move@5004", "Kept@5004"}));
    EXPECT_EQ(Heard(), std::vector<std::string>{"OnPlayerConnected 4"});

    // A client's 130 naming every player removes only its own calls.
    manager->AddRPCToBuffer("Other", 1, view, 0, parameters);
    netkit::BitStream remove;
    remove.WriteUInt8(kNetworkRemoveRPCs);
    remove.WriteInt32(-1);
    NetworkViewID::Unassigned().Write(remove);
    remove.WriteUInt32(0xFFFFFFFFu);
    peer->Queue(kClientC, remove);
    Frame();
    ASSERT_EQ(manager->GetRPCBuffer().size(), 1u);
    EXPECT_EQ(manager->GetRPCBuffer()[0].name, "Other");
    // The server's own call with player -1, the zero id and every group empties it.
    log.Clear();
    manager->AddRPCToBuffer("Again", 2, NetworkViewID::Allocated(7), 3, parameters);
    manager->RemoveRPC(-1, NetworkViewID::Unassigned(), 0xFFFFFFFFu);
    EXPECT_TRUE(manager->GetRPCBuffer().empty());
    EXPECT_EQ(log.CountContaining("2 RPC function were removed with RemoveRPC"), 1) << log.Texts();

    // A view id keeps the calls of other views; the buffer refuses calls past its bound.
    manager->SetMaximumBufferedRPCs(2);
    manager->AddRPCToBuffer("First", 1, NetworkViewID::Allocated(7), 0, parameters);
    manager->AddRPCToBuffer("Second", 1, NetworkViewID::Allocated(8), 0, parameters);
    log.Clear();
    manager->AddRPCToBuffer("Third", 1, NetworkViewID::Allocated(8), 0, parameters);
    EXPECT_EQ(manager->GetRPCBuffer().size(), 2u);
    EXPECT_EQ(log.CountContaining("The RPC buffer is full (2 calls)"), 1);
    manager->RemoveRPC(1, NetworkViewID::Allocated(8), 1u);
    ASSERT_EQ(manager->GetRPCBuffer().size(), 1u);
    EXPECT_EQ(manager->GetRPCBuffer()[0].name, "First");

    // Relaying to one player; an unknown one is reported.
    peer->sent.clear();
    manager->RelayRPCToPlayer("Direct", parameters, 2);
    manager->RelayRPCToPlayer("Nobody", parameters, 9);
    EXPECT_EQ(SentCalls(*peer), std::vector<std::string>{"Direct@5002"});
    EXPECT_EQ(log.CountContaining("Couldn't relay RPC call 'Nobody' because the player 9 is not connected"), 1);
    manager->Disconnect(0);
    EXPECT_TRUE(manager->GetRPCBuffer().empty());
}

TEST_F(NetworkManagerTest, AServerViewSendsEachPlayerWhatItLacksOncePastItsThresholds)
{
    NetworkView* view = MakeView("Kart", NetworkViewID::Allocated(60));
    ASSERT_TRUE(manager->StartServer(32, 25000));
    s_Now = 9.0;
    Frame();
    EXPECT_EQ(manager->GetLastSendTime(), -1.0) << "no players, no pass";

    // The first pass comes at once: the reply, then the initial state.
    s_Now = 10.0;
    ServeClients({kClientA});
    EXPECT_EQ(manager->GetLastSendTime(), 10.0);
    ASSERT_EQ(peer->sent.size(), 2u);
    EXPECT_EQ(peer->sent[1].bytes[0], netkit::kIDTimestamp);
    EXPECT_EQ(peer->sent[1].bytes[9], kNetworkStateUpdateInitial);
    EXPECT_EQ(peer->sent[1].reliability, netkit::kReliableOrdered);
    EXPECT_TRUE(view->IsInitialStateSent(0));

    // A second player: in one pass, the first gets 127 and the new one 128; a frame landing on
    // 10 + 1/15 sends nothing, the first one past it does.
    ServeClients({kClientB});
    peer->sent.clear();
    view->GetGameObject()->GetTransform()->SetLocalPosition(Vector3f(1, 2, 3));
    s_Now = 10.0 + 1.0 / 15.0;
    Frame();
    EXPECT_TRUE(peer->sent.empty());
    s_Now += 1e-6;
    Frame();
    ASSERT_EQ(peer->sent.size(), 2u);
    EXPECT_EQ(peer->sent[0].target, kClientA);
    EXPECT_EQ(peer->sent[0].bytes[9], kNetworkStateUpdate);
    EXPECT_EQ(peer->sent[1].target, kClientB);
    EXPECT_EQ(peer->sent[1].bytes[9], kNetworkStateUpdateInitial);

    // Nothing moved past its threshold: no packet, the last state kept.
    const std::vector<uint8_t> kept = view->GetLastSentState();
    peer->sent.clear();
    view->GetGameObject()->GetTransform()->SetLocalPosition(Vector3f(1, 2, 3.000001f));
    s_Now += 1.0;
    Frame();
    EXPECT_TRUE(peer->sent.empty());
    EXPECT_EQ(view->GetLastSentState(), kept);

    // A player out of scope gets nothing, nor its initial-state bit; the owner never gets its
    // own view back.
    view->SetScope(1, false);
    view->SetOwnerAddress(kClientA);
    view->GetGameObject()->GetTransform()->SetLocalPosition(Vector3f(5, 5, 5));
    s_Now += 1.0;
    Frame();
    EXPECT_TRUE(peer->sent.empty());
    ServeClients({kClientC});
    EXPECT_FALSE(view->IsInitialStateSent(2));
    view->SetScope(2, false);
    peer->sent.clear();
    s_Now += 1.0;
    Frame();
    EXPECT_TRUE(peer->sent.empty());
    EXPECT_FALSE(view->IsInitialStateSent(2));
    // Back in scope with nothing moving, B gets the full state it missed.
    view->SetScope(1, true);
    s_Now += 1.0;
    Frame();
    ASSERT_EQ(peer->sent.size(), 1u);
    EXPECT_EQ(peer->sent[0].target, kClientB);
    EXPECT_EQ(peer->sent[0].bytes[9], kNetworkStateUpdateInitial);

    // After Disconnect nobody has an initial state.
    manager->Disconnect(0);
    EXPECT_FALSE(view->IsInitialStateSent(0));
    EXPECT_FALSE(view->IsInitialStateSent(1));
}

TEST_F(NetworkManagerTest, RefusedMessagesCountWhateverTheDebugLevelAndTheLimitDropsTheSenderOnce)
{
    LogRecorder log;
    ServeClients({kClientA, kClientB});
    ASSERT_EQ(manager->GetPlayerCount(), 2);
    Events().clear();
    // Silent: nothing of the refusals is logged, but they count.
    manager->SetDebugLevel(-1);
    for (int i = 0; i < NetworkManager::kRefusedMessageLimit - 1; ++i)
        peer->Queue(kClientA, Bytes({200}));
    Frame();
    EXPECT_EQ(manager->GetRefusedMessageCount(kClientA), NetworkManager::kRefusedMessageLimit - 1);
    EXPECT_EQ(log.CountContaining("Unhandled message"), 0);
    EXPECT_TRUE(peer->closed.empty());
    // The limit, and messages past it in the same frame: one drop, one line.
    manager->SetDebugLevel(0);
    for (int i = 0; i < 5; ++i)
        peer->Queue(kClientA, Bytes({netkit::kIDRefusedKitEvent, netkit::kIDConnectionLost}));
    Frame();
    ASSERT_EQ(peer->closed.size(), 1u);
    EXPECT_EQ(peer->closed[0], kClientA);
    EXPECT_EQ(log.CountContaining("Disconnecting " + kClientA.ToString() + ": 32 refused messages within 10 s"), 1)
        << log.Texts();
    EXPECT_EQ(log.CountContaining("carries the identifier of a network kit event"), 0) << "past the logged few";
    EXPECT_EQ(Heard(), std::vector<std::string>{"OnPlayerDisconnected 1"});
    ASSERT_EQ(manager->GetPlayerCount(), 1);
    EXPECT_EQ(manager->GetPlayers()[0].address, kClientB);
    EXPECT_EQ(manager->GetRefusedMessageCount(kClientB), 0);
}

TEST_F(NetworkManagerTest, EveryRecipientOfAPassGetsTheBytesOfItsOwnPacking)
{
    // A pass packs a view's update once and hands the same bytes to every player that has the
    // initial state, and its initial state once to every player that lacks it. Each packet
    // must be what packing for that recipient alone gives: an update against the view's last
    // state sent, an initial state against nothing (the newcomer's delta state differs from
    // the others'), after which the initial state is the last one sent.
    for (int sync : {kSyncReliableDelta, kSyncUnreliable})
    {
        const bool delta = sync == kSyncReliableDelta;
        SCOPED_TRACE(delta ? "reliable delta" : "unreliable");
        NetworkView* view = MakeView("Shared", NetworkViewID::Allocated(61), sync);
        Transform* transform = view->GetGameObject()->GetTransform();
        std::vector<uint8_t> last;
        // A frame whose pass sends `updated` the update and `initial` (newcomers handshaking
        // in the same frame among them) the initial state.
        auto pass = [&](const char* step, Vector3f position, std::vector<netkit::SystemAddress> updated,
                        std::vector<netkit::SystemAddress> initial) {
            SCOPED_TRACE(step);
            if (!manager->IsServer())
            {
                ASSERT_TRUE(manager->StartServer(32, 25000));
            }
            for (const netkit::SystemAddress& newcomer : initial)
                if (manager->GetPlayerIdByAddress(newcomer) < 0)
                    peer->Queue(newcomer, ClientInitRequest());
            peer->sent.clear();
            transform->SetLocalPosition(position);
            s_Now += 1.0;
            Frame();
            std::vector<SentPacket> states;
            for (const SentPacket& packet : peer->sent)
                if (packet.bytes.size() > 9 && packet.bytes[0] == netkit::kIDTimestamp &&
                    (packet.bytes[9] == kNetworkStateUpdate || packet.bytes[9] == kNetworkStateUpdateInitial))
                    states.push_back(packet);
            ASSERT_EQ(states.size(), updated.size() + initial.size());
            std::vector<uint8_t> afterUpdates = last, afterInitial;
            for (size_t i = 0; i < states.size(); ++i)
            {
                const bool isInitial = i >= updated.size();
                const netkit::SystemAddress& recipient = isInitial ? initial[i - updated.size()] : updated[i];
                const SentPacket& packet = states[i];
                EXPECT_EQ(packet.target, recipient);
                // Every packet of the pass carries the pass's timestamp prefix.
                EXPECT_EQ(0, memcmp(packet.bytes.data(), states[0].bytes.data(), 9));
                std::vector<uint8_t> own = isInitial ? std::vector<uint8_t>() : last;
                const std::vector<uint8_t> expected =
                    TransformState(isInitial ? kNetworkStateUpdateInitial : kNetworkStateUpdate, view->GetViewID(),
                                   position, delta, &own);
                EXPECT_EQ(std::vector<uint8_t>(packet.bytes.begin() + 9, packet.bytes.end()), expected)
                    << recipient.ToString();
                (isInitial ? afterInitial : afterUpdates) = own;
            }
            last = initial.empty() ? afterUpdates : afterInitial;
            if (delta)
            {
                EXPECT_EQ(view->GetLastSentState(), last);
            }
        };

        pass("first pass", Vector3f(1, 2, 3), {}, {kClientA, kClientB});
        // Past the threshold in x, below it in z; a newcomer's initial state has z as it is.
        pass("newcomer", Vector3f(1.5f, 2, 3.000001f), {kClientA, kClientB}, {kClientC});
        // z is within its threshold of the last state sent (the newcomer's), though not of 3.
        pass("after the newcomer", Vector3f(1.5f, -4, 3.0000105f), {kClientA, kClientB, kClientC}, {});
        pass("every value", Vector3f(-1, -2, -3), {kClientA, kClientB, kClientC}, {});

        manager->Disconnect(0);
        for (GameObject* holder : holders)
            DestroyHierarchy(holder);
        holders.clear();
    }
}

TEST_F(NetworkManagerTest, EachUpdateTheKitRefusesIsReportedOnce)
{
    NetworkView* view = MakeView("Refused", NetworkViewID::Allocated(65));
    ServeClients({kClientA, kClientB, kClientC});
    LogRecorder log;
    peer->refuseSends = true;
    view->GetGameObject()->GetTransform()->SetLocalPosition(Vector3f(2, 0, 0));
    s_Now += 1.0;
    Frame();
    peer->refuseSends = false;
    EXPECT_EQ(log.CountContaining("Failed to send state update"), 3) << log.Texts();
}

TEST_F(NetworkManagerTest, AViewDestroyedDuringAPassIsNotSentAfterwards)
{
    // What runs while the first view sends (a script's serialisation, say) destroys the second:
    // the pass goes on without it.
    NetworkView* first = MakeView("First", NetworkViewID::Allocated(63));
    NetworkView* second = MakeView("Second", NetworkViewID::Allocated(64));
    ServeClients({kClientA});
    GameObject* doomed = second->GetGameObject();
    holders.erase(std::find(holders.begin(), holders.end(), doomed));
    peer->sent.clear();
    peer->onSend = [&] {
        peer->onSend = nullptr;
        DestroyHierarchy(doomed);
    };
    first->GetGameObject()->GetTransform()->SetLocalPosition(Vector3f(1, 0, 0));
    s_Now += 1.0;
    Frame();
    peer->onSend = nullptr;
    size_t states = 0;
    for (const SentPacket& packet : peer->sent)
        if (packet.bytes.size() > 9 && packet.bytes[0] == netkit::kIDTimestamp &&
            (packet.bytes[9] == kNetworkStateUpdate || packet.bytes[9] == kNetworkStateUpdateInitial))
            ++states;
    EXPECT_EQ(states, 1u) << "the first view's state only";
}

TEST_F(NetworkManagerTest, AViewWhoseObservedComponentIsGoneSendsNoUpdateAndFollowsANewOne)
{
    // The view observes another object's transform, which is destroyed between passes.
    NetworkView* view = MakeView("Watcher", NetworkViewID::Allocated(62));
    GameObject* target = MakeGameObject("Target");
    view->SetObserved(target->GetTransform());
    ServeClients({kClientA});
    target->GetTransform()->SetLocalPosition(Vector3f(4, 4, 4));
    s_Now += 1.0;
    Frame();
    peer->sent.clear();
    target->GetTransform()->SetLocalPosition(Vector3f(5, 4, 4));
    s_Now += 1.0;
    Frame();
    ASSERT_EQ(peer->sent.size(), 1u) << "the update of a moved observed transform";

    DestroyHierarchy(target);
    peer->sent.clear();
    s_Now += 1.0;
    Frame();
    EXPECT_TRUE(peer->sent.empty());

    // Observing its own transform now: the next move goes out again.
    view->SetObserved(view->GetGameObject()->GetTransform());
    view->GetGameObject()->GetTransform()->SetLocalPosition(Vector3f(9, 9, 9));
    s_Now += 1.0;
    Frame();
    ASSERT_EQ(peer->sent.size(), 1u);
    EXPECT_EQ(peer->sent[0].bytes[9], kNetworkStateUpdate);

    // The view goes before the object it observes: nothing of it is left behind.
    GameObject* other = MakeGameObject("Other");
    view->SetObserved(other->GetTransform());
    s_Now += 1.0;
    Frame();
    DestroyHierarchy(view->GetGameObject());
    holders.clear();
    other->GetTransform()->SetLocalPosition(Vector3f(1, 1, 1));
    DestroyHierarchy(other);
}

TEST_F(NetworkManagerTest, TheServerTakesStateForAViewOnlyFromItsOwner)
{
    LogRecorder log;
    ServeClients({kClientA, kClientB});
    // Player 1 holds ids 0 to 99, player 2 ids 100 to 199; a scene view is the server's.
    NetworkView* kart = MakeView("Kart", NetworkViewID::Allocated(10));
    NetworkView* gate = MakeView("Gate", NetworkViewID::Scene(4, 0));
    struct Case
    {
        NetworkView* view;
        netkit::SystemAddress from;
        bool taken;
    };
    const Case cases[] = {{kart, kClientB, false}, {gate, kClientA, false}, {kart, kClientA, true}};
    for (const Case& c : cases)
    {
        log.Clear();
        c.view->GetGameObject()->GetTransform()->SetLocalPosition(Vector3f(0, 0, 0));
        peer->Queue(c.from, TransformState(kNetworkStateUpdateInitial, c.view->GetViewID(), Vector3f(7, 8, 9), true));
        Frame();
        EXPECT_EQ(c.view->HasReceivedInitialState(), c.taken) << c.view->GetViewID().ToString();
        EXPECT_EQ(c.view->GetGameObject()->GetTransform()->GetLocalPosition().x, c.taken ? 7.0f : 0.0f);
        EXPECT_EQ(log.CountContaining("which does not own it. Packet was ignored."), c.taken ? 0 : 1) << log.Texts();
    }
}

TEST_F(NetworkManagerTest, AClientSendsOnlyItsOwnViewsAndTakesStateOnlyFromItsServer)
{
    LogRecorder log;
    NetworkView* own = MakeView("Mine", NetworkViewID::Allocated(470));
    NetworkView* theirs = MakeView("Theirs", NetworkViewID::Allocated(300));
    ASSERT_EQ(manager->Connect("127.0.0.1", 25000), 0);
    peer->own = kClientA;
    peer->Queue(kServer, Bytes({netkit::kIDConnectionRequestAccepted}));
    peer->Queue(kServer, InitReply(0, 4, 50, {9}));
    Frame();
    ASSERT_TRUE(manager->IsClient());
    own->AssignViewID(own->GetViewID());
    EXPECT_EQ(own->GetOwnerAddress(), kClientA);
    EXPECT_FALSE(theirs->HasOwnerAddress());
    peer->sent.clear();
    s_Now = 5.0;
    Frame();
    ASSERT_EQ(peer->sent.size(), 1u);
    EXPECT_EQ(peer->sent[0].target, kServer);
    netkit::BitStream sent(peer->sent[0].bytes.data(), peer->sent[0].bytes.size());
    sent.IgnoreBits(80);
    NetworkViewID id;
    ASSERT_TRUE(id.Read(sent));
    EXPECT_EQ(id, own->GetViewID());

    // Under reliable delta a 127 before any 128 is refused; the server's 128 then 127 apply.
    std::vector<uint8_t> previous;
    log.Clear();
    peer->Queue(kServer, TransformState(kNetworkStateUpdate, theirs->GetViewID(), Vector3f(9, 9, 9), true, &previous));
    Frame();
    EXPECT_EQ(Components(theirs->GetGameObject()->GetTransform()->GetLocalPosition()), Components(Vector3f(0, 0, 0)));
    EXPECT_EQ(log.CountContaining("Received state update for view ID AllocatedID: 300 but no initial state has ever "
                                  "been sent. Ignoring message."),
              1)
        << log.Texts();
    previous.clear();
    peer->Queue(kServer, TransformState(kNetworkStateUpdateInitial, theirs->GetViewID(), Vector3f(1, 2, 3), true,
                                        &previous));
    peer->Queue(kServer, TransformState(kNetworkStateUpdate, theirs->GetViewID(), Vector3f(4, 2, 3), true, &previous,
                                        2500));
    Frame();
    EXPECT_EQ(Components(theirs->GetGameObject()->GetTransform()->GetLocalPosition()), Components(Vector3f(4, 2, 3)));

    // From a peer that is not the server, for an unknown view, for the own view: nothing.
    log.Clear();
    peer->Queue(kClientB, InitReply(9, 4, 50, {3}));
    peer->Queue(kClientB, TransformState(kNetworkStateUpdateInitial, theirs->GetViewID(), Vector3f(7, 7, 7), true));
    peer->Queue(kClientC, TransformState(kNetworkStateUpdateInitial, theirs->GetViewID(), Vector3f(7, 7, 7), true));
    peer->Queue(kServer, TransformState(kNetworkStateUpdateInitial, NetworkViewID::Allocated(999), Vector3f(), true));
    peer->Queue(kServer, TransformState(kNetworkStateUpdateInitial, own->GetViewID(), Vector3f(7, 7, 7), true));
    Frame();
    EXPECT_EQ(Components(theirs->GetGameObject()->GetTransform()->GetLocalPosition()), Components(Vector3f(4, 2, 3)));
    EXPECT_EQ(Components(own->GetGameObject()->GetTransform()->GetLocalPosition()), Components(Vector3f(0, 0, 0)));
    EXPECT_EQ(log.CountContaining("State update was received from someone else than the server. Packet was ignored. "
                                  "Sender was 127.0.0.1:5002"),
              1)
        << log.Texts();
    EXPECT_EQ(log.CountContaining("Received state update for view id' AllocatedID: 999' but the NetworkView doesn't exist"), 1);
    EXPECT_EQ(log.CountContaining("State update for an object this players owns has been received. Packet was ignored."), 1);
}

TEST_F(NetworkManagerTest, UnreliableViewsTakeFullStatesWithoutAnInitialOne)
{
    NetworkView* view = MakeView("Loose", NetworkViewID::Allocated(310), kSyncUnreliable);
    peer->Queue(kServer, Bytes({netkit::kIDConnectionRequestAccepted}));
    ASSERT_EQ(manager->Connect("127.0.0.1", 25000), 0);
    peer->Queue(kServer, InitReply(0, 4, 50, {9}));
    Frame();
    // A 127 with every value in full applies without any initial state.
    peer->Queue(kServer, TransformState(kNetworkStateUpdate, view->GetViewID(), Vector3f(3, 1, 4), false));
    Frame();
    EXPECT_EQ(Components(view->GetGameObject()->GetTransform()->GetLocalPosition()), Components(Vector3f(3, 1, 4)));
}

namespace
{
// The payload of a network instantiation, as an issuer writes it.
netkit::BitStream InstantiatePayload(int group, const NetworkAssetGUID& guid, int componentIndex, Vector3f position,
                                     std::vector<NetworkViewID> ids)
{
    netkit::BitStream stream;
    StateStreamPacker packer(stream, false);
    int32_t g = group;
    packer.Serialize(g);
    for (uint32_t word : guid.data)
    {
        int32_t value = static_cast<int32_t>(word);
        packer.Serialize(value);
    }
    uint8_t index = static_cast<uint8_t>(componentIndex);
    packer.Serialize(index);
    Quaternionf rotation(0, 0, 0, 1);
    packer.Serialize(position, 0.0f);
    packer.Serialize(rotation, 0.0f);
    int32_t count = static_cast<int32_t>(ids.size());
    packer.Serialize(count);
    for (NetworkViewID& id : ids)
        packer.Serialize(id);
    return stream;
}

std::vector<uint8_t> CallPacket(const char* name, const netkit::BitStream& parameters, uint64_t timestamp = 3000)
{
    netkit::BitStream packet;
    netkit::WriteRPCPacket(name, parameters, &timestamp, packet);
    return std::vector<uint8_t>(packet.GetData(), packet.GetData() + packet.GetNumberOfBytesUsed());
}
} // namespace

TEST_F(NetworkManagerTest, InstantiationCopiesThePrefabAndHandsOutTheIdsDepthFirst)
{
    LogRecorder log;
    // A prefab of two views on its root and one on a child.
    GameObject* prefab = MakeGameObject("Prefab", {NetworkView::kClassID, NetworkView::kClassID});
    GameObject* child = MakeGameObject("Child", {NetworkView::kClassID});
    Parent(child, prefab);
    holders.push_back(prefab);
    NetworkAssetGUID guid;
    guid.data[0] = 7;
    manager->GetAssetToPrefab()[guid] = PPtr<GameObject>(prefab);

    ASSERT_EQ(manager->Connect("127.0.0.1", 25000), 0);
    peer->Queue(kServer, Bytes({netkit::kIDConnectionRequestAccepted}));
    peer->Queue(kServer, InitReply(0, 4, 50, {9}));
    Frame();
    ASSERT_TRUE(manager->IsClient());

    // Two ids for three views: the first two get them, the error names the mismatch.
    peer->Queue(kServer, CallPacket("__RPCNetworkInstantiate",
                                    InstantiatePayload(0, guid, 255, Vector3f(1, 2, 3),
                                                       {NetworkViewID::Allocated(500), NetworkViewID::Allocated(501)})));
    Frame();
    EXPECT_EQ(log.CountContaining("Network.Instantiate received non-matching number of view id's as contained in prefab"),
              1)
        << log.Texts();
    NetworkView* first = manager->FindNetworkView(NetworkViewID::Allocated(500));
    ASSERT_NE(first, nullptr) << log.Texts();
    GameObject* clone = first->GetGameObject();
    EXPECT_NE(clone, prefab);
    EXPECT_EQ(Components(clone->GetTransform()->GetWorldPosition()), Components(Vector3f(1, 2, 3)));
    ASSERT_NE(manager->FindNetworkView(NetworkViewID::Allocated(501)), nullptr);
    EXPECT_EQ(manager->FindNetworkView(NetworkViewID::Allocated(501))->GetGameObject(), clone);
    NetworkView* third = Get<NetworkView>(clone->GetTransform()->GetChild(0)->GetGameObject());
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetViewID(), NetworkViewID::Unassigned());

    // Failures: an unknown asset, a component index past the prefab's, a batch from elsewhere.
    log.Clear();
    NetworkAssetGUID unknown;
    unknown.data[3] = 99;
    peer->Queue(kServer, CallPacket("__RPCNetworkInstantiate", InstantiatePayload(0, unknown, 255, Vector3f(), {})));
    peer->Queue(kServer, CallPacket("__RPCNetworkInstantiate", InstantiatePayload(0, guid, 9, Vector3f(), {})));
    netkit::BitStream batch;
    batch.WriteInt32(12);
    peer->Queue(kClientB, CallPacket("__RPCReceiveViewIDBatch", batch));
    peer->Queue(kServer, CallPacket("__RPCReceiveViewIDBatch", batch));
    Frame();
    EXPECT_EQ(log.CountContaining("Network.Instantiate on the receiving client failed because the asset couldn't be "
                                  "found in the project"),
              1)
        << log.Texts();
    EXPECT_EQ(log.CountContaining("Network.Instantiate component index is out of bounds."), 1);
    EXPECT_EQ(log.CountContaining("Failed receiving RPC batch index"), 1);
    EXPECT_EQ(manager->GetAllocator().GetOwnBatches(), (std::vector<int32_t>{9, 12}));

    // The server destroys it everywhere.
    peer->Queue(kServer, CallPacket("__RPCNetworkDestroy", [] {
                    netkit::BitStream id;
                    NetworkViewID::Allocated(500).Write(id);
                    return id;
                }()));
    Frame();
    // Its views left the lists with it.
    log.Clear();
    EXPECT_EQ(manager->FindNetworkView(NetworkViewID::Allocated(501)), nullptr);
    EXPECT_EQ(log.CountContaining("View ID AllocatedID: 501 not found during lookup"), 1) << log.Texts();
}

TEST_F(NetworkManagerTest, TheServerRunsAndPassesOnOnlyInstantiationsFromTheSendersBatches)
{
    LogRecorder log;
    GameObject* prefab = MakeGameObject("Kart", {NetworkView::kClassID});
    holders.push_back(prefab);
    NetworkAssetGUID guid;
    guid.data[1] = 5;
    manager->GetAssetToPrefab()[guid] = PPtr<GameObject>(prefab);
    ServeClients({kClientA, kClientB});
    // Player 1 holds batches 0 and 1 (ids 0 to 99), player 2 batches 2 and 3.
    peer->sent.clear();
    peer->Queue(kClientA, CallPacket("__RPCNetworkInstantiate",
                                     InstantiatePayload(0, guid, 255, Vector3f(), {NetworkViewID::Allocated(150)})));
    Frame();
    EXPECT_EQ(log.CountContaining("names view id AllocatedID: 150, which is not among its batches"), 1) << log.Texts();
    EXPECT_TRUE(peer->sent.empty());
    EXPECT_TRUE(manager->GetRPCBuffer().empty());

    peer->Queue(kClientA, CallPacket("__RPCNetworkInstantiate",
                                     InstantiatePayload(0, guid, 255, Vector3f(), {NetworkViewID::Allocated(10)})));
    Frame();
    NetworkView* view = manager->FindNetworkView(NetworkViewID::Allocated(10));
    ASSERT_NE(view, nullptr) << log.Texts();
    holders.push_back(view->GetGameObject());
    EXPECT_EQ(view->GetOwnerAddress(), kClientA);
    // Relayed to player 2 only, and buffered.
    EXPECT_EQ(SentCalls(*peer), std::vector<std::string>{"__RPCNetworkInstantiate@5002"});
    ASSERT_EQ(manager->GetRPCBuffer().size(), 1u);
    EXPECT_EQ(manager->GetRPCBuffer()[0].sender, 1);

    // A destroy from a player that does not own the view is refused; an unknown view's destroy
    // is still passed on, with group 0.
    log.Clear();
    peer->sent.clear();
    auto destroyOf = [](uint32_t id) {
        netkit::BitStream stream;
        NetworkViewID::Allocated(id).Write(stream);
        return stream;
    };
    peer->Queue(kClientB, CallPacket("__RPCNetworkDestroy", destroyOf(10)));
    peer->Queue(kClientB, CallPacket("__RPCNetworkDestroy", destroyOf(77)));
    Frame();
    EXPECT_EQ(log.CountContaining("which does not own it, was refused"), 1) << log.Texts();
    EXPECT_EQ(log.CountContaining("Couldn't perform remote Network.Destroy because the network view 'AllocatedID: 77' "
                                  "could not be located."),
              1);
    EXPECT_EQ(SentCalls(*peer), std::vector<std::string>{"__RPCNetworkDestroy@5001"});
    EXPECT_TRUE(view->GetGameObject()->IsActiveInHierarchy());

    // A batch request from a player gets the next batch.
    peer->sent.clear();
    peer->Queue(kClientB, CallPacket("__RPCRequestViewIDBatch", netkit::BitStream()));
    Frame();
    EXPECT_EQ(SentCalls(*peer), std::vector<std::string>{"__RPCReceiveViewIDBatch@5002"});
    EXPECT_EQ(manager->GetAllocator().GetBatchOwners().back(), 2);
}

TEST_F(NetworkManagerTest, SceneViewIdsFollowTheHighestInUse)
{
    LogRecorder log;
    for (uint32_t id : {3u, 7u, 5u})
    {
        NetworkView* view = MakeView("Scene", NetworkViewID::Scene(id, 0));
        manager->AddToAllViews(*view);
    }
    EXPECT_EQ(manager->NextFreeSceneViewID(), NetworkViewID::Scene(8, 0));
    NetworkView* other = MakeView("Zero", NetworkViewID::Scene(0, 0));
    EXPECT_EQ(manager->ValidateSceneViewID(*other, NetworkViewID::Scene(0, 0)), NetworkViewID::Scene(8, 0));
    EXPECT_EQ(log.CountContaining("Fixing invalid scene view ID SceneID: 0 Level Prefix: 0"), 1) << log.Texts();
    EXPECT_EQ(manager->ValidateSceneViewID(*other, NetworkViewID::Scene(7, 0)), NetworkViewID::Scene(8, 0));
    EXPECT_EQ(manager->ValidateSceneViewID(*other, NetworkViewID::Scene(20, 0)), NetworkViewID::Scene(20, 0));
}

namespace
{
const netkit::SystemAddress kProxy = LoopbackAddress(10746);

// A client's message as the proxy hands it to the server: 135, the client's endpoint, then
// the message.
std::vector<uint8_t> Relayed(const netkit::SystemAddress& client, const std::vector<uint8_t>& message)
{
    netkit::BitStream stream;
    stream.WriteUInt8(kNetworkProxyMessage);
    stream.WriteSystemAddress(client);
    stream.WriteBytes(message.data(), message.size());
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}

std::vector<uint8_t> ProxyReply(int version, uint16_t port)
{
    netkit::BitStream stream;
    stream.WriteUInt8(kNetworkProxyCommand);
    stream.WriteInt32(version);
    stream.WriteUInt16(port);
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}
} // namespace

TEST_F(NetworkManagerTest, AServerAsksTheProxyForARelayPortAndKeepsTheLastGranted)
{
    LogRecorder log;
    manager->SetProxyAddress(kProxy);
    ASSERT_TRUE(manager->StartServer(8, 25000));
    // Without proxy support the proxy's acceptance is refused.
    peer->Queue(kProxy, Bytes({netkit::kIDConnectionRequestAccepted}));
    Frame();
    EXPECT_EQ(log.CountContaining("Connected to proxy server but proxy support not enabled."), 1) << log.Texts();
    EXPECT_TRUE(peer->sent.empty());

    manager->SetUseProxy(true);
    peer->Queue(kProxy, Bytes({netkit::kIDConnectionRequestAccepted}));
    Frame();
    ASSERT_EQ(peer->sent.size(), 1u);
    EXPECT_EQ(peer->sent[0].bytes, Bytes({kNetworkProxyCommand, 0, 0, 0, 1}));
    EXPECT_EQ(peer->sent[0].target, kProxy);

    peer->Queue(kProxy, ProxyReply(2, 4711));
    Frame();
    EXPECT_EQ(manager->GetRelayPort(), 4711);
    peer->Queue(kProxy, ProxyReply(2, 0));
    Frame();
    EXPECT_EQ(manager->GetRelayPort(), 4711);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"OnServerInitialized -2", "OnServerInitialized -1"}));

    // From anyone but the proxy, and truncated, a reply changes nothing.
    peer->Queue(kClientA, ProxyReply(2, 5000));
    peer->Queue(kProxy, Bytes({kNetworkProxyCommand, 0, 0}));
    Frame();
    EXPECT_EQ(manager->GetRelayPort(), 4711);
    EXPECT_EQ(log.CountContaining("which is not the proxy in use, was ignored"), 1) << log.Texts();
    EXPECT_EQ(log.CountContaining("Proxy reply from 127.0.0.1:10746 is truncated"), 1) << log.Texts();
}

TEST_F(NetworkManagerTest, RelayedClientsHandshakeSendStateAndLeaveThroughTheProxyOnly)
{
    LogRecorder log;
    manager->SetProxyAddress(kProxy);
    manager->SetUseProxy(true);
    ASSERT_TRUE(manager->StartServer(8, 25000));
    // The relayed init request: 131, the proxy's version, the network protocol's.
    peer->Queue(kProxy, Relayed(kClientA, Bytes({kNetworkClientInitRequest, 0, 0, 0, 1, 0, 0, 0, 1})));
    Frame();
    ASSERT_EQ(manager->GetPlayerCount(), 1u);
    EXPECT_TRUE(manager->GetPlayers()[0].relayed);
    EXPECT_EQ(manager->GetPlayers()[0].address, kClientA);
    ASSERT_FALSE(peer->sent.empty());
    // The init reply goes to the proxy, wrapped for the client.
    EXPECT_EQ(peer->sent[0].target, kProxy);
    EXPECT_EQ(peer->sent[0].bytes[0], kNetworkProxyServerMessage);
    EXPECT_EQ(peer->sent[0].bytes[7], kNetworkClientInitReply);

    // A state update behind a timestamp: its id is byte 16 of the relayed packet.
    NetworkView* kart = MakeView("Kart", NetworkViewID::Allocated(10));
    const std::vector<uint8_t> state =
        TransformState(kNetworkStateUpdateInitial, kart->GetViewID(), Vector3f(3, 2, 1), true, nullptr, 5000);
    ASSERT_EQ(Relayed(kClientA, state)[16], kNetworkStateUpdateInitial);
    peer->Queue(kProxy, Relayed(kClientA, state));
    Frame();
    EXPECT_EQ(kart->GetGameObject()->GetTransform()->GetLocalPosition().x, 3.0f) << log.Texts();

    // The same from a peer that is not the proxy acts for nobody.
    peer->Queue(kClientB, Relayed(kClientA, Bytes({netkit::kIDDisconnectionNotification})));
    Frame();
    EXPECT_EQ(manager->GetPlayerCount(), 1u);
    EXPECT_EQ(log.CountContaining("which is not the proxy in use, was ignored"), 1) << log.Texts();
    // Unknown and truncated relayed messages are refused; the proxy's 19 removes the player.
    peer->Queue(kProxy, Relayed(kClientA, Bytes({99})));
    peer->Queue(kProxy, Bytes({kNetworkProxyMessage, 1, 2, 3}));
    peer->Queue(kProxy, Relayed(kClientA, Bytes({netkit::kIDTimestamp, 0, 0})));
    peer->Queue(kProxy, Relayed(kClientA, Bytes({netkit::kIDDisconnectionNotification})));
    Frame();
    EXPECT_EQ(log.CountContaining("Unhandled relayed message 99 from 127.0.0.1:10746"), 1) << log.Texts();
    EXPECT_EQ(log.CountContaining("is truncated"), 2) << log.Texts();
    EXPECT_EQ(manager->GetPlayerCount(), 0u);
}

TEST_F(NetworkManagerTest, AClientThroughTheProxySendsItTheServerAndPasswordInItsInitRequest)
{
    LogRecorder log;
    manager->SetProxyAddress(kProxy);
    manager->SetUseProxy(true);
    struct Case
    {
        const char* password;
        std::vector<uint8_t> expected;
    };
    // 132, int32 1, the server endpoint (inverted address, port), the password bit (and the
    // 64-bit length and bytes), the NAT bit, int32 1: bits past the bytes, unaligned.
    const Case cases[] = {
        {"", Bytes({132, 0, 0, 0, 1, 0x80, 0xFF, 0xFF, 0xF5, 0x61, 0xA8, 0x00, 0x00, 0x00, 0x00, 0x40})},
        {"ab", Bytes({132, 0, 0, 0, 1, 0x80, 0xFF, 0xFF, 0xF5, 0x61, 0xA8, 0x80, 0, 0, 0, 0, 0, 0, 0x01, 0x30, 0xB1,
                      0x00, 0x00, 0x00, 0x00, 0x40})},
    };
    for (const Case& c : cases)
    {
        peer->sent.clear();
        manager->Disconnect(0);
        ASSERT_EQ(manager->Connect("127.0.0.10", 25000, c.password), 0);
        peer->Queue(kProxy, Bytes({netkit::kIDConnectionRequestAccepted}));
        Frame();
        ASSERT_EQ(peer->sent.size(), 1u) << log.Texts();
        EXPECT_EQ(peer->sent[0].target, kProxy);
        EXPECT_EQ(peer->sent[0].bytes, c.expected) << c.password;
    }
}

TEST_F(NetworkManagerTest, NATEventsReachScriptsAndTheFollowUpConnectsOnlyToTheTarget)
{
    LogRecorder log;
    manager->SetDebugLevel(1);
    const netkit::SystemAddress facilitator = LoopbackAddress(50005);
    const netkit::SystemAddress serverInside = LoopbackAddress(25001);
    manager->SetFacilitatorAddress(facilitator);
    netkit::PeerIdentifier target;
    target.g = 0x5150;
    ASSERT_EQ(manager->ConnectThroughNAT(target, {serverInside}, "pit"), 0);
    EXPECT_EQ(peer->connects.back(), "127.0.0.1:50005 ");
    EXPECT_TRUE(manager->IsWaitingForNATConnection());
    // Accepted by the facilitator: the punch-through request for the target.
    peer->Queue(facilitator, Bytes({netkit::kIDConnectionRequestAccepted}));
    Frame();
    ASSERT_EQ(peer->sent.size(), 1u);
    EXPECT_EQ(peer->sent[0].bytes, Bytes({netkit::kIDNATPunchthroughRequest, 0, 0, 0, 0, 0, 0, 0x51, 0x50}));
    EXPECT_EQ(peer->sent[0].target, facilitator);

    // 69 and 71 name the target; 73 reaches scripts only when this side started it.
    peer->Queue(facilitator, Bytes({kNATTargetNotConnected, 0, 0, 0, 0, 0, 0, 0x51, 0x50}));
    peer->Queue(facilitator, Bytes({kNATTargetConnectionLost, 0, 0, 0, 0, 0, 0, 0x51, 0x50}));
    peer->Queue(serverInside, Bytes({kNATPunchthroughFailed, 0x80}), 0x5150);
    peer->Queue(serverInside, Bytes({kNATPunchthroughFailed, 0x00}), 0x5150);
    Frame();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"OnFailedToConnect 69", "OnFailedToConnect 71", "OnFailedToConnect 73"}));
    EXPECT_EQ(log.CountContaining("not connected to NAT facilitator 127.0.0.1:50005"), 1) << log.Texts();
    EXPECT_EQ(log.CountContaining("Initiating NAT punchthrough attempt to target"), 1);
    EXPECT_EQ(log.CountContaining("Receiving NAT punchthrough attempt from target"), 1);

    // A pong from anyone but the pinged endpoints leaves the wait; the target's connects with
    // the server password.
    peer->connects.clear();
    peer->Queue(LoopbackAddress(6000), Bytes({netkit::kIDPong}));
    Frame();
    EXPECT_TRUE(peer->connects.empty());
    EXPECT_TRUE(manager->IsWaitingForNATConnection());
    peer->Queue(serverInside, Bytes({netkit::kIDPong}));
    Frame();
    EXPECT_FALSE(manager->IsWaitingForNATConnection());
    EXPECT_EQ(peer->connects, std::vector<std::string>{"127.0.0.1:25001 pit"});

    // 74 started here: only from the NAT target, connecting to it with the password; one the
    // other side started only logs.
    ASSERT_EQ(manager->ConnectThroughNAT(target, {}, "pit"), 0);
    peer->connects.clear();
    const netkit::SystemAddress outside = LoopbackAddress(7000);
    peer->Queue(outside, Bytes({kNATPunchthroughSucceeded, 1}), 0x9999);
    peer->Queue(outside, Bytes({kNATPunchthroughSucceeded, 0}), 0x5150);
    Frame();
    EXPECT_TRUE(peer->connects.empty());
    EXPECT_EQ(log.CountContaining("which is not the NAT target, was ignored"), 1) << log.Texts();
    EXPECT_EQ(log.CountContaining("Successfully accepted NAT punchthrough connection from 127.0.0.1:7000"), 1);
    peer->Queue(outside, Bytes({kNATPunchthroughSucceeded, 1}), 0x5150);
    Frame();
    EXPECT_EQ(peer->connects, std::vector<std::string>{"127.0.0.1:7000 pit"});
    EXPECT_EQ(manager->GetServerAddress(), outside);
}

TEST_F(NetworkManagerTest, AServerReconnectsToAFacilitatorItLoses)
{
    LogRecorder log;
    const netkit::SystemAddress facilitator = LoopbackAddress(50005);
    manager->SetFacilitatorAddress(facilitator);
    ASSERT_TRUE(manager->StartServer(8, 25000));
    ASSERT_TRUE(manager->ConnectServerToFacilitator());
    peer->connects.clear();
    peer->Queue(facilitator, Bytes({netkit::kIDConnectionLost}));
    Frame();
    EXPECT_EQ(peer->connects, std::vector<std::string>{"127.0.0.1:50005 "});
    EXPECT_EQ(log.CountContaining("Connection lost to NAT facilitator, reconnecting."), 1) << log.Texts();
    EXPECT_TRUE(Heard().empty());

    // A redirect lets the old facilitator go and connects the new one; the old one's later
    // disconnection is no loss.
    const netkit::SystemAddress moved = LoopbackAddress(50006);
    peer->connects.clear();
    manager->ChangeFacilitator(moved);
    EXPECT_EQ(peer->closed.back(), facilitator);
    EXPECT_EQ(peer->connects, std::vector<std::string>{"127.0.0.1:50006 "});
    peer->Queue(facilitator, Bytes({netkit::kIDDisconnectionNotification}));
    Frame();
    EXPECT_EQ(peer->connects.size(), 1u);
    EXPECT_EQ(log.CountContaining("Connection lost to NAT facilitator, reconnecting."), 1);
}

} // namespace network_manager
