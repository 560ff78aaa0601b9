// The mesh's device vertex buffer: made when a mesh with indices is first drawn, refilled with
// what changed, grown by the channels later draws ask for, and, for meshes scripts cannot
// read, the only copy of the geometry once the CPU copies are dropped.

#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshChannelMasks.h"

VBO* Mesh::GetSharedVBO(uint32_t channels)
{
    if (channels == 0)
        channels = 1u << kShaderChannelVertex;
    // Nothing on the CPU to refill it from.
    if (!m_IsReadable && !m_KeepVertices && m_VBO != nullptr)
        return m_VBO;
    if (m_IsDynamic && m_VBO != nullptr && m_VBO->IsVertexBufferLost())
        m_VerticesDirty = true;
    if ((channels & ~m_VBOChannels) != 0 || m_VerticesDirty || m_IndicesDirty)
        UpdateVBO(channels);
    return m_VBO;
}

void Mesh::UpdateVBO(uint32_t channels)
{
    if (m_IndexBuffer.empty())
    {
        if (m_VBO != nullptr)
        {
            if (GfxDevice* device = PeekGfxDevice())
                device->DeleteVBO(m_VBO);
            m_VBO = nullptr;
        }
        return;
    }
    GfxDevice* device = PeekGfxDevice();
    if (device == nullptr)
        return;
    if (m_VBO == nullptr)
    {
        m_VBO = device->CreateVBO();
        m_VBO->SetHiddenFromRuntimeStats(m_HiddenFromRuntimeStats);
    }

    const uint32_t all = channels | m_VBOChannels;
    if (m_VerticesDirty || all != m_VBOChannels)
    {
        if (m_IsDynamic)
            m_VBO->SetVertexStreamMode(0, kStreamModeDynamic);
        VertexBufferData vertices;
        FillVertexBufferData(vertices, all);
        m_VBO->UpdateVertexData(vertices);
    }
    if (m_IndicesDirty)
    {
        if (m_IsDynamic)
            m_VBO->SetIndicesDynamic(true);
        IndexBufferData indices;
        GetIndexBufferData(indices);
        m_VBO->UpdateIndexData(indices);
    }
    m_VerticesDirty = false;
    m_IndicesDirty = false;
    m_VBOChannels = all;
}

void Mesh::FillVertexBufferData(VertexBufferData& record, uint32_t channels)
{
    // Shaders that read colours get white ones; the mesh keeps them.
    if (m_VertexData.GetDataPtr() != nullptr && (channels & kColorChannel) != 0 &&
        !m_VertexData.HasChannel(kShaderChannelColor))
    {
        const uint32_t vertexCount = GetVertexCount();
        ResizeVertices(vertexCount, GetAvailableChannels() | kColorChannel);
        InitChannelsToDefault(0, vertexCount, kColorChannel);
    }

    std::memcpy(record.channels, m_VertexData.GetChannels(), sizeof(record.channels));
    std::memcpy(record.streams, m_VertexData.GetStreams(), sizeof(record.streams));
    // Shaders that read second texture coordinates read the first ones.
    const ChannelInfo& uv0 = record.channels[kShaderChannelTexCoord0];
    if (!record.channels[kShaderChannelTexCoord1].IsValid() && uv0.IsValid())
    {
        record.channels[kShaderChannelTexCoord1] = uv0;
        record.streams[uv0.stream].channelMask |= 1u << kShaderChannelTexCoord1;
    }
    record.buffer = m_VertexData.GetDataPtr();
    record.bufferSize = m_VertexData.GetDataSize();
    record.vertexCount = (int32_t)GetVertexCount();
}

void Mesh::GetIndexBufferData(IndexBufferData& record) const
{
    record.indices = m_IndexBuffer.empty() ? nullptr : reinterpret_cast<const uint16_t*>(m_IndexBuffer.data());
    record.count = (int32_t)(m_IndexBuffer.size() / sizeof(uint16_t));
    record.flags = 0;
    for (const SubMesh& subMesh : m_SubMeshes)
        if ((uint32_t)subMesh.topology < 32)
            record.flags |= 1u << subMesh.topology;
}

bool Mesh::UploadToVBO(uint32_t channels, VBO& buffer)
{
    if (m_IndexBuffer.empty())
        return false;
    VertexBufferData vertices;
    FillVertexBufferData(vertices, channels);
    buffer.UpdateVertexData(vertices);
    IndexBufferData indices;
    GetIndexBufferData(indices);
    buffer.UpdateIndexData(indices);
    return true;
}

void Mesh::UploadAfterLoad()
{
    UpdateVBO(GetAvailableChannels() | (m_KeepVertices ? 0 : kColorChannel));
    if (m_VBO == nullptr)
        return;
    // Draws read the buffer's own copies from now on; the vertex layout stays, so the count
    // and the channels remain readable.
    if (!m_KeepVertices && !m_VBO->HasNoVertexBufferObject())
    {
        m_VertexData.Deallocate();
        m_VBO->UnloadSourceVertices();
    }
    if (!m_KeepIndices && !m_VBO->HasNoIndexBufferObject())
        IndexContainer().swap(m_IndexBuffer);
}
