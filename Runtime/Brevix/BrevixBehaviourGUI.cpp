// A script behaviour's part in the immediate-mode GUI: its OnGUI call, the GUI's host on the
// script side, and the windows' script objects and function calls.
#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/ScriptingInvocation.h"
#include "Runtime/Brevix/ScriptingManager.h"
#include "Runtime/Brevix/ScriptingStackTrace.h"
#include "Runtime/Brevix/Serialization/ScriptNativeValues.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Misc/UserAuthorization.h"

namespace
{
// The script side's frame entries; false when the method is missing or threw.
ScriptingObject* InvokeGUIEntry(ScriptingMethodPtr method, ScriptingInvocation& invocation, InstanceID context)
{
    // A missing method gives null just as a clean run does, so DoGUI goes on to its next step in
    // both cases; only a non-null result, the exception itself, stops the sequence.
    if (method == nullptr)
        return nullptr;
    invocation.objectInstanceIDContextForException = context;
    // Logging is left to the caller, since DoGUI must first offer the exception to
    // endGUIFromException, which may accept it as handled.
    invocation.logException = false;
    ScriptingObject* exception = nullptr;
    invocation.Invoke(&exception);
    return exception;
}

class ScriptIMGUIHost : public IMGUIHost
{
public:
    void MakeMasterEventCurrent() override
    {
        ScriptingManager* scripting = GetScriptingManagerPtr();
        if (scripting == nullptr || scripting->GetCommonClasses().makeMasterEventCurrent == nullptr)
            return;
        ScriptingInvocation invocation(scripting->GetCommonClasses().makeMasterEventCurrent);
        invocation.Call();
    }

    IMGUIBehaviour* GetUserAuthorizationDialog() override
    {
        // Nothing to ask without a pending request; the dialog object is made only for one.
        UserAuthorizationState& authorization = GetUserAuthorizationState();
        // Either condition is enough to go on: a dialog that already exists is still returned once
        // requestedModes has dropped to 0.
        if (authorization.requestedModes == 0 && authorization.dialog == 0)
            return nullptr;
        return dynamic_pptr_cast<BrevixBehaviour>(CreateUserAuthorizationDialog());
    }
};
// Window functions, skins and styles held by strong handles; the function runs through the
// script side's GUI.CallWindowDelegate.
class ScriptGUIWindowScripts : public GUIWindowScripts
{
public:
    // Handle 0 stands for "no object" throughout this class: it is given for null here, ignored by
    // FreeHandle, and turned back into null by GetNativeStyle and CallWindowDelegate.
    uint32_t NewHandle(void* object) override
    {
        return object != nullptr ? ScriptGCHandleNew(static_cast<ScriptingObject*>(object)) : 0;
    }
    void FreeHandle(uint32_t handle) override
    {
        if (handle != 0)
            ScriptGCHandleFree(handle);
    }
    const GUIStyle* GetNativeStyle(uint32_t style) override
    {
        return style != 0 ? ScriptNativeValue<GUIStyle>(ScriptGCHandleTarget(style)) : nullptr;
    }
    void CallWindowDelegate(uint32_t function, int32_t id, uint32_t skin, int32_t forceRect, float width, float height,
                            uint32_t style) override
    {
        ScriptingManager* scripting = GetScriptingManagerPtr();
        if (scripting == nullptr || scripting->GetCommonClasses().callWindowDelegate == nullptr)
            return;
        ScriptingInvocation invocation(scripting->GetCommonClasses().callWindowDelegate);
        // The arguments are positional, so their order and types must match the script method's
        // parameters. Handles become objects only here, at the call, and a 0 handle is passed as
        // null.
        invocation.AddObject(function != 0 ? ScriptGCHandleTarget(function) : nullptr);
        invocation.AddInt(id);
        invocation.AddObject(skin != 0 ? ScriptGCHandleTarget(skin) : nullptr);
        invocation.AddInt(forceRect);
        invocation.AddFloat(width);
        invocation.AddFloat(height);
        invocation.AddObject(style != 0 ? ScriptGCHandleTarget(style) : nullptr);
        invocation.Call();
    }
};
} // namespace

