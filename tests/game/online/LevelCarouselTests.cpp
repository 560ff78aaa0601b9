// The hub's level carousel under the pointer: the labels in child order, swipes that move every
// item one slot with the end item wrapping round, the selection in slot 3, the swipe lock, taps
// and sideways moves that move nothing, and the start button.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "game/GameScripts.h"
#include "game/online/TournamentScreen.h"
#include "game/online/Tournaments.h"
#include "game/race/LoadCircuit.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "scriptapi/Graphics/Texture.h"
#include "scriptapi/Physics/PhysicsComponents.h"
#include "support/GameProcess.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/online/SceneObjectsTestSupport.h"

namespace onlinetest
{
namespace levelcarousel
{
using Game::SelectLevelScript;

constexpr float kGap = 0.5f;

// Five items 1 unit tall, 0.5 apart (a step of 1.5), under a carousel whose box covers the
// screen's centre; a start button to the right.
class LevelCarouselTest : public SceneObjectsTest
{
protected:
    void SetUp() override
    {
        TouchTest::SetUp();
        // The selected name is static and outlives the fixture, so it is cleared before and after
        // each test; a name left behind would look like a selection already made.
        SelectLevelScript::LevelName = nullptr;
        // The class is initialised before its static field is written, so that a later first use
        // does not run the initialiser over the value. "Tutorial" is a marker: while it is still
        // there, no press has chosen a circuit.
        brevix::RunClassInit(Game::LoadCircuit::StaticClass());
        Game::LoadCircuit::levelName = brevix::Intern(u"Tutorial");
        m_Normal = Picture();
        m_Selected = Picture();
        Ormel::GameObject* root = Box("Carousel", Vector3f(0, 0, 0));
        // The carousel stays inactive until its items and fields are in place. Were it active, the
        // script could start with no children to place and no textures or camera to use.
        root->SetActive(false);
        // The order of creation is the child order, and the part after the hyphen is the level
        // name that the tests expect to see selected.
        for (const char* name : {"A-Lagoon", "B-Desert", "C-Forest", "D-Volcano", "E-Glacier"})
        {
            OrmelEngine::GameObject* item = Rendered(name);
            item->get_transform()->SetParent(Script(root)->get_transform());
            // All five items start on the same point, so the spacing seen later is the script's
            // work. The height of 2 becomes the place of slot 0.
            item->get_transform()->set_localPosition(OrmelEngine::Vector3{0, 2, 0});
            Rendered("LevelName", item->get_transform(), {kClassTextMesh});
        }
        m_StartNative = Box("Start", Vector3f(4, 0, 0));
        m_Start = Script(m_StartNative);
        m_Carousel = Script(root)->AddComponent<SelectLevelScript>();
        m_Carousel->DivisorLine = kGap;
        m_Carousel->Normal = m_Normal;
        m_Carousel->Selected = m_Selected;
        m_Carousel->SlideCam = static_cast<OrmelEngine::Camera*>(ScriptObjectFor(m_Camera));
        m_Carousel->ChangeColorText = true;
        m_Carousel->dbgBtnNext = m_Start->GetComponent<OrmelEngine::Collider>();
        Script(root)->SetActive(true);
        // One frame lets the script start and lay out its items before a test looks at them.
        ormel::support::RunFrame(0.02);
    }
    void TearDown() override
    {
        SelectLevelScript::LevelName = nullptr;
        SceneObjectsTest::TearDown();
    }
    // A press and a release of the pointer, each read by the carousel in its own update.
    void Drag(Vector2f from, Vector2f to)
    {
        // The script's Update is called by hand, so no game time passes during a drag. The input
        // frame is ended after each half; otherwise the press and the release would not be seen as
        // changes of two separate frames.
        InputManager& input = GetInputManager();
        input.SetMousePosition(from);
        input.SetKeyState(kMouseButtonKeyCode, true);
        m_Carousel->Update();
        input.InputEndFrame();
        input.SetMousePosition(to);
        input.SetKeyState(kMouseButtonKeyCode, false);
        m_Carousel->Update();
        input.InputEndFrame();
    }
    Vector2f Centre() const { return Vector2f(500, 250); }
    // That many pixels from the centre.
    Vector2f At(float dx, float dy) const { return Vector2f(500 + dx, 250 + dy); }
    OrmelEngine::Transform* Item(int i) { return m_Carousel->get_transform()->GetChild(i); }
    // The slot an item stands in, or -1 between slots.
    int SlotOf(int i)
    {
        // Only the height is compared, within a thousandth of a unit, which is tiny beside the
        // step of 1.5. An item still on its way therefore gives -1 and makes a comparison of slots
        // fail.
        float y = Item(i)->get_position().y;
        for (int s = 0; s < m_Carousel->ObjectsPosition->Count(); ++s)
            if (std::fabs((*m_Carousel->ObjectsPosition)[s].y - y) < 1e-3f)
                return s;
        return -1;
    }
    // The result is indexed by item and holds slots: {4, 0, 1, 2, 3} says that item 0 stands in
    // slot 4 and item 4 in slot 3.
    std::vector<int> Slots()
    {
        std::vector<int> slots;
        for (int i = 0; i < 5; ++i)
            slots.push_back(SlotOf(i));
        return slots;
    }
    OrmelEngine::Texture* TextureOf(int i) { return Item(i)->GetComponent<OrmelEngine::Renderer>()->get_material()->get_mainTexture(); }
    OrmelEngine::Color LabelColour(int i)
    {
        return Item(i)->Find(brevix::Intern(u"LevelName"))->GetComponent<OrmelEngine::Renderer>()->get_material()->get_color();
    }
    static std::string U(brevix::String* text) { return text != nullptr ? brevix::ToUtf8(text) : "(null)"; }

