/*
 * Destroys game objects, components and other objects, either through checked calls that refuse
 * and log an error, or through unchecked ones that go straight to the work. A component is
 * deactivated, warned, taken off its game object's list and deleted by itself. A whole hierarchy
 * goes in phases: deactivate the root, mark and warn its members, detach it from its parent,
 * collect the members into one list, then delete that list under a single registry lock. Scripts
 * may run during deactivation and the warnings, so lists and pointers used after them are read or
 * tested again.
 */
#include "Runtime/Scene/GameObjectDestruction.h"

#include "Runtime/Core/BaseClasses/GameManager.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Scene/ComponentRequirement.h"
#include "Runtime/Scene/HierarchyWalk.h"
#include "Runtime/Scene/ScriptComponentHooks.h"
#include "Runtime/Scene/Transform.h"

using Ormel::Component;
using Ormel::GameObject;

namespace
{
const char* const kDestroyedTwice =
    "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
const char* const kGameObjectWhileActivating = "Cannot destroy GameObject while it is being activated or deactivated.";

// A null object is reported as identifier 0, so the message is tied to no object.
void LogError(const std::string& message, const Object* object)
{
    ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, object != nullptr ? object->GetInstanceID() : 0, 0);
}

// Null when no script hooks are installed, the component is null, or its class does not derive
// from the script behaviour class. A non-null result therefore implies that the hooks exist.
ScriptingClassPtr ScriptClassOf(Object* component)
{
    const ScriptComponentHooks* hooks = GetScriptComponentHooks();
    if (hooks == nullptr || component == nullptr || !component->IsDerivedFrom(kClassBrevixBehaviour))
        return nullptr;
    return hooks->componentScriptClass(component);
}

// Compares the pointer without following it, so it may be given an object that a handler has
// already deleted. The identifier has to be read before the handler runs, as it can't be read from
// a deleted object.
bool StillExists(InstanceID identifier, const Object* object)
{
    return FindObjectByInstanceID(identifier) == object;
}

// The component leaves its game object and is deleted: deactivated first when the game
// object is active, warned, taken off the list. Handlers may destroy it on the way.
void RemoveAndDeleteComponent(Component& component, GameObject& gameObject)
{
    // Taken while the component is certainly alive; both tests below depend on it.
    InstanceID identifier = component.GetInstanceID();
    if (gameObject.IsActiveInHierarchy())
    {
        component.Deactivate(kWillDestroySingleComponentDeactivate);
        if (!StillExists(identifier, &component))
            return;
    }
    component.WillDestroyComponent();
    if (!StillExists(identifier, &component))
        return;
    // The index is looked up only now because the handlers above may have added or removed
    // components, which shifts the entries. A component missing from the list is reported but
    // still deleted.
    int index = gameObject.GetComponentIndex(&component);
    if (index == -1)
        ErrorString("Component Removing internal failure");
    else
        gameObject.RemoveComponentAtIndex(index);
    DeleteObject(&component);
}

// The refusals run in a fixed order, and the first that applies ends the call with nothing
// removed. Force skips only the CanRemoveComponent test; the other refusals hold with it too.
void DestroyComponentChecked(Component& component, bool force)
{
    const ScriptComponentHooks* hooks = GetScriptComponentHooks();
    if (hooks != nullptr && hooks->destroyStarted != nullptr && component.IsDerivedFrom(kClassBrevixBehaviour) &&
        hooks->destroyStarted(&component))
    {
        LogError(kDestroyedTwice, nullptr);
        return;
    }
    GameObject* gameObject = component.GetGameObject();
    // Without a game object there is no list to leave and no activity to end, so the component is
    // only warned and deleted. This comes before the immediate-destruction test, which thus
    // doesn't apply to it.
    if (gameObject == nullptr)
    {
        component.WillDestroyComponent();
        DeleteObject(&component);
        return;
    }
    if (IsImmediateDestroyForbidden())
    {
        LogError("Destroying components immediately is not permitted during physics trigger/contact, animation event "
                 "callbacks or OnValidate. You must use Destroy instead.",
                 &component);
        return;
    }
    // The game object's own destruction already has this component among its members; deleting it
    // here as well would leave that destruction with a dead pointer.
    if (gameObject->IsDestroying())
    {
        LogError(kDestroyedTwice, nullptr);
        return;
    }
    if (gameObject->IsActivating())
    {
        LogError("Cannot destroy Component while GameObject is being activated or deactivated.", gameObject);
        return;
    }
    if (!force)
    {
        std::string errorText;
        // A refusal may come without a text, when the component is not in its game object's list;
        // then nothing is logged.
        if (!CanRemoveComponent(component, errorText))
        {
            if (!errorText.empty())
                LogError(errorText, &component);
            return;
        }
    }
    // CanRemoveComponent refuses only the exact Transform class, so a RectTransform needs its own
    // test, and it stands outside the force condition.
    if (component.GetClassID() == kClassRectTransform)
    {
        LogError(FormatString("Can't destroy RectTransform component of '%s'. If you want to destroy the game object, "
                              "please call 'Destroy' on the game object instead. Destroying the RectTransform component "
                              "is not allowed.",
                              gameObject->GetName()),
                 &component);
        return;
    }
    RemoveAndDeleteComponent(component, *gameObject);
}

