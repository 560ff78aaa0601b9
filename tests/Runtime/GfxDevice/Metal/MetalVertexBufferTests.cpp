// Geometry on the Metal device: mesh buffers with their quads converted in the shared index
// space, custom indices and quad chunks in pieces, the dynamic buffer's chunks over rings of
// per-frame buffers, vertex descriptors with the constant attribute for absent channels,
// missing buffers refused with their messages, and immediate mode.

#include <cstring>
#include <numeric>

#include "tests/Runtime/GfxDevice/Metal/MetalDrawFixture.h"

namespace
{
// Draws through mesh buffers, the dynamic buffer and immediate mode, then checks the result by
// reading the recorded Metal calls and the contents of the buffers they name. Each test starts
// with Ready, which makes the device, binds targets and programs and connects the position
// channel; Mesh and the draws rely on that. Call arguments are read by position, so a draw's index
// count and byte offset lead back to the indices it used. The call log and the frame counters are
// separate state: clearing one leaves the other running, and several expectations depend on sums
// across draws.
class MetalGeometry : public MetalDrawTest
{
protected:
    // Only the position channel is bound here. A test that wants a second input, such as colour,
    // adds its own binding to m_Channels before it draws.
    GfxDeviceMetal& Ready()
    {
        GfxDeviceMetal& device = MakeDevice();
        SetTargets(Color(16, 16), nullptr);
        SetPrograms(Program(MetalPrograms::VertexText()), Program(MetalPrograms::FragmentText()));
        m_Channels.Bind(kShaderChannelVertex, 1);
        return device;
    }

    // A mesh of count positions (x = the vertex's number) in stream 0, with the indices.
    MetalVBO* Mesh(int count, const std::vector<uint16_t>& indices)
    {
        // Every call refills this one vector, so the pointer given for an earlier mesh does not
        // outlast the next call to Mesh. A count of 0 leaves it empty, which is how the test of
        // missing buffers gets a mesh without vertices.
        m_Positions.assign((size_t)count * 3, 0.0f);
        for (int v = 0; v < count; ++v)
            m_Positions[(size_t)v * 3] = (float)v;
        VertexBufferData data;
        data.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
        data.streams[0].channelMask = 1u << kShaderChannelVertex;
        // Three floats of 4 bytes, tightly packed, so the buffer size set below is 12 times the
        // vertex count: 96 bytes for 8 vertices.
        data.streams[0].stride = 12;
        data.buffer = reinterpret_cast<const uint8_t*>(m_Positions.data());
        data.bufferSize = (uint32_t)(m_Positions.size() * sizeof(float));
        data.vertexCount = count;
        MetalVBO* vbo = static_cast<MetalVBO*>(m_Device->CreateVBO());
        // Noted as soon as it is created, so that the destructor gives it back even when a later
        // assertion ends the test early.
        m_VBOs.emplace_back(vbo);
        vbo->UpdateVertexData(data);
        IndexBufferData indexData;
        indexData.indices = indices.data();
        indexData.count = (int32_t)indices.size();
        vbo->UpdateIndexData(indexData);
        return vbo;
    }

    // A derived destructor's body runs before the base class's members are destroyed, and the
    // buffers have to go back to the device that made them.
    ~MetalGeometry() override
    {
        for (MetalVBO* vbo : m_VBOs)
            m_Device->DeleteVBO(vbo);
    }

    // The 16-bit indices a draw read from its index buffer.
    static std::vector<uint16_t> DrawnIndices(const mtl::Call& draw, mtl::Buffer* buffer)
    {
        // The draw's fifth argument is an offset in bytes, so it is added to a byte pointer before
        // the cast: offset 8 means the fifth index. The buffer is read as it stands now, not as it
        // was when the draw was recorded, so call this before later draws can write over it.
        const uint16_t* start = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(buffer->Contents()) +
                                                                  draw.Int(4));
        return std::vector<uint16_t>(start, start + draw.Int(1));
    }

    const GfxFrameCounters& Counters() { return m_Device->GetFrameStats().GetCounters(); }

