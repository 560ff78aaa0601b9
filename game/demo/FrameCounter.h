#pragma once
// The demo scene's script: counts the frames, says so through the log, loads scene 1 at one
// frame and asks the player to quit at another. It keeps its game object across level
// loads, so it goes on counting in the next scene. The first quit it takes back from
// "OnApplicationQuit" and asks again ten frames later.
#include "game/GameScripts.h"
#include "scriptapi/Core/Object.h"

namespace Demo
{
using Game::kGameImage;

struct FrameCounter : OrmelEngine::BrevixBehaviour
{
    // Stored; 0 means never.
    int32_t loadLevelAtFrame;
    int32_t quitAtFrame;
    // Frames counted so far.
    int32_t frames;
    bool quitCancelled;

    void ctor();
    void Start();
    void Update();
    void OnLevelWasLoaded(int32_t level);
    void OnApplicationQuit();
    BREVIX_CLASS(FrameCounter)
};
} // namespace Demo
