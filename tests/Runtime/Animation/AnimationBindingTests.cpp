// Curve bindings on native components: path and attribute hashes, the fields a table takes,
// the game object's active flag, reads and writes through handles, and custom bindings.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/AnimatorBindings.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Core/BaseClasses/ClassID.h"
#include "Runtime/Core/Transfer/TypeTree.h"
#include "tests/Runtime/Animation/AnimationBindingTestSupport.h"

namespace bindingtest
{
namespace
{
// Leaves customType and isPPtrCurve at their defaults, so a binding made here is resolved by
// class, path hash and attribute hash alone. A test that wants a custom binding sets customType
// afterwards.
GenericBinding FieldBinding(const char* path, ClassID classID, const char* attribute)
{
    GenericBinding binding;
    binding.path = Crc(path);
    binding.classID = (uint16_t)classID;
    binding.attribute = Crc(attribute);
    return binding;
}

// A custom binding that remembers which instance bound, and refuses attribute 0.
class TaggedBinding : public IAnimationBinding
{
public:
    // The tag travels into the handle at bind time and comes back out of ReadFloat, so a value
    // read through a handle tells which of two registered instances bound it.
    explicit TaggedBinding(uint32_t tag) : m_Tag(tag) {}
    float ReadFloat(const BoundValueHandle& bound) const override { return (float)bound.customValue; }
    // The interface declares its writes const, so the value written can be kept only in a mutable
    // member.
    void WriteFloat(const BoundValueHandle&, float value) const override { m_Written = value; }
    void WriteReference(const BoundValueHandle&, InstanceID) const override {}
    InstanceID ReadReference(const BoundValueHandle&) const override { return 0; }
    bool AttributeFromName(const std::string&, bool, GenericBinding&) const override { return false; }
    ClassID BindTarget(Object&, const GenericBinding& binding, BoundValueHandle& bound) const override
    {
        // Refusing comes before anything is stored in the handle. The custom binding test relies
        // on this when it expects an untouched handle after a refusal.
        if (binding.attribute == 0)
            return -1;
        bound.customValue = m_Tag;
        return kBoundFloatValueType;
    }
    mutable float m_Written = 0.0f;

private:
    uint32_t m_Tag;
};

// Must be a slot that no binding in the test program holds, because registering there replaces
// whatever is present. The custom binding test asserts this before it registers.
const int32_t kTestSlot = 19;
} // namespace

TEST_F(BindingScene, PathHashesJoinTheNamesBelowTheRootAndAttributeHashesTheFieldPath)
{
    Transform* arm = Child("arm");
    Transform* hand = Add("hand", arm, "Light");
    dynamic_array<BoundTransformEntry> entries;
    CollectBoundTransformEntries(*m_Root, nullptr, true, entries);
    // The root and its two descendants, with a parent listed before its child. The lookups by
    // index below depend on that order.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].transform, m_Root);
    EXPECT_EQ(entries[0].pathHash, 0u) << "the root has the empty path";
    EXPECT_EQ(entries[1].pathHash, Crc("arm"));
    EXPECT_EQ(entries[2].transform, hand);
    // Names are joined with a slash, and the root's own name "rig" takes no part, so the same clip
    // fits a hierarchy whose root is called something else.
    EXPECT_EQ(entries[2].pathHash, Crc("arm/hand"));

    // "m_Color.r" is the CRC-32 of the dotted path, bound to the field itself.
    Light* light = hand->GetGameObject()->QueryComponent<Light>();
    BoundValueHandle bound;
    ASSERT_EQ(ResolveFloatBinding(GetAnimationBindingRegistry(), FieldBinding("arm/hand", kClassLight, "m_Color.r"),
                                  *hand, bound),
              kBoundFloatValueType);
    // The handle holds the address of the float inside the component itself, not a copy, so it can
    // be used only as long as the light lives.
    EXPECT_EQ(bound.targetPtr, &light->GetColor().r);
    EXPECT_EQ(bound.bindType, kBindFloat);
    EXPECT_EQ(bound.targetObject, light);
}

TEST(FieldBindings, AFieldBindsByItsTypeAndMetaFlags)
{
    const struct
    {
        const char* type;
        uint32_t metaFlags;
        int32_t bindType;
    } cases[] = {
        {"float", 0, kBindFloat},
        {"bool", 0, kBindFloatToBool},
        {"UInt8", 0x100, kBindFloatToBool},
        {"UInt8", 0, kUnbound},
        {"SInt8", 0x100, kUnbound},
        {"int", 0, kUnbound},
        {"double", 0, kUnbound},
        {"float", 0x800000, kUnbound},
        {"bool", 0x800000 | 0x4000, kUnbound},
        {"UInt8", 0x100 | 0x800000, kUnbound},
        {"float", 0x4000, kBindFloat},
    };
    // UInt8 counts as a boolean only with 0x100 set, and SInt8 not even then. 0x800000 turns down
    // float, bool and flagged UInt8 alike, while 0x4000 alone leaves a float bindable. Integers
    // and doubles have no binding at all.
    for (const auto& c : cases)
    {
        // A lone node with no children or name is enough, since the choice rests on the type name
        // and the flags.
        TypeTree node;
        node.m_Type = c.type;
        node.m_MetaFlag = c.metaFlags;
        EXPECT_EQ(FieldBindTypeOfNode(node), c.bindType) << c.type << " " << std::hex << c.metaFlags;
    }
}

TEST_F(BindingScene, NativeFieldsBindThroughTheClassTable)
{
    Transform* lamp = Child("lamp", "Light");
    // Has to be added second: the loop below fetches it as the root's child 1. It carries no
    // light, which makes it the case where path and class are known but the component is missing.
    Child("bare");
    Light* light = lamp->GetGameObject()->QueryComponent<Light>();
    const struct
    {
        const char* path;
        ClassID classID;
        const char* attribute;
        // The kind is what the resolver returns and tells the caller how to treat the curve; -1
        // means refused. The bind type is what the handle keeps for later reads and writes, so the
        // two are checked apart.
        ClassID kind;
        int32_t bindType;
    } cases[] = {
        {"lamp", kClassLight, "m_Intensity", kBoundFloatValueType, kBindFloat},
        {"lamp", kClassLight, "m_Color.a", kBoundFloatValueType, kBindFloat},
        {"lamp", kClassLight, "m_DrawHalo", kBoundBooleanValueType, kBindFloatToBool},
        // A behaviour's enabled byte is marked as a boolean.
        {"lamp", kClassLight, "m_Enabled", kBoundBooleanValueType, kBindFloatToBool},
        {"lamp", kClassBehaviour, "m_Enabled", kBoundBooleanValueType, kBindFloatToBool},
        // Baked state is never animated.
        {"lamp", kClassLight, "m_ActuallyLightmapped", -1, kUnbound},
        {"lamp", kClassLight, "m_Type", -1, kUnbound},
        {"lamp", kClassLight, "m_Color", -1, kUnbound},
        {"lamp", kClassLight, "m_NoSuchField", -1, kUnbound},
        {"bare", kClassLight, "m_Intensity", -1, kUnbound},
        {"lamp", 300, "m_Intensity", -1, kUnbound},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.path) + " " + c.attribute);
        // The transform handed in is the one the path leads to. The resolver does not search for
        // it from the root here.
        Transform* target = std::string(c.path) == "lamp" ? lamp : m_Root->GetChild(1);
        BoundValueHandle bound;
        EXPECT_EQ(ResolveFloatBinding(GetAnimationBindingRegistry(), FieldBinding(c.path, c.classID, c.attribute),
                                      *target, bound),
                  c.kind);
        EXPECT_EQ(bound.bindType, c.bindType);
        // A curve naming kClassBehaviour still ends at the light, so the component is matched
        // through its base class as well. After a refusal the handle has no target.
        EXPECT_EQ(bound.targetObject, c.kind == -1 ? nullptr : light);
        // Only custom bindings and script fields take object-reference curves.
        BoundValueHandle reference;
        // Even the fields that took a float curve a moment ago refuse a reference curve, so the
        // two resolvers cannot be swapped for native fields.
        EXPECT_EQ(ResolveReferenceBinding(GetAnimationBindingRegistry(),
                                          FieldBinding(c.path, c.classID, c.attribute), *target, reference),
                  -1);
    }
}

