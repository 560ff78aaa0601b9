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
#include "Runtime/GfxDevice/ShaderPropertyAccess.h"
#include "Runtime/Shaders/FastPropertyName.h"

namespace Glintmark
{
class PropertySheet;

// The current device's built-in values; null without a device.
const BuiltinParamValues* GetCurrentBuiltinValues();

const float* ResolveFloatPropertyInSheets(const PropertySheet* sheet, int32_t id, ShaderPropertySource& code);
const Vector4f* ResolveVectorPropertyInSheets(const PropertySheet* sheet, int32_t id, ShaderPropertySource& code);

// A built-in identifier of any kind reads the first component of the device's built-in
// vector at its index.
inline const float* ResolveFloatProperty(const PropertySheet* sheet, FastPropertyName name, ShaderPropertySource& code)
{
    if (GetBuiltinIDGroup(name.index) != 0)
        if (const BuiltinParamValues* builtins = GetCurrentBuiltinValues();
            builtins != nullptr && GetBuiltinIDIndex(name.index) < kShaderVecCount)
        {
            code = kPropertyFromBuiltins;
            return &builtins->GetVectorParam(GetBuiltinIDIndex(name.index)).x;
        }
    return ResolveFloatPropertyInSheets(sheet, name.index, code);
}

// As ResolveFloatProperty, the whole vector; the default is (0, 0, 0, 0).
inline const Vector4f* ResolveVectorProperty(const PropertySheet* sheet, FastPropertyName name,
                                             ShaderPropertySource& code)
{
    if (GetBuiltinIDGroup(name.index) != 0)
        if (const BuiltinParamValues* builtins = GetCurrentBuiltinValues();
            builtins != nullptr && GetBuiltinIDIndex(name.index) < kShaderVecCount)
        {
            code = kPropertyFromBuiltins;
            return &builtins->GetVectorParam(GetBuiltinIDIndex(name.index));
        }
    return ResolveVectorPropertyInSheets(sheet, name.index, code);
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
