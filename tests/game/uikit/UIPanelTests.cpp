// Panels: the frame pass and its render queues, batching by depth and material with partial
// refills, placement of the batches, the clip region and its visibility tests, anchoring and
// sizing the region, constraining content, and the widget bounds that see clipped panels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "game/GameScripts.h"
#include "game/uikit/SpringPosition.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UIScrollView.h"
#include "game/uikit/UIDrawCall.h"
#include "game/uikit/UIPanel.h"
#include "game/uikit/VEXAMath.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Physics/PhysicsComponents.h"
#include "support/GameProcess.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace
{
// Static because its listener method is static and has no object to count on. A test resets it
// before it starts to listen.
int s_ClipMoves = 0;
} // namespace

// Hears a panel's clip moves.
struct ClipListener : brevix::Object
{
    // Being static, it is bound to a delegate with a null target and found by name and one
    // parameter; the registration below has to agree with both.
    static void Moved(Game::UIPanel*) { ++s_ClipMoves; }
    BREVIX_CLASS(ClipListener)
};

BREVIX_DEFINE_CLASS(ClipListener, brevix::Object, Game::kGameImage, "UIKitTests", "ClipListener", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddMethod<&ClipListener::Moved>("Moved", kMethodPublic | kMethodStatic, {"panel"});
}

// Counts the hooks its panel calls.
struct CountingScrollView : Game::UIScrollView
{
    // A test expects absolute values of 1 in both counters, so they have to begin at zero in a new
    // component.
    int32_t positions;
    int32_t bars;
    // Does not call the base version, so the view only counts that the region changed and does not
    // react to it. The same holds for the bars hook below, which is the version without a
    // parameter.
    void UpdatePosition() { ++positions; }
    void UpdateScrollbars() { ++bars; }
    BREVIX_CLASS(CountingScrollView)
};

BREVIX_DEFINE_CLASS(CountingScrollView, Game::UIScrollView, Game::kGameImage, "UIKitTests", "CountingScrollView",
                    brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("positions", &CountingScrollView::positions);
    d.AddField("bars", &CountingScrollView::bars);
    d.AddMethod<&CountingScrollView::UpdatePosition>("UpdatePosition", kMethodPublic | kMethodVirtual);
    d.AddMethod<&CountingScrollView::UpdateScrollbars>("UpdateScrollbars", kMethodPublic | kMethodVirtual);
}

namespace
{
using Game::UIDrawCall;
using Game::UIDrawCallClipping;
using Game::UIPanel;
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;
using OrmelEngine::Vector4;

// Panel tests on a screen of fixed size with two materials. They build panels with Panel or
// MakePanel, add widgets, let frames run the common pass, and then read the draw calls the pass
// left on each panel.
class Panels : public UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        // The shaders are added first because the materials below are made from one of them by
        // name.
        AddKitShaders();
        // Two materials of the same shader: batches have to part on the material itself, not on
        // the shader.
        a = MakeMaterial("Unlit/Transparent Colored");
        b = MakeMaterial("Unlit/Transparent Colored");
        // The size is remembered before it is changed, so that tear-down can restore it for the
        // tests that follow. Results such as a half screen of 512 x 384 depend on the 1024 x 768
        // set here.
        m_Screen = {GetScreenManager().GetWidth(), GetScreenManager().GetHeight()};
        Shell().SetShellSize(1024, 768);
    }
    void TearDown() override
    {
        Shell().SetShellSize(m_Screen.first, m_Screen.second);
        UIKitTest::TearDown();
    }
    // The cast relies on the process running with the iPhone screen manager, whose SetShellSize is
    // needed to change the size.
    static ScreenManagerIPhone& Shell() { return static_cast<ScreenManagerIPhone&>(GetScreenManager()); }

    UIPanel* Panel(const std::string& name, int32_t depth, UIPanel::RenderQueue mode = UIPanel::RenderQueue::Automatic,
                   int32_t start = 3000)
    {
        // No clipping, so widgets stay drawn wherever they are and the draw call counts depend on
        // depth and material alone.
        UIPanel* p = MakePanel(name, UIDrawCallClipping::None);
        p->set_depth(depth);
        p->renderQueue = mode;
        p->startingRenderQueue = start;
        return p;
    }
    // Widgets at consecutive depths from 1, drawn with the materials in order.
    std::vector<FillingWidget*> Fill(UIPanel* p, std::vector<OrmelEngine::Material*> materials)
    {
        // The index plus one is the depth, so the order of the materials is the order of drawing:
        // {a, b, a} gives depths 1, 2 and 3.
        std::vector<FillingWidget*> made;
        for (size_t i = 0; i < materials.size(); ++i)
            made.push_back(MakeFilling(NameOf(p) + std::to_string(i), p->get_gameObject(), materials[i],
                                       static_cast<int32_t>(i) + 1));
        return made;
    }
    // One entry for each draw call in the panel's own order, so the length of the result also
    // checks the number of batches.
    static std::vector<int32_t> Queues(UIPanel* p)
    {
        std::vector<int32_t> queues;
        for (int32_t i = 0; i < p->drawCalls->size; ++i)
            queues.push_back((*p->drawCalls->buffer)[i]->get_renderQueue());
        return queues;
    }
    // Tests run the default two frames after building panels with widgets, and a single one after
    // a change to panels that are already drawn.
    static void Frames(int count = 2)
    {
        for (int i = 0; i < count; ++i)
            ormel::support::RunFrame(0.02);
    }

    OrmelEngine::Material* a = nullptr;
    OrmelEngine::Material* b = nullptr;
    std::pair<int, int> m_Screen;
};
} // namespace

