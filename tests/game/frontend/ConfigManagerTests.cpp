// The hub's configuration pop-up frame by frame: the switches placed from the stored volumes
// (half a volume or more is on, unlike the main UI's settings), taps on them under the touch
// table, the credits page with its one looping scroll, closing and reopening, and the Game
// Center button against the plug-in stand-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Scene/GameObject.h"
#include "game/framework/BasicButton.h"
#include "game/framework/SoundEffectsStatic.h"
#include "game/frontend/ConfigManager.h"
#include "game/frontend/UIManager.h"
#include "platform/plugins/Plugins.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"
#include "support/GameProcess.h"
#include "tests/game/framework/TouchTestSupport.h"
#include "tests/game/frontend/FrontEndTestSupport.h"

namespace frontendtest
{
namespace configtest
{
using Game::ConfigManager;
using Game::MusicStatic;
using Game::SoundEffectsStatic;
using ormel::support::RunFor;
using OrmelEngine::Color;
using OrmelEngine::Vector3;

// The test hands the pop-up only this colour, as selectedColor. The second one it can know only
// from the labels, which carry it before SetUp runs, so a label that returns to kNormal shows that
// the pop-up kept the label's first colour.
const Color kSelected{1.0f, 0.8f, 0.0f, 1.0f};
const Color kNormal{0.5f, 0.5f, 0.5f, 1.0f};

class ConfigTest : public frameworktest::TouchTest
{
protected:
    // The base fixture goes first, because the lines after it work on process-wide state that the
    // engine objects of a test may still refer to.
    void SetUp() override
    {
        TouchTest::SetUp();
        plugins::ResetPlugins();
        // SetUp of the pop-up hooks it to this static, which outlives the test's objects. A
        // handler left here would let RaiseShowConfiguration reach a pop-up of an earlier test.
        Game::IM::ShowConfiguration = nullptr;
    }
    // Runs in the opposite order to SetUp: the static handler is dropped before the base fixture
    // takes its turn, so nothing can raise it for this test's pop-up afterwards.
    void TearDown() override
    {
        Game::IM::ShowConfiguration = nullptr;
        plugins::ResetPlugins();
        TouchTest::TearDown();
    }
    static void Screen(int width, int height) { SetTestScreen(width, height); }
    // Goes through the native object that Make builds and returns its script-side object, which is
    // what the fields of the pop-up take. The component list is for the nodes whose colour is
    // read, since they need a renderer.
    OrmelEngine::GameObject* Node(const std::string& name, Vector3f at = Vector3f(0, 0, 0),
                                  std::initializer_list<ClassID> components = {})
    {
        return Script(Make(name, at, components));
    }
    OrmelEngine::GameObject* Label(const std::string& name)
    {
        OrmelEngine::GameObject* label = Node(name, Vector3f(0, -50, 0), {kClassMeshRenderer});
        // Painted before SetUp, so that the starting colour is already there when the pop-up first
        // looks at its labels.
        Material(label)->set_color(kNormal);
        return label;
    }
    Game::BasicButton* Button(const std::string& name)
    {
        return Node(name, Vector3f(0, 50, 0))->AddComponent<Game::BasicButton>();
    }
    static OrmelEngine::Material* Material(OrmelEngine::GameObject* go)
    {
        return go->GetComponent<OrmelEngine::Renderer>()->get_material();
    }
    static Color ColourOf(OrmelEngine::GameObject* go) { return Material(go)->get_color(); }
    static bool Active(OrmelEngine::GameObject* go) { return go->get_activeSelf(); }
    static Vector3 Position(OrmelEngine::GameObject* go) { return go->get_transform()->get_position(); }
    // iTween keeps one component on its target for each running tween, so the number of components
    // is the number of tweens in progress: 1 while the credits scroll, 0 once they are stopped.
    static int32_t Tweens(OrmelEngine::GameObject* go) { return go->GetComponents<Tween::iTween>()->Count(); }

