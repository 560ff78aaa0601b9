// Skinned mesh renderers on the recording device: the choice between device and CPU skinning,
// the checks on their meshes, blend-shape weights and their animation binding, visibility and
// the frame's pass, bounds, and bones taken from an animator's skeleton.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <zlib.h>

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/LegacyCurveBinder.h"
#include "Runtime/Animation/CorvaneAnimation.h"
#include "Runtime/Animator/corvane/ChainedAllocator.h"
#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/GfxDevice/GPUSkinningInfo.h"
#include "Runtime/GfxDevice/GfxDeviceBatching.h"
#include "Runtime/Graphics/SkinJob.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Scene/Transform.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Graphics/RendererTestSupport.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// What a device that skins with transform feedback hands out.
class TestGPUSkinning : public GPUSkinningInfo
{
public:
    void UpdateSourceData(const void*, const BoneInfluence*, bool) override {}
    void UpdateSourceBones(int, const Matrix4x4f*) override {}
    void EnqueueSkin(bool) override {}
};

class GPUSkinningDevice : public RecordingGfxDevice
{
public:
    GPUSkinningInfo* CreateGPUSkinningInfo() override
    {
        RecordingGfxDevice::CreateGPUSkinningInfo();
        return new TestGPUSkinning();
    }
    void DeleteGPUSkinningInfo(GPUSkinningInfo* info) override
    {
        RecordingGfxDevice::DeleteGPUSkinningInfo(info);
        delete info;
    }
};
class SkinnedMeshRendererTest : public RendererTest
{
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        m_PreviousPlayer = GetManagerFromContext(kPlayerSettingsSlot);
        m_PreviousQuality = GetManagerFromContext(kQualitySettingsSlot);
        m_Player = static_cast<PlayerSettings*>(
            CreateObjectOfClass(kClassPlayerSettings, 0, kMemBaseObject, kCreateObjectDefault));
        m_Quality = static_cast<QualitySettings*>(
            CreateObjectOfClass(kClassQualitySettings, 0, kMemBaseObject, kCreateObjectDefault));
        QualitySetting level;
        level.blendWeights = 4;
        m_Quality->GetLevels() = {level};
        SetManagerInContext(kPlayerSettingsSlot, m_Player);
        SetManagerInContext(kQualitySettingsSlot, m_Quality);
    }
    void TearDown() override
    {
        RendererTest::TearDown();
        SetManagerInContext(kPlayerSettingsSlot, m_PreviousPlayer);
        SetManagerInContext(kQualitySettingsSlot, m_PreviousQuality);
        DeleteObject(m_Player);
        DeleteObject(m_Quality);
    }

    // Three vertices (positions and normals) in one triangle; vertex i moved by bone i % bones
    // at weight 1, bind poses identity. Blend-shape channels are added before the vertices so
    // that the mesh keeps its skinned layout.
    Mesh* SkinnedMesh(int bones, int blendChannels = 0, bool influences = true)
    {
        Mesh* mesh = NewMesh();
        if (influences)
        {
            mesh->GetSkin().resize_initialized(3);
            for (int v = 0; v < 3; ++v)
            {
                mesh->GetSkin()[v].weight[0] = 1.0f;
                mesh->GetSkin()[v].boneIndex[0] = bones > 0 ? v % bones : 0;
            }
        }
        for (int i = 0; i < blendChannels; ++i)
            AddChannel(*mesh, ("shape" + std::to_string(i)).c_str());
        SetPositions(*mesh, {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)}, kPosition | kNormal);
        if (influences)
            mesh->GetSkin().resize_initialized(3);
        Matrix4x4f identity;
        Matrix4x4SetIdentity(identity);
        mesh->GetBindPoses().resize_initialized((size_t)bones, identity);
        EXPECT_TRUE(SetIndices(*mesh, {0, 1, 2}));
        mesh->RecalculateBounds();
        return mesh;
    }
    // A channel whose one frame (full weight 100) moves vertex 1 up by 2.
    static void AddChannel(Mesh& mesh, const char* name)
    {
        BlendShapeData& data = mesh.GetBlendShapeData();
        MeshBlendShapeChannel channel;
        channel.name.AssignCString(name, kMemGeometry);
        channel.nameHash = (uint32_t)crc32(0L, reinterpret_cast<const Bytef*>(name), (uInt)std::strlen(name));
        channel.frameIndex = (int32_t)data.shapes.size();
        channel.frameCount = 1;
        data.channels.push_back(channel);
        BlendShapeVertex delta;
        delta.index = 1;
        delta.vertex = Vector3f(0, 2, 0);
        MeshBlendShape shape;
        shape.firstVertex = (uint32_t)data.vertices.size();
        shape.vertexCount = 1;
        data.vertices.push_back(delta);
        data.shapes.push_back(shape);
        data.fullWeights.push_back(100.0f);
    }
    SkinnedMeshRenderer* NewSkinned(Mesh* mesh, int bones)
    {
        Ormel::GameObject* gameObject = NewGameObject(true, "SkinnedMeshRenderer");
        SkinnedMeshRenderer* renderer = gameObject->QueryComponent<SkinnedMeshRenderer>();
        std::vector<PPtr<Transform>> boneList;
        for (int i = 0; i < bones; ++i)
        {
            Ormel::GameObject* bone =
                Keep(CreateGameObjectWithComponentsAndFlags("bone", true, 0, "Transform", nullptr));
            Transform* transform = bone->GetTransform();
            transform->SetWorldPosition(Vector3f(0, 0, 10.0f * (float)(i + 1)));
            boneList.push_back(PPtr<Transform>(transform));
        }
        renderer->SetBones(boneList);
        renderer->SetMesh(mesh != nullptr ? mesh->GetInstanceID() : 0);
        renderer->AfterLoad(kAfterLoadInstantiate);
        return renderer;
    }
    // The first three floats of each vertex in the renderer's buffer.
    static std::vector<float> SkinnedPositions(SkinnedMeshRenderer& renderer)
    {
        int stride = 0;
        const uint8_t* data = static_cast<const uint8_t*>(
            static_cast<BufferedVBO*>(renderer.GetSkinVBO())->GetChannelData(kShaderChannelVertex, stride));
        std::vector<float> positions;
        for (int v = 0; v < 3; ++v)
        {
            float p[3];
            std::memcpy(p, data + (size_t)v * stride, sizeof(p));
            positions.insert(positions.end(), p, p + 3);
        }
        return positions;
    }

    // A device that skins on the GPU; tests that switch to it keep it to the end.
    GPUSkinningDevice gpuDevice;
    PlayerSettings* m_Player = nullptr;
    QualitySettings* m_Quality = nullptr;

