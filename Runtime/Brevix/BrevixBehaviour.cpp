/*
 * Binds one script object to a native component, builds it from a script asset or a class, and
 * forwards engine moments to its script methods. The instance, the cache m_ScriptCache and the
 * method table m_Methods taken from that cache change together in RebuildScriptInstance, and table
 * calls are guarded by HasMethod. Joining the managers files list nodes, schedules Start, then
 * runs Awake and the enable method; the delayed call or the first per-frame call runs Start,
 * whichever comes first. Script code can destroy its own behaviour, so the instance ID is taken
 * before a call and checked before members are touched again. The last part installs the hooks
 * through which the scene, the render manager and the activation queue reach script components.
 */
#include "Runtime/Brevix/BrevixBehaviour.h"

#include <atomic>
#include <initializer_list>
#include <utility>

#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Brevix/BrevixBehaviourPropertyBinding.h"
#include "Runtime/Brevix/ScriptingManager.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Brevix/ScriptingStackTrace.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/ImageFilters.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Scene/CallDelayed.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Scene/ObjectActivationQueue.h"
#include "Runtime/Scene/ScriptComponentHooks.h"
#include "Runtime/Core/Transfer/RenamedFields.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Misc/IAudio.h"
#include "Runtime/Misc/ModuleInterfaces.h"

namespace
{
// The start call runs in the first later fixed, dynamic or pre-fixed pass.
const int kStartCallModes = DelayedCallManager::kRunFixedFrameRate | DelayedCallManager::kRunDynamicFrameRate |
                            DelayedCallManager::kRunStartupFrame;
const float kStartCallDelay = -10.0f;
// Bit value 16 of the after-load mode: animation properties were applied.
const int kAfterLoadDidApplyAnimationProperties = 16;

// Stored with release and loaded with acquire, so a thread that sees the pointer also sees the
// filled table behind it. While it is null, TransferScriptFields passes over the script's fields.
std::atomic<const ScriptFieldTransferFunctions*> s_ScriptFieldTransfer{nullptr};

void WarnWithObject(const std::string& text, InstanceID instanceID)
{
    ReportLogMessage(text.c_str(), 0, "", __LINE__, kLogModeWarning, instanceID, 0);
}

BrevixBehaviour* AsBrevixBehaviour(Object* object)
{
    return dynamic_pptr_cast<BrevixBehaviour>(object);
}
}

// Keeps the pointer and no copy, so the table has to stay valid for as long as transfers can run.
// Null switches the transfer of script fields off.
void SetScriptFieldTransferFunctions(const ScriptFieldTransferFunctions* functions)
{
    s_ScriptFieldTransfer.store(functions, std::memory_order_release);
}

// Looks the object up again by ID, because a pointer held across a script call may point to a
// deleted object. An object that still exists but has lost its script object counts as not alive.
bool IsBrevixBehaviourAlive(InstanceID behaviour)
{
    Object* object = FindObjectByInstanceID(behaviour);
    return object != nullptr && object->GetScriptObject() != nullptr;
}

// ---- Construction and destruction ------------------------------------------------------------------

