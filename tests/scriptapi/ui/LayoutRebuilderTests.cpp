// The layout rebuilder on rect transforms carrying layout roles: which root a mark queues, the
// order of the four walks, and how the size a rect transform reports is resolved.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Graphics/Canvas.h"
#include "scriptapi/ui/LayoutRebuilder.h"
#include "scriptapi/ui/RoleComponents.h"
#include "tests/Runtime/Brevix/ObjectTestScene.h"
#include "tests/scriptapi/ui/UITestClasses.h"

namespace
{
using OrmelEngine::UI::CanvasUpdate;
using OrmelEngine::UI::CanvasUpdateRegistry;
using OrmelEngine::UI::LayoutRebuilder;
using OrmelEngine::UI::LayoutUtility;
using uitest::Journal;
using Lines = std::vector<std::string>;

// Fixture for tests that build small hierarchies with Make, mark rect transforms, and read the
// outcome from Queued or from the journal. The registry's queue and the journal outlive a single
// test, so the constructor empties both. A canvas update, run by Frame, is what drains the queue
// between steps.
class Layout : public ::testing::Test
{
protected:
    // Rect transforms ask for their driven values again as they are deactivated, so an earlier
    // test's destroyed groups leave rebuild requests that only the next canvas update purges:
    // one frame first, and the queue starts empty.
    Layout()
    {
        Frame();
        Journal().clear();
    }
    ~Layout() override
    {
        // Objects are remembered by instance ID rather than by pointer, so one that is already
        // gone when its turn comes is looked up as null and skipped. The body runs before the
        // members are destroyed, so m_Scene still exists while the objects go.
        for (InstanceID identifier : m_Made)
            if (Object* gameObject = FindObjectByInstanceID(identifier))
                DestroyObjectHighLevel(gameObject);
    }

