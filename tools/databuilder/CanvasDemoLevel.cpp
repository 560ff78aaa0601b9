// The level "Canvas demo": canvases of the three render modes before one camera, their elements
// filled by the demo's CanvasQuad scripts when the canvases are about to draw.

#include "Runtime/Camera/Camera.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"
#include "game/demo/CanvasDemo.h"
#include "tools/databuilder/DemoDataLevels.h"

namespace databuilder
{
namespace
{
struct CanvasQuadLook
{
    ColorRGBAf colour;
    bool mask = false;
    bool clipped = false;
};

// A canvas element under the parent: its rectangle of the size with its middle at the position
// from the anchor point of the parent's rectangle, a canvas renderer, and the quad script.
Ormel::GameObject* PlaceCanvasQuad(SceneBuilder& builder, const char* name, Ormel::GameObject* parent,
                                   Vector2f anchor, Vector2f position, Vector2f size, const CanvasQuadLook& look)
{
    Ormel::GameObject* element = PlaceAnchoredUI(builder, name, parent, anchor, position, size);
    builder.Add<UI::CanvasRenderer>(element, kClassCanvasRenderer);
    auto* quad = builder.Script<Demo::CanvasQuad>(element, "CanvasQuad", "Demo");
    if (quad == nullptr)
        return nullptr;
    quad->colour = OrmelEngine::Color{look.colour.r, look.colour.g, look.colour.b, look.colour.a};
    quad->mask = look.mask;
    quad->clipped = look.clipped;
    return element;
}

// A rect transform filling its parent's rectangle.
Ormel::GameObject* PlaceFilling(SceneBuilder& builder, const char* name, Ormel::GameObject* parent)
{
    Ormel::GameObject* gameObject = builder.MakeUI(name, parent);
    auto* rect = static_cast<UI::RectTransform*>(gameObject->GetTransform());
    rect->SetAnchorMin(Vector2f(0.0f, 0.0f));
    rect->SetAnchorMax(Vector2f(1.0f, 1.0f));
    rect->SetSizeDelta(Vector2f(0.0f, 0.0f));
    return gameObject;
}

UI::Canvas* PlaceCanvas(SceneBuilder& builder, Ormel::GameObject* gameObject, int mode, int order)
{
    auto* canvas = builder.Add<UI::Canvas>(gameObject, kClassCanvas);
    if (canvas != nullptr)
    {
        canvas->SetRenderMode(mode);
        canvas->SetSortingOrder(order);
    }
    return canvas;
}

const Vector2f kLowerLeft(0.0f, 0.0f);
const Vector2f kMiddle(0.5f, 0.5f);
} // namespace

bool PlaceCanvasDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error)
{
    Camera* camera = PlaceDemoCamera(writer, "Canvas Camera", files.level, made, error);
    if (camera == nullptr)
        return false;
    camera->SetClearFlags(Camera::kSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0.12f, 0.13f, 0.18f, 1.0f));

    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);

    // In the world, 3 by 1.2 units, turned away to the right.
    Ormel::GameObject* world = builder.MakeUI("World Canvas");
    UI::Canvas* worldCanvas = PlaceCanvas(builder, world, UI::kCanvasWorldSpace, 0);
    auto* worldRect = static_cast<UI::RectTransform*>(world->GetTransform());
    worldRect->SetSizeDelta(Vector2f(300.0f, 120.0f));
    worldRect->SetLocalScale(Vector3f(0.01f, 0.01f, 0.01f));
    worldRect->SetLocalRotation(EulerToQuaternion(Vector3f(0.0f, 0.6f, 0.0f)));
    worldRect->SetWorldPosition(Vector3f(1.2f, 2.7f, -3.0f));
    PlaceCanvasQuad(builder, "World Panel", PlaceFilling(builder, "World Area", world), kMiddle, Vector2f(0, 0),
                    Vector2f(300.0f, 120.0f), {ColorRGBAf(0.3f, 0.8f, 0.35f, 1.0f)});

    // In front of the camera: a strip hanging from the upper right.
    Ormel::GameObject* cameraRoot = builder.MakeUI("Camera Canvas");
    UI::Canvas* cameraCanvas = PlaceCanvas(builder, cameraRoot, UI::kCanvasScreenSpaceCamera, 0);
    if (cameraCanvas != nullptr)
    {
        cameraCanvas->SetCamera(camera);
        cameraCanvas->SetPlaneDistance(5.0f);
    }
    PlaceCanvasQuad(builder, "Camera Strip", cameraRoot, Vector2f(1.0f, 1.0f), Vector2f(-52.0f, -16.0f),
                    Vector2f(88.0f, 16.0f), {ColorRGBAf(0.2f, 0.75f, 0.8f, 1.0f)});

    // Two overlapping overlays, the front one above; a badge on a nested canvas of the back one
    // that sorts on its own, above both.
    Ormel::GameObject* backRoot = builder.MakeUI("Overlay Back");
    UI::Canvas* back = PlaceCanvas(builder, backRoot, UI::kCanvasScreenSpaceOverlay, 0);
    PlaceCanvasQuad(builder, "Back Square", backRoot, kLowerLeft, Vector2f(60.0f, 72.0f), Vector2f(60.0f, 60.0f),
                    {ColorRGBAf(0.9f, 0.2f, 0.2f, 1.0f)});
    Ormel::GameObject* badgeRoot = PlaceFilling(builder, "Badge Canvas", backRoot);
    UI::Canvas* badge = PlaceCanvas(builder, badgeRoot, UI::kCanvasScreenSpaceOverlay, 5);
    if (badge != nullptr)
        badge->SetOverrideSorting(true);
    PlaceCanvasQuad(builder, "Badge", badgeRoot, kLowerLeft, Vector2f(116.0f, 80.0f), Vector2f(24.0f, 24.0f),
                    {ColorRGBAf(1.0f, 0.95f, 0.6f, 1.0f)});
    Ormel::GameObject* frontRoot = builder.MakeUI("Overlay Front");
    UI::Canvas* front = PlaceCanvas(builder, frontRoot, UI::kCanvasScreenSpaceOverlay, 1);
    PlaceCanvasQuad(builder, "Front Square", frontRoot, kLowerLeft, Vector2f(95.0f, 56.0f), Vector2f(60.0f, 60.0f),
                    {ColorRGBAf(0.2f, 0.4f, 0.95f, 1.0f)});

    // A faded bar at the upper left, and a mask window at the right clipping two bars that
    // reach out of it on either side.
    Ormel::GameObject* panelRoot = builder.MakeUI("Overlay Panel");
    PlaceCanvas(builder, panelRoot, UI::kCanvasScreenSpaceOverlay, 2);
    Ormel::GameObject* faderObject = PlaceFilling(builder, "Fader", panelRoot);
    auto* fader = builder.Add<UI::CanvasGroup>(faderObject, kClassCanvasGroup);
    if (fader != nullptr)
        fader->SetAlpha(0.5f);
    PlaceCanvasQuad(builder, "Faded Bar", faderObject, kLowerLeft, Vector2f(64.0f, 140.0f), Vector2f(104.0f, 18.0f),
                    {ColorRGBAf(1.0f, 0.85f, 0.1f, 1.0f)});
    CanvasQuadLook window{ColorRGBAf(0.8f, 0.8f, 0.85f, 1.0f)};
    window.mask = true;
    Ormel::GameObject* mask = PlaceCanvasQuad(builder, "Mask Window", panelRoot, kLowerLeft, Vector2f(200.0f, 62.0f),
                                              Vector2f(70.0f, 50.0f), window);
    CanvasQuadLook left{ColorRGBAf(0.6f, 0.25f, 0.8f, 1.0f)}, right{ColorRGBAf(0.95f, 0.5f, 0.15f, 1.0f)};
    left.clipped = right.clipped = true;
    PlaceCanvasQuad(builder, "Masked Left", mask, kMiddle, Vector2f(-28.0f, 10.0f), Vector2f(50.0f, 24.0f), left);
    PlaceCanvasQuad(builder, "Masked Right", mask, kMiddle, Vector2f(28.0f, -10.0f), Vector2f(50.0f, 24.0f), right);

    auto* keys = builder.Script<Demo::CanvasDemoKeys>(camera->GetGameObject(), "CanvasDemoKeys", "Demo");
    if (builder.Failed() || worldCanvas == nullptr || cameraCanvas == nullptr || back == nullptr || front == nullptr ||
        badge == nullptr || fader == nullptr || keys == nullptr)
        return (error = builder.Failed() ? builder.GetError() : "the canvas demo's components cannot be made", false);
    keys->back = Twin<OrmelEngine::Canvas>(back);
    keys->front = Twin<OrmelEngine::Canvas>(front);
    keys->fader = Twin<OrmelEngine::CanvasGroup>(fader);

    std::vector<Object*> assets(builder.GetScripts().begin(), builder.GetScripts().end());
    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}
} // namespace databuilder