private:
    Object* m_PreviousPlayer = nullptr;
    Object* m_PreviousQuality = nullptr;
};

} // namespace

TEST_F(SkinnedMeshRendererTest, SkinsOnTheCPUIntoItsOwnBufferWhenDrawnAfterBecomingVisible)
{
    SkinnedMeshRenderer* renderer = NewSkinned(SkinnedMesh(2), 2);
    EXPECT_EQ(renderer->GetSkinVBO(), nullptr);
    renderer->OnBecameVisibleHandler();
    EXPECT_TRUE(renderer->IsSkinDirty());
    EXPECT_TRUE(renderer->IsInVisibleList());
    device.GetCalls().Clear();
    renderer->Render(0, VertexChannelMap());
    EXPECT_FALSE(renderer->IsSkinDirty());
    ASSERT_NE(renderer->GetSkinVBO(), nullptr);
    EXPECT_EQ(device.GetCalls().Count("SkinMesh"), 1);
    // Bone i sits at z = 10 (i + 1); the root is the renderer's own transform at the origin.
    EXPECT_EQ(SkinnedPositions(*renderer), (std::vector<float>{0, 0, 10, 1, 0, 20, 0, 1, 10}));
    device.GetCalls().Clear();
    renderer->Render(0, VertexChannelMap());
    EXPECT_EQ(device.GetCalls().Count("SkinMesh"), 0) << "skinned once, drawn twice";
}

