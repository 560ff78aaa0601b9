#include "scriptapi/Animation/Animator.h"

#include "scriptapi/Core/CoreCommon.h"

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
}
} // namespace OrmelEngine
