#pragma once
// Writing a fuzz target's seeds as corpus files: ORMEL_WRITE_FUZZ_SEEDS=<folder> makes a
// corpus test write <folder>/<corpus>/<seed name>.bin (the committed corpora are made so);
// and replaying a corpus folder with every prefix and one-byte change of each file.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// Reads every file of the folder, every prefix of it and every copy with one byte changed;
// answers how many files there were.
template <class Read>
int ReplayCorpusFiles(const char* folder, Read read)
{
    namespace fs = std::filesystem;
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    {
        SCOPED_TRACE(entry.path().string());
        std::ifstream file(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ++files;
        auto at = [](const std::string& text) { return reinterpret_cast<const uint8_t*>(text.data()); };
        for (size_t length = 0; length <= bytes.size(); ++length)
            read(at(bytes), length);
        for (size_t index = 0; index < bytes.size(); ++index)
            for (char change : {'\0', ' ', '\n', '\x7f', '\xff', '\x10'})
            {
                std::string changed = bytes;
                changed[index] = change;
                read(at(changed), changed.size());
            }
    }
    return files;
}
