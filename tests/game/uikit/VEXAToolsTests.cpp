// The kit's tools for the scene: a UI made from nothing (and found again), depth questions and
// renumbering, layers, activation and paths of the hierarchy, the generic helpers that find,
// add and call components by type and name, and tweens started on game objects.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "game/GameScripts.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UIRoot.h"
#include "game/uikit/UITexture.h"
#include "game/uikit/UITweener.h"
#include "game/uikit/UIWidgets.h"
#include "game/uikit/VEXATools.h"
#include "scriptapi/Core/LayerMask.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Texture.h"
#include "support/GameProcess.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace
{
// The one log that the noting widget and panel below both write to. It is a function-local static,
// so entries outlive a test; a test that compares the log has to clear it first.
std::vector<std::string>& CallLog()
{
    static std::vector<std::string> log;
    return log;
}
} // namespace

// A widget that notes its Start and Update before doing the widget's own.
struct NotingWidget : FillingWidget
{
    // The constructor does not set this. The test that expects 1 after a single Poke therefore
    // relies on a new object's fields starting at zero.
    int32_t pokes;
    void ctor() { FillingWidget::ctor(); }
    // The entry is logged before the base call, so the log shows the order in which methods are
    // entered, even if the base call leads to further logging.
    void Start()
    {
        CallLog().push_back("widget Start");
        Game::UIRect::Start();
    }
    void Update()
    {
        CallLog().push_back("widget Update");
        Game::UIRect::Update();
    }
    void Poke() { ++pokes; }
    BREVIX_CLASS(NotingWidget)
};

// Registration is what makes the methods findable by name. The Execute test looks up "Poke" as
// text, so dropping a line here or changing its string breaks the call at run time, not at compile
// time.
BREVIX_DEFINE_CLASS(NotingWidget, FillingWidget, Game::kGameImage, "UIKitTests", "NotingWidget", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("pokes", &NotingWidget::pokes);
    d.AddCtor<&NotingWidget::ctor>();
    d.AddMethod<&NotingWidget::Start>("Start", kMethodFamily);
    d.AddMethod<&NotingWidget::Update>("Update", kMethodPublic);
    // Registered as private on purpose: the test needs a method that is not public to show that a
    // lookup by name still reaches it.
    d.AddMethod<&NotingWidget::Poke>("Poke", kMethodPrivate);
}

// A panel that notes its Start, Update and LateUpdate before doing the panel's own.
struct NotingPanel : Game::UIPanel
{
    void ctor() { UIPanel::ctor(); }
    void Start()
    {
        CallLog().push_back("panel Start");
        Game::UIRect::Start();
    }
    void Update()
    {
        CallLog().push_back("panel Update");
        Game::UIRect::Update();
    }
    // Forwards to UIPanel, unlike Start and Update above, which go straight to UIRect. The Execute
    // test counts the panel's draw calls afterwards, so leaving out the base call would leave
    // nothing to count.
    void LateUpdate()
    {
        CallLog().push_back("panel LateUpdate");
        Game::UIPanel::LateUpdate();
    }
    BREVIX_CLASS(NotingPanel)
};

BREVIX_DEFINE_CLASS(NotingPanel, Game::UIPanel, Game::kGameImage, "UIKitTests", "NotingPanel", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddCtor<&NotingPanel::ctor>();
    d.AddMethod<&NotingPanel::Start>("Start", kMethodFamily);
    d.AddMethod<&NotingPanel::Update>("Update", kMethodPublic);
    d.AddMethod<&NotingPanel::LateUpdate>("LateUpdate", kMethodPrivate);
}

// A tweener that keeps what it was last sampled at.
struct SampledTween : Game::UITweener
{
    // The three fields are written only by OnUpdate, so they keep their old values until the
    // tweener is sampled.
    float lastValue;
    bool lastFinished;
    int32_t updates;
    void ctor() { UITweener::ctor(); }
    // Receives the factor after the tweener has limited it: Sample(-3) arrives here as 0. The
    // counter lets a test tell "never sampled" from "sampled at 0", which lastValue alone could
    // not.
    void OnUpdate(float factor, bool isFinished)
    {
        lastValue = factor;
        lastFinished = isFinished;
        ++updates;
    }
    BREVIX_CLASS(SampledTween)
};

