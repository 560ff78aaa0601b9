/*
 * Keeps the list of enabled raycasters and finds what lies under a pointer through 3D or 2D
 * physics. BaseRaycaster enters itself in the shared static list when enabled and leaves it when
 * disabled. A physics raycaster turns the pointer's screen position into a camera ray, queries the
 * layers that its mask allows, and appends one result per hit to the caller's list. That list may
 * already hold other raycasters' results, so the code adds to it and does not clear it.
 */
#include "scriptapi/ui/eventsystems/Raycasters.h"

#include <algorithm>

#include "platform/script_runtime/Call.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Sprite.h"
#include "scriptapi/Math/Ray.h"
#include "scriptapi/Physics/Physics.h"
#include "scriptapi/Physics2D/Physics2D.h"

namespace OrmelEngine::EventSystems
{
// ---- RaycasterManager ------------------------------------------------------------------------

brevix::List<BaseRaycaster*>* RaycasterManager::s_Raycasters;

// The list is made on first use. AddRaycaster and RemoveRaycasters call this first, which is why
// they may then use s_Raycasters directly.
brevix::List<BaseRaycaster*>* RaycasterManager::GetRaycasters()
{
    if (s_Raycasters == nullptr)
        s_Raycasters = brevix::List<BaseRaycaster*>::Create();
    return s_Raycasters;
}

// Keeps a raycaster in the list at most once, so a repeated enable does not double its results and
// one removal is enough.
void RaycasterManager::AddRaycaster(BaseRaycaster* baseRaycaster)
{
    if (!GetRaycasters()->Contains(baseRaycaster))
        s_Raycasters->Add(baseRaycaster);
}

void RaycasterManager::RemoveRaycasters(BaseRaycaster* baseRaycaster)
{
    if (GetRaycasters()->Contains(baseRaycaster))
        s_Raycasters->Remove(baseRaycaster);
}

// ---- BaseRaycaster ---------------------------------------------------------------------------

void BaseRaycaster::OnEnable()
{
    RaycasterManager::AddRaycaster(this);
}

void BaseRaycaster::OnDisable()
{
    RaycasterManager::RemoveRaycasters(this);
}

brevix::String* BaseRaycaster::ToString()
{
    return brevix::NewStringUtf8("Name: " + brevix::ToUtf8(brevix::NotNull(get_gameObject())->get_name()));
}

// Raycast is registered below as abstract, so there is no base version to fall back on: the
// runtime has to find the override of the object's own class. The other Call wrappers dispatch in
// the same way.
void BaseRaycaster::CallRaycast(PointerEventData* eventData, RaycastResultList* resultAppendList)
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(BaseRaycaster, "Raycast", 2), eventData, resultAppendList);
}

Camera* BaseRaycaster::CallGetEventCamera()
{
    return brevix::CallOverride<Camera*>(this, BREVIX_METHOD(BaseRaycaster, "get_eventCamera", 0));
}

int32_t BaseRaycaster::CallGetSortOrderPriority()
{
    return brevix::CallOverride<int32_t>(this, BREVIX_METHOD(BaseRaycaster, "get_sortOrderPriority", 0));
}

int32_t BaseRaycaster::CallGetRenderOrderPriority()
{
    return brevix::CallOverride<int32_t>(this, BREVIX_METHOD(BaseRaycaster, "get_renderOrderPriority", 0));
}

// ---- PhysicsRaycaster ------------------------------------------------------------------------

void PhysicsRaycaster::ctor()
{
    BaseRaycaster::ctor();
    m_EventCamera = nullptr;
    m_EventMask.m_Mask = kNoEventMaskSet;
}

// Caches the object's own camera once it is found. The main camera is a fallback and is not
// cached, so a camera component added later, or a different main camera, is picked up on the next
// call.
Camera* PhysicsRaycaster::get_eventCamera()
{
    if (OrmelEngine::Object::op_Equality(m_EventCamera, nullptr))
        m_EventCamera = GetComponent<Camera>();
    return OrmelEngine::Object::op_Inequality(m_EventCamera, nullptr) ? m_EventCamera : Camera::get_main();
}

// The cast drops any fraction, so depths 1.2 and 1.8 both give 1. Asking through
// CallGetEventCamera lets a subclass supply another camera.
int32_t PhysicsRaycaster::get_depth()
{
    Camera* camera = CallGetEventCamera();
    return OrmelEngine::Object::op_Inequality(camera, nullptr) ? (int32_t)camera->get_depth() : kNoCameraDepth;
}

// A layer passes when the camera draws it and the event mask allows it: a culling mask of 0b0111
// and an event mask of 0b0101 leave 0b0101.
int32_t PhysicsRaycaster::get_finalEventMask()
{
    Camera* camera = CallGetEventCamera();
    return OrmelEngine::Object::op_Inequality(camera, nullptr) ? camera->get_cullingMask() & m_EventMask.m_Mask
                                                               : kNoEventMaskSet;
}

