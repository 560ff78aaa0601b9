#pragma once
// Reading a shader's text into its parse tree, for the renderer kind of the device the
// shader will run on (the kind decides which compiled sub-programs are kept), and the whole
// way from text to the runtime shader the device runs: the tree converted, UsePass and
// GrabPass records resolved, the fallback's sub-shaders appended and what the device cannot
// run dropped.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderParseTree.h"

class Shader;
class ShaderErrors;

namespace Glintmark
{
class ParserGrabPass;
class Pass;
class RuntimeShader;
class SubShader;
struct ParserState;

// The state every pass starts from: depth test LEQUAL with writes, back faces culled, no
// blending, all four channels written, stencil always passing and keeping, fog from the
// device's built-in fog values and the scene's fog mode.
void InitDefaultParserState(ParserState& state);

// The runtime shader of a parsed tree: the property defaults, the sub-shaders that convert,
// the fallback's sub-shaders after them, and only those the device can run. An unbaked
// shader's dependencies are found afresh.
RuntimeShader* ConvertParsedShader(const ParserShader& parsed, ShaderDependencies& dependencies, bool shaderIsBaked,
                                   ShaderErrors& errors, Shader* shaderAsset);
// Null when a UsePass in it gives no pass.
SubShader* ConvertParsedSubShader(const ParserSubShader& parsed, ShaderDependencies& dependencies,
                                  bool shaderIsBaked, ShaderErrors& errors, Shader* shaderAsset);
// A grab pass with one reference, the caller's.
Pass* ConvertGrabPass(const ParserGrabPass& parsed);
} // namespace Glintmark

// The runtime shader of the text, or null when it does not parse, reports an error, or keeps
// no sub-shader the device can run ("No subshaders can run on this graphics card", unless the
// text turns fallbacks off). The tree goes to outParsed (null when the text did not parse);
// the caller destroys it. Errors that are not the programs' are dropped from the list first.
Glintmark::RuntimeShader* ParseShader(const char* text, size_t length, ShaderDependencies& dependencies,
                                      bool shaderIsBaked, std::unique_ptr<Glintmark::ParserShader>& outParsed,
                                      ShaderErrors& errors, int32_t rendererKind, Shader* shaderAsset);

// What ParseShader gives for a text from the parse tree ParseShaderText made of it (null when
// the grammar stopped) and the errors that parse reported, with the name it left in
// g_ParsedShaderName: for a text read ahead, which is then not parsed again.
Glintmark::RuntimeShader* ConvertShaderTree(const Glintmark::ParserShader* parsed, ShaderDependencies& dependencies,
                                            bool shaderIsBaked, ShaderErrors& errors, Shader* shaderAsset);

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
