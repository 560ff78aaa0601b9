#pragma once
// Text work on a GLSL program's source before the driver sees it: a shader pass carries
// both stages in one text, each inside "#ifdef VERTEX" or "#ifdef FRAGMENT" with what the
// two share around them; the fragment stage gets a default float precision after its
// pre-processor head. Plain text in, plain text out: no GL here, so that hostile texts can
// be fuzzed without a context.

#include <cstddef>
#include <string>

// The text inside "#ifdef <name>" up to its matching "#endif" (nested "#if", "#ifdef" and
// "#ifndef" blocks stay inside). Empty when there is no such directive or no matching
// "#endif". When the section is found and a remainder is asked for, it becomes the text
// without the section: what comes before the directive, then what follows the "#endif" and
// the character after it. Otherwise the remainder is left as it was.
std::string ExtractShaderSection(const char* name, const std::string& text, std::string* remainder);

// The head (FindGLSLHeadEnd: blanks and directive lines), "precision highp float;\n" or
// "precision mediump float;\n", then the rest.
std::string PrepareFragmentSource(const std::string& source, bool highPrecision);

// Some drivers refuse the shader texture-LOD extension's cube functions: each
// "textureCubeLodEXT" becomes "textureCubeLod" and three spaces, each "textureCubeGradEXT"
// "textureCubeGradARB", in place and of the same length. Whether either was there.
bool ReplaceCubeLodExtensionFunctions(std::string& source);