// The pass goes by depth and not by creation: Explicit (-1), Automatic (0), StartAt (1), After
// (2), then the twins (3). Explicit puts both calls on 3500 and lifts the shared counter to 3501,
// so Automatic gets 3501 and 3502. StartAt moves on to 4000 and 4001, and the rest continue from
// 4002.
TEST_F(Panels, OnePassAFrameHandsOutQueuesAcrossPanelsInDepthOrder)
{
    UIPanel* automatic = Panel("Automatic", 0);
    UIPanel* explicitly = Panel("Explicit", -1, UIPanel::RenderQueue::Explicit, 3500);
    UIPanel* startAt = Panel("StartAt", 1, UIPanel::RenderQueue::StartAt, 4000);
    UIPanel* after = Panel("After", 2);
    UIPanel* twinA = Panel("TwinA", 3);
    UIPanel* twinB = Panel("TwinB", 3);
    Fill(automatic, {a, b});
    Fill(explicitly, {a, b});
    Fill(startAt, {a, b});
    std::vector<FillingWidget*> afterWidgets = Fill(after, {a});
    Fill(twinA, {a});
    Fill(twinB, {a});
    Frames();

    EXPECT_EQ(Queues(explicitly), (std::vector<int32_t>{3500, 3500})) << "all on its own queue";
    EXPECT_EQ(Queues(automatic), (std::vector<int32_t>{3501, 3502})) << "the counter raised past the explicit one";
    EXPECT_EQ(Queues(startAt), (std::vector<int32_t>{4000, 4001}));
    EXPECT_EQ(Queues(after), (std::vector<int32_t>{4002})) << "after the StartAt panel's two calls";
    // The test works out which twin has the smaller id instead of assuming that ids follow
    // creation.
    const bool aFirst = twinA->GetInstanceID() < twinB->GetInstanceID();
    EXPECT_EQ(Queues(aFirst ? twinA : twinB), (std::vector<int32_t>{4003})) << "equal depths: the smaller instance id";
    EXPECT_EQ(Queues(aFirst ? twinB : twinA), (std::vector<int32_t>{4004}));
    EXPECT_EQ(UIPanel::CompareFunc(twinA, twinB), aFirst ? -1 : 1);

    // Another panel's LateUpdate in the same frame runs no second pass.
    FillingWidget* w = afterWidgets[0];
    // Marking the widget asks for a refill, but the pass of this frame has already run, so calling
    // LateUpdate by hand leaves the count alone. The request is kept and served once in the next
    // frame.
    const int32_t fills = w->fills;
    w->MarkAsChanged();
    after->LateUpdate();
    twinB->LateUpdate();
    EXPECT_EQ(w->fills, fills);
    Frames(1);
    EXPECT_EQ(w->fills, fills + 1);
}

