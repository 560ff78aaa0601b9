// Display lists recorded by a client: played from the ring on the worker's thread or at once
// on the calling thread, nested, with their patched values brought up to date at every call,
// and leaving fog and shader stages behind on the client.

#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/GfxDevice/Threaded/ThreadedDisplayList.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/GfxDevice/Threaded/ThreadedTestSupport.h"

using namespace threaded_test;
namespace W = GfxCommandWriter;

namespace
{
// Gives the buffer that Record fills. It is one stream per client, so two recordings cannot be
// open at the same time.
ClientCommandStream& Recording(GfxDeviceClient& client)
{
    return client.GetStream(GfxDeviceClient::kRecordingStream);
}

// What the client does around a recording: calls go to the recording buffer while body
// runs, then the list is made from it and the buffer is ready for the next recording.
template <class Body>
ThreadedDisplayList* Record(GfxDeviceClient& client, Body body)
{
    // Kept because a client that calls the device directly does not serialize, yet must do so
    // during the recording; otherwise body's calls would not end up in the buffer as commands.
    bool serializing = client.IsSerializing();
    client.SetCurrentStream(GfxDeviceClient::kRecordingStream);
    client.SetSerialize(true);
    ClientCommandStream& recording = Recording(client);
    body(recording);
    // The end command goes in before the size is read below, so it is part of the bytes the list
    // is made from, even when body wrote nothing.
    W::EndDisplayList(recording.buffer);
    // The stream itself is passed along with the bytes because it carries what body noted beside
    // them: patches, the fog position and the stage flags.
    ThreadedDisplayList* list = new ThreadedDisplayList(client, recording.buffer.GetBuffer(),
                                                        recording.buffer.GetCurrentSize(), recording);
    // Has to follow the making of the list, which still reads the bytes and the notes of this
    // recording.
    recording.ResetRecording();
    client.SetCurrentStream(GfxDeviceClient::kRingStream);
    // Restores the saved value instead of a fixed one: a threaded client goes on writing to the
    // ring, a direct one goes back to calling the device.
    client.SetSerialize(serializing);
    return list;
}

// The client with its worker on a thread, or calling the device directly and playing lists
// on the calling thread.
class ListClient
{
public:
    // Only one of the two setups is built. The threaded one takes client and device from
    // ClientOnProbe; the direct one starts the client's worker on a ProbeDevice with false, so no
    // thread runs and the test's own thread does the playing.
    explicit ListClient(bool threaded) : m_Threaded(threaded)
    {
        if (threaded)
            m_Probe.reset(new ClientOnProbe(true));
        else
        {
            m_Direct.reset(new GfxDeviceClient(false, 0));
            m_Device = new ProbeDevice();
            m_Direct->GetWorker()->Start(m_Device, false);
        }
    }
    GfxDeviceClient& Client() { return m_Threaded ? m_Probe->client : *m_Direct; }
    ProbeDevice& Device() { return m_Threaded ? *m_Probe->device : *m_Device; }
    // Everything written so far has been performed.
    void Sync()
    {
        // Without a thread there is nothing to wait for, since a call has been performed when it
        // returns. A failed ASSERT_TRUE leaves Sync but not the test that called it.
        if (m_Threaded)
        {
            ASSERT_TRUE(m_Probe->Sync());
        }
    }
    // FinishRendering is left out of the names, so the same expected list serves both kinds of
    // client.
    std::vector<std::string> Names() { return Device().GetCalls().NamesExcept({"FinishRendering"}); }

private:
    bool m_Threaded;
    std::unique_ptr<ClientOnProbe> m_Probe;
    std::unique_ptr<GfxDeviceClient> m_Direct;
    // Set only in the direct setup; Device() reads it only there and otherwise goes through
    // m_Probe.
    ProbeDevice* m_Device = nullptr;
};

// The parameter is true for a client with a worker thread and false for one that plays on the
// calling thread. Each test builds its ListClient from it, so the same expectations hold for both.
class DisplayLists : public ::testing::TestWithParam<bool>
{
};

// Patch entries name a property by its index, whereas the property sheet is asked with the
// FastPropertyName itself.
int PropertyID(const char* name)
{
    return FastPropertyName(name).index;
}
} // namespace

