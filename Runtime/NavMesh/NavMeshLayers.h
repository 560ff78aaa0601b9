#pragma once
// The navigation layers: the names and traversal costs of the 32 walkable areas. A polygon's
// area is its layer number; agents take the 32 costs, in layer order, as the area costs of
// their filter when they join the crowd. Layers 0 to 2 are built in; the rest are the
// user's. Each record says which of its name and cost an editor may change.

#include <cstdint>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/Utilities/EngineString.h"

struct NavMeshLayerData
{
    // editType bits.
    static constexpr int kEditName = 1;
    static constexpr int kEditCost = 2;

    EngineString name;
    float cost = 1.0f;
    int editType = 0;

    static const char* GetTypeString() { return "NavMeshLayerData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class NavMeshLayers : public GlobalGameManager
{
    ORMEL_DECLARE_OBJECT(NavMeshLayers, GlobalGameManager)
    // 32 records "Built-in Layer 0" to "Built-in Layer 2", then "User Layer 0" to "User Layer 28".
    ORMEL_DECLARE_SERIALIZE(NavMeshLayers)
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kBuiltinLayerCount = 3;

    explicit NavMeshLayers(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault)
        : GlobalGameManager(label, mode)
    {
    }

    // "Default", "Not Walkable" (not walkable for any agent by its flags) and "Jump" with costs
    // 1, 1, 2; the user layers keep their names and cost 1.
    void Reset() override;
    // Costs that are not finite or negative become 1, edit types outside 0 to 3 lose the
    // bits above: a search must not meet a cost that is not a real, positive number.
    void CheckConsistency() override;
    // Runs CheckConsistency: the table is read from a file.
    void AfterLoad(AfterLoadMode mode) override;

    // The cost of the layer; an index of 32 or more reports "Index out of bounds" and gives 0.
    float GetLayerCost(unsigned index) const;
    const NavMeshLayerData& GetLayer(int index) const { return m_Layers[index]; }
    void SetLayerCost(int index, float cost);

private:
    NavMeshLayerData m_Layers[kLayerCount];
};

// The manager in its slot of the manager context, or null.
NavMeshLayers* GetNavMeshLayers();
