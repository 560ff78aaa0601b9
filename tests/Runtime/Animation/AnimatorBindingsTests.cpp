// An animator's handles on its scene: the constant optimisation, defaults, the runs of
// AfterLoad calls after float writes, destroyed targets, skeleton nodes with and without a
// transform hierarchy, and the per-frame transform writes, deferred ones among rect transforms.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Animation/AnimatorBindings.h"
#include "Runtime/Animator/corvane/ChainedAllocator.h"
#include "Runtime/Animator/corvane/CorvaneAllocator.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"
#include "Runtime/UI/RectTransform.h"
#include "tests/Runtime/Animation/AnimationBindingTestSupport.h"

namespace bindingtest
{
namespace
{
using corvane::animation::AvatarConstant;
using corvane::animation::ValueArray;
using corvane::skeleton::SkeletonPose;

std::vector<InstanceID>& AnimatedAfterLoads()
{
    // The list is shared by every CountingLight and outlives each test, so a test clears it just
    // before the step it measures.
    static std::vector<InstanceID> calls;
    return calls;
}

// A light that records the AfterLoad calls animation makes on it.
class CountingLight : public Light
{
public:
    using Light::Light;
    void AfterLoad(AfterLoadMode mode) override
    {
        // Set-up such as Reset may run AfterLoad in other modes; filtering on this one keeps the
        // list to calls that come from float writes.
        if (mode == kAfterLoadAnimationChanged)
            AnimatedAfterLoads().push_back(GetInstanceID());
        // The base call stays, so the light still does its own work and differs from a plain Light
        // only in being recorded.
        Light::AfterLoad(mode);
    }
};

// Fixture that builds a clip, its binding set, value arrays and avatars for the tests. It owns one
// of each kind of binding at a time and frees whatever is still held in TearDown, so a test that
// frees something itself must null the member.
class AnimatorScene : public BindingScene
{
protected:
    // Everything made from m_Allocator is handed back here, while the allocator member and the
    // scene's objects still exist. The base teardown therefore comes last. Tests that build no
    // skeleton or generic bindings reach this with those pointers null.
    void TearDown() override
    {
        DestroyGenericBindings(m_Generic);
        DestroySkeletonBindings(m_Skeleton);
        DestroyAnimationSetBindings(m_Set, m_Allocator);
        for (ValueArray* values : m_Values)
            corvane::animation::DestroyValueArray(values, m_Allocator);
        BindingScene::TearDown();
    }
    // Builds the light by hand because creating by class ID would give a plain Light. The instance
    // ID is assigned before the light joins its game object, and it is also what the recorded
    // calls are compared by.
    CountingLight* AddCountingLight(Transform& transform)
    {
        Object* object = ProduceObject<CountingLight>(kMemBaseObject, kCreateObjectDefault);
        Object::AssignInstanceIDForCreation(object, 0, kCreateObjectDefault);
        CountingLight* light = static_cast<CountingLight*>(object);
        light->Reset();
        transform.GetGameObject()->AddComponentInternal(light);
        return light;
    }
    // Builds the one-clip binding set a test works on. animatedCurves counts scalar curves, not
    // bindings: a position or scale takes 3, a rotation 4, a float 1. The constants hold the
    // components of the bindings after those. Call it once per test, since m_Set is overwritten
    // and only the last set is freed.
    const AnimationSetBindings& Set(std::vector<GenericBinding> bindings, uint32_t animatedCurves,
                                    std::vector<float> constants, const corvane::animation::ControllerConstant* controller = nullptr)
    {
        m_Clip = MakeClip(std::move(bindings), animatedCurves, std::move(constants));
        const InstanceID clip = m_Clip->GetInstanceID();
        // Tests without controller parameters still need a controller to build the set, so a bare
        // one stands in.
        if (controller == nullptr)
            controller = corvane::animation::CreateControllerConstant(1, m_Constants);
        m_Set = CreateAnimationSetBindings(controller, &clip, 1, m_Allocator);
        EXPECT_NE(m_Set, nullptr);
        return *m_Set;
    }
    // A value array of the kinds' counts.
    ValueArray& Values(uint32_t floats, uint32_t positions = 0, uint32_t rotations = 0, uint32_t scales = 0)
    {
        // All entries start as floats; the ones after the first `floats` entries are then retyped
        // by kind. The layout lives in m_Constants, the array itself in m_Allocator, and the
        // returned reference stays good until TearDown because m_Values stores pointers.
        auto* layout = corvane::animation::CreateValueArrayConstant(corvane::animation::kFloatType,
                                                                    floats + positions + rotations + scales, m_Constants);
        corvane::animation::ValueConstant* entries = layout->m_ValueArray.Get();
        uint32_t at = floats;
        // Relies on the position, rotation and scale types being consecutive. The index restarts
        // at 0 for each kind: Values(0, 2, 1, 1) gives position 0, position 1, rotation 0, scale
        // 0.
        for (uint32_t kind = 0; kind < 3; ++kind)
            for (uint32_t i = 0; i < (kind == 0 ? positions : kind == 1 ? rotations : scales); ++i, ++at)
                entries[at].m_Type = corvane::animation::kPositionType + kind, entries[at].m_Index = i;
        m_Values.push_back(corvane::animation::CreateValueArray(*layout, m_Allocator));
        return *m_Values.back();
    }
    // An avatar whose skeleton has the given paths (the root's empty path first) with their
    // parents, and the identity pose.
    AvatarConstant* Avatar(const std::vector<const char*>& paths, const std::vector<int32_t>& parents)
    {
        // All parts are allocated from m_Constants, so nothing here is freed one by one. Both
        // vectors must have the same length, with -1 as the root's parent.
        AvatarConstant* avatar = corvane::animation::CreateAvatarConstant(m_Constants);
        const uint32_t count = (uint32_t)paths.size();
        corvane::skeleton::Skeleton* skeleton = corvane::skeleton::CreateSkeleton(count, m_Constants);
        auto* names = static_cast<uint32_t*>(m_Constants.Allocate(sizeof(uint32_t) * count, 4));
        for (uint32_t i = 0; i < count; ++i)
        {
            // Node IDs are hashes of the whole path from the root, such as "hips/spine", not of
            // the last name. The root gets 0, the same value the tests put in a binding's path to
            // target the root.
            skeleton->m_ID.Get()[i] = i == 0 ? 0 : Crc(paths[i]);
            skeleton->m_Node.Get()[i].m_ParentId = parents[i];
            names[i] = skeleton->m_ID.Get()[i];
        }
        avatar->m_AvatarSkeleton.Set(skeleton);
        avatar->m_AvatarSkeletonPose.Set(corvane::skeleton::CreateSkeletonPose(count, m_Constants));
        // The name array repeats the skeleton's IDs in node order, so an index found in one is
        // valid in the other.
        avatar->m_SkeletonNameIDArray.Set(names);
        avatar->m_SkeletonNameIDCount = count;
        return avatar;
    }

