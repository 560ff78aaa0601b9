// Curve bindings of script behaviours: the fields of the script object a table takes, the
// kinds of curve each accepts, reference writes, one table per script class, and the script
// reference that picks the behaviour.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <zlib.h>

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Core/BaseClasses/ClassID.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "scriptapi/Core/Object.h"
#include "tests/Runtime/Brevix/BehaviourTestScene.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"

namespace bridgetest
{
// Reached from BindingProbe through its cargo field. A curve that names "cargo.amount" would have
// to leave the bound script object, and the cases below expect that to be refused.
struct BindingCargo : brevix::Object
{
    float amount;
    BREVIX_CLASS(BindingCargo)
};

// Fields of every kind a curve may name.
struct BindingProbe : OrmelEngine::BrevixBehaviour
{
    float stride;
    bool lifted;
    // An int32_t field, kept here because a float curve on it is refused: the "count" case expects
    // -1 and a null target.
    int32_t count;
    OrmelEngine::GameObject* buddy;
    BindingCargo* cargo;
    BREVIX_CLASS(BindingProbe)
};

// A subclass: its table is its own.
struct DerivedBindingProbe : BindingProbe
{
    // Lies beyond the inherited fields, so a float curve on "extra" needs a table built for this
    // class rather than BindingProbe's.
    float extra;
    BREVIX_CLASS(DerivedBindingProbe)
};

BREVIX_DEFINE_CLASS(BindingCargo, brevix::Object, kImage, "BindingTests", "BindingCargo",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    d.AddField("amount", &BindingCargo::amount);
}

// The strings are the field names a curve refers to, since ScriptBinding hashes the same text into
// the attribute. Renaming one here without the test's attribute string turns a bound case into a
// refused one.
BREVIX_DEFINE_CLASS(BindingProbe, OrmelEngine::BrevixBehaviour, kImage, "BindingTests", "BindingProbe",
                    brevix::kTypePublic)
{
    using Self = BindingProbe;
    d.AddField("stride", &Self::stride);
    d.AddField("lifted", &Self::lifted);
    d.AddField("count", &Self::count);
    d.AddField("buddy", &Self::buddy);
    d.AddField("cargo", &Self::cargo);
}

// Describes just the added field. The inherited ones come from BindingProbe's description, and
// "stride" on a derived behaviour still binds in OneTablePerScriptClass.
BREVIX_DEFINE_CLASS(DerivedBindingProbe, BindingProbe, kImage, "BindingTests", "DerivedBindingProbe",
                    brevix::kTypePublic)
{
    d.AddField("extra", &DerivedBindingProbe::extra);
}

namespace
{
// Hashes with zlib's CRC-32 from the start value 0, over the characters without the terminating
// zero. Path and attribute both go through here, so a binding carries numbers and no text.
uint32_t Crc(const char* text)
{
    return (uint32_t)crc32(0L, reinterpret_cast<const Bytef*>(text), (uInt)std::strlen(text));
}

// Builds a binding by hand as a clip would carry it. The reference flag has to agree with the
// resolve function the test then calls, and customType 0 asks for a script field instead of a
// custom binding.
GenericBinding ScriptBinding(InstanceID script, const char* attribute, bool reference = false, uint8_t customType = 0)
{
    GenericBinding binding;
    // The scene names its game objects "scripted", so this path is not what finds the behaviour.
    // The tests hand the transform to the resolve functions directly.
    binding.path = Crc("probe");
    binding.classID = kClassBrevixBehaviour;
    binding.attribute = Crc(attribute);
    binding.script.SetInstanceID(script);
    binding.isPPtrCurve = reference ? 1 : 0;
    binding.customType = customType;
    return binding;
}

// Dereferences without a check, so the behaviour must sit on a game object with a Transform.
// BehaviourTestScene::Add gives each one both.
Transform& TransformOf(BrevixBehaviour* behaviour)
{
    return *behaviour->GetGameObject()->QueryComponent<Transform>();
}
} // namespace

TEST(ScriptFieldBindings, FieldsOfTheScriptObjectBindByTheirKindOfCurve)
{
    BehaviourTestScene scene;
    BrevixBehaviour* behaviour = scene.Add(BindingProbe::StaticClass());
    auto* probe = static_cast<BindingProbe*>(behaviour->GetScriptObject());
    // The object is really there, so the refusal of "cargo.amount" and "cargo" below cannot be put
    // down to a null field.
    probe->cargo = brevix::New<BindingCargo>();
    const InstanceID script = scene.ScriptFor(BindingProbe::StaticClass())->GetInstanceID();
    AnimationBindingRegistry& registry = GetAnimationBindingRegistry();

    // A kind of -1 stands for a refused binding and goes with a null target. For example, "stride"
    // as a float curve expects the address of probe->stride, while the same name as an object
    // curve expects -1 and nullptr.
    const struct
    {
        const char* attribute;
        bool reference;
        ClassID kind;
        void* target;
    } cases[] = {
        {"stride", false, kBoundFloatValueType, &probe->stride},
        {"lifted", false, kBoundBooleanValueType, &probe->lifted},
        {"buddy", true, kClassGameObject, &probe->buddy},
        // A float curve on an object field, and an object curve on a float field.
        {"buddy", false, -1, nullptr},
        {"stride", true, -1, nullptr},
        {"count", false, -1, nullptr},
        // The behaviour's native enabled byte lies outside its script object.
        {"m_Enabled", false, -1, nullptr},
        // A field of another script object.
        {"cargo.amount", false, -1, nullptr},
        {"cargo", true, -1, nullptr},
        {"nothing", false, -1, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.attribute) + (c.reference ? " reference" : " float"));
        // A fresh handle for each case, so that a refused binding cannot pass or fail on the
        // pointers the case before it left behind.
        BoundValueHandle bound;
        const GenericBinding binding = ScriptBinding(script, c.attribute, c.reference);
        const ClassID kind = c.reference ? ResolveReferenceBinding(registry, binding, TransformOf(behaviour), bound)
                                         : ResolveFloatBinding(registry, binding, TransformOf(behaviour), bound);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(bound.targetPtr, c.target);
        // The handle's object is the native behaviour, although its target pointer leads into the
        // script object.
        EXPECT_EQ(bound.targetObject, c.kind == -1 ? nullptr : behaviour);
    }

