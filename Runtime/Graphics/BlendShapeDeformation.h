#pragma once
// How blend-shape weights deform a skin job's vertices before the bones move them. A channel's
// frames are reached at their full weights, in ascending order: below the first a channel
// scales the first frame, between two it blends them, past the last it applies the last
// whole. A weight counts only above 0.0001, for channels and frames alike.
//
// Blend-shape data comes from files: frames, deltas and vertex indices that lie outside the
// data or the mesh are passed over, never read or written.

#include "Runtime/Graphics/BlendShapeData.h"

struct SkinJob;

// A weight at or below this does nothing.
constexpr float kBlendShapeWeightEpsilon = 0.0001f;

// Copies the job's source vertices (source stride x vertex count bytes) to out, then adds the
// deltas of the active channels in place.
void ApplyBlendShapes(const SkinJob& job, void* out);
// Adds the frame's deltas times weight (capped at 1; nothing at 0.0001 or less): positions,
// normals when the job and the frame have them, tangents' xyz when both have those as well.
void ApplyBlendShapeFrame(int frame, const BlendShapeData& data, const SkinJob& job, void* out, float weight);
