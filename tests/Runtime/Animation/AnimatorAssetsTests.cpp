// The animator's assets: the avatar's human index table and its messages, the controller's
// texts, clip links and bindings with the messages that pass along them, the override
// controller's clip lists, bindings and their release, and the stored forms of all three.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorOverrideController.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/GenerateIDFunctor.h"
#include "tests/Runtime/Animation/AnimationBindingTestSupport.h"
#include "tests/Runtime/Animation/AnimationClipTestSupport.h"
#include "tests/Runtime/Animator/corvane/ConstantTestBuilders.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// Builds avatars, controllers and override controllers in memory and checks what they derive on
// load, whom they notify and how they are stored. Clips link to controllers, controllers to
// override controllers, and all of these to animators through dependency lists; a change travels
// along those lists and ends in the shared AssetMessages log, where tests read it.
// AssetMessageHook lets a test look at an asset at the moment a message arrives. The helpers leave
// AfterLoad to the test, because links and bindings appear only with it or with a request for
// bindings.
struct AssetDeleter
{
    void operator()(Object* object) const { DeleteObject(object); }
};
// Calling reset on one destroys the asset at a chosen point, which the notification tests use to
// see what is told and unlinked.
template <class T>
using OwnedAsset = std::unique_ptr<T, AssetDeleter>;

// T must match classID, as the cast is unchecked. The class must also be a concrete one: creation
// gives null for the others, and SetName is called straight away.
template <class T>
OwnedAsset<T> NewAsset(ClassID classID, const char* name = "asset")
{
    T* object = static_cast<T*>(CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault));
    object->SetName(name);
    return OwnedAsset<T>(object);
}

// An animator standing in for the ones that bind to avatars and controllers.
struct Dependent
{
    Dependent() : animator(NewAsset<Animator>(kClassAnimator, "animator")), node(animator.get()) {}
    // Must stay declared before node, whose initialiser reads it; members are initialised in
    // declaration order.
    OwnedAsset<Animator> animator;
    ObjectDependencyNode node;
    // The log names receivers by this identifier.
    InstanceID id() const { return animator->GetInstanceID(); }
};

const std::string kAvatarMessage = "OnDidModifyAvatar";
const std::string kControllerMessage = "OnDidModifyAnimatorController";

class AnimatorAssets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The log is shared by the tests, so what an earlier one left is dropped first.
        AssetMessages().clear();
        AssetMessageHook() = nullptr;
    }
    // Hooks capture a test's locals by reference, so one left installed would outlive what it
    // reads.
    void TearDown() override { AssetMessageHook() = nullptr; }
};

TEST_F(AnimatorAssets, TheAssetClassesAreRegisteredUnderTheirBasesAndOnlyTheConcreteOnesAreMade)
{
    struct Expected
    {
        ClassID classID;
        const char* name;
        ClassID base;
        bool made;
    };
    const Expected classes[] = {{kClassAvatar, "Avatar", 130, true},
                                {kClassMotion, "Motion", 130, false},
                                {kClassRuntimeAnimatorController, "RuntimeAnimatorController", 130, false},
                                {kClassAnimatorController, "AnimatorController", 93, true},
                                {kClassAnimatorOverrideController, "AnimatorOverrideController", 93, true}};
    for (const Expected& expected : classes)
    {
        EXPECT_STREQ(ClassIDToClassName(expected.classID), expected.name);
        EXPECT_EQ(GetBaseClassID(expected.classID), expected.base) << expected.name;
        // The two classes marked as not made give null here rather than an object, hence the check
        // before use and deletion.
        Object* object = CreateObjectOfClass(expected.classID, 0, kMemBaseObject, kCreateObjectDefault);
        EXPECT_EQ(object != nullptr, expected.made) << expected.name;
        if (object != nullptr)
        {
            EXPECT_EQ(object->GetClassID(), expected.classID);
            DeleteObject(object);
        }
    }
}

// ---- Avatar -----------------------------------------------------------------------------------

