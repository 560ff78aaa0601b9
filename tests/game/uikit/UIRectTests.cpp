// Anchored rectangles: the once-a-frame anchor step with its targets first, the OnEnable mode,
// anchor points' rounding, nearest choice and targets, the parent and child links, and the
// cameras' sides.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "game/GameScripts.h"
#include "game/uikit/UIRect.h"
#include "game/uikit/VEXATools.h"
#include "scriptapi/Core/Time.h"
#include "support/GameProcess.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
// A rectangle that records its subclass steps in one shared list of lines.
struct RecordingRect : Game::UIRect
{
    // Prefix of each line this rectangle records. MakeRect fills it in only after AddComponent has
    // returned, so the tests look at lines recorded by later frames and calls.
    brevix::String* label;

    static std::vector<std::string>& Lines()
    {
        // One list serves every rectangle and outlives a test, so lines stay in it until Take
        // clears it.
        static std::vector<std::string> lines;
        return lines;
    }
    void ctor() { UIRect::ctor(); }
    // A line is the label, a space and the step, such as "A anchor". The tests compare whole lines
    // and pick rectangles out by the first letter, so labels used together need different
    // initials.
    void Record(const char* what) { Lines().push_back(Utf8(label) + " " + what); }
    // None of the three recorded steps calls the base class's version. The tests therefore see
    // which steps run and in what order, not where a rectangle ends up.
    void OnAnchor() { Record("anchor"); }
    void OnUpdate() { Record("update"); }
    void OnStart() { Record("start"); }
    // From here on the members are stubs: alpha stays 1 whatever is set, and there are no corners
    // to read.
    float get_alpha() { return 1.0f; }
    void set_alpha(float) {}
    float CalculateFinalAlpha(int32_t) { return 1.0f; }
    brevix::Array<OrmelEngine::Vector3>* get_localCorners() { return nullptr; }
    brevix::Array<OrmelEngine::Vector3>* get_worldCorners() { return nullptr; }
    void SetRect(float, float, float, float) {}
    BREVIX_CLASS(RecordingRect)
};

BREVIX_DEFINE_CLASS(RecordingRect, Game::UIRect, Game::kGameImage, "UIKitTests", "RecordingRect", brevix::kTypePublic)
{
    using namespace brevix;
    // The struct itself marks nothing virtual or override. That is said here, where each method is
    // entered under its name.
    constexpr uint32_t kOverride = kMethodFamily | kMethodVirtual;
    d.AddField("label", &RecordingRect::label);
    d.AddCtor<&RecordingRect::ctor>();
    d.AddMethod<&RecordingRect::OnAnchor>("OnAnchor", kOverride);
    d.AddMethod<&RecordingRect::OnUpdate>("OnUpdate", kOverride);
    d.AddMethod<&RecordingRect::OnStart>("OnStart", kOverride);
    d.AddMethod<&RecordingRect::get_alpha>("get_alpha", kMethodPublic | kMethodVirtual | kMethodSpecialName);
    d.AddMethod<&RecordingRect::set_alpha>("set_alpha", kMethodPublic | kMethodVirtual | kMethodSpecialName, {"value"});
    d.AddMethod<&RecordingRect::CalculateFinalAlpha>("CalculateFinalAlpha", kMethodPublic | kMethodVirtual, {"frameID"});
    d.AddMethod<&RecordingRect::get_localCorners>("get_localCorners", kMethodPublic | kMethodVirtual | kMethodSpecialName);
    d.AddMethod<&RecordingRect::get_worldCorners>("get_worldCorners", kMethodPublic | kMethodVirtual | kMethodSpecialName);
    d.AddMethod<&RecordingRect::SetRect>("SetRect", kMethodPublic | kMethodVirtual, {"x", "y", "width", "height"});
}

namespace
{
using Game::UIRect;
using OrmelEngine::Vector3;

class AnchoredRects : public UIKitTest
{
protected:
    RecordingRect* MakeRect(const std::string& name, OrmelEngine::GameObject* parent = nullptr)
    {
        OrmelEngine::GameObject* go = MakeObject(name);
        // The parent is set before the component is added, so the rectangle is already below its
        // parent when it comes to life.
        if (parent != nullptr)
            go->get_transform()->set_parent(parent->get_transform());
        RecordingRect* rect = go->AddComponent<RecordingRect>();
        rect->label = Text(name);
        return rect;
    }
    // Copies the lines, then empties the shared list. Calling it without using the result throws
    // away the lines of a warm-up frame.
    static std::vector<std::string> Take()
    {
        std::vector<std::string> lines = RecordingRect::Lines();
        RecordingRect::Lines().clear();
        return lines;
    }
};
} // namespace

