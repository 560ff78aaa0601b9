/*
 * Skins meshes in a vertex shader and captures the results into the destination vertex buffer
 * through transform feedback. A mesh's vertices and influences are interleaved into a source
 * buffer, its bone matrices go through one of three methods (plain uniforms, a uniform buffer or a
 * float texture), and a shader generated for that combination is cached by key. The order matters:
 * source data first, then bones, which pick the program and build the vertex array, then the
 * enqueue. Enqueued records wait in a queue shared by the process until a flush runs them, sorted
 * by program, with rasterization off.
 */
#include "Runtime/GfxDevice/GLES30/TransformFeedbackSkinningGLES30.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/GLSLProgramGLES.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GLES30/VBOGLES30.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// Bits of the channel mask that change the shader and the record layout. The other bits of a mask
// still enter the program key.
const uint32_t kChannelVertex = 1;
const uint32_t kChannelNormal = 2;
const uint32_t kChannelTangent = 32;
const int kSkinningInfoLogBytes = 512;

// A GL ES 3 program does not link without a fragment shader. This one only fills that place:
// rasterization is discarded while the batch runs.
const char kFragmentSource[] = "#version 300 es\n\nprecision lowp float;\nout vec4 outcol;\nvoid main(void) { outcol = "
                               "vec4(1.0, 1.0, 1.0, 1.0); }\n";

// What the batch and the cache share, for the process.
struct TFSkinningShared
{
    // 0 until the first program is needed; all skinning programs attach the same one.
    GLuint fragmentShader = 0;
    std::map<uint64_t, std::unique_ptr<TFSkinningProgram>> programs;
    // Program name x 2^32 + transform-feedback name: meshes of one program run together.
    std::map<uint64_t, TransformFeedbackSkinningInfo*> pending;
    // The update memory of the methods that write into client memory first.
    std::vector<float> floats;
};

// Created at first use and never deleted, so records destroyed late in the process can still reach
// the queue.
TFSkinningShared& Shared()
{
    static TFSkinningShared* s_Shared = new TFSkinningShared();
    return *s_Shared;
}

GfxDeviceGLES* DeviceGLES()
{
    // Null without a device or with another renderer. The cast is valid only because of the
    // renderer check before it.
    GfxDevice* device = PeekGfxDevice();
    return device != nullptr && device->GetRenderer() == kGfxRendererOpenGLES30 ? static_cast<GfxDeviceGLES*>(device)
                                                                                : nullptr;
}

// Grows and never shrinks. There is one such block for all records, so what BeginUpdate had
// written must be consumed in EndUpdate before another record begins, and the pointer may go stale
// with a larger request.
float* SharedFloats(int floatCount)
{
    std::vector<float>& floats = Shared().floats;
    if ((int)floats.size() < floatCount)
        floats.resize((size_t)floatCount);
    return floats.data();
}

// Size of one vertex's influence: a lone index for one bone, two weights and two indices for two,
// four and four for four bones.
int InfluenceFloats(int bonesPerVertex)
{
    return bonesPerVertex == 1 ? 1 : bonesPerVertex == 2 ? 4 : 8;
}

// Prints the shader's (or program's) log, at most 512 bytes of it, after the message.
void PrintInfoLog(const char* message, GLuint object, bool program)
{
    char log[kSkinningInfoLogBytes] = {};
    GLsizei length = 0;
    if (program)
        gGL.glGetProgramInfoLog(object, kSkinningInfoLogBytes, &length, log);
    else
        gGL.glGetShaderInfoLog(object, kSkinningInfoLogBytes, &length, log);
    // Keeps the terminating zero inside the array whatever length the driver reports.
    log[std::clamp<GLsizei>(length, 0, kSkinningInfoLogBytes - 1)] = 0;
    // The message is a format string and must hold exactly one %s for the log.
    PrintConsole(message, log);
}

// Only answers whether it compiled. The shader is left to the caller, who still needs it for the
// log and then deletes it.
bool Compile(GLuint shader, const std::string& source)
{
    const char* text = source.c_str();
    gGL.glShaderSource(shader, 1, &text, nullptr);
    gGL.glCompileShader(shader);
    GLint compiled = GL_FALSE;
    gGL.glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    return compiled == GL_TRUE;
}

GLuint SharedFragmentShader()
{
    TFSkinningShared& shared = Shared();
    if (shared.fragmentShader != 0)
        return shared.fragmentShader;
    const GLuint shader = gGL.glCreateShader(GL_FRAGMENT_SHADER);
    if (!Compile(shader, kFragmentSource))
    {
        // The log is read before the shader is deleted. Nothing is stored on failure, so the next
        // call tries again.
        PrintInfoLog("ERROR: Unable to compile Transform Feedback fragment shader!\n Error log:\n%s", shader, false);
        gGL.glDeleteShader(shader);
        return 0;
    }
    shared.fragmentShader = shader;
    return shader;
}
} // namespace

