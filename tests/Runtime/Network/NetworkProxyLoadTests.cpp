// A client and a server on the kit's real peers over 127.0.0.1, every message between them
// through an in-process proxy of the test's: the client's handshake, its state updates and a
// call to the server with the server's answer.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace proxyloadtest
{
// A relay: the server connects to it and asks for a port (136); a client connects and sends
// 132; from then on the client's messages go to the server as 135 and the server's 134 go to
// the client unwrapped.
class FakeProxy
{
public:
    FakeProxy() : m_Peer(netkit::CreatePeer()) {}
    bool Start() { return m_Peer->Startup(4, 1, 0); }
    uint16_t GetPort() const { return m_Peer->GetInternalID(0).port; }
    int initRequests = 0;
    int relayed = 0;

    void Update()
    {
        while (netkit::Packet* packet = m_Peer->Receive())
        {
            Handle(*packet);
            m_Peer->DeallocatePacket(packet);
        }
    }

private:
    void Handle(const netkit::Packet& packet)
    {
        const uint8_t id = packet.length > 0 ? packet.data[0] : 0;
        netkit::BitStream in(packet.data, packet.length);
        in.IgnoreBits(8);
        if (id == kNetworkProxyCommand)
        {
            m_Server = packet.systemAddress;
            netkit::BitStream reply;
            reply.WriteUInt8(kNetworkProxyCommand);
            reply.WriteInt32(1);
            reply.WriteUInt16(4711);
            m_Peer->Send(reply, netkit::kHighPriority, netkit::kReliableOrdered, 0, m_Server, false);
        }
        else if (id == kNetworkProxyInit)
        {
            ++initRequests;
            m_Client = packet.systemAddress;
            netkit::BitStream init;
            init.WriteUInt8(kNetworkClientInitRequest);
            init.WriteInt32(1);
            init.WriteInt32(1);
            Forward(init.GetData(), init.GetNumberOfBytesUsed());
        }
        else if (id == kNetworkProxyServerMessage)
        {
            netkit::SystemAddress client;
            in.ReadSystemAddress(client);
            netkit::BitStream message;
            message.WriteBytes(packet.data + 7, packet.length - 7);
            m_Peer->Send(message, netkit::kHighPriority, netkit::kReliableOrdered, 0, client, false);
            ++relayed;
        }
        else if (id == kNetworkProxyClientMessage)
            Forward(packet.data + 1, packet.length - 1);
        else if (id == netkit::kIDRemoteProcedureCall && packet.systemAddress == m_Client)
            Forward(packet.data, packet.length);
    }
    // A client's message to the server: 135, the client's endpoint, the message.
    void Forward(const uint8_t* data, size_t length)
    {
        netkit::BitStream wrapped;
        wrapped.WriteUInt8(kNetworkProxyMessage);
        wrapped.WriteSystemAddress(m_Client);
        wrapped.WriteBytes(data, length);
        m_Peer->Send(wrapped, netkit::kHighPriority, netkit::kReliableOrdered, 0, m_Server, false);
        ++relayed;
    }

    std::unique_ptr<netkit::PeerInterface> m_Peer;
    netkit::SystemAddress m_Server;
    netkit::SystemAddress m_Client;
};

// Every side's frame, each manager current while it runs, until the condition holds or 20 s
// have passed.
template <class Condition>
bool RunUntil(NetworkManager& server, NetworkManager& client, FakeProxy& proxy, Condition done)
{
    const uint64_t until = netkit::GetTimeMS() + 20000;
    while (!done())
    {
        if (netkit::GetTimeMS() > until)
            return false;
        SetManagerInContext(kNetworkManagerSlot, &server);
        server.NetworkFrameUpdate();
        proxy.Update();
        SetManagerInContext(kNetworkManagerSlot, &client);
        client.NetworkFrameUpdate();
        proxy.Update();
        netkit::SleepMS(2);
    }
    return true;
}

Ormel::GameObject* MakeKart(NetworkManager& manager, const NetworkViewID& id)
{
    SetManagerInContext(kNetworkManagerSlot, &manager);
    Ormel::GameObject* kart = CreateGameObjectWithComponents("Kart", "Transform", "NetworkView", nullptr);
    NetworkView* view = kart->QueryComponent<NetworkView>();
    view->SetObserved(kart->GetTransform());
    view->AssignViewID(id);
    return kart;
}
} // namespace proxyloadtest

