#include "game/demo/FrameCounter.h"

#include <string>

#include "Runtime/Scene/GameObject.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Player/LevelFiles.h"
#include "Runtime/Misc/LevelLoading.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/StackFrames.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Debug.h"

namespace Demo
{
namespace
{
void Log(const std::string& text)
{
    OrmelEngine::Debug::Log(brevix::NewStringUtf8(text));
}

// The engine object behind the script: its game object.
Object* GameObjectOf(FrameCounter& script)
{
    Ormel::Component* behaviour =
        dynamic_pptr_cast<Ormel::Component>(FindObjectByInstanceID(script.m_OrmelRuntimeReferenceData.instanceID));
    return behaviour != nullptr ? behaviour->GetGameObject() : nullptr;
}

// Application.LoadLevel (index).
void LoadLevel(int index)
{
    std::string level;
    std::string shared;
    int levelIndex;
    if (ResolveLevelFiles(std::string(), index, level, shared, levelIndex))
        AsyncOperationRelease(CreateLevelLoadOperation(level, shared, levelIndex, kLevelLoadSingle, false));
}
} // namespace

void FrameCounter::ctor()
{
    loadLevelAtFrame = 30;
    quitAtFrame = 90;
    levelSeen = 0;
}

void FrameCounter::Start()
{
    BREVIX_FRAME(FrameCounter, "Start");
    ::DontDestroyOnLoad(GameObjectOf(*this));
    Log("FrameCounter: started in scene " + std::to_string(GetLevelLoadState().currentLevel));
}

void FrameCounter::Update()
{
    BREVIX_FRAME(FrameCounter, "Update");
    ++frames;
    if (GetLevelLoadState().currentLevel != levelSeen)
    {
        levelSeen = GetLevelLoadState().currentLevel;
        Log("FrameCounter: scene " + std::to_string(levelSeen) + " (" + GetLoadedLevelName() + ") loaded at frame " +
            std::to_string(frames));
    }
    if (frames % 30 == 0)
        Log("FrameCounter: frame " + std::to_string(frames));
    if (frames == loadLevelAtFrame)
    {
        Log("FrameCounter: loading scene 1");
        LoadLevel(1);
    }
    if (frames == quitAtFrame || (quitCancelled && frames == quitAtFrame + 10))
    {
        Log("FrameCounter: quitting at frame " + std::to_string(frames));
        GetInputManager().RequestQuit();
    }
}

void FrameCounter::OnApplicationQuit()
{
    BREVIX_FRAME(FrameCounter, "OnApplicationQuit");
    if (quitCancelled)
    {
        Log("FrameCounter: quit at frame " + std::to_string(frames));
        return;
    }
    // Application.CancelQuit.
    quitCancelled = true;
    GetInputManager().CancelQuit();
    Log("FrameCounter: quit cancelled at frame " + std::to_string(frames));
}

BREVIX_DEFINE_CLASS(FrameCounter, OrmelEngine::BrevixBehaviour, kGameImage, "Demo", "FrameCounter",
                    brevix::kTypePublic)
{
    d.AddField("loadLevelAtFrame", &FrameCounter::loadLevelAtFrame);
    d.AddField("quitAtFrame", &FrameCounter::quitAtFrame);
    d.AddField("frames", &FrameCounter::frames, brevix::kFieldPrivate);
    d.AddField("levelSeen", &FrameCounter::levelSeen, brevix::kFieldPrivate);
    d.AddField("quitCancelled", &FrameCounter::quitCancelled, brevix::kFieldPrivate);
    d.AddCtor<&FrameCounter::ctor>();
    d.AddMethod<&FrameCounter::Start>("Start", brevix::kMethodPrivate);
    d.AddMethod<&FrameCounter::Update>("Update", brevix::kMethodPrivate);
    d.AddMethod<&FrameCounter::OnApplicationQuit>("OnApplicationQuit", brevix::kMethodPrivate);
}
} // namespace Demo