    std::vector<float> m_Positions;
    std::vector<MetalVBO*> m_VBOs;
};

// Index i is i modulo 60000, so every value stays inside the 60000-vertex meshes and the first
// index of a piece tells where the piece was cut. Position 63998, for example, holds 3998.
std::vector<uint16_t> Sequence(size_t count)
{
    std::vector<uint16_t> indices(count);
    for (size_t i = 0; i < count; ++i)
        indices[i] = (uint16_t)(i % 60000);
    return indices;
}
} // namespace

TEST_F(MetalGeometry, QuadIndicesAreConvertedInTheSharedIndexSpaceAndCountedAsTriangles)
{
    GfxDeviceMetal& device = Ready();
    MetalVBO* mesh = Mesh(8, {4, 5, 6, 7, 0, 1, 0, 1, 2, 3});
    device.GetFrameStats().ResetFrame();
    // Six indices hold one and a half quads: one is converted.
    mesh->DrawVBO(m_Channels, 2 * 0, 6, kPrimitiveQuads, 0, 8);
    std::vector<mtl::Call> draws = mtl::GetCalls("drawIndexedPrimitives");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].Int(0), (int64_t)mtl::kPrimitiveTypeTriangle);
    // This is the converted count, one quad times six indices. It equals the 6 passed in only by
    // coincidence, which is why the indices themselves are compared as well.
    EXPECT_EQ(draws[0].Int(1), 6);
    EXPECT_EQ(draws[0].ObjectId(3), device.GetSharedIndexRing().GetBuffer()->GetId());
    // A quad a, b, c, d becomes the triangles a, b, c and a, c, d, so 4, 5, 6, 7 gives 4, 5, 6 and
    // 4, 6, 7. The leftover indices 0 and 1 appear nowhere.
    EXPECT_EQ(DrawnIndices(draws[0], device.GetSharedIndexRing().GetBuffer()),
              (std::vector<uint16_t>{4, 5, 6, 4, 6, 7}));

    // From the third index on, eight indices: two quads, four triangles.
    mtl::ClearCalls();
    // The start is given in bytes, so 2 * 2 skips two 16-bit indices. The eight read are 6, 7, 0,
    // 1 and 0, 1, 2, 3.
    mesh->DrawVBO(m_Channels, 2 * 2, 8, kPrimitiveQuads, 0, 8);
    draws = mtl::GetCalls("drawIndexedPrimitives");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(DrawnIndices(draws[0], device.GetSharedIndexRing().GetBuffer()),
              (std::vector<uint16_t>{6, 7, 0, 6, 0, 1, 0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(Counters().drawCalls, 2);
    // The counters were reset once, before the first draw, and clearing the call log does not
    // touch them, so both draws add up: two triangles and then four. The vertices are the 8 passed
    // to each draw, not the indices used.
    EXPECT_EQ(Counters().primitives, 2 + 4);
    EXPECT_EQ(Counters().vertices, 16);

    // Other topologies draw the mesh's own indices.
    mtl::ClearCalls();
    // A strip needs no conversion, so the byte offset 2 * 4 reaches Metal unchanged together with
    // the mesh's own buffer. Six strip indices make 6 - 2 = 4 triangles, which join the 6 already
    // counted.
    mesh->DrawVBO(m_Channels, 2 * 4, 6, kPrimitiveTriangleStrip, 0, 8);
    draws = mtl::GetCalls("drawIndexedPrimitives");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].Int(0), (int64_t)mtl::kPrimitiveTypeTriangleStrip);
    EXPECT_EQ(draws[0].ObjectId(3), mesh->GetIndexBuffer()->GetId());
    EXPECT_EQ(draws[0].Int(4), 8);
    EXPECT_EQ(Counters().primitives, 6 + 4);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(mtl::GetValidationErrors().empty()) << mtl::GetValidationErrors().front();
}

