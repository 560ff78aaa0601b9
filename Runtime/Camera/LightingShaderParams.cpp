/*
 * Finds the indices of the built-in lighting, fog and light-matrix parameters by name once and
 * hands out the same set from then on. The getter loads an atomic pointer; while that is null it
 * takes the slow path, which fills a function-local static and publishes its address. Threads that
 * arrive together on the first call wait for one initialisation and then store the same address.
 */
#include "Runtime/Camera/LightingShaderParams.h"

#include <atomic>

#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"

namespace
{
LightingShaderParams FindParams()
{
    LightingShaderParams params;
    FindBuiltinVector("_LightColor0", params.lightColor0);
    FindBuiltinVector("_WorldSpaceLightPos0", params.worldSpaceLightPos0);
    const char* const colors[] = {"ormel_LightColor0", "ormel_LightColor1", "ormel_LightColor2", "ormel_LightColor3"};
    for (int i = 0; i < 4; ++i)
        FindBuiltinVector(colors[i], params.vertexLightColor[i]);
    FindBuiltinVector("ormel_4LightPosX0", params.fourLightPosX0);
    FindBuiltinVector("ormel_4LightPosY0", params.fourLightPosY0);
    FindBuiltinVector("ormel_4LightPosZ0", params.fourLightPosZ0);
    FindBuiltinVector("ormel_4LightAtten0", params.fourLightAtten0);
    const char* const sh[] = {"ormel_SHAr", "ormel_SHAg", "ormel_SHAb", "ormel_SHBr",
                              "ormel_SHBg", "ormel_SHBb", "ormel_SHC"};
    // The order is what gives sh[i] its meaning: 0 to 2 take SHA for r, g and b, 3 to 5 take SHB,
    // and 6 takes SHC.
    for (int i = 0; i < 7; ++i)
        FindBuiltinVector(sh[i], params.sh[i]);
    FindBuiltinVector("ormel_FogStart", params.fogStart);
    FindBuiltinVector("ormel_FogEnd", params.fogEnd);
    FindBuiltinVector("ormel_FogDensity", params.fogDensity);
    FindBuiltinVector("ormel_FogColor", params.fogColor);
    FindBuiltinMatrix("_LightMatrix0", params.lightMatrix0);
    return params;
}
// The lights ask for the identifiers several times an object: after the first call the getter
// is one load (the guarded initialisation, inlined, set up a frame on every call).
std::atomic<const LightingShaderParams*> s_Params{nullptr};

__attribute__((noinline)) const LightingShaderParams& LoadParams()
{
    static const LightingShaderParams params = FindParams();
    // Pairs with the acquire load in the getter: a thread that sees the pointer also sees the
    // filled indices.
    s_Params.store(&params, std::memory_order_release);
    return params;
}
} // namespace

const LightingShaderParams& GetLightingShaderParams()
{
    const LightingShaderParams* params = s_Params.load(std::memory_order_acquire);
    return params != nullptr ? *params : LoadParams();
}
