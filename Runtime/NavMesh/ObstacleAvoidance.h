#pragma once
// Local steering helpers of the crowd, all on the horizontal plane (x, z): the avoidance
// query picks a velocity near the desired one that keeps clear of nearby circles (agents,
// obstacles) and wall segments by scoring candidates on an adaptive polar pattern; the
// proximity grid hashes the rectangles agents and obstacles sweep, to find neighbours.

#include <cstdint>

#include "Runtime/Math/Vector3.h"

namespace Ormel
{
struct ObstacleAvoidanceParams
{
    float velocityBias = 0.7f;
    float desiredVelocityWeight = 0.2f;
    float currentVelocityWeight = 0.1f;
    float sideWeight = 0.8f;
    float timeOfImpactWeight = 1.0f;
    float horizonTime = 2.0f;
    uint8_t adaptiveDivisions = 7;
    uint8_t adaptiveRings = 3;
    uint8_t adaptiveDepth = 3;
};

class ObstacleAvoidanceQuery
{
public:
    static constexpr int kMaxCircles = 8;
    static constexpr int kMaxSegments = 8;
    static constexpr int kMaxPatternPoints = 1 + 32 * 4;

    struct Circle
    {
        Vector3f position;
        Vector3f velocity;
        float radius;
        float weight;
        Vector3f desiredVelocity;
        Vector3f direction;
        Vector3f sideNormal;
    };
    struct Segment
    {
        Vector3f start;
        Vector3f end;
        uint8_t touching;
    };

    void Clear()
    {
        m_CircleCount = 0;
        m_SegmentCount = 0;
    }
    void AddCircle(const Vector3f& position, const Vector3f& velocity, const Vector3f& desiredVelocity, float radius,
                   float weight);
    void AddSegment(const Vector3f& start, const Vector3f& end);
    // Answers the number of candidates scored.
    int SampleVelocityAdaptive(const Vector3f& position, float radius, float maxSpeed, const Vector3f& velocity,
                               const Vector3f& desiredVelocity, Vector3f& newVelocity,
                               const ObstacleAvoidanceParams& params);

    // The pattern's points (x, z pairs) for the given divisions and rings and desired velocity.
    static int BuildPattern(int divisions, int rings, const Vector3f& desiredVelocity, float* points);
    // The parts of one candidate's penalty; Prepare must have run for this position.
    struct Score
    {
        float penalty;
        float timeOfImpact;
        float side;
    };
    void Prepare(const Vector3f& position, const Vector3f& desiredVelocity, float maxSpeed,
                 const ObstacleAvoidanceParams& params);
    Score ScoreCandidate(const Vector3f& candidate, const Vector3f& position, float radius, const Vector3f& velocity,
                         const Vector3f& desiredVelocity) const;

    int GetCircleCount() const { return m_CircleCount; }
    int GetSegmentCount() const { return m_SegmentCount; }
    const Circle& GetCircle(int i) const { return m_Circles[i]; }
    const Segment& GetSegment(int i) const { return m_Segments[i]; }

private:
    Circle m_Circles[kMaxCircles];
    int m_CircleCount = 0;
    Segment m_Segments[kMaxSegments];
    int m_SegmentCount = 0;
    ObstacleAvoidanceParams m_Params;
    float m_InverseHorizonTime = 0.0f;
    float m_InverseMaxSpeed = 0.0f;
};

class ProximityGrid
{
public:
    static constexpr int kMaxItems = 65535;
    static constexpr uint16_t kEmpty = 0xFFFF;

    ProximityGrid() = default;
    ~ProximityGrid();
    ProximityGrid(const ProximityGrid&) = delete;
    ProximityGrid& operator=(const ProximityGrid&) = delete;

    bool Init(int maxItems);
    void Clear(float cellWidth, float cellDepth);
    void AddItem(uint16_t id, float minX, float minZ, float maxX, float maxZ);
    // Direction bits: bit 0 walks x from high to low, bit 1 walks z from high to low.
    int QueryItems(float minX, float minZ, float maxX, float maxZ, uint16_t* ids, int maxIds,
                   unsigned directionBits) const;
    int GetPoolSize() const { return m_PoolSize; }
    int GetItemsUsed() const { return m_PoolHead; }

private:
    // Identifiers and pool links use all 16 bits (0xFFFF ends a bucket); cells are signed.
    struct Item
    {
        uint16_t id;
        uint16_t next;
        int16_t x;
        int16_t y;
    };
    struct CellRange
    {
        int minX, minY, maxX, maxY;
    };
    // False when a bound is not finite or its cell lies outside the 16-bit cell range.
    bool CellsOf(float minX, float minZ, float maxX, float maxZ, CellRange& range) const;
    int BucketOf(int x, int y) const;
    void Free();

    float m_InverseCellWidth = 1.0f;
    float m_InverseCellDepth = 1.0f;
    Item* m_Pool = nullptr;
    int m_PoolHead = 0;
    int m_PoolSize = 0;
    uint16_t* m_Buckets = nullptr;
    int m_BucketCount = 0;
    int m_Bounds[4] = {0xFFFF, 0xFFFF, -0xFFFF, -0xFFFF};
};
} // namespace Ormel
