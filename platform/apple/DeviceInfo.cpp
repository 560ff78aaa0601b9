#include "platform/apple/DeviceInfo.h"

#include <sys/random.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <random>

#include "platform/apple/UserDefaults.h"

namespace apple
{
namespace
{
const size_t kIdentifierDigits = 32;

bool IsIdentifier(const std::string& text)
{
    if (text.size() != kIdentifierDigits)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

std::string DrawIdentifier()
{
    unsigned char bytes[kIdentifierDigits / 2];
    size_t filled = 0;
    while (filled < sizeof(bytes))
    {
        ssize_t got = getrandom(bytes + filled, sizeof(bytes) - filled, 0);
        if (got <= 0)
            break;
        filled += (size_t)got;
    }
    // The kernel's source should never fail; if it does, the library's device stands in.
    if (filled < sizeof(bytes))
    {
        std::random_device device;
        for (unsigned char& byte : bytes)
            byte = (unsigned char)device();
    }
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : bytes)
    {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

std::string ReadSmallFile(const std::string& path, size_t limit)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::string();
    std::string text(limit, '\0');
    file.read(text.data(), (std::streamsize)limit);
    text.resize((size_t)file.gcount());
    return text;
}

std::string Folder(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}
} // namespace

std::string GetOperatingSystemText()
{
    utsname names;
    if (uname(&names) != 0)
        return std::string();
    return std::string(names.sysname) + " " + names.release;
}

std::string ProcessorTypeName(const char* machine)
{
    if (machine == nullptr || machine[0] == '\0')
        return "UNKNOWN";
    return machine;
}

std::string GetProcessorTypeText()
{
    utsname names;
    return ProcessorTypeName(uname(&names) == 0 ? names.machine : nullptr);
}

int GetProcessorCount()
{
    long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? (int)std::min<long>(count, std::numeric_limits<int>::max()) : 1;
}

int ParseMemTotalMB(std::string_view meminfo)
{
    static const std::string_view kKey = "MemTotal:";
    size_t at = 0;
    while (at < meminfo.size())
    {
        size_t end = meminfo.find('\n', at);
        if (end == std::string_view::npos)
            end = meminfo.size();
        std::string_view line = meminfo.substr(at, end - at);
        at = end + 1;
        if (line.substr(0, kKey.size()) != kKey)
            continue;
        size_t cursor = kKey.size();
        while (cursor < line.size() && (line[cursor] == ' ' || line[cursor] == '\t'))
            ++cursor;
        uint64_t kilobytes = 0;
        size_t digits = 0;
        for (; cursor < line.size() && line[cursor] >= '0' && line[cursor] <= '9'; ++cursor, ++digits)
        {
            // Beyond any memory a machine has: the count is saturated rather than wrapped.
            if (kilobytes < (uint64_t(1) << 50))
                kilobytes = kilobytes * 10 + uint64_t(line[cursor] - '0');
        }
        while (cursor < line.size() && line[cursor] == ' ')
            ++cursor;
        if (digits == 0 || line.substr(cursor) != "kB")
            return -1;
        uint64_t megabytes = kilobytes / 1024;
        return (int)std::min<uint64_t>(megabytes, (uint64_t)std::numeric_limits<int32_t>::max());
    }
    return -1;
}

namespace
{
// Set by tests (a device of another size); -1 reads the system.
std::atomic<int> s_MemoryOverrideMB(-1);
std::atomic<int> s_MemoryMB(-1);

int ReadPhysicalMemoryMB()
{
    int fromMeminfo = ParseMemTotalMB(ReadSmallFile("/proc/meminfo", 64 * 1024));
    if (fromMeminfo >= 0)
        return fromMeminfo;
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    uint64_t megabytes = (uint64_t)pages * (uint64_t)pageSize / (1024 * 1024);
    return (int)std::min<uint64_t>(megabytes, (uint64_t)std::numeric_limits<int32_t>::max());
}

std::mutex s_ModelMutex;
std::string s_ModelOverride;
} // namespace

int GetPhysicalMemoryMB()
{
    int overridden = s_MemoryOverrideMB.load(std::memory_order_relaxed);
    if (overridden >= 0)
        return overridden;
    // The amount does not change while the process runs: read once.
    int cached = s_MemoryMB.load(std::memory_order_relaxed);
    if (cached < 0)
    {
        cached = ReadPhysicalMemoryMB();
        s_MemoryMB.store(cached, std::memory_order_relaxed);
    }
    return cached;
}

void SetPhysicalMemoryMB(int megabytes)
{
    s_MemoryOverrideMB.store(megabytes >= 0 ? megabytes : -1, std::memory_order_relaxed);
}

std::string GetDeviceModel()
{
    {
        std::lock_guard<std::mutex> lock(s_ModelMutex);
        if (!s_ModelOverride.empty())
            return s_ModelOverride;
    }
    utsname names;
    return uname(&names) == 0 ? std::string(names.machine) : std::string();
}

void SetDeviceModel(const std::string& model)
{
    std::lock_guard<std::mutex> lock(s_ModelMutex);
    s_ModelOverride = model;
}

std::string GetDeviceName()
{
    char name[256] = {};
    if (gethostname(name, sizeof(name) - 1) != 0)
        return std::string();
    return name;
}

std::string LoadOrCreateInstallationIdentifier(const std::string& path)
{
    std::string kept = ReadSmallFile(path, kIdentifierDigits + 2);
    if (!kept.empty() && kept.back() == '\n')
        kept.pop_back();
    if (IsIdentifier(kept))
        return kept;

    std::string identifier = DrawIdentifier();
    // Written beside and renamed over, so that a cut write never leaves half an identifier.
    std::error_code ignored;
    std::filesystem::create_directories(Folder(path), ignored);
    std::string temporary = path + ".new";
    if (FILE* file = fopen(temporary.c_str(), "wb"))
    {
        bool written = fwrite(identifier.data(), 1, identifier.size(), file) == identifier.size() &&
                       fputc('\n', file) != EOF;
        written = fclose(file) == 0 && written;
        if (!written || rename(temporary.c_str(), path.c_str()) != 0)
            unlink(temporary.c_str());
    }
    return identifier;
}

std::string GetDeviceUniqueIdentifier()
{
    static const std::string identifier =
        LoadOrCreateInstallationIdentifier(Folder(GetUserDefaultsPath()) + "/DeviceIdentifier");
    return identifier;
}
} // namespace apple

namespace apple
{
namespace
{
struct ModelGeneration
{
    std::string_view model;
    int generation;
};

// The device models the engine knows, by the identifier the hardware reports.
const ModelGeneration kModelGenerations[] = {
    {"iPhone1,1", 1},   {"iPhone1,2", 2},   {"iPhone2,1", 3},   {"iPod1,1", 4},     {"iPod2,1", 5},
    {"iPod3,1", 6},     {"iPad1,1", 7},     {"iPhone3,1", 8},   {"iPhone3,2", 8},   {"iPhone3,3", 8},
    {"iPod4,1", 9},     {"iPad2,1", 10},    {"iPad2,2", 10},    {"iPad2,3", 10},    {"iPad2,4", 10},
    {"iPhone4,1", 11},  {"iPad3,1", 12},    {"iPad3,2", 12},    {"iPad3,3", 12},    {"iPhone5,1", 13},
    {"iPhone5,2", 13},  {"iPod5,1", 14},    {"iPad2,5", 15},    {"iPad2,6", 15},    {"iPad2,7", 15},
    {"iPad3,4", 16},    {"iPad3,5", 16},    {"iPad3,6", 16},    {"iPhone5,3", 17},  {"iPhone5,4", 17},
    {"iPhone6,1", 18},  {"iPhone6,2", 18},  {"iPad4,1", 19},    {"iPad4,2", 19},    {"iPad4,3", 19},
    {"iPad4,4", 20},    {"iPad4,5", 20},    {"iPad4,6", 20},    {"iPhone7,2", 21},  {"iPhone7,1", 22},
    {"iPad4,7", 23},    {"iPad4,8", 23},    {"iPad4,9", 23},    {"iPad5,3", 24},    {"iPad5,4", 24},
};

const int kIPhoneUnknown = 10001;
const int kIPadUnknown = 10002;
const int kIPodTouchUnknown = 10003;
} // namespace

int DeviceGenerationFromModel(std::string_view model)
{
    for (const ModelGeneration& known : kModelGenerations)
        if (known.model == model)
            return known.generation;
    if (model.starts_with("iPhone"))
        return kIPhoneUnknown;
    if (model.starts_with("iPad"))
        return kIPadUnknown;
    if (model.starts_with("iPod"))
        return kIPodTouchUnknown;
    return 0;
}

int GetDeviceGeneration()
{
    // Asked again each time: a test may set another model.
    return DeviceGenerationFromModel(GetDeviceModel());
}
} // namespace apple

namespace apple
{
namespace
{
struct SystemVersion
{
    int major = 8;
    int minor = 1;
};

SystemVersion& CurrentSystemVersion()
{
    static SystemVersion version;
    return version;
}
} // namespace

void SetSystemVersion(int major, int minor)
{
    CurrentSystemVersion() = SystemVersion{major, minor};
}

bool SystemVersionAtLeast(int major, int minor)
{
    const SystemVersion& version = CurrentSystemVersion();
    return version.major != major ? version.major > major : version.minor >= minor;
}
} // namespace apple
