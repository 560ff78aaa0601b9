#pragma once
// The graphics settings: the process-wide manager that keeps the shaders always included in
// a build ("m_AlwaysIncludedShaders"), so that they are loaded with the global managers and
// stay referenced while the settings exist. Nothing reads the list at run time. Its class
// carries the render manager's start-up and shut-down hooks.

#include <vector>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Shaders/Shader.h"

typedef PPtr<Shader> ShaderReference;

class GraphicsSettings : public GlobalGameManager
{
    ORMEL_DECLARE_OBJECT(GraphicsSettings, GlobalGameManager)
    ORMEL_DECLARE_SERIALIZE(GraphicsSettings)
public:
    explicit GraphicsSettings(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault)
        : GlobalGameManager(label, mode)
    {
    }

    // Reset keeps the list; a new object's list is empty.
    void Reset() override { Super::Reset(); }

    // In their stored order; a reference that did not resolve when read is 0.
    const std::vector<ShaderReference>& GetAlwaysIncludedShaders() const { return m_AlwaysIncludedShaders; }
    void SetAlwaysIncludedShaders(const std::vector<ShaderReference>& shaders) { m_AlwaysIncludedShaders = shaders; }

private:
    std::vector<ShaderReference> m_AlwaysIncludedShaders;
};

// The manager of context slot 6, or null.
GraphicsSettings* GetGraphicsSettingsPtr();
