#pragma once
// Camera-facing strips: a polyline drawn as a ribbon whose every point becomes two vertices
// offset sideways, perpendicular both to the line and to the view ray through the point, with a
// width and a colour running from the first point to the last. The line and trail renderers
// build their ribbons here at every draw, straight into the device's dynamic vertex buffer.

#include <cstdint>

#include "Runtime/Core/Transfer/TransferOptions.h"
#include "Runtime/GfxDevice/PositionColorUVVertex.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/MinMaxAABB.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

struct VertexChannelMap;

// One ribbon vertex as the dynamic buffer takes it (channels vertex, colour, first texture
// coordinate): u is the point's parameter along the line, v 1 on one side and 0 on the other.
using StripVertex = PositionColorUVVertex;

const uint32_t kStripChannels = 0x0D;

// The builder's settings; the line renderer stores the widths and colours with its record.
struct LineParameters
{
    // Where the next ribbon vertex goes; advanced by BuildLineStrip.
    StripVertex* outVertices = nullptr;
    // Receives every input point when set.
    MinMaxAABB* bounds = nullptr;
    // Five colours to sample, or null for the start and end colours.
    const ColorRGBA32* colorTable = nullptr;
    ColorRGBA32 startColor = ColorRGBA32(0, 0, 0, 0);
    ColorRGBA32 endColor = ColorRGBA32(0, 0, 0, 0);
    // World to camera at drawing time.
    Matrix4x4f matrix = IdentityMatrix();
    float startWidth = 1.0f;
    float endWidth = 1.0f;

    static const char* GetTypeString() { return "LineParameters"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    static Matrix4x4f IdentityMatrix()
    {
        Matrix4x4f identity;
        Matrix4x4SetIdentity(identity);
        return identity;
    }
};

// Meta flags of the settings a stored line shows as plain values.
const TransferMetaFlags kStripSettingMetaFlags = 2048;

template <class TransferFunction>
void LineParameters::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(startWidth, "startWidth", kStripSettingMetaFlags);
    transfer.Transfer(endWidth, "endWidth", kStripSettingMetaFlags);
    transfer.Transfer(startColor, "m_StartColor", kStripSettingMetaFlags);
    transfer.Transfer(endColor, "m_EndColor", kStripSettingMetaFlags);
}

// Writes two ribbon vertices per point (count of at least 2) at parameters.outVertices, in
// camera space, and adds the points to the bounds (the last one twice).
void BuildLineStrip(LineParameters& parameters, const Vector3f* points, int count);

// Five colours sampled at a 16.16 fixed-point position from 0 up to (but not reaching) 4.
ColorRGBA32 SampleColorTable(const ColorRGBA32* colors, uint32_t position);

// A temporary copy of a strip's points: on the stack up to kStackPoints, in temporary heap
// memory beyond, released with the copy.
class StripPoints
{
public:
    static const int kStackPoints = 165;
    explicit StripPoints(int count);
    ~StripPoints();
    StripPoints(const StripPoints&) = delete;
    StripPoints& operator=(const StripPoints&) = delete;

    Vector3f* Get() { return m_Points; }
    bool IsOnHeap() const { return m_Points != m_Stack; }

private:
    Vector3f m_Stack[kStackPoints];
    Vector3f* m_Points;
};

// Draws world-space points as a strip facing the rendering camera: the ribbon goes into a chunk
// of the dynamic buffer, built with the camera's world-to-camera matrix, and is drawn with the
// camera's camera-to-world matrix as the world matrix. The parameters' output and matrix are set
// here. Nothing is drawn (false) with fewer than two points, without a rendering camera or
// when the buffer refuses the chunk.
bool DrawCameraFacingStrip(LineParameters& parameters, const Vector3f* points, int count,
                           const VertexChannelMap& channels);
