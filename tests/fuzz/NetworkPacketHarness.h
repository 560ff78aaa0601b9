#pragma once
// Drives the legacy multiplayer layer with bytes from outside. The first byte (modulo 9) picks
// the reader: 0 the view-id read, 1 the state packer's reads against a previous state, 2 and 3
// a packet dispatched by a network manager acting as server (2) or client (3) with a network
// view observing a transform registered; 4 and 5 a packet to a client whose view observes a
// rigid body on the physics kit (4) or a legacy animation of two states (5), after an initial
// state the harness sends itself; 6 a connection tester's reply (the next byte even: to a
// NAT-type test, odd: to the port test); 7 a packet from the proxy to a server using it; 8 a
// master server's reply (the next byte even: to a client's host-list query, odd: to a
// registered server). The fuzz target and the corpus test run the same code.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct NetworkFuzzReport
{
    // Values read whole and packets dispatched.
    int valuesRead = 0;
    int packets = 0;
};

NetworkFuzzReport DispatchNetworkInput(const uint8_t* data, size_t size);

// Seed inputs that reach the working paths, by name.
std::vector<std::pair<const char*, std::vector<uint8_t>>> NetworkSeeds();
