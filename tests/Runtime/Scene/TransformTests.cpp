// Transforms: scale kinds, rotations, world values, re-parenting, cached matrices and the
// change notifications that reach listeners.

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Math/MathConstants.h"
#include "Runtime/Math/MatrixKernels.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "support/GameObjectTestSupport.h"
#include "tests/Runtime/Scene/TransformTestSupport.h"

using Ormel::GameObject;

namespace
{
typedef std::vector<std::string> Strings;

// The tolerance is absolute and applies to each component on its own. A caller widens it where the
// values are large or have passed through several conversions, such as 2e-3 for angles in degrees.
void ExpectNear(const Vector3f& actual, const Vector3f& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// For unit quaternions the dot product is the cosine of half the angle between the two rotations,
// so 1 means equal. The cosine is flat near 1: a tolerance of 1e-5 still lets through a difference
// of about 0.009 radians. Both inputs must have length 1, or the result says nothing about the
// angle.
void ExpectSameRotation(const Quaternionf& actual, const Quaternionf& expected)
{
    // q and -q are the same rotation.
    EXPECT_NEAR(std::fabs(Dot(actual, expected)), 1.0f, 1e-5f);
}

void ExpectNear(const Matrix4x4f& actual, const Matrix4x4f& expected, float tolerance = 1e-4f)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m_Data[i], expected.m_Data[i], tolerance) << i;
}

// The angle is in radians. The axis is normalised here, so callers can pass (1, 1, 0) as it
// stands. A quarter turn about y gives (0, 0.7071, 0, 0.7071), the sine and cosine of half the
// angle.
Quaternionf AxisAngle(const Vector3f& axis, float angle)
{
    Vector3f n = Normalize(axis);
    float s = std::sin(angle * 0.5f);
    return Quaternionf(n.x * s, n.y * s, n.z * s, std::cos(angle * 0.5f));
}
}

TEST(Transform, ScaleKindsAndTheirCombination)
{
    // The first and last rows bracket the tolerance: 0.00005 away from 1 still counts as no scale,
    // 0.0002 does not. Kind 6 is expected where an odd number of factors is negative, as in (-1,
    // -1, -1) and (1, 2, -3). With two negative factors, as in (-1, -1, 1), the plain non-uniform
    // kind is expected.
    struct Case
    {
        Vector3f scale;
        TransformScaleKind kind;
    } cases[] = {{{1.0f, 1.0f, 1.00005f}, kNoScaleTransform},
                 {{2.0f, 2.0f, 2.0f}, kUniformScaleTransform},
                 {{-1.0f, -1.0f, -1.0f}, TransformScaleKind(6)},
                 {{-1.0f, -1.0f, 1.0f}, kNonUniformScaleTransform},
                 {{1.0f, 2.0f, -3.0f}, TransformScaleKind(6)},
                 {{1.0f, 1.0002f, 1.0f}, kNonUniformScaleTransform}};
    for (const Case& c : cases)
        EXPECT_EQ(Transform::ScaleKindOf(c.scale), c.kind) << c.scale.x << " " << c.scale.y << " " << c.scale.z;

    // Two mirrors cancel; a non-uniform member makes the whole chain non-uniform.
    GameObject* root = MakeGameObject("root");
    GameObject* middle = MakeGameObject("middle");
    GameObject* leaf = MakeGameObject("leaf");
    Parent(middle, root);
    Parent(leaf, middle);
    // The root has no negative factor, the middle has one and the leaf has three. Seen from the
    // leaf two odd counts combine into an even one, so the mirror is gone; seen from the middle
    // there is just one, so 6 remains.
    T(root)->SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    T(middle)->SetLocalScale(Vector3f(1.0f, 2.0f, -3.0f));
    T(leaf)->SetLocalScale(Vector3f(-1.0f, -1.0f, -1.0f));
    Matrix4x4f matrix;
    EXPECT_EQ(T(leaf)->ComputeLocalToWorld(matrix), kNonUniformScaleTransform);
    // CombineScaleKind must reach the same answer as ComputeLocalToWorld, but without handing out
    // a matrix.
    EXPECT_EQ(T(leaf)->CombineScaleKind(), kNonUniformScaleTransform);
    EXPECT_EQ(T(middle)->ComputeLocalToWorld(matrix), TransformScaleKind(6));
    // With the middle now uniform and positive, the leaf's own three negative factors are the only
    // mirror left in the chain, so its kind turns to 6.
    T(middle)->SetLocalScale(Vector3f(3.0f, 3.0f, 3.0f));
    EXPECT_EQ(T(leaf)->ComputeLocalToWorld(matrix), TransformScaleKind(6));
    DestroyHierarchy(root);
}

