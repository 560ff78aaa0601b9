#pragma once
// Shader programs of our own GLSL written once in the OpenGL ES 2 dialect, with the OpenGL ES 3
// form derived, as the data builder's shader texts take them.
#include <string>

namespace databuilder
{
// The "vp" and "fp" program blocks of a pass: the binds (e.g. "Bind \"vertex\" Vertex"), the
// vertex and the fragment program.
std::string BothDialects(const std::string& binds, const std::string& vertex, const std::string& fragment);
} // namespace databuilder
