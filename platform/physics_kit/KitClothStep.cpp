// A cloth's step, inside its scene's simulate after the bodies moved.
//
// The soft body adds gravity, the cloth's acceleration and pressure, predicts where each
// particle goes and solves the links. Around each of the solver's passes the kit moves the
// particles where its own constraints want them: onto the points they hang from, within their
// distances of their constraint positions and out of their collision spheres, and out of the
// scene's shapes by the cloth's thickness (contacts found once a step at the predicted
// positions, as planes). After the passes: self-collision, friction, the velocities from the
// positions, the pushes on bodies, tearing, and sleep.

#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/physics_kit/KitCloth.h"

namespace physkit
{
namespace
{
// The push of pressure per unit of area when the volume is all gone; a tenth of it holds a
// cloth of unit density up against the earth's gravity.
const float kPressureModulus = 200.0f;
// Splits of particles in one step at the most: a tear runs along the cloth over steps.
const int kMaxSplitsPerStep = 8;

// The point of the triangle nearest p (from the regions of the triangle's plane).
btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c)
{
    // The tests run corner a, corner b, edge ab, corner c, edge ac, edge bc, then the inside, and
    // the first that holds returns. Each dot product measures how far p lies along ab or ac from
    // one corner, so no square root or plane normal is needed.
    const btVector3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0.0f && d2 <= 0.0f)
        return a;
    const btVector3 bp = p - b;
    const float d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0.0f && d4 <= d3)
        return b;
    // vc, vb and va are the unnormalised weights of c, b and a at p's projection onto the plane. A
    // weight of zero or less puts the projection on or beyond the edge opposite that corner. With
    // a (0,0,0), b (1,0,0), c (0,1,0) and p (0.5,-1,0), vc is -1 and the answer is halfway along
    // ab.
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f)
        return a + ab * (d1 / (d1 - d3));
    const btVector3 cp = p - c;
    const float d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0.0f && d5 <= d6)
        return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f)
        return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Reached only when the projection lies inside. For the same triangle and p (0.25,0.25,1), va
    // is 0.5 and vb and vc are 0.25, which gives (0.25,0.25,0).
    const float denominator = va + vb + vc;
    // The negated comparison also catches a NaN, so the division below never sees a zero or
    // undefined sum.
    if (!(std::fabs(denominator) > 0.0f))
        return a;
    return a + ab * (vb / denominator) + ac * (vc / denominator);
}

// The nearest triangle of a mesh to a point, in the mesh's frame.
class NearestTriangle final : public btTriangleCallback
{
public:
    NearestTriangle(const btVector3& point, const btVector3& previous) : m_Point(point), m_Previous(previous) {}
    // Called once for each triangle the mesh finds in the query box. The result does not depend on
    // their order, except that of two equally near triangles the first one met is kept.
    void processTriangle(btVector3* triangle, int, int) override
    {
        const btVector3 nearest = ClosestOnTriangle(m_Point, triangle[0], triangle[1], triangle[2]);
        // Squared distances are enough for comparing; MeshSurface takes the one square root at the
        // end.
        const float distance2 = (m_Point - nearest).length2();
        if (found && distance2 >= bestDistance2)
            return;
        found = true;
        bestDistance2 = distance2;
        point = nearest;
        // The normal is kept at its raw length, twice the triangle's area. MeshSurface normalises
        // it once for the winner and handles a triangle without area there.
        face = (triangle[1] - triangle[0]).cross(triangle[2] - triangle[0]);
    }

    bool found = false;
    float bestDistance2 = 0.0f;
    btVector3 point;
    btVector3 face;

private:
    btVector3 m_Point;
    btVector3 m_Previous;
};

