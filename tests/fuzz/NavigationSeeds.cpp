#include "tests/fuzz/NavigationSeeds.h"

#include <cstdint>
#include <limits>

#include "Runtime/Core/BaseClasses/ClassID.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "tests/common/StoredFormBuilder.h"

namespace
{
struct StoredAgentValues
{
    float radius, speed, acceleration;
    int32_t priority;
    float angularSpeed, stoppingDistance;
    uint8_t autoTraverse, autoBraking, autoRepath;
    float height, baseOffset;
    uint32_t walkableMask;
    int32_t avoidanceType;
};

dynamic_array<uint8_t> StoredAgent(const StoredAgentValues& v)
{
    StoredFormBuilder form;
    form.Reference().Byte(1).Align();
    form.Floats({v.radius, v.speed, v.acceleration}).Int(v.priority).Floats({v.angularSpeed, v.stoppingDistance});
    form.Byte(v.autoTraverse).Byte(v.autoBraking).Byte(v.autoRepath).Align();
    form.Floats({v.height, v.baseOffset}).UInt(v.walkableMask).Int(v.avoidanceType);
    return form.Bytes();
}

void AddStoredObject(SerializedFileWriter& writer, LocalIdentifierInFile identifier, ClassID classID,
                     const dynamic_array<uint8_t>& stored)
{
    writer.AddObjectData(identifier, classID, stored.data(), stored.size());
}
} // namespace

void AddNavigationSeeds(SerializedFileWriter& writer)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    AddStoredObject(writer, 1, kClassNavMeshAgent,
                    StoredAgent({nan, nan, nan, 1000, nan, nan, 0xFF, 2, 0x80, nan, nan, 0u, 77}));
    AddStoredObject(writer, 2, kClassNavMeshAgent,
                    StoredAgent({1e38f, infinity, 1e38f, -5, infinity, infinity, 1, 1, 1, 1e38f, -infinity,
                                 0xFFFFFFFFu, -3}));
    AddStoredObject(writer, 3, kClassNavMeshAgent,
                    StoredAgent({-1e30f, -infinity, -1.0f, std::numeric_limits<int32_t>::min(), -infinity, -2.0f, 0,
                                 0, 0, -infinity, 1e38f, 5u, std::numeric_limits<int32_t>::max()}));

    StoredFormBuilder layers;
    for (int i = 0; i < 32; ++i)
    {
        const float costs[4] = {nan, -infinity, 1e38f, -1.0f};
        layers.String(i == 0 ? "Default" : "").Float(costs[i % 4]).Int(i % 2 == 0 ? 0xFF : -1);
    }
    AddStoredObject(writer, 4, kClassNavMeshLayers, layers.Bytes());

    // No such object in any file, and the first agent in place of an asset.
    AddStoredObject(writer, 5, kClassNavMeshSettings, StoredFormBuilder().Reference(0, 99).Bytes());
    AddStoredObject(writer, 6, kClassNavMeshSettings, StoredFormBuilder().Reference(0, 1).Bytes());

    // Obstacles: sizes and thresholds that are not numbers, negative or huge, a carve byte
    // that is neither 0 nor 1.
    const float obstacles[3][3] = {{nan, nan, nan}, {-1.0f, -infinity, -5.0f}, {1e38f, infinity, infinity}};
    for (int i = 0; i < 3; ++i)
    {
        StoredFormBuilder obstacle;
        obstacle.Reference().Byte(1).Align();
        obstacle.Floats({obstacles[i][0], obstacles[i][1], obstacles[i][2]}).Byte(i == 0 ? 0x80 : 1).Align();
        AddStoredObject(writer, 7 + i, kClassNavMeshObstacle, obstacle.Bytes());
    }
    // Links: a layer beyond the areas, ends naming nothing or the wrong class, a baked
    // reference the mesh cannot know, costs that are not numbers.
    const float costs[2] = {nan, -infinity};
    for (int i = 0; i < 2; ++i)
    {
        StoredFormBuilder link;
        link.Reference().Byte(1).Align();
        link.UInt(i == 0 ? 0xFFFFFFFFu : 1u).Reference(0, 99).Reference(0, i == 0 ? 1 : 4);
        link.UInt(i == 0 ? 0xDEADBEEFu : 0u).Float(costs[i]).Align().Byte(0xFF).Byte(i).Byte(2).Align();
        AddStoredObject(writer, 10 + i, kClassOffMeshLink, link.Bytes());
    }
}
