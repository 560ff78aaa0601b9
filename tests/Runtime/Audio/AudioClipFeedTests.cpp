// Clips fed while they exist: web clips over a request (a stand-in whose download the test
// sets, and real downloads from the loopback server) and script-filled clips whose reader is
// a script delegate.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/WebRequest/WWW.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Audio/AudioSource.h"
#include "support/AudioFixtures.h"
#include "tests/Runtime/Audio/AudioTestSupport.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"
#include "tests/Runtime/WebRequest/WebRequestTestSupport.h"

namespace
{
// A request whose download the test hands over piece by piece.
class StandInRequest : public WWW
{
public:
    // The base starts with one reference, which belongs to the test and ends with its Release(). A
    // clip that accepts the request adds a second one.
    explicit StandInRequest(std::string url) : WWW(false, 0, 0), m_Url(std::move(url)) {}
    // What has arrived so far. Tests replace or append to it, which may move the buffer, so a
    // pointer from GetData() holds until the next change.
    std::string bytes;
    // Set by hand and not derived from bytes. The two together give the estimated size: 100 bytes
    // at 0.25 stand for a file of 400.
    float progress = 0.0f;
    // Answers both IsDataComplete() and IsDownloadDone(), so the two cannot disagree in these
    // tests.
    bool done = false;

    const uint8_t* GetData() override { return reinterpret_cast<const uint8_t*>(bytes.data()); }
    const uint8_t* GetPartialData() override { return GetData(); }
    int32_t GetSize() override { return (int32_t)bytes.size(); }
    int32_t GetPartialSize() override { return GetSize(); }
    double GetETA() override { return 0.0; }
    // No download thread writes to bytes, which change where a test assigns them, so there is
    // nothing to lock.
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override {}
    float GetProgress() override { return progress; }
    // Its bytes are in memory already: there is no reply to bound.
    void SetReplyLimit(int32_t) override {}
    float GetUploadProgress() override { return 1.0f; }
    std::string GetUrl() override { return m_Url; }
    bool IsDataComplete() override { return done; }
    void AbortDecoder() override {}
    int GetKind() const override { return kKindDownload; }
    bool IsDownloadDone() override { return done; }

private:
    std::string m_Url;
};

// Fixture that starts the audio manager and owns the clips its tests make, whether they come from
// NewClip() or are made through the script API and pushed by hand.
class AudioClipFeedTest : public AudioManagerFixture
{
protected:
    void SetUp() override
    {
        AudioManagerFixture::SetUp();
        Start();
    }
    void TearDown() override
    {
        // The clips go while the base fixture is still up, the reverse of the order in SetUp(). A
        // clip must be in the list once, or it would be deleted twice.
        for (AudioClip* clip : m_Clips)
            DeleteObject(clip);
        AudioManagerFixture::TearDown();
    }
    // Registers the clip before handing it out, so it is deleted even when an ASSERT ends the test
    // early.
    AudioClip* NewClip()
    {
        auto* clip = static_cast<AudioClip*>(CreateObjectOfClass(kClassAudioClip, 0, kMemAudio, kCreateObjectDefault));
        m_Clips.push_back(clip);
        return clip;
    }
    // Root mean square over all samples, both channels together. A sine of amplitude 0.5 gives
    // about 0.35, and an empty mix gives 0 because the divisor is at least 1.
    static double Loudness(const std::vector<float>& mixed)
    {
        double energy = 0.0;
        for (float s : mixed)
            energy += (double)s * s;
        return std::sqrt(energy / (double)std::max<size_t>(mixed.size(), 1));
    }

