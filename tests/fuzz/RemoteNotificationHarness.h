#pragma once
// Drives a remote notification's payload from outside: the bytes as JSON turned into
// property-list values, then into the received notification's record. Whatever the bytes, the
// payload is read or refused with an error naming it, never a crash, a hang or unbounded
// memory, and the record never holds "aps" among its user info.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct RemoteNotificationFuzzReport
{
    bool parsed = false;
    // Values read, nested ones included.
    int values = 0;
    // A record with user info, or the alert body it read.
    bool userInfo = false;
    bool alert = false;
    // A refused payload whose error does not name it, or a record holding "aps" as user info:
    // faults.
    bool fault = false;
};

RemoteNotificationFuzzReport RunRemoteNotificationInput(const uint8_t* data, size_t size);

// Seed inputs by name.
std::vector<std::pair<const char*, std::vector<uint8_t>>> RemoteNotificationSeeds();
