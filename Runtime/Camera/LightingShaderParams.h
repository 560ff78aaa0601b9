#pragma once
// The device's built-in parameters that lights, fog and the per-object light records write,
// found by name in the device's table once: indices within the vector and matrix groups.

struct LightingShaderParams
{
    // Vectors.
    int lightColor0 = -1;
    int worldSpaceLightPos0 = -1;
    // "ormel_LightColor0" to "ormel_LightColor3": the forward path's four vertex lights.
    int vertexLightColor[4] = {-1, -1, -1, -1};
    int fourLightPosX0 = -1, fourLightPosY0 = -1, fourLightPosZ0 = -1, fourLightAtten0 = -1;
    // "ormel_SHAr", "ormel_SHAg", "ormel_SHAb", "ormel_SHBr", "ormel_SHBg", "ormel_SHBb", "ormel_SHC".
    int sh[7] = {-1, -1, -1, -1, -1, -1, -1};
    int fogStart = -1, fogEnd = -1, fogDensity = -1, fogColor = -1;
    // Matrices.
    int lightMatrix0 = -1;
};

const LightingShaderParams& GetLightingShaderParams();
