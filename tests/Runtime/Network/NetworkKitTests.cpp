// The network kit: the bit stream bit for bit, its string form, endpoints, remote procedure
// packets, and real peers on 127.0.0.1 going through the kit's handshake.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <enet/enet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/network_kit/NetworkKit.h"
#include "tests/Runtime/Network/FakePeer.h"

namespace
{
std::string BitsOf(const netkit::BitStream& stream)
{
    std::string bits;
    for (uint32_t i = 0; i < stream.GetNumberOfBitsUsed(); ++i)
        bits += ((stream.GetData()[i / 8] >> (7 - i % 8)) & 1) ? '1' : '0';
    return bits;
}

// Waits up to five seconds for a packet whose first byte is `id`, handing every other packet
// to `other`. Null when none came.
netkit::Packet* WaitFor(netkit::PeerInterface& peer, uint8_t id,
                        const std::function<void(netkit::Packet&)>& other = nullptr)
{
    const uint64_t until = netkit::GetTimeMS() + 5000;
    while (netkit::GetTimeMS() < until)
    {
        netkit::Packet* packet = peer.Receive();
        if (packet == nullptr)
        {
            netkit::SleepMS(1);
            continue;
        }
        if (packet->length > 0 && packet->data[0] == id)
            return packet;
        if (other)
            other(*packet);
        peer.DeallocatePacket(packet);
    }
    return nullptr;
}

// The first byte of the next packet within five seconds, or -1.
int NextEvent(netkit::PeerInterface& peer)
{
    const uint64_t until = netkit::GetTimeMS() + 5000;
    while (netkit::GetTimeMS() < until)
        if (netkit::Packet* packet = peer.Receive())
        {
            const int id = packet->length > 0 ? packet->data[0] : -1;
            peer.DeallocatePacket(packet);
            return id;
        }
        else
            netkit::SleepMS(1);
    return -1;
}
} // namespace

TEST(NetworkKitBitStream, WritesBitsRightAlignedAndTypedValuesInNetworkOrder)
{
    netkit::BitStream stream;
    stream.Write1();
    stream.Write0();
    const uint8_t tenBits[2] = {0x05, 0xFE};
    // The whole byte first, then the low two bits of the next one.
    stream.WriteBits(tenBits, 10);
    EXPECT_EQ(BitsOf(stream), "10" "00000101" "10");
    // Moving the write position back forgets the bits past it; a reset forgets them all.
    stream.SetWriteOffset(3);
    stream.Write0();
    stream.Write0();
    EXPECT_EQ(BitsOf(stream), "10000");
    stream.Reset();
    stream.Write0();
    EXPECT_EQ(BitsOf(stream), "0");
    stream.Reset();
    stream.WriteUInt16(0x1234);
    stream.WriteUInt32(0xA1B2C3D4u);
    stream.WriteFloat(1.0f);
    ASSERT_EQ(stream.GetNumberOfBytesUsed(), 10u);
    const uint8_t expected[10] = {0x12, 0x34, 0xA1, 0xB2, 0xC3, 0xD4, 0x3F, 0x80, 0x00, 0x00};
    EXPECT_EQ(0, memcmp(stream.GetData(), expected, 10));

    // Unaligned values read back as written; a read past the end fails and moves nothing.
    netkit::BitStream mixed;
    mixed.Write1();
    mixed.WriteUInt64(0x0102030405060708ull);
    mixed.WriteInt32(-5);
    mixed.WriteBytes("abc", 3);
    netkit::SystemAddress address;
    ASSERT_TRUE(address.SetFromString("10.0.0.2:4000"));
    mixed.WriteSystemAddress(address);
    bool bit = false;
    uint64_t wide = 0;
    int32_t negative = 0;
    char text[4] = {};
    netkit::SystemAddress readAddress;
    ASSERT_TRUE(mixed.ReadBit(bit));
    ASSERT_TRUE(mixed.ReadUInt64(wide));
    ASSERT_TRUE(mixed.ReadInt32(negative));
    ASSERT_TRUE(mixed.ReadBytes(text, 3));
    ASSERT_TRUE(mixed.ReadSystemAddress(readAddress));
    EXPECT_TRUE(bit);
    EXPECT_EQ(wide, 0x0102030405060708ull);
    EXPECT_EQ(negative, -5);
    EXPECT_STREQ(text, "abc");
    EXPECT_EQ(readAddress, address);
    const uint32_t at = mixed.GetReadOffset();
    uint32_t more = 0;
    EXPECT_FALSE(mixed.ReadUInt32(more));
    EXPECT_FALSE(mixed.ReadBytes(text, 1));
    EXPECT_EQ(mixed.GetReadOffset(), at);
}

