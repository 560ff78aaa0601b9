#pragma once
// Automatic layout of the canvas UI. Components take roles by implementing interfaces: a layout
// element reports how large it wants to be, a layout controller sets sizes and positions (a
// group its children's, a self-controller its own rect transform's). A change marks the layout
// root above the changed rect transform (the topmost of an unbroken chain of live layout groups);
// the root is queued once in the canvas update registry, and in its Layout stage the rebuilder
// walks the subtree four times: horizontal sizes bottom-up, horizontal placement top-down, then
// the same vertically. LayoutUtility resolves the size a rect transform reports when several
// layout elements sit on it: the highest priority that states a value decides, and within it
// the largest value.
//
// Behaviours count only while live (enabled, and active and enabled). What the passes ask of a
// rect transform's components is kept in its LayoutComponents record while no component query
// could answer differently, so a rebuild of an unchanged hierarchy asks each rect transform once.
// A root whose walks are proved to come down to one row's or column's own steps (its children
// carry no controllers and no layout elements but LayoutElements) has those steps called directly.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/ui/CanvasUpdateRegistry.h"
#include "scriptapi/ui/UICommon.h"

namespace OrmelEngine::UI
{
struct ILayoutElement : brevix::Object
{
    static void CallCalculateLayoutInputHorizontal(Component* element);
    static void CallCalculateLayoutInputVertical(Component* element);
    BREVIX_CLASS(ILayoutElement)
};
struct ILayoutController : brevix::Object
{
    static void CallSetLayoutHorizontal(Component* controller);
    static void CallSetLayoutVertical(Component* controller);
    BREVIX_CLASS(ILayoutController)
};
struct ILayoutGroup : brevix::Object
{
    BREVIX_CLASS(ILayoutGroup)
};
struct ILayoutSelfController : brevix::Object
{
    BREVIX_CLASS(ILayoutSelfController)
};
struct ILayoutIgnorer : brevix::Object
{
    static bool CallIgnoreLayout(Component* ignorer);
    BREVIX_CLASS(ILayoutIgnorer)
};

// The layout roles of one rect transform's components, each asked of the game object on first
// use and kept while the component query generation (GameObject's) stays the same: no component
// was added or removed, no behaviour entered or left its managers, no script instance was
// replaced. A new generation starts new records; one already handed out is never changed, so a
// pass that changes components while it walks a list keeps walking what it was given. Records
// are kept on the main thread only (where layout runs); elsewhere each call asks afresh.
struct LayoutComponents : brevix::Object
{
    RectTransform* m_Rect;
    // The live layout elements and controllers in component order; null when there are none.
    brevix::Array<Component*>* m_Elements;
    brevix::Array<Component*>* m_Controllers;
    // The first layout ignorer, live or not, as GetComponent finds it.
    Component* m_Ignorer;
    // The rect transform's game object (a component never changes game objects).
    GameObject* m_GameObject;
    // The children a walk last read below this rect transform and the record of each (null for
    // one that is not a rect transform): a walk that reads the same children again takes their
    // records from here instead of looking each one up. Records of this record's generation.
    brevix::Array<Transform*>* m_ChildTwins;
    brevix::Array<LayoutComponents*>* m_ChildRecords;
    // What proving a root found of the children in m_ChildRecords (the array it found them for,
    // or null), one entry a child: its ProvedChild bits, its LayoutElement ignorer and its one
    // live LayoutElement, or null. All facts of the children's records, which never change in
    // their generation: a root rebuilt over the same children reads these instead of each record.
    brevix::Array<LayoutComponents*>* m_ProvedRecords;
    brevix::Array<uint8_t>* m_ProvedKinds;
    brevix::Array<Component*>* m_ProvedIgnorers;
    brevix::Array<Component*>* m_ProvedElements;
    bool m_HasLayoutGroup;
    int32_t m_Known; // the parts asked so far (Part bits)
    int32_t m_Generation; // the component query generation it was made in

    enum Part : int32_t
    {
        kElements = 1,
        kControllers = 2,
        kLayoutGroup = 4,
        kIgnorer = 8,
        kGameObject = 16,
    };

