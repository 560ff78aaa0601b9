// GPU skinning of the OpenGL ES 3 device: on the recorder, the bone counts rounded to eights
// and what they keep, the choice of the way bone matrices reach the shader, the generated
// vertex shader and its feedback outputs, and the batch of one frame; on Mesa, transform
// feedback gives the CPU skinning's positions, normals and tangents for one, two and four
// bones through each of the three ways.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GLES30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GLES30/TransformFeedbackSkinningGLES30.h"
#include "Runtime/GfxDevice/GLES30/VBOGLES30.h"
#include "Runtime/Math/VertexKernels.h"
#include "tests/Runtime/GfxDevice/GLES/GLESMesaFixture.h"
#include "tests/Runtime/GfxDevice/GLES/GLSLTestSupport.h"

namespace
{
using Calls = std::vector<std::string>;

// Bits of a channel mask, used for the stream's layout and for SetChannelMask() alike, so both
// sides describe the same vertex.
const uint32_t kPosition = 1;
const uint32_t kNormal = 2;
const uint32_t kTangent = 32;

// The position is always there. All three channels make 3 + 3 + 4 = 10 floats, or 40 bytes;
// position and tangent alone make 7.
int VertexFloats(uint32_t mask)
{
    return 3 + ((mask & kNormal) ? 3 : 0) + ((mask & kTangent) ? 4 : 0);
}

// A destination mesh buffer whose stream 0 holds the skinned channels.
VBO* MakeDestination(GfxDevice& device, uint32_t mask, int vertexCount, std::vector<float>& storage)
{
    // The channels are packed in one stream without gaps, in the order position, normal, tangent.
    // The caller owns the storage, which starts as zeros, and has to give the returned buffer back
    // through DeleteVBO().
    const int floats = VertexFloats(mask);
    storage.assign((size_t)(floats * vertexCount), 0.0f);
    VertexBufferData data;
    data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    if (mask & kNormal)
        data.channels[kShaderChannelNormal] = {0, 12, kChannelFormatFloat, 3};
    // The tangent follows the normal at byte 24, or moves up to byte 12 when the mesh has none.
    if (mask & kTangent)
        data.channels[kShaderChannelTangent] = {0, (uint8_t)((mask & kNormal) ? 24 : 12), kChannelFormatFloat, 4};
    data.streams[0].channelMask = mask;
    data.streams[0].stride = (uint8_t)(floats * 4);
    data.buffer = reinterpret_cast<const uint8_t*>(storage.data());
    data.bufferSize = (uint32_t)(storage.size() * sizeof(float));
    data.vertexCount = vertexCount;
    VBO* vbo = device.CreateVBO();
    vbo->SetVertexStreamMode(0, kStreamModeDynamic);
    vbo->UpdateVertexData(data);
    return vbo;
}

// Holds one OpenGL ES 3 device, one small destination buffer and the skinning infos a test asks
// for. A test calls Info() to set up a mesh and then Bones(), which is when the program and the
// method for the matrices are chosen; SkinOnGPU() comes last.
class TFSkinningOnRecorder : public GlslRecorderTest
{
protected:
    TFSkinningOnRecorder()
    {
        Make(kGfxRendererOpenGLES30, GLESProfile::GLES30());
        // Four vertices with positions only. The infos of a test share it whatever their own mask
        // is, which is enough here because the recorder runs no shader.
        m_Destination = MakeDestination(*m_Device, kPosition, 4, m_Storage);
    }
    ~TFSkinningOnRecorder() override
    {
        // The order matters: the infos go first because they refer to the destination and are
        // given back through the device, then the destination. The skinning programs are shared
        // between infos, so they are cleared once no info uses them and while the device is still
        // there.
        m_Infos.clear();
        m_Device->DeleteVBO(m_Destination);
        ClearTFSkinningPrograms();
    }
    // Returns an info for 4 vertices that is complete except for its bones. The reference stays
    // good when more are added, since a growing vector moves the owning pointers and not the
    // infos.
    TransformFeedbackSkinningInfo& Info(uint32_t mask = kPosition, int bones = 4)
    {
        GPUSkinningInfo* info = m_Device->CreateGPUSkinningInfo();
        m_Infos.emplace_back(static_cast<TransformFeedbackSkinningInfo*>(info), Deleter{m_Device.get()});
        info->SetVertexCount(4);
        info->SetChannelMask(mask);
        info->SetStride(VertexFloats(mask) * 4);
        info->SetDestVBO(m_Destination);
        info->SetBonesPerVertex(bones);
        std::vector<float> vertices((size_t)(VertexFloats(mask) * 4), 0.5f);
        // 32 words are enough for the largest layout, 4 vertices of 4 weights and 4 indices; fewer
        // bones read less of it.
        std::vector<uint32_t> influences(32, 0);
        info->UpdateSourceData(vertices.data(), reinterpret_cast<const BoneInfluence*>(influences.data()), true);
        return *m_Infos.back();
    }
    // At least one matrix is made, so data() points at something even for a count of 0, while the
    // count itself is passed on unchanged.
    void Bones(TransformFeedbackSkinningInfo& info, int count)
    {
        std::vector<Matrix4x4f> bones((size_t)std::max(count, 1));
        for (Matrix4x4f& bone : bones)
            Matrix4x4SetIdentity(bone);
        m_Device->UpdateSkinBonePoses(&info, count, bones.data());
    }

