// The selectable, button, toggle and toggle group on real script behaviours over an overlay
// canvas. Each control's target graphic is a plain graphic whose canvas renderer shows the tint
// of the state on display (fades of 0 s end at once); events go through the event functions, as
// the input modules send them. Listeners write what they hear to the journal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Scene/CallDelayed.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "platform/script_runtime/Call.h"
#include "platform/script_runtime/Exception.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/ui/Button.h"
#include "scriptapi/ui/Image.h"
#include "scriptapi/ui/ScrollRect.h"
#include "scriptapi/ui/Slider.h"
#include "scriptapi/ui/Toggle.h"
#include "tests/Runtime/Animation/AnimatorTestController.h"
#include "tests/Runtime/Brevix/ScriptFieldStreams.h"
#include "tests/scriptapi/ui/GraphicTestScene.h"

namespace controltest
{
namespace ES = OrmelEngine::EventSystems;
using OrmelEngine::Color;
using OrmelEngine::Vector3;
using OrmelEngine::UI::Button;
using OrmelEngine::UI::Navigation;
using OrmelEngine::UI::Selectable;
using OrmelEngine::UI::Toggle;
using OrmelEngine::UI::ToggleGroup;
using State = Selectable::SelectionState;
using Button_ = ES::PointerEventData::InputButton;

// Hears clicks and values; on request it switches a control's interaction off when clicked.
struct ControlListener : ES::UIBehaviour
{
    Selectable* disableOnClick;

    void ctor()
    {
        UIBehaviour::ctor();
        disableOnClick = nullptr;
    }
    void Clicked()
    {
        uitest::Journal().push_back(brevix::ToUtf8(get_name()) + " click");
        if (disableOnClick != nullptr)
            disableOnClick->set_interactable(false);
    }
    void Changed(bool value) { uitest::Journal().push_back(brevix::ToUtf8(get_name()) + (value ? " on" : " off")); }
    void Moved(float value)
    {
        char text[32];
        std::snprintf(text, sizeof text, " moved %g", value);
        uitest::Journal().push_back(brevix::ToUtf8(get_name()) + text);
    }
    BREVIX_CLASS(ControlListener)
};

BREVIX_DEFINE_CLASS(ControlListener, ES::UIBehaviour, bridgetest::kImage, "Tests", "ControlListener", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("disableOnClick", &ControlListener::disableOnClick, kFieldPublic);
    d.AddCtor<&ControlListener::ctor>();
    d.AddMethod<&ControlListener::Clicked>("Clicked", kMethodPublic);
    d.AddMethod<&ControlListener::Changed>("Changed", kMethodPublic, {"value"});
    d.AddMethod<&ControlListener::Moved>("Moved", kMethodPublic, {"value"});
}

// A selectable's stored fields as an older layout named them.
struct FormerColorBlock
{
    Color m_SelectedColor;
    BREVIX_VALUETYPE(FormerColorBlock)
};
BREVIX_DEFINE_VALUETYPE(FormerColorBlock, bridgetest::kImage, "Tests", "FormerColorBlock",
                        brevix::kTypePublic | brevix::kTypeSerializable)
{
    d.AddField("m_SelectedColor", &FormerColorBlock::m_SelectedColor);
}
struct FormerSelectable : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::UI::Graphic* m_HighlightGraphic;
    FormerColorBlock m_Colors;
    BREVIX_CLASS(FormerSelectable)
};
BREVIX_DEFINE_CLASS(FormerSelectable, OrmelEngine::BrevixBehaviour, bridgetest::kImage, "Tests", "FormerSelectable",
                    brevix::kTypePublic)
{
    d.AddField("m_HighlightGraphic", &FormerSelectable::m_HighlightGraphic);
    d.AddField("m_Colors", &FormerSelectable::m_Colors);
}

const Color kNormal{1.0f, 0.0f, 0.0f, 1.0f};
const Color kHighlighted{0.0f, 1.0f, 0.0f, 1.0f};
const Color kPressed{0.0f, 0.0f, 1.0f, 1.0f};
const Color kDisabled{0.5f, 0.5f, 0.5f, 0.5f};

class Controls : public uitest::GraphicScene
{
protected:
    Controls()
    {
        ES::EventSystem::set_current(nullptr);
        m_Calls = static_cast<DelayedCallManager*>(
            CreateObjectOfClass(kClassDelayedCallManager, 0, kMemManager, kCreateObjectDefault));
        m_Clock->ResetTime();
        m_Clock->SetMaximumDeltaTime(10.0f);
        // Past the clock's first frames, whose lengths are fixed, until the unscaled time follows.
        for (int frame = 0; frame < 6; ++frame)
            Step(1.0 / 30.0);
        Ormel::GameObject* host = Make("system", nullptr, {ES::EventSystem::StaticClass()}, Vector2f(1, 1));
        m_System = Script<ES::EventSystem>(host);
        uitest::Journal().clear();
    }
    ~Controls() override
    {
        m_Clock->SetTimeScale(1.0f);
        ES::EventSystem::set_current(nullptr);
        for (InstanceID identifier : m_Made)
            if (Object* made = FindObjectByInstanceID(identifier))
                DestroyObjectHighLevel(made);
        m_Made.clear();
        DeleteObject(m_Calls);
        // The dropped coroutine handles' finalizers, which the collector would run between frames.
        brevix::Collect();
        brevix::RunPendingFinalizers();
    }