    // The record of a live rect transform.
    static LayoutComponents* For(RectTransform* rect);
    // The same for a caller that has just read the component query generation.
    static LayoutComponents* For(RectTransform* rect, int32_t generation);
    // Made in the current generation: what it holds is what the queries would answer now.
    bool IsCurrent();
    // Most transforms of a canvas are exactly rect transforms: one comparison spares the
    // subclass test.
    static bool IsRectTransform(Transform* transform)
    {
        if (transform == nullptr)
            return false;
        static brevix::Class* const rectClass = RectTransform::StaticClass();
        return transform->klass == rectClass || brevix::IsInstanceOf(transform, rectClass);
    }
    // Each asked once; the walks ask them for every rect transform on every pass.
    brevix::Array<Component*>* Elements() { return (m_Known & kElements) != 0 ? m_Elements : AskElements(); }
    brevix::Array<Component*>* Controllers()
    {
        return (m_Known & kControllers) != 0 ? m_Controllers : AskControllers();
    }
    bool HasLayoutGroup();
    Component* Ignorer() { return (m_Known & kIgnorer) != 0 ? m_Ignorer : AskIgnorer(); }
    GameObject* GameObjectOf() { return (m_Known & kGameObject) != 0 ? m_GameObject : AskGameObject(); }
    brevix::Array<Component*>* AskElements();
    brevix::Array<Component*>* AskControllers();
    Component* AskIgnorer();
    GameObject* AskGameObject();

    // A list of the rect transform's children (GetChildren), lent from a pool kept on the main
    // thread and given back when the holder goes; a new list elsewhere. A walk over children
    // reads them once instead of asking for the count and each child.
    // A transform without children lends nothing.
    struct Children
    {
        // With states, the children's states (States) are read in the same pass as the children.
        explicit Children(Transform* parent, LayoutComponents* parentRecord = nullptr, bool withStates = false);
        ~Children();
        Children(const Children&) = delete;
        Children& operator=(const Children&) = delete;
        int32_t Count() const { return m_List != nullptr ? m_List->_size : 0; }
        Transform* operator[](int32_t i) const { return (*m_List->_items)[(size_t)i]; }
        // Child i, unless it was destroyed since the children were read (a walk that read them
        // one at a time would no longer find it). A destruction removes components, so only
        // then does a child need asking.
        Transform* Live(int32_t i) const
        {
            int32_t generation;
            return Live(i, generation);
        }
        // The same, with the generation it was checked against.
        Transform* Live(int32_t i, int32_t& generation) const;
        // The record of child i (a live rect transform) for the generation just read: the
        // parent record's when the children are the ones it kept and the generation is its own.
        LayoutComponents* Record(int32_t i, int32_t generation) const
        {
            if (m_Records != nullptr && generation == m_Generation)
                if (LayoutComponents* record = (*m_Records)[(size_t)i])
                    return record;
            return AskRecord(i, generation);
        }
        LayoutComponents* AskRecord(int32_t i, int32_t generation) const;
        // What the engine says of every child, in one call (ChildState bits, one byte a child).
        // The bytes are this thread's until its next call: they stand only while no script has
        // run since, and a caller that lets a script run stops reading them. Asked only while no
        // script has run since the children were read (with states: read then).
        const uint8_t* States() const;
        brevix::List<Transform*>* m_List;
        // The parent record's records of exactly these children (of the generation m_Generation),
        // or null. A record never changes the arrays it kept, so these stay right for this list.
        brevix::Array<LayoutComponents*>* m_Records;
        int32_t m_Generation;
        bool m_Pooled;
        // States were read with the children (and stand while no script has run since).
        bool m_StatesRead;
        bool ReadWithStates(Transform* parent);
    };

    // What the proof of a root kept of a child (m_ProvedKinds).
    enum ProvedChild : uint8_t
    {
        kProvedRect = 1, // a rect transform (the others are passed over)
        kProvedElements = 2, // with live layout elements (all LayoutElements)
        kProvedManyElements = 4, // more than one of them
    };

