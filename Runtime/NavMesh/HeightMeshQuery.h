#pragma once
// Ground heights on the navigation mesh: the polygon's detail triangles and the terrains the
// mesh was baked over, whichever lies nearest to the point raised by the vertical range (so
// that within the range the higher surface wins). Read from the crowd's worker jobs as well
// as the main thread: a call changes nothing and allocates nothing.

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/NavMesh/NavMeshQuery.h"
#include "Runtime/NavMesh/NavMeshHeightmapData.h"

class HeightMeshQuery : public Ormel::dtHeightQuery
{
public:
    HeightMeshQuery() = default;
    ~HeightMeshQuery() override = default;

    // The list is the asset's (not owned); null means no terrains.
    void Init(const dynamic_array<HeightmapData>* heightmaps, float verticalRange)
    {
        m_Heightmaps = heightmaps;
        m_VerticalRange = verticalRange;
    }
    float GetVerticalRange() const { return m_VerticalRange; }
    const dynamic_array<HeightmapData>* GetHeightmaps() const { return m_Heightmaps; }

    dtStatus getHeight(const Ormel::dtMeshTile* tile, const Ormel::dtPoly* poly, const float* pos,
                       float* height) const override;

private:
    const dynamic_array<HeightmapData>* m_Heightmaps = nullptr;
    float m_VerticalRange = 0.0f;
};
