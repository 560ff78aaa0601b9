#pragma once
// The component that places a game object in the scene: a local position, rotation and
// scale relative to a parent transform, and an ordered list of child transforms. Every
// game object has exactly one, so transforms form the scene's hierarchy.
//
// The local-to-world matrix is cached per transform and recomputed only where a change
// invalidated it. Every change is announced down the subtree (SendChanged): caches are
// invalidated, and game objects with a listener hear "OnTransformChanged" with a mask of
// what changed.

#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

// What a scale does to the geometry; the kind of a chain combines its members' kinds.
enum TransformScaleKind : uint8_t
{
    kNoScaleTransform = 0,
    kUniformScaleTransform = 1,
    kNonUniformScaleTransform = 2,
    // Mirrored by an odd number of negative scales (always with 2: kind 6).
    kOddNegativeScaleTransform = 4
};

// What changed; the argument of "OnTransformChanged".
enum TransformChangeMask : uint8_t
{
    kPositionChanged = 1,
    kRotationChanged = 2,
    kScaleChanged = 8,
    kAnimationChanged = 16,
    kParentChanged = 32,
    // Loading, and the canvas rectangle layout.
    kLoadAndLayoutChanged = 64,
    kSiblingOrderChanged = 128,
    kPositionRotationScaleChanged = kPositionChanged | kRotationChanged | kScaleChanged
};

// SetParent's flags.
enum SetParentFlags : uint32_t
{
    kWorldPositionStays = 1,
    kLocalPositionStays = 2
};

class Transform : public Ormel::Component
{
    ORMEL_DECLARE_OBJECT(Transform, Ormel::Component)
    ORMEL_DECLARE_SERIALIZE(Transform)
public:
    typedef dynamic_array<LazyObjectPtr<Transform>> TransformChildren;

