/*
 * Runs a peer's side of a networked session: it starts or joins one, receives packets, relays and
 * buffers remote calls, and sends the state of network views. NetworkFrameUpdate drives it, taking
 * one packet at a time from m_Peer into m_Packet, which the handlers read in place of an argument.
 * Client init request and reply turn an accepted connection into a player with an id, an init
 * index and view id batches. m_WorkStream is shared by reading and writing handlers, so one must
 * finish reading before it resets the stream. ForgetConnection ends a session's state and
 * ResetSession restores the starting values.
 */
#include "Runtime/Network/NetworkManager.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectQueries.h"
#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkScriptCalls.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Network/StateStreamPacker.h"

namespace
{
// time() counts whole seconds, so waits measured with this clock are that coarse. The NAT wait
// started at 100 is not over at 105, since 5 is not above 5.0, and ends at 106.
double DefaultWallClock()
{
    return static_cast<double>(time(nullptr));
}

NetworkManager::Clock s_WallClock = DefaultWallClock;
// Null means that no replacement is set and NetworkRealtime asks TimeManager. The wall clock
// differs: it always holds a function, so its callers need no null test.
NetworkManager::Clock s_RealtimeClock = nullptr;

double NetworkRealtime()
{
    return s_RealtimeClock != nullptr ? s_RealtimeClock() : TimeManager::GetRealtime();
}

// Gives a service endpoint whose port is known and whose address is still 0. The port survives
// until an address is filled in.
netkit::SystemAddress EndpointWithPort(uint16_t port)
{
    netkit::SystemAddress address;
    address.binaryAddress = 0;
    address.port = port;
    return address;
}

// A line longer than 1023 characters is cut, because vsnprintf keeps the last byte of the buffer
// for the terminator. The argument list is used up by this call, so a caller can't format with it
// a second time without va_copy.
std::string FormatNetworkLine(const char* format, va_list arguments)
{
    char buffer[1024];
    vsnprintf(buffer, sizeof(buffer), format, arguments);
    return buffer;
}
} // namespace

// Orders by the first word that differs, so {1,5,0,0} comes before {1,6,0,0} whatever the last two
// words hold. Equal identifiers give false both ways, which an ordered container needs to treat
// them as one key.
bool NetworkAssetGUID::operator<(const NetworkAssetGUID& other) const
{
    for (int i = 0; i < 4; ++i)
        if (data[i] != other.data[i])
            return data[i] < other.data[i];
    return false;
}

bool NetworkAssetGUID::operator==(const NetworkAssetGUID& other) const
{
    return data[0] == other.data[0] && data[1] == other.data[1] && data[2] == other.data[2] && data[3] == other.data[3];
}

// Each word is transferred under a name of its own. The names and their order describe the
// transferred form, so a change here changes how existing data is matched.
template <class TransferFunction>
void NetworkAssetGUID::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(data[0], "data[0]");
    transfer.Transfer(data[1], "data[1]");
    transfer.Transfer(data[2], "data[2]");
    transfer.Transfer(data[3], "data[3]");
}

// The peer must exist before ResetSession, which calls Shutdown, DisableSecurity and
// SetIncomingPassword on it without a null test.
NetworkManager::NetworkManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    m_Peer = netkit::CreatePeer();
    RegisterKitProcedures();
    // As a disconnection does: a host the master server lists is no longer served from here.
    if (MasterServerInterface* masterServer = GetMasterServerInterfacePtr())
    {
        masterServer->UnregisterHost();
        masterServer->CloseQueryConnection();
    }
    ResetSession();
}

// Stops what runs beside the manager first (tester, ping worker, peer), then clears the session,
// then sets the defaults. A field added to the manager needs its starting value here too, or it
// keeps the old session's value after a reset.
void NetworkManager::ResetSession()
{
    // Every value below is the one a new manager starts with: the constructor takes them from
    // here, so that a reset manager and a new one cannot drift apart.
    m_Tester.reset();
    // The worker is waited for before the queue is torn down, so no ping started from here is
    // still running when the records are released.
    StopPingWorker();
    for (PingTime* record : m_PingQueue)
        record->Release();
    m_PingQueue.clear();
    // Disconnected without telling the game objects: a reset ends no session they were told of.
    m_Peer->Shutdown(0, 0, netkit::kLowPriority);
    // Passing true also turns security off and removes the incoming password, which a plain
    // disconnection may keep.
    ForgetConnection(true);
    m_Refusals.clear();
    m_DropSender = false;
    m_SendRate = 15.0f;
    m_Packet = nullptr;
    m_WorkStream.Reset();
    m_NATTarget = netkit::PeerIdentifier();
    m_NATClient.Detach();
    m_NATPinged.clear();
    m_DebugLevel = 0;
    m_Allocator = ViewIDBatchAllocator();
    m_MinimumAllocatableViewIDs = 100;
    m_UseNat = false;
    m_NATWaitStart = 0;
    m_FacilitatorAddress = EndpointWithPort(50005);
    m_ConnectionTesterAddress = EndpointWithPort(10737);
    m_ProxyAddress = EndpointWithPort(10746);
    m_MasterServerAddress = netkit::SystemAddress();
    m_MasterServerAddress.binaryAddress = 0;
    // Both addresses start as the same empty endpoint, so the comparisons in HandleDisconnection
    // have a defined value before either is set.
    m_PreviousFacilitatorAddress = m_MasterServerAddress;
    m_TestStatus = -1;
    m_MaxConnections = 0;
    m_UseProxy = false;
    m_ProxyPassword.clear();
    m_MaximumBufferedRPCs = 10000;
    m_AssetToPrefab.clear();
    m_PrefabToAsset.clear();
    // NetworkFrameUpdate registers the script calls again when this differs from the current
    // generation, so setting it to 0 makes the next frame register them if any generation has been
    // counted.
    m_ScriptRPCGeneration = 0;
    m_ConnectionTesterHost = "connectiontester.invalid";
    m_ProxyHost = "proxy.invalid";
    m_RelayPort = 0;
    // A fresh pass also drops the old generation number, so PrepareStatePass gives out a new one
    // for the next session's players.
    m_StatePass = StateSendPass();
    m_InStatePass = false;
    m_SendingViews.clear();
}

namespace NetworkManagerTester
{
NetworkManager::PeerFactory s_TesterPeers = netkit::CreatePeer;
} // namespace NetworkManagerTester

// Null brings back the kit's own factory, so TestConnection can call the pointer without testing
// it.
void NetworkManager::SetConnectionTesterPeerFactory(PeerFactory factory)
{
    NetworkManagerTester::s_TesterPeers = factory != nullptr ? factory : netkit::CreatePeer;
}

// Starts a test and returns at once; the result comes from later calls or from m_TestStatus, which
// NetworkFrameUpdate refreshes from the tester each frame. While a test is running (mode above 0)
// a further call only reads the status, so it can be polled.
int NetworkManager::TestConnection(bool natTypeTest)
{
    if (m_Tester != nullptr && m_Tester->GetMode() > 0)
        return m_TestStatus;
    ResolveDefaultHost(m_ConnectionTesterAddress, m_ConnectionTesterHost.c_str(),
                       "Cannot resolve connection tester address, you must be connected to the internet before "
                       "performing this or set the address to something accessible to you.");
    // The finished tester goes before the new peer is made, so two testers with a peer each never
    // exist side by side.
    m_Tester.reset();
    std::unique_ptr<netkit::PeerInterface> peer = NetworkManagerTester::s_TesterPeers();
    const std::string host = m_ConnectionTesterAddress.ToString();
    // The three conditions run in order: a null peer is not started, and a peer that did not start
    // is not asked to connect. On failure the local pointer destroys the peer and no tester is
    // left behind.
    if (peer == nullptr || !peer->Startup(1, 10, 0) || !ConnectPeerTo(*peer, m_ConnectionTesterAddress, ""))
    {
        NetworkError(0, "Failed to connect to connection tester at %s", host.c_str());
        m_TestStatus = kConnectionTestFailed;
        return m_TestStatus;
    }
    m_TestStatus = kConnectionTestUndetermined;
    // The tester takes over the peer, so the test traffic stays off the game peer. Mode 1 is the
    // NAT type test and 2 the other one; both are above 0, which is what marks a test as running.
    m_Tester = std::make_unique<ConnectionTester>(m_ConnectionTesterAddress, natTypeTest ? 1 : 2, s_WallClock(),
                                                  std::move(peer));
    return m_TestStatus;
}

// Waits for the ping worker before the queued records are released, and shuts the peer down last
// with no time allowed for outstanding messages.
NetworkManager::~NetworkManager()
{
    m_Tester.reset();
    StopPingWorker();
    for (PingTime* record : m_PingQueue)
        record->Release();
    m_PingQueue.clear();
    if (m_Peer != nullptr)
        m_Peer->Shutdown(0);
}

// The caller has to release its own reference when it is done with the record. The ping itself
// does not start here but in a later frame, when StartQueuedPing finds the worker idle.
PingTime* NetworkManager::QueuePing(const std::string& address)
{
    // One reference for the caller, one for the queue.
    PingTime* record = new PingTime(address);
    record->Retain();
    m_PingQueue.push_back(record);
    return record;
}

namespace NetworkManagerPing
{
// Adapts PingWorker to the thread's untyped entry point. The pointer must be a PingTime, as the
// cast checks nothing.
void* RunPingWorker(void* record)
{
    PingWorker(*static_cast<PingTime*>(record));
    return nullptr;
}
} // namespace NetworkManagerPing

