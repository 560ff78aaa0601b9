/*
 * Turns the registered groups' sizes and level heights into switch distances once, then compares
 * them with the camera distance to choose visible levels. Groups enter through AddLODGroup, are
 * refreshed by the update methods and leave by a swap with the last entry, so indices stay dense
 * but can change; SetManagerIndex tells a group its new one. ComputeLODs only reads the entries
 * and writes results at the same indices. The single process-wide instance also receives the LOD
 * bias and maximum level through quality hooks.
 */
#include "Runtime/Camera/LODGroupManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Math/MathConstants.h"
#include "Runtime/Misc/QualitySettings.h"

namespace
{
LODGroupManager* s_LODGroupManager = nullptr;

LODGroupEntry ZeroEntry()
{
    LODGroupEntry entry;
    std::memset(&entry, 0, sizeof(entry));
    return entry;
}

// The level from the first candidate on whose switch distance lies beyond the camera's scaled
// distance: its bit (with the next level's inside the fade band) and its fade.
inline void ChooseLevel(const LODGroupEntry& entry, uint32_t firstLevel, float scaledDistance, float scaledSqrDistance,
                        bool perspective, uint8_t& mask, float& fade)
{
    // The bit moves along with the level, and the first level whose distance is not yet reached
    // wins. If none qualifies, mask and fade keep the caller's zeros.
    uint32_t bit = 1u << firstLevel;
    for (int level = (int)firstLevel; level < entry.levelCount; ++level, bit <<= 1)
    {
        const float distance = entry.switchDistances[level];
        // Perspective cameras compare squares, which avoids a square root for levels that are
        // passed over.
        if (perspective ? !(scaledSqrDistance < distance * distance) : !(scaledDistance < distance))
            continue;
        // The square root only where a fade band can start.
        const float left = distance - (perspective ? std::sqrt(scaledSqrDistance) : scaledDistance);
        if (entry.fadeDistance != 0.0f && entry.fadeDistance > left)
        {
            // With a switch at 10, a scaled distance of 9 and a band of 4, left is 1: level 0
            // gives mask 1 | 2 = 3 and fade 0.25. On the last level the extra bit matches no
            // renderer, so that level fades without a successor.
            mask = (uint8_t)(bit | (bit << 1));
            fade = left / entry.fadeDistance;
        }
        else
        {
            mask = (uint8_t)bit;
            fade = 1.0f;
        }
        return;
    }
}
} // namespace

LODGroupManager::LODGroupManager() : m_Entries(kMemRenderer), m_LODBias(1.0f), m_MaximumLODLevel(0)
{
    // Occupies index 0, so the first group added gets index 1 and a positive index always means a
    // real entry.
    m_Entries.push_back(ZeroEntry());
}

void LODGroupManager::AddLODGroup(LODGroup& group, const Vector3f& worldReferencePoint, float worldSize)
{
    const int index = (int)m_Entries.size();
    m_Entries.push_back(ZeroEntry());
    // The index is handed out before the entry is filled; the entry itself is reached by index
    // afterwards, since the append may have moved the array.
    group.SetManagerIndex(index);
    UpdateLODGroup(index, group, worldReferencePoint, worldSize);
}

void LODGroupManager::UpdateLODGroup(int index, LODGroup& group, const Vector3f& worldReferencePoint, float worldSize)
{
    // Entry 0 belongs to no group.
    if (index <= 0 || index >= (int)m_Entries.size())
        return;
    LODGroupEntry& entry = m_Entries[(size_t)index];
    entry.worldReferencePoint = worldReferencePoint;
    entry.group = &group;
    const int levelCount = group.GetLODCount();
    entry.levelCount = levelCount;
    float farthest = 0.0f;
    for (int level = 0; level < kMaximumLODLevels; ++level)
    {
        // World size over height is the distance at which the group reaches that height on screen:
        // size 2 with heights 0.5 and 0.1 gives 4 and 20. Unused levels are zeroed so that no
        // distance from an earlier, longer list remains.
        entry.switchDistances[level] = level < levelCount ? worldSize / group.GetLOD(level).screenRelativeHeight : 0.0f;
        if (level < levelCount)
            farthest = std::max(farthest, entry.switchDistances[level]);
    }
    entry.sqrCullingDistance = farthest * farthest;
    const float transition = group.GetScreenRelativeTransitionHeight();
    entry.fadeDistance = 0.0f;
    if (transition > 1e-5f && levelCount > 0)
    {
        const float first = group.GetLOD(0).screenRelativeHeight;
        // The distance between the heights first - transition and first, used as the band before
        // each level's switch. Size 2, first 0.5 and transition 0.1 give 5 - 4 = 1.
        entry.fadeDistance = worldSize / (first - transition) - worldSize / first;
    }
}

