#pragma once
// The grammar of shader text: it pulls tokens from the lexer and fills the parse tree of
// one shader (g_ParsedShader) with its properties, sub-shaders, passes, fallback and
// dependencies. Render state is inherited through the state stack: a category, a
// sub-shader and a pass each work on a copy of the record below, and a pass keeps a copy
// of the record when it closes. The first syntax error ends the parse; there is no
// recovery.

#include <cstdint>

// Runs over ShaderLex once the parse context is set and the default state pushed: 0 when a
// whole shader was read and the input ended, 1 after a syntax error, 2 when the parse would
// nest deeper than the parse stack's 10,000 entries ("memory exhausted").
int ParseShaderGrammar();
// Adds "Parse error: <message>" as an error at the lexer's line to the parse's list.
void ReportParseError(const char* message);
// Drops the programs read since the last pass began: a parse starts and ends with none.
void ClearParserProgramSlots();
// A source number where an integer is meant: truncated toward zero, the int range's ends
// beyond it.
int32_t TruncateShaderNumber(float value);
