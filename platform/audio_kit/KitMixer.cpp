// Channels, channel groups and DSP units, and the mixer: each block every running channel is
// read from its sound (resampled by its frequency and Doppler ratio), run through its DSP chain,
// placed by its volume, pan and 3D placement (KitPlacement.cpp) into its group's buffer and, at
// its reverb send, into the 3D reverb's input; then each group, children first, runs its own
// chain and is added into its parent at its volume, down to the master group, which the
// reverb's return joins and whose mix is the output.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/audio_kit/KitInternal.h"

namespace
{
using audiokit::ChannelSlot;

// Declares slot, generation, system and hold in the calling function, so it can stand once per
// function and the lock lasts until the return. The generation is compared only after the lock is
// taken, because the slot may be released or reused between the lookup and the lock. The injected
// failure comes first, so a call counts towards it even with a stale handle.
#define KIT_CHANNEL(handle, operation)                                          \
    if (FmodResult injected = audiokit::InjectedFailure(operation))             \
        return injected;                                                        \
    ChannelSlot* slot = nullptr;                                                \
    uint64_t generation = 0;                                                    \
    FmodSystem* system = audiokit::ResolveChannel((handle), &slot, &generation); \
    if (system == nullptr)                                                      \
        return kFmodErrInvalidHandle;                                           \
    std::lock_guard<std::recursive_mutex> hold(system->lock);                   \
    if (!slot->inUse || slot->generation != generation)                         \
        return kFmodErrInvalidHandle

// The group is dereferenced to find its lock, so the null check has to come first. The lock
// belongs to the system and not to the group, which lets FmodChannelGroupRelease delete the group
// while still holding it.
#define KIT_GROUP(group, operation)                                             \
    if ((group) == nullptr)                                                     \
        return kFmodErrInvalidParam;                                            \
    if (FmodResult injected = audiokit::InjectedFailure(operation))             \
        return injected;                                                        \
    std::lock_guard<std::recursive_mutex> hold((group)->system->lock)

// Walks the parent's links rather than its nodes, so the first child needs no special case. A
// group without a parent is left as it is.
void UnlinkGroup(FmodChannelGroup& group)
{
    if (group.parent == nullptr)
        return;
    for (FmodChannelGroup** link = &group.parent->firstChild; *link != nullptr; link = &(*link)->nextSibling)
        if (*link == &group)
        {
            *link = group.nextSibling;
            break;
        }
    group.parent = nullptr;
    group.nextSibling = nullptr;
}

// Leaves the old parent first, so a group is in one child list at a time. The caller must have
// ruled out a cycle, as FmodChannelGroupAddGroup does.
void LinkGroup(FmodChannelGroup& parent, FmodChannelGroup& child)
{
    UnlinkGroup(child);
    child.parent = &parent;
    // Appended, so that children mix in the order they were added.
    FmodChannelGroup** link = &parent.firstChild;
    while (*link != nullptr)
        link = &(*link)->nextSibling;
    *link = &child;
}

// A group counts as its own ancestor here, so adding a group to itself is refused by the same
// test.
bool IsGroupAncestor(const FmodChannelGroup* maybeAncestor, const FmodChannelGroup* group)
{
    for (; group != nullptr; group = group->parent)
        if (group == maybeAncestor)
            return true;
    return false;
}

// A pause anywhere on the path to the root silences the channel, and its own paused flag stays
// untouched, so it resumes as it was.
bool GroupPaused(const FmodChannelGroup* group)
{
    for (; group != nullptr; group = group->parent)
        if (group->paused)
            return true;
    return false;
}

// Taking the unit out of its former chain first keeps it in one chain at most. The removal locks
// the system again, which its recursive mutex allows to a caller that already holds it.
void AppendDsp(FmodDsp*& chain, FmodDsp& dsp)
{
    FmodDspRemove(&dsp);
    FmodDsp** link = &chain;
    while (*link != nullptr)
        link = &(*link)->next;
    *link = &dsp;
    // Points at the owner's head pointer, inside a slot or a group. FmodDspRemove starts from it,
    // so the owner must detach its chain before it is overwritten or deleted.
    dsp.chain = &chain;
}

// Runs the chain over `buffer` (frames × channels); the result is in the returned buffer, with
// its channel count in `channels`.
float* RunDspChain(FmodDsp* chain, float* buffer, float* spare, uint32_t frames, int32_t& channels)
{
    for (FmodDsp* dsp = chain; dsp != nullptr; dsp = dsp->next)
    {
        // A skipped unit costs no copy: the next one reads the same buffer.
        if (dsp->bypass || !dsp->active || dsp->description.read == nullptr)
            continue;
        // Preset to the input count, so a callback that leaves it alone keeps the channel count.
        int32_t outChannels = channels;
        // On an error the buffers are not swapped, so whatever the unit wrote to the spare is
        // ignored and the sound passes as if the unit were bypassed.
        if (dsp->description.read(dsp, buffer, spare, frames, channels, &outChannels) != kFmodOk)
            continue;
        channels = std::clamp(outChannels, 1, audiokit::kMaxMixChannels);
        // The output becomes the next unit's input. After an odd number of successful units the
        // result is in the caller's spare, after an even number in its first buffer, so callers
        // must use the returned pointer.
        std::swap(buffer, spare);
    }
    return buffer;
}

// Frees no unit: each stays on its system's list and can be added to another chain. next is read
// before it is cleared, or the walk would stop at the first unit.
void DetachChainOf(FmodDsp*& chain)
{
    for (FmodDsp* dsp = chain; dsp != nullptr;)
    {
        FmodDsp* next = dsp->next;
        dsp->chain = nullptr;
        dsp->next = nullptr;
        dsp = next;
    }
    chain = nullptr;
}

// Reads up to `frames` frames of the channel's sound into `out` (sound channels interleaved)
// at the channel's frequency; gives the frames read, fewer when a sound without loop ends.
uint32_t ReadChannel(const FmodSystem& system, ChannelSlot& slot, float* out, uint32_t frames)
{
    const FmodSound& sound = *slot.sound;
    const int32_t channels = sound.channels;
    // Positions are 32.32 fixed point: the whole frame in the high 32 bits, the fraction in the
    // low 32.
    const uint64_t end = (uint64_t)sound.frames << 32;
    if (sound.frames == 0)
        return 0;
    const bool loop = (slot.mode & kFmodLoopNormal) != 0 && (slot.mode & kFmodLoopOff) == 0;
    // A negative frequency or Doppler product counts as 0, so the position never runs backwards. A
    // 24000 Hz sound on a 48000 Hz output has ratio 0.5 and a step of 2^31, which puts every
    // second output frame halfway between two sound frames.
    const double ratio = (double)std::max(slot.frequency * slot.doppler, 0.0f) / (double)system.sampleRate;
    const uint64_t step = (uint64_t)(ratio * 4294967296.0);
    uint32_t written = 0;
    // The position stays inside a looping sound, so that it reads back as the frame heard next.
    auto wrap = [&]() {
        if (loop && slot.position >= end)
            slot.position %= end;
    };
    // Equality is tested on the fixed-point step, so a ratio too close to 1 to differ in 32
    // fraction bits also takes the copying path.
    if (step == (1ull << 32))
    {
        // Pitch 1: the frames as they are.
        while (written < frames)
        {
            if (slot.position >= end)
            {
                if (!loop)
                    break;
                slot.position %= end;
            }
            const uint32_t at = (uint32_t)(slot.position >> 32);
            // Stops at the sound's end, so a copy never reads past the samples; a loop starts its
            // next run from the wrapped position.
            const uint32_t run = std::min(frames - written, sound.frames - at);
            std::memcpy(out + (size_t)written * channels, sound.samples + (size_t)at * channels,
                        sizeof(float) * run * channels);
            written += run;
            slot.position += (uint64_t)run << 32;
        }
        wrap();
        return written;
    }
    for (; written < frames; ++written)
    {
        if (slot.position >= end)
        {
            // At step 0 a position at the end would never move on, so reading stops for a looping
            // sound too.
            if (!loop || step == 0)
                break;
            slot.position %= end;
        }
        const uint32_t at = (uint32_t)(slot.position >> 32);
        // The cast to 32 bits drops the whole frame and leaves the fraction, from 0 up to 1.
        const float fraction = (float)(uint32_t)slot.position / 4294967296.0f;
        uint32_t next = at + 1;
        // The last frame blends into the first one when looping, so the seam is as smooth as any
        // other step. Without a loop it blends with itself and holds its value.
        if (next >= sound.frames)
            next = loop ? 0 : at;
        for (int32_t c = 0; c < channels; ++c)
        {
            const float a = sound.samples[(size_t)at * channels + c];
            const float b = sound.samples[(size_t)next * channels + c];
            out[(size_t)written * channels + c] = a + (b - a) * fraction;
        }
        slot.position += step;
    }
    wrap();
    return written;
}

// Adds one block of a channel to its group and releases the slot once the sound or its scheduled
// time is over. A paused channel returns before its clocks are looked at, so its position stands
// still, and an end clock passed meanwhile releases it only in the first block after it resumes.
void MixChannel(FmodSystem& system, int32_t index, uint32_t frames)
{
    ChannelSlot& slot = system.channels[index];
    if (!slot.inUse || slot.paused || slot.group == nullptr || GroupPaused(slot.group))
        return;
    const uint64_t blockStart = system.clock;
    const uint64_t blockEnd = blockStart + frames;
    uint32_t offset = 0;
    if (slot.hasStart)
    {
        // Starts in a later block: the slot stays in use and nothing is read yet.
        if (slot.startClock >= blockEnd)
            return;
        // The start is exact to the frame. With a block of 1024 frames at clock 4096, a start at
        // 4196 and an end at 4596, offset is 100 and count becomes min(924, 400) = 400.
        if (slot.startClock > blockStart)
            offset = (uint32_t)(slot.startClock - blockStart);
    }
    uint32_t count = frames - offset;
    if (slot.hasEnd)
    {
        // The end has passed before the first frame to be heard. Returning here also keeps the
        // unsigned subtraction below from wrapping.
        if (slot.endClock <= blockStart + offset)
        {
            audiokit::ReleaseChannelSlot(system, slot);
            return;
        }
        count = (uint32_t)std::min<uint64_t>(count, slot.endClock - (blockStart + offset));
    }
    // Computed once, so volume, pan and 3D placement are constant over the block.
    const audiokit::Placement placement = audiokit::PlaceChannel(system, slot, audiokit::ChannelHandle(system, index));
    // What the channel sends into the 3D reverb: its send level times the volumes of the groups
    // it plays through (the master's is the output's).
    float send = 0.0f;
    // A room level of -10000 or lower sends nothing and skips the second mix.
    if (system.reverbSend > 0.0f && slot.reverb.room > -10000)
    {
        // The level is in hundredths of a decibel: -2000 gives 0.1 and 0 gives 1. Levels above 0
        // count as 0, so the channel's level alone never raises the send.
        send = system.reverbSend * std::pow(10.0f, (float)std::min(slot.reverb.room, 0) / 2000.0f);
        for (const FmodChannelGroup* group = slot.group; group != nullptr && group != system.master;
             group = group->parent)
            send *= group->volume;
    }
    audiokit::MixMatrix matrix;
    // Mixes a run of frames into the group and, when there is a send, into the reverb input in
    // scratch[2]. The placement is fixed for the block, so the matrix is rebuilt only when the
    // input's channel count differs from the one it was built for.
    auto add = [&](const float* in, int32_t inChannels, uint32_t at, uint32_t length) {
        if (matrix.in != inChannels)
            audiokit::BuildMixMatrix(placement, inChannels, system.outputChannels, matrix);
        audiokit::AddMixed(in, slot.group->buffer, at, length, matrix, 1.0f);
        slot.group->heard = true;
        if (send > 0.0f)
            audiokit::AddMixed(in, system.scratch[2], at, length, matrix, send);
    };
    // No input has zero channels, so the first run always builds the matrix.
    matrix.in = 0;
    if (slot.playedDsp != nullptr)
    {
        // A played unit makes its samples from silence, at the output's channel count.
        int32_t channels = system.outputChannels;
        float* buffer = system.scratch[0];
        // The scratch buffers are filled from index 0 whatever the offset is; only add shifts the
        // result to its place in the block.
        std::memset(buffer, 0, sizeof(float) * count * channels);
        float* spare = system.scratch[1];
        FmodDsp* played = slot.playedDsp;
        int32_t outChannels = channels;
        // A bypassed, inactive or failing unit leaves the silent buffer in use, and the channel
        // goes on playing.
        if (!played->bypass && played->active && played->description.read != nullptr &&
            played->description.read(played, buffer, spare, count, channels, &outChannels) == kFmodOk)
        {
            channels = std::clamp(outChannels, 1, audiokit::kMaxMixChannels);
            std::swap(buffer, spare);
        }
        const float* mixed = slot.dsps != nullptr ? RunDspChain(slot.dsps, buffer, spare, count, channels) : buffer;
        add(mixed, channels, offset, count);
        // A played unit has no length, so only its end clock can finish it here.
        if (slot.hasEnd && slot.endClock <= blockStart + offset + count)
            audiokit::ReleaseChannelSlot(system, slot);
        return;
    }
    int32_t channels = slot.sound->channels;
    // Sounds of the other kinds are read through ReadDecodedChannel, which reports their end
    // itself.
    if (slot.sound->kind != audiokit::kSoundSample)
    {
        float* buffer = system.scratch[0];
        bool ended = false;
        const uint32_t read = audiokit::ReadDecodedChannel(system, slot, buffer, count, &ended);
        // The chain and the mix run over all count frames, so the part not read has to be silence
        // and not what an earlier channel left in the scratch buffer.
        if (read < count)
            std::memset(buffer + (size_t)read * channels, 0, sizeof(float) * (count - read) * channels);
        const float* mixed = slot.dsps != nullptr ? RunDspChain(slot.dsps, buffer, system.scratch[1], count, channels)
                                                  : buffer;
        add(mixed, channels, offset, count);
        if (ended || (slot.hasEnd && slot.endClock <= blockStart + offset + count))
            audiokit::ReleaseChannelSlot(system, slot);
        return;
    }
    // The same formula as in ReadChannel; the two must agree on when a sound plays at pitch 1.
    const uint64_t unitStep = (uint64_t)((double)std::max(slot.frequency * slot.doppler, 0.0f) /
                                         (double)system.sampleRate * 4294967296.0);
    if (slot.dsps == nullptr && unitStep == (1ull << 32))
    {
        // Pitch 1 without a chain: the sound's frames go straight into the group, run by run.
        const FmodSound& sound = *slot.sound;
        const uint64_t end = (uint64_t)sound.frames << 32;
        const bool loops = (slot.mode & kFmodLoopNormal) != 0 && (slot.mode & kFmodLoopOff) == 0;
        uint32_t done = 0;
        // An empty sound would make end zero and the modulo below a division by zero. It skips the
        // loop, and done < count then releases the channel.
        while (done < count && sound.frames > 0)
        {
            if (slot.position >= end)
            {
                if (!loops)
                    break;
                slot.position %= end;
            }
            const uint32_t at = (uint32_t)(slot.position >> 32);
            // A looping sound of 300 frames at position 250 fills 512 frames with runs of 50, 300
            // and 162, and is left at position 162.
            const uint32_t run = std::min(count - done, sound.frames - at);
            add(sound.samples + (size_t)at * channels, channels, offset + done, run);
            done += run;
            slot.position += (uint64_t)run << 32;
        }
        // Wraps a loop that stopped exactly on its end, so FmodChannelGetPosition reports the
        // frame heard next.
        if (loops && slot.position >= end)
            slot.position %= end;
        // Releases in the same block that mixed the last frame, also when the sound ended exactly
        // at the block's edge; otherwise the handle would stay valid for one more, silent block.
        // As count was cut to the end clock, the last test holds as soon as that clock falls
        // within this block.
        if (done < count || (!loops && slot.position >= end) ||
            (slot.hasEnd && slot.endClock <= blockStart + offset + count))
            audiokit::ReleaseChannelSlot(system, slot);
        return;
    }
    float* buffer = system.scratch[0];
    const uint32_t read = ReadChannel(system, slot, buffer, count);
    if (read < count)
        std::memset(buffer + (size_t)read * channels, 0, sizeof(float) * (count - read) * channels);
    const float* mixed = slot.dsps != nullptr ? RunDspChain(slot.dsps, buffer, system.scratch[1], count, channels)
                                              : buffer;
    add(mixed, channels, offset, count);
    const bool loops = (slot.mode & kFmodLoopNormal) != 0 && (slot.mode & kFmodLoopOff) == 0;
    // Both the short read and the exact end have to be tested, since a sound whose last frame
    // fills the block gives read == count.
    const bool ended = read < count || (!loops && slot.position >= ((uint64_t)slot.sound->frames << 32)) ||
                       (slot.hasEnd && slot.endClock <= blockStart + offset + count);
    if (ended)
        audiokit::ReleaseChannelSlot(system, slot);
}

// Must run before any channel is mixed, because channels and children only add to these buffers.
// It reaches the groups linked below the one given.
void ClearGroups(FmodChannelGroup* group, size_t floats)
{
    std::memset(group->buffer, 0, sizeof(float) * floats);
    group->heard = false;
    for (FmodChannelGroup* child = group->firstChild; child != nullptr; child = child->nextSibling)
        ClearGroups(child, floats);
}

// Mixes the children into the group and runs its chain; the group's buffer holds the result.
// Whether it holds more than silence: a silent child is not added (most of a scene's sources'
// groups are silent at any time, and adding their zeros was a mixer's block's longest loop).
bool FinishGroup(FmodSystem& system, FmodChannelGroup& group, uint32_t frames)
{
    const int32_t outChannels = system.outputChannels;
    const size_t floats = (size_t)frames * outChannels;
    for (FmodChannelGroup* child = group.firstChild; child != nullptr; child = child->nextSibling)
    {
        // The child is finished before its pause is looked at, so the effects of a paused group go
        // on running over silence although nothing of them is heard.
        if (!FinishGroup(system, *child, frames) || child->paused)
            continue;
        group.heard = true;
        const float volume = child->volume;
        const float* in = child->buffer;
        float* out = group.buffer;
        for (size_t i = 0; i < floats; ++i)
            out[i] += in[i] * volume;
    }
    if (group.dsps != nullptr)
    {
        int32_t channels = outChannels;
        // scratch[0] is free to use as the spare here: all channels are mixed by now, and the
        // children finished with it before this group's own chain runs.
        float* result = RunDspChain(group.dsps, group.buffer, system.scratch[0], frames, channels);
        if (result != group.buffer)
        {
            // A unit that changed the channel count is heard on the channels both have.
            if (channels == outChannels)
                std::memcpy(group.buffer, result, sizeof(float) * floats);
            else
            {
                std::memset(group.buffer, 0, sizeof(float) * floats);
                audiokit::MixMatrix matrix;
                audiokit::BuildMixMatrix(audiokit::Placement(), channels, outChannels, matrix);
                audiokit::AddMixed(result, group.buffer, 0, frames, matrix, 1.0f);
            }
        }
        // A unit may make sound from silence (an echo's tail, an oscillator).
        group.heard = true;
    }
    return group.heard;
}
} // namespace

