#pragma once
// Process-wide interface pointers through which modules that must not depend on one
// another meet. Each module stores its interface from its start-up callback and null from
// its shut-down callback; an empty slot means the module is absent.

#include <cstddef>
#include <limits>

#include "Runtime/Math/AABB.h"

class IAnimationStateNetworkProvider;
class IPhysics;
class IRaycast;
class ITerrainManager;
class IAudio;
class IPhysics2D;
class IAnimation;
class IProceduralTextureSystem;
class IMaterialQueries;
class ILightmapMerging;
class ICanvasManager;
struct LegacyCurveRendererHooks;

IAnimationStateNetworkProvider* GetAnimationStateNetworkProvider();
IAnimationStateNetworkProvider* SetAnimationStateNetworkProvider(IAnimationStateNetworkProvider* provider);
IPhysics* GetPhysicsModule();
IPhysics* SetPhysicsModule(IPhysics* module);
IRaycast* GetRaycastInterface();
IRaycast* SetRaycastInterface(IRaycast* raycast);
ITerrainManager* GetTerrainManager();
ITerrainManager* SetTerrainManager(ITerrainManager* manager);
IAudio* GetAudioModule();
IAudio* SetAudioModule(IAudio* module);
IPhysics2D* GetPhysics2DModule();
IPhysics2D* SetPhysics2DModule(IPhysics2D* manager);
IAnimation* GetCorvaneAnimation();
IAnimation* SetCorvaneAnimation(IAnimation* animation);
IProceduralTextureSystem* GetProceduralTextureSystem();
IProceduralTextureSystem* SetProceduralTextureSystem(IProceduralTextureSystem* system);
const IMaterialQueries* GetMaterialQueries();
const IMaterialQueries* SetMaterialQueries(const IMaterialQueries* queries);
// The renderers' part of the legacy curve binder (LegacyCurveRendererHooks.h); null without them.
const LegacyCurveRendererHooks* GetLegacyCurveRendererHooks();
const LegacyCurveRendererHooks* SetLegacyCurveRendererHooks(const LegacyCurveRendererHooks* hooks);
ILightmapMerging* GetLightmapMerging();
ILightmapMerging* SetLightmapMerging(ILightmapMerging* merging);
// The canvas UI's rendering manager (ICanvasManager.h); null while the canvas UI is absent.
ICanvasManager* GetCanvasManager();
ICanvasManager* SetCanvasManager(ICanvasManager* manager);

// The player loop's navigation entry (after the fixed steps, before the scripts' Update). The
// player names where the loop keeps it; the navigation manager hands in its update while it
// exists. Whichever comes second fills the entry, and handing in null empties it.
typedef void (*NavigationUpdateFunction)();
void SetNavigationLoopEntry(NavigationUpdateFunction* entry);
void SetNavigationUpdate(NavigationUpdateFunction update);
NavigationUpdateFunction GetNavigationUpdate();

// Bounds helpers of the ray-cast interface.
inline constexpr float kSegmentBoundsInfinity = std::numeric_limits<float>::infinity();
// Whether the box from minimum to maximum overlaps any of the count boxes, in order: the
// box becomes a centre and (absolute) half size, and two boxes overlap when on every axis
// their centres lie no further apart than their half sizes together. False for no boxes.
bool BoxOverlapsAny(const Vector3f& minimum, const Vector3f& maximum, const AABB* boxes, int count);

// The smallest and largest coordinate, per axis, over both end points of every segment
// (elements with "start" and "end"); for no segments +infinity and -infinity.
template <class Segment>
void SegmentListBounds(const Segment* segments, size_t count, Vector3f& minimum, Vector3f& maximum)
{
    minimum = Vector3f(kSegmentBoundsInfinity, kSegmentBoundsInfinity, kSegmentBoundsInfinity);
    maximum = Vector3f(-kSegmentBoundsInfinity, -kSegmentBoundsInfinity, -kSegmentBoundsInfinity);
    for (size_t i = 0; i < count; ++i)
        for (const Vector3f& point : {segments[i].start, segments[i].end})
            for (int axis = 0; axis < 3; ++axis)
            {
                minimum[axis] = point[axis] < minimum[axis] ? point[axis] : minimum[axis];
                maximum[axis] = point[axis] > maximum[axis] ? point[axis] : maximum[axis];
            }
}
