// A camera's depth-normals texture, drawn with this shader as replacement: opaque objects write
// their view-space normal, stereographically projected into red and green, and their linear
// depth (0 at the camera, 1 at the far plane) in two bytes of blue and alpha.
Shader "Hidden/Camera-DepthNormalTexture" {
	SubShader {
		Tags { "RenderType" = "Opaque" }
		Pass {
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Bind "vertex" Vertex
					Bind "normal" Normal
					"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 glstate_matrix_invtrans_modelview0;
uniform highp vec4 _ProjectionParams;
varying highp vec4 xlv_DEPTHNORMAL;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	xlv_DEPTHNORMAL.xyz = normalize((glstate_matrix_invtrans_modelview0 * vec4(_glesNormal, 0.0)).xyz);
	xlv_DEPTHNORMAL.w = -(glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w;
}
#endif
#ifdef FRAGMENT
varying highp vec4 xlv_DEPTHNORMAL;
void main() {
	highp vec3 n = xlv_DEPTHNORMAL.xyz;
	highp vec2 normal = n.xy / (n.z + 1.0) / 1.7777 * 0.5 + 0.5;
	highp vec2 depth = fract(vec2(1.0, 255.0) * clamp(xlv_DEPTHNORMAL.w, 0.0, 0.999));
	depth.x -= depth.y / 255.0;
	gl_FragData[0] = vec4(normal, depth);
}
#endif
"
				}
				SubProgram "gles3 " {
					Bind "vertex" Vertex
					Bind "normal" Normal
					"!!GLES3#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 glstate_matrix_invtrans_modelview0;
uniform highp vec4 _ProjectionParams;
out highp vec4 xlv_DEPTHNORMAL;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	xlv_DEPTHNORMAL.xyz = normalize((glstate_matrix_invtrans_modelview0 * vec4(_glesNormal, 0.0)).xyz);
	xlv_DEPTHNORMAL.w = -(glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w;
}
#endif
#ifdef FRAGMENT
in highp vec4 xlv_DEPTHNORMAL;
out mediump vec4 _glesFragData;
void main() {
	highp vec3 n = xlv_DEPTHNORMAL.xyz;
	highp vec2 normal = n.xy / (n.z + 1.0) / 1.7777 * 0.5 + 0.5;
	highp vec2 depth = fract(vec2(1.0, 255.0) * clamp(xlv_DEPTHNORMAL.w, 0.0, 0.999));
	depth.x -= depth.y / 255.0;
	_glesFragData = vec4(normal, depth);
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
