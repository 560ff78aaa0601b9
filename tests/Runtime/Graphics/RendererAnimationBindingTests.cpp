// The renderers' animation bindings: which paths they accept and how they encode them, material
// slots within the renderer's materials, material properties written into the renderer's own
// values (in linear space for colours when the colour space is linear) and never into the
// shared material, and the sprite a sprite renderer shows.

#include <gtest/gtest.h>

#include <string>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/LegacyCurveBinder.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Core/BaseClasses/ClassID.h"
#include "Runtime/Graphics/RendererAnimationBinding.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "tests/Runtime/Graphics/LinearColorSpace.h"
#include "tests/Runtime/Graphics/RendererTestSupport.h"

namespace
{
// Turns a curve path into a value bound to one renderer and keeps the materials the tests make. A
// binding is looked up in the registry by its custom type, parses the path into a GenericBinding,
// then BindTarget turns that into a BoundValueHandle, and every later read or write is given
// nothing but this handle. Parsing knows no renderer, so a path can be accepted and bound and
// still lie outside what the renderer has. Objects passed through Keep are destroyed by the base
// fixture's TearDown, after the game objects.
class RendererBindings : public RendererTest
{
protected:
    // The reference is to the registry's own binding object, so two calls with one type give the
    // same binding and nothing here owns it.
    IAnimationBinding& Binding(int32_t customType)
    {
        IAnimationBinding* binding = GetAnimationBindingRegistry().GetBinding(customType);
        EXPECT_NE(binding, nullptr) << customType;
        return *binding;
    }
    // The curve parsed and bound to the renderer; -1 when refused.
    ClassID Bind(int32_t customType, const std::string& path, bool objectReference, Object& target, BoundValueHandle& bound)
    {
        GenericBinding generic;
        // The kind of curve takes part in the parse: "m_Sprite" is accepted as an object reference
        // and refused as a float. On refusal the handle has not been touched.
        if (!Binding(customType).AttributeFromName(path, objectReference, generic))
            return -1;
        // Target and type are filled in before BindTarget, which gets the same handle and adds the
        // customValue that the tests decode.
        bound.targetObject = &target;
        bound.bindType = customType;
        return Binding(customType).BindTarget(target, generic, bound);
    }
    // Only "_Color" is set here. The tests count on "_Tint" being absent from such a material, so
    // that reading it gives 0.
    Ormel::Material* MaterialWithColor(const ColorRGBAf& color)
    {
        Ormel::Material* material = Keep(Ormel::Material::CreateObject());
        material->SetColor(FastPropertyName("_Color"), color);
        return material;
    }
};

// The types are given as plain numbers, so a renumbered constant does not carry this test along
// with it. One dynamic_cast covers two failures, as it gives null both for a missing entry and for
// a binding of another class.
TEST_F(RendererBindings, EachRendererBindingIsRegisteredUnderItsTypeForItsClass)
{
    const AnimationBindingRegistry& registry = GetAnimationBindingRegistry();
    EXPECT_NE(dynamic_cast<RendererAnimationBinding*>(registry.GetBinding(21)), nullptr);
    EXPECT_NE(dynamic_cast<RendererMaterialAnimationBinding*>(registry.GetBinding(22)), nullptr);
    EXPECT_NE(dynamic_cast<SpriteRendererAnimationBinding*>(registry.GetBinding(23)), nullptr);
    // The lookups above can't show a type entered twice or the class it is entered for, so the
    // entries are walked as well. A second entry under 22 would make the count 4.
    int found = 0;
    for (const AnimationBindingRegistry::Entry& entry : registry.GetRegistered())
    {
        // Bindings of other types share the registry and are passed over.
        if (entry.customType < 21 || entry.customType > 23)
            continue;
        EXPECT_EQ(entry.classID, entry.customType == 23 ? 212 : 25) << entry.customType;
        ++found;
    }
    EXPECT_EQ(found, 3);
}

// Each row is parsed, taken apart and then bound. For "material._Color.a" the kind is colour, the
// component 3 and the top bits 4 + 3 = 7, while the masked bits hold the hash of "_Color" alone,
// without the prefix or the suffix.
TEST_F(RendererBindings, MaterialPropertyPathsGiveKindComponentAndTheNameHash)
{
    const struct
    {
        const char* path;
        // In a refused row the fields after this one are never compared, as the loop moves on
        // first.
        bool accepted;
        uint32_t kind;
        // A float has component 0, though its top bits read 8.
        uint32_t component;
        const char* name;
        // The attribute's top four bits: the vector component, 4 + the colour component, or
        // 8 for a float.
        uint32_t top;
    } cases[] = {
        {"material._Color.a", true, kMaterialCurveColor, 3, "_Color", 7},
        {"material._Color.r", true, kMaterialCurveColor, 0, "_Color", 4},
        {"material._MainTex_ST.z", true, kMaterialCurveVector, 2, "_MainTex_ST", 2},
        {"material._Tint.y", true, kMaterialCurveVector, 1, "_Tint", 1},
        {"material._Cutoff", true, kMaterialCurveFloat, 0, "_Cutoff", 8},
        {"material._Glossiness", true, kMaterialCurveFloat, 0, "_Glossiness", 8},
        {"material._Color.rgb", false, 0, 0, "", 0},
        {"material._Color.q", false, 0, 0, "", 0},
        {"material._Color.", false, 0, 0, "", 0},
        {"material._Color.R", false, 0, 0, "", 0},
        {"materials._Color.r", false, 0, 0, "", 0},
        {"m_Color.r", false, 0, 0, "", 0},
    };
    IAnimationBinding& binding = Binding(kRendererMaterialPropertyBindingType);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        GenericBinding generic;
        // Stops the test at the first wrong answer, since the checks below decode what this parse
        // stored.
        ASSERT_EQ(binding.AttributeFromName(c.path, false, generic), c.accepted);
        EXPECT_FALSE(binding.AttributeFromName(c.path, true, generic)) << "object-reference curves are refused";
        if (!c.accepted)
            continue;
        // The refused call above was handed the same generic, so it is filled again before it is
        // decoded.
        ASSERT_TRUE(binding.AttributeFromName(c.path, false, generic));
        EXPECT_EQ(MaterialCurveKindOf(generic.attribute), c.kind);
        EXPECT_EQ(MaterialCurveComponent(generic.attribute), c.component);
        // The attribute is unsigned, so the shift brings in zeros and leaves a number from 0 to
        // 15.
        EXPECT_EQ(generic.attribute >> 28, c.top);
        EXPECT_EQ(generic.attribute & kMaterialCurvePropertyMask, ComputePropertyNameHash(c.name));

        // Binding puts the property's identifier where the hash was; always a float.
        const FastPropertyName property(c.name);
        BoundValueHandle bound;
        // The target is the game object and not its renderer; the answer is the same float type
        // for every row.
        EXPECT_EQ(binding.BindTarget(*NewGameObject(true), generic, bound), 100002);
        // The property was made from its name before the binding ran. That order matters: a name
        // not yet registered would bind to all ones, as the end of this test shows.
        EXPECT_EQ(bound.customValue & kMaterialCurvePropertyMask, (uint32_t)property.index);
        // Only the hash is replaced; kind and component pass through binding unchanged, so one
        // handle is enough to find both the property and the component.
        EXPECT_EQ(bound.customValue & ~kMaterialCurvePropertyMask, generic.attribute & ~kMaterialCurvePropertyMask);
    }
    // A name nobody registered binds to all ones.
    GenericBinding generic;
    // Parsing needs no registered property, only a name to hash, so the unknown name shows up no
    // earlier than at binding. The name must not be used for a FastPropertyName elsewhere in the
    // program.
    ASSERT_TRUE(binding.AttributeFromName("material._NeverRegisteredAnywhere", false, generic));
    BoundValueHandle bound;
    binding.BindTarget(*NewGameObject(true), generic, bound);
    EXPECT_EQ(bound.customValue & kMaterialCurvePropertyMask, kMaterialCurvePropertyMask);
}