namespace audiokit
{
void LinkChildGroup(FmodChannelGroup& parent, FmodChannelGroup& child)
{
    LinkGroup(parent, child);
}

// The caller holds the system's lock. The chain is detached and the cursor freed while the slot
// still refers to them, since the reset would lose both. The new generation makes every handle
// given out for the slot stale, and publishing comes last so that FmodChannelGetPaused, which
// takes no lock, sees the final state.
void ReleaseChannelSlot(FmodSystem& system, ChannelSlot& slot)
{
    (void)system;
    DetachChainOf(slot.dsps);
    FreeChannelCursor(slot);
    slot = ChannelSlot();
    slot.generation = NextChannelGeneration();
    PublishSlotState(slot);
}

// Index -1 takes the first free slot or, when all are in use, the one that started playing longest
// ago; priority and pause play no part. Any other index is taken as it is and must be in range,
// and what plays there is cut off.
int32_t TakeChannelSlot(FmodSystem& system, int32_t index, bool paused)
{
    int32_t chosen = index;
    if (chosen == -1)
    {
        uint64_t oldest = UINT64_MAX;
        for (int32_t i = 0; i < system.maxChannels; ++i)
        {
            const ChannelSlot& slot = system.channels[i];
            if (!slot.inUse)
            {
                chosen = i;
                break;
            }
            if (slot.playOrder < oldest)
            {
                oldest = slot.playOrder;
                chosen = i;
            }
        }
    }
    ChannelSlot& slot = system.channels[chosen];
    if (slot.inUse)
        ReleaseChannelSlot(system, slot);
    // The generation survives the reset: it was renewed when the slot was released, so handles of
    // the former sound no longer match it.
    const uint64_t generation = slot.generation;
    slot = ChannelSlot();
    slot.generation = generation;
    slot.inUse = true;
    slot.paused = paused;
    PublishSlotState(slot);
    slot.group = system.master;
    // Higher means started later, and the search above compares these values.
    slot.playOrder = ++system.playCounter;
    return chosen;
}

// Mixes one block with the system's lock held by the caller. The order matters: groups are
// cleared, channels add to them, the group tree is summed, and the reverb's return joins after the
// master's chain, so that chain does not process it.
void MixBlock(FmodSystem& system, uint32_t frames, float* out)
{
    FmodChannelGroup* master = system.master;
    const size_t floats = (size_t)frames * system.outputChannels;
    if (master == nullptr)
    {
        // Without a master group the output is silent, but the clock still runs, so scheduled
        // starts and ends keep their times.
        if (out != nullptr)
            std::memset(out, 0, sizeof(float) * floats);
        system.clock += frames;
        return;
    }
    ClearGroups(master, floats);
    audiokit::PrepareReverbBus(system, frames);
    for (int32_t i = 0; i < system.maxChannels; ++i)
        MixChannel(system, i, frames);
    FinishGroup(system, *master, frames);
    audiokit::FinishReverbBus(system, frames, master->buffer);
    if (out != nullptr)
    {
        // The master has no parent to apply its volume and pause, so both are applied to the
        // output here.
        const float volume = master->paused ? 0.0f : master->volume;
        for (size_t i = 0; i < floats; ++i)
            out[i] = master->buffer[i] * volume;
    }
    // Moved on only after the mix, because MixChannel takes the clock as the time of the block's
    // first frame. It advances during a pause too.
    system.clock += frames;
}

// Rewrites the whole header after each block, so the file is readable at any moment, even if the
// run stops early. It covers the file's first 44 bytes, so that room has to be set aside before
// samples are written.
void WriteCaptureHeader(FmodSystem& system)
{
    const uint32_t channels = (uint32_t)system.outputChannels;
    // Two bytes for each sample, as CaptureBlock writes 16-bit integers.
    const uint64_t bytes64 = system.capturedFrames * channels * 2;
    // A RIFF size field holds 32 bits: a longer copy keeps its first 4 GB described.
    const uint32_t bytes = bytes64 > 0xFFFFFFD0ull ? 0xFFFFFFD0u : (uint32_t)bytes64;
    const uint32_t rate = (uint32_t)system.sampleRate;
    uint8_t header[44];
    // Writes the low bytes of the word first, as RIFF requires whatever the machine's own byte
    // order: put(22, 2, 2) stores 02 00.
    auto put = [&header](int at, uint32_t word, int size) {
        for (int i = 0; i < size; ++i)
            header[at + i] = (uint8_t)(word >> (8 * i));
    };
    std::memcpy(header, "RIFF", 4);
    // The largest data size, 0xFFFFFFD0, plus 36 is 0xFFFFFFF4, which still fits the field.
    put(4, 36 + bytes, 4);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    put(16, 16, 4);
    put(20, 1, 2);
    put(22, channels, 2);
    put(24, rate, 4);
    // Bytes per second, then bytes per frame: stereo at 48000 Hz gives 192000 and 4.
    put(28, rate * channels * 2, 4);
    put(32, channels * 2, 2);
    put(34, 16, 2);
    std::memcpy(header + 36, "data", 4);
    put(40, bytes, 4);
    std::fseek(system.capture, 0, SEEK_SET);
    std::fwrite(header, 1, sizeof(header), system.capture);
    // Back to the end, or the next block's samples would overwrite the first ones.
    std::fseek(system.capture, 0, SEEK_END);
    std::fflush(system.capture);
}

void CaptureBlock(FmodSystem& system, const float* mixed, uint32_t frames)
{
    std::vector<int16_t> samples((size_t)frames * system.outputChannels);
    for (size_t i = 0; i < samples.size(); ++i)
    {
        // NaN passes through a clamp unchanged and has no integer value, so it becomes silence
        // first. Values beyond full scale are cut off rather than wrapped round.
        const float value = std::isnan(mixed[i]) ? 0.0f : std::clamp(mixed[i], -1.0f, 1.0f);
        // Scaling by 32767 keeps both ends in range: 1 gives 32767 and -1 gives -32767.
        samples[i] = (int16_t)std::lround(value * 32767.0f);
    }
    std::fwrite(samples.data(), sizeof(int16_t), samples.size(), system.capture);
    system.capturedFrames += frames;
    WriteCaptureHeader(system);
}

// Splits the request into blocks of at most dspBufferLength frames, which must not be zero: 2500
// frames at a length of 1024 run as 1024, 1024 and 452. A null out still moves the clock and all
// channels on, and only the samples are dropped.
void MixFrames(FmodSystem& system, uint32_t frames, float* out)
{
    std::vector<float> captured;
    while (frames > 0)
    {
        const uint32_t block = std::min(frames, system.dspBufferLength);
        // A capture needs the samples even when the caller does not want them, so they are mixed
        // into a buffer of its own.
        if (system.capture != nullptr && out == nullptr)
        {
            captured.resize((size_t)block * system.outputChannels);
            MixBlock(system, block, captured.data());
            CaptureBlock(system, captured.data(), block);
            frames -= block;
            continue;
        }
        MixBlock(system, block, out);
        if (out != nullptr && system.capture != nullptr)
            CaptureBlock(system, out, block);
        if (out != nullptr)
            out += (size_t)block * system.outputChannels;
        frames -= block;
    }
}
} // namespace audiokit