    // A game object with a rect transform and script behaviours of the classes, under the parent.
    Ormel::GameObject* Make(const char* name, Ormel::GameObject* parent, std::initializer_list<brevix::Class*> roles)
    {
        auto* gameObject = static_cast<Ormel::GameObject*>(
            CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject->Reset();
        gameObject->SetName(name);
        // The rect transform goes on first and takes component index 0, so the roles follow from
        // index 1 in the order given. Tests that pass a literal index to GetComponentAtIndex
        // depend on this.
        CreateAndAddComponent(*gameObject, kClassRectTransform, nullptr);
        for (brevix::Class* role : roles)
        {
            auto* behaviour =
                static_cast<BrevixBehaviour*>(CreateAndAddComponent(*gameObject, kClassBrevixBehaviour, nullptr));
            behaviour->SetScript(PPtr<BrevixScript>(m_Scene.ScriptFor(role)));
        }
        if (parent != nullptr)
            gameObject->GetTransform()->SetParent(parent->GetTransform(), kLocalPositionStays);
        // Activation comes last, once the scripts are set and the parent is attached, so the
        // behaviours first become active with their roles and their place in the hierarchy
        // settled.
        gameObject->Activate();
        m_Made.push_back(gameObject->GetInstanceID());
        return gameObject;
    }
    // The cast is unchecked and holds because Make gives its game objects a rect transform; do not
    // pass an object built another way.
    static OrmelEngine::RectTransform* Rect(Ormel::GameObject* gameObject)
    {
        return static_cast<OrmelEngine::RectTransform*>(ScriptObjectFor(gameObject->GetTransform()));
    }
    template <class T>
    static T* Role(Ormel::GameObject* gameObject, int index = 0)
    {
        // The class must match exactly, so a behaviour of a derived class is not found. The index
        // counts just the behaviours of class T, in component order: with a group and then a
        // fitter, the fitter is still index 0 of its own class. An index too high makes at()
        // throw, which fails the test instead of reading past the end.
        std::vector<BrevixBehaviour*> found;
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
            if (auto* behaviour = dynamic_cast<BrevixBehaviour*>(gameObject->GetComponentAtIndex(i)))
                if (behaviour->GetScriptObject() != nullptr && behaviour->GetScriptObject()->klass == T::StaticClass())
                    found.push_back(behaviour);
        return static_cast<T*>(found.at((size_t)index)->GetScriptObject());
    }
    // What the registry's layout queue holds, as the roots' transforms.
    static std::vector<OrmelEngine::Transform*> Queued()
    {
        std::vector<OrmelEngine::Transform*> roots;
        // Reading leaves the queue untouched. A test that wants to see the effect of one mark
        // alone has to run Frame before it.
        auto* queue = CanvasUpdateRegistry::get_instance()->m_LayoutRebuildQueue;
        for (int32_t i = 0; i < queue->get_Count(); ++i)
            roots.push_back(OrmelEngine::UI::ICanvasElement::CallTransform(queue->get_Item(i)));
        return roots;
    }
    static void Frame()
    {
        // The instance is asked for and its result dropped, so that the registry is there before
        // the canvases update.
        CanvasUpdateRegistry::get_instance();
        OrmelEngine::Canvas::ForceUpdateCanvases();
    }

    bridgetest::ObjectTestScene m_Scene;
    std::vector<InstanceID> m_Made;
};
} // namespace

TEST_F(Layout, AMarkQueuesTheTopOfTheChainOfLiveGroupsOnce)
{
    brevix::Class* group = uitest::GroupProbe::StaticClass();
    // Nothing to lay out and no group above: nothing queued.
    Ormel::GameObject* plain = Make("plain", Make("bare", nullptr, {}), {});
    LayoutRebuilder::MarkLayoutForRebuild(Rect(plain));
    EXPECT_TRUE(Queued().empty());
    // A null mark has to be ignored without touching the queue.
    LayoutRebuilder::MarkLayoutForRebuild(nullptr);
    EXPECT_TRUE(Queued().empty());

    // Three nested groups: the outermost, however often and from wherever it is marked.
    Ormel::GameObject* outer = Make("outer", nullptr, {group});
    Ormel::GameObject* middle = Make("middle", outer, {group});
    Ormel::GameObject* inner = Make("inner", middle, {group});
    Ormel::GameObject* deep = Make("deep", inner, {});
    // The climb from deep passes inner, middle and outer, which all carry a live group, and ends
    // at outer. The second mark starts at inner and ends at the same root. Comparing whole vectors
    // also checks that the root was not queued twice.
    LayoutRebuilder::MarkLayoutForRebuild(Rect(deep));
    LayoutRebuilder::MarkLayoutForRebuild(Rect(inner));
    EXPECT_EQ(Queued(), (std::vector<OrmelEngine::Transform*>{Rect(outer)}));
    Frame();

    // A disabled group stops the climb: the child with its own controller is its root.
    Role<uitest::GroupProbe>(middle)->set_enabled(false);
    Ormel::GameObject* fitted = Make("fitted", middle, {uitest::FitterProbe::StaticClass()});
    // The parent's group is off, so the climb ends at once and never gets to outer, although
    // outer's group is still live. No frame runs between the switch and this mark, so the exact
    // match also requires that neither the switch nor the new fitter queued another root.
    LayoutRebuilder::MarkLayoutForRebuild(Rect(fitted));
    EXPECT_EQ(Queued(), (std::vector<OrmelEngine::Transform*>{Rect(fitted)}));
    Frame();
    Journal().clear();
    // Here the marked object has a live group of its own and none directly above it, so it is its
    // own root.
    LayoutRebuilder::MarkLayoutForRebuild(Rect(inner));
    EXPECT_EQ(Queued(), (std::vector<OrmelEngine::Transform*>{Rect(inner)}));
    Frame();

    // A rect transform whose driven values must be applied again marks itself.
    OrmelEngine::RectTransform::SendReapplyDrivenProperties(Rect(deep));
    // The request starts at deep, which has no role. Its parent inner has a live group, and the
    // disabled group on middle ends the climb there.
    EXPECT_EQ(Queued(), (std::vector<OrmelEngine::Transform*>{Rect(inner)}));
    Frame();
}

// The root search keeps what it found of each rect transform's groups and controllers (enabled
// or not) across switches, and sees the ones added after it found none.
TEST_F(Layout, TheRootSearchSeesRolesAddedAfterItFoundNoneAndFollowsTheirSwitches)
{
    using OrmelEngine::UI::ILayoutGroup;
    using OrmelEngine::UI::RoleComponents;
    brevix::SystemType* const groupRole = OrmelEngine::SystemTypeOf<ILayoutGroup>();
    Ormel::GameObject* parent = Make("parent", nullptr, {});
    Ormel::GameObject* child = Make("child", parent, {});
    // This first mark makes the search look at both objects while they have no roles. The
    // additions further down must overturn that empty finding, so the mark cannot be dropped as
    // redundant.
    LayoutRebuilder::MarkLayoutForRebuild(Rect(child));
    EXPECT_TRUE(Queued().empty());
    auto addRole = [&](Ormel::GameObject* gameObject, brevix::Class* role) {
        auto* behaviour = static_cast<BrevixBehaviour*>(CreateAndAddComponent(*gameObject, kClassBrevixBehaviour, nullptr));
        behaviour->SetScript(PPtr<BrevixScript>(m_Scene.ScriptFor(role)));
    };
    // What the switches and additions queued themselves goes first.
    auto rootOfChild = [&] {
        Frame();
        LayoutRebuilder::MarkLayoutForRebuild(Rect(child));
        // The queue is copied before the second frame drains it. That frame leaves nothing behind
        // for whatever the test looks at next.
        std::vector<OrmelEngine::Transform*> queued = Queued();
        Frame();
        return queued;
    };

    // Generations are compared just for equal or different. How far one change moves the counter
    // is not part of what is tested.
    const int32_t structure = OrmelEngine::GameObject::Internal_GetComponentStructureGeneration();
    addRole(child, uitest::FitterProbe::StaticClass());
    EXPECT_NE(OrmelEngine::GameObject::Internal_GetComponentStructureGeneration(), structure);
    EXPECT_EQ(rootOfChild(), (std::vector<OrmelEngine::Transform*>{Rect(child)})) << "a controller added";

    // Switching its behaviour off and on moves the query generation, not the structure one.
    const int32_t kept = OrmelEngine::GameObject::Internal_GetComponentStructureGeneration();
    const int32_t queries = OrmelEngine::GameObject::Internal_GetComponentQueryGeneration();
    child->Deactivate(kNormalDeactivate);
    child->Activate();
    EXPECT_EQ(OrmelEngine::GameObject::Internal_GetComponentStructureGeneration(), kept);
    EXPECT_NE(OrmelEngine::GameObject::Internal_GetComponentQueryGeneration(), queries);
    addRole(parent, uitest::GroupProbe::StaticClass());
    EXPECT_EQ(rootOfChild(), (std::vector<OrmelEngine::Transform*>{Rect(parent)})) << "a group added above";

    // The array itself is kept for comparison: later checks on the pointer tell a reused answer
    // from a newly built one with the same contents.
    brevix::Array<OrmelEngine::Component*>* groups = RoleComponents::Of(Rect(parent), groupRole);
    ASSERT_NE(groups, nullptr);
    EXPECT_EQ(groups->Count(), 1);
    Role<uitest::GroupProbe>(parent)->set_enabled(false);
    EXPECT_EQ(RoleComponents::Of(Rect(parent), groupRole), groups) << "kept while switched off";
    // The kept array still lists the disabled group, so the search has to look at the enabled
    // state when it uses the answer. With the parent's group off, the child's own fitter makes the
    // child the root.
    EXPECT_EQ(rootOfChild(), (std::vector<OrmelEngine::Transform*>{Rect(child)})) << "a switched-off group";
    Role<uitest::GroupProbe>(parent)->set_enabled(true);
    EXPECT_EQ(rootOfChild(), (std::vector<OrmelEngine::Transform*>{Rect(parent)})) << "switched on again";

    // A component added to another game object moves the structure generation and leaves the
    // answer; one added to the game object itself gives a new answer, the old one unchanged.
    const int32_t before = OrmelEngine::GameObject::Internal_GetComponentStructureGeneration();
    Ormel::GameObject* elsewhere = Make("elsewhere", nullptr, {});
    addRole(elsewhere, uitest::GroupProbe::StaticClass());
    ASSERT_NE(OrmelEngine::GameObject::Internal_GetComponentStructureGeneration(), before);
    EXPECT_EQ(RoleComponents::Of(Rect(parent), groupRole), groups) << "a group added elsewhere";
    EXPECT_EQ(RoleComponents::Of(Rect(elsewhere), groupRole)->Count(), 1);
    addRole(parent, uitest::GroupProbe::StaticClass());
    brevix::Array<OrmelEngine::Component*>* two = RoleComponents::Of(Rect(parent), groupRole);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->Count(), 2) << "a second group of its own";
    EXPECT_EQ(groups->Count(), 1);
    // The new answer keeps component order, with the older group first.
    EXPECT_EQ((*two)[0], (*groups)[0]);
    // Index 0 is the rect transform and 1 the first group, so 2 is the group just added. The later
    // one goes first, which leaves the other at index 1 for the next removal.
    DestroyObjectHighLevel(parent->GetComponentAtIndex(2));
    EXPECT_EQ(RoleComponents::Of(Rect(parent), groupRole)->Count(), 1);