    // The pop-up as the hub scene holds it: the music switch's area at x -2, the sound switch's at
    // x 2, each knob's off and on marks a unit to either side. SetUp runs at once.
    ConfigManager* Pop()
    {
        // All references must be in place before the SetUp call at the end, which reads the stored
        // volumes, moves the knobs, colours the labels and hides the pages.
        auto* c = Node("Configuration")->AddComponent<ConfigManager>();
        c->buttonClose = Button("Close");
        c->buttonBack = Button("Back");
        c->buttonCredits = Button("CreditsButton");
        c->buttonGameCenter = Button("GameCenter");
        c->configs = Node("Settings page");
        c->credits = Node("Credits page");
        c->textCredits = Node("Credits text");
        c->rendererCredits = Node("Credits renderer");
        c->upperCredits = Node("Credits top", Vector3f(0, 10, 0))->get_transform();
        c->downCredit = Node("Credits bottom", Vector3f(0, -20, 0))->get_transform();
        c->center = Node("Panel")->get_transform();
        // A scale other than 1 shows that the pop-up keeps the scene's own value and multiplies
        // it: a width factor of 0.845 has to give 1.69 in x, not 0.845.
        c->center->set_localScale(Vector3{2, 2, 2});
        c->bg = Node("Background", Vector3f(0, 0, 5), {kClassMeshRenderer})->get_transform();
        c->cameraCredits = Node("Credits camera", Vector3f(0, 0, -30));
        // The two areas need colliders, because a tap is matched against them. They are also kept
        // in members so that a test can aim at them.
        Ormel::GameObject* music = Box("Music switch", Vector3f(-2, 0, 0));
        Ormel::GameObject* sound = Box("Sound switch", Vector3f(2, 0, 0));
        m_Music = music;
        m_Sound = sound;
        // The field named backTutorial takes the music switch's area, and backSound the sound
        // switch's.
        c->backTutorial = ColliderOf(music);
        c->backSound = ColliderOf(sound);
        // The knob starts at x -2, midway between its marks at -3 and -1. It therefore stands on
        // neither, and a knob found on a mark was put there by the pop-up.
        c->handler = Node("Music knob", Vector3f(-2, 1, 0));
        c->handlerA = Node("Music off", Vector3f(-3, 1, 0))->get_transform();
        c->handlerB = Node("Music on", Vector3f(-1, 1, 0))->get_transform();
        c->textOn = Label("Music on label");
        c->textOff = Label("Music off label");
        // The same arrangement mirrored: the knob starts at 2, with off at 1 and on at 3.
        c->handlerS = Node("Sound knob", Vector3f(2, 1, 0));
        c->handlerSA = Node("Sound off", Vector3f(1, 1, 0))->get_transform();
        c->handlerSB = Node("Sound on", Vector3f(3, 1, 0))->get_transform();
        c->textSOn = Label("Sound on label");
        c->textSOff = Label("Sound off label");
        c->selectedColor = kSelected;
        c->SetUp();
        return c;
    }
    // The primary pointer is released this frame with the touch ending at the pixel, after a
    // press that began at `from`; the pop-up's update reads it.
    void Release(ConfigManager* c, Vector2f from, Vector2f at)
    {
        InputManager& input = GetInputManager();
        Table({inputtest::MakeTouch(0, from.x, from.y, TouchPhase::kTouchBegan)});
        input.SetKeyState(kMouseButtonKeyCode, true);
        // Closes the frame of the press. Without it the press and the release would fall into one
        // frame, and the release would not be a change from a held button.
        input.InputEndFrame();
        Table({inputtest::MakeTouch(0, at.x, at.y, TouchPhase::kTouchEnded)});
        input.SetKeyState(kMouseButtonKeyCode, false);
        // Must come after the release is set and before the frame is ended, since a button counts
        // as released for that one frame only.
        c->Update();
        input.InputEndFrame();
        // An empty table takes the ended touch away, so that frames run later by the test do not
        // meet it again.
        Table({});
    }
    // Press and release share one pixel on the area, which makes the gesture a tap without any
    // travel.
    void Tap(ConfigManager* c, Ormel::GameObject* area) { Release(c, Pixel(area), Pixel(area)); }

