#pragma once
// A one-pass shader of our own GLSL for both OpenGL ES devices that draws one colour (a GLSL
// expression such as "vec4(0.0, 1.0, 0.0, 1.0)"), with no culling.

#include <string>

inline std::string SolidShader(const char* name, const char* color)
{
    std::string text = std::string("Shader \"") + name + "\" { SubShader { Pass { Cull Off\n";
    text += R"(Program "vp" {
SubProgram "gles " { Bind "vertex" Vertex "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
void main() { gl_FragData[0] = COLOR; }
#endif
" }
SubProgram "gles3 " { Bind "vertex" Vertex "!!GLES3#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
out mediump vec4 _glesFragData;
void main() { _glesFragData = COLOR; }
#endif
" } }
Program "fp" { SubProgram "gles " { "!!GLES" } SubProgram "gles3 " { "!!GLES3" } }
} } Fallback Off })";
    for (size_t at = text.find("COLOR"); at != std::string::npos; at = text.find("COLOR"))
        text.replace(at, 5, color);
    return text;
}
