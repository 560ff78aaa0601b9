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
//
// The network manager over its stand-in peer, and the object whose view the packet modes
// update, are made once and set back after each input to a new one's state.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct NetworkFuzzReport
{
    // Values read whole and packets dispatched.
    int valuesRead = 0;
    int packets = 0;
    // The packets the manager's peer sent for the input: their targets, kinds and lengths.
    uint64_t sentDigest = 0;
    // The input's remote destroy took the object the view it updates is on (the harness makes a
    // new one for the next input).
    bool objectDestroyed = false;
};

NetworkFuzzReport DispatchNetworkInput(const uint8_t* data, size_t size);

// The state an input of the mode (its first byte) meets, in words; made ready as for an input.
std::string DescribeNetworkFuzzStage(uint8_t mode);
// Destroys what the inputs share: the next input finds everything new.
void ReleaseNetworkFuzzStage();

// Seed inputs that reach the working paths, by name.
std::vector<std::pair<const char*, std::vector<uint8_t>>> NetworkSeeds();