    Ormel::GameObject* m_Music = nullptr;
    Ormel::GameObject* m_Sound = nullptr;
};

// Compares red, green and blue only. Alpha is left out on purpose of the callers: the background
// is checked against black here while its alpha stands at 0.5, and that alpha has its own check.
void ExpectColour(Color expected, Color actual, const char* what)
{
    EXPECT_NEAR(expected.r, actual.r, 1e-3f) << what;
    EXPECT_NEAR(expected.g, actual.g, 1e-3f) << what;
    EXPECT_NEAR(expected.b, actual.b, 1e-3f) << what;
}

void ExpectAt(Vector3 expected, Vector3 actual, const char* what)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-3f) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-3f) << what;
    EXPECT_NEAR(expected.z, actual.z, 1e-3f) << what;
}

// SetUp does three things with a stored volume: it picks the side, writes 1 or 0 back to the
// preferences and the live volume, and sets the knob and labels without a slide. No frame is run
// before the checks, so all of it has to be done when SetUp returns.
TEST_F(ConfigTest, HalfAVolumeOrMoreShowsASwitchOnAndEachStoredVolumeBecomesFullOrNone)
{
    struct Case
    {
        float music, sound;
        bool musicOn, soundOn;
    };
    // The limit is tested from both sides: 0.5 is on and becomes 1, 0.49 is off and becomes 0. The
    // first two rows use opposite values for music and sound, so reading one preference for both
    // switches would fail.
    const Case cases[] = {{0.7f, 0.3f, true, false}, {0.3f, 0.7f, false, true}, {0.5f, 0.5f, true, true},
                          {0.0f, 1.0f, false, true}, {0.49f, 0.5f, false, true}};
    for (const Case& k : cases)
    {
        SCOPED_TRACE(std::to_string(k.music) + " / " + std::to_string(k.sound));
        OrmelEngine::PlayerPrefs::SetFloat(brevix::Intern(u"MusicVolume"), k.music);
        OrmelEngine::PlayerPrefs::SetFloat(brevix::Intern(u"SoundVolume"), k.sound);
        // The live music volume starts at the raw value, for example 0.7, so finding 1 afterwards
        // shows that SetUp changed it and not just the preference.
        MusicStatic::set_Volume(k.music);
        ConfigManager* c = Pop();
        EXPECT_EQ(MusicStatic::get_Volume(), k.musicOn ? 1.0f : 0.0f);
        EXPECT_EQ(SoundEffectsStatic::get_Volume(), k.soundOn ? 1.0f : 0.0f);
        EXPECT_EQ(OrmelEngine::PlayerPrefs::GetFloat(brevix::Intern(u"MusicVolume")), k.musicOn ? 1.0f : 0.0f);
        ExpectAt((k.musicOn ? c->handlerB : c->handlerA)->get_position(), Position(c->handler), "music knob");
        ExpectAt((k.soundOn ? c->handlerSB : c->handlerSA)->get_position(), Position(c->handlerS), "sound knob");
        // The two labels of a switch swap colours: the one naming the present state takes the
        // selected colour and the other keeps its own.
        ExpectColour(k.musicOn ? kSelected : kNormal, ColourOf(c->textOn), "music on label");
        ExpectColour(k.musicOn ? kNormal : kSelected, ColourOf(c->textOff), "music off label");
        ExpectColour(k.soundOn ? kSelected : kNormal, ColourOf(c->textSOn), "sound on label");
        ExpectColour(k.soundOn ? kNormal : kSelected, ColourOf(c->textSOff), "sound off label");
        EXPECT_FALSE(Active(c->get_gameObject())) << "built hidden";
        for (OrmelEngine::GameObject* page :
             {c->configs, c->credits, c->textCredits, c->rendererCredits, c->buttonBack->get_gameObject()})
            EXPECT_FALSE(Active(page));
    }
}

