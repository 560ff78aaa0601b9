// Height-field shapes: the dynamics engine's height-field terrain over the field's 16-bit
// heights, with the kit's own triangle walk. The engine's terrain is centred on its origin and
// splits its cells its own way; the kit's grid starts at the shape's origin with rows along x
// and columns along z, splits each cell along the diagonal its sample names (the one the host's
// terrain interpolates along), leaves out the triangles of the hole material and hands every
// triangle on with its index, so that contacts and rays find its material.

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>

#include <algorithm>
#include <cmath>

#include "platform/physics_kit/KitInternal.h"

namespace physkit
{
namespace kitheightfielddetail
{
// The field's heights in the engine's order (the column varies fastest, as the samples do),
// ready before the engine's shape is made over them.
struct HeightFieldHeights
{
    explicit HeightFieldHeights(const HeightFieldImpl& field)
    {
        const std::vector<uint32_t>& samples = field.GetSamples();
        heights.resize(samples.size());
        bits.resize(samples.size());
        for (size_t i = 0; i < samples.size(); ++i)
        {
            heights[i] = (short)(uint16_t)(samples[i] & kHeightFieldHeightMask);
            bits[i] = samples[i];
        }
        const auto [low, high] = std::minmax_element(heights.begin(), heights.end());
        minimum = heights.empty() ? 0 : *low;
        maximum = heights.empty() ? 0 : *high;
    }
    std::vector<short> heights;
    std::vector<uint32_t> bits;
    short minimum = 0;
    short maximum = 0;
};
} // namespace kitheightfielddetail

class KitHeightFieldShape final : private kitheightfielddetail::HeightFieldHeights, public btHeightfieldTerrainShape
{
public:
    KitHeightFieldShape(const HeightFieldImpl& field, const HeightFieldShapeDesc& desc)
        : kitheightfielddetail::HeightFieldHeights(field),
          // The engine's width runs along the columns, its length along the rows.
          btHeightfieldTerrainShape((int)field.GetColumns(), (int)field.GetRows(), heights.data(), desc.heightScale,
                                    minimum * desc.heightScale, maximum * desc.heightScale, 1, false),
          m_Rows((int)field.GetRows()), m_Columns((int)field.GetColumns()), m_RowScale(desc.rowScale),
          m_ColumnScale(desc.columnScale), m_HighBits(desc.materialIndexHighBits),
          m_Hole((uint16_t)(desc.holeMaterial & kHeightFieldMaterialMask))
    {
        // Rays and contacts go through the triangle walk below, not the engine's own terrain
        // paths, which assume its centred grid and its own diagonals.
        // A concave type the dynamics engine gives no special path (its custom one is its
        // distance-field shape).
        m_shapeType = FAST_CONCAVE_MESH_PROXYTYPE;
        const float low = std::min(minimum * desc.heightScale, maximum * desc.heightScale);
        const float high = std::max(minimum * desc.heightScale, maximum * desc.heightScale);
        const float x = (float)(m_Rows - 1) * m_RowScale;
        const float z = (float)(m_Columns - 1) * m_ColumnScale;
        m_Min = btVector3(std::min(0.0f, x), low, std::min(0.0f, z));
        m_Max = btVector3(std::max(0.0f, x), high, std::max(0.0f, z));
    }

    const char* getName() const override { return "KITHEIGHTFIELD"; }

    void getAabb(const btTransform& transform, btVector3& aabbMin, btVector3& aabbMax) const override
    {
        const btVector3 half = (m_Max - m_Min) * 0.5f + btVector3(getMargin(), getMargin(), getMargin());
        const btVector3 centre = transform * ((m_Min + m_Max) * 0.5f);
        const btVector3 extent = transform.getBasis().absolute() * half;
        aabbMin = centre - extent;
        aabbMax = centre + extent;
    }

    // The scale is the description's: the engine's own scaling stays 1.
    void setLocalScaling(const btVector3&) override {}

    void calculateLocalInertia(btScalar, btVector3& inertia) const override { inertia.setValue(0, 0, 0); }

    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin, const btVector3& aabbMax) const override
    {
        if (m_Rows < 2 || m_Columns < 2)
            return;
        // The cells the box touches; a box that is not a number touches none.
        int row0, row1, column0, column1;
        if (!CellRange(aabbMin.x(), aabbMax.x(), m_RowScale, m_Rows, row0, row1) ||
            !CellRange(aabbMin.z(), aabbMax.z(), m_ColumnScale, m_Columns, column0, column1))
            return;
        for (int row = row0; row <= row1; ++row)
            for (int column = column0; column <= column1; ++column)
                ProcessCell(callback, row, column);
    }