    std::vector<AudioClip*> m_Clips;
};

// Each row runs InitFromWebRequest() on a fresh clip and request. The same .xm URL is refused when
// streamed and accepted when not, and "Music.OGG?take=2" shows that neither upper case nor a query
// hides the extension.
TEST_F(AudioClipFeedTest, WebClipsRefuseTypesTheyCannotFindOrPlaySo)
{
    const std::string tracker =
        "Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully downloaded before they can play.";
    const struct
    {
        const char* url;
        bool stream;
        // With 0 the type must come from the URL. "/sound" has no extension, so it is refused with
        // 0 and accepted once the type is given.
        int32_t type;
        // The one line the refusal must log, or null where the clip must accept the request
        // without logging.
        const char* message;
    } kCases[] = {
        {"http://127.0.0.1/sound", false, 0,
         "Unable to determine the audio type from the URL (http://127.0.0.1/sound) . Please specify the type."},
        {"http://127.0.0.1/song.xm", true, 0, tracker.c_str()},
        {"http://127.0.0.1/song.it", true, 10, tracker.c_str()},
        {"http://127.0.0.1/song.xm", false, 0, nullptr},
        {"http://127.0.0.1/music.ogg", true, 0, "Streaming of 'ogg' on this platform is not supported"},
        {"http://127.0.0.1/Music.OGG?take=2", false, 0, "Streaming of 'ogg' on this platform is not supported"},
        {"http://127.0.0.1/sound", false, kFmodSoundTypeWav, nullptr},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.url);
        auto* request = new StandInRequest(c.url);
        AudioClip* clip = NewClip();
        LogRecorder log;
        EXPECT_EQ(clip->InitFromWebRequest(request, c.stream, false, c.type), c.message == nullptr);
        if (c.message != nullptr)
        {
            // An ASSERT, because the lines below index the first message.
            ASSERT_EQ(log.Count(), 1u) << log.Texts();
            EXPECT_EQ(log.GetMessages()[0].text, c.message);
            EXPECT_EQ(log.GetMessages()[0].instanceID, clip->GetInstanceID());
            // A refused request gains no reference, so the Release() at the end of the loop
            // destroys it.
            EXPECT_EQ(request->GetRefCount(), 1);
        }
        else
        {
            EXPECT_TRUE(log.Empty()) << log.Texts();
            EXPECT_EQ(request->GetRefCount(), 2) << "the clip keeps the request";
            EXPECT_EQ(request->m_AudioClipLink, clip);
            EXPECT_FALSE(clip->ReadyToPlay()) << "nothing is downloaded yet";
        }
        // Gives up the test's own reference. An accepted request lives on through the clip's.
        request->Release();
    }
}

