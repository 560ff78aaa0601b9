#pragma once
// A shader, as far as the device's helpers and the render loops need one: sub-shaders of
// passes and the properties those passes use, each pass with the render states it binds and
// the channel map its programs read. The current sub-shader is the one drawing uses. And the
// built-in clear shader, whose eight passes clear each combination of colour, depth and
// stencil.

#include <vector>

#include "Runtime/Core/BaseClasses/NamedObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"

// What a pass is for (its "LightMode" tag): the render loops pick passes by it.
enum ShaderLightMode
{
    kLightModeAlways = 0,
    kLightModeVertex = 1,
    kLightModeVertexLM = 2,
    kLightModeVertexLMRGBM = 3,
    kLightModeForwardBase = 4,
    kLightModeForwardAdd = 5,
    kLightModePrePassBase = 6,
    kLightModePrePassFinal = 7,
    kLightModeShadowCaster = 8,
    kLightModeShadowCollector = 9
};

namespace Glintmark
{
class PropertySheet;

class Pass
{
public:
    // Binds the pass's blend, depth, stencil and raster states on the device; the alpha
    // reference goes through the recording-aware setter. Answers the channel map.
    const VertexChannelMap& Apply(GfxDevice& device, const PropertySheet* properties) const;

    GfxBlendState blend;
    FloatPropertyRef alphaReference;
    GfxDepthState depth;
    GfxStencilState stencil;
    int stencilReference = 0;
    GfxRasterState raster;
    VertexChannelMap channels;
    // Draws of this pass may be merged into batches.
    bool canBatch = true;
    ShaderLightMode lightMode = kLightModeAlways;
};

class SubShader
{
public:
    int GetPassCount() const { return (int)m_Passes.size(); }
    Pass& GetPass(int index) { return m_Passes[(size_t)index]; }
    const Pass& GetPass(int index) const { return m_Passes[(size_t)index]; }
    Pass& AddPass();

    // The identifiers of the properties its passes use, each once.
    const std::vector<int32_t>& GetUsedProperties() const { return m_UsedProperties; }
    bool UsesProperty(int32_t name) const;
    void AddUsedProperty(int32_t name);

private:
    std::vector<Pass> m_Passes;
    std::vector<int32_t> m_UsedProperties;
};
} // namespace Glintmark

class Shader : public NamedObject
{
    ORMEL_DECLARE_OBJECT(Shader, NamedObject)
public:
    // The first shader starts the shader language when the graphics start-up has not yet.
    explicit Shader(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    Glintmark::SubShader& AddSubShader();
    int GetSubShaderCount() const { return (int)m_SubShaders.size(); }
    const Glintmark::SubShader& GetSubShader(int index) const { return m_SubShaders[(size_t)index]; }
    // Null for a shader without sub-shaders.
    Glintmark::SubShader* GetActiveSubShader();
    // Indices outside the list are ignored.
    void SetActiveSubShaderIndex(int index);
    int GetActiveSubShaderIndex() const { return m_ActiveSubShader; }
    // The sub-shader the pre-pass (deferred lighting) path draws with: the first with a
    // "PREPASSBASE" pass; -1 when the shader has none, and its renderers need the forward loop.
    int GetDefaultPrePassSubShaderIndex() const
    {
        for (size_t index = 0; index < m_SubShaders.size(); ++index)
            for (int pass = 0; pass < m_SubShaders[index].GetPassCount(); ++pass)
                if (m_SubShaders[index].GetPass(pass).lightMode == kLightModePrePassBase)
                    return (int)index;
        return -1;
    }

private:
    std::vector<Glintmark::SubShader> m_SubShaders;
    int m_ActiveSubShader = 0;
};

// The built-in "Internal-Clear.shader", found among the built-in resources on first use and
// kept while it lives; null without it.
Shader* GetClearShader();