// An avatar whose human skeleton has the ids given and whose avatar skeleton has its own;
// the human index table has the entries given.
OwnedAsset<Avatar> ReadAvatar(const std::vector<uint32_t>& avatarIDs, const std::vector<uint32_t>& humanIDs,
                         const std::vector<int32_t>& table)
{
    using namespace constanttest;
    // The avatar is assembled in one object, written out and read into another, so the tests work
    // on a constant that came through loading. The first object dies on return; the second stands
    // on what it read.
    OwnedAsset<Avatar> made = NewAsset<Avatar>(kClassAvatar, "model");
    corvane::animation::AvatarConstantData& data = made->GetConstantData();
    // A reference, because the parts below must come from the allocator held in this constant data
    // and not from a copy of it.
    corvane::memory::Allocator& a = data.m_Allocator;
    auto* avatar = Make<corvane::animation::AvatarConstant>(a);
    avatar->m_AvatarSkeleton.Set(
        MakeSkeleton(a, std::vector<int32_t>(avatarIDs.size(), -1), avatarIDs, 0));
    auto* human = Make<corvane::human::Human>(a);
    human->m_Skeleton.Set(MakeSkeleton(a, std::vector<int32_t>(humanIDs.size(), -1), humanIDs, 0));
    avatar->m_Human.Set(human);
    // An empty table leaves the array unset, with the count of 0 below to match.
    if (!table.empty())
        avatar->m_HumanSkeletonIndexArray.Set(MakeArray(a, table, 4));
    avatar->m_HumanSkeletonIndexCount = (uint32_t)table.size();
    data.m_Avatar = avatar;
    data.m_AvatarSize = 2048;
    const ByteBuffer bytes = WriteStream(*made);
    OwnedAsset<Avatar> read = NewAsset<Avatar>(kClassAvatar);
    ReadStream(*read, bytes);
    // An EXPECT, since the ASSERT macros return without a value and cannot be used in a function
    // that returns one. A failure is reported, and the caller still gets the avatar.
    EXPECT_NE(read->GetAsset(), nullptr);
    return read;
}

// Copies the entries out by the stored count. The asset must be present, as it is read unchecked.
std::vector<int32_t> HumanTable(const Avatar& avatar)
{
    const corvane::animation::AvatarConstant* constant = avatar.GetAsset();
    const int32_t* entries = constant->m_HumanSkeletonIndexArray.Get();
    return std::vector<int32_t>(entries, entries + constant->m_HumanSkeletonIndexCount);
}

TEST_F(AnimatorAssets, AvatarHumanTableIsRebuiltOnlyWhenItsLengthIsWrong)
{
    // Twenty human nodes: node i has id 100 + i; the avatar holds the ids of the even nodes,
    // node 4's twice, so the first of the two decides.
    std::vector<uint32_t> humanIDs, avatarIDs = {7};
    for (uint32_t i = 0; i < 20; ++i)
        humanIDs.push_back(100 + i);
    for (uint32_t i = 0; i < 20; i += 2)
        avatarIDs.push_back(100 + i);
    // Appends 104 again at index 11; its first place is index 3.
    avatarIDs.push_back(104);
    std::vector<int32_t> expected;
    // Even node i sits at 1 + i / 2: node 0 at 1, node 4 at 3, node 18 at 10. Odd nodes are absent
    // from the avatar and get -1.
    for (int32_t i = 0; i < 20; ++i)
        expected.push_back(i % 2 == 0 ? 1 + i / 2 : -1);

    OwnedAsset<Avatar> empty = ReadAvatar(avatarIDs, humanIDs, {});
    EXPECT_TRUE(empty->IsHuman());
    // The stored length is 0 and the human skeleton has 20 nodes, so the table is rebuilt by
    // matching ids.
    empty->CheckConsistency();
    EXPECT_EQ(HumanTable(*empty), expected);

    // Twenty stored entries are kept, however they differ from what a rebuild would give.
    const std::vector<int32_t> stored(20, 0);
    OwnedAsset<Avatar> full = ReadAvatar(avatarIDs, humanIDs, stored);
    full->CheckConsistency();
    EXPECT_EQ(HumanTable(*full), stored);

    // A model whose human skeleton has no nodes is not human: its table stays as it is.
    OwnedAsset<Avatar> generic = ReadAvatar(avatarIDs, {}, {});
    EXPECT_FALSE(generic->IsHuman());
    // Needs no special case in the caller: the check itself leaves an avatar that is not human
    // alone.
    generic->CheckConsistency();
    EXPECT_EQ(generic->GetAsset()->m_HumanSkeletonIndexCount, 0u);
}

