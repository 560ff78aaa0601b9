// Writes the game's play recordings (tests/data/play) by playing the game's bundle in the
// player's own start-up path, headless, as a person plays it: each step waits for what it needs on
// the screen, then taps the object where its camera shows it, presses the back key, races the
// kart along the racing line with a finger on the wheel, or notes a capture. Every touch and key
// goes through the shell's input devices, where the play-through's recorder notes it on its frame
// (Classes/PlayThrough.h), so the recording plays back with `ormel_player -play` exactly as it
// was played here.
//
//   ormel_play_author -bundle <game bundle> -part first|second -out <file.play>
//
// "first" plays from a fresh save to the weekly ranking; "second" starts again on the save the
// first left. A step that does not come within its frames ends the run with status 1, naming the
// step and the scene's active objects.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/OrmelAppController.h"
#include "Classes/PlayThrough.h"
#include "Classes/RaceReplay.h"
#include "Classes/ShellStartup.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/LevelFiles.h"
#include "game/GameScripts.h"
#include "game/frontend/PopUps.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "game/race/TutorialRace.h"
#include "game/race/WheelRound.h"
#include "platform/apple/Application.h"
#include "platform/apple/GLESContext.h"
#include "platform/apple/SharedApplication.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"

namespace playauthor
{
brevix::String* Text(const char* text)
{
    return brevix::NewStringUtf8(text);
}

OrmelEngine::GameObject* FindBelow(OrmelEngine::Transform* root, const std::string& name)
{
    if (root == nullptr || !root->get_gameObject()->get_activeInHierarchy())
        return nullptr;
    if (brevix::ToUtf8(root->get_name()) == name)
        return root->get_gameObject();
    for (int32_t i = 0; i < root->get_childCount(); ++i)
        if (OrmelEngine::GameObject* found = FindBelow(root->GetChild(i), name))
            return found;
    return nullptr;
}

// The active object at the path of names, each found below the one before it.
OrmelEngine::GameObject* FindPath(const std::vector<std::string>& path)
{
    OrmelEngine::GameObject* found = nullptr;
    for (const std::string& name : path)
    {
        found = found == nullptr ? OrmelEngine::GameObject::Find(Text(name.c_str()))
                                 : FindBelow(found->get_transform(), name);
        if (found == nullptr)
            return nullptr;
    }
    return found;
}

std::string Joined(const std::vector<std::string>& path)
{
    std::string text;
    for (const std::string& name : path)
        text += (text.empty() ? "" : "/") + name;
    return text;
}

// Where the frontmost camera drawing the object's layer (or the camera named) shows the object's
// centre, from the screen's bottom left; false when it is off the screen.
bool ScreenPointOf(OrmelEngine::GameObject* object, const std::string& cameraName, float& x, float& y)
{
    OrmelEngine::Camera* front = nullptr;
    if (!cameraName.empty())
    {
        OrmelEngine::GameObject* named = FindPath({cameraName});
        front = named != nullptr ? named->GetComponent<OrmelEngine::Camera>() : nullptr;
    }
    brevix::Array<OrmelEngine::Camera*>* cameras = OrmelEngine::Camera::get_allCameras();
    for (int32_t i = 0; cameraName.empty() && cameras != nullptr && i < cameras->Count(); ++i)
    {
        OrmelEngine::Camera* camera = (*cameras)[i];
        if ((camera->get_cullingMask() & (1 << object->get_layer())) != 0 &&
            (front == nullptr || camera->get_depth() > front->get_depth()))
            front = camera;
    }
    if (front == nullptr)
        return false;
    const OrmelEngine::Vector3 at = front->WorldToScreenPoint(object->get_transform()->get_position());
    x = at.x;
    y = at.y;
    return at.x >= 0 && at.y >= 0 && at.x < (float)OrmelEngine::Screen::get_width() &&
           at.y < (float)OrmelEngine::Screen::get_height();
}

// The names of the active objects below the root, for a step that does not find its object.
void ListActive(OrmelEngine::Transform* root, const std::string& indent, std::string& out, int depth)
{
    if (root == nullptr || !root->get_gameObject()->get_activeInHierarchy() || depth > 6)
        return;
    out += indent + brevix::ToUtf8(root->get_name()) + "\n";
    for (int32_t i = 0; i < root->get_childCount(); ++i)
        ListActive(root->GetChild(i), indent + "  ", out, depth + 1);
}

class Author;

enum class Result
{
    kMore,
    kDone,
    kFail
};

struct Step
{
    std::string what;
    int frames;
    // Called once a frame before it runs with the frames the step has had; kMore until it is done.
    std::function<Result(Author&, int)> run;
};

class Author : public ShellFrameDriver
{
public:
    Author(std::unique_ptr<PlayThrough> recorder, std::vector<Step> steps)
        : m_Recorder(std::move(recorder)), m_Steps(std::move(steps))
    {
    }
    double GetFrameSeconds() const override { return m_Recorder->GetFrameSeconds(); }
    double GetStartClock() const override { return m_Recorder->GetStartClock(); }
    void Start() override { m_Recorder->Start(); }
    void BeforeFrame() override
    {
        m_Recorder->BeforeFrame();
        // The frame after the last step's ends the run, so that the last step's frame is looked
        // after (its capture noted) first.
        if (m_Step >= m_Steps.size() || m_Failed)
        {
            if (InputManager* input = GetInputManagerPtr())
                input->RequestQuit();
            return;
        }
        Step& step = m_Steps[m_Step];
        const Result result = step.run(*this, m_InStep);
        ++m_InStep;
        if (result == Result::kDone)
        {
            LogString(("Author: frame " + std::to_string(m_Recorder->GetFrame()) + ": " + step.what).c_str());
            ++m_Step;
            m_InStep = 0;
        }
        else if (result == Result::kFail || m_InStep > step.frames)
            Fail(step.what);
    }
    void AfterFrame() override
    {
        for (const std::string& name : m_Captures)
            m_Recorder->NoteCapture(name);
        m_Captures.clear();
        m_Recorder->AfterFrame();
    }
    int GetExitStatus() const override { return m_Failed ? 1 : m_Recorder->GetExitStatus(); }