    // A control of the class with a plain graphic as its target, the test's tints and no fades.
    template <class T>
    T* Control(const char* name, Vector2f at = Vector2f(0, 0), Ormel::GameObject* parent = nullptr)
    {
        Ormel::GameObject* made = Make(name, parent != nullptr ? parent : m_Root,
                                       {uitest::PlainGraphic::StaticClass(), T::StaticClass(),
                                        ControlListener::StaticClass()});
        made->GetTransform()->SetLocalPosition(Vector3f(at.x, at.y, 0.0f));
        T* control = Script<T>(made);
        OrmelEngine::UI::ColorBlock colours = control->get_colors();
        colours.m_NormalColor = kNormal;
        colours.m_HighlightedColor = kHighlighted;
        colours.m_PressedColor = kPressed;
        colours.m_DisabledColor = kDisabled;
        colours.m_FadeDuration = 0.0f;
        control->set_colors(colours);
        return control;
    }
    static Ormel::GameObject* Native(OrmelEngine::Component* component)
    {
        return static_cast<Ormel::GameObject*>(PPtrToObject(component->get_gameObject()->GetInstanceID()));
    }
    static ControlListener* Listener(OrmelEngine::Component* control)
    {
        return Script<ControlListener>(Native(control));
    }
    // The tint the target graphic's renderer shows, by the state it stands for.
    static std::string Shown(Selectable* control)
    {
        const ColorRGBAf c = Renderer(Native(control))->GetColor();
        struct Named
        {
            Color colour;
            const char* name;
        };
        for (const Named& n : {Named{kNormal, "Normal"}, Named{kHighlighted, "Highlighted"}, Named{kPressed, "Pressed"},
                               Named{kDisabled, "Disabled"}, Named{Color{1, 1, 1, 1}, "White"}})
            if (c.r == n.colour.r && c.g == n.colour.g && c.b == n.colour.b && c.a == n.colour.a)
                return n.name;
        return "other " + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
               std::to_string(c.a);
    }
    ES::PointerEventData* Pointer(Button_ button = Button_::Left, Selectable* press = nullptr)
    {
        ES::PointerEventData* data = ES::PointerEventData::Create(m_System);
        data->set_button(button);
        data->set_pointerPress(press != nullptr ? press->get_gameObject() : nullptr);
        return data;
    }
    template <class Handler>
    static void Send(OrmelEngine::Component* control, ES::BaseEventData* data,
                     ES::EventFunction<Handler> function)
    {
        ES::ExecuteEvents::Execute<Handler>(control->get_gameObject(), data, function);
    }
    static void Enter(Selectable* s, ES::PointerEventData* d)
    {
        Send<ES::IPointerEnterHandler>(s, d, ES::ExecuteEvents::get_pointerEnterHandler());
    }
    static void Exit(Selectable* s, ES::PointerEventData* d)
    {
        Send<ES::IPointerExitHandler>(s, d, ES::ExecuteEvents::get_pointerExitHandler());
    }
    static void Down(Selectable* s, ES::PointerEventData* d)
    {
        Send<ES::IPointerDownHandler>(s, d, ES::ExecuteEvents::get_pointerDownHandler());
    }
    static void Up(Selectable* s, ES::PointerEventData* d)
    {
        Send<ES::IPointerUpHandler>(s, d, ES::ExecuteEvents::get_pointerUpHandler());
    }
    static void Click(Selectable* s, ES::PointerEventData* d)
    {
        Send<ES::IPointerClickHandler>(s, d, ES::ExecuteEvents::get_pointerClickHandler());
    }
    void Submit(Selectable* s)
    {
        Send<ES::ISubmitHandler>(s, m_System->get_baseEventDataCache(), ES::ExecuteEvents::get_submitHandler());
    }
    // A frame: the clock, then the coroutines that yielded.
    void Step(double seconds)
    {
        m_Clock.Advance(seconds);
        m_Clock->Update();
        m_Calls->Update(DelayedCallManager::kRunDynamicFrameRate);
        m_Calls->Update(DelayedCallManager::kEndOfFrame);
    }
    // An animator on the control playing a controller with the four state triggers.
    OrmelEngine::Animator* AddAnimator(Selectable* control)
    {
        auto* native = static_cast<::Animator*>(CreateAndAddComponent(*Native(control), kClassAnimator, nullptr));
        AnimatorController* controller = animatortestcontroller::MakeTestController(
            {{"Normal", ""}}, {"Normal", "Highlighted", "Pressed", "Disabled"});
        m_Made.push_back(controller->GetInstanceID());
        animatortestcontroller::PlayController(*native, controller);
        control->set_transition(Selectable::Transition::Animation);
        return static_cast<OrmelEngine::Animator*>(ScriptObjectFor(native));
    }
    // The triggers that are set, one a line.
    static std::string Triggers(OrmelEngine::Animator* animator)
    {
        auto* native = static_cast<::Animator*>(PPtrToObject(animator->GetInstanceID()));
        std::string text;
        for (const char* trigger : {"Normal", "Highlighted", "Pressed", "Disabled"})
            if (animatortestcontroller::TriggerIsSet(*native, trigger))
                text += std::string(trigger) + "\n";
        return text;
    }
    static std::string Journaled()
    {
        std::string text;
        for (const std::string& line : uitest::Journal())
            text += line + "\n";
        uitest::Journal().clear();
        return text;
    }
    static void ListenForClicks(Button* button)
    {
        button->get_onClick()->AddListener(brevix::NewDelegate<OrmelEngine::Events::OrmelAction>(
            Listener(button), brevix::ClassFindMethod(ControlListener::StaticClass(), "Clicked", 0)));
    }
    static void ListenForValues(Toggle* toggle)
    {
        toggle->onValueChanged->AddListener(brevix::NewDelegate<OrmelEngine::Events::OrmelActionOf<bool>>(
            Listener(toggle), brevix::ClassFindMethod(ControlListener::StaticClass(), "Changed", 1)));
    }
    OrmelEngine::Sprite* NewSprite()
    {
        auto* sprite = static_cast<Sprite*>(CreateObjectOfClass(kClassSprite, 0, kMemBaseObject, kCreateObjectDefault));
        m_Made.push_back(sprite->GetInstanceID());
        return static_cast<OrmelEngine::Sprite*>(ScriptObjectFor(sprite));
    }
    OrmelEngine::GameObject* Selected() { return m_System->get_currentSelectedGameObject(); }

    DelayedCallManager* m_Calls = nullptr;
    ES::EventSystem* m_System = nullptr;
};

// ---- States -------------------------------------------------------------------------------------

TEST_F(Controls, PointerAndSelectionEventsMoveTheStoredStateAndOnlyTheLeftButtonPresses)
{
    Selectable* a = Control<Selectable>("A");
    EXPECT_EQ(Shown(a), "Normal");
    for (Button_ other : {Button_::Right, Button_::Middle})
    {
        Down(a, Pointer(other));
        EXPECT_FALSE(a->m_IsPointerDown);
        EXPECT_EQ(Selected(), nullptr);
        EXPECT_EQ(Shown(a), "Normal");
    }

    // Pressed inside, moved off and back while held, released inside, then left: the press
    // selected it, so it stays highlighted.
    Enter(a, Pointer(Button_::Left, nullptr));
    EXPECT_EQ(Shown(a), "Highlighted") << "hovering with nothing pressed";
    Down(a, Pointer(Button_::Left, a));
    EXPECT_EQ(Selected(), a->get_gameObject());
    EXPECT_EQ(Shown(a), "Pressed");
    EXPECT_EQ(a->get_currentSelectionState(), State::Pressed);
    struct Move
    {
        void (*send)(Selectable*, ES::PointerEventData*);
        const char* shown;
    };
    for (const Move& m : {Move{&Exit, "Highlighted"}, Move{&Enter, "Pressed"}, Move{&Up, "Highlighted"},
                          Move{&Exit, "Highlighted"}})
    {
        m.send(a, Pointer(Button_::Left, a));
        EXPECT_EQ(Shown(a), m.shown);
    }

    // Without the selection (navigation None: a press does not select), leaving shows Normal.
    Selectable* b = Control<Selectable>("B", Vector2f(300, 0));
    Navigation none = b->get_navigation();
    none.m_Mode = Navigation::Mode::None;
    b->set_navigation(none);
    Enter(b, Pointer());
    Down(b, Pointer(Button_::Left, b));
    EXPECT_EQ(Selected(), a->get_gameObject()) << "a press on mode None keeps the old selection";
    Up(b, Pointer(Button_::Left, b));
    EXPECT_EQ(Shown(b), "Highlighted");
    Exit(b, Pointer());
    EXPECT_EQ(Shown(b), "Normal");

    // Deselect and select move the state too.
    m_System->SetSelectedGameObject(b->get_gameObject());
    EXPECT_EQ(Shown(a), "Normal");
    EXPECT_EQ(Shown(b), "Highlighted");
}

