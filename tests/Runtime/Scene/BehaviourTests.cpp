// Behaviours join and leave the behaviour managers with their enabled flag and their game
// object's activation; the managers' walks stay sound while members come and go.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "support/GameObjectTestSupport.h"
#include "support/OperatorNewCounter.h"

namespace
{
std::vector<std::string> s_Calls;

// A behaviour that joins the update and fixed-update managers under its order and records
// its calls; onUpdate runs inside its Update.
class ProbeBehaviour : public Behaviour
{
    ORMEL_DECLARE_OBJECT(ConstantForce, Behaviour)
public:
    ProbeBehaviour(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode), m_UpdateNode(this), m_FixedNode(this) {}

    void AddToManager() override
    {
        GetBehaviourManager().AddBehaviour(m_UpdateNode, order);
        GetFixedBehaviourManager().AddBehaviour(m_FixedNode, order);
    }
    void RemoveFromManager() override
    {
        GetBehaviourManager().RemoveBehaviour(m_UpdateNode);
        GetFixedBehaviourManager().RemoveBehaviour(m_FixedNode);
    }
    void Update() override
    {
        s_Calls.push_back(GetName());
        if (onUpdate)
            onUpdate();
    }
    void FixedUpdate() override { s_Calls.push_back(std::string("fixed ") + GetName()); }
    // Walks call RecordDirectCall in place of Update, or Update again.
    void CallDirectly(bool direct)
    {
        m_UpdateNode.SetDirectCall(direct ? &RecordDirectCall : nullptr, this, nullptr, GetInstanceID());
    }
    static void RecordDirectCall(void* target, const void*, int32_t)
    {
        s_Calls.push_back(std::string("direct ") + static_cast<ProbeBehaviour*>(target)->GetName());
    }

    int order = 0;
    std::function<void()> onUpdate;

private:
    BehaviourListNode m_UpdateNode;
    BehaviourListNode m_FixedNode;
};

class BehaviourTest : public ::testing::Test
{
protected:
    ~BehaviourTest() override
    {
        for (Ormel::GameObject* gameObject : m_GameObjects)
            Destroy(gameObject);
    }

    // Behaviours leave their managers before they are freed, as the destroy path makes them.
    static void Destroy(Ormel::GameObject* gameObject)
    {
        gameObject->SetActive(false);
        DestroyHierarchy(gameObject);
    }

    // An active game object with one probe of the order, which joins the managers.
    ProbeBehaviour* Probe(const char* name, int order, bool enabled = true)
    {
        Ormel::GameObject* gameObject = MakeGameObject(name, {}, false);
        m_GameObjects.push_back(gameObject);
        ProbeBehaviour* probe =
            static_cast<ProbeBehaviour*>(CreateAndAddComponent(*gameObject, ProbeBehaviour::kClassID, nullptr));
        probe->order = order;
        probe->SetEnabled(enabled);
        gameObject->Activate();
        return probe;
    }

    static std::vector<std::string> Walk()
    {
        s_Calls.clear();
        GetBehaviourManager().Update();
        return s_Calls;
    }

