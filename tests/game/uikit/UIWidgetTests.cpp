// Widgets: sizes through width, height, SetDimensions and SetRect under the aspect modes, the
// pivot change that keeps the corners, alpha through the parent chain, the panel's per-frame
// refill and move checks, the old stored form, ordering, the setters a plain widget refuses,
// the layer check, and the maths that move and resize widgets.
#include <gtest/gtest.h>

#include <string>

#include "game/GameScripts.h"
#include "game/uikit/UISnapshotPoint.h"
#include "game/uikit/UIWidget.h"
#include "game/uikit/VEXAMath.h"
#include "scriptapi/Core/Transform.h"
#include "support/GameProcess.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{

namespace
{
using Game::UIWidget;
using Game::UIWidgetPivot;
using OrmelEngine::Vector3;

// Fixture for tests that need real objects. The expected numbers rest on a new widget being 100 by
// 100 with a centred pivot: its edges lie at -50 and 50, and 101 is "one pixel more".
class Widgets : public UIKitTest
{
protected:
    // Joins the parent before the component is added, so the widget already has its final place in
    // the hierarchy when it is created. Tests that depend on a local position set it themselves
    // afterwards.
    template <class T = UIWidget>
    T* MakeWidget(const std::string& name, OrmelEngine::GameObject* parent = nullptr)
    {
        OrmelEngine::GameObject* go = MakeObject(name);
        if (parent != nullptr)
            go->get_transform()->set_parent(parent->get_transform());
        return go->AddComponent<T>();
    }
    static Vector3 LocalPosition(UIWidget* w) { return w->get_transform()->get_localPosition(); }
};
} // namespace

TEST_F(Widgets, SizesFollowTheMinimumsAndTheAspectRatioModes)
{
    UIWidget* w = MakeWidget("Plain");
    // The two ways of setting a size have different minimums: the width setter raises 1 to 2,
    // while SetDimensions below accepts 1 for both sides.
    w->set_width(1);
    EXPECT_EQ(w->get_width(), 2) << "the minimum";
    w->SetDimensions(1, 1);
    EXPECT_EQ(w->get_width(), 1);
    EXPECT_EQ(w->get_height(), 1);

    w->keepAspectRatio = Game::UIWidgetAspectRatioSource::BasedOnHeight;
    w->aspectRatio = 2;
    // The setter leaves the width alone in this mode. It does not even recompute it, since a
    // height of 1 times the ratio 2 would give 2, not the 1 expected here.
    w->set_width(50);
    EXPECT_EQ(w->get_width(), 1) << "width follows height";
    // The height of 30 is taken and the width becomes 30 * 2 = 60, so the 10 passed in is dropped.
    w->SetDimensions(10, 30);
    EXPECT_EQ(w->get_width(), 60);
    EXPECT_EQ(w->get_height(), 30);

    w->keepAspectRatio = Game::UIWidgetAspectRatioSource::Free;
    // With a free aspect the data flows the other way: the size is stored and the ratio is derived
    // from it, 200 / 100 = 2.
    w->SetDimensions(200, 100);
    EXPECT_EQ(w->aspectRatio, 2.0f);
    w->SetDimensions(50, 0);
    EXPECT_EQ(w->aspectRatio, 2.0f) << "no ratio for a height of 0: the previous one stays";
    w->keepAspectRatio = Game::UIWidgetAspectRatioSource::BasedOnWidth;
    w->aspectRatio = 0;
    // Height would be 40 / 0 here. The ratio of 0 skips the calculation, so the height of 7 is
    // used as passed.
    w->SetDimensions(40, 7);
    EXPECT_EQ(w->get_height(), 7) << "no ratio: nothing is rounded";
}