TEST_F(AnchoredRects, EachRectangleEvaluatesItsAnchorsOnceAFrameAfterItsTargets)
{
    RecordingRect* a = MakeRect("A");
    RecordingRect* b = MakeRect("B");
    RecordingRect* plain = MakeRect("Plain");
    // The two rectangles target each other, so a step that placed targets first without a
    // once-a-frame mark would never end.
    a->leftAnchor->target = b->get_transform();
    b->rightAnchor->target = a->get_transform();
    // The first frame also brings the start steps, whose lines are dropped so that the next frame
    // holds only the regular ones.
    ormel::support::RunFrame(0.02);
    Take();

    ormel::support::RunFrame(0.02);
    std::vector<std::string> pair;
    bool plainAnchored = false;
    for (const std::string& line : Take())
    {
        // "Plain" begins with P, so its lines stay out of the pair and cannot disturb the count of
        // four.
        if (line[0] == 'A' || line[0] == 'B')
            pair.push_back(line);
        plainAnchored = plainAnchored || line == "Plain anchor";
    }
    // Whichever runs first places the other first; the other's own call later does nothing.
    ASSERT_EQ(pair.size(), 4u) << testing::PrintToString(pair);
    // Each rectangle gives two lines, so entries 0 and 2 name the one placed first and the one
    // placed second. Either order passes as long as the two differ.
    const std::string first = pair[0].substr(0, 1), second = pair[2].substr(0, 1);
    EXPECT_NE(first, second);
    EXPECT_EQ(pair, (std::vector<std::string>{first + " anchor", first + " update", second + " anchor", second + " update"}));
    EXPECT_FALSE(plainAnchored) << "no anchors: OnUpdate only";

    // Later calls in the same frame do nothing, not even OnUpdate.
    a->Update();
    b->Update();
    plain->Update();
    EXPECT_TRUE(Take().empty());
    // In OnEnable mode with nothing pending, OnUpdate runs at every call.
    plain->updateAnchors = Game::UIRectAnchorUpdate::OnEnable;
    // This frame uses up whatever the change of mode left pending. The two direct calls below are
    // then counted alone, both within one frame.
    ormel::support::RunFrame(0.02);
    Take();
    plain->Update();
    plain->Update();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Plain update", "Plain update"}));
}

TEST_F(AnchoredRects, InOnEnableModeAnchorsFollowOnlyEnablesAndResets)
{
    RecordingRect* target = MakeRect("Target");
    RecordingRect* rect = MakeRect("Rect");
    rect->updateAnchors = Game::UIRectAnchorUpdate::OnEnable;
    // Setting the anchor may itself ask for one anchor step, so the following frame runs and its
    // lines are dropped before counting starts.
    rect->SetAnchor(target->get_gameObject());
    ormel::support::RunFrame(0.02);
    Take();
    ormel::support::RunFrame(0.02);
    // The target moves between two frames and the lines are taken after both, so the count of zero
    // covers the frame before the move and the one after it.
    target->get_transform()->set_position(Vector3{5, 0, 0});
    ormel::support::RunFrame(0.02);
    std::vector<std::string> later = Take();
    EXPECT_EQ(std::count(later.begin(), later.end(), std::string("Rect anchor")), 0) << "the target moved: nothing";

    rect->ResetAnchors();
    ormel::support::RunFrame(0.02);
    later = Take();
    EXPECT_EQ(std::count(later.begin(), later.end(), std::string("Rect anchor")), 1) << "after a reset";

    rect->set_enabled(false);
    rect->set_enabled(true);
    // Two frames run after the enable. A count of 1 shows that the step happened and was not
    // repeated in the second frame.
    ormel::support::RunFrame(0.02);
    ormel::support::RunFrame(0.02);
    later = Take();
    EXPECT_EQ(std::count(later.begin(), later.end(), std::string("Rect anchor")), 1) << "after an enable, once";
}

