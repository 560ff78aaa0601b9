// The legacy curve binder: the key set and its hashes, the bind types of transform values,
// fields and game-object activity, the parsing of material attributes, and the animated
// transforms a rebuild lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Animation/LegacyCurveBinder.h"
#include "Runtime/Core/BaseClasses/ClassID.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"

namespace
{
// Turns sets of curve keys into targets on a small transform hierarchy and checks what each key
// was bound to. A key is path, class and attribute; adding it to a set yields an index, and
// binding the set gives an array in which that index finds the key's result. Rebuilding the
// bindings also replaces the list of animated transforms, their marks and the mask of changed
// values. Material attributes go through the target lookup directly, with a replaced property hook
// that the fixture resets afterwards.
LegacyCurveKey BinderKey(const char* path, int32_t classID, const char* attribute)
{
    LegacyCurveKey key;
    key.path = path;
    key.classID = classID;
    key.attribute = attribute;
    // Computed last, as it needs path and attribute in place. The class is not part of it, so keys
    // that differ only in class share a hash.
    key.hash = HashLegacyCurveKey(key.path, key.attribute);
    return key;
}

// The child is destroyed together with the hierarchy it hangs in, so the tests do not free it.
Transform& NewChild(Transform& parent, const char* name)
{
    Ormel::GameObject* child = CreateGameObjectWithComponents(name, "Transform", nullptr);
    Transform& transform = *child->QueryComponent<Transform>();
    transform.SetParent(&parent, 0);
    return transform;
}

// Answers 77 for the exact name "_Color" and 78 for anything else, so a name still carrying its
// slot or component suffix would give the wrong number.
int BinderPropertyID(const char* name)
{
    return std::string(name) == "_Color" ? 77 : 78;
}

class LegacyCurveBinderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_RootObject = CreateGameObjectWithComponents("rig", "Transform", nullptr);
        m_Root = m_RootObject->QueryComponent<Transform>();
        // The hooks are shared by the whole program, so the pointer in force is kept here and put
        // back after the test.
        m_Saved = GetLegacyCurveRendererHooks();
    }
    void TearDown() override
    {
        SetLegacyCurveRendererHooks(m_Saved);
        DestroyObjectHighLevel(m_RootObject);
    }

    Ormel::GameObject* m_RootObject = nullptr;
    Transform* m_Root = nullptr;
    const LegacyCurveRendererHooks* m_Saved = nullptr;
};

TEST_F(LegacyCurveBinderTest, KeySetSharesEqualKeysAndKeepsReservedHashesApart)
{
    LegacyCurveKeySet set;
    InitLegacyCurveKeySet(set);
    EXPECT_EQ(set.buckets.size(), 4096u);
    EXPECT_EQ(set.count, 0u);

    // Two states' clips with the same curve share one key.
    EXPECT_EQ(AddLegacyCurveKey(set, BinderKey("arm", kClassTransform, "m_LocalRotation")), 0);
    // Indices count up from 0 in the order in which new keys arrive; a key already in the set
    // gives back its first index.
    EXPECT_EQ(AddLegacyCurveKey(set, BinderKey("arm", kClassTransform, "m_LocalPosition")), 1);
    EXPECT_EQ(AddLegacyCurveKey(set, BinderKey("arm", kClassTransform, "m_LocalRotation")), 0);
    // Same hash, another class: another key.
    EXPECT_EQ(AddLegacyCurveKey(set, BinderKey("arm", kClassGameObject, "m_LocalRotation")), 2);

    // h("") is 0, so an attribute hashing to 4 gives 0 and one hashing to 5 gives 1; both
    // become 2, as an attribute hashing to 6 does by itself, and the three stay apart.
    LegacyCurveKey zero = BinderKey("", kClassTransform, "\x04");
    LegacyCurveKey one = BinderKey("", kClassTransform, "\x05");
    LegacyCurveKey two = BinderKey("", kClassTransform, "\x06");
    EXPECT_EQ(zero.hash, 2u);
    EXPECT_EQ(one.hash, 2u);
    EXPECT_EQ(two.hash, 2u);
    // Puts the reserved value back by hand: the set has to give such a key an index of its own and
    // find it again when it is added a second time.
    zero.hash = 0;
    EXPECT_EQ(AddLegacyCurveKey(set, zero), 3);
    EXPECT_EQ(AddLegacyCurveKey(set, one), 4);
    EXPECT_EQ(AddLegacyCurveKey(set, two), 5);
    EXPECT_EQ(AddLegacyCurveKey(set, zero), 3);
    // Nine additions, three of them repeats, leave six keys.
    EXPECT_EQ(set.count, 6u);

    // The ELF hash of the texts, xor 4.
    EXPECT_EQ(HashLegacyCurveKey("a", "b"), (uint32_t)('a' ^ 4 ^ 'b'));
    // One step of the hash shifts by 4 bits and adds the next character: 97 * 16 + 98 = 1650, and
    // xor 4 makes it 1654.
    EXPECT_EQ(HashLegacyCurveKey("ab", ""), (uint32_t)((('a' << 4) + 'b') ^ 4));
}