TEST_F(Controls, ANonInteractableControlShowsDisabledAndKeepsItsStoredState)
{
    Selectable* a = Control<Selectable>("A");
    OrmelEngine::Animator* animator = AddAnimator(a);
    m_System->SetSelectedGameObject(a->get_gameObject());
    EXPECT_EQ(Triggers(animator), "Highlighted\n");

    a->set_interactable(true);
    EXPECT_EQ(Triggers(animator), "Highlighted\n") << "an unchanged value shows nothing";
    a->set_interactable(false);
    EXPECT_EQ(a->get_currentSelectionState(), State::Highlighted);
    EXPECT_EQ(Triggers(animator), "Disabled\n");
    a->set_transition(Selectable::Transition::ColorTint);
    EXPECT_EQ(Shown(a), "Disabled");

    // Back on: the stored state is shown as it stands, not worked out again (a fresh evaluation
    // would say Normal now that the selection flag is gone).
    a->m_HasSelection = false;
    a->set_interactable(true);
    EXPECT_EQ(Shown(a), "Highlighted");
    EXPECT_EQ(a->get_currentSelectionState(), State::Highlighted);

    // Enabled while holding the selection: highlighted at once, even with a slow fade.
    OrmelEngine::UI::ColorBlock slow = a->get_colors();
    slow.m_FadeDuration = 5.0f;
    a->set_colors(slow);
    a->set_enabled(false);
    EXPECT_EQ(Shown(a), "White") << "disabling clears the look to white";
    a->OnSelect(nullptr);
    a->set_enabled(true);
    EXPECT_EQ(Shown(a), "Highlighted");

    // On an inactive object no transition shows anything.
    Ormel::GameObject* native = Native(a);
    native->Deactivate(kNormalDeactivate);
    Renderer(native)->SetColor(ColorRGBAf(0.25f, 0.25f, 0.25f, 1.0f));
    a->DoStateTransition(State::Pressed, true);
    EXPECT_EQ(Renderer(native)->GetColor().r, 0.25f);
}

// ---- Looks --------------------------------------------------------------------------------------

TEST_F(Controls, TintsSpritesAndTriggersFollowTheTransitionKind)
{
    Selectable* a = Control<Selectable>("A");
    OrmelEngine::UI::ColorBlock colours = a->get_colors();
    colours.m_NormalColor = Color{0.25f, 0.5f, 0.1f, 0.4f};
    colours.m_ColorMultiplier = 2.0f;
    a->set_colors(colours);
    const ColorRGBAf doubled = Renderer(Native(a))->GetColor();
    EXPECT_FLOAT_EQ(doubled.r, 0.5f);
    EXPECT_FLOAT_EQ(doubled.g, 1.0f);
    EXPECT_FLOAT_EQ(doubled.b, 0.2f);
    EXPECT_FLOAT_EQ(doubled.a, 0.8f);
    a->InstantClearState();
    EXPECT_EQ(Shown(a), "White") << "white, not the normal colour";

    // The defaults of a new control.
    Selectable* plain = Script<Selectable>(Make("plain", m_Root, {Selectable::StaticClass()}));
    const OrmelEngine::UI::ColorBlock block = plain->get_colors();
    struct Bytes
    {
        Color colour;
        float r, g, b, a;
    };
    for (const Bytes& c : {Bytes{block.m_NormalColor, 255, 255, 255, 255}, Bytes{block.m_HighlightedColor, 245, 245, 245, 255},
                           Bytes{block.m_PressedColor, 200, 200, 200, 255}, Bytes{block.m_DisabledColor, 200, 200, 200, 128}})
    {
        EXPECT_FLOAT_EQ(c.colour.r, c.r / 255.0f);
        EXPECT_FLOAT_EQ(c.colour.g, c.g / 255.0f);
        EXPECT_FLOAT_EQ(c.colour.b, c.b / 255.0f);
        EXPECT_FLOAT_EQ(c.colour.a, c.a / 255.0f);
    }
    EXPECT_FLOAT_EQ(block.m_FadeDuration, 0.1f);
    EXPECT_EQ(block.m_ColorMultiplier, 1.0f);
    EXPECT_EQ(plain->get_transition(), Selectable::Transition::ColorTint);
    EXPECT_EQ(plain->get_navigation().m_Mode, Navigation::Mode::Automatic);
    EXPECT_EQ(plain->get_targetGraphic(), nullptr) << "no graphic on its object";

    // Older stored names: the selected colour is the highlighted one, the highlight graphic the target.
    auto* former = brevix::New<FormerSelectable>();
    former->m_HighlightGraphic = a->get_targetGraphic();
    former->m_Colors.m_SelectedColor = Color{0.1f, 0.2f, 0.3f, 0.4f};
    TypeTree tree;
    scriptfields::BuildFieldTree(former, tree);
    scriptfields::Bytes stored = scriptfields::WriteFields(former);
    MemoryCacheReader source(stored);
    BinaryReadTransfer transfer(kNoTransferFlags);
    transfer.GetCachedReader().Begin(source, 0, stored.size());
    ReadScriptFieldsByStoredTree(transfer, tree, plain, Selectable::StaticClass(), nullptr);
    transfer.GetCachedReader().End();
    EXPECT_EQ(plain->get_targetGraphic(), a->get_targetGraphic());
    EXPECT_FLOAT_EQ(plain->get_colors().m_HighlightedColor.b, 0.3f);
    EXPECT_FLOAT_EQ(plain->get_colors().m_HighlightedColor.a, 0.4f);
    EXPECT_FLOAT_EQ(plain->get_colors().m_NormalColor.r, 1.0f) << "fields not stored keep their values";

    // Sprite swap: the state's sprite as the image's override, none for Normal.
    Ormel::GameObject* swapObject = Make("swap", m_Root, {OrmelEngine::UI::Image::StaticClass(), Selectable::StaticClass()});
    auto* image = Script<OrmelEngine::UI::Image>(swapObject);
    Selectable* swap = Script<Selectable>(swapObject);
    EXPECT_EQ(swap->get_image(), image);
    OrmelEngine::UI::SpriteState sprites{NewSprite(), NewSprite(), NewSprite()};
    swap->set_spriteState(sprites);
    swap->set_transition(Selectable::Transition::SpriteSwap);
    struct Swap
    {
        State state;
        OrmelEngine::Sprite* sprite;
    };
    for (const Swap& s : {Swap{State::Highlighted, sprites.m_HighlightedSprite}, Swap{State::Pressed, sprites.m_PressedSprite},
                          Swap{State::Disabled, sprites.m_DisabledSprite}, Swap{State::Normal, nullptr}})
    {
        swap->DoStateTransition(s.state, false);
        EXPECT_EQ(image->m_OverrideSprite, s.sprite) << (int)s.state;
    }

    // Animation: a press resets the other three triggers and sets the pressed one.
    Selectable* animated = Control<Selectable>("animated", Vector2f(300, 0));
    OrmelEngine::Animator* animator = AddAnimator(animated);
    Enter(animated, Pointer());
    EXPECT_EQ(Triggers(animator), "Highlighted\n");
    Down(animated, Pointer(Button_::Left, animated));
    EXPECT_EQ(Triggers(animator), "Pressed\n");
    // Without a controller the animator is left alone (what it was bound to still says Pressed).
    auto* nativeAnimator = static_cast<::Animator*>(PPtrToObject(animator->GetInstanceID()));
    nativeAnimator->SetControllerReference(nullptr);
    ASSERT_EQ(animator->get_runtimeAnimatorController(), nullptr);
    Up(animated, Pointer(Button_::Left, animated));
    EXPECT_EQ(Triggers(animator), "Pressed\n");
    Selectable* bare = Control<Selectable>("bare", Vector2f(-300, 0));
    bare->set_transition(Selectable::Transition::Animation);
    Enter(bare, Pointer());
    Down(bare, Pointer(Button_::Left, bare));
    EXPECT_EQ(bare->get_currentSelectionState(), State::Pressed) << "no animator: nothing to show, nothing fails";
}