BrevixBehaviour::BrevixBehaviour(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_DidAwake(0), m_DidStart(0), m_UseGUILayout(1), m_IsBeingDestroyed(0), m_Methods(nullptr),
      m_ScriptCache(nullptr), m_UpdateNode(this), m_FixedUpdateNode(this), m_LateUpdateNode(this), m_RenderObjectNode(this)
{
}

// The script's disable and destroy methods are not called from here. RemoveFromManager and
// WillDestroyComponent run them earlier, while the component is still whole.
BrevixBehaviour::~BrevixBehaviour()
{
    // First: the filter stops the source playing its unit, and the unit's release waits for the
    // mixer's block in progress, so no block reads this behaviour once it is gone.
    delete m_AudioCustomFilter;
    m_AudioCustomFilter = nullptr;
    {
        // Readers on the loading thread see the script object under this lock.
        ObjectRegistryAutoLock lock;
        ReleaseScriptInstance();
        StopAllCoroutines();
    }
    UnlinkFromManagers();
    delete m_ObjectGUIState;
}

// The destructor and RebuildScriptInstance both call this under the object registry lock, as other
// threads may be reading the script object. Each pointer is tested and cleared, so a second call
// releases nothing twice.
void BrevixBehaviour::ReleaseScriptInstance()
{
    // Queries by script class answer with the instance and its class.
    Ormel::NoteComponentStructureChange();
    if (GetScriptObject() != nullptr)
        SetScriptObject(nullptr);
    // The table was handed out by the cache, so the pointer is dropped before the cache is given
    // back.
    m_Methods = nullptr;
    if (m_ScriptCache != nullptr)
    {
        m_ScriptCache->Release();
        m_ScriptCache = nullptr;
        // Noted a second time because GetScriptClass answers null only from here on; a query
        // answered since the first note could still carry the old class.
        Ormel::NoteComponentStructureChange();
    }
}

// Makes the filter on first use and reuses it afterwards. The answer is null without an audio
// module, without the script's audio read method, or when the module makes no filter; nothing is
// stored in those cases, so a later call tries again.
FmodDsp* BrevixBehaviour::GetAudioCustomFilter()
{
    IAudio* audio = GetAudioModule();
    if (audio == nullptr)
        return nullptr;
    if (m_AudioCustomFilter == nullptr)
    {
        if (!HasMethod(kAudioFilterReadMethod))
            return nullptr;
        m_AudioCustomFilter = audio->CreateAudioCustomFilter(this);
        if (m_AudioCustomFilter == nullptr)
            return nullptr;
        // A new unit starts bypassed; one made for a behaviour already in its managers would not
        // hear its script until the behaviour left and joined them again.
        if (FmodDsp* unit = audio->GetDSPFromAudioCustomFilter(m_AudioCustomFilter); unit != nullptr && IsAddedToManager())
            audio->SetBypassOnDSP(unit, false);
    }
    return audio->GetOrCreateDSPFromCustomFilter(m_AudioCustomFilter);
}

// Creates nothing. Joining and leaving the managers use this one, since they only switch the
// bypass of a unit that exists and should not give every script a filter.
FmodDsp* BrevixBehaviour::GetAudioCustomFilterIfCreated() const
{
    IAudio* audio = GetAudioModule();
    return audio != nullptr && m_AudioCustomFilter != nullptr ? audio->GetDSPFromAudioCustomFilter(m_AudioCustomFilter)
                                                              : nullptr;
}

// Calls no script method and does not read the game object, which is why the destructor can use it
// too. The nodes are unlinked without asking which of them AddToManager filed, so RemoveFromList
// has to accept a node that is in no list.
void BrevixBehaviour::UnlinkFromManagers()
{
    for (BehaviourListNode* node : {&m_UpdateNode, &m_FixedUpdateNode, &m_LateUpdateNode})
    {
        node->RemoveFromList();
        // The node stores a raw script object and method. Clearing them here keeps a later join
        // from calling into a script that has been replaced in the meantime.
        node->SetDirectCall(nullptr, nullptr, nullptr, 0);
    }
    m_RenderObjectNode.RemoveFromList();
    if (IMGUIManager* gui = GetIMGUIManagerPtr())
        gui->RemoveBehaviour(*this);
    else
        GetGUINode().RemoveFromList();
}

namespace
{
void RenderImageFilterEntry(Ormel::Component* behaviour, RenderTexture* source, RenderTexture* destination)
{
    BrevixBehaviour::RenderImageFilter(behaviour, source, destination);
}

// A camera exactly, not a class derived from it.
Camera* CameraOfGameObject(const Ormel::Component& component)
{
    Ormel::GameObject* gameObject = component.GetGameObject();
    return gameObject != nullptr ? static_cast<Camera*>(gameObject->QueryComponentExactClass(kClassCamera)) : nullptr;
}
} // namespace

// Needs a camera on the same game object and a script with the image method; otherwise nothing is
// added. The two flags come from attributes on that method, and each stays false when the
// scripting manager or the attribute's class is missing.
void BrevixBehaviour::AddImageFilterToCamera()
{
    Camera* camera = CameraOfGameObject(*this);
    if (camera == nullptr || !HasMethod(kRenderImageFilterMethod))
        return;
    const ScriptingMethodPtr method = m_Methods[kRenderImageFilterMethod].method;
    const ScriptingManager* manager = GetScriptingManagerPtr();
    ScriptingClassPtr opaque = manager != nullptr ? manager->GetCommonClasses().imageEffectOpaque : nullptr;
    ScriptingClassPtr toLDR = manager != nullptr ? manager->GetCommonClasses().imageEffectTransformsToLDR : nullptr;
    ImageFilter filter{this, RenderImageFilterEntry, toLDR != nullptr && ScriptMethodHasAttribute(method, toLDR),
                       opaque != nullptr && ScriptMethodHasAttribute(method, opaque)};
    camera->AddImageFilter(filter);
}

// Has to run while the method table is still set, because the first test asks for the method;
// RebuildWithClass therefore leaves the managers before it replaces the script. Both flags are
// passed as false whatever they were when added, so the camera must recognise the entry by
// behaviour and function alone.
void BrevixBehaviour::RemoveImageFilterFromCamera()
{
    if (!HasMethod(kRenderImageFilterMethod))
        return;
    if (Camera* camera = CameraOfGameObject(*this))
        camera->RemoveImageFilter(ImageFilter{this, RenderImageFilterEntry, false, false});
}

// Drops the links, the table and the cache but leaves the script object in place. When
// ReleaseScriptInstance runs later it finds m_ScriptCache null, so the cache is released only
// once.
bool BrevixBehaviour::MainThreadCleanup()
{
    UnlinkFromManagers();
    m_Methods = nullptr;
    if (m_ScriptCache != nullptr)
    {
        m_ScriptCache->Release();
        m_ScriptCache = nullptr;
        Ormel::NoteComponentStructureChange();
    }
    Super::MainThreadCleanup();
    return true;
}

// ---- Names -----------------------------------------------------------------------------------------

const char* BrevixBehaviour::GetName() const
{
    // On a game object the behaviour answers with that object's name; m_Name counts only without
    // one, as for a scriptable object.
    if (Ormel::GameObject* gameObject = GetGameObject())
        return gameObject->GetName();
    return m_Name.c_str();
}

// With a game object this renames the object itself and leaves m_Name as it was. Without one, a
// null name is stored as an empty string, since assigning a null pointer to a string is not
// allowed.
void BrevixBehaviour::SetName(const char* name)
{
    if (Ormel::GameObject* gameObject = GetGameObject())
        gameObject->SetName(name);
    else
        m_Name = name != nullptr ? name : "";
}

// ---- The script ------------------------------------------------------------------------------------

BrevixScript* BrevixBehaviour::ResolveScript() const
{
    return dynamic_pptr_cast<BrevixScript>(ResolveInstanceIDThreadSafe(m_Script.GetInstanceID()));
}

// The name getters use this lookup instead of ResolveScript, and fall back on the cached class
// when it finds nothing.
BrevixScript* BrevixBehaviour::FindLoadedScript() const
{
    return dynamic_pptr_cast<BrevixScript>(FindObjectByInstanceIDLocked(m_Script.GetInstanceID()));
}

ScriptingClassPtr BrevixBehaviour::GetScriptClass() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->GetClass() : nullptr;
}