TEST(Transform, RotationsAreNormalisedAndEulerAnglesReadBackInZeroTo360)
{
    GameObject* gameObject = MakeGameObject("rotating");
    Transform* transform = T(gameObject);
    // A quaternion of length zero has no direction to normalise, so the setter has to store the
    // identity instead of dividing by zero.
    transform->SetLocalRotation(Quaternionf(0.0f, 0.0f, 0.0f, 0.0f));
    ExpectSameRotation(transform->GetLocalRotation(), Quaternionf::identity());
    // Length 2 divides out to exactly 1, which is why w is compared without a tolerance.
    transform->SetLocalRotation(Quaternionf(0.0f, 0.0f, 0.0f, 2.0f));
    EXPECT_EQ(transform->GetLocalRotation().w, 1.0f);

    // Negative angles come back with 360 added: -90 reads as 270 and -10 as 350. The angles pass
    // through a quaternion and back, hence the tolerance of 2e-3 degrees.
    struct Case
    {
        Vector3f set, read;
    } cases[] = {{{0.0f, -90.0f, 0.0f}, {0.0f, 270.0f, 0.0f}},
                 {{30.0f, 45.0f, 60.0f}, {30.0f, 45.0f, 60.0f}},
                 {{-10.0f, 0.0f, -20.0f}, {350.0f, 0.0f, 340.0f}}};
    for (const Case& c : cases)
    {
        transform->SetLocalEulerAngles(c.set);
        ExpectNear(transform->GetLocalEulerAngles(), c.read, 2e-3f);
    }
    // z first, then x, then y.
    transform->SetLocalEulerAngles(Vector3f(90.0f, 90.0f, 0.0f));
    ExpectNear(RotateVectorByQuat(transform->GetLocalRotation(), Vector3f(0.0f, 0.0f, 1.0f)), Vector3f(0.0f, -1.0f, 0.0f));
    DestroyHierarchy(gameObject);
}

