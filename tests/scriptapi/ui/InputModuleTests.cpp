// The pointer, standalone and touch input modules and the event trigger on real script
// behaviours over an 800 x 600 overlay canvas: touches come from a stand-in of the shell's touch
// table, keys, mouse buttons and axes from an input manager of the test's own, time from a manual
// clock. Handler probes write what they hear to the journal.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Input/TouchInput.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/ui/GraphicRaycaster.h"
#include "scriptapi/ui/eventsystems/EventTrigger.h"
#include "scriptapi/ui/eventsystems/StandaloneInputModule.h"
#include "scriptapi/ui/eventsystems/TouchInputModule.h"
#include "tests/scriptapi/Input/InputTestSupport.h"
#include "tests/scriptapi/ui/GraphicTestScene.h"

namespace inputmoduletest
{
namespace ES = OrmelEngine::EventSystems;
using OrmelEngine::Vector2;

// Every line the probes leave in the journal comes through here, as the object's name, a space and
// what it heard. The tests compare whole lines, so a change of this format means a change of every
// expected text.
void Note(OrmelEngine::Component* self, const std::string& what)
{
    uitest::Journal().push_back(brevix::ToUtf8(self->get_name()) + " " + what);
}
// The identifier is part of the text so that an expectation can tell two fingers apart. The mouse
// events of these tests read -1, as in "A down -1".
std::string Pointer(const char* what, ES::PointerEventData* data)
{
    return std::string(what) + " " + std::to_string(data->get_pointerId());
}

// Hears every pointer event; on request it lets any movement start its drag.
struct PointerProbe : ES::UIBehaviour
{
    // Read during the press, so a test has to set it before the button goes down for that drag to
    // be affected.
    bool anyMoveDrags;

