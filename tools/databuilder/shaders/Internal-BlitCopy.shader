// Copying a texture into the active target over a full-screen quad: each fragment takes the
// texel under its texture coordinate, unblended, without depth test or write.
Shader "Hidden/BlitCopy" {
	Properties {
		_MainTex ("Texture", 2D) = "white" {}
	}
	SubShader {
		Pass {
			ZTest Always Cull Off ZWrite Off Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
					"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_TEXCOORD0 = _glesMultiTexCoord0.xy; }
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying highp vec2 xlv_TEXCOORD0;
void main() { gl_FragData[0] = texture2D(_MainTex, xlv_TEXCOORD0); }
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
out highp vec2 xlv_TEXCOORD0;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_TEXCOORD0 = _glesMultiTexCoord0.xy; }
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragData;
void main() { _glesFragData = texture(_MainTex, xlv_TEXCOORD0); }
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