    // An info has to go back to the device that created it, so the pointer carries that device
    // along instead of using delete.
    struct Deleter
    {
        GfxDevice* device;
        void operator()(TransformFeedbackSkinningInfo* info) const { device->DeleteGPUSkinningInfo(info); }
    };
    std::vector<std::unique_ptr<TransformFeedbackSkinningInfo, Deleter>> m_Infos;
    std::vector<float> m_Storage;
    VBO* m_Destination = nullptr;
};
} // namespace

// Rounding lets bone counts that change a little share one shader: 21 and 23 both become 24 and
// keep the program, the method and the vertex-array object. 25 becomes 32, which needs another
// program because the count is a constant in the source.
TEST_F(TFSkinningOnRecorder, BoneCountsRoundUpToEightsAndACountOfTheSameEightKeepsEverything)
{
    TransformFeedbackSkinningInfo& info = Info();
    Bones(info, 21);
    EXPECT_EQ(info.GetRoundedBoneCount(), 24);
    ASSERT_NE(info.GetProgram(), nullptr);
    const std::string source = m_Recorder.LastShaderSource(GL_VERTEX_SHADER);
    // The rounded count is compiled in, not the 21 that was passed.
    EXPECT_NE(source.find("const int max_bone_count = 24;\n"), std::string::npos) << source;
    // Kept to compare after the next updates; equal pointers mean that nothing was built anew.
    const TFSkinningProgram* program = info.GetProgram();
    const TFMethod* method = info.GetMethod();
    const GLuint vertexArray = info.GetVertexArray();
    ASSERT_NE(vertexArray, 0u);

    m_Recorder.Clear();
    Bones(info, 23);
    EXPECT_EQ(info.GetProgram(), program);
    EXPECT_EQ(info.GetMethod(), method);
    EXPECT_EQ(info.GetVertexArray(), vertexArray);
    EXPECT_EQ(m_Recorder.Count("glCreateProgram") + m_Recorder.Count("glDeleteVertexArrays") +
                  m_Recorder.Count("glGenVertexArrays"),
              0);
    // Another eight: a program for 32 and a new vertex-array object; the uniforms still hold it.
    Bones(info, 25);
    EXPECT_EQ(info.GetRoundedBoneCount(), 32);
    EXPECT_NE(info.GetProgram(), program);
    // The uniform method can hold 80 bones under these limits, so going from 24 to 32 replaces the
    // program but not the method.
    EXPECT_EQ(info.GetMethod(), method);
    EXPECT_EQ(m_Recorder.Count("glDeleteVertexArrays"), 1);
    // The mask sits in the lowest bits, the bones per vertex are multiplied by 2^16 and the
    // rounded bone count by 2^25: 1 + 262,144 + 805,306,368 = 805,568,513. Parts that overlapped
    // would let two different shaders share a key.
    EXPECT_EQ(TFSkinningProgramKey(kPosition, 4, 0, 24), 1u + 4u * 65536u + 24u * 33554432u);
}

