#pragma once
// The least trail renderer: the trail's lifetime and its widths at the head and at the tail
// are kept and stored, and nothing is drawn until trails get their meshes.

#include "Runtime/Graphics/Renderer.h"

class TrailRenderer : public Renderer
{
    ORMEL_DECLARE_OBJECT(TrailRenderer, Renderer)
    ORMEL_DECLARE_SERIALIZE(TrailRenderer)
public:
    explicit TrailRenderer(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault)
        : Renderer(kRendererTrail, label, mode), m_Time(5.0f), m_StartWidth(1.0f), m_EndWidth(1.0f)
    {
    }

    // Seconds a point of the trail lives.
    float GetTime() const { return m_Time; }
    void SetTime(float seconds) { m_Time = seconds; }
    float GetStartWidth() const { return m_StartWidth; }
    void SetStartWidth(float width) { m_StartWidth = width; }
    float GetEndWidth() const { return m_EndWidth; }
    void SetEndWidth(float width) { m_EndWidth = width; }

    // No geometry yet: empty bounds, and nothing to draw.
    AABB GetLocalAABB() override { return AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)); }
    void Render(int, const VertexChannelMap&) override {}

private:
    float m_Time;
    float m_StartWidth;
    float m_EndWidth;
};
