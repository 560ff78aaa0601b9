// The text list: its bounded history reusing the oldest paragraph, the lines a label's height
// shows at a scroll value, wheel, drag and scroll-bar scrolling, the styles' start, re-wrapping
// on a size change, and a list without a usable label. A bitmap font whose glyphs advance 10.
#include <gtest/gtest.h>

#include <string>

#include "game/GameScripts.h"
#include "game/uikit/UIKitControls.h"
#include "game/uikit/UITextList.h"
#include "platform/script_runtime/Runtime.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace uitextlisttest
{
using Game::UILabel;
using Game::UITextList;
using Game::VEXAText;

// The text settings are static and shared by all labels, so they are put back before a test and
// the text helper's once more after it.
class TextLists : public UIKitTest
{
protected:
    Game::UIFont* font = nullptr;

    void SetUp() override
    {
        UIKitTest::SetUp();
        brevix::RunClassInit(VEXAText::StaticClass());
        VEXAText::cctor();
        UILabel::cctor();
        // Just lower-case letters and the space have glyphs, so the tests keep their paragraphs to
        // these.
        font = MakeFont("ListFont", u"abcdefghijklmnopqrstuvwxyz ");
    }
    void TearDown() override
    {
        VEXAText::cctor();
        UIKitTest::TearDown();
    }
    // A list with a label below it, 60 high with lines of 18 + 2.
    UITextList* List(int32_t width = 300, bool withFont = true)
    {
        OrmelEngine::GameObject* go = MakeObject("List");
        OrmelEngine::GameObject* child = MakeObject("Label");
        child->get_transform()->set_parent(go->get_transform());
        UILabel* label = child->AddComponent<UILabel>();
        // Width and height go straight to the fields, which is also how later tests resize a label
        // before calling Update.
        label->mWidth = width;
        label->mHeight = 60;
        if (withFont)
            label->set_bitmapFont(font);
        label->set_fontSize(18);
        label->set_spacingY(2);
        return go->AddComponent<UITextList>();
    }
    // Each letter becomes a paragraph of its own and fits on one line, so paragraphs and lines can
    // be counted alike.
    static void AddLetters(UITextList* list, const std::string& letters)
    {
        for (char c : letters)
            list->Add(Text(std::string(1, c)));
    }
    // Needs a label that the list has already found; it can't be used on a list without one.
    static std::string Shown(UITextList* list) { return Utf8(list->textLabel->get_text()); }
};
} // namespace uitextlisttest

using namespace uitextlisttest;

TEST_F(TextLists, HistoryReusesTheOldestParagraphAndCountsBelowOneAsOne)
{
    UITextList* list = List();
    list->Start();
    list->paragraphHistory = 2;
    AddLetters(list, "ab");
    // Held on to as an object, to show below that the full history refills its oldest paragraph
    // and moves it to the end instead of making a new one.
    Game::UITextList::Paragraph* heldA = list->mParagraphs->get_Item(0);
    list->Add(Text("c"));
    ASSERT_EQ(2, list->mParagraphs->size);
    EXPECT_EQ("b", Utf8(list->mParagraphs->get_Item(0)->text));
    EXPECT_EQ("c", Utf8(list->mParagraphs->get_Item(1)->text));
    EXPECT_EQ(heldA, list->mParagraphs->get_Item(1)) << "the paragraph that held a holds c";
    EXPECT_EQ("b\nc", Shown(list));

    // The history never shrinks to nothing: zero and negative values leave room for the newest
    // paragraph.
    for (int32_t history : {0, -3})
    {
        SCOPED_TRACE(history);
        UITextList* small = List();
        small->Start();
        small->paragraphHistory = history;
        AddLetters(small, "xyz");
        ASSERT_EQ(1, small->mParagraphs->size);
        EXPECT_EQ("z", Shown(small));
    }
}

