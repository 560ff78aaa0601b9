// The device worker: its thread, the synchronous commands and presents it answers, fences,
// what it does with commands that name no device object, CPU skinning on the job
// scheduler, and a stream it cannot follow.

#include <chrono>

#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Graphics/SkinJob.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/GfxDevice/Threaded/ThreadedTestSupport.h"

using namespace threaded_test;
namespace W = GfxCommandWriter;

TEST(GfxDeviceWorker, RunsOnAThreadNamedForTheEngineWithItsNameCutForThePlatform)
{
    ClientOnProbe probe(true);
    ASSERT_TRUE(probe.Sync());
    ASSERT_NE(probe.Worker().GetThread(), nullptr);
    EXPECT_STREQ(probe.Worker().GetThread()->GetName(), "OrmelGfxDeviceWorker");
    EXPECT_EQ(probe.device->workerThreadName, "OrmelGfxDeviceW");
    EXPECT_EQ(probe.Calls().Names()[0], "GiveUpThreadOwnership") << "the creating thread gave the device up";
}

// Each synchronous command fills its result and then signals once: a second signal would
// let the last, slow command's wait return before it finished.
TEST(GfxDeviceWorker, EachSynchronousCommandFillsItsResultThenSignalsExactlyOnce)
{
    ClientOnProbe probe(true);
    ThreadedStreamBuffer& ring = probe.Ring();
    GfxDeviceWorker& worker = probe.Worker();
    GpuProgramCreateResult output;
    GpuProgram* program = nullptr;
    int32_t spare[2] = {};
    uint8_t recovered = 0, captured = 0, readBack = 0;
    uint8_t pixels[16] = {};

    W::CreateGpuProgram(ring, "metal_vs vertex", output, &program);
    ASSERT_TRUE(worker.WaitDone());
    EXPECT_NE(program, nullptr);
    W::CreateShaderParameters(ring, program, kFogExp);
    ASSERT_TRUE(worker.WaitDone());
    W::Spare110(ring, 1, 2, 3, 4, 5, 6, spare);
    ASSERT_TRUE(worker.WaitDone());
    EXPECT_EQ(spare[0], 5);
    EXPECT_EQ(spare[1], 15);
    // No writer makes it; the worker answers it all the same.
    W::Id(ring, kGfxCmdRecoverInvalidState);
    W::Pointer(ring, &recovered);
    ring.WriteSubmitData();
    ASSERT_TRUE(worker.WaitDone());
    EXPECT_EQ(recovered, 1);
    W::CaptureScreenshot(ring, 0, 0, 2, 2, pixels, &captured);
    ASSERT_TRUE(worker.WaitDone());
    EXPECT_EQ(captured, 1);
    W::ReadbackImage(ring, *reinterpret_cast<ImageDescription*>(pixels), 0, 0, 1, 1, 0, 0, &readBack);
    ASSERT_TRUE(worker.WaitDone());
    EXPECT_EQ(readBack, 1);
    W::Spare143(ring, 7);
    ASSERT_TRUE(worker.WaitDone());
    W::TakeThreadOwnership(ring);
    ASSERT_TRUE(worker.WaitDone());
    W::GiveUpThreadOwnership(ring);
    ASSERT_TRUE(worker.WaitDone());
    W::ComputeSpare164(ring, 1, 2, 3);
    ASSERT_TRUE(worker.WaitDone());
    ASSERT_TRUE(probe.Sync());
    int finished = probe.device->finished.load();

    probe.device->finishDelayMs = 50;
    ASSERT_TRUE(probe.Sync());
    EXPECT_EQ(probe.device->finished.load(), finished + 1) << "a wait returned on a signal given twice";
    probe.device->DestroyGpuProgram(program);
}

TEST(GfxDeviceWorker, APresentSignalsOnlyWhenItsFlagAsks)
{
    ClientOnProbe probe(true);
    ThreadedStreamBuffer& ring = probe.Ring();
    W::PresentFrame(ring, false, nullptr, 1);
    W::PresentFrame(ring, true, nullptr, 2);
    ASSERT_TRUE(probe.Sync());
    ASSERT_TRUE(probe.Worker().WaitForPresent());
    EXPECT_EQ(probe.device->presented.load(), 2);

    // Were the first present to have signalled too, this wait would not wait for the slow
    // present.
    probe.device->presentDelayMs = 50;
    W::PresentFrame(ring, true, nullptr, 3);
    ASSERT_TRUE(probe.Worker().WaitForPresent());
    EXPECT_EQ(probe.device->presented.load(), 3);
}