// The ways are tried in a fixed order. Uniforms are taken when the rounded count fits, next a
// uniform buffer if it is allowed and large enough, and a texture is what remains; 400 bones end
// there even with buffers allowed.
TEST_F(TFSkinningOnRecorder, BoneMatricesGoToUniformsThenAUniformBufferThenATexture)
{
    ASSERT_EQ(gGraphicsCaps.maxVertexUniformComponents, 1024);
    ASSERT_TRUE(gGraphicsCaps.allowUniformBufferBones);
    struct Case
    {
        int bones;
        bool allowBuffer;
        TFMethod::Kind kind;
    };
    // (1024 / 4 - 10) / 3 = 82: rounded counts up to 80 are uniforms; 81 rounds to 88.
    for (const Case& c : {Case{80, true, TFMethod::kUniforms}, Case{81, true, TFMethod::kUniformBuffer},
                          Case{81, false, TFMethod::kTexture}, Case{400, true, TFMethod::kTexture}})
    {
        // Set before the info gets its bones, because the first bone update makes the choice. A
        // fresh info per case keeps the method of the case before from being carried on.
        gGraphicsCaps.allowUniformBufferBones = c.allowBuffer;
        TransformFeedbackSkinningInfo& info = Info();
        Bones(info, c.bones);
        ASSERT_NE(info.GetMethod(), nullptr);
        EXPECT_EQ(info.GetMethod()->GetKind(), c.kind) << c.bones << " " << c.allowBuffer;
    }
    // A count the method cannot hold replaces it.
    gGraphicsCaps.allowUniformBufferBones = true;
    TransformFeedbackSkinningInfo& info = Info();
    Bones(info, 16);
    EXPECT_EQ(info.GetMethod()->GetKind(), TFMethod::kUniforms);
    // 16 bones had settled on uniforms, but 81 round up to 88, past the 82 that fit, so the kept
    // method has to give way.
    Bones(info, 81);
    EXPECT_EQ(info.GetMethod()->GetKind(), TFMethod::kUniformBuffer);
}

// One bone needs a plain integer index and no weights, as the matrix is used as it is; two bones
// need a pair of each. A channel missing from the mask appears neither among the inputs nor in the
// list of fed-back varyings.
TEST_F(TFSkinningOnRecorder, TheShaderDeclaresAndFeedsBackOnlyTheChannelsOfTheMesh)
{
    TransformFeedbackSkinningInfo& positions = Info(kPosition, 1);
    // The shader is generated by this call, so the source can only be read after it.
    Bones(positions, 3);
    const std::string source = m_Recorder.LastShaderSource(GL_VERTEX_SHADER);
    EXPECT_NE(source.find("in int in_boneIndices;\n"), std::string::npos);
    EXPECT_EQ(source.find("in_boneWeights"), std::string::npos);
    EXPECT_EQ(source.find("in_normal"), std::string::npos);
    EXPECT_NE(source.find(" mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices);\n"), std::string::npos);
    const std::string onlyPosition = ", 1, [out_pos], GL_INTERLEAVED_ATTRIBS)";
    const std::string varyings = m_Recorder.CallsTo("glTransformFeedbackVaryings").back();
    // Guards the subtraction below: with a shorter text the unsigned difference would wrap around.
    // Only the end is compared because the call starts with the program's name.
    ASSERT_GT(varyings.size(), onlyPosition.size());
    EXPECT_EQ(varyings.substr(varyings.size() - onlyPosition.size()), onlyPosition) << varyings;

    // After this the record holds only what the second program adds, which is how the single
    // glCreateShader call at the end can be read as its vertex shader.
    m_Recorder.Clear();
    TransformFeedbackSkinningInfo& full = Info(kPosition | kNormal | kTangent, 2);
    Bones(full, 3);
    EXPECT_NE(m_Recorder.CallsTo("glTransformFeedbackVaryings")
                  .at(0)
                  .find("3, [out_pos out_normal out_tangent], GL_INTERLEAVED_ATTRIBS"),
              std::string::npos);
    // With two bones the shader may read weights 0 and 1 only, so a subscript of 2 must not turn
    // up in it.
    const std::string two = m_Recorder.LastShaderSource(GL_VERTEX_SHADER);
    EXPECT_NE(two.find("in ivec2 in_boneIndices;\nin vec2  in_boneWeights;\n"), std::string::npos);
    EXPECT_EQ(two.find("in_boneWeights[2]"), std::string::npos);
    // The shared fragment shader is compiled once for the process.
    EXPECT_EQ(m_Recorder.CallsTo("glCreateShader").size(), 1u);
}

