#pragma once
// Small services of the multiplayer layer: the device's own IPv4 addresses (what a server
// publishes to the master server), an endpoint's default host, and pings: one ICMP echo to an
// address, timed on a worker thread of its own. Both system sides have a seam that tests fill:
// the interface-address list and the ping socket.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Runtime/Core/Threads/Mutex.h"
#include "platform/network_kit/NetworkKit.h"

struct ifaddrs;

// Ten slots of zero-terminated dotted IPv4 text.
const int kIPv4AddressSlots = 10;
const int kIPv4AddressSlotSize = 16;
struct IPv4AddressBlock
{
    char slots[kIPv4AddressSlots][kIPv4AddressSlotSize];
};

// The system's interface-address list; tests put their own in.
struct InterfaceAddressSystem
{
    int (*getAddresses)(ifaddrs** list);
    void (*freeAddresses)(ifaddrs* list);
};
// The previous one is returned; nullptr puts the system's back.
const InterfaceAddressSystem* SetInterfaceAddressSystem(const InterfaceAddressSystem* system);

// Clears the block and fills it with the addresses of interfaces that are up, IPv4 only,
// loopback never; at most ten. Returns the number of slots filled.
int GetLocalIPv4Addresses(IPv4AddressBlock& block);

// The endpoint's dotted address without its port, as the kit's connect takes it.
std::string EndpointHost(const netkit::SystemAddress& endpoint);
// The kit connects `peer` to the endpoint with the password (empty: none).
bool ConnectPeerTo(netkit::PeerInterface& peer, const netkit::SystemAddress& endpoint, const std::string& password);

// An endpoint without an address takes the default host's (the port kept); a host the kit
// cannot find logs `failureMessage` as an error.
void ResolveDefaultHost(netkit::SystemAddress& endpoint, const char* defaultHost, const char* failureMessage);

// One ping: time in milliseconds (-1 while unknown or failed), whether it is done, and the
// dotted address; shared by the main thread and the ping worker, each holding a reference.
// Time, done and the address are only touched under the record's mutex.
class PingTime
{
public:
    explicit PingTime(const std::string& address);
    PingTime(const PingTime&) = delete;
    PingTime& operator=(const PingTime&) = delete;

    void Retain();
    // The last reference destroys the record, the mutex let go first.
    void Release();

    int GetTime();
    bool IsDone();
    std::string GetAddress();
    void SetResult(int time, bool done);

private:
    ~PingTime() = default;

    int m_Time = -1;
    bool m_Done = false;
    std::string m_Address;
    int m_References = 1;
    Mutex m_Mutex;
};

// The ping socket's system calls; tests put their own in (a socket that never answers).
struct PingSocketSystem
{
    // An IPv4 datagram socket of the ICMP protocol, or -1 (errno set).
    int (*open)();
    int (*setReceiveTimeout)(int socket, int seconds);
    int (*connectTo)(int socket, const char* address);
    long (*sendBytes)(int socket, const void* bytes, size_t count);
    long (*receiveBytes)(int socket, void* bytes, size_t capacity);
    int (*closeSocket)(int socket);
};
const PingSocketSystem* SetPingSocketSystem(const PingSocketSystem* system);

// The 64-byte echo request: type 8, code 0, checksum, identifier 0, sequence 0, 56 'X'.
const size_t kEchoRequestSize = 64;
void BuildEchoRequest(uint8_t (&request)[kEchoRequestSize]);
// The Internet checksum: the one's complement of the one's-complement sum of the 16-bit words,
// a trailing odd byte added as it is.
uint16_t InternetChecksum(const uint8_t* bytes, size_t count);

// The worker's body, on the ping thread: measures one echo to the record's address and
// releases the worker's reference to the record.
void PingWorker(PingTime& record);
