#include "scriptapi/Animation/AnimationEvent.h"

#include "platform/script_runtime/corlib/ObsoleteAttribute.h"

#include "scriptapi/Animation/AnimationState.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
#define ORMEL_EVENT_CALL(name, args) "OrmelEngine.AnimationEvent::" name "(" args ")"

InternalCallSlot<void(AnimationEvent*)> s_Create(ORMEL_EVENT_CALL("Create", ""));
InternalCallSlot<void(AnimationEvent*)> s_Destroy(ORMEL_EVENT_CALL("Destroy", ""));
InternalCallSlot<brevix::String*(AnimationEvent*)> s_GetData(ORMEL_EVENT_CALL("get_data", ""));
InternalCallSlot<void(AnimationEvent*, brevix::String*)> s_SetData(ORMEL_EVENT_CALL("set_data", "System.String"));
InternalCallSlot<brevix::String*(AnimationEvent*)> s_GetStringParameter(ORMEL_EVENT_CALL("get_stringParameter", ""));
InternalCallSlot<void(AnimationEvent*, brevix::String*)> s_SetStringParameter(
    ORMEL_EVENT_CALL("set_stringParameter", "System.String"));
InternalCallSlot<brevix::String*(AnimationEvent*)> s_GetFunctionName(ORMEL_EVENT_CALL("get_functionName", ""));
InternalCallSlot<void(AnimationEvent*, brevix::String*)> s_SetFunctionName(
    ORMEL_EVENT_CALL("set_functionName", "System.String"));
InternalCallSlot<float(AnimationEvent*)> s_GetTime(ORMEL_EVENT_CALL("get_time", ""));
InternalCallSlot<void(AnimationEvent*, float)> s_SetTime(ORMEL_EVENT_CALL("set_time", "System.Single"));
InternalCallSlot<float(AnimationEvent*)> s_GetFloatParameter(ORMEL_EVENT_CALL("get_floatParameter", ""));
InternalCallSlot<void(AnimationEvent*, float)> s_SetFloatParameter(
    ORMEL_EVENT_CALL("set_floatParameter", "System.Single"));
InternalCallSlot<int32_t(AnimationEvent*)> s_GetIntParameter(ORMEL_EVENT_CALL("get_intParameter", ""));
InternalCallSlot<void(AnimationEvent*, int32_t)> s_SetIntParameter(ORMEL_EVENT_CALL("set_intParameter", "System.Int32"));
InternalCallSlot<SendMessageOptions(AnimationEvent*)> s_GetMessageOptions(ORMEL_EVENT_CALL("get_messageOptions", ""));
InternalCallSlot<void(AnimationEvent*, SendMessageOptions)> s_SetMessageOptions(
    ORMEL_EVENT_CALL("set_messageOptions", "OrmelEngine.SendMessageOptions"));
InternalCallSlot<OrmelEngine::Object*(AnimationEvent*)> s_GetObjectReferenceParameter(
    ORMEL_EVENT_CALL("get_objectReferenceParameter", ""));
InternalCallSlot<void(AnimationEvent*, OrmelEngine::Object*)> s_SetObjectReferenceParameter(
    ORMEL_EVENT_CALL("set_objectReferenceParameter", "OrmelEngine.Object"));
InternalCallSlot<OrmelEngine::AnimationState*(AnimationEvent*)> s_GetAnimationState(
    ORMEL_EVENT_CALL("get_animationState", ""));

#undef ORMEL_EVENT_CALL
} // namespace

void AnimationEvent::ctor()
{
    m_OwnsData = 1;
    Create();
}

void AnimationEvent::Finalize()
{
    if (m_OwnsData != 0)
        Destroy();
}

