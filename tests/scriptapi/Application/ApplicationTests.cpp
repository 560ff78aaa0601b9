// OrmelEngine.Application through its internal calls: the platform's facts, the folders,
// language and network, URLs, quitting, level loads, and the answer to the user-authorisation
// request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Utilities/DataFolders.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/UserAuthorization.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/LevelLoading.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadManager.h"
#include "platform/apple/Reachability.h"
#include "platform/apple/SharedApplication.h"
#include "platform/apple/SystemLanguage.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/AsyncOperation.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "tests/scriptapi/Application/ApplicationTestSupport.h"

using namespace apptest;
using OrmelEngine::Application;

namespace
{
// The folder callbacks below take no arguments, so the paths they answer with are kept here. A
// test assigns both strings before it installs the callbacks.
std::string s_Bundle;
std::string s_Documents;

std::string Bundle() { return s_Bundle; }
std::string Documents() { return s_Documents; }

std::vector<std::string> s_OpenedURLs;
void RecordURL(const char* url)
{
    // Stores a copy of the text, so the record does not depend on how long the caller keeps the
    // pointer alive.
    s_OpenedURLs.push_back(url);
}
} // namespace

TEST(ScriptApplication, ThePlayerIsTheDeviceBuildAndPlays)
{
    EXPECT_EQ(Application::get_platform(), OrmelEngine::RuntimePlatform::IPhonePlayer);
    // Pins the number itself: renumbering the enumeration would still pass the line above but fail
    // here.
    EXPECT_EQ(static_cast<int32_t>(Application::get_platform()), 8);
    EXPECT_FALSE(Application::get_isEditor());
    EXPECT_TRUE(Application::get_isPlaying());
    SetIsWorldPlaying(false);
    EXPECT_FALSE(Application::get_isPlaying());
    // The playing flag outlives this test, and the tests share one process, so it is put back to
    // true for those that follow.
    SetIsWorldPlaying(true);
}

TEST(ScriptApplication, TheDataFoldersComeFromTheBundleAndThePersistentFolderFromTheUsersDocuments)
{
    TemporaryDirectory root;
    s_Bundle = root.path + "/Kart.app";
    // Two levels below the temporary root, neither of them made by the test, so the first use has
    // to create the parent folder as well.
    s_Documents = root.path + "/home/Documents";
    SetPlatformFolders({Bundle, Documents, nullptr});
    EXPECT_EQ(U(Application::get_dataPath()), root.path + "/Kart.app/Data");
    EXPECT_EQ(U(Application::get_streamingAssetsPath()), root.path + "/Kart.app/Data/Raw");
    EXPECT_EQ(U(Application::get_persistentDataPath()), s_Documents);
    EXPECT_TRUE(DirectoryExists(s_Documents)) << "the folder is made on first use";
    // The callbacks must be gone before the next part: with Bundle still installed, the data path
    // would go on naming Kart.app.
    SetPlatformFolders({nullptr, nullptr, nullptr});

    // Without a shell's own answer, the platform's: the bundle the shell named.
    apple::SetApplicationBundlePath(root.path + "/Named.app");
    EXPECT_EQ(U(Application::get_dataPath()), root.path + "/Named.app/Data");
    apple::SetApplicationBundlePath("");
}

TEST(ScriptApplication, TheLanguageIsTheFirstPreferredOneAndUnknownWithoutOne)
{
    using OrmelEngine::SystemLanguage;
    // Each row is a preference list and the language it must give. "hu-HU" shows that a region
    // suffix does not stop the match and that the later "en" is not consulted; "tlh" is a language
    // code with no member of its own, so it falls to Unknown.
    struct Case
    {
        std::vector<std::string> preferred;
        SystemLanguage expected;
    } cases[] = {
        {{}, SystemLanguage::Unknown},
        {{"en"}, SystemLanguage::English},
        {{"hu-HU", "en"}, SystemLanguage::Hungarian},
        {{"zh-Hans"}, SystemLanguage::Chinese},
        {{"tlh"}, SystemLanguage::Unknown},
    };
    for (const Case& c : cases)
    {
        // Passes the address of the row's own list, which works because the loop variable is a
        // reference into the array. The null after the loop withdraws that pointer before the
        // array goes out of scope.
        apple::SetPreferredLanguages(&c.preferred);
        EXPECT_EQ(Application::get_systemLanguage(), c.expected) << (c.preferred.empty() ? "" : c.preferred[0]);
    }
    apple::SetPreferredLanguages(nullptr);

    // The enumeration's fixed values; Hungarian is a second name of Hugarian.
    brevix::Class* languages = brevix::ClassOf<SystemLanguage>();
    // The members are looked up by name in the script class, so a missing or misspelt name is
    // caught as well as a wrong number. Both spellings must give 18.
    std::pair<const char*, int64_t> members[] = {
        {"Afrikaans", 0}, {"English", 10}, {"Hugarian", 18}, {"Hungarian", 18}, {"Indonesian", 20},
        {"Russian", 30}, {"Unknown", 40}};
    for (const auto& [name, value] : members)
    {
        brevix::Field* field = brevix::ClassFieldByName(languages, name);
        // Fatal, because the next line dereferences the field.
        ASSERT_NE(field, nullptr) << name;
        EXPECT_EQ(field->constantValue, value) << name;
    }
}

