/*
 * Takes GLSL text to a linked program and describes that program to the engine. Both stages go
 * through CompileShaderGLES, then BindProgramAttributes or CopyAttributeBindings fixes the
 * attribute locations, which GL applies only at the next LinkProgramGLES. After linking,
 * UseProgramGLES makes the program current, and DiscoverProgramUniformsGLES can then fill the
 * parameter list and set sampler units. Device limits come from gGraphicsCaps, the uniform block
 * calls from gGLESExtensions, and the current program is remembered in the shared device state.
 */
#include "Runtime/GfxDevice/GLES/GLSLProgramGLES.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GLES/GLESDeviceState.h"
#include "Runtime/GfxDevice/GLES/GLESExtensionFunctions.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLSLUtilities.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParamList.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VertexBuffer.h"

namespace
{
// Info logs are read up to this many bytes, names of uniforms and blocks up to 1024 and
// of attributes up to 256.
const GLsizei kInfoLogBytes = 4096;
const GLsizei kUniformNameBytes = 1024;
const GLsizei kAttributeNameBytes = 256;
// Longer arrays are reported and cut: of 120 elements, foo0 to foo98 become parameters.
const int kMaxArrayElements = 99;

// The engine's vertex attributes: each name's location, the vertex channel it carries (null
// where the name is no channel's) and the channel map's input for it.
struct AttributeRow
{
    const char* name;
    int location;
    const char* channel;
    int input;
};

// BindProgramAttributes looks for these names in the vertex source and skips the row with location
// -1. For the texture coordinate rows the input is the location plus 2, and the tangent relies on
// that when it borrows a free one.
const AttributeRow kAttributes[] = {
    {"_glesVertex", 0, "Vertex", 1},
    {"_glesColor", 1, "Color", 2},
    {"_glesNormal", 2, "Normal", 3},
    {"_gles_unused__", -1, nullptr, 4},
    {"_glesMultiTexCoord0", 3, "TexCoord", 5},
    {"_glesMultiTexCoord1", 4, "TexCoord1", 6},
    {"_glesMultiTexCoord2", 5, "TexCoord2", 7},
    {"_glesMultiTexCoord3", 6, "TexCoord3", 8},
    {"_glesMultiTexCoord4", 7, "TexCoord4", 9},
    {"_glesMultiTexCoord5", 8, "TexCoord5", 10},
    {"_glesMultiTexCoord6", 9, "TexCoord6", 11},
    {"_glesMultiTexCoord7", 10, "TexCoord7", 12},
};
// The tangent takes the first of these inputs that no channel uses, at the input less 2.
const int kFirstTangentInput = 7;
const int kLastTangentInput = 11;
const int kTangentLocationOffset = 2;

// The uniforms of the generated programs that stand for built-in values.
struct StateUniform
{
    std::string name;
    const char* builtinName;
};

// The table is built on the first call and kept: four members for each of four lights plus the
// ambient colour, 17 rows. It counts on the built-in constants of a member being consecutive by
// light, so "_glesLightSource[2].diffuse" gets the name of kShaderVecLightColor0 + 2.
const std::vector<StateUniform>& GetStateUniforms()
{
    static const std::vector<StateUniform> table = [] {
        std::vector<StateUniform> rows;
        const std::pair<const char*, int> members[] = {{"diffuse", kShaderVecLightColor0},
                                                       {"position", kShaderVecLightPosition0},
                                                       {"spotDirection", kShaderVecSpotDirection0},
                                                       {"atten", kShaderVecLightAtten0}};
        for (const auto& member : members)
            for (int light = 0; light < 4; ++light)
                rows.push_back({FormatString("_glesLightSource[%d].%s", light, member.first),
                                GetBuiltinVectorName(member.second + light)});
        rows.push_back({"_glesLightModel.ambient", GetBuiltinVectorName(kShaderVecLightModelAmbient)});
        return rows;
    }();
    return table;
}

// Only an exact match is replaced; other names come back unchanged. The result is the engine's
// name for the parameter, so GL must still be asked with the original one.
std::string MapStateUniform(const std::string& name)
{
    for (const StateUniform& row : GetStateUniforms())
        if (row.name == name)
            return row.builtinName;
    return name;
}

enum UniformKind
{
    kUniformSkipped,
    kUniformVector,
    kUniformMatrix,
    kUniformSampler
};

// For a vector, components is its length; for a matrix, the side of the square; a sampler leaves
// it 0 and sets dimension instead.
struct UniformShape
{
    UniformKind kind = kUniformSkipped;
    ShaderParamType type = kShaderParamFloat;
    int components = 0;
    TextureDimension dimension = kTexDimNone;
};

// A type without a case keeps the default kind kUniformSkipped, which makes the discovery pass
// over the uniform. Supporting a new type therefore starts with a case here. Shadow samplers get
// the same dimension as the plain ones.
UniformShape ShapeOfType(GLenum type)
{
    UniformShape shape;
    auto vector = [&](ShaderParamType paramType, int components) {
        shape.kind = kUniformVector;
        shape.type = paramType;
        shape.components = components;
    };
    switch (type)
    {
    case GL_FLOAT:
        vector(kShaderParamFloat, 1);
        break;
    case GL_FLOAT_VEC2:
        vector(kShaderParamFloat, 2);
        break;
    case GL_FLOAT_VEC3:
        vector(kShaderParamFloat, 3);
        break;
    case GL_FLOAT_VEC4:
        vector(kShaderParamFloat, 4);
        break;
    case GL_INT:
        vector(kShaderParamInt, 1);
        break;
    case GL_INT_VEC2:
        vector(kShaderParamInt, 2);
        break;
    case GL_INT_VEC3:
        vector(kShaderParamInt, 3);
        break;
    case GL_INT_VEC4:
        vector(kShaderParamInt, 4);
        break;
    case GL_BOOL:
        vector(kShaderParamBool, 1);
        break;
    case GL_BOOL_VEC2:
        vector(kShaderParamBool, 2);
        break;
    case GL_BOOL_VEC3:
        vector(kShaderParamBool, 3);
        break;
    case GL_BOOL_VEC4:
        vector(kShaderParamBool, 4);
        break;
    case GL_FLOAT_MAT3:
        shape.kind = kUniformMatrix;
        shape.components = 3;
        break;
    case GL_FLOAT_MAT4:
        shape.kind = kUniformMatrix;
        shape.components = 4;
        break;
    case GL_SAMPLER_2D:
    case GL_SAMPLER_2D_SHADOW:
        shape.kind = kUniformSampler;
        shape.dimension = kTexDim2D;
        break;
    case GL_SAMPLER_3D:
        shape.kind = kUniformSampler;
        shape.dimension = kTexDim3D;
        break;
    case GL_SAMPLER_CUBE:
    case GL_SAMPLER_CUBE_SHADOW:
        shape.kind = kUniformSampler;
        shape.dimension = kTexDimCube;
        break;
    default:
        break;
    }
    return shape;
}

// The block calls further down use the extension table without checking it again, so the table and
// all four entry points must be present before this answers true.
bool HasUniformBlocks()
{
    const GLESExtensionFunctions* table = gGLESExtensions;
    return gGraphicsCaps.useUniformBuffers && table != nullptr && table->glGetActiveUniformBlockiv != nullptr &&
           table->glGetActiveUniformBlockName != nullptr && table->glUniformBlockBinding != nullptr &&
           table->glGetActiveUniformsiv != nullptr;
}

// Call this only after HasUniformBlocks has answered true. The value starts at -1, which is also
// the block index GL gives a uniform outside the blocks, so a query that writes nothing is treated
// like such a uniform.
GLint ActiveUniformProperty(GLuint program, GLuint index, GLenum property)
{
    GLint value = -1;
    gGLESExtensions->glGetActiveUniformsiv(program, 1, &index, property, &value);
    return value;
}

// Every kind but a vector is added as a square float matrix, so the caller must have dealt with
// skipped types and samplers first. The location is a GL location when block is -1 and a byte
// offset within the block otherwise.
void AddValueParam(GpuProgramParamList& params, const UniformShape& shape, int location, const char* name,
                   int block, ProgramPropertySet* usage)
{
    if (shape.kind == kUniformVector)
        params.AddVectorParam(location, shape.type, shape.components, name, block, usage);
    else
        params.AddMatrixParam(location, kShaderParamFloat, name, shape.components, shape.components, block, usage);
}
} // namespace

