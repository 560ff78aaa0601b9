#pragma once
// The render loop a camera owns: the render objects of its visible renderers, made anew each
// time it renders and split into the opaque and transparent halves by render queue, with the
// camera state the loops sort and draw by, and the temporary textures the camera gives back
// after rendering.

#include <cstdint>

#include "Runtime/Camera/RenderLoops/DrawCallBatcher.h"
#include "Runtime/Camera/RenderLoops/ImageFilters.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

class Camera;
class RenderTexture;
struct CullResults;
struct ShadowCullData;

const int kMaxRenderLoopTemporaryTextures = 8;

struct RenderLoop
{
    explicit RenderLoop(Camera* owner);
    RenderLoop(const RenderLoop&) = delete;
    RenderLoop& operator=(const RenderLoop&) = delete;

    // At most kMaxRenderLoopTemporaryTextures per camera render.
    void AddTemporaryTexture(RenderTexture* texture);
    // Gives every recorded texture back to the temporary pool, then the shaders' grab textures.
    void ReleaseTemporaryTextures();

    Camera* camera;
    // Set for the duration of one render, null otherwise.
    CullResults* cullResults = nullptr;
    ShadowCullData* shadowCullData = nullptr;
    Matrix4x4f worldToCamera;
    // x, y, width, height of the target's pixel rectangle.
    float renderRect[4] = {};
    Vector3f cameraPosition;
    // Transparent objects sort by camera-space z instead of by distance from the camera.
    bool orthoSort = false;
    bool hasReplacement = false;
    int queueStart = kQueueOpaqueStart;
    int queueEnd = kQueueTransparentStart;
    dynamic_array<RenderObjectData> opaqueObjects;
    dynamic_array<RenderObjectData> transparentObjects;
    // The path loops' per-object records, light records and pass entries, kept with their room
    // between calls (LoopObjectRecords).
    dynamic_array<RenderObjectLoopData> loopDataScratch;
    dynamic_array<uint8_t> lightDataScratch;
    dynamic_array<RenderPassEntry> passEntryScratch;
    DrawCallBatcher batcher;
    ImageFilters imageFilters;
    RenderTexture* temporaryTextures[kMaxRenderLoopTemporaryTextures] = {};
    int temporaryTextureCount = 0;
};

RenderLoop* CreateRenderLoop(Camera& camera);
void DeleteRenderLoop(RenderLoop* loop);
// The camera's own loop, made on first use; it goes with the camera.
RenderLoop& GetCameraRenderLoop(Camera& camera);

// The transparency sort mode's choice: 2 sorts by camera-space z, 1 by distance, anything
// else as the camera's projection suggests.
bool UsesOrthographicSort(int transparencySortMode, bool orthographicCamera);

// Fills the loop's two object lists from the cull results' visible nodes, one object per
// renderer and material slot, with the loop's cached camera state (world-to-camera, camera
// position, orthographic sort) and the results' replacement shader. Renderers of infinite or
// NaN inverse scale, and with a replacement tag the slots whose shader has no match, are left
// out.
void BuildRenderObjects(RenderLoop& loop, const CullResults& results);

// Draws the cull results through the loops of the rendering path: the opaque half, the skybox,
// the after-opaque image filters, the transparent half and, on the pre-pass path, the depth
// textures of the objects the pre-pass could not draw.
void DoRenderLoop(RenderLoop& loop, int renderingPath, CullResults& results);

// Whether the camera draws the scene into an intermediate texture for its image filters:
// always on the pre-pass path, never while multisampling is active, else when it has filters.
bool CameraNeedsIntermediateTexture(Camera& camera);
// Whether the camera draws straight into the back buffer: no intermediate texture, no target
// texture, the back buffer as first target colour surface, and multisampling active or clear
// flags that keep the earlier picture.
bool CameraRendersStraightIntoBackBuffer(Camera& camera, bool forceTexture);

// Runs one stage of the camera's image filters into destination (the camera's target texture;
// null: the back buffer), reading the back buffer back first when the camera drew straight
// into it; after the after-opaque stage the transparent half draws into what it produced.
void RunImageFilters(RenderLoop& loop, RenderTexture* destination, bool afterOpaque);
