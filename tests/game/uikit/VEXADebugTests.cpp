// The debug overlay: the last 21 lines logged in play, the joined texts of Log, the engine log
// outside play, ray-cast debugging making exactly one overlay object only in play, the last hit's
// path without double quotes, and the four lines of a bounding box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/VEXADebug.h"
#include "platform/script_runtime/Runtime.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace vexadebugtest
{
using Game::VEXADebug;
using OrmelEngine::Vector3;

// One recorded call. The vectors and the colour are held by value, because the recorder receives
// them by reference.
struct DrawnLine
{
    Vector3 start, end;
    OrmelEngine::Color color;
};

// The list is shared by the recorder, which is a plain function without a fixture, and the tests
// that read it. It is created on first use.
std::vector<DrawnLine>& DrawnLines()
{
    static std::vector<DrawnLine> lines;
    return lines;
}

// Stands in for the engine's line drawing. The parameters must match the signature it is
// registered under, so the float and the bool are taken although they are not recorded.
void RecordLine(Vector3& start, Vector3& end, OrmelEngine::Color& color, float, bool)
{
    DrawnLines().push_back(DrawnLine{start, end, color});
}

// The overlay lives in static state, so each test starts from a fresh cctor and leaves no overlay,
// hovered object or changed play flag behind.
class DebugOverlay : public UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        // Nothing else in this program draws debug lines, so the recorder answers from the first.
        static const bool recording = [] {
            // The text is the lookup key and has to match the declaration exactly, parameter types
            // included. It is registered once for the whole process.
            brevix::RegisterInternalCall("OrmelEngine.Debug::INTERNAL_CALL_DrawLine(OrmelEngine.Vector3&,"
                                         "OrmelEngine.Vector3&,OrmelEngine.Color&,System.Single,System.Boolean)",
                                         reinterpret_cast<void*>(&RecordLine));
            return true;
        }();
        (void)recording;
        // A class initialiser runs only once, so the cctor is then called directly to reset the
        // static fields for each test.
        brevix::RunClassInit(VEXADebug::StaticClass());
        VEXADebug::cctor();
        DrawnLines().clear();
    }
    void TearDown() override
    {
        // Overlays returns its own vector, so destroying objects while looping over it is fine.
        // The destruction is immediate, so that a search in the next test finds none of them.
        for (brevix::Object* overlay : Overlays())
            OrmelEngine::Object::DestroyImmediate(static_cast<VEXADebug*>(overlay)->get_gameObject());
        VEXADebug::cctor();
        // Cleared before the base teardown, since it may still point at an object made by the
        // test.
        Game::UICamera::hoveredObject = nullptr;
        SetIsWorldPlaying(true);
        UIKitTest::TearDown();
    }
    static std::vector<brevix::Object*> Overlays()
    {
        brevix::Array<OrmelEngine::Object*>* found =
            OrmelEngine::Object::FindObjectsOfType(OrmelEngine::SystemTypeOf<VEXADebug>());
        return std::vector<brevix::Object*>(found->begin(), found->end());
    }
    static std::vector<std::string> Shown()
    {
        std::vector<std::string> texts;
        brevix::List<brevix::String*>* shown = VEXADebug::GetShownLines();
        for (int32_t i = 0; i < shown->get_Count(); ++i)
            texts.push_back(Utf8(shown->get_Item(i)));
        return texts;
    }
    // Packs the arguments into a managed array, the form VEXADebug::Log takes. An empty list gives
    // an array of length 0, not null.
    static void Log(std::initializer_list<brevix::Object*> objs)
    {
        auto* array = brevix::NewArray<brevix::Object*>(objs.size());
        int32_t i = 0;
        for (brevix::Object* o : objs)
            (*array)[i++] = o;
        VEXADebug::Log(array);
    }
};
} // namespace vexadebugtest

using namespace vexadebugtest;