FmodResult FmodChannelStop(FmodChannel* channel)
{
    KIT_CHANNEL(channel, "FmodChannelStop");
    audiokit::ReleaseChannelSlot(*system, *slot);
    return kFmodOk;
}

// The answer is set to false before the handle is checked, so a finished channel reads as not
// playing even though the call returns kFmodErrInvalidHandle.
FmodResult FmodChannelIsPlaying(FmodChannel* channel, bool* playing)
{
    if (playing == nullptr)
        return kFmodErrInvalidParam;
    *playing = false;
    KIT_CHANNEL(channel, "FmodChannelIsPlaying");
    *playing = true;
    return kFmodOk;
}

FmodResult FmodChannelSetPaused(FmodChannel* channel, bool paused)
{
    KIT_CHANNEL(channel, "FmodChannelSetPaused");
    slot->paused = paused;
    // FmodChannelGetPaused reads the published word and not slot->paused, so the change is
    // invisible to it until this call.
    audiokit::PublishSlotState(*slot);
    return kFmodOk;
}

FmodResult FmodChannelGetPaused(FmodChannel* channel, bool* paused)
{
    if (paused == nullptr)
        return kFmodErrInvalidParam;
    if (FmodResult injected = audiokit::InjectedFailure("FmodChannelGetPaused"))
        return injected;
    // Read from the published word without a lock: the audio code asks every source's pause
    // each frame, and the mixer may hold the system's lock for a whole block meanwhile.
    ChannelSlot* slot = nullptr;
    uint64_t generation = 0;
    if (audiokit::ResolveChannelWithoutLock(channel, &slot, &generation) == nullptr)
        return kFmodErrInvalidHandle;
    // In-use state, pause and generation come from a single load and therefore belong together;
    // separate reads could mix two sounds that used the slot in turn.
    const uint64_t word = slot->published.word.load(std::memory_order_acquire);
    // The generation sits above the two lowest bits of the word, and must equal the one taken from
    // the handle.
    if ((word & audiokit::PublishedSlotState::kInUse) == 0 || word >> 2 != generation)
        return kFmodErrInvalidHandle;
    *paused = (word & audiokit::PublishedSlotState::kPaused) != 0;
    return kFmodOk;
}

