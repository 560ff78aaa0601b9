#pragma once
// The media classes the shell's video player uses: URL assets with their tracks, asset readers
// that decode the video track into sample buffers, player items and players with their
// observed values, the player layer, and the audio session. Movies are Ogg Theora files
// (OggTheora.h): a file URL reads the file; a remote URL reads what a test registered for it.
// A player's time runs only when a test advances the media clock, so that what a test sees
// does not depend on the machine. Main thread only: completions come through the main run loop.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/apple/CoreMedia.h"
#include "platform/apple/OggTheora.h"

namespace apple
{
// URLs are texts: "file://" and a path for files.
std::string NSURLFileURLWithPath(const std::string& path);
bool NSURLIsFileURL(const std::string& url);
// The path of a file URL.
std::string NSURLPath(const std::string& url);

// What a remote URL answers; an unregistered one is not found.
void RegisterRemoteMovie(const std::string& url, std::string bytes);
void ResetRemoteMovies();

extern const char* const AVMediaTypeVideo;
extern const char* const AVMediaTypeAudio;

struct AVAssetTrack
{
    int32_t trackID = 0;
    std::string mediaType;
    double naturalWidth = 0.0;
    double naturalHeight = 0.0;
    CMTime duration;
    // The time between frames of a video track.
    CMTime minFrameDuration;
};

enum AVKeyValueStatus
{
    AVKeyValueStatusUnknown = 0,
    AVKeyValueStatusLoading = 1,
    AVKeyValueStatusLoaded = 2,
    AVKeyValueStatusFailed = 3
};

class AVURLAsset
{
public:
    // Null for an empty URL.
    static std::shared_ptr<AVURLAsset> Make(const std::string& url);
    const std::string& URL() const { return m_URL; }
    // Reads the movie; the completion follows on the next turn of the main run loop.
    void LoadValuesAsynchronouslyForKeys(const std::vector<std::string>& keys, std::function<void()> completion);
    // The status of "tracks", "playable" or "duration"; a failure's text in error.
    int StatusOfValueForKey(const std::string& key, std::string* error) const;
    bool IsPlayable() const { return m_Playable; }
    const std::vector<AVAssetTrack>& Tracks() const { return m_Tracks; }
    std::vector<AVAssetTrack> TracksWithMediaType(const std::string& type) const;
    CMTime Duration() const { return m_Duration; }
    // The movie's bytes once loaded (null before or after a failure).
    std::shared_ptr<const std::string> Bytes() const { return m_Bytes; }
    // Loads at once (used by the loading and by readers made before it).
    void Load();

private:
    std::string m_URL;
    bool m_Loaded = false;
    bool m_Playable = false;
    std::string m_Error;
    std::vector<AVAssetTrack> m_Tracks;
    CMTime m_Duration;
    std::shared_ptr<const std::string> m_Bytes;
};

struct AVAudioMixInputParameters
{
    int32_t trackID = 0;
    float volume = 1.0f;
    CMTime at;
};

enum AVPlayerItemStatus
{
    AVPlayerItemStatusUnknown = 0,
    AVPlayerItemStatusReadyToPlay = 1,
    AVPlayerItemStatusFailed = 2
};
extern const char* const AVPlayerItemDidPlayToEndTimeNotification;

class AVPlayerItem
{
public:
    static std::shared_ptr<AVPlayerItem> Make(std::shared_ptr<AVURLAsset> asset);
    const std::shared_ptr<AVURLAsset>& Asset() const { return m_Asset; }
    int Status() const { return m_Status; }
    const std::string& Error() const { return m_Error; }
    CMTime Duration() const;
    // Older systems' items do not answer their duration (tests set false).
    bool answersDuration = true;
    // Observation of "status": initial calls at once with the current value.
    void AddStatusObserver(const void* observer, std::function<void(int status)> callback, bool initial);
    void RemoveStatusObserver(const void* observer);
    size_t StatusObserverCount() const { return m_StatusObservers.size(); }
    void SetAudioMix(std::vector<AVAudioMixInputParameters> mix) { m_AudioMix = std::move(mix); }
    const std::vector<AVAudioMixInputParameters>& AudioMix() const { return m_AudioMix; }
    // Becomes ready when its asset plays, else failed; observers hear of it.
    void Settle();

private:
    std::shared_ptr<AVURLAsset> m_Asset;
    int m_Status = AVPlayerItemStatusUnknown;
    std::string m_Error;
    std::vector<std::pair<const void*, std::function<void(int)>>> m_StatusObservers;
    std::vector<AVAudioMixInputParameters> m_AudioMix;
};

class AVPlayer : public std::enable_shared_from_this<AVPlayer>
{
public:
    // The item (if any) becomes current; its status settles on the next turn of the run loop.
    static std::shared_ptr<AVPlayer> Make(std::shared_ptr<AVPlayerItem> item);
    ~AVPlayer();
    const std::shared_ptr<AVPlayerItem>& CurrentItem() const { return m_Item; }
    void ReplaceCurrentItemWithPlayerItem(std::shared_ptr<AVPlayerItem> item);
    // Observation of "currentItem": initial calls at once.
    void AddCurrentItemObserver(const void* observer, std::function<void(AVPlayerItem* item)> callback, bool initial);
    void RemoveCurrentItemObserver(const void* observer);
    size_t CurrentItemObserverCount() const { return m_ItemObservers.size(); }
    float Rate() const { return m_Rate; }
    void SetRate(float rate) { m_Rate = rate; }
    void Play() { m_Rate = 1.0f; }
    void Pause() { m_Rate = 0.0f; }
    // In units of 1/600 s.
    CMTime CurrentTime() const { return m_Time; }
    void SeekToTime(const CMTime& time);
    // Whether the player answers allowsExternalPlayback (older systems answer only the AirPlay
    // property); tests set false.
    bool respondsToAllowsExternalPlayback = true;
    bool allowsExternalPlayback = true;
    bool allowsAirPlayVideo = true;
    // The media clock: advances by rate x seconds; reaching the item's end pauses and posts
    // AVPlayerItemDidPlayToEndTimeNotification with the item as object, once per reaching.
    void Advance(double seconds);

private:
    std::shared_ptr<AVPlayerItem> m_Item;
    std::vector<std::pair<const void*, std::function<void(AVPlayerItem*)>>> m_ItemObservers;
    float m_Rate = 0.0f;
    CMTime m_Time = CMTimeMake(0, 600);
    bool m_ReachedEnd = false;
};
// Every live player's clock advances.
void AdvanceMediaClock(double seconds);

struct AVPlayerLayer
{
    std::shared_ptr<AVPlayer> player;
};

enum AVAssetReaderStatus
{
    AVAssetReaderStatusUnknown = 0,
    AVAssetReaderStatusReading = 1,
    AVAssetReaderStatusCompleted = 2,
    AVAssetReaderStatusFailed = 3,
    AVAssetReaderStatusCancelled = 4
};

class AVAssetReader;
class AVAssetReaderTrackOutput
{
public:
    AVAssetReaderTrackOutput(const AVAssetTrack& track, uint32_t pixelFormat);
    const AVAssetTrack& Track() const { return m_Track; }
    uint32_t PixelFormat() const { return m_PixelFormat; }
    bool alwaysCopiesSampleData = true;
    // The next frame (the caller releases it), or null at the end, after a failure or when the
    // reader does not read.
    CMSampleBuffer* CopyNextSampleBuffer();
    int SamplesRead() const { return m_SamplesRead; }

private:
    friend class AVAssetReader;
    AVAssetTrack m_Track;
    uint32_t m_PixelFormat = 0;
    AVAssetReader* m_Reader = nullptr;
    int m_SamplesRead = 0;
};

class AVAssetReader
{
public:
    // A reader of the asset's movie; null with error when it cannot be read.
    static std::unique_ptr<AVAssetReader> Make(std::shared_ptr<AVURLAsset> asset, std::string* error);
    ~AVAssetReader();
    void SetTimeRange(const CMTime& start, const CMTime& duration);
    bool CanAddOutput(const AVAssetReaderTrackOutput* output) const;
    void AddOutput(std::shared_ptr<AVAssetReaderTrackOutput> output);
    // True when reading began; else the status is failed with its error.
    bool StartReading();
    void CancelReading();
    int Status() const { return m_Status; }
    const std::string& Error() const { return m_Error; }

private:
    friend class AVAssetReaderTrackOutput;
    CMSampleBuffer* NextSample(AVAssetReaderTrackOutput& output);
    std::shared_ptr<AVURLAsset> m_Asset;
    OggTheoraReader m_Movie;
    std::vector<std::shared_ptr<AVAssetReaderTrackOutput>> m_Outputs;
    CMTime m_Start;
    CMTime m_Duration;
    int m_Status = AVAssetReaderStatusUnknown;
    std::string m_Error;
};

extern const char* const AVAudioSessionRouteChangeNotification;
void AVAudioSessionSetActive(bool active);
bool AVAudioSessionIsActive();
// The user plugs or unplugs headphones: the route-change notification is posted.
void AVAudioSessionChangeRoute();
} // namespace apple
