// The pop-up list on real game objects: the single announcement at Start, opening without
// announcing, highlight and selection by hover, press, keys, closing and reopening while the old
// list fades, nested and throwing announcements, opening upward in the lower half of the view,
// localised labels, and the language selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/GameScripts.h"
#include "game/uikit/Localization.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UIEventListener.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/UIPopupList.h"
#include "game/uikit/UISprite.h"
#include "game/uikit/UITweens.h"
#include "platform/script_runtime/Exception.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"
#include "support/GameProcess.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace popuplisttest
{
using Game::UIPopupList;
using OrmelEngine::GameObject;
using OrmelEngine::KeyCode;
using Log = std::vector<std::string>;

// One log for the probe and the tests, in the order the announcements arrive. It outlives a test,
// so SetUp empties it.
Log& Heard()
{
    static Log heard;
    return heard;
}

// Logs "<list>=<value>" for each announcement; by mode it sets `inner` from inside (1), throws
// (2), or logs who is current after setting `inner` (3).
struct ListProbe : OrmelEngine::BrevixBehaviour
{
    // Modes 1 and 3 work once and fall back to 0, while mode 2 throws at each announcement until
    // the test changes it.
    int32_t mode;
    UIPopupList* inner;
    void Changed()
    {
        UIPopupList* l = UIPopupList::current;
        // Written before the mode is looked at, so a throwing announcement is logged as well. A
        // null `current` gives "none", which makes an announcement without a current list visible
        // in the log.
        Heard().push_back(l != nullptr ? NameOf(l->get_gameObject()) + "=" + Utf8(l->get_value()) : "none");
        if (mode == 2)
            brevix::RaiseInvalidOperation("a failing change handler");
        if (mode == 1 || mode == 3)
        {
            // Must come before the set: `inner` reports to this same probe, and with the mode
            // still on, its announcement would set `inner` again without end.
            mode = 0;
            inner->set_value(Text("Inner item"));
            // Reads `current` afresh instead of using `l`, since the point is whether the nested
            // announcement put the outer list back.
            Heard().push_back("after: " + NameOf(UIPopupList::current->get_gameObject()));
        }
    }
    BREVIX_CLASS(ListProbe)
};
} // namespace popuplisttest
} // namespace uikittest

BREVIX_DEFINE_CLASS(uikittest::popuplisttest::ListProbe, OrmelEngine::BrevixBehaviour, Game::kGameImage, "UIKitTests",
                    "PopupListProbe", brevix::kTypePublic)
{
    using Self = uikittest::popuplisttest::ListProbe;
    d.AddField("mode", &Self::mode);
    d.AddField("inner", &Self::inner);
    // MakeList subscribes by this text, so the two names must change together.
    d.AddMethod<&Self::Changed>("Changed");
}

namespace uikittest
{
namespace popuplisttest
{
class PopupLists : public UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        Heard().clear();
        UIPopupList::current = nullptr;
        // Run both before and after a test, because the localisation test leaves a loaded table
        // and a chosen language in these statics. The stored "Language" key is deleted with them,
        // as choosing a language writes it.
        Game::Localization::cctor();
        OrmelEngine::PlayerPrefs::DeleteKey(Text("Language"));
        probe = MakeObject("Probe")->AddComponent<ListProbe>();
        atlas = MakeAtlas({"Back", "Light"});
        atlas->GetSprite(Text("Back"))->SetBorder(2, 2, 2, 2);
        // The border of 1 is where the 1.0 in the hover test's position check comes from; change
        // both together.
        atlas->GetSprite(Text("Light"))->SetBorder(1, 1, 1, 1);
        panel = MakePanel("Panel", Game::UIDrawCallClipping::None);
    }
    void TearDown() override
    {
        UIPopupList::current = nullptr;
        Game::Localization::cctor();
        OrmelEngine::PlayerPrefs::DeleteKey(Text("Language"));
        UIKitTest::TearDown();
    }
    // A list of the items under the panel, heard by the probe; Start has not run yet.
    UIPopupList* MakeList(const std::string& name, std::initializer_list<const char*> items,
                          OrmelEngine::Vector3 at = {0, 0, 0})
    {
        GameObject* go = MakeObject(name, at);
        // The drop-down is created beside its control, under the same parent, so parenting the
        // control here places the opened list under the panel too.
        go->get_transform()->set_parent(panel->get_transform());
        auto* list = go->AddComponent<UIPopupList>();
        list->atlas = atlas;
        list->bitmapFont = MakeFont(name + " Font", u"AEHNadeilmnorsty0123456789 ");
        list->backgroundSprite = Text("Back");
        list->highlightSprite = Text("Light");
        for (const char* item : items)
            list->items->Add(Text(item));
        // Lists made here share one probe, which is why each log entry carries the name of its
        // list.
        Game::EventDelegate::Add(list->onChange, probe, Text("Changed"));
        return list;
    }
    static Game::UILabel* Label(UIPopupList* list, int32_t i) { return list->mLabelList->get_Item(i); }
    // A click toggles, so this is for a closed list; on an open one it would close it.
    static UIPopupList* Opened(UIPopupList* list)
    {
        list->OnClick();
        return list;
    }
    ListProbe* probe = nullptr;
    Game::UIAtlas* atlas = nullptr;
    Game::UIPanel* panel = nullptr;
};