TEST_F(AnimatorAssets, AvatarTellsItsAnimatorsAfterALoadAndBeforeItsConstantIsFreed)
{
    OwnedAsset<Avatar> avatar = ReadAvatar({1, 2, 3}, {2}, {});
    Dependent first, second;
    AttachDependentObject(avatar->GetDependents(), first.node);
    AttachDependentObject(avatar->GetDependents(), second.node);

    avatar->AfterLoad(kAfterLoadFromDisk);
    // The dependent attached last is told first.
    EXPECT_EQ(AssetMessages(), (std::vector<AssetMessage>{{second.id(), kAvatarMessage}, {first.id(), kAvatarMessage}}));

    // Each animator still reads the constant when it hears of the destruction.
    AssetMessages().clear();
    // unique_ptr::reset clears its own pointer before it calls the deleter, so avatar.get() would
    // already be null inside the hook.
    Avatar* dying = avatar.get();
    std::vector<uint32_t> nodesSeen;
    AssetMessageHook() = [&](Object&, const std::string&) {
        ASSERT_NE(dying->GetAsset(), nullptr);
        // Reading through the constant proves that it is still intact, not merely that the pointer
        // is set. The skeleton was built from ids 1, 2 and 3, so each message should see 3 nodes.
        nodesSeen.push_back(dying->GetAsset()->m_AvatarSkeleton.Get()->m_Count);
    };
    avatar.reset();
    EXPECT_EQ(AssetMessages().size(), 2u);
    EXPECT_EQ(nodesSeen, (std::vector<uint32_t>{3, 3}));
    // A node that is attached to nothing has a null list and index -1, so the animators can be
    // destroyed later without reaching for the dead avatar.
    EXPECT_EQ(first.node.list, nullptr) << "the links go with the avatar";
    EXPECT_EQ(second.node.index, -1);
}

// ---- AnimatorController -------------------------------------------------------------------------

// A controller with one layer and a state machine, its texts, and the clips given.
OwnedAsset<AnimatorController> NewController(std::vector<InstanceID> clips, const char* name = "controller")
{
    // The controller is returned without AfterLoad, so it has no clip links or bindings yet. A
    // test may still change its data before loading it.
    OwnedAsset<AnimatorController> controller = NewAsset<AnimatorController>(kClassAnimatorController, name);
    corvane::animation::ControllerConstantData& data = controller->GetConstantData();
    // Built with the controller's own allocator, whose block count a later test uses to detect a
    // second build.
    data.m_Controller = corvane::animation::CreateControllerConstant(1, data.m_Allocator);
    // Keyed by the CRC-32 of the text, the same value that StringFromID is given.
    data.m_TOS = {{corvane::Crc32OfName("Idle"), "Idle"}, {corvane::Crc32OfName("Base Layer"), "Base Layer"}};
    // Clips are listed by identifier, so 0 and identifiers without an object can be put in the
    // list as well.
    for (InstanceID clip : clips)
        controller->GetClipList().push_back(PPtr<AnimationClip>::FromInstanceID(clip));
    return controller;
}

// A clip with one animated float curve, so that it takes a slot of the bindings.
bindingtest::OwnedClip NewBoundClip()
{
    return bindingtest::MakeClip({bindingtest::PropertyCurve("", kClassAnimator, "Speed")}, 1, {});
}

// Compares stored identifiers instead of objects, which also works for entries that are null or
// cannot be loaded.
std::vector<InstanceID> ClipIdentifiers(const RuntimeAnimatorController::AnimationClipVector& clips)
{
    std::vector<InstanceID> identifiers;
    for (const PPtr<AnimationClip>& clip : clips)
        identifiers.push_back(clip.GetInstanceID());
    return identifiers;
}

// An identifier that is even, positive and names nothing that can be loaded.
const InstanceID kUnloadableClip = 2000000;

