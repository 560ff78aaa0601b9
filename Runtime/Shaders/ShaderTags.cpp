/*
 * Interns tag strings as small ids in one map, created on first need and shared by the functions
 * here. Looking up an unknown name registers it; clearing deletes the map and raises the
 * generation, so ids fetched earlier must be looked up again.
 */
#include "Runtime/Shaders/ShaderTags.h"

#include "Runtime/Core/Utilities/StringUtility.h"

namespace
{
struct CaseInsensitiveLess
{
    bool operator()(const std::string& a, const std::string& b) const { return StrICmp(a.c_str(), b.c_str()) < 0; }
};

typedef std::map<std::string, ShaderTagID, CaseInsensitiveLess> TagRegistry;

// Null until the first registration, and again after the clean-up.
TagRegistry* s_Registry = nullptr;
uint32_t s_Generation = 0;

TagRegistry& GetRegistry()
{
    if (s_Registry == nullptr)
        s_Registry = new TagRegistry();
    return *s_Registry;
}
} // namespace

ShaderTagID GetShaderTagID(const std::string& name)
{
    TagRegistry& registry = GetRegistry();
    auto found = registry.find(name);
    if (found != registry.end())
        return found->second;
    // Names are not removed singly, so the size is the next free id: with 0, 1 and 2 taken it is
    // 3.
    const ShaderTagID id = (ShaderTagID)registry.size();
    registry.emplace(name, id);
    return id;
}

std::string GetShaderTagName(ShaderTagID id)
{
    // The map is keyed by name, so this direction is a linear scan.
    if (s_Registry != nullptr)
        for (const auto& [name, registered] : *s_Registry)
            if (registered == id)
                return name;
    return "<unknown tag>";
}

int GetShaderTagCount()
{
    return s_Registry != nullptr ? (int)s_Registry->size() : 0;
}

void ClearShaderTags()
{
    delete s_Registry;
    s_Registry = nullptr;
    ++s_Generation;
}

uint32_t GetShaderTagGeneration()
{
    return s_Generation;
}
