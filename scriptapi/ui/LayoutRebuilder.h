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
// Behaviours count only while live (enabled, and active and enabled); every component list is
// borrowed from ComponentListPool.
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
    BREVIX_CLASS(ILayoutIgnorer)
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