// ---- Groups -------------------------------------------------------------------------------------

TEST_F(Controls, CanvasGroupsAboveSwitchInteractionOffUnlessOneIgnoresItsParents)
{
    struct Case
    {
        bool topInteractable;
        bool middleIgnoresParents;
        bool middleInteractable;
        bool interactable;
    };
    for (const Case& c : {Case{true, false, true, true}, Case{false, false, true, false}, Case{false, true, true, true},
                          Case{true, true, false, false}, Case{false, true, false, false}})
    {
        Ormel::GameObject* top = Make("top", m_Root, {});
        Ormel::GameObject* middle = Make("middle", top, {});
        auto* topGroup = static_cast<UI::CanvasGroup*>(CreateAndAddComponent(*top, kClassCanvasGroup, nullptr));
        auto* middleGroup = static_cast<UI::CanvasGroup*>(CreateAndAddComponent(*middle, kClassCanvasGroup, nullptr));
        topGroup->SetInteractable(c.topInteractable);
        middleGroup->SetIgnoreParentGroups(c.middleIgnoresParents);
        middleGroup->SetInteractable(c.middleInteractable);
        Selectable* control = Control<Selectable>("control", Vector2f(0, 0), middle);
        control->OnCanvasGroupChanged();
        EXPECT_EQ(control->CallIsInteractable(), c.interactable)
            << c.topInteractable << c.middleIgnoresParents << c.middleInteractable;
        EXPECT_EQ(Shown(control), c.interactable ? "Normal" : "Disabled");
        DestroyObjectHighLevel(top);
    }
}

// ---- Navigation ---------------------------------------------------------------------------------

TEST_F(Controls, NavigationScoresCandidatesAndHonoursTheModes)
{
    Selectable* start = Control<Selectable>("start");
    Selectable* upper = Control<Selectable>("upper", Vector2f(200, 100));
    Selectable* lower = Control<Selectable>("lower", Vector2f(200, -100));
    Control<Selectable>("beside", Vector2f(50, 300));
   

    // Equal scores: the one enabled earliest; enabling again puts it last.
    EXPECT_EQ(start->FindSelectableOnRight(), upper);
    upper->set_enabled(false);
    upper->set_enabled(true);
    EXPECT_EQ(start->FindSelectableOnRight(), lower);

    // Straight beside the start point on the right edge (dot 0): never chosen.
    Selectable* edge = Control<Selectable>("edge", Vector2f(0, 0));
    Native(edge)->GetTransform()->SetLocalPosition(Vector3f(50, 200, 0));
    upper->set_enabled(false);
    lower->set_enabled(false);
    EXPECT_EQ(start->FindSelectableOnRight(), nullptr);
    EXPECT_EQ(start->FindSelectableOnUp(), edge) << "straight above: far off, yet ahead";
    upper->set_enabled(true);
    lower->set_enabled(true);

    // Mode None is never a target; Horizontal does not look up or down.
    Navigation none = upper->get_navigation();
    none.m_Mode = Navigation::Mode::None;
    upper->set_navigation(none);
    EXPECT_EQ(start->FindSelectableOnRight(), lower);
    Navigation horizontal = start->get_navigation();
    horizontal.m_Mode = Navigation::Mode::Horizontal;
    start->set_navigation(horizontal);
    EXPECT_EQ(start->FindSelectableOnUp(), nullptr);
    EXPECT_EQ(start->FindSelectableOnRight(), lower);

    // Explicit: the stored neighbour whatever it is; a move goes only to a live one.
    Navigation exact = start->get_navigation();
    exact.m_Mode = Navigation::Mode::Explicit;
    exact.m_SelectOnRight = upper;
    exact.m_SelectOnLeft = nullptr;
    start->set_navigation(exact);
    upper->set_enabled(false);
    EXPECT_EQ(start->FindSelectableOnRight(), upper);
    EXPECT_EQ(start->FindSelectableOnLeft(), nullptr);
    m_System->SetSelectedGameObject(start->get_gameObject());
    ES::AxisEventData* move = ES::AxisEventData::Create(m_System);
    for (ES::MoveDirection direction : {ES::MoveDirection::Right, ES::MoveDirection::Left})
    {
        move->set_moveDir(direction);
        Send<ES::IMoveHandler>(start, move, ES::ExecuteEvents::get_moveHandler());
        EXPECT_EQ(Selected(), start->get_gameObject()) << (int)direction;
    }
    upper->set_enabled(true);
    move->set_moveDir(ES::MoveDirection::Right);
    Send<ES::IMoveHandler>(start, move, ES::ExecuteEvents::get_moveHandler());
    EXPECT_EQ(Selected(), upper->get_gameObject());
}

// ---- Button -------------------------------------------------------------------------------------

TEST_F(Controls, ButtonsClickWithTheLeftButtonOrASubmitAndFlashOnSubmit)
{
    Button* button = Control<Button>("ok");
    ListenForClicks(button);
    Click(button, Pointer(Button_::Right));
    EXPECT_EQ(Journaled(), "");
    Click(button, Pointer());
    EXPECT_EQ(Journaled(), "ok click\n");
    Submit(button);
    EXPECT_EQ(Journaled(), "ok click\n") << "no pointer needed";

    // Fade 0: pressed, and straight back in the coroutine's first step.
    OrmelEngine::Animator* animator = AddAnimator(button);
    Submit(button);
    Journaled();
    EXPECT_EQ(Triggers(animator), "Normal\n") << "the press is over within the call";

    // The flash counts unscaled time: paused, it still ends after its 0.1 s.
    button->set_transition(Selectable::Transition::ColorTint);
    OrmelEngine::UI::ColorBlock timed = button->get_colors();
    timed.m_FadeDuration = 0.1f;
    button->set_colors(timed);
    m_Clock->SetTimeScale(0.0f);
    button->set_transition(Selectable::Transition::Animation);
    Submit(button);
    EXPECT_EQ(Triggers(animator), "Pressed\n");
    int frames = 0;
    while (frames < 20 && Triggers(animator) != "Normal\n")
    {
        Step(1.0 / 30.0);
        ++frames;
    }
    EXPECT_GE(frames, 2);
    EXPECT_LE(frames, 4);
    m_Clock->SetTimeScale(1.0f);
    Journaled();

    // A listener that switches interaction off: Disabled stays, no flash.
    Listener(button)->disableOnClick = button;
    Submit(button);
    EXPECT_EQ(Journaled(), "ok click\n");
    EXPECT_EQ(Triggers(animator), "Disabled\n");
    for (int frame = 0; frame < 6; ++frame)
        Step(1.0 / 30.0);
    EXPECT_EQ(Triggers(animator), "Disabled\n") << "no flash back to Normal";
    Click(button, Pointer());
    EXPECT_EQ(Journaled(), "") << "not interactable";
}