TEST_F(LegacyCurveBinderTest, KeySetGrowsPastHalfAndKeepsIndices)
{
    LegacyCurveKeySet set;
    InitLegacyCurveKeySet(set);
    // Half of 4096 buckets is 2048, so 3000 keys force one doubling to 8192, whose half of 4096 is
    // not reached.
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(AddLegacyCurveKey(set, BinderKey(("bone" + std::to_string(i)).c_str(), kClassTransform, "m_LocalScale")), i);
    EXPECT_EQ(set.buckets.size(), 8192u);
    // Adds a sample of the same keys again; the old index shows that growing lost no key and
    // renumbered none.
    for (int i = 0; i < 3000; i += 97)
        EXPECT_EQ(AddLegacyCurveKey(set, BinderKey(("bone" + std::to_string(i)).c_str(), kClassTransform, "m_LocalScale")), i);
}

TEST_F(LegacyCurveBinderTest, BindsTransformValuesFieldsAndActivity)
{
    Transform& arm = NewChild(*m_Root, "arm");
    Transform& hand = NewChild(arm, "hand");
    Transform& leg = NewChild(*m_Root, "leg");
    LegacyCurveKeySet set;
    InitLegacyCurveKeySet(set);
    int32_t rotation = AddLegacyCurveKey(set, BinderKey("arm", kClassTransform, "m_LocalRotation"));
    // This key binds the scale of the hand and is the only source of the scale bit in the mask
    // below.
    int32_t handPosition = AddLegacyCurveKey(set, BinderKey("arm/hand", kClassTransform, "m_LocalScale"));
    int32_t legX = AddLegacyCurveKey(set, BinderKey("leg", kClassTransform, "m_LocalPosition.x"));
    int32_t active = AddLegacyCurveKey(set, BinderKey("leg", kClassGameObject, "m_IsActive"));
    int32_t missing = AddLegacyCurveKey(set, BinderKey("tail", kClassTransform, "m_LocalPosition"));
    int32_t noField = AddLegacyCurveKey(set, BinderKey("", kClassTransform, "m_NoSuchField"));
    // The root has only a Transform, so a key for a skinned mesh finds no component to bind to.
    int32_t shape = AddLegacyCurveKey(set, BinderKey("", kClassSkinnedMeshRenderer, "blendShape.smile"));

    std::vector<LegacyBoundCurve> bound;
    std::vector<Transform*> animated;
    // Starts with extra bits set, so the exact comparison below shows that binding replaces the
    // mask and does not add to it.
    uint32_t mask = 0xFF;
    BindLegacyCurves(GetLegacyTypeTreeCache(), set, *m_Root, bound, animated, mask);
    // Keys that cannot be bound keep their entry too, which is what lets the indices from the set
    // address this array.
    ASSERT_EQ(bound.size(), 7u);

    EXPECT_EQ(bound[(size_t)rotation].bindType, (uint32_t)kLegacyBindRotation);
    // The target points into the transform itself, so it is good only as long as that transform
    // lives.
    EXPECT_EQ(bound[(size_t)rotation].target, &arm.GetLocalRotation());
    EXPECT_EQ(bound[(size_t)rotation].targetInstanceID, arm.GetInstanceID());
    EXPECT_EQ(bound[(size_t)handPosition].bindType, (uint32_t)kLegacyBindScale);
    // One component of a vector is a plain float field, and still counts as a position.
    EXPECT_EQ(bound[(size_t)legX].bindType, (uint32_t)kLegacyBindFloat);
    EXPECT_EQ(bound[(size_t)legX].target, &leg.GetLocalPosition().x);
    EXPECT_EQ(mask, (uint32_t)(kLegacyChangedRotation | kLegacyChangedScale | kLegacyChangedPosition));
    EXPECT_TRUE(ApplyLegacyCurveValue(bound[(size_t)legX], 2.5f));
    EXPECT_FLOAT_EQ(leg.GetLocalPosition().x, 2.5f);
    // The blend writes transform values itself.
    EXPECT_FALSE(ApplyLegacyCurveValue(bound[(size_t)rotation], 1.0f));

    EXPECT_EQ(bound[(size_t)active].bindType, (uint32_t)kLegacyBindGameObjectActive);
    // A value as close to zero as 0.0005 switches the object off, while -1 switches it on: the
    // distance from zero counts, not the sign.
    EXPECT_TRUE(ApplyLegacyCurveValue(bound[(size_t)active], 0.0005f));
    EXPECT_FALSE(leg.GetGameObject()->IsActive());
    EXPECT_TRUE(ApplyLegacyCurveValue(bound[(size_t)active], -1.0f));
    EXPECT_TRUE(leg.GetGameObject()->IsActive());

    for (int32_t index : {missing, noField, shape})
    {
        EXPECT_EQ(bound[(size_t)index].bindType, 0u) << index;
        EXPECT_EQ(bound[(size_t)index].targetInstanceID, 0) << index;
        EXPECT_FALSE(ApplyLegacyCurveValue(bound[(size_t)index], 1.0f));
    }

    // The hand lies under the marked arm: only the arm and the leg are listed.
    EXPECT_TRUE(IsLegacyAnimatedTransform(hand));
    EXPECT_EQ(animated, (std::vector<Transform*>{&arm, &leg}));
    // Two keys name the root by an empty path, but neither found a target, so the root gets no
    // mark.
    EXPECT_FALSE(IsLegacyAnimatedTransform(*m_Root));

    // A rebuild without the arm's keys clears its mark.
    LegacyCurveKeySet second;
    InitLegacyCurveKeySet(second);
    AddLegacyCurveKey(second, BinderKey("arm/hand", kClassTransform, "m_LocalScale"));
    // Uses the same output arrays and mask as before, so leftovers of the first binding would
    // show.
    BindLegacyCurves(GetLegacyTypeTreeCache(), second, *m_Root, bound, animated, mask);
    EXPECT_FALSE(IsLegacyAnimatedTransform(arm));
    // With the arm no longer marked, the hand has no animated parent and is listed itself.
    EXPECT_EQ(animated, (std::vector<Transform*>{&hand}));
    EXPECT_EQ(mask, (uint32_t)kLegacyChangedScale);
}

