// The swipe rows under the touch table's touches frame by frame: the drag with its rubber-band
// edges, taps, flicks and the real-time glide; a row's layout and its tournament report; the
// zoom row, the scroll list, the page dots and the pinch measures.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "game/frontend/Swipe.h"
#include "scriptapi/Core/Screen.h"
#include "support/GameProcess.h"
#include "tests/game/framework/TouchTestSupport.h"

namespace frontendtest
{
namespace swipetest
{
using Game::DetectTouchMovement;
using Game::ScrollBox;
using Game::SliderIndex;
using Game::Swipe;
using Game::SwipeControl;
using Game::SwipeZoomHorizontal;
using Game::TournamentControl;
using Game::TournamentDesc;
using Game::TournamentMode;
using inputtest::MakeTouch;
using OrmelEngine::Vector3;
using ormel::support::RunFor;
using ormel::support::RunFrame;

// The row's parent: counts the tournaments the row reports.
struct RowParent : OrmelEngine::BrevixBehaviour
{
    static std::vector<std::string>& Reported()
    {
        static std::vector<std::string> names;
        return names;
    }
    void newTournament(TournamentDesc* description)
    {
        Reported().push_back(description != nullptr ? brevix::ToUtf8(description->name) : "<none>");
    }
    BREVIX_CLASS(RowParent)
};

BREVIX_DEFINE_CLASS(RowParent, OrmelEngine::BrevixBehaviour, Game::kGameImage, "FrontendTests", "RowParent",
                    brevix::kTypePublic)
{
    d.AddMethod<&RowParent::newTournament>("newTournament", brevix::kMethodPublic, {"description"});
}

class SwipeTest : public frameworktest::TouchTest
{
protected:
    void SetUp() override
    {
        TouchTest::SetUp();
        Swipe::BlockSwipe = false;
        TournamentControl::tournamentSelected = nullptr;
        TournamentControl::CurrentTournamentValue = 0;
        RowParent::Reported().clear();
        m_Height = static_cast<float>(OrmelEngine::Screen::get_height());
    }
    void TearDown() override
    {
        GetTimeManager().SetTimeScale(1.0f);
        TournamentControl::tournamentSelected = nullptr;
        TournamentControl::CurrentTournamentValue = 0;
        TouchTest::TearDown();
    }
    // A row of three items 2 units apart under a parent that hears its reports, its press area
    // a wide box in front of the camera; one item per 256 pixels of drag.
    Swipe* Row(int items = 3, Vector3 direction = Vector3{2.0f, 0.0f, 0.0f}, bool catalogue = true)
    {
        Ormel::GameObject* parent = Make("RowParent", Vector3f(0, 0, 0));
        m_Parent = AddScript<RowParent>(parent);
        Ormel::GameObject* row = Make("Row", Vector3f(0, 0, 0));
        row->GetTransform()->SetParent(parent->GetTransform(), true);
        Ormel::GameObject* area = Box("Area", Vector3f(0, 0, 0));
        area->GetTransform()->SetLocalScale(Vector3f(40, 40, 1));
        auto* order = brevix::NewArray<TournamentDesc*>(items);
        for (int i = 0; i < items; ++i)
        {
            // The catalogue finds each item's tournament by the item's name when it wakes.
            Ormel::GameObject* item = Make("Cup" + std::to_string(i), Vector3f(0, 3, 0));
            item->GetTransform()->SetParent(row->GetTransform(), true);
            (*order)[i] = brevix::New<TournamentDesc>();
            (*order)[i]->name = brevix::NewStringUtf8("Cup" + std::to_string(i));
        }
        // The engine adds the control and the list with the row; here they come first.
        row->SetActive(false);
        m_Control = AddScript<SwipeControl>(row);
        if (catalogue)
            AddScript<TournamentMode>(row)->tournaments = order;
        Swipe* swipe = AddScript<Swipe>(row);
        swipe->direction = direction;
        m_Control->mouseColl = ColliderOf(area);
        row->SetActive(true);
        RunFrame(0.02);
        m_Control->partFactor = 1.0f / 256.0f;
        return swipe;
    }
    void Touch(float x, ::TouchPhase phase) { Frame({MakeTouch(0, x, m_Height * 0.5f, phase)}); }
    // Down at x, held there for a frame, then dragged through the points, the last of them the
    // release.
    void Drag(float x, std::vector<float> through)
    {
        Touch(x, kTouchBegan);
        Touch(x, kTouchMoved);
        for (std::size_t i = 0; i + 1 < through.size(); ++i)
            Touch(through[i], kTouchMoved);
        Touch(through.back(), kTouchEnded);
    }
    static Vector3f Local(Ormel::GameObject* o) { return o->GetTransform()->GetLocalPosition(); }
    Ormel::GameObject* Item(Swipe* swipe, int i)
    {
        return static_cast<Ormel::GameObject*>(PPtrToObject((*swipe->objs)[i]->get_gameObject()->GetInstanceID()));
    }