// Checks SetRect with odd sizes, where half a size is not a whole number, for a pivot in the
// middle and one in a corner.
TEST_F(Widgets, SetRectPlacesThePivotAndEvensACentredSize)
{
    struct Case
    {
        UIWidgetPivot pivot;
        int32_t width, height;
        float x, y;
    };
    // For the centre, 101 by 51 is cut to the even 100 by 50, and the pivot goes to 50.5 and 25.5
    // rounded up to 51 and 26. The bottom left pivot needs no halving, so it keeps the odd size
    // and stays at 0, 0.
    for (const Case& c : {Case{UIWidgetPivot::Center, 100, 50, 51, 26}, Case{UIWidgetPivot::BottomLeft, 101, 51, 0, 0}})
    {
        UIWidget* w = MakeWidget("Rect");
        // The pivot has to be chosen before SetRect, because SetRect decides from it where the
        // transform goes and whether the size is made even.
        w->set_rawPivot(c.pivot);
        w->SetRect(0, 0, 101, 51);
        EXPECT_EQ(w->get_width(), c.width) << static_cast<int>(c.pivot);
        EXPECT_EQ(w->get_height(), c.height);
        EXPECT_EQ(LocalPosition(w).x, c.x);
        EXPECT_EQ(LocalPosition(w).y, c.y);
    }
}

TEST_F(Widgets, ChangingThePivotMovesTheTransformAndKeepsTheCorners)
{
    UIWidget* w = MakeWidget("Pivoted");
    // Corner 2 is the top right one. It is copied out of the array, so the second read below
    // cannot change the value kept for comparison.
    const Vector3 before = (*w->get_worldCorners())[2];
    // The pivot goes from the middle to the lower left of a 100 by 100 widget, so the transform
    // must move by -50 on both axes for the corners to stay where they are.
    w->set_pivot(UIWidgetPivot::BottomLeft);
    EXPECT_EQ(LocalPosition(w).x, -50.0f);
    EXPECT_EQ(LocalPosition(w).y, -50.0f);
    const Vector3 after = (*w->get_worldCorners())[2];
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
}

TEST_F(Widgets, AlphaMultipliesThroughTheParentAndAWidgetBelowAThousandthDrawsNothing)
{
    UIWidget* parent = MakeWidget("Parent");
    FillingWidget* child = MakeWidget<FillingWidget>("Child", parent->get_gameObject());
    AddKitShaders();
    child->drawnWith = MakeMaterial("Unlit/Transparent Colored");
    ormel::support::RunFrame(0.02);
    parent->set_alpha(0.5f);
    child->set_alpha(0.5f);
    // A made-up frame number, far from those of the frames run so far. Each later call passes a
    // higher one, so a result kept for an earlier frame cannot be taken for the new one.
    const int32_t frame = 900001;
    EXPECT_FLOAT_EQ(child->CalculateFinalAlpha(frame), 0.25f);

    Game::UIPanel* panel = MakePanel("Panel", Game::UIDrawCallClipping::None);
    child->panel = panel;
    child->set_alpha(1.0f);
    // Set by hand to ask for a refill. The parent still has alpha 0.5, so the child ends at 0.5
    // and does get vertices.
    child->mChanged = true;
    EXPECT_TRUE(child->UpdateGeometry(frame + 1));
    EXPECT_TRUE(child->get_hasVertices());
    // The parent's 0.5 brings this to 0.0005, under the limit of a thousandth.
    child->set_alpha(0.001f);
    child->UpdateVisibility(false, true);
    // Losing the vertices counts as a change too, so the call returns true although nothing is
    // left to draw.
    EXPECT_TRUE(child->UpdateGeometry(frame + 2)) << "the vertices went";
    EXPECT_FALSE(child->get_hasVertices());
    // The panel was assigned by hand, so the link is cut by hand before the teardown destroys the
    // objects.
    child->panel = nullptr;
}

TEST_F(Widgets, AWidgetAnchoredToAPointBehindTheCameraIsHiddenAndMarksNoChange)
{
    // One camera at the origin looking along +z draws every layer: the UI's and the target's.
    OrmelEngine::GameObject* viewer = MakeObject("Viewer");
    auto* camera = OrmelEngine::SoftCast<OrmelEngine::Camera>(viewer->AddComponent(Text("Camera")));
    ASSERT_NE(camera, nullptr);
    // A mask of -1 has all 32 bits set, one for each layer.
    camera->set_cullingMask(-1);
    OrmelEngine::GameObject* target = MakeObject("Behind", Vector3{0, 0, -5});
    UIWidget* w = MakeWidget("Follower");
    w->hideIfOffScreen = true;
    w->SetAnchor(target);
    ASSERT_EQ(w->get_anchorCamera(), camera);
    w->OnAnchor();
    EXPECT_FALSE(w->mIsInFront);
    // The widget's own alpha was never touched. The zero comes from the target being behind the
    // camera together with hideIfOffScreen.
    EXPECT_EQ(w->CalculateFinalAlpha(700001), 0.0f);
    // Cleared by hand, so that the next OnAnchor call alone decides what the flag shows.
    w->mChanged = false;
    // Only x and y change. The target stays at z -5, so the widget remains hidden and there is
    // nothing to redraw.
    target->get_transform()->set_position(Vector3{3, 2, -5});
    w->OnAnchor();
    EXPECT_FALSE(w->mChanged) << "moved behind the camera: no change mark";

    // Crossing to z 5 brings the target in front of the camera, which must both show the widget
    // and mark it changed.
    target->get_transform()->set_position(Vector3{6, 4, 5});
    w->OnAnchor();
    EXPECT_TRUE(w->mIsInFront);
    EXPECT_TRUE(w->mChanged);
}