TEST_F(SkinnedMeshRendererTest, SkinsOnTheDeviceOnlyWithAllWeightsZeroAndTheSettingOn)
{
    SetGfxDevice(&gpuDevice);
    GetPlayerSettings().gpuSkinning = true;
    Mesh* mesh = SkinnedMesh(2, 1);
    SkinnedMeshRenderer* renderer = NewSkinned(mesh, 2);
    ASSERT_NE(renderer->GetGPUSkinning(), nullptr);
    renderer->OnBecameVisibleHandler();

    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, nullptr);
    EXPECT_EQ(gpuDevice.GetCalls().Count("SkinOnGPU"), 1);
    EXPECT_EQ(gpuDevice.GetCalls().Count("SkinMesh"), 0);
    EXPECT_TRUE(renderer->IsSkinVBOWrittenByGPU());
    VBO* deviceBuffer = renderer->GetSkinVBO();

    // The draw-time skin never lets the device skin.
    renderer->OnBecameVisibleHandler();
    gpuDevice.GetCalls().Clear();
    renderer->Render(0, VertexChannelMap());
    EXPECT_EQ(gpuDevice.GetCalls().Count("SkinMesh"), 1);
    EXPECT_FALSE(renderer->IsSkinVBOWrittenByGPU());

    // Back on the device, then one weight above the threshold: CPU writes into a new buffer.
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, nullptr);
    EXPECT_TRUE(renderer->IsSkinVBOWrittenByGPU());
    deviceBuffer = renderer->GetSkinVBO();
    renderer->SetBlendShapeWeight(0, 0.001f);
    gpuDevice.GetCalls().Clear();
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, nullptr);
    EXPECT_EQ(gpuDevice.GetCalls().Count("SkinOnGPU"), 0);
    EXPECT_EQ(gpuDevice.GetCalls().Count("SkinMesh"), 1);
    EXPECT_EQ(gpuDevice.GetCalls().Count("DeleteVBO"), 1) << "the device's buffer is dropped";
    EXPECT_FALSE(renderer->IsSkinVBOWrittenByGPU());
    (void)deviceBuffer;

    // With the setting off it stays on the CPU even at weight 0.
    renderer->SetBlendShapeWeight(0, 0.0f);
    GetPlayerSettings().gpuSkinning = false;
    gpuDevice.GetCalls().Clear();
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, nullptr);
    EXPECT_EQ(gpuDevice.GetCalls().Count("SkinOnGPU"), 0);
    EXPECT_EQ(gpuDevice.GetCalls().Count("SkinMesh"), 1);
}

TEST_F(SkinnedMeshRendererTest, BlendShapesWithoutBonesSkinOnTheCPUAndShowTheBlendedVertices)
{
    SetGfxDevice(&gpuDevice);
    GetPlayerSettings().gpuSkinning = true;
    struct Case
    {
        const char* what;
        int bindPoses;
        bool influences;
    };
    // The second: bind poses but no influences, which would skin with no kernel.
    for (const Case& c : {Case{"no bones", 0, false}, Case{"bind poses without influences", 2, false}})
    {
        SCOPED_TRACE(c.what);
        SkinnedMeshRenderer* renderer = NewSkinned(SkinnedMesh(c.bindPoses, 1, c.influences), 0);
        renderer->OnBecameVisibleHandler();
        gpuDevice.GetCalls().Clear();
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, nullptr);
        EXPECT_EQ(gpuDevice.GetCalls().Count("SkinOnGPU"), 0);
        EXPECT_EQ(gpuDevice.GetCalls().Count("SkinMesh"), 1);
        EXPECT_EQ(SkinnedPositions(*renderer), (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0})) << "the base mesh";
        renderer->SetBlendShapeWeight(0, 50.0f);
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, nullptr);
        EXPECT_EQ(SkinnedPositions(*renderer), (std::vector<float>{0, 0, 0, 1, 1, 0, 0, 1, 0}));
        renderer->OnBecameInvisibleHandler();
    }
}

TEST_F(SkinnedMeshRendererTest, MeshesThatCannotBeSkinnedAreReported)
{
    LogRecorder log;
    // A largest bone index not below the bind poses.
    Mesh* beyond = SkinnedMesh(2);
    beyond->GetBindPoses().resize_initialized(1);
    beyond->ClearSkinCaches();
    SkinnedMeshRenderer* renderer = NewSkinned(beyond, 2);
    renderer->OnBecameVisibleHandler();
    renderer->Render(0, VertexChannelMap());
    EXPECT_EQ(log.CountContaining("Bone influences do not match bones."), 1) << log.Texts();
    EXPECT_EQ(renderer->GetSkinVBO(), nullptr);

    // Neither influences nor blend shapes: nothing drawn.
    SkinnedMeshRenderer* plain = NewSkinned(SkinnedMesh(0, 0, false), 0);
    device.GetCalls().Clear();
    plain->Render(0, VertexChannelMap());
    EXPECT_EQ(log.CountContaining("SkinnedMeshRenderer requires a mesh with skinning or blendshape information."), 1);
    EXPECT_EQ(device.GetCalls().Count("SkinMesh"), 0);
}

