/*
 * Keeps one file-local pointer per module and hands it out through get and set pairs. A setter
 * overwrites the slot and returns the new value; nothing here deletes or locks, so lifetime stays
 * with whoever registered the object. The navigation update differs: it is also mirrored into an
 * entry kept by the player loop. A box overlap test for ray casts sits alongside.
 */
#include "Runtime/Misc/ModuleInterfaces.h"

#include <cmath>

namespace
{
IAnimationStateNetworkProvider* s_AnimationStateNetworkProvider = nullptr;
IPhysics* s_Physics = nullptr;
IRaycast* s_Raycast = nullptr;
ITerrainManager* s_TerrainManager = nullptr;
IAudio* s_Audio = nullptr;
IPhysics2D* s_Physics2D = nullptr;
IAnimation* s_Animation = nullptr;
IProceduralTextureSystem* s_ProceduralTextures = nullptr;
const IMaterialQueries* s_MaterialQueries = nullptr;
ILightmapMerging* s_LightmapMerging = nullptr;
ICanvasManager* s_CanvasManager = nullptr;
// Points at the loop's own storage; null until SetNavigationLoopEntry names a place.
NavigationUpdateFunction* s_NavigationEntry = nullptr;
// Kept apart from the entry so that an update set first is not lost while no entry is known.
NavigationUpdateFunction s_NavigationUpdate = nullptr;
const LegacyCurveRendererHooks* s_LegacyCurveRendererHooks = nullptr;
}

IAnimationStateNetworkProvider* GetAnimationStateNetworkProvider() { return s_AnimationStateNetworkProvider; }
IAnimationStateNetworkProvider* SetAnimationStateNetworkProvider(IAnimationStateNetworkProvider* provider) { return s_AnimationStateNetworkProvider = provider; }
IPhysics* GetPhysicsModule() { return s_Physics; }
IPhysics* SetPhysicsModule(IPhysics* module) { return s_Physics = module; }
IRaycast* GetRaycastInterface() { return s_Raycast; }
IRaycast* SetRaycastInterface(IRaycast* raycast) { return s_Raycast = raycast; }
ITerrainManager* GetTerrainManager() { return s_TerrainManager; }
ITerrainManager* SetTerrainManager(ITerrainManager* manager) { return s_TerrainManager = manager; }
IAudio* GetAudioModule() { return s_Audio; }
IAudio* SetAudioModule(IAudio* module) { return s_Audio = module; }
IPhysics2D* GetPhysics2DModule() { return s_Physics2D; }
IPhysics2D* SetPhysics2DModule(IPhysics2D* manager) { return s_Physics2D = manager; }
IAnimation* GetCorvaneAnimation() { return s_Animation; }
IAnimation* SetCorvaneAnimation(IAnimation* animation) { return s_Animation = animation; }
IProceduralTextureSystem* GetProceduralTextureSystem() { return s_ProceduralTextures; }
IProceduralTextureSystem* SetProceduralTextureSystem(IProceduralTextureSystem* system) { return s_ProceduralTextures = system; }
const IMaterialQueries* GetMaterialQueries() { return s_MaterialQueries; }
const IMaterialQueries* SetMaterialQueries(const IMaterialQueries* queries) { return s_MaterialQueries = queries; }
ILightmapMerging* GetLightmapMerging() { return s_LightmapMerging; }
ILightmapMerging* SetLightmapMerging(ILightmapMerging* merging) { return s_LightmapMerging = merging; }
ICanvasManager* GetCanvasManager() { return s_CanvasManager; }
ICanvasManager* SetCanvasManager(ICanvasManager* manager) { return s_CanvasManager = manager; }

void SetNavigationLoopEntry(NavigationUpdateFunction* entry)
{
    // The old place is emptied before the switch, otherwise it would keep an update that
    // SetNavigationUpdate could no longer clear. Passing the same entry again empties and refills
    // it.
    if (s_NavigationEntry != nullptr)
        *s_NavigationEntry = nullptr;
    s_NavigationEntry = entry;
    if (s_NavigationEntry != nullptr)
        *s_NavigationEntry = s_NavigationUpdate;
}

void SetNavigationUpdate(NavigationUpdateFunction update)
{
    s_NavigationUpdate = update;
    if (s_NavigationEntry != nullptr)
        *s_NavigationEntry = update;
}

NavigationUpdateFunction GetNavigationUpdate() { return s_NavigationUpdate; }
const LegacyCurveRendererHooks* GetLegacyCurveRendererHooks() { return s_LegacyCurveRendererHooks; }
const LegacyCurveRendererHooks* SetLegacyCurveRendererHooks(const LegacyCurveRendererHooks* hooks) { return s_LegacyCurveRendererHooks = hooks; }

bool BoxOverlapsAny(const Vector3f& minimum, const Vector3f& maximum, const AABB* boxes, int count)
{
    // A minimum of 0 and a maximum of 2 give centre 1 and half size 1. The inverted infinite
    // bounds that SegmentListBounds gives for no segments make the centre NaN, so each comparison
    // below is false and nothing overlaps.
    Vector3f center = (minimum + maximum) * 0.5f;
    Vector3f extent = (maximum - minimum) * 0.5f;
    // Swapped corners give a negative half size; the absolute value makes their order irrelevant.
    for (int axis = 0; axis < 3; ++axis)
        extent[axis] = std::fabs(extent[axis]);
    for (int i = 0; i < count; ++i)
    {
        bool overlaps = true;
        // Touching counts as overlap: centres 1 and 3 with half sizes 1 and 1 give 2 <= 2. The
        // loop ends at the first separating axis.
        for (int axis = 0; axis < 3 && overlaps; ++axis)
            overlaps = std::fabs(boxes[i].m_Center[axis] - center[axis]) <= extent[axis] + std::fabs(boxes[i].m_Extent[axis]);
        if (overlaps)
            return true;
    }
    return false;
}

#include "Runtime/Misc/WindZoneSource.h"

namespace
{
IWindZoneSource* s_WindZoneSource = nullptr;
} // namespace

IWindZoneSource* GetWindZoneSource() { return s_WindZoneSource; }
IWindZoneSource* SetWindZoneSource(IWindZoneSource* source) { return s_WindZoneSource = source; }