// Runs one ping at a time in the order of the queue; called once a frame, it starts at most one.
// With three records queued, the second waits until a frame finds the first worker finished.
void NetworkManager::StartQueuedPing()
{
    if (m_PingQueue.empty() || m_PingThread.IsRunning())
        return;
    // The finished worker is joined before the next one starts.
    if (m_PingThread.HasThread())
        m_PingThread.WaitForExit(false);
    // The record leaves the queue without a Release, so the queue's reference goes along with the
    // pointer handed to the worker. ResetSession and the destructor release only records that are
    // still queued.
    PingTime* record = m_PingQueue.front();
    m_PingQueue.erase(m_PingQueue.begin());
    m_PingThread.SetName("Ping");
    m_PingThread.SetPriority(Thread::kNormalPriority);
    m_PingThread.Run(NetworkManagerPing::RunPingWorker, record);
}

void NetworkManager::StopPingWorker()
{
    if (m_PingThread.HasThread())
        m_PingThread.WaitForExit(true);
}

// Registers every known script call under the same receiver, not only the new ones. The generation
// is noted so that NetworkFrameUpdate repeats this only after the set of names has changed.
void NetworkManager::RegisterScriptProcedures()
{
    m_ScriptRPCGeneration = GetScriptRPCNameGeneration();
    for (const std::string& name : GetScriptRPCNames())
        m_Peer->RegisterRPC(name.c_str(), ReceiveScriptRPC);
}

// Takes ownership of the new peer. The old one is shut down before the assignment destroys it, and
// the kit procedures are registered again because they belong to a peer, not to the manager.
void NetworkManager::SetPeer(std::unique_ptr<netkit::PeerInterface> peer)
{
    if (m_Peer != nullptr)
        m_Peer->Shutdown(0);
    m_Peer = std::move(peer);
    RegisterKitProcedures();
}

double NetworkManager::WallClockNow()
{
    return s_WallClock();
}

// Null restores the system clock. The clock is static, so it applies to every manager, and
// replacing it in the middle of a NAT wait compares times of two clocks.
void NetworkManager::SetWallClock(Clock clock)
{
    s_WallClock = clock != nullptr ? clock : DefaultWallClock;
}

void NetworkManager::SetRealtimeClock(Clock clock)
{
    s_RealtimeClock = clock;
}

// Only these three settings are transferred; session state such as players, buffered calls and
// addresses is not. The key "m_Sendrate" is spelled unlike its member and has to stay as it is to
// match data written under it.
template <class TransferFunction>
void NetworkManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DebugLevel, "m_DebugLevel");
    transfer.Transfer(m_SendRate, "m_Sendrate");
    transfer.Transfer(m_AssetToPrefab, "m_AssetToPrefab");
}

// Rebuilds the lookup from prefab to identifier, which is not transferred itself. If two
// identifiers name the same prefab, the one met last in the map replaces the other.
void NetworkManager::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    m_PrefabToAsset.clear();
    for (const auto& [guid, prefab] : m_AssetToPrefab)
        m_PrefabToAsset[prefab] = guid;
}

// The level is the least m_DebugLevel at which a line appears: at 0 only errors pass, at 1 info
// lines too, at 2 everything. Formatting comes after both tests, so a suppressed line costs no
// formatting.
void NetworkManager::ReportNetworkLine(int minimumLevel, uint32_t mode, int instanceID, const char* format,
                                       va_list arguments)
{
    // Counted whatever the debug level: a silent log must not shield a hostile peer.
    if (mode == kLogModeError && !CountRefusal())
        return;
    if (m_DebugLevel < minimumLevel)
        return;
    const std::string line = FormatNetworkLine(format, arguments);
    ReportLogMessage(line.c_str(), 0, "", __LINE__, mode, instanceID, 0);
}

namespace
{
// Packs address and port into one 48-bit number, so two peers behind one address are counted
// apart. Address 1 with port 2 gives 65536 + 2 = 65538. The widening comes before the shift, which
// would otherwise push out the upper 16 bits of the address.
uint64_t RefusalKey(const netkit::SystemAddress& address)
{
    return (static_cast<uint64_t>(address.binaryAddress) << 16) | address.port;
}
} // namespace

// An expired window reads as 0 although its entry is still in the table; CountRefusal restarts or
// removes it later.
int NetworkManager::GetRefusedMessageCount(const netkit::SystemAddress& sender) const
{
    auto found = m_Refusals.find(RefusalKey(sender));
    if (found == m_Refusals.end() || netkit::GetTimeMS() - found->second.startMS >= kRefusalWindowMS)
        return 0;
    return found->second.count;
}

void NetworkManager::ForgetRefusedMessages()
{
    m_Refusals.clear();
    m_DropSender = false;
}

// Counts a refused message against the sender of the current packet and tells whether the error is
// still to be logged. It only sets m_DropSender: the connection is closed by the frame loop once
// the handler has returned, because handlers go on using m_Packet after reporting an error.
bool NetworkManager::CountRefusal()
{
    // Only what a peer's message caused counts; the manager's own errors are always logged.
    if (m_Packet == nullptr)
        return true;
    const uint64_t now = netkit::GetTimeMS();
    // Windows of peers long gone are let go while the table is looked at anyway.
    if (m_Refusals.size() > 256)
        for (auto it = m_Refusals.begin(); it != m_Refusals.end();)
            it = now - it->second.startMS >= kRefusalWindowMS ? m_Refusals.erase(it) : std::next(it);
    // The lookup creates an entry with count 0 for a new sender, which the next test takes as the
    // start of a window.
    RefusalWindow& window = m_Refusals[RefusalKey(m_Packet->systemAddress)];
    if (window.count == 0 || now - window.startMS >= kRefusalWindowMS)
    {
        window.startMS = now;
        window.count = 0;
    }
    ++window.count;
    // Equality instead of "at least" sets the flag once in a window, so refusals beyond the limit
    // do not ask for another disconnection.
    if (window.count == kRefusedMessageLimit)
        m_DropSender = true;
    return window.count <= kLoggedRefusalsPerWindow;
}

// Must run while m_Packet is still held, since both the address and HandleDisconnection depend on
// it. The line goes out through ErrorString and not NetworkError, so it is neither counted as
// another refusal nor silenced by the logging limit.
void NetworkManager::DropRefusingSender()
{
    // Cleared first, so that the flag can't carry over to the sender of the next packet.
    m_DropSender = false;
    const netkit::SystemAddress sender = m_Packet->systemAddress;
    char line[256];
    snprintf(line, sizeof(line), "Disconnecting %s: %d refused messages within %u s", sender.ToString().c_str(),
             kRefusedMessageLimit, kRefusalWindowMS / 1000);
    ErrorString(line);
    m_Peer->CloseConnection(sender, true, 0, netkit::kLowPriority);
    // The kit reports no close this side asked for: a player leaves as on a lost connection (a
    // connection that never asked to play has nothing to leave).
    if (!IsServer() || GetPlayerIdByAddress(sender) != -1)
        HandleDisconnection(netkit::kIDConnectionLost);
}

// Errors raised while a packet is being handled count against its sender, and enough of them close
// that connection. For a local failure that is not the sender's doing, ErrorString reports without
// counting.
void NetworkManager::NetworkError(int instanceID, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    ReportNetworkLine(0, kLogModeError, instanceID, format, arguments);
    va_end(arguments);
}

void NetworkManager::NetworkInfo(int instanceID, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    ReportNetworkLine(1, kLogModeInfo, instanceID, format, arguments);
    va_end(arguments);
}

void NetworkManager::NetworkLog(int instanceID, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    ReportNetworkLine(2, kLogModeInfo, instanceID, format, arguments);
    va_end(arguments);
}

// Without hasArgument the message carries empty data, which differs from carrying the integer 0.
// HandleClientInitReply uses that form for kConnectedToServer.
void NetworkManager::SendToAllActive(const MessageIdentifier& message, int argument, bool hasArgument)
{
    MessageData data;
    if (hasArgument)
        data.SetData(argument, kMessageParameterInt);
    SendMessageToAllActiveGameObjects(message, data);
}

// Session state changes only after the peer has started, so a failed start leaves the manager as
// it was.
bool NetworkManager::StartServer(int maxConnections, uint16_t port, int ownPlayerID)
{
    // The range is tested before the cast: 65536 would become 0 in 16 bits and start a server that
    // takes nobody.
    if (maxConnections < 0 || maxConnections > 65535 || !m_Peer->Startup(static_cast<uint16_t>(maxConnections), 1, port))
        return false;
    m_PeerType = kPeerServer;
    m_MaxConnections = maxConnections;
    m_PlayerID = ownPlayerID;
    m_EnabledSendGroups = 0xFFFFFFFFu;
    // The last two arguments are the server's id and the own id, as in HandleClientInitReply. On a
    // server both are the same player.
    m_Allocator.Initialize(m_Allocator.GetBatchSize(), static_cast<uint32_t>(m_MinimumAllocatableViewIDs), ownPlayerID,
                           ownPlayerID);
    return true;
}

