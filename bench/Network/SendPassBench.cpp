// A server's send pass over 500 network views observing moving transforms, to 16 players
// (each view one state update, built once and handed to the kit for each player), against
// handing the same packets to the kit directly (goal: at most 1.5 times its time). The kit
// here is a peer that copies each packet into a ring of buffers, as a send queue would. The
// pass must send 500 × 16 packets, or the benchmark fails.

#include <benchmark/benchmark.h>

#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "bench/common/RatioMain.h"
#include "support/EngineStart.h"

namespace
{
const int kViewCount = 500;
const int kPlayerCount = 16;

// Copies every packet it is given into the next slot of a ring.
class QueueingPeer final : public netkit::PeerInterface
{
public:
    // Counts all packets since construction and is not reset: handshakes, passes and the baseline
    // all raise it. Callers therefore take the difference around the pass they are interested in.
    long long sent = 0;
    // With 64 slots only the latest 64 packets survive; a pass of 8000 goes round the ring 125
    // times. The count has to stay a power of two and match the masks of 63 used with it.
    std::vector<std::vector<uint8_t>> ring = std::vector<std::vector<uint8_t>>(64, std::vector<uint8_t>(256));
    std::deque<netkit::Packet*> incoming;

    bool Startup(uint16_t, int, uint16_t) override { return active = true; }
    bool Connect(const char*, uint16_t, const char*, int) override { return true; }
    void Shutdown(unsigned, uint8_t, netkit::PacketPriority) override { active = false; }
    void CloseConnection(const netkit::SystemAddress&, bool, uint8_t, netkit::PacketPriority) override {}
    bool IsConnected(const netkit::SystemAddress&, bool, bool) override { return true; }
    bool IsActive() const override { return active; }
    unsigned NumberOfConnections() const override { return kPlayerCount; }
    uint16_t GetMaximumNumberOfPeers() const override { return 32; }
    netkit::SystemAddress GetInternalID(unsigned) const override { return netkit::SystemAddress{0x0100007Fu, 25000}; }
    netkit::PeerIdentifier GetGuid() const override { return netkit::PeerIdentifier(); }
    void SetIncomingPassword(const char*, int) override {}
    std::string GetIncomingPassword() const override { return std::string(); }
    void DisableSecurity() override {}
    void AddToBanList(const char*) override {}
    // As the kit's peer does: the loop over its own sends.
    uint64_t SendToEach(const netkit::BitStream& stream, netkit::PacketPriority priority, netkit::PacketReliability reliability,
                        uint8_t orderingChannel, const netkit::SystemAddress* addresses, uint64_t mask) override
    {
        // Ends in this class's own Send for the addresses chosen, so each player's copy is counted
        // and copied separately.
        return netkit::SendToEachWith(*this, stream, priority, reliability, orderingChannel, addresses, mask);
    }
    bool Send(const netkit::BitStream& stream, netkit::PacketPriority, netkit::PacketReliability, uint8_t,
              const netkit::SystemAddress&, bool) override
    {
        // The mask wraps the count into the ring: packet 130 lands in slot 2. The increment takes
        // effect after the slot is chosen, so the first packet goes to slot 0.
        std::vector<uint8_t>& slot = ring[static_cast<size_t>(sent++ & 63)];
        const size_t size = stream.GetNumberOfBytesUsed();
        // Slots grow but never shrink, so once they fit the largest packet, sending allocates no
        // more memory and the timing shows just the copy.
        if (slot.size() < size)
            slot.resize(size);
        memcpy(slot.data(), stream.GetData(), size);
        return true;
    }
    // Hands out queued packets in the order they were added, and null once the queue is empty. A
    // packet taken from here belongs to the caller until it comes back through DeallocatePacket.
    netkit::Packet* Receive() override
    {
        if (incoming.empty())
            return nullptr;
        netkit::Packet* packet = incoming.front();
        incoming.pop_front();
        return packet;
    }
    void DeallocatePacket(netkit::Packet* packet) override
    {
        // Matches the array new in SendFixture's constructor; a packet queued from elsewhere must
        // allocate its data the same way.
        delete[] packet->data;
        delete packet;
    }
    void RegisterRPC(const char*, netkit::RPCHandler) override {}
    bool RPC(const char*, const netkit::BitStream&, netkit::PacketPriority, netkit::PacketReliability, uint8_t,
             const netkit::SystemAddress&, bool, const uint64_t*) override
    {
        return true;
    }
    std::string RunRPC(const uint8_t*, uint32_t, const netkit::SystemAddress&) override { return std::string(); }

    bool active = false;
};

struct SendFixture
{
    NetworkManager* manager = nullptr;
    QueueingPeer* peer = nullptr;
    std::vector<Ormel::GameObject*> objects;
    std::vector<std::vector<uint8_t>> packets;
    std::vector<netkit::SystemAddress> players;
    double now = 0.0;

