/*
 * Copies a job's source vertices to the output, then adds weighted deltas over that copy channel
 * by channel, so deltas from several channels that name the same vertex add up. ApplyBlendShapes
 * picks at most two frames for a channel and works out their weights; ApplyBlendShapeFrame caps
 * the weight, checks the ranges and walks the deltas. The frame function only adds, so its output
 * must already hold the copied vertices.
 */
#include "Runtime/Graphics/BlendShapeDeformation.h"

#include <cstring>

#include "Runtime/Graphics/SkinJob.h"

namespace
{
// The value is copied out and back because a target at an arbitrary stride and offset need not be
// aligned for a Vector3f.
void AddScaled(uint8_t* target, const Vector3f& delta, float weight)
{
    Vector3f value;
    std::memcpy(&value, target, sizeof(value));
    value += delta * weight;
    std::memcpy(target, &value, sizeof(value));
}

// The channel's frames lie inside the shapes and the full weights.
bool ChannelFramesValid(const MeshBlendShapeChannel& channel, const BlendShapeData& data)
{
    const size_t frames = data.shapes.size() < data.fullWeights.size() ? data.shapes.size() : data.fullWeights.size();
    // Subtracting only once the index is known to fit keeps the unsigned difference from wrapping:
    // with 5 frames, index 3 allows a count of 2 but not 3.
    return channel.frameIndex >= 0 && channel.frameCount > 0 && (size_t)channel.frameIndex <= frames &&
           (size_t)channel.frameCount <= frames - (size_t)channel.frameIndex;
}
} // namespace

void ApplyBlendShapeFrame(int frame, const BlendShapeData& data, const SkinJob& job, void* out, float weight)
{
    // Written so that a NaN weight does nothing either.
    if (!(weight > kBlendShapeWeightEpsilon))
        return;
    if (weight > 1.0f)
        weight = 1.0f;
    if (frame < 0 || (size_t)frame >= data.shapes.size())
        return;
    const MeshBlendShape& shape = data.shapes[frame];
    if (shape.firstVertex > data.vertices.size() || shape.vertexCount > data.vertices.size() - shape.firstVertex)
        return;
    const bool normals = job.hasNormals && shape.hasNormals;
    const bool tangents = normals && job.hasTangents && shape.hasTangents;
    uint8_t* vertices = static_cast<uint8_t*>(out);
    for (uint32_t i = 0; i < shape.vertexCount; ++i)
    {
        const BlendShapeVertex& delta = data.vertices[shape.firstVertex + i];
        if (delta.index >= (uint32_t)job.vertexCount)
            continue;
        uint8_t* vertex = vertices + (size_t)delta.index * job.sourceStride;
        AddScaled(vertex, delta.vertex, weight);
        if (normals)
            AddScaled(vertex + job.normalOffset, delta.normal, weight);
        if (tangents)
            AddScaled(vertex + job.tangentOffset, delta.tangent, weight);
    }
}

void ApplyBlendShapes(const SkinJob& job, void* out)
{
    std::memcpy(out, job.sourceVertices, (size_t)job.sourceStride * (size_t)job.vertexCount);
    const BlendShapeData& data = *job.blendShapeData;
    const int channelCount = job.activeBlendShapes < (int)data.channels.size() ? job.activeBlendShapes
                                                                                : (int)data.channels.size();
    const float* full = data.fullWeights.data();
    for (int i = 0; i < channelCount; ++i)
    {
        const float weight = job.blendWeights[i];
        const MeshBlendShapeChannel& channel = data.channels[i];
        if (!(weight > kBlendShapeWeightEpsilon) || !ChannelFramesValid(channel, data))
            continue;
        const int first = channel.frameIndex;
        const int count = channel.frameCount;
        if (weight < full[first] || count == 1)
        {
            // Also taken by a lone frame past its full weight: 150 over 100 gives 1.5, which the
            // callee caps at 1.
            ApplyBlendShapeFrame(first, data, job, out, weight / full[first]);
            continue;
        }
        // The frames after the first whose full weight lies below the weight, at most count - 2:
        // the weight falls between frame lo and the next.
        int below = 0;
        while (below < count - 2 && full[first + below + 1] < weight)
            ++below;
        const int lo = first + below;
        const int hi = lo + 1;
        // With full weights 30, 60 and 100, a weight of 70 gives lo = 1 and t = 0.25: 0.75 of that
        // frame and 0.25 of the next. At 120, t is 1.5, so the lower frame's -0.5 does nothing and
        // the last is capped at 1.
        const float t = (weight - full[lo]) / (full[hi] - full[lo]);
        ApplyBlendShapeFrame(lo, data, job, out, 1.0f - t);
        ApplyBlendShapeFrame(hi, data, job, out, t);
    }
}
