#pragma once
// A device's record of one mesh skinned on the GPU: the layout of the source vertices, the
// buffer the skinned vertices go to and how many bones move each vertex. The devices that
// skin on the GPU derive their own; the skinning caller sets the values through the setters
// before it hands the device source data, bone poses and skinning requests.

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class VBO;

class GPUSkinningInfo
{
public:
    GPUSkinningInfo() = default;
    virtual ~GPUSkinningInfo() = default;
    GPUSkinningInfo(const GPUSkinningInfo&) = delete;
    GPUSkinningInfo& operator=(const GPUSkinningInfo&) = delete;

    virtual int GetVertexCount() const { return m_VertexCount; }
    // Shader-channel bits: 1 vertex, 2 normal, 32 tangent.
    virtual uint32_t GetChannelMask() const { return m_ChannelMask; }
    // Bytes of one source vertex.
    virtual int GetStride() const { return m_Stride; }
    virtual VBO* GetDestVBO() const { return m_DestVBO; }
    virtual int GetBonesPerVertex() const { return m_BonesPerVertex; }
    virtual void SetVertexCount(int count) { m_VertexCount = count; }
    virtual void SetChannelMask(uint32_t mask) { m_ChannelMask = mask; }
    virtual void SetStride(int stride) { m_Stride = stride; }
    virtual void SetDestVBO(VBO* vbo) { m_DestVBO = vbo; }
    virtual void SetBonesPerVertex(int bones) { m_BonesPerVertex = bones; }

    virtual void UpdateSourceData(const void* vertices, const BoneInfluence* influences, bool force) = 0;
    virtual void UpdateSourceBones(int boneCount, const Matrix4x4f* poses) = 0;
    // Flush: the last mesh of the frame's batch.
    virtual void EnqueueSkin(bool flush) = 0;

protected:
    int m_VertexCount = 0;
    uint32_t m_ChannelMask = 0;
    int m_Stride = 0;
    VBO* m_DestVBO = nullptr;
    int m_BonesPerVertex = 4;
};