    SelectLevelScript* m_Carousel = nullptr;
    OrmelEngine::GameObject* m_Start = nullptr;
    Ormel::GameObject* m_StartNative = nullptr;
    OrmelEngine::Texture2D* m_Normal = nullptr;
    OrmelEngine::Texture2D* m_Selected = nullptr;
};

TEST_F(LevelCarouselTest, TheItemsStandOneStepApartLabelledInChildOrderAndSlotThreeIsSelected)
{
    EXPECT_EQ(Slots(), (std::vector<int>{0, 1, 2, 3, 4}));
    for (int i = 0; i < 5; ++i)
    {
        // With a step of 1.5 the items stand at 2, 0.5, -1, -2.5 and -4.
        EXPECT_NEAR(Item(i)->get_position().y, 2.0f - 1.5f * static_cast<float>(i), 1e-4f) << i;
        EXPECT_EQ(U(Item(i)->Find(brevix::Intern(u"LevelName"))->GetComponent<OrmelEngine::TextMesh>()->get_text()),
                  "Circuit " + std::to_string(i + 1));
    }
    // Laying out the items selects nothing yet; the selection appears during the time run next.
    EXPECT_EQ(SelectLevelScript::LevelName, nullptr);
    ormel::support::RunFor(0.6);
    // Item 3 is "D-Volcano", and its name is cut to the part after the hyphen.
    EXPECT_EQ(U(SelectLevelScript::LevelName), "Volcano");
    EXPECT_EQ(TextureOf(3), m_Selected);
    // The selected item is drawn at twice its size; the others keep a scale of 1.
    EXPECT_NEAR(Item(3)->get_localScale().y, 2.0f, 1e-3f);
    OrmelEngine::Color brown = LabelColour(3);
    // Colour channels run from 0 to 1, so they are scaled by 255 to compare them with 142, 86 and
    // 33.
    EXPECT_NEAR(brown.r * 255.0f, 142.0f, 0.5f);
    EXPECT_NEAR(brown.g * 255.0f, 86.0f, 0.5f);
    EXPECT_NEAR(brown.b * 255.0f, 33.0f, 0.5f);
}

TEST_F(LevelCarouselTest, SwipesMoveEveryItemOneSlotAndWrapOnlyTheItemThatLeftAnEnd)
{
    ormel::support::RunFor(0.6);
    // Up: the top item goes to the bottom slot, every other one slot higher; the item that has
    // just arrived on the top slot stays there.
    Drag(Centre(), At(10, 120));
    ormel::support::RunFor(0.6);
    EXPECT_EQ(Slots(), (std::vector<int>{4, 0, 1, 2, 3}));
    // Item 4 moved from slot 4 to slot 3, so it is now the selected one, and item 3 in slot 2 has
    // to lose its texture, scale and label colour.
    EXPECT_EQ(U(SelectLevelScript::LevelName), "Glacier");
    EXPECT_EQ(TextureOf(4), m_Selected);
    EXPECT_NEAR(Item(4)->get_localScale().y, 2.0f, 1e-3f);
    EXPECT_EQ(TextureOf(3), m_Normal);
    EXPECT_NEAR(Item(3)->get_localScale().y, 1.0f, 1e-3f);
    // The selected brown has a green of about 0.34, so a value of 1 shows that the label colour
    // was put back.
    EXPECT_NEAR(LabelColour(3).g, 1.0f, 1e-3f);

    // Down, twice: the bottom item comes back at the top each time.
    Drag(Centre(), At(-10, -120));
    ormel::support::RunFor(0.6);
    // One swipe down undoes the swipe up exactly, the wrapped item included.
    EXPECT_EQ(Slots(), (std::vector<int>{0, 1, 2, 3, 4}));
    Drag(Centre(), At(0, -120));
    ormel::support::RunFor(0.6);
    // Item 4 wrapped from slot 4 to slot 0 and the others went down one, which brings item 2,
    // "C-Forest", into slot 3.
    EXPECT_EQ(Slots(), (std::vector<int>{1, 2, 3, 4, 0}));
    EXPECT_EQ(U(SelectLevelScript::LevelName), "Forest");
}

TEST_F(LevelCarouselTest, TapsSidewaysMovesAndSwipesWithinTheLockMoveNothing)
{
    ormel::support::RunFor(0.6);
    // The ends are a tap without movement, two diagonals that go as far sideways as up, and a move
    // that is almost wholly sideways.
    for (Vector2f end : {Centre(), At(80, 80), At(-80, 80), At(120, 10)})
    {
        Drag(Centre(), end);
        ormel::support::RunFor(0.5);
        EXPECT_EQ(Slots(), (std::vector<int>{0, 1, 2, 3, 4})) << end.x << ", " << end.y;
        // The lock works by disabling the carousel's collider, so an enabled collider shows that
        // the ignored move did not start a lock either.
        EXPECT_TRUE(m_Carousel->GetComponent<OrmelEngine::Collider>()->get_enabled());
    }
    Drag(Centre(), At(0, 120));
    // After 0.3 seconds the first swipe still holds the lock, so the next drag falls inside it.
    ormel::support::RunFor(0.3);
    EXPECT_FALSE(m_Carousel->GetComponent<OrmelEngine::Collider>()->get_enabled());
    Drag(Centre(), At(0, 120));
    ormel::support::RunFor(0.6);
    // One step only. Had the second swipe counted, the slots would read {3, 4, 0, 1, 2}.
    EXPECT_EQ(Slots(), (std::vector<int>{4, 0, 1, 2, 3}));
    EXPECT_TRUE(m_Carousel->GetComponent<OrmelEngine::Collider>()->get_enabled());
}

TEST_F(LevelCarouselTest, TheStartButtonIgnoresAPressBeforeASelectionAndThenLoadsTheSelectedCircuit)
{
    Vector2f start = Pixel(m_StartNative);
    LogRecorder log;
    // Only the frame of SetUp has run, so LevelName is still null and the press must change
    // nothing.
    Drag(start, start);
    ormel::support::RunFrame(0.02);
    EXPECT_EQ(U(Game::LoadCircuit::levelName), "Tutorial");
    // The load is observed through its log line, so no circuit has to be loaded for the check.
    EXPECT_EQ(log.CountContaining("Level 'LoadCircuit'"), 0);

    ormel::support::RunFor(0.6);
    // The last tournament is set to null here, and starting a circuit from the carousel must leave
    // it so.
    Game::TournamentDesc* chosen = nullptr;
    Game::TournamentControl::lastTournament = chosen;
    Drag(start, start);
    EXPECT_EQ(U(Game::LoadCircuit::levelName), "Volcano");
    // The circuit's name is read straight after the press, but the log only after one more frame,
    // which gives the load time to be carried out.
    ormel::support::RunFrame(0.02);
    EXPECT_EQ(log.CountContaining("Level 'LoadCircuit'"), 1) << log.Texts();
    EXPECT_EQ(Game::TournamentControl::lastTournament, chosen);
}

// LevelOf is static and works on the text alone, so this test needs no scene or fixture.
TEST(LevelCarouselNames, TheLevelNameIsTheTextAfterTheFirstHyphen)
{
    struct Case
    {
        const char* item;
        const char* level;
    };
    // "A-B-C" gives "B" and not "B-C": the name ends at the second hyphen. A name with no hyphen,
    // or with nothing after it, gives an empty string and not null.
    const Case cases[] = {{"Item-Lagoon", "Lagoon"}, {"-Lagoon", "Lagoon"}, {"A-B-C", "B"}, {"Lagoon", ""}, {"Item-", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(brevix::ToUtf8(SelectLevelScript::LevelOf(brevix::NewStringUtf8(c.item))), c.level) << c.item;
}
} // namespace levelcarousel
} // namespace onlinetest