FmodResult FmodChannelSetVolume(FmodChannel* channel, float volume)
{
    KIT_CHANNEL(channel, "FmodChannelSetVolume");
    // A channel can only be attenuated, as values above 1 are cut to 1. NaN is caught first
    // because a clamp would let it through into the mix.
    slot->volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    return kFmodOk;
}

FmodResult FmodChannelGetVolume(FmodChannel* channel, float* volume)
{
    if (volume == nullptr)
        return kFmodErrInvalidParam;
    KIT_CHANNEL(channel, "FmodChannelGetVolume");
    *volume = slot->volume;
    return kFmodOk;
}

FmodResult FmodChannelSetPan(FmodChannel* channel, float pan)
{
    KIT_CHANNEL(channel, "FmodChannelSetPan");
    slot->pan = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    return kFmodOk;
}

FmodResult FmodChannelSetFrequency(FmodChannel* channel, float frequency)
{
    KIT_CHANNEL(channel, "FmodChannelSetFrequency");
    if (!std::isfinite(frequency))
        return kFmodErrInvalidParam;
    // The upper limit is 3072000 Hz. At 0 a plain sample holds its current frame and never reaches
    // its end, so the channel stays in use.
    slot->frequency = std::clamp(frequency, 0.0f, 48000.0f * 64.0f);
    return kFmodOk;
}

