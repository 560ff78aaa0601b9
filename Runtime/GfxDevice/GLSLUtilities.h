#pragma once
// Source-level helpers for GLSL programs: adding the scene's fog to a program written
// without it, and reading uniform names.

#include <string>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// Rewrites both sources in place so that the program applies the fog set through the
// uniforms _ormel_FogParams and _ormel_FogColor; a fog mode other than linear, exp and exp2
// adds no fog code to the vertex stage. With twoVaryingsFit the fog colour is
// computed per vertex and passed in two vec4 varyings; otherwise one float passes and the
// fragment stage mixes. False when the vertex source has no "gl_Position" statement with
// text after it, or the fragment source writes no known output or has no "main" body;
// the sources may then be partly rewritten, so callers patch copies.
bool PatchShaderSourceForFog(std::string& vertexSource, std::string& fragmentSource, int fogMode,
                             bool twoVaryingsFit);

// True when the device's varying limit leaves room for the two fog varyings beside the
// ones the vertex source declares.
bool CountVaryingDeclarations(const std::string& vertexSource);

// Where a GLSL source's head ends: its leading blanks and every line that begins with "#"
// (version and extension directives), with the blanks after them. Declarations go there:
// none may come before "#version", and they belong after extension lines.
size_t FindGLSLHeadEnd(const std::string& source);

// isArrayOut (when given) receives whether the name (of at least 4 characters) ends in
// "[0]"; the result is that, or an array size above 1.
bool HasArrayIndexSuffix(const char* name, int length, int arraySize, bool* isArrayOut);
