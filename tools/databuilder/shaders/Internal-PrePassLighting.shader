// The pre-pass loop's lighting: each light's shape drawn over the pixels it may light, which
// rebuilds the surface from "_CameraDepthTexture" and the view-space normals of
// "_CameraNormalsTexture" and adds the light's diffuse term to the light buffer. Pass 0 (LDR)
// multiplies exp2(-light) into a buffer cleared to white, so that -log2 of the buffer is the sum
// of the lights; pass 1 (HDR) adds the light itself to a buffer cleared to black. Directional,
// point and spot lights (the spot through its cookie) have variants; the main directional light
// reads its collected screen-space shadows. The loop sets the stencil, cull and depth states.
Shader "Hidden/Internal-PrePassLighting" {
	SubShader {
		Pass {
			ZWrite Off Fog { Mode Off }
			Blend DstColor Zero
			Program "vp" {
				SubProgram "gles " {
					Keywords { "DIRECTIONAL" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	xlv_SCREEN = gl_Position;
	// The camera's own axes (z forward): a volume's point seen from the camera, or the quad's
	// corner ray the engine hands over as its normal.
	highp vec3 seen = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
	xlv_RAY = mix(seen, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
void main() {
	highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
	// The surface this pixel shows, from the depth the base pass left: linear depth along the
	// ray through the pixel to the far plane.
	highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
	highp vec3 local = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z) * depth;
	highp vec3 world = (_CameraToWorld * vec4(local, 1.0)).xyz;
	// The base pass's normal is in view space (z towards the viewer).
	highp vec3 viewNormal = texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
	highp vec3 normal = normalize((_CameraToWorld * vec4(viewNormal.xy, -viewNormal.z, 0.0)).xyz);
	highp vec3 towards = -_LightDir.xyz;
	highp float atten = 1.0;
	highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, towards)) * atten);
	// Multiplied into the buffer: the product of the lights' terms encodes their sum.
	gl_FragData[0] = vec4(exp2(-light), 1.0);
}
#endif
"
				}
				SubProgram "gles3 " {
					Keywords { "DIRECTIONAL" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					"!!GLES3#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
out highp vec4 xlv_SCREEN;
out highp vec3 xlv_RAY;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	xlv_SCREEN = gl_Position;
	// The camera's own axes (z forward): a volume's point seen from the camera, or the quad's
	// corner ray the engine hands over as its normal.
	highp vec3 seen = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
	xlv_RAY = mix(seen, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
in highp vec4 xlv_SCREEN;
in highp vec3 xlv_RAY;
out mediump vec4 _glesFragData;
void main() {
	highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
	// The surface this pixel shows, from the depth the base pass left: linear depth along the
	// ray through the pixel to the far plane.
	highp float depth = 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y);
	highp vec3 local = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z) * depth;
	highp vec3 world = (_CameraToWorld * vec4(local, 1.0)).xyz;
	// The base pass's normal is in view space (z towards the viewer).
	highp vec3 viewNormal = texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
	highp vec3 normal = normalize((_CameraToWorld * vec4(viewNormal.xy, -viewNormal.z, 0.0)).xyz);
	highp vec3 towards = -_LightDir.xyz;
	highp float atten = 1.0;
	highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, towards)) * atten);
	// Multiplied into the buffer: the product of the lights' terms encodes their sum.
	_glesFragData = vec4(exp2(-light), 1.0);
}
#endif
"
				}
				SubProgram "gles " {
					Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	xlv_SCREEN = gl_Position;
	// The camera's own axes (z forward): a volume's point seen from the camera, or the quad's
	// corner ray the engine hands over as its normal.
	highp vec3 seen = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
	xlv_RAY = mix(seen, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
uniform highp vec4 ormel_ShadowFadeCenterAndType;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
void main() {
	highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
	// The surface this pixel shows, from the depth the base pass left: linear depth along the
	// ray through the pixel to the far plane.
	highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
	highp vec3 local = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z) * depth;
	highp vec3 world = (_CameraToWorld * vec4(local, 1.0)).xyz;
	// The base pass's normal is in view space (z towards the viewer).
	highp vec3 viewNormal = texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
	highp vec3 normal = normalize((_CameraToWorld * vec4(viewNormal.xy, -viewNormal.z, 0.0)).xyz);
	highp vec3 towards = -_LightDir.xyz;
	highp float atten = 1.0;
	// The collected shadow, fading out towards the shadow distance.
	highp float fromCentre = mix(local.z, distance(world, ormel_ShadowFadeCenterAndType.xyz), ormel_ShadowFadeCenterAndType.w);
	highp float fade = clamp(fromCentre * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
	atten *= clamp(texture2D(_ShadowMapTexture, uv).r + fade, 0.0, 1.0);
	highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, towards)) * atten);
	// Multiplied into the buffer: the product of the lights' terms encodes their sum.
	gl_FragData[0] = vec4(exp2(-light), 1.0);
}
#endif
"
				}
				SubProgram "gles3 " {
					Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					"!!GLES3#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
out highp vec4 xlv_SCREEN;
out highp vec3 xlv_RAY;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	xlv_SCREEN = gl_Position;
	// The camera's own axes (z forward): a volume's point seen from the camera, or the quad's
	// corner ray the engine hands over as its normal.
	highp vec3 seen = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
	xlv_RAY = mix(seen, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
uniform highp vec4 ormel_ShadowFadeCenterAndType;
in highp vec4 xlv_SCREEN;
in highp vec3 xlv_RAY;
out mediump vec4 _glesFragData;
void main() {
	highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
	// The surface this pixel shows, from the depth the base pass left: linear depth along the
	// ray through the pixel to the far plane.
	highp float depth = 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y);
	highp vec3 local = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z) * depth;
	highp vec3 world = (_CameraToWorld * vec4(local, 1.0)).xyz;
	// The base pass's normal is in view space (z towards the viewer).
	highp vec3 viewNormal = texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
	highp vec3 normal = normalize((_CameraToWorld * vec4(viewNormal.xy, -viewNormal.z, 0.0)).xyz);
	highp vec3 towards = -_LightDir.xyz;
	highp float atten = 1.0;
	// The collected shadow, fading out towards the shadow distance.
	highp float fromCentre = mix(local.z, distance(world, ormel_ShadowFadeCenterAndType.xyz), ormel_ShadowFadeCenterAndType.w);
	highp float fade = clamp(fromCentre * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
	atten *= clamp(texture(_ShadowMapTexture, uv).r + fade, 0.0, 1.0);
	highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, towards)) * atten);
	// Multiplied into the buffer: the product of the lights' terms encodes their sum.
	_glesFragData = vec4(exp2(-light), 1.0);
}
#endif
"
				}
				SubProgram "gles " {
					Keywords { "POINT" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	xlv_SCREEN = gl_Position;
	// The camera's own axes (z forward): a volume's point seen from the camera, or the quad's
	// corner ray the engine hands over as its normal.
	highp vec3 seen = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
	xlv_RAY = mix(seen, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp sampler2D _LightTextureB0;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
void main() {
	highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
	// The surface this pixel shows, from the depth the base pass left: linear depth along the
	// ray through the pixel to the far plane.
	highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
	highp vec3 local = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z) * depth;
	highp vec3 world = (_CameraToWorld * vec4(local, 1.0)).xyz;
	// The base pass's normal is in view space (z towards the viewer).
	highp vec3 viewNormal = texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
	highp vec3 normal = normalize((_CameraToWorld * vec4(viewNormal.xy, -viewNormal.z, 0.0)).xyz);
	highp vec3 towards = _LightPos.xyz - world;
	highp float distanceSquared = dot(towards, towards);
	towards *= inversesqrt(distanceSquared);
	// The falloff by the squared distance over the squared range.
	highp float atten = texture2D(_LightTextureB0, vec2(distanceSquared * _LightPos.w, 0.5)).a;
	highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, towards)) * atten);
	// Multiplied into the buffer: the product of the lights' terms encodes their sum.
	gl_FragData[0] = vec4(exp2(-light), 1.0);
}
#endif
"
				}
				SubProgram "gles3 " {
					Keywords { "POINT" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					"!!GLES3#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
out highp vec4 xlv_SCREEN;
out highp vec3 xlv_RAY;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	xlv_SCREEN = gl_Position;
	// The camera's own axes (z forward): a volume's point seen from the camera, or the quad's
	// corner ray the engine hands over as its normal.
	highp vec3 seen = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
	xlv_RAY = mix(seen, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp sampler2D _LightTextureB0;
in highp vec4 xlv_SCREEN;
in highp vec3 xlv_RAY;
out mediump vec4 _glesFragData;
void main() {
	highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
	// The surface this pixel shows, from the depth the base pass left: linear depth along the
	// ray through the pixel to the far plane.
	highp float depth = 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y);
	highp vec3 local = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z) * depth;
	highp vec3 world = (_CameraToWorld * vec4(local, 1.0)).xyz;
	// The base pass's normal is in view space (z towards the viewer).
	highp vec3 viewNormal = texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
	highp vec3 normal = normalize((_CameraToWorld * vec4(viewNormal.xy, -viewNormal.z, 0.0)).xyz);
	highp vec3 towards = _LightPos.xyz - world;
	highp float distanceSquared = dot(towards, towards);
	towards *= inversesqrt(distanceSquared);
	// The falloff by the squared distance over the squared range.
	highp float atten = texture(_LightTextureB0, vec2(distanceSquared * _LightPos.w, 0.5)).a;
	highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, towards)) * atten);
	// Multiplied into the buffer: the product of the lights' terms encodes their sum.
	_glesFragData = vec4(exp2(-light), 1.0);
}
#endif
"
				}
				SubProgram "gles " {
					Keywords { "SPOT" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	xlv_SCREEN = gl_Position;
	// The camera's own axes (z forward): a volume's point seen from the camera, or the quad's
	// corner ray the engine hands over as its normal.
	highp vec3 seen = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
	xlv_RAY = mix(seen, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp sampler2D _LightTextureB0;
uniform highp mat4 _LightMatrix0;
uniform highp sampler2D _LightTexture0;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
void main() {
	highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
	// The surface this pixel shows, from the depth the base pass left: linear depth along the
	// ray through the pixel to the far plane.
	highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
	highp vec3 local = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z) * depth;
	highp vec3 world = (_CameraToWorld * vec4(local, 1.0)).xyz;
	// The base pass's normal is in view space (z towards the viewer).
	highp vec3 viewNormal = texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
	highp vec3 normal = normalize((_CameraToWorld * vec4(viewNormal.xy, -viewNormal.z, 0.0)).xyz);
	highp vec3 towards = _LightPos.xyz - world;
	highp float distanceSquared = dot(towards, towards);
	towards *= inversesqrt(distanceSquared);
	// The falloff by the squared distance over the squared range.
	highp float atten = texture2D(_LightTextureB0, vec2(distanceSquared * _LightPos.w, 0.5)).a;
	highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
	atten *= texture2D(_LightTexture0, cookie.xy / cookie.w).a;
	highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, towards)) * atten);
	// Multiplied into the buffer: the product of the lights' terms encodes their sum.
	gl_FragData[0] = vec4(exp2(-light), 1.0);
}
#endif
"
				}
				SubProgram "gles3 " {
					Keywords { "SPOT" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					"!!GLES3#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
out highp vec4 xlv_SCREEN;
out highp vec3 xlv_RAY;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	xlv_SCREEN = gl_Position;
	// The camera's own axes (z forward): a volume's point seen from the camera, or the quad's
	// corner ray the engine hands over as its normal.
	highp vec3 seen = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
	xlv_RAY = mix(seen, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp sampler2D _LightTextureB0;
uniform highp mat4 _LightMatrix0;
uniform highp sampler2D _LightTexture0;
in highp vec4 xlv_SCREEN;
in highp vec3 xlv_RAY;
out mediump vec4 _glesFragData;
void main() {
	highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
	// The surface this pixel shows, from the depth the base pass left: linear depth along the
	// ray through the pixel to the far plane.
	highp float depth = 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y);
	highp vec3 local = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z) * depth;
	highp vec3 world = (_CameraToWorld * vec4(local, 1.0)).xyz;
	// The base pass's normal is in view space (z towards the viewer).
	highp vec3 viewNormal = texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
	highp vec3 normal = normalize((_CameraToWorld * vec4(viewNormal.xy, -viewNormal.z, 0.0)).xyz);
	highp vec3 towards = _LightPos.xyz - world;
	highp float distanceSquared = dot(towards, towards);
	towards *= inversesqrt(distanceSquared);
	// The falloff by the squared distance over the squared range.
	highp float atten = texture(_LightTextureB0, vec2(distanceSquared * _LightPos.w, 0.5)).a;
	highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
	atten *= texture(_LightTexture0, cookie.xy / cookie.w).a;
	highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, towards)) * atten);
	// Multiplied into the buffer: the product of the lights' terms encodes their sum.
	_glesFragData = vec4(exp2(-light), 1.0);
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
		Pass {
			ZWrite Off Fog { Mode Off }
			Blend One One
			Program "vp" {
				SubProgram "gles " {
					Keywords { "DIRECTIONAL" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	xlv_SCREEN = gl_Position;
	// The camera's own axes (z forward): a volume's point seen from the camera, or the quad's
	// corner ray the engine hands over as its normal.
	highp vec3 seen = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
	xlv_RAY = mix(seen, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
void main() {
	highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
	// The surface this pixel shows, from the depth the base pass left: linear depth along the
	// ray through the pixel to the far plane.
	highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
	highp vec3 local = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z) * depth;
	highp vec3 world = (_CameraToWorld * vec4(local, 1.0)).xyz;
	// The base pass's normal is in view space (z towards the viewer).
	highp vec3 viewNormal = texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
	highp vec3 normal = normalize((_CameraToWorld * vec4(viewNormal.xy, -viewNormal.z, 0.0)).xyz);
	highp vec3 towards = -_LightDir.xyz;
	highp float atten = 1.0;
	highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, towards)) * atten);
	gl_FragData[0] = vec4(light, 0.0);
}
#endif
"
				}
				SubProgram "gles3 " {
					Keywords { "DIRECTIONAL" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					"!!GLES3#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
out highp vec4 xlv_SCREEN;
out highp vec3 xlv_RAY;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	xlv_SCREEN = gl_Position;
	// The camera's own axes (z forward): a volume's point seen from the camera, or the quad's
	// corner ray the engine hands over as its normal.
	highp vec3 seen = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
	xlv_RAY = mix(seen, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
in highp vec4 xlv_SCREEN;
in highp vec3 xlv_RAY;
out mediump vec4 _glesFragData;
void main() {
	highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
	// The surface this pixel shows, from the depth the base pass left: linear depth along the
	// ray through the pixel to the far plane.
	highp float depth = 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y);
	highp vec3 local = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z) * depth;
	highp vec3 world = (_CameraToWorld * vec4(local, 1.0)).xyz;
	// The base pass's normal is in view space (z towards the viewer).
	highp vec3 viewNormal = texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
	highp vec3 normal = normalize((_CameraToWorld * vec4(viewNormal.xy, -viewNormal.z, 0.0)).xyz);
	highp vec3 towards = -_LightDir.xyz;
	highp float atten = 1.0;
	highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, towards)) * atten);
	_glesFragData = vec4(light, 0.0);
}
#endif
"
				}
				SubProgram "gles " {
					Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	xlv_SCREEN = gl_Position;
	// The camera's own axes (z forward): a volume's point seen from the camera, or the quad's
	// corner ray the engine hands over as its normal.
	highp vec3 seen = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
	xlv_RAY = mix(seen, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
uniform highp vec4 ormel_ShadowFadeCenterAndType;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
void main() {
	highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
	// The surface this pixel shows, from the depth the base pass left: linear depth along the
	// ray through the pixel to the far plane.
	highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
	highp vec3 local = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z) * depth;
	highp vec3 world = (_CameraToWorld * vec4(local, 1.0)).xyz;
	// The base pass's normal is in view space (z towards the viewer).
	highp vec3 viewNormal = texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
	highp vec3 normal = normalize((_CameraToWorld * vec4(viewNormal.xy, -viewNormal.z, 0.0)).xyz);
	highp vec3 towards = -_LightDir.xyz;
	highp float atten = 1.0;
	// The collected shadow, fading out towards the shadow distance.
	highp float fromCentre = mix(local.z, distance(world, ormel_ShadowFadeCenterAndType.xyz), ormel_ShadowFadeCenterAndType.w);
	highp float fade = clamp(fromCentre * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
	atten *= clamp(texture2D(_ShadowMapTexture, uv).r + fade, 0.0, 1.0);
	highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, towards)) * atten);
	gl_FragData[0] = vec4(light, 0.0);
}
#endif
"
				}
				SubProgram "gles3 " {
					Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					"!!GLES3#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
out highp vec4 xlv_SCREEN;
out highp vec3 xlv_RAY;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	xlv_SCREEN = gl_Position;
	// The camera's own axes (z forward): a volume's point seen from the camera, or the quad's
	// corner ray the engine hands over as its normal.
	highp vec3 seen = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
	xlv_RAY = mix(seen, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
uniform highp vec4 ormel_ShadowFadeCenterAndType;
in highp vec4 xlv_SCREEN;
in highp vec3 xlv_RAY;
out mediump vec4 _glesFragData;
void main() {
	highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
	// The surface this pixel shows, from the depth the base pass left: linear depth along the
	// ray through the pixel to the far plane.
	highp float depth = 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y);
	highp vec3 local = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z) * depth;
	highp vec3 world = (_CameraToWorld * vec4(local, 1.0)).xyz;
	// The base pass's normal is in view space (z towards the viewer).
	highp vec3 viewNormal = texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
	highp vec3 normal = normalize((_CameraToWorld * vec4(viewNormal.xy, -viewNormal.z, 0.0)).xyz);
	highp vec3 towards = -_LightDir.xyz;
	highp float atten = 1.0;
	// The collected shadow, fading out towards the shadow distance.
	highp float fromCentre = mix(local.z, distance(world, ormel_ShadowFadeCenterAndType.xyz), ormel_ShadowFadeCenterAndType.w);
	highp float fade = clamp(fromCentre * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0);
	atten *= clamp(texture(_ShadowMapTexture, uv).r + fade, 0.0, 1.0);
	highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, towards)) * atten);
	_glesFragData = vec4(light, 0.0);
}
#endif
"
				}
				SubProgram "gles " {
					Keywords { "POINT" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	xlv_SCREEN = gl_Position;
	// The camera's own axes (z forward): a volume's point seen from the camera, or the quad's
	// corner ray the engine hands over as its normal.
	highp vec3 seen = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
	xlv_RAY = mix(seen, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp sampler2D _LightTextureB0;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
void main() {
	highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
	// The surface this pixel shows, from the depth the base pass left: linear depth along the
	// ray through the pixel to the far plane.
	highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
	highp vec3 local = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z) * depth;
	highp vec3 world = (_CameraToWorld * vec4(local, 1.0)).xyz;
	// The base pass's normal is in view space (z towards the viewer).
	highp vec3 viewNormal = texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
	highp vec3 normal = normalize((_CameraToWorld * vec4(viewNormal.xy, -viewNormal.z, 0.0)).xyz);
	highp vec3 towards = _LightPos.xyz - world;
	highp float distanceSquared = dot(towards, towards);
	towards *= inversesqrt(distanceSquared);
	// The falloff by the squared distance over the squared range.
	highp float atten = texture2D(_LightTextureB0, vec2(distanceSquared * _LightPos.w, 0.5)).a;
	highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, towards)) * atten);
	gl_FragData[0] = vec4(light, 0.0);
}
#endif
"
				}
				SubProgram "gles3 " {
					Keywords { "POINT" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					"!!GLES3#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
out highp vec4 xlv_SCREEN;
out highp vec3 xlv_RAY;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	xlv_SCREEN = gl_Position;
	// The camera's own axes (z forward): a volume's point seen from the camera, or the quad's
	// corner ray the engine hands over as its normal.
	highp vec3 seen = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
	xlv_RAY = mix(seen, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp sampler2D _LightTextureB0;
in highp vec4 xlv_SCREEN;
in highp vec3 xlv_RAY;
out mediump vec4 _glesFragData;
void main() {
	highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
	// The surface this pixel shows, from the depth the base pass left: linear depth along the
	// ray through the pixel to the far plane.
	highp float depth = 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y);
	highp vec3 local = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z) * depth;
	highp vec3 world = (_CameraToWorld * vec4(local, 1.0)).xyz;
	// The base pass's normal is in view space (z towards the viewer).
	highp vec3 viewNormal = texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
	highp vec3 normal = normalize((_CameraToWorld * vec4(viewNormal.xy, -viewNormal.z, 0.0)).xyz);
	highp vec3 towards = _LightPos.xyz - world;
	highp float distanceSquared = dot(towards, towards);
	towards *= inversesqrt(distanceSquared);
	// The falloff by the squared distance over the squared range.
	highp float atten = texture(_LightTextureB0, vec2(distanceSquared * _LightPos.w, 0.5)).a;
	highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, towards)) * atten);
	_glesFragData = vec4(light, 0.0);
}
#endif
"
				}
				SubProgram "gles " {
					Keywords { "SPOT" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	xlv_SCREEN = gl_Position;
	// The camera's own axes (z forward): a volume's point seen from the camera, or the quad's
	// corner ray the engine hands over as its normal.
	highp vec3 seen = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
	xlv_RAY = mix(seen, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp sampler2D _LightTextureB0;
uniform highp mat4 _LightMatrix0;
uniform highp sampler2D _LightTexture0;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
void main() {
	highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
	// The surface this pixel shows, from the depth the base pass left: linear depth along the
	// ray through the pixel to the far plane.
	highp float depth = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).r + _ZBufferParams.y);
	highp vec3 local = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z) * depth;
	highp vec3 world = (_CameraToWorld * vec4(local, 1.0)).xyz;
	// The base pass's normal is in view space (z towards the viewer).
	highp vec3 viewNormal = texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
	highp vec3 normal = normalize((_CameraToWorld * vec4(viewNormal.xy, -viewNormal.z, 0.0)).xyz);
	highp vec3 towards = _LightPos.xyz - world;
	highp float distanceSquared = dot(towards, towards);
	towards *= inversesqrt(distanceSquared);
	// The falloff by the squared distance over the squared range.
	highp float atten = texture2D(_LightTextureB0, vec2(distanceSquared * _LightPos.w, 0.5)).a;
	highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
	atten *= texture2D(_LightTexture0, cookie.xy / cookie.w).a;
	highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, towards)) * atten);
	gl_FragData[0] = vec4(light, 0.0);
}
#endif
"
				}
				SubProgram "gles3 " {
					Keywords { "SPOT" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					"!!GLES3#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
out highp vec4 xlv_SCREEN;
out highp vec3 xlv_RAY;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	xlv_SCREEN = gl_Position;
	// The camera's own axes (z forward): a volume's point seen from the camera, or the quad's
	// corner ray the engine hands over as its normal.
	highp vec3 seen = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3(1.0, 1.0, -1.0);
	xlv_RAY = mix(seen, _glesNormal, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp sampler2D _LightTextureB0;
uniform highp mat4 _LightMatrix0;
uniform highp sampler2D _LightTexture0;
in highp vec4 xlv_SCREEN;
in highp vec3 xlv_RAY;
out mediump vec4 _glesFragData;
void main() {
	highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
	// The surface this pixel shows, from the depth the base pass left: linear depth along the
	// ray through the pixel to the far plane.
	highp float depth = 1.0 / (_ZBufferParams.x * texture(_CameraDepthTexture, uv).r + _ZBufferParams.y);
	highp vec3 local = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z) * depth;
	highp vec3 world = (_CameraToWorld * vec4(local, 1.0)).xyz;
	// The base pass's normal is in view space (z towards the viewer).
	highp vec3 viewNormal = texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
	highp vec3 normal = normalize((_CameraToWorld * vec4(viewNormal.xy, -viewNormal.z, 0.0)).xyz);
	highp vec3 towards = _LightPos.xyz - world;
	highp float distanceSquared = dot(towards, towards);
	towards *= inversesqrt(distanceSquared);
	// The falloff by the squared distance over the squared range.
	highp float atten = texture(_LightTextureB0, vec2(distanceSquared * _LightPos.w, 0.5)).a;
	highp vec4 cookie = _LightMatrix0 * vec4(world, 1.0);
	atten *= texture(_LightTexture0, cookie.xy / cookie.w).a;
	highp vec3 light = _LightColor.rgb * (max(0.0, dot(normal, towards)) * atten);
	_glesFragData = vec4(light, 0.0);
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
