#pragma once
// What the graphics device can do, and what it says it is. The device fills it when it
// starts; until then every count is 0 and every text empty.

struct GraphicsCaps
{
    // The most varying vectors a shader program may pass from vertex to fragment stage.
    int maxVaryings;
    // sRGB textures and render targets (GLES: both "GL_EXT_sRGB" and "GL_NV_sRGB_formats").
    bool hasSRGBFormats;

    // The device as its driver names it, zero-terminated (longer names are cut). Plain
    // arrays keep the record constant-initialised: it is read from the engine core, which
    // links no device code.
    char rendererString[256];
    char vendorString[256];
    char driverVersionString[256];
    int rendererID;
    int vendorID;
    int videoMemoryMB;
    // The shader model, times ten (20 for GLES 2 class hardware).
    int shaderCaps;
    // Render textures can be made and drawn into.
    bool hasRenderToTexture;
    // Above 0: render textures need not have power-of-two sizes.
    int npotRT;
};

inline GraphicsCaps gGraphicsCaps = {};
