#pragma once
// Writing a fuzz target's seeds as corpus files: ORMEL_WRITE_FUZZ_SEEDS=<folder> makes a
// corpus test write <folder>/<corpus>/<seed name>.bin (the committed corpora are made so);
// and replaying a corpus folder with every prefix and one-byte change of each file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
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
// answers how many files there were. One buffer of the file's size serves every input: a prefix
// is copied to its end, so that a read past the input's end meets the sanitizer's guard bytes
// after the buffer, and a byte is changed in place and set back after its read.
template <class Read>
int ReplayCorpusFiles(const char* folder, Read read)
{
    namespace fs = std::filesystem;
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    {
        SCOPED_TRACE(entry.path().string());
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ++files;
        const size_t size = bytes.size();
        std::unique_ptr<uint8_t[]> buffer(new uint8_t[size]);
        uint8_t* const end = buffer.get() + size;
        for (size_t length = 0; length <= size; ++length)
        {
            std::copy_n(bytes.data(), length, end - length);
            read(end - length, length);
        }
        for (size_t index = 0; index < size; ++index)
        {
            for (char change : {'\0', ' ', '\n', '\x7f', '\xff', '\x10'})
            {
                buffer[index] = static_cast<uint8_t>(change);
                read(buffer.get(), size);
            }
            buffer[index] = static_cast<uint8_t>(bytes[index]);
        }
    }
    return files;
}
