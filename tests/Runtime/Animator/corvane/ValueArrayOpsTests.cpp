// Value arrays: sizing by kind with their defaults, lookups, gathered and masked copies, mask
// operations, the weighted blend of a state's clips and the blend of a layer into the output.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Animator/corvane/ChainedAllocator.h"
#include "Runtime/Animator/corvane/RuntimeMath.h"
#include "Runtime/Animator/corvane/ValueArray.h"
#include "Runtime/Animator/corvane/ValueRuns.h"

namespace valuearrayopstest
{
using namespace corvane::animation;
using corvane::float4;

// Absolute tolerance for results that go through normalization or weighted sums. The long-run
// tests compare bit patterns instead and don't use it.
const float kTolerance = 1e-5f;

// Compares component by component, so q and -q differ here although they stand for the same
// rotation. A rotation check therefore fixes the sign as well. EXPECT rather than ASSERT lets one
// failure report all four components.
void ExpectNear4(const float4& actual, const float4& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
    EXPECT_NEAR(actual.w, expected.w, kTolerance) << what;
}

// Divides by the length, so the argument must not be all zeros. The blend tests use it to build
// expected rotations: {0, 0.24, 0, 0.92} has length about 0.951 and comes back as a unit
// quaternion.
float4 Normalized(float4 q)
{
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

struct ValueArrayTest : ::testing::Test
{
    // The arrays, masks and constants the tests work on come from here as raw pointers, and no
    // test releases them one by one. gtest builds a new fixture for each test, so nothing carries
    // over between tests.
    corvane::memory::ChainedAllocator allocator{4096};

    // One value of each kind with storage, in the order given.
    ValueArrayConstant* Layout(std::vector<uint32_t> types, std::vector<uint32_t> ids = {})
    {
        // The kind passed here is only a starting value: the loop below overwrites the type, index
        // and ID of every entry.
        ValueArrayConstant* constant = CreateValueArrayConstant(kLastType, (uint32_t)types.size(), allocator);
        uint32_t perKind[16] = {};
        for (size_t i = 0; i < types.size(); ++i)
        {
            ValueConstant& value = constant->m_ValueArray.Get()[i];
            value.m_Type = types[i];
            // Triggers share the storage of bools, so both draw from one counter. In {trigger,
            // bool} the trigger gets index 0 and the bool index 1; separate counters would give
            // both index 0 and make them alias.
            const uint32_t kind = types[i] == kTriggerType ? kBoolType : types[i];
            // The index counts values of the same kind, not positions in the layout: in {float,
            // int, float} the second float is value 2 but has index 1. Types of 16 and above share
            // the last counter, which keeps a type such as 77 inside the array.
            value.m_Index = perKind[kind < 16 ? kind : 15]++;
            // Without an ID given, the values get 100, 101, 102 and so on, so they stay distinct.
            value.m_ID = i < ids.size() ? ids[i] : 100 + (uint32_t)i;
        }
        return constant;
    }

    // Every flag of the mask set.
    ValueArrayMask* FullMask(const ValueArrayConstant& constant)
    {
        // A newly created mask has its flags clear, which other tests rely on when they use one
        // directly as an empty mask.
        ValueArrayMask* mask = CreateValueArrayMask(constant, allocator);
        SetValueArrayMask(*mask, true);
        return mask;
    }

    // Writes element 0 of five kinds, so the constant must hold at least one value of each;
    // kEveryKind does. Bools keep their default. The position is p, 2p, 3p so that swapped axes
    // would show, while scale is uniform with w at 1.
    ValueArray* Filled(const ValueArrayConstant& constant, float p, float4 q, float s, float f, int32_t i)
    {
        ValueArray* values = CreateValueArray(constant, allocator);
        values->m_PositionValues.Get()[0] = {p, 2 * p, 3 * p, 0};
        values->m_QuaternionValues.Get()[0] = q;
        values->m_ScaleValues.Get()[0] = {s, s, s, 1};
        values->m_FloatValues.Get()[0] = f;
        values->m_IntValues.Get()[0] = i;
        return values;
    }
};

// One value of each kind with storage, which puts each at index 0 of its own array.
const std::vector<uint32_t> kEveryKind = {kPositionType, kQuaternionType, kScaleType, kFloatType, kInt32Type, kBoolType};

TEST_F(ValueArrayTest, ArraysAreSizedByKindWithTheirDefaultsAndLookupsFindTheFirst)
{
    // Seven of the twelve entries have storage. The types 0, 2, 5, 10 and 77 must add to none of
    // the counts below. ID 3 is given twice, to values 2 and 9, for the lookup of duplicates.
    ValueArrayConstant* constant = Layout({kTriggerType, 0, kBoolType, 2, kInt32Type, 5, kFloatType, kPositionType,
                                           kQuaternionType, 10, kScaleType, 77},
                                          {1, 2, 3, 4, 5, 6, 7, 8, 9, 3, 11, 12});
    ValueArray* values = CreateValueArray(*constant, allocator);
    // The trigger and the bool are counted together.
    EXPECT_EQ(values->m_BoolCount, 2u);
    EXPECT_EQ(values->m_IntCount, 1u);
    EXPECT_EQ(values->m_FloatCount, 1u);
    EXPECT_EQ(values->m_PositionCount, 1u);
    EXPECT_EQ(values->m_QuaternionCount, 1u);
    EXPECT_EQ(values->m_ScaleCount, 1u);
    EXPECT_FALSE(values->m_BoolValues.Get()[0] || values->m_BoolValues.Get()[1]);
    EXPECT_EQ(values->m_IntValues.Get()[0], 0);
    EXPECT_EQ(values->m_FloatValues.Get()[0], 0.0f);
    ExpectNear4(values->m_PositionValues.Get()[0], {0, 0, 0, 0}, "position");
    // Rotations start as the identity and scales as ones, so a value nobody writes leaves a
    // transform unrotated and unscaled; the other kinds start at zero or false.
    ExpectNear4(values->m_QuaternionValues.Get()[0], {0, 0, 0, 1}, "rotation");
    ExpectNear4(values->m_ScaleValues.Get()[0], {1, 1, 1, 1}, "scale");

    // The result is the position in the layout, not the index within the kind. Of the two values
    // with ID 3, at 2 and 9, the first wins.
    EXPECT_EQ(FindValueIndex(constant, 3), 2);
    // The value with ID 12 has type 77 and no storage, yet it is found: the lookup goes by ID
    // alone.
    EXPECT_EQ(FindValueIndex(constant, 12), 11);
    EXPECT_EQ(FindValueIndex(constant, 99), -1);
    // A null constant is accepted and answers like an unknown ID.
    EXPECT_EQ(FindValueIndex(nullptr, 3), -1);

    // A count below the source's takes the leading entries, here the first three. The ASSERT stops
    // the test before entry 2 of a shorter copy would be read.
    ValueArrayConstant* copy = CopyValueArrayConstant(*constant, 3, allocator);
    ASSERT_EQ(copy->m_Count, 3u);
    EXPECT_EQ(copy->m_ValueArray.Get()[2].m_ID, 3u);
    EXPECT_EQ(copy->m_ValueArray.Get()[2].m_Type, (uint32_t)kBoolType);
}

TEST_F(ValueArrayTest, GatherAndScatterSkipUnmappedValuesAndValuesOfAnotherType)
{
    ValueArrayConstant* source = Layout({kFloatType, kFloatType, kInt32Type});
    ValueArrayConstant* destination = Layout({kFloatType, kInt32Type, kFloatType});
    ValueArray* from = CreateValueArray(*source, allocator);
    from->m_FloatValues.Get()[0] = 1.5f;
    from->m_FloatValues.Get()[1] = 2.5f;
    from->m_IntValues.Get()[0] = 7;
    ValueArray* to = CreateValueArray(*destination, allocator);
    // Destination 0 from source 1, destination 1 (int) from source 0 (float: skipped), 2 none.
    const int32_t gather[] = {1, 0, -1};
    // The map is indexed by destination value and holds source values, both as layout positions.
    // Destination 0 reads source value 1, so 2.5 arrives. Destination 1 is an int mapped to a
    // float and must keep its default 0 rather than get a converted 1.
    ValueArrayCopyGather(*source, *from, *destination, *to, gather);
    EXPECT_EQ(to->m_FloatValues.Get()[0], 2.5f);
    EXPECT_EQ(to->m_IntValues.Get()[0], 0);
    EXPECT_EQ(to->m_FloatValues.Get()[1], 0.0f);

    ValueArray* scattered = CreateValueArray(*destination, allocator);
    // Here the map is indexed by source value and holds destinations. Source 0 goes to destination
    // 2, which is the second float, so 1.5 lands at float index 1. Source 1 goes nowhere, and
    // source 2, the int 7, goes to destination 1.
    const int32_t scatter[] = {2, -1, 1};
    ValueArrayCopyScatter(*source, *from, *destination, *scattered, scatter);
    EXPECT_EQ(scattered->m_FloatValues.Get()[1], 1.5f);
    EXPECT_EQ(scattered->m_FloatValues.Get()[0], 0.0f);
    EXPECT_EQ(scattered->m_IntValues.Get()[0], 7);
}

TEST_F(ValueArrayTest, MaskedCopiesLeaveBoolsAndTriggersAndMaskOperationsCombineFlags)
{
    ValueArrayConstant* constant = Layout({kFloatType, kFloatType, kBoolType, kTriggerType, kInt32Type});
    ValueArrayMask* mask = FullMask(*constant);
    // The layout has a bool and a trigger, but the mask holds no flags for them. That is why the
    // masked copy below must leave both alone even with every flag set.
    EXPECT_EQ(mask->m_BoolCount, 0u);
    mask->m_FloatValues.Get()[1] = false;
    ValueArray* source = CreateValueArray(*constant, allocator);
    source->m_FloatValues.Get()[0] = 1;
    source->m_FloatValues.Get()[1] = 2;
    // Both are set in the source so that a copy reaching them would show as true in the
    // destination.
    source->m_BoolValues.Get()[0] = source->m_BoolValues.Get()[1] = true;
    source->m_IntValues.Get()[0] = 4;
    ValueArray* destination = CreateValueArray(*constant, allocator);
    ValueArrayMaskedCopy(*source, *destination, *mask);
    EXPECT_EQ(destination->m_FloatValues.Get()[0], 1.0f);
    EXPECT_EQ(destination->m_FloatValues.Get()[1], 0.0f);
    EXPECT_EQ(destination->m_IntValues.Get()[0], 4);
    EXPECT_FALSE(destination->m_BoolValues.Get()[0]);
    EXPECT_FALSE(destination->m_BoolValues.Get()[1]);

    // (a, b) → or, and, invert of a, per float flag.
    ValueArrayMask* other = CreateValueArrayMask(*constant, allocator);
    // The flags not set here stay clear, so the float flags are {true, false} in the first mask
    // and {false, true} in this one. Neither flag is set in both, which makes "or" all true and
    // "and" all false.
    other->m_FloatValues.Get()[1] = true;
    ValueArrayMask* result = CreateValueArrayMask(*constant, allocator);
    const auto floats = [](const ValueArrayMask& m) {
        return std::vector<bool>{m.m_FloatValues.Get()[0], m.m_FloatValues.Get()[1]};
    };
    // The operations write their result into the first argument, so it is loaded again from the
    // first mask before each one.
    CopyValueArrayMask(*result, *mask);
    OrValueArrayMask(*result, *other);
    EXPECT_EQ(floats(*result), (std::vector<bool>{true, true}));
    CopyValueArrayMask(*result, *mask);
    AndValueArrayMask(*result, *other);
    EXPECT_EQ(floats(*result), (std::vector<bool>{false, false}));
    // Inverts what the "and" left, {false, false}, and not the first mask.
    InvertValueArrayMask(*result);
    EXPECT_EQ(floats(*result), (std::vector<bool>{true, true}));
    // The int flag was set in the first mask and clear in the other, so "and" cleared it and the
    // inversion set it again. This shows that the operations reach kinds other than floats.
    EXPECT_TRUE(result->m_IntValues.Get()[0]);
}

TEST_F(ValueArrayTest, BlendWeighsInputsAndFillsTheRestFromTheDefaults)
{
    ValueArrayConstant* constant = Layout(kEveryKind);
    ValueArrayMask* mask = FullMask(*constant);
    const float4 turn = Normalized({0, 0.6f, 0, 0.8f});
    ValueArray* input = Filled(*constant, 1.0f, turn, 2.0f, 10.0f, 5);
    ValueArray* defaults = Filled(*constant, -1.0f, {0, 0, 0, 1}, 0.5f, 20.0f, 9);
    const ValueArray* inputs[] = {input};
    // A single input at 0.4 leaves a share of 0.6 for the defaults to fill.
    const float weights[] = {0.4f};
    for (bool withDefaults : {true, false})
    {
        ValueArray* output = CreateValueArray(*constant, allocator);
        // Set beforehand, with the inputs' bools false, to show that the blend doesn't write
        // bools.
        output->m_BoolValues.Get()[0] = true;
        ValueArrayBlend(withDefaults ? defaults : nullptr, *output, inputs, weights, 1, *mask);
        // The share of the defaults, zero without them. The position x is then 0.4 * 1 + 0.6 * -1
        // = -0.2 with defaults and plainly 0.4 without: missing weight is not made up by scaling
        // the inputs.
        const float d = withDefaults ? 0.6f : 0.0f;
        const char* what = withDefaults ? "with defaults" : "without defaults";
        ExpectNear4(output->m_PositionValues.Get()[0], {0.4f - d, 0.8f - 2 * d, 1.2f - 3 * d, 0}, what);
        ExpectNear4(output->m_ScaleValues.Get()[0], {0.8f + 0.5f * d, 0.8f + 0.5f * d, 0.8f + 0.5f * d, 0.4f + d}, what);
        EXPECT_NEAR(output->m_FloatValues.Get()[0], 4.0f + 20.0f * d, kTolerance) << what;
        // Rotations are normalized after the sum, unlike the other kinds. Without defaults, 0.4 *
        // turn therefore comes back as turn itself.
        const float4 expected = withDefaults ? Normalized({0, 0.4f * turn.y, 0, 0.4f * turn.w + 0.6f}) : turn;
        ExpectNear4(output->m_QuaternionValues.Get()[0], expected, what);
        // Ints are picked, not averaged. The input's 5 wins even though the defaults hold the
        // larger share of 0.6, so defaults don't compete with the inputs.
        EXPECT_EQ(output->m_IntValues.Get()[0], 5) << what;
        EXPECT_TRUE(output->m_BoolValues.Get()[0]) << what;
    }

    // Equal largest weights: the int of the first; an opposite rotation is sign-fixed.
    ValueArray* second = Filled(*constant, 3.0f, {-turn.x, -turn.y, -turn.z, -turn.w}, 1.0f, 0.0f, 8);
    ValueArray* third = Filled(*constant, 0.0f, turn, 1.0f, 0.0f, 6);
    // The input with the smallest weight comes first, so taking simply the first input would give
    // 6. The two at 0.4 tie, and the earlier one supplies 5 rather than 8.
    const ValueArray* three[] = {third, input, second};
    const float split[] = {0.2f, 0.4f, 0.4f};
    ValueArray* output = CreateValueArray(*constant, allocator);
    ValueArrayBlend(nullptr, *output, three, split, 3, *mask);
    EXPECT_EQ(output->m_IntValues.Get()[0], 5);
    // The three rotations are the same one, one of them written with the opposite sign. Aligned,
    // they add up to (0.2 + 0.4 + 0.4) * turn; the check also requires the sign of turn and not
    // -turn.
    ExpectNear4(output->m_QuaternionValues.Get()[0], turn, "sign-fixed rotations");
}

TEST_F(ValueArrayTest, LayerBlendOverridesAddsAndClearsTheUntouchedFlags)
{
    ValueArrayConstant* constant = Layout(kEveryKind);
    ValueArrayMask* layerMask = FullMask(*constant);
    const float4 turn = Normalized({0.6f, 0, 0, 0.8f});
    const float4 baseTurn = Normalized({0, 0, 0.28f, 0.96f});
    // Stands in as the base wherever a value is still flagged as untouched.
    ValueArray* defaults = Filled(*constant, 1.0f, baseTurn, 1.0f, 2.0f, 3);
    ValueArray* layer = Filled(*constant, 3.0f, turn, 2.0f, 6.0f, 7);
    // A difference of nothing: zero offsets and the identity rotation. Added at any weight it must
    // leave the floating-point values of the base as they are, while its int 7 can still be taken.
    ValueArray* identityLayer = Filled(*constant, 0.0f, {0, 0, 0, 1}, 0.0f, 0.0f, 7);
    // One blend and its expected results. Position is checked in x, scale in y, and value is the
    // float. Override at 0.75 gives 0.75 * 3 + 0.25 * 1 = 2.5 for the position; additive at 0.5
    // gives 1 + 0.5 * 3 = 2.5. The int switches to the layer's only above weight 0.5. An additive
    // rotation scales x, y and z by the weight, keeps w, normalizes and multiplies onto the base
    // from the right.
    struct Case
    {
        const char* name;
        const ValueArray* layer;
        bool additive;
        float weight;
        float position, scale, value;
        int32_t integer;
        float4 rotation;
    } cases[] = {
        {"override 1.0", layer, false, 1.0f, 3.0f, 2.0f, 6.0f, 7, turn},
        {"override 0.5", layer, false, 0.5f, 2.0f, 1.5f, 4.0f, 3,
         Normalized({0.5f * turn.x, 0, 0.5f * baseTurn.z, 0.5f * (turn.w + baseTurn.w)})},
        {"override 0.75", layer, false, 0.75f, 2.5f, 1.75f, 5.0f, 7,
         Normalized({0.75f * turn.x, 0, 0.25f * baseTurn.z, 0.75f * turn.w + 0.25f * baseTurn.w})},
        {"additive 0.5", layer, true, 0.5f, 2.5f, 2.0f, 5.0f, 3,
         corvane::math::qmul(baseTurn, Normalized({0.5f * turn.x, 0, 0, turn.w}))},
        {"additive identity", identityLayer, true, 0.8f, 1.0f, 1.0f, 2.0f, 7, baseTurn},
    };
    for (const Case& c : cases)
    {
        // The blend clears flags, so each case needs a new mask with all of them set.
        ValueArrayMask* untouched = FullMask(*constant);
        // Values far from any expected result: while the flags say untouched, the blend must start
        // from the defaults and not read what the output holds.
        ValueArray* output = Filled(*constant, -50.0f, {1, 0, 0, 0}, -50.0f, -50.0f, -50);
        ValueArrayLayerBlend(*defaults, *c.layer, *layerMask, c.additive, *output, *untouched, c.weight);
        EXPECT_NEAR(output->m_PositionValues.Get()[0].x, c.position, kTolerance) << c.name;
        EXPECT_NEAR(output->m_ScaleValues.Get()[0].y, c.scale, kTolerance) << c.name;
        EXPECT_NEAR(output->m_FloatValues.Get()[0], c.value, kTolerance) << c.name;
        EXPECT_EQ(output->m_IntValues.Get()[0], c.integer) << c.name;
        ExpectNear4(output->m_QuaternionValues.Get()[0], c.rotation, c.name);
        // Writing a value clears its flag, which makes a later layer blend onto the output instead
        // of the defaults. Bools are left out because masks hold no flags for them.
        for (bool* flags : {untouched->m_PositionValues.Get(), untouched->m_QuaternionValues.Get(),
                            untouched->m_ScaleValues.Get(), untouched->m_FloatValues.Get(), untouched->m_IntValues.Get()})
            EXPECT_FALSE(flags[0]) << c.name;
    }

    // Once touched, the base is the output, and an int at weight 0.5 keeps its value.
    ValueArrayMask* touched = CreateValueArrayMask(*constant, allocator);
    ValueArray* output = Filled(*constant, 10.0f, baseTurn, 1.0f, 10.0f, 42);
    // With clear flags the defaults play no part: 0.5 * 3 + 0.5 * 10 = 6.5 for the position and
    // 0.5 * 6 + 0.5 * 10 = 8 for the float. Using the defaults would give 2 and 4.
    ValueArrayLayerBlend(*defaults, *layer, *layerMask, false, *output, *touched, 0.5f);
    EXPECT_NEAR(output->m_PositionValues.Get()[0].x, 6.5f, kTolerance);
    EXPECT_NEAR(output->m_FloatValues.Get()[0], 8.0f, kTolerance);
    EXPECT_EQ(output->m_IntValues.Get()[0], 42);
}

TEST_F(ValueArrayTest, SubtractThenAddDifferenceRestoresTheValues)
{
    ValueArrayConstant* constant = Layout(kEveryKind);
    ValueArrayMask* mask = FullMask(*constant);
    ValueArray* reference = Filled(*constant, 1.0f, Normalized({0, 0.28f, 0, 0.96f}), 1.0f, 3.0f, 1);
    ValueArray* values = Filled(*constant, 4.0f, Normalized({0.6f, 0, 0, 0.8f}), 3.0f, 5.0f, 2);
    ValueArray* original = CreateValueArray(*constant, allocator);
    // The subtraction works in place, so the values are kept here first for the comparisons below.
    // The source is the first argument.
    ValueArrayCopy(*values, *original);
    ValueArraySubtract(*reference, *values, *mask);
    EXPECT_NEAR(values->m_PositionValues.Get()[0].x, 3.0f, kTolerance);
    EXPECT_NEAR(values->m_FloatValues.Get()[0], 2.0f, kTolerance);
    // Ints take no part in the subtraction: 2 stays 2 instead of becoming 2 - 1.
    EXPECT_EQ(values->m_IntValues.Get()[0], 2);
    // The rotation difference is applied on the right of the reference, so the order of the
    // factors matters. The two rotations turn about different axes, and swapping the factors would
    // give another result.
    ExpectNear4(corvane::math::qmul(reference->m_QuaternionValues.Get()[0], values->m_QuaternionValues.Get()[0]),
                original->m_QuaternionValues.Get()[0], "reference ⊗ difference");

    // output = reference + 1 × (original − reference).
    ValueArray* output = CreateValueArray(*constant, allocator);
    ValueArrayCopy(*reference, *output);
    // Takes the original values and the reference, not the difference computed above, and adds
    // onto an output that starts as the reference. For the float that is 3 + 1 * (5 - 3) = 5.
    ValueArrayAddDifference(*original, *reference, *output, *mask, 1.0f);
    ExpectNear4(output->m_PositionValues.Get()[0], original->m_PositionValues.Get()[0], "position");
    ExpectNear4(output->m_QuaternionValues.Get()[0], original->m_QuaternionValues.Get()[0], "rotation");
    ExpectNear4(output->m_ScaleValues.Get()[0], original->m_ScaleValues.Get()[0], "scale");
    EXPECT_NEAR(output->m_FloatValues.Get()[0], 5.0f, kTolerance);
}

// Bit patterns tell -0.0 from 0.0 and let a NaN equal an identical NaN, neither of which comparing
// floats does. memcpy reads the bits without breaking the aliasing rules.
uint32_t Bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// Long runs of floats go through the blends many values at a time: every value must still be
// what the one-value formula gives, to the bit, across whole blocks and the values after them.
TEST_F(ValueArrayTest, LongFloatRunsMatchTheOneValueFormulasToTheBit)
{
    // 16 can be split into whole blocks of 4, 8 or 16, while 37 leaves values over after each of
    // these.
    for (uint32_t count : {16u, 37u})
    {
        ValueArrayConstant* constant = CreateValueArrayConstant(kFloatType, count, allocator);
        ValueArray* a = CreateValueArray(*constant, allocator);
        ValueArray* b = CreateValueArray(*constant, allocator);
        ValueArray* defaults = CreateValueArray(*constant, allocator);
        ValueArrayMask* flags = CreateValueArrayMask(*constant, allocator);
        ValueArrayMask* other = CreateValueArrayMask(*constant, allocator);
        uint32_t seed = 12345u + count;
        // A linear congruential generator with a fixed seed, so a failure repeats exactly.
        // Unsigned arithmetic makes the overflow wrap by definition.
        const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
        for (uint32_t i = 0; i < count; ++i)
        {
            // The subtraction is unsigned and wraps below 1000; the cast to int32_t brings back
            // the range -1000 to 1000. Dividing by 7 or 3 mostly gives values that aren't exact,
            // so a different order of operations can show in the last bit. One NaN and one -0.0
            // are planted as well.
            a->m_FloatValues.Get()[i] = i == 3 ? std::nanf("") : (float)(int32_t)(next() % 2001 - 1000) / 7.0f;
            b->m_FloatValues.Get()[i] = i == 5 ? -0.0f : (float)(int32_t)(next() % 2001 - 1000) / 3.0f;
            defaults->m_FloatValues.Get()[i] = (float)(int32_t)(next() % 201 - 100) / 9.0f;
            // The upper bits are used because the low bits of such a generator repeat after short
            // periods.
            flags->m_FloatValues.Get()[i] = (next() >> 16) % 3 != 0;
            other->m_FloatValues.Get()[i] = (next() >> 16) % 2 != 0;
        }
        // Each element starts with its own value, start + i, so an element that should have been
        // left alone can be told from one overwritten or shifted.
        const auto fresh = [&](float start) {
            ValueArray* out = CreateValueArray(*constant, allocator);
            for (uint32_t i = 0; i < count; ++i)
                out->m_FloatValues.Get()[i] = start + (float)i;
            return out;
        };
        const auto expectBits = [count](const ValueArray& actual, const std::vector<float>& expected, const char* what) {
            for (uint32_t i = 0; i < count; ++i)
                EXPECT_EQ(Bits(actual.m_FloatValues.Get()[i]), Bits(expected[i])) << what << " value " << i << " of "
                                                                                  << count;
        };
        const float* av = a->m_FloatValues.Get();
        const float* bv = b->m_FloatValues.Get();
        const float* dv = defaults->m_FloatValues.Get();
        const bool* fv = flags->m_FloatValues.Get();
        const bool* ov = other->m_FloatValues.Get();

        ValueArray* copied = fresh(100.0f);
        std::vector<float> expected(count);
        for (uint32_t i = 0; i < count; ++i)
            expected[i] = fv[i] ? av[i] : 100.0f + (float)i;
        ValueArrayMaskedCopy(*a, *copied, *flags);
        expectBits(*copied, expected, "masked copy");

        const ValueArray* inputs[] = {a, b};
        const float weights[] = {0.3f, 0.45f};
        for (bool withDefaults : {true, false})
        {
            ValueArray* blended = fresh(-40.0f);
            // Added up from zero in input order, because 1 - weightSum must round just as in the
            // blend.
            float weightSum = 0.0f;
            weightSum += weights[0];
            weightSum += weights[1];
            for (uint32_t i = 0; i < count; ++i)
            {
                // The order is part of what is tested: products are added input by input with the
                // defaults last, and other groupings may round differently.
                float sum = av[i] * weights[0];
                sum = sum + bv[i] * weights[1];
                if (withDefaults)
                    sum = sum + dv[i] * (1.0f - weightSum);
                expected[i] = fv[i] ? sum : -40.0f + (float)i;
            }
            ValueArrayBlend(withDefaults ? defaults : nullptr, *blended, inputs, weights, 2, *flags);
            expectBits(*blended, expected, withDefaults ? "blend with defaults" : "blend");
        }

        struct LayerCase
        {
            const char* name;
            bool additive;
            float weight;
        } layerCases[] = {{"override 0.6", false, 0.6f}, {"override 1", false, 1.0f}, {"additive 0.3", true, 0.3f}};
        for (const LayerCase& c : layerCases)
        {
            ValueArray* output = fresh(7.0f);
            ValueArrayMask* untouched = CreateValueArrayMask(*constant, allocator);
            // A mixed pattern makes neighbouring values start from different bases, some from the
            // defaults and some from the output.
            CopyValueArrayMask(*untouched, *other);
            const float w = c.additive || c.weight < 1.0f ? c.weight : 1.0f;
            const float base = c.additive ? 1.0f : 1.0f - w;
            // A full override copies the layer's value instead of computing b * 1 + 0 * base. The
            // formula would turn -0.0 into 0.0 over a positive base, and a NaN in the base would
            // spread into the result.
            const bool whole = !c.additive && !(c.weight < 1.0f);
            std::vector<bool> stillUntouched(count);
            for (uint32_t i = 0; i < count; ++i)
            {
                const float from = ov[i] ? dv[i] : 7.0f + (float)i;
                expected[i] = fv[i] ? (whole ? bv[i] : bv[i] * w + base * from) : 7.0f + (float)i;
                // A flag is cleared only where the layer's mask let the value be written;
                // elsewhere it keeps its state.
                stillUntouched[i] = ov[i] && !fv[i];
            }
            ValueArrayLayerBlend(*defaults, *b, *flags, c.additive, *output, *untouched, c.weight);
            expectBits(*output, expected, c.name);
            for (uint32_t i = 0; i < count; ++i)
                EXPECT_EQ(untouched->m_FloatValues.Get()[i], stillUntouched[i]) << c.name << " flag " << i;

            // Cutting the layer's mask to a limit in the same walk gives what the cut and the
            // blend give one after the other.
            ValueArrayMask* limit = CreateValueArrayMask(*constant, allocator);
            // Shuts out values 1, 5, 9 and so on, so the limit changes within every block of four.
            for (uint32_t i = 0; i < count; ++i)
                limit->m_FloatValues.Get()[i] = i % 4 != 1;
            ValueArrayMask* cut = CreateValueArrayMask(*constant, allocator);
            ValueArrayMask* fused = CreateValueArrayMask(*constant, allocator);
            ValueArrayMask* cutUntouched = CreateValueArrayMask(*constant, allocator);
            ValueArrayMask* fusedUntouched = CreateValueArrayMask(*constant, allocator);
            // Both ways change their masks, so each gets its own copies with equal starting flags.
            for (ValueArrayMask* m : {cut, fused})
                CopyValueArrayMask(*m, *flags);
            for (ValueArrayMask* m : {cutUntouched, fusedUntouched})
                CopyValueArrayMask(*m, *other);
            ValueArray* cutOutput = fresh(7.0f);
            ValueArray* fusedOutput = fresh(7.0f);
            AndValueArrayMask(*cut, *limit);
            ValueArrayLayerBlend(*defaults, *b, *cut, c.additive, *cutOutput, *cutUntouched, c.weight);
            ValueArrayLimitedLayerBlend(*defaults, *b, *fused, *limit, c.additive, *fusedOutput, *fusedUntouched,
                                        c.weight);
            expectBits(*fusedOutput, std::vector<float>(cutOutput->m_FloatValues.Get(),
                                                         cutOutput->m_FloatValues.Get() + count),
                       c.name);
            for (uint32_t i = 0; i < count; ++i)
            {
                // The limited blend also leaves the cut mask behind in its argument, equal to the
                // separate "and".
                EXPECT_EQ(fused->m_FloatValues.Get()[i], cut->m_FloatValues.Get()[i]) << c.name << " limited " << i;
                EXPECT_EQ(fusedUntouched->m_FloatValues.Get()[i], cutUntouched->m_FloatValues.Get()[i])
                    << c.name << " limited untouched " << i;
            }
        }

        // The mask operations, flag by flag.
        ValueArrayMask* result = CreateValueArrayMask(*constant, allocator);
        // The captureless lambdas convert to plain function pointers. The operations write their
        // first argument, which corresponds to the first bool of the expected function.
        struct MaskCase
        {
            const char* name;
            void (*op)(ValueArrayMask&, const ValueArrayMask&);
            bool (*expected)(bool, bool);
        } maskCases[] = {
            {"copy", CopyValueArrayMask, [](bool, bool from) { return from; }},
            {"or", OrValueArrayMask, [](bool to, bool from) { return to || from; }},
            {"and", AndValueArrayMask, [](bool to, bool from) { return to && from; }},
        };
        for (const MaskCase& c : maskCases)
        {
            CopyValueArrayMask(*result, *flags);
            c.op(*result, *other);
            for (uint32_t i = 0; i < count; ++i)
                EXPECT_EQ(result->m_FloatValues.Get()[i], c.expected(fv[i], ov[i])) << c.name << " flag " << i;
        }
        // Works on what the last case left, so "and" must stay last in the table for this
        // expectation to hold.
        InvertValueArrayMask(*result);
        for (uint32_t i = 0; i < count; ++i)
            EXPECT_EQ(result->m_FloatValues.Get()[i], !(fv[i] && ov[i])) << "invert flag " << i;
        SetValueArrayMask(*result, false);
        for (uint32_t i = 0; i < count; ++i)
            EXPECT_FALSE(result->m_FloatValues.Get()[i]) << "cleared flag " << i;
    }
}
// A layer whose clips animate every float sums them clip by clip straight from their samples
// and ends the clip blend in the walk of the layer blend: the same output, layer values and
// flags, to the bit, as the clip blend and the (limited) layer blend one after the other; two
// clips sampled from dense frames give in one walk what summing the first and adding the second
// in the layer blend give.
TEST_F(ValueArrayTest, ClipBlendsSummedClipByClipAndEndedInTheLayerBlendMatchTheTwoWalks)
{
    // 53 reaches past the third group of 16 into freely mixed flags; 37 ends inside the third
    // group, and 16 holds only the first.
    for (uint32_t count : {16u, 37u, 53u})
    {
        ValueArrayConstant* constant = CreateValueArrayConstant(kFloatType, count, allocator);
        ValueArray* clips[3];
        for (ValueArray*& clip : clips)
            clip = CreateValueArray(*constant, allocator);
        ValueArray* defaults = CreateValueArray(*constant, allocator);
        ValueArrayMask* untouchedBefore = CreateValueArrayMask(*constant, allocator);
        ValueArrayMask* limit = CreateValueArrayMask(*constant, allocator);
        uint32_t seed = 777u + count;
        const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
        for (uint32_t i = 0; i < count; ++i)
        {
            for (uint32_t k = 0; k < 3; ++k)
                clips[k]->m_FloatValues.Get()[i] = (float)(int32_t)(next() % 2001 - 1000) / (float)(k + 5);
            // The NaN reaches the clip blend only when the weights leave a rest for the defaults.
            // With weights summing to 1 the defaults must be skipped, since even 0 * NaN would be
            // NaN.
            defaults->m_FloatValues.Get()[i] = i == 6 ? std::nanf("") : (float)(int32_t)(next() % 201 - 100) / 9.0f;
            untouchedBefore->m_FloatValues.Get()[i] = (next() >> 16) % 2 != 0;
            limit->m_FloatValues.Get()[i] = (next() >> 16) % 4 != 0;
            // Whole blocks alike too: none untouched, all untouched and all allowed, none allowed.
            if (i < 16)
                untouchedBefore->m_FloatValues.Get()[i] = false;
            else if (i < 32)
                untouchedBefore->m_FloatValues.Get()[i] = limit->m_FloatValues.Get()[i] = true;
            else if (i < 48)
                limit->m_FloatValues.Get()[i] = false;
        }
        clips[1]->m_FloatValues.Get()[2] = -0.0f;
        ValueArrayMask* all = FullMask(*constant);
        // The weights leave a rest of about 0.25 in the first case and 0.4 in the last, and none
        // in the two middle ones. A layer weight of 1 selects the full override.
        struct Case
        {
            const char* name;
            std::vector<float> weights;
            float layerWeight;
            bool limited;
        } cases[] = {{"two clips, rest, limit", {0.3f, 0.45f}, 0.6f, true},
                     {"three clips whole", {0.5f, 0.25f, 0.25f}, 1.0f, false},
                     {"two clips whole, limit", {0.7f, 0.3f}, 1.0f, true},
                     {"three clips, rest", {0.1f, 0.2f, 0.3f}, 0.25f, false}};
        for (const Case& c : cases)
        {
            const uint32_t n = (uint32_t)c.weights.size();
            const ValueArrayMask* cut = c.limited ? limit : nullptr;
            // The two walks.
            ValueArray* layer = CreateValueArray(*constant, allocator);
            ValueArray* output = CreateValueArray(*constant, allocator);
            // The limited blend cuts this mask in place, so afterwards it tells which values were
            // written. The flags of the one-walk way are compared with it.
            ValueArrayMask* layerMask = FullMask(*constant);
            ValueArrayMask* untouched = CreateValueArrayMask(*constant, allocator);
            CopyValueArrayMask(*untouched, *untouchedBefore);
            // Lists three clips, but only the first n are passed on as inputs.
            const ValueArray* inputs[] = {clips[0], clips[1], clips[2]};
            ValueArrayBlend(defaults, *layer, inputs, c.weights.data(), n, *all);
            if (cut != nullptr)
                ValueArrayLimitedLayerBlend(*defaults, *layer, *layerMask, *cut, false, *output, *untouched,
                                            c.layerWeight);
            else
                ValueArrayLayerBlend(*defaults, *layer, *layerMask, false, *output, *untouched, c.layerWeight);
            // The one: summed from the samples, then ended in the layer blend.
            ValueArray* directLayer = CreateValueArray(*constant, allocator);
            ValueArray* directOutput = CreateValueArray(*constant, allocator);
            ValueArrayMask* written = CreateValueArrayMask(*constant, allocator);
            ValueArrayMask* directUntouched = CreateValueArrayMask(*constant, allocator);
            CopyValueArrayMask(*directUntouched, *untouchedBefore);
            float weightSum = 0.0f;
            for (uint32_t k = 0; k < n; ++k)
            {
                // The last argument is true for the first clip only, which starts the sum; the
                // later ones add to it. The clips go in the same order as in the blend, so the
                // rounding agrees.
                valueruns::AccumulateFloats(clips[k]->m_FloatValues.Get(), directLayer->m_FloatValues.Get(), count,
                                            c.weights[k], k == 0);
                weightSum += c.weights[k];
            }
            const bool whole = !(c.layerWeight < 1.0f);
            const float a = whole ? 1.0f : c.layerWeight;
            // The defaults serve twice here: as the rest of the clip blend when the weights sum to
            // less than 1, and as the base for untouched values. The partial sums in the layer
            // array are completed during the same walk.
            valueruns::FinishLayerFloats(defaults->m_FloatValues.Get(), directLayer->m_FloatValues.Get(),
                                         directOutput->m_FloatValues.Get(), count, written->m_FloatValues.Get(),
                                         cut != nullptr ? cut->m_FloatValues.Get() : nullptr,
                                         directUntouched->m_FloatValues.Get(), weightSum < 1.0f, 1.0f - weightSum, a,
                                         1.0f - a, whole);
            for (uint32_t i = 0; i < count; ++i)
            {
                EXPECT_EQ(Bits(directOutput->m_FloatValues.Get()[i]), Bits(output->m_FloatValues.Get()[i]))
                    << c.name << " output " << i << " of " << count;
                // The layer array must end up holding the finished clip blend, including the share
                // of the defaults, and not just the sum of the clips.
                EXPECT_EQ(Bits(directLayer->m_FloatValues.Get()[i]), Bits(layer->m_FloatValues.Get()[i]))
                    << c.name << " layer value " << i << " of " << count;
                EXPECT_EQ(written->m_FloatValues.Get()[i], layerMask->m_FloatValues.Get()[i]) << c.name << " flag " << i;
                EXPECT_EQ(directUntouched->m_FloatValues.Get()[i], untouched->m_FloatValues.Get()[i])
                    << c.name << " untouched " << i;
            }
            // The dense-clip functions below are driven with exactly two clips.
            if (n != 2)
                continue;
            // Two clips sampled from dense frames (clip k between frames k and k + 1): the first
            // summed, the second added in the layer blend's walk, against both in that one walk.
            const float* frames[3] = {clips[0]->m_FloatValues.Get(), clips[1]->m_FloatValues.Get(),
                                      clips[2]->m_FloatValues.Get()};
            // Both fractions are exact in binary. The middle frame is shared: it ends the first
            // clip's interval and begins the second's.
            const float u[2] = {0.375f, 0.8125f};
            float* out[2];
            float* values[2];
            bool* flags[2];
            bool* untouchedFlags[2];
            // Way 0 sums the first clip and then finishes with the second; way 1 does both in a
            // single call. Each has its own arrays and its own copy of the untouched flags,
            // because the calls write them.
            for (uint32_t way = 0; way < 2; ++way)
            {
                values[way] = CreateValueArray(*constant, allocator)->m_FloatValues.Get();
                out[way] = CreateValueArray(*constant, allocator)->m_FloatValues.Get();
                flags[way] = CreateValueArrayMask(*constant, allocator)->m_FloatValues.Get();
                ValueArrayMask* kept = CreateValueArrayMask(*constant, allocator);
                CopyValueArrayMask(*kept, *untouchedBefore);
                untouchedFlags[way] = kept->m_FloatValues.Get();
            }
            const bool* cutFlags = cut != nullptr ? cut->m_FloatValues.Get() : nullptr;
            valueruns::AccumulateDenseFloats(frames[0], frames[1], u[0], values[0], count, c.weights[0], true);
            valueruns::FinishLayerFloatsWithDenseClip(defaults->m_FloatValues.Get(), values[0], out[0], count, flags[0],
                                                      cutFlags, untouchedFlags[0], weightSum < 1.0f, 1.0f - weightSum,
                                                      a, 1.0f - a, whole, frames[1], frames[2], u[1], c.weights[1]);
            valueruns::FinishLayerFloatsWithTwoDenseClips(
                defaults->m_FloatValues.Get(), values[1], out[1], count, flags[1], cutFlags, untouchedFlags[1],
                weightSum < 1.0f, 1.0f - weightSum, a, 1.0f - a, whole, frames[0], frames[1], u[0], c.weights[0],
                frames[1], frames[2], u[1], c.weights[1]);
            for (uint32_t i = 0; i < count; ++i)
            {
                EXPECT_EQ(Bits(out[1][i]), Bits(out[0][i])) << c.name << " dense output " << i << " of " << count;
                EXPECT_EQ(Bits(values[1][i]), Bits(values[0][i])) << c.name << " dense layer " << i << " of " << count;
                EXPECT_EQ(flags[1][i], flags[0][i]) << c.name << " dense flag " << i;
                EXPECT_EQ(untouchedFlags[1][i], untouchedFlags[0][i]) << c.name << " dense untouched " << i;
            }
        }

        // A masked copy passes over whole blocks of clear flags and still copies the rest.
        ValueArrayMask* sparse = CreateValueArrayMask(*constant, allocator);
        // The first 16 flags stay clear, so a whole block has nothing to copy. With a count of 16
        // the loop doesn't run and the destination must keep its zeros; otherwise the first value
        // copied is 18, then 21, 24 and so on.
        for (uint32_t i = 16; i < count; ++i)
            sparse->m_FloatValues.Get()[i] = i % 3 == 0;
        ValueArray* copied = CreateValueArray(*constant, allocator);
        ValueArrayMaskedCopy(*clips[0], *copied, *sparse);
        for (uint32_t i = 0; i < count; ++i)
            EXPECT_EQ(Bits(copied->m_FloatValues.Get()[i]),
                      Bits(i >= 16 && i % 3 == 0 ? clips[0]->m_FloatValues.Get()[i] : 0.0f))
                << "sparse copy " << i << " of " << count;
    }
}
} // namespace valuearrayopstest