TEST(NetworkProxyLoad, AClientsHandshakeStateAndCallsReachTheServerThroughTheProxyAndBack)
{
    using namespace proxyloadtest;
    LogRecorder log;
    FakeProxy proxy;
    ASSERT_TRUE(proxy.Start());
    netkit::SystemAddress proxyAddress;
    ASSERT_TRUE(proxyAddress.SetFromString(("127.0.0.1:" + std::to_string(proxy.GetPort())).c_str()));

    auto* server = static_cast<NetworkManager*>(CreateGameManagerFromCode(kClassNetworkManager));
    auto* client = static_cast<NetworkManager*>(CreateGameManagerFromCode(kClassNetworkManager));
    server->SetSendRate(100.0f);
    client->SetSendRate(100.0f);
    ASSERT_TRUE(server->StartServer(4, 0));
    server->SetProxyAddress(proxyAddress);
    ASSERT_TRUE(server->ConnectServerToProxy());
    ASSERT_TRUE(RunUntil(*server, *client, proxy, [&] { return server->GetRelayPort() == 4711; })) << log.Texts();

    // The client reaches the server through the proxy only.
    client->SetProxyAddress(proxyAddress);
    client->SetUseProxy(true);
    ASSERT_EQ(client->Connect("127.0.0.1", server->GetOwnPort(), ""), 0);
    ASSERT_TRUE(RunUntil(*server, *client, proxy, [&] { return client->IsClient() && server->GetPlayerCount() == 1; }))
        << log.Texts();
    EXPECT_EQ(proxy.initRequests, 1);
    EXPECT_TRUE(server->GetPlayers()[0].relayed);
    EXPECT_EQ(client->GetServerAddress(), proxyAddress);

    // The client's kart moves; the server's copy follows, its state relayed.
    const uint32_t firstOwn = static_cast<uint32_t>(client->GetAllocator().GetOwnBatches().at(0)) *
                              client->GetAllocator().GetBatchSize();
    const NetworkViewID kartID = NetworkViewID::Allocated(firstOwn + 1);
    Ormel::GameObject* mine = MakeKart(*client, kartID);
    Ormel::GameObject* copy = MakeKart(*server, kartID);
    mine->GetTransform()->SetLocalPosition(Vector3f(4, 5, 6));
    ASSERT_TRUE(RunUntil(*server, *client, proxy, [&] {
        return copy->GetTransform()->GetLocalPosition().x == 4.0f;
    })) << log.Texts();
    mine->GetTransform()->SetLocalPosition(Vector3f(7, 5, 6));
    ASSERT_TRUE(RunUntil(*server, *client, proxy, [&] {
        return copy->GetTransform()->GetLocalPosition().x == 7.0f;
    })) << log.Texts();

    // A call to the server, answered by a call back: a fresh batch of view ids.
    const size_t batches = client->GetAllocator().GetOwnBatches().size();
    SetManagerInContext(kNetworkManagerSlot, client);
    netkit::BitStream none;
    ASSERT_TRUE(client->GetPeer().RPC("__RPCRequestViewIDBatch", none, netkit::kHighPriority, netkit::kReliableOrdered,
                                      0, client->GetServerAddress(), false, nullptr));
    ASSERT_TRUE(RunUntil(*server, *client, proxy, [&] {
        return client->GetAllocator().GetOwnBatches().size() == batches + 1;
    })) << log.Texts();
    EXPECT_GT(proxy.relayed, 4);

    SetManagerInContext(kNetworkManagerSlot, client);
    DestroyObjectHighLevel(mine);
    SetManagerInContext(kNetworkManagerSlot, server);
    DestroyObjectHighLevel(copy);
    SetManagerInContext(kNetworkManagerSlot, nullptr);
    DeleteObject(client);
    DeleteObject(server);
}
