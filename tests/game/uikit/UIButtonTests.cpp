// The kit's buttons on real game objects: the colour button's defaults and where its normal
// colour comes from, its states under touch and mouse, enabling through the collider, the
// default colour and the engine sprite set mid-press, disabling mid-tween; the button's click
// list with `current` guarding nested and throwing clicks; the image button's sprite swaps.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "game/GameScripts.h"
#include "game/uikit/UI2DSprite.h"
#include "game/uikit/UIAtlas.h"
#include "game/uikit/UIButton.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UISprite.h"
#include "game/uikit/UITweens.h"
#include "platform/script_runtime/Exception.h"
#include "scriptapi/Graphics/Light.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/Texture.h"
#include "scriptapi/Physics/PhysicsComponents.h"
#include "support/GameProcess.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace buttontest
{
using Game::UIButton;
using Game::UIButtonColor;
using State = Game::UIButtonColorState;
using Scheme = Game::UICameraControlScheme;
using OrmelEngine::Color;
using OrmelEngine::GameObject;

::testing::AssertionResult Near(Color a, Color b)
{
    // Finer than one step of an 8-bit channel, 1/255 or about 0.0039, so a colour off by a single
    // step still fails.
    const float e = 1e-4f;
    if (std::abs(a.r - b.r) < e && std::abs(a.g - b.g) < e && std::abs(a.b - b.b) < e && std::abs(a.a - b.a) < e)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.r << ", " << a.g << ", " << a.b << ", " << a.a << ") is not ("
                                         << b.r << ", " << b.g << ", " << b.b << ", " << b.a << ")";
}

// A click list's handler: counts its calls and, by mode, clicks another button from inside the
// list (1) or throws (2).
struct ButtonProbe : OrmelEngine::BrevixBehaviour
{
    int32_t clicks;
    // With 0 the handler only counts and records.
    int32_t mode;
    // Used without a null check, so it must be set before mode becomes 1.
    UIButton* other;
    // The value of UIButton::current during the latest call. It is kept here because current is
    // null again by the time the click returns to the test.
    UIButton* seenCurrent;
    void Clicked()
    {
        // Counted before the mode is acted on, so a call that throws is included in the total.
        ++clicks;
        seenCurrent = UIButton::current;
        if (mode == 1)
            other->get_gameObject()->SendMessage(brevix::Intern(u"OnClick"));
        if (mode == 2)
            brevix::Raise(brevix::InvalidOperationException::StaticClass(), "a failing click handler");
    }
    BREVIX_CLASS(ButtonProbe)
};

// Fixture for the button tests. The buttons read the static members of UICamera and UIButton, so
// SetUp and TearDown both put these into a known state and each test changes only what its case
// needs.
class Buttons : public UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        // While current is set, a click does not run its list, so a value left over from another
        // test would silence the clicks of this one.
        UIButton::current = nullptr;
        // UICamera is the alias declared further down in the class. Member function bodies are
        // compiled as if the class were complete, so they may use it here.
        UICamera::currentScheme = Scheme::Touch;
        UICamera::hoveredObject = nullptr;
        // A new touch for each test, so no pressed or current object carries over. The handlers
        // see it through currentTouch, while the tests change it through the member.
        touch = Game::NewObject<UICamera::MouseOrTouch>();
        UICamera::currentTouch = touch;
    }
    void TearDown() override
    {
        // The statics are cleared before the base class tears down, so that none of them still
        // refers to an object of this test afterwards.
        UICamera::currentTouch = nullptr;
        UICamera::hoveredObject = nullptr;
        UICamera::currentScheme = Scheme::Touch;
        UIButton::current = nullptr;
        UIKitTest::TearDown();
    }
    using UICamera = Game::UICamera;

    // A button of type T on a 40 x 40 widget of the colour, with a box collider unless told not to.
    template <class T>
    T* MakeButton(const std::string& name, Color color = Color{0.2f, 0.4f, 0.6f, 1.0f}, bool collider = true)
    {
        // The order of the components matters: the button initialises as it is added and takes its
        // normal colour from the widget, so the widget and its colour must be there first. The
        // collider also comes before it, because the button's enabled state depends on the
        // collider.
        GameObject* go = MakeObject(name);
        auto* w = go->AddComponent<FillingWidget>();
        w->SetDimensions(40, 40);
        w->set_color(color);
        if (collider)
            go->AddComponent<OrmelEngine::BoxCollider>();
        return go->AddComponent<T>();
    }
    // Only for a button that has initialised on a widget, since mWidget is used without a check.
    // It gives the colour on display now, which in the middle of a tween is neither the start nor
    // the target.
    static Color Shown(UIButtonColor* b) { return b->mWidget->get_color(); }
    // Frames until the colour tweens (0.2 s) have run out.
    static void Settle()
    {
        // 15 frames of 0.02 s make 0.3 s, which leaves 0.1 s to spare after a 0.2 s tween.
        for (int i = 0; i < 15; ++i)
            ormel::support::RunFrame(0.02);
    }
    // The same object as UICamera::currentTouch during a test. Its pressed member says on which
    // object the press began, and some handlers ignore events whose press began elsewhere.
    Game::UICamera::MouseOrTouch* touch = nullptr;
};

