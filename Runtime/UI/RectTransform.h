#pragma once
// The transform of canvas UI elements: a Transform with an anchored position and anchors.
// It always wants transform-changed messages, tells its hierarchy when it is removed, and
// keeps its world position when re-parented with the world pose kept. The canvas layout
// (rectangles, pivots, sizes) builds on this class.

#include "Runtime/Math/Vector2.h"
#include "Runtime/Scene/Transform.h"

namespace UI
{
class RectTransform : public Transform
{
    ORMEL_DECLARE_OBJECT(RectTransform, Transform)
public:
    explicit RectTransform(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    void SupportedMessagesChanged(uint32_t mask) override;
    // Being destroyed on its own: "OnRectTransformRemoved" to its game object and every
    // descendant's.
    void Deactivate(DeactivateOperation operation) override;

    const Vector2f& GetAnchoredPosition() const { return m_AnchoredPosition; }
    const Vector2f& GetAnchorMin() const { return m_AnchorMin; }
    const Vector2f& GetAnchorMax() const { return m_AnchorMax; }
    void SetAnchors(const Vector2f& anchorMin, const Vector2f& anchorMax);

    // The 16 bytes of rectangle state that re-parenting records and reapplies.
    void RecordBeforeReparent(Vector3f& worldPosition, uint8_t state[16]) const;
    void RestoreAfterReparent(const Vector3f& worldPosition, const uint8_t state[16]);

private:
    friend void RectTransformSetAnchoredPosition(RectTransform& rectTransform, const Vector2f& position);

    Vector2f m_AnchorMin;
    Vector2f m_AnchorMax;
    Vector2f m_AnchoredPosition;
};

// Stores the anchored position and, when it changed, marks the rectangle transform as
// changed and notifies it.
void RectTransformSetAnchoredPosition(RectTransform& rectTransform, const Vector2f& position);
}