TEST_F(Widgets, APureMoveReappliesTheMatrixWithoutRefilling)
{
    AddKitShaders();
    Game::UIPanel* panel = MakePanel("Panel", Game::UIDrawCallClipping::None);
    FillingWidget* w = MakeWidget<FillingWidget>("Moving");
    w->drawnWith = MakeMaterial("Unlit/Transparent Colored");
    w->panel = panel;
    int32_t frame = 800001;
    // The first pass has to fill once, so that the buffers hold vertices which later passes can
    // move. UpdateTransform runs before UpdateGeometry in each frame, because it finds the move
    // that UpdateGeometry then applies.
    w->mChanged = true;
    w->UpdateTransform(frame);
    EXPECT_TRUE(w->UpdateGeometry(frame));
    EXPECT_EQ(w->fills, 1);

    w->get_transform()->set_localPosition(Vector3{10, 0, 0});
    EXPECT_TRUE(w->UpdateTransform(++frame));
    EXPECT_TRUE(w->UpdateGeometry(frame));
    EXPECT_EQ(w->fills, 1) << "moved only";
    // The first vertex sits on the left edge, at -50 in the widget's own space. The move of 10
    // brings it to -40 in the transformed buffer, while the fill count stays at 1.
    EXPECT_NEAR((*w->geometry->mRtpVerts->buffer)[0].x, -40.0f, 1e-4f);

    // This is 0.0005 away from the last position, so neither call reports a change and the panel
    // has no reason to rebuild.
    w->get_transform()->set_localPosition(Vector3{10.0005f, 0, 0});
    EXPECT_FALSE(w->UpdateTransform(++frame)) << "a move too small to count";
    EXPECT_FALSE(w->UpdateGeometry(frame));

    panel->widgetsAreStatic = true;
    // A move of about 20 would count on a normal panel, so the false below comes from the static
    // flag alone.
    w->get_transform()->set_localPosition(Vector3{30, 0, 0});
    EXPECT_FALSE(w->UpdateTransform(++frame)) << "static widgets skip the move test";
    w->panel = nullptr;
}

// In the old form a widget kept its size in the transform's scale. The first init turns a scale of
// 300 by 40 into width and height and resets the scale to 1, otherwise the size would apply twice.
TEST_F(Widgets, AWidgetStoredWithItsSizeInItsScaleIsConvertedAtItsFirstInit)
{
    OrmelEngine::GameObject* go = MakeObject("Old");
    // Set before the widget is added, so that the size is in place whenever its first init comes.
    go->get_transform()->set_localScale(Vector3{300, 40, 1});
    UIWidget* w = go->AddComponent<UIWidget>();
    ormel::support::RunFrame(0.02);
    EXPECT_EQ(w->get_width(), 300);
    EXPECT_EQ(w->get_height(), 40);
    const Vector3 scale = go->get_transform()->get_localScale();
    EXPECT_EQ(scale.x, 1.0f);
    EXPECT_EQ(scale.y, 1.0f);
}

