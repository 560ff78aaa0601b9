// The camera seeds of the serialized-file corpus read for real: stored cameras whose values
// are not numbers, infinite, huge or out of range load made consistent where a rule says so,
// render or refuse to render on the recording device without a fault, and hand the device
// only whole-pixel viewports; a colour cut short is reported and leaves the read refused. LOD
// groups, wind zones, portals and areas with damaged values load and work without a fault.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/Halo.h"
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/OcclusionArea.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/RenderLoops/Projector.h"
#include "Runtime/Camera/WindZone.h"
#include "Runtime/Core/Transfer/MemoryCacheReader.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "tests/Runtime/Camera/CameraStoredForms.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/fuzz/SerializedFileSeeds.h"

namespace
{
struct ReadObjects
{
    std::vector<Object*> objects;
    std::vector<bool> exact;
    ~ReadObjects()
    {
        for (Object* object : objects)
            DeleteObject(object);
    }
};

void ReadFile(const dynamic_array<uint8_t>& bytes, ReadObjects& read)
{
    // The reader takes the bytes in blocks of the memory cache's size.
    std::vector<const uint8_t*> blocks;
    for (size_t offset = 0; offset < bytes.size(); offset += kMemoryCacheBlockSize)
        blocks.push_back(bytes.data() + offset);
    ASSERT_FALSE(blocks.empty());
    SerializedFile file;
    ASSERT_TRUE(file.OpenFromMemoryBlocks(blocks.data(), bytes.size(), 0, 0));
    dynamic_array<LocalIdentifierInFile> identifiers;
    file.ListLoadableObjectIds(identifiers);
    for (LocalIdentifierInFile identifier : identifiers)
    {
        Object* object = nullptr;
        read.exact.push_back(file.ReadObject(identifier, 0, kCreateObjectDefault, true, &object));
        if (object == nullptr)
            continue;
        object->AfterLoad(kAfterLoadFromDisk);
        read.objects.push_back(object);
    }
}
} // namespace

TEST(CameraStoredForms, DamagedCamerasLoadConsistentAndRenderOrRefuseWithoutAFault)
{
    dynamic_array<uint8_t> seed;
    for (auto& [name, bytes] : MakeSerializedFileSeeds())
        if (name == "cameras")
            seed = bytes;
    ASSERT_FALSE(seed.empty());
    LogRecorder log;
    ReadObjects read;
    ReadFile(seed, read);
    ASSERT_EQ(read.objects.size(), 6u);

    std::unique_ptr<RecordingGfxDevice> device(new RecordingGfxDevice(kGfxRendererMetal));
    RecordingGfxDevice::FillCapabilities(gGraphicsCaps);
    GfxDevice* previous = PeekGfxDevice();
    SetGfxDevice(device.get());
    std::vector<bool> valid;
    for (Object* object : read.objects)
    {
        Camera* camera = dynamic_pptr_cast<Camera>(object);
        if (camera == nullptr)
            continue;
        EXPECT_GE(camera->GetStoredRenderingPath(), -1);
        EXPECT_LE(camera->GetStoredRenderingPath(), 2);
        EXPECT_EQ(camera->GetTargetTextureID(), 0) << "a file the reader has no reference to names nothing";
        valid.push_back(camera->IsValidToRender());
        // Culled and rendered as the frame's passes would; an invalid camera does neither.
        CullResults results;
        camera->Cull(results);
        EXPECT_FALSE(results.isValid) << "a camera on no active game object is not culled";
        results.isValid = true;
        camera->Render(results, Camera::kRenderFlagSetRenderTarget);
        camera->ScreenPointToRay(10.0f, 10.0f);
        camera->WorldToViewportPoint(Vector3f(1.0f, 2.0f, 3.0f));
    }
    // Not numbers and infinite planes never render; a huge viewport is cut to the window.
    EXPECT_EQ(valid, (std::vector<bool>{false, false, true, false}));
    for (const GfxCall& call : device->GetCalls().Calls("SetViewport"))
    {
        EXPECT_GE(call.Int(2), 0);
        EXPECT_LE(call.Int(2), 128);
    }
    EXPECT_EQ(device->GetCalls().Count("SetViewport"), 1);
    SetGfxDevice(previous);

    auto* withList = dynamic_pptr_cast<GraphicsSettings>(read.objects[4]);
    ASSERT_NE(withList, nullptr);
    EXPECT_EQ(withList->GetAlwaysIncludedShaders().size(), 4u) << "unresolvable entries stay, as null";
    for (const ShaderReference& shader : withList->GetAlwaysIncludedShaders())
        EXPECT_EQ(shader.GetInstanceID(), 0);
}