    DestroyObjectHighLevel(parent->GetComponentAtIndex(1));
    // With the last group gone the answer is null, not an empty array, so callers have to test for
    // null before they count.
    EXPECT_EQ(RoleComponents::Of(Rect(parent), groupRole), nullptr);
    EXPECT_EQ(groups->Count(), 1) << "an answer handed out is left as it was";
    EXPECT_EQ(rootOfChild(), (std::vector<OrmelEngine::Transform*>{Rect(child)})) << "the group removed";

    // Off the main thread every call asks afresh.
    addRole(parent, uitest::GroupProbe::StaticClass());
    brevix::Array<OrmelEngine::Component*>* fromLoader = nullptr;
    brevix::Array<OrmelEngine::Component*>* again = nullptr;
    std::thread loader([&] {
        // The thread attaches to the script runtime before it touches script objects and detaches
        // when done. The results go into locals captured by reference, and they are checked after
        // the join, when the thread can no longer write them.
        brevix::ThreadHandle* handle = brevix::ThreadAttach();
        fromLoader = RoleComponents::Of(Rect(parent), groupRole);
        again = RoleComponents::Of(Rect(parent), groupRole);
        brevix::ThreadDetach(handle);
    });
    loader.join();
    ASSERT_NE(fromLoader, nullptr);
    // Two different arrays for the same unchanged object show that nothing was kept between the
    // calls.
    EXPECT_NE(fromLoader, again);
    EXPECT_EQ(fromLoader->Count(), 1);
}