TEST_F(DebugOverlay, InPlayTheLast21LinesShowOnOneOverlayAndOutsidePlayTheyGoToTheLog)
{
    for (int i = 1; i <= 25; ++i)
        Log({Text("line " + std::to_string(i))});
    std::vector<std::string> shown = Shown();
    ASSERT_EQ(21u, shown.size());
    EXPECT_EQ("line 5", shown.front());
    EXPECT_EQ("line 25", shown.back());
    ASSERT_EQ(1u, Overlays().size());
    VEXADebug* overlay = static_cast<VEXADebug*>(Overlays()[0]);
    EXPECT_EQ("_VEXA Debug", NameOf(overlay->get_gameObject()));

    // Numbers have to be boxed to travel in an object array. The values are then joined with a
    // comma and a space.
    Log({Text("a"), brevix::BoxValue<int32_t>(1), brevix::BoxValue<float>(2.5f)});
    EXPECT_EQ("a, 1, 2.5", Shown().back());
    // An empty array still adds an empty line. That line also serves as the marker at the end: it
    // must still be the last one after the message logged outside play.
    Log({});
    EXPECT_EQ("", Shown().back());

    SetIsWorldPlaying(false);
    LogRecorder log;
    Log({Text("outside")});
    EXPECT_EQ(1, log.CountContaining("outside")) << log.Texts();
    EXPECT_EQ("", Shown().back()) << "not kept for the overlay";
}

TEST_F(DebugOverlay, RayCastDebuggingOnlyInPlayShowsTheLastHitWithoutQuotes)
{
    OrmelEngine::GameObject* parent = MakeObject("Panel \"main\"");
    OrmelEngine::GameObject* hit = MakeObject("Button");
    hit->get_transform()->set_parent(parent->get_transform());
    Game::UICamera::hoveredObject = hit;

    SetIsWorldPlaying(false);
    // Outside play the setter has no effect at all: the flag stays false, no overlay is made and
    // the hovered object adds no line.
    VEXADebug::set_debugRaycast(true);
    EXPECT_FALSE(VEXADebug::get_debugRaycast());
    EXPECT_TRUE(Overlays().empty());
    EXPECT_TRUE(Shown().empty());

    SetIsWorldPlaying(true);
    // Set repeatedly, because only the first call may create an overlay.
    for (int i = 0; i < 3; ++i)
        VEXADebug::set_debugRaycast(true);
    EXPECT_TRUE(VEXADebug::get_debugRaycast());
    EXPECT_EQ(1u, Overlays().size());
    // The path runs from parent to child with a backslash between them, and both quotes in the
    // parent's name are gone.
    EXPECT_EQ((std::vector<std::string>{"Last Hit: Panel main\\Button"}), Shown());

    // The line is worked out from the current hovered object at each request, so it disappears
    // with the object and nothing stale is shown.
    Game::UICamera::hoveredObject = nullptr;
    EXPECT_TRUE(Shown().empty());
    Game::UICamera::hoveredObject = hit;
    Log({Text("logged")});
    EXPECT_EQ((std::vector<std::string>{"logged"}), Shown()) << "logged lines hide the last hit";
    EXPECT_EQ(1u, Overlays().size());
}

TEST_F(DebugOverlay, BoundsDrawAsTheRectangleInThePlaneOfTheirCentre)
{
    OrmelEngine::Bounds b;
    b.m_Center = Vector3{1, 2, 3};
    b.m_Extents = Vector3{4, 5, 6};
    VEXADebug::DrawBounds(b);
    ASSERT_EQ(4u, DrawnLines().size());
    // Each row holds start x, start y, end x, end y. Centre 1, 2 with extents 4, 5 gives x from -3
    // to 5 and y from -3 to 7; the rows are the bottom, left, right and top edges, in the order
    // drawn.
    const float expected[4][4] = {{-3, -3, 5, -3}, {-3, -3, -3, 7}, {5, -3, 5, 7}, {-3, 7, 5, 7}};
    for (size_t i = 0; i < 4; ++i)
    {
        // Adds the row number to a failure message, which otherwise would not tell which edge was
        // wrong.
        SCOPED_TRACE(i);
        const DrawnLine& line = DrawnLines()[i];
        EXPECT_EQ(expected[i][0], line.start.x);
        EXPECT_EQ(expected[i][1], line.start.y);
        EXPECT_EQ(expected[i][2], line.end.x);
        EXPECT_EQ(expected[i][3], line.end.y);
        // Both ends lie at the centre's z, so the z extent of 6 plays no part.
        EXPECT_EQ(3.0f, line.start.z);
        EXPECT_EQ(3.0f, line.end.z);
        EXPECT_EQ(1.0f, line.color.r);
        EXPECT_EQ(0.0f, line.color.g);
    }
}
} // namespace uikittest