// Three widgets on material a become one call. With b between them, the two a widgets cannot share
// a call without one of them being drawn out of depth order, so three calls result.
TEST_F(Panels, ConsecutiveWidgetsOfOneMaterialBatchAndBreakWhereTheMaterialChanges)
{
    UIPanel* one = Panel("One", 0);
    UIPanel* three = Panel("Three", 1);
    Fill(one, {a, a, a});
    Fill(three, {a, b, a});
    Frames();
    ASSERT_EQ(one->drawCalls->size, 1);
    UIDrawCall* dc = (*one->drawCalls->buffer)[0];
    // The window spans the depths of the widgets in the batch, here 1 to 3; a quad gives two
    // triangles.
    EXPECT_EQ(dc->depthStart, 1);
    EXPECT_EQ(dc->depthEnd, 3);
    EXPECT_EQ(dc->get_triangles(), 6) << "three quads uploaded";
    EXPECT_EQ(three->drawCalls->size, 3);
}

// A refill uploads one call again and keeps the list of calls, while a rebuild makes the whole
// list anew. The flags are read before the next frame, because set_depth and set_enabled decide at
// once which of the two is needed.
TEST_F(Panels, RemovingAtTheBatchsEdgeRebuildsWhileTheMiddleOnlyRefillsItsCall)
{
    UIPanel* p = Panel("Panel", 0);
    std::vector<FillingWidget*> w = Fill(p, {a, a, a});
    // At depth 10 this widget closes the first batch's window: material a may use the depths up to
    // 9 without changing the order of the calls.
    FillingWidget* far = MakeFilling("Far", p->get_gameObject(), b, 10);
    Frames();
    ASSERT_EQ(p->drawCalls->size, 2);
    UIDrawCall* first = (*p->drawCalls->buffer)[0];

    // The middle one moves within its batch's window (up to 9): same batch, no rebuild.
    w[1]->set_depth(5);
    EXPECT_FALSE(p->mRebuild);
    EXPECT_TRUE(first->isDirty);
    EXPECT_EQ(w[1]->drawCall, first);
    Frames(1);
    EXPECT_EQ((*p->drawCalls->buffer)[0], first);
    EXPECT_EQ(first->depthEnd, 3) << "a refill keeps the window";
    EXPECT_EQ(first->get_triangles(), 6);

    // Into the window of the other material's batch: everything is rebuilt.
    w[1]->set_depth(11);
    EXPECT_TRUE(p->mRebuild);
    Frames(1);
    EXPECT_EQ(p->drawCalls->size, 3);

    // Removing from the middle refills; removing the one at depthStart rebuilds.
    UIPanel* q = Panel("Second", 1);
    std::vector<FillingWidget*> v = Fill(q, {a, a, a});
    Frames();
    ASSERT_EQ(q->drawCalls->size, 1);
    // Depth 2 lies strictly between 1 and 3, so the window's ends stay valid without this widget
    // and refilling the two others is enough.
    v[1]->set_enabled(false);
    EXPECT_FALSE(q->mRebuild);
    EXPECT_TRUE((*q->drawCalls->buffer)[0]->isDirty);
    Frames(1);
    EXPECT_EQ((*q->drawCalls->buffer)[0]->get_triangles(), 4) << "two quads left";
    // This widget has depth 1, the batch's depthStart, so without it the window no longer fits and
    // the calls have to be made again.
    v[0]->set_enabled(false);
    EXPECT_TRUE(q->mRebuild);
    (void)far;
}