// A return of 0 means the request was sent, not that a session exists. HandleConnectionAccepted
// then asks for a player id, and IsClient holds only once HandleClientInitReply has taken the
// answer. With a proxy the request goes to the proxy, and host and port are kept for it.
int NetworkManager::Connect(const char* host, uint16_t port, const char* password)
{
    // A peer that is already active is used as it stands. HandlePongForNAT relies on this, as it
    // calls in while the peer is running.
    if (!m_Peer->IsActive() && !m_Peer->Startup(1, 1, 0))
        return kNetworkErrorCreateSocketOrThread;
    // A connection of its own replaces a NAT connection being made.
    m_NATClient.Detach();
    m_UseNat = false;
    const int length = password != nullptr ? static_cast<int>(strlen(password)) : 0;
    if (!m_UseProxy)
    {
        if (!m_Peer->Connect(host, port, password, length))
        {
            ErrorString("Failed to connect. This is caused by an incorrect parameters, internal error or too many "
                        "existing connections.");
            return kNetworkErrorConnectRefused;
        }
    }
    else
    {
        ResolveDefaultHost(m_ProxyAddress, m_ProxyHost.c_str(),
                           "Cannot resolve proxy address, make sure you are connected to the internet before "
                           "connecting to a server.");
        const std::string proxyText = m_ProxyAddress.ToString();
        if (!ConnectPeerTo(*m_Peer, m_ProxyAddress, m_ProxyPassword))
        {
            char line[256];
            snprintf(line, sizeof(line), "Failed to connect to proxy server at %s\n", proxyText.c_str());
            ErrorString(line);
            return kNetworkErrorCreateSocketOrThread;
        }
        NetworkInfo(0, "Sent connect request to proxy at %s\n", proxyText.c_str());
        // The server the proxy is to relay to.
        std::string serverHost = host != nullptr ? host : "";
        netkit::SystemAddress server;
        // A host already written as an address is parsed directly; only other names cost a lookup,
        // after which the found address is parsed with the same port.
        if (!server.SetFromString((serverHost + ":" + std::to_string(port)).c_str()))
        {
            const std::string found = netkit::LookupHostAddress(serverHost.c_str());
            server.SetFromString((found + ":" + std::to_string(port)).c_str());
        }
        // Until the init reply arrives this is the real server, which SendProxiedInitRequest
        // passes on. HandleClientInitReply then replaces it with the proxy's endpoint, where the
        // client's traffic goes from there on.
        m_ServerAddress = server;
        if (length > 0)
            m_ServerPassword = password;
    }
    NetworkInfo(0, "Running as client. No player ID set yet.");
    return 0;
}

// The fields have no tags, so their order is the format. The bit before the password tells the
// reader whether a length and its bytes follow; without a password both are left out.
void NetworkManager::SendProxiedInitRequest()
{
    // The server's endpoint and password go to the proxy, which connects to the server on the
    // client's behalf: its protocol needs the password.
    m_WorkStream.Reset();
    m_WorkStream.WriteUInt8(kNetworkProxyInit);
    m_WorkStream.WriteInt32(1);
    m_WorkStream.WriteSystemAddress(m_ServerAddress);
    m_WorkStream.WriteBit(!m_ServerPassword.empty());
    if (!m_ServerPassword.empty())
    {
        m_WorkStream.WriteUInt64(m_ServerPassword.size());
        m_WorkStream.WriteBytes(m_ServerPassword.data(), m_ServerPassword.size());
    }
    m_WorkStream.WriteBit(m_UseNat);
    m_WorkStream.WriteInt32(1);
    NetworkInfo(0, "Sending init req. to %s, relayed through proxy", m_ServerAddress.ToString().c_str());
    if (!m_Peer->Send(m_WorkStream, netkit::kHighPriority, netkit::kReliableOrdered, 0, m_ProxyAddress, false))
        ErrorString("Failed to send client init to server.");
}

// Both outcomes reach the game as kServerInitialized: -1 when the proxy had no port to give, -2
// when the relay is ready. A truncated reply sends no event and leaves m_RelayPort alone.
void NetworkManager::HandleProxyReply()
{
    m_WorkStream.SetData(m_Packet->data, m_Packet->length);
    m_WorkStream.IgnoreBits(8);
    int32_t version = 0;
    uint16_t port = 0;
    if (!m_WorkStream.ReadInt32(version) || !m_WorkStream.ReadUInt16(port))
    {
        NetworkError(0, "Proxy reply from %s is truncated (%u bytes)", m_Packet->systemAddress.ToString().c_str(),
                     m_Packet->length);
        return;
    }
    NetworkLog(0, "Proxy version %d", version);
    if (port == 0)
    {
        NetworkLog(0, "Failed to initialize relay service from proxy server. No available ports reported.");
        SendToAllActive(kServerInitialized, -1);
        return;
    }
    m_RelayPort = port;
    NetworkLog(0, "Successfully initialized relay service from proxy server. Using port %u.", port);
    SendToAllActive(kServerInitialized, -2);
}

// Unwraps a client's message and handles it as if that client had sent it, so ownership and player
// lookups use the client's endpoint and not the proxy's. After the endpoint is read the stream
// stands at byte 7, at the inner message, and the state update and init cases read on from there.
void NetworkManager::HandleProxiedMessage()
{
    const uint8_t* data = m_Packet->data;
    const uint32_t length = m_Packet->length;
    m_WorkStream.SetData(data, length);
    m_WorkStream.IgnoreBits(8);
    netkit::SystemAddress client;
    // The client's message starts at byte 7; behind a timestamp prefix its id is byte 16.
    const bool stamped = length > 7 && data[7] == netkit::kIDTimestamp;
    // A stamped message needs 17 bytes: 7 of envelope, 1 for the timestamp id, 8 for the time and
    // 1 for the real id at byte 16. The lengths are tested before the inner id is read and before
    // 7 is taken from the unsigned length.
    if (!m_WorkStream.ReadSystemAddress(client) || length < 8 || (stamped && length < 17))
    {
        NetworkError(0, "Relayed message from %s is truncated (%u bytes)", m_Packet->systemAddress.ToString().c_str(),
                     length);
        return;
    }
    m_ProxyAddress = m_Packet->systemAddress;
    const int inner = stamped ? data[16] : data[7];
    switch (inner)
    {
    case netkit::kIDRemoteProcedureCall:
    {
        // The inner packet is passed without its envelope, so the kit sees a call like a direct
        // one, with the client as its sender.
        const std::string error = m_Peer->RunRPC(data + 7, length - 7, client);
        if (!error.empty())
            NetworkError(0, "Error receiving proxy RPC: %s", error.c_str());
        break;
    }
    case netkit::kIDDisconnectionNotification:
        NetworkInfo(0, "A proxied client has disconnected from this server. Player ID %d, IP %s",
                    GetPlayerIdByAddress(client), client.ToString().c_str());
        RemovePlayer(client);
        break;
    case kNetworkStateUpdate:
    case kNetworkStateUpdateInitial:
        NetworkLog(0, "State update from client %s, through proxy", client.ToString().c_str());
        HandleStateUpdate(client);
        break;
    case kNetworkClientInitRequest:
    {
        int32_t proxyVersion = 0;
        // Skips the inner id and the proxy's version, which leaves the stream at the version that
        // HandleClientInitRequest reads first.
        if (!m_WorkStream.IgnoreBits(8) || !m_WorkStream.ReadInt32(proxyVersion))
        {
            NetworkError(0, "Relayed init request from %s is truncated", client.ToString().c_str());
            break;
        }
        NetworkLog(0, "Proxy version %d", proxyVersion);
        HandleClientInitRequest(client);
        break;
    }
    default:
        NetworkError(0, "Unhandled relayed message %d from %s", inner, m_ProxyAddress.ToString().c_str());
        break;
    }
}

// The order matters: the host is unregistered while the game peer, which carries the registration,
// is still up. The game objects are told before ForgetConnection, so a handler still finds the
// players and the peer type of the ending session.
void NetworkManager::Disconnect(int timeoutMilliseconds, bool resetParameters)
{
    if (MasterServerInterface* masterServer = GetMasterServerInterfacePtr())
    {
        masterServer->UnregisterHost();
        masterServer->CloseQueryConnection();
    }
    // A negative timeout counts as 0; cast directly it would become a very long wait.
    m_Peer->Shutdown(timeoutMilliseconds > 0 ? static_cast<unsigned>(timeoutMilliseconds) : 0, 0, netkit::kLowPriority);
    if (m_PeerType == kPeerServer || m_PeerType == kPeerClient)
        SendToAllActive(kDisconnectedFromServer, netkit::kIDDisconnectionNotification);
    ForgetConnection(resetParameters);
}

// Clears everything tied to one session without sending messages or closing the peer, which is the
// caller's part. Addresses of the proxy, facilitator and tester outlive it.
void NetworkManager::ForgetConnection(bool resetParameters)
{
    if (resetParameters)
    {
        m_Peer->DisableSecurity();
        m_Peer->SetIncomingPassword(nullptr, 0);
    }
    m_Players.clear();
    m_PeerType = kPeerDisconnected;
    m_MessageQueueRunning = true;
    m_EnabledSendGroups = 0;
    m_LevelPrefix = 0;
    m_ServerAddress = netkit::SystemAddress::Unassigned();
    m_ServerPassword.clear();
    m_PlayerID = -1;
    m_HighestPlayerID = 0;
    // Makes the first state send due at once: at time 0 with a rate of 15, 0 is above -1 + 0.067.
    m_LastSendTime = -1.0;
    m_WaitingForNATConnection = false;
    // Player indices start again from 0, so the views must forget what they recorded for each
    // index. The loop below does that; otherwise a new player could inherit the old one's sent
    // flags.
    m_UsedInitIndices.clear();
    m_RPCBuffer.clear();
    for (NetworkView* view : m_AllViews)
        view->ResetNetworkState();
}