FmodResult FmodChannelGetFrequency(FmodChannel* channel, float* frequency)
{
    if (frequency == nullptr)
        return kFmodErrInvalidParam;
    KIT_CHANNEL(channel, "FmodChannelGetFrequency");
    *frequency = slot->frequency;
    return kFmodOk;
}

// The clock is an absolute time in output frames, split into two halves: high 1 and low 0 mean
// frame 4294967296. A value of 0 removes the start or end instead of scheduling one.
FmodResult FmodChannelSetDelay(FmodChannel* channel, int32_t type, uint32_t high, uint32_t low)
{
    KIT_CHANNEL(channel, "FmodChannelSetDelay");
    const uint64_t clock = (uint64_t)high << 32 | low;
    if (type == kFmodDelayDspClockStart)
    {
        slot->hasStart = clock != 0;
        slot->startClock = clock;
    }
    else if (type == kFmodDelayDspClockEnd)
    {
        slot->hasEnd = clock != 0;
        slot->endClock = clock;
    }
    else
        return kFmodErrInvalidParam;
    return kFmodOk;
}

// Reports 0 when no start or end is set, the same value that removes one in FmodChannelSetDelay.
FmodResult FmodChannelGetDelay(FmodChannel* channel, int32_t type, uint32_t* high, uint32_t* low)
{
    if (high == nullptr || low == nullptr)
        return kFmodErrInvalidParam;
    KIT_CHANNEL(channel, "FmodChannelGetDelay");
    uint64_t clock;
    if (type == kFmodDelayDspClockStart)
        clock = slot->hasStart ? slot->startClock : 0;
    else if (type == kFmodDelayDspClockEnd)
        clock = slot->hasEnd ? slot->endClock : 0;
    else
        return kFmodErrInvalidParam;
    *high = (uint32_t)(clock >> 32);
    *low = (uint32_t)clock;
    return kFmodOk;
}

FmodResult FmodChannelSetChannelGroup(FmodChannel* channel, FmodChannelGroup* group)
{
    KIT_CHANNEL(channel, "FmodChannelSetChannelGroup");
    if (group != nullptr && group->system != system)
        return kFmodErrInvalidParam;
    // Null stands for the master group, so a channel is not left without a group, which MixChannel
    // would skip.
    slot->group = group != nullptr ? group : system->master;
    return kFmodOk;
}

FmodResult FmodChannelGetChannelGroup(FmodChannel* channel, FmodChannelGroup** group)
{
    if (group == nullptr)
        return kFmodErrInvalidParam;
    KIT_CHANNEL(channel, "FmodChannelGetChannelGroup");
    *group = slot->group;
    return kFmodOk;
}

