#pragma once
// The engine component that runs a script class. It holds the script object, a reference
// to its script asset and one reference to the shared script cache of its class; from the
// cache it learns which engine calls the script answers and joins only those managers. It
// calls "Awake", "OnEnable", "Start", "OnDisable" and "OnDestroy" at fixed points of its
// life. Without a game object it is the native side of a scriptable object.

#include <cstdint>

#include "Runtime/Brevix/BrevixScript.h"
#include "Runtime/Brevix/BrevixScriptCache.h"
#include "Runtime/Brevix/Coroutine.h"
#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/IMGUI/IMGUIManager.h"

class AudioCustomFilter;
class BrevixBehaviour;
class BinaryReadTransfer;
struct FmodDsp;
class BinaryWriteTransfer;
class ReferenceRemapTransfer;
class TypeTreeBuilder;

// How a behaviour's script fields are stored: script-field serialization installs one
// function per transfer kind; without them a behaviour stores its native fields only.
struct ScriptFieldTransferFunctions
{
    void (*typeTree)(BrevixBehaviour& behaviour, TypeTreeBuilder& transfer);
    void (*read)(BrevixBehaviour& behaviour, BinaryReadTransfer& transfer);
    void (*write)(BrevixBehaviour& behaviour, BinaryWriteTransfer& transfer);
    void (*remap)(BrevixBehaviour& behaviour, ReferenceRemapTransfer& transfer);
};
// The table must outlive its installation; null removes it.
void SetScriptFieldTransferFunctions(const ScriptFieldTransferFunctions* functions);

