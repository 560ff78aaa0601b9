// The fixed-function vocabulary on the OpenGL ES devices: matrices, lights, material,
// constant colour and fog are recorded in the device state and the built-in values, and
// turned into shader input only when something is drawn. PrepareDrawState runs right before
// every GL draw: it binds a render target left pending, derives the matrices, writes the
// fixed-function values, applies the GPU program set or the generated program of the
// fixed-function state, sends the per-draw matrices the program has a place for and the
// queued renderer properties, and uploads the uniform buffers that changed.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/GLES/FixedFunctionProgramGLES.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/UniformBufferSetGLES.h"
#include "Runtime/GfxDevice/GLES/UniformValueCacheGLES.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Math/Matrix3x3.h"

namespace
{
// SetLight ignores lights from this index on, and DisableLights blanks no values beyond it,
// although the light count itself may go as high as the capabilities allow.
const int kLightsWithValues = 4;

Vector4f ToVector(const float values[4])
{
    return Vector4f(values[0], values[1], values[2], values[3]);
}

// Fills all four components, so a shader finds the scalar in whichever one it reads.
Vector4f Replicated(float value)
{
    return Vector4f(value, value, value, value);
}
} // namespace

void GfxDeviceGLES::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_State.worldMatrix = matrix;
    m_State.matrixDirty |= 1;
}

void GfxDeviceGLES::SetViewMatrix(const Matrix4x4f& matrix)
{
    // Bits 1 and 2 together, because the world matrix is replaced at the end of this method as
    // well as the view.
    m_State.matrixDirty |= 3;
    m_State.viewMatrix = matrix;
    m_BuiltinParamValues.SetMatrixParam(kShaderMatView, matrix);
    // Starts from the device projection that SetProjectionMatrix stored, giving projection times
    // view. A projection set after the view is therefore not in this product until the view is set
    // again.
    Matrix4x4f viewProjection = m_BuiltinParamValues.GetMatrixParam(kShaderMatProj);
    Matrix4x4MultiplyInPlace(viewProjection, matrix);
    m_BuiltinParamValues.SetMatrixParam(kShaderMatViewProj, viewProjection);
    // Every object sets its own world matrix after the camera's view.
    Matrix4x4SetIdentity(m_State.worldMatrix);
}

void GfxDeviceGLES::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    // The view-projection stays as the view made it: the camera sets the projection first.
    m_State.projectionMatrix = matrix;
    // The conversion works in place, so it gets a copy: GetProjectionMatrix still returns the
    // matrix as the caller gave it, while shaders receive the converted one.
    m_State.deviceProjectionMatrix = matrix;
    CalculateDeviceProjectionMatrix(m_State.deviceProjectionMatrix, m_UsesOpenGLDepthRange, m_InvertProjectionMatrix);
    m_BuiltinParamValues.SetMatrixParam(kShaderMatProj, m_State.deviceProjectionMatrix);
    m_State.matrixDirty |= 4;
}

void GfxDeviceGLES::GetWorldViewMatrix(Matrix4x4f& outMatrix) const
{
    // The product of view and world is worked out only when asked for, so this const getter has to
    // write to the cache. With dirty bits 7, the test 7 & 3 is non-zero, the product is rebuilt
    // and 4 remains; the next call just copies. The projection bit stays because the product does
    // not depend on it.
    GLESDeviceState& state = const_cast<GLESDeviceState&>(m_State);
    if (state.matrixDirty & 3)
    {
        state.worldViewMatrix = state.viewMatrix;
        Matrix4x4MultiplyInPlace(state.worldViewMatrix, state.worldMatrix);
        state.matrixDirty &= ~3u;
    }
    outMatrix = state.worldViewMatrix;
}

const float* GfxDeviceGLES::GetWorldMatrix() const
{
    return m_State.worldMatrix.m_Data;
}

const float* GfxDeviceGLES::GetViewMatrix() const
{
    return m_State.viewMatrix.m_Data;
}

