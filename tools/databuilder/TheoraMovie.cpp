/*
 * Encodes painted BGRA frames into an Ogg Theora movie held in a string, optionally with a second
 * stream that carries just a Vorbis identification header. Each frame goes from the painter
 * through a conversion to planar YCbCr, then as packets from the encoder into the Ogg stream,
 * whose pages are appended to the output. Headers have to precede frame data, so the order of
 * calls matters. The intro movie is a small painter run through the same encoder.
 */
#include "tools/databuilder/TheoraMovie.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <cstring>
#include <vector>

namespace theora_movie_detail
{
// With flush set, queued data is forced out even as a short page; otherwise pages leave once
// libogg finds them full enough. The page points into the stream's own buffers, so its bytes are
// copied before the next call.
void AppendPages(ogg_stream_state& stream, std::string& out, bool flush)
{
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) != 0 : ogg_stream_pageout(&stream, &page) != 0)
    {
        out.append(reinterpret_cast<const char*>(page.header), (size_t)page.header_len);
        out.append(reinterpret_cast<const char*>(page.body), (size_t)page.body_len);
    }
}

inline uint8_t ToByte(int value)
{
    return (uint8_t)(value < 0 ? 0 : (value > 255 ? 255 : value));
}
} // namespace theora_movie_detail

