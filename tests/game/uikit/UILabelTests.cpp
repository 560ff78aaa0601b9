// The label: its properties and what they invalidate, the shrink loop and the resizing modes, the
// shared texture-rebuild callback of dynamic fonts, shadow and outline copies, the pivot offset,
// the word, link and keyboard queries, the sizing helpers and the control handlers. A bitmap
// font of size 16 whose glyphs advance 10 unless a test says otherwise.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Fonts/Font.h"
#include "game/uikit/UIKitControls.h"
#include "game/uikit/UILabel.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/ui/FontData.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace uilabeltest
{
using Game::BetterList;
using Game::UILabel;
using Game::VEXAText;
using OrmelEngine::Color32;
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;

class Labels : public UIKitTest
{
protected:
    Game::UIFont* font = nullptr;

    void SetUp() override
    {
        UIKitTest::SetUp();
        brevix::RunClassInit(VEXAText::StaticClass());
        VEXAText::cctor();
        UILabel::cctor();
        font = MakeFont("LabelFont", u"abcdefghijklmnopqrstuvwxyz _-");
    }
    void TearDown() override
    {
        VEXAText::cctor();
        UIKitTest::TearDown();
    }
    UILabel* Label(const std::string& text, int32_t width, int32_t height)
    {
        UILabel* label = MakeObject("Label")->AddComponent<UILabel>();
        label->mWidth = width;
        label->mHeight = height;
        label->set_bitmapFont(font);
        label->set_text(Text(text));
        return label;
    }
    OrmelEngine::Font* DynamicFont()
    {
        auto* f = static_cast<::Font*>(CreateObjectOfClass(kClassFont, 0, kMemFont, kCreateObjectDefault));
        f->Reset();
        f->SetConvertCase(::Font::kDynamicConvertCase);
        f->SetFontNames({"Arial"});
        m_Made.push_back(f->GetInstanceID());
        return static_cast<OrmelEngine::Font*>(ScriptObjectFor(f));
    }
};
} // namespace uilabeltest

using namespace uilabeltest;

TEST_F(Labels, PropertiesStoreTheirLimitsAndTheSameTextChangesNothing)
{
    UILabel* label = Label("abc", 100, 40);
    label->mChanged = false;
    label->mShouldBeProcessed = false;
    label->set_text(Text("abc"));
    EXPECT_FALSE(label->mChanged);
    EXPECT_FALSE(label->mShouldBeProcessed);
    label->set_text(Text("abd"));
    EXPECT_TRUE(label->mChanged);

    label->set_fontSize(300);
    EXPECT_EQ(label->get_fontSize(), 256);
    label->set_fontSize(-5);
    EXPECT_EQ(label->get_fontSize(), 0);
    label->set_maxLineCount(-3);
    EXPECT_EQ(label->get_maxLineCount(), 0);
    label->set_multiLine(false);
    EXPECT_EQ(label->get_maxLineCount(), 1);
    label->set_maxLineCount(4);
    label->set_multiLine(true);
    EXPECT_EQ(label->get_maxLineCount(), 4);

    OrmelEngine::Font* dynamic = DynamicFont();
    label->set_trueTypeFont(dynamic);
    EXPECT_EQ(label->get_bitmapFont(), nullptr);
    EXPECT_EQ(label->get_trueTypeFont(), dynamic);
    label->set_bitmapFont(font);
    EXPECT_EQ(label->mTrueTypeFont, nullptr);
    EXPECT_EQ(label->get_bitmapFont(), font);

    // A dynamic label of size 0 prints nothing at scale 1.
    UILabel* empty = MakeObject("Empty")->AddComponent<UILabel>();
    empty->mWidth = 100;
    empty->mHeight = 40;
    empty->set_trueTypeFont(dynamic);
    empty->get_cachedTransform()->set_localScale(Vector3{2, 2, 2});
    empty->set_text(Text("abc"));
    empty->set_fontSize(-5);
    EXPECT_EQ(Utf8(empty->get_processedText()), "");
    const Vector3 scale = empty->get_cachedTransform()->get_localScale();
    EXPECT_EQ(scale.x, 1.0f);
    EXPECT_EQ(scale.y, 1.0f);
}