TEST_F(AnimatorAssets, ControllerTextsAndClipLinksAndBindingsBuiltOnceAfterLoad)
{
    bindingtest::OwnedClip first = NewBoundClip(), second = NewBoundClip();
    // Two live clips with a null and an unloadable one between them, to see which of the four are
    // linked and which keep their place.
    OwnedAsset<AnimatorController> controller =
        NewController({first->GetInstanceID(), 0, kUnloadableClip, second->GetInstanceID()});
    // Texts can be looked up before the load; only links and bindings wait for it.
    EXPECT_EQ(controller->StringFromID(corvane::Crc32OfName("Idle")), "Idle");
    EXPECT_EQ(controller->StringFromID(12345), "");
    EXPECT_EQ(controller->GetAnimationSetBindings(), nullptr) << "nothing is built before the load";

    controller->AfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(controller->GetClipLinks().entries.size(), 2u) << "only the live clips are linked";
    // A link is visible from both ends: in the controller's list of links and in the clip's list
    // of dependents.
    EXPECT_EQ(first->GetDependents().entries.size(), 1u);
    EXPECT_EQ(second->GetDependents().entries.size(), 1u);
    AnimationSetBindings* bindings = controller->GetAnimationSetBindings();
    ASSERT_NE(bindings, nullptr);
    const corvane::animation::ClipSetTable& table = *bindings->clipSetTable;
    // A clip's index in the table equals its index in the controller's list. If the two dead
    // entries were dropped, the second clip would move from 3 to 1 and other data indexing the
    // list would reach the wrong clip.
    ASSERT_EQ(table.m_ClipCount, 4u) << "every entry reaches the bindings, in order";
    EXPECT_EQ(table.m_Clips[0].m_Clip, first->GetMuscleClip());
    EXPECT_EQ(table.m_Clips[1].m_Clip, nullptr);
    EXPECT_EQ(table.m_Clips[2].m_Clip, nullptr);
    EXPECT_EQ(table.m_Clips[3].m_Clip, second->GetMuscleClip());
    EXPECT_TRUE(AssetMessages().empty()) << "a controller's load tells nobody";

    // A second load keeps what the first built.
    const size_t blocks = controller->GetConstantData().m_Allocator.GetBlockCount();
    controller->AfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(controller->GetAnimationSetBindings(), bindings);
    EXPECT_EQ(controller->GetConstantData().m_Allocator.GetBlockCount(), blocks);
    // Still 2 and not 4: loading again must not link the same clips twice.
    EXPECT_EQ(controller->GetClipLinks().entries.size(), 2u);
}

