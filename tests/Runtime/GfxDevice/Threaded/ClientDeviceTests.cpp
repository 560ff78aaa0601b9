// The client device as the engine sees it: created by CreateGfxDevice in front of a
// recording device, forwarding or writing every call so that the device receives the same
// calls as when it is called directly, answering getters itself, pacing frames and presents,
// handing over the device for direct use, fences, display-list recording, render states,
// combiners and surface mirrors, and statistics.

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureCombinerStage.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Program.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/GfxDevice/Threaded/ThreadedTestSupport.h"

using namespace threaded_test;

namespace
{
// A client made by device creation in front of a recording device that keeps every call.
class ClientOnRecorder
{
public:
    explicit ClientOnRecorder(int flags, GfxRendererKind kind = kGfxRendererMetal)
    {
        ConsoleCapture console;
        SetRecordingDeviceCreation(true);
        GfxDevice* device = CreateGfxDevice(kind, flags, 0, nullptr);
        SetRecordingDeviceCreation(false);
        client.reset(dynamic_cast<GfxDeviceClient*>(device));
        EXPECT_NE(client, nullptr);
        real = static_cast<RecordingGfxDevice*>(client->GetRealDevice());
        real->SetCallKeeping(RecordingGfxDevice::kKeepAllCalls);
        Sync();
        real->GetCalls().Clear();
    }
    ~ClientOnRecorder()
    {
        if (PeekGfxDevice() == client.get())
            SetGfxDevice(nullptr);
        client.reset();
        SetGfxThreadingMode(0);
    }
    // Everything written so far has reached the device.
    void Sync() { client->FinishRendering(); }
    std::vector<std::string> Names() { return real->GetCalls().NamesExcept({"FinishRendering"}); }

    std::unique_ptr<GfxDeviceClient> client;
    RecordingGfxDevice* real = nullptr;
};

// The calls as the device received them, with every argument but pointers (the device's
// own objects differ between devices).
std::vector<std::string> Signatures(const GfxCallLog& log)
{
    std::vector<std::string> lines;
    for (size_t i = 0; i < log.Size(); ++i)
    {
        GfxCall call = log[i];
        std::string line = call.Name();
        for (size_t arg = 0; arg < call.ArgCount(); ++arg)
        {
            switch (call.Kind(arg))
            {
            case kGfxArgInt:
                line += " " + std::to_string(call.Int(arg));
                break;
            case kGfxArgFloat:
                line += " " + std::to_string(call.Float(arg));
                break;
            case kGfxArgText:
                line += " '" + std::string(call.Text(arg)) + "'";
                break;
            case kGfxArgBytes:
                for (size_t b = 0; b < call.ByteCount(arg); ++b)
                    line += FormatString(" %02x", call.Bytes(arg)[b]);
                break;
            default:
                line += " *";
                break;
            }
        }
        lines.push_back(line);
    }
    return lines;
}

Matrix4x4f ClientTranslation(float x, float y, float z)
{
    Matrix4x4f matrix;
    Matrix4x4SetIdentity(matrix);
    matrix.Get(0, 3) = x;
    matrix.Get(1, 3) = y;
    matrix.Get(2, 3) = z;
    return matrix;
}

// One recorded frame, as a table of calls.
const std::vector<std::function<void(GfxDevice&)>>& FrameCalls()
{
    static const std::vector<std::function<void(GfxDevice&)>> calls = {
        [](GfxDevice& d) { d.BeginFrame(); },
        [](GfxDevice& d) { d.SetViewport(1, 2, 300, 200); },
        [](GfxDevice& d) { d.SetScissorRect(4, 5, 60, 70); },
        [](GfxDevice& d) { d.Clear(kGfxClearAll, ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f), 1.0f, 3); },
        [](GfxDevice& d) { d.DisableScissor(); },
        [](GfxDevice& d) { d.SetViewMatrix(ClientTranslation(0, 0, -5)); },
        [](GfxDevice& d) { d.SetProjectionMatrix(ClientTranslation(0.5f, 0, 0)); },
        [](GfxDevice& d) { d.SetWorldMatrix(ClientTranslation(1, 2, 3)); },
        [](GfxDevice& d) {
            GfxBlendState blend;
            blend.srcBlend = 5;
            d.SetBlendState(d.CreateBlendState(blend), 0.5f);
        },
        [](GfxDevice& d) {
            GfxDepthState depth;
            d.SetDepthState(d.CreateDepthState(depth));
        },
        [](GfxDevice& d) { d.SetWireframe(true); },
        [](GfxDevice& d) { d.SetFlipWinding(true); },
        [](GfxDevice& d) { d.SetNormalizeAndFlip(1, true); },
        [](GfxDevice& d) {
            const float color[4] = {1, 0, 0.5f, 1};
            d.SetColor(color);
        },
        [](GfxDevice& d) {
            GfxFogParams fog;
            fog.mode = kFogLinear;
            fog.start = 2.0f;
            fog.end = 9.0f;
            d.EnableFog(fog);
        },
        [](GfxDevice& d) { d.SetTextureName(42, "tex"); },
        [](GfxDevice& d) { d.ImmediateBegin(kPrimitiveTriangles); },
        [](GfxDevice& d) { d.ImmediateVertex(0, 0, 0); },
        [](GfxDevice& d) { d.ImmediateColor(1, 1, 0, 1); },
        [](GfxDevice& d) { d.ImmediateVertex(1, 0, 0); },
        [](GfxDevice& d) { d.ImmediateVertex(0, 1, 0); },
        [](GfxDevice& d) { d.ImmediateEnd(); },
        [](GfxDevice& d) { d.DisableFog(); },
        [](GfxDevice& d) { d.InsertPluginEvent(7); },
        [](GfxDevice& d) { d.EndFrame(); },
        [](GfxDevice& d) { d.PresentBackBuffer(); },
    };
    return calls;
}

