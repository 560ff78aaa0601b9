/*
 * Keeps each node's local position, rotation and scale and derives world values by walking the
 * father links. World position, rotation and scale are computed afresh on every call; only the
 * local-to-world matrix is cached, under a valid flag per node. An ordinary setter stores the
 * local value first and then calls SendChanged, which clears the flags of the node and its
 * descendants and messages their game objects. Deferred setters only add to a pending mask, which
 * the next notification or FlushChangeMessages delivers. Quiet setters do neither, so their caller
 * must notify. Loading, reparenting and merging keep father links and child lists in step.
 */
#include "Runtime/Scene/Transform.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <utility>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Scene/HierarchyWalk.h"

ORMEL_IMPLEMENT_CLASS(Transform, nullptr, nullptr, nullptr);

using Ormel::GameObject;

namespace
{
// The tolerance of ScaleKindOf: components closer than this count as equal, and an equal scale
// this close to 1 counts as no scale. A scale of 1.00005 is therefore left out of the local matrix
// altogether.
const float kScaleKindEpsilon = 1e-4f;
// Below this length a rotation counts as none, and a scale component maps to 0 when inverted.
const float kSmallEpsilon = 1e-5f;
const float kDegreesToRadians = 0.017453294f;
const float kRadiansToDegrees = 57.295776f;
// The mask that loading sends: position, rotation, scale and the load bit.
const uint32_t kLoadChangeMask = kPositionRotationScaleChanged | kLoadAndLayoutChanged;

// Stored with release and loaded with acquire, so a thread that sees the pointer also sees the
// table contents written before it was installed.
std::atomic<const RectTransformHooks*> s_RectTransformHooks(nullptr);

// A quaternion too short to give a direction, such as four zeros, becomes the identity. A length
// that is not a number fails the comparison and is divided through, which is why CheckConsistency
// zeroes such values before calling this.
Quaternionf NormalizeSafe(const Quaternionf& q)
{
    float length = Magnitude(q);
    if (length < kSmallEpsilon)
        return Quaternionf::identity();
    return Quaternionf(q.x / length, q.y / length, q.z / length, q.w / length);
}

Vector3f Scale(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x * b.x, a.y * b.y, a.z * b.z);
}

// 1 / s per component; components of magnitude up to 1e-5 give 0.
Vector3f InverseSafe(const Vector3f& s)
{
    Vector3f result;
    for (int i = 0; i < 3; ++i)
        result[i] = std::fabs(s[i]) > kSmallEpsilon ? 1.0f / s[i] : 0.0f;
    return result;
}

// Matrices act on column vectors, so b is applied first: callers pass the parent's matrix as a and
// the child's as b.
Matrix4x4f Multiply(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f result;
    MultiplyMatrices4x4(&a, &b, &result);
    return result;
}

Matrix3x3f Multiply(const Matrix3x3f& a, const Matrix3x3f& b)
{
    Matrix3x3f result = a;
    Matrix3x3MultiplyInPlace(result, b);
    return result;
}

// A singular matrix becomes all zeros.
Matrix3x3f Invert(const Matrix3x3f& m)
{
    Matrix3x3f result = m;
    Matrix3x3Invert(result);
    return result;
}

// Scaling the columns makes the scale act before the rotation. With a scale of (2, 1, 1) only the
// first column doubles, which is where the local x axis ends up.
Matrix3x3f RotationAndScale(const Quaternionf& rotation, const Vector3f& scale)
{
    Matrix3x3f m;
    QuaternionToMatrix3x3(rotation, m);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            m.Get(r, c) *= scale[c];
    return m;
}

Matrix4x4f TranslationRotation(const Vector3f& position, const Quaternionf& rotation)
{
    Matrix4x4f m;
    Matrix4x4SetTR(m, position, rotation);
    return m;
}

Matrix4x4f InverseTranslationRotation(const Vector3f& position, const Quaternionf& rotation)
{
    Matrix4x4f m;
    Matrix4x4SetTRInverse(m, position, rotation);
    return m;
}

// The translation sits in the fourth column. Callers use this on products whose translations
// should cancel, to drop what rounding leaves.
void ClearTranslation(Matrix4x4f& m)
{
    m.Get(0, 3) = 0.0f;
    m.Get(1, 3) = 0.0f;
    m.Get(2, 3) = 0.0f;
}

void SendToGameObject(GameObject* gameObject, const MessageIdentifier& message)
{
    if (gameObject == nullptr)
        return;
    MessageData data;
    gameObject->SendMessageAny(message, data);
}

// Gives the first matching index, or -1. Links are compared by what they resolve to, so one that
// no longer resolves never matches a real child.
int FindChild(Transform::TransformChildren& children, const Transform* child)
{
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i].Resolve() == child)
            return (int)i;
    return -1;
}

bool IsRectTransform(const Transform& transform)
{
    return transform.GetClassID() == kClassRectTransform;
}
}

// The scale starts at zero with its kind set to none; Reset puts in 1, 1, 1 and reading puts in
// the stored scale, and both recompute the kind. The pending mask starts full, so the first
// notification reports position, rotation and scale whatever mask it is called with.
Transform::Transform(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_LocalRotation(Quaternionf::identity()), m_LocalPosition(0.0f, 0.0f, 0.0f),
      m_LocalScale(0.0f, 0.0f, 0.0f), m_CachedScaleKind(kNoScaleTransform), m_MatrixValid(0), m_HasChanged(0),
      m_PendingChangeMask(kPositionRotationScaleChanged), m_ScaleKind(kNoScaleTransform), m_WantsTransformChanged(0),
      m_Children(kMemDynamicArray)
{
    Matrix4x4SetIdentity(m_CachedLocalToWorld);
}

// The children array frees its memory only when it owns it.
Transform::~Transform() = default;

namespace
{
// The number of the latest run, and below it how many Begin calls are still open. Both are plain
// variables, so runs must not be begun or ended on two threads at once.
uint32_t s_AfterLoadRun = 0;
int s_AfterLoadRunDepth = 0;
// GetMatrixInvalidationCount's count, kept in parts that add up to it. The animator's job
// threads invalidate the bones they write, thousands a frame: on one shared counter every core
// would take its line from the others at each bone, so each thread counts on a line of its own
// (threads beyond the parts share them). Atomic, so that a reader sees whole values.
struct alignas(64) InvalidationCountPart
{
    std::atomic<uint64_t> count{0};
};
constexpr unsigned kInvalidationCountParts = 16;
InvalidationCountPart s_InvalidationCounts[kInvalidationCountParts];
std::atomic<unsigned> s_InvalidationCountThreads{0};

// A thread draws its part number on its first call and keeps it: the first 16 threads get parts 0
// to 15, the next draws 16 and shares part 0. Relaxed order is used because the count orders no
// other memory.
void CountMatrixInvalidation()
{
    thread_local const unsigned part =
        s_InvalidationCountThreads.fetch_add(1, std::memory_order_relaxed) % kInvalidationCountParts;
    s_InvalidationCounts[part].count.fetch_add(1, std::memory_order_relaxed);
}
}

// The sum starts at 1, so 0 is not returned short of a 64-bit wrap-around. The parts are read one
// after another and not as a snapshot: an increment made by another thread meanwhile may appear
// only in the next call.
uint64_t Transform::GetMatrixInvalidationCount()
{
    // Every part only grows, so the sum changes whenever any part does.
    uint64_t sum = 1;
    for (const InvalidationCountPart& part : s_InvalidationCounts)
        sum += part.count.load(std::memory_order_relaxed);
    return sum;
}

// Only the outermost call takes a new number; nested calls join the run already open. The new
// number makes the marks of earlier runs stale at once, without visiting the transforms that carry
// them. Each call needs its EndAfterLoadRun.
void Transform::BeginAfterLoadRun()
{
    if (s_AfterLoadRunDepth++ == 0)
        ++s_AfterLoadRun;
}

void Transform::EndAfterLoadRun()
{
    --s_AfterLoadRunDepth;
}

// The depth test matters because the number outlives its run: after the last EndAfterLoadRun the
// marks still equal it but no longer count.
bool Transform::LoadedInRun() const
{
    return s_AfterLoadRunDepth > 0 && m_AfterLoadRun == s_AfterLoadRun;
}

void Transform::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // This comes before the walks, since everything that climbs the father links ends only at a
    // null father and would circle forever in a loop.
    BreakParentLoop();
    CountMatrixInvalidation();
    // Returning false leaves out the whole branch. A descendant loaded earlier in the run has
    // already cleared itself and what lies below it, so a tree loaded from the leaves up is not
    // walked again for each ancestor.
    WalkHierarchyPreOrder(*this, [this](Transform& transform) {
        if (&transform != this && transform.LoadedInRun())
            return false;
        transform.m_MatrixValid = 0;
        transform.m_HasChanged = 1;
        return true;
    });
    // Objects read from a file are integrated with the from-disk bit; their pending mask
    // is sent by the first notification.
    if ((mode & kAfterLoadFromDisk) == 0)
    {
        RecomputeScaleKind();
        SendChangedBelow(kLoadChangeMask, true);
    }
    // From here on, the walks of ancestors loaded later in the same run stop at this transform.
    if (s_AfterLoadRunDepth > 0)
        m_AfterLoadRun = s_AfterLoadRun;
}