    // Declared ahead of the members that use them, the two allocators are destroyed after them, as
    // C++ destroys members in reverse order.
    corvane::memory::ChainedAllocator m_Constants{4096};
    corvane::memory::CorvaneAllocator m_Allocator{kMemAnimation};
    OwnedClip m_Clip;
    AnimationSetBindings* m_Set = nullptr;
    AnimatorGenericBindings* m_Generic = nullptr;
    SkeletonTransformBindings* m_Skeleton = nullptr;
    std::vector<ValueArray*> m_Values;
};
} // namespace

TEST_F(AnimatorScene, ConstantCurvesTheSceneHoldsAreDroppedFromTheEnd)
{
    Transform* a = Child("a");
    Transform* b = Child("b");
    Transform* c = Child("c");
    // Together with the untouched rotation of c and scale of b, this makes the scene agree with
    // all three constant bindings at the start.
    b->SetLocalPosition(Vector3f(1, 2, 3));
    // Animated: position a. Constant: position b (1, 2, 3), rotation c (identity), scale b (1).
    const AnimationSetBindings& set =
        Set({TransformCurve("a", 1), TransformCurve("b", 1), TransformCurve("c", 2), TransformCurve("b", 3)}, 3,
            {1, 2, 3, 0, 0, 0, 1, 1, 1, 1});
    // The 3 animated curves are exactly the position of a, so one of the four bindings is animated
    // and the other three are candidates for dropping.
    ASSERT_EQ(set.animatedTransformCount, 1u);
    ASSERT_EQ(set.transformBindingCount, 4u);
    // One entry per transform binding, in the set's order; b appears twice because its position
    // and its scale are separate bindings.
    const std::vector<Transform*> matched = {a, b, c, b};

    struct Case
    {
        Vector3f position;
        Quaternionf rotation;
        // Number of bindings left after dropping from the end; the animated one is always among
        // them.
        uint32_t kept;
    };
    // Dropping starts at the last binding and stops at the first one the scene disagrees with. A
    // position off by 0.000005 still counts as equal. Off by 0.001, it is kept after scale and
    // rotation are dropped, giving 2. With the rotation off, only the scale goes, giving 3, even
    // though the position before it matches.
    const Case cases[] = {
        {Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 1), 1},
        {Vector3f(1, 2, 3.000005f), Quaternionf(0, 0, 0, 1), 1},
        {Vector3f(1.001f, 2, 3), Quaternionf(0, 0, 0, 1), 2},
        {Vector3f(1, 2, 3), Quaternionf(0, 0.001f, 0, 0.9999995f), 3},
    };
    for (const Case& k : cases)
    {
        b->SetLocalPosition(k.position);
        c->SetLocalRotationQuiet(k.rotation);
        // The count is checked on its own first, then against what the full creation below arrives
        // at from the same scene.
        EXPECT_EQ(CountTransformBindingsToWrite(set, matched.data(), nullptr, true), k.kept);
        m_Generic = CreateGenericBindingsWithHierarchy(set, *m_Root, nullptr, nullptr, true, m_Allocator);
        ASSERT_NE(m_Generic, nullptr);
        EXPECT_EQ(m_Generic->transformBindingCount, k.kept);
        // True only when all three constants were dropped; a single kept constant makes it false.
        EXPECT_EQ(m_Generic->constantsHold, k.kept == 1);
        EXPECT_EQ(m_Generic->memory->valueLayout->m_Count, k.kept) << "the set's values less the dropped ones";
        // Freed before the next creation overwrites the pointer, which would otherwise lose the
        // first bindings.
        DestroyGenericBindings(m_Generic);
        // Without the optimisation every binding is kept.
        m_Generic = CreateGenericBindingsWithHierarchy(set, *m_Root, nullptr, nullptr, false, m_Allocator);
        EXPECT_EQ(m_Generic->transformBindingCount, 4u);
        EXPECT_FALSE(m_Generic->constantsHold);
        DestroyGenericBindings(m_Generic);
        // Cleared so that neither TearDown nor a failed assertion in the next round frees the same
        // bindings twice.
        m_Generic = nullptr;
    }
}

