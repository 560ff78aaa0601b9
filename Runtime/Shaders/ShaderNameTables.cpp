/*
 * Ties the clean-up of three name tables to the callback registry, through a constant whose
 * initialiser performs the registration during static initialisation.
 */
#include "Runtime/Shaders/ShaderNameTables.h"

#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderTags.h"

void CleanupShaderNameTables()
{
    FastPropertyName::Cleanup();
    ClearShaderTags();
    CleanupKeywordTable();
}

namespace
{
const bool s_NameTablesCallbacks = (AddStartupCallback(nullptr, CleanupShaderNameTables, 0), true);
}