// The second argument of SkinOnGPU() tells whether to flush: with false the mesh is only queued,
// with true the queue runs, this mesh included. Both meshes need the same rounded bone count, mask
// and bones per vertex, or they would not share a program.
TEST_F(TFSkinningOnRecorder, MeshesOfOneProgramRunInOneBatchAtTheFlush)
{
    TransformFeedbackSkinningInfo& first = Info();
    TransformFeedbackSkinningInfo& second = Info();
    Bones(first, 8);
    Bones(second, 8);
    ASSERT_EQ(first.GetProgram(), second.GetProgram());
    m_Recorder.Clear();
    m_Device->SkinOnGPU(&first, false);
    EXPECT_EQ(GetPendingTFSkinningCount(), 1u);
    EXPECT_EQ(m_Recorder.Count("glDrawArrays"), 0) << "nothing runs before the flush";
    m_Device->SkinOnGPU(&second, true);
    EXPECT_EQ(GetPendingTFSkinningCount(), 0u);
    const Calls calls = m_Recorder.StateCalls();
    const std::string points = "glDrawArrays(GL_POINTS, 0, 4)";
    ASSERT_EQ(std::count(calls.begin(), calls.end(), points), 2) << m_Recorder.Text();
    // The rasteriser is switched off once around both draws, since the points exist only for their
    // feedback output.
    const auto discardOn = std::find(calls.begin(), calls.end(), "glEnable(GL_RASTERIZER_DISCARD)");
    const auto discardOff = std::find(calls.begin(), calls.end(), "glDisable(GL_RASTERIZER_DISCARD)");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "glEnable(GL_RASTERIZER_DISCARD)"), 1);
    EXPECT_LT(discardOn, std::find(calls.begin(), calls.end(), points));
    // base() of the reverse search is the position after the last draw, so this also asks for at
    // least one more call between that draw and the disable.
    EXPECT_LT(std::find(calls.rbegin(), calls.rend(), points).base(), discardOff) << "both inside one batch";
    // Ordered by transform-feedback object; the program made current once.
    EXPECT_EQ(m_Recorder.CallsTo("glBindTransformFeedback").front(),
              "glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, " + std::to_string(first.GetTransformFeedback()) + ")");
    // The program is set once for both meshes, but feedback begins twice, because each mesh writes
    // through a transform-feedback object of its own.
    EXPECT_EQ(m_Recorder.Count("glUseProgram"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "glBeginTransformFeedback(GL_POINTS)"), 2);
}

