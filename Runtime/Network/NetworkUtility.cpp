#include "Runtime/Network/NetworkUtility.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "Runtime/Core/Log/LogMessage.h"

namespace NetworkUtilitySystem
{
int SystemGetAddresses(ifaddrs** list)
{
    return getifaddrs(list);
}

void SystemFreeAddresses(ifaddrs* list)
{
    freeifaddrs(list);
}

const InterfaceAddressSystem s_SystemAddresses = {SystemGetAddresses, SystemFreeAddresses};
const InterfaceAddressSystem* s_Addresses = &s_SystemAddresses;

int SystemOpenPing()
{
    // Unprivileged: the system answers echoes on a datagram socket without raw-socket rights,
    // where its settings allow the user's group.
    return socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
}

int SystemSetReceiveTimeout(int socketID, int seconds)
{
    timeval timeout{};
    timeout.tv_sec = seconds;
    return setsockopt(socketID, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
}

int SystemConnect(int socketID, const char* address)
{
    sockaddr_in target{};
    target.sin_family = AF_INET;
    if (inet_pton(AF_INET, address, &target.sin_addr) != 1)
    {
        errno = EINVAL;
        return -1;
    }
    return connect(socketID, reinterpret_cast<const sockaddr*>(&target), sizeof(target));
}

long SystemSend(int socketID, const void* bytes, size_t count)
{
    return static_cast<long>(send(socketID, bytes, count, 0));
}

long SystemReceive(int socketID, void* bytes, size_t capacity)
{
    return static_cast<long>(recv(socketID, bytes, capacity, 0));
}

int SystemClose(int socketID)
{
    return close(socketID);
}

const PingSocketSystem s_SystemPing = {SystemOpenPing, SystemSetReceiveTimeout, SystemConnect,
                                       SystemSend,     SystemReceive,           SystemClose};
const PingSocketSystem* s_Ping = &s_SystemPing;

// A system error on the standard error stream, its explanation appended.
void PrintSystemError(const char* text)
{
    const int error = errno;
    fprintf(stderr, "%s: %s\n", text, strerror(error));
}
} // namespace NetworkUtilitySystem

const InterfaceAddressSystem* SetInterfaceAddressSystem(const InterfaceAddressSystem* system)
{
    const InterfaceAddressSystem* previous = NetworkUtilitySystem::s_Addresses;
    NetworkUtilitySystem::s_Addresses = system != nullptr ? system : &NetworkUtilitySystem::s_SystemAddresses;
    return previous;
}

const PingSocketSystem* SetPingSocketSystem(const PingSocketSystem* system)
{
    const PingSocketSystem* previous = NetworkUtilitySystem::s_Ping;
    NetworkUtilitySystem::s_Ping = system != nullptr ? system : &NetworkUtilitySystem::s_SystemPing;
    return previous;
}

int GetLocalIPv4Addresses(IPv4AddressBlock& block)
{
    memset(&block, 0, sizeof(block));
    ifaddrs* list = nullptr;
    if (NetworkUtilitySystem::s_Addresses->getAddresses(&list) != 0)
    {
        NetworkUtilitySystem::PrintSystemError("Error getting interface addresses");
        return 0;
    }
    int count = 0;
    for (ifaddrs* entry = list; entry != nullptr && count < kIPv4AddressSlots; entry = entry->ifa_next)
    {
        if (entry->ifa_addr == nullptr || (entry->ifa_flags & IFF_UP) == 0 || entry->ifa_addr->sa_family != AF_INET)
            continue;
        char* slot = block.slots[count];
        const in_addr& address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr;
        if (inet_ntop(AF_INET, &address, slot, kIPv4AddressSlotSize) == nullptr)
        {
            PrintConsole("%s: inet_ntop failed!\n", entry->ifa_name != nullptr ? entry->ifa_name : "");
            memset(slot, 0, kIPv4AddressSlotSize);
            continue;
        }
        // Loopback is no address to publish: the next address takes the slot.
        if (strcmp(slot, "127.0.0.1") == 0)
        {
            memset(slot, 0, kIPv4AddressSlotSize);
            continue;
        }
        ++count;
    }
    NetworkUtilitySystem::s_Addresses->freeAddresses(list);
    return count;
}

std::string EndpointHost(const netkit::SystemAddress& endpoint)
{
    const std::string text = endpoint.ToString();
    return text.substr(0, text.find(':'));
}

bool ConnectPeerTo(netkit::PeerInterface& peer, const netkit::SystemAddress& endpoint, const std::string& password)
{
    return peer.Connect(EndpointHost(endpoint).c_str(), endpoint.port, password.empty() ? nullptr : password.c_str(),
                        static_cast<int>(password.size()));
}

void ResolveDefaultHost(netkit::SystemAddress& endpoint, const char* defaultHost, const char* failureMessage)
{
    if (endpoint.binaryAddress != 0)
        return;
    const std::string found = netkit::LookupHostAddress(defaultHost);
    netkit::SystemAddress resolved;
    if (found.empty() || !resolved.SetFromString((found + ":" + std::to_string(endpoint.port)).c_str()))
    {
        ErrorString(failureMessage);
        return;
    }
    endpoint.binaryAddress = resolved.binaryAddress;
}

PingTime::PingTime(const std::string& address) : m_Address(address)
{
}

void PingTime::Retain()
{
    MutexAutoLock lock(m_Mutex);
    ++m_References;
}

void PingTime::Release()
{
    bool last = false;
    {
        MutexAutoLock lock(m_Mutex);
        last = --m_References == 0;
    }
    if (last)
        delete this;
}

int PingTime::GetTime()
{
    MutexAutoLock lock(m_Mutex);
    return m_Time;
}

bool PingTime::IsDone()
{
    MutexAutoLock lock(m_Mutex);
    return m_Done;
}

std::string PingTime::GetAddress()
{
    MutexAutoLock lock(m_Mutex);
    return m_Address;
}

void PingTime::SetResult(int time, bool done)
{
    MutexAutoLock lock(m_Mutex);
    m_Time = time;
    m_Done = done;
}

uint16_t InternetChecksum(const uint8_t* bytes, size_t count)
{
    uint32_t sum = 0;
    size_t i = 0;
    for (; i + 1 < count; i += 2)
        sum += static_cast<uint32_t>(bytes[i] << 8 | bytes[i + 1]);
    if (i < count)
        sum += bytes[i];
    while ((sum >> 16) != 0)
        sum = (sum & 0xFFFFu) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

void BuildEchoRequest(uint8_t (&request)[kEchoRequestSize])
{
    memset(request, 0, sizeof(request));
    request[0] = 8;
    memset(request + 8, 'X', kEchoRequestSize - 8);
    const uint16_t checksum = InternetChecksum(request, kEchoRequestSize);
    request[2] = static_cast<uint8_t>(checksum >> 8);
    request[3] = static_cast<uint8_t>(checksum);
}

void PingWorker(PingTime& record)
{
    using NetworkUtilitySystem::PrintSystemError;
    const PingSocketSystem& system = *NetworkUtilitySystem::s_Ping;
    record.SetResult(-1, false);
    const std::string address = record.GetAddress();
    if (address.empty())
    {
        ErrorString("No IP present in PingTime structure.");
        record.Release();
        return;
    }
    const int socketID = system.open();
    if (socketID < 0)
    {
        PrintSystemError("Ping: Error creating socket");
        record.Release();
        return;
    }
    auto fail = [&](const char* text) {
        PrintSystemError(text);
        system.closeSocket(socketID);
        record.Release();
    };
    if (system.setReceiveTimeout(socketID, 1) != 0)
        return fail("Ping: Error setting socket options");
    if (system.connectTo(socketID, address.c_str()) != 0)
        return fail("Ping: Error during connect");
    uint8_t request[kEchoRequestSize];
    BuildEchoRequest(request);
    const uint64_t start = netkit::GetTimeMS();
    if (system.sendBytes(socketID, request, sizeof(request)) < static_cast<long>(sizeof(request)))
        return fail("Ping: Error sending ICMP packet");
    uint8_t reply[kEchoRequestSize];
    const long received = system.receiveBytes(socketID, reply, sizeof(reply));
    int result = -1;
    if (received < 0)
        PrintSystemError("Ping: Error receiving ICMP packet response. Possibly a timeout.");
    else if (received == 0)
    {
        PrintConsole("Ping: Nothing to receive\n");
        system.closeSocket(socketID);
        record.Release();
        return;
    }
    else
        result = static_cast<int>(netkit::GetTimeMS() - start);
    if (system.closeSocket(socketID) != 0)
        PrintSystemError("Ping: Error closing socket");
    record.SetResult(result, true);
    record.Release();
}
