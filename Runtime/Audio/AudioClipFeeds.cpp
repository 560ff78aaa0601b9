// Clips that get their data while they exist: web clips, whose download the kit reads through
// the web file callbacks (while it arrives, when streamed), and script-filled clips, whose
// samples the kit asks of the clip's script object through the PCM callbacks (over the
// scripting bridge's IAudioClipScripts). The callbacks run on whichever kit thread calls them.

#include <algorithm>
#include <cstring>
#include <mutex>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioClipScripts.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/WebRequest/WWW.h"

namespace audioclipfeeds_detail
{
// Not owned here. While it is null, script clips find no callbacks and play silence.
IAudioClipScripts* s_ClipScripts = nullptr;

// A tracker file is a song of patterns and instruments that has to be loaded whole, so it cannot
// be played while it arrives. MPEG needs accurate time too but can be streamed, so it is not
// listed here.
bool IsTracker(int32_t type)
{
    return type == kFmodSoundTypeIt || type == kFmodSoundTypeMod || type == kFmodSoundTypeS3m ||
           type == kFmodSoundTypeXm;
}

// The text after the last "." of the URL's last path component, lower-cased.
std::string UrlExtension(const std::string& url)
{
    // The query and fragment go first, so that in "/music/Song.MP3?v=1.2" the last dot is the one
    // before "MP3" and the result is "mp3".
    std::string path = url.substr(0, url.find_first_of("?#"));
    const size_t scheme = path.find("://");
    if (scheme != std::string::npos)
    {
        // The search starts after the "://" to find the end of the host. The host is cut off so
        // that its dots are not taken for an extension; an address with no path gives an empty
        // result.
        const size_t slash = path.find('/', scheme + 3);
        path = slash == std::string::npos ? std::string() : path.substr(slash);
    }
    // Dots in folder names do not count either: "/v1.2/song" has no extension.
    const std::string last = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    const size_t dot = last.find_last_of('.');
    std::string extension = dot == std::string::npos ? std::string() : last.substr(dot + 1);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
    return extension;
}

void LogFeedError(const std::string& text, InstanceID instanceID)
{
    ReportLogMessage(text.c_str(), 0, __FILE__, __LINE__, kLogModeError, instanceID, 0);
}
} // namespace audioclipfeeds_detail

// The fields are filled before CreateSoundForSource because the mode and the create info are built
// from them. Reset comes first so that it does not undo them. The format is fixed to 32-bit float,
// which is what the reader is given to fill.
bool AudioClip::InitScriptStream(const std::string& name, uint32_t frames, int32_t channels, int32_t frequency,
                                 bool threeD, bool stream)
{
    Reset();
    ReleaseSounds();
    m_IsScriptStream = true;
    m_ScriptStreamSamples = frames;
    m_Channels = channels;
    m_Frequency = frequency;
    m_3D = threeD;
    m_ScriptStreamIsStream = stream;
    m_Format = kFmodFormatPcmFloat;
    m_BitsPerSample = 32;
    SetName(name.c_str());
    // Has to come before the sound is made: the kit can ask for samples while it opens a user
    // stream, and without the reader method they would be silence.
    FindPCMCallbacks();
    m_Sound = CreateSoundForSource();
    if (m_Sound != nullptr)
    {
        m_LoadState = 0;
        // A stream enters the pool as in PrepareSound, so the first play uses this one instead of
        // opening another. A clip that is not streamed is played from m_Sound directly.
        if (stream)
            m_Instances.push_back({m_Sound, nullptr, 0});
    }
    return true;
}

IAudioClipScripts* GetAudioClipScripts()
{
    return audioclipfeeds_detail::s_ClipScripts;
}

void SetAudioClipScripts(IAudioClipScripts* scripts)
{
    audioclipfeeds_detail::s_ClipScripts = scripts;
}

// Either method may be null: the PCM callbacks test for that before each call into the script.
void AudioClip::SetPCMCallbacks(brevix::Domain* domain, const brevix::Method* reader, const brevix::Method* setPosition)
{
    m_ScriptDomain = domain;
    m_PCMReaderMethod = reader;
    m_PCMSetPositionMethod = setPosition;
}

void AudioClip::FindPCMCallbacks()
{
    if (IAudioClipScripts* scripts = GetAudioClipScripts())
        scripts->FindPCMCallbacks(*this);
}

// The refusals come before the first field is changed, so a false result leaves the clip as it
// was. The URL's extension is consulted only when the caller names no type. True means the request
// was accepted, not that a sound exists: a download that cannot be opened yet is tried again by
// ReadyToPlay.
bool AudioClip::InitFromWebRequest(WWW* request, bool stream, bool compressed, int32_t soundType)
{
    const std::string url = request != nullptr ? request->GetUrl() : std::string();
    const std::string extension = audioclipfeeds_detail::UrlExtension(url);
    if (soundType == kFmodSoundTypeUnknown)
        soundType = AudioTypeFromExtension(extension);
    if (soundType == kFmodSoundTypeUnknown)
    {
        audioclipfeeds_detail::LogFeedError(
            "Unable to determine the audio type from the URL (" + url + ") . Please specify the type.", GetInstanceID());
        return false;
    }
    if (stream && audioclipfeeds_detail::IsTracker(soundType))
    {
        audioclipfeeds_detail::LogFeedError("Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be "
                                            "fully downloaded before they can play.",
                                            GetInstanceID());
        return false;
    }
    if (soundType == kFmodSoundTypeOggVorbis)
    {
        audioclipfeeds_detail::LogFeedError("Streaming of '" + extension + "' on this platform is not supported",
                                            GetInstanceID());
        return false;
    }
    // A missing request has an empty URL, so it usually ends at the unknown type above. This
    // catches one passed with an explicit type, without a message.
    if (request == nullptr)
        return false;
    m_Type = soundType;
    m_WebRequest = request;
    // The clip takes its own reference and the request points back at the clip; the destructor
    // undoes both.
    request->m_AudioClipLink = this;
    request->Retain();
    m_IsExternal = true;
    m_WebStreamed = stream;
    m_WebCompressed = compressed;
    PrepareSound();
    return true;
}

