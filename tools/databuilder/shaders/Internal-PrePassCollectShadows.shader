// The main directional light's shadows gathered into screen space: the quad's normals are the
// camera-space rays to the far plane, so each pixel's surface comes back from
// "_CameraDepthTexture", goes into the shadow map through "_World2Shadow" and is compared there
// (a native shadow map where the device has one, "SHADOWS_NATIVE", else a depth texture).
Shader "Hidden/Internal-PrePassCollectShadows" {
	SubShader {
		Pass {
			ZTest Always Cull Off ZWrite Off Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_RAY;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_TEXCOORD0 = _glesMultiTexCoord0.xy; xlv_RAY = _glesNormal; }
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2D _ShadowMapTexture;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_RAY;
void main() {
	// The ray reaches the far plane: linear depth (0 to 1) places the surface on it.
	highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r + _ZBufferParams.y);
	highp vec4 world = _CameraToWorld * vec4(xlv_RAY * depth, 1.0);
	highp vec4 coord = _World2Shadow * world;
	highp float lit = step(coord.z, texture2D(_ShadowMapTexture, coord.xy).r);
	// Red: the shadow term at the light's strength; green: the depth the blur compares.
	gl_FragData[0] = vec4(max(lit, _LightShadowData.x), depth, 1.0, 1.0);
}
#endif
"
				}
				SubProgram "gles3 " {
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					"!!GLES3#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
out highp vec3 xlv_RAY;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_TEXCOORD0 = _glesMultiTexCoord0.xy; xlv_RAY = _glesNormal; }
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2D _ShadowMapTexture;
in highp vec2 xlv_TEXCOORD0;
in highp vec3 xlv_RAY;
out mediump vec4 _glesFragData;
void main() {
	// The ray reaches the far plane: linear depth (0 to 1) places the surface on it.
	highp float depth = 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, xlv_TEXCOORD0).r + _ZBufferParams.y);
	highp vec4 world = _CameraToWorld * vec4(xlv_RAY * depth, 1.0);
	highp vec4 coord = _World2Shadow * world;
	highp float lit = step(coord.z, texture(_ShadowMapTexture, coord.xy).r);
	// Red: the shadow term at the light's strength; green: the depth the blur compares.
	_glesFragData = vec4(max(lit, _LightShadowData.x), depth, 1.0, 1.0);
}
#endif
"
				}
				SubProgram "gles " {
					Keywords { "SHADOWS_NATIVE" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_RAY;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_TEXCOORD0 = _glesMultiTexCoord0.xy; xlv_RAY = _glesNormal; }
#endif
#ifdef FRAGMENT
#extension GL_EXT_shadow_samplers : enable
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
#ifdef GL_EXT_shadow_samplers
uniform lowp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_RAY;
void main() {
	// The ray reaches the far plane: linear depth (0 to 1) places the surface on it.
	highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r + _ZBufferParams.y);
	highp vec4 world = _CameraToWorld * vec4(xlv_RAY * depth, 1.0);
	highp vec4 coord = _World2Shadow * world;
#ifdef GL_EXT_shadow_samplers
	highp float lit = shadow2DEXT(_ShadowMapTexture, coord.xyz);
#else
	highp float lit = step(coord.z, texture2D(_ShadowMapTexture, coord.xy).r);
#endif
	// Red: the shadow term at the light's strength; green: the depth the blur compares.
	gl_FragData[0] = vec4(max(lit, _LightShadowData.x), depth, 1.0, 1.0);
}
#endif
"
				}
				SubProgram "gles3 " {
					Keywords { "SHADOWS_NATIVE" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					"!!GLES3#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
out highp vec3 xlv_RAY;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_TEXCOORD0 = _glesMultiTexCoord0.xy; xlv_RAY = _glesNormal; }
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2DShadow _ShadowMapTexture;
in highp vec2 xlv_TEXCOORD0;
in highp vec3 xlv_RAY;
out mediump vec4 _glesFragData;
void main() {
	// The ray reaches the far plane: linear depth (0 to 1) places the surface on it.
	highp float depth = 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, xlv_TEXCOORD0).r + _ZBufferParams.y);
	highp vec4 world = _CameraToWorld * vec4(xlv_RAY * depth, 1.0);
	highp vec4 coord = _World2Shadow * world;
	highp float lit = texture(_ShadowMapTexture, coord.xyz);
	// Red: the shadow term at the light's strength; green: the depth the blur compares.
	_glesFragData = vec4(max(lit, _LightShadowData.x), depth, 1.0, 1.0);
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
	Fallback Off
}
