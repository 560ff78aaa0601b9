/*
 * Answers questions about the device by asking the running system and turning the raw answers into
 * bounded values or a fallback. Memory size and device model can be overridden for the whole
 * process; their getters look at the override before they ask the system, and the generation
 * lookup goes through the model getter, so a set model changes it too. The system version is plain
 * stored state that is compared, not queried. The installation identifier comes from a file beside
 * the user defaults, or is drawn from random bytes and written there for the next run.
 */
#include "platform/apple/DeviceInfo.h"

#include <sys/random.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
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
// "XXXXXXXX-XXXX-4XXX-YXXX-XXXXXXXXXXXX": 32 digits and four hyphens.
const size_t kIdentifierLength = 36;

// The positions count the hyphens before them: 8 digits, then 8+1+4 = 13, 13+1+4 = 18 and 18+1+4 =
// 23. The check and the drawing both use this, so they agree on the layout.
bool IsHyphenAt(size_t at)
{
    return at == 8 || at == 13 || at == 18 || at == 23;
}

// Checks the layout and the digits, not the version and variant digits. Lower-case hexadecimal is
// refused, so a kept file holding it is replaced.
bool IsIdentifier(const std::string& text)
{
    if (text.size() != kIdentifierLength)
        return false;
    for (size_t at = 0; at < text.size(); ++at)
    {
        char c = text[at];
        if (IsHyphenAt(at) ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

std::string DrawIdentifier()
{
    unsigned char bytes[16];
    size_t filled = 0;
    // getrandom may hand over fewer bytes than asked, so each round continues where the last one
    // stopped; zero or an error ends the loop.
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
        // The fallback fills all sixteen bytes again, including those the kernel did deliver.
        std::random_device device;
        for (unsigned char& byte : bytes)
            byte = (unsigned char)device();
    }
    // A random (version 4, variant 1) UUID, as the system's vendor identifiers are.
    bytes[6] = (unsigned char)((bytes[6] & 0x0F) | 0x40);
    // Keeps the low six bits and sets the top two to binary 10: 0xFF becomes 0xBF, so the first
    // digit of the fourth group is 8, 9, A or B.
    bytes[8] = (unsigned char)((bytes[8] & 0x3F) | 0x80);
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (size_t i = 0; i < sizeof(bytes); ++i)
    {
        // The length so far includes the hyphens already written. Every group is a whole number of
        // bytes, so a hyphen is due only between bytes: after four bytes the length is 8.
        if (IsHyphenAt(text.size()))
            text += '-';
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 15];
    }
    return text;
}

// Reads at most the limit and drops the rest without notice. A file that cannot be opened and an
// empty one both give an empty string.
std::string ReadSmallFile(const std::string& path, size_t limit)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::string();
    // The buffer starts at the full limit and shrinks to what arrived, so the file's size is never
    // asked for; files under /proc report a size of zero.
    std::string text(limit, '\0');
    file.read(text.data(), (std::streamsize)limit);
    text.resize((size_t)file.gcount());
    return text;
}

// "a/b" gives "a", a bare name gives "." and "/name" gives an empty string, to which
// "/DeviceIdentifier" can still be appended as a path from the root.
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

// Null is how GetProcessorTypeText passes on a failed uname, so null and empty text get the same
// answer.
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
    // sysconf answers -1 on failure; that and zero both become one processor.
    return count > 0 ? (int)std::min<long>(count, std::numeric_limits<int>::max()) : 1;
}

// The first line with the key decides: if it is malformed the answer is -1 and later lines are not
// tried. "MemTotal:  16303328 kB" gives 16303328 / 1024 = 15921, rounded down.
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
        // Moved on before the key is tested, so that a skipped line still advances. After a last
        // line without a newline this is one past the end, which stops the loop.
        at = end + 1;
        if (line.substr(0, kKey.size()) != kKey)
            continue;
        size_t cursor = kKey.size();
        while (cursor < line.size() && (line[cursor] == ' ' || line[cursor] == '\t'))
            ++cursor;
        uint64_t kilobytes = 0;
        size_t digits = 0;
        // Digits beyond the cap are still stepped over, so the unit behind them is found. A value
        // below 2^50 times ten plus a digit stays well within 64 bits.
        for (; cursor < line.size() && line[cursor] >= '0' && line[cursor] <= '9'; ++cursor, ++digits)
        {
            // Beyond any memory a machine has: the count is saturated rather than wrapped.
            if (kilobytes < (uint64_t(1) << 50))
                kilobytes = kilobytes * 10 + uint64_t(line[cursor] - '0');
        }
        while (cursor < line.size() && line[cursor] == ' ')
            ++cursor;
        // The whole remainder must equal "kB", so even a blank after the unit makes the line count
        // as malformed.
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
// -1 means not read yet. A stored 0, for an amount that could not be found, counts as read and is
// not tried again.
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
    // Multiplied in 64 bits before dividing: 4194304 pages of 4096 bytes give 16384 MB.
    uint64_t megabytes = (uint64_t)pages * (uint64_t)pageSize / (1024 * 1024);
    return (int)std::min<uint64_t>(megabytes, (uint64_t)std::numeric_limits<int32_t>::max());
}

// Guards s_ModelOverride, a string that cannot be read while another thread assigns it.
std::mutex s_ModelMutex;
std::string s_ModelOverride;
} // namespace

