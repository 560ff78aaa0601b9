#pragma once
// The transform of canvas UI elements: a Transform whose local x and y follow a rectangle laid
// out inside the parent's rectangle by two anchors, an anchored position, a size delta and a
// pivot. Whenever the rectangle's inputs change the local position is derived from them;
// whenever something else moves the transform the anchored position follows. Children that
// are rect transforms are laid out again when their parent's rectangle changes, and every
// element whose rectangle changed hears "OnRectTransformDimensionsChange", descendants before
// their ancestors. It always wants transform-changed messages, tells its hierarchy when it is
// removed, and keeps its size and place on screen when re-parented with the world pose kept.

#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Scene/Transform.h"

namespace UI
{
class RectTransform : public Transform
{
    ORMEL_DECLARE_OBJECT(RectTransform, Transform)
    // After Transform's fields: "m_AnchorMin", "m_AnchorMax", "m_AnchoredPosition",
    // "m_SizeDelta", "m_Pivot", each a "Vector2f" (meta flag 0x200000). Data stored under the
    // former name "m_Position" is read into the anchored position.
    ORMEL_DECLARE_SERIALIZE(RectTransform)
public:
    explicit RectTransform(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~RectTransform() override;

    static void InitializeClass();

    // Transform's step, the layout with its notifications, then the scripts' driven
    // properties are reapplied.
    void AfterLoad(AfterLoadMode mode) override;
    // Transform's reset (with its own message), then the five values' defaults, quietly.
    void Reset() override;
    // With a sprite renderer on the game object: the size (and pivot) of its sprite; (1, 1)
    // without a sprite.
    void ResetDefaults() override;
    void SupportedMessagesChanged(uint32_t mask) override;
    // Destroyed on its own: "OnRectTransformRemoved" to its game object and every
    // descendant's; in every case the scripts' driven properties are reapplied.
    void Deactivate(DeactivateOperation operation) override;

    // ---- The rectangle's inputs ----------------------------------------------------------------
    // Each setter leaves everything alone when both components are approximately the stored
    // ones (ApproximatelyEqualForLayout); otherwise it stores both and runs UpdateAndNotify.
    const Vector2f& GetAnchorMin() const { return m_AnchorMin; }
    const Vector2f& GetAnchorMax() const { return m_AnchorMax; }
    const Vector2f& GetAnchoredPosition() const { return m_AnchoredPosition; }
    const Vector2f& GetSizeDelta() const { return m_SizeDelta; }
    const Vector2f& GetPivot() const { return m_Pivot; }
    void SetAnchorMin(const Vector2f& value);
    void SetAnchorMax(const Vector2f& value);
    void SetAnchoredPosition(const Vector2f& value);
    void SetSizeDelta(const Vector2f& value);
    void SetPivot(const Vector2f& value);

    // ---- Layout ----------------------------------------------------------------------------------
    // The rectangle in this transform's own space (origin at the pivot). All four components
    // zero means not computed yet: it is computed first (which may move the transform, but
    // sends no "OnRectTransformDimensionsChange").
    Rectf GetRect()
    {
        if (m_CachedRect.x == 0.0f && m_CachedRect.y == 0.0f && m_CachedRect.width == 0.0f && m_CachedRect.height == 0.0f)
            UpdateRectAndPosition();
        return m_CachedRect;
    }
    // The rectangle as stored, all zero while not worked out: GetRect without the work.
    const Rectf& GetCachedRect() const { return m_CachedRect; }
    // The rectangle in the parent's space; a parent that is not a rect transform counts as a
    // zero rectangle at the origin. pivotPosition is where the pivot lies in the parent.
    Rectf GetRectInParentSpace(Vector2f& pivotPosition);
    enum UpdateResult
    {
        kLocalPositionChanged = 1,
        kRectChanged = 2
    };
    // Moves the local x and y onto the pivot (mask 0x41 to the hierarchy) and stores the new
    // rectangle; the UpdateResult bits of what changed.
    int UpdateRectAndPosition();
    // The update; when the rectangle changed, the children's layout and then this element's
    // "OnRectTransformDimensionsChange".
    void UpdateAndNotify();
    // "OnTransformChanged": a parent change lays out again; a move made by anything but the
    // layout itself or a sibling reorder carries into the anchored position.
    void OnTransformChanged(int mask);

    // Re-parenting that keeps the world pose: the rectangle and world position before, and
    // their restoration into the new parent's space after.
    void CaptureForReparent(Rectf& rect, Vector3f& worldPosition);
    void RestoreAfterReparent(const Vector3f& worldPosition, const Rectf& rect);

    // How many times any rect transform's rectangle or pivot changed, or one went away (it starts
    // at 1). A copy of a rectangle and pivot taken out of the engine holds as long as this count
    // is the one read before taking it: whoever keeps such a copy needs no word from the element.
    static uint64_t GetRectChangeCount();

    // How many times the placement inputs (anchors, anchored position, size delta, pivot) of a
    // rect transform among this one's children changed, or one came to be a child here, was read
    // or activated (AfterLoad), or was deactivated or destroyed here. A layout group that placed its children and finds the
    // count as it was then knows they still hold what it placed (it compares which children
    // they are itself).
    uint64_t GetChildPlacementChangeCount() const { return m_ChildPlacementChanges; }

    // ---- The rectangle table ---------------------------------------------------------------------
    // Readers that walk many elements at once (a run of graphics rebuilding) read rectangles and
    // pivots from one dense table instead of from each element. An element given a place writes
    // its rectangle and pivot there at every change that moves GetRectChangeCount; the place's
    // serial moves when the element goes away, so a reader that kept (slot, serial) knows the
    // entry is still its element's. Main thread only, like the layout.
    struct RectTableEntry
    {
        // GetRect's rectangle as last stored (all zero: not worked out yet, ask GetRect) and the
        // pivot.
        Rectf rect;
        Vector2f pivot;
        // Odd while an element holds the place.
        uint32_t serial;
        uint32_t unused;
    };
    // This element's place, given on first request; the rectangle is worked out first when it has
    // not been (as GetRect does). -1 when the table is full.
    int32_t GetRectTableSlot();
    // The table and its number of places; valid until the next place is given.
    static const RectTableEntry* GetRectTable(int32_t& count);

    // RectTransform.SendReapplyDrivenProperties(this) of the script API, while scripts run.
    void SendReapplyDrivenProperties();

    // A merged transform's position: stored as the anchored position without a layout pass
    // (the repair sends its own changes).
    void SetAnchoredPositionQuiet(const Vector2f& value)
    {
        m_AnchoredPosition = value;
        CountPlacementChange();
    }

private:
    // The children's layout, depth first; a child whose rectangle did not change is not
    // descended into.
    void UpdateChildren();
    void SetVector(Vector2f& stored, const Vector2f& value);
    // A rectangle or pivot changed: the count moves and the table's entry follows.
    void RectChanged();
    // A placement input changed: the parent's count of its children's changes moves.
    void CountPlacementChange();

    Vector2f m_AnchorMin;
    Vector2f m_AnchorMax;
    Vector2f m_AnchoredPosition;
    Vector2f m_SizeDelta;
    Vector2f m_Pivot;
    Rectf m_CachedRect;
    int32_t m_RectTableSlot = -1;
    uint64_t m_ChildPlacementChanges = 0;
};

// The setters' tolerance: |b - a| < max(0.000001 * max(|a|, |b|), 0.00008), strict.
bool ApproximatelyEqualForLayout(float a, float b);

// The free form the repair and older callers use.
inline void RectTransformSetAnchoredPosition(RectTransform& rectTransform, const Vector2f& position)
{
    rectTransform.SetAnchoredPosition(position);
}
} // namespace UI