bool PrintShaderErrors(GLuint object, GLSLShaderKind kind, const std::string* source)
{
    char log[kInfoLogBytes];
    GLsizei length = 0;
    // An empty string to start with, so a query that writes nothing counts as an empty log.
    log[0] = 0;
    if (kind == kGLSLProgram)
        gGL.glGetProgramInfoLog(object, kInfoLogBytes, &length, log);
    else if (kind == kGLSLVertexShader || kind == kGLSLFragmentShader)
        gGL.glGetShaderInfoLog(object, kInfoLogBytes, &length, log);
    else
        return false;
    // Whatever length is reported, the terminator lands inside the buffer: 5000 becomes 4095, a
    // negative length 0.
    length = std::clamp(length, (GLsizei)0, kInfoLogBytes - 1);
    log[length] = 0;
    if (log[0] == 0)
        return false;
    if (source != nullptr)
    {
        ErrorString(FormatString("-------- %s\n", CurrentShaderName.c_str()).c_str());
        ErrorString(FormatString("-------- failed compiling %s:\n",
                                 kind == kGLSLVertexShader ? "vertex program" : "fragment shader")
                        .c_str());
        PrintConsoleLines(source->c_str(), -1);
    }
    ErrorString(FormatString("-------- GLSL error: %s\n\n", log).c_str());
    return true;
}

