/*
 * Turns animation curve paths into compact numbers and uses those numbers to read and write
 * materials, shader property values and sprites on renderers. For the three binding classes the
 * path runs in one direction: AttributeFromName packs a path into binding.attribute, BindTarget
 * carries what is needed into bound.customValue, and the read and write methods work from the
 * bound handle alone. BindTarget must therefore run before a material read or write, because
 * customValue holds the slot or the packed property. The second half offers similar access as
 * plain functions, gathered into hook tables that are handed over during static initialisation.
 */
#include "Runtime/Graphics/RendererAnimationBinding.h"

#include <cstring>

#include "Runtime/Animation/AnimatorBindings.h"
#include "Runtime/Core/BaseClasses/ClassID.h"
#include "Runtime/Core/Utilities/HashFunctions.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Misc/IMaterialQueries.h"
#include "Runtime/Misc/LegacyCurveRendererHooks.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Scene/GameObject.h"

namespace
{
const char kMaterialSlotPrefix[] = "m_Materials.Array.data[";
const char kMaterialPropertyPrefix[] = "material.";
const ClassID kSpriteClass = 213;

// Casts the bound target again on each call; the callers each test for null, so a handle without a
// renderer reads 0 and writes nothing.
Renderer* RendererOf(const BoundValueHandle& bound)
{
    return dynamic_pptr_cast<Renderer>(bound.targetObject);
}

float Component(const ColorRGBAf& color, uint32_t component)
{
    const float values[4] = {color.r, color.g, color.b, color.a};
    // The mask keeps the index within 0 to 3, so no component value can read past the array.
    return values[component & 3u];
}

// The property identifier a bound attribute holds: its low 28 bits.
int PropertyOf(uint32_t word)
{
    // The mask strips the selector in bits 28 to 31, so the result is never negative.
    return (int)(word & kMaterialCurvePropertyMask);
}
} // namespace

// ---- Material slots --------------------------------------------------------------------------

bool RendererAnimationBinding::AttributeFromName(const std::string& path, bool isReference,
                                              GenericBinding& binding) const
{
    // A path shorter than the prefix compares unequal, so it is turned down here without a
    // separate length test.
    if (!isReference || path.compare(0, sizeof(kMaterialSlotPrefix) - 1, kMaterialSlotPrefix) != 0)
        return false;
    // For "m_Materials.Array.data[2]" open is 22, close is 24 and the size is 25, so the path
    // passes. Requiring the bracket to be the last character rejects deeper paths such as
    // "...data[2].x".
    const size_t open = path.find('[');
    const size_t close = path.find(']', open);
    if (open == std::string::npos || close == std::string::npos || close + 1 != path.size())
        return false;
    // A slot is a plain decimal number; a sign (-1 is the stored "no slot") or anything else
    // names no slot of the material array.
    const std::string number = path.substr(open + 1, close - open - 1);
    // Nine digits give at most 999999999, which fits uint32_t and int, so std::stoul cannot throw
    // on the text that gets past this test.
    if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos)
        return false;
    binding.attribute = (uint32_t)std::stoul(number);
    return true;
}

ClassID RendererAnimationBinding::BindTarget(Object&, const GenericBinding& binding, BoundValueHandle& bound) const
{
    // The slot is not compared with the renderer's material count here. ReadReference and
    // WriteReference compare it on each call, so a count that changes after binding is respected.
    bound.customValue = binding.attribute;
    return kClassMaterial;
}

InstanceID RendererAnimationBinding::ReadReference(const BoundValueHandle& bound) const
{
    Renderer* renderer = RendererOf(bound);
    // Comparing before the cast to int matters: a slot such as 500000000 is a valid attribute but
    // is answered with 0 here.
    if (renderer == nullptr || bound.customValue >= (uint32_t)renderer->GetMaterialCount())
        return 0;
    return renderer->GetMaterialAt((int)bound.customValue);
}

