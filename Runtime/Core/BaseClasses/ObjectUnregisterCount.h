#pragma once
// Moves each time an object leaves the identifier map (main thread). While it stays the same, an
// address once found for an identifier is still that identifier's object: a hot path may keep
// the address with the identifier and this count instead of looking the map up at every use.
#include <cstdint>

uint32_t GetObjectUnregisterCount();

// Moves each time an object enters the identifier map, on any thread. While it stays the same, no
// object was made or read since: a walk over every object of a class finds what it found before,
// less the objects destroyed since.
uint32_t GetObjectRegisterCount();
