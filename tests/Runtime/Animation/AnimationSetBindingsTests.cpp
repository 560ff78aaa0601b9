// The union of a controller's clips: constant and animated transform bindings, shared slots
// with each clip's curve indices, the order of the lists, the value layout with its layer
// masks, animator parameter curves and the gravity weight.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animator/corvane/ChainedAllocator.h"
#include "Runtime/Animator/corvane/CorvaneAllocator.h"
#include "Runtime/Core/BaseClasses/ClassID.h"
#include "tests/Runtime/Animation/AnimationBindingTestSupport.h"

namespace bindingtest
{
namespace
{
using corvane::animation::ClipSetEntry;
using corvane::animation::ControllerConstant;
using corvane::animation::ValueConstant;

class SetBindings : public ::testing::Test
{
protected:
    // Runs while the allocators still exist, as members are destroyed after it. A test that
    // destroys its set itself must leave m_Set null, or the set would be destroyed twice.
    void TearDown() override { DestroyAnimationSetBindings(m_Set, m_Allocator); }
    // The controller: layers, and values (parameters) with identifiers.
    ControllerConstant* Controller(uint32_t layers = 1, std::vector<uint32_t> parameters = {})
    {
        // Everything for the controller comes from m_Constants, so it lives as long as the fixture
        // and no test frees it.
        ControllerConstant* controller = corvane::animation::CreateControllerConstant(layers, m_Constants);
        // Without parameters m_Values is left unset, so most tests also cover a controller that
        // has no value array.
        if (!parameters.empty())
        {
            auto* values = corvane::animation::CreateValueArrayConstant(corvane::animation::kFloatType,
                                                                        (uint32_t)parameters.size(), m_Constants);
            for (size_t i = 0; i < parameters.size(); ++i)
                values->m_ValueArray.Get()[i].m_ID = parameters[i];
            controller->m_Values.Set(values);
        }
        return controller;
    }
    const AnimationSetBindings& Build(const std::vector<const OwnedClip*>& clips, const ControllerConstant* controller = nullptr)
    {
        std::vector<InstanceID> identifiers;
        // A null clip becomes identifier 0 and keeps its place, so slot numbers stay equal to
        // positions in the list.
        for (const OwnedClip* clip : clips)
            identifiers.push_back(clip != nullptr ? (*clip)->GetInstanceID() : 0);
        // Overwrites m_Set without destroying the set before it. A test that builds twice has to
        // destroy the first one itself.
        m_Set = CreateAnimationSetBindings(controller != nullptr ? controller : Controller(), identifiers.data(),
                                           (uint32_t)identifiers.size(), m_Allocator);
        EXPECT_NE(m_Set, nullptr);
        return *m_Set;
    }
    // The slot is the clip's position in the list given to Build, with missing clips counted.
    const ClipSetEntry& ClipSlot(uint32_t slot) const { return m_Set->clipSetTable->m_Clips[slot]; }