    void ctor()
    {
        UIBehaviour::ctor();
        anyMoveDrags = false;
    }
    void OnPointerEnter(ES::PointerEventData* d) { Note(this, Pointer("enter", d)); }
    void OnPointerExit(ES::PointerEventData* d) { Note(this, Pointer("exit", d)); }
    void OnPointerDown(ES::PointerEventData* d) { Note(this, Pointer("down", d)); }
    void OnPointerUp(ES::PointerEventData* d) { Note(this, Pointer("up", d)); }
    void OnPointerClick(ES::PointerEventData* d)
    {
        Note(this, Pointer("click", d) + " x" + std::to_string(d->get_clickCount()));
    }
    // Leaves nothing in the journal, so a press reads as "down" alone. Clearing the flag on the
    // event data itself is what lets the module start this pointer's drag below the threshold.
    void OnInitializePotentialDrag(ES::PointerEventData* d)
    {
        if (anyMoveDrags)
            d->set_useDragThreshold(false);
    }
    void OnBeginDrag(ES::PointerEventData* d) { Note(this, Pointer("begin-drag", d)); }
    void OnDrag(ES::PointerEventData* d) { Note(this, Pointer("drag", d)); }
    void OnEndDrag(ES::PointerEventData* d) { Note(this, Pointer("end-drag", d)); }
    void OnDrop(ES::PointerEventData* d) { Note(this, Pointer("drop", d)); }
    BREVIX_CLASS(PointerProbe)
};

BREVIX_DEFINE_CLASS(PointerProbe, ES::UIBehaviour, bridgetest::kImage, "Tests", "InputPointerProbe", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = PointerProbe;
    // A handler method takes a new virtual slot, which lets the interface bind to it, and is
    // final, so a subclass cannot override it.
    constexpr uint32_t kImplementation = kMethodPublic | kMethodVirtual | kMethodFinal | kMethodNewSlot;
    // The interfaces decide which events the object counts as a handler for, and the methods
    // registered below carry them out. Both lists have to be kept in step: ten interfaces here,
    // ten methods of the matching names there.
    for (Class* handler : {ES::IPointerEnterHandler::StaticClass(), ES::IPointerExitHandler::StaticClass(),
                           ES::IPointerDownHandler::StaticClass(), ES::IPointerUpHandler::StaticClass(),
                           ES::IPointerClickHandler::StaticClass(), ES::IInitializePotentialDragHandler::StaticClass(),
                           ES::IBeginDragHandler::StaticClass(), ES::IDragHandler::StaticClass(),
                           ES::IEndDragHandler::StaticClass(), ES::IDropHandler::StaticClass()})
        d.AddInterface(handler);
    d.AddField("anyMoveDrags", &Self::anyMoveDrags, kFieldPublic);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::OnPointerEnter>("OnPointerEnter", kImplementation, {"eventData"});
    d.AddMethod<&Self::OnPointerExit>("OnPointerExit", kImplementation, {"eventData"});
    d.AddMethod<&Self::OnPointerDown>("OnPointerDown", kImplementation, {"eventData"});
    d.AddMethod<&Self::OnPointerUp>("OnPointerUp", kImplementation, {"eventData"});
    d.AddMethod<&Self::OnPointerClick>("OnPointerClick", kImplementation, {"eventData"});
    d.AddMethod<&Self::OnInitializePotentialDrag>("OnInitializePotentialDrag", kImplementation, {"eventData"});
    d.AddMethod<&Self::OnBeginDrag>("OnBeginDrag", kImplementation, {"eventData"});
    d.AddMethod<&Self::OnDrag>("OnDrag", kImplementation, {"eventData"});
    d.AddMethod<&Self::OnEndDrag>("OnEndDrag", kImplementation, {"eventData"});
    d.AddMethod<&Self::OnDrop>("OnDrop", kImplementation, {"eventData"});
}

// A button: down, up and click only.
struct ButtonProbe : ES::UIBehaviour
{
    void OnPointerDown(ES::PointerEventData* d) { Note(this, Pointer("down", d)); }
    void OnPointerUp(ES::PointerEventData* d) { Note(this, Pointer("up", d)); }
    // The click count is left out, unlike in PointerProbe, so expectations for buttons read "click
    // 0" with no "x1" after it.
    void OnPointerClick(ES::PointerEventData* d) { Note(this, Pointer("click", d)); }
    BREVIX_CLASS(ButtonProbe)
};

BREVIX_DEFINE_CLASS(ButtonProbe, ES::UIBehaviour, bridgetest::kImage, "Tests", "InputButtonProbe", brevix::kTypePublic)
{
    using namespace brevix;
    constexpr uint32_t kImplementation = kMethodPublic | kMethodVirtual | kMethodFinal | kMethodNewSlot;
    // With no drag interface here, a drag that begins on a button looks for its target further up
    // the hierarchy. With no enter or exit interface, hovering over a button adds nothing to the
    // journal.
    d.AddInterface(ES::IPointerDownHandler::StaticClass());
    d.AddInterface(ES::IPointerUpHandler::StaticClass());
    d.AddInterface(ES::IPointerClickHandler::StaticClass());
    d.AddMethod<&ButtonProbe::OnPointerDown>("OnPointerDown", kImplementation, {"eventData"});
    d.AddMethod<&ButtonProbe::OnPointerUp>("OnPointerUp", kImplementation, {"eventData"});
    d.AddMethod<&ButtonProbe::OnPointerClick>("OnPointerClick", kImplementation, {"eventData"});
}

// Hover only.
struct HoverProbe : ES::UIBehaviour
{
    void OnPointerEnter(ES::PointerEventData* d) { Note(this, Pointer("enter", d)); }
    void OnPointerExit(ES::PointerEventData* d) { Note(this, Pointer("exit", d)); }
    BREVIX_CLASS(HoverProbe)
};

BREVIX_DEFINE_CLASS(HoverProbe, ES::UIBehaviour, bridgetest::kImage, "Tests", "InputHoverProbe", brevix::kTypePublic)
{
    using namespace brevix;
    constexpr uint32_t kImplementation = kMethodPublic | kMethodVirtual | kMethodFinal | kMethodNewSlot;
    // Without a press interface, touches on these objects show up as enter and exit lines only.
    d.AddInterface(ES::IPointerEnterHandler::StaticClass());
    d.AddInterface(ES::IPointerExitHandler::StaticClass());
    d.AddMethod<&HoverProbe::OnPointerEnter>("OnPointerEnter", kImplementation, {"eventData"});
    d.AddMethod<&HoverProbe::OnPointerExit>("OnPointerExit", kImplementation, {"eventData"});
}

// A scroll view: the drag events only.
struct DragProbe : ES::UIBehaviour
{
    void OnBeginDrag(ES::PointerEventData* d) { Note(this, Pointer("begin-drag", d)); }
    void OnDrag(ES::PointerEventData* d) { Note(this, Pointer("drag", d)); }
    void OnEndDrag(ES::PointerEventData* d) { Note(this, Pointer("end-drag", d)); }
    BREVIX_CLASS(DragProbe)
};

BREVIX_DEFINE_CLASS(DragProbe, ES::UIBehaviour, bridgetest::kImage, "Tests", "InputDragProbe", brevix::kTypePublic)
{
    using namespace brevix;
    constexpr uint32_t kImplementation = kMethodPublic | kMethodVirtual | kMethodFinal | kMethodNewSlot;
    // The potential-drag event is not handled, so the drag threshold stays in force for this
    // probe.
    d.AddInterface(ES::IBeginDragHandler::StaticClass());
    d.AddInterface(ES::IDragHandler::StaticClass());
    d.AddInterface(ES::IEndDragHandler::StaticClass());
    d.AddMethod<&DragProbe::OnBeginDrag>("OnBeginDrag", kImplementation, {"eventData"});
    d.AddMethod<&DragProbe::OnDrag>("OnDrag", kImplementation, {"eventData"});
    d.AddMethod<&DragProbe::OnEndDrag>("OnEndDrag", kImplementation, {"eventData"});
}

// The selected object of navigation: it may use the update-selected event.
struct NavigationProbe : ES::UIBehaviour
{
    // Switched by the test between frames; while true, the probe marks its update-selected event
    // as used and the module then skips navigation for that frame.
    bool useUpdate;

