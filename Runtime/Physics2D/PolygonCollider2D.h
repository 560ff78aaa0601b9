#pragma once
// Colliders whose shape is the area that closed outline paths enclose. The 2D library only
// takes convex polygons of at most 8 vertices, so the area is decomposed into convex pieces,
// each a polygon fixture of its own on the same body; a piece the library would refuse (too
// thin, too small) is dropped with shape status 2.

#include "Runtime/Graphics/Sprites/Polygon2D.h"
#include "Runtime/Physics2D/Collider2D.h"

class PolygonColliderBase2D : public Collider2D
{
    ORMEL_DECLARE_OBJECT(PolygonColliderBase2D, Collider2D)
public:
    explicit PolygonColliderBase2D(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    // Nothing without paths or when the first path has fewer than 3 points; the shape
    // status then keeps its value.
    void Create(Rigidbody2D* excluded) override;
    virtual const Polygon2D::Paths& GetPaths() const = 0;

    // The pieces of the paths carried by the shape matrix that the library accepts, as
    // polygon shapes; false when none is left (status 1 is the caller's). A refused piece
    // sets status 2.
    bool DecomposePaths(std::vector<class b2PolygonShape>& shapes, const Matrix4x4f& shapeMatrix);
};

class PolygonCollider2D : public PolygonColliderBase2D
{
    ORMEL_DECLARE_OBJECT(PolygonCollider2D, PolygonColliderBase2D)
    ORMEL_DECLARE_SERIALIZE(PolygonCollider2D)
public:
    explicit PolygonCollider2D(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    // A pentagon of radius 1 whose first point is its top, running clockwise.
    void Reset() override;
    // The sprite's outline, else a pentagon over what the game object shows, else Reset's.
    // The fixtures are not rebuilt.
    void ResetDefaults() override;
    const Polygon2D::Paths& GetPaths() const override { return m_Poly.GetPaths(); }
    Polygon2D& GetPolygon() { return m_Poly; }

    // A regular polygon of n sides with the radii and centre as the only path: the angle
    // starts at 0 (the top) and grows clockwise. The fixtures are not rebuilt.
    void SetRegularPolygon(int sides, float radiusX, float radiusY, float centreX, float centreY);

private:
    Polygon2D m_Poly;
};
