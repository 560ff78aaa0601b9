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
}