    corvane::memory::ChainedAllocator m_Constants{4096};
    corvane::memory::CorvaneAllocator m_Allocator{kMemAnimation};
    AnimationSetBindings* m_Set = nullptr;
};
} // namespace

TEST_F(SetBindings, ATransformHeldAtOneValueInEveryClipIsConstantUntilAClipDiffers)
{
    // The position is constant (0, 0, 0); the float curve after it is constant too.
    OwnedClip first = MakeClip({TransformCurve("hips", 1), PropertyCurve("hips", kClassLight, "m_Intensity")}, 0,
                               {0, 0, 0, 0.5f});
    OwnedClip second = MakeClip({TransformCurve("hips", 1)}, 0, {0, 0, 0});
    {
        const AnimationSetBindings& set = Build({&first, &second});
        // Both clips bind the same position, so they share one entry.
        ASSERT_EQ(set.transformBindingCount, 1u);
        EXPECT_EQ(set.animatedTransformCount, 0u);
        ASSERT_EQ(set.constantValueCount, 3u) << "the three values are stored once";
        EXPECT_EQ(std::vector<float>(set.constantValues, set.constantValues + 3), (std::vector<float>{0, 0, 0}));
        ASSERT_EQ(set.floatBindingCount, 1u);
        // A float curve is always animated: the first clip needs its value.
        EXPECT_EQ(ClipSlot(0).m_ValueCount, 4u);
        // The position takes the clip's values 0 to 2, so the float is value 3 and the clip needs
        // 3 + 1 = 4 values.
        EXPECT_EQ(ClipSlot(0).m_FloatIndex[0], 3);
        EXPECT_EQ(ClipSlot(1).m_ValueCount, 0u) << "nothing animated in the second clip";
        // Frees the set before the loop builds the next one. The block ends here, so the reference
        // to it cannot be used any longer.
        DestroyAnimationSetBindings(m_Set, m_Allocator);
    }
    for (int variant = 0; variant < 2; ++variant)
    {
        // A third clip that holds (0, 0, 1), or animates the position.
        OwnedClip third = variant == 0 ? MakeClip({TransformCurve("hips", 1)}, 0, {0, 0, 1})
                                       : MakeClip({TransformCurve("hips", 1)}, 3, {});
        const AnimationSetBindings& set = Build({&first, &second, &third});
        SCOPED_TRACE(variant);
        EXPECT_EQ(set.transformBindingCount, 1u);
        // One clip that differs is enough to make the binding animated for all of them, even
        // though the first two still agree.
        EXPECT_EQ(set.animatedTransformCount, 1u);
        EXPECT_EQ(set.constantValueCount, 0u);
        // Holds for both variants: the position is now read from every clip, so its 3 values are
        // needed even where the clip itself keeps them constant.
        EXPECT_EQ(ClipSlot(2).m_ValueCount, 3u);
        DestroyAnimationSetBindings(m_Set, m_Allocator);
    }
    // The last set is already gone, and this keeps TearDown from destroying it again.
    m_Set = nullptr;
}

TEST_F(SetBindings, ClipsShareOneSlotPerPropertyAndMarkWhatTheyLack)
{
    const GenericBinding intensity = PropertyCurve("lamp", kClassLight, "m_Intensity");
    const GenericBinding range = PropertyCurve("lamp", kClassLight, "m_Range");
    const GenericBinding sprite = PropertyCurve("icon", kClassSpriteRenderer, "m_Sprite", 23, true);
    OwnedClip first = MakeClip({intensity, range}, 2, {});
    OwnedClip second = MakeClip({range, sprite}, 2, {});
    const AnimationSetBindings& set = Build({&first, nullptr, &second});
    // The clips have four curves but three properties, because the range is in both: two floats
    // and one reference.
    ASSERT_EQ(set.floatBindingCount, 2u);
    ASSERT_EQ(set.referenceBindingCount, 1u);
    // Floats of one class and path are ordered by attribute hash.
    const bool intensityFirst = Crc("m_Intensity") < Crc("m_Range");
    // Which float comes first depends on the hashes, so the test works out the slots and does not
    // fix them.
    const uint32_t intensitySlot = intensityFirst ? 0 : 1, rangeSlot = 1 - intensitySlot;
    EXPECT_EQ(set.floatBindings[intensitySlot].attribute, intensity.attribute);
    EXPECT_EQ(set.floatBindings[rangeSlot].attribute, range.attribute);
    EXPECT_EQ(set.referenceBindings[0].customType, 23);

    EXPECT_EQ(ClipSlot(0).m_FloatIndex[intensitySlot], 0);
    EXPECT_EQ(ClipSlot(0).m_FloatIndex[rangeSlot], 1);
    // -1 marks a property that a clip has no curve for. It has to be tested before the index is
    // used to read a value.
    EXPECT_EQ(ClipSlot(0).m_IntIndex[0], -1) << "the first clip has no sprite curve";
    EXPECT_EQ(ClipSlot(2).m_FloatIndex[intensitySlot], -1);
    // Indices count within each clip: the range is curve 1 of the first clip and curve 0 of this
    // one, though both use the same slot.
    EXPECT_EQ(ClipSlot(2).m_FloatIndex[rangeSlot], 0);
    EXPECT_EQ(ClipSlot(2).m_IntIndex[0], 1);
    // The missing clip is counted, so the second real clip has index 2.
    EXPECT_EQ(ClipSlot(2).m_ClipIndex, 2);
    // The slot points at the clip's own list and holds no copy, so it can be read only while the
    // clip is alive.
    EXPECT_EQ(ClipSlot(2).m_Bindings, second->GetGenericBindings().data());
    EXPECT_EQ(ClipSlot(2).m_BindingCount, 2u);
    // The missing clip leaves its slot empty.
    EXPECT_EQ(ClipSlot(1).m_Clip, nullptr);
    EXPECT_EQ(ClipSlot(1).m_FloatIndex, nullptr);

    // The layout: floats, then references, each with its attribute.
    const corvane::animation::ValueArrayConstant& layout = *set.clipSetTable->m_ValueLayout;
    ASSERT_EQ(layout.m_Count, 3u);
    const ValueConstant* values = layout.m_ValueArray.Get();
    // In the layout, type 1 is a float and type 3 a reference.
    EXPECT_EQ(values[0].m_Type, 1u);
    EXPECT_EQ(values[rangeSlot].m_ID, range.attribute);
    EXPECT_EQ(values[2].m_Type, 3u);
    EXPECT_EQ(values[2].m_ID, sprite.attribute);
    // The index counts within a type: the sprite is the third value of the layout but the first
    // reference.
    EXPECT_EQ(values[2].m_Index, 0u);
}

TEST_F(SetBindings, TransformsListAnimatedBeforeConstantEachByKindThenPath)
{
    // Animated: the first 12 curve values (scale a, rotation b, position c, position a).
    // Constant: position z (1, 2, 3), rotation y (0, 0, 0, 1).
    OwnedClip clip = MakeClip({TransformCurve("a", 3), TransformCurve("b", 2), TransformCurve("c", 1),
                               TransformCurve("a", 1), TransformCurve("z", 1), TransformCurve("y", 2)},
                              13, {1, 2, 3, 0, 0, 0, 1});
    const AnimationSetBindings& set = Build({&clip});
    ASSERT_EQ(set.transformBindingCount, 6u);
    EXPECT_EQ(set.animatedTransformCount, 4u);
    // Paths are compared by hash, so "a" before "c" cannot be assumed and the expected order is
    // computed.
    auto byPath = [](const char* x, const char* y) { return Crc(x) < Crc(y); };
    std::vector<const char*> positions = {"a", "c"};
    std::sort(positions.begin(), positions.end(), byPath);
    // Kind 1 is a position, 2 a rotation and 3 a scale. The order by kind starts again with the
    // constant ones, so position z comes after scale a.
    const std::vector<std::pair<const char*, int32_t>> expected = {
        {positions[0], 1}, {positions[1], 1}, {"b", 2}, {"a", 3}, {"z", 1}, {"y", 2}};
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(set.transformBindings[i].path, Crc(expected[i].first)) << i;
        EXPECT_EQ(set.transformBindings[i].kind, expected[i].second) << i;
    }
    EXPECT_EQ(std::vector<float>(set.constantValues, set.constantValues + set.constantValueCount),
              (std::vector<float>{1, 2, 3, 0, 0, 0, 1}));