void Transform::Reset()
{
    Super::Reset();
    m_LocalRotation = Quaternionf::identity();
    m_LocalPosition = Vector3f(0.0f, 0.0f, 0.0f);
    m_LocalScale = Vector3f(1.0f, 1.0f, 1.0f);
    RecomputeScaleKind();
    m_MatrixValid = 0;
    CountMatrixInvalidation();
    m_HasChanged = 1;
    // Without a game object only this transform's own cache is dropped; SendChanged, which would
    // reach the descendants, is left out.
    if (GetGameObject() != nullptr)
        SendChanged(kPositionRotationScaleChanged);
}

uint32_t Transform::GetSupportedMessages()
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->WillHandleMessage(kTransformChanged) ? (uint32_t)kSupportsTransformChanged : 0u;
}

void Transform::SupportedMessagesChanged(uint32_t mask)
{
    // The answer of GetSupportedMessages is kept here so that NotifyChanged tests one byte instead
    // of asking the game object for every bone. The cast keeps the low eight bits, so
    // kSupportsTransformChanged must stay below 256.
    m_WantsTransformChanged = (uint8_t)(mask & kSupportsTransformChanged);
}

// ---- Local values ------------------------------------------------------------------------------

void Transform::SetLocalPosition(const Vector3f& position)
{
    // Stored without comparing it with the old value: setting the same position again still
    // notifies the whole branch, unlike SetLocalPositionDeferred.
    m_LocalPosition = position;
    SendChanged(kPositionChanged);
}

void Transform::SetLocalRotation(const Quaternionf& rotation)
{
    m_LocalRotation = NormalizeSafe(rotation);
    SendChanged(kRotationChanged);
}

// Neither sends messages nor clears cached matrices. Until the caller notifies,
// GetLocalToWorldMatrix may go on giving the matrix of the old rotation, while the world getters
// that walk the parents already use the new one.
void Transform::SetLocalRotationQuiet(const Quaternionf& rotation)
{
    m_LocalRotation = NormalizeSafe(rotation);
}

void Transform::SetLocalScale(const Vector3f& scale)
{
    m_LocalScale = scale;
    // The kind must be up to date before the messages go out, because a receiver that reads a
    // matrix builds it according to the kind.
    RecomputeScaleKind();
    SendChanged(kPositionRotationScaleChanged);
}

void Transform::SetLocalEulerAngles(const Vector3f& degrees)
{
    SetLocalRotation(EulerToQuaternion(degrees * kDegreesToRadians));
}

Vector3f Transform::GetLocalEulerAngles() const
{
    return QuaternionToEuler(NormalizeSafe(m_LocalRotation)) * kRadiansToDegrees;
}

// Stores all three values before the single notification, so receivers never see a mixture of old
// and new ones and the branch is walked once instead of three times.
void Transform::SetLocalTRSNormalized(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    m_LocalPosition = position;
    m_LocalRotation = NormalizeSafe(rotation);
    m_LocalScale = scale;
    RecomputeScaleKind();
    SendChanged(kPositionRotationScaleChanged);
}

void Transform::SetLocalPositionDeferred(const Vector3f& position)
{
    // The threshold is squared to match the squared distance, so moves shorter than 1e-5 are
    // dropped. The comparison is with the stored position, so a series of tiny moves is taken over
    // once it has added up to more than that.
    if (SqrMagnitude(position - m_LocalPosition) < kSmallEpsilon * kSmallEpsilon)
        return;
    m_LocalPosition = position;
    m_PendingChangeMask |= kPositionChanged;
}

// Stores the rotation as given, without normalizing it as SetLocalRotation does, so callers must
// pass a unit quaternion. The cached matrix stays valid, and old, until the pending mask is sent.
void Transform::SetLocalRotationDeferred(const Quaternionf& rotation)
{
    const Quaternionf& current = m_LocalRotation;
    Quaternionf difference(rotation.x - current.x, rotation.y - current.y, rotation.z - current.z, rotation.w - current.w);
    Quaternionf sum(rotation.x + current.x, rotation.y + current.y, rotation.z + current.z, rotation.w + current.w);
    // Nearly the same rotation, or the same one with the opposite sign.
    const float threshold = kSmallEpsilon * kSmallEpsilon;
    if (Dot(difference, difference) < threshold || Dot(sum, sum) < threshold)
        return;
    m_LocalRotation = rotation;
    m_PendingChangeMask |= kRotationChanged;
}

void Transform::SetLocalScaleDeferred(const Vector3f& scale)
{
    if (SqrMagnitude(scale - m_LocalScale) < kSmallEpsilon * kSmallEpsilon)
        return;
    m_LocalScale = scale;
    RecomputeScaleKind();
    m_PendingChangeMask |= kScaleChanged;
}

void Transform::FlushChangeMessages()
{
    // Goes down only through transforms with nothing pending. At the first one with a pending
    // mask, SendChanged covers the whole branch and merges the masks it finds deeper, so the
    // branch need not be entered again.
    WalkHierarchyPreOrder(*this, [](Transform& transform) {
        if (transform.m_PendingChangeMask == 0)
            return true;
        // Reaches the descendants too; a bone without children, as most animated ones are,
        // is told directly.
        if (transform.GetChildCount() == 0)
            transform.NotifyChanged(0);
        else
            transform.SendChanged(0);
        return false;
    });
}

