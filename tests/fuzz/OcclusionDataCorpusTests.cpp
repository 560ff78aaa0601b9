// The occlusion-data fuzz target's seeds and corpus as ordinary tests: the data builder's baked
// rooms load and cull as baked, and every corpus file, every prefix of it and every copy with one
// byte changed goes through the scene settings, the kit and the renderer scene without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there (the committed corpus is made so).

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/occlusion_kit/TomeWriter.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/fuzz/OcclusionDataHarness.h"
#include "tests/fuzz/SeedFiles.h"
#include "tools/databuilder/OcclusionScene.h"

namespace
{
// The rooms with one more door, into the wall before the last room, whose user index lies
// past the two portal references, and a box in two rooms at once.
std::vector<uint8_t> RoomsWithAnExtraDoor()
{
    std::vector<AABB> boxes = databuilder::OcclusionSceneBoxes();
    boxes.push_back(AABB(Vector3f(0.0f, 2.0f, 20.0f), Vector3f(0.5f, 0.5f, 0.5f)));
    std::vector<databuilder::OcclusionDoor> doors = databuilder::OcclusionSceneDoors();
    doors.push_back({AABB(Vector3f(3.0f, 1.0f, 30.0f), Vector3f(1.0f, 1.0f, 0.0f))});
    return databuilder::BakeOcclusionData(boxes, databuilder::OcclusionSceneRooms(), doors);
}
} // namespace

TEST(OcclusionDataSeeds, TheBakedRoomsLoadAndCullAsBaked)
{
    LogRecorder quiet;
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> seeds = {
        {"rooms", BakedRoomsData()},
        {"rooms_extra_door", RoomsWithAnExtraDoor()},
        {"deprecated", occlusion::TomeWriter::WriteDeprecated()}};
    OcclusionDataReport rooms = ReadOcclusionData(seeds[0].second.data(), seeds[0].second.size());
    EXPECT_TRUE(rooms.loaded);
    EXPECT_EQ(rooms.staticNodes, 4);
    EXPECT_TRUE(rooms.usedOcclusion);
    EXPECT_EQ(rooms.seen, 1) << "the gates start closed: the first room alone";
    OcclusionDataReport extra = ReadOcclusionData(seeds[1].second.data(), seeds[1].second.size());
    EXPECT_TRUE(extra.loaded);
    EXPECT_EQ(extra.staticNodes, 5) << "the fifth object names the camera: a placeholder";
    OcclusionDataReport deprecated = ReadOcclusionData(seeds[2].second.data(), seeds[2].second.size());
    EXPECT_FALSE(deprecated.loaded);
    EXPECT_FALSE(deprecated.usedOcclusion);
    EXPECT_EQ(deprecated.seen, 4) << "culled by the frustum";
    WriteSeedFiles(seeds, "occlusion_data");
}

TEST(OcclusionDataCorpus, CutAndChangedDataLoadsRebuildsAndCullsSafely)
{
    LogRecorder quiet;
    EXPECT_GE(ReplayCorpusFiles(ORMEL_OCCLUSION_DATA_CORPUS, [](const uint8_t* data, size_t size) {
                  ReadOcclusionData(data, size);
              }),
              3);
}
