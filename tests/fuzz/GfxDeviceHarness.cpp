/*
 * Turns raw bytes into a vertex layout, an extension query or a program text, runs the engine's
 * code on it and compares the outcome with an answer worked out here independently. Each entry
 * point first decodes its input, padding or cutting it to a form the engine could be handed, and
 * then aborts through Require on any mismatch. The extension and program checks replace
 * process-wide state, the extension source and the current graphics device, for the length of a
 * call. They put it back afterwards, so inputs do not affect one another, but two of them must not
 * run at the same time.
 */
#include "tests/fuzz/GfxDeviceHarness.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GLExtensions.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/RecordingGpuProgram.h"
#include "Runtime/GfxDevice/VertexBuffer.h"
#include "support/CopyingVBO.h"

namespace
{
// Unlike assert, this stays active when NDEBUG is defined, so a fuzzing build with optimisation
// still stops at a mismatch.
void Require(bool condition)
{
    if (!condition)
        abort();
}

const size_t kLayoutBytes = sizeof(ChannelInfo) * kShaderChannelCount + sizeof(StreamInfo) * kMaxVertexStreams;
const size_t kHeaderBytes = kLayoutBytes + 4 + 1;

// Checks the copy against its promises and the source it was made from: every kept stream
// lies inside the copy, every channel the copy answers lies inside its stream and holds the
// source's bytes.
void CheckCopy(const CopyingVBO& vbo, const VertexBufferData& source, VertexDataReport& report)
{
    const uint8_t* copy = vbo.GetVertexData();
    uint64_t copyBytes = vbo.GetVertexDataBytes();
    // Counts are widened to 64 bits so that the products below cannot wrap and let a stream that
    // is too long pass.
    uint64_t count = (uint64_t)vbo.GetVertexCount();
    for (unsigned s = 0; s < kMaxVertexStreams; ++s)
    {
        const StreamInfo& stream = vbo.GetStream(s);
        if (stream.channelMask != 0)
            Require((uint64_t)stream.offset + count * stream.stride <= copyBytes);
    }
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        int stride = 0;
        const uint8_t* channel = vbo.GetChannelData((ShaderChannel)c, stride);
        // A channel the copy does not have is skipped, which is how a refused layout comes to add
        // nothing to the report.
        if (channel == nullptr)
            continue;
        const ChannelInfo& info = vbo.GetChannel((ShaderChannel)c);
        size_t bytes = (size_t)info.dimension * GetVertexFormatSize(info.format);
        const StreamInfo& stream = vbo.GetStream(info.stream);
        // The first vertex's element must end within the first stride of its stream. For UVs at
        // offset 60 with stride 8, an 8-byte element has to end by byte 68.
        Require(channel >= copy && (uint64_t)(channel - copy) + bytes <= (uint64_t)stream.offset + stream.stride);
        for (uint64_t v = 0; v < count; ++v)
        {
            const uint8_t* at = channel + v * stride;
            Require((uint64_t)(at - copy) + bytes <= copyBytes);
            // The source position uses the source's own stream offset, while the element's place
            // in the vertex comes from the copy. The copy may thus lay its streams out elsewhere,
            // as long as the bytes agree.
            const uint8_t* from = source.buffer + source.streams[info.stream].offset + v * stride + info.offset;
            Require(std::memcmp(at, from, bytes) == 0);
        }
        ++report.channelsRead;
    }
}
} // namespace

VertexDataReport ReadVertexData(const uint8_t* data, size_t size)
{
    // The zero fill is what makes an input shorter than the header read as zeros for its missing
    // fields.
    std::vector<uint8_t> header(kHeaderBytes, 0);
    std::memcpy(header.data(), data, size < kHeaderBytes ? size : kHeaderBytes);
    std::vector<uint8_t> vertices;
    if (size > kHeaderBytes)
        vertices.assign(data + kHeaderBytes, data + size);

    VertexBufferData source;
    std::memcpy(source.channels, header.data(), sizeof(source.channels));
    std::memcpy(source.streams, header.data() + sizeof(source.channels), sizeof(source.streams));
    std::memcpy(&source.vertexCount, header.data() + kLayoutBytes, 4);
    // Data from a file always comes with its bytes, however few: the layout is checked
    // against them.
    static const uint8_t kNoBytes[1] = {};
    // An empty vector may return a null data pointer, so a one-byte dummy stands in; bufferSize
    // stays 0 and the dummy is never counted as vertex data.
    source.buffer = vertices.empty() ? kNoBytes : vertices.data();
    source.bufferSize = (uint32_t)vertices.size();

    VertexDataReport report;
    CopyingVBO vbo;
    uint8_t modes = header[kLayoutBytes + 4];
    // Stream s takes bits 2s and 2s + 1: for 0x04, stream 0 gets 0 and stream 1 gets (0x04 >> 2) &
    // 3 = 1.
    for (unsigned s = 0; s < kMaxVertexStreams; ++s)
        vbo.SetVertexStreamMode(s, (VertexStreamMode)((modes >> (2 * s)) & 3));
    vbo.UpdateVertexData(source);
    // Taken from the first update only; the second one below does not change it.
    report.accepted = vbo.accepted;
    CheckCopy(vbo, source, report);
    for (unsigned s = 0; s < kMaxVertexStreams; ++s)
    {
        VertexStreamData mapped;
        // A refused mapping is a valid outcome. Only a granted one is checked, for its mode and
        // for lying inside the copy.
        if (!vbo.MapVertexStream(mapped, s))
            continue;
        Require(vbo.GetVertexStreamMode(s) != kStreamModeNoAccess);
        Require(mapped.buffer >= vbo.GetVertexData() &&
                (uint64_t)(mapped.buffer - vbo.GetVertexData()) + (uint64_t)mapped.vertexCount * mapped.stride <=
                    vbo.GetVertexDataBytes());
        vbo.UnmapVertexStream(s);
        ++report.streamsMapped;
    }

    // Again with half the vertices: the copy is made anew at its new size.
    source.vertexCount /= 2;
    // The bytes and stream offsets stay the same, so a layout refused at 5 vertices can be
    // accepted at 2. The channels found now are added to those of the first pass.
    vbo.UpdateVertexData(source);
    CheckCopy(vbo, source, report);
    return report;
}

