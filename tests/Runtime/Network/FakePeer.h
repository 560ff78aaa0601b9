#pragma once
// A kit peer that never touches the network: tests queue the packets it receives and read
// what was sent through it.

#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Network/NetworkManager.h"
#include "platform/network_kit/NetworkKit.h"

struct SentPacket
{
    std::vector<uint8_t> bytes;
    netkit::SystemAddress target;
    netkit::PacketReliability reliability;
};

class FakePeer : public netkit::PeerInterface
{
public:
    std::deque<netkit::Packet*> incoming;
    std::vector<SentPacket> sent;
    std::vector<netkit::SystemAddress> closed;
    std::map<std::string, netkit::RPCHandler> procedures;
    bool active = false;
    bool refuseSends = false;
    int shutdowns = 0;
    netkit::SystemAddress own;
    std::string password;

    ~FakePeer() override
    {
        for (netkit::Packet* packet : incoming)
            DeallocatePacket(packet);
    }

    // A packet from `from` with the bytes, at the back of the queue.
    void Queue(const netkit::SystemAddress& from, std::vector<uint8_t> bytes, uint64_t guid = 7)
    {
        netkit::Packet* packet = new netkit::Packet;
        packet->systemAddress = from;
        packet->guid.g = guid;
        packet->length = static_cast<uint32_t>(bytes.size());
        packet->bitSize = packet->length * 8;
        packet->data = new uint8_t[bytes.size() + 1];
        if (!bytes.empty())
            memcpy(packet->data, bytes.data(), bytes.size());
        incoming.push_back(packet);
    }
    void Queue(const netkit::SystemAddress& from, const netkit::BitStream& stream, uint64_t guid = 7)
    {
        Queue(from, std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed()), guid);
    }

    bool Startup(uint16_t, int, uint16_t) override { return active = true; }
    // "host:port password" of each connection asked for.
    std::vector<std::string> connects;
    bool Connect(const char* host, uint16_t port, const char* password, int length) override
    {
        connects.push_back(std::string(host != nullptr ? host : "") + ":" + std::to_string(port) + " " +
                           (password != nullptr && length > 0 ? std::string(password, static_cast<size_t>(length))
                                                              : std::string()));
        return active;
    }
    void Shutdown(unsigned, uint8_t, netkit::PacketPriority) override
    {
        ++shutdowns;
        active = false;
    }
    void CloseConnection(const netkit::SystemAddress& target, bool, uint8_t, netkit::PacketPriority) override
    {
        closed.push_back(target);
    }
    bool IsConnected(const netkit::SystemAddress&, bool, bool) override { return active; }
    bool IsActive() const override { return active; }
    unsigned NumberOfConnections() const override { return 0; }
    uint16_t GetMaximumNumberOfPeers() const override { return 32; }
    netkit::SystemAddress GetInternalID(unsigned) const override { return own; }
    netkit::PeerIdentifier GetGuid() const override { return netkit::PeerIdentifier(); }
    void SetIncomingPassword(const char* data, int length) override
    {
        password = data != nullptr && length > 0 ? std::string(data, static_cast<size_t>(length)) : std::string();
    }
    std::string GetIncomingPassword() const override { return password; }
    void DisableSecurity() override {}
    void AddToBanList(const char*) override {}
    // Runs after each send is recorded, as a script or handler running meanwhile would.
    std::function<void()> onSend;
    bool Send(const netkit::BitStream& stream, netkit::PacketPriority, netkit::PacketReliability reliability, uint8_t,
              const netkit::SystemAddress& target, bool) override
    {
        if (refuseSends)
            return false;
        sent.push_back(SentPacket{std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed()),
                                  target, reliability});
        if (onSend)
            onSend();
        return true;
    }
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
        delete[] packet->data;
        delete packet;
    }
    void RegisterRPC(const char* name, netkit::RPCHandler handler) override { procedures[name] = handler; }
    bool RPC(const char* name, const netkit::BitStream& parameters, netkit::PacketPriority priority,
             netkit::PacketReliability reliability, uint8_t channel, const netkit::SystemAddress& target, bool broadcast,
             const uint64_t* timestamp) override
    {
        netkit::BitStream packet;
        netkit::WriteRPCPacket(name, parameters, timestamp, packet);
        return Send(packet, priority, reliability, channel, target, broadcast);
    }
    std::string RunRPC(const uint8_t* data, uint32_t length, const netkit::SystemAddress& sender) override
    {
        std::string name, error;
        uint64_t timestamp = 0;
        std::vector<uint8_t> bytes;
        uint32_t bits = 0;
        if (!netkit::ReadRPCPacket(data, length, name, timestamp, bytes, bits, error))
            return error;
        auto found = procedures.find(name);
        if (found == procedures.end())
            return "remote procedure '" + name + "' is not registered";
        netkit::RPCParameters parameters;
        parameters.functionName = name.c_str();
        parameters.input = bytes.data();
        parameters.numberOfBitsOfData = bits;
        parameters.sender = sender;
        parameters.remoteTimestamp = timestamp;
        found->second(&parameters);
        return std::string();
    }
};

// 127.0.0.1 at the port.
inline netkit::SystemAddress LoopbackAddress(uint16_t port)
{
    netkit::SystemAddress address;
    address.SetAddressHostOrder(0x7F000001u);
    address.port = port;
    return address;
}

// A network manager, current in the context, speaking through a new stand-in peer at `own`.
inline NetworkManager* MakeManagerOverFakePeer(const netkit::SystemAddress& own, FakePeer*& peer)
{
    auto* manager = static_cast<NetworkManager*>(CreateGameManagerFromCode(kClassNetworkManager));
    SetManagerInContext(kNetworkManagerSlot, manager);
    auto fake = std::make_unique<FakePeer>();
    peer = fake.get();
    peer->own = own;
    manager->SetPeer(std::move(fake));
    return manager;
}

// A client's init request (131 with its version), as a connecting client sends it.
inline std::vector<uint8_t> ClientInitRequest()
{
    netkit::BitStream stream;
    stream.WriteUInt8(kNetworkClientInitRequest);
    stream.WriteInt32(1);
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}