// Three materials for two slots: the third is what gets written, so each slot's content tells at
// once whether it was changed and by which write.
TEST_F(RendererBindings, MaterialSlotsAreReadAndWrittenOnlyWithinTheRenderersMaterials)
{
    MeshRenderer* renderer = NewRenderer();
    Ormel::Material* first = MaterialWithColor(ColorRGBAf(1, 0, 0, 1));
    Ormel::Material* second = MaterialWithColor(ColorRGBAf(0, 1, 0, 1));
    Ormel::Material* third = MaterialWithColor(ColorRGBAf(0, 0, 1, 1));
    // The count comes first, so that slot 1 exists when it is filled.
    renderer->SetMaterialCount(2);
    renderer->SetMaterialAt(first->GetInstanceID(), 0);
    renderer->SetMaterialAt(second->GetInstanceID(), 1);
    IAnimationBinding& binding = Binding(kRendererMaterialSlotBindingType);

    const struct
    {
        const char* path;
        bool accepted;
        uint32_t slot;
    } paths[] = {
        {"m_Materials.Array.data[2]", true, 2}, {"m_Materials.Array.data[1]", true, 1},
        {"m_Materials.Array.data[0]", true, 0}, {"m_Materials.Array.data[-1]", false, 0},
        {"m_Materials.Array.data[-3]", false, 0}, {"m_Materials.Array.data[x]", false, 0},
        {"m_Materials.Array.data[]", false, 0},  {"m_Materials.Array.data[1", false, 0},
        {"m_Materials.Array.data[1]x", false, 0},
        {"m_Materials.Array.size", false, 0},    {"material._Color", false, 0},
    };
    // Slot 2 is accepted here although the renderer has only slots 0 and 1. The parse checks the
    // form of the path; the range is checked at each read and write.
    for (const auto& p : paths)
    {
        SCOPED_TRACE(p.path);
        GenericBinding generic;
        // The refused parse comes first, so that the slot compared below is the one the accepted
        // parse stored.
        EXPECT_FALSE(binding.AttributeFromName(p.path, false, generic)) << "float curves are refused";
        ASSERT_EQ(binding.AttributeFromName(p.path, true, generic), p.accepted);
        if (p.accepted)
        {
            EXPECT_EQ(generic.attribute, p.slot);
        }
    }

    // One handle just past the end and one on the last slot, the two sides of the range check.
    BoundValueHandle beyond, last;
    ASSERT_EQ(Bind(kRendererMaterialSlotBindingType, "m_Materials.Array.data[2]", true, *renderer, beyond), 21);
    ASSERT_EQ(Bind(kRendererMaterialSlotBindingType, "m_Materials.Array.data[1]", true, *renderer, last), 21);
    // Binding neither clamps the slot nor refuses it.
    EXPECT_EQ(beyond.customValue, 2u);
    EXPECT_EQ(binding.ReadReference(beyond), 0);
    // The write is dropped: the material list does not grow to three, and neither existing slot
    // takes the value.
    binding.WriteReference(beyond, third->GetInstanceID());
    EXPECT_EQ(renderer->GetMaterialCount(), 2);
    EXPECT_EQ(renderer->GetMaterialAt(0), first->GetInstanceID());
    EXPECT_EQ(renderer->GetMaterialAt(1), second->GetInstanceID());

    EXPECT_EQ(binding.ReadReference(last), second->GetInstanceID());
    binding.WriteReference(last, third->GetInstanceID());
    EXPECT_EQ(renderer->GetMaterialAt(1), third->GetInstanceID());
    // A float read of a slot handle gives 0 rather than the material's identifier.
    EXPECT_EQ(binding.ReadFloat(last), 0.0f);
}

