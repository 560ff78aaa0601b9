#include "Runtime/Network/ConnectionTester.h"

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Network/NetworkManager.h"

ConnectionTester::ConnectionTester(const netkit::SystemAddress& tester, int mode, double startTime,
                                   std::unique_ptr<netkit::PeerInterface> peer)
    : m_Mode(mode), m_Peer(std::move(peer)), m_Tester(tester), m_StartTime(startTime)
{
    m_Detection.Attach(m_Peer.get());
}

ConnectionTester::~ConnectionTester()
{
    m_Detection.Detach();
    if (m_Peer != nullptr)
        m_Peer->Shutdown(0);
}

int ConnectionTester::StatusForNATType(int natType)
{
    static const int kStatuses[5] = {kConnectionTestPublicIPIsConnectable, kConnectionTestNATType1,
                                     kConnectionTestNATType2, kConnectionTestNATType3, kConnectionTestNATType4};
    return natType >= 0 && natType <= 4 ? kStatuses[natType] : kConnectionTestFailed;
}

void ConnectionTester::Finish(int status)
{
    m_Status = status;
    m_Mode = 0;
    m_Peer->Shutdown(200, 0, netkit::kLowPriority);
}

void ConnectionTester::ReachedGamePort()
{
    Finish(kConnectionTestPublicIPIsConnectable);
}

void ConnectionTester::StartTest(NetworkManager& manager)
{
    if (m_Mode == 1)
    {
        manager.NetworkInfo(0, "Starting NAT connection test.");
        m_Detection.DetectNATType(m_Tester);
        return;
    }
    const int port = manager.GetPeer().IsActive() ? manager.GetOwnPort() : 0;
    netkit::BitStream request;
    request.WriteUInt8(kNetworkConnectionTestRequest);
    request.WriteInt32(port);
    m_Peer->Send(request, netkit::kHighPriority, netkit::kReliable, 0, m_Tester, false);
    manager.NetworkInfo(0, "Connection Tester requesting test on external IP and port %d", port);
}

int ConnectionTester::Update(NetworkManager& manager, double now)
{
    if (m_Mode > 0 && now - m_StartTime > 60.0)
    {
        LogString("Timeout during connection test");
        m_Mode = 0;
        m_Status = kConnectionTestFailed;
        return m_Status;
    }
    if (!m_Peer->IsActive() || m_Mode <= 0)
        return m_Status;
    // A finished test shuts the peer down: the packets after it wait for nobody.
    while (m_Mode > 0)
    {
        netkit::Packet* packet = m_Peer->Receive();
        if (packet == nullptr)
            break;
        const int id = packet->length > 0 ? packet->data[0] : -1;
        const std::string sender = packet->systemAddress.ToString();
        switch (id)
        {
        case netkit::kIDConnectionAttemptFailed:
            manager.NetworkInfo(0, "Failed to connect to connection tester at %s", sender.c_str());
            Finish(kConnectionTestFailed);
            break;
        case netkit::kIDAlreadyConnected:
            manager.NetworkInfo(0, "Already connected to connection tester, attempting to trigger new test.");
            StartTest(manager);
            break;
        case netkit::kIDConnectionRequestAccepted:
            StartTest(manager);
            break;
        case netkit::kIDNoFreeIncomingConnections:
            manager.NetworkError(0, "The connection tester is not accepting new connections, test finished.");
            Finish(kConnectionTestFailed);
            break;
        case netkit::kIDDisconnectionNotification:
            manager.NetworkInfo(0, "Disconnected from connection tester.");
            Finish(kConnectionTestFailed);
            break;
        case netkit::kIDConnectionLost:
            manager.NetworkError(0, "Lost connection to connection tester.");
            Finish(kConnectionTestFailed);
            break;
        case netkit::kIDConnectionBanned:
            manager.NetworkInfo(0, "The connection tester has banned this connection.");
            Finish(kConnectionTestFailed);
            break;
        case netkit::kIDNATTypeDetectionResult:
        {
            // A result without its type byte is no type at all.
            const int natType = packet->length >= 2 ? packet->data[1] : -1;
            const int status = StatusForNATType(natType);
            if (status == kConnectionTestFailed)
                manager.NetworkError(0, "Connection Tester returned invalid NAT type.");
            Finish(status);
            break;
        }
        case kNetworkConnectionTestAnswer:
            Finish(kConnectionTestPortAnswered);
            break;
        default:
            manager.NetworkInfo(0, "Received invalid message type %d from connection tester at %s", id, sender.c_str());
            break;
        }
        m_Peer->DeallocatePacket(packet);
    }
    return m_Status;
}