BREVIX_DEFINE_CLASS(SampledTween, Game::UITweener, Game::kGameImage, "UIKitTests", "SampledTween", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("lastValue", &SampledTween::lastValue);
    d.AddField("lastFinished", &SampledTween::lastFinished);
    d.AddField("updates", &SampledTween::updates);
    d.AddCtor<&SampledTween::ctor>();
    // OnUpdate is registered as virtual because it stands in for the tweener's own hook. Its
    // parameters must stay a float and a bool, in that order.
    d.AddMethod<&SampledTween::OnUpdate>("OnUpdate", kMethodFamily | kMethodVirtual, {"factor", "isFinished"});
}

namespace
{
using Game::UIPanel;
using Game::UIWidget;
using Game::VEXATools;
using OrmelEngine::Camera;
using OrmelEngine::GameObject;
using OrmelEngine::Transform;
using OrmelEngine::Vector3;

class Tools : public UIKitTest
{
protected:
    // Sets the parent and nothing else. The layer is not copied from the parent, unlike with
    // VEXATools::AddChild, so tests that care about layers set them explicitly.
    GameObject* Child(const std::string& name, GameObject* parent)
    {
        GameObject* go = MakeObject(name);
        go->get_transform()->set_parent(parent->get_transform());
        return go;
    }
    // A null parent gives a widget at the top of the scene, which the renumbering test uses for
    // widgets outside the branch it moves.
    UIWidget* Widget(const std::string& name, GameObject* parent, int32_t depth)
    {
        UIWidget* w = (parent != nullptr ? Child(name, parent) : MakeObject(name))->AddComponent<UIWidget>();
        w->set_depth(depth);
        return w;
    }
    // Returns the depths in the order of the arguments, not sorted, so one comparison checks which
    // widget has which depth.
    static std::vector<int32_t> Depths(std::initializer_list<UIWidget*> widgets)
    {
        std::vector<int32_t> depths;
        for (UIWidget* w : widgets)
            depths.push_back(w->get_depth());
        return depths;
    }
    static int32_t UILayer() { return OrmelEngine::LayerMask::NameToLayer(Text("UI")); }
};
} // namespace

