#include "Runtime/Network/MasterServerInterface.h"

#include <cstdio>
#include <cstring>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Scene/GameObjectQueries.h"

namespace MasterServerSide
{
const uint16_t kMasterServerPort = 23466;
MasterServerInterface::PeerFactory s_Peers = netkit::CreatePeer;

const char* const kColumnNames[8] = {"NAT",          "Game name", "Connected players", "Player limit",
                                     "Password protected", "IP address", "Port", "Comment"};
const netkit::DatabaseCell::Kind kColumnKinds[8] = {
    netkit::DatabaseCell::kNumber, netkit::DatabaseCell::kText,   netkit::DatabaseCell::kNumber,
    netkit::DatabaseCell::kNumber, netkit::DatabaseCell::kNumber, netkit::DatabaseCell::kBinary,
    netkit::DatabaseCell::kNumber, netkit::DatabaseCell::kText};

void SendToScripts(const MessageIdentifier& message, int value)
{
    MessageData data;
    data.SetData(value, kMessageParameterInt);
    SendMessageToAllActiveGameObjects(message, data);
}

netkit::SystemAddress UnsetMasterServer()
{
    netkit::SystemAddress address;
    address.binaryAddress = 0;
    address.port = kMasterServerPort;
    return address;
}

bool SameCell(const netkit::DatabaseCell& a, const netkit::DatabaseCell& b)
{
    return a.kind == b.kind && a.number == b.number && a.text == b.text && a.bytes == b.bytes;
}
} // namespace MasterServerSide

void MasterServerInterface::SetPeerFactory(PeerFactory factory)
{
    MasterServerSide::s_Peers = factory != nullptr ? factory : netkit::CreatePeer;
}