    SendFixture()
    {
        manager = static_cast<NetworkManager*>(CreateGameManagerFromCode(kClassNetworkManager));
        SetManagerInContext(kNetworkManagerSlot, manager);
        auto owned = std::make_unique<QueueingPeer>();
        // The manager takes ownership of the peer below, so this plain pointer is kept for reading
        // its count and ring. It is valid only as long as the manager keeps that peer.
        peer = owned.get();
        manager->SetPeer(std::move(owned));
        manager->StartServer(kPlayerCount, 25000);
        // Together with the clock, which Pass moves on by a whole second, so high a rate is meant
        // to make every pass due for sending.
        manager->SetSendRate(1e9f);
        for (int p = 0; p < kPlayerCount; ++p)
        {
            // The players differ only in the second field, 5000 to 5015, which is enough to make
            // 16 distinct addresses.
            netkit::SystemAddress address{0x0100007Fu, static_cast<uint16_t>(5000 + p)};
            players.push_back(address);
            netkit::BitStream request;
            request.WriteUInt8(kNetworkClientInitRequest);
            request.WriteInt32(1);
            netkit::Packet* packet = new netkit::Packet;
            packet->systemAddress = address;
            packet->length = request.GetNumberOfBytesUsed();
            // The bytes are copied because the request stream dies at the end of this loop step,
            // while the packet waits in the queue until the first Pass.
            packet->data = new uint8_t[packet->length];
            memcpy(packet->data, request.GetData(), packet->length);
            peer->incoming.push_back(packet);
        }
        for (int v = 0; v < kViewCount; ++v)
        {
            Ormel::GameObject* object = CreateGameObjectWithComponents("Kart", "Transform", "NetworkView", nullptr);
            NetworkView* view = object->QueryComponent<NetworkView>();
            view->SetObserved(object->GetTransform());
            view->SetViewID(NetworkViewID::Allocated(static_cast<uint32_t>(v)));
            objects.push_back(object);
        }
        // The handshakes, and the initial states.
        Pass();
        Pass();
        // The baseline's packets: what the pass sends each player, one packet a view.
        const long long before = peer->sent;
        Move();
        Pass();
        for (int i = 0; i < 64; ++i)
            packets.push_back(peer->ring[static_cast<size_t>((before + i) & 63)]);
    }

    void Move()
    {
        for (Ormel::GameObject* object : objects)
        {
            Transform* transform = object->GetTransform();
            Vector3f position = transform->GetLocalPosition();
            // Any change would do; a fixed step makes each position differ from the one sent last.
            position.x += 0.5f;
            transform->SetLocalPosition(position);
        }
    }
    void Pass()
    {
        now += 1.0;
        // Static because the clock below is a lambda without captures, which can read a static
        // local but not the member. The time stands still during an update and moves only between
        // passes.
        static double s_Now;
        s_Now = now;
        NetworkManager::SetRealtimeClock([] { return s_Now; });
        manager->NetworkFrameUpdate();
    }
};

SendFixture& GetSendFixture()
{
    // Built on first use, not as a global: the constructor creates managers and game objects,
    // which has to wait until main has started the engine. The first call comes before a
    // benchmark's timed loop, so the setup is not measured.
    static SendFixture fixture;
    return fixture;
}

void SendPassOverMovingViews(benchmark::State& state)
{
    SendFixture& f = GetSendFixture();
    long long sent = 0;
    for (auto _ : state)
    {
        // Moving 500 transforms is not part of the send pass, so it is done with the timer
        // stopped.
        state.PauseTiming();
        f.Move();
        const long long before = f.peer->sent;
        state.ResumeTiming();
        f.Pass();
        sent = f.peer->sent - before;
    }
    // Only the last iteration's count is left to check here: 500 views times 16 players makes 8000
    // packets.
    if (sent != static_cast<long long>(kViewCount) * kPlayerCount)
        state.SkipWithError("the pass did not send one packet a view and player");
}

void SamePacketsToTheKit(benchmark::State& state)
{
    SendFixture& f = GetSendFixture();
    // The streams are filled before the timed loop, so the baseline pays for handing packets over
    // and not for building them.
    std::vector<netkit::BitStream> streams;
    for (const std::vector<uint8_t>& bytes : f.packets)
    {
        streams.emplace_back();
        streams.back().WriteBytes(bytes.data(), bytes.size());
    }
    for (auto _ : state)
        for (int v = 0; v < kViewCount; ++v)
            for (int p = 0; p < kPlayerCount; ++p)
                f.peer->Send(streams[static_cast<size_t>(v & 63)], netkit::kHighPriority, netkit::kReliableOrdered, 0,
                             f.players[static_cast<size_t>(p)], false);
}

BENCHMARK(SendPassOverMovingViews);
BENCHMARK(SamePacketsToTheKit);
} // namespace

int main(int argc, char** argv)
{
    ormel::bench::StartEngineWithClasses();
    return ormel::bench::RunWithRatios(argc, argv, {{"SendPassOverMovingViews", "SamePacketsToTheKit", 1.5}});
}