// ---- Methods ----------------------------------------------------------------------------------

bool UniformTFMethod::Holds(int boneCount)
{
    // Components divided by 4 are vec4 vectors; ten of them are left free and each bone takes
    // three. With 1024 components: (256 - 10) / 3 = 82, and the count must be below that, so 80 is
    // the largest multiple of 8 that fits.
    return boneCount < (gGraphicsCaps.maxVertexUniformComponents / 4 - 10) / 3;
}

bool UniformTFMethod::IsSupported(int boneCount) const
{
    return Holds(boneCount);
}

float* UniformTFMethod::BeginUpdate(int floatCount)
{
    // Sized exactly, because Bind derives the number of vectors from it. The memory belongs to
    // this method and not to the shared block, since the values are sent only when the batch runs,
    // after other meshes may have updated theirs.
    m_Values.resize((size_t)std::max(floatCount, 0));
    return m_Values.data();
}

void UniformTFMethod::Bind(GLint location)
{
    // Eight bones are 96 floats, sent as 24 vectors. The call writes to the program in use, so
    // Skin selects the program first.
    if (location >= 0 && !m_Values.empty())
        gGL.glUniform4fv(location, (GLsizei)(m_Values.size() / 4), m_Values.data());
}

bool UniformBufferTFMethod::Holds(int boneCount)
{
    // A bone is three rows of 16 bytes. A block limit of 16384 bytes holds 341 bones.
    return gGraphicsCaps.allowUniformBufferBones && gGraphicsCaps.maxUniformBlockSize / 48 >= boneCount;
}

bool UniformBufferTFMethod::IsSupported(int boneCount) const
{
    return Holds(boneCount);
}

UniformBufferTFMethod::~UniformBufferTFMethod()
{
    // A buffer must not go back to the pool while it is still mapped.
    if (m_Buffer != nullptr && m_Mapped)
        m_Buffer->Unmap();
    GetDataBufferPoolGLES30().Release(m_Buffer);
}

float* UniformBufferTFMethod::BeginUpdate(int floatCount)
{
    // Each update gives the old buffer back and takes one from the pool, instead of overwriting
    // data that a draw may still be reading.
    if (m_Buffer != nullptr && m_Mapped)
        m_Buffer->Unmap();
    GetDataBufferPoolGLES30().Release(m_Buffer);
    m_Bytes = std::max(floatCount, 0) * (int)sizeof(float);
    m_Buffer = GetDataBufferPoolGLES30().Acquire(m_Bytes, kDataBufferDynamicUniforms);
    m_Mapped = false;
    if (gGraphicsCaps.useBufferMapping && m_Bytes > 0)
    {
        // Invalidating lets the driver drop the old contents, so nothing may be read through this
        // pointer. When mapping fails, the shared floats take its place and EndUpdate uploads
        // them.
        if (void* mapping = m_Buffer->Map(0, m_Bytes, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT))
        {
            m_Mapped = true;
            return static_cast<float*>(mapping);
        }
    }
    return SharedFloats(floatCount);
}

void UniformBufferTFMethod::EndUpdate()
{
    if (m_Buffer == nullptr)
        return;
    // A buffer must be unmapped before GL can draw from it. Without a mapping the values are still
    // in the shared block and are copied now, before another mesh overwrites them.
    if (m_Mapped)
        m_Buffer->Unmap();
    else if (m_Bytes > 0)
        m_Buffer->Upload(0, m_Bytes, Shared().floats.data());
    m_Mapped = false;
    m_Buffer->MarkUpdated();
}

void UniformBufferTFMethod::Bind(GLint)
{
    // Point 0 is the one GetTFSkinningProgram ties MtxBlock to; the two numbers have to stay
    // equal.
    if (m_Buffer != nullptr)
        gGL.glBindBufferBase(GL_UNIFORM_BUFFER, 0, m_Buffer->GetBuffer());
}

void UniformBufferTFMethod::AfterDraw()
{
    if (m_Buffer == nullptr)
        return;
    // Marked as used by a draw before it goes back to the pool.
    m_Buffer->MarkRendered();
    GetDataBufferPoolGLES30().Release(m_Buffer);
    // Cleared so that neither the next BeginUpdate nor the destructor releases it a second time.
    // Until that BeginUpdate, Bind has nothing to bind.
    m_Buffer = nullptr;
}

