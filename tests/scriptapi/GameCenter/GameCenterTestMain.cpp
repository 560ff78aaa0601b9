// The Game Center tests' process and fixture: the bridge tests' set-up with the engine's
// classes initialised, and the scripts receiving the shell's Game Center answers.
#include <gtest/gtest.h>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/ScriptBindings/GameCenterBindings.h"
#include "platform/apple/RunLoop.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"
#include "tests/scriptapi/GameCenter/GameCenterTestSupport.h"
#include "support/TestMain.h"

namespace gctest
{
// SetUp clears the call list but leaves these four arrays alone, so a test should read one only
// after its own callback has run. Each keeps just the last array passed in.
brevix::Array<IUserProfile*>* Callbacks::users;
brevix::Array<IAchievementDescription*>* Callbacks::descriptions;
brevix::Array<IAchievement*>* Callbacks::achievements;
brevix::Array<IScore*>* Callbacks::scores;

// The list is a local static, built on first use and shared by the whole process. It is returned
// by reference, so the callbacks can append to it and the fixture can clear it.
std::vector<std::string>& Callbacks::Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

void Callbacks::First(bool ok) { Calls().push_back(std::string("first ") + (ok ? "true" : "false")); }
void Callbacks::Second(bool ok) { Calls().push_back(std::string("second ") + (ok ? "true" : "false")); }

// The array itself is kept as well as its length, so a test can compare the text first and then
// look at the elements. An array of three leaves "users 3" in the list.
void Callbacks::Users(brevix::Array<IUserProfile*>* value)
{
    users = value;
    Calls().push_back("users " + std::to_string(value->Count()));
}

void Callbacks::Descriptions(brevix::Array<IAchievementDescription*>* value)
{
    descriptions = value;
    Calls().push_back("descriptions " + std::to_string(value->Count()));
}

void Callbacks::Achievements(brevix::Array<IAchievement*>* value)
{
    achievements = value;
    Calls().push_back("achievements " + std::to_string(value->Count()));
}

void Callbacks::Scores(brevix::Array<IScore*>* value)
{
    scores = value;
    Calls().push_back("scores " + std::to_string(value->Count()));
}

void GameCenterTest::SetUp()
{
    apple::GameKitReset();
    apple::GameCenterReset();
    // The platform class as its static constructor leaves it.
    GameCenterPlatform::StaticClass();
    // The loop walks over the addresses of the statics, so the assignment clears the statics
    // themselves and not copies of them.
    for (BoolCallback** slot : {&GameCenterPlatform::s_AuthenticateCallback, &GameCenterPlatform::s_FriendsCallback,
                                &GameCenterPlatform::s_ProgressCallback, &GameCenterPlatform::s_ScoreCallback,
                                &GameCenterPlatform::s_LeaderboardCallback, &GameCenterPlatform::s_ResetAchievements})
        *slot = nullptr;
    GameCenterPlatform::s_AchievementDescriptionLoaderCallback = nullptr;
    GameCenterPlatform::s_AchievementLoaderCallback = nullptr;
    GameCenterPlatform::s_ScoreLoaderCallback = nullptr;
    GameCenterPlatform::s_UsersCallback = nullptr;
    GameCenterPlatform::m_LocalUser = nullptr;
    // Called by hand for every test, and after the slots are cleared: in the other order the nulls
    // above would wipe out whatever it stores there.
    GameCenterPlatform::cctor();
    Callbacks::Calls().clear();
    platform = brevix::New<GameCenterPlatform>();
    platform->ctor();
}

void GameCenterTest::TearDown()
{
    apple::GameKitReset();
    apple::GameCenterReset();
    // The records' textures are engine objects: they go with the test.
    dynamic_array<::Object*> textures;
    // The textures are gathered into a list first and destroyed afterwards, so the search is over
    // before any object goes.
    FindObjectsOfClass(kClassTexture2D, &textures, false);
    for (::Object* texture : textures)
        DestroyObjectHighLevel(texture);
}

void GameCenterTest::FillService()
{
    // This must stay a reference: the lines below fill the service itself, and a copy would be
    // lost on return.
    apple::GameKitService& service = apple::GameKitGetService();
    service.available = true;
    service.localPlayer = apple::GameKitPlayer{"G:1", "Me", Photo(4, 200)};
    service.underage = true;
    service.players = {service.localPlayer, apple::GameKitPlayer{"G:2", "Ann", Photo(8, 100)},
                       apple::GameKitPlayer{"G:3", "Bob", {}}, apple::GameKitPlayer{"G:4", "Cy", {}}};
    service.friendIDs = {"G:2", "G:3"};
    // The third score, 3000000000, is above the signed 32-bit limit of 2147483647, so it comes
    // through right only if both words of the value are carried. A date of 86400 is one day after
    // the start of 1970.
    service.leaderboards = {apple::GameKitLeaderboard{"laps",
                                                      "Fastest laps",
                                                      {apple::GameKitScore{"laps", 50, 86400, "50", "G:2", 0},
                                                       apple::GameKitScore{"laps", 70, 86400, "70", "G:1", 0},
                                                       apple::GameKitScore{"laps", 3000000000, 0, "3e9", "G:4", 0}}}};
}

void GameCenterTest::SignIn()
{
    FillService();
    platform->get_localUser();
    platform->Authenticate(nullptr, First());
    AnswerAndDeliver();
    // The sign-in has put its own entry in the list through First. Dropping it here lets a test
    // compare the list with only the calls it causes itself.
    Callbacks::Calls().clear();
}

void GameCenterTest::DeliverAll()
{
    // The delivery happens in the condition, so the body is empty. Since the queue is asked again
    // after each result, one that a callback queues during delivery is delivered too.
    while (apple::DeliverGameCenterResult())
    {
    }
}

void GameCenterTest::AnswerAndDeliver(bool fail)
{
    // The order matters: answering comes first, then the run loop gets its turn to carry out what
    // the answers scheduled, and only then is the result queue drained. The fail flag goes to all
    // outstanding requests alike.
    apple::GameKitAnswerAllRequests(fail);
    apple::RunMainRunLoopPerforms();
    DeliverAll();
}
} // namespace gctest