// Calls the stream callbacks directly, without the kit, to pin their results at each boundary: no
// data, a short read, the downloaded end, beyond it, and beyond the estimated size.
TEST_F(AudioClipFeedTest, TheFileCallbacksReadOnlyWhatHasArrived)
{
    auto* request = new StandInRequest("http://127.0.0.1/a.wav");
    // The open callback takes the request's address in its name parameter, not text. The cast to
    // WWW* comes first so that the address is that of the base object the callback works with.
    const char* name = reinterpret_cast<const char*>(static_cast<WWW*>(request));
    uint32_t size = 0;
    void* handle = nullptr;
    void* user = nullptr;
    EXPECT_EQ(WebStreamOpen(nullptr, 0, &size, &handle, &user), kFmodErrInvalidParam);
    EXPECT_EQ(WebStreamOpen(name, 0, &size, &handle, &user), kFmodErrFileNotReady) << "no byte yet";
    request->bytes = std::string(100, 'a');
    ASSERT_EQ(WebStreamOpen(name, 0, &size, &handle, &user), kFmodOk);
    EXPECT_EQ(size, 0xFFFFFFFFu) << "progress 0: the size is unknown";
    // Every successful open hands out its own user pointer, so this one is closed before the file
    // is opened again.
    EXPECT_EQ(WebStreamClose(handle, user), kFmodOk);
    request->progress = 0.25f;
    ASSERT_EQ(WebStreamOpen(name, 0, &size, &handle, &user), kFmodOk);
    // 100 bytes at progress 0.25 give 100 / 0.25 = 400.
    EXPECT_EQ(size, 400u);
    // The handle is the request itself. The read position is kept apart from it, in the
    // WebStreamHandle behind user.
    EXPECT_EQ(handle, static_cast<void*>(static_cast<WWW*>(request)));

    char buffer[256];
    uint32_t read = 0;
    EXPECT_EQ(WebStreamRead(handle, buffer, 60, &read, user), kFmodOk);
    EXPECT_EQ(read, 60u);
    // 40 of the 100 bytes are left for a request of 60. A short read reports the end of file and
    // still delivers what there was, so callers must look at the count too.
    EXPECT_EQ(WebStreamRead(handle, buffer, 60, &read, user), kFmodErrFileEof);
    EXPECT_EQ(read, 40u);
    EXPECT_EQ(WebStreamRead(handle, buffer, 60, &read, user), kFmodErrFileEof) << "at the downloaded end";
    EXPECT_EQ(read, 0u);
    // The end of file is not final: with 20 more bytes the next read succeeds and goes on at
    // position 100, which is why it returns nothing but 'b'.
    request->bytes += std::string(20, 'b');
    EXPECT_EQ(WebStreamRead(handle, buffer, 10, &read, user), kFmodOk);
    EXPECT_EQ(std::string(buffer, read), std::string(10, 'b'));

    // The limit is inclusive: with 120 bytes downloaded, 120 is a valid position and 121 is not.
    EXPECT_EQ(WebStreamSeek(handle, 121, user), kFmodErrFileCouldNotSeek) << "beyond the download";
    EXPECT_EQ(WebStreamSeek(handle, 120, user), kFmodOk);
    // Seek refuses positions past the download, so the test sets this one directly. At 130 of 120
    // bytes the read answers "not ready", unlike a read exactly at the end, which answers end of
    // file.
    static_cast<WebStreamHandle*>(user)->position = 130;
    EXPECT_EQ(WebStreamRead(handle, buffer, 10, &read, user), kFmodErrFileNotReady) << "beyond the downloaded end";
    // Now 520 bytes are there, so position 450 has arrived. It is still refused, because the size
    // estimated at open, 400, stays the limit.
    request->bytes += std::string(400, 'c');
    EXPECT_EQ(WebStreamSeek(handle, 450, user), kFmodErrFileCouldNotSeek) << "beyond the estimated size";
    // The refused close leaves the handle open, so the proper close below still succeeds.
    EXPECT_EQ(WebStreamClose(handle, nullptr), kFmodErrInvalidParam);
    EXPECT_EQ(WebStreamClose(handle, user), kFmodOk);
    request->Release();
}

TEST_F(AudioClipFeedTest, AWebClipNotStreamedIsReadyOnlyWhenTheDownloadIsDone)
{
    const std::vector<float> tone = SineFixture(1, 48000, 440.0f, 4800);
    auto* request = new StandInRequest("http://127.0.0.1/tone.wav");
    const std::string wav = EncodeWavFixture(1, 48000, 16, false, tone);
    // The header has arrived with this half, so it is the missing rest that keeps the clip from
    // being ready.
    request->bytes = wav.substr(0, wav.size() / 2);
    request->progress = 0.5f;
    AudioClip* clip = NewClip();
    clip->Set3D(false);
    ASSERT_TRUE(clip->InitFromWebRequest(request, false, false, 0));
    EXPECT_FALSE(clip->ReadyToPlay());
    EXPECT_EQ(clip->GetLoadState(), 3);
    // The fields are independent, so all three must change to present a finished download.
    request->bytes = wav;
    request->progress = 1.0f;
    request->done = true;
    // A refusal is not remembered: the same clip, asked again after the download ends, becomes
    // ready.
    ASSERT_TRUE(clip->ReadyToPlay()) << m_Manager->GetLastKitError();
    EXPECT_EQ(clip->GetSampleCount(), 4800u);
    FmodChannel* channel = clip->CreateChannel();
    ASSERT_NE(channel, nullptr);
    FmodChannelSetPaused(channel, false);
    const std::vector<float> mixed = Mix(4800);
    // The mix is interleaved stereo, so index 2 * 100 is the left sample of frame 100. The
    // tolerance is one step of the 16-bit samples in the file.
    EXPECT_NEAR(mixed[2 * 100], tone[100], 1.0f / 32768.0f);
    request->Release();
}