int BrevixBehaviour::GetScriptKind() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->GetScriptKind() : kScriptKindNotBuilt;
}

// False while no cache is held, because the kind is then kScriptKindNotBuilt.
bool BrevixBehaviour::IsScriptableObjectKind() const
{
    int kind = GetScriptKind();
    return kind == kScriptKindScriptableObject || kind == kScriptKindScriptableObjectOther;
}

// The asset is asked first, so that a script whose class could not be built can still be named in
// a message. With neither asset nor class the name is empty.
EngineString BrevixBehaviour::GetScriptClassName() const
{
    if (BrevixScript* script = FindLoadedScript())
        return script->GetScriptClassName();
    if (ScriptingClassPtr klass = GetScriptClass())
        return ScriptClassName(klass);
    return EngineString();
}

EngineString BrevixBehaviour::GetScriptFullName() const
{
    if (BrevixScript* script = FindLoadedScript())
        return script->GetFullName();
    if (ScriptingClassPtr klass = GetScriptClass())
    {
        // A class Door in namespace Game gives "Game.Door"; without a namespace the result is
        // "Door", with no leading dot.
        EngineString nameSpace = ScriptClassNamespace(klass);
        return nameSpace.empty() ? EngineString(ScriptClassName(klass)) : nameSpace + "." + ScriptClassName(klass);
    }
    return EngineString();
}

// SetScript and SetScriptClass end here when they have nothing to rebuild. It stays silent while a
// class is known or the world is not playing.
void BrevixBehaviour::ReportMissingScript()
{
    if (GetScriptClass() == nullptr && IsWorldPlaying())
        WarnWithObject("The referenced script on this Behaviour is missing!", GetInstanceID());
}

// Compares instance IDs, so setting the same script again keeps the instance and the field values
// it holds. Another ID discards the old instance and builds a new one.
void BrevixBehaviour::SetScript(PPtr<BrevixScript> script, ScriptingObject* scriptObject)
{
    if (script.GetInstanceID() == m_Script.GetInstanceID())
    {
        ReportMissingScript();
        return;
    }
    m_Script = script;
    BrevixScript* asset = ResolveScript();
    // An asset that does not resolve still leads to a rebuild, with a null class, so that the
    // previous script's instance does not live on under the new reference.
    RebuildWithClass(asset != nullptr ? asset->GetClass() : nullptr, scriptObject);
}

// A class that has a usable script asset goes through SetScript, so that m_Script refers to the
// asset and can be transferred. Without such an asset the instance is built with m_Script left
// unchanged. A null class changes nothing.
void BrevixBehaviour::SetScriptClass(ScriptingClassPtr klass, ScriptingObject* scriptObject)
{
    if (klass == nullptr)
    {
        ReportMissingScript();
        return;
    }
    BrevixScript* script = FindRuntimeScript(klass);
    if (script == nullptr)
    {
        RebuildWithClass(klass, scriptObject);
        return;
    }
    if (IsUsableScriptKind(script->GetScriptKind()) && script->GetClass() != nullptr)
    {
        SetScript(PPtr<BrevixScript>(script), scriptObject);
        return;
    }
    // The kind is judged first. A usable kind that gets this far can only have failed the test
    // above by having no class, which is the case the second text reports.
    const char* text = !IsUsableScriptKind(script->GetScriptKind())
                           ? "Instance of %s couldn't be created. The the script class needs to derive from "
                             "ScriptableObject."
                           : "Instance of %s couldn't be created. All script needs to successfully compile first!";
    ErrorString(FormatString(text, ScriptClassName(klass)).c_str());
    // The rebuild goes ahead after the error, so the previous script's instance does not stay in
    // place.
    RebuildWithClass(klass, scriptObject);
}

// Copies which script is used, not the values of its fields: no script object is passed on, so a
// changed script starts from a newly constructed instance. Without an asset on the other side its
// cached class is used.
void BrevixBehaviour::CopyScriptFrom(const BrevixBehaviour& other)
{
    if (BrevixScript* script = other.ResolveScript())
        SetScript(PPtr<BrevixScript>(script), nullptr);
    else
        SetScriptClass(other.GetScriptClass(), nullptr);
}

// Leaving the managers comes first, so the old script gets its disable calls and its image filter
// is taken off the camera while the old method table still answers. Joining again files the nodes
// for the methods the new script has.
void BrevixBehaviour::RebuildWithClass(ScriptingClassPtr klass, ScriptingObject* scriptObject)
{
    const bool wasInManagers = IsAddedToManager();
    if (wasInManagers)
        RemoveFromManager();
    RebuildScriptInstance(klass, scriptObject, ResolveScript());
    if (wasInManagers)
        AddToManager();
}