// The panel's local position (10.5, -2.5) is rounded to (11, -3) and added to the parent's (100,
// 50), which gives 111 and 47. The clip range takes up what rounding lost, 10.5 - 11 = -0.5 and
// -2.5 + 3 = 0.5, so the region stays where the panel really is.
TEST_F(Panels, BatchesSitAtTheParentsWholePixelAndTheLastPanelReleasesThePool)
{
    OrmelEngine::GameObject* camGo = MakeObject("Camera");
    auto* cam = camGo->AddComponent<OrmelEngine::Camera>();
    cam->set_orthographic(true);
    cam->set_orthographicSize(2);
    OrmelEngine::GameObject* parent = MakeObject("Parent", Vector3{100, 50, 0});
    UIPanel* p = Panel("Placed", 0);
    p->get_transform()->set_parent(parent->get_transform());
    p->get_transform()->set_localPosition(Vector3{10.5f, -2.5f, 7});
    Fill(p, {a});
    Frames();
    ASSERT_TRUE(p->get_usedForUI());
    ASSERT_EQ(p->drawCalls->size, 1);
    const Vector3 at = (*p->drawCalls->buffer)[0]->get_transform()->get_position();
    EXPECT_EQ(at.x, 111.0f);
    EXPECT_EQ(at.y, 47.0f);
    EXPECT_EQ(at.z, 7.0f);
    EXPECT_EQ(p->drawCallClipRange.x, -0.5f);
    EXPECT_EQ(p->drawCallClipRange.y, 0.5f);
    EXPECT_EQ(p->drawCallClipRange.z, 512.0f) << "no clipping: half the screen";
    EXPECT_EQ(p->drawCallClipRange.w, 384.0f);

    // Where the platform needs it, half a pixel more and the camera's pixel offset.
    p->mHalfPixelOffset = true;
    p->UpdateDrawCalls();
    EXPECT_EQ(p->drawCallClipRange.x, -1.0f);
    EXPECT_EQ(p->drawCallClipRange.y, 1.0f);
    // One divided by the screen height and then by the orthographic size of 2, about 0.00065
    // units. It is taken from x and added to y.
    const float m = (1.0f / 768.0f) / 2.0f;
    EXPECT_FLOAT_EQ(p->get_drawCallOffset().x, -m);
    EXPECT_FLOAT_EQ((*p->drawCalls->buffer)[0]->get_transform()->get_position().y, 47.0f + m);

    p->set_alpha(1.5f);
    EXPECT_EQ(p->get_alpha(), 1.0f);

    // The release happens with the last enabled panel, so the test first makes sure that no other
    // panel is in the list.
    ASSERT_EQ(UIPanel::list->get_Count(), 1);
    p->set_enabled(false);
    EXPECT_EQ(UIDrawCall::get_activeList()->size, 0);
    EXPECT_EQ(UIDrawCall::get_inactiveList()->size, 0);
    // The frame of the last pass is forgotten; no real frame has the number -1.
    EXPECT_EQ(UIPanel::mUpdateFrame, -1);
}

// The count includes the panel itself and the soft-clipping panels above it: two below Soft, but
// one below Constrain, which does not clip.
TEST_F(Panels, TheClipRegionIgnoresTinyMovesAndCountsSoftClippingLevels)
{
    UIPanel* soft = MakePanel("Soft", UIDrawCallClipping::SoftClip);
    UIPanel* constrain = MakePanel("Constrain", UIDrawCallClipping::ConstrainButDontClip);
    UIPanel* underSoft = MakePanel("UnderSoft", UIDrawCallClipping::SoftClip, soft);
    UIPanel* underConstrain = MakePanel("UnderConstrain", UIDrawCallClipping::SoftClip, constrain);
    underSoft->get_transform()->set_parent(soft->get_transform());
    underConstrain->get_transform()->set_parent(constrain->get_transform());
    Frames(1);
    EXPECT_EQ(underSoft->get_parentPanel(), soft) << "found again from the hierarchy";
    EXPECT_EQ(underSoft->get_clipCount(), 2);
    EXPECT_EQ(underConstrain->get_clipCount(), 1);

    s_ClipMoves = 0;
    soft->onClipMove = brevix::NewDelegate<UIPanel::OnClippingMoved>(
        nullptr, brevix::ClassFindMethod(ClipListener::StaticClass(), "Moved", 1));
    // Cleared by hand, since setting up the panel may have left it true and the check below has to
    // show that a tiny move does not set it.
    soft->mResized = false;
    // A move of 0.0005 is dropped entirely: the offset keeps its old value, no listener is called
    // and nothing is marked for culling.
    soft->set_clipOffset(Vector2{0.0005f, 0.0f});
    EXPECT_EQ(soft->get_clipOffset().x, 0.0f);
    EXPECT_FALSE(soft->mResized);
    EXPECT_EQ(s_ClipMoves, 0);
    soft->set_clipOffset(Vector2{0.0f, 2.0f});
    EXPECT_EQ(s_ClipMoves, 1);
    EXPECT_TRUE(underSoft->mResized) << "the child panels re-cull with it";
    // The listener is taken off so that later changes to the panel do not reach it.
    soft->onClipMove = nullptr;

    UIPanel* plain = MakePanel("Plain", UIDrawCallClipping::None);
    // Without clipping the region is the whole screen. With it, the clip offset is added to the
    // centre of the base region, so the offset of 2 shows up in y.
    EXPECT_EQ(plain->get_finalClipRegion(), (Vector4{0, 0, 1024, 768}));
    EXPECT_EQ(soft->get_finalClipRegion(), (Vector4{0, 2, 300, 200}));
}

