// The copy buffer, texts and yes/no flags in the player preferences, and the
// user-authorisation request with its dialog game object.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "Runtime/Scene/GameObject.h"
#include "Runtime/Misc/StringSettings.h"
#include "Runtime/Misc/SystemCopyBuffer.h"
#include "Runtime/Misc/UserAuthorization.h"
#include "Runtime/Core/Jobs/AsyncOperation.h"
#include "platform/apple/UserDefaults.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace
{
// Checks three pieces of state that live as long as the process: the copy buffer, the string
// settings and the user-authorisation record. Because the tests share one process, the fixtures
// put things back: one points the settings at a temporary folder and removes it, the other clears
// the request and its dialog. The copy buffer has no fixture, so its test expects to be the first
// user of that buffer.
TEST(SystemCopyBuffer, StartsEmptyAndKeepsACopy)
{
    EXPECT_EQ(GetSystemCopyBuffer(), "");
    std::string text = "kart \xF0\x9F\x8F\x8E";
    SetSystemCopyBuffer(text);
    text += "changed";
    EXPECT_EQ(GetSystemCopyBuffer(), "kart \xF0\x9F\x8F\x8E");
    SetSystemCopyBuffer("");
    EXPECT_EQ(GetSystemCopyBuffer(), "");
}

class StringSettings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process identifier in the name keeps two test programs running at the same time from
        // sharing, and deleting, one folder.
        folder = std::filesystem::temp_directory_path() / ("ormel-settings-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        apple::SetUserDefaultsPath((folder / "UserDefaults").string());
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        apple::SetUserDefaultsPath("");
    }
    std::filesystem::path folder;
};

TEST_F(StringSettings, OnlyExactYesAndNoCount)
{
    EXPECT_EQ(ReadStringSetting("missing"), "");
    // A missing key gives back whatever default the caller passes, which the two opposite defaults
    // make visible.
    EXPECT_TRUE(ReadYesNoSetting("missing", true));
    EXPECT_FALSE(ReadYesNoSetting("missing", false));
    struct Case
    {
        const char* stored;
        bool withTrueDefault;
        bool withFalseDefault;
    };
    // A text that is neither exactly "yes" nor exactly "no" shows as true under the first default
    // and false under the second. Case and a trailing space both count.
    const Case cases[] = {{"yes", true, true}, {"no", false, false}, {"YES", true, false},
                          {"No", true, false}, {"", true, false},    {"yes ", true, false}};
    for (const Case& c : cases)
    {
        WriteStringSetting("flag", c.stored);
        EXPECT_EQ(ReadStringSetting("flag"), c.stored);
        EXPECT_EQ(ReadYesNoSetting("flag", true), c.withTrueDefault) << c.stored;
        EXPECT_EQ(ReadYesNoSetting("flag", false), c.withFalseDefault) << c.stored;
    }
    WriteYesNoSetting("flag", true);
    EXPECT_EQ(ReadStringSetting("flag"), "yes");
    WriteYesNoSetting("flag", false);
    EXPECT_EQ(ReadStringSetting("flag"), "no");
    // The default is the opposite of what was stored, so false can come just from the stored "no".
    EXPECT_FALSE(ReadYesNoSetting("flag", true));
}

class TestOperation : public AsyncOperation
{
public:
    bool IsDone() const override { return true; }
    float GetProgress() const override { return 1.0f; }
};

// Kept outside the test because the completion is a lambda without captures, which cannot change
// an ordinary local variable.
int s_Completions = 0;

class UserAuthorization : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Leaves the process's record as it starts.
        UserAuthorizationState& state = GetUserAuthorizationState();
        state.requestedModes = 0;
        // With no request pending this call destroys a dialog left by the test. It has to come
        // before the record is overwritten, since the record holds the dialog's identifier and
        // without it the game object would stay behind.
        CreateUserAuthorizationDialog();
        state = UserAuthorizationState();
    }
};

