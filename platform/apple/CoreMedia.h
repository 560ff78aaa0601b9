#pragma once
// Media times and sample buffers as the shell's capture and video code use them: a time is a
// rational number of seconds (value over timescale) with validity flags; a sample buffer holds
// one video frame's pixel buffer with its presentation time and is reference counted as the
// platform's objects are. Main thread only.

#include <cstdint>

namespace apple
{
struct CVPixelBuffer;

enum : uint32_t
{
    kCMTimeFlags_Valid = 1u,
    kCMTimeFlags_PositiveInfinity = 4u,
};

struct CMTime
{
    int64_t value = 0;
    int32_t timescale = 0;
    uint32_t flags = 0;
    int64_t epoch = 0;
};

// A valid time of value / timescale seconds; a timescale of 0 or below makes an invalid time.
CMTime CMTimeMake(int64_t value, int32_t timescale);
// The seconds in the given timescale, rounded to the nearest unit.
CMTime CMTimeMakeWithSeconds(double seconds, int32_t timescale);
// Valid and zero seconds.
CMTime CMTimeZero();
bool CMTimeIsValid(const CMTime& time);
double CMTimeGetSeconds(const CMTime& time);
// -1, 0 or 1 as a is before, at or after b, exactly (no rounding); invalid times come before
// every valid one and equal each other.
int CMTimeCompare(const CMTime& a, const CMTime& b);

// One frame: its pixel buffer (retained by the sample) and presentation time.
struct CMSampleBuffer
{
    CVPixelBuffer* imageBuffer = nullptr;
    CMTime presentationTime;
    int references = 1;
};
// A sample of the image (retained), at the time.
CMSampleBuffer* CMSampleBufferCreateForImageBuffer(CVPixelBuffer* image, const CMTime& presentationTime);
void CMSampleBufferRetain(CMSampleBuffer* sample);
void CMSampleBufferRelease(CMSampleBuffer* sample);
CVPixelBuffer* CMSampleBufferGetImageBuffer(const CMSampleBuffer* sample);
CMTime CMSampleBufferGetPresentationTimeStamp(const CMSampleBuffer* sample);
// Samples alive now, for tests that check nothing is kept.
int CMSampleBuffersAlive();
} // namespace apple
