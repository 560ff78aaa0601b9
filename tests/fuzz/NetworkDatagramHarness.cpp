#include "tests/fuzz/NetworkDatagramHarness.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"

namespace datagramharness
{
// How long the good client may take to follow the server after an input.
const uint64_t kServedWithinMS = 3000;
// How long a hostile message that is refused may take to be counted.
const uint64_t kRefusalWithinMS = 500;
const uint64_t kConnectWithinMS = 5000;

struct ListeningServer
{
    NetworkManager* server = nullptr;
    NetworkManager* good = nullptr;
    std::unique_ptr<netkit::PeerInterface> hostile;
    int socket = -1;
    sockaddr_in target{};
    Ormel::GameObject* source = nullptr;
    Ormel::GameObject* copy = nullptr;
    float step = 0;
    bool ready = false;
};

ListeningServer* s_Rig = nullptr;

void FrameOf(NetworkManager* manager)
{
    SetManagerInContext(kNetworkManagerSlot, manager);
    manager->NetworkFrameUpdate();
}

// One turn of both managers; what reaches the hostile peer is thrown away.
void Turn(ListeningServer& rig)
{
    FrameOf(rig.server);
    FrameOf(rig.good);
    while (netkit::Packet* packet = rig.hostile->Receive())
        rig.hostile->DeallocatePacket(packet);
    netkit::SleepMS(1);
}

template <class Condition>
bool TurnUntil(ListeningServer& rig, uint64_t limitMS, Condition done)
{
    const uint64_t until = netkit::GetTimeMS() + limitMS;
    while (!done())
    {
        if (netkit::GetTimeMS() > until)
            return false;
        Turn(rig);
    }
    return true;
}

Ormel::GameObject* MakeKart(NetworkManager* manager)
{
    SetManagerInContext(kNetworkManagerSlot, manager);
    Ormel::GameObject* kart = CreateGameObjectWithComponents("Kart", "Transform", "NetworkView", nullptr);
    NetworkView* view = kart->QueryComponent<NetworkView>();
    view->SetObserved(kart->GetTransform());
    view->SetStateSynchronization(kSyncReliableDelta);
    view->SetViewID(NetworkViewID::Scene(1, 0));
    return kart;
}

bool ConnectHostile(ListeningServer& rig)
{
    if (rig.hostile->NumberOfConnections() != 0)
        return true;
    if (!rig.hostile->Connect("127.0.0.1", rig.server->GetOwnPort(), nullptr, 0))
        return false;
    return TurnUntil(rig, kConnectWithinMS, [&] { return rig.hostile->NumberOfConnections() != 0; });
}

ListeningServer* SetUp()
{
    auto* rig = new ListeningServer();
    rig->server = static_cast<NetworkManager*>(CreateGameManagerFromCode(kClassNetworkManager));
    rig->good = static_cast<NetworkManager*>(CreateGameManagerFromCode(kClassNetworkManager));
    rig->server->SetSendRate(1000.0f);
    rig->good->SetSendRate(1000.0f);
    rig->hostile = netkit::CreatePeer();
    SetManagerInContext(kNetworkManagerSlot, rig->server);
    if (!rig->server->StartServer(4, 0) || !rig->hostile->Startup(1, 0, 0))
        return rig;
    SetManagerInContext(kNetworkManagerSlot, rig->good);
    if (rig->good->Connect("127.0.0.1", rig->server->GetOwnPort()) != 0)
        return rig;
    if (!TurnUntil(*rig, kConnectWithinMS, [&] { return rig->good->IsClient() && rig->server->GetPlayerCount() == 1; }))
        return rig;
    rig->source = MakeKart(rig->server);
    rig->copy = MakeKart(rig->good);
    rig->socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    rig->target.sin_family = AF_INET;
    rig->target.sin_port = htons(rig->server->GetOwnPort());
    rig->target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    rig->ready = rig->socket >= 0 && ConnectHostile(*rig);
    return rig;
}
} // namespace datagramharness

