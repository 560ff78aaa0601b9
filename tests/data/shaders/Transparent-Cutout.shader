Shader "Transparent/Cutout/Stencilled" {
Properties {
	_Color ("Main Color", Color) = (1,1,1,1)
	_MainTex ("Base (RGB) Trans (A)", 2D) = "white" {}
	_Cutoff ("Alpha cutoff", Range(0,1)) = 0.5
	_Ref ("Stencil Ref", Float) = 1
	_Offsets ("Offsets", Vector) = (0, 0, 1, 1)
}
SubShader {
	Tags {"Queue"="AlphaTest" "IgnoreProjector"="True" "RenderType"="TransparentCutout"}
	LOD 200
	Stencil {
		Ref [_Ref]
		Comp Always
		Pass Replace
		ZFail Keep
		ReadMask 255
		WriteMask 255
	}
	Pass {
		AlphaTest Greater [_Cutoff]
		AlphaToMask On
		Blend SrcAlpha OneMinusSrcAlpha, One Zero
		BlendOp Add, Max
		ColorMaterial AmbientAndDiffuse
		Lighting On
		Material { Diffuse (1, 1, 1, 1) Ambient (1, 1, 1, 1) }
		Fog { Mode Exp2 Density 0.02 Range 1, 100 }
		SetTexture [_MainTex] { Combine texture * primary, texture * primary }
		SetTexture [_MainTex] { constantColor [_Color] Combine previous * constant DOUBLE, previous * constant }
	}
}
Fallback "Transparent/Cutout/VertexLit"
}
