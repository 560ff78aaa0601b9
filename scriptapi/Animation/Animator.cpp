#include "scriptapi/Animation/Animator.h"

#include <limits>

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
#define ORMEL_ANIMATOR_CALL(name, args) "OrmelEngine.Animator::" name "(" args ")"

// One slot for every hash taken on the script side.
InternalCallSlot<int32_t(brevix::String*)> s_StringToHash(ORMEL_ANIMATOR_CALL("StringToHash", "System.String"));
InternalCallSlot<void(Animator*, brevix::String*)> s_SetTriggerString(
    ORMEL_ANIMATOR_CALL("SetTriggerString", "System.String"));
InternalCallSlot<void(Animator*, brevix::String*)> s_ResetTriggerString(
    ORMEL_ANIMATOR_CALL("ResetTriggerString", "System.String"));
InternalCallSlot<void(Animator*, int32_t, int32_t, float)> s_PlayHash(
    ORMEL_ANIMATOR_CALL("Play", "System.Int32,System.Int32,System.Single"));
InternalCallSlot<AnimatorStateInfo(Animator*, int32_t)> s_GetCurrentAnimatorStateInfo(
    ORMEL_ANIMATOR_CALL("GetCurrentAnimatorStateInfo", "System.Int32"));
InternalCallSlot<RuntimeAnimatorController*(Animator*)> s_GetController(
    ORMEL_ANIMATOR_CALL("get_runtimeAnimatorController", ""));
InternalCallSlot<void(Animator*, float)> s_Update(ORMEL_ANIMATOR_CALL("Update", "System.Single"));
InternalCallSlot<Object*(int32_t)> s_ClipInstanceToScriptingObject(
    "OrmelEngine.AnimationInfo::ClipInstanceToScriptingObject(System.Int32)");

#undef ORMEL_ANIMATOR_CALL
} // namespace

int32_t Animator::StringToHash(brevix::String* name) { return s_StringToHash.Get()(name); }
void Animator::SetTriggerString(brevix::String* name) { s_SetTriggerString.Get()(this, name); }
void Animator::ResetTriggerString(brevix::String* name) { s_ResetTriggerString.Get()(this, name); }

void Animator::Play(brevix::String* stateName)
{
    Play(stateName, -1, -std::numeric_limits<float>::infinity());
}

void Animator::Play(brevix::String* stateName, int32_t layer, float normalizedTime)
{
    Play(StringToHash(stateName), layer, normalizedTime);
}

void Animator::Play(int32_t stateNameHash, int32_t layer, float normalizedTime)
{
    s_PlayHash.Get()(this, stateNameHash, layer, normalizedTime);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int32_t layerIndex)
{
    return s_GetCurrentAnimatorStateInfo.Get()(this, layerIndex);
}

RuntimeAnimatorController* Animator::get_runtimeAnimatorController() { return s_GetController.Get()(this); }
void Animator::Update(float deltaTime) { s_Update.Get()(this, deltaTime); }

bool AnimatorStateInfo::IsName(brevix::String* name) const
{
    const int32_t hash = Animator::StringToHash(name);
    return hash == m_Name || hash == m_Path;
}

bool AnimatorStateInfo::IsTag(brevix::String* tag) const { return Animator::StringToHash(tag) == m_Tag; }
bool AnimatorTransitionInfo::IsName(brevix::String* name) const { return Animator::StringToHash(name) == m_Name; }
bool AnimatorTransitionInfo::IsUserName(brevix::String* name) const { return Animator::StringToHash(name) == m_UserName; }

Object* AnimationInfo::get_clip()
{
    return m_ClipInstanceID != 0 ? ClipInstanceToScriptingObject(m_ClipInstanceID) : nullptr;
}

Object* AnimationInfo::ClipInstanceToScriptingObject(int32_t instanceID)
{
    return s_ClipInstanceToScriptingObject.Get()(instanceID);
}

BREVIX_DEFINE_CLASS(RuntimeAnimatorController, Object, kEngineImage, kEngineNamespace, "RuntimeAnimatorController",
                    brevix::kTypePublic)
{
}

BREVIX_DEFINE_CLASS(Animator, Behaviour, kEngineImage, kEngineNamespace, "Animator", kSealedClassFlags)
{
    using namespace brevix;
    using Self = Animator;
    AddBinding<&Self::StringToHash>(d, "StringToHash", kMethodPublic | kMethodStatic, {"name"});
    d.AddMethod<&Self::SetTrigger>("SetTrigger", kMethodPublic, {"name"});
    AddBinding<&Self::SetTriggerString>(d, "SetTriggerString", kMethodPrivate, {"name"});
    d.AddMethod<&Self::ResetTrigger>("ResetTrigger", kMethodPublic, {"name"});
    AddBinding<&Self::ResetTriggerString>(d, "ResetTriggerString", kMethodPrivate, {"name"});
    MarkExcludeFromDocs(
        d.AddMethod<static_cast<void (Self::*)(String*)>(&Self::Play)>("Play", kMethodPublic, {"stateName"}));
    Method& byName = d.AddMethod<static_cast<void (Self::*)(String*, int32_t, float)>(&Self::Play)>(
        "Play", kMethodPublic, {"stateName", "layer", "normalizedTime"});
    AddParameterDefaultValue(byName, 1, "-1");
    AddParameterDefaultValue(byName, 2, "float.NegativeInfinity");
    Method& byHash = AddBinding<static_cast<void (Self::*)(int32_t, int32_t, float)>(&Self::Play)>(
        d, "Play", kMethodPublic, {"stateNameHash", "layer", "normalizedTime"});
    AddParameterDefaultValue(byHash, 1, "-1");
    AddParameterDefaultValue(byHash, 2, "float.NegativeInfinity");
    AddBinding<&Self::GetCurrentAnimatorStateInfo>(d, "GetCurrentAnimatorStateInfo", kMethodPublic, {"layerIndex"});
    AddBinding<&Self::get_runtimeAnimatorController>(d, "get_runtimeAnimatorController",
                                                     kMethodPublic | kMethodSpecialName);
    AddBinding<&Self::Update>(d, "Update", kMethodPublic, {"deltaTime"});
}