// The three CreateUI calls depend on each other: the second must find what the first made, and the
// third must meet an orthographic camera that already holds the layer. Reordering them changes the
// expected flags, depths and masks.
TEST_F(Tools, CreateUIBuildsARootWithItsCameraAndPanelOnceAndA3DRootBesideIt)
{
    const int32_t layer = UILayer();
    // The later mask checks shift by this number, so the test stops here if it is wrong. With 5
    // the expected mask is 1 << 5, which is 32.
    ASSERT_EQ(layer, 5);
    UIPanel* panel = VEXATools::CreateUI(false);
    ASSERT_NE(panel, nullptr);
    GameObject* root = panel->get_gameObject();
    EXPECT_EQ(NameOf(root), "UI Root");
    EXPECT_EQ(root->get_layer(), layer);
    ASSERT_NE(root->GetComponent<Game::UIRoot>(), nullptr);
    EXPECT_EQ(root->GetComponent<Game::UIRoot>()->scalingStyle, Game::UIRootScaling::PixelPerfect);
    ASSERT_EQ(root->get_transform()->get_childCount(), 1);
    GameObject* camGo = root->get_transform()->GetChild(0)->get_gameObject();
    EXPECT_EQ(NameOf(camGo), "Camera");
    auto* cam = camGo->GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->get_orthographic());
    EXPECT_EQ(cam->get_orthographicSize(), 1.0f);
    EXPECT_EQ(cam->get_nearClipPlane(), -10.0f);
    EXPECT_EQ(cam->get_farClipPlane(), 10.0f);
    // No other camera exists yet, so this one has to clear the screen itself. The 3D camera
    // further down clears only depth, because this one is there by then.
    EXPECT_EQ(cam->get_clearFlags(), OrmelEngine::CameraClearFlags::SolidColor);
    // The background colour is read from the engine's own camera object, reached through the
    // instance ID, rather than through the script-side wrapper used for the other values.
    const ColorRGBAf grey = static_cast<::Camera*>(FindObjectByInstanceID(cam->GetInstanceID()))->GetBackgroundColor();
    EXPECT_EQ((std::vector<float>{grey.r, grey.g, grey.b, grey.a}), (std::vector<float>{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(cam->get_depth(), 0.0f);
    EXPECT_EQ(cam->get_cullingMask(), 1 << layer);
    EXPECT_NE(camGo->GetComponent<Game::UICamera>(), nullptr);
    EXPECT_NE(camGo->GetComponent<OrmelEngine::AudioListener>(), nullptr);

    EXPECT_EQ(VEXATools::CreateUI(false), panel) << "the root is found through the list of roots";

    // The only root has an orthographic input camera: a 3D UI gets a root of its own.
    UIPanel* panel3D = VEXATools::CreateUI(true);
    ASSERT_NE(panel3D, nullptr);
    ASSERT_NE(panel3D, panel);
    GameObject* root3D = panel3D->get_gameObject();
    EXPECT_EQ(NameOf(root3D), "UI Root (3D)");
    EXPECT_EQ(root3D->GetComponent<Game::UIRoot>()->scalingStyle, Game::UIRootScaling::FixedSize);
    auto* cam3D = root3D->GetComponentInChildren<Camera>();
    ASSERT_NE(cam3D, nullptr);
    EXPECT_FALSE(cam3D->get_orthographic());
    EXPECT_EQ(cam3D->get_nearClipPlane(), 0.1f);
    EXPECT_EQ(cam3D->get_farClipPlane(), 4.0f);
    EXPECT_EQ(cam3D->get_transform()->get_localPosition(), (Vector3{0, 0, -700}));
    EXPECT_EQ(cam3D->get_clearFlags(), OrmelEngine::CameraClearFlags::Depth) << "the first UI's camera clears already";
    // One above the highest existing camera: the 2D camera has depth 0, so the new one gets 1 and
    // draws after it.
    EXPECT_EQ(cam3D->get_depth(), 1.0f);
    // The mask held only bit 5, value 32. Taking that bit away leaves 0, so the older camera no
    // longer draws any layer.
    EXPECT_EQ(cam->get_cullingMask(), 0) << "the older camera gives up the layer";
    EXPECT_EQ(cam3D->get_gameObject()->GetComponent<OrmelEngine::AudioListener>(), nullptr) << "one listener is enough";
}

TEST_F(Tools, ANewUICameraDrawsAfterTheSceneCamerasThatClearAndTakesTheLayerFromThem)
{
    auto* scene = MakeObject("Scene camera")->AddComponent<Camera>();
    scene->set_clearFlags(OrmelEngine::CameraClearFlags::Skybox);
    // All bits set, meaning every layer, so that the removal of a single bit can be seen later.
    // The camera must be fully set up before CreateUI, which reads and changes it.
    scene->set_cullingMask(-1);
    scene->set_depth(3.0f);
    UIPanel* panel = VEXATools::CreateUI(false, 9);
    auto* cam = panel->get_gameObject()->GetComponentInChildren<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(panel->get_gameObject()->get_layer(), 9) << "the layer asked for";
    EXPECT_EQ(cam->get_clearFlags(), OrmelEngine::CameraClearFlags::Depth);
    // The scene camera's depth of 3 plus 1.
    EXPECT_EQ(cam->get_depth(), 4.0f);
    EXPECT_EQ(cam->get_cullingMask(), 1 << 9);
    // Only bit 9 is cleared; the other 31 layers stay with the scene camera.
    EXPECT_EQ(scene->get_cullingMask(), ~(1 << 9));
}

TEST_F(Tools, AWidgetWithoutAPanelMovesItsHierarchyBelowAMadeUI)
{
    GameObject* loose = MakeObject("Loose");
    // A scale other than 1 is needed here, or the later check that the move resets it to 1 would
    // pass without any reset.
    loose->get_transform()->set_localScale(Vector3{3, 3, 3});
    UIWidget* w = Widget("Widget", loose, 0);
    // The layer has to be set before the frame runs, because the UI is built during that frame and
    // takes its layer from the widget.
    w->get_gameObject()->set_layer(7);
    ormel::support::RunFrame(0.02);
    ASSERT_NE(w->panel, nullptr);
    GameObject* root = w->panel->get_gameObject();
    EXPECT_EQ(NameOf(root), "UI Root");
    EXPECT_EQ(root->get_layer(), 7) << "the widget's own layer";
    EXPECT_EQ(root->GetComponentInChildren<Camera>()->get_cullingMask(), 1 << 7);
    // The topmost object of the widget's hierarchy is moved, not the widget alone, so the parent
    // link between Loose and Widget survives.
    EXPECT_EQ(loose->get_transform()->get_parent(), w->panel->get_transform());
    EXPECT_EQ(loose->get_transform()->get_localScale(), (Vector3{1, 1, 1}));
    // Loose started on another layer than its widget, so the 7 here comes from the move.
    EXPECT_EQ(loose->get_layer(), 7) << "the panel's layer reaches the moved branch";
}

// Follows one branch through several states, so each expected number builds on the widgets added
// before it. The second half repeats the adjustment on a branch that holds panels, where a
// different rule applies.
TEST_F(Tools, DepthsOfABranchAreAskedAndAdjusted)
{
    GameObject* branch = MakeObject("Branch");
    // The next depth is the highest one found plus 1, and a branch without widgets starts at 0.
    EXPECT_EQ(VEXATools::CalculateNextDepth(branch), 0);
    EXPECT_EQ(VEXATools::CalculateRaycastDepth(branch), 0);
    UIWidget* low = Widget("Low", branch, 2);
    UIWidget* high = Widget("High", branch, 5);
    EXPECT_EQ(VEXATools::CalculateNextDepth(branch), 6);
    UIWidget* touchable = Widget("Touchable", branch, 9);
    touchable->get_gameObject()->AddComponent<OrmelEngine::BoxCollider>();
    EXPECT_EQ(VEXATools::CalculateNextDepth(branch), 10);
    // Leaving out the widget at depth 9 makes 5 the highest, so the answer is 5 + 1 = 6.
    EXPECT_EQ(VEXATools::CalculateNextDepth(branch, true), 6) << "widgets with colliders below are left out";
    // For a branch the lowest widget depth counts: the smallest of 2, 5 and 9.
    EXPECT_EQ(VEXATools::CalculateRaycastDepth(branch), 2);
    EXPECT_EQ(VEXATools::CalculateRaycastDepth(high->get_gameObject()), 5) << "an object's own widget answers";
    for (UIWidget* w : {low, high, touchable})
        w->set_enabled(false);
    // With widgets present but all disabled, no depth lowers the starting maximum. This differs
    // from the branch without any widgets above, which gives 0.
    EXPECT_EQ(VEXATools::CalculateRaycastDepth(branch), INT_MAX);

    // The return value tells what was changed: 0 for nothing, 1 for panels and 2 for widgets.
    EXPECT_EQ(VEXATools::AdjustDepth(nullptr, 10), 0);
    EXPECT_EQ(VEXATools::AdjustDepth(branch, 10), 2);
    EXPECT_EQ(Depths({low, high, touchable}), (std::vector<int32_t>{12, 15, 19})) << "inactive ones count";

    UIPanel* outer = MakePanel("Outer", Game::UIDrawCallClipping::None);
    UIPanel* inner = MakePanel("Inner", Game::UIDrawCallClipping::None);
    inner->get_transform()->set_parent(outer->get_transform());
    inner->set_depth(1);
    UIWidget* onPanel = Widget("On panel", outer->get_gameObject(), 4);
    // As soon as the branch holds panels, their depths move and the widgets' stay. The outer panel
    // goes from 0 to 10, the nested one from 1 to 11.
    EXPECT_EQ(VEXATools::AdjustDepth(outer->get_gameObject(), 10), 1);
    EXPECT_EQ(outer->get_depth(), 10);
    EXPECT_EQ(inner->get_depth(), 11);
    EXPECT_EQ(onPanel->get_depth(), 4) << "panel depths only";
}

TEST_F(Tools, RenumberingKeepsTheOrderAndTiesAndBringingForwardOrPushingBackMovesABranch)
{
    UIWidget* a = Widget("A", nullptr, 4);
    UIWidget* b = Widget("B", nullptr, 4);
    UIWidget* c = Widget("C", nullptr, 9);
    UIWidget* d = Widget("D", nullptr, 20);
    VEXATools::NormalizeWidgetDepths();
    // Each distinct depth gets the next number: 4 and 4 share 0, 9 becomes 1 and 20 becomes 2.
    // Gaps vanish, while equal depths stay equal.
    EXPECT_EQ(Depths({a, b, c, d}), (std::vector<int32_t>{0, 0, 1, 2}));

    GameObject* branch = MakeObject("Branch");
    // Switched off so that the first four widgets take no part in the renumbering below, whose
    // expected values cover only the three new ones.
    for (UIWidget* w : {a, b, c, d})
        w->get_gameObject()->SetActive(false);
    // Depth 5 lies between the branch's 3 and 7. Only moving the branch as a block can put both of
    // its widgets on one side of this one.
    UIWidget* behind = Widget("Behind", nullptr, 5);
    UIWidget* three = Widget("Three", branch, 3);
    UIWidget* seven = Widget("Seven", branch, 7);
    EXPECT_EQ(VEXATools::AdjustDepth(branch, 1000), 2);
    EXPECT_EQ(Depths({three, seven}), (std::vector<int32_t>{1003, 1007}));
    // Undoes the shift, so the branch is back at 3 and 7 and overlaps the widget at 5 again before
    // it is brought forward.
    VEXATools::AdjustDepth(branch, -1000);

    VEXATools::BringForward(branch);
    EXPECT_EQ(Depths({behind, three, seven}), (std::vector<int32_t>{0, 1, 2})) << "in front of the rest, renumbered";
    VEXATools::PushBack(branch);
    // The branch keeps its inner order while changing sides: Three stays below Seven, now at 0 and
    // 1, and the outside widget ends on top at 2.
    EXPECT_EQ(Depths({behind, three, seven}), (std::vector<int32_t>{2, 0, 1}));

    UIPanel* first = MakePanel("First", Game::UIDrawCallClipping::None);
    UIPanel* second = MakePanel("Second", Game::UIDrawCallClipping::None);
    first->set_depth(7);
    second->set_depth(-3);
    // Panels are renumbered separately from widgets and negative depths are allowed: -3 and 7
    // become 0 and 1.
    VEXATools::NormalizePanelDepths();
    EXPECT_EQ(first->get_depth(), 1);
    EXPECT_EQ(second->get_depth(), 0);
}

TEST_F(Tools, LayersActivationAndPathsOfTheHierarchy)
{
    GameObject* a = MakeObject("A");
    GameObject* b = Child("B", a);
    GameObject* c = Child("C", b);
    EXPECT_EQ(Utf8(VEXATools::GetHierarchy(b)), "A\\B");
    EXPECT_EQ(Utf8(VEXATools::GetHierarchy(c)), "A\\B\\C");
    EXPECT_EQ(Utf8(VEXATools::GetHierarchy(nullptr)), "");
    EXPECT_EQ(VEXATools::GetRoot(c), a);
    EXPECT_TRUE(VEXATools::IsChild(a->get_transform(), c->get_transform()));
    // A transform counts as its own child, so callers that need a strict descendant must rule out
    // equality themselves.
    EXPECT_TRUE(VEXATools::IsChild(a->get_transform(), a->get_transform()));
    EXPECT_FALSE(VEXATools::IsChild(c->get_transform(), a->get_transform()));
    EXPECT_FALSE(VEXATools::IsChild(nullptr, a->get_transform()));

    VEXATools::SetChildLayer(a->get_transform(), 8);
    EXPECT_EQ(a->get_layer(), 0) << "the given transform keeps its layer";
    EXPECT_EQ(b->get_layer(), 8);
    EXPECT_EQ(c->get_layer(), 8);
    VEXATools::SetLayer(a, 4);
    EXPECT_EQ(a->get_layer(), 4);
    EXPECT_EQ(c->get_layer(), 4);

    // Compatibility mode turns on the children only when none of them is on by itself.
    GameObject* d = Child("D", a);
    // Sets up the mixed case: the parent and D are off, but B is still on by itself, which is
    // enough to leave D untouched.
    a->SetActive(false);
    d->SetActive(false);
    VEXATools::Activate(a->get_transform(), true);
    EXPECT_TRUE(a->get_activeSelf());
    EXPECT_FALSE(d->get_activeSelf()) << "B was still on";
    // Now no child of A is on by itself, so activation spreads to B and D, and in the same way
    // from B down to C.
    b->SetActive(false);
    c->SetActive(false);
    a->SetActive(false);
    VEXATools::Activate(a->get_transform(), true);
    for (GameObject* go : {a, b, c, d})
        EXPECT_TRUE(go->get_activeSelf()) << NameOf(go);
    VEXATools::SetActive(a, false);
    EXPECT_FALSE(a->get_activeSelf());
    // B keeps its own flag although its parent is off; activeSelf ignores the state of the
    // parents.
    EXPECT_TRUE(b->get_activeSelf());
    // Nothing is checked afterwards; the call only has to return when given null.
    VEXATools::SetActive(nullptr, true);
    VEXATools::SetActiveChildren(a, false);
    EXPECT_FALSE(b->get_activeSelf());
    EXPECT_FALSE(d->get_activeSelf());

    struct Case
    {
        Vector3 in, out;
    };
    // Halves go away from zero: 0.5 becomes 1 and -2.5 becomes -3. Rounding halves to even would
    // give 0 and -2, and adding 0.5 before a floor would give -2 for the latter, so either change
    // fails here.
    for (const Case& rc : {Case{{0.5f, -0.5f, 1.49f}, {1, -1, 1}}, Case{{2.5f, -2.5f, -0.49f}, {3, -3, 0}}})
        EXPECT_EQ(VEXATools::Round(rc.in), rc.out) << rc.in.x;

    // Placed away from the origin so that the child's world position of 5 proves its local
    // position is zero.
    GameObject* parent = MakeObject("Parent", Vector3{5, 0, 0});
    parent->set_layer(3);
    GameObject* made = VEXATools::AddChild(parent);
    // The object was made by the kit and not by the fixture's MakeObject, so its ID is noted by
    // hand.
    m_Made.push_back(made->GetInstanceID());
    EXPECT_EQ(made->get_transform()->get_parent(), parent->get_transform());
    EXPECT_EQ(made->get_transform()->get_position(), (Vector3{5, 0, 0}));
    EXPECT_EQ(made->get_layer(), 3);

    // Out of its parent at once; gone at the end of the frame.
    VEXATools::Destroy(made);
    // Checked before any frame has run: code that counts or walks children right after Destroy
    // must not meet the doomed object.
    EXPECT_EQ(parent->get_transform()->get_childCount(), 0);
    ormel::support::RunFrame(0.02);
    EXPECT_FALSE(OrmelEngine::Object::op_Implicit(made));
}

TEST_F(Tools, APixelPerfectPassRoundsTheBranchButNotItsRootAndSizesItsWidgets)
{
    GameObject* top = MakeObject("Top", Vector3{0.4f, 0, 0});
    auto* root = top->AddComponent<Game::UIRoot>();
    // Set to a value that a reset or rounding would visibly change, so the later check shows that
    // the pass leaves an object with a UIRoot alone.
    top->get_transform()->set_localScale(Vector3{0.01f, 0.01f, 0.01f});
    GameObject* loose = Child("Loose", top);
    loose->get_transform()->set_localPosition(Vector3{2.5f, -2.5f, 0.4f});
    loose->get_transform()->set_localScale(Vector3{1.4f, 1, 1});
    auto* picture = Child("Picture", loose)->AddComponent<Game::UITexture>();
    auto* texture = brevix::New<OrmelEngine::Texture2D>();
    // One odd and one even side: 101 is raised to 102, while 50 stays as it is.
    texture->ctor_size(101, 50);
    m_Made.push_back(texture->GetInstanceID());
    picture->set_mainTexture(texture);
    picture->get_transform()->set_localPosition(Vector3{0.6f, 0, 0});

    VEXATools::MakePixelPerfect(top->get_transform());
    EXPECT_EQ(top->get_transform()->get_localScale(), (Vector3{0.01f, 0.01f, 0.01f})) << "a root keeps its scale";
    EXPECT_EQ(loose->get_transform()->get_localPosition(), (Vector3{3, -3, 0}));
    EXPECT_EQ(loose->get_transform()->get_localScale(), (Vector3{1, 1, 1}));
    EXPECT_EQ(picture->get_width(), 102) << "the widget's own pixel-perfect step, through its class";
    EXPECT_EQ(picture->get_height(), 50);
    EXPECT_NE(root, nullptr);
}

TEST_F(Tools, GenericHelpersFindAddAndNameComponentsByType)
{
    UIPanel* panel = MakePanel("Holder", Game::UIDrawCallClipping::None);
    GameObject* below = Child("Below", panel->get_gameObject());
    // The search starts at the object itself and then goes up, so a panel finds itself before any
    // panel above it.
    EXPECT_EQ(VEXATools::FindInParents<UIPanel>(panel->get_gameObject()), panel);
    EXPECT_EQ(VEXATools::FindInParents<UIPanel>(below), panel);
    EXPECT_EQ(VEXATools::FindInParents<UIPanel>(static_cast<GameObject*>(nullptr)), nullptr);

    GameObject* parent = MakeObject("Parent");
    parent->set_layer(6);
    Widget("Two", parent, 2);
    Widget("Four", parent, 4);
    UIWidget* made = VEXATools::AddWidget<UIWidget>(parent);
    EXPECT_EQ(NameOf(made->get_gameObject()), "Widget");
    EXPECT_EQ(made->get_transform()->get_parent(), parent->get_transform());
    EXPECT_EQ(made->get_width(), 100);
    EXPECT_EQ(made->get_height(), 100);
    // The highest sibling depth is 4, so the new widget gets 5. The texture added next counts this
    // one too and gets 6.
    EXPECT_EQ(made->get_depth(), 5);
    EXPECT_EQ(made->get_gameObject()->get_layer(), 6);
    Game::UITexture* picture = VEXATools::AddWidget<Game::UITexture>(parent);
    EXPECT_EQ(NameOf(picture->get_gameObject()), "Texture");
    EXPECT_EQ(picture->get_depth(), 6) << "above the widget made before";

    EXPECT_EQ(Utf8(VEXATools::GetTypeName<Camera>()), "Camera");
    // The leading "UI" is dropped from the type's name, which is also why the objects made above
    // are called "Widget" and "Texture". Names without that prefix, such as Camera, stay whole.
    EXPECT_EQ(Utf8(VEXATools::GetTypeName<UIPanel>()), "Panel");
    auto* label = MakeObject("Label")->AddComponent<Game::UILabel>();
    EXPECT_EQ(Utf8(VEXATools::GetTypeName(label)), "Label");
    EXPECT_EQ(Utf8(VEXATools::GetTypeName(parent->get_transform())), "Transform");
    EXPECT_EQ(Utf8(VEXATools::GetTypeName(nullptr)), "Null");
    // Here the full class name is kept, and an empty method name gives no trailing slash. Null is
    // also spelled differently by the two functions: "Null" above, "<null>" here.
    EXPECT_EQ(Utf8(VEXATools::GetFuncName(label, Text(""))), "UILabel");
    EXPECT_EQ(Utf8(VEXATools::GetFuncName(label, Text("OnClick"))), "UILabel/OnClick");
    EXPECT_EQ(Utf8(VEXATools::GetFuncName(nullptr, Text("OnClick"))), "<null>");

    Camera* cam = VEXATools::AddChild<Camera>(parent, false);
    EXPECT_EQ(NameOf(cam->get_gameObject()), "Camera");
    EXPECT_EQ(cam->get_gameObject()->get_layer(), 6);
}

TEST_F(Tools, ExecuteCallsAMethodByNameWhereverTheClassHasOne)
{
    GameObject* go = MakeObject("Both");
    auto* noting = go->AddComponent<NotingWidget>();
    // A second behaviour on the same object that has no Poke, so the first Execute has to pass
    // over a component without failing.
    go->AddComponent<UIPanel>();
    VEXATools::Execute<OrmelEngine::Behaviour>(go, Text("Poke"));
    EXPECT_EQ(noting->pokes, 1) << "a private method is called; the panel has none and is passed over";
    VEXATools::Execute<UIPanel>(go, Text("Poke"));
    EXPECT_EQ(noting->pokes, 1) << "only the type asked for";

    UIPanel* panel = MakeObject("Root")->AddComponent<NotingPanel>();
    // Shaders and a material have to be in place before the draw calls are asked for, since the
    // child is expected to end up in one.
    AddKitShaders();
    NotingWidget* w = Child("Child", panel->get_gameObject())->AddComponent<NotingWidget>();
    w->drawnWith = MakeMaterial("Unlit/Transparent Colored");
    // Cleared after the components are added, so the comparison covers only what
    // ImmediatelyCreateDrawCalls itself sets off.
    CallLog().clear();
    VEXATools::ImmediatelyCreateDrawCalls(panel->get_gameObject());
    // The order matters: every Start comes before any Update, widgets go before panels in both,
    // and the panel's LateUpdate comes last, once the widget has its panel and is up to date.
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"widget Start", "panel Start", "widget Update", "panel Update",
                                                   "panel LateUpdate"}));
    EXPECT_EQ(w->panel, panel);
    EXPECT_EQ(panel->drawCalls->size, 1) << "drawn without waiting for a frame";
    EXPECT_EQ(w->fills, 1);
}

