// The race bundle in this process, driven by the race replay on autopilot, looked at after every
// frame: the first scene opens the loading scene through LoadCircuit.Show, which shows one
// loading picture and one tip, unloads the assets nothing refers to, empties the race state's
// events and loads the circuit in the background; the circuit's race runs to the player's
// finish, and every kart has its result; the circuit's pick-ups are laid out at the player's
// first lap and its turbo boxes hang over the racing line and drop onto it; every kart leaves a
// tyre track on the ground behind it, and the autopilot's one turbo spends the turbo button's
// one charge. After the results the race is left through the loading scene again, for the HUD's
// circuit, whose karts take the grid.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tests/Classes/DataFolderCache.h"
#include "Classes/OrmelAppController.h"
#include "Classes/RaceReplay.h"
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/LevelFiles.h"
#include "game/GameScripts.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "game/race/ItenPlacement.h"
#include "game/race/ItenSegment.h"
#include "game/race/RandomObjectPlacer.h"
#include "game/race/SkidMarks.h"
#include "game/race/TurboButton.h"
#include "game/race/LoadCircuit.h"
#include "game/race/VehicleManager.h"
#include "platform/apple/SharedApplication.h"
#include "tests/Classes/TemporaryFolder.h"
#include "support/TestMain.h"

namespace race_scene
{
namespace
{
// What one frame left behind.
struct Seen
{
    std::string level;
    std::string picture;
    int tips = 0;
    bool startHandled = false;
    // The handler put on GM.Start before the first scene is still there.
    bool ownStartHandler = false;
    // Collections of unused assets reported so far.
    int unloads = 0;
    // The circuit's pick-ups laid out for the lap: copies on the item segments, diamonds, the
    // placer's copies; and the turbo boxes' heights.
    int segmentCopies = 0;
    int diamonds = 0;
    int placed = 0;
    std::vector<float> turboHeights;
    // The karts in the scene.
    int karts = 0;
};

// The circuit the results lead to, through the loading scene, and the frames run there.
const char* const kNextCircuit = "HUD demo";
const int kNextCircuitFrames = 3;

template <class T>
std::vector<T*> Found()
{
    std::vector<T*> found;
    for (OrmelEngine::Object* object : *OrmelEngine::Object::FindObjectsOfType(OrmelEngine::SystemTypeOf<T>()))
        found.push_back(static_cast<T*>(object));
    return found;
}

std::vector<Seen> s_Frames;
std::vector<std::string> s_Results;
int s_Unloads = 0;
// The autopilot's run has no stored result to compare with, and says so.
bool s_NothingCompared = false;
// The collections reported before each scene was unloaded for the next.
std::vector<int> s_UnloadsAtSceneChanges;
// The loading scene's class-level values at the race's finish.
std::string s_LevelName;
int s_PictureIndex = -1;
// Each tyre track's vertices at the finish, and the turbo button's charges, state and whether
// its buttons take taps.
std::vector<std::vector<OrmelEngine::Vector3>> s_Tracks;
int s_TurboCharges = -1;
Game::TurboButton::States s_TurboState = Game::TurboButton::States::Normal;
bool s_TurboBlocked = false;

int CountUnloads(int, const char* format, va_list arguments)
{
    char line[512];
    std::vsnprintf(line, sizeof(line), format, arguments);
    std::string text = line;
    if (text.find("unused Assets to reduce memory usage") != std::string::npos)
        ++s_Unloads;
    if (text.find("Race replay: no stored result: nothing compared") != std::string::npos)
        s_NothingCompared = true;
    if (text.rfind("UnloadTime: ", 0) == 0)
        s_UnloadsAtSceneChanges.push_back(s_Unloads);
    return 0;
}

// The replay on autopilot, with a handler on GM.Start from before the first scene, and a look
// at the scene after every frame.
class Observer : public ShellFrameDriver
{
public:
    Observer() : m_Replay(Recording(), "", "") { m_Replay.SetAutopilot(true); }