void PlayFrame(GfxDevice& device)
{
    for (const auto& call : FrameCalls())
        call(device);
}
} // namespace

// Creation with and without the create-directly bit, threaded or not, with the default ring,
// for a kind that has a device and for one that has none; and the combinations refused.
TEST(GfxDeviceClient, CreationMakesTheClientAsTheFlagsAsk)
{
    struct Case
    {
        const char* name;
        GfxRendererKind kind;
        int flags;
        bool client;
        const char* logged;
        int mode;
    };
    const Case cases[] = {
        {"directly", kGfxRendererMetal, kGfxCreateDirectly | kGfxCreateThreaded, false, nullptr, 5},
        {"threaded", kGfxRendererMetal, kGfxCreateThreaded, true, "threaded=1\n", 1},
        {"unthreaded", kGfxRendererMetal, 0, true, "threaded=0\n", 2},
        {"no device", kGfxRendererNone, kGfxCreateThreaded, false, "threaded=1\n", 0},
        {"worker without thread", kGfxRendererMetal, kGfxCreateThreaded | kGfxCreateWorkerWithoutThread, false,
         nullptr, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ConsoleCapture console;
        SetGfxThreadingMode(5);
        SetRecordingDeviceCreation(true);
        std::unique_ptr<GfxDevice> device(CreateGfxDevice(c.kind, c.flags, 0, nullptr));
        SetRecordingDeviceCreation(false);
        GfxDeviceClient* client = dynamic_cast<GfxDeviceClient*>(device.get());
        EXPECT_EQ(client != nullptr, c.client);
        if (c.logged != nullptr)
        {
            EXPECT_TRUE(console.Contains(std::string("GfxDevice: creating device client; ") + c.logged))
                << console.GetText();
        }
        else
        {
            EXPECT_FALSE(console.Contains("creating device client")) << console.GetText();
        }
        EXPECT_EQ(GetGfxThreadingMode(), c.mode);
        if (client != nullptr)
        {
            EXPECT_EQ(client->GetRenderer(), kGfxRendererMetal);
            EXPECT_NE(client->GetRealDevice(), nullptr);
            if (client->IsThreaded())
            {
                EXPECT_EQ(client->GetStream(GfxDeviceClient::kRingStream).buffer.GetCurrentSize(), 8388608u);
            }
            EXPECT_FALSE(client->IsThreaded() && client->GetWorker()->GetThread() == nullptr);
        }
        if (c.name == std::string("directly"))
        {
            EXPECT_NE(device, nullptr) << "the recording device itself";
        }
        device.reset();
        SetGfxThreadingMode(0);
    }
}

// The same frame reaches the device as the same calls directly, through an unthreaded
// client and through a threaded one.
TEST(GfxDeviceClient, AFrameReachesTheDeviceAsTheSameCallsEveryWay)
{
    RecordingGfxDevice direct;
    direct.SetCallKeeping(RecordingGfxDevice::kKeepAllCalls);
    PlayFrame(direct);
    const std::vector<std::string> expected = Signatures(direct.GetCalls());
    ASSERT_GT(expected.size(), FrameCalls().size() - 1);

    for (int flags : {0, (int)kGfxCreateThreaded})
    {
        SCOPED_TRACE(flags);
        ClientOnRecorder on(flags);
        PlayFrame(*on.client);
        on.Sync();
        std::vector<std::string> received = Signatures(on.real->GetCalls());
        ASSERT_FALSE(received.empty());
        received.pop_back();
        EXPECT_EQ(received, expected);
    }
}

// Getters answer what the client was told, without asking the device.
TEST(GfxDeviceClient, GettersAnswerFromTheClient)
{
    ClientOnRecorder on(kGfxCreateThreaded);
    GfxDeviceClient& client = *on.client;
    PlayFrame(client);
    int rect[4];
    client.GetViewport(rect);
    EXPECT_EQ(std::vector<int>(rect, rect + 4), (std::vector<int>{1, 2, 300, 200}));
    client.GetScissorRect(rect);
    EXPECT_EQ(std::vector<int>(rect, rect + 4), (std::vector<int>{4, 5, 60, 70}));
    EXPECT_FALSE(client.IsScissorEnabled());
    EXPECT_TRUE(client.GetWireframe());
    EXPECT_EQ(client.GetWorldMatrix()[12], 1.0f);
    EXPECT_EQ(client.GetViewMatrix()[14], -5.0f);
    EXPECT_EQ(client.GetProjectionMatrix()[12], 0.5f);
    Matrix4x4f worldView;
    client.GetWorldViewMatrix(worldView);
    EXPECT_EQ(worldView.Get(2, 3), -2.0f) << "view (z -5) times world (z 3)";
    on.Sync();
    for (const char* query : {"GetViewport", "GetScissorRect", "IsScissorEnabled", "GetWireframe", "GetWorldMatrix",
                              "GetViewMatrix", "GetProjectionMatrix", "GetWorldViewMatrix"})
        EXPECT_EQ(on.real->GetCalls().Count(query), 0) << query;
}

// EndFrame outside a frame and an unchanged projection flip write nothing.
TEST(GfxDeviceClient, RedundantCallsWriteNothing)
{
    ClientOnRecorder on(kGfxCreateThreaded);
    on.client->EndFrame();
    on.client->SetInvertProjectionMatrix(false);
    on.Sync();
    EXPECT_TRUE(on.Names().empty()) << on.real->GetCalls().ToString();
    on.client->SetInvertProjectionMatrix(true);
    on.client->SetInvertProjectionMatrix(true);
    on.Sync();
    EXPECT_EQ(on.Names(), (std::vector<std::string>{"SetInvertProjectionMatrix"}));
}

// Two presents without a frame's start between: only the first asks the worker for the
// signal the next BeginFrame waits for.
TEST(GfxDeviceClient, OnlyTheFirstPresentBeforeAFrameAsksForASignal)
{
    GfxDeviceClient client(true, 1u << 16);
    ProbeDevice* device = new ProbeDevice();
    ASSERT_TRUE(client.StartWorker(device, false));
    client.PresentBackBuffer();
    client.PresentBackBuffer();
    EXPECT_EQ(client.GetPresentNumber(), 2);
    // The records as written: the ownership pair of the start, then the two presents.
    std::vector<GfxCmdPresent> presents;
    const ThreadedStreamBuffer& ring = client.GetStream(GfxDeviceClient::kRingStream).buffer;
    for (size_t offset = 0; offset + 12 <= 256; offset += 4)
        if (WordAt(ring, offset) == kGfxCmdPresentFrame)
            presents.push_back(ValueAt<GfxCmdPresent>(ring, offset + 4));
    ASSERT_EQ(presents.size(), 2u);
    EXPECT_EQ(presents[0].signal, 1);
    EXPECT_EQ(presents[0].presentNumber, 1);
    EXPECT_EQ(presents[1].signal, 0);
    EXPECT_EQ(presents[1].presentNumber, 2);
    for (int i = 0; i < 4; ++i)
        client.GetWorker()->ExecuteNextCommand(*client.GetWorker()->GetCurrentStream());
    EXPECT_EQ(device->presented.load(), 2);
    // One signal was given: the frame's start takes it and goes on.
    EXPECT_TRUE(client.IsPresentPending());
    client.BeginFrame();
    EXPECT_FALSE(client.IsPresentPending());
}

// Ownership taken twice and given up twice hands the device over once: the calls between
// reach it on the calling thread.
TEST(GfxDeviceClient, OnlyTheOuterOwnershipPairHandsTheDeviceOver)
{
    ClientOnRecorder on(kGfxCreateThreaded);
    GfxDeviceClient& client = *on.client;
    client.TakeThreadOwnership();
    client.TakeThreadOwnership();
    EXPECT_FALSE(client.IsSerializing());
    client.SetViewport(0, 0, 8, 8);
    client.GiveUpThreadOwnership();
    EXPECT_FALSE(client.IsSerializing());
    client.GiveUpThreadOwnership();
    EXPECT_TRUE(client.IsSerializing());
    on.Sync();
    EXPECT_EQ(on.Names(), (std::vector<std::string>{"GiveUpThreadOwnership", "TakeThreadOwnership", "SetViewport",
                                                     "GiveUpThreadOwnership", "TakeThreadOwnership"}));
}

TEST(GfxDeviceClient, FencesNotHandedOutAreRefusedAndHandedOutOnesWait)
{
    ClientOnRecorder on(kGfxCreateThreaded);
    GfxDeviceClient& client = *on.client;
    LogRecorder log;
    client.WaitOnCPUFence(client.GetNextCPUFence());
    EXPECT_EQ(log.CountContaining("CPU fence is invalid or very old!"), 1);
    const uint32_t fence = client.InsertCPUFence();
    EXPECT_EQ(fence, 1u);
    client.WaitOnCPUFence(fence);
    EXPECT_GE(client.GetWorker()->GetCPUFenceCounter(), fence);
    EXPECT_EQ(log.Count(), 1u) << log.Texts();
}

// Lights past the eighth change nothing; DisableLights blanks from its light on.
TEST(GfxDeviceClient, LightsPastTheEighthChangeNothing)
{
    ClientOnRecorder on(kGfxCreateThreaded);
    GfxDeviceClient& client = *on.client;
    BuiltinParamValues& values = client.GetBuiltinParamValues();
    for (int light = 0; light < 8; ++light)
        values.SetVectorParam(kShaderVecLightColor0 + light, Vector4f(1, 1, 1, 1));
    client.DisableLights(8);
    GfxVertexLight red;
    red.color = ColorRGBAf(1, 0, 0, 1);
    client.SetLight(8, red);
    for (int light = 0; light < 8; ++light)
        EXPECT_EQ(values.GetVectorParam(kShaderVecLightColor0 + light).y, 1.0f) << light;
    on.Sync();
    EXPECT_EQ(on.Names(), (std::vector<std::string>{"DisableLights"}));
    client.DisableLights(6);
    EXPECT_EQ(values.GetVectorParam(kShaderVecLightColor0 + 5).x, 1.0f);
    EXPECT_EQ(values.GetVectorParam(kShaderVecLightColor0 + 6).x, 0.0f);
    EXPECT_EQ(values.GetVectorParam(kShaderVecLightColor0 + 7).x, 0.0f);
}

// A recording holding a texture upload is performed once and gives no list; a replayable
// one draws with the global value of the time it is called.
TEST(GfxDeviceClient, RecordingsArePerformedAtTheirEndAndReplayWithCurrentValues)
{
    for (int flags : {0, (int)kGfxCreateThreaded})
    {
        SCOPED_TRACE(flags);
        ClientOnRecorder on(flags);
        GfxDeviceClient& client = *on.client;

        ASSERT_TRUE(client.BeginRecording());
        const uint8_t pixels[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        client.UploadTexture2D(77, kTexDim2D, pixels, 16, 2, 2, kTexFormatRGBA32, 1, 0, 0, 0, 0);
        GfxDisplayList* list = reinterpret_cast<GfxDisplayList*>(1);
        EXPECT_FALSE(client.EndRecording(&list));
        EXPECT_EQ(list, nullptr);
        on.Sync();
        EXPECT_EQ(on.real->GetCalls().Count("UploadTexture2D"), 1);

        Glintmark::PropertySheet& global = Glintmark::GetGlobalProperties();
        FastPropertyName tint("_ClientTestTint");
        global.SetFloat(tint, 0.25f);
        ColorPropertyRef color;
        color.r.propertyID = tint.index;
        color.g.value = 0.5f;
        color.b.value = 0.75f;
        color.a.value = 1.0f;
        ASSERT_TRUE(client.BeginRecording());
        client.RecordSetColor(color, nullptr);
        ASSERT_TRUE(client.EndRecording(&list));
        ASSERT_NE(list, nullptr);
        global.SetFloat(tint, 0.875f);
        list->Call();
        list->Release();
        on.Sync();
        std::vector<GfxCall> colors = on.real->GetCalls().Calls("SetColor");
        ASSERT_EQ(colors.size(), 2u);
        EXPECT_EQ(colors[0].Floats(0), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f})) << "performed at its end";
        EXPECT_EQ(colors[1].Floats(0), (std::vector<float>{0.875f, 0.5f, 0.75f, 1.0f})) << "the value of the call";
    }
}

