#pragma once
// The connection pop-up of the ranking screens: a pop-up with a retry button that runs the
// action the screen that gave up chose. The main UI scene manager and the cups screen set it
// up when they start; the last set up is the one shown.
#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct UIPopUp;

// The retry action: no arguments, no result.
struct Reload : brevix::DelegateOf<void()>
{
    BREVIX_CLASS(Reload)
};

struct WebConnection : OrmelEngine::BrevixBehaviour
{
    // The instance set up last, and the action of the pop-up shown last.
    static WebConnection* wc;
    static Reload* Action;
    // The pop-up of this game object.
    UIPopUp* popUp;

    void Setup();
    // Keeps the action and opens wc's pop-up; nothing while none is set up.
    static void Show(Reload* action);
    static void Hide();
    // The retry button: with an action, the pop-up closes and the action runs once, after the
    // pop-up's animation time (a retry tapped again before then moves it, never doubles it).
    void OnClickReload();
    void OnActionClicked();
    BREVIX_CLASS(WebConnection)
};
} // namespace Game