TEST_F(BindingScene, WritesThroughHandlesStoreAndReportChanges)
{
    Transform* lamp = Child("lamp", "Light");
    Light* light = lamp->GetGameObject()->QueryComponent<Light>();
    BoundValueHandle halo, intensity;
    // Both handles are resolved once and then used for all the writes below, which is how a bound
    // curve is meant to work: no lookup per write.
    ASSERT_EQ(ResolveFloatBinding(GetAnimationBindingRegistry(), FieldBinding("lamp", kClassLight, "m_DrawHalo"),
                                  *lamp, halo),
              kBoundBooleanValueType);
    ASSERT_EQ(ResolveFloatBinding(GetAnimationBindingRegistry(), FieldBinding("lamp", kClassLight, "m_Intensity"),
                                  *lamp, intensity),
              kBoundFloatValueType);

    const struct
    {
        float value;
        bool stored;
        bool changed;
    } booleans[] = {
        {1.0f, true, true},   {0.0005f, false, true}, {-0.002f, true, true},  {-0.0005f, false, true},
        {0.0f, false, false}, {0.002f, true, true},   {0.0011f, true, false}, {0.001f, false, true},
    };
    // A boolean is stored as true when the value's magnitude is above 0.001: 0.0011 and -0.002
    // give true, 0.001 and -0.0005 give false. Changed compares with what the previous row left,
    // so the rows must stay in order: 0.002 turns the halo on and reports a change, then 0.0011
    // keeps it on and reports none.
    for (const auto& c : booleans)
    {
        EXPECT_EQ(WriteBoundFloat(halo, c.value), c.changed) << c.value;
        EXPECT_EQ(light->GetDrawHalo(), c.stored) << c.value;
        // Reading gives back 1 or 0, not the number written: after writing 0.002 the handle reads
        // 1.
        EXPECT_EQ(ReadBoundFloat(halo), c.stored ? 1.0f : 0.0f);
    }
    EXPECT_TRUE(WriteBoundFloat(intensity, 2.5f));
    EXPECT_FALSE(WriteBoundFloat(intensity, 2.5f)) << "the same value again is no change";
    EXPECT_EQ(light->GetIntensity(), 2.5f);
    EXPECT_EQ(ReadBoundFloat(intensity), 2.5f);

    // An unbound handle reads 0 and writes nothing.
    BoundValueHandle unbound;
    EXPECT_EQ(ReadBoundFloat(unbound), 0.0f);
    EXPECT_FALSE(WriteBoundFloat(unbound, 1.0f));
    EXPECT_EQ(ReadBoundReference(unbound), 0);
    EXPECT_FALSE(WriteBoundReference(unbound, 5));
}