TEST(GfxDeviceWorker, AFenceThePassedWorkerHasPassedReturnsAtOnceALaterOneWhenItIsPassed)
{
    ClientOnProbe probe(true);
    ThreadedStreamBuffer& ring = probe.Ring();
    W::InsertCPUFence(ring);
    ASSERT_TRUE(probe.Sync());
    // A thousand waits for passed fences take no sleep of a millisecond each.
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 500; ++i)
    {
        probe.Worker().WaitForFence(1);
        probe.Worker().WaitForFence(0);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));

    // The worker stops at a gate before the second fence.
    probe.device->gateClosed = true;
    W::SetStereoTarget(ring, 1);
    W::InsertCPUFence(ring);
    std::atomic<int64_t> opened{0};
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        opened = std::chrono::steady_clock::now().time_since_epoch().count();
        probe.device->gateClosed = false;
    });
    probe.Worker().WaitForFence(2);
    int64_t returned = std::chrono::steady_clock::now().time_since_epoch().count();
    opener.join();
    ASSERT_NE(opened.load(), 0) << "returned before the worker passed the fence";
    EXPECT_EQ(probe.Worker().GetCPUFenceCounter(), 2u);
    // About a millisecond's sleep at a time; generous for a loaded machine.
    EXPECT_LT(returned - opened.load(), std::chrono::nanoseconds(std::chrono::milliseconds(100)).count());
}

TEST(GfxDeviceWorker, DeviceObjectsLandInTheirClientObjectsBeforeTheNextCommandUsesThem)
{
    ClientOnProbe probe(true);
    ThreadedStreamBuffer& ring = probe.Ring();
    ClientRenderState state;
    state.SetDescription(GfxRasterState{1, 0.5f, 0.25f});
    ClientRenderSurface* surface = NewClientDeviceObject<ClientRenderSurface>();
    W::CreateRasterState(ring, &state);
    W::SetRasterState(ring, &state);
    W::CreateRenderColorSurface(ring, surface, 5, 64, 64, 1, kTexDim2D, 0, 0, 0);
    W::SetRenderTargets(ring, 1, &surface, nullptr, 0, kCubeFaceUnknown);
    W::DestroyRenderSurface(ring, surface);
    ASSERT_TRUE(probe.Sync());
    ASSERT_NE(state.deviceState, nullptr);
    ASSERT_EQ(probe.Calls().Count("SetRasterState"), 1);
    EXPECT_EQ(probe.Calls().Calls("SetRasterState")[0].Pointer(0), state.deviceState);
    ASSERT_EQ(probe.Calls().Count("CreateRenderColorSurface"), 1);
    const void* created = probe.Calls().Calls("CreateRenderColorSurface")[0].Pointer(8);
    GfxCall targets = probe.Calls().Calls("SetRenderTargets")[0];
    const void* bound;
    std::memcpy(&bound, targets.Bytes(1), sizeof(bound));
    EXPECT_EQ(bound, created);
    EXPECT_EQ(probe.Calls().Calls("DestroyRenderSurface")[0].Pointer(0), created);
}

TEST(GfxDeviceWorker, NullClientSurfacesBindTheBackBuffersSurfaces)
{
    ClientOnProbe probe(true);
    ThreadedStreamBuffer& ring = probe.Ring();
    RenderSurfaceBase backColor, backDepth;
    ASSERT_TRUE(probe.Sync());
    probe.device->SetBackBufferColorSurface(&backColor);
    probe.device->SetBackBufferDepthSurface(&backDepth);
    // A client surface whose device surface was never made counts as none.
    ClientRenderSurface unmade;
    ClientRenderSurface* colors[2] = {nullptr, &unmade};
    W::SetRenderTargets(ring, 2, colors, nullptr, 0, kCubeFaceUnknown);
    ASSERT_TRUE(probe.Sync());
    GfxCall call = probe.Calls().Calls("SetRenderTargets").back();
    RenderSurfaceBase* bound[2];
    ASSERT_EQ(call.ByteCount(1), sizeof(bound));
    std::memcpy(bound, call.Bytes(1), sizeof(bound));
    EXPECT_EQ(bound[0], &backColor);
    EXPECT_EQ(bound[1], &backColor);
    EXPECT_EQ(call.Pointer(2), &backDepth);
    probe.device->SetBackBufferColorSurface(nullptr);
    probe.device->SetBackBufferDepthSurface(nullptr);
}

