/*
 * Turns an Ogg file held in memory into BGRA pictures, one per call. Opening runs the whole file
 * through liboggz, copies the packets out by stream, picks the first Theora stream, feeds its
 * headers to libtheora and keeps the packets after them as frames. Reading then decodes the packet
 * at the shared position m_Next and converts its planes to pixels. No frame comes before an Open
 * has succeeded, and frames are decoded strictly in order, since Theora frames build on earlier
 * ones.
 */
#include "platform/apple/OggTheora.h"

#include <oggz/oggz.h>
#include <theora/theoradec.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/apple/CoreVideo.h"

namespace apple
{
namespace
{
// Larger files are refused before anything is read: the stand-ins hold a movie in memory.
const size_t kOggTheoraMaxFileBytes = 256u * 1024u * 1024u;

// The read position over the movie's bytes. The string is borrowed, so it must outlive the liboggz
// handle that reads through the cursor.
struct OggMemoryCursor
{
    const std::string* bytes = nullptr;
    size_t at = 0;
};

// The read callback for liboggz. It hands over at most what is left, so the position never passes
// the size and the subtraction cannot wrap; at the end it returns 0, which means end of file.
size_t OggMemoryRead(void* user, void* buffer, size_t n)
{
    OggMemoryCursor& cursor = *static_cast<OggMemoryCursor*>(user);
    const size_t left = cursor.bytes->size() - cursor.at;
    const size_t count = std::min(n, left);
    std::memcpy(buffer, cursor.bytes->data() + cursor.at, count);
    cursor.at += count;
    return count;
}

// The packets of one logical stream in file order. beginsStream runs parallel to packets, so the
// two must grow together.
struct OggStreamPackets
{
    std::vector<std::string> packets;
    std::vector<bool> beginsStream;
    bool failed = false;
};

struct OggPacketCollector
{
    std::map<long, OggStreamPackets> streams;
    // Serial numbers by first appearance: the map sorts by number and would lose which stream came
    // first in the file.
    std::vector<long> order;
    size_t total = 0;
};

// Runs inside oggz_read as packets are completed. The bytes are copied because the packet's memory
// belongs to the library and does not last beyond the callback.
int CollectOggPacket(OGGZ*, oggz_packet* packet, long serialno, void* user)
{
    OggPacketCollector& collector = *static_cast<OggPacketCollector*>(user);
    if (packet == nullptr || packet->op.bytes < 0)
        return OGGZ_STOP_ERR;
    auto found = collector.streams.find(serialno);
    if (found == collector.streams.end())
    {
        found = collector.streams.emplace(serialno, OggStreamPackets()).first;
        collector.order.push_back(serialno);
    }
    found->second.packets.emplace_back(reinterpret_cast<const char*>(packet->op.packet), (size_t)packet->op.bytes);
    found->second.beginsStream.push_back(packet->op.b_o_s != 0);
    collector.total += (size_t)packet->op.bytes;
    return OGGZ_CONTINUE;
}

bool OggPacketBeginsWith(const std::string& packet, const char* magic, size_t length)
{
    return packet.size() >= length && std::memcmp(packet.data(), magic, length) == 0;
}

// Wraps stored bytes without copying them, so the string must outlive the packet. The const_cast
// is needed only because ogg_packet holds a non-const pointer.
ogg_packet MakeOggPacket(const std::string& bytes, bool beginsStream, int64_t number)
{
    ogg_packet packet;
    std::memset(&packet, 0, sizeof(packet));
    packet.packet = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data()));
    packet.bytes = (long)bytes.size();
    packet.b_o_s = beginsStream ? 1 : 0;
    // In Ogg, -1 marks a granule position that is not known.
    packet.granulepos = -1;
    packet.packetno = number;
    return packet;
}

inline uint8_t TheoraClampByte(int value)
{
    return (uint8_t)(value < 0 ? 0 : (value > 255 ? 255 : value));
}
} // namespace

// Owns the libtheora state. While it is still a local of Open, an early return frees whatever had
// been built so far.
struct OggTheoraReader::Decoder
{
    th_info info;
    th_comment comment;
    th_setup_info* setup = nullptr;
    th_dec_ctx* context = nullptr;
    int64_t packetNumber = 0;

    Decoder()
    {
        th_info_init(&info);
        th_comment_init(&comment);
    }
    ~Decoder()
    {
        if (context != nullptr)
            th_decode_free(context);
        if (setup != nullptr)
            th_setup_free(setup);
        th_comment_clear(&comment);
        th_info_clear(&info);
    }
};

bool IsOggTheora(const uint8_t* data, size_t size)
{
    // A first page: "OggS", version, flags, granule (8), serial (4), sequence (4), checksum
    // (4), the segment count and table, then the first packet.
    if (size < 27 || std::memcmp(data, "OggS", 4) != 0)
        return false;
    // Byte 26 counts the entries of the segment table, which has one byte per entry. With one
    // segment the first packet starts at 27 + 1 = 28, so at least 35 bytes are needed to compare
    // its seven.
    const size_t segments = data[26];
    const size_t body = 27 + segments;
    return size >= body + 7 && std::memcmp(data + body, "\x80theora", 7) == 0;
}