TEST_F(AnimatorAssets, AModifiedClipReachesTheDependentsOfEveryControllerUsingIt)
{
    bindingtest::OwnedClip clip = NewBoundClip();
    OwnedAsset<AnimatorController> walking = NewController({clip->GetInstanceID()});
    OwnedAsset<AnimatorController> running = NewController({clip->GetInstanceID()});
    walking->AfterLoad(kAfterLoadFromDisk);
    running->AfterLoad(kAfterLoadFromDisk);
    Dependent walker, runner;
    AttachDependentObject(walking->GetDependents(), walker.node);
    AttachDependentObject(running->GetDependents(), runner.node);
    AnimationSetBindings* bindings = walking->GetAnimationSetBindings();

    // Reloading the clip tells the controllers linked to it, and each passes the message on to its
    // own dependents. The animators are not linked to the clip themselves.
    clip->AfterLoad(kAfterLoadFromDisk);
    std::vector<InstanceID> told;
    for (const AssetMessage& message : AssetMessages())
    {
        EXPECT_EQ(message.message, kControllerMessage);
        told.push_back(message.receiver);
    }
    // Which controller is told first is not part of the rule, so both lists are sorted before they
    // are compared.
    std::sort(told.begin(), told.end());
    std::vector<InstanceID> expected = {walker.id(), runner.id()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(told, expected);
    EXPECT_EQ(walking->GetAnimationSetBindings(), bindings) << "the controller keeps its bindings";

    // Destruction tells the dependents, then the base part once more, and every link goes.
    AssetMessages().clear();
    walking.reset();
    EXPECT_EQ(AssetMessages(), (std::vector<AssetMessage>{{walker.id(), kControllerMessage},
                                                           {walker.id(), kControllerMessage}}));
    EXPECT_EQ(walker.node.list, nullptr);
    // The destroyed controller has to take its entry out of the clip's list, or the clip's next
    // change would reach freed memory.
    EXPECT_EQ(clip->GetDependents().entries.size(), 1u) << "only the running controller's link is left";
}

// ---- AnimatorOverrideController ----------------------------------------------------------------

OwnedAsset<AnimatorOverrideController> NewOverride(InstanceID base, std::vector<std::pair<InstanceID, InstanceID>> pairs)
{
    // A base of 0 means none, and a replacement of 0 a pair with no override. Pairs keep their
    // order, which decides between duplicates. AfterLoad is left to the caller.
    OwnedAsset<AnimatorOverrideController> made =
        NewAsset<AnimatorOverrideController>(kClassAnimatorOverrideController, "override");
    made->SetController(PPtr<RuntimeAnimatorController>::FromInstanceID(base));
    for (const auto& [original, replacement] : pairs)
        made->GetClips().push_back({PPtr<AnimationClip>::FromInstanceID(original),
                                    PPtr<AnimationClip>::FromInstanceID(replacement)});
    return made;
}

TEST_F(AnimatorAssets, OverrideListsTakeTheFirstPairAndKeepTheBaseClipForANullOverride)
{
    bindingtest::OwnedClip a = NewBoundClip(), b = NewBoundClip(), c = NewBoundClip(), x = NewBoundClip(), y = NewBoundClip();
    OwnedAsset<AnimatorController> base = NewController({a->GetInstanceID(), b->GetInstanceID(), c->GetInstanceID()});
    base->AfterLoad(kAfterLoadFromDisk);
    // Clip a has two replacements, b has a null one and c has no pair at all.
    OwnedAsset<AnimatorOverrideController> override = NewOverride(
        base->GetInstanceID(),
        {{a->GetInstanceID(), x->GetInstanceID()}, {a->GetInstanceID(), y->GetInstanceID()}, {b->GetInstanceID(), 0}});

    // The first pair turns a into x. The null override leaves b in place, and c passes through
    // unchanged.
    EXPECT_EQ(ClipIdentifiers(override->GetAnimationClips()),
              (std::vector<InstanceID>{x->GetInstanceID(), b->GetInstanceID(), c->GetInstanceID()}));
    // Differs from the list above only for b: here the null override stays null, so the override
    // controller takes no link to a clip that its base already links to.
    EXPECT_EQ(ClipIdentifiers(override->GetClipsForDependencies()),
              (std::vector<InstanceID>{x->GetInstanceID(), 0, c->GetInstanceID()}));
    // Constant and texts come from the base controller; the override controller adds only clips.
    EXPECT_EQ(override->GetAsset(), base->GetAsset());
    EXPECT_EQ(override->StringFromID(corvane::Crc32OfName("Idle")), "Idle");

    // This request also makes the clip links checked below, as the override controller was not
    // loaded here.
    AnimationSetBindings* bindings = override->GetAnimationSetBindings();
    ASSERT_NE(bindings, nullptr);
    ASSERT_EQ(bindings->clipSetTable->m_ClipCount, 3u);
    EXPECT_EQ(bindings->clipSetTable->m_Clips[0].m_Clip, x->GetMuscleClip());
    // The bindings follow the list for playing, not the one for dependencies, so b keeps its slot.
    EXPECT_EQ(bindings->clipSetTable->m_Clips[1].m_Clip, b->GetMuscleClip());
    EXPECT_EQ(override->GetClipLinks().entries.size(), 2u) << "links to x and c, none for the null override";
    EXPECT_EQ(b->GetDependents().entries.size(), 1u) << "b is linked to the base controller alone";
    // The pair that lost to the first one leaves no trace on its clip.
    EXPECT_EQ(y->GetDependents().entries.size(), 0u);
    EXPECT_EQ(override->GetAnimationSetBindings(), bindings) << "later requests take the same bindings";
}

TEST_F(AnimatorAssets, OverrideWithoutABaseHasNothingAndEmptiesItsPairsWhenAskedForBindings)
{
    bindingtest::OwnedClip a = NewBoundClip();
    // A base that was never set and one that cannot be resolved have to behave alike.
    for (InstanceID base : {0, kUnloadableClip})
    {
        OwnedAsset<AnimatorOverrideController> override = NewOverride(base, {{a->GetInstanceID(), a->GetInstanceID()}});
        EXPECT_EQ(override->GetAsset(), nullptr) << base;
        EXPECT_TRUE(override->GetAnimationClips().empty()) << base;
        EXPECT_EQ(override->StringFromID(corvane::Crc32OfName("Idle")), "") << base;
        // Comes after the other queries, since this request has a side effect: without a base it
        // discards the pairs.
        EXPECT_EQ(override->GetAnimationSetBindings(), nullptr) << base;
        EXPECT_TRUE(override->GetClips().empty()) << base;
        // The storage is given back too; merely clearing the vector would keep its capacity.
        EXPECT_EQ(override->GetClips().capacity(), 0u) << base;
    }
}

TEST_F(AnimatorAssets, OverrideAttachesAfterLoadAndReleasesItsBindingsOnChangeAfterTellingItsDependents)
{
    bindingtest::OwnedClip a = NewBoundClip(), x = NewBoundClip();
    OwnedAsset<AnimatorController> base = NewController({a->GetInstanceID()});
    base->AfterLoad(kAfterLoadFromDisk);
    OwnedAsset<AnimatorOverrideController> override = NewOverride(base->GetInstanceID(), {{a->GetInstanceID(), x->GetInstanceID()}});
    Dependent holder;
    AttachDependentObject(override->GetDependents(), holder.node);

    override->AfterLoad(kAfterLoadFromDisk);
    // Loading puts the override controller into its base's list of dependents, which is how it
    // will hear of the base's changes.
    EXPECT_EQ(override->GetBaseAttachment().list, &base->GetDependents());
    // Unlike a plain controller, an override controller tells its dependents when it is loaded.
    EXPECT_EQ(AssetMessages(), (std::vector<AssetMessage>{{holder.id(), kControllerMessage}}));

    // A change of the base and of a linked clip: the holder hears of it while the bindings it
    // may hold still exist; they are gone afterwards and the next request builds new ones.
    std::vector<bool> bindingsWhenTold;
    AssetMessageHook() = [&](Object&, const std::string&) {
        // Peek only looks. GetAnimationSetBindings would build new bindings when there are none,
        // and the answer would be true whatever the order.
        bindingsWhenTold.push_back(override->PeekAnimationSetBindings() != nullptr);
    };
    for (int change = 0; change < 2; ++change)
    {
        AssetMessages().clear();
        bindingsWhenTold.clear();
        // The previous change released the bindings, so each round has to request them again, or
        // the hook would have nothing to see.
        ASSERT_NE(override->GetAnimationSetBindings(), nullptr) << change;
        // The first round takes the route through the base controller's dependents, the second the
        // route through the link to clip x.
        if (change == 0)
            base->NotifyDependents();
        else
            x->AfterLoad(kAfterLoadFromDisk);
        EXPECT_EQ(AssetMessages(), (std::vector<AssetMessage>{{holder.id(), kControllerMessage}})) << change;
        // Exactly one entry: the holder is told once, and before the release. The other order
        // would leave an animator with a pointer to freed bindings while it reacts.
        EXPECT_EQ(bindingsWhenTold, std::vector<bool>{true}) << change;
        EXPECT_EQ(override->PeekAnimationSetBindings(), nullptr) << change;
    }
    EXPECT_NE(override->GetAnimationSetBindings(), nullptr);

    // The base controller going away leaves the override without a base.
    base.reset();
    // The base clears the attachment as it is destroyed, so the override controller keeps no
    // pointer into the dead list.
    EXPECT_EQ(override->GetBaseAttachment().list, nullptr);
    EXPECT_EQ(override->PeekAnimationSetBindings(), nullptr);
    EXPECT_EQ(override->GetAsset(), nullptr);
}

TEST_F(AnimatorAssets, OverridesThatNameEachOtherAsBaseEndEveryWalkAndNotification)
{
    OwnedAsset<AnimatorOverrideController> first = NewOverride(0, {});
    OwnedAsset<AnimatorOverrideController> second = NewOverride(first->GetInstanceID(), {});
    // The ring can only be closed now, when both ends exist: first is based on second, and second
    // on first.
    first->SetController(second.get());
    OwnedAsset<AnimatorOverrideController> itself = NewOverride(0, {});
    // The shortest ring: an override controller that is its own base.
    itself->SetController(itself.get());
    Dependent holder;
    AttachDependentObject(first->GetDependents(), holder.node);
    for (AnimatorOverrideController* override : {first.get(), second.get(), itself.get()})
    {
        override->AfterLoad(kAfterLoadFromDisk);
        // Following the bases never meets a real controller here, so each query must notice that
        // it is going round and answer with nothing instead of recursing without end.
        EXPECT_EQ(override->GetAsset(), nullptr);
        EXPECT_TRUE(override->GetAnimationClips().empty());
        EXPECT_EQ(override->StringFromID(1), "");
        EXPECT_EQ(override->GetAnimationSetBindings(), nullptr);
    }
    // The holder heard of each load of the ring once per pass round it.
    EXPECT_FALSE(AssetMessages().empty());
    AssetMessages().clear();
    // The change goes from first to second, which depends on it, and from there back to first. The
    // second arrival must stop, so the holder is told once.
    first->OnBaseOrClipModified();
    EXPECT_EQ(AssetMessages(), (std::vector<AssetMessage>{{holder.id(), kControllerMessage}}));
}

// ---- Stored forms -----------------------------------------------------------------------------

// Answers every identifier plus 1000 (0 stays 0) and records what it was given.
class ShiftingFunctor : public GenerateIDFunctor
{
public:
    InstanceID GenerateInstanceID(InstanceID identifier, TransferMetaFlags) override
    {
        // Notes the identifier before the shift, and notes 0 as well, so the tests can check both
        // the order of the visits and that empty references are visited.
        seen.push_back(identifier);
        // 24 becomes 1024. An empty reference has to stay empty, or remapping would make it point
        // at something.
        return identifier != 0 ? identifier + 1000 : 0;
    }
    std::vector<InstanceID> seen;
};

// Gives the names of the direct children only, in the order in which the fields are stored. The
// version is optional, as just one caller asks for it.
std::vector<std::string> AssetFieldNames(Object& object, int32_t* version = nullptr)
{
    TypeTree tree;
    TypeTreeBuilder builder(tree, kNoTransferFlags);
    object.TransferTypeTree(builder);
    if (version != nullptr)
        *version = tree.m_Version;
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name.c_str());
    return names;
}

