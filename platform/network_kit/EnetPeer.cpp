// The kit's peer over ENet. One service thread per started peer drives ENet; every call from
// the owner takes the same lock, so ENet is only ever entered by one thread at a time.
//
// Channel 1 carries the kit's own handshake, channel 0 the owner's packets. A connection is
// the owner's only once the handshake accepted it: before that nothing of it is delivered.
#include <enet/enet.h>

#include <atomic>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "platform/network_kit/NetworkKit.h"

namespace netkit
{
namespace
{
// First byte of a message on the handshake channel. A request goes on with the sender's 64-bit
// identifier, a length byte and the password; an acceptance with the answering side's identifier;
// a refusal with one byte of reason.
const uint8_t kHandshakeRequest = 'Q';
const uint8_t kHandshakeAccept = 'A';
const uint8_t kHandshakeRefuse = 'R';
// Startup and Connect both ask ENet for 2 channels, which makes 0 and 1 the only valid numbers; a
// third channel needs both calls changed.
const uint8_t kDataChannel = 0;
const uint8_t kHandshakeChannel = 1;
// The disconnection data that tells a notified close from a lost connection.
const enet_uint32 kNotifiedClose = 1;
// ENet's room beyond the limit and the connections in the handshake (among them those the kit
// refuses, so that it can tell them why): this side's own outgoing connections.
const size_t kOutgoingSlack = 8;

// The static is set by the first call alone, and C++ makes that safe across threads. A failure is
// remembered too, so later Startup calls return false without trying again.
bool InitializeEnetOnce()
{
    static const bool s_Initialized = enet_initialize() == 0;
    return s_Initialized;
}

// The generator is shared by all peers of the process and has no locking of its own, hence the
// mutex. A draw with all 64 bits set is thrown away and repeated, so no peer carries that value as
// its identifier.
uint64_t NewPeerIdentifier()
{
    static std::mutex s_Mutex;
    static std::mt19937_64 s_Random(std::random_device{}());
    std::lock_guard<std::mutex> lock(s_Mutex);
    uint64_t value;
    do
        value = s_Random();
    while (value == ~0ull);
    return value;
}

// ENet holds the host in network byte order and the port in host order, and both are taken over
// unchanged. Addresses built here therefore compare equal to each other without conversion, while
// a host-order constant has to go through SetAddressHostOrder.
SystemAddress AddressOf(const ENetAddress& address)
{
    SystemAddress result;
    result.binaryAddress = address.host;
    result.port = address.port;
    return result;
}

class EnetPeer final : public PeerInterface
{
public:
    EnetPeer() { m_Guid.g = NewPeerIdentifier(); }
    // The thread must be joined before the members go, since destroying a joinable std::thread
    // ends the process. With 0 ms the closing notices are flushed once and not waited for.
    ~EnetPeer() override { Shutdown(0); }

    // Fails when the peer is already started, so a second call can't replace a running host. The
    // new thread blocks on m_Mutex until this call returns and so sees every field set.
    bool Startup(uint16_t maxConnections, int threadSleepMilliseconds, uint16_t port) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Host != nullptr || !InitializeEnetOnce())
            return false;
        ENetAddress address;
        address.host = ENET_HOST_ANY;
        address.port = port;
        // The room exceeds the owner's limit on purpose: for maxConnections 32 it is 32 +
        // kMaxHandshakingConnections + 8. With just 32, ENet itself would turn away the 33rd and
        // it would never hear the reason. HandleRequest keeps the real limit.
        m_Host = enet_host_create(&address, maxConnections + kMaxHandshakingConnections + kOutgoingSlack, 2, 0, 0);
        if (m_Host == nullptr)
            return false;
        m_MaxConnections = maxConnections;
        // Clamped to 1..5 ms: 0 or a negative value becomes 1, 3 stays, 30 becomes 5. The sleep
        // bounds how long an arrived packet waits for the next pass of ServiceLoop.
        m_SleepMilliseconds = threadSleepMilliseconds > 0 ? threadSleepMilliseconds : 1;
        if (m_SleepMilliseconds > 5)
            m_SleepMilliseconds = 5;
        m_Running = true;
        m_Thread = std::thread([this] { ServiceLoop(); });
        return true;
    }

