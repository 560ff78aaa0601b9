// The blend of legacy states on a test owner: layered, normalised weights, rotations of
// opposite signs, properties of one state only, the general path beyond 32 states, the
// rebinding after an animated transform dies, and curves with one key.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Animation/LegacyAnimationBlend.h"
#include "Runtime/Core/BaseClasses/ClassID.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"

namespace
{
// Blends hand-made clips onto a small hierarchy, a root with children "a" and "b", and reads the
// result from the children's local values. Curves hold one constant value, so the outcome depends
// on the weights and not on the time. Tests push curves into a clip, add a state for it and then
// blend; the fixture owns the states, while the clips belong to the test. The bindings are kept
// from one blend to the next, which is how the tests see them reused or rebuilt.
struct BlendClipDeleter
{
    void operator()(Object* object) const { DeleteObject(object); }
};
typedef std::unique_ptr<AnimationClip, BlendClipDeleter> OwnedBlendClip;

// Keys lie at times 0, 1, 2 and so on, all with the same value. A count of 1 makes the curve that
// is bound but animates nothing.
Vector3Curve ConstantPosition(const char* path, Vector3f value, int keyCount = 2)
{
    Vector3Curve curve;
    curve.path = path;
    std::vector<KeyframeTpl<Vector3f>> keys((size_t)keyCount);
    for (int i = 0; i < keyCount; ++i)
        KeyframeInit(keys[(size_t)i], value, (float)i);
    curve.curve.SetKeys(keys.data(), keys.size());
    return curve;
}

QuaternionCurve ConstantRotation(const char* path, Quaternionf value)
{
    QuaternionCurve curve;
    curve.path = path;
    std::vector<KeyframeTpl<Quaternionf>> keys(2);
    KeyframeInit(keys[0], value, 0.0f);
    KeyframeInit(keys[1], value, 1.0f);
    curve.curve.SetKeys(keys.data(), keys.size());
    return curve;
}

::testing::AssertionResult SameVector(const Vector3f& actual, const Vector3f& expected)
{
    if (std::fabs(actual.x - expected.x) < 1e-5f && std::fabs(actual.y - expected.y) < 1e-5f &&
        std::fabs(actual.z - expected.z) < 1e-5f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") against ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// The clip is created through the class system, so its owner frees it with DeleteObject instead of
// a plain delete.
OwnedBlendClip NewBlendClip(const char* name)
{
    AnimationClip* clip =
        static_cast<AnimationClip*>(CreateObjectOfClass(kClassAnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
    clip->SetName(name);
    return OwnedBlendClip(clip);
}

class LegacyAnimationBlendTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The null pointer ends the list of component names.
        m_RootObject = CreateGameObjectWithComponents("kart", "Transform", nullptr);
        m_Root = m_RootObject->QueryComponent<Transform>();
        for (const char* name : {"a", "b"})
        {
            Ormel::GameObject* child = CreateGameObjectWithComponents(name, "Transform", nullptr);
            child->QueryComponent<Transform>()->SetParent(m_Root, 0);
        }
    }
    void TearDown() override
    {
        // The list holds plain pointers into the owned states, so it is emptied before they are
        // destroyed.
        m_States.clear();
        m_Owned.clear();
        if (m_RootObject != nullptr)
            DestroyObjectHighLevel(m_RootObject);
    }
    // The path must exist under the root, as the result of the search is dereferenced unchecked.
    Transform& Child(const char* path) { return *m_Root->FindByPath(path); }
    // Makes an enabled, looping state that the fixture owns. The tests push all curves into the
    // clip before this call, because it finishes the clip's loading.
    AnimationState& AddState(AnimationClip& clip, float weight, int layer = 0)
    {
        clip.AfterLoad(kAfterLoadDefault);
        // Each state is allocated by itself, so the pointers in the list and the returned
        // reference stay valid while the vector grows.
        m_Owned.push_back(std::make_unique<AnimationState>());
        AnimationState& state = *m_Owned.back();
        state.Init(clip.GetName(), &clip, kLegacyWrapLoop, false, 0.0);
        state.SetEnabled(true, 0.0);
        state.SetWeightImmediate(false, weight);
        state.SetLayer(layer);
        m_States.push_back(&state);
        return state;
    }
    // Sorts the state list in place, so afterwards its order need not be the order in which states
    // were added.
    void Blend() { BlendStates(m_Bindings, m_States, m_Root, false); }

    Ormel::GameObject* m_RootObject = nullptr;
    Transform* m_Root = nullptr;
    std::vector<std::unique_ptr<AnimationState>> m_Owned;
    std::vector<AnimationState*> m_States;
    LegacyAnimationBindings m_Bindings;
};

TEST_F(LegacyAnimationBlendTest, LayeredWeightsAreNormalised)
{
    struct Case
    {
        const char* name;
        // Higher layers come first in each case, and the weights are worked out along that order.
        std::vector<std::pair<float, int>> states; // weight, layer, in list order
        // Within a layer 0.2 and 0.2 share the whole as 0.5 each. A layer passes down what it
        // leaves: 0.3 above leaves 0.7 for the layer below, and 1 leaves nothing. A lone 0.5 is
        // scaled up to 1.
        std::vector<float> weights;
    };
    const Case cases[] = {
        {"1 and 1", {{1.0f, 0}, {1.0f, 0}}, {0.5f, 0.5f}},
        {"0.2 and 0.2", {{0.2f, 0}, {0.2f, 0}}, {0.5f, 0.5f}},
        {"0.3 over 1", {{0.3f, 1}, {1.0f, 0}}, {0.3f, 0.7f}},
        {"1 hides the lower layer", {{1.0f, 1}, {1.0f, 0}, {0.5f, 0}}, {1.0f, 0.0f, 0.0f}},
        {"a lone half", {{0.5f, 0}}, {1.0f}},
    };
    OwnedBlendClip clip = NewBlendClip("walk");
    for (const Case& c : cases)
    {
        std::vector<std::unique_ptr<AnimationState>> owned;
        std::vector<AnimationState*> states;
        std::vector<char> contributes;
        for (auto [weight, layer] : c.states)
        {
            owned.push_back(std::make_unique<AnimationState>());
            owned.back()->Init("s", clip.get(), kLegacyWrapLoop, false, 0.0);
            // The states are not enabled here; the flags passed along with them say which ones
            // take part.
            owned.back()->SetWeightImmediate(false, weight);
            owned.back()->SetLayer(layer);
            states.push_back(owned.back().get());
        }
        // A plain bool array, because std::vector<bool> packs its bits and has no bool pointer to
        // pass.
        std::unique_ptr<bool[]> all(new bool[states.size()]);
        std::fill(all.get(), all.get() + states.size(), true);
        std::vector<float> weights(states.size());
        CalculateLegacyWeights(states.data(), (int)states.size(), all.get(), weights.data());
        for (size_t k = 0; k < weights.size(); ++k)
            EXPECT_NEAR(weights[k], c.weights[k], 1e-6f) << c.name << " state " << k;
    }
}

TEST_F(LegacyAnimationBlendTest, BlendsPositionsByWeightAndLayer)
{
    OwnedBlendClip left = NewBlendClip("left");
    left->GetPositionCurves().push_back(ConstantPosition("a", Vector3f(1, 0, 0)));
    left->GetPositionCurves().push_back(ConstantPosition("b", Vector3f(0, 4, 0)));
    OwnedBlendClip right = NewBlendClip("right");
    right->GetPositionCurves().push_back(ConstantPosition("a", Vector3f(3, 0, 0)));
    // Both clips animate "a", with x = 1 and x = 3, so equal weights give 2.
    AnimationState& first = AddState(*left, 1.0f);
    AnimationState& second = AddState(*right, 1.0f);
    Blend();
    // One key per distinct curve.
    EXPECT_EQ(m_Bindings.boundCurves.size(), 2u);
    EXPECT_FLOAT_EQ(Child("a").GetLocalPosition().x, 2.0f);
    // Only the left state animates b: its value in full.
    EXPECT_FLOAT_EQ(Child("b").GetLocalPosition().y, 4.0f);

    // Two weights of 0.2 add up to only 0.4, and normalising keeps the result at 2 rather than
    // letting it shrink to 0.8.
    first.SetWeightImmediate(false, 0.2f);
    second.SetWeightImmediate(false, 0.2f);
    Blend();
    EXPECT_FLOAT_EQ(Child("a").GetLocalPosition().x, 2.0f);

    // A layer-1 state at full weight hides layer 0.
    second.SetLayer(1);
    second.SetWeightImmediate(false, 1.0f);
    Blend();
    EXPECT_FLOAT_EQ(Child("a").GetLocalPosition().x, 3.0f);
    // The left state was added first, so the list has been reordered: the state in the higher
    // layer now leads.
    EXPECT_EQ(m_States.front(), &second);

    // A lone state at half weight applies in full.
    second.SetEnabled(false, 0.0);
    first.SetWeightImmediate(false, 0.5f);
    Blend();
    // Dividing 0.5 by a total of 0.5 gives the full value 1, with no share left for the disabled
    // state.
    EXPECT_FLOAT_EQ(Child("a").GetLocalPosition().x, 1.0f);
}

TEST_F(LegacyAnimationBlendTest, OppositeRotationsBlendToTheSameRotation)
{
    // Sine and cosine of 45 degrees, which makes a quarter turn about y.
    const float h = std::sqrt(0.5f);
    OwnedBlendClip plus = NewBlendClip("plus");
    plus->GetRotationCurves().push_back(ConstantRotation("a", Quaternionf(0, h, 0, h)));
    OwnedBlendClip minus = NewBlendClip("minus");
    // All four signs are flipped, so this is the same rotation as the other clip's. Added as they
    // stand, the two would cancel to 0.5h - 0.5h = 0, so one sign has to be turned before they are
    // summed.
    minus->GetRotationCurves().push_back(ConstantRotation("a", Quaternionf(0, -h, 0, -h)));
    AddState(*plus, 1.0f);
    AddState(*minus, 1.0f);
    Blend();
    const Quaternionf& q = Child("a").GetLocalRotation();
    // The list is sorted by name, greater first: "plus" leads and fixes the sign.
    EXPECT_NEAR(q.y, h, 1e-5f);
    EXPECT_NEAR(q.w, h, 1e-5f);
    // The blended rotation has to come out at unit length.
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
}

TEST_F(LegacyAnimationBlendTest, ThirtyThreeStatesTakeTheGeneralPathWithTheSameResult)
{
    std::vector<OwnedBlendClip> clips;
    float expected = 0.0f;
    for (int i = 0; i < 33; ++i)
    {
        // Counting from 100 gives every name three digits, so sorting by name agrees with sorting
        // by number.
        clips.push_back(NewBlendClip(("clip" + std::to_string(100 + i)).c_str()));
        clips.back()->GetPositionCurves().push_back(ConstantPosition("a", Vector3f((float)i, 0, 0)));
        AddState(*clips.back(), 0.5f);
        // Equal weights of 0.5 normalise to 1/33 each, so x is (0 + 1 + ... + 32) / 33 = 528 / 33
        // = 16.
        expected += (float)i / 33.0f;
    }
    Blend();
    // False reports that 33 active states are more than the fast path takes; with 32 the same call
    // returns true below.
    EXPECT_FALSE(UpdateActiveStates(m_Bindings, m_States));
    EXPECT_NEAR(Child("a").GetLocalPosition().x, expected, 1e-4f);

    // With 32 the fast path gives the mean of those.
    m_States.back()->SetEnabled(false, 0.0);
    Blend();
    EXPECT_TRUE(UpdateActiveStates(m_Bindings, m_States));
    float fast = Child("a").GetLocalPosition().x;
    // The mean is rebuilt from the names, "clip132" giving 132 - 100 = 32, so the test does not
    // depend on which state the sort had put last.
    float mean = 0.0f;
    for (AnimationState* state : m_States)
        if (state->IsEnabled())
            mean += (float)std::stoi(state->GetName().substr(4)) - 100.0f;
    EXPECT_NEAR(fast, mean / 32.0f, 1e-4f);
}

TEST_F(LegacyAnimationBlendTest, DestroyedTransformRebuildsAndOneKeyCurvesAnimateNothing)
{
    OwnedBlendClip clip = NewBlendClip("walk");
    clip->GetPositionCurves().push_back(ConstantPosition("a", Vector3f(1, 2, 3)));
    clip->GetPositionCurves().push_back(ConstantPosition("b", Vector3f(5, 5, 5)));
    // A single key with the value 9, so that any use of the curve would show in the scale, which
    // stays at 1.
    clip->GetScaleCurves().push_back(ConstantPosition("b", Vector3f(9, 9, 9), 1));
    // Addresses one component of the position by class and field name, next to the whole-position
    // curve for the same child.
    FloatCurve field;
    field.path = "b";
    field.classID = kClassTransform;
    field.attribute = "m_LocalPosition.y";
    std::vector<KeyframeTpl<float>> keys(2);
    KeyframeInit(keys[0], 7.0f, 0.0f);
    KeyframeInit(keys[1], 7.0f, 1.0f);
    field.curve.SetKeys(keys.data(), keys.size());
    clip->GetFloatCurves().push_back(field);
    AddState(*clip, 1.0f);
    Blend();
    EXPECT_TRUE(SameVector(Child("a").GetLocalPosition(), Vector3f(1, 2, 3)));
    // The float field is written after the position.
    EXPECT_TRUE(SameVector(Child("b").GetLocalPosition(), Vector3f(5, 7, 5)));
    // One key: bound, but animates nothing.
    EXPECT_EQ(m_Bindings.boundCurves.size(), 4u);
    EXPECT_TRUE(SameVector(Child("b").GetLocalScale(), Vector3f(1, 1, 1)));

    Transform& b = Child("b");
    // Bindings from the first blend still refer to this transform, so the next blend must notice
    // its death before writing. The reference b is dead from here on.
    DestroyObjectHighLevel(b.GetGameObject());
    // Clears the earlier result, so that the value checked below can only come from the second
    // blend.
    Child("a").SetLocalPosition(Vector3f(0, 0, 0));
    Blend();
    // The clip still has four curves, so four entries remain, but those for "b" have lost their
    // target and carry bind type 0.
    ASSERT_EQ(m_Bindings.boundCurves.size(), 4u);
    int bound = 0;
    for (const LegacyBoundCurve& curve : m_Bindings.boundCurves)
        bound += curve.bindType != 0 ? 1 : 0;
    // Only the position of "a" is still bound.
    EXPECT_EQ(bound, 1);
    EXPECT_TRUE(SameVector(Child("a").GetLocalPosition(), Vector3f(1, 2, 3)));
    EXPECT_EQ(m_Bindings.animatedTransforms, (std::vector<Transform*>{&Child("a")}));
}
} // namespace
