// Renderer components: joining and leaving the renderer scene through the update list, the
// visibility messages and events, materials with their sub-mesh mapping and own copies, the
// sorting word, the stored record, the transform data under scales, the mesh renderer's scaled
// copy, and the mesh filter handing its mesh over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TagManager.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "tests/Runtime/Graphics/MeshUsers.h"
#include "tests/Runtime/Graphics/RendererTestSupport.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// Stands in for the trail renderer, which lists itself again from its own update.
class RelistingRenderer : public Renderer
{
    // Declared under the cloth renderer's class, so that creating a component of that class makes
    // this one. Tests switch its side effects on through the public fields below; they act from
    // inside the scene's own walks, where the order of steps matters most.
    ORMEL_DECLARE_OBJECT(ClothRenderer, Renderer)
public:
    // The base is told the trail kind although the class is the cloth renderer's, so the walk
    // meets a renderer that is not of the mesh kind.
    RelistingRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(kRendererTrail, label, mode) {}
    // A fixed box gives the renderer bounds without any mesh.
    AABB GetLocalAABB() override { return AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)); }
    void Render(int, const VertexChannelMap&) override {}
    // The side effects run before the base update, while the walk stands on this renderer. Listing
    // itself again comes last, once the base update has dealt with its place in the scene.
    void UpdateRenderer() override
    {
        ++updates;
        if (order != nullptr)
            order->push_back(this);
        // Takes another renderer out of the scene and the list in the middle of the walk, possibly
        // the very one due next.
        if (disableOnUpdate != nullptr)
            disableOnUpdate->SetEnabled(false);
        // A walk within the walk; the running one is expected to go on as if this had not been
        // asked for.
        if (walkOnUpdate)
            Renderer::UpdateAllRenderers();
        Renderer::UpdateRenderer();
        // The walk has to leave this entry for the next one. Taking it up at once would never end,
        // as each update lists the renderer again.
        if (relist)
            SetNeedsUpdate(true);
    }
    // The base runs first, so this renderer's own data is current before it disturbs others. The
    // scene's refresh calls this while it goes through its marked nodes.
    void UpdateTransformInfo() override
    {
        Renderer::UpdateTransformInfo();
        for (Transform* transform : moveOnBoundsUpdate)
            transform->SetWorldPosition(transform->GetWorldPosition() + Vector3f(0, 10, 0));
        // Marks the node that is being refreshed right now.
        if (markOwnNodeOnBoundsUpdate)
            SetBoundsDirty();
        // Asks for a refresh from within the running one.
        if (refreshOnBoundsUpdate)
            GetRendererScene().RecalculateDirtyBounds();
    }
    // Counted at the start of every update, so a test can tell one update per walk from two.
    int updates = 0;
    // Moved up by 10 each time the renderer's bounds are brought up to date.
    std::vector<Transform*> moveOnBoundsUpdate;
    bool markOwnNodeOnBoundsUpdate = false;
    bool refreshOnBoundsUpdate = false;
    // Not owned; the tests set it back to null before the renderers are destroyed.
    Renderer* disableOnUpdate = nullptr;
    // On by default. Tests that need an empty list after a walk turn it off.
    bool relist = true;
    bool walkOnUpdate = false;
    // Where the renderer notes itself each time it is updated, when set.
    std::vector<Renderer*>* order = nullptr;
};

// A relisting renderer on the game object, added without the cloth the real class asks for;
// null (with a failure) when it could not be added.
RelistingRenderer* AddRelistingRenderer(Ormel::GameObject& gameObject)
{
    // Takes the reason for a refusal, which is printed with the failure. Callers still check for
    // null, as EXPECT_NE does not stop them.
    std::string error;
    auto* renderer = static_cast<RelistingRenderer*>(CreateAndAddComponent(gameObject, kClassClothRenderer, &error));
    EXPECT_NE(renderer, nullptr) << error;
    return renderer;
}

// Counts the object events a renderer raises, by kind.
void CountEvent(void* counts, Object*, int kind)
{
    // Appends the kind instead of adding to a tally, so the tests see the order of the events as
    // well as their number.
    static_cast<std::vector<int>*>(counts)->push_back(kind);
}

// ---- Scene ----------------------------------------------------------------------------------

TEST_F(RendererTest, ARendererJoinsTheSceneAtTheNextUpdateOnlyWhenItShouldBeThere)
{
    // The first row has all three conditions met and each other row lacks exactly one, so every
    // condition is shown to keep the renderer out by itself.
    struct Case
    {
        bool active, enabled, drawable;
        bool listed, inScene;
    } cases[] = {
        {true, true, true, true, true},
        {false, true, true, false, false},
        {true, false, true, false, false},
        {true, true, false, false, false},
    };
    // The game objects stand at the origin unscaled, so the world bounds are expected to equal
    // this box.
    Mesh* mesh = BoxMesh(Vector3f(1, 0, 0), Vector3f(1, 2, 3));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.active << c.enabled << c.drawable);
        Ormel::GameObject* gameObject = NewGameObject(c.active);
        gameObject->QueryComponent<MeshFilter>()->SetSharedMesh(mesh->GetInstanceID());
        MeshRenderer* renderer = gameObject->QueryComponent<MeshRenderer>();
        // The renderer goes through one walk before it is switched off, so the later rows cover
        // leaving the scene as well as never entering it.
        Renderer::UpdateAllRenderers();
        renderer->SetEnabled(c.enabled);
        renderer->SetDrawable(c.drawable);
        Renderer::UpdateAllRenderers();
        // As read from a file: the after-load step decides.
        renderer->AfterLoad(kAfterLoadFromDisk);
        // Being active alone decides whether it is queued. A disabled renderer on an active object
        // is listed here too, and the walk then keeps it out of the scene.
        EXPECT_EQ(renderer->IsInUpdateList(), c.active);
        Renderer::UpdateAllRenderers();
        EXPECT_FALSE(renderer->IsInUpdateList());
        // Stops on a wrong answer, because the scene handle used below means something only for a
        // renderer in the scene.
        ASSERT_EQ(renderer->IsInScene(), c.inScene);
        if (c.inScene)
        {
            // The link has to hold both ways: the handle leads to a node, and that node names this
            // renderer.
            EXPECT_EQ(Scene().GetNode(renderer->GetSceneHandle()).renderer, renderer);
            const AABB& bounds = Scene().GetNodeBounds(renderer->GetSceneHandle());
            ExpectBox(bounds, Vector3f(1, 0, 0), Vector3f(1, 2, 3));
        }
    }
}