bool TextureTFMethod::Holds(int boneCount)
{
    // The texture has one row per bone, so its height is what the limit applies to.
    return gGraphicsCaps.maxTextureSize >= boneCount;
}

bool TextureTFMethod::IsSupported(int boneCount) const
{
    return Holds(boneCount);
}

TextureTFMethod::~TextureTFMethod()
{
    // The three textures are generated together, so the first name tells for all of them.
    if (m_Textures[0] == 0)
        return;
    // The device drops the names before GL does: GL may give a deleted name to a new texture,
    // which a stale record would take for the old one.
    if (GfxDeviceGLES* device = DeviceGLES())
        for (GLuint texture : m_Textures)
            device->ForgetInternalTextureGLES(texture);
    gGL.glDeleteTextures(3, m_Textures);
}

float* TextureTFMethod::BeginUpdate(int floatCount)
{
    // Twelve floats make one row of three RGBA texels, a matrix row in each: 96 floats are 8 rows.
    m_Height = std::max(floatCount, 0) / 12;
    return SharedFloats(floatCount);
}

void TextureTFMethod::EndUpdate()
{
    GfxDeviceGLES* device = DeviceGLES();
    // Without an OpenGL ES 3 device or without bones, no texture is made or changed.
    if (device == nullptr || m_Height <= 0)
        return;
    if (m_Textures[0] == 0)
        gGL.glGenTextures(3, m_Textures);
    device->BindInternalTextureGLES(0, m_Textures[m_Current]);
    const float* rows = Shared().floats.data();
    if (m_AllocatedHeights[m_Current] < m_Height)
    {
        // Float textures are not filtered: each texel is read as it is.
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        gGL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 3, m_Height, 0, GL_RGBA, GL_FLOAT, rows);
        m_AllocatedHeights[m_Current] = m_Height;
    }
    else
    {
        gGL.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 3, m_Height, GL_RGBA, GL_FLOAT, rows);
    }
}

void TextureTFMethod::Bind(GLint)
{
    if (GfxDeviceGLES* device = DeviceGLES(); device != nullptr && m_Textures[0] != 0)
        device->BindInternalTextureGLES(0, m_Textures[m_Current]);
}

void TextureTFMethod::AfterDraw()
{
    if (GfxDeviceGLES* device = DeviceGLES(); device != nullptr && m_Textures[0] != 0)
        device->BindInternalTextureGLES(0, 0);
    // The next update writes to another of the three textures, not to the one GL may still be
    // reading for this draw.
    m_Current = (m_Current + 1) % 3;
}

// ---- Programs ---------------------------------------------------------------------------------

uint64_t TFSkinningProgramKey(uint32_t channelMask, int bonesPerVertex, int methodKind, int roundedBoneCount)
{
    return (uint64_t)channelMask + (uint64_t)bonesPerVertex * 65536u + (uint64_t)methodKind * 524288u +
           (uint64_t)roundedBoneCount * 33554432u;
}

