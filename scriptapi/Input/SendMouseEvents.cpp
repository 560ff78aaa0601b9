#include "scriptapi/Input/SendMouseEvents.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Input.h"
#include "scriptapi/Graphics/GUIElement.h"
#include "scriptapi/Math/Mathf.h"
#include "scriptapi/Physics/Physics.h"

namespace OrmelEngine
{
namespace
{
using HitInfo = SendMouseEvents::HitInfo;

// The message names are interned: the events go out every frame the pointer rests on an object.
void Send(HitInfo& hit, std::u16string_view name)
{
    hit.SendMessage(brevix::Intern(name));
}

// The object a cast hit: its rigid body's when the body lives, else its collider's.
GameObject* HitObject(Component* body, Component* collider)
{
    return OrmelEngine::Object::op_Implicit(body) ? body->get_gameObject() : collider->get_gameObject();
}

// Layer 2, "Ignore Raycast", is never hit.
const int32_t kIgnoreRaycastBit = 4;
} // namespace

brevix::Array<HitInfo>* SendMouseEvents::m_LastHit;
brevix::Array<HitInfo>* SendMouseEvents::m_MouseDownHit;
brevix::Array<HitInfo>* SendMouseEvents::m_CurrentHit;
brevix::Array<RaycastHit2D>* SendMouseEvents::m_MouseRayHits2D;
brevix::Array<Camera*>* SendMouseEvents::m_Cameras;

bool HitInfo::op_Implicit(HitInfo exists)
{
    return OrmelEngine::Object::op_Implicit(exists.target) && OrmelEngine::Object::op_Implicit(exists.camera);
}

bool HitInfo::Compare(HitInfo lhs, HitInfo rhs)
{
    using OrmelEngine::Object;
    return Object::op_Equality(lhs.target, rhs.target) && Object::op_Equality(lhs.camera, rhs.camera);
}

void HitInfo::SendMessage(brevix::String* name)
{
    brevix::NotNull(target)->SendMessage(name, nullptr, SendMessageOptions::DontRequireReceiver);
}

void SendMouseEvents::cctor()
{
    m_LastHit = brevix::NewArray<HitInfo>(3);
    m_MouseDownHit = brevix::NewArray<HitInfo>(3);
    m_CurrentHit = brevix::NewArray<HitInfo>(3);
    m_MouseRayHits2D = brevix::NewArray<RaycastHit2D>(1);
    m_Cameras = nullptr;
}

void SendMouseEvents::DoSendMouseEvents(int32_t mouseUsed, int32_t skipRTCameras)
{
    brevix::RunClassInit(StaticClass());
    const Vector3 mousePosition = Input::get_mousePosition();
    const int32_t count = Camera::get_allCamerasCount();
    if (m_Cameras == nullptr || m_Cameras->Count() != count)
        m_Cameras = brevix::NewArray<Camera*>((uint64_t)count);
    const int32_t written = Camera::GetAllCameras(m_Cameras);
    for (int32_t i = 0; i < m_CurrentHit->Count(); ++i)
        (*m_CurrentHit)[(size_t)i] = HitInfo{};

    if (mouseUsed == 0)
    {
        for (int32_t index = 0; index < written; ++index)
        {
            Camera* camera = (*m_Cameras)[(size_t)index];
            if (!OrmelEngine::Object::op_Implicit(camera))
                continue;
            if (skipRTCameras != 0 && OrmelEngine::Object::op_Implicit(camera->get_targetTexture()))
                continue;
            if (!camera->get_pixelRect().Contains(mousePosition))
                continue;

            if (GUILayer* layer = camera->GetComponent<GUILayer>(); OrmelEngine::Object::op_Implicit(layer))
            {
                GUIElement* element = layer->HitTest(mousePosition);
                if (OrmelEngine::Object::op_Implicit(element))
                    (*m_CurrentHit)[m_HitIndexGUI] = HitInfo{element->get_gameObject(), camera};
                else
                    (*m_CurrentHit)[m_HitIndexGUI] = HitInfo{};
            }

            if (camera->get_eventMask() == 0)
                continue;
            const Ray ray = camera->ScreenPointToRay(mousePosition);
            const float z = ray.get_direction().z;
            const float distance = Mathf::Approximately(0.0f, z)
                                       ? std::numeric_limits<float>::infinity()
                                       : std::fabs((camera->get_farClipPlane() - camera->get_nearClipPlane()) / z);
            const int32_t mask = camera->get_cullingMask() & camera->get_eventMask() & ~kIgnoreRaycastBit;
            const CameraClearFlags clear = camera->get_clearFlags();
            const bool hides = clear == CameraClearFlags::Skybox || clear == CameraClearFlags::SolidColor;

            RaycastHit hit{};
            if (Physics::Raycast(ray, hit, distance + 1.0f, mask))
                (*m_CurrentHit)[m_HitIndexPhysics3D] =
                    HitInfo{HitObject(hit.get_rigidbody(), hit.get_collider()), camera};
            else if (hides)
                (*m_CurrentHit)[m_HitIndexPhysics3D] = HitInfo{};

            if (Physics2D::GetRayIntersectionNonAlloc(ray, m_MouseRayHits2D, distance, mask) == 1)
            {
                RaycastHit2D& hit2D = (*m_MouseRayHits2D)[0];
                (*m_CurrentHit)[m_HitIndexPhysics2D] =
                    HitInfo{HitObject(hit2D.get_rigidbody(), hit2D.get_collider()), camera};
            }
            else if (hides)
                (*m_CurrentHit)[m_HitIndexPhysics2D] = HitInfo{};
        }
    }
    for (int32_t i = 0; i < m_CurrentHit->Count(); ++i)
        SendEvents(i, (*m_CurrentHit)[(size_t)i]);
}

void SendMouseEvents::SendEvents(int32_t i, HitInfo hit)
{
    const bool down = Input::GetMouseButtonDown(0);
    const bool held = Input::GetMouseButton(0);
    HitInfo& pressed = (*m_MouseDownHit)[(size_t)i];
    HitInfo& last = (*m_LastHit)[(size_t)i];
    if (down)
    {
        if (HitInfo::op_Implicit(hit))
        {
            pressed = hit;
            Send(pressed, u"OnMouseDown");
        }
    }
    else if (!held)
    {
        if (HitInfo::op_Implicit(pressed))
        {
            if (HitInfo::Compare(hit, pressed))
                Send(pressed, u"OnMouseUpAsButton");
            Send(pressed, u"OnMouseUp");
            pressed = HitInfo{};
        }
    }
    else if (HitInfo::op_Implicit(pressed))
        Send(pressed, u"OnMouseDrag");

    if (HitInfo::Compare(hit, last))
    {
        if (HitInfo::op_Implicit(hit))
            Send(hit, u"OnMouseOver");
    }
    else
    {
        if (HitInfo::op_Implicit(last))
            Send(last, u"OnMouseExit");
        if (HitInfo::op_Implicit(hit))
        {
            Send(hit, u"OnMouseEnter");
            Send(hit, u"OnMouseOver");
        }
    }
    last = hit;
}

BREVIX_DEFINE_CLASS(SendMouseEvents, brevix::Object, kEngineImage, kEngineNamespace, "SendMouseEvents",
                    kSealedClassFlags)
{
    using namespace brevix;
    using Self = SendMouseEvents;
    d.AddConstant("m_HitIndexGUI", TypeOf<int32_t>(), m_HitIndexGUI);
    d.AddConstant("m_HitIndexPhysics3D", TypeOf<int32_t>(), m_HitIndexPhysics3D);
    d.AddConstant("m_HitIndexPhysics2D", TypeOf<int32_t>(), m_HitIndexPhysics2D);
    d.AddStaticField("m_LastHit", &Self::m_LastHit, kFieldPrivate);
    d.AddStaticField("m_MouseDownHit", &Self::m_MouseDownHit, kFieldPrivate);
    d.AddStaticField("m_CurrentHit", &Self::m_CurrentHit, kFieldPrivate);
    d.AddStaticField("m_MouseRayHits2D", &Self::m_MouseRayHits2D, kFieldPrivate);
    d.AddStaticField("m_Cameras", &Self::m_Cameras, kFieldPrivate);
    d.AddStaticCtor<&Self::cctor>();
    Method& entry = d.AddMethod<&Self::DoSendMouseEvents>("DoSendMouseEvents", kMethodPrivate | kMethodStatic,
                                                         {"mouseUsed", "skipRTCameras"});
    entry.customAttributes.push_back(Attr<NotRenamedAttribute>());
    d.AddMethod<&Self::SendEvents>("SendEvents", kMethodPrivate | kMethodStatic, {"i", "hit"});
}

BREVIX_DEFINE_VALUETYPE(SendMouseEvents::HitInfo, kEngineImage, kEngineNamespace, "SendMouseEvents+HitInfo",
                        kValueTypeFlags)
{
    using namespace brevix;
    using Self = SendMouseEvents::HitInfo;
    d.AddField("target", &Self::target, kFieldPublic);
    d.AddField("camera", &Self::camera, kFieldPublic);
    d.AddMethod<&Self::op_Implicit>("op_Implicit", kMethodPublic | kMethodStatic | kMethodSpecialName, {"exists"});
    d.AddMethod<&Self::Compare>("Compare", kMethodPublic | kMethodStatic, {"lhs", "rhs"});
    d.AddMethod<&Self::SendMessage>("SendMessage", kMethodPublic, {"name"});
}
} // namespace OrmelEngine