TEST_F(SkinnedMeshRendererTest, AColourChannelInStreamZeroIsReportedAndSkinningGoesOn)
{
    LogRecorder log;
    Mesh* mesh = NewMesh();
    mesh->GetSkin().resize_initialized(3);
    for (BoneInfluence& influence : mesh->GetSkin())
        influence.weight[0] = 1.0f;
    // Colours in stream 0 next to the positions.
    const VertexStreamsLayout oneStream = {{kPosition | kNormal | kColor, 0, 0, 0}};
    mesh->ResizeVertices(3, kPosition | kNormal | kColor, oneStream, mesh->GetChannelFormats());
    mesh->InitChannelsToDefault(0, 3, kPosition | kNormal | kColor);
    Matrix4x4f identity;
    Matrix4x4SetIdentity(identity);
    mesh->GetBindPoses().push_back(identity);
    ASSERT_TRUE(SetIndices(*mesh, {0, 1, 2}));
    SkinnedMeshRenderer* renderer = NewSkinned(mesh, 1);
    renderer->OnBecameVisibleHandler();
    device.GetCalls().Clear();
    renderer->Render(0, VertexChannelMap());
    EXPECT_EQ(log.CountContaining("Skinned mesh stream should contain only positions, normals and tangents. "
                                  "channelMask was 7"),
              1)
        << log.Texts();
    EXPECT_EQ(device.GetCalls().Count("SkinMesh"), 1);
}

TEST_F(SkinnedMeshRendererTest, BlendShapeWeightsGrowToTheChannelsAndRefuseIndicesBeyond)
{
    LogRecorder log;
    SkinnedMeshRenderer* renderer = NewSkinned(SkinnedMesh(1, 3), 1);
    EXPECT_EQ(renderer->GetBlendShapeChannelCount(), 3);
    EXPECT_EQ(renderer->GetBlendShapeWeights().size(), 3u) << "sized to the channels after loading";
    renderer->SetBlendShapeWeight(3, 1.0f);
    EXPECT_EQ(log.CountContaining("Array index (3) is out of bounds (size=3)"), 1) << log.Texts();
    EXPECT_EQ(renderer->GetBlendShapeWeight(3), 0.0f);
    // Weights shorter than the channels (a stored record with fewer) grow with zeros.
    SkinnedMeshRenderer* shorter = NewSkinned(SkinnedMesh(1, 3), 1);
    dynamic_array<float>& weights = const_cast<dynamic_array<float>&>(shorter->GetBlendShapeWeights());
    weights.resize_initialized(1);
    weights[0] = 5.0f;
    shorter->SetBlendShapeWeight(2, 7.0f);
    EXPECT_EQ(std::vector<float>(shorter->GetBlendShapeWeights().begin(), shorter->GetBlendShapeWeights().end()),
              (std::vector<float>{5, 0, 7}));
}