TEST_F(PopupLists, StartAnnouncesTheFirstItemOpeningOnlyHighlightsAndReselectingAnnouncesAgain)
{
    UIPopupList* list = MakeList("Level", {"Easy", "Normal", "Hard"});
    // Start runs in this frame. With no value set before, the first item becomes the value and is
    // announced, giving "Level=Easy".
    ormel::support::RunFrame(0.02);
    EXPECT_EQ(Heard(), (Log{"Level=Easy"}));

    Heard().clear();
    Opened(list);
    // Stops the test here if nothing opened, because the lines below read the drop-down's parts.
    ASSERT_TRUE(list->get_isOpen());
    EXPECT_EQ(Utf8(list->mChild->get_name()), "Drop-down List");
    EXPECT_EQ(list->mChild->get_transform()->get_parent(), list->get_transform()->get_parent());
    ASSERT_EQ(list->mLabelList->get_Count(), 3);
    EXPECT_EQ(Utf8(Label(list, 2)->get_text()), "Hard");
    // The highlight starts on the selected item, which is "Easy" after Start.
    EXPECT_EQ(list->mHighlightedLabel, Label(list, 0));
    EXPECT_LT(list->mBackground->get_depth(), list->mHighlight->get_depth());
    EXPECT_LT(list->mHighlight->get_depth(), Label(list, 0)->get_depth()) << "labels draw above the highlight";
    EXPECT_TRUE(Heard().empty()) << "opening announces nothing";

    // A press selects at once, before the click closes.
    Game::UIEventListener* first = Game::UIEventListener::Get(Label(list, 0)->get_gameObject());
    // The row's handlers are invoked directly, so the test needs no camera or touch input.
    first->onPress->Invoke(Label(list, 0)->get_gameObject(), true);
    EXPECT_EQ(Heard(), (Log{"Level=Easy"})) << "the selected item is announced again";
    EXPECT_TRUE(list->get_isOpen());
    Game::UIEventListener* third = Game::UIEventListener::Get(Label(list, 2)->get_gameObject());
    // The press changes the value and leaves the list open; the click that follows closes it. The
    // two are sent apart to check each effect by itself.
    third->onPress->Invoke(Label(list, 2)->get_gameObject(), true);
    EXPECT_EQ(Utf8(list->get_value()), "Hard");
    third->onClick->Invoke(Label(list, 2)->get_gameObject());
    EXPECT_FALSE(list->get_isOpen());
}

