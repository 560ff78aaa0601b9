/*
 * Keeps placed trees and the render data of their prototypes in step. Prototype::Set turns each
 * stored TreePrototype into a mesh reference, measurements and private material copies, at the
 * index TreeInstance::index refers to. Changes to the instances run ValidateTrees before they
 * notify the terrain's users, so those users find clamped positions and valid indices. Instance
 * positions are normalised to 0..1 across the terrain.
 */
#include "Runtime/Terrain/TreeDatabase.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainData.h"

namespace treedatabasedetail
{
// Copies of a prefab's materials are the terrain's own, hidden.
constexpr int kMaterialCopyHideFlags = 13;

const FastPropertyName& ColorProperty()
{
    static const FastPropertyName name("_Color");
    return name;
}
const FastPropertyName& CutoffProperty()
{
    static const FastPropertyName name("_Cutoff");
    return name;
}

void WarnAboutPrefab(const Ormel::GameObject& prefab, const char* problem)
{
    const std::string text = std::string("The tree ") + prefab.GetName() + problem;
    ReportLogMessage(text.c_str(), 0, "", 0, kLogModeWarning, prefab.GetInstanceID(), 0);
}

void DeleteMaterial(Ormel::Material*& material)
{
    if (material != nullptr)
        DeleteObject(material);
    material = nullptr;
}

// A normalised coordinate within 0..1; one that is not a number is taken as 0.
float ClampNormalised(float value)
{
    // std::clamp alone would hand NaN back, because its comparisons with NaN are false.
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}
} // namespace treedatabasedetail

TreeDatabase::Prototype::~Prototype()
{
    // The prototype owns these copies, made by SetMaterial; the prefab's own materials are not
    // kept here and so are not deleted.
    for (Ormel::Material*& material : materials)
        treedatabasedetail::DeleteMaterial(material);
    for (Ormel::Material*& material : billboardMaterials)
        treedatabasedetail::DeleteMaterial(material);
}

void TreeDatabase::Prototype::Set(const TreePrototype& stored, TerrainData& owner, float bend)
{
    prefab = stored.prefab.GetInstanceID();
    Ormel::GameObject* gameObject = stored.prefab.Resolve();
    if (gameObject == nullptr)
    {
        ReportLogMessage(FormatString("A tree couldn't be loaded because the prefab is missing.\nPlease select any "
                                      "instance of the %s asset in a scene and make it reference only tree prefabs "
                                      "that exist.",
                                      owner.GetName())
                             .c_str(),
                         0, "", 0, kLogModeError, owner.GetInstanceID(), 0);
        return;
    }
    MeshFilter* filter = gameObject->QueryComponent<MeshFilter>();
    Renderer* renderer = gameObject->QueryComponent<Renderer>();
    Mesh* sharedMesh = filter != nullptr ? filter->GetSharedMeshPointer() : nullptr;
    if (sharedMesh == nullptr || renderer == nullptr)
    {
        treedatabasedetail::WarnAboutPrefab(*gameObject,
                                            " couldn't be instanced because the prefab contains no valid mesh renderer");
        return;
    }
    mesh = sharedMesh->GetInstanceID();

    const int count = renderer->GetMaterialCount();
    std::vector<Ormel::Material*> found((size_t)count, nullptr);
    for (int i = 0; i < count; ++i)
    {
        // All materials are resolved before any array is sized, so one missing material leaves a
        // new prototype with its mesh but no materials, not a half-filled set.
        found[(size_t)i] = renderer->GetMaterial(i).Resolve();
        if (found[(size_t)i] == nullptr)
        {
            treedatabasedetail::WarnAboutPrefab(*gameObject,
                                                " couldn't be instanced because one of the materials is missing");
            return;
        }
    }
    halfOverCutoff.resize((size_t)count, 0.0f);
    materials.resize((size_t)count, nullptr);
    materialColors.resize((size_t)count, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f));
    billboardMaterials.resize((size_t)count, nullptr);
    for (int i = 0; i < count; ++i)
        if (!SetMaterial(i, *found[(size_t)i]))
            treedatabasedetail::WarnAboutPrefab(*gameObject, " must use the Nature/Soft Occlusion shader. Otherwise "
                                                             "billboarding/lighting will not work correctly.");

    bounds = sharedMesh->GetBounds();
    const Vector3f& centre = bounds.m_Center;
    const Vector3f& extent = bounds.m_Extent;
    // Visible height and width are measured from the mesh's origin, so an off-centre mesh counts
    // its farther side. Centre (0.5, 2.5, 0) with extent (2, 3, 1) gives height 6, visible height
    // 5.5, width 1.9 * 2.5 = 4.75 and ratio about 0.79.
    treeHeight = 2.0f * extent.y;
    treeVisibleHeight = centre.y + extent.y;
    const float widestX = std::max(std::fabs(centre.x - extent.x), std::fabs(centre.x + extent.x));
    const float widestZ = std::max(std::fabs(centre.z - extent.z), std::fabs(centre.z + extent.z));
    treeWidth = 1.9f * std::max(widestX, widestZ);
    treeAspectRatio = treeWidth / treeHeight;
    bendFactor = bend;
}

