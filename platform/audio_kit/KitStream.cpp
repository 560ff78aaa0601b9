// Streams and the channels that decode while they play. A stream's decoder fills a ring of
// float frames on the kit's streaming thread; its one channel reads the ring in the mixer,
// and a ring that runs dry (a download that has not arrived) is heard as silence until it
// fills again. A compressed sample gives every channel a decoder of its own over the sample's
// bytes. The no-sound output mixed by hand fills a dry ring in the mixer itself, so that what
// a test mixes does not depend on the streaming thread's timing.

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/audio_kit/KitDecoders.h"
#include "platform/audio_kit/KitInternal.h"

namespace audiokit
{
// Sound data is decoded ahead of the mixer and handed out as resampled frames. MakeStream puts a
// stream on the system's list, the streaming thread tops up its ring every few milliseconds, and
// ReadStreamRing takes frames out for a cursor. ReadDecodedChannel pulls from either kind of
// source along one path, Prime over Fetch, and interpolates between two neighbouring frames.
// StartDecodedChannel must have given the slot its cursor first, and the cursor must go before its
// sound's data does. The list is guarded by streamsLock and a ring by its stream's lock; where
// both are held, streamsLock is taken first.
constexpr uint32_t kStreamRingFrames = 16384;
// A cursor takes its source in blocks of this size, so that a stream's lock is not taken for each
// single frame.
constexpr uint32_t kCursorBlockFrames = 512;

// Shared by the streaming thread and the mixer: lock guards the decoder, the ring and its
// counters. The link to the next stream belongs to the list and is guarded by the system's
// streamsLock instead.
struct StreamState
{
    std::mutex lock;
    FmodSound* sound = nullptr;
    Decoder* decoder = nullptr;
    float* ring = nullptr;
    int32_t channels = 1;
    // Counted in frames, not floats. The write position is not stored but derived as (readAt +
    // count) % 16384: with readAt 16000 and count 1000 the next frame goes to 616.
    uint32_t readAt = 0;
    uint32_t count = 0;
    // The decoder gives no more, though the ring may still hold frames. A reader is told of the
    // end only once those are used up.
    bool ended = false;
    bool loop = false;
    // Nothing was read since the last rewind: a new play needs none.
    bool fresh = true;
    // Frames decoded since the last rewind that gave nothing: a loop of an empty sound ends.
    uint64_t passFrames = 0;
    StreamState* next = nullptr;
};

// One channel's place in its source. Either decoder is set, and the cursor owns it, or stream is
// set, and it stays the sound's. The block and the frame pair between them hold what was fetched
// but not yet played.
struct DecodeCursor
{
    Decoder* decoder = nullptr;
    StreamState* stream = nullptr;
    int32_t channels = 1;
    float block[audiokit::kCursorBlockFrames * kMaxInputChannels] = {};
    uint32_t blockCount = 0;
    uint32_t blockAt = 0;
    float current[kMaxInputChannels] = {};
    float next[kMaxInputChannels] = {};
    bool hasCurrent = false;
    bool hasNext = false;
    uint64_t currentIndex = 0;
    uint64_t nextIndex = 0;
    // The index the next frame fetched has.
    uint64_t fetchIndex = 0;
    // How far the output lies between current and next, in units of 1/2^32 of a frame: 0x80000000
    // is halfway.
    uint32_t fraction = 0;
    // Once set, Fetch does not ask the source again; ResetCursor clears it.
    bool sourceEnded = false;
};
} // namespace audiokit