TEST_F(Labels, ShrinkingTriesEverySecondSizeAndTheResizingModesSizeTheWidget)
{
    // Four characters fit 23 pixels at 9 points and not at 10: 16, 14, 12 and 10 fail, 8 fits.
    UILabel* label = Label("aaaa", 23, 100);
    label->mMaxLineCount = 1; // the setter would size the label to the text
    label->set_shouldBeProcessed(true);
    EXPECT_EQ(Utf8(label->get_processedText()), "aaaa");
    EXPECT_FLOAT_EQ(label->mScale, 0.5f);
    EXPECT_EQ(label->mPrintedSize, 16);
    EXPECT_FLOAT_EQ(label->get_printedSize().x, 20.0f);
    EXPECT_TRUE(label->get_textFits()) << "shrunk, it fits";

    // A text no size fits, shrinking or cut, is told; the resizing modes always fit.
    for (UILabel::Overflow overflow : {UILabel::Overflow::ShrinkContent, UILabel::Overflow::ClampContent})
    {
        UILabel* crowded = Label("aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa", 4, 2);
        crowded->set_overflowMethod(overflow);
        crowded->get_processedText();
        EXPECT_FALSE(crowded->get_textFits()) << (int)overflow;
        crowded->set_text(Text(""));
        crowded->get_processedText();
        EXPECT_TRUE(crowded->get_textFits()) << "an empty text fits, " << (int)overflow;
    }

    struct Case
    {
        const char* text;
        int32_t fontSize;
        UILabel::Overflow overflow;
        int32_t width, height;
    };
    const Case cases[] = {
        {"a", 20, UILabel::Overflow::ResizeFreely, 14, 20},
        {"aaa", 13, UILabel::Overflow::ResizeFreely, 24, 14},
        {"a", 1, UILabel::Overflow::ResizeFreely, 2, 2}, // 0.625 x 1: the minimums
        {"aaaa aaaa", 16, UILabel::Overflow::ResizeHeight, 50, 32},
    };
    for (const Case& c : cases)
    {
        UILabel* sized = Label(c.text, 50, 10);
        sized->set_fontSize(c.fontSize);
        sized->set_overflowMethod(c.overflow);
        sized->get_processedText();
        EXPECT_EQ(sized->mWidth, c.width) << c.text << " printed as \"" << Utf8(sized->mProcessedText) << "\" "
                                          << sized->mCalculatedSize.x;
        EXPECT_EQ(sized->mHeight, c.height) << c.text;
        EXPECT_TRUE(sized->get_textFits()) << c.text;
    }

    // Invalidating setters leave the processing to the next read, which does it once.
    label->set_effectStyle(UILabel::Effect::Shadow);
    label->set_supportEncoding(false);
    label->set_symbolStyle(VEXAText::SymbolStyle::None);
    EXPECT_TRUE(label->mShouldBeProcessed);
    brevix::String* first = label->get_processedText();
    EXPECT_FALSE(label->mShouldBeProcessed);
    EXPECT_EQ(label->get_processedText(), first) << "no second processing";

    // Anchored at top and bottom, a label resizing its height shrinks instead.
    UILabel* anchored = Label("a", 50, 20);
    anchored->set_overflowMethod(UILabel::Overflow::ResizeHeight);
    anchored->topAnchor->target = MakeObject("Top")->get_transform();
    anchored->bottomAnchor->target = MakeObject("Bottom")->get_transform();
    anchored->OnAnchor();
    EXPECT_EQ(anchored->get_overflowMethod(), UILabel::Overflow::ShrinkContent);
}

