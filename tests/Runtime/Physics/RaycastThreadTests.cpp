// Batch casts of the ray-cast interface from several threads at once, as particle jobs make
// them: each thread gets what one thread alone gets. Runs under ThreadSanitizer too.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "Runtime/Misc/IRaycast.h"
#include "Runtime/Physics/Colliders.h"
#include "tests/Runtime/Physics/PhysicsTestSupport.h"

namespace
{
// Takes one batch cast on the main thread as the yardstick, then repeats it 25 times on each of
// four threads and asks for the same hits: same order, same colliders and points equal with zero
// tolerance. The scene and the segments stay unchanged once the threads start, and Batch gives
// every call its own result array.
bool SameHits(const std::vector<IRaycast::BatchedRaycastResult>& a, const std::vector<IRaycast::BatchedRaycastResult>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].index != b[i].index || a[i].hit.colliderInstanceID != b[i].hit.colliderInstanceID ||
            !Near(a[i].hit.point, b[i].hit.point, 0.0f))
            return false;
    return true;
}

std::vector<IRaycast::BatchedRaycastResult> Batch(IRaycast& raycast, const std::vector<IRaycast::BatchedRaycast>& segments)
{
    std::vector<IRaycast::BatchedRaycastResult> results(segments.size());
    results.resize(raycast.BatchIntersect(segments.data(), segments.size(), results.data(), 0xFFFFFFFFu, false));
    return results;
}
} // namespace

TEST_F(PhysicsTest, BatchCastsRunFromSeveralThreadsAtOnce)
{
    std::vector<IRaycast::BatchedRaycast> segments;
    for (int i = 0; i < 40; ++i)
    {
        BoxCollider* post = AddCollider<BoxCollider>(*MakeGameObject("Post", Vector3f((float)i * 2.0f, 0, 0)));
        // Triggers at 0, 5 and so on up to 35 make 8 of the 40, and the batch cast passes through
        // them, which leaves 32 hits.
        post->SetIsTrigger(i % 5 == 0);
        segments.push_back({Vector3f((float)i * 2.0f, 5, 0), Vector3f((float)i * 2.0f + 0.3f, -5, 0.2f)});
    }
    IRaycast* raycast = GetRaycastInterface();
    ASSERT_NE(raycast, nullptr);
    std::vector<IRaycast::BatchedRaycastResult> expected = Batch(*raycast, segments);
    ASSERT_EQ(expected.size(), 32u) << "every fifth post is a trigger";

    // Each thread writes only its own element and the main thread reads them after the joins, so
    // the flags need no lock.
    bool same[4] = {};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&, t] {
            same[t] = true;
            // Once a round differs, the && skips the remaining casts and the flag stays false.
            for (int round = 0; round < 25; ++round)
                same[t] = same[t] && SameHits(Batch(*raycast, segments), expected);
        });
    for (std::thread& worker : workers)
        worker.join();
    for (bool result : same)
        EXPECT_TRUE(result);
}
