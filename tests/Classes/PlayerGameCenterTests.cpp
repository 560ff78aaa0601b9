// The player, headless and in this process, on the demo data folder, with a script that
// signs in to Game Center through the stand-in service, reports a score and an achievement
// and loads the achievement descriptions with their images. The service's completions run on
// a thread of its own and are done on the main run loop between frames. The test plays the
// service between frames; the script logs, with the frame number, every Update and every
// answer. Answers reach the scripts at the end of a frame, one a frame.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/OrmelAppController.h"
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "platform/apple/GameCenter.h"
#include "platform/apple/GameKit.h"
#include "platform/apple/RunLoop.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/SocialPlatforms/GameCenterPlatform.h"
#include "tests/Classes/PlayerProbeSupport.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "support/TestMain.h"

namespace player_game_center
{
namespace PlayerGameCenterTest
{
using namespace OrmelEngine;
using namespace OrmelEngine::SocialPlatforms;
using OrmelEngine::SocialPlatforms::GameCenter::GameCenterPlatform;

const char* const kPrefix = "GameCenterProbe: ";

struct GameCenterProbe : BrevixBehaviour
{
    GameCenterPlatform* platform;

    void Start();
    void Update();
    void Authenticated(bool ok);
    void ScoreReported(bool ok);
    void ProgressReported(bool ok);
    void Descriptions(brevix::Array<IAchievementDescription*>* descriptions);
    BREVIX_CLASS(GameCenterProbe)
};

void Say(const std::string& what)
{
    Debug::Log(brevix::NewStringUtf8(kPrefix + std::to_string(Time::get_frameCount()) + " " + what));
}

BoolCallback* Answer(GameCenterProbe* probe, const char* method)
{
    return brevix::NewDelegate<BoolCallback>(probe, brevix::ClassFindMethod(GameCenterProbe::StaticClass(), method, 1));
}

void GameCenterProbe::Start()
{
    platform = brevix::New<GameCenterPlatform>();
    platform->ctor();
    platform->Authenticate(platform->get_localUser(), Answer(this, "Authenticated"));
    Say("asked to sign in");
}

void GameCenterProbe::Update()
{
    auto* user = reinterpret_cast<Impl::LocalUser*>(platform->get_localUser());
    Say(std::string("update, signed in ") + (user->get_authenticated() ? "yes" : "no"));
}

void GameCenterProbe::Authenticated(bool ok)
{
    auto* user = reinterpret_cast<Impl::LocalUser*>(platform->get_localUser());
    Say(std::string("signed in ") + (ok ? "true " : "false ") + brevix::ToUtf8(user->get_userName()));
    platform->ReportScore(1234, brevix::NewStringUtf8("laps"), Answer(this, "ScoreReported"));
    platform->ReportProgress(brevix::NewStringUtf8("first-race"), 100.0, Answer(this, "ProgressReported"));
}

void GameCenterProbe::ScoreReported(bool ok) { Say(std::string("score reported ") + (ok ? "true" : "false")); }
void GameCenterProbe::ProgressReported(bool ok)
{
    Say(std::string("progress reported ") + (ok ? "true" : "false"));
    platform->LoadAchievementDescriptions(brevix::NewDelegate<AchievementDescriptionsCallback>(
        this, brevix::ClassFindMethod(GameCenterProbe::StaticClass(), "Descriptions", 1)));
}

// The descriptions with the width of each one's image.
void GameCenterProbe::Descriptions(brevix::Array<IAchievementDescription*>* descriptions)
{
    std::string line = "descriptions";
    for (int32_t i = 0; i < descriptions->Count(); ++i)
    {
        auto* description = reinterpret_cast<Impl::AchievementDescription*>((*descriptions)[i]);
        Texture2D* image = description->get_image();
        line += " " + brevix::ToUtf8(description->get_id()) + ":" +
                (image != nullptr ? std::to_string(image->get_width()) : std::string("none"));
    }
    Say(line);
}

BREVIX_DEFINE_CLASS(GameCenterProbe, OrmelEngine::BrevixBehaviour, "Game.dll", "PlayerGameCenterTest",
                    "GameCenterProbe", brevix::kTypePublic)
{
    using P = GameCenterProbe;
    d.AddField("platform", &P::platform, brevix::kFieldPrivate);
    d.AddMethod<&P::Start>("Start", brevix::kMethodPrivate);
    d.AddMethod<&P::Update>("Update", brevix::kMethodPrivate);
    d.AddMethod<&P::Authenticated>("Authenticated", brevix::kMethodPrivate, {"ok"});
    d.AddMethod<&P::ScoreReported>("ScoreReported", brevix::kMethodPrivate, {"ok"});
    d.AddMethod<&P::ProgressReported>("ProgressReported", brevix::kMethodPrivate, {"ok"});
    d.AddMethod<&P::Descriptions>("Descriptions", brevix::kMethodPrivate, {"descriptions"});
}
} // namespace PlayerGameCenterTest

namespace
{
// A frame, then the main run loop's turn that the shell's loop makes between frames.
bool FrameAndTurn()
{
    const bool running = ShellFrameStep();
    apple::RunMainRunLoopOnce();
    return running;
}

// The probe's lines since the last call, frames counted from the probe's first.
std::vector<std::string> ProbeLines(LogRecorder& log, int firstFrame)
{
    std::vector<std::string> lines;
    for (const std::string& line : ProbeLines(log, PlayerGameCenterTest::kPrefix))
    {
        size_t space = line.find(' ');
        lines.push_back("frame " + std::to_string(std::stoi(line.substr(0, space)) - firstFrame) + line.substr(space));
    }
    log.Clear();
    return lines;
}
} // namespace

TEST(PlayerGameCenter, AScriptSignsInAndReportsThroughTheStandInOneAnswerAFrame)
{
    TemporaryDirectory bundle;
    ASSERT_TRUE(WriteDemoBundle(bundle.path));

    apple::GameKitReset();
    apple::GameKitService& service = apple::GameKitGetService();
    service.available = true;
    service.localPlayer = apple::GameKitPlayer{"G:1", "Racer", {}};
    service.players = {service.localPlayer};
    apple::GameKitAchievementDescription firstRace;
    firstRace.identifier = "first-race";
    firstRace.title = "First race";
    firstRace.image = apple::GameKitImage{4, 4, std::vector<uint8_t>(4 * 4 * 4, 200)};
    apple::GameKitAchievementDescription tenLaps;
    tenLaps.identifier = "ten-laps";
    tenLaps.title = "Ten laps";
    service.descriptions = {firstRace, tenLaps};

    ShellInitEngineNoGraphics(bundle.path);
    ShellInitEngineGraphics();
    ShellLoadFirstLevel();
    int firstFrame = OrmelEngine::Time::get_frameCount() + 1;

    auto* probe = brevix::New<OrmelEngine::GameObject>();
    probe->ctor_name(brevix::NewStringUtf8("GameCenterProbe"));
    ASSERT_NE(nullptr, probe->AddComponent(OrmelEngine::SystemTypeOf<PlayerGameCenterTest::GameCenterProbe>()));
    OrmelEngine::Object::DontDestroyOnLoad(probe);

    LogRecorder log;
    ASSERT_TRUE(FrameAndTurn());
    EXPECT_EQ(std::vector<std::string>({"frame 0 asked to sign in", "frame 0 update, signed in no"}),
              ProbeLines(log, firstFrame))
        << log.Texts();
    EXPECT_EQ(std::vector<std::string>({"authenticate"}), apple::GameKitRequestLog());

    // The service signs the player in between frames, its completion on a thread of its own.
    // The completion is done at the main run loop's turn after the next frame, and its result
    // reaches the script at the end of the frame after that.
    apple::GameKitAnswerAllRequests();
    ASSERT_TRUE(FrameAndTurn());
    EXPECT_EQ(std::vector<std::string>({"frame 1 update, signed in yes"}), ProbeLines(log, firstFrame)) << log.Texts();
    ASSERT_TRUE(FrameAndTurn());
    EXPECT_EQ(std::vector<std::string>({"frame 2 update, signed in yes", "frame 2 signed in true Racer"}),
              ProbeLines(log, firstFrame))
        << log.Texts();

    // Both reports answered at once. The progress is reported once the achievements it is
    // reported against are loaded, which the run loop's turn after frame 3 does.
    EXPECT_EQ(std::vector<std::string>({"authenticate", "reportScore", "loadAchievements"}), apple::GameKitRequestLog());
    apple::GameKitAnswerAllRequests();
    EXPECT_EQ(0u, apple::GameKitPendingRequestCount());
    ASSERT_TRUE(FrameAndTurn());
    EXPECT_EQ(std::vector<std::string>({"frame 3 update, signed in yes"}), ProbeLines(log, firstFrame));
    EXPECT_EQ(1u, apple::GameKitPendingRequestCount());
    apple::GameKitAnswerAllRequests();
    // One answer a frame.
    ASSERT_TRUE(FrameAndTurn());
    EXPECT_EQ(std::vector<std::string>({"frame 4 update, signed in yes", "frame 4 score reported true"}),
              ProbeLines(log, firstFrame));
    ASSERT_TRUE(FrameAndTurn());
    EXPECT_EQ(std::vector<std::string>({"frame 5 update, signed in yes", "frame 5 progress reported true"}),
              ProbeLines(log, firstFrame));
    // The descriptions, asked for at the end of frame 5, are loaded with their images at the
    // turn after frame 6; their trigger reaches the script at the end of frame 7.
    EXPECT_EQ("loadAchievementDescriptions", apple::GameKitRequestLog().back());
    apple::GameKitAnswerAllRequests();
    ASSERT_TRUE(FrameAndTurn());
    EXPECT_EQ(std::vector<std::string>({"frame 6 update, signed in yes"}), ProbeLines(log, firstFrame));
    ASSERT_TRUE(FrameAndTurn());
    EXPECT_EQ(std::vector<std::string>(
                  {"frame 7 update, signed in yes", "frame 7 descriptions first-race:4 ten-laps:none"}),
              ProbeLines(log, firstFrame));
    ASSERT_TRUE(FrameAndTurn());
    EXPECT_EQ(std::vector<std::string>({"frame 8 update, signed in yes"}), ProbeLines(log, firstFrame));
    EXPECT_EQ(1234, apple::GameKitGetService().leaderboards.at(0).scores.at(0).value);

    ShellShutdown();
    apple::GameKitReset();
}

} // namespace player_game_center

ORMEL_TEST_MAIN(int argc, char** argv)
{
    EngineProcessSetup();
    SetCommandLineArguments(argc, argv);
    StartScriptRuntime();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
