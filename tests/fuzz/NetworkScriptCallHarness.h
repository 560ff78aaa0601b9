#pragma once
// Remote calls to a script from outside: the first input byte (modulo 20) picks the script
// method (one per parameter type a call carries, arrays of each element type, and one of mixed
// types), the second the call's mode bits; the rest are the call's parameter bits after its
// header. The call reaches a network manager acting as server through its peer and is
// delivered to a script behaviour. First bytes 18 and 19 give the rest as the body of an
// initial state (128) or of an update (127, after an initial state of the harness's) to a
// view observing a script, which reads it in "OnSerializeNetworkView". The fuzz target and the
// corpus test run the same code.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Sets up the script image, the manager with one client and the receiving behaviour, once.
void StartNetworkScriptCallFuzzing();

// How many calls the script ran so far.
int RunNetworkScriptCall(const uint8_t* data, size_t size);

// Seed inputs that the script runs, by name.
std::vector<std::pair<const char*, std::vector<uint8_t>>> NetworkScriptCallSeeds();
