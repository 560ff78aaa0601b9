#pragma once
// The garage demo levels' parts ("Garage kart demo", GarageDemoLevel.cpp, and "Hub garage demo",
// HubGarageLevel.cpp): boxes shaded per face under one white unlit material, the part prefabs
// under the names the garage loads, the driver prefab and the kart root with its pivots.
#include <string>
#include <vector>

#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "tools/databuilder/DemoDataLevels.h"

class Font;

namespace databuilder
{
namespace garagedemolevel
{
// The level's meshes and the one white material they are drawn with: each box carries its
// colour in its vertices, darker on the faces turned from the light above and in front.
struct Boxes
{
    SceneBuilder& builder;
    MadeObjects& made;
    Ormel::Material* material = nullptr;
    std::vector<Object*>& assets;

    Mesh* MakeBox(const char* name, Vector3f size, ColorRGBA32 colour)
    {
        auto* mesh = static_cast<Mesh*>(MakeObject(kClassMesh, made));
        if (mesh == nullptr)
            return nullptr;
        mesh->SetName(name);
        const Vector3f h = size * 0.5f;
        // Each face: its normal axis and sign, two edge axes, and its shade.
        struct Face
        {
            int axis;
            float sign;
            float shade;
        };
        const Face faces[6] = {{1, 1, 1.0f}, {1, -1, 0.45f}, {2, -1, 0.8f}, {2, 1, 0.55f}, {0, 1, 0.68f}, {0, -1, 0.62f}};
        Vector3f positions[24];
        ColorRGBA32 colours[24];
        uint32_t triangles[36];
        for (int f = 0; f < 6; ++f)
        {
            const int u = (faces[f].axis + 1) % 3, v = (faces[f].axis + 2) % 3;
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (int c = 0; c < 4; ++c)
            {
                Vector3f p;
                p[faces[f].axis] = faces[f].sign * h[faces[f].axis];
                p[u] = corners[c][0] * h[u];
                p[v] = corners[c][1] * h[v];
                positions[f * 4 + c] = p;
                auto shade = [&](uint8_t channel) { return (uint8_t)(channel * faces[f].shade + 0.5f); };
                colours[f * 4 + c] = ColorRGBA32(shade(colour.r), shade(colour.g), shade(colour.b), 255);
            }
            const uint32_t base = (uint32_t)f * 4;
            const uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
            for (int i = 0; i < 6; ++i)
                triangles[f * 6 + i] = quad[i];
        }
        mesh->SetVertices(positions, 24);
        mesh->SetColors32(colours, 24);
        if (!mesh->SetTriangles(triangles, 36, 0, kPrimitiveTriangles, 0))
        {
            builder.Fail(std::string("the triangles of ") + name + " cannot be set");
            return nullptr;
        }
        mesh->RecalculateBounds();
        assets.push_back(mesh);
        return mesh;
    }

    // A box of the size and colour at the local position under the parent (or at the world
    // position without one).
    Ormel::GameObject* Place(const char* name, Vector3f at, Vector3f size, ColorRGBA32 colour,
                             Ormel::GameObject* parent = nullptr)
    {
        Mesh* mesh = MakeBox(name, size, colour);
        if (mesh == nullptr)
            return nullptr;
        Ormel::GameObject* box = MeshObject(builder, name, Vector3f(0, 0, 0), *mesh, *material);
        if (box == nullptr)
            return nullptr;
        if (parent != nullptr)
            box->GetTransform()->SetParent(parent->GetTransform(), kLocalPositionStays);
        box->GetTransform()->SetLocalPosition(at);
        return box;
    }
};

void AddResource(ResourceManager& resources, std::string path, Object* asset);
// A part prefab: an empty root tagged with the identifier, holding its boxes.
Ormel::GameObject* PartRoot(SceneBuilder& builder, ResourceManager& resources, const std::string& path, const char* tag);
bool PlaceChassis(Boxes& boxes, ResourceManager& resources, const char* id, ColorRGBA32 body, ColorRGBA32 trim);
bool PlaceWheels(Boxes& boxes, ResourceManager& resources, const char* id, ColorRGBA32 tyre, ColorRGBA32 hub);
bool PlaceExhaust(Boxes& boxes, ResourceManager& resources, const char* id, ColorRGBA32 pipe);
bool PlaceDriver(Boxes& boxes, ResourceManager& resources, const char* name, ColorRGBA32 suit, ColorRGBA32 skin);
Ormel::GameObject* PlaceKart(Boxes& boxes, Ormel::GameObject* garage);
Ormel::GameObject* PlaceText(SceneBuilder& builder, Ormel::GameObject* garage, const char* name, Vector3f at,
                             float size, Font& font, Ormel::Material& material);
} // namespace garagedemolevel
} // namespace databuilder
