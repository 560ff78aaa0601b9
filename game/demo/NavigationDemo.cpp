/*
 * Sends a navigation agent along two legs and logs how it fared. Start gives the first target and
 * keeps the starting position; Update then counts frames, reads the remaining distance and decides
 * between next leg, arrival and time-out. The leg number and the set-off and done flags carry the
 * state from frame to frame. Wherever the done flag becomes true the player is also asked to quit,
 * and later Updates only count.
 */
#include "game/demo/NavigationDemo.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/StackFrames.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/NavMesh/NavMeshAgent.h"

namespace Demo
{
namespace
{
void NavigationLog(const std::string& text)
{
    OrmelEngine::Debug::Log(brevix::NewStringUtf8(text));
}

// Setting off takes more than 1.0 and arriving 0.1 or less, so no single reading can mean both.
constexpr float kArrivalDistance = 0.1f;
// The agent has set off once it is this far from the end of its path.
constexpr float kSetOffDistance = 1.0f;

// Horizontal distance of p from the line through a and b.
float OffTheWay(const OrmelEngine::Vector3& a, const OrmelEngine::Vector3& b, const OrmelEngine::Vector3& p)
{
    // Height is ignored. The cross product of the line and the vector from a to p, divided by the
    // line's length, gives the distance: for a = (0, 0, 0), b = (0, 0, 10) and p = (3, 0, 5) it is
    // |3 * 10 - 5 * 0| / 10 = 3.
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float length = std::sqrt(dx * dx + dz * dz);
    // If a and b share the same x and z there is no line to measure from, and returning here
    // avoids a division by zero.
    if (length <= 0.0f)
        return 0.0f;
    return std::fabs((p.x - a.x) * dz - (p.z - a.z) * dx) / length;
}
} // namespace

void NavigationDemo::ctor()
{
    BrevixBehaviour::ctor();
    // Counted in Updates, not in time: 1200 is 20 seconds at 60 frames a second.
    lastFrame = 1200;
}

void NavigationDemo::Start()
{
    BREVIX_FRAME(NavigationDemo, "Start");
    m_Agent = GetComponent<OrmelEngine::NavMeshAgent>();
    m_Start = get_transform()->get_position();
    char text[160];
    // A missing agent counts as a refusal, since the && then leaves sent false without calling
    // SetDestination.
    const bool sent = m_Agent != nullptr && m_Agent->SetDestination(OrmelEngine::Vector3{destinationX, destinationY,
                                                                                         destinationZ});
    std::snprintf(text, sizeof(text), sent ? "NavigationDemo: heading for (%.1f, %.1f, %.1f)"
                                           : "NavigationDemo: the destination (%.1f, %.1f, %.1f) was refused",
                  (double)destinationX, (double)destinationY, (double)destinationZ);
    NavigationLog(text);
    // Frames may still run after the request to quit; the flag keeps Update from judging a trip
    // that never began.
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
    // Without this flag a distance of 0 read before the new path is ready would pass for an
    // arrival. A target must therefore lie more than 1.0 away along the path, or the leg ends at
    // the frame limit.
    if (remaining > kSetOffDistance)
        m_SetOff = true;
    const OrmelEngine::Vector3 destination{destinationX, destinationY, destinationZ};
    if (m_Leg == 0)
    {
        const float off = OffTheWay(m_Start, destination, get_transform()->get_position());
        // Keeps the largest distance seen on the first leg; the second leg leaves it alone.
        m_Detour = off > m_Detour ? off : m_Detour;
    }
    else if (!m_Crossing && m_Agent != nullptr && m_Agent->get_isOnOffMeshLink())
    {
        // Set once, so the link is logged in the first frame on it and not in each one.
        m_Crossing = true;
        NavigationLog("NavigationDemo: crossing the jump link at frame " + std::to_string(m_Frames));
    }
    // The test for 0 or more rejects the -1 that stands for a missing agent.
    const bool there = m_SetOff && remaining >= 0.0f && remaining <= kArrivalDistance;
    if (there && m_Leg == 0)
    {
        char text[120];
        std::snprintf(text, sizeof(text), "NavigationDemo: went round the closed door, %.1f m off the straight way",
                      (double)m_Detour);
        NavigationLog(text);
        m_Leg = 1;
        // Must be cleared for the new leg: the small distance left from the old target would
        // otherwise count as reaching the jump target in the next frame.
        m_SetOff = false;
        // The agent cannot be null here, because arriving needs a remaining distance that only an
        // agent gives.
        if (!m_Agent->SetDestination(OrmelEngine::Vector3{jumpTargetX, jumpTargetY, jumpTargetZ}))
        {
            m_Done = true;
            NavigationLog("NavigationDemo: the jump target was refused");
            OrmelEngine::Application::Quit();
        }
    }
    else if (there)
    {
        m_Done = true;
        NavigationLog("NavigationDemo: arrived at frame " + std::to_string(m_Frames));
        OrmelEngine::Application::Quit();
    }
    else if (m_Frames >= lastFrame)
    {
        // An arrival is tested first, so one in the last frame itself still counts. The frame
        // count is not reset between the legs, so the limit covers both together.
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
    d.AddField("jumpTargetX", &Self::jumpTargetX);
    d.AddField("jumpTargetY", &Self::jumpTargetY);
    d.AddField("jumpTargetZ", &Self::jumpTargetZ);
    d.AddField("lastFrame", &Self::lastFrame);
    // The run-time fields are marked as not serialized, so a stored scene cannot bring in a
    // half-finished trip.
    d.AddField("m_Agent", &Self::m_Agent, brevix::kFieldPrivate | brevix::kFieldNotSerialized);
    d.AddField("m_Start", &Self::m_Start, brevix::kFieldPrivate | brevix::kFieldNotSerialized);
    d.AddField("m_Detour", &Self::m_Detour, brevix::kFieldPrivate | brevix::kFieldNotSerialized);
    d.AddField("m_Frames", &Self::m_Frames, brevix::kFieldPrivate | brevix::kFieldNotSerialized);
    d.AddField("m_Leg", &Self::m_Leg, brevix::kFieldPrivate | brevix::kFieldNotSerialized);
    d.AddField("m_SetOff", &Self::m_SetOff, brevix::kFieldPrivate | brevix::kFieldNotSerialized);
    d.AddField("m_Crossing", &Self::m_Crossing, brevix::kFieldPrivate | brevix::kFieldNotSerialized);
    d.AddField("m_Done", &Self::m_Done, brevix::kFieldPrivate | brevix::kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Start>("Start", brevix::kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", brevix::kMethodPrivate);
}
} // namespace Demo