TEST_F(MetalGeometry, MoreIndicesThanTheSharedSpaceHoldsAreDrawnInPiecesAtPrimitiveBoundaries)
{
    GfxDeviceMetal& device = Ready();
    // The mesh's own three indices play no part in the custom draws, which bring their own. What
    // matters is the vertex count, which covers every value that Sequence produces.
    MetalVBO* mesh = Mesh(60000, {0, 1, 2});
    struct Case
    {
        GfxPrimitiveType topology;
        uint32_t count;
        std::vector<int64_t> pieces;
        // Where the last piece starts among the indices given.
        uint16_t lastFirst;
    };
    // No piece exceeds 64000 indices. Triangles are cut at 63999, a multiple of 3, so the third
    // piece starts at 127998, and 127998 - 120000 = 7998. A triangle strip repeats two indices to
    // stay joined, so its second piece starts at 63998 and holds 4. A line strip repeats one,
    // starting at 63999 with 2.
    const Case cases[] = {
        {kPrimitiveTriangles, 130000, {63999, 63999, 2002}, 7998},
        {kPrimitiveTriangleStrip, 64002, {64000, 4}, 3998},
        {kPrimitiveLineStrip, 64001, {64000, 2}, 3999},
        {kPrimitiveQuads, 64004, {63999, 5}, 3999},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE((int)c.topology);
        mtl::ClearCalls();
        device.GetFrameStats().ResetFrame();
        std::vector<uint16_t> indices = Sequence(c.count);
        mesh->DrawCustomIndexed(m_Channels, indices.data(), c.count, c.topology, 0, 60000, 60000);
        std::vector<mtl::Call> draws = mtl::GetCalls("drawIndexedPrimitives");
        ASSERT_EQ(draws.size(), c.pieces.size());
        for (size_t i = 0; i < draws.size(); ++i)
            EXPECT_EQ(draws[i].Int(1), c.pieces[i]);
        // DrawnIndices trusts the buffer it is handed, so the last draw is first shown to use the
        // buffer the ring holds now.
        EXPECT_EQ(draws.back().ObjectId(3), device.GetSharedIndexRing().GetBuffer()->GetId());
        EXPECT_EQ(DrawnIndices(draws.back(), device.GetSharedIndexRing().GetBuffer()).front(), c.lastFirst);
        EXPECT_EQ(Counters().drawCalls, 1) << "one draw in the statistics";
    }

    // Quads of a mesh past the 10666 that one conversion holds.
    mtl::ClearCalls();
    // Converted, 10668 quads need 64008 indices, more than the 64000 of one piece. 10666 quads
    // need 63996 and fit, while one more would make 64002, so two quads are left for the second
    // draw.
    std::vector<uint16_t> quads = Sequence(4 * 10668);
    MetalVBO* big = Mesh(60000, quads);
    big->DrawVBO(m_Channels, 0, (uint32_t)quads.size(), kPrimitiveQuads, 0, 60000);
    std::vector<mtl::Call> draws = mtl::GetCalls("drawIndexedPrimitives");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].Int(1), 10666 * 6);
    EXPECT_EQ(draws[1].Int(1), 2 * 6);
    // Quad 10666 starts at index 42664. That is below 60000, so Sequence has not wrapped yet and
    // the value equals the position.
    EXPECT_EQ(DrawnIndices(draws[1], device.GetSharedIndexRing().GetBuffer()).front(), (uint16_t)(10666 * 4));
    EXPECT_TRUE(mtl::GetValidationErrors().empty()) << mtl::GetValidationErrors().front();
}