TEST_F(PopupLists, HoverMovesTheHighlightOverATenthWithoutSelectingAndKeysStopAtTheEnds)
{
    UIPopupList* list = MakeList("Level", {"Easy", "Normal", "Hard"});
    ormel::support::RunFrame(0.02);
    // Drops the announcement made at Start, so the log below holds what hovering and keys cause.
    Heard().clear();
    Opened(list);
    for (int i = 0; i < 10; ++i)
        ormel::support::RunFrame(0.02); // the opening tweens end

    Game::UIEventListener* second = Game::UIEventListener::Get(Label(list, 1)->get_gameObject());
    second->onHover->Invoke(Label(list, 1)->get_gameObject(), true);
    EXPECT_EQ(list->mHighlightedLabel, Label(list, 1));
    // The highlight slides to the hovered row by a tween of 0.1 s, while mHighlightedLabel has
    // already changed.
    auto* slide = list->mHighlight->GetComponent<Game::TweenPosition>();
    ASSERT_NE(slide, nullptr);
    EXPECT_TRUE(slide->get_enabled());
    EXPECT_FLOAT_EQ(slide->duration, 0.1f);
    EXPECT_TRUE(Heard().empty()) << "hovering selects nothing";
    EXPECT_EQ(Utf8(list->get_value()), "Easy");
    // 8 frames of 0.02 make 0.16 s, past the slide's 0.1.
    for (int i = 0; i < 8; ++i)
        ormel::support::RunFrame(0.02);
    EXPECT_FALSE(list->mTweening) << "the follower ends with its tween";
    // The highlight reaches out by its sprite's border of 1, so it stands 1 above the label's y.
    EXPECT_NEAR(list->mHighlight->get_cachedTransform()->get_localPosition().y,
                Label(list, 1)->get_cachedTransform()->get_localPosition().y + 1.0f, 1e-3f)
        << "the highlight's frame surrounds the label";

    // Keys move from the highlighted row, not from the selected value. The hover left the
    // highlight on "Normal" while the value is "Easy", so this step goes from row 1 to row 0 and
    // announces "Easy". Counted from the value, it would already stand at the top and announce
    // nothing.
    list->OnKey(KeyCode::UpArrow);
    EXPECT_EQ(Utf8(list->get_value()), "Easy");
    list->OnKey(KeyCode::UpArrow);
    EXPECT_EQ(Heard(), (Log{"Level=Easy"})) << "up on the first item does nothing";
    // From row 0 the three presses give row 1, row 2 and then no move, so two entries join the
    // log.
    list->OnKey(KeyCode::DownArrow);
    list->OnKey(KeyCode::DownArrow);
    list->OnKey(KeyCode::DownArrow);
    EXPECT_EQ(Heard(), (Log{"Level=Easy", "Level=Normal", "Level=Hard"})) << "down on the last item does nothing";
    list->OnKey(KeyCode::Escape);
    EXPECT_FALSE(list->get_isOpen());
}

TEST_F(PopupLists, AClickRightAfterAClosingOpensANewListWhileTheOldOneFades)
{
    UIPopupList* list = MakeList("Level", {"Easy", "Normal"});
    ormel::support::RunFrame(0.02);
    Opened(list);
    // Kept because mChild will name the new list after the reopening, and the old object has to be
    // followed until it is destroyed.
    GameObject* old = list->mChild;
    list->OnClick();
    EXPECT_FALSE(list->get_isOpen()) << "a click on the open control closes it";
    // 0.05 s is well inside the 0.15 s for which a closed list lives on, so the next click meets a
    // list that is still fading.
    ormel::support::RunFrame(0.05);
    list->OnClick();
    ASSERT_TRUE(list->get_isOpen());
    EXPECT_NE(list->mChild, old);
    EXPECT_TRUE(OrmelEngine::Object::op_Implicit(old)) << "the old list still fades";
    // Adds 0.16 s to the 0.05 already run: 0.21 s since the closing, past the old list's end. The
    // new list must survive this, so the delayed destruction belongs to one drop-down and not to
    // the control.
    for (int i = 0; i < 8; ++i)
        ormel::support::RunFrame(0.02);
    EXPECT_FALSE(OrmelEngine::Object::op_Implicit(old)) << "destroyed 0.15 s after its closing";
    EXPECT_TRUE(OrmelEngine::Object::op_Implicit(list->mChild));

    // Nothing opens without items, an atlas or a font.
    list->OnClick();
    // The click above closed the second list, so the next one would open a third if there were
    // still items.
    list->items->Clear();
    list->OnClick();
    EXPECT_FALSE(list->get_isOpen());
}

TEST_F(PopupLists, ANestedAnnouncementLeavesTheOuterListCurrentAndAThrowingHandlerPutsItBack)
{
    UIPopupList* outer = MakeList("Outer", {"A"});
    UIPopupList* inner = MakeList("Inner", {"B"});
    ormel::support::RunFrame(0.02);
    Heard().clear();
    probe->inner = inner;
    probe->mode = 1;
    // "A" is already the value since Start, and setting it again still announces. The handler then
    // sets `inner`, whose own announcement is logged before the handler continues, which gives the
    // order Outer, Inner, after. The inner text is not among that list's items and is taken as it
    // is.
    outer->set_value(Text("A"));
    EXPECT_EQ(Heard(), (Log{"Outer=A", "Inner=Inner item", "after: Outer"}));
    EXPECT_EQ(UIPopupList::current, nullptr);

    probe->mode = 2;
    // The handler's exception passes through the setter to the caller, and `current` must be put
    // back on that way out too.
    EXPECT_THROW(outer->set_value(Text("A")), brevix::ScriptException);
    EXPECT_EQ(UIPopupList::current, nullptr) << "put back after the throw";
    probe->mode = 0;
    Heard().clear();
    // Shows that the failed announcement left the list able to announce as before.
    outer->set_value(Text("A"));
    EXPECT_EQ(Heard(), (Log{"Outer=A"}));
}

