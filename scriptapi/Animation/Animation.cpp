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

#undef ORMEL_ANIMATION_CALL
} // namespace

AnimationClip* Animation::GetClip(brevix::String* name) { return s_GetClip.Get()(this, name); }

bool Animation::get_isPlaying() { return s_IsPlaying.Get()(this); }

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
