/*
 * Gives scripts the animation component: calls on Animation and AnimationClip are forwarded to
 * engine functions found through slots that hold their script signatures. GetClip and the
 * enumerator are built in C++ on top of those forwards, so looking up a clip or walking the states
 * ends in the same slots. The registration blocks in the second half publish the classes, methods,
 * default arguments and enums to the script runtime. A forwarded method therefore has to agree in
 * three places: its slot, its C++ definition and its registration.
 */
#include "scriptapi/Animation/Animation.h"

#include "scriptapi/Animation/AnimationState.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/TrackedReference.h"

namespace OrmelEngine
{
namespace
{
// Adjacent string literals join at compile time, so both arguments must be literals. For example,
// ("GetState", "System.String") becomes "OrmelEngine.Animation::GetState(System.String)", and an
// empty args leaves "()".
#define ORMEL_ANIMATION_CALL(name, args) "OrmelEngine.Animation::" name "(" args ")"

// Spelled out in full because the macro's prefix names Animation, not AnimationClip. The C++
// signature of an instance call begins with the object, which the text leaves out.
InternalCallSlot<float(AnimationClip*)> s_ClipGetLength("OrmelEngine.AnimationClip::get_length()");
InternalCallSlot<AnimationState*(Animation*, brevix::String*)> s_GetState(
    ORMEL_ANIMATION_CALL("GetState", "System.String"));
InternalCallSlot<bool(Animation*)> s_IsPlaying(ORMEL_ANIMATION_CALL("get_isPlaying", ""));
// The types in the text must follow the C++ parameters after the object, in the same order:
// String, Single for float, then PlayMode.
InternalCallSlot<void(Animation*, brevix::String*, float, PlayMode)> s_CrossFade(
    ORMEL_ANIMATION_CALL("CrossFade", "System.String,System.Single,OrmelEngine.PlayMode"));
InternalCallSlot<AnimationState*(Animation*, brevix::String*, QueueMode, PlayMode)> s_PlayQueued(
    ORMEL_ANIMATION_CALL("PlayQueued", "System.String,OrmelEngine.QueueMode,OrmelEngine.PlayMode"));

InternalCallSlot<bool(Animation*, brevix::String*)> s_IsPlayingName(ORMEL_ANIMATION_CALL("IsPlaying", "System.String"));
InternalCallSlot<bool(Animation*, PlayMode)> s_PlayDefault(ORMEL_ANIMATION_CALL("PlayDefaultAnimation", "OrmelEngine.PlayMode"));
InternalCallSlot<bool(Animation*, brevix::String*, PlayMode)> s_Play(
    ORMEL_ANIMATION_CALL("Play", "System.String,OrmelEngine.PlayMode"));
// A static script method, so here the object is an ordinary parameter and does appear in the text.
InternalCallSlot<void(Animation*)> s_Sample(ORMEL_ANIMATION_CALL("INTERNAL_CALL_Sample", "OrmelEngine.Animation"));
InternalCallSlot<int32_t(Animation*)> s_GetStateCount(ORMEL_ANIMATION_CALL("GetStateCount", ""));
InternalCallSlot<AnimationState*(Animation*, int32_t)> s_GetStateAtIndex(ORMEL_ANIMATION_CALL("GetStateAtIndex", "System.Int32"));
#undef ORMEL_ANIMATION_CALL

// Nested, private and sealed.
constexpr uint32_t kAnimationEnumeratorFlags = 0x3 | brevix::kTypeSealed;
} // namespace

float AnimationClip::get_length() { return s_ClipGetLength.Get()(this); }
AnimationState* Animation::GetState(brevix::String* name) { return s_GetState.Get()(this, name); }

// Goes through the state of that name, so an unknown name gives a null clip instead of a call on a
// null state.
AnimationClip* Animation::GetClip(brevix::String* name)
{
    AnimationState* state = GetState(name);
    // The script-side conversion to bool decides whether there is a state, not a plain pointer
    // comparison.
    if (!TrackedReference::op_Implicit(state))
        return nullptr;
    return state->get_clip();
}

brevix::IEnumerator* Animation::GetEnumerator()
{
    // New and ctor are separate steps; the enumerator must not be handed out before ctor has set
    // its index and owner.
    auto* enumerator = brevix::New<Enumerator>();
    enumerator->ctor(this);
    // The cast changes only the pointer's type. What makes the object an IEnumerator for the
    // runtime is the AddInterface call in its registration below.
    return reinterpret_cast<brevix::IEnumerator*>(enumerator);
}

void Animation::Enumerator::ctor(Animation* outer)
{
    // One before the first state, because MoveNext advances before it tests.
    m_CurrentIndex = -1;
    m_Outer = outer;
}

bool Animation::Enumerator::MoveNext()
{
    // The count is asked for again at every step, so the end of the walk follows states added or
    // removed meanwhile.
    const int32_t count = brevix::NotNull(m_Outer)->GetStateCount();
    // Script integers wrap.
    m_CurrentIndex = static_cast<int32_t>(static_cast<uint32_t>(m_CurrentIndex) + 1u);
    // With two states the index goes from -1 to 0 and 1, both true, then to 2, which is false and
    // ends the walk.
    return m_CurrentIndex < count;
}

// Meaningful only after a MoveNext that returned true: the index is passed on unchecked, and
// before the first step it is still -1. Nothing is cached, so each read asks the engine again.
brevix::Object* Animation::Enumerator::get_Current() { return brevix::NotNull(m_Outer)->GetStateAtIndex(m_CurrentIndex); }

bool Animation::get_isPlaying() { return s_IsPlaying.Get()(this); }
bool Animation::IsPlaying(brevix::String* name) { return s_IsPlayingName.Get()(this, name); }
bool Animation::PlayDefaultAnimation(PlayMode mode) { return s_PlayDefault.Get()(this, mode); }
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
    AddBinding<&AnimationClip::get_length>(d, "get_length", brevix::kMethodPublic | brevix::kMethodSpecialName);
}

