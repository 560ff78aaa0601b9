// Compute shader assets loaded from their stored form on the recording device: the runtime
// records of the kernels, the constant-buffer block, the device's compute operations doing
// nothing, and assets that do not fit the records refused.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TypeTree.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "Runtime/Shaders/ComputeShader.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "tests/Runtime/Shaders/PassTestSupport.h"
#include "tests/common/StoredFormBuilder.h"

namespace
{
// Builds the stored bytes of compute shader assets by hand, reads them into real ComputeShader
// objects and checks the records that loading derives from them. Kernel descriptions go through
// Stored into a byte buffer, Load reads the buffer and runs AfterLoad, and the tests then look at
// kernel records, constant-buffer layout and log. Stored has to write the fields in the order the
// object reads them, because Load expects the read to use up the buffer exactly.
struct Resource
{
    const char* name;
    int32_t bindPoint;
};

struct KernelForm
{
    const char* name = "CSMain";
    std::vector<Resource> cbs, textures, inBuffers, outBuffers;
    // Each pair is written as sampler, then bind point; loading packs the two into one integer.
    std::vector<std::pair<int32_t, int32_t>> samplers;
    std::vector<uint8_t> code;
};

// The count goes first, so an empty list still writes a 0 that the reader needs.
void Resources(StoredFormBuilder& stored, const std::vector<Resource>& resources)
{
    stored.Int((int32_t)resources.size());
    for (const Resource& resource : resources)
        stored.String(resource.name).Int(resource.bindPoint);
}

// The stored form: the name, the kernels, then (name, byte size, no parameters) buffers.
ByteBuffer Stored(const std::vector<KernelForm>& kernels, const std::vector<std::pair<const char*, int32_t>>& buffers)
{
    StoredFormBuilder stored;
    stored.String("Particles");
    stored.Int((int32_t)kernels.size());
    for (const KernelForm& kernel : kernels)
    {
        stored.String(kernel.name);
        Resources(stored, kernel.cbs);
        Resources(stored, kernel.textures);
        stored.Int((int32_t)kernel.samplers.size());
        for (const auto& [sampler, bindPoint] : kernel.samplers)
            stored.Int(sampler).Int(bindPoint);
        Resources(stored, kernel.inBuffers);
        Resources(stored, kernel.outBuffers);
        stored.Int((int32_t)kernel.code.size());
        for (uint8_t byte : kernel.code)
            stored.Byte(byte);
        // Code is written byte by byte, so 5 bytes would leave the next count unaligned without
        // this padding.
        stored.Align();
    }
    stored.Int((int32_t)buffers.size());
    // The last 0 is the parameter count: each buffer is stored without parameters.
    for (const auto& [name, size] : buffers)
        stored.String(name).Int(size).Int(0);
    ByteBuffer bytes;
    bytes.assign(stored.Bytes().begin(), stored.Bytes().end());
    return bytes;
}

class ComputeShaderTest : public PassTest
{
protected:
    // The loaded shaders go first, before the base fixture takes down what it set up.
    void TearDown() override
    {
        for (ComputeShader* shader : m_Shaders)
            DeleteObject(shader);
        PassTest::TearDown();
    }
    ComputeShader* Load(const ByteBuffer& bytes)
    {
        auto* shader = static_cast<ComputeShader*>(
            CreateObjectOfClass(kClassComputeShader, 0, kMemBaseObject, kCreateObjectDefault));
        m_Shaders.push_back(shader);
        // Starts as true, so the check below also fails if the read never sets it.
        bool outOfBounds = true;
        // Reading fewer bytes than were built means that Stored and the object's transfer disagree
        // on the layout.
        EXPECT_EQ(ReadStream(*shader, bytes, kNoTransferFlags, &outOfBounds), bytes.size());
        EXPECT_FALSE(outOfBounds);
        // The runtime records are made here. A refused asset passes through the same steps, so
        // Load itself says nothing about whether the records were accepted.
        shader->AfterLoad(kAfterLoadFromDisk);
        return shader;
    }
    std::vector<ComputeShader*> m_Shaders;
};
} // namespace

TEST_F(ComputeShaderTest, NothingStoredLoadsWithAnEmptyBlock)
{
    ComputeShader* shader = Load(Stored({}, {}));
    EXPECT_STREQ(shader->GetName(), "Particles");
    EXPECT_EQ(shader->GetKernelRecordCount(), 0);
    EXPECT_EQ(shader->GetConstantBufferDataSize(), 0u);
}