DatagramFuzzReport FeedListeningServer(const uint8_t* data, size_t size)
{
    using namespace datagramharness;
    DatagramFuzzReport report;
    if (s_Rig == nullptr)
        s_Rig = SetUp();
    ListeningServer& rig = *s_Rig;
    if (!rig.ready || !ConnectHostile(rig))
        return report;
    // Each input's refusals are its own, however long the inputs before it took.
    rig.server->ForgetRefusedMessages();
    netkit::SystemAddress server;
    server.SetFromString("127.0.0.1");
    server.port = rig.server->GetOwnPort();
    for (size_t at = 0; at < size;)
    {
        const uint8_t kind = data[at++];
        size_t length = at < size ? data[at++] : 0;
        if (length > size - at)
            length = size - at;
        if ((kind & 1) == 0)
        {
            ::sendto(rig.socket, data + at, length, 0, reinterpret_cast<const sockaddr*>(&rig.target),
                     sizeof(rig.target));
            ++report.datagrams;
        }
        else if (length != 0)
        {
            netkit::BitStream message;
            message.WriteBytes(data + at, length);
            report.messages += rig.hostile->Send(message, netkit::kHighPriority, netkit::kReliableOrdered, 0, server, false)
                                   ? 1
                                   : 0;
        }
        at += length;
    }
    // The good client follows the server's view to where it moves now.
    rig.step += 1;
    const float step = rig.step;
    rig.source->GetTransform()->SetLocalPosition(Vector3f(step, 0, 0));
    const bool followed = TurnUntil(rig, kServedWithinMS,
                                    [&] { return rig.copy->GetTransform()->GetLocalPosition().x == step; });
    bool listed = false;
    for (const ConnectedPlayer& player : rig.server->GetPlayers())
        listed = listed || player.playerID == rig.good->GetPlayerID();
    report.served = followed && listed && rig.good->IsClient();
    // The hostile peer's messages travel apart from the good client's: on a busy machine they
    // can arrive after the view moved. A message that is refused is given a moment to be.
    auto refused = [&] { return rig.server->GetRefusedMessageCount(rig.hostile->GetInternalID()); };
    if (report.messages > 0)
        TurnUntil(rig, kRefusalWithinMS, [&] { return refused() > 0; });
    report.hostileRefusals = refused();
    return report;
}

void StopListeningServer()
{
    using namespace datagramharness;
    if (s_Rig == nullptr)
        return;
    ListeningServer& rig = *s_Rig;
    rig.hostile->Shutdown(0);
    for (NetworkManager* manager : {rig.good, rig.server})
    {
        SetManagerInContext(kNetworkManagerSlot, manager);
        manager->Disconnect(50);
    }
    if (rig.copy != nullptr)
    {
        SetManagerInContext(kNetworkManagerSlot, rig.good);
        DestroyObjectHighLevel(rig.copy);
    }
    if (rig.source != nullptr)
    {
        SetManagerInContext(kNetworkManagerSlot, rig.server);
        DestroyObjectHighLevel(rig.source);
    }
    SetManagerInContext(kNetworkManagerSlot, nullptr);
    DeleteObject(rig.good);
    DeleteObject(rig.server);
    if (rig.socket >= 0)
        ::close(rig.socket);
    delete s_Rig;
    s_Rig = nullptr;
}

std::vector<std::pair<const char*, std::vector<uint8_t>>> DatagramSeeds()
{
    return {
        // Bare UDP: empty, a byte, an ENet header with a made-up peer id, a connect command.
        {"udp_short", {0, 0, 0, 1, 0xFF}},
        {"udp_enet_header", {0, 12, 0x00, 0x7F, 0x12, 0x34, 0x82, 0xFF, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01}},
        {"udp_connect", {2, 16, 0x0F, 0xFF, 0x00, 0x00, 0x82, 0xFF, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x05, 0xDC,
                         0x00, 0x00}},
        // Messages from the hostile peer: forged kit events, an init request, an unknown id, a
        // state update for the server's own view, a damaged remote call.
        {"message_forged_events", {1, 1, 20, 1, 1, 14, 1, 1, 23, 1, 10, 27, 0, 0, 0, 0, 0, 0, 0, 1, 19}},
        {"message_init_request", {1, 5, 131, 0, 0, 0, 1}},
        {"message_unknown", {1, 2, 200, 7, 3, 3, 9, 9, 9}},
        {"message_state_for_server_view", {1, 8, 127, 0, 1, 0x80, 0, 0, 0, 0}},
        {"message_damaged_call", {1, 6, 11, 0xFF, 0xFF, 'a', 'b', 'c'}},
    };
}
