// What the player's screen shows while effects are on the player's kart: overlays that answer
// only their own number, the ice sheet's fades, the ripple of sounds, and the rocks thrown at
// the screen over rocky ground with the cracks they leave.
#include <gtest/gtest.h>

#include <map>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "game/race/Cam.h"
#include "game/race/PowerUpEffectGUI.h"
#include "platform/tween/LeanTween.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"
#include "tests/game/race/PickUpTestSupport.h"

namespace racetest
{
using namespace Game;
using OrmelEngine::Vector3;

namespace
{
// Fixture for the overlay tests. It fixes the window and the screen at 1024 by 768 for the length
// of a test, because both are reached through global managers and a changed size would otherwise
// carry over into later tests.
class EffectOverlayTest : public PickUpTest
{
protected:
    void SetUp() override
    {
        PickUpTest::SetUp();
        // The current sizes are read before the two calls below overwrite them; TearDown has no
        // other source for the old values.
        m_Window = GetRenderManager().GetWindowRect();
        m_Screen = {GetScreenManager().GetWidth(), GetScreenManager().GetHeight()};
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 1024.0f, 768.0f));
        Shell().SetShellSize(1024, 768);
    }
    void TearDown() override
    {
        // The base goes down first, while the test size still holds, and only then are the saved
        // sizes put back.
        PickUpTest::TearDown();
        GetRenderManager().SetWindowRect(m_Window);
        Shell().SetShellSize(m_Screen.first, m_Screen.second);
    }
    // The cast is unchecked, so it holds only as long as the global screen manager really is a
    // ScreenManagerIPhone.
    static ScreenManagerIPhone& Shell() { return static_cast<ScreenManagerIPhone&>(GetScreenManager()); }

    // A script component that wakes once `setUp` has filled its fields.
    template <class T, class F>
    T* Woken(Ormel::GameObject* object, F setUp)
    {
        // On an active object AddScript would wake the component at once, with its fields still
        // unset. Switched off first, the object delays the wake-up until Activate, which runs it
        // before returning, so callers can check its results without running a frame.
        object->Deactivate(kNormalDeactivate);
        T* component = AddScript<T>(object);
        setUp(component);
        object->Activate();
        return component;
    }
    // The object must already have been made with an AudioSource; this only gives that source a
    // clip.
    AudioSource* Sound(Ormel::GameObject* object)
    {
        AudioSource* source = Native<AudioSource>(object);
        source->SetClip(Clip()->GetInstanceID());
        return source;
    }
    // The sheet needs a renderer with a material, so GiveMaterial has to come before the first
    // call.
    static float Alpha(OrmelEngine::GameObject* sheet)
    {
        return sheet->GetComponent<OrmelEngine::Renderer>()->get_material()->get_color().a;
    }

    Rectf m_Window;
    std::pair<int, int> m_Screen;
};
} // namespace