TEST_F(ComputeShaderTest, KernelsBindWhatTheShaderDeclaresAndBuffersLieBackToBack)
{
    KernelForm uses;
    // Only Params is declared by the shader below, as its second buffer; Unknown has no
    // counterpart there.
    uses.cbs = {{"Params", 3}, {"Unknown", 5}};
    uses.textures = {{"_Noise", 2}, {"_Ramp", 4}};
    uses.samplers = {{7, 1}};
    uses.inBuffers = {{"positions", 0}};
    uses.outBuffers = {{"velocities", 1}};
    uses.code = {1, 2, 3, 4, 5};
    KernelForm stranger;
    stranger.name = "Other";
    stranger.cbs = {{"Missing", 9}};
    ComputeShader* shader = Load(Stored({uses, stranger}, {{"Globals", 16}, {"Params", 48}}));

    ASSERT_EQ(shader->GetKernelRecordCount(), 2);
    const ComputeShader::KernelRecord& first = shader->GetKernelRecord(0);
    EXPECT_EQ(first.program, 0) << "the device makes no program";
    // Constant buffers are indexed by the shader's own list, not the kernel's: Globals at 0 is
    // unused by this kernel and stays -1, Params at 1 gets its bind point 3.
    EXPECT_EQ(first.cbBindPoints[0], -1);
    EXPECT_EQ(first.cbBindPoints[1], 3);
    // Textures keep the kernel's order, so _Ramp, second in the list, is at index 1.
    EXPECT_EQ(first.textureBindPoints[1], 4);
    EXPECT_EQ(first.textures[1], 0u);
    // The sampler is in the upper 16 bits and the bind point in the lower: 7 and 1 give 0x70001.
    EXPECT_EQ(first.builtinSamplers[0], (7 << 16) | 1);
    EXPECT_EQ(first.inBufferBindPoints[0], 0);
    EXPECT_EQ(first.outBufferBindPoints[0], 1);
    const ComputeShader::KernelRecord& second = shader->GetKernelRecord(1);
    for (int32_t bindPoint : second.cbBindPoints)
        EXPECT_EQ(bindPoint, -1) << "a buffer the shader does not declare binds nothing";

    EXPECT_EQ(shader->GetConstantBufferOffset(0), 0);
    // Params starts where Globals ends, at 16, and the block is 16 + 48 = 64 bytes long.
    EXPECT_EQ(shader->GetConstantBufferOffset(1), 16);
    EXPECT_EQ(shader->GetConstantBufferSize(1), 48);
    ASSERT_EQ(shader->GetConstantBufferDataSize(), 64u);
    for (size_t i = 0; i < 64; ++i)
        EXPECT_EQ(shader->GetConstantBufferData()[i], 0) << i;

    // Loading again makes the same records; the stored form comes back as it was.
    shader->AfterLoad(kAfterLoadFromDisk);
    // Appending instead of rebuilding would give 4 records and 128 bytes here.
    EXPECT_EQ(shader->GetKernelRecordCount(), 2);
    EXPECT_EQ(shader->GetConstantBufferDataSize(), 64u);
    const ByteBuffer bytes = Stored({uses, stranger}, {{"Globals", 16}, {"Params", 48}});
    EXPECT_EQ(ToVector(WriteStream(*shader)), ToVector(bytes));

    TypeTree tree;
    BuildTypeTreeOfObject(*shader, tree, kNoTransferFlags);
    EXPECT_EQ(tree.m_Type, "ComputeShader");
    for (const char* path : {"kernels.Array.data.name.name", "kernels.Array.data.builtinSamplers.Array.data.sampler",
                             "kernels.Array.data.code.Array.data", "constantBuffers.Array.data.params.Array.data.colCount"})
        EXPECT_NE(TypeTreeFindFieldByPath(tree, path), nullptr) << path;
}

TEST_F(ComputeShaderTest, TheDevicesComputeOperationsDoNothing)
{
    GfxDevice& device = *PeekGfxDevice();
    const uint8_t code[4] = {1, 2, 3, 4};
    EXPECT_EQ(device.CreateComputeProgram(code, sizeof(code)), 0);
    const uint32_t sizes[2] = {16, 48};
    ComputeBufferHandle handles[2] = {0, 0};
    device.CreateComputeConstantBuffers(2, sizes, handles);
    EXPECT_TRUE(handles[0] == 0 && handles[1] == 0);
}

TEST_F(ComputeShaderTest, AssetsBeyondTheRecordsOrWithBadSizesAreRefused)
{
    std::vector<Resource> many;
    // Seventeen entries, more than a kernel record takes; the textures and the output buffers
    // share the list.
    for (int i = 0; i < 17; ++i)
        many.push_back({"_T", i});
    KernelForm textures;
    textures.textures = many;
    KernelForm outputs;
    outputs.outBuffers = many;
    std::vector<std::pair<const char*, int32_t>> buffers(17, {"B", 4});
    struct Case
    {
        const char* what;
        ByteBuffer bytes;
    };
    // The negative size comes with a valid kernel, which must be dropped as well. In the last case
    // each size fits an int, but the sum INT_MAX + 16 does not.
    const Case cases[] = {
        {"17 textures", Stored({textures}, {})},
        {"17 output buffers", Stored({outputs}, {})},
        {"17 constant buffers", Stored({}, buffers)},
        {"a negative size", Stored({KernelForm()}, {{"B", -16}})},
        {"sizes past the int range", Stored({}, {{"A", INT_MAX}, {"B", 16}})},
    };
    for (const Case& c : cases)
    {
        // A new recorder for each case, so the count of 1 belongs to that asset alone.
        LogRecorder log;
        ComputeShader* shader = Load(c.bytes);
        EXPECT_EQ(log.CountContaining("Compute shader 'Particles' cannot be loaded"), 1) << c.what;
        // A refused asset stays a usable object with its name, but without kernels or a
        // constant-buffer block.
        EXPECT_EQ(shader->GetKernelRecordCount(), 0) << c.what;
        EXPECT_EQ(shader->GetConstantBufferDataSize(), 0u) << c.what;
    }
}
