/*
 * Plays a video either into a view or as a texture that the caller fetches frame by frame. Loading
 * is asynchronous: LoadVideo starts it, PrepareAsset builds the item and the player on the main
 * run loop, and the delegate hears of readiness once both the item's status and the player's
 * current item have arrived. Play is refused before that. For a texture, an asset reader decodes
 * the pictures separately while the player keeps the clock, and CurFrameTexture brings the reader
 * up to that clock. UnloadPlayer returns everything to the unloaded state.
 */
#include "Classes/Ormel/VideoPlayer.h"

#include "Runtime/Core/Log/LogMessage.h"
#include "platform/apple/CoreVideo.h"
#include "platform/apple/NotificationCenter.h"
#include "platform/apple/RunLoop.h"
#include "platform/apple/SystemVersion.h"

namespace video_player_detail
{
// One flag for all players: the route observer sets it, AudioRouteWasChanged and CurFrameTexture
// read it.
bool s_AudioRouteChanged = false;

const int kItemStatusContext = 1;
const int kCurrentItemContext = 2;

bool SystemIsSixOrLater()
{
    return apple::GetOSVersionFlags().atLeast60;
}
} // namespace video_player_detail

VideoPlayer::VideoPlayer() : m_Alive(std::make_shared<VideoPlayer*>(this)) {}

// The shared handle is nulled before the teardown, so a block that has already locked it finds no
// player to call.
VideoPlayer::~VideoPlayer()
{
    *m_Alive = nullptr;
    UnloadPlayer();
}

bool VideoPlayer::AudioRouteWasChanged()
{
    return video_player_detail::s_AudioRouteChanged;
}

bool VideoPlayer::CanPlayToTexture(const std::string& url)
{
    // Only file URLs qualify, as the asset reader behind the texture works on local files. Other
    // URLs can still play in a view.
    return apple::NSURLIsFileURL(url);
}

// True means only that loading has begun. Later failures, such as an unplayable asset, arrive
// through ReportError.
bool VideoPlayer::LoadVideo(const std::string& url)
{
    std::shared_ptr<apple::AVURLAsset> asset = apple::AVURLAsset::Make(url);
    if (asset == nullptr)
        return false;
    const std::vector<std::string> keys = {"tracks", "playable"};
    // The blocks hold a weak handle instead of this, so a player destroyed while its asset loads
    // is neither kept alive nor called. The asset itself is captured by value and lives until the
    // blocks are done.
    std::weak_ptr<VideoPlayer*> alive = m_Alive;
    asset->LoadValuesAsynchronouslyForKeys(keys, [alive, asset, keys] {
        // The loading ends on a queue of its own; the player goes on on the main queue.
        apple::PerformOnMainRunLoop([alive, asset, keys] {
            std::shared_ptr<VideoPlayer*> self = alive.lock();
            if (self != nullptr && *self != nullptr)
                (*self)->PrepareAsset(asset, keys);
        });
    });
    return true;
}