// ---- Toggles ------------------------------------------------------------------------------------

class Toggles : public Controls
{
protected:
    // Three toggles in a group, each with a check mark of its own that starts hidden.
    void MakeGroup(bool allowSwitchOff)
    {
        Ormel::GameObject* host = Make("group", m_Root, {ToggleGroup::StaticClass()});
        m_Group = Script<ToggleGroup>(host);
        m_Group->set_allowSwitchOff(allowSwitchOff);
        for (const char* name : {"A", "B", "C"})
        {
            Toggle* toggle = Control<Toggle>(name);
            Ormel::GameObject* check = Make("check", Native(toggle), {uitest::PlainGraphic::StaticClass()});
            toggle->graphic = Script<uitest::PlainGraphic>(check);
            toggle->toggleTransition = Toggle::ToggleTransition::None;
            toggle->set_group(m_Group);
            ListenForValues(toggle);
            m_Toggles.push_back(toggle);
        }
        Journaled();
    }
    static float CheckAlpha(Toggle* toggle)
    {
        return Renderer(Native(toggle->graphic))->GetColor().a;
    }
    std::string Values()
    {
        std::string text;
        for (Toggle* t : m_Toggles)
            text += t->get_isOn() ? "1" : "0";
        return text;
    }

    ToggleGroup* m_Group = nullptr;
    std::vector<Toggle*> m_Toggles;
};

TEST_F(Toggles, AGroupKeepsOneOnUnlessItAllowsSwitchingOff)
{
    MakeGroup(false);
    Toggle* a = m_Toggles[0];
    Toggle* b = m_Toggles[1];
    Click(a, Pointer(Button_::Right));
    EXPECT_EQ(Values(), "000");
    Click(a, Pointer());
    EXPECT_EQ(Values(), "100");
    EXPECT_EQ(Journaled(), "A on\n");
    EXPECT_EQ(CheckAlpha(a), 1.0f);

    // Clicking the one that is on: it stays on, shown, and says so.
    Click(a, Pointer());
    EXPECT_EQ(Values(), "100");
    EXPECT_EQ(Journaled(), "A on\n");
    EXPECT_EQ(CheckAlpha(a), 1.0f);

    // Another one on: the others say off first.
    Submit(b);
    EXPECT_EQ(Values(), "010");
    EXPECT_EQ(Journaled(), "A off\nB on\n");
    EXPECT_EQ(CheckAlpha(a), 0.0f);
    b->set_isOn(true);
    EXPECT_EQ(Journaled(), "") << "an unchanged value";

    // All off: every toggle off, the flag kept.
    m_Group->SetAllTogglesOff();
    EXPECT_EQ(Values(), "000");
    EXPECT_FALSE(m_Group->get_allowSwitchOff());
    EXPECT_FALSE(m_Group->AnyTogglesOn());

    // A stranger is refused by name.
    Toggle* stranger = Control<Toggle>("stranger");
    try
    {
        m_Group->NotifyToggleOn(stranger);
        ADD_FAILURE() << "no exception";
    }
    catch (const brevix::ScriptException& thrown)
    {
        auto* argument = static_cast<brevix::ArgumentException*>(thrown.object());
        ASSERT_TRUE(brevix::IsInstanceOf(argument, brevix::ArgumentException::StaticClass()));
        const std::string message = brevix::ToUtf8(argument->_message);
        EXPECT_EQ(message.rfind("Toggle stranger (", 0), 0u) << message;
        EXPECT_NE(message.find(") is not part of ToggleGroup group ("), std::string::npos) << message;
    }
}

TEST_F(Toggles, SwitchingOffInactiveTogglesAndMovesBetweenGroups)
{
    MakeGroup(true);
    Toggle* a = m_Toggles[0];
    Toggle* b = m_Toggles[1];
    Toggle* c = m_Toggles[2];
    Click(a, Pointer());
    Click(a, Pointer());
    EXPECT_EQ(Values(), "000");
    EXPECT_FALSE(m_Group->AnyTogglesOn());
    EXPECT_EQ(Journaled(), "A on\nA off\n");

    // An inactive toggle changes without the group's rules, and enabling it leaves the others.
    a->set_isOn(true);
    c->set_enabled(false);
    c->set_isOn(true);
    EXPECT_EQ(Values(), "101");
    c->set_enabled(true);
    EXPECT_EQ(Values(), "101");
    EXPECT_EQ(Journaled(), "A on\nC on\n");

    // The toggles that are on, in list order.
    std::string active;
    brevix::IEnumerator* on = m_Group->ActiveToggles();
    while (brevix::EnumeratorMoveNext(on))
        active += brevix::ToUtf8(static_cast<Toggle*>(brevix::EnumeratorCurrent(on))->get_name());
    EXPECT_EQ(active, "AC");

    // Moving a toggle that is on into another group switches that group's other one off.
    Ormel::GameObject* otherHost = Make("other", m_Root, {ToggleGroup::StaticClass()});
    auto* other = Script<ToggleGroup>(otherHost);
    b->set_group(other);
    b->set_isOn(true);
    Journaled();
    a->set_group(other);
    EXPECT_EQ(Values(), "101");
    EXPECT_EQ(Journaled(), "B off\n");
    EXPECT_FALSE(m_Group->m_Toggles->Contains(a)) << "the old group forgets it";
    EXPECT_TRUE(other->m_Toggles->Contains(a));
}

TEST_F(Toggles, TheCheckMarkAppearsAtOnceOrFadesInUnscaledTime)
{
    MakeGroup(true);
    Step(1.0 / 30.0); // the toggles' Start: their check marks shown as their values stand
    Toggle* a = m_Toggles[0];
    a->set_isOn(true);
    EXPECT_EQ(CheckAlpha(a), 1.0f) << "None";
    a->toggleTransition = Toggle::ToggleTransition::Fade;
    m_Clock->SetTimeScale(0.0f);
    a->set_isOn(false);
    EXPECT_NEAR(CheckAlpha(a), 2.0f / 3.0f, 1e-4f) << "the first step runs at once";
    std::vector<float> alphas;
    for (int frame = 0; frame < 4; ++frame)
    {
        Step(1.0 / 30.0);
        alphas.push_back(CheckAlpha(a));
    }
    // A third of the way at each frame of 1/30 s, though the game is paused.
    EXPECT_NEAR(alphas[0], 1.0f / 3.0f, 1e-4f);
    EXPECT_EQ(alphas[1], 0.0f) << "gone after 0.1 s of real time";
    EXPECT_EQ(alphas[3], 0.0f);
}

// ---- Sliders and scroll bars --------------------------------------------------------------------

using OrmelEngine::Vector2;
using OrmelEngine::UI::Scrollbar;
using OrmelEngine::UI::Slider;
using OrmelEngine::UI::SliderDirection;

