#pragma once
// Shader keywords: names that select program variants. Each name has an index, the same for
// the whole process; the first five are the light kinds ("SPOT", "DIRECTIONAL",
// "DIRECTIONAL_COOKIE", "POINT", "POINT_COOKIE"), new names take the next index. A keyword
// set is a 64-bit mask of indices; the global set is what passes read when they are applied.
// Render code switches keywords in the global set directly before a pass and does not
// restore them.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

const int kMaxShaderKeywords = 64;

class ShaderKeywordSet
{
public:
    // Indices outside 0..63 change nothing and are never enabled.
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

// The table of names lives in this header: cameras, lights and render loops use it without
// linking the shader classes.
namespace ShaderKeywordsDetail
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
    int Add(const std::string& name)
    {
        const int index = (int)names.size();
        names.push_back(name);
        indices.emplace(name, index);
        return index;
    }
};

inline KeywordTable& Keywords()
{
    static KeywordTable table;
    return table;
}
} // namespace ShaderKeywordsDetail

// The index of a keyword, given one the first time its name is asked for; -1 once all 64
// indices are taken, and for an empty name.
inline int GetShaderKeywordIndex(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return -1;
    ShaderKeywordsDetail::KeywordTable& table = ShaderKeywordsDetail::Keywords();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto found = table.indices.find(name);
    if (found != table.indices.end())
        return found->second;
    if ((int)table.names.size() >= kMaxShaderKeywords)
        return -1;
    return table.Add(name);
}

// The name of an index; null for an index no name has.
inline const char* GetShaderKeywordName(int index)
{
    ShaderKeywordsDetail::KeywordTable& table = ShaderKeywordsDetail::Keywords();
    std::lock_guard<std::mutex> lock(table.mutex);
    return index >= 0 && index < (int)table.names.size() ? table.names[(size_t)index].c_str() : nullptr;
}

// The process's global keyword set.
inline ShaderKeywordSet& GetGlobalShaderKeywords()
{
    static ShaderKeywordSet keywords;
    return keywords;
}
