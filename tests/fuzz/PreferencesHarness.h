#pragma once
// Drives the saved data with data from outside: a stored value put under a key's hashed name
// and read through every getter of the encrypted preferences and of their typed values and
// arrays (in all four mode combinations); a packed array's text stored through the encrypted
// store and read through every array and value getter; a whole preference file read by the
// user defaults' loader; a settings text applied over the secrets; the kart energy's stored
// deadline through the energy bar's start; and cloud integers through the wallet's getters. No input may raise
// out of a getter, crash, hang or allocate without bound: damaged values read as defaults
// with a logged error. The fuzz target and the corpus test run the same code, in a process
// started as the player starts it (support/GameProcess.h).

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct PreferencesFuzzReport
{
    // The script exception that escaped a getter ("" when none did, as it must be).
    std::string raised;
    // Getters that answered something other than their default or an empty array.
    int read = 0;
};

// Input: a selector byte (mod 6: 0 a stored value, 1 a packed array's text, 2 a preference
// file, 3 a settings text, 4 the kart energy's stored repair deadline read by the hub's energy
// bar at start, 5 a cloud value under the wallet's keys read by its getters), then the data,
// as UTF-8 text for all but the third.
PreferencesFuzzReport RunPreferencesInput(const uint8_t* data, size_t size);

// Seed inputs by name.
std::vector<std::pair<const char*, std::vector<uint8_t>>> PreferencesSeeds();