// One state per description: the same description gives the same state and one command;
// a difference in the last compared byte makes another.
TEST(GfxDeviceClient, RenderStatesAreMadeOncePerDescription)
{
    ClientOnRecorder on(kGfxCreateThreaded);
    GfxDeviceClient& client = *on.client;
    GfxBlendState blend;
    blend.srcBlend = 2;
    DeviceBlendState* first = client.CreateBlendState(blend);
    EXPECT_EQ(client.CreateBlendState(blend), first);
    GfxBlendState last = blend;
    reinterpret_cast<uint8_t*>(&last)[sizeof(GfxBlendState) - 1] = 1;
    DeviceBlendState* other = client.CreateBlendState(last);
    EXPECT_NE(other, first);
    GfxRasterState raster;
    EXPECT_EQ(client.CreateRasterState(raster), client.CreateRasterState(raster));
    on.Sync();
    EXPECT_EQ(on.real->GetCalls().Count("CreateBlendState"), 2);
    EXPECT_EQ(on.real->GetCalls().Count("CreateRasterState"), 1);
    client.SetBlendState(first, 0.5f);
    on.Sync();
    ASSERT_EQ(on.real->GetCalls().Calls("SetBlendState").size(), 1u);
    EXPECT_NE(on.real->GetCalls().Calls("SetBlendState")[0].Pointer(0), nullptr) << "the device's state";
}

