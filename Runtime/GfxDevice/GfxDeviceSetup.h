#pragma once
// Creating the device for the rendering interface the shell chose, and the few routines
// the devices share: the device projection, the vertex-light values, the texture-stage
// binding and the reload of graphics resources after a rebuilt context.

#include <string>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

// Creates the device once and makes it current; true when a device exists afterwards. The
// shell calls it when the application first becomes active and gives up on false.
bool InitializeGfxDevice();

// The shell's interface choice (2 OpenGL ES 2, 3 OpenGL ES 3, 4 Metal) as a renderer kind;
// any other choice is kGfxRendererNone.
GfxRendererKind RendererKindFromAPIChoice(int choice);

// Flags of CreateGfxDevice.
enum : int
{
    kGfxCreateThreaded = 1 << 0,
    kGfxCreatePassedOn = 1 << 1,
    kGfxCreateDirectly = 1 << 2,
    kGfxCreateNoLocalWorker = 1 << 3,
    kGfxCreateWorkerWithoutThread = 1 << 4
};
// The flags device creation asks for: threaded with more than one processor in an
// interactive run, and always directly.
int ComputeGfxDeviceCreationFlags(int processorCount, bool interactive);
// With kGfxCreateDirectly: the real device of that kind at once (device creation always
// asks for it). Without it a client device stands in front of the real one, threaded or
// not (threading mode 1 or 2), with a ring of ringSize bytes (0: 8 MiB); null, with the
// threading mode back at 0, for a kind without a device. A threaded client whose worker has
// no thread, and a client without a worker of its own but without a threaded ring in a
// shared block, are refused.
GfxDevice* CreateGfxDevice(GfxRendererKind kind, int flags, size_t ringSize, void* sharedBlock);
// The device of a kind, or null for a kind without one (an OpenGL ES kind without a context,
// Metal's kind without the shell's Metal device).
GfxDevice* CreateRealGfxDevice(GfxRendererKind kind, bool passedOn);
// Tests that watch what the engine asks of its device: while set, creation makes the
// recording device of the chosen kind, with the capabilities Metal's device reports, in place
// of the real one.
void SetRecordingDeviceCreation(bool recording);
bool GetRecordingDeviceCreation();

// Device creation sets the render manager's window rectangle (the Metal device does); the
// render manager installs the setter when it is made, and without one nothing is set.
typedef void (*WindowRectSetter)(int x, int y, int width, int height);
void SetWindowRectSetter(WindowRectSetter setter);
void SetDeviceWindowRect(int x, int y, int width, int height);

// A device that clears inside a render pass it has begun draws a full-viewport quad of the
// engine's clear shader instead (the Metal device does); the render loops, which own the
// clear shader, install the routine that draws it, and without one nothing is drawn.
typedef void (*ClearQuadRoutine)(uint32_t clearFlags, const ColorRGBAf& color);
void SetClearQuadRoutine(ClearQuadRoutine routine);
void ClearRenderTargetWithQuad(uint32_t clearFlags, const ColorRGBAf& color);

// Pre-pass lighting: shader level 30, the four render-texture capabilities, and at least
// 450 MB of memory or an unknown amount (0).
bool IsPrePassRenderLoopSupported(const GraphicsCaps& caps, int systemMemoryMB);

// In place. With the OpenGL depth range the matrix stays as it is; otherwise the y row is
// negated when inverting, then depth is mapped from -1..1 to 0..1.
void CalculateDeviceProjectionMatrix(Matrix4x4f& matrix, bool usesOpenGLDepthRange, bool invert);

// Writes the built-in colour, position, spot-direction and attenuation vectors of the
// light from the device's view matrix value.
void ComputeVertexLight(GfxDevice& device, int index, const GfxVertexLight& light);

// Binds a texture stage on the real device: its texture on the fragment stage, and on
// units 0 to 7 its transform.
void ApplyTextureStage(int unit, int samplerUnit, const TextureStageRecord& stage);
// The same on the given device.
void ApplyTextureStage(GfxDevice& device, int unit, int samplerUnit, const TextureStageRecord& stage);
// A fixed-function stage as the sheet has it: its texture's record, and its constant colour
// (from a vector property, else each component from a float property or a constant).
void ResolveTextureStage(const Glintmark::TextureBinding& binding, const Glintmark::PropertySheet* sheet,
                         TextureStageRecord& outStage, Vector4f& outColor);

// What a reload reaches above the device; each area registers its routine as it starts.
struct GraphicsResourceReloaders
{
    void (*recreateRenderTextures)() = nullptr;
    void (*reloadShaders)() = nullptr;
    void (*reloadTextures)() = nullptr;
};
void SetGraphicsResourceReloaders(const GraphicsResourceReloaders& reloaders);
// What is registered now, so that an area can set its own routine and keep the others'.
const GraphicsResourceReloaders& GetGraphicsResourceReloaders();
enum : int
{
    kReloadRenderTextures = 1 << 0,
    kReloadShaders = 1 << 1,
    kReloadTextures = 1 << 2,
    kReloadAllGraphicsResources = 7
};
// Bit 2 the textures, then bit 1 the shaders, then bit 0 the render textures.
void ReloadGraphicsResources(int flags);

// Empty: no graphics hardware is refused on this platform.
std::string CheckGPUSupported();
