#pragma once
// OrmelEngine.Animator, the script face of the engine's animator component: triggers by name,
// playing a state by name or name hash, the current state of a layer, an update by hand and the
// controller it plays; the name hashing every string overload goes through; and the value types
// that carry animator state to scripts (state and transition info, a clip's weight, and the bone
// records). States and parameters are addressed by 32-bit name hashes. Every member of Animator
// but the short forms is a binding; a null or destroyed receiver raises
// System.NullReferenceException on the native side.
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
// The controller asset an animator plays.
struct RuntimeAnimatorController : Object
{
    BREVIX_CLASS(RuntimeAnimatorController)
};

// What the animator reports of a layer's current state; all zero for a layer that does not
// exist or an animator without a valid controller.
struct AnimatorStateInfo
{
    int32_t m_Name;
    int32_t m_Path;
    float m_NormalizedTime;
    float m_Length;
    int32_t m_Tag;
    int32_t m_Loop;

    // Either the state's name or its path (the layer's name, a dot, the state's name).
    bool IsName(brevix::String* name) const;
    // The path's hash.
    int32_t get_nameHash() const { return m_Path; }
    float get_normalizedTime() const { return m_NormalizedTime; }
    float get_length() const { return m_Length; }
    int32_t get_tagHash() const { return m_Tag; }
    bool IsTag(brevix::String* tag) const;
    bool get_loop() const { return m_Loop != 0; }
    BREVIX_VALUETYPE(AnimatorStateInfo)
};

struct AnimatorTransitionInfo
{
    int32_t m_Name;
    int32_t m_UserName;
    float m_NormalizedTime;

    bool IsName(brevix::String* name) const;
    bool IsUserName(brevix::String* name) const;
    int32_t get_nameHash() const { return m_Name; }
    int32_t get_userNameHash() const { return m_UserName; }
    float get_normalizedTime() const { return m_NormalizedTime; }
    BREVIX_VALUETYPE(AnimatorTransitionInfo)
};

// A clip an animator plays and its weight.
struct AnimationInfo
{
    int32_t m_ClipInstanceID;
    float m_Weight;

    // Null without a native call when no clip is named.
    Object* get_clip();
    float get_weight() const { return m_Weight; }
    static Object* ClipInstanceToScriptingObject(int32_t instanceID);
    BREVIX_VALUETYPE(AnimationInfo)
};

struct HumanLimit
{
    Vector3 m_Min;
    Vector3 m_Max;
    Vector3 m_Center;
    float m_AxisLength;
    int32_t m_UseDefaultValues;
    BREVIX_VALUETYPE(HumanLimit)
};

struct HumanBone
{
    brevix::String* m_BoneName;
    brevix::String* m_HumanName;
    HumanLimit limit;

    brevix::String* get_boneName() const { return m_BoneName; }
    void set_boneName(brevix::String* value) { m_BoneName = value; }
    brevix::String* get_humanName() const { return m_HumanName; }
    void set_humanName(brevix::String* value) { m_HumanName = value; }
    BREVIX_VALUETYPE(HumanBone)
};

struct SkeletonBone
{
    brevix::String* name;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    int32_t transformModified;
    BREVIX_VALUETYPE(SkeletonBone)
};

struct Animator : Behaviour
{
    // zlib's CRC-32 of the name's UTF-8 bytes as a signed number; 0 for null and for "".
    static int32_t StringToHash(brevix::String* name);
    // The trigger (or bool) parameter of the name set, or cleared; a name no parameter has, a
    // parameter of another kind or one a curve drives changes nothing and reports nothing.
    void SetTrigger(brevix::String* name) { SetTriggerString(name); }
    void SetTriggerString(brevix::String* name);
    void ResetTrigger(brevix::String* name) { ResetTriggerString(name); }
    void ResetTriggerString(brevix::String* name);
    // Layer -1 finds the layer that holds the state; a normalized time of minus infinity leaves
    // a state the layer already plays running and starts another from 0. A state no layer holds
    // is logged ("Animator.GotoState: State could not be found") and changes nothing.
    void Play(brevix::String* stateName);
    void Play(brevix::String* stateName, int32_t layer, float normalizedTime);
    void Play(int32_t stateNameHash, int32_t layer, float normalizedTime);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int32_t layerIndex);
    RuntimeAnimatorController* get_runtimeAnimatorController();
    // Evaluates this animator once, advanced by the seconds.
    void Update(float deltaTime);
    BREVIX_CLASS(Animator)
};
} // namespace OrmelEngine