TEST_F(UserAuthorization, RepliesGrantTheRequestedModesAndCompleteTheWaitingOperation)
{
    UserAuthorizationState& state = GetUserAuthorizationState();
    EXPECT_EQ(state.grantedModes, 3);
    EXPECT_EQ(state.requestedModes, 0);

    // The record starts with modes already granted; clearing them lets the checks below see
    // exactly what the reply adds.
    state.grantedModes = 0;
    state.requestedModes = kUserAuthorizationMicrophone;
    TestOperation* operation = new TestOperation();
    // Without this reference the reply could free the operation and the count below would be read
    // from a dead object.
    AsyncOperationRetain(operation);   // the test's own reference
    AsyncOperationSetCompletion(operation, [](Object*, void*) {}, nullptr, nullptr, [](void*) { ++s_Completions; });
    state.waitingOperation = operation;
    s_Completions = 0;

    ReplyToUserAuthorizationRequest(true);
    EXPECT_EQ(state.grantedModes, kUserAuthorizationMicrophone);
    EXPECT_EQ(state.requestedModes, 0);
    EXPECT_EQ(state.waitingOperation, nullptr);
    EXPECT_EQ(s_Completions, 1);
    // One reference is left, the test's own, so the reply has given up the one that belonged to
    // the record.
    EXPECT_EQ(operation->GetReferenceCount(), 1);
    AsyncOperationRelease(operation);

    // Refused: nothing granted; with nothing waiting, nothing completes.
    state.requestedModes = kUserAuthorizationWebCam;
    ReplyToUserAuthorizationRequest(false);
    // The microphone granted earlier stays: a refusal drops the request and takes nothing away.
    EXPECT_EQ(state.grantedModes, kUserAuthorizationMicrophone);
    EXPECT_EQ(state.requestedModes, 0);
    EXPECT_EQ(s_Completions, 1);
}

TEST_F(UserAuthorization, TheDialogExistsExactlyWhileARequestIsPending)
{
    UserAuthorizationState& state = GetUserAuthorizationState();
    EXPECT_EQ(CreateUserAuthorizationDialog(), nullptr);
    EXPECT_EQ(state.dialog, 0);

    state.requestedModes = kUserAuthorizationWebCam;
    {
        // The script class is not loaded in this program: the add is refused and logged,
        // the game object is made all the same.
        LogRecorder log;
        // The result is null here although a game object was made, so success has to be read from
        // state.dialog.
        EXPECT_EQ(CreateUserAuthorizationDialog(), nullptr);
        EXPECT_GE(log.Count(), 1u);
    }
    ASSERT_NE(state.dialog, 0);
    Object* object = FindObjectByInstanceID(state.dialog);
    ASSERT_NE(object, nullptr);
    // The class is checked before the static_cast, which itself checks nothing.
    ASSERT_EQ(object->GetClassID(), kClassGameObject);
    Ormel::GameObject* dialog = static_cast<Ormel::GameObject*>(object);
    EXPECT_STREQ(dialog->GetName(), "");
    EXPECT_EQ(dialog->GetHideFlags(), 1);
    EXPECT_TRUE(dialog->IsActive());
    ASSERT_GE(dialog->GetComponentCount(), 1);
    EXPECT_EQ(dialog->GetComponentAtIndex(0)->GetClassID(), kClassTransform);

    // Asked again while pending: the same game object.
    InstanceID first = state.dialog;
    CreateUserAuthorizationDialog();
    EXPECT_EQ(state.dialog, first);

    ReplyToUserAuthorizationRequest(true);
    // After the reply nothing is pending, so this call takes the dialog down and clears its
    // identifier.
    EXPECT_EQ(CreateUserAuthorizationDialog(), nullptr);
    EXPECT_EQ(FindObjectByInstanceID(first), nullptr);
    EXPECT_EQ(state.dialog, 0);
}
}
