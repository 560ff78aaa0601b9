#pragma once
// The shader language's process-wide objects: the global property sheet, the default
// texture environment of each dimension, the global maximum shader LOD and the name tables
// (property names, tags, keywords). The engine's graphics start-up makes them, and so does
// the first shader constructed, whichever comes first; the engine's clean-up destroys them.
// Main thread only.

#include <cstdint>

// The LOD every sub-shader is held to unless its shader says otherwise; the largest int32
// until the shader asset sets another.
extern int32_t g_GlobalMaximumShaderLOD;

// Makes the objects once; later calls, after the clean-up too, do nothing.
void InitializeGlintmark();
bool IsGlintmarkInitialized();
// Releases the global sheet (leaving none) and the default texture environments, clears
// the name tables and forgets the last parsed shader's name and the grammar's state stack.
void CleanupGlintmark();