TEST(Transform, WorldValuesComposeThroughTheParents)
{
    GameObject* parent = MakeGameObject("parent");
    GameObject* child = MakeGameObject("child");
    Parent(child, parent);
    // The three scale factors differ, so applying the scale after the rotation would give other
    // numbers. The child's (1, 1, 1) scales to (2, 3, 4), turns to (4, 3, -2) and moves to (5, 5,
    // 1).
    T(parent)->SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
    T(parent)->SetLocalRotation(AxisAngle(Vector3f(0.0f, 1.0f, 0.0f), kPI * 0.5f));
    T(parent)->SetLocalScale(Vector3f(2.0f, 3.0f, 4.0f));
    T(child)->SetLocalPosition(Vector3f(1.0f, 1.0f, 1.0f));

    // Scale, then rotate (x turns to -z), then translate.
    ExpectNear(T(child)->GetWorldPosition(), Vector3f(1.0f + 4.0f, 2.0f + 3.0f, 3.0f - 2.0f));
    ExpectNear(T(child)->TransformPoint(Vector3f(0.0f, 0.0f, 0.0f)), T(child)->GetWorldPosition());
    ExpectNear(T(child)->InverseTransformPoint(T(child)->GetWorldPosition()), Vector3f(0.0f, 0.0f, 0.0f));
    // Directions are rotated but not scaled or moved: the result still has length 1 although the
    // parent scales x by 2.
    ExpectNear(T(child)->TransformDirection(Vector3f(1.0f, 0.0f, 0.0f)), Vector3f(0.0f, 0.0f, -1.0f));
    ExpectNear(T(child)->InverseTransformDirection(Vector3f(0.0f, 0.0f, -1.0f)), Vector3f(1.0f, 0.0f, 0.0f));
    ExpectNear(T(child)->GetWorldScale(), Vector3f(2.0f, 3.0f, 4.0f));
    // Two points' inverse mappings in one walk: exactly the difference of the two.
    for (const Vector3f& a : {Vector3f(0.3f, -7.1f, 2.9f), Vector3f(1e4f, 0.01f, -3.0f)})
    {
        const Vector3f b(0.0f, 0.0f, 0.0f);
        // The comparison uses == and no tolerance, so the combined walk has to round just as two
        // separate calls do. The second point mixes 1e4 with 0.01, where a different order of
        // operations would show in the last bits.
        const Vector3f both = T(child)->InverseTransformPointDifference(a, b);
        const Vector3f one = T(child)->InverseTransformPoint(a) - T(child)->InverseTransformPoint(b);
        EXPECT_TRUE(both.x == one.x && both.y == one.y && both.z == one.z) << a.x;
    }

    // The world setters have to convert through the parent's rotation and its non-uniform scale to
    // find the local value, so reading the world value back tests both directions.
    T(child)->SetWorldPosition(Vector3f(-4.0f, 5.0f, 6.0f));
    ExpectNear(T(child)->GetWorldPosition(), Vector3f(-4.0f, 5.0f, 6.0f));
    Quaternionf target = AxisAngle(Vector3f(1.0f, 1.0f, 0.0f), 0.7f);
    T(child)->SetWorldRotation(target);
    ExpectSameRotation(T(child)->GetWorldRotation(), target);
    // This moves the transform so that its local point (0, 1, 0), not its origin, lands on (10, 0,
    // 0). The child's rotation and the parent's scale both affect the offset between the two.
    T(child)->SetWorldPositionOfLocalPoint(Vector3f(10.0f, 0.0f, 0.0f), Vector3f(0.0f, 1.0f, 0.0f));
    ExpectNear(T(child)->TransformPoint(Vector3f(0.0f, 1.0f, 0.0f)), Vector3f(10.0f, 0.0f, 0.0f), 1e-4f);

    // The matrices agree with the point mappings; the inverse is exact.
    Matrix4x4f toWorld = T(child)->GetLocalToWorldMatrix();
    Vector3f point(0.5f, -2.0f, 1.5f);
    Vector3f mapped = T(child)->TransformPoint(point);
    // Column 3 holds the translation, and three rows are enough because the result is a point.
    for (int r = 0; r < 3; ++r)
        EXPECT_NEAR(toWorld.Get(r, 0) * point.x + toWorld.Get(r, 1) * point.y + toWorld.Get(r, 2) * point.z + toWorld.Get(r, 3),
                    mapped[r], 1e-4f);
    Matrix4x4f identity, product, toLocal = T(child)->GetWorldToLocalMatrix();
    Matrix4x4SetIdentity(identity);
    // The arguments are left factor, right factor, result. Mapping to the world and back has to
    // cancel out.
    MultiplyMatrices4x4(&toLocal, &toWorld, &product);
    ExpectNear(product, identity);

    // A parent squashed to 0 on x maps x to 0, not to infinity.
    T(parent)->SetLocalScale(Vector3f(0.0f, 1.0f, 1.0f));
    // With the rotation removed, the squashed axis is the world's x axis and the last check can
    // name an exact result. The parent sits at x = 1, so the point is 6 away from it, and dividing
    // 6 by the scale 0 would give infinity.
    T(parent)->SetLocalRotation(Quaternionf::identity());
    Vector3f local = T(child)->InverseTransformPoint(Vector3f(7.0f, 0.0f, 0.0f));
    EXPECT_TRUE(std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z));
    EXPECT_EQ(T(parent)->InverseTransformPoint(Vector3f(7.0f, 0.0f, 0.0f)).x, 0.0f);
    DestroyHierarchy(parent);
}

