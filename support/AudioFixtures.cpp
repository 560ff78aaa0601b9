/*
 * Builds complete sound files in memory from interleaved float samples and returns their bytes as
 * strings. WAV, AIFF and MOD go through the byte-order writers, and the two PCM formats share
 * Quantise; Vorbis and MP3 are fed to their encoder libraries and drained until nothing is left.
 * Chunk contents are assembled before the headers that carry their sizes. Channel counts divide
 * the sample count, so they must not be zero.
 */
#include "support/AudioFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

namespace audiofixtures_detail
{
// Low byte first: 0x0166 in 2 bytes becomes 66 01. Bytes above the requested count are dropped,
// which also cuts a negative sample to its two's complement width.
void PutLE(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += (char)(value >> (8 * i) & 0xFF);
}

// High byte first: 18 in 4 bytes becomes 00 00 00 12.
void PutBE(std::string& out, uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out += (char)(value >> (8 * i) & 0xFF);
}

int32_t Quantise(float value, int bits)
{
    // Full scale is 2^(bits-1), so at 16 bits 0.25 gives 8192 and -1.0 gives -32768. 1.0 would
    // give 32768, one more than fits, and is clamped to 32767.
    const double scale = (double)(1u << (bits - 1));
    return (int32_t)std::clamp(std::lrint((double)value * scale), (long)-scale, (long)(scale - 1));
}

// 80-bit extended of a positive whole rate.
void PutExtended(std::string& out, uint32_t rate)
{
    // The format keeps its leading one bit explicitly, so the mantissa is shifted until bit 63 is
    // set, the exponent dropping by one each time. For 48000 that takes 16 shifts: exponent 16398
    // (0x400E), mantissa 0xBB80 followed by zeros. A rate of zero would never leave the loop.
    int exponent = 16383 + 31;
    uint64_t mantissa = (uint64_t)rate << 32;
    while ((mantissa & (1ull << 63)) == 0)
    {
        mantissa <<= 1;
        --exponent;
    }
    PutBE(out, (uint32_t)exponent, 2);
    PutBE(out, (uint32_t)(mantissa >> 32), 4);
    PutBE(out, (uint32_t)mantissa, 4);
}
} // namespace audiofixtures_detail