    void ctor()
    {
        UIBehaviour::ctor();
        useUpdate = false;
    }
    // Writes nothing to the journal. The event reaches the selected object during ordinary frames
    // too, and a line for each would drown the moves that the tests look for.
    void OnUpdateSelected(ES::BaseEventData* d)
    {
        if (useUpdate)
            d->Use();
    }
    void OnMove(ES::AxisEventData* d)
    {
        // The direction's number is the index, so the names have to stand in the order of the
        // MoveDirection values. A vector too small for a direction arrives as the last one,
        // "None".
        static const char* const kDirections[] = {"Left", "Up", "Right", "Down", "None"};
        const Vector2 move = d->get_moveVector();
        char text[64];
        // With %g the numbers lose their trailing zeros, so a vector of 0.5 and 0 reads "move
        // 0.5,0".
        std::snprintf(text, sizeof text, "move %g,%g %s", move.x, move.y, kDirections[(int)d->get_moveDir()]);
        Note(this, text);
    }
    void OnSubmit(ES::BaseEventData*) { Note(this, "submit"); }
    void OnCancel(ES::BaseEventData*) { Note(this, "cancel"); }
    BREVIX_CLASS(NavigationProbe)
};

BREVIX_DEFINE_CLASS(NavigationProbe, ES::UIBehaviour, bridgetest::kImage, "Tests", "InputNavigationProbe",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = NavigationProbe;
    constexpr uint32_t kImplementation = kMethodPublic | kMethodVirtual | kMethodFinal | kMethodNewSlot;
    d.AddInterface(ES::IUpdateSelectedHandler::StaticClass());
    d.AddInterface(ES::IMoveHandler::StaticClass());
    d.AddInterface(ES::ISubmitHandler::StaticClass());
    d.AddInterface(ES::ICancelHandler::StaticClass());
    d.AddField("useUpdate", &Self::useUpdate, kFieldPublic);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::OnUpdateSelected>("OnUpdateSelected", kImplementation, {"eventData"});
    d.AddMethod<&Self::OnMove>("OnMove", kImplementation, {"eventData"});
    d.AddMethod<&Self::OnSubmit>("OnSubmit", kImplementation, {"eventData"});
    d.AddMethod<&Self::OnCancel>("OnCancel", kImplementation, {"eventData"});
}

// The target of event trigger callbacks.
struct TriggerListener : ES::UIBehaviour
{
    // Neither method belongs to an event interface. They are reached by name through the
    // persistent calls that the trigger test builds, and the two different words show which entry
    // fired and in what order.
    void First(ES::BaseEventData*) { Note(this, "first"); }
    void Second(ES::BaseEventData*) { Note(this, "second"); }
    BREVIX_CLASS(TriggerListener)
};

BREVIX_DEFINE_CLASS(TriggerListener, ES::UIBehaviour, bridgetest::kImage, "Tests", "InputTriggerListener",
                    brevix::kTypePublic)
{
    using namespace brevix;
    // The registered names have to match the strings that the trigger test stores as method names.
    // Plain public is enough, since there is no interface slot to fill.
    d.AddMethod<&TriggerListener::First>("First", kMethodPublic, {"eventData"});
    d.AddMethod<&TriggerListener::Second>("Second", kMethodPublic, {"eventData"});
}

using inputtest::MakeTouch;

class InputModuleScene : public uitest::GraphicScene
{
protected:
    InputModuleScene()
    {
        // The current event system is shared by the whole process, so one left by an earlier test
        // must not be picked up by this scene.
        ES::EventSystem::set_current(nullptr);
        if (GetScreenManagerPtr() == nullptr)
            CreateScreenManager();
        // The size has to be set before the frame below, which is the first in which the canvas
        // can take it up. All coordinates in the tests count on 800 x 600.
        static_cast<ScreenManagerIPhone&>(GetScreenManager()).SetShellSize(800, 600);
        Frame();
        // Raycasts find graphics through the raycaster on the canvas object. Without it no mouse
        // position or touch would hit anything placed below the root.
        auto* behaviour = static_cast<BrevixBehaviour*>(CreateAndAddComponent(*m_Root, kClassBrevixBehaviour, nullptr));
        behaviour->SetScript(PPtr<BrevixScript>(m_Scene.ScriptFor(OrmelEngine::UI::GraphicRaycaster::StaticClass())));
        m_Clock->Update();
    }
    ~InputModuleScene() override
    {
        // Some tests switch to the Windows player. Putting the phone back here, where it also runs
        // after a failed assertion, keeps the switch from leaking: the touch tests rely on this
        // platform without setting it.
        SetRuntimePlatform(kRuntimePlatformIPhonePlayer);
        ES::EventSystem::set_current(nullptr);
    }