// Defaulted here and not in the header, because unique_ptr can destroy a Decoder only where that
// type is complete.
OggTheoraReader::OggTheoraReader() = default;
OggTheoraReader::~OggTheoraReader() = default;

// Drops the previous movie first, so a failed Open leaves no frames to read. The packets are
// copied, so the reader does not keep the file's bytes after returning.
bool OggTheoraReader::Open(std::shared_ptr<const std::string> bytes, std::string& error)
{
    m_Decoder.reset();
    m_Frames.clear();
    m_Next = 0;
    m_Info = OggTheoraInfo();
    if (bytes == nullptr || bytes->empty())
    {
        error = "the movie file is empty";
        return false;
    }
    if (bytes->size() > kOggTheoraMaxFileBytes)
    {
        error = "the movie file is larger than " + std::to_string(kOggTheoraMaxFileBytes) + " bytes";
        return false;
    }
    if (!IsOggTheora(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()))
    {
        error = "the movie file is not Ogg Theora";
        return false;
    }

    OggPacketCollector collector;
    OggMemoryCursor cursor;
    cursor.bytes = bytes.get();
    OGGZ* oggz = oggz_new(OGGZ_READ);
    if (oggz == nullptr)
    {
        error = "the Ogg reader could not be made";
        return false;
    }
    oggz_io_set_read(oggz, OggMemoryRead, &cursor);
    // Serial -1 asks for the packets of all streams, since the Theora stream's number is not known
    // yet.
    oggz_set_read_callback(oggz, -1, CollectOggPacket, &collector);
    long read = 0;
    // The loop body is empty because the callback does the collecting. Zero ends the loop at the
    // end of the file, a negative value on a fault.
    while ((read = oggz_read(oggz, 65536)) > 0)
    {
    }
    oggz_close(oggz);
    if (read < 0)
    {
        error = "the Ogg pages are damaged (" + std::to_string(read) + ")";
        return false;
    }

    const OggStreamPackets* video = nullptr;
    for (long serial : collector.order)
    {
        const OggStreamPackets& stream = collector.streams[serial];
        if (stream.packets.empty())
            continue;
        const std::string& first = stream.packets.front();
        // Only the first Theora stream is played; a further one matches neither branch and is not
        // counted as sound.
        if (video == nullptr && OggPacketBeginsWith(first, "\x80theora", 7))
            video = &stream;
        else if (OggPacketBeginsWith(first, "\x01vorbis", 7) || OggPacketBeginsWith(first, "OpusHead", 8) || OggPacketBeginsWith(first, "Speex", 5))
            ++m_Info.audioStreams;
    }
    if (video == nullptr)
    {
        error = "the movie file holds no Theora stream";
        return false;
    }

    std::unique_ptr<Decoder> decoder(new Decoder());
    size_t at = 0;
    for (; at < video->packets.size(); ++at)
    {
        // libtheora accepts the identification header only with the beginning-of-stream flag, so
        // the flag saved with the packet is passed on.
        ogg_packet packet = MakeOggPacket(video->packets[at], video->beginsStream[at], decoder->packetNumber++);
        const int result = th_decode_headerin(&decoder->info, &decoder->comment, &decoder->setup, &packet);
        // A positive result means a header was taken. Zero means the packet is already video data,
        // so the loop leaves at on it and the frame loop below starts there.
        if (result == 0)
            break; // the first frame
        if (result < 0)
        {
            error = "the Theora headers are damaged (" + std::to_string(result) + ")";
            return false;
        }
    }
    // Reached without a setup when the packets run out before the third header.
    if (decoder->setup == nullptr)
    {
        error = "the Theora headers are incomplete";
        return false;
    }
    const th_info& info = decoder->info;
    if (info.pic_width == 0 || info.pic_height == 0 || info.frame_width == 0 || info.frame_height == 0)
    {
        error = "the Theora picture has no size";
        return false;
    }
    // Theora frames are whole 16-pixel blocks, so a picture of 4096 at a small offset may need a
    // frame of 4112.
    if (info.pic_width > (uint32_t)kOggTheoraMaxSide || info.pic_height > (uint32_t)kOggTheoraMaxSide ||
        info.frame_width > (uint32_t)kOggTheoraMaxSide + 16u || info.frame_height > (uint32_t)kOggTheoraMaxSide + 16u)
    {
        error = "the Theora picture is larger than " + std::to_string(kOggTheoraMaxSide) + " pixels a side";
        return false;
    }
    // ReadFrame indexes the planes from pic_x and pic_y, so this check keeps its reads inside the
    // decoded frame.
    if (info.pic_x + info.pic_width > info.frame_width || info.pic_y + info.pic_height > info.frame_height)
    {
        error = "the Theora picture lies outside its frame";
        return false;
    }
    // Frame times are rationals over 32-bit signed timescales.
    if (info.fps_numerator == 0 || info.fps_denominator == 0 || info.fps_numerator > 0x7FFFFFFFu ||
        info.fps_denominator > 0x7FFFFFFFu)
    {
        error = "the Theora frame rate is undefined";
        return false;
    }
    decoder->context = th_decode_alloc(&decoder->info, decoder->setup);
    if (decoder->context == nullptr)
    {
        error = "the Theora decoder refused the headers";
        return false;
    }
    for (; at < video->packets.size(); ++at)
    {
        // A header packet after the frames have begun is no frame.
        if (!video->packets[at].empty() && (video->packets[at][0] & 0x80) != 0)
            continue;
        // An empty packet is kept too: in Theora it repeats the previous picture and still takes
        // up a frame's time.
        m_Frames.push_back(video->packets[at]);
    }
    m_Info.width = (int)info.pic_width;
    m_Info.height = (int)info.pic_height;
    m_Info.fpsNumerator = info.fps_numerator;
    m_Info.fpsDenominator = info.fps_denominator;
    m_Info.frameCount = (int64_t)m_Frames.size();
    // Handed over last, since ReadFrame takes a null m_Decoder to mean that nothing is open.
    m_Decoder = std::move(decoder);
    return true;
}

