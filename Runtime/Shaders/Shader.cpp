#include "Runtime/Shaders/Shader.h"

#include <cstring>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Shaders/GlintmarkStartup.h"
#include "Runtime/Shaders/GrabTextures.h"
#include "Runtime/Shaders/RuntimeShader.h"

namespace
{
InstanceID s_ErrorShader = 0;
InstanceID s_ClearShader = 0;
// Made on first use, freed with the class.
dynamic_array<InstanceID>* s_PendingUnloads = nullptr;

// Engine objects made for the engine's own use carry these hide flags.
const int kInternalObjectHideFlags = 13;

Shader* FindCachedOrBuiltin(InstanceID& cache, const char* name)
{
    Object* cached = FindObjectByInstanceID(cache);
    if (cached != nullptr && cached->GetClassID() == kClassShader)
        return static_cast<Shader*>(cached);
    Shader* shader = GetBuiltinResource<Shader>(name);
    cache = shader != nullptr ? shader->GetInstanceID() : 0;
    return shader;
}

dynamic_array<InstanceID>& PendingUnloads()
{
    if (s_PendingUnloads == nullptr)
        s_PendingUnloads = new dynamic_array<InstanceID>(kMemShader);
    return *s_PendingUnloads;
}

void CleanupShaderClass()
{
    delete s_PendingUnloads;
    s_PendingUnloads = nullptr;
    s_ErrorShader = 0;
    s_ClearShader = 0;
    // The pool is gone by now: the grab textures are forgotten, not given back.
    Glintmark::ResetGrabTextures();
}
} // namespace

Shader::Shader(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    InitializeGlintmark();
}

Shader::~Shader()
{
    delete m_RuntimeShader;
    if (GetInstanceID() == s_ErrorShader)
        s_ErrorShader = 0;
}

void Shader::SetRuntimeShader(Glintmark::RuntimeShader* runtimeShader)
{
    if (runtimeShader == m_RuntimeShader)
        return;
    delete m_RuntimeShader;
    m_RuntimeShader = runtimeShader;
}

Glintmark::SubShader* Shader::GetActiveSubShader() const
{
    return m_RuntimeShader != nullptr ? m_RuntimeShader->GetActiveSubShader() : nullptr;
}

int Shader::GetDefaultPrePassSubShaderIndex() const
{
    return m_RuntimeShader != nullptr ? m_RuntimeShader->GetPathSubShaderIndex(Glintmark::kPathPrePass) : -1;
}

Shader* Shader::GetErrorShader()
{
    return FindCachedOrBuiltin(s_ErrorShader, "Internal-ErrorShader.shader");
}

Shader* Shader::GetClearShader()
{
    return FindCachedOrBuiltin(s_ClearShader, "Internal-Clear.shader");
}

void Shader::QueueForUnload(Shader* shader)
{
    PendingUnloads().push_back(shader != nullptr ? shader->GetInstanceID() : 0);
}

const dynamic_array<InstanceID>& Shader::GetPendingUnloads()
{
    return PendingUnloads();
}

Shader* FindDependencyShader(const std::string& name)
{
    dynamic_array<Object*> shaders(kMemTempAlloc);
    FindObjectsOfClass(kClassShader, &shaders, true);
    Shader* found = nullptr;
    for (Object* object : shaders)
    {
        if (name != object->GetName())
            continue;
        if (found == nullptr || (object->GetHideFlags() & kInternalObjectHideFlags) != kInternalObjectHideFlags)
            found = static_cast<Shader*>(object);
    }
    return found;
}

ORMEL_IMPLEMENT_CLASS(Shader, nullptr, nullptr, CleanupShaderClass);