class BrevixBehaviour : public Behaviour, public IMGUIBehaviour
{
    ORMEL_DECLARE_OBJECT(BrevixBehaviour, Behaviour)
    // Behaviour's fields, "m_Script", "m_Name", then the script object's stored fields.
    ORMEL_DECLARE_SERIALIZE(BrevixBehaviour)
public:
    explicit BrevixBehaviour(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~BrevixBehaviour() override;

    bool MainThreadCleanup() override;
    void AfterLoad(AfterLoadMode mode) override;
    void ResetDefaults() override;
    // The game object's name, or m_Name without one.
    const char* GetName() const override;
    void SetName(const char* name) override;
    bool IsScriptBacked() const override { return true; }
    void WillDestroyComponent() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    // Stops every coroutine, then leaves the managers; disabling alone keeps coroutines.
    void Deactivate(DeactivateOperation operation) override;
    // The physics, rendering and animator reports the script answers (SupportedMessages).
    uint32_t GetSupportedMessages() override;

    // ---- The script ----------------------------------------------------------------------
    // A new script asset reference: rebuilds the script object with the asset's class.
    // The same reference only reports a missing script.
    void SetScript(PPtr<BrevixScript> script, ScriptingObject* scriptObject = nullptr);
    // For a behaviour made from a script type: finds the class's script asset and takes it,
    // or rebuilds with the class alone.
    void SetScriptClass(ScriptingClassPtr klass, ScriptingObject* scriptObject = nullptr);
    void CopyScriptFrom(const BrevixBehaviour& other);
    // Leaves the managers while the script object is rebuilt, and joins them again.
    void RebuildWithClass(ScriptingClassPtr klass, ScriptingObject* scriptObject);
    void RebuildScriptInstance(ScriptingClassPtr klass, ScriptingObject* scriptObject, BrevixScript* script);
    void ReportMissingScript();

    PPtr<BrevixScript> GetScript() const { return m_Script; }
    ScriptingClassPtr GetScriptClass() const;
    int GetScriptKind() const;
    BrevixScriptCache* GetScriptCache() const { return m_ScriptCache; }
    // Null while there is no script object of a usable kind.
    const ScriptingMethod* GetMethodTable() const { return m_Methods; }
    EngineString GetScriptClassName() const;
    // "namespace.class" for messages.
    EngineString GetScriptFullName() const;

    // ---- Calls -----------------------------------------------------------------------------
    // An instance method of the name in the class or its bases; empty without a script object.
    ScriptingMethod FindMethod(const char* name) const;
    // Calls a parameterless method on the script object, exceptions logged; true when
    // nothing was thrown.
    bool CallMethod(const ScriptingMethod& method);
    // A parameterless method of the name (static or instance) in the class or its bases.
    bool CallMethodByName(const char* name);
    // Calls the method with no argument or one (InvokeWithArgument); when it is declared
    // to return an enumerator, the enumerator it returns runs as a coroutine, whose record
    // comes back while it is still pending. An exception is logged; the result is null.
    Coroutine* CallMethodOrCoroutine(const ScriptingMethod& method, ScriptingObject* argument = nullptr);
    // Calls a method on the script object with no argument or one, converting a number
    // argument to the parameter's number type where it can, and otherwise leaving the
    // argument to SetupCoroutine.InvokeMember. Exceptions are not logged: they come back
    // through *exception. A wrong argument count logs an error and calls nothing.
    ScriptingObject* InvokeWithArgument(const ScriptingMethod& method, ScriptingObject* argument,
                                        ScriptingObject** exception);
    // The once-only "Main" then "Start".
    void CallStart();
    static void DelayedStartCall(Object* object, void* userData);
    // The render manager's call after the cameras rendered: the start call when it has not
    // run, then "OnRenderObject".
    void CallOnRenderObject();
    // A camera's image filter: the start call when it has not run, then "OnRenderImage"
    // with the twins of the two render textures.
    static void RenderImageFilter(Object* behaviour, Object* source, Object* destination);
    // For the collection of unused assets: lets a scriptable object know it goes; whether
    // its script object still lives.
    bool DisableBeforeUnload();

    // ---- Engine messages ---------------------------------------------------------------------
    // The message registry's script handler of class 114 and its test: the script method of
    // table entry kMethodCount + the message's id, with the message's argument.
    static bool CanHandleEngineMessage(Object* receiver, int messageID, MessageData& data);
    static void HandleEngineMessage(Object* receiver, int messageID, MessageData& data);

    // ---- Coroutines ------------------------------------------------------------------------
    // Runs the enumerator's first step; the record while the coroutine is still pending, else
    // null.
    Coroutine* CreateCoroutine(ScriptingObject* enumerator, ScriptingMethodPtr method);
    // CreateCoroutine when the method is declared to return System.Collections.IEnumerator.
    Coroutine* StartCoroutineFromResult(ScriptingMethodPtr method, ScriptingObject* result);
    // StartCoroutine(name, value): the method of the name called with the value.
    Coroutine* StartCoroutineByName(const char* name, ScriptingObject* argument);
    // StartCoroutine(enumerator): the wrapped record, or null when it ended in its first step.
    ScriptingObject* StartCoroutineFromEnumerator(ScriptingObject* enumerator);
    // The same without a script handle: the record, or null when it ended in its first step
    // or was refused. Nothing holds the record past its end, so it is freed when it ends.
    Coroutine* StartCoroutineFromEnumeratorWithoutHandle(ScriptingObject* enumerator);
    // A new OrmelEngine.Coroutine holding the record; null for null.
    static ScriptingObject* WrapCoroutine(Coroutine* coroutine);
    // Cancels the pending steps of every coroutine of that method name and stops the first
    // started one.
    void StopCoroutineByName(const char* name);
    void StopCoroutineByEnumerator(ScriptingObject* enumerator);
    void StopCoroutine(Coroutine* coroutine);
    void StopAllCoroutines();
    const CoroutineList& GetCoroutines() const { return m_Coroutines; }
    CoroutineList& GetCoroutineListInternal() { return m_Coroutines; }

    bool DidAwake() const { return m_DidAwake != 0; }
    bool DidStart() const { return m_DidStart != 0; }
    // WillDestroyComponent has begun.
    bool IsBeingDestroyed() const { return m_IsBeingDestroyed != 0; }
    bool GetUseGUILayout() const { return m_UseGUILayout != 0; }
    void SetUseGUILayout(bool use) { m_UseGUILayout = use ? 1 : 0; }

    // ---- Immediate-mode GUI ------------------------------------------------------------------
    // One OnGUI call for the GUI state's current event, between the clip stack's and the GUI
    // state's begin and end and the script side's GUIUtility.BeginGUI and EndGUI; false at once
    // without a script object or OnGUI. Whether the event is used afterwards. An exception
    // GUIUtility.EndGUIFromException does not take is logged for the behaviour and counts as
    // not used.
    bool DoGUI(int32_t layout, int32_t skinMode) override;
    bool GetUsesGUILayout() const override { return m_UseGUILayout != 0; }
    // Made empty on the first request, freed with the behaviour.
    ObjectGUIState& GetObjectGUIState() override;

    // The managers' nodes, for the managers' tests and walks.
    const BehaviourListNode& GetUpdateNode() const { return m_UpdateNode; }
    const BehaviourListNode& GetFixedUpdateNode() const { return m_FixedUpdateNode; }
    const BehaviourListNode& GetLateUpdateNode() const { return m_LateUpdateNode; }
    const BehaviourListNode& GetRenderObjectNode() const { return m_RenderObjectNode; }

    // The methods of the table present for the script.
    bool HasMethod(int index) const { return m_Methods != nullptr && !m_Methods[index].IsNull(); }

    // ---- Audio -----------------------------------------------------------------------------
    // The kit unit of the behaviour's script filter, the filter made first when the script reads
    // audio ("OnAudioFilterRead"); null without the audio module or such a script.
    FmodDsp* GetAudioCustomFilter();
    // The unit when the filter exists, else null.
    FmodDsp* GetAudioCustomFilterIfCreated() const;
    AudioCustomFilter* GetAudioCustomFilterRecord() const { return m_AudioCustomFilter; }

private:
    void CallAwake();
    // A scriptable object's "OnDisable", then "OnDisableINTERNAL" while it lives.
    void CallScriptableObjectDisable();
    // Calls table entry index (present or not) on the script object.
    void CallMethodAt(int index);
    // The per-frame and render calls: the start call first when it has not run; false
    // when the behaviour or its script object is gone after it.
    bool EnsureStarted();
    void CallUpdateMethod(int index);
    // Once started, the walks call the script's Update, FixedUpdate and LateUpdate straight
    // on the script object (the checks CallUpdateMethod makes on every call hold for a member
    // then); before, and for a method the call would refuse, they call the behaviour's own.
    // Set when the behaviour joins the managers and when it starts; cleared when it leaves.
    void SetManagersDirectCalls();
    void ReleaseScriptInstance();
    void UnlinkFromManagers();
    // The camera of the behaviour's game object draws its picture through "OnRenderImage": the
    // entry joins that camera's image filters and leaves them with the behaviour.
    void AddImageFilterToCamera();
    void RemoveImageFilterFromCamera();
    // The script asset m_Script names, resolved thread-safely.
    BrevixScript* ResolveScript() const;
    // The loaded asset m_Script names, without loading it.
    BrevixScript* FindLoadedScript() const;
    bool IsScriptableObjectKind() const;
    template <class TransferFunction>
    void TransferScriptFields(TransferFunction& transfer);

    // What every per-frame call reads comes first, so that it shares the object's first
    // cache line with the class pointer, the script object and the manager flag: the
    // flags fill the tail of the base's fields, the method table follows.
    uint8_t m_DidAwake;
    uint8_t m_DidStart;
    uint8_t m_UseGUILayout;
    uint8_t m_IsBeingDestroyed;
    const ScriptingMethod* m_Methods;
    PPtr<BrevixScript> m_Script;
    EngineString m_Name;
    BrevixScriptCache* m_ScriptCache;
    BehaviourListNode m_UpdateNode;
    BehaviourListNode m_FixedUpdateNode;
    BehaviourListNode m_LateUpdateNode;
    BehaviourListNode m_RenderObjectNode;
    CoroutineList m_Coroutines;
    ObjectGUIState* m_ObjectGUIState = nullptr;
    // Owned; made when a source or listener first asks for the unit.
    AudioCustomFilter* m_AudioCustomFilter = nullptr;
};

// Whether the behaviour with the identifier still exists with its script object: every
// call into script code may destroy either.
bool IsBrevixBehaviourAlive(InstanceID behaviour);
// AttributeHelperEngine.GetRequiredComponents for the class: a script array of types.
ScriptingArray* GetRequiredComponentTypes(ScriptingClassPtr klass);
// The immediate-mode GUI's host (IMGUIManager.h) on the script side: the master event of
// OrmelEngine.Event made current before each event, and the pending user-authorisation
// dialog's behaviour; and the windows' script handles and GUI.CallWindowDelegate
// (GUIWindows.h). Null-safe to install before the script runtime exists.
void InstallScriptIMGUIHost(bool installed);