    float m_Height = 0.0f;
    SwipeControl* m_Control = nullptr;
    RowParent* m_Parent = nullptr;
};

// The table keeps a touch's place from its last move: a release is where the finger last
// moved to.
TEST_F(SwipeTest, AShortReleaseNeverFlicksAndWithoutTapsTheRowGlidesBack)
{
    Row();
    // At 32 pixels an item, 19 fast pixels would project past item 1 were they not a tap.
    m_Control->partFactor = 1.0f / 32.0f;
    Drag(500, {481, 481, 481});
    EXPECT_EQ(m_Control->currentValue, 0);
    EXPECT_NEAR(m_Control->smoothValue, 19.0f / 32.0f, 1e-5f);
    RunFor(2.0);
    EXPECT_NEAR(m_Control->smoothValue, 0.0f, 1e-3f);
    // With taps on, the same release advances, and at the last item it stays.
    m_Control->clik = true;
    for (int expected : {1, 2, 2})
    {
        Drag(500, {505});
        EXPECT_EQ(m_Control->currentValue, expected);
    }
}

TEST_F(SwipeTest, DragsStopATenthAndAHalfPastEitherEndAndSmallProjectionsKeepTheItem)
{
    Row();
    Touch(500, kTouchBegan);
    Touch(500, kTouchMoved);
    Touch(900, kTouchMoved);
    EXPECT_FLOAT_EQ(m_Control->smoothValue, -0.12f);
    Touch(0, kTouchMoved);
    // 500 pixels to the left: 1.95 items.
    EXPECT_NEAR(m_Control->smoothValue, 1.953125f, 1e-5f);
    Touch(100, kTouchMoved);
    Touch(200, kTouchMoved);
    Touch(300, kTouchMoved);
    Touch(400, kTouchMoved);
    Touch(400, kTouchMoved);
    Touch(400, kTouchMoved);
    Touch(400, kTouchMoved);
    // Held still for five frames: the projection is where the finger is, 0.39 from item 0.
    Touch(400, kTouchEnded);
    EXPECT_EQ(m_Control->currentValue, 0) << "0.39 projected: past 0.2, rounds to 0";
    RunFor(2.0);

    // A drag far left stops at the last item plus 0.12.
    Touch(1000, kTouchBegan);
    Touch(1000, kTouchMoved);
    Touch(0, kTouchMoved);
    Touch(0, kTouchMoved);
    EXPECT_FLOAT_EQ(m_Control->smoothValue, 2.12f);
    Touch(0, kTouchEnded);
    EXPECT_EQ(m_Control->currentValue, 2);

    // A slow drag of 0.15 item keeps the item it started on.
    RunFor(3.0);
    ASSERT_NEAR(m_Control->smoothValue, 2.0f, 1e-3f);
    Touch(500, kTouchBegan);
    Touch(500, kTouchMoved);
    for (float x = 505; x <= 538.4f; x += 5)
        Touch(x, kTouchMoved);
    for (int i = 0; i < 5; ++i)
        Touch(538.4f, kTouchMoved);
    Touch(538.4f, kTouchEnded);
    EXPECT_NEAR(m_Control->smoothValue, 1.85f, 1e-4f);
    EXPECT_EQ(m_Control->currentValue, 2);
}

TEST_F(SwipeTest, AFastFlickRoundsHalvesAwayFromZeroAndIsClampedToTheRow)
{
    struct Case
    {
        float releaseAt;
        int expected;
        const char* label;
    };
    // Two frames at the release point after a still finger: the five frames average 2/5 of the
    // drag, and the projection is 1.6 times it.
    const Case cases[] = {
        {420, 1, "0.3125 item: projected 0.5, half away from zero"},
        {474.4f, 0, "0.1: projected 0.16, within the offset"},
        {260, 2, "0.9375: projected 1.5 rounds to 2"},
        {100, 2, "1.5625: projected 2.5 rounds to 3, clamped to 2"},
        {700, 0, "the other way: clamped at -0.12, projected -0.192, kept"},
    };
    for (const Case& c : cases)
    {
        SetUp();
        Row();
        Drag(500, {c.releaseAt, c.releaseAt, c.releaseAt});
        EXPECT_EQ(m_Control->currentValue, c.expected) << c.label;
        TearDown();
    }
}

TEST_F(SwipeTest, TheGlideRunsInRealTimeAlsoWhenTheGameIsPaused)
{
    Row();
    m_Control->currentValue = 2;
    GetTimeManager().SetTimeScale(0.0f);
    float before = m_Control->smoothValue;
    for (int i = 0; i < 10; ++i)
        RunFrame(0.02);
    EXPECT_GT(m_Control->smoothValue, before + 0.3f);
    for (int i = 0; i < 150; ++i)
        RunFrame(0.02);
    EXPECT_NEAR(m_Control->smoothValue, 2.0f, 1e-3f);
}

TEST_F(SwipeTest, ItemsStandAtTheirPlaceByTheRowPositionAndTheCentredTournamentIsReportedOnce)
{
    Swipe* swipe = Row();
    swipe->ColliderDetection = true;
    Ormel::GameObject* view = Make("RowCamera", Vector3f(0, 0, -10));
    view->GetTransform()->SetLocalEulerAngles(Vector3f(0, 30, 0));
    swipe->cam = static_cast<OrmelEngine::Camera*>(ScriptObjectFor(CreateAndAddComponent(*view, kClassCamera, nullptr)));
    std::vector<float> values;
    Touch(500, kTouchBegan);
    Touch(500, kTouchMoved);
    for (float x : {450.f, 400.f, 350.f, 300.f, 250.f})
    {
        Touch(x, kTouchMoved);
        float s = m_Control->smoothValue;
        for (int i = 0; i < 3; ++i)
        {
            // start + direction * (i - s) * n / (2 * maxValue), n = 3, maxValue = 2.
            Vector3f expected(2.0f * (i - s) * 3.0f / 4.0f, 3.0f, 0.0f);
            EXPECT_LT(Magnitude(Local(Item(swipe, i)) - expected), 1e-4f) << "item " << i << " at " << s;
        }
    }
    // Released while still moving: 0.98 plus its speed over the last five frames projects to
    // 1.37, item 1.
    Touch(250, kTouchEnded);
    RunFor(2.0);
    EXPECT_EQ(m_Control->currentValue, 1);
    EXPECT_EQ(TournamentControl::CurrentTournamentValue, 1);
    EXPECT_EQ(RowParent::Reported(), (std::vector<std::string>{"Cup0", "Cup1"}));
    // The centred item turns toward the camera's orientation.
    EXPECT_NEAR(Item(swipe, 1)->GetTransform()->GetLocalEulerAngles().y, 30.0f, 0.5f);
    EXPECT_NEAR(Item(swipe, 0)->GetTransform()->GetLocalEulerAngles().y, 0.0f, 0.05f) << "turned back";

    // A block freezes the row; the next row's Awake clears it.
    Swipe::BlockSwipe = true;
    Vector3f frozen = Local(Item(swipe, 0));
    m_Control->currentValue = 0;
    RunFor(1.0);
    EXPECT_LT(Magnitude(Local(Item(swipe, 0)) - frozen), 1e-5f);
    Row();
    EXPECT_FALSE(Swipe::BlockSwipe);
}

TEST_F(SwipeTest, ARowOpensAtTheChosenTournamentAndGlidesToTheStoredValue)
{
    auto* chosen = brevix::New<TournamentDesc>();
    chosen->name = brevix::NewStringUtf8("Cup1");
    TournamentControl::tournamentSelected = chosen;
    TournamentControl::CurrentTournamentValue = 2;
    Swipe* swipe = Row();
    EXPECT_EQ(m_Control->startValue, 2);
    EXPECT_NEAR(m_Control->smoothValue, 1.0f, 0.1f) << "opens at the tournament matched by name";
    RunFor(2.0);
    EXPECT_NEAR(m_Control->smoothValue, 2.0f, 1e-3f);
    (void)swipe;
    // A row of other items (the hub's icons, no catalogue) that wakes while a tournament is chosen
    // opens where it stands.
    TournamentControl::CurrentTournamentValue = 0;
    Swipe* icons = Row(3, Vector3{2.0f, 0.0f, 0.0f}, false);
    EXPECT_EQ(m_Control->startValue, 0);
    Drag(600, {400, 300});
    RunFor(1.0);
    EXPECT_EQ(m_Control->currentValue, 1) << "and follows the finger";
    (void)icons;
}

TEST_F(SwipeTest, RowsOfOneItemOrWithoutSpacingAreLaidOutWithoutDividing)
{
    Swipe* single = Row(1);
    Drag(500, {300});
    RunFor(0.5);
    EXPECT_LT(Magnitude(Local(Item(single, 0)) - Vector3f(0, 3, 0)), 1e-5f);
    EXPECT_EQ(m_Control->currentValue, 0);
    Swipe* flat = Row(3, Vector3{0.0f, 0.0f, 0.0f});
    Drag(500, {300});
    RunFor(0.5);
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(Magnitude(Local(Item(flat, i)) - Vector3f(0, 3, 0)), 1e-5f) << i;
    EXPECT_TRUE(std::isfinite(m_Control->smoothValue));
}

// ---- Zoom row, scroll list, dots, pinch ----------------------------------------------------------

TEST_F(SwipeTest, TheZoomRowSpacesFadesAndEnlargesItsItemsAndAnswersTheLastItemPastTheEnd)
{
    Ormel::GameObject* father = Make("Father", Vector3f(0, 0, 0));
    for (int i = 0; i < 3; ++i)
    {
        Ormel::GameObject* item = Make("Zoom" + std::to_string(i), Vector3f(0, 0, 0), {kClassMeshRenderer});
        auto* material =
            static_cast<Ormel::Material*>(CreateObjectOfClass(kClassMaterial, 0, kMemBaseObject, kCreateObjectDefault));
        m_Made.push_back(material->GetInstanceID());
        static_cast<Renderer*>(item->QueryComponent(kClassRenderer))->SetMaterialAt(material->GetInstanceID(), 0);
        item->GetTransform()->SetParent(father->GetTransform(), true);
        item->GetTransform()->SetLocalScale(Vector3f(2, 4, 1));
    }
    Ormel::GameObject* host = Make("Zoom", Vector3f(0, 0, 0));
    host->SetActive(false);
    auto* control = AddScript<SwipeControl>(host);
    auto* zoom = AddScript<SwipeZoomHorizontal>(host);
    zoom->fatherObj = static_cast<OrmelEngine::Transform*>(ScriptObjectFor(father->GetTransform()));
    host->SetActive(true);
    EXPECT_EQ(zoom->get_getCurrent(), nullptr) << "nothing before Reset";
    zoom->Reset();
    EXPECT_EQ(control->maxValue, 3);
    control->smoothValue = 0.0f;
    control->currentValue = 0;
    zoom->Update();
    auto local = [&](int i) { return zoom->objs->get_Item(i)->get_localPosition(); };
    EXPECT_NEAR(local(0).x, 0.0f, 1e-4f);
    EXPECT_NEAR(local(1).x, 7.5f, 1e-4f);
    EXPECT_NEAR(local(2).x, 15.0f, 1e-4f);
    // The centred item at three times its stored scale, the others at least at it.
    EXPECT_NEAR(zoom->objs->get_Item(0)->get_localScale().x, 3.0f * 0.3f, 1e-4f);
    EXPECT_NEAR(zoom->objs->get_Item(0)->get_localScale().y, 3.0f * 0.6f, 1e-4f);
    EXPECT_NEAR(zoom->objs->get_Item(1)->get_localScale().x, 0.3f, 1e-4f);
    // The alpha of item 1 (at 7.5 x (1 - s)) falls from 1 at 2 units to 0 at 4 and goes on
    // below 0, on either side.
    struct Fade
    {
        float x, alpha;
    };
    auto* renderer = zoom->objs->get_Item(1)->get_gameObject()->GetComponent<OrmelEngine::Renderer>();
    ASSERT_NE(renderer, nullptr);
    for (Fade f : {Fade{1.0f, 1.0f}, Fade{2.0f, 1.0f}, Fade{3.0f, 0.5f}, Fade{4.0f, 0.0f}, Fade{6.0f, -1.0f},
                   Fade{-3.0f, 0.5f}})
    {
        control->smoothValue = 1.0f - f.x / 7.5f;
        zoom->Update();
        EXPECT_NEAR(renderer->get_material()->get_color().a, f.alpha, 1e-4f) << "at x = " << f.x;
    }
    // Past the last item the getters answer the last item.
    zoom->set_Current(3);
    EXPECT_EQ(zoom->get_getCurrent(), zoom->objs->get_Item(2));
    EXPECT_EQ(zoom->getInSuper(-1), zoom->objs->get_Item(2));
    EXPECT_EQ(zoom->getInSuper(-3), zoom->objs->get_Item(0));
    EXPECT_EQ(zoom->getInSuper(-4), nullptr);
}
TEST_F(SwipeTest, TheScrollListBouncesAQuarterOfItsSpeedAtEachLimitAndAShortListStaysAtZero)
{
    Ormel::GameObject* boxObject = Box("ScrollBox", Vector3f(0, 0, 0));
    Ormel::GameObject* listObject = Make("List", Vector3f(0, 0, 0));
    listObject->GetTransform()->SetParent(boxObject->GetTransform(), true);
    auto* scroll = AddScript<ScrollBox>(boxObject);
    scroll->cam = static_cast<OrmelEngine::Camera*>(ScriptObjectFor(m_Camera));
    scroll->list = static_cast<OrmelEngine::Transform*>(ScriptObjectFor(listObject->GetTransform()));
    scroll->box = ColliderOf(boxObject);
    scroll->moveY = true;
    scroll->Setup(-3.0f, 5.0f);
    EXPECT_EQ(scroll->limitX, 0.0f);
    Frame({});
    // Thrown down past the bottom: it stops at 0 and comes back up with a quarter of the speed.
    scroll->delta = OrmelEngine::Vector2{0.0f, 1.0f};
    Frame({});
    EXPECT_EQ(Local(listObject).y, 0.0f);
    EXPECT_NEAR(scroll->delta.y, -0.25f, 0.03f);
    float back = -scroll->delta.y;
    Frame({});
    EXPECT_GT(Local(listObject).y, 0.0f);
    EXPECT_LT(Local(listObject).y, back + 1e-4f);
    // And past the top.
    scroll->list->set_localPosition(Vector3{0.0f, 4.9f, 0.0f});
    scroll->delta = OrmelEngine::Vector2{0.0f, -2.0f};
    Frame({});
    EXPECT_EQ(Local(listObject).y, 5.0f);
    EXPECT_GT(scroll->delta.y, 0.4f);
    EXPECT_LT(scroll->delta.y, 0.5f + 1e-4f);
    // A list shorter than its window stays at 0 whichever way it is thrown.
    scroll->Setup(0.0f, 0.0f);
    for (float speed : {-3.0f, 3.0f})
    {
        scroll->delta = OrmelEngine::Vector2{0.0f, speed};
        for (int i = 0; i < 10; ++i)
        {
            Frame({});
            ASSERT_EQ(Local(listObject).y, 0.0f) << speed << " frame " << i;
        }
    }
}

TEST_F(SwipeTest, TheDotsClampTheirIndexAndKeepOneSelected)
{
    Ormel::GameObject* row = Make("Dots", Vector3f(0, 0, 0));
    std::vector<Ormel::GameObject*> dots;
    for (int i = 0; i < 3; ++i)
    {
        dots.push_back(Make("Dot" + std::to_string(i), Vector3f(0, 0, 0), {kClassSpriteRenderer}));
        dots.back()->GetTransform()->SetParent(row->GetTransform(), true);
    }
    auto* slider = AddScript<SliderIndex>(row);
    auto sprite = [&] {
        auto* made = static_cast<Sprite*>(CreateObjectOfClass(kClassSprite, 0, kMemBaseObject, kCreateObjectDefault));
        m_Made.push_back(made->GetInstanceID());
        return static_cast<OrmelEngine::Sprite*>(ScriptObjectFor(made));
    };
    slider->current = sprite();
    slider->normal = sprite();
    auto shown = [&](int i) {
        auto* r = static_cast<OrmelEngine::SpriteRenderer*>(
            ScriptObjectFor(dots[i]->QueryComponent(kClassSpriteRenderer)));
        return r->get_sprite();
    };
    slider->SetSelected(7);
    EXPECT_EQ(shown(2), slider->current);
    slider->SetSelected(-2);
    EXPECT_EQ(shown(0), slider->current);
    EXPECT_EQ(shown(2), slider->normal);
    slider->SetSelected(1);
    EXPECT_EQ(shown(1), slider->current);
    EXPECT_EQ(shown(0), slider->normal);
}

TEST_F(SwipeTest, PinchAndTurnNeedExactlyTwoTouchesOneOfThemMovingAndTheAngleStaysBelow360)
{
    auto touch = [](int id, float x, float y, ::TouchPhase phase, Vector2f delta) {
        ::Touch t = MakeTouch(id, x, y, phase);
        t.positionDelta = delta;
        return t;
    };
    const Vector2f still(0, 0);
    const std::vector<std::vector<::Touch>> zeros = {
        {touch(0, 100, 100, kTouchMoved, Vector2f(5, 5))},
        {touch(0, 100, 100, kTouchMoved, Vector2f(5, 5)), touch(1, 200, 100, kTouchMoved, still),
         touch(2, 300, 100, kTouchMoved, still)},
        {touch(0, 100, 100, kTouchStationary, still), touch(1, 200, 100, kTouchStationary, still)},
    };
    for (std::size_t i = 0; i < zeros.size(); ++i)
    {
        m_Touches.touches = zeros[i];
        DetectTouchMovement::Calculate();
        EXPECT_EQ(DetectTouchMovement::pinchDistance, 0.0f) << i;
        EXPECT_EQ(DetectTouchMovement::pinchDistanceDelta, 0.0f) << i;
        EXPECT_EQ(DetectTouchMovement::turnAngle, 0.0f) << i;
        EXPECT_EQ(DetectTouchMovement::turnAngleDelta, 0.0f) << i;
    }
    // The second finger moved from (300, 100) to (100, 200) around the first at (100, 100).
    m_Touches.touches = {touch(0, 100, 100, kTouchStationary, still), touch(1, 100, 200, kTouchMoved, Vector2f(-200, 100))};
    DetectTouchMovement::Calculate();
    EXPECT_NEAR(DetectTouchMovement::pinchDistance, 100.0f, 1e-3f);
    EXPECT_NEAR(DetectTouchMovement::pinchDistanceDelta, -100.0f, 1e-3f);
    EXPECT_NEAR(DetectTouchMovement::turnAngle, 90.0f, 1e-3f);
    EXPECT_NEAR(DetectTouchMovement::turnAngleDelta, 90.0f * 1.5707963f, 1e-2f);

    struct Case
    {
        OrmelEngine::Vector2 to;
        float angle;
    };
    for (Case c : {Case{{1, 0}, 0.0f}, Case{{0, 1}, 90.0f}, Case{{-1, 0}, 180.0f}, Case{{0, -1}, 270.0f},
                   Case{{1, -1}, 315.0f}, Case{{1.0f, -1e-9f}, 0.0f}})
    {
        float angle = DetectTouchMovement::Angle(OrmelEngine::Vector2{0, 0}, c.to);
        EXPECT_GE(angle, 0.0f);
        EXPECT_LT(angle, 360.0f);
        EXPECT_NEAR(angle, c.angle, 1e-3f) << c.to.x << ", " << c.to.y;
    }
}
} // namespace swipetest
} // namespace frontendtest
