// The render manager: which list a camera goes to and where, the two passes of the frame
// with changes requested while they run, the current camera, the window and the camera
// renderables.

#include <gtest/gtest.h>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Renderable.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Graphics/Texture/TemporaryRenderTexturePool.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "tests/Runtime/Camera/CameraTestSupport.h"

namespace
{
typedef std::vector<std::string> Strings;

// A frame is both passes in this order, so a camera with a target texture has finished before the
// first screen camera starts.
void RenderFrame(RenderManager& manager)
{
    manager.RenderOffscreenCameras();
    manager.RenderCameras();
}

// The cameras whose "OnPreRender" arrived, in order.
Strings RenderedCameras()
{
    Strings rendered;
    // A message is a camera's name followed by the message's name: "A OnPreRender" yields "A",
    // while "A OnPreCull" is passed over. The size check in the loop comes first because the
    // subtraction after it is unsigned and would wrap around for a message shorter than the
    // suffix.
    const std::string suffix = " OnPreRender";
    for (const std::string& message : CameraMessages())
        if (message.size() > suffix.size() && message.compare(message.size() - suffix.size(), suffix.size(), suffix) == 0)
            rendered.push_back(message.substr(0, message.size() - suffix.size()));
    return rendered;
}
} // namespace

TEST_F(CameraScene, ScreenCamerasRenderByAscendingDepthAndEqualDepthsInTheOrderAdded)
{
    MakeCamera("A", 0.0f, true);
    MakeCamera("B", 0.0f, true);
    RenderFrame(Manager());
    EXPECT_EQ(CameraMessages(), (Strings{"A OnPreCull", "A OnPreRender", "A OnPostRender", "B OnPreCull",
                                         "B OnPreRender", "B OnPostRender"}));

    // C is made last but has the lowest depth, so it must be sorted in ahead of A and B rather
    // than appended.
    MakeCamera("C", -1.0f, true);
    EXPECT_EQ(Names(Manager().GetOnscreenCameras()), (Strings{"C", "A", "B"}));
    // Messages pile up across frames. Without this the next comparison would see A and B from the
    // first frame in front of C, A, B.
    CameraMessages().clear();
    RenderFrame(Manager());
    EXPECT_EQ(RenderedCameras(), (Strings{"C", "A", "B"}));
    EXPECT_TRUE(Manager().GetOffscreenCameras().empty());
}

TEST_F(CameraScene, ACameraWithATargetTextureRendersBeforeEveryScreenCameraWhateverItsDepth)
{
    // The depths are set against the expected order: sorted in one list, -5 would come before 10
    // and the screen camera would render first.
    MakeCamera("Screen", -5.0f, true);
    Camera* textured = MakeCamera("Texture", 10.0f, true);
    RenderTexture* texture = MakeRenderTexture(256, 128);
    // No pass is running, so the camera changes lists at once, as the next two expectations show.
    textured->SetTargetBuffers(texture);
    EXPECT_EQ(Names(Manager().GetOffscreenCameras()), Strings{"Texture"});
    EXPECT_EQ(Names(Manager().GetOnscreenCameras()), Strings{"Screen"});

    // Only the targets and viewports set during the frame are to be counted below, not calls
    // recorded while the scene was being made.
    Device().GetCalls().Clear();
    RenderFrame(Manager());
    EXPECT_EQ(RenderedCameras(), (Strings{"Texture", "Screen"}));
    // On the device: the texture's surfaces, made on first use, with the texture's size as
    // viewport; then the back buffer with the window's.
    std::vector<GfxCall> targets = Device().GetCalls().Calls("SetRenderTargets");
    ASSERT_EQ(targets.size(), 2u);
    // The surface must exist before it is compared: a null here would let the next check succeed
    // with null against null.
    ASSERT_NE(texture->GetColorSurface(), nullptr);
    // Argument 1 was recorded as the bytes of the colour surface pointers, so the first pointer is
    // read out of them. The depth surface in argument 2 is a pointer of its own.
    EXPECT_EQ(*reinterpret_cast<RenderSurfaceBase* const*>(targets[0].Bytes(1)), texture->GetColorSurface());
    EXPECT_EQ(targets[0].Pointer(2), texture->GetDepthSurface());
    EXPECT_EQ(*reinterpret_cast<RenderSurfaceBase* const*>(targets[1].Bytes(1)), Device().GetBackBufferColorSurface());
    EXPECT_EQ(Viewports(), (std::vector<std::vector<int>>{{0, 0, 256, 128}, {0, 0, 1024, 768}}));
    EXPECT_EQ(RenderTexture::GetActive(), nullptr) << "the screen camera made the back buffer the target again";

    // Back to the screen: the camera moves back to its depth among the screen cameras.
    textured->SetTargetBuffers(nullptr);
    // Its depth of 10 puts it behind the screen camera at -5.
    EXPECT_EQ(Names(Manager().GetOnscreenCameras()), (Strings{"Screen", "Texture"}));
    EXPECT_TRUE(Manager().GetOffscreenCameras().empty());
}