    // True means only that an attempt has begun. Its outcome comes later through Receive, as an
    // acceptance, the other side's reason for refusing, or kIDConnectionAttemptFailed.
    bool Connect(const char* host, uint16_t port, const char* password, int passwordLength) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Host == nullptr || host == nullptr)
            return false;
        ENetAddress address;
        if (enet_address_set_host(&address, host) != 0)
            return false;
        address.port = port;
        // One outgoing connection per address and port, whether it is still being set up or
        // already accepted.
        for (const auto& [peer, connection] : m_Connections)
            if (connection.outgoing && AddressOf(peer->address) == AddressOf(address))
                return false;
        ENetPeer* peer = enet_host_connect(m_Host, &address, 2, 0);
        if (peer == nullptr)
            return false;
        // 12 attempts 500 ms apart before the attempt counts as failed.
        enet_peer_timeout(peer, 0, 6000, 6000);
        // The entry must exist before the lock is released: HandleEvent takes a connect event
        // without an outgoing entry for an incoming connection and would then wait for a request
        // instead of sending one.
        Connection& connection = m_Connections[peer];
        connection.outgoing = true;
        connection.address = AddressOf(address);
        if (password != nullptr && passwordLength > 0)
            connection.password.assign(password, static_cast<size_t>(passwordLength));
        // Sends the connect command now instead of at the next pass of the service thread.
        enet_host_flush(m_Host);
        return true;
    }

    // Stops the thread first, then uses the host alone to tell the accepted connections, waits up
    // to blockMilliseconds for their confirmations and frees the rest. Calling it on a peer that
    // isn't started does nothing. Password, bans, procedures and identifier stay for a later
    // Startup.
    void Shutdown(unsigned blockMilliseconds, uint8_t = 0, PacketPriority = kLowPriority) override
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            if (m_Host == nullptr)
                return;
            // Set under the lock, which is then let go: ServiceLoop needs the same lock to see the
            // flag, so joining while holding it would never end.
            m_Running = false;
        }
        if (m_Thread.joinable())
            m_Thread.join();
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (auto& [peer, connection] : m_Connections)
            if (connection.accepted)
                enet_peer_disconnect(peer, kNotifiedClose);
        enet_host_flush(m_Host);
        // With blockMilliseconds 0 the time is already up at the first test, and the loop below
        // doesn't run.
        const uint64_t until = GetTimeMS() + blockMilliseconds;
        ENetEvent event;
        // ServiceLoop is gone by now, so events are taken here. Received packets are discarded but
        // still have to be destroyed, and no event is queued for the owner.
        while (!m_Connections.empty() && GetTimeMS() < until)
        {
            if (enet_host_service(m_Host, &event, 1) <= 0)
                continue;
            if (event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
            else if (event.type == ENET_EVENT_TYPE_DISCONNECT)
                m_Connections.erase(event.peer);
        }
        // Whatever has not confirmed by now is dropped without further notice. This comes before
        // enet_host_destroy because the peers live in the host's memory.
        for (auto& [peer, connection] : m_Connections)
            enet_peer_reset(peer);
        m_Connections.clear();
        enet_host_destroy(m_Host);
        m_Host = nullptr;
        // Frees the packets still queued. Those already handed out by Receive stay with the owner,
        // who returns them through DeallocatePacket.
        for (Packet* packet : m_Incoming)
            FreePacket(packet);
        m_Incoming.clear();
    }

    // Closes the first connection with this address, in the handshake or accepted. The owner gets
    // no event for a close of its own.
    void CloseConnection(const SystemAddress& target, bool sendNotification, uint8_t, PacketPriority) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (auto it = m_Connections.begin(); it != m_Connections.end(); ++it)
        {
            if (AddressOf(it->first->address) != target)
                continue;
            // The delayed disconnect lets packets already queued go out first and carries
            // kNotifiedClose, so the other side reports a notified close. A reset sends nothing,
            // and the other side finds out through its time-out.
            if (sendNotification)
                enet_peer_disconnect_later(it->first, kNotifiedClose);
            else
                enet_peer_reset(it->first);
            // Erased at once, though ENet may still be closing: later packets and the final
            // disconnect event then find no entry in HandleEvent and are dropped.
            m_Connections.erase(it);
            enet_host_flush(m_Host);
            // What it sent before the close is not the owner's to handle any more.
            for (auto queued = m_Incoming.begin(); queued != m_Incoming.end();)
            {
                if ((*queued)->systemAddress == target)
                {
                    FreePacket(*queued);
                    queued = m_Incoming.erase(queued);
                }
                else
                    ++queued;
            }
            return;
        }
    }

    // With includeInProgress, a connection of either direction counts from the moment it has an
    // entry, so a refused one also counts until that entry is removed.
    bool IsConnected(const SystemAddress& target, bool includeInProgress, bool) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (const auto& [peer, connection] : m_Connections)
            if (AddressOf(peer->address) == target && (connection.accepted || includeInProgress))
                return true;
        return false;
    }

    bool IsActive() const override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Host != nullptr;
    }

    // Counts accepted connections of both directions, unlike AcceptedIncoming, which is the number
    // held against the limit.
    unsigned NumberOfConnections() const override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        unsigned count = 0;
        for (const auto& entry : m_Connections)
            count += entry.second.accepted ? 1 : 0;
        return count;
    }

    uint16_t GetMaximumNumberOfPeers() const override { return m_MaxConnections; }

    SystemAddress GetInternalID(unsigned) const override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Host == nullptr)
            return SystemAddress::Unassigned();
        SystemAddress address = AddressOf(m_Host->address);
        // Bound to every interface: the loopback address names this host to itself.
        if (address.binaryAddress == ENET_HOST_ANY)
            address.SetAddressHostOrder(0x7F000001u);
        return address;
    }

    PeerIdentifier GetGuid() const override { return m_Guid; }

    // Cut to 255 bytes because the request carries the length in one byte. HandleEvent cuts the
    // sent password the same way, so a 300-byte password given on both sides still matches by its
    // first 255. Connections already accepted are not checked again.
    void SetIncomingPassword(const char* data, int length) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (data == nullptr || length <= 0)
            m_Password.clear();
        else
            m_Password.assign(data, static_cast<size_t>(length < 255 ? length : 255));
    }

    std::string GetIncomingPassword() const override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Password;
    }

    void DisableSecurity() override {}

    // Read on each pass of ServiceLoop, so a new value also applies to handshakes already under
    // way.
    void SetHandshakeTimeout(unsigned milliseconds) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_HandshakeTimeoutMS = milliseconds;
    }

    // Bans the host whatever its port. The list is consulted in HandleRequest alone, so a
    // connection already accepted stays until it is closed. Text that doesn't parse as an address
    // is ignored.
    void AddToBanList(const char* ip) override
    {
        SystemAddress address;
        if (address.SetFromString(ip))
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Banned.insert(address.binaryAddress);
        }
    }

    // The loop over this peer's own sends, which are direct calls here.
    uint64_t SendToEach(const BitStream& stream, PacketPriority priority, PacketReliability reliability,
                        uint8_t orderingChannel, const SystemAddress* addresses, uint64_t mask) override
    {
        // Called without the lock: Send takes m_Mutex itself, and the mutex isn't recursive.
        return SendToEachWith(*this, stream, priority, reliability, orderingChannel, addresses, mask);
    }

    // Without broadcast the packet goes to target alone; with it, to every accepted connection
    // except target. An empty stream is refused. True means ENet took the packet for at least one
    // connection, not that it arrived.
    bool Send(const BitStream& stream, PacketPriority, PacketReliability reliability, uint8_t,
              const SystemAddress& target, bool broadcast) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Host == nullptr || stream.GetNumberOfBytesUsed() == 0)
            return false;
        // The two reliable kinds map to ENet's reliable flag, and every other kind is sent with no
        // flag. Priority and ordering channel have no effect here: all owner data shares channel
        // 0.
        const enet_uint32 flags = reliability == kReliable || reliability == kReliableOrdered ? ENET_PACKET_FLAG_RELIABLE : 0;
        bool sent = false;
        for (auto& [peer, connection] : m_Connections)
        {
            if (!connection.accepted)
                continue;
            const bool isTarget = AddressOf(peer->address) == target;
            if (broadcast ? isTarget : !isTarget)
                continue;
            // A packet is made for each receiver because a successful enet_peer_send hands it over
            // to ENet. After a failed send it is still ours and has to be destroyed.
            ENetPacket* packet = enet_packet_create(stream.GetData(), stream.GetNumberOfBytesUsed(), flags);
            if (packet != nullptr && enet_peer_send(peer, kDataChannel, packet) == 0)
                sent = true;
            else if (packet != nullptr)
                enet_packet_destroy(packet);
        }
        enet_host_flush(m_Host);
        return sent;
    }

    // Never waits: null means nothing is queued. The packet belongs to the caller from here on and
    // goes back through DeallocatePacket.
    Packet* Receive() override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Incoming.empty())
            return nullptr;
        Packet* packet = m_Incoming.front();
        m_Incoming.pop_front();
        return packet;
    }

    void DeallocatePacket(Packet* packet) override { FreePacket(packet); }

    void RegisterRPC(const char* name, RPCHandler handler) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Registering a name again replaces its handler.
        m_Procedures[name] = handler;
    }

    bool RPC(const char* name, const BitStream& parameters, PacketPriority priority, PacketReliability reliability,
             uint8_t orderingChannel, const SystemAddress& target, bool broadcast, const uint64_t* timestamp) override
    {
        BitStream packet;
        WriteRPCPacket(name, parameters, timestamp, packet);
        return Send(packet, priority, reliability, orderingChannel, target, broadcast);
    }

    // Runs on the caller's thread, not from the service thread. An empty result means the handler
    // ran; otherwise the text says why it did not.
    std::string RunRPC(const uint8_t* data, uint32_t length, const SystemAddress& sender) override
    {
        std::string name, error;
        uint64_t timestamp = 0;
        std::vector<uint8_t> bytes;
        uint32_t bits = 0;
        if (!ReadRPCPacket(data, length, name, timestamp, bytes, bits, error))
            return error;
        // The handler is copied out and called after the lock is released, so that it may call
        // Send or any other method of this peer. Holding the lock would make such a call block on
        // itself.
        RPCHandler handler = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            auto found = m_Procedures.find(name);
            if (found != m_Procedures.end())
                handler = found->second;
        }
        if (handler == nullptr)
            return "remote procedure '" + name + "' is not registered";
        RPCParameters parameters;
        // Name and input point into locals of this call, so a handler must copy what it wants to
        // keep.
        parameters.functionName = name.c_str();
        parameters.input = bytes.data();
        parameters.numberOfBitsOfData = bits;
        parameters.sender = sender;
        parameters.remoteTimestamp = timestamp;
        handler(&parameters);
        return std::string();
    }

