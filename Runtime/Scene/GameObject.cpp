/*
 * Implements the game object: its component list, its activation through the hierarchy and the
 * messages sent to its components. The list entries pair a class identifier with a lazy link, so
 * many queries can pick an entry by class and resolve only that one. The active state is computed
 * from the object's own flag and its ancestors and then cached; an activation walk recomputes it
 * from the top down, and the components that became active are queued and loaded after the walk.
 * Edits to the list raise global generation counters and refresh the combined mask of supported
 * messages.
 */
#include "Runtime/Scene/GameObject.h"

#include <atomic>
#include <new>
#include <string>
#include <utility>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/HierarchyWalk.h"
#include "Runtime/Scene/ObjectActivationQueue.h"
#include "Runtime/Scene/Transform.h"

namespace
{
Ormel::ActiveGameObjectLists* s_GameObjectLists = nullptr;

// The lists are circular with the head as sentinel: an empty one points to itself, so inserting
// and removing need no null tests. The head has no owner.
void MakeEmptyList(Ormel::GameObjectListNode& head)
{
    head.previous = &head;
    head.next = &head;
    head.owner = nullptr;
}

void UnlinkAll(Ormel::GameObjectListNode& head)
{
    // Each removal moves head.next on to the following node, until the head points to itself
    // again.
    while (head.next != &head)
        head.next->RemoveFromList();
}

void InitializeGameObjectClass()
{
    void* memory = MallocWithLabel(sizeof(Ormel::ActiveGameObjectLists), 16, kMemBaseObject, kAllocateOptionNone, "", __LINE__);
    s_GameObjectLists = new (memory) Ormel::ActiveGameObjectLists();
    MakeEmptyList(s_GameObjectLists->tagged);
    MakeEmptyList(s_GameObjectLists->untagged);
}

// The message registry and its handler tables are torn down with the class.
void CleanupGameObjectClass()
{
    if (s_GameObjectLists != nullptr)
    {
        // Nodes live inside game objects that may outlast the lists; unlinking them first keeps
        // their destructors from writing into freed memory.
        UnlinkAll(s_GameObjectLists->tagged);
        UnlinkAll(s_GameObjectLists->untagged);
        FreeWithLabel(s_GameObjectLists, kMemBaseObject);
        s_GameObjectLists = nullptr;
    }
    DestroyMessageRegistry();
}

bool IsTransformClass(ClassID classID)
{
    return classID == kClassTransform || classID == kClassRectTransform;
}

void ReportForGameObject(const std::string& message, const Ormel::GameObject& gameObject)
{
    ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, gameObject.GetInstanceID(), 0);
}

const char* const kAlreadyActivating = "GameObject is already being activated or deactivated.";
const char* const kLayerOutOfRange = "A game object can only be in one layer. The layer needs to be in the range [0...31]";
}

ORMEL_IMPLEMENT_CLASS(Ormel::GameObject, InitializeGameObjectClass, nullptr, CleanupGameObjectClass);

// The component list is a hierarchy link. Reading computes nothing: the entries stay
// identifiers until used, and the active state stays unknown until the next activation.
template <class TransferFunction>
void Ormel::GameObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    if (!transfer.IgnoresHierarchyLinks())
    {
        transfer.Transfer(m_Component, "m_Component", kHierarchyLinkFlag | kStrongPPtrMask | kHideInEditorMask);
        // Reading replaces the component list, so whatever was derived from the old one has to be
        // seen as outdated.
        if constexpr (TransferFunction::kIsReading)
            NoteComponentStructureChange();
    }
    transfer.Transfer(m_Layer, "m_Layer");
    if constexpr (TransferFunction::kIsReading)
        if (m_Layer >= 32)
        {
            // Layers index 32-bit masks everywhere: a damaged file must not carry one further.
            ReportForGameObject(kLayerOutOfRange, *this);
            m_Layer = 0;
        }
    TransferSharedName(transfer, m_Name, "m_Name", GetMemoryLabel());
    transfer.Transfer(m_Tag, "m_Tag");
    // Stored as a bool; any non-zero byte of a file reads as active.
    if constexpr (TransferFunction::kIsReading)
    {
        // Read through an integer, because a bool object must not hold a byte such as 2; here 2
        // becomes 1.
        uint8_t active = 0;
        transfer.Transfer(active, "m_IsActive");
        m_IsActive = active != 0 ? 1 : 0;
    }
    else
    {
        bool active = m_IsActive != 0;
        transfer.Transfer(active, "m_IsActive");
    }
}

