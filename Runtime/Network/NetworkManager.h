#pragma once
// The network manager of the legacy multiplayer layer: one kit peer, the table of connected
// players, the lists of network views, the view-ID allocator and the endpoints of the helper
// services. Once a frame it drains the kit's packets, dispatches them (the handshake that
// gives each client its player id and view-ID batches, state updates, kit events) and sends
// the views' state at the send rate. Scripts hear of it only through engine messages to every
// active game object.
//
// Nothing in this system starts a server or connects; `StartServer` and `Connect` are the
// manager's own operations for the tests and tools that do.

#include <cstdarg>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Core/Messages/MessageIdentifier.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/NetworkViewID.h"
#include "platform/network_kit/NetworkKit.h"

namespace Ormel
{
class GameObject;
}

enum PeerType
{
    kPeerDisconnected = 0,
    kPeerServer = 1,
    kPeerClient = 2
};

// The engine's own messages between peers.
enum NetworkMessageID : uint8_t
{
    kNetworkStateUpdate = 127,
    kNetworkStateUpdateInitial = 128,
    kNetworkClientInitReply = 129,
    kNetworkRemoveRPCs = 130,
    kNetworkClientInitRequest = 131,
    kNetworkProxyInit = 132,
    kNetworkProxyClientMessage = 133,
    kNetworkProxyServerMessage = 134,
    kNetworkProxyMessage = 135,
    kNetworkProxyCommand = 136,
    // The connection tester's port test: the request with the game port, and its answer.
    kNetworkConnectionTestRequest = 253,
    kNetworkConnectionTestAnswer = 254
};

// The NAT punch-through events the manager reads itself.
enum NATEventID : uint8_t
{
    kNATTargetNotConnected = 69,
    kNATTargetConnectionLost = 71,
    kNATPunchthroughFailed = 73,
    kNATPunchthroughSucceeded = 74
};

// Negative connection errors of the engine's own.
enum
{
    kNetworkErrorCreateSocketOrThread = -2,
    kNetworkErrorConnectRefused = -3,
    kNetworkErrorNATTargetNoResponse = -5
};

struct ConnectedPlayer
{
    int32_t playerID = -1;
    int32_t initIndex = 0;
    netkit::SystemAddress address;
    uint32_t receiveGroupMask = 0xFFFFFFFFu;
    uint32_t sendGroupMask = 0xFFFFFFFFu;
    bool disconnected = false;
    bool relayed = false;
    std::string identifierText;
};

// A call the server keeps for players who join later.
struct BufferedRPC
{
    std::string name;
    NetworkViewID viewID;
    int32_t sender = -1;
    int32_t group = 0;
    std::vector<uint8_t> parameters;
    uint32_t parameterBits = 0;
};

// The modes of a remote procedure call: the low two bits choose the receivers (1 and 2 make
// the server relay the call to every other player), bit value 4 buffers it.
enum
{
    kRPCModeReceiversMask = 3,
    kRPCModeBuffered = 4
};