// The result depends on how far the build gets. An unusable kind leaves a cache without table or
// object; an instance that cannot be allocated leaves cache and table without an object; a
// constructor that throws is logged, and its object stays bound.
void BrevixBehaviour::RebuildScriptInstance(ScriptingClassPtr klass, ScriptingObject* scriptObject,
                                            BrevixScript* script)
{
    {
        // The lock ends with this block, so acquiring the cache and running the script's
        // constructor happen outside it.
        ObjectRegistryAutoLock lock;
        ReleaseScriptInstance();
    }
    // The asset's class wins over the one passed in; klass counts only when m_Script resolves to
    // nothing.
    ScriptingClassPtr cacheClass = script != nullptr ? script->GetClass() : klass;
    // The result is used at once without a null test. A cache must therefore come back even for a
    // null class, with its kind telling that nothing can be built from it.
    m_ScriptCache = AcquireBrevixScriptCache(cacheClass, this);
    Ormel::NoteComponentStructureChange();

    const int kind = m_ScriptCache->GetScriptKind();
    if (!IsUsableScriptKind(kind))
    {
        if (IsWorldPlaying())
            WarnWithObject(GetScriptKindMessage(kind, GetScriptFullName().c_str()), GetInstanceID());
        return;
    }
    m_Methods = m_ScriptCache->GetMethods();

    if (scriptObject != nullptr)
    {
        // An object handed in is bound as it is; running its constructor is left to whoever made
        // it.
        BindScriptObject(scriptObject, this);
        return;
    }
    ScriptingObject* instance = ScriptNewObject(m_ScriptCache->GetClass());
    if (instance == nullptr)
    {
        if (IsWorldPlaying())
            WarnWithObject(FormatString("The script behaviour '%s' could not be instantiated!", GetScriptFullName().c_str()),
                           GetInstanceID());
        return;
    }
    // Bound before the constructor runs, so that engine calls made inside the constructor already
    // find the native side of the object.
    BindScriptObject(instance, this);
    ScriptingObject* exception = nullptr;
    ScriptObjectRunDefaultConstructorChecked(instance, &exception);
    if (exception != nullptr)
        LogScriptException(exception, ScriptObjectInstanceId(instance), "");
}

// ---- Calls ------------------------------------------------------------------------------------------

ScriptingMethod BrevixBehaviour::FindMethod(const char* name) const
{
    // Without a script object the answer is a null method, which callers test with IsNull. The
    // search goes by name through the class hierarchy on each call, unlike the indexed m_Methods
    // table. Static methods are refused but parameters are not, so a caller such as the animation
    // event code has to check the parameter count itself.
    if (GetScriptObject() == nullptr)
        return ScriptingMethod();
    return ScriptingMethod(FindScriptMethodInHierarchy(GetScriptClass(), name, brevix::kFilterRejectStatic));
}

// Answers false when the method threw. The exception is logged and held in the invocation, not
// passed on to the caller; CallAwake uses the answer to switch the behaviour off.
bool BrevixBehaviour::CallMethod(const ScriptingMethod& method)
{
    ScriptingObject* instance = GetScriptObject();
    ScriptingInvocation invocation(method);
    invocation.target = instance;
    invocation.objectInstanceIDContextForException = ScriptObjectInstanceId(instance);
    invocation.logException = true;
    invocation.TrimArgumentsToMethod();
    invocation.InvokeChecked();
    return invocation.lastException == nullptr;
}

// False means either that no such method was found or that it threw. Methods with parameters are
// rejected by the search, so a class that has only Reset(int) counts as having no Reset.
bool BrevixBehaviour::CallMethodByName(const char* name)
{
    ScriptingMethodPtr method =
        FindScriptMethodInHierarchy(GetScriptClass(), name, brevix::kFilterRejectWithParameters);
    if (method == nullptr)
        return false;
    return CallMethod(ScriptingMethod(method));
}

// Inline: the per-frame calls below go through here once per behaviour and frame.
inline void BrevixBehaviour::CallMethodAt(int index)
{
    // Nothing is checked here: the callers ask HasMethod(index) first, since the table can be null
    // and an entry can be empty.
    ScriptingInvocationNoArgs invocation(m_Methods[index]);
    invocation.target = GetScriptObject();
    invocation.objectInstanceIDContextForException = GetInstanceID();
    invocation.Call();
}

void BrevixBehaviour::CallStart()
{
    if (m_DidStart != 0)
        return;
    // Set before any script code runs, so a Main or Start method that leads back here does not
    // start the behaviour twice.
    m_DidStart = 1;
    // Direct calls require m_DidStart, so they can be set up only now for a behaviour that joined
    // its managers earlier.
    SetManagersDirectCalls();
    const InstanceID self = GetInstanceID();
    if (HasMethod(kMainMethod))
    {
        CallMethodOrCoroutine(m_Methods[kMainMethod]);
        // Main may have destroyed the behaviour; reading m_Methods for Start would then touch
        // freed memory.
        if (!IsBrevixBehaviourAlive(self))
            return;
    }
    if (HasMethod(kStartMethod))
        CallMethodOrCoroutine(m_Methods[kStartMethod]);
}

// The same function and instance ID are given to CancelCallDelayed in RemoveFromManager, so the
// two places have to stay in step for the pending call to be found.
void BrevixBehaviour::DelayedStartCall(Object* object, void*)
{
    if (BrevixBehaviour* behaviour = AsBrevixBehaviour(object))
        if (behaviour->GetScriptObject() != nullptr)
            behaviour->CallStart();
}

void BrevixBehaviour::CallAwake()
{
    // Set even when the script has no Awake method, because the flag also decides whether the
    // disable and destroy methods run later.
    m_DidAwake = 1;
    if (!HasMethod(kAwakeMethod))
        return;
    // Awake can destroy the behaviour, so it is looked up again by this ID before SetEnabled
    // touches it.
    const InstanceID self = GetInstanceID();
    bool succeeded = CallMethod(m_Methods[kAwakeMethod]);
    // A failed Awake leaves the behaviour disabled: nothing else of it runs.
    if (!succeeded && FindObjectByInstanceID(self) == this)
        SetEnabled(false);
}

// False means that Start destroyed the behaviour; the caller has to return without reading another
// member.
bool BrevixBehaviour::EnsureStarted()
{
    if (m_DidStart != 0)
        return true;
    const InstanceID self = GetInstanceID();
    CallStart();
    return IsBrevixBehaviourAlive(self);
}

