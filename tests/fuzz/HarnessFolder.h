#pragma once
// A folder of a fuzz harness's own for the rest of the process. Every input may be written
// to a file, thousands a second: the folder is in memory where the system offers a file
// system there, since truncating a file on disk may wait for the device.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class HarnessFolder
{
public:
    // name: a word for the folder's name ("substance" makes ormel-substance-fuzz-XXXXXX).
    explicit HarnessFolder(const std::string& name)
    {
        for (std::string base : {"/dev/shm/", "/tmp/"})
        {
            std::string pattern = base + "ormel-" + name + "-fuzz-XXXXXX";
            if (mkdtemp(pattern.data()) != nullptr)
            {
                m_Path = pattern;
                return;
            }
        }
    }
    // Gone with the process; the engine may be shut down by then.
    ~HarnessFolder()
    {
        std::error_code ignored;
        if (!m_Path.empty())
            std::filesystem::remove_all(m_Path, ignored);
    }
    HarnessFolder(const HarnessFolder&) = delete;
    HarnessFolder& operator=(const HarnessFolder&) = delete;

    // Empty when no folder could be made.
    const std::string& GetPath() const { return m_Path; }

private:
    std::string m_Path;
};