void RendererAnimationBinding::WriteReference(const BoundValueHandle& bound, InstanceID value) const
{
    // The material array never grows here.
    Renderer* renderer = RendererOf(bound);
    if (renderer != nullptr && bound.customValue < (uint32_t)renderer->GetMaterialCount())
        renderer->SetMaterialAt(value, (int)bound.customValue);
}

// ---- Material properties ---------------------------------------------------------------------

bool RendererMaterialAnimationBinding::AttributeFromName(const std::string& path, bool isReference,
                                                      GenericBinding& binding) const
{
    const size_t prefix = sizeof(kMaterialPropertyPrefix) - 1;
    if (isReference || path.compare(0, prefix, kMaterialPropertyPrefix) != 0)
        return false;
    const std::string property = path.substr(prefix);
    const size_t dot = property.find('.');
    std::string name = property;
    uint32_t component = 0;
    uint32_t kind = kMaterialCurveFloat;
    if (dot != std::string::npos)
    {
        // Exactly one character may follow the first dot. "_Color.r" has its dot at 6 and a size
        // of 8, so it passes; "_Color.rg" and "a.b.r" do not.
        if (property.size() != dot + 2)
            return false;
        name = property.substr(0, dot);
        static const char kColorLetters[] = "rgba";
        static const char kVectorLetters[] = "xyzw";
        const char letter = property[dot + 1];
        // strchr also matches the terminating zero of the letter list, so a zero character in the
        // path would count as a fifth component without the second test.
        if (const char* at = std::strchr(kColorLetters, letter); at != nullptr && letter != '\0')
            component = (uint32_t)(at - kColorLetters), kind = kMaterialCurveColor;
        else if (const char* at = std::strchr(kVectorLetters, letter); at != nullptr && letter != '\0')
            component = (uint32_t)(at - kVectorLetters), kind = kMaterialCurveVector;
        else
            return false;
    }
    // "_Color.g" gives 4 + 1 = 5, "_Offset.w" gives 3, and a name without a letter gives 8.
    // MaterialCurveKindOf and MaterialCurveComponent undo this packing, so the two sides must
    // change together.
    const uint32_t selector = kind == kMaterialCurveFloat   ? kMaterialCurveFloatSelector
                              : kind == kMaterialCurveColor ? kMaterialCurveColorSelector + component
                                                            : component;
    // The name is hashed without its letter, so the curves of one property's components differ
    // only in the top four bits. The hash loses its own top four bits to make room for the
    // selector.
    const uint32_t hash = ComputeCRC32(name.data(), name.size()) & kMaterialCurvePropertyMask;
    binding.attribute = hash | selector << 28;
    return true;
}

ClassID RendererMaterialAnimationBinding::BindTarget(Object&, const GenericBinding& binding,
                                                    BoundValueHandle& bound) const
{
    const IMaterialQueries* materials = GetMaterialQueries();
    const int property =
        materials != nullptr ? materials->FindPropertyByNameHash(binding.attribute & kMaterialCurvePropertyMask) : -1;
    // The selector stays and the hash gives way to the identifier: selector 5 with property 37
    // becomes 0x50000025. A property of -1, from a failed lookup or absent queries, is stored as
    // 0x0FFFFFFF, so PropertyOf later returns that number and not -1.
    bound.customValue = (binding.attribute & ~kMaterialCurvePropertyMask) |
                       ((uint32_t)property & kMaterialCurvePropertyMask);
    return kBoundFloatValueType;
}