void DestroyGameObjectChecked(GameObject& gameObject)
{
    if (IsImmediateDestroyForbidden())
    {
        LogError("Destroying GameObjects immediately is not permitted during physics trigger/contact, animation event "
                 "callbacks or OnValidate. You must use Destroy instead.",
                 &gameObject);
        return;
    }
    if (gameObject.IsDestroying())
    {
        LogError(kDestroyedTwice, nullptr);
        return;
    }
    Transform* transform = gameObject.GetTransform();
    Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
    GameObject* parentGameObject = parent != nullptr ? parent->GetGameObject() : nullptr;
    // The parent is tested too because the activation walk keeps a game object marked until its
    // children are done. Removing a child in that time would change the child list the walk is
    // working through.
    if (gameObject.IsActivating() || (parentGameObject != nullptr && parentGameObject->IsActivating()))
    {
        LogError(kGameObjectWhileActivating, &gameObject);
        return;
    }
    DestroyGameObjectHierarchy(gameObject);
}

// Each game object before its children. Scripts run in the components' warnings, so the
// counts are only a first size for the list. The children are read afresh each time: a
// handler may have destroyed one. The walk keeps its own stack: hierarchies of any depth.
void MarkHierarchy(GameObject& root, size_t& count)
{
    auto mark = [&](GameObject& gameObject) {
        if (gameObject.IsActivating())
        {
            LogError(kGameObjectWhileActivating, &gameObject);
            return false;
        }
        gameObject.WillDestroyGameObject();
        // Counted after the warning, so components added by the game object's own handlers are
        // included. The extra one is for the game object: a root with 3 components and a child
        // with 2 give 4 + 3 = 7.
        count += (size_t)gameObject.GetComponentCount() + 1;
        return true;
    };
    Transform* transform = root.GetTransform();
    // With no transform there are no children to reach, so the root is the whole hierarchy.
    if (transform == nullptr)
    {
        mark(root);
        return;
    }
    WalkHierarchyPreOrder(*transform, [&](Transform& level) {
        GameObject* gameObject = &level == transform ? &root : level.GetGameObject();
        return gameObject != nullptr && mark(*gameObject);
    });
}

// A list of one destruction's objects, inline on the caller's stack for a small hierarchy (a
// race destroys a picked coin or a spent effect every few seconds: a list in memory of its own
// was an allocation each time), in memory of the label beyond.
template <class T, size_t InlineCount>
class InlineFirstList
{
public:
    explicit InlineFirstList(MemoryLabel label) : m_Spill(label) {}
    InlineFirstList(const InlineFirstList&) = delete;
    InlineFirstList& operator=(const InlineFirstList&) = delete;

    // A size that fits the inline array needs no action while the list is still inline.
    void reserve(size_t count)
    {
        if (m_Spilled)
            m_Spill.reserve(count);
        else if (count > InlineCount)
            SpillInto(count);
    }
    void push_back(T value)
    {
        if (!m_Spilled && m_Count < InlineCount)
        {
            m_Inline[m_Count++] = value;
            return;
        }
        // Reached only with the inline array full, so the new capacity is twice InlineCount: the
        // 33rd push into a DestroyList reserves 64.
        if (!m_Spilled)
            SpillInto(m_Count * 2);
        m_Spill.push_back(value);
    }
    // The list must not be empty: at a count of 0 the unsigned decrement would wrap round. The
    // same holds for back.
    void pop_back()
    {
        if (m_Spilled)
            m_Spill.pop_back();
        else
            --m_Count;
    }
    T& back() { return data()[size() - 1]; }
    bool empty() const { return size() == 0; }
    size_t size() const { return m_Spilled ? m_Spill.size() : m_Count; }
    T* data() { return m_Spilled ? m_Spill.data() : m_Inline; }
    T* begin() { return data(); }
    T* end() { return data() + size(); }

private:
    // The capacity must be at least m_Count; both callers pass more.
    void SpillInto(size_t capacity)
    {
        m_Spill.reserve(capacity);
        m_Spill.assign(m_Inline, m_Inline + m_Count);
        m_Spilled = true;
    }

