#pragma once
// The master server interface of the legacy multiplayer layer: a game server publishes one
// row of eight cells to the master server's table of its game type through the game peer (so
// that the master server sees the game port) and refreshes it; a client queries the table
// through a kit peer of the interface's own. The master server can redirect both to another
// master server and facilitator, and send a text. Replies from outside are bounded: a damaged
// table, address block, identifier, redirect or text is logged and dropped.

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "platform/network_kit/NetworkKit.h"

class NetworkManager;

// A published server, as a query found it.
struct HostRecord
{
    int32_t useNat = 0;
    std::string gameType;
    std::string gameName;
    int32_t connectedPlayers = 0;
    int32_t playerLimit = 0;
    std::vector<std::string> ip;
    int32_t port = 0;
    bool passwordProtected = false;
    std::string comment;
    std::string identifierText;
};

// Values of "OnMasterServerEvent".
enum MasterServerEvent
{
    kRegistrationFailedGameType = 0,
    kRegistrationFailedGameName = 1,
    kRegistrationFailedNoServer = 2,
    kRegistrationSucceeded = 3,
    kHostListReceived = 4
};

// Master-server messages of its own.
enum MasterServerMessageID : uint8_t
{
    kMasterServerRowIdentifier = 200,
    kMasterServerRedirect = 201,
    kMasterServerText = 202
};

class MasterServerInterface : public GlobalGameManager
{
    ORMEL_DECLARE_OBJECT(MasterServerInterface, GlobalGameManager)
public:
    explicit MasterServerInterface(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~MasterServerInterface() override;

    void FrameUpdate() override { NetworkFrameUpdate(); }
    void ApplicationQuit() override { NetworkQuitShutdown(); }
    void NetworkFrameUpdate();
    void NetworkQuitShutdown();

    void RegisterHost(const std::string& gameType, const std::string& gameName, const std::string& comment);
    void SendHostUpdate();
    void UnregisterHost();
    void QueryHostList(const std::string& gameType);
    void CloseQueryConnection();
    // A packet from the master server, through the own peer or the game peer.
    void ProcessMasterServerPacket(const netkit::Packet& packet);

    const std::vector<HostRecord>& GetHostList() const { return m_HostList; }
    int32_t GetRowIdentifier() const { return m_RowIdentifier; }
    bool IsRegistered() const { return m_Registered; }
    const std::vector<netkit::DatabaseCell>& GetHostRow() const { return m_HostRow; }
    const netkit::SystemAddress& GetMasterServerAddress() const { return m_MasterServerAddress; }
    void SetMasterServerAddress(const netkit::SystemAddress& address) { m_MasterServerAddress = address; }
    // The master server's host name, looked up while its endpoint has no address.
    void SetMasterServerHost(const std::string& host) { m_MasterServerHost = host; }
    void SetDedicatedServer(bool dedicated) { m_DedicatedServer = dedicated; }
    void SetUpdateInterval(int seconds) { m_UpdateInterval = seconds; }
    netkit::PeerInterface& GetOwnPeer() { return *m_Peer; }

    // The own peer comes from the kit, or from the factory tests set.
    typedef std::unique_ptr<netkit::PeerInterface> (*PeerFactory)();
    static void SetPeerFactory(PeerFactory factory);

private:
    bool ConnectToMasterServerIfNeeded(NetworkManager& manager);
    bool BuildHostRow(NetworkManager& manager);
    void SendRow(NetworkManager& manager);
    void ConnectQueryPeer();
    void ResolveMasterServer();
    void ReadHostList(const netkit::Packet& packet);
    void Redirect(const netkit::Packet& packet);

    std::unique_ptr<netkit::PeerInterface> m_Peer;
    netkit::LightweightDatabaseClient m_QueryClient;
    netkit::LightweightDatabaseClient m_RegistrationClient;
    bool m_PendingRegistration = false;
    bool m_PendingQuery = false;
    bool m_PendingUpdate = false;
    std::string m_GameType;
    std::string m_GameName;
    std::string m_Comment;
    std::vector<HostRecord> m_HostList;
    int32_t m_RowIdentifier = -1;
    bool m_Registered = false;
    double m_LastUpdateTime = 0;
    netkit::SystemAddress m_MasterServerAddress;
    std::string m_MasterServerHost = "masterserver.invalid";
    uint8_t m_Protocol[3] = {2, 0, 0};
    int m_UpdateInterval = 10;
    std::vector<netkit::DatabaseCell> m_HostRow;
    bool m_DedicatedServer = false;
    double m_LastQueryTime = 0;
};

MasterServerInterface* GetMasterServerInterfacePtr();