TEST(GfxDeviceWorker, CommandsWithNothingToDoReadTheirWholeRecordAndCallNothing)
{
    ClientOnProbe probe(true);
    ThreadedStreamBuffer& ring = probe.Ring();
    uint8_t data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // No data size: no data follows, and the device gets none.
    W::Spare111(ring, 3, 1, 2, 3, data, 0, 9);
    // Combiners the device never made: the stages are read and nothing is set.
    ClientTextureCombiners combiners;
    combiners.stageCount = 2;
    TextureStageRecord stages[2];
    Vector4f colors[2];
    W::SetTextureCombiners(ring, &combiners, stages, colors);
    W::SetViewport(ring, 4, 3, 2, 1);
    ASSERT_TRUE(probe.Sync());
    EXPECT_EQ(probe.device->spare111Data, nullptr);
    EXPECT_EQ(probe.Calls().Count("SetTextureCombinersThreadable"), 0);
    ASSERT_EQ(probe.Calls().Count("SetViewport"), 1);
    EXPECT_EQ(probe.Calls().Calls("SetViewport")[0].Int(0), 4) << "the stream is still in step";
}

TEST(GfxDeviceWorker, MoreThanSixteenComputeBuffersAreRefusedAndTheStreamStaysInStep)
{
    LogRecorder log;
    ClientOnProbe probe(true);
    ThreadedStreamBuffer& ring = probe.Ring();
    std::vector<ClientComputeBuffer*> buffers;
    for (int i = 0; i < 17; ++i)
        buffers.push_back(NewClientDeviceObject<ClientComputeBuffer>());
    W::CreateComputeConstantBuffers(ring, 17, buffers.data());
    W::DestroyComputeConstantBuffers(ring, 17, buffers.data());
    W::SetViewport(ring, 4, 3, 2, 1);
    ASSERT_TRUE(probe.Sync());
    EXPECT_EQ(probe.Calls().Count("CreateComputeConstantBuffers"), 0);
    EXPECT_EQ(probe.Calls().Count("DestroyComputeConstantBuffers"), 0);
    EXPECT_EQ(log.CountContaining("at most 16"), 2) << log.Texts();
    EXPECT_EQ(probe.Calls().Count("SetViewport"), 1);
}

TEST(GfxDeviceWorker, ADeviceWithoutAWorkerGetsTheCapabilitiesInOneReplyBlock)
{
    ClientOnProbe probe(true);
    dynamic_array<uint8_t> reply;
    W::RequestCapabilities(probe.Ring(), reply);
    ASSERT_EQ(reply.size(), (size_t)kGfxCapabilitiesReplySize);
    const uint8_t* caps = reinterpret_cast<const uint8_t*>(&gGraphicsCaps) + kGfxCapabilitiesReplyOffset;
    EXPECT_EQ(std::memcmp(reply.data(), caps, reply.size()), 0);
    EXPECT_TRUE(probe.Sync()) << "the exchange left the stream in step";
}