// Without an input manager the shutdown goes ahead; with one it runs only if quitting was
// requested.
void NetworkManager::NetworkQuitShutdown()
{
    InputManager* input = GetInputManagerPtr();
    if (input != nullptr && !input->GetQuitRequested())
        return;
    StopPingWorker();
    m_Tester.reset();
    Disconnect(100, true);
    m_MinimumAllocatableViewIDs = 100;
    m_UseNat = false;
    m_FacilitatorAddress = EndpointWithPort(50005);
    m_ConnectionTesterAddress = EndpointWithPort(10737);
    m_TestStatus = -1;
    m_MaxConnections = 0;
    m_ProxyAddress = EndpointWithPort(10746);
    m_UseProxy = false;
    m_ProxyPassword.clear();
}

// Stores the target and password before connecting, because the later steps happen in packet
// handlers: the facilitator's acceptance opens the NAT to m_NATTarget, and a success or a pong
// leads to the connection that uses the password. A null password becomes an empty one.
int NetworkManager::ConnectThroughNAT(const netkit::PeerIdentifier& target,
                                      const std::vector<netkit::SystemAddress>& pinged, const char* password)
{
    if (!m_Peer->IsActive() && !m_Peer->Startup(1, 1, 0))
        return kNetworkErrorCreateSocketOrThread;
    m_NATTarget = target;
    m_NATPinged = pinged;
    m_ServerPassword = password != nullptr ? password : "";
    m_UseNat = true;
    m_NATClient.Attach(m_Peer.get());
    if (!ConnectPeerTo(*m_Peer, m_FacilitatorAddress, ""))
    {
        ErrorString("Failed to connect. This is caused by an incorrect parameters, internal error or too many "
                    "existing connections.");
        return kNetworkErrorConnectRefused;
    }
    // Only addresses that were pinged can answer with a pong, so without them there is no wait to
    // time out and the facilitator alone decides.
    if (!m_NATPinged.empty())
        BeginNATConnectionWait();
    return 0;
}

// m_UseNat stays set even if the connection fails. It is also what makes HandleDisconnection
// connect a server to the facilitator again after a loss.
bool NetworkManager::ConnectServerToFacilitator()
{
    m_UseNat = true;
    m_NATClient.Attach(m_Peer.get());
    return ConnectPeerTo(*m_Peer, m_FacilitatorAddress, "");
}

bool NetworkManager::ConnectServerToProxy()
{
    m_UseProxy = true;
    ResolveDefaultHost(m_ProxyAddress, m_ProxyHost.c_str(),
                       "Cannot resolve proxy address, make sure you are connected to the internet before connecting "
                       "to a server.");
    return ConnectPeerTo(*m_Peer, m_ProxyAddress, m_ProxyPassword);
}

// The former address is kept because its disconnection can be reported after the change;
// HandleDisconnection compares against it, so a server does not search its players for it.
void NetworkManager::ChangeFacilitator(const netkit::SystemAddress& facilitator)
{
    m_Peer->CloseConnection(m_FacilitatorAddress, true, 0, netkit::kLowPriority);
    m_PreviousFacilitatorAddress = m_FacilitatorAddress;
    m_FacilitatorAddress = facilitator;
    if (!m_Peer->IsConnected(m_PreviousFacilitatorAddress, false, false))
        return;
    if (!ConnectPeerTo(*m_Peer, facilitator, ""))
        ErrorString("Internal problem connecting to new facilitator address");
}

// Both ends of a punchthrough get this event, and byte 1 tells them apart: nonzero on the side
// that asked. A packet without that byte counts as the accepting side, which only logs and waits
// for the other to connect.
void NetworkManager::HandleNATPunchthroughSucceeded()
{
    const netkit::SystemAddress sender = m_Packet->systemAddress;
    const bool initiated = m_Packet->length >= 2 && m_Packet->data[1] != 0;
    if (!initiated)
    {
        NetworkInfo(0, "Successfully accepted NAT punchthrough connection from %s\n", sender.ToString().c_str());
        return;
    }
    // Only the target this side asked for gets the server password.
    if (!m_UseNat || m_Packet->guid.g != m_NATTarget.g)
    {
        NetworkError(0, "NAT punchthrough success from %s, which is not the NAT target, was ignored",
                     sender.ToString().c_str());
        return;
    }
    NetworkInfo(0, "Successfully performed NAT punchthrough to %s\n", sender.ToString().c_str());
    m_ServerAddress = sender;
    if (!ConnectPeerTo(*m_Peer, sender, m_ServerPassword))
        ErrorString("Failed to connect. This is caused by an incorrect parameters, internal error or too many "
                    "existing connections.");
}

// The first pong from a pinged endpoint wins. It ends the wait, so later pongs are only logged by
// ProcessPacket and do not start a second connection.
void NetworkManager::HandlePongForNAT()
{
    const netkit::SystemAddress sender = m_Packet->systemAddress;
    bool pinged = false;
    for (const netkit::SystemAddress& address : m_NATPinged)
        pinged = pinged || address == sender;
    // A pong from anyone but the target's own endpoints would get the server password.
    if (!pinged)
        return;
    m_WaitingForNATConnection = false;
    // A copy, because Connect can assign m_ServerPassword from the pointer it is given, which
    // would otherwise point into that same string.
    const std::string password = m_ServerPassword;
    Connect(EndpointHost(sender).c_str(), sender.port, password.c_str());
}

void NetworkManager::BeginNATConnectionWait()
{
    m_WaitingForNATConnection = true;
    m_NATWaitStart = s_WallClock();
}

// One frame in order: script calls, NAT timeout, tester and ping, all waiting packets, then view
// state if it is due. Packets come before state, so the state sent reflects what was just
// received.
void NetworkManager::NetworkFrameUpdate()
{
    // Script classes loaded since the last frame may have named new calls.
    if (m_ScriptRPCGeneration != GetScriptRPCNameGeneration())
        RegisterScriptProcedures();
    // With the queue stopped nothing is received and packets stay with the peer, yet the timeouts
    // above the loop and the state sending below it still run.
    m_Packet = m_MessageQueueRunning ? m_Peer->Receive() : nullptr;
    if (m_WaitingForNATConnection && s_WallClock() - m_NATWaitStart > 5.0)
    {
        m_WaitingForNATConnection = false;
        NetworkError(0, "Unable to connect internally to NAT target(s), no response.");
        SendToAllActive(kFailedToConnect, kNetworkErrorNATTargetNoResponse);
    }
    if (m_Tester != nullptr)
        m_TestStatus = m_Tester->Update(*this, s_WallClock());
    StartQueuedPing();
    while (m_Packet != nullptr)
    {
        const int messageID = netkit::DispatchedMessageID(m_Packet->data, m_Packet->length);
        MasterServerInterface* masterServer = GetMasterServerInterfacePtr();
        // Tested before any handler runs, since the handlers read bytes of the packet without
        // expecting an empty one.
        if (m_Packet->length == 0)
            NetworkError(0, "Empty packet from %s ignored", m_Packet->systemAddress.ToString().c_str());
        else if (masterServer != nullptr && m_Packet->systemAddress == masterServer->GetMasterServerAddress())
            masterServer->ProcessMasterServerPacket(*m_Packet);
        else
            ProcessPacket(messageID);
        // Has to come before the packet is freed, as the sender's address is read from it.
        if (m_DropSender)
            DropRefusingSender();
        m_Peer->DeallocatePacket(m_Packet);
        // Cleared at once, so no freed packet is reachable, and CountRefusal takes errors raised
        // outside a packet for the manager's own.
        m_Packet = nullptr;
        // A handler may have stopped the queue, for example around a level change. The remaining
        // packets then wait for a later frame.
        if (!m_MessageQueueRunning)
            break;
        m_Packet = m_Peer->Receive();
    }
    m_Packet = nullptr;
    if (!m_Peer->IsActive())
        return;
    const double now = NetworkRealtime();
    // At a rate of 15 a send is due after about 0.067 s. A rate of 0 makes the interval infinite
    // in IEEE arithmetic, so no state is sent. The time is set to now and not advanced by one
    // interval, so a long frame is not followed by a burst.
    if (now > m_LastSendTime + 1.0 / m_SendRate && !m_Players.empty())
    {
        SendState(now);
        m_LastSendTime = now;
    }
    netkit::SleepMS(0);
}