ORMEL_IMPLEMENT_TRANSFER(Ormel::GameObject)

namespace Ormel
{
ActiveGameObjectLists* GetGameObjectList()
{
    return s_GameObjectLists;
}

namespace
{
// A structure change raises both counters, a mere query change only the first. A cached result can
// be checked by comparing the number it was made under with the current one.
std::atomic<uint32_t> s_ComponentQueryGeneration{0};
std::atomic<uint32_t> s_ComponentStructureGeneration{0};
}

uint32_t GetComponentQueryGeneration()
{
    return s_ComponentQueryGeneration.load(std::memory_order_acquire);
}

void NoteComponentQueryChange()
{
    s_ComponentQueryGeneration.fetch_add(1, std::memory_order_acq_rel);
}

uint32_t GetComponentStructureGeneration()
{
    return s_ComponentStructureGeneration.load(std::memory_order_acquire);
}

void NoteComponentStructureChange()
{
    s_ComponentStructureGeneration.fetch_add(1, std::memory_order_acq_rel);
    // Raised after the structure counter, so a thread that reads this new value with acquire also
    // sees the structure change.
    s_ComponentQueryGeneration.fetch_add(1, std::memory_order_acq_rel);
}

void GameObjectListNode::RemoveFromList()
{
    // Makes removal repeatable: callers need not know whether the node is in a list.
    if (!IsInList())
        return;
    previous->next = next;
    next->previous = previous;
    previous = nullptr;
    next = nullptr;
}

void GameObjectListNode::InsertBefore(GameObjectListNode& head)
{
    // Placing the node just before the head appends it at the end of the list. The node must not
    // be in a list already. The old last node is relinked before head.previous is overwritten; in
    // an empty list that node is the head itself.
    previous = head.previous;
    next = &head;
    head.previous->next = this;
    head.previous = this;
}

// A new object is inactive by its own flag and its state in the hierarchy is unknown, so the first
// activation counts as a change.
GameObject::GameObject(MemoryLabel label, ObjectCreationMode mode)
    : EditorExtension(label, mode), m_Layer(0), m_Tag(0), m_IsActive(0), m_IsActiveCached(kActiveUnknown),
      m_IsDestroying(0), m_IsActivating(0), m_SupportedMessages(0), m_Component(kMemBaseObject)
{
    m_ActiveGONode.owner = this;
}

GameObject::~GameObject()
{
    // The list node is a member of this object, so its neighbours must let go of it before the
    // memory goes.
    RemoveFromActiveList();
}

void GameObject::AfterLoad(AfterLoadMode)
{
    // The mode is not used. The second call asks for the active state and so leaves it cached.
    UpdateSupportedMessages();
    UpdateActiveList();
}

void GameObject::Reset()
{
    Super::Reset();
    m_Layer = 0;
    m_Tag = 0;
}

void GameObject::SetName(const char* name)
{
    m_Name.AssignCString(name, GetMemoryLabel());
}

void GameObject::SetHideFlags(int flags)
{
    Super::SetHideFlags(flags);
    // Resolves every component, so this may load ones that were only identifiers so far.
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (Component* component = m_Component[i].component.Resolve())
            component->SetHideFlags(flags);
}

// ---- Queries ---------------------------------------------------------------------------------------

Component* GameObject::QueryComponentExactClass(ClassID classID)
{
    // Compares the stored class only, so derived classes do not match. The first matching entry
    // decides, even if its component resolves to null.
    for (ComponentPair& entry : m_Component)
        if (entry.classID == classID)
            return entry.component.Resolve();
    return nullptr;
}

Component* GameObject::QueryComponent(ClassID classID)
{
    // The class test uses the entry, so components that do not match stay unresolved. The first
    // match in list order wins.
    for (ComponentPair& entry : m_Component)
        if (::IsDerivedFrom(entry.classID, classID))
            return entry.component.Resolve();
    return nullptr;
}

Transform* GameObject::GetTransform()
{
    // FixupComponents puts the transform first, so after it this ends at the first entry. The cast
    // relies on the class identifier stored in the entry.
    for (ComponentPair& entry : m_Component)
        if (IsTransformClass(entry.classID))
            return static_cast<Transform*>(entry.component.Resolve());
    return nullptr;
}

int GameObject::CountComponentsOfClass(ClassID classID) const
{
    // Counts entries without resolving them, so a component that could not be loaded is still
    // counted.
    int count = 0;
    for (const ComponentPair& entry : m_Component)
        if (::IsDerivedFrom(entry.classID, classID))
            ++count;
    return count;
}

Component* GameObject::QueryComponentByClassList(const ClassID* classes, int count)
{
    // List order outranks the order of the classes: with components A, B and the classes B, A, the
    // result is A.
    for (ComponentPair& entry : m_Component)
        for (int i = 0; i < count; ++i)
            if (::IsDerivedFrom(entry.classID, classes[i]))
                return entry.component.Resolve();
    return nullptr;
}

int GameObject::GetComponentIndex(Component* component)
{
    // Resolves entries up to the match, as the comparison needs addresses; -1 when the component
    // is not listed.
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (m_Component[i].component.Resolve() == component)
            return (int)i;
    return -1;
}

// ---- Component list edits --------------------------------------------------------------------------

void GameObject::AddComponentInternal(Component* component)
{
    // Linked and listed first, so that AfterLoad can reach the game object and the new component
    // itself can receive kDidAddComponent. The message mask is worked out last, when the component
    // has been loaded.
    AppendComponent(component);
    component->SetHideFlags(GetHideFlags());
    component->AfterLoad(IsActiveInHierarchy() ? kAfterLoadActivate : kAfterLoadDefault);
    MessageData data;
    data.SetData(component, kClassComponent);
    SendMessageAny(kDidAddComponent, data);
    UpdateSupportedMessages();
}

void GameObject::AppendComponent(Component* component)
{
    // The class is stored beside the link so that queries can judge an entry without loading its
    // component.
    m_Component.push_back(ComponentPair{component->GetClassID(), component});
    component->SetGameObjectInternal(this);
    NoteComponentStructureChange();
}

void GameObject::RemoveComponentAtIndex(int index)
{
    // Resolved before the erase, which drops the link. The index must be valid. The component is
    // detached, not deleted, and an entry that resolves to null is removed all the same.
    Component* component = m_Component[(size_t)index].component.Resolve();
    m_Component.erase(m_Component.begin() + index);
    NoteComponentStructureChange();
    if (component != nullptr)
        component->SetGameObjectInternal(nullptr);
    // Comes after the erase, so the removed component neither counts towards the new mask nor is
    // told about it.
    UpdateSupportedMessages();
}

// ---- Repair after loading --------------------------------------------------------------------------

void GameObject::CheckConsistency()
{
    Super::CheckConsistency();
    // Entries may be dropped or reordered below.
    NoteComponentStructureChange();

    // Entries whose component is neither loaded nor loadable.
    for (size_t i = 0; i < m_Component.size();)
    {
        LazyObjectPtr<Component>& entry = m_Component[i].component;
        // Loaded means the link already holds an address; only the others have to ask whether
        // their identifier can be loaded. After an erase the index stays, because the next entry
        // has moved into its place.
        bool loaded = !entry.IsNull() && !entry.IsUnresolved();
        if (loaded || IsInstanceIDLoadable(entry.GetInstanceID()))
        {
            ++i;
            continue;
        }
        ReportForGameObject(FormatString("Component %s could not be loaded when loading game object. Cleaning up!",
                                         ClassIDToClassName(m_Component[i].classID)),
                            *this);
        m_Component.erase(m_Component.begin() + i);
    }

    // Loads everything first, so the sweep below judges the links with the components already
    // resolved.
    for (ComponentPair& entry : m_Component)
        entry.component.Resolve();

    for (size_t i = 0; i < m_Component.size();)
    {
        Component* component = m_Component[i].component.Resolve();
        if (component == nullptr)
        {
            ReportForGameObject(std::string("Failed to load component (") + ClassIDToClassName(m_Component[i].classID) +
                                    ")! Removing it!",
                                *this);
            m_Component.erase(m_Component.begin() + i);
            continue;
        }
        // Three cases follow: linked to this object, keep; linked to nothing, adopt; linked to
        // another game object, drop the entry here and leave the component with its owner.
        GameObject* owner = component->GetGameObject();
        if (owner == this)
        {
            ++i;
            continue;
        }
        if (owner == nullptr)
        {
            component->SetGameObjectInternal(this);
            ReportForGameObject(std::string("Component (") + component->GetClassName() +
                                    ") has a broken GameObject reference. Fixing!",
                                *this);
            ++i;
            continue;
        }
        ReportForGameObject(std::string("Failed to load component (") + component->GetClassName() + ")! Removing it!",
                            *this);
        component->SetHideFlags(13);
        m_Component.erase(m_Component.begin() + i);
    }

    // Runs last, on a list whose entries all resolved to components of this object; it also
    // creates a transform if none is left.
    FixupComponents(false, false);
}

// Keeps exactly one transform component (Transform or RectTransform), as the first entry.
// A consistency check prefers a RectTransform over a Transform; adding a Transform keeps the
// one just added. Assets (persistent game objects) are left as they are unless forced.
void GameObject::FixupComponents(bool addingTransform, bool force)
{
    NoteComponentStructureChange();
    Transform* kept = nullptr;
    ClassID keptClass = kNoClassID;
    // Set once a Transform and a RectTransform have met. From then on any further transform merges
    // into the survivor, whatever its class.
    bool mixedPairResolved = false;
    for (size_t i = 0; i < m_Component.size();)
    {
        ClassID classID = m_Component[i].classID;
        // A transform entry that resolves to null is treated like any other component and left in
        // place.
        Transform* found = IsTransformClass(classID) ? static_cast<Transform*>(m_Component[i].component.Resolve()) : nullptr;
        if (found == nullptr)
        {
            ++i;
            continue;
        }
        if (kept == nullptr)
        {
            kept = found;
            keptClass = classID;
            ++i;
            continue;
        }
        // Tested only when a second transform turns up, so an asset with one transform or none
        // still goes on to the steps after the loop.
        if (!force && IsPersistent())
            return;

        if (classID == keptClass || mixedPairResolved)
        {
            // The earlier transform stays. Its duplicate is merged while still alive and listed,
            // then removed and deleted; the index stays for the entry that moves up.
            MergeTransformInto(*found, *kept, false);
            m_Component.erase(m_Component.begin() + i);
            DeleteObject(found);
            continue;
        }

        mixedPairResolved = true;
        // Without addingTransform, the list Transform a, RectTransform b, Transform c ends as b
        // alone: a loses to b, then c merges into b. With addingTransform, RectTransform r
        // followed by Transform t keeps t, the later one.
        bool keptSurvives = keptClass == kClassRectTransform && !addingTransform;
        Transform* survivor = keptSurvives ? kept : found;
        Transform* loser = keptSurvives ? found : kept;
        MergeTransformInto(*loser, *survivor, true);
        // Removing an earlier entry moves the survivor to i - 1, so the next entry to look
        // at is at i either way.
        m_Component.erase(m_Component.begin() + GetComponentIndex(loser));
        DeleteObject(loser);
        kept = survivor;
        keptClass = survivor->GetClassID();
    }

    if (kept == nullptr)
    {
        ReportForGameObject("Transform component could not be found on game object. Adding one!", *this);
        std::string errorText;
        // Creation can fail; the reason, if one was given, is reported and the object stays
        // without a transform.
        kept = static_cast<Transform*>(CreateAndAddComponent(*this, kClassTransform, &errorText));
        if (kept == nullptr)
        {
            if (!errorText.empty())
                ReportForGameObject(errorText, *this);
            return;
        }
    }

    // Adding a transform may already have moved it to the front.
    int index = GetComponentIndex(kept);
    if (index > 0)
    {
        // A swap, not a shift: A, B, T becomes T, B, A.
        std::swap(m_Component[0], m_Component[(size_t)index]);
        NoteComponentStructureChange();
    }
}

// ---- Activation ------------------------------------------------------------------------------------

namespace
{
GameObject* ParentGameObject(GameObject& gameObject)
{
    // Null for a root and for an object without a transform, which ends the upward walks below.
    Transform* transform = gameObject.GetTransform();
    Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
    return parent != nullptr ? parent->GetGameObject() : nullptr;
}
}

bool GameObject::ComputeActiveInHierarchy()
{
    // A game object read from an asset file (a prefab) is never active in the hierarchy.
    // Up the chain to the first ancestor that decides: one whose answer is known, one
    // inactive by its own flag, or the root. Then the answer is cached on the way up again.
    // No recursion: chains of any depth.
    uint8_t answer = 1;
    // Reaching the root without a decision leaves the answer at 1: every object on the way has its
    // own flag set and none is persistent.
    for (GameObject* level = this; level != nullptr; level = ParentGameObject(*level))
    {
        if (level->m_IsActiveCached != kActiveUnknown)
        {
            answer = level->m_IsActiveCached;
            break;
        }
        if (!level->m_IsActive || level->IsPersistent())
        {
            answer = 0;
            break;
        }
    }
    for (GameObject* level = this; level != nullptr && level->m_IsActiveCached == kActiveUnknown;
         level = ParentGameObject(*level))
    {
        // An object with its own flag off is inactive whatever is above it, and the first walk
        // stopped there. The ancestors beyond were not examined, so they must stay unknown. With C
        // under B under A and B switched off, C and B are cached as 0 and A is left alone.
        bool ownFlag = level->m_IsActive && !level->IsPersistent();
        level->m_IsActiveCached = ownFlag ? answer : 0;
        if (!ownFlag)
            break;
    }
    return m_IsActiveCached != 0;
}

bool GameObject::EnterActivation(bool& active)
{
    m_IsActivating = 1;

    bool changed;
    if (m_IsActiveCached == kActiveUnknown)
    {
        IsActiveInHierarchy();
        // With no earlier state to compare, this counts as a change, so the components are told
        // their state even when it comes out inactive.
        changed = true;
    }
    else
    {
        uint8_t old = m_IsActiveCached;
        // Forgetting the cached value forces a new computation. Parents are entered before their
        // children, so it starts from the parent's new state: an old 1 under a parent that has
        // just become 0 gives 0, a change.
        m_IsActiveCached = kActiveUnknown;
        IsActiveInHierarchy();
        changed = m_IsActiveCached != old;
    }
    active = m_IsActiveCached != 0;
    return changed;
}

void GameObject::LeaveActivation(bool changed, bool active, DeactivateOperation operation, ObjectActivationQueue& queue)
{
    // An object whose state came out the same leaves its components and its list membership
    // untouched.
    if (changed)
    {
        // The size is read again each time, as a component's Deactivate may edit the list.
        for (size_t i = 0; i < m_Component.size(); ++i)
        {
            Component* component = m_Component[i].component.Resolve();
            if (component == nullptr)
                continue;
            if (active)
            {
                // The link is made to hold the address before AfterLoad runs. The component is
                // only queued here; deactivation, in contrast, happens at once.
                component->SetGameObjectInternal(this);
                queue.Add(*component);
            }
            else
                component->Deactivate(operation);
        }
        if (active)
            UpdateActiveList();
        else
            RemoveFromActiveList();
    }
    // Cleared whether or not anything changed, otherwise later requests would be refused.
    m_IsActivating = 0;
}

void GameObject::ActivateRecursively(DeactivateOperation operation, ObjectActivationQueue& queue)
{
    // Each game object works out its new state on the way down; children first on the way
    // up: their components enter the queue before this object's, and they are deactivated
    // before it. The walk keeps its own stack: hierarchies of any depth.
    struct Frame
    {
        GameObject* gameObject;
        int next;
        bool changed;
        bool active;
    };
    HierarchyWalkStack<Frame> stack;
    auto enter = [&](GameObject& gameObject) {
        // An object already inside a walk is reported and not pushed, so its children are not
        // visited through it either.
        if (gameObject.m_IsActivating)
        {
            ReportForGameObject(kAlreadyActivating, gameObject);
            return;
        }
        bool active = false;
        bool changed = gameObject.EnterActivation(active);
        stack.push({&gameObject, 0, changed, active});
    };
    // With children A and B under P, the order is enter P, enter A, leave A, enter B, leave B,
    // leave P; the queue receives the components of A, then B, then P.
    enter(*this);
    while (!stack.empty())
    {
        Frame& frame = stack.top();
        Transform* transform = frame.gameObject->GetTransform();
        if (transform != nullptr && frame.next < transform->GetChildCount())
        {
            // The index moves on before enter pushes a new frame, after which this one is no
            // longer the top.
            Transform* child = transform->GetChild(frame.next++);
            if (GameObject* childGameObject = child != nullptr ? child->GetGameObject() : nullptr)
                enter(*childGameObject);
            continue;
        }
        // Copied because the reference does not outlive the pop.
        Frame done = frame;
        stack.pop();
        done.gameObject->LeaveActivation(done.changed, done.active, operation, queue);
    }
}

namespace
{
// The main thread's activation queue between activations: switching an object off and on grows
// its groups from nothing each time otherwise, which costs more than the activation's own
// walk. An activation started inside another (an OnEnable that activates an object) takes a
// queue of its own.
ObjectActivationQueue* s_SpareActivationQueue = nullptr;
} // namespace

void GameObject::ActivateHierarchy(DeactivateOperation operation)
{
    // The spare queue is a plain static without a lock, so other threads use a local queue.
    if (!Thread::CurrentThreadIsMainThread())
    {
        ObjectActivationQueue queue(kMemBaseObject);
        ActivateRecursively(operation, queue);
        queue.Run(kAfterLoadActivate);
        return;
    }
    // Borrows the spare queue for one activation and gives it back at the end of the scope.
    struct Lent
    {
        ObjectActivationQueue* queue;
        Lent() : queue(s_SpareActivationQueue != nullptr ? s_SpareActivationQueue : new ObjectActivationQueue(kMemBaseObject))
        {
            // Taking the spare leaves null behind, which is how a nested activation knows to make
            // its own queue.
            s_SpareActivationQueue = nullptr;
        }
        ~Lent()
        {
            // Emptied first, so the next borrower finds no components of this activation. After a
            // nested activation the inner queue has already become the spare, and the outer one is
            // deleted: at most one is kept.
            queue->Empty();
            if (s_SpareActivationQueue == nullptr)
                s_SpareActivationQueue = queue;
            else
                delete queue;
        }
    } lent;
    ActivateRecursively(operation, *lent.queue);
    // Runs after the walk, when the new states are cached and the activating marks are cleared, so
    // an AfterLoad may switch these objects again without being refused.
    lent.queue->Run(kAfterLoadActivate);
}

// A request for an object in the middle of its own activation walk is refused as a whole:
// its own flag stays as it was, so the flag and the computed state never disagree.
void GameObject::Activate()
{
    if (m_IsActivating)
    {
        ReportForGameObject(kAlreadyActivating, *this);
        return;
    }
    // The question also caches the state, which gives EnterActivation a known value to compare
    // with.
    if (IsActiveInHierarchy())
        return;
    // Set before the walk, which computes from it. Under an inactive parent the flag is recorded,
    // the computed state stays 0 and the components are not touched.
    m_IsActive = 1;
    ActivateHierarchy(kNormalDeactivate);
}

void GameObject::Deactivate(DeactivateOperation operation)
{
    if (m_IsActivating)
    {
        ReportForGameObject(kAlreadyActivating, *this);
        return;
    }
    // Already inactive, by its own flag or through an ancestor: only the flag is recorded, so the
    // object stays off when the ancestor comes back.
    if (!IsActiveInHierarchy())
    {
        m_IsActive = 0;
        return;
    }
    m_IsActive = 0;
    ActivateHierarchy(operation);
}

void GameObject::SetActive(bool active)
{
    if (active)
        Activate();
    else
        Deactivate(kNormalDeactivate);
}

void GameObject::ReevaluateActivation()
{
    // An unknown state is computed from the current ancestors when it is next asked for, so there
    // is nothing to correct.
    if (m_IsActiveCached == kActiveUnknown)
        return;
    ActivateHierarchy(kNormalDeactivate);
}

void GameObject::WillDestroyGameObject()
{
    // Set before the components are told: from here on UpdateSupportedMessages leaves the mask at
    // 0 and calls no component.
    m_IsDestroying = 1;
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (Component* component = m_Component[i].component.Resolve())
            component->WillDestroyComponent();
}

void GameObject::RemoveFromActiveList()
{
    m_ActiveGONode.RemoveFromList();
}

void GameObject::UpdateActiveList()
{
    // The node must be free before it is inserted, and after a tag change it may belong in the
    // other list. An inactive object ends up in neither.
    RemoveFromActiveList();
    if (s_GameObjectLists != nullptr && IsActiveInHierarchy())
        m_ActiveGONode.InsertBefore(m_Tag != 0 ? s_GameObjectLists->tagged : s_GameObjectLists->untagged);
}

// ---- Messages --------------------------------------------------------------------------------------

void GameObject::SendMessageAny(const MessageIdentifier& message, MessageData& data)
{
    const MessageRegistry* registry = GetMessageRegistry();
    if (registry == nullptr)
        return;
    int messageID = message.messageID;
    // Whether a handler destroyed this game object is told by the identifier map (for an
    // object the map holds: one made outside it cannot be followed that way).
    const InstanceID self = GetInstanceID();
    const bool followed = FindObjectByInstanceID(self) == this;
    // A handler may add or remove components: the length is read again every time.
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        // Copied out of the entry, since the handler called below may change the list.
        ClassID classID = m_Component[i].classID;
        // The registry answers by class, so components without a handler are not resolved just to
        // be skipped.
        if (!registry->HasMessageCallback(classID, messageID))
            continue;
        if (Component* component = m_Component[i].component.Resolve())
        {
            // All handlers get the same data object, so what one writes into it the next can read.
            registry->Dispatch(classID, component, messageID, data);
            // A handler may have destroyed this game object: none of it may be read again.
            if (followed && FindObjectByInstanceID(self) != this)
                return;
        }
    }
}