namespace kit_stream
{
using audiokit::DecodeCursor;
using audiokit::StreamState;

// Decodes into the ring while it has room (the stream's lock held).
void FillStream(StreamState& stream)
{
    const uint32_t capacity = audiokit::kStreamRingFrames;
    while (stream.count < capacity && !stream.ended)
    {
        const uint32_t writeAt = (stream.readAt + stream.count) % capacity;
        // One call can write only up to the ring's physical end, so a free area that wraps takes
        // two rounds: with readAt 8000 and count 8000 the first has room for 384 frames, the next
        // starts at 0.
        const uint32_t room = std::min(capacity - stream.count, capacity - writeAt);
        uint32_t got = 0;
        const FmodResult result = stream.decoder->Decode(stream.ring + (size_t)writeAt * stream.channels,
                                                         std::min<uint32_t>(room, 4096), &got);
        // Counted before the result is looked at, so that frames delivered together with an end or
        // an error are still played.
        stream.count += got;
        stream.passFrames += got;
        if (result == kFmodOk)
            continue;
        // Not ready leaves ended unset, so a later pass asks the decoder again.
        if (result == kFmodErrFileNotReady)
            return;
        // The order of the tests matters: the decoder is rewound only for a looping stream that
        // gave frames in this pass. With passFrames back at 0, a pass that ends without a frame
        // falls through to ended, which stops an endless rewind.
        if (result == kFmodErrFileEof && stream.loop && stream.passFrames > 0 && stream.decoder->Rewind() == kFmodOk)
        {
            stream.passFrames = 0;
            continue;
        }
        stream.ended = true;
    }
}

void StreamThreadMain(FmodSystem* system)
{
    // Held through the whole pass and given up only while waiting, so a stream cannot be unlinked
    // and freed while the thread is filling it.
    std::unique_lock<std::mutex> hold(system->streamsLock);
    while (!system->stopStreams)
    {
        for (StreamState* stream = system->streams; stream != nullptr; stream = stream->next)
        {
            std::lock_guard<std::mutex> own(stream->lock);
            FillStream(*stream);
        }
        // A timeout, a notify and a spurious wake are all handled alike: the loop tests
        // stopStreams and makes another pass.
        system->streamsWake.wait_for(hold, std::chrono::milliseconds(5));
    }
}

// Rewinds and fills the stream again (its lock held).
FmodResult RestartStream(StreamState& stream, uint64_t frame)
{
    const FmodResult result = frame == 0 ? stream.decoder->Rewind() : stream.decoder->Seek(frame);
    stream.readAt = 0;
    stream.count = 0;
    stream.ended = false;
    stream.passFrames = 0;
    stream.fresh = true;
    // Filled at once, so that the channel has frames without waiting for the streaming thread. If
    // the decoder could not move, the emptied ring is marked ended and the channel finishes
    // instead of playing from the wrong place.
    if (result == kFmodOk)
        FillStream(stream);
    else
        stream.ended = true;
    return result;
}

// Ended finishes the channel; starving means that the source may still deliver, so the caller gets
// fewer frames now and may ask again.
enum FetchResult
{
    kFetchGot,
    kFetchEnded,
    kFetchStarving
};

uint32_t ReadStreamRing(StreamState& stream, float* out, uint32_t frames, bool* ended)
{
    std::lock_guard<std::mutex> own(stream.lock);
    if (stream.count == 0 && audiokit::ManualMixing())
        FillStream(stream);
    const uint32_t capacity = audiokit::kStreamRingFrames;
    uint32_t done = 0;
    while (done < frames && stream.count > 0)
    {
        // A read stops at the ring's physical end and goes on from 0: asked for 512 with readAt
        // 16200 and count 500, it copies 184 frames, then 316, and returns 500.
        const uint32_t run = std::min({frames - done, stream.count, capacity - stream.readAt});
        std::memcpy(out + (size_t)done * stream.channels, stream.ring + (size_t)stream.readAt * stream.channels,
                    sizeof(float) * run * stream.channels);
        done += run;
        stream.readAt = (stream.readAt + run) % capacity;
        stream.count -= run;
    }
    // Once frames have left the ring, the stream no longer stands at its start, and the next play
    // has to rewind it.
    if (done > 0)
        stream.fresh = false;
    *ended = done == 0 && stream.ended;
    return done;
}

FetchResult Fetch(DecodeCursor& cursor, bool loop, float* frame, uint64_t* index)
{
    if (cursor.blockAt == cursor.blockCount)
    {
        cursor.blockAt = 0;
        cursor.blockCount = 0;
        if (cursor.sourceEnded)
            return kFetchEnded;
        if (cursor.stream != nullptr)
        {
            bool ended = false;
            {
                // The channel's loop mode is passed on at each refill, so a change made during
                // play reaches the decoder's side. The scope closes before ReadStreamRing, which
                // takes the same non-recursive lock.
                std::lock_guard<std::mutex> own(cursor.stream->lock);
                cursor.stream->loop = loop;
            }
            cursor.blockCount = ReadStreamRing(*cursor.stream, cursor.block, audiokit::kCursorBlockFrames, &ended);
            if (cursor.blockCount == 0)
            {
                cursor.sourceEnded = ended;
                return ended ? kFetchEnded : kFetchStarving;
            }
            // The ring does not mark where a loop began, so the index is folded by the sound's
            // length: in a sound of 1000 frames, index 1024 becomes 24.
            const uint64_t frames = cursor.stream->sound->frames;
            if (frames > 0 && cursor.fetchIndex >= frames)
                cursor.fetchIndex %= frames;
        }
        else
        {
            uint32_t got = 0;
            FmodResult result = cursor.decoder->Decode(cursor.block, audiokit::kCursorBlockFrames, &got);
            // The end is acted on only when no frame came with it; a last short block is played
            // first. The test on fetchIndex keeps a source that never gave a frame from being
            // rewound.
            if (got == 0 && result == kFmodErrFileEof && loop && cursor.fetchIndex > 0 &&
                cursor.decoder->Rewind() == kFmodOk)
            {
                cursor.fetchIndex = 0;
                result = cursor.decoder->Decode(cursor.block, audiokit::kCursorBlockFrames, &got);
            }
            cursor.blockCount = got;
            if (got == 0)
            {
                cursor.sourceEnded = result != kFmodErrFileNotReady;
                return cursor.sourceEnded ? kFetchEnded : kFetchStarving;
            }
        }
    }
    std::memcpy(frame, cursor.block + (size_t)cursor.blockAt * cursor.channels, sizeof(float) * cursor.channels);
    ++cursor.blockAt;
    *index = cursor.fetchIndex++;
    return kFetchGot;
}

// The current frame and the one after it, as far as the source has them.
FetchResult Prime(DecodeCursor& cursor, bool loop)
{
    // When next was already fetched it becomes current; the source is asked only if neither is
    // held.
    if (!cursor.hasCurrent)
    {
        if (cursor.hasNext)
        {
            std::memcpy(cursor.current, cursor.next, sizeof(cursor.current));
            cursor.currentIndex = cursor.nextIndex;
            cursor.hasNext = false;
        }
        else
        {
            const FetchResult result = Fetch(cursor, loop, cursor.current, &cursor.currentIndex);
            if (result != kFetchGot)
                return result;
        }
        cursor.hasCurrent = true;
    }
    // A missing next is no failure: the last frame of a sound has none, and a starving source is
    // asked again on the next call.
    if (!cursor.hasNext && Fetch(cursor, loop, cursor.next, &cursor.nextIndex) == kFetchGot)
        cursor.hasNext = true;
    return kFetchGot;
}

void ResetCursor(DecodeCursor& cursor, uint64_t index)
{
    cursor.blockAt = 0;
    cursor.blockCount = 0;
    cursor.hasCurrent = false;
    cursor.hasNext = false;
    cursor.fraction = 0;
    cursor.fetchIndex = index;
    cursor.currentIndex = index;
    cursor.sourceEnded = false;
}
} // namespace kit_stream

