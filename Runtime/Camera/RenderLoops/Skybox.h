#pragma once
// The skybox: a material drawn behind everything a camera sees, as a cube centred on the
// camera whose projection puts the far plane at infinity, so nothing of it is ever clipped.
// A camera's own enabled Skybox component chooses the material; without one the render
// settings' skybox material is drawn.

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Scene/Behaviour.h"

class Camera;
namespace Ormel
{
class Material;
}

class Skybox : public Behaviour
{
    ORMEL_DECLARE_OBJECT(Skybox, Behaviour)
    ORMEL_DECLARE_SERIALIZE(Skybox)
public:
    explicit Skybox(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    // The material "m_CustomSkybox" resolves to, or null.
    Ormel::Material* GetMaterial() const;
    void SetMaterial(Ormel::Material* material);

private:
    PPtr<Ormel::Material> m_CustomSkybox;
};

// The cube's 24 vertices, face by face (+z, -z, +x, -x, +y, -y), each x, y, z, u, v.
struct SkyboxVertex
{
    float x, y, z, u, v;
};
extern const SkyboxVertex kSkyboxVertices[24];

// The projection the skybox draws with: the camera's for a near plane of a hundredth of its
// own (identity for an orthographic camera), with the far plane moved to infinity.
Matrix4x4f CalculateSkyboxProjection(const Camera& camera);

// A six-pass material draws one face per pass with its (u, v); any other draws the whole
// cube in each pass with the positions as texture coordinates (cube-map directions). Nothing
// for a null material. The device's matrices are kept.
void DrawSkybox(Ormel::Material* material, const Camera& camera);