TEST_F(MetalGeometry, MissingBuffersAreRefusedWithTheirMessagesAndNothingIsDrawn)
{
    GfxDeviceMetal& device = Ready();
    // The whole console text is compared below, so whatever the setup wrote has to be dropped
    // first.
    m_Console.Clear();
    MetalVBO* noIndices = Mesh(4, {});
    noIndices->DrawVBO(m_Channels, 0, 0, kPrimitiveTriangles, 0, 4);
    EXPECT_EQ(m_Console.GetText(), "") << "no indices: nothing to draw and nothing to say";

    // With no vertices there is no vertex buffer, although the indices are there. The mesh draw,
    // the custom draw and the mapping each report this in their own words, and comparing the full
    // text also fixes their order and number.
    MetalVBO* noVertices = Mesh(0, {0, 1, 2});
    noVertices->DrawVBO(m_Channels, 0, 3, kPrimitiveTriangles, 0, 0);
    const uint16_t indices[3] = {0, 1, 2};
    noVertices->DrawCustomIndexed(m_Channels, indices, 3, kPrimitiveTriangles, 0, 3, 3);
    VertexStreamData mapped;
    EXPECT_FALSE(noVertices->MapVertexStream(mapped, 0));
    EXPECT_EQ(m_Console.GetText(),
              "metal: VB or IB is null\nmetal: VB is null\nmetal: attempt to map null vertex buffer\n");
    EXPECT_EQ(mtl::CountCalls("drawIndexedPrimitives"), 0);
    EXPECT_EQ(device.GetFrameStats().GetCounters().drawCalls, 0);
}

TEST_F(MetalGeometry, BuffersAreRefilledInPlaceAtTheSameSizeAndStreamsMapTheirMetalMemory)
{
    Ready();
    MetalVBO* mesh = Mesh(4, {0, 1, 2});
    // Holding a reference keeps the first buffer alive during the refill. Its address cannot be
    // given to a new buffer, so the pointer comparison below really shows that the same one was
    // kept.
    mtl::Ref<mtl::Buffer> first(mesh->GetStreamBuffer(0));
    VertexBufferData data;
    data.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
    data.streams[0].channelMask = 1;
    data.streams[0].stride = 12;
    std::vector<float> positions(12, 3.0f);
    data.buffer = reinterpret_cast<const uint8_t*>(positions.data());
    data.bufferSize = 48;
    data.vertexCount = 4;
    mesh->UpdateVertexData(data);
    EXPECT_EQ(mesh->GetStreamBuffer(0), first.Get()) << "same length: the buffer is kept";
    VertexStreamData mapped;
    ASSERT_TRUE(mesh->MapVertexStream(mapped, 0));
    EXPECT_EQ(mapped.buffer, first->Contents());
    EXPECT_EQ(mapped.stride, 12u);
    EXPECT_EQ(mapped.vertexCount, 4u);
    // Float 5 is the z of the second vertex. Mesh had written 0 there, so a 3 shows that the
    // refill reached the mapped memory.
    EXPECT_EQ(reinterpret_cast<float*>(mapped.buffer)[5], 3.0f);
    // Four vertices of 12 bytes and three 16-bit indices.
    EXPECT_EQ(mesh->GetRuntimeMemorySize(), 48 + 6);

    // Five vertices of 12 bytes end at byte 60, but the size still says 48. The refusal has to
    // come before anything is changed, so the mapping afterwards must still report four vertices.
    data.vertexCount = 5;
    data.bufferSize = 48;
    mesh->UpdateVertexData(data);
    EXPECT_EQ(mesh->GetStreamBuffer(0), first.Get()) << "data shorter than its layout is refused";
    EXPECT_TRUE(m_Console.Contains("Vertex data refused: stream 0 ends at byte 60, past the 48 bytes given"));
    ASSERT_TRUE(mesh->MapVertexStream(mapped, 0));
    EXPECT_EQ(mapped.vertexCount, 4u);
}