TEST_F(Labels, LabelsOnOneDynamicFontShareItsRebuildCallback)
{
    OrmelEngine::Font* dynamic = DynamicFont();
    UILabel* a = MakeObject("A")->AddComponent<UILabel>();
    UILabel* b = MakeObject("B")->AddComponent<UILabel>();
    // Their first frame: a label joins the list when it starts.
    a->Start();
    b->Start();
    a->set_trueTypeFont(dynamic);
    b->set_trueTypeFont(dynamic);
    int32_t usage = 0;
    ASSERT_TRUE(UILabel::mFontUsage->TryGetValue(dynamic, usage));
    EXPECT_EQ(usage, 2);
    auto* callback = dynamic->get_textureRebuildCallback();
    ASSERT_NE(callback, nullptr);

    a->mChanged = false;
    b->mChanged = false;
    UILabel::OnFontTextureChanged();
    EXPECT_TRUE(a->mChanged);
    EXPECT_TRUE(b->mChanged);

    a->set_enabled(false);
    EXPECT_EQ(dynamic->get_textureRebuildCallback(), callback);
    ASSERT_TRUE(UILabel::mFontUsage->TryGetValue(dynamic, usage));
    EXPECT_EQ(usage, 1);
    b->set_enabled(false);
    EXPECT_EQ(dynamic->get_textureRebuildCallback(), nullptr);
    EXPECT_FALSE(UILabel::mFontUsage->ContainsKey(dynamic));
}

// A font's rebuild callback is shared with the canvas texts' tracker: labels taking the font and
// leaving it add and take away only their own listener. Replacing the callback left the canvas
// texts on a shared font drawing glyph rectangles of a texture that had since been rebuilt.
TEST_F(Labels, LabelsJoiningAndLeavingAFontKeepItsOtherListeners)
{
    using Callback = OrmelEngine::Font::FontTextureRebuildCallback;
    OrmelEngine::Font* dynamic = DynamicFont();
    Callback* tracker = OrmelEngine::UI::FontUpdateTracker::RebuildForFont(dynamic);
    dynamic->set_textureRebuildCallback(tracker);
    UILabel* a = MakeObject("A")->AddComponent<UILabel>();
    UILabel* b = MakeObject("B")->AddComponent<UILabel>();
    a->Start();
    b->Start();
    a->set_trueTypeFont(dynamic);
    b->set_trueTypeFont(dynamic);
    Callback* joined = dynamic->get_textureRebuildCallback();
    ASSERT_NE(joined, nullptr);
    // Both listeners, the labels' once however many labels there are.
    Callback* labelsOnly = static_cast<Callback*>(brevix::Delegate::Remove(joined, tracker));
    ASSERT_NE(labelsOnly, nullptr);
    Callback* listener = brevix::NewDelegate<Callback>(
        nullptr, brevix::ClassFindMethod(UILabel::StaticClass(), "OnFontTextureChanged", 0));
    EXPECT_TRUE(labelsOnly->Equals(listener));
    Callback* trackerOnly = static_cast<Callback*>(brevix::Delegate::Remove(joined, listener));
    ASSERT_NE(trackerOnly, nullptr);
    EXPECT_TRUE(tracker->Equals(trackerOnly));
    a->mChanged = false;
    b->mChanged = false;
    joined->Invoke();
    EXPECT_TRUE(a->mChanged);
    EXPECT_TRUE(b->mChanged);

    a->set_enabled(false);
    b->set_enabled(false);
    ASSERT_NE(dynamic->get_textureRebuildCallback(), nullptr);
    EXPECT_TRUE(tracker->Equals(dynamic->get_textureRebuildCallback()));
    // Taken again, the font still holds the labels' listener once.
    a->set_enabled(true);
    b->set_enabled(true);
    Callback* again = static_cast<Callback*>(brevix::Delegate::Remove(dynamic->get_textureRebuildCallback(), tracker));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->Equals(listener));
}

