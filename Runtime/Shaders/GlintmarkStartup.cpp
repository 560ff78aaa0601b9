/*
 * Creates the shader language's global objects once and tears them down on request.
 */
#include "Runtime/Shaders/GlintmarkStartup.h"

#include <limits>

#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderNameTables.h"
#include "Runtime/Shaders/ShaderParseTree.h"

int32_t g_GlobalMaximumShaderLOD = std::numeric_limits<int32_t>::max();

namespace
{
bool s_GlintmarkInitialized = false;
}

void InitializeGlintmark()
{
    if (s_GlintmarkInitialized)
        return;
    // Stays set through CleanupGlintmark, which is why a later call creates nothing.
    s_GlintmarkInitialized = true;
    g_GlobalMaximumShaderLOD = std::numeric_limits<int32_t>::max();
    Glintmark::CreateGlobalProperties();
}

bool IsGlintmarkInitialized()
{
    return s_GlintmarkInitialized;
}

void CleanupGlintmark()
{
    Glintmark::CleanupGlobalProperties();
    CleanupShaderNameTables();
    g_ParsedShaderName.clear();
    // Swapping with an empty vector also gives back the capacity, which clear() would keep.
    std::vector<Glintmark::ParserState*>().swap(g_ParserStateStack);
}
