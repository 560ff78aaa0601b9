/*
 * Does exact arithmetic on rational times and manages the lifetime of counted frame samples. Bad
 * input yields a default time, whose cleared flags the conversion to seconds and the comparison
 * test first. A sample holds one reference to its image from creation until its own last release,
 * and s_SamplesAlive follows both events.
 */
#include "platform/apple/CoreMedia.h"

#include <cmath>

#include "platform/apple/CoreVideo.h"

namespace apple
{
namespace
{
int s_SamplesAlive = 0;
}

CMTime CMTimeMake(int64_t value, int32_t timescale)
{
    CMTime time;
    if (timescale <= 0)
        return time;
    time.value = value;
    time.timescale = timescale;
    time.flags = kCMTimeFlags_Valid;
    return time;
}

CMTime CMTimeMakeWithSeconds(double seconds, int32_t timescale)
{
    // Checked before rounding, because llround has no defined result outside the int64 range;
    // 9.0e18 lies just under that limit of about 9.22e18.
    if (!std::isfinite(seconds) || std::fabs(seconds * timescale) > 9.0e18)
        return CMTime();
    // For example, 0.0333 s at timescale 600 is 19.98 units and becomes 20/600.
    return CMTimeMake((int64_t)std::llround(seconds * timescale), timescale);
}

CMTime CMTimeZero()
{
    return CMTimeMake(0, 1);
}

bool CMTimeIsValid(const CMTime& time)
{
    return (time.flags & kCMTimeFlags_Valid) != 0 && time.timescale > 0;
}

double CMTimeGetSeconds(const CMTime& time)
{
    if (!CMTimeIsValid(time))
        return std::nan("");
    if ((time.flags & kCMTimeFlags_PositiveInfinity) != 0)
        return INFINITY;
    return (double)time.value / (double)time.timescale;
}

int CMTimeCompare(const CMTime& a, const CMTime& b)
{
    const bool aValid = CMTimeIsValid(a);
    const bool bValid = CMTimeIsValid(b);
    if (!aValid || !bValid)
        return aValid == bValid ? 0 : (aValid ? 1 : -1);
    if (a.epoch != b.epoch)
        return a.epoch < b.epoch ? -1 : 1;
    // Cross-multiplying avoids rounding: 1/3 against 333/1000 compares 1000 with 999 and gives 1.
    // The products can exceed 64 bits, and positive timescales keep the order unchanged.
    const __int128 left = (__int128)a.value * b.timescale;
    const __int128 right = (__int128)b.value * a.timescale;
    return left < right ? -1 : (left > right ? 1 : 0);
}

CMSampleBuffer* CMSampleBufferCreateForImageBuffer(CVPixelBuffer* image, const CMTime& presentationTime)
{
    CMSampleBuffer* sample = new CMSampleBuffer();
    CVPixelBufferRetain(image);
    sample->imageBuffer = image;
    sample->presentationTime = presentationTime;
    ++s_SamplesAlive;
    return sample;
}

void CMSampleBufferRetain(CMSampleBuffer* sample)
{
    if (sample != nullptr)
        ++sample->references;
}

void CMSampleBufferRelease(CMSampleBuffer* sample)
{
    if (sample == nullptr || --sample->references != 0)
        return;
    CVPixelBufferRelease(sample->imageBuffer);
    delete sample;
    --s_SamplesAlive;
}

CVPixelBuffer* CMSampleBufferGetImageBuffer(const CMSampleBuffer* sample)
{
    // Borrowed: a caller that needs the image beyond the sample's life must retain it.
    return sample != nullptr ? sample->imageBuffer : nullptr;
}

CMTime CMSampleBufferGetPresentationTimeStamp(const CMSampleBuffer* sample)
{
    return sample != nullptr ? sample->presentationTime : CMTime();
}

int CMSampleBuffersAlive()
{
    return s_SamplesAlive;
}
} // namespace apple
