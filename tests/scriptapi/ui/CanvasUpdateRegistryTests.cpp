// The canvas update registry over elements that write each rebuild to the journal, run by the
// will-render event as the canvas manager raises it: stages and their order, elements queued
// and unqueued while a pass runs, throwing and destroyed elements.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "scriptapi/Graphics/Canvas.h"
#include "scriptapi/ui/CanvasUpdateRegistry.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Scene/Transform.h"
#include "tests/Runtime/Brevix/ObjectTestScene.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/scriptapi/ui/UITestClasses.h"

namespace
{
using OrmelEngine::UI::CanvasUpdateRegistry;
using OrmelEngine::UI::ICanvasElement;
using uitest::ElementBehaviour;
using uitest::Journal;
using uitest::PlainElement;
using Lines = std::vector<std::string>;

// The interface shares no C++ base with the script classes, so the pointer is reinterpreted as it
// stands, without adjustment. The caller must pass an object whose class implements the interface,
// as nothing is checked here.
ICanvasElement* AsElement(brevix::Object* object)
{
    return reinterpret_cast<ICanvasElement*>(object);
}

// Tests queue elements through the registry's static calls, then Frame runs one pass and returns
// what the elements wrote, one "name Stage" line for each rebuild. The journal is shared by all
// tests, hence the clearing at the start.
class Registry : public ::testing::Test
{
protected:
    Registry() { Journal().clear(); }

    // Returns the script object and leaves its native game object in m_Last. The next call
    // replaces that, so a test that needs it must use or copy it first.
    ElementBehaviour* Make(const char* name, Ormel::GameObject* parent = nullptr)
    {
        Ormel::GameObject* gameObject = m_Scene.NewGameObject(name, ElementBehaviour::StaticClass(), true, parent);
        m_Last = gameObject;
        return static_cast<ElementBehaviour*>(ScriptObjectFor(bridgetest::ObjectTestScene::BehaviourOf(gameObject)));
    }
    // One frame's will-render step.
    static Lines Frame()
    {
        // Cleared first, so the returned lines belong to this frame alone.
        Journal().clear();
        // The result is not needed: the call makes sure the registry exists before the canvases
        // are forced, even if nothing was queued.
        CanvasUpdateRegistry::get_instance();
        OrmelEngine::Canvas::ForceUpdateCanvases();
        return Journal();
    }

    bridgetest::ObjectTestScene m_Scene;
    Ormel::GameObject* m_Last = nullptr;
};

const Lines kLayoutStages = {"Prelayout", "Layout", "PostLayout"};
} // namespace

TEST_F(Registry, ATwiceQueuedElementRebuildsOncePerStageAndParentsComeBeforeChildren)
{
    ElementBehaviour* parent = Make("parent");
    Ormel::GameObject* parentObject = m_Last;
    ElementBehaviour* child = Make("child", parentObject);
    // The child is queued twice and ahead of its parent in both queues. The layout pass sorts by
    // depth, so the parent leads there, while the graphic pass keeps the queue's order and the
    // child leads. Each stage runs over all elements before the next begins.
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(AsElement(child));
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(AsElement(child));
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(AsElement(parent));
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(AsElement(child));
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(AsElement(parent));
    EXPECT_EQ(Frame(), (Lines{"parent Prelayout", "child Prelayout", "parent Layout", "child Layout",
                              "parent PostLayout", "child PostLayout", "child PreRender", "parent PreRender",
                              "child LatePreRender", "parent LatePreRender"}));
    EXPECT_TRUE(Frame().empty()) << "both queues are empty after the pass";
}

TEST_F(Registry, ElementsQueuedDuringAPassJoinTheStagesStillToComeOrWaitForTheNextFrame)
{
    // Queued for layout in the Layout stage: Layout and PostLayout only.
    ElementBehaviour* first = Make("first");
    // The element queues toQueue while it is being rebuilt at the stage queueAt. The running stage
    // still reaches the newcomer, which is why "late Layout" follows "first Layout", but Prelayout
    // is already over for it.
    first->queueAt = (int32_t)OrmelEngine::UI::CanvasUpdate::Layout;
    first->toQueue = AsElement(PlainElement::Create("late"));
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(AsElement(first));
    EXPECT_EQ(Frame(), (Lines{"first Prelayout", "first Layout", "late Layout", "first PostLayout", "late PostLayout"}));

    // Queued for layout in the graphic pass: the next frame's layout pass.
    ElementBehaviour* drawn = Make("drawn");
    // By PreRender this frame's layout pass has finished, so "next" stays queued and the second
    // Frame shows it alone.
    drawn->queueAt = (int32_t)OrmelEngine::UI::CanvasUpdate::PreRender;
    drawn->toQueue = AsElement(PlainElement::Create("next"));
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(AsElement(drawn));
    EXPECT_EQ(Frame(), (Lines{"drawn PreRender", "drawn LatePreRender"}));
    EXPECT_EQ(Frame(), (Lines{"next Prelayout", "next Layout", "next PostLayout"}));
}