FmodResult FmodChannelSetMode(FmodChannel* channel, uint32_t mode)
{
    KIT_CHANNEL(channel, "FmodChannelSetMode");
    // Flags of one family replace each other: kFmodLoopNormal clears kFmodLoopOff but leaves 2D or
    // 3D alone. A family not named in mode keeps its value, and other bits can be set here but not
    // cleared.
    if ((mode & (kFmodLoopOff | kFmodLoopNormal)) != 0)
        slot->mode &= ~(uint32_t)(kFmodLoopOff | kFmodLoopNormal);
    if ((mode & (kFmod2D | kFmod3D)) != 0)
        slot->mode &= ~(uint32_t)(kFmod2D | kFmod3D);
    slot->mode |= mode;
    return kFmodOk;
}

// A null position or velocity leaves the stored one, so either can be updated alone.
FmodResult FmodChannelSet3DAttributes(FmodChannel* channel, const FmodVector* position, const FmodVector* velocity)
{
    KIT_CHANNEL(channel, "FmodChannelSet3DAttributes");
    if ((slot->mode & kFmod3D) == 0)
        return kFmodErrNeeds3D;
    if (position != nullptr)
        slot->position3D = *position;
    if (velocity != nullptr)
        slot->velocity3D = *velocity;
    return kFmodOk;
}

FmodResult FmodChannelSet3DMinMaxDistance(FmodChannel* channel, float minDistance, float maxDistance)
{
    KIT_CHANNEL(channel, "FmodChannelSet3DMinMaxDistance");
    // Written as negated comparisons because every comparison with NaN is false, so a NaN distance
    // is refused too. Equal distances are accepted.
    if (!(minDistance >= 0.0f) || !(maxDistance >= minDistance))
        return kFmodErrInvalidParam;
    slot->minDistance = minDistance;
    slot->maxDistance = maxDistance;
    return kFmodOk;
}

FmodResult FmodChannelGetPosition(FmodChannel* channel, uint32_t* frames)
{
    if (frames == nullptr)
        return kFmodErrInvalidParam;
    KIT_CHANNEL(channel, "FmodChannelGetPosition");
    *frames = (uint32_t)(slot->position >> 32);
    return kFmodOk;
}

FmodResult FmodChannelSetPosition(FmodChannel* channel, uint32_t frames)
{
    KIT_CHANNEL(channel, "FmodChannelSetPosition");
    // A played unit has no sound to seek in, so this has to return before slot->sound is read.
    if (slot->playedDsp != nullptr)
        return frames == 0 ? kFmodOk : kFmodErrInvalidParam;
    // A stream still arriving may not know its length.
    if (frames > slot->sound->frames && !(slot->sound->kind == audiokit::kSoundStream && slot->sound->frames == 0))
        return kFmodErrInvalidParam;
    // A channel with a cursor has to move its decoder as well, so setting the position alone would
    // not be enough.
    if (slot->cursor != nullptr)
        return audiokit::SeekDecodedChannel(*slot, frames);
    slot->position = (uint64_t)frames << 32;
    return kFmodOk;
}

// A unit that is already in another chain moves to the end of this one.
FmodResult FmodChannelAddDSP(FmodChannel* channel, FmodDsp* dsp)
{
    if (dsp == nullptr)
        return kFmodErrDspNotFound;
    KIT_CHANNEL(channel, "FmodChannelAddDSP");
    if (dsp->system != system)
        return kFmodErrInvalidParam;
    AppendDsp(slot->dsps, *dsp);
    return kFmodOk;
}

FmodResult FmodChannelSetUserData(FmodChannel* channel, void* userData)
{
    KIT_CHANNEL(channel, "FmodChannelSetUserData");
    slot->userData = userData;
    return kFmodOk;
}

FmodResult FmodChannelGetUserData(FmodChannel* channel, void** userData)
{
    if (userData == nullptr)
        return kFmodErrInvalidParam;
    KIT_CHANNEL(channel, "FmodChannelGetUserData");
    *userData = slot->userData;
    return kFmodOk;
}

// Only a 3D channel has a computed value; a 2D channel reports 1 whatever its volume is.
FmodResult FmodChannelGetAudibility(FmodChannel* channel, float* audibility)
{
    if (audibility == nullptr)
        return kFmodErrInvalidParam;
    KIT_CHANNEL(channel, "FmodChannelGetAudibility");
    *audibility = (slot->mode & kFmod3D) != 0 ? slot->audibility : 1.0f;
    return kFmodOk;
}

FmodResult FmodChannelGetCurrentSound(FmodChannel* channel, FmodSound** sound)
{
    if (sound == nullptr)
        return kFmodErrInvalidParam;
    KIT_CHANNEL(channel, "FmodChannelGetCurrentSound");
    *sound = slot->sound;
    return kFmodOk;
}

FmodResult FmodChannelSetMute(FmodChannel* channel, bool mute)
{
    KIT_CHANNEL(channel, "FmodChannelSetMute");
    slot->muted = mute;
    return kFmodOk;
}

FmodResult FmodChannelSetPriority(FmodChannel* channel, int32_t priority)
{
    KIT_CHANNEL(channel, "FmodChannelSetPriority");
    if (priority < 0 || priority > 256)
        return kFmodErrInvalidParam;
    slot->priority = priority;
    return kFmodOk;
}

FmodResult FmodChannelSet3DDopplerLevel(FmodChannel* channel, float level)
{
    KIT_CHANNEL(channel, "FmodChannelSet3DDopplerLevel");
    if (!(level >= 0.0f && level <= 5.0f))
        return kFmodErrInvalidParam;
    slot->dopplerLevel = level;
    return kFmodOk;
}

FmodResult FmodChannelSet3DConeSettings(FmodChannel* channel, float insideAngle, float outsideAngle,
                                        float outsideVolume)
{
    KIT_CHANNEL(channel, "FmodChannelSet3DConeSettings");
    // The inner angle may not exceed the outer one, and the positive form under a single negation
    // also refuses NaN in any of the three values.
    if (!(insideAngle >= 0.0f && insideAngle <= outsideAngle && outsideAngle <= 360.0f && outsideVolume >= 0.0f &&
          outsideVolume <= 1.0f))
        return kFmodErrInvalidParam;
    slot->coneInside = insideAngle;
    slot->coneOutside = outsideAngle;
    slot->coneOutsideVolume = outsideVolume;
    return kFmodOk;
}