TEST_F(AnimatorAssets, ControllerStoredFormRoundTripsAndRemapsEveryClip)
{
    // The identifiers name no clips here: storing and remapping work on the numbers alone. The 0
    // checks that an empty entry survives.
    OwnedAsset<AnimatorController> controller = NewController({24, 0, 36});
    // Replaces the small constant from NewController by a fuller one; the size of 777 and the two
    // layers checked below come from it.
    constanttest::BuildController(controller->GetConstantData());
    const ByteBuffer bytes = WriteStream(*controller);
    EXPECT_EQ(bytes.size() % 4, 0u) << "the clip list is followed by an alignment point";
    OwnedAsset<AnimatorController> read = NewAsset<AnimatorController>(kClassAnimatorController);
    // Starts as true, so a false afterwards shows that the read really set it.
    bool outOfBounds = true;
    // The read must use up every byte written; a smaller count would mean that reader and writer
    // disagree about the layout.
    EXPECT_EQ(ReadStream(*read, bytes, kNoTransferFlags, &outOfBounds), bytes.size());
    EXPECT_FALSE(outOfBounds);
    EXPECT_EQ(read->GetName(), std::string("controller"));
    EXPECT_EQ(read->GetControllerSize(), 777u);
    EXPECT_EQ(read->GetTOS(), controller->GetTOS());
    EXPECT_EQ(ClipIdentifiers(read->GetAnimationClips()), (std::vector<InstanceID>{24, 0, 36}));
    ASSERT_NE(read->GetAsset(), nullptr);
    EXPECT_EQ(read->GetAsset()->m_LayerCount, 2u);
    // Writing the loaded controller again must give the same bytes, which also covers the parts
    // not compared one by one.
    EXPECT_EQ(ToVector(WriteStream(*read)), ToVector(bytes));

    int32_t version = 0;
    // Order matters as much as the names, because it is the order of the stored fields.
    EXPECT_EQ(AssetFieldNames(*read, &version), (std::vector<std::string>{"m_Name", "m_ControllerSize", "m_Controller",
                                                                       "m_TOS", "m_AnimationClips"}));
    EXPECT_EQ(version, 2);

    ShiftingFunctor functor;
    ReferenceRemapTransfer remap(kNoTransferFlags, true);
    remap.SetGenerateIDFunctor(&functor);
    read->TransferRemapPPtrs(remap);
    // The clips are the only references in a controller, and they are visited in list order with
    // the empty one included.
    EXPECT_EQ(functor.seen, (std::vector<InstanceID>{24, 0, 36}));
    EXPECT_EQ(ClipIdentifiers(read->GetAnimationClips()), (std::vector<InstanceID>{1024, 0, 1036}));
}

