#pragma once
// TypewriterEffect: reveals a label's processed text letter by letter on unscaled time, at a
// number of characters a second, with extra pauses after sentence ends and line breaks and an
// optional fade-in of each revealed piece. Markup symbols (colours, alpha, styles) are never
// revealed piece by piece: a symbol comes out together with the visible character after it. With
// `keepFullDimensions` the unrevealed rest stays in the label behind an alpha of 0, so the
// label keeps its final size. The end is reported once through `onFinished`.
#include "game/uikit/BetterList.h"
#include "game/uikit/EventDelegate.h"
#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct UILabel;
struct UIScrollView;

struct TypewriterEffect : OrmelEngine::BrevixBehaviour
{
    // One revealed piece fading in: where it starts in the full text, its text and its alpha.
    struct FadeEntry
    {
        int32_t index;
        brevix::String* text;
        float alpha;
        BREVIX_VALUETYPE(FadeEntry)
    };

    static TypewriterEffect* current;

    int32_t charsPerSecond;
    float fadeInTime;
    float delayOnPeriod;
    float delayOnNewLine;
    UIScrollView* scrollView;
    bool keepFullDimensions;
    EventDelegate::List* onFinished;
    UILabel* mLabel;
    brevix::String* mFullText;
    int32_t mCurrentOffset;
    float mNextChar;
    bool mReset;
    bool mActive;
    BetterList<FadeEntry>* mFade;

    void ctor();
    bool get_isActive() { return mActive; }
    void ResetToBeginning();
    void Finish();
    void OnEnable();
    void Update();
    BREVIX_CLASS(TypewriterEffect)

private:
    void ShowRevealed();
    void UpdateScrollView();
    void ReportFinished();
};
} // namespace Game
