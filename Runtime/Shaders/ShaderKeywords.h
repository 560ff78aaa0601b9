#pragma once
// Shader keywords: names that select program variants. Each name has an index, the same for
// the whole process; the first five are the light kinds ("SPOT", "DIRECTIONAL",
// "DIRECTIONAL_COOKIE", "POINT", "POINT_COOKIE"), new names take the next index. A keyword
// set is a 64-bit mask of indices; the global set is what passes read when they are applied.
// Render code switches keywords in the global set directly before a pass and does not
// restore them.

#include <cstdint>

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

// The index of a keyword, given one the first time its name is asked for; -1 once all 64
// indices are taken, and for an empty name.
int GetShaderKeywordIndex(const char* name);
// The name of an index; null for an index no name has.
const char* GetShaderKeywordName(int index);

// The process's global keyword set.
ShaderKeywordSet& GetGlobalShaderKeywords();