TEST_F(Registry, ChangesToTheQueueOfTheRunningPassAreRefusedWithTheElementsText)
{
    ElementBehaviour* drawn = Make("drawn");
    drawn->queueAt = (int32_t)OrmelEngine::UI::CanvasUpdate::PreRender;
    // Aims at the graphic queue, the one being run at PreRender, unlike the layout queueing of the
    // test before.
    drawn->queueKind = ElementBehaviour::kForGraphics;
    drawn->toQueue = AsElement(PlainElement::Create("late"));
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(AsElement(drawn));
    {
        // Scoped to this block, so that its count covers one frame and it is gone before the
        // second recorder below starts.
        LogRecorder log;
        EXPECT_EQ(Frame(), (Lines{"drawn PreRender", "drawn LatePreRender"}));
        EXPECT_EQ(log.CountContaining("Trying to add late for graphic rebuild while we are already inside a graphic "
                                      "rebuild loop. This is not supported."),
                  1)
            << log.Texts();
    }
    EXPECT_TRUE(Frame().empty()) << "the refused element was not queued";

    // Unqueued during the layout pass: the layout removal is refused, the graphic one is not.
    ElementBehaviour* layout = Make("layout");
    PlainElement* both = PlainElement::Create("both");
    // At Prelayout the layout queue is running but the graphic queue is not yet. Unregistering
    // "both" is therefore refused for the first, which logs once, and carried out for the second:
    // it still gets its Layout rebuild but no PreRender.
    layout->queueAt = (int32_t)OrmelEngine::UI::CanvasUpdate::Prelayout;
    layout->queueKind = ElementBehaviour::kUnregister;
    layout->toQueue = AsElement(both);
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(AsElement(layout));
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(AsElement(both));
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(AsElement(both));
    LogRecorder log;
    const Lines frame = Frame();
    EXPECT_EQ(log.CountContaining("Trying to remove both from rebuild list while we are already inside a rebuild "
                                  "loop. This is not supported."),
              1)
        << log.Texts();
    // Counts instead of the whole list, so the order of the two elements does not matter.
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "both Layout"), 1);
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "both PreRender"), 0);
}

TEST_F(Registry, AThrowingElementIsLoggedAgainstItsTransformAndDestroyedElementsAreNeverRebuilt)
{
    ElementBehaviour* failing = Make("failing");
    // The element writes its line before it throws, so "failing Prelayout" is still in the
    // journal. The exception ends neither the pass nor the element's later stages.
    failing->throwAt = (int32_t)OrmelEngine::UI::CanvasUpdate::Prelayout;
    // Taken now because m_Last is replaced when the next element is made.
    const int transformID = m_Last->GetTransform()->GetInstanceID();
    ElementBehaviour* gone = Make("gone");
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(AsElement(failing));
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(AsElement(gone));
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(AsElement(gone));
    // Destroyed while it is in both queues, with no unregister call from the test, so the pass
    // itself has to skip it.
    OrmelEngine::Object::DestroyImmediate(gone);

    LogRecorder log;
    EXPECT_EQ(Frame(), (Lines{"failing Prelayout", "failing Layout", "failing PostLayout"}));
    ASSERT_EQ(log.CountContaining("rebuild failed"), 1) << log.Texts();
    for (const LoggedMessage& message : log.GetMessages())
    {
        if (message.text.find("rebuild failed") != std::string::npos)
        {
            // The message points at the transform, whose identifier differs from that of the
            // component that threw.
            EXPECT_EQ(message.instanceID, transformID);
        }
    }
    EXPECT_TRUE(Frame().empty());
}

TEST_F(Registry, ThePurgeDropsDestroyedElementsAndFollowsTheQueueAnElementsIsDestroyedChanges)
{
    // Live engine elements of one class, a destroyed one among them, and a plain element whose
    // IsDestroyed takes a later element out of the queues: the purge removes as the set does (the
    // last element moving into a hole) and reads the queue again after the plain element's call.
    ElementBehaviour* a = Make("a");
    ElementBehaviour* gone = Make("gone");
    ElementBehaviour* b = Make("b");
    PlainElement* asking = PlainElement::Create("asking");
    ElementBehaviour* c = Make("c");
    ElementBehaviour* d = Make("d");
    // When asked whether it is destroyed, this element unqueues c, which stands behind it, so the
    // queue shrinks in the middle of the purge.
    asking->unqueueWhenAsked = AsElement(c);
    // The list's type is spelled out because the elements are of two classes and no common type
    // could be deduced.
    for (brevix::Object* element : std::initializer_list<brevix::Object*>{a, gone, b, asking, c, d})
        CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(AsElement(element));
    OrmelEngine::Object::DestroyImmediate(gone);

    // The queue starts as a, gone, b, asking, c, d. If gone leaves first, d moves into its place
    // and c, now last, just drops off. If c leaves first, d takes its place and then moves on into
    // that of gone. Both ways end in a, d, b, asking, whereas a removal that shifted the rest down
    // would give a, b, asking, d.
    EXPECT_EQ(Frame(), (Lines{"a PreRender", "d PreRender", "b PreRender", "asking PreRender", "a LatePreRender",
                              "d LatePreRender", "b LatePreRender", "asking LatePreRender"}));
    EXPECT_TRUE(Frame().empty());
}
