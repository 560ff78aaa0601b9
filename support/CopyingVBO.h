#pragma once
// A buffered vertex buffer that only keeps its CPU copy, as the devices' buffers do before
// they upload: UpdateVertexData copies every stream and remembers whether the data was
// taken. For tests, fuzz harnesses and benchmarks of the copy.

#include "Runtime/GfxDevice/VertexBuffer.h"

class CopyingVBO : public BufferedVBO
{
public:
    void UpdateVertexData(const VertexBufferData& data) override { accepted = CopyVertexData(data, kStreamFilterAllModes); }
    void UpdateIndexData(const IndexBufferData&) override {}
    void DrawVBO(const VertexChannelMap&, uint32_t, uint32_t, GfxPrimitiveType, uint32_t, uint32_t) override {}
    void DrawCustomIndexed(const VertexChannelMap&, const uint16_t*, uint32_t, GfxPrimitiveType, uint32_t, uint32_t,
                           uint32_t) override
    {
    }
    bool IsVertexBufferLost() const override { return false; }

    bool accepted = false;
};
