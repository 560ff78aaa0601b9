/*
 * Draws the trees of one terrain for one camera, as meshes up close and as flat billboards further
 * out. A spatial tree over the instances, split in x and z, lets Render drop distant groups whole;
 * a leaf wholly past the mesh distance is drawn from a billboard mesh kept between frames, while a
 * nearer leaf has its trees sorted one by one into mesh trees and billboards. Mesh renderers are
 * made once per instance and kept in a pool, and Render only refreshes the properties of those in
 * use. The lists are tied together by instance index, so ranges, renderers and leaves have to be
 * rebuilt or extended together when the database changes.
 */
#include "Runtime/Terrain/TreeRenderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <type_traits>
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/WindZone.h"
#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/PerlinNoise.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/VertexData.h"
#include "Runtime/Math/StrideIterator.h"
#include "Runtime/Math/FrustumGeometry.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/SplatMaterials.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TreeDatabase.h"

namespace treerendererdetail
{
// Counts renderers over the whole process. The constructor adds one to the fetched value, so the
// first serial is 1; relaxed order is enough because only distinct numbers are needed.
std::atomic<uint64_t> s_LastRendererSerial{0};
// The smallest block the pool asks for; a request larger than this gets a block of its own size.
const size_t kPoolBlock = 8192;
const int kMaterialFlags = 13;
const int kMeshFlags = 4;
const float kDegreesToRadians = 0.017453292f;

// A box kept as two corners while it grows, because AABB stores centre and extent. It has no empty
// state: it must start from a real box, or the origin would be drawn into the result.
struct Box
{
    Vector3f min, max;
    void Add(const AABB& box)
    {
        const Vector3f a = box.GetMin(), b = box.GetMax();
        min = Vector3f(std::min(min.x, a.x), std::min(min.y, a.y), std::min(min.z, a.z));
        max = Vector3f(std::max(max.x, b.x), std::max(max.y, b.y), std::max(max.z, b.z));
    }
    // Corners 2 and 6 on an axis give centre 4 and extent 2.
    AABB ToAABB() const { return AABB((min + max) * 0.5f, (max - min) * 0.5f); }
};

Box StartBox(const AABB& box)
{
    return Box{box.GetMin(), box.GetMax()};
}

// The squared x/z distance from the point to the box's rectangle (0 inside).
float RectangleDistanceSquared(const AABB& box, const Vector3f& point)
{
    // Height is ignored, as in the distances of single trees. For a box of x 10..20 and z 0..5,
    // the point x 7, z 9 is 3 and 4 away, which gives 25.
    const Vector3f a = box.GetMin(), b = box.GetMax();
    const float dx = point.x < a.x ? a.x - point.x : (point.x > b.x ? point.x - b.x : 0.0f);
    const float dz = point.z < a.z ? a.z - point.z : (point.z > b.z ? point.z - b.z : 0.0f);
    return dx * dx + dz * dz;
}

// Sorts the camera into a grid of nine fields around the box: x adds 0, 1 or 2, and z adds 0
// beyond the far side, 3 within and 6 below. The result indexes kBucketDirections, so both orders
// must change together. A camera left of the box and level with it in z gives 0 + 3 = 3.
int CameraBucket(const AABB& box, const Vector3f& camera)
{
    const Vector3f a = box.GetMin(), b = box.GetMax();
    const int bx = camera.x <= a.x ? 0 : (camera.x <= b.x ? 1 : 2);
    const int bz = camera.z > b.z ? 0 : (camera.z > a.z ? 3 : 6);
    return bx + bz;
}

// The six frustum planes four at a time (the second group padded with planes that hold every
// box), so that a tree's box meets all of them in two passes without a branch a plane: the
// early exit of the plane-by-plane test mispredicted on most trees of a near leaf. The sums run
// in the order IsAABBBehindPlane adds them, so each lane's answer is that function's.
typedef float Lanes4 __attribute__((vector_size(16)));
// What comparing two Lanes4 yields: a lane has all bits set where the comparison holds and none
// where it does not.
typedef int32_t LaneMask4 __attribute__((vector_size(16)));

// Four planes turned on their side, one component to a vector. The absolute normals are kept as
// well because the reach of a box along a normal needs them for each tree tested.
struct PlaneLanes
{
    Lanes4 nx, ny, nz, d, ax, ay, az;
};

// Loads count planes starting at first into the lanes; the lanes left over get the padding plane.
void FillPlaneLanes(const Plane* planes, int first, int count, PlaneLanes& lanes)
{
    for (int i = 0; i < 4; ++i)
    {
        const bool used = i < count;
        // With a zero normal and distance 1 the sum for a finite box is 1, which is never below
        // zero, so a padded lane cannot report the box as behind.
        const Plane plane = used ? planes[first + i] : Plane(0.0f, 0.0f, 0.0f, 1.0f);
        lanes.nx[i] = plane.m_Normal.x;
        lanes.ny[i] = plane.m_Normal.y;
        lanes.nz[i] = plane.m_Normal.z;
        lanes.d[i] = plane.m_Distance;
        lanes.ax[i] = std::fabs(plane.m_Normal.x);
        lanes.ay[i] = std::fabs(plane.m_Normal.y);
        lanes.az[i] = std::fabs(plane.m_Normal.z);
    }
}

inline LaneMask4 BehindLanes(const PlaneLanes& p, const Lanes4& cx, const Lanes4& cy, const Lanes4& cz, const Lanes4& ex,
                             const Lanes4& ey, const Lanes4& ez)
{
    // s is the signed distance of the box's centre and r how far the box reaches along the normal,
    // so s + r below zero means that even the nearest corner is behind. With normal (1, 0, 0) and
    // distance 0, a centre at x -3 with extent 2 gives -1 and is behind; extent 4 gives 1 and is
    // not. NaN compares false, so such a box counts as not behind.
    const Lanes4 s = p.nx * cx + p.ny * cy + p.nz * cz + p.d;
    const Lanes4 r = p.ax * ex + p.ay * ey + p.az * ez;
    const Lanes4 zero = {0.0f, 0.0f, 0.0f, 0.0f};
    return s + r < zero;
}

// Whether no plane of the frustum has the box wholly behind it: IntersectAABBFrustumFull.
inline bool InFrustumLanes(const PlaneLanes& first, const PlaneLanes& second, const AABB& box)
{
    const Lanes4 cx = {box.m_Center.x, box.m_Center.x, box.m_Center.x, box.m_Center.x};
    const Lanes4 cy = {box.m_Center.y, box.m_Center.y, box.m_Center.y, box.m_Center.y};
    const Lanes4 cz = {box.m_Center.z, box.m_Center.z, box.m_Center.z, box.m_Center.z};
    const Lanes4 ex = {box.m_Extent.x, box.m_Extent.x, box.m_Extent.x, box.m_Extent.x};
    const Lanes4 ey = {box.m_Extent.y, box.m_Extent.y, box.m_Extent.y, box.m_Extent.y};
    const Lanes4 ez = {box.m_Extent.z, box.m_Extent.z, box.m_Extent.z, box.m_Extent.z};
    const LaneMask4 behind = BehindLanes(first, cx, cy, cz, ex, ey, ez) | BehindLanes(second, cx, cy, cz, ex, ey, ez);
#if defined(__SSE2__)
    // Gathers the sign bit of each lane; as a true lane has all its bits set, zero means that no
    // plane has the box behind it.
    return _mm_movemask_ps((__m128)behind) == 0;
#else
    return (behind[0] | behind[1] | behind[2] | behind[3]) == 0;
#endif
}

// Points from the box towards the camera's field, indexed by CameraBucket. The diagonals are not
// of unit length, which does no harm as the vectors only serve to order trees within one bucket.
const Vector3f kBucketDirections[9] = {Vector3f(-1, 0, 1), Vector3f(0, 0, 1),  Vector3f(1, 0, 1),
                                       Vector3f(-1, 0, 0), Vector3f(0, 0, 0),  Vector3f(1, 0, 0),
                                       Vector3f(-1, 0, -1), Vector3f(0, 0, -1), Vector3f(1, 0, -1)};

// The comparison also turns a zero or NaN length into the zero vector, where a plain division
// would spread infinities or NaN.
Vector3f NormalizedOrZero(const Vector3f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? v * (1.0f / length) : Vector3f(0.0f, 0.0f, 0.0f);
}

inline ColorRGBA32 ToColor32(float r, float g, float b, float a)
{
    // Clamped first, as a value outside the byte range must not reach the cast; adding one half
    // rounds to the nearest, so 0.5 becomes 127.5 + 0.5 = 128.
    auto channel = [](float v) { return (uint8_t)(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return ColorRGBA32(channel(r), channel(g), channel(b), channel(a));
}

// Each byte over 255 as the division gives it: a billboard's colour takes eight of them, and
// the table answers each with a load where the division took some ten cycles.
struct ByteFractions
{
    float values[256];
    ByteFractions()
    {
        for (int i = 0; i < 256; ++i)
            values[i] = (float)i / 255.0f;
    }
};
const ByteFractions s_ByteFractions;

// The billboard colour of a tree: its colour times its lightmap colour.
inline ColorRGBA32 BillboardColor(const ColorRGBA32& color, const ColorRGBA32& lightmap)
{
    const float* f = s_ByteFractions.values;
    return ToColor32(f[color.r] * f[lightmap.r], f[color.g] * f[lightmap.g], f[color.b] * f[lightmap.b],
                     f[color.a] * f[lightmap.a]);
}

// Looks up a shader property by the enumerators below. The names are built on the first call and
// shared afterwards; the index is not checked.
const FastPropertyName& Name(int which)
{
    static const FastPropertyName names[] = {
        FastPropertyName("_MainTex"),
        FastPropertyName("_Color"),
        FastPropertyName("_Cutoff"),
        FastPropertyName("_TerrainEngineBendTree"),
        FastPropertyName("_Scale"),
        FastPropertyName("_SquashPlaneNormal"),
        FastPropertyName("_SquashAmount"),
        FastPropertyName("_Wind"),
        FastPropertyName("_TreeBillboardCameraRight"),
        FastPropertyName("_TreeBillboardCameraUp"),
        FastPropertyName("_TreeBillboardCameraFront"),
        FastPropertyName("_TreeBillboardCameraPos"),
        FastPropertyName("_TreeBillboardDistances"),
        FastPropertyName("_TerrainTreeLightDirections0"),
        FastPropertyName("_TerrainTreeLightDirections1"),
        FastPropertyName("_TerrainTreeLightDirections2"),
        FastPropertyName("_TerrainTreeLightDirections3"),
        FastPropertyName("_TerrainTreeLightColors0"),
        FastPropertyName("_TerrainTreeLightColors1"),
        FastPropertyName("_TerrainTreeLightColors2"),
        FastPropertyName("_TerrainTreeLightColors3"),
    };
    return names[which];
}
// Positions in the list inside Name, so an entry added or moved there must be added or moved here
// too.
enum
{
    kMainTex,
    kColor,
    kCutoff,
    kBendTree,
    kScale,
    kSquashPlaneNormal,
    kSquashAmount,
    kWind,
    kCameraRight,
    kCameraUp,
    kCameraFront,
    kCameraPos,
    kDistances,
    kLightDirections0,
    // The directions take the four entries 13 to 16, so the colours begin at 17. Render adds the
    // light's number, 0 to 3, to either start.
    kLightColors0 = kLightDirections0 + 4
};
} // namespace treerendererdetail

// Hands out raw memory by moving a mark along the last block. Nothing is constructed here and
// single pieces cannot be given back: the caller places the object and must run its destructor
// before Reset.
void* TreeRendererPool::Allocate(size_t size)
{
    // Rounded up to a multiple of 16 so that the next piece keeps the block's alignment: 100
    // becomes 112.
    size = (size + 15) & ~(size_t)15;
    if (m_Blocks.empty() || m_Used + size > m_Blocks.back().size)
    {
        // A new block starts when the last one has no room; the rest of the old one stays unused.
        // Earlier pieces do not move, as the vector holds only the block records.
        const size_t blockSize = std::max(size, treerendererdetail::kPoolBlock);
        auto* memory = static_cast<char*>(MallocWithLabel(blockSize, 16, kMemTerrain, kAllocateOptionNone, "", __LINE__));
        m_Blocks.push_back(Block{memory, blockSize});
        m_Used = 0;
    }
    void* result = m_Blocks.back().memory + m_Used;
    m_Used += size;
    return result;
}

// Frees the memory without running destructors, which is why DestroyRenderers destroys the
// renderers before it calls this.
void TreeRendererPool::Reset()
{
    for (const Block& block : m_Blocks)
        FreeWithLabel(block.memory, kMemTerrain);
    m_Blocks.clear();
    m_Used = 0;
}

TreeSpatialNode::~TreeSpatialNode()
{
    DeleteMesh();
}

// Back to state 0, which makes Cull fill a new mesh when the leaf is next drawn as a whole. State
// 1 marks a leaf drawn this frame, and -1 one drawn last frame that Cull has not reached again
// yet.
void TreeSpatialNode::DeleteMesh()
{
    if (mesh != nullptr)
        DeleteObject(mesh);
    mesh = nullptr;
    meshState = 0;
}

TreeRenderer::TreeRenderer(TreeDatabase& database, const Vector3f& position, int lightmapIndex)
    : m_Serial(treerendererdetail::s_LastRendererSerial.fetch_add(1, std::memory_order_relaxed) + 1)
{
    bool anyMaterials = false;
    for (const auto& prototype : database.GetPrototypes())
        anyMaterials = anyMaterials || !prototype->materials.empty();
    // Without a material there is nothing to draw. The renderer is left without a database, and
    // Render, OnTreeAdded and ReloadAll return at once when they find none.
    if (!anyMaterials)
        return;
    m_Database = &database;
    m_TerrainSize = database.GetOwner().GetHeightmap().GetSize();
    m_Position = position;
    m_LightmapIndex = lightmapIndex;
    m_Imposter = std::make_unique<ImposterRenderTexture>(database);

    const ScriptMapper* mapper = GetScriptMapper();
    // The fallback keeps a material available when the billboard shader is not found. Either step
    // can still end without one, so later uses of the billboard material check for null.
    Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/TerrainEngine/BillboardTree") : nullptr;
    if (shader == nullptr)
    {
        ReportMissingTerrainShaders();
        shader = mapper != nullptr ? mapper->FindShader("Diffuse") : nullptr;
    }
    m_BillboardMaterial = Ormel::Material::CreateFromShader(shader, treerendererdetail::kMaterialFlags);
    if (m_BillboardMaterial != nullptr && m_BillboardMaterial->HasProperty(treerendererdetail::Name(treerendererdetail::kMainTex)))
        m_BillboardMaterial->SetTexture(treerendererdetail::Name(treerendererdetail::kMainTex), m_Imposter->GetTexture());

    if (!database.GetInstances().empty() && !database.GetTreePrototypes().empty())
    {
        BuildTree();
        // In index order, because CreateRenderers appends one range a call and the range's place
        // in the list is the instance's index.
        for (size_t i = 0; i < database.GetInstances().size(); ++i)
            CreateRenderers((int)i);
    }
}

TreeRenderer::~TreeRenderer()
{
    // The nodes delete their leaf meshes. The renderers sit in pool memory, so their destructors
    // have to be run by DestroyRenderers rather than by a container.
    m_Root.reset();
    if (m_TreeBillboardMesh != nullptr)
        DeleteObject(m_TreeBillboardMesh);
    if (m_BillboardMaterial != nullptr)
        DeleteObject(m_BillboardMaterial);
    DestroyRenderers();
    m_Imposter.reset();
}

// Builds the spatial tree again from the instances as they are now. With no instances the root
// stays null, and Render then draws nothing.
void TreeRenderer::BuildTree()
{
    ++m_TreeBuilds;
    m_Root.reset();
    // These are bare pointers to nodes of the tree just deleted, so they have to go with it.
    m_VisibleLeaves.clear();
    const size_t count = m_Database->GetInstances().size();
    if (count == 0)
        return;
    m_Root = std::make_unique<TreeSpatialNode>(*m_Database);
    m_Root->instances.resize(count);
    // The root starts with every instance index, and Split hands them down to the leaves.
    for (size_t i = 0; i < count; ++i)
        m_Root->instances[i] = (int32_t)i;
    Split(*m_Root);
}

// Sets the node's bounds and divides it at the middle of its longer horizontal side until a leaf
// holds at most kLeafLimit trees. The node must hold at least one instance, as the boxes start
// from the first.
void TreeRenderer::Split(TreeSpatialNode& node)
{
    const std::vector<TreeInstance>& trees = m_Database->GetInstances();
    treerendererdetail::Box bounds = treerendererdetail::StartBox(TreeWorldBounds(trees[(size_t)node.instances[0]]));
    const Vector3f first = TreeRootPosition(trees[(size_t)node.instances[0]]);
    // The bounds cover whole trees, but the split goes by root points alone. A tree whose crown
    // crosses the plane still belongs to one side, so no tree is held by two leaves.
    treerendererdetail::Box roots{first, first};
    for (int32_t index : node.instances)
    {
        bounds.Add(TreeWorldBounds(trees[(size_t)index]));
        roots.Add(AABB(TreeRootPosition(trees[(size_t)index]), Vector3f(0.0f, 0.0f, 0.0f)));
    }
    node.bounds = bounds.ToAABB();
    if (node.instances.size() <= (size_t)kLeafLimit)
        return;
    const AABB rootBox = roots.ToAABB();
    const float ex = rootBox.m_Extent.x, ez = rootBox.m_Extent.z;
    // Trees standing on one spot cannot be parted by a plane, so they stay together in a leaf that
    // may exceed the limit.
    if (ex < 0.000001f && ez < 0.000001f)
        return;
    const Vector3f normal = ex > ez ? Vector3f(1.0f, 0.0f, 0.0f) : Vector3f(0.0f, 0.0f, 1.0f);
    // Puts the plane through the middle of the roots. Roots over x 0..100 and z 0..40 give the x
    // normal and d = -50: a tree at x 70 yields 20 and goes to the positive side, one exactly at
    // 50 yields 0 and goes to the negative.
    const float d = -Dot(normal, rootBox.m_Center);
    std::vector<int32_t> positive, negative;
    for (int32_t index : node.instances)
        (d + Dot(normal, TreeRootPosition(trees[(size_t)index])) > 0.0f ? positive : negative).push_back(index);
    // Rounding can leave one side empty although the extent is not zero. Splitting on would pass
    // the same list down without end.
    if (positive.empty() || negative.empty())
        return;
    node.splitNormal = normal;
    node.splitDistance = d;
    // An inner node gives its list away, and shrink_to_fit releases the memory. From here on it
    // holds only bounds, plane and children.
    node.instances.clear();
    node.instances.shrink_to_fit();
    // Left is the positive side and right the negative; Insert and Cull rely on this.
    node.left = std::make_unique<TreeSpatialNode>(*m_Database);
    node.left->instances = std::move(positive);
    node.right = std::make_unique<TreeSpatialNode>(*m_Database);
    node.right->instances = std::move(negative);
    Split(*node.left);
    Split(*node.right);
}

// Takes a tree down to its leaf, widening the bounds on the way. False means the leaf is full and
// the tree was not stored; the caller must then rebuild, which also replaces the bounds already
// widened.
bool TreeRenderer::Insert(TreeSpatialNode& node, int instance)
{
    const TreeInstance& tree = m_Database->GetInstances()[(size_t)instance];
    const AABB treeBounds = TreeWorldBounds(tree);
    // The bounds of an empty leaf describe no tree, so they are replaced rather than grown.
    if (node.IsLeaf() && node.instances.empty())
        node.bounds = treeBounds;
    else
    {
        treerendererdetail::Box box = treerendererdetail::StartBox(node.bounds);
        box.Add(treeBounds);
        node.bounds = box.ToAABB();
    }
    if (!node.IsLeaf())
    {
        // The same test as in Split, so the tree lands where a fresh build with these planes would
        // put it.
        const bool positive = node.splitDistance + Dot(node.splitNormal, TreeRootPosition(tree)) > 0.0f;
        return Insert(positive ? *node.left : *node.right, instance);
    }
    // The quad order, the cull cells and the mesh were all derived from the old instance list. A
    // bucket of -1 matches no camera field and so forces a new sort.
    node.sortBucket = -1;
    node.cullCellsBuilt = false;
    if (node.mesh != nullptr)
        node.DeleteMesh();
    // Twice the limit used by Split, so that a leaf can take additions for a while before one of
    // them costs a full rebuild.
    if (node.instances.size() >= (size_t)(2 * kLeafLimit))
        return false;
    node.instances.push_back(instance);
    return true;
}

// Call once after each tree appended to the database: it takes the last instance as the new one
// and adds exactly one range, which must end up at that instance's index.
void TreeRenderer::OnTreeAdded()
{
    if (m_Database == nullptr || m_Database->GetInstances().empty())
        return;
    const int instance = (int)m_Database->GetInstances().size() - 1;
    // A rebuild reads the whole database, the new tree included, so nothing has to be inserted
    // afterwards. The renderers are made in either case.
    if (m_Root == nullptr || !Insert(*m_Root, instance))
        BuildTree();
    CreateRenderers(instance);
}

void TreeRenderer::DestroyRenderers()
{
    // The renderers were constructed in pool memory, so their destructors are called by hand,
    // before the pool frees that memory and before the nodes pointing to them go.
    for (SceneNode& node : m_RendererNodes)
        if (node.renderer != nullptr)
            static_cast<TreeMeshIntermediateRenderer*>(node.renderer)->~TreeMeshIntermediateRenderer();
    m_RendererNodes.clear_dealloc();
    m_RendererBounds.clear_dealloc();
    m_Pool.Reset();
    m_InstanceRanges.clear();
    // These instance indices are used to look into the ranges just cleared, so a later collection
    // must not find them.
    m_MeshTrees.clear();
}

void TreeRenderer::ReloadAll()
{
    if (m_Database == nullptr)
        return;
    BuildTree();
    m_VisibleLeaves.clear();
    // Like the visible leaves, these point to nodes of the old tree.
    m_PreviousLeaves.clear();
    DestroyRenderers();
    for (size_t i = 0; i < m_Database->GetInstances().size(); ++i)
        CreateRenderers((int)i);
}

// Makes one renderer for each submesh that has a material, with bounds fixed from the tree's
// present position and scale. Must be called for the instances in rising order, without gaps.
void TreeRenderer::CreateRenderers(int instance)
{
    // An empty range goes in before any early return, so that a tree that cannot be drawn still
    // keeps its place and later ranges still match their instances. Readers skip a negative first.
    m_InstanceRanges.push_back(TreeRendererRange{-1, 0});
    const TreeInstance& tree = m_Database->GetInstances()[(size_t)instance];
    const auto& prototypes = m_Database->GetPrototypes();
    // The cast turns a negative index into a very large one, so a single comparison rejects both
    // ends.
    if ((size_t)tree.index >= prototypes.size())
        return;
    const TreeDatabase::Prototype& prototype = *prototypes[(size_t)tree.index];
    Mesh* mesh = PPtr<Mesh>::FromInstanceID(prototype.mesh).Resolve();
    if (mesh == nullptr)
        return;
    Matrix4x4f matrix;
    // The matrix only moves the tree. Its scale reaches the shader as a property in
    // UpdateMeshTree, so the bounds are scaled by hand here to match what is drawn.
    Matrix4x4SetTranslate(matrix, TreeRootPosition(tree));
    AABB local = mesh->GetBounds();
    const float oldExtentY = local.m_Extent.y;
    local.m_Extent.y *= tree.heightScale;
    // Raises the centre by the growth of the extent, which keeps the underside where it was.
    // Centre 4 and extent 5 at scale 2 become centre 9 and extent 10, with the lower edge at -1
    // both times.
    local.m_Center.y += oldExtentY * (tree.heightScale - 1.0f);
    local.m_Extent.x *= tree.widthScale;
    local.m_Extent.z *= tree.widthScale;
    const int count = (int)std::min(prototype.materials.size(), mesh->GetSubMeshCount());
    // The renderers of one tree lie side by side, so the first position and a count find them; the
    // k-th has submesh k and material k.
    m_InstanceRanges.back() = TreeRendererRange{(int)m_RendererNodes.size(), count};
    for (int k = 0; k < count; ++k)
    {
        void* memory = m_Pool.Allocate(sizeof(TreeMeshIntermediateRenderer));
        auto* renderer = new (memory) TreeMeshIntermediateRenderer();
        renderer->Initialize(matrix, mesh, local, PPtr<Ormel::Material>(prototype.materials[(size_t)k]), 0, false, false, k);
        SceneNode node;
        node.renderer = renderer;
        node.layer = 0;
        m_RendererNodes.push_back(node);
        AABB world;
        renderer->GetWorldAABB(world);
        // Kept in step with the nodes, one box a node, so that CollectTreeRenderers can read both
        // with the same index.
        m_RendererBounds.push_back(world);
    }
}

// Appends the renderers of the mesh trees that the last Render kept, with their world bounds at
// matching places. The output arrays are not cleared.
void TreeRenderer::CollectTreeRenderers(dynamic_array<SceneNode>& nodes, dynamic_array<AABB>& bounds) const
{
    for (int32_t instance : m_MeshTrees)
    {
        const TreeRendererRange range = m_InstanceRanges[(size_t)instance];
        if (range.first < 0 || range.count == 0)
            continue;
        for (int k = 0; k < range.count; ++k)
        {
            nodes.push_back(m_RendererNodes[(size_t)(range.first + k)]);
            bounds.push_back(m_RendererBounds[(size_t)(range.first + k)]);
        }
    }
}

// Sorts the node's trees into this frame's lists by the limits, planes and camera position that
// Render has set beforehand. A node beyond the tree distance is left with all its children.
void TreeRenderer::Cull(TreeSpatialNode& node)
{
    const float rectangle = treerendererdetail::RectangleDistanceSquared(node.bounds, m_CameraPosition);
    if (rectangle > m_TreeDistanceSquared)
        return;
    if (!node.IsLeaf())
    {
        // The child on the camera's far side is visited first, so the visible leaves are listed
        // from behind each splitting plane to in front of it.
        const bool cameraPositive = node.splitDistance + Dot(node.splitNormal, m_CameraPosition) > 0.0f;
        Cull(cameraPositive ? *node.right : *node.left);
        Cull(cameraPositive ? *node.left : *node.right);
        return;
    }
    // The nearest edge lies within the mesh distance, so some trees may need meshes and each must
    // be looked at. This comes before the frustum test because mesh trees are taken outside the
    // view as well.
    if (rectangle <= m_MeshDistanceSquared)
    {
        CullNearLeaf(node);
        return;
    }
    if (!IntersectAABBFrustumFull(node.bounds, m_Planes))
        return;
    node.newBucket = treerendererdetail::CameraBucket(node.bounds, m_CameraPosition);
    // A state of -1 means last frame's mesh is still there and can be used as it is; only a leaf
    // without one is filled.
    if (node.meshState == 0)
    {
        FillBillboardMesh(node.mesh, node.instances.data(), node.instances.size(), false, "tree billboard");
        // The new mesh has vertices but no indices yet, and the leaf may still remember its bucket
        // from an earlier mesh. Clearing it makes the test below write the indices.
        node.sortBucket = -1;
    }
    // Tells Render not to delete the mesh after culling.
    node.meshState = 1;
    m_VisibleLeaves.push_back(&node);
    // The vertices do not depend on the camera, so only a change to another field around the leaf
    // calls for a new quad order.
    if (node.newBucket != node.sortBucket)
    {
        node.sortBucket = node.newBucket;
        SortLeaf(node);
    }
}

void TreeRenderer::BuildCullCells(TreeSpatialNode& node)
{
    // Cells of about 16 trees on a square grid over the leaf's roots, filled in the leaf's own
    // order (a counting sort), so that a cell's trees also lie in rising addresses.
    const std::vector<TreeInstance>& trees = m_Database->GetInstances();
    const size_t count = node.instances.size();
    // The grid's side, rounded down but at least 1: 400 trees give the root of 25, so 5 by 5
    // cells.
    const int side = std::max(1, (int)std::sqrt((double)count / 16.0));
    float minX = 0.0f, minZ = 0.0f, maxX = 0.0f, maxZ = 0.0f;
    bool any = false;
    for (int32_t index : node.instances)
    {
        const Vector3f root = TreeRootPosition(trees[(size_t)index]);
        // One root that is not finite would stretch the grid to nothing, so such roots do not take
        // part in its size. They are still put in a cell below.
        if (!std::isfinite(root.x) || !std::isfinite(root.z))
            continue;
        minX = any ? std::min(minX, root.x) : root.x;
        maxX = any ? std::max(maxX, root.x) : root.x;
        minZ = any ? std::min(minZ, root.z) : root.z;
        maxZ = any ? std::max(maxZ, root.z) : root.z;
        any = true;
    }
    // Roots in one line leave no width on an axis; scale 0 then puts them all in its first cell
    // instead of dividing by zero.
    const float scaleX = maxX > minX ? (float)side / (maxX - minX) : 0.0f;
    const float scaleZ = maxZ > minZ ? (float)side / (maxZ - minZ) : 0.0f;
    auto axis = [side](float value, float low, float scale) {
        const float t = (value - low) * scale;
        // NaN and the far edge land in the first and the last cell.
        return !(t >= 0.0f) ? 0 : (t >= (float)(side - 1) ? side - 1 : (int)t);
    };
    std::vector<int32_t> cellOf(count);
    // Each count is stored one place up, so that the running sum turns it into start positions:
    // cells of 3, 0 and 2 trees give 0, 3, 3, 5, and cell c reaches from starts[c] to starts[c +
    // 1].
    std::vector<int32_t> starts((size_t)side * side + 1, 0);
    for (size_t k = 0; k < count; ++k)
    {
        const Vector3f root = TreeRootPosition(trees[(size_t)node.instances[k]]);
        cellOf[k] = axis(root.z, minZ, scaleZ) * side + axis(root.x, minX, scaleX);
        ++starts[(size_t)cellOf[k] + 1];
    }
    for (size_t c = 1; c < starts.size(); ++c)
        starts[c] += starts[c - 1];
    node.cullOrder.assign(count, 0);
    // A copy that moves on as the cells are filled; starts itself is still needed for the ranges.
    // The order holds positions in the leaf's list, not database indices.
    std::vector<int32_t> next(starts.begin(), starts.end() - 1);
    for (size_t k = 0; k < count; ++k)
        node.cullOrder[(size_t)next[(size_t)cellOf[k]]++] = (int32_t)k;
    node.cullInstances.resize(count);
    node.cullRootX.resize(count);
    node.cullRootZ.resize(count);
    for (size_t k = 0; k < count; ++k)
    {
        const int32_t index = node.instances[(size_t)node.cullOrder[k]];
        const Vector3f root = TreeRootPosition(trees[(size_t)index]);
        // Copies in cell order, read by CullNearLeaf instead of the database. They are only as
        // current as cullCellsBuilt says, so whatever changes the leaf's list must clear that
        // flag.
        node.cullInstances[k] = index;
        node.cullRootX[k] = root.x;
        node.cullRootZ[k] = root.z;
    }
    node.cullCells.clear();
    for (size_t c = 0; c + 1 < starts.size(); ++c)
    {
        if (starts[c] == starts[c + 1])
            continue;
        TreeCullCell cell{AABB::zero, starts[c], starts[c + 1], true, 0.0f, 0.0f, 0.0f, 0.0f};
        treerendererdetail::Box box{Vector3f(0, 0, 0), Vector3f(0, 0, 0)};
        for (int32_t k = cell.begin; k < cell.end; ++k)
        {
            const AABB bounds = TreeWorldBounds(trees[(size_t)node.instances[(size_t)node.cullOrder[(size_t)k]]]);
            const Vector3f a = bounds.GetMin(), b = bounds.GetMax();
            cell.finite = cell.finite && std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z) && std::isfinite(b.x) &&
                          std::isfinite(b.y) && std::isfinite(b.z);
            if (k == cell.begin)
                box = treerendererdetail::StartBox(bounds);
            else
                box.Add(bounds);
        }
        cell.bounds = box.ToAABB();
        for (int32_t k = cell.begin; k < cell.end; ++k)
        {
            const Vector3f root = TreeRootPosition(trees[(size_t)node.instances[(size_t)node.cullOrder[(size_t)k]]]);
            // The range of the roots is kept beside the tree bounds because mesh and billboard
            // distances are measured to the root, not to the crown.
            cell.rootMinX = k == cell.begin ? root.x : std::min(cell.rootMinX, root.x);
            cell.rootMaxX = k == cell.begin ? root.x : std::max(cell.rootMaxX, root.x);
            cell.rootMinZ = k == cell.begin ? root.z : std::min(cell.rootMinZ, root.z);
            cell.rootMaxZ = k == cell.begin ? root.z : std::max(cell.rootMaxZ, root.z);
        }
        node.cullCells.push_back(cell);
    }
    node.cullCellsBuilt = true;
}

// Splits the leaf tree by tree: below the mesh distance it is a mesh tree, whether in view or not;
// from there up to the tree distance it is a billboard if in view; beyond that it is dropped.
void TreeRenderer::CullNearLeaf(TreeSpatialNode& node)
{
    using namespace treerendererdetail;
    if (!node.cullCellsBuilt)
        BuildCullCells(node);
    std::vector<TreeInstance>& trees = m_Database->GetInstances();
    PlaneLanes first, second;
    FillPlaneLanes(m_Planes, 0, 4, first);
    // Two real planes and two padded lanes complete the six.
    FillPlaneLanes(m_Planes, 4, 2, second);
    const size_t count = node.instances.size();
    // Room for the whole leaf in both lists; each tree is written to both and kept where it
    // belongs, without a branch on its distance. A billboard goes in as its sort key. The
    // lists only grow, so that no frame clears the room it is about to write.
    const size_t billboardBase = m_BillboardKeyCount;
    // The size of this list is only room; m_BillboardKeyCount says how many keys are in use. The
    // near leaves of a frame append to it one after another.
    if (m_BillboardKeys.size() < billboardBase + count)
        m_BillboardKeys.resize(billboardBase + count);
    if (m_CulledMeshTrees.size() < count)
        m_CulledMeshTrees.resize(count);
    // Taken after the resizes, which may move the memory. No write goes past the room, since
    // before a leaf's n-th tree at most n - 1 have been kept.
    uint64_t* billboards = m_BillboardKeys.data() + billboardBase;
    int32_t* meshes = m_CulledMeshTrees.data();
    // Where the distance of a tree that is not a mesh tree goes: only the mesh trees read theirs
    // again (their fade; a billboard's is in its key), and writing every tree's touched a cache
    // line a tree.
    float discarded = 0.0f;
    size_t billboardCount = 0, meshCount = 0;
    const float treeDistance = m_TreeDistanceSquared, meshDistance = m_MeshDistanceSquared;
    const int32_t* instances = node.instances.data();
    const int32_t* order = node.cullOrder.data();
    const int32_t* cullInstances = node.cullInstances.data();
    const float* rootX = node.cullRootX.data();
    const float* rootZ = node.cullRootZ.data();
    const Vector3f camera = m_CameraPosition;
    for (const TreeCullCell& cell : node.cullCells)
    {
        // The cell's box against each plane, with a margin far above the rounding of the sums,
        // so that "all behind" and "all in front" hold for every tree's own test: a cell with a
        // plane wholly behind it shows none of its trees, a cell wholly in front of every plane
        // shows all, the others test their trees. A cell with a tree beyond the finite numbers
        // always tests (its box may not hold that tree).
        int verdict = 2;
        if (cell.finite)
        {
            bool behind = false, inside = true;
            for (int i = 0; i < 6; ++i)
            {
                const Plane& plane = m_Planes[i];
                const Vector3f& n = plane.m_Normal;
                const Vector3f& c = cell.bounds.m_Center;
                const Vector3f& e = cell.bounds.m_Extent;
                const float sum = n.x * c.x + n.y * c.y + n.z * c.z + plane.m_Distance;
                const float reach = std::fabs(n.x) * e.x + std::fabs(n.y) * e.y + std::fabs(n.z) * e.z;
                // Grows with the numbers that went into the sums: a sum of 10, a reach of 2 and a
                // plane distance of 7 give 0.001 * 20 = 0.02.
                const float margin = 0.001f * (1.0f + std::fabs(sum) + reach + std::fabs(plane.m_Distance));
                behind = behind || sum + reach < -margin;
                inside = inside && sum - reach > margin;
            }
            verdict = behind ? 0 : (inside ? 1 : 2);
            // A hidden cell whose roots all lie at the mesh distance or beyond has nothing for
            // the frame: its trees are no billboards and no mesh trees. Rounding keeps the order
            // of the differences and their squares, so no root's distance is below its
            // rectangle's.
            if (verdict == 0)
            {
                const float dx = camera.x < cell.rootMinX ? cell.rootMinX - camera.x
                                                          : (camera.x > cell.rootMaxX ? camera.x - cell.rootMaxX : 0.0f);
                const float dz = camera.z < cell.rootMinZ ? cell.rootMinZ - camera.z
                                                          : (camera.z > cell.rootMaxZ ? camera.z - cell.rootMaxZ : 0.0f);
                if (dx * dx + dz * dz >= meshDistance)
                    continue;
            }
        }
        // Built twice through its argument's type, so the frustum test is left out of the loop
        // where the cell has already decided. A hidden cell near the camera still runs through it,
        // as its mesh trees are wanted.
        auto trees_of_cell = [&](auto tested) {
            for (int32_t k = cell.begin; k < cell.end; ++k)
            {
                // The leaf's trees lie all over the database, a cache line each: their roots
                // come from the leaf's own rows, and a tree is read only where a plane cuts its
                // cell and written only when it is a mesh tree.
                const int32_t index = cullInstances[k];
                const float dx = rootX[k] - camera.x, dz = rootZ[k] - camera.z;
                const float distance = dx * dx + dz * dz;
                TreeInstance& tree = trees[(size_t)index];
                // Beyond the tree distance is dropped; no distance at all (NaN compares false)
                // joins the mesh trees here, which drop it after culling.
                const bool near = !(distance >= treeDistance);
                const bool band = distance >= meshDistance;
                const bool visible = decltype(tested)::value ? InFrustumLanes(first, second, TreeWorldBounds(tree)) : verdict == 1;
                // Plain & on values already computed, so that the outcome is a number to add and
                // not a jump.
                const bool billboard = near & band & visible, mesh = near & !band;
                // The address chosen by a mask: a branch here would be a coin toss.
                const uintptr_t kept = (uintptr_t)&tree.temporaryDistance, dropped = (uintptr_t)&discarded;
                // All ones for a mesh tree and zero otherwise. Zero leaves the address of
                // discarded, all ones turns it into that of the tree's own distance.
                const uintptr_t keep = (uintptr_t)0 - (uintptr_t)mesh;
                *reinterpret_cast<float*>(dropped ^ ((kept ^ dropped) & keep)) = distance;
                uint32_t bits;
                std::memcpy(&bits, &distance, sizeof(bits));
                // The bits are inverted while 32 wide and then moved to the upper half. Distance 4
                // has the bits 40800000 and distance 1 has 3F800000 (hexadecimal); inverted, the
                // farther one is the smaller and sorts first.
                billboards[billboardCount] = (uint64_t)~bits << 32 | (uint32_t)index;
                // The slot is written either way and the count moves on only for a billboard, so
                // the next tree overwrites one that was not kept. The mesh list works alike.
                billboardCount += (size_t)billboard;
                // The position in the leaf rather than the database index, so that the sort below
                // restores the leaf's own order.
                meshes[meshCount] = order[k];
                meshCount += (size_t)mesh;
            }
        };
        if (verdict == 2)
            trees_of_cell(std::true_type());
        else
            trees_of_cell(std::false_type());
    }
    m_BillboardKeyCount = billboardBase + billboardCount;
    // The mesh trees in the leaf's own order, as they have always come.
    std::sort(meshes, meshes + meshCount);
    for (size_t k = 0; k < meshCount; ++k)
        m_MeshTrees.push_back(instances[meshes[k]]);
}

// Runs after the whole tree is culled, so that billboards from different near leaves come into one
// common order.
void TreeRenderer::SortBillboards()
{
    // Culling left one key a billboard, its distance's bits inverted above its index: a
    // billboard's distance is a finite square, never negative, whose bits order as the number
    // does, so the keys sort as plain integers, farthest first and, at equal distances, by
    // index (a sort through the indices read each tree's distance again at every comparison).
    std::sort(m_BillboardKeys.begin(), m_BillboardKeys.begin() + (ptrdiff_t)m_BillboardKeyCount);
    m_Billboards.resize(m_BillboardKeyCount);
    // The cast keeps the lower half of the key, which is the instance index.
    for (size_t i = 0; i < m_BillboardKeyCount; ++i)
        m_Billboards[i] = (int32_t)(uint32_t)m_BillboardKeys[i];
}

// Writes the quad order for the leaf's present bucket. The mesh must be filled and sortBucket set
// to 0..8 first, as Cull does. Only the indices change; the vertices stay in the leaf's order.
void TreeRenderer::SortLeaf(TreeSpatialNode& node)
{
    const size_t count = node.instances.size();
    m_SortKeys.resize(count);
    const Vector3f direction = treerendererdetail::kBucketDirections[node.sortBucket];
    const std::vector<TreeInstance>& trees = m_Database->GetInstances();
    for (size_t k = 0; k < count; ++k)
    {
        const Vector3f position = treerendererdetail::NormalizedOrZero(TreeRootPosition(trees[(size_t)node.instances[k]]));
        // Keeps the quad's place in the leaf, not the instance index, as that is what the vertex
        // numbers are worked out from.
        m_SortKeys[k] = std::make_pair(Dot(direction, position), (int32_t)k);
    }
    // The middle bucket has a zero direction, so its keys say nothing about order. The trees then
    // stay in the leaf's order.
    if (node.sortBucket != 4)
        std::sort(m_SortKeys.begin(), m_SortKeys.end(),
                  [](const std::pair<float, int32_t>& a, const std::pair<float, int32_t>& b) { return a.first < b.first; });
    WriteQuadIndices(*node.mesh, m_SortKeys.data(), count);
}

// Writes two triangles a quad, in the given order or, with a null order, one after the other as
// the vertices lie.
void TreeRenderer::WriteQuadIndices(Mesh& mesh, const std::pair<float, int32_t>* order, size_t count)
{
    // Room made for the indices, then written in place: no copy and no check of indices we make.
    const uint32_t indexCount = (uint32_t)(count * 6);
    if (!mesh.SetTriangles(nullptr, indexCount, 0, kPrimitiveTriangles,
                           Mesh::kIndices16Bit | Mesh::kReserveIndicesOnly | Mesh::kSubMeshZeroCoversMesh))
        return;
    uint16_t* quad = indexCount != 0 ? mesh.GetSubMeshIndexPointer(0) : nullptr;
    if (quad == nullptr)
        return;
    for (size_t i = 0; i < count; ++i, quad += 6)
    {
        // Four vertices a quad: quad 2 starts at 8 and gives 8, 9, 10 and 10, 9, 11. The corners
        // come as lower left, lower right, upper left, upper right, so the two triangles share the
        // diagonal.
        const uint16_t base = (uint16_t)(4 * (order != nullptr ? (size_t)order[i].second : i));
        quad[0] = base;
        quad[1] = (uint16_t)(base + 1);
        quad[2] = (uint16_t)(base + 2);
        quad[3] = (uint16_t)(base + 2);
        quad[4] = (uint16_t)(base + 1);
        quad[5] = (uint16_t)(base + 3);
    }
    mesh.SetChannelsDirty(0, true);
}

// Fills a mesh with one quad for each listed instance, creating it if the pointer is null; the
// caller owns it. Leaf meshes pass false for indices because SortLeaf writes them, while the
// per-tree list is already in distance order and gets plain ones.
void TreeRenderer::FillBillboardMesh(Mesh*& mesh, const int32_t* list, size_t count, bool indices, const char* name)
{
    if (mesh == nullptr)
    {
        mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->Reset();
        mesh->AfterLoad(kAfterLoadInstantiate);
        mesh->SetHideFlags(treerendererdetail::kMeshFlags);
        mesh->SetName(name);
        if (indices)
            mesh->MarkDynamic();
    }
    const size_t vertexCount = count * 4;
    const uint32_t channels = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0) |
                              (1u << kShaderChannelTexCoord1);
    // Written straight into the mesh's vertices: the per-tree mesh is refilled every frame.
    mesh->ResizeVertices((uint32_t)vertexCount, channels);
    VertexData& vertices = mesh->GetVertexData();
    StrideIterator<Vector3f> position = vertices.GetChannelIteratorVector3(kShaderChannelVertex);
    StrideIterator<ColorRGBA32> colour = vertices.GetChannelIteratorColor(kShaderChannelColor);
    StrideIterator<Vector2f> uv0 = vertices.GetChannelIteratorVector2(kShaderChannelTexCoord0);
    StrideIterator<Vector2f> uv1 = vertices.GetChannelIteratorVector2(kShaderChannelTexCoord1);
    // With no trees, or when the vertices did not get the room asked for, nothing is written and
    // the bounds stay a point at the origin.
    const bool writable = vertexCount != 0 && vertices.GetVertexCount() == vertexCount && vertices.GetDataPtr() != nullptr;
    const std::vector<TreeInstance>& trees = m_Database->GetInstances();
    const auto& prototypes = m_Database->GetPrototypes();
    const std::vector<Rectf>& areas = m_Imposter->GetAreas();
    // What a quad takes from its prototype, side by side for the few prototypes (a tree's
    // prototype was a pointer away, its imposter area a checked look-up), the same sums.
    m_BillboardShapes.resize(prototypes.size());
    for (size_t p = 0; p < prototypes.size(); ++p)
    {
        const float w = prototypes[p]->treeWidth, h = prototypes[p]->treeHeight, v = prototypes[p]->treeVisibleHeight;
        // The quad is laid out in a square with the longer side of the prototype.
        const float m = std::max(w, h);
        TreeBillboardShape& shape = m_BillboardShapes[p];
        shape.area = p < areas.size() ? areas[p] : Rectf(0, 0, 0, 0);
        shape.size = m;
        shape.halfWidth = 0.5f * w;
        shape.negativeHalfWidth = -0.5f * w;
        shape.halfHeight = 0.5f * h;
        // below and above are measured from the root and add up to the square's side. Width 8,
        // height 6 and visible height 5 give a side of 8, with 1 + 1 = 2 below and 5 + 1 = 6
        // above; middle is then 5 - 3 = 2, halfway between -2 and 6.
        shape.below = (h - v) + (m - h) * 0.5f;
        shape.above = v + (m - h) * 0.5f;
        shape.middle = v - h * 0.5f;
    }
    const TreeBillboardShape* shapes = m_BillboardShapes.data();
    treerendererdetail::Box box{Vector3f(0, 0, 0), Vector3f(0, 0, 0)};
    const size_t kAhead = 4;
    for (size_t k = 0; k < count && writable; ++k)
    {
        // The list is in distance order, its trees anywhere in the database: asked for ahead.
        if (k + kAhead < count)
            __builtin_prefetch(&trees[(size_t)list[k + kAhead]]);
        const TreeInstance& tree = trees[(size_t)list[k]];
        // The index is used unchecked, so it must belong to a runtime prototype;
        // TreeDatabase::ValidateTrees removes instances whose index does not exist.
        const TreeBillboardShape& shape = shapes[(size_t)tree.index];
        const Rectf& area = shape.area;
        const float m = shape.size, ws = tree.widthScale, hs = tree.heightScale;
        const Vector3f root = TreeRootPosition(tree);
        const float bottom = -hs * shape.below, top = hs * shape.above;
        const ColorRGBA32 color = treerendererdetail::BillboardColor(tree.color, tree.lightmapColor);
        // The first set carries two unlike things: x is the left or right edge of the imposter's
        // area, y an offset in world size, half the square scaled by the tree's width.
        const Vector2f corners0[4] = {Vector2f(area.x, -0.5f * ws * m), Vector2f(area.x + area.width, -0.5f * ws * m),
                                      Vector2f(area.x, 0.5f * ws * m), Vector2f(area.x + area.width, 0.5f * ws * m)};
        const float left = shape.negativeHalfWidth * ws, right = shape.halfWidth * ws;
        // Offsets of the corners from the root. The four vertices share the root as their
        // position, so the quad has its size only in these values and need not be rewritten when
        // the camera turns.
        const Vector2f corners1[4] = {Vector2f(left, bottom), Vector2f(right, bottom), Vector2f(left, top), Vector2f(right, top)};
        for (int c = 0; c < 4; ++c)
        {
            *position = root;
            ++position;
            *colour = color;
            ++colour;
            *uv0 = corners0[c];
            ++uv0;
            *uv1 = corners1[c];
            ++uv1;
        }
        // The half width is used for x and z because the quad may face any way around the tree.
        // The vertex positions alone would give a box of bare roots, hence the bounds set by hand
        // after the loop.
        const AABB quad(Vector3f(root.x, root.y + hs * shape.middle, root.z), Vector3f(right, shape.halfHeight * hs, right));
        if (k == 0)
            box = treerendererdetail::StartBox(quad);
        else
            box.Add(quad);
    }
    mesh->SetBounds(box.ToAABB());
    mesh->SetChannelsDirty(channels, false);
    if (indices)
        WriteQuadIndices(*mesh, nullptr, count);
}

