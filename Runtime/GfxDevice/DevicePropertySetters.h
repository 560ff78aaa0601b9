#pragma once
// The fixed-function setters that take their values from shader properties. While the
// device records a display list they hand it the property references and the sheet, so
// that the values are resolved when the list is replayed; otherwise they resolve the
// values now and call the plain setters.

#include "Runtime/GfxDevice/GfxDevice.h"

void SetBlendStateWithProps(GfxDevice& device, const DeviceBlendState* state, const FloatPropertyRef& alphaRef,
                            const Glintmark::PropertySheet* properties);
void SetMaterialWithProps(GfxDevice& device, const ColorPropertyRef& ambient, const ColorPropertyRef& diffuse,
                          const ColorPropertyRef& specular, const ColorPropertyRef& emissive,
                          const FloatPropertyRef& shininess, const Glintmark::PropertySheet* properties);
void SetColorWithProps(GfxDevice& device, const ColorPropertyRef& color, const Glintmark::PropertySheet* properties);
void EnableFogWithProps(GfxDevice& device, FogMode mode, const FloatPropertyRef& start, const FloatPropertyRef& end,
                        const FloatPropertyRef& density, const ColorPropertyRef& color,
                        const Glintmark::PropertySheet* properties);
