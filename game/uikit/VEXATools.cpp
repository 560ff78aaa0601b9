#include "game/uikit/VEXATools.h"

#include "game/GameScripts.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/Transform.h"

namespace Game
{
void VEXATools::SetActive(OrmelEngine::GameObject* go, bool state)
{
    SetActive(go, state, true);
}

void VEXATools::SetActive(OrmelEngine::GameObject* go, bool state, bool)
{
    if (OrmelEngine::Object::op_Implicit(go))
        go->SetActive(state);
}

void VEXATools::Destroy(OrmelEngine::Object* obj)
{
    if (!OrmelEngine::Object::op_Implicit(obj))
        return;
    // A transform cannot go without its game object.
    if (auto* transform = OrmelEngine::SoftCast<OrmelEngine::Transform>(obj))
        obj = transform->get_gameObject();
    OrmelEngine::Object::Destroy(obj);
}

void VEXATools::DestroyImmediate(OrmelEngine::Object* obj)
{
    if (!OrmelEngine::Object::op_Implicit(obj))
        return;
    if (OrmelEngine::Application::get_isEditor())
        OrmelEngine::Object::DestroyImmediate(obj);
    else
        OrmelEngine::Object::Destroy(obj);
}

namespace
{
bool DrawsLayer(OrmelEngine::Camera* camera, int32_t layer)
{
    return OrmelEngine::Object::op_Implicit(camera) &&
           (static_cast<uint32_t>(camera->get_cullingMask()) & (1u << (layer & 31))) != 0;
}
} // namespace

OrmelEngine::Camera* VEXATools::FindCameraForLayer(int32_t layer)
{
    OrmelEngine::Camera* main = OrmelEngine::Camera::get_main();
    if (DrawsLayer(main, layer))
        return main;
    brevix::Array<OrmelEngine::Camera*>* cameras =
        brevix::NewArray<OrmelEngine::Camera*>(static_cast<uint64_t>(OrmelEngine::Camera::get_allCamerasCount()));
    OrmelEngine::Camera::GetAllCameras(cameras);
    for (OrmelEngine::Camera* camera : *cameras)
        if (DrawsLayer(camera, layer) && camera->get_enabled())
            return camera;
    return nullptr;
}

BREVIX_DEFINE_CLASS(VEXATools, brevix::Object, kGameImage, "", "VEXATools", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddMethod<static_cast<void (*)(OrmelEngine::GameObject*, bool)>(&VEXATools::SetActive)>(
        "SetActive", kMethodPublic | kMethodStatic, {"go", "state"});
    d.AddMethod<static_cast<void (*)(OrmelEngine::GameObject*, bool, bool)>(&VEXATools::SetActive)>(
        "SetActive", kMethodPublic | kMethodStatic, {"go", "state", "compatibilityMode"});
    d.AddMethod<&VEXATools::Destroy>("Destroy", kMethodPublic | kMethodStatic, {"obj"});
    d.AddMethod<&VEXATools::DestroyImmediate>("DestroyImmediate", kMethodPublic | kMethodStatic, {"obj"});
    d.AddMethod<&VEXATools::FindCameraForLayer>("FindCameraForLayer", kMethodPublic | kMethodStatic, {"layer"});
}
} // namespace Game