// Works in the mesh's frame and turns the result back to the world at the end. The sign of the
// distance comes from comparing the side of the nearest face the particle was on with the side it
// is on now, since a triangle mesh has no inside to test against.
bool MeshSurface(const btBvhTriangleMeshShape& mesh, const btTransform& world, const btVector3& point,
                 const btVector3& previous, float reach, ShapeSurface& surface)
{
    const btTransform toMesh = world.inverse();
    const btVector3 local = toMesh * point;
    // The previous point goes through the shape's present transform too, so both sides are judged
    // against the same placement of the mesh.
    const btVector3 localPrevious = toMesh * previous;
    const btVector3 extent(reach, reach, reach);
    NearestTriangle nearest(local, localPrevious);
    mesh.processAllTriangles(&nearest, local - extent, local + extent);
    if (!nearest.found)
        return false;
    const float faceLength = nearest.face.length();
    // A sliver without area has no direction of its own; a fixed unit vector keeps the division
    // from producing NaN.
    const btVector3 faceNormal = faceLength > 1e-12f ? nearest.face / faceLength : btVector3(0, 1, 0);
    // The side the particle came from is its outside, even when it has just passed through.
    const float sidePrevious = (localPrevious - nearest.point).dot(faceNormal);
    const float sideNow = (local - nearest.point).dot(faceNormal);
    // Only a particle that lay exactly in the face's plane before falls back on the side it is on
    // now, and one in the plane both times takes the winding's side.
    const float outward = sidePrevious != 0.0f ? (sidePrevious > 0.0f ? 1.0f : -1.0f) : (sideNow >= 0.0f ? 1.0f : -1.0f);
    const float distance = std::sqrt(nearest.bestDistance2);
    btVector3 normal = faceNormal * outward;
    float signedDistance = distance;
    // Having crossed, the particle must go back through the face, so the normal stays the face's.
    // The direction from the nearest point to the particle would push it farther behind. For a
    // floor at height 0, a particle that was at 0.02 and is now at -0.01 gets distance -0.01 and
    // an upward normal.
    if (sideNow * outward < 0.0f)
        signedDistance = -distance;
    else if (distance > 1e-6f)
        normal = (local - nearest.point) / distance;
    surface.point = world * nearest.point;
    // A normal is a direction, so only the rotation applies to it, not the translation.
    surface.normal = world.getBasis() * normal;
    surface.distance = signedDistance;
    // The query box reaches farther at its corners than the reach itself, so a triangle found
    // there can still be too far. A negative distance passes at any depth.
    return signedDistance <= reach;
}
} // namespace

bool FindShapeSurface(const ShapeImpl& shape, const btVector3& point, const btVector3& previous, float reach,
                      ShapeSurface& surface)
{
    if (shape.IsWheel())
        return false;
    const ActorImpl& actor = shape.GetActorImpl();
    // The placement is read from the body as it stands now; the cloth steps after the bodies
    // moved, so contacts are found against their new places.
    const btTransform world = actor.ChildWorldTransform(shape, actor.GetBody()->getWorldTransform());
    const btCollisionShape* collisionShape = const_cast<ShapeImpl&>(shape).GetBtShape();
    if (collisionShape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE)
        return MeshSurface(*static_cast<const btBvhTriangleMeshShape*>(collisionShape), world, point, previous, reach,
                           surface);
    if (!collisionShape->isConvex())
        return false;
    btGjkEpaSolver2::sResults results;
    // The particle enters as a sphere of radius 0, so the result is the distance of the point
    // itself. The cloth's thickness is added later, in AddShapeContacts.
    const float distance =
        btGjkEpaSolver2::SignedDistance(point, 0.0f, static_cast<const btConvexShape*>(collisionShape), world, results);
    // Written so that a NaN distance is refused along with one beyond the reach.
    if (!(distance <= reach) || !std::isfinite(distance))
        return false;
    // Without a usable direction there is no plane to build a contact from, so the particle gets
    // none from this shape in this step.
    const float normalLength = results.normal.length();
    if (!(normalLength > 1e-6f))
        return false;
    surface.point = results.witnesses[0];
    surface.normal = results.normal / normalLength;
    surface.distance = distance;
    return true;
}