// Controls 200 x 20 in the middle of an 800 x 600 overlay: the screen point (400, 300) is the
// control's centre, and canvas units are pixels.
class ValueControls : public Controls
{
protected:
    ValueControls()
    {
        if (GetScreenManagerPtr() == nullptr)
            CreateScreenManager();
        static_cast<ScreenManagerIPhone&>(GetScreenManager()).SetShellSize(800, 600);
        Frame();
    }
    // The control with an area of its own size holding a part (the fill or handle) of the size.
    template <class T>
    T* Bar(const char* name, Vector2f partSize, OrmelEngine::RectTransform** part)
    {
        Ormel::GameObject* made = Make(name, m_Root, {uitest::PlainGraphic::StaticClass(), T::StaticClass(),
                                                       ControlListener::StaticClass()},
                                       Vector2f(200, 20));
        made->GetTransform()->SetWorldPosition(Vector3f(400.0f, 300.0f, 0.0f));
        Ormel::GameObject* area = Make("area", made, {}, Vector2f(200, 20));
        Ormel::GameObject* piece = Make("part", area, {}, partSize);
        *part = static_cast<OrmelEngine::RectTransform*>(ScriptObjectFor(piece->GetTransform()));
        return Script<T>(made);
    }
    static void ListenForFloats(OrmelEngine::Events::OrmelEventOf<float>* event, Selectable* control)
    {
        event->AddListener(brevix::NewDelegate<OrmelEngine::Events::OrmelActionOf<float>>(
            Listener(control), brevix::ClassFindMethod(ControlListener::StaticClass(), "Moved", 1)));
    }
    ES::PointerEventData* At(float x, float y, Button_ button = Button_::Left)
    {
        ES::PointerEventData* data = Pointer(button);
        data->set_position(Vector2{x, y});
        return data;
    }
};

TEST_F(ValueControls, SliderValuesClampRoundAndDriveTheFill)
{
    OrmelEngine::RectTransform* fill = nullptr;
    Slider* slider = Bar<Slider>("slider", Vector2f(0, 0), &fill);
    ListenForFloats(slider->get_onValueChanged(), slider);
    slider->set_fillRect(fill);
    slider->set_value(0.25f);
    EXPECT_FLOAT_EQ(fill->get_anchorMax().x, 0.25f);
    EXPECT_EQ(fill->get_anchorMin().x, 0.0f);
    EXPECT_EQ(Journaled(), "slider moved 0.25\n");

    // Minimum equal to maximum: nothing of the fill.
    slider->set_maxValue(0.0f);
    EXPECT_EQ(slider->get_normalizedValue(), 0.0f);
    EXPECT_EQ(fill->get_anchorMax().x, 0.0f);
    Journaled();

    // Minimum above maximum: below the minimum gives the minimum, above the maximum the maximum.
    slider->set_minValue(1.0f);
    struct Case
    {
        float input, stored;
    };
    for (const Case& c : {Case{-1.0f, 1.0f}, Case{2.0f, 0.0f}, Case{0.5f, 1.0f}})
    {
        slider->set_value(c.input);
        EXPECT_EQ(slider->m_Value, c.stored) << c.input;
    }

    // Whole numbers report stored halves away from zero; raising the minimum past the value
    // clamps it and says so.
    slider->m_MinValue = -10.0f;
    slider->m_MaxValue = 10.0f;
    slider->m_WholeNumbers = true;
    for (const Case& c : {Case{2.5f, 3.0f}, Case{-2.5f, -3.0f}, Case{2.4f, 2.0f}})
    {
        slider->m_Value = c.input;
        EXPECT_EQ(slider->get_value(), c.stored) << c.input;
    }
    slider->m_Value = 2.0f;
    Journaled();
    slider->set_minValue(4.0f);
    EXPECT_EQ(slider->get_value(), 4.0f);
    EXPECT_EQ(Journaled(), "slider moved 4\n");

    // On enabling, the stored value is clamped and rounded without a word.
    slider->set_enabled(false);
    slider->m_Value = 12.6f;
    slider->set_enabled(true);
    EXPECT_EQ(slider->m_Value, 10.0f);
    EXPECT_EQ(Journaled(), "");

    // A filled image keeps its anchors full and shows the value by its fill amount.
    auto* fillObject = static_cast<Ormel::GameObject*>(PPtrToObject(fill->get_gameObject()->GetInstanceID()));
    Ormel::GameObject* filledObject = Make("filled", fillObject->GetTransform()->GetParent()->GetGameObject(),
                                           {OrmelEngine::UI::Image::StaticClass()}, Vector2f(0, 0));
    auto* filled = Script<OrmelEngine::UI::Image>(filledObject);
    filled->set_type(OrmelEngine::UI::ImageType::Filled);
    slider->set_fillRect(static_cast<OrmelEngine::RectTransform*>(ScriptObjectFor(filledObject->GetTransform())));
    slider->set_value(5.0f);
    EXPECT_FLOAT_EQ(filled->get_fillAmount(), (5.0f - 4.0f) / 6.0f);
    EXPECT_EQ(slider->get_fillRect()->get_anchorMax().x, 1.0f);
    EXPECT_EQ(slider->get_fillRect()->get_anchorMin().x, 0.0f);
}

TEST_F(ValueControls, SliderPressesDragsAndMoves)
{
    OrmelEngine::RectTransform* handle = nullptr;
    Slider* slider = Bar<Slider>("slider", Vector2f(20, 20), &handle);
    slider->set_handleRect(handle);
    slider->set_value(0.5f);
    Frame();

    // On the handle (5 pixels right of its middle): the value stays, and the drag keeps the grab.
    Down(slider, At(405, 300));
    EXPECT_EQ(slider->get_value(), 0.5f);
    Send<ES::IDragHandler>(slider, At(455, 300), ES::ExecuteEvents::get_dragHandler());
    EXPECT_FLOAT_EQ(slider->get_value(), 0.75f);
    // Beside it: straight to the pointer.
    Down(slider, At(350, 300));
    EXPECT_FLOAT_EQ(slider->get_value(), 0.25f);
    Down(slider, At(480, 300, Button_::Right));
    EXPECT_FLOAT_EQ(slider->get_value(), 0.25f) << "only the left button";
    ES::PointerEventData* potential = At(350, 300);
    Send<ES::IInitializePotentialDragHandler>(slider, potential, ES::ExecuteEvents::get_initializePotentialDrag());
    EXPECT_FALSE(potential->get_useDragThreshold());

    // Moves: along the axis in automatic navigation the value steps; an explicit neighbour takes
    // the move; up always navigates.
    Selectable* above = Control<Selectable>("above");
    Selectable* right = Control<Selectable>("right");
    Native(above)->GetTransform()->SetWorldPosition(Vector3f(400.0f, 400.0f, 0.0f));
    Native(right)->GetTransform()->SetWorldPosition(Vector3f(700.0f, 300.0f, 0.0f));
    m_System->SetSelectedGameObject(slider->get_gameObject());
    ES::AxisEventData* move = ES::AxisEventData::Create(m_System);
    move->set_moveDir(ES::MoveDirection::Right);
    Send<ES::IMoveHandler>(slider, move, ES::ExecuteEvents::get_moveHandler());
    EXPECT_FLOAT_EQ(slider->get_value(), 0.35f);
    EXPECT_EQ(Selected(), slider->get_gameObject());
    move->set_moveDir(ES::MoveDirection::Up);
    Send<ES::IMoveHandler>(slider, move, ES::ExecuteEvents::get_moveHandler());
    EXPECT_EQ(Selected(), above->get_gameObject());
    EXPECT_FLOAT_EQ(slider->get_value(), 0.35f);
    Navigation exact = slider->get_navigation();
    exact.m_Mode = Navigation::Mode::Explicit;
    exact.m_SelectOnRight = right;
    slider->set_navigation(exact);
    m_System->SetSelectedGameObject(slider->get_gameObject());
    move->set_moveDir(ES::MoveDirection::Right);
    Send<ES::IMoveHandler>(slider, move, ES::ExecuteEvents::get_moveHandler());
    EXPECT_EQ(Selected(), right->get_gameObject());
    EXPECT_FLOAT_EQ(slider->get_value(), 0.35f);
}