TEST(Transform, ReparentingKeepsTheWorldPoseOrTheLocalValues)
{
    GameObject* parent = MakeGameObject("parent");
    GameObject* child = MakeGameObject("child");
    T(parent)->SetLocalPosition(Vector3f(10.0f, 0.0f, 0.0f));
    T(parent)->SetLocalRotation(AxisAngle(Vector3f(0.0f, 0.0f, 1.0f), 0.5f));
    T(parent)->SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    T(child)->SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
    T(child)->SetLocalScale(Vector3f(3.0f, 3.0f, 3.0f));

    // To stay in place under a parent with scale 2, the child's local scale drops from 3 to 1.5
    // and its local rotation has to undo the parent's 0.5 radians.
    ASSERT_TRUE(T(child)->SetParent(T(parent), kWorldPositionStays));
    ExpectNear(T(child)->GetWorldPosition(), Vector3f(1.0f, 2.0f, 3.0f), 1e-4f);
    ExpectSameRotation(T(child)->GetWorldRotation(), Quaternionf::identity());
    ExpectNear(T(child)->GetLocalScale(), Vector3f(1.5f, 1.5f, 1.5f));
    EXPECT_EQ(T(child)->GetScaleKind(), kUniformScaleTransform);

    // The local position is saved before the child is detached. With no parent afterwards, the
    // kept local value is also the world value, so both reads are compared with the same vector.
    Vector3f local = T(child)->GetLocalPosition();
    ASSERT_TRUE(T(child)->SetParent(nullptr, kLocalPositionStays));
    ExpectNear(T(child)->GetLocalPosition(), local);
    ExpectNear(T(child)->GetWorldPosition(), local);
    EXPECT_EQ(T(parent)->GetChildCount(), 0);
    // The child is a root of its own by now, so destroying the parent no longer reaches it and it
    // needs its own call.
    DestroyHierarchy(parent);
    DestroyHierarchy(child);
}

TEST(Transform, ReparentingMessagesAndRefusals)
{
    GameObject* root = MakeGameObject("root", {kClassMeshFilter});
    GameObject* first = MakeGameObject("first", {kClassMeshFilter});
    GameObject* second = MakeGameObject("second", {kClassMeshFilter});
    Parent(first, root);
    Parent(second, root);
    // Building the hierarchy with Parent has already changed transforms, so the log is emptied
    // before the messages under test.
    Events().clear();

    // Into its own subtree: refused without a word.
    EXPECT_FALSE(T(root)->SetParent(T(first), kWorldPositionStays));
    EXPECT_FALSE(T(root)->SetParent(T(root), kWorldPositionStays));
    EXPECT_TRUE(Events().empty());

    // The same parent again moves it to the end of its siblings, with every message.
    ASSERT_TRUE(T(first)->SetParent(T(root), kLocalPositionStays));
    EXPECT_EQ(T(root)->GetChild(1), T(first));
    EXPECT_EQ(Events(), (Strings{"first/MeshFilter OnBeforeTransformParentChanged", "first/MeshFilter OnTransformChanged 43",
                                 "first/MeshFilter OnTransformParentChanged", "root/MeshFilter OnTransformChildrenChanged",
                                 "root/MeshFilter OnTransformChildrenChanged"}));

    // Moving to the front of the siblings.
    Events().clear();
    // Reordering sends less than re-parenting: nothing before the change and nothing to the
    // parent. When the transform is already first, the second call does nothing and sends nothing.
    T(first)->SetAsFirstSibling();
    EXPECT_EQ(T(root)->GetChild(0), T(first));
    EXPECT_EQ(Events(), (Strings{"first/MeshFilter OnTransformChanged 128", "first/MeshFilter OnTransformParentChanged"}));
    Events().clear();
    T(first)->SetAsFirstSibling();
    EXPECT_TRUE(Events().empty());

    // While the old parent is being deactivated, its children stay where they are.
    Get<ListenerComponent>(second)->onDeactivate = [](Ormel::Component& self) {
        self.GetGameObject()->GetTransform()->SetParent(nullptr, kWorldPositionStays);
    };
    // The capture has to exist before SetActive runs, because the message is printed from inside
    // that call.
    ConsoleCapture capture;
    root->SetActive(false);
    EXPECT_TRUE(capture.Contains("Cannot change GameObject hierarchy while activating or deactivating the parent."));
    EXPECT_EQ(T(second)->GetParent(), T(root));
    // The handler is removed so that it can't run again during the later teardown.
    Get<ListenerComponent>(second)->onDeactivate = nullptr;

    // Detaching at destruction keeps the father link and tells the subtree and the parent.
    Events().clear();
    // The link is now one-sided: the root no longer lists the second transform, but that one still
    // names the root as its father.
    T(second)->DetachFromParent(true);
    EXPECT_EQ(T(root)->GetChildCount(), 1);
    EXPECT_EQ(T(second)->GetParent(), T(root));
    EXPECT_EQ(Events(), (Strings{"second/MeshFilter OnBeforeTransformParentChanged", "second/MeshFilter OnTransformChanged 32",
                                 "second/MeshFilter OnTransformParentChanged", "root/MeshFilter OnTransformChildrenChanged"}));
    // Clearing the leftover father link by hand makes the object a proper root. It then needs its
    // own DestroyHierarchy call, since the root no longer reaches it.
    T(second)->GetFatherInternal() = nullptr;
    DestroyHierarchy(second);
    DestroyHierarchy(root);
}