void AnimationEvent::Create() { s_Create.Get()(this); }
void AnimationEvent::Destroy() { s_Destroy.Get()(this); }
brevix::String* AnimationEvent::get_data() { return s_GetData.Get()(this); }
void AnimationEvent::set_data(brevix::String* value) { s_SetData.Get()(this, value); }
brevix::String* AnimationEvent::get_stringParameter() { return s_GetStringParameter.Get()(this); }
void AnimationEvent::set_stringParameter(brevix::String* value) { s_SetStringParameter.Get()(this, value); }
brevix::String* AnimationEvent::get_functionName() { return s_GetFunctionName.Get()(this); }
void AnimationEvent::set_functionName(brevix::String* value) { s_SetFunctionName.Get()(this, value); }
float AnimationEvent::get_time() { return s_GetTime.Get()(this); }
void AnimationEvent::set_time(float value) { s_SetTime.Get()(this, value); }
float AnimationEvent::get_floatParameter() { return s_GetFloatParameter.Get()(this); }
void AnimationEvent::set_floatParameter(float value) { s_SetFloatParameter.Get()(this, value); }
int32_t AnimationEvent::get_intParameter() { return s_GetIntParameter.Get()(this); }
void AnimationEvent::set_intParameter(int32_t value) { s_SetIntParameter.Get()(this, value); }
SendMessageOptions AnimationEvent::get_messageOptions() { return s_GetMessageOptions.Get()(this); }
void AnimationEvent::set_messageOptions(SendMessageOptions value) { s_SetMessageOptions.Get()(this, value); }
OrmelEngine::Object* AnimationEvent::get_objectReferenceParameter() { return s_GetObjectReferenceParameter.Get()(this); }
void AnimationEvent::set_objectReferenceParameter(OrmelEngine::Object* value) { s_SetObjectReferenceParameter.Get()(this, value); }
OrmelEngine::AnimationState* AnimationEvent::get_animationState() { return s_GetAnimationState.Get()(this); }

BREVIX_DEFINE_CLASS(AnimationEvent, brevix::Object, kEngineImage, kEngineNamespace, "AnimationEvent",
                    kSealedClassFlags)
{
    using namespace brevix;
    using Self = AnimationEvent;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddField("m_Ptr", &Self::m_Ptr, kFieldAssembly);
    d.AddField("m_OwnsData", &Self::m_OwnsData, kFieldAssembly);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Finalize>("Finalize", kMethodFamily | kMethodVirtual);
    AddBinding<&Self::Create>(d, "Create", kMethodPrivate);
    AddBinding<&Self::Destroy>(d, "Destroy", kMethodPrivate);
    AddBinding<&Self::get_data>(d, "get_data", kProperty).customAttributes.push_back(ObsoleteFor("Use stringParameter instead"));
    AddBinding<&Self::set_data>(d, "set_data", kProperty, {"value"})
        .customAttributes.push_back(ObsoleteFor("Use stringParameter instead"));
    AddBinding<&Self::get_stringParameter>(d, "get_stringParameter", kProperty);
    AddBinding<&Self::set_stringParameter>(d, "set_stringParameter", kProperty, {"value"});
    AddBinding<&Self::get_functionName>(d, "get_functionName", kProperty);
    AddBinding<&Self::set_functionName>(d, "set_functionName", kProperty, {"value"});
    AddBinding<&Self::get_time>(d, "get_time", kProperty);
    AddBinding<&Self::set_time>(d, "set_time", kProperty, {"value"});
    AddBinding<&Self::get_floatParameter>(d, "get_floatParameter", kProperty);
    AddBinding<&Self::set_floatParameter>(d, "set_floatParameter", kProperty, {"value"});
    AddBinding<&Self::get_intParameter>(d, "get_intParameter", kProperty);
    AddBinding<&Self::set_intParameter>(d, "set_intParameter", kProperty, {"value"});
    AddBinding<&Self::get_messageOptions>(d, "get_messageOptions", kProperty);
    AddBinding<&Self::set_messageOptions>(d, "set_messageOptions", kProperty, {"value"});
    AddBinding<&Self::get_objectReferenceParameter>(d, "get_objectReferenceParameter", kProperty);
    AddBinding<&Self::set_objectReferenceParameter>(d, "set_objectReferenceParameter", kProperty, {"value"});
    AddBinding<&Self::get_animationState>(d, "get_animationState", kProperty);
}
} // namespace OrmelEngine
