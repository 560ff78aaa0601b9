// Halos: the halo manager's strip of camera-facing squares, each vertex in view space with the
// halo's colour. The falloff texture's alpha shapes the glow, added to what is behind it; the
// glow is tested against the scene's depth but does not write it. The falloff is the global
// "_HaloFalloff" the render settings set: a material property of that name would hide it.
Shader "Hidden/Internal-Halo" {
	SubShader {
		Tags { "IgnoreProjector" = "True" }
		Pass {
			ZWrite Off Cull Off Fog { Mode Off }
			Blend One One
			Program "vp" {
				SubProgram "gles " {
					Bind "vertex" Vertex
					Bind "color" Color
					Bind "texcoord" TexCoord0
					"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying lowp vec4 xlv_COLOR;
varying highp vec2 xlv_TEXCOORD0;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_COLOR = _glesColor; xlv_TEXCOORD0 = _glesMultiTexCoord0.xy; }
#endif
#ifdef FRAGMENT
uniform sampler2D _HaloFalloff;
varying lowp vec4 xlv_COLOR;
varying highp vec2 xlv_TEXCOORD0;
void main() { gl_FragData[0] = xlv_COLOR * texture2D(_HaloFalloff, xlv_TEXCOORD0).a; }
#endif
"
				}
				SubProgram "gles3 " {
					Bind "vertex" Vertex
					Bind "color" Color
					Bind "texcoord" TexCoord0
					"!!GLES3#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesColor;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out lowp vec4 xlv_COLOR;
out highp vec2 xlv_TEXCOORD0;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_COLOR = _glesColor; xlv_TEXCOORD0 = _glesMultiTexCoord0.xy; }
#endif
#ifdef FRAGMENT
uniform sampler2D _HaloFalloff;
in lowp vec4 xlv_COLOR;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragData;
void main() { _glesFragData = xlv_COLOR * texture(_HaloFalloff, xlv_TEXCOORD0).a; }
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
