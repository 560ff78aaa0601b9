#pragma once
// Frames and render passes of the Metal device. The engine binds targets, clears and draws
// with no notion of passes; Metal records each pass through one render command encoder whose
// attachments' load and store actions are fixed when it begins. So a pass begins lazily, on
// the first draw, constant upload or clear after the targets changed: a clear issued first
// becomes the pass's Clear load actions, surfaces whose contents are not needed load or
// store nothing, and a multisampled colour surface resolves as the pass ends. The viewport
// and scissor given are kept and set on every new encoder.
//
// A frame, as the shell drives it from its display link:
//   BeginMetalFrame (drawable surfaces, frame number); the engine renders; PresentFrame
//   ends the pass and has the shell present; TakeMetalCommandBuffer hands the command buffer
//   over, the shell adds a completion handler that calls MetalFrameCompleted and commits.
// Everything runs on the main thread but MetalFrameCompleted, which Metal calls on its
// completion thread; it stores the frame number atomically for the per-frame rings.

#include <cstdint>

#include "Runtime/GfxDevice/Metal/MetalContext.h"
#include "Runtime/GfxDevice/Metal/RenderSurfaceMetal.h"
#include "Runtime/Graphics/Image/ImageDescription.h"
#include "Runtime/Math/Color.h"

// The shell's side.
// Takes the shell's command queue (and a command buffer when none is open), copies the
// drawable's surfaces into the back-buffer records with their contents not needed, makes them
// the targets and starts the frame's resources.
void BeginMetalFrame(const MetalRenderSurface* color, const MetalRenderSurface* depth, uint32_t frame);
// Copies the surfaces' fields (but the colour and back-buffer bytes) and textures into the
// device's back-buffer records.
void SetMetalBackBufferSurfaces(const MetalRenderSurface* color, const MetalRenderSurface* depth);
// Ends the pass and makes the set active, not begun, with the viewport and scissor of its
// whole target (at the set's mip level).
void ApplyMetalRenderTargets(const MetalRenderTargetSet& targets);
// Nothing unless a pass is being encoded. Ends it, builds colour surface 0's mipmaps when it
// asks for automatic ones, and takes colour surface 0 and the depth surface out of the set,
// so that the next SetRenderTargets applies whatever it is given.
void EndMetalRenderPass();
mtl::CommandBuffer* GetMetalCommandBuffer();
// The command buffer, which the back end then forgets.
mtl::Ref<mtl::CommandBuffer> TakeMetalCommandBuffer();
// On the completion thread: the GPU has finished that frame's command buffer.
void MetalFrameCompleted(uint32_t frame);
uint32_t GetMetalCurrentFrame();
uint32_t GetMetalCompletedFrame();

// The device's side.
// flags: kGfxClearColor, kGfxClearDepth, kGfxClearStencil become Clear load actions.
void BeginMetalRenderPass(uint32_t clearFlags, const ColorRGBAf& color, int stencil, float depth);
// Begins a pass (loading what the targets hold) unless one is being encoded.
void EnsureMetalRenderPass();
void StartMetalFrameResources(uint32_t frame);
// The open command buffer, made from the shell's queue when there is none; null without a
// queue.
mtl::CommandBuffer* EnsureMetalCommandBuffer();
// The size of the set's whole target: colour surface 0's, or the depth surface's when there
// is no colour surface 0 (0 x 0 without either), shifted down to the mip level.
void GetMetalTargetSize(const MetalRenderTargetSet& targets, int& width, int& height);
// Ends the pass, commits the command buffer and waits for the GPU, then reads the rectangle
// (x, y from the bottom row) of the surface's resolve texture, or its texture, into an
// RGBA32 image for RGBA8 textures and BGRA32 for the others, top row first as Metal keeps
// it. False, with nothing ended, for a rectangle outside the surface or a texture whose
// pixels are not four 8-bit channels.
bool ReadPixelsMetal(const MetalRenderSurface& surface, int x, int y, int width, int height, ImageBuffer& pixels);