TEST_F(AudioClipFeedTest, FromTheLoopbackServerAStreamedMp3PlaysWhileItDownloads)
{
    const std::string mp3 = EncodeMp3Fixture(1, 48000, SineFixture(1, 48000, 440.0f, 96000));
    const std::string wav = EncodeWavFixture(1, 48000, 16, false, SineFixture(1, 48000, 440.0f, 4800));
    std::atomic<bool> release{false};
    // Sends half of either file and holds the rest back until release is set. The handler captures
    // the bodies and the flag by reference, so they are declared before the server and outlive it.
    LoopbackHttpServer server([&](const HttpRequestRecord& record, LoopbackHttpConnection& connection) {
        const std::string& body = record.target == "/music.mp3" ? mp3 : wav;
        // The length announced is that of the whole body, so the client knows at the halfway point
        // that more is to come.
        connection.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                        "\r\nConnection: close\r\n\r\n");
        const size_t half = body.size() / 2;
        connection.Send(std::string_view(body).substr(0, half));
        // The wait is bounded, so a test that fails before setting release does not hang the
        // server for good.
        connection.WaitUntil([&] { return release.load(); }, 20.0);
        connection.Send(std::string_view(body).substr(half));
    });
    WWW* music = WWW::Create(server.Url("/music.mp3").c_str(), nullptr, 0, {}, false, 0, 0);
    WWW* sound = WWW::Create(server.Url("/tone.wav").c_str(), nullptr, 0, {}, false, 0, 0);
    // The music needs its full first half, since it is played from that. For the wav any byte will
    // do, as it has to be incomplete.
    ASSERT_TRUE(webtest::RunLoopUntil(
        [&] { return music->GetPartialSize() >= (int32_t)mp3.size() / 2 && sound->GetPartialSize() > 0; }));

    AudioClip* streamed = NewClip();
    streamed->Set3D(false);
    ASSERT_TRUE(streamed->InitFromWebRequest(music, true, false, 0));
    AudioClip* whole = NewClip();
    whole->Set3D(false);
    ASSERT_TRUE(whole->InitFromWebRequest(sound, false, false, 0));
    EXPECT_FALSE(whole->ReadyToPlay()) << "half of the wav is there";

    ASSERT_TRUE(streamed->ReadyToPlay()) << m_Manager->GetLastKitError();
    // Being ready does not yet open a sound for a streamed web clip. CreateChannel() below does
    // that.
    EXPECT_TRUE(streamed->GetInstances().empty());
    FmodChannel* channel = streamed->CreateChannel();
    ASSERT_NE(channel, nullptr) << m_Manager->GetLastKitError();
    FmodChannelSetPaused(channel, false);
    // 24000 frames are half a second of a two-second tone, well inside the half of the file that
    // was sent.
    const std::vector<float> mixed = Mix(24000);
    // Checked after mixing, which proves that the sound came from an unfinished download.
    EXPECT_FALSE(music->IsDone());
    EXPECT_GT(Loudness(mixed), 0.2) << "half a second of a sine of amplitude 0.5";

    release = true;
    ASSERT_TRUE(webtest::RunLoopUntil([&] { return music->IsDone() && sound->IsDone(); }));
    EXPECT_TRUE(whole->ReadyToPlay()) << m_Manager->GetLastKitError();
    EXPECT_EQ(whole->GetSampleCount(), 4800u);
    // The stream reads from the request, so its sounds are released before the test lets go of the
    // request.
    streamed->ReleaseSounds();
    music->Release();
    sound->Release();
}

// What the script reader and position delegates were asked.
struct ReaderRecord
{
    int reads = 0;
    int32_t lastLength = 0;
    int positions = 0;
    int32_t lastPosition = -1;
    bool throws = false;
    // The array the last read filled, compared only (the manager keeps it).
    const void* lastArray = nullptr;
};
// Shared by the script methods and the tests, and it outlives each test, so a test that uses it
// starts by assigning a fresh record.
ReaderRecord s_Reader;
} // namespace

