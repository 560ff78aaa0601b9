#include "tests/fuzz/MovieReadHarness.h"

#include <memory>
#include <string>
#include <vector>

#include "Classes/Ormel/CMVideoSampling.h"
#include "Classes/Ormel/CVTextureCache.h"
#include "Runtime/GfxDevice/GLExtensions.h"
#include "platform/apple/AVPlayer.h"
#include "platform/apple/CoreMedia.h"
#include "platform/apple/CoreVideo.h"
#include "support/GLESRecorder.h"

namespace movie_read_harness
{
const char kMovieURL[] = "https://fuzz.example/movie";

const char* BGRAExtension()
{
    return "GL_APPLE_texture_format_BGRA8888";
}
} // namespace movie_read_harness

MovieReadReport ReadMovieFromMemory(const uint8_t* data, size_t size)
{
    MovieReadReport report;
    GLESRecorder recorder;
    SetGLExtensionsSource(movie_read_harness::BGRAExtension);
    SetCVCacheAvailable(false);
    apple::RegisterRemoteMovie(movie_read_harness::kMovieURL, std::string(reinterpret_cast<const char*>(data), size));
    std::shared_ptr<apple::AVURLAsset> asset = apple::AVURLAsset::Make(movie_read_harness::kMovieURL);
    std::string error;
    std::unique_ptr<apple::AVAssetReader> reader = apple::AVAssetReader::Make(asset, &error);
    const std::vector<apple::AVAssetTrack> tracks =
        reader != nullptr ? asset->TracksWithMediaType(apple::AVMediaTypeVideo) : std::vector<apple::AVAssetTrack>();
    if (reader != nullptr && !tracks.empty())
    {
        report.opened = true;
        auto output = std::make_shared<apple::AVAssetReaderTrackOutput>(tracks.front(), apple::kCVPixelFormatType_32BGRA);
        reader->AddOutput(output);
        reader->SetTimeRange(apple::CMTimeZero(), asset->Duration());
        if (reader->StartReading())
        {
            CMVideoSampling sampling;
            VideoSamplingInit(&sampling);
            while (report.frames < kMovieReadFrameLimit)
            {
                apple::CMSampleBuffer* sample = output->CopyNextSampleBuffer();
                if (sample == nullptr)
                    break;
                size_t width = 0, height = 0;
                if (VideoSamplingUpdate(&sampling, sample, &width, &height) != 0 && width == tracks.front().naturalWidth &&
                    height == tracks.front().naturalHeight)
                    ++report.frames;
                apple::CMSampleBufferRelease(sample);
                // The recorder keeps each upload's bytes; one frame at a time is enough.
                recorder.Clear();
            }
            VideoSamplingRelease(&sampling);
        }
    }
    apple::ResetRemoteMovies();
    SetCVCacheAvailable(true);
    SetGLExtensionsSource(nullptr);
    return report;
}