// The stored form of an asset GUID, ordered word by word.
struct NetworkAssetGUID
{
    uint32_t data[4] = {0, 0, 0, 0};
    static const char* GetTypeString() { return "GUID"; }
    bool operator<(const NetworkAssetGUID& other) const;
    bool operator==(const NetworkAssetGUID& other) const;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class NetworkManager : public GlobalGameManager
{
    ORMEL_DECLARE_OBJECT(NetworkManager, GlobalGameManager)
    ORMEL_DECLARE_SERIALIZE(NetworkManager)
public:
    explicit NetworkManager(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~NetworkManager() override;

    bool SkipInUnusedAssetScan() const override { return true; }
    void AfterLoad(AfterLoadMode mode) override;
    void FrameUpdate() override { NetworkFrameUpdate(); }
    void ApplicationQuit() override { NetworkQuitShutdown(); }

    void NetworkFrameUpdate();
    void NetworkQuitShutdown();
    // A ping of the dotted address, queued; one runs at a time on the ping worker, started by
    // the frame update. The record comes with a reference for the caller to release.
    class PingTime* QueuePing(const std::string& address);
    // Starts a connection test against the tester endpoint unless one runs (a NAT-type test,
    // or the port test); the result is the current test status. The tester's peer comes from
    // the kit, or from the factory tests set.
    int TestConnection(bool natTypeTest);
    int GetTestStatus() const { return m_TestStatus; }
    class ConnectionTester* GetConnectionTester() { return m_Tester.get(); }
    typedef std::unique_ptr<netkit::PeerInterface> (*PeerFactory)();
    static void SetConnectionTesterPeerFactory(PeerFactory factory);
    // The tester's host name, looked up when its endpoint has no address.
    void SetConnectionTesterHost(const std::string& host) { m_ConnectionTesterHost = host; }
    // The proxy's host name, looked up when its endpoint has no address; its password.
    void SetProxyHost(const std::string& host) { m_ProxyHost = host; }
    void SetProxyPassword(const std::string& password) { m_ProxyPassword = password; }
    // The relay port the proxy granted a server (0: none yet).
    uint16_t GetRelayPort() const { return m_RelayPort; }
    size_t GetQueuedPingCount() const { return m_PingQueue.size(); }
    bool IsPingRunning() const { return m_PingThread.IsRunning(); }
    void Disconnect(int timeoutMilliseconds, bool resetParameters = true);

    // The peer the manager speaks through; tests hand in their own. The manager owns it.
    void SetPeer(std::unique_ptr<netkit::PeerInterface> peer);
    netkit::PeerInterface& GetPeer() { return *m_Peer; }

    // What a server start needs: a listening peer, the own player id sent to clients, every
    // send group enabled. False when the peer cannot listen.
    bool StartServer(int maxConnections, uint16_t port, int ownPlayerID = 0);
    // Starts connecting as a client; -3 when the kit refuses the attempt, 0 otherwise.
    int Connect(const char* host, uint16_t port, const char* password = "");

    // The dispatch of one packet (the current packet is the manager's while it runs).
    void ProcessPacket(int messageID);

    bool IsServer() const { return m_PeerType == kPeerServer; }
    bool IsClient() const { return m_PeerType == kPeerClient; }
    int GetPeerType() const { return m_PeerType; }
    int GetPlayerID() const { return m_PlayerID; }
    int GetHighestPlayerID() const { return m_HighestPlayerID; }
    size_t GetPlayerCount() const { return m_Players.size(); }
    const std::vector<ConnectedPlayer>& GetPlayers() const { return m_Players; }
    int GetPlayerIdByAddress(const netkit::SystemAddress& address) const;
    ConnectedPlayer* FindPlayer(int playerID);
    netkit::SystemAddress GetPlayerAddress(int playerID) const;
    bool IsReceivingEnabled(const netkit::SystemAddress& address, int group) const;
    bool IsSendingEnabled(const netkit::SystemAddress& address, int group) const;
    netkit::SystemAddress GetOwnAddress() const;
    uint16_t GetOwnPort() const;
    bool IsIncomingPasswordSet() const;
    uint64_t GetTimeMS() const { return netkit::GetTimeMS(); }
    // The timestamp of state updates: the send pass's time while one runs, so that every view
    // of a pass carries the same.
    uint64_t GetStateTimeMS() const { return m_InStatePass ? m_StatePass.timeMS : GetTimeMS(); }
    int32_t GetOwner(const NetworkViewID& viewID) const { return m_Allocator.FindOwner(viewID); }
    bool IsMine(const NetworkViewID& viewID) const { return GetOwner(viewID) == m_PlayerID; }

    ViewIDBatchAllocator& GetAllocator() { return m_Allocator; }
    int GetMinimumAllocatableViewIDs() const { return m_MinimumAllocatableViewIDs; }
    void SetMinimumAllocatableViewIDs(int count) { m_MinimumAllocatableViewIDs = count; }
    // The batches a new client gets: (minimum − 1) / batch size + 1, one for batch size 0.
    static int InitialBatchCount(int minimumAllocatable, int batchSize);

    float GetSendRate() const { return m_SendRate; }
    void SetSendRate(float rate) { m_SendRate = rate; }
    double GetLastSendTime() const { return m_LastSendTime; }
    int GetDebugLevel() const { return m_DebugLevel; }
    void SetDebugLevel(int level) { m_DebugLevel = level; }
    bool IsMessageQueueRunning() const { return m_MessageQueueRunning; }
    void SetMessageQueueRunning(bool running) { m_MessageQueueRunning = running; }
    int GetLevelPrefix() const { return m_LevelPrefix; }
    void SetLevelPrefix(int prefix) { m_LevelPrefix = prefix; }
    uint32_t GetEnabledSendGroups() const { return m_EnabledSendGroups; }
    const netkit::SystemAddress& GetServerAddress() const { return m_ServerAddress; }

    // The helper services' endpoints (NAT facilitator, connection tester, proxy, master server).
    void SetFacilitatorAddress(const netkit::SystemAddress& address) { m_FacilitatorAddress = address; }
    const netkit::SystemAddress& GetFacilitatorAddress() const { return m_FacilitatorAddress; }
    void SetConnectionTesterAddress(const netkit::SystemAddress& address) { m_ConnectionTesterAddress = address; }
    const netkit::SystemAddress& GetConnectionTesterAddress() const { return m_ConnectionTesterAddress; }
    void SetProxyAddress(const netkit::SystemAddress& address) { m_ProxyAddress = address; }
    const netkit::SystemAddress& GetProxyAddress() const { return m_ProxyAddress; }
    bool GetUseProxy() const { return m_UseProxy; }
    void SetUseProxy(bool use) { m_UseProxy = use; }
    void SetMasterServerAddress(const netkit::SystemAddress& address) { m_MasterServerAddress = address; }
    bool GetUseNat() const { return m_UseNat; }
    int GetMaxConnections() const { return m_MaxConnections; }
    // A NAT connection wait as a punch-through begins it: reported once 6 s on without an answer.
    void BeginNATConnectionWait();
    // A client's connection to a server behind an address translator: the server's kit peer
    // identifier and the internal endpoints the caller pinged (whose pong answers the wait),
    // through the facilitator; the password is the server's. Result as `Connect`.
    int ConnectThroughNAT(const netkit::PeerIdentifier& target, const std::vector<netkit::SystemAddress>& pinged,
                          const char* password);
    // A server keeps a connection to the facilitator for its clients' punch-throughs.
    bool ConnectServerToFacilitator();
    // A server relayed through the proxy: the proxy in use, connected with its password.
    bool ConnectServerToProxy();
    // A redirect from the master server: the current facilitator is let go and, while a
    // connection to it was up, the new one connected. Disconnections reported later by the
    // previous facilitator, or by the master server's old endpoint, are ignored on a server.
    void ChangeFacilitator(const netkit::SystemAddress& facilitator);
    void SetOldMasterServerAddress(const netkit::SystemAddress& address) { m_MasterServerAddress = address; }
    bool IsWaitingForNATConnection() const { return m_WaitingForNATConnection; }

    // The wall clock in whole seconds (the NAT wait) and the real time in seconds (the send
    // rate); tests hand in their own.
    typedef double (*Clock)();
    static void SetWallClock(Clock clock);
    // Wall-clock seconds as the layer reads them (settable for tests).
    static double WallClockNow();
    static void SetRealtimeClock(Clock clock);

    // The view lists; a view is in at most one of the synchronised and unsynchronised lists.
    void AddSyncedView(NetworkView& view);
    void AddUnsyncedView(NetworkView& view);
    void AddToAllViews(NetworkView& view);
    void RemoveView(NetworkView& view);
    void RemoveFromSyncLists(NetworkView& view);
    // The scene id one above the highest any view holds (prefix 0), 1 when none does.
    NetworkViewID NextFreeSceneViewID() const;
    // The proposed id when it is a scene id other than 0 that no other listed view holds;
    // otherwise "Fixing invalid scene view ID %s" and the next free one.
    NetworkViewID ValidateSceneViewID(const NetworkView& view, const NetworkViewID& proposed) const;
    // The init indices given out so far.
    size_t GetInitIndexCount() const { return m_UsedInitIndices.size(); }
    NetworkView* FindNetworkView(const NetworkViewID& viewID);
    const std::vector<NetworkView*>& GetAllViews() const { return m_AllViews; }
    // The same without the error when there is none.
    NetworkView* FindNetworkViewQuietly(const NetworkViewID& viewID);

    // Log lines by debug level: errors unless it is negative, info from 1, detail from 2.
    void NetworkError(int instanceID, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void NetworkInfo(int instanceID, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void NetworkLog(int instanceID, const char* format, ...) __attribute__((format(printf, 3, 4)));

    typedef std::map<NetworkAssetGUID, PPtr<Ormel::GameObject>> AssetToPrefab;
    typedef std::map<PPtr<Ormel::GameObject>, NetworkAssetGUID> PrefabToAsset;
    AssetToPrefab& GetAssetToPrefab() { return m_AssetToPrefab; }
    const PrefabToAsset& GetPrefabToAsset() const { return m_PrefabToAsset; }

    // Remote procedure calls on the server: relaying a received call by its mode, the buffer
    // of calls for players who join later, and their removal.
    void RegisterRPC(const char* name, netkit::RPCHandler handler) { m_Peer->RegisterRPC(name, handler); }
    void RelayRPC(const char* name, int mode, const NetworkViewID& viewID, int group, uint64_t timestamp,
                  const netkit::SystemAddress& sender, const netkit::BitStream& parameters);
    void SendRPCToPlayers(const char* name, const netkit::BitStream& parameters, netkit::PacketPriority priority,
                          const netkit::SystemAddress& excluded, uint64_t timestamp, int group);
    void RelayRPCToPlayer(const char* name, const netkit::BitStream& parameters, int playerID);
    // One call to one player, directly or through the proxy for a relayed player.
    bool SendRPCToPlayer(const ConnectedPlayer& player, const char* name, const netkit::BitStream& parameters,
                         netkit::PacketPriority priority, const uint64_t* timestamp);
    void AddRPCToBuffer(const char* name, int sender, const NetworkViewID& viewID, int group,
                        const netkit::BitStream& parameters);
    void SendBufferedRPCs(const ConnectedPlayer& player);
    // Player -1: every sender; the unassigned view id: every view. A client asks the server.
    void RemoveRPC(int playerID, const NetworkViewID& viewID, uint32_t groupMask);
    const std::vector<BufferedRPC>& GetRPCBuffer() const { return m_RPCBuffer; }

    // Network instantiation: the payload read (group, asset GUID, component index, position,
    // rotation, view ids), the prefab copied and its views given the ids depth first. Null,
    // with the reason logged, when nothing was made.
    Ormel::GameObject* ReceiveNetworkInstantiate(netkit::BitStream& stream, const netkit::SystemAddress& sender,
                                                 double timestamp);
    // Hands the ids to the network views depth first; `remaining` ends at 0 when the ids and
    // the views matched, −1 when views were left without, above 0 when ids were left over. In
    // counting mode (`assign` false) it counts the views.
    void AssignViewIDsFromStream(Ormel::GameObject& gameObject, const NetworkViewID* ids, int& remaining, bool assign);
    void SendOnNetworkInstantiate(Ormel::GameObject& gameObject, double timestamp, const netkit::SystemAddress& sender);
    // What tells scripts of an instantiation (the scripting bridge's part).
    typedef void (*NetworkInstantiateHook)(Ormel::GameObject& gameObject, double timestamp, int senderPlayerID);
    static void SetNetworkInstantiateHook(NetworkInstantiateHook hook);
    // The most calls the buffer keeps (10,000 unless set): a call past it is refused with an error.
    int GetMaximumBufferedRPCs() const { return m_MaximumBufferedRPCs; }
    void SetMaximumBufferedRPCs(int count) { m_MaximumBufferedRPCs = count; }

    // The work stream outgoing engine messages are built in and incoming ones read from.
    netkit::BitStream& GetWorkStream() { return m_WorkStream; }
    const netkit::Packet* GetCurrentPacket() const { return m_Packet; }

    // A peer's refused messages (each error a message from it gave, the kit's refusals of
    // forged events included) are counted in a window: the first few are logged, and at the
    // limit the peer is disconnected with one line naming it.
    static constexpr int kRefusedMessageLimit = 32;
    static constexpr unsigned kRefusalWindowMS = 10000;
    static constexpr int kLoggedRefusalsPerWindow = 4;
    // The refusals counted against the endpoint in its current window.
    int GetRefusedMessageCount(const netkit::SystemAddress& sender) const;
    // Back to a new manager's state, but for the peer it speaks through and the procedures
    // registered with it: disconnected (the views' network state forgotten, no game object told
    // of it, the master server left alone), and the players, the view-ID batches, the buffered
    // calls, the prefabs, the helper services' endpoints, the connection test and the refusals
    // as a new manager has them. A harness that plays input after input against one manager
    // starts each from there.
    void ResetSession();
    // Forgets every peer's refusals: a fuzz harness that plays one peer for input after input
    // starts each input from a clean record, whatever time the inputs before it took.
    void ForgetRefusedMessages();

private:
    // The shared body of the three log helpers: the line when the debug level reaches the minimum.
    void ReportNetworkLine(int minimumLevel, uint32_t mode, int instanceID, const char* format, va_list arguments);
    // What a disconnection forgets once the peer is shut down: the players, the server, the
    // buffered calls, the views' network state (and with `resetParameters` the peer's password).
    void ForgetConnection(bool resetParameters);
    void RegisterKitProcedures();
    // The script methods named as remote calls so far, with ReceiveScriptRPC.
    void RegisterScriptProcedures();
    void HandleConnectionAccepted();
    void HandleDisconnection(int messageID);
    void HandleClientInitRequest(const netkit::SystemAddress& proxiedClient);
    void HandleClientInitReply();
    void HandleRemoveRPCsRequest();
    void HandleStateUpdate(const netkit::SystemAddress& sender);
    int AssignInitIndex();
    void RemovePlayer(const netkit::SystemAddress& address);
    void SendToAllActive(const MessageIdentifier& message, int argument, bool hasArgument = true);
    void SendState(double now);
    // The players of this send pass as the views read them.
    void PrepareStatePass();
    // A failed connection: the error (always logged) and "OnFailedToConnect".
    void ReportConnectionFailure(int code, const char* message);
    // Counts an error line of the packet being handled against its sender; false when the line
    // is not to be logged.
    bool CountRefusal();
    // Disconnects the current packet's sender, which reached the refusal limit.
    void DropRefusingSender();

    struct RefusalWindow
    {
        uint64_t startMS = 0;
        int count = 0;
    };
    std::map<uint64_t, RefusalWindow> m_Refusals;
    bool m_DropSender = false;

    bool m_MessageQueueRunning = true;
    float m_SendRate = 15.0f;
    double m_LastSendTime = -1.0;
    int m_PeerType = kPeerDisconnected;
    int m_PlayerID = -1;
    int m_HighestPlayerID = 0;
    int m_MinimumAllocatableViewIDs = 100;
    std::unique_ptr<netkit::PeerInterface> m_Peer;
    netkit::Packet* m_Packet = nullptr;
    int m_LevelPrefix = 0;
    netkit::BitStream m_WorkStream;
    netkit::SystemAddress m_ServerAddress;
    std::string m_ServerPassword;
    netkit::PeerIdentifier m_NATTarget;
    netkit::NatPunchthroughClient m_NATClient;
    // The internal endpoints of the NAT target that were pinged: their pong ends the wait.
    std::vector<netkit::SystemAddress> m_NATPinged;
    void HandleNATPunchthroughSucceeded();
    void HandlePongForNAT();
    std::vector<NetworkView*> m_SyncedViews;
    std::vector<NetworkView*> m_UnsyncedViews;
    std::vector<NetworkView*> m_AllViews;
    std::vector<ConnectedPlayer> m_Players;
    int m_DebugLevel = 0;
    ViewIDBatchAllocator m_Allocator;
    uint32_t m_EnabledSendGroups = 0;
    bool m_UseNat = false;
    netkit::SystemAddress m_FacilitatorAddress;
    bool m_WaitingForNATConnection = false;
    double m_NATWaitStart = 0;
    netkit::SystemAddress m_MasterServerAddress;
    netkit::SystemAddress m_PreviousFacilitatorAddress;
    std::vector<bool> m_UsedInitIndices;
    int m_TestStatus = -1;
    netkit::SystemAddress m_ConnectionTesterAddress;
    int m_MaxConnections = 0;
    netkit::SystemAddress m_ProxyAddress;
    bool m_UseProxy = false;
    std::string m_ProxyPassword;
    std::vector<BufferedRPC> m_RPCBuffer;
    int m_MaximumBufferedRPCs = 10000;
    AssetToPrefab m_AssetToPrefab;
    PrefabToAsset m_PrefabToAsset;
    uint32_t m_ScriptRPCGeneration = 0;
    // Pings waiting for the worker, each with the queue's reference (handed to the worker).
    std::vector<class PingTime*> m_PingQueue;
    Thread m_PingThread;
    std::unique_ptr<class ConnectionTester> m_Tester;
    std::string m_ConnectionTesterHost = "connectiontester.invalid";
    std::string m_ProxyHost = "proxy.invalid";
    uint16_t m_RelayPort = 0;
    // Messages through the proxy: a relayed client's (135) and the proxy's reply (136).
    void HandleProxiedMessage();
    void HandleProxyReply();
    void SendProxiedInitRequest();
    void StartQueuedPing();
    void StopPingWorker();
    // The send pass's players and the views it walks, kept from pass to pass for their room.
    StateSendPass m_StatePass;
    bool m_InStatePass = false;
    std::vector<NetworkView*> m_SendingViews;
};

NetworkManager* GetNetworkManagerPtr();