    uint32_t GetTriangleCount() const { return 2u * (uint32_t)(m_Rows - 1) * (uint32_t)(m_Columns - 1); }

    // The material of triangle index: the high bits with its seven bits.
    uint16_t TriangleMaterial(int triangle) const
    {
        if (triangle < 0 || (uint32_t)triangle >= GetTriangleCount())
            return m_HighBits;
        const int cell = triangle / 2;
        const int row = cell / (m_Columns - 1);
        const int column = cell % (m_Columns - 1);
        return (uint16_t)(m_HighBits | SampleMaterial(row, column, triangle % 2));
    }

private:
    static bool CellRange(float low, float high, float scale, int samples, int& first, int& last)
    {
        float a = low / scale;
        float b = high / scale;
        if (a > b)
            std::swap(a, b);
        if (!(a <= b) || b < 0.0f || a > (float)(samples - 1))
            return false;
        first = (int)std::floor(std::max(a, 0.0f));
        last = (int)std::floor(std::min(b, (float)(samples - 2)));
        first = std::min(first, samples - 2);
        return first <= last;
    }

    uint32_t Bits(int row, int column) const { return bits[(size_t)row * m_Columns + column]; }

    uint16_t SampleMaterial(int row, int column, int half) const
    {
        const uint32_t sample = Bits(row, column);
        const uint32_t shift = half == 0 ? kHeightFieldMaterial0Shift : kHeightFieldMaterial1Shift;
        return (uint16_t)((sample >> shift) & kHeightFieldMaterialMask);
    }

    btVector3 Vertex(int row, int column) const
    {
        // The engine's raw value: the 16-bit height times the height scale.
        return btVector3((float)row * m_RowScale, getRawHeightFieldValue(column, row), (float)column * m_ColumnScale);
    }

    void ProcessCell(btTriangleCallback* callback, int row, int column) const
    {
        const btVector3 p00 = Vertex(row, column);
        const btVector3 p10 = Vertex(row + 1, column);
        const btVector3 p01 = Vertex(row, column + 1);
        const btVector3 p11 = Vertex(row + 1, column + 1);
        const int index = 2 * (row * (m_Columns - 1) + column);
        // Both triangles wind counter-clockwise seen from above. With the flag the diagonal
        // runs from the cell's first corner to its opposite one, as the host interpolates.
        btVector3 triangles[2][3];
        if ((Bits(row, column) & kHeightFieldTessellationFlag) != 0)
        {
            triangles[0][0] = p00, triangles[0][1] = p11, triangles[0][2] = p10;
            triangles[1][0] = p00, triangles[1][1] = p01, triangles[1][2] = p11;
        }
        else
        {
            triangles[0][0] = p00, triangles[0][1] = p01, triangles[0][2] = p10;
            triangles[1][0] = p10, triangles[1][1] = p01, triangles[1][2] = p11;
        }
        for (int half = 0; half < 2; ++half)
            if (SampleMaterial(row, column, half) != m_Hole)
                callback->processTriangle(triangles[half], kHeightFieldTrianglePart, index + half);
    }

    int m_Rows;
    int m_Columns;
    float m_RowScale;
    float m_ColumnScale;
    uint16_t m_HighBits;
    uint16_t m_Hole;
    btVector3 m_Min;
    btVector3 m_Max;
};

btCollisionShape* MakeHeightFieldShape(const HeightFieldShapeDesc& desc)
{
    return new KitHeightFieldShape(*static_cast<const HeightFieldImpl*>(desc.heightField), desc);
}

uint32_t HeightFieldTriangleCount(const btCollisionShape& shape)
{
    return static_cast<const KitHeightFieldShape&>(shape).GetTriangleCount();
}

uint16_t HeightFieldTriangleMaterial(const btCollisionShape& shape, int triangle)
{
    return static_cast<const KitHeightFieldShape&>(shape).TriangleMaterial(triangle);
}

bool HeightFieldShapeDesc::IsValid() const
{
    SdkImpl* sdk = GetKitGlobals().sdk;
    auto usable = [](float scale) { return std::isfinite(scale) && scale != 0.0f; };
    return ShapeDesc::IsValid() && heightField != nullptr && sdk != nullptr && sdk->OwnsHeightField(heightField) &&
           usable(heightScale) && usable(rowScale) && usable(columnScale) &&
           (materialIndexHighBits & kHeightFieldMaterialMask) == 0 && holeMaterial <= kHeightFieldMaterialMask &&
           (meshFlags & ~(uint32_t)kMeshShapeSmoothSphereCollisions) == 0;
}

bool SdkImpl::OwnsHeightField(const HeightField* heightField) const
{
    return std::find(m_HeightFields.begin(), m_HeightFields.end(), heightField) != m_HeightFields.end();
}
} // namespace physkit
