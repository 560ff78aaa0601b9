#pragma once
// Shader keywords: names that select program variants. Each name has an index, the same
// while the table lives: the engine's own keywords come first, in a fixed order, so that
// render loops and compiled variants agree on their bits ("SPOT" 0 ... "HDR_LIGHT_PREPASS_ON"
// 18); other names take 19, 20, ... as they are first seen. A keyword set is a 64-bit mask,
// bit i for index i; the global set is what passes read when they are applied. Render code
// switches keywords in the global set directly before a pass and does not restore them.
//
// The table holds 64 names. A further name is not registered: its index is 64, which no
// set enables or reports, and the first time each such name is asked for a warning names
// it (a bit of its own would belong to another keyword).
//
// The table lives in this header: cameras, lights and render loops use it without linking
// the shader classes. Names are asked for from the loading thread too, while shaders load,
// so the table is locked.

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Runtime/Core/Log/LogMessage.h"

const int kMaxShaderKeywords = 64;

class ShaderKeywordSet
{
public:
    // Indices outside 0..63 (the 64 of a name beyond the table's room) change nothing and
    // are never enabled.
    void Enable(int index)
    {
        if (index >= 0 && index < kMaxShaderKeywords)
            m_Mask |= uint64_t(1) << index;
    }
    void Disable(int index)
    {
        if (index >= 0 && index < kMaxShaderKeywords)
            m_Mask &= ~(uint64_t(1) << index);
    }
    bool IsEnabled(int index) const
    {
        return index >= 0 && index < kMaxShaderKeywords && (m_Mask & (uint64_t(1) << index)) != 0;
    }
    uint64_t GetMask() const { return m_Mask; }
    void SetMask(uint64_t mask) { m_Mask = mask; }
    void Reset() { m_Mask = 0; }

private:
    uint64_t m_Mask = 0;
};

namespace ShaderKeywordsDetail
{
// The engine's keywords, by index.
inline constexpr const char* kBuiltinKeywords[] = {
    "SPOT",          "DIRECTIONAL",    "DIRECTIONAL_COOKIE", "POINT",           "POINT_COOKIE",
    "SHADOWS_OFF",   "SHADOWS_DEPTH",  "SHADOWS_SCREEN",     "SHADOWS_CUBE",    "SHADOWS_SOFT",
    "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE", "LIGHTMAP_OFF", "LIGHTMAP_ON",   "DIRLIGHTMAP_OFF",
    "DIRLIGHTMAP_ON", "VERTEXLIGHT_ON", "SOFTPARTICLES_ON",  "HDR_LIGHT_PREPASS_ON",
};

struct KeywordTable
{
    std::map<std::string, int, std::less<>> indices;
    std::vector<std::string> names;
    // Names refused for want of room, warned about once each.
    std::set<std::string, std::less<>> refused;

    KeywordTable()
    {
        for (const char* name : kBuiltinKeywords)
            Add(name);
    }
    int Add(std::string_view name)
    {
        const int index = (int)names.size();
        names.emplace_back(name);
        indices.emplace(names.back(), index);
        return index;
    }
};

inline std::mutex& Mutex()
{
    static std::mutex mutex;
    return mutex;
}

// Null until the first look-up, and again after CleanupKeywordTable.
inline KeywordTable*& Table()
{
    static KeywordTable* table = nullptr;
    return table;
}

inline KeywordTable& GetTable()
{
    KeywordTable*& table = Table();
    if (table == nullptr)
        table = new KeywordTable();
    return *table;
}
} // namespace ShaderKeywordsDetail

// The index of a keyword, given one the first time its name is asked for; 64 for a name
// the full table cannot take (null asks for nothing and answers -1).
inline int GetShaderKeywordIndex(std::string_view name)
{
    using namespace ShaderKeywordsDetail;
    bool warn = false;
    {
        std::lock_guard<std::mutex> lock(ShaderKeywordsDetail::Mutex());
        KeywordTable& table = GetTable();
        auto found = table.indices.find(name);
        if (found != table.indices.end())
            return found->second;
        if ((int)table.names.size() < kMaxShaderKeywords)
            return table.Add(name);
        warn = table.refused.emplace(name).second;
    }
    if (warn)
    {
        std::string message = "Shader keyword limit (" + std::to_string(kMaxShaderKeywords) + ") reached: \"";
        message.append(name);
        message += "\" is ignored";
        ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeWarning, 0, 0);
    }
    return kMaxShaderKeywords;
}
inline int GetShaderKeywordIndex(const char* name)
{
    return name != nullptr ? GetShaderKeywordIndex(std::string_view(name)) : -1;
}

// The name of an index; null for an index no name has.
inline const char* GetShaderKeywordName(int index)
{
    using namespace ShaderKeywordsDetail;
    std::lock_guard<std::mutex> lock(ShaderKeywordsDetail::Mutex());
    KeywordTable& table = GetTable();
    return index >= 0 && index < (int)table.names.size() ? table.names[(size_t)index].c_str() : nullptr;
}

// The names registered so far, the engine's own included.
inline int GetShaderKeywordCount()
{
    using namespace ShaderKeywordsDetail;
    std::lock_guard<std::mutex> lock(ShaderKeywordsDetail::Mutex());
    return (int)GetTable().names.size();
}

// Frees the table at the shader language's shutdown; the next look-up builds it again from
// the engine's keywords, and names are numbered anew.
inline void CleanupKeywordTable()
{
    using namespace ShaderKeywordsDetail;
    std::lock_guard<std::mutex> lock(ShaderKeywordsDetail::Mutex());
    delete Table();
    Table() = nullptr;
}

// The process's global keyword set.
inline ShaderKeywordSet& GetGlobalShaderKeywords()
{
    static ShaderKeywordSet keywords;
    return keywords;
}