float RendererMaterialAnimationBinding::ReadFloat(const BoundValueHandle& bound) const
{
    Renderer* renderer = RendererOf(bound);
    if (renderer == nullptr)
        return 0.0f;
    const int property = PropertyOf(bound.customValue);
    const uint32_t component = MaterialCurveComponent(bound.customValue);
    const uint32_t kind = MaterialCurveKindOf(bound.customValue);
    // A block without an entry of the matching kind does not end the read; control falls through
    // to the materials below.
    if (const PropertyBlock* block = renderer->GetCustomProperties())
    {
        if (kind == kMaterialCurveVector)
        {
            if (const float* vector = block->GetVector(property))
                return vector[component];
        }
        else if (kind == kMaterialCurveColor)
        {
            ColorRGBAf color;
            if (block->GetColor(property, color))
                return Component(color, component);
        }
        else if (kind == kMaterialCurveFloat)
        {
            if (const float* value = block->GetFloat(property))
                return *value;
        }
    }
    const IMaterialQueries* materials = GetMaterialQueries();
    // Selectors 9 to 15 decode to kMaterialCurveNone, the one kind above float, and read as 0.
    if (materials == nullptr || kind > kMaterialCurveFloat)
        return 0.0f;
    // Slot order decides: once a material has the property its value is returned, even if later
    // materials hold a different one.
    for (int i = 0; i < renderer->GetMaterialCount(); ++i)
    {
        const InstanceID material = renderer->GetMaterialAt(i);
        if (!materials->HasProperty(material, property))
            continue;
        // Vector curves also come through GetColor here, so x, y, z and w are taken from r, g, b
        // and a.
        return kind == kMaterialCurveFloat ? materials->GetFloat(material, property)
                                           : Component(materials->GetColor(material, property), component);
    }
    return 0.0f;
}

void RendererMaterialAnimationBinding::WriteFloat(const BoundValueHandle& bound, float value) const
{
    Renderer* renderer = RendererOf(bound);
    if (renderer == nullptr)
        return;
    const int property = PropertyOf(bound.customValue);
    const int component = (int)MaterialCurveComponent(bound.customValue);
    // The block is fetched by reference and changed in place. Only the addressed component is
    // passed on, so the four curves of one colour can be written one after another.
    PropertyBlock& block = renderer->GetOrCreateCustomProperties();
    switch (MaterialCurveKindOf(bound.customValue))
    {
    case kMaterialCurveVector:
        block.ReplaceComponent(property, 4, component, value);
        break;
    case kMaterialCurveColor:
        block.ReplaceColorComponent(property, 4, component, value);
        break;
    case kMaterialCurveFloat:
        block.ReplaceFloat(property, value);
        break;
    default:
        break;
    }
    // Must follow the switch, so that the hash is computed from the values just written.
    renderer->ComputeCustomPropertiesHash();
}

// ---- Sprites ---------------------------------------------------------------------------------

bool SpriteRendererAnimationBinding::AttributeFromName(const std::string& path, bool isReference,
                                                    GenericBinding& binding) const
{
    if (!isReference || path != "m_Sprite")
        return false;
    // A renderer has one sprite to bind, so the attribute carries no information and BindTarget
    // ignores it.
    binding.attribute = 0;
    return true;
}

ClassID SpriteRendererAnimationBinding::BindTarget(Object&, const GenericBinding&, BoundValueHandle&) const
{
    return kSpriteClass;
}

InstanceID SpriteRendererAnimationBinding::ReadReference(const BoundValueHandle& bound) const
{
    SpriteRenderer* renderer = dynamic_pptr_cast<SpriteRenderer>(bound.targetObject);
    return renderer != nullptr ? renderer->GetSpriteReference() : 0;
}

void SpriteRendererAnimationBinding::WriteReference(const BoundValueHandle& bound, InstanceID value) const
{
    if (SpriteRenderer* renderer = dynamic_pptr_cast<SpriteRenderer>(bound.targetObject))
        renderer->SetSprite(value);
}

// ---- The legacy animation's curve binder ------------------------------------------------------
// What renderers give it: blend-shape names of a skinned mesh and their weights, the first
// renderer of a game object, and material values written into the renderer's own copy of the
// material at a slot, through the materials' queries. Installed from a static initialiser
// while the renderers are in the program.