void VideoPlayer::PrepareAsset(const std::shared_ptr<apple::AVURLAsset>& asset, const std::vector<std::string>& keys)
{
    // All checks come before the old item is touched, so a failed load leaves the present item and
    // player as they were.
    for (const std::string& key : keys)
    {
        std::string error;
        if (asset->StatusOfValueForKey(key, &error) == apple::AVKeyValueStatusFailed)
        {
            ReportError(error, "prepareAsset");
            return;
        }
    }
    if (!asset->IsPlayable())
    {
        ReportError("Item cannot be played", "prepareAsset");
        return;
    }
    // The old item's observers go before the item does; they are registered under this and would
    // otherwise still report for a replaced item.
    if (_playerItem != nullptr)
    {
        _playerItem->RemoveStatusObserver(this);
        apple::NotificationCenterRemoveObserver(this, apple::AVPlayerItemDidPlayToEndTimeNotification);
        _playerItem.reset();
    }
    _playerItem = apple::AVPlayerItem::Make(asset);
    _playerItem->AddStatusObserver(
        this, [this](int status) { ItemStatusChanged(status); }, true);
    apple::NotificationCenterAddObserver(this, apple::AVPlayerItemDidPlayToEndTimeNotification, _playerItem.get(),
                                         [this](const apple::Notification&) {
                                             if (delegate != nullptr)
                                                 delegate->onPlayerDidFinishPlayingVideo();
                                         });
    // The player is made once and kept for later loads; its current-item and route observers are
    // therefore added only here, and CleanupPlayer takes them off.
    if (_player == nullptr)
    {
        _player = apple::AVPlayer::Make(_playerItem);
        _player->AddCurrentItemObserver(
            this, [this](apple::AVPlayerItem* item) { CurrentItemChanged(item); }, true);
        if (_player->respondsToAllowsExternalPlayback)
            _player->allowsExternalPlayback = false;
        else
            _player->allowsAirPlayVideo = false;
        if (video_player_detail::SystemIsSixOrLater())
        {
            apple::AVAudioSessionSetActive(true);
            apple::NotificationCenterAddObserver(this, apple::AVAudioSessionRouteChangeNotification, nullptr,
                                                 [](const apple::Notification&) {
                                                     video_player_detail::s_AudioRouteChanged = true;
                                                 });
            _observingRoute = true;
        }
    }
    // A player just made already holds the new item and is only set to the start; one kept from an
    // earlier load has the item swapped in.
    if (_player->CurrentItem() != _playerItem)
        _player->ReplaceCurrentItemWithPlayerItem(_playerItem);
    else
        _player->SeekToTime(apple::CMTimeZero());
}

void VideoPlayer::CurrentItemChanged(apple::AVPlayerItem* item)
{
    if (item == nullptr)
        return;
    // This callback and ItemStatusChanged may come in either order. Each sets its own flag and
    // checks the other's, so whichever is last calls BecomeReady.
    _itemReady = true;
    if (_assetReady)
        BecomeReady();
}

void VideoPlayer::ItemStatusChanged(int status)
{
    if (status == apple::AVPlayerItemStatusFailed)
    {
        ReportError(_playerItem->Error(), "prepareAsset");
        return;
    }
    if (status != apple::AVPlayerItemStatusReadyToPlay)
        return;
    const std::shared_ptr<apple::AVURLAsset>& asset = _playerItem->Asset();
    const std::vector<apple::AVAssetTrack> video = asset->TracksWithMediaType(apple::AVMediaTypeVideo);
    if (!video.empty())
    {
        // The track's natural size serves until CurFrameTexture uploads a frame and stores the
        // size of the actual picture.
        _videoSize.width = video.front().naturalWidth;
        _videoSize.height = video.front().naturalHeight;
    }
    if (_playerItem->answersDuration)
        _duration = _playerItem->Duration();
    else if (!video.empty())
        _duration = asset->Duration();
    _assetReady = true;
    if (_itemReady)
        BecomeReady();
}

// The delegate is told once; further calls return early until UnloadPlayer clears the flag.
void VideoPlayer::BecomeReady()
{
    if (_playerReady)
        return;
    _playerReady = true;
    if (delegate != nullptr)
        delegate->onPlayerReady();
}

// A null view selects the texture path. A failure in PrepareReader is reported but does not stop
// playback: the player still starts and the result is true. With no reader, CurFrameTexture then
// gives 0.
bool VideoPlayer::Play(VideoPlayerView* view)
{
    if (!_playerReady)
        return false;
    if (view != nullptr)
        view->SetPlayer(_player);
    else
        PrepareReader();
    _curFrameTimestamp = apple::CMTimeZero();
    _lastFrameTimestamp = apple::CMTimeZero();
    _player->Play();
    return true;
}

bool VideoPlayer::PlayToView(VideoPlayerView* view)
{
    return Play(view);
}

bool VideoPlayer::PlayToTexture()
{
    return Play(nullptr);
}