bool GameObject::WillHandleMessage(const MessageIdentifier& message)
{
    const MessageRegistry* registry = GetMessageRegistry();
    if (registry == nullptr)
        return false;
    int messageID = message.messageID;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        ClassID classID = m_Component[i].classID;
        // The class table is the first filter; only then is the component resolved and asked
        // itself. The first one that agrees ends the search.
        if (!registry->HasMessageCallback(classID, messageID))
            continue;
        Component* component = m_Component[i].component.Resolve();
        if (component != nullptr && registry->WillHandle(component, classID, messageID))
            return true;
    }
    return false;
}

void GameObject::UpdateSupportedMessages()
{
    uint32_t old = m_SupportedMessages;
    // Cleared before the components are asked, and left at 0 while the object is being destroyed.
    m_SupportedMessages = 0;
    if (m_IsDestroying)
        return;
    uint32_t mask = 0;
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (Component* component = m_Component[i].component.Resolve())
            mask |= component->GetSupportedMessages();
    m_SupportedMessages = mask;
    if (mask == old)
        return;
    // A second loop, because the full mask is known only after every component has been asked.
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (Component* component = m_Component[i].component.Resolve())
            component->SupportedMessagesChanged(mask);
}

// ---- Settings --------------------------------------------------------------------------------------

void GameObject::SetLayer(int layer)
{
    // The unsigned cast covers both ends with one test: -1 becomes 4294967295 and is refused like
    // 32. A refused layer changes nothing and sends no message.
    if ((uint32_t)layer >= 32)
    {
        ReportLogMessage(kLayerOutOfRange, 0, "", __LINE__, kLogModeError, 0, 0);
        return;
    }
    m_Layer = (uint32_t)layer;
    MessageData data;
    SendMessageAny(kLayersChanged, data);
}

void GameObject::SetTag(int tag)
{
    m_Tag = (uint16_t)tag;
    // Whether the tag is zero decides between the tagged and untagged lists, so the node is filed
    // again before the message goes out.
    UpdateActiveList();
    MessageData data;
    // A tag change is announced with the same message as a layer change.
    SendMessageAny(kLayersChanged, data);
}
}