// Disabling acts at once, without waiting for a walk, while enabling only queues. The test goes
// through one full turn and checks messages and events at each step.
TEST_F(RendererTest, DisablingAVisibleRendererLeavesAtOnceWithOneMessageAndTwoEvents)
{
    MeshRenderer* renderer = NewRenderer(BoxMesh(Vector3f(0, 0, 0), Vector3f(1, 1, 1)));
    std::string error;
    // A component on the same game object that notes the messages sent to it.
    auto* listener = static_cast<MeshUser*>(AddComponentByClassName(*renderer->GetGameObject(), "MeshCollider", error));
    ASSERT_NE(listener, nullptr) << error;
    Renderer::UpdateAllRenderers();
    ASSERT_TRUE(renderer->IsInScene());
    // Counted relative to now, so nodes that others may have in the scene do no harm.
    const int nodes = Scene().GetNodeCount();
    std::vector<int> events;
    // Made visible before the callback is added and the messages are cleared, so that only what
    // disabling causes is recorded.
    renderer->RendererBecameVisible();
    renderer->AddEventCallback(CountEvent, &events);
    listener->heard.clear();

    renderer->SetEnabled(false);
    EXPECT_FALSE(renderer->IsInScene());
    EXPECT_FALSE(renderer->IsVisible());
    EXPECT_EQ(Scene().GetNodeCount(), nodes - 1);
    EXPECT_EQ(listener->heard, Heard{"OnBecameInvisible"});
    EXPECT_EQ(events, (std::vector<int>{1, 1})) << "once from becoming invisible, once from leaving";

    // Enabled again it only queues; seen again it says so with event 0.
    renderer->SetEnabled(true);
    EXPECT_FALSE(renderer->IsInScene());
    // Listed, but not in the scene until the walk has run.
    EXPECT_TRUE(renderer->IsInUpdateList());
    Renderer::UpdateAllRenderers();
    EXPECT_TRUE(renderer->IsInScene());
    renderer->RendererBecameVisible();
    EXPECT_EQ(listener->heard, (Heard{"OnBecameInvisible", "OnBecameVisible"}));
    // The event of kind 0 lands behind the two of kind 1, as the list is never cleared.
    EXPECT_EQ(events, (std::vector<int>{1, 1, 0}));
    // The callback points at a local vector, while the renderer lives on until TearDown and would
    // raise its last events into it.
    renderer->RemoveEventCallback(CountEvent, &events);
}

TEST_F(RendererTest, ARendererThatListsItselfAgainIsUpdatedOncePerWalk)
{
    // The null component name ends the list of names early, so the object has no mesh renderer
    // beside this one.
    RelistingRenderer* renderer = AddRelistingRenderer(*NewGameObject(true, nullptr));
    ASSERT_NE(renderer, nullptr);
    // Exactly one update is added per walk, and the renderer ends each walk listed again for the
    // next.
    for (int walk = 1; walk <= 3; ++walk)
    {
        Renderer::UpdateAllRenderers();
        EXPECT_EQ(renderer->updates, walk);
        EXPECT_TRUE(renderer->IsInUpdateList());
        EXPECT_TRUE(renderer->IsInScene());
    }
    // Takes it off the list, so that the walk in TearDown does not start the relisting over.
    renderer->SetEnabled(false);
}

