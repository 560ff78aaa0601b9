// Every command that has a writer, written into the ring and performed by the worker on its
// thread, reaches the device as the same call with the same arguments as calling the
// device directly; client objects are replaced by the device objects they hold, and objects
// the worker creates land in their client objects before later commands use them.

#include <functional>
#include <set>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "tests/Runtime/GfxDevice/Threaded/ThreadedTestSupport.h"

using namespace threaded_test;
namespace W = GfxCommandWriter;

namespace
{
// Returns positions in the log instead of copies of the calls, so they are valid only for the log
// they were taken from. FinishRendering is dropped because it is no part of what a case compares.
std::vector<size_t> CommandCalls(const GfxCallLog& log)
{
    std::vector<size_t> calls;
    for (size_t i = 0; i < log.Size(); ++i)
        if (std::string(log[i].Name()) != "FinishRendering")
            calls.push_back(i);
    return calls;
}

// Compares one argument of two calls. The kinds must agree first, because the kind decides which
// accessor may read the argument.
bool SameArgument(const GfxCall& a, const GfxCall& b, size_t arg)
{
    if (a.Kind(arg) != b.Kind(arg))
        return false;
    switch (a.Kind(arg))
    {
    // Numbers are compared exactly, floats included: a value that passes through the ring is
    // copied and not recomputed, so no tolerance is needed.
    case kGfxArgInt:
        return a.Int(arg) == b.Int(arg);
    case kGfxArgFloat:
        return a.Float(arg) == b.Float(arg);
    // Pointers are equal only if they hold the same address. Where the worker passes a copy of a
    // record, the address must differ, and the case lists that argument in ownCopies.
    case kGfxArgPointer:
        return a.Pointer(arg) == b.Pointer(arg);
    case kGfxArgText:
        return a.Text(arg) == b.Text(arg);
    case kGfxArgBytes:
        // The lengths are compared first, so memcmp never reads past the end of the shorter block.
        return a.ByteCount(arg) == b.ByteCount(arg) && std::memcmp(a.Bytes(arg), b.Bytes(arg), a.ByteCount(arg)) == 0;
    }
    // An argument of a kind not listed above counts as different, so a new kind makes comparisons
    // fail until it is handled here.
    return false;
}

// One row of the table: write puts commands into the ring, then either check inspects the log of
// what the worker did, or direct repeats the operation on the device for Compare. A row whose
// write is null performs nothing and merely marks its identifiers as covered.
struct Case
{
    // The commands the case writes.
    std::vector<int32_t> ids;
    std::function<void()> write;
    // The same operation on the device directly; or, where that cannot be repeated, a check
    // of what the worker's calls were.
    std::function<void()> direct;
    // Has a default, as does ownCopies, so a row can end after direct.
    std::function<void(const GfxCallLog&)> check = nullptr;
    // Arguments that hold the address of the worker's own copy of a record.
    std::set<std::pair<std::string, size_t>> ownCopies = {};
};

// Used for the failure message when the numbers of calls differ, where a list of both sides tells
// more than two counts.
std::string Describe(const GfxCallLog& log, const std::vector<size_t>& calls)
{
    std::string text;
    for (size_t i : calls)
        text += log[i].ToString() + "\n";
    return text;
}

// Pairs the calls by position, so the numbers must match before the loop and each pair's name and
// argument count before its arguments are read. A failed ASSERT leaves this function but not the
// test, which goes on with the next case.
void Compare(const GfxCallLog& replayed, const GfxCallLog& direct, const Case& c)
{
    std::vector<size_t> a = CommandCalls(replayed);
    std::vector<size_t> b = CommandCalls(direct);
    ASSERT_EQ(a.size(), b.size()) << "replayed:\n" << Describe(replayed, a) << "direct:\n" << Describe(direct, b);
    for (size_t i = 0; i < a.size(); ++i)
    {
        GfxCall x = replayed[a[i]];
        GfxCall y = direct[b[i]];
        ASSERT_EQ(std::string(x.Name()), std::string(y.Name()));
        ASSERT_EQ(x.ArgCount(), y.ArgCount()) << x.ToString();
        for (size_t arg = 0; arg < x.ArgCount(); ++arg)
        {
            // The key is the call's name with the argument's index: {"DynamicBatchMesh", 1} skips
            // the address of the vertex record, which the worker passes from its own copy, while
            // the other arguments of that call are still compared.
            if (c.ownCopies.count({x.Name(), arg}) == 0)
            {
                EXPECT_TRUE(SameArgument(x, y, arg)) << "argument " << arg << ": " << x.ToString() << " against "
                                                     << y.ToString();
            }
        }
    }
}

// Makes the client-side record that a creation command fills in on the worker. The records made
// here are given up through the delete commands at the end of the table, so the test does not free
// them itself.
template <class T>
T* Cell()
{
    return NewClientDeviceObject<T>();
}
} // namespace

