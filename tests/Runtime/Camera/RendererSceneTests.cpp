// The renderer scene: renderers joining and leaving with their handles, removals deferred
// while the scene is locked, bad handles, bounds refreshed after moves, and the became-visible
// and became-invisible calls from frame to frame.

#include <gtest/gtest.h>

#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/Transform.h"
#include "tests/Runtime/Camera/CullingTestSupport.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace
{
// Drives the renderer scene's node table through enabling, disabling, moving and destroying boxes,
// and checks the table from both sides: the node at a handle and the handle its renderer holds.
// Nodes stay packed, so removing one can change the handle of another, and the tests read a handle
// again after each removal. Enabling a renderer takes effect at Renderer::UpdateAllRenderers,
// while disabling one removes its node at once unless the scene is locked. Moving a renderer only
// marks its bounds, which a later refresh or cull brings up to date. The last tests follow
// visibility messages over whole frames.
typedef std::vector<std::string> Strings;

class RendererSceneTest : public CullingScene
{
protected:
    // Boxes A to E in a row in front of the origin, handles 0 to 4.
    std::vector<MeshRenderer*> MakeFiveBoxes()
    {
        std::vector<MeshRenderer*> boxes;
        for (int i = 0; i < 5; ++i)
        {
            const std::string name(1, (char)('A' + i));
            // The centres run along x from -4 to 4 in steps of 2, so D (i = 3) stands at 3 * 2 - 4
            // = 2.
            boxes.push_back(MakeBox(name.c_str(), Vector3f((float)i * 2.0f - 4.0f, 0.0f, 10.0f)));
        }
        return boxes;
    }
    Strings NodeNames()
    {
        Strings names;
        for (int handle = 0; handle < Scene().GetNodeCount(); ++handle)
        {
            // The cast gives null for a node that holds no Renderer; the "-" pushed for it keeps
            // each name's index equal to its handle.
            Renderer* renderer = dynamic_cast<Renderer*>(Scene().GetNode(handle).renderer);
            names.push_back(renderer != nullptr ? renderer->GetName() : "-");
            if (renderer != nullptr)
            {
                // Checks the link back from renderer to node, so every test that lists names also
                // catches a handle left stale by a move.
                EXPECT_EQ(renderer->GetSceneHandle(), handle) << names.back();
            }
        }
        return names;
    }
    // The messages of one kind the probes got, in order.
    static Strings Messages(const std::string& kind)
    {
        Strings picked;
        // Matches the end of the message, as in "Box OnBecameVisible". The size test comes first
        // because the unsigned subtraction would wrap for a message shorter than the kind.
        for (const std::string& message : CameraMessages())
            if (message.size() > kind.size() && message.compare(message.size() - kind.size(), kind.size(), kind) == 0)
                picked.push_back(message);
        return picked;
    }
};

TEST_F(RendererSceneTest, RemovingANodeMovesTheLastIntoItsSlotAndTellsItsRenderer)
{
    std::vector<MeshRenderer*> boxes = MakeFiveBoxes();
    ASSERT_EQ(NodeNames(), (Strings{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(Scene().GetStaticNodeCount(), 0) << "without occlusion data every node is dynamic";
    EXPECT_EQ(Scene().GetDynamicNodeCount(), 5);

    // D leaves slot 3 and E, the last node, drops from handle 4 to 3.
    boxes[3]->SetEnabled(false);
    EXPECT_EQ(boxes[3]->GetSceneHandle(), -1);
    EXPECT_EQ(NodeNames(), (Strings{"A", "B", "C", "E"}));
    EXPECT_EQ(boxes[4]->GetSceneHandle(), 3);
    // E's bounds were still to be taken when it moved: its new slot is.
    Scene().RecalculateDirtyBounds();
    EXPECT_EQ(Xyz(Scene().GetNodeBounds(3).m_Center), Xyz(Vector3f(4.0f, 0.0f, 10.0f)));

    // E now sits in slot 3 of four nodes, so it is itself the last.
    DestroyObjectHighLevel(boxes[4]->GetGameObject());
    EXPECT_EQ(NodeNames(), (Strings{"A", "B", "C"})) << "the last node leaves without a move";
    boxes[3]->SetEnabled(true);
    EXPECT_EQ(NodeNames(), (Strings{"A", "B", "C"})) << "it joins at the next renderer update";
    Renderer::UpdateAllRenderers();
    EXPECT_EQ(NodeNames(), (Strings{"A", "B", "C", "D"}));
}

TEST_F(RendererSceneTest, RemovalsWhileLockedWaitForTheEndOfTheCameraAndAdditionsAreRefused)
{
    std::vector<MeshRenderer*> boxes = MakeFiveBoxes();
    MeshRenderer* late = MakeBox("Late", Vector3f(0, 0, 20));
    // Late leaves from the end of the table, so A to E keep handles 0 to 4.
    late->SetEnabled(false);

    Scene().SetLocked(true);
    // One removal is of the last node and one from the middle. Once E is gone, D is the last node
    // and fills slot 2.
    boxes[4]->SetEnabled(false);
    boxes[2]->SetEnabled(false);
    late->SetEnabled(true);
    // This update uses up Late's request to join, which is why the update after unlocking doesn't
    // add it.
    Renderer::UpdateAllRenderers();
    EXPECT_EQ(late->GetSceneHandle(), -1) << "refused while locked";
    EXPECT_EQ(Scene().GetNodeCount(), 5);
    EXPECT_TRUE(Scene().GetNode(2).pendingRemoval);
    Scene().SetLocked(false);
    Scene().EndCameraRender();

    EXPECT_EQ(NodeNames(), (Strings{"A", "B", "D"})) << "the renderer of old node 3 at handle 2";
    EXPECT_EQ(late->GetSceneHandle(), -1) << "it stays out until it is added again";
    Renderer::UpdateAllRenderers();
    EXPECT_EQ(late->GetSceneHandle(), -1) << "nothing queued it again";
    // Switching it off and on makes a new request; with three nodes in the table it gets handle 3.
    late->SetEnabled(false);
    late->SetEnabled(true);
    Renderer::UpdateAllRenderers();
    EXPECT_EQ(late->GetSceneHandle(), 3);
}

TEST_F(RendererSceneTest, AHandleOutsideTheTableIsReported)
{
    MakeFiveBoxes();
    LogRecorder log;
    // With five nodes the valid handles are 0 to 4, so 5 tests the first one past the end.
    for (int handle : {-1, 5, 1000})
        EXPECT_EQ(Scene().RemoveRenderer(handle), nullptr) << handle;
    EXPECT_EQ(log.CountContaining("Invalid SceneHandle"), 3) << log.Texts();
    EXPECT_EQ(Scene().GetNodeCount(), 5);
}

TEST_F(RendererSceneTest, AMovedRendererIsCulledWhereItStandsNow)
{
    Camera* camera = MakeViewer("Viewer");
    MeshRenderer* box = MakeBox("Box", Vector3f(0, 0, -10));
    {
        CullResults results;
        camera->Cull(results);
        EXPECT_TRUE(Seen(results).empty()) << "behind the camera";
    }
    box->GetGameObject()->GetTransform()->SetWorldPosition(Vector3f(0, 0, 10));
    EXPECT_TRUE(Scene().GetNode(box->GetSceneHandle()).boundsDirty);
    CullResults results;
    // No refresh is called between the move and this cull, so the cull itself must bring the
    // marked bounds up to date.
    camera->Cull(results);
    EXPECT_EQ(Seen(results), Strings{"Box"});
    EXPECT_EQ(Xyz(Scene().GetNodeBounds(0).m_Center), Xyz(Vector3f(0, 0, 10)));
    EXPECT_EQ(Xyz(results.nodes[0].transformInfo.worldAABB.m_Center), Xyz(Vector3f(0, 0, 10)));
}

// The refresh looks at the marked nodes' renderers many turns ahead of their own: more marked
// nodes than it looks ahead, some of them removed or moved to another slot before it runs, each
// left with its renderer's bounds where it stands now (a sanitizer run sees any look at a
// renderer that is gone).
TEST_F(RendererSceneTest, ARefreshOfManyMarkedNodesTakesEachRenderersBoundsWhereItStandsNow)
{
    std::vector<MeshRenderer*> boxes;
    for (int i = 0; i < 40; ++i)
        boxes.push_back(MakeBox(("Box" + std::to_string(i)).c_str(), Vector3f((float)i, 0.0f, 10.0f)));
    // Clears the marks left from creation, so the marks the next refresh finds come from the moves
    // below.
    Scene().RecalculateDirtyBounds();
    for (int i = 0; i < 40; ++i)
        boxes[(size_t)i]->GetGameObject()->GetTransform()->SetWorldPosition(Vector3f((float)i, 5.0f, 10.0f));
    // Each removal pulls the last node into the gap while it is still marked: node 39 goes to slot
    // 7, then 38 to 20, then 37 to 30, leaving 37 nodes.
    boxes[7]->SetEnabled(false);
    boxes[20]->SetEnabled(false);
    DestroyObjectHighLevel(boxes[30]->GetGameObject());
    boxes[30] = nullptr;
    Scene().RecalculateDirtyBounds();

    // The boxes are only translated, so each world centre is the mesh's own centre plus the box's
    // position.
    const Vector3f centre = m_Mesh->GetBounds().m_Center;
    ASSERT_EQ(Scene().GetNodeCount(), 37);
    for (int i = 0; i < 40; ++i)
    {
        MeshRenderer* box = boxes[(size_t)i];
        if (i == 7 || i == 20 || i == 30)
            continue;
        // Stops the test here on a negative handle, which the lines below would otherwise use as
        // an index.
        ASSERT_GE(box->GetSceneHandle(), 0) << i;
        EXPECT_FALSE(Scene().GetNode(box->GetSceneHandle()).boundsDirty) << i;
        EXPECT_EQ(Xyz(Scene().GetNodeBounds(box->GetSceneHandle()).m_Center),
                  Xyz(centre + Vector3f((float)i, 5.0f, 10.0f)))
            << i;
    }
}

TEST_F(RendererSceneTest, ARendererSeenInTwoFramesHearsBecameVisibleOnceAndBecameInvisibleAtTheStartOfTheFrameAfter)
{
    MakeViewer("Viewer");
    MeshRenderer* box = MakeBox("Box", Vector3f(0, 0, 10), 0, true);
    RenderFrame();
    EXPECT_EQ(Messages("OnBecameVisible"), Strings{"Box OnBecameVisible"}) << "during frame 1";
    EXPECT_TRUE(box->IsVisibleInScene());
    RenderFrame();
    // The messages add up over frames, so a count still at 1 means the second frame sent none.
    EXPECT_EQ(Messages("OnBecameVisible").size(), 1u);

    box->GetGameObject()->GetTransform()->SetWorldPosition(Vector3f(0, 0, -10));
    RenderFrame();
    EXPECT_TRUE(Messages("OnBecameInvisible").empty()) << "frame 3 renders without it";
    // Called directly to run just the step that compares visibility between frames, without
    // rendering a fourth one.
    Scene().UpdateVisibilityFlags();
    EXPECT_EQ(Messages("OnBecameInvisible"), Strings{"Box OnBecameInvisible"}) << "at the start of frame 4";
    EXPECT_FALSE(box->IsVisibleInScene());
}

TEST_F(RendererSceneTest, TwoCamerasSeeingANewRendererInOneFrameSendOneBecameVisible)
{
    MakeViewer("First");
    MakeViewer("Second", Vector3f(0, 0, 2));
    MakeBox("Box", Vector3f(0, 0, 10), 0, true);
    RenderFrame();
    EXPECT_EQ(Messages("OnBecameVisible"), Strings{"Box OnBecameVisible"});
    // The whole byte is compared: bits 0 and 2 are set, giving 5, and the others must be clear.
    EXPECT_EQ(Scene().GetVisibilityByte(0), 1 | 4);
}
} // namespace