// Two renderers share one material. The reads come first, while neither has values of its own,
// then one is written to, and at the end the material and the neighbour are checked for leaks.
TEST_F(RendererBindings, AnimatingAPropertyWritesTheRenderersOwnValuesAndNeverTheSharedMaterial)
{
    MeshRenderer* renderer = NewRenderer();
    MeshRenderer* neighbour = NewRenderer();
    Ormel::Material* shared = MaterialWithColor(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f));
    shared->SetFloat(FastPropertyName("_Cutoff"), 0.3f);
    // Slot 0 is left empty and the material sits in slot 1, so a read has to pass over an empty
    // slot to find the property.
    for (MeshRenderer* r : {renderer, neighbour})
    {
        r->SetMaterialCount(2);
        r->SetMaterialAt(0, 0);
        r->SetMaterialAt(shared->GetInstanceID(), 1);
    }
    IAnimationBinding& binding = Binding(kRendererMaterialPropertyBindingType);
    // Red and green are the same property under two handles, as a handle stands for a single
    // component.
    BoundValueHandle red, green, cutoff, tint;
    ASSERT_EQ(Bind(22, "material._Color.r", false, *renderer, red), 100002);
    ASSERT_EQ(Bind(22, "material._Color.g", false, *renderer, green), 100002);
    ASSERT_EQ(Bind(22, "material._Cutoff", false, *renderer, cutoff), 100002);
    ASSERT_EQ(Bind(22, "material._Tint.x", false, *renderer, tint), 100002);

    // Read through the first material that has the property; a property nobody has reads 0.
    EXPECT_FLOAT_EQ(binding.ReadFloat(red), 0.25f);
    EXPECT_FLOAT_EQ(binding.ReadFloat(green), 0.5f);
    EXPECT_FLOAT_EQ(binding.ReadFloat(cutoff), 0.3f);
    EXPECT_EQ(binding.ReadFloat(tint), 0.0f);
    // Reading alone makes no property values; they come into being with the first write.
    EXPECT_EQ(renderer->GetCustomProperties(), nullptr);

    // Red alone: the entry is made as zeros and only red is set.
    binding.WriteFloat(red, 0.9f);
    const float* color = renderer->GetCustomProperties()->GetVector(FastPropertyName("_Color").index);
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color[0], 0.9f);
    EXPECT_EQ(color[1], 0.0f);
    EXPECT_EQ(color[2], 0.0f);
    EXPECT_EQ(color[3], 0.0f);
    EXPECT_NE(renderer->GetCustomPropertiesHash(), 0u);
    EXPECT_FLOAT_EQ(binding.ReadFloat(red), 0.9f);
    EXPECT_EQ(binding.ReadFloat(green), 0.0f) << "the renderer's own entry hides the material's";
    // A float property is stored beside the colour, and "_Tint" can be written although no
    // material has it.
    binding.WriteFloat(cutoff, 0.7f);
    binding.WriteFloat(tint, 2.0f);
    EXPECT_FLOAT_EQ(binding.ReadFloat(cutoff), 0.7f);
    EXPECT_FLOAT_EQ(binding.ReadFloat(tint), 2.0f);

    // The shared material and the other renderer are untouched.
    EXPECT_FLOAT_EQ(shared->GetColor(FastPropertyName("_Color")).r, 0.25f);
    EXPECT_FLOAT_EQ(shared->GetFloat(FastPropertyName("_Cutoff")), 0.3f);
    EXPECT_EQ(neighbour->GetCustomProperties(), nullptr);
    // The neighbour needs a handle of its own, because the target is part of the handle.
    BoundValueHandle neighbourRed;
    Bind(22, "material._Color.r", false, *neighbour, neighbourRed);
    EXPECT_FLOAT_EQ(binding.ReadFloat(neighbourRed), 0.25f);
}