TEST(NetworkKitBitStream, TypedValuesAtEveryBitOffsetMatchTheirBytesWrittenOneByOne)
{
    // The typed writes place their bits in one go; the bytes in network order through the
    // general bit writer are the reference, at each offset within a byte and past a growth.
    for (uint32_t offset = 0; offset < 8; ++offset)
    {
        netkit::BitStream typed;
        netkit::BitStream bytewise;
        for (uint32_t i = 0; i < offset; ++i)
        {
            typed.Write1();
            bytewise.Write1();
        }
        typed.WriteUInt8(0xA5);
        typed.WriteUInt16(0x1234);
        typed.WriteUInt32(0xFEDCBA98u);
        typed.WriteUInt64(0x0102030405060708ull);
        typed.WriteFloat(-2.5f);
        typed.Write1();
        const uint8_t reference[] = {0xA5, 0x12, 0x34, 0xFE, 0xDC, 0xBA, 0x98, 0x01, 0x02,
                                     0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0xC0, 0x20, 0x00, 0x00};
        for (uint8_t byte : reference)
            bytewise.WriteBits(&byte, 8);
        bytewise.Write1();
        ASSERT_EQ(typed.GetNumberOfBitsUsed(), bytewise.GetNumberOfBitsUsed()) << "offset " << offset;
        EXPECT_EQ(BitsOf(typed), BitsOf(bytewise)) << "offset " << offset;
    }
    // Over foreign bytes, a typed write copies them first and appends after them.
    const uint8_t foreign[2] = {0xFF, 0x01};
    netkit::BitStream over(foreign, 2);
    over.WriteUInt16(0xBEEF);
    ASSERT_EQ(over.GetNumberOfBytesUsed(), 4u);
    const uint8_t expected[4] = {0xFF, 0x01, 0xBE, 0xEF};
    EXPECT_EQ(0, memcmp(over.GetData(), expected, 4));
    EXPECT_EQ(foreign[1], 0x01);
}

