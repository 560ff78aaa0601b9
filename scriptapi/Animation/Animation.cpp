#include "scriptapi/Animation/Animation.h"

#include "scriptapi/Animation/AnimationState.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
#define ORMEL_ANIMATION_CALL(name, args) "OrmelEngine.Animation::" name "(" args ")"

InternalCallSlot<AnimationClip*(Animation*, brevix::String*)> s_GetClip(
    ORMEL_ANIMATION_CALL("GetClip", "System.String"));
InternalCallSlot<bool(Animation*)> s_IsPlaying(ORMEL_ANIMATION_CALL("get_isPlaying", ""));
InternalCallSlot<void(Animation*, brevix::String*, float, PlayMode)> s_CrossFade(
    ORMEL_ANIMATION_CALL("CrossFade", "System.String,System.Single,OrmelEngine.PlayMode"));
InternalCallSlot<AnimationState*(Animation*, brevix::String*, QueueMode, PlayMode)> s_PlayQueued(
    ORMEL_ANIMATION_CALL("PlayQueued", "System.String,OrmelEngine.QueueMode,OrmelEngine.PlayMode"));

InternalCallSlot<bool(Animation*, brevix::String*)> s_IsPlayingName(ORMEL_ANIMATION_CALL("IsPlaying", "System.String"));
InternalCallSlot<bool(Animation*, PlayMode)> s_PlayDefault(ORMEL_ANIMATION_CALL("PlayDefaultAnimation", "OrmelEngine.PlayMode"));
InternalCallSlot<bool(Animation*, brevix::String*, PlayMode)> s_Play(
    ORMEL_ANIMATION_CALL("Play", "System.String,OrmelEngine.PlayMode"));
InternalCallSlot<void(Animation*)> s_Sample(ORMEL_ANIMATION_CALL("INTERNAL_CALL_Sample", "OrmelEngine.Animation"));
InternalCallSlot<int32_t(Animation*)> s_GetStateCount(ORMEL_ANIMATION_CALL("GetStateCount", ""));
InternalCallSlot<AnimationState*(Animation*, int32_t)> s_GetStateAtIndex(ORMEL_ANIMATION_CALL("GetStateAtIndex", "System.Int32"));
#undef ORMEL_ANIMATION_CALL
} // namespace

AnimationClip* Animation::GetClip(brevix::String* name) { return s_GetClip.Get()(this, name); }

bool Animation::get_isPlaying() { return s_IsPlaying.Get()(this); }
bool Animation::IsPlaying(brevix::String* name) { return s_IsPlayingName.Get()(this, name); }
bool Animation::Play(PlayMode mode) { return s_PlayDefault.Get()(this, mode); }
bool Animation::Play(brevix::String* animation, PlayMode mode) { return s_Play.Get()(this, animation, mode); }
void Animation::INTERNAL_CALL_Sample(Animation* self) { s_Sample.Get()(self); }
int32_t Animation::GetStateCount() { return s_GetStateCount.Get()(this); }
AnimationState* Animation::GetStateAtIndex(int32_t index) { return s_GetStateAtIndex.Get()(this, index); }

void Animation::CrossFade(brevix::String* animation, float fadeLength, PlayMode mode)
{
    s_CrossFade.Get()(this, animation, fadeLength, mode);
}

AnimationState* Animation::PlayQueued(brevix::String* animation, QueueMode queue, PlayMode mode)
{
    return s_PlayQueued.Get()(this, animation, queue, mode);
}

BREVIX_DEFINE_CLASS(Motion, Object, kEngineImage, kEngineNamespace, "Motion", brevix::kTypePublic)
{
}

BREVIX_DEFINE_CLASS(AnimationClip, Motion, kEngineImage, kEngineNamespace, "AnimationClip", kSealedClassFlags)
{
}

BREVIX_DEFINE_CLASS(Animation, Behaviour, kEngineImage, kEngineNamespace, "Animation", kSealedClassFlags)
{
    using namespace brevix;
    using Self = Animation;
    AddBinding<&Self::GetClip>(d, "GetClip", kMethodPublic, {"name"});
    AddBinding<&Self::get_isPlaying>(d, "get_isPlaying", kMethodPublic | kMethodSpecialName);
    AddBinding<&Self::IsPlaying>(d, "IsPlaying", kMethodPublic, {"name"});
    AddBinding<static_cast<bool (Self::*)(PlayMode)>(&Self::Play)>(d, "PlayDefaultAnimation", kMethodPrivate, {"mode"});
    d.AddMethod<static_cast<bool (Self::*)(PlayMode)>(&Self::Play)>("Play", kMethodPublic, {"mode"});
    d.AddMethod<static_cast<bool (Self::*)()>(&Self::Play)>("Play", kMethodPublic);
    AddBinding<static_cast<bool (Self::*)(String*, PlayMode)>(&Self::Play)>(d, "Play", kMethodPublic, {"animation", "mode"});
    d.AddMethod<static_cast<bool (Self::*)(String*)>(&Self::Play)>("Play", kMethodPublic, {"animation"});
    AddBinding<&Self::INTERNAL_CALL_Sample>(d, "INTERNAL_CALL_Sample", kMethodPrivate, {"self"});
    d.AddMethod<&Self::Sample>("Sample", kMethodPublic);
    AddBinding<&Self::GetStateCount>(d, "GetStateCount", kMethodAssembly);
    AddBinding<&Self::GetStateAtIndex>(d, "GetStateAtIndex", kMethodAssembly, {"index"});
    AddBinding<static_cast<void (Self::*)(String*, float, PlayMode)>(&Self::CrossFade)>(
        d, "CrossFade", kMethodPublic, {"animation", "fadeLength", "mode"});
    d.AddMethod<static_cast<void (Self::*)(String*, float)>(&Self::CrossFade)>("CrossFade", kMethodPublic,
                                                                                {"animation", "fadeLength"});
    d.AddMethod<static_cast<void (Self::*)(String*)>(&Self::CrossFade)>("CrossFade", kMethodPublic, {"animation"});
    AddBinding<static_cast<AnimationState* (Self::*)(String*, QueueMode, PlayMode)>(&Self::PlayQueued)>(
        d, "PlayQueued", kMethodPublic, {"animation", "queue", "mode"});
    d.AddMethod<static_cast<AnimationState* (Self::*)(String*, QueueMode)>(&Self::PlayQueued)>("PlayQueued", kMethodPublic,
                                                                                     {"animation", "queue"});
    d.AddMethod<static_cast<AnimationState* (Self::*)(String*)>(&Self::PlayQueued)>("PlayQueued", kMethodPublic, {"animation"});
}
} // namespace OrmelEngine

BREVIX_DEFINE_ENUM(OrmelEngine::QueueMode, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace, "QueueMode")
{
    BREVIX_ENUM_VALUE(OrmelEngine::QueueMode, CompleteOthers);
    BREVIX_ENUM_VALUE(OrmelEngine::QueueMode, PlayNow);
}

BREVIX_DEFINE_ENUM(OrmelEngine::PlayMode, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace, "PlayMode")
{
    BREVIX_ENUM_VALUE(OrmelEngine::PlayMode, StopSameLayer);
    BREVIX_ENUM_VALUE(OrmelEngine::PlayMode, StopAll);
}