TEST_F(Labels, ShadowAndOutlineCopiesAndThePivotOffset)
{
    UILabel* label = Label("a", 100, 16);
    label->set_pivot(Game::UIWidgetPivot::TopLeft);
    label->finalAlpha = 1.0f;
    auto fill = [&](UILabel::Effect effect) {
        label->set_effectStyle(effect);
        auto* verts = BetterList<Vector3>::Create();
        auto* uvs = BetterList<Vector2>::Create();
        auto* cols = BetterList<Color32>::Create();
        label->OnFill(verts, uvs, cols);
        EXPECT_EQ(uvs->size, verts->size);
        EXPECT_EQ(cols->size, verts->size);
        return std::make_pair(verts, cols);
    };
    auto [plain, plainCols] = fill(UILabel::Effect::None);
    ASSERT_EQ(plain->size, 4);
    auto [shadow, shadowCols] = fill(UILabel::Effect::Shadow);
    ASSERT_EQ(shadow->size, 8);
    for (int32_t i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(shadow->get_Item(i).x, plain->get_Item(i).x + 1.0f);
        EXPECT_FLOAT_EQ(shadow->get_Item(i).y, plain->get_Item(i).y - 1.0f);
        EXPECT_EQ(shadowCols->get_Item(i).r, 0);
        EXPECT_EQ(shadowCols->get_Item(4 + i).r, 255) << "the glyph unchanged last";
        EXPECT_FLOAT_EQ(shadow->get_Item(4 + i).x, plain->get_Item(i).x);
    }
    auto [outline, outlineCols] = fill(UILabel::Effect::Outline);
    ASSERT_EQ(outline->size, 20);
    const float moves[4][2] = {{1, -1}, {-1, 1}, {1, 1}, {-1, -1}};
    for (int32_t q = 0; q < 4; ++q)
    {
        EXPECT_FLOAT_EQ(outline->get_Item(4 * q).x, plain->get_Item(0).x + moves[q][0]) << q;
        EXPECT_FLOAT_EQ(outline->get_Item(4 * q).y, plain->get_Item(0).y + moves[q][1]) << q;
    }
    EXPECT_FLOAT_EQ(outline->get_Item(16).x, plain->get_Item(0).x);

    // A glyph's alpha carries into the shadow: 128 at final alpha 0.5 gives 64, 255 gives 127.
    label->finalAlpha = 0.5f;
    auto* verts = BetterList<Vector3>::Create();
    auto* cols = BetterList<Color32>::Create();
    for (uint8_t alpha : {uint8_t{128}, uint8_t{255}})
    {
        verts->Add(Vector3{0, 0, 0});
        cols->Add(Color32{255, 255, 255, alpha});
    }
    label->ApplyShadow(verts, nullptr, cols, 0, 2, 1, -1);
    EXPECT_EQ(cols->get_Item(0).a, 64);
    EXPECT_EQ(cols->get_Item(1).a, 127);

    // A packed font gets no effect.
    font->mPacked = 1;
    auto [packed, packedCols] = fill(UILabel::Effect::Outline);
    EXPECT_EQ(packed->size, 4);
    font->mPacked = 0;

    // The printed block's height places it: a bottom pivot lifts 40-high text by 40, a centre
    // pivot by 20, whatever the widget's height.
    label->mCalculatedSize = Vector2{10, 40};
    for (auto [pivot, lift] : {std::make_pair(Game::UIWidgetPivot::Bottom, 40.0f),
                               std::make_pair(Game::UIWidgetPivot::Center, 20.0f),
                               std::make_pair(Game::UIWidgetPivot::Top, 0.0f)})
    {
        label->mPivot = pivot;
        auto* one = BetterList<Vector3>::Create();
        one->Add(Vector3{0, 0, 0});
        const Vector2 offset = label->ApplyOffset(one, 0);
        EXPECT_FLOAT_EQ(one->get_Item(0).y, lift);
        EXPECT_FLOAT_EQ(offset.y, lift);
    }
}

