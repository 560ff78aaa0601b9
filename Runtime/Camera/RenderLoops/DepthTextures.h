#pragma once
// The camera's depth and depth-normals textures drawn by replacement with the built-in depth
// shaders: the renderers a camera sees, and on the pre-pass path the objects the forward loop
// drew, which the pre-pass's own textures do not hold.

#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Core/Containers/DynamicArray.h"

class Camera;
class RenderTexture;
class Shader;

// "Hidden/Camera-DepthTexture" or, with normals, "Hidden/Camera-DepthNormalTexture", found by
// name when the device supports it; null otherwise.
Shader* FindCameraDepthShader(bool normals);

// Adds objects to the pre-pass path's textures: depth only in the transparent half when the
// device reads depth as a texture and the camera asks for depth, depth-normals when the
// camera asks for them. resetFlagsChoice prepares the camera again with its plain target
// flags, otherwise keeping the after-opaque image filters' target.
void AddDepthTexturesByReplacement(Camera& camera, RenderTexture* depthTexture, RenderTexture* depthNormalsTexture,
                                   const dynamic_array<RenderObjectData>& objects, bool depthTextureIsSeparate,
                                   bool opaqueHalf, bool resetFlagsChoice);
