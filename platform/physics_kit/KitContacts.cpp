// The surfaces of touching shapes: each contact point's friction and restitution from the
// two shapes' materials, combined by the larger of their modes, before the dynamics engine
// turns the points into constraints. The dynamics engine's own contact-added callback runs
// once per new point and would keep a point's first values while it lasts; combining at
// every step lets a material changed while shapes touch act at once, and lets static
// friction give way to dynamic friction when a resting contact starts to slide.

#include <algorithm>
#include <cmath>

#include "platform/physics_kit/KitInternal.h"

namespace physkit
{
namespace
{
float Combine(float a, float b, CombineMode mode)
{
    switch (mode)
    {
    case kCombineMin:
        return std::min(a, b);
    case kCombineMultiply:
        return a * b;
    case kCombineMax:
        return std::max(a, b);
    case kCombineAverage:
    default:
        return (a + b) * 0.5f;
    }
}

bool IsAnisotropic(const MaterialDesc& material)
{
    return (material.flags & kMaterialFlagAnisotropic) != 0;
}

// A material's friction across its direction (or everywhere), or along it.
float Friction(const MaterialDesc& material, bool sliding, bool along)
{
    if (material.flags & kMaterialFlagDisableFriction)
        return 0.0f;
    if (along && IsAnisotropic(material))
        return sliding ? material.dynamicFrictionV : material.staticFrictionV;
    return sliding ? material.dynamicFriction : material.staticFriction;
}

// How near an edge a contact point lies, as the opposite corner's share of the triangle.
const float kEdgeShare = 0.001f;

// A sphere or capsule on a mesh flagged smooth: a contact that comes from an edge between two
// of the mesh's triangles takes the face's normal (facing the other shape), so that the shape
// rolls across the edge as over one surface instead of catching on it. Edges at the mesh's
// border keep their own normal, so that shapes still roll off the mesh.
void SmoothMeshContact(btManifoldPoint& point, const ShapeImpl* shape0, const ShapeImpl* shape1)
{
    auto smooth = [](const ShapeImpl* shape) {
        return shape != nullptr && shape->GetTriangleMeshImpl() != nullptr &&
               (shape->GetMeshFlags() & kMeshShapeSmoothSphereCollisions) != 0;
    };
    auto round = [](const ShapeImpl* shape) {
        return shape != nullptr && (shape->GetType() == kShapeSphere || shape->GetType() == kShapeCapsule);
    };
    const bool meshIs0 = smooth(shape0) && round(shape1);
    if (!meshIs0 && !(smooth(shape1) && round(shape0)))
        return;
    const ShapeImpl& meshShape = meshIs0 ? *shape0 : *shape1;
    TriangleMeshImpl& mesh = *meshShape.GetTriangleMeshImpl();
    const int triangle = meshIs0 ? point.m_index0 : point.m_index1;
    if ((meshIs0 ? point.m_partId0 : point.m_partId1) < 0 || triangle < 0 || (uint32_t)triangle >= mesh.GetTriangleCount())
        return;
    const ActorImpl& actor = meshShape.GetActorImpl();
    btTransform world = actor.ChildWorldTransform(meshShape, actor.GetBody()->getWorldTransform());
    btVector3 corners[3];
    mesh.GetTriangle((uint32_t)triangle, corners);
    btVector3 local = world.invXform(meshIs0 ? point.getPositionWorldOnA() : point.getPositionWorldOnB());
    // The point's barycentric shares: corner k's share is the area of the triangle that the
    // point makes with the opposite edge.
    btVector3 face = (corners[1] - corners[0]).cross(corners[2] - corners[0]);
    float area = face.length2();
    if (!(area > 1e-24f))
        return;
    const std::vector<int32_t>& neighbours = mesh.GetNeighbours();
    bool onInnerEdge = false;
    for (int k = 0; k < 3; ++k)
    {
        const btVector3& a = corners[(k + 1) % 3];
        const btVector3& b = corners[(k + 2) % 3];
        float share = (b - a).cross(local - a).dot(face) / area;
        if (share > kEdgeShare)
            continue;
        // The edge opposite corner k runs from corner k+1 to k+2: slot k+1 of the triangle.
        if (neighbours[(size_t)triangle * 3 + (size_t)((k + 1) % 3)] < 0)
            return;
        onInnerEdge = true;
    }
    if (!onInnerEdge)
        return;
    btVector3 faceNormal = world.getBasis() * mesh.FaceNormal((uint32_t)triangle);
    btVector3 normal = point.m_normalWorldOnB;
    btVector3 smoothed = faceNormal.dot(normal) >= 0.0f ? faceNormal : -faceNormal;
    if (smoothed.fuzzyZero())
        return;
    // The separation measured along the new normal; the point on B stays where it is.
    float distance = point.m_distance1 * normal.dot(smoothed);
    point.m_normalWorldOnB = smoothed;
    point.m_distance1 = distance;
    point.m_positionWorldOnA = point.m_positionWorldOnB + smoothed * distance;
}

btVector3 VelocityAt(const btCollisionObject* object, const btVector3& point)
{
    const btRigidBody* body = btRigidBody::upcast(object);
    if (body == nullptr)
        return btVector3(0, 0, 0);
    return body->getVelocityInLocalPoint(point - body->getCenterOfMassPosition());
}
} // namespace

void KitSolver::CombineMaterials(btPersistentManifold& manifold)
{
    const btCollisionObject* object0 = manifold.getBody0();
    const btCollisionObject* object1 = manifold.getBody1();
    auto* actor0 = static_cast<const ActorImpl*>(object0->getUserPointer());
    auto* actor1 = static_cast<const ActorImpl*>(object1->getUserPointer());
    if (actor0 == nullptr || actor1 == nullptr)
        return;
    // Surfaces slower than the speed at which a body may sleep count as resting.
    float restingSpeed = std::sqrt(GetSdkParameter(kParamSleepLinearVelocitySquared));
    for (int i = 0; i < manifold.getNumContacts(); ++i)
    {
        btManifoldPoint& point = manifold.getContactPoint(i);
        const ShapeImpl* shape0 = actor0->ShapeAtContact(point.m_partId0, point.m_index0, point.getPositionWorldOnA());
        const ShapeImpl* shape1 = actor1->ShapeAtContact(point.m_partId1, point.m_index1, point.getPositionWorldOnB());
        SmoothMeshContact(point, shape0, shape1);
        const MaterialDesc& material0 = m_Scene.MaterialOf(shape0, point.m_partId0, point.m_index0);
        const MaterialDesc& material1 = m_Scene.MaterialOf(shape1, point.m_partId1, point.m_index1);

        const btVector3& normal = point.m_normalWorldOnB;
        btVector3 relative = VelocityAt(object0, point.getPositionWorldOnA()) - VelocityAt(object1, point.getPositionWorldOnB());
        btVector3 tangential = relative - normal * relative.dot(normal);
        bool sliding = tangential.length2() > restingSpeed * restingSpeed;

        CombineMode frictionMode = std::max(material0.frictionCombineMode, material1.frictionCombineMode);
        CombineMode restitutionMode = std::max(material0.restitutionCombineMode, material1.restitutionCombineMode);
        float across = Combine(Friction(material0, sliding, false), Friction(material1, sliding, false), frictionMode);
        point.m_combinedFriction = across;
        point.m_combinedRestitution = Combine(material0.restitution, material1.restitution, restitutionMode);
        point.m_combinedRollingFriction = 0.0f;
        point.m_combinedSpinningFriction = 0.0f;

        // The direction of the first anisotropic surface, in the world, in the contact plane.
        const MaterialDesc* anisotropic = nullptr;
        const ShapeImpl* owner = nullptr;
        const btCollisionObject* ownerObject = nullptr;
        if (IsAnisotropic(material0) && shape0 != nullptr)
        {
            anisotropic = &material0;
            owner = shape0;
            ownerObject = object0;
        }
        else if (IsAnisotropic(material1) && shape1 != nullptr)
        {
            anisotropic = &material1;
            owner = shape1;
            ownerObject = object1;
        }
        if (anisotropic == nullptr)
            continue;
        const ActorImpl* ownerActor = owner == shape0 ? actor0 : actor1;
        btMatrix3x3 basis = ownerActor->ChildWorldTransform(*owner, ownerObject->getWorldTransform()).getBasis();
        btVector3 direction = basis * ToBt(anisotropic->anisotropyDirection);
        btVector3 along = direction - normal * direction.dot(normal);
        if (along.length2() < 1e-6f)
            continue;
        along.normalize();
        float alongFriction = Combine(Friction(material0, sliding, true), Friction(material1, sliding, true), frictionMode);
        m_Anisotropic.push_back(AnisotropicPoint{&point, along, alongFriction, across});
    }
}

void KitSolver::convertContacts(btPersistentManifold** manifolds, int manifoldCount, const btContactSolverInfo& info)
{
    m_Anisotropic.clear();
    for (int i = 0; i < manifoldCount; ++i)
        CombineMaterials(*manifolds[i]);
    int firstContact = m_tmpSolverContactConstraintPool.size();
    btSequentialImpulseConstraintSolver::convertContacts(manifolds, manifoldCount, info);
    if (m_Anisotropic.empty())
        return;

    // Each contact constraint's friction constraints follow at its friction index, one per
    // direction: the friction along a direction d is the ellipse through the two values.
    int directions = (info.m_solverMode & SOLVER_USE_2_FRICTION_DIRECTIONS) ? 2 : 1;
    for (int c = firstContact; c < m_tmpSolverContactConstraintPool.size(); ++c)
    {
        const btSolverConstraint& contact = m_tmpSolverContactConstraintPool[c];
        auto found = std::find_if(m_Anisotropic.begin(), m_Anisotropic.end(), [&](const AnisotropicPoint& point) {
            return point.point == contact.m_originalContactPoint;
        });
        if (found == m_Anisotropic.end())
            continue;
        btVector3 across = found->point->m_normalWorldOnB.cross(found->along);
        for (int k = 0; k < directions; ++k)
        {
            int index = contact.m_frictionIndex + k;
            if (index < 0 || index >= m_tmpSolverContactFrictionConstraintPool.size())
                break;
            btSolverConstraint& friction = m_tmpSolverContactFrictionConstraintPool[index];
            // The direction is kept on the side of each body that moves: a static side's is 0.
            btVector3 d = friction.m_contactNormal1.fuzzyZero() ? -friction.m_contactNormal2 : friction.m_contactNormal1;
            float a = d.dot(found->along) * found->frictionAlong;
            float b = d.dot(across) * found->frictionAcross;
            friction.m_friction = std::sqrt(a * a + b * b);
        }
    }
}
} // namespace physkit