namespace audiofeedtest
{
// The script object the delegates call.
struct PcmProbe : brevix::Object
{
    void Fill(brevix::Array<float>* data)
    {
        ++s_Reader.reads;
        s_Reader.lastLength = (int32_t)data->Length();
        s_Reader.lastArray = data;
        // Raised after the counters are updated, so failed calls are counted, and before the loop,
        // so the array is left unwritten.
        if (s_Reader.throws)
            brevix::Raise(brevix::InvalidOperationException::StaticClass(), "the reader fails");
        for (int32_t i = 0; (uint64_t)i < data->Length(); ++i)
            (*data)[i] = 0.25f;
    }
    void Note(int32_t position)
    {
        ++s_Reader.positions;
        s_Reader.lastPosition = position;
    }
    BREVIX_CLASS(PcmProbe)
};

// NewReader(), NewPositionReader() and HandReaders() look the methods up by these names and an
// argument count of 1, so a renamed method must change there too.
BREVIX_DEFINE_CLASS(PcmProbe, brevix::Object, bridgetest::kImage, "Tests", "AudioPcmProbe", brevix::kTypePublic)
{
    d.AddMethod<&PcmProbe::Fill>("Fill", brevix::kMethodPublic, {"data"});
    d.AddMethod<&PcmProbe::Note>("Note", brevix::kMethodPublic, {"position"});
}

OrmelEngine::AudioClip::PCMReaderCallback* NewReader(PcmProbe* probe)
{
    return brevix::NewDelegate<OrmelEngine::AudioClip::PCMReaderCallback>(
        probe, brevix::ClassFindMethod(PcmProbe::StaticClass(), "Fill", 1));
}

OrmelEngine::AudioClip::PCMSetPositionCallback* NewPositionReader(PcmProbe* probe)
{
    return brevix::NewDelegate<OrmelEngine::AudioClip::PCMSetPositionCallback>(
        probe, brevix::ClassFindMethod(PcmProbe::StaticClass(), "Note", 1));
}

// Gives the clip's twin delegates over a new probe.
void HandReaders(AudioClip* clip)
{
    auto* twin = static_cast<OrmelEngine::AudioClip*>(ScriptObjectFor(clip));
    // In a helper, a failed ASSERT returns from the helper alone and the calling test goes on.
    ASSERT_NE(twin, nullptr);
    auto* probe = brevix::New<PcmProbe>();
    // Both delegates must be in place before the clip is initialised, because a clip that is not a
    // stream calls its reader during initialisation.
    twin->m_PCMReaderCallback = brevix::NewDelegate<OrmelEngine::AudioClip::PCMReaderCallback>(
        probe, brevix::ClassFindMethod(PcmProbe::StaticClass(), "Fill", 1));
    twin->m_PCMSetPositionCallback = brevix::NewDelegate<OrmelEngine::AudioClip::PCMSetPositionCallback>(
        probe, brevix::ClassFindMethod(PcmProbe::StaticClass(), "Note", 1));
}
} // namespace audiofeedtest