// The scene's refresh of marked bounds while a renderer's bounds update moves other renderers:
// more of them than the marked list has room for, so that the list would grow under the walk.
// They stay marked for the next refresh, which takes each where it stands; a refresh asked for
// from within does nothing, and a renderer marking its own node meanwhile is refreshed once.
TEST_F(RendererTest, NodesMarkedDuringARefreshOfBoundsAreRefreshedByTheNext)
{
    Mesh* mesh = BoxMesh(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    std::vector<MeshRenderer*> boxes;
    // Boxes two units wide stand three units apart, from x = 0 to x = 117. A box taken for its
    // neighbour would show in the bounds.
    for (int i = 0; i < 40; ++i)
    {
        boxes.push_back(NewRenderer(mesh));
        boxes.back()->GetGameObject()->GetTransform()->SetWorldPosition(Vector3f((float)i * 3.0f, 0, 0));
    }
    RelistingRenderer* mover = AddRelistingRenderer(*NewGameObject(true, nullptr));
    ASSERT_NE(mover, nullptr);
    // One update is enough here; the test is about the refresh of bounds, not about the walk.
    mover->relist = false;
    // The walk puts everything into the scene and the refresh clears all marks, so the one set
    // below is the only one to start from.
    Renderer::UpdateAllRenderers();
    Scene().RecalculateDirtyBounds();
    // Filled only after the setup, or the mover's first bounds update would already have moved the
    // boxes.
    for (MeshRenderer* box : boxes)
        mover->moveOnBoundsUpdate.push_back(box->GetGameObject()->GetTransform());
    mover->markOwnNodeOnBoundsUpdate = true;
    mover->refreshOnBoundsUpdate = true;

    // Marks the mover alone. The boxes get their marks from its bounds update, in the middle of
    // the refresh that follows.
    mover->SetMatrixDirty();
    Scene().RecalculateDirtyBounds();
    // Emptied before the next refresh, so that each box is moved once and its final height is 10,
    // not 20.
    mover->moveOnBoundsUpdate.clear();
    EXPECT_FALSE(Scene().GetNode(mover->GetSceneHandle()).boundsDirty);
    for (int i = 0; i < 40; ++i)
    {
        SCOPED_TRACE(i);
        const int handle = boxes[(size_t)i]->GetSceneHandle();
        EXPECT_TRUE(Scene().GetNode(handle).boundsDirty) << "moved during the refresh";
        // The node still holds the box from before the move: y is 0 although the transform already
        // stands at 10.
        ExpectBox(Scene().GetNodeBounds(handle), Vector3f((float)i * 3.0f, 0, 0), Vector3f(1, 1, 1));
    }
    Scene().RecalculateDirtyBounds();
    for (int i = 0; i < 40; ++i)
    {
        SCOPED_TRACE(i);
        const int handle = boxes[(size_t)i]->GetSceneHandle();
        EXPECT_FALSE(Scene().GetNode(handle).boundsDirty);
        // The second refresh takes each box where it stands now, and takes it once.
        ExpectBox(Scene().GetNodeBounds(handle), Vector3f((float)i * 3.0f, 10, 0), Vector3f(1, 1, 1));
    }
    mover->markOwnNodeOnBoundsUpdate = false;
    mover->refreshOnBoundsUpdate = false;
    mover->SetEnabled(false);
}

TEST_F(RendererTest, AnUpdateThatUnlistsTheNextQueuedRendererEndsTheWalkCleanly)
{
    // Two renderers in the scene and queued again, each disabling the other from its update:
    // whichever is walked first takes the one queued next to it out of the scene and the list.
    RelistingRenderer* renderers[2];
    // The loop variable is a reference to the array's pointer, so the assignment fills the array.
    for (RelistingRenderer*& renderer : renderers)
    {
        renderer = AddRelistingRenderer(*NewGameObject(true, nullptr));
        ASSERT_NE(renderer, nullptr);
    }
    // Brings both into the scene; each lists itself again, which leaves both queued for the walk
    // that matters.
    Renderer::UpdateAllRenderers();
    for (RelistingRenderer* renderer : renderers)
    {
        ASSERT_TRUE(renderer->IsInScene());
        ASSERT_TRUE(renderer->IsInUpdateList());
        // The setup walk is taken out of the count, so 1 and 0 below speak of the second walk
        // alone.
        renderer->updates = 0;
    }
    // Each disables the other, so the test holds whichever of them the walk comes to first.
    renderers[0]->disableOnUpdate = renderers[1];
    renderers[1]->disableOnUpdate = renderers[0];

    Renderer::UpdateAllRenderers();
    // The one that was updated is the one that was walked first; the other never got its turn.
    RelistingRenderer* first = renderers[0]->updates == 1 ? renderers[0] : renderers[1];
    RelistingRenderer* second = first == renderers[0] ? renderers[1] : renderers[0];
    EXPECT_EQ(first->updates, 1);
    // The first one stays in the scene, as disabling its neighbour does not disturb the rest of
    // its own update.
    EXPECT_TRUE(first->IsInScene());
    EXPECT_EQ(second->updates, 0) << "taken out of the list before its turn";
    EXPECT_FALSE(second->IsInUpdateList());
    EXPECT_FALSE(second->IsInScene());
    for (RelistingRenderer* renderer : renderers)
    {
        // Undone before the fixture destroys the two one after the other, so that neither points
        // at a renderer that is gone.
        renderer->disableOnUpdate = nullptr;
        renderer->SetEnabled(false);
    }
}

TEST_F(RendererTest, TheWalkTakesTheLastListedFirstAndOnlyThoseStillListed)
{
    // Enough renderers listed and unlisted again between walks that the list packs its emptied
    // slots meanwhile; the walk must still see exactly the listed ones, last listed first.
    const int kCount = 150;
    std::vector<RelistingRenderer*> renderers;
    std::vector<Renderer*> order;
    for (int i = 0; i < kCount; ++i)
    {
        RelistingRenderer* renderer = AddRelistingRenderer(*NewGameObject(true, nullptr));
        ASSERT_NE(renderer, nullptr);
        // With relisting on, the setup walk would leave the list full.
        renderer->relist = false;
        renderer->order = &order;
        renderers.push_back(renderer);
    }
    // Empties the list; what this walk noted is then dropped, so the order starts clean.
    Renderer::UpdateAllRenderers();
    order.clear();

    // Every renderer listed, then every even one unlisted, every fourth listed and unlisted
    // once more, and listed again: those land behind the rest.
    for (RelistingRenderer* renderer : renderers)
        renderer->SetNeedsUpdate(true);
    // Leaves the odd ones listed in rising order, with an emptied slot between each two.
    for (int i = 0; i < kCount; i += 2)
        renderers[(size_t)i]->SetNeedsUpdate(false);
    // Listing and unlisting once more adds emptied slots behind the rest without changing who is
    // listed.
    for (int i = 0; i < kCount; i += 4)
    {
        renderers[(size_t)i]->SetNeedsUpdate(true);
        renderers[(size_t)i]->SetNeedsUpdate(false);
    }
    for (int i = 0; i < kCount; i += 4)
        renderers[(size_t)i]->SetNeedsUpdate(true);
    std::vector<Renderer*> expected;
    // Last listed comes first: (149 / 4) * 4 = 148, then 144 and so on down to 0, which makes 38
    // renderers.
    for (int i = ((kCount - 1) / 4) * 4; i >= 0; i -= 4)
        expected.push_back(renderers[(size_t)i]);
    // Behind them come the odd ones from 149 down to 1, another 75, so 113 are due. Those with
    // remainder 2 by four, such as 2 and 6, were unlisted for good.
    for (int i = kCount - 1; i >= 0; --i)
        if (i % 2 == 1)
            expected.push_back(renderers[(size_t)i]);
    for (RelistingRenderer* renderer : renderers)
        EXPECT_EQ(renderer->IsInUpdateList(), std::find(expected.begin(), expected.end(), renderer) != expected.end());

    Renderer::UpdateAllRenderers();
    // Compares the order and the number at once; a renderer walked twice or left out would change
    // the length.
    EXPECT_EQ(order, expected);
    for (RelistingRenderer* renderer : renderers)
    {
        EXPECT_FALSE(renderer->IsInUpdateList());
        // Points at a local vector, so it is taken back before that goes out of scope.
        renderer->order = nullptr;
        renderer->SetEnabled(false);
    }
}

// Every update asks for a walk. If one of them ran, it would update the renderers still waiting
// and the counts would pass the number of walks.
TEST_F(RendererTest, AWalkAskedForFromARenderersUpdateLeavesTheRunningWalkToFinish)
{
    RelistingRenderer* renderers[3];
    for (RelistingRenderer*& renderer : renderers)
    {
        renderer = AddRelistingRenderer(*NewGameObject(true, nullptr));
        ASSERT_NE(renderer, nullptr);
        renderer->walkOnUpdate = true;
    }
    for (int walk = 1; walk <= 2; ++walk)
    {
        Renderer::UpdateAllRenderers();
        for (RelistingRenderer* renderer : renderers)
        {
            // Each renderer was updated once although three further walks were asked for on the
            // way.
            EXPECT_EQ(renderer->updates, walk);
            EXPECT_TRUE(renderer->IsInScene());
            EXPECT_TRUE(renderer->IsInUpdateList());
        }
    }
    for (RelistingRenderer* renderer : renderers)
    {
        // Switched off before the renderers leave the scene, so no later update asks for a walk.
        renderer->walkOnUpdate = false;
        renderer->SetEnabled(false);
    }
}

// What the walk leaves of a renderer, to the bit: its transform data, its membership and its node.
struct UpdatedState
{
    bool inScene, listed;
    // Kept as raw bytes, so that the comparison is exact: 0.0 and -0.0, equal as floats, differ
    // here.
    unsigned char matrix[sizeof(Matrix4x4f)], world[sizeof(AABB)], local[sizeof(AABB)], invScale[sizeof(float)];
    TransformType type;
    // Stays all zeros while the renderer is outside the scene.
    unsigned char node[sizeof(AABB)];
    int32_t layer, lodGroupIndex;
    uint32_t lodMask;
    bool wants, boundsDirty;

    // Everything is given a value first, since the early return leaves the node's fields alone.
    // Two renderers outside the scene then compare equal on them.
    explicit UpdatedState(Renderer& renderer)
        : inScene(renderer.IsInScene()), listed(renderer.IsInUpdateList()), matrix(), world(), local(), invScale(),
          type(renderer.GetTransformInfo().transformType), node(), layer(0), lodGroupIndex(0), lodMask(0), wants(false),
          boundsDirty(false)
    {
        const TransformInfo& info = renderer.GetTransformInfo();
        std::memcpy(matrix, &info.worldMatrix, sizeof(matrix));
        std::memcpy(world, &info.worldAABB, sizeof(world));
        std::memcpy(local, &info.localAABB, sizeof(local));
        std::memcpy(invScale, &info.invScale, sizeof(invScale));
        // Without a place in the scene there is no valid handle to look the node up by.
        if (!inScene)
            return;
        const RendererScene& scene = GetRendererScene();
        const SceneNode& n = scene.GetNode(renderer.GetSceneHandle());
        std::memcpy(node, &scene.GetNodeBounds(renderer.GetSceneHandle()), sizeof(node));
        layer = n.layer;
        lodGroupIndex = n.lodGroupIndex;
        lodMask = n.lodMask;
        wants = n.wantsWillRenderObject;
        boundsDirty = n.boundsDirty;
    }
    bool operator==(const UpdatedState& o) const
    {
        // Compared member by member; a memcmp over the whole struct would take in padding bytes
        // between the members, whose values mean nothing.
        return inScene == o.inScene && listed == o.listed && std::memcmp(matrix, o.matrix, sizeof(matrix)) == 0 &&
               std::memcmp(world, o.world, sizeof(world)) == 0 && std::memcmp(local, o.local, sizeof(local)) == 0 &&
               std::memcmp(invScale, o.invScale, sizeof(invScale)) == 0 && type == o.type &&
               std::memcmp(node, o.node, sizeof(node)) == 0 && layer == o.layer && lodGroupIndex == o.lodGroupIndex &&
               lodMask == o.lodMask && wants == o.wants && boundsDirty == o.boundsDirty;
    }
};

TEST_F(RendererTest, TheWalkLeavesARunOfMeshRenderersAsTheirOwnUpdatesOneAtATimeDo)
{
    // Two like sets of renderers: the walk updates the first, and the second is updated as the
    // walk did before it bound the mesh kind's update: each renderer unlisted, then its virtual
    // update called, last listed first. Between mesh renderers stand a disabled one, one on an
    // inactive game object, a static batch member, one without a mesh, scaled ones, and one of
    // another kind that moves a renderer due later and disables another from its update and
    // lists itself again.
    Mesh* mesh = BoxMesh(Vector3f(0.5f, -1, 0.25f), Vector3f(1, 2, 3));
    // Both sets are built by the same loop with the same numbers, so any difference afterwards
    // comes from the way they were updated.
    struct Set
    {
        std::vector<Renderer*> renderers;
        // Also stands in the list at index kOther; kept here as its own type, to reach its
        // switches.
        RelistingRenderer* other = nullptr;
    } sets[2];
    // The list is walked from the back, so 8 and 7 are done before this one, and 5 down to 0 come
    // after it.
    const int kOther = 6;
    for (Set& set : sets)
    {
        for (int i = 0; i < 9; ++i)
        {
            if (i == kOther)
            {
                set.other = AddRelistingRenderer(*NewGameObject(true, nullptr));
                ASSERT_NE(set.other, nullptr);
                set.renderers.push_back(set.other);
                continue;
            }
            // Index 2 is on an inactive object and index 4 has no mesh; both are listed below like
            // the rest, and have to be handled without entering the others' path.
            MeshRenderer* renderer = i == 2 ? NewGameObject(false)->QueryComponent<MeshRenderer>() : NewRenderer(i == 4 ? nullptr : mesh);
            Transform* transform = renderer->GetGameObject()->GetTransform();
            transform->SetLocalPosition(Vector3f(1.5f * (float)i, -0.75f, 3.1f));
            transform->SetLocalRotation(EulerToQuaternion(Vector3f(0.3f * (float)i, 0.7f, 0.1f)));
            if (i == 3)
                transform->SetLocalScale(Vector3f(2, 0.5f, 3));
            // A negative scale on one axis, with the same size on all three.
            if (i == 4)
                transform->SetLocalScale(Vector3f(-2, 2, 2));
            if (i == 5)
                transform->SetLocalScale(Vector3f(1.25f, 1.25f, 1.25f));
            // Storing a subset index is what makes a mesh renderer a static batch member.
            if (i == 7)
                renderer->SetSubsetIndex(0, 0);
            if (i == 1)
                renderer->SetEnabled(false);
            set.renderers.push_back(renderer);
        }
        // Walked before them: the renderer it moves and the one it disables are still queued.
        set.other->moveOnBoundsUpdate.push_back(set.renderers[3]->GetGameObject()->GetTransform());
        // Index 0 is the last to be walked, so it is still queued when the other renderer disables
        // it.
        set.other->disableOnUpdate = set.renderers[0];
    }
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        // The other renderer is still listed from the round before. Unlisting all of them first
        // gives both sets the same order again.
        for (Set& set : sets)
            for (Renderer* renderer : set.renderers)
                renderer->SetNeedsUpdate(false);
        for (Renderer* renderer : sets[0].renderers)
            renderer->SetNeedsUpdate(true);
        Renderer::UpdateAllRenderers();
        // Listed only after the walk over the first set is done, or that walk would have updated
        // these as well.
        for (Renderer* renderer : sets[1].renderers)
            renderer->SetNeedsUpdate(true);
        // Compares first and counts down after, so i runs from 8 to 0 and the loop ends without an
        // unsigned index below zero being used.
        for (size_t i = sets[1].renderers.size(); i-- > 0;)
        {
            Renderer* renderer = sets[1].renderers[i];
            // Index 0 has been disabled on the way, which took it off the list, so it gets no
            // update, just as in the walk.
            if (!renderer->IsInUpdateList())
                continue;
            // Unlisted before the update and not after it, or the entry that the other renderer
            // makes for itself would be lost.
            renderer->SetNeedsUpdate(false);
            renderer->UpdateRenderer();
        }
        for (size_t i = 0; i < sets[0].renderers.size(); ++i)
        {
            SCOPED_TRACE(i);
            // A plain comparison inside EXPECT_TRUE, as the state can't be printed; the trace
            // names the round and the index.
            EXPECT_TRUE(UpdatedState(*sets[0].renderers[i]) == UpdatedState(*sets[1].renderers[i]));
        }
        EXPECT_EQ(sets[0].other->updates, round + 1);
        EXPECT_FALSE(sets[0].renderers[0]->IsInScene()) << "disabled before its turn";
        EXPECT_TRUE(sets[0].renderers[3]->IsInScene());
        // The next round: everything moved, the disabled one enabled again, one under a
        // non-uniform scale no more.
        for (Set& set : sets)
        {
            for (Renderer* renderer : set.renderers)
            {
                Transform* transform = renderer->GetGameObject()->GetTransform();
                // The steps have exact binary forms, and both sets are moved by the same calls.
                transform->SetWorldPosition(transform->GetWorldPosition() + Vector3f(0.375f, 2, -1));
            }
            static_cast<Renderer*>(set.renderers[0])->SetEnabled(true);
            // Set after the second round, so the third one sees index 3 go from a non-uniform
            // scale to none.
            if (round == 1)
                set.renderers[3]->GetGameObject()->GetTransform()->SetLocalScale(Vector3f(1, 1, 1));
        }
    }
    for (Set& set : sets)
    {
        // The sets end with this test while the renderers live on until TearDown, so the links
        // between them are cut here.
        set.other->moveOnBoundsUpdate.clear();
        set.other->disableOnUpdate = nullptr;
        set.other->SetEnabled(false);
    }
}