TEST_F(Widgets, OrderingSettersAndTheLayerCheck)
{
    AddKitShaders();
    FillingWidget* a = MakeWidget<FillingWidget>("A");
    FillingWidget* b = MakeWidget<FillingWidget>("B");
    OrmelEngine::Material* one = MakeMaterial("Unlit/Transparent Colored");
    OrmelEngine::Material* other = MakeMaterial("Unlit/Transparent Colored");
    // The lower identifier first, whichever was made first.
    OrmelEngine::Material* first = one->GetInstanceID() < other->GetInstanceID() ? one : other;
    OrmelEngine::Material* second = first == one ? other : one;
    // Both widgets have the same depth here, so the material identifier decides. Swapping the
    // arguments must flip the sign, as a sort needs.
    a->drawnWith = first;
    b->drawnWith = second;
    EXPECT_EQ(UIWidget::PanelCompareFunc(a, b), -1);
    EXPECT_EQ(UIWidget::PanelCompareFunc(b, a), 1);
    b->drawnWith = nullptr;
    EXPECT_EQ(UIWidget::PanelCompareFunc(a, b), -1) << "a material before none";
    a->drawnWith = nullptr;
    EXPECT_EQ(UIWidget::PanelCompareFunc(a, b), 0);
    // Neither widget has a material now, so depth alone separates them: b at -1 goes first and a
    // compares as the later one.
    b->set_depth(-1);
    EXPECT_EQ(UIWidget::PanelCompareFunc(a, b), 1);

    UIWidget* plain = MakeWidget("Plain");
    // RaisedBy runs the call and returns the exception's type and message as one text. A plain
    // widget has no material of its own to set, so the setter raises instead of ignoring the
    // value.
    EXPECT_EQ(RaisedBy([&] { plain->set_material(first); }), "NotImplementedException: UIWidget has no material setter");
    EXPECT_EQ(RaisedBy([&] { plain->set_shader(nullptr); }), "NotImplementedException: UIWidget has no shader setter");

    Game::UIPanel* panel = MakePanel("Panel", Game::UIDrawCallClipping::None);
    panel->get_gameObject()->set_layer(5);
    plain->panel = panel;
    // Created just before the check, so it counts only what CheckLayer logs. The check warns once
    // and also moves the widget to the panel's layer 5.
    LogRecorder log;
    plain->CheckLayer();
    EXPECT_EQ(log.CountContaining("You can't place widgets on a layer different than the UIPanel that manages them."), 1)
        << log.Texts();
    EXPECT_EQ(plain->get_gameObject()->get_layer(), 5);
    plain->panel = nullptr;
}

TEST_F(Widgets, MovingAndResizingKeepWholePixelsAndTheOppositeEdge)
{
    UIWidget* w = MakeWidget("Resized");
    // Halves round upwards here: 2.5 becomes 3 and -2.5 becomes -2. MakePixelPerfect, tested
    // further down, takes -2.5 to -3.
    Game::VEXAMath::MoveRect(w, 2.5f, -2.5f);
    EXPECT_EQ(LocalPosition(w).x, 3.0f);
    EXPECT_EQ(LocalPosition(w).y, -2.0f);
    w->get_transform()->set_localPosition(Vector3{0, 0, 0});

    // Moves the right edge by 3. With a centred pivot the change is cut to 2, so that the middle
    // moves by the whole number 1 and the width grows from 100 to 102.
    Game::VEXAMath::AdjustWidget(w, 0, 0, 3, 0);
    EXPECT_EQ(w->get_width(), 102) << "3 loses its lowest bit";
    EXPECT_EQ(LocalPosition(w).x, 1.0f);

    // Shrinking the left edge past the minimum stops there; the right edge stays.
    const float right = (*w->get_worldCorners())[2].x;
    // Taking 150 from the left of a width of 102 would leave -48. The minimum of 20 stops it, and
    // the pivot must move so that the right edge stays at 52.
    Game::VEXAMath::AdjustWidget(w, 150, 0, 0, 0, 20, 2);
    EXPECT_EQ(w->get_width(), 20);
    EXPECT_EQ((*w->get_worldCorners())[2].x, right);

    UIWidget* centred = MakeWidget("Centred");
    // The difference to the current size loses its lowest bit: 101 - 100 = 1 becomes 0, and in the
    // next call 103 - 100 = 3 becomes 2.
    Game::VEXAMath::ResizeWidget(centred, UIWidgetPivot::Center, 101, 101, 2, 2);
    EXPECT_EQ(centred->get_width(), 100) << "one pixel more changes nothing";
    Game::VEXAMath::ResizeWidget(centred, UIWidgetPivot::Center, 103, 103, 2, 2);
    EXPECT_EQ(centred->get_width(), 102);
    EXPECT_EQ(centred->get_height(), 102);
}
TEST_F(Widgets, DrawRegionsCornersAndPixelPerfectPositions)
{
    UIWidget* w = MakeWidget("Region");
    OrmelEngine::Vector4 full = w->get_drawingDimensions();
    EXPECT_EQ(full.x, -50.0f);
    EXPECT_EQ(full.z, 50.0f);
    // The region is given in fractions as left, bottom, right and top. A right end of 0.5 lands at
    // -50 + 0.5 * 100 = 0.
    w->set_drawRegion(OrmelEngine::Vector4{0, 0, 0.5f, 1});
    const OrmelEngine::Vector4 half = w->get_drawingDimensions();
    EXPECT_EQ(half.x, -50.0f);
    EXPECT_EQ(half.z, 0.0f) << "the left half";
    EXPECT_EQ(half.w, 50.0f);

    // Corners and sides share one array per widget.
    brevix::Array<Vector3>* corners = w->get_localCorners();
    EXPECT_EQ((*corners)[1].y, 50.0f);
    // Compares pointers, not contents. GetSides writes over the corners, so a caller that needs
    // both must copy the first result before asking for the second.
    EXPECT_EQ(w->GetSides(nullptr), corners);
    EXPECT_EQ((*corners)[1].x, 0.0f) << "the top edge's midpoint now";

    w->get_transform()->set_localPosition(Vector3{2.5f, -2.5f, 0.4f});
    // Each scale becomes 1 but keeps its sign, so the mirrored -3 ends as -1 and the widget stays
    // mirrored.
    w->get_transform()->set_localScale(Vector3{-3, 2, 5});
    w->MakePixelPerfect();
    const Vector3 pos = LocalPosition(w);
    EXPECT_EQ(pos.x, 3.0f);
    EXPECT_EQ(pos.y, -3.0f);
    const Vector3 scale = w->get_transform()->get_localScale();
    EXPECT_EQ(scale.x, -1.0f);
    EXPECT_EQ(scale.y, 1.0f);
    EXPECT_EQ(scale.z, 1.0f);
}

