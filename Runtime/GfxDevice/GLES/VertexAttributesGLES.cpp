/*
 * Turns a channel map and a vertex layout into GL attribute state and issues the draw.
 * DrawIndexedGLES runs the whole path: BuildVertexAttributesGLES works out a source per attribute
 * and a mask of those in use, ApplyVertexAttributesGLES sends GL the differences from the previous
 * draw, and the draw call follows. What the previous draw left is remembered in GLESDeviceState,
 * so code that deletes a vertex buffer has to call ForgetVertexAttributeBufferGLES, or a later
 * draw may skip a pointer it needs. DrawIndexedGLES checks no index ranges itself;
 * CheckIndexedDrawGLES is a separate step.
 */
#include "Runtime/GfxDevice/GLES/VertexAttributesGLES.h"

#include <algorithm>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/GLES/GLESDeviceState.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// Indexed by attribute, each entry is a bit number in the channel map's targetMask. Input 4 has no
// attribute, so texture unit n is attribute n + 3 but input n + 5: unit 2 is attribute 5 and input
// 7.
const int kAttributeInputs[kGLESDrawAttributeCount] = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12};

} // namespace

int GLESAttributeInput(int attribute)
{
    return attribute >= 0 && attribute < kGLESDrawAttributeCount ? kAttributeInputs[attribute] : 0;
}

GLenum GLESVertexChannelType(uint8_t format)
{
    switch (format)
    {
    case kChannelFormatFloat:
        return GL_FLOAT;
    case kChannelFormatFloat16:
        // The half float enum differs between the OES extension and ES 3.0, so it comes from the
        // caps instead of a constant.
        return (GLenum)gGraphicsCaps.halfFloatType;
    case kChannelFormatColor:
        return GL_UNSIGNED_BYTE;
    case kChannelFormatByte:
        return GL_BYTE;
    default:
        return 0;
    }
}

void ApplyVertexAttributesGLES(GLESDeviceState& state, uint32_t enabledMask,
                               const GLESAttributeSource sources[kGLESDrawAttributeCount])
{
    // The array buffer bound here: unknown until the first attribute that needs pointing.
    GLint boundBuffer = -1;
    for (int attribute = 0; attribute < kGLESDrawAttributeCount; ++attribute)
    {
        const uint32_t bit = 1u << attribute;
        if ((enabledMask & bit) == 0)
        {
            // A disabled array keeps its pointer in GL, so its record stays known: if a later draw
            // enables it with the same source, the enable call alone is enough.
            if (state.enabledAttributes & bit)
                gGL.glDisableVertexAttribArray((GLuint)attribute);
            continue;
        }
        if ((state.enabledAttributes & bit) == 0)
            gGL.glEnableVertexAttribArray((GLuint)attribute);
        const GLESAttributeSource& source = sources[attribute];
        GLESVertexAttribute& known = state.attributes[attribute];
        if (known.known && known.source == source)
            continue;
        // glVertexAttribPointer captures the buffer bound at the time of the call, so the bind has
        // to come first. Starting from -1 makes client memory (buffer 0) bind explicitly too, and
        // consecutive attributes in one buffer bind it once.
        if (boundBuffer != (GLint)source.buffer)
        {
            gGL.glBindBuffer(GL_ARRAY_BUFFER, source.buffer);
            boundBuffer = (GLint)source.buffer;
        }
        gGL.glVertexAttribPointer((GLuint)attribute, source.size, source.type, source.normalized, source.stride,
                                  source.pointer);
        known.source = source;
        known.known = true;
    }
    // No buffer binding leaves the draw.
    if (boundBuffer > 0)
        gGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Stored after the loop, which needs the previous draw's mask to tell what to switch.
    state.enabledAttributes = enabledMask;
}

void ForgetVertexAttributeBufferGLES(GLuint buffer)
{
    GLESDeviceState* state = GetGLESDeviceState();
    if (state == nullptr || buffer == 0)
        return;
    // Clearing known is enough: the enable bits still match GL, and the next draw that uses the
    // attribute points it again even if its source compares equal.
    for (GLESVertexAttribute& attribute : state->attributes)
        if (attribute.source.buffer == buffer)
            attribute.known = false;
}

GLESChannelLayout MakeDefaultChannelLayoutGLES(uint32_t channelMask, GLuint buffer, uintptr_t base)
{
    GLESChannelLayout layout;
    // The call fills in the channel layouts and returns the size of a whole vertex, which every
    // present channel takes as its stride because they are interleaved.
    const uint32_t stride = MakeDefaultChannelLayout(channelMask, layout.channels);
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if (!layout.channels[channel].IsValid())
            continue;
        layout.present[channel] = true;
        layout.buffer[channel] = buffer;
        layout.base[channel] = base;
        layout.stride[channel] = (int)stride;
    }
    return layout;
}