const float* GfxDeviceGLES::GetProjectionMatrix() const
{
    return m_State.projectionMatrix.m_Data;
}

const float* GfxDeviceGLES::GetDeviceProjectionMatrix() const
{
    return GetProjectionMatrix();
}

void GfxDeviceGLES::SetFixedLighting(bool on, bool separateSpecular, int colorMaterial)
{
    m_State.lightingOn = on;
    m_State.separateSpecular = separateSpecular;
    m_State.colorMaterialMode = (uint8_t)colorMaterial;
}

void GfxDeviceGLES::SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                                const float emissive[4], float shininess)
{
    // Only diffuse brings its own alpha. The other three colours copy three components and get
    // alpha 1, so the fourth value of those arrays is never read.
    std::copy(ambient, ambient + 3, m_State.materialAmbient);
    std::copy(diffuse, diffuse + 4, m_State.materialDiffuse);
    std::copy(specular, specular + 3, m_State.materialSpecular);
    std::copy(emissive, emissive + 3, m_State.materialEmission);
    m_State.materialAmbient[3] = m_State.materialSpecular[3] = m_State.materialEmission[3] = 1.0f;
    // What is stored is the converted shininess, not the caller's number; PrepareDrawState passes
    // it on unchanged.
    m_State.materialShininess = FixedFunctionShininess(shininess);
}

void GfxDeviceGLES::SetColor(const float color[4])
{
    // The stored copy becomes the colour of the next fixed-function draw, and the immediate-mode
    // colour is set to the same four values.
    std::copy(color, color + 4, m_State.constantColor);
    ImmediateColor(color[0], color[1], color[2], color[3]);
}

bool GfxDeviceGLES::IsShaderActive(ShaderType) const
{
    // The stage asked for makes no difference, since one program object stands for both the vertex
    // and the fragment stage.
    return m_State.currentProgram != nullptr;
}