// The cheap way out for a childless transform nobody listens to. True means that nothing is
// pending any more; false means that nothing was touched and the change still has to be sent, for
// instance by FlushChangeMessages.
bool Transform::SettlePendingChangeWithoutMessages()
{
    if (m_PendingChangeMask == 0)
        return true;
    // Each condition stands for someone who would have to be told: a listener on the game object,
    // the receivers of parent and order changes, or children whose matrices depend on this one.
    if (m_WantsTransformChanged || (m_PendingChangeMask & (kParentChanged | kSiblingOrderChanged)) != 0 ||
        !m_Children.empty())
        return false;
    // NotifyChanged(0) with nothing to send.
    m_PendingChangeMask = 0;
    if (m_MatrixValid)
    {
        m_MatrixValid = 0;
        CountMatrixInvalidation();
    }
    m_HasChanged = 1;
    return true;
}

// ---- World values ------------------------------------------------------------------------------

Vector3f Transform::GetWorldPosition() const
{
    // At each level the offset is scaled, rotated and then moved by the parent. A local position
    // of (1, 0, 0) under an unrotated parent at (10, 0, 0) with scale 2 gives (12, 0, 0). The
    // matrix cache is neither read nor filled.
    Vector3f position = m_LocalPosition;
    for (const Transform* parent = GetParent(); parent != nullptr; parent = parent->GetParent())
        position = parent->m_LocalPosition + RotateVectorByQuat(parent->m_LocalRotation, Scale(parent->m_LocalScale, position));
    return position;
}

Quaternionf Transform::GetWorldRotation() const
{
    Quaternionf rotation = m_LocalRotation;
    for (const Transform* parent = GetParent(); parent != nullptr; parent = parent->GetParent())
        rotation = parent->m_LocalRotation * rotation;
    return rotation;
}

void Transform::GetWorldPositionAndRotation(Vector3f& position, Quaternionf& rotation) const
{
    GetWorldPositionRotationAndScaleKind(position, rotation);
}

// Collects all three values in one climb. The scale kind tells the caller whether position and
// rotation alone describe the transform in the world or some scale comes on top.
TransformScaleKind Transform::GetWorldPositionRotationAndScaleKind(Vector3f& position, Quaternionf& rotation) const
{
    position = m_LocalPosition;
    rotation = m_LocalRotation;
    TransformScaleKind kind = GetScaleKind();
    for (const Transform* parent = GetParent(); parent != nullptr; parent = parent->GetParent())
    {
        position = parent->m_LocalPosition + RotateVectorByQuat(parent->m_LocalRotation, Scale(parent->m_LocalScale, position));
        rotation = parent->m_LocalRotation * rotation;
        kind = CombineScaleKinds(kind, parent->GetScaleKind());
    }
    return kind;
}

Matrix3x3f Transform::GetWorldRotationAndScale() const
{
    // From the root down, in the order the products have always been taken.
    AncestorChain chain(*this);
    // Index 0 of the chain is this transform and the last index is the root.
    const Transform& root = chain[chain.size() - 1];
    Matrix3x3f m = RotationAndScale(root.m_LocalRotation, root.m_LocalScale);
    // The decrement happens inside the test, so the unsigned index runs from the level below the
    // root down to 0. For a root alone it starts at 0 and the loop body is skipped.
    for (size_t level = chain.size() - 1; level-- > 0;)
        m = Multiply(m, RotationAndScale(chain[level].m_LocalRotation, chain[level].m_LocalScale));
    return m;
}

// Takes the world rotation out of the combined rotation and scale. What remains is diagonal for
// plain scaling, but holds skew off the diagonal when a child is turned at an angle under a
// non-uniformly scaled parent.
Matrix3x3f Transform::GetLossyScaleMatrix() const
{
    Matrix3x3f inverseRotation;
    QuaternionToMatrix3x3(Conjugate(GetWorldRotation()), inverseRotation);
    return Multiply(inverseRotation, GetWorldRotationAndScale());
}

// Reads only the diagonal, so skew is lost. For a child turned 90 degrees about z under an
// unrotated parent of scale (2, 1, 1), the child's own scale being 1, the result is (1, 2, 1): the
// parent's x is the child's y.
Vector3f Transform::GetWorldScale() const
{
    Matrix3x3f m = GetLossyScaleMatrix();
    return Vector3f(m.Get(0, 0), m.Get(1, 1), m.Get(2, 2));
}

// Quiet, so the caller has to notify. Where an ancestor's scale is about zero no local value can
// reach the target, and the local coordinate along that axis becomes 0.
void Transform::SetWorldPositionQuiet(const Vector3f& position)
{
    const Transform* parent = GetParent();
    m_LocalPosition = parent != nullptr ? parent->InverseTransformPoint(position) : position;
}

void Transform::SetWorldPosition(const Vector3f& position)
{
    SetWorldPositionQuiet(position);
    SendChanged(kPositionChanged);
}

void Transform::SetWorldRotationQuiet(const Quaternionf& rotation)
{
    const Transform* parent = GetParent();
    // The conjugate undoes the parent's rotation only when that is of unit length. Rounding can
    // still make the product drift, so SetWorldRotation normalizes it afterwards and
    // SetWorldRotationUnnormalized leaves it as it is.
    m_LocalRotation = parent != nullptr ? Conjugate(parent->GetWorldRotation()) * rotation : rotation;
}

void Transform::SetWorldRotation(const Quaternionf& rotation)
{
    SetWorldRotationQuiet(rotation);
    m_LocalRotation = NormalizeSafe(m_LocalRotation);
    SendChanged(kRotationChanged);
}

void Transform::SetWorldRotationUnnormalized(const Quaternionf& rotation)
{
    SetWorldRotationQuiet(rotation);
    SendChanged(kRotationChanged);
}

// For callers with more to change before anyone may look, such as SetParent, which still has to
// set the scale. They must send the change themselves.
void Transform::SetWorldPositionAndRotationNoNotify(const Vector3f& position, const Quaternionf& rotation)
{
    SetWorldPositionQuiet(position);
    SetWorldRotationQuiet(rotation);
    m_LocalRotation = NormalizeSafe(m_LocalRotation);
}

void Transform::SetWorldPositionAndRotation(const Vector3f& position, const Quaternionf& rotation)
{
    SetWorldPositionAndRotationNoNotify(position, rotation);
    SendChanged(kPositionChanged | kRotationChanged);
}

Vector3f Transform::WorldPositionOfLocalPointTarget(const Vector3f& target, const Vector3f& localPoint) const
{
    // Keeps the world offset between the pivot and the point. With the pivot at x = 1, the point
    // at x = 3 and a target of x = 10, the pivot has to go to 10 - 3 + 1 = 8.
    return target - TransformPoint(localPoint) + GetWorldPosition();
}

void Transform::SetWorldPositionOfLocalPoint(const Vector3f& target, const Vector3f& localPoint)
{
    SetWorldPosition(WorldPositionOfLocalPointTarget(target, localPoint));
}

Vector3f Transform::TransformPoint(const Vector3f& point) const
{
    Vector3f p = point;
    for (const Transform* t = this; t != nullptr; t = t->GetParent())
        p = t->m_LocalPosition + RotateVectorByQuat(t->m_LocalRotation, Scale(t->m_LocalScale, p));
    return p;
}