// A locked scene turns the renderer away, but the walk takes it off the list all the same. It
// therefore stays out after the unlocking until something lists it again.
TEST_F(RendererTest, ALockedSceneKeepsANewRendererOutUntilItIsListedAgain)
{
    // Locked before the renderer is made and unlocked right after the walk, so that walk is the
    // only one to find the scene closed.
    Scene().SetLocked(true);
    MeshRenderer* renderer = NewRenderer(BoxMesh(Vector3f(0, 0, 0), Vector3f(1, 1, 1)));
    Renderer::UpdateAllRenderers();
    Scene().SetLocked(false);
    EXPECT_FALSE(renderer->IsInScene());
    EXPECT_FALSE(renderer->IsInUpdateList());
    Renderer::UpdateAllRenderers();
    EXPECT_FALSE(renderer->IsInScene()) << "nothing queued it again";
    renderer->SetNeedsUpdate(true);
    Renderer::UpdateAllRenderers();
    EXPECT_TRUE(renderer->IsInScene());
}

// A renderer in the scene keeps its handle and its place when it moves. Only the stored bounds
// fall behind, and the next refresh brings them up to date.
TEST_F(RendererTest, AMovedRendererMarksItsNodeAndTheSceneTakesTheBoundsBeforeCulling)
{
    MeshRenderer* renderer = NewRenderer(BoxMesh(Vector3f(0, 0, 0), Vector3f(1, 1, 1)));
    Renderer::UpdateAllRenderers();
    // Taken once and used throughout, as the move does not give the renderer another node.
    const int handle = renderer->GetSceneHandle();
    renderer->GetGameObject()->GetTransform()->SetLocalPosition(Vector3f(5, 0, 0));
    EXPECT_TRUE(Scene().GetNode(handle).boundsDirty);
    EXPECT_FALSE(renderer->IsInUpdateList()) << "a move costs a mark, not an update";
    Scene().RecalculateDirtyBounds();
    EXPECT_FALSE(Scene().GetNode(handle).boundsDirty);
    ExpectBox(Scene().GetNodeBounds(handle), Vector3f(5, 0, 0), Vector3f(1, 1, 1));
}