std::string EncodeTheoraMovie(const TheoraMovieSettings& settings, const TheoraFramePainter& paint)
{
    using namespace theora_movie_detail;
    if (settings.width <= 0 || settings.height <= 0 || settings.frames < 0)
        return std::string();
    th_info info;
    th_info_init(&info);
    // Theora codes whole 16-pixel macroblocks, so the frame is rounded up while the picture
    // rectangle keeps the real size: a height of 120 gives (120 + 15) & ~15 = 128.
    info.frame_width = (ogg_uint32_t)((settings.width + 15) & ~15);
    info.frame_height = (ogg_uint32_t)((settings.height + 15) & ~15);
    info.pic_width = (ogg_uint32_t)settings.width;
    info.pic_height = (ogg_uint32_t)settings.height;
    info.pic_x = 0;
    info.pic_y = 0;
    info.fps_numerator = settings.fpsNumerator;
    info.fps_denominator = settings.fpsDenominator;
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = TH_PF_420;
    // With no target bitrate the encoder works at constant quality, on a scale of 0 to 63.
    info.quality = 48;
    info.target_bitrate = 0;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    th_info_clear(&info);
    if (encoder == nullptr)
        return std::string();

    ogg_stream_state video;
    ogg_stream_init(&video, 0x0E1A);
    std::string out;
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    // The identification header alone on the first page, as readers look for it there.
    if (th_encode_flushheader(encoder, &comment, &packet) > 0)
    {
        ogg_stream_packetin(&video, &packet);
        AppendPages(video, out, true);
    }
    ogg_stream_state sound;
    // This page has to come before the remaining video headers, since Ogg wants the opening pages
    // of all streams ahead of any other page.
    if (settings.soundTrack)
    {
        // A Vorbis identification header (30 bytes) as a second stream's first page.
        ogg_stream_init(&sound, 0x50DA);
        unsigned char vorbis[30] = {1, 'v', 'o', 'r', 'b', 'i', 's'};
        vorbis[11] = 1;                                  // channels
        vorbis[12] = 0x44, vorbis[13] = 0xAC;            // 44100 Hz
        vorbis[28] = 0xB8;                               // block sizes
        vorbis[29] = 1;                                  // framing
        ogg_packet identification;
        std::memset(&identification, 0, sizeof(identification));
        identification.packet = vorbis;
        identification.bytes = sizeof(vorbis);
        identification.b_o_s = 1;
        identification.e_o_s = 1;
        ogg_stream_packetin(&sound, &identification);
        AppendPages(sound, out, true);
        ogg_stream_clear(&sound);
    }
    // The comment and setup headers remain; the flush after them makes the first frame start on a
    // fresh page.
    while (th_encode_flushheader(encoder, &comment, &packet) > 0)
        ogg_stream_packetin(&video, &packet);
    AppendPages(video, out, true);
    th_comment_clear(&comment);

    const int frameWidth = (settings.width + 15) & ~15;
    const int frameHeight = (settings.height + 15) & ~15;
    std::vector<uint8_t> bgra((size_t)settings.width * (size_t)settings.height * 4u);
    // Padding outside the picture keeps these starting values, black with neutral chroma, as the
    // conversion writes to the picture area alone.
    std::vector<unsigned char> luma((size_t)frameWidth * (size_t)frameHeight, 16);
    std::vector<unsigned char> cb((size_t)(frameWidth / 2) * (size_t)(frameHeight / 2), 128);
    std::vector<unsigned char> cr(cb.size(), 128);
    for (int frame = 0; frame < settings.frames; ++frame)
    {
        std::fill(bgra.begin(), bgra.end(), 0);
        paint(frame, bgra.data());
        for (int y = 0; y < settings.height; ++y)
            for (int x = 0; x < settings.width; ++x)
            {
                const uint8_t* p = &bgra[((size_t)y * (size_t)settings.width + (size_t)x) * 4u];
                const int b = p[0], g = p[1], r = p[2];
                // Integer BT.601 in video range: white gives ((220 * 255 + 128) >> 8) + 16 = 235,
                // black 16.
                luma[(size_t)y * (size_t)frameWidth + (size_t)x] =
                    ToByte(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
                // The 4:2:0 chroma takes the top left pixel of each 2 x 2 block, without
                // averaging.
                if ((x & 1) == 0 && (y & 1) == 0)
                {
                    const size_t at = (size_t)(y / 2) * (size_t)(frameWidth / 2) + (size_t)(x / 2);
                    cb[at] = ToByte(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
                    cr[at] = ToByte(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
                }
            }
        th_ycbcr_buffer planes;
        planes[0].width = frameWidth;
        planes[0].height = frameHeight;
        planes[0].stride = frameWidth;
        planes[0].data = luma.data();
        for (int plane = 1; plane < 3; ++plane)
        {
            planes[plane].width = frameWidth / 2;
            planes[plane].height = frameHeight / 2;
            planes[plane].stride = frameWidth / 2;
            planes[plane].data = plane == 1 ? cb.data() : cr.data();
        }
        if (th_encode_ycbcr_in(encoder, planes) != 0)
            break;
        // Marks the end of the stream on the final packet: with 30 frames, frame 29 passes 1.
        const int last = frame + 1 == settings.frames ? 1 : 0;
        while (th_encode_packetout(encoder, last, &packet) > 0)
            ogg_stream_packetin(&video, &packet);
        AppendPages(video, out, false);
    }
    AppendPages(video, out, true);
    ogg_stream_clear(&video);
    th_encode_free(encoder);
    return out;
}

std::string EncodeIntroMovie()
{
    TheoraMovieSettings settings;
    settings.width = 160;
    settings.height = 120;
    settings.fpsNumerator = 15;
    settings.frames = 30;
    return EncodeTheoraMovie(settings, [&](int frame, uint8_t* bgra) {
        // A bar sweeping left to right over a blue-to-orange ground.
        const int bar = frame * settings.width / settings.frames;
        for (int y = 0; y < settings.height; ++y)
            for (int x = 0; x < settings.width; ++x)
            {
                uint8_t* p = bgra + ((size_t)y * (size_t)settings.width + (size_t)x) * 4u;
                // The left edge runs from 0 to 29 * 160 / 30 = 154, so the last bar is cut at the
                // right border.
                const bool onBar = x >= bar && x < bar + 16;
                // With y up to 119 and x up to 159 the ground stays within a byte: blue 200 down
                // to 81, red 60 up to 219.
                p[0] = onBar ? 255 : (uint8_t)(200 - y);
                p[1] = onBar ? 255 : (uint8_t)(80 + y / 2);
                p[2] = onBar ? 255 : (uint8_t)(x + 60);
                p[3] = 255;
            }
    });
}