// The order matters: forces go in before the prediction, contacts are found at the predicted
// positions, the passes and friction move the positions, and only then are velocities taken from
// them. Bodies are pushed before anything tears, because tearing changes the attachments,
// particles and links that the pushes and contacts refer to.
void ClothImpl::Step(float elapsed)
{
    const int count = m_Body->m_nodes.size();
    if ((m_Desc.flags & kClothStatic) || count == 0 || !(elapsed > 0.0f))
        return;
    if (m_Sleeping)
    {
        if (!WakesForBodies())
            return;
        WakeUp(kDefaultWakeUpCounter);
    }
    m_WorldInfo.m_gravity = (m_Desc.flags & kClothGravity) ? ToBt(m_Scene.GetGravity()) : btVector3(0, 0, 0);
    m_Body->m_cfg.kDP = (m_Desc.flags & kClothDamping) ? m_Desc.dampingCoefficient : 0.0f;
    const btVector3 acceleration = ToBt(m_Desc.externalAcceleration);
    // Added as a velocity, so it acts on light and heavy particles alike, as gravity does.
    if (!acceleration.isZero())
        m_Body->addVelocity(acceleration * elapsed);
    ApplyPressure();
    m_Body->predictMotion(elapsed);
    // Held particles go to where their points are now before any pull is counted. Otherwise the
    // first pass would count the motion of the shape and the prediction as a pull of the cloth.
    ProjectAttachments(false);

    m_Contacts.clear();
    if (!(m_Desc.flags & kClothDisableCollision))
    {
        // The box covers each particle's old and predicted position, so a shape that a fast
        // particle passes within the step is found too.
        btVector3 minimum(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        btVector3 maximum = -minimum;
        for (int i = 0; i < count; ++i)
        {
            const btSoftBody::Node& node = m_Body->m_nodes[i];
            minimum.setMin(node.m_x);
            minimum.setMin(node.m_q);
            maximum.setMax(node.m_x);
            maximum.setMax(node.m_q);
        }
        const btVector3 margin(m_Desc.thickness, m_Desc.thickness, m_Desc.thickness);
        FindContacts(minimum - margin, maximum + margin);
    }

    m_AttachmentPull.assign(m_Attachments.size(), btVector3(0, 0, 0));
    for (uint32_t pass = 0; pass < m_Desc.solverIterations; ++pass)
    {
        // The kit's own projections follow each pass, so the next pass spreads their corrections
        // along the links. Contacts come last and win over constraint positions where the two
        // disagree.
        m_Body->solveConstraints();
        ProjectAttachments(true);
        ProjectConstraints();
        ProjectContacts();
    }
    // The pull of a pass: what the cloth draws at its points whatever the number of passes.
    for (btVector3& pull : m_AttachmentPull)
        pull /= (float)m_Desc.solverIterations;
    if ((m_Desc.flags & kClothSelfCollision) && m_Desc.selfCollisionThickness > 0.0f)
    {
        // Separating particles can press them into a shape or off their points, so both
        // projections run once more. The pull is not counted here, since its average has already
        // been taken.
        SeparateSelf();
        ProjectContacts();
        ProjectAttachments(false);
    }
    ApplyFriction();
    // The projections changed positions without touching velocities, so these are derived anew
    // from the whole movement of the step. A movement of 0.02 in 0.01 seconds with damping 0.25
    // gives a speed of 2 * 0.75 = 1.5.
    const float keep = (1.0f / elapsed) * (1.0f - m_Body->m_cfg.kDP);
    for (int i = 0; i < count; ++i)
    {
        btSoftBody::Node& node = m_Body->m_nodes[i];
        node.m_v = (node.m_x - node.m_q) * keep;
    }
    m_Body->integrateMotion();
    m_Body->updateNormals();
    PushBodies(elapsed);
    TearAttachments();
    if ((m_Desc.flags & kClothTearable) && (m_Mesh->GetFlags() & kClothMeshTearable))
        Tear();
    UpdateSleep(elapsed);
    // Set after UpdateSleep, so the step in which the cloth falls asleep still has its final
    // positions handed to the host.
    MarkMoved();
}

// Compares the present volume with the target and adds an even push to each triangle's corners. It
// must run before predictMotion, which turns the gathered forces into motion. A cloth whose rest
// volume is practically zero, such as a flat sheet, gets no pressure.
void ClothImpl::ApplyPressure()
{
    if (!(m_Desc.flags & kClothPressure) || !(m_Desc.pressure > 0.0f) || !(std::fabs(m_RestVolume) > 1e-12f))
        return;
    struct Positions
    {
        const btSoftBody::tNodeArray& nodes;
        const btVector3& operator[](uint32_t i) const { return nodes[(int)i].m_x; }
    } positions{m_Body->m_nodes};
    const float target = m_Desc.pressure * m_RestVolume;
    const float volume = TriangleVolume(positions, m_Triangles);
    // Target and volume carry the same sign for either winding, so the quotient is positive when
    // the cloth is too small and negative when it is too large. With a target of 2 and a volume of
    // 1.8 the push is 200 * 0.2 / 2 = 20 per unit of area. The clamp bounds it when the cloth is
    // turned inside out or blown far past its target.
    const float pressure = std::clamp(kPressureModulus * (target - volume) / target, -kPressureModulus, kPressureModulus);
    // The winding decides which way the faces look: the push goes out of the volume.
    const float outward = m_RestVolume > 0.0f ? 1.0f : -1.0f;
    for (size_t t = 0; t + 2 < m_Triangles.size(); t += 3)
    {
        const uint32_t* tri = &m_Triangles[t];
        const btVector3 area = (positions[tri[1]] - positions[tri[0]]).cross(positions[tri[2]] - positions[tri[0]]) * 0.5f;
        // A third of the triangle's push goes to each corner: at 20 per unit, an area of 0.03
        // gives 0.6 in all and 0.2 per particle.
        const btVector3 force = area * (pressure * outward / 3.0f);
        for (int k = 0; k < 3; ++k)
            m_Body->addForce(force, (int)tri[k]);
    }
}

bool ClothImpl::MeetsShape(const ShapeImpl& shape) const
{
    // Each group number becomes a mask with a single bit, so group 3 gives 8.
    return shape.IsSolid() && m_Scene.GroupMasksCollide(1u << m_Desc.collisionGroup, 1u << shape.GetGroup());
}

// Gathers the shapes first and tests particles after the scene's walk is over. An actor in the box
// may have shapes outside it, so each shape's own bounds are checked as well.
void ClothImpl::FindContacts(const btVector3& minimum, const btVector3& maximum)
{
    m_NearShapes.clear();
    m_Scene.ForEachActorInBox(minimum, maximum, [this, &minimum, &maximum](ActorImpl& actor) {
        for (const ShapeImpl* shape : actor.GetShapeImpls())
        {
            if (!MeetsShape(*shape))
                continue;
            const Bounds bounds = shape->GetWorldBounds();
            if (bounds.min.x > maximum.x() || bounds.min.y > maximum.y() || bounds.min.z > maximum.z() ||
                bounds.max.x < minimum.x() || bounds.max.y < minimum.y() || bounds.max.z < minimum.z())
                continue;
            m_NearShapes.push_back(shape);
        }
    });
    for (const ShapeImpl* shape : m_NearShapes)
        AddShapeContacts(*shape);
}

void ClothImpl::AddShapeContacts(const ShapeImpl& shape)
{
    const Bounds bounds = shape.GetWorldBounds();
    for (int i = 0; i < m_Body->m_nodes.size(); ++i)
    {
        // What hangs on a shape is held there, not pushed off it.
        if (m_Held[(size_t)i])
            continue;
        const btSoftBody::Node& node = m_Body->m_nodes[i];
        // A particle meets what lies within its thickness and the way it moves in the step.
        const float reach = m_Desc.thickness + (node.m_x - node.m_q).length();
        const btVector3& x = node.m_x;
        if (x.x() < bounds.min.x - reach || x.y() < bounds.min.y - reach || x.z() < bounds.min.z - reach ||
            x.x() > bounds.max.x + reach || x.y() > bounds.max.y + reach || x.z() > bounds.max.z + reach)
            continue;
        ShapeSurface surface;
        if (!FindShapeSurface(shape, x, node.m_q, reach, surface))
            continue;
        // The thickness goes into the plane's offset, so the projection needs just one dot
        // product. Contacts within reach but not yet touching are kept too, because a later pass
        // may draw the particle into them.
        m_Contacts.push_back(Contact{(uint32_t)i, &shape, surface.normal, surface.point,
                                     surface.normal.dot(surface.point) + m_Desc.thickness, 0.0f});
    }
}

// Only ever pushes outwards. On a floor at height 0 with thickness 0.02, a particle at -0.03 has
// depth 0.05 and is lifted to 0.02. The sum in pushed marks the contact as touched for
// ApplyFriction and gives PushBodies its displacement.
void ClothImpl::ProjectContacts()
{
    for (Contact& contact : m_Contacts)
    {
        btVector3& x = m_Body->m_nodes[(int)contact.particle].m_x;
        const float depth = contact.offset - contact.normal.dot(x);
        if (depth > 0.0f)
        {
            x += contact.normal * depth;
            contact.pushed += depth;
        }
    }
}

void ClothImpl::ProjectAttachments(bool countPull)
{
    for (size_t a = 0; a < m_Attachments.size(); ++a)
    {
        const Attachment& attachment = m_Attachments[a];
        btVector3& x = m_Body->m_nodes[(int)attachment.particle].m_x;
        const btVector3 target = AttachmentPoint(attachment);
        // Measured before the particle is put back, as after that the difference is gone.
        // m_AttachmentPull runs parallel to m_Attachments and must have the same length.
        if (countPull)
            m_AttachmentPull[a] += x - target;
        x = target;
    }
}

void ClothImpl::ProjectConstraints()
{
    const size_t count = (size_t)m_Body->m_nodes.size();
    // The arrays are read by particle index, so a set that does not cover exactly the present
    // particles is left out as a whole.
    if (m_ConstrainPositions.size() != count || m_Coefficients.size() != count)
        return;
    // Normals are optional. Without them the distance limit is centred on the constraint position
    // itself and the collision spheres are skipped, having no direction to lie in.
    const bool normals = m_ConstrainNormals.size() == count;
    for (size_t i = 0; i < count; ++i)
    {
        if (m_Held[i])
            continue;
        const ClothConstrainCoefficients& c = m_Coefficients[i];
        const btVector3& anchor = m_ConstrainPositions[i];
        const btVector3 normal = normals ? m_ConstrainNormals[i] : btVector3(0, 0, 0);
        btVector3& x = m_Body->m_nodes[(int)i].m_x;
        // FLT_MAX stands for no limit.
        if (c.maxDistance < FLT_MAX)
        {
            // The bias shifts the sphere along the normal by a share of its radius: with a limit
            // of 0.1 and a bias of 0.5 the centre lies 0.05 out from the constraint position. A
            // limit of 0 pins the particle to that position.
            const btVector3 centre = anchor + normal * (c.maxDistanceBias * c.maxDistance);
            const btVector3 away = x - centre;
            const float distance = away.length();
            if (c.maxDistance <= 0.0f)
                x = centre;
            else if (distance > c.maxDistance)
                x = centre + away * (c.maxDistance / distance);
        }
        // The sphere lies behind the constraint position. With a distance of 0.5 and a radius of
        // 0.45 the particle can sink 0.05 before it is pushed out. This comes after the distance
        // limit, so the sphere wins where both cannot hold.
        if (c.collisionSphereDistance > 0.0f && !normal.isZero())
        {
            const btVector3 centre = anchor - normal * c.collisionSphereDistance;
            const btVector3 away = x - centre;
            const float distance = away.length();
            // A particle at the very centre has no direction outwards and leaves along the normal.
            if (distance < c.collisionSphereRadius)
                x = centre + (distance > 1e-6f ? away / distance : normal) * c.collisionSphereRadius;
        }
    }
}

// Shortens the slide over the surface by the friction's share, leaving the motion along the normal
// alone. It works on positions, so it must come before the velocities are derived from them.
void ClothImpl::ApplyFriction()
{
    if (!(m_Desc.friction > 0.0f))
        return;
    for (const Contact& contact : m_Contacts)
    {
        if (!(contact.pushed > 0.0f))
            continue;
        btSoftBody::Node& node = m_Body->m_nodes[(int)contact.particle];
        // The slide is measured against the surface's own motion in the step, so a cloth on a
        // moving body is carried along instead of braked to a stop.
        const btVector3 surfaceMotion = contact.shape->GetActorImpl().VelocityAt(contact.point) * m_Body->m_sst.sdt;
        const btVector3 slide = (node.m_x - node.m_q) - surfaceMotion;
        // With a resting floor, a slide of (0.04, -0.01, 0) and friction 0.5, the part along the
        // floor is 0.04 and the particle goes back by 0.02.
        const btVector3 along = slide - contact.normal * contact.normal.dot(slide);
        node.m_x -= along * m_Desc.friction;
    }
}

// Pushes apart particles closer than the self-collision thickness. The cells have that thickness
// as their side, so the 27 cells around a particle cover everything within it: at a reach of 0.1,
// a particle at 0.25 lies in cell 2 and cells 1 to 3 span 0.1 to 0.4.
void ClothImpl::SeparateSelf()
{
    const float reach = m_Desc.selfCollisionThickness;
    const int count = m_Body->m_nodes.size();
    // Particles by cell of the reach, sorted: the neighbours of a cell are found by search.
    auto cellOf = [reach](const btVector3& x, int dx, int dy, int dz) {
        const int64_t cx = (int64_t)std::floor(x.x() / reach) + dx;
        const int64_t cy = (int64_t)std::floor(x.y() / reach) + dy;
        const int64_t cz = (int64_t)std::floor(x.z() / reach) + dz;
        // Different cells can share a key. That only brings in extra candidates, which the
        // distance test below turns away.
        return (uint64_t)((cx * 73856093) ^ (cy * 19349663) ^ (cz * 83492791));
    };
    std::vector<std::pair<uint64_t, int>> cells((size_t)count);
    for (int i = 0; i < count; ++i)
        cells[(size_t)i] = {cellOf(m_Body->m_nodes[i].m_x, 0, 0, 0), i};
    std::sort(cells.begin(), cells.end());
    for (int i = 0; i < count; ++i)
    {
        btSoftBody::Node& a = m_Body->m_nodes[i];
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dz = -1; dz <= 1; ++dz)
                {
                    const uint64_t key = cellOf(a.m_x, dx, dy, dz);
                    // The comparison looks at the key alone, so the -1 in the searched pair has no
                    // effect.
                    auto range = std::equal_range(cells.begin(), cells.end(), std::make_pair(key, -1),
                                                  [](const auto& l, const auto& r) { return l.first < r.first; });
                    for (auto it = range.first; it != range.second; ++it)
                    {
                        const int j = it->second;
                        // Each pair is handled from its lower index, which also keeps a particle
                        // from meeting itself.
                        if (j <= i)
                            continue;
                        btSoftBody::Node& b = m_Body->m_nodes[j];
                        const float inverseMasses = a.m_im + b.m_im;
                        if (!(inverseMasses > 0.0f))
                            continue;
                        // Neighbours closer at rest than the thickness keep their rest distance.
                        const float least =
                            std::min(reach, (m_RestPositions[(size_t)i] - m_RestPositions[(size_t)j]).length());
                        const btVector3 apart = b.m_x - a.m_x;
                        const float distance = apart.length();
                        // Two particles in the same place have no direction to part in and are
                        // left as they are.
                        if (!(distance < least) || !(distance > 1e-9f))
                            continue;
                        // The missing distance is shared by inverse mass, so the heavier one moves
                        // less and one with inverse mass 0 stays. With inverse masses 1 and 3 and
                        // 0.02 missing, a moves 0.005 and b moves 0.015.
                        const btVector3 push = apart * ((least - distance) / distance / inverseMasses);
                        a.m_x -= push * a.m_im;
                        b.m_x += push * b.m_im;
                    }
                }
    }
}

