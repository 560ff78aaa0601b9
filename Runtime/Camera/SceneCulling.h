#pragma once
// The scene pass of culling: which renderers of the five sets a camera (or a light) sees,
// by its planes or by the occlusion-culling kit, then the node test of layers, LOD and layer
// distances; and the visible-node records, the renderers' visibility and "OnWillRenderObject"
// that follow for a camera.

#include "Runtime/Camera/CullResults.h"

// The visible lists of the results from the parameters: the occlusion pass when the
// parameters use occlusion culling, else the frustum pass; each list keeps index order.
// A camera outside the baked cells turns occlusion culling off in the parameters and takes
// the frustum pass.
void CullRendererSets(SceneCullingParameters& parameters, CullResults& results);
// The frustum pass alone into lists, each allocated to its set's size: the indices whose
// bounds pass the parameters' planes and the node test, in order.
void CullRendererSetsByPlanes(const SceneCullingParameters& parameters, IndexList lists[]);

// Whether the node passes: its layer in the culling mask, a renderer not removed, its LOD
// group showing its level, and within its layer's distance.
bool IsNodeVisible(const SceneNode& node, const AABB& bounds, const SceneCullingParameters& parameters);

// The whole scene pass of a camera: the visible lists, a visible node per visible index, the
// per-object light lists when lights are computed, the renderers' visibility, "OnWillRenderObject"
// with the renderer scene locked, and the visible nodes' transform data brought up to date.
void CullScene(SceneCullingParameters& parameters, CullResults& results);

// A light's shadow casters among what the camera's occlusion query saw: list 0 from the kit's
// static casters, lists 1 to 4 from the boxes of those sets that meet a seen cell, each
// within the light's planes, then the node test. The lists are allocated to the sets' sizes.
// False when the camera's results hold no occlusion query to ask.
bool CullShadowCastersWithOcclusion(const SceneCullingParameters& lightParameters, const CullResults& cameraResults,
                                    IndexList lists[kVisibleListCount]);