TEST_F(CameraScene, CamerasEnabledOrDisabledWhileAPassRendersChangeTheListsWhenItEnds)
{
    Camera* a = MakeCamera("A", 0.0f, true);
    Camera* b = MakeCamera("B", 1.0f, true);
    Camera* c = MakeCamera("C", 2.0f, true);
    // C is made enabled and then switched off, so it is outside the list when the first pass
    // starts and can join from inside it.
    c->SetEnabled(false);
    // From A's "OnPreRender": B leaves, C joins, and the camera that left comes back.
    ProbeOf(a)->onPreRender = [&] {
        // Both changes arrive while the pass walks its list, so they wait until it ends: B is
        // still listed but passed over because it is disabled, and C is listed too late for this
        // frame.
        b->SetEnabled(false);
        c->SetEnabled(true);
        EXPECT_TRUE(Manager().IsInsideRender());
    };
    RenderFrame(Manager());
    EXPECT_EQ(RenderedCameras(), Strings{"A"}) << "B was off at its turn, C not yet in the pass";
    EXPECT_EQ(Names(Manager().GetOnscreenCameras()), (Strings{"A", "C"}));
    EXPECT_FALSE(Manager().IsInsideRender());

    ProbeOf(a)->onPreRender = [&] {
        // C is in the list by now, so this queues a removal and then an addition of the same
        // camera. It is enabled again before its turn and still renders in this pass, while B has
        // to wait for the next one.
        c->SetEnabled(false);
        c->SetEnabled(true);
        b->SetEnabled(true);
    };
    CameraMessages().clear();
    RenderFrame(Manager());
    EXPECT_EQ(RenderedCameras(), (Strings{"A", "C"}));
    // C's removal was taken back by its addition: it stays once, at its depth.
    EXPECT_EQ(Names(Manager().GetOnscreenCameras()), (Strings{"A", "B", "C"}));

    // The third frame is to show the settled lists, so the callback must not switch the cameras
    // again.
    ProbeOf(a)->onPreRender = nullptr;
    CameraMessages().clear();
    RenderFrame(Manager());
    EXPECT_EQ(RenderedCameras(), (Strings{"A", "B", "C"}));
}

TEST_F(CameraScene, QueuedRemovalsAreAppliedBeforeQueuedAdditions)
{
    // The current camera leaves while another joins: applied first, the removal finds no
    // screen camera to fall back to.
    Camera* only = MakeCamera("Only", 0.0f, true);
    Camera* joining = MakeCamera("Joining", -1.0f);
    // It has to be out of the list before the pass, or enabling it in the callback would not be an
    // addition.
    joining->SetEnabled(false);
    ProbeOf(only)->onPreRender = [&] {
        only->SetEnabled(false);
        joining->SetEnabled(true);
    };
    Manager().RenderCameras();
    EXPECT_EQ(Names(Manager().GetOnscreenCameras()), Strings{"Joining"});
    // If additions were applied first, Joining would be listed by the time Only leaves, would
    // become the current camera, and its identifier would stand here instead of 0.
    EXPECT_EQ(Manager().GetCurrentCameraID(), 0);
}

TEST_F(CameraScene, TheOffscreenPassLeavesTheCurrentPixelRectangleAsItFoundIt)
{
    Camera* textured = MakeCamera("Texture");
    textured->SetTargetBuffers(MakeRenderTexture(64, 32));
    // This rectangle matches neither the texture's size nor the window's, so one left behind by
    // the pass could not be mistaken for it.
    Manager().SetCurrentViewPort(RectInt(1, 2, 300, 400));
    Manager().RenderOffscreenCameras();
    EXPECT_EQ(Viewports().back(), (std::vector<int>{0, 0, 64, 32})) << "the camera rendered with its own rectangle";
    EXPECT_EQ(Manager().GetCurrentViewPort(), RectInt(1, 2, 300, 400));

    // In the window of 1024 by 768 the rectangle begins at 0.5 * 1024 = 512, is 512 wide and 0.5 *
    // 768 = 384 high.
    MakeCamera("Screen")->SetNormalizedViewportRect(Rectf(0.5f, 0.0f, 0.5f, 0.5f));
    Manager().RenderCameras();
    EXPECT_EQ(Manager().GetCurrentViewPort(), RectInt(512, 0, 512, 384)) << "the screen pass keeps the last camera's";
}