int32_t PhysicsRaycaster::CallGetDepth()
{
    return brevix::CallOverride<int32_t>(this, BREVIX_METHOD(PhysicsRaycaster, "get_depth", 0));
}

// Returns false only when there is no camera, and then leaves ray and length as the caller set
// them. The length is the depth between the clip planes: near 0.3 and far 1000 give 999.7.
bool PhysicsRaycaster::PointerRay(PointerEventData* eventData, Ray& ray, float& length)
{
    Camera* camera = CallGetEventCamera();
    if (OrmelEngine::Object::op_Equality(camera, nullptr))
        return false;
    Vector2 position = brevix::NotNull(eventData)->get_position();
    ray = camera->ScreenPointToRay(Vector3{position.x, position.y, 0.0f});
    length = camera->get_farClipPlane() - camera->get_nearClipPlane();
    return true;
}

void PhysicsRaycaster::Raycast(PointerEventData* eventData, RaycastResultList* resultAppendList)
{
    Ray ray{};
    float length = 0.0f;
    if (!PointerRay(eventData, ray, length))
        return;
    brevix::Array<RaycastHit>* hits = Physics::RaycastAll(ray, length, get_finalEventMask());
    if (hits == nullptr || hits->Count() == 0)
        return;
    // The first hit is used below as the nearest one, so the array is put in order of distance: 5,
    // 2, 9 becomes 2, 5, 9.
    if (hits->Count() > 1)
        std::sort(hits->begin(), hits->end(),
                  [](const RaycastHit& a, const RaycastHit& b) { return a.m_Distance < b.m_Distance; });
    // The event data has room for one world position, so it takes the nearest hit's. A miss
    // returns earlier and leaves the previous values in place.
    eventData->set_worldPosition((*hits)[0].m_Point);
    eventData->set_worldNormal((*hits)[0].m_Normal);
    for (RaycastHit& hit : *hits)
    {
        RaycastResult result{};
        result.m_GameObject = brevix::NotNull(hit.get_collider())->get_gameObject();
        result.module = this;
        result.distance = hit.m_Distance;
        // The list's length before the append, so counting goes on across raycasters: with three
        // results already there, the next two get 3 and 4.
        result.index = (float)resultAppendList->get_Count();
        resultAppendList->Add(result);
    }
}

// ---- Physics2DRaycaster ----------------------------------------------------------------------

void Physics2DRaycaster::Raycast(PointerEventData* eventData, RaycastResultList* resultAppendList)
{
    Ray ray{};
    float length = 0.0f;
    if (!PointerRay(eventData, ray, length))
        return;
    // Physics2D works in the xy plane, so z is dropped from both vectors. A ray straight along z,
    // direction (0, 0, 1), arrives there as (0, 0).
    const Vector3 origin = ray.get_origin();
    const Vector3 direction = ray.get_direction();
    brevix::Array<RaycastHit2D>* hits = Physics2D::RaycastAll(Vector2{origin.x, origin.y}, Vector2{direction.x, direction.y},
                                                              length, get_finalEventMask());
    if (hits == nullptr || hits->Count() == 0)
        return;
    // The hits are not sorted here as in the 3D version, so this is the first one in the order
    // Physics2D gives.
    eventData->set_worldPosition(Vector3{(*hits)[0].m_Point.x, (*hits)[0].m_Point.y, 0.0f});
    eventData->set_worldNormal(Vector3{(*hits)[0].m_Normal.x, (*hits)[0].m_Normal.y, 0.0f});
    const Vector3 cameraPosition = brevix::NotNull(CallGetEventCamera()->get_transform())->get_position();
    for (RaycastHit2D& hit : *hits)
    {
        GameObject* hitObject = brevix::NotNull(hit.get_collider())->get_gameObject();
        RaycastResult result{};
        result.m_GameObject = hitObject;
        result.module = this;
        // Measured from the camera to the object's own position, not to the hit point, so z depth
        // counts: a camera at z -10 and an object at z 2 with the same x and y give 12.
        result.distance = Vector3::Distance(cameraPosition, brevix::NotNull(hit.get_transform())->get_position());
        result.index = (float)resultAppendList->get_Count();
        // Objects without a SpriteRenderer keep the default sorting values that the result was
        // initialized with.
        if (SpriteRenderer* sprite = hitObject->GetComponent<SpriteRenderer>();
            OrmelEngine::Object::op_Inequality(sprite, nullptr))
        {
            result.sortingLayer = sprite->get_sortingLayerID();
            result.sortingOrder = sprite->get_sortingOrder();
        }
        resultAppendList->Add(result);
    }
}

// ---- Descriptions ----------------------------------------------------------------------------