TEST_F(Buttons, DefaultsAndTheNormalColourComeFromTheWidgetTheMaterialOrTheLight)
{
    // The widget is added before the colour button, so that the button finds something to tint as
    // it wakes.
    auto* fresh = MakeObject("Fresh")->AddComponent<FillingWidget>()->get_gameObject()->AddComponent<UIButtonColor>();
    EXPECT_TRUE(Near(fresh->hover, Color{225 / 255.0f, 200 / 255.0f, 150 / 255.0f, 1.0f}));
    EXPECT_TRUE(Near(fresh->pressed, Color{183 / 255.0f, 163 / 255.0f, 123 / 255.0f, 1.0f}));
    EXPECT_TRUE(Near(fresh->disabledColor, Color{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_FLOAT_EQ(fresh->duration, 0.2f);

    UIButtonColor* onWidget = MakeButton<UIButtonColor>("Widget", Color{0.1f, 0.2f, 0.3f, 1.0f});
    EXPECT_TRUE(onWidget->mInitDone) << "initialised when it woke";
    EXPECT_TRUE(Near(onWidget->get_defaultColor(), Color{0.1f, 0.2f, 0.3f, 1.0f}));

    // The kit's shaders are added before a material asks for one of them by name.
    AddKitShaders();
    GameObject* rendered = MakeObject("Rendered");
    auto* renderer = rendered->AddComponent<OrmelEngine::MeshRenderer>();
    OrmelEngine::Material* mat = MakeMaterial("Unlit/Transparent Colored");
    mat->set_color(Color{0.7f, 0.1f, 0.1f, 1.0f});
    renderer->set_sharedMaterial(mat);
    // Added last, after the material has its colour and the renderer has the material, because the
    // default colour is taken from what the object holds at that point.
    auto* onMaterial = rendered->AddComponent<UIButtonColor>();
    EXPECT_TRUE(Near(onMaterial->get_defaultColor(), Color{0.7f, 0.1f, 0.1f, 1.0f}));

    GameObject* lit = MakeObject("Lit");
    lit->AddComponent<OrmelEngine::Light>()->set_color(Color{0.3f, 0.9f, 0.3f, 1.0f});
    auto* onLight = lit->AddComponent<UIButtonColor>();
    EXPECT_TRUE(Near(onLight->get_defaultColor(), Color{0.3f, 0.9f, 0.3f, 1.0f}));

    // Nothing to tint: inert, and tried again at the next handler.
    GameObject* bare = MakeObject("Bare");
    // The object has no widget, renderer or light yet, so initialisation finds no target and
    // mInitDone stays false.
    auto* inert = bare->AddComponent<UIButtonColor>();
    EXPECT_FALSE(inert->mInitDone);
    EXPECT_EQ(inert->tweenTarget, nullptr);
    inert->OnHover(true);
    EXPECT_EQ(inert->get_state(), State::Normal) << "a hover does nothing without a target";
    // The ignored hover must not leave a tween component behind either.
    EXPECT_EQ(bare->GetComponent<Game::TweenColor>(), nullptr);
    bare->AddComponent<FillingWidget>()->set_color(Color{1, 1, 1, 1});
    // The same call as before, but now there is a widget: the handler first completes the
    // initialisation, with the object itself as tween target, and then goes to Hover.
    inert->OnHover(true);
    EXPECT_TRUE(inert->mInitDone);
    EXPECT_EQ(inert->tweenTarget, bare);
    EXPECT_EQ(inert->get_state(), State::Hover);
}

TEST_F(Buttons, UnderTouchAReleaseReturnsToNormalWhileTheMouseOverTheButtonReturnsToHover)
{
    struct Case
    {
        Scheme scheme;
        bool hovered;
        State afterRelease;
    };
    // The scheme is decisive, not only the hovered object. Touch returns to Normal even with the
    // button hovered, the mouse follows hoveredObject, and the controller returns to Hover with
    // nothing hovered at all.
    for (const Case c : {Case{Scheme::Touch, true, State::Normal}, Case{Scheme::Mouse, true, State::Hover},
                         Case{Scheme::Mouse, false, State::Normal}, Case{Scheme::Controller, false, State::Hover}})
    {
        UIButton* b = MakeButton<UIButton>("Button");
        GameObject* go = b->get_gameObject();
        UICamera::currentScheme = c.scheme;
        UICamera::hoveredObject = c.hovered ? go : nullptr;
        // Pressed and current are the same object, so the release counts as one over the button on
        // which the press began.
        touch->pressed = go;
        touch->current = go;
        b->OnPress(true);
        EXPECT_EQ(b->get_state(), State::Pressed);
        Settle();
        EXPECT_TRUE(Near(Shown(b), b->pressed)) << "the pressed colour after its tween";
        // The release's event is of the case's scheme (frames between may have set another).
        UICamera::currentScheme = c.scheme;
        b->OnPress(false);
        EXPECT_EQ(b->get_state(), c.afterRelease) << (int)c.scheme << " hovered " << c.hovered;
        // Enabling again: under touch nothing is highlighted, so it shows Normal.
        b->mState = State::Hover;
        // The state was just forced to Hover, so a result of Normal shows that enabling works the
        // state out anew instead of keeping it.
        b->OnEnable();
        // Narrower than the rule for a release: in the controller case the release gave Hover, but
        // hoveredObject is null, so enabling gives Normal.
        const bool highlighted = c.scheme == Scheme::Mouse && c.hovered;
        EXPECT_EQ(b->get_state(), highlighted ? State::Hover : State::Normal);
        // Each case removes its button, so the next one starts without the objects of the last.
        DestroyMade();
    }
}

TEST_F(Buttons, AButtonWithItsColliderOffShowsDisabledAtOnceAndIsEnabledTurnsItOn)
{
    GameObject* go = MakeObject("Off");
    go->AddComponent<FillingWidget>()->set_color(Color{0.2f, 0.4f, 0.6f, 1.0f});
    // Switched off before the button is added, so the button meets a disabled collider from the
    // start.
    go->AddComponent<OrmelEngine::BoxCollider>()->set_enabled(false);
    auto* b = go->AddComponent<UIButton>();
    ormel::support::RunFrame(0.02);
    EXPECT_FALSE(b->CallGetIsEnabled());
    EXPECT_EQ(b->get_state(), State::Disabled);
    EXPECT_TRUE(Near(Shown(b), b->disabledColor)) << "at once, no tween";
    // The tween component is there but not running, which is how a colour shown at once differs
    // from one being tweened to.
    EXPECT_FALSE(go->GetComponent<Game::TweenColor>()->get_enabled());

    // A new default colour while Disabled changes nothing visible.
    b->set_defaultColor(Color{1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(b->get_state(), State::Disabled);
    EXPECT_FALSE(go->GetComponent<Game::TweenColor>()->get_enabled());
    EXPECT_TRUE(Near(Shown(b), b->disabledColor));

    // For a button with a collider, this setter enables the collider and brings the state back
    // from Disabled to Normal.
    b->CallSetIsEnabled(true);
    EXPECT_TRUE(go->GetComponent<OrmelEngine::BoxCollider>()->get_enabled());
    EXPECT_EQ(b->get_state(), State::Normal);
    EXPECT_TRUE(go->GetComponent<Game::TweenColor>()->get_enabled()) << "it tweens to Normal";
    Settle();
    EXPECT_TRUE(Near(Shown(b), Color{1.0f, 0.0f, 0.0f, 1.0f})) << "the normal colour is the new default";

    // The default colour set while hovered puts the hover colour up again.
    UICamera::currentScheme = Scheme::Mouse;
    b->OnHover(true);
    Settle();
    b->set_defaultColor(Color{0.0f, 1.0f, 0.0f, 1.0f});
    auto* tc = go->GetComponent<Game::TweenColor>();
    EXPECT_TRUE(tc->get_enabled());
    // The tween heads for the hover colour and not for the new default, because the button is
    // still in the Hover state.
    EXPECT_TRUE(Near(tc->to, b->hover));

    // Without any collider only the behaviour is switched.
    UIButton* plain = MakeButton<UIButton>("Plain", Color{1, 1, 1, 1}, false);
    EXPECT_FALSE(plain->CallGetIsEnabled()) << "no collider, nothing to touch";
    // The behaviour is turned off first, so that the setter has a visible effect to check.
    plain->set_enabled(false);
    plain->CallSetIsEnabled(true);
    EXPECT_TRUE(plain->get_enabled());
    // The setter must not add a collider to make the button touchable.
    EXPECT_EQ(plain->GetComponent<OrmelEngine::Collider>(), nullptr);
}

TEST_F(Buttons, DisablingTheComponentSnapsToNormalAndStopsItsTween)
{
    UIButton* b = MakeButton<UIButton>("Button");
    // Taken before the press, as the reference for the colour that disabling has to bring back.
    const Color normal = b->get_defaultColor();
    touch->pressed = b->get_gameObject();
    b->OnPress(true);
    // 0.05 s is a quarter of the 0.2 s tween, so the colour is between normal and pressed.
    ormel::support::RunFrame(0.05);
    auto* tc = b->GetComponent<Game::TweenColor>();
    ASSERT_TRUE(tc->get_enabled());
    EXPECT_FALSE(Near(Shown(b), normal)) << "mid-tween";
    b->set_enabled(false);
    // No frame runs between disabling and these checks, so the state, the tween and the colour all
    // have to be settled within set_enabled itself.
    EXPECT_EQ(b->get_state(), State::Normal);
    EXPECT_FALSE(tc->get_enabled());
    EXPECT_TRUE(Near(Shown(b), normal));
    ormel::support::RunFrame(0.05);
    EXPECT_TRUE(Near(Shown(b), normal)) << "nothing moves it afterwards";
}

TEST_F(Buttons, AnEngineSpriteSetWhilePressedShowsAtTheNextReturnToNormal)
{
    auto* tex = brevix::New<OrmelEngine::Texture2D>();
    tex->ctor_size(32, 32);
    // Instance IDs put into m_Made hand the objects to the fixture's clean-up; the sprites made
    // below are entered in the same way.
    m_Made.push_back(tex->GetInstanceID());
    auto sprite = [&](float x) {
        // Sprite without a namespace is the engine's native class. ScriptObjectFor gives the
        // script object that stands for it, and that is what the widget and button take.
        auto* s = static_cast<Sprite*>(CreateObjectOfClass(kClassSprite, 0, kMemBaseObject, kCreateObjectDefault));
        m_Made.push_back(s->GetInstanceID());
        s->SetRect(Rectf(0, 0, 8, 8));
        s->GetRenderData().texture = PPtr<Texture2D>::FromInstanceID(tex->GetInstanceID());
        // The three sprites are 8-wide strips at x = 0, 8 and 16, so the last ends at 24, within
        // the 32-wide texture.
        s->GetRenderData().textureRect = Rectf(x, 0, 8, 8);
        return static_cast<OrmelEngine::Sprite*>(ScriptObjectFor(s));
    };
    OrmelEngine::Sprite* normal = sprite(0);
    OrmelEngine::Sprite* down = sprite(8);
    OrmelEngine::Sprite* replaced = sprite(16);
    GameObject* go = MakeObject("Sprite Button");
    auto* widget = go->AddComponent<Game::UI2DSprite>();
    widget->set_sprite2D(normal);
    go->AddComponent<OrmelEngine::BoxCollider>();
    // Added after the widget has its sprite, because the button takes its normal sprite from what
    // the widget shows.
    auto* b = go->AddComponent<UIButton>();
    b->pressedSprite2D = down;
    EXPECT_EQ(b->get_normalSprite2D(), normal);

    touch->pressed = go;
    b->OnPress(true);
    EXPECT_EQ(widget->get_sprite2D(), down);
    b->set_normalSprite2D(replaced);
    EXPECT_EQ(widget->get_sprite2D(), down) << "only recorded while pressed";
    b->OnPress(false);
    // The release puts up the sprite recorded during the press, not the one that was showing
    // before it. No frame is needed, since sprites are swapped at once and not tweened.
    EXPECT_EQ(widget->get_sprite2D(), replaced);
    // While the normal look shows, a new one shows at once.
    b->set_normalSprite2D(normal);
    EXPECT_EQ(widget->get_sprite2D(), normal);
}

TEST_F(Buttons, AClickListCausingAnotherClickRunsOnlyItselfAndAThrowingHandlerLeavesCurrentClear)
{
    UIButton* first = MakeButton<UIButton>("First");
    UIButton* second = MakeButton<UIButton>("Second");
    auto* a = MakeObject("Probe A")->AddComponent<ButtonProbe>();
    auto* b = MakeObject("Probe B")->AddComponent<ButtonProbe>();
    Game::EventDelegate::Add(first->onClick, a, brevix::Intern(u"Clicked"));
    Game::EventDelegate::Add(second->onClick, b, brevix::Intern(u"Clicked"));
    a->mode = 1;
    a->other = second;
    // The handler in the first list sends OnClick to the second button while current is still the
    // first. The second button sees that current is set and skips its own list.
    first->OnClick();
    EXPECT_EQ(a->clicks, 1);
    EXPECT_EQ(a->seenCurrent, first);
    EXPECT_EQ(b->clicks, 0) << "the second list does not run inside the first";
    EXPECT_EQ(UIButton::current, nullptr);
    // Clicked on its own the same button does run its list, so the earlier zero came from the
    // nesting and not from a faulty set-up.
    second->OnClick();
    EXPECT_EQ(b->clicks, 1);

    // Not enabled: nothing runs.
    second->GetComponent<OrmelEngine::BoxCollider>()->set_enabled(false);
    second->OnClick();
    EXPECT_EQ(b->clicks, 1);

    // A throwing handler: the exception goes on (and, sent as a message, is logged) and the
    // next click runs again.
    a->mode = 2;
    EXPECT_THROW(first->OnClick(), brevix::ScriptException);
    // Current has to be cleared on the way out of a throwing handler too; otherwise later clicks
    // would be ignored.
    EXPECT_EQ(UIButton::current, nullptr);
    {
        // Sent as a message, the exception does not reach the test, so the recorder checks that
        // its text turns up in the log.
        LogRecorder log;
        first->get_gameObject()->SendMessage(brevix::Intern(u"OnClick"));
        EXPECT_NE(log.Texts().find("a failing click handler"), std::string::npos) << log.Texts();
    }
    EXPECT_EQ(UIButton::current, nullptr);
    a->mode = 0;
    first->OnClick();
    // Four calls in all: the nested click, the direct call that threw, the message that threw and
    // this last one.
    EXPECT_EQ(a->clicks, 4);
}

TEST_F(Buttons, AnImageButtonShowsOnlyNamesItsAtlasHoldsAndValidationFillsOnlyEmptyNames)
{
    Game::UIAtlas* atlas = MakeAtlas({"idle", "over", "down"});
    GameObject* go = MakeObject("Image Button");
    go->AddComponent<OrmelEngine::BoxCollider>();
    GameObject* child = MakeObject("Image");
    // The sprite sits below the button's object and is in place before the button is added,
    // because the button looks for its target when it is enabled.
    child->get_transform()->set_parent(go->get_transform());
    auto* sprite = child->AddComponent<Game::UISprite>();
    sprite->set_atlas(atlas);
    sprite->set_spriteName(Text("idle"));
    auto* button = go->AddComponent<Game::UIImageButton>();
    EXPECT_EQ(button->target, sprite) << "the first sprite below, found on enable";
    EXPECT_TRUE(button->pixelSnap);

    button->hoverSprite = Text("over");
    // Empty names are filled with the name the target sprite shows, "idle" here. This is why the
    // pressed and disabled names are set only afterwards.
    button->OnValidate();
    EXPECT_EQ(Utf8(button->normalSprite), "idle");
    EXPECT_EQ(Utf8(button->hoverSprite), "over") << "a name set stays";
    EXPECT_EQ(Utf8(button->pressedSprite), "idle");
    EXPECT_EQ(Utf8(button->disabledSprite), "idle");

    button->pressedSprite = Text("down");
    button->disabledSprite = Text("missing");
    button->OnPress(true);
    EXPECT_EQ(Utf8(sprite->get_spriteName()), "down");
    // With pixelSnap on, swapping the name also resizes the widget to the size of the atlas
    // sprite, which is 8 wide.
    EXPECT_EQ(sprite->get_width(), 8) << "made pixel perfect";
    button->OnPress(false);
    EXPECT_EQ(Utf8(sprite->get_spriteName()), "idle") << "under touch the release shows the normal name";
    button->set_isEnabled(false);
    EXPECT_EQ(Utf8(sprite->get_spriteName()), "idle") << "a name the atlas lacks changes nothing";
    button->OnHover(true);
    EXPECT_EQ(Utf8(sprite->get_spriteName()), "idle") << "a disabled button does not hover";
    // Hovering works again after this, so the ignored hover above was due to the disabled state
    // alone.
    button->set_isEnabled(true);
    button->OnHover(true);
    EXPECT_EQ(Utf8(sprite->get_spriteName()), "over");
}
TEST_F(Buttons, DragsReachTheButtonOnlyFromItsOwnPressOrWithDragHighlight)
{
    struct Case
    {
        bool ownPress;
        bool dragHighlight;
        State afterOver;
    };
    // In order: a drag whose press began elsewhere is ignored, one from the button's own press
    // counts, and with dragHighlight on even a drag without a pressed object counts.
    for (const Case c : {Case{false, false, State::Normal}, Case{true, false, State::Pressed},
                         Case{false, true, State::Pressed}})
    {
        UIButton* b = MakeButton<UIButton>("Button");
        b->dragHighlight = c.dragHighlight;
        touch->pressed = c.ownPress ? b->get_gameObject() : nullptr;
        b->get_gameObject()->SendMessage(brevix::Intern(u"OnDragOver"), b->get_gameObject(), OrmelEngine::SendMessageOptions::RequireReceiver);
        EXPECT_EQ(b->get_state(), c.afterOver) << "own press " << c.ownPress << ", highlight " << c.dragHighlight;
        // Forced to Pressed so that leaving can be judged in every case, including the one where
        // the drag over the button did nothing.
        b->mState = State::Pressed;
        b->get_gameObject()->SendMessage(brevix::Intern(u"OnDragOut"), b->get_gameObject(), OrmelEngine::SendMessageOptions::RequireReceiver);
        // The same condition governs both events: where the drag over was ignored, the drag out is
        // ignored too and the button stays Pressed.
        EXPECT_EQ(b->get_state(), c.afterOver == State::Pressed ? State::Normal : State::Pressed);
        DestroyMade();
    }
}

TEST_F(Buttons, AKitSpriteFollowsTheStateAndANewNormalNameShowsAtOnceWhileNormal)
{
    Game::UIAtlas* atlas = MakeAtlas({"idle", "over", "down", "off", "other"});
    GameObject* go = MakeObject("Sprite Button");
    auto* sprite = go->AddComponent<Game::UISprite>();
    sprite->set_atlas(atlas);
    sprite->set_spriteName(Text("idle"));
    // Deliberately not the atlas sprite's own size, so that a width of 8 can only come from a
    // pixel snap.
    sprite->SetDimensions(40, 20);
    go->AddComponent<OrmelEngine::BoxCollider>();
    auto* b = go->AddComponent<UIButton>();
    b->hoverSprite = Text("over");
    b->pressedSprite = Text("down");
    EXPECT_EQ(Utf8(b->get_normalSprite()), "idle");
    struct Step
    {
        State state;
        const char* shown;
    };
    // No disabled name: the Disabled state leaves the pressed look up.
    for (const Step step : {Step{State::Hover, "over"}, Step{State::Pressed, "down"}, Step{State::Disabled, "down"},
                            Step{State::Normal, "idle"}})
    {
        b->CallSetState(step.state, true);
        EXPECT_EQ(Utf8(sprite->get_spriteName()), step.shown) << (int)step.state;
    }
    EXPECT_EQ(sprite->get_width(), 40) << "no pixel snap unless asked";
    b->set_normalSprite(Text("other"));
    EXPECT_EQ(Utf8(sprite->get_spriteName()), "other") << "the normal look was showing";
    b->CallSetState(State::Hover, true);
    // A button in the Hover state keeps showing "over"; the new name only appears with the next
    // change to Normal.
    b->set_normalSprite(Text("idle"));
    EXPECT_EQ(Utf8(sprite->get_spriteName()), "over") << "recorded while hovered";
    b->pixelSnap = true;
    b->CallSetState(State::Normal, true);
    EXPECT_EQ(Utf8(sprite->get_spriteName()), "idle");
    EXPECT_EQ(sprite->get_width(), 8) << "pixel snap after the swap";
}
} // namespace buttontest
} // namespace uikittest

BREVIX_DEFINE_CLASS(uikittest::buttontest::ButtonProbe, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Tests",
                    "ButtonProbe", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = uikittest::buttontest::ButtonProbe;
    // The field names and members listed here are what the runtime knows of the probe, including
    // its two references to buttons.
    d.AddField("clicks", &Self::clicks);
    d.AddField("mode", &Self::mode);
    d.AddField("other", &Self::other);
    d.AddField("seenCurrent", &Self::seenCurrent);
    // The click lists are given this method by name, so the string must match the one passed to
    // EventDelegate::Add.
    d.AddMethod<&Self::Clicked>("Clicked", kMethodPublic);
}
