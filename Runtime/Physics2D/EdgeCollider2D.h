#pragma once
// An open line of segments without area. The 2D library's chain shape collides on one side
// only, so each segment becomes a two-sided edge shape with a fixture of its own: a body
// meets the line from either side.

#include "Runtime/Physics2D/Collider2D.h"

// Carries the points through the matrix into output (room for count points), dropping each
// point within 0.0071 of the last kept one. Returns the number kept: 0 when a carried point
// is not finite, since such a point would reach the library's bounds as NaN.
size_t WeldEdgePoints2D(const Vector2f* points, size_t count, const Matrix4x4f& matrix, Vector2f* output);

class EdgeCollider2D : public Collider2D
{
    ORMEL_DECLARE_OBJECT(EdgeCollider2D, Collider2D)
    ORMEL_DECLARE_SERIALIZE(EdgeCollider2D)
public:
    explicit EdgeCollider2D(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    // The points (-0.5, 0), (0.5, 0).
    void Reset() override;
    // A horizontal edge across what the game object shows, at its middle height.
    void ResetDefaults() override;
    void Create(Rigidbody2D* excluded) override;

    // Fewer than 2 points: false and nothing changes. Otherwise stores them and rebuilds.
    bool SetPoints(const Vector2f* points, size_t count);
    const dynamic_array<Vector2f>& GetPoints() const { return m_Points; }

private:
    dynamic_array<Vector2f> m_Points;
};
