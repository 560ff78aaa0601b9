#pragma once
// The demo's unlit shader "Demo/UnlitColor" in our own GLSL for both OpenGL ES devices: each
// vertex's colour times the material's "_Color", both faces. Drawn by the quad level's mesh and
// by immediate-mode lines; tests draw with it too.

namespace databuilder
{
inline constexpr const char* kUnlitColorShader = R"(Shader "Demo/UnlitColor" {
	Properties {
		_Color ("Color", Color) = (1,1,1,1)
	}
	SubShader {
		Pass {
			Cull Off
			Program "vp" {
				SubProgram "gles " {
					Bind "vertex" Vertex
					Bind "color" Color
					"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
uniform highp mat4 glstate_matrix_mvp;
varying lowp vec4 xlv_COLOR;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_COLOR = _glesColor; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
varying lowp vec4 xlv_COLOR;
void main() { gl_FragData[0] = xlv_COLOR * _Color; }
#endif
"
				}
				SubProgram "gles3 " {
					Bind "vertex" Vertex
					Bind "color" Color
					"!!GLES3#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesColor;
uniform highp mat4 glstate_matrix_mvp;
out lowp vec4 xlv_COLOR;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_COLOR = _glesColor; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
in lowp vec4 xlv_COLOR;
out mediump vec4 _glesFragData;
void main() { _glesFragData = xlv_COLOR * _Color; }
#endif
"
				}
			}
			Program "fp" {
				SubProgram "gles " { "!!GLES" }
				SubProgram "gles3 " { "!!GLES3" }
			}
		}
	}
	Fallback Off
}
)";

} // namespace databuilder
