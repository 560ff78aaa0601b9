/*
 * Each setter asks the device once whether it is recording and takes one of two paths: it passes
 * the references and the sheet on unresolved, or it turns them into values with ResolveFloatRef
 * and ResolveColorRef and calls the plain setter. Nothing is kept here between calls.
 */
#include "Runtime/GfxDevice/DevicePropertySetters.h"

#include "Runtime/GfxDevice/GpuProgramParamList.h"

void SetBlendStateWithProps(GfxDevice& device, const DeviceBlendState* state, const FloatPropertyRef& alphaRef,
                            const Glintmark::PropertySheet* properties)
{
    if (device.IsRecording())
        device.RecordSetBlendState(state, alphaRef, properties);
    else
        device.SetBlendState(state, ResolveFloatRef(alphaRef, properties));
}

void SetMaterialWithProps(GfxDevice& device, const ColorPropertyRef& ambient, const ColorPropertyRef& diffuse,
                          const ColorPropertyRef& specular, const ColorPropertyRef& emissive,
                          const FloatPropertyRef& shininess, const Glintmark::PropertySheet* properties)
{
    if (device.IsRecording())
    {
        device.RecordSetMaterial(ambient, diffuse, specular, emissive, shininess, properties);
        // Without this return the colours would also be resolved and set at once, besides being
        // recorded.
        return;
    }
    ColorRGBAf colors[4] = {ResolveColorRef(ambient, properties), ResolveColorRef(diffuse, properties),
                            ResolveColorRef(specular, properties), ResolveColorRef(emissive, properties)};
    // Each colour is passed by the address of its first component, so the array has to outlive the
    // call.
    device.SetMaterial(&colors[0].r, &colors[1].r, &colors[2].r, &colors[3].r, ResolveFloatRef(shininess, properties));
}

void SetColorWithProps(GfxDevice& device, const ColorPropertyRef& color, const Glintmark::PropertySheet* properties)
{
    if (device.IsRecording())
    {
        device.RecordSetColor(color, properties);
        return;
    }
    ColorRGBAf value = ResolveColorRef(color, properties);
    device.SetColor(&value.r);
}

void EnableFogWithProps(GfxDevice& device, FogMode mode, const FloatPropertyRef& start, const FloatPropertyRef& end,
                        const FloatPropertyRef& density, const ColorPropertyRef& color,
                        const Glintmark::PropertySheet* properties)
{
    if (device.IsRecording())
    {
        device.RecordEnableFog(mode, start, end, density, color, properties);
        return;
    }
    // Start, end and density are resolved whatever the mode. ComputeFixedFunctionFogParams reads
    // the density in every mode, but start and end shape its result only for linear fog.
    GfxFogParams fog;
    fog.mode = mode;
    fog.color = ResolveColorRef(color, properties);
    fog.start = ResolveFloatRef(start, properties);
    fog.end = ResolveFloatRef(end, properties);
    fog.density = ResolveFloatRef(density, properties);
    device.EnableFog(fog);
}
