#pragma once
// The connection tester: a kit peer of its own that asks a test server how this device is
// reached, either by the NAT type the kit's detection client reports (mode 1) or by whether
// the tester reaches the game peer's port (any other positive mode). The network manager
// creates it for a test, updates it once a frame and keeps its last status.

#include <memory>

#include "platform/network_kit/NetworkKit.h"

class NetworkManager;

// Connection-test results, also the manager's test status.
enum ConnectionTestStatus
{
    kConnectionTestFailed = -2,
    kConnectionTestUndetermined = -1,
    kConnectionTestPublicIPIsConnectable = 2,
    kConnectionTestPortAnswered = 3,
    kConnectionTestNATType3 = 5,
    kConnectionTestNATType4 = 6,
    kConnectionTestNATType1 = 7,
    kConnectionTestNATType2 = 8
};

class ConnectionTester
{
public:
    // `peer` is connected to `tester` by the caller; the test starts once it is accepted.
    ConnectionTester(const netkit::SystemAddress& tester, int mode, double startTime,
                     std::unique_ptr<netkit::PeerInterface> peer);
    ~ConnectionTester();
    ConnectionTester(const ConnectionTester&) = delete;
    ConnectionTester& operator=(const ConnectionTester&) = delete;

    // Handles the tester peer's packets; the result is the status. `now` is wall-clock seconds.
    int Update(NetworkManager& manager, double now);
    // The connection to the tester was accepted: the NAT-type detection or the port test.
    void StartTest(NetworkManager& manager);
    // The game peer heard from the tester: its port is reachable.
    void ReachedGamePort();

    int GetStatus() const { return m_Status; }
    int GetMode() const { return m_Mode; }
    const netkit::SystemAddress& GetTesterAddress() const { return m_Tester; }
    netkit::PeerInterface& GetPeer() { return *m_Peer; }

    // The status a NAT-type result gives: 0 to 4 give 2, 7, 8, 5, 6; anything else failed.
    static int StatusForNATType(int natType);

private:
    void Finish(int status);

    int m_Status = kConnectionTestUndetermined;
    int m_Mode = 0;
    std::unique_ptr<netkit::PeerInterface> m_Peer;
    netkit::NatTypeDetectionClient m_Detection;
    netkit::SystemAddress m_Tester;
    double m_StartTime = 0;
};