TEST_F(AnimatorScene, BindingsReadTheScenesValuesAsDefaults)
{
    Transform* lamp = Child("lamp", "Light");
    lamp->SetLocalPosition(Vector3f(4, 5, 6));
    Light* light = lamp->GetGameObject()->QueryComponent<Light>();
    light->SetIntensity(1.5f);
    // The root's own light, bound through the empty path.
    Light* rootLight = static_cast<Light*>(CreateAndAddComponent(*m_Root->GetGameObject(), kClassLight, nullptr));
    // The three float sources get different values, 1.5, 0.25 and 0.75, so a default read from the
    // wrong one shows up.
    rootLight->SetIntensity(0.25f);
    GenericBinding rootIntensity = PropertyCurve("", kClassLight, "m_Intensity");
    rootIntensity.path = 0;
    GenericBinding rootPosition = TransformCurve("", 1);
    rootPosition.path = 0;

    // A controller parameter "Speed" with its default, driven by a curve.
    corvane::animation::ControllerConstant* controller = corvane::animation::CreateControllerConstant(1, m_Constants);
    auto* parameters = corvane::animation::CreateValueArrayConstant(corvane::animation::kFloatType, 1, m_Constants);
    // The curve finds its parameter by this hash, so it must be taken from the same text as the
    // attribute of the Animator binding below.
    parameters->m_ValueArray.Get()[0].m_ID = Crc("Speed");
    controller->m_Values.Set(parameters);
    ValueArray* defaults = corvane::animation::CreateValueArray(*parameters, m_Constants);
    defaults->m_FloatValues.Get()[0] = 0.75f;
    controller->m_DefaultValues.Set(defaults);
    GenericBinding speed = PropertyCurve("", kClassAnimator, "Speed");
    speed.path = 0;

    // Eight scalar curves: two positions of 3 and three floats, all animated, hence no constants.
    const AnimationSetBindings& set = Set({TransformCurve("lamp", 1), rootPosition, PropertyCurve("lamp", kClassLight, "m_Intensity"),
                                           rootIntensity, speed},
                                          8, {}, controller);
    m_Generic = CreateGenericBindingsWithHierarchy(set, *m_Root, nullptr, controller, false, m_Allocator);
    ASSERT_NE(m_Generic, nullptr);
    const ValueArray& read = *m_Generic->memory->defaultValues;
    ASSERT_EQ(read.m_PositionCount, 2u);
    ASSERT_EQ(read.m_FloatCount, 3u);
    // The set decides the order of its bindings, so the slot is looked up by path hash. With only
    // two positions, 1 - lampSlot is the root's.
    const uint32_t lampSlot = set.transformBindings[0].path == Crc("lamp") ? 0 : 1;
    EXPECT_EQ(read.m_PositionValues.Get()[lampSlot].x, 4.0f);
    EXPECT_EQ(read.m_PositionValues.Get()[lampSlot].z, 6.0f);
    // The index points into the position values, not into the whole binding list; -1 below means
    // the clip has no such curve for the root.
    EXPECT_EQ(m_Generic->rootPositionIndex, (int32_t)(1 - lampSlot));
    EXPECT_EQ(m_Generic->rootRotationIndex, -1);
    EXPECT_TRUE(HasRootBinding(*m_Generic));
    // Position curves alone already give 3; the tests that also bind scale expect 11, which is 3
    // plus 8.
    EXPECT_EQ(m_Generic->changeMask, 3u);
    for (uint32_t i = 0; i < set.floatBindingCount; ++i)
    {
        const GenericBinding& binding = set.floatBindings[i];
        // The class is tested first because the Speed binding also has path 0 and would otherwise
        // be taken for the root light's intensity.
        const float expected = binding.classID == kClassAnimator ? 0.75f : binding.path == 0 ? 0.25f : 1.5f;
        EXPECT_EQ(read.m_FloatValues.Get()[i], expected) << i;
        if (binding.classID == kClassLight)
        {
            EXPECT_EQ(m_Generic->floatBindings[i].targetObject, binding.path == 0 ? rootLight : light);
        }
    }

    // The root's values go to the transform the caller names.
    ValueArray& values = Values(0, 2);
    // Only the root's slot is filled, as ApplyRootTransformValues is the only writer this array is
    // given to.
    values.m_PositionValues.Get()[1 - lampSlot] = {7, 8, 9, 0};
    ApplyRootTransformValues(*m_Generic, values, *m_Root);
    EXPECT_EQ(m_Root->GetLocalPosition().y, 8.0f);
    EXPECT_EQ(m_Root->GetPendingChangeMask(), 0u) << "flushed";
}