    // Index within each kind; the clip's curve index of each slot.
    const corvane::animation::ValueArrayConstant& layout = *set.clipSetTable->m_ValueLayout;
    ASSERT_EQ(layout.m_Count, 6u);
    // The layout has its own type numbers: 6 for a position, 7 for a rotation and 8 for a scale.
    const uint32_t kinds[] = {6, 6, 7, 8, 6, 7};
    // Counting goes on from the animated to the constant bindings: the two animated positions are
    // 0 and 1, so position z is 2, and rotation y follows rotation b as 1.
    const uint32_t indices[] = {0, 1, 0, 0, 2, 1};
    for (uint32_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(layout.m_ValueArray.Get()[i].m_Type, kinds[i]) << i;
        EXPECT_EQ(layout.m_ValueArray.Get()[i].m_Index, indices[i]) << i;
        EXPECT_EQ(layout.m_ValueArray.Get()[i].m_ID, set.transformBindings[i].path) << i;
    }
    const ClipSetEntry& slots = ClipSlot(0);
    // Indices follow the order in the clip, with 3 values for a scale or position and 4 for a
    // rotation: scale a at 0, rotation b at 3, position c at 7, position a at 10, z at 13 and y at
    // 16.
    EXPECT_EQ(slots.m_ScaleIndex[0], 0);
    EXPECT_EQ(slots.m_RotationIndex[0], 3) << "rotation b";
    EXPECT_EQ(slots.m_PositionIndex[Crc("c") < Crc("a") ? 0 : 1], 7) << "position c";
    EXPECT_EQ(slots.m_PositionIndex[2], 13) << "position z, among the constants";
    EXPECT_EQ(slots.m_RotationIndex[1], 16);
    // Position a is the last animated binding and ends at 10 + 3 = 13. The 7 constant values after
    // it are not counted.
    EXPECT_EQ(slots.m_ValueCount, 13u) << "up to the last animated binding";
}

