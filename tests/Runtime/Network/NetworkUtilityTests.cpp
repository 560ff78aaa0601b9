// The multiplayer layer's small services: the device's IPv4 addresses from an interface list
// the test fills, an endpoint's default host, the echo request's bytes, and pings through a
// socket the test stands in for (one that never answers, one that answers when told) and
// through the system's own on loopback.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkUtility.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Network/FakePeer.h"

namespace networkutilitytest
{
// An interface list of the test's: entries with a name, flags and an address of a family.
struct FakeInterfaces
{
    struct Entry
    {
        std::string name;
        unsigned flags;
        int family;
        std::string address;
    };
    std::vector<Entry> entries;
    std::vector<ifaddrs> list;
    std::vector<sockaddr_in6> addresses;
    bool fail = false;
};
FakeInterfaces* s_Interfaces = nullptr;

int GetFakeAddresses(ifaddrs** out)
{
    FakeInterfaces& fake = *s_Interfaces;
    if (fake.fail)
    {
        errno = ENOMEM;
        return -1;
    }
    fake.list.assign(fake.entries.size(), ifaddrs{});
    fake.addresses.assign(fake.entries.size(), sockaddr_in6{});
    for (size_t i = 0; i < fake.entries.size(); ++i)
    {
        const FakeInterfaces::Entry& entry = fake.entries[i];
        ifaddrs& item = fake.list[i];
        item.ifa_name = const_cast<char*>(entry.name.c_str());
        item.ifa_flags = entry.flags;
        item.ifa_next = i + 1 < fake.entries.size() ? &fake.list[i + 1] : nullptr;
        if (entry.family == AF_INET)
        {
            auto* address = reinterpret_cast<sockaddr_in*>(&fake.addresses[i]);
            address->sin_family = AF_INET;
            inet_pton(AF_INET, entry.address.c_str(), &address->sin_addr);
            item.ifa_addr = reinterpret_cast<sockaddr*>(address);
        }
        else if (entry.family == AF_INET6)
        {
            fake.addresses[i].sin6_family = AF_INET6;
            item.ifa_addr = reinterpret_cast<sockaddr*>(&fake.addresses[i]);
        }
    }
    *out = fake.list.empty() ? nullptr : fake.list.data();
    return 0;
}
int s_Freed = 0;
void FreeFakeAddresses(ifaddrs*)
{
    ++s_Freed;
}
const InterfaceAddressSystem kFakeInterfaceSystem = {GetFakeAddresses, FreeFakeAddresses};

// A ping socket of the test's: it records the time-out it is given, and its receive either
// waits out that time-out (no answer) or waits until the test answers.
struct FakePingSocket
{
    std::atomic<int> timeoutSeconds{0};
    // The first socket opened that answers (0: none): the ping that follows a silent one is
    // started by the manager's frame as soon as the silent one ends, before the test could say so.
    std::atomic<int> answerFrom{0};
    std::atomic<bool> answered{false};
    std::atomic<int> opened{0};
    std::atomic<int> closed{0};
};
FakePingSocket* s_Socket = nullptr;

int OpenFake()
{
    ++s_Socket->opened;
    return 42;
}
int SetFakeTimeout(int, int seconds)
{
    s_Socket->timeoutSeconds = seconds;
    return 0;
}
int ConnectFake(int, const char*)
{
    return 0;
}
long SendFake(int, const void*, size_t count)
{
    return static_cast<long>(count);
}
long ReceiveFake(int, void*, size_t capacity)
{
    if (s_Socket->answerFrom > 0 && s_Socket->opened >= s_Socket->answerFrom)
    {
        for (int i = 0; i < 1000 && !s_Socket->answered; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return static_cast<long>(capacity);
    }
    // No answer: the receive waits out the socket's time-out.
    std::this_thread::sleep_for(std::chrono::seconds(s_Socket->timeoutSeconds.load()));
    errno = EAGAIN;
    return -1;
}
int CloseFake(int)
{
    ++s_Socket->closed;
    return 0;
}
const PingSocketSystem kFakePingSystem = {OpenFake, SetFakeTimeout, ConnectFake, SendFake, ReceiveFake, CloseFake};

// Frames of the manager until the condition holds, for at most `seconds`.
template <class Condition>
bool FramesUntil(NetworkManager& manager, Condition condition, double seconds)
{
    const auto start = std::chrono::steady_clock::now();
    while (!condition())
    {
        if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(seconds))
            return false;
        manager.NetworkFrameUpdate();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
} // namespace networkutilitytest

TEST(NetworkAddresses, UpIPv4InterfacesInOrderWithoutLoopbackAtMostTen)
{
    using namespace networkutilitytest;
    FakeInterfaces fake;
    s_Interfaces = &fake;
    const InterfaceAddressSystem* previous = SetInterfaceAddressSystem(&kFakeInterfaceSystem);
    fake.entries = {{"lo", IFF_UP | IFF_LOOPBACK, AF_INET, "127.0.0.1"},
                    {"eth0", IFF_UP, AF_INET, "192.168.1.20"},
                    {"eth0", IFF_UP, AF_INET6, ""},
                    {"eth1", 0, AF_INET, "10.1.1.1"},
                    {"tun0", IFF_UP, 0, ""},
                    {"wlan0", IFF_UP, AF_INET, "10.0.0.7"}};
    IPv4AddressBlock block;
    memset(&block, 0x41, sizeof(block));
    s_Freed = 0;
    ASSERT_EQ(GetLocalIPv4Addresses(block), 2);
    EXPECT_STREQ(block.slots[0], "192.168.1.20");
    EXPECT_STREQ(block.slots[1], "10.0.0.7");
    EXPECT_STREQ(block.slots[2], "");
    EXPECT_EQ(s_Freed, 1);

    // Eleven addresses keep the first ten.
    fake.entries.clear();
    for (int i = 1; i <= 11; ++i)
        fake.entries.push_back({"eth" + std::to_string(i), IFF_UP, AF_INET, "10.0.0." + std::to_string(i)});
    ASSERT_EQ(GetLocalIPv4Addresses(block), 10);
    EXPECT_STREQ(block.slots[0], "10.0.0.1");
    EXPECT_STREQ(block.slots[9], "10.0.0.10");

    // A list the system cannot give: nothing, the block cleared.
    fake.fail = true;
    EXPECT_EQ(GetLocalIPv4Addresses(block), 0);
    EXPECT_STREQ(block.slots[0], "");
    SetInterfaceAddressSystem(previous);
    s_Interfaces = nullptr;
}

TEST(NetworkAddresses, AnEndpointWithoutAnAddressTakesTheDefaultHostsAndKeepsItsPort)
{
    LogRecorder log;
    netkit::SystemAddress endpoint;
    endpoint.binaryAddress = 0;
    endpoint.port = 23466;
    ResolveDefaultHost(endpoint, "127.0.0.1", "Unable to find the master server");
    EXPECT_EQ(endpoint.ToString(), "127.0.0.1:23466");
    // One with an address is left alone; a host not found logs the message and changes nothing.
    netkit::SystemAddress kept;
    ASSERT_TRUE(kept.SetFromString("10.0.0.2:4000"));
    ResolveDefaultHost(kept, "127.0.0.1", "unused");
    EXPECT_EQ(kept.ToString(), "10.0.0.2:4000");
    netkit::SystemAddress missing;
    missing.binaryAddress = 0;
    missing.port = 9;
    ResolveDefaultHost(missing, "", "Unable to find the master server");
    EXPECT_EQ(missing.binaryAddress, 0u);
    EXPECT_EQ(log.CountContaining("Unable to find the master server"), 1) << log.Texts();
}

TEST(NetworkPing, TheEchoRequestIsType8Code0WithFiftySixXs)
{
    uint8_t request[kEchoRequestSize];
    BuildEchoRequest(request);
    const uint8_t header[8] = {8, 0, 0x4E, 0x56, 0, 0, 0, 0};
    EXPECT_EQ(0, memcmp(request, header, 8));
    for (size_t i = 8; i < kEchoRequestSize; ++i)
        EXPECT_EQ(request[i], 'X') << i;
    // The checksum over the finished request folds to zero; an odd byte counts as the high one.
    EXPECT_EQ(InternetChecksum(request, kEchoRequestSize), 0);
    const uint8_t odd[3] = {0x12, 0x34, 0x56};
    EXPECT_EQ(InternetChecksum(odd, 3), static_cast<uint16_t>(~(0x1234 + 0x56)));
}

TEST(NetworkPing, AnUnansweredPingIsDoneAfterAboutASecondAndOneRunsAtATime)
{
    using namespace networkutilitytest;
    LogRecorder log;
    FakePingSocket socket;
    s_Socket = &socket;
    const PingSocketSystem* previous = SetPingSocketSystem(&kFakePingSystem);
    FakePeer* peer = nullptr;
    NetworkManager* manager = MakeManagerOverFakePeer(LoopbackAddress(25000), peer);

    socket.answerFrom = 2;
    PingTime* silent = manager->QueuePing("10.9.8.7");
    PingTime* second = manager->QueuePing("10.9.8.6");
    EXPECT_EQ(manager->GetQueuedPingCount(), 2u);
    const auto start = std::chrono::steady_clock::now();
    manager->NetworkFrameUpdate();
    EXPECT_EQ(manager->GetQueuedPingCount(), 1u);
    // While the first runs the second waits.
    manager->NetworkFrameUpdate();
    EXPECT_EQ(manager->GetQueuedPingCount(), 1u);
    ASSERT_TRUE(FramesUntil(*manager, [&] { return silent->IsDone(); }, 10.0));
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(socket.timeoutSeconds.load(), 1);
    EXPECT_GE(waited, 0.95);
    EXPECT_EQ(silent->GetTime(), -1);

    // The second, answered, starts only now and measures the wait for its answer.
    ASSERT_TRUE(FramesUntil(*manager, [&] { return manager->GetQueuedPingCount() == 0; }, 5.0));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    socket.answered = true;
    ASSERT_TRUE(FramesUntil(*manager, [&] { return second->IsDone(); }, 5.0));
    EXPECT_GE(second->GetTime(), 20);
    EXPECT_LT(second->GetTime(), 1000);
    EXPECT_EQ(socket.opened.load(), 2);
    EXPECT_EQ(socket.closed.load(), 2);
    silent->Release();
    second->Release();

    // A queued ping the manager never started goes with it.
    manager->QueuePing("10.9.8.5")->Release();
    SetManagerInContext(kNetworkManagerSlot, nullptr);
    DeleteObject(manager);
    SetPingSocketSystem(previous);
    s_Socket = nullptr;
}

TEST(NetworkPing, AnEmptyAddressIsLoggedAndTheRecordStaysNotDone)
{
    LogRecorder log;
    PingTime* record = new PingTime("");
    record->Retain();
    PingWorker(*record);
    EXPECT_FALSE(record->IsDone());
    EXPECT_EQ(record->GetTime(), -1);
    EXPECT_EQ(log.CountContaining("No IP present in PingTime structure."), 1) << log.Texts();
    record->Release();
}

TEST(NetworkPing, TheSystemsSocketAnswersOnLoopbackOrIsRefused)
{
    // Unprivileged echo sockets depend on the system's settings: either the loopback echo
    // comes back, or the socket is refused and the record stays not done.
    PingTime* record = new PingTime("127.0.0.1");
    record->Retain();
    PingWorker(*record);
    if (record->IsDone())
    {
        EXPECT_GE(record->GetTime(), 0);
        EXPECT_LT(record->GetTime(), 1000);
    }
    else
        EXPECT_EQ(record->GetTime(), -1);
    record->Release();
}