// The device skips binding a texture it believes to be bound already. Skinning binds the bone
// texture to unit 0, so that belief has to be dropped; otherwise the next draw would sample bone
// matrices in place of the engine's texture.
TEST_F(TFSkinningOnRecorder, TheBoneTextureLeavesUnitZeroToBeBoundAgainByTheEngine)
{
    gGraphicsCaps.allowUniformBufferBones = false;
    TransformFeedbackSkinningInfo& info = Info();
    const TextureID engineTexture = m_Device->CreateTextureID();
    const uint8_t texel[4] = {1, 2, 3, 4};
    m_Device->UploadTexture2D(engineTexture, kTexDim2D, texel, 4, 1, 1, kTexFormatRGBA32, 1, 0, 0, 0, 0);
    m_Device->SetTexture(kShaderFragment, 0, 0, engineTexture, kTexDim2D, INFINITY);
    // 100 bones round up to 104, too many for uniforms, and buffers are switched off, so the
    // texture is the way left.
    Bones(info, 100);
    ASSERT_EQ(info.GetMethod()->GetKind(), TFMethod::kTexture);
    m_Device->SkinOnGPU(&info, true);
    // The bone texture took unit 0 in between: the engine's texture binds there again.
    m_Recorder.Clear();
    // The same call as before the skinning. One bind is expected where an unchanged unit would
    // give none.
    m_Device->SetTexture(kShaderFragment, 0, 0, engineTexture, kTexDim2D, INFINITY);
    EXPECT_EQ(m_Recorder.Count("glBindTexture"), 1) << m_Recorder.Text();
}

// A new info starts with 4 bones per vertex and no vertices. Creation returns null when the device
// or the capability does not offer GPU skinning, which callers have to check, and deleting null is
// allowed.
TEST_F(GlslRecorderTest, OnlyTheOpenGLES3DeviceSkinsOnTheGPU)
{
    GfxDeviceGLES& gles30 = Make(kGfxRendererOpenGLES30, GLESProfile::GLES30());
    GPUSkinningInfo* info = gles30.CreateGPUSkinningInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetBonesPerVertex(), 4);
    EXPECT_EQ(info->GetVertexCount(), 0);
    gles30.DeleteGPUSkinningInfo(info);
    gles30.DeleteGPUSkinningInfo(nullptr);
    // Switching off the capability is enough to stop creation on a device that has just made an
    // info.
    gGraphicsCaps.hasTransformFeedbackSkinning = false;
    EXPECT_EQ(gles30.CreateGPUSkinningInfo(), nullptr);
    GfxDeviceGLES& gles20 = Make(kGfxRendererOpenGLES20, GLESProfile::GLES20());
    EXPECT_EQ(gles20.CreateGPUSkinningInfo(), nullptr);
}

// ---- On Mesa ----------------------------------------------------------------------------------

namespace
{
// A rotation about z then x, and a translation.
Matrix4x4f Bone(float angleZ, float angleX, float x, float y, float z)
{
    // The matrix turns a vertex about z, then about x, and then moves it by the last column. It
    // has no scale, so unit normals and tangents stay unit length.
    const float cz = std::cos(angleZ), sz = std::sin(angleZ), cx = std::cos(angleX), sx = std::sin(angleX);
    // R = Rx * Rz, column-major.
    const float columns[16] = {cz, cx * sz, sx * sz, 0, -sz, cx * cz, sx * cz, 0, 0, -sx, cx, 0, x, y, z, 1};
    Matrix4x4f m;
    std::memcpy(m.m_Data, columns, sizeof(columns));
    return m;
}

// Runs on a real OpenGL ES context, so shaders execute and buffers can be read back.
class TFSkinningOnMesa : public GLESOnMesaTest
{
};

INSTANTIATE_TEST_SUITE_P(GLES30, TFSkinningOnMesa, ::testing::Values(apple::kRenderingAPIOpenGLES3), MesaChoiceName);
} // namespace

