#pragma once
// Tag strings ("LightMode", "Queue", "RenderType" and their values) as small numbers: one
// process-wide registry hands out 0, 1, 2, ... in order of first use, and compares names
// without regard to ASCII case, so "Queue" and "QUEUE" are one tag, named as it was first
// written. Parsed sub-shaders and passes and the runtime ones keep their tags as maps from
// the name's id to the value's id. The registry belongs to the main thread; it only grows,
// until the shader language's shutdown empties it.

#include <cstdint>
#include <map>
#include <string>

typedef int32_t ShaderTagID;
// Tag name id to tag value id.
typedef std::map<ShaderTagID, ShaderTagID> ShaderTagMap;

// The id of the name, registered with the next id when it is new.
ShaderTagID GetShaderTagID(const std::string& name);
// The name as first registered; "<unknown tag>" for an id nothing holds.
std::string GetShaderTagName(ShaderTagID id);
// The number of names registered.
int GetShaderTagCount();
// Empties the registry: the next name registered gets 0.
void ClearShaderTags();
// Counts the times the registry was emptied: ids kept from another generation name nothing.
uint32_t GetShaderTagGeneration();
