// The soft-shadow blur with the Poisson disc turned by a per-pixel angle: the same taps as the
// plain blur, less regular, so the engine asks it for a smaller radius.
Shader "Hidden/Shadow-ScreenBlurRotated" {
	Properties {
		_MainTex ("Base", 2D) = "white" {}
	}
	SubShader {
		Pass {
			ZTest Always Cull Off ZWrite Off Lighting Off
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
uniform highp vec4 _BlurOffsets0;
uniform highp vec4 _BlurOffsets1;
uniform highp vec4 _BlurOffsets2;
uniform highp vec4 _BlurOffsets3;
uniform highp vec4 _BlurOffsets4;
uniform highp vec4 _BlurOffsets5;
uniform highp vec4 _BlurOffsets6;
uniform highp vec4 _BlurOffsets7;
uniform highp vec4 ormel_ShadowBlurParams;
uniform sampler2D _MainTex;
varying highp vec2 xlv_TEXCOORD0;
highp vec4 tap(highp vec2 uv, highp vec2 offset, highp float centreDepth, highp float reach) {
    highp vec4 s = texture2D(_MainTex, uv + offset * reach);
    // Samples across a depth edge would bleed one surface's shadow onto another.
    highp float w = step(abs(s.g - centreDepth), ormel_ShadowBlurParams.x);
    return vec4(s.r * w, w, 0.0, 0.0);
}
void main() {
    highp vec4 centre = texture2D(_MainTex, xlv_TEXCOORD0);
    // The radius shrinks with distance, as the softness fade asks.
    highp float reach = clamp(1.0 - centre.g * ormel_ShadowBlurParams.y, 0.0, 1.0);
    // A per-pixel rotation of the disc turns banding into noise.
    highp float angle = fract(sin(dot(xlv_TEXCOORD0, vec2(12.9898, 78.233))) * 43758.5453) * 6.2831853;
    highp mat2 turn = mat2(cos(angle), sin(angle), -sin(angle), cos(angle));
    highp vec4 sum = vec4(centre.r, 1.0, 0.0, 0.0);
    sum += tap(xlv_TEXCOORD0, turn * _BlurOffsets0.xy, centre.g, reach);
    sum += tap(xlv_TEXCOORD0, turn * _BlurOffsets1.xy, centre.g, reach);
    sum += tap(xlv_TEXCOORD0, turn * _BlurOffsets2.xy, centre.g, reach);
    sum += tap(xlv_TEXCOORD0, turn * _BlurOffsets3.xy, centre.g, reach);
    sum += tap(xlv_TEXCOORD0, turn * _BlurOffsets4.xy, centre.g, reach);
    sum += tap(xlv_TEXCOORD0, turn * _BlurOffsets5.xy, centre.g, reach);
    sum += tap(xlv_TEXCOORD0, turn * _BlurOffsets6.xy, centre.g, reach);
    sum += tap(xlv_TEXCOORD0, turn * _BlurOffsets7.xy, centre.g, reach);
    gl_FragData[0] = vec4(sum.x / sum.y, centre.g, centre.b, centre.a);
}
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
uniform highp vec4 _BlurOffsets0;
uniform highp vec4 _BlurOffsets1;
uniform highp vec4 _BlurOffsets2;
uniform highp vec4 _BlurOffsets3;
uniform highp vec4 _BlurOffsets4;
uniform highp vec4 _BlurOffsets5;
uniform highp vec4 _BlurOffsets6;
uniform highp vec4 _BlurOffsets7;
uniform highp vec4 ormel_ShadowBlurParams;
uniform sampler2D _MainTex;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragData;
highp vec4 tap(highp vec2 uv, highp vec2 offset, highp float centreDepth, highp float reach) {
    highp vec4 s = texture(_MainTex, uv + offset * reach);
    // Samples across a depth edge would bleed one surface's shadow onto another.
    highp float w = step(abs(s.g - centreDepth), ormel_ShadowBlurParams.x);
    return vec4(s.r * w, w, 0.0, 0.0);
}
void main() {
    highp vec4 centre = texture(_MainTex, xlv_TEXCOORD0);
    // The radius shrinks with distance, as the softness fade asks.
    highp float reach = clamp(1.0 - centre.g * ormel_ShadowBlurParams.y, 0.0, 1.0);
    // A per-pixel rotation of the disc turns banding into noise.
    highp float angle = fract(sin(dot(xlv_TEXCOORD0, vec2(12.9898, 78.233))) * 43758.5453) * 6.2831853;
    highp mat2 turn = mat2(cos(angle), sin(angle), -sin(angle), cos(angle));
    highp vec4 sum = vec4(centre.r, 1.0, 0.0, 0.0);
    sum += tap(xlv_TEXCOORD0, turn * _BlurOffsets0.xy, centre.g, reach);
    sum += tap(xlv_TEXCOORD0, turn * _BlurOffsets1.xy, centre.g, reach);
    sum += tap(xlv_TEXCOORD0, turn * _BlurOffsets2.xy, centre.g, reach);
    sum += tap(xlv_TEXCOORD0, turn * _BlurOffsets3.xy, centre.g, reach);
    sum += tap(xlv_TEXCOORD0, turn * _BlurOffsets4.xy, centre.g, reach);
    sum += tap(xlv_TEXCOORD0, turn * _BlurOffsets5.xy, centre.g, reach);
    sum += tap(xlv_TEXCOORD0, turn * _BlurOffsets6.xy, centre.g, reach);
    sum += tap(xlv_TEXCOORD0, turn * _BlurOffsets7.xy, centre.g, reach);
    _glesFragData = vec4(sum.x / sum.y, centre.g, centre.b, centre.a);
}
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
}
