#pragma once
// The asset of a scene's baked navigation data: the navigation-mesh set ("m_MeshData", "MSET"
// with "DNAV" tiles) and the terrains whose heightmaps give ground heights on top of it
// ("m_Heightmaps"). After loading it builds the live mesh, a query with 2048 search nodes
// and, when the tiles carry a height mesh or terrains are listed, the height query the query
// asks for polygon heights. The asset owns all three; each load releases what the last built.

#include <cstdint>

#include "Runtime/Core/BaseClasses/NamedObject.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/NavMesh/HeightMeshQuery.h"
#include "Runtime/NavMesh/NavMeshHeightmapData.h"
#include "Runtime/NavMesh/NavMeshQuery.h"

class NavMesh : public NamedObject
{
    ORMEL_DECLARE_OBJECT(NavMesh, NamedObject)
    // After the name: "m_MeshData" (byte count, bytes, padding to 4), then "m_Heightmaps"
    // (count, then per entry x, y, z and the terrain data reference).
    ORMEL_DECLARE_SERIALIZE(NavMesh)
public:
    static constexpr int kQueryNodes = 2048;

    explicit NavMesh(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~NavMesh() override;

    void AfterLoad(AfterLoadMode mode) override;

    void SetMeshData(const uint8_t* data, size_t size) { m_MeshData.assign(data, data + size); }
    const dynamic_array<uint8_t>& GetMeshData() const { return m_MeshData; }
    dynamic_array<HeightmapData>& GetHeightmaps() { return m_Heightmaps; }

    Ormel::dtNavMesh* GetNavMesh() const { return m_NavMesh; }
    Ormel::dtNavMeshQuery* GetNavMeshQuery() const { return m_NavMeshQuery; }
    const HeightMeshQuery* GetHeightMeshQuery() const { return m_HeightMeshQuery; }

    // Carving puts the set's tile at position index back into the mesh's slot index.
    dtStatus RestoreTile(int index);

private:
    void Release();

    dynamic_array<uint8_t> m_MeshData;
    dynamic_array<HeightmapData> m_Heightmaps;
    Ormel::dtNavMesh* m_NavMesh = nullptr;
    Ormel::dtNavMeshQuery* m_NavMeshQuery = nullptr;
    HeightMeshQuery* m_HeightMeshQuery = nullptr;
};