TEST(NetworkKitBitStream, WideValuesFloatRunsAndByteBlocksMatchTheirBitsOneByOne)
{
    // Values of up to 57 bits, float runs and byte blocks are written a word or a block at a
    // time; each bit written alone is the reference, at every offset within a byte and as the
    // stream grows past its room (the lengths keep the writes landing on every byte of it).
    auto bitByBit = [](netkit::BitStream& stream, uint64_t value, uint32_t count) {
        for (uint32_t i = count; i-- > 0;)
            stream.WriteBit(((value >> i) & 1) != 0);
    };
    const float floats[3] = {1.5f, -0.0f, 3.0e-38f};
    const uint8_t block[5] = {0x00, 0xFF, 0x81, 0x7E, 0x10};
    for (uint32_t offset = 0; offset < 8; ++offset)
        for (int repeat = 1; repeat <= 9; repeat += 4)
        {
            netkit::BitStream wide, reference;
            bitByBit(wide, 0x55, offset);
            bitByBit(reference, 0x55, offset);
            for (int r = 0; r < repeat; ++r)
            {
                for (uint32_t count : {1u, 7u, 33u, 57u})
                {
                    const uint64_t value = 0x01F3C5A7E9B2D4C6ull ^ (static_cast<uint64_t>(count) << 40);
                    wide.WriteValue64(value, count);
                    bitByBit(reference, value, count);
                }
                wide.WriteFloats(floats, 3);
                for (float value : floats)
                {
                    uint32_t bits;
                    memcpy(&bits, &value, 4);
                    bitByBit(reference, bits, 32);
                }
                wide.WriteBytes(block, sizeof(block));
                for (uint8_t byte : block)
                    bitByBit(reference, byte, 8);
                wide.Write1();
                reference.Write1();
            }
            ASSERT_EQ(wide.GetNumberOfBitsUsed(), reference.GetNumberOfBitsUsed()) << "offset " << offset;
            EXPECT_EQ(BitsOf(wide), BitsOf(reference)) << "offset " << offset << ", " << repeat;
            // Reset keeps nothing of what was written: the next writes start from zeros.
            wide.Reset();
            wide.WriteValue64(1, 1);
            wide.WriteZeros(70);
            EXPECT_EQ(BitsOf(wide), "1" + std::string(70, '0'));
        }
    // Over foreign bytes, a block is appended to a copy of them.
    const uint8_t foreign[1] = {0xAB};
    netkit::BitStream over(foreign, 1);
    over.WriteBytes(block, 2);
    ASSERT_EQ(over.GetNumberOfBytesUsed(), 3u);
    EXPECT_EQ(over.GetData()[0], 0xAB);
    EXPECT_EQ(over.GetData()[2], 0xFF);
}

TEST(NetworkKitBitStream, TheAddressGoesOutInvertedBeforeThePort)
{
    netkit::SystemAddress address;
    ASSERT_TRUE(address.SetFromString("127.0.0.1:25000"));
    netkit::BitStream stream;
    stream.WriteSystemAddress(address);
    const uint8_t expected[6] = {0x80, 0xFF, 0xFF, 0xFE, 0x61, 0xA8};
    ASSERT_EQ(stream.GetNumberOfBytesUsed(), 6u);
    EXPECT_EQ(0, memcmp(stream.GetData(), expected, 6));
    EXPECT_EQ(address.ToString(), "127.0.0.1:25000");
    EXPECT_EQ(address.ToString(false), "127.0.0.1");
    // A port-less text keeps the port; anything but dotted IPv4 leaves the endpoint as it was.
    ASSERT_TRUE(address.SetFromString("192.168.1.20"));
    EXPECT_EQ(address.ToString(), "192.168.1.20:25000");
    for (const char* bad : {"", "localhost", "1.2.3", "1.2.3.4:", "1.2.3.4:70000", "1.2.3.4:12x", ":80"})
        EXPECT_FALSE(address.SetFromString(bad)) << bad;
    EXPECT_EQ(address.ToString(), "192.168.1.20:25000");
}

TEST(NetworkKitBitStream, StringsCarryTheirLengthAndRefuseOversizedOrTruncatedForms)
{
    netkit::BitStream stream;
    stream.Write1();
    netkit::EncodeString("hello", 4096, stream);
    bool bit;
    stream.ReadBit(bit);
    std::string text;
    ASSERT_TRUE(netkit::DecodeString(text, 4096, stream));
    EXPECT_EQ(text, "hello");

    // A count above 4096 or above the room left fails with nothing taken.
    for (uint16_t count : {uint16_t(4097), uint16_t(6)})
    {
        netkit::BitStream bad;
        bad.WriteUInt16(count);
        bad.WriteBytes("abcde", 5);
        text = "stale";
        EXPECT_FALSE(netkit::DecodeString(text, 4096, bad)) << count;
        EXPECT_TRUE(text.empty());
        EXPECT_EQ(bad.GetReadOffset(), 0u);
    }
    // A string of 5,000 characters is cut to 4096.
    netkit::BitStream longStream;
    netkit::EncodeString(std::string(5000, 'x').c_str(), 4096, longStream);
    ASSERT_TRUE(netkit::DecodeString(text, 4096, longStream));
    EXPECT_EQ(text.size(), 4096u);
}