TEST_F(SetBindings, AnimatorParameterCurvesTakeNoSlotAndParameterCurvesMapToTheirParameter)
{
    GenericBinding parameter = PropertyCurve("", kClassAnimator, "Blend", 8);
    parameter.path = 0;
    GenericBinding speed = PropertyCurve("", kClassAnimator, "Speed");
    speed.path = 0;
    GenericBinding gravity = PropertyCurve("", kClassAnimator, "GravityWeight");
    gravity.path = 0;
    OwnedClip clip = MakeClip({parameter, speed, gravity}, 3, {});
    // Puts an index into the clip constant that is larger than its 3 curves could give, so the
    // value count below must take it into account.
    clip->GetMuscleClipConstant()->m_IndexArray[7] = 9;
    const ControllerConstant* controller = Controller(1, {Crc("Jump"), Crc("Speed")});
    const AnimationSetBindings& set = Build({&clip}, controller);
    ASSERT_EQ(set.floatBindingCount, 2u) << "the curve of custom type 8 is in no list";
    EXPECT_EQ(set.clipSetTable->m_ValueLayout->m_Count, 2u);
    // The order of the two floats depends on their hashes, so the slot is looked up.
    const uint32_t speedSlot = set.floatBindings[0].attribute == speed.attribute ? 0 : 1;
    EXPECT_EQ(ClipSlot(0).m_FloatIndex[speedSlot], 1) << "the running index passes over the parameter curve";
    ASSERT_EQ(set.clipSetTable->m_ParameterCount, 2u);
    // The map has one entry per controller parameter. No curve is named Jump, so its entry is -1.
    EXPECT_EQ(set.clipSetTable->m_ParameterMap[0], -1);
    EXPECT_EQ(set.clipSetTable->m_ParameterMap[1], (int32_t)speedSlot);
    EXPECT_EQ(set.clipSetTable->m_GravityWeightIndex, (int32_t)(1 - speedSlot));
    // The largest index is 9, so 10 values are needed, although the clip has just 3 curves.
    EXPECT_EQ(ClipSlot(0).m_ValueCount, 10u) << "one past the clip constant's largest index";
}

