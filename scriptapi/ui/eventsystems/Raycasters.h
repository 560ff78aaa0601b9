#pragma once
// Raycasters answer, for one pointer position, which objects lie under it, appending
// RaycastResult records to a list. They register with the RaycasterManager while enabled; the
// event system asks each in registration order and sorts the combined hits. The base carries
// the two priorities that order hits between raycasters (the smallest integer unless a
// raycaster says otherwise). PhysicsRaycaster finds 3D colliders under the pointer through its
// camera (the one on its game object, else the main camera), Physics2DRaycaster 2D colliders.
//
// Virtual members dispatch through the object's class: the Call forms are what C++ callers use.
#include <cstdint>
#include <limits>

#include "scriptapi/Core/LayerMask.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/ui/eventsystems/EventData.h"

namespace OrmelEngine::EventSystems
{
struct BaseRaycaster : UIBehaviour
{
    static constexpr int32_t kLowestPriority = std::numeric_limits<int32_t>::min();

    void ctor() { UIBehaviour::ctor(); }
    // Virtual, in slot order.
    int32_t get_priority() { return 0; }
    int32_t get_sortOrderPriority() { return kLowestPriority; }
    int32_t get_renderOrderPriority() { return kLowestPriority; }
    brevix::String* ToString();

    void OnEnable();
    void OnDisable();

    void CallRaycast(PointerEventData* eventData, RaycastResultList* resultAppendList);
    Camera* CallGetEventCamera();
    int32_t CallGetSortOrderPriority();
    int32_t CallGetRenderOrderPriority();
    BREVIX_CLASS(BaseRaycaster)
};

struct RaycasterManager : brevix::Object
{
    static brevix::List<BaseRaycaster*>* s_Raycasters;

    static void AddRaycaster(BaseRaycaster* baseRaycaster);
    static void RemoveRaycasters(BaseRaycaster* baseRaycaster);
    // The list itself, in registration order.
    static brevix::List<BaseRaycaster*>* GetRaycasters();
    BREVIX_CLASS(RaycasterManager)
};

struct PhysicsRaycaster : BaseRaycaster
{
    static constexpr int32_t kNoEventMaskSet = -1;
    // The depth of a raycaster without a camera.
    static constexpr int32_t kNoCameraDepth = 0xFFFFFF;

    Camera* m_EventCamera;
    LayerMask m_EventMask;

    void ctor();
    Camera* get_eventCamera();
    int32_t get_depth();
    int32_t get_finalEventMask();
    LayerMask get_eventMask() { return m_EventMask; }
    void set_eventMask(LayerMask value) { m_EventMask = value; }
    void Raycast(PointerEventData* eventData, RaycastResultList* resultAppendList);

    // The ray through the pointer and its length (far minus near clip); false without camera.
    bool PointerRay(PointerEventData* eventData, Ray& ray, float& length);
    int32_t CallGetDepth();
    BREVIX_CLASS(PhysicsRaycaster)
};

struct Physics2DRaycaster : PhysicsRaycaster
{
    void ctor() { PhysicsRaycaster::ctor(); }
    void Raycast(PointerEventData* eventData, RaycastResultList* resultAppendList);
    BREVIX_CLASS(Physics2DRaycaster)
};
} // namespace OrmelEngine::EventSystems
