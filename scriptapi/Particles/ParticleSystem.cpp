/*
 * Passes script calls on a particle system to native bindings and adds the hierarchy walk that
 * lets Play and Stop reach the systems below. When children are asked for, GetParticleSystems
 * first collects the whole set into an array, and only then is each system started or stopped
 * through its own binding. The other calls go straight through a slot whose signature string names
 * the native function. The class description at the end registers the methods under the names
 * scripts see, so a changed signature has to change in slot, method and description together.
 */
#include "scriptapi/Particles/ParticleSystem.h"

#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
// Adjacent literals are joined at compile time: ("Internal_Stop", "") gives
// "OrmelEngine.ParticleSystem::Internal_Stop()". Several parameter types go into one literal,
// separated by commas without spaces.
#define ORMEL_PARTICLE_CALL(name, args) "OrmelEngine.ParticleSystem::" name "(" args ")"

InternalCallSlot<void(ParticleSystem*)> s_Play(ORMEL_PARTICLE_CALL("Internal_Play", ""));
InternalCallSlot<void(ParticleSystem*)> s_Stop(ORMEL_PARTICLE_CALL("Internal_Stop", ""));
// This binding is static, so the receiver is listed in the signature as its first parameter. For
// the instance bindings the receiver shows only in the slot's C++ type.
InternalCallSlot<void(ParticleSystem*, int32_t)> s_Emit(
    ORMEL_PARTICLE_CALL("INTERNAL_CALL_Emit", "OrmelEngine.ParticleSystem,System.Int32"));
InternalCallSlot<bool(ParticleSystem*)> s_GetIsPlaying(ORMEL_PARTICLE_CALL("get_isPlaying", ""));
InternalCallSlot<bool(ParticleSystem*)> s_GetEnableEmission(ORMEL_PARTICLE_CALL("get_enableEmission", ""));
InternalCallSlot<void(ParticleSystem*, bool)> s_SetEnableEmission(
    ORMEL_PARTICLE_CALL("set_enableEmission", "System.Boolean"));
InternalCallSlot<float(ParticleSystem*)> s_GetEmissionRate(ORMEL_PARTICLE_CALL("get_emissionRate", ""));
InternalCallSlot<void(ParticleSystem*, float)> s_SetEmissionRate(
    ORMEL_PARTICLE_CALL("set_emissionRate", "System.Single"));
InternalCallSlot<void(ParticleSystem*, Color&)> s_SetStartColor(
    ORMEL_PARTICLE_CALL("INTERNAL_set_startColor", "OrmelEngine.Color&"));

#undef ORMEL_PARTICLE_CALL

// Leaves a null enumerator, or one that isn't IDisposable, alone, so both exits of the walk can
// call it without a test of their own.
void DisposeWhenDisposable(brevix::Object* enumerator)
{
    if (enumerator != nullptr && brevix::IsInstanceOf(enumerator, brevix::IDisposable::StaticClass()))
        brevix::DisposeObject(enumerator);
}
} // namespace

void ParticleSystem::Play(bool withChildren)
{
    if (!withChildren)
    {
        Internal_Play();
        return;
    }
    // A destroyed system makes GetParticleSystems answer null, and NotNull raises on that before
    // anything is started. The array is finished by the time the first system plays, so playing
    // can't disturb the enumeration.
    for (ParticleSystem* system : *brevix::NotNull(GetParticleSystems(this)))
        brevix::NotNull(system)->Internal_Play();
}

void ParticleSystem::Stop(bool withChildren)
{
    if (!withChildren)
    {
        Internal_Stop();
        return;
    }
    for (ParticleSystem* system : *brevix::NotNull(GetParticleSystems(this)))
        brevix::NotNull(system)->Internal_Stop();
}

brevix::Array<ParticleSystem*>* ParticleSystem::GetParticleSystems(ParticleSystem* root)
{
    // op_Implicit tests whether the object is alive, so a destroyed system fails here even when
    // its pointer isn't null.
    if (!Object::op_Implicit(root))
        return nullptr;
    brevix::List<ParticleSystem*>* list = brevix::List<ParticleSystem*>::Create();
    // The root is added by hand because the recursion only adds systems it finds on children.
    list->Add(root);
    GetDirectParticleSystemChildrenRecursive(root->get_transform(), list);
    return list->ToArray();
}

