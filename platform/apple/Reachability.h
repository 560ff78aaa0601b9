#pragma once
// Whether the internet can be reached, as the script API numbers it
// (OrmelEngine.NetworkReachability): 0 not reachable, 1 through the carrier's data network,
// 2 through a local area network. A desktop has no carrier network: 2 while an interface
// other than the loopback is up and running with an IPv4 or IPv6 address, else 0. Tests set
// the answer.

namespace apple
{
inline constexpr int kNotReachable = 0;
inline constexpr int kReachableViaCarrierDataNetwork = 1;
inline constexpr int kReachableViaLocalAreaNetwork = 2;

// Asked anew on every call, as the network comes and goes.
int GetInternetReachability();
// From now on the answer; -1 goes back to asking the system.
void SetInternetReachability(int reachability);
} // namespace apple