// An identifier the worker does not know: the rest of the ring cannot be followed. Nothing
// more is performed, a waiting client is released with an error, and the writer never waits
// for room again.
TEST(GfxDeviceWorker, AnUnknownIdentifierStopsTheStreamAndReleasesTheClient)
{
    for (int32_t id : {10000, 10002, 10125, 10164})
    {
        SCOPED_TRACE(id);
        LogRecorder log;
        {
            ClientOnProbe probe(true, 4096);
            ThreadedStreamBuffer& ring = probe.Ring();
            W::SetViewport(ring, 1, 2, 3, 4);
            W::Id(ring, (GfxCommandId)id);
            W::SetWorldMatrix(ring, Matrix4x4f());
            EXPECT_FALSE(probe.Sync()) << "released, not hung";
            EXPECT_EQ(log.CountContaining("Gfx command not handled: " + std::to_string(id) + " (Last command: 10025)"), 1)
                << log.Texts();
            EXPECT_EQ(probe.Names(), (std::vector<std::string>{"GiveUpThreadOwnership", "TakeThreadOwnership",
                                                                "SetOnWorkerThread", "SetViewport"}));
            EXPECT_EQ(GfxDeviceWorker::GetLastCommandId(), id);
            // Many rings' worth: the worker consumes what is published.
            for (int i = 0; i < 1000; ++i)
            {
                W::SetWorldMatrix(ring, Matrix4x4f());
                ring.WriteSubmitData();
            }
            EXPECT_FALSE(probe.Worker().WaitForPresent());
            probe.Worker().WaitForFence(5);
        }
        EXPECT_GE(log.CountContaining("out of step"), 3) << log.Texts();
    }
}

namespace
{
std::atomic<int> s_WorkerSkinRuns{0};
std::atomic<int> s_WorkerSkinReleases{0};

void SlowWorkerSkinRun(SkinJob& job)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    float written[3] = {7, 8, 9};
    std::memcpy(job.destination, written, sizeof(written));
    ++s_WorkerSkinRuns;
    g_SlowJobFinished = true;
}

void CountWorkerSkinRelease(SkinJob&)
{
    ++s_WorkerSkinReleases;
}
} // namespace

// The worker's skinning pass: jobs on the job scheduler into the mapped device buffers;
// the end waits for them, then unmaps every buffer and releases every record. A job whose
// buffer cannot be mapped, or beyond the pass's count, is released without running.
TEST(GfxDeviceWorker, SkinningJobsRunOnTheSchedulerAndTheEndWaitsReleasesAndUnmaps)
{
    CreateJobScheduler();
    SkinJobRoutines saved = GetSkinJobRoutines();
    SetSkinJobRoutines({SlowWorkerSkinRun, CountWorkerSkinRelease});
    s_WorkerSkinRuns = 0;
    s_WorkerSkinReleases = 0;
    g_SlowJobFinished = false;
    LogRecorder log;
    {
        ClientOnProbe probe(true);
        ThreadedStreamBuffer& ring = probe.Ring();
        float positions[6] = {};
        VertexBufferData data = PositionsOnly(positions, 2);
        ClientVBOCell* cells[3];
        for (int i = 0; i < 3; ++i)
        {
            cells[i] = NewClientDeviceObject<ClientVBOCell>();
            W::CreateVBO(ring, cells[i]);
            // The last buffer's stream cannot be mapped.
            W::SetVertexStreamMode(ring, cells[i], 0, i < 2 ? kStreamModeDynamic : kStreamModeNoAccess);
            W::UpdateVertexData(ring, cells[i], data);
        }
        SkinJob job = SkinJob::Zeroed();
        W::BeginSkinning(ring, 2);
        W::SkinMesh(ring, job, cells[0]);
        W::SkinMesh(ring, job, cells[2]);
        W::SkinMesh(ring, job, cells[1]);
        W::SkinMesh(ring, job, cells[1]);
        W::EndSkinning(ring);
        ASSERT_TRUE(probe.Sync());

        EXPECT_EQ(s_WorkerSkinRuns.load(), 2);
        EXPECT_EQ(s_WorkerSkinReleases.load(), 4) << "every record, run or not";
        EXPECT_EQ(log.CountContaining("BeginSkinning made room for 2 jobs"), 1) << log.Texts();
        for (int i = 0; i < 2; ++i)
        {
            ProbeVBO* vbo = static_cast<ProbeVBO*>(cells[i]->Get());
            EXPECT_FALSE(vbo->IsMappedVertexStream(0));
            EXPECT_TRUE(vbo->finishedAtUnmap.load()) << "unmapped while a job still ran";
            int stride;
            const float* skinned = reinterpret_cast<const float*>(vbo->GetChannelData(kShaderChannelVertex, stride));
            EXPECT_EQ(skinned[1], 8.0f);
        }
        for (ClientVBOCell* cell : cells)
            W::DeleteVBO(ring, cell);
    }
    SetSkinJobRoutines(saved);
    DestroyJobScheduler();
}
