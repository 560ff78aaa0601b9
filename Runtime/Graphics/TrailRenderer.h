#pragma once
// A fading ribbon behind a moving object: while the object moves the trail drops a point
// whenever it has gone farther than the minimum distance from the newest one, every point lives
// for the trail's time, and the points are drawn as a camera-facing strip (LineBuilder.h) whose
// head sits at the object's current position. Width and colour run from the head to the tail.
// With autodestruct on, a trail that had two points and shrank back to one or none destroys its
// game object while the world plays.

#include <deque>

#include "Runtime/Graphics/LineBuilder.h"
#include "Runtime/Graphics/Renderer.h"

class TrailRenderer : public Renderer
{
    ORMEL_DECLARE_OBJECT(TrailRenderer, Renderer)
    ORMEL_DECLARE_SERIALIZE(TrailRenderer)
public:
    static const int kColorCount = 5;
    // A point of the trail: where and when (frame time) it was dropped.
    struct Point
    {
        Vector3f position;
        float time;
    };

    explicit TrailRenderer(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    // Four opaque white colours and white with alpha 0, time 5, minimum distance 0.1, no points,
    // and marked as moved so that the next update drops the first point.
    void Reset() override;
    void AfterLoad(AfterLoadMode mode) override;
    // Expires old points, drops a new one after a move, arms and autodestructs; the trail stays
    // in the update list.
    void UpdateRenderer() override;
    void UpdateTransformInfo() override;
    AABB GetLocalAABB() override { return m_TransformInfo.localAABB; }
    void Render(int subsetIndex, const VertexChannelMap& channels) override;

    // Seconds a point of the trail lives.
    float GetTime() const { return m_Time; }
    void SetTime(float seconds) { m_Time = seconds; }
    // Widths at the head and at the tail; the next update and draw use them.
    float GetStartWidth() const { return m_Parameters.startWidth; }
    void SetStartWidth(float width) { m_Parameters.startWidth = width; }
    float GetEndWidth() const { return m_Parameters.endWidth; }
    void SetEndWidth(float width) { m_Parameters.endWidth = width; }
    float GetMinVertexDistance() const { return m_MinVertexDistance; }
    void SetMinVertexDistance(float distance) { m_MinVertexDistance = distance; }
    bool GetAutodestruct() const { return m_Autodestruct; }
    void SetAutodestruct(bool autodestruct) { m_Autodestruct = autodestruct; }
    const ColorRGBA32* GetColors() const { return m_Colors; }
    void SetColor(int index, const ColorRGBA32& color) { m_Colors[index] = color; }

    // Newest first.
    const std::deque<Point>& GetPoints() const { return m_Points; }
    // The world box of the trail as the updates grew it and the last draw tightened it.
    const MinMaxAABB& GetBounds() const { return m_Bounds; }
    bool IsArmed() const { return m_Armed; }

    static void InitializeClass();

private:
    static void OnTransformChanged(Object* receiver, int messageID, MessageData& data);

    bool m_Moved;
    bool m_Armed;
    std::deque<Point> m_Points;
    MinMaxAABB m_Bounds;
    ColorRGBA32 m_Colors[kColorCount];
    LineParameters m_Parameters;
    float m_Time;
    float m_MinVertexDistance;
    bool m_Autodestruct;
};
