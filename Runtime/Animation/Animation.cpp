#include "Runtime/Animation/Animation.h"

#include <string>
#include <utility>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"

namespace
{
void ReportMissingClip(const Animation& animation, const std::string& what)
{
    ReportLogMessage(what.c_str(), 0, __FILE__, __LINE__, kLogModeError, animation.GetInstanceID(), 0);
}
} // namespace

void Animation::AddClip(InstanceID clip)
{
    PPtr<AnimationClip> reference;
    reference.SetInstanceID(clip);
    m_Animations.push_back(reference);
}

AnimationClip* Animation::GetClip(const std::string& name) const
{
    for (const PPtr<AnimationClip>& clip : m_Animations)
        if (AnimationClip* found = clip.Resolve(); found != nullptr && name == found->GetName())
            return found;
    return nullptr;
}

bool Animation::CrossFade(const std::string& name, float fadeLength, int playMode)
{
    if (GetClip(name) == nullptr)
    {
        ReportMissingClip(*this, "Animation: no clip named '" + name + "' to play");
        return false;
    }
    m_Current = name;
    m_Queued.clear();
    Remember(PlayRequest{false, name, fadeLength, playMode});
    return true;
}

bool Animation::PlayQueued(const std::string& name, int queueMode, int playMode)
{
    if (GetClip(name) == nullptr)
    {
        ReportMissingClip(*this, "Animation: no clip named '" + name + "' to queue");
        return false;
    }
    if (queueMode == kPlayNow || m_Current.empty())
        m_Current = name;
    else
        m_Queued.push_back(name);
    Remember(PlayRequest{true, name, 0.0f, playMode});
    return true;
}

void Animation::Remember(PlayRequest request)
{
    if (m_History.size() == kHistoryLength)
        m_History.erase(m_History.begin());
    m_History.push_back(std::move(request));
}

ORMEL_IMPLEMENT_CLASS(Animation, nullptr, nullptr, nullptr);