TEST_F(Tools, BeginRestartsATweenerOfTheGroupOrAddsOne)
{
    GameObject* go = MakeObject("Tweened");
    auto* grouped = go->AddComponent<SampledTween>();
    // Begin looks for a tweener of group 0, so this one must be passed over and keep its duration
    // of 3.
    grouped->tweenGroup = 1;
    grouped->duration = 3.0f;

    SampledTween* begun = Game::UITweener::Begin<SampledTween>(go, 0.5f);
    ASSERT_NE(begun, grouped) << "a tweener of another group is left alone";
    EXPECT_EQ(go->GetComponents<SampledTween>()->Count(), 2);
    EXPECT_EQ(grouped->duration, 3.0f);
    EXPECT_TRUE(begun->get_enabled());
    EXPECT_FALSE(begun->mStarted);
    EXPECT_EQ(begun->mFactor, 0.0f);
    // The step is 1 divided by the duration: 1 / 0.5 = 2.
    EXPECT_EQ(begun->mAmountPerDelta, 2.0f);
    // With a duration above zero, Begin only prepares the tweener and does not sample it.
    EXPECT_EQ(begun->updates, 0);

    // Style and step are put into a running-backwards state, so the checks below show that Begin
    // resets both when it reuses a tweener.
    begun->style = Game::UITweenerStyle::PingPong;
    begun->mAmountPerDelta = -2.0f;
    // A duration of zero takes another path: the tweener jumps to its end within the call, reports
    // itself finished and is switched off, so no frame is needed.
    EXPECT_EQ(Game::UITweener::Begin<SampledTween>(go, 0.0f), begun) << "the group-0 tweener is found again";
    EXPECT_EQ(begun->style, Game::UITweenerStyle::Once);
    EXPECT_EQ(begun->updates, 1);
    EXPECT_EQ(begun->lastValue, 1.0f) << "sampled at its end";
    EXPECT_TRUE(begun->lastFinished);
    EXPECT_FALSE(begun->get_enabled());
    // Stands in for 1 divided by a zero duration, which has no usable value. It is positive again
    // although the step was -2 before.
    EXPECT_EQ(begun->mAmountPerDelta, 1000.0f);

    // The step keeps its sign when the duration changes.
    begun->mAmountPerDelta = -1.0f;
    begun->duration = 4.0f;
    // The getter notices the changed duration and works out the step anew: 1 / 4 = 0.25, with the
    // minus of the old -1 kept so a tween playing backwards does not turn round.
    EXPECT_EQ(begun->get_amountPerDelta(), -0.25f);
    begun->Sample(-3.0f, false);
    EXPECT_EQ(begun->lastValue, 0.0f) << "clamped";
}
} // namespace uikittest
