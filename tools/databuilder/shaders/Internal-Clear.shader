// Clearing part of a render target by drawing a quad: the pass of index (colour 1 | depth 2 |
// stencil 4) writes the colour of the quad's vertices, its depth, and zero into the stencil,
// as the clear flags ask.
Shader "Hidden/InternalClear" {
	SubShader {
		ZTest Always Cull Off Lighting Off
		// 0: nothing.
		Pass {
			ColorMask 0 ZWrite Off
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
varying lowp vec4 xlv_COLOR;
void main() { gl_FragData[0] = xlv_COLOR; }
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
in lowp vec4 xlv_COLOR;
out mediump vec4 _glesFragData;
void main() { _glesFragData = xlv_COLOR; }
#endif
"
				}
			}
			Program "fp" {
				SubProgram "gles " { "!!GLES" }
				SubProgram "gles3 " { "!!GLES3" }
			}
		}
		// 1: colour.
		Pass {
			ColorMask RGBA ZWrite Off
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
varying lowp vec4 xlv_COLOR;
void main() { gl_FragData[0] = xlv_COLOR; }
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
in lowp vec4 xlv_COLOR;
out mediump vec4 _glesFragData;
void main() { _glesFragData = xlv_COLOR; }
#endif
"
				}
			}
			Program "fp" {
				SubProgram "gles " { "!!GLES" }
				SubProgram "gles3 " { "!!GLES3" }
			}
		}
		// 2: depth.
		Pass {
			ColorMask 0 ZWrite On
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
varying lowp vec4 xlv_COLOR;
void main() { gl_FragData[0] = xlv_COLOR; }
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
in lowp vec4 xlv_COLOR;
out mediump vec4 _glesFragData;
void main() { _glesFragData = xlv_COLOR; }
#endif
"
				}
			}
			Program "fp" {
				SubProgram "gles " { "!!GLES" }
				SubProgram "gles3 " { "!!GLES3" }
			}
		}
		// 3: colour, depth.
		Pass {
			ColorMask RGBA ZWrite On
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
varying lowp vec4 xlv_COLOR;
void main() { gl_FragData[0] = xlv_COLOR; }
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
in lowp vec4 xlv_COLOR;
out mediump vec4 _glesFragData;
void main() { _glesFragData = xlv_COLOR; }
#endif
"
				}
			}
			Program "fp" {
				SubProgram "gles " { "!!GLES" }
				SubProgram "gles3 " { "!!GLES3" }
			}
		}
		// 4: stencil.
		Pass {
			ColorMask 0 ZWrite Off
			Stencil { Ref 0 Comp Always Pass Zero }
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
varying lowp vec4 xlv_COLOR;
void main() { gl_FragData[0] = xlv_COLOR; }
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
in lowp vec4 xlv_COLOR;
out mediump vec4 _glesFragData;
void main() { _glesFragData = xlv_COLOR; }
#endif
"
				}
			}
			Program "fp" {
				SubProgram "gles " { "!!GLES" }
				SubProgram "gles3 " { "!!GLES3" }
			}
		}
		// 5: colour, stencil.
		Pass {
			ColorMask RGBA ZWrite Off
			Stencil { Ref 0 Comp Always Pass Zero }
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
varying lowp vec4 xlv_COLOR;
void main() { gl_FragData[0] = xlv_COLOR; }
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
in lowp vec4 xlv_COLOR;
out mediump vec4 _glesFragData;
void main() { _glesFragData = xlv_COLOR; }
#endif
"
				}
			}
			Program "fp" {
				SubProgram "gles " { "!!GLES" }
				SubProgram "gles3 " { "!!GLES3" }
			}
		}
		// 6: depth, stencil.
		Pass {
			ColorMask 0 ZWrite On
			Stencil { Ref 0 Comp Always Pass Zero }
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
varying lowp vec4 xlv_COLOR;
void main() { gl_FragData[0] = xlv_COLOR; }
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
in lowp vec4 xlv_COLOR;
out mediump vec4 _glesFragData;
void main() { _glesFragData = xlv_COLOR; }
#endif
"
				}
			}
			Program "fp" {
				SubProgram "gles " { "!!GLES" }
				SubProgram "gles3 " { "!!GLES3" }
			}
		}
		// 7: colour, depth, stencil.
		Pass {
			ColorMask RGBA ZWrite On
			Stencil { Ref 0 Comp Always Pass Zero }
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
varying lowp vec4 xlv_COLOR;
void main() { gl_FragData[0] = xlv_COLOR; }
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
in lowp vec4 xlv_COLOR;
out mediump vec4 _glesFragData;
void main() { _glesFragData = xlv_COLOR; }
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