    // Writes through the handles.
    BoundValueHandle stride, buddy;
    ResolveFloatBinding(registry, ScriptBinding(script, "stride"), TransformOf(behaviour), stride);
    ResolveReferenceBinding(registry, ScriptBinding(script, "buddy", true), TransformOf(behaviour), buddy);
    EXPECT_TRUE(WriteBoundFloat(stride, 0.75f));
    // 0.75 has an exact float representation, so comparing for equality is sound.
    EXPECT_EQ(probe->stride, 0.75f);
    const InstanceID target = behaviour->GetGameObject()->GetInstanceID();
    // An empty reference reads as identifier 0, and writing 0 further down empties the field
    // again.
    EXPECT_EQ(ReadBoundReference(buddy), 0);
    EXPECT_TRUE(WriteBoundReference(buddy, target));
    // The curve supplies an instance identifier, while the field holds a pointer to a script
    // object. The write has to turn one into the other, and the read turns it back.
    ASSERT_NE(probe->buddy, nullptr);
    EXPECT_EQ(ReadBoundReference(buddy), target);
    EXPECT_FALSE(WriteBoundReference(buddy, target)) << "the same object again is no change";
    EXPECT_TRUE(WriteBoundReference(buddy, 0));
    EXPECT_EQ(probe->buddy, nullptr);
}