namespace
{
// Returns the index of the channel whose name matches exactly, case included. With duplicate names
// the lowest index wins; -1 covers a renderer that is not skinned, a missing mesh and an unknown
// name alike.
int LegacyFindBlendShape(Object& renderer, const char* name)
{
    SkinnedMeshRenderer* skinned = dynamic_pptr_cast<SkinnedMeshRenderer>(&renderer);
    Mesh* mesh = skinned != nullptr ? skinned->GetMesh() : nullptr;
    if (mesh == nullptr)
        return -1;
    const auto& channels = mesh->GetBlendShapeData().channels;
    for (size_t i = 0; i < channels.size(); ++i)
        if (std::strcmp(channels[i].name.c_str(), name) == 0)
            return (int)i;
    return -1;
}

void LegacySetBlendShapeWeight(Object& renderer, uint32_t index, float weight)
{
    if (SkinnedMeshRenderer* skinned = dynamic_pptr_cast<SkinnedMeshRenderer>(&renderer))
        skinned->SetBlendShapeWeight(index, weight);
}

Object* LegacyFindRenderer(Ormel::GameObject& gameObject)
{
    return gameObject.QueryComponent(kClassRenderer);
}

int LegacyPropertyID(const char* name)
{
    const IMaterialQueries* queries = GetMaterialQueries();
    // Without material queries the answer is -1, the same "no property" value that BindTarget
    // falls back to.
    return queries != nullptr ? queries->GetPropertyID(name) : -1;
}

bool LegacyApplyMaterialValue(Object& object, int slot, uint32_t type, int property, int component, float value)
{
    Renderer* renderer = dynamic_pptr_cast<Renderer>(&object);
    const IMaterialQueries* queries = GetMaterialQueries();
    // The slot is signed here, unlike in the bindings above, so it needs a lower bound as well as
    // the upper one.
    if (renderer == nullptr || queries == nullptr || slot < 0 || slot >= renderer->GetMaterialCount())
        return false;
    Object* material = renderer->GetInstantiatedMaterial(slot);
    // The hook receives type before property while SetAnimatedValue takes property first. Both are
    // integers that convert silently, so a swapped order would still compile. True is returned
    // only when the queries report success.
    return material != nullptr && queries->SetAnimatedValue(material->GetInstanceID(), property, type, component, value);
}

bool LegacyRendererIsVisible(Object& object)
{
    Renderer* renderer = dynamic_pptr_cast<Renderer>(&object);
    return renderer != nullptr && renderer->IsVisible();
}

bool InstallLegacyRendererCurveHooks()
{
    // Static because the setter is given its address: a local table would be gone once this
    // function returns.
    static LegacyCurveRendererHooks hooks;
    hooks.findBlendShape = LegacyFindBlendShape;
    hooks.setBlendShapeWeight = LegacySetBlendShapeWeight;
    hooks.findRenderer = LegacyFindRenderer;
    hooks.propertyID = LegacyPropertyID;
    hooks.applyMaterialValue = LegacyApplyMaterialValue;
    hooks.isVisible = LegacyRendererIsVisible;
    SetLegacyCurveRendererHooks(&hooks);
    return true;
}

// The constant exists for its initialiser, which makes the call at start-up. The order of
// initialisers across source files is unspecified, so the installer must not depend on another
// file's having run.
const bool s_LegacyRendererCurveHooksInstalled = InstallLegacyRendererCurveHooks();

// ---- The animator's bindings -----------------------------------------------------------------
// A child of an animator without a transform hierarchy takes its pose from the skeleton node
// of its skinned mesh's root bone.
uint32_t SkinnedMeshRootBoneHash(Ormel::GameObject& gameObject)
{
    // The static_cast relies on the class ID asked for in the same line; querying a broader class
    // would make it invalid. A null result stays null and ends in the hash 0.
    SkinnedMeshRenderer* skinned = static_cast<SkinnedMeshRenderer*>(gameObject.QueryComponent(kClassSkinnedMeshRenderer));
    Mesh* mesh = skinned != nullptr ? skinned->GetMesh() : nullptr;
    return mesh != nullptr ? mesh->GetRootBoneNameHash() : 0;
}

const AnimatorBindingRendererHooks kAnimatorBindingRendererHooks = {SkinnedMeshRootBoneHash};
// The comma operator drops the setter's result and yields true, which lets the call serve as an
// initialiser. The table lives at namespace scope, so its address stays good after the call.
const bool s_AnimatorBindingRendererHooksInstalled =
    (SetAnimatorBindingRendererHooks(&kAnimatorBindingRendererHooks), true);
} // namespace
