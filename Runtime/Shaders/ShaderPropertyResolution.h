#pragma once
// Where a shader property's value comes from, in one fixed order: a built-in device
// parameter from the current device's built-in values (code 2); any other name from the
// given sheet (code 0), then the global sheet (code 1), else a shared default (code 4);
// identifier -1 gives code 3 and the default. A look-up never fails and never inserts.
//
// The device layer reads the same answers through its property interface, which this
// library installs when it is linked.

#include <cstdint>

#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderPropertyAccess.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"

namespace Glintmark
{

// The current device's built-in values; null without a device.
inline const BuiltinParamValues* GetCurrentBuiltinValues()
{
    GfxDevice* device = PeekGfxDevice();
    return device != nullptr ? &device->GetBuiltinParamValues() : nullptr;
}

// The global sheet's value, else the default (the given sheet was searched already).
const float* ResolveFloatPropertyInGlobalSheet(int32_t id, ShaderPropertySource& code);
const Vector4f* ResolveVectorPropertyInGlobalSheet(int32_t id, ShaderPropertySource& code);

// The built-in values read while no device exists: all zero.
const BuiltinParamValues& GetBuiltinValuesWithoutDevice();

// The current device's built-in vector of a built-in vector identifier (zeros while no
// device exists), else null: one test on the hot path of every program parameter.
inline const Vector4f* FindBuiltinVectorValue(int32_t id)
{
    const uint32_t index = (uint32_t)id - kBuiltinVectorIDBase;
    if (index >= (uint32_t)kShaderVecCount)
        return nullptr;
    GfxDevice* device = PeekGfxDevice();
    const BuiltinParamValues& values =
        device != nullptr ? device->GetBuiltinParamValues() : GetBuiltinValuesWithoutDevice();
    return &values.GetVectorParam((int)index);
}

// A built-in vector reads its first component from the device. A built-in matrix or
// texture is no float: it is looked up as other names are (and found nowhere, unless a
// sheet holds a value under its name).
inline const float* ResolveFloatProperty(const PropertySheet* sheet, FastPropertyName name, ShaderPropertySource& code)
{
    if (const Vector4f* builtin = FindBuiltinVectorValue(name.index))
    {
        code = kPropertyFromBuiltins;
        return &builtin->x;
    }
    if (sheet != nullptr && name.index != -1)
        if (const float* value = sheet->FindFloat(name.index))
        {
            code = kPropertyFromSheet;
            return value;
        }
    return ResolveFloatPropertyInGlobalSheet(name.index, code);
}

// As ResolveFloatProperty, the whole vector; the default is (0, 0, 0, 0).
inline const Vector4f* ResolveVectorProperty(const PropertySheet* sheet, FastPropertyName name,
                                             ShaderPropertySource& code)
{
    if (const Vector4f* builtin = FindBuiltinVectorValue(name.index))
    {
        code = kPropertyFromBuiltins;
        return builtin;
    }
    if (sheet != nullptr && name.index != -1)
        if (const Vector4f* value = sheet->FindVector(name.index))
        {
            code = kPropertyFromSheet;
            return value;
        }
    return ResolveVectorPropertyInGlobalSheet(name.index, code);
}

// A matrix or float array of at least `wanted` floats: a built-in matrix from the device
// (count at most 16; a built-in vector gives its four floats); else the sheet's array when
// it holds as many (or more than 16 are wanted), then the global sheet's; else the identity
// matrix (code 4, or 3 for -1), count at most 16. Count: the floats the answer holds, at
// most `wanted`.
const float* ResolveArrayProperty(const PropertySheet* sheet, FastPropertyName name, int wanted, int& count,
                                  ShaderPropertySource& code);

// A buffer handle that is not 0: the sheet's, then the global sheet's; else 0 (code 4, or 3
// for -1).
const uint64_t* ResolveBufferProperty(const PropertySheet* sheet, FastPropertyName name, ShaderPropertySource& code);

// The texture environment to draw a texture property with. An environment fits when a
// texture is bound in it and its bound dimension is the wanted one, or "any" (5) is wanted.
// In order: a built-in texture's environment on the device (code 2); the sheet's (0); when
// the sheet's does not fit and names a default texture, that default's (an ordinary name in
// the global sheet, 1; a built-in one on the device, 2); the global sheet's of the same name
// (1); else the default environment of the wanted dimension (4). Never null.
TexturePropertyRecord* ResolveTextureProperty(const PropertySheet* sheet, FastPropertyName name,
                                              int wantedDimension, ShaderPropertySource& code);

// The bound dimension and coordinate generation of the environment that holds the name: a
// built-in texture's on the device, else the sheet's, else the global sheet's; -1 and -1
// when none does.
void ResolveTextureInfo(const PropertySheet* sheet, FastPropertyName name, int& dimension, int& texGen);
} // namespace Glintmark

// Installs the resolvers as the device layer's property interface again (after a test
// replaced it).
void InstallShaderPropertyAccess();