TEST_F(ValueControls, ScrollbarStepsSnapTheReportedValueAndSizeOneStopsDragging)
{
    OrmelEngine::RectTransform* handle = nullptr;
    Scrollbar* bar = Bar<Scrollbar>("bar", Vector2f(0, 0), &handle);
    EXPECT_EQ(bar->get_value(), 1.0f);
    EXPECT_FLOAT_EQ(bar->get_size(), 0.2f);
    bar->set_handleRect(handle);
    EXPECT_FLOAT_EQ(handle->get_anchorMin().x, 0.8f) << "a new bar's handle at the far end";
    EXPECT_EQ(handle->get_anchorMax().x, 1.0f);
    ListenForFloats(bar->get_onValueChanged(), bar);

    bar->set_numberOfSteps(5);
    Journaled();
    std::string reported;
    for (float input : {0.0f, 0.1f, 0.3f, 0.4f, 0.6f, 0.9f, 1.0f})
    {
        bar->set_value(input);
        reported += std::to_string(bar->get_value()).substr(0, 4) + " ";
    }
    EXPECT_EQ(reported, "0.00 0.00 0.25 0.50 0.50 1.00 1.00 ");
    bar->set_value(0.3f);
    EXPECT_FLOAT_EQ(bar->m_Value, 0.3f);
    EXPECT_FLOAT_EQ(bar->get_value(), 0.25f);
    // Stored 0.25, set to 0.26: the old stored value equals the new snapped one, so nothing is said.
    bar->m_Value = 0.25f;
    Journaled();
    bar->set_value(0.26f);
    EXPECT_EQ(Journaled(), "");
    EXPECT_FLOAT_EQ(bar->m_Value, 0.26f);

    // One step is continuous.
    bar->set_numberOfSteps(1);
    bar->set_value(0.3f);
    EXPECT_FLOAT_EQ(bar->get_value(), 0.3f);

    // Size 1: the handle fills the bar, and dragging has no length to move along.
    bar->set_size(1.0f);
    EXPECT_EQ(handle->get_anchorMin().x, 0.0f);
    EXPECT_EQ(handle->get_anchorMax().x, 1.0f);
    Send<ES::IBeginDragHandler>(bar, At(400, 300), ES::ExecuteEvents::get_beginDragHandler());
    Send<ES::IDragHandler>(bar, At(480, 300), ES::ExecuteEvents::get_dragHandler());
    EXPECT_FLOAT_EQ(bar->get_value(), 0.3f);
    // With room to move, a drag from the handle's middle carries the handle along.
    bar->set_size(0.5f);
    Frame();
    Send<ES::IBeginDragHandler>(bar, At(385, 300), ES::ExecuteEvents::get_beginDragHandler());
    Send<ES::IDragHandler>(bar, At(435, 300), ES::ExecuteEvents::get_dragHandler());
    EXPECT_NEAR(bar->get_value(), 0.8f, 1e-5f);
}

TEST_F(ValueControls, HoldingBesideTheHandlePagesUntilItReachesThePointer)
{
    OrmelEngine::RectTransform* handle = nullptr;
    Scrollbar* bar = Bar<Scrollbar>("bar", Vector2f(0, 0), &handle);
    bar->set_handleRect(handle);
    bar->set_value(0.0f);
    Frame();

    // A right-button press: no repeat, no change.
    Down(bar, At(480, 300, Button_::Right));
    for (int frame = 0; frame < 3; ++frame)
        Step(1.0 / 30.0);
    EXPECT_EQ(bar->get_value(), 0.0f);
    EXPECT_EQ(bar->m_PointerDownRepeat, nullptr);

    // Held at the bar's middle: a page of 0.2 a frame until the handle (a fifth of the bar, at
    // 0.8 of the value) covers the pointer, short of the end.
    ES::PointerEventData* held = At(400, 300);
    Down(bar, held);
    std::string values;
    for (int frame = 0; frame < 7; ++frame)
    {
        values += std::to_string(bar->get_value()).substr(0, 3) + " ";
        Frame();
        Step(1.0 / 30.0);
    }
    EXPECT_EQ(values, "0.2 0.4 0.4 0.4 0.4 0.4 0.4 ") << "the handle reached the pointer and stays";
    Up(bar, held);
    Step(1.0 / 30.0);
    EXPECT_EQ(bar->m_PointerDownRepeat, nullptr) << "the repeat ended with the release";
}

// ---- Scroll rects -------------------------------------------------------------------------------

using OrmelEngine::UI::ScrollRect;
using Movement = ScrollRect::MovementType;

// A 200 x 200 view in the middle of the screen over content 200 x 400 whose top (pivot at its
// top) meets the view's top: view space runs from -100 to 100 on both axes.
class ScrollRects : public ValueControls
{
protected:
    ScrollRect* View(Movement movement, Vector2f contentSize = Vector2f(200, 400))
    {
        Ormel::GameObject* view = Make("view", m_Root, {ScrollRect::StaticClass()}, Vector2f(200, 200));
        view->GetTransform()->SetWorldPosition(Vector3f(400.0f, 300.0f, 0.0f));
        Ormel::GameObject* content = Make("content", view, {}, contentSize);
        m_Content = static_cast<OrmelEngine::RectTransform*>(ScriptObjectFor(content->GetTransform()));
        m_Content->set_pivot(Vector2{0.5f, 1.0f});
        m_Content->set_anchoredPosition(Vector2{0.0f, 100.0f});
        ScrollRect* scroll = Script<ScrollRect>(view);
        scroll->set_content(m_Content);
        scroll->set_movementType(movement);
        scroll->set_horizontal(false);
        Frame();
        return scroll;
    }
    float Top() { return m_Content->get_anchoredPosition().y; }
    void Drag(ScrollRect* scroll, float fromY, float toY)
    {
        Send<ES::IBeginDragHandler>(scroll, At(400, fromY), ES::ExecuteEvents::get_beginDragHandler());
        Send<ES::IDragHandler>(scroll, At(400, toY), ES::ExecuteEvents::get_dragHandler());
    }
    void EndDrag(ScrollRect* scroll)
    {
        Send<ES::IEndDragHandler>(scroll, At(400, 0), ES::ExecuteEvents::get_endDragHandler());
    }
    void Wheel(ScrollRect* scroll, Vector2 delta)
    {
        ES::PointerEventData* data = At(400, 300);
        data->set_scrollDelta(delta);
        Send<ES::IScrollHandler>(scroll, data, ES::ExecuteEvents::get_scrollHandler());
    }
    void Late(ScrollRect* scroll, int frames)
    {
        for (int frame = 0; frame < frames; ++frame)
        {
            Step(1.0 / 30.0);
            scroll->LateUpdate();
        }
    }