namespace
{
TEST_F(AudioClipFeedTest, ScriptClipsAskTheirReaderAndMixWhatItWrites)
{
    s_Reader = ReaderRecord();
    AudioClip* clip = NewClip();
    audiofeedtest::HandReaders(clip);

    ASSERT_TRUE(clip->InitScriptStream("Ramp", 44100, 2, 44100, false, false));
    ASSERT_NE(clip->GetSound(), nullptr) << m_Manager->GetLastKitError();
    // 44100 samples * 2 channels * 4 bytes per float = 352800 bytes.
    EXPECT_EQ(clip->BuildCreateInfo().length, 352800u);
    EXPECT_EQ(clip->GetFormat(), kFmodFormatPcmFloat);
    EXPECT_EQ(clip->GetBitsPerSample(), 32);
    EXPECT_EQ(clip->GetSampleCount(), 44100u);
    // Masks the two flags and expects one: the sound is user-filled, but not a stream.
    EXPECT_EQ(clip->ComputeSoundMode() & (kFmodOpenUser | kFmodCreateStream), (uint32_t)kFmodOpenUser);
    EXPECT_GT(s_Reader.reads, 0);
    // However much the kit asks for, the reader gets an array of that many bytes' floats.
    for (uint32_t bytes : {4000u, 16384u, 4u})
    {
        // The reader writes 0.25, so a 9 left at either end would show a copy that is missing or
        // too short.
        std::vector<float> buffer(bytes / 4, 9.0f);
        EXPECT_EQ(ScriptPCMReadCallback(clip->GetSound(), buffer.data(), bytes), kFmodOk);
        EXPECT_EQ(s_Reader.lastLength, (int32_t)(bytes / 4));
        EXPECT_EQ(buffer.front(), 0.25f);
        EXPECT_EQ(buffer.back(), 0.25f);
    }
    FmodChannel* channel = clip->CreateChannel();
    ASSERT_NE(channel, nullptr);
    FmodChannelSetPaused(channel, false);
    const std::vector<float> mixed = Mix(2048);
    EXPECT_FLOAT_EQ(mixed[2 * 1000], 0.25f);
    EXPECT_FLOAT_EQ(mixed[2 * 1000 + 1], 0.25f);

    // A stream asks while it plays and is told where it plays from.
    AudioClip* stream = NewClip();
    audiofeedtest::HandReaders(stream);
    ASSERT_TRUE(stream->InitScriptStream("Live", 48000, 1, 48000, false, true));
    // Unlike a streamed web clip, a script stream has its one instance as soon as it is
    // initialised.
    ASSERT_EQ(stream->GetInstances().size(), 1u);
    FmodChannel* live = stream->CreateChannel();
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(FmodChannelSetPosition(live, 1234), kFmodOk);
    EXPECT_EQ(s_Reader.lastPosition, 1234);
    // Taken after the seek, so that reads caused by opening or seeking do not count as reads made
    // while playing.
    const int readsBefore = s_Reader.reads;
    FmodChannelSetPaused(live, false);
    Mix(48000);
    EXPECT_GT(s_Reader.reads, readsBefore);
    stream->ReleaseSounds();
    clip->ReleaseSounds();
}

TEST_F(AudioClipFeedTest, AReaderThatThrowsIsLoggedAndLeavesSilence)
{
    s_Reader = ReaderRecord();
    // Set before initialisation, since that is when this clip's reads happen.
    s_Reader.throws = true;
    AudioClip* clip = NewClip();
    audiofeedtest::HandReaders(clip);
    LogRecorder log;
    ASSERT_TRUE(clip->InitScriptStream("Broken", 4096, 1, 48000, false, false));
    EXPECT_GT(s_Reader.reads, 0);
    // One log entry per failed read, neither swallowed nor repeated.
    EXPECT_EQ(log.CountContaining("the reader fails"), s_Reader.reads) << log.Texts();
    std::vector<float> samples(4096, 9.0f);
    clip->GetData(samples.data(), 4096, 0);
    for (float value : samples)
        ASSERT_EQ(value, 0.0f) << "the kit's buffer is silence, not what it held";
    clip->ReleaseSounds();
}
} // namespace

namespace
{
TEST_F(AudioClipFeedTest, ScriptsMakeAClipAndInitialiseItAsAScriptFilledSound)
{
    using Construct = ScriptingObject* (*)();
    using Init = void (*)(ScriptingObject*, ScriptingString*, int32_t, int32_t, int32_t, bool, bool);
    // The calls are found by name and cast by hand. The compiler cannot check the signatures, so
    // Construct and Init must match the registered functions exactly.
    auto construct = reinterpret_cast<Construct>(brevix::ResolveInternalCall("OrmelEngine.AudioClip::Construct_Internal()"));
    auto init = reinterpret_cast<Init>(brevix::ResolveInternalCall("OrmelEngine.AudioClip::Init_Internal()"));
    ASSERT_NE(construct, nullptr);
    ASSERT_NE(init, nullptr);
    s_Reader = ReaderRecord();
    ScriptingObject* made = construct();
    auto* clip = static_cast<AudioClip*>(PPtrToObject(ScriptObjectInstanceId(made)));
    ASSERT_NE(clip, nullptr);
    // Made by the script call and not by NewClip(), so it has to be registered here to be deleted.
    m_Clips.push_back(clip);
    audiofeedtest::HandReaders(clip);
    // After the name come length, channels, frequency, 3D and stream. Not being a stream, the clip
    // calls its reader within this call.
    init(made, reinterpret_cast<ScriptingString*>(brevix::NewStringUtf8("Made")), 4800, 2, 48000, true, false);
    EXPECT_STREQ(clip->GetName(), "Made");
    EXPECT_EQ(clip->GetSampleCount(), 4800u);
    EXPECT_EQ(clip->GetChannelCount(), 2);
    EXPECT_TRUE(clip->Is3D());
    EXPECT_GT(s_Reader.reads, 0) << "its reader filled it";
}
} // namespace

