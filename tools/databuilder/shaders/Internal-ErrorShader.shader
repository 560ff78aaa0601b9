// What a shader that cannot run on the device draws with: everything in magenta, so that it
// shows. Its runtime shader stands in for every such shader.
Shader "Hidden/InternalErrorShader" {
	SubShader {
		Pass {
			Program "vp" {
				SubProgram "gles " {
					Bind "vertex" Vertex
					"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
void main() { gl_FragData[0] = vec4(1.0, 0.0, 1.0, 1.0); }
#endif
"
				}
				SubProgram "gles3 " {
					Bind "vertex" Vertex
					"!!GLES3#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
out mediump vec4 _glesFragData;
void main() { _glesFragData = vec4(1.0, 0.0, 1.0, 1.0); }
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