void ClothImpl::PushBodies(float elapsed)
{
    // The body takes what the particle was moved by, shared by their masses (the body's as
    // seen at the point along the push), so that neither side overshoots in a step.
    // Several particles pushing one body share it: each takes its part of the body's mass.
    struct Push
    {
        const ShapeImpl* shape;
        btVector3 displacement;
        float particleMass;
        float coefficient;
        btVector3 at;
    };
    std::vector<Push> pushes;
    if ((m_Desc.flags & kClothCollisionTwoWay) && m_Desc.collisionResponseCoefficient > 0.0f)
        for (const Contact& contact : m_Contacts)
            if (contact.pushed > 0.0f)
                pushes.push_back(Push{contact.shape, contact.normal * -contact.pushed, m_Masses[contact.particle],
                                      m_Desc.collisionResponseCoefficient, contact.point});
    for (size_t a = 0; a < m_Attachments.size(); ++a)
        if (m_Attachments[a].flags & kClothAttachmentTwoWay)
            pushes.push_back(Push{m_Attachments[a].shape, m_AttachmentPull[a], m_Masses[m_Attachments[a].particle],
                                  m_Desc.attachmentResponseCoefficient, AttachmentPoint(m_Attachments[a])});
    std::unordered_map<const ActorImpl*, int> shares;
    // Counted before any impulse is applied, so each push on a body is divided by the same number
    // whatever the order.
    for (const Push& p : pushes)
        ++shares[&p.shape->GetActorImpl()];
    for (const Push& p : pushes)
    {
        auto& actor = const_cast<ActorImpl&>(p.shape->GetActorImpl());
        const float length = p.displacement.length();
        if (!actor.IsDynamic() || actor.IsKinematic() || !(length > 0.0f) || !(p.particleMass > 0.0f))
            continue;
        const btVector3 direction = p.displacement / length;
        // The impulse denominator is the body's inverse mass as felt at the point, rotation
        // included. Multiplying it by the number of pushes treats each as acting on an equal part
        // of the body.
        const float bodyShare = actor.GetBody()->computeImpulseDenominator(p.at, direction) * (float)shares[&actor];
        // A displacement of 0.01 in 0.02 seconds is a speed of 0.5. With a particle mass of 0.1, a
        // denominator of 0.5 and four pushes, the impulse is 0.5 / (10 + 2), about 0.042, times
        // the coefficient.
        const btVector3 impulse = direction * (length / elapsed / (1.0f / p.particleMass + bodyShare) * p.coefficient);
        actor.AddForceAtPosition(FromBt(impulse), FromBt(p.at), kImpulse, true);
    }
}