TEST_P(DisplayLists, AListThatCallsAnotherPlaysItThenTheCallersRestThenWhatFollows)
{
    ListClient lists(GetParam());
    GfxDeviceClient& client = lists.Client();
    // Recorded before outer and not inside its body: a nested Record would reset the shared
    // recording stream and switch the client back to the ring halfway through the outer recording.
    ThreadedDisplayList* inner = Record(client, [](ClientCommandStream& r) { W::SetViewport(r.buffer, 1, 1, 1, 1); });
    ThreadedDisplayList* outer = Record(client, [&](ClientCommandStream& r) {
        W::SetScissorRect(r.buffer, 2, 2, 2, 2);
        inner->Call();
        W::DisableScissor(r.buffer);
    });
    EXPECT_EQ(inner->GetRefCount(), 2) << "the recording holds the list it calls";
    // From here on the log holds only what playing the lists does, in this test and in those
    // below.
    lists.Device().GetCalls().Clear();
    for (int round = 0; round < 2; ++round)
    {
        outer->Call();
        // A marker behind the list. It shows that the worker finds its way back to the ring after
        // the list; the direct client has no ring to write to, so the device is called at once.
        if (client.IsSerializing())
            W::SetWireframe(client.GetStream(GfxDeviceClient::kRingStream).buffer, true);
        else
            lists.Device().SetWireframe(true);
    }
    lists.Sync();
    // The inner list's viewport stands between the outer list's two scissor calls, and the marker
    // follows at the end. Two rounds give these four names twice, eight in all.
    std::vector<std::string> once = {"SetScissorRect", "SetViewport", "DisableScissor", "SetWireframe"};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(lists.Names(), twice);
    GfxDeviceWorker& worker = *client.GetWorker();
    // Depth 0 and the main stream as the current one show that both list levels were left again.
    EXPECT_EQ(worker.GetDepth(), 0);
    EXPECT_EQ(worker.GetCurrentStream(), worker.GetMainStream());
    // Played twice from the outer list, the inner list still has its two holders.
    EXPECT_EQ(inner->GetRefCount(), 2);
    // The last reference to outer goes, and with it the hold its recording had on inner, so the
    // count falls from 2 to the test's own 1.
    outer->Release();
    EXPECT_EQ(inner->GetRefCount(), 1);
    inner->Release();
}

TEST_P(DisplayLists, AnEmptyListChangesNothing)
{
    ListClient lists(GetParam());
    GfxDeviceClient& client = lists.Client();
    GfxFogParams fog;
    // A mode that the call could disturb; it is read back from the client at the end.
    fog.mode = kFogLinear;
    client.SetFogParams(fog);
    ThreadedDisplayList* empty = Record(client, [](ClientCommandStream&) {});
    lists.Device().GetCalls().Clear();
    empty->Call();
    lists.Sync();
    EXPECT_EQ(lists.Names(), std::vector<std::string>{});
    EXPECT_EQ(client.GetWorker()->GetDepth(), 0);
    EXPECT_EQ(client.GetWorker()->GetCurrentStream(), client.GetWorker()->GetMainStream());
    EXPECT_EQ(client.GetFogParams().mode, kFogLinear);
    empty->Release();
}

TEST_P(DisplayLists, AListCallAtTheFifthLevelIsRefused)
{
    LogRecorder log;
    ListClient lists(GetParam());
    GfxDeviceClient& client = lists.Client();
    // List k sets viewport k, then calls list k-1.
    std::vector<ThreadedDisplayList*> chain;
    // Record runs the body before push_back adds the new list, so chain.back() inside the body is
    // list k-1. For k = 1 the chain is empty and the list holds just its viewport.
    for (int k = 1; k <= 5; ++k)
        chain.push_back(Record(client, [&](ClientCommandStream& r) {
            W::SetViewport(r.buffer, k, 0, 0, 0);
            if (!chain.empty())
                chain.back()->Call();
        }));
    lists.Device().GetCalls().Clear();
    chain.back()->Call();
    lists.Sync();
    std::vector<GfxCall> viewports = lists.Device().GetCalls().Calls("SetViewport");
    // List 5 is level one, so the viewports come as 5, 4, 3, 2. List 2 plays at level four, and
    // its call of list 1 would be the fifth, so 1 is absent and 2 is the last value.
    ASSERT_EQ(viewports.size(), 4u) << "four levels played";
    EXPECT_EQ(viewports.back().Int(0), 2);
    EXPECT_EQ(log.CountContaining("lists nest at most 4 deep"), 1) << log.Texts();
    EXPECT_EQ(client.GetWorker()->GetDepth(), 0);
    // Goes from the outermost list inwards, so each list has given up its hold on the next one
    // before the test gives up its own.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->Release();
}