TEST_F(SkinnedMeshRendererTest, BlendShapeCurvesBindByTheNameHashAfterTheExactPrefix)
{
    int32_t customType = 0;
    IAnimationBinding* binding = GetAnimationBindingRegistry().Find(kClassSkinnedMeshRenderer, &customType);
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(customType, 20);
    SkinnedMeshRenderer* renderer = NewSkinned(SkinnedMesh(1, 3), 1);
    GenericBinding generic;
    ASSERT_TRUE(binding->AttributeFromName("blendShape.shape2", false, generic));
    BoundValueHandle bound;
    bound.targetObject = renderer;
    EXPECT_EQ(binding->BindTarget(*renderer, generic, bound), 100002);
    EXPECT_EQ(bound.customValue, 2);
    binding->WriteFloat(bound, 42.0f);
    EXPECT_EQ(renderer->GetBlendShapeWeight(2), 42.0f);
    EXPECT_EQ(binding->ReadFloat(bound), 42.0f);
    EXPECT_EQ(binding->PropertyPathFromBoundValue(bound), "m_BlendShapeWeights.Array.data[2]");

    for (const char* refused : {"BlendShape.shape2", "blendshape.shape2", "shape2"})
        EXPECT_FALSE(binding->AttributeFromName(refused, false, generic)) << refused;
    EXPECT_FALSE(binding->AttributeFromName("blendShape.shape2", true, generic)) << "object-reference curves";
    ASSERT_TRUE(binding->AttributeFromName("blendShape.missing", false, generic));
    EXPECT_EQ(binding->BindTarget(*renderer, generic, bound), -1);

    EXPECT_EQ(binding->AttributeNameFromPropertyPath(*renderer, "m_BlendShapeWeights.Array.data[1]"),
              "blendShape.shape1");
    EXPECT_EQ(binding->AttributeNameFromPropertyPath(*renderer, "m_BlendShapeWeights.Array.data[3]"), "");
    EXPECT_EQ(binding->AttributeNameFromPropertyPath(*renderer, "m_Materials.Array.data[0]"), "");
}

TEST_F(SkinnedMeshRendererTest, QualityChoosesTheBonesAndTheNormalisation)
{
    SkinnedMeshRenderer* renderer = NewSkinned(SkinnedMesh(1), 1);
    struct Case
    {
        int stored;
        int level;
        int bones;
    };
    // 3 selects no kernel: it skins with 4.
    const Case cases[] = {{0, 1, 1}, {0, 2, 2}, {0, 4, 4}, {0, 3, 4}, {1, 4, 1}, {2, 1, 2}, {4, 1, 4}, {7, 1, 4}};
    for (const Case& c : cases)
    {
        renderer->SetQuality(c.stored);
        m_Quality->GetLevels()[0].blendWeights = c.level;
        EXPECT_EQ(renderer->GetBonesPerVertex(), c.bones) << c.stored << " / " << c.level;
        renderer->SetMatrixDirty();
        EXPECT_EQ((renderer->GetUpdatedTransformInfo().transformType & 2) != 0, c.bones != 1)
            << c.stored << " / " << c.level;
    }
}

TEST_F(SkinnedMeshRendererTest, BoundsComeFromTheStoredBoxUnlessUpdatedFromTheBones)
{
    SkinnedMeshRenderer* renderer = NewSkinned(SkinnedMesh(2), 2);
    renderer->SetStoredAABB(AABB(Vector3f(1, 2, 3), Vector3f(1, 1, 1)));
    ExpectBox(renderer->GetUpdatedTransformInfo().worldAABB, Vector3f(1, 2, 3), Vector3f(1, 1, 1));
    // Moving a bone leaves them.
    renderer->GetBones()[1].Resolve()->SetWorldPosition(Vector3f(0, 0, 50));
    renderer->SetMatrixDirty();
    ExpectBox(renderer->GetUpdatedTransformInfo().worldAABB, Vector3f(1, 2, 3), Vector3f(1, 1, 1));
    // From the bones: vertex 0 and 2 at z 10 by bone 0, vertex 1 at z 50 by bone 1.
    renderer->SetUpdateWhenOffscreen(true);
    const AABB world = renderer->GetUpdatedTransformInfo().worldAABB;
    ExpectVector(world.GetMin(), Vector3f(0, 0, 10));
    ExpectVector(world.GetMax(), Vector3f(1, 1, 50));
    // A dirty stored box is taken again from the bones, in the root's space.
    renderer->SetUpdateWhenOffscreen(false);
    renderer->SetAABBDirty(true);
    renderer->GetUpdatedTransformInfo();
    EXPECT_FALSE(renderer->IsAABBDirty());
    ExpectVector(renderer->GetStoredAABB().GetMax(), Vector3f(1, 1, 50));
}