TEST_F(BindingScene, TheActiveFlagBindsOnAChildButNeverOnTheRoot)
{
    Transform* child = Child("wheel");
    // The path is left unset, which is the root's path hash of 0. That alone makes the first
    // attempt fail; the same binding with a child's path succeeds below.
    GenericBinding active;
    active.classID = kClassGameObject;
    active.attribute = Crc("m_IsActive");

    BoundValueHandle bound;
    EXPECT_EQ(ResolveFloatBinding(GetAnimationBindingRegistry(), active, *m_Root, bound), -1) << "the root's path is 0";
    EXPECT_EQ(bound.bindType, kUnbound);

    active.path = Crc("wheel");
    ASSERT_EQ(ResolveFloatBinding(GetAnimationBindingRegistry(), active, *child, bound), kBoundBooleanValueType);
    EXPECT_EQ(bound.bindType, kBindGameObjectActive);
    EXPECT_EQ(bound.targetObject, child->GetGameObject());
    // There is no field address to write to. The flag is reached through the game object in
    // targetObject, so code that uses targetPtr must look at the bind type first.
    EXPECT_EQ(bound.targetPtr, nullptr);

    // The same 0.001 threshold applies as for boolean fields: 0.0005 switches the object off and
    // -0.002 switches it on. The result stays false although the flag did change, so a caller
    // cannot use it to detect activation.
    EXPECT_FALSE(WriteBoundFloat(bound, 0.0005f)) << "activation reports no change";
    EXPECT_FALSE(child->GetGameObject()->IsActive());
    EXPECT_EQ(ReadBoundFloat(bound), 0.0f);
    EXPECT_FALSE(WriteBoundFloat(bound, -0.002f));
    EXPECT_TRUE(child->GetGameObject()->IsActive());
    EXPECT_EQ(ReadBoundFloat(bound), 1.0f);

    GenericBinding other = active;
    // Another attribute on the game object class is refused, so the active flag is not just an
    // example of a general field lookup there.
    other.attribute = Crc("m_Layer");
    EXPECT_EQ(ResolveFloatBinding(GetAnimationBindingRegistry(), other, *child, bound), -1);
    EXPECT_EQ(ResolveReferenceBinding(GetAnimationBindingRegistry(), active, *child, bound), -1);
}

