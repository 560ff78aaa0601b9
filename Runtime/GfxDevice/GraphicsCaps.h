#pragma once
// What the graphics device can do, and what it says it is: one process-wide record that
// the device fills when it is created and that the whole engine reads. Until then every
// field holds its start value below.

struct GraphicsCaps
{
    // The device as its driver names it, zero-terminated (longer names are cut). Plain
    // arrays keep the record constant-initialised: it is read from the engine core, which
    // links no device code.
    char rendererString[256] = {};
    char vendorString[256] = {};
    char versionString[256] = {};
    char fullVersionString[256] = {};
    char driverVersionString[256] = {};
    int rendererID = 0;
    int vendorID = 0;
    int videoMemoryMB = 0;
    // The shader model, times ten (20 for GLES 2 class hardware; the devices report 30).
    int shaderCaps = 20;
    int maxAnisoLevel = 1;
    int maxTexUnits = 8;
    int maxTextureSize = 256;
    int maxCubeMapSize = 64;
    // The largest side of a render target.
    int maxRenderTextureSize = 128;
    // The most varying vectors a shader program may pass from vertex to fragment stage.
    int maxVaryings = 0;
    // Above 0: render textures need not have power-of-two sizes.
    int npotRT = 0;
    // Textures of sizes that are not powers of two: 0 none, 1 restricted (no mip chain, and
    // clamped), 2 full.
    int npotTextures = 0;
    // Volume textures can be uploaded.
    bool has3DTextures = false;
    // Render textures can be made and drawn into.
    bool hasRenderToTexture = false;
    bool hasRenderToCubemap = false;
    // Depth buffers that can be sampled as textures.
    bool hasNativeDepthTexture = false;
    // Depth and stencil in one buffer.
    bool hasPackedDepthStencil = false;
    // Render targets with a depth-stencil attachment.
    bool hasDepthStencilRenderTargets = false;
    // sRGB textures and render targets (GLES: both "GL_EXT_sRGB" and "GL_NV_sRGB_formats").
    bool hasSRGBFormats = false;
    // The device's Clear clears only the viewport, whatever the viewport is; when false,
    // clears of part of a target draw a quad.
    bool clearClipsToViewport = true;
    // Vertex components may be half floats (GLES 2 with "GL_OES_vertex_half_float", GLES 3);
    // meshes choose half-float and byte vertex formats only when it is set.
    bool hasVertexHalfFloat = false;
    // Derived when the device is created: the pre-pass lighting render path can run.
    bool hasPrePassRenderLoop = false;
};

// The name the device layer gives the record.
typedef GraphicsCaps DeviceCapabilities;

inline GraphicsCaps gGraphicsCaps = {};
