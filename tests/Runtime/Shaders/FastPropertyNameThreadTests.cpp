// Property names registered from many threads at once (the loading thread registers the
// names of stored material properties while the main thread registers others).

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Shaders/FastPropertyName.h"

TEST(FastPropertyName, ThreadsRegisteringOverlappingNamesGetOneIdentifierPerText)
{
    const int kThreads = 8;
    const int kNames = 200;
    std::vector<std::vector<int32_t>> seen(kThreads, std::vector<int32_t>(kNames));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&seen, t] {
            // Each thread starts elsewhere in the same list of names.
            for (int i = 0; i < kNames; ++i)
            {
                int n = (i + t * 37) % kNames;
                seen[(size_t)t][(size_t)n] = FastPropertyName(("_Threaded" + std::to_string(n)).c_str()).index;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    std::set<int32_t> distinct;
    for (int n = 0; n < kNames; ++n)
    {
        for (int t = 1; t < kThreads; ++t)
            ASSERT_EQ(seen[(size_t)t][(size_t)n], seen[0][(size_t)n]) << "name " << n;
        distinct.insert(seen[0][(size_t)n]);
        EXPECT_EQ(FastPropertyName(("_Threaded" + std::to_string(n)).c_str()).index, seen[0][(size_t)n]);
    }
    EXPECT_EQ(distinct.size(), (size_t)kNames);
}