Vector3f Transform::InverseTransformPoint(const Vector3f& point) const
{
    // Into the root's space first, then down level by level.
    AncestorChain chain(*this);
    Vector3f p = point;
    for (size_t level = chain.size(); level-- > 0;)
    {
        const Transform& t = chain[level];
        // Undoes TransformPoint's steps in reverse order at each level: move, rotate, then scale.
        // A scale component of magnitude up to 1e-5 inverts to 0, so the point lands on 0 along
        // that axis instead of at infinity.
        p = RotateVectorByQuat(Conjugate(t.m_LocalRotation), p - t.m_LocalPosition);
        if (t.m_ScaleKind != kNoScaleTransform)
            p = Scale(p, InverseSafe(t.m_LocalScale));
    }
    return p;
}

// Gives InverseTransformPoint(a) - InverseTransformPoint(b) while gathering the ancestors only
// once. Each translation is still subtracted from both points, although it cancels in the
// difference.
Vector3f Transform::InverseTransformPointDifference(const Vector3f& a, const Vector3f& b) const
{
    AncestorChain chain(*this);
    Vector3f p = a;
    Vector3f q = b;
    for (size_t level = chain.size(); level-- > 0;)
    {
        const Transform& t = chain[level];
        p = p - t.m_LocalPosition;
        q = q - t.m_LocalPosition;
        // An unrotated level (a UI panel's, as a rule) would rotate by adding zeros.
        const Quaternionf& r = t.m_LocalRotation;
        if (!(r.x == 0.0f && r.y == 0.0f && r.z == 0.0f && r.w == 1.0f))
        {
            const Quaternionf inverse = Conjugate(r);
            p = RotateVectorByQuat(inverse, p);
            q = RotateVectorByQuat(inverse, q);
        }
        if (t.m_ScaleKind != kNoScaleTransform)
        {
            const Vector3f scale = InverseSafe(t.m_LocalScale);
            p = Scale(p, scale);
            q = Scale(q, scale);
        }
    }
    return p - q;
}

// Applies the rotation only: ancestors' scales and positions have no effect, and with unit
// rotations the length of the direction is kept.
Vector3f Transform::TransformDirection(const Vector3f& direction) const
{
    return RotateVectorByQuat(GetWorldRotation(), direction);
}

Vector3f Transform::InverseTransformDirection(const Vector3f& direction) const
{
    return RotateVectorByQuat(Conjugate(GetWorldRotation()), direction);
}

// Turns the transform in place about an axis through its own pivot; the position does not change.
// The angle is in radians. The axis is brought into local space, so the turn is multiplied on from
// the right.
void Transform::RotateAround(const Vector3f& worldAxis, float angle)
{
    Vector3f axis = InverseTransformDirection(worldAxis);
    // The limit applies to the squared length, so axes shorter than about 0.0032 are ignored.
    float squaredLength = SqrMagnitude(axis);
    // A zero axis, or one that is not a number, turns nothing.
    if (!(squaredLength > kSmallEpsilon))
        return;
    axis = axis / std::sqrt(squaredLength);
    float halfSine = std::sin(angle * 0.5f);
    Quaternionf turn(axis.x * halfSine, axis.y * halfSine, axis.z * halfSine, std::cos(angle * 0.5f));
    Quaternionf rotation = m_LocalRotation * turn;
    float length = Magnitude(rotation);
    m_LocalRotation = Quaternionf(rotation.x / length, rotation.y / length, rotation.z / length, rotation.w / length);
    SendChanged(kRotationChanged);
}

// ---- Matrices ----------------------------------------------------------------------------------

TransformScaleKind Transform::GetLocalMatrix(Matrix4x4f& matrix) const
{
    if (m_ScaleKind == kNoScaleTransform)
        matrix = TranslationRotation(m_LocalPosition, m_LocalRotation);
    else
        Matrix4x4SetTRS(matrix, m_LocalPosition, m_LocalRotation, m_LocalScale);
    return GetScaleKind();
}

// Returns the cache itself and not a copy: the contents change when the matrix is next recomputed,
// and the reference dies with the transform. Callers that need to keep a value must copy it.
const Matrix4x4f& Transform::GetLocalToWorldMatrix()
{
    Matrix4x4f unused;
    ComputeLocalToWorld(unused);
    return m_CachedLocalToWorld;
}

// Climbs to the nearest ancestor with a valid matrix, or to the root, then fills the caches from
// there down to this transform. In a chain of five where only the root is valid, four local
// matrices are built and multiplied on in turn. It relies on a valid flag meaning that nothing
// above has changed since.
TransformScaleKind Transform::RecomputeLocalToWorld(Matrix4x4f& matrix)
{
    // This transform and the invalid ancestors above it, at most 31 at a time.
    const int kMaxLevels = 31;
    Transform* chain[kMaxLevels];
    int count = 0;
    chain[count++] = this;
    const Transform* above = nullptr;
    for (Transform* top = this;;)
    {
        Transform* parent = top->GetParent();
        if (parent == nullptr)
            break;
        // With 40 invalid levels, the chain holds the lowest 31, the 32nd gets its matrix here,
        // and levels 33 to 40 stay invalid. A valid cache can thus sit below invalid ones, so an
        // invalidating walk must not stop at a transform that is already invalid. The next test
        // then finds this parent valid and ends the climb.
        if (!parent->m_MatrixValid && count == kMaxLevels)
        {
            // Deeper chains: the 31st level's parent gets its matrix by a walk that keeps
            // no intermediate level.
            Matrix4x4f world;
            parent->GetLocalMatrix(world);
            Transform* ancestor = parent->GetParent();
            for (; ancestor != nullptr && !ancestor->m_MatrixValid; ancestor = ancestor->GetParent())
            {
                Matrix4x4f local;
                ancestor->GetLocalMatrix(local);
                world = Multiply(local, world);
            }
            if (ancestor != nullptr)
                world = Multiply(ancestor->m_CachedLocalToWorld, world);
            parent->m_CachedLocalToWorld = world;
            // Climbs to the root once more, because the levels passed over have no cached kind to
            // combine with.
            parent->m_CachedScaleKind = parent->CombineScaleKind();
            parent->m_MatrixValid = 1;
        }
        if (parent->m_MatrixValid)
        {
            above = parent;
            break;
        }
        chain[count++] = parent;
        top = parent;
    }

    // The highest level comes first, so every product finds the finished matrix of the level above
    // it. With no level above, the local matrix already is the world matrix.
    for (int i = count - 1; i >= 0; --i)
    {
        Transform& level = *chain[i];
        Matrix4x4f local;
        TransformScaleKind kind = level.GetLocalMatrix(local);
        if (above != nullptr)
        {
            MultiplyMatrices4x4(&above->m_CachedLocalToWorld, &local, &level.m_CachedLocalToWorld);
            kind = CombineScaleKinds(kind, (TransformScaleKind)above->m_CachedScaleKind);
        }
        else
            level.m_CachedLocalToWorld = local;
        level.m_CachedScaleKind = kind;
        level.m_MatrixValid = 1;
        above = &level;
    }
    matrix = m_CachedLocalToWorld;
    return (TransformScaleKind)m_CachedScaleKind;
}