    T m_Inline[InlineCount];
    // Counts the inline elements only. It is no longer updated once the list has spilled, so size
    // must be asked instead.
    size_t m_Count = 0;
    bool m_Spilled = false;
    dynamic_array<T> m_Spill;
};

typedef InlineFirstList<Object*, 32> DestroyList;
typedef InlineFirstList<GameObject*, 16> GameObjectStack;

void AppendToDestroyList(DestroyList& list, Object* object)
{
    if (object == nullptr)
        return;
    // As DeleteObject does: the file link goes before the batch takes the registry lock.
    ForgetPersistentObject(object);
    list.push_back(object);
}

// Deepest first: the children's subtrees, then the components in list order, then the
// game object. A member being activated is cut loose and survives as a root. Each game
// object's children are taken before any of them is detached. Without recursion: the
// game objects are met parents first, children in reverse order, and listed backwards.
void CollectHierarchy(GameObject& root, DestroyList& list)
{
    GameObjectStack pending(kMemTempAlloc);
    pending.push_back(&root);
    GameObjectStack met(kMemTempAlloc);
    while (!pending.empty())
    {
        GameObject* gameObject = pending.back();
        pending.pop_back();
        if (gameObject->IsActivating())
        {
            if (Transform* transform = gameObject->GetTransform())
            {
                // Its children are not pushed, so its whole subtree survives with it. The parent
                // link is also set to null directly, as the parent may be deleted in this batch
                // and the survivor must not point to it.
                transform->DetachFromParent(true);
                transform->GetFatherInternal() = nullptr;
            }
            LogError(kGameObjectWhileActivating, gameObject);
            continue;
        }
        met.push_back(gameObject);
        if (Transform* transform = gameObject->GetTransform())
            for (int i = 0; i < transform->GetChildCount(); ++i)
                if (Transform* child = transform->GetChild(i))
                    if (GameObject* childGameObject = child->GetGameObject())
                        pending.push_back(childGameObject);
    }
    // For a root R with children A and B, where A has a child C, the game objects are met as R, B,
    // A, C. Read backwards that gives C, A, B, R, so children precede their parent and siblings
    // keep their order.
    for (size_t at = met.size(); at-- > 0;)
    {
        GameObject& gameObject = *met.data()[at];
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            AppendToDestroyList(list, gameObject.GetComponentAtIndex(i));
        AppendToDestroyList(list, &gameObject);
    }
}

// One lock covers the batch. Each object is unregistered before its memory is freed, so the
// registry never leads to a freed object. Null entries occur when an identifier was not found.
void DeleteObjectsInList(DestroyList& list)
{
    ObjectRegistryAutoLock lock;
    for (Object* object : list)
        if (object != nullptr)
        {
            Object::UnregisterAndNotify(object);
            Object::DestructAndFree(object);
        }
}
}

namespace
{
// An asset bundle owns the streamed data its assets come from: it goes only through
// AssetBundle.UnloadBundle, never through a plain immediate destruction.
bool RefuseDestroyingAssetBundle(Object* object)
{
    if (!object->IsDerivedFrom(kClassAssetBundle))
        return false;
    ReportLogMessage("Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to destroy an asset bundle.",
                     0, "", __LINE__, kLogModeError, object->GetInstanceID(), 0);
    return true;
}
}

void DestroyObjectImmediateChecked(Object* object, bool force)
{
    if (object == nullptr || RefuseDestroyingAssetBundle(object))
        return;
    if (Component* component = dynamic_pptr_cast<Component>(object))
        DestroyComponentChecked(*component, force);
    else if (GameObject* gameObject = dynamic_pptr_cast<GameObject>(object))
        DestroyGameObjectChecked(*gameObject);
    else
        DeleteObject(object);
}

// Makes none of the checks of DestroyObjectImmediateChecked: asset bundles, required components,
// transforms and game objects being activated are not refused here. The caller must know that the
// destruction is allowed.
void DestroyObjectHighLevel(Object* object)
{
    if (object == nullptr)
        return;
    if (GameObject* gameObject = dynamic_pptr_cast<GameObject>(object))
        DestroyGameObjectHierarchy(*gameObject);
    else if (Component* component = dynamic_pptr_cast<Component>(object))
    {
        if (GameObject* owner = component->GetGameObject())
            RemoveAndDeleteComponent(*component, *owner);
        else
        {
            component->WillDestroyComponent();
            DeleteObject(component);
        }
    }
    else
        DeleteObject(object);
}