BREVIX_DEFINE_CLASS(RaycasterManager, brevix::Object, kEngineImage, kEventSystemsNamespace, "RaycasterManager",
                    brevix::kTypeAbstract | brevix::kTypeSealed)
{
    using namespace brevix;
    d.AddStaticField("s_Raycasters", &RaycasterManager::s_Raycasters, kFieldPrivate | kFieldInitOnly);
    d.AddMethod<&RaycasterManager::AddRaycaster>("AddRaycaster", kMethodPublic | kMethodStatic, {"baseRaycaster"});
    d.AddMethod<&RaycasterManager::RemoveRaycasters>("RemoveRaycasters", kMethodPublic | kMethodStatic, {"baseRaycaster"});
    d.AddMethod<&RaycasterManager::GetRaycasters>("GetRaycasters", kMethodPublic | kMethodStatic);
}

BREVIX_DEFINE_CLASS(BaseRaycaster, UIBehaviour, kEngineImage, kEventSystemsNamespace, "BaseRaycaster",
                    brevix::kTypePublic | brevix::kTypeAbstract)
{
    using namespace brevix;
    using Self = BaseRaycaster;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName | kMethodVirtual | kMethodNewSlot;
    // Described by signature alone, with no C++ body; a concrete subclass has to fill this slot
    // and that of get_eventCamera.
    d.AddAbstractMethod<void(PointerEventData*, RaycastResultList*)>("Raycast", {"eventData", "resultAppendList"},
                                                                     kMethodPublic | kMethodNewSlot);
    d.AddAbstractMethod<Camera*()>("get_eventCamera", {}, kMethodPublic | kMethodSpecialName | kMethodNewSlot);
    d.AddMethod<&Self::get_priority>("get_priority", kProperty);
    d.AddMethod<&Self::get_sortOrderPriority>("get_sortOrderPriority", kProperty);
    d.AddMethod<&Self::get_renderOrderPriority>("get_renderOrderPriority", kProperty);
    d.AddMethod<&Self::ToString>("ToString", kMethodPublic | kMethodVirtual);
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodFamily | kMethodVirtual);
    d.AddMethod<&Self::OnDisable>("OnDisable", kMethodFamily | kMethodVirtual);
    d.AddCtor<&Self::ctor>(kMethodFamily);
}

BREVIX_DEFINE_CLASS(PhysicsRaycaster, BaseRaycaster, kEngineImage, kEventSystemsNamespace, "PhysicsRaycaster",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Self = PhysicsRaycaster;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddAttribute(CustomAttribute{AddComponentMenu::StaticClass(), {"Event/Physics Raycaster"}, {}, {}, {}});
    d.AddAttribute(CustomAttribute{RequireComponent::StaticClass(), {}, {}, {Camera::StaticClass()}, {}});
    d.AddField("m_EventCamera", &Self::m_EventCamera, kFieldFamily | kFieldNotSerialized);
    d.AddField("m_EventMask", &Self::m_EventMask, kFieldFamily);
    d.AddCtor<&Self::ctor>(kMethodFamily);
    d.AddMethod<&Self::Raycast>("Raycast", kMethodPublic | kMethodVirtual, {"eventData", "resultAppendList"});
    // Fills the slot that BaseRaycaster left abstract, while get_depth opens a new one for
    // CallGetDepth to dispatch on. The mask accessors are not virtual.
    d.AddMethod<&Self::get_eventCamera>("get_eventCamera", kProperty | kMethodVirtual);
    d.AddMethod<&Self::get_depth>("get_depth", kProperty | kMethodVirtual | kMethodNewSlot);
    d.AddMethod<&Self::get_finalEventMask>("get_finalEventMask", kProperty);
    d.AddMethod<&Self::get_eventMask>("get_eventMask", kProperty);
    d.AddMethod<&Self::set_eventMask>("set_eventMask", kProperty, {"value"});
}

BREVIX_DEFINE_CLASS(Physics2DRaycaster, PhysicsRaycaster, kEngineImage, kEventSystemsNamespace, "Physics2DRaycaster",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Self = Physics2DRaycaster;
    d.AddAttribute(CustomAttribute{AddComponentMenu::StaticClass(), {"Event/Physics 2D Raycaster"}, {}, {}, {}});
    d.AddAttribute(CustomAttribute{RequireComponent::StaticClass(), {}, {}, {Camera::StaticClass()}, {}});
    // Only the constructor and Raycast are listed; camera, depth and mask handling are inherited
    // from PhysicsRaycaster.
    d.AddCtor<&Self::ctor>(kMethodFamily);
    d.AddMethod<&Self::Raycast>("Raycast", kMethodPublic | kMethodVirtual, {"eventData", "resultAppendList"});
}
} // namespace OrmelEngine::EventSystems