    OrmelEngine::RectTransform* m_Content = nullptr;
};

TEST_F(ScrollRects, InertiaDecaysByTheRateEachSecondAndStopsBelowOneUnit)
{
    ScrollRect* scroll = View(Movement::Unrestricted);
    scroll->set_velocity(Vector2{0.0f, 1000.0f});
    Late(scroll, 30);
    EXPECT_NEAR(scroll->get_velocity().y, 135.0f, 0.5f) << "after one second";
    const float moved = Top() - 100.0f;
    EXPECT_GT(moved, 300.0f);
    EXPECT_LT(moved, 1000.0f);
    Late(scroll, 90);
    EXPECT_EQ(scroll->get_velocity().y, 0.0f) << "stopped once below 1";
    const float stopped = Top();
    Late(scroll, 3);
    EXPECT_EQ(Top(), stopped);
}

TEST_F(ScrollRects, ElasticDragsRubberBandAndSpringBack)
{
    ScrollRect* scroll = View(Movement::Elastic);
    // One view length down past the top edge shows about 0.355 of it.
    Drag(scroll, 300, 100);
    EXPECT_NEAR(100.0f - Top(), 200.0f * (1.0f - 1.0f / 1.55f), 0.01f);
    EXPECT_NEAR(100.0f - Top(), 0.355f * 200.0f, 0.1f);
    EndDrag(scroll);
    // Released, it springs back towards the edge, critically damped with the elasticity (0.1 s)
    // as its smoothing time: never past it. The tops after each 1/30 s frame, from 29.0323 at
    // rest, stepped apart from the code in double precision with the damping formula.
    struct Sample
    {
        int frame;
        float top;
    };
    const Sample samples[] = {{1, 39.3323f}, {2, 56.4354f}, {3, 71.2706f}, {5, 89.0825f},
                              {10, 99.3143f}, {20, 99.9984f}, {30, 100.0f}};
    float previous = Top();
    int frame = 0;
    for (const Sample& sample : samples)
        while (frame < sample.frame)
        {
            Late(scroll, 1);
            ++frame;
            EXPECT_GE(Top(), previous - 1e-3f);
            EXPECT_LE(Top(), 100.0f + 1e-3f);
            previous = Top();
            if (frame == sample.frame)
            {
                EXPECT_NEAR(Top(), sample.top, 0.01f) << "frame " << frame;
            }
        }
}

TEST_F(ScrollRects, ClampedMovementNeverLeavesAGap)
{
    ScrollRect* scroll = View(Movement::Clamped);
    Drag(scroll, 300, 100);
    EXPECT_FLOAT_EQ(Top(), 100.0f) << "a drag past the top stops at it";
    Drag(scroll, 300, 700);
    EXPECT_FLOAT_EQ(Top(), 300.0f) << "a drag past the bottom stops with the bottom at the view's";
    EndDrag(scroll);
    Wheel(scroll, Vector2{0.0f, -500.0f});
    EXPECT_FLOAT_EQ(Top(), 300.0f);
    Wheel(scroll, Vector2{0.0f, 50.0f});
    EXPECT_FLOAT_EQ(Top(), 250.0f) << "the wheel counts down as positive";
    scroll->set_velocity(Vector2{0.0f, -5000.0f});
    for (int frame = 0; frame < 30; ++frame)
    {
        Late(scroll, 1);
        EXPECT_GE(Top(), 100.0f - 1e-3f);
    }
}

TEST_F(ScrollRects, SmallContentWheelsPositionsBarsAndRebuilds)
{
    // Content smaller than the view with pivot (0.5, 1): it settles with its top at the view's top.
    ScrollRect* small = View(Movement::Elastic, Vector2f(200, 120));
    m_Content->set_anchoredPosition(Vector2{0.0f, 40.0f});
    Late(small, 60);
    EXPECT_NEAR(Top(), 100.0f, 0.5f);
    // Reading the position takes no room to move as either end: 0 or 1, never between.
    const float position = small->get_verticalNormalizedPosition();
    EXPECT_TRUE(position == 0.0f || position == 1.0f) << position;
    DestroyObjectHighLevel(Native(small));

    // A vertical-only view scrolls the larger sideways wheel movement vertically, with its sign.
    ScrollRect* scroll = View(Movement::Unrestricted);
    Wheel(scroll, Vector2{-30.0f, 10.0f});
    EXPECT_FLOAT_EQ(Top(), 70.0f);
    EXPECT_EQ(m_Content->get_anchoredPosition().x, 0.0f);

    // A normalised position within 0.01 of the current one changes nothing, the velocity kept.
    scroll->set_verticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(Top(), 200.0f);
    scroll->set_velocity(Vector2{0.0f, 40.0f});
    scroll->set_normalizedPosition(Vector2{scroll->get_horizontalNormalizedPosition(), 0.5f + 0.00004f});
    EXPECT_FLOAT_EQ(Top(), 200.0f);
    EXPECT_EQ(scroll->get_velocity().y, 40.0f);

    // A bound scroll bar with steps snaps the content to them.
    OrmelEngine::RectTransform* handle = nullptr;
    Scrollbar* bar = Bar<Scrollbar>("bar", Vector2f(0, 0), &handle);
    bar->set_handleRect(handle);
    bar->set_direction(SliderDirection::BottomToTop);
    bar->set_numberOfSteps(3);
    scroll->set_verticalScrollbar(bar);
    scroll->set_verticalNormalizedPosition(0.3f);
    scroll->UpdateScrollbars(Vector2{0.0f, 0.0f});
    EXPECT_FLOAT_EQ(bar->get_value(), 0.5f);
    EXPECT_NEAR(scroll->get_verticalNormalizedPosition(), 0.5f, 1e-4f) << "the snapped value carried back";
    EXPECT_FLOAT_EQ(bar->get_size(), 0.5f);

    // Disabled and enabled again: the next scroll forces a canvas update, whose post-layout
    // rebuild marks the layout rebuilt.
    scroll->set_enabled(false);
    scroll->set_enabled(true);
    EXPECT_FALSE(scroll->m_HasRebuiltLayout);
    Wheel(scroll, Vector2{0.0f, 0.0f});
    EXPECT_TRUE(scroll->m_HasRebuiltLayout);

    // Without content nothing moves.
    scroll->set_content(nullptr);
    scroll->set_velocity(Vector2{0.0f, 500.0f});
    const float before = Top();
    Late(scroll, 3);
    Wheel(scroll, Vector2{0.0f, 30.0f});
    EXPECT_EQ(Top(), before);
}
} // namespace controltest
