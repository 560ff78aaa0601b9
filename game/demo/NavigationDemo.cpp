#include "game/demo/NavigationDemo.h"

#include <cstdio>
#include <string>

#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/StackFrames.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/NavMesh/NavMeshAgent.h"

namespace Demo
{
namespace
{
void NavigationLog(const std::string& text)
{
    OrmelEngine::Debug::Log(brevix::NewStringUtf8(text));
}

constexpr float kArrivalDistance = 0.1f;
// The agent has set off once it is this far from the end of its path.
constexpr float kSetOffDistance = 1.0f;
} // namespace

void NavigationDemo::ctor()
{
    BrevixBehaviour::ctor();
    lastFrame = 1200;
}

void NavigationDemo::Start()
{
    BREVIX_FRAME(NavigationDemo, "Start");
    m_Agent = GetComponent<OrmelEngine::NavMeshAgent>();
    char text[160];
    const bool sent = m_Agent != nullptr && m_Agent->SetDestination(OrmelEngine::Vector3{destinationX, destinationY,
                                                                                         destinationZ});
    std::snprintf(text, sizeof(text), sent ? "NavigationDemo: heading for (%.1f, %.1f, %.1f)"
                                           : "NavigationDemo: the destination (%.1f, %.1f, %.1f) was refused",
                  (double)destinationX, (double)destinationY, (double)destinationZ);
    NavigationLog(text);
    m_Done = !sent;
    if (!sent)
        OrmelEngine::Application::Quit();
}

void NavigationDemo::Update()
{
    BREVIX_FRAME(NavigationDemo, "Update");
    ++m_Frames;
    if (m_Done)
        return;
    const float remaining = m_Agent != nullptr ? m_Agent->get_remainingDistance() : -1.0f;
    if (remaining > kSetOffDistance)
        m_SetOff = true;
    if (m_SetOff && remaining >= 0.0f && remaining <= kArrivalDistance)
    {
        m_Done = true;
        NavigationLog("NavigationDemo: arrived at frame " + std::to_string(m_Frames));
        OrmelEngine::Application::Quit();
    }
    else if (m_Frames >= lastFrame)
    {
        m_Done = true;
        NavigationLog("NavigationDemo: not arrived by frame " + std::to_string(m_Frames));
        OrmelEngine::Application::Quit();
    }
}

BREVIX_DEFINE_CLASS(NavigationDemo, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "NavigationDemo",
                    brevix::kTypePublic)
{
    using Self = NavigationDemo;
    d.AddField("destinationX", &Self::destinationX);
    d.AddField("destinationY", &Self::destinationY);
    d.AddField("destinationZ", &Self::destinationZ);
    d.AddField("lastFrame", &Self::lastFrame);
    d.AddField("m_Agent", &Self::m_Agent, brevix::kFieldPrivate | brevix::kFieldNotSerialized);
    d.AddField("m_Frames", &Self::m_Frames, brevix::kFieldPrivate | brevix::kFieldNotSerialized);
    d.AddField("m_SetOff", &Self::m_SetOff, brevix::kFieldPrivate | brevix::kFieldNotSerialized);
    d.AddField("m_Done", &Self::m_Done, brevix::kFieldPrivate | brevix::kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Start>("Start", brevix::kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", brevix::kMethodPrivate);
}
} // namespace Demo
