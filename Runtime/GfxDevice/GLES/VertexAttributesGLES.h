#pragma once
// Pointing the vertex attribute arrays of a draw, shared by both devices' vertex buffers:
// each of the eleven attributes the engine's programs read (0 position, 1 colour, 2 normal,
// 3 to 10 texture coordinates 0 to 7) is enabled, pointed or disabled only where the draw
// before left it otherwise.

#include <GLES3/gl3.h>

#include <cstdint>

#include "Runtime/GfxDevice/GLES/GLESDeviceState.h"
#include "Runtime/GfxDevice/VertexBuffer.h"

const int kGLESDrawAttributeCount = 11;
// The attributes of the channels with a fixed place; texture coordinates follow in unit order.
const int kGLESPositionAttribute = 0;
const int kGLESColorAttribute = 1;
const int kGLESNormalAttribute = 2;
const int kGLESFirstTexCoordAttribute = 3;


// The channel map's input that attribute i serves.
int GLESAttributeInput(int attribute);
// The GL type of a vertex channel format; 0 for a format GL has no type for.
GLenum GLESVertexChannelType(uint8_t format);

// Enables the attributes of the mask that the previous draw left disabled, points those
// whose source changed (binding GL_ARRAY_BUFFER only for them, and 0 again afterwards) and
// disables the ones the previous draw enabled that this one does not use.
void ApplyVertexAttributesGLES(GLESDeviceState& state, uint32_t enabledMask,
                               const GLESAttributeSource sources[kGLESDrawAttributeCount]);
// A deleted buffer's name may come back for another buffer: what was pointed into it is
// forgotten.
void ForgetVertexAttributeBufferGLES(GLuint buffer);

// Whether a draw of indexCount indices from the first byte stays within the indices and its
// largest index within the vertices; false with an error when not.
bool CheckIndexedDrawGLES(uint64_t firstIndexByte, uint64_t indexCount, size_t indexTotal, int largestIndex,
                          int vertexCount);
// The largest of the indices; -1 for none.
int LargestIndexGLES(const uint16_t* indices, size_t count);

// The vertices of a draw and how its channels lie: per channel its buffer (0: client
// memory), the address of its stream (a buffer's byte offset) and stride, and the channel
// layouts.
struct GLESChannelLayout
{
    GLuint buffer[kShaderChannelCount] = {};
    uintptr_t base[kShaderChannelCount] = {};
    int stride[kShaderChannelCount] = {};
    ChannelInfo channels[kShaderChannelCount];
    bool present[kShaderChannelCount] = {};
};

// The channels of the mask interleaved in their default layouts (dynamic geometry), all in
// the buffer (0: client memory) at the base (a buffer's byte offset or an address).
GLESChannelLayout MakeDefaultChannelLayoutGLES(uint32_t channelMask, GLuint buffer, uintptr_t base);

// The GPU-memory record of a GL buffer of the devices: its name with the top two bits set.
inline uint64_t GLESBufferMemoryKey(GLuint name)
{
    return (uint64_t)(name | 0xC0000000u);
}

// The attribute sources and enabled set of a draw from the pass's channel map: an input
// whose channel the vertices lack stays disabled; a unit below the used count whose
// coordinate generation needs positions or normals reads them in place of its texture
// coordinates when the map asks for that unit. A channel of an unknown format logs
// "Vertex channel has invalid type for GLES" and is pointed with type 0. Colour is always
// normalised, other attributes only as bytes (or, with normalizeByteFormats, any byte
// format but attribute 0's).
uint32_t BuildVertexAttributesGLES(const GLESDeviceState& state, const VertexChannelMap& channels,
                                   const GLESChannelLayout& layout, int texGenUnits, bool normalizeByteFormats,
                                   GLESAttributeSource sources[kGLESDrawAttributeCount]);

class GfxDeviceGLES;

// The GL mode of a topology (quads are drawn as triangles once converted).
GLenum GLESPrimitiveMode(GfxPrimitiveType topology);

// One draw: of 16-bit indices, from an index buffer (the indices a byte offset) or from
// client memory; or, with arrays set, of vertexCount vertices in order (glDrawArrays).
struct GLESIndexedDraw
{
    GLuint elementBuffer = 0;
    const void* indices = nullptr;
    uint32_t indexCount = 0;
    GfxPrimitiveType topology = kPrimitiveTriangles;
    // What the statistics count: the topology's primitives of the indices the mesh gave.
    int primitives = 0;
    uint32_t vertexCount = 0;
    bool arrays = false;
};

// The draw both devices' vertex buffers make: the device told whether the colour input
// reads vertex colours and which primitive follows, the attributes pointed, the draw-time
// set-up run, the index buffer bound for the draw only, and the draw counted with the time
// it took (a negative primitive count as none).
void DrawIndexedGLES(GfxDeviceGLES& device, const VertexChannelMap& channels, const GLESChannelLayout& layout,
                     bool normalizeByteFormats, const GLESIndexedDraw& draw);