private:
    // State of one connection. An incoming one is created linked, an outgoing one becomes linked
    // at ENet's connect event; from there it ends up accepted, refused or dropped for lateness.
    // The identifier is the other side's own claim, read during the handshake, and keeps its
    // default until then.
    struct Connection
    {
        SystemAddress address;
        PeerIdentifier guid;
        std::string password;
        bool outgoing = false;
        // ENet's connection is up: the handshake's time runs from here.
        bool linked = false;
        uint64_t linkedAtMS = 0;
        bool accepted = false;
        // A refusal was delivered; the disconnection that follows says nothing more.
        bool refused = false;
    };

    static void FreePacket(Packet* packet)
    {
        if (packet == nullptr)
            return;
        delete[] packet->data;
        delete packet;
    }

    // Queues a copy for Receive, since HandleEvent destroys ENet's packet right afterwards. The
    // caller holds m_Mutex. The length is given in bytes and bits, 3 bytes being 24 bits, and the
    // buffer has at least one byte even for empty data.
    void Deliver(const SystemAddress& from, const PeerIdentifier& guid, const uint8_t* data, size_t length)
    {
        Packet* packet = new Packet;
        packet->systemAddress = from;
        packet->guid = guid;
        packet->length = static_cast<uint32_t>(length);
        packet->bitSize = static_cast<uint32_t>(length * 8);
        packet->data = new uint8_t[length > 0 ? length : 1];
        if (length > 0)
            memcpy(packet->data, data, length);
        m_Incoming.push_back(packet);
    }

    // The kit's own events are one-byte packets, so the owner reads them from the same queue and
    // in order with the data.
    void DeliverEvent(const SystemAddress& from, const PeerIdentifier& guid, uint8_t id)
    {
        Deliver(from, guid, &id, 1);
    }

    // A peer's data under one of the kit's event identifiers would act as that event (a forged
    // close removes a connected player, a forged acceptance resets the server's address): it is
    // refused, and the owner gets the notice in its place.
    void DeliverData(const Connection& connection, const uint8_t* data, size_t length)
    {
        const uint8_t id = DispatchedMessageID(data, length);
        if (!IsKitEventID(id))
        {
            Deliver(connection.address, connection.guid, data, length);
            return;
        }
        // The second byte tells the owner which identifier was refused; the rest of the packet is
        // dropped.
        const uint8_t notice[2] = {kIDRefusedKitEvent, id};
        Deliver(connection.address, connection.guid, notice, sizeof(notice));
    }

    // Incoming connections still in the handshake, oldest first, beyond `keep` are dropped.
    void DropOldestHandshakeBeyond(unsigned keep)
    {
        // Each round scans afresh and removes one entry at most, so no iterator is used after its
        // erase. Refused connections that are still closing count as waiting too.
        for (;;)
        {
            unsigned waiting = 0;
            auto oldest = m_Connections.end();
            for (auto it = m_Connections.begin(); it != m_Connections.end(); ++it)
            {
                if (it->second.outgoing || it->second.accepted)
                    continue;
                ++waiting;
                if (oldest == m_Connections.end() || it->second.linkedAtMS < oldest->second.linkedAtMS)
                    oldest = it;
            }
            if (waiting <= keep || oldest == m_Connections.end())
                return;
            // ENet raises no disconnect event on this side after enet_peer_disconnect_now, so the
            // entry has to be erased here.
            enet_peer_disconnect_now(oldest->first, 0);
            m_Connections.erase(oldest);
        }
    }

    // Connections that have not finished the handshake in time are dropped: an incoming one
    // without a word to the owner (nothing of it reached it), an outgoing one as a failed
    // attempt. A refused one whose close never completes goes the same way.
    void DropLateHandshakes()
    {
        const uint64_t now = GetTimeMS();
        for (auto it = m_Connections.begin(); it != m_Connections.end();)
        {
            const Connection& connection = it->second;
            // With a time-out of 5000 ms and a link at 1000, the entry stays at 5999 and goes at
            // 6000. An outgoing attempt that isn't linked yet is left to the ENet time-out set in
            // Connect.
            if (connection.accepted || !connection.linked || now - connection.linkedAtMS < m_HandshakeTimeoutMS)
            {
                ++it;
                continue;
            }
            if (connection.outgoing && !connection.refused)
                DeliverEvent(connection.address, connection.guid, kIDConnectionAttemptFailed);
            // Told at once, so the other side does not wait for ENet's own time-out.
            enet_peer_disconnect_now(it->first, 0);
            it = m_Connections.erase(it);
        }
    }

    void SendControl(ENetPeer* peer, const BitStream& stream)
    {
        ENetPacket* packet = enet_packet_create(stream.GetData(), stream.GetNumberOfBytesUsed(), ENET_PACKET_FLAG_RELIABLE);
        if (packet != nullptr && enet_peer_send(peer, kHandshakeChannel, packet) != 0)
            enet_packet_destroy(packet);
    }

    // The reason is queued before the disconnect, and the delayed form lets it go out first. The
    // entry stays until the close completes or DropLateHandshakes removes it, and its refused flag
    // makes HandleControl ignore further requests.
    void Refuse(ENetPeer* peer, Connection& connection, uint8_t reason)
    {
        BitStream reply;
        reply.WriteUInt8(kHandshakeRefuse);
        reply.WriteUInt8(reason);
        SendControl(peer, reply);
        connection.refused = true;
        enet_peer_disconnect_later(peer, 0);
    }

    unsigned AcceptedIncoming() const
    {
        unsigned count = 0;
        for (const auto& entry : m_Connections)
            count += entry.second.accepted && !entry.second.outgoing ? 1 : 0;
        return count;
    }

    // Decides on an incoming connection. The kind byte has been read by HandleControl, so the
    // identifier comes next.
    void HandleRequest(ENetPeer* peer, Connection& connection, BitStream& request)
    {
        uint64_t guid = 0;
        uint8_t passwordLength = 0;
        std::string password;
        if (!request.ReadUInt64(guid) || !request.ReadUInt8(passwordLength))
        {
            // A request too short for its fields gets no answer. The erase ends the life of
            // `connection`, so nothing may touch it afterwards, here or in the callers.
            enet_peer_reset(peer);
            m_Connections.erase(peer);
            return;
        }
        password.resize(passwordLength);
        if (!request.ReadBytes(password.data(), passwordLength))
        {
            enet_peer_reset(peer);
            m_Connections.erase(peer);
            return;
        }
        connection.guid.g = guid;
        bool known = false;
        // An identifier counts as known only through another accepted connection, of either
        // direction. Two handshakes with the same one may run side by side, and the first to be
        // accepted wins.
        for (const auto& [other, entry] : m_Connections)
            known = known || (other != peer && entry.accepted && entry.guid.g == guid);
        // The order picks the reason when several apply: a banned host hears of the ban whatever
        // password it sent, and a full server is reported only to those with the right password.
        // This connection isn't accepted yet, so at a limit of 32 the count 31 lets it in and 32
        // refuses it.
        if (m_Banned.count(connection.address.binaryAddress) != 0)
            Refuse(peer, connection, kIDConnectionBanned);
        else if (known)
            Refuse(peer, connection, kIDAlreadyConnected);
        else if (password != m_Password)
            Refuse(peer, connection, kIDInvalidPassword);
        else if (AcceptedIncoming() >= m_MaxConnections)
            Refuse(peer, connection, kIDNoFreeIncomingConnections);
        else
        {
            connection.accepted = true;
            // The index is the peer's place in the host's array, so m_Host->peers + 3 gives 3.
            // ENet reuses places, so an index is unique only among current connections.
            connection.guid.systemIndex = static_cast<uint16_t>(peer - m_Host->peers);
            BitStream reply;
            reply.WriteUInt8(kHandshakeAccept);
            reply.WriteUInt64(m_Guid.g);
            SendControl(peer, reply);
            DeliverEvent(connection.address, connection.guid, kIDNewIncomingConnection);
        }
    }

    // Messages that don't fit the connection's direction or state are ignored: requests count only
    // on incoming connections, answers only on outgoing ones. HandleRequest may erase the entry,
    // so `connection` must not be used after that call.
    void HandleControl(ENetPeer* peer, Connection& connection, const uint8_t* data, size_t length)
    {
        BitStream message(data, length);
        uint8_t kind = 0;
        if (!message.ReadUInt8(kind))
            return;
        if (kind == kHandshakeRequest && !connection.outgoing && !connection.accepted && !connection.refused)
            HandleRequest(peer, connection, message);
        else if (kind == kHandshakeAccept && connection.outgoing && !connection.accepted)
        {
            uint64_t guid = 0;
            if (!message.ReadUInt64(guid))
                return;
            connection.accepted = true;
            connection.guid.g = guid;
            connection.guid.systemIndex = static_cast<uint16_t>(peer - m_Host->peers);
            DeliverEvent(connection.address, connection.guid, kIDConnectionRequestAccepted);
        }
        else if (kind == kHandshakeRefuse && connection.outgoing && !connection.accepted)
        {
            uint8_t reason = 0;
            if (!message.ReadUInt8(reason))
                return;
            connection.refused = true;
            DeliverEvent(connection.address, connection.guid, reason);
        }
    }

    // Runs on the service thread with m_Mutex held, as do the methods it calls; none of them may
    // lock it again.
    void HandleEvent(ENetEvent& event)
    {
        auto found = m_Connections.find(event.peer);
        switch (event.type)
        {
        case ENET_EVENT_TYPE_CONNECT:
            if (found != m_Connections.end() && found->second.outgoing)
            {
                found->second.linked = true;
                found->second.linkedAtMS = GetTimeMS();
                BitStream request;
                request.WriteUInt8(kHandshakeRequest);
                request.WriteUInt64(m_Guid.g);
                const std::string& password = found->second.password;
                request.WriteUInt8(static_cast<uint8_t>(password.size() < 255 ? password.size() : 255));
                request.WriteBytes(password.data(), password.size() < 255 ? password.size() : 255);
                SendControl(event.peer, request);
            }
            else
            {
                // Makes room before the new entry is added, so that it can't be picked as the
                // oldest itself. At most kMaxHandshakingConnections wait once it is in.
                DropOldestHandshakeBeyond(kMaxHandshakingConnections - 1);
                Connection& connection = m_Connections[event.peer];
                connection.address = AddressOf(event.peer->address);
                connection.linked = true;
                connection.linkedAtMS = GetTimeMS();
            }
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            if (found != m_Connections.end())
            {
                if (event.channelID == kHandshakeChannel)
                    HandleControl(event.peer, found->second, event.packet->data, event.packet->dataLength);
                else if (found->second.accepted && event.packet->dataLength > 0)
                    DeliverData(found->second, event.packet->data, event.packet->dataLength);
            }
            // A received packet is ours to destroy on every path, also when its connection is
            // unknown or not accepted yet.
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            if (found != m_Connections.end())
            {
                const Connection& connection = found->second;
                // The event is queued before the erase because it reads the entry. Any data other
                // than kNotifiedClose, such as the 0 ENet gives after a time-out, is reported as a
                // lost connection. An incoming connection that was never accepted ends without an
                // event.
                if (connection.accepted)
                    DeliverEvent(connection.address, connection.guid,
                                 event.data == kNotifiedClose ? kIDDisconnectionNotification : kIDConnectionLost);
                else if (connection.outgoing && !connection.refused)
                    DeliverEvent(connection.address, connection.guid, kIDConnectionAttemptFailed);
                m_Connections.erase(found);
            }
            break;
        default:
            break;
        }
    }

    void ServiceLoop()
    {
        for (;;)
        {
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                if (!m_Running)
                    return;
                ENetEvent event;
                // Time-out 0 takes what is there without waiting, since the lock is held. All
                // events are handled before DropLateHandshakes, so a request that has already
                // arrived is answered before its connection can be judged late.
                while (enet_host_service(m_Host, &event, 0) > 0)
                    HandleEvent(event);
                DropLateHandshakes();
                enet_host_flush(m_Host);
            }
            // Sleeps outside the lock; this is when the owner's calls get their turn.
            SleepMS(static_cast<unsigned>(m_SleepMilliseconds));
        }
    }

    // Guards the fields below and every use of the host. Mutable so that const getters can lock
    // it, and not recursive, so a method holding it must not call a public one that locks.
    mutable std::mutex m_Mutex;
    // Null while the peer isn't started; the public methods that use ENet test this first.
    ENetHost* m_Host = nullptr;
    std::thread m_Thread;
    bool m_Running = false;
    int m_SleepMilliseconds = 1;
    uint16_t m_MaxConnections = 0;
    unsigned m_HandshakeTimeoutMS = kDefaultHandshakeTimeoutMS;
    PeerIdentifier m_Guid;
    std::string m_Password;
    std::set<uint32_t> m_Banned;
    // Keyed by ENet's peer slot, which ENet reuses. An entry must be gone before its slot serves a
    // new connection, which would otherwise inherit the old state.
    std::map<ENetPeer*, Connection> m_Connections;
    // Owns its packets until Receive hands them out.
    std::deque<Packet*> m_Incoming;
    std::map<std::string, RPCHandler> m_Procedures;
};
} // namespace

// The peer comes back not started: Connect and Send return false until Startup succeeds.
std::unique_ptr<PeerInterface> CreatePeer()
{
    return std::make_unique<EnetPeer>();
}
} // namespace netkit
