/*
 * Keeps the enabled GUI elements in one shared registry, draws them for a camera and finds the one
 * under a point. AddToManager and RemoveFromManager just append to a queue; RenderGUILayer applies
 * that queue, then resolves, sorts and draws, while GUILayer::HitTest reads the set and leaves the
 * queue alone. Rendering is reached through a function handed to Camera during static
 * initialization. The registry lives between the create and destroy functions given with
 * GUILayer's class registration; outside that span the pointer is null and the functions here do
 * nothing.
 */
#include "Runtime/GUI/GUIElement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Graphics/KeptArrayMemory.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace
{
// Layer 2 (the "Ignore Raycast" layer) is drawn but never hit.
const uint32_t kIgnoreRaycastLayerBit = 1u << 2;

struct GUIElementRegistry
{
    // Ordered by identifier, which gives GUILayer::HitTest its tie rule. Identifiers rather than
    // pointers, so an entry whose object is gone resolves to null and is skipped.
    std::set<InstanceID> elements;
    // (add, identifier) in arrival order.
    std::vector<std::pair<bool, InstanceID>> pending;
};

GUIElementRegistry* s_Registry = nullptr;

void CreateGUIElementRegistry()
{
    if (s_Registry == nullptr)
        s_Registry = new GUIElementRegistry();
}

void DestroyGUIElementRegistry()
{
    delete s_Registry;
    // Cleared so that an element removed after this point finds no registry instead of freed
    // memory.
    s_Registry = nullptr;
}

void ApplyPendingQueue(GUIElementRegistry& registry)
{
    // Order decides the outcome: add 7, remove 7 leaves 7 out, while remove 7, add 7 leaves it in.
    // Repeated adds or removes of one identifier change nothing more.
    for (const auto& [add, identifier] : registry.pending)
    {
        if (add)
            registry.elements.insert(identifier);
        else
            registry.elements.erase(identifier);
    }
    registry.pending.clear();
}

GUIElement* ResolveElement(InstanceID identifier)
{
    return dynamic_pptr_cast<GUIElement>(PPtrToObject(identifier));
}

// The local z, so moving a parent does not change the drawing order. An element without a
// transform counts as 0.
float LocalZ(const GUIElement& element)
{
    Ormel::GameObject* gameObject = element.GetGameObject();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    return transform != nullptr ? transform->GetLocalPosition().z : 0.0f;
}

uint32_t LayerBit(const GUIElement& element)
{
    Ormel::GameObject* gameObject = element.GetGameObject();
    // The mask keeps the shift within 0 to 31, since shifting a 32-bit value further is undefined.
    // Layer 5 gives 32; an element without a game object counts as layer 0, bit 1.
    return gameObject != nullptr ? 1u << (gameObject->GetLayer() & 31u) : 1u;
}

Camera* CameraOf(const GUILayer& layer)
{
    Ormel::GameObject* gameObject = layer.GetGameObject();
    return gameObject != nullptr ? static_cast<Camera*>(gameObject->QueryComponentExactClass(kClassCamera)) : nullptr;
}

void RenderLayer(Behaviour& layer)
{
    // The cast is unchecked: the caller must pass a GUILayer.
    static_cast<GUILayer&>(layer).RenderGUILayer();
}
const bool s_GUILayerRendererInstalled = (Camera::SetGUILayerRenderer(RenderLayer), true);
} // namespace

void GUIElement::AddToManager()
{
    if (s_Registry != nullptr)
        s_Registry->pending.emplace_back(true, GetInstanceID());
}

void GUIElement::RemoveFromManager()
{
    if (s_Registry != nullptr)
        s_Registry->pending.emplace_back(false, GetInstanceID());
}

