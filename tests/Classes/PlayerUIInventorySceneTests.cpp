// The demo level "UI inventory demo" in the player, headless on OpenGL ES 3 over Mesa, on a clock
// that moves 1/30 s a frame, touches fed through the shell's in-process input source. The second
// item of the first shelf is pressed, carried 300 pixels right onto the second shelf and let go:
// it joins the second grid as its seventh cell and both grids lay out again (reference picture).
// The card strip is then dragged 350 pixels left: the cards left behind wrap round to its other
// end, renamed by their new index and refilled by the demo (reference picture).

#include <set>
#include <string>
#include <vector>

#include "Classes/InputDevices.h"
#include "Classes/OrmelAppController.h"
#include "game/demo/UIInventoryDemo.h"
#include "game/uikit/UIGrid.h"
#include "game/uikit/UILabel.h"
#include "scriptapi/Core/Transform.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "support/TestMain.h"

namespace player_u_i_inventory_scene
{
namespace
{
const int kWidth = 480;
const int kHeight = 320;
// Screen pixels from the bottom left; the root draws one UI pixel a pixel about the middle. The
// first shelf's second item sits at (130, 271); the strip's cards at y 55.
const Vector2f kSecondItem(130.0f, 271.0f);
const float kStripY = 55.0f;

using Lines = std::vector<std::string>;

Lines Notes(const LogRecorder& log)
{
    Lines lines;
    for (const LoggedMessage& message : log.GetMessages())
        if (message.text.rfind("UIInventoryDemo: ", 0) == 0)
            lines.push_back(message.text.substr(17, message.text.find('\n') - 17));
    return lines;
}

template <class T>
T* FindOne()
{
    brevix::Array<OrmelEngine::Object*>* found =
        OrmelEngine::Object::FindObjectsOfType(OrmelEngine::SystemTypeOf<T>());
    return found != nullptr && found->Count() == 1 ? static_cast<T*>((*found)[0]) : nullptr;
}

Game::UIGrid* FindGrid(const std::string& name)
{
    brevix::Array<OrmelEngine::Object*>* found = OrmelEngine::Object::FindObjectsOfType(OrmelEngine::SystemTypeOf<Game::UIGrid>());
    for (int32_t i = 0; found != nullptr && i < found->Count(); ++i)
        if (brevix::ToUtf8((*found)[i]->get_name()) == name)
            return static_cast<Game::UIGrid*>((*found)[i]);
    return nullptr;
}

std::string Names(OrmelEngine::Transform* t)
{
    std::string out;
    for (int32_t i = 0; i < t->get_childCount(); ++i)
        out += (i ? " " : "") + brevix::ToUtf8(t->GetChild(i)->get_name());
    return out;
}
} // namespace

TEST(PlayerUIInventoryScene, AnItemCarriedToTheOtherShelfJoinsItsGridAndTheStripWrapsItsCards)
{
    LogRecorder log;
    ClockedPlayerWithInput run("UI inventory demo", kWidth, kHeight);
    ASSERT_TRUE(run.player.Started());
    ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES30);
    run.Frames(5);
    Demo::UIInventoryDemo* demo = FindOne<Demo::UIInventoryDemo>();
    ASSERT_NE(demo, nullptr);
    ASSERT_NE(demo->strip, nullptr);
    Game::UIGrid* gridA = FindGrid("Grid A");
    Game::UIGrid* gridB = FindGrid("Grid B");
    ASSERT_NE(gridA, nullptr);
    ASSERT_NE(gridB, nullptr);
    EXPECT_EQ(Names(gridA->get_transform()), "A1 A2 A3 A4 A5 A6");
    EXPECT_EQ(Notes(log), (Lines{"0 0", "1 1", "2 2", "3 3", "4 4"})) << "the first wrap refills every card";
    OrmelEngine::Transform* second = gridA->get_transform()->GetChild(1);
    EXPECT_EQ(second->get_localPosition(), (OrmelEngine::Vector3{56, 0, 0}));

    // The second item, carried 300 pixels right over 10 frames and let go over the other shelf.
    Vector2f at = kSecondItem;
    run.source->TouchBegan(1, at);
    run.Frame();
    for (int i = 0; i < 10; ++i)
    {
        at.x += 30.0f;
        run.source->TouchMoved(1, at);
        run.Frame();
    }
    EXPECT_EQ(brevix::ToUtf8(second->get_parent()->get_name()), "Drag Root") << "carried under the drag root";
    EXPECT_EQ(Names(gridA->get_transform()), "A1 A3 A4 A5 A6");
    run.source->TouchEnded(1, at);
    run.Frames(3);
    EXPECT_EQ(second->get_parent(), gridB->get_transform());
    EXPECT_EQ(Names(gridB->get_transform()), "B1 B2 B3 B4 B5 B6 A2");
    EXPECT_EQ(second->get_localPosition(), (OrmelEngine::Vector3{0, -112, 0})) << "the seventh cell: a third row";
    EXPECT_EQ(gridA->get_transform()->GetChild(1)->get_localPosition(), (OrmelEngine::Vector3{56, 0, 0}))
        << "A3 closed the gap";
    PlayerFrame dropped;
    ASSERT_TRUE(run.player.ReadFrame("ui_inventory_demo_dropped", dropped));
    ExpectLikeReference(dropped, ORMEL_TEST_DATA "/player/ui_inventory_demo_dropped_frame.png",
                        "ui_inventory_demo_dropped");

    // The strip dragged 350 pixels left, held still and let go.
    log.Clear();
    float x = 240.0f;
    run.source->TouchBegan(2, Vector2f(x, kStripY));
    run.Frame();
    for (int i = 0; i < 10; ++i)
    {
        x -= 35.0f;
        run.source->TouchMoved(2, Vector2f(x, kStripY));
        run.Frame();
    }
    run.Frames(10);
    run.source->TouchEnded(2, Vector2f(x, kStripY));
    run.Frames(30);
    const Lines notes = Notes(log);
    EXPECT_EQ(notes, (Lines{"0 5", "1 6", "2 7"})) << "the three cards left behind, refilled at the other end";
    OrmelEngine::Transform* cards = demo->strip->get_transform();
    const std::set<std::string> names{brevix::ToUtf8(cards->GetChild(0)->get_name()),
                                      brevix::ToUtf8(cards->GetChild(1)->get_name()),
                                      brevix::ToUtf8(cards->GetChild(2)->get_name())};
    EXPECT_EQ(names, (std::set<std::string>{"5", "6", "7"}));
    auto* label = cards->GetChild(0)->GetComponentInChildren<Game::UILabel>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(brevix::ToUtf8(label->get_text()), "Card 5");
    PlayerFrame wrapped;
    ASSERT_TRUE(run.player.ReadFrame("ui_inventory_demo_wrapped", wrapped));
    ExpectLikeReference(wrapped, ORMEL_TEST_DATA "/player/ui_inventory_demo_wrapped_frame.png",
                        "ui_inventory_demo_wrapped");
}

} // namespace player_u_i_inventory_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