TEST_F(BindingScene, AnimatorCurvesAreFloatsWithoutATarget)
{
    GenericBinding parameter;
    parameter.classID = kClassAnimator;
    parameter.attribute = Crc("Speed");
    BoundValueHandle bound;
    // The parameter is accepted by class, and the handle stays unbound. The returned kind is
    // therefore the sole sign of success, and reading through this handle would give 0, not the
    // parameter's value.
    EXPECT_EQ(ResolveFloatBinding(GetAnimationBindingRegistry(), parameter, *m_Root, bound), kBoundFloatValueType);
    EXPECT_EQ(bound.bindType, kUnbound);
    EXPECT_EQ(bound.targetObject, nullptr);
}

TEST_F(BindingScene, CustomBindingsNeedTheirSlotTheComponentAndTheirConsent)
{
    // The registry is shared by the whole program, so the registrations made here have to be
    // undone before the test ends.
    AnimationBindingRegistry& registry = GetAnimationBindingRegistry();
    ASSERT_EQ(registry.GetBinding(kTestSlot), nullptr) << "the slot is free in this program";
    Transform* lamp = Child("lamp", "Light");
    Transform* bare = Child("bare");
    Light* light = lamp->GetGameObject()->QueryComponent<Light>();
    // The attribute names no field of the light. With a custom type set its hash goes to the
    // binding to judge, and TaggedBinding accepts whatever is not 0.
    GenericBinding binding = FieldBinding("lamp", kClassLight, "anything");
    binding.customType = kTestSlot;

    BoundValueHandle bound;
    // A marker value that no binding here would write, so any touch by the failed attempt shows.
    bound.customValue = 77;
    EXPECT_EQ(ResolveFloatBinding(registry, binding, *lamp, bound), -1) << "nothing registered the type";
    EXPECT_EQ(bound.customValue, 77u) << "a failed custom binding leaves the handle as it was";

    // The registry stores pointers to these locals and does not own them. They must be taken out
    // again before they go out of scope, which the null registration near the end does.
    TaggedBinding first(1), second(2);
    registry.Register(kClassLight, kTestSlot, &first);
    EXPECT_EQ(ResolveFloatBinding(registry, binding, *bare, bound), -1) << "no light on the game object";
    ASSERT_EQ(ResolveFloatBinding(registry, binding, *lamp, bound), kBoundFloatValueType);
    // For a custom binding the handle's bind type is the slot number itself.
    EXPECT_EQ(bound.bindType, kTestSlot);
    EXPECT_EQ(bound.customBinding, &first);
    EXPECT_EQ(bound.targetObject, light);
    EXPECT_EQ(bound.targetPtr, nullptr);
    // The 1 is the tag of the first instance, passed through customValue.
    EXPECT_EQ(ReadBoundFloat(bound), 1.0f);
    EXPECT_FALSE(WriteBoundFloat(bound, 0.5f)) << "custom writes report no change";
    EXPECT_EQ(first.m_Written, 0.5f);

    // A later registration of the slot replaces the earlier one.
    registry.Register(kClassLight, kTestSlot, &second);
    EXPECT_EQ(registry.GetBinding(kTestSlot), &second);
    BoundValueHandle again;
    // A reference curve goes through the same BindTarget as a float curve, and the resolver hands
    // back whatever kind that returns, here a float kind.
    ASSERT_EQ(ResolveReferenceBinding(registry, binding, *lamp, again), kBoundFloatValueType);
    EXPECT_EQ(again.customBinding, &second);
    EXPECT_EQ(ReadBoundFloat(again), 2.0f);

    // The binding's own refusal.
    GenericBinding refused = binding;
    refused.attribute = 0;
    BoundValueHandle untouched;
    EXPECT_EQ(ResolveFloatBinding(registry, refused, *lamp, untouched), -1);
    EXPECT_EQ(untouched.bindType, kUnbound);
    EXPECT_EQ(untouched.customBinding, nullptr);

    // Registering null empties the slot, and the class then no longer finds a binding either.
    registry.Register(kClassLight, kTestSlot, nullptr);
    EXPECT_EQ(registry.GetBinding(kTestSlot), nullptr);
    EXPECT_EQ(registry.Find(kClassLight), nullptr);
    // Types outside the slots are neither stored nor found.
    registry.Register(kClassLight, AnimationBindingRegistry::kCustomTypeCount, &first);
    // kCustomTypeCount is one past the last slot, so this checks the upper bound exactly: both
    // storing and looking up have to test the range before they index.
    EXPECT_EQ(registry.GetBinding(AnimationBindingRegistry::kCustomTypeCount), nullptr);
    // The custom type is a byte, so a stored binding can carry numbers up to 255. One without a
    // registered binding must be refused.
    binding.customType = 200;
    EXPECT_EQ(ResolveFloatBinding(registry, binding, *lamp, bound), -1);
}
} // namespace bindingtest