BREVIX_DEFINE_VALUETYPE(AnimatorStateInfo, kEngineImage, kEngineNamespace, "AnimatorStateInfo", kValueTypeFlags)
{
    using namespace brevix;
    using Self = AnimatorStateInfo;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddField("m_Name", &Self::m_Name, kFieldPrivate);
    d.AddField("m_Path", &Self::m_Path, kFieldPrivate);
    d.AddField("m_NormalizedTime", &Self::m_NormalizedTime, kFieldPrivate);
    d.AddField("m_Length", &Self::m_Length, kFieldPrivate);
    d.AddField("m_Tag", &Self::m_Tag, kFieldPrivate);
    d.AddField("m_Loop", &Self::m_Loop, kFieldPrivate);
    d.AddMethod<&Self::IsName>("IsName", kMethodPublic, {"name"});
    d.AddMethod<&Self::get_nameHash>("get_nameHash", kProperty);
    d.AddMethod<&Self::get_normalizedTime>("get_normalizedTime", kProperty);
    d.AddMethod<&Self::get_length>("get_length", kProperty);
    d.AddMethod<&Self::get_tagHash>("get_tagHash", kProperty);
    d.AddMethod<&Self::IsTag>("IsTag", kMethodPublic, {"tag"});
    d.AddMethod<&Self::get_loop>("get_loop", kProperty);
}

BREVIX_DEFINE_VALUETYPE(AnimatorTransitionInfo, kEngineImage, kEngineNamespace, "AnimatorTransitionInfo",
                        kValueTypeFlags)
{
    using namespace brevix;
    using Self = AnimatorTransitionInfo;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddField("m_Name", &Self::m_Name, kFieldPrivate);
    d.AddField("m_UserName", &Self::m_UserName, kFieldPrivate);
    d.AddField("m_NormalizedTime", &Self::m_NormalizedTime, kFieldPrivate);
    d.AddMethod<&Self::IsName>("IsName", kMethodPublic, {"name"});
    d.AddMethod<&Self::IsUserName>("IsUserName", kMethodPublic, {"name"});
    d.AddMethod<&Self::get_nameHash>("get_nameHash", kProperty);
    d.AddMethod<&Self::get_userNameHash>("get_userNameHash", kProperty);
    d.AddMethod<&Self::get_normalizedTime>("get_normalizedTime", kProperty);
}

BREVIX_DEFINE_VALUETYPE(AnimationInfo, kEngineImage, kEngineNamespace, "AnimationInfo", kValueTypeFlags)
{
    using namespace brevix;
    using Self = AnimationInfo;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddField("m_ClipInstanceID", &Self::m_ClipInstanceID, kFieldPrivate);
    d.AddField("m_Weight", &Self::m_Weight, kFieldPrivate);
    d.AddMethod<&Self::get_clip>("get_clip", kProperty);
    d.AddMethod<&Self::get_weight>("get_weight", kProperty);
    AddBinding<&Self::ClipInstanceToScriptingObject>(d, "ClipInstanceToScriptingObject", kMethodPrivate | kMethodStatic,
                                                     {"instanceID"});
}

BREVIX_DEFINE_VALUETYPE(HumanLimit, kEngineImage, kEngineNamespace, "HumanLimit", kValueTypeFlags)
{
    using namespace brevix;
    using Self = HumanLimit;
    d.AddField("m_Min", &Self::m_Min, kFieldPrivate);
    d.AddField("m_Max", &Self::m_Max, kFieldPrivate);
    d.AddField("m_Center", &Self::m_Center, kFieldPrivate);
    d.AddField("m_AxisLength", &Self::m_AxisLength, kFieldPrivate);
    d.AddField("m_UseDefaultValues", &Self::m_UseDefaultValues, kFieldPrivate);
}

BREVIX_DEFINE_VALUETYPE(HumanBone, kEngineImage, kEngineNamespace, "HumanBone", kValueTypeFlags)
{
    using namespace brevix;
    using Self = HumanBone;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddField("m_BoneName", &Self::m_BoneName, kFieldPrivate);
    d.AddField("m_HumanName", &Self::m_HumanName, kFieldPrivate);
    d.AddField("limit", &Self::limit, kFieldPublic);
    d.AddMethod<&Self::get_boneName>("get_boneName", kProperty);
    d.AddMethod<&Self::set_boneName>("set_boneName", kProperty, {"value"});
    d.AddMethod<&Self::get_humanName>("get_humanName", kProperty);
    d.AddMethod<&Self::set_humanName>("set_humanName", kProperty, {"value"});
}

BREVIX_DEFINE_VALUETYPE(SkeletonBone, kEngineImage, kEngineNamespace, "SkeletonBone", kValueTypeFlags)
{
    using namespace brevix;
    using Self = SkeletonBone;
    d.AddField("name", &Self::name, kFieldPublic);
    d.AddField("position", &Self::position, kFieldPublic);
    d.AddField("rotation", &Self::rotation, kFieldPublic);
    d.AddField("scale", &Self::scale, kFieldPublic);
    d.AddField("transformModified", &Self::transformModified, kFieldPublic);
}
} // namespace OrmelEngine
