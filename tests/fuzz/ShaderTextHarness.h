#pragma once
// Reads bytes as shader text, as a shader asset or a script's new material hands it over:
// parsed for the renderer kind the input picks (4, 8 or 11, by its length), and every
// record of a tree it yields walked. A broken promise (a tree left half-built, the parse
// context left set, a stopped grammar without its error) aborts, as a crash would.

#include <cstddef>
#include <cstdint>

// The renderer kind ReadShaderText parses an input of this length for.
int32_t ShaderTextRendererKind(size_t size);
void ReadShaderText(const uint8_t* data, size_t size, int32_t rendererKind);
inline void ReadShaderText(const uint8_t* data, size_t size)
{
    ReadShaderText(data, size, ShaderTextRendererKind(size));
}