TEST(CameraStoredForms, AColourCutShortIsReportedAndTheReadRefused)
{
    StoredCameraValues values;
    values.background = ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f);
    dynamic_array<uint8_t> stored = StoredCamera(values);
    // The game object, the enabled byte with its padding, the clear flags, and half a colour.
    stored.resize(8 + 4 + 4 + 8);
    SerializedFileWriter writer;
    writer.AddObjectData(1, kClassCamera, stored.data(), stored.size());
    dynamic_array<uint8_t> file;
    writer.WriteToBuffer(file);

    LogRecorder log;
    ReadObjects read;
    ReadFile(file, read);
    ASSERT_EQ(read.exact, std::vector<bool>{false});
    EXPECT_GT(log.CountContaining("corrupted"), 0) << log.Texts();
    ASSERT_EQ(read.objects.size(), 1u);
    Camera* camera = dynamic_pptr_cast<Camera>(read.objects[0]);
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->GetBackgroundColor().r, 1.0f);
    EXPECT_FLOAT_EQ(camera->GetBackgroundColor().b, 0.0f) << "what the file did not hold reads as zeros";
    // Made consistent: the planes read as zeros are kept apart.
    EXPECT_FLOAT_EQ(camera->GetNear(), 0.01f);
    EXPECT_FLOAT_EQ(camera->GetFar(), 0.02f);
    EXPECT_FALSE(camera->IsValidToRender()) << "its viewport read as zeros";
}

// LOD groups, wind zones, a portal, an area and halos whose stored values no setter would take:
// the groups load cut to eight levels and link no renderer through references that name nothing
// or another class, the levels chosen for them are plain bits, the winds are numbers or none, the
// halos keep their values and take no entry while they have no game object.
TEST(CameraStoredForms, DamagedLODGroupsWindZonesPortalsAndHalosLoadAndWorkWithoutAFault)
{
    dynamic_array<uint8_t> seed;
    for (auto& [name, bytes] : MakeSerializedFileSeeds())
        if (name == "camera_components")
            seed = bytes;
    ASSERT_FALSE(seed.empty());
    LogRecorder log;
    ReadObjects read;
    ReadFile(seed, read);
    ASSERT_EQ(read.objects.size(), 10u);
    EXPECT_EQ(read.exact, std::vector<bool>(10, true));

    LODGroupManager& manager = GetLODGroupManager();
    auto* many = dynamic_pptr_cast<LODGroup>(read.objects[0]);
    ASSERT_NE(many, nullptr);
    EXPECT_EQ(many->GetLODs().size(), 8u);
    EXPECT_TRUE(many->GetEnabled());
    many->RegisterWithManager();
    ASSERT_GT(many->GetManagerIndex(), 0);
    EXPECT_TRUE(many->GetLinkedRenderers().empty());
    EXPECT_EQ(manager.GetEntry(many->GetManagerIndex()).levelCount, 8);
    std::vector<uint8_t> masks((size_t)manager.GetLODGroupCount(), 0);
    std::vector<float> fades(masks.size(), 0.0f);
    SceneCullingParameters parameters;
    parameters.fieldOfView = 60.0f;
    manager.ComputeLODs(parameters, masks.data(), fades.data());
    EXPECT_EQ(masks[(size_t)many->GetManagerIndex()], 0) << "a size that is not a number shows no level";
    many->UnregisterFromManager();
    EXPECT_EQ(manager.GetLODGroupCount(), 1);
    auto* empty = dynamic_pptr_cast<LODGroup>(read.objects[1]);
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->GetEnabled());
    EXPECT_TRUE(empty->GetLODs().empty());

    auto* unknown = dynamic_pptr_cast<WindZone>(read.objects[2]);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->GetMode(), 99);
    const Vector4f none = unknown->ComputeWindForce(AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), 1.0f);
    EXPECT_EQ(std::vector<float>({none.x, none.y, none.z, none.w}), std::vector<float>(4, 0.0f))
        << "a spherical zone of radius 0 on the box blows nowhere";
    auto* portal = dynamic_pptr_cast<OcclusionPortal>(read.objects[4]);
    ASSERT_NE(portal, nullptr);
    EXPECT_TRUE(portal->GetOpen());
    EXPECT_EQ(portal->GetPortalIndex(), -1);
    auto* area = dynamic_pptr_cast<OcclusionArea>(read.objects[5]);
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->IsViewVolume());

    for (size_t i = 6; i < 9; ++i)
    {
        auto* halo = dynamic_pptr_cast<Halo>(read.objects[i]);
        ASSERT_NE(halo, nullptr) << i;
        halo->UpdateEntry();
        EXPECT_EQ(halo->GetHandle(), 0) << i;
    }
    EXPECT_TRUE(std::isnan(dynamic_pptr_cast<Halo>(read.objects[6])->GetSize()));
    EXPECT_EQ(dynamic_pptr_cast<Halo>(read.objects[8])->GetSize(), 1e30f);
    EXPECT_NE(dynamic_pptr_cast<HaloLayer>(read.objects[9]), nullptr);
}

