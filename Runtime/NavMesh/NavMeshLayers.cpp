/*
 * Holds the table of 32 navigation layers that gives each area its name and traversal cost. Reset
 * fills the table, Transfer stores it record by record, and AfterLoad passes what was read through
 * CheckConsistency before costs are used. Cost lookups then index the same array directly, so a
 * layer's position is its identity and must not change.
 */
#include "Runtime/NavMesh/NavMeshLayers.h"

#include <cmath>
#include <cstdio>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"

// The flags of name and cost come from editType as it stands before its own transfer on the last
// line. With editType 2 the cost stays editable and the name is marked not editable.
template <class TransferFunction>
void NavMeshLayerData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "name", (editType & kEditName) != 0 ? kNoTransferMetaFlags : kNotEditableMask);
    transfer.Transfer(cost, "cost", (editType & kEditCost) != 0 ? kNoTransferMetaFlags : kNotEditableMask);
    transfer.Transfer(editType, "editType", kNotEditableMask | kHideInEditorMask);
}

void NavMeshLayers::Reset()
{
    Super::Reset();
    static const char* const kNames[kBuiltinLayerCount] = {"Default", "Not Walkable", "Jump"};
    static const float kCosts[kBuiltinLayerCount] = {1.0f, 1.0f, 2.0f};
    static const int kEditTypes[kBuiltinLayerCount] = {NavMeshLayerData::kEditCost, 0, NavMeshLayerData::kEditCost};
    for (int i = 0; i < kLayerCount; ++i)
    {
        NavMeshLayerData& layer = m_Layers[i];
        if (i < kBuiltinLayerCount)
        {
            layer.name = kNames[i];
            layer.cost = kCosts[i];
            layer.editType = kEditTypes[i];
        }
        else
        {
            layer.cost = 1.0f;
            layer.editType = NavMeshLayerData::kEditName | NavMeshLayerData::kEditCost;
        }
    }
}

void NavMeshLayers::CheckConsistency()
{
    Super::CheckConsistency();
    for (NavMeshLayerData& layer : m_Layers)
    {
        // NaN compares false with everything, so the test for negative values alone would let it
        // through. A cost of 0 is kept.
        if (!std::isfinite(layer.cost) || layer.cost < 0.0f)
            layer.cost = 1.0f;
        layer.editType &= NavMeshLayerData::kEditName | NavMeshLayerData::kEditCost;
    }
}

void NavMeshLayers::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    CheckConsistency();
}

float NavMeshLayers::GetLayerCost(unsigned index) const
{
    // A negative argument arrives here as a huge unsigned value, so one comparison covers both
    // ends.
    if (index >= (unsigned)kLayerCount)
    {
        ErrorString("Index out of bounds");
        return 0.0f;
    }
    return m_Layers[index].cost;
}

void NavMeshLayers::SetLayerCost(int index, float cost)
{
    // An index outside the table is ignored without a message, unlike in GetLayerCost.
    if (index >= 0 && index < kLayerCount)
        m_Layers[index].cost = cost;
}

template <class TransferFunction>
void NavMeshLayers::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The longest name, "Built-in Layer 0", needs 17 bytes with its terminator.
    char name[32];
    for (int i = 0; i < kLayerCount; ++i)
    {
        if (i < kBuiltinLayerCount)
            std::snprintf(name, sizeof(name), "Built-in Layer %d", i);
        else
            std::snprintf(name, sizeof(name), "User Layer %d", i - kBuiltinLayerCount);
        transfer.Transfer(m_Layers[i], name);
    }
}

NavMeshLayers* GetNavMeshLayers()
{
    return static_cast<NavMeshLayers*>(GetManagerFromContext(kNavMeshLayersSlot));
}

ORMEL_IMPLEMENT_TRANSFER(NavMeshLayers)
ORMEL_IMPLEMENT_CLASS(NavMeshLayers, nullptr, nullptr, nullptr);
