/*
 * Creates script data assets by handing the work to the engine in two ways. The constructor passes
 * an object that already exists to the engine, while the two factories pass a class name or a type
 * and return the object the engine gives back, unchanged.
 */
#include "scriptapi/Core/ScriptableObject.h"

#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
InternalCallSlot<void(ScriptableObject*)> s_InternalCreate(
    "OrmelEngine.ScriptableObject::Internal_CreateScriptableObject(OrmelEngine.ScriptableObject)");
InternalCallSlot<ScriptableObject*(brevix::String*)> s_CreateInstance(
    "OrmelEngine.ScriptableObject::CreateInstance(System.String)");
InternalCallSlot<ScriptableObject*(brevix::SystemType*)> s_CreateInstanceFromType(
    "OrmelEngine.ScriptableObject::CreateInstanceFromType(System.Type)");
}

void ScriptableObject::ctor()
{
    // The object itself is the argument, so the native side is set up for this instance and
    // nothing is returned.
    Internal_CreateScriptableObject(this);
}

void ScriptableObject::Internal_CreateScriptableObject(ScriptableObject* self)
{
    s_InternalCreate.Get()(self);
}

ScriptableObject* ScriptableObject::CreateInstance(brevix::String* className)
{
    return s_CreateInstance.Get()(className);
}

ScriptableObject* ScriptableObject::CreateInstanceFromType(brevix::SystemType* type)
{
    return s_CreateInstanceFromType.Get()(type);
}

BREVIX_DEFINE_CLASS(ScriptableObject, Object, kEngineImage, kEngineNamespace, "ScriptableObject", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddCtor<&ScriptableObject::ctor>();
    d.AddMethod<&ScriptableObject::CreateInstance>("CreateInstance", kMethodPublic, {"className"});
    // Scripts see this as a second CreateInstance overload, told apart by its System.Type
    // parameter; only the C++ name and the engine call's name differ.
    d.AddMethod<&ScriptableObject::CreateInstanceFromType>("CreateInstance", kMethodPublic, {"type"});
    d.AddMethod<&ScriptableObject::Internal_CreateScriptableObject>("Internal_CreateScriptableObject",
                                                                    kMethodPrivate, {"self"});
}
} // namespace OrmelEngine
