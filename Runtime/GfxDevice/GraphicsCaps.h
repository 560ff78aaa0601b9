#pragma once
// What the graphics device can do, and what it says it is: one process-wide record that
// the device fills when it is created and that the whole engine reads. Until then every
// field holds its start value below.

#include <cstdint>

#include "Runtime/Graphics/Image/TextureFormat.h"

// Render-texture formats: 0 ARGB32, 1 Depth, 2 ARGBHalf, 3 ShadowMap, 4 RGB565, 5 ARGB4444,
// 6 ARGB1555, 7 Default, 8 a 10-10-10-2 colour format, 9 DefaultHDR, 10 unnamed, 11 ARGBFloat,
// 12 RGFloat, 13 RGHalf, 14 RFloat, 15 RHalf, 16 R8, 17 ARGBInt, 18 RGInt, 19 RInt.
const int kRenderTextureFormatCount = 20;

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
    // Megabytes; 16 until a device knows better.
    int videoMemoryMB = 16;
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
    // Rendering into volume textures: no device of this system sets it.
    bool hasRenderTo3D = false;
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

    // What the OpenGL ES and Metal devices fill beyond the facts above; every field keeps
    // its start value on a device that leaves it alone.
    int maxLights = 8;
    int maxTexCoords = 1;
    int maxTexImageUnits = 1;
    // Colour targets bound at once.
    int maxMRTs = 1;
    bool hasAnisoFilter = false;
    bool hasMipLevelBias = false;
    bool hasMipMaxLevel = false;
    // Passes without shader programs are drawn through generated fixed-function programs.
    bool hasFixedFunction = true;
    bool hasMultiSample = false;
    bool hasMultiSampleAutoResolve = false;
    bool hasBlendSrcDstColor = false;
    bool hasSeparateAlphaBlend = false;
    bool hasBlendSub = false;
    bool hasBlendMinMax = false;
    // Blend operations 5 to 20, the logical ones: no OpenGL ES or Metal device has them.
    bool hasBlendLogicOps = false;
    bool hasDXTCompressionOnLoad = false;
    bool hasMipMappedRenderTextures = false;
    // By texture format: 0 to 14 start supported.
    bool supportsTextureFormat[kTexFormatTotalCount] = {true, true, true, true, true, true, true, true,
                                                        true, true, true, true, true, true, true};
    // By render-texture format: Default (7) and DefaultHDR (9) start supported.
    bool supportsRenderTextureFormat[kRenderTextureFormatCount] = {false, false, false, false, false,
                                                                   false, false, true,  false, true};
    bool hasStencilInDepthTexture = false;
    bool hasNativeShadowMap = false;
    bool skipNativeShadowKeyword = true;
    // Shadows: native shadow maps that spot lights must not use, shadow maps that may not be
    // filtered bilinearly, and soft shadows the device cannot draw (the OpenGL ES 2 device).
    bool nativeShadowMapsUnusableForSpot = false;
    bool noShadowMapFiltering = false;
    bool softShadowsUnsupported = false;
    // A directional light's shadows are collected into a screen-sized texture before the lit
    // passes; every device of this platform clears it and samples the maps directly.
    bool hasScreenSpaceShadows = true;
    bool clearsBackBufferAtFrameStart = false;
    bool hasTwoSidedStencil = false;
    bool lightingPassFlag = true;
    bool meshStreamFlag = false;
    bool hasGrabPass = true;
    bool disablesAntiAliasedBackBuffer = false;
    // The limits the GLSL program code reads.
    int maxVertexAttribs = 0;
    int maxSamples = 0;
    int maxVertexTextureUnits = 0;
    // The GL enums of the sample-count query and of half floats.
    uint32_t maxSamplesQuery = 0;
    uint32_t halfFloatType = 0;
    // From the renderer string.
    bool isPowerVR = false;
    bool isMali = false;
    bool isAdreno = false;
    bool isTegra = false;
    bool isIntel = false;
    bool hasProgramBinary = false;
    // Generated and GLSL programs keep their uniforms in uniform buffers.
    bool useUniformBuffers = false;
    bool hasDebugMarker = false;
    bool hasHighpFragmentShaders = false;
    bool bufferObjectsForSmallData = false;
    bool hasAlphaTestQCOM = false;
    bool hasKHRDebug = false;
    bool dynamicVBOSingleBuffer = false;
    // An alpha test "greater" against a reference near zero is dropped.
    bool dropAlphaGreaterNearZero = false;
    // Dynamic vertex and index data drawn from client memory instead of buffer objects.
    bool dynamicGeometryInClientMemory = false;
    bool customIndicesInClientMemory = false;
    bool hasDepth24 = false;
    bool hasMapBuffer = false;
    bool hasMapBufferRange = false;
    bool hasDiscardFramebuffer = false;
    bool hasHalfFloatLinearFilter = false;
    bool hasAppleMultisample = false;
    bool hasMultisampledRenderToTexture = false;
    // Partial colour masks are widened to all channels on multisampled blending targets.
    bool needsFullColorMaskWithMSAA = false;
    bool finishBeforeTextureReupload = false;
    bool emulateZeroColorMask = false;
    bool hasNVDepthNonlinear = false;
    bool hasNVDrawBuffers = false;
    int maxUniformBlockSize = 0;
    int maxVertexUniformComponents = 0;
    bool hasProgramBinaryOrNotEmulator = false;
    // Streamed buffers are filled by mapping them.
    bool useBufferMapping = false;
    bool hasTransformFeedbackSkinning = false;
    bool allowUniformBufferBones = false;
    bool tfSkinningFlag = false;
    bool vboClientPathOverride = false;
    bool isMaliEmulator = false;
    // The driver refuses the shader texture-LOD extension's cube functions: a fragment
    // shader that fails to compile is tried again with core names. No device of ours sets it.
    bool hasBuggyTextureCubeLod = false;
};

// The name the device layer gives the record.
typedef GraphicsCaps DeviceCapabilities;

inline GraphicsCaps gGraphicsCaps = {};