TEST_F(Panels, VisibilityIncludesTheBordersAndSetRectRoundsToEvenSizes)
{
    UIPanel* p = MakePanel("Clip", UIDrawCallClipping::SoftClip);
    // Centred at 0 with 100 x 50, the area reaches from -50 to 50 across and from -25 to 25 up.
    p->set_baseClipRegion(Vector4{0, 0, 100, 50});
    // mMax.x is 50: corners exactly on it touch the area.
    EXPECT_TRUE(p->IsVisible(Vector3{50, 0, 0}, Vector3{50, 10, 0}, Vector3{60, 10, 0}, Vector3{60, 0, 0}));
    EXPECT_FALSE(p->IsVisible(Vector3{50.01f, 0, 0}, Vector3{50.01f, 10, 0}, Vector3{60, 10, 0}, Vector3{60, 0, 0}));
    EXPECT_TRUE(p->IsVisible(Vector3{-50, 25, 0}));
    EXPECT_FALSE(p->IsVisible(Vector3{0, 25.5f, 0}));
    p->set_alpha(0);
    EXPECT_FALSE(p->IsVisible(Vector3{0, 0, 0})) << "a transparent panel shows no point";

    struct Case
    {
        float x, y, w, h;
        Vector4 region;
    };
    // Sizes go down to an even number, 101 to 100 and 51 to 50, with 2 as the smallest for a size
    // of 1. Positions are rounded to whole numbers, 3.4 to 3 and 2.5 to 3.
    for (const Case& c : {Case{0, 0, 101, 51, {0, 0, 100, 50}}, Case{3.4f, 2.5f, 1, 1, {3, 3, 2, 2}}})
    {
        p->SetRect(c.x, c.y, c.w, c.h);
        EXPECT_EQ(p->get_baseClipRegion(), c.region) << c.x;
    }
}

TEST_F(Panels, AnchorsAreWidenedToTheSoftnessAndContentInsideIsNotMoved)
{
    OrmelEngine::GameObject* target = MakeObject("Target", Vector3{20, 0, 0});
    UIPanel* p = MakePanel("Anchored", UIDrawCallClipping::SoftClip);
    p->set_clipSoftness(Vector2{10, 10});
    p->leftAnchor->target = target->get_transform();
    p->rightAnchor->target = target->get_transform();
    p->bottomAnchor->target = target->get_transform();
    p->topAnchor->target = target->get_transform();
    // All four sides hang on one target and enclose 5 x 5 units, less than the softness of 10, so
    // both sizes are raised to 10.
    p->leftAnchor->absolute = 0;
    p->rightAnchor->absolute = 5;
    p->bottomAnchor->absolute = 0;
    p->topAnchor->absolute = 5;
    p->ResetAndUpdateAnchors();
    EXPECT_EQ(p->get_baseClipRegion().z, 10.0f);
    EXPECT_EQ(p->get_baseClipRegion().w, 10.0f);

    UIPanel* area = MakePanel("Area", UIDrawCallClipping::SoftClip);
    area->set_baseClipRegion(Vector4{0, 0, 100, 100});
    // The softness of 4 narrows the usable area from 50 to 46 on each side, and content that
    // exactly fills it needs no offset.
    EXPECT_EQ(area->CalculateConstrainOffset(Vector2{-46, -46}, Vector2{46, 46}), (Vector3{0, 0, 0}));
    OrmelEngine::GameObject* content = MakeObject("Content", Vector3{5, 0, 0});
    OrmelEngine::Bounds inside;
    inside.ctor(Vector3{0, 0, 0}, Vector3{20, 20, 0});
    EXPECT_FALSE(area->ConstrainTargetToBounds(content->get_transform(), inside, false));
    EXPECT_EQ(content->GetComponent<Game::SpringPosition>(), nullptr);
    EXPECT_EQ(content->get_transform()->get_localPosition().x, 5.0f);

    // Beyond the softened right edge (46): a spring back, in local space, unscaled.
    OrmelEngine::Bounds beyond;
    // Bounds around 40 with a width of 20 end at 50, which is 4 beyond the edge at 46. The
    // spring's target is therefore the object's local x of 5 less 4.
    beyond.ctor(Vector3{40, 0, 0}, Vector3{20, 20, 0});
    EXPECT_TRUE(area->ConstrainTargetToBounds(content->get_transform(), beyond, false));
    auto* spring = content->GetComponent<Game::SpringPosition>();
    ASSERT_NE(spring, nullptr);
    EXPECT_EQ(spring->strength, 13.0f);
    EXPECT_TRUE(spring->ignoreTimeScale);
    EXPECT_FALSE(spring->worldSpace);
    EXPECT_EQ(spring->target.x, 5.0f - 4.0f);
    EXPECT_TRUE(spring->get_enabled());
    // Immediately: moved at once, the spring stopped.
    EXPECT_TRUE(area->ConstrainTargetToBounds(content->get_transform(), beyond, true));
    EXPECT_EQ(content->get_transform()->get_localPosition().x, 1.0f);
    EXPECT_EQ(beyond.get_center().x, 36.0f);
    EXPECT_FALSE(spring->get_enabled());
}