TEST_F(TextLists, TheLabelsHeightChoosesTheLinesAndTheScrollValueWhere)
{
    UITextList* list = List();
    list->Start();
    EXPECT_EQ(20.0f, list->get_lineHeight());
    AddLetters(list, "abcdefghij");
    EXPECT_EQ(10, list->mTotalLines);
    // Ten lines less the three visible ones.
    EXPECT_EQ(7, list->get_scrollHeight());
    EXPECT_EQ("a\nb\nc", Shown(list)) << "a text list starts at the top";

    struct Case
    {
        float scroll;
        const char* shown;
    };
    // 0.5 of 7 passes over RoundToInt(3.5) = 4 lines; values outside 0..1 are clamped.
    const Case cases[] = {{0.5f, "e\nf\ng"}, {1.0f, "h\ni\nj"}, {0.2f, "b\nc\nd"}, {7.0f, "h\ni\nj"},
                          {-1.0f, "a\nb\nc"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.scroll);
        // The value picks the first line shown: 0.2 * 7 = 1.4 rounds to 1 and starts at b, while
        // 7.0 is clamped to 1 and starts at h, the last full view.
        list->set_scrollValue(c.scroll);
        EXPECT_EQ(c.shown, Shown(list));
    }

    // One wheel step of 20 / 7 goes straight to the top; a drag moves by its lines.
    list->set_scrollValue(0.8f);
    // The step of about 2.86 is far more than the 0.8 left above, so the value is clamped to 0.
    list->OnScroll(1.0f);
    EXPECT_EQ(0.0f, list->get_scrollValue());
    // 70 units are 3.5 lines of 20, and 3.5 of the 7 hidden lines make 0.5.
    list->OnDrag(OrmelEngine::Vector2{0, 70});
    EXPECT_FLOAT_EQ(0.5f, list->get_scrollValue());
    EXPECT_EQ("e\nf\ng", Shown(list));

    // Clearing empties the label but keeps the scroll range until the next rebuild.
    list->Clear();
    EXPECT_EQ("", Shown(list));
    EXPECT_EQ(7, list->get_scrollHeight());
    // Adding rebuilds the lines. One line fits in a view of three, so the range is held at 0 and
    // doesn't go negative.
    list->Add(Text("k"));
    EXPECT_EQ(0, list->get_scrollHeight());
    EXPECT_EQ("k", Shown(list));

    // A label lower than a line shows nothing.
    list->textLabel->mHeight = 19;
    list->Update();
    EXPECT_EQ("", Shown(list));
}

TEST_F(TextLists, StylesStartAtTheirEndAndSizeChangesReWrap)
{
    UITextList* chat = List();
    chat->style = Game::UITextListStyle::Chat;
    chat->Start();
    EXPECT_EQ(Game::UIWidgetPivot::BottomLeft, chat->textLabel->get_pivot());
    EXPECT_EQ(Game::UILabelOverflow::ClampContent, chat->textLabel->get_overflowMethod());
    EXPECT_EQ(1.0f, chat->get_scrollValue());
    // Five lines with three visible give a range of 2, and at value 1 the view starts at the third
    // line, c.
    AddLetters(chat, "abcde");
    EXPECT_EQ("c\nd\ne", Shown(chat)) << "a chat shows its newest lines";

    UITextList* text = List();
    // The label is fetched from the child because textLabel isn't set before Start. The centre
    // pivot must give way to the top left one that the text style needs.
    text->get_gameObject()->GetComponentInChildren<UILabel>()->set_pivot(Game::UIWidgetPivot::Center);
    text->Start();
    EXPECT_EQ(Game::UIWidgetPivot::TopLeft, text->textLabel->get_pivot());
    EXPECT_EQ(0.0f, text->get_scrollValue());

    // Two words of 3 letters (11.25 each at size 18) wrap on a label 60 wide; 200 wide holds them.
    UITextList* narrow = List(60);
    narrow->Start();
    // Seven glyphs of 11.25 come to 78.75, too wide for 60 but not for 200.
    narrow->Add(Text("abc def"));
    narrow->Add(Text("ghi jkl"));
    EXPECT_EQ(4, narrow->mTotalLines);
    // At scroll value 0 the first three of the four wrapped lines are visible.
    EXPECT_EQ("abc\ndef\nghi", Shown(narrow));
    narrow->textLabel->mWidth = 200;
    // Update compares the label's size with the one last used and wraps the stored paragraphs
    // again.
    narrow->Update();
    EXPECT_EQ(2, narrow->mTotalLines);
    EXPECT_EQ("abc def\nghi jkl", Shown(narrow));
}

