#include "scriptapi/ui/LayoutRebuilder.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/script_runtime/Call.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/corlib/Reflection.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/ui/LayoutElement.h"
#include "scriptapi/ui/LayoutGroup.h"
#include "scriptapi/ui/ObjectPool.h"
#include "scriptapi/ui/RoleComponents.h"

namespace OrmelEngine::UI
{
namespace
{
// The override of a role's method that the target's class uses, found once for the last class a
// call site saw (layout asks the same few classes over and over; a class never changes its
// overrides), then called as brevix::CallVirtual calls it. Each thread remembers its own.
struct ResolvedOverride
{
    brevix::Class* klass = nullptr;
    const brevix::Method* method = nullptr;
};

template <class R>
R CallOn(brevix::Object* target, const brevix::Method* base, ResolvedOverride& last)
{
    brevix::NotNull(target);
    if (last.klass != target->klass)
        last = ResolvedOverride{target->klass, brevix::VirtualMethod(target, base)};
    const brevix::Method* method = last.method;
    if (method->thunk == nullptr)
        brevix::detail::RaiseMissingOverride(target, base);
    void* self = method->klass->valueType ? brevix::Unbox(target) : target;
    return reinterpret_cast<R (*)(void*)>(method->thunk)(self);
}

RectTransform* AsRectTransform(Transform* transform)
{
    return LayoutComponents::IsRectTransform(transform) ? static_cast<RectTransform*>(transform) : nullptr;
}

bool IsLiveBehaviour(Component* component)
{
    if (!brevix::IsInstanceOf(component, Behaviour::StaticClass()))
        return true;
    // A behaviour is in its managers only while it is enabled (it joins them when enabled on an
    // active game object and leaves before its disable message), so one engine call answers
    // both.
    return static_cast<Behaviour*>(component)->get_isActiveAndEnabled();
}

void CalculateHorizontal(Component* element)
{
    ILayoutElement::CallCalculateLayoutInputHorizontal(element);
}
void CalculateVertical(Component* element)
{
    ILayoutElement::CallCalculateLayoutInputVertical(element);
}
void SetHorizontal(Component* controller)
{
    ILayoutController::CallSetLayoutHorizontal(controller);
}
void SetVertical(Component* controller)
{
    ILayoutController::CallSetLayoutVertical(controller);
}
} // namespace

namespace layoutcomponentsfile
{
// The live components of the role on the rect transform, in component order, in an array of
// their own (one indirection less for the passes that read it); null when there are none.
brevix::Array<Component*>* CollectLive(RectTransform* rect, brevix::SystemType* role)
{
    brevix::List<Component*>* found = ComponentListPool::Get();
    rect->GetComponents(role, found);
    LayoutRebuilder::StripDisabledBehavioursFromList(found);
    brevix::Array<Component*>* kept = nullptr;
    if (found->get_Count() > 0)
    {
        kept = brevix::NewArray<Component*>((uint64_t)found->get_Count());
        for (int32_t i = 0; i < found->get_Count(); ++i)
            (*kept)[(size_t)i] = found->get_Item(i);
    }
    ComponentListPool::Release(found);
    return kept;
}

// The records of the children just read, kept by their parent's record: the same arrays while
// the children are the same ones in the same order, new ones (never the old ones rewritten, a
// walk further out may be reading them) when they changed.
brevix::Array<LayoutComponents*>* KeepChildRecords(LayoutComponents* parent, brevix::List<Transform*>* children,
                                                   int32_t generation)
{
    const int32_t count = children->_size;
    brevix::Array<Transform*>* kept = parent->m_ChildTwins;
    if (kept != nullptr && kept->Count() == count && std::equal(kept->begin(), kept->end(), children->_items->begin()))
        return parent->m_ChildRecords;
    auto* twins = brevix::NewArray<Transform*>((uint64_t)count);
    auto* records = brevix::NewArray<LayoutComponents*>((uint64_t)count);
    for (int32_t i = 0; i < count; ++i)
    {
        Transform* child = (*children->_items)[(size_t)i];
        (*twins)[(size_t)i] = child;
        (*records)[(size_t)i] = LayoutComponents::IsRectTransform(child)
                                    ? LayoutComponents::For(static_cast<RectTransform*>(child), generation)
                                    : nullptr;
    }
    parent->m_ChildTwins = twins;
    parent->m_ChildRecords = records;
    return records;
}

LayoutComponents* NewLayoutComponents(RectTransform* rect, int32_t generation)
{
    auto* record = brevix::New<LayoutComponents>();
    record->m_Rect = rect;
    record->m_Generation = generation;
    return record;
}

// The table keeps each rect transform beside its record, so that a probe compares keys without
// visiting the records.
inline size_t RecordSlot(RectTransform* rect, size_t mask)
{
    return (size_t)(((uintptr_t)rect >> 4) * 0x9E3779B97F4A7C15ull >> 32) & mask;
}

void InsertRecord(brevix::Array<brevix::Object*>* records, LayoutComponents* record)
{
    const size_t mask = (size_t)records->Count() / 2 - 1;
    size_t slot = RecordSlot(record->m_Rect, mask);
    while ((*records)[2 * slot] != nullptr)
        slot = (slot + 1) & mask;
    (*records)[2 * slot] = record->m_Rect;
    (*records)[2 * slot + 1] = record;
}
} // namespace layoutcomponentsfile

// ---- Roles --------------------------------------------------------------------------------------

void ILayoutElement::CallCalculateLayoutInputHorizontal(Component* element)
{
    static thread_local ResolvedOverride last;
    CallOn<void>(element, BREVIX_METHOD(ILayoutElement, "CalculateLayoutInputHorizontal", 0), last);
}
void ILayoutElement::CallCalculateLayoutInputVertical(Component* element)
{
    static thread_local ResolvedOverride last;
    CallOn<void>(element, BREVIX_METHOD(ILayoutElement, "CalculateLayoutInputVertical", 0), last);
}
void ILayoutController::CallSetLayoutHorizontal(Component* controller)
{
    static thread_local ResolvedOverride last;
    CallOn<void>(controller, BREVIX_METHOD(ILayoutController, "SetLayoutHorizontal", 0), last);
}
void ILayoutController::CallSetLayoutVertical(Component* controller)
{
    static thread_local ResolvedOverride last;
    CallOn<void>(controller, BREVIX_METHOD(ILayoutController, "SetLayoutVertical", 0), last);
}

bool ILayoutIgnorer::CallIgnoreLayout(Component* ignorer)
{
    static thread_local ResolvedOverride last;
    return CallOn<bool>(ignorer, BREVIX_METHOD(ILayoutIgnorer, "get_ignoreLayout", 0), last);
}

BREVIX_DEFINE_INTERFACE(ILayoutElement, kEngineImage, kUINamespace, "ILayoutElement")
{
    using namespace brevix;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddAbstractMethod<void()>("CalculateLayoutInputHorizontal");
    d.AddAbstractMethod<void()>("CalculateLayoutInputVertical");
    d.AddAbstractMethod<float()>("get_minWidth", {}, kProperty);
    d.AddAbstractMethod<float()>("get_preferredWidth", {}, kProperty);
    d.AddAbstractMethod<float()>("get_flexibleWidth", {}, kProperty);
    d.AddAbstractMethod<float()>("get_minHeight", {}, kProperty);
    d.AddAbstractMethod<float()>("get_preferredHeight", {}, kProperty);
    d.AddAbstractMethod<float()>("get_flexibleHeight", {}, kProperty);
    d.AddAbstractMethod<int32_t()>("get_layoutPriority", {}, kProperty);
}

BREVIX_DEFINE_INTERFACE(ILayoutController, kEngineImage, kUINamespace, "ILayoutController")
{
    d.AddAbstractMethod<void()>("SetLayoutHorizontal");
    d.AddAbstractMethod<void()>("SetLayoutVertical");
}

BREVIX_DEFINE_INTERFACE(ILayoutGroup, kEngineImage, kUINamespace, "ILayoutGroup")
{
    d.AddInterface(ILayoutController::StaticClass());
}

BREVIX_DEFINE_INTERFACE(ILayoutSelfController, kEngineImage, kUINamespace, "ILayoutSelfController")
{
    d.AddInterface(ILayoutController::StaticClass());
}

BREVIX_DEFINE_INTERFACE(ILayoutIgnorer, kEngineImage, kUINamespace, "ILayoutIgnorer")
{
    d.AddAbstractMethod<bool()>("get_ignoreLayout", {}, brevix::kMethodPublic | brevix::kMethodSpecialName);
}

// ---- What the components of a rect transform do --------------------------------------------------

brevix::List<brevix::List<Transform*>*>* LayoutComponents::s_FreeChildLists;

namespace layoutcomponentsfile
{
// Transform.GetChildren and the states of the children read in one pass: the count, -1 for a
// destroyed parent (nothing read).
InternalCallSlot<int32_t(Transform*, brevix::Array<Transform*>*, uint8_t*)> s_GetChildrenAndLayoutStates(
    "OrmelEngine.RectTransform::INTERNAL_GetChildrenAndLayoutStates(OrmelEngine.Transform,OrmelEngine.Transform[],"
    "System.IntPtr)");

// Children::States's bytes, this thread's.
std::vector<uint8_t>& StateBuffer()
{
    static thread_local std::vector<uint8_t> states;
    return states;
}

InternalCallSlot<void(Transform* const*, int32_t, uint8_t*)> s_GetLayoutStates(
    "OrmelEngine.RectTransform::INTERNAL_GetLayoutStates(System.IntPtr,System.Int32,System.IntPtr)");

} // namespace layoutcomponentsfile

LayoutComponents::Children::Children(Transform* parent, LayoutComponents* parentRecord, bool withStates)
    : m_List(nullptr), m_Records(nullptr), m_Generation(0), m_Pooled(false), m_StatesRead(false)
{
    // Most rect transforms of a layout are leaves: the count alone answers for them.
    if (parent->get_childCount() == 0)
        return;
    m_Generation = GameObject::Internal_GetComponentQueryGeneration();
    m_Pooled = OnScriptMainThread();
    if (m_Pooled)
    {
        if (s_FreeChildLists == nullptr)
            s_FreeChildLists = brevix::List<brevix::List<Transform*>*>::Create();
        const int32_t free = s_FreeChildLists->_size;
        if (free > 0)
        {
            m_List = (*s_FreeChildLists->_items)[(size_t)(free - 1)];
            s_FreeChildLists->RemoveAt(free - 1);
        }
    }
    if (m_List == nullptr)
        m_List = brevix::List<Transform*>::Create();
    if (!withStates || !ReadWithStates(parent))
        parent->GetChildren(m_List);
    if (parentRecord != nullptr && parentRecord->m_Generation == m_Generation)
        m_Records = layoutcomponentsfile::KeepChildRecords(parentRecord, m_List, m_Generation);
}

bool LayoutComponents::Children::ReadWithStates(Transform* parent)
{
    // As Transform.GetChildren fills the list, with the states read on the way.
    std::vector<uint8_t>& states = layoutcomponentsfile::StateBuffer();
    const int32_t previous = m_List->_size;
    int32_t count;
    while (true)
    {
        if (states.size() < (size_t)m_List->get_Capacity())
            states.resize((size_t)m_List->get_Capacity());
        count = layoutcomponentsfile::s_GetChildrenAndLayoutStates.Get()(parent, m_List->_items, states.data());
        if (count < 0)
            return false;
        if (count <= m_List->get_Capacity())
            break;
        m_List->_size = 0;
        m_List->set_Capacity(count);
    }
    for (int32_t i = count; i < previous && i < m_List->get_Capacity(); ++i)
        (*m_List->_items)[(size_t)i] = nullptr;
    m_List->_size = count;
    ++m_List->_version;
    m_StatesRead = true;
    return true;
}

LayoutComponents* LayoutComponents::Children::AskRecord(int32_t i, int32_t generation) const
{
    return For(static_cast<RectTransform*>((*this)[i]), generation);
}


const uint8_t* LayoutComponents::Children::States() const
{
    std::vector<uint8_t>& states = layoutcomponentsfile::StateBuffer();
    if (m_StatesRead)
        return states.data();
    const int32_t count = Count();
    if (states.size() < (size_t)count)
        states.resize((size_t)count);
    if (count > 0)
        layoutcomponentsfile::s_GetLayoutStates.Get()(m_List->_items->begin(), count, states.data());
    return states.data();
}

LayoutComponents::Children::~Children()
{
    // The children stay in the list until it is lent again: emptying it would cost a write per
    // child, and the list never outlives the hierarchy it was filled from by more than that.
    if (m_Pooled)
        s_FreeChildLists->Add(m_List);
}

Transform* LayoutComponents::Children::Live(int32_t i, int32_t& generation) const
{
    Transform* child = (*this)[i];
    generation = GameObject::Internal_GetComponentQueryGeneration();
    if (m_Generation != generation && !OrmelEngine::Object::op_Implicit(child))
        return nullptr;
    return child;
}

brevix::Array<brevix::Object*>* LayoutComponents::s_Records;
int32_t LayoutComponents::s_RecordCount;
int32_t LayoutComponents::s_Generation;

LayoutComponents* LayoutComponents::For(RectTransform* rect)
{
    return For(rect, GameObject::Internal_GetComponentQueryGeneration());
}

LayoutComponents* LayoutComponents::For(RectTransform* rect, int32_t generation)
{
    if (!OnScriptMainThread())
        return layoutcomponentsfile::NewLayoutComponents(rect, generation);
    if (s_Records == nullptr)
        s_Records = brevix::NewArray<brevix::Object*>(2 * 64);
    else if (generation != s_Generation && s_RecordCount > 0)
    {
        // The records of the old generation stay with whoever holds them.
        std::fill(s_Records->begin(), s_Records->end(), nullptr);
        s_RecordCount = 0;
    }
    s_Generation = generation;
    const size_t mask = (size_t)s_Records->Count() / 2 - 1;
    for (size_t slot = layoutcomponentsfile::RecordSlot(rect, mask);; slot = (slot + 1) & mask)
    {
        brevix::Object* key = (*s_Records)[2 * slot];
        if (key == rect)
            return static_cast<LayoutComponents*>((*s_Records)[2 * slot + 1]);
        if (key == nullptr)
            break;
    }
    LayoutComponents* record = layoutcomponentsfile::NewLayoutComponents(rect, generation);
    if ((size_t)(s_RecordCount + 1) * 2 > (size_t)s_Records->Count() / 2)
    {
        brevix::Array<brevix::Object*>* grown = brevix::NewArray<brevix::Object*>((uint64_t)s_Records->Count() * 2);
        for (int32_t i = 1; i < s_Records->Count(); i += 2)
            if ((*s_Records)[(size_t)i] != nullptr)
                layoutcomponentsfile::InsertRecord(grown, static_cast<LayoutComponents*>((*s_Records)[(size_t)i]));
        s_Records = grown;
    }
    layoutcomponentsfile::InsertRecord(s_Records, record);
    ++s_RecordCount;
    return record;
}

bool LayoutComponents::IsCurrent()
{
    return m_Generation == GameObject::Internal_GetComponentQueryGeneration();
}

brevix::Array<Component*>* LayoutComponents::AskElements()
{
    if ((m_Known & kElements) == 0)
    {
        m_Elements = layoutcomponentsfile::CollectLive(m_Rect, SystemTypeOf<ILayoutElement>());
        m_Known |= kElements;
    }
    return m_Elements;
}

brevix::Array<Component*>* LayoutComponents::AskControllers()
{
    if ((m_Known & kControllers) == 0)
    {
        m_Controllers = layoutcomponentsfile::CollectLive(m_Rect, SystemTypeOf<ILayoutController>());
        m_Known |= kControllers;
    }
    return m_Controllers;
}

bool LayoutComponents::HasLayoutGroup()
{
    if ((m_Known & kLayoutGroup) == 0)
    {
        m_HasLayoutGroup = layoutcomponentsfile::CollectLive(m_Rect, SystemTypeOf<ILayoutGroup>()) != nullptr;
        m_Known |= kLayoutGroup;
    }
    return m_HasLayoutGroup;
}

Component* LayoutComponents::AskIgnorer()
{
    if ((m_Known & kIgnorer) == 0)
    {
        m_Ignorer = m_Rect->GetComponent(SystemTypeOf<ILayoutIgnorer>());
        m_Known |= kIgnorer;
    }
    return m_Ignorer;
}

GameObject* LayoutComponents::AskGameObject()
{
    if ((m_Known & kGameObject) == 0)
    {
        m_GameObject = m_Rect->get_gameObject();
        m_Known |= kGameObject;
    }
    return m_GameObject;
}

BREVIX_DEFINE_CLASS(LayoutComponents, brevix::Object, kEngineImage, kUINamespace, "LayoutComponents",
                    brevix::kTypeSealed)
{
    using namespace brevix;
    using Self = LayoutComponents;
    d.AddField("m_Rect", &Self::m_Rect, kFieldPrivate);
    d.AddField("m_Elements", &Self::m_Elements, kFieldPrivate);
    d.AddField("m_Controllers", &Self::m_Controllers, kFieldPrivate);
    d.AddField("m_Ignorer", &Self::m_Ignorer, kFieldPrivate);
    d.AddField("m_GameObject", &Self::m_GameObject, kFieldPrivate);
    d.AddField("m_ChildTwins", &Self::m_ChildTwins, kFieldPrivate);
    d.AddField("m_ChildRecords", &Self::m_ChildRecords, kFieldPrivate);
    d.AddField("m_ProvedRecords", &Self::m_ProvedRecords, kFieldPrivate);
    d.AddField("m_ProvedKinds", &Self::m_ProvedKinds, kFieldPrivate);
    d.AddField("m_ProvedIgnorers", &Self::m_ProvedIgnorers, kFieldPrivate);
    d.AddField("m_ProvedElements", &Self::m_ProvedElements, kFieldPrivate);
    d.AddField("m_HasLayoutGroup", &Self::m_HasLayoutGroup, kFieldPrivate);
    d.AddField("m_Known", &Self::m_Known, kFieldPrivate);
    d.AddField("m_Generation", &Self::m_Generation, kFieldPrivate);
    d.AddStaticField("s_Records", &Self::s_Records, kFieldPrivate);
    d.AddStaticField("s_RecordCount", &Self::s_RecordCount, kFieldPrivate);
    d.AddStaticField("s_Generation", &Self::s_Generation, kFieldPrivate);
    d.AddStaticField("s_FreeChildLists", &Self::s_FreeChildLists, kFieldPrivate);
}

// ---- The rebuilder ------------------------------------------------------------------------------

void LayoutRebuilder::EnsureInitialized()
{
    static bool subscribed = false;
    if (subscribed)
        return;
    subscribed = true;
    RectTransform::add_reapplyDrivenProperties(brevix::NewDelegate<RectTransform::ReapplyDrivenProperties>(
        nullptr, brevix::ClassFindMethod(StaticClass(), "ReapplyDrivenProperties", 1)));
}

void LayoutRebuilder::ReapplyDrivenProperties(RectTransform* driven)
{
    MarkLayoutForRebuild(driven);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect)
{
    EnsureInitialized();
    if (!OrmelEngine::Object::op_Implicit(rect))
        return;
    RectTransform* layoutRoot = rect;
    while (true)
    {
        RectTransform* parent = AsRectTransform(layoutRoot->get_parent());
        if (!ValidLayoutGroup(parent))
            break;
        layoutRoot = parent;
    }
    if (layoutRoot == rect && !ValidController(layoutRoot))
        return;
    MarkLayoutRootForRebuild(layoutRoot);
}

void LayoutRebuilder::MarkLayoutRootForRebuild(RectTransform* controller)
{
    if (controller == nullptr)
        return;
    LayoutRebuilder request{controller};
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(
        reinterpret_cast<ICanvasElement*>(brevix::BoxValue(request)));
}

// Most rect transforms carry no layout group or controller at all, enabled or not: that answer
// survives behaviours switching on and off, which start new records every time.
bool LayoutRebuilder::ValidLayoutGroup(RectTransform* parent)
{
    return OrmelEngine::Object::op_Implicit(parent) &&
           RoleComponents::Of(parent, SystemTypeOf<ILayoutGroup>()) != nullptr &&
           LayoutComponents::For(parent)->HasLayoutGroup();
}

bool LayoutRebuilder::ValidController(RectTransform* layoutRoot)
{
    return OrmelEngine::Object::op_Implicit(layoutRoot) &&
           RoleComponents::Of(layoutRoot, SystemTypeOf<ILayoutController>()) != nullptr &&
           LayoutComponents::For(layoutRoot)->Controllers() != nullptr;
}

void LayoutRebuilder::StripDisabledBehavioursFromList(brevix::List<Component*>* components)
{
    components->RemoveAll([](Component* component) { return !IsLiveBehaviour(component); });
}

namespace layoutwalkfile
{
void Calculate(RectTransform* rect, LayoutComponents* record, LayoutRebuilder::ComponentAction action);
void Control(RectTransform* rect, LayoutComponents* record, LayoutRebuilder::ComponentAction action);
} // namespace layoutwalkfile

void LayoutRebuilder::PerformLayoutCalculation(RectTransform* rect, ComponentAction action)
{
    if (rect == nullptr)
        return;
    layoutwalkfile::Calculate(rect, LayoutComponents::For(rect), action);
}

void LayoutRebuilder::PerformLayoutControl(RectTransform* rect, ComponentAction action)
{
    if (rect == nullptr)
        return;
    layoutwalkfile::Control(rect, LayoutComponents::For(rect), action);
}

namespace layoutwalkfile
{
// The walks below a rect transform, given its record for the generation just read (by the
// caller's check of the child), so that each rect transform costs one reading of it.
void Calculate(RectTransform* rect, LayoutComponents* record, LayoutRebuilder::ComponentAction action)
{
    brevix::Array<Component*>* components = record->Elements();
    if (components == nullptr)
        return;
    {
        const LayoutComponents::Children children(rect, record);
        for (int32_t i = 0; i < children.Count(); ++i)
        {
            int32_t now;
            if (RectTransform* child = AsRectTransform(children.Live(i, now)))
                Calculate(child, children.Record(i, now), action);
        }
    }
    for (Component* component : *components)
        action(component);
}

// The children's part of Control, after the rect transform's own controllers acted.
void ControlChildren(RectTransform* rect, LayoutComponents* record, LayoutRebuilder::ComponentAction action)
{
    // The actions before may have changed components: the record's kept children are used only
    // while its generation is still the current one.
    const LayoutComponents::Children children(rect, record);
    for (int32_t i = 0; i < children.Count(); ++i)
    {
        int32_t now;
        if (RectTransform* child = AsRectTransform(children.Live(i, now)))
            Control(child, children.Record(i, now), action);
    }
}

void Control(RectTransform* rect, LayoutComponents* record, LayoutRebuilder::ComponentAction action)
{
    brevix::Array<Component*>* components = record->Controllers();
    if (components == nullptr)
        return;
    // The rect transform's own size before its children are placed.
    for (Component* component : *components)
        if (brevix::IsInstanceOf(component, ILayoutSelfController::StaticClass()))
            action(component);
    for (Component* component : *components)
        if (!brevix::IsInstanceOf(component, ILayoutSelfController::StaticClass()))
            action(component);
    ControlChildren(rect, record, action);
}
} // namespace layoutwalkfile

namespace layoutbatchfile
{
// A root whose walks are known to come down to its row or column group's own four steps: the
// root's only live layout element and controller is one group of exactly HorizontalLayoutGroup
// or VerticalLayoutGroup, and no rect-transform child has a controller or a layout element of
// another class than LayoutElement (whose input steps do nothing), an ignorer of another class,
// or, with a layout element, children of its own (a walk would go down to them). The walks'
// visits of those children then do nothing, and the group's steps are called directly; nothing
// runs a script until a placement writes a rect transform. Any root that is not proved takes the
// walks, and so does every step after a script may have run, unless it is proved again.
struct RootBatch
{
    HorizontalOrVerticalLayoutGroup* group = nullptr;
    LayoutComponents* record = nullptr;
    int32_t generation = 0;
    bool isVertical = false;
    // Proved, and no script has run since.
    bool proved = false;
};

// The root's part: its one group, and its record for the generation read.
bool ProveRoot(RectTransform* root, RootBatch& batch)
{
    batch.proved = false;
    if (root == nullptr)
        return false;
    static brevix::Class* const rowClass = HorizontalLayoutGroup::StaticClass();
    static brevix::Class* const columnClass = VerticalLayoutGroup::StaticClass();
    const int32_t generation = GameObject::Internal_GetComponentQueryGeneration();
    LayoutComponents* record = LayoutComponents::For(root, generation);
    brevix::Array<Component*>* elements = record->Elements();
    if (elements == nullptr || elements->Count() != 1)
        return false;
    Component* group = (*elements)[0];
    brevix::Array<Component*>* controllers = record->Controllers();
    if (controllers == nullptr || controllers->Count() != 1 || (*controllers)[0] != group)
        return false;
    if (group->klass != rowClass && group->klass != columnClass)
        return false;
    batch.group = static_cast<HorizontalOrVerticalLayoutGroup*>(group);
    batch.record = record;
    batch.generation = generation;
    batch.isVertical = group->klass == columnClass;
    return true;
}

// The children the group takes as its horizontal input makes them (the indices of the active
// ones not ignored; their ignorers are LayoutElements, whose field is the answer), with each
// one's live LayoutElement (null for none); `dense` tells whether that covers every child taken
// (false when one has several elements).
struct Chosen
{
    // Room for every child below the root; the first `count` are the children taken.
    std::vector<int32_t> indices;
    // Six a child taken (HorizontalOrVerticalLayoutGroup::StatedSizes).
    std::vector<float> stated;
    int32_t count = 0;
    bool dense = true;
    HorizontalOrVerticalLayoutGroup::StatedSizes sizes{};

