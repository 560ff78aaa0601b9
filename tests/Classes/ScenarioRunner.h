#pragma once
// A front-end scenario (Classes/FrontEndScenario.h) run in the test's process:
// the player started on the scenario's level at its size, on its clock and
// seed, each frame's touches and keys fed through the shell's in-process input
// source before the frame runs, and each capture written after its frame as
// "player_<name>.png" in the test's working folder and kept for the test to
// compare.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Classes/FrontEndScenario.h"
#include "Runtime/Misc/LevelFiles.h"
#include "Runtime/Misc/PreloadManager.h"
#include "platform/apple/RunLoop.h"
#include "Runtime/ScriptBindings/Random.h"
#include "scriptapi/Core/Object.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "tests/Classes/SceneScriptObjects.h"

class ScenarioRun
{
public:
    // `prepare`, when given, runs before the first level loads (a store or a zone set up for it).
    explicit ScenarioRun(const FrontEndScenario& scenario, const std::function<void()>& prepare = {})
        : ScenarioRun(scenario, PlayerFolder::kLevel, prepare)
    {
    }
    // In the race bundle the scenario's level comes through the first scene and the loading
    // scene, which `prepare` points at it; the frames up to the one that brings the level are run
    // first, loading settled before each, and are not the scenario's. The run has not started
    // when the level does not come.
    ScenarioRun(const FrontEndScenario& scenario, PlayerFolder folder, const std::function<void()>& prepare)
        : m_Scenario(scenario),
          run(scenario.level, scenario.width, scenario.height, scenario.step, scenario.clock,
              [seed = scenario.seed, prepare] {
                  if (prepare)
                      prepare();
                  GetScriptingRand().SetSeed(seed);
              },
              folder)
    {
        if (folder == PlayerFolder::kLevel || !run.player.Started())
            return;
        SettleToLevel(scenario.level);
        m_LeadIn = GetLoadedLevelName() == scenario.level;
        EXPECT_TRUE(m_LeadIn) << "the level \"" << scenario.level << "\" did not come; the level is \""
                              << GetLoadedLevelName() << "\"";
    }

    bool Started() const { return run.player.Started() && m_LeadIn; }
    // One frame beyond the scenario's, background loading settled before it.
    void SettledFrame()
    {
        GetPreloadManager().WaitForAll();
        run.Frame();
    }
    // Settled frames, beyond the scenario's, until the level is the one named (at most the frames
    // a level of the race bundle may take to come); whether the loading scene was the level on
    // the way, the level before the first of them included.
    bool SettleToLevel(const std::string& level)
    {
        bool loading = GetLoadedLevelName() == "LoadCircuit";
        for (int frame = 0; frame < kLeadInFrames && GetLoadedLevelName() != level; ++frame)
        {
            SettledFrame();
            loading = loading || GetLoadedLevelName() == "LoadCircuit";
        }
        return loading;
    }
    int32_t NextFrame() const { return m_Frame; }

    // Runs the frames before the one given (at most to the end), each after its
    // events and followed by its captures.
    void RunTo(int32_t frame)
    {
        const int32_t last = frame < m_Scenario.endFrame ? frame : m_Scenario.endFrame;
        while (m_Frame < last)
        {
            for (; m_Next < m_Scenario.events.size() && m_Scenario.events[m_Next].frame == m_Frame; ++m_Next)
            {
                const ScenarioEvent& event = m_Scenario.events[m_Next];
                if (event.kind != ScenarioEvent::kCapture)
                    Feed(event);
                else
                    m_Captures.push_back(&event);
            }
            run.Frame();
            for (const ScenarioEvent* capture : m_Captures)
                ASSERT_TRUE(run.player.ReadFrame(capture->name, m_Frames[capture->name])) << capture->name;
            m_Captures.clear();
            ++m_Frame;
        }
    }
    void RunToEnd() { RunTo(m_Scenario.endFrame); }
    // The same, frame by frame, with a few milliseconds of the main run loop after each frame so
    // that a loopback server's replies reach their requests.
    void RunServedTo(int32_t frame)
    {
        while (m_Frame < frame && m_Frame < m_Scenario.endFrame)
        {
            RunTo(m_Frame + 1);
            apple::RunMainRunLoopUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(15));
        }
    }

    // A capture taken so far; null before its frame has run.
    const PlayerFrame* Capture(const std::string& name) const
    {
        auto found = m_Frames.find(name);
        return found != m_Frames.end() ? &found->second : nullptr;
    }

private:
    void Feed(const ScenarioEvent& event)
    {
        const Vector2f at(event.x, event.y);
        switch (event.kind)
        {
        case ScenarioEvent::kTouchDown:
            run.source->TouchBegan(event.code, at);
            break;
        case ScenarioEvent::kTouchMove:
            run.source->TouchMoved(event.code, at);
            break;
        case ScenarioEvent::kTouchUp:
            run.source->TouchEnded(event.code, at);
            break;
        case ScenarioEvent::kKeyDown:
            run.source->KeyDown(event.code);
            break;
        case ScenarioEvent::kKeyUp:
            run.source->KeyUp(event.code);
            break;
        case ScenarioEvent::kCapture:
            break;
        }
    }

    // The frames a level of the race bundle may take to come.
    static constexpr int kLeadInFrames = 300;
    const FrontEndScenario m_Scenario;
    bool m_LeadIn = true;
    int32_t m_Frame = 0;
    size_t m_Next = 0;
    std::vector<const ScenarioEvent*> m_Captures;
    std::map<std::string, PlayerFrame> m_Frames;

public:
    ClockedPlayerWithInput run;
};

// The scenario file read; a failure naming the file and line, and an empty
// scenario, otherwise.
inline FrontEndScenario ReadScenarioOrFail(const std::string& path)
{
    FrontEndScenario scenario;
    std::string error;
    EXPECT_TRUE(ReadFrontEndScenario(path, scenario, error)) << error;
    return scenario;
}
