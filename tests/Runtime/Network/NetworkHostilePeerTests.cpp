// Hostile and careless peers against a server on the kit's real peers over 127.0.0.1: forged kit
// events, connections that never finish the handshake, a flood of bad messages; and a player put
// back in a view's scope catching up with the view's state.
#include <gtest/gtest.h>

#include <enet/enet.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Scene/Transform.h"
#include "support/GameObjectTestSupport.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace hostilepeertests
{
NetworkManager* MakeManager()
{
    auto* manager = static_cast<NetworkManager*>(CreateGameManagerFromCode(kClassNetworkManager));
    manager->SetSendRate(1000.0f);
    return manager;
}

void FrameOf(NetworkManager* manager)
{
    SetManagerInContext(kNetworkManagerSlot, manager);
    manager->NetworkFrameUpdate();
}

// Runs every manager's frame until the condition holds or `limitMS` has passed.
template <class Condition>
bool RunUntil(const std::vector<NetworkManager*>& managers, Condition done, uint64_t limitMS = 20000)
{
    const uint64_t until = netkit::GetTimeMS() + limitMS;
    while (!done())
    {
        if (netkit::GetTimeMS() > until)
            return false;
        for (NetworkManager* manager : managers)
            FrameOf(manager);
        netkit::SleepMS(1);
    }
    return true;
}

size_t CountHeard(const std::string& message)
{
    size_t count = 0;
    for (const std::string& event : EventsWith("Listener/BrevixBehaviour " + message))
        count += event.find(message) != std::string::npos ? 1 : 0;
    return count;
}

void SendRaw(NetworkManager& from, const std::vector<uint8_t>& bytes)
{
    netkit::BitStream stream;
    stream.WriteBytes(bytes.data(), bytes.size());
    ASSERT_TRUE(from.GetPeer().Send(stream, netkit::kHighPriority, netkit::kReliableOrdered, 0,
                                    from.GetServerAddress(), false));
}

// A server and its connected clients; everything torn down at the end.
class HostilePeerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        listener = MakeGameObject("Listener", {ScriptComponent::kClassID});
        Get<ScriptComponent>(listener)->methods = {"OnPlayerConnected", "OnPlayerDisconnected", "OnFailedToConnect",
                                                   "OnDisconnectedFromServer"};
        Events().clear();
        server = MakeManager();
        all.push_back(server);
    }
    void TearDown() override
    {
        for (NetworkManager* manager : all)
        {
            SetManagerInContext(kNetworkManagerSlot, manager);
            manager->Disconnect(50);
        }
        // Each view leaves the lists of the manager it joined.
        for (const auto& [holder, manager] : holders)
        {
            SetManagerInContext(kNetworkManagerSlot, manager);
            DestroyHierarchy(holder);
        }
        for (NetworkManager* manager : all)
            DeleteObject(manager);
        SetManagerInContext(kNetworkManagerSlot, nullptr);
        DestroyHierarchy(listener);
    }
    void StartServer(int players)
    {
        SetManagerInContext(kNetworkManagerSlot, server);
        ASSERT_TRUE(server->StartServer(players, 0));
    }
    NetworkManager* ConnectClient()
    {
        NetworkManager* client = MakeManager();
        all.push_back(client);
        SetManagerInContext(kNetworkManagerSlot, client);
        EXPECT_EQ(client->Connect("127.0.0.1", server->GetOwnPort()), 0);
        return client;
    }
    // A scene view observing its own transform, made in the manager's context.
    NetworkView* MakeView(NetworkManager* manager)
    {
        SetManagerInContext(kNetworkManagerSlot, manager);
        Ormel::GameObject* holder = MakeGameObject("Kart", {NetworkView::kClassID});
        holders.push_back({holder, manager});
        NetworkView* view = Get<NetworkView>(holder);
        view->SetObserved(holder->GetTransform());
        view->SetStateSynchronization(kSyncReliableDelta);
        view->SetViewID(NetworkViewID::Scene(1, 0));
        return view;
    }
    static float X(NetworkView* view) { return view->GetGameObject()->GetTransform()->GetLocalPosition().x; }

    LogRecorder log;
    Ormel::GameObject* listener = nullptr;
    NetworkManager* server = nullptr;
    std::vector<NetworkManager*> all;
    std::vector<std::pair<Ormel::GameObject*, NetworkManager*>> holders;
};
} // namespace hostilepeertests
using hostilepeertests::HostilePeerTest;