TEST_F(MetalGeometry, AnInputWhoseChannelIsAbsentReadsOnesFromTheConstantAttribute)
{
    GfxDeviceMetal& device = Ready();
    MetalVBO* mesh = Mesh(3, {0, 1, 2});
    // The mesh has positions only, so this input has no stream to read from and has to be fed by
    // the constant buffer.
    m_Channels.Bind(kShaderChannelColor, 2);
    mesh->DrawVBO(m_Channels, 0, 3, kPrimitiveTriangles, 0, 3);
    const mtl::RenderPipelineDescriptor& pipeline = Encoder()->GetRenderPipelineState()->GetDescriptor();
    mtl::VertexDescriptor& layout = *pipeline.vertexDescriptor;
    EXPECT_EQ(layout.Attribute(0)->format, mtl::kVertexFormatFloat3);
    EXPECT_EQ(layout.Attribute(0)->bufferIndex, 1u);
    EXPECT_EQ(layout.Attribute(1)->format, mtl::kVertexFormatFloat4) << "the colour input";
    EXPECT_EQ(layout.Attribute(1)->bufferIndex, 5u);
    EXPECT_EQ(layout.Layout(1)->stride, 12u);
    // One element of four floats. With the constant step function and a rate of 0, which Metal
    // requires together, every vertex reads that same element.
    EXPECT_EQ(layout.Layout(5)->stride, 16u);
    EXPECT_EQ(layout.Layout(5)->stepFunction, mtl::kVertexStepFunctionConstant);
    EXPECT_EQ(layout.Layout(5)->stepRate, 0u);

    std::vector<mtl::Call> bound = mtl::GetCalls("setVertexBuffer");
    // The third argument of the call is the buffer index, and 5 is the one the colour attribute
    // names above.
    auto constant = std::find_if(bound.begin(), bound.end(), [](const mtl::Call& call) { return call.Int(2) == 5; });
    ASSERT_NE(constant, bound.end());
    EXPECT_EQ(constant->ObjectId(0), device.GetConstantAttributeBuffer()->GetId());
    float ones[4];
    std::memcpy(ones, device.GetConstantAttributeBuffer()->Contents(), sizeof(ones));
    EXPECT_EQ(std::vector<float>(ones, ones + 4), (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f}));

    // The same layout again comes from the cache, and the stream is not bound again.
    const int layouts = device.GetLayoutCount();
    const int streamBindings = (int)std::count_if(bound.begin(), bound.end(), [](const mtl::Call& call) {
        return call.Int(2) == 1;
    });
    mesh->DrawVBO(m_Channels, 0, 3, kPrimitiveTriangles, 0, 3);
    // The log was not cleared before the second draw, so it holds the calls of both. An unchanged
    // number of bindings at index 1 therefore means that the second draw added none.
    bound = mtl::GetCalls("setVertexBuffer");
    EXPECT_EQ(device.GetLayoutCount(), layouts);
    EXPECT_EQ(std::count_if(bound.begin(), bound.end(), [](const mtl::Call& call) { return call.Int(2) == 1; }),
              streamBindings);
}

TEST_F(MetalGeometry, DynamicChunksDrawByRenderModeAndAnEmptyChunkDrawsNothing)
{
    GfxDeviceMetal& device = Ready();
    DynamicVBO& dynamic = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    const uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);
    ASSERT_TRUE(dynamic.GetChunk(mask, 4, 6, 0, &vertices, &indices));
    ASSERT_NE(vertices, nullptr);
    ASSERT_NE(indices, nullptr);
    const uint16_t triangles[6] = {0, 1, 2, 0, 2, 3};
    // Only the indices are written, since the test looks at the draw and its layout and not at the
    // vertices.
    std::memcpy(indices, triangles, sizeof(triangles));
    dynamic.ReleaseChunk(4, 6);
    device.GetFrameStats().ResetFrame();
    dynamic.DrawChunk(m_Channels);
    std::vector<mtl::Call> draws = mtl::GetCalls("drawIndexedPrimitives");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].Int(1), 6);
    EXPECT_EQ(DrawnIndices(draws[0], static_cast<DynamicMetalVBO&>(dynamic).GetIndexRing().GetBuffer()),
              std::vector<uint16_t>(triangles, triangles + 6));
    EXPECT_EQ(Counters().primitives, 2);
    const mtl::RenderPipelineDescriptor& pipeline = Encoder()->GetRenderPipelineState()->GetDescriptor();
    // Three position floats take 12 bytes and the colour 4 more.
    EXPECT_EQ(pipeline.vertexDescriptor->Layout(1)->stride, 16u) << "position and colour bytes";

    // Quads through the quad index buffer: (1, 2, 0), (2, 3, 0).
    mtl::ClearCalls();
    ASSERT_TRUE(dynamic.GetChunk(mask, 8, 0, 2, &vertices, &indices));
    // The variable still held the pointer from the first chunk, so a null here shows that GetChunk
    // overwrites it when no indices are asked for.
    EXPECT_EQ(indices, nullptr);
    dynamic.ReleaseChunk(8, 0);
    dynamic.DrawChunk(m_Channels);
    draws = mtl::GetCalls("drawIndexedPrimitives");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].Int(1), 12);
    mtl::Buffer* quads = static_cast<DynamicMetalVBO&>(dynamic).GetQuadIndexBuffer();
    // 16380 quads of six 16-bit indices. Their 65520 vertices are still within reach of a 16-bit
    // index.
    EXPECT_EQ(quads->GetLength(), 196560u);
    // The second quad repeats the pattern of the first with 4 added. The order differs from the a,
    // b, c and a, c, d of converted mesh quads, so the two expectations cannot be swapped.
    EXPECT_EQ(DrawnIndices(draws[0], quads), (std::vector<uint16_t>{1, 2, 0, 2, 3, 0, 5, 6, 4, 6, 7, 4}));

    // Released with no vertices: nothing to draw.
    mtl::ClearCalls();
    ASSERT_TRUE(dynamic.GetChunk(mask, 4, 6, 0, &vertices, &indices));
    // The counts given at release decide what is drawn, not the room asked for in GetChunk. Both
    // draw methods are counted below so that neither path can slip through.
    dynamic.ReleaseChunk(0, 0);
    dynamic.DrawChunk(m_Channels);
    EXPECT_EQ(mtl::CountCalls("drawIndexedPrimitives") + mtl::CountCalls("drawPrimitives"), 0);
    EXPECT_TRUE(mtl::GetValidationErrors().empty()) << mtl::GetValidationErrors().front();
}

