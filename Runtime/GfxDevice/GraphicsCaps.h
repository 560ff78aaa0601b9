#pragma once
// What the graphics device can do. The device fills it when it starts; until then every
// count is 0.

struct GraphicsCaps
{
    // The most varying vectors a shader program may pass from vertex to fragment stage.
    int maxVaryings;
};

inline GraphicsCaps gGraphicsCaps = {};