TEST_F(Panels, ClippingPanelsCullWidgetsOutsideWhileConstrainingOnesOnlyThoseThatAskToHide)
{
    struct Case
    {
        UIDrawCallClipping clipping;
        bool hideIfOffScreen;
        bool drawn;
    };
    // SoftClip culls by position regardless of the widget's own flag, ConstrainButDontClip culls
    // when hideIfOffScreen is set, and a panel without clipping draws everything.
    const Case cases[] = {{UIDrawCallClipping::SoftClip, false, false},
                          {UIDrawCallClipping::ConstrainButDontClip, false, true},
                          {UIDrawCallClipping::ConstrainButDontClip, true, false},
                          {UIDrawCallClipping::None, false, true}};
    std::vector<std::pair<UIPanel*, FillingWidget*>> made;
    for (const Case& c : cases)
    {
        UIPanel* p = MakePanel("Cull", c.clipping);
        p->set_baseClipRegion(Vector4{0, 0, 100, 100});
        FillingWidget* inside = MakeFilling("Inside", p->get_gameObject(), a, 1);
        FillingWidget* outside = MakeFilling("Outside", p->get_gameObject(), a, 2);
        outside->hideIfOffScreen = c.hideIfOffScreen;
        // At 200 the widget lies well beyond the region's edge at 50.
        outside->get_transform()->set_localPosition(Vector3{200, 0, 0});
        (void)inside;
        made.emplace_back(p, outside);
    }
    Frames();
    for (size_t i = 0; i < made.size(); ++i)
    {
        // The widget inside keeps the draw call alive, so culling shows as 2 triangles instead of
        // 4 and not as a missing call; the culled widget itself has no draw call.
        ASSERT_EQ(made[i].first->drawCalls->size, 1) << i;
        EXPECT_EQ((*made[i].first->drawCalls->buffer)[0]->get_triangles(), cases[i].drawn ? 4 : 2) << i;
        EXPECT_EQ(made[i].second->drawCall != nullptr, cases[i].drawn) << i;
    }

    // Moved back inside the clipping panel, it is drawn again.
    made[0].second->get_transform()->set_localPosition(Vector3{0, 0, 0});
    Frames(1);
    EXPECT_EQ((*made[0].first->drawCalls->buffer)[0]->get_triangles(), 4);
}

