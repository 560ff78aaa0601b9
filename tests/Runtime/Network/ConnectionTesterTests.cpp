// The connection tester over stand-in peers: the test it starts once its connection is
// accepted, the statuses of each answer, its time-out, and the tester reaching the game port.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/Network/NetworkManager.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Network/FakePeer.h"

namespace connectiontestertest
{
FakePeer* s_TesterPeer = nullptr;
std::unique_ptr<netkit::PeerInterface> MakeTesterPeer()
{
    auto peer = std::make_unique<FakePeer>();
    s_TesterPeer = peer.get();
    return peer;
}
double s_Wall = 0.0;
double TestWall()
{
    return s_Wall;
}
const netkit::SystemAddress kTester = LoopbackAddress(10737);

class ConnectionTesterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        NetworkManager::SetConnectionTesterPeerFactory(MakeTesterPeer);
        NetworkManager::SetWallClock(TestWall);
        s_Wall = 100.0;
        manager = MakeManagerOverFakePeer(LoopbackAddress(25000), peer);
        manager->SetConnectionTesterAddress(kTester);
    }
    void TearDown() override
    {
        SetManagerInContext(kNetworkManagerSlot, nullptr);
        DeleteObject(manager);
        NetworkManager::SetConnectionTesterPeerFactory(nullptr);
        NetworkManager::SetWallClock(nullptr);
        s_TesterPeer = nullptr;
    }
    // A test started and its connection accepted: what the tester was sent.
    std::vector<uint8_t> StartAccepted(bool natTypeTest)
    {
        EXPECT_EQ(manager->TestConnection(natTypeTest), kConnectionTestUndetermined);
        EXPECT_NE(s_TesterPeer, nullptr);
        s_TesterPeer->Queue(kTester, std::vector<uint8_t>{netkit::kIDConnectionRequestAccepted});
        manager->NetworkFrameUpdate();
        EXPECT_EQ(s_TesterPeer->sent.size(), 1u);
        return s_TesterPeer->sent.empty() ? std::vector<uint8_t>() : s_TesterPeer->sent.back().bytes;
    }

    NetworkManager* manager = nullptr;
    FakePeer* peer = nullptr;
};
} // namespace connectiontestertest

using connectiontestertest::ConnectionTesterTest;

TEST_F(ConnectionTesterTest, NATTypesGiveTheirStatusesAndAnyOtherFails)
{
    using connectiontestertest::kTester;
    using connectiontestertest::s_TesterPeer;
    const int expected[] = {2, 7, 8, 5, 6, -2};
    for (int type = 0; type <= 5; ++type)
    {
        LogRecorder log;
        const std::vector<uint8_t> request = StartAccepted(true);
        EXPECT_EQ(request, std::vector<uint8_t>{netkit::kIDNATTypeDetectionRequest});
        EXPECT_EQ(s_TesterPeer->sent.back().target, kTester);
        s_TesterPeer->Queue(kTester, std::vector<uint8_t>{netkit::kIDNATTypeDetectionResult, static_cast<uint8_t>(type)});
        manager->NetworkFrameUpdate();
        EXPECT_EQ(manager->GetTestStatus(), expected[type]) << "type " << type;
        EXPECT_EQ(manager->GetConnectionTester()->GetMode(), 0);
        EXPECT_EQ(s_TesterPeer->shutdowns, 1) << "the tester's peer is let go";
        EXPECT_EQ(log.CountContaining("Connection Tester returned invalid NAT type."), type == 5 ? 1 : 0);
    }
    // A result without its type byte fails the same way.
    LogRecorder log;
    StartAccepted(true);
    s_TesterPeer->Queue(kTester, std::vector<uint8_t>{netkit::kIDNATTypeDetectionResult});
    manager->NetworkFrameUpdate();
    EXPECT_EQ(manager->GetTestStatus(), -2);
    EXPECT_EQ(log.CountContaining("Connection Tester returned invalid NAT type."), 1);
}

TEST_F(ConnectionTesterTest, ThePortTestCarriesTheGamePortAndItsAnswers)
{
    using connectiontestertest::kTester;
    using connectiontestertest::s_TesterPeer;
    LogRecorder log;
    manager->SetDebugLevel(1);
    ASSERT_TRUE(manager->StartServer(8, 25000));
    std::vector<uint8_t> request = StartAccepted(false);
    EXPECT_EQ(request, (std::vector<uint8_t>{253, 0, 0, 0x61, 0xA8}));
    EXPECT_EQ(s_TesterPeer->sent.back().reliability, netkit::kReliable);
    // An unknown message keeps the test running; 254 answers it.
    s_TesterPeer->Queue(kTester, std::vector<uint8_t>{99});
    s_TesterPeer->Queue(kTester, std::vector<uint8_t>{kNetworkConnectionTestAnswer});
    manager->NetworkFrameUpdate();
    EXPECT_EQ(log.CountContaining("Received invalid message type 99 from connection tester"), 1) << log.Texts();
    EXPECT_EQ(manager->GetTestStatus(), 3);

    // The tester reaching the game port: status 2 at once, the tester's peer let go.
    StartAccepted(false);
    peer->Queue(kTester, std::vector<uint8_t>{netkit::kIDNewIncomingConnection});
    manager->NetworkFrameUpdate();
    EXPECT_EQ(manager->GetTestStatus(), 2);
    EXPECT_EQ(s_TesterPeer->shutdowns, 1);

    // A refusal of each kind fails the test.
    for (uint8_t refusal : {netkit::kIDConnectionAttemptFailed, netkit::kIDNoFreeIncomingConnections,
                            netkit::kIDDisconnectionNotification, netkit::kIDConnectionLost, netkit::kIDConnectionBanned})
    {
        StartAccepted(false);
        s_TesterPeer->Queue(kTester, std::vector<uint8_t>{refusal});
        manager->NetworkFrameUpdate();
        EXPECT_EQ(manager->GetTestStatus(), -2) << int(refusal);
    }
}

TEST_F(ConnectionTesterTest, NoAnswerFailsAtTheFirstUpdateMoreThanSixtySecondsOn)
{
    using connectiontestertest::s_Wall;
    LogRecorder log;
    EXPECT_EQ(manager->TestConnection(true), -1);
    // A second request while the test runs starts nothing new.
    FakePeer* first = connectiontestertest::s_TesterPeer;
    EXPECT_EQ(manager->TestConnection(false), -1);
    EXPECT_EQ(connectiontestertest::s_TesterPeer, first);
    s_Wall = 160.0;
    manager->NetworkFrameUpdate();
    EXPECT_EQ(manager->GetTestStatus(), -1);
    s_Wall = 160.5;
    manager->NetworkFrameUpdate();
    EXPECT_EQ(manager->GetTestStatus(), -2);
    EXPECT_EQ(log.CountContaining("Timeout during connection test"), 1) << log.Texts();
}