TEST_F(AnimatorScene, ChangedFloatsCallAfterLoadOncePerRunOfTheirTarget)
{
    Transform* first = Child("first");
    Transform* second = Child("second");
    CountingLight* a = AddCountingLight(*first);
    CountingLight* b = AddCountingLight(*second);
    // Resolves a single handle directly, without a binding set, because this test depends on the
    // exact order of the handles.
    auto bind = [&](Transform* transform, const char* path, const char* attribute) {
        BoundValueHandle handle;
        EXPECT_EQ(ResolveFloatBinding(GetAnimationBindingRegistry(), PropertyCurve(path, kClassLight, attribute),
                                      *transform, handle),
                  kBoundFloatValueType);
        return handle;
    };
    // The fourth handle is a placeholder beyond floatBindingCount. It reserves room so that it can
    // be filled later without growing the vector, which could move the storage that bindings
    // points into.
    std::vector<BoundValueHandle> handles = {bind(first, "first", "m_Intensity"), bind(first, "first", "m_Range"),
                                             bind(second, "second", "m_Intensity"), BoundValueHandle()};
    // A local that borrows the handles' storage and owns nothing, so it is not put in m_Generic,
    // where TearDown would try to free it.
    AnimatorGenericBindings bindings;
    bindings.floatBindings = handles.data();
    bindings.floatBindingCount = 3;
    ValueArray& values = Values(4);
    // Writes 3, 4, 5, 6: the first light gets intensity 3 and range 4, the second intensity 5.
    for (uint32_t i = 0; i < 4; ++i)
        values.m_FloatValues.Get()[i] = 3.0f + (float)i;

    AnimatedAfterLoads().clear();
    ApplyFloatValues(bindings, values);
    // Three floats changed but only two calls were made, because the first light's two handles are
    // neighbours and form one run.
    EXPECT_EQ(AnimatedAfterLoads(), (std::vector<InstanceID>{a->GetInstanceID(), b->GetInstanceID()}));
    EXPECT_EQ(a->GetRange(), 4.0f);

    // Nothing changed: no call. Then the first light again after the second.
    AnimatedAfterLoads().clear();
    ApplyFloatValues(bindings, values);
    EXPECT_TRUE(AnimatedAfterLoads().empty());
    // The first light now has handles at 0, 1 and 3, with the second light's handle between them.
    handles[3] = bind(first, "first", "m_SpotAngle");
    bindings.floatBindingCount = 4;
    // Values 10 to 13 differ from everything written before, so each of the four handles reports a
    // change.
    for (uint32_t i = 0; i < 4; ++i)
        values.m_FloatValues.Get()[i] = 10.0f + (float)i;
    ApplyFloatValues(bindings, values);
    // Runs are formed from neighbouring handles only, so the first light is called twice: once for
    // handles 0 and 1, once for handle 3.
    EXPECT_EQ(AnimatedAfterLoads(),
              (std::vector<InstanceID>{a->GetInstanceID(), b->GetInstanceID(), a->GetInstanceID()}));
}