FmodResult WebStreamOpen(const char* name, int32_t unicode, uint32_t* fileSize, void** handle, void** userData)
{
    // The name is not text but the address of the request, handed through the kit unchanged.
    WWW* request = reinterpret_cast<WWW*>(const_cast<char*>(name));
    if (request == nullptr || fileSize == nullptr || handle == nullptr || userData == nullptr)
        return kFmodErrInvalidParam;
    request->LockPartialData();
    const int32_t downloaded = request->GetPartialSize();
    // With no bytes yet there is nothing to detect a format from or to estimate a size by, so the
    // kit is told to come back later.
    if (downloaded <= 0)
    {
        request->UnlockPartialData();
        return kFmodErrFileNotReady;
    }
    const double progress = (double)request->GetProgress();
    // A progress of 0 (no length announced) gives the largest size; so does anything that
    // would not fit, since the size only bounds seeks.
    const double estimate = progress > 0.0 ? (double)downloaded / progress : (double)UINT32_MAX;
    request->UnlockPartialData();
    // The total is worked out from the share that has arrived: 50000 bytes at a progress of 0.25
    // give 200000. The negated comparison also catches NaN, and the largest size is used wherever
    // the cast to 32 bits would not be defined. The record keeps a plain pointer to the request,
    // which lives on through the clip's reference.
    auto* record = new WebStreamHandle{request, 0, estimate >= (double)UINT32_MAX || !(estimate >= 0.0)
                                                       ? UINT32_MAX
                                                       : (uint32_t)estimate};
    *fileSize = record->size;
    *handle = request;
    *userData = record;
    return kFmodOk;
}

FmodResult WebStreamClose(void* handle, void* userData)
{
    if (userData == nullptr)
        return kFmodErrInvalidParam;
    // Frees the record made at opening and leaves the request alone, as no reference was taken for
    // it.
    delete static_cast<WebStreamHandle*>(userData);
    return kFmodOk;
}

FmodResult WebStreamRead(void* handle, void* buffer, uint32_t size, uint32_t* read, void* userData)
{
    auto* record = static_cast<WebStreamHandle*>(userData);
    if (record == nullptr || record->request == nullptr || read == nullptr || (buffer == nullptr && size > 0))
        return kFmodErrInvalidParam;
    *read = 0;
    WWW& request = *record->request;
    request.LockPartialData();
    const uint32_t downloaded = (uint32_t)std::max(request.GetPartialSize(), 0);
    // Also guards the subtraction below, which is unsigned and would wrap to a huge count if the
    // position lay beyond the data.
    if (downloaded < record->position)
    {
        request.UnlockPartialData();
        return kFmodErrFileNotReady;
    }
    // With 1500 bytes arrived, the position at 1000 and 4096 asked, 500 bytes are copied and the
    // position moves to 1500. The result is then the end-of-file code, with the 500 bytes reported
    // as read.
    const uint32_t count = std::min(downloaded - record->position, size);
    // The copy stays under the lock because the buffer belongs to the download, which may still be
    // growing. A zero count skips it, since the buffer may then be null.
    if (count > 0)
        std::memcpy(buffer, request.GetPartialData() + record->position, count);
    request.UnlockPartialData();
    record->position += count;
    *read = count;
    return count < size ? kFmodErrFileEof : kFmodOk;
}

// Moves only within what has arrived: with 60000 of an estimated 200000 bytes here, a seek to
// 80000 is refused and the position stays. Going exactly to the end of the arrived data is
// allowed.
FmodResult WebStreamSeek(void* handle, uint32_t position, void* userData)
{
    auto* record = static_cast<WebStreamHandle*>(userData);
    if (record == nullptr || record->request == nullptr)
        return kFmodErrInvalidParam;
    WWW& request = *record->request;
    request.LockPartialData();
    const uint32_t downloaded = (uint32_t)std::max(request.GetPartialSize(), 0);
    request.UnlockPartialData();
    if (position > downloaded || position > record->size)
        return kFmodErrFileCouldNotSeek;
    record->position = position;
    return kFmodOk;
}

FmodResult ScriptPCMReadCallback(FmodSound* sound, void* data, uint32_t bytes)
{
    // What the reader does not give is silence: a reader that throws, or a call that cannot be
    // made, leaves no stale samples in the kit's buffer.
    std::memset(data, 0, bytes);
    AudioClip* clip = AudioClip::FromSound(sound);
    IAudioClipScripts* scripts = GetAudioClipScripts();
    // The kit counts bytes and the reader counts floats: 4096 bytes are 1024 samples, or 512
    // stereo frames.
    if (clip != nullptr && scripts != nullptr && clip->GetPCMReaderMethod() != nullptr)
        scripts->ReadSamples(*clip, static_cast<float*>(data), bytes / 4);
    return kFmodOk;
}

// A clip whose script has no position method still reports success, so seeking it does not fail;
// its reader simply is not told.
FmodResult ScriptPCMSetPositionCallback(FmodSound* sound, int32_t subSound, uint32_t position, uint32_t unit)
{
    AudioClip* clip = AudioClip::FromSound(sound);
    IAudioClipScripts* scripts = GetAudioClipScripts();
    if (clip != nullptr && scripts != nullptr && clip->GetPCMSetPositionMethod() != nullptr)
        scripts->SetPosition(*clip, position);
    return kFmodOk;
}
