#pragma once
// A shader asset, as far as drawing needs one: the runtime shader it draws with, the
// built-in error and clear shaders, the list of shaders whose programs failed at draw time
// and must fall back, and shaders found by name. Reading its text into a runtime shader
// comes with the shader language's parse; until then runtime shaders are made in code.

#include <string>

#include "Runtime/Core/BaseClasses/NamedObject.h"
#include "Runtime/Core/Containers/DynamicArray.h"

namespace Glintmark
{
class RuntimeShader;
class SubShader;
} // namespace Glintmark

class Shader : public NamedObject
{
    ORMEL_DECLARE_OBJECT(Shader, NamedObject)
public:
    // The first shader starts the shader language when the graphics start-up has not yet.
    explicit Shader(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    // Destroys its runtime shader; the error shader's cache forgets it.
    ~Shader() override;

    // Null until one is given.
    Glintmark::RuntimeShader* GetRuntimeShader() const { return m_RuntimeShader; }
    // Owned from now on; the previous one is destroyed.
    void SetRuntimeShader(Glintmark::RuntimeShader* runtimeShader);
    // The runtime shader's active sub-shader; null without one.
    Glintmark::SubShader* GetActiveSubShader() const;
    // The sub-shader the pre-pass (deferred lighting) path draws with; -1 when the shader has
    // none (or no runtime shader), and its renderers need the forward loop.
    int GetDefaultPrePassSubShaderIndex() const;

    // The built-in "Internal-ErrorShader.shader", found among the built-in resources on first
    // use and kept while it lives; null without it.
    static Shader* GetErrorShader();
    // The same for "Internal-Clear.shader".
    static Shader* GetClearShader();
    // The shader's identifier (0 for null) joins the shaders to unload at the next flush;
    // pass application queues a shader whose programs cannot draw.
    static void QueueForUnload(Shader* shader);
    static const dynamic_array<InstanceID>& GetPendingUnloads();

private:
    Glintmark::RuntimeShader* m_RuntimeShader = nullptr;
};

// The loaded shader of the name: of several, the last that is not an engine-internal
// object (hide flags 13), or an internal one only when it comes first. Null for none.
Shader* FindDependencyShader(const std::string& name);
