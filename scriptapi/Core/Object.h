#pragma once
// OrmelEngine.Object: the script twin of an engine object, and the script-side classes of
// the engine's object kinds that the bridge binds twins of.
//
// The twin's one stored field, m_OrmelRuntimeReferenceData, holds the engine object's
// InstanceID and its cached native address; the bridge writes both when it binds the twin
// and clears the address when the engine object goes away.
#include "platform/script_runtime/Describe.h"

namespace OrmelEngine
{
struct ReferenceData
{
    int32_t instanceID;
    void* cachedPtr;
    BREVIX_VALUETYPE(ReferenceData)
};

struct Object : brevix::Object
{
    ReferenceData m_OrmelRuntimeReferenceData;
    BREVIX_CLASS(Object)
};

struct Component : Object
{
    BREVIX_CLASS(Component)
};

struct GameObject : Object
{
    BREVIX_CLASS(GameObject)
};

struct Behaviour : Component
{
    BREVIX_CLASS(Behaviour)
};

struct BrevixBehaviour : Behaviour
{
    BREVIX_CLASS(BrevixBehaviour)
};

// An asset that holds a text or bytes.
struct TextAsset : Object
{
    BREVIX_CLASS(TextAsset)
};
} // namespace OrmelEngine
