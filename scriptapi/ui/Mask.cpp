/*
 * Makes and destroys the material copies that stencil masking draws with, under two kinds of
 * ownership. StencilMaterial hands out counted copies that several graphics may hold at once, so a
 * successful Add must be paired with one Remove. Mask owns a single private copy, replaced
 * whenever GetModifiedMaterial runs while the mask is active. Enabling or disabling a mask goes
 * through NotifyMaskStateChanged, which dirties its own graphic's material and makes the maskable
 * graphics below work out their stencil value again.
 */
#include "scriptapi/ui/Mask.h"

#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Graphics/RectTransformUtility.h"

namespace OrmelEngine::UI
{
namespace maskfile
{
const char kStencil[] = "_Stencil";
const char kStencilComp[] = "_StencilComp";
const char kColorMask[] = "_ColorMask";
// The device's numbering of stencil comparisons: 3 is equality.
const float kCompareEqual = 3.0f;
const float kColorMaskAll = 15.0f;

brevix::String* Text(const char* text)
{
    return brevix::NewStringUtf8(text);
}

// A hidden copy of the material under the name.
Material* CopyOf(Material* baseMat, brevix::String* name)
{
    auto* copy = brevix::New<Material>();
    copy->ctor_source(baseMat);
    copy->set_name(name);
    copy->set_hideFlags(HideFlags::HideAndDontSave);
    return copy;
}
} // namespace maskfile

// ---- StencilMaterial ----------------------------------------------------------------------------

brevix::List<StencilMaterial::MatEntry*>* StencilMaterial::m_List;

// Creates the table on first use, so Add and Remove go through here rather than read m_List, which
// starts out null.
brevix::List<StencilMaterial::MatEntry*>* StencilMaterial::Entries()
{
    if (m_List == nullptr)
        m_List = brevix::List<MatEntry*>::Create();
    return m_List;
}

// MaskableGraphic passes (1 << depth) - 1, one bit for each enclosing mask: depth 1 gives 1, depth
// 2 gives 3, depth 3 gives 7. Depth 0 gives 0, which yields no copy, and the graphic falls back to
// its base material.
Material* StencilMaterial::Add(Material* baseMat, int32_t stencilID)
{
    if (stencilID <= 0 || OrmelEngine::Object::op_Equality(baseMat, nullptr))
        return nullptr;
    if (!baseMat->HasProperty(maskfile::Text(maskfile::kStencil)))
    {
        Debug::LogWarning(brevix::Strings::Concat(brevix::Strings::Concat(maskfile::Text("Material "), baseMat->get_name()),
                                                  maskfile::Text(" doesn't have stencil properties")),
                          baseMat);
        return nullptr;
    }
    brevix::List<MatEntry*>* entries = Entries();
    for (int32_t i = 0; i < entries->get_Count(); ++i)
    {
        MatEntry* entry = entries->get_Item(i);
        // Both parts of the key must match: the same material at depths 1 and 2 needs two copies,
        // since the reference value is stored in the copy itself.
        if (OrmelEngine::Object::op_Equality(entry->baseMat, baseMat) && entry->stencilID == stencilID)
        {
            ++entry->count;
            return entry->customMat;
        }
    }
    auto* entry = brevix::New<MatEntry>();
    entry->count = 1;
    entry->baseMat = baseMat;
    const std::string name = "Stencil " + std::to_string(stencilID) + " (";
    // The copy takes the base material's properties as they are at this moment; later holders
    // share it as it stands, and nothing in this table refreshes it. For a base named "Panel" and
    // value 3 the name is "Stencil 3 (Panel)".
    entry->customMat = maskfile::CopyOf(
        baseMat, brevix::Strings::Concat(brevix::Strings::Concat(maskfile::Text(name.c_str()), baseMat->get_name()),
                                         maskfile::Text(")")));
    entry->stencilID = stencilID;
    // A shader without this property keeps whatever comparison it declares itself; only "_Stencil"
    // is required.
    if (baseMat->HasProperty(maskfile::Text(maskfile::kStencilComp)))
        entry->customMat->SetFloat(maskfile::Text(maskfile::kStencilComp), maskfile::kCompareEqual);
    entry->customMat->SetFloat(maskfile::Text(maskfile::kStencil), (float)stencilID);
    entries->Add(entry);
    return entry->customMat;
}

void StencilMaterial::Remove(Material* customMat)
{
    // An ordinary case: MaskableGraphic releases its copy each time its material is dirtied,
    // whether or not it holds one.
    if (customMat == nullptr)
        return;
    brevix::List<MatEntry*>* entries = Entries();
    for (int32_t i = 0; i < entries->get_Count(); ++i)
    {
        MatEntry* entry = entries->get_Item(i);
        if (entry->customMat != customMat)
            continue;
        // With two holders the first Remove takes the count from 2 to 1 and leaves the copy alive
        // for the other; the second reaches 0 and drops the entry, so the next Add builds a new
        // copy.
        if (--entry->count == 0)
        {
            Misc::DestroyImmediate(entry->customMat);
            entry->baseMat = nullptr;
            // Removing inside the loop does not upset the index, because the method returns
            // straight after.
            entries->RemoveAt(i);
        }
        return;
    }
}

BREVIX_DEFINE_CLASS(StencilMaterial::MatEntry, brevix::Object, kEngineImage, kUINamespace, "StencilMaterial+MatEntry",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = StencilMaterial::MatEntry;
    d.AddField("baseMat", &Self::baseMat);
    d.AddField("customMat", &Self::customMat);
    d.AddField("count", &Self::count);
    d.AddField("stencilID", &Self::stencilID);
}

// Abstract and sealed together is how the runtime's metadata expresses a static class.
BREVIX_DEFINE_CLASS(StencilMaterial, brevix::Object, kEngineImage, kUINamespace, "StencilMaterial",
                    brevix::kTypePublic | brevix::kTypeAbstract | brevix::kTypeSealed)
{
    using namespace brevix;
    d.AddStaticField("m_List", &StencilMaterial::m_List, kFieldPrivate);
    d.AddMethod<&StencilMaterial::Add>("Add", kMethodPublic | kMethodStatic, {"baseMat", "stencilID"});
    d.AddMethod<&StencilMaterial::Remove>("Remove", kMethodPublic | kMethodStatic, {"customMat"});
}

// ---- Mask ---------------------------------------------------------------------------------------

void Mask::ctor()
{
    UIBehaviour::ctor();
    m_ShowMaskGraphic = true;
}

void Mask::set_showMaskGraphic(bool value)
{
    if (m_ShowMaskGraphic == value)
        return;
    m_ShowMaskGraphic = value;
    // The flag takes effect when GetModifiedMaterial builds a copy, so the existing copy keeps its
    // old colour mask until the graphic's material is asked for again.
    if (Graphic* graphic = get_graphic(); OrmelEngine::Object::op_Inequality(graphic, nullptr))
        graphic->CallSetMaterialDirty();
}

Graphic* Mask::get_graphic()
{
    // Looked up again on each call until a graphic is found, so one added after the mask is still
    // picked up.
    if (OrmelEngine::Object::op_Equality(m_Graphic, nullptr))
        m_Graphic = SoftCast<Graphic>(GetComponent(SystemTypeOf<Graphic>()));
    return m_Graphic;
}

RectTransform* Mask::get_rectTransform()
{
    if (m_RectTransform == nullptr)
        m_RectTransform = SoftCast<RectTransform>(GetComponent(SystemTypeOf<RectTransform>()));
    return m_RectTransform;
}

bool Mask::MaskEnabled()
{
    // A mask without a graphic has nothing to write the stencil with, so it must not add to the
    // depth MaskableGraphic counts.
    return CallIsActive() && OrmelEngine::Object::op_Inequality(get_graphic(), nullptr);
}

bool Mask::IsRaycastLocationValid(Vector2 sp, Camera* eventCamera)
{
    // Only the rectangle is tested; the shape the graphic draws plays no part.
    return RectTransformUtility::RectangleContainsScreenPoint(get_rectTransform(), sp, eventCamera);
}

void Mask::OnEnable()
{
    UIBehaviour::OnEnable();
    NotifyMaskStateChanged();
}

void Mask::OnDisable()
{
    UIBehaviour::OnDisable();
    // The copy goes before the graphic is told, so when it next asks for its material an inactive
    // mask hands back the base one.
    ClearCachedMaterial();
    NotifyMaskStateChanged();
}

void Mask::NotifyMaskStateChanged()
{
    if (Graphic* graphic = get_graphic(); OrmelEngine::Object::op_Inequality(graphic, nullptr))
    {
        // Enabling, disabling and sibling graphic changes share this method, so the state is read
        // afresh rather than passed in.
        brevix::NotNull(graphic->get_canvasRenderer())->set_isMask(CallIsActive());
        graphic->CallSetMaterialDirty();
    }
    brevix::List<Component*>* components = ComponentListPool::Get();
    GetComponentsInChildren<Component>(false, components);
    GameObject* own = get_gameObject();
    for (int32_t i = 0; i < components->get_Count(); ++i)
    {
        Component* component = components->get_Item(i);
        // The masking graphic itself is told through its material above.
        if (!OrmelEngine::Object::op_Implicit(component) || OrmelEngine::Object::op_Equality(component->get_gameObject(), own))
            continue;
        // On a MaskableGraphic this sets the recalculate flag and dirties the material, which
        // releases its stencil copy; the next get_material counts the masks above it again.
        if (brevix::IsInstanceOf(component, IMaskable::StaticClass()))
            IMaskable::CallParentMaskStateChanged(component);
    }
    ComponentListPool::Release(components);
}

// Nulling the field after destruction keeps a second call from destroying the same copy twice.
// Misc::DestroyImmediate is immediate only in the editor; in a player it uses the ordinary
// Destroy.
void Mask::ClearCachedMaterial()
{
    if (m_RenderMaterial != nullptr)
        Misc::DestroyImmediate(m_RenderMaterial);
    m_RenderMaterial = nullptr;
}

Material* Mask::GetModifiedMaterial(Material* baseMaterial)
{
    // The copy returned by the previous call is destroyed here, even when the mask turns out to be
    // inactive, so a caller must not keep a result past the next call.
    ClearCachedMaterial();
    if (!CallIsActive())
        return baseMaterial;
    m_RenderMaterial = maskfile::CopyOf(
        baseMaterial, brevix::Strings::Concat(
                          brevix::Strings::Concat(maskfile::Text("Mask  ("), brevix::NotNull(baseMaterial)->get_name()),
                          maskfile::Text(")")));
    // With a colour mask of 0 the graphic is still drawn and so still marks the stencil, but
    // leaves no colour. A shader without the property only causes a warning: the copy is returned
    // all the same.
    if (m_RenderMaterial->HasProperty(maskfile::Text(maskfile::kColorMask)))
        m_RenderMaterial->SetFloat(maskfile::Text(maskfile::kColorMask),
                                   m_ShowMaskGraphic ? maskfile::kColorMaskAll : 0.0f);
    else
        Debug::LogWarning(brevix::Strings::Concat(brevix::Strings::Concat(maskfile::Text("Material "), baseMaterial->ToString()),
                                                  maskfile::Text(" doesn't have color mask")),
                          baseMaterial);
    return m_RenderMaterial;
}

BREVIX_DEFINE_CLASS(Mask, EventSystems::UIBehaviour, kEngineImage, kUINamespace, "Mask",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Serialization::StoredField;
    using Self = Mask;
    // These implement interface methods and open slots of their own, while OnEnable and OnDisable
    // below lack NewSlot because they override the base class's.
    constexpr uint32_t kImplementation = kMethodPublic | kMethodVirtual | kMethodNewSlot;
    d.AddInterface(IGraphicEnabledDisabled::StaticClass());
    d.AddInterface(IMask::StaticClass());
    d.AddInterface(ICanvasRaycastFilter::StaticClass());
    d.AddInterface(IMaterialModifier::StaticClass());
    d.AddAttribute(Attr<ExecuteInEditMode>());
    d.AddAttribute(CustomAttribute{AddComponentMenu::StaticClass(), {"UI/Mask"}, {13.0}, {}, {}});
    // The one field stored with the component; the three after it are caches, found or built again
    // on use.
    StoredField(d.AddField("m_ShowMaskGraphic", &Self::m_ShowMaskGraphic, kFieldPrivate), {"m_ShowGraphic"});
    d.AddField("m_RenderMaterial", &Self::m_RenderMaterial, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_Graphic", &Self::m_Graphic, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_RectTransform", &Self::m_RectTransform, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>(kMethodFamily);
    d.AddMethod<&Self::get_showMaskGraphic>("get_showMaskGraphic", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&Self::set_showMaskGraphic>("set_showMaskGraphic", kMethodPublic | kMethodSpecialName, {"value"});
    d.AddMethod<&Self::get_graphic>("get_graphic", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&Self::get_rectTransform>("get_rectTransform", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodFamily | kMethodVirtual);
    d.AddMethod<&Self::OnDisable>("OnDisable", kMethodFamily | kMethodVirtual);
    d.AddMethod<&Self::MaskEnabled>("MaskEnabled", kImplementation);
    d.AddMethod<&Self::OnSiblingGraphicEnabledDisabled>("OnSiblingGraphicEnabledDisabled", kImplementation);
    d.AddMethod<&Self::IsRaycastLocationValid>("IsRaycastLocationValid", kImplementation, {"sp", "eventCamera"});
    d.AddMethod<&Self::GetModifiedMaterial>("GetModifiedMaterial", kImplementation, {"baseMaterial"});
    d.AddMethod<&Self::NotifyMaskStateChanged>("NotifyMaskStateChanged", kMethodFamily);
    d.AddMethod<&Self::ClearCachedMaterial>("ClearCachedMaterial", kMethodFamily);
}
} // namespace OrmelEngine::UI