// A replacement loop stored in the fonts (the setter refuses to make one) is walked a bounded
// number of steps, reported once per label, and the label still loads a font.
TEST_F(Labels, AStoredReplacementLoopIsWalkedBoundedAndReportedOnce)
{
    auto* other = MakeObject("Other")->AddComponent<Game::UIFont>();
    font->mReplacement = other;
    other->mReplacement = font;
    LogRecorder log;
    UILabel* label = Label("ab", 100, 20); // processes at once
    label->UpdateVEXAText();
    EXPECT_NE(VEXAText::bitmapFont, nullptr);
    label->UpdateVEXAText();
    EXPECT_EQ(log.CountContaining("label \"Label\" loops"), 1) << log.Texts();
    font->mReplacement = nullptr;
    other->mReplacement = nullptr;
}

TEST_F(Labels, WordsLinksKeysSizingAndHandlers)
{
    UILabel* label = Label("see [b]bold[/b] [url=shop]the shop[/url]", 1000, 100);
    EXPECT_EQ(label->GetWordAtCharacterIndex(3), nullptr) << "a space";
    EXPECT_EQ(Utf8(label->GetWordAtCharacterIndex(8)), "bold");
    EXPECT_EQ(label->GetWordAtCharacterIndex(-1), nullptr);
    EXPECT_EQ(label->GetWordAtCharacterIndex(1000), nullptr);
    EXPECT_EQ(Utf8(label->GetUrlAtCharacterIndex(28)), "shop");
    EXPECT_EQ(label->GetUrlAtCharacterIndex(2), nullptr) << "before the link";

    UILabel* lines = Label("ab cd", 25, 100);
    EXPECT_EQ(Utf8(lines->get_processedText()), "ab\ncd");
    EXPECT_EQ(lines->GetCharacterIndex(1, OrmelEngine::KeyCode::UpArrow), 0);
    EXPECT_EQ(lines->GetCharacterIndex(4, OrmelEngine::KeyCode::DownArrow), 5);
    EXPECT_EQ(lines->GetCharacterIndex(1, OrmelEngine::KeyCode::DownArrow), 4);
    EXPECT_EQ(lines->GetCharacterIndex(2, OrmelEngine::KeyCode::A), 2);

    // Eight characters at 24 points need 120 x 24.
    UILabel* wide = Label("abcdefgh", 300, 40);
    wide->set_fontSize(24);
    wide->MakePixelPerfect();
    EXPECT_EQ(wide->mWidth, 300);
    EXPECT_EQ(wide->mHeight, 40);
    UILabel* small = Label("abcdefgh", 50, 10);
    small->set_fontSize(24);
    small->MakePixelPerfect();
    EXPECT_EQ(small->mWidth, 120);
    EXPECT_EQ(small->mHeight, 24);

    auto* bar = MakeObject("Bar")->AddComponent<Game::UIProgressBar>();
    bar->set_value(0.256f);
    Game::UIProgressBar::current = bar;
    label->SetCurrentPercent();
    EXPECT_EQ(Utf8(label->get_text()), "26%");
    bar->set_value(0.5f);
    label->SetCurrentProgress();
    EXPECT_EQ(Utf8(label->get_text()), "0.50");
    Game::UIProgressBar::current = nullptr;

    auto* list = MakeObject("List")->AddComponent<Game::UIPopupList>();
    list->set_value(Text("hello"));
    auto* french = Game::Localization::Texts::Create();
    french->set_Item(Text("hello"), Text("bonjour"));
    Game::Localization::Set(Text("French"), french);
    Game::UIPopupList::current = list;
    label->SetCurrentSelection();
    EXPECT_EQ(Utf8(label->get_text()), "hello");
    list->isLocalized = true;
    label->SetCurrentSelection();
    EXPECT_EQ(Utf8(label->get_text()), "bonjour");
    Game::UIPopupList::current = nullptr;
    Game::Localization::cctor();
    OrmelEngine::PlayerPrefs::DeleteKey(Text("Language"));
}
} // namespace uikittest