TEST(NetworkKitBitStream, RemoteProcedurePacketsCarryNameTimestampAndExactBits)
{
    netkit::BitStream parameters;
    parameters.WriteInt32(42);
    parameters.Write1();
    const uint64_t time = 123456;
    netkit::BitStream packet;
    netkit::WriteRPCPacket("__RPCReceiveViewIDBatch", parameters, &time, packet);
    std::string name, error;
    uint64_t timestamp = 0;
    std::vector<uint8_t> bytes;
    uint32_t bits = 0;
    ASSERT_TRUE(netkit::ReadRPCPacket(packet.GetData(), packet.GetNumberOfBytesUsed(), name, timestamp, bytes, bits, error));
    EXPECT_EQ(name, "__RPCReceiveViewIDBatch");
    EXPECT_EQ(timestamp, time);
    ASSERT_EQ(bits, 33u);
    netkit::BitStream read(bytes.data(), bytes.size());
    int32_t value = 0;
    bool flag = false;
    ASSERT_TRUE(read.ReadInt32(value));
    ASSERT_TRUE(read.ReadBit(flag));
    EXPECT_EQ(value, 42);
    EXPECT_TRUE(flag);

    // Every truncation of the packet is refused with a reason.
    for (uint32_t length = 0; length < packet.GetNumberOfBytesUsed(); ++length)
    {
        error.clear();
        EXPECT_FALSE(netkit::ReadRPCPacket(packet.GetData(), length, name, timestamp, bytes, bits, error)) << length;
        EXPECT_FALSE(error.empty()) << length;
    }
}