void ClothImpl::TearAttachments()
{
    // The cloth drew the particle farther from its point within the step than its links may
    // stretch: the cloth next to it is stretched past the factor, and it lets go.
    std::vector<float> shortest;
    bool torn = false;
    // Walks backwards so that erasing an entry does not shift those still to be visited.
    for (size_t a = m_Attachments.size(); a-- > 0;)
    {
        const Attachment& attachment = m_Attachments[a];
        if (!(attachment.flags & kClothAttachmentTearable))
            continue;
        // Filled at the first tearable attachment, so a cloth without any does not pay for the
        // walk over the links.
        if (shortest.empty())
        {
            shortest.assign((size_t)m_Body->m_nodes.size(), FLT_MAX);
            const btSoftBody::Node* first = &m_Body->m_nodes[0];
            for (int l = 0; l < m_Body->m_links.size(); ++l)
            {
                const btSoftBody::Link& link = m_Body->m_links[l];
                if (link.m_bbending)
                    continue;
                for (int k = 0; k < 2; ++k)
                {
                    float& least = shortest[(size_t)(link.m_n[k] - first)];
                    least = std::min(least, (float)link.m_rl);
                }
            }
        }
        // With a factor of 1.5 and a shortest link of 0.1 the particle may be drawn 0.05. The
        // shortest link is taken because it is the first to pass the factor.
        const float allowed = (m_Desc.attachmentTearFactor - 1.0f) * shortest[attachment.particle];
        if (!(m_AttachmentPull[a].length() > allowed))
            continue;
        m_Held[attachment.particle] = 0;
        m_Attachments.erase(m_Attachments.begin() + (std::ptrdiff_t)a);
        // Erased together with the attachment, or the remaining pulls would belong to the wrong
        // ones.
        m_AttachmentPull.erase(m_AttachmentPull.begin() + (std::ptrdiff_t)a);
        torn = true;
    }
    // The masses are worked out once, after the loop, when m_Held already shows every particle
    // that was let go.
    if (torn)
        UpdateMasses();
}