MasterServerInterface::MasterServerInterface(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_Peer(MasterServerSide::s_Peers()),
      m_MasterServerAddress(MasterServerSide::UnsetMasterServer()), m_LastQueryTime(NetworkManager::WallClockNow())
{
    m_HostRow.resize(8);
    for (int i = 0; i < 8; ++i)
    {
        m_HostRow[static_cast<size_t>(i)].name = MasterServerSide::kColumnNames[i];
        m_HostRow[static_cast<size_t>(i)].kind = MasterServerSide::kColumnKinds[i];
    }
}

MasterServerInterface::~MasterServerInterface()
{
    m_QueryClient.Detach();
    m_RegistrationClient.Detach();
    if (m_Peer != nullptr)
        m_Peer->Shutdown(0);
}

void MasterServerInterface::ResolveMasterServer()
{
    ResolveDefaultHost(m_MasterServerAddress, m_MasterServerHost.c_str(),
                       "Cannot resolve master server address, you must be connected to the internet before using it "
                       "or set the address to something accessible to you.");
}

bool MasterServerInterface::ConnectToMasterServerIfNeeded(NetworkManager& manager)
{
    ResolveMasterServer();
    netkit::PeerInterface& game = manager.GetPeer();
    if (game.IsActive() && game.IsConnected(m_MasterServerAddress, false, false))
        return true;
    if (!ConnectPeerTo(game, m_MasterServerAddress, ""))
    {
        ErrorString("Internal error while attempting to connect to master server\n");
        MasterServerSide::SendToScripts(kFailedToConnectToMasterServer, -5);
    }
    manager.NetworkInfo(0, "Attempting to connect to master server at %s:%d",
                        EndpointHost(m_MasterServerAddress).c_str(), m_MasterServerAddress.port);
    m_PendingRegistration = true;
    return false;
}

bool MasterServerInterface::BuildHostRow(NetworkManager& manager)
{
    IPv4AddressBlock block;
    const int count = GetLocalIPv4Addresses(block);
    if (count == 0)
        ErrorString("Could not retrieve internal IP address. Host registration failed.");
    const int extra = m_DedicatedServer ? 0 : 1;
    std::vector<netkit::DatabaseCell> row = m_HostRow;
    row[0].number = manager.GetUseNat() ? 1 : 0;
    row[1].text = m_GameName;
    row[2].number = static_cast<double>(manager.GetPlayerCount()) + extra;
    row[3].number = static_cast<double>(manager.GetMaxConnections()) + extra;
    row[4].number = manager.IsIncomingPasswordSet() ? 1 : 0;
    row[5].bytes.assign(&block.slots[0][0], &block.slots[0][0] + count * kIPv4AddressSlotSize);
    row[6].number = manager.GetOwnPort();
    row[7].text = m_Comment;
    bool same = true;
    for (size_t i = 0; i < row.size(); ++i)
        same = same && MasterServerSide::SameCell(row[i], m_HostRow[i]);
    if (same)
        return false;
    m_HostRow = row;
    return true;
}

void MasterServerInterface::SendRow(NetworkManager& manager)
{
    m_RegistrationClient.Attach(&manager.GetPeer());
    m_RegistrationClient.UpdateRow(m_Protocol, m_GameType.c_str(), "", 1, m_RowIdentifier != -1,
                                   static_cast<uint32_t>(m_RowIdentifier), m_HostRow, m_MasterServerAddress);
}

void MasterServerInterface::RegisterHost(const std::string& gameType, const std::string& gameName,
                                         const std::string& comment)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    const double now = NetworkManager::WallClockNow();
    if (manager == nullptr || m_PendingRegistration || now - m_LastUpdateTime < 2.0)
        return;
    if (gameType.empty())
    {
        ErrorString("Empty game type given during host registration, aborting");
        MasterServerSide::SendToScripts(kMasterServerEvent, kRegistrationFailedGameType);
        return;
    }
    if (gameName.empty())
    {
        ErrorString("Empty game name given during host registration, aborting");
        MasterServerSide::SendToScripts(kMasterServerEvent, kRegistrationFailedGameName);
        return;
    }
    if (manager->GetOwnPort() == 0)
    {
        ErrorString("It's not possible to register a host until it is running.");
        MasterServerSide::SendToScripts(kMasterServerEvent, kRegistrationFailedNoServer);
        return;
    }
    m_GameType = gameType;
    m_GameName = gameName;
    m_Comment = comment;
    m_RegistrationClient.Attach(&manager->GetPeer());
    if (!ConnectToMasterServerIfNeeded(*manager))
        return;
    BuildHostRow(*manager);
    m_LastUpdateTime = now;
    m_RegistrationClient.UpdateRow(m_Protocol, m_GameType.c_str(), "", 1, false, 0, m_HostRow, m_MasterServerAddress);
    manager->NetworkLog(0,
                        "Sent host registration to master server, registering a %sNAT assisted game as\n \"%s\", %d, "
                        "%d, %s, \"%s\"",
                        manager->GetUseNat() ? "" : "non-", m_GameName.c_str(), static_cast<int>(m_HostRow[2].number),
                        static_cast<int>(m_HostRow[3].number),
                        m_HostRow[4].number != 0 ? "password protected" : "not password protected", m_Comment.c_str());
    m_Registered = true;
}

void MasterServerInterface::SendHostUpdate()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr)
        return;
    if (m_PendingUpdate)
    {
        manager->NetworkInfo(0, "Still waiting for a master server reponse to another host update, ignoring this update.");
        return;
    }
    if (!ConnectToMasterServerIfNeeded(*manager) || !BuildHostRow(*manager))
        return;
    m_LastUpdateTime = NetworkManager::WallClockNow();
    SendRow(*manager);
    if (m_RowIdentifier == -1)
        manager->NetworkInfo(0, "Sent new host update to master server");
    else
        manager->NetworkInfo(0, "Sent host update to master server with identifier %d", m_RowIdentifier);
    m_Registered = true;
}

void MasterServerInterface::UnregisterHost()
{
    if (NetworkManager* manager = GetNetworkManagerPtr())
    {
        if (manager->GetPeer().IsConnected(m_MasterServerAddress, false, false))
        {
            m_RegistrationClient.Attach(&manager->GetPeer());
            m_RegistrationClient.RemoveRow(m_GameType.c_str(), "", static_cast<uint32_t>(m_RowIdentifier),
                                           m_MasterServerAddress);
        }
        if (manager->IsServer())
            m_RegistrationClient.Detach();
    }
    m_RowIdentifier = -1;
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_Registered = false;
}

