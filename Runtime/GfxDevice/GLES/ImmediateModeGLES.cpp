// Immediate mode on the OpenGL ES devices: the vertices of a primitive are gathered with the
// current normal, colour and texture coordinates and drawn when the primitive ends, or in
// batches at the first whole primitive past 2043 vertices. A draw points attribute 0 at the
// positions, 1 at the colours, 2 at the normals and 3 to 10 at the coordinates of units 0 to
// 7, as far as the implementation has attributes and texture units; quads are drawn as
// indexed triangles from the device's quad index buffer.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/VertexAttributesGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

// The count is clamped to 1 to 32 so that a record never outgrows m_Current, which has room for 32
// units. The record size is computed from the clamped member, which works because m_TexCoordCount
// is declared, and so initialised, before m_RecordBytes.
ImmediateModeBufferGLES::ImmediateModeBufferGLES(int texCoordCount)
    : m_TexCoordCount(std::clamp(texCoordCount, 1, kMaxTexCoords)),
      m_RecordBytes(kTexCoordOffset + 12 * (size_t)m_TexCoordCount)
{
    // Four bytes of 255 make opaque white; the rest of the current vertex keeps the zeros of its
    // initialiser.
    std::memset(m_Current + kColorOffset, 255, 4);
}

// The offset is in bytes and is not checked: the 12 bytes from it on must lie within m_Current.
void ImmediateModeBufferGLES::Store(size_t offset, float x, float y, float z)
{
    const float values[3] = {x, y, z};
    std::memcpy(m_Current + offset, values, sizeof(values));
}

void ImmediateModeBufferGLES::SetColor(const uint8_t rgba[4])
{
    std::memcpy(m_Current + kColorOffset, rgba, 4);
}

void ImmediateModeBufferGLES::Append()
{
    // Only the part in use is copied, and m_Current stays as it is, so a normal, colour or
    // coordinate set once carries on to the vertices that follow.
    m_Vertices.insert(m_Vertices.end(), m_Current, m_Current + m_RecordBytes);
    ++m_Count;
}

uint8_t ImmediateColorByteGLES(float value)
{
    // Written as a negated test so that NaN, for which every comparison is false, also ends here
    // instead of reaching the cast.
    if (!(value > 0.0f))
        return 0;
    if (value > 1.0f)
        return 255;
    // Truncated, not rounded: 0.5 gives 127.5 and so 127, and exactly 1 gives 255.
    return (uint8_t)(value * 255.0f);
}

void GfxDeviceGLES::ImmediateBegin(GfxPrimitiveType type)
{
    m_Immediate.Begin(type);
}

void GfxDeviceGLES::ImmediateVertex(float x, float y, float z)
{
    // Tested before the new vertex is stored, so a full batch is drawn without it and the vertex
    // opens the next batch. Neither ending nor beginning touches the current normal, colour and
    // coordinates, so the split does not change them.
    if (ImmediateBatchIsFull(m_Immediate.GetCount(), m_Immediate.GetType()))
    {
        const GfxPrimitiveType type = m_Immediate.GetType();
        ImmediateEnd();
        ImmediateBegin(type);
    }
    m_Immediate.SetPosition(x, y, z);
    m_Immediate.Append();
}

void GfxDeviceGLES::ImmediateNormal(float x, float y, float z)
{
    m_Immediate.SetNormal(x, y, z);
}

void GfxDeviceGLES::ImmediateColor(float r, float g, float b, float a)
{
    const uint8_t rgba[4] = {ImmediateColorByteGLES(r), ImmediateColorByteGLES(g), ImmediateColorByteGLES(b),
                             ImmediateColorByteGLES(a)};
    m_Immediate.SetColor(rgba);
}

void GfxDeviceGLES::ImmediateTexCoordAll(float x, float y, float z)
{
    // OpenGL ES 2: units 0 to 7; OpenGL ES 3: as many as the implementation has coordinates.
    const int units = IsGLES30() ? std::clamp(gGraphicsCaps.maxTexCoords, 0, m_Immediate.GetTexCoordCount())
                                 : m_Immediate.GetTexCoordCount();
    for (int unit = 0; unit < units; ++unit)
        m_Immediate.SetTexCoord(unit, x, y, z);
}

void GfxDeviceGLES::ImmediateTexCoord(int unit, float x, float y, float z)
{
    // Units past the drawn ones are refused here, which also keeps the write inside the record:
    // unit 7 ends at byte 28 + 12 * 8 = 124.
    if (unit < 0 || unit >= ImmediateModeBufferGLES::kDrawnTexCoords)
    {
        ErrorString("Invalid unit for texcoord");
        return;
    }
    m_Immediate.SetTexCoord(unit, x, y, z);
}