// The checked path to a per-frame method. It runs Start first when the delayed call has not come
// yet, so no Update, FixedUpdate, LateUpdate or render object call precedes Start. After that it
// goes on only if Start left the behaviour alive, enabled and on an active game object.
inline void BrevixBehaviour::CallUpdateMethod(int index)
{
    if (GetScriptObject() == nullptr) [[unlikely]]
        return;
    if (m_DidStart == 0) [[unlikely]]
    {
        if (!EnsureStarted())
            return;
        // A Start that switched its behaviour off, or its game object, is followed by no call.
        if (!GetEnabled() || !IsGameObjectActive())
            return;
    }
    if (!HasMethod(index))
        return;
    // A member of the managers is on an active game object (membership follows activation),
    // so the calls from the managers' walks need not read the game object.
    if (!IsAddedToManager() && !IsGameObjectActive()) [[unlikely]]
        return;
    CallMethodAt(index);
}

namespace
{
// A started member's per-frame method, called from a manager's walk: what
// CallUpdateMethod and CallMethodAt would do once their checks hold.
void CallStartedScriptMethod(void* scriptObject, const void* method, int32_t behaviour)
{
    ScriptingObject* exception = nullptr;
    ScriptInvoke(static_cast<ScriptingMethodPtr>(method), scriptObject, nullptr, &exception);
    if (exception != nullptr) [[unlikely]]
        LogScriptException(exception, behaviour, "");
}
} // namespace

// Before Start has run no node gets a direct call, so the first visit takes the checked path and
// starts the behaviour. The nodes keep copies of the script object and method, which is why this
// runs again on each join and at Start, and why UnlinkFromManagers clears them. A null function
// leaves the node on the checked path.
void BrevixBehaviour::SetManagersDirectCalls()
{
    ScriptingObject* scriptObject = GetScriptObject();
    const bool direct = scriptObject != nullptr && m_DidStart != 0;
    const std::pair<BehaviourListNode*, int> nodes[] = {
        {&m_UpdateNode, kUpdateMethod}, {&m_FixedUpdateNode, kFixedUpdateMethod}, {&m_LateUpdateNode, kLateUpdateMethod}};
    for (const auto& [node, index] : nodes)
    {
        ScriptingMethodPtr method = direct && HasMethod(index) ? m_Methods[index].method : nullptr;
        // A method with parameters is refused, and reported, on every call by the full path.
        if (method != nullptr && ScriptMethodTakesMoreThan(method, 0))
            method = nullptr;
        node->SetDirectCall(method != nullptr ? &CallStartedScriptMethod : nullptr, scriptObject, method,
                            GetInstanceID());
    }
}

void BrevixBehaviour::CallOnRenderObject()
{
    // The render object node gets no direct call, so this method goes through all the checks each
    // time.
    CallUpdateMethod(kRenderObjectMethod);
}

void BrevixBehaviour::RenderImageFilter(Object* object, Object* source, Object* destination)
{
    BrevixBehaviour* behaviour = AsBrevixBehaviour(object);
    // The order of the tests matters. When EnsureStarted answers false the behaviour may be gone,
    // and the short circuit keeps HasMethod from reading it. Returning here calls no script, so
    // nothing is drawn into the destination by this behaviour.
    if (behaviour == nullptr || behaviour->GetScriptObject() == nullptr || !behaviour->EnsureStarted() ||
        !behaviour->HasMethod(kRenderImageFilterMethod))
        return;
    ScriptingInvocation invocation(behaviour->m_Methods[kRenderImageFilterMethod]);
    invocation.target = behaviour->GetScriptObject();
    invocation.objectInstanceIDContextForException = behaviour->GetInstanceID();
    invocation.AddObject(ScriptObjectFor(source));
    invocation.AddObject(ScriptObjectFor(destination));
    invocation.Call();
}

void BrevixBehaviour::Update()
{
    CallUpdateMethod(kUpdateMethod);
}

void BrevixBehaviour::FixedUpdate()
{
    CallUpdateMethod(kFixedUpdateMethod);
}

void BrevixBehaviour::LateUpdate()
{
    CallUpdateMethod(kLateUpdateMethod);
}

// ---- Life cycle ----------------------------------------------------------------------------------------

void BrevixBehaviour::AfterLoad(AfterLoadMode mode)
{
    // Which messages the behaviour handles depends on its script, so the game object's record is
    // refreshed before any script method below can run.
    if (Ormel::GameObject* gameObject = GetGameObject())
        gameObject->UpdateSupportedMessages();

    if (GetScriptObject() != nullptr)
    {
        const InstanceID self = GetInstanceID();
        const bool active = IsGameObjectActive();
        // The mode is a set of bits: 17 & 16 gives 16 and the method is called, while 1 & 16 gives
        // 0 and it is skipped.
        if ((mode & kAfterLoadDidApplyAnimationProperties) != 0 && active &&
            HasMethod(kDidApplyAnimationPropertiesMethod))
        {
            CallMethodAt(kDidApplyAnimationPropertiesMethod);
            if (!IsBrevixBehaviourAlive(self))
                return;
        }
        // Enabled on an active game object: joining the managers calls Awake.
        if (!(GetEnabled() && active) && m_DidAwake == 0)
        {
            // Three cases are left. A disabled component on an active game object gets Awake now
            // but no enable call; a component on an inactive one waits; a scriptable object gets
            // both Awake and its enable method here. The m_DidAwake test keeps a repeated load
            // from running them again.
            const bool scriptableObject = IsScriptableObjectKind();
            if (active || scriptableObject)
            {
                CallAwake();
                if (!IsBrevixBehaviourAlive(self))
                    return;
            }
            if (scriptableObject && HasMethod(kOnEnableMethod))
            {
                CallMethodAt(kOnEnableMethod);
                if (!IsBrevixBehaviourAlive(self))
                    return;
            }
        }
    }
    Behaviour::AfterLoad(mode);
}