// The answer depends on the compile status alone, so a failure with an empty log is still a
// failure. The status starts as GL_FALSE for the same reason: a query that writes nothing must not
// pass for success.
bool CompileShaderGLES(GLuint shader, GLSLShaderKind kind, const std::string& source)
{
    const GLchar* text = source.c_str();
    // With null for the lengths, GL reads the text up to its terminating zero.
    gGL.glShaderSource(shader, 1, &text, nullptr);
    gGL.glCompileShader(shader);
    GLint compiled = GL_FALSE;
    gGL.glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE)
        PrintShaderErrors(shader, kind, &source);
    return compiled == GL_TRUE;
}

// Must run before the program is linked, since a binding has no effect on a link already done. The
// search is plain text, so a name inside a comment of the source counts as used.
bool BindProgramAttributes(const std::string& vertexSource, VertexChannelMap& channels, GLuint program)
{
    for (const AttributeRow& row : kAttributes)
    {
        if (row.location < 0 || vertexSource.find(row.name) == std::string::npos)
            continue;
        // With a limit of 8, _glesMultiTexCoord4 at location 7 still fits and _glesMultiTexCoord5
        // at 8 is refused.
        if (row.location >= gGraphicsCaps.maxVertexAttribs)
        {
            ErrorString("Shader uses too many vertex attributes for this platform");
            return false;
        }
        gGL.glBindAttribLocation(program, (GLuint)row.location, row.name);
        // The row with a null channel never gets here, because its location of -1 was skipped
        // above.
        ShaderChannel channel = ShaderChannelFromName(row.channel);
        if (channel != kShaderChannelNone)
            channels.Bind(channel, row.input);
    }

    // A tangent is declared and used: it takes an input no channel uses.
    size_t first = vertexSource.find("TANGENT");
    // "_glesTANGENT" contains the word too, so a declaration and one use make the two matches. A
    // single mention asks for no tangent.
    if (first == std::string::npos || vertexSource.find("TANGENT", first + 1) == std::string::npos)
        return true;
    // This has to follow the table's loop, which shows in the map which inputs are taken. If
    // TexCoord2 holds input 7, the tangent goes to input 8 and location 6, the place
    // _glesMultiTexCoord3 would have had. If all five inputs are taken, no tangent is bound and
    // the answer is still true.
    for (int input = kFirstTangentInput; input <= kLastTangentInput; ++input)
    {
        if (channels.GetSourceForInput(input) != kShaderChannelNone)
            continue;
        int location = input - kTangentLocationOffset;
        if (location >= gGraphicsCaps.maxVertexAttribs)
        {
            ErrorString("Shader uses too many vertex attributes for this platform");
            return false;
        }
        channels.Bind(kShaderChannelTangent, input);
        gGL.glBindAttribLocation(program, (GLuint)location, "_glesTANGENT");
        break;
    }
    return true;
}

