// The master server interface over stand-in peers: registration and its refreshes, the row it
// publishes, host lists read from the master server's table (damaged ones included), redirects
// and the query peer's closing.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkUtility.h"
#include "support/GameObjectTestSupport.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Network/FakePeer.h"

namespace masterservertest
{
FakePeer* s_QueryPeer = nullptr;
std::unique_ptr<netkit::PeerInterface> MakeQueryPeer()
{
    auto peer = std::make_unique<FakePeer>();
    s_QueryPeer = peer.get();
    return peer;
}
double s_Wall = 0.0;
double TestWall()
{
    return s_Wall;
}
// One interface, up, at 10.0.0.5.
sockaddr_in s_Address{};
ifaddrs s_Interface{};
int GetOneAddress(ifaddrs** list)
{
    s_Address.sin_family = AF_INET;
    inet_pton(AF_INET, "10.0.0.5", &s_Address.sin_addr);
    s_Interface.ifa_name = const_cast<char*>("eth0");
    s_Interface.ifa_flags = IFF_UP;
    s_Interface.ifa_addr = reinterpret_cast<sockaddr*>(&s_Address);
    *list = &s_Interface;
    return 0;
}
void FreeNothing(ifaddrs*) {}
const InterfaceAddressSystem kOneAddress = {GetOneAddress, FreeNothing};

const netkit::SystemAddress kMaster = LoopbackAddress(23466);

netkit::DatabaseCell Number(double value)
{
    netkit::DatabaseCell cell;
    cell.kind = netkit::DatabaseCell::kNumber;
    cell.number = value;
    return cell;
}
netkit::DatabaseCell Text(const std::string& text)
{
    netkit::DatabaseCell cell;
    cell.kind = netkit::DatabaseCell::kText;
    cell.text = text;
    return cell;
}
netkit::DatabaseCell Block(const std::vector<uint8_t>& bytes)
{
    netkit::DatabaseCell cell;
    cell.kind = netkit::DatabaseCell::kBinary;
    cell.bytes = bytes;
    return cell;
}
// A master server's row: its own four cells, the eight published ones, the identifier text.
std::vector<netkit::DatabaseCell> HostRow(const std::string& name, const std::vector<uint8_t>& addresses)
{
    return {Number(1), Number(2), Number(3), Number(4), Number(0), Text(name), Number(2), Number(8),
            Number(1), Block(addresses), Number(25000), Text("lap"), Text("id-7")};
}
std::vector<uint8_t> Slots(std::initializer_list<const char*> texts)
{
    std::vector<uint8_t> bytes;
    for (const char* text : texts)
    {
        uint8_t slot[16] = {};
        memcpy(slot, text, strnlen(text, 16));
        bytes.insert(bytes.end(), slot, slot + 16);
    }
    return bytes;
}
std::vector<uint8_t> TableReply(const netkit::DatabaseTable& table)
{
    netkit::BitStream stream;
    stream.WriteUInt8(netkit::kIDDatabaseQueryReply);
    netkit::WriteDatabaseTable(table, stream);
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}

class MasterServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MasterServerInterface::SetPeerFactory(MakeQueryPeer);
        NetworkManager::SetWallClock(TestWall);
        previousAddresses = SetInterfaceAddressSystem(&kOneAddress);
        s_Wall = 1000.0;
        manager = MakeManagerOverFakePeer(LoopbackAddress(25000), peer);
        master = static_cast<MasterServerInterface*>(CreateGameManagerFromCode(kClassMasterServerInterface));
        SetManagerInContext(kMasterServerInterfaceSlot, master);
        master->SetMasterServerAddress(kMaster);
        listener = MakeGameObject("Listener", {ScriptComponent::kClassID});
        Get<ScriptComponent>(listener)->methods = {"OnMasterServerEvent", "OnFailedToConnectToMasterServer",
                                                   "OnDisconnectedFromMasterServer"};
        Events().clear();
    }
    void TearDown() override
    {
        DestroyHierarchy(listener);
        SetManagerInContext(kMasterServerInterfaceSlot, nullptr);
        DeleteObject(master);
        SetManagerInContext(kNetworkManagerSlot, nullptr);
        DeleteObject(manager);
        MasterServerInterface::SetPeerFactory(nullptr);
        NetworkManager::SetWallClock(nullptr);
        SetInterfaceAddressSystem(previousAddresses);
        s_QueryPeer = nullptr;
    }
    // The master-server messages the listener heard, "<message> <argument>" each.
    std::vector<std::string> Heard()
    {
        std::vector<std::string> heard;
        for (const std::string& event : EventsWith("Listener/BrevixBehaviour "))
            if (event.find("MasterServer") != std::string::npos)
                heard.push_back(event.substr(strlen("Listener/BrevixBehaviour ")));
        return heard;
    }
    // The row updates the game peer sent the master server.
    std::vector<SentPacket> RowUpdates() const
    {
        std::vector<SentPacket> updates;
        for (const SentPacket& sent : peer->sent)
            if (!sent.bytes.empty() && sent.bytes[0] == netkit::kIDDatabaseUpdateRow && sent.target == kMaster)
                updates.push_back(sent);
        return updates;
    }

    NetworkManager* manager = nullptr;
    FakePeer* peer = nullptr;
    MasterServerInterface* master = nullptr;
    Ormel::GameObject* listener = nullptr;
    const InterfaceAddressSystem* previousAddresses = nullptr;
};
} // namespace masterservertest