TEST_F(Layout, SizesGoUpAndPlacementDownSelfControllersFirstAndOnlyInTheLayoutStage)
{
    // The group before the fitter in component order; a sized child and a child without roles,
    // whose own child is never reached.
    Ormel::GameObject* root =
        Make("root", nullptr, {uitest::GroupProbe::StaticClass(), uitest::FitterProbe::StaticClass()});
    Make("sized", root, {uitest::SizeProbe::StaticClass()});
    Make("unreached", Make("bare", root, {}), {uitest::SizeProbe::StaticClass()});
    LayoutRebuilder::MarkLayoutForRebuild(Rect(root));
    Frame();
    // Sizes are gathered from the child up, so sized reports before root. Placement then starts at
    // root, where the fitter runs before the group although the group is the earlier component.
    // The whole horizontal pass ends before the vertical one begins, so heights can depend on
    // final widths. No line names unreached, because its parent bare has no role and the walk
    // stops there.
    EXPECT_EQ(Journal(), (Lines{"size@sized CalcH", "group@root CalcH", "fitter@root SetH", "group@root SetH",
                                "size@sized CalcV", "group@root CalcV", "fitter@root SetV", "group@root SetV"}));

    Journal().clear();
    // This rebuilder is driven directly, without the queue, through the stages other than Layout.
    // A journal entry here would mean that a stage did layout work it should leave alone.
    LayoutRebuilder direct{Rect(root)};
    for (CanvasUpdate stage : {CanvasUpdate::Prelayout, CanvasUpdate::PostLayout, CanvasUpdate::PreRender})
        direct.Rebuild(stage);
    EXPECT_TRUE(Journal().empty());
}