// Everything that changes this text must also be part of TFSkinningProgramKey, or the cache would
// answer with a program made for something else.
std::string BuildTFSkinningVertexSource(uint32_t channelMask, int bonesPerVertex, int methodKind,
                                        int roundedBoneCount)
{
    const bool normals = (channelMask & kChannelNormal) != 0;
    const bool tangents = (channelMask & kChannelTangent) != 0;
    std::string source = "#version 300 es\n\nconst int max_bone_count = ";
    source += std::to_string(roundedBoneCount);
    // half_texel moves a lookup from the edge of a row to its centre. With 8 bones, bone 3 is read
    // at 3 x 0.125 + 0.0625 = 0.4375, the middle of the fourth row.
    source += ";\nconst highp float max_bone_count_inv = 1.0 / float(max_bone_count); \nconst highp float "
              "half_texel = 0.5 * max_bone_count_inv; \nin vec3 in_vertex;\n";
    if (normals)
        source += "in vec3 in_normal;\n";
    if (tangents)
        source += "in vec4 in_tangent;\n";
    // The names and integer types here must agree with the attribute lookups in
    // GetTFSkinningProgram and the pointers set in BuildVertexArray.
    if (bonesPerVertex == 2)
        source += "in ivec2 in_boneIndices;\nin vec2  in_boneWeights;\n";
    else if (bonesPerVertex == 4)
        source += "in ivec4 in_boneIndices;\nin vec4  in_boneWeights;\n";
    else
        source += "in int in_boneIndices;\n";
    source += "out vec3 out_pos;\n";
    if (normals)
        source += "out vec3 out_normal;\n";
    if (tangents)
        source += "out vec4 out_tangent;\n";
    source += "\n";
    // Each case leaves its mat4( open after three rows. The text added after the switch supplies
    // the last row and the closing bracket for all of them, so a new method has to end the same
    // way.
    switch (methodKind)
    {
    case TFMethod::kUniformBuffer:
        source += "uniform MtxBlock { vec4 bones[max_bone_count*3]; } Matrices;\n#define GET_MATRIX(idx) mat4( "
                  "Matrices.bones[int(idx)*3 + 0], Matrices.bones[int(idx)*3 + 1], Matrices.bones[int(idx)*3 + 2]";
        break;
    // 0.166, 0.5 and 0.833 are the centres of the three texels in a row: 1/6, 3/6 and 5/6.
    case TFMethod::kTexture:
        // A sampler's default precision is low: the bone rows would be read at about three
        // decimal digits.
        source += "uniform highp sampler2D bones;\n#define GET_MATRIX(idx) mat4(textureLod(bones, vec2(0.166, (float(idx) "
                  "* max_bone_count_inv) + half_texel), 0.0), textureLod(bones, vec2(0.5, (float(idx) * "
                  "max_bone_count_inv) + half_texel), 0.0), textureLod(bones, vec2(0.833, (float(idx) * "
                  "max_bone_count_inv) + half_texel), 0.0) ";
        break;
    default:
        source += "uniform vec4 bones[max_bone_count*3];\n#define GET_MATRIX(idx) mat4( bones[int(idx)*3 + 0], "
                  "bones[int(idx)*3 + 1], bones[int(idx)*3 + 2]";
        break;
    }
    source += ", vec4(0.0, 0.0, 0.0, 1.0))\n\nvoid main(void)\n{\n\tvec4 inpos = vec4(in_vertex.xyz, 1.0);\n";
    if (bonesPerVertex == 2 || bonesPerVertex == 4)
    {
        source += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices.x) * in_boneWeights[0];\n";
        // The first influence always counts; the others are skipped at weight 0, which saves
        // fetching their matrices.
        source += "\tif(in_boneWeights[1] > 0.0)\n\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.y) * "
                  "in_boneWeights[1] ;\n ";
        if (bonesPerVertex == 4)
        {
            source += "\tif(in_boneWeights[2] > 0.0)\n\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.z) * "
                      "in_boneWeights[2] ;\n ";
            source += "\tif(in_boneWeights[3] > 0.0)\n\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.w) * "
                      "in_boneWeights[3] ;\n ";
        }
    }
    else
    {
        source += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices);\n";
    }
    // GET_MATRIX puts the rows of the bone matrix into the columns of a mat4, so the vector stands
    // on the left: each result component is then its dot product with one row.
    source += "\tout_pos = (inpos * localToWorldMatrix).xyz;\n\tgl_Position = vec4(out_pos.xyz, 1.0);\n";
    // With w = 0 the translation in the fourth element of each row drops out. The result's w is 0
    // as well, so normalizing all four components equals normalizing the three.
    if (normals)
        source += "\tout_normal = normalize( ( vec4(in_normal.xyz, 0.0) * localToWorldMatrix)).xyz;\n";
    // The tangent's w is handed on unchanged; only its direction is transformed.
    if (tangents)
        source += "\tout_tangent = vec4( normalize( ( vec4(in_tangent.xyz, 0.0) * localToWorldMatrix)).xyz, "
                  "in_tangent.w);\n";
    source += "}\n";
    return source;
}

