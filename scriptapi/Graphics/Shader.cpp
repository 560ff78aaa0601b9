/*
 * Connects the script class Shader to the engine's native calls: a method fetches the function
 * from its slot and forwards its arguments, and the description at the end registers the methods
 * for scripts. The slot text, the slot's function type and the registration must agree.
 */
#include "scriptapi/Graphics/Shader.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
InternalCallSlot<Shader*(brevix::String*)> s_Find("OrmelEngine.Shader::Find(System.String)");
InternalCallSlot<bool(Shader*)> s_GetIsSupported("OrmelEngine.Shader::get_isSupported()");
// Static calls have no receiver, so the function type holds just the script parameters;
// get_isSupported above is the one call here that takes a Shader.
InternalCallSlot<void(int32_t)> s_SetGlobalMaximumLOD("OrmelEngine.Shader::set_globalMaximumLOD(System.Int32)");
InternalCallSlot<int32_t(brevix::String*)> s_PropertyToID("OrmelEngine.Shader::PropertyToID(System.String)");
InternalCallSlot<void()> s_WarmupAllShaders("OrmelEngine.Shader::WarmupAllShaders()");
} // namespace

Shader* Shader::Find(brevix::String* name) { return s_Find.Get()(name); }
bool Shader::get_isSupported() { return s_GetIsSupported.Get()(this); }
void Shader::set_globalMaximumLOD(int32_t lod) { s_SetGlobalMaximumLOD.Get()(lod); }
int32_t Shader::PropertyToID(brevix::String* name) { return s_PropertyToID.Get()(name); }
void Shader::WarmupAllShaders() { s_WarmupAllShaders.Get()(); }

BREVIX_DEFINE_CLASS(Shader, Object, kEngineImage, kEngineNamespace, "Shader", kSealedClassFlags)
{
    using namespace brevix;
    constexpr uint32_t kStatic = kMethodPublic | kMethodStatic;
    AddBinding<&Shader::Find>(d, "Find", kStatic, {"name"});
    AddBinding<&Shader::get_isSupported>(d, "get_isSupported", kMethodPublic | kMethodSpecialName);
    // A static property setter needs both flag sets. Scripts see the parameter as "value",
    // whatever the C++ declaration calls it.
    AddBinding<&Shader::set_globalMaximumLOD>(d, "set_globalMaximumLOD", kStatic | kMethodSpecialName, {"value"});
    AddBinding<&Shader::PropertyToID>(d, "PropertyToID", kStatic, {"name"});
    AddBinding<&Shader::WarmupAllShaders>(d, "WarmupAllShaders", kStatic);
}
} // namespace OrmelEngine