TEST(Transform, ChangesReachListenersDownTheSubtree)
{
    GameObject* parent = MakeGameObject("parent", {kClassMeshFilter});
    // The middle object has no component that listens for transform changes. It stands between two
    // that do, so a notification that stopped at a level without listeners would never reach the
    // child.
    GameObject* quiet = MakeGameObject("quiet", {kClassRigidbody});
    GameObject* child = MakeGameObject("child", {kClassMeshFilter});
    Parent(quiet, parent);
    Parent(child, quiet);
    EXPECT_TRUE(T(child)->WantsTransformChanged());
    EXPECT_FALSE(T(quiet)->WantsTransformChanged());

    // The changes are applied one after another to the same parent and are not undone. Rotating
    // the parent sends it 2 but sends the child 3, that is 2 + 1, because a child also moves when
    // its parent turns.
    struct Case
    {
        void (*change)(Transform&);
        Strings events;
    } cases[] = {
        {[](Transform& t) { t.SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f)); },
         {"parent/MeshFilter OnTransformChanged 1", "child/MeshFilter OnTransformChanged 1"}},
        {[](Transform& t) { t.SetLocalRotation(AxisAngle(Vector3f(0.0f, 1.0f, 0.0f), 0.3f)); },
         {"parent/MeshFilter OnTransformChanged 2", "child/MeshFilter OnTransformChanged 3"}},
        {[](Transform& t) { t.SetLocalScale(Vector3f(2.0f, 1.0f, 1.0f)); },
         {"parent/MeshFilter OnTransformChanged 11", "child/MeshFilter OnTransformChanged 11"}},
    };
    for (const Case& c : cases)
    {
        Events().clear();
        c.change(*T(parent));
        EXPECT_EQ(Events(), c.events);
    }

    // Matrices are cached until a change invalidates the subtree.
    const Matrix4x4f& cached = T(child)->GetLocalToWorldMatrix();
    EXPECT_TRUE(T(child)->IsMatrixCacheValid());
    EXPECT_TRUE(T(quiet)->IsMatrixCacheValid());
    // The matrix is returned by reference to the cached one, so it is copied before the next
    // change can lead to its being overwritten.
    Matrix4x4f before = cached;
    // Invalidation goes down and not up: the parent keeps its matrix. The parent turns about y and
    // has a y scale of 1, so the child's world y rises by exactly 5.
    T(quiet)->SetLocalPosition(Vector3f(0.0f, 5.0f, 0.0f));
    EXPECT_TRUE(T(parent)->IsMatrixCacheValid());
    EXPECT_FALSE(T(child)->IsMatrixCacheValid());
    Matrix4x4f after = T(child)->GetLocalToWorldMatrix();
    EXPECT_NE(after.Get(1, 3), before.Get(1, 3));

    // Deferred changes below 1e-5 are ignored; larger ones wait for the flush.
    Events().clear();
    // The step of 1e-6 is below the threshold and leaves no pending bit, while the step of 1e-4
    // does.
    T(quiet)->SetLocalPositionDeferred(T(quiet)->GetLocalPosition() + Vector3f(1e-6f, 0.0f, 0.0f));
    EXPECT_EQ(T(quiet)->GetPendingChangeMask(), 0);
    T(quiet)->SetLocalPositionDeferred(T(quiet)->GetLocalPosition() + Vector3f(1e-4f, 0.0f, 0.0f));
    Quaternionf rotation = T(quiet)->GetLocalRotation();
    // The negated quaternion describes the same rotation, so it must not add a rotation bit to the
    // pending mask although all four numbers may differ.
    T(quiet)->SetLocalRotationDeferred(Quaternionf(-rotation.x, -rotation.y, -rotation.z, -rotation.w));
    EXPECT_EQ(T(quiet)->GetPendingChangeMask(), kPositionChanged);
    EXPECT_TRUE(Events().empty());
    // Flushing from the parent walks down to the pending change. The quiet object has no listener,
    // so the child alone reports it, and the pending mask is cleared on the way.
    T(parent)->FlushChangeMessages();
    EXPECT_EQ(Events(), Strings{"child/MeshFilter OnTransformChanged 1"});
    EXPECT_EQ(T(quiet)->GetPendingChangeMask(), 0);
    EXPECT_TRUE(T(child)->GetHasChanged());
    DestroyHierarchy(parent);
}

