#pragma once
// The navigation demo's script, on the agent: at the start it sends the agent to its stored
// destination ("NavigationDemo: heading for (x, y, z)", or that the destination was refused),
// counts the frames, and once the agent, having set off, is within 0.1 of the end of its path
// logs "NavigationDemo: arrived at frame <n>" and asks the player to quit. An agent that has
// not arrived by the stored last frame is reported and the player quits all the same.
#include "game/GameScripts.h"
#include "scriptapi/Core/Object.h"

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
    int32_t lastFrame;
    // Run time.
    OrmelEngine::NavMeshAgent* m_Agent;
    int32_t m_Frames;
    bool m_SetOff;
    bool m_Done;

    void ctor();
    void Start();
    void Update();
    BREVIX_CLASS(NavigationDemo)
};
} // namespace Demo