namespace
{
int CountAudioClips()
{
    dynamic_array<Object*> clips(kMemTempAlloc);
    return FindObjectsOfClass(kClassAudioClip, &clips, false);
}

TEST_F(AudioClipFeedTest, ScriptCreateChecksLengthChannelsAndFrequencyInThatOrderAndMakesNothingThen)
{
    struct Case
    {
        int32_t length, channels, frequency;
        const char* raised;
    };
    // Rows with several bad values pin the order of the checks: {0, 0, 0} complains about the
    // length, {10, 0, 0} about the channels.
    const Case cases[] = {
        {0, 0, 0, "ArgumentException: Length of created clip must be larger than 0"},
        {-5, 2, 44100, "ArgumentException: Length of created clip must be larger than 0"},
        {10, 0, 0, "ArgumentException: Number of channels in created clip must be greater than 0"},
        {10, 1, 0, "ArgumentException: Frequency in created clip must be greater than 0"},
        {10, 1, -8000, "ArgumentException: Frequency in created clip must be greater than 0"},
    };
    const int before = CountAudioClips();
    for (const Case& c : cases)
        EXPECT_EQ(coretest::RaisedBy([&] {
                      OrmelEngine::AudioClip::Create(brevix::NewStringUtf8("Bad"), c.length, c.channels, c.frequency,
                                                     false, false);
                  }),
                  c.raised)
            << c.length << " " << c.channels << " " << c.frequency;
    // Compares the 22 characters of the exception's name and leaves the message after it open.
    EXPECT_EQ(coretest::RaisedBy([&] { OrmelEngine::AudioClip::Create(nullptr, 10, 1, 8000, false, false); })
                  .substr(0, 22),
              "NullReferenceException");
    EXPECT_EQ(CountAudioClips(), before) << "nothing made";
}

TEST_F(AudioClipFeedTest, AScriptCreatedClipHasItsCallbacksBeforeItIsReadiedAndPlaysWhatItsReaderWrites)
{
    s_Reader = ReaderRecord();
    auto* probe = brevix::New<audiofeedtest::PcmProbe>();
    OrmelEngine::AudioClip* made =
        OrmelEngine::AudioClip::Create(brevix::NewStringUtf8("Tone"), 4800, 1, 48000, false, false,
                                       audiofeedtest::NewReader(probe), audiofeedtest::NewPositionReader(probe));
    auto* clip = static_cast<AudioClip*>(PPtrToObject(made->GetInstanceID()));
    ASSERT_NE(clip, nullptr);
    m_Clips.push_back(clip);
    // Not a stream: readying it read the whole clip, which only a callback already in place sees.
    EXPECT_GT(s_Reader.reads, 0);
    EXPECT_STREQ(clip->GetName(), "Tone");
    EXPECT_EQ(made->get_samples(), 4800);
    EXPECT_EQ(made->get_channels(), 1);
    std::vector<float> samples(4800, 9.0f);
    clip->GetData(samples.data(), 4800, 0);
    EXPECT_EQ(samples.front(), 0.25f);
    EXPECT_EQ(samples.back(), 0.25f);

    // The manager's one array is handed out again whenever the length asked for is its own.
    const uint32_t kept = (uint32_t)m_Manager->GetScratchArrays().GetClipCount();
    // One float more than the kept array, to have room for the longer request below.
    std::vector<float> buffer(kept + 1);
    ASSERT_EQ(ScriptPCMReadCallback(clip->GetSound(), buffer.data(), 4 * kept), kFmodOk);
    const void* first = s_Reader.lastArray;
    ASSERT_EQ(ScriptPCMReadCallback(clip->GetSound(), buffer.data(), 4 * kept), kFmodOk);
    EXPECT_EQ(s_Reader.lastArray, first);
    ASSERT_EQ(ScriptPCMReadCallback(clip->GetSound(), buffer.data(), 4 * (kept + 1)), kFmodOk);
    EXPECT_NE(s_Reader.lastArray, first) << "another length, another array";
    EXPECT_EQ(s_Reader.lastLength, (int32_t)kept + 1);

    // From a thread of the kit's own: attached to the script runtime for the call.
    const int reads = s_Reader.reads;
    std::vector<float> threaded(256, 9.0f);
    std::thread mixer([&] { ScriptPCMReadCallback(clip->GetSound(), threaded.data(), 1024); });
    // The record's fields are plain variables, so the thread must be joined before they are read.
    mixer.join();
    EXPECT_EQ(s_Reader.reads, reads + 1);
    EXPECT_EQ(threaded[255], 0.25f);

    // Without callbacks the invoke methods do nothing: the reader's array comes back untouched.
    OrmelEngine::AudioClip* silent =
        OrmelEngine::AudioClip::Create(brevix::NewStringUtf8("Silent"), 480, 1, 48000, false, false);
    m_Clips.push_back(static_cast<AudioClip*>(PPtrToObject(silent->GetInstanceID())));
    EXPECT_EQ(silent->m_PCMReaderCallback, nullptr);
    std::vector<float> quiet(480, 9.0f);
    // The buffer held 9 and comes back as 0: without a reader the clip is silence.
    m_Clips.back()->GetData(quiet.data(), 480, 0);
    EXPECT_EQ(quiet[100], 0.0f);
}

TEST_F(AudioClipFeedTest, AThrowingReaderIsLoggedWithTheClipCopiesNothingAndTheMixerGoesOn)
{
    s_Reader = ReaderRecord();
    auto* probe = brevix::New<audiofeedtest::PcmProbe>();
    // A stream, so the reader is asked again during later mixes. The position delegate may be
    // null.
    OrmelEngine::AudioClip* made = OrmelEngine::AudioClip::Create(brevix::NewStringUtf8("Live"), 48000, 1, 48000,
                                                                  false, true, audiofeedtest::NewReader(probe), nullptr);
    auto* clip = static_cast<AudioClip*>(PPtrToObject(made->GetInstanceID()));
    m_Clips.push_back(clip);
    FmodChannel* channel = clip->CreateChannel();
    ASSERT_NE(channel, nullptr);
    FmodChannelSetPaused(channel, false);
    // Shows the reader working first, so that the silence below is due to the exception.
    EXPECT_FLOAT_EQ(Mix(1024)[2 * 500], 0.25f);

    s_Reader.throws = true;
    LogRecorder log;
    std::vector<float> buffer(256, 9.0f);
    EXPECT_EQ(ScriptPCMReadCallback(clip->GetSound(), buffer.data(), 1024), kFmodOk) << "always success to the kit";
    // Zero and not the 9 it was filled with: the callback clears the kit's buffer even when the
    // reader fails.
    EXPECT_EQ(buffer[0], 0.0f) << "nothing copied from the array";
    ASSERT_GE(log.CountContaining("the reader fails"), 1) << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].instanceID, clip->GetInstanceID());
    Mix(4800);
    s_Reader.throws = false;
    // Counted after the failing mixes, so the increase can come only from reads made once the
    // reader works again.
    const int reads = s_Reader.reads;
    Mix(48000);
    EXPECT_GT(s_Reader.reads, reads) << "the stream goes on asking";
}
} // namespace