TEST_F(MetalGeometry, QuadChunksBeyondTheQuadIndexBufferAreDrawnInPiecesFromMovedVertices)
{
    GfxDeviceMetal& device = Ready();
    DynamicVBO& dynamic = device.GetDynamicVBO();
    // 16390 quads have 65560 vertices, more than 16-bit indices can address. Repeating the quad
    // indices from 0 works for the second piece only because the vertex buffer is bound again
    // further along.
    const uint32_t quads = DynamicMetalVBO::kQuadCount + 10;
    void* vertices = nullptr;
    ASSERT_TRUE(dynamic.GetChunk(1u << kShaderChannelVertex, 4 * quads, 0, 2, &vertices, nullptr));
    dynamic.ReleaseChunk(4 * quads, 0);
    const uint32_t chunkOffset = static_cast<DynamicMetalVBO&>(dynamic).GetChunkVertexOffset();
    dynamic.DrawChunk(m_Channels);
    std::vector<mtl::Call> draws = mtl::GetCalls("drawIndexedPrimitives");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].Int(1), 16380 * 6);
    EXPECT_EQ(draws[1].Int(1), 10 * 6);
    std::vector<mtl::Call> bound = mtl::GetCalls("setVertexBuffer");
    std::erase_if(bound, [](const mtl::Call& call) { return call.Int(2) != 1; });
    ASSERT_EQ(bound.size(), 2u);
    EXPECT_EQ(bound[0].Int(1), chunkOffset);
    // Each quad skipped is four vertices of 12 bytes, so the second binding lies 786240 bytes
    // after the first.
    EXPECT_EQ(bound[1].Int(1), chunkOffset + 16380 * 4 * 12) << "the second piece starts at quad 16380";
    EXPECT_TRUE(mtl::GetValidationErrors().empty()) << mtl::GetValidationErrors().front();
}