TEST_F(PopupLists, AutoOpensUpwardInTheLowerHalfOfTheView)
{
    GameObject* camGo = MakeObject("UI Camera", {0, 0, -10});
    auto* cam = camGo->AddComponent<OrmelEngine::Camera>();
    cam->set_orthographic(true);
    // The orthographic size is half the view's height, so with the camera at y 0 the view reaches
    // from -100 to 100. The list at -50 lies in the lower half and the one at 50 in the upper.
    cam->set_orthographicSize(100);
    camGo->AddComponent<Game::UICamera>();
    UIPopupList* low = MakeList("Low", {"Easy", "Normal"}, {0, -50, 0});
    UIPopupList* high = MakeList("High", {"Easy", "Normal"}, {0, 50, 0});
    ormel::support::RunFrame(0.02);
    Opened(low);
    Opened(high);
    const float lowTop = low->mChild->get_transform()->get_localPosition().y;
    const float highTop = high->mChild->get_transform()->get_localPosition().y;
    EXPECT_GT(lowTop, -50.0f) << "above the control's bottom: opens upward";
    EXPECT_LE(highTop, 50.0f) << "at the control's bottom: opens downward";
    // Requires a top above -30. The first check would pass with a slight shift upward; this one
    // asks for roughly the room that two rows take.
    EXPECT_GT(lowTop - (-50.0f), 20.0f) << "the list's top lies a list's height above";
}

TEST_F(PopupLists, LocalisedItemsShowTheirTextAndTheLanguageSelectionFillsAndSetsTheLanguage)
{
    // The first column holds the keys and each further one a language. The English texts equal the
    // keys, so German is chosen below to tell a translated label from a bare key.
    const std::string csv = "KEY,English,Deutsch\nEasy,Easy,Leicht\nHard,Hard,Schwer\n";
    auto* bytes = brevix::NewArray<uint8_t>(csv.size());
    std::copy(csv.begin(), csv.end(), bytes->begin());
    ASSERT_TRUE(Game::Localization::LoadCSV(bytes));
    Game::Localization::localizationHasBeenSet = true;
    ASSERT_TRUE(Game::Localization::SelectLanguage(Text("Deutsch")));

    UIPopupList* list = MakeList("Level", {"Easy", "Hard"});
    list->isLocalized = true;
    ormel::support::RunFrame(0.02);
    Opened(list);
    // Row 1 holds the key "Hard", which the German column turns into "Schwer".
    EXPECT_EQ(Utf8(Label(list, 1)->get_text()), "Schwer");
    // Moves from "Easy" to "Hard"; the value is taken from the items and not from the label's
    // text.
    list->OnKey(KeyCode::DownArrow);
    EXPECT_EQ(Utf8(list->get_value()), "Hard") << "the value stays the key";

    // The placeholder item shows that the language selection replaces the items instead of adding
    // to them: the count below is 2, not 3.
    UIPopupList* languages = MakeList("Languages", {"stale"});
    languages->get_gameObject()->AddComponent<Game::LanguageSelection>();
    Heard().clear();
    ormel::support::RunFrame(0.02);
    ASSERT_EQ(languages->items->get_Count(), 2);
    EXPECT_EQ(Utf8(languages->items->get_Item(0)), "English");
    EXPECT_EQ(Utf8(languages->items->get_Item(1)), "Deutsch");
    // The value follows the language chosen above, not the first item, which is "English".
    EXPECT_EQ(Utf8(languages->get_value()), "Deutsch");
    // Setting the value is enough to switch the language: the language selection hears the list's
    // announcement and passes the value on, and the choice is stored as well.
    languages->set_value(Text("English"));
    EXPECT_EQ(Utf8(Game::Localization::get_language()), "English");
    EXPECT_EQ(Utf8(OrmelEngine::PlayerPrefs::GetString(Text("Language"))), "English");
}
} // namespace popuplisttest
} // namespace uikittest