bool TreeDatabase::Prototype::SetMaterial(int index, Ormel::Material& material)
{
    // An index outside the slots changes nothing and still returns true; false is kept for a
    // missing billboard shader.
    if (index < 0 || (size_t)index >= materials.size())
        return true;
    const size_t i = (size_t)index;
    materialColors[i] = material.HasProperty(treedatabasedetail::ColorProperty())
                            ? material.GetColor(treedatabasedetail::ColorProperty())
                            : ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    halfOverCutoff[i] = 1.0f;
    // A cutoff of 0.25 gives 2; a material without the property keeps 1, the same as a cutoff of
    // 0.5.
    if (material.HasProperty(treedatabasedetail::CutoffProperty()))
        halfOverCutoff[i] = 0.5f / material.GetFloat(treedatabasedetail::CutoffProperty());

    // The old copy is deleted before the new one is made, so the source must not be one of this
    // prototype's own copies.
    treedatabasedetail::DeleteMaterial(materials[i]);
    materials[i] = Ormel::Material::CreateFromMaterial(material, treedatabasedetail::kMaterialCopyHideFlags);
    treedatabasedetail::DeleteMaterial(billboardMaterials[i]);
    billboardMaterials[i] = Ormel::Material::CreateFromMaterial(material, treedatabasedetail::kMaterialCopyHideFlags);
    Shader* shader = billboardMaterials[i]->GetShader();
    Shader* billboard = shader != nullptr ? shader->GetDependency("BillboardShader") : nullptr;
    if (billboard == nullptr)
        return false;
    billboardMaterials[i]->SetShader(billboard);
    return true;
}

void TreeDatabase::RefreshPrototypes()
{
    m_Prototypes.clear();
    for (const TreePrototype& stored : m_TreePrototypes)
    {
        // A stored prototype gets an entry even when Set gives up early; otherwise later indices
        // would shift and instances would refer to the wrong tree.
        m_Prototypes.push_back(std::make_unique<Prototype>());
        m_Prototypes.back()->Set(stored, m_Owner, stored.bendFactor);
    }
    m_Owner.NotifyUsers(TerrainChangedFlags::FlushEverythingImmediately);
}

void TreeDatabase::ValidateTrees()
{
    const int prototypeCount = (int)m_TreePrototypes.size();
    std::set<int> removed;
    size_t kept = 0;
    for (size_t i = 0; i < m_Instances.size(); ++i)
    {
        TreeInstance& instance = m_Instances[i];
        instance.position.x = treedatabasedetail::ClampNormalised(instance.position.x);
        instance.position.y = treedatabasedetail::ClampNormalised(instance.position.y);
        instance.position.z = treedatabasedetail::ClampNormalised(instance.position.z);
        if (instance.index < 0 || instance.index >= prototypeCount)
        {
            removed.insert(instance.index);
            continue;
        }
        // Survivors move down in place and keep their order. With two prototypes, indices 0, 5, 1,
        // 5 become 0, 1, and the set has index 5 reported once.
        if (kept != i)
            m_Instances[kept] = instance;
        ++kept;
    }
    m_Instances.resize(kept);
    for (int index : removed)
        ReportLogMessage(FormatString("Tree removed: invalid prototype index %d", index).c_str(), 0, "", 0,
                         kLogModeError, 0, 0);
}

float TreeDatabase::SeatedHeight(const TreeInstance& instance) const
{
    const Heightmap& heightmap = m_Owner.GetHeightmap();
    // Dividing by the terrain's height gives the normalised form of position.y: 150 units on a
    // terrain 600 high become 0.25.
    return heightmap.GetInterpolatedHeight(instance.position.x, instance.position.z) / heightmap.GetSize().y;
}

bool TreeDatabase::AddTree(const TreeInstance& instance)
{
    if (instance.index < 0 || instance.index >= (int)m_TreePrototypes.size())
    {
        ReportLogMessage(FormatString("Cannot add tree instance: invalid prototype index %d", instance.index).c_str(),
                         0, "", 0, kLogModeError, 0, 0);
        return false;
    }
    m_Instances.push_back(instance);
    // The caller's y is replaced by the ground height, before ValidateTrees so that the new value
    // is clamped too.
    m_Instances.back().position.y = SeatedHeight(m_Instances.back());
    ValidateTrees();
    m_Owner.NotifyUsers(TerrainChangedFlags::TreeInstances);
    return true;
}

int TreeDatabase::RemoveTrees(const Vector2f& position, int prototypeIndex, float radius)
{
    const float radiusSquared = radius * radius;
    std::vector<TreeInstance> kept;
    kept.reserve(m_Instances.size());
    for (const TreeInstance& instance : m_Instances)
    {
        const float dx = instance.position.x - position.x;
        const float dz = instance.position.z - position.y;
        // Distance ignores height, and position.y holds z. Index -1 matches every prototype. For a
        // radius of 0.05, offsets (0.03, 0.03) give 0.0018 against 0.0025 and the tree goes;
        // (0.04, 0.04) give 0.0032 and it stays.
        if ((prototypeIndex != -1 && instance.index != prototypeIndex) || radiusSquared < dx * dx + dz * dz)
            kept.push_back(instance);
    }
    // Counted before ValidateTrees, so trees dropped there for a bad index are not part of the
    // result.
    const int removed = (int)(m_Instances.size() - kept.size());
    if (removed == 0)
        return 0;
    m_Instances.swap(kept);
    ValidateTrees();
    m_Owner.NotifyUsers(TerrainChangedFlags::TreeInstances);
    return removed;
}

void TreeDatabase::RecalculateTreePositions()
{
    // Stored heights do not follow the heightmap by themselves, so this has to run after its
    // heights change; x and z are not resampled.
    for (TreeInstance& instance : m_Instances)
        instance.position.y = SeatedHeight(instance);
    ValidateTrees();
    m_Owner.NotifyUsers(TerrainChangedFlags::TreeInstances);
}
