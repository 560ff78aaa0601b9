#include "Runtime/Shaders/Shader.h"

#include <algorithm>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/GfxDevice/DevicePropertySetters.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Shaders/GlintmarkStartup.h"

namespace Glintmark
{
const VertexChannelMap& Pass::Apply(GfxDevice& device, const PropertySheet* properties) const
{
    SetBlendStateWithProps(device, device.CreateBlendState(blend), alphaReference, properties);
    device.SetDepthState(device.CreateDepthState(depth));
    device.SetStencilState(device.CreateStencilState(stencil), stencilReference);
    device.SetRasterState(device.CreateRasterState(raster));
    return channels;
}

Pass& SubShader::AddPass()
{
    m_Passes.emplace_back();
    return m_Passes.back();
}

bool SubShader::UsesProperty(int32_t name) const
{
    return std::find(m_UsedProperties.begin(), m_UsedProperties.end(), name) != m_UsedProperties.end();
}

void SubShader::AddUsedProperty(int32_t name)
{
    if (!UsesProperty(name))
        m_UsedProperties.push_back(name);
}
} // namespace Glintmark

Shader::Shader(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    InitializeGlintmark();
}

Glintmark::SubShader& Shader::AddSubShader()
{
    m_SubShaders.emplace_back();
    return m_SubShaders.back();
}

Glintmark::SubShader* Shader::GetActiveSubShader()
{
    return m_ActiveSubShader < (int)m_SubShaders.size() ? &m_SubShaders[(size_t)m_ActiveSubShader] : nullptr;
}

void Shader::SetActiveSubShaderIndex(int index)
{
    if (index >= 0 && index < (int)m_SubShaders.size())
        m_ActiveSubShader = index;
}

namespace
{
InstanceID s_ClearShader = 0;
}

Shader* GetClearShader()
{
    Object* cached = FindObjectByInstanceID(s_ClearShader);
    if (cached != nullptr && cached->GetClassID() == kClassShader)
        return static_cast<Shader*>(cached);
    Shader* shader = GetBuiltinResource<Shader>("Internal-Clear.shader");
    s_ClearShader = shader != nullptr ? shader->GetInstanceID() : 0;
    return shader;
}

ORMEL_IMPLEMENT_CLASS(Shader, nullptr, nullptr, nullptr);