// Queues the mesh on this camera. The identity matrix is right because the vertices already hold
// world positions.
void TreeRenderer::DrawBillboardMesh(Camera& camera, Mesh& mesh, int layer)
{
    Matrix4x4f identity;
    Matrix4x4SetIdentity(identity);
    MeshIntermediateRenderer* renderer =
        AddMeshIntermediateRenderer(identity, &mesh, PPtr<Ormel::Material>(m_BillboardMaterial), layer, true, true, 0,
                                    &camera.GetIntermediateRenderers());
    (void)renderer;
}

// Prepares one frame: limits and planes, culling, lights, imposters, billboard meshes, then the
// mesh trees. The order matters, since culling needs the limits and the later steps read the lists
// it leaves.
void TreeRenderer::Render(Camera& camera, const std::vector<Light*>& lights, int layer, float billboardDistance,
                          float treeDistance, float crossFadeLength)
{
    using namespace treerendererdetail;
    if (m_Database == nullptr || m_Root == nullptr)
        return;
    // Render textures were switched on or off since the imposters were made, so they are made
    // again and the material is given the new texture.
    if (RenderTexture::IsEnabled() != m_Imposter->IsSupported())
    {
        m_Imposter = std::make_unique<ImposterRenderTexture>(*m_Database);
        if (m_BillboardMaterial != nullptr)
            m_BillboardMaterial->SetTexture(Name(kMainTex), m_Imposter->GetTexture());
    }
    const bool supported = m_Imposter->IsSupported();
    float start, crossFade;
    if (supported)
    {
        start = std::min(billboardDistance, treeDistance);
        // Cut so that the fade ends by the tree distance: billboards from 50, trees to 100 and a
        // fade of 60 give a fade of 50 and a mesh distance of 100. A negative length counts as
        // none.
        crossFade = crossFadeLength < 0.0f ? 0.0f : std::min(crossFadeLength, treeDistance - start);
    }
    else
    {
        start = billboardDistance;
        // Without imposters both limits are the same, which leaves no band for billboards: a tree
        // is a mesh or is not drawn.
        treeDistance = billboardDistance;
        crossFade = 0.0f;
    }
    const float meshDistance = start + crossFade;
    m_TreeDistanceSquared = treeDistance * treeDistance;
    m_CrossFadeLength = crossFade;
    m_MeshDistanceSquared = meshDistance * meshDistance;

    Transform* cameraTransform = camera.GetGameObject() != nullptr ? camera.GetGameObject()->GetTransform() : nullptr;
    m_CameraPosition = cameraTransform != nullptr ? cameraTransform->GetWorldPosition() : Vector3f(0, 0, 0);
    const Vector3f forward =
        cameraTransform != nullptr ? cameraTransform->TransformDirection(Vector3f(0, 0, 1)) : Vector3f(0, 0, 1);
    Plane planes[6];
    ExtractProjectionPlanes(camera.GetWorldToClipMatrix(), planes);
    // Points to the local array for the length of the culling, and is set back to null afterwards
    // so that nothing keeps an address that ends with this call.
    m_Planes = planes;

    // Marks last frame's leaves as not yet seen. Those Cull draws again return to 1; whatever is
    // still -1 afterwards has left the view or come near, and its mesh is deleted.
    for (TreeSpatialNode* node : m_VisibleLeaves)
        if (node->meshState == 1)
            node->meshState = -1;
    // Swapped rather than copied, so that both lists keep their memory from frame to frame.
    m_PreviousLeaves.swap(m_VisibleLeaves);
    m_VisibleLeaves.clear();
    m_MeshTrees.clear();
    m_Billboards.clear();
    m_BillboardKeyCount = 0;
    Cull(*m_Root);
    m_Planes = nullptr;
    for (TreeSpatialNode* node : m_PreviousLeaves)
        if (node->meshState == -1)
            node->DeleteMesh();
    m_PreviousLeaves.clear();

    std::vector<TreeInstance>& trees = m_Database->GetInstances();
    SortBillboards();

    Glintmark::PropertySheet& globals = Glintmark::GetGlobalProperties();
    // There are four slots, so lights past the fourth are ignored.
    const size_t lightCount = std::min(lights.size(), (size_t)4);
    for (size_t j = 0; j < lightCount; ++j)
    {
        const Light& light = *lights[j];
        Transform* transform = light.GetGameObject() != nullptr ? light.GetGameObject()->GetTransform() : nullptr;
        const Vector3f direction =
            transform != nullptr ? RotateVectorByQuat(transform->GetWorldRotation(), Vector3f(0, 0, 1)) : Vector3f(0, 0, 1);
        // Negated, so the vector points towards the light.
        globals.SetVector(Name(kLightDirections0 + (int)j), Vector4f(-direction.x, -direction.y, -direction.z, 0.0f));
        ColorRGBAf color = light.GetColor();
        if (IsLinearColorSpace())
            color = GammaToLinearSpace(color);
        const float intensity = light.GetIntensity();
        globals.SetVector(Name(kLightColors0 + (int)j),
                          Vector4f(color.r * intensity, color.g * intensity, color.b * intensity, color.a * intensity));
    }
    // Blackens the free slots, which would otherwise keep the colours of an earlier frame or
    // renderer: with two lights, slots 2 and 3 are set to zero.
    for (size_t j = lightCount; j < 4; ++j)
        globals.SetVector(Name(kLightColors0 + (int)j), Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
    if (const RenderSettings* settings = GetRenderSettingsPtr())
        settings->ApplyAmbient();

    float a = 0.0f, b = 1.0f;
    if (supported)
    {
        // Comes after the light values and the ambient, so that anything drawn in it meets this
        // frame's settings. When it reports true the texture is bound again.
        if (m_Imposter->UpdateImposters(camera) && m_BillboardMaterial != nullptr)
            m_BillboardMaterial->SetTexture(Name(kMainTex), m_Imposter->GetTexture());
        m_Imposter->GetBillboardAngleFactors(a, b);
        const Matrix4x4f& matrix = m_Imposter->GetCameraMatrix();
        m_BillboardProperties.Clear();
        // The first three columns of the imposter camera's matrix go out as right, up and front.
        // The two angle factors travel in spare fourth components, b with up and a with the
        // position.
        m_BillboardProperties.AddVector(Name(kCameraRight).index,
                                        Vector4f(matrix.Get(0, 0), matrix.Get(1, 0), matrix.Get(2, 0), 0.0f));
        m_BillboardProperties.AddVector(Name(kCameraUp).index, Vector4f(matrix.Get(0, 1), matrix.Get(1, 1), matrix.Get(2, 1), b));
        m_BillboardProperties.AddVector(Name(kCameraFront).index,
                                        Vector4f(matrix.Get(0, 2), matrix.Get(1, 2), matrix.Get(2, 2), 0.0f));
        m_BillboardProperties.AddVector(Name(kCameraPos).index, Vector4f(m_CameraPosition.x, m_CameraPosition.y, m_CameraPosition.z, a));
        m_BillboardProperties.AddVector(Name(kDistances).index, Vector4f(m_TreeDistanceSquared, 0.0f, 0.0f, 0.0f));
        // The billboard material belongs to this renderer, that is to this camera: the values go
        // on it, so that the frame's billboard mesh renderers need no property blocks of their own.
        if (m_BillboardMaterial != nullptr)
        {
            Glintmark::PropertySheet& sheet = m_BillboardMaterial->GetProperties();
            for (const PropertyBlockRecord& record : m_BillboardProperties.GetRecords())
            {
                // The block holds its values in one flat array, and the record says where its own
                // begin. Four are read because only vectors were added above.
                const float* v = m_BillboardProperties.GetValues().data() + record.offset;
                FastPropertyName name;
                name.index = record.name;
                sheet.SetVector(name, Vector4f(v[0], v[1], v[2], v[3]));
            }
        }
    }
    // Whole leaves go first, then the single billboards, which come from leaves nearer to the
    // camera.
    for (TreeSpatialNode* node : m_VisibleLeaves)
        if (node->mesh != nullptr)
            DrawBillboardMesh(camera, *node->mesh, layer);
    if (supported && !m_Billboards.empty())
    {
        FillBillboardMesh(m_TreeBillboardMesh, m_Billboards.data(), m_Billboards.size(), true, "");
        DrawBillboardMesh(camera, *m_TreeBillboardMesh, layer);
    }

    // Closes the gaps in place, as the write position cannot pass the read position. A NaN
    // distance, which culling let through, fails this comparison and is dropped.
    size_t kept = 0;
    for (int32_t index : m_MeshTrees)
        if (trees[(size_t)index].temporaryDistance < m_MeshDistanceSquared)
            m_MeshTrees[kept++] = index;
    m_MeshTrees.resize(kept);
    const float squash = supported ? b : 1.0f;
    TimeManager* time = GetTimeManagerPtr();
    const float t = time != nullptr ? (float)time->GetTimeSinceLevelLoad() : 0.0f;
    for (int32_t index : m_MeshTrees)
        UpdateMeshTree(index, layer, forward, squash, t);
}

// Sets this frame's shader values for one mesh tree: wind, tint, scale and how far it is flattened
// towards its billboard. It reads the squared distance that culling stored in the instance.
void TreeRenderer::UpdateMeshTree(int instance, int layer, const Vector3f& forward, float squash, float time)
{
    using namespace treerendererdetail;
    const TreeRendererRange range = m_InstanceRanges[(size_t)instance];
    if (range.first < 0 || range.count == 0)
        return;
    const TreeInstance& tree = m_Database->GetInstances()[(size_t)instance];
    const TreeDatabase::Prototype& prototype = *m_Database->GetPrototypes()[(size_t)tree.index];
    Mesh* mesh = PPtr<Mesh>::FromInstanceID(prototype.mesh).Resolve();
    if (mesh == nullptr)
        return;
    // The share of the full mesh: 1 near the camera, 0 where the billboards take over. Without a
    // fade it stays 1, which also avoids dividing by zero.
    float e = 1.0f;
    if (std::fabs(m_CrossFadeLength) >= 0.000001f)
    {
        const float meshDistance = std::sqrt(m_MeshDistanceSquared);
        // A linear share, then smoothed so that it starts and ends gently. With mesh distance 60
        // and fade 20, a tree at 40 has 1, one at 50 has 0.5, and one at 55 goes from 0.25 to
        // about 0.16.
        const float s = std::clamp((meshDistance - std::sqrt(tree.temporaryDistance)) / m_CrossFadeLength, 0.0f, 1.0f);
        e = 3.0f * s * s - 2.0f * s * s * s;
    }
    const Vector3f root = TreeRootPosition(tree);
    const Vector3f ext = prototype.bounds.m_Extent;
    const AABB windBounds(root, Vector3f(tree.widthScale * ext.x, tree.heightScale * ext.y, tree.widthScale * ext.z));
    const Vector4f wind = GetWindZoneManager().ComputeWindForce(windBounds);
    const float l = std::sqrt(wind.x * wind.x + wind.z * wind.z);
    Quaternionf bend = Quaternionf::identity();
    // In nearly still air the direction would come from dividing by almost nothing, so the bend
    // stays at identity.
    if (l > 0.00001f)
    {
        // A bend factor of 1 and a wind of strength 1 give 7 degrees at full share. The bend
        // shrinks with e, so a fading tree straightens up towards its billboard.
        const float angle = e * prototype.bendFactor * 7.0f * kDegreesToRadians * l;
        const float half = std::sin(angle * 0.5f);
        // The axis lies flat and at right angles to the wind, so the top leans the way the wind
        // blows: wind along x turns about -z and moves the top towards +x.
        bend = Quaternionf(wind.z / l * half, 0.0f, -wind.x / l * half, std::cos(angle * 0.5f));
    }
    // The position sets the place in the noise and time moves along it, so trees standing apart do
    // not sway in step.
    const float nx = PerlinNoise2D(root.x * 0.22f - time * 4.7f, root.x * 9.005f);
    const float nz = PerlinNoise2D(root.z * 0.22f - time * 4.3f, root.z * 9.005f);
    const float k = e * prototype.bendFactor * kDegreesToRadians * wind.w;
    // Shifts and scales the noise so that -0.69 gives 0 and 0.793 gives 1; the sway therefore
    // leans mainly to one side instead of around zero.
    const Quaternionf wobble =
        EulerToQuaternion(Vector3f(k * (nx + 0.69f) / 1.483f * 0.7f, 0.0f, k * (nz + 0.69f) / 1.483f * 0.5f));
    Matrix4x4f bendMatrix;
    QuaternionToMatrix4x4(bend * wobble, bendMatrix);
    // Adding 1 before the shift lets a lightmap byte of 255 leave the colour as it is, 200 * 256
    // >> 8 = 200, while 0 gives 0.
    const float tint[4] = {
        (float)((tree.color.r * (tree.lightmapColor.r + 1)) >> 8) / 255.0f,
        (float)((tree.color.g * (tree.lightmapColor.g + 1)) >> 8) / 255.0f,
        (float)((tree.color.b * (tree.lightmapColor.b + 1)) >> 8) / 255.0f,
        (float)((tree.color.a * (tree.lightmapColor.a + 1)) >> 8) / 255.0f,
    };
    // The range's count dates from when the renderers were made; the prototype or mesh may have
    // fewer parts now, and the smallest number keeps the look-ups inside the lists.
    const int count = std::min({range.count, (int)prototype.materials.size(), (int)mesh->GetSubMeshCount()});
    for (int s = 0; s < count; ++s)
    {
        const ColorRGBAf materialColor = (size_t)s < prototype.materialColors.size() ? prototype.materialColors[(size_t)s]
                                                                                     : ColorRGBAf(1, 1, 1, 1);
        const float halfOverCutoff = (size_t)s < prototype.halfOverCutoff.size() ? prototype.halfOverCutoff[(size_t)s] : 1.0f;
        SceneNode& node = m_RendererNodes[(size_t)(range.first + s)];
        auto* renderer = static_cast<TreeMeshIntermediateRenderer*>(node.renderer);
        // Written in the renderer's own block, which keeps its room from frame to frame.
        PropertyBlock& sheet = renderer->GetOrCreateCustomProperties();
        sheet.Clear();
        sheet.AddMatrix(Name(kBendTree).index, bendMatrix);
        sheet.AddColor(Name(kColor).index, ColorRGBAf(tint[0] * materialColor.r, tint[1] * materialColor.g,
                                                      tint[2] * materialColor.b, tint[3] * materialColor.a));
        // Turns the stored ratio back into a cutoff: 1.25 gives 0.4. Without an entry the ratio is
        // 1 and the cutoff 0.5.
        sheet.AddFloat(Name(kCutoff).index, 0.5f / halfOverCutoff);
        sheet.AddVector(Name(kScale).index, Vector4f(tree.widthScale, tree.heightScale, tree.widthScale, 1.0f));
        sheet.AddVector(Name(kSquashPlaneNormal).index,
                        Vector4f(forward.x, forward.y, forward.z, prototype.treeWidth * tree.widthScale * 0.5f * squash));
        // The flattening stops at 0.04, so a tree is never pressed to nothing: share 0 gives 0.04,
        // 0.5 gives 0.52 and 1 gives 1.
        sheet.AddFloat(Name(kSquashAmount).index, e + (1.0f - e) * 0.04f);
        sheet.AddVector(Name(kWind).index, wind);
        renderer->SetLayer(layer);
        // Shadows, cast and received, go as soon as the fade begins, since e is below 1 from there
        // on.
        renderer->SetCastShadows(e >= 1.0f);
        renderer->SetReceiveShadows(e >= 1.0f);
        renderer->SetLightmapIndex(m_LightmapIndex != -1 ? 254 : -1);
        renderer->ComputeCustomPropertiesHash();
        // The node carries its own copy of the layer, which CollectTreeRenderers hands on, so it
        // has to follow the renderer's.
        node.layer = layer;
    }
}
