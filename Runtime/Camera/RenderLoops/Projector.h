#pragma once
// A projector casts its material onto the geometry inside its frustum: every renderer the camera
// sees inside the projector's frustum (and not on an ignored layer) is drawn once more with the
// projector's material, whose shader maps the geometry into the projector's space through the
// built-in matrices "_Projector", "_ProjectorDistance" and "_ProjectorClip". It is a camera
// renderable at its material's queue while enabled; it draws with shaders, so it lives with the
// render loops.

#include <cstdint>

#include "Runtime/Camera/Renderable.h"
#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Core/Utilities/BitField.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Scene/Behaviour.h"

class Shader;
namespace Ormel
{
class Material;
}

struct ProjectorMatrices
{
    // World to projected texture coordinates (0 to 1 across the frustum after the divide).
    Matrix4x4f projector;
    // World to (distance / far, ...).
    Matrix4x4f distance;
    // World to ((distance - near) / (far - near), ...).
    Matrix4x4f clip;
    // The projector's world-to-clip matrix, for culling.
    Matrix4x4f worldToClip;
    Ormel::Material* material = nullptr;
    Shader* shader = nullptr;
    // Passes of the shader's first sub-shader.
    int32_t passCount = 0;
};

class Projector : public Behaviour, public Renderable
{
    ORMEL_DECLARE_OBJECT(Projector, Behaviour)
    ORMEL_DECLARE_SERIALIZE(Projector)
public:
    // The geometry queue's projectors draw after all opaque geometry.
    static constexpr int kGeometryQueueReplacement = 2501;

    explicit Projector(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~Projector() override;

    // Near 0.1, far 100, field of view 60, aspect 1, perspective, size 10, no ignored layers;
    // the material stays.
    void Reset() override;
    // Keeps the planes at least 0.01 apart (and positive in perspective), and the field of view,
    // aspect and size at least 1e-8 in magnitude.
    void CheckConsistency() override;

    // Registers at the material's queue (2501 for the geometry queue or without a material),
    // after leaving any earlier registration.
    void AddToManager() override;
    void RemoveFromManager() override;

    Matrix4x4f GetProjectionMatrix() const;
    void CalculateMatrices(ProjectorMatrices& out) const;
    // Draws the projected material over the current camera's visible renderers in its frustum.
    void RenderRenderable(const CullResults& cullResults) override;

    float GetNear() const { return m_NearClipPlane; }
    void SetNear(float value) { m_NearClipPlane = value; }
    float GetFar() const { return m_FarClipPlane; }
    void SetFar(float value) { m_FarClipPlane = value; }
    float GetFieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float value) { m_FieldOfView = value; }
    float GetAspectRatio() const { return m_AspectRatio; }
    void SetAspectRatio(float value) { m_AspectRatio = value; }
    bool GetOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool value) { m_Orthographic = value; }
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float value) { m_OrthographicSize = value; }
    Ormel::Material* GetMaterial() const;
    void SetMaterial(Ormel::Material* material);
    uint32_t GetIgnoreLayers() const { return m_IgnoreLayers.m_Bits; }
    void SetIgnoreLayers(uint32_t layers) { m_IgnoreLayers.m_Bits = layers; }

    static void InitializeClass();

private:
    float m_NearClipPlane;
    float m_FarClipPlane;
    float m_FieldOfView;
    float m_AspectRatio;
    bool m_Orthographic;
    float m_OrthographicSize;
    PPtr<Ormel::Material> m_Material;
    BitField m_IgnoreLayers;
};
