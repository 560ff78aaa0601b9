/*
 * Lets scripts control a native particle emitter and registers both the emitter class and the
 * Particle value type. Most emitter members are one-line forwards through a call slot keyed by the
 * method's signature, with the emitter passed as the receiver. Emit() is the exception: it reads
 * the emission range, picks a count and hands it to Emit2. The emitter's settings live on the
 * native side, so each read or write here is a native call.
 */
#include "scriptapi/Particles/ParticleEmitter.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Random.h"

namespace OrmelEngine
{
namespace
{
// Builds a signature from adjacent string literals, which the compiler joins: "set_emit" with
// "System.Boolean" becomes OrmelEngine.ParticleEmitter::set_emit(System.Boolean). Both arguments
// must therefore be literals, and an empty one stands for no parameters. The macro is undefined
// again after the slots.
#define ORMEL_EMITTER_CALL(name, args) "OrmelEngine.ParticleEmitter::" name "(" args ")"

InternalCallSlot<bool(ParticleEmitter*)> s_GetEmit(ORMEL_EMITTER_CALL("get_emit", ""));
InternalCallSlot<void(ParticleEmitter*, bool)> s_SetEmit(ORMEL_EMITTER_CALL("set_emit", "System.Boolean"));
InternalCallSlot<float(ParticleEmitter*)> s_GetMinEnergy(ORMEL_EMITTER_CALL("get_minEnergy", ""));
// The type in the text and the slot's C++ signature have to agree, System.Single with float here,
// because the compiler does not compare them.
InternalCallSlot<void(ParticleEmitter*, float)> s_SetMinEnergy(ORMEL_EMITTER_CALL("set_minEnergy", "System.Single"));
InternalCallSlot<float(ParticleEmitter*)> s_GetMaxEnergy(ORMEL_EMITTER_CALL("get_maxEnergy", ""));
InternalCallSlot<void(ParticleEmitter*, float)> s_SetMaxEnergy(ORMEL_EMITTER_CALL("set_maxEnergy", "System.Single"));
InternalCallSlot<float(ParticleEmitter*)> s_GetMinEmission(ORMEL_EMITTER_CALL("get_minEmission", ""));
InternalCallSlot<float(ParticleEmitter*)> s_GetMaxEmission(ORMEL_EMITTER_CALL("get_maxEmission", ""));
// The parameter is a 32-bit integer, which is why Emit() converts its random float before calling.
InternalCallSlot<void(ParticleEmitter*, int32_t)> s_Emit2(ORMEL_EMITTER_CALL("Emit2", "System.Int32"));
InternalCallSlot<void(ParticleEmitter*)> s_ClearParticles(ORMEL_EMITTER_CALL("ClearParticles", ""));

#undef ORMEL_EMITTER_CALL
} // namespace

bool ParticleEmitter::get_emit() { return s_GetEmit.Get()(this); }
void ParticleEmitter::set_emit(bool value) { s_SetEmit.Get()(this, value); }
float ParticleEmitter::get_minEnergy() { return s_GetMinEnergy.Get()(this); }
// Passes the value on as given: there is no check here against the maximum, so a script may set
// the two ends in either order.
void ParticleEmitter::set_minEnergy(float value) { s_SetMinEnergy.Get()(this, value); }
float ParticleEmitter::get_maxEnergy() { return s_GetMaxEnergy.Get()(this); }
void ParticleEmitter::set_maxEnergy(float value) { s_SetMaxEnergy.Get()(this, value); }
float ParticleEmitter::get_minEmission() { return s_GetMinEmission.Get()(this); }
float ParticleEmitter::get_maxEmission() { return s_GetMaxEmission.Get()(this); }
void ParticleEmitter::Emit2(int32_t count) { s_Emit2.Get()(this, count); }
void ParticleEmitter::ClearParticles() { s_ClearParticles.Get()(this); }

// Makes three native-bound calls through the wrappers: one for each end of the range and one to
// emit. The count is drawn anew on each call, so repeated calls can emit different numbers of
// particles.
void ParticleEmitter::Emit()
{
    // A stored range may hold anything: the conversion never leaves the int range.
    Emit2(SaturatingToInt(Random::Range(get_minEmission(), get_maxEmission())));
}

BREVIX_DEFINE_CLASS(ParticleEmitter, Component, kEngineImage, kEngineNamespace, "ParticleEmitter", brevix::kTypePublic)
{
    using Self = ParticleEmitter;
    // Marks the accessors as public with a special name, the .NET convention for property getters
    // and setters.
    constexpr uint32_t kProperty = brevix::kMethodPublic | brevix::kMethodSpecialName;
    AddBinding<&Self::get_emit>(d, "get_emit", kProperty);
    AddBinding<&Self::set_emit>(d, "set_emit", kProperty, {"value"});
    AddBinding<&Self::get_minEnergy>(d, "get_minEnergy", kProperty);
    AddBinding<&Self::set_minEnergy>(d, "set_minEnergy", kProperty, {"value"});
    AddBinding<&Self::get_maxEnergy>(d, "get_maxEnergy", kProperty);
    AddBinding<&Self::set_maxEnergy>(d, "set_maxEnergy", kProperty, {"value"});
    AddBinding<&Self::get_minEmission>(d, "get_minEmission", kProperty);
    AddBinding<&Self::get_maxEmission>(d, "get_maxEmission", kProperty);
    // Has a C++ body of its own and no slot, so it is added as a plain method and not as a
    // binding.
    d.AddMethod<&Self::Emit>("Emit", brevix::kMethodPublic);
    // Private to scripts, whose public way to emit is Emit(), where the count comes from the
    // emitter's own range.
    AddBinding<&Self::Emit2>(d, "Emit2", brevix::kMethodPrivate, {"count"});
    AddBinding<&Self::ClearParticles>(d, "ClearParticles", brevix::kMethodPublic);
}

// Particle is a value type, so scripts work on copies: changing a particle taken from an array has
// no effect on the array until it is stored back.
BREVIX_DEFINE_VALUETYPE(Particle, kEngineImage, kEngineNamespace, "Particle", kValueTypeFlags)
{
    using namespace brevix;
    using Self = Particle;
    constexpr uint32_t kSpecial = kMethodPublic | kMethodSpecialName;
    // States that the struct contains no object references, which has to remain true of any field
    // added below.
    d.klass()->hasReferences = false;
    // The fields are registered as private and reached through the property accessors that follow.
    // Each needs its own getter and setter entry to be usable from ordinary script code.
    d.AddField("m_Position", &Self::m_Position, kFieldPrivate);
    d.AddField("m_Velocity", &Self::m_Velocity, kFieldPrivate);
    d.AddField("m_Size", &Self::m_Size, kFieldPrivate);
    d.AddField("m_Rotation", &Self::m_Rotation, kFieldPrivate);
    d.AddField("m_AngularVelocity", &Self::m_AngularVelocity, kFieldPrivate);
    d.AddField("m_Energy", &Self::m_Energy, kFieldPrivate);
    d.AddField("m_StartEnergy", &Self::m_StartEnergy, kFieldPrivate);
    d.AddField("m_Color", &Self::m_Color, kFieldPrivate);
    d.AddMethod<&Self::get_position>("get_position", kSpecial);
    d.AddMethod<&Self::set_position>("set_position", kSpecial, {"value"});
    d.AddMethod<&Self::get_velocity>("get_velocity", kSpecial);
    d.AddMethod<&Self::set_velocity>("set_velocity", kSpecial, {"value"});
    d.AddMethod<&Self::get_energy>("get_energy", kSpecial);
    d.AddMethod<&Self::set_energy>("set_energy", kSpecial, {"value"});
    // Start energy is a separate property from energy, so setting one through these accessors is
    // registered independently of the other.
    d.AddMethod<&Self::get_startEnergy>("get_startEnergy", kSpecial);
    d.AddMethod<&Self::set_startEnergy>("set_startEnergy", kSpecial, {"value"});
    d.AddMethod<&Self::get_size>("get_size", kSpecial);
    d.AddMethod<&Self::set_size>("set_size", kSpecial, {"value"});
    d.AddMethod<&Self::get_rotation>("get_rotation", kSpecial);
    d.AddMethod<&Self::set_rotation>("set_rotation", kSpecial, {"value"});
    d.AddMethod<&Self::get_angularVelocity>("get_angularVelocity", kSpecial);
    d.AddMethod<&Self::set_angularVelocity>("set_angularVelocity", kSpecial, {"value"});
    d.AddMethod<&Self::get_color>("get_color", kSpecial);
    d.AddMethod<&Self::set_color>("set_color", kSpecial, {"value"});
}
} // namespace OrmelEngine