TEST(GfxDeviceClient, CombinersBeyondTheTextureUnitsAreRefused)
{
    ClientOnRecorder on(kGfxCreateThreaded);
    std::vector<Glintmark::TextureBinding> stages((size_t)gGraphicsCaps.maxTexUnits + 1);
    EXPECT_EQ(on.client->CreateTextureCombiners((int)stages.size(), stages.data(), nullptr, false, false), nullptr);
    on.Sync();
    EXPECT_TRUE(on.Names().empty()) << on.real->GetCalls().ToString();
    TextureCombiners* two = on.client->CreateTextureCombiners(2, stages.data(), nullptr, false, false);
    EXPECT_NE(two, nullptr);
    on.client->DeleteTextureCombiners(two);
    EXPECT_EQ(two, nullptr);
    on.Sync();
    EXPECT_EQ(on.Names(), (std::vector<std::string>{"IsCombinerStageSupported", "IsCombinerStageSupported",
                                                     "CreateTextureCombiners", "DeleteTextureCombiners"}));
}

// Colour and depth of different sizes are reported and bound all the same; the back
// buffer's colour is not compared.
TEST(GfxDeviceClient, MismatchedTargetSizesAreReportedAndBound)
{
    ClientOnRecorder on(kGfxCreateThreaded);
    GfxDeviceClient& client = *on.client;
    RenderSurfaceBase* color = client.CreateRenderColorSurface(0, 256, 256, 1, kTexDim2D, 0, 0, 0);
    RenderSurfaceBase* depth = client.CreateRenderDepthSurface(0, 128, 128, 1, kTexDim2D, 2, 0);
    {
        LogRecorder log;
        client.SetRenderTargets(1, &color, depth, 0, kCubeFaceUnknown);
        EXPECT_EQ(log.CountContaining("Dimensions of color surface does not match dimensions of depth surface"), 1);
        EXPECT_EQ(client.GetActiveRenderColorSurface(0), color);
        EXPECT_EQ(client.GetActiveRenderDepthSurface(), depth);
        RenderSurfaceBase* backBuffer = client.GetBackBufferColorSurface();
        client.SetRenderTargets(1, &backBuffer, depth, 0, kCubeFaceUnknown);
        EXPECT_EQ(log.Count(), 1u) << log.Texts();
    }
    on.Sync();
    std::vector<GfxCall> bound = on.real->GetCalls().Calls("SetRenderTargets");
    ASSERT_EQ(bound.size(), 2u);
    // The first binding named the device's surfaces the mirrors hold.
    RenderSurfaceBase* deviceColor = static_cast<ClientRenderSurface*>(color)->deviceSurface;
    ASSERT_NE(deviceColor, nullptr);
    RenderSurfaceBase* boundColor;
    std::memcpy(&boundColor, bound[0].Bytes(1), sizeof(boundColor));
    EXPECT_EQ(boundColor, deviceColor);
    EXPECT_EQ(bound[0].Pointer(2), static_cast<ClientRenderSurface*>(depth)->deviceSurface);
    RenderSurfaceBase* none = nullptr;
    client.DestroyRenderSurface(none);
    EXPECT_EQ(none, nullptr);
    // Bound, used while the statistics run, then destroyed: nothing marks it afterwards.
    client.BeginFrameStats();
    client.SetRenderTargets(1, &color, depth, 0, kCubeFaceUnknown);
    client.Clear(kGfxClearAll, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
    EXPECT_EQ(static_cast<ClientRenderSurface*>(color)->useState, ClientRenderSurface::kCleared);
    client.DestroyRenderSurface(color);
    client.DestroyRenderSurface(depth);
    EXPECT_EQ(color, nullptr);
    EXPECT_EQ(client.GetActiveRenderColorSurface(0), nullptr);
    EXPECT_EQ(client.GetActiveRenderDepthSurface(), nullptr);
    RenderSurfaceBase* backBuffer = client.GetBackBufferColorSurface();
    client.SetRenderTargets(1, &backBuffer, nullptr, 0, kCubeFaceUnknown);
    client.PrepareDrawState(false);
    client.EndFrameStats();
    on.Sync();
    EXPECT_EQ(on.real->GetCalls().Count("DestroyRenderSurface"), 2);
}

// Which units generate coordinates from positions or normals, by the modes set; nothing
// while a vertex program is active; combiners clear the units past their stages.
TEST(GfxDeviceClient, TextureGenerationMasksFollowTheModes)
{
    ClientOnRecorder on(kGfxCreateThreaded);
    GfxDeviceClient& client = *on.client;
    Matrix4x4f identity;
    Matrix4x4SetIdentity(identity);
    client.SetTextureTransform(3, kTexDim2D, kTexGenObject, true, identity.m_Data);
    EXPECT_TRUE(client.TexGenNeedsPosition(3));
    EXPECT_FALSE(client.TexGenNeedsNormal(3));
    EXPECT_TRUE(client.AnyTexGenNeedsPosition());
    client.SetTextureTransform(3, kTexDim2D, kTexGenDisabled, true, identity.m_Data);
    EXPECT_FALSE(client.TexGenNeedsPosition(3));
    EXPECT_FALSE(client.AnyTexGenNeedsPosition());

    client.SetTextureTransform(1, kTexDim2D, kTexGenSphereMap, true, identity.m_Data);
    client.SetTextureTransform(2, kTexDim2D, kTexGenEyeLinear, true, identity.m_Data);
    client.SetTextureTransform(31, kTexDim2D, kTexGenCubeNormal, true, identity.m_Data);
    EXPECT_TRUE(client.TexGenNeedsNormal(1));
    EXPECT_TRUE(client.TexGenNeedsPosition(2));
    EXPECT_TRUE(client.TexGenNeedsNormal(31));
    const uint8_t vertexProgram[kShaderTypeCount] = {0, 1, 0, 0, 0, 0};
    client.StagesSetByList(vertexProgram);
    EXPECT_FALSE(client.TexGenNeedsNormal(1));
    EXPECT_FALSE(client.TexGenNeedsPosition(2));
    EXPECT_FALSE(client.AnyTexGenNeedsPosition());
    EXPECT_FALSE(client.AnyTexGenNeedsNormal());
    const uint8_t none[kShaderTypeCount] = {};
    client.StagesSetByList(none);

    Glintmark::TextureBinding stages[2];
    TextureCombiners* combiners = client.CreateTextureCombiners(2, stages, nullptr, false, false);
    ASSERT_NE(combiners, nullptr);
    client.SetTextureCombiners(combiners, nullptr);
    EXPECT_FALSE(client.TexGenNeedsPosition(2));
    EXPECT_FALSE(client.TexGenNeedsNormal(31));
    EXPECT_FALSE(client.AnyTexGenNeedsPosition());
    client.DeleteTextureCombiners(combiners);
    on.Sync();
    EXPECT_EQ(on.real->GetCalls().Count("SetTextureCombinersThreadable"), 1);
}

// Shaders bound from the main thread: the worker lays out a list not prepared yet, the
// device gets the variant's program, and the stages it holds count as active.
TEST(GfxDeviceClient, ShadersFromTheMainThreadReachTheDeviceWithTheirStages)
{
    ClientOnRecorder on(kGfxCreateThreaded, kGfxRendererOpenGLES30);
    GfxDeviceClient& client = *on.client;
    ASSERT_EQ(PeekGfxDevice(), &client);
    Glintmark::SubProgram variant("!!GLES3 void main() {}", nullptr);
    ASSERT_NE(variant.GetGpuProgram(), nullptr);
    variant.GetParams(kFogDisabled).AddVectorParam(0, kShaderParamFloat, 4, "_ClientTestVector", -1, nullptr);
    on.Sync();
    on.real->GetCalls().Clear();
    EXPECT_FALSE(client.IsShaderActive(kShaderVertex));
    Glintmark::SubProgram* stages[kShaderTypeCount] = {nullptr, &variant};
    client.SetShadersMainThread(stages, nullptr);
    EXPECT_TRUE(client.IsShaderActive(kShaderVertex));
    EXPECT_TRUE(client.IsShaderActive(kShaderFragment));
    EXPECT_FALSE(client.IsShaderActive(kShaderGeometry));
    on.Sync();
    EXPECT_EQ(on.Names(), (std::vector<std::string>{"CreateShaderParameters", "SetShadersThreadable"}));
    std::vector<GfxCall> bound = on.real->GetCalls().Calls("SetShadersThreadable");
    ASSERT_EQ(bound.size(), 1u);
    // The channels, then program, list and values of each stage.
    EXPECT_EQ(bound[0].Pointer(1 + 3 * kShaderVertex), variant.GetGpuProgram());
    EXPECT_EQ(bound[0].Pointer(1 + 3 * kShaderFragment), nullptr);
    on.real->GetCalls().Clear();
    client.SetShadersMainThread(stages, nullptr);
    on.Sync();
    EXPECT_EQ(on.Names(), (std::vector<std::string>{"SetShadersThreadable"})) << "laid out once";
}

// The client's counters are those the worker copied at the request before, and its frame
// time leaves out its waits for room in the ring.
TEST(GfxDeviceClient, StatisticsComeFromThePreviousRequestAndLeaveOutRingWaits)
{
    GfxDeviceClient client(true, 4096);
    ProbeDevice* device = new ProbeDevice();
    ASSERT_TRUE(client.StartWorker(device, true));
    client.AddBatchingStats(30, 20, 3);
    client.SynchronizeStats();
    client.FinishRendering();
    EXPECT_EQ(client.GetFrameStats().GetCounters().batchedDrawCalls, 0) << "nothing copied before the request";
    client.SynchronizeStats();
    EXPECT_EQ(client.GetFrameStats().GetCounters().batchedDrawCalls, 3);
    EXPECT_EQ(client.GetFrameStats().GetCounters().batchedTriangles, 30);

    device->gateClosed = true;
    client.BeginFrameStats();
    const auto start = std::chrono::steady_clock::now();
    std::thread opener([device] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        device->gateClosed = false;
    });
    client.SetStereoTarget(1);
    // Far more than the ring holds while the worker is held.
    for (int i = 0; i < 400; ++i)
        client.SetWorldMatrix(ClientTranslation((float)i, 0, 0));
    client.EndFrameStats();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    opener.join();
    client.FinishRendering();
    EXPECT_GE(elapsed, 0.15);
    EXPECT_LT(client.GetFrameStats().GetFrameCPUTime(), elapsed - 0.1);
}