TEST_F(HostilePeerTest, ForgedKitEventsAreRefusedAndCountedAgainstThePeer)
{
    StartServer(4);
    NetworkManager* client = ConnectClient();
    ASSERT_TRUE(hostilepeertests::RunUntil(all, [&] { return client->IsClient() && server->GetPlayerCount() == 1; }))
        << log.Texts();
    const netkit::SystemAddress serverAddress = server->GetServerAddress();
    const netkit::SystemAddress clientAddress = server->GetPlayers()[0].address;
    Events().clear();

    // Each event the kit raises itself, alone, with a payload, and behind the timestamp prefix.
    std::vector<std::vector<uint8_t>> forged;
    for (int id = 14; id <= 24; ++id)
        forged.push_back({static_cast<uint8_t>(id)});
    forged.push_back({netkit::kIDModifiedPacket});
    forged.push_back({netkit::kIDPong, 1, 2, 3});
    forged.push_back({netkit::kIDTimestamp, 0, 0, 0, 0, 0, 0, 0, 7, netkit::kIDConnectionLost});
    forged.push_back({netkit::kIDTimestamp, 0, 0, 0, 0, 0, 0, 0, 7, netkit::kIDConnectionRequestAccepted, 9});
    for (const std::vector<uint8_t>& bytes : forged)
        hostilepeertests::SendRaw(*client, bytes);
    const int expected = static_cast<int>(forged.size());
    ASSERT_TRUE(hostilepeertests::RunUntil(
        all, [&] { return server->GetRefusedMessageCount(clientAddress) == expected; }, 5000))
        << server->GetRefusedMessageCount(clientAddress) << "\n" << log.Texts();

    // None acted: the player is listed and connected, nobody heard of a failure, the server's
    // own address stands.
    ASSERT_EQ(server->GetPlayerCount(), 1);
    EXPECT_EQ(server->GetPlayers()[0].address, clientAddress);
    EXPECT_TRUE(server->GetPeer().IsConnected(clientAddress));
    EXPECT_TRUE(server->IsServer());
    EXPECT_EQ(server->GetServerAddress(), serverAddress);
    EXPECT_EQ(hostilepeertests::CountHeard("OnFailedToConnect"), 0u);
    EXPECT_EQ(hostilepeertests::CountHeard("OnPlayerDisconnected"), 0u);
    // The first few refusals are logged with the sender, the rest only counted.
    EXPECT_EQ(log.CountContaining("carries the identifier of a network kit event and was refused"),
              NetworkManager::kLoggedRefusalsPerWindow)
        << log.Texts();
    EXPECT_EQ(log.CountContaining("Message 14 from " + clientAddress.ToString()), 1) << log.Texts();
    EXPECT_TRUE(client->IsClient());
}