// Flares with layouts, image indices, sizes and colours no setter would take, and thousands of
// elements: each loads whole and draws four vertices an element without a fault; lens flares
// naming nothing or another class take no flare.
TEST(CameraStoredForms, DamagedFlaresLoadWholeAndDrawEveryElement)
{
    dynamic_array<uint8_t> seed;
    for (auto& [name, bytes] : MakeSerializedFileSeeds())
        if (name == "flares")
            seed = bytes;
    ASSERT_FALSE(seed.empty());
    LogRecorder log;
    ReadObjects read;
    ReadFile(seed, read);
    ASSERT_EQ(read.objects.size(), 12u);
    // The empty flare (8) is read but reported short; every other object is read exactly.
    std::vector<bool> exact(12, true);
    exact[8] = read.exact[8];
    EXPECT_EQ(read.exact, exact);

    std::unique_ptr<RecordingGfxDevice> device(new RecordingGfxDevice(kGfxRendererMetal));
    RecordingGfxDevice::FillCapabilities(gGraphicsCaps);
    GfxDevice* previous = PeekGfxDevice();
    SetGfxDevice(device.get());
    FlareManager::Entry entry;
    entry.color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    VertexChannelMap channels;
    for (size_t i = 0; i < 9; ++i)
    {
        auto* flare = dynamic_pptr_cast<Flare>(read.objects[i]);
        ASSERT_NE(flare, nullptr) << i;
        const size_t elements = flare->GetElements().size();
        EXPECT_EQ(elements, i == 7 ? 5000u : i == 8 ? 0u : 4u) << i;
        device->GetCalls().Clear();
        flare->Render(Vector3f(1.0f, 2.0f, -10.0f), entry, channels, 0.5f);
        const std::vector<GfxCall> releases = device->GetCalls().Calls("DynamicVBO::ReleaseChunk");
        if (elements == 0)
            EXPECT_TRUE(releases.empty());
        else
        {
            ASSERT_EQ(releases.size(), 1u) << i;
            EXPECT_EQ(releases[0].Int(0), (int64_t)elements * 4) << i;
        }
    }
    EXPECT_EQ(dynamic_pptr_cast<Flare>(read.objects[4])->GetTextureLayout(), -5);
    for (size_t i = 9; i < 11; ++i)
    {
        auto* lens = dynamic_pptr_cast<LensFlare>(read.objects[i]);
        ASSERT_NE(lens, nullptr) << i;
        lens->UpdateEntry();
        EXPECT_EQ(lens->GetEntryIndex(), -1) << "no entry without a game object";
    }
    EXPECT_NE(dynamic_pptr_cast<FlareLayer>(read.objects[11]), nullptr);
    SetGfxDevice(previous);
}

