/*
 * Writes one-line measurement marks to a file descriptor named by the environment. Both entry
 * points ask Descriptor first and return before any other work when it is negative, so a run that
 * is not measured pays only for that test. The descriptor is looked up once and kept in shared
 * state that WriteLine uses directly, so WriteLine must run only after Descriptor has succeeded.
 * Present marks depend on the last level written; capture marks keep nothing between calls.
 */
#include "Classes/MeasureMarks.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Runtime/Core/Allocator/BaseAllocator.h"
#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/Misc/LevelFiles.h"
#include "platform/script_runtime/Runtime.h"

namespace measuremarks_local
{
// The descriptor marks go to: -1 when none, -2 until the environment has been read.
int s_Descriptor = -2;
// Means something only once s_Presented is true; that flag lets a first present with an empty
// level name still be written.
std::string s_LastLevel;
bool s_Presented = false;

int Descriptor()
{
    if (s_Descriptor != -2)
        return s_Descriptor;
    // Set before the checks, so each early return below leaves marks off for good and the warning
    // cannot repeat.
    s_Descriptor = -1;
    const char* value = std::getenv("ORMEL_MEASURE_FD");
    if (value == nullptr || *value == '\0')
        return s_Descriptor;
    char* end = nullptr;
    // strtol reports overflow through errno and does not clear it on success.
    errno = 0;
    const long descriptor = std::strtol(value, &end, 10);
    // The range is checked before narrowing to int. Text such as 7x stops strtol at the x, and a
    // closed descriptor makes fcntl fail; both give -1.
    const int flags = (*end == '\0' && errno == 0 && descriptor >= 0 && descriptor <= 1 << 20)
                          ? fcntl((int)descriptor, F_GETFL)
                          : -1;
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY)
    {
        std::fprintf(stderr, "ORMEL_MEASURE_FD '%s' names no file descriptor open for writing: no marks written\n",
                     value);
        return s_Descriptor;
    }
    s_Descriptor = (int)descriptor;
    return s_Descriptor;
}

// The whole line, or as much as the descriptor takes (a reader that went is not an error).
void WriteLine(const std::string& line)
{
    size_t written = 0;
    while (written < line.size())
    {
        const ssize_t count = write(s_Descriptor, line.data() + written, line.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return;
        written += (size_t)count;
    }
}

// A number of /proc/self/status's line ("VmRSS:", "VmHWM:") in bytes; 0 when missing.
long long StatusBytes(const char* key)
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return 0;
    char line[256];
    long long kilobytes = 0;
    const size_t length = std::strlen(key);
    while (std::fgets(line, sizeof(line), status) != nullptr)
        if (std::strncmp(line, key, length) == 0)
        {
            // atoll skips the padding and stops before the unit: 2048 kB is returned as 2097152
            // bytes.
            kilobytes = std::atoll(line + length);
            break;
        }
    std::fclose(status);
    return kilobytes * 1024;
}
} // namespace measuremarks_local

void MeasureMarkPresent()
{
    using namespace measuremarks_local;
    if (Descriptor() < 0)
        return;
    std::string level = GetLoadedLevelName();
    if (s_Presented && level == s_LastLevel)
        return;
    s_Presented = true;
    s_LastLevel = level;
    // Has to come before the clock is read, or the time would leave out drawing still queued.
    gGL.glFinish();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    WriteLine("present " + std::to_string((long long)now.tv_sec * 1000000000LL + now.tv_nsec) + " " + level + "\n");
}

void MeasureMarkCapture(const std::string& name)
{
    using namespace measuremarks_local;
    if (Descriptor() < 0)
        return;
    std::string allocators;
    long long engine = 0;
    const MemoryManager& memory = GetMemoryManager();
    auto add = [&](BaseAllocator* allocator) {
        if (allocator == nullptr)
            return;
        std::string label = allocator->GetName();
        // Blanks separate the line's fields, so a label holding one would read as two.
        for (char& c : label)
            if (c == ' ')
                c = '_';
        const long long used = (long long)allocator->GetUsedBytes();
        engine += used;
        allocators += " " + label + "=" + std::to_string(used);
    };
    for (int i = 0; i < memory.GetAllocatorCount(); ++i)
        add(memory.GetAllocatorAt(i));
    add(memory.GetFallbackAllocator());
    WriteLine("capture " + name + " rss " + std::to_string(StatusBytes("VmRSS:")) + " peak " +
              std::to_string(StatusBytes("VmHWM:")) + " collector " + std::to_string((long long)brevix::HeapSize()) +
              " engine " + std::to_string(engine) + allocators + " level " + GetLoadedLevelName() + "\n");
}
