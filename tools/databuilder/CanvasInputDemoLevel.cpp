// The level "Canvas input demo": an overlay canvas with its graphic raycaster and an event system
// with the touch input module. Two buttons are images whose event triggers call the
// Demo.CanvasInputTint beside them on press, release and click (a darker shade on press, the
// button's clicked colour on click); a handle above a grey track is moved by its drag handler,
// Demo.CanvasInputDrag. Every call logs its event, so a run shows the order events came in.

#include "Runtime/Camera/Camera.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "game/demo/CanvasInputDemo.h"
#include "scriptapi/ui/GraphicRaycaster.h"
#include "scriptapi/ui/Image.h"
#include "scriptapi/ui/eventsystems/EventTrigger.h"
#include "scriptapi/ui/eventsystems/TouchInputModule.h"
#include "tools/databuilder/DemoDataLevels.h"

namespace databuilder
{
namespace canvasinputlevel
{
namespace ES = OrmelEngine::EventSystems;

// An image of the colour under the parent, its middle at the position from the parent's
// lower-left corner.
OrmelEngine::UI::Image* PlaceImage(SceneBuilder& builder, const char* name, Ormel::GameObject* parent,
                                   Vector2f position, Vector2f size, OrmelEngine::Color colour,
                                   Ormel::GameObject** made)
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

// A trigger entry of the type whose callback calls the method of the target with the event's data.
ES::EventTrigger::Entry* CallOn(ES::EventTriggerType type, OrmelEngine::Object* target, const char* method)
{
    ES::EventTrigger::Entry* entry = ES::EventTrigger::Entry::Create();
    entry->eventID = type;
    auto* call = brevix::New<OrmelEngine::Events::PersistentCall>();
    call->ctor();
    call->m_Target = target;
    call->m_MethodName = brevix::NewStringUtf8(method);
    call->m_Mode = OrmelEngine::Events::PersistentListenerMode::EventDefined;
    entry->callback->m_PersistentCalls->m_Calls->Add(call);
    return entry;
}

// A button: an image, its tint script and a trigger calling it on press, release and click.
bool PlaceButton(SceneBuilder& builder, const char* name, Ormel::GameObject* parent, Vector2f position,
                 OrmelEngine::Color colour, OrmelEngine::Color clicked)
{
    Ormel::GameObject* element = nullptr;
    if (PlaceImage(builder, name, parent, position, Vector2f(88.0f, 36.0f), colour, &element) == nullptr)
        return false;
    auto* tint = builder.Script<Demo::CanvasInputTint>(element, "CanvasInputTint", "Demo");
    auto* trigger = builder.EngineScript<ES::EventTrigger>(element, "EventTrigger", "OrmelEngine.EventSystems");
    if (tint == nullptr || trigger == nullptr)
        return false;
    tint->clickedColor = clicked;
    trigger->delegates = brevix::List<ES::EventTrigger::Entry*>::Create();
    trigger->delegates->Add(CallOn(ES::EventTriggerType::PointerDown, tint, "Pressed"));
    trigger->delegates->Add(CallOn(ES::EventTriggerType::PointerUp, tint, "Released"));
    trigger->delegates->Add(CallOn(ES::EventTriggerType::PointerClick, tint, "Clicked"));
    return true;
}
} // namespace canvasinputlevel

bool PlaceCanvasInputDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                               std::string& error)
{
    namespace level = canvasinputlevel;
    namespace ES = OrmelEngine::EventSystems;
    using OrmelEngine::Color;
    Camera* camera = PlaceDemoCamera(writer, "Canvas Camera", files.level, made, error);
    if (camera == nullptr)
        return false;
    camera->SetClearFlags(Camera::kSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0.1f, 0.12f, 0.16f, 1.0f));

    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);
    Ormel::GameObject* root = builder.MakeUI("Input Overlay");
    UI::Canvas* canvas = builder.Add<UI::Canvas>(root, kClassCanvas);
    if (canvas != nullptr)
        canvas->SetRenderMode(UI::kCanvasScreenSpaceOverlay);
    auto* raycaster = builder.EngineScript<OrmelEngine::UI::GraphicRaycaster>(root, "GraphicRaycaster", "OrmelEngine.UI");

    const bool buttons =
        level::PlaceButton(builder, "Tap Button", root, Vector2f(64.0f, 115.0f), Color{0.25f, 0.45f, 0.85f, 1.0f},
                           Color{0.3f, 0.8f, 0.35f, 1.0f}) &&
        level::PlaceButton(builder, "Second Button", root, Vector2f(192.0f, 115.0f), Color{0.6f, 0.35f, 0.8f, 1.0f},
                           Color{0.95f, 0.8f, 0.25f, 1.0f});
    Ormel::GameObject* track = nullptr;
    Ormel::GameObject* handle = nullptr;
    auto* trackImage = level::PlaceImage(builder, "Drag Track", root, Vector2f(100.0f, 40.0f), Vector2f(160.0f, 8.0f),
                                         Color{0.45f, 0.47f, 0.5f, 1.0f}, &track);
    auto* handleImage = level::PlaceImage(builder, "Drag Handle", root, Vector2f(40.0f, 40.0f), Vector2f(32.0f, 32.0f),
                                          Color{0.95f, 0.55f, 0.2f, 1.0f}, &handle);
    auto* drag = handle != nullptr ? builder.Script<Demo::CanvasInputDrag>(handle, "CanvasInputDrag", "Demo") : nullptr;

    Ormel::GameObject* systemObject = builder.Make("EventSystem", Vector3f(0.0f, 0.0f, 0.0f));
    auto* system = builder.EngineScript<ES::EventSystem>(systemObject, "EventSystem", "OrmelEngine.EventSystems");
    auto* module = builder.EngineScript<ES::TouchInputModule>(systemObject, "TouchInputModule", "OrmelEngine.EventSystems");
    if (builder.Failed() || canvas == nullptr || raycaster == nullptr || !buttons || trackImage == nullptr ||
        handleImage == nullptr || drag == nullptr || system == nullptr || module == nullptr)
        return (error = builder.Failed() ? builder.GetError() : "the canvas input demo's components cannot be made",
                false);

    std::vector<Object*> assets(builder.GetScripts().begin(), builder.GetScripts().end());
    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}
} // namespace databuilder