TEST_F(AnchoredRects, AnchorPointsRoundTheirOffsetsAndTakeTheNearestCandidate)
{
    auto* point = Game::UIRectAnchorPoint::Create(0.0f);
    // Halves go upward, as with floor(x + 0.5): 2.5 becomes 3 and -2.5 becomes -2. Rounding away
    // from zero would give -3 for the second.
    point->Set(0.25f, 2.5f);
    EXPECT_EQ(point->absolute, 3);
    EXPECT_EQ(point->relative, 0.25f);
    point->Set(0.0f, -2.5f);
    EXPECT_EQ(point->absolute, -2);
    // The first two candidates tie at 0, so neither is strictly the nearest and the third is taken
    // although it lies at 5.
    point->SetToNearest(0, 0, 5);
    EXPECT_EQ(point->relative, 1.0f) << "ties go to the third";
    EXPECT_EQ(point->absolute, 5);
    // Here the first candidate is strictly nearest, so its side (relative 0) and its offset are
    // both stored.
    point->SetToNearest(-2, 7, 9);
    EXPECT_EQ(point->relative, 0.0f);
    EXPECT_EQ(point->absolute, -2);
    // The middle candidate wins with 1 against 4 and 3, which gives the centre, relative 0.5.
    point->SetToNearest(4, 1, 3);
    EXPECT_EQ(point->relative, 0.5f);

    RecordingRect* rect = MakeRect("Rect");
    rect->SetAnchor(MakeObject("Target"), 1, 2, 3, 4);
    EXPECT_TRUE(rect->get_isFullyAnchored());
    // A null target clears the target of all four sides but still stores the offsets. Each side
    // also keeps its own edge: right stays at relative 1 and bottom at 0.
    rect->SetAnchor(nullptr, 10, 10, 10, 10);
    EXPECT_FALSE(rect->get_isAnchored());
    for (Game::UIRectAnchorPoint* side : {rect->leftAnchor, rect->rightAnchor, rect->bottomAnchor, rect->topAnchor})
    {
        EXPECT_EQ(side->target, nullptr);
        EXPECT_EQ(side->absolute, 10);
    }
    EXPECT_EQ(rect->rightAnchor->relative, 1.0f);
    EXPECT_EQ(rect->bottomAnchor->relative, 0.0f);
}

TEST_F(AnchoredRects, ParentHasChangedMovesARectangleBetweenChildLists)
{
    RecordingRect* first = MakeRect("First");
    RecordingRect* second = MakeRect("Second");
    RecordingRect* child = MakeRect("Child", first->get_gameObject());
    ormel::support::RunFrame(0.02);
    EXPECT_EQ(child->get_parent(), first);
    EXPECT_TRUE(first->mChildren->Contains(child));

    child->get_transform()->set_parent(second->get_transform());
    // No frame runs after the transform is moved, so the change in both lists comes from this
    // call.
    child->ParentHasChanged();
    EXPECT_FALSE(first->mChildren->Contains(child));
    EXPECT_TRUE(second->mChildren->Contains(child));
    EXPECT_EQ(child->get_parent(), second);
    // A second call under the same parent must not add the child twice, hence the size of exactly
    // 1.
    child->ParentHasChanged();
    EXPECT_EQ(second->mChildren->size, 1) << "the same parent: nothing moves";

    child->set_enabled(false);
    EXPECT_FALSE(second->mChildren->Contains(child)) << "a disabled rectangle leaves its parent's list";
}

TEST_F(AnchoredRects, ACamerasSidesAreItsOrthographicViewsEdgeMidpoints)
{
    OrmelEngine::GameObject* viewer = MakeObject("Viewer");
    auto* camera = OrmelEngine::SoftCast<OrmelEngine::Camera>(viewer->AddComponent(Text("Camera")));
    ASSERT_NE(camera, nullptr);
    // The orthographic size is half the view's height, so the view runs from -1 to 1 in y. On the
    // 200 x 100 screen below it runs from -2 to 2 in x.
    camera->set_orthographicSize(1.0f);
    if (GetScreenManagerPtr() == nullptr)
        CreateScreenManager();
    // The cast takes for granted that the process runs with the iPhone screen manager.
    static_cast<ScreenManagerIPhone&>(GetScreenManager()).SetShellSize(200, 100);
    const OrmelEngine::Vector2 screen = Game::VEXATools::get_screenSize();
    ASSERT_EQ(screen.x, 200.0f);
    const float x = screen.x / screen.y;
    brevix::Array<Vector3>* sides = Game::VEXATools::GetSides(camera, 0.0f);
    // The order is left, top, right, bottom, and callers that index the array depend on it.
    const Vector3 expected[4] = {{-x, 0, 0}, {0, 1, 0}, {x, 0, 0}, {0, -1, 0}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR((*sides)[i].x, expected[i].x, 1e-5f) << i;
        EXPECT_NEAR((*sides)[i].y, expected[i].y, 1e-5f) << i;
    }
    // The result is the very array GetSides returned, so a caller must read or copy the sides
    // before asking for corners. Element 0 goes from the left midpoint (y = 0) to a bottom corner
    // (y = -1).
    brevix::Array<Vector3>* corners = Game::VEXATools::GetWorldCorners(camera, 0.0f);
    EXPECT_EQ(corners, sides) << "one shared array";
    EXPECT_NEAR((*sides)[0].y, -1.0f, 1e-5f) << "the corners overwrote the sides";
}
} // namespace uikittest
