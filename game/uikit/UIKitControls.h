#pragma once
// What the label's change handlers and the text list read of the kit's controls and of
// localisation: the progress bar and popup list whose change notifications run (current) with
// their values, the scroll bar's thumb size, and the text of a key in the current language.
// The bars are UIProgressBar.h's and UIScrollBar.h's; the list is the least form the pop-up list
// grows from (it keeps its value and whether it is localised); the kit's localisation is
// Localization.h's.
#include "game/uikit/EventDelegate.h"
#include "game/uikit/Localization.h"
#include "game/uikit/UIScrollBar.h"
#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Collections/Dictionary.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct UIPopupList : OrmelEngine::BrevixBehaviour
{
    static UIPopupList* current;
    brevix::String* mSelectedItem;
    bool isLocalized;

    brevix::String* get_value() { return mSelectedItem; }
    void set_value(brevix::String* value) { mSelectedItem = value; }
    BREVIX_CLASS(UIPopupList)
};
} // namespace Game