// Runs one table of cases in order against a single device. The rows capture the locals below by
// reference, so inputs and result cells have to live until the loop at the end is done, and a
// value stored by one row is seen by the rows after it.
TEST(GfxDeviceWorker, EveryCommandWithAWriterReachesTheDeviceAsTheSameCall)
{
    ClientOnProbe probe(true);
    ThreadedStreamBuffer& ring = probe.Ring();
    ProbeDevice& device = *probe.device;

    // Client objects the commands name.
    ClientRenderState blend, depthState, stencil, raster;
    // Each description differs from a default one in a single field. The descriptions stay here as
    // well as in the client objects, because the direct calls take the description while the
    // writer takes the client object.
    GfxBlendState blendDescription;
    blendDescription.srcBlend = 5;
    blend.SetDescription(blendDescription);
    GfxDepthState depthDescription;
    depthDescription.depthFunc = 2;
    depthState.SetDescription(depthDescription);
    GfxStencilState stencilDescription;
    stencilDescription.stencilEnable = 1;
    stencil.SetDescription(stencilDescription);
    GfxRasterState rasterDescription;
    rasterDescription.cullMode = 1;
    raster.SetDescription(rasterDescription);

    ClientTextureCombiners* combiners = Cell<ClientTextureCombiners>();
    combiners->stageCount = 2;
    // Room for as many stages as stageCount says. The check of the creation expects the device to
    // be given this very address and not a copy.
    combiners->stages = static_cast<Glintmark::TextureBinding*>(
        MallocWithLabel(2 * 56, 16, kMemClientDeviceObjects, kAllocateOptionNone, "", __LINE__));
    TextureStageRecord stages[2];
    // The first record differs from a default one by its texture, the second by its mip bias, so
    // swapped or repeated records would not compare equal.
    stages[0].textureID = 40;
    stages[1].mipBias = 0.5f;
    Vector4f stageColors[2] = {Vector4f(1, 2, 3, 4), Vector4f(5, 6, 7, 8)};

    ClientRenderSurface* color = Cell<ClientRenderSurface>();
    ClientRenderSurface* depth = Cell<ClientRenderSurface>();
    ClientVBOCell* vbo = Cell<ClientVBOCell>();
    ClientComputeProgram* program = Cell<ClientComputeProgram>();
    // Two buffers of different size. The device's handles are expected as 0x100 plus the size,
    // 0x140 and 0x180, so the order of the two can be checked.
    ClientComputeBuffer* buffers[2] = {Cell<ClientComputeBuffer>(), Cell<ClientComputeBuffer>()};
    buffers[0]->size = 64;
    buffers[1]->size = 128;
    ProbeSkinningInfo skinning;

    Matrix4x4f matrix;
    // Gives 0.25, 1.25 and so on up to 15.25. No two elements are alike, so a transposed or
    // shifted matrix is noticed, and each value is exact as a float.
    for (int i = 0; i < 16; ++i)
        matrix.m_Data[i] = (float)i + 0.25f;
    const float ambient[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    const float diffuse[4] = {1, 2, 3, 4};
    const float specular[4] = {5, 6, 7, 8};
    const float emissive[4] = {9, 10, 11, 12};
    GfxVertexLight light;
    light.range = 12.0f;
    light.color = ColorRGBAf(1, 0.5f, 0.25f, 1);
    GfxFogParams fog;
    fog.mode = kFogExp2;
    fog.density = 0.5f;
    fog.color = ColorRGBAf(0.5f, 0.5f, 1, 1);
    RendererPropertyEntry entries[2] = {{{1, 2, 3, 4}}, {{5, 6, 7, 8}}};
    float values[3] = {1.5f, 2.5f, 3.5f};
    // The list only points at the two arrays, so each count must agree with the array it
    // describes: 2 entries and 3 values.
    RendererPropertyList properties;
    properties.entries = entries;
    properties.entryCount = 2;
    properties.values = values;
    properties.valueCount = 3;
    // 300 bytes is the most that a case below passes from this block; the cube upload uses all of
    // it as six faces of 50.
    std::vector<uint8_t> pixels = Pattern(300, 1);
    VertexChannelMap channels;
    channels.Bind(kShaderChannelVertex, 1);
    // Two triangles over vertices 0 to 3, which matches the four vertices of the position arrays.
    uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    IndexBufferData indexData;
    indexData.indices = indices;
    indexData.count = 6;
    float positions[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    // The same four corners with 5 added to each coordinate, so the data written through the
    // mapped stream can be told from what UpdateVertexData put there before.
    float moved[12] = {5, 5, 5, 6, 5, 5, 5, 6, 5, 6, 6, 5};
    VertexBufferData vertices = PositionsOnly(positions, 4);
    // Three vertices are enough for one triangle, drawn with the first three of the indices above.
    SpriteVertex sprite[3] = {};
    const uint32_t kSpriteChannels =
        (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
    ColorRGBA32 spriteColor;
    // Fills the four channels with the same byte, so the order of the channels in memory does not
    // matter.
    std::memset(&spriteColor, 0x7f, sizeof(spriteColor));
    GfxCmdPresentRegion region = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};
    uint8_t screenshot[16] = {};
    // Starts at 0, so a 1 found after the screenshot command must come from the worker.
    uint8_t resultByte = 0;
    int32_t spareResult[2] = {};
    ImageDescription* image = reinterpret_cast<ImageDescription*>(screenshot);
    GpuProgramCreateResult programOutput;
    GpuProgram* createdProgram = nullptr;
    // These arrays have one slot per shader stage, and a null pointer with size 0 means that the
    // stage has no values. The vertex slot of programs is filled later, by the check of the
    // CreateGpuProgram row.
    GpuProgram* programs[kShaderTypeCount] = {};
    const GpuProgramParamList* params[kShaderTypeCount] = {};
    const uint8_t* paramBuffers[kShaderTypeCount] = {};
    int32_t bufferSizes[kShaderTypeCount] = {};
    // The vertex block has an odd length on purpose of the check further down: the fragment block
    // behind it starts at an offset that is not a multiple of 4.
    std::vector<uint8_t> vertexParams = Pattern(37, 2), fragmentParams = Pattern(12, 3);
    paramBuffers[kShaderVertex] = vertexParams.data();
    bufferSizes[kShaderVertex] = 37;
    paramBuffers[kShaderFragment] = fragmentParams.data();
    bufferSizes[kShaderFragment] = 12;
    int firstValues[2] = {1, 2}, secondValues[2] = {3, 4}, thirdValues[2] = {5, 6};
    intptr_t tablePointers[2] = {0x1000, 0x2000};
    int32_t tableValues[2] = {7, 8};
    // The counts differ between the groups and the third group is left at its defaults, so filled
    // and unfilled tables travel in one command. The fourth group points at the second elements,
    // 0x2000 and 8, to set it apart from the others.
    ComputeSpareTables tables;
    tables.firstCount = 2;
    tables.firstPointers = tablePointers;
    tables.firstValues = tableValues;
    tables.secondCount = 1;
    tables.secondValues = tableValues;
    tables.fourthCount = 1;
    tables.fourthFirstPointers = tablePointers;
    tables.fourthSecondPointers = tablePointers + 1;
    tables.fourthValues = tableValues + 1;
    Matrix4x4f poses[2] = {matrix, matrix};

    typedef std::vector<std::string> Names;
    // A synchronous command: the writer waits for the worker, as the client does.
    auto waited = [&] { EXPECT_TRUE(probe.Worker().WaitDone()); };
    // Used by checks that expect an exact sequence of calls instead of a count.
    auto names = [](const GfxCallLog& log) { return log.NamesExcept({"FinishRendering"}); };
    // The order of the rows matters. Creation comes before use, because both the worker and the
    // direct calls read the device object out of the client record; frame timing begins before it
    // ends; and the deletions stand last, since the records cannot be used after them.
    std::vector<Case> cases = {
        {{kGfxCmdInvalidateState}, [&] { W::InvalidateState(ring); }, [&] { device.InvalidateState(); }},
        {{kGfxCmdSetStoredOption}, [&] { W::SetStoredOption(ring, 3); }, [&] { device.SetStoredOption(3); }},
        {{kGfxCmdClear}, [&] { W::Clear(ring, 5, ColorRGBAf(1, 2, 3, 4), 0.5f, 7); },
         [&] { device.Clear(5, ColorRGBAf(1, 2, 3, 4), 0.5f, 7); }},
        {{kGfxCmdSetFlipWinding}, [&] { W::SetFlipWinding(ring, true); }, [&] { device.SetFlipWinding(true); }},
        {{kGfxCmdSetInvertProjectionMatrix}, [&] { W::SetInvertProjectionMatrix(ring, true); },
         [&] { device.SetInvertProjectionMatrix(true); }},
        {{kGfxCmdCreateBlendState}, [&] { W::CreateBlendState(ring, &blend); },
         [&] { device.CreateBlendState(blendDescription); }},
        {{kGfxCmdCreateDepthState}, [&] { W::CreateDepthState(ring, &depthState); },
         [&] { device.CreateDepthState(depthDescription); }},
        {{kGfxCmdCreateStencilState}, [&] { W::CreateStencilState(ring, &stencil); },
         [&] { device.CreateStencilState(stencilDescription); }},
        {{kGfxCmdCreateRasterState}, [&] { W::CreateRasterState(ring, &raster); },
         [&] { device.CreateRasterState(rasterDescription); }},
        {{kGfxCmdSetBlendState}, [&] { W::SetBlendState(ring, &blend, 0.25f); },
         [&] { device.SetBlendState(static_cast<DeviceBlendState*>(blend.deviceState), 0.25f); }},
        {{kGfxCmdSetDepthState}, [&] { W::SetDepthState(ring, &depthState); },
         [&] { device.SetDepthState(static_cast<DeviceDepthState*>(depthState.deviceState)); }},
        {{kGfxCmdSetStencilState}, [&] { W::SetStencilState(ring, &stencil, 9); },
         [&] { device.SetStencilState(static_cast<DeviceStencilState*>(stencil.deviceState), 9); }},
        {{kGfxCmdSetRasterState}, [&] { W::SetRasterState(ring, &raster); },
         [&] { device.SetRasterState(static_cast<DeviceRasterState*>(raster.deviceState)); }},
        {{kGfxCmdSetSRGBWrite}, [&] { W::SetSRGBWrite(ring, true); }, [&] { device.SetSRGBWrite(true); }},
        {{kGfxCmdSetWireframe}, [&] { W::SetWireframe(ring, true); }, [&] { device.SetWireframe(true); }},
        {{kGfxCmdSetWorldMatrix}, [&] { W::SetWorldMatrix(ring, matrix); }, [&] { device.SetWorldMatrix(matrix); }},
        {{kGfxCmdSetViewMatrix}, [&] { W::SetViewMatrix(ring, matrix); }, [&] { device.SetViewMatrix(matrix); }},
        {{kGfxCmdSetProjectionMatrix}, [&] { W::SetProjectionMatrix(ring, matrix); },
         [&] { device.SetProjectionMatrix(matrix); }},
        {{kGfxCmdSetInstanceScale}, [&] { W::SetInstanceScale(ring, 2.5f); }, [&] { device.SetInstanceScale(2.5f); }},
        {{kGfxCmdSetNormalizeAndFlip}, [&] { W::SetNormalizeAndFlip(ring, 2, true); },
         [&] { device.SetNormalizeAndFlip(2, true); }},
        {{kGfxCmdSetFixedLighting}, [&] { W::SetFixedLighting(ring, true, false, 3); },
         [&] { device.SetFixedLighting(true, false, 3); }},
        {{kGfxCmdSetMaterial}, [&] { W::SetMaterial(ring, ambient, diffuse, specular, emissive, 0.75f); },
         [&] { device.SetMaterial(ambient, diffuse, specular, emissive, 0.75f); }},
        {{kGfxCmdSetColor}, [&] { W::SetColor(ring, diffuse); }, [&] { device.SetColor(diffuse); }},
        {{kGfxCmdSetViewport}, [&] { W::SetViewport(ring, 1, 2, 300, 400); },
         [&] { device.SetViewport(1, 2, 300, 400); }},
        {{kGfxCmdSetScissorRect}, [&] { W::SetScissorRect(ring, 5, 6, 7, 8); },
         [&] { device.SetScissorRect(5, 6, 7, 8); }},
        {{kGfxCmdDisableScissor}, [&] { W::DisableScissor(ring); }, [&] { device.DisableScissor(); }},
        {{kGfxCmdCreateTextureCombiners}, [&] { W::CreateTextureCombiners(ring, combiners, true, false); }, nullptr,
         [&](const GfxCallLog& log) {
             // Asserted before the first call is taken from the list. A direct repeat would create
             // a second device object at another address, so this row inspects the worker's call
             // instead.
             ASSERT_EQ(log.Count("CreateTextureCombiners"), 1);
             GfxCall call = log.Calls("CreateTextureCombiners")[0];
             EXPECT_EQ(call.Int(0), 2);
             EXPECT_EQ(call.Pointer(1), combiners->stages) << "the stages the client keeps";
             // Arguments 3 and 4 are the two flags given to the writer, true and false in that
             // order; argument 5 is the object the device returned.
             EXPECT_EQ(call.Int(3), 1);
             EXPECT_EQ(call.Int(4), 0);
             EXPECT_EQ(call.Pointer(5), combiners->deviceCombiners) << "stored into the client's record";
         }},
        {{kGfxCmdSetTextureCombiners}, [&] { W::SetTextureCombiners(ring, combiners, stages, stageColors); },
         [&] { device.SetTextureCombinersThreadable(combiners->deviceCombiners, stages, stageColors); }},
        {{kGfxCmdSetTexture}, [&] { W::SetTexture(ring, kShaderFragment, 3, 4, 99, kTexDimCube, 1.5f); },
         [&] { device.SetTexture(kShaderFragment, 3, 4, 99, kTexDimCube, 1.5f); }},
        {{kGfxCmdSetTextureParams}, [&] { W::SetTextureParams(ring, 98, kTexDim2D, 2, (TextureWrapMode)1, 8, true, 6); },
         [&] { device.SetTextureParams(98, kTexDim2D, 2, (TextureWrapMode)1, 8, true, 6); }},
        {{kGfxCmdSetTextureTransform},
         [&] { W::SetTextureTransform(ring, 2, kTexDim2D, kTexGenObject, false, matrix.m_Data); },
         [&] { device.SetTextureTransform(2, kTexDim2D, kTexGenObject, false, matrix.m_Data); }},
        {{kGfxCmdSetTextureName}, [&] { W::SetTextureName(ring, 97, "_MainTex"); },
         [&] { device.SetTextureName(97, "_MainTex"); }},
        {{kGfxCmdSetRendererProperties}, [&] { W::SetRendererProperties(ring, properties); },
         [&] { device.SetRendererProperties(properties); }},
        {{kGfxCmdCreateGpuProgram}, [&] {
             W::CreateGpuProgram(ring, "metal_fs fragment", programOutput, &createdProgram);
             // The worker stores the program through a pointer into this function's locals, so the
             // cell is read only after it has finished the command.
             waited();
         },
         nullptr,
         [&](const GfxCallLog& log) {
             ASSERT_EQ(log.Count("CreateGpuProgram"), 1);
             GfxCall call = log.Calls("CreateGpuProgram")[0];
             EXPECT_EQ(call.Text(0), "metal_fs fragment");
             ASSERT_NE(createdProgram, nullptr);
             EXPECT_EQ(call.Pointer(1), createdProgram) << "the result cell holds the device's program";
             // Hands the program on to the SetShaders row, which reads programs when it is run and
             // not when the table is built.
             programs[kShaderVertex] = createdProgram;
         }},
        {{kGfxCmdSetShaders}, [&] { W::SetShaders(ring, programs, params, paramBuffers, bufferSizes); }, nullptr,
         [&](const GfxCallLog& log) {
             ASSERT_EQ(log.Count("SetShadersThreadable"), 1);
             GfxCall call = log.Calls("SetShadersThreadable")[0];
             // After argument 0 each stage takes three arguments: stage s has its program at 1 +
             // 3s and its value buffer at 3 + 3s. For s = 1 that is 4 and 6.
             EXPECT_EQ(call.Pointer(1 + 3 * kShaderVertex), createdProgram);
             const uint8_t* vertexBuffer = static_cast<const uint8_t*>(call.Pointer(3 + 3 * kShaderVertex));
             const uint8_t* fragmentBuffer = static_cast<const uint8_t*>(call.Pointer(3 + 3 * kShaderFragment));
             ASSERT_NE(vertexBuffer, nullptr);
             ASSERT_NE(fragmentBuffer, nullptr);
             // In the test the blocks are two separate vectors, so lying 37 bytes apart shows that
             // both were packed into the command, with no padding before the 12 fragment bytes.
             EXPECT_EQ(fragmentBuffer, vertexBuffer + 37) << "the buffers follow each other unaligned";
             EXPECT_EQ(std::memcmp(vertexBuffer, vertexParams.data(), 37), 0);
             EXPECT_EQ(std::memcmp(fragmentBuffer, fragmentParams.data(), 12), 0);
             EXPECT_EQ(call.Pointer(3 + 3 * kShaderGeometry), nullptr) << "a stage without values";
         }},
        {{kGfxCmdCreateShaderParameters}, [&] {
             W::CreateShaderParameters(ring, createdProgram, kFogLinear);
             waited();
         },
         [&] { device.CreateShaderParameters(createdProgram, kFogLinear); }},
        {{kGfxCmdDestroySubProgram},
         [&] { W::DestroySubProgram(ring, reinterpret_cast<Glintmark::SubProgram*>(0x1230)); },
         [&] { device.DestroySubProgram(reinterpret_cast<Glintmark::SubProgram*>(0x1230)); }},
        {{kGfxCmdDeclareConstantBuffer}, [&] { W::DeclareConstantBuffer(ring, 4, 256); },
         [&] { device.DeclareConstantBuffer(4, 256); }},
        {{kGfxCmdDisableLights}, [&] { W::DisableLights(ring, 3); }, [&] { device.DisableLights(3); }},
        {{kGfxCmdSetLight}, [&] { W::SetLight(ring, 2, light); }, [&] { device.SetLight(2, light); }},
        {{kGfxCmdSetAmbient}, [&] { W::SetAmbient(ring, ambient); }, [&] { device.SetAmbient(ambient); }},
        {{kGfxCmdEnableFog}, [&] { W::EnableFog(ring, fog); }, [&] { device.EnableFog(fog); }},
        {{kGfxCmdDisableFog}, [&] { W::DisableFog(ring); }, [&] { device.DisableFog(); }},
        {{kGfxCmdVBOCreate}, [&] { W::CreateVBO(ring, vbo); }, nullptr,
         [&](const GfxCallLog& log) {
             // The VBO rows that follow reach the device buffer through this cell, both in the
             // worker and in the direct calls.
             ASSERT_NE(vbo->Get(), nullptr);
             ASSERT_EQ(log.Count("CreateVBO"), 1);
             EXPECT_EQ(log.Calls("CreateVBO")[0].Pointer(0), vbo->Get()) << "the device buffer in the cell";
         }},
        {{kGfxCmdVBOSetVertexStreamMode}, [&] { W::SetVertexStreamMode(ring, vbo, 0, kStreamModeDynamic); },
         [&] { vbo->Get()->SetVertexStreamMode(0, kStreamModeDynamic); }},
        {{kGfxCmdVBOUpdateVertexData}, [&] { W::UpdateVertexData(ring, vbo, vertices); },
         [&] { vbo->Get()->UpdateVertexData(vertices); }},
        {{kGfxCmdVBOUpdateIndexData}, [&] { W::UpdateIndexData(ring, vbo, indexData); },
         [&] { vbo->Get()->UpdateIndexData(indexData); }},
        {{kGfxCmdVBODraw}, [&] { W::DrawVBO(ring, vbo, channels, 2, 3, kPrimitiveTriangles, 0, 4); },
         [&] { vbo->Get()->DrawVBO(channels, 2, 3, kPrimitiveTriangles, 0, 4); }},
        {{kGfxCmdVBODrawCustomIndexed},
         [&] { W::DrawCustomIndexed(ring, vbo, channels, indices, 6, kPrimitiveTriangles, 0, 4, 4); },
         [&] { vbo->Get()->DrawCustomIndexed(channels, indices, 6, kPrimitiveTriangles, 0, 4, 4); }},
        {{kGfxCmdVBORecreate}, [&] { W::RecreateVBO(ring, vbo); }, [&] { vbo->Get()->Recreate(); }},
        {{kGfxCmdVBOSetIndicesDynamic}, [&] { W::SetIndicesDynamic(ring, vbo, true); },
         [&] { vbo->Get()->SetIndicesDynamic(true); }},
        {{kGfxCmdVBOSpare20}, [&] { W::VBOSpare20(ring, vbo); }, [&] { vbo->Get()->VBOSpare20(); }},
        {{kGfxCmdVBOUnmapVertexStream},
         [&] { W::UnmapVertexStream(ring, vbo, 0, moved, sizeof(moved)); }, nullptr,
         [&](const GfxCallLog& log) {
             // One command carries the new bytes, and the worker turns it into a map, a copy and
             // an unmap, with the state check ahead of them.
             EXPECT_EQ(names(log), (Names{"IsValidState", "VBO::MapVertexStream", "VBO::UnmapVertexStream"}));
             int stride;
             const float* copy = reinterpret_cast<const float*>(
                 static_cast<BufferedVBO*>(vbo->Get())->GetChannelData(kShaderChannelVertex, stride));
             // The vertices hold nothing but positions, so the copy can be read as 12 floats in a
             // row: four vertices of three.
             EXPECT_EQ(std::vector<float>(copy, copy + 12), std::vector<float>(moved, moved + 12));
         }},
        // A batch is one case: its state lives from Begin to End.
        {{kGfxCmdBeginStaticBatching, kGfxCmdStaticBatchMesh, kGfxCmdEndStaticBatching},
         [&] {
             W::BeginStaticBatching(ring, channels, kPrimitiveTriangles);
             W::StaticBatchMesh(ring, 0, 4, indexData, 0, 6);
             W::EndStaticBatching(ring, vbo, matrix, 1, 3);
         },
         [&] {
             device.BeginStaticBatching(channels, kPrimitiveTriangles);
             device.StaticBatchMesh(0, 4, indexData, 0, 6);
             device.EndStaticBatching(*vbo->Get(), matrix, 1, 3);
         }},
        {{kGfxCmdBeginDynamicBatching, kGfxCmdDynamicBatchMesh, kGfxCmdDynamicBatchSprite, kGfxCmdEndDynamicBatching},
         [&] {
             // The first batch leaves room to spare, 8 vertices and 12 indices for a mesh of 4 and
             // 6. The sprite batch is exactly full with 3 and 3 and needs its own channels, hence
             // two batches in one row.
             W::BeginDynamicBatching(ring, channels, 1u << kShaderChannelVertex, 8, 12, kPrimitiveTriangles);
             W::DynamicBatchMesh(ring, matrix, vertices, 0, 4, indexData, 0, 6);
             W::EndDynamicBatching(ring, 2);
             W::BeginDynamicBatching(ring, channels, kSpriteChannels, 3, 3, kPrimitiveTriangles);
             W::DynamicBatchSprite(ring, &matrix, sprite, 3, indices, 3, spriteColor);
             W::EndDynamicBatching(ring, 0);
         },
         [&] {
             device.BeginDynamicBatching(channels, 1u << kShaderChannelVertex, 8, 12, kPrimitiveTriangles);
             device.DynamicBatchMesh(matrix, vertices, 0, 4, indexData, 0, 6);
             device.EndDynamicBatching(2);
             // The second batch begins only after the first has ended, in the same order as the
             // writers, because the two logs are compared call by call.
             device.BeginDynamicBatching(channels, kSpriteChannels, 3, 3, kPrimitiveTriangles);
             device.DynamicBatchSprite(&matrix, sprite, 3, indices, 3, spriteColor);
             device.EndDynamicBatching(0);
         },
         nullptr, {{"DynamicBatchMesh", 1}}},
        {{kGfxCmdDynamicVBOChunk, kGfxCmdDynamicVBODrawChunk},
         [&] {
             // The stride 12 is three floats, so four vertices make the 48 bytes of positions. The
             // writer takes data that is already complete, while the device wants a chunk to be
             // requested, filled and released.
             W::ReleaseDynamicChunk(ring, 1u << kShaderChannelVertex, 12, positions, 4, indices, 6, 0);
             W::DrawDynamicChunk(ring, channels);
         },
         [&] {
             DynamicVBO& chunk = device.GetDynamicVBO();
             // Has to be called here because the worker checks the state before it asks for a
             // chunk, and that check is a call in the log like the others.
             device.IsValidState();
             void* chunkVertices;
             void* chunkIndices;
             // The two pointers are set only if the chunk is granted; on failure the assertion
             // leaves the lambda before anything is copied through them.
             ASSERT_TRUE(chunk.GetChunk(1u << kShaderChannelVertex, 4, 6, 0, &chunkVertices, &chunkIndices));
             std::memcpy(chunkVertices, positions, sizeof(positions));
             std::memcpy(chunkIndices, indices, sizeof(indices));
             // Released with the 4 vertices and 6 indices really written, the same numbers the
             // writer was given.
             chunk.ReleaseChunk(4, 6);
             // Draws the chunk released just before, so release and draw belong in the same row.
             device.GetDynamicVBO().DrawChunk(channels);
         }},
        {{kGfxCmdAddBatchingStats}, [&] { W::AddBatchingStats(ring, 10, 20, 3); },
         [&] { device.AddBatchingStats(10, 20, 3); }},
        {{kGfxCmdCreateRenderColorSurface},
         [&] { W::CreateRenderColorSurface(ring, color, 50, 256, 128, 1, kTexDim2D, 2, 4, 9); }, nullptr,
         [&](const GfxCallLog& log) {
             ASSERT_EQ(log.Count("CreateRenderColorSurface"), 1);
             GfxCall call = log.Calls("CreateRenderColorSurface")[0];
             EXPECT_EQ(call.Int(0), 50);
             EXPECT_EQ(call.Int(2), 128);
             EXPECT_EQ(call.Int(5), 2) << "the format";
             EXPECT_EQ(call.Int(7), 9) << "the eighth argument";
             ASSERT_NE(color->deviceSurface, nullptr);
             // The eight arguments take the places 0 to 7, so the surface the device returned is
             // at 8. It must be the one now in the client's record, which the render target rows
             // below use.
             EXPECT_EQ(call.Pointer(8), color->deviceSurface);
         }},
        {{kGfxCmdCreateRenderDepthSurface},
         [&] { W::CreateRenderDepthSurface(ring, depth, 51, 256, 128, 1, kTexDim2D, 3, 1); }, nullptr,
         [&](const GfxCallLog& log) {
             ASSERT_EQ(log.Count("CreateRenderDepthSurface"), 1);
             GfxCall call = log.Calls("CreateRenderDepthSurface")[0];
             EXPECT_EQ(call.Int(0), 51);
             EXPECT_EQ(call.Int(5), 3);
             ASSERT_NE(depth->deviceSurface, nullptr);
             // The depth surface has one argument fewer than the colour surface, so the returned
             // surface is at 7.
             EXPECT_EQ(call.Pointer(7), depth->deviceSurface);
         }},
        {{kGfxCmdSetRenderTargets}, [&] { W::SetRenderTargets(ring, 1, &color, depth, 2, kCubeFaceNY); },
         [&] { device.SetRenderTargets(1, &color->deviceSurface, depth->deviceSurface, 2, kCubeFaceNY); }},
        {{kGfxCmdSetRenderTargetsWithFlags},
         [&] { W::SetRenderTargetsWithFlags(ring, 1, &color, depth, 0, kCubeFacePX, 6); },
         [&] { device.SetRenderTargetsWithFlags(1, &color->deviceSurface, depth->deviceSurface, 0, kCubeFacePX, 6); }},
        {{kGfxCmdDiscardContents}, [&] { W::DiscardContents(ring, color); },
         [&] {
             // A local copy of the pointer is passed, so whatever the call does to it, the
             // client's record keeps its surface for the rows that follow.
             RenderSurfaceBase* surface = color->deviceSurface;
             device.DiscardContents(surface);
         }},
        {{kGfxCmdResolveColorSurface}, [&] { W::ResolveColorSurface(ring, color, depth); },
         [&] { device.ResolveColorSurface(color->deviceSurface, depth->deviceSurface); }},
        {{kGfxCmdResolveDepthIntoTexture}, [&] { W::ResolveDepthIntoTexture(ring, nullptr, depth); },
         [&] { device.ResolveDepthIntoTexture(nullptr, depth->deviceSurface); }},
        {{kGfxCmdSetSurfaceFlags}, [&] { W::SetSurfaceFlags(ring, color, 12, 3); },
         [&] { device.SetSurfaceFlags(color->deviceSurface, 12, 3); }},
        {{kGfxCmdGrabIntoRenderTexture}, [&] { W::GrabIntoRenderTexture(ring, color, depth, 1, 2, 3, 4); },
         [&] { device.GrabIntoRenderTexture(color->deviceSurface, depth->deviceSurface, 1, 2, 3, 4); }},
        {{kGfxCmdUploadTexture2D},
         [&] { W::UploadTexture2D(ring, 60, kTexDim2D, pixels.data(), 300, 10, 10, (TextureFormat)4, 2, 1, 0, 3, 1); },
         [&] { device.UploadTexture2D(60, kTexDim2D, pixels.data(), 300, 10, 10, (TextureFormat)4, 2, 1, 0, 3, 1); }},
        {{kGfxCmdUploadTextureSubData2D},
         [&] { W::UploadTextureSubData2D(ring, 61, pixels.data(), 200, 1, 2, 3, 4, 5, (TextureFormat)4, 1); },
         [&] { device.UploadTextureSubData2D(61, pixels.data(), 200, 1, 2, 3, 4, 5, (TextureFormat)4, 1); }},
        {{kGfxCmdUploadTextureCube},
         [&] { W::UploadTextureCube(ring, 62, pixels.data(), 300, 50, 4, (TextureFormat)4, 1, 2, 0); },
         [&] { device.UploadTextureCube(62, pixels.data(), 300, 50, 4, (TextureFormat)4, 1, 2, 0); }},
        {{kGfxCmdUploadTexture3D},
         [&] { W::UploadTexture3D(ring, 63, pixels.data(), 256, 4, 4, 4, (TextureFormat)4, 1, 0); },
         [&] { device.UploadTexture3D(63, pixels.data(), 256, 4, 4, 4, (TextureFormat)4, 1, 0); }},
        {{kGfxCmdDeleteTexture}, [&] { W::DeleteTexture(ring, 60); }, [&] { device.DeleteTexture(60); }},
        {{kGfxCmdSpare110}, [&] {
             // 1 shifted by 40 does not fit in 32 bits, so the argument arrives intact only if the
             // command carries it as 64 bits. The two results are written by the worker, which is
             // why the test waits.
             W::Spare110(ring, 1ll << 40, 1, 2, 3, 4, 5, spareResult);
             waited();
         },
         [&] {
             device.Spare110(1ll << 40, 1, 2, 3, 4, 5);
             // These values were left by the worker's run; the direct call just above is not given
             // spareResult and cannot have changed them.
             EXPECT_EQ(spareResult[0], 3);
             EXPECT_EQ(spareResult[1], 12);
         }},
        {{kGfxCmdSpare111}, [&] { W::Spare111(ring, 64, 1, 2, 3, pixels.data(), 100, 4); },
         [&] { device.Spare111(64, 1, 2, 3, pixels.data(), 100, 4); }},
        {{kGfxCmdBeginFrame}, [&] { W::BeginFrame(ring); }, [&] { device.BeginFrame(); }},
        {{kGfxCmdEndFrame}, [&] { W::EndFrame(ring); }, [&] { device.EndFrame(); }},
        {{kGfxCmdPresentFrame},
         [&] {
             // One present without a region and one with it, since the two take different paths on
             // the device: the first gives a single PresentBackBuffer, the second PresentFrame and
             // then PresentBackBuffer.
             W::PresentFrame(ring, false, nullptr, 1);
             W::PresentFrame(ring, false, &region, 2);
         },
         nullptr,
         [&](const GfxCallLog& log) {
             // The device's present of a region presents its back buffer.
             EXPECT_EQ(names(log), (Names{"PresentBackBuffer", "PresentFrame", "PresentBackBuffer"}));
             // Compares the ten values that the device kept from the second present with the ones
             // given to the writer.
             EXPECT_EQ(std::memcmp(&device.presentedRegion, &region, sizeof(region)), 0);
         }},
        {{kGfxCmdFinishRendering}, [&] {}, [&] {}},
        {{kGfxCmdInsertCPUFence}, [&] { W::InsertCPUFence(ring); }, nullptr,
         [&](const GfxCallLog&) { EXPECT_EQ(probe.Worker().GetCPUFenceCounter(), 1u); }},
        {{kGfxCmdImmediateVertex}, [&] { W::ImmediateVertex(ring, 1, 2, 3); },
         [&] { device.ImmediateVertex(1, 2, 3); }},
        {{kGfxCmdImmediateNormal}, [&] { W::ImmediateNormal(ring, 4, 5, 6); },
         [&] { device.ImmediateNormal(4, 5, 6); }},
        {{kGfxCmdImmediateColor}, [&] { W::ImmediateColor(ring, 0.1f, 0.2f, 0.3f, 0.4f); },
         [&] { device.ImmediateColor(0.1f, 0.2f, 0.3f, 0.4f); }},
        {{kGfxCmdImmediateTexCoordAll}, [&] { W::ImmediateTexCoordAll(ring, 7, 8, 9); },
         [&] { device.ImmediateTexCoordAll(7, 8, 9); }},
        {{kGfxCmdImmediateTexCoord}, [&] { W::ImmediateTexCoord(ring, 2, 7, 8, 9); },
         [&] { device.ImmediateTexCoord(2, 7, 8, 9); }},
        {{kGfxCmdImmediateBegin}, [&] { W::ImmediateBegin(ring, kPrimitiveQuads); },
         [&] { device.ImmediateBegin(kPrimitiveQuads); }},
        {{kGfxCmdImmediateEnd}, [&] { W::ImmediateEnd(ring); }, [&] { device.ImmediateEnd(); }},
        {{kGfxCmdCaptureScreenshot}, [&] {
             // Picture and result byte are both written by the worker into this function's locals,
             // so the next row must not start before it is done.
             W::CaptureScreenshot(ring, 1, 2, 2, 2, screenshot, &resultByte);
             waited();
         },
         [&] {
             // Looked at before the direct call, whose own answer is not stored in this byte.
             EXPECT_EQ(resultByte, 1) << "the worker's answer";
             device.CaptureScreenshot(1, 2, 2, 2, screenshot);
         }},
        {{kGfxCmdReadbackImage}, [&] {
             W::ReadbackImage(ring, *image, 1, 2, 3, 4, 5, 6, &resultByte);
             waited();
         },
         [&] {
             EXPECT_EQ(resultByte, 1);
             device.ReadbackImage(*image, 1, 2, 3, 4, 5, 6);
         }},
        {{kGfxCmdSpare143}, [&] {
             W::Spare143(ring, -5);
             waited();
         }, [&] { device.Spare143(-5); }},
        {{kGfxCmdResetFrameStats}, [&] { W::ResetFrameStats(ring); }, [&] { device.ResetFrameStats(); }},
        {{kGfxCmdSaveStats}, [&] { W::SaveStats(ring); }, [&] { device.SaveStats(); }},
        {{kGfxCmdRestoreStats}, [&] { W::RestoreStats(ring); }, [&] { device.RestoreStats(); }},
        {{kGfxCmdBeginFrameStats},
         [&] {
             // Leaves the timing running for the EndFrameStats row, and adds some counts that the
             // later comparison of the statistics can use.
             W::BeginFrameStats(ring);
             W::AddBatchingStats(ring, 4, 5, 6);
         },
         nullptr, [&](const GfxCallLog&) { EXPECT_TRUE(device.GetFrameStats().IsTiming()); }},
        {{kGfxCmdEndFrameStats}, [&] { W::EndFrameStats(ring); }, nullptr,
         [&](const GfxCallLog&) { EXPECT_FALSE(device.GetFrameStats().IsTiming()); }},
        {{kGfxCmdSynchronizeStats}, [&] { W::SynchronizeStats(ring); }, nullptr,
         [&](const GfxCallLog&) {
             // Takes the statistics through the worker, as a client would, and compares them with
             // the device's own.
             GfxDeviceStats copy;
             probe.Worker().CopyStatsTo(copy);
             EXPECT_EQ(copy.GetCounters().batchedDrawCalls, device.GetFrameStats().GetCounters().batchedDrawCalls);
             EXPECT_EQ(copy.GetClientCPUTime(), device.GetFrameStats().GetClientCPUTime());
         }},
        {{kGfxCmdTakeThreadOwnership}, [&] {
             // The command is named from the side of the thread that writes it. When that thread
             // takes the device, the worker has to give it up, so the direct call is the opposite
             // one; the next row is the mirror image.
             W::TakeThreadOwnership(ring);
             waited();
         },
         [&] { device.GiveUpThreadOwnership(); }},
        {{kGfxCmdGiveUpThreadOwnership}, [&] {
             W::GiveUpThreadOwnership(ring);
             waited();
         },
         [&] { device.TakeThreadOwnership(); }},
        {{kGfxCmdInsertPluginEvent}, [&] { W::InsertPluginEvent(ring, 42); }, [&] { device.InsertPluginEvent(42); }},
        {{kGfxCmdComputeSpare163}, [&] { W::ComputeSpare163(ring, 3, pixels.data(), 200); },
         [&] { device.ComputeSpare163(3, pixels.data(), 200); }},
        {{kGfxCmdComputeSpare164}, [&] {
             W::ComputeSpare164(ring, 1, 2, 3);
             waited();
         },
         [&] { device.ComputeSpare164(1, 2, 3); }},
        {{kGfxCmdComputeSpare165}, [&] { W::ComputeSpare165(ring, 1ll << 33, 2, 3); },
         [&] { device.ComputeSpare165(1ll << 33, 2, 3); }},
        {{kGfxCmdComputeSpare166}, [&] { W::ComputeSpare166(ring, 4, 1ll << 35); },
         [&] { device.ComputeSpare166(4, 1ll << 35); }},
        {{kGfxCmdComputeSpare167}, [&] { W::ComputeSpare167(ring, 5, -6); }, [&] { device.ComputeSpare167(5, -6); }},
        {{kGfxCmdComputeSpare168}, [&] { W::ComputeSpare168(ring); }, [&] { device.ComputeSpare168(); }},
        {{kGfxCmdCreateComputeProgram}, [&] { W::CreateComputeProgram(ring, program, pixels.data(), 120); }, nullptr,
         [&](const GfxCallLog& log) {
             ASSERT_EQ(log.Count("CreateComputeProgram"), 1);
             GfxCall call = log.Calls("CreateComputeProgram")[0];
             // Asserted before the comparison, so that memcmp reads no more than the 120 bytes the
             // call holds.
             ASSERT_EQ(call.ByteCount(0), 120u);
             EXPECT_EQ(std::memcmp(call.Bytes(0), pixels.data(), 120), 0);
             EXPECT_EQ(program->program, 0x5150) << "the device's program in the cell";
         }},
        {{kGfxCmdCreateComputeConstantBuffers}, [&] { W::CreateComputeConstantBuffers(ring, 2, buffers); }, nullptr,
         [&](const GfxCallLog& log) {
             ASSERT_EQ(log.Count("CreateComputeConstantBuffers"), 1);
             GfxCall call = log.Calls("CreateComputeConstantBuffers")[0];
             EXPECT_EQ(call.Int(0), 2);
             // Floats is used to measure the block in units of four bytes: two units are the two
             // 32-bit sizes read below.
             EXPECT_EQ(call.Floats(1).size(), 2u);
             const uint32_t* sizes = reinterpret_cast<const uint32_t*>(call.Bytes(1));
             EXPECT_EQ(sizes[0], 64u);
             EXPECT_EQ(sizes[1], 128u);
             // For the first buffer this is 0x140 and for the second 0x180, so a handle stored
             // into the wrong record would be noticed.
             EXPECT_EQ(buffers[0]->buffer, 0x100 + 64) << "each record holds its device buffer";
             EXPECT_EQ(buffers[1]->buffer, 0x100 + 128);
         }},
        {{kGfxCmdComputeSpare173}, [&] { W::ComputeSpare173(ring, 1, 2, 3, 4); },
         [&] { device.ComputeSpare173(1, 2, 3, 4); }},
        {{kGfxCmdComputeSpare174}, [&] { W::ComputeSpare174(ring, 9); }, [&] { device.ComputeSpare174(9); }},
        {{kGfxCmdComputeSpare175},
         [&] {
             W::ComputeSpare175(ring, buffers, 2, 7, firstValues, secondValues, thirdValues, pixels.data(), 50);
         },
         [&] {
             // The device takes device handles and not client records. The worker builds such an
             // array of its own, so its address cannot match this one, and argument 0 is listed
             // among the own copies together with the three value arrays.
             ComputeBufferHandle handles[2] = {buffers[0]->buffer, buffers[1]->buffer};
             device.ComputeSpare175(handles, 2, 7, firstValues, secondValues, thirdValues, pixels.data(), 50);
         },
         nullptr,
         {{"ComputeSpare175", 0}, {"ComputeSpare175", 3}, {"ComputeSpare175", 4}, {"ComputeSpare175", 5}}},
        {{kGfxCmdComputeSpare176}, [&] { W::ComputeSpare176(ring, tables); }, [&] { device.ComputeSpare176(tables); }},
        {{kGfxCmdComputeSpare177}, [&] { W::ComputeSpare177(ring, &tables, 1, 2, 3); },
         [&] { device.ComputeSpare177(&tables, 1, 2, 3); }},
        {{kGfxCmdComputeSpare178}, [&] { W::ComputeSpare178(ring, 1, 2, 3); }, [&] { device.ComputeSpare178(1, 2, 3); }},
        {{kGfxCmdComputeSpare179}, [&] { W::ComputeSpare179(ring, 1, 1ll << 50, 3); },
         [&] { device.ComputeSpare179(1, 1ll << 50, 3); }},
        {{kGfxCmdSetStereoTarget}, [&] { W::SetStereoTarget(ring, 1); }, [&] { device.SetStereoTarget(1); }},
        {{kGfxCmdSpare182}, [&] { W::Spare182(ring, 5); }, [&] { device.Spare182(5); }},
        {{kGfxCmdSkinOnGPU}, [&] { W::SkinOnGPU(ring, &skinning, vbo, true); }, [&] {
             // The command names the destination separately, and the worker sets it on the
             // skinning record before it calls the device. The direct call therefore needs no step
             // of its own to set it.
             EXPECT_EQ(skinning.GetDestVBO(), vbo->Get()) << "the destination handed over first";
             device.SkinOnGPU(&skinning, true);
         }},
        {{kGfxCmdUpdateSkinSourceData},
         [&] { W::UpdateSkinSourceData(ring, &skinning, positions, reinterpret_cast<BoneInfluence*>(0x40), true); },
         [&] { device.UpdateSkinSourceData(&skinning, positions, reinterpret_cast<BoneInfluence*>(0x40), true); }},
        {{kGfxCmdUpdateSkinBonePoses}, [&] { W::UpdateSkinBonePoses(ring, &skinning, 2, poses); },
         [&] { device.UpdateSkinBonePoses(&skinning, 2, poses); }},
        {{kGfxCmdDeleteGPUSkinningInfo}, [&] { W::DeleteGPUSkinningInfo(ring, &skinning); },
         [&] { device.DeleteGPUSkinningInfo(&skinning); }},
        {{kGfxCmdCapabilitiesReply}, nullptr, nullptr},
        // What the worker frees last.
        {{kGfxCmdDeleteTextureCombiners}, [&] { W::DeleteTextureCombiners(ring, combiners); }, nullptr,
         [&](const GfxCallLog& log) { EXPECT_EQ(names(log), Names{"DeleteTextureCombiners"}); }},
        {{kGfxCmdDestroyRenderSurface},
         [&] {
             // Both surfaces go in one row, since they use the same command. No row after this one
             // may use color or depth.
             W::DestroyRenderSurface(ring, color);
             W::DestroyRenderSurface(ring, depth);
         },
         nullptr,
         [&](const GfxCallLog& log) {
             EXPECT_EQ(log.Count("DestroyRenderSurface"), 2);
         }},
        {{kGfxCmdDestroyComputeConstantBuffers}, [&] { W::DestroyComputeConstantBuffers(ring, 2, buffers); }, nullptr,
         [&](const GfxCallLog& log) {
             ASSERT_EQ(log.Count("DestroyComputeConstantBuffers"), 1);
             // The handles are expected in the order of the client records, 0x140 first and then
             // 0x180.
             EXPECT_EQ(device.destroyedBuffers, (std::vector<ComputeBufferHandle>{0x100 + 64, 0x100 + 128}));
         }},
        {{kGfxCmdDestroyComputeProgram}, [&] { W::DestroyComputeProgram(ring, program); }, nullptr,
         [&](const GfxCallLog& log) { EXPECT_EQ(names(log), Names{"DestroyComputeProgram"}); }},
        {{kGfxCmdVBODelete}, [&] { W::DeleteVBO(ring, vbo); }, nullptr,
         [&](const GfxCallLog& log) { EXPECT_EQ(names(log), Names{"DeleteVBO"}); }},
    };

    // Collects the identifiers of the rows as they are run, for the completeness check after the
    // loop.
    std::set<int32_t> covered;
    for (const Case& c : cases)
    {
        // Adds the first identifier of the row to each failure message, as the lambdas themselves
        // do not tell which command they belong to.
        SCOPED_TRACE(c.ids.front());
        covered.insert(c.ids.begin(), c.ids.end());
        // The identifiers were added above, so a row without a writer still counts as covered.
        if (!c.write)
            continue;
        // Leaves the log with nothing but this row's calls, whatever the direct calls of the row
        // before have put there.
        probe.Calls().Clear();
        c.write();
        // The log is filled on the worker's thread, so it can be read here only when the ring has
        // been worked off. If that fails the whole test ends, because later rows rely on this one.
        ASSERT_TRUE(probe.Sync());
        // A copy: the log is cleared for the direct calls.
        GfxCallLog replayed = probe.Calls();
        // Runs before the next row is written, so what a check stores, such as the created
        // program, is ready for it.
        if (c.check)
            c.check(replayed);
        if (c.direct)
        {
            probe.Calls().Clear();
            // Uses the worker's own device from the test's thread. After the Sync above the worker
            // has no commands left, so the two do not call the device at the same time.
            c.direct();
            Compare(replayed, probe.Calls(), c);
        }
    }
    // The capabilities reply, the display lists, the skinning pass and the quit command
    // have tests of their own; 10076 has no writer.
    for (int32_t id : {10046, 10047, 10048, 10076, 10099, 10118, 10119})
        covered.insert(id);
    // Goes through the whole range of identifiers and skips those the worker does not handle. A
    // command newly handled by the worker fails here until it gets a row in the table or a place
    // in the list above.
    for (int32_t id = kGfxCmdFirst; id <= kGfxCmdLast; ++id)
    {
        if (IsHandledGfxCommand(id))
        {
            EXPECT_EQ(covered.count(id), 1u) << "no case for " << id;
        }
    }
    // No row deletes the program made by CreateGpuProgram, so it is given back here, after the
    // last row that uses it and while the device still exists.
    device.DestroyGpuProgram(createdProgram);
}