std::vector<float> SineFixture(int channels, int rate, float frequency, uint32_t frames)
{
    std::vector<float> samples((size_t)frames * channels);
    for (uint32_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[(size_t)i * channels + c] = 0.5f * std::sin(6.2831853f * frequency * (float)i / (float)rate);
    return samples;
}

std::string EncodeWavFixture(int channels, int rate, int bits, bool isFloat, const std::vector<float>& samples)
{
    using namespace audiofixtures_detail;
    std::string data;
    for (float s : samples)
    {
        // Floats are stored bit for bit. 8-bit WAV samples are unsigned with silence at 128,
        // unlike the signed wider ones, hence the offset.
        if (isFloat)
        {
            uint32_t word;
            std::memcpy(&word, &s, 4);
            PutLE(data, word, 4);
        }
        else if (bits == 8)
            data += (char)(uint8_t)(Quantise(s, 8) + 128);
        else
            PutLE(data, (uint32_t)Quantise(s, bits), bits / 8);
    }
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36.
    PutLE(out, (uint32_t)(36 + data.size()), 4);
    out += "WAVEfmt ";
    PutLE(out, 16, 4);
    // Format tag 3 is IEEE float, 1 is integer PCM.
    PutLE(out, isFloat ? 3 : 1, 2);
    PutLE(out, (uint32_t)channels, 2);
    PutLE(out, (uint32_t)rate, 4);
    // Bytes per second, then bytes per frame: 48000 Hz mono at 16 bits gives 96000 and 2.
    PutLE(out, (uint32_t)(rate * channels * bits / 8), 4);
    PutLE(out, (uint32_t)(channels * bits / 8), 2);
    PutLE(out, (uint32_t)bits, 2);
    out += "data";
    PutLE(out, (uint32_t)data.size(), 4);
    return out + data;
}

std::string EncodeXmaWavFixture()
{
    std::string wav = EncodeWavFixture(1, 48000, 16, false, std::vector<float>(64, 0.25f));
    // The format tag sits at offset 20, after the 12-byte RIFF header and the format chunk's
    // 8-byte header. Only the tag changes, so the rest remains a well-formed PCM file.
    wav[20] = 0x66;
    wav[21] = 0x01;
    return wav;
}

std::string EncodeAiffFixture(int channels, int rate, int bits, const std::vector<float>& samples)
{
    using namespace audiofixtures_detail;
    std::string data;
    for (float s : samples)
        PutBE(data, (uint32_t)Quantise(s, bits), bits / 8);
    std::string comm;
    PutBE(comm, (uint32_t)channels, 2);
    // AIFF counts frames here, not single samples.
    PutBE(comm, (uint32_t)(samples.size() / channels), 4);
    PutBE(comm, (uint32_t)bits, 2);
    PutExtended(comm, (uint32_t)rate);
    std::string body = "AIFFCOMM";
    PutBE(body, (uint32_t)comm.size(), 4);
    body += comm;
    body += "SSND";
    // The chunk size includes the two 4-byte fields that follow, offset and block size, both zero.
    PutBE(body, (uint32_t)(8 + data.size()), 4);
    PutBE(body, 0, 4);
    PutBE(body, 0, 4);
    body += data;
    // IFF chunks start on even offsets. The pad byte is left out of the SSND size but counted in
    // the FORM size, which is taken from the whole body.
    if (data.size() % 2 != 0)
        body += '\0';
    std::string out = "FORM";
    PutBE(out, (uint32_t)body.size(), 4);
    return out + body;
}

std::string EncodeVorbisFixture(int channels, int rate, const std::vector<float>& samples)
{
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, channels, rate, 0.6f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    std::string out;
    ogg_page page;
    // A flush forces out a partly filled page; pageout waits until libogg considers a page full.
    auto flushPages = [&](bool all) {
        while (all ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page))
        {
            out.append(reinterpret_cast<const char*>(page.header), (size_t)page.header_len);
            out.append(reinterpret_cast<const char*>(page.body), (size_t)page.body_len);
        }
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Vorbis requires audio to begin on a fresh page, so the headers are forced out first.
    flushPages(true);
    const size_t frames = samples.size() / channels;
    // Feeds up to 1024 frames a pass, then one pass with none, which tells the encoder the stream
    // has ended. 2500 frames go in as 1024, 1024, 452 and 0. The loop leaves only after that last
    // pass has drained the remaining blocks.
    for (size_t at = 0;; at += 1024)
    {
        const size_t count = at < frames ? std::min<size_t>(1024, frames - at) : 0;
        if (count == 0)
            vorbis_analysis_wrote(&dsp, 0);
        else
        {
            float** buffer = vorbis_analysis_buffer(&dsp, (int)count);
            for (size_t i = 0; i < count; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = samples[(at + i) * channels + c];
            vorbis_analysis_wrote(&dsp, (int)count);
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
            {
                ogg_stream_packetin(&stream, &packet);
                flushPages(false);
            }
        }
        if (count == 0)
            break;
    }
    flushPages(true);
    // The block and the analysis state are cleared before the info they were set up from.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::string EncodeMp3Fixture(int channels, int rate, const std::vector<float>& samples)
{
    lame_global_flags* lame = lame_init();
    lame_set_num_channels(lame, channels);
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame, 192);
    lame_set_quality(lame, 2);
    lame_set_write_id3tag_automatic(lame, 0);
    lame_init_params(lame);
    const int frames = (int)(samples.size() / channels);
    std::vector<float> left(frames), right(frames);
    for (int i = 0; i < frames; ++i)
    {
        // LAME's float input expects the 16-bit range, not -1 to 1. For mono, the right channel
        // reads the same sample as the left.
        left[i] = samples[(size_t)i * channels] * 32767.0f;
        right[i] = samples[(size_t)i * channels + (channels - 1)] * 32767.0f;
    }
    // LAME's documented worst case is 1.25 times the samples plus 7200 bytes; the rest is extra
    // room.
    std::vector<unsigned char> buffer((size_t)frames * 5 / 4 + 7200 + 16384);
    int size = lame_encode_buffer_float(lame, left.data(), right.data(), frames, buffer.data(), (int)buffer.size());
    std::string out(reinterpret_cast<const char*>(buffer.data()), (size_t)std::max(size, 0));
    // The flush reuses the buffer, so the first output has to be copied out before it. A negative
    // size is an error code and adds nothing.
    size = lame_encode_flush(lame, buffer.data(), (int)buffer.size());
    out.append(reinterpret_cast<const char*>(buffer.data()), (size_t)std::max(size, 0));
    lame_close(lame);
    return out;
}

std::string EncodeModFixture(int orders, int speed, int tempo)
{
    using namespace audiofixtures_detail;
    // MOD headers give lengths in 2-byte words: 256 words are the 512 bytes written at the end.
    const uint32_t sampleWords = 256;
    std::string out(20, '\0');
    out.replace(0, 7, "fixture");
    for (int sample = 0; sample < 31; ++sample)
    {
        std::string record(22, '\0');
        if (sample == 0)
        {
            PutBE(record, sampleWords, 2);
            record += '\0';       // finetune
            record += (char)64;   // volume
            PutBE(record, 0, 2);  // repeat start
            // A repeat as long as the sample loops all of it; the empty samples use length 1, the
            // usual mark for no loop.
            PutBE(record, sampleWords, 2);
        }
        else
        {
            PutBE(record, 0, 2);
            record += '\0';
            record += '\0';
            PutBE(record, 0, 2);
            PutBE(record, 1, 2);
        }
        out += record;
    }
    out += (char)std::clamp(orders, 1, 128); // song length
    out += (char)127;                        // restart
    // The order table is all zeros, so every position plays pattern 0 and one stored pattern is
    // enough.
    out += std::string(128, '\0');
    out += "M.K.";
    // Pattern 0: row 0 plays sample 1 at period 428 on channel 0, with speed 1 on channel 1.
    std::string pattern(1024, '\0');
    const uint32_t period = 428;
    // A cell splits the sample number around the 12-bit period: sample 1 at 428 (0x1AC) becomes 01
    // AC 10 00.
    pattern[0] = (char)((1 & 0xF0) | (period >> 8));
    pattern[1] = (char)(period & 0xFF);
    pattern[2] = (char)((1 & 0x0F) << 4);
    pattern[3] = 0;
    // Effect F sets the speed below 32 and the tempo from 32 up, so the two clamps keep each value
    // in its own meaning.
    pattern[4 + 2] = 0x0F;
    pattern[4 + 3] = (char)std::clamp(speed, 1, 31);
    if (tempo != 0)
    {
        pattern[8 + 2] = 0x0F;
        pattern[8 + 3] = (char)std::clamp(tempo, 32, 255);
    }
    out += pattern;
    // 16 bytes high and 16 low make a 32-byte cycle; 16 whole cycles fill the sample, so the loop
    // has no break at its seam.
    for (uint32_t i = 0; i < sampleWords * 2; ++i)
        out += (char)(i % 32 < 16 ? 100 : -100);
    return out;
}
