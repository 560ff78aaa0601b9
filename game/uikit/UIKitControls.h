#pragma once
// What the label's change handlers and the text list read of the kit's controls and of
// localisation: the progress bar and popup list whose change notifications run (current) with
// their values, the scroll bar's thumb size, and the text of a key in the current language.
// These are the least forms the controls grow from: a bar keeps its value in 0..1 and runs its
// change list when the value changes, a scroll bar does so for its size too, a list keeps its
// value and whether it is localised, and the localisation answers the entry stored for a key,
// else the key itself.
#include "game/uikit/EventDelegate.h"
#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Collections/Dictionary.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct UIProgressBar : OrmelEngine::BrevixBehaviour
{
    static UIProgressBar* current;
    EventDelegate::List* onChange;
    float mValue;

    void ctor();
    float get_value() { return mValue; }
    // Clamped to 0..1; a change on an active bar runs onChange with the bar as current, unless a
    // bar's notification runs already. An inactive bar keeps the value silently.
    void set_value(float value);
    void ForceUpdate() {}
    BREVIX_CLASS(UIProgressBar)

protected:
    void NotifyChange();
};

struct UIScrollBar : UIProgressBar
{
    float mSize;

    void ctor();
    float get_barSize() { return mSize; }
    // Clamped to 0..1; a change notifies as a value change does.
    void set_barSize(float value);
    BREVIX_CLASS(UIScrollBar)
};

struct UIPopupList : OrmelEngine::BrevixBehaviour
{
    static UIPopupList* current;
    brevix::String* mSelectedItem;
    bool isLocalized;

    brevix::String* get_value() { return mSelectedItem; }
    void set_value(brevix::String* value) { mSelectedItem = value; }
    BREVIX_CLASS(UIPopupList)
};

struct Localization : brevix::Object
{
    // The current language's texts by key.
    static brevix::Dictionary<brevix::String*, brevix::String*>* mDictionary;

    static brevix::String* Get(brevix::String* key);
    static void Set(brevix::String* key, brevix::String* value);
    BREVIX_CLASS(Localization)
};
} // namespace Game