void BrevixBehaviour::AddToManager()
{
    // Without an instance, for example when the script is missing, nothing is filed and no script
    // method can run.
    if (GetScriptObject() == nullptr)
        return;
    const InstanceID self = GetInstanceID();
    // Start runs once: a behaviour that has started would only be handed a call that does
    // nothing (a text switched off and on every frame would schedule and cancel one each time).
    if (m_DidStart == 0 && (HasMethod(kStartMethod) || HasMethod(kMainMethod)))
        if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
            calls->CallDelayed(DelayedStartCall, self, nullptr, nullptr, kStartCallModes, kStartCallDelay, 0.0f);

    BrevixScript* script = ResolveScript();
    // No asset counts as order 0, the same default ScriptExecutionOrderOf gives the activation
    // queue, so both sort such a behaviour alike.
    const int32_t order = script != nullptr ? script->GetExecutionOrder() : 0;
    // UnlinkFromManagers cleared the direct calls, so a behaviour that started earlier gets them
    // back here, before its nodes are filed.
    SetManagersDirectCalls();
    if (HasMethod(kUpdateMethod))
        GetBehaviourManager().AddBehaviour(m_UpdateNode, order);
    if (HasMethod(kFixedUpdateMethod))
        GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, order);
    if (HasMethod(kLateUpdateMethod))
        GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, order);
    if (HasMethod(kRenderObjectMethod))
        if (RenderManager* renderManager = GetRenderManagerPtr())
            renderManager->AddOnRenderObject(m_RenderObjectNode);
    if (HasMethod(kGUIMethod))
        if (IMGUIManager* gui = GetIMGUIManagerPtr())
            gui->AddBehaviour(GetGUINode());

    if (m_DidAwake == 0)
    {
        CallAwake();
        // A behaviour that Awake destroyed, or that is disabled after it, gets no enable call,
        // image filter or audio from the rest of this method.
        if (!IsBrevixBehaviourAlive(self) || !GetEnabled())
            return;
    }
    // Awake may have deactivated the game object without disabling the behaviour, so the activity
    // is asked again.
    if (HasMethod(kOnEnableMethod) && IsGameObjectActive())
    {
        CallMethodAt(kOnEnableMethod);
        if (!IsBrevixBehaviourAlive(self) || !GetEnabled())
            return;
    }
    // The image filter and the audio unit come last, once the enable method has returned and left
    // the behaviour alive and enabled.
    AddImageFilterToCamera();
    // A unit is answered only when there is an audio module, so the module needs no test of its
    // own here.
    if (FmodDsp* unit = GetAudioCustomFilterIfCreated())
        GetAudioModule()->SetBypassOnDSP(unit, false);
}

// Takes the behaviour out of the lists, the camera and the audio mix before its disable methods
// run. Those methods may destroy it, so each is followed by a check, and the pending Start is
// cancelled only for a behaviour that is still alive.
void BrevixBehaviour::RemoveFromManager()
{
    UnlinkFromManagers();
    if (GetScriptObject() == nullptr)
        return;
    // Here, not with the other lists: the destructor unlinks too, when the game object may be
    // gone; a behaviour leaves its managers before it is destroyed.
    RemoveImageFilterFromCamera();
    if (FmodDsp* unit = GetAudioCustomFilterIfCreated())
        GetAudioModule()->SetBypassOnDSP(unit, true);
    const InstanceID self = GetInstanceID();
    // A behaviour that never had its Awake gets no disable call either, so scripts see the two in
    // pairs.
    if (m_DidAwake != 0)
    {
        if (HasMethod(kOnDisableMethod))
        {
            CallMethodAt(kOnDisableMethod);
            if (!IsBrevixBehaviourAlive(self))
                return;
        }
        if (HasMethod(kOnDisableInternalMethod))
        {
            CallMethodAt(kOnDisableInternalMethod);
            if (!IsBrevixBehaviourAlive(self))
                return;
        }
    }
    // A behaviour switched off before its first pass must not be started while disabled. The next
    // AddToManager schedules a new call as long as m_DidStart is still 0, and cancelling here
    // keeps two from being pending.
    if (HasMethod(kStartMethod) || HasMethod(kMainMethod))
        if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
            calls->CancelCallDelayed(self, DelayedStartCall, nullptr, nullptr);
}

void BrevixBehaviour::Deactivate(DeactivateOperation operation)
{
    // RemoveFromManager does not stop coroutines, so merely leaving the managers lets them go on;
    // they end here and in the destructor.
    StopAllCoroutines();
    Super::Deactivate(operation);
}

void BrevixBehaviour::WillDestroyComponent()
{
    // The flag is set before any script code runs and is not cleared here. A disable or destroy
    // method that asks for the destruction of its own object again therefore ends in this error
    // instead of running the sequence a second time.
    if (m_IsBeingDestroyed != 0)
    {
        ReportLogMessage("DestroyImmediate should not be called on the same game object when destroying a "
                         "BrevixBehaviour",
                         0, "", __LINE__, kLogModeError, GetInstanceID(), 0);
        return;
    }
    m_IsBeingDestroyed = 1;
    Super::WillDestroyComponent();
    // Without Awake there is no destroy call: a component whose game object was never active goes
    // without its script hearing of it.
    if (GetScriptObject() == nullptr || m_DidAwake == 0)
        return;
    const InstanceID self = GetInstanceID();
    // Components get their disable methods from RemoveFromManager; a scriptable object gets them
    // here, just before its destroy method.
    if (IsScriptableObjectKind())
        CallScriptableObjectDisable();
    if (IsBrevixBehaviourAlive(self) && HasMethod(kOnDestroyMethod))
        CallMethodAt(kOnDestroyMethod);
}

// The script's Reset method runs only while the world is not playing. A script without one is
// passed over quietly, since CallMethodByName just answers false.
void BrevixBehaviour::ResetDefaults()
{
    Super::ResetDefaults();
    if (GetScriptObject() != nullptr && !IsWorldPlaying())
        CallMethodByName("Reset");
}