Matrix4x4f Transform::GetLocalInverseMatrix() const
{
    Matrix4x4f inverse = InverseTranslationRotation(m_LocalPosition, m_LocalRotation);
    if (m_ScaleKind != kNoScaleTransform)
    {
        Vector3f inverseScale = InverseSafe(m_LocalScale);
        // The inverse scale acts last, so it multiplies whole rows, the translation column
        // included. For a position of x = 4 and a scale of 2, the translation -4 becomes -2, and
        // the point x = 4 maps to 2 - 2 = 0.
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                inverse.Get(row, column) *= inverseScale[row];
    }
    return inverse;
}

Matrix4x4f Transform::GetWorldToLocalMatrix() const
{
    // The root's inverse first, each level below multiplied on from the left.
    AncestorChain chain(*this);
    Matrix4x4f m = chain[chain.size() - 1].GetLocalInverseMatrix();
    // For a child, parent and root this gives inverse(child) * inverse(parent) * inverse(root).
    // Nothing is cached, so every call costs the full depth.
    for (size_t level = chain.size() - 1; level-- > 0;)
        m = Multiply(chain[level].GetLocalInverseMatrix(), m);
    return m;
}

Matrix4x4f Transform::GetWorldRotationTranslation() const
{
    Vector3f position;
    Quaternionf rotation;
    GetWorldPositionAndRotation(position, rotation);
    return TranslationRotation(position, rotation);
}

Matrix4x4f Transform::GetWorldRotationTranslationInverse() const
{
    Vector3f position;
    Quaternionf rotation;
    GetWorldPositionAndRotation(position, rotation);
    return InverseTranslationRotation(position, rotation);
}

TransformScaleKind Transform::GetWorldScaleMatrix(Matrix4x4f& scaleMatrix)
{
    Matrix4x4f world;
    TransformScaleKind kind = ComputeLocalToWorld(world);
    // With neither scale bit set the world matrix holds just rotation and translation, so the
    // answer is the identity and the inverse need not be computed.
    if (!(kind & (kUniformScaleTransform | kNonUniformScaleTransform)))
    {
        Matrix4x4SetIdentity(scaleMatrix);
        return kind;
    }
    scaleMatrix = Multiply(GetWorldRotationTranslationInverse(), world);
    ClearTranslation(scaleMatrix);
    return kind;
}

// Splits the world transform by scale kind. Without non-uniform scale the matrix keeps its scale,
// uniformScale is the product of the x scales (2 under 3 gives 6) and scaleMatrix is the identity.
// With it, the matrix is reduced to rotation and translation, scaleMatrix carries scale and skew,
// and uniformScale is 1. The cached matrix is not used.
TransformScaleKind Transform::GetRendererMatrixAndScale(Matrix4x4f& matrix, Matrix4x4f& scaleMatrix, float& uniformScale) const
{
    TransformScaleKind kind = GetLocalMatrix(matrix);
    uniformScale = m_LocalScale.x;
    for (const Transform* parent = GetParent(); parent != nullptr; parent = parent->GetParent())
    {
        kind = CombineScaleKinds(kind, parent->GetScaleKind());
        Matrix4x4f local;
        parent->GetLocalMatrix(local);
        matrix = Multiply(local, matrix);
        uniformScale *= parent->m_LocalScale.x;
    }
    if (kind & kNonUniformScaleTransform)
    {
        scaleMatrix = Multiply(GetWorldRotationTranslationInverse(), matrix);
        ClearTranslation(scaleMatrix);
        matrix = GetWorldRotationTranslation();
        uniformScale = 1.0f;
    }
    else
        Matrix4x4SetIdentity(scaleMatrix);
    return kind;
}

// ---- Scale kinds -------------------------------------------------------------------------------

TransformScaleKind Transform::ScaleKindOf(const Vector3f& scale)
{
    // Examples: (2, 2, 2) is uniform and (1, 2, 1) non-uniform; (-1, 1, 1) mirrors and so carries
    // the odd-negative bit too, while in (-1, -1, 1) the two signs cancel. An equal negative scale
    // such as (-2, -2, -2) mirrors as well and is filed as non-uniform.
    if (std::fabs(scale.x - scale.y) < kScaleKindEpsilon && std::fabs(scale.y - scale.z) < kScaleKindEpsilon)
    {
        if (std::fabs(scale.x - 1.0f) < kScaleKindEpsilon)
            return kNoScaleTransform;
        return scale.x < 0.0f ? TransformScaleKind(kNonUniformScaleTransform | kOddNegativeScaleTransform)
                              : kUniformScaleTransform;
    }
    return scale.x * scale.y * scale.z < 0.0f ? TransformScaleKind(kNonUniformScaleTransform | kOddNegativeScaleTransform)
                                              : kNonUniformScaleTransform;
}

void Transform::RecomputeScaleKind()
{
    m_ScaleKind = ScaleKindOf(m_LocalScale);
}

// The scale bits accumulate up the chain, while the odd-negative bit toggles, so a mirrored child
// under a mirrored parent is not mirrored in the world. Non-uniform displaces uniform, so the two
// are never both set in the result.
TransformScaleKind Transform::CombineScaleKinds(TransformScaleKind kind, TransformScaleKind ancestorKind)
{
    uint32_t combined = ((kind | ancestorKind) & (kUniformScaleTransform | kNonUniformScaleTransform)) |
                        ((kind ^ ancestorKind) & kOddNegativeScaleTransform);
    if (combined & kNonUniformScaleTransform)
        combined &= ~(uint32_t)kUniformScaleTransform;
    return (TransformScaleKind)combined;
}

TransformScaleKind Transform::CombineScaleKind() const
{
    TransformScaleKind kind = GetScaleKind();
    for (const Transform* parent = GetParent(); parent != nullptr; parent = parent->GetParent())
        kind = CombineScaleKinds(kind, parent->GetScaleKind());
    return kind;
}

// ---- Hierarchy ---------------------------------------------------------------------------------

void Transform::RemoveFromParentChildren()
{
    // Changes only the parent's list and keeps the order of the remaining siblings. The father
    // link stays, so the caller has to set it.
    Transform* parent = GetParent();
    if (parent == nullptr)
        return;
    int index = FindChild(parent->m_Children, this);
    if (index >= 0)
        parent->m_Children.erase(parent->m_Children.begin() + index);
}