TEST_F(EffectOverlayTest, ANumberMovesOnlyItsOwnOverlayAndSoundOverlaysRippleFiftyMillisecondsApart)
{
    auto overlay = [&](const char* name, int index, bool playSound) {
        Ormel::GameObject* object = Make(name, Vector3f(0, 0, 0), {kClassParticleSystem, kClassAudioSource});
        // Played before the script is added, so that the check after wake-up sees a running system
        // being stopped and not one that never ran.
        Native<ParticleSystem>(object)->Play();
        Sound(object);
        auto* gui = AddScript<PowerUpEffectGUI>(object);
        // The script is already awake here, so the number and the sound flag count only when an
        // event is raised.
        gui->effectIndex = index;
        gui->playSound = playSound;
        return object;
    };
    // Two overlays with different numbers and opposite sound flags: whichever one an event
    // addresses, the other shows that nothing else moved.
    Ormel::GameObject* cloud = overlay("Cloud", 1, true);
    Ormel::GameObject* tomato = overlay("Tomato", 3, false);
    EXPECT_FALSE(Native<ParticleSystem>(cloud)->IsPlaying()) << "stopped at wake-up";

    Raise(GM::ActivatePowerUpEffect, 1);
    EXPECT_TRUE(Native<ParticleSystem>(cloud)->IsPlaying());
    EXPECT_TRUE(Native<AudioSource>(cloud)->IsPlaying());
    EXPECT_FALSE(Native<ParticleSystem>(tomato)->IsPlaying());
    Raise(GM::ActivatePowerUpEffect, 3);
    EXPECT_TRUE(Native<ParticleSystem>(tomato)->IsPlaying());
    EXPECT_FALSE(Native<AudioSource>(tomato)->IsPlaying()) << "no sound asked";
    Raise(GM::DeactivatePowerUpEffect, 3);
    EXPECT_TRUE(Native<ParticleSystem>(cloud)->IsPlaying());
    EXPECT_FALSE(Native<ParticleSystem>(tomato)->IsPlaying());
    Raise(GM::DeactivatePowerUpEffect, 1);
    EXPECT_FALSE(Native<ParticleSystem>(cloud)->IsPlaying());
    EXPECT_TRUE(Native<AudioSource>(cloud)->IsPlaying()) << "its sound runs out by itself";

    // Three sources at 0, 0.05 and 0.10 s, each up to 0.01 s later.
    Ormel::GameObject* ripple = Make("Ripple", Vector3f(0, 0, 0));
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 3; ++i)
        sources.push_back(Sound(Make("Source", Vector3f(0, 0, 0), {kClassAudioSource}, ripple)));
    // The array has to be filled before wake-up, hence Woken and not a plain AddScript. The place
    // in the array sets the delay.
    Woken<PowerUpEffectGUIAudios>(ripple, [&](PowerUpEffectGUIAudios* audios) {
        audios->effectIndex = 7;
        audios->audios = brevix::NewArray<OrmelEngine::AudioSource*>(3);
        for (int i = 0; i < 3; ++i)
            (*audios->audios)[i] = Twin<OrmelEngine::AudioSource>(sources[i]);
    });
    // A number nobody has comes first, to show that the ripple also compares numbers.
    Raise(GM::ActivatePowerUpEffect, 6);
    EXPECT_FALSE(sources[0]->IsPlaying());
    // The extra delay may lie anywhere up to 0.01 s, so several rounds are checked, and they also
    // show that a repeated activation sets the delays anew.
    for (int round = 0; round < 5; ++round)
    {
        Raise(GM::ActivatePowerUpEffect, 7);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_TRUE(sources[i]->IsPlaying());
            // For i = 2 the delay must lie between 0.10 and 0.11 s. No time passes in this loop,
            // so a source already counts as playing while its delay is pending.
            EXPECT_GE(sources[i]->GetPlayDelay(), 0.05f * (float)i - 1e-6f);
            EXPECT_LE(sources[i]->GetPlayDelay(), 0.05f * (float)i + 0.01f + 1e-6f);
        }
    }
    Raise(GM::DeactivatePowerUpEffect, 7);
    EXPECT_TRUE(sources[2]->IsPlaying()) << "deactivation stops nothing";

    // Gone overlays have left the events.
    for (Ormel::GameObject* object : {cloud, tomato, ripple})
        DestroyObjectHighLevel(object);
    // The events are static and outlive the test. They are null only once the last handler is
    // gone; one left behind would be called on a destroyed overlay by the next Raise.
    EXPECT_EQ(GM::ActivatePowerUpEffect, nullptr);
    EXPECT_EQ(GM::DeactivatePowerUpEffect, nullptr);
}