// Looks the program up by key and builds it on a miss. Failures are not cached, so the next call
// compiles again. The cache owns the answer, and the pointer holds until ClearTFSkinningPrograms.
const TFSkinningProgram* GetTFSkinningProgram(uint32_t channelMask, int bonesPerVertex, int methodKind,
                                              int roundedBoneCount)
{
    TFSkinningShared& shared = Shared();
    const uint64_t key = TFSkinningProgramKey(channelMask, bonesPerVertex, methodKind, roundedBoneCount);
    auto found = shared.programs.find(key);
    if (found != shared.programs.end())
        return found->second.get();

    const GLuint fragmentShader = SharedFragmentShader();
    if (fragmentShader == 0)
        return nullptr;
    const GLuint vertexShader = gGL.glCreateShader(GL_VERTEX_SHADER);
    if (!Compile(vertexShader, BuildTFSkinningVertexSource(channelMask, bonesPerVertex, methodKind, roundedBoneCount)))
    {
        PrintInfoLog("ERROR: Unable to compile Transform Feedback vertex shader!\n Error log:\n%s", vertexShader, false);
        gGL.glDeleteShader(vertexShader);
        return nullptr;
    }
    const GLuint program = gGL.glCreateProgram();
    gGL.glAttachShader(program, vertexShader);
    gGL.glAttachShader(program, fragmentShader);
    // The captured outputs in the order they land in the destination buffer, interleaved.
    // Position, normal and tangent make 12 + 12 + 16 = 40 bytes per vertex.
    const char* varyings[3];
    GLsizei varyingCount = 0;
    if (channelMask & kChannelVertex)
        varyings[varyingCount++] = "out_pos";
    if (channelMask & kChannelNormal)
        varyings[varyingCount++] = "out_normal";
    if (channelMask & kChannelTangent)
        varyings[varyingCount++] = "out_tangent";
    // Takes effect at the next link only, so it has to come before glLinkProgram.
    gGL.glTransformFeedbackVaryings(program, varyingCount, varyings, GL_INTERLEAVED_ATTRIBS);
    gGL.glLinkProgram(program);
    GLint linked = GL_FALSE;
    gGL.glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
    {
        PrintInfoLog("ERROR: Unable to link Transform Feedback shader! Error: \n%s", program, true);
        // The shared fragment shader is kept, as other programs use it.
        gGL.glDeleteProgram(program);
        gGL.glDeleteShader(vertexShader);
        return nullptr;
    }

    std::unique_ptr<TFSkinningProgram> record(new TFSkinningProgram());
    record->program = program;
    record->vertexShader = vertexShader;
    if (methodKind == TFMethod::kUniformBuffer)
    {
        // GLSL ES 3.00 cannot state a block's binding point in the source, so it is set here, to
        // the point where UniformBufferTFMethod binds its buffer.
        const GLuint block = gGL.glGetUniformBlockIndex(program, "MtxBlock");
        if (block != GL_INVALID_INDEX)
            gGL.glUniformBlockBinding(program, block, 0);
    }
    else
    {
        record->bonesLocation = gGL.glGetUniformLocation(program, "bones");
        if (methodKind == TFMethod::kTexture)
        {
            // glUniform1i writes to the program in use, so this one is made current first. The 0
            // is the texture unit TextureTFMethod binds to.
            UseProgramGLES(program);
            gGL.glUniform1i(record->bonesLocation, 0);
        }
    }
    // An attribute that the source does not declare gives -1, which BuildVertexArray tests before
    // it sets a pointer.
    record->vertexLocation = gGL.glGetAttribLocation(program, "in_vertex");
    record->normalLocation = gGL.glGetAttribLocation(program, "in_normal");
    record->tangentLocation = gGL.glGetAttribLocation(program, "in_tangent");
    record->boneIndicesLocation = gGL.glGetAttribLocation(program, "in_boneIndices");
    record->boneWeightsLocation = gGL.glGetAttribLocation(program, "in_boneWeights");
    gGL.glGetError();
    const TFSkinningProgram* result = record.get();
    shared.programs.emplace(key, std::move(record));
    return result;
}

size_t GetTFSkinningProgramCount()
{
    return Shared().programs.size();
}

// Frees the GL objects and drops queued meshes without running them. Pointers from
// GetTFSkinningProgram end here; a record gets a new one through UpdateSourceBones.
void ClearTFSkinningPrograms()
{
    TFSkinningShared& shared = Shared();
    for (auto& entry : shared.programs)
    {
        gGL.glDeleteProgram(entry.second->program);
        gGL.glDeleteShader(entry.second->vertexShader);
    }
    shared.programs.clear();
    if (shared.fragmentShader != 0)
        gGL.glDeleteShader(shared.fragmentShader);
    shared.fragmentShader = 0;
    shared.pending.clear();
}

// ---- The skinning record ----------------------------------------------------------------------

void* TransformFeedbackSkinningInfo::operator new(size_t size)
{
    return NewWithLabel(size, kMemGfxDevice, 16, "", __LINE__);
}

void TransformFeedbackSkinningInfo::operator delete(void* block)
{
    FreeWithLabel(block, kMemGfxDevice);
}

TransformFeedbackSkinningInfo::~TransformFeedbackSkinningInfo()
{
    std::map<uint64_t, TransformFeedbackSkinningInfo*>& pending = Shared().pending;
    // The queue holds plain pointers, so a record leaves it before it dies, or the next flush
    // would run a deleted one. The whole map is searched because a record queued under two
    // programs has two keys.
    for (auto it = pending.begin(); it != pending.end();)
        it = it->second == this ? pending.erase(it) : std::next(it);
    delete m_Method;
    if (m_SourceBuffer != 0)
        gGL.glDeleteBuffers(1, &m_SourceBuffer);
    DeleteVertexArray();
    if (m_TransformFeedback != 0)
        gGL.glDeleteTransformFeedbacks(1, &m_TransformFeedback);
}

