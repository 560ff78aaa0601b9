/*
 * Answers script queries about the device and its graphics hardware by forwarding each one to an
 * internal call. One list macro names every getter with its result type and is expanded twice:
 * first into the function bodies, then into the class description. An entry added to the list gets
 * both, but still needs its own declaration in the header.
 */
#include "scriptapi/Core/SystemInfo.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
// Each getter binds the internal call of its own name.
#define ORMEL_SYSTEM_INFO_GETTERS(GETTER)        \
    GETTER(brevix::String*, operatingSystem)     \
    GETTER(brevix::String*, processorType)       \
    GETTER(int32_t, processorCount)              \
    GETTER(int32_t, systemMemorySize)            \
    GETTER(int32_t, graphicsMemorySize)          \
    GETTER(brevix::String*, graphicsDeviceName)  \
    GETTER(brevix::String*, graphicsDeviceVendor) \
    GETTER(int32_t, graphicsDeviceID)            \
    GETTER(int32_t, graphicsDeviceVendorID)      \
    GETTER(brevix::String*, graphicsDeviceVersion) \
    GETTER(int32_t, graphicsShaderLevel)         \
    GETTER(bool, supportsRenderTextures)         \
    GETTER(bool, supportsImageEffects)           \
    GETTER(brevix::String*, deviceUniqueIdentifier) \
    GETTER(brevix::String*, deviceName)          \
    GETTER(brevix::String*, deviceModel)

// The # operator turns the name into text, so processorCount gives the call name
// "OrmelEngine.SystemInfo::get_processorCount()". Each getter holds its own static slot, built on
// that getter's first call and kept for later ones.
#define ORMEL_SYSTEM_INFO_DEFINE_GETTER(Result, name)                                                  \
    Result SystemInfo::get_##name()                                                                    \
    {                                                                                                  \
        static InternalCallSlot<Result()> slot("OrmelEngine.SystemInfo::get_" #name "()");             \
        return slot.Get()();                                                                           \
    }
ORMEL_SYSTEM_INFO_GETTERS(ORMEL_SYSTEM_INFO_DEFINE_GETTER)
#undef ORMEL_SYSTEM_INFO_DEFINE_GETTER

BREVIX_DEFINE_CLASS(SystemInfo, brevix::Object, kEngineImage, kEngineNamespace, "SystemInfo", kStaticClassFlags)
{
// The getter's address is a template argument here, so the entry must name a declared static
// member.
#define ORMEL_SYSTEM_INFO_DESCRIBE_GETTER(Result, name) \
    AddBinding<&SystemInfo::get_##name>(d, "get_" #name, brevix::kMethodPublic | brevix::kMethodSpecialName);
    ORMEL_SYSTEM_INFO_GETTERS(ORMEL_SYSTEM_INFO_DESCRIBE_GETTER)
#undef ORMEL_SYSTEM_INFO_DESCRIBE_GETTER
}
#undef ORMEL_SYSTEM_INFO_GETTERS
} // namespace OrmelEngine
