// Immediate mode on the Metal device: vertices emitted one by one are gathered in 76-byte
// records, copied into the dynamic buffer's per-frame memory when the primitive ends (or
// when the gathered vertices reach a whole number of primitives past 2043), and drawn
// without indices, quads through the dynamic buffer's quad indices.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"

namespace
{
const int kPositionInput = 1;
const int kColorInput = 2;

uint8_t ColorByte(float value)
{
    // NaN reads as 0, like any value below the range.
    const float clamped = value > 0.0f ? std::min(value, 1.0f) : 0.0f;
    // Adding a half rounds to the nearest byte: 0.5 gives 128.0 and so 128, while 1 gives 255.5,
    // which truncates to 255.
    return (uint8_t)(clamped * 255.0f + 0.5f);
}

void Store(float (&destination)[3], float x, float y, float z)
{
    destination[0] = x;
    destination[1] = y;
    destination[2] = z;
}
} // namespace

// The current normal, colour and texture coordinates are not reset, so vertices take the values
// last given, even before this call. Only the flag for a given colour starts afresh.
void GfxDeviceMetal::ImmediateBegin(GfxPrimitiveType type)
{
    m_ImmediateType = type;
    m_ImmediateVertices.clear();
    m_ImmediateColorSet = false;
}

void GfxDeviceMetal::ImmediateVertex(float x, float y, float z)
{
    // Tested before the new vertex is added, so that vertex opens the next batch.
    if (ImmediateBatchIsFull(m_ImmediateVertices.size(), m_ImmediateType))
    {
        // Drawn now and gathered afresh; the colour given stays.
        const bool colorSet = m_ImmediateColorSet;
        // ImmediateEnd still needs the flag to bind the colour, and ImmediateBegin clears it, so
        // it is put back only after both.
        ImmediateEnd();
        ImmediateBegin(m_ImmediateType);
        m_ImmediateColorSet = colorSet;
    }
    Store(m_ImmediateCurrent.position, x, y, z);
    // Stores a copy of all current attributes, so later attribute calls affect only later
    // vertices.
    m_ImmediateVertices.push_back(m_ImmediateCurrent);
}

void GfxDeviceMetal::ImmediateNormal(float x, float y, float z)
{
    Store(m_ImmediateCurrent.normal, x, y, z);
}

void GfxDeviceMetal::ImmediateColor(float r, float g, float b, float a)
{
    m_ImmediateCurrent.color[0] = ColorByte(r);
    m_ImmediateCurrent.color[1] = ColorByte(g);
    m_ImmediateCurrent.color[2] = ColorByte(b);
    m_ImmediateCurrent.color[3] = ColorByte(a);
    // Without this flag the fixed-function path in ImmediateEnd does not bind the colour channel.
    m_ImmediateColorSet = true;
}

void GfxDeviceMetal::ImmediateTexCoordAll(float x, float y, float z)
{
    for (float (&texCoord)[3] : m_ImmediateCurrent.texCoords)
        Store(texCoord, x, y, z);
}

void GfxDeviceMetal::ImmediateTexCoord(int unit, float x, float y, float z)
{
    if (unit < 0 || unit >= kImmediateTexCoords)
    {
        ErrorString(FormatString("Invalid unit for GL texcoord (got %i but only 0..%i valid)", unit,
                                 kImmediateTexCoords - 1)
                        .c_str());
        return;
    }
    Store(m_ImmediateCurrent.texCoords[unit], x, y, z);
}

// Draws what was gathered and empties the list on each path, so a second call without new vertices
// does nothing.
void GfxDeviceMetal::ImmediateEnd()
{
    const uint32_t count = (uint32_t)m_ImmediateVertices.size();
    if (count == 0)
        return;

    // The fixed-function path reads positions (and the colours given); a program reads what
    // its channel map says.
    int units = 0;
    // Without a user vertex program the channel map is rebuilt for each draw, so no binding is
    // left over from an earlier one. With a program the map is used as it stands, and no texture
    // units are asked of the layout.
    if (m_UserPrograms[kShaderVertex] == nullptr)
    {
        m_Channels = VertexChannelMap();
        m_Channels.Bind(kShaderChannelVertex, kPositionInput);
        if (m_ImmediateColorSet)
            m_Channels.Bind(kShaderChannelColor, kColorInput);
        units = m_TextureUnitCount;
    }

    DynamicMetalVBO& dynamic = static_cast<DynamicMetalVBO&>(GetDynamicVBO());
    MetalBufferRing& ring = dynamic.GetVertexRing();
    const uint64_t bytes = (uint64_t)count * kImmediateVertexBytes;
    uint8_t* destination = ring.Reserve(bytes);
    if (destination == nullptr)
    {
        // With no room in the ring the primitive is dropped, and its vertices must not reach the
        // next draw.
        m_ImmediateVertices.clear();
        return;
    }
    // Taken before the ring advances, because the stream has to start at these vertices and not
    // behind them.
    const uint64_t offset = ring.GetWriteOffset();
    std::memcpy(destination, m_ImmediateVertices.data(), (size_t)bytes);
    ring.AdvanceAligned(bytes);
    SetVertexStreamMetal(1, ring.GetBuffer(), offset);

    const MetalVertexDescriptorRecord* layout = GetImmediateDescriptorMetal(units, m_Channels.sourceMask);
    BindConstantAttributeMetal(layout);
    // When the draw cannot be prepared, nothing is encoded or counted, but the vertices are still
    // discarded below.
    if (PrepareDrawMetal(layout, m_Channels))
    {
        mtl::RenderCommandEncoder* encoder = GetMetalBackEnd().renderEncoder.Get();
        int32_t primitives = 0;
        switch (m_ImmediateType)
        {
        case kPrimitiveTriangles:
            encoder->DrawPrimitives(mtl::kPrimitiveTypeTriangle, 0, count);
            // Integer division counts whole triangles only: 7 vertices give 2.
            primitives = (int32_t)(count / 3);
            break;
        case kPrimitiveTriangleStrip:
            encoder->DrawPrimitives(mtl::kPrimitiveTypeTriangleStrip, 0, count);
            // Each vertex after the first two adds a triangle, so 5 vertices give 3.
            primitives = (int32_t)count - 2;
            break;
        case kPrimitiveQuads:
            // Each quad is drawn as two triangles through six indices: 8 vertices are 2 quads and
            // use 12 indices.
            if (mtl::Buffer* quads = dynamic.GetQuadIndexBuffer())
                encoder->DrawIndexedPrimitives(mtl::kPrimitiveTypeTriangle, (uint64_t)(count / 4) * 6,
                                               mtl::kIndexTypeUInt16, quads, 0);
            // Counted in triangles, two for every four vertices, so 8 vertices give 4.
            primitives = (int32_t)(count / 2);
            break;
        case kPrimitiveLines:
            encoder->DrawPrimitives(mtl::kPrimitiveTypeLine, 0, count);
            primitives = (int32_t)(count / 2);
            break;
        // Other types encode no draw, yet the call is still recorded with 0 primitives.
        default:
            break;
        }
        m_Stats.AddDraw(primitives, (int32_t)count, 0);
    }
    m_ImmediateVertices.clear();
}
