// Cloths: their descriptors and making, the settings, attachments, constraint data, sleep and
// the receive buffers. The step is in KitClothStep.cpp.

#include "platform/physics_kit/KitCloth.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/physics_kit/KitRecord.h"

namespace physkit
{
namespace
{
// NaN fails both comparisons, so it counts as out of range.
bool InUnit(float value)
{
    return value >= 0.0f && value <= 1.0f;
}

// Strides are checked against this width, and StoreIndex writes the same width, so the two must
// agree on what the flag means.
uint32_t IndexSize(uint32_t flags)
{
    return (flags & kClothMeshData16BitIndices) ? 2u : 4u;
}

void StoreIndex(void* begin, uint32_t stride, uint32_t flags, uint32_t i, uint32_t value)
{
    // The index is widened before the multiplication, so a large buffer's byte offset does not
    // wrap at 32 bits.
    uint8_t* at = static_cast<uint8_t*>(begin) + (size_t)i * stride;
    if (flags & kClothMeshData16BitIndices)
    {
        // Narrowing loses nothing while indices stay at or below 65535. ClothDesc::IsValid and
        // ParticleCapacity both hold 16-bit cloths to 65536 particles for that reason.
        const uint16_t narrow = (uint16_t)value;
        // The copy goes through memcpy because the host chooses the stride, so the destination
        // need not be aligned for the integer type.
        std::memcpy(at, &narrow, sizeof(narrow));
    }
    else
        std::memcpy(at, &value, sizeof(value));
}

void StoreVector(void* begin, uint32_t stride, uint32_t i, const btVector3& value)
{
    // btVector3 carries a fourth component for padding. Only three floats go out, so a 12-byte
    // stride is enough and host data that follows in a wider stride is left alone.
    const float xyz[3] = {value.x(), value.y(), value.z()};
    std::memcpy(static_cast<uint8_t*>(begin) + (size_t)i * stride, xyz, sizeof(xyz));
}

btVector3 LoadVector(const void* begin, uint32_t stride, uint32_t i)
{
    float xyz[3];
    std::memcpy(xyz, static_cast<const uint8_t*>(begin) + (size_t)i * stride, sizeof(xyz));
    return btVector3(xyz[0], xyz[1], xyz[2]);
}

bool IsComputable(const btVector3& v)
{
    return IsComputableLength(v.x()) && IsComputableLength(v.y()) && IsComputableLength(v.z());
}

} // namespace

// ---- Descriptors ------------------------------------------------------------------------------
bool ClothMeshData::IsValid(uint32_t particleCount, uint32_t indexCount) const
{
    // Unknown flag bits are refused rather than ignored.
    if ((flags & ~(uint32_t)kClothMeshData16BitIndices) != 0)
        return false;
    const uint32_t indexSize = IndexSize(flags);
    // Positions are required and need room for each particle the mesh starts with; 12 bytes is
    // three packed floats. More room than that is what lets a tearing cloth grow.
    if (verticesPosBegin == nullptr || verticesPosByteStride < 12 || maxVertices < particleCount)
        return false;
    // Normals are optional, so their stride matters only when a buffer is given.
    if (verticesNormalBegin != nullptr && verticesNormalByteStride < 12)
        return false;
    if (indicesBegin == nullptr || indicesByteStride < indexSize || maxIndices < indexCount)
        return false;
    // Parent indices are optional too, but there is one per particle, so their capacity is
    // measured against the particle count and not the index count.
    if (parentIndicesBegin != nullptr && (parentIndicesByteStride < indexSize || maxParentIndices < particleCount))
        return false;
    return true;
}

// Checks only what can be judged without the mesh or the receive buffers. That lets Adopt run it
// again on a changed copy for each setter.
bool ClothDesc::SettingsValid() const
{
    // Conditions are written as !(x > 0) instead of x <= 0 because every comparison with NaN is
    // false: this form rejects NaN, the other would let it through.
    if (!(thickness > 0.0f) || !IsComputableLength(thickness) || !(selfCollisionThickness >= 0.0f) ||
        !IsComputableLength(selfCollisionThickness) || !(density > 0.0f) || !IsComputableLength(density))
        return false;
    // Bending stiffness may be zero, which means no bending links. Stretching stiffness may not,
    // since it goes unclamped into a material whose stiffness the link constants are divided by.
    if (!InUnit(bendingStiffness) || !(stretchingStiffness > 0.0f && stretchingStiffness <= 1.0f) ||
        !InUnit(dampingCoefficient) || !InUnit(friction) || !InUnit(attachmentResponseCoefficient))
        return false;
    if (!(pressure >= 0.0f) || !IsComputableLength(pressure) || !(collisionResponseCoefficient >= 0.0f) ||
        !IsComputableLength(collisionResponseCoefficient))
        return false;
    if (!(tearFactor >= 1.0f) || !IsComputableLength(tearFactor) || !(attachmentTearFactor >= 1.0f) ||
        !IsComputableLength(attachmentTearFactor))
        return false;
    if (solverIterations == 0 || solverIterations > 64 || !IsFinite(externalAcceleration))
        return false;
    // The sleep velocity needs only to be finite: a negative one is a legal request for the
    // SDK-wide value, as SleepSpeed shows.
    if (!(wakeUpCounter >= 0.0f) || !std::isfinite(wakeUpCounter) || !std::isfinite(sleepLinearVelocity))
        return false;
    return collisionGroup <= 31 && (flags & ~(uint32_t)kClothFlagsAll) == 0;
}

bool ClothDesc::IsValid() const
{
    SdkImpl* sdk = GetKitGlobals().sdk;
    // Order matters: the mesh pointer is looked up among the SDK's own meshes before anything
    // below calls through it.
    if (clothMesh == nullptr || sdk == nullptr || !sdk->OwnsMesh(clothMesh) || !SettingsValid())
        return false;
    if ((flags & kClothTearable) && !(clothMesh->GetFlags() & kClothMeshTearable))
        return false;
    const uint32_t particles = (uint32_t)clothMesh->GetVertices().size();
    // 65536 particles use indices 0 to 65535, the full range of 16 bits, so exactly that many
    // still pass.
    if ((meshData.flags & kClothMeshData16BitIndices) && particles > 65536)
        return false;
    return meshData.IsValid(particles, (uint32_t)clothMesh->GetTriangles().size());
}

// ---- The scene's cloths -----------------------------------------------------------------------
Cloth* SceneImpl::CreateCloth(const ClothDesc& desc)
{
    // Validation happens here and not in the constructor, which uses the descriptor unchecked and
    // has no way to report failure.
    if (!desc.IsValid())
    {
        KIT_ERROR(kErrorInvalidParameter, "CreateCloth: invalid cloth descriptor");
        return nullptr;
    }
    auto* cloth = new ClothImpl(*this, desc);
    m_Cloths.push_back(cloth);
    return cloth;
}

// The scene owns its cloths, so this deletes the object and the caller's reference is dead
// afterwards. A cloth of another scene is reported and left untouched.
void SceneImpl::ReleaseCloth(Cloth& cloth)
{
    // The search compares addresses only, so nothing is read from the cloth until it is known to
    // be in this scene.
    auto it = std::find(m_Cloths.begin(), m_Cloths.end(), &cloth);
    if (it == m_Cloths.end())
    {
        KIT_ERROR(kErrorInvalidOperation, "ReleaseCloth: the cloth is not this scene's");
        return;
    }
    m_Cloths.erase(it);
    delete static_cast<ClothImpl*>(&cloth);
}

Cloth* SceneImpl::GetCloth(int index)
{
    // The sign is tested before the cast to size_t, which would turn -1 into a huge index.
    return index >= 0 && index < (int)m_Cloths.size() ? m_Cloths[(size_t)index] : nullptr;
}

void SceneImpl::StepCloths(float elapsed)
{
    for (ClothImpl* cloth : m_Cloths)
        cloth->Step(elapsed);
}

void SceneImpl::WriteClothResults()
{
    for (ClothImpl* cloth : m_Cloths)
        cloth->WriteResults();
}

// Attachments hold plain pointers to shapes, so this has to run while the shape still exists,
// before it is destroyed.
void SceneImpl::ForgetClothAttachments(const ShapeImpl& shape)
{
    for (ClothImpl* cloth : m_Cloths)
        cloth->ForgetShape(shape);
}

void SceneImpl::ReleaseCloths()
{
    // ReleaseCloth erases the entry, which is what ends the loop. Taking the last one each time
    // means no other entries have to shift.
    while (!m_Cloths.empty())
        ReleaseCloth(*m_Cloths.back());
}

// ---- A cloth ----------------------------------------------------------------------------------
ClothImpl::ClothImpl(SceneImpl& scene, const ClothDesc& desc)
    : m_Scene(scene), m_Mesh(static_cast<ClothMeshImpl*>(desc.clothMesh)), m_Desc(desc), m_Body(nullptr),
      m_StretchMaterial(nullptr), m_BendMaterial(nullptr), m_RestVolume(0.0f), m_WakeCounter(desc.wakeUpCounter),
      m_Sleeping(desc.wakeUpCounter <= 0.0f), m_Moved(true)
{
    userData = desc.userData;
    // The cloth keeps a pointer to the mesh for its whole life; the destructor gives this
    // reference back.
    m_Mesh->AddReference();
    const std::vector<Vec3>& vertices = m_Mesh->GetVertices();
    const size_t count = vertices.size();
    // Rest positions are kept apart from the soft body's nodes, which move. Link lengths, masses
    // and the rest volume are all measured from them.
    for (const Vec3& v : vertices)
        m_RestPositions.push_back(ToBt(v));
    m_Triangles.assign(m_Mesh->GetTriangles().begin(), m_Mesh->GetTriangles().end());
    m_Parents.resize(count);
    // At the start each particle is its own parent.
    for (size_t i = 0; i < count; ++i)
        m_Parents[i] = (uint32_t)i;
    m_Held.assign(count, 0);

    // These unit masses only satisfy the soft body's constructor; UpdateMasses replaces them
    // below.
    std::vector<btScalar> masses(count, 1.0f);
    m_Body = new btSoftBody(&m_WorldInfo, (int)count, m_RestPositions.data(), masses.data());
    // The kit finds the contacts itself; the soft body's own collision would need it in a
    // world of soft bodies.
    m_Body->m_cfg.collisions = 0;
    m_Body->m_cfg.piterations = 1;
    m_Body->getCollisionShape()->setMargin(desc.thickness);
    m_StretchMaterial = m_Body->appendMaterial();
    m_StretchMaterial->m_kLST = desc.stretchingStiffness;
    m_BendMaterial = m_Body->appendMaterial();
    // Bullet divides by the material's stiffness when it computes link constants, so zero is
    // raised to a tiny value. With zero bending stiffness RebuildLinks adds no bending links
    // anyway.
    m_BendMaterial->m_kLST = std::max(desc.bendingStiffness, 1e-6f);
    for (size_t t = 0; t + 2 < m_Triangles.size(); t += 3)
        if (!IsDegenerateTriangle(&m_Triangles[t]))
        {
            m_Body->appendFace((int)m_Triangles[t], (int)m_Triangles[t + 1], (int)m_Triangles[t + 2], m_StretchMaterial);
            // Runs parallel to the body's faces: entry f is the triangle that face f came from. If
            // triangle 1 of three is degenerate, faces 0 and 1 map to triangles 0 and 2.
            m_FaceTriangles.push_back((uint32_t)(t / 3));
        }
    // Links need the materials made above, and UpdateMasses comes after them because it finishes
    // by recomputing the link constants from the new masses.
    RebuildLinks();
    UpdateMasses();
    m_Body->updateNormals();
    m_RestVolume = TriangleVolume(m_RestPositions, m_Triangles);
}

ClothImpl::~ClothImpl()
{
    delete m_Body;
    m_Mesh->RemoveReference();
}

Scene& ClothImpl::GetScene()
{
    return m_Scene;
}

// Throws away all links and derives them again from the current triangles: one stretching link per
// edge, and, when bending is on, one link across each edge shared by two triangles. For triangles
// (0,1,2) and (2,1,3) that gives five stretching links and one bending link, 0 to 3, over the
// shared edge 1-2.
void ClothImpl::RebuildLinks()
{
    m_Body->m_links.resize(0);
    // Each edge once, by its two particles (lower first); the triangles on either side.
    struct EdgeSides
    {
        uint32_t a, b;
        // The corner facing the edge in each triangle. Both entries start as the first triangle's
        // corner, and the second is replaced when another triangle turns up.
        uint32_t opposite[2];
        int sides;
    };
    std::vector<EdgeSides> edges;
    // Maps an edge key to its place in edges. The vector keeps links in triangle order, which the
    // hash map alone would not.
    std::unordered_map<uint64_t, size_t> byKey;
    byKey.reserve(m_Triangles.size());
    for (size_t t = 0; t + 2 < m_Triangles.size(); t += 3)
    {
        const uint32_t* tri = &m_Triangles[t];
        if (IsDegenerateTriangle(tri))
            continue;
        for (int k = 0; k < 3; ++k)
        {
            uint32_t a = tri[k], b = tri[(k + 1) % 3], c = tri[(k + 2) % 3];
            // The lower particle goes in the high 32 bits and the higher one in the low 32, so 7-3
            // and 3-7 give the same key whichever way the triangle winds.
            uint64_t key = (uint64_t)std::min(a, b) << 32 | std::max(a, b);
            auto found = byKey.find(key);
            if (found == byKey.end())
            {
                byKey.emplace(key, edges.size());
                edges.push_back(EdgeSides{std::min(a, b), std::max(a, b), {c, c}, 1});
            }
            else if (edges[found->second].sides == 1)
            {
                // A third triangle on the same edge matches neither branch, so it adds no further
                // sides; the edge bends between its first two triangles only.
                edges[found->second].opposite[1] = c;
                edges[found->second].sides = 2;
            }
        }
    }
    // Both the flag and a stiffness above zero are needed. SetFlags and SetBendingStiffness
    // rebuild the links when their half of this condition changes.
    const bool bending = (m_Desc.flags & kClothBending) != 0 && m_Desc.bendingStiffness > 0.0f;
    auto append = [this](uint32_t a, uint32_t b, btSoftBody::Material* material, bool bend) {
        m_Body->appendLink((int)a, (int)b, material, false);
        btSoftBody::Link& link = m_Body->m_links[m_Body->m_links.size() - 1];
        // appendLink measures the length between the nodes where they are now. A rebuild can
        // happen on a deformed cloth, so the length, and the squared length kept beside it, are
        // overwritten from the rest shape.
        link.m_rl = (m_RestPositions[a] - m_RestPositions[b]).length();
        link.m_c1 = link.m_rl * link.m_rl;
        link.m_bbending = bend ? 1 : 0;
    };
    for (const EdgeSides& edge : edges)
        append(edge.a, edge.b, m_StretchMaterial, false);
    // Edges on the border have one side and get no bending link. Equal opposite corners, as when
    // two triangles cover the same three particles, would link a particle to itself.
    if (bending)
        for (const EdgeSides& edge : edges)
            if (edge.sides == 2 && edge.opposite[0] != edge.opposite[1])
                append(edge.opposite[0], edge.opposite[1], m_BendMaterial, true);
    // The soft body would take its rest lengths from where the particles are now.
    m_Body->m_bUpdateRtCst = false;
    m_Body->updateLinkConstants();
}

void ClothImpl::UpdateMasses()
{
    const size_t count = m_Body->m_nodes.size();
    m_Masses.assign(count, 0.0f);
    for (size_t t = 0; t + 2 < m_Triangles.size(); t += 3)
    {
        const uint32_t* tri = &m_Triangles[t];
        float area = 0.5f * (m_RestPositions[tri[1]] - m_RestPositions[tri[0]])
                                .cross(m_RestPositions[tri[2]] - m_RestPositions[tri[0]])
                                .length();
        for (int k = 0; k < 3; ++k)
            m_Masses[tri[k]] += area * m_Desc.density / 3.0f;
    }
    // A particle on no triangle with area still has some weight.
    const float least = m_Desc.density * 1e-6f;
    for (size_t i = 0; i < count; ++i)
    {
        // The floor keeps the reciprocal on the next line finite.
        m_Masses[i] = std::max(m_Masses[i], least);
        m_Body->m_nodes[(int)i].m_im = 1.0f / m_Masses[i];
    }
    // Link constants depend on the inverse masses at both ends, so they are stale once those
    // change.
    m_Body->updateLinkConstants();
}

// The most particles the host's buffers can describe, which is the tightest of the limits that
// apply. With maxVertices 70000, maxParentIndices 68000 and 16-bit indices the answer is 65536.
uint32_t ClothImpl::ParticleCapacity() const
{
    uint32_t capacity = m_Desc.meshData.maxVertices;
    if (m_Desc.meshData.parentIndicesBegin != nullptr)
        capacity = std::min(capacity, m_Desc.meshData.maxParentIndices);
    if (m_Desc.meshData.flags & kClothMeshData16BitIndices)
        capacity = std::min<uint32_t>(capacity, 65536);
    return capacity;
}

float ClothImpl::SleepSpeed() const
{
    // The SDK parameter holds a squared speed, hence the root. It is raised to zero first because
    // the root of a negative number is NaN.
    return m_Desc.sleepLinearVelocity >= 0.0f ? m_Desc.sleepLinearVelocity
                                             : std::sqrt(std::max(GetSdkParameter(kParamSleepLinearVelocitySquared), 0.0f));
}

// ---- Settings -------------------------------------------------------------------------------
template <class T>
bool ClothImpl::Adopt(T ClothDesc::*field, T value, const char* operation)
{
    ClothDesc changed = m_Desc;
    changed.*field = value;
    if (!changed.SettingsValid())
    {
        KIT_ERROR(kErrorInvalidParameter, "%s: %g is out of range", operation, (double)value);
        return false;
    }
    m_Desc.*field = value;
    return true;
}

void ClothImpl::SetThickness(float thickness)
{
    // The collision margin is a second copy of the thickness and has to follow it.
    if (Adopt(&ClothDesc::thickness, thickness, "Cloth::SetThickness"))
        m_Body->getCollisionShape()->setMargin(thickness);
}

void ClothImpl::SetSelfCollisionThickness(float thickness)
{
    Adopt(&ClothDesc::selfCollisionThickness, thickness, "Cloth::SetSelfCollisionThickness");
}

void ClothImpl::SetBendingStiffness(float stiffness)
{
    // Read before Adopt overwrites the old value; afterwards there would be nothing to compare
    // with.
    const bool hadLinks = m_Desc.bendingStiffness > 0.0f;
    if (!Adopt(&ClothDesc::bendingStiffness, stiffness, "Cloth::SetBendingStiffness"))
        return;
    m_BendMaterial->m_kLST = std::max(stiffness, 1e-6f);
    // Crossing zero in either direction changes whether bending links exist, so the set is
    // rebuilt. Going from 0.2 to 0.5 only changes their strength, and new constants are enough.
    if (hadLinks != (stiffness > 0.0f))
        RebuildLinks();
    else
        m_Body->updateLinkConstants();
}

void ClothImpl::SetStretchingStiffness(float stiffness)
{
    if (!Adopt(&ClothDesc::stretchingStiffness, stiffness, "Cloth::SetStretchingStiffness"))
        return;
    m_StretchMaterial->m_kLST = stiffness;
    m_Body->updateLinkConstants();
}

void ClothImpl::SetDampingCoefficient(float damping)
{
    Adopt(&ClothDesc::dampingCoefficient, damping, "Cloth::SetDampingCoefficient");
}

void ClothImpl::SetFriction(float friction)
{
    Adopt(&ClothDesc::friction, friction, "Cloth::SetFriction");
}

void ClothImpl::SetPressure(float pressure)
{
    Adopt(&ClothDesc::pressure, pressure, "Cloth::SetPressure");
}

void ClothImpl::SetTearFactor(float factor)
{
    Adopt(&ClothDesc::tearFactor, factor, "Cloth::SetTearFactor");
}

void ClothImpl::SetCollisionResponseCoefficient(float coefficient)
{
    Adopt(&ClothDesc::collisionResponseCoefficient, coefficient, "Cloth::SetCollisionResponseCoefficient");
}

void ClothImpl::SetAttachmentResponseCoefficient(float coefficient)
{
    Adopt(&ClothDesc::attachmentResponseCoefficient, coefficient, "Cloth::SetAttachmentResponseCoefficient");
}

void ClothImpl::SetAttachmentTearFactor(float factor)
{
    Adopt(&ClothDesc::attachmentTearFactor, factor, "Cloth::SetAttachmentTearFactor");
}

void ClothImpl::SetGroup(uint16_t group)
{
    Adopt(&ClothDesc::collisionGroup, group, "Cloth::SetGroup");
}

void ClothImpl::SetFlags(uint32_t flags)
{
    // SettingsValid cannot see the mesh, so the tearing condition from ClothDesc::IsValid is
    // repeated here.
    if ((flags & kClothTearable) && !(m_Mesh->GetFlags() & kClothMeshTearable))
    {
        KIT_ERROR(kErrorInvalidParameter, "Cloth::SetFlags: the cloth mesh was not cooked tearable");
        return;
    }
    // Must be worked out before Adopt stores the new flags. The exclusive or leaves only the bits
    // that differ, so other flag changes do not cost a rebuild.
    const bool bendingChanged = ((flags ^ m_Desc.flags) & kClothBending) != 0;
    if (Adopt(&ClothDesc::flags, flags, "Cloth::SetFlags") && bendingChanged)
        RebuildLinks();
}

void ClothImpl::SetExternalAcceleration(const Vec3& acceleration)
{
    // Adopt reports its value as a single number, which a vector is not, so this setter does its
    // own check.
    if (!IsFinite(acceleration))
    {
        KIT_ERROR(kErrorInvalidParameter, "Cloth::SetExternalAcceleration: the acceleration is not finite");
        return;
    }
    m_Desc.externalAcceleration = acceleration;
}

// ---- Attachments ------------------------------------------------------------------------------
bool ClothImpl::AttachToShape(const Shape& shape, uint32_t attachmentFlags)
{
    const auto& kitShape = static_cast<const ShapeImpl&>(shape);
    if (!m_Scene.Owns(&kitShape.GetActorImpl()) || kitShape.IsWheel())
    {
        KIT_ERROR(kErrorInvalidParameter, "Cloth::AttachToShape: the shape is not one of the cloth's scene");
        return false;
    }
    if ((attachmentFlags & ~(uint32_t)(kClothAttachmentTwoWay | kClothAttachmentTearable)) != 0)
    {
        KIT_ERROR(kErrorInvalidParameter, "Cloth::AttachToShape: unknown attachment flags %u", attachmentFlags);
        return false;
    }
    const ActorImpl& actor = kitShape.GetActorImpl();
    const btTransform toActor = actor.ActorTransform().inverse();
    // Marks particles that already have an attachment, to this shape or another. They are skipped,
    // so a second call neither duplicates an attachment nor moves a particle to a different shape.
    std::vector<uint8_t> attached(m_Body->m_nodes.size(), 0);
    for (const Attachment& attachment : m_Attachments)
        attached[attachment.particle] = 1;
    bool any = false;
    for (int i = 0; i < m_Body->m_nodes.size(); ++i)
    {
        if (attached[(size_t)i])
            continue;
        const btVector3& x = m_Body->m_nodes[i].m_x;
        ShapeSurface surface;
        if (!FindShapeSurface(kitShape, x, x, m_Desc.thickness, surface) || surface.distance > m_Desc.thickness)
            continue;
        // The point is stored in the actor's frame, so it follows the actor as it moves.
        // AttachmentPoint applies the actor's current transform to bring it back to the world.
        m_Attachments.push_back(Attachment{(uint32_t)i, &kitShape, toActor * x, attachmentFlags});
        m_Held[(size_t)i] = 1;
        any = true;
    }
    if (any)
        UpdateMasses();
    return any;
}

// Drops whatever the cloth remembers of a shape.
void ClothImpl::ForgetShape(const ShapeImpl& shape)
{
    const size_t before = m_Attachments.size();
    for (size_t a = 0; a < m_Attachments.size();)
    {
        // The index advances only when nothing is erased, because erasing slides the next
        // attachment into the current place.
        if (m_Attachments[a].shape != &shape)
        {
            ++a;
            continue;
        }
        m_Held[m_Attachments[a].particle] = 0;
        m_Attachments.erase(m_Attachments.begin() + (std::ptrdiff_t)a);
    }
    if (m_Attachments.size() != before)
        UpdateMasses();
    // Contacts and near shapes are emptied entirely, without sorting out which entries refer to
    // this shape.
    m_Contacts.clear();
    m_NearShapes.clear();
}

btVector3 ClothImpl::AttachmentPoint(const Attachment& attachment) const
{
    return attachment.shape->GetActorImpl().ActorTransform() * attachment.local;
}

// ---- Particles by the host --------------------------------------------------------------------
bool ClothImpl::ReadParticleVectors(const void* buffer, uint32_t byteStride, const char* operation,
                                    std::vector<btVector3>& out) const
{
    if (buffer == nullptr || byteStride < 12)
    {
        KIT_ERROR(kErrorInvalidParameter, "%s: invalid buffer", operation);
        return false;
    }
    out.resize((size_t)m_Body->m_nodes.size());
    for (size_t i = 0; i < out.size(); ++i)
    {
        out[i] = LoadVector(buffer, byteStride, (uint32_t)i);
        if (!IsComputable(out[i]))
        {
            KIT_ERROR(kErrorInvalidParameter, "%s: a vector is beyond what the kit computes with", operation);
            return false;
        }
    }
    return true;
}

void ClothImpl::SetPositions(const void* buffer, uint32_t byteStride)
{
    std::vector<btVector3> positions;
    if (!ReadParticleVectors(buffer, byteStride, "Cloth::SetPositions", positions))
        return;
    for (int i = 0; i < m_Body->m_nodes.size(); ++i)
    {
        btSoftBody::Node& node = m_Body->m_nodes[i];
        // m_q is the soft body's previous position. Setting it with m_x, and clearing the
        // velocity, makes this a teleport: the jump is not taken for motion.
        node.m_x = node.m_q = positions[(size_t)i];
        node.m_v.setZero();
    }
    m_Body->updateNormals();
    WakeUp(kDefaultWakeUpCounter);
    MarkMoved();
}

void ClothImpl::SetConstrainPositions(const void* buffer, uint32_t byteStride)
{
    std::vector<btVector3> positions;
    if (!ReadParticleVectors(buffer, byteStride, "Cloth::SetConstrainPositions", positions))
        return;
    // The swap replaces the earlier set whole, and the old values go away with the local vector.
    m_ConstrainPositions.swap(positions);
    WakeUp(kDefaultWakeUpCounter);
}

void ClothImpl::SetConstrainNormals(const void* buffer, uint32_t byteStride)
{
    std::vector<btVector3> normals;
    if (!ReadParticleVectors(buffer, byteStride, "Cloth::SetConstrainNormals", normals))
        return;
    // A normal that names no direction pushes nowhere.
    for (btVector3& normal : normals)
    {
        const float length = normal.length();
        // Lengths above the limit are scaled to one, so (0, 0, 2) becomes (0, 0, 1).
        normal = length > 1e-6f ? normal / length : btVector3(0, 0, 0);
    }
    m_ConstrainNormals.swap(normals);
    WakeUp(kDefaultWakeUpCounter);
}

void ClothImpl::SetConstrainCoefficients(const ClothConstrainCoefficients* coefficients, uint32_t byteStride)
{
    if (coefficients == nullptr || byteStride < sizeof(ClothConstrainCoefficients))
    {
        KIT_ERROR(kErrorInvalidParameter, "Cloth::SetConstrainCoefficients: invalid buffer");
        return;
    }
    const uint32_t count = (uint32_t)m_Body->m_nodes.size();
    std::vector<ClothConstrainCoefficients> kept(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        ClothConstrainCoefficients c;
        // Entries are copied out bytewise, since the host's stride may leave them unaligned and
        // may include data of its own after each one.
        std::memcpy(&c, reinterpret_cast<const uint8_t*>(coefficients) + (size_t)i * byteStride, sizeof(c));
        // Values the host could not mean: no limit for a distance that is not one, no sphere
        // for a radius that is not one, the bias kept to the sphere's own length.
        c.maxDistance = c.maxDistance >= 0.0f && IsComputableLength(c.maxDistance) ? c.maxDistance : FLT_MAX;
        // Finiteness is tested before clamping because clamp does not remove NaN. A bias of 1.5
        // becomes 1, while NaN becomes 0.
        c.maxDistanceBias = std::isfinite(c.maxDistanceBias) ? std::clamp(c.maxDistanceBias, -1.0f, 1.0f) : 0.0f;
        if (!(c.collisionSphereRadius > 0.0f) || !IsComputableLength(c.collisionSphereRadius) ||
            !IsComputableLength(c.collisionSphereDistance))
            c.collisionSphereDistance = 0.0f;
        kept[i] = c;
    }
    m_Coefficients.swap(kept);
    WakeUp(kDefaultWakeUpCounter);
}

// The caller provides room for every particle, and on a tearable cloth that count can exceed the
// mesh's vertex count.
void ClothImpl::GetPositions(Vec3* out) const
{
    for (int i = 0; i < m_Body->m_nodes.size(); ++i)
        out[i] = FromBt(m_Body->m_nodes[i].m_x);
}

// ---- Sleep ------------------------------------------------------------------------------------
void ClothImpl::WakeUp(float wakeCounter)
{
    m_Sleeping = false;
    // Waking only ever lengthens the time left: a counter at 0.4 stays there when asked for 0.2. A
    // value that is not finite is replaced by the default.
    m_WakeCounter = std::max(m_WakeCounter, std::isfinite(wakeCounter) ? wakeCounter : kDefaultWakeUpCounter);
}

void ClothImpl::PutToSleep()
{
    m_Sleeping = true;
    m_WakeCounter = 0.0f;
    // Velocities are cleared so that a later wake starts from rest instead of resuming the old
    // motion.
    for (int i = 0; i < m_Body->m_nodes.size(); ++i)
        m_Body->m_nodes[i].m_v.setZero();
}

Bounds ClothImpl::GetWorldBounds() const
{
    // The box starts inside out, so the first particle sets both corners.
    btVector3 minimum(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 maximum = -minimum;
    for (int i = 0; i < m_Body->m_nodes.size(); ++i)
    {
        minimum.setMin(m_Body->m_nodes[i].m_x);
        maximum.setMax(m_Body->m_nodes[i].m_x);
    }
    // Without particles the inverted box would survive, so an empty box at the origin is returned
    // instead. The bounds enclose particle centres and do not include the thickness.
    if (m_Body->m_nodes.size() == 0)
        minimum = maximum = btVector3(0, 0, 0);
    return Bounds{FromBt(minimum), FromBt(maximum)};
}

// ---- The receive buffers ----------------------------------------------------------------------
void ClothImpl::WriteResults()
{
    // The flag starts out true, so even a cloth created asleep fills its buffers once.
    if (!m_Moved)
        return;
    m_Moved = false;
    const ClothMeshData& data = m_Desc.meshData;
    // Tearing never adds particles past the capacity, so every particle has its place.
    const uint32_t count = std::min((uint32_t)m_Body->m_nodes.size(), data.maxVertices);
    for (uint32_t i = 0; i < count; ++i)
    {
        const btSoftBody::Node& node = m_Body->m_nodes[(int)i];
        StoreVector(data.verticesPosBegin, data.verticesPosByteStride, i, node.m_x);
        if (data.verticesNormalBegin != nullptr)
            StoreVector(data.verticesNormalBegin, data.verticesNormalByteStride, i, node.m_n);
    }
    // Indices are rewritten along with the positions, since tearing can change which particles a
    // triangle uses.
    const uint32_t indexCount = std::min((uint32_t)m_Triangles.size(), data.maxIndices);
    for (uint32_t i = 0; i < indexCount; ++i)
        StoreIndex(data.indicesBegin, data.indicesByteStride, data.flags, i, m_Triangles[i]);
    uint32_t parentCount = 0;
    if (data.parentIndicesBegin != nullptr)
    {
        parentCount = std::min(count, data.maxParentIndices);
        for (uint32_t i = 0; i < parentCount; ++i)
            StoreIndex(data.parentIndicesBegin, data.parentIndicesByteStride, data.flags, i, m_Parents[i]);
    }
    // Each count is optional and gives what was actually written, after the limits above. The
    // parent count is 0 when there is no parent buffer.
    if (data.numVerticesPtr != nullptr)
        *data.numVerticesPtr = count;
    if (data.numIndicesPtr != nullptr)
        *data.numIndicesPtr = indexCount;
    if (data.numParentIndicesPtr != nullptr)
        *data.numParentIndicesPtr = parentCount;
}
} // namespace physkit