TEST_F(EffectOverlayTest, TheIceSheetFadesInToHalfAndOutASecondAfterTheEffectUnlessItComesBack)
{
    Ormel::GameObject* sheet = Make("Sheet", Vector3f(0, 0, 1), {kClassMeshRenderer});
    GiveMaterial(sheet);
    OrmelEngine::GameObject* iceBack = Twin<OrmelEngine::GameObject>(sheet);
    // Full alpha and three different colour parts, so that the checks after wake-up can tell
    // clearing the alpha from replacing the whole colour.
    iceBack->GetComponent<OrmelEngine::Renderer>()->get_material()->set_color(OrmelEngine::Color{0.2f, 0.4f, 0.6f, 1.0f});
    Ormel::GameObject* object = Make("Ice", Vector3f(0, 0, 0), {kClassParticleSystem, kClassAudioSource});
    Sound(object);
    Woken<PowerUpEffecIce>(object, [&](PowerUpEffecIce* ice) {
        ice->effectIndex = 2;
        ice->iceBack = iceBack;
    });
    EXPECT_FALSE(sheet->IsActive());
    OrmelEngine::Color colour = iceBack->GetComponent<OrmelEngine::Renderer>()->get_material()->get_color();
    EXPECT_EQ(colour.a, 0.0f);
    EXPECT_NEAR(colour.g, 0.4f, 1e-6f) << "the colour is kept";

    Raise(GM::ActivatePowerUpEffect, 2);
    EXPECT_TRUE(sheet->IsActive());
    EXPECT_TRUE(Native<ParticleSystem>(object)->IsPlaying());
    EXPECT_TRUE(Native<AudioSource>(object)->IsPlaying());
    // Half a second in, the fade only has to have begun; at 1.2 s in total it must have arrived at
    // 0.5.
    RunFor(0.5);
    EXPECT_GT(Alpha(iceBack), 0.0f);
    RunFor(0.7);
    EXPECT_NEAR(Alpha(iceBack), 0.5f, 1e-5f);
    // Again: from 0.
    Raise(GM::ActivatePowerUpEffect, 2);
    // Checked without running a frame: the alpha drops from 0.5 to 0 in the activation itself.
    EXPECT_EQ(Alpha(iceBack), 0.0f);
    RunFor(1.2);
    EXPECT_NEAR(Alpha(iceBack), 0.5f, 1e-5f);

    // Off: a second as it is, then the fade, then the sheet is switched off.
    Raise(GM::DeactivatePowerUpEffect, 2);
    // Stopped: it emits no more; the particles it has live out their lifetime.
    EXPECT_TRUE(Native<ParticleSystem>(object)->IsEmissionHalted());
    EXPECT_TRUE(Native<ParticleSystem>(object)->IsRestartPending());
    // 0.9 s is still inside the one-second wait, so neither the alpha nor the sheet may have
    // changed.
    RunFor(0.9);
    EXPECT_NEAR(Alpha(iceBack), 0.5f, 1e-5f);
    EXPECT_TRUE(sheet->IsActive());
    // Now 2.2 s after the deactivation: the wait of 1 s and the whole fade-out have to fit in.
    RunFor(1.3);
    EXPECT_EQ(Alpha(iceBack), 0.0f);
    EXPECT_FALSE(sheet->IsActive());

    // Back within the second: the fade-out never comes.
    Raise(GM::ActivatePowerUpEffect, 2);
    RunFor(1.2);
    Raise(GM::DeactivatePowerUpEffect, 2);
    RunFor(0.5);
    Raise(GM::ActivatePowerUpEffect, 2);
    // Long enough for a fade-out left pending by the deactivation to have started and finished,
    // which would show as a lower alpha or a sheet switched off.
    RunFor(3.0);
    EXPECT_TRUE(sheet->IsActive());
    EXPECT_NEAR(Alpha(iceBack), 0.5f, 1e-5f);
}