// The walks keep each parent's children with their records while nothing changes; children
// reordered or moved away since, with no component changed, are walked as they are now.
TEST_F(Layout, AWalkFollowsChildrenReorderedOrMovedSinceTheLastRebuild)
{
    Ormel::GameObject* root = Make("root", nullptr, {uitest::GroupProbe::StaticClass()});
    Make("a", root, {uitest::SizeProbe::StaticClass()});
    Ormel::GameObject* b = Make("b", root, {uitest::SizeProbe::StaticClass()});
    Ormel::GameObject* elsewhere = Make("elsewhere", nullptr, {});
    // Runs one layout stage on root and returns the size probes' lines in call order. The group's
    // own lines are dropped, since rfind with position 0 accepts a line just when it begins with
    // the prefix.
    auto sizeCalls = [&] {
        Journal().clear();
        LayoutRebuilder rebuilder{Rect(root)};
        rebuilder.Rebuild(CanvasUpdate::Layout);
        Lines calls;
        for (const std::string& line : Journal())
            if (line.rfind("size@", 0) == 0)
                calls.push_back(line);
        return calls;
    };
    const Lines inOrder{"size@a CalcH", "size@b CalcH", "size@a CalcV", "size@b CalcV"};
    EXPECT_EQ(sizeCalls(), inOrder);
    // The second run with nothing changed must give the same walk as the first, so that what the
    // first one kept is known to be usable before the hierarchy is altered.
    EXPECT_EQ(sizeCalls(), inOrder);
    Rect(b)->SetAsFirstSibling();
    EXPECT_EQ(sizeCalls(), (Lines{"size@b CalcH", "size@a CalcH", "size@b CalcV", "size@a CalcV"}));
    Rect(b)->SetParent(Rect(elsewhere), false);
    EXPECT_EQ(sizeCalls(), (Lines{"size@a CalcH", "size@a CalcV"}));
    // Coming back, b is appended after a, which restores the original order even though b was
    // first before it left.
    Rect(b)->SetParent(Rect(root), false);
    EXPECT_EQ(sizeCalls(), inOrder);
}