// ---- Materials and sorting --------------------------------------------------------------------

TEST_F(RendererTest, SubsetIndicesFollowTheMaterialCount)
{
    // Bare numbers are enough here, since the slots are read back only as identifiers.
    const InstanceID m0 = 1000, m1 = 1002;
    struct Case
    {
        bool withSubsets;
        std::vector<uint32_t> subsets;
    } cases[] = {{true, {0, 1, 2}}, {false, {}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.withSubsets);
        MeshRenderer* renderer = NewRenderer();
        renderer->SetMaterialCount(2);
        renderer->SetMaterialAt(m0, 0);
        renderer->SetMaterialAt(m1, 1);
        // One store fills the indices for all materials, giving {0, 1}; without it the list stays
        // empty.
        if (c.withSubsets)
            renderer->SetSubsetIndex(0, 0);
        renderer->SetMaterialCount(3);
        EXPECT_EQ(renderer->GetMaterialAt(0), m0);
        EXPECT_EQ(renderer->GetMaterialAt(1), m1);
        // A slot gained by growing is empty, and the materials already there are kept.
        EXPECT_EQ(renderer->GetMaterialAt(2), 0);
        EXPECT_EQ(renderer->GetSubsetIndices(), c.subsets);
        // Both cases answer 2: with indices because growing appended 2, without them because a
        // slot's own number is the default.
        EXPECT_EQ(renderer->GetSubsetIndex(2), 2);
    }

    MeshRenderer* renderer = NewRenderer();
    renderer->SetMaterialCount(2);
    // Slot 5 lies outside the two materials, so the value 2 is dropped, but the call has still
    // filled the list with each slot's own number.
    renderer->SetSubsetIndex(5, 2);
    EXPECT_EQ(renderer->GetSubsetIndices(), (std::vector<uint32_t>{0, 1})) << "filled, the store outside ignored";
    renderer->SetSubsetIndex(1, 7);
    EXPECT_EQ(renderer->GetSubsetIndex(1), 7);
    // With the list gone, slot 1 answers its own number again instead of 7.
    renderer->ClearSubsetIndices();
    EXPECT_EQ(renderer->GetSubsetIndex(1), 1);
}