    explicit Transform(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~Transform() override;

    void AfterLoad(AfterLoadMode mode) override;
    void Reset() override;
    // The repair after loading: values that are not finite become 0 and the rotation is
    // renormalised; the father lists this transform; child entries that do not resolve,
    // that belong to another parent or that repeat an earlier child are removed, each
    // case logged.
    void CheckConsistency() override;

    // The transform reached by a path of game-object names ("a/b"), or null. "" is this
    // transform, ".." its parent, and a path beginning with "/" is looked up from the roots
    // (FindGameObjectByPath). Names compare byte for byte; activity is not looked at.
    // At most 2000 lookups nest; deeper ones give null.
    Transform* FindByPath(const char* path);
    // 8 when the game object will handle "OnTransformChanged".
    uint32_t GetSupportedMessages() override;
    void SupportedMessagesChanged(uint32_t mask) override;

    // ---- Local values (each setter notifies) --------------------------------------------------
    const Vector3f& GetLocalPosition() const { return m_LocalPosition; }
    const Quaternionf& GetLocalRotation() const { return m_LocalRotation; }
    const Vector3f& GetLocalScale() const { return m_LocalScale; }
    void SetLocalPosition(const Vector3f& position);
    // Normalised first; a rotation of (almost) no length becomes the identity.
    void SetLocalRotation(const Quaternionf& rotation);
    void SetLocalScale(const Vector3f& scale);
    // Degrees; z is applied first, then x, then y.
    void SetLocalEulerAngles(const Vector3f& degrees);
    // Degrees in [0, 360).
    Vector3f GetLocalEulerAngles() const;
    void SetLocalTRSNormalized(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);

    // The animation system's setters: they record what changed in the pending mask and
    // notify nothing; changes below 1e-5 are ignored. FlushChangeMessages sends the
    // pending masks, one notification per changed subtree.
    void SetLocalPositionDeferred(const Vector3f& position);
    void SetLocalRotationDeferred(const Quaternionf& rotation);
    void SetLocalScaleDeferred(const Vector3f& scale);
    void FlushChangeMessages();
    // For the thread that set this transform's deferred values (an animation job): when its
    // pending change needs no message (nothing on its game object listens, its parent and
    // order are unchanged and it has no children to tell), settles it as the flush would and
    // answers true; false when the flush must still send it. Nothing pending answers true.
    bool SettlePendingChangeWithoutMessages();

    // ---- World values -------------------------------------------------------------------------
    Vector3f GetWorldPosition() const;
    // Not renormalised.
    Quaternionf GetWorldRotation() const;
    void GetWorldPositionAndRotation(Vector3f& position, Quaternionf& rotation) const;
    TransformScaleKind GetWorldPositionRotationAndScaleKind(Vector3f& position, Quaternionf& rotation) const;
    // The lossy scale: the diagonal of GetLossyScaleMatrix.
    Vector3f GetWorldScale() const;
    Matrix3x3f GetLossyScaleMatrix() const;
    // R(rotation) * diag(scale), composed down from the root.
    Matrix3x3f GetWorldRotationAndScale() const;

    void SetWorldPosition(const Vector3f& position);
    void SetWorldPositionQuiet(const Vector3f& position);
    void SetWorldRotation(const Quaternionf& rotation);
    void SetWorldRotationUnnormalized(const Quaternionf& rotation);
    void SetWorldRotationQuiet(const Quaternionf& rotation);
    void SetWorldPositionAndRotation(const Vector3f& position, const Quaternionf& rotation);
    void SetWorldPositionAndRotationNoNotify(const Vector3f& position, const Quaternionf& rotation);
    // Moves the transform so that the local point lands on the target.
    void SetWorldPositionOfLocalPoint(const Vector3f& target, const Vector3f& localPoint);
    Vector3f WorldPositionOfLocalPointTarget(const Vector3f& target, const Vector3f& localPoint) const;

    Vector3f TransformPoint(const Vector3f& point) const;
    // Scale components of magnitude up to 1e-5 map to 0 instead of dividing by them.
    Vector3f InverseTransformPoint(const Vector3f& point) const;
    // InverseTransformPoint(a) - InverseTransformPoint(b) for finite points, the same values
    // (but for the sign of a zero), with the ancestors walked once for both and the rotation of
    // an unrotated level left out (a scrolled view's move of the frame).
    Vector3f InverseTransformPointDifference(const Vector3f& a, const Vector3f& b) const;
    Vector3f TransformDirection(const Vector3f& direction) const;
    Vector3f InverseTransformDirection(const Vector3f& direction) const;
    // Rotates about a world axis expressed in the transform's own space; radians.
    void RotateAround(const Vector3f& worldAxis, float angle);

    // ---- Matrices (column by column) ----------------------------------------------------------
    const Matrix4x4f& GetLocalToWorldMatrix();
    // The cached matrix and the chain's combined scale kind, recomputed when invalid.
    TransformScaleKind ComputeLocalToWorld(Matrix4x4f& matrix)
    {
        if (!m_MatrixValid)
            return RecomputeLocalToWorld(matrix);
        matrix = m_CachedLocalToWorld;
        return (TransformScaleKind)m_CachedScaleKind;
    }
    // Asks for what ComputeLocalToWorld reads while the cache is valid (the matrix and its
    // flags, two of the transform's four lines), ahead of its turn. Forced inline: a call to a
    // function that only asks for memory is dropped by the compiler.
    [[gnu::always_inline]] void PrefetchCachedMatrix() const
    {
        __builtin_prefetch(&m_CachedLocalToWorld);
        __builtin_prefetch(&m_CachedLocalToWorld.m_Data[15]);
        __builtin_prefetch(&m_MatrixValid);
    }
    // Asks, for writing, for the lines a local write and its change mark store to (the local
    // values and the flags), ahead of the write: a batch writing many transforms keeps several
    // of their misses in flight instead of waiting on each.
    [[gnu::always_inline]] void PrefetchLocalValuesForWrite() const
    {
        __builtin_prefetch(&m_LocalPosition, 1);
        __builtin_prefetch(&m_PendingChangeMask, 1);
    }
    // The exact inverse, computed without the cache.
    Matrix4x4f GetWorldToLocalMatrix() const;
    Matrix4x4f GetWorldRotationTranslation() const;
    Matrix4x4f GetWorldRotationTranslationInverse() const;
    // The scale-and-shear part of the local-to-world matrix; returns the combined kind.
    TransformScaleKind GetWorldScaleMatrix(Matrix4x4f& scaleMatrix);
    // What renderers use: for non-uniform chains a rotation-translation matrix plus a separate
    // scale matrix, otherwise the full matrix and a uniform scale factor. No cache.
    TransformScaleKind GetRendererMatrixAndScale(Matrix4x4f& matrix, Matrix4x4f& scaleMatrix, float& uniformScale) const;
    // Translation * rotation * scale, the scale left out for kind 0.
    TransformScaleKind GetLocalMatrix(Matrix4x4f& matrix) const;

    // ---- Scale kinds ---------------------------------------------------------------------------
    TransformScaleKind GetScaleKind() const { return (TransformScaleKind)m_ScaleKind; }
    void RecomputeScaleKind();
    static TransformScaleKind ScaleKindOf(const Vector3f& scale);
    // Combines a chain's kinds, nearest first: bits 1 and 2 are ORed, bit 4 flips with each
    // mirrored member, and a non-uniform chain is not uniform.
    static TransformScaleKind CombineScaleKinds(TransformScaleKind kind, TransformScaleKind ancestorKind);
    TransformScaleKind CombineScaleKind() const;

    // ---- Hierarchy ----------------------------------------------------------------------------
    // With kWorldPositionStays the world pose is kept, otherwise the local values. Refused
    // (false) while either parent's game object is being activated, when a game object is
    // being destroyed, and for a parent inside this transform's own subtree.
    bool SetParent(Transform* newParent, uint32_t flags);
    Transform* GetParent() const { return m_Father.Resolve(); }
    // Leaves the parent's child list as this transform is destroyed.
    void DetachFromParent(bool notify);
    void SetAsFirstSibling();
    int GetChildCount() const { return (int)m_Children.size(); }
    // Resolved and stored back.
    Transform* GetChild(int index) { return m_Children[(size_t)index].Resolve(); }
    Transform& GetRoot();
    // True for the transform itself and for each of its ancestors.
    bool IsChildOf(const Transform& other) const;
    int GetDepth() const;

    // Sends to this game object's components, then to each child's subtree in order.
    void SendMessageToHierarchy(const MessageIdentifier& message, MessageData& data);
    void SendBeforeParentChanged();
    void SendChanged(uint32_t mask);
    // Invalidates the cached matrix of this transform and its descendants.
    void InvalidateMatrixCache();

    // A run of AfterLoad calls over many objects (an activation queue runs one). Within a
    // run, a transform's AfterLoad leaves out the subtrees of children whose own AfterLoad
    // has already run in it (they are invalidated and announced already), and the check of
    // the parent chain stops at a transform checked in it: activating a hierarchy costs its
    // size, not its size times its depth. Runs may nest; the outermost one counts.
    static void BeginAfterLoadRun();
    static void EndAfterLoadRun();

    // The change notifications recorded but not yet sent.
    uint8_t GetPendingChangeMask() const { return m_PendingChangeMask; }
    void AddPendingChangeMask(uint8_t mask) { m_PendingChangeMask |= mask; }
    bool GetHasChanged() const { return m_HasChanged != 0; }
    void SetHasChanged(bool changed) { m_HasChanged = changed ? 1 : 0; }
    bool WantsTransformChanged() const { return m_WantsTransformChanged != 0; }
    void SetWantsTransformChanged(uint8_t wants) { m_WantsTransformChanged = wants; }
    bool IsMatrixCacheValid() const { return m_MatrixValid != 0; }
    // Grows (from 1) whenever a transform's valid cached matrix is marked invalid. A copy
    // derived from cached matrices made valid holds while this count stays: the cache is
    // written only while invalid, and the quiet setters change what a later recompute gives,
    // never a valid cache.
    static uint64_t GetMatrixInvalidationCount();
    // Stores a local value without notifying or recording anything: the canvas layout writes
    // the position and scale it derives and sends its own change mask afterwards.
    void SetLocalPositionQuiet(const Vector3f& position) { m_LocalPosition = position; }
    void SetLocalScaleQuiet(const Vector3f& scale) { m_LocalScale = scale; }
    // The rotation normalised, stored the same way (the animator's direct writes).
    void SetLocalRotationQuiet(const Quaternionf& rotation);

    // The hierarchy links as stored: what reading a transform writes and what the repair
    // after loading edits.
    TransformChildren& GetChildrenInternal() { return m_Children; }
    LazyObjectPtr<Transform>& GetFatherInternal() { return m_Father; }

private:
    friend void MergeTransformInto(Transform& source, Transform& target, bool copyValues);

    void SetLocalScaleFromWorldMatrix(const Matrix3x3f& worldRotationAndScale);
    // ComputeLocalToWorld's work while the cached matrix is invalid.
    TransformScaleKind RecomputeLocalToWorld(Matrix4x4f& matrix);
    // Removes this transform from its parent's child list, keeping the others' order.
    void RemoveFromParentChildren();
    // Loaded data may close the parent chain into a loop; the loop is cut here.
    void BreakParentLoop();
    // SendChanged's work on this transform alone; the changes its children hear of.
    uint32_t NotifyChanged(uint32_t mask);
    // SendChanged, leaving out, when asked to, the subtrees whose AfterLoad ran in the
    // current run.
    void SendChangedBelow(uint32_t mask, bool leaveOutLoadedInRun);
    // Whether AfterLoad of this transform has run in the current run.
    bool LoadedInRun() const;
    // The inverse of this level's own translation, rotation and scale.
    Matrix4x4f GetLocalInverseMatrix() const;

    Quaternionf m_LocalRotation;
    Vector3f m_LocalPosition;
    Vector3f m_LocalScale;
    Matrix4x4f m_CachedLocalToWorld;
    uint8_t m_CachedScaleKind;
    uint8_t m_MatrixValid;
    uint8_t m_HasChanged;
    uint8_t m_PendingChangeMask;
    uint8_t m_ScaleKind;
    // 8 or 0, bit 8 of the game object's supported messages; 1 for rectangle transforms.
    uint8_t m_WantsTransformChanged;
    TransformChildren m_Children;
    mutable LazyObjectPtr<Transform> m_Father;
    // The AfterLoad run in which this transform's AfterLoad ran, and the one in which its
    // parent chain was found free of loops (0: none).
    uint32_t m_AfterLoadRun = 0;
    uint32_t m_ParentChainCheckedRun = 0;
};

// The child at index (0 <= index < child count), resolved and stored back.
inline Transform* TransformGetChild(Transform& transform, int index)
{
    return transform.GetChild(index);
}

// The transform of an active game object found by name or path among all active game
// objects (tagged ones first, each list in activation order), or null. A leading "/"
// accepts only game objects without a parent for the first name.
Transform* FindGameObjectByPath(const char* path);
// The game object of FindGameObjectByPath's transform: the lookup that plug-in message
// delivery takes (PluginMessageDeliveryHooks::findGameObjectByPath).
Object* FindGameObjectForPluginMessage(const char* path);

// Merges a duplicate transform component into the one a game object keeps: the target takes
// the source's place under its parent (when it has none), its children and its listener
// flag, and with copyValues its local values.
void MergeTransformInto(Transform& source, Transform& target, bool copyValues);

// What the canvas UI's rectangle transforms add to re-parenting and to the transform repair.
// The UI module installs them; until then rectangle transforms re-parent as transforms do.
struct RectTransformHooks
{
    // Before SetParent changes the parent: the world position and 16 bytes of rectangle state.
    void (*recordBeforeReparent)(Transform& rectTransform, Vector3f& worldPosition, uint8_t state[16]);
    // After a re-parenting that keeps the world pose.
    void (*restoreAfterReparent)(Transform& rectTransform, const Vector3f& worldPosition, const uint8_t state[16]);
    // A merged transform's position becomes the rectangle transform's anchored position.
    void (*setAnchoredPosition)(Transform& rectTransform, float x, float y);
};
// Null removes them. The table must outlive its installation.
void SetRectTransformHooks(const RectTransformHooks* hooks);
const RectTransformHooks* GetRectTransformHooks();