TEST_F(SkinnedMeshRendererTest, BonesWithoutTransformsComeFromTheAnimatorsSkeleton)
{
    RegisterCorvaneAnimation();
    LogRecorder log;
    Mesh* mesh = SkinnedMesh(2);
    mesh->GetBoneNameHashes() = dynamic_array<uint32_t>();
    mesh->GetBoneNameHashes().push_back(11);
    mesh->GetBoneNameHashes().push_back(22);
    SkinnedMeshRenderer* renderer = NewSkinned(mesh, 0);
    Ormel::GameObject* parent = NewGameObject(true, "Animator");
    renderer->GetGameObject()->GetTransform()->SetParent(parent->GetTransform(), kWorldPositionStays);
    Animator* animator = parent->QueryComponent<Animator>();

    // An optimised hierarchy: the skeleton (nodes 99, 22, 11) lives in the animator's records,
    // its global pose written by the evaluation.
    using namespace corvane;
    memory::ChainedAllocator records{4096};
    skeleton::Skeleton* nodes = skeleton::CreateSkeleton(3, records);
    const uint32_t ids[] = {99, 22, 11};
    for (uint32_t i = 0; i < 3; ++i)
        nodes->m_ID.Get()[i] = ids[i];
    animation::AvatarConstant* avatar = animation::CreateAvatarConstant(records);
    avatar->m_AvatarSkeleton.Set(nodes);
    animation::AvatarMemory* memory = animation::CreateAvatarMemory(records);
    memory->m_SkeletonPoseOutputReady = true;
    animation::AvatarResult* result = animation::CreateAvatarResult(*avatar, false, records);
    const float4 translations[] = {{0, 5, 0, 0}, {0, 0, 7, 0}, {0, 5, 0, 0}};
    for (uint32_t i = 0; i < 3; ++i)
        result->m_SkeletonPose->m_X.Get()[i].t = translations[i];
    animator->SetHasTransformHierarchy(false);
    animator->SetBoundRecords(avatar, memory, result);

    renderer->OnBecameVisibleHandler();
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, nullptr);
    EXPECT_EQ(renderer->GetBoundAnimator(), animator->GetInstanceID());
    EXPECT_EQ(std::vector<uint16_t>(renderer->GetSkeletonIndices().begin(), renderer->GetSkeletonIndices().end()),
              (std::vector<uint16_t>{2, 1}));
    // Only the module's skinning job gives these: the renderer has no bone transforms.
    EXPECT_EQ(SkinnedPositions(*renderer), (std::vector<float>{0, 5, 0, 1, 0, 7, 0, 6, 0}));

    // The animator letting its skeleton go releases the binding.
    animator->ReleaseSkeleton();
    EXPECT_EQ(renderer->GetBoundAnimator(), 0);

    // Name hashes that do not match the bind poses: no binding, nothing skinned.
    animator->SetBoundRecords(avatar, memory, result);
    mesh->GetBoneNameHashes().push_back(33);
    renderer->BindAnimator();
    EXPECT_EQ(log.CountContaining("Bones do not match bindpose."), 1) << log.Texts();
    EXPECT_EQ(renderer->GetBoundAnimator(), 0);
    animator->ReleaseSkeleton();
    UnregisterCorvaneAnimation();
}

TEST_F(SkinnedMeshRendererTest, TheFramesPassWaitsForEveryJobBeforeTheVerticesAreRead)
{
    CreateJobScheduler();
    const SkinJobRoutines saved = GetSkinJobRoutines();
    static std::atomic<int> finished;
    finished = 0;
    SkinJobRoutines slow = saved;
    slow.run = [](SkinJob& job) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        RunSkinJob(job);
        ++finished;
    };
    SetSkinJobRoutines(slow);
    std::vector<SkinnedMeshRenderer*> renderers;
    for (int i = 0; i < 3; ++i)
    {
        renderers.push_back(NewSkinned(SkinnedMesh(2), 2));
        renderers.back()->OnBecameVisibleHandler();
    }
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, nullptr);
    EXPECT_EQ(finished.load(), 3) << "EndSkinning returned before a job finished";
    for (SkinnedMeshRenderer* renderer : renderers)
        EXPECT_EQ(SkinnedPositions(*renderer), (std::vector<float>{0, 0, 10, 1, 0, 20, 0, 1, 10}));
    SetSkinJobRoutines(saved);
    DestroyJobScheduler();
}

