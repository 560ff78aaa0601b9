#pragma once
// Writing a fuzz target's seeds as corpus files: ORMEL_WRITE_FUZZ_SEEDS=<folder> makes a
// corpus test write <folder>/<corpus>/<seed name>.bin (the committed corpora are made so).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"

inline void WriteSeedFiles(const std::vector<std::pair<const char*, std::vector<uint8_t>>>& seeds, const char* corpus)
{
    const char* folder = getenv("ORMEL_WRITE_FUZZ_SEEDS");
    if (folder == nullptr)
        return;
    std::string target = JoinPath(folder, corpus);
    CreateDirectoryIfMissing(target);
    for (const auto& [name, bytes] : seeds)
        EXPECT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), JoinPath(target, std::string(name) + ".bin")));
}