TEST_F(Layout, TheHighestPriorityStatingAValueDecidesAndWithinItTheLargest)
{
    using uitest::SizeProbe;
    // Without a rect transform the result is 0, not the default of 5 passed in.
    EXPECT_EQ(LayoutUtility::GetLayoutProperty(nullptr, &LayoutUtility::PreferredWidth, 5.0f), 0.0f);

    struct Element
    {
        int32_t priority;
        // A value of -1 means that the element states nothing, so the search passes on to the
        // others.
        float minWidth, preferredWidth;
        bool enabled;
    };
    struct Case
    {
        const char* what;
        std::vector<Element> elements;
        float preferred;
        int source; // index of the winning element, -1 for none
    };
    // In the first case the priority 1 element states -1 and is skipped, so 120 from the element
    // at index 1 wins. In the second it states 50, which beats the larger 120 because priority is
    // compared before size. Size decides just between equal priorities, as with 30 and 40.
    const Case cases[] = {
        {"a stated -1 at priority 1 leaves 120", {{1, -1, -1, true}, {0, -1, 120, true}}, 120, 1},
        {"50 at priority 1 wins over 120", {{1, -1, 50, true}, {0, -1, 120, true}}, 50, 0},
        {"equal priorities: the larger", {{0, -1, 30, true}, {0, -1, 40, true}}, 40, 1},
        {"a disabled element takes no part", {{1, -1, 50, false}, {0, -1, 120, true}}, 120, 1},
        {"nothing stated: the default", {{0, -1, -1, true}}, 0, -1},
    };
    for (const Case& c : cases)
    {
        std::vector<brevix::Class*> roles(c.elements.size(), SizeProbe::StaticClass());
        Ormel::GameObject* gameObject = Make(c.what, nullptr, {});
        for (size_t i = 0; i < c.elements.size(); ++i)
        {
            // Elements are added in table order, so an element's index in the case is also its
            // index for Role, which the check of the source relies on.
            auto* behaviour =
                static_cast<BrevixBehaviour*>(CreateAndAddComponent(*gameObject, kClassBrevixBehaviour, nullptr));
            behaviour->SetScript(PPtr<BrevixScript>(m_Scene.ScriptFor(SizeProbe::StaticClass())));
            auto* probe = static_cast<SizeProbe*>(behaviour->GetScriptObject());
            probe->priority = c.elements[i].priority;
            probe->minWidth = c.elements[i].minWidth;
            probe->preferredWidth = c.elements[i].preferredWidth;
            probe->set_enabled(c.elements[i].enabled);
        }
        OrmelEngine::UI::ILayoutElement* source = nullptr;
        EXPECT_EQ(LayoutUtility::GetLayoutProperty(Rect(gameObject), &LayoutUtility::PreferredWidth, 0.0f, source),
                  c.preferred)
            << c.what;
        // The three sizes from one query agree with the separate calls.
        float min = -9, preferred = -9, flexible = -9;
        // Axis 0 is the width. The three values start at -9, which no case yields, so one that the
        // call left unwritten would show up as a mismatch.
        LayoutUtility::GetLayoutSizes(Rect(gameObject), 0, min, preferred, flexible);
        EXPECT_EQ(min, LayoutUtility::GetMinWidth(Rect(gameObject))) << c.what;
        EXPECT_EQ(preferred, LayoutUtility::GetPreferredWidth(Rect(gameObject))) << c.what;
        EXPECT_EQ(flexible, LayoutUtility::GetFlexibleWidth(Rect(gameObject))) << c.what;
        if (c.source < 0)
            EXPECT_EQ(source, nullptr) << c.what;
        else
            EXPECT_EQ(static_cast<brevix::Object*>(source), Role<SizeProbe>(gameObject, c.source)) << c.what;
    }

    // The preferred width is at least the winning minimum.
    Ormel::GameObject* both = Make("both", nullptr, {SizeProbe::StaticClass()});
    Role<SizeProbe>(both)->minWidth = 80.0f;
    Role<SizeProbe>(both)->preferredWidth = 60.0f;
    // The preferred width alone is 60, but the minimum of 80 raises it: max(80, 60) = 80. The
    // single query below must apply the same rule.
    EXPECT_EQ(LayoutUtility::GetPreferredWidth(Rect(both)), 80.0f);
    EXPECT_EQ(LayoutUtility::GetPreferredSize(Rect(both), 0), 80.0f);
    EXPECT_EQ(LayoutUtility::GetMinWidth(Rect(both)), 80.0f);
    EXPECT_EQ(LayoutUtility::GetFlexibleWidth(Rect(both)), 0.0f);
    float min = 0, preferred = 0, flexible = -9;
    LayoutUtility::GetLayoutSizes(Rect(both), 0, min, preferred, flexible);
    EXPECT_EQ(min, 80.0f);
    EXPECT_EQ(preferred, 80.0f);
    EXPECT_EQ(flexible, 0.0f);
}