TEST_F(SkinnedMeshRendererTest, OnlyVisibleActiveEnabledRenderersAreSkinnedByTheFrame)
{
    SkinnedMeshRenderer* renderer = NewSkinned(SkinnedMesh(2), 2);
    const int before = SkinnedMeshRenderer::GetVisibleCount();
    renderer->OnBecameVisibleHandler();
    EXPECT_EQ(SkinnedMeshRenderer::GetVisibleCount(), before + 1);
    renderer->SetEnabled(false);
    renderer->UpdateRenderer();
    EXPECT_FALSE(renderer->IsInVisibleList());
    renderer->SetEnabled(true);
    renderer->UpdateRenderer();
    EXPECT_TRUE(renderer->IsInVisibleList());
    renderer->OnBecameInvisibleHandler();
    EXPECT_FALSE(renderer->IsInVisibleList());
    device.GetCalls().Clear();
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, nullptr);
    EXPECT_EQ(device.GetCalls().Count("SkinMesh"), 0);
}

TEST_F(SkinnedMeshRendererTest, TheStoredRecordComesBackWholeAndItsWeightsFitTheMesh)
{
    Mesh* mesh = SkinnedMesh(2, 2);
    SkinnedMeshRenderer* written = NewSkinned(mesh, 2);
    written->SetQuality(2);
    written->SetUpdateWhenOffscreen(true);
    written->SetBlendShapeWeight(1, 30.0f);
    written->SetStoredAABB(AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6)));
    written->SetRootBone(written->GetBones()[1].GetInstanceID());
    // Three weights for a mesh of two channels: the extra one is dropped after loading.
    const_cast<dynamic_array<float>&>(written->GetBlendShapeWeights()).push_back(9.0f);
    ByteBuffer bytes = WriteStream(*written);

    SkinnedMeshRenderer* read = NewSkinned(nullptr, 0);
    bool outOfBounds = true;
    EXPECT_EQ(ReadStream(*read, bytes, kNoTransferFlags, &outOfBounds), bytes.size());
    EXPECT_FALSE(outOfBounds);
    read->AfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(read->GetQuality(), 2);
    EXPECT_TRUE(read->GetUpdateWhenOffscreen());
    EXPECT_EQ(read->GetMesh(), mesh);
    ASSERT_EQ(read->GetBones().size(), 2u);
    EXPECT_EQ(read->GetBones()[1], written->GetBones()[1]);
    EXPECT_EQ(read->GetRootBone(), written->GetBones()[1].Resolve());
    EXPECT_EQ(std::vector<float>(read->GetBlendShapeWeights().begin(), read->GetBlendShapeWeights().end()),
              (std::vector<float>{0, 30}));
    ExpectBox(read->GetStoredAABB(), Vector3f(1, 2, 3), Vector3f(4, 5, 6));
    EXPECT_FALSE(read->IsAABBDirty());
}

namespace
{
// The legacy animation binds a blend-shape curve by the channel's name in the renderer's
// mesh and writes the channel's weight; a name the mesh lacks stays unbound.
TEST_F(SkinnedMeshRendererTest, LegacyBlendShapeCurvesBindByChannelName)
{
    SkinnedMeshRenderer* renderer = NewSkinned(SkinnedMesh(1, 2), 1);
    void* target = nullptr;
    uint32_t word = 0;
    ASSERT_TRUE(BindLegacyCurveTarget(GetLegacyTypeTreeCache(), kClassSkinnedMeshRenderer, *renderer,
                                      "blendShape.shape1", target, word));
    EXPECT_EQ(LegacyBindTypeOf(word), (uint32_t)kLegacyBindBlendShape);
    EXPECT_EQ(LegacyBindIndexOf(word), 1u);
    EXPECT_EQ(target, renderer);
    LegacyBoundCurve bound;
    bound.target = target;
    bound.bindType = word;
    bound.targetObject = renderer;
    EXPECT_TRUE(ApplyLegacyCurveValue(bound, 40.0f));
    EXPECT_FLOAT_EQ(renderer->GetBlendShapeWeight(1), 40.0f);

    EXPECT_FALSE(BindLegacyCurveTarget(GetLegacyTypeTreeCache(), kClassSkinnedMeshRenderer, *renderer,
                                       "blendShape.shape7", target, word));
    EXPECT_EQ(word, 0u);
    // Other attributes go by the type tree: the renderer stores its enabled flag through a
    // copy, which has no place in the object to write to.
    EXPECT_FALSE(BindLegacyCurveTarget(GetLegacyTypeTreeCache(), kClassSkinnedMeshRenderer, *renderer, "m_Enabled",
                                       target, word));
}
} // namespace