// Gathers once what every view needs for this pass: which players there are, as bits by init
// index, and which groups each receives. Bit i stands for index i, so at most 64 players fit. An
// index out of range or taken twice turns byIndexMask off for the whole pass.
void NetworkManager::PrepareStatePass()
{
    StateSendPass& pass = m_StatePass;
    pass.manager = this;
    // Taken anew for each pass, because SetPeer can replace the peer.
    pass.peer = m_Peer.get();
    pass.timeMS = GetTimeMS();
    const int previousHighest = pass.highestInitIndex;
    uint64_t previousKeys[64];
    // The old keys are saved before the loop overwrites them, since the comparison at the end
    // decides whether the views may keep what they derived from them.
    memcpy(previousKeys, pass.addressKeys, sizeof(previousKeys));
    pass.byIndexMask = IsServer();
    pass.highestInitIndex = -1;
    pass.relayed = 0;
    for (uint64_t& players : pass.groupPlayers)
        players = 0;
    uint64_t taken = 0;
    for (const ConnectedPlayer& player : m_Players)
    {
        const int index = player.initIndex;
        if (index < 0 || index > 63 || ((taken >> index) & 1) != 0)
        {
            // The keys are left half filled: the next pass by mask starts a new generation.
            pass.byIndexMask = false;
            pass.generation = 0;
            return;
        }
        const uint64_t bit = uint64_t(1) << index;
        taken |= bit;
        if (index > pass.highestInitIndex)
            pass.highestInitIndex = index;
        pass.addressKeys[index] = StateSendPass::AddressKey(player.address);
        pass.addresses[index] = player.address;
        if (player.relayed)
            pass.relayed |= bit;
        // Turns each player's group mask around into one player mask per group. A player with
        // index 3 and mask 5 sets bit 3, value 8, in groups 0 and 2.
        for (int group = 0; group < 32; ++group)
            if ((player.sendGroupMask >> group) & 1u)
                pass.groupPlayers[group] |= bit;
    }
    // Indices not taken can never match an owner.
    for (int i = 0; i <= pass.highestInitIndex; ++i)
        if (((taken >> i) & 1) == 0)
            pass.addressKeys[i] = ~uint64_t(0);
    // Views keep their owner's bit while the players by index stay.
    static uint64_t s_NextPassGeneration = 0;
    // Generation 0 means none was given, which also covers a pass that fell back. The counter is
    // raised before use and so never hands out 0. With no players the highest index is -1 and the
    // comparison covers 0 bytes.
    if (pass.generation == 0 || previousHighest != pass.highestInitIndex ||
        memcmp(previousKeys, pass.addressKeys, sizeof(uint64_t) * static_cast<size_t>(pass.highestInitIndex + 1)) != 0)
        pass.generation = ++s_NextPassGeneration;
}

// A client sends only the views it owns, to the server; a server sends each view to everyone but
// its owner. Both obey m_EnabledSendGroups.
void NetworkManager::SendState(double)
{
    const netkit::SystemAddress own = GetOwnAddress();
    PrepareStatePass();
    m_InStatePass = true;
    // A view may leave the list while it sends; walk a copy.
    m_SendingViews.assign(m_SyncedViews.begin(), m_SyncedViews.end());
    for (NetworkView* view : m_SendingViews)
    {
        // Destroyed by what an earlier view's send ran.
        if (view == nullptr)
            continue;
        const int group = view->GetGroup();
        // The range test also protects the shift, which is undefined for a negative count or one
        // of 32 and more.
        if (group < 0 || group > 31 || (m_EnabledSendGroups & (1u << group)) == 0)
            continue;
        if (IsClient())
        {
            if (view->GetOwnerAddress() == own)
                view->SendState(m_ServerAddress, false, &m_StatePass);
        }
        else if (IsServer())
            view->SendStateToAllButOwner(&m_StatePass);
    }
    m_InStatePass = false;
}

// Rounds up, with at least one batch. For a minimum of 100 and batches of 50, 99 / 50 + 1 = 2; for
// a minimum of 101, 100 / 50 + 1 = 3. A batch size of 0 gives 1 instead of dividing by it.
int NetworkManager::InitialBatchCount(int minimumAllocatable, int batchSize)
{
    return (batchSize == 0 ? 0 : (minimumAllocatable - 1) / batchSize) + 1;
}

// Logs through ErrorString, so a failed connection never counts as a refused message of the peer
// that reported it. The code reaches the game as the argument of kFailedToConnect.
void NetworkManager::ReportConnectionFailure(int code, const char* message)
{
    ErrorString(message);
    SendToAllActive(kFailedToConnect, code);
}

// Sends one packet to its handler. The id is passed in as the kit determined it, so a state update
// or call behind a timestamp can reach the same case as a plain one. Master server packets are
// taken out by the frame loop before this.
void NetworkManager::ProcessPacket(int messageID)
{
    const netkit::SystemAddress sender = m_Packet->systemAddress;
    const std::string senderText = sender.ToString();
    switch (messageID)
    {
    case netkit::kIDInternalPing:
        break;
    case netkit::kIDRemoteProcedureCall:
    {
        const std::string error = m_Peer->RunRPC(m_Packet->data, m_Packet->length, sender);
        // The error text is an argument and not the format, so a percent sign in it is printed and
        // not interpreted.
        if (!error.empty())
            NetworkError(0, "%s", error.c_str());
        break;
    }
    case netkit::kIDConnectionRequestAccepted:
        HandleConnectionAccepted();
        break;
    case netkit::kIDConnectionAttemptFailed:
    {
        char line[256];
        snprintf(line, sizeof(line),
                 "The connection request to %s failed. Are you sure the server can be connected to?", senderText.c_str());
        ReportConnectionFailure(netkit::kIDConnectionAttemptFailed, line);
        break;
    }
    case netkit::kIDAlreadyConnected:
        NetworkError(0,
                     "Failed to connect to %s because this system is already connected. This can occur when the "
                     "network connection is disconnected too quickly for the remote system to receive the disconnect "
                     "notification, for example when using Network.Disconnect(0).",
                     senderText.c_str());
        SendToAllActive(kFailedToConnect, netkit::kIDAlreadyConnected);
        break;
    case netkit::kIDNewIncomingConnection:
        // The tester reaching the game port answers the port test.
        if (sender == m_ConnectionTesterAddress && m_Tester != nullptr)
        {
            m_Tester->ReachedGamePort();
            m_TestStatus = m_Tester->GetStatus();
        }
        else if (IsServer())
            NetworkInfo(0, "New connection established (%s)", senderText.c_str());
        else
        {
            // A peer that is not a server takes no players, so the uninvited connection is closed
            // and also counted as a refusal.
            m_Peer->CloseConnection(sender, true, 0, netkit::kLowPriority);
            NetworkError(0, "New incoming connection but not a server.");
        }
        break;
    case netkit::kIDNoFreeIncomingConnections:
        ReportConnectionFailure(netkit::kIDNoFreeIncomingConnections,
                                "The system we attempted to connect to is not accepting new connections.");
        break;
    case netkit::kIDDisconnectionNotification:
    case netkit::kIDConnectionLost:
        HandleDisconnection(messageID);
        break;
    case netkit::kIDRSAPublicKeyMismatch:
        ReportConnectionFailure(netkit::kIDRSAPublicKeyMismatch,
                                "We preset an RSA public key which does not match what the system we connected to is "
                                "using.");
        break;
    case netkit::kIDConnectionBanned:
        ReportConnectionFailure(netkit::kIDConnectionBanned, "We are banned from the system we attempted to connect to.");
        break;
    case netkit::kIDInvalidPassword:
        ReportConnectionFailure(netkit::kIDInvalidPassword,
                                sender == m_ProxyAddress
                                    ? "The proxy server is using a password and has refused our connection because we "
                                      "did not set it correctly."
                                    : "The remote system is using a password and has refused our connection because "
                                      "we did not set the correct password.");
        break;
    case netkit::kIDRefusedKitEvent:
        NetworkError(0, "Message %d from %s carries the identifier of a network kit event and was refused",
                     m_Packet->length > 1 ? m_Packet->data[1] : 0, senderText.c_str());
        break;
    case netkit::kIDModifiedPacket:
        ErrorString("A packet has been tampered with in transit.");
        break;
    case netkit::kIDPong:
    {
        const std::string line = "Received pong from " + senderText;
        LogString(line.c_str());
        // A pong matters to the NAT connection only during the wait; at other times it is just
        // logged.
        if (m_WaitingForNATConnection)
            HandlePongForNAT();
        break;
    }
    case kNATPunchthroughSucceeded:
        HandleNATPunchthroughSucceeded();
        break;
    case kNATTargetNotConnected:
    case kNATTargetConnectionLost:
    {
        netkit::BitStream stream(m_Packet->data, m_Packet->length);
        uint64_t target = 0;
        // The target's identifier follows the id; without it the event names nothing.
        if (!stream.IgnoreBits(8) || !stream.ReadUInt64(target))
        {
            NetworkError(0, "NAT event %d from %s without a target identifier was ignored", messageID,
                         senderText.c_str());
            break;
        }
        netkit::PeerIdentifier identifier;
        identifier.g = target;
        char line[256];
        if (messageID == kNATTargetNotConnected)
            snprintf(line, sizeof(line), "NAT target %s not connected to NAT facilitator %s\n",
                     identifier.ToString().c_str(), senderText.c_str());
        else
            snprintf(line, sizeof(line), "Connection to target %s lost\n", identifier.ToString().c_str());
        ReportConnectionFailure(messageID, line);
        break;
    }
    case kNATPunchthroughFailed:
    {
        netkit::BitStream stream(m_Packet->data, m_Packet->length);
        bool initiated = false;
        // A packet too short for the bit is treated like a failed attempt from the other side: it
        // is logged, but the game gets no kFailedToConnect for something it may not have started.
        const bool hasBit = stream.IgnoreBits(8) && stream.ReadBit(initiated);
        char line[256];
        if (hasBit && initiated)
        {
            snprintf(line, sizeof(line), "Initiating NAT punchthrough attempt to target %s failed\n",
                     m_Packet->guid.ToString().c_str());
            ReportConnectionFailure(kNATPunchthroughFailed, line);
        }
        else
        {
            snprintf(line, sizeof(line), "Receiving NAT punchthrough attempt from target %s failed\n",
                     m_Packet->guid.ToString().c_str());
            ErrorString(line);
        }
        break;
    }
    case kNetworkStateUpdate:
    case kNetworkStateUpdateInitial:
        // HandleStateUpdate reads from wherever the stream stands, so a direct packet is loaded
        // here from byte 0, while a relayed one arrives already placed behind its envelope.
        m_WorkStream.SetData(m_Packet->data, m_Packet->length);
        HandleStateUpdate(sender);
        break;
    case kNetworkProxyMessage:
    case kNetworkProxyCommand:
        // Only the proxy in use speaks for relayed clients: from anyone else a 135 would act
        // as any client it named.
        if (!m_UseProxy || !IsServer() || sender != m_ProxyAddress)
        {
            NetworkError(0, "Proxy message %d from %s, which is not the proxy in use, was ignored", messageID,
                         senderText.c_str());
            break;
        }
        if (messageID == kNetworkProxyMessage)
            HandleProxiedMessage();
        else
            HandleProxyReply();
        break;
    case kNetworkClientInitReply:
        HandleClientInitReply();
        break;
    case kNetworkRemoveRPCs:
        HandleRemoveRPCsRequest();
        break;
    case kNetworkClientInitRequest:
        // The unassigned address marks a request that came straight from the client.
        HandleClientInitRequest(netkit::SystemAddress::Unassigned());
        break;
    default:
        NetworkError(0, "Unhandled message %d from %s", messageID, senderText.c_str());
        break;
    }
}