FmodResult FmodChannelSet3DConeOrientation(FmodChannel* channel, const FmodVector* orientation)
{
    if (orientation == nullptr)
        return kFmodErrInvalidParam;
    KIT_CHANNEL(channel, "FmodChannelSet3DConeOrientation");
    slot->coneOrientation = *orientation;
    return kFmodOk;
}

FmodResult FmodChannelSet3DPanLevel(FmodChannel* channel, float level)
{
    KIT_CHANNEL(channel, "FmodChannelSet3DPanLevel");
    if (!(level >= 0.0f && level <= 1.0f))
        return kFmodErrInvalidParam;
    slot->panLevel = level;
    return kFmodOk;
}

FmodResult FmodChannelSet3DSpread(FmodChannel* channel, float degrees)
{
    KIT_CHANNEL(channel, "FmodChannelSet3DSpread");
    if (!(degrees >= 0.0f && degrees <= 360.0f))
        return kFmodErrInvalidParam;
    slot->spread = degrees;
    return kFmodOk;
}

FmodResult FmodChannelSetReverbProperties(FmodChannel* channel, const FmodReverbChannelProperties* properties)
{
    if (properties == nullptr)
        return kFmodErrInvalidParam;
    KIT_CHANNEL(channel, "FmodChannelSetReverbProperties");
    slot->reverb = *properties;
    return kFmodOk;
}

// The values are matched to the fields of FmodChannelSettings by position, so a change in that
// type's field order has to be repeated here.
FmodResult FmodChannelGetSettings(FmodChannel* channel, FmodChannelSettings* settings)
{
    if (settings == nullptr)
        return kFmodErrInvalidParam;
    KIT_CHANNEL(channel, "FmodChannelGetSettings");
    *settings = FmodChannelSettings{slot->muted,      slot->priority,        slot->dopplerLevel,
                                    slot->coneInside, slot->coneOutside,     slot->coneOutsideVolume,
                                    slot->coneOrientation, slot->panLevel,   slot->spread,
                                    slot->reverb,     slot->position3D,      slot->velocity3D};
    return kFmodOk;
}

// The group's units are detached and not released: they stay with the system and can be used
// again.
FmodResult FmodChannelGroupRelease(FmodChannelGroup* group)
{
    KIT_GROUP(group, "FmodChannelGroupRelease");
    FmodSystem& system = *group->system;
    // The master takes over what other groups leave behind, so it cannot be released this way.
    if (group == system.master)
        return kFmodErrInvalidParam;
    // What played through the group plays through the master group from now on.
    while (group->firstChild != nullptr)
        LinkGroup(*system.master, *group->firstChild);
    for (int32_t i = 0; i < system.maxChannels; ++i)
        if (system.channels[i].group == group)
            system.channels[i].group = system.master;
    UnlinkGroup(*group);
    // The units point at this group's head pointer, which is about to be deleted with the group.
    DetachChainOf(group->dsps);
    for (FmodChannelGroup** link = &system.groups; *link != nullptr; link = &(*link)->nextOfSystem)
        if (*link == group)
        {
            *link = group->nextOfSystem;
            break;
        }
    // The buffer is a block of its own, and its type must match the one it was allocated with.
    audiokit::KitFree(group->buffer, kFmodMemoryDspBuffer);
    audiokit::KitDelete(group);
    return kFmodOk;
}

FmodResult FmodChannelGroupAddGroup(FmodChannelGroup* parent, FmodChannelGroup* child)
{
    if (child == nullptr)
        return kFmodErrInvalidParam;
    KIT_GROUP(parent, "FmodChannelGroupAddGroup");
    // Adding a group below one of its own descendants would close a ring, and the walks up and
    // down the tree would never end. If A holds B, adding A to B is refused.
    if (child->system != parent->system || child == parent->system->master || IsGroupAncestor(child, parent))
        return kFmodErrInvalidParam;
    LinkGroup(*parent, *child);
    return kFmodOk;
}

FmodResult FmodChannelGroupSetVolume(FmodChannelGroup* group, float volume)
{
    KIT_GROUP(group, "FmodChannelGroupSetVolume");
    // Unlike a channel's volume there is no upper limit, so a group can amplify.
    group->volume = std::isnan(volume) ? 0.0f : std::max(volume, 0.0f);
    return kFmodOk;
}

FmodResult FmodChannelGroupGetVolume(FmodChannelGroup* group, float* volume)
{
    if (volume == nullptr)
        return kFmodErrInvalidParam;
    KIT_GROUP(group, "FmodChannelGroupGetVolume");
    *volume = group->volume;
    return kFmodOk;
}

FmodResult FmodChannelGroupSetPaused(FmodChannelGroup* group, bool paused)
{
    KIT_GROUP(group, "FmodChannelGroupSetPaused");
    group->paused = paused;
    return kFmodOk;
}

FmodResult FmodChannelGroupGetName(FmodChannelGroup* group, char* name, int32_t length)
{
    if (name == nullptr || length <= 0)
        return kFmodErrInvalidParam;
    KIT_GROUP(group, "FmodChannelGroupGetName");
    // strncpy adds no terminator when the name fills the space, so the last byte is set by hand. A
    // longer name is cut, and a length of 1 gives an empty string.
    std::strncpy(name, group->name, (size_t)length - 1);
    name[length - 1] = 0;
    return kFmodOk;
}

FmodResult FmodChannelGroupGetParentGroup(FmodChannelGroup* group, FmodChannelGroup** parent)
{
    if (parent == nullptr)
        return kFmodErrInvalidParam;
    KIT_GROUP(group, "FmodChannelGroupGetParentGroup");
    *parent = group->parent;
    return kFmodOk;
}

// Counts direct children only, the same range that FmodChannelGroupGetGroup indexes.
FmodResult FmodChannelGroupGetNumGroups(FmodChannelGroup* group, int32_t* count)
{
    if (count == nullptr)
        return kFmodErrInvalidParam;
    KIT_GROUP(group, "FmodChannelGroupGetNumGroups");
    *count = 0;
    for (FmodChannelGroup* child = group->firstChild; child != nullptr; child = child->nextSibling)
        ++*count;
    return kFmodOk;
}

FmodResult FmodChannelGroupGetGroup(FmodChannelGroup* group, int32_t index, FmodChannelGroup** child)
{
    if (child == nullptr)
        return kFmodErrInvalidParam;
    *child = nullptr;
    KIT_GROUP(group, "FmodChannelGroupGetGroup");
    FmodChannelGroup* at = group->firstChild;
    for (int32_t i = 0; at != nullptr && i < index; ++i)
        at = at->nextSibling;
    // A negative index skips the loop and would otherwise yield the first child.
    if (index < 0 || at == nullptr)
        return kFmodErrInvalidParam;
    *child = at;
    return kFmodOk;
}