TEST(Transform, DeepChainsCacheTheCollectedLevelsAndTheParentAboveThem)
{
    const int kDepth = 40;
    std::vector<GameObject*> chain;
    for (int i = 0; i < kDepth; ++i)
    {
        // Each link moves by 1 and turns by 0.05 radians, so the chain bends through 2 radians in
        // all. A level that was skipped or applied twice would show in the leaf's matrix.
        chain.push_back(MakeGameObject("link"));
        T(chain[i])->SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));
        T(chain[i])->SetLocalRotation(AxisAngle(Vector3f(0.0f, 0.0f, 1.0f), 0.05f));
        if (i > 0)
            Parent(chain[i], chain[i - 1]);
    }
    Transform* leaf = T(chain.back());
    Matrix4x4f expected;
    Matrix4x4SetIdentity(expected);
    // The reference product is built from the root down, each local matrix multiplied on the
    // right. The left factor is also the result, so the multiplication has to allow that overlap.
    for (int i = 0; i < kDepth; ++i)
    {
        Matrix4x4f local;
        T(chain[i])->GetLocalMatrix(local);
        MultiplyMatrices4x4(&expected, &local, &expected);
    }
    // This request fills the caches that are checked below. A world matrix requested earlier for a
    // link near the root would make more levels valid and break the count.
    ExpectNear(leaf->GetLocalToWorldMatrix(), expected);
    ExpectNear(Vector3f(expected.Get(0, 3), expected.Get(1, 3), expected.Get(2, 3)), leaf->GetWorldPosition(), 1e-4f);

    // 31 levels from the leaf (depths 39 to 9) and the parent above them (depth 8).
    for (int i = 0; i < kDepth; ++i)
        EXPECT_EQ(T(chain[i])->IsMatrixCacheValid(), i >= 8) << i;
    EXPECT_EQ(leaf->GetDepth(), kDepth - 1);
    EXPECT_EQ(&leaf->GetRoot(), T(chain[0]));
    // IsChildOf accepts an ancestor at any distance, here 36 levels up, and does not hold the
    // other way round.
    EXPECT_TRUE(leaf->IsChildOf(*T(chain[3])));
    EXPECT_FALSE(T(chain[3])->IsChildOf(*leaf));
    DestroyHierarchy(chain[0]);
}

