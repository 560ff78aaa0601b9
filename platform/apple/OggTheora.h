#pragma once
// The movie files the shell's media stand-ins play: Ogg files holding a Theora video stream
// (and maybe an audio stream, which is counted as a track and not decoded), read from memory
// with liboggz and decoded with libtheora into 32-bit BGRA pixel buffers, rows from the top.
// Files are recognised by their content, never by their name. Damaged, truncated or oversized
// files are refused with a message that names what is wrong. Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace apple
{
struct CVPixelBuffer;

// The largest picture side the stand-ins decode; larger movies are refused.
constexpr int kOggTheoraMaxSide = 4096;

// An Ogg page ("OggS") whose first packet is a Theora identification header.
bool IsOggTheora(const uint8_t* data, size_t size);

struct OggTheoraInfo
{
    int width = 0;
    int height = 0;
    uint32_t fpsNumerator = 0;
    uint32_t fpsDenominator = 0;
    // Frames the file holds (its video data packets).
    int64_t frameCount = 0;
    // Streams of other kinds (sound) in the file.
    int audioStreams = 0;
};

class OggTheoraReader
{
public:
    OggTheoraReader();
    ~OggTheoraReader();
    OggTheoraReader(const OggTheoraReader&) = delete;
    OggTheoraReader& operator=(const OggTheoraReader&) = delete;

    // Reads the file's pages and the video stream's headers; false with the reason in error.
    bool Open(std::shared_ptr<const std::string> bytes, std::string& error);
    const OggTheoraInfo& GetInfo() const { return m_Info; }
    // The next frame as a new pixel buffer (the caller releases it) with its index; false at the
    // end or when a frame cannot be decoded (then error is set).
    bool ReadFrame(CVPixelBuffer** frame, int64_t& index, std::string& error);
    // Back to the first frame.
    void Rewind();

private:
    struct Decoder;
    std::unique_ptr<Decoder> m_Decoder;
    OggTheoraInfo m_Info;
    std::vector<std::string> m_Frames;
    size_t m_Next = 0;
};
} // namespace apple