// Who accepted decides what comes next, and the tests run from special to general: facilitator,
// then proxy, each for server and client, and last the game server itself. A new kind of service
// needs its test before that last step, which takes the sender for the server.
void NetworkManager::HandleConnectionAccepted()
{
    const netkit::SystemAddress sender = m_Packet->systemAddress;
    const bool fromFacilitator = sender == m_FacilitatorAddress;
    if (fromFacilitator && IsServer())
    {
        NetworkInfo(0, "Connected to facilitator at %s\n", sender.ToString().c_str());
        return;
    }
    if (fromFacilitator && m_UseNat)
    {
        NetworkInfo(0, "Connected to facilitator at %s\n", sender.ToString().c_str());
        NetworkInfo(0, "Doing NAT punch through to %s using %s\n", m_NATTarget.ToString().c_str(),
                    sender.ToString().c_str());
        // The facilitator is only the go-between. The connection to the server starts later, in
        // HandleNATPunchthroughSucceeded.
        m_NATClient.OpenNAT(m_NATTarget, m_FacilitatorAddress);
        return;
    }
    if (sender == m_ProxyAddress && IsServer())
    {
        if (!m_UseProxy)
        {
            ErrorString("Connected to proxy server but proxy support not enabled.");
            return;
        }
        m_WorkStream.Reset();
        m_WorkStream.WriteUInt8(kNetworkProxyCommand);
        m_WorkStream.WriteInt32(1);
        if (m_Peer->Send(m_WorkStream, netkit::kHighPriority, netkit::kReliableOrdered, 0, m_ProxyAddress, false))
            NetworkInfo(0, "Sending init req. to proxy server at %s", m_ProxyAddress.ToString().c_str());
        else
            ErrorString("Failed to send server init to proxy server.");
        return;
    }
    if (sender == m_ProxyAddress && m_UseProxy)
    {
        SendProxiedInitRequest();
        return;
    }
    // A client reaching its server.
    m_WorkStream.Reset();
    m_WorkStream.WriteUInt8(kNetworkClientInitRequest);
    m_WorkStream.WriteInt32(1);
    m_ServerAddress = sender;
    if (!m_Peer->Send(m_WorkStream, netkit::kHighPriority, netkit::kReliableOrdered, 0, sender, false))
        ErrorString("Failed to send client init to server.");
    NetworkInfo(0, "Connected to %s\n", sender.ToString().c_str());
}

// Sorts out service endpoints before players, because none of them is in the player table and
// RemovePlayer would report each as an unknown client. It also runs for senders that
// DropRefusingSender has closed.
void NetworkManager::HandleDisconnection(int messageID)
{
    const netkit::SystemAddress sender = m_Packet->systemAddress;
    if ((sender == m_MasterServerAddress && IsServer()) || (sender == m_PreviousFacilitatorAddress && IsServer()) ||
        sender == m_ConnectionTesterAddress)
        return;
    if (sender == m_FacilitatorAddress && IsServer() && m_UseNat)
    {
        // A server's clients punch through the facilitator: it connects again.
        const std::string facilitator = sender.ToString();
        if (!ConnectPeerTo(*m_Peer, sender, ""))
        {
            char line[256];
            snprintf(line, sizeof(line), "Failed to reconnect to NAT facilitator at %s\n", facilitator.c_str());
            ErrorString(line);
        }
        else
            LogString("Connection lost to NAT facilitator, reconnecting.\n");
        return;
    }
    if (sender == m_ProxyAddress && m_UseProxy)
    {
        NetworkLog(0, "Lost connection to proxy server at %s", sender.ToString().c_str());
        if (IsClient())
            SendToAllActive(kDisconnectedFromServer, messageID);
        return;
    }
    if (IsClient())
    {
        // A loss of any other endpoint does not end the client's session.
        if (sender != m_ServerAddress)
            return;
        LogString("The server has disconnected from the client. Most likely the server has shut down.");
        // The type changes before the message goes out, so a handler that asks already finds the
        // client disconnected.
        m_PeerType = kPeerDisconnected;
        m_Players.clear();
        SendToAllActive(kDisconnectedFromServer, messageID);
        return;
    }
    if (IsServer())
    {
        NetworkInfo(0, "A client has disconnected from this server. Player ID %d, IP %s", GetPlayerIdByAddress(sender),
                    sender.ToString().c_str());
        RemovePlayer(sender);
    }
}

// Gives out the lowest free index: with 0 and 2 in use it returns 1, with 0 and 1 in use it adds
// 2. Reusing low numbers keeps them below 64, where PrepareStatePass can use masks, for as long as
// no more than 64 are in use.
int NetworkManager::AssignInitIndex()
{
    for (size_t i = 0; i < m_UsedInitIndices.size(); ++i)
    {
        if (m_UsedInitIndices[i])
            continue;
        m_UsedInitIndices[i] = true;
        for (NetworkView* view : m_AllViews)
        {
            // The index may have belonged to an earlier player. Without clearing the flag the view
            // would count its initial state as already sent, and the old player's scope would
            // apply to the new one.
            view->SetInitialStateSent(static_cast<int>(i), false);
            view->SetScope(static_cast<int>(i), true);
        }
        return static_cast<int>(i);
    }
    m_UsedInitIndices.push_back(true);
    const int index = static_cast<int>(m_UsedInitIndices.size() - 1);
    for (NetworkView* view : m_AllViews)
    {
        view->SetInitialStateSent(index, false);
        view->SetScope(index, true);
    }
    return index;
}

// The record stays in the table while the handlers run, so they can still look the player up; it
// is erased afterwards and its init index becomes free for the next player.
void NetworkManager::RemovePlayer(const netkit::SystemAddress& address)
{
    const int id = GetPlayerIdByAddress(address);
    if (id == -1)
    {
        ErrorString("A client which was not in the connected player list disconnected. ???");
        return;
    }
    ConnectedPlayer* player = FindPlayer(id);
    // Set before the message, so calls sent from a handler skip this player in SendRPCToPlayers.
    player->disconnected = true;
    SendToAllActive(kPlayerDisconnected, id);
    // A handler may have changed the table; find the record again.
    for (auto it = m_Players.begin(); it != m_Players.end(); ++it)
    {
        if (it->playerID != id)
            continue;
        if (it->initIndex >= 0 && static_cast<size_t>(it->initIndex) < m_UsedInitIndices.size())
            m_UsedInitIndices[static_cast<size_t>(it->initIndex)] = false;
        m_Players.erase(it);
        break;
    }
}