int TransformFeedbackSkinningInfo::GetRecordFloats() const
{
    // Floats per vertex in the source buffer. A stride of 24 bytes with four bones gives 6 + 8 =
    // 14 floats, or 56 bytes.
    return std::max(m_Stride, 0) / 4 + InfluenceFloats(m_BonesPerVertex);
}

void TransformFeedbackSkinningInfo::UpdateSourceData(const void* vertices, const BoneInfluence* influences, bool force)
{
    const int recordFloats = GetRecordFloats();
    // Computed in 64 bits, and refused past INT32_MAX because the size is kept in an int.
    const int64_t needed = (int64_t)recordFloats * std::max(m_VertexCount, 0) * 4;
    if (needed <= 0 || needed > INT32_MAX)
        return;
    bool fresh = false;
    if (m_SourceBuffer == 0)
    {
        gGL.glGenBuffers(1, &m_SourceBuffer);
        fresh = true;
    }
    if (m_SourceBufferSize < needed)
    {
        // The uniform target merely serves as a place to bind for the upload; BuildVertexArray
        // binds the same buffer as vertex data. Giving it new storage keeps its name, so an
        // existing vertex array stays valid.
        gGL.glBindBuffer(GL_UNIFORM_BUFFER, m_SourceBuffer);
        gGL.glBufferData(GL_UNIFORM_BUFFER, (GLsizeiptr)needed, nullptr, GL_STATIC_DRAW);
        gGL.glBindBuffer(GL_UNIFORM_BUFFER, 0);
        m_SourceBufferSize = (int)needed;
        fresh = true;
    }
    // New storage has undefined contents and must be filled even when the caller reports no
    // change; otherwise only force brings new data in.
    if ((!fresh && !force) || vertices == nullptr || influences == nullptr)
        return;

    // Each record: the vertex part as the mesh has it, then the influence.
    const size_t vertexBytes = (size_t)(std::max(m_Stride, 0) / 4) * 4;
    const size_t influenceBytes = (size_t)InfluenceFloats(m_BonesPerVertex) * 4;
    std::vector<uint8_t> records((size_t)needed);
    const uint8_t* vertex = static_cast<const uint8_t*>(vertices);
    const uint8_t* influence = reinterpret_cast<const uint8_t*>(influences);
    uint8_t* out = records.data();
    // The source vertices are m_Stride apart, but only whole floats of each are copied. The
    // influences are stepped by 4, 16 or 32 bytes for one, two or four bones, not by the size of
    // BoneInfluence.
    for (int v = 0; v < m_VertexCount; ++v, vertex += m_Stride, influence += influenceBytes)
    {
        std::memcpy(out, vertex, vertexBytes);
        std::memcpy(out + vertexBytes, influence, influenceBytes);
        out += vertexBytes + influenceBytes;
    }
    gGL.glBindBuffer(GL_UNIFORM_BUFFER, m_SourceBuffer);
    gGL.glBufferSubData(GL_UNIFORM_BUFFER, 0, (GLsizeiptr)needed, records.data());
    gGL.glBindBuffer(GL_UNIFORM_BUFFER, 0);
}

void TransformFeedbackSkinningInfo::DeleteVertexArray()
{
    if (m_VertexArray != 0)
        gGL.glDeleteVertexArrays(1, &m_VertexArray);
    // Back to 0, which UpdateSourceBones takes as the sign to build a new one.
    m_VertexArray = 0;
}