// Follows one opening and one closing. The panel's target size is fixed in SetUp, and opening then
// animates from zero to that size.
TEST_F(ConfigTest, ThePanelsWidthFollowsTheScreenAndOpeningScalesItInOverAHalfDarkBackground)
{
    int32_t oldWidth = GetScreenManager().GetWidth(), oldHeight = GetScreenManager().GetHeight();
    Screen(1136, 640);
    ConfigManager* c = Pop();
    // The old size is put back straight after SetUp. The factor still shows in the scale below, so
    // it was taken from the screen at SetUp and not at opening.
    Screen(oldWidth, oldHeight);
    // Only the width is adapted: 2 times 0.845 is 1.69 in x, while y stays at 2.
    EXPECT_NEAR(2.0f * 0.845f, c->scale.x, 2e-3f);
    EXPECT_NEAR(2.0f, c->scale.y, 1e-4f);

    Game::IM::RaiseShowConfiguration();
    EXPECT_TRUE(Active(c->get_gameObject()));
    EXPECT_EQ(c->state, ConfigManager::State::Config);
    EXPECT_TRUE(Active(c->configs));
    EXPECT_FALSE(Active(c->credits));
    // Checked before any frame has run, so opening itself has to set the zero scale and the clear
    // background. Otherwise the panel would flash at full size for a frame.
    ExpectAt(Vector3{0, 0, 0}, c->center->get_localScale(), "the panel starts from nothing");
    EXPECT_EQ(ColourOf(c->bg->get_gameObject()).a, 0.0f);
    // 0.6 s is a little more than the 0.5 s of the animation, which leaves room for the last frame
    // step.
    RunFor(0.6);
    ExpectAt(c->scale, c->center->get_localScale(), "scaled in after 0.5 s");
    EXPECT_NEAR(ColourOf(c->bg->get_gameObject()).a, 0.5f, 1e-3f);
    ExpectColour(Color{0, 0, 0, 0}, ColourOf(c->bg->get_gameObject()), "black");

    // The close button scales it out and hides it 0.25 s later.
    c->buttonClose->onClick->Invoke();
    // Samples on both sides of the 0.25 s delay: at 0.15 s the pop-up is still active, at 0.35 s
    // it is gone.
    RunFor(0.15);
    EXPECT_TRUE(Active(c->get_gameObject()));
    RunFor(0.2);
    EXPECT_FALSE(Active(c->get_gameObject()));
    EXPECT_NEAR(ColourOf(c->bg->get_gameObject()).a, 0.0f, 1e-3f);
}

TEST_F(ConfigTest, ATapOnASwitchFlipsItsVolumeAtOnceAndItsKnobAndLabelsInAFifthOfASecond)
{
    ConfigManager* c = Pop();
    Game::IM::RaiseShowConfiguration();
    RunFor(0.6);
    // The test stores no volume, and both switches come up on. The taps below rely on that
    // starting point.
    ASSERT_EQ(MusicStatic::get_Volume(), 1.0f);
    ASSERT_EQ(SoundEffectsStatic::get_Volume(), 1.0f);
    const Vector3 off = c->handlerA->get_position(), on = c->handlerB->get_position();

    // The volume checks follow without a frame in between, so the volume has to change in the
    // Update that sees the release. Only the knob and the labels take time.
    Tap(c, m_Music);
    EXPECT_EQ(MusicStatic::get_Volume(), 0.0f) << "the volume first";
    EXPECT_EQ(OrmelEngine::PlayerPrefs::GetFloat(brevix::Intern(u"MusicVolume")), 0.0f);
    EXPECT_EQ(SoundEffectsStatic::get_Volume(), 1.0f) << "the other switch stays";
    RunFor(0.1);
    // Half-way through the 0.2 s the knob has to lie strictly between the marks at -3 and -1, at
    // least 0.05 from either. A knob that jumped at once, or had not started, fails one of the two
    // bounds.
    const float between = Position(c->handler).x;
    EXPECT_LT(between, on.x - 0.05f);
    EXPECT_GT(between, off.x + 0.05f) << "still on its way";
    // 0.1 and 0.15 make 0.25 s since the tap, past the end of the 0.2 s slide.
    RunFor(0.15);
    ExpectAt(off, Position(c->handler), "off after 0.2 s");
    ExpectColour(kNormal, ColourOf(c->textOn), "on label");
    ExpectColour(kSelected, ColourOf(c->textOff), "off label");

    // Sent after the first slide has ended, so this covers a plain return and not a tap in the
    // middle of the movement.
    Tap(c, m_Music);
    EXPECT_EQ(MusicStatic::get_Volume(), 1.0f) << "a second tap restores it";
    RunFor(0.25);
    ExpectAt(on, Position(c->handler), "back on");
    ExpectColour(kSelected, ColourOf(c->textOn), "on label");

    Tap(c, m_Sound);
    EXPECT_EQ(SoundEffectsStatic::get_Volume(), 0.0f);
    EXPECT_EQ(MusicStatic::get_Volume(), 1.0f);
    RunFor(0.25);
    ExpectAt(c->handlerSA->get_position(), Position(c->handlerS), "sound knob off");
    ExpectColour(kSelected, ColourOf(c->textSOff), "sound off label");
}