// The first read makes a copy and puts it in the slot, so the second finds the renderer's own
// material there and has nothing left to copy.
TEST_F(RendererTest, MaterialReadTwiceAnswersTheRenderersOneCopy)
{
    auto* shared = Keep(static_cast<Ormel::Material*>(
        CreateObjectOfClass(kClassMaterial, 0, kMemBaseObject, kCreateObjectDefault)));
    shared->SetName("Paint");
    MeshRenderer* renderer = NewRenderer();
    renderer->SetMaterialAt(shared->GetInstanceID(), 0);
    Object* first = renderer->GetInstantiatedMaterial(0, 1);
    ASSERT_NE(first, nullptr);
    // The copy is a new object, handed to the fixture once; the later reads give the same one and
    // are not kept again.
    Keep(first);
    EXPECT_NE(first, shared);
    EXPECT_STREQ(first->GetName(), "Paint (Instance)");
    EXPECT_EQ(renderer->GetMaterialAt(0), first->GetInstanceID());
    EXPECT_EQ(renderer->GetInstantiatedMaterial(0, 1), first);

    MeshRenderer* bare = NewRenderer();
    // With no slot at all, the read makes one and fills it with a copy of the default material.
    bare->SetMaterialCount(0);
    Object* copy = bare->GetInstantiatedMaterial(0, 1);
    ASSERT_NE(copy, nullptr);
    Keep(copy);
    EXPECT_EQ(bare->GetMaterialCount(), 1);
    EXPECT_EQ(bare->GetMaterialAt(0), copy->GetInstanceID());
    // The default material itself must not end up in the slot, or a change made through this
    // renderer would reach everything that uses it.
    EXPECT_NE(copy, Ormel::Material::GetDefaultMaterial());
    EXPECT_EQ(std::string(copy->GetName()), std::string(Ormel::Material::GetDefaultMaterial()->GetName()) + " (Instance)");
}

// The stored form of a tag manager with sorting layers.
struct StoredLayers
{
    std::vector<std::string> tags;
    std::string layers[kNumLayers];
    std::vector<SortingLayerEntry> sortingLayers;
    static const char* GetTypeString() { return "StoredLayers"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The order of these three is the order of the bytes, so it must stay the one in which the
        // tag manager reads them: tags, layers, sorting layers.
        transfer.Transfer(tags, "tags");
        // The layers are written one by one, each under the same name, with no count before them.
        for (std::string& layer : layers)
            transfer.Transfer(layer, "layer");
        transfer.Transfer(sortingLayers, "m_SortingLayers");
    }
};

// A tag manager with the sorting layers "Default" and "Front" (identifier 77).
class SortingLayers : public RendererTest
{
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        // Saved before the slot is overwritten, so TearDown can put it back.
        m_Previous = GetManagerFromContext(kTagManagerSlot);
        m_Tags = static_cast<TagManager*>(CreateObjectOfClass(kClassTagManager, 0, kMemBaseObject, kCreateObjectDefault));
        m_Tags->ResetSortingLayers();
        SetManagerInContext(kTagManagerSlot, m_Tags);
        StoredLayers stored;
        stored.sortingLayers = {SortingLayerEntry{EngineString("Default"), 0, 0, false},
                                SortingLayerEntry{EngineString("Front"), 77, 77, false}};
        // The layers go in through the stored form: written from the plain struct into bytes, then
        // read by the manager as it would read its own data.
        ByteBuffer bytes = WriteStream(stored);
        ReadStream(*m_Tags, bytes);
        // The tests build on identifier 77 standing at index 1; if it does not, setup stops here.
        ASSERT_EQ(SortingLayerIDToIndex(77), 1);
    }
    void TearDown() override
    {
        // The old manager goes back into the slot before this one is deleted, so the slot never
        // points at a freed object.
        SetManagerInContext(kTagManagerSlot, m_Previous);
        DeleteObject(m_Tags);
        ResetTagsAndLayers();
        RendererTest::TearDown();
    }

private:
    // Made in SetUp and deleted in TearDown.
    TagManager* m_Tags = nullptr;
    // Only borrowed; it may be null when no manager was in place.
    Object* m_Previous = nullptr;
};

// The order fills the upper 16 bits and the layer's index, not its identifier, the lower 16.
// Identifier 77 is index 1, so with order 3 the word is 0x00030001. Order -1 becomes 0xFFFF in the
// upper half and leaves the lower half alone.
TEST_F(SortingLayers, TheSortingWordIsTheOrderOverTheLayerIndex)
{
    struct Case
    {
        uint32_t layerID;
        int16_t order;
        uint32_t word;
    } cases[] = {{77, 3, 0x00030001}, {0, 3, 0x00030000}, {77, -1, 0xFFFF0001}, {12345, 0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.order);
        MeshRenderer* renderer = NewRenderer();
        renderer->SetSortingLayerID(c.layerID);
        renderer->SetSortingOrder(c.order);
        EXPECT_EQ(renderer->GetSortingWord(), c.word);
        // The unknown identifier 12345 falls back to the first layer, so 0 is read back and not
        // the number that was set.
        EXPECT_EQ(renderer->GetSortingLayerID(), c.layerID == 77 ? 77u : 0u);
    }
}

