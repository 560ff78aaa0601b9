#include "scriptapi/Animation/Animator.h"

#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Debug.h"

namespace OrmelEngine
{
namespace animatorfile
{
void Record(Animator* animator, const char* call, brevix::String* name)
{
    std::string line = call;
    if (name != nullptr)
        line += " " + brevix::ToUtf8(name);
    animator->get_recordedCalls()->Add(brevix::NewStringUtf8(line.c_str()));
}
} // namespace animatorfile

// Twins are made by the bridge without a constructor call: the list comes with the first use.
brevix::List<brevix::String*>* Animator::get_recordedCalls()
{
    if (m_RecordedCalls == nullptr)
        m_RecordedCalls = brevix::List<brevix::String*>::Create();
    return m_RecordedCalls;
}

int32_t Animator::FindState(brevix::String* name)
{
    if (m_StateNames == nullptr || name == nullptr)
        return -1;
    for (int32_t i = 0; i < m_StateNames->get_Count(); ++i)
        if (brevix::String* state = m_StateNames->get_Item(i); state != nullptr && brevix::ToUtf8(state) == brevix::ToUtf8(name))
            return i;
    return -1;
}

void Animator::AddState(brevix::String* name, float length)
{
    if (m_StateNames == nullptr)
    {
        m_StateNames = brevix::List<brevix::String*>::Create();
        m_CurrentState = -1;
    }
    int32_t index = FindState(name);
    if (index < 0)
    {
        m_StateNames->Add(name);
        index = m_StateNames->get_Count() - 1;
        auto* lengths = brevix::NewArray<float>(index + 1);
        for (int32_t i = 0; i < index; ++i)
            (*lengths)[i] = (*m_StateLengths)[i];
        m_StateLengths = lengths;
    }
    (*m_StateLengths)[index] = length;
}

void Animator::Play(brevix::String* stateName, int32_t, float normalizedTime)
{
    const int32_t index = FindState(stateName);
    if (index < 0)
    {
        Debug::LogWarning(brevix::NewStringUtf8(("Animator.Play: state '" + (stateName != nullptr ? brevix::ToUtf8(stateName) : std::string()) +
                                                 "' could not be found").c_str()),
                          this);
        return;
    }
    animatorfile::Record(this, "Play", stateName);
    m_CurrentState = index;
    m_NormalizedTime = normalizedTime;
}

void Animator::Update(float deltaTime)
{
    if (m_StateNames == nullptr || m_CurrentState < 0)
        return;
    const float length = (*m_StateLengths)[m_CurrentState];
    if (length > 0.0f)
        m_NormalizedTime += deltaTime / length;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int32_t)
{
    AnimatorStateInfo info{};
    if (m_StateNames != nullptr && m_CurrentState >= 0)
    {
        info.m_Name = static_cast<int32_t>(m_CurrentState);
        info.m_NormalizedTime = m_NormalizedTime;
        info.m_Length = (*m_StateLengths)[m_CurrentState];
    }
    return info;
}

void Animator::SetTrigger(brevix::String* name)
{
    animatorfile::Record(this, "SetTrigger", name);
}

void Animator::ResetTrigger(brevix::String* name)
{
    animatorfile::Record(this, "ResetTrigger", name);
}

BREVIX_DEFINE_CLASS(RuntimeAnimatorController, ScriptableObject, kEngineImage, kEngineNamespace,
                    "RuntimeAnimatorController", brevix::kTypePublic)
{
}

BREVIX_DEFINE_CLASS(Animator, Behaviour, kEngineImage, kEngineNamespace, "Animator", kSealedClassFlags)
{
    using namespace brevix;
    using Self = Animator;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddField("m_Controller", &Self::m_Controller, kFieldPrivate);
    d.AddField("m_RecordedCalls", &Self::m_RecordedCalls, kFieldPrivate | kFieldNotSerialized);
    d.AddMethod<&Self::get_runtimeAnimatorController>("get_runtimeAnimatorController", kProperty);
    d.AddMethod<&Self::set_runtimeAnimatorController>("set_runtimeAnimatorController", kProperty, {"value"});
    d.AddMethod<&Self::SetTrigger>("SetTrigger", kMethodPublic, {"name"});
    d.AddMethod<&Self::ResetTrigger>("ResetTrigger", kMethodPublic, {"name"});
    d.AddMethod<&Self::get_recordedCalls>("get_recordedCalls", kProperty);
    d.AddField("m_StateNames", &Self::m_StateNames, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_StateLengths", &Self::m_StateLengths, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_CurrentState", &Self::m_CurrentState, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_NormalizedTime", &Self::m_NormalizedTime, kFieldPrivate | kFieldNotSerialized);
    d.AddMethod<&Self::AddState>("AddState", kMethodPublic, {"name", "length"});
    d.AddMethod<static_cast<void (Self::*)(String*, int32_t, float)>(&Self::Play)>("Play", kMethodPublic,
                                                                                  {"stateName", "layer", "normalizedTime"});
    d.AddMethod<static_cast<void (Self::*)(String*)>(&Self::Play)>("Play", kMethodPublic, {"stateName"});
    d.AddMethod<&Self::Update>("Update", kMethodPublic, {"deltaTime"});
    d.AddMethod<&Self::GetCurrentAnimatorStateInfo>("GetCurrentAnimatorStateInfo", kMethodPublic, {"layerIndex"});
}

BREVIX_DEFINE_VALUETYPE(AnimatorStateInfo, kEngineImage, kEngineNamespace, "AnimatorStateInfo", kValueTypeFlags)
{
    using namespace brevix;
    using Self = AnimatorStateInfo;
    d.klass()->hasReferences = false;
    d.AddField("m_Name", &Self::m_Name, kFieldPrivate);
    d.AddField("m_NormalizedTime", &Self::m_NormalizedTime, kFieldPrivate);
    d.AddField("m_Length", &Self::m_Length, kFieldPrivate);
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&Self::get_nameHash>("get_nameHash", kProperty);
    d.AddMethod<&Self::get_normalizedTime>("get_normalizedTime", kProperty);
    d.AddMethod<&Self::get_length>("get_length", kProperty);
}
} // namespace OrmelEngine
