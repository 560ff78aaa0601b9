// The level "Canvas controls demo": an overlay canvas with its graphic raycaster and an event
// system with the touch input module and a standalone module allowed on the device (for arrow
// keys). The upper row holds three buttons: one tinted by colour, one that swaps its sprite, and
// one under a canvas group that switches interaction off (shown in the disabled tint). The lower
// row holds three radio toggles in a toggle group, the first one on. Each control's
// Demo.CanvasControlsLog logs its clicks and values; Demo.CanvasControlsSelection beside the event
// system logs where the selection goes.

#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "game/demo/CanvasControlsDemo.h"
#include "scriptapi/Events/PersistentCall.h"
#include "scriptapi/ui/Button.h"
#include "scriptapi/ui/GraphicRaycaster.h"
#include "scriptapi/ui/Image.h"
#include "scriptapi/ui/Toggle.h"
#include "scriptapi/ui/eventsystems/StandaloneInputModule.h"
#include "scriptapi/ui/eventsystems/TouchInputModule.h"
#include "tools/databuilder/DemoDataLevels.h"

namespace databuilder
{
namespace canvascontrolslevel
{
namespace ES = OrmelEngine::EventSystems;
using OrmelEngine::Color;

// A sprite over the whole 32 x 32 texture with an 8-pixel border.
Sprite* MakeButtonSprite(const char* name, Texture2D* texture, MadeObjects& made)
{
    auto* sprite = static_cast<Sprite*>(MakeObject(kClassSprite, made));
    sprite->SetName(name);
    sprite->Initialize(Rectf(0.0f, 0.0f, 32.0f, 32.0f), Vector2f(0.5f, 0.5f), 100.0f);
    sprite->GetRenderData().texture = PPtr<Texture2D>(texture);
    sprite->SetBorder(Vector4f(8.0f, 8.0f, 8.0f, 8.0f));
    return sprite;
}

// An image of the colour under the parent, its middle at the position from the parent's
// lower-left corner.
OrmelEngine::UI::Image* PlaceImage(SceneBuilder& builder, const char* name, Ormel::GameObject* parent,
                                   Vector2f position, Vector2f size, Color colour, Ormel::GameObject** made)
{
    Ormel::GameObject* element = PlaceAnchoredUI(builder, name, parent, Vector2f(0.0f, 0.0f), position, size);
    builder.Add<UI::CanvasRenderer>(element, kClassCanvasRenderer);
    auto* image = builder.EngineScript<OrmelEngine::UI::Image>(element, "Image", "OrmelEngine.UI");
    if (image == nullptr)
        return nullptr;
    image->m_Color = colour;
    *made = element;
    return image;
}

// A stored call of the method on the target.
OrmelEngine::Events::PersistentCall* CallOn(OrmelEngine::Object* target, const char* method,
                                            OrmelEngine::Events::PersistentListenerMode mode)
{
    auto* call = brevix::New<OrmelEngine::Events::PersistentCall>();
    call->ctor();
    call->m_Target = target;
    call->m_MethodName = brevix::NewStringUtf8(method);
    call->m_Mode = mode;
    return call;
}

// A button over an image, its clicks logged.
OrmelEngine::UI::Button* PlaceButton(SceneBuilder& builder, const char* name, Ormel::GameObject* parent,
                                     Vector2f position, Color colour, OrmelEngine::UI::Image** image)
{
    Ormel::GameObject* element = nullptr;
    *image = PlaceImage(builder, name, parent, position, Vector2f(64.0f, 32.0f), colour, &element);
    if (*image == nullptr)
        return nullptr;
    Ormel::GameObject** made = &element;
    auto* button = builder.EngineScript<OrmelEngine::UI::Button>(*made, "Button", "OrmelEngine.UI");
    auto* log = builder.Script<Demo::CanvasControlsLog>(*made, "CanvasControlsLog", "Demo");
    if (button == nullptr || log == nullptr || button->m_OnClick == nullptr)
        return nullptr;
    button->m_OnClick->m_PersistentCalls->m_Calls->Add(
        CallOn(log, "Clicked", OrmelEngine::Events::PersistentListenerMode::Void));
    return button;
}

// A toggle: a grey box with a green check mark inside, its values logged.
OrmelEngine::UI::Toggle* PlaceToggle(SceneBuilder& builder, const char* name, Ormel::GameObject* parent,
                                     Vector2f position, OrmelEngine::UI::ToggleGroup* group, bool on)
{
    Ormel::GameObject* box = nullptr;
    Ormel::GameObject* check = nullptr;
    if (PlaceImage(builder, name, parent, position, Vector2f(28.0f, 28.0f), Color{0.8f, 0.82f, 0.85f, 1.0f}, &box) ==
        nullptr)
        return nullptr;
    OrmelEngine::UI::Image* mark = PlaceImage(builder, "Check", box, Vector2f(14.0f, 14.0f), Vector2f(16.0f, 16.0f),
                                              Color{0.2f, 0.7f, 0.3f, 1.0f}, &check);
    if (mark == nullptr)
        return nullptr;
    auto* toggle = builder.EngineScript<OrmelEngine::UI::Toggle>(box, "Toggle", "OrmelEngine.UI");
    auto* log = builder.Script<Demo::CanvasControlsLog>(box, "CanvasControlsLog", "Demo");
    if (toggle == nullptr || log == nullptr || toggle->onValueChanged == nullptr)
        return nullptr;
    toggle->graphic = mark;
    toggle->m_Group = group;
    toggle->m_IsOn = on;
    toggle->onValueChanged->m_PersistentCalls->m_Calls->Add(
        CallOn(log, "Changed", OrmelEngine::Events::PersistentListenerMode::EventDefined));
    return toggle;
}
} // namespace canvascontrolslevel

bool PlaceCanvasControlsDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                                  std::string& error)
{
    namespace level = canvascontrolslevel;
    namespace ES = OrmelEngine::EventSystems;
    using OrmelEngine::Color;
    using OrmelEngine::UI::Selectable;
    Camera* camera = PlaceDemoCamera(writer, "Canvas Camera", files.level, made, error);
    if (camera == nullptr)
        return false;
    camera->SetClearFlags(Camera::kSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0.1f, 0.12f, 0.16f, 1.0f));

    // The swap button's faces: a light frame, and a dark one for the press.
    auto face = [](ColorRGBA32 rim, ColorRGBA32 inside) {
        return [rim, inside](int x, int y) { return x < 4 || y < 4 || x >= 28 || y >= 28 ? rim : inside; };
    };
    Texture2D* upTexture = MakePixelTexture("Button Up", 32, 32,
                                            face(ColorRGBA32(40, 90, 160, 255), ColorRGBA32(230, 235, 245, 255)),
                                            made, error);
    Texture2D* downTexture = MakePixelTexture("Button Down", 32, 32,
                                              face(ColorRGBA32(230, 235, 245, 255), ColorRGBA32(40, 90, 160, 255)),
                                              made, error);
    if (upTexture == nullptr || downTexture == nullptr)
        return false;
    Sprite* up = level::MakeButtonSprite("Button Up", upTexture, made);
    Sprite* down = level::MakeButtonSprite("Button Down", downTexture, made);

    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);
    Ormel::GameObject* root = builder.MakeUI("Controls Overlay");
    UI::Canvas* canvas = builder.Add<UI::Canvas>(root, kClassCanvas);
    if (canvas != nullptr)
        canvas->SetRenderMode(UI::kCanvasScreenSpaceOverlay);
    auto* raycaster = builder.EngineScript<OrmelEngine::UI::GraphicRaycaster>(root, "GraphicRaycaster", "OrmelEngine.UI");

    // The upper row: a tinted button, a sprite-swap button, a button in a locked group.
    OrmelEngine::UI::Image* tintImage = nullptr;
    OrmelEngine::UI::Image* swapImage = nullptr;
    OrmelEngine::UI::Image* lockedImage = nullptr;
    auto* tint = level::PlaceButton(builder, "Tint Button", root, Vector2f(48.0f, 120.0f),
                                    Color{0.35f, 0.6f, 0.95f, 1.0f}, &tintImage);
    auto* swap = level::PlaceButton(builder, "Swap Button", root, Vector2f(128.0f, 120.0f), Color{1, 1, 1, 1},
                                    &swapImage);
    Ormel::GameObject* panel = PlaceAnchoredUI(builder, "Locked Panel", root, Vector2f(0.0f, 0.0f),
                                               Vector2f(208.0f, 120.0f), Vector2f(72.0f, 40.0f));
    UI::CanvasGroup* lockedGroup = builder.Add<UI::CanvasGroup>(panel, kClassCanvasGroup);
    if (lockedGroup != nullptr)
        lockedGroup->SetInteractable(false);
    auto* locked = level::PlaceButton(builder, "Locked Button", panel, Vector2f(36.0f, 20.0f),
                                      Color{0.95f, 0.6f, 0.3f, 1.0f}, &lockedImage);
    if (swap != nullptr)
    {
        swap->m_Transition = Selectable::Transition::SpriteSwap;
        swap->m_SpriteState.m_PressedSprite = Twin<OrmelEngine::Sprite>(down);
        swapImage->m_Sprite = Twin<OrmelEngine::Sprite>(up);
        swapImage->m_Type = OrmelEngine::UI::ImageType::Sliced;
    }

    // The lower row: three radio toggles in one group, the first on.
    Ormel::GameObject* groupObject = PlaceAnchoredUI(builder, "Radio Group", root, Vector2f(0.0f, 0.0f),
                                                     Vector2f(128.0f, 45.0f), Vector2f(200.0f, 40.0f));
    auto* group = builder.EngineScript<OrmelEngine::UI::ToggleGroup>(groupObject, "ToggleGroup", "OrmelEngine.UI");
    bool toggles = group != nullptr;
    const char* const kToggleNames[] = {"Toggle 1", "Toggle 2", "Toggle 3"};
    for (int i = 0; i < 3 && toggles; ++i)
        toggles = level::PlaceToggle(builder, kToggleNames[i], root, Vector2f(64.0f + 64.0f * (float)i, 45.0f), group,
                                     i == 0) != nullptr;

    Ormel::GameObject* systemObject = builder.Make("EventSystem", Vector3f(0.0f, 0.0f, 0.0f));
    auto* system = builder.EngineScript<ES::EventSystem>(systemObject, "EventSystem", "OrmelEngine.EventSystems");
    auto* touch = builder.EngineScript<ES::TouchInputModule>(systemObject, "TouchInputModule", "OrmelEngine.EventSystems");
    auto* keys =
        builder.EngineScript<ES::StandaloneInputModule>(systemObject, "StandaloneInputModule", "OrmelEngine.EventSystems");
    auto* selection = builder.Script<Demo::CanvasControlsSelection>(systemObject, "CanvasControlsSelection", "Demo");
    if (builder.Failed() || canvas == nullptr || raycaster == nullptr || tint == nullptr || swap == nullptr ||
        lockedGroup == nullptr || locked == nullptr || !toggles || system == nullptr || touch == nullptr ||
        keys == nullptr || selection == nullptr)
        return (error = builder.Failed() ? builder.GetError() : "the canvas controls demo's components cannot be made",
                false);
    keys->m_AllowActivationOnMobileDevice = true;

    std::vector<Object*> assets(builder.GetScripts().begin(), builder.GetScripts().end());
    for (Object* asset : std::initializer_list<Object*>{upTexture, downTexture, up, down})
        assets.push_back(asset);
    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}
} // namespace databuilder