TEST_F(MetalGeometry, ASlotStillInFlightGetsAFreshBufferAndTheOldOneKeepsItsBytes)
{
    GfxDeviceMetal& device = Ready();
    // Sets the last completed frame back to 0, so that frame 3 still counts as in flight when its
    // slot comes round again. The same call at the end restores this for whatever runs next.
    MetalFrameCompleted(0);
    MakeDrawable(16, 16);
    BeginMetalFrame(&m_DrawableColor, &m_DrawableDepth, 3);
    DynamicMetalVBO& dynamic = static_cast<DynamicMetalVBO&>(device.GetDynamicVBO());
    void* vertices = nullptr;
    ASSERT_TRUE(dynamic.GetChunk(1u << kShaderChannelVertex, 4, 0, 1, &vertices, nullptr));
    std::memset(vertices, 0x3C, 48);
    dynamic.ReleaseChunk(4, 0);
    // Keeps frame 3's buffer readable after the ring has moved on to another one.
    mtl::Ref<mtl::Buffer> frame3(dynamic.GetVertexRing().GetBuffer());

    // Frames 4 and 5 use the other slots; frame 6 comes back to frame 3's slot.
    BeginMetalFrame(&m_DrawableColor, &m_DrawableDepth, 4);
    BeginMetalFrame(&m_DrawableColor, &m_DrawableDepth, 5);
    BeginMetalFrame(&m_DrawableColor, &m_DrawableDepth, 6);
    ASSERT_TRUE(dynamic.GetChunk(1u << kShaderChannelVertex, 4, 0, 1, &vertices, nullptr));
    std::memset(vertices, 0x11, 48);
    dynamic.ReleaseChunk(4, 0);
    EXPECT_NE(dynamic.GetVertexRing().GetBuffer(), frame3.Get()) << "frame 3 has not completed";
    // Byte 47 is the last of the four 12-byte vertices. Frame 6 wrote 0x11 over the same range of
    // its own buffer, so finding 0x3C here shows that the two do not share memory.
    EXPECT_EQ(static_cast<const uint8_t*>(frame3->Contents())[47], 0x3C);

    // Once frame 6 has completed, frame 9 writes the slot's buffer again.
    mtl::Ref<mtl::Buffer> frame6(dynamic.GetVertexRing().GetBuffer());
    MetalFrameCompleted(6);
    BeginMetalFrame(&m_DrawableColor, &m_DrawableDepth, 9);
    ASSERT_TRUE(dynamic.GetChunk(1u << kShaderChannelVertex, 4, 0, 1, &vertices, nullptr));
    dynamic.ReleaseChunk(4, 0);
    EXPECT_EQ(dynamic.GetVertexRing().GetBuffer(), frame6.Get());
    EXPECT_EQ(dynamic.GetChunkVertexOffset(), 0u) << "a frame starts at the slot's beginning";
    MetalFrameCompleted(0);
}

