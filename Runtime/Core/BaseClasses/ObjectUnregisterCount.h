#pragma once
// Moves each time an object leaves the identifier map (main thread). While it stays the same, an
// address once found for an identifier is still that identifier's object: a hot path may keep
// the address with the identifier and this count instead of looking the map up at every use.
#include <cstdint>

uint32_t GetObjectUnregisterCount();