// Writes a renderer with unusual values, reads the bytes into a fresh one and compares. The
// fixture with sorting layers is needed because the layer is turned from an identifier into an
// index again after loading.
TEST_F(SortingLayers, TheStoredRecordComesBackWhole)
{
    MeshRenderer* written = NewRenderer();
    written->SetEnabled(false);
    written->SetCastShadows(false);
    written->SetLightmapIndex(7);
    written->SetLightmapST(Vector4f(2, 3, 0.5f, 0.25f));
    written->SetMaterialCount(2);
    // Fills in slot 0 as well, so {0, 4} is stored.
    written->SetSubsetIndex(1, 4);
    written->SetUseLightProbes(true);
    written->SetSortingLayerID(77);
    written->SetSortingOrder(-5);
    ByteBuffer bytes = WriteStream(*written);
    // Four flag bytes, the tiling (16), two materials (4 + 2 x 8), two subset indices (4 + 2 x 4),
    // the batch root (8), the probe flag padded to 4, the anchor (8), the layer and the order
    // padded to 4, after the game object (8).
    EXPECT_EQ(bytes.size(), 8u + 4 + 16 + 20 + 12 + 8 + 4 + 8 + 4 + 4);

    MeshRenderer* read = NewRenderer();
    // Starts as true, so the false checked below has to come from the read.
    bool outOfBounds = true;
    // The read must use up exactly what was written; a field missing on one side would shift
    // everything after it.
    EXPECT_EQ(ReadStream(*read, bytes, kNoTransferFlags, &outOfBounds), bytes.size());
    EXPECT_FALSE(outOfBounds);
    read->AfterLoad(kAfterLoadFromDisk);
    EXPECT_FALSE(read->IsEnabled());
    EXPECT_FALSE(read->GetCastShadows());
    // Never set on the written renderer, so this shows the default passing through unchanged.
    EXPECT_TRUE(read->GetReceiveShadows());
    EXPECT_EQ(read->GetLightmapIndex(), 7);
    EXPECT_EQ(read->GetLightmapST().x, 2.0f);
    EXPECT_EQ(read->GetLightmapST().w, 0.25f);
    EXPECT_EQ(read->GetMaterialCount(), 2);
    EXPECT_EQ(read->GetSubsetIndices(), (std::vector<uint32_t>{0, 4}));
    EXPECT_TRUE(read->GetUseLightProbes());
    EXPECT_EQ(read->GetSortingLayerIndex(), 1);
    // Order -5 is 0xFFFB in 16 bits, over layer index 1.
    EXPECT_EQ(read->GetSortingWord(), 0xFFFB0001u);
}

// ---- Transforms ---------------------------------------------------------------------------------

TEST_F(RendererTest, TransformDataUnderScales)
{
    // The mesh's box has its centre at x = 1 and the object stands at x = 10. Under scale 2 the
    // world centre is 10 + 2 * 1 = 12 and the extent (2, 4, 6), while the local box stays as it is
    // and invScale is 1 / 2.
    struct Case
    {
        Vector3f scale;
        Vector3f worldCenter, worldExtent, localCenter, localExtent;
        float matrixScaleX, invScale;
        bool nonUniform;
    } cases[] = {
        {Vector3f(1, 1, 1), Vector3f(11, 0, 0), Vector3f(1, 2, 3), Vector3f(1, 0, 0), Vector3f(1, 2, 3), 1, 1, false},
        {Vector3f(2, 2, 2), Vector3f(12, 0, 0), Vector3f(2, 4, 6), Vector3f(1, 0, 0), Vector3f(1, 2, 3), 2, 0.5f, false},
        // Bounds by the full matrix; the local bounds pre-scaled; the matrix without scale.
        {Vector3f(2, 1, 3), Vector3f(12, 0, 0), Vector3f(2, 2, 9), Vector3f(2, 0, 0), Vector3f(2, 2, 9), 1, 1, true},
    };
    Mesh* mesh = BoxMesh(Vector3f(1, 0, 0), Vector3f(1, 2, 3));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.scale.x);
        MeshRenderer* renderer = NewRenderer(mesh);
        renderer->GetGameObject()->GetTransform()->SetLocalPosition(Vector3f(10, 0, 0));
        renderer->GetGameObject()->GetTransform()->SetLocalScale(c.scale);
        AABB world;
        renderer->GetWorldAABB(world);
        const TransformInfo& info = renderer->GetTransformInfo();
        ExpectBox(world, c.worldCenter, c.worldExtent);
        ExpectBox(info.localAABB, c.localCenter, c.localExtent);
        // Elements 0 and 12 are the x scale and the x translation. The object isn't rotated, so
        // element 0 is the scale alone. Under the non-uniform scale it is 1, because the local box
        // already has the scale in it.
        EXPECT_NEAR(info.worldMatrix.m_Data[0], c.matrixScaleX, 1e-5f);
        EXPECT_NEAR(info.worldMatrix.m_Data[12], 10.0f, 1e-5f);
        EXPECT_FLOAT_EQ(info.invScale, c.invScale);
        EXPECT_EQ((info.transformType & kNonUniformScaleTransform) != 0, c.nonUniform);
    }
}

// One renderer is taken through scales in a row, and each step depends on the copy the step before
// has left behind.
TEST_F(RendererTest, TheScaledCopyIsMadeOnlyUnderANonUniformScaleAndRebuiltWhenItMustBe)
{
    Mesh* mesh = BoxMesh(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    MeshRenderer* renderer = NewRenderer(mesh);
    Transform* transform = renderer->GetGameObject()->GetTransform();
    // Vertex 7 is the corner (1, 1, 1).
    auto cornerX = [&] { return Values(*renderer->GetMeshForRendering(), kShaderChannelVertex, 7)[0]; };

    // A uniform scale needs no copy, whatever its size.
    for (const Vector3f& scale : {Vector3f(1, 1, 1), Vector3f(3, 3, 3)})
    {
        transform->SetLocalScale(scale);
        EXPECT_EQ(renderer->GetMeshForRendering(), mesh);
        EXPECT_EQ(renderer->GetScaledMesh(), nullptr);
    }

    transform->SetLocalScale(Vector3f(2, 1, 1));
    Mesh* copy = renderer->GetMeshForRendering();
    ASSERT_NE(copy, mesh);
    EXPECT_EQ(copy->GetHideFlags(), 13);
    // Reading the corner asks for the mesh to draw each time, so it also triggers whatever
    // rebuilding is due.
    EXPECT_FLOAT_EQ(cornerX(), 2.0f);

    // From 2 to 2.000005 the difference is 0.000005 and the copy is kept with its corner at 2.
    // From there to 2.00002 it is 0.00002, measured against the scale the copy was made with, so
    // it is rebuilt. The third step repeats the scale and changes nothing.
    struct Step
    {
        float scaleX;
        float cornerX;
    } steps[] = {{2.000005f, 2.0f}, {2.00002f, 2.00002f}, {2.00002f, 2.00002f}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.scaleX);
        transform->SetLocalScale(Vector3f(step.scaleX, 1, 1));
        // Rebuilding fills the same mesh object again, so the pointer stays the same throughout.
        EXPECT_EQ(renderer->GetMeshForRendering(), copy);
        EXPECT_FLOAT_EQ(cornerX(), step.cornerX) << "reused within 0.00001, rebuilt beyond";
    }

    // The shared mesh changed: rebuilt at the same scale.
    const float moved[4] = {5, 1, 1, 0};
    SetVertexChannelValues(mesh->GetVertexData(), kShaderChannelVertex, 7, moved);
    // Follows the direct write into the vertex data, so that the copy is seen to be out of date
    // although the scale has not changed.
    mesh->SetChannelsDirty(kPosition, false);
    EXPECT_FLOAT_EQ(cornerX(), 5 * 2.00002f);

    // Back to a uniform scale: let go at the next draw.
    transform->SetLocalScale(Vector3f(2, 2, 2));
    EXPECT_EQ(renderer->GetMeshForRendering(), mesh);
    EXPECT_EQ(renderer->GetScaledMesh(), nullptr);

    // A static batch member draws the combined mesh as it is.
    transform->SetLocalScale(Vector3f(2, 1, 1));
    // One material and a stored subset index make the renderer a static batch member. Its scale is
    // non-uniform again, yet no copy is made.
    renderer->SetMaterialCount(1);
    renderer->SetSubsetIndex(0, 0);
    EXPECT_EQ(renderer->GetMeshForRendering(), mesh);
    EXPECT_EQ(renderer->GetScaledMesh(), nullptr);
    EXPECT_EQ(renderer->GetStaticBatchIndex(), mesh->GetInstanceID());
}

