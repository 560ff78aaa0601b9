// The pre-pass loop's depth-normals texture: the base pass's view-space normals and the depth
// texture combined into the form "Hidden/Camera-DepthNormalTexture" draws (the normal projected
// stereographically into red and green, linear depth in two bytes of blue and alpha).
Shader "Hidden/Internal-CombineDepthNormals" {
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
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	highp vec3 n = texture2D(_CameraNormalsTexture, xlv_TEXCOORD0).xyz * 2.0 - 1.0;
	highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r + _ZBufferParams.y);
	highp vec2 normal = n.xy / (n.z + 1.0) / 1.7777 * 0.5 + 0.5;
	highp vec2 encoded = fract(vec2(1.0, 255.0) * clamp(depth, 0.0, 0.999));
	encoded.x -= encoded.y / 255.0;
	gl_FragData[0] = vec4(normal, encoded);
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
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragData;
void main() {
	highp vec3 n = texture(_CameraNormalsTexture, xlv_TEXCOORD0).xyz * 2.0 - 1.0;
	highp float depth = 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, xlv_TEXCOORD0).r + _ZBufferParams.y);
	highp vec2 normal = n.xy / (n.z + 1.0) / 1.7777 * 0.5 + 0.5;
	highp vec2 encoded = fract(vec2(1.0, 255.0) * clamp(depth, 0.0, 0.999));
	encoded.x -= encoded.y / 255.0;
	_glesFragData = vec4(normal, encoded);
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
