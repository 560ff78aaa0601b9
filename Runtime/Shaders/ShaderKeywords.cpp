/*
 * Numbers shader keyword names in the order they are first asked for and turns a number back into
 * its name. Both look-ups share one table, built on first use and guarded by its mutex, while the
 * global keyword set stands apart from it and takes no lock.
 */
#include "Runtime/Shaders/ShaderKeywords.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace
{
// Names are taken from the loading thread too, while shaders load.
struct KeywordTable
{
    std::mutex mutex;
    std::map<std::string, int> indices;
    std::vector<std::string> names;

    KeywordTable()
    {
        for (const char* name : {"SPOT", "DIRECTIONAL", "DIRECTIONAL_COOKIE", "POINT", "POINT_COOKIE"})
            Add(name);
    }
    // Takes no lock itself: a look-up calls it with the mutex held, after checking that the name
    // is new.
    int Add(const std::string& name)
    {
        const int index = (int)names.size();
        names.push_back(name);
        indices.emplace(name, index);
        return index;
    }
};

KeywordTable& Keywords()
{
    static KeywordTable table;
    return table;
}

ShaderKeywordSet s_GlobalKeywords;
} // namespace

int GetShaderKeywordIndex(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return -1;
    KeywordTable& table = Keywords();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto found = table.indices.find(name);
    if (found != table.indices.end())
        return found->second;
    // Tested after the search, so names already in a full table are still found.
    if ((int)table.names.size() >= kMaxShaderKeywords)
        return -1;
    return table.Add(name);
}

const char* GetShaderKeywordName(int index)
{
    KeywordTable& table = Keywords();
    std::lock_guard<std::mutex> lock(table.mutex);
    return index >= 0 && index < (int)table.names.size() ? table.names[(size_t)index].c_str() : nullptr;
}

ShaderKeywordSet& GetGlobalShaderKeywords()
{
    return s_GlobalKeywords;
}
