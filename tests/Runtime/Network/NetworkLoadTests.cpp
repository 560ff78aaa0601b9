// Thirty-two clients on the kit's real peers handshake with one server over 127.0.0.1, then
// all leave.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Network/NetworkManager.h"
#include "support/GameObjectTestSupport.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace
{
// The literals expected below (32 ids, top index 31, 64 batches) are worked out for this count, so
// they change with it.
const int kClientCount = 32;

NetworkManager* MakeNetworkManager()
{
    return static_cast<NetworkManager*>(CreateGameManagerFromCode(kClassNetworkManager));
}

// Server and clients share one process and one listener, so a count covers the callbacks of every
// manager since Events() was last cleared.
size_t CountHeard(const std::string& message)
{
    size_t count = 0;
    for (const std::string& event : EventsWith("Listener/BrevixBehaviour " + message))
        count += event.find(message) != std::string::npos ? 1 : 0;
    return count;
}

// Runs every manager's frame until the condition holds or 20 s have passed.
template <class Condition>
bool RunFramesUntil(NetworkManager& server, std::vector<NetworkManager*>& clients, Condition done)
{
    // The limit is real time because the packets travel between real peers. The condition is
    // tested before the clock, so a state reached in the last frame still counts as success.
    const uint64_t until = netkit::GetTimeMS() + 20000;
    while (!done())
    {
        if (netkit::GetTimeMS() > until)
            return false;
        // All managers take turns on this one thread. A side that got no frame would leave its
        // packets unread, and the handshake would stall.
        server.NetworkFrameUpdate();
        for (NetworkManager* client : clients)
            client->NetworkFrameUpdate();
        netkit::SleepMS(2);
    }
    return true;
}
} // namespace

TEST(NetworkLoad, ThirtyTwoClientsConnectGetTheirBatchesAndLeave)
{
    LogRecorder log;
    Ormel::GameObject* listener = MakeGameObject("Listener", {ScriptComponent::kClassID});
    Get<ScriptComponent>(listener)->methods = {"OnPlayerConnected", "OnConnectedToServer", "OnPlayerDisconnected"};
    // Drops whatever building the listener recorded, so the counts below start from zero.
    Events().clear();

    NetworkManager* server = MakeNetworkManager();
    // Port 0 leaves the choice to the system, which avoids clashes with ports in use; the clients
    // need the number read back from GetOwnPort.
    ASSERT_TRUE(server->StartServer(kClientCount, 0));
    const uint16_t port = server->GetOwnPort();
    ASSERT_NE(port, 0);
    std::vector<NetworkManager*> clients;
    for (int i = 0; i < kClientCount; ++i)
    {
        clients.push_back(MakeNetworkManager());
        // A result of 0 means only that the attempt has begun. The handshake completes in the
        // frames run below.
        ASSERT_EQ(clients.back()->Connect("127.0.0.1", port), 0);
    }
    // Both sides are checked because the server lists a player before that client has read its
    // reply.
    const bool connected = RunFramesUntil(*server, clients, [&] {
        if (server->GetPlayerCount() != kClientCount)
            return false;
        for (NetworkManager* client : clients)
            if (!client->IsClient())
                return false;
        return true;
    });
    ASSERT_TRUE(connected) << server->GetPlayerCount() << " players\n" << log.Texts();

    std::set<int> ids, indices;
    for (const ConnectedPlayer& player : server->GetPlayers())
    {
        ids.insert(player.playerID);
        indices.insert(player.initIndex);
    }
    // The sets are sorted, so 32 distinct ids running from 1 to 32 leave no gap.
    EXPECT_EQ(ids.size(), 32u);
    EXPECT_EQ(*ids.begin(), 1);
    EXPECT_EQ(*ids.rbegin(), 32);
    EXPECT_EQ(indices.size(), 32u);
    EXPECT_EQ(*indices.rbegin(), 31);
    // Two batches each, none given twice, each client owning the ones the server gave it.
    EXPECT_EQ(server->GetAllocator().GetBatchOwners().size(), 64u);
    std::set<int> batches;
    for (NetworkManager* client : clients)
    {
        const std::vector<int32_t>& own = client->GetAllocator().GetOwnBatches();
        ASSERT_EQ(own.size(), 2u);
        for (int32_t batch : own)
        {
            EXPECT_TRUE(batches.insert(batch).second) << batch;
            // The server's table is indexed by batch number and holds the owning player's id.
            EXPECT_EQ(server->GetAllocator().GetBatchOwners()[static_cast<size_t>(batch)], client->GetPlayerID());
        }
        // A client's table lists just the server, not the other clients.
        EXPECT_EQ(client->GetPlayers().size(), 1u);
    }
    EXPECT_EQ(CountHeard("OnPlayerConnected"), 32u);
    EXPECT_EQ(CountHeard("OnConnectedToServer"), 32u);

    for (NetworkManager* client : clients)
        client->Disconnect(200);
    // The server drops a player when one of its own frames handles the departure, so it needs
    // frames after the Disconnect calls.
    const bool left = RunFramesUntil(*server, clients, [&] { return server->GetPlayerCount() == 0; });
    EXPECT_TRUE(left) << server->GetPlayerCount() << " players left\n" << log.Texts();
    EXPECT_EQ(CountHeard("OnPlayerDisconnected"), 32u);
    EXPECT_EQ(log.CountContaining("Failed"), 0) << log.Texts();

    for (NetworkManager* client : clients)
        DeleteObject(client);
    DeleteObject(server);
    DestroyHierarchy(listener);
}