    InputDeviceSource* Source() { return ShellGetInputSource(); }
    PlayThrough& Recorder() { return *m_Recorder; }
    void CaptureAfterThisFrame(const std::string& name) { m_Captures.push_back(name); }

private:
    void Fail(const std::string& what)
    {
        m_Failed = true;
        std::string objects;
        brevix::Array<OrmelEngine::Object*>* all =
            OrmelEngine::Object::FindObjectsOfType(OrmelEngine::SystemTypeOf<OrmelEngine::GameObject>());
        for (int32_t i = 0; all != nullptr && i < all->Count(); ++i)
        {
            OrmelEngine::Transform* t = static_cast<OrmelEngine::GameObject*>((*all)[i])->get_transform();
            if (t->get_parent() == nullptr)
                ListActive(t, "  ", objects, 0);
        }
        ErrorString(("Author: frame " + std::to_string(m_Recorder->GetFrame()) + " in " + GetLoadedLevelName() +
                     ": the step \"" + what + "\" did not come; active objects:\n" + objects)
                        .c_str());
    }

    std::unique_ptr<PlayThrough> m_Recorder;
    std::vector<Step> m_Steps;
    size_t m_Step = 0;
    int m_InStep = 0;
    bool m_Failed = false;
    std::vector<std::string> m_Captures;
};

// The steps a person takes.
Step Wait(int frames)
{
    return {"wait " + std::to_string(frames) + " frames", frames + 1,
            [frames](Author&, int frame) { return frame + 1 >= frames ? Result::kDone : Result::kMore; }};
}

Step Level(const std::string& level, int frames = 600)
{
    return {"the scene " + level, frames,
            [level](Author&, int) { return GetLoadedLevelName() == level ? Result::kDone : Result::kMore; }};
}

Step Until(const std::string& what, std::function<bool()> done, int frames = 300)
{
    return {what, frames, [done](Author&, int) { return done() ? Result::kDone : Result::kMore; }};
}

// A tap of a finger at the point: down, two frames, up, a frame.
Step TapAt(const std::string& what, float x, float y)
{
    return {what, 4,
            [x, y](Author& author, int frame)
            {
                if (frame == 0)
                    author.Source()->TouchBegan(0, Vector2f(x, y));
                else if (frame == 2)
                    author.Source()->TouchEnded(0, Vector2f(x, y));
                return frame >= 3 ? Result::kDone : Result::kMore;
            }};
}

// A tap on the object at the path where its camera (the frontmost drawing it, or the one named)
// shows it, once it shows; a canvas on the screen's pixels when `screenSpace`.
Step Tap(const std::vector<std::string>& path, int frames = 300, const std::string& camera = "",
         bool screenSpace = false)
{
    auto at = std::make_shared<Vector2f>(0.0f, 0.0f);
    auto started = std::make_shared<int>(-1);
    return {"tap " + Joined(path), frames,
            [=](Author& author, int frame)
            {
                if (*started < 0)
                {
                    OrmelEngine::GameObject* object = FindPath(path);
                    float x = 0, y = 0;
                    if (object == nullptr)
                        return Result::kMore;
                    if (screenSpace)
                    {
                        const OrmelEngine::Vector3 p = object->get_transform()->get_position();
                        x = p.x, y = p.y;
                    }
                    else if (!ScreenPointOf(object, camera, x, y))
                        return Result::kMore;
                    *at = Vector2f(x, y);
                    *started = frame;
                    author.Source()->TouchBegan(0, *at);
                    return Result::kMore;
                }
                if (frame == *started + 2)
                    author.Source()->TouchEnded(0, *at);
                return frame >= *started + 3 ? Result::kDone : Result::kMore;
            }};
}

// The device's back key, Escape on a desktop: down for two frames, up, a frame.
Step Back()
{
    return {"the back key", 4,
            [](Author& author, int frame)
            {
                if (frame == 0)
                    author.Source()->KeyPressed(27, 0);
                else if (frame == 2)
                    author.Source()->KeyReleased(27, 0);
                return frame >= 3 ? Result::kDone : Result::kMore;
            }};
}

Step Capture(const std::string& name)
{
    return {"capture " + name, 1,
            [name](Author& author, int)
            {
                author.CaptureAfterThisFrame(name);
                return Result::kDone;
            }};
}

// The race run to the player's finish as the player's autopilot runs it: a finger held on the
// steering wheel, the opening skipped and the countdown ended, the wheel turned every few frames
// toward the racing line ahead; the finger lifted once the kart is over the line.
Step RaceToTheFinish(int frames)
{
    auto centre = std::make_shared<Vector2f>(0.0f, 0.0f);
    auto started = std::make_shared<int>(-1);
    return {"the race to the finish", frames,
            [=](Author& author, int frame)
            {
                Game::WheelRound* wheel = nullptr;
                brevix::Array<OrmelEngine::Object*>* found =
                    OrmelEngine::Object::FindObjectsOfType(OrmelEngine::SystemTypeOf<Game::WheelRound>());
                if (found != nullptr && found->Count() > 0)
                    wheel = static_cast<Game::WheelRound*>((*found)[0]);
                if (*started < 0)
                {
                    if (wheel == nullptr || Game::GM::mainCar == nullptr)
                        return Result::kMore;
                    *started = frame;
                    *centre = Vector2f(wheel->screenPos.x, wheel->screenPos.y);
                    author.Source()->TouchBegan(RaceReplay::kWheelFinger, *centre);
                    return Result::kMore;
                }
                const int raced = frame - *started;
                if (Game::GM::mainCar == nullptr)
                    return Result::kFail;
                if (Game::GM::mainCar->finishedRace)
                {
                    author.Source()->TouchEnded(RaceReplay::kWheelFinger, *centre);
                    return Result::kDone;
                }
                RaceAction action;
                if (raced == RaceReplay::kAutopilotSkip)
                {
                    action.kind = RaceAction::kSkip;
                    author.Recorder().PerformRace(action);
                }
                if (raced == RaceReplay::kAutopilotGo)
                {
                    action.kind = RaceAction::kGo;
                    author.Recorder().PerformRace(action);
                }
                OrmelEngine::Vector3 heading{};
                if (wheel != nullptr && raced > RaceReplay::kAutopilotGo &&
                    raced % RaceReplay::kAutopilotSteerFrames == 0 && RaceReplay::HeadingAlongRacingLine(heading))
                {
                    const float reach = RaceReplay::kWheelTouchReach * wheel->maxDist;
                    author.Source()->TouchMoved(RaceReplay::kWheelFinger,
                                                Vector2f(centre->x + heading.x * reach, centre->y + heading.y * reach));
                }
                return Result::kMore;
            }};
}

bool Shows(const std::vector<std::string>& path)
{
    return FindPath(path) != nullptr;
}

// The game's message (a purchase's answer) is gone.
bool NoMessage()
{
    return Game::UIMessagePopUp::basicMessages == nullptr ||
           !Game::UIMessagePopUp::basicMessages->get_gameObject()->get_activeSelf();
}

// The object's tap, repeated every `every` frames, until the scene is the one named.
Step TapUntilLevel(const std::vector<std::string>& path, const std::string& level, int every, int frames)
{
    auto step = std::make_shared<Step>(Tap(path, every));
    auto begun = std::make_shared<int>(0);
    return {"tap " + Joined(path) + " until " + level, frames,
            [=](Author& author, int frame)
            {
                if (GetLoadedLevelName() == level)
                    return Result::kDone;
                if (frame - *begun >= every)
                {
                    *step = Tap(path, every);
                    *begun = frame;
                }
                const Result result = step->run(author, frame - *begun);
                return result == Result::kFail ? Result::kFail : Result::kMore;
            }};
}

void Append(std::vector<Step>& steps, std::vector<Step> more)
{
    for (Step& step : more)
        steps.push_back(std::move(step));
}

template <class T>
T* OnlyOf()
{
    brevix::Array<OrmelEngine::Object*>* found = OrmelEngine::Object::FindObjectsOfType(OrmelEngine::SystemTypeOf<T>());
    return found != nullptr && found->Count() == 1 ? static_cast<T*>((*found)[0]) : nullptr;
}

// The guided race driven as the race to the finish is, each tip closed by its button (on the
// screen's pixels) as it opens, until the condition holds; the finger on the wheel is lifted then.
Step DriveGuided(const std::string& what, std::function<bool()> done, int frames)
{
    struct State
    {
        Vector2f centre = Vector2f(0.0f, 0.0f);
        bool held = false;
        // The frame a tip's close went down, -1 while no tap is under way.
        int closing = -1;
        Vector2f close = Vector2f(0.0f, 0.0f);
    };
    auto state = std::make_shared<State>();
    return {what, frames, [=](Author& author, int frame) {
                Game::WheelRound* wheel = OnlyOf<Game::WheelRound>();
                Game::TutorialGame* tips = OnlyOf<Game::TutorialGame>();
                if (wheel == nullptr || tips == nullptr || Game::GM::mainCar == nullptr)
                    return Result::kFail;
                if (state->closing >= 0)
                {
                    if (frame == state->closing + 2)
                        author.Source()->TouchEnded(0, state->close);
                    if (frame >= state->closing + 3)
                        state->closing = -1;
                    return Result::kMore;
                }
                if (done())
                {
                    if (state->held)
                        author.Source()->TouchEnded(RaceReplay::kWheelFinger, state->centre);
                    return Result::kDone;
                }
                if (tips->back->get_activeSelf())
                {
                    OrmelEngine::GameObject* close = FindPath({"Tips", "Close"});
                    if (close == nullptr)
                        return Result::kFail;
                    const OrmelEngine::Vector3 at = close->get_transform()->get_position();
                    state->close = Vector2f(at.x, at.y);
                    state->closing = frame;
                    author.Source()->TouchBegan(0, state->close);
                    return Result::kMore;
                }
                if (!state->held)
                {
                    state->centre = Vector2f(wheel->screenPos.x, wheel->screenPos.y);
                    author.Source()->TouchBegan(RaceReplay::kWheelFinger, state->centre);
                    state->held = true;
                }
                else if (frame % RaceReplay::kAutopilotSteerFrames == 0)
                {
                    OrmelEngine::Vector3 heading{};
                    if (RaceReplay::HeadingAlongRacingLine(heading))
                    {
                        const float reach = RaceReplay::kWheelTouchReach * wheel->maxDist;
                        author.Source()->TouchMoved(RaceReplay::kWheelFinger,
                                                    Vector2f(state->centre.x + heading.x * reach,
                                                             state->centre.y + heading.y * reach));
                    }
                }
                return Result::kMore;
            }};
}

Game::TutorialInterface* Guide()
{
    return OnlyOf<Game::TutorialInterface>();
}

std::vector<Step> FirstRun()
{
    std::vector<Step> steps = {
        Level("Intro", 30),
        Wait(45),
        Capture("intro"),
        // The movie is skipped by a touch.
        TapAt("the intro skipped", 568, 320),
        Level("LogosScene", 300),
        Until("the terms",
              [] {
                  return FindPath({"Terms PopUp", "Accept"}) != nullptr;
              }),
        Wait(40),
        Capture("logos_terms"),
        // Each link opens its page in the desktop's browser, which a headless run has not: the
        // pop-up stays as it was.
        Tap({"Terms PopUp", "Privacy"}),
        Wait(30),
        Tap({"Terms PopUp", "Terms"}),
        Wait(30),
        Tap({"Terms PopUp", "Accept"}),
        Level("Tutorial", 300),
        Wait(30),
        Capture("tutorial"),
        // The guided race played to its end: its tips closed as they open (its canvas is on the
        // screen's pixels), NEXT and the right side start it; a lap on the wheel brings the
        // power-up step, its button the coins' step, NEXT the last lap, whose line shows the last
        // step, and its NEXT ends the race; the results' NEXT leads to the main UI.
        DriveGuided("the first tips", [] { return !OnlyOf<Game::TutorialGame>()->back->get_activeSelf(); }, 60),
        Tap({"TutorialInterface", "Next"}, 30, "", true),
        Wait(30),
        Tap({"TutorialInterface", "Right"}, 30, "", true),
        Until("the guided race's start", [] { return Game::GM::startTime != 0.0f || Game::GM::get_controlEnabled(); },
              60),
        DriveGuided("the second lap", [] { return Game::GM::mainCar->get_lap() >= 2; }, 3000),
        DriveGuided("the power-up step", [] { return Guide()->powerUps->get_activeSelf(); }, 30),
        Capture("tutorial_power_up"),
        Tap({"PowerUpControls", "PowerUp"}, 30, "", true),
        DriveGuided("the coins' step", [] { return Guide()->coins->get_activeSelf(); }, 300),
        Tap({"TutorialInterface", "Next"}, 30, "", true),
        DriveGuided("the last lap's line", [] { return Guide()->kill; }, 3000),
        Wait(20),
        Tap({"TutorialInterface", "Next"}, 30, "", true),
        Until("the guided race's end", [] { return Game::GM::mainCar->finishedRace; }, 10),
        Until("the guided race's results", [] { return Shows({"Results", "Score", "Next"}); }, 400),
        Wait(100),
        Capture("tutorial_results"),
        Tap({"Results", "Score", "Next"}, 60, "ResultsCamera"),
        Level("MainUI", 300),
        Until("the name picker", [] { return FindPath({"Confirm"}) != nullptr; }),
        Wait(40),
        Capture("main_name_picker"),
        Tap({"Confirm"}),
        Wait(30),
        Capture("main"),
    };
    // The main UI: PLAY, the adventure, the garage's drivers: the owned driver chosen, one bought
    // for coins, one refused for the coins left and its message closed; a speed upgrade bought
    // for diamonds on the stat screen; GO through the garage into the hub.
    Append(steps,
           {
               Tap({"Main Panel", "Play"}),
               Wait(30),
               Tap({"Select Game", "Adventure"}),
               Wait(30),
               Capture("main_garage"),
               Tap({"Custom", "btnCustomCharacter"}),
               Wait(25),
               Tap({"list1", "Grusk"}),
               Wait(10),
               Capture("main_drivers"),
               Tap({"list1", "Lumarie"}),
               Until(
                   "the driver's offer",
                   [] {
                       return Shows({"Purchase Character", "Buy"});
                   },
                   30),
               Wait(45),
               Capture("main_driver_offer"),
               Tap({"Purchase Character", "Buy"}),
               Until(
                   "the offer closed", [] { return !Shows({"Purchase Character"}); }, 60),
               Until("the message gone", NoMessage, 150),
               Wait(10),
               Capture("main_driver_bought"),
               Tap({"list1", "Tobrin"}),
               Until(
                   "the driver's offer",
                   [] {
                       return Shows({"Purchase Character", "Buy"});
                   },
                   30),
               Wait(45),
               Tap({"Purchase Character", "Buy"}),
               Wait(30),
               Capture("main_no_coins"),
               Until("the message gone", NoMessage, 150),
               Tap({"Purchase Character", "Close Button"}),
               Until(
                   "the offer closed", [] { return !Shows({"Purchase Character"}); }, 60),
               Tap({"Custom", "btnCustomStats"}),
               Wait(25),
               Capture("main_stats"),
               Tap({"Stats Panel", "RowSpeed"}),
               Until(
                   "the upgrade's offer",
                   [] {
                       return Shows({"Purchase Upgrade", "Purchase Button"});
                   },
                   30),
               Wait(20),
               Tap({"Purchase Upgrade", "Purchase Button"}),
               Wait(20),
               Capture("main_upgrade_bought"),
               Until("the message gone", NoMessage, 200),
               Wait(30),
               Capture("main_stats_upgraded"),
               TapUntilLevel({"Custom", "Go"}, "InteractiveInterface", 30, 600),
               Wait(135),
               Capture("hub_menu"),
           });
    // The hub: CONFIG and its close; the repair's energy pop-up and its close; the garage with
    // its roster of drivers; the options menu, whose chassis column sells a part for coins, bought
    // and fitted on the kart.
    Append(steps,
           {
               Tap({"MainMenu", "Config Button"}),
               Wait(25),
               Capture("hub_configuration"),
               Tap({"Configuration", "Close Button"}),
               Wait(20),
               Tap({"Repair Button"}),
               Wait(20),
               Capture("hub_energy"),
               Tap({"Energy PopUp", "Close Button"}),
               Wait(30),
               Tap({"Icon Custom"}),
               Wait(110),
               Capture("hub_garage"),
               Tap({"Character Button"}),
               Wait(105),
               Capture("hub_roster"),
               // The back key leaves the roster for the garage, and the garage for home, each
               // once the camera has come to rest.
               Back(),
               Wait(120),
               Back(),
               Wait(120),
               Capture("hub_menu_again"),
               Tap({"MainMenu", "Adventure Button"}),
               Wait(60),
               Tap({"Tutorial", "Close Button"}),
               Wait(30),
               Capture("hub_options"),
               Tap({"Chasis List", "3_CHS-004_Verde", "PriceBoxItems"}),
               Until(
                   "the buy panel",
                   [] {
                       return Shows({"Buy Part PopUp", "BuyItemButton"});
                   },
                   30),
               Wait(15),
               Capture("hub_part_panel"),
               Tap({"Buy Part PopUp", "BuyItemButton"}),
               Until(
                   "the panel closed",
                   [] {
                       return !Shows({"Buy Part PopUp", "BuyItemButton"});
                   },
                   90),
               Wait(60),
               Capture("hub_part_fitted"),
               // The options menu's MENU back to the hub's menu.
               Tap({"Options Menu", "Main Menu Button"}),
               Wait(60),
           });
    // The hub's CUPS: the week's cups from the game server, the first cup's race paid in
    // diamonds, the garage's steps of the options menu, and the race raced to the finish; its
    // ranking, its results and the way back.
    Append(steps,
           {
               Tap({"MainMenu", "Cups Button"}),
               Until(
                   "the cups",
                   [] {
                       return Shows({"ModuleCups"}) && Shows({"Frame T0", "Race"});
                   },
                   300),
               Wait(60),
               // The cups' tutorial card in front of them, closed.
               Tap({"Tutorial", "Close Button"}),
               Wait(30),
               Capture("hub_cups"),
               Tap({"Frame T0", "Race"}),
               Wait(40),
               Capture("hub_cup_paid"),
               Tap({"Options Menu", "Run Button"}),
               Wait(40),
               Tap({"Options Menu", "Run Button"}),
               Wait(40),
               Tap({"Options Menu", "Run Button"}),
               // The week's cup circuit, through the loading scene.
               Until(
                   "the cup's circuit with the player's kart",
                   []
                   {
                       return GetLoadedLevelName() != "InteractiveInterface" && GetLoadedLevelName() != "LoadCircuit" &&
                              Game::GM::mainCar != nullptr;
                   },
                   600),
               Wait(20),
               Capture("cup_race_start"),
               RaceToTheFinish(9000),
               Wait(30),
               Capture("cup_race_finish"),
               // The ranking after its wait, its CONTINUE; the results counted up, NEXT.
               Until(
                   "the ranking",
                   [] {
                       return Shows({"Results", "Ranking", "Continue"});
                   },
                   600),
               Wait(20),
               Capture("cup_race_ranking"),
               Tap({"Results", "Ranking", "Continue"}, 60, "ResultsCamera"),
               Until(
                   "the results",
                   [] {
                       return Shows({"Results", "Score", "Next"});
                   },
                   60),
               Wait(100),
               Capture("cup_race_results"),
               Tap({"Results", "Score", "Next"}, 60, "ResultsCamera"),
               Until(
                   "the race left", [] { return Game::GM::mainCar == nullptr; }, 300),
               Wait(200),
               Capture("after_cup_race"),
           });
    return steps;
}

std::vector<Step> SecondRun()
{
    // The game started again on the first run's save, a week later on the server's clock: the
    // logos lead into the main UI with the first run's wallet; the garage shows its driver, parts
    // and stats; the tournaments bring the finished week's reward for the first run's place,
    // claimed, and the new week's ranking.
    return {
        Level("Intro", 30),
        Level("LogosScene", 600),
        Level("MainUI", 900),
        Wait(60),
        Capture("again_main"),
        Tap({"Main Panel", "Play"}),
        Wait(30),
        Tap({"Select Game", "Tournaments"}),
        Until(
            "the reward",
            [] {
                return Shows({"Tournament End", "Claim"});
            },
            300),
        Wait(20),
        Capture("again_tournament_end"),
        Tap({"Tournament End", "Claim"}),
        Until(
            "the end closed",
            [] {
                return !Shows({"Tournament End", "Claim"});
            },
            150),
        Wait(120),
        Capture("again_tournaments"),
        // Last week's ranking: the first run's name and time beside the two other players'.
        Tap({"Frame T0", "Last Week"}),
        Wait(30),
        Capture("again_last_week"),
        Back(),
        Wait(40),
        Tap({"Main Panel", "Play"}),
        Wait(30),
        Tap({"Select Game", "Adventure"}),
        Wait(30),
        Tap({"Custom", "Chasis"}),
        Wait(10),
        Capture("again_chassis"),
        Tap({"Custom", "btnCustomStats"}),
        Wait(25),
        Capture("again_stats"),
        Tap({"Custom", "btnCustomCharacter"}),
        Wait(25),
        Capture("again_drivers"),
    };
}

int RunAuthorApplication(int argc, char** argv, const char* delegateClassName)
{
    std::string bundle = GetFirstValueForCommandLineArgument("bundle");
    const std::string part = GetFirstValueForCommandLineArgument("part");
    const std::string out = GetFirstValueForCommandLineArgument("out");
    if (bundle.empty() || out.empty() || (part != "first" && part != "second"))
    {
        std::fprintf(stderr, "usage: ormel_play_author -bundle <game bundle> -part first|second -out <file.play>\n");
        return 2;
    }
    std::error_code error;
    bundle = std::filesystem::absolute(bundle, error).lexically_normal().string();
    apple::SetApplicationBundlePath(bundle);
    ShellSetScreenSizeOption(1136, 640);
    auto author =
        std::make_unique<Author>(PlayThrough::Record(out, 1136, 640), part == "first" ? FirstRun() : SecondRun());
    ShellSetLaunchOptions(false, std::move(author));
    return apple::UIApplicationMain(argc, argv, delegateClassName);
}
} // namespace playauthor

int main(int argc, char** argv)
{
    apple::LoadGLESDriver();
    return OrmelMain(argc, argv, playauthor::RunAuthorApplication);
}
