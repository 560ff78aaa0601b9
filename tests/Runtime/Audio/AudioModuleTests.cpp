// The audio module as the rest of the engine reaches it: installed by the audio classes'
// initialisation, forwarding to the manager and making web clips (its video-texture steps are the video tests').

#include <gtest/gtest.h>

#include <string>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/WebRequest/WWW.h"
#include "support/AudioFixtures.h"
#include "tests/Runtime/Audio/AudioTestSupport.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace
{
// Every test starts with the manager running and the module fetched as an IAudio, so a call on
// m_Audio can be checked against the state it leaves in m_Manager.
class AudioModuleTest : public AudioManagerFixture
{
protected:
    void SetUp() override
    {
        AudioManagerFixture::SetUp();
        Start();
        m_Audio = GetAudioModule();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // module.
        ASSERT_NE(m_Audio, nullptr) << "the audio classes' initialisation installs the module";
    }
    IAudio* m_Audio = nullptr;
};

// A finished download of the bytes.
class DoneRequest : public WWW
{
public:
    DoneRequest(std::string url, std::string bytes) : WWW(false, 0, 0), m_Url(std::move(url)), m_Bytes(std::move(bytes)) {}
    // Points into m_Bytes, so the pointer is good only while the request lives.
    const uint8_t* GetData() override { return reinterpret_cast<const uint8_t*>(m_Bytes.data()); }
    // The download is complete from the start, so the partial views are the full ones.
    const uint8_t* GetPartialData() override { return GetData(); }
    int32_t GetSize() override { return (int32_t)m_Bytes.size(); }
    int32_t GetPartialSize() override { return GetSize(); }
    double GetETA() override { return 0.0; }
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override {}
    float GetProgress() override { return 1.0f; }
    // Its bytes are in memory already: there is no reply to bound.
    void SetReplyLimit(int32_t) override {}
    float GetUploadProgress() override { return 1.0f; }
    std::string GetUrl() override { return m_Url; }
    bool IsDataComplete() override { return true; }
    void AbortDecoder() override {}
    int GetKind() const override { return kKindDownload; }
    bool IsDownloadDone() override { return true; }

private:
    std::string m_Url;
    std::string m_Bytes;
};

TEST_F(AudioModuleTest, TheModuleForwardsToTheManagerAndAnswersFileNames)
{
    m_Audio->SetPause(true);
    EXPECT_TRUE(m_Manager->GetPause());
    m_Audio->SetPause(false);
    EXPECT_FALSE(m_Manager->GetPause());
    const uint64_t before = m_Manager->GetDSPClock();
    Mix(480);
    m_Audio->Update();
    // The clock counts mixed frames: a block of 480 moves it by exactly 480, and the Update in
    // between adds nothing.
    EXPECT_EQ(m_Manager->GetDSPClock(), before + 480);
    // Bare extensions and whole file names are both taken, in capitals or not. A false answer does
    // not mean that the data cannot load: "song.wav" gets one, yet the next test makes a clip from
    // a .wav address.
    for (const auto& [text, supported] :
         std::initializer_list<std::pair<const char*, bool>>{{"mp3", true}, {"MOD", true}, {"ogg", false}, {"song.wav", false}})
        EXPECT_EQ(m_Audio->IsFormatSupportedByFileName(text), supported) << text;
    EXPECT_EQ(m_Audio->CreateAudioClipFromMovie(nullptr), nullptr);
    EXPECT_EQ(m_Audio->SetBypassOnDSP(nullptr, true), kFmodErrDspNotFound);
}

TEST_F(AudioModuleTest, WebClipsAreMadeOrDestroyedWhenTheirTypeCannotPlay)
{
    const std::string wav = EncodeWavFixture(1, 48000, 16, false, SineFixture(1, 48000, 440.0f, 480));
    auto* good = new DoneRequest("http://127.0.0.1/tone.wav", wav);
    AudioClip* clip = m_Audio->CreateAudioClipFromWeb(good, false, false, false, 0);
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->Is3D());
    EXPECT_TRUE(clip->ReadyToPlay());
    EXPECT_EQ(clip->GetSampleCount(), 480u);
    const InstanceID made = clip->GetInstanceID();
    EXPECT_LT(made, 0) << "a run-time identifier";
    DeleteObject(clip);
    // The count left is the test's own reference, so it must be read before the Release below
    // gives that up.
    EXPECT_EQ(good->GetRefCount(), 1) << "the clip let the request go";
    good->Release();

    auto* bad = new DoneRequest("http://127.0.0.1/music.ogg", "OggS");
    LogRecorder log;
    // A refused clip comes back as null, so there is nothing to delete, but the test still holds
    // its reference to the request and has to release it.
    EXPECT_EQ(m_Audio->CreateAudioClipFromWeb(bad, true, true, false, 0), nullptr);
    EXPECT_EQ(log.CountContaining("Streaming of 'ogg' on this platform is not supported"), 1) << log.Texts();
    bad->Release();
}
} // namespace
