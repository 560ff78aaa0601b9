#pragma once
// Text assets for the bridge's tests, made through the class registry as loading makes them.
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Misc/TextAsset.h"

namespace bridgetest
{
// A text asset with the instance identifier, or with a fresh one for 0.
inline TextAsset* NewTextAsset(InstanceID identifier = 0)
{
    return static_cast<TextAsset*>(
        CreateObjectOfClass(kClassTextAsset, identifier, kMemBaseObject, kCreateObjectDefault));
}
} // namespace bridgetest
