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

struct Animator : Behaviour
{
    RuntimeAnimatorController* m_Controller;
    brevix::List<brevix::String*>* m_RecordedCalls;

    RuntimeAnimatorController* get_runtimeAnimatorController() { return m_Controller; }
    void set_runtimeAnimatorController(RuntimeAnimatorController* value) { m_Controller = value; }
    void SetTrigger(brevix::String* name);
    void ResetTrigger(brevix::String* name);
    // The calls so far, oldest first.
    brevix::List<brevix::String*>* get_recordedCalls();
    BREVIX_CLASS(Animator)
};
} // namespace OrmelEngine
