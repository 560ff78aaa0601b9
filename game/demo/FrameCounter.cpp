/*
 * Drives a run by frame number: it logs progress, loads a level and quits, with the first quit
 * taken back on the way. Update and OnApplicationQuit work together through quitCancelled, which
 * the first quit sets and which lets Update ask again. The frame count lives on an object that
 * outlasts level loads, so the numbers run on from scene to scene.
 */
#include "game/demo/FrameCounter.h"

#include <string>

#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/StackFrames.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/Debug.h"

namespace Demo
{
namespace
{
using OrmelEngine::Application;

void CounterLog(const std::string& text)
{
    OrmelEngine::Debug::Log(brevix::NewStringUtf8(text));
}

std::string LoadedLevelName()
{
    return brevix::ToUtf8(Application::get_loadedLevelName());
}
} // namespace

void FrameCounter::ctor()
{
    BrevixBehaviour::ctor();
    // The defaults fall on multiples of 30, so a progress line is logged just before the load and
    // just before the first quit.
    loadLevelAtFrame = 30;
    quitAtFrame = 90;
}

void FrameCounter::Start()
{
    BREVIX_FRAME(FrameCounter, "Start");
    OrmelEngine::Object::DontDestroyOnLoad(get_gameObject());
    CounterLog("FrameCounter: started in scene " + LoadedLevelName());
}

void FrameCounter::Update()
{
    BREVIX_FRAME(FrameCounter, "Update");
    ++frames;
    if (frames % 30 == 0)
        CounterLog("FrameCounter: frame " + std::to_string(frames));
    // The count is raised first and so is at least 1 here, which is why a stored 0 never matches.
    if (frames == loadLevelAtFrame)
    {
        CounterLog("FrameCounter: loading scene 1");
        Application::LoadLevel(1);
    }
    // With quitAtFrame at 90, the request at frame 90 is cancelled and the one at frame 100 goes
    // through. Without a cancelled quit the second condition stays false.
    if (frames == quitAtFrame || (quitCancelled && frames == quitAtFrame + 10))
    {
        CounterLog("FrameCounter: quitting at frame " + std::to_string(frames));
        Application::Quit();
    }
}

void FrameCounter::OnLevelWasLoaded(int32_t level)
{
    BREVIX_FRAME(FrameCounter, "OnLevelWasLoaded");
    CounterLog("FrameCounter: scene " + std::to_string(level) + " (" + LoadedLevelName() + ") loaded at frame " +
        std::to_string(frames));
}

void FrameCounter::OnApplicationQuit()
{
    BREVIX_FRAME(FrameCounter, "OnApplicationQuit");
    // The first quit is taken back whoever asked for it. If the player were closed at frame 20,
    // that quit would be cancelled and the one at frame 90 would already be the last.
    if (quitCancelled)
    {
        CounterLog("FrameCounter: quit at frame " + std::to_string(frames));
        return;
    }
    // Set before the method ends so that the next quit takes the branch above; without it every
    // quit would be cancelled.
    quitCancelled = true;
    Application::CancelQuit();
    CounterLog("FrameCounter: quit cancelled at frame " + std::to_string(frames));
}

BREVIX_DEFINE_CLASS(FrameCounter, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "FrameCounter",
                    brevix::kTypePublic)
{
    d.AddField("loadLevelAtFrame", &FrameCounter::loadLevelAtFrame);
    d.AddField("quitAtFrame", &FrameCounter::quitAtFrame);
    d.AddField("frames", &FrameCounter::frames, brevix::kFieldPrivate);
    d.AddField("quitCancelled", &FrameCounter::quitCancelled, brevix::kFieldPrivate);
    d.AddCtor<&FrameCounter::ctor>();
    d.AddMethod<&FrameCounter::Start>("Start", brevix::kMethodPrivate);
    d.AddMethod<&FrameCounter::Update>("Update", brevix::kMethodPrivate);
    d.AddMethod<&FrameCounter::OnLevelWasLoaded>("OnLevelWasLoaded", brevix::kMethodPrivate, {"level"});
    d.AddMethod<&FrameCounter::OnApplicationQuit>("OnApplicationQuit", brevix::kMethodPrivate);
}
} // namespace Demo
