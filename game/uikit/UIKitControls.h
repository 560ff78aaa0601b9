#pragma once
// What the label's change handlers read of the kit's controls and of localisation: the progress
// bar and popup list whose change notifications run (current) with their values, and the text
// of a key in the current language. These are the least forms the controls grow from: a bar
// keeps its value in 0..1, a list its value and whether it is localised, and the localisation
// answers the entry stored for a key, else the key itself.
#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Collections/Dictionary.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct UIProgressBar : OrmelEngine::BrevixBehaviour
{
    static UIProgressBar* current;
    float mValue;

    void ctor() { mValue = 1.0f; }
    float get_value() { return mValue; }
    void set_value(float value);
    BREVIX_CLASS(UIProgressBar)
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