    // The event system and one module of the class on a game object of their own.
    template <class Module>
    Module* MakeModule()
    {
        // The object stays inactive until both scripts are attached, so the event system and the
        // module come up together on a finished object. The event system is attached first.
        // Besides returning the module this fills m_System, which tests need for creating event
        // data and for selection, so it has to run before either.
        Ormel::GameObject* host = Make("system", nullptr, {}, Vector2f(1, 1), false);
        for (brevix::Class* klass : {ES::EventSystem::StaticClass(), Module::StaticClass()})
        {
            auto* behaviour = static_cast<BrevixBehaviour*>(CreateAndAddComponent(*host, kClassBrevixBehaviour, nullptr));
            behaviour->SetScript(PPtr<BrevixScript>(m_Scene.ScriptFor(klass)));
        }
        host->Activate();
        m_System = Script<ES::EventSystem>(host);
        return Script<Module>(host);
    }
    // A graphic with the probes, its middle at the screen point, sized 100 x 50.
    Ormel::GameObject* Place(const char* name, Ormel::GameObject* parent, std::initializer_list<brevix::Class*> probes,
                             Vector2f at = Vector2f(400, 300))
    {
        // The plain graphic comes first and is always there, because raycasts hit graphics, not
        // handlers. An empty probe list therefore gives an object that can be hit but handles
        // nothing itself.
        std::vector<brevix::Class*> scripts = {uitest::PlainGraphic::StaticClass()};
        scripts.insert(scripts.end(), probes.begin(), probes.end());
        Ormel::GameObject* made = Make(name, m_Root, {}, Vector2f(100, 50), false);
        CreateAndAddComponent(*made, kClassCanvasRenderer, nullptr);
        for (brevix::Class* klass : scripts)
        {
            auto* behaviour = static_cast<BrevixBehaviour*>(CreateAndAddComponent(*made, kClassBrevixBehaviour, nullptr));
            behaviour->SetScript(PPtr<BrevixScript>(m_Scene.ScriptFor(klass)));
        }
        // The parent is set before the position, and the position is a world one. A child's point
        // is thus a screen point and not an offset: H and its parent G are both placed at (200,
        // 300) and lie exactly on top of each other.
        made->GetTransform()->SetParent((parent != nullptr ? parent : m_Root)->GetTransform(), kWorldPositionStays);
        made->GetTransform()->SetWorldPosition(Vector3f(at.x, at.y, 0.0f));
        // Activation comes last, so the scripts start with their final parent, place and set of
        // components.
        made->Activate();
        return made;
    }
    // Gives the canvas's graphics their drawing order, which raycasts need.
    void Placed()
    {
        // Has to be called after the last Place and before the first Step that should hit
        // something. The hover test does without it, since it hands its targets to the module
        // directly.
        Frame();
        NativeCanvas(m_Root)->PrepareBatches();
    }
    // The clock moves in steps no frame clamps.
    void Advance(double seconds)
    {
        // A pause of 0.12 s is taken as 0.05, 0.05 and 0.02. The small limit keeps a rounding
        // remainder from causing an extra step. With zero seconds the loop does not run at all, so
        // several module frames can share one moment.
        for (; seconds > 1e-9; seconds -= 0.05)
        {
            m_Clock.Advance(seconds < 0.05 ? seconds : 0.05);
            m_Clock->Update();
        }
    }
    // One frame of the module: the input of the frame, the module's processing, the frame's end.
    template <class Module>
    void Step(Module* module, double seconds = 1.0 / 30.0)
    {
        // The order matters: the module has to see the new time and the processed input, and the
        // input's frame may end only after the module has read it. The module is called directly
        // rather than through the event system, so activation and switching between modules play
        // no part. A test sets keys, mouse and touches before the call.
        Advance(seconds);
        m_Input->ProcessInput((float)seconds);
        module->CallUpdateModule();
        module->CallProcess();
        m_Input->InputEndFrame();
    }
    static std::string Journaled()
    {
        // Reading also empties the journal, so each call gives only what was heard since the one
        // before, and an empty string means silence. A second call in the same check would lose
        // the lines.
        std::string text;
        for (const std::string& line : uitest::Journal())
            text += line + "\n";
        uitest::Journal().clear();
        return text;
    }
    // Tests build the scene from native objects, while event data and the event system deal in
    // script objects. This gives the script side of the same object, which can be compared by
    // pointer.
    static OrmelEngine::GameObject* Twin(Ormel::GameObject* gameObject)
    {
        return static_cast<OrmelEngine::GameObject*>(ScriptObjectFor(gameObject));
    }
    // The button goes into the input manager like any key, and its state holds until the next
    // call. Calling with true and then false before one Step gives a press and a release within a
    // single frame.
    void MouseButton(bool down) { m_Input->SetKeyState(kMouseButtonKeyCode, down); }
    void MouseAt(float x, float y) { m_Input->SetMousePosition(Vector2f(x, y)); }