// Settles the method, writes the bone rows, then fetches the program and, where needed, the vertex
// array. The program comes after the method because the method's kind is part of its key.
void TransformFeedbackSkinningInfo::UpdateSourceBones(int boneCount, const Matrix4x4f* poses)
{
    boneCount = std::max(boneCount, 0);
    // Rounded up to a multiple of 8, so that 17 to 24 bones share one program instead of each
    // count compiling its own.
    const int rounded = (boneCount + 7) / 8 * 8;
    // Another rounded count means another program, whose attribute locations may differ, so the
    // vertex array goes. The method stays if it can hold the new count.
    if (rounded != m_RoundedBoneCount && m_Method != nullptr)
    {
        if (!m_Method->IsSupported(rounded))
        {
            delete m_Method;
            m_Method = nullptr;
        }
        DeleteVertexArray();
    }
    m_RoundedBoneCount = rounded;
    if (m_Method == nullptr)
    {
        // Tested with the rounded count, as that is the array size the shader declares. The float
        // texture is what remains when neither kind of uniform has room.
        if (UniformTFMethod::Holds(rounded))
            m_Method = new UniformTFMethod();
        else if (UniformBufferTFMethod::Holds(rounded))
            m_Method = new UniformBufferTFMethod();
        else
            m_Method = new TextureTFMethod();
    }

    float* rows = m_Method->BeginUpdate(rounded * 12);
    for (int bone = 0; rows != nullptr && poses != nullptr && bone < boneCount; ++bone)
    {
        // Row i of a column-major matrix: elements i, 4 + i, 8 + i and 12 + i.
        const float* m = poses[bone].m_Data;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                rows[bone * 12 + row * 4 + column] = m[column * 4 + row];
    }
    // Must run before another record begins an update, since two of the methods may have been
    // writing into the shared floats.
    m_Method->EndUpdate();

    m_Program = GetTFSkinningProgram(m_ChannelMask, m_BonesPerVertex, m_Method->GetKind(), rounded);
    // Needs the source buffer, so UpdateSourceData has to come first. If it has not, the array is
    // built by a later call of this method.
    if (m_Program != nullptr && m_VertexArray == 0 && m_SourceBuffer != 0)
        BuildVertexArray();
}

// Describes the records written by UpdateSourceData. With a stride of 24, normals and four bones:
// position at 0, normal at 12, weights at 24, indices at 40, and 56 bytes from one record to the
// next.
void TransformFeedbackSkinningInfo::BuildVertexArray()
{
    const GLsizei stride = (GLsizei)(GetRecordFloats() * 4);
    gGL.glGenVertexArrays(1, &m_VertexArray);
    gGL.glBindVertexArray(m_VertexArray);
    gGL.glBindBuffer(GL_ARRAY_BUFFER, m_SourceBuffer);
    uintptr_t offset = 0;
    auto floats = [&](GLint location, GLint count) {
        if (location >= 0)
        {
            gGL.glEnableVertexAttribArray((GLuint)location);
            gGL.glVertexAttribPointer((GLuint)location, count, GL_FLOAT, GL_FALSE, stride,
                                      reinterpret_cast<const void*>(offset));
        }
        // Moves on even when the shader has no such attribute, because its data still lies in the
        // record.
        offset += (uintptr_t)count * 4;
    };
    floats(m_Program->vertexLocation, 3);
    if (m_ChannelMask & kChannelNormal)
        floats(m_Program->normalLocation, 3);
    if (m_ChannelMask & kChannelTangent)
        floats(m_Program->tangentLocation, 4);
    // The influence follows the whole vertex part.
    offset = (uintptr_t)(std::max(m_Stride, 0) / 4) * 4;
    // Weights stand before indices in each influence; a single bone has an index and no weight.
    if (m_BonesPerVertex == 2 || m_BonesPerVertex == 4)
        floats(m_Program->boneWeightsLocation, m_BonesPerVertex);
    const GLint indices = m_BonesPerVertex == 2 || m_BonesPerVertex == 4 ? m_BonesPerVertex : 1;
    if (m_Program->boneIndicesLocation >= 0)
    {
        gGL.glEnableVertexAttribArray((GLuint)m_Program->boneIndicesLocation);
        // The integer variant, as the shader reads int and ivec inputs; glVertexAttribPointer
        // would turn the indices into floats.
        gGL.glVertexAttribIPointer((GLuint)m_Program->boneIndicesLocation, indices, GL_INT, stride,
                                   reinterpret_cast<const void*>(offset));
    }
    gGL.glBindVertexArray(0);
    gGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Only queues the mesh; the GL work happens in the flush. A record queued again under the same
// program replaces its own entry and runs once.
void TransformFeedbackSkinningInfo::EnqueueSkin(bool flush)
{
    if (m_TransformFeedback == 0)
        gGL.glGenTransformFeedbacks(1, &m_TransformFeedback);
    const uint64_t program = m_Program != nullptr ? m_Program->program : 0;
    // The program in the upper half makes the map's order group meshes by program, so Skin can
    // leave out repeated program changes. Program 5 with transform feedback 2 gives 21474836482.
    // The queue does not own the record.
    Shared().pending[(program << 32) + m_TransformFeedback] = this;
    if (flush)
        FlushTFSkinning();
}

bool TransformFeedbackSkinningInfo::HasSoundSource() const
{
    // The vertex part must hold the channels the shader reads, and the source buffer every
    // vertex drawn: GL would read past them otherwise.
    const int vertexPart = 12 + ((m_ChannelMask & kChannelNormal) ? 12 : 0) + ((m_ChannelMask & kChannelTangent) ? 16 : 0);
    // With normals and tangents the vertex part needs 12 + 12 + 16 = 40 bytes.
    return m_Stride >= vertexPart && m_VertexCount > 0 &&
           (int64_t)m_SourceBufferSize >= (int64_t)GetRecordFloats() * 4 * m_VertexCount;
}

void TransformFeedbackSkinningInfo::Skin()
{
    // A mesh without its program, vertices or destination has nothing to run.
    if (m_Program == nullptr || m_Method == nullptr || m_VertexArray == 0 || !HasSoundSource())
        return;
    // Asks the destination for a buffer for m_VertexCount vertices. 0 means there is none to write
    // to, and the mesh is skipped.
    const GLuint destination = GetStreamOutBufferGLES30(m_DestVBO, m_VertexCount);
    if (destination == 0)
        return;
    if (gGraphicsCaps.isMaliEmulator)
        gGL.glFlush();
    // The transform feedback object comes before its buffer: the indexed buffer binding is stored
    // in the object bound at that time.
    gGL.glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, m_TransformFeedback);
    gGL.glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, destination);
    GLESDeviceState* state = GetGLESDeviceState();
    // Meshes that share a program follow each other, so most changes fall away here. Without a
    // device state the program is always set.
    if (state == nullptr || state->lastProgram != (int)m_Program->program)
        UseProgramGLES(m_Program->program);
    m_Method->Bind(m_Program->bonesLocation);
    gGL.glBindVertexArray(m_VertexArray);
    // Points give one captured record per vertex, in the order of the source. The mode has to
    // equal that of the draw call, or GL refuses the draw.
    gGL.glBeginTransformFeedback(GL_POINTS);
    gGL.glDrawArrays(GL_POINTS, 0, m_VertexCount);
    gGL.glEndTransformFeedback();
    gGL.glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, 0);
    // After the draw: the uniform buffer goes back to the pool here, and the texture method moves
    // to its next texture.
    m_Method->AfterDraw();
    gGL.glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, 0);
}

