#pragma once
// Race scenes for the track's pick-ups, path followers, placers and overlays: ground on the
// layer the followers and placers look for, the race's main path set directly, the engine's
// generator seeded so that the random layouts repeat, and the live copies of a prefab found
// by name.
#include <string>
#include <vector>

#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/ScriptBindings/Random.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Shaders/Material.h"
#include "game/race/GM.h"
#include "tests/game/race/PowerUpTestSupport.h"
#include "tests/game/race/VectorTestSupport.h"
#include "tests/Runtime/Audio/TimedClip.h"

namespace racetest
{
class PickUpTest : public PowerUpTest
{
protected:
    static constexpr int kGroundLayer = 9;

    // A ground box on layer 9 with its top at y = 0 (or at `center`'s y).
    Ormel::GameObject* LayerGround(Vector3f center = Vector3f(0, 0, 0), Vector3f size = Vector3f(400, 1, 400))
    {
        Ormel::GameObject* ground = MakeGround("RA", center, size);
        ground->SetLayer(kGroundLayer);
        return ground;
    }
    static void SetMainPath(const std::vector<OrmelEngine::Vector3>& points)
    {
        auto* path = brevix::NewArray<OrmelEngine::Vector3>(points.size());
        for (size_t i = 0; i < points.size(); ++i)
            (*path)[i] = points[i];
        Game::GM::s_mainPath = path;
    }
    static void Seed(uint32_t seed) { GetScriptingRand().SetSeed(seed); }
    // The scene's live game objects of that name, in no particular order.
    static std::vector<Ormel::GameObject*> Named(const std::string& name)
    {
        dynamic_array<Object*> objects(kMemTempAlloc);
        FindObjectsOfClass(kClassGameObject, &objects, false);
        std::vector<Ormel::GameObject*> found;
        for (Object* object : objects)
        {
            auto* gameObject = static_cast<Ormel::GameObject*>(object);
            if (!object->IsPersistent() && !gameObject->IsDestroying() && gameObject->GetName() == name &&
                gameObject->IsActive())
                found.push_back(gameObject);
        }
        return found;
    }
    // A material of its own for the object's renderer.
    void GiveMaterial(Ormel::GameObject* gameObject)
    {
        auto* material =
            static_cast<Ormel::Material*>(CreateObjectOfClass(kClassMaterial, 0, kMemBaseObject, kCreateObjectDefault));
        m_Made.push_back(material->GetInstanceID());
        static_cast<Renderer*>(gameObject->QueryComponent(kClassRenderer))->SetMaterialAt(material->GetInstanceID(), 0);
    }
    AudioClip* Clip()
    {
        auto* clip = MakeTimedClip(1.0f);
        m_Made.push_back(clip->GetInstanceID());
        return clip;
    }
    static OrmelEngine::Transform* Script(Ormel::GameObject* gameObject)
    {
        return Twin<OrmelEngine::GameObject>(gameObject)->get_transform();
    }
};
} // namespace racetest