TEST_P(DisplayLists, AnUnknownIdentifierInAListDropsTheListAndItsCallerGoesOn)
{
    LogRecorder log;
    ListClient lists(GetParam());
    GfxDeviceClient& client = lists.Client();
    ThreadedDisplayList* broken = Record(client, [](ClientCommandStream& r) {
        W::SetViewport(r.buffer, 1, 0, 0, 0);
        // Writes a bare identifier that the worker has no handling for. Viewport 2 behind it is
        // there to show whether the rest of the list is still played.
        W::Id(r.buffer, (GfxCommandId)10002);
        W::SetViewport(r.buffer, 2, 0, 0, 0);
    });
    ThreadedDisplayList* caller = Record(client, [&](ClientCommandStream& r) {
        broken->Call();
        W::SetViewport(r.buffer, 3, 0, 0, 0);
    });
    lists.Device().GetCalls().Clear();
    caller->Call();
    lists.Sync();
    std::vector<GfxCall> viewports = lists.Device().GetCalls().Calls("SetViewport");
    ASSERT_EQ(viewports.size(), 2u);
    // Viewport 1 was played before the unknown identifier, 2 was dropped with the rest of the
    // list, and 3 comes from the caller, which goes on after the broken list.
    EXPECT_EQ(viewports[0].Int(0), 1);
    EXPECT_EQ(viewports[1].Int(0), 3);
    EXPECT_EQ(log.CountContaining("Gfx command not handled: 10002"), 1) << log.Texts();
    // The damage stays within the list: the worker's reading of the ring itself is not taken to
    // have lost its place.
    EXPECT_FALSE(client.GetWorker()->IsOutOfStep());
    caller->Release();
    broken->Release();
}

