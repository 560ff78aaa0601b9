#pragma once
// The render settings: a level's fog, ambient light and skybox. Its stored settings come
// with rendering; until then the fog switch and mode are set in memory.

#include "Runtime/Core/BaseClasses/GameManager.h"

class RenderSettings : public LevelGameManager
{
    ORMEL_DECLARE_OBJECT(RenderSettings, LevelGameManager)
public:
    explicit RenderSettings(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : LevelGameManager(label, mode) {}

    // The scene's fog mode as passes that follow it read it: the mode (1 linear, 2
    // exponential, 3 exponential squared) while fog is on, else 0.
    int GetFogMode() const { return m_UseFog ? m_FogMode : 0; }
    void SetUseFog(bool useFog) { m_UseFog = useFog; }
    void SetFogMode(int mode) { m_FogMode = mode; }

private:
    bool m_UseFog = false;
    int m_FogMode = 3;
};

// The current level's render settings, or null.
RenderSettings* GetRenderSettingsPtr();