// Projectors whose stored planes and sizes no setter would take load made usable: the planes
// apart and in order, every size at least 1e-8 in magnitude, matrices without a fault.
TEST(CameraStoredForms, DamagedProjectorsLoadWithUsablePlanesAndSizes)
{
    dynamic_array<uint8_t> seed;
    for (auto& [name, bytes] : MakeSerializedFileSeeds())
        if (name == "projectors")
            seed = bytes;

    ASSERT_FALSE(seed.empty());
    LogRecorder log;
    ReadObjects read;
    ReadFile(seed, read);
    ASSERT_EQ(read.objects.size(), 3u);
    for (Object* object : read.objects)
    {
        auto* projector = dynamic_pptr_cast<Projector>(object);
        ASSERT_NE(projector, nullptr);
        projector->CheckConsistency();
        EXPECT_EQ(projector->GetMaterial(), nullptr);
        EXPECT_GE(std::fabs(projector->GetAspectRatio()), 1e-8f);
        EXPECT_GE(std::fabs(projector->GetOrthographicSize()), 1e-8f);
        ProjectorMatrices matrices;
        projector->CalculateMatrices(matrices);
        EXPECT_EQ(matrices.passCount, 0);
    }
    auto* crossed = dynamic_pptr_cast<Projector>(read.objects[1]);
    EXPECT_TRUE(crossed->GetOrthographic());
    EXPECT_FLOAT_EQ(crossed->GetFar(), 4.99f) << "kept 0.01 below the near plane";
    EXPECT_EQ(crossed->GetAspectRatio(), -1e-8f);
}

// Damaged light probes: a probe index past the probes or a per-probe array shorter than the
// positions leaves the asset without cells (one error each, naming it); neighbour cycles,
// neighbours past the table and matrices that are not numbers keep their cells, and lookups
// anywhere end within the table or with no cell.
TEST(CameraStoredForms, DamagedLightProbesLoadWithoutCellsOrWalkWithinTheTable)
{
    dynamic_array<uint8_t> seed;
    for (auto& [name, bytes] : MakeSerializedFileSeeds())
        if (name == "light_probes")
            seed = bytes;
    ASSERT_FALSE(seed.empty());
    LogRecorder log;
    ReadObjects read;
    ReadFile(seed, read);
    ASSERT_EQ(read.objects.size(), 7u);
    EXPECT_EQ(read.exact, std::vector<bool>(7, true));
    const int cells[7] = {5, 0, 0, 0, 5, 5, 0};
    for (size_t i = 0; i < read.objects.size(); ++i)
    {
        auto* probes = dynamic_pptr_cast<LightProbes>(read.objects[i]);
        ASSERT_NE(probes, nullptr);
        EXPECT_EQ(probes->GetTetrahedraCount(), cells[i]) << probes->GetName();
        for (int j = 0; j < 27; ++j)
        {
            const Vector3f position((float)(j % 3) * 2.0f - 2.0f, (float)(j / 3 % 3) * 2.0f - 2.0f,
                                    (float)(j / 9) * 2.0f - 2.0f);
            float coefficients[LightProbeCoefficients::kCount];
            float weights[4];
            int cell = j * 7 - 20;
            probes->GetInterpolatedProbe(position, nullptr, coefficients, cell, weights);
            EXPECT_TRUE(cell >= -1 && cell < cells[i]) << probes->GetName() << " at " << j;
        }
    }
    EXPECT_EQ(log.CountContaining("are damaged"), 3) << log.Texts();
}