TEST(NetworkKitPeers, TheHandshakeAcceptsRefusesAndReportsEachCase)
{
    std::unique_ptr<netkit::PeerInterface> server = netkit::CreatePeer();
    ASSERT_TRUE(server->Startup(1, 1, 0));
    const uint16_t port = server->GetInternalID(0).port;
    ASSERT_NE(port, 0);
    server->SetIncomingPassword("secret", 6);
    server->AddToBanList("127.0.0.2");

    // A wrong password first; then the right one is accepted; a second client finds the one
    // connection taken.
    std::unique_ptr<netkit::PeerInterface> wrong = netkit::CreatePeer();
    ASSERT_TRUE(wrong->Startup(1, 1, 0));
    ASSERT_TRUE(wrong->Connect("127.0.0.1", port, "guess", 5));
    EXPECT_EQ(NextEvent(*wrong), netkit::kIDInvalidPassword);

    std::unique_ptr<netkit::PeerInterface> client = netkit::CreatePeer();
    ASSERT_TRUE(client->Startup(1, 1, 0));
    ASSERT_TRUE(client->Connect("127.0.0.1", port, "secret", 6));
    netkit::Packet* accepted = WaitFor(*client, netkit::kIDConnectionRequestAccepted);
    ASSERT_NE(accepted, nullptr);
    EXPECT_EQ(accepted->guid, server->GetGuid());
    EXPECT_EQ(accepted->systemAddress.port, port);
    client->DeallocatePacket(accepted);
    netkit::Packet* incoming = WaitFor(*server, netkit::kIDNewIncomingConnection);
    ASSERT_NE(incoming, nullptr);
    EXPECT_EQ(incoming->guid, client->GetGuid());
    const netkit::SystemAddress clientAddress = incoming->systemAddress;
    server->DeallocatePacket(incoming);

    std::unique_ptr<netkit::PeerInterface> late = netkit::CreatePeer();
    ASSERT_TRUE(late->Startup(1, 1, 0));
    ASSERT_TRUE(late->Connect("127.0.0.1", port, "secret", 6));
    EXPECT_EQ(NextEvent(*late), netkit::kIDNoFreeIncomingConnections);

    // Data both ways, the timestamp-free remote procedure run by the receiver.
    netkit::BitStream hello;
    hello.WriteUInt8(200);
    hello.WriteInt32(7);
    ASSERT_TRUE(client->Send(hello, netkit::kHighPriority, netkit::kReliableOrdered, 0, LoopbackAddress(port), false));
    netkit::Packet* data = WaitFor(*server, 200);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->length, 5u);
    EXPECT_EQ(data->systemAddress, clientAddress);
    server->DeallocatePacket(data);
    EXPECT_FALSE(server->Send(hello, netkit::kHighPriority, netkit::kReliableOrdered, 0, LoopbackAddress(1), false));

    // The client closes with a notification: the server hears 19.
    client->Shutdown(300);
    EXPECT_EQ(NextEvent(*server), netkit::kIDDisconnectionNotification);
    EXPECT_FALSE(client->IsActive());

    // Nobody answers: after its attempts the connection fails with 15. The port is one a socket
    // of the test's own holds and never answers on; the server's, once shut down, could be
    // handed to a peer of another program running beside this one, which would accept. A host
    // name that does not resolve is refused at once.
    server->Shutdown(0);
    const int silent = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(silent, 0);
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof local;
    ASSERT_EQ(bind(silent, reinterpret_cast<const sockaddr*>(&local), sizeof local), 0);
    ASSERT_EQ(getsockname(silent, reinterpret_cast<sockaddr*>(&local), &length), 0);
    const uint16_t silentPort = ntohs(local.sin_port);
    std::unique_ptr<netkit::PeerInterface> lonely = netkit::CreatePeer();
    ASSERT_TRUE(lonely->Startup(1, 1, 0));
    EXPECT_FALSE(lonely->Connect("no-such-host.invalid", silentPort, nullptr, 0));
    ASSERT_TRUE(lonely->Connect("127.0.0.1", silentPort, nullptr, 0));
    const uint64_t until = netkit::GetTimeMS() + 9000;
    int event = -1;
    while (event == -1 && netkit::GetTimeMS() < until)
        event = NextEvent(*lonely);
    EXPECT_EQ(event, netkit::kIDConnectionAttemptFailed);
    close(silent);
}

TEST(NetworkKitPeers, BannedAndAlreadyConnectedPeersAreRefused)
{
    std::unique_ptr<netkit::PeerInterface> server = netkit::CreatePeer();
    ASSERT_TRUE(server->Startup(4, 1, 0));
    const uint16_t port = server->GetInternalID(0).port;
    server->AddToBanList("127.0.0.1");
    std::unique_ptr<netkit::PeerInterface> banned = netkit::CreatePeer();
    ASSERT_TRUE(banned->Startup(1, 1, 0));
    ASSERT_TRUE(banned->Connect("127.0.0.1", port, nullptr, 0));
    EXPECT_EQ(NextEvent(*banned), netkit::kIDConnectionBanned);
    EXPECT_EQ(server->NumberOfConnections(), 0u);

    // A peer that drops its connection without a word and comes back is still connected as
    // far as the server knows.
    std::unique_ptr<netkit::PeerInterface> other = netkit::CreatePeer();
    ASSERT_TRUE(other->Startup(4, 1, 0));
    const uint16_t otherPort = other->GetInternalID(0).port;
    std::unique_ptr<netkit::PeerInterface> client = netkit::CreatePeer();
    ASSERT_TRUE(client->Startup(1, 1, 0));
    ASSERT_TRUE(client->Connect("127.0.0.1", otherPort, nullptr, 0));
    EXPECT_EQ(NextEvent(*client), netkit::kIDConnectionRequestAccepted);
    EXPECT_EQ(NextEvent(*other), netkit::kIDNewIncomingConnection);
    client->CloseConnection(LoopbackAddress(otherPort), false);
    ASSERT_TRUE(client->Connect("127.0.0.1", otherPort, nullptr, 0));
    EXPECT_EQ(NextEvent(*client), netkit::kIDAlreadyConnected);
    EXPECT_EQ(other->NumberOfConnections(), 1u);
}

