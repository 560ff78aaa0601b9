/*
 * Interns property names in one locked table that maps each text to its number. Init looks the
 * text up first, then asks the device's built-in lists, and only then takes the next running
 * number; GetName goes the other way. The table is made on first registration and dropped by
 * Cleanup, while the running number and the cleanup count carry on.
 */
#include "Runtime/Shaders/FastPropertyName.h"

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Core/Utilities/HashFunctions.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"

namespace
{
// The texts by byte order (FindByHash walks them so), and the ordinary numbers' texts by
// number for GetName. Map nodes never move, so the texts handed out stay put until Cleanup.
struct NameTable
{
    // The transparent comparison lets Init search with a string_view, without building a string.
    std::map<std::string, int32_t, std::less<>> ids;
    std::vector<const char*> ordinaryNames;
};

std::mutex s_Mutex;
NameTable* s_Table = nullptr;
// Not reset by Cleanup: a number is never handed out twice in a process.
int32_t s_NextOrdinary = 0;
std::atomic<uint32_t> s_CleanupCount{0};

// The caller must hold s_Mutex. The built-in lists are set up along with the table, so they are
// ready before BuiltinIdentifier searches them, also after a cleanup.
NameTable& GetNameTable()
{
    if (s_Table == nullptr)
    {
        InitBuiltinParamNames();
        s_Table = new NameTable();
    }
    return *s_Table;
}

// A matrix at index 3 gives 0x80000003; -1 means the name is not built in.
int32_t BuiltinIdentifier(const char* name)
{
    int index;
    if (FindBuiltinVector(name, index))
        return (int32_t)(kBuiltinVectorIDBase + (uint32_t)index);
    if (FindBuiltinMatrix(name, index))
        return (int32_t)(kBuiltinMatrixIDBase + (uint32_t)index);
    if (FindBuiltinTexture(name, index))
        return (int32_t)(kBuiltinTextureIDBase + (uint32_t)index);
    return -1;
}
} // namespace

void FastPropertyName::Init(const char* name)
{
    index = -1;
    if (name == nullptr)
        return;
    std::lock_guard<std::mutex> lock(s_Mutex);
    NameTable& table = GetNameTable();
    auto found = table.ids.find(std::string_view(name));
    if (found != table.ids.end())
    {
        index = found->second;
        return;
    }
    int32_t id = BuiltinIdentifier(name);
    if (id == -1)
        id = s_NextOrdinary++;
    auto inserted = table.ids.emplace(name, id).first;
    if (GetBuiltinIDGroup(id) == 0)
    {
        // Numbers continue after a cleanup, so a new table may begin at, say, 40: it grows to 41
        // entries, and the null ones at 0 to 39 make GetName answer "<noninit>" for the old
        // identifiers.
        if ((size_t)id >= table.ordinaryNames.size())
            table.ordinaryNames.resize((size_t)id + 1, nullptr);
        table.ordinaryNames[(size_t)id] = inserted->first.c_str();
    }
    index = id;
}

const char* FastPropertyName::GetName() const
{
    static const char kNoName[] = "<noninit>";
    // Tested before the group, since -1 has both top bits set, as the texture base does.
    if (index == -1)
        return kNoName;
    const char* name = nullptr;
    int builtin = GetBuiltinIDIndex(index);
    switch (GetBuiltinIDGroup(index))
    {
    case kBuiltinVectorIDBase:
        name = GetBuiltinVectorName(builtin);
        break;
    case kBuiltinMatrixIDBase:
        name = GetBuiltinMatrixName(builtin);
        break;
    case kBuiltinTextureIDBase:
        name = GetBuiltinTextureName(builtin);
        break;
    default:
    {
        std::lock_guard<std::mutex> lock(s_Mutex);
        if (s_Table != nullptr && (size_t)index < s_Table->ordinaryNames.size())
            name = s_Table->ordinaryNames[(size_t)index];
        break;
    }
    }
    return name != nullptr ? name : kNoName;
}

bool FastPropertyName::IsBuiltin() const
{
    return GetBuiltinIDGroup(index) != 0;
}

FastPropertyName FastPropertyName::FindByHash(uint32_t hash)
{
    FastPropertyName result;
    std::lock_guard<std::mutex> lock(s_Mutex);
    if (s_Table == nullptr)
        return result;
    // No early exit: a later match replaces an earlier one, which makes the last in byte order
    // win.
    for (const auto& [name, id] : s_Table->ids)
        if (ComputePropertyNameHash(name.c_str()) == hash)
            result.index = id;
    return result;
}

void FastPropertyName::Cleanup()
{
    {
        std::lock_guard<std::mutex> lock(s_Mutex);
        delete s_Table;
        s_Table = nullptr;
        s_CleanupCount.fetch_add(1, std::memory_order_relaxed);
    }
    CleanupBuiltinParamNames();
}

uint32_t FastPropertyName::GetCleanupCount()
{
    return s_CleanupCount.load(std::memory_order_relaxed);
}

uint32_t ComputePropertyNameHash(const char* name)
{
    // A null name hashes like an empty one.
    return ComputeCRC32(name, name != nullptr ? std::strlen(name) : 0) & 0x0FFFFFFFu;
}