// Without a worker of its own nothing can answer a synchronous call: it is reported and
// answers its default at once.
TEST(GfxDeviceClient, WithoutALocalWorkerSynchronousCallsAnswerTheirDefaults)
{
    std::vector<uint8_t> block(1u << 16);
    GfxDeviceClient client(true, true, (uint32_t)block.size(), block.data());
    LogRecorder log;
    uint8_t pixels[16] = {};
    EXPECT_FALSE(client.CaptureScreenshot(0, 0, 2, 2, pixels));
    client.FinishRendering();
    EXPECT_EQ(client.Spare110(1, 2, 3, 4, 5, 6), std::make_pair(1, 1));
    GpuProgramCreateResult result;
    EXPECT_EQ(client.CreateGpuProgram("!!GLES3", result), nullptr);
    EXPECT_EQ(log.CountContaining("needs a worker of its own"), 4) << log.Texts();
}

// Forwarded compute calls carry at most 16 buffers; more are refused with nothing made.
TEST(GfxDeviceClient, MoreThanSixteenComputeBuffersAreRefused)
{
    ClientOnRecorder on(0);
    uint32_t sizes[17];
    ComputeBufferHandle buffers[17] = {};
    for (int i = 0; i < 17; ++i)
        sizes[i] = 16u * (uint32_t)(i + 1);
    LogRecorder log;
    on.client->CreateComputeConstantBuffers(17, sizes, buffers);
    EXPECT_EQ(log.CountContaining("refused: 17 buffers, at most 16"), 1);
    EXPECT_EQ(buffers[0], 0);
    on.client->CreateComputeConstantBuffers(2, sizes, buffers);
    EXPECT_NE(buffers[0], 0);
    on.client->DestroyComputeConstantBuffers(2, buffers);
    EXPECT_EQ(buffers[0], 0);
    EXPECT_EQ(on.Names(), (std::vector<std::string>{"CreateComputeConstantBuffers", "DestroyComputeConstantBuffers"}));
}