    inputtest::ScopedInputManager m_Input;
    ES::EventSystem* m_System = nullptr;
    // The tests replace the whole list for each frame, giving every touch its phase by hand.
    inputtest::FakeTouchInput m_Touches;
};

// ---- Base rules: hover, directions -----------------------------------------------------------

TEST_F(InputModuleScene, HoverExitsAndEntersBelowTheCommonRootAndDirectionsFollowTheLargerAxis)
{
    auto* module = MakeModule<ES::TouchInputModule>();
    Ormel::GameObject* r = Place("R", nullptr, {HoverProbe::StaticClass()});
    Ormel::GameObject* p = Place("P", r, {HoverProbe::StaticClass()});
    Ormel::GameObject* c = Place("C", p, {HoverProbe::StaticClass()});
    Ormel::GameObject* s = Place("S", r, {HoverProbe::StaticClass()});
    ES::PointerEventData* data = ES::PointerEventData::Create(m_System);
    // R holds P and S, and P holds C, so the nearest object above both C and S is R. With one side
    // null there is no common root.
    EXPECT_EQ(ES::BaseInputModule::FindCommonRoot(Twin(c), Twin(s)), Twin(r));
    EXPECT_EQ(ES::BaseInputModule::FindCommonRoot(Twin(c), nullptr), nullptr);

    // From C to S the exits climb from C through P and stop below the common root R, which the
    // pointer never left. Only then does S hear its enter.
    data->set_pointerEnter(Twin(c));
    module->HandlePointerExitAndEnter(data, Twin(s));
    EXPECT_EQ(Journaled(), "C exit -1\nP exit -1\nS enter -1\n");
    EXPECT_EQ(data->get_pointerEnter(), Twin(s));

    // P is itself the common root here, so C exits and P is not entered again. The repeated call
    // with the same target must stay silent, or a resting pointer would send events each frame.
    data->set_pointerEnter(Twin(c));
    module->HandlePointerExitAndEnter(data, Twin(p));
    EXPECT_EQ(Journaled(), "C exit -1\n");
    module->HandlePointerExitAndEnter(data, Twin(p));
    EXPECT_EQ(Journaled(), "");

    // With no new target there is no common root to stop at, so the exits run all the way up, R
    // included.
    data->set_pointerEnter(Twin(c));
    module->HandlePointerExitAndEnter(data, nullptr);
    EXPECT_EQ(Journaled(), "C exit -1\nP exit -1\nR exit -1\n");
    EXPECT_EQ(data->get_pointerEnter(), nullptr);

    struct Case
    {
        float x, y;
        ES::MoveDirection expected;
    };
    // The dead zone applies to the length of the vector: (0.3, 0.3) is about 0.42 long and gives
    // None, while (0.5, 0.5) is about 0.71 long and passes. The horizontal axis wins only if
    // strictly larger, so the tie goes to Up and 0.61 against 0.6 goes to Right.
    for (const Case& c : {Case{0.5f, 0.5f, ES::MoveDirection::Up}, Case{0.3f, 0.3f, ES::MoveDirection::None},
                          Case{-0.7f, 0.6f, ES::MoveDirection::Left}, Case{0.0f, -0.6f, ES::MoveDirection::Down},
                          Case{0.61f, 0.6f, ES::MoveDirection::Right}})
        EXPECT_EQ(ES::BaseInputModule::DetermineMoveDirection(c.x, c.y), c.expected) << c.x << "," << c.y;
}

// ---- Presses, clicks and drags through the standalone module's mouse --------------------------

TEST_F(InputModuleScene, ClicksCountPressesWithinTheWindowAndDragsStartAtTheThreshold)
{
    // On the phone platform this module would count as unsupported until allowed, as the
    // navigation test shows.
    SetRuntimePlatform((int)OrmelEngine::RuntimePlatform::WindowsPlayer);
    auto* module = MakeModule<ES::StandaloneInputModule>();
    EXPECT_TRUE(module->IsModuleSupported());
    Ormel::GameObject* a = Place("A", nullptr, {PointerProbe::StaticClass()});
    Placed();
    MouseAt(400, 300);
    Step(module);
    // The first frame only brings the mouse to its place; whatever it caused is dropped, so that
    // the expectations start from the first press.
    uitest::Journal().clear();

    // Press and release within a frame: 0.2 s later a second click, 0.35 s after that a first again.
    for (double pause : {0.0, 0.2, 0.35})
    {
        // All the time passes here, as the Step below adds none, so the presses lie exactly 0.2 s
        // and 0.35 s apart. The count reaches 2 after the first gap and falls back to 1 after the
        // second, which puts the limit of the window between the two.
        Advance(pause);
        MouseButton(true);
        MouseButton(false);
        Step(module, 0.0);
    }
    // The first release rebuilds the hover, which a still mouse had not built.
    EXPECT_EQ(Journaled(), "A down -1\nA up -1\nA click -1 x1\nA enter -1\n"
                           "A down -1\nA up -1\nA click -1 x2\n"
                           "A down -1\nA up -1\nA click -1 x1\n");

    // Threshold 5: a 4-pixel move starts no drag, 5 pixels do, in that frame.
    MouseButton(true);
    Step(module);
    EXPECT_EQ(Journaled(), "A down -1\n");
    // The distance is taken from where the press began, at 400, not from the last frame. That is
    // why the next move, a single pixel on to 405, completes the 5 pixels, and reaching the
    // threshold exactly is enough.
    MouseAt(404, 300);
    Step(module);
    EXPECT_EQ(Journaled(), "");
    MouseAt(405, 300);
    Step(module);
    EXPECT_EQ(Journaled(), "A begin-drag -1\nA drag -1\n");
    // Up and click come before the end of the drag. The object pressed and the object dragged are
    // the same here; where they differ, the press is given up, as the drag test for touches shows.
    MouseButton(false);
    Step(module);
    // A drag of the press target keeps its click (the press came a frame after the last one).
    EXPECT_EQ(Journaled(), "A up -1\nA click -1 x2\nA end-drag -1\n");

    // Without the threshold any movement drags.
    Script<PointerProbe>(a)->anyMoveDrags = true;
    // The probe clears the threshold during this press, so the single pixel from 405 to 406 is
    // enough to begin the drag.
    MouseButton(true);
    Step(module);
    MouseAt(406, 300);
    Step(module);
    EXPECT_EQ(Journaled(), "A down -1\nA begin-drag -1\nA drag -1\n");

    // An identifier never seen is over nothing and gets no entry.
    const int32_t entries = module->m_PointerData->get_Count();
    EXPECT_FALSE(module->IsPointerOverGameObject(7));
    EXPECT_EQ(module->m_PointerData->get_Count(), entries);
    // The left button's entry outlives its releases, unlike that of a touch, and the mouse still
    // rests on A.
    EXPECT_TRUE(module->IsPointerOverGameObject(ES::PointerInputModule::kMouseLeftId));
}

// ---- Touches ---------------------------------------------------------------------------------

TEST_F(InputModuleScene, TouchesPressReleaseAndForgetTheirPointers)
{
    auto* module = MakeModule<ES::TouchInputModule>();
    Place("B", nullptr, {ButtonProbe::StaticClass()});
    Place("B2", nullptr, {ButtonProbe::StaticClass()}, Vector2f(600, 300));
    Ormel::GameObject* g = Place("G", nullptr, {HoverProbe::StaticClass()}, Vector2f(200, 300));
    Ormel::GameObject* h = Place("H", g, {HoverProbe::StaticClass()}, Vector2f(200, 300));
    // K lies on top and has no handlers, so the touch hits K while the events have to climb to H
    // and G.
    Place("K", h, {}, Vector2f(200, 300));
    Placed();
    EXPECT_TRUE(module->IsModuleSupported());
    // The touch table is still empty, so the module has no reason to become active.
    EXPECT_FALSE(module->CallShouldActivateModule());

    // One frame's touch table and the journal text it must produce. Inside this test the name
    // hides the fixture's Frame().
    struct Frame
    {
        std::vector<Touch> touches;
        const char* heard;
    };
    // The rows build on each other, since a pressed finger keeps its pointer from one row to the
    // next: finger 1 goes down in the second row and its click comes in the third. The canceled
    // finger 5 hears up and click just like a lifted one.
    const Frame frames[] = {
        // Begun and ended within one frame: down, up and click, then the entry is gone.
        {{MakeTouch(0, 400, 300, kTouchEnded)}, "B down 0\nB up 0\nB click 0\n"},
        // First seen moving: pressed all the same.
        {{MakeTouch(1, 400, 300, kTouchMoved)}, "B down 1\n"},
        {{MakeTouch(1, 400, 300, kTouchEnded)}, "B up 1\nB click 1\n"},
        // Entered on landing; on release only the nearest exit handler up the chain hears it.
        {{MakeTouch(2, 200, 300, kTouchBegan)}, "H enter 2\nG enter 2\n"},
        {{MakeTouch(2, 200, 300, kTouchEnded)}, "H exit 2\n"},
        // Two fingers on two buttons: two click sequences of their own.
        {{MakeTouch(3, 400, 300, kTouchBegan), MakeTouch(5, 600, 300, kTouchBegan)}, "B down 3\nB2 down 5\n"},
        {{MakeTouch(3, 400, 300, kTouchEnded), MakeTouch(5, 600, 300, kTouchCanceled)}, "B up 3\nB click 3\nB2 up 5\nB2 click 5\n"},
    };
    for (const Frame& frame : frames)
    {
        m_Touches.touches = frame.touches;
        Step(module);
        EXPECT_EQ(Journaled(), frame.heard);
    }
    // Every touch above has ended or was canceled, and each took its entry with it. Otherwise the
    // table would grow with each new finger.
    EXPECT_EQ(module->m_PointerData->get_Count(), 0);

    // Nothing is placed at (10, 10), so only the phase decides: a resting finger asks for
    // activation, one just lifted does not.
    m_Touches.touches = {MakeTouch(4, 10, 10, kTouchStationary)};
    EXPECT_TRUE(module->CallShouldActivateModule());
    m_Touches.touches = {MakeTouch(4, 10, 10, kTouchEnded)};
    EXPECT_FALSE(module->CallShouldActivateModule());

    // Without touch support only on request.
    SetRuntimePlatform((int)OrmelEngine::RuntimePlatform::WindowsPlayer);
    EXPECT_FALSE(module->IsModuleSupported());
    module->set_allowActivationOnStandalone(true);
    EXPECT_TRUE(module->IsModuleSupported());
}

TEST_F(InputModuleScene, ADragOfAnotherObjectTakesThePressAwayFromTheButton)
{
    auto* module = MakeModule<ES::TouchInputModule>();
    Ormel::GameObject* view = Place("View", nullptr, {DragProbe::StaticClass()});
    // The button lies on its parent at the same point and is drawn above it, so it takes the
    // press. It handles no drags, which makes the view the drag target.
    Place("Button", view, {ButtonProbe::StaticClass()});
    Placed();
    struct Frame
    {
        Touch touch;
        const char* heard;
    };
    // The move to 410 covers 10 pixels and starts the drag. Since the view is not the pressed
    // object, the button hears its up at once and loses the press, so the last row has an end-drag
    // but no click. The move to 412 continues the drag without a second begin.
    const Frame frames[] = {
        {MakeTouch(0, 400, 300, kTouchBegan), "Button down 0\n"},
        {MakeTouch(0, 410, 300, kTouchMoved), "View begin-drag 0\nButton up 0\nView drag 0\n"},
        {MakeTouch(0, 412, 300, kTouchMoved), "View drag 0\n"},
        {MakeTouch(0, 412, 300, kTouchEnded), "View end-drag 0\n"},
    };
    for (const Frame& frame : frames)
    {
        m_Touches.touches = {frame.touch};
        Step(module);
        EXPECT_EQ(Journaled(), frame.heard);
    }
}

// ---- Navigation -------------------------------------------------------------------------------

TEST_F(InputModuleScene, NavigationRepeatsHeldMovesAndYieldsToAUsedUpdate)
{
    auto* module = MakeModule<ES::StandaloneInputModule>();
    EXPECT_FALSE(module->IsModuleSupported()) << "no mouse on the device";
    module->set_allowActivationOnMobileDevice(true);
    EXPECT_TRUE(module->IsModuleSupported());
    Ormel::GameObject* n = Place("N", nullptr, {NavigationProbe::StaticClass()}, Vector2f(100, 100));
    Place("B", nullptr, {ButtonProbe::StaticClass()});
    Placed();
    // Navigation events go to the selected object wherever the mouse is, so N can stand apart at
    // (100, 100) while the mouse rests over B.
    m_System->SetSelectedGameObject(Twin(n));

    // A still mouse over the button: no hover, press or scroll.
    MouseAt(400, 300);
    Step(module, 0.0);
    EXPECT_EQ(Journaled(), "");

    // The right arrow held from now: a move at once, then whenever 0.1 s have passed since the last.
    const int kRightArrow = 275;
    m_Input->SetKeyState(kRightArrow, true);
    std::string moves;
    // The frames fall at 0, 0.04, 0.08, 0.12 s and so on. The first move goes out at 0, the next
    // at 0.12 in frame 3, and the one after at 0.24 in frame 6. Frame 7, at 0.28, is again too
    // early.
    for (int frame = 0; frame < 8; ++frame)
    {
        Step(module, frame == 0 ? 0.0 : 0.04);
        if (!Journaled().empty())
            moves += std::to_string(frame) + " ";
    }
    EXPECT_EQ(moves, "0 3 6 ");
    // The wait of 0.2 s is longer than the repeat interval, so the silence comes from the released
    // key and not from the timing.
    m_Input->SetKeyState(kRightArrow, false);
    Step(module, 0.2);
    EXPECT_EQ(Journaled(), "");

    // Half a joystick's throw without a fresh press: sent, though too small for a direction.
    // Past the axis's dead zone of 0.19 this reads 0.5.
    m_Input->SetJoystickPosition(1, 0, 0.595f);
    // The reading is (0.595 - 0.19) / (1 - 0.19) = 0.405 / 0.81 = 0.5. The 0.2 s are more than the
    // repeat interval, so the move may go out without a new press.
    Step(module, 0.2);
    EXPECT_EQ(Journaled(), "N move 0.5,0 None\n");
    // Back to the centre, or the axis would keep sending moves into the frames checked below.
    m_Input->SetJoystickPosition(1, 0, 0.0f);

    // A used update-selected stops move, submit and cancel, not the mouse.
    Script<NavigationProbe>(n)->useUpdate = true;
    const int kReturn = 13, kEscape = 27;
    // Submit, cancel and move are all due in the same frame as the mouse click, so a journal with
    // only B's lines shows that all three were held back.
    for (int key : {kReturn, kEscape, kRightArrow})
        m_Input->SetKeyState(key, true);
    MouseButton(true);
    MouseButton(false);
    Step(module, 0.2);
    EXPECT_EQ(Journaled(), "B down -1\nB up -1\nB click -1\n");
    for (int key : {kReturn, kEscape, kRightArrow})
        m_Input->SetKeyState(key, false);
    Script<NavigationProbe>(n)->useUpdate = false;
    // The press on an object that takes no selection cleared it.
    EXPECT_EQ(m_System->get_currentSelectedGameObject(), nullptr);
    // Without a selected object the silence expected first below would prove nothing, and the
    // submit and cancel expected after it would have no receiver.
    m_System->SetSelectedGameObject(Twin(n));

    // Navigation events off: submit and cancel send nothing; on again, both.
    m_System->set_sendNavigationEvents(false);
    for (bool navigation : {false, true})
    {
        m_System->set_sendNavigationEvents(navigation);
        m_Input->SetKeyState(kReturn, true);
        m_Input->SetKeyState(kEscape, true);
        Step(module, 0.2);
        m_Input->SetKeyState(kReturn, false);
        m_Input->SetKeyState(kEscape, false);
        // A frame with both keys up closes the pass, so that the next pass begins with a fresh
        // press and nothing is carried over.
        Step(module, 0.0);
        EXPECT_EQ(Journaled(), navigation ? "N submit\nN cancel\n" : "") << navigation;
    }
}

// ---- Event trigger ----------------------------------------------------------------------------

TEST_F(InputModuleScene, TriggersFireTheirMatchingEntriesInOrderAndHandleEveryEvent)
{
    auto* module = MakeModule<ES::TouchInputModule>();
    // Placed away from (400, 300), so the touch further down hits the trigger's child and not the
    // listener.
    Ormel::GameObject* listenerObject = Place("L", nullptr, {TriggerListener::StaticClass()}, Vector2f(700, 500));
    auto* listener = Script<TriggerListener>(listenerObject);
    Ormel::GameObject* t = Place("T", nullptr, {ES::EventTrigger::StaticClass()});
    Place("Child", t, {});
    Placed();
    auto* trigger = Script<ES::EventTrigger>(t);
    // The rest of the test works through this pointer, so it has to stop here if the script is
    // absent.
    ASSERT_NE(trigger, nullptr);
    // Without a type the entry keeps the one it was made with.
    auto entry = [&](std::optional<ES::EventTriggerType> type, const char* method) {
        ES::EventTrigger::Entry* made = ES::EventTrigger::Entry::Create();
        if (type)
            made->eventID = *type;
        // The call is put together by hand and added to the list of persistent calls, so the
        // callback is wired as stored data would wire it. The target and the method's name
        // together pick the listener's method, and the mode passes the event's own data on to it.
        auto* call = brevix::New<OrmelEngine::Events::PersistentCall>();
        call->ctor();
        call->m_Target = listener;
        call->m_MethodName = brevix::NewStringUtf8(method);
        call->m_Mode = OrmelEngine::Events::PersistentListenerMode::EventDefined;
        made->callback->m_PersistentCalls->m_Calls->Add(call);
        return made;
    };

    // No list, then an empty one: nothing.
    ES::PointerEventData* data = ES::PointerEventData::Create(m_System);
    // A fresh trigger has no list at all, so firing has to cope with null as well as with an empty
    // list.
    EXPECT_EQ(trigger->delegates, nullptr);
    trigger->OnPointerClick(data);
    trigger->delegates = brevix::List<ES::EventTrigger::Entry*>::Create();
    trigger->OnPointerClick(data);
    EXPECT_EQ(Journaled(), "");

    // An entry made without stored data fires on clicks.
    trigger->delegates->Add(entry(std::nullopt, "First"));
    // The silence on a press shows that the default type is matched like any other and does not
    // stand for every event.
    trigger->OnPointerDown(data);
    EXPECT_EQ(Journaled(), "");
    trigger->OnPointerClick(data);
    EXPECT_EQ(Journaled(), "L first\n");

    // Two entries of one type fire in list order; the other type's entry does not.
    trigger->delegates->Clear();
    // The names run against the order in which the listener declares them, so "second" before
    // "first" can only come from the list. The press entry also says "Second", so if it fired by
    // mistake an extra line would show.
    trigger->delegates->Add(entry(ES::EventTriggerType::PointerClick, "Second"));
    trigger->delegates->Add(entry(ES::EventTriggerType::PointerDown, "Second"));
    trigger->delegates->Add(entry(ES::EventTriggerType::PointerClick, "First"));
    trigger->OnPointerClick(data);
    EXPECT_EQ(Journaled(), "L second\nL first\n");

    // With only an enter entry it still is the press and drag target of its child.
    trigger->delegates->Clear();
    trigger->delegates->Add(entry(ES::EventTriggerType::PointerEnter, "First"));
    // The child under the finger has a graphic but no handler, so the enter climbs to T. The press
    // reaches T as well but finds no matching entry, which leaves a single line in the journal.
    m_Touches.touches = {MakeTouch(0, 400, 300, kTouchBegan)};
    Step(module);
    EXPECT_EQ(Journaled(), "L first\n");
    // The touch has begun and not ended, so its entry still exists and its targets can be read.
    ES::PointerEventData* touch = module->GetLastPointerEventData(0);
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->get_pointerPress(), Twin(t));
    EXPECT_EQ(touch->get_pointerDrag(), Twin(t));
    // The raw press keeps the object that was really hit, while the press and drag targets above
    // name the parent that handles the events.
    EXPECT_EQ(brevix::ToUtf8(touch->get_rawPointerPress()->get_name()), "Child");
}
} // namespace inputmoduletest
