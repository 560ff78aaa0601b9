/*
 * Describes the component attributes to the script runtime: their base class, where they may be
 * placed, their stored fields and their constructors. The constructors' bodies are in the header
 * and do no more than fill the fields, so an attribute is plain data for whoever reads it. Fields
 * are registered under their C++ names, and a renamed member needs its string changed as well.
 */
#include "scriptapi/Core/ComponentAttributes.h"

#include "platform/script_runtime/corlib/AttributeUsage.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
BREVIX_DEFINE_CLASS(RequireComponent, brevix::Attribute, kEngineImage, kEngineNamespace, "RequireComponent",
                    kSealedClassFlags)
{
    using namespace brevix;
    // The flag true allows several of these attributes on one class, so a class can demand more
    // than the three types that a single attribute holds.
    d.AddAttribute(AttributeUsageFor((int32_t)AttributeTargets::Class, true));
    d.AddField("m_Type0", &RequireComponent::m_Type0);
    d.AddField("m_Type1", &RequireComponent::m_Type1);
    d.AddField("m_Type2", &RequireComponent::m_Type2);
    // The constructors fill the fields from the front: RequireComponent(A, B) sets m_Type0 to A
    // and m_Type1 to B and does not touch m_Type2. Readers have to expect null in the later
    // fields.
    d.AddCtor<&RequireComponent::ctor1>(kMethodPublic, {"requiredComponent"});
    d.AddCtor<&RequireComponent::ctor2>(kMethodPublic, {"requiredComponent", "requiredComponent2"});
    d.AddCtor<&RequireComponent::ctor3>(kMethodPublic,
                                        {"requiredComponent", "requiredComponent2", "requiredComponent3"});
}

BREVIX_DEFINE_CLASS(DisallowMultipleComponent, brevix::Attribute, kEngineImage, kEngineNamespace,
                    "DisallowMultipleComponent", kSealedClassFlags)
{
    // Both flags are off: one mark per class, and not inherited by derived classes.
    d.AddAttribute(brevix::AttributeUsageFor((int32_t)brevix::AttributeTargets::Class, false, false));
    d.AddCtor<&DisallowMultipleComponent::ctor>();
}

BREVIX_DEFINE_CLASS(ExecuteInEditMode, brevix::Attribute, kEngineImage, kEngineNamespace, "ExecuteInEditMode",
                    kSealedClassFlags)
{
    d.AddCtor<&ExecuteInEditMode::ctor>();
}

BREVIX_DEFINE_CLASS(AddComponentMenu, brevix::Attribute, kEngineImage, kEngineNamespace, "AddComponentMenu",
                    kSealedClassFlags)
{
    using namespace brevix;
    d.AddAttribute(AttributeUsageFor((int32_t)AttributeTargets::Class));
    d.AddField("m_AddComponentMenu", &AddComponentMenu::m_AddComponentMenu, kFieldPrivate);
    d.AddField("m_Ordering", &AddComponentMenu::m_Ordering, kFieldPrivate);
    d.AddCtor<&AddComponentMenu::ctor>(kMethodPublic, {"menuName"});
    // Scripts see two overloads of one constructor, though the C++ names differ.
    // AddComponentMenu(name) stores the same as AddComponentMenu(name, 0).
    d.AddCtor<&AddComponentMenu::ctor_order>(kMethodPublic, {"menuName", "order"});
}

BREVIX_DEFINE_CLASS(ContextMenu, brevix::Attribute, kEngineImage, kEngineNamespace, "ContextMenu", kSealedClassFlags)
{
    using namespace brevix;
    d.AddAttribute(AttributeUsageFor((int32_t)AttributeTargets::Method));
    d.AddField("m_ItemName", &ContextMenu::m_ItemName, kFieldPrivate);
    d.AddCtor<&ContextMenu::ctor>(kMethodPublic, {"name"});
}

BREVIX_DEFINE_CLASS(HideInInspector, brevix::Attribute, kEngineImage, kEngineNamespace, "HideInInspector",
                    kSealedClassFlags)
{
    d.AddCtor<&HideInInspector::ctor>();
}
} // namespace OrmelEngine