bool OggTheoraReader::ReadFrame(CVPixelBuffer** frame, int64_t& index, std::string& error)
{
    *frame = nullptr;
    // The plain end leaves error untouched, so a caller must clear it beforehand to tell the end
    // from a failure.
    if (m_Decoder == nullptr || m_Next >= m_Frames.size())
        return false;
    ogg_packet packet = MakeOggPacket(m_Frames[m_Next], false, m_Decoder->packetNumber++);
    ogg_int64_t granule = -1;
    const int result = th_decode_packetin(m_Decoder->context, &packet, &granule);
    if (result < 0)
    {
        error = "Theora frame " + std::to_string(m_Next) + " is damaged (" + std::to_string(result) + ")";
        // Later frames may depend on the failed one, so the position jumps to the end and further
        // calls return false until Rewind or Open.
        m_Next = m_Frames.size();
        return false;
    }
    th_ycbcr_buffer planes;
    // The planes point into the decoder's own memory and cover the full frame, not just the
    // picture.
    if (th_decode_ycbcr_out(m_Decoder->context, planes) != 0)
    {
        error = "Theora frame " + std::to_string(m_Next) + " gave no picture";
        m_Next = m_Frames.size();
        return false;
    }
    CVPixelBufferAttributes attributes;
    CVPixelBuffer* buffer = nullptr;
    if (CVPixelBufferCreate(m_Info.width, m_Info.height, kCVPixelFormatType_32BGRA, attributes, &buffer) !=
        kCVReturnSuccess)
    {
        error = "no pixel buffer for Theora frame " + std::to_string(m_Next);
        m_Next = m_Frames.size();
        return false;
    }
    const th_info& info = m_Decoder->info;
    // Chroma is halved across for 4:2:0 and 4:2:2, and halved down for 4:2:0 only. In 4:2:0, the
    // luma sample at (5, 3) uses the chroma sample at (2, 1).
    const int xShift = info.pixel_fmt == TH_PF_444 ? 0 : 1;
    const int yShift = info.pixel_fmt == TH_PF_420 ? 1 : 0;
    for (int y = 0; y < m_Info.height; ++y)
    {
        const int frameY = (int)info.pic_y + y;
        const unsigned char* luma = planes[0].data + (ptrdiff_t)planes[0].stride * frameY;
        const unsigned char* cb = planes[1].data + (ptrdiff_t)planes[1].stride * (frameY >> yShift);
        const unsigned char* cr = planes[2].data + (ptrdiff_t)planes[2].stride * (frameY >> yShift);
        // Rows are written tightly packed, width times 4 bytes, with no padding.
        uint8_t* out = buffer->bytes.data() + (size_t)y * (size_t)m_Info.width * 4u;
        for (int x = 0; x < m_Info.width; ++x)
        {
            const int frameX = (int)info.pic_x + x;
            // Studio-range BT.601.
            const int c = 298 * (luma[frameX] - 16);
            const int d = cb[frameX >> xShift] - 128;
            const int e = cr[frameX >> xShift] - 128;
            // The factors are scaled by 256, and adding 128 rounds before the shift. White, luma
            // 235 with neutral chroma, gives (298 * 219 + 128) >> 8 = 255; strong chroma can leave
            // 0 to 255, hence the clamp.
            out[0] = TheoraClampByte((c + 516 * d + 128) >> 8);
            out[1] = TheoraClampByte((c - 100 * d - 208 * e + 128) >> 8);
            out[2] = TheoraClampByte((c + 409 * e + 128) >> 8);
            out[3] = 255;
            out += 4;
        }
    }
    index = (int64_t)m_Next++;
    *frame = buffer;
    return true;
}

void OggTheoraReader::Rewind()
{
    // Only the position moves; the decoder keeps its reference pictures and packet count. Replay
    // works because a Theora stream starts with an intra frame, which needs no earlier picture.
    m_Next = 0;
}
} // namespace apple
