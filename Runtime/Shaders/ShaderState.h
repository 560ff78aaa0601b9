#pragma once
// The render state of a normal pass: fixed-function lighting and material colours, fog,
// blend, depth, cull and offset, stencil, alpha test, and the six program slots. Any
// numeric value may be a constant or a float property, so that materials can drive blend
// modes, culling or stencil values. The device works with immutable state objects, so a
// state keeps one set of device objects per combination of the property values those read
// (the key): made once per key and reused, never removed while the state lives.
//
// Main thread only; the programs' reference counts are atomic because recorded work on a
// device worker may hold them too.

#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/VertexBuffer.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Shaders/FastPropertyName.h"

class GfxDevice;
class Shader;

namespace Glintmark
{
class Program;
class PropertySheet;
class SubProgram;

// A float constant, or the float property named by the identifier (-1: the constant).
// Integer states truncate the float toward zero and clamp it to their range.
typedef FloatPropertyRef PropValue;
// Four PropValues, or one whole vector property when its identifier is not -1.
typedef ColorPropertyRef ColorValue;

inline PropValue MakePropValue(float value, FastPropertyName property = FastPropertyName())
{
    PropValue result;
    result.value = value;
    result.propertyID = property.index;
    return result;
}
inline ColorValue MakeColorValue(float r, float g, float b, float a)
{
    ColorValue result;
    result.r.value = r;
    result.g.value = g;
    result.b.value = b;
    result.a.value = a;
    return result;
}

// The float the value stands for, resolved through the sheet.
float ResolvePropertyValue(int32_t property, const PropertySheet* sheet);
inline float ResolvePropValue(const PropValue& value, const PropertySheet* sheet)
{
    return value.propertyID == -1 ? value.value : ResolvePropertyValue(value.propertyID, sheet);
}
// The colour: its vector property's value, else each component's.
ColorRGBAf ResolveColorProperty(int32_t property, const PropertySheet* sheet);
// A colour that reads a property: the vector's, else each component's.
ColorRGBAf ResolveColorFromProperties(const ColorValue& color, const PropertySheet* sheet);
inline ColorRGBAf ResolveColorValue(const ColorValue& color, const PropertySheet* sheet)
{
    // The five identifiers are all -1 (every bit set) exactly when their AND is: a constant
    // colour, as most passes' are, costs one test.
    if ((color.vectorPropertyID & color.r.propertyID & color.g.propertyID & color.b.propertyID &
         color.a.propertyID) == -1)
        return ColorRGBAf(color.r.value, color.g.value, color.b.value, color.a.value);
    return ResolveColorFromProperties(color, sheet);
}

// One stencil face's values.
struct StencilBlockValues
{
    // Comparison 8 (always) and keep, keep, keep: a block the source never set.
    PropValue comparison = MakePropValue(8.0f);
    PropValue pass;
    PropValue fail;
    PropValue depthFail;

    bool IsDefault() const;
};

// What an application of a state chose for the keywords it ran with and the fog mode whose
// parameter lists it set: each slot's variant (null for none), its GPU program and list.
struct ShaderProgramChoice
{
    uint64_t keywords = 0;
    FogMode listFogMode = kFogDisabled;
    // The slots with a variant, and those whose list is a fog mode's own (laid out by the
    // device on first use), a bit each.
    uint32_t slots = 0;
    uint32_t fogModeLists = 0;
    SubProgram* variants[kShaderTypeCount] = {};
    GpuProgram* gpuPrograms[kShaderTypeCount] = {};
    GpuProgramParamList* lists[kShaderTypeCount] = {};
};

// The device state objects made for one key.
struct ShaderStateObjects
{
    uint32_t key = 0;
    const DeviceBlendState* blend = nullptr;
    const DeviceDepthState* depth = nullptr;
    const DeviceRasterState* raster = nullptr;
    const DeviceStencilState* stencil = nullptr;
};

class ShaderState
{
public:
    ShaderState();
    // Releases the programs; the state objects belong to the device's caches.
    ~ShaderState();
    ShaderState(const ShaderState&) = delete;
    ShaderState& operator=(const ShaderState&) = delete;

    // Appends a set for the key made from the values resolved through the sheet, unless one
    // with the key exists.
    void CreateStateObjects(uint32_t key, const PropertySheet* sheet);
    // Rebuilds the referenced properties from the 28 device-state values (blend, depth,
    // raster, both stencil masks and the three stencil blocks): every ordinary property
    // once, and whether one of them is not a float of the shader's defaults. Each is then
    // added, once, to the shader's list of state properties.
    void CollectReferencedProperties(const PropertySheet* shaderDefaults,
                                     dynamic_array<FastPropertyName>& shaderStateProperties);
    // For a pass another shader collected first (a fallback's): adds the referenced
    // properties to this shader's list, once each, and marks the values as depending on
    // undeclared properties when this shader's defaults lack one, keeping the mark the other
    // set.
    void AddReferencedPropertiesTo(const PropertySheet* shaderDefaults,
                                   dynamic_array<FastPropertyName>& shaderStateProperties);
    // Null gives 0. A usable program fills the slot (retained) and gives the vertex channels
    // its variants read; an unusable one marks the state invalid and gives 0.
    int AttachProgram(int slot, Program* program);
    bool HasShadowVariants() const;
    // Whether the device can blend as the first set says, and no program was refused.
    bool IsSupported() const;
    // The variant of each slot for the current keywords (null for an empty slot). A GLSL
    // fragment variant without a vertex variant cannot draw: the programs of the error
    // shader's first pass stand in, and the shader drawn is queued for unloading. Answers
    // the slots whose variant is not null, a bit each (bit 1 the vertex slot).
    uint32_t SelectPrograms(Shader* shader, SubProgram* outVariants[kShaderTypeCount]);
    // Fog, programs, lighting, material and constant colours, then the state objects of the
    // key and the stencil; answers the vertex variant's channel map, or null. The programs are
    // set as SetShadersWithProperties sets them; a state applied again with the keywords and
    // fog mode's lists of its last application sets that application's choice again without
    // choosing (a choice the error shader's programs stood in for is never kept: they are
    // chosen, and the shader queued, at every application).
    const VertexChannelMap* Apply(uint32_t key, const PropertySheet* sheet, Shader* shader);
    // Releases and clears the six program slots.
    void ReleasePrograms();