    void Clear(int32_t children)
    {
        if (indices.size() < (size_t)children)
        {
            indices.resize((size_t)children);
            stated.resize((size_t)children * 6);
        }
        count = 0;
        dense = true;
    }
    // What the group's size steps read, while no script has run since the children were taken.
    const HorizontalOrVerticalLayoutGroup::StatedSizes* Sizes()
    {
        sizes.values = stated.data();
        return dense ? &sizes : nullptr;
    }
};

// What the proof keeps of the children of one record, filled as it goes.
struct ProvedFacts
{
    std::vector<uint8_t> kinds;
    std::vector<Component*> ignorers;
    std::vector<Component*> elements;
};

// Kept in the root's record for the children's records it was found for; the arrays are the
// record's own (read only by the proof, at its start), refilled in place while large enough.
void KeepProof(LayoutComponents* record, brevix::Array<LayoutComponents*>* childRecords, const ProvedFacts& facts)
{
    const size_t count = facts.kinds.size();
    if (record->m_ProvedKinds == nullptr || (size_t)record->m_ProvedKinds->Count() < count)
    {
        record->m_ProvedKinds = brevix::NewArray<uint8_t>(count);
        record->m_ProvedIgnorers = brevix::NewArray<Component*>(count);
        record->m_ProvedElements = brevix::NewArray<Component*>(count);
    }
    std::copy(facts.kinds.begin(), facts.kinds.end(), record->m_ProvedKinds->begin());
    std::copy(facts.ignorers.begin(), facts.ignorers.end(), record->m_ProvedIgnorers->begin());
    std::copy(facts.elements.begin(), facts.elements.end(), record->m_ProvedElements->begin());
    record->m_ProvedRecords = childRecords;
}

// The group's choice from what the proof found of each child (its ProvedChild bits, LayoutElement
// ignorer and one live LayoutElement) and its state: false when the walks must take the root.
bool ChooseFrom(int32_t count, const uint8_t* kinds, const uint8_t* states, Component* const* ignorers,
                Component* const* elements, Chosen& chosen)
{
    // What it writes is kept in locals.
    int32_t* indices = chosen.indices.data();
    float* stated = chosen.stated.data();
    int32_t taken = 0;
    uint8_t kindsTaken = 0;
    constexpr uint8_t kLiveWithGameObject = LayoutComponents::kChildLive | LayoutComponents::kChildHasGameObject;
    for (int32_t i = 0; i < count; ++i)
    {
        const uint8_t kind = kinds[i], state = states[i];
        if ((kind & LayoutComponents::kProvedRect) == 0)
            continue;
        // Without a game object the group's own step raises; a layout element's children would be
        // walked.
        if ((state & kLiveWithGameObject) != kLiveWithGameObject ||
            ((kind & LayoutComponents::kProvedElements) != 0 && (state & LayoutComponents::kChildHasChildren) != 0))
            return false;
        if ((state & LayoutComponents::kChildActive) == 0 ||
            (ignorers[i] != nullptr && static_cast<const LayoutElement*>(ignorers[i])->m_IgnoreLayout))
            continue;
        indices[taken] = i;
        float* out = stated + (size_t)taken * 6;
        ++taken;
        kindsTaken |= kind;
        if (const auto* own = static_cast<const LayoutElement*>(elements[i]))
        {
            out[0] = own->m_MinWidth;
            out[1] = own->m_PreferredWidth;
            out[2] = own->m_FlexibleWidth;
            out[3] = own->m_MinHeight;
            out[4] = own->m_PreferredHeight;
            out[5] = own->m_FlexibleHeight;
        }
        else
            std::fill(out, out + 6, -1.0f);
    }
    chosen.count = taken;
    chosen.dense = (kindsTaken & LayoutComponents::kProvedManyElements) == 0;
    return true;
}

// The children's part, on the children and states just read below the root; on the way, the
// group's choice of children as its horizontal input makes it. Nothing is changed before the
// proof holds. The children's records answer each child's part, unless the root's record kept
// what they answered for these very records.
bool ProveAndChoose(const LayoutComponents::Children& children, const uint8_t* states, RootBatch& batch,
                    Chosen& chosen)
{
    static brevix::Class* const elementClass = LayoutElement::StaticClass();
    const int32_t count = children.Count();
    chosen.Clear(count);
    LayoutComponents* record = batch.record;
    if (children.m_Records != nullptr && children.m_Records == record->m_ProvedRecords &&
        children.m_Generation == batch.generation)
    {
        if (!ChooseFrom(count, record->m_ProvedKinds->begin(), states, record->m_ProvedIgnorers->begin(),
                        record->m_ProvedElements->begin(), chosen))
            return false;
        batch.proved = true;
        return true;
    }
    static thread_local ProvedFacts facts;
    facts.kinds.assign((size_t)count, 0);
    facts.ignorers.assign((size_t)count, nullptr);
    facts.elements.assign((size_t)count, nullptr);
    for (int32_t i = 0; i < count; ++i)
    {
        Transform* child = children[i];
        if (!LayoutComponents::IsRectTransform(child))
            continue;
        // Its record is asked only of a live child on a game object.
        const uint8_t state = states[i];
        if ((state & LayoutComponents::kChildLive) == 0 || (state & LayoutComponents::kChildHasGameObject) == 0)
            return false;
        LayoutComponents* childRecord = children.Record(i, batch.generation);
        if (childRecord->Controllers() != nullptr)
            return false;
        Component* ignorer = childRecord->Ignorer();
        if (ignorer != nullptr && ignorer->klass != elementClass)
            return false;
        uint8_t kind = LayoutComponents::kProvedRect;
        Component* element = nullptr;
        if (brevix::Array<Component*>* childElements = childRecord->Elements())
        {
            for (Component* found : *childElements)
                if (found->klass != elementClass)
                    return false;
            kind |= LayoutComponents::kProvedElements;
            if (childElements->Count() > 1)
                kind |= LayoutComponents::kProvedManyElements;
            else
                element = (*childElements)[0];
        }
        facts.kinds[(size_t)i] = kind;
        facts.ignorers[(size_t)i] = ignorer;
        facts.elements[(size_t)i] = element;
    }
    if (children.m_Records != nullptr && children.m_Generation == batch.generation &&
        record->m_Generation == batch.generation)
        KeepProof(record, children.m_Records, facts);
    if (!ChooseFrom(count, facts.kinds.data(), states, facts.ignorers.data(), facts.elements.data(), chosen))
        return false;
    batch.proved = true;
    return true;
}

bool Prove(RectTransform* root, RootBatch& batch)
{
    if (!ProveRoot(root, batch))
        return false;
    const LayoutComponents::Children children(root, batch.record, true);
    static thread_local Chosen chosen;
    return ProveAndChoose(children, children.Count() > 0 ? children.States() : nullptr, batch, chosen);
}
} // namespace layoutbatchfile

void LayoutRebuilder::Rebuild(CanvasUpdate executing)
{
    if (executing != CanvasUpdate::Layout)
        return;
    layoutbatchfile::RootBatch batch;
    // The children taken, read again only while no script has run since they were chosen.
    static thread_local layoutbatchfile::Chosen chosen;
    // Horizontal input: the children's steps do nothing, the group reads sizes of layout
    // elements only, and no ignorer of its children is a script: nothing runs a script.
    // The children and their states are read once for the proof and the group's input.
    if (layoutbatchfile::ProveRoot(m_ToRebuild, batch))
    {
        const LayoutComponents::Children children(m_ToRebuild, batch.record, true);
        const uint8_t* states = children.Count() > 0 ? children.States() : nullptr;
        if (layoutbatchfile::ProveAndChoose(children, states, batch, chosen) &&
            batch.group->get_rectTransform() == m_ToRebuild)
        {
            batch.group->TakeRectChildren(children, chosen.indices.data(), chosen.count, batch.generation);
            batch.group->CalcAlongAxisFrom(0, batch.isVertical, chosen.Sizes());
        }
        else
            batch.proved = false;
    }
    if (!batch.proved)
        PerformLayoutCalculation(m_ToRebuild, &CalculateHorizontal);
    // Placement: the children have no controllers, so their walk matters only once a write told
    // scripts of a change (they may have added some).
    if (batch.proved || layoutbatchfile::Prove(m_ToRebuild, batch))
    {
        if (!batch.group->PlaceChildrenAlongAxis(0, batch.isVertical))
        {
            batch.proved = false;
            layoutwalkfile::ControlChildren(m_ToRebuild, batch.record, &SetHorizontal);
        }
    }
    else
        PerformLayoutControl(m_ToRebuild, &SetHorizontal);
    // Vertical input: reads the children the horizontal input found; with their records still
    // current (nothing ran) only layout elements answer.
    if (batch.proved)
        batch.group->CalcAlongAxisFrom(1, batch.isVertical, chosen.Sizes());
    else
    {
        if (layoutbatchfile::Prove(m_ToRebuild, batch))
            batch.group->CalcAlongAxis(1, batch.isVertical);
        else
            PerformLayoutCalculation(m_ToRebuild, &CalculateVertical);
        // The children found earlier may no longer be the ones proved: their sizes may have
        // been asked of scripts.
        batch.proved = false;
    }
    if (batch.proved || layoutbatchfile::Prove(m_ToRebuild, batch))
    {
        if (!batch.group->PlaceChildrenAlongAxis(1, batch.isVertical))
            layoutwalkfile::ControlChildren(m_ToRebuild, batch.record, &SetVertical);
    }
    else
        PerformLayoutControl(m_ToRebuild, &SetVertical);
}

bool LayoutRebuilder::IsDestroyed()
{
    return !OrmelEngine::Object::op_Implicit(m_ToRebuild);
}

bool LayoutRebuilder::Equals(brevix::Object* obj)
{
    if (obj == nullptr || obj->klass != StaticClass())
        return false;
    return OrmelEngine::Object::op_Equality(m_ToRebuild, static_cast<LayoutRebuilder*>(brevix::Unbox(obj))->m_ToRebuild);
}

int32_t LayoutRebuilder::GetHashCode()
{
    return m_ToRebuild != nullptr ? m_ToRebuild->GetHashCode() : 0;
}

brevix::String* LayoutRebuilder::ToString()
{
    return brevix::Strings::Concat(brevix::NewStringUtf8("(Layout Rebuilder for) "), m_ToRebuild);
}

BREVIX_DEFINE_VALUETYPE(LayoutRebuilder, kEngineImage, kUINamespace, "LayoutRebuilder", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = LayoutRebuilder;
    constexpr uint32_t kImplementation = kMethodPublic | kMethodVirtual | kMethodFinal | kMethodNewSlot;
    d.AddInterface(ICanvasElement::StaticClass());
    d.AddField("m_ToRebuild", &Self::m_ToRebuild, kFieldPrivate | kFieldInitOnly);
    d.AddMethod<&Self::MarkLayoutForRebuild>("MarkLayoutForRebuild", kMethodPublic | kMethodStatic, {"rect"});
    d.AddMethod<&Self::Rebuild>("Rebuild", kImplementation, {"executing"});
    d.AddMethod<&Self::get_transform>("get_transform", kImplementation | kMethodSpecialName);
    d.AddMethod<&Self::IsDestroyed>("IsDestroyed", kImplementation);
    d.AddMethod<&Self::Equals>("Equals", kMethodPublic | kMethodVirtual, {"obj"});
    d.AddMethod<&Self::GetHashCode>("GetHashCode", kMethodPublic | kMethodVirtual);
    d.AddMethod<&Self::ToString>("ToString", kMethodPublic | kMethodVirtual);
    d.AddMethod<&Self::ReapplyDrivenProperties>("ReapplyDrivenProperties", kMethodPrivate | kMethodStatic,
                                                {"driven"});
}

// ---- Sizes --------------------------------------------------------------------------------------

float LayoutUtility::MinWidth(ILayoutElement* element)
{
    static thread_local ResolvedOverride last;
    return CallOn<float>(element, BREVIX_METHOD(ILayoutElement, "get_minWidth", 0), last);
}
float LayoutUtility::PreferredWidth(ILayoutElement* element)
{
    static thread_local ResolvedOverride last;
    return CallOn<float>(element, BREVIX_METHOD(ILayoutElement, "get_preferredWidth", 0), last);
}
float LayoutUtility::FlexibleWidth(ILayoutElement* element)
{
    static thread_local ResolvedOverride last;
    return CallOn<float>(element, BREVIX_METHOD(ILayoutElement, "get_flexibleWidth", 0), last);
}
float LayoutUtility::MinHeight(ILayoutElement* element)
{
    static thread_local ResolvedOverride last;
    return CallOn<float>(element, BREVIX_METHOD(ILayoutElement, "get_minHeight", 0), last);
}
float LayoutUtility::PreferredHeight(ILayoutElement* element)
{
    static thread_local ResolvedOverride last;
    return CallOn<float>(element, BREVIX_METHOD(ILayoutElement, "get_preferredHeight", 0), last);
}
float LayoutUtility::FlexibleHeight(ILayoutElement* element)
{
    static thread_local ResolvedOverride last;
    return CallOn<float>(element, BREVIX_METHOD(ILayoutElement, "get_flexibleHeight", 0), last);
}
int32_t LayoutUtility::LayoutPriority(ILayoutElement* element)
{
    static thread_local ResolvedOverride last;
    return CallOn<int32_t>(element, BREVIX_METHOD(ILayoutElement, "get_layoutPriority", 0), last);
}

float LayoutUtility::GetLayoutProperty(RectTransform* rect, Property property, float defaultValue)
{
    ILayoutElement* source = nullptr;
    return GetLayoutProperty(rect, property, defaultValue, source);
}

namespace layoutsizefile
{
// One size of the elements of a rect transform as it resolves: the highest priority stating a
// value (0 or more; negative values and NaN state nothing) decides, and within it the largest.
struct Resolved
{
    float best;
    int32_t bestPriority = INT32_MIN;
    ILayoutElement* source = nullptr;