    // A child's state as Children::States reads it.
    enum ChildState : uint8_t
    {
        kChildLive = 1,
        kChildHasGameObject = 2,
        kChildActive = 4, // its game object, in the hierarchy
        kChildHasChildren = 8,
    };

    // The records of the current generation by rect transform (open addressing over pairs of
    // rect transform and record, a power of two of them), how many there are and the generation
    // they belong to.
    static brevix::Array<brevix::Object*>* s_Records;
    static int32_t s_RecordCount;
    static int32_t s_Generation;
    // The children lists not lent out.
    static brevix::List<brevix::List<Transform*>*>* s_FreeChildLists;
    BREVIX_CLASS(LayoutComponents)
};

// A request to lay out the subtree of one root; two requests for the same rect transform are
// equal, so the registry's queue holds one.
struct LayoutRebuilder
{
    RectTransform* m_ToRebuild;

    static void MarkLayoutForRebuild(RectTransform* rect);
    // Acts in the Layout stage only.
    void Rebuild(CanvasUpdate executing);
    Transform* get_transform() { return m_ToRebuild; }
    bool IsDestroyed();
    bool Equals(brevix::Object* obj);
    int32_t GetHashCode();
    brevix::String* ToString();

    static void ReapplyDrivenProperties(RectTransform* driven);
    static void MarkLayoutRootForRebuild(RectTransform* controller);
    static bool ValidLayoutGroup(RectTransform* parent);
    static bool ValidController(RectTransform* layoutRoot);
    using ComponentAction = void (*)(Component*);
    static void PerformLayoutCalculation(RectTransform* rect, ComponentAction action);
    static void PerformLayoutControl(RectTransform* rect, ComponentAction action);
    static void StripDisabledBehavioursFromList(brevix::List<Component*>* components);
    // Subscribes ReapplyDrivenProperties to RectTransform.reapplyDrivenProperties, once.
    static void EnsureInitialized();
    BREVIX_VALUETYPE(LayoutRebuilder)
};

struct LayoutUtility : brevix::Object
{
    // A layout element's value of one size.
    using Property = float (*)(ILayoutElement* element);

    static float GetMinSize(RectTransform* rect, int32_t axis);
    static float GetPreferredSize(RectTransform* rect, int32_t axis);
    static float GetFlexibleSize(RectTransform* rect, int32_t axis);
    static float GetMinWidth(RectTransform* rect);
    static float GetPreferredWidth(RectTransform* rect);
    static float GetFlexibleWidth(RectTransform* rect);
    static float GetMinHeight(RectTransform* rect);
    static float GetPreferredHeight(RectTransform* rect);
    static float GetFlexibleHeight(RectTransform* rect);
    // The minimum, preferred and flexible size along the axis from one query of the layout
    // elements, as the three Get*Size calls give them; all 0 for a null rect transform.
    static void GetLayoutSizes(RectTransform* rect, int32_t axis, float& min, float& preferred, float& flexible);
    // The same with the record of the rect transform that the caller kept, used when it is still
    // current (asked for afresh otherwise, or when null).
    static void GetLayoutSizes(RectTransform* rect, LayoutComponents* record, int32_t axis, float& min,
                               float& preferred, float& flexible);
    // 0 (not the default) for a null rect transform; source is the winning element or null.
    static float GetLayoutProperty(RectTransform* rect, Property property, float defaultValue);
    static float GetLayoutProperty(RectTransform* rect, Property property, float defaultValue,
                                   ILayoutElement*& source);

    // The properties, read through the element's class.
    static float MinWidth(ILayoutElement* element);
    static float PreferredWidth(ILayoutElement* element);
    static float FlexibleWidth(ILayoutElement* element);
    static float MinHeight(ILayoutElement* element);
    static float PreferredHeight(ILayoutElement* element);
    static float FlexibleHeight(ILayoutElement* element);
    static int32_t LayoutPriority(ILayoutElement* element);
    BREVIX_CLASS(LayoutUtility)
};
} // namespace OrmelEngine::UI