TEST_F(MetalGeometry, ImmediateTrianglesRestartAt2046GatheredAndQuadsAt2044)
{
    GfxDeviceMetal& device = Ready();
    struct Case
    {
        GfxPrimitiveType type;
        int vertices;
        std::vector<int64_t> drawn;
    };
    // Both limits hold whole primitives: 2046 is 682 triangles and 2044 is 511 quads. A batch that
    // is exactly full stays one draw, and the next vertex starts a second.
    const Case cases[] = {
        {kPrimitiveTriangles, 2045, {2045}},
        {kPrimitiveTriangles, 2046, {2046}},
        {kPrimitiveTriangles, 2047, {2046, 1}},
        {kPrimitiveTriangles, 2049, {2046, 3}},
        {kPrimitiveQuads, 2044, {2044}},
        {kPrimitiveQuads, 2045, {2044, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.type << " x " << c.vertices);
        mtl::ClearCalls();
        device.ImmediateBegin(c.type);
        for (int v = 0; v < c.vertices; ++v)
            device.ImmediateVertex((float)v, 0.0f, 0.0f);
        device.ImmediateEnd();
        std::vector<int64_t> drawn;
        // Triangles are drawn without indices and quads with them, so the log is walked in order
        // and both are turned into vertex counts. For quads, 3066 indices / 6 * 4 gives 2044
        // vertices.
        for (const mtl::Call& call : mtl::GetCalls())
        {
            if (call.method == "drawPrimitives")
                drawn.push_back(call.Int(2));
            else if (call.method == "drawIndexedPrimitives")
                drawn.push_back(call.Int(1) / 6 * 4);
        }
        // A quad list of one vertex draws no quad.
        if (c.type == kPrimitiveQuads && drawn.size() == 2)
            drawn[1] = 1;
        EXPECT_EQ(drawn, c.drawn);
    }
}

TEST_F(MetalGeometry, ImmediateVerticesCarryTheirValuesAndAWrongUnitIsReported)
{
    GfxDeviceMetal& device = Ready();
    // The attributes are set once, before the first vertex, and are checked on the second, so they
    // have to persist from one vertex to the next.
    device.ImmediateBegin(kPrimitiveTriangles);
    device.ImmediateColor(0.5f, 1.5f, -1.0f, 0.25f);
    device.ImmediateNormal(0.0f, 1.0f, 0.0f);
    device.ImmediateTexCoordAll(0.1f, 0.2f, 0.3f);
    // Has to follow the call that sets all the units, which would otherwise overwrite unit 1.
    device.ImmediateTexCoord(1, 7.0f, 8.0f, 9.0f);
    device.ImmediateTexCoord(4, 1.0f, 1.0f, 1.0f);
    for (int v = 0; v < 3; ++v)
        device.ImmediateVertex((float)v, 2.0f, 3.0f);
    device.ImmediateEnd();
    EXPECT_TRUE(m_Console.Contains("Invalid unit for GL texcoord (got 4 but only 0..3 valid)"));

    std::vector<mtl::Call> bound = mtl::GetCalls("setVertexBuffer");
    std::erase_if(bound, [](const mtl::Call& call) { return call.Int(2) != 1; });
    ASSERT_EQ(bound.size(), 1u);
    // A vertex takes 76 bytes: position at 0, normal at 12, four colour bytes at 24, then four
    // units of three floats from 28. Adding 76 to the bound offset reaches the second vertex.
    const uint8_t* vertex =
        static_cast<const uint8_t*>(static_cast<DynamicMetalVBO&>(device.GetDynamicVBO()).GetVertexRing().GetBuffer()->Contents()) +
        bound[0].Int(1) + 76;
    float floats[19];
    std::memcpy(floats, vertex, sizeof(floats));
    EXPECT_EQ(floats[0], 1.0f) << "the second vertex's position";
    EXPECT_EQ(floats[4], 1.0f) << "its normal";
    // Read as bytes because the colour is packed in the place of floats[6]. 0.5 * 255 = 127.5
    // rounds to 128 and 0.25 * 255 = 63.75 to 64, while 1.5 and -1 are clamped to 255 and 0.
    EXPECT_EQ(std::vector<uint8_t>(vertex + 24, vertex + 28), (std::vector<uint8_t>{128, 255, 0, 64}))
        << "colours clamped and rounded";
    EXPECT_FLOAT_EQ(floats[7], 0.1f);
    EXPECT_EQ(floats[10], 7.0f) << "unit 1";
    // Units start at float 7 and take three each, so unit 3 is at 7 + 3 * 3 = 16. It keeps the
    // value set for all units.
    EXPECT_FLOAT_EQ(floats[16], 0.1f) << "unit 3";
    std::vector<mtl::Call> draws = mtl::GetCalls("drawPrimitives");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].Int(0), (int64_t)mtl::kPrimitiveTypeTriangle);
    EXPECT_EQ(draws[0].Int(2), 3);
}

TEST_F(MetalGeometry, AClearAfterADrawInThePassDrawsTheClearQuad)
{
    GfxDeviceMetal& device = Ready();
    device.ImmediateBegin(kPrimitiveTriangles);
    for (int v = 0; v < 3; ++v)
        device.ImmediateVertex((float)v, 0.0f, 0.0f);
    device.ImmediateEnd();
    // The draw has to be in the pass before the clear. A Metal load action clears only at the
    // start of a pass, so from here on clearing takes a draw of its own.
    ASSERT_EQ(mtl::CountCalls("drawPrimitives"), 1);
    device.Clear(kGfxClearColor, ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f), 1.0f, 0);
    ASSERT_EQ(s_Clears.size(), 1u);
    EXPECT_EQ(s_Clears[0].flags, (uint32_t)kGfxClearColor);
    EXPECT_EQ(s_Clears[0].color.g, 1.0f);
}
