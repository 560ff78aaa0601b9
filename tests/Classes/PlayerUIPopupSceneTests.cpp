// The demo level "UI pop-up demo" in the player, headless on OpenGL ES 3 over Mesa, on a clock
// that moves 1/30 s a frame, touches fed through the shell's in-process input source. A tap on
// the field opens the list below it with the highlight on the first item (the frame matches its
// reference picture); a tap on "Hard" selects it and plays the list's click once, the list fades and is gone 0.15 s on, and the
// saved option holds "Hard" under "VEXA State: Difficulty". A second run of the player on the
// same preferences (the level loaded again) starts the list on "Hard".

#include <string>

#include "Classes/InputDevices.h"
#include "Classes/OrmelAppController.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/UIPlayTriggers.h"
#include "game/uikit/UIPopupList.h"
#include "game/uikit/VEXATools.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "scriptapi/Audio/AudioSource.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "tests/Classes/SceneScriptObjects.h"
#include "support/TestMain.h"

namespace player_u_i_popup_scene
{
namespace
{
const int kWidth = 480;
const int kHeight = 320;
// Screen pixels from the bottom left: the root draws one UI pixel a pixel about the middle and
// the field stands at (0, 90) of it.
const Vector2f kField(240.0f, 250.0f);
const char* const kKey = "VEXA State: Difficulty";

std::string Text(brevix::String* s)
{
    return s != nullptr ? brevix::ToUtf8(s) : "(null)";
}
} // namespace

TEST(PlayerUIPopupScene, ATapOpensTheListATapOnHardChoosesItAndTheNextRunStartsOnIt)
{
    OrmelEngine::PlayerPrefs::DeleteKey(brevix::NewStringUtf8(kKey));
    {
        ClockedPlayerWithInput run("UI pop-up demo", kWidth, kHeight);
        ASSERT_TRUE(run.player.Started());
        ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES30);
        run.Frames(10);
        Game::UIPopupList* list = Named<Game::UIPopupList>("Difficulty");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(Text(list->get_value()), "Easy") << "nothing saved: the first item";
        EXPECT_EQ(Text(Named<Game::UILabel>("Selection")->get_text()), "Easy");

        // The sound's own click answer off: the opening tap is silent, and the one sound heard below
        // is the list's, which plays the control's click sounds at each choice whatever their state.
        Game::UIPlaySound* sound = list->GetComponent<Game::UIPlaySound>();
        ASSERT_NE(sound, nullptr);
        sound->set_enabled(false);
        run.source->TouchBegan(1, kField);
        run.Frame();
        run.source->TouchEnded(1, kField);
        run.Frames(8);
        ASSERT_TRUE(list->get_isOpen());
        ASSERT_EQ(list->mLabelList->get_Count(), 3);
        EXPECT_EQ(list->mHighlightedLabel, list->mLabelList->get_Item(0));
        PlayerFrame open;
        ASSERT_TRUE(run.player.ReadFrame("ui_popup_demo_open", open));
        ExpectLikeReference(open, ORMEL_TEST_DATA "/player/ui_popup_demo_open_frame.png", "ui_popup_demo_open");

        // "Hard" where the camera shows its row's middle.
        Game::UILabel* hard = list->mLabelList->get_Item(2);
        OrmelEngine::GameObject* child = list->mChild;
        OrmelEngine::Camera* cam = Game::UICamera::FindCameraForLayer(hard->get_gameObject()->get_layer())->get_cachedCamera();
        brevix::Array<OrmelEngine::Vector3>* corners = hard->get_worldCorners();
        const OrmelEngine::Vector3 at = cam->WorldToScreenPoint(((*corners)[0] + (*corners)[2]) * 0.5f);
        const Vector2f tap(at.x, at.y);
        run.source->TouchBegan(2, tap);
        run.Frame();
        EXPECT_EQ(Text(list->get_value()), "Hard") << "the press selects";
        OrmelEngine::AudioListener* ears = Game::VEXATools::mListener;
        ASSERT_TRUE(OrmelEngine::Object::op_Implicit(ears)) << "the choice's click found a listener";
        auto* clicks = ears->GetComponent<OrmelEngine::AudioSource>();
        ASSERT_NE(clicks, nullptr);
        EXPECT_EQ(dynamic_cast<::AudioSource*>(FindObjectByInstanceID(clicks->GetInstanceID()))->GetOneShotCount(), 1)
            << "the list's click sound played once";
        run.source->TouchEnded(2, tap);
        run.Frame();
        EXPECT_FALSE(list->get_isOpen());
        EXPECT_TRUE(OrmelEngine::Object::op_Implicit(child)) << "the old list fades";
        run.Frames(6);
        EXPECT_FALSE(OrmelEngine::Object::op_Implicit(child)) << "and is gone 0.15 s on";
        EXPECT_EQ(Text(Named<Game::UILabel>("Selection")->get_text()), "Hard");
        EXPECT_EQ(Text(OrmelEngine::PlayerPrefs::GetString(brevix::NewStringUtf8(kKey))), "Hard");

        // The next run on the same preferences: the level loaded again (a process starts the
        // player once).
        OrmelEngine::Application::LoadLevel(0);
        run.Frames(3);
        Game::UIPopupList* again = Named<Game::UIPopupList>("Difficulty");
        ASSERT_NE(again, nullptr);
        ASSERT_NE(again, list);
        EXPECT_EQ(Text(again->get_value()), "Hard") << "the saved choice comes back";
        EXPECT_EQ(Text(Named<Game::UILabel>("Selection")->get_text()), "Hard");
    }
    OrmelEngine::PlayerPrefs::DeleteKey(brevix::NewStringUtf8(kKey));
}

} // namespace player_u_i_popup_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
