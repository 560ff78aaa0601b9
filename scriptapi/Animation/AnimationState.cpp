#include "scriptapi/Animation/AnimationState.h"

#include "scriptapi/Animation/Animation.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
#define ORMEL_STATE_CALL(name, args) "OrmelEngine.AnimationState::" name "(" args ")"

InternalCallSlot<float(AnimationState*)> s_StateGetTime(ORMEL_STATE_CALL("get_time", ""));
InternalCallSlot<void(AnimationState*, float)> s_StateSetTime(ORMEL_STATE_CALL("set_time", "System.Single"));
InternalCallSlot<float(AnimationState*)> s_StateGetSpeed(ORMEL_STATE_CALL("get_speed", ""));
InternalCallSlot<void(AnimationState*, float)> s_StateSetSpeed(ORMEL_STATE_CALL("set_speed", "System.Single"));
InternalCallSlot<float(AnimationState*)> s_StateGetLength(ORMEL_STATE_CALL("get_length", ""));
InternalCallSlot<void(AnimationState*, int32_t)> s_StateSetLayer(ORMEL_STATE_CALL("set_layer", "System.Int32"));
InternalCallSlot<AnimationClip*(AnimationState*)> s_StateGetClip(ORMEL_STATE_CALL("get_clip", ""));
InternalCallSlot<brevix::String*(AnimationState*)> s_StateGetName(ORMEL_STATE_CALL("get_name", ""));

#undef ORMEL_STATE_CALL
} // namespace

float AnimationState::get_time() { return s_StateGetTime.Get()(this); }
void AnimationState::set_time(float value) { s_StateSetTime.Get()(this, value); }
float AnimationState::get_speed() { return s_StateGetSpeed.Get()(this); }
void AnimationState::set_speed(float value) { s_StateSetSpeed.Get()(this, value); }
float AnimationState::get_length() { return s_StateGetLength.Get()(this); }
void AnimationState::set_layer(int32_t value) { s_StateSetLayer.Get()(this, value); }
AnimationClip* AnimationState::get_clip() { return s_StateGetClip.Get()(this); }
brevix::String* AnimationState::get_name() { return s_StateGetName.Get()(this); }

BREVIX_DEFINE_CLASS(AnimationState, TrackedReference, kEngineImage, kEngineNamespace, "AnimationState",
                    kSealedClassFlags)
{
    using namespace brevix;
    using Self = AnimationState;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    AddBinding<&Self::get_time>(d, "get_time", kProperty);
    AddBinding<&Self::set_time>(d, "set_time", kProperty, {"value"});
    AddBinding<&Self::get_speed>(d, "get_speed", kProperty);
    AddBinding<&Self::set_speed>(d, "set_speed", kProperty, {"value"});
    AddBinding<&Self::get_length>(d, "get_length", kProperty);
    AddBinding<&Self::set_layer>(d, "set_layer", kProperty, {"value"});
    AddBinding<&Self::get_clip>(d, "get_clip", kProperty);
    AddBinding<&Self::get_name>(d, "get_name", kProperty);
}
} // namespace OrmelEngine
