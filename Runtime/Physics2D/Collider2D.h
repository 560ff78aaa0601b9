#pragma once
// The abstract component that gives a game object a solid or trigger outline in the 2D world.
// A collider owns no body: its fixtures sit on the body of the nearest active Rigidbody2D at
// or above its game object, else on the world's static ground body. Whenever something that
// decides its shapes changes, it destroys all its fixtures and builds them again from its
// stored fields; a live fixture is never edited.

#include <cstdint>

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Scene/Behaviour.h"

class b2Body;
class b2Fixture;
class b2Shape;
struct b2FixtureDef;
class Rigidbody2D;

// Why a collider has the fixtures it has.
enum ColliderShapeStatus2D : int32_t
{
    kShapesMade = 0,
    // No valid shape could be made: the collider has no fixture.
    kNoValidShape = 1,
    // Some convex pieces of a polygon were dropped.
    kSomeShapesDropped = 2
};

class Collider2D : public Behaviour
{
    ORMEL_DECLARE_OBJECT(Collider2D, Behaviour)
    ORMEL_DECLARE_SERIALIZE(Collider2D)
public:
    explicit Collider2D(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    // The fixtures are gone by then (a component is deactivated before it is destroyed);
    // only the list's memory is freed.
    ~Collider2D() override;

    // Values read from a file are checked (CheckStoredValues) before anything builds on them.
    void AfterLoad(AfterLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    // Destroys the fixtures and drops the collider's queued contacts.
    void Deactivate(DeactivateOperation operation) override;
    // Makes the fixtures when there are none.
    void AddToManager() override;
    void RemoveFromManager() override;

    // Builds the shapes of the concrete class from its fields and the shape matrix, then
    // CreateFixtures. Nothing on a missing or inactive game object. The excluded rigid body
    // is one releasing its body, which must not carry the shapes.
    virtual void Create(Rigidbody2D* excluded) = 0;

    // The body that will carry the shapes, and the matrix from the collider's local space
    // into that body's frame.
    b2Body* FindBodyAndShapeMatrix(Rigidbody2D* excluded, Matrix4x4f& shapeMatrix);
    // One fixture per shape of the list, or one from the definition's own shape without a
    // list; material, density, trigger and user data are filled in here.
    void CreateFixtures(b2FixtureDef& definition, b2Body* body, const b2Shape* const* shapes, int shapeCount);
    // Marks the collider's contacts (as rebuilt, or as gone) and destroys every fixture.
    void DestroyFixtures(bool reportAsRebuilt);
    // Destroys the fixtures and, when enabled on an active game object, builds them again.
    void Recreate(bool reportAsRebuilt, Rigidbody2D* excluded);

    void TransformChanged(int mask);
    // The layer changed: the library filters the fixtures' contacts again.
    void LayersChanged();

    bool GetIsTrigger() const { return m_IsTrigger; }
    // A change rebuilds the fixtures when the collider is enabled on an active game object.
    void SetIsTrigger(bool trigger);
    const PPtr<PhysicsMaterial2D>& GetMaterial() const { return m_Material; }
    // Null without fixtures and for fixtures on the ground body.
    Rigidbody2D* GetAttachedRigidbody() const;
    // Whether any fixture's shape contains the world point.
    bool OverlapPoint(const Vector2f& point) const;

    ColliderShapeStatus2D GetShapeStatus() const { return (ColliderShapeStatus2D)m_ShapeStatus; }
    int GetFixtureCount() const { return (int)m_Fixtures.size(); }
    b2Fixture* GetFixture(int index) const { return m_Fixtures[(size_t)index]; }

    // The module stops: the world with every fixture is gone, the list is only emptied.
    void ForgetFixtures();

    // Registers the message handlers: the class's initialisation hook.
    static void InitializeClass();

protected:
    // The concrete class's repair of its stored shape values.
    virtual void CheckStoredValues() {}
    void SetShapeStatus(ColliderShapeStatus2D status) { m_ShapeStatus = status; }
    // Whether the collider has a game object that is active in the hierarchy.
    bool IsActiveForShapes() const;

private:
    PPtr<PhysicsMaterial2D> m_Material;
    bool m_IsTrigger;
    int32_t m_ShapeStatus;
    dynamic_array<b2Fixture*> m_Fixtures;
};

// Whether the points make a convex polygon the library accepts: 3 to 8 points that, welded
// at 0.05 apart, wrap into a hull of 3 to 8 points with edges that are not degenerate and an
// area above 1.1920929e-7. Every polygon passes it before it reaches b2PolygonShape::Set,
// which would otherwise abort on a degenerate set.
bool IsValidPolygonShape2D(const Vector2f* points, int count);