    // The descriptions the state's values give with the sheet, clamped to their ranges.
    GfxBlendState ResolveBlendState(const PropertySheet* sheet) const;
    GfxDepthState ResolveDepthState(const PropertySheet* sheet) const;
    GfxRasterState ResolveRasterState(const PropertySheet* sheet) const;
    GfxStencilState ResolveStencilState(const PropertySheet* sheet) const;

    Program* GetProgram(int slot) const { return programs[slot]; }
    const dynamic_array<ShaderStateObjects>& GetStateObjects() const { return stateObjects; }
    const dynamic_array<FastPropertyName>& GetReferencedProperties() const { return referencedProperties; }
    bool ValuesDependOnUndeclaredProperties() const { return valuesDependOnUndeclared != 0; }
    bool HasInvalidProgram() const { return hasInvalidProgram != 0; }

    // The values, as the conversion of a parsed pass fills them.
    PropValue alphaTestReference;
    PropValue shininess;
    ColorValue constantColor = MakeColorValue(0.0f, 0.0f, 0.0f, 1.0f);
    ColorValue diffuse = MakeColorValue(0.0f, 0.0f, 0.0f, 1.0f);
    ColorValue ambient = MakeColorValue(0.0f, 0.0f, 0.0f, 1.0f);
    ColorValue specular = MakeColorValue(0.0f, 0.0f, 0.0f, 1.0f);
    ColorValue emission = MakeColorValue(0.0f, 0.0f, 0.0f, 1.0f);
    PropValue stencilReference;
    uint8_t lighting = 0;
    uint8_t separateSpecular = 0;
    PropValue fogStart;
    PropValue fogEnd = MakePropValue(1.0f);
    PropValue fogDensity = MakePropValue(1.0f);
    ColorValue fogColor = MakeColorValue(0.0f, 0.0f, 0.0f, 0.0f);
    // 0 none, 1 linear, 2 exponential, 3 exponential squared; -1 the scene's.
    int32_t fogMode = kFogDisabled;
    int32_t colorMaterial = 0;

    // Blend factors 0-10, operations 0-20, write mask 0-15, alpha-test comparison 0-8.
    PropValue srcBlend;
    PropValue dstBlend;
    PropValue srcBlendAlpha;
    PropValue dstBlendAlpha;
    PropValue blendOp;
    PropValue blendOpAlpha;
    PropValue colorWriteMask;
    PropValue alphaTest;
    PropValue alphaToMask;
    PropValue depthWrite;
    PropValue depthTest;
    // 0 off, 1 front, 2 back; the units truncate, the factor does not.
    PropValue cullMode;
    PropValue offsetUnits;
    PropValue offsetFactor;
    PropValue stencilReadMask = MakePropValue(255.0f);
    PropValue stencilWriteMask = MakePropValue(255.0f);
    StencilBlockValues stencilGeneral;
    StencilBlockValues stencilFront;
    StencilBlockValues stencilBack;

private:
    // The set of the key, or the first set when none has it; null without sets. A pass
    // drawn again asks for its first set: that is answered inline.
    const ShaderStateObjects* FindStateObjects(uint32_t key) const
    {
        if (!stateObjects.empty() && stateObjects[0].key == key)
            return &stateObjects[0];
        return FindOtherStateObjects(key);
    }
    const ShaderStateObjects* FindOtherStateObjects(uint32_t key) const;
    // The variants of SelectPrograms; tells whether the error shader's stood in.
    uint32_t SelectVariants(Shader* shader, SubProgram* outVariants[kShaderTypeCount], bool& errorShaderStoodIn);
    // Chooses again for the keywords and the fog mode's lists into the last choice.
    void ChoosePrograms(Shader* shader, uint64_t keywords, FogMode listFogMode);

    dynamic_array<ShaderStateObjects> stateObjects;
    // Slot 1 vertex, 2 fragment, 3 geometry, 4 hull, 5 domain; slot 0 stays empty.
    Program* programs[kShaderTypeCount] = {};
    // The slots that hold a program, a bit each: selection visits only those.
    uint8_t programSlots = 0;
    // Whether lastChoice may be set again for its keywords and fog mode; cleared when a slot
    // changes.
    uint8_t lastChoiceKept = 0;
    ShaderProgramChoice lastChoice;
    uint8_t hasInvalidProgram = 0;
    dynamic_array<FastPropertyName> referencedProperties;
    uint8_t valuesDependOnUndeclared = 0;
};

// Makes the variants current on the device with their parameter values from the sheet. A
// threadable device gets, for each variant, the parameter list of its current fog mode
// (the OpenGL ES renderers; list 0 on others), prepared first when the device has not laid
// it out yet, the values written into a buffer, and the vertex variant's channel map.
void SetShadersWithProperties(GfxDevice& device, SubProgram* const variants[kShaderTypeCount],
                              const PropertySheet* sheet);
} // namespace Glintmark
