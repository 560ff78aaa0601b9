#pragma once
// The property declarations of a shader text's properties block, as the grammar hands them
// over: each adder appends one record to the list. The attributes "HideInInspector" and
// "PerRendererData" (in any letter case) become flags; the others stay in the record in
// order.

#include <string>
#include <vector>

#include "Runtime/Shaders/ShaderParseTree.h"

namespace Glintmark
{
typedef std::vector<ParserProperty> ParserPropertyList;
typedef std::vector<std::string> ParserAttributeList;

// A record of the kind with the name, description and attributes, its defaults zero.
ParserProperty InitParserProperty(const char* name, const char* description, ParserPropertyKind kind,
                                  const ParserAttributeList& attributes);

void AddParsedColorProperty(ParserPropertyList& properties, const char* name, const char* description,
                            const ParserAttributeList& attributes, const float value[4]);
void AddParsedVectorProperty(ParserPropertyList& properties, const char* name, const char* description,
                             const ParserAttributeList& attributes, const float value[4]);
void AddParsedFloatProperty(ParserPropertyList& properties, const char* name, const char* description,
                            const ParserAttributeList& attributes, float value);
// The default, then the minimum and the maximum.
void AddParsedRangeProperty(ParserPropertyList& properties, const char* name, const char* description,
                            const ParserAttributeList& attributes, float value, float minimum, float maximum);
void AddParsedTextureProperty(ParserPropertyList& properties, const char* name, const char* description,
                              const ParserAttributeList& attributes, const ParserTextureDefault& texture);

// No matrix, no default texture, dimension "any", no texture generation.
void ResetTextureDefault(ParserTextureDefault& texture);
} // namespace Glintmark