TEST_F(ConfigTest, APressThatEndsAwayFromTheSwitchesChangesNothing)
{
    ConfigManager* c = Pop();
    Game::IM::RaiseShowConfiguration();
    RunFor(0.6);
    const Vector3 knob = Position(c->handler);
    // 150 pixels above the switch's centre, chosen to be off both areas.
    const Vector2f away(Pixel(m_Music).x, Pixel(m_Music).y + 150.0f);
    // Three releases that end off the areas: pressed on the music switch, pressed in the open,
    // pressed on the sound switch. A press that began on a switch is not enough.
    Release(c, Pixel(m_Music), away);
    Release(c, away, away);
    Release(c, Pixel(m_Sound), away);
    // A finger resting on a switch without a release is no tap either.
    Table({inputtest::MakeTouch(0, Pixel(m_Music).x, Pixel(m_Music).y, TouchPhase::kTouchStationary)});
    c->Update();
    Table({});
    // Longer than the 0.2 s of a slide, so a knob wrongly set in motion would have arrived by the
    // time it is checked.
    RunFor(0.3);
    EXPECT_EQ(MusicStatic::get_Volume(), 1.0f);
    EXPECT_EQ(SoundEffectsStatic::get_Volume(), 1.0f);
    ExpectAt(knob, Position(c->handler), "the knob stays");
}

// Page changes run 0.25 s after their tap, so the waits here are chosen around that delay. The
// scroll is one looping tween on the credits camera, started with the page and stopped with the
// pop-up.
TEST_F(ConfigTest, CreditsOpenedTwiceScrollOnceInALoopAndClosingStopsThemUntilTheNextOpeningShowsTheSettings)
{
    ConfigManager* c = Pop();
    Game::IM::RaiseShowConfiguration();
    RunFor(0.6);
    c->OnClickBack();
    // Waits longer than the 0.25 s page delay, so a change wrongly queued by the back tap would
    // have happened by now.
    RunFor(0.3);
    EXPECT_TRUE(Active(c->configs)) << "back on the settings page does nothing";

    c->buttonCredits->onClick->Invoke();
    RunFor(0.1);
    // The second tap falls while the first one's change is pending. The first is due at 0.25 s; a
    // change queued by the second would come at 0.35 s.
    c->buttonCredits->onClick->Invoke();
    EXPECT_EQ(c->state, ConfigManager::State::Config) << "the page changes 0.25 s after the tap";
    // Brings the time to 0.3 s after the first tap but only 0.2 s after the second, so the change
    // seen next belongs to the first.
    RunFor(0.2);
    EXPECT_EQ(c->state, ConfigManager::State::Credits);
    EXPECT_FALSE(Active(c->configs));
    for (OrmelEngine::GameObject* shown :
         {c->credits, c->textCredits, c->rendererCredits, c->buttonBack->get_gameObject()})
        EXPECT_TRUE(Active(shown));
    EXPECT_EQ(Tweens(c->cameraCredits), 1) << "one scroll";
    // The path runs 2.5 beyond the marks at either end: 10 + 2.5 is 12.5 and -20 - 2.5 is -22.5.
    // The camera's depth moves from the scene's -30 to -1.
    const Vector3 top{0, 12.5f, -1}, bottom{0, -22.5f, -1};
    // Now 0.4 s after the first tap, past the 0.35 s at which a second page change would have
    // added another tween.
    RunFor(0.1);
    EXPECT_EQ(Tweens(c->cameraCredits), 1) << "the second tap queued no second page change";
    EXPECT_NEAR(Position(c->cameraCredits).z, -1.0f, 1e-3f);
    EXPECT_LT(Position(c->cameraCredits).y, top.y);
    RunFor(15.0);
    // The path is 35 units in 30 s, about 1.17 a second. After some 15.15 s the camera should be
    // near 12.5 - 17.7 = -5.2, and the midpoint is -5, within the tolerance of 1.
    EXPECT_NEAR(Position(c->cameraCredits).y, (top.y + bottom.y) / 2.0f, 1.0f) << "linear over 30 s";
    RunFor(16.0);
    // About 31.15 s into the scroll the second round is 1.15 s old, so y is near 12.5 - 1.3 =
    // 11.2, above the limit of 9.5. A scroll that had ended at the bottom would stand at -22.5.
    EXPECT_GT(Position(c->cameraCredits).y, top.y - 3.0f) << "started again from the top";
    EXPECT_EQ(Tweens(c->cameraCredits), 1);

    // Back returns to the settings page; the credits again, then closing during the scroll.
    c->buttonBack->onClick->Invoke();
    RunFor(0.3);
    EXPECT_EQ(c->state, ConfigManager::State::Config);
    EXPECT_TRUE(Active(c->configs));
    EXPECT_FALSE(Active(c->textCredits));
    c->OnClickCredits();
    // The page delay of 0.25 s and then about 5 s of scrolling, so closing meets a tween well
    // under way.
    RunFor(5.3);
    c->OnClickClose();
    RunFor(0.3);
    EXPECT_FALSE(Active(c->get_gameObject()));
    EXPECT_FALSE(Active(c->textCredits));
    EXPECT_EQ(Tweens(c->cameraCredits), 0) << "the scroll stopped";
    // One more second of scrolling would move the camera by more than a unit, while ExpectAt
    // allows 0.001, so a tween left running cannot go unnoticed.
    const Vector3 stopped = Position(c->cameraCredits);
    RunFor(1.0);
    ExpectAt(stopped, Position(c->cameraCredits), "and stays stopped");

    // The pop-up was closed on the credits page. Opening has to set the state and the pages anew
    // instead of showing what was left.
    Game::IM::RaiseShowConfiguration();
    EXPECT_EQ(c->state, ConfigManager::State::Config);
    EXPECT_TRUE(Active(c->configs));
    EXPECT_FALSE(Active(c->credits));
    EXPECT_FALSE(Active(c->buttonBack->get_gameObject()));
}