// Moves the transform to the end of the new parent's children, or makes it a root when newParent
// is null. Returns false, with nothing changed, when the move is refused. Passing the present
// parent is not refused: the transform becomes its last child and the messages go out as for any
// move.
bool Transform::SetParent(Transform* newParent, uint32_t flags)
{
    GameObject* gameObject = GetGameObject();
    GameObject* newParentGameObject = newParent != nullptr ? newParent->GetGameObject() : nullptr;
    if ((gameObject != nullptr && gameObject->IsDestroying()) ||
        (newParentGameObject != nullptr && newParentGameObject->IsDestroying()))
        return false;

    Transform* oldParent = GetParent();
    GameObject* oldParentGameObject = oldParent != nullptr ? oldParent->GetGameObject() : nullptr;
    if ((oldParentGameObject != nullptr && oldParentGameObject->IsActivating()) ||
        (newParentGameObject != nullptr && newParentGameObject->IsActivating()))
    {
        ReportLogMessage("Cannot change GameObject hierarchy while activating or deactivating the parent.", 0, "",
                         __LINE__, kLogModeError, GetInstanceID(), 0);
        return false;
    }
    // IsChildOf counts the transform itself, so this refuses both a transform as its own parent
    // and a move below one of its descendants; either would close a loop.
    if (newParent != nullptr && newParent->IsChildOf(*this))
        return false;

    // Sent while the old links still stand. The world values are read after it, so they include
    // whatever the receivers changed.
    SendBeforeParentChanged();

    Vector3f worldPosition;
    Quaternionf worldRotation;
    GetWorldPositionAndRotation(worldPosition, worldRotation);
    Matrix3x3f worldRotationAndScale = GetWorldRotationAndScale();
    const RectTransformHooks* rectHooks = IsRectTransform(*this) ? GetRectTransformHooks() : nullptr;
    Vector3f rectWorldPosition = worldPosition;
    uint8_t rectState[16] = {};
    if (rectHooks != nullptr)
        rectHooks->recordBeforeReparent(*this, rectWorldPosition, rectState);

    RemoveFromParentChildren();
    if (newParent != nullptr)
        newParent->m_Children.push_back(LazyObjectPtr<Transform>(this));
    m_Father = newParent;

    if (flags & kWorldPositionStays)
    {
        // Position and rotation go first: SetLocalScaleFromWorldMatrix works out the scale from
        // the new father and the new local rotation.
        SetWorldPositionAndRotationNoNotify(worldPosition, worldRotation);
        SetLocalScaleFromWorldMatrix(worldRotationAndScale);
        if (rectHooks != nullptr)
            rectHooks->restoreAfterReparent(*this, rectWorldPosition, rectState);
        // Only the parent bit is sent, because the world placement is meant to stay. In the other
        // case the same local values mean a new place in the world, so all bits go out.
        SendChanged(kParentChanged);
    }
    else
        SendChanged(kPositionRotationScaleChanged | kParentChanged);

    if (oldParent != nullptr)
        SendToGameObject(oldParentGameObject, kTransformChildrenChanged);
    if (newParent != nullptr)
        SendToGameObject(newParent->GetGameObject(), kTransformChildrenChanged);
    // Receivers of the messages above may have filled matrix caches again, so the branch is
    // cleared once more. This also raises the invalidation count even when no cache was valid.
    InvalidateMatrixCache();
    return true;
}

void Transform::SetLocalScaleFromWorldMatrix(const Matrix3x3f& worldRotationAndScale)
{
    // With the own scale at 1, GetWorldRotationAndScale gives everything but the wanted factor,
    // and its inverse times the old world matrix leaves that factor. A world scale of 6 moved
    // under a parent of scale 3 gives 2. Skew off the diagonal is dropped, and a parent that
    // cannot be inverted gives a scale of 0.
    m_LocalScale = Vector3f(1.0f, 1.0f, 1.0f);
    Matrix3x3f local = Multiply(Invert(GetWorldRotationAndScale()), worldRotationAndScale);
    m_LocalScale = Vector3f(local.Get(0, 0), local.Get(1, 1), local.Get(2, 2));
    RecomputeScaleKind();
}

void Transform::DetachFromParent(bool notify)
{
    Transform* parent = GetParent();
    if (parent == nullptr)
        return;
    bool tell = notify && GetGameObject() != nullptr;
    if (tell)
        SendBeforeParentChanged();
    TransformChildren& siblings = parent->m_Children;
    // The last child is tried first, so taking children away from the back needs no search through
    // the list.
    if (!siblings.empty() && siblings.back().Resolve() == this)
        siblings.pop_back();
    else
        RemoveFromParentChildren();
    // The father link stays: the transform is being destroyed.
    if (tell)
    {
        SendChanged(kParentChanged);
        SendToGameObject(parent->GetGameObject(), kTransformChildrenChanged);
    }
}

void Transform::SetAsFirstSibling()
{
    Transform* parent = GetParent();
    if (parent == nullptr || parent->m_Children.size() < 2)
        return;
    int index = FindChild(parent->m_Children, this);
    if (index <= 0)
        return;
    TransformChildren& siblings = parent->m_Children;
    // Neighbour swaps keep the order of the others: moving C to the front of A, B, C gives C, A,
    // B. Index 0 is already first and -1 is not listed, so both returned above.
    for (int i = index; i > 0; --i)
        std::swap(siblings[(size_t)i], siblings[(size_t)i - 1]);
    SendChanged(kSiblingOrderChanged);
}

