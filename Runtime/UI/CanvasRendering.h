#pragma once
// Bringing a canvas's batches to the screen: drawn straight onto the device (overlay canvases,
// after all cameras) or handed to cameras as intermediate renderers (camera-mode and world-space
// canvases). A nested-canvas batch draws or submits the next child canvas in its place.

#include <cstdint>

#include "Runtime/UI/CanvasBatching.h"

class Camera;

namespace UI
{
class Canvas;

// The global shader value the UI shaders take as their depth compare: 4 (less or equal) for
// canvases cameras draw, 8 (always) for overlays.
void SetCanvasZTestMode(float mode);
float GetCanvasZTestMode();

// Prepares the canvas's batches and draws them with the overlay projection.
void CanvasDraw(Canvas& canvas);
// The passes of the batch's material over its sub-mesh, its texture overriding the material's.
void CanvasDrawBatch(const CanvasBatchMesh& record, uint32_t batchIndex);
// Prepares the batches and adds one renderer a batch to the camera's list (the frame's when
// null); the counter numbers them across the call's canvases.
void CanvasSubmit(Canvas& canvas, Camera* camera, uint16_t& counter);
} // namespace UI