void VideoPlayer::PrepareReader()
{
    if (!_playerReady)
        return;
    // An asset reader runs through its range only once, so each play to texture drops the old
    // reader and makes a new one.
    CleanupAssetReader();
    const std::shared_ptr<apple::AVURLAsset>& asset = _playerItem->Asset();
    if (!CanPlayToTexture(asset->URL()))
    {
        ReportError("non-file url. no video to texture.", "prepareReader");
        return;
    }
    std::string error;
    _reader = apple::AVAssetReader::Make(asset, &error);
    if (!error.empty())
        ReportError(error, "prepareReader");
    if (_reader == nullptr)
        return;
    // The time range and the output have to be set before StartReading; a reader accepts neither
    // afterwards.
    _reader->SetTimeRange(apple::CMTimeZero(), _duration);
    const std::vector<apple::AVAssetTrack> video = asset->TracksWithMediaType(apple::AVMediaTypeVideo);
    if (video.empty())
    {
        ReportError("canAddOutput returned false", "prepareReader");
        return;
    }
    _videoOut = std::make_shared<apple::AVAssetReaderTrackOutput>(video.front(), apple::kCVPixelFormatType_32BGRA);
    // Without the copy, sample data may be shared with the reader, so the buffers must be treated
    // as read-only.
    _videoOut->alwaysCopiesSampleData = false;
    if (!_reader->CanAddOutput(_videoOut.get()))
    {
        ReportError("canAddOutput returned false", "prepareReader");
        return;
    }
    _reader->AddOutput(_videoOut);
    if (_reader->StartReading())
    {
        VideoSamplingRelease(&_videoSampling);
        VideoSamplingInit(&_videoSampling);
    }
    else
        ReportError(_reader->Error(), "prepareReader");
}

intptr_t VideoPlayer::CurFrameTexture()
{
    if (_reader == nullptr)
        return 0;
    const intptr_t result = VideoSamplingLastTexture(&_videoSampling);
    const apple::CMTime now = _player != nullptr ? _player->CurrentTime() : apple::CMTimeZero();
    // A route change (headphones out) pauses playback; a movie that feeds a texture resumes.
    if (video_player_detail::s_AudioRouteChanged && _player != nullptr && _player->Rate() == 0.0f)
        _player->SetRate(1.0f);
    // With the clock unmoved, as in a pause, or the reader no longer reading, the last texture is
    // returned and nothing is decoded.
    if (apple::CMTimeCompare(now, _curTime) == 0 || _reader->Status() != apple::AVAssetReaderStatusReading)
        return result;
    _curTime = now;
    // Samples are skipped until one is stamped later than the clock. With frames at 0, 40 and 80
    // ms and the clock at 50, the loop reads all three and keeps the one at 80. A call at 60 ms
    // then reads nothing, and the check after the loop returns the same texture.
    while (_reader->Status() == apple::AVAssetReaderStatusReading &&
           apple::CMTimeCompare(_curFrameTimestamp, _curTime) <= 0)
    {
        // Each copied sample is owned here, so the previous one is released before the next is
        // taken.
        if (_cmSampleBuffer != nullptr)
            apple::CMSampleBufferRelease(_cmSampleBuffer);
        _cmSampleBuffer = _videoOut->CopyNextSampleBuffer();
        // No sample means the reader has finished or failed; the sampling is released and 0 tells
        // the caller there is no picture.
        if (_cmSampleBuffer == nullptr)
        {
            CleanupCVTextureCache();
            return 0;
        }
        _curFrameTimestamp = apple::CMSampleBufferGetPresentationTimeStamp(_cmSampleBuffer);
    }
    if (apple::CMTimeCompare(_lastFrameTimestamp, _curFrameTimestamp) >= 0)
        return result;
    _lastFrameTimestamp = _curFrameTimestamp;
    size_t width = 0, height = 0;
    const intptr_t texture = VideoSamplingUpdate(&_videoSampling, _cmSampleBuffer, &width, &height);
    _videoSize.width = (double)width;
    _videoSize.height = (double)height;
    return texture;
}

