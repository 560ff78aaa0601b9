#pragma once
// Skinned meshes deformed on the GPU of the OpenGL ES 3 device: a generated vertex shader
// blends each vertex by its bones' matrices and writes position, normal and tangent through
// transform feedback straight into the destination mesh's vertex buffer (stream 0), with
// rasterisation switched off. The bone matrices reach the shader as three rows of four floats
// per bone in one of three ways: uniforms, a uniform buffer or a float texture, the first
// that holds the bone count. Bone counts are rounded up to multiples of 8, so that small
// changes keep the program; programs are shared by key across meshes, and the meshes of one
// frame run in one batch ordered by program. Main thread only; the program cache, the shared
// arrays and the pending batch are process-wide.

#include <GLES3/gl3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GPUSkinningInfo.h"

class DataBufferGLES30;
class VBO;

// How the bone matrices reach the shader.
class TFMethod
{
public:
    enum Kind : int32_t
    {
        kUniforms = 0,
        kUniformBuffer = 1,
        kTexture = 2
    };
    virtual ~TFMethod() = default;

    // Where to write that many floats (three rows of four per bone).
    virtual float* BeginUpdate(int floatCount) = 0;
    virtual void EndUpdate() = 0;
    // Before the skinning draw; the location of "bones" in the program.
    virtual void Bind(GLint location) = 0;
    virtual void AfterDraw() = 0;
    // Whether the method holds the bone count.
    virtual bool IsSupported(int boneCount) const = 0;
    virtual Kind GetKind() const = 0;
};

// glUniform4fv of the floats: bone counts below (maxVertexUniformComponents / 4 - 10) / 3.
class UniformTFMethod : public TFMethod
{
public:
    float* BeginUpdate(int floatCount) override;
    void EndUpdate() override {}
    void Bind(GLint location) override;
    void AfterDraw() override {}
    bool IsSupported(int boneCount) const override;
    Kind GetKind() const override { return kUniforms; }
    static bool Holds(int boneCount);

private:
    std::vector<float> m_Values;
};

// A pooled uniform buffer at binding point 0, a new one for every update (the GPU may still
// read the last); where the capabilities allow it and the block holds 48 bytes a bone.
class UniformBufferTFMethod : public TFMethod
{
public:
    ~UniformBufferTFMethod() override;
    float* BeginUpdate(int floatCount) override;
    void EndUpdate() override;
    void Bind(GLint location) override;
    void AfterDraw() override;
    bool IsSupported(int boneCount) const override;
    Kind GetKind() const override { return kUniformBuffer; }
    static bool Holds(int boneCount);

private:
    DataBufferGLES30* m_Buffer = nullptr;
    int m_Bytes = 0;
    bool m_Mapped = false;
};

// Three RGBA32F textures, 3 texels wide and a row per bone, used in turn; bone counts up to
// the largest texture size.
class TextureTFMethod : public TFMethod
{
public:
    ~TextureTFMethod() override;
    float* BeginUpdate(int floatCount) override;
    void EndUpdate() override;
    void Bind(GLint location) override;
    void AfterDraw() override;
    bool IsSupported(int boneCount) const override;
    Kind GetKind() const override { return kTexture; }
    static bool Holds(int boneCount);

    GLuint GetTexture(int index) const { return m_Textures[index]; }
    int GetCurrent() const { return m_Current; }

private:
    GLuint m_Textures[3] = {};
    int m_AllocatedHeights[3] = {};
    int m_Current = 0;
    int m_Height = 0;
};

// One program of the cache: the GL program, its vertex shader, the location of "bones" and
// the five attributes' locations (-1 absent).
struct TFSkinningProgram
{
    GLuint program = 0;
    GLuint vertexShader = 0;
    GLint bonesLocation = -1;
    GLint vertexLocation = -1;
    GLint normalLocation = -1;
    GLint tangentLocation = -1;
    GLint boneIndicesLocation = -1;
    GLint boneWeightsLocation = -1;
};

class TransformFeedbackSkinningInfo : public GPUSkinningInfo
{
public:
    // Records come from the graphics device's memory, 16-byte aligned.
    static void* operator new(size_t size);
    static void operator delete(void* block);

    TransformFeedbackSkinningInfo() = default;
    // Leaves the pending batch; deletes the source buffer, vertex-array and transform-feedback
    // objects.
    ~TransformFeedbackSkinningInfo() override;

    // The source records (the vertex part, then the influence: 1 index; 2 weights and 2
    // indices; 4 weights and 4 indices) go up when the buffer is made or grows, or with
    // force.
    void UpdateSourceData(const void* vertices, const BoneInfluence* influences, bool force) override;
    // Rounds the count up to a multiple of 8 (a new count drops a method that cannot hold it
    // and the vertex-array object), chooses a method when there is none, writes the given
    // matrices as rows, and takes the program and the vertex-array object.
    void UpdateSourceBones(int boneCount, const Matrix4x4f* poses) override;
    // Joins the frame's batch; flush runs it (FlushTFSkinning).
    void EnqueueSkin(bool flush) override;

    // Floats of one source record.
    int GetRecordFloats() const;
    GLuint GetSourceBuffer() const { return m_SourceBuffer; }
    int GetSourceBufferSize() const { return m_SourceBufferSize; }
    TFMethod* GetMethod() const { return m_Method; }
    int GetRoundedBoneCount() const { return m_RoundedBoneCount; }
    GLuint GetVertexArray() const { return m_VertexArray; }
    GLuint GetTransformFeedback() const { return m_TransformFeedback; }
    const TFSkinningProgram* GetProgram() const { return m_Program; }

private:
    friend void FlushTFSkinning();
    void BuildVertexArray();
    void DeleteVertexArray();
    bool HasSoundSource() const;
    // The skinning draw of this mesh inside the batch.
    void Skin();

    GLuint m_SourceBuffer = 0;
    int m_SourceBufferSize = 0;
    TFMethod* m_Method = nullptr;
    int m_RoundedBoneCount = 0;
    GLuint m_VertexArray = 0;
    GLuint m_TransformFeedback = 0;
    const TFSkinningProgram* m_Program = nullptr;
};

// The cache key: channel mask + bones per vertex x 65,536 + method kind x 524,288 + rounded
// bone count x 33,554,432.
uint64_t TFSkinningProgramKey(uint32_t channelMask, int bonesPerVertex, int methodKind, int roundedBoneCount);
// The vertex shader's text for the key's values.
std::string BuildTFSkinningVertexSource(uint32_t channelMask, int bonesPerVertex, int methodKind,
                                        int roundedBoneCount);
// The cached program, built on first use; null (with the GL log printed) when a shader does
// not compile or the program does not link.
const TFSkinningProgram* GetTFSkinningProgram(uint32_t channelMask, int bonesPerVertex, int methodKind,
                                              int roundedBoneCount);
// Runs the pending meshes in key order with rasterisation off, then empties the batch.
void FlushTFSkinning();
size_t GetPendingTFSkinningCount();
size_t GetTFSkinningProgramCount();
// When the device goes: every program, its vertex shader and the shared fragment shader are
// deleted, and the batch is emptied.
void ClearTFSkinningPrograms();

// The name of a GLES3VBO's stream-0 buffer as a transform-feedback target of the vertex count
// times the stream's stride: a pooled buffer of the feedback usage in the stream's current
// slot (the slot moves on when the GPU may still read it); 0 for another kind of buffer.
GLuint GetStreamOutBufferGLES30(VBO* vbo, int vertexCount);