TEST_F(AnimatorScene, ADestroyedTargetsHandlesAreClearedAndPassedOver)
{
    Transform* lamp = Child("lamp", "Light");
    Transform* other = Child("other", "Light");
    // Five scalar curves: two intensities and one position of 3.
    const AnimationSetBindings& set =
        Set({PropertyCurve("lamp", kClassLight, "m_Intensity"), PropertyCurve("other", kClassLight, "m_Intensity"),
             TransformCurve("lamp", 1)},
            5, {});
    m_Generic = CreateGenericBindingsWithHierarchy(set, *m_Root, nullptr, nullptr, false, m_Allocator);
    ASSERT_NE(m_Generic, nullptr);
    const uint32_t lampSlot = set.floatBindings[0].path == Crc("lamp") ? 0 : 1;
    ASSERT_EQ(m_Generic->floatBindings[lampSlot].bindType, kBindFloat);

    // Only the component is destroyed here. The handle is expected to be empty right afterwards,
    // before any apply runs.
    DestroyObjectHighLevel(lamp->GetGameObject()->QueryComponent<Light>());
    EXPECT_EQ(m_Generic->floatBindings[lampSlot].bindType, kUnbound);
    EXPECT_EQ(m_Generic->floatBindings[lampSlot].targetPtr, nullptr);
    EXPECT_EQ(m_Generic->floatBindings[1 - lampSlot].bindType, kBindFloat) << "the other light keeps its handle";
    // The array also has a position, which the transform apply at the end of the test needs.
    ValueArray& values = Values(2, 1);
    values.m_FloatValues.Get()[0] = values.m_FloatValues.Get()[1] = 2.0f;
    ApplyFloatValues(*m_Generic, values);
    EXPECT_EQ(other->GetGameObject()->QueryComponent<Light>()->GetIntensity(), 2.0f);

    // A destroyed transform leaves its transform binding empty too.
    DestroyObjectHighLevel(lamp->GetGameObject());
    EXPECT_EQ(m_Generic->transformBindings[0].targetObject, nullptr);
    // There is no value left to check; the call just has to pass over the empty binding and
    // return.
    ApplyTransformValues(*m_Generic, values, nullptr);
}

