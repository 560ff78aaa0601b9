#pragma once
// The script side of the cloud key-value store's native plug-in: the wallet's writes, and the
// reads of the keys that are read from the cloud first. The plug-in's entry points are
// imported from the statically linked "__Internal".
#include <cstdint>

#include "platform/script_runtime/Describe.h"

namespace Game
{
struct CloudStorage : brevix::Object
{
    static void SetInt(brevix::String* key, int32_t value);
    static void SetString(brevix::String* key, brevix::String* value);
    BREVIX_CLASS(CloudStorage)
};

struct iCloudBinding : brevix::Object
{
    static bool hasKey(brevix::String* aKey);
    // The stored integer; 0 when the key holds none.
    static int32_t intForKey(brevix::String* aKey);
    // The stored text; the empty text when the key holds none.
    static brevix::String* stringForKey(brevix::String* aKey);
    BREVIX_CLASS(iCloudBinding)
};
} // namespace Game
