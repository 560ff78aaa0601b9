#pragma once
// UITextList: one label turned into a scrolling list of paragraphs (a chat window, a text log).
// Paragraphs are wrapped with the label's own text settings whenever text is added or the label
// changes size; scrolling only re-selects which of the stored lines the label shows, as many as
// its height holds from a line chosen by the scroll value (0 the first lines, 1 the last). The
// history is bounded: beyond it the oldest paragraph is reused for the newest. A list without a
// label that has a font does nothing.
#include "game/uikit/BetterList.h"
#include "game/uikit/UIKitControls.h"
#include "game/uikit/UILabel.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
enum class UITextListStyle : int32_t
{
    Text = 0,
    Chat = 1
};

struct UITextListParagraph : brevix::Object
{
    brevix::String* text;
    brevix::Array<brevix::String*>* lines;

    void ctor() {}
    BREVIX_CLASS(UITextListParagraph)
};

struct UITextList : OrmelEngine::BrevixBehaviour
{
    using Style = UITextListStyle;
    using Paragraph = UITextListParagraph;

    UILabel* textLabel;
    UIProgressBar* scrollBar;
    UITextListStyle style;
    int32_t paragraphHistory;
    brevix::Array<char16_t>* mSeparator;
    BetterList<Paragraph*>* mParagraphs;
    float mScroll;
    int32_t mTotalLines;
    int32_t mLastWidth;
    int32_t mLastHeight;

    void ctor();
    bool get_isValid();
    float get_scrollValue() { return mScroll; }
    void set_scrollValue(float value);
    float get_lineHeight();
    int32_t get_scrollHeight();

    void Clear();
    void Add(brevix::String* text) { Add(text, true); }
    void Add(brevix::String* text, bool updateVisible);
    void Start();
    void Update();
    void OnScroll(float val);
    void OnDrag(OrmelEngine::Vector2 delta);
    void OnScrollBar();
    void Rebuild();
    void UpdateVisibleText();
    BREVIX_CLASS(UITextList)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::UITextListStyle)