Vector3f GUIElement::GetTransformPosition() const
{
    Ormel::GameObject* gameObject = GetGameObject();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    return transform != nullptr ? transform->GetWorldPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

Vector3f GUIElement::GetTransformScale() const
{
    Ormel::GameObject* gameObject = GetGameObject();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    return transform != nullptr ? transform->GetWorldScale() : Vector3f(1.0f, 1.0f, 1.0f);
}

bool GUIElement::HitTest(const Vector2f& point, const Rectf& cameraRect)
{
    const Rectf rect = GetScreenRect(cameraRect);
    // Half-open, so two elements sharing an edge never both claim it: with x 10 and width 5, 10
    // hits and 15 does not. A zero or negative size contains no point.
    return rect.x <= point.x && point.x < rect.x + rect.width && rect.y <= point.y && point.y < rect.y + rect.height;
}

void GUILayer::RenderGUILayer()
{
    if (s_Registry == nullptr)
        return;
    // Done before the empty test, so elements queued since the last render are drawn now, and
    // before the camera lookup, so a layer without a camera still drains the queue.
    ApplyPendingQueue(*s_Registry);
    if (s_Registry->elements.empty())
        return;

    dynamic_array<GUIElement*> elements(kMemTempAlloc);
    KeptArrayMemory<GUIElement*> keptElements(elements);
    elements.reserve(s_Registry->elements.size());
    for (InstanceID identifier : s_Registry->elements)
        if (GUIElement* element = ResolveElement(identifier))
            elements.push_back(element);
    // Lower z draws first; equal z in no particular order. A z that is not a number (a stored
    // transform may hold one) sorts first, so that the order stays strict.
    auto sortKey = [](const GUIElement* element) {
        const float z = LocalZ(*element);
        return std::isnan(z) ? -std::numeric_limits<float>::infinity() : z;
    };
    std::sort(elements.begin(), elements.end(),
              [&](const GUIElement* a, const GUIElement* b) { return sortKey(a) < sortKey(b); });

    Camera* camera = CameraOf(*this);
    if (camera == nullptr)
        return;
    const uint32_t cullingMask = camera->GetCullingMask();
    const Rectf cameraRect = camera->GetRenderRectangle(true);
    for (GUIElement* element : elements)
        if ((cullingMask & LayerBit(*element)) != 0)
            element->Draw(cameraRect);
}

GUIElement* GUILayer::HitTest(const Vector2f& screenPosition)
{
    Camera* camera = CameraOf(*this);
    if (camera == nullptr || s_Registry == nullptr)
        return nullptr;
    const Vector3f viewport =
        camera->ScreenToViewportPoint(Vector3f(screenPosition.x, screenPosition.y, camera->GetNear()));
    // Written as a negated conjunction so that a NaN coordinate is rejected too.
    if (!(viewport.x >= 0.0f && viewport.x < 1.0f && viewport.y >= 0.0f && viewport.y < 1.0f))
        return nullptr;
    const Rectf cameraRect = camera->GetRenderRectangle(true);
    const RenderManager* manager = GetRenderManagerPtr();
    const Rectf window = manager != nullptr ? manager->GetWindowRect() : Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    // Viewport fractions become pixels of the window: (0.25, 0.5) in an 800 by 600 window gives
    // (200, 300). GUIText::GetScreenRect scales by the same window size, so the two must change
    // together.
    const Vector2f point(viewport.x * window.width, viewport.y * window.height);
    const uint32_t mask = camera->GetCullingMask() & ~kIgnoreRaycastLayerBit;

    GUIElement* result = nullptr;
    float bestZ = -std::numeric_limits<float>::infinity();
    for (InstanceID identifier : s_Registry->elements)
    {
        GUIElement* element = ResolveElement(identifier);
        if (element == nullptr || (mask & LayerBit(*element)) == 0 || !element->HitTest(point, cameraRect))
            continue;
        // Strictly higher: of equal z the lowest identifier stays; NaN never wins.
        const float z = LocalZ(*element);
        if (z > bestZ)
        {
            bestZ = z;
            result = element;
        }
    }
    return result;
}

bool IsGUIElementRegistered(InstanceID element)
{
    return s_Registry != nullptr && s_Registry->elements.count(element) != 0;
}

size_t GetGUIElementQueueSize()
{
    return s_Registry != nullptr ? s_Registry->pending.size() : 0;
}

ORMEL_IMPLEMENT_ABSTRACT_CLASS(GUIElement, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(GUILayer, CreateGUIElementRegistry, nullptr, DestroyGUIElementRegistry);