void MasterServerInterface::ConnectQueryPeer()
{
    ResolveMasterServer();
    if (!m_Peer->IsActive() && !m_Peer->Startup(1, 30, 0))
        MasterServerSide::SendToScripts(kFailedToConnectToMasterServer, -2);
    m_QueryClient.Attach(m_Peer.get());
    if (!ConnectPeerTo(*m_Peer, m_MasterServerAddress, ""))
    {
        if (m_Peer->NumberOfConnections() >= m_Peer->GetMaximumNumberOfPeers())
            ErrorString("Internal error while connecting to master server. Too many connected peers.");
        else
        {
            ErrorString("Internal error while attempting to connect to master server.");
            MasterServerSide::SendToScripts(kFailedToConnectToMasterServer, -3);
        }
    }
}

void MasterServerInterface::QueryHostList(const std::string& gameType)
{
    m_LastQueryTime = NetworkManager::WallClockNow();
    if (m_PendingQuery)
        return;
    if (gameType.empty())
    {
        ErrorString("Empty game type given in QueryHostList(), aborting query.");
        return;
    }
    m_GameType = gameType;
    ResolveMasterServer();
    if (m_Peer->IsActive() && m_Peer->IsConnected(m_MasterServerAddress, false, false))
    {
        m_QueryClient.Attach(m_Peer.get());
        m_QueryClient.QueryTable(m_Protocol, m_GameType.c_str(), "", m_MasterServerAddress);
        return;
    }
    ConnectQueryPeer();
    m_PendingQuery = true;
}

void MasterServerInterface::CloseQueryConnection()
{
    m_Peer->Shutdown(200, 0, netkit::kLowPriority);
    m_QueryClient.Detach();
}

void MasterServerInterface::NetworkFrameUpdate()
{
    const double now = NetworkManager::WallClockNow();
    // A one-character name is registered but never refreshed.
    if (m_UpdateInterval >= 1 && m_Registered && now - m_LastUpdateTime > m_UpdateInterval && m_GameName.size() >= 2 &&
        !m_PendingRegistration)
        SendHostUpdate();
    if (!m_Peer->IsActive())
        return;
    if (!m_Registered && !m_PendingRegistration && now - m_LastQueryTime > 20.0)
        m_Peer->Shutdown(50, 0, netkit::kLowPriority);
    while (m_Peer->IsActive())
    {
        netkit::Packet* packet = m_Peer->Receive();
        if (packet == nullptr)
            break;
        ProcessMasterServerPacket(*packet);
        m_Peer->DeallocatePacket(packet);
    }
}

void MasterServerInterface::NetworkQuitShutdown()
{
    m_Peer->Shutdown(100, 0, netkit::kLowPriority);
    m_HostList.clear();
    m_MasterServerAddress = MasterServerSide::UnsetMasterServer();
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_PendingRegistration = m_PendingQuery = m_PendingUpdate = false;
    m_RowIdentifier = -1;
    m_Registered = false;
    m_UpdateInterval = 10;
    m_DedicatedServer = false;
}

