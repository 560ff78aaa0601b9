#pragma once
// Reading a shader's text into its parse tree, for the renderer kind of the device the
// shader will run on: the kind decides which compiled sub-programs are kept.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "Runtime/Shaders/ShaderParseTree.h"

class ShaderErrors;

namespace Glintmark
{
struct ParserState;

// The state every pass starts from: depth test LEQUAL with writes, back faces culled, no
// blending, all four channels written, stencil always passing and keeping, fog from the
// device's built-in fog values and the scene's fog mode.
void InitDefaultParserState(ParserState& state);
} // namespace Glintmark

// The parse tree of the text, or null when the grammar stopped (a syntax error, the parse
// stack exhausted); everything the parse reports goes to the errors. A UTF-8 byte-order mark
// at the start is skipped. Errors reported without stopping the grammar (an unknown program
// type, a refused channel binding) leave the tree: the caller weighs them.
std::unique_ptr<Glintmark::ParserShader> ParseShaderText(const char* text, size_t length, int32_t rendererKind,
                                                         ShaderErrors& errors);

// True when a sub-program compiled for the listed graphics interfaces is not for the
// renderer kind: the kind's keyword ("gles " for OpenGL ES 2, with its blank) is not in the
// list. Kinds without a keyword (OpenGL ES 3 and Metal among them) exclude nothing; a null
// list is never excluded.
bool IsSubProgramExcludedForRenderer(int32_t rendererKind, const char* interfaces);
