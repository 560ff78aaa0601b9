/*
 * Feeds a label a growing part of its own text, driven by Update. A run starts with mActive and
 * mReset set; the first Update then captures the text, and later ones move mCurrentOffset forward
 * as mNextChar falls due. Without a fade each new piece is written at once, otherwise pieces wait
 * in mFade and the label is rebuilt from them every frame. The run ends in Update when the text
 * and the fades are used up, or early through Finish, and both paths clear mActive before
 * reporting.
 */
#include "game/uikit/TypewriterEffect.h"

#include <algorithm>
#include <string>

#include "game/GameScripts.h"
#include "game/uikit/AnnouncementScope.h"
#include "game/uikit/RealTime.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/UIScrollView.h"
#include "game/uikit/VEXAText.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/ComponentAttributes.h"

namespace Game
{
TypewriterEffect* TypewriterEffect::current = nullptr;

namespace typewritereffect_detail
{
bool Exists(OrmelEngine::Object* o)
{
    // Uses the engine's own truth test for objects, not a plain pointer comparison.
    return OrmelEngine::Object::op_Implicit(o);
}

int32_t Length(brevix::String* s)
{
    return s != nullptr ? s->length : 0;
}

// Out-of-range bounds are clamped and never throw: 3 to 9 of "Hello" gives "lo", an end before the
// start gives an empty view, and so does a null string. The view points into the string and does
// not own its characters.
std::u16string_view Slice(brevix::String* s, int32_t from, int32_t to)
{
    const int32_t length = Length(s);
    from = std::clamp(from, 0, length);
    to = std::clamp(to, from, length);
    return s != nullptr ? s->View().substr((size_t)from, (size_t)(to - from)) : std::u16string_view();
}
} // namespace typewritereffect_detail

void TypewriterEffect::ctor()
{
    charsPerSecond = 20;
    onFinished = EventDelegate::NewList();
    mFullText = brevix::NewString(u"");
    mReset = true;
    mFade = BetterList<FadeEntry>::Create();
}

void TypewriterEffect::OnEnable()
{
    mReset = true;
    mActive = true;
}

// Finishing first puts the full text back in the label. Without that, the next Update would
// capture the half-revealed text as the whole. A run still in progress therefore reports its end
// before the new one begins.
void TypewriterEffect::ResetToBeginning()
{
    Finish();
    mReset = true;
    mActive = true;
}

void TypewriterEffect::UpdateScrollView()
{
    if (typewritereffect_detail::Exists(scrollView))
        scrollView->UpdatePosition();
}

void TypewriterEffect::ReportFinished()
{
    // Must be a named local, so that it lives until Execute has returned.
    AnnouncementScope<TypewriterEffect> announcing(current, this);
    EventDelegate::Execute(onFinished);
}

void TypewriterEffect::Finish()
{
    if (!mActive)
        return;
    // Cleared before the report, so a callback that calls Finish returns at once and one that
    // calls ResetToBeginning keeps its new run.
    mActive = false;
    // While mReset is still set, no text has been captured for this run. Writing mFullText would
    // then put an older or empty text in the label.
    if (!mReset)
    {
        mCurrentOffset = typewritereffect_detail::Length(mFullText);
        mFade->Clear();
        if (typewritereffect_detail::Exists(mLabel))
            mLabel->set_text(mFullText);
    }
    if (keepFullDimensions)
        UpdateScrollView();
    ReportFinished();
}

void TypewriterEffect::ShowRevealed()
{
    using typewritereffect_detail::Slice;
    if (!typewritereffect_detail::Exists(mLabel))
        return;
    const int32_t length = typewritereffect_detail::Length(mFullText);
    std::u16string shown(Slice(mFullText, 0, mCurrentOffset));
    // With "Hello" and an offset of 2 the label gets "He[00]llo": the tail takes up room but stays
    // invisible.
    if (keepFullDimensions)
    {
        shown += u"[00]";
        shown += Slice(mFullText, mCurrentOffset, length);
    }
    mLabel->set_text(brevix::NewString(shown));
}

void TypewriterEffect::Update()
{
    using typewritereffect_detail::Length;
    using typewritereffect_detail::Slice;
    if (!mActive)
        return;
    if (mReset)
    {
        mCurrentOffset = 0;
        mReset = false;
        mLabel = GetComponent<UILabel>();
        // The text is captured once per run, because from here on the label holds this component's
        // partial output. With no label the text is empty and the run ends in this same Update.
        brevix::String* processed =
            typewritereffect_detail::Exists(mLabel) ? mLabel->get_processedText() : nullptr;
        mFullText = processed != nullptr ? processed : brevix::NewString(u"");
        mFade->Clear();
        if (keepFullDimensions)
            UpdateScrollView();
    }

    const int32_t length = Length(mFullText);
    // A loop, not a single step: at 20 characters a second, a frame of 0.1 seconds has about two
    // characters to catch up on.
    while (mCurrentOffset < length && mNextChar <= RealTime::get_time())
    {
        // Remembers where the piece starts, before any symbols. With an 8-character symbol and
        // then "A" at the start of the text, the offset goes from 0 to 9 and the piece holds all 9
        // characters.
        const int32_t last = mCurrentOffset;
        // Keeps the division below from hitting zero; the corrected value stays in the field.
        charsPerSecond = std::max(1, charsPerSecond);
        // A symbol is shown with the character after it, never a piece of it on its own.
        while (mCurrentOffset < length && VEXAText::ParseSymbol(mFullText, mCurrentOffset))
        {
        }
        // Symbols that close the text leave no character to show with them: the reveal ends at
        // the text's end, not past it.
        mCurrentOffset = std::min(mCurrentOffset + 1, length);

        float delay = 1.0f / (float)charsPerSecond;
        const char16_t c = mFullText->chars[last];
        if (c == u'\n')
        {
            // The pause follows the line break itself, holding back the first piece of the next
            // line.
            delay += delayOnNewLine;
        }
        else if (last + 1 == length || mFullText->chars[last + 1] <= u' ')
        {
            // Only punctuation before a space, a control character or the text's end pauses: "3.5"
            // runs through, and in "..." just the last dot waits.
            if (c == u'.' || c == u'!' || c == u'?')
                delay += delayOnPeriod;
        }
        // Counting from the previous due time, not from now, keeps the average speed independent
        // of the frame rate. Zero means that no time has been set yet.
        mNextChar = mNextChar == 0.0f ? RealTime::get_time() + delay : mNextChar + delay;

        if (fadeInTime != 0.0f)
        {
            FadeEntry fe{};
            fe.index = last;
            fe.text = brevix::NewString(Slice(mFullText, last, mCurrentOffset));
            fe.alpha = 0.0f;
            mFade->Add(fe);
        }
        else
        {
            ShowRevealed();
            if (!keepFullDimensions)
                UpdateScrollView();
        }
    }

    if (mFade->size != 0)
    {
        // With a fadeInTime of 0.25 and frames of 0.125 seconds, alpha goes to 0.5 and then 1,
        // where the entry is dropped. The index stays put after a removal because the next entry
        // moves into that slot.
        for (int32_t i = 0; i < mFade->size;)
        {
            FadeEntry& fe = (*mFade->buffer)[i];
            fe.alpha += RealTime::get_deltaTime() / fadeInTime;
            if (fe.alpha < 1.0f)
                ++i;
            else
                mFade->RemoveAt(i);
        }
        // The last fade is over, so the label gets text without per-piece alpha tags. If the text
        // is also used up, the next Update reports the end.
        if (mFade->size == 0)
        {
            ShowRevealed();
            return;
        }
        // Text before the oldest entry is fully visible. With "Hello" and entries at 2 and 3, "He"
        // is written plain, each "l" behind its own alpha, and "o" is left out or hidden.
        std::u16string shown(Slice(mFullText, 0, (*mFade->buffer)[0].index));
        for (int32_t i = 0; i < mFade->size; ++i)
        {
            const FadeEntry& fe = (*mFade->buffer)[i];
            shown += u"[";
            shown += VEXAText::EncodeAlpha(fe.alpha)->View();
            shown += u"]";
            if (fe.text != nullptr)
                shown += fe.text->View();
        }
        if (keepFullDimensions)
        {
            shown += u"[00]";
            shown += Slice(mFullText, mCurrentOffset, length);
        }
        if (typewritereffect_detail::Exists(mLabel))
            mLabel->set_text(brevix::NewString(shown));
    }
    else if (mCurrentOffset >= length)
    {
        // Also reached by an empty text, which finishes in its first Update.
        mActive = false;
        ReportFinished();
    }
}

BREVIX_DEFINE_VALUETYPE(TypewriterEffect::FadeEntry, kGameImage, "", "TypewriterEffect+FadeEntry", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = TypewriterEffect::FadeEntry;
    d.AddField("index", &Self::index, kFieldPublic);
    d.AddField("text", &Self::text, kFieldPublic);
    d.AddField("alpha", &Self::alpha, kFieldPublic);
}

BREVIX_GENERIC_INSTANCE(BetterList<TypewriterEffect::FadeEntry>)

BREVIX_DEFINE_CLASS(TypewriterEffect, OrmelEngine::BrevixBehaviour, kGameImage, "", "TypewriterEffect",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = TypewriterEffect;
    d.AddStaticField("current", &Self::current, kFieldPublic);
    d.AddField("charsPerSecond", &Self::charsPerSecond, kFieldPublic);
    d.AddField("fadeInTime", &Self::fadeInTime, kFieldPublic);
    d.AddField("delayOnPeriod", &Self::delayOnPeriod, kFieldPublic);
    d.AddField("delayOnNewLine", &Self::delayOnNewLine, kFieldPublic);
    d.AddField("scrollView", &Self::scrollView, kFieldPublic);
    d.AddField("keepFullDimensions", &Self::keepFullDimensions, kFieldPublic);
    d.AddField("onFinished", &Self::onFinished, kFieldPublic);
    // From here on the fields are run state and are not stored; OnEnable sets up a fresh run.
    d.AddField("mLabel", &Self::mLabel, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mFullText", &Self::mFullText, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mCurrentOffset", &Self::mCurrentOffset, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mNextChar", &Self::mNextChar, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mReset", &Self::mReset, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mActive", &Self::mActive, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mFade", &Self::mFade, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::get_isActive>("get_isActive", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&Self::ResetToBeginning>("ResetToBeginning", kMethodPublic);
    d.AddMethod<&Self::Finish>("Finish", kMethodPublic);
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddAttribute(CustomAttribute{OrmelEngine::RequireComponent::StaticClass(), {}, {}, {UILabel::StaticClass()}});
    d.AddAttribute(
        CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/Interaction/Typewriter Effect"}, {}, {}, {}});
}
} // namespace Game
