#include "scriptapi/ui/LayoutRebuilder.h"

#include <algorithm>
#include <cstdint>

#include "platform/script_runtime/Call.h"
#include "platform/script_runtime/corlib/Reflection.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/ui/ObjectPool.h"

namespace OrmelEngine::UI
{
namespace
{
template <class R>
R CallOn(brevix::Object* target, const brevix::Method* method)
{
    return brevix::CallVirtual<R>(brevix::NotNull(target), method);
}

// The live components of the role on the rect transform, in component order, in a borrowed
// list the caller gives back.
brevix::List<Component*>* CountingComponents(RectTransform* rect, brevix::SystemType* role)
{
    brevix::List<Component*>* components = ComponentListPool::Get();
    rect->GetComponents(role, components);
    LayoutRebuilder::StripDisabledBehavioursFromList(components);
    return components;
}

bool HasCountingComponent(RectTransform* rect, brevix::SystemType* role)
{
    if (!OrmelEngine::Object::op_Implicit(rect))
        return false;
    brevix::List<Component*>* components = CountingComponents(rect, role);
    const bool any = components->get_Count() > 0;
    ComponentListPool::Release(components);
    return any;
}

RectTransform* AsRectTransform(Transform* transform)
{
    return transform != nullptr && brevix::IsInstanceOf(transform, RectTransform::StaticClass())
               ? static_cast<RectTransform*>(transform)
               : nullptr;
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

// ---- Roles --------------------------------------------------------------------------------------

void ILayoutElement::CallCalculateLayoutInputHorizontal(Component* element)
{
    CallOn<void>(element, BREVIX_METHOD(ILayoutElement, "CalculateLayoutInputHorizontal", 0));
}
void ILayoutElement::CallCalculateLayoutInputVertical(Component* element)
{
    CallOn<void>(element, BREVIX_METHOD(ILayoutElement, "CalculateLayoutInputVertical", 0));
}
void ILayoutController::CallSetLayoutHorizontal(Component* controller)
{
    CallOn<void>(controller, BREVIX_METHOD(ILayoutController, "SetLayoutHorizontal", 0));
}
void ILayoutController::CallSetLayoutVertical(Component* controller)
{
    CallOn<void>(controller, BREVIX_METHOD(ILayoutController, "SetLayoutVertical", 0));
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

bool LayoutRebuilder::ValidLayoutGroup(RectTransform* parent)
{
    return HasCountingComponent(parent, SystemTypeOf<ILayoutGroup>());
}

bool LayoutRebuilder::ValidController(RectTransform* layoutRoot)
{
    return HasCountingComponent(layoutRoot, SystemTypeOf<ILayoutController>());
}

void LayoutRebuilder::StripDisabledBehavioursFromList(brevix::List<Component*>* components)
{
    components->RemoveAll([](Component* component) { return !IsLiveBehaviour(component); });
}

void LayoutRebuilder::PerformLayoutCalculation(RectTransform* rect, ComponentAction action)
{
    if (rect == nullptr)
        return;
    brevix::List<Component*>* components = CountingComponents(rect, SystemTypeOf<ILayoutElement>());
    if (components->get_Count() > 0)
    {
        for (int32_t i = 0; i < rect->get_childCount(); ++i)
            PerformLayoutCalculation(AsRectTransform(rect->GetChild(i)), action);
        for (int32_t i = 0; i < components->get_Count(); ++i)
            action(components->get_Item(i));
    }
    ComponentListPool::Release(components);
}

void LayoutRebuilder::PerformLayoutControl(RectTransform* rect, ComponentAction action)
{
    if (rect == nullptr)
        return;
    brevix::List<Component*>* components = CountingComponents(rect, SystemTypeOf<ILayoutController>());
    if (components->get_Count() > 0)
    {
        // The rect transform's own size before its children are placed.
        for (int32_t i = 0; i < components->get_Count(); ++i)
            if (brevix::IsInstanceOf(components->get_Item(i), ILayoutSelfController::StaticClass()))
                action(components->get_Item(i));
        for (int32_t i = 0; i < components->get_Count(); ++i)
            if (!brevix::IsInstanceOf(components->get_Item(i), ILayoutSelfController::StaticClass()))
                action(components->get_Item(i));
        for (int32_t i = 0; i < rect->get_childCount(); ++i)
            PerformLayoutControl(AsRectTransform(rect->GetChild(i)), action);
    }
    ComponentListPool::Release(components);
}

void LayoutRebuilder::Rebuild(CanvasUpdate executing)
{
    if (executing != CanvasUpdate::Layout)
        return;
    PerformLayoutCalculation(m_ToRebuild, &CalculateHorizontal);
    PerformLayoutControl(m_ToRebuild, &SetHorizontal);
    PerformLayoutCalculation(m_ToRebuild, &CalculateVertical);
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
    return CallOn<float>(element, BREVIX_METHOD(ILayoutElement, "get_minWidth", 0));
}
float LayoutUtility::PreferredWidth(ILayoutElement* element)
{
    return CallOn<float>(element, BREVIX_METHOD(ILayoutElement, "get_preferredWidth", 0));
}
float LayoutUtility::FlexibleWidth(ILayoutElement* element)
{
    return CallOn<float>(element, BREVIX_METHOD(ILayoutElement, "get_flexibleWidth", 0));
}
float LayoutUtility::MinHeight(ILayoutElement* element)
{
    return CallOn<float>(element, BREVIX_METHOD(ILayoutElement, "get_minHeight", 0));
}
float LayoutUtility::PreferredHeight(ILayoutElement* element)
{
    return CallOn<float>(element, BREVIX_METHOD(ILayoutElement, "get_preferredHeight", 0));
}
float LayoutUtility::FlexibleHeight(ILayoutElement* element)
{
    return CallOn<float>(element, BREVIX_METHOD(ILayoutElement, "get_flexibleHeight", 0));
}
int32_t LayoutUtility::LayoutPriority(ILayoutElement* element)
{
    return CallOn<int32_t>(element, BREVIX_METHOD(ILayoutElement, "get_layoutPriority", 0));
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

// Each live layout element of the rect transform with its priority, in component order.
template <class Visit>
void ForEachLiveElement(RectTransform* rect, Visit visit)
{
    brevix::List<Component*>* components = ComponentListPool::Get();
    rect->GetComponents(SystemTypeOf<ILayoutElement>(), components);
    for (int32_t i = 0; i < components->get_Count(); ++i)
    {
        Component* component = components->get_Item(i);
        if (!IsLiveBehaviour(component))
            continue;
        auto* element = reinterpret_cast<ILayoutElement*>(static_cast<brevix::Object*>(component));
        visit(element, LayoutUtility::LayoutPriority(element));
    }
    ComponentListPool::Release(components);
}
} // namespace layoutsizefile

float LayoutUtility::GetLayoutProperty(RectTransform* rect, Property property, float defaultValue,
                                       ILayoutElement*& source)
{
    source = nullptr;
    if (!OrmelEngine::Object::op_Implicit(rect))
        return 0.0f;
    layoutsizefile::Resolved size{defaultValue};
    layoutsizefile::ForEachLiveElement(rect, [&](ILayoutElement* element, int32_t priority) {
        if (size.Counts(priority))
            size.Offer(element, priority, property(element));
    });
    source = size.source;
    return size.best;
}

void LayoutUtility::GetLayoutSizes(RectTransform* rect, int32_t axis, float& min, float& preferred, float& flexible)
{
    min = preferred = flexible = 0.0f;
    if (!OrmelEngine::Object::op_Implicit(rect))
        return;
    const Property properties[3] = {axis == 0 ? &MinWidth : &MinHeight, axis == 0 ? &PreferredWidth : &PreferredHeight,
                                    axis == 0 ? &FlexibleWidth : &FlexibleHeight};
    layoutsizefile::Resolved sizes[3] = {{0.0f}, {0.0f}, {0.0f}};
    layoutsizefile::ForEachLiveElement(rect, [&](ILayoutElement* element, int32_t priority) {
        for (int p = 0; p < 3; ++p)
            if (sizes[p].Counts(priority))
                sizes[p].Offer(element, priority, properties[p](element));
    });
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
