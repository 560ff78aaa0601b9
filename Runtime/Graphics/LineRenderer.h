#pragma once
// Draws a stored polyline as a camera-facing strip (LineBuilder.h), in world space or carried
// by its game object's transform. Drawable only with at least two points.

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Graphics/LineBuilder.h"
#include "Runtime/Graphics/Renderer.h"

class LineRenderer : public Renderer
{
    ORMEL_DECLARE_OBJECT(LineRenderer, Renderer)
    ORMEL_DECLARE_SERIALIZE(LineRenderer)
public:
    explicit LineRenderer(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    // World space, the points (0, 0, 0) and (0, 0, 1) in opaque white, drawable.
    void Reset() override;
    void AfterLoad(AfterLoadMode mode) override;
    void UpdateRenderer() override;
    void UpdateTransformInfo() override;
    // The box of the points in the game object's space (as the transform data has it).
    AABB GetLocalAABB() override { return m_TransformInfo.localAABB; }
    void Render(int subsetIndex, const VertexChannelMap& channels) override;

    bool GetUseWorldSpace() const { return m_UseWorldSpace; }
    void SetUseWorldSpace(bool worldSpace);
    const dynamic_array<Vector3f>& GetPositions() const { return m_Positions; }
    // Drawable with at least two; the bounds are taken again.
    void SetPositions(const Vector3f* positions, size_t count);
    const LineParameters& GetParameters() const { return m_Parameters; }
    void SetWidths(float start, float end);
    void SetColors(const ColorRGBA32& start, const ColorRGBA32& end);

    static void InitializeClass();

private:
    void PointsChanged();

    bool m_UseWorldSpace;
    LineParameters m_Parameters;
    dynamic_array<Vector3f> m_Positions;
};