void GfxDeviceGLES::DisableLights(int firstLight)
{
    // The first light to disable is also the number left enabled. The inner maximum keeps the
    // upper bound from falling below the lower one, which std::clamp does not allow.
    m_State.lightCount = std::clamp(firstLight, 0, std::max(0, gGraphicsCaps.maxLights));
    for (int light = m_State.lightCount; light < kLightsWithValues; ++light)
    {
        // Black adds no light, and a position with w 0 is a direction. With firstLight 2, lights 2
        // and 3 are overwritten here; with 4 or more enabled, the loop does not run.
        m_BuiltinParamValues.SetVectorParam(kShaderVecLightColor0 + light, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
        m_BuiltinParamValues.SetVectorParam(kShaderVecLightPosition0 + light, Vector4f(0.0f, 0.0f, 1.0f, 0.0f));
    }
}

void GfxDeviceGLES::SetLight(int light, const GfxVertexLight& data)
{
    if (light < 0 || light >= kLightsWithValues)
        return;
    // Recording a light does not enable it: lightCount is left as DisableLights set it.
    m_State.lightTypes[light] = data.type;
    ComputeVertexLight(*this, light, data);
}

void GfxDeviceGLES::SetAmbient(const float ambient[4])
{
    std::copy(ambient, ambient + 4, m_State.lightModelAmbient);
    m_BuiltinParamValues.SetVectorParam(kShaderVecLightModelAmbient, ToVector(ambient));
}

void GfxDeviceGLES::EnableFog(const GfxFogParams& fog)
{
    // Nothing is sent yet. PrepareDrawState turns these parameters into shader values at each draw
    // for which fog is on.
    m_FogParams = fog;
}

void GfxDeviceGLES::DisableFog()
{
    if (m_FogParams.mode == kFogDisabled)
        return;
    m_FogParams.mode = kFogDisabled;
    m_FogParams.density = 0.0f;
}

bool GfxDeviceGLES::TexGenNeedsPosition(int unit)
{
    // With a GPU program set, the unit's generation mode does not count and the answer is no.
    // Otherwise the unit must be both in use and inside the array before its record is read.
    return m_State.currentProgram == nullptr && unit >= 0 && unit < m_State.textureUnitsInUse &&
           unit < kGLESTextureUnitCount && m_State.textureUnits[unit].texGenNeedsPosition;
}

bool GfxDeviceGLES::TexGenNeedsNormal(int unit)
{
    return m_State.currentProgram == nullptr && unit >= 0 && unit < m_State.textureUnitsInUse &&
           unit < kGLESTextureUnitCount && m_State.textureUnits[unit].texGenNeedsNormal;
}

bool GfxDeviceGLES::AnyTexGenNeedsPosition()
{
    return m_State.currentProgram == nullptr && m_State.texGenPositionMask != 0;
}

bool GfxDeviceGLES::AnyTexGenNeedsNormal()
{
    return m_State.currentProgram == nullptr && m_State.texGenNormalMask != 0;
}

void GfxDeviceGLES::SetShadersThreadable(const VertexChannelMap&, GpuProgram* const programs[kShaderTypeCount],
                                         const GpuProgramParamList* const params[kShaderTypeCount],
                                         const uint8_t* const paramBuffers[kShaderTypeCount])
{
    // The vertex stage's slot holds the program of both GLSL stages.
    GpuProgram* program = programs != nullptr ? programs[kShaderVertex] : nullptr;
    const GpuProgramParamList* list = params != nullptr ? params[kShaderVertex] : nullptr;
    // The kind is checked here because PrepareDrawState casts the program to GlslGpuProgramGLES
    // without another test. A program of another kind, or one without a parameter list, leads to
    // the fixed-function path.
    if (program == nullptr || program->GetProgramKind() != GlslGpuProgramGLES::kProgramKind || list == nullptr)
    {
        m_State.currentProgram = nullptr;
        m_State.currentParams = nullptr;
        m_State.hasCurrentValues = false;
        return;
    }
    // Program and list are kept as plain pointers, so both must outlive the draws that use them.
    // The values are copied below, and the caller may reuse its buffer at once.
    m_State.currentProgram = program;
    m_State.currentParams = list;
    const uint8_t* buffer = paramBuffers != nullptr ? paramBuffers[kShaderVertex] : nullptr;
    m_State.hasCurrentValues = buffer != nullptr;
    if (buffer != nullptr)
    {
        const size_t size = (size_t)std::max(0, list->GetValuesSize());
        // The storage only grows: after 256 bytes, a set of 64 overwrites the first 64 and leaves
        // the size at 256. The parameter list, not the vector's size, tells how much is valid.
        if (m_State.currentValues.size() < size)
            m_State.currentValues.resize(size);
        if (size > 0)
            std::memcpy(m_State.currentValues.data(), buffer, size);
    }
}

void GfxDeviceGLES::PrepareDrawState(bool)
{
    // The draw goes into the target the engine chose: a switch left pending binds now.
    BindPendingRenderTarget();

    BuiltinParamValues& values = m_BuiltinParamValues;
    Matrix4x4f worldView;
    // Called for its side effect: it brings m_State.worldViewMatrix up to date, which
    // SetBuiltinMatrices reads directly without looking at the dirty bits.
    GetWorldViewMatrix(worldView);

    if (m_State.lightingOn)
    {
        values.SetVectorParam(kShaderVecFFMatEmission, ToVector(m_State.materialEmission));
        values.SetVectorParam(kShaderVecFFMatAmbient, ToVector(m_State.materialAmbient));
        values.SetVectorParam(kShaderVecFFMatDiffuse, ToVector(m_State.materialDiffuse));
        values.SetVectorParam(kShaderVecFFMatSpecular, ToVector(m_State.materialSpecular));
        values.SetVectorParam(kShaderVecFFMatShininess, Replicated(m_State.materialShininess));
    }
    if (m_FogParams.mode > kFogDisabled)
    {
        const GfxFogParams& fog = m_FogParams;
        values.SetVectorParam(kShaderVecFFFogColor, Vector4f(fog.color.r, fog.color.g, fog.color.b, fog.color.a));
        values.SetVectorParam(kShaderVecFFFogParams, ComputeFixedFunctionFogParams(fog));
    }
    values.SetVectorParam(kShaderVecFFAlphaTestRef, Replicated(m_State.alphaTestRef));

    UniformBufferSetGLES* uniformBuffers = gGraphicsCaps.useUniformBuffers ? &m_State.uniformBuffers : nullptr;
    // These two are set together, and only when there is a GL program. A non-null params therefore
    // guarantees that the cache can be dereferenced further down.
    const GpuProgramParamList* params = nullptr;
    UniformValueCache* cache = nullptr;
    if (m_State.currentProgram != nullptr)
    {
        auto* program = static_cast<GlslGpuProgramGLES*>(m_State.currentProgram);
        // The variant returned selects both the GL program and its value cache, so the uniforms
        // sent later are compared with what that same variant received. A null value pointer means
        // that no buffer came with the program.
        const int variant = program->ApplyGpuProgram(
            *m_State.currentParams, m_State.hasCurrentValues ? m_State.currentValues.data() : nullptr);
        if (program->GetGLProgram(variant) != 0)
        {
            params = m_State.currentParams;
            cache = &program->GetValueCache(variant);
        }
    }
    else
    {
        // The colours must be in the built-in values before Apply, which takes its input from
        // them.
        values.SetVectorParam(kShaderVecFFColor, ToVector(m_State.constantColor));
        // Keeps the loop within the texture colour slots, even when more units are in use than the
        // fixed-function path supports.
        const int units = std::clamp(m_State.textureUnitsInUse, 0, kFixedFunctionMaxUnits);
        for (int unit = 0; unit < units; ++unit)
            values.SetVectorParam(kShaderVecTextureEnvColor0 + unit, ToVector(m_State.textureUnits[unit].color));
        // The key is built from the state as it is at this draw, so any change made since the last
        // one can select a different generated program.
        const FixedFunctionState key = BuildFixedFunctionState(m_State, m_FogParams.mode);
        FixedFunctionProgramGLES* program =
            GetFixedFunctionProgramCache(m_Renderer).Get(key, GetFixedFunctionVersion());
        m_LastFixedFunctionProgram = program;
        program->Apply(values, uniformBuffers);
        if (program->GetGLProgram() != 0)
        {
            params = &program->GetParams();
            cache = &program->GetValueCache();
        }
    }

    if (params != nullptr)
    {
        // Comes after the program was applied, because GL uniform calls write to the program in
        // use.
        SetBuiltinMatrices(*params, *cache);
        // Renderer properties reach GPU programs only. They follow ApplyGpuProgram, so a property
        // replaces the material's value of the same name for this draw.
        if (m_State.currentProgram != nullptr)
            ApplyRendererProperties(*params, *cache);
    }
    // The queue holds one draw's properties, whether or not a program took them.
    m_PendingProperties.clear();
    m_PendingValues.clear();
    // Has to come last: the matrices and the instance scale may have been written to blocks just
    // above, and the draw would otherwise read their old contents.
    if (uniformBuffers != nullptr)
        uniformBuffers->Upload();
}

void GfxDeviceGLES::SetBuiltinMatrices(const GpuProgramParamList& params, UniformValueCache& cache)
{
    const BuiltinParamBindings& bindings = params.GetBuiltinBindings();
    const BuiltinParamValues& values = m_BuiltinParamValues;
    const Matrix4x4f& world = m_State.worldMatrix;
    const Matrix4x4f& worldView = m_State.worldViewMatrix;
    const int normalization = m_State.normalizationMode;
    const float inverseScale = values.GetInstanceScale().w;
    UniformBufferSetGLES* uniformBuffers = gGraphicsCaps.useUniformBuffers ? &m_State.uniformBuffers : nullptr;

    // Blocks that hold built-in values are the program's: they are bound to its points.
    const std::vector<ConstantBufferParameters>& blocks = params.GetConstantBuffers();
    // Sends a matrix to wherever the program keeps it: a block when the binding names one, else a
    // plain uniform. A block binding is dropped without a message when uniform buffers are off or
    // its index lies beyond the program's list.
    auto send = [&](int slot, const BuiltinMatrixBinding& binding, const Matrix4x4f& matrix) {
        if (binding.constantBuffer >= 0)
        {
            if (uniformBuffers == nullptr || binding.constantBuffer >= (int)blocks.size())
                return;
            const ConstantBufferParameters& block = blocks[(size_t)binding.constantBuffer];
            // Three rows make 12 * 4 = 48 bytes, anything else 16 * 4 = 64. The shorter write
            // leaves out the fourth column, where the translation is.
            int index = uniformBuffers->Find(block.nameID, binding.constantBuffer, block.size);
            // A 3x3 matrix in a block is three columns of four floats.
            uniformBuffers->Write(index, binding.registerIndex, matrix.m_Data,
                                  (binding.rows == 3 ? 12 : 16) * (int)sizeof(float));
            return;
        }
        SetBuiltinMatrixCached(cache, slot, binding.registerIndex, binding.rows, matrix.m_Data);
    };
    // A negative register index means the program has no place for the value. Asking first saves
    // the multiplications and inversions below for matrices that nobody reads.
    auto wanted = [&](int slot) -> const BuiltinMatrixBinding* {
        const BuiltinMatrixBinding& binding = bindings.matrices[slot];
        return binding.registerIndex >= 0 ? &binding : nullptr;
    };

    if (const BuiltinMatrixBinding* binding = wanted(kShaderInstanceMatMVP))
    {
        // The built-in projection is the device version, so the depth range and any flip are
        // already included.
        Matrix4x4f mvp = values.GetMatrixParam(kShaderMatProj);
        Matrix4x4MultiplyInPlace(mvp, worldView);
        send(kShaderInstanceMatMVP, *binding, mvp);
    }
    if (const BuiltinMatrixBinding* binding = wanted(kShaderInstanceMatMV))
        send(kShaderInstanceMatMV, *binding, worldView);
    if (const BuiltinMatrixBinding* binding = wanted(kShaderInstanceMatTransMV))
    {
        // Transposing works in place, and worldView refers to the cached matrix in the device
        // state; hence the copy.
        Matrix4x4f transposed = worldView;
        Matrix4x4Transpose(transposed);
        send(kShaderInstanceMatTransMV, *binding, transposed);
    }
    if (const BuiltinMatrixBinding* binding = wanted(kShaderInstanceMatInvTransMV))
    {
        // The scale correction goes on a copy ahead of the inversion, so the cached world-view,
        // which later slots still use, stays as it was.
        Matrix4x4f scaled = worldView;
        ApplyInverseScale(scaled, normalization, inverseScale);
        Matrix4x4f inverse;
        InvertOrIdentity(scaled, inverse);
        Matrix4x4Transpose(inverse);
        send(kShaderInstanceMatInvTransMV, *binding, inverse);
    }
    if (const BuiltinMatrixBinding* binding = wanted(kShaderInstanceMatObject2World))
        send(kShaderInstanceMatObject2World, *binding, world);
    if (const BuiltinMatrixBinding* binding = wanted(kShaderInstanceMatWorld2Object))
    {
        // Only the inverse gets the scale correction; the object-to-world matrix above is sent as
        // it was set.
        Matrix4x4f scaled = world;
        ApplyInverseScale(scaled, normalization, inverseScale);
        Matrix4x4f inverse;
        InvertOrIdentity(scaled, inverse);
        send(kShaderInstanceMatWorld2Object, *binding, inverse);
    }
    if (const BuiltinMatrixBinding* binding = wanted(kShaderInstanceMatNormalMatrix))
    {
        Matrix4x4f rotation = worldView;
        // Elements 12 to 14 are the translation, which must not affect normals. Left in, it would
        // turn up in the bottom row after inverting and transposing.
        rotation.m_Data[12] = rotation.m_Data[13] = rotation.m_Data[14] = 0.0f;
        ApplyInverseScale(rotation, normalization, inverseScale);
        Matrix4x4f normalMatrix;
        InvertOrIdentity(rotation, normalMatrix);
        Matrix4x4Transpose(normalMatrix);
        send(kShaderInstanceMatNormalMatrix, *binding, normalMatrix);
    }

    const BuiltinVectorBinding& scale = bindings.instanceScale;
    if (scale.registerIndex >= 0)
    {
        const Vector4f& record = values.GetInstanceScale();
        // Keeps the read inside the four floats of the record: a dimension of 3 writes 12 bytes, 0
        // is taken as 1 and 9 as 4.
        const int dimension = std::clamp((int)scale.dimension, 1, 4);
        if (scale.constantBuffer >= 0)
        {
            if (uniformBuffers != nullptr && scale.constantBuffer < (int)blocks.size())
            {
                const ConstantBufferParameters& block = blocks[(size_t)scale.constantBuffer];
                int index = uniformBuffers->Find(block.nameID, scale.constantBuffer, block.size);
                uniformBuffers->Write(index, scale.registerIndex, &record.x, dimension * (int)sizeof(float));
            }
        }
        else
        {
            // The false says that the components are floats, the argument ApplyRendererProperties
            // derives from the parameter's type.
            SetVectorUniformByDim(cache, false, scale.registerIndex, dimension, &record.x);
        }
    }

    const int units = std::clamp(m_State.textureUnitsInUse, 0, kFixedFunctionMaxUnits);
    // Runs over every slot, not just the units in use. With one unit in use, a program that binds
    // the matrix of unit 2 gets identity there, not what an earlier draw left.
    for (int unit = 0; unit < kFixedFunctionMaxUnits; ++unit)
    {
        const int slot = kShaderInstanceMatTexture0 + unit;
        const BuiltinMatrixBinding* binding = wanted(slot);
        if (binding == nullptr)
            continue;
        Matrix4x4f matrix;
        if (unit < units)
        {
            const GLESTextureUnitState& record = m_State.textureUnits[unit];
            matrix = ComputeTextureUnitMatrix(record.texGen, record.identityMatrix, record.matrix, worldView, world);
        }
        else
        {
            Matrix4x4SetIdentity(matrix);
        }
        send(slot, *binding, matrix);
    }
}

void GfxDeviceGLES::ApplyRendererProperties(const GpuProgramParamList& params, UniformValueCache& cache)
{
    ForEachPendingRendererProperty([&](const PendingRendererProperty& pending) {
        if (pending.kind == kRendererPropertyTexture)
        {
            // Name and dimension must both match, the dimension coming from the property's detail
            // field. Without a match the property is skipped.
            const TextureParameter* texture =
                params.FindTextureParam(pending.property, (TextureDimension)pending.detail);
            if (texture != nullptr)
                SetTextureUniformGLES(*texture, pending.GetTexture());
            // Ends the work on this property only, not the walk through the queue.
            return;
        }
        for (const ValueParameter& param : params.GetValueParams())
        {
            if (param.nameID != pending.property)
                continue;
            const bool matrix = param.rows > 1;
            // The shape must agree and enough floats must be there: 16 for a matrix, the
            // parameter's column count for a vector. Two floats queued for a four-column parameter
            // are skipped, so nothing is read past their end; four for a three-column one send
            // three. Vectors go through the value cache, matrices do not.
            if (matrix && pending.kind == kRendererPropertyMatrix && pending.available >= 16)
                SetMatrixUniformGLES(param.index, pending.values);
            else if (!matrix && pending.kind == kRendererPropertyVector && pending.available >= param.columns)
                SetVectorUniformByDim(cache, param.type != kShaderParamFloat, param.index, param.columns,
                                      pending.values);
            // The first parameter with the name settles it, even if its shape did not fit.
            break;
        }
    });
}
