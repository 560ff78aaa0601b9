#pragma once
// OrmelEngine.AnimationEvent: the script view of an animation event record (the function to
// call at a time of a clip, and its parameters). An event made by script code owns its own
// record (m_OwnsData is 1), made by the constructor and freed by the finalizer. The event a
// handler receives while a clip fires it views the clip's own record and owns nothing: once
// the handler has returned the view is cleared, and any use of it kept past the call raises
// System.NullReferenceException "Animation Event is out of scope". Every member is a binding.
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct AnimationState;

struct AnimationEvent : brevix::Object
{
    void* m_Ptr;
    int32_t m_OwnsData;

    // A record at time 0 with empty texts, no object and zero parameters.
    void ctor();
    void Finalize();

    // The string parameter, under both of its names.
    brevix::String* get_data();
    void set_data(brevix::String* value);
    brevix::String* get_stringParameter();
    void set_stringParameter(brevix::String* value);
    brevix::String* get_functionName();
    void set_functionName(brevix::String* value);
    float get_time();
    void set_time(float value);
    float get_floatParameter();
    void set_floatParameter(float value);
    int32_t get_intParameter();
    void set_intParameter(int32_t value);
    // Kept and offered; firing does not read it.
    SendMessageOptions get_messageOptions();
    void set_messageOptions(SendMessageOptions value);
    // Null when the event names no object or it is gone.
    OrmelEngine::Object* get_objectReferenceParameter();
    void set_objectReferenceParameter(OrmelEngine::Object* value);
    // The state whose playback fires the event while its function runs; null at other times.
    OrmelEngine::AnimationState* get_animationState();

    void Create();
    void Destroy();
    BREVIX_CLASS(AnimationEvent)
};
} // namespace OrmelEngine