// False tells the caller that a disable method destroyed the object, so its pointer must not be
// used again. A component, or an object without instance or script asset, has no method called
// here.
bool BrevixBehaviour::DisableBeforeUnload()
{
    if (GetScriptObject() == nullptr || ResolveScript() == nullptr)
        return true;
    const InstanceID self = GetInstanceID();
    if (IsScriptableObjectKind())
        CallScriptableObjectDisable();
    return IsBrevixBehaviourAlive(self);
}

// The first method may destroy the object, so its life is checked before the second. The second
// may do so too, which is why both callers check again afterwards.
void BrevixBehaviour::CallScriptableObjectDisable()
{
    const InstanceID self = GetInstanceID();
    if (HasMethod(kOnDisableMethod))
        CallMethodAt(kOnDisableMethod);
    if (IsBrevixBehaviourAlive(self) && HasMethod(kOnDisableInternalMethod))
        CallMethodAt(kOnDisableInternalMethod);
}

// The answer comes from a script method that is given the class's type object. It is null without
// a scripting manager, a class or that method, so callers have to cope with a null array.
ScriptingArray* GetRequiredComponentTypes(ScriptingClassPtr klass)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (manager == nullptr || klass == nullptr || manager->GetCommonClasses().getRequiredComponents == nullptr)
        return nullptr;
    ScriptingInvocation invocation(manager->GetCommonClasses().getRequiredComponents);
    invocation.AddObject(ScriptClassTypeObject(klass));
    return static_cast<ScriptingArray*>(invocation.Call());
}

// ---- Transfer -----------------------------------------------------------------------------------------

template <class TransferFunction>
void BrevixBehaviour::TransferScriptFields(TransferFunction& transfer)
{
    const ScriptFieldTransferFunctions* functions = s_ScriptFieldTransfer.load(std::memory_order_acquire);
    if (functions == nullptr)
        return;
    // The branch is chosen at compile time from the transfer's type. Whatever is not a type tree,
    // read or write transfer falls to the remap function, so a new transfer type needs a branch of
    // its own unless remapping suits it.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeBuilder>)
    {
        if (functions->typeTree != nullptr)
            functions->typeTree(*this, transfer);
    }
    else if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
    {
        if (functions->read != nullptr)
            functions->read(*this, transfer);
    }
    else if constexpr (std::is_same_v<TransferFunction, BinaryWriteTransfer>)
    {
        if (functions->write != nullptr)
            functions->write(*this, transfer);
    }
    else if (functions->remap != nullptr)
        functions->remap(*this, transfer);
}

// The script reference has to come before the script's fields. On reading, SetScript builds the
// instance from it, and the fields are then read into that instance.
template <class TransferFunction>
void BrevixBehaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // A copy is transferred so that m_Script still holds the old ID when SetScript compares. Going
    // from ID 10 to ID 40, the difference triggers the rebuild; read straight into m_Script, both
    // would be 40 and no instance would be built.
    PPtr<BrevixScript> script = m_Script;
    transfer.Transfer(script, "m_Script");
    if constexpr (TransferFunction::kIsReading)
        SetScript(script, nullptr);
    else if constexpr (std::is_same_v<TransferFunction, ReferenceRemapTransfer>)
    {
        // A remap rebuilds the script only when it writes IDs back and this one really changed;
        // otherwise the instance and its values stay.
        if (transfer.IsWritingBack() && script.GetInstanceID() != m_Script.GetInstanceID())
            SetScript(script, nullptr);
    }
    transfer.Transfer(m_Name, "m_Name", kHideInEditorMask);
    // Without an instance there is nothing to hold the script's fields, so they are passed over.
    if (GetScriptObject() != nullptr)
        TransferScriptFields(transfer);
}

ORMEL_IMPLEMENT_TRANSFER(BrevixBehaviour)

// ---- Class set-up ------------------------------------------------------------------------------------

namespace
{
BrevixBehaviourPropertyBinding* s_EnabledBinding;

void InitializeBrevixBehaviourClass()
{
    RegisterScriptMessageHandler(kClassBrevixBehaviour, BrevixBehaviour::HandleEngineMessage,
                                 BrevixBehaviour::CanHandleEngineMessage);
    RegisterRenamedField("GUISkin", "customStyles", "m_CustomStyles");
    RegisterRenamedField("BrevixBehaviour", "m_EditorClassIdentifier", "m_ScriptingClassIdentifier");
    s_EnabledBinding = CreateBrevixBehaviourPropertyBinding();
}

void CleanupBrevixBehaviourClass()
{
    ReleaseCoroutinesHeldByScript();
    DestroyBrevixBehaviourPropertyBinding(s_EnabledBinding);
    s_EnabledBinding = nullptr;
}

int ScriptKindOfAsset(Object* script)
{
    BrevixScript* asset = dynamic_pptr_cast<BrevixScript>(script);
    return asset != nullptr ? asset->GetScriptKind() : (int)kScriptKindNotBuilt;
}

ScriptingClassPtr ClassOfAsset(Object* script)
{
    BrevixScript* asset = dynamic_pptr_cast<BrevixScript>(script);
    return asset != nullptr ? asset->GetClass() : nullptr;
}

void SetScriptOfBehaviour(Object* behaviour, Object* script)
{
    if (BrevixBehaviour* target = AsBrevixBehaviour(behaviour))
        target->SetScript(PPtr<BrevixScript>(dynamic_pptr_cast<BrevixScript>(script)), nullptr);
}

// The activation queue wakes script behaviours in their script's execution order.
int ScriptExecutionOrderOf(Object& behaviour)
{
    BrevixBehaviour* target = AsBrevixBehaviour(&behaviour);
    BrevixScript* script = target != nullptr ? dynamic_pptr_cast<BrevixScript>(PPtrToObject(target->GetScript().GetInstanceID()))
                                             : nullptr;
    return script != nullptr ? script->GetExecutionOrder() : 0;
}

// AttributeHelperEngine's class question for the component rules: the type's class.
ScriptingClassPtr ParentTypeDisallowingMultipleInclusion(ScriptingClassPtr klass)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    ScriptingMethodPtr method =
        manager != nullptr ? manager->GetCommonClasses().getParentTypeDisallowingMultipleInclusion : nullptr;
    if (method == nullptr || klass == nullptr)
        return nullptr;
    ScriptingInvocation invocation(method);
    invocation.AddObject(ScriptClassTypeObject(klass));
    return ScriptClassOfTypeObject(invocation.Call());
}