void MasterServerInterface::ReadHostList(const netkit::Packet& packet)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager != nullptr)
        manager->NetworkInfo(0, "Incoming host list query response from master server.");
    m_HostList.clear();
    netkit::BitStream stream(packet.data, packet.length);
    stream.IgnoreBits(8);
    netkit::DatabaseTable table;
    if (netkit::ReadDatabaseTable(stream, table))
    {
        using Cell = netkit::DatabaseCell;
        for (const std::vector<Cell>& row : table.rows)
        {
            const bool valid = row.size() >= 13 && row[5].kind == Cell::kText && row[9].kind == Cell::kBinary &&
                               !row[9].bytes.empty() && row[10].number != 0 && row[12].kind == Cell::kText;
            if (!valid)
            {
                ErrorString("Received malformed data in the host list from the master server\n");
                continue;
            }
            HostRecord record;
            record.useNat = static_cast<int32_t>(row[4].number);
            record.gameType = m_GameType;
            record.gameName = row[5].text;
            record.connectedPlayers = static_cast<int32_t>(row[6].number);
            record.playerLimit = static_cast<int32_t>(row[7].number);
            record.passwordProtected = row[8].number != 0;
            record.port = static_cast<int32_t>(row[10].number);
            record.comment = row[11].kind == Cell::kText ? row[11].text : std::string();
            record.identifierText = row[12].text;
            const std::vector<uint8_t>& block = row[9].bytes;
            if (block.size() % kIPv4AddressSlotSize == 0)
            {
                for (size_t slot = 0; slot < block.size() / kIPv4AddressSlotSize; ++slot)
                {
                    const char* text = reinterpret_cast<const char*>(block.data() + slot * kIPv4AddressSlotSize);
                    if (text[0] == 0)
                        break;
                    // A slot is 16 bytes with or without its zero.
                    record.ip.emplace_back(text, strnlen(text, kIPv4AddressSlotSize));
                }
            }
            else
            {
                char line[128];
                snprintf(line, sizeof(line), "Malformed data inside IP information packet. Size was %f",
                         static_cast<double>(block.size()));
                ErrorString(line);
            }
            m_HostList.push_back(record);
        }
    }
    MasterServerSide::SendToScripts(kMasterServerEvent, kHostListReceived);
}

void MasterServerInterface::Redirect(const netkit::Packet& packet)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    netkit::BitStream stream(packet.data, packet.length);
    stream.IgnoreBits(8);
    netkit::SystemAddress master, facilitator;
    if (!stream.ReadSystemAddress(master) || !stream.ReadSystemAddress(facilitator))
    {
        ErrorString(("Truncated redirect from master server " + packet.systemAddress.ToString() + " was dropped").c_str());
        return;
    }
    const netkit::SystemAddress old = m_MasterServerAddress;
    if (manager != nullptr)
    {
        manager->ChangeFacilitator(facilitator);
        manager->SetOldMasterServerAddress(old);
    }
    m_MasterServerAddress = master;
    m_PendingRegistration = m_PendingUpdate = m_Registered = false;
    if (manager == nullptr || !manager->IsServer())
    {
        if (manager != nullptr)
        {
            manager->NetworkInfo(0, "Redirecting master server host list queries to %s", master.ToString().c_str());
            manager->NetworkInfo(0, "Changing facilitator location to %s", facilitator.ToString().c_str());
        }
        m_Peer->Shutdown(200, 0, netkit::kLowPriority);
        m_QueryClient.Detach();
        m_PendingQuery = false;
        QueryHostList(m_GameType);
        return;
    }
    manager->GetPeer().CloseConnection(old, true, 0, netkit::kLowPriority);
    manager->NetworkInfo(0, "Redirecting master server host updates to %s", master.ToString().c_str());
    manager->NetworkInfo(0, "Changing facilitator location to %s", facilitator.ToString().c_str());
    SendHostUpdate();
}