TEST_F(HostilePeerTest, HalfOpenConnectionsNeitherHoldSlotsNorOutliveTheHandshakeTime)
{
    StartServer(2);
    const uint64_t kHandshakeMS = 1500;
    server->GetPeer().SetHandshakeTimeout(static_cast<unsigned>(kHandshakeMS));
    // More ENet connections than the kit keeps waiting, none of which ever sends its request.
    const int kHalfOpen = 20;
    const int kWaiting = static_cast<int>(netkit::kMaxHandshakingConnections);
    ASSERT_EQ(enet_initialize(), 0);
    ENetHost* raw = enet_host_create(nullptr, kHalfOpen, 2, 0, 0);
    ASSERT_NE(raw, nullptr);
    ENetAddress address;
    enet_address_set_host(&address, "127.0.0.1");
    address.port = server->GetOwnPort();
    const uint64_t startMS = netkit::GetTimeMS();
    for (int i = 0; i < kHalfOpen; ++i)
        ASSERT_NE(enet_host_connect(raw, &address, 2, 0), nullptr);
    int linked = 0;
    // When each was dropped, in milliseconds from the start.
    std::vector<uint64_t> dropped;
    auto serviceRaw = [&] {
        ENetEvent event;
        while (enet_host_service(raw, &event, 0) > 0)
        {
            if (event.type == ENET_EVENT_TYPE_CONNECT)
                ++linked;
            else if (event.type == ENET_EVENT_TYPE_DISCONNECT)
                dropped.push_back(netkit::GetTimeMS() - startMS);
            else if (event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
        }
    };
    ASSERT_TRUE(hostilepeertests::RunUntil(all, [&] {
        serviceRaw();
        return linked == kHalfOpen && static_cast<int>(dropped.size()) == kHalfOpen - kWaiting;
    })) << linked << " linked, " << dropped.size() << " dropped";

    // Meanwhile real clients fill the two-player server, one after the other: the first finds
    // the waiting room full and pushes out the oldest waiting one, the second finds the first's
    // place free again.
    NetworkManager* first = ConnectClient();
    ASSERT_TRUE(hostilepeertests::RunUntil(all, [&] {
        serviceRaw();
        return first->IsClient() && server->GetPlayerCount() == 1;
    })) << log.Texts();
    NetworkManager* second = ConnectClient();
    ASSERT_TRUE(hostilepeertests::RunUntil(all, [&] {
        serviceRaw();
        return second->IsClient() && server->GetPlayerCount() == 2;
    })) << log.Texts();
    EXPECT_LT(netkit::GetTimeMS() - startMS, kHandshakeMS) << "admitted only after the half-open ones went";

    // The others are dropped once the handshake time is over, not before.
    ASSERT_TRUE(hostilepeertests::RunUntil(all, [&] {
        serviceRaw();
        return static_cast<int>(dropped.size()) == kHalfOpen;
    })) << dropped.size();
    const int evicted = kHalfOpen - kWaiting + 1;
    for (int i = 0; i < kHalfOpen; ++i)
    {
        if (i < evicted)
            EXPECT_LT(dropped[i], kHandshakeMS) << i;
        else
            EXPECT_GE(dropped[i], kHandshakeMS) << i;
    }
    EXPECT_EQ(server->GetPlayerCount(), 2);
    EXPECT_EQ(server->GetPeer().NumberOfConnections(), 2u);
    enet_host_destroy(raw);
}

TEST_F(HostilePeerTest, AFloodingPeerIsDisconnectedWithOneLineAndTheGoodPeerIsStillServed)
{
    StartServer(4);
    NetworkManager* good = ConnectClient();
    NetworkManager* flooder = ConnectClient();
    ASSERT_TRUE(hostilepeertests::RunUntil(
        all, [&] { return good->IsClient() && flooder->IsClient() && server->GetPlayerCount() == 2; }))
        << log.Texts();
    // The two may have finished their handshakes in either order.
    netkit::SystemAddress flooderAddress;
    for (const ConnectedPlayer& player : server->GetPlayers())
        if (player.playerID == flooder->GetPlayerID())
            flooderAddress = player.address;
    ASSERT_EQ(server->GetPlayerIdByAddress(flooderAddress), flooder->GetPlayerID());
    Events().clear();

    // Unknown messages, damaged state updates and forged events, 3,000 in all.
    for (int i = 0; i < 3000; ++i)
    {
        const uint8_t kinds[3][2] = {{200, 1}, {kNetworkStateUpdate, 0}, {netkit::kIDConnectionLost, 0}};
        const uint8_t* kind = kinds[i % 3];
        hostilepeertests::SendRaw(*flooder, std::vector<uint8_t>(kind, kind + (kind[1] != 0 ? 2 : 1)));
    }
    ASSERT_TRUE(hostilepeertests::RunUntil(all, [&] { return !flooder->IsClient() && server->GetPlayerCount() == 1; }))
        << server->GetPlayerCount() << "\n" << log.Texts();
    const std::string dropLine = "Disconnecting " + flooderAddress.ToString() + ": 32 refused messages within 10 s";
    EXPECT_EQ(log.CountContaining(dropLine), 1) << log.Texts();
    EXPECT_EQ(log.CountContaining("Disconnecting "), 1);
    EXPECT_EQ(log.CountContaining(flooderAddress.ToString()), NetworkManager::kLoggedRefusalsPerWindow + 1)
        << "the first refusals and the drop\n" << log.Texts();
    EXPECT_EQ(hostilepeertests::CountHeard("OnPlayerDisconnected"), 1u);
    EXPECT_FALSE(server->GetPeer().IsConnected(flooderAddress));

    // The good peer is still a player and its messages are still taken.
    ASSERT_EQ(server->GetPlayerCount(), 1);
    EXPECT_EQ(server->GetPlayers()[0].playerID, good->GetPlayerID());
    EXPECT_TRUE(good->IsClient());
    NetworkView* source = MakeView(server);
    NetworkView* atGood = MakeView(good);
    source->GetGameObject()->GetTransform()->SetLocalPosition(Vector3f(3, 0, 0));
    EXPECT_TRUE(hostilepeertests::RunUntil(all, [&] { return X(atGood) == 3; }, 5000)) << log.Texts();
    EXPECT_EQ(server->GetRefusedMessageCount(server->GetPlayers()[0].address), 0);
}

TEST_F(HostilePeerTest, APlayerBackInAViewsScopeGetsTheCurrentState)
{
    StartServer(4);
    NetworkManager* a = ConnectClient();
    NetworkManager* b = ConnectClient();
    ASSERT_TRUE(
        hostilepeertests::RunUntil(all, [&] { return a->IsClient() && b->IsClient() && server->GetPlayerCount() == 2; }))
        << log.Texts();
    NetworkView* source = MakeView(server);
    NetworkView* atA = MakeView(a);
    NetworkView* atB = MakeView(b);
    auto moveTo = [&](float x) { source->GetGameObject()->GetTransform()->SetLocalPosition(Vector3f(x, 0, 0)); };

    moveTo(1);
    ASSERT_TRUE(hostilepeertests::RunUntil(all, [&] { return X(atA) == 1 && X(atB) == 1; })) << log.Texts();
    const int indexOfA = server->GetPlayers()[0].playerID == a->GetPlayerID() ? server->GetPlayers()[0].initIndex
                                                                             : server->GetPlayers()[1].initIndex;
    source->SetScope(indexOfA, false);
    moveTo(5);
    ASSERT_TRUE(hostilepeertests::RunUntil(all, [&] { return X(atB) == 5; })) << log.Texts();
    // Some passes more: out of scope, A hears nothing.
    for (int i = 0; i < 20; ++i)
        hostilepeertests::RunUntil(all, [] { return false; }, 2);
    EXPECT_EQ(X(atA), 1);

    // Back in scope with nothing moving: the full state reaches A before any further delta.
    source->SetScope(indexOfA, true);
    EXPECT_TRUE(hostilepeertests::RunUntil(all, [&] { return X(atA) == 5; }, 5000)) << X(atA) << "\n" << log.Texts();
    moveTo(7);
    EXPECT_TRUE(hostilepeertests::RunUntil(all, [&] { return X(atA) == 7 && X(atB) == 7; }, 5000)) << log.Texts();
    EXPECT_EQ(log.CountContaining("no initial state"), 0) << log.Texts();
}