namespace audiokit
{
// Declared ahead because FreeSoundData calls it before its definition.
void FreeStream(FmodSystem& system, FmodSound& sound);

// Takes over the decoder, also on failure: when memory runs out it is deleted here and the caller
// must not use it again.
FmodResult MakeStream(FmodSystem& system, FmodSound& sound, Decoder* decoder)
{
    StreamState* stream = KitNew<StreamState>();
    float* ring = static_cast<float*>(
        KitAllocate(sizeof(float) * kStreamRingFrames * (size_t)decoder->Format().channels, kFmodMemoryStreamDecode));
    if (stream == nullptr || ring == nullptr)
    {
        KitDelete(stream);
        KitFree(ring, kFmodMemoryStreamDecode);
        KitDelete(decoder);
        return kFmodErrMemory;
    }
    stream->sound = &sound;
    stream->decoder = decoder;
    stream->ring = ring;
    stream->channels = decoder->Format().channels;
    stream->loop = (sound.mode & kFmodLoopNormal) != 0;
    // Filled before it is linked into the list, while no other thread can reach it, so no lock is
    // needed and the first play finds frames waiting.
    kit_stream::FillStream(*stream);
    sound.kind = kSoundStream;
    sound.stream = stream;
    std::lock_guard<std::mutex> hold(system.streamsLock);
    stream->next = system.streams;
    system.streams = stream;
    // The thread starts with the first stream. It needs streamsLock, held here, so it begins its
    // first pass after this function returns.
    if (system.streamThread == nullptr)
    {
        system.stopStreams = false;
        system.streamThread = new std::thread(kit_stream::StreamThreadMain, &system);
    }
    return kFmodOk;
}

void FreeSoundData(FmodSystem& system, FmodSound& sound)
{
    KitFree(sound.samples, kFmodMemorySampleData);
    sound.samples = nullptr;
    KitFree(sound.lockBuffer, kFmodMemorySampleData);
    sound.lockBuffer = nullptr;
    // The stream goes first: its decoder reads the encoded bytes on the streaming thread.
    if (sound.stream != nullptr)
        FreeStream(system, sound);
    KitFree(sound.encoded, kFmodMemorySampleData);
    sound.encoded = nullptr;
}

// Keeps out the streaming thread only. The caller must see to it that no channel's cursor still
// points at the stream.
void FreeStream(FmodSystem& system, FmodSound& sound)
{
    StreamState* stream = sound.stream;
    {
        // The streaming thread holds the list's lock while it fills: once taken, it is not
        // inside this stream.
        std::lock_guard<std::mutex> hold(system.streamsLock);
        for (StreamState** link = &system.streams; *link != nullptr; link = &(*link)->next)
            if (*link == stream)
            {
                *link = stream->next;
                break;
            }
    }
    KitDelete(stream->decoder);
    KitFree(stream->ring, kFmodMemoryStreamDecode);
    KitDelete(stream);
    sound.stream = nullptr;
}

void StopStreamThread(FmodSystem& system)
{
    std::thread* thread = nullptr;
    {
        std::lock_guard<std::mutex> hold(system.streamsLock);
        system.stopStreams = true;
        thread = system.streamThread;
        // Taken out under the lock, so a second call finds no thread and does nothing. The join
        // must come after the lock is released, since the thread needs it to leave its wait.
        system.streamThread = nullptr;
    }
    system.streamsWake.notify_all();
    if (thread != nullptr)
    {
        thread->join();
        delete thread;
    }
}

FmodResult StartDecodedChannel(FmodSystem& system, ChannelSlot& slot)
{
    (void)system;
    FmodSound& sound = *slot.sound;
    DecodeCursor* cursor = KitNew<DecodeCursor>();
    if (cursor == nullptr)
        return kFmodErrMemory;
    if (sound.kind == kSoundStream)
    {
        cursor->stream = sound.stream;
        cursor->channels = sound.stream->channels;
        std::lock_guard<std::mutex> own(sound.stream->lock);
        // The loop-off flag wins when both flags are set, the same rule as in ReadDecodedChannel.
        sound.stream->loop = (slot.mode & kFmodLoopNormal) != 0 && (slot.mode & kFmodLoopOff) == 0;
        if (!sound.stream->fresh)
            kit_stream::RestartStream(*sound.stream, 0);
    }
    else
    {
        FmodResult result = kFmodOk;
        ByteSource* source = NewMemorySource(sound.encoded, sound.encodedSize);
        cursor->decoder = source != nullptr ? OpenDecoder(source, sound.type, false, nullptr, &result) : nullptr;
        if (cursor->decoder == nullptr)
        {
            KitDelete(cursor);
            return source == nullptr ? kFmodErrMemory : result;
        }
        cursor->channels = cursor->decoder->Format().channels;
    }
    // Set only on success. An earlier cursor is not freed here, so FreeChannelCursor must have run
    // for the slot before.
    slot.cursor = cursor;
    return kFmodOk;
}

void FreeChannelCursor(ChannelSlot& slot)
{
    if (slot.cursor == nullptr)
        return;
    // Null for a cursor on a stream, whose decoder goes with the sound in FreeStream.
    KitDelete(slot.cursor->decoder);
    KitDelete(slot.cursor);
    slot.cursor = nullptr;
}

// Returns the frames written. Fewer than asked with ended false means the source is starving;
// ended can also be true together with a last, short run of frames.
uint32_t ReadDecodedChannel(FmodSystem& system, ChannelSlot& slot, float* out, uint32_t frames, bool* ended)
{
    *ended = false;
    DecodeCursor* cursor = slot.cursor;
    if (cursor == nullptr)
    {
        *ended = true;
        return 0;
    }
    const bool loop = (slot.mode & kFmodLoopNormal) != 0 && (slot.mode & kFmodLoopOff) == 0;
    // Source frames per output frame in 32.32 fixed point: 22050 Hz into a 44100 Hz mix gives 0.5,
    // or 2147483648. A negative product counts as 0.
    const uint64_t step =
        (uint64_t)((double)std::max(slot.frequency * slot.doppler, 0.0f) / (double)system.sampleRate * 4294967296.0);
    const int32_t channels = cursor->channels;
    uint32_t written = 0;
    while (written < frames)
    {
        const kit_stream::FetchResult primed = kit_stream::Prime(*cursor, loop);
        if (primed != kit_stream::kFetchGot)
        {
            *ended = primed == kit_stream::kFetchEnded;
            break;
        }
        // With no next frame the current one is held, which makes the interpolation below give it
        // unchanged.
        const float* b = cursor->hasNext ? cursor->next : cursor->current;
        const float fraction = (float)cursor->fraction / 4294967296.0f;
        for (int32_t c = 0; c < channels; ++c)
            out[(size_t)written * channels + c] = cursor->current[c] + (b[c] - cursor->current[c]) * fraction;
        ++written;
        // The low half stays as the new fraction, the high half is the number of source frames to
        // move on: 0.75 plus a step of 1.5 is 2.25, so two frames are passed and 0.25 remains.
        const uint64_t advanced = (uint64_t)cursor->fraction + step;
        cursor->fraction = (uint32_t)advanced;
        for (uint64_t skip = advanced >> 32; skip > 0; --skip)
        {
            if (cursor->hasNext)
            {
                std::memcpy(cursor->current, cursor->next, sizeof(cursor->current));
                cursor->currentIndex = cursor->nextIndex;
                cursor->hasNext = false;
            }
            else
                cursor->hasCurrent = false;
            // Frames being skipped still have to be fetched. After the last skip this is left to
            // the Prime at the top of the outer loop, which also reports an end.
            if (skip > 1 && kit_stream::Prime(*cursor, loop) != kit_stream::kFetchGot)
                break;
        }
        if (step == 0)
            break;
    }
    // Same 32.32 form as the step: index 3 with fraction 0x80000000 stands for 3.5.
    slot.position = cursor->currentIndex << 32 | cursor->fraction;
    return written;
}

FmodResult SeekDecodedChannel(ChannelSlot& slot, uint32_t frame)
{
    DecodeCursor* cursor = slot.cursor;
    if (cursor == nullptr)
        return kFmodErrInvalidParam;
    FmodResult result;
    if (cursor->stream != nullptr)
    {
        std::lock_guard<std::mutex> own(cursor->stream->lock);
        result = kit_stream::RestartStream(*cursor->stream, frame);
    }
    else
        result = cursor->decoder->Seek(frame);
    // Drops the block and the frame pair fetched before the seek, which would otherwise be heard
    // first. This happens even when the seek failed.
    kit_stream::ResetCursor(*cursor, frame);
    slot.position = (uint64_t)frame << 32;
    return result;
}
} // namespace audiokit