TEST_F(AnimatorScene, TransformWritesStoreLocalValuesAndMarkThemOrSkipTheExcludedOne)
{
    Transform* a = Child("a");
    Transform* b = Child("b");
    // Thirteen scalar curves: positions of a and b, 3 each, a rotation of 4 and a scale of 3.
    const AnimationSetBindings& set =
        Set({TransformCurve("a", 1), TransformCurve("a", 2), TransformCurve("a", 3), TransformCurve("b", 1)}, 13, {});
    m_Generic = CreateGenericBindingsWithHierarchy(set, *m_Root, nullptr, nullptr, false, m_Allocator);
    ASSERT_NE(m_Generic, nullptr);
    EXPECT_EQ(m_Generic->changeMask, 11u);
    // Values are indexed within their kind, so only the two positions need a slot lookup; the
    // single rotation and scale are both at 0.
    const uint32_t aSlot = set.transformBindings[0].path == Crc("a") ? 0 : 1;
    ValueArray& values = Values(0, 2, 1, 1);
    values.m_PositionValues.Get()[aSlot] = {1, 2, 3, 0};
    values.m_PositionValues.Get()[1 - aSlot] = {4, 5, 6, 0};
    // A quaternion of length 2, chosen so that a z of 1 after the write proves it was normalised.
    values.m_QuaternionValues.Get()[0] = {0, 0, 2, 0};
    values.m_ScaleValues.Get()[0] = {2, 2, 2, 1};
    ApplyTransformValues(*m_Generic, values, b);
    EXPECT_EQ(a->GetLocalPosition().z, 3.0f);
    EXPECT_EQ(a->GetLocalRotation().z, 1.0f) << "normalised";
    EXPECT_EQ(a->GetLocalScale().x, 2.0f);
    EXPECT_EQ(a->GetScaleKind(), Transform::ScaleKindOf(Vector3f(2, 2, 2)));
    // The apply only stores and marks; the mask stays pending until FlushAnimatedTransforms below
    // clears it.
    EXPECT_EQ(a->GetPendingChangeMask(), 11u);
    EXPECT_EQ(b->GetLocalPosition().x, 0.0f) << "the excluded transform";
    FlushAnimatedTransforms(m_Generic, nullptr, *m_Root);
    EXPECT_EQ(a->GetPendingChangeMask(), 0u);
}

TEST_F(AnimatorScene, WithARectTransformAmongTheTargetsEveryWriteGoesThroughTheDeferredSetters)
{
    // The object's transform is itself a RectTransform, so it is found as a Transform and then
    // cast down. It must be parented to the root before the bindings are created, or the path
    // "panel" would not lead to it.
    Ormel::GameObject* panelObject = CreateGameObjectWithComponents("panel", "RectTransform", nullptr);
    auto* panel = dynamic_pptr_cast<UI::RectTransform>(panelObject->QueryComponent<Transform>());
    ASSERT_NE(panel, nullptr);
    panel->SetParent(m_Root, 0);
    Transform* plain = Child("plain");
    plain->SetLocalPosition(Vector3f(4, 5, 6));
    const AnimationSetBindings& set = Set(
        {TransformCurve("panel", 1), TransformCurve("panel", 2), TransformCurve("panel", 3), TransformCurve("plain", 1)},
        13, {});
    m_Generic = CreateGenericBindingsWithHierarchy(set, *m_Root, nullptr, nullptr, false, m_Allocator);
    ASSERT_NE(m_Generic, nullptr);
    // One rect transform among the targets sets the flag for the whole group, which is why the
    // plain transform's write is affected too.
    EXPECT_TRUE(m_Generic->hasRectTransform);
    // Flushing before anything is applied settles what the set-up left pending, so the baseline
    // and the later masks reflect only the animated writes.
    FlushAnimatedTransforms(m_Generic, nullptr, *m_Root);
    const Vector2f anchored = panel->GetAnchoredPosition();

    const uint32_t panelSlot = set.transformBindings[0].path == Crc("panel") ? 0 : 1;
    ValueArray& values = Values(0, 2, 1, 1);
    values.m_PositionValues.Get()[panelSlot] = {10, 20, 0, 0};
    // The plain transform is given the position it holds: a deferred write leaves it unmarked.
    values.m_PositionValues.Get()[1 - panelSlot] = {4, 5, 6, 0};
    values.m_QuaternionValues.Get()[0] = {0, 0, 2, 0};
    values.m_ScaleValues.Get()[0] = {2, 2, 2, 1};
    ApplyTransformValues(*m_Generic, values, nullptr);
    EXPECT_EQ(panel->GetLocalPosition().y, 20.0f);
    EXPECT_EQ(panel->GetLocalRotation().z, 1.0f) << "normalised";
    EXPECT_EQ(panel->GetScaleKind(), Transform::ScaleKindOf(Vector3f(2, 2, 2)));
    EXPECT_EQ(panel->GetPendingChangeMask(), 11u);
    EXPECT_EQ(plain->GetPendingChangeMask(), 0u) << "an unchanged value is no change";

    // The flush tells the rect transform, whose anchored position follows the move.
    FlushAnimatedTransforms(m_Generic, nullptr, *m_Root);
    EXPECT_EQ(panel->GetPendingChangeMask(), 0u);
    // Compared as baseline plus movement, (10, 20), so the test does not depend on what the
    // anchored position was at first.
    EXPECT_FLOAT_EQ(panel->GetAnchoredPosition().x, anchored.x + 10.0f);
    EXPECT_FLOAT_EQ(panel->GetAnchoredPosition().y, anchored.y + 20.0f);
    // The same pose again writes nothing.
    ApplyTransformValues(*m_Generic, values, nullptr);
    // The rotation in the array still has length 2 while the stored one has length 1, so no mark
    // means that the two are compared as normalised rotations.
    EXPECT_EQ(panel->GetPendingChangeMask(), 0u);
}