// Returns false with errorText untouched when the component is not in a game object's list, so the
// caller should pass an empty string to tell this from a refusal with a reason.
bool CanRemoveComponent(Component& component, std::string& errorText)
{
    GameObject* gameObject = component.GetGameObject();
    if (gameObject == nullptr || gameObject->GetComponentIndex(&component) == -1)
        return false;
    ClassID removedClass = component.GetClassID();
    if (removedClass == kClassTransform)
    {
        errorText = FormatString("Can't destroy Transform component of '%s'. If you want to destroy the game object, please "
                                 "call 'Destroy' on the game object instead. Destroying the transform component is not "
                                 "allowed.",
                                 gameObject->GetName());
        return false;
    }

    // Requirements match by exact class; script requirements are not consulted.
    ScriptingClassPtr removedScript = removedClass == kClassBrevixBehaviour ? ScriptClassOf(&component) : nullptr;
    std::string dependants;
    int sameKind = 0;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        ClassID classID = gameObject->GetComponentClassIDAtIndex(i);
        const ComponentClassList& required = GetRequiredComponents(classID);
        for (ClassID requiredClass : required)
            if (requiredClass == removedClass)
            {
                if (!dependants.empty())
                    dependants += ", ";
                dependants += ClassIDToClassName(classID);
                // A dependant is named once, even if its requirements list the class several
                // times.
                break;
            }
        if (removedClass == kClassBrevixBehaviour)
        {
            ScriptingClassPtr script =
                classID == kClassBrevixBehaviour ? ScriptClassOf(gameObject->GetComponentAtIndex(i)) : nullptr;
            // Scripts share one native class, so they count as the same kind only when their
            // script classes match. A behaviour without a script class matches nothing.
            sameKind += script != nullptr && script == removedScript ? 1 : 0;
        }
        else
            sameKind += classID == removedClass ? 1 : 0;
    }
    // The count includes the component itself, so 2 means another one remains to meet the
    // requirement. With one Rigidbody and a component requiring it, the count is 1 and removal is
    // refused; a second Rigidbody makes it 2 and removal is allowed.
    if (!dependants.empty() && sameKind < 2)
    {
        errorText = FormatString("Can't remove %s because %s depends on it", GetComponentDisplayName(component).c_str(),
                                 dependants.c_str());
        return false;
    }
    errorText.clear();
    return true;
}

// The order matters: handlers run during deactivation and marking, while the hierarchy is still
// whole and attached to its parent. Only then is the root detached, so the parent keeps no link to
// a deleted child.
void DestroyGameObjectHierarchy(GameObject& gameObject)
{
    gameObject.Deactivate(kWillDestroyGameObjectDeactivate);

    size_t count = 0;
    MarkHierarchy(gameObject, count);
    if (Transform* transform = gameObject.GetTransform())
        transform->DetachFromParent(true);

    // Sized from the count, but allowed to grow: a destroy handler that added a component
    // after its game object was counted must not push the list past its end, and the
    // component goes with its game object.
    DestroyList list(kMemGarbageCollector);
    list.reserve(count);
    CollectHierarchy(gameObject, list);
    DeleteObjectsInList(list);
}

// The objects go straight to the batch: no deactivation, no warning, and no removal from a game
// object's list or from a parent.
void DestroyObjectsByInstanceID(const InstanceID* identifiers, int count)
{
    DestroyList list(kMemGarbageCollector);
    list.reserve((size_t)count);
    for (int i = 0; i < count; ++i)
        list.push_back(FindObjectByInstanceID(identifiers[i]));
    DeleteObjectsInList(list);
}

std::string GetComponentDisplayName(Component& component)
{
    ScriptingClassPtr script = ScriptClassOf(&component);
    const ScriptComponentHooks* hooks = GetScriptComponentHooks();
    // For a script class named Mover this gives "Mover (Script)". The hooks need no null test,
    // since a script class is found only through them.
    if (script != nullptr && hooks->className != nullptr)
        return std::string(hooks->className(script)) + " (Script)";
    return component.GetClassName();
}

void DestroyLevelManagers()
{
    // Identifiers are collected instead of pointers, and each is looked up just before use, so a
    // manager that went away with an earlier one is skipped.
    dynamic_array<InstanceID> identifiers(kMemTempAlloc);
    CollectLevelManagerInstanceIDs(identifiers);
    for (InstanceID identifier : identifiers)
        if (Object* manager = FindObjectByInstanceID(identifier))
            DestroyObjectHighLevel(manager);
}