TEST(ScriptApplication, ReachabilityIsThePlatformsAnswer)
{
    using OrmelEngine::NetworkReachability;
    for (NetworkReachability value : {NetworkReachability::NotReachable, NetworkReachability::ReachableViaCarrierDataNetwork,
                                      NetworkReachability::ReachableViaLocalAreaNetwork})
    {
        // The platform's plain integer and the script enumeration must use the same numbering; the
        // cast here and the comparison below fail if either one is renumbered.
        apple::SetInternetReachability(static_cast<int>(value));
        EXPECT_EQ(Application::get_internetReachability(), value);
    }
    apple::SetInternetReachability(-1);
}

TEST(ScriptApplication, URLsGoToThePlatformAsUtf8)
{
    // The list is shared by the whole process, so it is emptied for the case where the test is
    // repeated in one run.
    s_OpenedURLs.clear();
    apple::SetOpenURLHandler(RecordURL);
    Application::OpenURL(S("https://example.org/k\u00e4rt?a=1&b=2"));
    apple::SetOpenURLHandler(nullptr);
    // Opened with no handler installed: the call must return quietly and add nothing, which the
    // single-element comparison below checks together with the first URL's bytes.
    Application::OpenURL(S("https://example.org/dropped"));
    EXPECT_EQ(s_OpenedURLs, std::vector<std::string>{"https://example.org/k\u00e4rt?a=1&b=2"});
}

TEST(ScriptApplication, QuitAsksThePlayerToQuitAndCancelQuitTakesItBack)
{
    // Without an input manager there is nobody to ask.
    Application::Quit();
    Application::CancelQuit();

    // Comes after the two calls above because it fills the slot they need empty. The destructor
    // puts the earlier occupant back.
    ManagerInSlot<InputManager> input(kInputManagerSlot);
    EXPECT_FALSE(input->GetQuitRequested());
    Application::Quit();
    EXPECT_TRUE(input->GetQuitRequested());
    Application::CancelQuit();
    EXPECT_FALSE(input->GetQuitRequested());
}

TEST(ScriptApplication, TheAbsoluteURLIsThePlayerSettingsOne)
{
    EXPECT_EQ(U(Application::get_absoluteURL()), "");
    ManagerInSlot<PlayerSettings> settings(kPlayerSettingsSlot);
    // Written straight into the live manager; the getter must read it at the time of the call.
    settings->absoluteURL = "file:///Kart.app/Data";
    EXPECT_EQ(U(Application::get_absoluteURL()), "file:///Kart.app/Data");
}

namespace
{
// Scenes 0 ("Main") and 1 ("Race") in the build, both files in the data folder; "Garage"
// is in the build but its file is not.
class ScriptLevelLoads : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // One byte is enough content: the tests queue loads and inspect them, but do not perform
        // them.
        ByteBuffer byte;
        byte.push_back(1);
        // The first scene's file is "mainData" and later ones are numbered from zero, so scene 1
        // is "level0". Scene 2 would be "level1", which is left out on purpose for "Garage".
        for (const char* file : {"mainData", "level0"})
            m_Folder.Write(file, byte);
        m_OldBase = GetBaseFolderPath();
        SetBaseFolderPath(m_Folder.path);
        m_Build->levels = {EngineString("Assets/Main.ormel"), EngineString("Assets/Race.ormel"),
                           EngineString("Assets/Garage.ormel")};
        // The manager was made from code and not read from a file, so this step is run by hand,
        // after the scene list has been filled in.
        m_Build->AfterLoad(kAfterLoadDefault);
        // A copy, taken before any load can change the state; TearDown assigns it back through the
        // same reference.
        m_OldState = GetLevelLoadState();
    }
    void TearDown() override
    {
        // Operations still queued are given back unperformed.
        DestroyPreloadManager();
        GetLevelLoadState() = m_OldState;
        SetBaseFolderPath(m_OldBase);
    }

    // The level operation a handle holds.
    static PreloadLevelOperation* LevelOperationOf(OrmelEngine::AsyncOperation* handle)
    {
        // Gives null when the handle holds another kind of operation, so callers assert on the
        // result. It takes no reference: the pointer is good only while the handle or the queue
        // still holds one.
        return dynamic_cast<PreloadLevelOperation*>(static_cast<AsyncOperation*>(handle->m_Ptr));
    }

    // Members are destroyed in reverse order, after TearDown, so the build settings leave their
    // slot before the folder is deleted.
    TemporaryDirectory m_Folder;
    ManagerInSlot<BuildSettings> m_Build{kBuildSettingsSlot};
    std::string m_OldBase;
    LevelLoadState m_OldState;
};
} // namespace