TEST_F(Widgets, AbsoluteBoundsTakeTheEnabledWidgetsBelowATransform)
{
    // Null is accepted and gives bounds without size. A transform with no widgets below it, as in
    // the next check, gives bounds centred on its own position.
    EXPECT_EQ(Game::VEXAMath::CalculateAbsoluteWidgetBounds(nullptr).get_size().x, 0.0f);
    OrmelEngine::GameObject* root = MakeObject("Root", Vector3{7, 0, 0});
    EXPECT_EQ(Game::VEXAMath::CalculateAbsoluteWidgetBounds(root->get_transform()).get_center().x, 7.0f);
    UIWidget* a = MakeWidget("A", root);
    // Set after joining the parent, so the widget's centre is at world x 7 whatever joining did to
    // its position.
    a->get_transform()->set_localPosition(Vector3{0, 0, 0});
    UIWidget* b = MakeWidget("B", root);
    b->get_transform()->set_localPosition(Vector3{100, 50, 0});
    UIWidget* off = MakeWidget("Off", root);
    // If it were counted, this widget would push the right edge to 7 + 1050, so the maximum below
    // also shows that disabled widgets are left out.
    off->get_transform()->set_localPosition(Vector3{1000, 0, 0});
    off->set_enabled(false);
    const OrmelEngine::Bounds bounds = Game::VEXAMath::CalculateAbsoluteWidgetBounds(root->get_transform());
    // The first widget gives the left edge, 7 - 50. The second spans 50 to 150 on x and 0 to 100
    // on y below the root, and gives the other two limits.
    EXPECT_FLOAT_EQ(bounds.get_min().x, 7 - 50);
    EXPECT_FLOAT_EQ(bounds.get_max().x, 7 + 150);
    EXPECT_FLOAT_EQ(bounds.get_max().y, 100);
}

TEST_F(Widgets, ASnapshotPointTagsItselfForTheEditorOnly)
{
    OrmelEngine::GameObject* go = MakeObject("Snapshot");
    auto* point = go->AddComponent<Game::UISnapshotPoint>();
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->fieldOfView, 35);
    EXPECT_EQ(point->nearClip, -100.0f);
    // The tag is read only after a frame has run, which gives the component time to start.
    ormel::support::RunFrame(0.02);
    EXPECT_EQ(Utf8(go->get_tag()), "EditorOnly");
}
} // namespace uikittest
