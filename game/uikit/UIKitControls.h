#pragma once
// What the label's change handlers and the text list read of the kit's controls and of
// localisation: the progress bar and popup list whose change notifications run (current) with
// their values, the scroll bar's thumb size, and the text of a key in the current language.
// The bars are UIProgressBar.h's and UIScrollBar.h's, the list UIPopupList.h's, the kit's
// localisation Localization.h's.
#include "game/uikit/EventDelegate.h"
#include "game/uikit/Localization.h"
#include "game/uikit/UIPopupList.h"
#include "game/uikit/UIScrollBar.h"
#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Collections/Dictionary.h"
#include "scriptapi/Core/Object.h"