    static RaceRecording Recording()
    {
        RaceRecording recording;
        recording.seed = 3;
        recording.level = "DemoCircuit";
        recording.endFrame = 5000;
        return recording;
    }
    double GetFrameSeconds() const override { return m_Replay.GetFrameSeconds(); }
    void Start() override
    {
        m_Replay.Start();
        Game::Subscribe(Game::GM::Start,
                        Game::Handler<brevix::Action>(Game::GM::StaticClass(), nullptr, "OnPause", 0));
    }
    void BeforeFrame() override { m_Replay.BeforeFrame(); }
    void AfterFrame() override
    {
        Seen seen;
        seen.level = GetLoadedLevelName();
        seen.startHandled = Game::GM::Start != nullptr;
        if (Game::GM::Start != nullptr)
            for (brevix::Delegate* handler : *Game::GM::Start->GetInvocationList())
                seen.ownStartHandler = seen.ownStartHandler || (handler->get_Target() == nullptr &&
                                                                std::string(handler->GetMethod()->name) == "OnPause");
        seen.unloads = s_Unloads;
        for (OrmelEngine::Object* found :
             *OrmelEngine::Object::FindObjectsOfType(OrmelEngine::SystemTypeOf<Game::LoadCircuit>()))
        {
            auto* loading = static_cast<Game::LoadCircuit*>(found);
            if (OrmelEngine::Sprite* sprite = loading->BG->get_sprite2D())
                seen.picture = brevix::ToUtf8(sprite->get_name());
            for (Game::UILabel* tip : *loading->texts)
                seen.tips += tip->get_gameObject()->get_activeSelf() ? 1 : 0;
        }
        for (Game::ItenSegment* segment : Found<Game::ItenSegment>())
            seen.segmentCopies += segment->objs->get_Count();
        for (Game::SecondaryCoinPlacement* placement : Found<Game::SecondaryCoinPlacement>())
            seen.diamonds += placement->diamonds->get_Count();
        for (Game::RandomObjectPlacer* placer : Found<Game::RandomObjectPlacer>())
            seen.placed += placer->itens->get_Count();
        for (Game::TurboIten* box : Found<Game::TurboIten>())
            seen.turboHeights.push_back(box->get_transform()->get_position().y);
        seen.karts = (int)Found<Game::Car>().size();
        s_Frames.push_back(seen);
        bool finishing = Game::GM::mainCar != nullptr && Game::GM::mainCar->finishedRace && s_Results.empty();
        if (finishing)
        {
            s_LevelName = brevix::ToUtf8(Game::LoadCircuit::levelName);
            s_PictureIndex = Game::LoadCircuit::index;
        }
        if (finishing)
        {
            for (Game::TireTrack* track : Found<Game::TireTrack>())
            {
                brevix::Array<OrmelEngine::Vector3>* vertices = track->mesh->get_vertices();
                s_Tracks.emplace_back(vertices->begin(), vertices->end());
            }
            for (Game::TurboButton* turbo : Found<Game::TurboButton>())
            {
                s_TurboCharges = turbo->charges;
                s_TurboState = turbo->state;
                s_TurboBlocked = (*turbo->button)[0]->block;
            }
        }
        if (finishing)
            for (Game::Car* car : *Game::GM::cars)
                s_Results.push_back(brevix::ToUtf8(car->get_gameObject()->get_name()) + " " +
                                    std::to_string(car->finishedRace) + " " +
                                    std::to_string(car->properties->lastRacePos) + " " +
                                    std::to_string(car->properties->time > 0.0f));
        m_Replay.AfterFrame();
        // The replay ends the run at the finish; the run goes on instead, out of the race
        // through the loading scene as the results' buttons leave it, into the next circuit.
        if (finishing)
        {
            if (InputManager* input = GetInputManagerPtr())
                input->CancelQuit();
            Game::LoadCircuit::Show(brevix::NewStringUtf8(kNextCircuit), nullptr);
        }
        if (seen.level == kNextCircuit && ++m_NextCircuitFrames == kNextCircuitFrames)
            if (InputManager* input = GetInputManagerPtr())
                input->RequestQuit();
    }
    int GetExitStatus() const override { return m_Replay.GetExitStatus(); }

private:
    RaceReplay m_Replay;
    int m_NextCircuitFrames = 0;
};
} // namespace

TEST(RaceScene, TheLoadingSceneShowsAPictureAndATipUnloadsCleansAndLoadsTheCircuitWhoseRaceRunsToTheFinishAndLeavesForTheNext)
{
    TemporaryFolder bundle;
    ASSERT_TRUE(ormel::support::BuildDataFolder(ORMEL_DATABUILDER_PROGRAM, "-race", bundle.path));
    apple::SetApplicationBundlePath(bundle.path);
    SetConsoleOutputHook(CountUnloads);
    int status = RunOrmelApplication(false, std::make_unique<Observer>());
    SetConsoleOutputHook(nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(s_NothingCompared);

    // Boot, then the loading scene, then the circuit.
    ASSERT_FALSE(s_Frames.empty());
    EXPECT_EQ(s_Frames.front().level, "Boot");
    size_t loading = 0;
    while (loading < s_Frames.size() && s_Frames[loading].level != "LoadCircuit")
        ++loading;
    ASSERT_LT(loading, s_Frames.size());
    size_t circuit = loading;
    while (circuit < s_Frames.size() && s_Frames[circuit].level == "LoadCircuit")
        ++circuit;
    ASSERT_LT(circuit, s_Frames.size());
    EXPECT_EQ(s_Frames[circuit].level, "DemoCircuit");
    size_t again = circuit;
    while (again < s_Frames.size() && s_Frames[again].level == "DemoCircuit")
        ++again;
    ASSERT_LT(again, s_Frames.size());
    EXPECT_EQ(s_Frames[again].level, "LoadCircuit");
    size_t next = again;
    while (next < s_Frames.size() && s_Frames[next].level == "LoadCircuit")
        ++next;
    ASSERT_LT(next, s_Frames.size());
    EXPECT_EQ(s_Frames[next].level, kNextCircuit);
    EXPECT_EQ(s_Frames.size() - next, (size_t)kNextCircuitFrames);

    // The loading scene's first frame: one picture of the six and one tip; the race state still
    // as it was.
    const Seen& first = s_Frames[loading];
    EXPECT_EQ(first.picture.rfind("Loading", 0), 0u) << first.picture;
    EXPECT_EQ(first.picture.size(), 8u) << first.picture;
    EXPECT_EQ(first.tips, 1);
    EXPECT_TRUE(first.ownStartHandler);
    // Before the loading scene gave way to the circuit: one collection of unused assets, its own;
    // the race state's events were emptied, and the circuit's scripts have subscribed theirs.
    ASSERT_EQ(s_UnloadsAtSceneChanges.size(), 4u)
        << "Boot to LoadCircuit, LoadCircuit to DemoCircuit, DemoCircuit to LoadCircuit, LoadCircuit to HUD demo";
    EXPECT_EQ(s_UnloadsAtSceneChanges[1] - first.unloads, 1);
    const Seen& race = s_Frames[circuit];
    EXPECT_FALSE(race.ownStartHandler);
    EXPECT_TRUE(race.startHandled);
    EXPECT_EQ(s_LevelName, "DemoCircuit");
    EXPECT_EQ(s_PictureIndex, 1);

    // Every kart finished with its place and a time.
    ASSERT_EQ(s_Results.size(), 5u);
    std::vector<bool> places(5, false);
    for (const std::string& result : s_Results)
    {
        int finished = 0, place = -1, timed = 0;
        char name[32];
        ASSERT_EQ(std::sscanf(result.c_str(), "%31s %d %d %d", name, &finished, &place, &timed), 4) << result;
        EXPECT_EQ(finished, 1) << result;
        EXPECT_EQ(timed, 1) << result;
        ASSERT_GE(place, 0);
        ASSERT_LT(place, 5);
        places[(size_t)place] = true;
    }
    EXPECT_EQ(places, std::vector<bool>(5, true)) << "each place once";

    // The circuit's two turbo boxes take their places at once, hung 20 over points of the racing
    // line (which lies level), then rest 0.3 over them; the item segments, the diamond and the
    // placer's two coins are laid out from the player's first lap.
    ASSERT_EQ(s_Frames[circuit + 1].turboHeights.size(), 2u);
    float hung = s_Frames[circuit + 1].turboHeights[0];
    EXPECT_NEAR(s_Frames[circuit + 1].turboHeights[1], hung, 1e-4f);
    bool rested = false, laidOut = false;
    for (size_t frame = circuit; frame < s_Frames.size(); ++frame)
    {
        const Seen& seen = s_Frames[frame];
        rested = rested || (seen.turboHeights.size() == 2 && std::fabs(seen.turboHeights[0] - (hung - 19.7f)) < 1e-4f &&
                            std::fabs(seen.turboHeights[1] - (hung - 19.7f)) < 1e-4f);
        laidOut = laidOut || (seen.segmentCopies > 0 && seen.diamonds == 1 && seen.placed == 2);
        EXPECT_LE(seen.diamonds, 1);
        EXPECT_LE(seen.placed, 2);
    }
    EXPECT_TRUE(rested);
    EXPECT_TRUE(laidOut);

    // A track a kart, a pair of vertices 1 apart across the way every metre or more, lying on
    // the ground (its top at 0) just above it.
    ASSERT_EQ(s_Tracks.size(), 5u);
    for (const std::vector<OrmelEngine::Vector3>& track : s_Tracks)
    {
        ASSERT_GE(track.size(), 2u * 40u) << "a lap of the oval is over 90 long";
        ASSERT_EQ(track.size() % 2, 0u);
        for (size_t i = 0; i < track.size(); i += 2)
        {
            EXPECT_NEAR(track[i].y, 0.02f, 5e-3f);
            EXPECT_NEAR(track[i + 1].y, 0.02f, 5e-3f);
            EXPECT_NEAR(OrmelEngine::Vector3::Distance(track[i], track[i + 1]), 1.0f, 1e-3f);
            if (i >= 2)
            {
                OrmelEngine::Vector3 centre = (track[i] + track[i + 1]) * 0.5f;
                OrmelEngine::Vector3 before = (track[i - 2] + track[i - 1]) * 0.5f;
                EXPECT_GE(OrmelEngine::Vector3::Distance(centre, before), 0.95f) << i;
            }
        }
    }
    // One charge, spent: the gauge drained and the button takes no more taps.
    EXPECT_EQ(s_TurboCharges, 0);
    EXPECT_EQ(s_TurboState, Game::TurboButton::States::Depleated);
    EXPECT_TRUE(s_TurboBlocked);

    // Out of the race after the results, through the loading scene again (its own collection of
    // unused assets once more), into the HUD's circuit with its five karts on the grid.
    EXPECT_EQ(s_Frames[again].picture.rfind("Loading", 0), 0u) << s_Frames[again].picture;
    EXPECT_EQ(s_UnloadsAtSceneChanges[3] - s_Frames[again].unloads, 1);
    for (size_t frame = next; frame < s_Frames.size(); ++frame)
        EXPECT_EQ(s_Frames[frame].karts, 5) << frame;
}

} // namespace race_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    EngineProcessSetup();
    SetCommandLineArguments(argc, argv);
    StartScriptRuntime();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
