Shader "Hidden/InternalClear" {
	SubShader {
		ZTest Always Cull Off
		Pass {
			// Colour only.
			ColorMask RGBA ZWrite Off
			Program "vp" {
				SubProgram "gles " {
					Bind "vertex" Vertex
					Bind "color" Color
					"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
varying lowp vec4 xlv_COLOR;
void main() { gl_Position = _glesVertex; xlv_COLOR = _glesColor; }
#endif
#ifdef FRAGMENT
varying lowp vec4 xlv_COLOR;
void main() { gl_FragData[0] = xlv_COLOR; }
#endif
"
				}
			}
			Program "fp" { SubProgram "gles " { "!!GLES" } }
		}
		Pass {
			/* Depth only: the colour stays. */
			ColorMask 0 ZWrite On
			BindChannels { Bind "vertex", vertex }
		}
	}
}