TEST_F(AnimatorAssets, OverrideStoredFormRoundTripsItsPairsAndRemapsEveryReference)
{
    // One pair with both clips and one with a null override, so both kinds pass through the
    // stream.
    OwnedAsset<AnimatorOverrideController> override = NewOverride(12, {{20, 22}, {30, 0}});
    const ByteBuffer bytes = WriteStream(*override);
    OwnedAsset<AnimatorOverrideController> read = NewAsset<AnimatorOverrideController>(kClassAnimatorOverrideController);
    EXPECT_EQ(ReadStream(*read, bytes), bytes.size());
    EXPECT_EQ(read->GetController().GetInstanceID(), 12);
    ASSERT_EQ(read->GetClips().size(), 2u);
    EXPECT_EQ(read->GetClips()[0].m_OriginalClip.GetInstanceID(), 20);
    EXPECT_EQ(read->GetClips()[0].m_OverrideClip.GetInstanceID(), 22);
    EXPECT_EQ(read->GetClips()[1].m_OriginalClip.GetInstanceID(), 30);
    EXPECT_EQ(read->GetClips()[1].m_OverrideClip.GetInstanceID(), 0);
    EXPECT_EQ(ToVector(WriteStream(*read)), ToVector(bytes));
    EXPECT_EQ(AssetFieldNames(*read), (std::vector<std::string>{"m_Name", "m_Controller", "m_Clips"}));

    ShiftingFunctor functor;
    ReferenceRemapTransfer remap(kNoTransferFlags, true);
    remap.SetGenerateIDFunctor(&functor);
    read->TransferRemapPPtrs(remap);
    // The base comes first, then each pair with its original before its override.
    EXPECT_EQ(functor.seen, (std::vector<InstanceID>{12, 20, 22, 30, 0}));
    // 12 + 1000: the new identifiers are written back into the object and not just reported.
    EXPECT_EQ(read->GetController().GetInstanceID(), 1012);
    EXPECT_EQ(read->GetClips()[0].m_OverrideClip.GetInstanceID(), 1022);
}

