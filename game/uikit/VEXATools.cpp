#include "game/uikit/VEXATools.h"

#include "game/GameScripts.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Math/Mathf.h"
#include "scriptapi/Math/Quaternion.h"
#include "scriptapi/Math/Rect.h"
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

brevix::Array<OrmelEngine::Vector3>* VEXATools::mSides;

bool VEXATools::GetActive(OrmelEngine::GameObject* go)
{
    return OrmelEngine::Object::op_Implicit(go) && go->get_activeInHierarchy();
}

bool VEXATools::GetActive(OrmelEngine::Behaviour* mb)
{
    return OrmelEngine::Object::op_Implicit(mb) && mb->get_enabled() && mb->get_gameObject()->get_activeInHierarchy();
}

void VEXATools::SetChildLayer(OrmelEngine::Transform* t, int32_t layer)
{
    for (int32_t i = 0; i < t->get_childCount(); ++i)
    {
        OrmelEngine::Transform* child = t->GetChild(i);
        child->get_gameObject()->set_layer(layer);
        SetChildLayer(child, layer);
    }
}

OrmelEngine::Vector2 VEXATools::get_screenSize()
{
    return OrmelEngine::Vector2{static_cast<float>(OrmelEngine::Screen::get_width()),
                                static_cast<float>(OrmelEngine::Screen::get_height())};
}

namespace
{
float MidDepth(OrmelEngine::Camera* cam)
{
    brevix::NotNull(cam);
    return OrmelEngine::Mathf::Lerp(cam->get_nearClipPlane(), cam->get_farClipPlane(), 0.5f);
}

// The four points of the camera's orthographic view, (x, y) in units of its half width and
// half height, rotated and moved with the camera, then into relativeTo's space.
brevix::Array<OrmelEngine::Vector3>* ViewPoints(OrmelEngine::Camera* cam, float depth, OrmelEngine::Transform* relativeTo,
                                                const float (&points)[4][2])
{
    brevix::NotNull(cam);
    if (VEXATools::mSides == nullptr)
        VEXATools::mSides = brevix::NewArray<OrmelEngine::Vector3>(4);
    const float s = cam->get_orthographicSize();
    const OrmelEngine::Vector2 screen = VEXATools::get_screenSize();
    const OrmelEngine::Rect viewport = cam->get_rect();
    const float aspect = (screen.x / screen.y) * (viewport.get_width() / viewport.get_height());
    const float x = s * aspect;
    const float y = s;
    OrmelEngine::Transform* t = cam->get_transform();
    const OrmelEngine::Quaternion rotation = t->get_rotation();
    const OrmelEngine::Vector3 position = t->get_position();
    const bool relative = OrmelEngine::Object::op_Implicit(relativeTo);
    for (int i = 0; i < 4; ++i)
    {
        OrmelEngine::Vector3 point = rotation * OrmelEngine::Vector3{points[i][0] * x, points[i][1] * y, depth};
        point = OrmelEngine::Vector3{point.x + position.x, point.y + position.y, point.z + position.z};
        (*VEXATools::mSides)[i] = relative ? relativeTo->InverseTransformPoint(point) : point;
    }
    return VEXATools::mSides;
}

const float kSidePoints[4][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
const float kCornerPoints[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
} // namespace

brevix::Array<OrmelEngine::Vector3>* VEXATools::GetSides(OrmelEngine::Camera* cam)
{
    return ViewPoints(cam, MidDepth(cam), nullptr, kSidePoints);
}

brevix::Array<OrmelEngine::Vector3>* VEXATools::GetSides(OrmelEngine::Camera* cam, float depth)
{
    return ViewPoints(cam, depth, nullptr, kSidePoints);
}

brevix::Array<OrmelEngine::Vector3>* VEXATools::GetSides(OrmelEngine::Camera* cam, OrmelEngine::Transform* relativeTo)
{
    return ViewPoints(cam, MidDepth(cam), relativeTo, kSidePoints);
}

brevix::Array<OrmelEngine::Vector3>* VEXATools::GetSides(OrmelEngine::Camera* cam, float depth,
                                                         OrmelEngine::Transform* relativeTo)
{
    return ViewPoints(cam, depth, relativeTo, kSidePoints);
}

brevix::Array<OrmelEngine::Vector3>* VEXATools::GetWorldCorners(OrmelEngine::Camera* cam)
{
    return ViewPoints(cam, MidDepth(cam), nullptr, kCornerPoints);
}

brevix::Array<OrmelEngine::Vector3>* VEXATools::GetWorldCorners(OrmelEngine::Camera* cam, float depth)
{
    return ViewPoints(cam, depth, nullptr, kCornerPoints);
}

brevix::Array<OrmelEngine::Vector3>* VEXATools::GetWorldCorners(OrmelEngine::Camera* cam,
                                                                OrmelEngine::Transform* relativeTo)
{
    return ViewPoints(cam, MidDepth(cam), relativeTo, kCornerPoints);
}

brevix::Array<OrmelEngine::Vector3>* VEXATools::GetWorldCorners(OrmelEngine::Camera* cam, float depth,
                                                                OrmelEngine::Transform* relativeTo)
{
    return ViewPoints(cam, depth, relativeTo, kCornerPoints);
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
    d.AddStaticField("mSides", &VEXATools::mSides, kFieldPrivate);
    d.AddMethod<static_cast<bool (*)(OrmelEngine::GameObject*)>(&VEXATools::GetActive)>("GetActive", kMethodPublic | kMethodStatic,
                                                                                      {"go"});
    d.AddMethod<static_cast<bool (*)(OrmelEngine::Behaviour*)>(&VEXATools::GetActive)>("GetActive", kMethodPublic | kMethodStatic,
                                                                                     {"mb"});
    using Camera = OrmelEngine::Camera;
    using Transform = OrmelEngine::Transform;
    using Points = Array<OrmelEngine::Vector3>*;
    constexpr uint32_t kStatic = kMethodPublic | kMethodStatic;
    d.AddMethod<&VEXATools::get_screenSize>("get_screenSize", kStatic | kMethodSpecialName);
    d.AddMethod<static_cast<Points (*)(Camera*)>(&VEXATools::GetSides)>("GetSides", kStatic, {"cam"});
    d.AddMethod<static_cast<Points (*)(Camera*, float)>(&VEXATools::GetSides)>("GetSides", kStatic, {"cam", "depth"});
    d.AddMethod<static_cast<Points (*)(Camera*, Transform*)>(&VEXATools::GetSides)>("GetSides", kStatic,
                                                                                     {"cam", "relativeTo"});
    d.AddMethod<static_cast<Points (*)(Camera*, float, Transform*)>(&VEXATools::GetSides)>(
        "GetSides", kStatic, {"cam", "depth", "relativeTo"});
    d.AddMethod<static_cast<Points (*)(Camera*)>(&VEXATools::GetWorldCorners)>("GetWorldCorners", kStatic, {"cam"});
    d.AddMethod<static_cast<Points (*)(Camera*, float)>(&VEXATools::GetWorldCorners)>("GetWorldCorners", kStatic,
                                                                                      {"cam", "depth"});
    d.AddMethod<static_cast<Points (*)(Camera*, Transform*)>(&VEXATools::GetWorldCorners)>(
        "GetWorldCorners", kStatic, {"cam", "relativeTo"});
    d.AddMethod<static_cast<Points (*)(Camera*, float, Transform*)>(&VEXATools::GetWorldCorners)>(
        "GetWorldCorners", kStatic, {"cam", "depth", "relativeTo"});
}
} // namespace Game
