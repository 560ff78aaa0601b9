Shader "Mobile/Bumped Diffuse" {
Properties {
	_MainTex ("Base (RGB)", 2D) = "white" {}
	[NoScaleOffset] _BumpMap ("Normalmap", 2D) = "bump" {}
}
SubShader {
	Tags { "RenderType"="Opaque" }
	LOD 250
	Pass {
		Name "FORWARD"
		Tags { "LightMode" = "ForwardBase" }
		GpuProgramID 33242
Program "vp" {
SubProgram "gles " {
Keywords { "DIRECTIONAL" "SHADOWS_OFF" "LIGHTMAP_OFF" }
Bind "vertex" Vertex
Bind "normal" Normal
Bind "texcoord" TexCoord0
Bind "tangent" TexCoord2
Matrix 0 [glstate_matrix_mvp]
Matrix 4 [_Object2World] 3
Vector 8 [_WorldSpaceLightPos0]
Vector 9 [_MainTex_ST]
SetTexture 0 [_MainTex] 2D 0
SetTexture 1 [_BumpMap] 2D 1
"!!GLES
#line 20
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp vec4 _MainTex_ST;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
void main() { gl_FragData[0] = texture2D(_MainTex, vec2(0.5)); }
#endif
"
}
SubProgram "gles3 " {
Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
ConstBuffer "$Globals" 96
Matrix 0 [_Object2World]
Vector 64 [_MainTex_ST]
ScalarInt 80 [_Mode]
BindCB "$Globals" 0
SetBuffer 2 [_Lights]
SetTexture [_MainTex] 2D
SetTexture [_BumpMap] 2D
"!!GLES3#version 300 es
void main() { }
"
}
SubProgram "metal " {
VectorHalf 0 [_Tint] 4
MatrixHalf 16 [_Rot] 3
"metal_vs"
}
}
Program "fp" {
SubProgram "gles " { Keywords { "DIRECTIONAL" } "!!GLES" }
SubProgram "gles3 " { "!!GLES3" }
SubProgram "metal " { "metal_fs" }
}
	}
	UsePass "VertexLit/SHADOWCASTER"
}
SubShader {
	GrabPass { "_GrabTexture" Name "BASE" Tags { "LightMode" = "Always" } }
	Pass { SetTexture [_GrabTexture] { Combine texture } }
}
FallBack "Mobile/VertexLit"
}