TEST_F(CameraScene, RemovingTheCurrentCameraFallsBackToTheFirstScreenCameraOrToNone)
{
    Camera* a = MakeCamera("A", 0.0f);
    Camera* b = MakeCamera("B", 1.0f);
    // The current camera is the second in the list, so falling back to the first gives a visible
    // change.
    Manager().SetCurrentCamera(b);
    b->SetEnabled(false);
    EXPECT_EQ(Manager().GetCurrentCamera(), a);
    a->SetEnabled(false);
    EXPECT_EQ(Manager().GetCurrentCamera(), nullptr);

    Camera* textured = MakeCamera("Texture");
    textured->SetTargetBuffers(MakeRenderTexture(32, 32));
    // A camera that renders to a texture can be current as well, and its removal goes through the
    // same fallback, here with the screen list empty.
    Manager().SetCurrentCamera(textured);
    textured->SetEnabled(false);
    EXPECT_EQ(Manager().GetCurrentCameraID(), 0) << "no screen camera to fall back to";
}

TEST_F(CameraScene, ANewWindowRectangleResetsOnlyAutomaticAspects)
{
    Camera* automatic = MakeCamera("Automatic");
    Camera* explicitAspect = MakeCamera("Explicit");
    explicitAspect->SetAspect(2.0f);
    Manager().SetWindowRect(Rectf(0.0f, 0.0f, 800.0f, 400.0f));
    EXPECT_FLOAT_EQ(automatic->GetAspect(), 2.0f);
    // The first rectangle gives 800 / 400 = 2, the same as the explicit aspect. The second gives
    // 300 / 600 = 0.5, which tells the two cameras apart.
    Manager().SetWindowRect(Rectf(0.0f, 0.0f, 300.0f, 600.0f));
    EXPECT_FLOAT_EQ(automatic->GetAspect(), 0.5f);
    EXPECT_FLOAT_EQ(explicitAspect->GetAspect(), 2.0f);
    EXPECT_FALSE(explicitAspect->IsImplicitAspect());
}

namespace
{
// Instances write their names to one static list, so the order of drawing can be compared across
// renderables. The list outlives each walk and has to be cleared before the next.
struct RecordingRenderable : Renderable
{
    explicit RecordingRenderable(const char* inName) : name(inName) {}
    void RenderRenderable(const CullResults&) override { drawn.push_back(name); }
    std::string name;
    static Strings drawn;
};
Strings RecordingRenderable::drawn;

// The render loops' walk: every entry of the queues in [first, last], in key order.
void DrawQueues(const RenderManager& manager, int first, int last)
{
    CullResults results;
    const RenderManager::Renderables& renderables = manager.GetRenderables();
    // Both ends are included: lower_bound lands on the first key not below "first", and the walk
    // stops at the first key above "last". A range with no keys in it draws nothing.
    for (auto it = renderables.lower_bound(first); it != renderables.end() && it->first <= last; ++it)
    {
        // The key goes in ahead of each name, so two entries of one queue show its number twice.
        RecordingRenderable::drawn.push_back(std::to_string(it->first));
        it->second->RenderRenderable(results);
    }
}
} // namespace

TEST_F(CameraScene, ARenderableUnderTwoQueuesDrawsAtBothAndOneRemovalRemovesBoth)
{
    RecordingRenderable halo("halo");
    RecordingRenderable projector("projector");
    Manager().AddCameraRenderable(&halo, 3000);
    Manager().AddCameraRenderable(&projector, 3000);
    // Queue 2501 is added last but drawn first, since the key decides. Within 3000 the order of
    // adding holds, which puts halo before projector.
    Manager().AddCameraRenderable(&halo, 2501);
    RecordingRenderable::drawn.clear();
    DrawQueues(Manager(), 2501, 4999);
    EXPECT_EQ(RecordingRenderable::drawn, (Strings{"2501", "halo", "3000", "halo", "3000", "projector"}));
    RecordingRenderable::drawn.clear();
    DrawQueues(Manager(), 0, 2500);
    EXPECT_TRUE(RecordingRenderable::drawn.empty()) << "nothing in the opaque half";

    // The removal is given no queue, so it must find the renderable under both keys. The walk from
    // 0 would show an entry left at 2501.
    Manager().RemoveCameraRenderable(&halo);
    RecordingRenderable::drawn.clear();
    DrawQueues(Manager(), 0, 4999);
    EXPECT_EQ(RecordingRenderable::drawn, (Strings{"3000", "projector"}));
    // The manager was handed the addresses of two locals, so both must be taken out before the
    // test returns.
    Manager().RemoveCameraRenderable(&projector);
    EXPECT_TRUE(Manager().GetRenderables().empty());
}