// Draws what was gathered and empties the buffer on every path, so nothing leaks into the next
// primitive. With no vertices it returns before any state is touched.
void GfxDeviceGLES::ImmediateEnd()
{
    const size_t count = m_Immediate.GetCount();
    if (count == 0)
        return;
    const GfxPrimitiveType type = m_Immediate.GetType();
    const GLsizei vertices = (GLsizei)count;
    int primitives = 0;
    GLenum mode = GL_TRIANGLES;
    switch (type)
    {
    case kPrimitiveTriangles:
        primitives = vertices / 3;
        break;
    case kPrimitiveTriangleStrip:
        mode = GL_TRIANGLE_STRIP;
        primitives = std::max(vertices - 2, 0);
        break;
    case kPrimitiveQuads:
        // Counted as triangles, two for each quad: 8 vertices are 2 quads and count as 4.
        primitives = vertices / 2;
        break;
    case kPrimitiveLines:
        mode = GL_LINES;
        primitives = vertices / 2;
        break;
    default:
        // Gathered, never drawn.
        m_Immediate.Clear();
        return;
    }

    const size_t stride = m_Immediate.GetRecordBytes();
    GLuint buffer = 0;
    uintptr_t base = 0;
    // On success the vertices are found through buffer and base; on failure the batch is dropped
    // without a draw.
    if (!PlaceImmediateVertices(m_Immediate.GetData(), count * stride, buffer, base))
    {
        m_Immediate.Clear();
        return;
    }
    const GLuint quadIndices = type == kPrimitiveQuads ? GetImmediateQuadIndexBuffer() : 0;

    // The record's layout: every attribute the implementation has room for.
    GLESAttributeSource sources[kGLESDrawAttributeCount];
    uint32_t enabled = 0;
    const int attributes = std::min(gGraphicsCaps.maxVertexAttribs, kGLESDrawAttributeCount);
    // Describes one attribute and sets its bit in the mask; attributes beyond the implementation's
    // count are skipped, so their bits stay clear. With a buffer bound GL reads the pointer as a
    // byte offset into it, otherwise as an address; base + offset serves for both.
    auto point = [&](GLuint attribute, size_t offset, GLint size, GLenum glType, GLboolean normalized) {
        if ((int)attribute >= attributes)
            return;
        GLESAttributeSource& source = sources[attribute];
        source.buffer = buffer;
        source.pointer = reinterpret_cast<const void*>(base + offset);
        source.size = size;
        source.type = glType;
        source.normalized = normalized;
        source.stride = (GLsizei)stride;
        enabled |= 1u << attribute;
    };
    point(kGLESPositionAttribute, ImmediateModeBufferGLES::kPositionOffset, 3, GL_FLOAT, GL_FALSE);
    point(kGLESNormalAttribute, ImmediateModeBufferGLES::kNormalOffset, 3, GL_FLOAT, GL_FALSE);
    // Normalised, so that the shader sees byte 255 as 1.0.
    point(kGLESColorAttribute, ImmediateModeBufferGLES::kColorOffset, 4, GL_UNSIGNED_BYTE, GL_TRUE);
    // The smallest of the three limits wins. Unit 2, for example, goes to attribute 3 + 2 = 5 and
    // starts at byte 28 + 24 = 52 of the record.
    const int units = std::min({ImmediateModeBufferGLES::kDrawnTexCoords, gGraphicsCaps.maxTexImageUnits,
                                m_Immediate.GetTexCoordCount()});
    for (int unit = 0; unit < units; ++unit)
        point(kGLESFirstTexCoordAttribute + (GLuint)unit, ImmediateModeBufferGLES::kTexCoordOffset + 12 * (size_t)unit,
              3, GL_FLOAT, GL_FALSE);
    ApplyVertexAttributesGLES(m_State, enabled, sources);

    SetVertexHasColors(true);
    // Quads are announced as triangles because that is what is submitted below.
    SetPrimitiveType(type == kPrimitiveQuads ? kPrimitiveTriangles : type);
    PrepareDrawState(true);

    const int64_t start = GetGfxStatsTicks();
    if (type == kPrimitiveQuads)
    {
        gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
        // The division comes first so that an incomplete quad is dropped: 10 vertices give 10 / 4
        // * 6 = 12 indices, two quads. The null pointer is offset 0 in the index buffer bound
        // above.
        gGL.glDrawElements(GL_TRIANGLES, vertices / 4 * 6, GL_UNSIGNED_SHORT, nullptr);
        gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    else
    {
        gGL.glDrawArrays(mode, 0, vertices);
    }
    // The time covers the GL draw calls only, not the placing of the vertices or the state set
    // before them.
    const int64_t ticks = GetGfxStatsTicks() - start;
    m_Stats.AddDraw(primitives, (int32_t)vertices, ticks);
    FinishImmediateDraw();
    m_Immediate.Clear();
}