// The same vertices, matrices and influences go through the GPU and through the CPU kernel, and
// the two outputs are compared float by float. Three ways times three bone counts make nine runs,
// each with its own destination and info.
TEST_P(TFSkinningOnMesa, TransformFeedbackGivesTheCPUSkinningOfOneTwoAndFourBonesThroughEachWay)
{
    GfxDevice& device = GetGfxDevice();
    ASSERT_TRUE(gGraphicsCaps.hasTransformFeedbackSkinning);
    const uint32_t mask = kPosition | kNormal | kTangent;
    const int vertexCount = 37;
    const int boneCount = 11;

    // Unit normals and tangents; bones of one rotation for blends (a blend of rotations is no
    // rotation, and the GPU normalises what the CPU does not), of their own for one bone.
    std::vector<float> vertices;
    for (int v = 0; v < vertexCount; ++v)
    {
        const float a = 0.37f * (float)v, b = 0.11f * (float)v;
        const float position[3] = {std::sin(a) * 1.5f, std::cos(b) * 0.75f, 0.25f * (float)(v % 5) - 0.5f};
        // Unit length for any a and b: the first two squares add up to the square of cos(b), and
        // the third adds that of sin(b).
        const float normal[3] = {std::cos(a) * std::cos(b), std::sin(a) * std::cos(b), std::sin(b)};
        const float tangent[4] = {-std::sin(a), std::cos(a), 0.0f, v % 2 ? 1.0f : -1.0f};
        vertices.insert(vertices.end(), position, position + 3);
        vertices.insert(vertices.end(), normal, normal + 3);
        vertices.insert(vertices.end(), tangent, tangent + 4);
    }

    struct Way
    {
        const char* name;
        int uniformComponents;
        bool allowBuffer;
        TFMethod::Kind kind;
    };
    // The 11 bones round up to 16. With 1,024 components (1024 / 4 - 10) / 3 = 82 bones fit into
    // uniforms; with 40 the result is (10 - 10) / 3 = 0, so uniforms are ruled out and the buffer
    // flag decides between the other two.
    const Way ways[] = {{"uniforms", 1024, true, TFMethod::kUniforms},
                        {"uniform buffer", 40, true, TFMethod::kUniformBuffer},
                        {"texture", 40, false, TFMethod::kTexture}};
    for (const Way& way : ways)
        for (int bones : {1, 2, 4})
        {
            SCOPED_TRACE(std::string(way.name) + ", " + std::to_string(bones) + " bones");
            // These global limits are read when the bone matrices are first set, so they have to
            // be in place before that.
            gGraphicsCaps.maxVertexUniformComponents = way.uniformComponents;
            gGraphicsCaps.allowUniformBufferBones = way.allowBuffer;

            // Blended bones differ in their translation only, so with weights that add up to 1 the
            // blend keeps the shared rotation. Vertex 0 with two bones uses bones 0 and 3 at half
            // each: x moves by 0.5 x 0 + 0.5 x 1.5 = 0.75.
            std::vector<Matrix4x4f> matrices;
            for (int i = 0; i < boneCount; ++i)
                matrices.push_back(bones == 1 ? Bone(0.3f * (float)i, 0.2f * (float)i, 0.1f * (float)i, -0.2f, 0.3f)
                                              : Bone(0.6f, -0.4f, 0.5f * (float)i, 0.25f * (float)(i % 3), -0.1f * (float)i));
            // One bone is a single index word per vertex. Two and four bones store all their
            // weights first, as float bits, and then all their indices: 4 and 8 words per vertex.
            std::vector<uint32_t> influences;
            for (int v = 0; v < vertexCount; ++v)
            {
                if (bones == 1)
                {
                    influences.push_back((uint32_t)(v % boneCount));
                    continue;
                }
                float weights[4] = {0.5f, 0.5f, 0.0f, 0.0f};
                if (bones == 4)
                    weights[0] = 0.4f, weights[1] = 0.3f, weights[2] = 0.2f, weights[3] = 0.1f;
                for (int k = 0; k < bones; ++k)
                {
                    uint32_t bits;
                    // Copies the bit pattern; a cast would turn a weight such as 0.5 into the
                    // integer 0.
                    std::memcpy(&bits, &weights[k], 4);
                    influences.push_back(bits);
                }
                // The offsets 0, 3, 6 and 9 are distinct modulo 11, so the bones of one vertex are
                // never the same: vertex 10 with two bones takes 10 and 13 % 11 = 2.
                for (int k = 0; k < bones; ++k)
                    influences.push_back((uint32_t)((v + 3 * k) % boneCount));
            }

            std::vector<float> storage;
            VBO* destination = MakeDestination(device, mask, vertexCount, storage);
            GPUSkinningInfo* info = device.CreateGPUSkinningInfo();
            ASSERT_NE(info, nullptr);
            info->SetVertexCount(vertexCount);
            info->SetChannelMask(mask);
            // 10 floats of position, normal and tangent, matching the stride MakeDestination()
            // gives the stream.
            info->SetStride(40);
            info->SetDestVBO(destination);
            info->SetBonesPerVertex(bones);
            device.UpdateSkinSourceData(info, vertices.data(), reinterpret_cast<const BoneInfluence*>(influences.data()),
                                        true);
            device.UpdateSkinBonePoses(info, boneCount, matrices.data());
            // The method exists only once the bones are set, so the check stands after that call.
            // It makes sure that the run tests the way it is named after.
            EXPECT_EQ(static_cast<TransformFeedbackSkinningInfo*>(info)->GetMethod()->GetKind(), way.kind);
            // Flushes at once, as the result is read back right below.
            device.SkinOnGPU(info, true);

            std::vector<float> expected(vertices.size());
            // The table is indexed by bones per vertex and then by channels; the kernel takes the
            // start and the end of the vertices rather than a count.
            SkinVerticesNEON[bones == 1 ? kSkinOneBone : bones == 2 ? kSkinTwoBones : kSkinFourBones]
                            [kVertexPositionsNormalsTangents](matrices.data(), vertices.data(),
                                                              vertices.data() + vertices.size(), influences.data(),
                                                              expected.data());
            auto* gles3 = static_cast<GLES3VBO*>(destination);
            // The slot is asked for after the skinning, so this is the buffer the GPU wrote. Its
            // usage shows that the stream now has a feedback buffer and not the zeros uploaded at
            // the start.
            const DataBufferGLES30* output = gles3->GetStreamBuffer(0, gles3->GetCurrentSlot(0));
            ASSERT_NE(output, nullptr);
            ASSERT_EQ(output->GetUsage(), kDataBufferTransformFeedback);
            // The copy target serves only to reach the buffer, so the vertex and feedback bindings
            // stay as they are.
            glBindBuffer(GL_COPY_READ_BUFFER, output->GetBuffer());
            // Mapping for reading without the unsynchronised flag waits until the GPU has finished
            // writing, so no separate fence is needed.
            const auto* skinned = static_cast<const float*>(
                glMapBufferRange(GL_COPY_READ_BUFFER, 0, (GLsizeiptr)(expected.size() * 4), GL_MAP_READ_BIT));
            ASSERT_NE(skinned, nullptr);
            int mismatches = 0;
            // The count goes up for each float that is off by more than 0.00001, but only the
            // first five are printed. At 10 floats per vertex, i / 10 is the vertex.
            for (size_t i = 0; i < expected.size(); ++i)
                if (std::fabs(skinned[i] - expected[i]) > 1e-5f && ++mismatches <= 5)
                    ADD_FAILURE() << "float " << i << " (vertex " << i / 10 << "): " << skinned[i] << " against "
                                  << expected[i];
            EXPECT_EQ(mismatches, 0);
            // Unmapping works on the buffer bound to the target, so it has to come before the
            // target is cleared.
            glUnmapBuffer(GL_COPY_READ_BUFFER);
            glBindBuffer(GL_COPY_READ_BUFFER, 0);
            EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
            // The info goes before the buffer it was given as its destination.
            device.DeleteGPUSkinningInfo(info);
            device.DeleteVBO(destination);
        }
}
