#pragma once
// The trees of a terrain asset: the prototypes (which prefab a kind of tree is drawn from and
// how it bends), the instances placed on the terrain in its normalised space, and one runtime
// record per prototype with what the tree renderer draws it with. Edits re-check the instances
// and tell the asset's users.

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Core/Transfer/SerializeTraitsMath.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/GameObject.h"

class TerrainData;
namespace Ormel
{
class Material;
}

struct TreePrototype
{
    PPtr<Ormel::GameObject> prefab;
    float bendFactor = 1.0f;

    static const char* GetTypeString() { return "TreePrototype"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(prefab, "prefab");
        transfer.Transfer(bendFactor, "bendFactor");
    }
};

// 32 bytes stored; in memory one more word, the squared horizontal distance to the camera that
// the tree renderer writes while it culls (the script-side struct has the same layout).
struct TreeInstance
{
    // Each component in 0..1 of the terrain's size; y the height as a fraction of its height.
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
    float widthScale = 1.0f;
    float heightScale = 1.0f;
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    ColorRGBA32 lightmapColor = ColorRGBA32(255, 255, 255, 255);
    int32_t index = 0;
    float temporaryDistance = 0.0f;

    static const char* GetTypeString() { return "TreeInstance"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(position, "position");
        transfer.Transfer(widthScale, "widthScale");
        transfer.Transfer(heightScale, "heightScale");
        transfer.Transfer(color, "color");
        transfer.Transfer(lightmapColor, "lightmapColor");
        transfer.Transfer(index, "index");
    }
};
static_assert(sizeof(TreeInstance) == 36, "a tree instance is nine words in memory");

class TreeDatabase
{
public:
    // What the tree renderer draws one prototype with; owns its material copies.
    class Prototype
    {
    public:
        Prototype() = default;
        ~Prototype();
        Prototype(const Prototype&) = delete;
        Prototype& operator=(const Prototype&) = delete;

        // Fills the record from the stored prototype's prefab; stops, keeping what it reached,
        // at a prefab that is missing, has no mesh renderer or misses a material.
        void Set(const TreePrototype& stored, TerrainData& owner, float bendFactor);
        // The four entries of one material index; false when the material's shader has no
        // "BillboardShader" dependency (the billboard copy keeps the material's own shader). An
        // index outside the lists does nothing.
        bool SetMaterial(int index, Ormel::Material& material);

        InstanceID prefab = 0;
        InstanceID mesh = 0;
        std::vector<float> halfOverCutoff;
        std::vector<Ormel::Material*> materials;
        std::vector<ColorRGBAf> materialColors;
        std::vector<Ormel::Material*> billboardMaterials;
        float treeHeight = 1.0f;
        float treeVisibleHeight = 1.0f;
        float treeWidth = 1.0f;
        float treeAspectRatio = 1.0f;
        AABB bounds = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
        float bendFactor = 0.0f;
    };

    explicit TreeDatabase(TerrainData& owner) : m_Owner(owner) {}
    TreeDatabase(const TreeDatabase&) = delete;
    TreeDatabase& operator=(const TreeDatabase&) = delete;

    std::vector<TreePrototype>& GetTreePrototypes() { return m_TreePrototypes; }
    const std::vector<TreePrototype>& GetTreePrototypes() const { return m_TreePrototypes; }
    std::vector<TreeInstance>& GetInstances() { return m_Instances; }
    const std::vector<TreeInstance>& GetInstances() const { return m_Instances; }
    const std::vector<std::unique_ptr<Prototype>>& GetPrototypes() const { return m_Prototypes; }
    TerrainData& GetOwner() const { return m_Owner; }

    // Every runtime prototype made again from the stored ones; then the users hear
    // FlushEverythingImmediately.
    void RefreshPrototypes();
    // Positions clamped to 0..1 (a component that is not a number becomes 0); instances of a
    // prototype index that does not exist removed, one error per distinct index, ascending.
    void ValidateTrees();
    // Appends the tree seated on the heightmap (its y replaced); false, with an error, for a
    // prototype index that does not exist.
    bool AddTree(const TreeInstance& instance);
    // Removes the trees of the prototype (-1: any) within the radius of the normalised x/z
    // position, those exactly at the radius included; the number removed.
    int RemoveTrees(const Vector2f& position, int prototypeIndex, float radius);
    // Every tree seated on the heightmap again.
    void RecalculateTreePositions();
    // The runtime prototypes and their material copies go.
    void ClearPrototypes() { m_Prototypes.clear(); }

private:
    float SeatedHeight(const TreeInstance& instance) const;

    TerrainData& m_Owner;
    std::vector<TreePrototype> m_TreePrototypes;
    std::vector<TreeInstance> m_Instances;
    std::vector<std::unique_ptr<Prototype>> m_Prototypes;
};
