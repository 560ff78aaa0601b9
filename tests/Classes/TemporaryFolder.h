#pragma once
// A folder of its own under /tmp for a test, removed with everything in it afterwards; plain
// C++, for tests that run without the engine.
#include <cstdlib>
#include <filesystem>
#include <string>

struct TemporaryFolder
{
    TemporaryFolder()
    {
        char pattern[] = "/tmp/ormel-test-XXXXXX";
        path = mkdtemp(pattern) != nullptr ? pattern : "";
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    std::string path;
};