TEST_F(ScriptLevelLoads, AsynchronousLoadByNameQueuesASingleLoadAndHandsBackItsOperation)
{
    LogRecorder log;
    // The lower-case "race" must find "Assets/Race.ormel": the folder, the extension and the
    // letter case do not matter to the lookup.
    OrmelEngine::AsyncOperation* handle = Application::LoadLevelAsync(S("race"));
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(log.Empty()) << log.Texts();
    EXPECT_EQ(handle->klass, OrmelEngine::AsyncOperation::StaticClass());
    PreloadLevelOperation* operation = LevelOperationOf(handle);
    ASSERT_NE(operation, nullptr);
    EXPECT_EQ(operation->GetLevelPath(), "level0");
    // The shared assets file carries the scene's own index, 1, while the level file's number is
    // one lower.
    EXPECT_EQ(operation->GetSharedAssetsPath(), "sharedassets1.assets");
    EXPECT_EQ(operation->GetLevelIndex(), 1);
    EXPECT_EQ(operation->GetMode(), kLevelLoadSingle);
    EXPECT_FALSE(operation->MustCompleteNextFrame());
    // One reference is the handle's, one the loading queue's.
    EXPECT_EQ(operation->GetReferenceCount(), 2);
    handle->InternalDestroy();
}

namespace
{
// The synchronous forms drop their handles at once.
[[gnu::noinline]] void LoadSynchronously()
{
    // Scene 1 by index, then scene 0 by name, which gives the order {1, 0} expected of the queue.
    // Kept out of line so that the handles' stack copies lie in a frame that has ended before the
    // collector looks.
    Application::LoadLevel(1);
    Application::LoadLevel(S("Main"));
}

// Clears the stack below the caller, so that no stale copy of a dropped handle keeps it.
[[gnu::noinline]] void ScrubStack()
{
    // Volatile keeps the compiler from dropping writes to an array that is not read afterwards.
    volatile char scratch[32 * 1024];
    for (size_t i = 0; i < sizeof(scratch); ++i)
        scratch[i] = 0;
}
} // namespace

TEST_F(ScriptLevelLoads, TheSynchronousFormsMustCompleteInTheNextFrameAndDropTheirHandles)
{
    LoadSynchronously();
    std::vector<PreloadManagerOperation*> queued = GetPreloadManager().GetQueuedOperations();
    std::vector<int> levels;
    for (PreloadManagerOperation* operation : queued)
    {
        auto* level = dynamic_cast<PreloadLevelOperation*>(operation);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->GetMode(), kLevelLoadSingle);
        EXPECT_TRUE(level->MustCompleteNextFrame());
        levels.push_back(level->GetLevelIndex());
    }
    EXPECT_EQ(levels, (std::vector<int>{1, 0}));

    // Each dropped handle gives its reference back when the collector has found it and its
    // finalizer runs at the main thread's safe point; the queue keeps its own.
    auto handlesHeld = [&] {
        // Counts references beyond the queue's own one. With two operations at two references
        // each, the sum is 1 + 1 = 2, and it falls to 0 once both handles are finalized.
        int held = 0;
        for (PreloadManagerOperation* operation : queued)
            held += operation->GetReferenceCount() - 1;
        return held;
    };
    EXPECT_EQ(handlesHeld(), 2);
    // A stale copy may survive one round, so up to ten are tried, stopping as soon as no handle
    // holds a reference. The order matters: clear the stack, let the collector find the handles,
    // then run their finalizers.
    for (int attempt = 0; attempt < 10 && handlesHeld() > 0; ++attempt)
    {
        ScrubStack();
        brevix::Collect();
        brevix::RunPendingFinalizers();
    }
    EXPECT_EQ(handlesHeld(), 0);
}