// Registers a client and answers with its player id and view id batches. The reply goes to the
// packet's sender, which for a relayed client is the proxy, while the table stores the client's
// own endpoint. Everything that can refuse the request comes before the id is taken, so a refusal
// uses up neither id nor index.
void NetworkManager::HandleClientInitRequest(const netkit::SystemAddress& proxiedClient)
{
    const bool proxied = proxiedClient != netkit::SystemAddress::Unassigned();
    const netkit::SystemAddress sender = m_Packet->systemAddress;
    const netkit::SystemAddress clientAddress = proxied ? proxiedClient : sender;
    // A second request from a connected endpoint would add the player twice.
    if (GetPlayerIdByAddress(clientAddress) != -1)
    {
        ErrorString(("Client init request from " + clientAddress.ToString() +
                     ", which is already a connected player, was refused")
                        .c_str());
        return;
    }
    // A relayed request comes with the work stream at its network protocol version.
    if (!proxied)
    {
        m_WorkStream.SetData(m_Packet->data, m_Packet->length);
        m_WorkStream.IgnoreBits(8);
    }
    int32_t version = 0;
    if (!m_WorkStream.ReadInt32(version))
    {
        NetworkError(0, "Client init request from %s is truncated (%u bytes)", sender.ToString().c_str(),
                     m_Packet->length);
        return;
    }
    // The counter starts at 0 in each session, so clients get 1, 2, 3 and so on. It does not go
    // back when a player leaves, so buffered calls of a former player can't be taken for a
    // newcomer's.
    const int playerID = ++m_HighestPlayerID;
    NetworkLog(0, "Network protocol version %d connected", version);
    // The version has been read, so the stream can now be reused for the reply.
    m_WorkStream.Reset();

    ConnectedPlayer player;
    player.playerID = playerID;
    player.initIndex = AssignInitIndex();
    player.identifierText = m_Packet->guid.ToString();
    player.address = clientAddress;
    player.relayed = proxied;
    if (proxied)
    {
        NetworkInfo(0, "Registering new proxied client %s", proxiedClient.ToString().c_str());
        // For a relayed client the envelope goes in first, so that the proxy finds the endpoint
        // ahead of the reply itself.
        m_WorkStream.WriteUInt8(kNetworkProxyServerMessage);
        m_WorkStream.WriteSystemAddress(proxiedClient);
    }
    m_Players.push_back(player);

    const int batchSize = static_cast<int>(m_Allocator.GetBatchSize());
    const int batches = InitialBatchCount(m_MinimumAllocatableViewIDs, batchSize);
    // HandleClientInitReply reads these fields in the same order: version, server id, client id,
    // batch size, number of batches, then one number per batch. Both methods must change together.
    m_WorkStream.WriteUInt8(kNetworkClientInitReply);
    m_WorkStream.WriteInt32(1);
    m_WorkStream.WriteInt32(m_PlayerID);
    m_WorkStream.WriteInt32(playerID);
    m_WorkStream.WriteInt32(batchSize);
    m_WorkStream.WriteInt32(batches);
    for (int i = 0; i < batches; ++i)
        m_WorkStream.WriteInt32(m_Allocator.AssignBatch(playerID));
    NetworkLog(0, "Allocated %d batches of size %d for player %d", batches, batchSize, playerID);
    if (m_Peer->Send(m_WorkStream, netkit::kHighPriority, netkit::kReliableOrdered, 0, sender, false))
        NetworkInfo(0, "Sent initalization to player %d", playerID);
    else
        ErrorString("Failed to send initialization message to new client");
    // Follows the init reply on the same ordered channel, so the client knows its id and batches
    // before the first buffered call arrives. The game is told last.
    SendBufferedRPCs(m_Players.back());
    SendToAllActive(kPlayerConnected, playerID);
}

// Makes this peer a client. The whole reply is checked before any member changes, so a damaged one
// leaves the manager waiting as it was.
void NetworkManager::HandleClientInitReply()
{
    m_WorkStream.SetData(m_Packet->data, m_Packet->length);
    m_WorkStream.IgnoreBits(8);
    int32_t ignored = 0, serverID = 0, ownID = 0, batchSize = 0, batches = 0;
    const bool header = m_WorkStream.ReadInt32(ignored) && m_WorkStream.ReadInt32(serverID) &&
                        m_WorkStream.ReadInt32(ownID) && m_WorkStream.ReadInt32(batchSize) &&
                        m_WorkStream.ReadInt32(batches);
    // Every batch the reply announces must be in it: nothing is taken from a damaged reply.
    if (!header || batchSize < 0 || batches < 0 ||
        static_cast<uint64_t>(batches) * 32 > m_WorkStream.GetNumberOfUnreadBits())
    {
        NetworkError(0, "Client init reply from %s is damaged (%u bytes) and was ignored",
                     m_Packet->systemAddress.ToString().c_str(), m_Packet->length);
        return;
    }
    m_PlayerID = ownID;
    m_Allocator.Initialize(static_cast<uint32_t>(batchSize), static_cast<uint32_t>(m_MinimumAllocatableViewIDs),
                           serverID, ownID);
    for (int32_t i = 0; i < batches; ++i)
    {
        int32_t batch = 0;
        m_WorkStream.ReadInt32(batch);
        m_Allocator.ReceiveBatch(batch);
    }
    // A client's table holds the server. Its address is where the reply came from, so behind a
    // proxy the player's address is the proxy's, which is also the sender of later state updates.
    ConnectedPlayer server;
    server.playerID = serverID;
    server.initIndex = 0;
    server.address = m_Packet->systemAddress;
    m_Players.push_back(server);
    m_PeerType = kPeerClient;
    m_EnabledSendGroups = 0xFFFFFFFFu;
    if (m_UseProxy)
        m_ServerAddress = m_ProxyAddress;
    // Sent once the id, the allocator, the server's record and the type are in place, so a handler
    // can use all of them.
    SendToAllActive(kConnectedToServer, 0, false);
    NetworkInfo(0, "Set player ID to %d\n", ownID);
}

// The player number in the request is used only for the log line; the removal uses the id found
// for the packet's address.
void NetworkManager::HandleRemoveRPCsRequest()
{
    m_WorkStream.SetData(m_Packet->data, m_Packet->length);
    m_WorkStream.IgnoreBits(8);
    int32_t player = 0;
    NetworkViewID viewID;
    uint32_t groupMask = 0;
    if (!m_WorkStream.ReadInt32(player) || !viewID.Read(m_WorkStream) || !m_WorkStream.ReadUInt32(groupMask))
    {
        NetworkError(0, "Remove RPCs request from %s is damaged and was ignored",
                     m_Packet->systemAddress.ToString().c_str());
        return;
    }
    // A client removes its own calls only: the id on the wire (-1 would be everyone's) is not
    // taken at its word.
    const int sender = GetPlayerIdByAddress(m_Packet->systemAddress);
    if (sender == -1)
    {
        NetworkError(0, "Remove RPCs request from %s, which is not a connected player, was ignored",
                     m_Packet->systemAddress.ToString().c_str());
        return;
    }
    if (player != sender)
        NetworkInfo(0, "Remove RPCs request of player %d names player %d; only its own calls are removed", sender,
                    player);
    RemoveRPC(sender, viewID, groupMask);
}

// Hides from the callers whether a player is reached directly or through the proxy. A true return
// means the peer took the message for sending, not that it arrived.
bool NetworkManager::SendRPCToPlayer(const ConnectedPlayer& player, const char* name,
                                     const netkit::BitStream& parameters, netkit::PacketPriority priority,
                                     const uint64_t* timestamp)
{
    if (!player.relayed)
        return m_Peer->RPC(name, parameters, priority, netkit::kReliableOrdered, 0, player.address, false, timestamp);
    // The proxy forwards a call that carries 134 and the player's endpoint ahead of it.
    netkit::BitStream call, proxied;
    netkit::WriteRPCPacket(name, parameters, timestamp, call);
    proxied.WriteUInt8(kNetworkProxyServerMessage);
    proxied.WriteSystemAddress(player.address);
    proxied.WriteBytes(call.GetData(), call.GetNumberOfBytesUsed());
    return m_Peer->Send(proxied, priority, netkit::kReliableOrdered, 0, m_ProxyAddress, false);
}

// Only a server relays. Passing on and buffering are decided separately, so a call whose receivers
// are neither 1 nor 2 is not sent here but is still kept for later players if its buffered bit is
// set.
void NetworkManager::RelayRPC(const char* name, int mode, const NetworkViewID& viewID, int group, uint64_t timestamp,
                              const netkit::SystemAddress& sender, const netkit::BitStream& parameters)
{
    NetworkLog(0, "Relay RPC - name: %s - mode %d - sender %s", name, mode, sender.ToString().c_str());
    if (!IsServer())
        return;
    const int receivers = mode & kRPCModeReceiversMask;
    // The original sender is excluded, so it does not get its own call back.
    if (receivers == 1 || receivers == 2)
        SendRPCToPlayers(name, parameters, netkit::kHighPriority, sender, timestamp, group);
    if ((mode & kRPCModeBuffered) != 0)
        AddRPCToBuffer(name, GetPlayerIdByAddress(sender), viewID, group, parameters);
}

void NetworkManager::SendRPCToPlayers(const char* name, const netkit::BitStream& parameters,
                                      netkit::PacketPriority priority, const netkit::SystemAddress& excluded,
                                      uint64_t timestamp, int group)
{
    // The table can change while sending; its size is read again each time.
    for (size_t i = 0; i < m_Players.size(); ++i)
    {
        // A copy, because a reference into the table would dangle if sending changed it.
        const ConnectedPlayer player = m_Players[i];
        if (player.address == excluded || !IsSendingEnabled(player.address, group) || player.disconnected)
            continue;
        if (!SendRPCToPlayer(player, name, parameters, priority, &timestamp))
            NetworkError(0, player.relayed ? "Couldn't send RPC function '%s' through proxy\n"
                                           : "Couldn't send RPC function '%s'\n",
                         name);
    }
}

// Sends a call on to one player, stamped with the server's present time. An unknown id is refused
// with an error, which counts against the client whose packet is being handled.
void NetworkManager::RelayRPCToPlayer(const char* name, const netkit::BitStream& parameters, int playerID)
{
    const ConnectedPlayer* player = FindPlayer(playerID);
    if (player == nullptr)
    {
        NetworkError(0, "Couldn't relay RPC call '%s' because the player %d is not connected", name, playerID);
        return;
    }
    const uint64_t now = netkit::GetTimeMS();
    if (player->relayed)
        NetworkLog(0, "Server sending proxied relay specific target RPC '%s' to %s", name,
                   player->address.ToString().c_str());
    if (!SendRPCToPlayer(*player, name, parameters, netkit::kHighPriority, &now))
        NetworkError(0, "Couldn't relay RPC call '%s'", name);
}