// Created on first use, so a behaviour that never reaches the GUI calls in DoGUI allocates nothing
// here; later calls return the same state, which lets it persist from one event to the next.
ObjectGUIState& BrevixBehaviour::GetObjectGUIState()
{
    if (m_ObjectGUIState == nullptr)
        m_ObjectGUIState = new ObjectGUIState();
    return *m_ObjectGUIState;
}

// Runs begin, the script's OnGUI and end in that order, each only if the one before did not throw.
// The result is true when the current event ends up used, and false when nothing ran or an
// exception went unhandled.
bool BrevixBehaviour::DoGUI(int32_t layout, int32_t skinMode)
{
    if (GetScriptObject() == nullptr || !HasMethod(kGUIMethod))
        return false;
    // The script object and method are tested again because EnsureStarted may have changed them;
    // the first test avoids starting a behaviour that has no GUI method.
    if (!EnsureStarted() || GetScriptObject() == nullptr || !HasMethod(kGUIMethod))
        return false;
    ScriptingManager* scripting = GetScriptingManagerPtr();
    if (scripting == nullptr)
        return false;
    const CommonScriptingClasses& common = scripting->GetCommonClasses();
    const InstanceID self = GetInstanceID();
    GUIState& state = GetGUIState();
    InputEvent& event = *state.GetCurrentEvent();

    // Both begin calls need their end on every path below: state.EndOnGUI runs in either case,
    // while the clip state is closed by EndOnGUI on success and by Clear after an exception.
    state.clip.BeginOnGUI(event);
    state.BeginOnGUI(GetObjectGUIState());
    ScriptingInvocation begin(common.beginGUI);
    begin.AddInt(skinMode);
    begin.AddInt(self);
    begin.AddInt(layout);
    ScriptingObject* exception = InvokeGUIEntry(common.beginGUI, begin, self);
    if (exception == nullptr)
    {
        ScriptingInvocation onGUI(m_Methods[kGUIMethod]);
        onGUI.target = GetScriptObject();
        exception = InvokeGUIEntry(onGUI.method.method, onGUI, self);
    }
    if (exception == nullptr)
    {
        ScriptingInvocation end(common.endGUI);
        end.AddInt(layout);
        exception = InvokeGUIEntry(common.endGUI, end, self);
    }
    // The call may have made another record current; the one it began with is ended.
    if (exception == nullptr)
    {
        state.EndOnGUI();
        state.clip.EndOnGUI(event);
        return state.GetCurrentEvent()->GetType() == kUsed;
    }

    bool handled = false;
    if (common.endGUIFromException != nullptr)
    {
        ScriptingInvocation fromException(common.endGUIFromException);
        fromException.AddObject(exception);
        fromException.objectInstanceIDContextForException = self;
        handled = fromException.CallReturningBool();
    }
    // An exception can leave OnGUI between a clip's push and its pop, so the clips are dropped as
    // a whole instead of being ended in balance.
    state.clip.Clear();
    state.EndOnGUI();
    if (handled)
        return state.GetCurrentEvent()->GetType() == kUsed;
    // Reached only when the script side did not claim the exception; a handled one is not logged
    // and the event's state is reported as after a normal run.
    LogScriptException(exception, self, "");
    return false;
}

void InstallScriptIMGUIHost(bool installed)
{
    // Function-local statics live until the program exits, so the installed pointers stay valid
    // however often this is called; passing false only unhooks them and destroys nothing.
    static ScriptIMGUIHost host;
    static ScriptGUIWindowScripts windows;
    SetIMGUIHost(installed ? &host : nullptr);
    SetGUIWindowScripts(installed ? &windows : nullptr);
}
