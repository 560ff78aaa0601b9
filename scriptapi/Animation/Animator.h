#pragma once
// OrmelEngine.Animator in its first form: the script twin of the engine's animator behaviour. It
// holds a runtime animator controller and records the trigger calls made on it, in order, as
// "SetTrigger <name>" and "ResetTrigger <name>". The state machines that will consume the
// triggers are not here yet; code that drives an animator (the canvas controls' Animation
// transition) talks to this class already, and tests read what it was told. Both live on the
// twin, which the bridge keeps for as long as the engine object lives.
#include "platform/script_runtime/corlib/Collections/List.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/ScriptableObject.h"

namespace OrmelEngine
{
// The controller asset an animator plays; only its presence matters so far.
struct RuntimeAnimatorController : ScriptableObject
{
    BREVIX_CLASS(RuntimeAnimatorController)
};

// What the animator reports of a layer's current state.
struct AnimatorStateInfo
{
    int32_t m_Name;
    float m_NormalizedTime;
    float m_Length;

    int32_t get_nameHash() const { return m_Name; }
    float get_normalizedTime() const { return m_NormalizedTime; }
    float get_length() const { return m_Length; }
    BREVIX_VALUETYPE(AnimatorStateInfo)
};

struct Animator : Behaviour
{
    RuntimeAnimatorController* m_Controller;
    brevix::List<brevix::String*>* m_RecordedCalls;
    // The named states with their lengths in seconds, the current one and its normalised time.
    // Posing through the states' clips comes with the animator runtime.
    brevix::List<brevix::String*>* m_StateNames;
    brevix::Array<float>* m_StateLengths;
    int32_t m_CurrentState;
    float m_NormalizedTime;

    RuntimeAnimatorController* get_runtimeAnimatorController() { return m_Controller; }
    void set_runtimeAnimatorController(RuntimeAnimatorController* value) { m_Controller = value; }
    void SetTrigger(brevix::String* name);
    void ResetTrigger(brevix::String* name);
    // The calls so far, oldest first.
    brevix::List<brevix::String*>* get_recordedCalls();

    // Adds a state of the name and length (a state of that name already there takes the length).
    void AddState(brevix::String* name, float length);
    // Makes the named state current at the normalised time; an unknown name is logged and
    // changes nothing.
    void Play(brevix::String* stateName, int32_t layer, float normalizedTime);
    void Play(brevix::String* stateName) { Play(stateName, -1, 0.0f); }
    // Moves the current state's normalised time by the seconds (backward when negative).
    void Update(float deltaTime);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int32_t layerIndex);
    BREVIX_CLASS(Animator)

private:
    int32_t FindState(brevix::String* name);
};
} // namespace OrmelEngine