using masterservertest::MasterServerTest;

TEST_F(MasterServerTest, RegistrationPublishesTheRowAndRefreshesOnlyWhatChanged)
{
    using namespace masterservertest;
    LogRecorder log;
    ASSERT_TRUE(manager->StartServer(8, 25000));
    // A non-dedicated server counts itself: 3 clients and 8 connections publish 4 and 9.
    for (uint16_t port : {5001, 5002, 5003})
        peer->Queue(LoopbackAddress(port), ClientInitRequest());
    manager->NetworkFrameUpdate();
    ASSERT_EQ(manager->GetPlayerCount(), 3u);
    master->RegisterHost("kart", "Pit", "two laps");
    ASSERT_EQ(RowUpdates().size(), 1u) << log.Texts();
    const std::vector<netkit::DatabaseCell>& row = master->GetHostRow();
    EXPECT_EQ(row[2].number, 4);
    EXPECT_EQ(row[3].number, 9);
    EXPECT_EQ(row[5].bytes, Slots({"10.0.0.5"}));
    EXPECT_EQ(row[6].number, 25000);
    EXPECT_TRUE(master->IsRegistered());

    // Within 2 s a second registration does nothing.
    s_Wall += 1.5;
    master->RegisterHost("kart", "Other", "");
    EXPECT_EQ(RowUpdates().size(), 1u);
    // Past the interval with nothing changed: no row; a new comment: a new row.
    s_Wall += 20;
    master->NetworkFrameUpdate();
    EXPECT_EQ(RowUpdates().size(), 1u);
    master->SetDedicatedServer(true);
    s_Wall += 20;
    master->NetworkFrameUpdate();
    ASSERT_EQ(RowUpdates().size(), 2u);
    EXPECT_EQ(master->GetHostRow()[2].number, 3);
    EXPECT_EQ(master->GetHostRow()[3].number, 8);

    // The identifier the master server gives; a truncated one is dropped.
    peer->Queue(kMaster, std::vector<uint8_t>{kMasterServerRowIdentifier, 0, 0, 0, 42});
    peer->Queue(kMaster, std::vector<uint8_t>{kMasterServerRowIdentifier, 0, 0});
    manager->NetworkFrameUpdate();
    EXPECT_EQ(master->GetRowIdentifier(), 42);
    EXPECT_EQ(Heard(), std::vector<std::string>{"OnMasterServerEvent 3"});
    EXPECT_EQ(log.CountContaining("Truncated row identifier from master server"), 1) << log.Texts();

    // A text longer than the packet is dropped; a whole one is logged.
    peer->Queue(kMaster, std::vector<uint8_t>{kMasterServerText, 0, 0, 0, 200, 'h', 'i'});
    peer->Queue(kMaster, std::vector<uint8_t>{kMasterServerText, 0, 0, 0, 2, 'h', 'i'});
    manager->NetworkFrameUpdate();
    EXPECT_EQ(log.CountContaining("announces 200 bytes it does not hold"), 1) << log.Texts();
    EXPECT_EQ(log.CountContaining("Message from master server: hi"), 1);
}

TEST_F(MasterServerTest, AOneCharacterNameIsRegisteredButNeverRefreshed)
{
    using namespace masterservertest;
    ASSERT_TRUE(manager->StartServer(8, 25000));
    master->RegisterHost("kart", "P", "");
    ASSERT_EQ(RowUpdates().size(), 1u);
    master->SetDedicatedServer(true);
    s_Wall += 60;
    master->NetworkFrameUpdate();
    EXPECT_EQ(RowUpdates().size(), 1u);
    // Empty names and a server not running are refused with their events.
    master->UnregisterHost();
    s_Wall += 5;
    master->RegisterHost("", "Pit", "");
    master->RegisterHost("kart", "", "");
    manager->Disconnect(0);
    master->RegisterHost("kart", "Pit", "");
    EXPECT_EQ(Heard(), (std::vector<std::string>{"OnMasterServerEvent 0", "OnMasterServerEvent 1",
                                                 "OnMasterServerEvent 2"}));
}

