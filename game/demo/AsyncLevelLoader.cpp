#include "game/demo/AsyncLevelLoader.h"

#include <string>

#include "game/demo/FrameCounter.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Core/AsyncOperation.h"
#include "scriptapi/Core/Debug.h"

namespace Demo
{
namespace
{
using OrmelEngine::Application;

const char kPrefix[] = "AsyncLevelLoader: ";

void LoaderLog(const std::string& text)
{
    OrmelEngine::Debug::Log(brevix::NewStringUtf8(kPrefix + text));
}
} // namespace

void AsyncLevelLoader::ctor()
{
    BrevixBehaviour::ctor();
    levelName = brevix::NewStringUtf8("Level0");
}

// No script frame is pushed here: a coroutine's body is left at each yield, and a frame
// must not outlive its turn on the thread's frame stack.
brevix::Enumerator AsyncLevelLoader::Start()
{
    // new Application.LogCallback(OnLog)
    const brevix::Method* onLog = brevix::ClassFindMethod(StaticClass(), "OnLog", 3, 0);
    Application::RegisterLogCallback(brevix::NewDelegate<Application::LogCallback>(this, onLog));
    LoaderLog("log callback registered");

    // Nothing of the native heap is held across the yield: a coroutine whose load never ends
    // before the player quits is collected without running its destructors.
    LoaderLog("loading " + brevix::ToUtf8(levelName) + " in the background");
    OrmelEngine::AsyncOperation* loading = Application::LoadLevelAsync(levelName);
    if (loading == nullptr)
    {
        LoaderLog(brevix::ToUtf8(levelName) + " is not in the build");
        Application::RegisterLogCallback(nullptr);
        co_return;
    }
    co_yield loading;

    LoaderLog(brevix::ToUtf8(levelName) + " loaded; the log callback heard " + std::to_string(linesHeard) +
        " lines of this script");
    Application::RegisterLogCallback(nullptr);
}

void AsyncLevelLoader::OnLog(brevix::String* condition, brevix::String*, OrmelEngine::LogType)
{
    if (brevix::ToUtf8(condition).rfind(kPrefix, 0) == 0)
        ++linesHeard;
}

BREVIX_DEFINE_CLASS(AsyncLevelLoader, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "AsyncLevelLoader",
                    brevix::kTypePublic)
{
    d.AddField("levelName", &AsyncLevelLoader::levelName);
    d.AddField("linesHeard", &AsyncLevelLoader::linesHeard, brevix::kFieldPrivate);
    d.AddCtor<&AsyncLevelLoader::ctor>();
    d.AddMethod<&AsyncLevelLoader::Start>("Start", brevix::kMethodPrivate);
    d.AddMethod<&AsyncLevelLoader::OnLog>("OnLog", brevix::kMethodPrivate, {"condition", "stackTrace", "type"});
}
} // namespace Demo