namespace
{
// The source callback takes no argument, so the text has to live outside the query. The pointer it
// returns holds until the next query assigns a new text.
std::string s_ExtensionText;

const char* HarnessExtensions()
{
    return s_ExtensionText.c_str();
}
} // namespace

bool QueryExtensionText(const uint8_t* data, size_t size)
{
    std::string bytes((const char*)data, size);
    size_t lineBreak = bytes.find('\n');
    // What the context and the caller hand over are zero-terminated texts.
    std::string name = bytes.substr(0, lineBreak).c_str();
    s_ExtensionText = lineBreak == std::string::npos ? std::string() : bytes.substr(lineBreak + 1).c_str();

    bool expected = false;
    // An empty name or one with a blank cannot be a single word, so the expected answer stays
    // false without a search.
    bool possibleName = !name.empty() && name.find(' ') == std::string::npos;
    if (possibleName)
    {
        size_t start = 0;
        // Start may equal the size, where compare sees an empty word, but beyond it compare would
        // throw. In "GL_AB GL_A" the words are 0 to 5 and 6 to 10; then start becomes 11 and the
        // loop ends.
        while (start <= s_ExtensionText.size() && !expected)
        {
            size_t end = s_ExtensionText.find(' ', start);
            if (end == std::string::npos)
                end = s_ExtensionText.size();
            expected = s_ExtensionText.compare(start, end - start, name) == 0;
            start = end + 1;
        }
    }
    SetGLExtensionsSource(HarnessExtensions);
    bool answer = QueryGLExtension(name.c_str());
    // The source is removed before the check, so the engine does not keep a callback into this
    // harness's text.
    SetGLExtensionsSource(nullptr);
    Require(answer == expected);
    if (possibleName)
        Require(FindGLExtension(s_ExtensionText.c_str(), name.c_str()) == expected);
    return answer;
}

namespace
{
bool Begins(const std::string& text, const char* prefix)
{
    // A text shorter than the prefix compares as unequal, so no length check is needed.
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// What the text must give on a renderer of the kind: the program's text, or none.
bool ExpectedProgram(const std::string& text, GfxRendererKind kind, std::string& received)
{
    // The longer prefix has to be tried first: "!!GLES3" also begins with "!!GLES", and would
    // otherwise pass as a 2.0 program starting with "3".
    if (Begins(text, "!!GLES3"))
    {
        received = text.substr(7);
        return kind == kGfxRendererOpenGLES30;
    }
    if (Begins(text, "!!GLES"))
    {
        received = text.substr(6);
        return kind == kGfxRendererOpenGLES20 || kind == kGfxRendererOpenGLES20Alternate;
    }
    // Metal texts keep their prefix, unlike the two GLES forms. Received is also set when the
    // answer is false, so it means something only once a program is expected.
    received = text;
    return (Begins(text, "metal_vs") || Begins(text, "metal_fs")) && kind == kGfxRendererMetal;
}
} // namespace

int ReadProgramText(const uint8_t* data, size_t size)
{
    // The input need not end in a zero; strnlen stops at the size, and the string adds the
    // terminator the engine's calls rely on.
    std::string text(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
    const GfxRendererKind kinds[] = {kGfxRendererNone, kGfxRendererOpenGLES20, kGfxRendererOpenGLES20Alternate,
                                     kGfxRendererOpenGLES30, kGfxRendererMetal};
    GfxDevice* previous = PeekGfxDevice();
    int made = 0;
    for (GfxRendererKind kind : kinds)
    {
        RecordingGfxDevice device(kind);
        SetGfxDevice(&device);
        bool supported = IsGpuProgramSupported(text.c_str());
        // The renderer of kind none must call every text supported, yet the check below still
        // expects no program from it.
        Require(kind != kGfxRendererNone || supported);
        GpuProgramCreateResult result;
        GpuProgram* program = CreateGpuProgramFromText(text.c_str(), result);
        std::string received;
        bool expected = ExpectedProgram(text, kind, received);
        Require((program != nullptr) == expected);
        if (program != nullptr)
        {
            Require(supported);
            Require(static_cast<RecordingGpuProgram*>(program)->GetSourceText() == received);
            Require(result.errors == nullptr);
            // Destroyed through the device that made it, while that device is still alive and
            // current.
            device.DestroyGpuProgram(program);
            ++made;
        }
        else if (result.errors != nullptr)
        {
            // One error: the empty text, or the text quoted by its first ten characters.
            Require(result.errors->size() == 1);
            const std::string& message = (*result.errors)[0].message;
            // The quote must be literal: "%s%s%s%n%p%x" has to appear as "%s%s%s%n%p", and
            // "abcde", being shorter than ten characters, in full.
            Require(text.empty() ? message == "Empty program string"
                                 : message == "Unrecognized program string: " + text.substr(0, 10) + " ...");
        }
        // Must happen before the end of the loop body, where the local device is destroyed and the
        // global pointer would be left dangling.
        SetGfxDevice(previous);
    }
    return made;
}