    bool Counts(int32_t priority) const { return priority >= bestPriority; }
    void Offer(ILayoutElement* element, int32_t priority, float value)
    {
        if (!(value >= 0.0f))
            return;
        if (priority > bestPriority || value > best)
        {
            best = value;
            source = element;
        }
        bestPriority = priority;
    }
};

// Each live layout element of a rect transform (as its record lists them) with its priority, in
// component order.
template <class Visit>
void ForEachLiveElement(brevix::Array<Component*>* components, Visit visit)
{
    if (components == nullptr)
        return;
    for (Component* component : *components)
    {
        auto* element = reinterpret_cast<ILayoutElement*>(static_cast<brevix::Object*>(component));
        visit(element, LayoutUtility::LayoutPriority(element));
    }
}
} // namespace layoutsizefile

float LayoutUtility::GetLayoutProperty(RectTransform* rect, Property property, float defaultValue,
                                       ILayoutElement*& source)
{
    source = nullptr;
    if (!OrmelEngine::Object::op_Implicit(rect))
        return 0.0f;
    layoutsizefile::Resolved size{defaultValue};
    layoutsizefile::ForEachLiveElement(LayoutComponents::For(rect)->Elements(), [&](ILayoutElement* element,
                                                                                  int32_t priority) {
        if (size.Counts(priority))
            size.Offer(element, priority, property(element));
    });
    source = size.source;
    return size.best;
}

void LayoutUtility::GetLayoutSizes(RectTransform* rect, int32_t axis, float& min, float& preferred, float& flexible)
{
    GetLayoutSizes(rect, nullptr, axis, min, preferred, flexible);
}

namespace layoutsizefile
{
// The overrides of the priority and the three sizes along one axis that a class uses, found
// together for the last class seen (one test of the class instead of four).
struct ResolvedSizes
{
    brevix::Class* klass = nullptr;
    const brevix::Method* methods[4] = {};
};

// The priority and the minimum, preferred and flexible size of ILayoutElement along an axis.
const brevix::Method* const* SizeBases(int32_t axis)
{
    static const brevix::Method* const bases[2][4] = {
        {BREVIX_METHOD(ILayoutElement, "get_layoutPriority", 0), BREVIX_METHOD(ILayoutElement, "get_minWidth", 0),
         BREVIX_METHOD(ILayoutElement, "get_preferredWidth", 0), BREVIX_METHOD(ILayoutElement, "get_flexibleWidth", 0)},
        {BREVIX_METHOD(ILayoutElement, "get_layoutPriority", 0), BREVIX_METHOD(ILayoutElement, "get_minHeight", 0),
         BREVIX_METHOD(ILayoutElement, "get_preferredHeight", 0), BREVIX_METHOD(ILayoutElement, "get_flexibleHeight", 0)}};
    return bases[axis == 0 ? 0 : 1];
}

// The overrides the target's class uses, kept for it; filled before the class is kept, so that
// a failed look-up leaves nothing half made.
void Resolve(ResolvedSizes& resolved, brevix::Object* target, int32_t along)
{
    const brevix::Method* const* bases = SizeBases(along);
    ResolvedSizes found;
    for (int m = 0; m < 4; ++m)
        found.methods[m] = brevix::VirtualMethod(target, bases[m]);
    found.klass = target->klass;
    resolved = found;
}

// The resolved method (the axis's base number `which` names it in an error) called on the target.
template <class R>
R CallResolved(brevix::Object* target, int32_t along, int which, const brevix::Method* method)
{
    if (method->thunk == nullptr)
        brevix::detail::RaiseMissingOverride(target, SizeBases(along)[which]);
    void* self = method->klass->valueType ? brevix::Unbox(target) : target;
    return reinterpret_cast<R (*)(void*)>(method->thunk)(self);
}
} // namespace layoutsizefile

void LayoutUtility::GetLayoutSizes(RectTransform* rect, LayoutComponents* record, int32_t axis, float& min,
                                   float& preferred, float& flexible)
{
    min = preferred = flexible = 0.0f;
    // A current record was made for a live rect transform, and destroying it would have
    // removed components since: only without one is the rect transform asked whether it lives.
    if (record == nullptr || record->m_Rect != rect || !record->IsCurrent())
    {
        if (!OrmelEngine::Object::op_Implicit(rect))
            return;
        record = LayoutComponents::For(rect);
    }
    brevix::Array<Component*>* components = record->Elements();
    if (components == nullptr)
        return;
    static thread_local layoutsizefile::ResolvedSizes resolvedByAxis[2];
    const int32_t along = axis == 0 ? 0 : 1;
    layoutsizefile::ResolvedSizes& resolved = resolvedByAxis[along];
    layoutsizefile::Resolved sizes[3] = {{0.0f}, {0.0f}, {0.0f}};
    static brevix::Class* const elementClass = LayoutElement::StaticClass();
    for (Component* component : *components)
    {
        brevix::Object* target = component;
        if (target == nullptr)
            brevix::RaiseNullReference();
        if (target->klass == elementClass)
        {
            // LayoutElement's own getters answer its fields at priority 1: read here, as they
            // would answer, without a call for each.
            auto* own = static_cast<LayoutElement*>(component);
            const float values[3] = {along == 0 ? own->m_MinWidth : own->m_MinHeight,
                                     along == 0 ? own->m_PreferredWidth : own->m_PreferredHeight,
                                     along == 0 ? own->m_FlexibleWidth : own->m_FlexibleHeight};
            for (int p = 0; p < 3; ++p)
                if (sizes[p].Counts(1))
                    sizes[p].Offer(reinterpret_cast<ILayoutElement*>(target), 1, values[p]);
            continue;
        }
        if (resolved.klass != target->klass)
            layoutsizefile::Resolve(resolved, target, along);
        auto* element = reinterpret_cast<ILayoutElement*>(target);
        const int32_t priority = layoutsizefile::CallResolved<int32_t>(target, along, 0, resolved.methods[0]);
        for (int p = 0; p < 3; ++p)
            if (sizes[p].Counts(priority))
            {
                // Looked at again after each call: an element's getter may ask the sizes of
                // another class in between.
                if (resolved.klass != target->klass)
                    layoutsizefile::Resolve(resolved, target, along);
                sizes[p].Offer(element, priority,
                               layoutsizefile::CallResolved<float>(target, along, p + 1, resolved.methods[p + 1]));
            }
    }
    min = sizes[0].best;
    preferred = std::max(sizes[0].best, sizes[1].best);
    flexible = sizes[2].best;
}

float LayoutUtility::GetMinWidth(RectTransform* rect)
{
    return GetLayoutProperty(rect, &MinWidth, 0.0f);
}
float LayoutUtility::GetPreferredWidth(RectTransform* rect)
{
    return std::max(GetLayoutProperty(rect, &MinWidth, 0.0f), GetLayoutProperty(rect, &PreferredWidth, 0.0f));
}
float LayoutUtility::GetFlexibleWidth(RectTransform* rect)
{
    return GetLayoutProperty(rect, &FlexibleWidth, 0.0f);
}
float LayoutUtility::GetMinHeight(RectTransform* rect)
{
    return GetLayoutProperty(rect, &MinHeight, 0.0f);
}
float LayoutUtility::GetPreferredHeight(RectTransform* rect)
{
    return std::max(GetLayoutProperty(rect, &MinHeight, 0.0f), GetLayoutProperty(rect, &PreferredHeight, 0.0f));
}
float LayoutUtility::GetFlexibleHeight(RectTransform* rect)
{
    return GetLayoutProperty(rect, &FlexibleHeight, 0.0f);
}
float LayoutUtility::GetMinSize(RectTransform* rect, int32_t axis)
{
    return axis == 0 ? GetMinWidth(rect) : GetMinHeight(rect);
}
float LayoutUtility::GetPreferredSize(RectTransform* rect, int32_t axis)
{
    return axis == 0 ? GetPreferredWidth(rect) : GetPreferredHeight(rect);
}
float LayoutUtility::GetFlexibleSize(RectTransform* rect, int32_t axis)
{
    return axis == 0 ? GetFlexibleWidth(rect) : GetFlexibleHeight(rect);
}

BREVIX_DEFINE_CLASS(LayoutUtility, brevix::Object, kEngineImage, kUINamespace, "LayoutUtility",
                    brevix::kTypePublic | brevix::kTypeAbstract | brevix::kTypeSealed)
{
    using namespace brevix;
    constexpr uint32_t kStatic = kMethodPublic | kMethodStatic;
    d.AddMethod<&LayoutUtility::GetMinSize>("GetMinSize", kStatic, {"rect", "axis"});
    d.AddMethod<&LayoutUtility::GetPreferredSize>("GetPreferredSize", kStatic, {"rect", "axis"});
    d.AddMethod<&LayoutUtility::GetFlexibleSize>("GetFlexibleSize", kStatic, {"rect", "axis"});
    d.AddMethod<&LayoutUtility::GetMinWidth>("GetMinWidth", kStatic, {"rect"});
    d.AddMethod<&LayoutUtility::GetPreferredWidth>("GetPreferredWidth", kStatic, {"rect"});
    d.AddMethod<&LayoutUtility::GetFlexibleWidth>("GetFlexibleWidth", kStatic, {"rect"});
    d.AddMethod<&LayoutUtility::GetMinHeight>("GetMinHeight", kStatic, {"rect"});
    d.AddMethod<&LayoutUtility::GetPreferredHeight>("GetPreferredHeight", kStatic, {"rect"});
    d.AddMethod<&LayoutUtility::GetFlexibleHeight>("GetFlexibleHeight", kStatic, {"rect"});
}
} // namespace OrmelEngine::UI
