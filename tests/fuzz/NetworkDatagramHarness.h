#pragma once
// Feeds bytes from outside to a network manager listening as a server on 127.0.0.1 over the
// kit's real peers, with a good client connected and a server view observing a transform that
// the client follows. An input is a run of records, each a kind byte, a length byte and that
// many bytes (the last record takes what is left): an even kind sends the bytes as one UDP
// datagram from a plain socket to the server's port, an odd kind as one message from a hostile
// peer that finished the kit's handshake (connected again when the server dropped it). After
// each input the server view moves and the good client must read the new position within a
// bound. The fuzz target and the corpus test run the same code.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct DatagramFuzzReport
{
    int datagrams = 0;
    int messages = 0;
    // The good client stayed a player and followed the server's view after the input.
    bool served = false;
    // The hostile peer's refused messages the server counts for this input.
    int hostileRefusals = 0;
};

DatagramFuzzReport FeedListeningServer(const uint8_t* data, size_t size);
// Disconnects and frees what the first input set up.
void StopListeningServer();

// Seed inputs, by name.
std::vector<std::pair<const char*, std::vector<uint8_t>>> DatagramSeeds();
