/*
 * Answers a height request in two passes, first the polygon's detail triangles and then the listed
 * terrains, both measured from one raised point. Each pass keeps its own closest hit and the last
 * step compares the two, so either source may be absent. With no hit the caller gets the unraised
 * input height and a failure status.
 */
#include "Runtime/NavMesh/HeightMeshQuery.h"

#include <cmath>

#include <recastnavigation/DetourCommon.h>

#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Misc/ITerrainManager.h"
#include "Runtime/Misc/ModuleInterfaces.h"

dtStatus HeightMeshQuery::getHeight(const Ormel::dtMeshTile* tile, const Ormel::dtPoly* poly, const float* pos,
                                    float* height) const
{
    // With a y of 10 and a range of 0.42 the reference is 10.42: a surface at 10.3 is 0.12 away
    // and beats one at 9.9, which is 0.52 away.
    const float raised[3] = {pos[0], pos[1] + m_VerticalRange, pos[2]};
    bool haveMesh = false;
    float meshHeight = 0.0f;
    // The detail triangles carry the height mesh when the set has one.
    if (tile != nullptr && poly != nullptr)
    {
        const int ip = (int)(poly - tile->polys);
        // Polygons at or past detailMeshCount have no detail record, so indexing detailMeshes with
        // them would run off the array; they are left to the terrains.
        if (ip < tile->header->detailMeshCount)
        {
            const Ormel::dtPolyDetail& detail = tile->detailMeshes[ip];
            for (int j = 0; j < detail.triCount; ++j)
            {
                const uint16_t* t = &tile->detailTris[(detail.triBase + (uint32_t)j) * 4];
                const float* v[3];
                // Indices below vertCount pick the polygon's own corners, the others count on from
                // vertBase: with 4 corners, index 5 is detail vertex vertBase + 1.
                for (int k = 0; k < 3; ++k)
                    v[k] = t[k] < poly->vertCount
                               ? &tile->verts[poly->verts[t[k]] * 3]
                               : &tile->detailVerts[(detail.vertBase + (t[k] - poly->vertCount)) * 3];
                float h;
                if (!dtClosestHeightPointTriangle(raised, v[0], v[1], v[2], h))
                    continue;
                if (!haveMesh || std::fabs(h - raised[1]) < std::fabs(meshHeight - raised[1]))
                    meshHeight = h;
                haveMesh = true;
            }
        }
    }

    bool haveTerrain = false;
    float terrainHeight = 0.0f;
    ITerrainManager* terrains = m_Heightmaps != nullptr ? GetTerrainManager() : nullptr;
    if (terrains != nullptr && !m_Heightmaps->empty())
    {
        const Vector3f point(raised[0], raised[1], raised[2]);
        for (const HeightmapData& entry : *m_Heightmaps)
        {
            Object* data = ResolveInstanceIDThreadSafe(entry.terrainData.GetInstanceID());
            float h;
            if (data == nullptr || !terrains->SampleTerrainHeight(data, entry.position, point, h))
                continue;
            if (!haveTerrain || std::fabs(h - raised[1]) < std::fabs(terrainHeight - raised[1]))
                terrainHeight = h;
            haveTerrain = true;
        }
    }

    // On an exact tie the terrain height is taken.
    if (haveMesh && haveTerrain)
        *height = std::fabs(meshHeight - raised[1]) < std::fabs(terrainHeight - raised[1]) ? meshHeight : terrainHeight;
    else if (haveMesh)
        *height = meshHeight;
    else if (haveTerrain)
        *height = terrainHeight;
    else
    {
        *height = pos[1];
        return DT_FAILURE;
    }
    return DT_SUCCESS;
}
