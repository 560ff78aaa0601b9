#pragma once
// UIToggle: the kit's two-state control, a check box alone or one button of a radio group
// (toggles sharing a non-zero group exclude each other). Its state shows through a widget's
// alpha (faded over 0.15 s unless `instantTween`) and an optional legacy animation, and each
// change is announced through `onChange` (or, with no valid entry there, a legacy message) with
// the toggle as `current`. A toggle changed from inside another's announcement changes but
// announces nothing; `current` is put back when a handler throws (the exception goes on), so one
// failing handler cannot silence every later announcement.
//
// UIToggledComponents and UIToggledObjects follow the toggle on their object: they enable
// behaviours or activate objects while it is on, and others while it is off.
#include <cstdint>

#include "game/uikit/BetterList.h"
#include "game/uikit/EventDelegate.h"
#include "game/uikit/UIWidgetContainer.h"
#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Collections/List.h"

namespace OrmelEngine
{
struct Animation;
struct GameObject;
} // namespace OrmelEngine

namespace Game
{
struct UISprite;
struct UIWidget;

struct UIToggle : UIWidgetContainer
{
    // Every enabled toggle, in the order they were enabled.
    static BetterList<UIToggle*>* list;
    static UIToggle* current;

    int32_t group;
    UIWidget* activeSprite;
    OrmelEngine::Animation* activeAnimation;
    bool startsActive;
    bool instantTween;
    bool optionCanBeNone;
    EventDelegate::List* onChange;
    UISprite* checkSprite;
    OrmelEngine::Animation* checkAnimation;
    OrmelEngine::GameObject* eventReceiver;
    brevix::String* functionName;
    bool startsChecked;
    bool mIsActive;
    bool mStarted;

    void ctor();
    static BetterList<UIToggle*>* GetList();

    // Before Start a write lands in startsActive; after it, a grouped toggle that may not leave
    // its group empty ignores a write of false.
    bool get_value();
    void set_value(bool state);
    bool get_isChecked() { return get_value(); }
    void set_isChecked(bool state) { set_value(state); }
    void Set(bool state);
    static UIToggle* GetActiveToggle(int32_t group);

    void OnEnable();
    void OnDisable();
    void Start();
    void OnClick();
    BREVIX_CLASS(UIToggle)

private:
    void Announce();
};

struct UIToggledComponents : OrmelEngine::BrevixBehaviour
{
    brevix::List<OrmelEngine::BrevixBehaviour*>* activate;
    brevix::List<OrmelEngine::BrevixBehaviour*>* deactivate;
    OrmelEngine::BrevixBehaviour* target;
    bool inverse;

    void ctor();
    void Awake();
    void Toggle();
    BREVIX_CLASS(UIToggledComponents)
};

struct UIToggledObjects : OrmelEngine::BrevixBehaviour
{
    brevix::List<OrmelEngine::GameObject*>* activate;
    brevix::List<OrmelEngine::GameObject*>* deactivate;
    OrmelEngine::GameObject* target;
    bool inverse;

    void ctor();
    void Awake();
    void Toggle();
    void Set(OrmelEngine::GameObject* go, bool state);
    BREVIX_CLASS(UIToggledObjects)
};
} // namespace Game