// The conversion runs both ways: a gamma value of 0.5 is stored as ((0.5 + 0.055) / 1.055) ^ 2.4,
// about 0.214, and turned back into 0.5 on reading.
TEST_F(RendererBindings, ColourComponentsAreStoredInLinearSpaceAndReadBackInGammaSpace)
{
    // Held for the whole test, as the write and the read back must see the same colour space.
    LinearColorSpace linear;
    MeshRenderer* renderer = NewRenderer();
    IAnimationBinding& binding = Binding(kRendererMaterialPropertyBindingType);
    BoundValueHandle colorRed, vectorX;
    Bind(22, "material._Color.r", false, *renderer, colorRed);
    Bind(22, "material._Tint.x", false, *renderer, vectorX);
    binding.WriteFloat(colorRed, 0.5f);
    binding.WriteFloat(vectorX, 0.5f);
    // Taken only after the writes, since the renderer has no property values before the first one.
    const PropertyBlock& block = *renderer->GetCustomProperties();
    EXPECT_NEAR(block.GetVector(FastPropertyName("_Color").index)[0], 0.214f, 0.001f);
    EXPECT_NEAR(binding.ReadFloat(colorRed), 0.5f, 1e-4f);
    // Vectors are no colours: stored and read as they are.
    EXPECT_EQ(block.GetVector(FastPropertyName("_Tint").index)[0], 0.5f);
    EXPECT_EQ(binding.ReadFloat(vectorX), 0.5f);
}

