#pragma once
// The process's LOD group manager: one compact entry per registered LOD group (its world
// reference point, its switch distances and fade band), from which each culled camera computes
// a byte of visible-level bits and a fade value per group without touching a component or a
// transform. Entry 0 stands for no group: its mask and fade are always 0, so renderers whose
// node names group 0 (those of a disabled group) are never shown while under LOD control.
//
// The quality settings hand it the LOD bias and the maximum LOD level (QualityApplyHooks).

#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Math/Vector3.h"

class LODGroup;
struct SceneCullingParameters;

// A group has at most this many levels; a level's bit in a mask is 1 << its index.
const int kMaximumLODLevels = 8;

struct LODGroupEntry
{
    Vector3f worldReferencePoint;
    // The square of the largest switch distance (at least 0): farther, no level shows.
    float sqrCullingDistance;
    // Per level: the distance (scaled by the camera's factor) up to which the level shows.
    float switchDistances[kMaximumLODLevels];
    int32_t levelCount;
    // The width of the band before each switch in which both levels show; 0 for none.
    float fadeDistance;
    LODGroup* group;
};

class LODGroupManager
{
public:
    LODGroupManager();
    LODGroupManager(const LODGroupManager&) = delete;
    LODGroupManager& operator=(const LODGroupManager&) = delete;

    // Appends an entry for the group, gives the group its index and fills the entry.
    void AddLODGroup(LODGroup& group, const Vector3f& worldReferencePoint, float worldSize);
    // Refills the entry at index from the group's levels: world size over each level's
    // height, the culling distance and the fade band.
    void UpdateLODGroup(int index, LODGroup& group, const Vector3f& worldReferencePoint, float worldSize);
    // A pure move: only the entry's point changes.
    void UpdateLODGroupPoint(int index, const Vector3f& worldReferencePoint);
    // The last entry takes the group's slot (its group learns the index); the group's index
    // becomes -1. Entry 0 is never removed.
    void RemoveLODGroup(LODGroup& group);

    // One mask byte and one fade per entry (entry 0 included) for the camera the parameters
    // describe; both arrays hold GetLODGroupCount() values.
    void ComputeLODs(const SceneCullingParameters& parameters, uint8_t* masks, float* fades) const;

    // The entries, entry 0 included.
    int GetLODGroupCount() const { return (int)m_Entries.size(); }
    const LODGroupEntry& GetEntry(int index) const { return m_Entries[(size_t)index]; }

    float GetLODBias() const { return m_LODBias; }
    void SetLODBias(float bias) { m_LODBias = bias; }
    uint32_t GetMaximumLODLevel() const { return m_MaximumLODLevel; }
    void SetMaximumLODLevel(uint32_t level) { m_MaximumLODLevel = level; }

private:
    dynamic_array<LODGroupEntry> m_Entries;
    float m_LODBias;
    uint32_t m_MaximumLODLevel;
};

// Null outside the LOD group class's lifetime (its initialisation and clean-up hooks).
LODGroupManager* GetLODGroupManagerPtr();
LODGroupManager& GetLODGroupManager();
void CreateLODGroupManager();
void DestroyLODGroupManager();
