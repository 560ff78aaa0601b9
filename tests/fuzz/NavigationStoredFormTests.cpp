// The navigation seeds of the serialized-file corpus read for real: after loading, every
// agent's value is within its clamps, every layer's cost is a number the path search can take,
// settings that name no navigation mesh leave the scene without one, obstacles keep sizes and
// thresholds within their clamps and links keep costs that are numbers.

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/NavMesh/NavMeshAgent.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/NavMesh/NavMeshObstacle.h"
#include "Runtime/NavMesh/OffMeshLink.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "tests/fuzz/SerializedFileSeeds.h"

TEST(NavigationStoredForms, DamagedAgentsLayersAndSettingsLoadWithinTheirClamps)
{
    std::vector<Object*> objects = ReadSeed("navigation");
    ASSERT_EQ(objects.size(), 11u);
    int agents = 0, layerTables = 0, settings = 0, obstacles = 0, links = 0;
    for (Object* object : objects)
    {
        object->AfterLoad(kAfterLoadFromDisk);
        if (auto* agent = dynamic_pptr_cast<NavMeshAgent>(object))
        {
            ++agents;
            EXPECT_GE(agent->GetAvoidancePriority(), 0);
            EXPECT_LE(agent->GetAvoidancePriority(), 99);
            EXPECT_TRUE(agent->GetSpeed() >= 0.0f && agent->GetSpeed() <= NavMeshAgent::kMaxSpeed);
            EXPECT_TRUE(std::isfinite(agent->GetRadius()) && agent->GetRadius() >= NavMeshAgent::kMinSize);
            EXPECT_TRUE(std::isfinite(agent->GetHeight()) && agent->GetHeight() >= NavMeshAgent::kMinSize);
            EXPECT_GE(agent->GetAcceleration(), 0.0f);
            EXPECT_GE(agent->GetAngularSpeed(), 0.0f);
            EXPECT_GE(agent->GetStoppingDistance(), 0.0f);
            EXPECT_TRUE(std::isfinite(agent->GetBaseOffset()));
            EXPECT_GE(agent->GetObstacleAvoidanceType(), 0);
            EXPECT_LE(agent->GetObstacleAvoidanceType(), 4);
        }
        else if (auto* layers = dynamic_pptr_cast<NavMeshLayers>(object))
        {
            ++layerTables;
            EXPECT_EQ(std::string(layers->GetLayer(0).name.c_str()), "Default");
            for (int i = 0; i < NavMeshLayers::kLayerCount; ++i)
            {
                const float cost = layers->GetLayerCost((unsigned)i);
                EXPECT_TRUE(std::isfinite(cost) && cost >= 0.0f) << i << ": " << cost;
                EXPECT_EQ(layers->GetLayer(i).editType & ~3, 0) << i;
            }
        }
        else if (auto* obstacle = dynamic_pptr_cast<NavMeshObstacle>(object))
        {
            ++obstacles;
            EXPECT_TRUE(std::isfinite(obstacle->GetRadius()) && obstacle->GetRadius() >= NavMeshObstacle::kMinSize);
            EXPECT_TRUE(std::isfinite(obstacle->GetHeight()) && obstacle->GetHeight() >= NavMeshObstacle::kMinSize);
            EXPECT_GE(obstacle->GetMoveThreshold(), 0.0f);
        }
        else if (auto* link = dynamic_pptr_cast<OffMeshLink>(object))
        {
            // No manager, no mesh: nothing to connect, and a cost the path search can take.
            ++links;
            EXPECT_EQ(link->GetRuntimeConnection(), 0u);
            EXPECT_TRUE(link->GetCostOverride() == -1.0f || std::isfinite(link->GetCostOverride()));
        }
        else if (auto* scene = dynamic_pptr_cast<NavMeshSettings>(object))
        {
            ++settings;
            EXPECT_EQ(scene->GetNavMeshAsset(), nullptr);
            EXPECT_EQ(scene->GetSceneNavMesh(), nullptr);
        }
    }
    EXPECT_EQ(agents, 3);
    EXPECT_EQ(layerTables, 1);
    EXPECT_EQ(settings, 2);
    EXPECT_EQ(obstacles, 3);
    EXPECT_EQ(links, 2);
    for (Object* object : objects)
        DeleteObject(object);
}
