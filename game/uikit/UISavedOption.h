#pragma once
// UISavedOption keeps one control's state in the plain preferences across runs: the selection of
// the pop-up list on its object, the state of its toggle, or, with neither, the name of the child
// toggle that is on. It restores when enabled and saves on every change (list, toggle) or when
// disabled (group of child toggles). The key is `keyName`, else "VEXA State: " + the object's name.
#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct UIPopupList;
struct UIToggle;

struct UISavedOption : OrmelEngine::BrevixBehaviour
{
    brevix::String* keyName;
    UIPopupList* mList;
    UIToggle* mCheck;

    brevix::String* get_key();
    void Awake();
    void OnEnable();
    void OnDisable();
    void SaveSelection();
    void SaveState();
    BREVIX_CLASS(UISavedOption)
};
} // namespace Game