void LODGroupManager::UpdateLODGroupPoint(int index, const Vector3f& worldReferencePoint)
{
    if (index > 0 && index < (int)m_Entries.size())
        m_Entries[(size_t)index].worldReferencePoint = worldReferencePoint;
}

void LODGroupManager::RemoveLODGroup(LODGroup& group)
{
    const int index = group.GetManagerIndex();
    // The entry must still name this group; otherwise a stale index would remove someone else's
    // entry.
    if (index <= 0 || index >= (int)m_Entries.size() || m_Entries[(size_t)index].group != &group)
        return;
    const int last = (int)m_Entries.size() - 1;
    if (index != last)
    {
        m_Entries[(size_t)index] = m_Entries[(size_t)last];
        // The moved group has to learn its new slot, which also rewrites its renderers' nodes.
        // With groups at 1, 2 and 3, removing the first puts the third at index 1.
        m_Entries[(size_t)index].group->SetManagerIndex(index);
    }
    m_Entries.pop_back();
    group.SetManagerIndex(-1);
}

void LODGroupManager::ComputeLODs(const SceneCullingParameters& parameters, uint8_t* masks, float* fades) const
{
    const bool perspective = !parameters.isOrthographic;
    // The expression is the tangent of half the field of view, converted from degrees: 90 degrees
    // gives 1.
    const float extent = perspective ? std::tan(parameters.fieldOfView / 360.0f * 2.0f * kPI * 0.5f)
                                     : parameters.orthographicSize;
    // Twice the extent is the view's height, per unit of distance in perspective. Dividing by the
    // bias shrinks scaled distances, so a bias of 2 keeps a level up to twice as far away.
    const float factor = 2.0f * extent / m_LODBias;
    const float sqrFactor = factor * factor;
    const Vector3f camera = parameters.lodPosition;
    const uint32_t firstLevel = m_MaximumLODLevel;

    masks[0] = 0;
    fades[0] = 0.0f;
    const LODGroupEntry* entries = m_Entries.data();
    const int count = (int)m_Entries.size();
    for (int index = 1; index < count; ++index)
    {
        const LODGroupEntry& entry = entries[index];
        uint8_t mask = 0;
        float fade = 0.0f;
        // The level count is compared before any bit is formed from the maximum level: a
        // maximum of 32 or more from the settings must not reach a shift.
        if (firstLevel < (uint32_t)std::max(entry.levelCount, 0))
        {
            if (perspective)
            {
                // Beyond the largest switch distance no level can match, so the level search is
                // skipped.
                const float scaledSqrDistance = sqrFactor * SqrMagnitude(entry.worldReferencePoint - camera);
                if (!(scaledSqrDistance > entry.sqrCullingDistance))
                    ChooseLevel(entry, firstLevel, 0.0f, scaledSqrDistance, true, mask, fade);
            }
            else
                ChooseLevel(entry, firstLevel, factor, 0.0f, false, mask, fade);
        }
        masks[index] = mask;
        fades[index] = fade;
    }
}

// ---- The process's manager ------------------------------------------------------------------------

LODGroupManager* GetLODGroupManagerPtr()
{
    return s_LODGroupManager;
}

LODGroupManager& GetLODGroupManager()
{
    // May only be called while the manager exists; GetLODGroupManagerPtr is the form that can be
    // tested for null.
    return *s_LODGroupManager;
}

namespace
{
void SetManagerLODBias(float bias)
{
    if (s_LODGroupManager != nullptr)
        s_LODGroupManager->SetLODBias(bias);
}

void SetManagerMaximumLODLevel(int level)
{
    if (s_LODGroupManager != nullptr)
        s_LODGroupManager->SetMaximumLODLevel((uint32_t)level);
}
} // namespace

void CreateLODGroupManager()
{
    // A second call keeps the existing manager and its entries.
    if (s_LODGroupManager != nullptr)
        return;
    s_LODGroupManager = new LODGroupManager();
    QualityApplyHooks& hooks = GetQualityApplyHooks();
    hooks.setLODBias = SetManagerLODBias;
    hooks.setMaximumLODLevel = SetManagerMaximumLODLevel;
}

void DestroyLODGroupManager()
{
    QualityApplyHooks& hooks = GetQualityApplyHooks();
    hooks.setLODBias = nullptr;
    hooks.setMaximumLODLevel = nullptr;
    delete s_LODGroupManager;
    // Groups destroyed later see null and skip giving back their entry.
    s_LODGroupManager = nullptr;
}