    std::vector<Ormel::GameObject*> m_GameObjects;
};

using Calls = std::vector<std::string>;

TEST_F(BehaviourTest, WalksRunLowerExecutionOrdersFirstAndEqualOrdersInJoiningOrder)
{
    Probe("five", 5);
    Probe("minus one", -1);
    Probe("zero", 0);
    Probe("zero again", 0);
    EXPECT_EQ(Walk(), (Calls{"minus one", "zero", "zero again", "five"}));
    s_Calls.clear();
    GetFixedBehaviourManager().Update();
    EXPECT_EQ(s_Calls, (Calls{"fixed minus one", "fixed zero", "fixed zero again", "fixed five"}));
}

TEST_F(BehaviourTest, MembershipFollowsTheEnabledFlagAndTheGameObjectsActivation)
{
    ProbeBehaviour* probe = Probe("probe", 0, false);
    EXPECT_FALSE(probe->IsAddedToManager()) << "disabled on an active game object";
    EXPECT_EQ(Walk(), Calls{});
    probe->SetEnabled(true);
    EXPECT_TRUE(probe->IsAddedToManager());
    EXPECT_EQ(Walk(), Calls{"probe"});

    Ormel::GameObject* gameObject = probe->GetGameObject();
    gameObject->SetActive(false);
    EXPECT_FALSE(probe->IsAddedToManager());
    EXPECT_EQ(Walk(), Calls{});
    // Enabling while inactive joins nothing; reactivation does, at the tail of its order.
    probe->SetEnabled(false);
    probe->SetEnabled(true);
    EXPECT_FALSE(probe->IsAddedToManager());
    Probe("other", 0);
    gameObject->SetActive(true);
    EXPECT_EQ(Walk(), (Calls{"other", "probe"}));
}

// The player loop skips the pass of a manager without members: a member that joined since
// the last walk (still pending) must count, and an order left empty must not.
TEST_F(BehaviourTest, AManagerHasMembersWhileAnyOrderHoldsOnePendingOrActive)
{
    ASSERT_FALSE(GetBehaviourManager().HasMembers());
    ProbeBehaviour* probe = Probe("probe", 3);
    EXPECT_TRUE(GetBehaviourManager().HasMembers()) << "pending, before any walk";
    EXPECT_TRUE(GetFixedBehaviourManager().HasMembers());
    EXPECT_EQ(Walk(), Calls{"probe"});
    EXPECT_TRUE(GetBehaviourManager().HasMembers()) << "active after the walk";
    probe->SetEnabled(false);
    EXPECT_FALSE(GetBehaviourManager().HasMembers()) << "its order's entry stays, empty";
    EXPECT_FALSE(GetFixedBehaviourManager().HasMembers());
    probe->SetEnabled(true);
    EXPECT_TRUE(GetBehaviourManager().HasMembers()) << "joined again";
}

TEST_F(BehaviourTest, SetEnabledWithTheCurrentValueTouchesNoManager)
{
    ProbeBehaviour* probe = Probe("probe", 0);
    // Out of its managers although enabled and active: only a change of the flag looks again.
    probe->SyncManagerMembership(false);
    probe->SetEnabled(true);
    EXPECT_FALSE(probe->IsAddedToManager());
    EXPECT_EQ(Walk(), Calls{});
    probe->SetEnabled(false);
    probe->SetEnabled(true);
    EXPECT_EQ(Walk(), Calls{"probe"});
}

TEST_F(BehaviourTest, ChangesDuringAWalkTakeEffectInTheNextWalk)
{
    ProbeBehaviour* first = Probe("first", 0);
    ProbeBehaviour* toggled = Probe("toggled", 1);
    ProbeBehaviour* disabled = Probe("disabled", 2);
    ProbeBehaviour* late = Probe("late", 3, false);
    ProbeBehaviour* self = Probe("self", 4);
    first->onUpdate = [&] {
        toggled->SetEnabled(false);
        toggled->SetEnabled(true);
        disabled->SetEnabled(false);
        late->SetEnabled(true);
    };
    self->onUpdate = [&] { self->SetEnabled(false); };
    EXPECT_EQ(Walk(), (Calls{"first", "self"})) << "rejoined, left and joined members wait for the next walk";

    first->onUpdate = [&] { Probe("new order", 10); };
    EXPECT_EQ(Walk(), (Calls{"first", "toggled", "late"}));
    EXPECT_EQ(Walk(), (Calls{"first", "toggled", "late", "new order"}));
}

TEST_F(BehaviourTest, MembersMayLeaveDuringTheirOwnCallOrBeDestroyedLaterInTheWalk)
{
    ProbeBehaviour* destroyer = Probe("destroyer", 0);
    ProbeBehaviour* victim = Probe("victim", 0);
    Probe("after", 0);
    destroyer->onUpdate = [&] {
        Ormel::GameObject* gameObject = victim->GetGameObject();
        std::erase(m_GameObjects, gameObject);
        Destroy(gameObject);
        destroyer->GetGameObject()->SetActive(false);
    };
    EXPECT_EQ(Walk(), (Calls{"destroyer", "after"}));
    EXPECT_EQ(Walk(), Calls{"after"});
}

TEST_F(BehaviourTest, ADirectCallSetBeforeTheMembersTurnIsTheOneThatWalkMakes)
{
    ProbeBehaviour* first = Probe("first", 0);
    ProbeBehaviour* second = Probe("second", 0);
    first->onUpdate = [&] { second->CallDirectly(true); };
    EXPECT_EQ(Walk(), (Calls{"first", "direct second"}));
    first->onUpdate = [&] { second->CallDirectly(false); };
    EXPECT_EQ(Walk(), (Calls{"first", "second"}));
    second->CallDirectly(true);
    first->onUpdate = [&] { second->SetEnabled(false); };
    EXPECT_EQ(Walk(), (Calls{"first"})) << "a member that left is not called";
    first->onUpdate = nullptr;
    second->SetEnabled(true);
    EXPECT_EQ(Walk(), (Calls{"first", "direct second"})) << "the node keeps its call when it joins again";
}

TEST_F(BehaviourTest, MembersLeavingInNumbersNeverShiftTheOnesStillToBeCalled)
{
    const char* names[] = {"0", "1", "2", "3", "4", "5", "6", "7"};
    std::vector<ProbeBehaviour*> probes;
    for (const char* name : names)
        probes.push_back(Probe(name, 0));
    // Most of the later members leave during the first one's call; each remaining one is
    // called once, in its place.
    probes[0]->onUpdate = [&] {
        for (int i : {1, 2, 4, 5, 6})
            probes[i]->SetEnabled(false);
    };
    EXPECT_EQ(Walk(), (Calls{"0", "3", "7"}));
    probes[0]->onUpdate = nullptr;
    EXPECT_EQ(Walk(), (Calls{"0", "3", "7"}));
    // Between walks: members that leave and join again go to the tail, the rest keep order.
    probes[3]->SetEnabled(false);
    probes[1]->SetEnabled(true);
    probes[3]->SetEnabled(true);
    probes[0]->SetEnabled(false);
    EXPECT_EQ(Walk(), (Calls{"7", "1", "3"}));
}

TEST_F(BehaviourTest, AWalkAllocatesNothing)
{
    for (int i = 0; i < 64; ++i)
        Probe("member", i % 4);
    Walk();
    s_Calls.reserve(1024);
    s_Calls.clear();
    int64_t before = OperatorNewCount();
    GetBehaviourManager().Update();
    GetFixedBehaviourManager().Update();
    EXPECT_EQ(OperatorNewCount(), before);
    EXPECT_EQ(s_Calls.size(), 128u);
}

TEST_F(BehaviourTest, EnabledIsStoredAsOneByteThenAligned)
{
    ProbeBehaviour* probe = Probe("probe", 0, false);
    TypeTree tree;
    TypeTreeBuilder builder(tree, kNoTransferFlags);
    probe->TransferTypeTree(builder);
    const TypeTree* enabled = TypeTreeFindFieldByPath(tree, "m_Enabled");
    ASSERT_NE(enabled, nullptr);
    EXPECT_EQ(enabled->m_Type, "UInt8");
    EXPECT_EQ(enabled->m_ByteSize, 1);
    EXPECT_EQ(enabled->m_MetaFlag & 0x101u, 0x101u);
    EXPECT_EQ(tree.m_Children.back().m_Name, "m_Enabled") << "the last field, after the component's";
}
}

ORMEL_IMPLEMENT_CLASS(ProbeBehaviour, nullptr, nullptr, nullptr);
