#pragma once
// The script side of the cloud key-value store's native plug-in, as far as the wallet writes
// its values there. The plug-in's entry points are imported from the statically linked
// "__Internal".
#include <cstdint>

#include "platform/script_runtime/Describe.h"

namespace Game
{
struct CloudStorage : brevix::Object
{
    static void SetInt(brevix::String* key, int32_t value);
    BREVIX_CLASS(CloudStorage)
};
} // namespace Game
