#pragma once
// Arrays for callers that write every element before anything reads the array (a binding that
// copies a block of native data into a new script array): the runtime does not clear elements
// without references first, as the copy writes every byte. Elements with references always are,
// for the collector.
#include <cstdint>

#include "platform/script_runtime/Object.h"

namespace brevix {
ArrayBase* NewArrayForFilling(Class* elementClass, uint64_t length);
} // namespace brevix