BREVIX_DEFINE_CLASS(gctest::Callbacks, brevix::Object, bridgetest::kImage, "Tests", "GameCenterCallbacks",
                    brevix::kTypePublic)
{
    using C = gctest::Callbacks;
    d.AddStaticField("users", &C::users);
    d.AddStaticField("descriptions", &C::descriptions);
    d.AddStaticField("achievements", &C::achievements);
    d.AddStaticField("scores", &C::scores);
    // The Callback helper finds these methods by this exact name and a parameter count of one, so
    // a renamed method or a second parameter has to be changed there too.
    d.AddMethod<&C::First>("First", brevix::kMethodPublic, {"ok"});
    d.AddMethod<&C::Second>("Second", brevix::kMethodPublic, {"ok"});
    d.AddMethod<&C::Users>("Users", brevix::kMethodPublic, {"value"});
    d.AddMethod<&C::Descriptions>("Descriptions", brevix::kMethodPublic, {"value"});
    d.AddMethod<&C::Achievements>("Achievements", brevix::kMethodPublic, {"value"});
    d.AddMethod<&C::Scores>("Scores", brevix::kMethodPublic, {"value"});
}

ORMEL_TEST_MAIN(int argc, char** argv)
{
    bridgetest::SetUpBridgeProcess(argc, argv);
    // The message registry is created before the class hooks run and built only after them, so
    // both steps are needed, in this order.
    CreateMessageRegistry();
    RunClassInitHooks();
    BuildMessageRegistry();
    InstallGameCenterScriptAnswers();
    ::testing::InitGoogleTest(&argc, argv);
    // The result is held so that the bridge can be torn down before the process returns it as its
    // exit code.
    int result = RUN_ALL_TESTS();
    bridgetest::TearDownBridgeProcess();
    return result;
}