TEST_F(AnimatorAssets, OverridePairsFromAResourceImageAreCheckedAgainstItsSize)
{
    // The image: 4 bytes of something else, then two pairs.
    const int32_t image[5] = {99, 20, 22, 30, 32};
    TemporaryDirectory folder;
    ByteBuffer imageBytes;
    imageBytes.assign(reinterpret_cast<const uint8_t*>(image), reinterpret_cast<const uint8_t*>(image) + sizeof(image));
    ResourceImage resource(folder.Write("pairs.res", imageBytes), false);

    struct Case
    {
        int32_t count;
        uint32_t offset;
        size_t pairs;
    };
    // Two pairs at 4 end at 4 + 16 = 20, exactly the size, and one at 12 ends there too. Two at 8
    // would need 24 bytes and are refused, as are a negative count and an offset far beyond the
    // image.
    const Case cases[] = {{2, 4, 2}, {1, 12, 1}, {2, 8, 0}, {-1, 0, 0}, {1, 0xFFFFFFF0u, 0}};
    for (const Case& c : cases)
    {
        // Begins with a pair of its own: a good read has to replace it and a refused one has to
        // remove it, so 0 pairs never means that the old list was left alone.
        OwnedAsset<AnimatorOverrideController> override = NewOverride(12, {{1, 2}});
        ByteBuffer bytes;
        // The stream holds just the count and the offset; the pairs themselves lie in the image.
        AppendValue(bytes, c.count);
        AppendValue(bytes, c.offset);
        MemoryCacheReader source(bytes);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().Begin(source, 0, bytes.size());
        ResourceImage* images[kResourceImageGroupCount] = {nullptr, &resource, nullptr};
        // The images are handed over and one is made active before the read, because the offset
        // has a meaning only relative to the active image.
        transfer.GetCachedReader().SetResourceImages(images);
        transfer.GetCachedReader().SetActiveResourceImage(kResourceImageDefault);
        // A new recorder for each case, so that a refusal can be counted as exactly one message.
        LogRecorder log;
        override->ReadClips(transfer);
        transfer.GetCachedReader().End();
        // No image may stay active afterwards, or a later read could take its data from the image
        // by mistake.
        EXPECT_EQ(transfer.GetCachedReader().GetActiveResourceImage(), nullptr) << c.offset;
        // An ASSERT, because the lines below index into the list.
        ASSERT_EQ(override->GetClips().size(), c.pairs) << c.count << " at " << c.offset << ": " << log.Texts();
        if (c.pairs == 0)
            EXPECT_EQ(log.CountContaining("is corrupted"), 1) << c.count << " at " << c.offset;
        else
        {
            EXPECT_TRUE(log.Empty()) << log.Texts();
            // Offset 4 starts with the pair 20, 22 and offset 12 with 30, 32. Both good cases end
            // with the same pair, so the last override is 32 in each.
            EXPECT_EQ(override->GetClips()[0].m_OriginalClip.GetInstanceID(), c.offset == 4 ? 20 : 30);
            EXPECT_EQ(override->GetClips()[c.pairs - 1].m_OverrideClip.GetInstanceID(), 32);
        }
    }
}
} // namespace