uint32_t BuildVertexAttributesGLES(const GLESDeviceState& state, const VertexChannelMap& channels,
                                   const GLESChannelLayout& layout, int texGenUnits, bool normalizeByteFormats,
                                   GLESAttributeSource sources[kGLESDrawAttributeCount])
{
    uint32_t enabled = 0;
    // Positions or normals replace texture coordinates only while no program is set; with one, the
    // channel map's own choice stands.
    const bool generates = state.currentProgram == nullptr;
    texGenUnits = std::clamp(texGenUnits, 0, kGLESDrawAttributeCount - kGLESFirstTexCoordAttribute);
    for (int attribute = 0; attribute < kGLESDrawAttributeCount; ++attribute)
    {
        const int input = kAttributeInputs[attribute];
        if ((channels.targetMask & (1u << input)) == 0)
            continue;
        ShaderChannel channel = channels.GetSourceForInput(input);
        const int unit = attribute - kGLESFirstTexCoordAttribute;
        if (generates && unit >= 0 && unit < texGenUnits)
        {
            const GLESTextureUnitState& record = state.textureUnits[unit];
            if (record.texGenNeedsPosition)
                channel = kShaderChannelVertex;
            else if (record.texGenNeedsNormal)
                channel = kShaderChannelNormal;
        }
        // A skipped attribute leaves its entry in sources untouched, so callers must go by the
        // returned mask, as ApplyVertexAttributesGLES does.
        if (channel < 0 || channel >= kShaderChannelCount || !layout.present[channel])
            continue;

        const ChannelInfo& info = layout.channels[channel];
        GLESAttributeSource& source = sources[attribute];
        GLenum type = GLESVertexChannelType(info.format);
        if (type == 0 && info.dimension != 0)
            ErrorString("Vertex channel has invalid type for GLES");
        source.buffer = layout.buffer[channel];
        // In a buffer with base 0, a channel at offset 12 becomes the pointer value 12, which GL
        // reads as an offset; in client memory the sum is a real address.
        source.pointer = reinterpret_cast<const void*>(layout.base[channel] + info.offset);
        source.size = info.format == kChannelFormatColor ? 4 : info.dimension;
        source.type = type;
        source.stride = layout.stride[channel];
        bool byteFormat = info.format == kChannelFormatColor || info.format == kChannelFormatByte;
        // The flag matters for integer types only, as GL ignores it for floats. Unsigned bytes
        // feeding a texture coordinate arrive as 0 to 1 with normalizeByteFormats and as 0 to 255
        // without it.
        if (normalizeByteFormats)
            source.normalized = byteFormat && attribute != 0 ? GL_TRUE : GL_FALSE;
        else
            source.normalized = attribute == kGLESColorAttribute || type == GL_BYTE ? GL_TRUE : GL_FALSE;
        enabled |= 1u << attribute;
    }
    return enabled;
}

bool CheckIndexedDrawGLES(uint64_t firstIndexByte, uint64_t indexCount, size_t indexTotal, int largestIndex,
                          int vertexCount)
{
    // Indices are two bytes each, so an odd offset would split one. Byte 12 is index 6, and 30
    // indices from there need a total of at least 36.
    const uint64_t first = firstIndexByte / 2;
    if ((firstIndexByte & 1) != 0 || first + indexCount > indexTotal)
    {
        ErrorString(FormatString("Vertex buffer draw refused: indices %llu to %llu of %d", (unsigned long long)first,
                                 (unsigned long long)(first + indexCount), (int)indexTotal)
                        .c_str());
        return false;
    }
    // An index is compared with a count: index 99 needs 100 vertices. The -1 of an empty index
    // list passes even with no vertices.
    if (largestIndex >= vertexCount)
    {
        ErrorString(FormatString("Vertex buffer draw refused: index %d past the %d vertices", largestIndex, vertexCount)
                        .c_str());
        return false;
    }
    return true;
}

int LargestIndexGLES(const uint16_t* indices, size_t count)
{
    int largest = -1;
    for (size_t i = 0; i < count; ++i)
        largest = std::max(largest, (int)indices[i]);
    return largest;
}

GLenum GLESPrimitiveMode(GfxPrimitiveType topology)
{
    switch (topology)
    {
    case kPrimitiveTriangleStrip:
        return GL_TRIANGLE_STRIP;
    case kPrimitiveLines:
        return GL_LINES;
    case kPrimitiveLineStrip:
        return GL_LINE_STRIP;
    case kPrimitivePoints:
        return GL_POINTS;
    default:
        return GL_TRIANGLES;
    }
}

void DrawIndexedGLES(GfxDeviceGLES& device, const VertexChannelMap& channels, const GLESChannelLayout& layout,
                     bool normalizeByteFormats, const GLESIndexedDraw& draw)
{
    GLESDeviceState& state = device.GetState();
    // Colour use and topology are set before PrepareDrawState, so that the set-up works from this
    // draw's values and not the last one's.
    device.SetVertexHasColors(channels.GetSourceForInput(GLESAttributeInput(kGLESColorAttribute)) ==
                                  kShaderChannelColor &&
                              layout.present[kShaderChannelColor]);
    device.SetPrimitiveType(draw.topology);
    GLESAttributeSource sources[kGLESDrawAttributeCount];
    uint32_t enabled = BuildVertexAttributesGLES(state, channels, layout, state.textureUnitsInUse,
                                                 normalizeByteFormats, sources);
    ApplyVertexAttributesGLES(state, enabled, sources);
    device.PrepareDrawState(false);

    const GLenum mode = GLESPrimitiveMode(draw.topology);
    // Without an element buffer GL must take draw.indices as an address, which holds only while
    // the binding is 0; that is why it is reset after each draw that binds one.
    if (draw.elementBuffer != 0)
        gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, draw.elementBuffer);
    // The time covers the GL call on the CPU alone, not the attribute and state set-up before it.
    const int64_t start = GetGfxStatsTicks();
    if (draw.arrays)
        gGL.glDrawArrays(mode, 0, (GLsizei)draw.vertexCount);
    else
        gGL.glDrawElements(mode, (GLsizei)draw.indexCount, GL_UNSIGNED_SHORT, draw.indices);
    const int64_t ticks = GetGfxStatsTicks() - start;
    if (draw.elementBuffer != 0)
        gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    device.GetFrameStats().AddDraw(std::max(draw.primitives, 0), (int32_t)draw.vertexCount, ticks);
}
