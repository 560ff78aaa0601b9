#pragma once
// The navigation demo's script, on the agent. At the start it sends the agent to its stored
// destination ("NavigationDemo: heading for (x, y, z)", or that the destination was refused),
// behind a closed door that carves the mesh. On arriving there it logs how far off the straight
// way it went round the door ("NavigationDemo: went round the closed door, <d> m off the
// straight way") and sends the agent on to the stored jump target, across a jump link; it logs
// "NavigationDemo: crossing the jump link at frame <n>" when the agent is on the link, and once
// the agent, having set off, is within 0.1 of the end of its path logs "NavigationDemo: arrived
// at frame <n>" and asks the player to quit. An agent that has not arrived by the stored last
// frame is reported and the player quits all the same.
#include "game/GameScripts.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Vector3.h"

namespace OrmelEngine
{
struct NavMeshAgent;
}

namespace Demo
{
struct NavigationDemo : OrmelEngine::BrevixBehaviour
{
    // Stored.
    float destinationX;
    float destinationY;
    float destinationZ;
    float jumpTargetX;
    float jumpTargetY;
    float jumpTargetZ;
    int32_t lastFrame;
    // Run time.
    OrmelEngine::NavMeshAgent* m_Agent;
    OrmelEngine::Vector3 m_Start;
    float m_Detour;
    int32_t m_Frames;
    int32_t m_Leg;
    bool m_SetOff;
    bool m_Crossing;
    bool m_Done;

    void ctor();
    void Start();
    void Update();
    BREVIX_CLASS(NavigationDemo)
};
} // namespace Demo
