// The karts' headlamps (GameNightLights.h).

#include "tools/databuilder/GameNightLights.h"

#include <string>
#include <vector>

#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "tools/databuilder/SceneBuilder.h"
#include "tools/databuilder/UnlitColorShader.h"

namespace databuilder
{
namespace gamenightlights
{
// The lamps' and the beam's shape in the lights' own space: the lights stand 0.2 above and 0.9
// ahead of the chassis' mounting point, the kart's nose a little further on and the road about a
// kart's height below.
constexpr float kNoseZ = 0.37f;
constexpr float kLampHalf = 0.11f;
constexpr float kLampX = 0.45f;
constexpr float kRoadY = -0.78f;
constexpr float kBeamNear = 0.5f;
constexpr float kBeamFar = 7.5f;

struct Shape
{
    std::vector<Vector3f> vertices;
    std::vector<ColorRGBA32> colours;
    std::vector<uint32_t> triangles;

    // A quad a, b, c, d with a colour at each corner.
    void Quad(const Vector3f (&corners)[4], const ColorRGBA32 (&colours4)[4])
    {
        const uint32_t base = (uint32_t)vertices.size();
        for (int i = 0; i < 4; ++i)
        {
            vertices.push_back(corners[i]);
            colours.push_back(colours4[i]);
        }
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            triangles.push_back(base + i);
    }
};

// Two warm white lamps facing ahead, and the beam on the road: bright where it leaves the nose,
// fading toward the dark as it widens.
Shape Headlamps()
{
    Shape shape;
    const ColorRGBA32 lamp(255, 250, 215, 255);
    for (float side : {-1.0f, 1.0f})
    {
        const float x = side * kLampX;
        shape.Quad({Vector3f(x - kLampHalf, -kLampHalf, kNoseZ), Vector3f(x - kLampHalf, kLampHalf, kNoseZ),
                    Vector3f(x + kLampHalf, kLampHalf, kNoseZ), Vector3f(x + kLampHalf, -kLampHalf, kNoseZ)},
                   {lamp, lamp, lamp, lamp});
    }
    const ColorRGBA32 near(250, 235, 160, 255), far(120, 110, 80, 255);
    shape.Quad({Vector3f(-0.7f, kRoadY, kBeamNear), Vector3f(-2.4f, kRoadY, kBeamFar), Vector3f(2.4f, kRoadY, kBeamFar),
                Vector3f(0.7f, kRoadY, kBeamNear)},
               {near, far, far, near});
    return shape;
}
} // namespace gamenightlights

bool GiveChassisHeadlamps(SceneBuilder& scene)
{
    namespace lights = gamenightlights;
    dynamic_array<Object*> objects;
    FindObjectsOfClass(kClassGameObject, &objects, false);
    std::vector<Ormel::GameObject*> holders;
    for (Object* object : objects)
    {
        auto* gameObject = static_cast<Ormel::GameObject*>(object);
        if (std::string(gameObject->GetName()) == "light_vehicle")
            holders.push_back(gameObject);
    }
    if (holders.empty())
        return (scene.Fail("no chassis has lights to give headlamps to"), false);

    auto* shader = scene.Asset<Shader>(kClassShader, "Demo/UnlitColor");
    auto* material = scene.Asset<Ormel::Material>(kClassMaterial, "Headlamps");
    auto* mesh = scene.Asset<Mesh>(kClassMesh, "Headlamps");
    if (shader == nullptr || material == nullptr || mesh == nullptr)
        return false;
    shader->SetScriptText(kUnlitColorShader);
    material->SetShader(shader);
    material->SetColor(FastPropertyName("_Color"), ColorRGBAf(1, 1, 1, 1));
    const lights::Shape shape = lights::Headlamps();
    mesh->SetVertices(shape.vertices.data(), (uint32_t)shape.vertices.size());
    mesh->SetColors32(shape.colours.data(), (uint32_t)shape.colours.size());
    if (!mesh->SetTriangles(shape.triangles.data(), (uint32_t)shape.triangles.size(), 0, kPrimitiveTriangles, 0))
        return (scene.Fail("the headlamps' triangles cannot be set"), false);
    mesh->RecalculateBounds();
    for (Ormel::GameObject* holder : holders)
    {
        Ormel::GameObject* lamps = scene.Make("Headlamps", holder->GetTransform()->GetWorldPosition(), holder);
        auto* filter = scene.Add<MeshFilter>(lamps, kClassMeshFilter);
        auto* renderer = scene.Add<MeshRenderer>(lamps, kClassMeshRenderer);
        if (filter == nullptr || renderer == nullptr)
            return false;
        filter->SetSharedMesh(mesh->GetInstanceID());
        renderer->SetMaterialAt(material->GetInstanceID(), 0);
    }
    return !scene.Failed();
}
} // namespace databuilder