// Values read from the global properties while recording are patched: every call replays
// the values as they are now. A 64-byte value takes the array only when it holds a whole
// matrix, else the identity.
TEST_P(DisplayLists, PatchedValuesAreTheCurrentOnesAtEveryCall)
{
    ListClient lists(GetParam());
    GfxDeviceClient& client = lists.Client();
    Glintmark::PropertySheet& global = Glintmark::GetGlobalProperties();
    int colorID = PropertyID("_ListTestColor");
    int matrixID = PropertyID("_ListTestMatrix");
    global.SetVector(FastPropertyName("_ListTestColor"), Vector4f(1, 2, 3, 4));
    ThreadedDisplayList* list = Record(client, [&](ClientCommandStream& r) {
        // Nines appear in neither property value, so a patch that was not applied would show in
        // the played colour.
        const float recorded[4] = {9, 9, 9, 9};
        uint32_t colorOffset = W::SetColor(r.buffer, recorded);
        r.patches.vectors.push_back({colorID, nullptr, colorOffset});
        // Taken before the command is written, when the size is still the position of the
        // identifier; the matrix starts 4 bytes further on. Read after the write, it would point
        // behind the command.
        uint32_t matrixOffset = r.buffer.GetCurrentSize() + 4;
        W::SetProjectionMatrix(r.buffer, Matrix4x4f());
        r.patches.arrays.push_back({matrixID, nullptr, matrixOffset});
    });

    float sixteen[16];
    for (int i = 0; i < 16; ++i)
        sixteen[i] = (float)i;
    global.SetArray(FastPropertyName("_ListTestMatrix"), 16, sixteen);
    lists.Device().GetCalls().Clear();
    list->Call();
    // Changed with no Sync in between, so the worker may not have played the first call yet. The
    // first call must still show 1, 2, 3, 4: the values are taken when Call runs, not when the
    // list is played.
    global.SetVector(FastPropertyName("_ListTestColor"), Vector4f(5, 6, 7, 8));
    // Twelve floats are 48 bytes, less than the 64 of a matrix, so the second call has to play the
    // identity.
    global.SetArray(FastPropertyName("_ListTestMatrix"), 12, sixteen);
    list->Call();
    lists.Sync();
    std::vector<GfxCall> colors = lists.Device().GetCalls().Calls("SetColor");
    std::vector<GfxCall> matrices = lists.Device().GetCalls().Calls("SetProjectionMatrix");
    ASSERT_EQ(colors.size(), 2u);
    ASSERT_EQ(matrices.size(), 2u);
    EXPECT_EQ(colors[0].Floats(0), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(colors[1].Floats(0), (std::vector<float>{5, 6, 7, 8}));
    EXPECT_EQ(matrices[0].Floats(0), std::vector<float>(sixteen, sixteen + 16));
    Matrix4x4f identity;
    Matrix4x4SetIdentity(identity);
    EXPECT_EQ(matrices[1].Floats(0), std::vector<float>(identity.m_Data, identity.m_Data + 16))
        << "twelve floats are no matrix";
    list->Release();
}

// A texture patch refreshes the texture part and the matrix of a texture record; the
// identity bit of the flags stays as recorded.
TEST_P(DisplayLists, ATexturePatchKeepsTheRecordedIdentityBit)
{
    ListClient lists(GetParam());
    GfxDeviceClient& client = lists.Client();
    ClientTextureCombiners* combiners = NewClientDeviceObject<ClientTextureCombiners>();
    // One stage, so one stage record and one colour are written with the command and one record is
    // expected back.
    combiners->stageCount = 1;
    if (client.IsSerializing())
    {
        W::CreateTextureCombiners(client.GetStream(GfxDeviceClient::kRingStream).buffer, combiners, false, false);
        // Waits until the creation has been performed, so its call cannot land in the log after it
        // is cleared below.
        lists.Sync();
    }
    else
        combiners->deviceCombiners = lists.Device().CreateTextureCombiners(1, nullptr, nullptr, false, false);

    // Each value differs from the recorded stage: texture 77 against 5, 2D against 3D, no identity
    // against the identity bit. The patch keeps a pointer to this record, so it must outlive the
    // calls of the list.
    TexturePropertyRecord texture;
    texture.texture = texture.effectiveTexture = 77;
    texture.boundDimension = kTexDim2D;
    texture.identityMatrix = 0;
    Matrix4x4SetTranslate(texture.matrix, Vector3f(1, 2, 3));
    ThreadedDisplayList* list = Record(client, [&](ClientCommandStream& r) {
        TextureStageRecord stage;
        stage.textureID = 5;
        stage.flags = (uint16_t)(kTextureStageIdentityMatrix | (uint16_t)kTexDim3D);
        Vector4f color(1, 1, 1, 1);
        // The identifier at 0, the combiners at 8, the stage record at 16.
        W::SetTextureCombiners(r.buffer, combiners, &stage, &color);
        // The offset 16 holds only because this is the first command in the recording. The two
        // flags choose the parts to refresh: the texture part and the matrix.
        r.patches.textures.push_back({PropertyID("_ListTestTexture"), 0, &texture,
                                      kTexturePatchTexture | kTexturePatchMatrix, 16});
    });
    lists.Device().GetCalls().Clear();
    list->Call();
    lists.Sync();
    std::vector<GfxCall> calls = lists.Device().GetCalls().Calls("SetTextureCombinersThreadable");
    ASSERT_EQ(calls.size(), 1u);
    TextureStageRecord played;
    ASSERT_EQ(calls[0].ByteCount(1), sizeof(played));
    std::memcpy(&played, calls[0].Bytes(1), sizeof(played));
    EXPECT_EQ(played.textureID, 77u);
    EXPECT_EQ(played.GetDimension(), kTexDim2D);
    // The bit stays set although the texture says it has no identity matrix and the matrix played
    // is the translation by 1, 2, 3.
    EXPECT_TRUE(played.IsIdentityMatrix()) << "bit 8 as recorded";
    EXPECT_EQ(std::memcmp(played.matrix.m_Data, texture.matrix.m_Data, sizeof(played.matrix)), 0);
    list->Release();
    if (client.IsSerializing())
    {
        W::DeleteTextureCombiners(client.GetStream(GfxDeviceClient::kRingStream).buffer, combiners);
        lists.Sync();
    }
    else
    {
        // The device object goes first, because its address is read from the client record that is
        // freed next.
        lists.Device().DeleteTextureCombiners(combiners->deviceCombiners);
        DeleteClientDeviceObject(combiners);
    }
}

// What a list leaves on the client: its fog (disabled, enabled with the current values of
// its patches, or untouched) and its shader stages.
TEST_P(DisplayLists, ACallLeavesTheListsFogAndStagesOnTheClient)
{
    ListClient lists(GetParam());
    GfxDeviceClient& client = lists.Client();
    Glintmark::PropertySheet& global = Glintmark::GetGlobalProperties();
    int fogColorID = PropertyID("_ListTestFogColor");
    global.SetVector(FastPropertyName("_ListTestFogColor"), Vector4f(0.5f, 0.5f, 0.5f, 1));
    ThreadedDisplayList* disabling = Record(client, [](ClientCommandStream& r) {
        W::DisableFog(r.buffer);
        // The writer does not note the fog by itself, so each recording sets the position: a
        // marker for disabled, or the offset of the enabling command's values.
        r.fogCommandPosition = ClientCommandStream::kFogDisabled;
    });
    ThreadedDisplayList* untouched = Record(client, [](ClientCommandStream& r) {
        W::SetViewport(r.buffer, 1, 2, 3, 4);
        // Vertex and fragment are set and geometry is left at 0, so the checks below can tell
        // copied flags from flags that are simply all on.
        r.hasShaders = true;
        r.stageFlags[kShaderVertex] = 1;
        r.stageFlags[kShaderFragment] = 1;
    });
    ThreadedDisplayList* enabling = Record(client, [&](ClientCommandStream& r) {
        // Puts the fog command at an offset other than the start of the list.
        W::SetViewport(r.buffer, 1, 2, 3, 4);
        GfxFogParams fog;
        fog.mode = kFogExp;
        fog.density = 0.25f;
        uint32_t offset = W::EnableFog(r.buffer, fog);
        r.fogCommandPosition = (int32_t)offset;
        // The colour lies 4 bytes past the offset that EnableFog returns. Only the colour is
        // patched, so mode and density 0.25 stay as recorded.
        r.patches.vectors.push_back({fogColorID, nullptr, offset + 4});
    });

    GfxFogParams linear;
    linear.mode = kFogLinear;
    client.SetFogParams(linear);
    untouched->Call();
    EXPECT_EQ(client.GetFogParams().mode, kFogLinear);
    EXPECT_EQ(client.GetRecordingStream().stageFlags[kShaderVertex], 1);
    EXPECT_EQ(client.GetRecordingStream().stageFlags[kShaderGeometry], 0);
    disabling->Call();
    // Linear fog was still in force, so this shows a change; the enabling list then starts from
    // disabled fog.
    EXPECT_EQ(client.GetFogParams().mode, kFogDisabled);
    enabling->Call();
    EXPECT_EQ(client.GetFogParams().mode, kFogExp);
    EXPECT_EQ(client.GetFogParams().density, 0.25f);
    // Checked before any Sync: the client's own fog is brought up to date within Call, not by the
    // worker when it plays the list.
    EXPECT_EQ(client.GetFogParams().color.r, 0.5f);
    global.SetVector(FastPropertyName("_ListTestFogColor"), Vector4f(0.75f, 0, 0, 1));
    enabling->Call();
    EXPECT_EQ(client.GetFogParams().color.r, 0.75f) << "the current colour at every call";
    lists.Sync();
    disabling->Release();
    untouched->Release();
    enabling->Release();
}

// A recording takes bulk data in place whatever its size; its replay reads it so.
TEST_P(DisplayLists, ARecordingTakesBulkDataInPlace)
{
    ListClient lists(GetParam());
    GfxDeviceClient& client = lists.Client();
    std::vector<uint8_t> pixels = Pattern(20000, 9);
    ThreadedDisplayList* list = Record(client, [&](ClientCommandStream& r) {
        W::UploadTexture2D(r.buffer, 4, kTexDim2D, pixels.data(), 20000, 100, 50, (TextureFormat)4, 1, 0, 0, 0, 0);
        // The pixels start 56 bytes into the buffer, which works as a fixed number because the
        // upload is the first command recorded.
        EXPECT_EQ(std::memcmp(r.buffer.GetBuffer() + 56, pixels.data(), pixels.size()), 0) << "right after the record";
    });
    lists.Device().GetCalls().Clear();
    list->Call();
    lists.Sync();
    std::vector<GfxCall> uploads = lists.Device().GetCalls().Calls("UploadTexture2D");
    ASSERT_EQ(uploads.size(), 1u);
    ASSERT_EQ(uploads[0].ByteCount(2), pixels.size());
    EXPECT_EQ(std::memcmp(uploads[0].Bytes(2), pixels.data(), pixels.size()), 0);
    list->Release();
}

// Runs each test once per kind of client, and the function below turns the parameter into a
// readable suffix for the test's name.
INSTANTIATE_TEST_SUITE_P(, DisplayLists, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("OnTheWorkerThread") : std::string("PlayedAtOnce");
                         });