TEST_F(ScriptLevelLoads, TheFullFormPassesItsChoices)
{
    // The index wins over the name: "ignored" matches no scene, yet index 0 loads "mainData". The
    // true asks for an additive load, the false leaves the operation free to take longer than the
    // next frame.
    OrmelEngine::AsyncOperation* additive = Application::LoadLevelAsync(S("ignored"), 0, true, false);
    ASSERT_NE(additive, nullptr);
    PreloadLevelOperation* operation = LevelOperationOf(additive);
    EXPECT_EQ(operation->GetMode(), kLevelLoadAdditive);
    EXPECT_EQ(operation->GetLevelPath(), "mainData");
    EXPECT_EQ(operation->GetLevelIndex(), 0);
    EXPECT_FALSE(operation->MustCompleteNextFrame());
    additive->InternalDestroy();
}

TEST_F(ScriptLevelLoads, ALevelMissingFromTheBuildLoadsNothingAndTheAsynchronousFormGivesNull)
{
    // Starts in the middle of the message, so each check supplies just the name and index, as in
    // "Level 'Garage' (2" followed by this text.
    const std::string tail = ") couldn't be loaded because it has not been added to the build settings.\nTo add a level "
                             "to the build settings use the menu File->Build Settings...";
    LogRecorder log;
    // Three ways to fail: a name not in the list is reported with index -1, a listed scene without
    // its file keeps its index 2, and an index past the three scenes is reported without a name.
    EXPECT_EQ(Application::LoadLevelAsync(S("Nowhere")), nullptr);
    Application::LoadLevel(S("Garage"));
    Application::LoadLevel(7);
    // Fatal, because the lines below index the messages.
    ASSERT_EQ(log.Count(), 3u) << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].text, "Level 'Nowhere' (-1" + tail);
    EXPECT_EQ(log.GetMessages()[1].text, "Level 'Garage' (2" + tail);
    EXPECT_EQ(log.GetMessages()[2].text, "Level '' (7" + tail);
    EXPECT_TRUE(GetPreloadManager().GetQueuedOperations().empty());
}

namespace
{
// An operation that is finished from the start, so its completion depends on nothing but the
// reply.
class WaitingOperation : public AsyncOperation
{
public:
    bool IsDone() const override { return true; }
    float GetProgress() const override { return 1.0f; }
};

// Kept at file level so that the completion callback, a lambda without captures, can reach it.
int s_Completions = 0;
} // namespace

TEST(ScriptApplication, TheAuthorisationReplyGrantsWhatWasAskedAndEndsTheRequest)
{
    using OrmelEngine::UserAuthorization;
    UserAuthorizationState& state = GetUserAuthorizationState();
    // The state is shared by the process and is edited in place through the reference, so a copy
    // is kept to restore at the end.
    UserAuthorizationState saved = state;

    // No pending request: nothing is asked, so a yes grants nothing.
    state.grantedModes = 0;
    state.requestedModes = 0;
    Application::ReplyToUserAuthorizationRequest(true);
    EXPECT_EQ(0, state.grantedModes);
    EXPECT_EQ(0, static_cast<int32_t>(Application::GetUserAuthorizationRequestMode()));

    // A no that is to be remembered still grants nothing, and ends the request.
    state.requestedModes = static_cast<int32_t>(UserAuthorization::Microphone);
    EXPECT_EQ(UserAuthorization::Microphone, Application::GetUserAuthorizationRequestMode());
    Application::ReplyToUserAuthorizationRequest(false, true);
    EXPECT_EQ(0, state.grantedModes);
    EXPECT_EQ(0, state.requestedModes);

    // A yes adds the requested modes and completes the waiting operation once, giving back
    // the reference the request held.
    state.grantedModes = static_cast<int32_t>(UserAuthorization::WebCam);
    state.requestedModes = static_cast<int32_t>(UserAuthorization::Microphone);
    auto* operation = new WaitingOperation();
    // A second reference: one goes with the request and is given back by the reply, the other
    // keeps the operation alive for the checks, which then find a count of 1.
    AsyncOperationRetain(operation);
    // Without an owner only the callback runs; the function marks the completion pending.
    AsyncOperationSetCompletion(operation, [](Object*, void*) {}, nullptr, nullptr, [](void*) { ++s_Completions; });
    state.waitingOperation = operation;
    s_Completions = 0;
    Application::ReplyToUserAuthorizationRequest(true, false);
    EXPECT_EQ(3, state.grantedModes);
    EXPECT_EQ(0, state.requestedModes);
    EXPECT_EQ(nullptr, state.waitingOperation);
    EXPECT_EQ(1, s_Completions);
    EXPECT_EQ(1, operation->GetReferenceCount());
    // The request has ended and the waiting operation is cleared, so another yes must not run the
    // completion again.
    Application::ReplyToUserAuthorizationRequest(true, false);
    EXPECT_EQ(1, s_Completions);
    // Gives back the test's own reference, the last one; the operation must not be touched after
    // this.
    AsyncOperationRelease(operation);

    state = saved;
}
