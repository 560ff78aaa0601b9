#pragma once
// A one-pass shader of our own GLSL for both OpenGL ES devices that draws 1 - the colour of
// "_MainTex" at the first texture coordinate: blits through it invert the picture.

inline const char kInvertText[] = R"(Shader "Test/Invert" {
	Properties { _MainTex ("Texture", 2D) = "white" {} }
	SubShader {
		Pass {
			ZTest Always Cull Off ZWrite Off
			Program "vp" {
				SubProgram "gles " {
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
					"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 uv;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = _glesMultiTexCoord0.xy; }
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying highp vec2 uv;
void main() { gl_FragData[0] = vec4(1.0 - texture2D(_MainTex, uv).rgb, 1.0); }
#endif
"
				}
				SubProgram "gles3 " {
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
					"!!GLES3#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 uv;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = _glesMultiTexCoord0.xy; }
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
in highp vec2 uv;
out mediump vec4 _glesFragData;
void main() { _glesFragData = vec4(1.0 - texture(_MainTex, uv).rgb, 1.0); }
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
})";