// The curve carries an object identifier and the renderer resolves it to the sprite. Until one is
// set, the read gives 0.
TEST_F(RendererBindings, TheSpriteCurveSetsTheSpriteOfASpriteRenderer)
{
    SpriteRenderer* renderer = NewSpriteRendererObject();
    Sprite* sprite = Keep(static_cast<Sprite*>(CreateObjectOfClass(kClassSprite, 0, kMemBaseObject, kCreateObjectDefault)));
    sprite->Initialize(Rectf(0, 0, 32, 32), Vector2f(0.5f, 0.5f), 32);
    IAnimationBinding& binding = Binding(kSpriteRendererSpriteBindingType);
    GenericBinding generic;
    // The right name with the wrong kind of curve, then one letter too many, then the wrong case:
    // the name has to match exactly.
    EXPECT_FALSE(binding.AttributeFromName("m_Sprite", false, generic));
    EXPECT_FALSE(binding.AttributeFromName("m_Sprites", true, generic));
    EXPECT_FALSE(binding.AttributeFromName("m_sprite", true, generic));
    BoundValueHandle bound;
    ASSERT_EQ(Bind(kSpriteRendererSpriteBindingType, "m_Sprite", true, *renderer, bound), 213);
    EXPECT_EQ(binding.ReadReference(bound), 0);
    binding.WriteReference(bound, sprite->GetInstanceID());
    EXPECT_EQ(renderer->GetSprite(), sprite);
    EXPECT_EQ(binding.ReadReference(bound), sprite->GetInstanceID());
    EXPECT_NE(renderer->GetCustomProperties(), nullptr) << "the texture went into the property values";
}
} // namespace

// The legacy animation's curves on a renderer's materials: bound by slot, property and
// component, written into the renderer's own copy at that slot, and not applied past its
// materials; blend-shape names of a mesh the renderer lacks stay unbound.
namespace
{
// Both slots hold the same shared material, so a write that reached it, or a copy shared by the
// two slots, would show in the other slot's colour.
TEST_F(RendererBindings, LegacyMaterialCurvesWriteTheSlotsOwnCopyWithinItsMaterials)
{
    MeshRenderer* renderer = NewRenderer();
    Ormel::Material* shared = MaterialWithColor(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f));
    renderer->SetMaterialCount(2);
    renderer->SetMaterialAt(shared->GetInstanceID(), 0);
    renderer->SetMaterialAt(shared->GetInstanceID(), 1);
    // Legacy curves reach renderers only through these hooks, so they must be in place before
    // anything is bound.
    const LegacyCurveRendererHooks* hooks = GetLegacyCurveRendererHooks();
    ASSERT_NE(hooks, nullptr);
    ASSERT_EQ(hooks->findRenderer(*renderer->GetGameObject()), renderer);