void VideoPlayer::SeekToTimestamp(const apple::CMTime& time)
{
    if (_player != nullptr)
        _player->SeekToTime(time);
    _curFrameTimestamp = time;
    _lastFrameTimestamp = time;
}

void VideoPlayer::SeekTo(float seconds)
{
    // The fraction is cut off: 2.9 seeks to second 2.
    SeekToTimestamp(apple::CMTimeMake((int64_t)seconds, 1));
}

void VideoPlayer::Rewind()
{
    SeekToTimestamp(apple::CMTimeZero());
}

bool VideoPlayer::IsPlaying() const
{
    return _playerReady && _player != nullptr && _player->Rate() != 0.0f;
}

void VideoPlayer::Pause()
{
    if (IsPlaying())
        _player->Pause();
}

void VideoPlayer::Resume()
{
    if (_playerReady && !IsPlaying())
        _player->Play();
}

double VideoPlayer::DurationSeconds() const
{
    return apple::CMTimeIsValid(_duration) ? apple::CMTimeGetSeconds(_duration) : 0.0;
}

bool VideoPlayer::SetAudioVolume(float volume)
{
    if (!_playerReady)
        return false;
    // One entry per audio track, set from time zero so that the volume covers the whole item. The
    // mix belongs to the current item; a later load makes a new item without it.
    std::vector<apple::AVAudioMixInputParameters> mix;
    for (const apple::AVAssetTrack& track : _playerItem->Asset()->TracksWithMediaType(apple::AVMediaTypeAudio))
    {
        apple::AVAudioMixInputParameters parameters;
        parameters.trackID = track.trackID;
        parameters.volume = volume;
        parameters.at = apple::CMTimeZero();
        mix.push_back(parameters);
    }
    _playerItem->SetAudioMix(std::move(mix));
    return true;
}

void VideoPlayer::CleanupCVTextureCache()
{
    if (_cmSampleBuffer != nullptr)
    {
        apple::CMSampleBufferRelease(_cmSampleBuffer);
        _cmSampleBuffer = nullptr;
    }
    VideoSamplingRelease(&_videoSampling);
}

void VideoPlayer::CleanupAssetReader()
{
    if (_reader != nullptr)
        _reader->CancelReading();
    _reader.reset();
    _videoOut.reset();
}

void VideoPlayer::CleanupPlayer()
{
    // The route observer exists only on systems where PrepareAsset added it, and this flag
    // remembers that.
    if (_observingRoute)
    {
        apple::NotificationCenterRemoveObserver(this, apple::AVAudioSessionRouteChangeNotification);
        _observingRoute = false;
    }
    // Callbacks are taken off before the player and the item are let go, since they capture this
    // and could otherwise run on a destroyed object.
    if (_playerItem != nullptr)
        _playerItem->RemoveStatusObserver(this);
    if (_player != nullptr)
    {
        _player->RemoveCurrentItemObserver(this);
        _player->Pause();
        _player.reset();
    }
    if (_playerItem != nullptr)
    {
        apple::NotificationCenterRemoveObserver(this, apple::AVPlayerItemDidPlayToEndTimeNotification);
        _playerItem.reset();
    }
}

// Safe to repeat, as each cleanup checks for null or its flag. The three ready flags must be
// cleared here, or the next load would report ready too early or not at all.
void VideoPlayer::UnloadPlayer()
{
    CleanupCVTextureCache();
    CleanupAssetReader();
    CleanupPlayer();
    _videoSize = VideoPlayerSize();
    _duration = apple::CMTime();
    _curTime = apple::CMTime();
    _curFrameTimestamp = apple::CMTime();
    _lastFrameTimestamp = apple::CMTime();
    _playerReady = false;
    _assetReady = false;
    _itemReady = false;
}

void VideoPlayer::ReportError(const std::string& description, const char* category)
{
    PrintConsole("[%s]Error: %s\n", category, description.c_str());
}