TEST_F(MasterServerTest, HostListsKeepValidRowsAndBoundedAddresses)
{
    using namespace masterservertest;
    LogRecorder log;
    master->QueryHostList("kart");
    ASSERT_NE(s_QueryPeer, nullptr);
    s_QueryPeer->Queue(kMaster, std::vector<uint8_t>{netkit::kIDConnectionRequestAccepted});
    master->NetworkFrameUpdate();
    ASSERT_FALSE(s_QueryPeer->sent.empty());
    EXPECT_EQ(s_QueryPeer->sent.back().bytes[0], netkit::kIDDatabaseQueryTable);

    netkit::DatabaseTable table;
    // 48 bytes whose second slot starts with 0: one address. 20 bytes: malformed, none. A
    // 16-byte slot without its zero is taken whole. A row without its name is skipped.
    std::vector<uint8_t> second = Slots({"10.0.0.1", "", "10.0.0.3"});
    table.rows.push_back(HostRow("A", second));
    table.rows.push_back(HostRow("B", std::vector<uint8_t>(20, '1')));
    table.rows.push_back(HostRow("C", Slots({"1234567890123456"})));
    std::vector<netkit::DatabaseCell> nameless = HostRow("D", Slots({"10.0.0.4"}));
    nameless[5] = Number(3);
    table.rows.push_back(nameless);
    s_QueryPeer->Queue(kMaster, TableReply(table));
    master->NetworkFrameUpdate();
    const std::vector<HostRecord>& hosts = master->GetHostList();
    ASSERT_EQ(hosts.size(), 3u) << log.Texts();
    EXPECT_EQ(hosts[0].ip, std::vector<std::string>{"10.0.0.1"});
    EXPECT_EQ(hosts[0].gameType, "kart");
    EXPECT_EQ(hosts[0].port, 25000);
    EXPECT_EQ(hosts[0].identifierText, "id-7");
    EXPECT_TRUE(hosts[0].passwordProtected);
    EXPECT_TRUE(hosts[1].ip.empty());
    EXPECT_EQ(log.CountContaining("Malformed data inside IP information packet. Size was 20.000000"), 1);
    EXPECT_EQ(hosts[2].ip, std::vector<std::string>{"1234567890123456"});
    EXPECT_EQ(log.CountContaining("Received malformed data in the host list from the master server"), 1);

    // An unreadable table: an empty list, still event 4.
    s_QueryPeer->Queue(kMaster, std::vector<uint8_t>{netkit::kIDDatabaseQueryReply, 0, 0, 0, 9, 0});
    master->NetworkFrameUpdate();
    EXPECT_TRUE(master->GetHostList().empty());
    EXPECT_EQ(Heard(), (std::vector<std::string>{"OnMasterServerEvent 4", "OnMasterServerEvent 4"}));
}

TEST_F(MasterServerTest, ARedirectRerunsTheQueryAndTheQueryPeerClosesAfterTwentySeconds)
{
    using namespace masterservertest;
    LogRecorder log;
    master->QueryHostList("kart");
    s_QueryPeer->Queue(kMaster, std::vector<uint8_t>{netkit::kIDConnectionRequestAccepted});
    master->NetworkFrameUpdate();
    const size_t queries = s_QueryPeer->sent.size();

    // A redirect: the new master server and facilitator; the query runs again there.
    netkit::BitStream redirect;
    redirect.WriteUInt8(kMasterServerRedirect);
    const netkit::SystemAddress moved = LoopbackAddress(23467);
    redirect.WriteSystemAddress(moved);
    redirect.WriteSystemAddress(LoopbackAddress(50010));
    s_QueryPeer->Queue(kMaster, redirect);
    master->NetworkFrameUpdate();
    EXPECT_EQ(master->GetMasterServerAddress(), moved);
    EXPECT_EQ(manager->GetFacilitatorAddress(), LoopbackAddress(50010));
    EXPECT_EQ(s_QueryPeer->connects.back(), "127.0.0.1:23467 ");
    s_QueryPeer->Startup(1, 30, 0);
    s_QueryPeer->Queue(moved, std::vector<uint8_t>{netkit::kIDConnectionRequestAccepted});
    master->NetworkFrameUpdate();
    ASSERT_EQ(s_QueryPeer->sent.size(), queries + 1);
    EXPECT_EQ(s_QueryPeer->sent.back().target, moved);
    // A truncated redirect changes nothing.
    s_QueryPeer->Queue(moved, std::vector<uint8_t>{kMasterServerRedirect, 1, 2});
    master->NetworkFrameUpdate();
    EXPECT_EQ(master->GetMasterServerAddress(), moved);

    // Unregistered, the query peer closes once 20 s have passed since the last query.
    const int shutdowns = s_QueryPeer->shutdowns;
    s_Wall += 19;
    master->NetworkFrameUpdate();
    EXPECT_EQ(s_QueryPeer->shutdowns, shutdowns);
    s_Wall += 2;
    master->NetworkFrameUpdate();
    EXPECT_EQ(s_QueryPeer->shutdowns, shutdowns + 1);
}