TEST_F(TextLists, AScrollBarCarriesTheScrollValueAndShowsTheVisibleShare)
{
    UITextList* list = List();
    auto* bar = MakeObject("Bar")->AddComponent<Game::UIScrollBar>();
    list->scrollBar = bar;
    list->Start();
    // A second Start must not add a second listener, or one change of the bar would reach the list
    // twice.
    list->Start();
    EXPECT_EQ(1, bar->onChange->get_Count()) << "registered once";
    AddLetters(list, "abcdefghij");
    // Three visible lines out of ten.
    EXPECT_FLOAT_EQ(0.3f, bar->get_barSize());
    // With a bar attached the value is handed to the bar, whose change notification brings it back
    // to the list and redraws the label.
    list->set_scrollValue(0.5f);
    EXPECT_EQ(0.5f, bar->get_value());
    EXPECT_EQ(0.5f, list->get_scrollValue()) << "back through the bar's notification";
    EXPECT_EQ("e\nf\ng", Shown(list));
    bar->set_value(1.0f);
    EXPECT_EQ("h\ni\nj", Shown(list));
    // The current bar is set just for the length of its notification.
    EXPECT_EQ(nullptr, Game::UIProgressBar::current);

    // A bar whose object is inactive keeps the value without telling the list.
    bar->get_gameObject()->SetActive(false);
    bar->set_value(0.0f);
    // The label still shows the end although the bar now says 0.
    EXPECT_EQ("h\ni\nj", Shown(list));
}

TEST_F(TextLists, ChangeListsRunOneShotEntriesOnceAndSkipDestroyedTargets)
{
    UITextList* list = List();
    list->Start();
    AddLetters(list, "abcdefghij");
    auto* bar = MakeObject("Bar")->AddComponent<Game::UIProgressBar>();
    auto* callback = Game::Handler<Game::EventDelegate::Callback>(UITextList::StaticClass(), list, "OnScrollBar", 0);
    Game::EventDelegate* once = Game::EventDelegate::Add(bar->onChange, callback, true);
    // Adding the same target and method again returns the existing entry, and that entry stays
    // one-shot although this call doesn't ask for it.
    EXPECT_EQ(once, Game::EventDelegate::Add(bar->onChange, callback)) << "one entry per target and method";
    EXPECT_TRUE(Game::EventDelegate::IsValid(bar->onChange));
    // Moves the list to its end first, so that the jump to the top must come from the bar. The bar
    // isn't the list's own scrollBar, so this call doesn't touch it.
    list->set_scrollValue(1.0f);
    bar->set_value(0.0f);
    // Had the entry run again, 0.5 would have shown e, f and g.
    bar->set_value(0.5f);
    EXPECT_EQ("a\nb\nc", Shown(list)) << "the one-shot entry ran for the first change only";
    EXPECT_EQ(0, bar->onChange->get_Count());

    Game::EventDelegate::Add(bar->onChange, callback);
    // The entry outlives its target: it counts as invalid and is passed over when the bar changes,
    // but it isn't taken out of the list.
    OrmelEngine::Object::DestroyImmediate(list);
    EXPECT_FALSE(Game::EventDelegate::IsValid(bar->onChange));
    bar->set_value(1.0f);
    EXPECT_EQ(1, bar->onChange->get_Count()) << "a persistent entry stays";
}

// The same calls run against a list that finds no label and one whose label has no font. Neither
// may raise, and no lines, range or scroll value may build up.
TEST_F(TextLists, WithoutAUsableLabelNothingHappens)
{
    for (bool fontless : {false, true})
    {
        SCOPED_TRACE(fontless ? "a label without a font" : "no label");
        UITextList* list = nullptr;
        if (fontless)
            list = List(300, false);
        else
            list = MakeObject("Bare")->AddComponent<UITextList>();
        list->Start();
        AddLetters(list, "abc");
        list->set_scrollValue(0.5f);
        list->OnScroll(1.0f);
        list->OnDrag(OrmelEngine::Vector2{0, 40});
        list->Update();
        list->Clear();
        EXPECT_EQ(0, list->get_scrollHeight());
        EXPECT_EQ(0.0f, list->get_scrollValue());
        EXPECT_EQ(0, list->mTotalLines);
        // The bare list has no label to read, so its shown text can't be checked.
        if (fontless)
        {
            EXPECT_EQ("", Shown(list));
        }
    }
}
} // namespace uikittest