TEST_F(AnimatorScene, TheLocalPoseWritesTheHumanNodesButNotTheRootOrScale)
{
    Transform* hips = Child("hips");
    Transform* spine = Add("spine", hips);
    Transform* tail = Child("tail");
    AvatarConstant* avatar = Avatar({"", "hips", "hips/spine", "tail"}, {-1, 0, 1, 0});
    // Maps two human bones to skeleton nodes 1 and 2, hips and spine. The tail, node 3, is left
    // out on purpose.
    auto* human = static_cast<int32_t*>(m_Constants.Allocate(sizeof(int32_t) * 2, 4));
    human[0] = 1;
    human[1] = 2;
    avatar->m_HumanSkeletonIndexArray.Set(human);
    avatar->m_HumanSkeletonIndexCount = 2;

    // Human nodes and their ancestors get a transform; any other node keeps its slot but holds
    // null, so slots still match skeleton indices.
    m_Skeleton = CreateSkeletonBindingsWithHierarchy(*m_Root, avatar, m_Allocator);
    ASSERT_NE(m_Skeleton, nullptr);
    ASSERT_EQ(m_Skeleton->nodeCount, 4u);
    EXPECT_EQ(m_Skeleton->nodes[0], m_Root) << "an ancestor of the hips";
    EXPECT_EQ(m_Skeleton->nodes[1], hips);
    EXPECT_EQ(m_Skeleton->nodes[2], spine);
    EXPECT_EQ(m_Skeleton->nodes[3], nullptr) << "no human bone needs the tail";
    // Position and rotation only: the 8 that comes with scale in the other tests is absent, in
    // line with the writer leaving scale alone.
    EXPECT_EQ(m_Skeleton->changeMask, 3u);

    SkeletonPose* pose = corvane::skeleton::CreateSkeletonPose(4, m_Constants);
    // Every node gets the same translation, a rotation of length 3 and scale 2, so a node that
    // should be skipped would show it by moving.
    for (uint32_t i = 0; i < 4; ++i)
        pose->m_X.Get()[i] = corvane::xform{{5, 6, 7, 0}, {0, 3, 0, 0}, {2, 2, 2, 1}};
    WriteSkeletonLocalPose(*m_Skeleton, *pose);
    EXPECT_EQ(m_Root->GetLocalPosition().x, 0.0f) << "node 0 is not written";
    EXPECT_EQ(spine->GetLocalPosition().y, 6.0f);
    EXPECT_EQ(spine->GetLocalRotation().y, 1.0f);
    EXPECT_EQ(spine->GetLocalScale().x, 1.0f) << "scale is not written";
    EXPECT_EQ(hips->GetPendingChangeMask(), 3u);
    EXPECT_EQ(tail->GetLocalPosition().x, 0.0f);

    // A destroyed node's slot empties.
    DestroyObjectHighLevel(spine->GetGameObject());
    EXPECT_EQ(m_Skeleton->nodes[2], nullptr);
    // Runs once more with an empty slot among the human nodes; the writer has to pass over it.
    WriteSkeletonLocalPose(*m_Skeleton, *pose);
}