int GetPhysicalMemoryMB()
{
    // The override is never copied into the cache, so clearing it brings back the system's amount.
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
    // Zero is a real override; every negative amount is stored as the one value that means none.
    s_MemoryOverrideMB.store(megabytes >= 0 ? megabytes : -1, std::memory_order_relaxed);
}

std::string GetDeviceModel()
{
    {
        // The override is copied out while the lock is held, and the lock is released before the
        // system is asked.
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
    // One byte is held back and stays zero, because gethostname need not terminate a name it had
    // to cut.
    char name[256] = {};
    if (gethostname(name, sizeof(name) - 1) != 0)
        return std::string();
    return name;
}

std::string LoadOrCreateInstallationIdentifier(const std::string& path)
{
    // Two characters more than an identifier: one for the newline and one to expose a longer file.
    // With 38 characters read, at most one is removed, and the length check then refuses the text.
    std::string kept = ReadSmallFile(path, kIdentifierLength + 2);
    if (!kept.empty() && kept.back() == '\n')
        kept.pop_back();
    if (IsIdentifier(kept))
        return kept;

    std::string identifier = DrawIdentifier();
    // Written beside and renamed over, so that a cut write never leaves half an identifier.
    std::error_code ignored;
    // A failure here needs no handling of its own: the open below then fails and the identifier is
    // returned unsaved.
    std::filesystem::create_directories(Folder(path), ignored);
    std::string temporary = path + ".new";
    if (FILE* file = fopen(temporary.c_str(), "wb"))
    {
        bool written = fwrite(identifier.data(), 1, identifier.size(), file) == identifier.size() &&
                       fputc('\n', file) != EOF;
        // fclose stands first so that the file is closed even after a failed write. Its result
        // counts too, since buffered bytes may reach the file only then.
        written = fclose(file) == 0 && written;
        if (!written || rename(temporary.c_str(), path.c_str()) != 0)
            unlink(temporary.c_str());
    }
    return identifier;
}

std::string GetDeviceUniqueIdentifier()
{
    // Initialised by the first call and kept, so later calls give the same identifier even when it
    // could not be written.
    static const std::string identifier =
        LoadOrCreateInstallationIdentifier(Folder(GetUserDefaultsPath()) + "/DeviceIdentifier");
    return identifier;
}
} // namespace apple

namespace apple
{
namespace
{
const int kIPhoneUnknown = 10001;
const int kIPadUnknown = 10002;
const int kIPodTouchUnknown = 10003;

// The number after the family's prefix, read as atoi reads it (leading blanks and a sign
// taken, 0 when none), but clamped where atoi's overflow would be undefined.
int ModelNumber(std::string_view model, std::string_view prefix)
{
    // strtol needs a terminated string, which a view does not promise, hence the copy. The caller
    // must have matched the prefix already.
    std::string rest(model.substr(prefix.size()));
    long n = strtol(rest.c_str(), nullptr, 10);
    return (int)std::clamp<long>(n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}
} // namespace

// For example, "iPad2,5" has a number not below 5 and gives 15, while "iPhone8,1" matches no
// specific rule and ends at the iPhone fallback, 10001.
int DeviceGenerationFromModel(std::string_view m)
{
    // Families are told by prefix and the number after the comma, so a revision the list
    // below never met still lands in its generation. The order of the tests matters:
    // "iPhone7,2" is looked for before "iPhone7,1" and both before the family fallbacks.
    if (m == "iPhone2,1")
        return 3;
    if (m.starts_with("iPhone3,"))
        return 8;
    if (m.starts_with("iPhone4,"))
        return 11;
    if (m.starts_with("iPhone5,"))
        return ModelNumber(m, "iPhone5,") < 3 ? 13 : 17;
    if (m.starts_with("iPhone6,"))
        return 18;
    if (m.starts_with("iPhone7,2"))
        return 21;
    if (m.starts_with("iPhone7,1"))
        return 22;
    if (m == "iPod1,1")
        return 4;
    if (m == "iPod2,1")
        return 5;
    if (m == "iPod3,1")
        return 6;
    if (m == "iPod4,1")
        return 9;
    if (m.starts_with("iPod5,"))
        return 14;
    if (m == "iPad1,1")
        return 7;
    if (m.starts_with("iPad2,"))
        return ModelNumber(m, "iPad2,") < 5 ? 10 : 15;
    if (m.starts_with("iPad3,"))
        return ModelNumber(m, "iPad3,") < 4 ? 12 : 16;
    if (m.starts_with("iPad4,"))
    {
        int n = ModelNumber(m, "iPad4,");
        // Numbers below 4 give 19, 4 to 6 give 20, and 7 upwards give 23.
        return n < 4 ? 19 : n >= 7 ? 23 : 20;
    }
    // "iPad5,1" and "iPad5,2" fail the second test and go on to the iPad fallback.
    if (m.starts_with("iPad5,") && ModelNumber(m, "iPad5,") >= 3)
        return 24;
    // The family fallbacks must stay below the specific rules, since their shorter prefixes would
    // match those models first.
    if (m.starts_with("iPhone"))
        return kIPhoneUnknown;
    if (m.starts_with("iPad"))
        return kIPadUnknown;
    if (m.starts_with("iPod"))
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
    // Built on first use, so it is ready even for a caller that runs during static initialisation.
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
    // The minor number matters only when the majors are equal. With 8.1 set, 7.5 is met because 8
    // > 7, and 8.2 is not because 1 < 2.
    return version.major != major ? version.major > major : version.minor >= minor;
}
} // namespace apple