// Splits particles at the ends of overstretched links, the worst first, then brings faces, links
// and masses back in line with the changed triangles. Bending links do not count, since they are
// not edges of the cloth.
void ClothImpl::Tear()
{
    struct Stretch
    {
        uint32_t a, b;
        float ratio;
    };
    std::vector<Stretch> stretches;
    const btSoftBody::Node* first = &m_Body->m_nodes[0];
    for (int l = 0; l < m_Body->m_links.size(); ++l)
    {
        const btSoftBody::Link& link = m_Body->m_links[l];
        if (link.m_bbending || !(link.m_rl > 0.0f))
            continue;
        const float ratio = (link.m_n[0]->m_x - link.m_n[1]->m_x).length() / link.m_rl;
        // Stored as indices, not pointers, because appending a particle can move the whole node
        // array.
        if (ratio > m_Desc.tearFactor)
            stretches.push_back(Stretch{(uint32_t)(link.m_n[0] - first), (uint32_t)(link.m_n[1] - first), ratio});
    }
    if (stretches.empty())
        return;
    std::sort(stretches.begin(), stretches.end(), [](const Stretch& l, const Stretch& r) { return l.ratio > r.ratio; });
    std::vector<uint8_t> split((size_t)m_Body->m_nodes.size(), 0);
    int splits = 0;
    for (const Stretch& stretch : stretches)
    {
        if (splits >= kMaxSplitsPerStep || (uint32_t)m_Body->m_nodes.size() >= ParticleCapacity())
            break;
        // A particle takes part in one split per step. Its triangles have changed since the list
        // was made, so the remaining stretches at it are stale.
        if (split[stretch.a] || split[stretch.b])
            continue;
        const btVector3 direction =
            (m_Body->m_nodes[(int)stretch.b].m_x - m_Body->m_nodes[(int)stretch.a].m_x).normalized();
        // Tries the end a first, with the triangles towards b moving away. If all its triangles
        // lie on one side, the end b is tried with the direction turned round.
        if (SplitParticle(stretch.a, direction))
            split[stretch.a] = 1;
        else if (SplitParticle(stretch.b, -direction))
            split[stretch.b] = 1;
        else
            continue;
        ++splits;
    }
    if (splits == 0)
        return;
    // The splits changed m_Triangles but not the faces, which still point at the old particles;
    // each is set again from the triangle it stands for.
    for (int f = 0; f < m_Body->m_faces.size(); ++f)
        for (int k = 0; k < 3; ++k)
            m_Body->m_faces[f].m_n[k] = &m_Body->m_nodes[(int)m_Triangles[(size_t)m_FaceTriangles[(size_t)f] * 3 + (size_t)k]];
    RebuildLinks();
    UpdateMasses();
    m_Body->updateNormals();
}