TEST_F(EffectOverlayTest, RockyGroundThrowsARockEveryOneToThreeSecondsEachLeavingACrackForThreeSecondsAndAShake)
{
    Kart player = Player();
    Ormel::GameObject* rig = Make("Rig", Vector3f(0, 0, 0));
    Ormel::GameObject* view = Make("View", Vector3f(0, 0, 0), {kClassCamera}, rig);
    Cam* cam = AddScript<Cam>(rig);
    // The shake is looked for on this camera's transform, the child of the rig, and not on the two
    // cameras handed to ScreenCrack below.
    cam->cam = Twin<OrmelEngine::Camera>(Native<Camera>(view));
    GM::s_gameCamera = cam;
    Ormel::GameObject* gameCamera = Make("GameCamera", Vector3f(0, 5, -10), {kClassCamera});
    Ormel::GameObject* guiCamera = Make("GuiCamera", Vector3f(0, 0, -500), {kClassCamera});
    Ormel::GameObject* crack = Make("Crack", Vector3f(0, 0, 0), {kClassMeshRenderer});
    GiveMaterial(crack);
    crack->GetTransform()->SetLocalScale(Vector3f(2, 2, 2));
    // The template stays hidden and keeps the plain name, so the search for "Crack(Clone)" finds
    // only copies.
    crack->Deactivate(kNormalDeactivate);
    Ormel::GameObject* rock = MakePrefab("Rock");
    Ormel::GameObject* sound = Make("CrackSound", Vector3f(0, 0, 0), {kClassAudioSource});
    AudioSource* crackSound = Sound(sound);
    Woken<ScreenCrack>(Make("ScreenCrack", Vector3f(0, 0, 0)), [&](ScreenCrack* screen) {
        screen->gameCam = Twin<OrmelEngine::Camera>(Native<Camera>(gameCamera));
        screen->guiCam = Twin<OrmelEngine::Camera>(Native<Camera>(guiCamera));
        screen->crack = Twin<OrmelEngine::GameObject>(crack);
        screen->rock = Twin<OrmelEngine::GameObject>(rock);
        screen->audioCrack = Twin<OrmelEngine::AudioSource>(sound->QueryComponent(kClassAudioSource));
    });
    // The listener is expected after one frame. Without it the raises below would reach nobody, so
    // the test stops here if it is missing.
    RunFrame(0.02);
    ASSERT_NE(player.wheels->rocksChange, nullptr) << "listening to the kart's rocky ground";

    // Leaving before the first rock: none comes.
    Seed(4);
    // On for a single frame of 0.02 s, then 4 s of waiting, longer than the longest gap of 3 s: a
    // rock still scheduled would have appeared.
    Raise(player.wheels->rocksChange, true);
    RunFrame(0.02);
    Raise(player.wheels->rocksChange, false);
    RunFor(4.0);
    EXPECT_TRUE(Named("Rock(Clone)").empty());

    Raise(player.wheels->rocksChange, true);
    double now = 0.0;
    // Keyed by instance ID. emplace leaves an existing entry alone, so the maps keep the first
    // time a rock or crack was seen, or a crack was missed.
    std::map<InstanceID, double> rocks, cracksSeen, cracksGone;
    std::vector<double> shakes;
    // 900 frames of 0.02 s make 18 s. The kart leaves the rocks at frame 600, after 12 s, and the
    // other 6 s let the last rock land and its crack disappear.
    for (int frame = 0; frame < 900; ++frame)
    {
        if (frame == 600)
            Raise(player.wheels->rocksChange, false);
        RunFrame(0.02);
        now += 0.02;
        for (Ormel::GameObject* flying : Named("Rock(Clone)"))
            rocks.emplace(flying->GetInstanceID(), now);
        std::map<InstanceID, bool> live;
        for (Ormel::GameObject* copy : Named("Crack(Clone)"))
        {
            live[copy->GetInstanceID()] = true;
            // True only in the first frame a copy is seen. The hit has to be checked then, as the
            // shake lasts just 0.25 s.
            if (cracksSeen.emplace(copy->GetInstanceID(), now).second)
            {
                // The hit: a shake of the race camera and the sound.
                bool shaken = false;
                // The tween list can hold empty and switched-off slots, which are skipped. A shake
                // is a local move of the race camera with a target 0.5 long.
                for (Tween::LTDescr* tween : *Tween::LeanTween::tweens)
                    if (tween != nullptr && tween->toggle && tween->trans == cam->cam->get_transform() &&
                        tween->type == Tween::TweenAction::MOVE_LOCAL)
                        shaken = std::fabs(tween->to.get_magnitude() - 0.5f) < 1e-4f && tween->time == 0.25f;
                EXPECT_TRUE(shaken);
                EXPECT_TRUE(crackSound->IsPlaying());
                float scale = copy->GetTransform()->GetLocalScale().x;
                EXPECT_GE(scale, 2.0f - 1e-5f);
                EXPECT_LE(scale, 3.0f + 1e-5f);
            }
        }
        for (const auto& [id, seen] : cracksSeen)
            if (!live.count(id))
                cracksGone.emplace(id, now);
    }
    // Within 12 s from 1 to 3 s apart: at least 4 rocks and at most 12, the first within 2 s.
    std::vector<double> starts;
    for (const auto& [id, at] : rocks)
        starts.push_back(at);
    // The map is ordered by instance ID, not by time, and the gaps below need the times in order.
    std::sort(starts.begin(), starts.end());
    // Fatal on failure, because the first and last elements are read below.
    ASSERT_GE(starts.size(), 4u);
    EXPECT_LE(starts.size(), 12u);
    EXPECT_LE(starts[0], 2.0 + 0.03);
    for (size_t i = 1; i < starts.size(); ++i)
    {
        // The 0.03 s allows for rocks being noticed only at the end of a 0.02 s frame.
        EXPECT_GE(starts[i] - starts[i - 1], 1.0 - 0.03);
        EXPECT_LE(starts[i] - starts[i - 1], 3.0 + 0.03);
    }
    EXPECT_LE(starts.back(), 12.0 + 0.03) << "none after the kart left the rocks";
    // Every rock became a crack that stayed 3 s, faded over 0.1 s and went.
    EXPECT_EQ(cracksSeen.size(), starts.size());
    EXPECT_EQ(cracksGone.size(), cracksSeen.size());
    for (const auto& [id, seen] : cracksSeen)
    {
        // Checked first because operator[] would insert a time of 0 for a crack that never went.
        ASSERT_TRUE(cracksGone.count(id));
        EXPECT_NEAR(cracksGone[id] - seen, 3.1, 0.05);
    }
    EXPECT_TRUE(Named("Rock(Clone)").empty());
}
} // namespace racetest