TEST(NetworkKitPeers, KitEventsFromPeersArriveAsRefusalsAndASilentListenerFailsTheAttemptInTime)
{
    std::unique_ptr<netkit::PeerInterface> server = netkit::CreatePeer();
    ASSERT_TRUE(server->Startup(4, 1, 0));
    const uint16_t port = server->GetInternalID(0).port;
    std::unique_ptr<netkit::PeerInterface> client = netkit::CreatePeer();
    ASSERT_TRUE(client->Startup(1, 1, 0));
    ASSERT_TRUE(client->Connect("127.0.0.1", port, nullptr, 0));
    ASSERT_EQ(NextEvent(*client), netkit::kIDConnectionRequestAccepted);
    ASSERT_EQ(NextEvent(*server), netkit::kIDNewIncomingConnection);
    // In order: an ordinary message, a forged close, a forged acceptance behind the timestamp
    // prefix, a short timestamped message (dispatched by its first byte), another ordinary one.
    const std::vector<std::vector<uint8_t>> sent = {
        {200, 1}, {netkit::kIDConnectionLost}, {netkit::kIDTimestamp, 0, 0, 0, 0, 0, 0, 0, 1, 14}, {27, 20}, {131}};
    const std::vector<std::vector<uint8_t>> expected = {
        {200, 1}, {netkit::kIDRefusedKitEvent, 20}, {netkit::kIDRefusedKitEvent, 14}, {27, 20}, {131}};
    for (const std::vector<uint8_t>& bytes : sent)
    {
        netkit::BitStream stream;
        stream.WriteBytes(bytes.data(), bytes.size());
        ASSERT_TRUE(client->Send(stream, netkit::kHighPriority, netkit::kReliableOrdered, 0, LoopbackAddress(port),
                                 false));
    }
    for (const std::vector<uint8_t>& bytes : expected)
    {
        netkit::Packet* packet = WaitFor(*server, bytes[0]);
        ASSERT_NE(packet, nullptr) << int(bytes[0]);
        EXPECT_EQ(std::vector<uint8_t>(packet->data, packet->data + packet->length), bytes);
        server->DeallocatePacket(packet);
    }
    EXPECT_EQ(server->NumberOfConnections(), 1u);

    // A listener that takes ENet's connection but never answers the handshake: the attempt
    // fails once the handshake time is over.
    ASSERT_EQ(enet_initialize(), 0);
    ENetAddress address;
    address.host = ENET_HOST_ANY;
    address.port = 0;
    ENetHost* silent = enet_host_create(&address, 2, 2, 0, 0);
    ASSERT_NE(silent, nullptr);
    std::unique_ptr<netkit::PeerInterface> caller = netkit::CreatePeer();
    ASSERT_TRUE(caller->Startup(1, 1, 0));
    caller->SetHandshakeTimeout(300);
    const uint64_t start = netkit::GetTimeMS();
    ASSERT_TRUE(caller->Connect("127.0.0.1", silent->address.port, nullptr, 0));
    int event = -1;
    while (event == -1 && netkit::GetTimeMS() - start < 5000)
    {
        ENetEvent ignored;
        while (enet_host_service(silent, &ignored, 0) > 0)
            if (ignored.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(ignored.packet);
        if (netkit::Packet* packet = caller->Receive())
        {
            event = packet->length > 0 ? packet->data[0] : -1;
            caller->DeallocatePacket(packet);
        }
        netkit::SleepMS(1);
    }
    EXPECT_EQ(event, netkit::kIDConnectionAttemptFailed);
    EXPECT_GE(netkit::GetTimeMS() - start, 300u);
    EXPECT_EQ(caller->NumberOfConnections(), 0u);
    caller->Shutdown(0);
    enet_host_destroy(silent);
}