size_t GetPendingTFSkinningCount()
{
    return Shared().pending.size();
}

void FlushTFSkinning()
{
    std::map<uint64_t, TransformFeedbackSkinningInfo*> pending;
    // The queue is emptied before the first mesh runs, so each entry runs in one flush only.
    pending.swap(Shared().pending);
    // Only the captured vertices are wanted. It must be switched off again below, or later draws
    // would produce no pixels.
    gGL.glEnable(GL_RASTERIZER_DISCARD);
    for (auto& entry : pending)
        entry.second->Skin();
    gGL.glDisable(GL_RASTERIZER_DISCARD);
    // Leaves no skinning buffer, vertex array or transform feedback object bound for the draws
    // that follow.
    gGL.glBindBufferBase(GL_UNIFORM_BUFFER, 0, 0);
    gGL.glBindVertexArray(0);
    gGL.glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, 0);
    gGL.glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, 0);
}

// ---- The device's operations ------------------------------------------------------------------

GLuint GetStreamOutBufferGLES30(VBO* vbo, int vertexCount)
{
    // A null pointer or another kind of vertex buffer fails the cast and gives 0, on which Skin
    // returns.
    GLES3VBO* buffer = dynamic_cast<GLES3VBO*>(vbo);
    return buffer != nullptr ? buffer->GetStreamOutBuffer(vertexCount) : 0;
}

GPUSkinningInfo* GfxDeviceGLES30::CreateGPUSkinningInfo()
{
    // Null when the device cannot skin this way; the operations below ignore a null record.
    return gGraphicsCaps.hasTransformFeedbackSkinning ? new TransformFeedbackSkinningInfo() : nullptr;
}

void GfxDeviceGLES30::DeleteGPUSkinningInfo(GPUSkinningInfo* info)
{
    // The cast holds for records made by CreateGPUSkinningInfo. Deleting null does nothing.
    delete static_cast<TransformFeedbackSkinningInfo*>(info);
}

// Meshes collect in the queue until the call with lastThisFrame set, which runs them all. Bones
// have to be updated before this call, because the queue key takes the program chosen there.
void GfxDeviceGLES30::SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame)
{
    if (info != nullptr)
        info->EnqueueSkin(lastThisFrame);
}

void GfxDeviceGLES30::UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices, const BoneInfluence* weights,
                                           bool dirty)
{
    if (info != nullptr)
        info->UpdateSourceData(vertices, weights, dirty);
}

void GfxDeviceGLES30::UpdateSkinBonePoses(GPUSkinningInfo* info, int boneCount, const Matrix4x4f* poses)
{
    if (info != nullptr)
        info->UpdateSourceBones(boneCount, poses);
}
