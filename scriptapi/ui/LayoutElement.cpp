/*
 * Holds the layout sizes a script or scene states for one game object and asks for a new layout
 * when one of them changes. Each setter stores its value through SetPropertyUtility and, if that
 * reports a change, goes on to SetDirty, which queues the object's rect transform with
 * LayoutRebuilder. Nothing is computed here: the getters hand back the fields, and layout groups
 * read the same fields directly when they total their children. The class description at the end
 * registers fields, properties and messages with the script runtime under the names that scripts
 * use.
 */
#include "scriptapi/ui/LayoutElement.h"

#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/ui/SetPropertyUtility.h"

namespace OrmelEngine::UI
{
// The base constructor runs first, then every field gets its value. A new element takes part in
// its parent's layout and states no size.
void LayoutElement::ctor()
{
    UIBehaviour::ctor();
    m_IgnoreLayout = false;
    // A negative value means "not stated", whereas 0 is a stated size. With 0 here, a new element
    // would state a size of 0 instead of leaving the question to other components.
    m_MinWidth = m_MinHeight = m_PreferredWidth = m_PreferredHeight = m_FlexibleWidth = m_FlexibleHeight = -1.0f;
}

void LayoutElement::set_ignoreLayout(bool value)
{
    // SetStruct stores the value and answers whether it differed. Assigning the same value again
    // therefore queues no layout.
    if (SetPropertyUtility::SetStruct(m_IgnoreLayout, value))
        SetDirty();
}

// Makes the six size setters from one body, so that they cannot drift apart. The values are stored
// as given, negative ones included, since a negative one is how a script withdraws a size.
#define ORMEL_LAYOUT_ELEMENT_SETTER(Name, Field)                 \
    void LayoutElement::set_##Name(float value)                  \
    {                                                            \
        if (SetPropertyUtility::SetStruct(Field, value))         \
            SetDirty();                                          \
    }
ORMEL_LAYOUT_ELEMENT_SETTER(minWidth, m_MinWidth)
ORMEL_LAYOUT_ELEMENT_SETTER(minHeight, m_MinHeight)
ORMEL_LAYOUT_ELEMENT_SETTER(preferredWidth, m_PreferredWidth)
ORMEL_LAYOUT_ELEMENT_SETTER(preferredHeight, m_PreferredHeight)
ORMEL_LAYOUT_ELEMENT_SETTER(flexibleWidth, m_FlexibleWidth)
ORMEL_LAYOUT_ELEMENT_SETTER(flexibleHeight, m_FlexibleHeight)
#undef ORMEL_LAYOUT_ELEMENT_SETTER

void LayoutElement::SetDirty()
{
    // An inactive element queues nothing; OnEnable comes through here again when it is switched
    // on.
    if (!CallIsActive())
        return;
    // The class requires a RectTransform (see its attributes below), which is why the transform
    // can be cast to one here.
    LayoutRebuilder::MarkLayoutForRebuild(static_cast<RectTransform*>(
        brevix::CastClass(get_transform(), RectTransform::StaticClass())));
}

BREVIX_DEFINE_CLASS(LayoutElement, EventSystems::UIBehaviour, kEngineImage, kUINamespace, "LayoutElement",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Serialization::StoredField;
    using Self = LayoutElement;
    // The accessors are virtual with slots of their own, so a derived script class can override
    // them. Code that reads the fields directly must therefore first check for exactly this class.
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName | kMethodVirtual | kMethodNewSlot;
    d.AddInterface(ILayoutElement::StaticClass());
    d.AddInterface(ILayoutIgnorer::StaticClass());
    d.AddAttribute(Attr<ExecuteInEditMode>());
    d.AddAttribute(CustomAttribute{AddComponentMenu::StaticClass(), {"Layout/Layout Element"}, {140.0}, {}, {}});
    d.AddAttribute(CustomAttribute{RequireComponent::StaticClass(), {}, {}, {RectTransform::StaticClass()}, {}});
    StoredField(d.AddField("m_IgnoreLayout", &Self::m_IgnoreLayout, kFieldPrivate), {});
    StoredField(d.AddField("m_MinWidth", &Self::m_MinWidth, kFieldPrivate), {});
    StoredField(d.AddField("m_MinHeight", &Self::m_MinHeight, kFieldPrivate), {});
    StoredField(d.AddField("m_PreferredWidth", &Self::m_PreferredWidth, kFieldPrivate), {});
    StoredField(d.AddField("m_PreferredHeight", &Self::m_PreferredHeight, kFieldPrivate), {});
    StoredField(d.AddField("m_FlexibleWidth", &Self::m_FlexibleWidth, kFieldPrivate), {});
    StoredField(d.AddField("m_FlexibleHeight", &Self::m_FlexibleHeight, kFieldPrivate), {});
    d.AddCtor<&Self::ctor>(kMethodFamily);
    d.AddMethod<&Self::get_ignoreLayout>("get_ignoreLayout", kProperty);
    d.AddMethod<&Self::set_ignoreLayout>("set_ignoreLayout", kProperty, {"value"});
    // Both input methods are described although their bodies are empty: the interface asks for
    // them, and the stated sizes need no working out.
    d.AddMethod<&Self::CalculateLayoutInputHorizontal>("CalculateLayoutInputHorizontal",
                                                       kMethodPublic | kMethodVirtual | kMethodNewSlot);
    d.AddMethod<&Self::CalculateLayoutInputVertical>("CalculateLayoutInputVertical",
                                                     kMethodPublic | kMethodVirtual | kMethodNewSlot);
    d.AddMethod<&Self::get_minWidth>("get_minWidth", kProperty);
    d.AddMethod<&Self::set_minWidth>("set_minWidth", kProperty, {"value"});
    d.AddMethod<&Self::get_minHeight>("get_minHeight", kProperty);
    d.AddMethod<&Self::set_minHeight>("set_minHeight", kProperty, {"value"});
    d.AddMethod<&Self::get_preferredWidth>("get_preferredWidth", kProperty);
    d.AddMethod<&Self::set_preferredWidth>("set_preferredWidth", kProperty, {"value"});
    d.AddMethod<&Self::get_preferredHeight>("get_preferredHeight", kProperty);
    d.AddMethod<&Self::set_preferredHeight>("set_preferredHeight", kProperty, {"value"});
    d.AddMethod<&Self::get_flexibleWidth>("get_flexibleWidth", kProperty);
    d.AddMethod<&Self::set_flexibleWidth>("set_flexibleWidth", kProperty, {"value"});
    d.AddMethod<&Self::get_flexibleHeight>("get_flexibleHeight", kProperty);
    d.AddMethod<&Self::set_flexibleHeight>("set_flexibleHeight", kProperty, {"value"});
    d.AddMethod<&Self::get_layoutPriority>("get_layoutPriority", kProperty);
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodFamily | kMethodVirtual);
    d.AddMethod<&Self::OnDisable>("OnDisable", kMethodFamily | kMethodVirtual);
    d.AddMethod<&Self::OnTransformParentChanged>("OnTransformParentChanged", kMethodFamily | kMethodVirtual);
    d.AddMethod<&Self::OnBeforeTransformParentChanged>("OnBeforeTransformParentChanged", kMethodFamily | kMethodVirtual);
    d.AddMethod<&Self::OnDidApplyAnimationProperties>("OnDidApplyAnimationProperties", kMethodFamily | kMethodVirtual);
    d.AddMethod<&Self::SetDirty>("SetDirty", kMethodFamily);
}
} // namespace OrmelEngine::UI