TEST(Transform, RendererMatricesSeparateNonUniformScale)
{
    GameObject* parent = MakeGameObject("parent");
    GameObject* child = MakeGameObject("child");
    Parent(child, parent);
    T(parent)->SetLocalRotation(AxisAngle(Vector3f(0.0f, 1.0f, 0.0f), 0.4f));
    T(parent)->SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    T(child)->SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));
    T(child)->SetLocalScale(Vector3f(3.0f, 3.0f, 3.0f));

    Matrix4x4f matrix, scaleMatrix;
    float uniformScale = 0.0f;
    EXPECT_EQ(T(child)->GetRendererMatrixAndScale(matrix, scaleMatrix, uniformScale), kUniformScaleTransform);
    // The uniform factors multiply along the chain, 2 * 3 = 6. In this case the scale stays inside
    // the matrix and the separate scale matrix is the identity.
    EXPECT_FLOAT_EQ(uniformScale, 6.0f);
    ExpectNear(matrix, T(child)->GetLocalToWorldMatrix());
    EXPECT_TRUE(Matrix4x4IsIdentity(scaleMatrix, 1e-6f));

    // With a non-uniform scale the result is split: the matrix keeps rotation and translation, the
    // uniform factor is reset from 6 to 1, and the scale matrix carries the rest. Multiplied in
    // that order, the two give the full matrix again.
    T(child)->SetLocalScale(Vector3f(1.0f, 3.0f, 1.0f));
    EXPECT_EQ(T(child)->GetRendererMatrixAndScale(matrix, scaleMatrix, uniformScale), kNonUniformScaleTransform);
    EXPECT_EQ(uniformScale, 1.0f);
    ExpectNear(matrix, T(child)->GetWorldRotationTranslation());
    Matrix4x4f recombined;
    MultiplyMatrices4x4(&matrix, &scaleMatrix, &recombined);
    ExpectNear(recombined, T(child)->GetLocalToWorldMatrix());
    Matrix4x4f worldScale;
    EXPECT_EQ(T(child)->GetWorldScaleMatrix(worldScale), kNonUniformScaleTransform);
    ExpectNear(worldScale, scaleMatrix);

    // Rotating about a world axis leaves the position alone.
    Vector3f position = T(child)->GetWorldPosition();
    // Both turns are about the y axis, so the parent's 0.4 and the added 0.5 sum to 0.9.
    T(child)->RotateAround(Vector3f(0.0f, 1.0f, 0.0f), 0.5f);
    ExpectNear(T(child)->GetWorldPosition(), position);
    ExpectSameRotation(T(child)->GetWorldRotation(), AxisAngle(Vector3f(0.0f, 1.0f, 0.0f), 0.9f));
    DestroyHierarchy(parent);
}

TEST(Transform, AParentLoopInLoadedDataIsCut)
{
    GameObject* a = MakeGameObject("a");
    GameObject* b = MakeGameObject("b");
    GameObject* c = MakeGameObject("c");
    // As a file could describe it: a under b under c under a.
    GameObject* links[3][2] = {{a, b}, {b, c}, {c, a}};
    // The links are written directly on both sides, because SetParent refuses to put a transform
    // into its own subtree and could not build this loop.
    for (auto& link : links)
    {
        T(link[0])->GetFatherInternal().SetInstanceID(T(link[1])->GetInstanceID());
        T(link[1])->GetChildrenInternal().push_back(LazyObjectPtr<Transform>(T(link[0])));
    }
    ConsoleCapture capture;
    T(a)->AfterLoad(kAfterLoadFromDisk);
    EXPECT_TRUE(capture.Contains("loops back on itself")) << capture.GetText();

    // Cutting one link turns the loop into a chain of three, with depths 0, 1 and 2 and a single
    // root. A second cut would leave two roots.
    int roots = 0;
    for (GameObject* gameObject : {a, b, c})
    {
        Transform& root = T(gameObject)->GetRoot();
        roots += T(gameObject) == &root ? 1 : 0;
        EXPECT_LE(T(gameObject)->GetDepth(), 2);
    }
    EXPECT_EQ(roots, 1);
    capture.Clear();
    // The first call has already repaired the loop, so loading the other two must find nothing
    // left to report.
    T(b)->AfterLoad(kAfterLoadFromDisk);
    T(c)->AfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(capture.GetText(), "");
    // The test does not assume which link was cut, so the destruction starts from whichever object
    // has become the root.
    DestroyHierarchy(T(a)->GetRoot().GetGameObject());
}
