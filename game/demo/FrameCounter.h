#pragma once
// The demo scene's script: counts the frames, says so through the engine's log, loads
// scene 1 at one frame and asks the player to quit at another. It keeps its game object
// across the level load, so it goes on counting in the next scene. The first quit it
// cancels from "OnApplicationQuit" and asks again ten frames later.
#include "scriptapi/Core/Object.h"

namespace Demo
{
inline constexpr const char* kGameImage = "Game.dll";

struct FrameCounter : OrmelEngine::BrevixBehaviour
{
    // Stored; 0 means never.
    int32_t loadLevelAtFrame;
    int32_t quitAtFrame;
    // Frames counted so far, and the last scene seen loaded.
    int32_t frames;
    int32_t levelSeen;
    bool quitCancelled;

    void ctor();
    void Start();
    void Update();
    void OnApplicationQuit();
    BREVIX_CLASS(FrameCounter)
};
} // namespace Demo