bool ClothImpl::SplitParticle(uint32_t particle, const btVector3& direction)
{
    if ((uint32_t)m_Body->m_nodes.size() >= ParticleCapacity())
        return false;
    // A copy, not a reference, since appendNode below may move the nodes.
    const btSoftBody::Node source = m_Body->m_nodes[(int)particle];
    const float plane = source.m_x.dot(direction);
    std::vector<size_t> moving;
    bool staying = false;
    for (size_t t = 0; t + 2 < m_Triangles.size(); t += 3)
    {
        const uint32_t* tri = &m_Triangles[t];
        if (tri[0] != particle && tri[1] != particle && tri[2] != particle)
            continue;
        const btVector3 centre =
            (m_Body->m_nodes[(int)tri[0]].m_x + m_Body->m_nodes[(int)tri[1]].m_x + m_Body->m_nodes[(int)tri[2]].m_x) /
            3.0f;
        if (centre.dot(direction) > plane)
            moving.push_back(t);
        else
            staying = true;
    }
    // Both sides need a triangle: otherwise the split would leave one of the two particles without
    // any, and nothing would open.
    if (moving.empty() || !staying)
        return false;
    const uint32_t added = (uint32_t)m_Body->m_nodes.size();
    // The mass is 0 for now, which Bullet treats as immovable; Tear calls UpdateMasses once all
    // splits are done.
    m_Body->appendNode(source.m_x, 0.0f);
    btSoftBody::Node& node = m_Body->m_nodes[(int)added];
    // The new particle takes over the old one's motion and place, so the tear opens from the
    // forces and not from a jump. The per-particle arrays below grow in step with the nodes.
    node.m_q = source.m_q;
    node.m_v = source.m_v;
    node.m_n = source.m_n;
    m_RestPositions.push_back(m_RestPositions[particle]);
    m_Parents.push_back(particle);
    // An attachment stays with the original particle; the new one hangs free.
    m_Held.push_back(0);
    for (size_t t : moving)
        for (int k = 0; k < 3; ++k)
            if (m_Triangles[t + (size_t)k] == particle)
                m_Triangles[t + (size_t)k] = added;
    return true;
}