    struct Case
    {
        const char* attribute;
        int slot;
        bool applied;
    };
    // A path without an index means slot 0. Slot 2 binds like the others and is turned away only
    // when the value is applied.
    const Case cases[] = {{"[1]._Color.g", 1, true}, {"[2]._Color.r", 2, false}, {"_Color.a", 0, true}};
    for (const Case& c : cases)
    {
        LegacyBoundCurve bound;
        ASSERT_TRUE(BindLegacyCurveTarget(GetLegacyTypeTreeCache(), kClassMaterial, *renderer, c.attribute, bound.target,
                                          bound.bindType))
            << c.attribute;
        // Binding fills in target and bindType but not the object, which has to be there before
        // the value is applied.
        bound.targetObject = renderer;
        // The target pointer carries the slot number itself, not an address, and must not be
        // followed.
        EXPECT_EQ((int)(uintptr_t)bound.target, c.slot) << c.attribute;
        EXPECT_EQ(LegacyBindIndexOf(bound.bindType), (uint32_t)FastPropertyName("_Color").index);
        // 0.125 has an exact binary form and differs from each component of the shared colour.
        EXPECT_EQ(ApplyLegacyCurveValue(bound, 0.125f), c.applied) << c.attribute;
    }
    // The copies took the values; the shared material kept its own.
    auto* second = dynamic_pptr_cast<Ormel::Material>(renderer->GetInstantiatedMaterial(1));
    // The values were applied before the copies are asked for, so these calls answer the copies
    // already made. Keep then hands them to the fixture.
    auto* first = dynamic_pptr_cast<Ormel::Material>(renderer->GetInstantiatedMaterial(0));
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, nullptr);
    Keep(first);
    Keep(second);
    EXPECT_NE(second, shared);
    EXPECT_FLOAT_EQ(second->GetColor(FastPropertyName("_Color")).g, 0.125f);
    EXPECT_FLOAT_EQ(first->GetColor(FastPropertyName("_Color")).a, 0.125f);
    EXPECT_FLOAT_EQ(shared->GetColor(FastPropertyName("_Color")).g, 0.5f);

    // Not a skinned renderer: no blend shape of that name, and no field either.
    void* target = nullptr;
    uint32_t word = 0;
    // The class asked for is the skinned one while the object is a plain mesh renderer, so the
    // name can be resolved neither as a blend shape nor as a field.
    EXPECT_FALSE(BindLegacyCurveTarget(GetLegacyTypeTreeCache(), kClassSkinnedMeshRenderer, *renderer,
                                       "blendShape.smile", target, word));
}
// Follows one animation through unseen, seen and unseen again. Its membership in the manager's
// list goes along with visibility, and an update leaves the state's time alone while it is not
// listed.
TEST_F(RendererBindings, ALegacyAnimationCulledByItsRenderersStandsStillUntilOneIsSeen)
{
    if (GetTimeManagerPtr() == nullptr)
        SetManagerInContext(kTimeManagerSlot, CreateGameManagerFromCode(kClassTimeManager));
    TimeManager* time = GetTimeManagerPtr();
    ASSERT_NE(time, nullptr);
    // Taken after the last check that can end the test early, so the flag is put back on every way
    // out.
    const bool wasPlaying = IsWorldPlaying();
    SetIsWorldPlaying(true);
    // This object has a mesh renderer too, so together with the child's there are two renderers to
    // watch.
    Ormel::GameObject* root = NewGameObject(true);
    // Destroyed with the root.
    Ormel::GameObject* child =
        CreateGameObjectWithComponentsAndFlags("child", true, 0, "Transform", "MeshFilter", "MeshRenderer", nullptr);
    // Parented before the animation plays, as the renderers it watches are looked for below its
    // own object as well.
    child->GetTransform()->SetParent(root->GetTransform(), 0);
    auto* animation = static_cast<Animation*>(CreateAndAddComponent(*root, kClassAnimation, nullptr));
    auto* clip = Keep(static_cast<AnimationClip*>(
        CreateObjectOfClass(kClassAnimationClip, 0, kMemBaseObject, kCreateObjectDefault)));
    // The name is what Play and GetState find the clip by, so it is set before the clip is added.
    clip->SetName("spin");
    clip->SetWrapMode(2);
    clip->AfterLoad(kAfterLoadDefault);
    animation->SetCullingType(Animation::kBasedOnRenderers);
    animation->AddClip(clip->GetInstanceID());

    // The base for every time below; the manager's updates are given absolute times, not steps.
    const double start = time->GetCurTime();
    animation->Play("spin", 0);
    AnimationState* state = animation->GetState("spin");
    EXPECT_EQ(animation->GetCullingRenderers().size(), 2u);
    EXPECT_FALSE(animation->IsVisible());
    EXPECT_FALSE(animation->GetManagerNode().IsInList());
    GetAnimationManagerPtr()->Update(false, start + 0.25);
    EXPECT_EQ(state->GetTime(), 0.0) << "time stands still while nothing is seen";

    // The child's renderer is seen: the component joins and shows its pose at once.
    time->SetTime(start + 0.25);
    child->QueryComponent<MeshRenderer>()->RendererBecameVisible();
    EXPECT_TRUE(animation->IsVisible());
    EXPECT_TRUE(animation->GetManagerNode().IsInList());
    // The state catches up with the clock, about 0.25 after the start, without a manager update in
    // between. The clock is moved before the renderer is seen for that reason.
    EXPECT_NEAR(state->GetTime(), time->GetCurTime() - start, 1e-6);
    const double shown = state->GetTime();

    child->QueryComponent<MeshRenderer>()->RendererBecameInvisible();
    EXPECT_FALSE(animation->IsVisible());
    EXPECT_FALSE(animation->GetManagerNode().IsInList());
    // A full second passes unseen, and the state keeps exactly the time it last showed.
    GetAnimationManagerPtr()->Update(false, time->GetCurTime() + 1.0);
    EXPECT_EQ(state->GetTime(), shown);

    // A destroyed renderer is no longer watched.
    DestroyObjectHighLevel(child->QueryComponent<MeshRenderer>());
    // The root's own renderer is left.
    EXPECT_EQ(animation->GetCullingRenderers().size(), 1u);
    SetIsWorldPlaying(wasPlaying);
}
} // namespace
