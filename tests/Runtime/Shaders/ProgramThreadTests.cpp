// A program's reference count changed from many threads at once, as recorded rendering
// work on a device worker retains and releases the programs of the passes it holds.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "Runtime/Shaders/Program.h"

TEST(Program, ThreadsRetainingAndReleasingLeaveTheCreatorsReference)
{
    const int kThreads = 8;
    const int kRounds = 100000;
    // Without a device every variant is kept, and the last release deletes it directly.
    Glintmark::Program* program = new Glintmark::Program(1, kShaderFragment);
    program->AddVariant(new Glintmark::SubProgram("!!GLESvoid main() {}", nullptr), ShaderKeywordSet());

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([program] {
            for (int i = 0; i < kRounds; ++i)
            {
                program->AddRef();
                program->Release();
            }
        });
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(program->GetRefCount(), 1);
    EXPECT_EQ(program->GetVariantCount(), 1) << "still alive";
    program->Release();
}