// AddBinding registers the methods that forward straight to an engine slot, AddMethod the others.
// Overloaded names need the static_cast to pick which overload's address is registered.
BREVIX_DEFINE_CLASS(Animation, Behaviour, kEngineImage, kEngineNamespace, "Animation", kSealedClassFlags)
{
    using namespace brevix;
    using Self = Animation;
    d.AddInterface(IEnumerable::StaticClass());
    d.AddAttribute(DefaultMember("Item"));
    d.AddMethod<&Self::GetClip>("GetClip", kMethodPublic, {"name"});
    AddBinding<&Self::GetState>(d, "GetState", kMethodPublic, {"name"});
    AddBinding<&Self::get_isPlaying>(d, "get_isPlaying", kMethodPublic | kMethodSpecialName);
    AddBinding<&Self::IsPlaying>(d, "IsPlaying", kMethodPublic, {"name"});
    AddBinding<&Self::PlayDefaultAnimation>(d, "PlayDefaultAnimation", kMethodPrivate, {"mode"});
    // The number is the parameter's position counted from zero: mode is 0 here but 1 in the
    // overload that takes a name first. The default itself is recorded as text.
    AddParameterDefaultValue(
        d.AddMethod<static_cast<bool (Self::*)(PlayMode)>(&Self::Play)>("Play", kMethodPublic, {"mode"}), 0,
        "PlayMode.StopSameLayer");
    MarkExcludeFromDocs(d.AddMethod<static_cast<bool (Self::*)()>(&Self::Play)>("Play", kMethodPublic));
    AddParameterDefaultValue(AddBinding<static_cast<bool (Self::*)(String*, PlayMode)>(&Self::Play)>(
                                 d, "Play", kMethodPublic, {"animation", "mode"}),
                             1, "PlayMode.StopSameLayer");
    MarkExcludeFromDocs(
        d.AddMethod<static_cast<bool (Self::*)(String*)>(&Self::Play)>("Play", kMethodPublic, {"animation"}));
    AddBinding<&Self::INTERNAL_CALL_Sample>(d, "INTERNAL_CALL_Sample", kMethodPrivate | kMethodStatic, {"self"});
    d.AddMethod<&Self::Sample>("Sample", kMethodPublic);
    AddBinding<&Self::GetStateCount>(d, "GetStateCount", kMethodAssembly);
    AddBinding<&Self::GetStateAtIndex>(d, "GetStateAtIndex", kMethodAssembly, {"index"});
    Method& crossFade = AddBinding<static_cast<void (Self::*)(String*, float, PlayMode)>(&Self::CrossFade)>(
        d, "CrossFade", kMethodPublic, {"animation", "fadeLength", "mode"});
    // Position 1 is fadeLength and 2 is mode; animation, at 0, has no default and must be given.
    AddParameterDefaultValue(crossFade, 1, "0.3F");
    AddParameterDefaultValue(crossFade, 2, "PlayMode.StopSameLayer");
    MarkExcludeFromDocs(
        d.AddMethod<static_cast<void (Self::*)(String*)>(&Self::CrossFade)>("CrossFade", kMethodPublic, {"animation"}));
    Method& queued = AddBinding<static_cast<AnimationState* (Self::*)(String*, QueueMode, PlayMode)>(&Self::PlayQueued)>(
        d, "PlayQueued", kMethodPublic, {"animation", "queue", "mode"});
    AddParameterDefaultValue(queued, 1, "QueueMode.CompleteOthers");
    AddParameterDefaultValue(queued, 2, "PlayMode.StopSameLayer");
    MarkExcludeFromDocs(d.AddMethod<static_cast<AnimationState* (Self::*)(String*, QueueMode)>(&Self::PlayQueued)>(
        "PlayQueued", kMethodPublic, {"animation", "queue"}));
    // Virtual and final together mark a method that implements an interface but cannot be
    // overridden, here the one IEnumerable asks for.
    d.AddMethod<&Self::GetEnumerator>("GetEnumerator", kMethodPublic | kMethodVirtual | kMethodFinal);
}

