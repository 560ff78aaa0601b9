#pragma once
// A movie played with the platform's media player, into a view on screen or into a texture.
// In texture mode an asset reader decodes the video track alongside playback, and each
// CurFrameTexture hands back the texture of the first frame after the player's time, made by the
// player's video sampling. The delegate hears when the movie is ready (once per readiness) and
// when it has played to its end. For plug-ins and engine code that need a movie in a view or a
// texture. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Ormel/CMVideoSampling.h"
#include "platform/apple/AVPlayer.h"
#include "platform/apple/UIKitViews.h"

class VideoPlayerDelegate
{
public:
    virtual ~VideoPlayerDelegate() = default;
    virtual void onPlayerReady() = 0;
    virtual void onPlayerDidFinishPlayingVideo() = 0;
};

// A view whose layer shows a player.
class VideoPlayerView : public apple::UIView
{
public:
    ~VideoPlayerView() override { layer.player.reset(); }
    const std::shared_ptr<apple::AVPlayer>& GetPlayer() const { return layer.player; }
    void SetPlayer(std::shared_ptr<apple::AVPlayer> player) { layer.player = std::move(player); }
    apple::AVPlayerLayer layer;
};

struct VideoPlayerSize
{
    double width = 0.0;
    double height = 0.0;
};

class VideoPlayer
{
public:
    VideoPlayer();
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    // Not retained.
    VideoPlayerDelegate* delegate = nullptr;

    // Only files play into textures.
    static bool CanPlayToTexture(const std::string& url);
    // Starts loading the movie's tracks; the rest follows on the main run loop. False without an
    // asset.
    bool LoadVideo(const std::string& url);
    bool PlayToView(VideoPlayerView* view);
    bool PlayToTexture();
    bool IsPlaying() const;
    void Pause();
    void Resume();
    void Rewind();
    // Whole seconds: the time is made with a timescale of 1.
    void SeekTo(float seconds);
    void SeekToTimestamp(const apple::CMTime& time);
    // The texture of the frame for the player's time (a GL name or a Metal texture's address);
    // 0 without a reader or once the reader is done.
    intptr_t CurFrameTexture();
    bool SetAudioVolume(float volume);
    bool ReadyToPlay() const { return _playerReady; }
    VideoPlayerSize VideoSize() const { return _videoSize; }
    apple::CMTime Duration() const { return _duration; }
    // 0 when the duration is not valid.
    double DurationSeconds() const;
    void UnloadPlayer();

    // The player of the movie (null before one is prepared), for views and tests.
    const std::shared_ptr<apple::AVPlayer>& GetAVPlayer() const { return _player; }
    const apple::AVAssetReaderTrackOutput* GetVideoOutput() const { return _videoOut.get(); }
    // A route change anywhere in the process (never cleared).
    static bool AudioRouteWasChanged();

private:
    void PrepareAsset(const std::shared_ptr<apple::AVURLAsset>& asset, const std::vector<std::string>& keys);
    void PrepareReader();
    bool Play(VideoPlayerView* view);
    void ItemStatusChanged(int status);
    void CurrentItemChanged(apple::AVPlayerItem* item);
    void BecomeReady();
    void CleanupCVTextureCache();
    void CleanupAssetReader();
    void CleanupPlayer();
    void ReportError(const std::string& description, const char* category);

    std::shared_ptr<apple::AVPlayerItem> _playerItem;
    std::shared_ptr<apple::AVPlayer> _player;
    std::unique_ptr<apple::AVAssetReader> _reader;
    std::shared_ptr<apple::AVAssetReaderTrackOutput> _videoOut;
    apple::CMSampleBuffer* _cmSampleBuffer = nullptr;
    CMVideoSampling _videoSampling;
    apple::CMTime _duration;
    apple::CMTime _curTime;
    apple::CMTime _curFrameTimestamp;
    apple::CMTime _lastFrameTimestamp;
    VideoPlayerSize _videoSize;
    bool _playerReady = false;
    bool _assetReady = false;
    bool _itemReady = false;
    bool _observingRoute = false;
    // Completions that come after the player is gone find nothing.
    std::shared_ptr<VideoPlayer*> m_Alive;
};