void ClothImpl::UpdateSleep(float elapsed)
{
    const float speed = SleepSpeed();
    float fastest2 = 0.0f;
    for (int i = 0; i < m_Body->m_nodes.size(); ++i)
        fastest2 = std::max(fastest2, m_Body->m_nodes[i].m_v.length2());
    // One fast particle keeps the whole cloth awake. The counter is raised to the delay but never
    // lowered here, so a longer time given by WakeUp still holds.
    if (fastest2 >= speed * speed)
    {
        m_WakeCounter = std::max(m_WakeCounter, kSleepDelay);
        return;
    }
    // Reached only when all particles are slow, so the cloth has to stay quiet until the counter
    // runs out.
    m_WakeCounter -= elapsed;
    if (m_WakeCounter <= 0.0f)
        PutToSleep();
}

// Tells whether an awake dynamic body that the cloth would collide with is near its bounds. It is
// a coarse test of boxes, so a body that passes close by can wake the cloth without touching it.
bool ClothImpl::WakesForBodies() const
{
    if (m_Desc.flags & kClothDisableCollision)
        return false;
    const Bounds bounds = GetWorldBounds();
    const btVector3 margin(m_Desc.thickness, m_Desc.thickness, m_Desc.thickness);
    bool wakes = false;
    m_Scene.ForEachActorInBox(ToBt(bounds.min) - margin, ToBt(bounds.max) + margin, [this, &wakes](ActorImpl& actor) {
        // The walk over the actors is not cut short, so once an answer is found the remaining ones
        // return at once.
        if (wakes || !actor.IsDynamic() || !actor.IsAwake())
            return;
        for (const ShapeImpl* shape : actor.GetShapeImpls())
            if (MeetsShape(*shape))
                wakes = true;
    });
    return wakes;
}
} // namespace physkit