// Counts tables relative to a starting value, because the registry comes from a global accessor
// and may already hold tables from other tests.
TEST(ScriptFieldBindings, OneTablePerScriptClass)
{
    BehaviourTestScene scene;
    BrevixBehaviour* first = scene.Add(BindingProbe::StaticClass());
    BrevixBehaviour* second = scene.Add(BindingProbe::StaticClass());
    BrevixBehaviour* derived = scene.Add(DerivedBindingProbe::StaticClass());
    AnimationBindingRegistry& registry = GetAnimationBindingRegistry();
    const InstanceID script = scene.ScriptFor(BindingProbe::StaticClass())->GetInstanceID();
    const InstanceID derivedScript = scene.ScriptFor(DerivedBindingProbe::StaticClass())->GetInstanceID();

    BoundValueHandle bound;
    ASSERT_EQ(ResolveFloatBinding(registry, ScriptBinding(script, "stride"), TransformOf(first), bound),
              kBoundFloatValueType);
    // Taken after the first resolve, so BindingProbe's table exists by now whichever tests ran
    // before.
    const size_t tables = registry.GetScriptTableCount();
    ASSERT_EQ(ResolveFloatBinding(registry, ScriptBinding(script, "stride"), TransformOf(second), bound),
              kBoundFloatValueType);
    // The address belongs to the second behaviour's script object, so a shared table must not hand
    // out the address found for the first.
    EXPECT_EQ(bound.targetPtr, &static_cast<BindingProbe*>(second->GetScriptObject())->stride);
    EXPECT_EQ(registry.GetScriptTableCount(), tables) << "two behaviours of one class share the table";
    ASSERT_EQ(ResolveFloatBinding(registry, ScriptBinding(derivedScript, "extra"), TransformOf(derived), bound),
              kBoundFloatValueType);
    // The + 1 needs the derived class's table to be made by the call just above. No other test
    // here binds DerivedBindingProbe, and one that did so earlier could upset this count.
    EXPECT_EQ(registry.GetScriptTableCount(), tables + 1) << "another class gets its own";
    // The base class's script picks the derived behaviour too; its inherited field binds.
    ASSERT_EQ(ResolveFloatBinding(registry, ScriptBinding(script, "stride"), TransformOf(derived), bound),
              kBoundFloatValueType);
    EXPECT_EQ(bound.targetPtr, &static_cast<BindingProbe*>(derived->GetScriptObject())->stride);
}

// Proves first that the custom binding works with the right script, so that the refusals in the
// loop are down to the script identifier alone.
TEST(ScriptFieldBindings, WithoutAScriptAssetNoBehaviourBinds)
{
    BehaviourTestScene scene;
    BrevixBehaviour* behaviour = scene.Add(BindingProbe::StaticClass());
    AnimationBindingRegistry& registry = GetAnimationBindingRegistry();
    const InstanceID script = scene.ScriptFor(BindingProbe::StaticClass())->GetInstanceID();
    // The enabled flag through the behaviours' custom binding (type 24).
    BoundValueHandle bound;
    // The same attribute without the custom type is refused in the field test, since the enabled
    // flag is not a field of the script object. Type 24 leads to the behaviour's own binding.
    ASSERT_EQ(ResolveFloatBinding(registry, ScriptBinding(script, "m_Enabled", false, 24), TransformOf(behaviour), bound),
              kBoundBooleanValueType);
    EXPECT_EQ(bound.targetObject, behaviour);

    // No script, and an identifier of an object that is no script asset.
    for (InstanceID wrong : {0, behaviour->GetGameObject()->GetInstanceID(), behaviour->GetInstanceID()})
    {
        SCOPED_TRACE(wrong);
        BoundValueHandle none;
        EXPECT_EQ(ResolveFloatBinding(registry, ScriptBinding(wrong, "stride"), TransformOf(behaviour), none), -1);
        EXPECT_EQ(ResolveReferenceBinding(registry, ScriptBinding(wrong, "buddy", true), TransformOf(behaviour), none),
                  -1);
        EXPECT_EQ(ResolveFloatBinding(registry, ScriptBinding(wrong, "m_Enabled", false, 24), TransformOf(behaviour),
                                      none),
                  -1);
        // One handle passes through all three refused calls and must still be unbound, so a
        // refusal leaves no half-filled handle.
        EXPECT_EQ(none.bindType, kUnbound);
    }
}
} // namespace bridgetest