TEST_F(CameraScene, UpdateAllRenderersBringsQueuedRenderersIntoTheScene)
{
    auto* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    // The bounds are centred on the origin, so the centre found in the scene later equals the
    // object's position.
    mesh->SetBounds(AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)));
    Ormel::GameObject* moved = CreateGameObjectWithComponents("Moved", "Transform", "MeshFilter", "MeshRenderer", nullptr);
    moved->QueryComponent<MeshFilter>()->SetSharedMesh(mesh->GetInstanceID());
    auto* renderer = moved->QueryComponent<MeshRenderer>();
    EXPECT_TRUE(renderer->IsQueuedForTransformUpdate());
    // The renderer is already queued when it moves. The update must take the position as it is
    // when it runs, which gives a centre of 0 + 5 = 5.
    moved->GetTransform()->SetLocalPosition(Vector3f(5, 0, 0));
    UpdateAllRenderers();
    EXPECT_FALSE(renderer->IsQueuedForTransformUpdate());
    EXPECT_FALSE(renderer->IsTransformInfoOutOfDate());
    ASSERT_TRUE(renderer->IsInScene());
    EXPECT_FLOAT_EQ(GetRendererScene().GetNodeBounds(renderer->GetSceneHandle()).m_Center.x, 5.0f);

    // A renderer destroyed while queued leaves the queue with it.
    renderer->SetEnabled(false);
    // Switching it off and on puts it back in the queue that the update has just emptied.
    renderer->SetEnabled(true);
    DestroyObjectHighLevel(moved);
    // Nothing is expected after this call: the point is that it runs without reaching for the
    // destroyed renderer.
    UpdateAllRenderers();
    DestroyObjectHighLevel(mesh);
}

TEST_F(CameraScene, RenderTexturesTakeTheCurrentCamerasSizeAndTheWindowFromTheRenderManager)
{
    Camera* camera = MakeCamera("Main");
    CreateTemporaryRenderTexturePool();
    TemporaryRenderTexturePool& pool = *GetTemporaryRenderTexturePool();
    // Gives the size of the texture the pool hands out, or an empty vector when it hands out none,
    // so a refusal can be compared like a size.
    auto size = [&](int width, int height) {
        RenderTexture* texture = pool.GetTempBuffer(width, height, 0, 0, 0, 1, 1);
        return texture != nullptr ? std::vector<int>{texture->GetDataWidth(), texture->GetDataHeight()}
                                  : std::vector<int>{};
    };
    Manager().SetCurrentCamera(camera);
    EXPECT_EQ(size(0, 0), (std::vector<int>{1024, 768}));
    // A size of -2 divides the camera's pixels by two: 1024 / 2 = 512 and 768 / 2 = 384.
    EXPECT_EQ(size(-2, -2), (std::vector<int>{512, 384}));
    camera->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.5f, 1.0f));
    // The camera now covers half the width. A width of -1 takes all of its 512 pixels, and the 300
    // asked for is not used: the height comes from the camera too.
    EXPECT_EQ(size(-1, 300), (std::vector<int>{512, 768}));
    Manager().SetCurrentCamera((Camera*)nullptr);
    EXPECT_EQ(size(0, 0), std::vector<int>{}) << "no current camera";

    // The back buffer takes the window as its viewport.
    RenderTexture::SetActive(MakeRenderTexture(64, 64), 0, -1, 0);
    EXPECT_EQ(Viewports().back(), (std::vector<int>{0, 0, 64, 64}));
    RenderTexture::SetActive(nullptr, 0, -1, 0);
    EXPECT_EQ(Viewports().back(), (std::vector<int>{0, 0, 1024, 768}));
    // The textures taken through the lambda were not released one by one, so they go back here,
    // while the pool still exists.
    pool.ReleaseAllTempBuffers();
    DestroyTemporaryRenderTexturePool();

    // Pixels read from the back buffer are read from the window's origin.
    Manager().SetWindowRect(Rectf(10.0f, 20.0f, 400.0f, 200.0f));
    Texture2D* texture = CreateTexture2DObject(kMemTexture);
    ASSERT_TRUE(texture->InitTexture(8, 8, kTexFormatRGB24, 0, 1));
    Device().BeginFrame();
    texture->ReadPixels(0, 1, 2, 4, 4, 0, 0, false, false);
    Device().EndFrame();
    std::vector<GfxCall> reads = Device().GetCalls().Calls("ReadbackImage");
    ASSERT_EQ(reads.size(), 1u);
    // The source position 1, 2 is moved by the window's origin: 10 + 1 = 11 and 20 + 2 = 22.
    EXPECT_EQ((std::vector<int64_t>{reads[0].Int(1), reads[0].Int(2)}), (std::vector<int64_t>{11, 22}));
    DestroyObjectHighLevel(texture);
}
