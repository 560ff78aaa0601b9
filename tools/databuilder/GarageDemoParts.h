#pragma once
// What the garage's demo levels are built of: boxes shaded per face drawn with one white unlit
// material, the part prefabs the garage loads by name (two of each kind, "CHS-001"/"CHS-002",
// "WHL-001"/"WHL-002", "ESC-001"/"ESC-002", told apart by their tags) with the driver prefab
// "Charracters/Pimbrook_Gameplay", and the kart root with its pivots (GarageDemoLevel.cpp).
#include <string>
#include <vector>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"
#include "tools/databuilder/SceneBuilder.h"

class Mesh;
class ResourceManager;
namespace Ormel
{
class Material;
}

namespace databuilder::garagedemolevel
{
// The level's meshes and the one white material they are drawn with: each box carries its
// colour in its vertices, darker on the faces turned from the light above and in front.
struct Boxes
{
    SceneBuilder& builder;
    MadeObjects& made;
    Ormel::Material* material = nullptr;
    std::vector<Object*>& assets;

    Mesh* MakeBox(const char* name, Vector3f size, ColorRGBA32 colour);
    // A box of the size and colour at the local position under the parent (or at the world
    // position without one).
    Ormel::GameObject* Place(const char* name, Vector3f at, Vector3f size, ColorRGBA32 colour,
                             Ormel::GameObject* parent = nullptr);
};

// The part identifiers registered as tags (once a process).
void RegisterPartTags();
// Adds the asset to the folder's resources under the path (kept in lower case, as the look-up asks).
void AddResource(ResourceManager& resources, std::string path, Object* asset);
// The unlit colour shader and the boxes' white material, appended to assets; null when they
// cannot be made.
Ormel::Material* MakeBoxMaterial(MadeObjects& made, std::vector<Object*>& assets);
// The six part prefabs and the driver prefab among the resources, in the builder's current file.
bool PlaceDemoParts(Boxes& boxes, ResourceManager& resources);
// One set of wheels, "Moto/Parts/Wheels/<id>_FR" and "_BK", tagged with the identifier.
bool PlaceWheels(Boxes& boxes, ResourceManager& resources, const char* id, ColorRGBA32 tyre, ColorRGBA32 hub);
// The kart root under the parent: the mounting point, the four wheel pivots, a first handlebar
// and the frame, shock absorbers and motor the fitting animations shake; null on failure.
Ormel::GameObject* PlaceKart(Boxes& boxes, Ormel::GameObject* parent);
} // namespace databuilder::garagedemolevel
