/*
 * Fills the capability record with fixed values for Metal. Only the renderer string comes from the
 * caller; no limit is asked of a device, so the record can be filled before one exists.
 */
#include "Runtime/GfxDevice/Metal/MetalCaps.h"

#include <cstring>

#include "Runtime/Core/Log/LogMessage.h"

namespace
{
void SetText(char (&field)[256], const char* text)
{
    // strncpy fills the rest of the field with zeros, so nothing of a longer earlier text remains.
    // A null text becomes an empty string.
    std::strncpy(field, text != nullptr ? text : "", sizeof(field) - 1);
    // strncpy writes no terminator when the text fills its limit: a name of 300 characters keeps
    // its first 255 and ends here.
    field[sizeof(field) - 1] = 0;
}
} // namespace

void InitMetalCaps(GraphicsCaps& caps, const char* deviceName)
{
    PrintConsole("Initializing Metal device caps\n");
    SetText(caps.rendererString, deviceName);
    SetText(caps.vendorString, "Apple");
    SetText(caps.versionString, "Metal");
    SetText(caps.fullVersionString, "Metal");
    SetText(caps.driverVersionString, "Metal");
    caps.vendorID = 0;
    caps.shaderCaps = 30;
    caps.videoMemoryMB = 128;
    caps.maxLights = 8;
    caps.maxAnisoLevel = 16;
    caps.maxTexUnits = 16;
    caps.maxTexCoords = 16;
    caps.maxTexImageUnits = 16;
    caps.maxTextureSize = 4096;
    caps.maxCubeMapSize = 4096;
    caps.maxRenderTextureSize = 4096;
    caps.maxMRTs = 4;
    caps.hasAnisoFilter = true;
    caps.hasMipLevelBias = true;
    caps.hasMipMaxLevel = true;
    caps.hasMultiSample = true;
    caps.hasBlendSrcDstColor = true;
    caps.hasSeparateAlphaBlend = true;
    caps.hasBlendSub = true;
    caps.hasBlendMinMax = true;
    caps.hasMipMappedRenderTextures = true;
    caps.has3DTextures = true;
    caps.npotTextures = 2;
    caps.npotRT = 2;
    caps.hasSRGBFormats = true;
    caps.hasRenderToTexture = true;
    caps.hasRenderToCubemap = true;
    caps.hasPackedDepthStencil = true;
    caps.hasDepthStencilRenderTargets = true;
    caps.hasNativeDepthTexture = true;
    caps.hasStencilInDepthTexture = true;
    caps.hasNativeShadowMap = true;
    caps.hasScreenSpaceShadows = false;
    caps.skipNativeShadowKeyword = false;
    caps.lightingPassFlag = false;
    caps.meshStreamFlag = false;
    caps.disablesAntiAliasedBackBuffer = false;
    caps.clearsBackBufferAtFrameStart = true;
    caps.hasTwoSidedStencil = true;
    caps.hasVertexHalfFloat = true;

    // Alpha16 has no sampled form here; BGRA32, PVRTC and the ETC2 and EAC formats do.
    caps.supportsTextureFormat[kTexFormatAlpha16] = false;
    caps.supportsTextureFormat[kTexFormatBGRA32] = true;
    // Both format loops include their last value and rely on the enum keeping each family
    // contiguous. A format inserted between the two ends would be reported as supported too.
    for (TextureFormat format = kTexFormatPVRTC_RGB2; format <= kTexFormatPVRTC_RGBA4; ++format)
        caps.supportsTextureFormat[format] = true;
    for (TextureFormat format = kTexFormatEAC_R; format <= kTexFormatETC2_RGBA8; ++format)
        caps.supportsTextureFormat[format] = true;
    // Every render-texture format but the unnamed 10.
    for (int format = 0; format < kRenderTextureFormatCount; ++format)
        if (format != 10)
            caps.supportsRenderTextureFormat[format] = true;
    // Clears of part of a target draw a quad.
    caps.clearClipsToViewport = false;
}