Transform& Transform::GetRoot()
{
    Transform* root = this;
    while (Transform* parent = root->GetParent())
        root = parent;
    return *root;
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const
{
    for (const Transform* t = this; t != nullptr; t = t->GetParent())
        if (t == &other)
            return true;
    return false;
}

int Transform::GetDepth() const
{
    int depth = 0;
    for (const Transform* parent = GetParent(); parent != nullptr; parent = parent->GetParent())
        ++depth;
    return depth;
}

void Transform::BreakParentLoop()
{
    // Within an AfterLoad run, a chain that reaches a transform already checked in the run
    // is free of loops from there on; the transforms met on the way are marked checked.
    const bool inRun = s_AfterLoadRunDepth > 0;
    auto checked = [&](const Transform* transform) {
        return transform == nullptr || (inRun && transform->m_ParentChainCheckedRun == s_AfterLoadRun);
    };
    auto markChecked = [&]() {
        if (!inRun)
            return;
        // Marks from this transform up to the first one already checked or the root, so that later
        // checks in the run can stop there. It is called only once the chain is known to end,
        // otherwise this loop would not.
        for (Transform* level = this; !checked(level); level = level->GetParent())
            level->m_ParentChainCheckedRun = s_AfterLoadRun;
    };
    // Two walkers up the chain, one twice as fast: they meet only inside a loop.
    Transform* slow = this;
    Transform* fast = this;
    for (;;)
    {
        if (checked(fast))
        {
            markChecked();
            return;
        }
        Transform* fastParent = fast->GetParent();
        // A null transform counts as checked, so the first test keeps the second from reading the
        // parent of null.
        if (checked(fastParent) || checked(fastParent->GetParent()))
        {
            markChecked();
            return;
        }
        fast = fastParent->GetParent();
        slow = slow->GetParent();
        if (slow == fast)
            break;
    }
    // The meeting point lies inside the loop but need not be this transform. For A with parent B,
    // B with parent C and C with parent A, started at A, the slow walker passes B, C, A and the
    // fast one C, B, A; they meet at A, which loses its parent B and becomes a root.
    Transform* parent = slow->GetParent();
    ReportLogMessage(FormatString("The parent chain of the transform of \"%s\" loops back on itself; it is detached from "
                                  "its parent \"%s\".",
                                  slow->GetName(), parent->GetName())
                         .c_str(),
                     0, "", __LINE__, kLogModeError, slow->GetInstanceID(), 0);
    // The entry in the parent's list has to go first, because it is found through the father link.
    slow->RemoveFromParentChildren();
    slow->m_Father = nullptr;
}

void Transform::SendMessageToHierarchy(const MessageIdentifier& message, MessageData& data)
{
    // One MessageData serves the whole walk, so what a receiver writes into it is seen by the
    // later ones.
    WalkHierarchyPreOrder(*this, [&](Transform& transform) {
        if (GameObject* gameObject = transform.GetGameObject())
            gameObject->SendMessageAny(message, data);
        return true;
    });
}

void Transform::SendBeforeParentChanged()
{
    MessageData data;
    SendMessageToHierarchy(kBeforeTransformParentChanged, data);
}

// Settles one transform: merges the pending mask, drops the cached matrix, then tells the game
// object. The merged mask is returned so that the walk can pass a parent's pending changes on to
// its children.
uint32_t Transform::NotifyChanged(uint32_t mask)
{
    uint32_t changed = mask | m_PendingChangeMask;
    // Cleared before any message goes out, so a change that a receiver defers is kept for the next
    // notification instead of being wiped at the end of this one.
    m_PendingChangeMask = 0;
    // Copies derived from cached matrices were made while those were valid (reading one makes
    // it valid): a cache already invalid holds nothing a copy could be derived from.
    if (m_MatrixValid)
    {
        m_MatrixValid = 0;
        CountMatrixInvalidation();
    }
    m_HasChanged = 1;

    if (m_WantsTransformChanged || (changed & kParentChanged))
    {
        if (GameObject* gameObject = GetGameObject())
        {
            if (m_WantsTransformChanged)
            {
                MessageData data;
                data.SetData((int32_t)changed, kMessageParameterInt);
                gameObject->SendMessageAny(kTransformChanged, data);
            }
            if (changed & (kParentChanged | kSiblingOrderChanged))
            {
                // Runs before the message, so receivers of kTransformParentChanged find the
                // activation already settled.
                gameObject->ReevaluateActivation();
                SendToGameObject(gameObject, kTransformParentChanged);
            }
        }
    }
    return changed;
}

void Transform::SendChanged(uint32_t mask)
{
    SendChangedBelow(mask, false);
}

void Transform::SendChangedBelow(uint32_t mask, bool leaveOutLoadedInRun)
{
    // Parents before children; each child hears of what its parent heard, and always of
    // a position change.
    WalkHierarchyPreOrder(*this, mask, [&](Transform& transform, uint32_t& changed) {
        // Left out together with its whole branch. Only AfterLoad asks for this; SendChanged tells
        // every descendant.
        if (&transform != this && leaveOutLoadedInRun && transform.LoadedInRun())
            return false;
        // After SetLocalRotation the transform itself reports a rotation change, while its
        // children report rotation and position, since turning a parent also moves what hangs
        // below it.
        changed = transform.NotifyChanged(changed) | kPositionChanged;
        return true;
    });
}

// Clears the caches of the whole branch without sending messages or touching pending masks. The
// count goes up once per call, even if no cache was valid.
void Transform::InvalidateMatrixCache()
{
    CountMatrixInvalidation();
    WalkHierarchyPreOrder(*this, [](Transform& transform) {
        transform.m_MatrixValid = 0;
        transform.m_HasChanged = 1;
        return true;
    });
}

// ---- Repair ------------------------------------------------------------------------------------

void MergeTransformInto(Transform& source, Transform& target, bool copyValues)
{
    // A rectangle transform listens whatever it merges.
    if (!IsRectTransform(target))
        target.m_WantsTransformChanged = source.m_WantsTransformChanged;

    // A target without a parent takes over the source's very slot, so the sibling order stays. A
    // target that has a parent keeps it, and the source's entry is simply removed.
    if (Transform* parent = source.GetParent())
    {
        source.m_Father = nullptr;
        int index = FindChild(parent->m_Children, &source);
        if (index >= 0)
        {
            if (target.GetParent() == nullptr)
            {
                parent->m_Children[(size_t)index] = &target;
                target.m_Father = parent;
            }
            else
                parent->m_Children.erase(parent->m_Children.begin() + index);
        }
    }

    // The children move over in order, behind those the target already has. Links that do not
    // resolve and children the target already lists are skipped, so none is listed twice.
    for (size_t i = 0; i < source.m_Children.size(); ++i)
    {
        Transform* child = source.m_Children[i].Resolve();
        if (child == nullptr || FindChild(target.m_Children, child) >= 0)
            continue;
        child->m_Father = &target;
        target.m_Children.push_back(LazyObjectPtr<Transform>(child));
    }
    // Emptied so that the source no longer lists children whose father is now the target.
    source.m_Children.clear_dealloc();

    if (copyValues)
    {
        target.m_LocalPosition = source.m_LocalPosition;
        // A rectangle transform's place also depends on its anchored position, so x and y are
        // handed to the hooks as well.
        if (IsRectTransform(target))
            if (const RectTransformHooks* hooks = GetRectTransformHooks())
                hooks->setAnchoredPosition(target, source.m_LocalPosition.x, source.m_LocalPosition.y);
        target.m_LocalRotation = source.m_LocalRotation;
        target.m_LocalScale = source.m_LocalScale;
        // Only noted as pending: messages go out, and the target's cached matrix is dropped, with
        // its next notification.
        target.m_PendingChangeMask |= kPositionRotationScaleChanged;
        target.RecomputeScaleKind();
    }
}

void SetRectTransformHooks(const RectTransformHooks* hooks)
{
    s_RectTransformHooks.store(hooks, std::memory_order_release);
}

const RectTransformHooks* GetRectTransformHooks()
{
    return s_RectTransformHooks.load(std::memory_order_acquire);
}

// ---- Repair after loading ------------------------------------------------------------------

namespace
{
// An infinity or not-a-number (all exponent bits set) becomes 0.
void ZeroIfNotFinite(float& value)
{
    // Looks at the exponent bits: infinity is 0x7f800000 and is caught, while 1.0 is 0x3f800000
    // and passes. The bytes are copied because reading a float through an integer pointer is
    // undefined.
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    if ((bits & 0x7f800000u) == 0x7f800000u)
        value = 0.0f;
}
}

// Repairs values and links after loading. The father links decide: a transform missing from its
// father's list is added, and a listed child that names another father is struck off.
void Transform::CheckConsistency()
{
    Super::CheckConsistency();

    float* values[10] = {&m_LocalRotation.x, &m_LocalRotation.y, &m_LocalRotation.z, &m_LocalRotation.w,
                         &m_LocalPosition.x, &m_LocalPosition.y, &m_LocalPosition.z,
                         &m_LocalScale.x,    &m_LocalScale.y,    &m_LocalScale.z};
    for (float* value : values)
        ZeroIfNotFinite(*value);
    // Must follow the zeroing. A rotation of four bad values is all zeros by now and becomes the
    // identity; with one bad value, the others are scaled back to unit length.
    m_LocalRotation = NormalizeSafe(m_LocalRotation);

    if (Transform* father = GetParent())
    {
        if (FindChild(father->m_Children, this) < 0)
            father->m_Children.push_back(LazyObjectPtr<Transform>(this));
    }

    size_t index = 0;
    // The index moves on only past an entry that is kept. After an erase the next entry has slid
    // into the same place and must be looked at there.
    while (index < m_Children.size())
    {
        Transform* child = m_Children[index].Resolve();
        if (child == nullptr)
        {
            ReportLogMessage("CheckConsistency: Transform child can't be loaded", 0, "", __LINE__, kLogModeError,
                             GetInstanceID(), 0);
            m_Children.erase(m_Children.begin() + index);
            continue;
        }
        if (child->GetParent() != this)
        {
            m_Children.erase(m_Children.begin() + index);
            ReportLogMessage("CheckConsistency: Transform child has another parent", 0, "", __LINE__, kLogModeError,
                             child->GetInstanceID(), 0);
            continue;
        }
        bool removedRepeats = false;
        size_t later = index + 1;
        while (later < m_Children.size())
        {
            // The first link is kept and the later ones go, so A, B, A becomes A, B. The message
            // appears once per child, however many links were removed.
            if (m_Children[later].Resolve() == child)
            {
                m_Children.erase(m_Children.begin() + later);
                removedRepeats = true;
            }
            else
                ++later;
        }
        if (removedRepeats)
            ReportLogMessage("CheckConsistency: Transform child is linked multiple times to parent; removed extraneous "
                             "links from parent",
                             0, "", __LINE__, kLogModeError, child->GetInstanceID(), 0);
        ++index;
    }
}

// ---- Lookup by path ------------------------------------------------------------------------

namespace
{
// Shared by all lookups, including those that FindGameObjectByPath starts.
int s_FindByPathDepth = 0;
// Each path component takes a nested call, so a path with far more components than this ends as
// not found instead of exhausting the stack.
const int kMaxFindByPathDepth = 2000;

// Counts a lookup as open for as long as its function runs, on every way out. The counter is a
// plain variable, so lookups must not run on several threads at once.
struct FindByPathDepthScope
{
    FindByPathDepthScope() { ++s_FindByPathDepth; }
    ~FindByPathDepthScope() { --s_FindByPathDepth; }
    bool TooDeep() const { return s_FindByPathDepth > kMaxFindByPathDepth; }
};

// A child without a game object gives an empty name, which FindByPath never matches, because it
// compares only components of at least one character.
const char* GameObjectNameOf(Transform& transform)
{
    GameObject* gameObject = transform.GetGameObject();
    return gameObject != nullptr ? gameObject->GetName() : "";
}

Transform* MatchGameObjectPath(const char* path, GameObject& gameObject, bool rooted)
{
    const char* name = gameObject.GetName();
    size_t nameLength = std::strlen(name);
    // Only the name's own characters are compared: a name that is a prefix of the first
    // component matches too (the terminating zero of a shorter path stops the match).
    if (std::strncmp(name, path, nameLength) != 0)
        return nullptr;
    Transform* transform = gameObject.GetTransform();
    if (transform == nullptr || (rooted && transform->GetParent() != nullptr))
        return nullptr;
    const char* rest = path + nameLength;
    if (*rest == '/')
        ++rest;
    if (*rest == '\0')
        return gameObject.IsActiveInHierarchy() ? transform : nullptr;
    // FindByPath pays no heed to activity, so the object at the end of the path is tested below.
    // Since that test is for activity in the hierarchy, it covers the ancestors too.
    Transform* found = transform->FindByPath(rest);
    if (found == nullptr)
        return nullptr;
    GameObject* foundGameObject = found->GetGameObject();
    return foundGameObject != nullptr && foundGameObject->IsActiveInHierarchy() ? found : nullptr;
}
}

// Resolves one component here and leaves the rest to the transform it leads to. Inactive objects
// are found as well. An empty path gives the transform itself, so "a/" finds the same child as
// "a".
Transform* Transform::FindByPath(const char* path)
{
    FindByPathDepthScope depth;
    if (depth.TooDeep() || path == nullptr)
        return nullptr;
    if (*path == '\0')
        return this;

    const char* slash = std::strchr(path, '/');
    size_t componentLength = slash != nullptr ? (size_t)(slash - path) : std::strlen(path);

    if (componentLength == 2 && path[0] == '.' && path[1] == '.')
    {
        Transform* parent = GetParent();
        // Above a root there is nothing, so ".." gives null there, whatever follows it.
        if (slash == nullptr || parent == nullptr)
            return parent;
        return parent->FindByPath(slash + 1);
    }
    // A leading or doubled slash leaves this transform and searches the whole scene. In "a//b" the
    // child a receives "/b", whose slash then admits only root objects.
    if (componentLength == 0)
        return FindGameObjectByPath(path);

    for (int i = 0; i < GetChildCount(); ++i)
    {
        Transform* child = GetChild(i);
        if (child == nullptr)
            continue;
        const char* name = GameObjectNameOf(*child);
        if (std::strlen(name) != componentLength || std::memcmp(name, path, componentLength) != 0)
            continue;
        if (slash == nullptr)
            return child;
        // When the rest is not found below this child, the loop goes on, so a later sibling of the
        // same name still gets its turn.
        if (Transform* found = child->FindByPath(slash + 1))
            return found;
    }
    return nullptr;
}

Transform* FindGameObjectByPath(const char* path)
{
    FindByPathDepthScope depth;
    if (depth.TooDeep() || path == nullptr)
        return nullptr;
    bool rooted = false;
    // A leading slash restricts the first component to objects without a parent; without it, an
    // object at any depth may start the path.
    if (*path == '/')
    {
        rooted = true;
        ++path;
    }
    if (*path == '\0')
        return nullptr;
    Ormel::ActiveGameObjectLists* lists = Ormel::GetGameObjectList();
    if (lists == nullptr)
        return nullptr;
    // Tagged objects are searched first, so of several matches a tagged one wins.
    for (Ormel::GameObjectListNode* head : {&lists->tagged, &lists->untagged})
    {
        // The head is a sentinel of a circular list and owns no object, so the walk starts behind
        // it and ends on coming back to it.
        for (Ormel::GameObjectListNode* node = head->next; node != nullptr && node != head; node = node->next)
        {
            if (node->owner == nullptr)
                continue;
            if (Transform* found = MatchGameObjectPath(path, *node->owner, rooted))
                return found;
        }
    }
    return nullptr;
}

// Matches the signature of the findGameObjectByPath hook for plug-in messages. Inactive objects
// are not found, because matching a path demands an active one.
Object* FindGameObjectForPluginMessage(const char* path)
{
    Transform* transform = FindGameObjectByPath(path);
    return transform != nullptr ? transform->GetGameObject() : nullptr;
}

// ---- Stored form -----------------------------------------------------------------------------

namespace
{
// The meta flags of the three stored local values.
const TransferMetaFlags kTransformValueFlags = 0x800 | 0x200000;
}

// Ten floats without gaps (rotation, position, scale), then the hierarchy links unless the
// transfer leaves them out. Reading recomputes the scale kind and resolves no reference;
// AfterLoad and CheckConsistency follow.
template <class TransferFunction>
void Transform::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The order of these calls is the order of the stored data: 16 bytes of rotation, 12 of
    // position and 12 of scale, 40 in all. Swapping or inserting calls changes the stored layout.
    transfer.Transfer(m_LocalRotation, "m_LocalRotation", kTransformValueFlags);
    transfer.Transfer(m_LocalPosition, "m_LocalPosition", kTransformValueFlags);
    transfer.Transfer(m_LocalScale, "m_LocalScale", kTransformValueFlags);
    // The kind is not stored, so it has to follow the scale just read; otherwise matrices would be
    // built for the scale held before.
    if constexpr (TransferFunction::kIsReading)
        RecomputeScaleKind();
    if (!transfer.IgnoresHierarchyLinks())
    {
        transfer.Transfer(m_Children, "m_Children", kHierarchyLinkFlag | kStrongPPtrMask | kHideInEditorMask);
        transfer.Transfer(m_Father, "m_Father", kHierarchyLinkFlag | kHideInEditorMask);
    }
}

ORMEL_IMPLEMENT_TRANSFER(Transform)
