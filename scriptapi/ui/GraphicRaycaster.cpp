/*
 * Finds the graphics of a canvas under the pointer and appends one result for each that survives
 * filtering. The public Raycast checks the viewport, works out how far a blocking physics object
 * lets the ray reach, and hands the search to the static Raycast. That one asks native code about
 * all rectangles in one call, lets each candidate graphic confirm the hit, and sorts by depth. The
 * static arrays and lists are shared by all raycasters, so a cast has to copy its hits into the
 * caller's list before another cast starts.
 */
#include "scriptapi/ui/GraphicRaycaster.h"

#include <algorithm>
#include <limits>

#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Graphics/RectTransformUtility.h"
#include "scriptapi/Physics/Physics.h"
#include "scriptapi/Physics2D/Physics2D.h"

namespace OrmelEngine::UI
{
// Scratch for one cast: cleared at its start and copied out at its end, so nothing may hold on to
// its contents between casts.
brevix::List<Graphic*>* GraphicRaycaster::s_SortedGraphics;
brevix::Array<CanvasRenderer*>* GraphicRaycaster::s_CastRenderers;
brevix::Array<RectTransform*>* GraphicRaycaster::s_CastRects;
brevix::Array<int32_t>* GraphicRaycaster::s_CastAnswers;
// Kept only to compare identity with the next cast's list; it is never read through. Null means
// that the arrays must be filled again.
brevix::List<Graphic*>* GraphicRaycaster::s_CastList;
int32_t GraphicRaycaster::s_CastListVersion;
int32_t GraphicRaycaster::s_CastCount;

// The result list is created here once, and Raycast uses it without a null test. The mask starts
// at -1, which has all its bits set, so no layer is filtered out until a mask is chosen.
void GraphicRaycaster::ctor()
{
    BaseRaycaster::ctor();
    m_IgnoreReversedGraphics = true;
    m_BlockingObjects = BlockingObjects::None;
    m_BlockingMask.m_Mask = kNoEventMaskSet;
    m_RaycastResults = brevix::List<Graphic*>::Create();
}

Canvas* GraphicRaycaster::get_canvas()
{
    // The engine's inequality also counts a destroyed canvas as null, so a stale cached pointer
    // leads to a fresh GetComponent. The result can still be null, which Raycast tests for.
    if (OrmelEngine::Object::op_Inequality(m_Canvas, nullptr))
        return m_Canvas;
    m_Canvas = GetComponent<Canvas>();
    return m_Canvas;
}

Camera* GraphicRaycaster::get_eventCamera()
{
    Canvas* canvas = get_canvas();
    // Null means that the pointer is used directly in screen pixels. That holds for an overlay
    // canvas and for a camera-space canvas with no camera assigned. What is left is a canvas with
    // a camera of its own, or a world-space one without, which falls back to the main camera.
    if (canvas->get_renderMode() == RenderMode::ScreenSpaceOverlay ||
        (canvas->get_renderMode() == RenderMode::ScreenSpaceCamera &&
         OrmelEngine::Object::op_Equality(canvas->get_worldCamera(), nullptr)))
        return nullptr;
    Camera* worldCamera = canvas->get_worldCamera();
    return OrmelEngine::Object::op_Inequality(worldCamera, nullptr) ? worldCamera : Camera::get_main();
}

int32_t GraphicRaycaster::get_sortOrderPriority()
{
    Canvas* canvas = get_canvas();
    // Only overlay canvases take part with their own order; canvases of the other modes all report
    // the same kLowestPriority.
    return canvas->get_renderMode() == RenderMode::ScreenSpaceOverlay ? canvas->get_sortingOrder() : kLowestPriority;
}

int32_t GraphicRaycaster::get_renderOrderPriority()
{
    Canvas* canvas = get_canvas();
    return canvas->get_renderMode() == RenderMode::ScreenSpaceOverlay ? canvas->get_renderOrder() : kLowestPriority;
}

void GraphicRaycaster::Raycast(EventSystems::PointerEventData* eventData,
                               EventSystems::RaycastResultList* resultAppendList)
{
    Canvas* canvas = get_canvas();
    // This test has to come before the camera lookup, because get_eventCamera dereferences the
    // canvas without testing it.
    if (OrmelEngine::Object::op_Equality(canvas, nullptr))
        return;
    Camera* camera = CallGetEventCamera();
    const bool hasCamera = OrmelEngine::Object::op_Inequality(camera, nullptr);
    const Vector2 position = eventData->get_position();
    Vector2 viewport;
    // Both branches give 0 to 1 across the view. Without a camera, a pointer at x 480 on a screen
    // 1920 wide gives 0.25.
    if (!hasCamera)
        viewport = Vector2{position.x / (float)Screen::get_width(), position.y / (float)Screen::get_height()};
    else
    {
        const Vector3 point = camera->ScreenToViewportPoint(Vector3{position.x, position.y, 0.0f});
        viewport = Vector2{point.x, point.y};
    }
    // The edges themselves are inside; NaN (a screen of no size) is outside.
    if (!(viewport.x >= 0.0f && viewport.x <= 1.0f && viewport.y >= 0.0f && viewport.y <= 1.0f))
        return;

    // With no blocker found the limit stays at the largest float, so any ordinary distance passes
    // the comparison further down.
    float hitDistance = std::numeric_limits<float>::max();
    Ray ray{};
    if (hasCamera)
        ray = camera->ScreenPointToRay(Vector3{position.x, position.y, 0.0f});
    const bool overlay = canvas->get_renderMode() == RenderMode::ScreenSpaceOverlay;
    if (!overlay && m_BlockingObjects != BlockingObjects::None && hasCamera)
    {
        // The physics casts reach as far as the camera's depth range, for example 999.7 for planes
        // at 0.3 and 1000.
        const float dist = camera->get_farClipPlane() - camera->get_nearClipPlane();
        if (m_BlockingObjects == BlockingObjects::ThreeD || m_BlockingObjects == BlockingObjects::All)
        {
            RaycastHit hit{};
            if (Physics::Raycast(ray, hit, dist, m_BlockingMask.m_Mask))
                hitDistance = hit.get_distance();
        }
        if (m_BlockingObjects == BlockingObjects::TwoD || m_BlockingObjects == BlockingObjects::All)
        {
            const Vector3 origin = ray.get_origin();
            const Vector3 direction = ray.get_direction();
            RaycastHit2D hit = Physics2D::Raycast(Vector2{origin.x, origin.y}, Vector2{direction.x, direction.y}, dist,
                                                  m_BlockingMask.m_Mask);
            // The 2D hit gives its place as a fraction of the cast's length. A fraction of 0.25 on
            // a cast of 1000 becomes 250, in the same unit as the graphics' distances below.
            if (OrmelEngine::Object::op_Implicit(hit.get_collider()))
                hitDistance = hit.get_fraction() * dist;
        }
    }

    // The static overload only appends, so the hits of the previous cast have to be removed first.
    m_RaycastResults->Clear();
    Raycast(canvas, camera, position, m_RaycastResults);
    for (int32_t i = 0; i < m_RaycastResults->get_Count(); ++i)
    {
        Graphic* graphic = m_RaycastResults->get_Item(i);
        GameObject* go = graphic->get_gameObject();
        Transform* t = go->get_transform();
        if (m_IgnoreReversedGraphics)
        {
            // Compares the graphic's forward axis with the viewing direction. Unrotated against an
            // unrotated viewer the dot product is 1 and the graphic stays; turned by 180 degrees
            // it is -1 and the graphic is dropped. Edge-on, at 0, it is dropped too.
            const Vector3 dir = t->get_rotation() * Vector3{0.0f, 0.0f, 1.0f};
            const Vector3 viewer = hasCamera ? brevix::NotNull(camera->get_transform())->get_rotation() * Vector3{0.0f, 0.0f, 1.0f}
                                             : Vector3{0.0f, 0.0f, 1.0f};
            if (!(Vector3::Dot(viewer, dir) > 0.0f))
                continue;
        }
        float distance = 0.0f;
        if (hasCamera && !overlay)
        {
            const Vector3 forward = t->get_forward();
            // Where the pointer ray meets the graphic's plane. With the ray starting at z 0 along
            // +z and an unrotated graphic at z 10 this is 10 / 1 = 10. A negative value means that
            // the plane lies behind the ray's origin.
            distance = Vector3::Dot(forward, t->get_position() - ray.get_origin()) / Vector3::Dot(forward, ray.get_direction());
            if (distance < 0.0f)
                continue;
        }
        // Written as a negated "less than" so that NaN, from a ray lying within the graphic's
        // plane, is rejected along with infinity and with graphics at or behind the blocker.
        // Overlay graphics keep distance 0.
        if (!(distance < hitDistance))
            continue;
        EventSystems::RaycastResult result{};
        result.m_GameObject = go;
        result.module = this;
        result.distance = distance;
        // The position in the shared result list, counting what was there before this call, so
        // indices keep rising if several raycasters append to the same list.
        result.index = (float)resultAppendList->get_Count();
        result.depth = graphic->get_depth();
        result.sortingLayer = canvas->get_sortingLayerID();
        result.sortingOrder = canvas->get_sortingOrder();
        resultAppendList->Add(result);
    }
}

void GraphicRaycaster::Raycast(Canvas* canvas, Camera* eventCamera, Vector2 pointerPosition,
                               brevix::List<Graphic*>* results)
{
    brevix::List<Graphic*>* graphics = GraphicRegistry::GetGraphicsForCanvas(canvas);
    if (s_SortedGraphics == nullptr)
        s_SortedGraphics = brevix::List<Graphic*>::Create();
    s_SortedGraphics->Clear();
    // The depth and rectangle tests of every graphic in one native call. The arrays grow only
    // when a canvas has more graphics than any before, and are filled again only when another
    // list or a changed one is cast: the native pass keeps the screen bounds of the same
    // rectangles from cast to cast.
    const int32_t count = graphics->get_Count();
    // All three arrays are replaced together and so keep the same length. A first cast of 40
    // graphics allocates 40 entries; a later one of 50 allocates max(50, 80) = 80. Forgetting the
    // cast list forces the refill that the new, empty arrays need.
    if (s_CastRenderers == nullptr || s_CastRenderers->Count() < count)
    {
        const int32_t capacity = std::max(count, s_CastRenderers != nullptr ? 2 * s_CastRenderers->Count() : 16);
        s_CastRenderers = brevix::NewArray<CanvasRenderer*>(capacity);
        s_CastRects = brevix::NewArray<RectTransform*>(capacity);
        s_CastAnswers = brevix::NewArray<int32_t>(capacity);
        s_CastList = nullptr;
    }
    // The list's version changes when its contents do, so the same list with the same version and
    // count means that the arrays still match it index by index. That match matters below, where
    // an answer's index is used to look up the graphic.
    if (graphics != s_CastList || graphics->_version != s_CastListVersion || count != s_CastCount)
    {
        // What the arrays held past the list must not keep components alive.
        if (s_CastCount > count)
        {
            std::fill(s_CastRenderers->begin() + count, s_CastRenderers->begin() + s_CastCount, nullptr);
            std::fill(s_CastRects->begin() + count, s_CastRects->begin() + s_CastCount, nullptr);
        }
        bool complete = true;
        Graphic* const* items = graphics->_items->data();
        for (int32_t i = 0; i < count; ++i)
        {
            Graphic* graphic = items[i];
            RectTransform* rect = graphic->m_RectTransform != nullptr ? graphic->m_RectTransform : graphic->get_rectTransform();
            (*s_CastRenderers)[(size_t)i] = graphic->m_CanvasRender;
            (*s_CastRects)[(size_t)i] = rect;
            // A graphic without its rect transform asks for it at every cast.
            complete = complete && rect != nullptr;
        }
        // With a rect transform missing, the list is not remembered and the next cast fills the
        // arrays again. The count is stored even then, since the clearing step above relies on it
        // to know how far the arrays were used.
        s_CastList = complete ? graphics : nullptr;
        s_CastListVersion = graphics->_version;
        s_CastCount = count;
    }
    const int32_t answered = RectTransformUtility::INTERNAL_CALL_RectanglesUnderScreenPoint(
        s_CastRenderers, s_CastRects, count, pointerPosition, eventCamera, s_CastAnswers);
    const int32_t* answers = s_CastAnswers->begin();
    for (int32_t i = 0; i < answered; ++i)
    {
        // Nearly every graphic is away from the point.
        while (answers[i] == 0 && i + 1 < answered)
            ++i;
        const int32_t answer = answers[i];
        if (answer == 0)
            continue;
        Graphic* graphic = graphics->get_Item(i);
        // A renderer not found yet, or destroyed since: the graphic looks for it again, and the
        // array takes what it found.
        if (answer == 2)
        {
            // A depth of -1 means that the graphic has no place in the canvas's drawing order and
            // cannot be hit. The rectangle is tested here because answer 2 does not say whether
            // the point is inside.
            const bool placed = graphic->get_depth() != -1;
            (*s_CastRenderers)[(size_t)i] = graphic->m_CanvasRender;
            if (!placed || !RectTransformUtility::RectangleContainsScreenPoint(graphic->get_rectTransform(),
                                                                               pointerPosition, eventCamera))
                continue;
        }
        // Being inside the rectangle only makes a graphic a candidate; its own raycast has the
        // last word, and may for example refuse a transparent spot of an image.
        if (graphic->CallRaycast(pointerPosition, eventCamera))
            s_SortedGraphics->Add(graphic);
    }
    // Highest depth first: for depths 2 and 5 the comparison gives 1, which moves the 5 ahead.
    // Subtracting the two truth values yields -1, 0 or 1 and cannot overflow as a difference of
    // depths could.
    s_SortedGraphics->Sort([](Graphic* g1, Graphic* g2) { return (int32_t)(g2->get_depth() > g1->get_depth()) -
                                                                 (int32_t)(g2->get_depth() < g1->get_depth()); });
    for (int32_t i = 0; i < s_SortedGraphics->get_Count(); ++i)
        results->Add(s_SortedGraphics->get_Item(i));
}

BREVIX_DEFINE_CLASS(GraphicRaycaster, EventSystems::BaseRaycaster, kEngineImage, kUINamespace, "GraphicRaycaster",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Serialization::StoredField;
    using Self = GraphicRaycaster;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddAttribute(CustomAttribute{AddComponentMenu::StaticClass(), {"Event/Graphic Raycaster"}, {}, {}, {}});
    // Names Canvas as a component this one requires, which get_canvas relies on when it searches
    // the same object.
    d.AddAttribute(CustomAttribute{RequireComponent::StaticClass(), {}, {}, {Canvas::StaticClass()}, {}});
    StoredField(d.AddField("m_IgnoreReversedGraphics", &Self::m_IgnoreReversedGraphics, kFieldPrivate),
                {"ignoreReversedGraphics"});
    StoredField(d.AddField("m_BlockingObjects", &Self::m_BlockingObjects, kFieldPrivate), {"blockingObjects"});
    StoredField(d.AddField("m_BlockingMask", &Self::m_BlockingMask, kFieldFamily), {});
    // The canvas cache and the result list are working state, found or created again at run time,
    // so they are kept out of the stored data.
    d.AddField("m_Canvas", &Self::m_Canvas, kFieldPrivate | kFieldNotSerialized);
    d.AddField("m_RaycastResults", &Self::m_RaycastResults, kFieldPrivate | kFieldNotSerialized);
    d.AddStaticField("s_SortedGraphics", &Self::s_SortedGraphics, kFieldPrivate);
    d.AddStaticField("s_CastRenderers", &Self::s_CastRenderers, kFieldPrivate);
    d.AddStaticField("s_CastRects", &Self::s_CastRects, kFieldPrivate);
    d.AddStaticField("s_CastAnswers", &Self::s_CastAnswers, kFieldPrivate);
    d.AddStaticField("s_CastList", &Self::s_CastList, kFieldPrivate);
    d.AddStaticField("s_CastListVersion", &Self::s_CastListVersion, kFieldPrivate);
    d.AddStaticField("s_CastCount", &Self::s_CastCount, kFieldPrivate);
    d.AddCtor<&Self::ctor>(kMethodFamily);
    d.AddMethod<&Self::get_ignoreReversedGraphics>("get_ignoreReversedGraphics", kProperty);
    d.AddMethod<&Self::set_ignoreReversedGraphics>("set_ignoreReversedGraphics", kProperty, {"value"});
    d.AddMethod<&Self::get_blockingObjects>("get_blockingObjects", kProperty);
    d.AddMethod<&Self::set_blockingObjects>("set_blockingObjects", kProperty, {"value"});
    d.AddMethod<&Self::get_canvas>("get_canvas", kMethodPrivate | kMethodSpecialName);
    // Raycast has two overloads, and the cast selects the one taking event data. The static search
    // is not registered and is reached from C++ only.
    d.AddMethod<static_cast<void (Self::*)(EventSystems::PointerEventData*, EventSystems::RaycastResultList*)>(
        &Self::Raycast)>("Raycast", kMethodPublic | kMethodVirtual, {"eventData", "resultAppendList"});
    d.AddMethod<&Self::get_eventCamera>("get_eventCamera", kProperty | kMethodVirtual);
    d.AddMethod<&Self::get_sortOrderPriority>("get_sortOrderPriority", kProperty | kMethodVirtual);
    d.AddMethod<&Self::get_renderOrderPriority>("get_renderOrderPriority", kProperty | kMethodVirtual);
}
} // namespace OrmelEngine::UI

// The name follows the runtime's "Outer+Nested" form for nested types. The code compares for
// equality with each value, so All has to be tested beside TwoD and ThreeD wherever a single kind
// is asked for.
BREVIX_DEFINE_ENUM(OrmelEngine::UI::GraphicRaycaster::BlockingObjects, OrmelEngine::kEngineImage,
                   OrmelEngine::UI::kUINamespace, "GraphicRaycaster+BlockingObjects")
{
    BREVIX_ENUM_VALUE(OrmelEngine::UI::GraphicRaycaster::BlockingObjects, None);
    BREVIX_ENUM_VALUE(OrmelEngine::UI::GraphicRaycaster::BlockingObjects, TwoD);
    BREVIX_ENUM_VALUE(OrmelEngine::UI::GraphicRaycaster::BlockingObjects, ThreeD);
    BREVIX_ENUM_VALUE(OrmelEngine::UI::GraphicRaycaster::BlockingObjects, All);
}
