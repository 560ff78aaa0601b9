// The demo level "Canvas text demo" (the parental gate) in the player, headless on OpenGL ES 3
// over Mesa, on a clock that moves 1/30 s a frame. The first frames show the canvas texts (a
// title and a hint fitted to their boxes, nine boxes at the nine alignments) and the empty PIN
// field with its placeholder, as the reference picture does. A tap on the field through the
// shell's in-process input source opens the device keyboard stand-in as a secure number pad;
// "1234" typed on it and Done end the edit: the field's onEndEdit hands the gate script "1234",
// and the frame after shows four asterisks in the field instead of the placeholder, as the
// second reference does.

#include <string>
#include <vector>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "platform/apple/Keyboard.h"
#include "scriptapi/ui/Text.h"
#include "tests/Classes/PlayerProbeSupport.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "support/TestMain.h"

namespace player_canvas_text_scene
{
namespace
{
const int kWidth = 320;
const int kHeight = 240;
// The platform's number pad.
const int64_t kNumberPad = 4;

// The pixels of the field's inside (from the bottom left) near the colour.
int FieldPixelsNear(const PlayerFrame& frame, FrameRgb colour, int within)
{
    int count = 0;
    for (int y = 142; y < 166; ++y)
        for (int x = 90; x < 230; ++x)
            count += NearColour(PixelFromBottom(frame, x, y), colour, within);
    return count;
}

// The canvas text of the running level at the path; null without one.
OrmelEngine::UI::Text* TextAt(const char* path)
{
    Transform* transform = FindGameObjectByPath(path);
    auto* behaviour = transform != nullptr ? transform->GetGameObject()->QueryComponent<BrevixBehaviour>() : nullptr;
    return behaviour != nullptr ? static_cast<OrmelEngine::UI::Text*>(behaviour->GetScriptObject()) : nullptr;
}

// What the field's label shows.
std::string LabelText()
{
    OrmelEngine::UI::Text* label = TextAt("Gate Overlay/Pin Field/Pin Label");
    return label != nullptr ? brevix::ToUtf8(label->get_text()) : "(no label)";
}

const FrameRgb kPlaceholderGrey{128, 133, 148};
const FrameRgb kLabelInk{26, 31, 51};
} // namespace

TEST(PlayerCanvasTextScene, ThePinTypedOnTheKeyboardReachesTheGateMaskedInTheField)
{
    {
        ClockedPlayerWithInput run("Canvas text demo", kWidth, kHeight);
        ASSERT_TRUE(run.player.Started());
        ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES30);
        run.Frames(3);

        PlayerFrame before;
        ASSERT_TRUE(run.player.ReadFrame("canvas_text_demo", before));
        ExpectLikeReference(before, ORMEL_TEST_DATA "/player/canvas_text_demo_frame.png", "canvas_text_demo");
        EXPECT_GT(FieldPixelsNear(before, kPlaceholderGrey, 24), 20) << "the placeholder in the empty field";
        EXPECT_EQ(FieldPixelsNear(before, kLabelInk, 24), 0) << "no label text in the empty field";
        EXPECT_EQ(LabelText(), "");
        // Both texts of size 14 fitted: the title grown into its band, the hint shrunk into its box.
        OrmelEngine::UI::Text* title = TextAt("Gate Overlay/Title");
        OrmelEngine::UI::Text* hint = TextAt("Gate Overlay/Hint");
        ASSERT_TRUE(title != nullptr && hint != nullptr);
        EXPECT_GT(title->get_cachedTextGenerator()->get_fontSizeUsedForBestFit(), 14);
        EXPECT_LT(hint->get_cachedTextGenerator()->get_fontSizeUsedForBestFit(), 14);

        // A tap on the field: it activates at its next LateUpdate and opens the keyboard.
        LogRecorder log;
        const Vector2f field(160.0f, 154.0f);
        run.source->TouchBegan(1, field);
        run.Frame();
        run.source->TouchEnded(1, field);
        run.Frames(2);
        ASSERT_TRUE(apple::KeyboardIsActive()) << "the field opened the keyboard";
        const apple::KeyboardLook look = apple::KeyboardGetLook();
        EXPECT_TRUE(look.secure);
        EXPECT_FALSE(look.multiline);
        EXPECT_EQ(look.keyboardType, kNumberPad);

        apple::KeyboardTypeText("1234");
        run.Frame();
        EXPECT_TRUE(ProbeLines(log, "CanvasText: ").empty()) << "the edit goes on until Done";
        apple::KeyboardTapDone();
        run.Frames(2);
        EXPECT_EQ(ProbeLines(log, "CanvasText: "), (std::vector<std::string>{"end 1234"}));
        EXPECT_FALSE(apple::KeyboardIsActive());

        PlayerFrame after;
        ASSERT_TRUE(run.player.ReadFrame("canvas_text_demo_pin", after));
        ExpectLikeReference(after, ORMEL_TEST_DATA "/player/canvas_text_demo_pin_frame.png", "canvas_text_demo_pin");
        EXPECT_EQ(LabelText(), "****");
        EXPECT_GT(FieldPixelsNear(after, kLabelInk, 24), 20) << "the masked digits in the field";
    }
    apple::KeyboardReset();
}

} // namespace player_canvas_text_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunSharedPlayerSceneTests(argc, argv);
}