TEST_F(Panels, TheLayersInputCameraServesThePanelAndTheScrollViewHearsTheRegion)
{
    OrmelEngine::GameObject* camGo = MakeObject("Input");
    auto* cam = camGo->AddComponent<OrmelEngine::Camera>();
    // Layers 5 and 6 are in the mask and 0 is not, so the lookup finds this camera for the first
    // two and null for layer 0. The panel's later change from 5 to 6 keeps the same camera.
    cam->set_cullingMask(1 << 5 | 1 << 6);
    auto* input = camGo->AddComponent<Game::UICamera>();
    input->eventType = Game::UICameraEventType::World_3D;
    EXPECT_EQ(Game::UICamera::FindCameraForLayer(5), input);
    EXPECT_EQ(Game::UICamera::FindCameraForLayer(0), nullptr);

    OrmelEngine::GameObject* go = MakeObject("Scrolled");
    go->set_layer(5);
    auto* view = go->AddComponent<CountingScrollView>();
    // A scroll view brings the panel it requires.
    UIPanel* p = go->GetComponent<UIPanel>();
    ASSERT_NE(p, nullptr);
    p->set_clipping(UIDrawCallClipping::SoftClip);
    OrmelEngine::GameObject* child = MakeObject("Child");
    child->get_transform()->set_parent(go->get_transform());
    Fill(p, {a});
    Frames();
    EXPECT_EQ(p->mCam, cam);
    // Only the panel's own object is changed; its children and the object of its draw call are
    // brought to the new layer in the next frame.
    go->set_layer(6);
    Frames(1);
    EXPECT_EQ(p->mCam, cam);
    EXPECT_EQ(child->get_layer(), 6) << "the panel's hierarchy follows its layer";
    EXPECT_EQ((*p->drawCalls->buffer)[0]->get_gameObject()->get_layer(), 6);
    auto* body = go->GetComponent<OrmelEngine::Rigidbody>();
    ASSERT_NE(body, nullptr) << "a 3D input camera needs a body to hit";
    EXPECT_EQ(view->bars, 1) << "a widget joined";
    // Setting the region calls the view's position hook within the setter, with no frame in
    // between.
    p->set_baseClipRegion(Vector4{1, 0, 300, 200});
    EXPECT_EQ(view->positions, 1);

    // The search climbs from the given transform to a panel above it. With false as the second
    // argument it returns null where there is none, and a null transform gives null as well.
    EXPECT_EQ(UIPanel::Find(child->get_transform()), p);
    EXPECT_EQ(UIPanel::Find(camGo->get_transform(), false), nullptr);
    EXPECT_EQ(UIPanel::Find(nullptr), nullptr);
}

// The sizes are chosen so that each possible source of the bounds can be told apart: 10 for the
// root's region, 400 for its widget, 40 x 20 for the child's region and 1000 for the widget inside
// the child.
TEST_F(Panels, RelativeBoundsTakeAClippedChildPanelsCornersAndAClippedRootsWidgets)
{
    UIPanel* root = MakePanel("Root", UIDrawCallClipping::SoftClip);
    root->set_baseClipRegion(Vector4{0, 0, 10, 10});
    FillingWidget* own = MakeFilling("Own", root->get_gameObject(), a, 1);
    own->SetDimensions(400, 400);
    UIPanel* child = MakePanel("Child", UIDrawCallClipping::SoftClip, root);
    child->get_transform()->set_parent(root->get_transform());
    child->set_baseClipRegion(Vector4{0, 0, 40, 20});
    FillingWidget* hidden = MakeFilling("Hidden", child->get_gameObject(), a, 1);
    hidden->SetDimensions(1000, 1000);

    // The child is clipped, so it adds its 40 x 20 corners and not its widget of 1000. These lie
    // inside the root's 400, which decides the result.
    const OrmelEngine::Bounds all = Game::VEXAMath::CalculateRelativeWidgetBounds(root->get_transform());
    EXPECT_EQ(all.get_size().x, 400.0f) << "the root's widget, not the root's rectangle";
    const OrmelEngine::Bounds ofChild =
        Game::VEXAMath::CalculateRelativeWidgetBounds(root->get_transform(), child->get_transform());
    EXPECT_EQ(ofChild.get_size().x, 1000.0f) << "as a content root the child gives its widgets";
    // With the root's widget disabled, only the child's corners are left to measure.
    own->set_enabled(false);
    const OrmelEngine::Bounds corners = Game::VEXAMath::CalculateRelativeWidgetBounds(root->get_transform());
    EXPECT_EQ(corners.get_size().x, 40.0f) << "below the root only the child's corners";
    EXPECT_EQ(corners.get_size().y, 20.0f);
}
} // namespace uikittest