// Keeps a deep copy of the parameters, as the caller's stream is gone by the time a later player
// joins. With the default bound the 10000th call is still stored and the next one refused.
void NetworkManager::AddRPCToBuffer(const char* name, int sender, const NetworkViewID& viewID, int group,
                                    const netkit::BitStream& parameters)
{
    // Calls never expire: without a bound a client could grow the server's memory at will.
    if (static_cast<int>(m_RPCBuffer.size()) >= m_MaximumBufferedRPCs)
    {
        NetworkError(0, "The RPC buffer is full (%d calls): '%s' from player %d was not buffered",
                     m_MaximumBufferedRPCs, name, sender);
        return;
    }
    BufferedRPC call;
    call.name = name;
    call.viewID = viewID;
    call.sender = sender;
    call.group = group;
    // The exact bit count is stored beside the bytes, since parameters need not end on a byte
    // boundary: 13 bits take 2 bytes, and the count keeps the 3 padding bits from being sent
    // later.
    call.parameterBits = parameters.GetNumberOfBitsUsed();
    call.parameters.assign(parameters.GetData(), parameters.GetData() + parameters.GetNumberOfBytesUsed());
    m_RPCBuffer.push_back(std::move(call));
    NetworkInfo(0, "Added RPC '%s' to buffer.", name);
}

// Replays the calls in the order they were buffered, stamped with the present time and not the
// time of the original call. One failed call is logged and the rest are still sent.
void NetworkManager::SendBufferedRPCs(const ConnectedPlayer& player)
{
    const uint64_t now = netkit::GetTimeMS();
    for (const BufferedRPC& call : m_RPCBuffer)
    {
        netkit::BitStream parameters(call.parameters.data(), call.parameters.size());
        // A stream built from whole bytes ends at a multiple of 8 bits; this puts its end back to
        // the stored count.
        parameters.SetWriteOffset(call.parameterBits);
        if (!SendRPCToPlayer(player, call.name.c_str(), parameters, netkit::kHighPriority, &now))
            ErrorString(player.relayed ? "Couldn't send buffered RPCs to proxied client"
                                       : "Couldn't send buffered RPCs to client");
    }
}

// A client only forwards the request, since the buffer that later players receive is the server's.
// Elsewhere a call is removed if it meets all three conditions: its group is in the mask, its view
// matches or the view id is unassigned, and its sender matches or playerID is -1. A mask of 5
// covers groups 0 and 2.
void NetworkManager::RemoveRPC(int playerID, const NetworkViewID& viewID, uint32_t groupMask)
{
    if (IsClient())
    {
        m_WorkStream.Reset();
        m_WorkStream.WriteUInt8(kNetworkRemoveRPCs);
        m_WorkStream.WriteInt32(playerID);
        viewID.Write(m_WorkStream);
        m_WorkStream.WriteUInt32(groupMask);
        if (!m_Peer->Send(m_WorkStream, netkit::kHighPriority, netkit::kReliableOrdered, 0, m_ServerAddress, false))
            NetworkError(0, "Failed to send remove RPCs command to network");
        else
            NetworkInfo(0, "Sent remove RPCs player command to server");
        return;
    }
    int removed = 0;
    for (auto it = m_RPCBuffer.begin(); it != m_RPCBuffer.end();)
    {
        const bool inGroups = it->group >= 0 && it->group <= 31 && (groupMask & (1u << it->group)) != 0;
        const bool ofView = viewID == NetworkViewID::Unassigned() || it->viewID == viewID;
        if (inGroups && ofView && (it->sender == playerID || playerID == -1))
        {
            NetworkInfo(0, "RPC %s with %s, player ID %d and group %d, removed from RPC buffer.", it->name.c_str(),
                        it->viewID.ToString().c_str(), it->sender, it->group);
            // erase returns the following element, so the iterator advances only in the other
            // branch; advancing here too would skip a call.
            it = m_RPCBuffer.erase(it);
            ++removed;
        }
        else
            ++it;
    }
    NetworkInfo(0, "%d RPC function were removed with RemoveRPC", removed);
}

// Reads the state of one view from m_WorkStream, which must stand at the message id or at a
// timestamp prefix. The checks on channel, owner and sender come before ReceiveState, so a refused
// update never touches the view.
void NetworkManager::HandleStateUpdate(const netkit::SystemAddress& sender)
{
    uint8_t id = 0;
    NetworkMessageInfo info;
    m_WorkStream.ReadUInt8(id);
    if (id == netkit::kIDTimestamp)
    {
        uint64_t milliseconds = 0;
        if (!m_WorkStream.ReadUInt64(milliseconds) || !m_WorkStream.ReadUInt8(id))
        {
            NetworkError(0, "State update from %s is truncated", sender.ToString().c_str());
            return;
        }
        // Milliseconds become seconds, so 1500 gives 1.5. Without a prefix info keeps its initial
        // timestamp.
        info.timestamp = static_cast<double>(milliseconds) / 1000.0;
    }
    NetworkViewID viewID;
    if (!viewID.Read(m_WorkStream))
    {
        NetworkError(0, "State update from %s holds no view id", sender.ToString().c_str());
        return;
    }
    info.sender = GetPlayerIdByAddress(sender);
    info.viewID = viewID;
    NetworkView* view = FindNetworkView(viewID);
    if (view == nullptr)
    {
        NetworkError(0, "Received state update for view id' %s' but the NetworkView doesn't exist",
                     viewID.ToString().c_str());
        return;
    }
    // This also stops senders who are no players, because an address not in the table has no
    // enabled groups.
    if (!IsReceivingEnabled(sender, view->GetGroup()))
    {
        NetworkInfo(0, "Received state update for view '%s' and ignored it because the channel %d is disabled.\n",
                    viewID.ToString().c_str(), view->GetGroup());
        return;
    }
    if (IsClient())
    {
        // The owner's copy is the source of the state, so an incoming update would overwrite newer
        // values with older ones.
        if (view->HasOwnerAddress())
        {
            NetworkError(0, "State update for an object this players owns has been received. Packet was ignored.");
            return;
        }
        const netkit::SystemAddress& server = m_UseProxy ? m_ProxyAddress : m_ServerAddress;
        if (sender != server)
        {
            NetworkError(0, "State update was received from someone else than the server. Packet was ignored. Sender was %s",
                         sender.ToString().c_str());
            return;
        }
    }
    else if (IsServer() && (info.sender < 0 || GetOwner(viewID) != info.sender))
    {
        // Only the owner moves its object: a player's state for anyone else's view (a scene
        // view is the server's) would let one client steer another's.
        NetworkError(0, "State update for view ID %s from %s, which does not own it. Packet was ignored.",
                     viewID.ToString().c_str(), sender.ToString().c_str());
        return;
    }
    // By now id is the real message id even for a stamped packet, which lets the view tell an
    // initial update from a normal one.
    view->ReceiveState(m_WorkStream, info, id);
}

// Returns -1 for an unknown endpoint, and callers use that as the test for "not a player". In
// RemoveRPC -1 means every player, so a result from here has to be checked before it is passed
// there.
int NetworkManager::GetPlayerIdByAddress(const netkit::SystemAddress& address) const
{
    for (const ConnectedPlayer& player : m_Players)
        if (player.address == address)
            return player.playerID;
    return -1;
}

// The pointer goes into the player table and is valid only until a player is added or removed.
// RemovePlayer therefore looks the record up again after its message.
ConnectedPlayer* NetworkManager::FindPlayer(int playerID)
{
    for (ConnectedPlayer& player : m_Players)
        if (player.playerID == playerID)
            return &player;
    return nullptr;
}

netkit::SystemAddress NetworkManager::GetPlayerAddress(int playerID) const
{
    for (const ConnectedPlayer& player : m_Players)
        if (player.playerID == playerID)
            return player.address;
    return netkit::SystemAddress::Unassigned();
}

// The range test comes first because the shift below is undefined outside 0 to 31. An unknown
// address is refused without a log line, unlike in IsSendingEnabled.
bool NetworkManager::IsReceivingEnabled(const netkit::SystemAddress& address, int group) const
{
    if (group < 0 || group > 31)
        return false;
    for (const ConnectedPlayer& player : m_Players)
        if (player.address == address)
            return (player.receiveGroupMask & (1u << group)) != 0;
    return false;
}

// An unknown address and a group outside 0 to 31 both give false, so nothing is sent to them.
bool NetworkManager::IsSendingEnabled(const netkit::SystemAddress& address, int group) const
{
    for (const ConnectedPlayer& player : m_Players)
        if (player.address == address)
            return group >= 0 && group <= 31 && (player.sendGroupMask & (1u << group)) != 0;
    // The cast is needed because the logging methods are not const. An info line skips the refusal
    // count in ReportNetworkLine, so no member changes there.
    const_cast<NetworkManager*>(this)->NetworkInfo(
        0, "NetworkPlayer instance not found for address %s, probably not connected", address.ToString().c_str());
    return false;
}

netkit::SystemAddress NetworkManager::GetOwnAddress() const
{
    return m_Peer->GetInternalID(0);
}

// Gives 0 while the peer is not active, so a caller can tell that there is no port yet.
uint16_t NetworkManager::GetOwnPort() const
{
    return m_Peer->IsActive() ? m_Peer->GetInternalID(0).port : 0;
}

bool NetworkManager::IsIncomingPasswordSet() const
{
    return !m_Peer->GetIncomingPassword().empty();
}

// The cast is unchecked and relies on the slot holding a NetworkManager. Where the slot is empty
// the result is null, so callers must test it.
NetworkManager* GetNetworkManagerPtr()
{
    return static_cast<NetworkManager*>(GetManagerFromContext(kNetworkManagerSlot));
}

ORMEL_IMPLEMENT_TRANSFER(NetworkManager)
ORMEL_IMPLEMENT_CLASS(NetworkManager, nullptr, nullptr, nullptr);
