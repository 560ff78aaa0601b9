// The level "Canvas graphics demo": raw images of textures made here (a checker and a gradient)
// on one overlay canvas, clipped by a rotated mask whose graphic only writes the stencil and by
// two nested masks, and a canvas group fading one image. The canvas UI's own components draw
// everything; the camera's Demo.CanvasGraphicsKeys answers "m" and "n".

#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"
#include "game/demo/CanvasGraphicsDemo.h"
#include "scriptapi/ui/Mask.h"
#include "tools/databuilder/DemoDataLevels.h"

namespace databuilder
{
namespace canvasgraphicslevel
{
// A raw image under the parent: its rectangle of the size with its middle at the position from
// the parent's lower-left corner (or its middle), the texture (white when none) in the colour.
OrmelEngine::UI::RawImage* PlaceRawImage(SceneBuilder& builder, const char* name, Ormel::GameObject* parent,
                                         Vector2f anchor, Vector2f position, Vector2f size, Texture2D* texture,
                                         ColorRGBAf colour, Ormel::GameObject** made = nullptr)
{
    Ormel::GameObject* element = PlaceAnchoredUI(builder, name, parent, anchor, position, size);
    builder.Add<UI::CanvasRenderer>(element, kClassCanvasRenderer);
    auto* image = builder.EngineScript<OrmelEngine::UI::RawImage>(element, "RawImage", "OrmelEngine.UI");
    if (image == nullptr)
        return nullptr;
    if (texture != nullptr)
        image->m_Texture = Twin<OrmelEngine::Texture>(texture);
    image->m_Color = OrmelEngine::Color{colour.r, colour.g, colour.b, colour.a};
    if (made != nullptr)
        *made = element;
    return image;
}

OrmelEngine::UI::Mask* AddMask(SceneBuilder& builder, Ormel::GameObject* element, bool showGraphic)
{
    auto* mask = builder.EngineScript<OrmelEngine::UI::Mask>(element, "Mask", "OrmelEngine.UI");
    if (mask != nullptr)
        mask->m_ShowMaskGraphic = showGraphic;
    return mask;
}

const Vector2f kLowerLeft(0.0f, 0.0f);
const Vector2f kMiddle(0.5f, 0.5f);
} // namespace canvasgraphicslevel

bool PlaceCanvasGraphicsDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                                  std::string& error)
{
    namespace level = canvasgraphicslevel;
    Camera* camera = PlaceDemoCamera(writer, "Canvas Camera", files.level, made, error);
    if (camera == nullptr)
        return false;
    camera->SetClearFlags(Camera::kSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0.12f, 0.13f, 0.18f, 1.0f));

    Texture2D* checker = MakePixelTexture(
        "Checker", 8, 8,
        [](int x, int y) {
            return ((x / 2 + y / 2) & 1) == 0 ? ColorRGBA32(240, 240, 240, 255) : ColorRGBA32(200, 40, 60, 255);
        },
        made, error);
    Texture2D* gradient = MakePixelTexture(
        "Gradient", 16, 2,
        [](int x, int) {
            const int t = x * 255 / 15;
            return ColorRGBA32((uint8_t)t, (uint8_t)(90 + t / 3), (uint8_t)(255 - t), 255);
        },
        made, error);
    if (checker == nullptr || gradient == nullptr)
        return false;

    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);
    Ormel::GameObject* root = builder.MakeUI("Graphics Overlay");
    UI::Canvas* canvas = builder.Add<UI::Canvas>(root, kClassCanvas);
    if (canvas != nullptr)
        canvas->SetRenderMode(UI::kCanvasScreenSpaceOverlay);

    // A mask turned by 20 degrees that only writes the stencil, over a checker taller than it.
    Ormel::GameObject* rotated = nullptr;
    level::PlaceRawImage(builder, "Rotated Mask", root, level::kLowerLeft, Vector2f(68.0f, 88.0f),
                         Vector2f(76.0f, 76.0f), nullptr, ColorRGBAf(0.95f, 0.8f, 0.2f, 1.0f), &rotated);
    OrmelEngine::UI::Mask* hidden = rotated != nullptr ? level::AddMask(builder, rotated, false) : nullptr;
    if (rotated != nullptr)
        static_cast<UI::RectTransform*>(rotated->GetTransform())
            ->SetLocalRotation(EulerToQuaternion(Vector3f(0.0f, 0.0f, 0.349066f)));
    level::PlaceRawImage(builder, "Checker Image", rotated, level::kMiddle, Vector2f(0.0f, 0.0f),
                         Vector2f(48.0f, 120.0f), checker, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));

    // Two nested masks, both drawn; the gradient is wider than both.
    Ormel::GameObject* outer = nullptr;
    level::PlaceRawImage(builder, "Outer Window", root, level::kLowerLeft, Vector2f(188.0f, 92.0f),
                         Vector2f(100.0f, 84.0f), nullptr, ColorRGBAf(0.55f, 0.6f, 0.7f, 1.0f), &outer);
    OrmelEngine::UI::Mask* outerMask = outer != nullptr ? level::AddMask(builder, outer, true) : nullptr;
    Ormel::GameObject* inner = nullptr;
    level::PlaceRawImage(builder, "Inner Window", outer, level::kMiddle, Vector2f(0.0f, 0.0f), Vector2f(56.0f, 110.0f),
                         nullptr, ColorRGBAf(0.3f, 0.32f, 0.4f, 1.0f), &inner);
    OrmelEngine::UI::Mask* innerMask = inner != nullptr ? level::AddMask(builder, inner, true) : nullptr;
    level::PlaceRawImage(builder, "Gradient Image", inner, level::kMiddle, Vector2f(0.0f, 0.0f), Vector2f(140.0f, 36.0f),
                         gradient, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));

    // A group at half alpha fading one checker at the bottom.
    Ormel::GameObject* faderObject = builder.MakeUI("Fader", root);
    auto* faderRect = static_cast<UI::RectTransform*>(faderObject->GetTransform());
    faderRect->SetAnchorMin(Vector2f(0.0f, 0.0f));
    faderRect->SetAnchorMax(Vector2f(1.0f, 1.0f));
    faderRect->SetSizeDelta(Vector2f(0.0f, 0.0f));
    auto* fader = builder.Add<UI::CanvasGroup>(faderObject, kClassCanvasGroup);
    if (fader != nullptr)
        fader->SetAlpha(0.5f);
    level::PlaceRawImage(builder, "Faded Checker", faderObject, level::kLowerLeft, Vector2f(190.0f, 24.0f),
                         Vector2f(96.0f, 24.0f), checker, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));

    auto* keys = builder.Script<Demo::CanvasGraphicsKeys>(camera->GetGameObject(), "CanvasGraphicsKeys", "Demo");
    if (builder.Failed() || canvas == nullptr || hidden == nullptr || outerMask == nullptr || innerMask == nullptr ||
        fader == nullptr || keys == nullptr)
        return (error = builder.Failed() ? builder.GetError() : "the canvas graphics demo's components cannot be made",
                false);
    keys->hiddenMask = hidden;
    keys->innerMask = innerMask;

    std::vector<Object*> assets(builder.GetScripts().begin(), builder.GetScripts().end());
    assets.push_back(checker);
    assets.push_back(gradient);
    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}
} // namespace databuilder
