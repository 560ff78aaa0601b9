/*
 * Answers whether a network is reachable from the state of the local interfaces, without sending
 * anything, unless a fixed answer has been set.
 */
#include "platform/apple/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <atomic>

namespace apple
{
namespace
{
// Negative means no fixed answer, so storing -1 returns to asking the system.
std::atomic<int> s_Override{-1};

int AskTheSystem()
{
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return kNotReachable;
    int reachability = kNotReachable;
    for (ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next)
    {
        if (entry->ifa_addr == nullptr)
            continue;
        int family = entry->ifa_addr->sa_family;
        unsigned flags = entry->ifa_flags;
        // Loopback is up even without a network, so it must not count; the first other running
        // IPv4 or IPv6 interface settles it.
        if ((family == AF_INET || family == AF_INET6) && (flags & IFF_UP) && (flags & IFF_RUNNING) &&
            !(flags & IFF_LOOPBACK))
        {
            reachability = kReachableViaLocalAreaNetwork;
            break;
        }
    }
    freeifaddrs(interfaces);
    return reachability;
}
} // namespace

int GetInternetReachability()
{
    int fixed = s_Override.load(std::memory_order_acquire);
    return fixed >= 0 ? fixed : AskTheSystem();
}

void SetInternetReachability(int reachability)
{
    s_Override.store(reachability, std::memory_order_release);
}
} // namespace apple