TEST_F(LegacyCurveBinderTest, MaterialAttributesGiveSlotPropertyAndComponent)
{
    // Static, because the hooks are registered by address and stay registered until the teardown,
    // after this function has returned. The hooks not set here start as null.
    static LegacyCurveRendererHooks hooks;
    hooks.propertyID = BinderPropertyID;
    SetLegacyCurveRendererHooks(&hooks);
    struct Case
    {
        // A slot is written "[2]." with the dot, and "[1]_Color" without it is refused. For
        // colours r, g and a give components 0, 1 and 3; for "_ST" names sx, sy, ox and oy give 0
        // to 3. "_Color.xyz" binds as component 0, while "_Color.rx" and "_Color.q" do not bind.
        const char* attribute;
        bool binds;
        uint32_t type;
        uint32_t slot;
        uint32_t property;
        uint32_t component;
    };
    const Case cases[] = {
        {"_Glossiness", true, kLegacyBindMaterialFloat, 0, 78, 0},
        {"[2]._Color.r", true, kLegacyBindMaterialVector, 2, 77, 0},
        {"_Color.a", true, kLegacyBindMaterialVector, 0, 77, 3},
        {"_Color.g", true, kLegacyBindMaterialVector, 0, 77, 1},
        {"_Color.rx", false, 0, 0, 0, 0},
        {"_Color.xyz", true, kLegacyBindMaterialVector, 0, 77, 0},
        {"_MainTex_ST.sx", true, kLegacyBindMaterialScaleOffset, 0, 78, 0},
        {"_MainTex_ST.sy", true, kLegacyBindMaterialScaleOffset, 0, 78, 1},
        {"_MainTex_ST.ox", true, kLegacyBindMaterialScaleOffset, 0, 78, 2},
        {"_MainTex_ST.oy", true, kLegacyBindMaterialScaleOffset, 0, 78, 3},
        {"[1]_Color", false, 0, 0, 0, 0},
        {"_Color.q", false, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        // Starts as 1, a slot that no case expects, so the expected slot 0 has to be written and
        // cannot be a leftover.
        void* target = reinterpret_cast<void*>(1);
        uint32_t word = 99;
        EXPECT_EQ(BindLegacyCurveTarget(GetLegacyTypeTreeCache(), kClassMaterial, *m_RootObject, c.attribute, target, word),
                  c.binds)
            << c.attribute;
        // A refused attribute promises nothing about the two outputs, so they are not looked at.
        if (!c.binds)
            continue;
        EXPECT_EQ(LegacyBindTypeOf(word), c.type) << c.attribute;
        EXPECT_EQ(LegacyBindIndexOf(word), c.property) << c.attribute;
        EXPECT_EQ(LegacyBindComponentOf(word), c.component) << c.attribute;
        // For materials the target carries the slot number in place of an address, so it must not
        // be dereferenced.
        EXPECT_EQ((uint32_t)(uintptr_t)target, c.slot) << c.attribute;
    }
}
} // namespace
