#pragma once
// What the graphics device can do. The device fills it when it starts; until then every
// count is 0.

struct GraphicsCaps
{
    // The most varying vectors a shader program may pass from vertex to fragment stage.
    int maxVaryings;
    // sRGB textures and render targets (GLES: both "GL_EXT_sRGB" and "GL_NV_sRGB_formats").
    bool hasSRGBFormats;
};

inline GraphicsCaps gGraphicsCaps = {};