FmodResult FmodChannelGroupAddDSP(FmodChannelGroup* group, FmodDsp* dsp)
{
    if (dsp == nullptr)
        return kFmodErrDspNotFound;
    KIT_GROUP(group, "FmodChannelGroupAddDSP");
    if (dsp->system != group->system)
        return kFmodErrInvalidParam;
    AppendDsp(group->dsps, *dsp);
    return kFmodOk;
}

FmodResult FmodSystemCreateDSP(FmodSystem* system, const FmodDspDescription* description, FmodDsp** dsp)
{
    if (system == nullptr || description == nullptr || dsp == nullptr)
        return kFmodErrInvalidParam;
    *dsp = nullptr;
    if (FmodResult injected = audiokit::InjectedFailure("FmodSystemCreateDSP"))
        return injected;
    std::lock_guard<std::recursive_mutex> hold(system->lock);
    FmodDsp* created = audiokit::KitNew<FmodDsp>();
    if (created == nullptr)
        return kFmodErrMemory;
    created->system = system;
    // The description is copied, so the caller's structure is not needed after the call. The
    // terminator below guards against a name that fills its array.
    created->description = *description;
    created->description.name[sizeof(created->description.name) - 1] = 0;
    // The system's list is what FmodDspRelease later unlinks from; a new unit is in no chain until
    // it is added to one.
    created->nextOfSystem = system->dsps;
    system->dsps = created;
    *dsp = created;
    return kFmodOk;
}

FmodResult FmodSystemPlayDSP(FmodSystem* system, int32_t index, FmodDsp* dsp, bool paused, FmodChannel** channel)
{
    if (system == nullptr || dsp == nullptr || channel == nullptr)
        return kFmodErrInvalidParam;
    *channel = nullptr;
    if (FmodResult injected = audiokit::InjectedFailure("FmodSystemPlayDSP"))
        return injected;
    std::lock_guard<std::recursive_mutex> hold(system->lock);
    if (!system->initialized)
        return kFmodErrNotReady;
    // Checked before the unit is touched, so a refused call leaves it in its chain.
    if (dsp->system != system || index < -1 || index >= system->maxChannels)
        return kFmodErrInvalidParam;
    // A unit plays as the sound of one channel: it is no longer part of a chain.
    FmodDspRemove(dsp);
    // Taking the slot resets it, so the unit and its settings can only be stored afterwards, and
    // the handle is built from the generation the slot then has.
    const int32_t chosen = audiokit::TakeChannelSlot(*system, index, paused);
    audiokit::ChannelSlot& slot = system->channels[chosen];
    slot.playedDsp = dsp;
    slot.frequency = (float)system->sampleRate;
    slot.mode = kFmod2D;
    *channel = audiokit::ChannelHandle(*system, chosen);
    return kFmodOk;
}

// Takes the unit out of the chain of a channel or a group. A unit in no chain is not an error,
// which lets AppendDsp and FmodDspRelease call this without a check.
FmodResult FmodDspRemove(FmodDsp* dsp)
{
    if (dsp == nullptr)
        return kFmodErrDspNotFound;
    std::lock_guard<std::recursive_mutex> hold(dsp->system->lock);
    if (dsp->chain != nullptr)
        for (FmodDsp** link = dsp->chain; *link != nullptr; link = &(*link)->next)
            if (*link == dsp)
            {
                *link = dsp->next;
                break;
            }
    dsp->chain = nullptr;
    dsp->next = nullptr;
    return kFmodOk;
}

FmodResult FmodDspRelease(FmodDsp* dsp)
{
    if (dsp == nullptr)
        return kFmodErrDspNotFound;
    if (FmodResult injected = audiokit::InjectedFailure("FmodDspRelease"))
        return injected;
    FmodSystem& system = *dsp->system;
    // The mixer holds the lock for a whole block: a unit is never released inside its callback.
    std::lock_guard<std::recursive_mutex> hold(system.lock);
    // A channel that plays the unit keeps a pointer to it and would call it in the next block, so
    // it is stopped first.
    for (int32_t i = 0; i < system.maxChannels; ++i)
        if (system.channels[i].inUse && system.channels[i].playedDsp == dsp)
            audiokit::ReleaseChannelSlot(system, system.channels[i]);
    // From here the unit is taken out of everything that can reach it, the chain and then the
    // system's list, before its memory goes.
    FmodDspRemove(dsp);
    for (FmodDsp** link = &system.dsps; *link != nullptr; link = &(*link)->nextOfSystem)
        if (*link == dsp)
        {
            *link = dsp->nextOfSystem;
            break;
        }
    audiokit::DeleteEffectUnit(dsp->effect);
    audiokit::KitDelete(dsp);
    return kFmodOk;
}

FmodResult FmodDspSetBypass(FmodDsp* dsp, bool bypass)
{
    if (dsp == nullptr)
        return kFmodErrDspNotFound;
    std::lock_guard<std::recursive_mutex> hold(dsp->system->lock);
    // A bypassed unit keeps its place in the chain, and the sound passes it unchanged. As the
    // played unit of a channel it gives silence instead.
    dsp->bypass = bypass;
    return kFmodOk;
}

FmodResult FmodDspGetBypass(FmodDsp* dsp, bool* bypass)
{
    if (dsp == nullptr || bypass == nullptr)
        return kFmodErrInvalidParam;
    *bypass = dsp->bypass;
    return kFmodOk;
}

FmodResult FmodDspSetActive(FmodDsp* dsp, bool active)
{
    if (dsp == nullptr)
        return kFmodErrDspNotFound;
    std::lock_guard<std::recursive_mutex> hold(dsp->system->lock);
    // The mixer skips a unit unless it is active and not bypassed, so the two flags work
    // independently.
    dsp->active = active;
    return kFmodOk;
}

FmodResult FmodDspGetActive(FmodDsp* dsp, bool* active)
{
    if (dsp == nullptr || active == nullptr)
        return kFmodErrInvalidParam;
    std::lock_guard<std::recursive_mutex> hold(dsp->system->lock);
    *active = dsp->active;
    return kFmodOk;
}

// The pointer is the one from the description given at creation.
FmodResult FmodDspGetUserData(FmodDsp* dsp, void** userData)
{
    if (dsp == nullptr || userData == nullptr)
        return kFmodErrInvalidParam;
    *userData = dsp->description.userData;
    return kFmodOk;
}

#undef KIT_CHANNEL
#undef KIT_GROUP
