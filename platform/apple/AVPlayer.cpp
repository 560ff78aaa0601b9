/*
 * Plays and reads movies under a clock that callers advance by hand. An asset loads once, from a
 * file or from the registered remote bytes, and keeps either its tracks and bytes or an error. A
 * player item takes its status from that asset on a later turn of the main run loop, and its
 * player then moves through the item's duration as the clock advances, posting a notification at
 * the end. Asset readers bypass the player: each opens its own decoder over the asset's shared
 * bytes and hands out frames through an attached output. Remote movies, the list of live players
 * and the audio session flag are shared by the whole process.
 */
#include "platform/apple/AVPlayer.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/apple/CoreVideo.h"
#include "platform/apple/MoviePlayer.h"
#include "platform/apple/NotificationCenter.h"
#include "platform/apple/RunLoop.h"

namespace apple
{
const char* const AVMediaTypeVideo = "vide";
const char* const AVMediaTypeAudio = "soun";
const char* const AVPlayerItemDidPlayToEndTimeNotification = "AVPlayerItemDidPlayToEndTimeNotification";
const char* const AVAudioSessionRouteChangeNotification = "AVAudioSessionRouteChangeNotification";

namespace
{
const char kFileScheme[] = "file://";

// Never destroyed: players and readers may go during the process's exit (work left on the run
// loop), after the statics destroyed in order.
std::map<std::string, std::shared_ptr<const std::string>>& RemoteMovies()
{
    // The bytes are shared and constant, so an asset that has loaded them keeps them after the
    // registration is replaced or reset.
    static auto* movies = new std::map<std::string, std::shared_ptr<const std::string>>();
    return *movies;
}

std::vector<AVPlayer*>& LivePlayers()
{
    // Non-owning: a player enters in Make and its destructor takes it out.
    static auto* players = new std::vector<AVPlayer*>();
    return *players;
}

bool s_AudioSessionActive = false;

// Whole files up to the reader's limit and a byte more, so that a larger one is refused there.
bool ReadMovieFile(const std::string& path, std::string& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream text;
    // An empty file still counts as read and yields empty bytes; judging the contents is left to
    // the movie reader.
    text << file.rdbuf();
    bytes = text.str();
    return true;
}
} // namespace

std::string NSURLFileURLWithPath(const std::string& path)
{
    return kFileScheme + path;
}

bool NSURLIsFileURL(const std::string& url)
{
    // The size less one leaves out the terminating null, so seven characters are compared. A
    // shorter text simply does not match, and the comparison is case-sensitive.
    return url.compare(0, sizeof(kFileScheme) - 1, kFileScheme) == 0;
}

std::string NSURLPath(const std::string& url)
{
    return NSURLIsFileURL(url) ? url.substr(sizeof(kFileScheme) - 1) : std::string();
}

void RegisterRemoteMovie(const std::string& url, std::string bytes)
{
    RemoteMovies()[url] = std::make_shared<const std::string>(std::move(bytes));
}

void ResetRemoteMovies()
{
    RemoteMovies().clear();
}

// ---- Assets -----------------------------------------------------------------------------------

std::shared_ptr<AVURLAsset> AVURLAsset::Make(const std::string& url)
{
    if (url.empty())
        return nullptr;
    std::shared_ptr<AVURLAsset> asset(new AVURLAsset());
    asset->m_URL = url;
    return asset;
}

void AVURLAsset::Load()
{
    if (m_Loaded)
        return;
    // Set before the attempt, so a failure is final too: registering the movie later does not help
    // an asset that has already failed, and a new asset is needed.
    m_Loaded = true;
    std::shared_ptr<const std::string> bytes;
    if (NSURLIsFileURL(m_URL))
    {
        std::string contents;
        if (!ReadMovieFile(NSURLPath(m_URL), contents))
        {
            m_Error = "The file \"" + NSURLPath(m_URL) + "\" couldn't be opened.";
            return;
        }
        bytes = std::make_shared<const std::string>(std::move(contents));
    }
    else
    {
        auto found = RemoteMovies().find(m_URL);
        if (found == RemoteMovies().end())
        {
            m_Error = "The requested URL was not found on this server.";
            return;
        }
        bytes = found->second;
    }
    // Opened only to check the movie and read its properties; readers open their own over the same
    // bytes.
    OggTheoraReader movie;
    std::string why;
    if (!movie.Open(bytes, why))
    {
        m_Error = "Cannot Open: " + why;
        return;
    }
    const OggTheoraInfo& info = movie.GetInfo();
    // Frames times the frame time, kept as a fraction: 300 frames at 30000/1001 a second give
    // 300300/30000, or 10.01 s.
    m_Duration = CMTimeMake(info.frameCount * (int64_t)info.fpsDenominator, (int32_t)info.fpsNumerator);
    AVAssetTrack video;
    video.trackID = 1;
    video.mediaType = AVMediaTypeVideo;
    video.naturalWidth = info.width;
    video.naturalHeight = info.height;
    video.duration = m_Duration;
    video.minFrameDuration = CMTimeMake((int64_t)info.fpsDenominator, (int32_t)info.fpsNumerator);
    m_Tracks.push_back(video);
    for (int audio = 0; audio < info.audioStreams; ++audio)
    {
        AVAssetTrack track;
        // The video track has ID 1, so audio tracks count up from 2. They take the movie's
        // duration, not one of their own.
        track.trackID = 2 + audio;
        track.mediaType = AVMediaTypeAudio;
        track.duration = m_Duration;
        m_Tracks.push_back(track);
    }
    m_Playable = true;
    // Reached only on success, so null bytes after a load mean failure; AVAssetReader::Make relies
    // on this.
    m_Bytes = bytes;
}

// The reading itself happens before this returns; only the completion is deferred. The keys are
// not looked at, since one load settles them all. The queued call does not hold the asset, so a
// completion that uses it must keep it alive.
void AVURLAsset::LoadValuesAsynchronouslyForKeys(const std::vector<std::string>&, std::function<void()> completion)
{
    Load();
    PerformOnMainRunLoop(std::move(completion));
}

// One status answers for every key. The error text is written only for a failed load and is
// otherwise left untouched.
int AVURLAsset::StatusOfValueForKey(const std::string&, std::string* error) const
{
    if (!m_Loaded)
        return AVKeyValueStatusUnknown;
    if (!m_Error.empty())
    {
        if (error != nullptr)
            *error = m_Error;
        return AVKeyValueStatusFailed;
    }
    return AVKeyValueStatusLoaded;
}

std::vector<AVAssetTrack> AVURLAsset::TracksWithMediaType(const std::string& type) const
{
    std::vector<AVAssetTrack> tracks;
    for (const AVAssetTrack& track : m_Tracks)
        if (track.mediaType == type)
            tracks.push_back(track);
    return tracks;
}

// ---- Player items and players -----------------------------------------------------------------

std::shared_ptr<AVPlayerItem> AVPlayerItem::Make(std::shared_ptr<AVURLAsset> asset)
{
    if (asset == nullptr)
        return nullptr;
    std::shared_ptr<AVPlayerItem> item(new AVPlayerItem());
    item->m_Asset = std::move(asset);
    return item;
}

// An invalid time until the item is ready, which SeekToTime takes as "no known end".
CMTime AVPlayerItem::Duration() const
{
    return m_Status == AVPlayerItemStatusReadyToPlay ? m_Asset->Duration() : CMTime();
}

// The observer pointer is just a key for removal and is never dereferenced. Adding the same one
// twice gives two calls, and removing it drops both.
void AVPlayerItem::AddStatusObserver(const void* observer, std::function<void(int)> callback, bool initial)
{
    m_StatusObservers.emplace_back(observer, callback);
    if (initial && callback)
        callback(m_Status);
}

void AVPlayerItem::RemoveStatusObserver(const void* observer)
{
    m_StatusObservers.erase(std::remove_if(m_StatusObservers.begin(), m_StatusObservers.end(),
                                           [observer](const auto& entry) { return entry.first == observer; }),
                            m_StatusObservers.end());
}

void AVPlayerItem::Settle()
{
    // The status leaves unknown only once, so an item queued for settling again, for example by a
    // second player, does not notify twice.
    if (m_Status != AVPlayerItemStatusUnknown)
        return;
    m_Asset->Load();
    std::string error;
    if (m_Asset->StatusOfValueForKey("playable", &error) == AVKeyValueStatusLoaded && m_Asset->IsPlayable())
        m_Status = AVPlayerItemStatusReadyToPlay;
    else
    {
        m_Status = AVPlayerItemStatusFailed;
        m_Error = error.empty() ? std::string("The item cannot be played.") : error;
    }
    // A copy: an observer may stop observing while it is told.
    auto observers = m_StatusObservers;
    for (auto& [observer, callback] : observers)
        if (callback)
            callback(m_Status);
}

std::shared_ptr<AVPlayer> AVPlayer::Make(std::shared_ptr<AVPlayerItem> item)
{
    std::shared_ptr<AVPlayer> player(new AVPlayer());
    // Listed as a raw pointer; the clock gets back to shared ownership through weak_from_this, so
    // players must be made by this function.
    LivePlayers().push_back(player.get());
    player->ReplaceCurrentItemWithPlayerItem(std::move(item));
    return player;
}

AVPlayer::~AVPlayer()
{
    std::vector<AVPlayer*>& players = LivePlayers();
    players.erase(std::remove(players.begin(), players.end(), this), players.end());
}

// The rate is left alone, so a playing player goes on with the new item once that is ready.
// Observers hear of the change before settling is queued, and get null when the item is removed.
void AVPlayer::ReplaceCurrentItemWithPlayerItem(std::shared_ptr<AVPlayerItem> item)
{
    m_Item = std::move(item);
    m_Time = CMTimeMake(0, 600);
    m_ReachedEnd = false;
    auto observers = m_ItemObservers;
    for (auto& [observer, callback] : observers)
        if (callback)
            callback(m_Item.get());
    if (m_Item != nullptr)
    {
        // Weak, so an item dropped before the run loop turns is neither loaded nor kept alive.
        std::weak_ptr<AVPlayerItem> settling = m_Item;
        PerformOnMainRunLoop([settling] {
            if (std::shared_ptr<AVPlayerItem> alive = settling.lock())
                alive->Settle();
        });
    }
}

void AVPlayer::AddCurrentItemObserver(const void* observer, std::function<void(AVPlayerItem*)> callback, bool initial)
{
    m_ItemObservers.emplace_back(observer, callback);
    if (initial && callback)
        callback(m_Item.get());
}

void AVPlayer::RemoveCurrentItemObserver(const void* observer)
{
    m_ItemObservers.erase(std::remove_if(m_ItemObservers.begin(), m_ItemObservers.end(),
                                         [observer](const auto& entry) { return entry.first == observer; }),
                          m_ItemObservers.end());
}

// Clamps to the item's duration and to zero; an invalid time means the start. In a ready 10 s
// item, a seek to 12.5 s stores 6000/600. Before the item is ready there is no upper limit.
void AVPlayer::SeekToTime(const CMTime& time)
{
    double seconds = CMTimeIsValid(time) ? CMTimeGetSeconds(time) : 0.0;
    if (m_Item != nullptr && CMTimeIsValid(m_Item->Duration()))
        seconds = std::min(seconds, CMTimeGetSeconds(m_Item->Duration()));
    m_Time = CMTimeMakeWithSeconds(std::max(0.0, seconds), 600);
    // Lets the end notification be posted again; apart from a seek, only replacing the item does
    // so.
    m_ReachedEnd = false;
}

void AVPlayer::Advance(double seconds)
{
    // Written as a negation so that a NaN step is refused along with zero and negative ones.
    if (m_Rate == 0.0f || m_Item == nullptr || m_Item->Status() != AVPlayerItemStatusReadyToPlay || !(seconds > 0.0))
        return;
    const double end = CMTimeGetSeconds(m_Item->Duration());
    // At 9.5 s of a 10 s item, one second at rate 1 gives 10.5, which is cut to 10 and stops the
    // player. A negative rate runs back as far as zero and posts nothing.
    double now = CMTimeGetSeconds(m_Time) + seconds * m_Rate;
    if (now >= end)
    {
        now = end;
        m_Rate = 0.0f;
    }
    m_Time = CMTimeMakeWithSeconds(std::max(0.0, now), 600);
    if (now >= end && !m_ReachedEnd)
    {
        // Time, rate and flag are settled before posting, so a handler may seek to the start and
        // play again without its changes being overwritten here.
        m_ReachedEnd = true;
        Notification notification;
        notification.name = AVPlayerItemDidPlayToEndTimeNotification;
        notification.object = m_Item.get();
        NotificationCenterPost(notification);
    }
}

void AdvanceMediaClock(double seconds)
{
    AdvanceMoviePlayers(seconds);
    // A copy: a player told of its end may be let go.
    std::vector<std::weak_ptr<AVPlayer>> players;
    // Taken after the movie players have advanced. Players made during the loop below wait for the
    // next step, and the locked pointer keeps each player alive until its Advance returns.
    for (AVPlayer* player : LivePlayers())
        players.push_back(player->weak_from_this());
    for (std::weak_ptr<AVPlayer>& player : players)
        if (std::shared_ptr<AVPlayer> alive = player.lock())
            alive->Advance(seconds);
}

// ---- Asset readers ----------------------------------------------------------------------------

AVAssetReaderTrackOutput::AVAssetReaderTrackOutput(const AVAssetTrack& track, uint32_t pixelFormat)
    : m_Track(track), m_PixelFormat(pixelFormat)
{
}

CMSampleBuffer* AVAssetReaderTrackOutput::CopyNextSampleBuffer()
{
    // Null before the output is added to a reader and again after that reader is destroyed.
    if (m_Reader == nullptr)
        return nullptr;
    CMSampleBuffer* sample = m_Reader->NextSample(*this);
    if (sample != nullptr)
        ++m_SamplesRead;
    return sample;
}

std::unique_ptr<AVAssetReader> AVAssetReader::Make(std::shared_ptr<AVURLAsset> asset, std::string* error)
{
    if (asset == nullptr)
    {
        if (error != nullptr)
            *error = "There is no asset to read.";
        return nullptr;
    }
    // Does nothing if the asset has already been loaded, so a reader may be made without
    // asynchronous loading first.
    asset->Load();
    std::string why;
    if (asset->Bytes() == nullptr)
    {
        asset->StatusOfValueForKey("tracks", &why);
        if (error != nullptr)
            *error = why;
        return nullptr;
    }
    std::unique_ptr<AVAssetReader> reader(new AVAssetReader());
    // The asset has moved into the reader, so the lines below must go through m_Asset.
    reader->m_Asset = std::move(asset);
    if (!reader->m_Movie.Open(reader->m_Asset->Bytes(), why))
    {
        if (error != nullptr)
            *error = "Cannot Open: " + why;
        return nullptr;
    }
    // The default range is the whole movie, until SetTimeRange replaces it.
    reader->m_Start = CMTimeZero();
    reader->m_Duration = reader->m_Asset->Duration();
    return reader;
}

AVAssetReader::~AVAssetReader()
{
    // Callers share the outputs and may keep them longer than the reader; clearing the back
    // pointer makes their next read return null instead of reaching a destroyed reader.
    for (const std::shared_ptr<AVAssetReaderTrackOutput>& output : m_Outputs)
        output->m_Reader = nullptr;
}

void AVAssetReader::SetTimeRange(const CMTime& start, const CMTime& duration)
{
    m_Start = start;
    m_Duration = duration;
}

bool AVAssetReader::CanAddOutput(const AVAssetReaderTrackOutput* output) const
{
    if (output == nullptr || m_Status != AVAssetReaderStatusUnknown || output->m_Reader != nullptr)
        return false;
    // Only the video track is decoded, into BGRA.
    return output->Track().mediaType == AVMediaTypeVideo && output->PixelFormat() == kCVPixelFormatType_32BGRA;
}

void AVAssetReader::AddOutput(std::shared_ptr<AVAssetReaderTrackOutput> output)
{
    // A refused output is dropped without an error, so callers should ask CanAddOutput first.
    // Outputs can be added only before reading starts.
    if (!CanAddOutput(output.get()))
        return;
    output->m_Reader = this;
    m_Outputs.push_back(std::move(output));
}

// Calling again while reading is harmless and returns true. Once the reader has completed, failed
// or been cancelled it cannot be restarted, and starting without outputs is itself such a failure.
bool AVAssetReader::StartReading()
{
    if (m_Status != AVAssetReaderStatusUnknown)
        return m_Status == AVAssetReaderStatusReading;
    if (m_Outputs.empty())
    {
        m_Status = AVAssetReaderStatusFailed;
        m_Error = "The reader has no outputs.";
        return false;
    }
    m_Status = AVAssetReaderStatusReading;
    return true;
}

void AVAssetReader::CancelReading()
{
    // A completed or failed reader keeps its status. Cancelling before the start prevents any
    // later start.
    if (m_Status == AVAssetReaderStatusReading || m_Status == AVAssetReaderStatusUnknown)
        m_Status = AVAssetReaderStatusCancelled;
}

// Decodes forward until a frame falls in the range, which includes its start but not its end. At
// 30 frames a second, start 1 s and duration 2 s deliver frames 30 to 89; frame 90, at 3 s,
// completes the reader.
CMSampleBuffer* AVAssetReader::NextSample(AVAssetReaderTrackOutput&)
{
    if (m_Status != AVAssetReaderStatusReading)
        return nullptr;
    const OggTheoraInfo& info = m_Movie.GetInfo();
    for (;;)
    {
        CVPixelBuffer* frame = nullptr;
        int64_t index = 0;
        std::string error;
        if (!m_Movie.ReadFrame(&frame, index, error))
        {
            // A failed read without an error text is the normal end of the movie.
            if (error.empty())
                m_Status = AVAssetReaderStatusCompleted;
            else
            {
                m_Status = AVAssetReaderStatusFailed;
                m_Error = error;
            }
            return nullptr;
        }
        const CMTime at = CMTimeMake(index * (int64_t)info.fpsDenominator, (int32_t)info.fpsNumerator);
        // Frames before the start are decoded and thrown away one by one, so a late start costs
        // the decoding of all that precedes it.
        if (CMTimeCompare(at, m_Start) < 0)
        {
            CVPixelBufferRelease(frame);
            continue;
        }
        // An invalid duration means no end limit: reading goes on to the movie's last frame.
        if (CMTimeIsValid(m_Duration) &&
            CMTimeGetSeconds(at) >= CMTimeGetSeconds(m_Start) + CMTimeGetSeconds(m_Duration))
        {
            CVPixelBufferRelease(frame);
            m_Status = AVAssetReaderStatusCompleted;
            return nullptr;
        }
        CMSampleBuffer* sample = CMSampleBufferCreateForImageBuffer(frame, at);
        // The decoded frame is this function's to release on every path; here the sample must hold
        // its own reference.
        CVPixelBufferRelease(frame);
        return sample;
    }
}

// ---- The audio session ------------------------------------------------------------------------

void AVAudioSessionSetActive(bool active)
{
    s_AudioSessionActive = active;
}

bool AVAudioSessionIsActive()
{
    return s_AudioSessionActive;
}

// Posts whether or not the session is active, and leaves the active flag unchanged.
void AVAudioSessionChangeRoute()
{
    Notification notification;
    notification.name = AVAudioSessionRouteChangeNotification;
    NotificationCenterPost(notification);
}
} // namespace apple