// Three ways for the mesh to change: set on the filter, replaced by the filter's own copy, and
// deleted. The renderer has to follow each without being told by the test.
TEST_F(RendererTest, TheFilterHandsItsMeshToTheRendererAndTheEmitter)
{
    Mesh* first = BoxMesh(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    Mesh* second = BoxMesh(Vector3f(0, 0, 0), Vector3f(2, 2, 2));
    Ormel::GameObject* gameObject = NewGameObject(true);
    std::string error;
    auto* emitter = static_cast<MeshParticleEmitter*>(AddComponentByClassName(*gameObject, "MeshParticleEmitter", error));
    ASSERT_NE(emitter, nullptr) << error;
    auto* filter = gameObject->QueryComponent<MeshFilter>();
    auto* renderer = gameObject->QueryComponent<MeshRenderer>();
    // Run twice, so that replacing a mesh is covered as well as setting the first one.
    for (Mesh* mesh : {first, second})
    {
        filter->SetSharedMesh(mesh->GetInstanceID());
        EXPECT_EQ(renderer->GetMesh(), mesh);
        EXPECT_EQ(renderer->GetSharedMesh(), mesh->GetInstanceID());
        EXPECT_EQ(emitter->GetMesh().GetInstanceID(), mesh->GetInstanceID());
        EXPECT_EQ(renderer->GetMeshID(), (int)mesh->GetMeshID());
    }

    // The filter's own copy: the renderer follows it.
    Mesh* own = filter->GetInstantiatedMesh();
    ASSERT_NE(own, second);
    Keep(own);
    EXPECT_EQ(renderer->GetMesh(), own);
    // A second call answers the same copy, just as with materials.
    EXPECT_EQ(filter->GetInstantiatedMesh(), own);

    // A deleted mesh is let go; the reference stays until it is handed over again.
    const InstanceID deleted = first->GetInstanceID();
    // The identifier was taken beforehand, as the mesh can't be asked for it once it has been
    // deleted.
    filter->SetSharedMesh(deleted);
    DeleteMesh(first);
    EXPECT_EQ(renderer->GetMesh(), nullptr);
    EXPECT_EQ(renderer->GetMeshForRendering(), nullptr);
    // The renderer has no mesh to draw any more, but the identifier it was given is still there.
    EXPECT_EQ(renderer->GetSharedMesh(), deleted);
}

// Local bounds of a batch member are the union of the sub-meshes its materials name, not the
// bounds of the whole mesh.
TEST_F(RendererTest, LocalBoundsOfAStaticBatchMemberClampTheStoredSubsetIndices)
{
    Mesh* mesh = BoxMesh(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    mesh->SetSubMeshCount(2, false);
    // Corners 0, 1 and 2 all lie at z = -1 and corners 5, 6 and 7 at z = 1, so the two sub-meshes
    // have flat boxes that can't be confused.
    ASSERT_TRUE(SetIndices(*mesh, {0, 1, 2}, 0));
    ASSERT_TRUE(SetIndices(*mesh, {5, 6, 7}, 1));
    const AABB low = mesh->GetSubMesh(0).localAABB, high = mesh->GetSubMesh(1).localAABB;
    struct Case
    {
        // Index 9 with two sub-meshes is clamped to 1 and gives the high box. Indices 0 and 1
        // together span the full box, and naming 0 twice adds nothing.
        std::vector<int> subsets;
        AABB expected;
    } cases[] = {
        {{0}, low},
        {{1}, high},
        {{9}, high},
        {{0, 1}, AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1))},
        {{0, 0}, low},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.subsets.back());
        MeshRenderer* renderer = NewRenderer(mesh);
        // Set before the indices, since a store outside the material count is ignored.
        renderer->SetMaterialCount((int)c.subsets.size());
        for (size_t i = 0; i < c.subsets.size(); ++i)
            renderer->SetSubsetIndex((int)i, c.subsets[i]);
        AABB world;
        renderer->GetWorldAABB(world);
        ExpectBox(renderer->GetTransformInfo().localAABB, c.expected.m_Center, c.expected.m_Extent);
    }
}
} // namespace

ORMEL_IMPLEMENT_CLASS(RelistingRenderer, nullptr, nullptr, nullptr);

namespace
{
// The stand-in borrows the cloth renderer's class, whose real implementation comes with the
// physics module these programs now link: it enters again once every static initialiser has
// run, so that it is the class made.
void ReenterRelistingRenderer()
{
    // Entered under the same class identifier as the real implementation, so the later entry is
    // the one used when the class is created.
    AddClassImplementation(RelistingRenderer::kClassID,
                           ClassImplementation{&ProduceObject<RelistingRenderer>, (int32_t)sizeof(RelistingRenderer),
                                               nullptr, nullptr, nullptr});
}
// The comma expression registers the callback as a side effect of initialising the constant, whose
// own value is simply true. The registration thus happens before main without a call from any
// test.
const bool s_RelistingRendererReentered = (AddStartupCallback(ReenterRelistingRenderer, nullptr, 0), true);
} // namespace