// Appends to the one list that all levels of the recursion share. With systems on a root, its
// children A and B, and A's child A1, the list ends as root, A, A1, B. Take the system off A and
// A1 is no longer reached, which leaves root, B.
void ParticleSystem::GetDirectParticleSystemChildrenRecursive(Transform* transform,
                                                             brevix::List<ParticleSystem*>* particleSystems)
{
    brevix::Object* enumerator = brevix::NotNull(transform)->GetEnumerator();
    // The enumerator is let go also when the walk leaves by an exception.
    try
    {
        while (brevix::EnumeratorMoveNext(enumerator))
        {
            brevix::Object* current = brevix::EnumeratorCurrent(enumerator);
            // The enumerator yields plain objects and static_cast checks nothing, so the type is
            // tested first. Null passes this test, as in a managed cast, and is stopped by NotNull
            // below.
            if (current != nullptr && !brevix::IsInstanceOf(current, Transform::StaticClass()))
                brevix::RaiseInvalidCast();
            Transform* child = static_cast<Transform*>(current);
            // A child without a system ends the walk along its branch.
            ParticleSystem* system = brevix::NotNull(child)->get_gameObject()->GetComponent<ParticleSystem>();
            if (Object::op_Implicit(system))
            {
                // Added before its children are visited, which keeps a parent ahead of its
                // descendants.
                particleSystems->Add(system);
                GetDirectParticleSystemChildrenRecursive(child, particleSystems);
            }
        }
    }
    catch (...)
    {
        DisposeWhenDisposable(enumerator);
        throw;
    }
    // The normal exit disposes outside the try block, so an exception raised by the disposal
    // itself can't cause a second one.
    DisposeWhenDisposable(enumerator);
}

void ParticleSystem::Internal_Play() { s_Play.Get()(this); }
void ParticleSystem::Internal_Stop() { s_Stop.Get()(this); }
void ParticleSystem::INTERNAL_CALL_Emit(ParticleSystem* self, int32_t count) { s_Emit.Get()(self, count); }
bool ParticleSystem::get_isPlaying() { return s_GetIsPlaying.Get()(this); }
bool ParticleSystem::get_enableEmission() { return s_GetEnableEmission.Get()(this); }
void ParticleSystem::set_enableEmission(bool value) { s_SetEnableEmission.Get()(this, value); }
float ParticleSystem::get_emissionRate() { return s_GetEmissionRate.Get()(this); }
void ParticleSystem::set_emissionRate(float value) { s_SetEmissionRate.Get()(this, value); }
void ParticleSystem::INTERNAL_set_startColor(Color& value) { s_SetStartColor.Get()(this, value); }

BREVIX_DEFINE_CLASS(ParticleSystem, Component, kEngineImage, kEngineNamespace, "ParticleSystem", kSealedClassFlags)
{
    using namespace brevix;
    using Self = ParticleSystem;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    // The static_cast picks one of the two overloads. Index 0 is withChildren, and its default
    // "true" has to agree with what the form without arguments passes.
    AddParameterDefaultValue(d.AddMethod<static_cast<void (Self::*)(bool)>(&Self::Play)>("Play", kMethodPublic,
                                                                                         {"withChildren"}),
                             0, "true");
    MarkExcludeFromDocs(d.AddMethod<static_cast<void (Self::*)()>(&Self::Play)>("Play", kMethodPublic));
    AddParameterDefaultValue(d.AddMethod<static_cast<void (Self::*)(bool)>(&Self::Stop)>("Stop", kMethodPublic,
                                                                                         {"withChildren"}),
                             0, "true");
    MarkExcludeFromDocs(d.AddMethod<static_cast<void (Self::*)()>(&Self::Stop)>("Stop", kMethodPublic));
    AddBinding<&Self::Internal_Play>(d, "Internal_Play", kMethodPrivate);
    AddBinding<&Self::Internal_Stop>(d, "Internal_Stop", kMethodPrivate);
    AddBinding<&Self::get_isPlaying>(d, "get_isPlaying", kProperty);
    d.AddMethod<&Self::Emit>("Emit", kMethodPublic, {"count"});
    AddBinding<&Self::INTERNAL_CALL_Emit>(d, "INTERNAL_CALL_Emit", kMethodPrivate | kMethodStatic, {"self", "count"});
    AddBinding<&Self::get_enableEmission>(d, "get_enableEmission", kProperty);
    AddBinding<&Self::set_enableEmission>(d, "set_enableEmission", kProperty, {"value"});
    AddBinding<&Self::get_emissionRate>(d, "get_emissionRate", kProperty);
    AddBinding<&Self::set_emissionRate>(d, "set_emissionRate", kProperty, {"value"});
    d.AddMethod<&Self::set_startColor>("set_startColor", kProperty, {"value"});
    AddBinding<&Self::INTERNAL_set_startColor>(d, "INTERNAL_set_startColor", kMethodPrivate, {"value"});
    d.AddMethod<&Self::GetParticleSystems>("GetParticleSystems", kMethodPrivate | kMethodStatic, {"root"});
    d.AddMethod<&Self::GetDirectParticleSystemChildrenRecursive>(
        "GetDirectParticleSystemChildrenRecursive", kMethodPrivate | kMethodStatic, {"transform", "particleSystems"});
}
} // namespace OrmelEngine