void RequiredComponents(ScriptingClassPtr klass, dynamic_array<ScriptingClassPtr>& result)
{
    // The array can be null, for instance without a scripting manager; the loop then relies on
    // ScriptArrayLength giving 0 for it.
    ScriptingArray* types = GetRequiredComponentTypes(klass);
    for (uint32_t i = 0; i < ScriptArrayLength(types); ++i)
        result.push_back(ScriptClassOfTypeObject(ScriptArrayGetObject(types, (int32_t)i)));
}

// The class's run-time script asset, made when the class has none yet.
BrevixScript* FindOrCreateRuntimeScript(ScriptingClassPtr klass)
{
    BrevixScript* script = FindRuntimeScript(klass);
    return script != nullptr ? script : CreateBrevixScriptForClass(klass);
}

// The scene's component rules, destruction and cloning reach script components through
// these. A component added by a script type without a script asset gets a new asset for
// the class, which the next add of that type finds.
const ScriptComponentHooks kScriptComponentHooks = {
    [](ScriptingClassPtr klass) -> Object* { return FindRuntimeScript(klass); },
    [](const char* name) -> Object* { return FindRuntimeScriptByName(name); },
    ScriptKindOfAsset,
    [](Object* script) {
        // Each entry of this table is bound by its position, so the entries must keep the order in
        // which ScriptComponentHooks declares its members.
        BrevixScript* asset = dynamic_pptr_cast<BrevixScript>(script);
        return asset != nullptr && asset->IsEditorScript();
    },
    ClassOfAsset,
    [](ScriptingClassPtr klass) { return ScriptClassName(klass); },
    [](ScriptingClassPtr klass) { return ScriptClassNamespace(klass); },
    [](ScriptingClassPtr klass, ScriptingClassPtr base) { return ScriptClassIsSubclassOf(klass, base); },
    [](ClassID classID) -> ScriptingClassPtr {
        ScriptingManager* manager = GetScriptingManagerPtr();
        return manager != nullptr ? manager->ClassForNativeClassId(classID) : nullptr;
    },
    ParentTypeDisallowingMultipleInclusion,
    RequiredComponents,
    [](Object* component) -> Object* {
        BrevixBehaviour* target = AsBrevixBehaviour(component);
        return target != nullptr ? dynamic_pptr_cast<BrevixScript>(PPtrToObject(target->GetScript().GetInstanceID()))
                                 : nullptr;
    },
    [](Object* component) -> ScriptingClassPtr {
        BrevixBehaviour* target = AsBrevixBehaviour(component);
        return target != nullptr ? target->GetScriptClass() : nullptr;
    },
    SetScriptOfBehaviour,
    [](Object* component, ScriptingClassPtr klass) {
        BrevixBehaviour* target = AsBrevixBehaviour(component);
        if (target == nullptr)
            return;
        // A null class creates no asset and goes on to SetScriptClass, which at most warns and
        // leaves the current script in place. A class without an asset gets one here, so the
        // component ends up with a script reference.
        BrevixScript* script = klass != nullptr ? FindOrCreateRuntimeScript(klass) : nullptr;
        if (script != nullptr)
            target->SetScript(PPtr<BrevixScript>(script), nullptr);
        else
            target->SetScriptClass(klass, nullptr);
    },
    [](Object* component) {
        BrevixBehaviour* target = AsBrevixBehaviour(component);
        return target != nullptr && target->IsBeingDestroyed();
    },
    [](ScriptingClassPtr klass) {
        ScriptingManager* manager = GetScriptingManagerPtr();
        ScriptingClassPtr behaviourClass = manager != nullptr ? manager->GetCommonClasses().brevixBehaviour : nullptr;
        return klass != nullptr && behaviourClass != nullptr && ScriptClassIsSubclassOf(klass, behaviourClass);
    },
    [](ScriptingClassPtr klass) -> Object* { return klass != nullptr ? FindOrCreateRuntimeScript(klass) : nullptr; },
};

void CallOnRenderObjectOf(Behaviour& behaviour)
{
    // The cast is unchecked, so only script behaviours may be in the render manager's list;
    // AddToManager files m_RenderObjectNode there.
    static_cast<BrevixBehaviour&>(behaviour).CallOnRenderObject();
}

// The comma expression runs the three installers while static objects are initialised, and the
// constant exists only to carry that initialiser. The order between source files is not fixed at
// that time, so the installers must not depend on static objects constructed elsewhere.
const bool s_HooksInstalled = (RenderManager::SetOnRenderObjectCall(CallOnRenderObjectOf),
                               SetScriptComponentHooks(&kScriptComponentHooks),
                               SetScriptExecutionOrderFunction(ScriptExecutionOrderOf), true);
}

ORMEL_IMPLEMENT_CLASS(BrevixBehaviour, InitializeBrevixBehaviourClass, nullptr, CleanupBrevixBehaviourClass);