TEST_F(Layout, KeptAnswersFollowEveryChangeOfComponents)
{
    using OrmelEngine::UI::LayoutComponents;
    using uitest::SizeProbe;
    Ormel::GameObject* gameObject = Make("kept", nullptr, {SizeProbe::StaticClass()});
    Role<SizeProbe>(gameObject)->preferredWidth = 120.0f;
    OrmelEngine::RectTransform* rect = Rect(gameObject);
    EXPECT_EQ(LayoutUtility::GetPreferredWidth(rect), 120.0f);
    // The record and its element array are taken while there is one element. Both serve at the end
    // to show that later changes made new ones and did not alter these.
    LayoutComponents* kept = LayoutComponents::For(rect);
    EXPECT_EQ(LayoutComponents::For(rect), kept) << "nothing changed: the same record";
    brevix::Array<OrmelEngine::Component*>* keptElements = kept->Elements();

    auto* added = static_cast<BrevixBehaviour*>(CreateAndAddComponent(*gameObject, kClassBrevixBehaviour, nullptr));
    added->SetScript(PPtr<BrevixScript>(m_Scene.ScriptFor(SizeProbe::StaticClass())));
    Role<SizeProbe>(gameObject, 1)->priority = 1;
    Role<SizeProbe>(gameObject, 1)->preferredWidth = 50.0f;
    struct Step
    {
        const char* what;
        std::function<void()> change;
        float preferred;
    };
    // The steps build on one another and must stay in this order. Disabling the added element
    // drops 50 back to 120, and deactivating the object leaves no live element, hence 0. Replacing
    // the script removes the second SizeProbe, so a later step calling Role with index 1 would
    // throw. The first step changes nothing itself, since its element was added above.
    const Step steps[] = {
        {"an element added at a higher priority", [] {}, 50.0f},
        {"it disabled", [&] { Role<SizeProbe>(gameObject, 1)->set_enabled(false); }, 120.0f},
        {"it enabled", [&] { Role<SizeProbe>(gameObject, 1)->set_enabled(true); }, 50.0f},
        {"the game object deactivated", [&] { gameObject->Deactivate(kNormalDeactivate); }, 0.0f},
        {"and activated", [&] { gameObject->Activate(); }, 50.0f},
        {"its script replaced by one without the role",
         [&] { added->SetScript(PPtr<BrevixScript>(m_Scene.ScriptFor(uitest::FitterProbe::StaticClass()))); }, 120.0f},
        {"the first element destroyed",
         [&] { DestroyObjectHighLevel(gameObject->GetComponentAtIndex(1)); }, 0.0f},
    };
    for (const Step& step : steps)
    {
        step.change();
        EXPECT_EQ(LayoutUtility::GetPreferredWidth(rect), step.preferred) << step.what;
        float min = 0, preferred = 0, flexible = 0;
        // The combined query is repeated after each change, so neither way of asking can go on
        // using an outdated record unnoticed.
        LayoutUtility::GetLayoutSizes(rect, 0, min, preferred, flexible);
        EXPECT_EQ(preferred, step.preferred) << step.what;
    }
    // What was handed out before the changes is left as it was.
    EXPECT_NE(LayoutComponents::For(rect), kept);
    ASSERT_NE(keptElements, nullptr);
    // The array still counts one element, although a second was added and the first has since been
    // destroyed.
    EXPECT_EQ(keptElements->Count(), 1);

    // Off the main thread every call asks afresh.
    LayoutComponents* fromLoader = nullptr;
    LayoutComponents* again = nullptr;
    std::thread loader([&] {
        brevix::ThreadHandle* handle = brevix::ThreadAttach();
        fromLoader = LayoutComponents::For(rect);
        again = LayoutComponents::For(rect);
        brevix::ThreadDetach(handle);
    });
    loader.join();
    EXPECT_NE(fromLoader, again);
    // The main thread's record is its own: what the loader thread was given must not have taken
    // its place.
    EXPECT_NE(fromLoader, LayoutComponents::For(rect));
}
