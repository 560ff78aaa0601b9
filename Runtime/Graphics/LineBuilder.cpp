#include "Runtime/Graphics/LineBuilder.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderingCameraInterface.h"

namespace
{
IRenderingCamera* s_RenderingCamera = nullptr;

Vector3f CameraPoint(const Matrix4x4f& m, const Vector3f& p)
{
    const float* d = m.m_Data;
    return Vector3f(d[0] * p.x + d[4] * p.y + d[8] * p.z + d[12], d[1] * p.x + d[5] * p.y + d[9] * p.z + d[13],
                    d[2] * p.x + d[6] * p.y + d[10] * p.z + d[14]);
}

ColorRGBA32 BlendColors(const ColorRGBA32& start, const ColorRGBA32& end, float t)
{
    const float s = (1.0f - t) / 255.0f;
    const float e = t / 255.0f;
    return ColorToColor32(ColorRGBAf(s * start.r + e * end.r, s * start.g + e * end.g, s * start.b + e * end.b,
                                     s * start.a + e * end.a));
}
} // namespace

IRenderingCamera* GetIRenderingCamera()
{
    return s_RenderingCamera;
}

void SetIRenderingCamera(IRenderingCamera* camera)
{
    s_RenderingCamera = camera;
}

ColorRGBA32 SampleColorTable(const ColorRGBA32* colors, uint32_t position)
{
    uint32_t index = position >> 16;
    // Positions at or past 4 would read past the table: they take the last stretch.
    if (index > 3)
        index = 3;
    const uint32_t fraction = (position >> 8) & 0xFF;
    uint32_t from, to;
    std::memcpy(&from, &colors[index], sizeof(from));
    std::memcpy(&to, &colors[index + 1], sizeof(to));
    // Bytes 0 and 2, then bytes 1 and 3, each pair in one word: the borrow of a negative low
    // difference never reaches the high byte's result.
    const uint32_t lowFrom = from & 0x00FF00FFu, lowTo = to & 0x00FF00FFu;
    const uint32_t highFrom = (from >> 8) & 0x00FF00FFu, highTo = (to >> 8) & 0x00FF00FFu;
    const uint32_t low = (lowFrom + (((lowTo - lowFrom) * fraction) >> 8)) & 0x00FF00FFu;
    const uint32_t high = (highFrom + (((highTo - highFrom) * fraction) >> 8)) & 0x00FF00FFu;
    const uint32_t packed = low | (high << 8);
    ColorRGBA32 result;
    std::memcpy(&result, &packed, sizeof(result));
    return result;
}

void BuildLineStrip(LineParameters& parameters, const Vector3f* points, int count)
{
    if (count < 2)
        return;
    StripVertex* out = parameters.outVertices;
    const float last = (float)(count - 1);
    Vector3f current = CameraPoint(parameters.matrix, points[0]);
    Vector3f tangent(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < count; ++i)
    {
        const Vector3f c = current;
        // The last point keeps the last segment's tangent.
        if (i + 1 < count)
        {
            current = CameraPoint(parameters.matrix, points[i + 1]);
            tangent = c - current;
        }
        // The x and y of c x d: across both the view ray through the point and the line. A
        // line running along the view ray has none, and both vertices coincide.
        float sx = c.y * tangent.z - c.z * tangent.y;
        float sy = c.z * tangent.x - c.x * tangent.z;
        const float lengthSquared = sx * sx + sy * sy;
        if (lengthSquared != 0.0f)
        {
            const float inverse = 1.0f / std::sqrt(lengthSquared);
            sx *= inverse;
            sy *= inverse;
        }
        const float t = (float)i / last;
        const float half = ((1.0f - t) * parameters.startWidth + t * parameters.endWidth) * 0.5f;
        const ColorRGBA32 color = parameters.colorTable != nullptr
                                      ? SampleColorTable(parameters.colorTable, (uint32_t)(t * 262143.0f))
                                      : BlendColors(parameters.startColor, parameters.endColor, t);
        out[0].position = Vector3f(c.x - half * sx, c.y - half * sy, c.z);
        out[0].color = color;
        out[0].uv = Vector2f(t, 1.0f);
        out[1].position = Vector3f(c.x + half * sx, c.y + half * sy, c.z);
        out[1].color = color;
        out[1].uv = Vector2f(t, 0.0f);
        out += 2;
        if (parameters.bounds != nullptr)
            parameters.bounds->Encapsulate(points[i]);
    }
    if (parameters.bounds != nullptr)
        parameters.bounds->Encapsulate(points[count - 1]);
    parameters.outVertices = out;
}

StripPoints::StripPoints(int count) : m_Points(m_Stack)
{
    if (count > kStackPoints)
        m_Points = static_cast<Vector3f*>(
            MallocWithLabel((size_t)count * sizeof(Vector3f), 16, kMemTempAlloc, kAllocateOptionNone, "", __LINE__));
}

StripPoints::~StripPoints()
{
    if (IsOnHeap())
        FreeWithLabel(m_Points, kMemTempAlloc);
}

bool DrawCameraFacingStrip(LineParameters& parameters, const Vector3f* points, int count,
                           const VertexChannelMap& channels)
{
    if (count < 2 || points == nullptr || s_RenderingCamera == nullptr)
        return false;
    Matrix4x4f worldToCamera, cameraToWorld;
    if (!s_RenderingCamera->GetRenderingCameraMatrices(worldToCamera, cameraToWorld))
        return false;
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    const uint32_t vertexCount = 2 * (uint32_t)count;
    void* chunk = nullptr;
    if (!vbo.GetChunk(kStripChannels, vertexCount, 0, kPrimitiveTriangleStrip, &chunk, nullptr))
        return false;
    parameters.outVertices = static_cast<StripVertex*>(chunk);
    parameters.matrix = worldToCamera;
    BuildLineStrip(parameters, points, count);
    vbo.ReleaseChunk(vertexCount, 0);
    // The vertices are in camera space: the camera-to-world matrix puts them back where the
    // camera sees them. The renderer's own property values reach the material through the
    // render loop before the pass is set.
    device.SetWorldMatrix(cameraToWorld);
    vbo.DrawChunk(channels);
    return true;
}