TEST_F(AnimatorScene, WithoutAHierarchyChildrenTakeTheirNodeOrTheirSkinnedMeshsRootBone)
{
    Transform* hips = Child("hips");
    Transform* body = Child("body", "SkinnedMeshRenderer");
    Child("prop");
    Mesh* mesh = Keep(static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault)));
    // The hash is of the full path, so it equals the ID the avatar stores for node 2. That match
    // is what ties the body, which is no node itself, to the skeleton.
    mesh->SetRootBoneNameHash(Crc("hips/spine"));
    body->GetGameObject()->QueryComponent<SkinnedMeshRenderer>()->SetMesh(mesh->GetInstanceID());
    AvatarConstant* avatar = Avatar({"", "hips", "hips/spine"}, {-1, 0, 1});

    m_Skeleton = CreateSkeletonBindingsOptimized(*m_Root, avatar, m_Allocator);
    ASSERT_NE(m_Skeleton, nullptr);
    // No node transforms are held in this mode; the skeleton reaches the scene through the exposed
    // list alone.
    EXPECT_EQ(m_Skeleton->nodeCount, 0u);
    ASSERT_EQ(m_Skeleton->exposedCount, 2u) << "the prop has neither a node nor a skinned mesh";
    EXPECT_EQ(m_Skeleton->exposed[0].transform, hips);
    EXPECT_EQ(m_Skeleton->exposed[0].poseIndex, 1);
    EXPECT_EQ(m_Skeleton->exposed[1].transform, body);
    // The body has no node of its own, hence -1, yet its poseIndex is 2, its mesh's root bone. The
    // hips are matched by their own path and use node 1.
    EXPECT_EQ(m_Skeleton->exposed[1].skeletonIndex, -1);
    EXPECT_EQ(m_Skeleton->exposed[1].poseIndex, 2);

    SkeletonPose* pose = corvane::skeleton::CreateSkeletonPose(3, m_Constants);
    pose->m_X.Get()[1].t = {1, 0, 0, 0};
    pose->m_X.Get()[2].t = {0, 2, 0, 0};
    // Length 2 again, so that a w of 1 on the body shows normalisation on this path as well.
    pose->m_X.Get()[2].q = {0, 0, 0, 2};
    WriteExposedWorldPose(*m_Skeleton, *pose);
    EXPECT_EQ(hips->GetWorldPosition().x, 1.0f);
    EXPECT_EQ(body->GetWorldPosition().y, 2.0f);
    EXPECT_EQ(body->GetWorldRotation().w, 1.0f);

    // Without a hierarchy, floats bind through the skeleton node of their path and the
    // defaults come from the avatar's pose.
    avatar->m_AvatarSkeletonPose->m_X.Get()[1].t = {0, 0, 9, 0};
    // The light must be on the hips before the generic bindings are created, since that is when
    // the float handle is resolved.
    CreateAndAddComponent(*hips->GetGameObject(), kClassLight, nullptr);
    const AnimationSetBindings& set = Set({TransformCurve("hips", 1), PropertyCurve("hips", kClassLight, "m_Range"),
                                           PropertyCurve("prop", kClassLight, "m_Range")},
                                          5, {});
    m_Generic = CreateGenericBindingsOptimized(set, *m_Root, avatar, nullptr, false, m_Allocator);
    ASSERT_NE(m_Generic, nullptr);
    // The position curve makes no transform binding here; its place in the values is recorded per
    // skeleton node instead, as checked below.
    EXPECT_EQ(m_Generic->transformBindingCount, 0u);
    ASSERT_EQ(m_Generic->floatBindingCount, 2u);
    const uint32_t hipsSlot = set.floatBindings[0].path == Crc("hips") ? 0 : 1;
    EXPECT_EQ(m_Generic->floatBindings[hipsSlot].bindType, kBindFloat);
    EXPECT_EQ(m_Generic->floatBindings[1 - hipsSlot].bindType, kUnbound) << "the prop is no skeleton node";
    // Each node has three consecutive entries, position first, so node 1 starts at entry 3.
    EXPECT_EQ(m_Generic->memory->nodeValueIndices[3 * 1], 0) << "the hips' position is value 0";
    // The hips' transform was just moved to x = 1 and has no 9 in it, so this value can only come
    // from the avatar's pose.
    EXPECT_EQ(m_Generic->memory->defaultValues->m_PositionValues.Get()[0].z, 9.0f);
}
} // namespace bindingtest