// The source must be linked already, as its active attributes and locations come from its link.
// The target must be linked afterwards to take them over; vertex data set up for one program then
// fits the other.
void CopyAttributeBindings(GLuint target, GLuint source)
{
    GLint count = 0;
    gGL.glGetProgramiv(source, GL_ACTIVE_ATTRIBUTES, &count);
    for (GLint i = 0; i < count; ++i)
    {
        char name[kAttributeNameBytes];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        name[0] = 0;
        gGL.glGetActiveAttrib(source, (GLuint)i, kAttributeNameBytes, &length, &size, &type, name);
        name[std::clamp(length, (GLsizei)0, kAttributeNameBytes - 1)] = 0;
        // Built-in inputs have no location to copy, and their names cannot be bound.
        if (name[0] == 0 || strncmp(name, "gl_", 3) == 0)
            continue;
        GLint location = gGL.glGetAttribLocation(source, name);
        if (location >= 0)
            gGL.glBindAttribLocation(target, (GLuint)location, name);
    }
}

// Blocks are handled before uniforms so that block members can refer to them by index. The program
// must be current when texture units are assigned, because glUniform1i writes to the current
// program and takes no program argument.
void DiscoverProgramUniformsGLES(GLuint program, GpuProgramParamList& params, ProgramPropertySet* usage,
                                 bool assignTextureUnits)
{
    char name[kUniformNameBytes];
    GLsizei length = 0;
    GLint blockCount = 0;
    const bool blocks = HasUniformBlocks();
    if (blocks)
    {
        gGL.glGetProgramiv(program, GL_ACTIVE_UNIFORM_BLOCKS, &blockCount);
        for (GLint block = 0; block < blockCount; ++block)
        {
            // The buffer is shared by all passes of both loops; clearing it keeps an earlier name
            // from showing up again if the query writes nothing.
            name[0] = 0;
            length = 0;
            gGLESExtensions->glGetActiveUniformBlockName(program, (GLuint)block, kUniformNameBytes, &length, name);
            name[std::clamp(length, (GLsizei)0, kUniformNameBytes - 1)] = 0;
            GLint size = 0;
            gGLESExtensions->glGetActiveUniformBlockiv(program, (GLuint)block, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
            params.AddConstantBuffer(name, size);
            // Binding point and block index are the same number, so the index read for a member
            // below also tells which binding point feeds it.
            gGLESExtensions->glUniformBlockBinding(program, (GLuint)block, (GLuint)block);
        }
    }

    GLint uniformCount = 0;
    gGL.glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &uniformCount);
    for (GLint uniform = 0; uniform < uniformCount; ++uniform)
    {
        GLint size = 0;
        GLenum type = 0;
        name[0] = 0;
        length = 0;
        gGL.glGetActiveUniform(program, (GLuint)uniform, kUniformNameBytes, &length, &size, &type, name);
        length = std::clamp(length, (GLsizei)0, kUniformNameBytes - 1);
        name[length] = 0;
        if (strcmp(name, "_ormel_FogParams") == 0 || strcmp(name, "_ormel_FogColor") == 0)
            continue;
        // The mapping comes before the prefix test, so the test sees the name the parameter would
        // carry.
        std::string mapped = MapStateUniform(name);
        if (BeginsWith(mapped.c_str(), "gl_"))
            continue;
        UniformShape shape = ShapeOfType(type);
        if (shape.kind == kUniformSkipped)
            continue;

        // GL knows the uniform by its original name, so the mapped one would not be found here.
        GLint location = gGL.glGetUniformLocation(program, name);
        GLint block = -1;
        GLint arrayStride = 0;
        if (location == -1 && blocks)
        {
            // A member of a uniform block: its place is its offset in the block.
            location = ActiveUniformProperty(program, (GLuint)uniform, GL_UNIFORM_OFFSET);
            block = ActiveUniformProperty(program, (GLuint)uniform, GL_UNIFORM_BLOCK_INDEX);
            arrayStride = ActiveUniformProperty(program, (GLuint)uniform, GL_UNIFORM_ARRAY_STRIDE);
            // No location and no block of this program: there is nowhere to write a value.
            if (block < 0 || block >= blockCount)
                continue;
        }

        bool endsInFirstElement = false;
        bool isArray = HasArrayIndexSuffix(name, (int)length, (int)size, &endsInFirstElement);
        // The cut comes after the suffix check, which sees the real size, and before the loop that
        // adds the elements.
        if (size > kMaxArrayElements)
        {
            ErrorString("GLSL: array sizes larger than 99 not supported");
            size = kMaxArrayElements;
        }
        std::string base = mapped;
        if (endsInFirstElement)
        {
            // foo[0] is foo0 as a parameter; its elements are named at the end of foo.
            base.resize(base.size() - 3);
            mapped = base + "0";
        }

        if (shape.kind == kUniformSampler)
        {
            if (!assignTextureUnits)
                continue;
            // The next unit is the number of texture parameters already in the list, so the first
            // sampler of an empty list gets unit 0.
            int unit = (int)params.GetTextureParams().size();
            gGL.glUniform1i(location, unit);
            params.AddTextureParam(unit, -1, mapped.c_str(), shape.dimension, usage);
            continue;
        }
        // One parameter is enough here. An array of one element, reported as foo[0], is added as
        // foo0, the same name the first element of a longer array gets.
        if (!isArray || size <= 1)
        {
            AddValueParam(params, shape, location, mapped.c_str(), block, usage);
            continue;
        }
        // Inside a block the place is computed: offset 64 and stride 16 put element 3 at 112.
        // Outside, GL is asked for each element by name. No name in the state uniform table ends
        // in an index, so the base of a foo[0] name is still the one GL knows.
        for (GLint element = 0; element < size; ++element)
        {
            GLint elementLocation =
                block >= 0 ? location + element * arrayStride
                           : gGL.glGetUniformLocation(program, FormatString("%s[%d]", base.c_str(), (int)element).c_str());
            AddValueParam(params, shape, elementLocation, FormatString("%s%d", base.c_str(), (int)element).c_str(),
                          block, usage);
        }
    }
}

// Attribute bindings must be in place before this call. The shaders stay attached whether or not
// the link succeeds, and deleting them is left to the caller.
bool LinkProgramGLES(GLuint program, GLuint vertexShader, GLuint fragmentShader)
{
    gGL.glAttachShader(program, vertexShader);
    gGL.glAttachShader(program, fragmentShader);
    gGL.glLinkProgram(program);
    GLint linked = GL_FALSE;
    gGL.glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE)
        return true;
    PrintShaderErrors(program, kGLSLProgram, nullptr);
    return false;
}

// The skip relies on lastProgram matching GL, so code that calls glUseProgram directly must update
// it as well. Without a device state nothing is remembered and each call reaches GL.
void UseProgramGLES(GLuint program)
{
    GLESDeviceState* state = GetGLESDeviceState();
    if (state != nullptr && state->lastProgram == (int)program)
        return;
    gGL.glUseProgram(program);
    if (state != nullptr)
        state->lastProgram = (int)program;
}