TEST_F(SetBindings, LayerMasksHoldTheirTransformsAndEveryFloat)
{
    // Layer 0 is left without a mask and so takes every transform. It is the counterpart to layer
    // 1 in the loop below.
    ControllerConstant* controller = Controller(2);
    corvane::animation::SkeletonMask* mask = corvane::animation::CreateSkeletonMask(2, m_Constants);
    mask->m_Data.Get()[0] = {Crc("hips"), 1.0f};
    mask->m_Data.Get()[1] = {Crc("arm"), 0.0f};
    // GetLayer gives read-only access, so the cast is needed to attach the mask to layer 1.
    const_cast<corvane::animation::LayerConstant*>(corvane::animation::GetLayer(*controller, 1))
        ->m_SkeletonMask.Set(mask);
    // Two positions and one float: 3 + 3 + 1 = 7 animated values.
    OwnedClip clip = MakeClip({TransformCurve("hips", 1), TransformCurve("arm", 1),
                               PropertyCurve("lamp", kClassLight, "m_Intensity")},
                              7, {});
    const AnimationSetBindings& set = Build({&clip}, controller);
    ASSERT_EQ(set.clipSetTable->m_LayerCount, 2u);
    const uint32_t hipsSlot = set.transformBindings[0].path == Crc("hips") ? 0 : 1;
    for (uint32_t layer = 0; layer < 2; ++layer)
    {
        const corvane::animation::ValueArrayMask& flags = *set.clipSetTable->m_LayerMasks[layer];
        ASSERT_EQ(flags.m_PositionCount, 2u);
        ASSERT_EQ(flags.m_FloatCount, 1u);
        // The mask lists transforms only, so the light's float stays on in the masked layer as
        // well.
        EXPECT_TRUE(flags.m_FloatValues.Get()[0]) << layer;
        EXPECT_TRUE(flags.m_PositionValues.Get()[hipsSlot]) << layer;
        EXPECT_EQ(flags.m_PositionValues.Get()[1 - hipsSlot], layer == 0) << "a weight of 0 leaves the arm out";
    }
}

TEST_F(SetBindings, NoClipsGiveEmptyListsAndNoControllerNoSet)
{
    const AnimationSetBindings& set = Build({});
    EXPECT_EQ(set.floatBindingCount + set.referenceBindingCount + set.transformBindingCount, 0u);
    EXPECT_EQ(set.constantValueCount, 0u);
    // An empty set still has a layout with a count of 0, so code that walks the values needs no
    // special case.
    ASSERT_NE(set.clipSetTable->m_ValueLayout, nullptr);
    EXPECT_EQ(set.clipSetTable->m_ValueLayout->m_Count, 0u);
    EXPECT_EQ(set.clipSetTable->m_GravityWeightIndex, -1);
    // The result is compared directly and not stored in m_Set, so TearDown still destroys the set
    // built above.
    EXPECT_EQ(CreateAnimationSetBindings(nullptr, nullptr, 0, m_Allocator), nullptr);
}

TEST(GenericBindingOrder, TransformsComeFirstThenClassCurveKindCustomTypePathScriptAttribute)
{
    GenericBindingLess less;
    GenericBinding transform = TransformCurve("z", 3);
    GenericBinding object = PropertyCurve("a", kClassGameObject, "m_IsActive");
    EXPECT_TRUE(less(transform, object));
    // Checked in both directions, as a comparison that always answered true would pass the first
    // one.
    EXPECT_FALSE(less(object, transform));
    GenericBinding scriptLow = PropertyCurve("a", kClassBrevixBehaviour, "x");
    GenericBinding scriptHigh = scriptLow;
    // Read as unsigned, -5 would be 4294967291 and come after 3, so this pair tells the two
    // readings apart.
    scriptLow.script.SetInstanceID(-5);
    scriptHigh.script.SetInstanceID(3);
    EXPECT_TRUE(less(scriptLow, scriptHigh)) << "scripts compare signed";
    GenericBinding floatCurve = PropertyCurve("a", kClassRenderer, "x", 21);
    GenericBinding referenceCurve = floatCurve;
    referenceCurve.isPPtrCurve = 1;
    // Lower than the float curve's 21, so comparing the custom type before the curve kind would
    // turn the order around.
    referenceCurve.customType = 0;
    EXPECT_TRUE(less(floatCurve, referenceCurve)) << "the curve kind before the custom type";
    // An element must never be less than itself: std::sort requires a strict weak ordering, and
    // its behaviour is undefined without one.
    EXPECT_FALSE(less(floatCurve, floatCurve));
}
} // namespace bindingtest
