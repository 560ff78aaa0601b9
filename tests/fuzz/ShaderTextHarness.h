#pragma once
// Reads bytes as shader text, as a shader asset or a script's new material hands it over: the
// whole way to a runtime shader (ParseShader) on the recording device of renderer kind 4 or 8,
// with the capabilities the input picks, and with an in-memory name map holding the sample and
// built-in shaders (and two that name each other), so that fallbacks, UsePass texts and
// dependencies of the input reach them; the built-in error shader stands as the default
// runtime shader. Every record of the tree and of the runtime shader it yields is walked. A
// broken promise (a tree left half-built, the parse context left set, a shader left marked as
// being parsed, a stopped grammar without its error) aborts, as a crash would.

#include <cstddef>
#include <cstdint>

// The renderer kind ReadShaderText parses an input of this length for (4 or 8).
int32_t ShaderTextRendererKind(size_t size);
void ReadShaderText(const uint8_t* data, size_t size, int32_t rendererKind);
inline void ReadShaderText(const uint8_t* data, size_t size)
{
    ReadShaderText(data, size, ShaderTextRendererKind(size));
}
// The libFuzzer target's start: the engine's classes registered, as the corpus test's main
// does.
void StartShaderTextFuzzing();