// The plus sign is how the runtime's type names separate a nested class from the one around it.
BREVIX_DEFINE_CLASS(Animation::Enumerator, brevix::Object, kEngineImage, kEngineNamespace, "Animation+Enumerator",
                    kAnimationEnumeratorFlags)
{
    using namespace brevix;
    using Self = Animation::Enumerator;
    d.AddInterface(IEnumerator::StaticClass());
    d.AddField("m_Outer", &Self::m_Outer, kFieldPrivate);
    d.AddField("m_CurrentIndex", &Self::m_CurrentIndex, kFieldPrivate);
    d.AddCtor<&Self::ctor>(kMethodAssembly, {"outer"});
    d.AddMethod<&Self::get_Current>("get_Current", kMethodPublic | kMethodSpecialName | kMethodVirtual | kMethodFinal);
    d.AddMethod<&Self::MoveNext>("MoveNext", kMethodPublic | kMethodVirtual | kMethodFinal);
}
} // namespace OrmelEngine

// The default recorded for PlayQueued names CompleteOthers as text, which the compiler does not
// check, so a rename has to be made there too.
BREVIX_DEFINE_ENUM(OrmelEngine::QueueMode, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace, "QueueMode")
{
    BREVIX_ENUM_VALUE(OrmelEngine::QueueMode, CompleteOthers);
    BREVIX_ENUM_VALUE(OrmelEngine::QueueMode, PlayNow);
}

// StopSameLayer is likewise named as text in the defaults of Play, CrossFade and PlayQueued.
BREVIX_DEFINE_ENUM(OrmelEngine::PlayMode, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace, "PlayMode")
{
    BREVIX_ENUM_VALUE(OrmelEngine::PlayMode, StopSameLayer);
    BREVIX_ENUM_VALUE(OrmelEngine::PlayMode, StopAll);
}
