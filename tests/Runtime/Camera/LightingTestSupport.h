#pragma once
// Scenes for lighting tests: the culling scene with the level's render settings, halo manager
// and lightmap settings in the manager context, lights on active game objects, and the active
// lights and per-object records as tests read them.

#include <string>
#include <vector>

#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "tests/Runtime/Camera/CullingTestSupport.h"

// Quality settings of one level in their slot while the scope lives.
class QualityScope
{
public:
    explicit QualityScope(const QualitySetting& level);
    ~QualityScope();
    QualityScope(const QualityScope&) = delete;
    QualityScope& operator=(const QualityScope&) = delete;
    QualitySetting& Level();

private:
    QualitySettings* m_Settings;
    Object* m_Previous;
};

// The point carried by an affine matrix.
Vector3f TransformPoint(const Matrix4x4f& matrix, const Vector3f& point);

class LightingScene : public CullingScene
{
protected:
    void SetUp() override;
    void TearDown() override;

    RenderSettings& Settings() { return *m_Settings; }
    HaloManager& Halos() { return *m_Halos; }
    LightmapSettings& Lightmaps() { return *m_Lightmaps; }

    // An active game object "name" at position, its forward axis along forward, with a light of
    // the type (after Reset and AfterLoad, as added from code).
    Light* MakeLight(const char* name, int type, const Vector3f& position = Vector3f(0, 0, 0),
                     const Vector3f& forward = Vector3f(0, 0, 1));
    // The game-object names of the lights in the light list, in order.
    static std::vector<std::string> Listed();
    // The game-object names of the active lights, in order.
    static std::vector<std::string> Names(const ActiveLights& lights);

private:
    RenderSettings* m_Settings = nullptr;
    HaloManager* m_Halos = nullptr;
    LightmapSettings* m_Lightmaps = nullptr;
};