TEST_F(ConfigTest, ACreditsTapWhileThePopUpClosesLeavesNoScrollBehindIt)
{
    ConfigManager* c = Pop();
    Game::IM::RaiseShowConfiguration();
    RunFor(0.6);
    c->OnClickClose();
    RunFor(0.1);
    // Closing hides the pop-up at 0.25 s, and the page change asked for here would be due at 0.35
    // s, after the pop-up is gone. Were it still carried out, the credits text and the scroll
    // would run behind a closed pop-up.
    c->OnClickCredits();
    // Ends at 0.7 s, well past both delays, so a late page change would show in the checks.
    RunFor(0.6);
    EXPECT_FALSE(Active(c->get_gameObject()));
    EXPECT_FALSE(Active(c->textCredits));
    EXPECT_EQ(c->state, ConfigManager::State::Config);
    EXPECT_EQ(Tweens(c->cameraCredits), 0);
}

TEST_F(ConfigTest, GameCenterOpensTheAllTimeLeaderboardsForASignedInPlayerAndOtherwiseAsksToSignIn)
{
    for (bool signedIn : {true, false})
    {
        SCOPED_TRACE(signedIn ? "signed in" : "signed out");
        plugins::ResetPlugins();
        // Set after the reset, which would otherwise undo it, and before the tap, when the button
        // asks for the player's state.
        plugins::GameServiceSetPlayerAuthenticated(signedIn);
        ConfigManager* c = Pop();
        Game::IM::RaiseShowConfiguration();
        c->buttonGameCenter->onClick->Invoke();
        std::vector<std::string> calls;
        // Keeps the service calls but not the question whether the player is signed in, so the
        // test does not depend on how often that is asked. What remains has to be exactly one
        // call.
        for (const std::string& call : plugins::PluginCalls())
            if (call.rfind("service ", 0) == 0 && call.find("IsPlayerAuthenticated") == std::string::npos)
                calls.push_back(call);
        EXPECT_EQ(calls, std::vector<std::string>{signedIn ? "service showLeaderboardWithTimeScope 2"
                                                           : "service authenticateLocalPlayer"});
        // Dropped before the next round, so that its opening reaches only its own pop-up.
        Game::IM::ShowConfiguration = nullptr;
    }
}
} // namespace configtest
} // namespace frontendtest