void MasterServerInterface::ProcessMasterServerPacket(const netkit::Packet& packet)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    const int id = packet.length > 0 ? packet.data[0] : -1;
    const std::string sender = packet.systemAddress.ToString();
    char line[256];
    switch (id)
    {
    case netkit::kIDConnectionRequestAccepted:
        if (manager != nullptr)
            manager->NetworkInfo(0, "Connected to master server at %s", sender.c_str());
        if (m_PendingRegistration)
        {
            m_PendingRegistration = false;
            const std::string type = m_GameType, name = m_GameName, comment = m_Comment;
            RegisterHost(type, name, comment);
        }
        if (m_PendingQuery)
        {
            m_PendingQuery = false;
            QueryHostList(m_GameType);
        }
        if (m_PendingUpdate)
        {
            m_PendingUpdate = false;
            SendHostUpdate();
        }
        break;
    case netkit::kIDConnectionAttemptFailed:
        snprintf(line, sizeof(line), "Failed to connect to master server at %s", sender.c_str());
        ErrorString(line);
        MasterServerSide::SendToScripts(kFailedToConnectToMasterServer, netkit::kIDConnectionAttemptFailed);
        m_PendingRegistration = m_PendingUpdate = m_Registered = false;
        break;
    case netkit::kIDAlreadyConnected:
        if (manager != nullptr)
            manager->NetworkError(0, "Already connected to the master server, the server probably hasn't cleaned up "
                                     "because of an abrupt disconnection.");
        MasterServerSide::SendToScripts(kFailedToConnectToMasterServer, netkit::kIDAlreadyConnected);
        m_PendingQuery = false;
        break;
    case netkit::kIDDisconnectionNotification:
        if (manager != nullptr)
            manager->NetworkInfo(0, "Disconnected from master server");
        MasterServerSide::SendToScripts(kDisconnectedFromMasterServer, netkit::kIDDisconnectionNotification);
        m_PendingQuery = false;
        break;
    case netkit::kIDConnectionLost:
        if (manager != nullptr && manager->IsServer())
        {
            manager->NetworkInfo(0, "Lost connection to master server, reconnecting and resending host info");
            m_PendingRegistration = m_PendingUpdate = m_Registered = false;
            SendHostUpdate();
        }
        else
        {
            ErrorString("Connection with master server lost");
            MasterServerSide::SendToScripts(kDisconnectedFromMasterServer, netkit::kIDConnectionLost);
            m_PendingQuery = false;
        }
        break;
    case netkit::kIDConnectionBanned:
        ErrorString("Temporarily banned from the master server");
        MasterServerSide::SendToScripts(kFailedToConnectToMasterServer, netkit::kIDConnectionBanned);
        break;
    case netkit::kIDDatabaseQueryReply:
        ReadHostList(packet);
        break;
    case netkit::kIDDatabaseUnknownTable:
        ErrorString("Unkown game type");
        break;
    case netkit::kIDDatabaseIncorrectPassword:
        ErrorString("Incorrect master server password");
        break;
    case kMasterServerRowIdentifier:
    {
        netkit::BitStream stream(packet.data, packet.length);
        uint32_t identifier = 0;
        if (!stream.IgnoreBits(8) || !stream.ReadUInt32(identifier))
        {
            ErrorString(("Truncated row identifier from master server " + sender + " was dropped").c_str());
            break;
        }
        if (manager != nullptr)
            manager->NetworkInfo(0, "Received identifier %u from master server", identifier);
        MasterServerSide::SendToScripts(kMasterServerEvent, kRegistrationSucceeded);
        m_RowIdentifier = static_cast<int32_t>(identifier);
        break;
    }
    case kMasterServerRedirect:
        Redirect(packet);
        break;
    case kMasterServerText:
    {
        netkit::BitStream stream(packet.data, packet.length);
        int32_t length = 0;
        stream.IgnoreBits(8);
        if (!stream.ReadInt32(length) || length <= 0)
            break;
        // The length is checked against the bytes the packet holds.
        if (static_cast<uint32_t>(length) > stream.GetNumberOfUnreadBits() / 8)
        {
            ErrorString(("Message from master server " + sender + " announces " + std::to_string(length) +
                         " bytes it does not hold; dropped")
                            .c_str());
            break;
        }
        std::string text(static_cast<size_t>(length), '\0');
        stream.ReadBytes(text.data(), text.size());
        LogString(("Message from master server: " + text).c_str());
        break;
    }
    default:
        if (manager != nullptr)
            manager->NetworkError(0, "Unknown message from master server (%s) %d", sender.c_str(), id);
        break;
    }
}

MasterServerInterface* GetMasterServerInterfacePtr()
{
    return static_cast<MasterServerInterface*>(GetManagerFromContext(kMasterServerInterfaceSlot));
}

ORMEL_IMPLEMENT_CLASS(MasterServerInterface, nullptr, nullptr, nullptr);
