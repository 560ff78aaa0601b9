/*
 * Defines the parse context with its idle values: null pointers, empty name, empty state stack.
 */
#include "Runtime/Shaders/ShaderParseTree.h"

Glintmark::ParserShader* g_ParsedShader = nullptr;
ShaderErrors* g_ParseErrors = nullptr;
int32_t g_ParseRendererKind = 0;
std::string g_ParsedShaderName;
std::vector<Glintmark::ParserState*> g_ParserStateStack;
StackAllocator* g_ShaderTempStringAllocator = nullptr;
