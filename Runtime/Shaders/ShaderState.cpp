/*
 * Turns a pass's stored render values into device calls: numbers that are constants or material
 * properties are resolved through a property sheet, clamped, and turned into blend, depth, raster
 * and stencil objects kept per key. CollectReferencedProperties records which properties those
 * objects depend on, CreateStateObjects adds a set for a new key, and Apply looks the set up and
 * binds it. Programs take a second path: AttachProgram fills the slots, SelectVariants picks a
 * variant per slot for the global keywords, and the result is handed to the device, with parameter
 * values packed into one buffer when the device is threadable. Apply keeps its last choice in
 * lastChoice, and whatever changes a slot has to clear lastChoiceKept, because the choice holds
 * plain pointers to variants. Within Apply, fog comes before programs and the creation of state
 * objects before their lookup.
 */
#include "Runtime/Shaders/ShaderState.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <initializer_list>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/GfxDevice/DevicePropertySetters.h"
#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/Pass.h"
#include "Runtime/Shaders/PassCameraServices.h"
#include "Runtime/Shaders/Program.h"
#include "Runtime/Shaders/ProgramValuesHash.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyResolution.h"
#include "Runtime/Shaders/SubShader.h"

namespace Glintmark
{
namespace
{
// GLSL programs of the OpenGL ES devices.
const int kGlslProgramKind = 6;

// Names only the factors that IsSupported tests, plus the upper end used for clamping.
enum BlendFactor
{
    kBlendDstColor = 2,
    kBlendSrcColor = 3,
    kBlendOneMinusDstColor = 4,
    kBlendOneMinusSrcColor = 6,
    kBlendFactorMax = 10
};
enum BlendOperation
{
    kBlendOpSubtract = 1,
    kBlendOpReverseSubtract = 2,
    kBlendOpMin = 3,
    kBlendOpMax = 4,
    // IsSupported treats every operation from this value up to 20 as logical, so it tests a range
    // and not single values.
    kBlendOpFirstLogical = 5,
    kBlendOpMax20 = 20
};
// These are inclusive upper ends for ResolveClamped. kCompareMax is also the comparison an unset
// stencil block holds, which StencilBlockValues::IsDefault relies on.
const int kCompareMax = 8;
const int kStencilOpMax = 7;
const int kCullMax = 2;
const int kColorMaskMax = 15;

// Truncated toward zero, then clamped; a value that is no number reads as the lowest.
int ResolveClamped(const PropValue& value, const PropertySheet* sheet, int lowest, int highest)
{
    const float resolved = ResolvePropValue(value, sheet);
    // Written as a negated test because every comparison with NaN is false, so NaN ends here too.
    // Both range tests come before the cast, since converting a float that does not fit an int is
    // undefined. With the range 0 to 10, -0.5 gives 0, 3.9 gives 3 and 10.7 gives 10.
    if (!(resolved >= (float)lowest))
        return lowest;
    if (resolved >= (float)highest)
        return highest;
    return (int)resolved;
}

// Truncated toward zero; outside what an int holds the nearest end, no number 0.
int ResolveTruncated(const PropValue& value, const PropertySheet* sheet)
{
    const float resolved = ResolvePropValue(value, sheet);
    if (std::isnan(resolved))
        return 0;
    if (resolved <= -2147483648.0f)
        return INT32_MIN;
    // INT32_MAX has no exact float, so the bound is the next power of two. The largest float below
    // it is 2147483520, which still casts correctly.
    if (resolved >= 2147483648.0f)
        return INT32_MAX;
    return (int)resolved;
}

// Together with IsSrcColorFactor this finds a factor that reads the colour of its own side, which
// needs a capability of its own. A source factor of kBlendDstColor is the ordinary cross use and
// is not tested for.
bool IsDstColorFactor(int factor)
{
    return factor == kBlendDstColor || factor == kBlendOneMinusDstColor;
}
bool IsSrcColorFactor(int factor)
{
    return factor == kBlendSrcColor || factor == kBlendOneMinusSrcColor;
}
bool IsSubtract(int operation)
{
    return operation == kBlendOpSubtract || operation == kBlendOpReverseSubtract;
}
bool IsMinMax(int operation)
{
    return operation == kBlendOpMin || operation == kBlendOpMax;
}

// Visits the values that are baked into the state objects. The alpha-test and stencil references
// are left out because Apply passes them to the device beside the objects, so a change in them
// needs no new set. A new value that a Resolve...State method reads has to be added here too, or
// its property would be missing from referencedProperties and from the hash Apply computes.
template <class Function>
void ForEachDeviceStateValue(const ShaderState& state, Function function)
{
    for (const PropValue* value :
         {&state.srcBlend, &state.dstBlend, &state.srcBlendAlpha, &state.dstBlendAlpha, &state.blendOp,
          &state.blendOpAlpha, &state.colorWriteMask, &state.alphaTest, &state.alphaToMask, &state.depthWrite,
          &state.depthTest, &state.cullMode, &state.offsetUnits, &state.offsetFactor, &state.stencilReadMask,
          &state.stencilWriteMask})
        function(*value);
    for (const StencilBlockValues* block : {&state.stencilGeneral, &state.stencilFront, &state.stencilBack})
        for (const PropValue* value : {&block->comparison, &block->pass, &block->fail, &block->depthFail})
            function(*value);
}

// A linear search that keeps the order of first insertion.
template <class T>
void AddOnce(dynamic_array<T>& list, const T& value)
{
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(value);
}

// The fog mode whose parameter lists a threadable device takes: its current one on the
// OpenGL ES renderers, none on the others.
FogMode GetListFogMode(const GfxDevice& device)
{
    const GfxRendererKind renderer = device.GetRenderer();
    const bool listPerFogMode = renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES20Alternate ||
                                renderer == kGfxRendererOpenGLES30;
    return listPerFogMode ? (FogMode)device.GetFogParams().mode : kFogDisabled;
}

// Each slot's GPU program and list of the fog mode for the variants the slot bits name.
void FillProgramChoice(ShaderProgramChoice& choice, SubProgram* const variants[kShaderTypeCount], uint32_t slots,
                       FogMode listFogMode)
{
    // The slot bits must name exactly the variants that are not null: SetChosenPrograms
    // dereferences the list of each slot whose bit is set. The keywords are left alone here, and
    // ChoosePrograms fills them in afterwards.
    choice.listFogMode = listFogMode;
    choice.slots = slots;
    choice.fogModeLists = 0;
    for (int slot = 0; slot < kShaderTypeCount; ++slot)
    {
        SubProgram* variant = variants[slot];
        choice.variants[slot] = variant;
        choice.gpuPrograms[slot] = variant != nullptr ? variant->GetGpuProgram() : nullptr;
        choice.lists[slot] = variant != nullptr ? &variant->GetParams(listFogMode) : nullptr;
        // Comparing addresses tells whether the variant has a separate list for this fog mode or
        // shares the one for no fog. When listFogMode is kFogDisabled both calls ask for the same
        // list.
        if (variant != nullptr && choice.lists[slot] != &variant->GetParams(kFogDisabled))
            choice.fogModeLists |= 1u << slot;
    }
}

// Sets the chosen programs on a threadable device with their values written from the sheet.
void SetChosenPrograms(GfxThreadableDevice& device, const ShaderProgramChoice& choice, const PropertySheet* sheet)
{
    size_t length = 0;
    // Clearing the lowest set bit each turn visits the slots in rising order: bits 0110 give slot
    // 1, then slot 2. The second loop below walks the same way, so the sizes added here match the
    // ranges written there.
    for (uint32_t rest = choice.slots; rest != 0; rest &= rest - 1)
    {
        const int slot = std::countr_zero(rest);
        const GpuProgramParamList& list = *choice.lists[slot];
        // The list of a fog mode of its own is laid out by the device on first use.
        if ((choice.fogModeLists >> slot & 1u) != 0 && list.GetState() != GpuProgramParamList::kStatePrepared)
            device.CreateShaderParameters(choice.gpuPrograms[slot], choice.listFogMode);
        // Read after the layout step above, so that a list prepared in this very turn counts with
        // its prepared size.
        length += (size_t)list.GetValuesSize();
    }

    // One buffer holds the values of all the stages. Passes that fit in kPassValuesStackBytes
    // avoid an allocation, and both kinds of buffer are aligned to 16 bytes.
    alignas(16) uint8_t onStack[kPassValuesStackBytes];
    uint8_t* buffer = onStack;
    if (length > kPassValuesStackBytes)
        buffer = (uint8_t*)MallocWithLabel(length, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
    const uint8_t* buffers[kShaderTypeCount] = {};
    uint8_t* out = buffer;
    for (uint32_t rest = choice.slots; rest != 0; rest &= rest - 1)
    {
        const int slot = std::countr_zero(rest);
        buffers[slot] = out;
        // The writer returns the end of what it wrote, which is where the next slot's values
        // begin. Slots without a variant keep a null buffer.
        out = choice.lists[slot]->WriteParamValues(sheet, out, out, nullptr, nullptr);
    }

    static const VertexChannelMap kNoChannels;
    const SubProgram* vertex = choice.variants[kShaderVertex];
    device.SetShadersThreadable(vertex != nullptr ? vertex->GetChannels() : kNoChannels, choice.gpuPrograms,
                                choice.lists, buffers);

    // The values do not outlive this function on either path, so the device must have finished
    // reading the buffers when SetShadersThreadable returns.
    if (buffer != onStack)
        FreeWithLabel(buffer, kMemTempAlloc);
}

// The first pass of the error shader's active sub-shader; null without one.
Pass* GetErrorShaderFirstPass()
{
    Shader* errorShader = Shader::GetErrorShader();
    RuntimeShader* runtime = errorShader != nullptr ? errorShader->GetRuntimeShader() : nullptr;
    SubShader* subShader = runtime != nullptr ? runtime->GetActiveSubShader() : nullptr;
    return subShader != nullptr && subShader->GetPassCount() > 0 ? subShader->GetPass(0) : nullptr;
}
} // namespace

// ResolvePropValue comes here for identifiers other than -1, which keeps the constant case inline.
// The source that the resolver reports is not needed.
float ResolvePropertyValue(int32_t property, const PropertySheet* sheet)
{
    FastPropertyName name;
    name.index = property;
    ShaderPropertySource source;
    return *ResolveFloatProperty(sheet, name, source);
}

// The vector's x, y, z and w become r, g, b and a as they are, with no colour conversion at this
// point.
ColorRGBAf ResolveColorProperty(int32_t property, const PropertySheet* sheet)
{
    FastPropertyName name;
    name.index = property;
    ShaderPropertySource source;
    const Vector4f& value = *ResolveVectorProperty(sheet, name, source);
    return ColorRGBAf(value.x, value.y, value.z, value.w);
}

// A vector property wins over the components. Without one, each component is resolved separately,
// so a colour may mix constants and float properties.
ColorRGBAf ResolveColorFromProperties(const ColorValue& color, const PropertySheet* sheet)
{
    if (color.vectorPropertyID != -1)
        return ResolveColorProperty(color.vectorPropertyID, sheet);
    return ColorRGBAf(ResolvePropValue(color.r, sheet), ResolvePropValue(color.g, sheet),
                      ResolvePropValue(color.b, sheet), ResolvePropValue(color.a, sheet));
}

// A value bound to a property makes the block count as set, whatever the property currently holds,
// so the answer does not vary with the material. The exact float comparisons work because 8 and 0
// are stored exactly.
bool StencilBlockValues::IsDefault() const
{
    return comparison.propertyID == -1 && comparison.value == (float)kCompareMax && pass.propertyID == -1 &&
           pass.value == 0.0f && fail.propertyID == -1 && fail.value == 0.0f && depthFail.propertyID == -1 &&
           depthFail.value == 0.0f;
}

ShaderState::ShaderState() : stateObjects(kMemDynamicArray), referencedProperties(kMemDynamicArray) {}

ShaderState::~ShaderState()
{
    ReleasePrograms();
}

GfxBlendState ShaderState::ResolveBlendState(const PropertySheet* sheet) const
{
    GfxBlendState blend;
    blend.srcBlend = ResolveClamped(srcBlend, sheet, 0, kBlendFactorMax);
    blend.dstBlend = ResolveClamped(dstBlend, sheet, 0, kBlendFactorMax);
    blend.srcBlendAlpha = ResolveClamped(srcBlendAlpha, sheet, 0, kBlendFactorMax);
    blend.dstBlendAlpha = ResolveClamped(dstBlendAlpha, sheet, 0, kBlendFactorMax);
    blend.blendOp = ResolveClamped(blendOp, sheet, 0, kBlendOpMax20);
    blend.blendOpAlpha = ResolveClamped(blendOpAlpha, sheet, 0, kBlendOpMax20);
    blend.renderTargetWriteMask = (uint32_t)ResolveClamped(colorWriteMask, sheet, 0, kColorMaskMax);
    blend.alphaTest = ResolveClamped(alphaTest, sheet, 0, kCompareMax);
    // Any value other than zero switches this on, so 0.5 gives 1, where the truncated values above
    // would read it as 0. Depth writing follows the same rule.
    blend.alphaToMask = ResolvePropValue(alphaToMask, sheet) != 0.0f ? 1 : 0;
    return blend;
}

GfxDepthState ShaderState::ResolveDepthState(const PropertySheet* sheet) const
{
    GfxDepthState depth;
    depth.depthWrite = ResolvePropValue(depthWrite, sheet) != 0.0f ? 1 : 0;
    depth.depthFunc = ResolveClamped(depthTest, sheet, 0, kCompareMax);
    return depth;
}

GfxRasterState ShaderState::ResolveRasterState(const PropertySheet* sheet) const
{
    GfxRasterState raster;
    raster.cullMode = ResolveClamped(cullMode, sheet, 0, kCullMax);
    // Units lose their fraction, so 1.9 becomes 1.0, while the slope factor below is passed on
    // unchanged.
    raster.depthBias = (float)ResolveTruncated(offsetUnits, sheet);
    raster.slopeScaledDepthBias = ResolvePropValue(offsetFactor, sheet);
    return raster;
}

GfxStencilState ShaderState::ResolveStencilState(const PropertySheet* sheet) const
{
    GfxStencilState stencil;
    // A mask keeps the low byte of its integer.
    stencil.readMask = (uint8_t)ResolveTruncated(stencilReadMask, sheet);
    // The cast wraps instead of clamping: 256 becomes 0, and both 511 and -1 become 255.
    stencil.writeMask = (uint8_t)ResolveTruncated(stencilWriteMask, sheet);

    // Only a general block set: it serves the faces that culling leaves drawn, the other
    // face keeps its own block.
    const StencilBlockValues* front = &stencilFront;
    const StencilBlockValues* back = &stencilBack;
    if (!stencilGeneral.IsDefault())
    {
        // With cull 0 the general block serves both faces. With 1 the front is culled, so only the
        // back takes it, and with 2 only the front does. Where it applies, it replaces the face's
        // own block even if that one was set.
        const int cull = ResolveClamped(cullMode, sheet, 0, kCullMax);
        if (cull != 1)
            front = &stencilGeneral;
        if (cull != 2)
            back = &stencilGeneral;
    }
    // An unset block returns early and leaves the fields of its face as GfxStencilState
    // initialises them. One set face is enough to enable stencil for the whole state.
    auto resolveFace = [&](const StencilBlockValues& block, int32_t& comparison, int32_t& pass, int32_t& fail,
                           int32_t& depthFail) {
        if (block.IsDefault())
            return;
        comparison = ResolveClamped(block.comparison, sheet, 0, kCompareMax);
        pass = ResolveClamped(block.pass, sheet, 0, kStencilOpMax);
        fail = ResolveClamped(block.fail, sheet, 0, kStencilOpMax);
        depthFail = ResolveClamped(block.depthFail, sheet, 0, kStencilOpMax);
        stencil.stencilEnable = 1;
    };
    resolveFace(*front, stencil.stencilFuncFront, stencil.stencilPassOpFront, stencil.stencilFailOpFront,
                stencil.stencilZFailOpFront);
    resolveFace(*back, stencil.stencilFuncBack, stencil.stencilPassOpBack, stencil.stencilFailOpBack,
                stencil.stencilZFailOpBack);
    return stencil;
}

// An existing key returns before anything is resolved, so equal keys must stand for equal values:
// a differing sheet would be ignored. Without a device nothing is stored, and a later call can
// still make the set.
void ShaderState::CreateStateObjects(uint32_t key, const PropertySheet* sheet)
{
    for (const ShaderStateObjects& set : stateObjects)
        if (set.key == key)
            return;
    GfxDevice* device = PeekGfxDevice();
    if (device == nullptr)
        return;
    ShaderStateObjects set;
    set.key = key;
    set.blend = device->CreateBlendState(ResolveBlendState(sheet));
    set.depth = device->CreateDepthState(ResolveDepthState(sheet));
    set.raster = device->CreateRasterState(ResolveRasterState(sheet));
    set.stencil = device->CreateStencilState(ResolveStencilState(sheet));
    // The first set added has a special role: IsSupported judges its blend state, and lookups with
    // an unknown key fall back to it. Appending can move the array, so a pointer from
    // FindStateObjects must not be held across this call.
    stateObjects.push_back(set);
}

const ShaderStateObjects* ShaderState::FindOtherStateObjects(uint32_t key) const
{
    for (const ShaderStateObjects& set : stateObjects)
        if (set.key == key)
            return &set;
    return stateObjects.empty() ? nullptr : &stateObjects[0];
}

void ShaderState::CollectReferencedProperties(const PropertySheet* shaderDefaults,
                                              dynamic_array<FastPropertyName>& shaderStateProperties)
{
    referencedProperties.clear();
    valuesDependOnUndeclared = 0;
    ForEachDeviceStateValue(*this, [&](const PropValue& value) {
        FastPropertyName name;
        name.index = value.propertyID;
        // Constants carry the identifier -1 and drop out here, as do built-in properties. Neither
        // adds to the list nor marks the values as undeclared.
        if (!name.IsValid() || name.IsBuiltin())
            return;
        AddOnce(referencedProperties, name);
        if (shaderDefaults == nullptr || shaderDefaults->FindFloat(name.index) == nullptr)
            valuesDependOnUndeclared = 1;
    });
    for (FastPropertyName name : referencedProperties)
        AddOnce(shaderStateProperties, name);
}

// Walks the list that CollectReferencedProperties built, so that method has to run first. The mark
// is only ever raised here, because the state is shared and one shader lacking a default is enough
// to require hashing at each application.
void ShaderState::AddReferencedPropertiesTo(const PropertySheet* shaderDefaults,
                                            dynamic_array<FastPropertyName>& shaderStateProperties)
{
    for (FastPropertyName name : referencedProperties)
    {
        AddOnce(shaderStateProperties, name);
        if (shaderDefaults == nullptr || shaderDefaults->FindFloat(name.index) == nullptr)
            valuesDependOnUndeclared = 1;
    }
}

int ShaderState::AttachProgram(int slot, Program* program)
{
    if (program == nullptr || slot < 0 || slot >= kShaderTypeCount)
        return 0;
    if (!program->IsUsable())
    {
        // The slot keeps whatever program it had. The mark makes IsSupported answer false from
        // then on, and ReleasePrograms does not reset it.
        hasInvalidProgram = 1;
        return 0;
    }
    // Retained before the old program is released, so that attaching the program the slot already
    // holds cannot drop its last reference in between.
    program->AddRef();
    if (programs[slot] != nullptr)
        programs[slot]->Release();
    programs[slot] = program;
    programSlots |= (uint8_t)(1u << slot);
    // The kept choice points at variants of the program just replaced, so the next Apply has to
    // choose again.
    lastChoiceKept = 0;
    program->UpdateShadowVariantsFlag();
    return program->GetVertexChannels();
}

bool ShaderState::HasShadowVariants() const
{
    for (Program* program : programs)
        if (program != nullptr && program->HasShadowVariants())
            return true;
    return false;
}

bool ShaderState::IsSupported() const
{
    if (hasInvalidProgram)
        return false;
    // Before any set exists the values are resolved without a sheet. Afterwards the first set's
    // description answers, which reflects the sheet that set was made with.
    const GfxBlendState blend =
        stateObjects.empty() ? ResolveBlendState(nullptr) : stateObjects[0].blend->sourceState;
    if ((IsDstColorFactor(blend.dstBlend) || IsSrcColorFactor(blend.srcBlend)) && !gGraphicsCaps.hasBlendSrcDstColor)
        return false;
    // Alpha counts as separate as soon as one factor or the operation differs from the colour's.
    // Equal values in both need no capability.
    const bool separateAlpha = blend.srcBlendAlpha != blend.srcBlend || blend.dstBlendAlpha != blend.dstBlend ||
                               blend.blendOpAlpha != blend.blendOp;
    if (separateAlpha && !gGraphicsCaps.hasSeparateAlphaBlend)
        return false;
    if ((IsSubtract(blend.blendOp) || IsSubtract(blend.blendOpAlpha)) && !gGraphicsCaps.hasBlendSub)
        return false;
    if ((IsMinMax(blend.blendOp) || IsMinMax(blend.blendOpAlpha)) && !gGraphicsCaps.hasBlendMinMax)
        return false;
    // The alpha operation is not held to the logical operations.
    if (blend.blendOp >= kBlendOpFirstLogical && !gGraphicsCaps.hasBlendLogicOps)
        return false;
    return true;
}

uint32_t ShaderState::SelectPrograms(Shader* shader, SubProgram* outVariants[kShaderTypeCount])
{
    bool errorShaderStoodIn = false;
    return SelectVariants(shader, outVariants, errorShaderStoodIn);
}

// Shared by SelectPrograms and ChoosePrograms. Only ChoosePrograms uses the extra answer, to
// decide whether the choice may be kept.
uint32_t ShaderState::SelectVariants(Shader* shader, SubProgram* outVariants[kShaderTypeCount],
                                     bool& errorShaderStoodIn)
{
    errorShaderStoodIn = false;
    const ShaderKeywordSet keywords = GetGlobalShaderKeywords();
    for (int slot = 0; slot < kShaderTypeCount; ++slot)
        outVariants[slot] = nullptr;
    uint32_t selected = 0;
    // An occupied slot can still end up without a bit in the result, when its program has no
    // variant for the keywords.
    for (uint32_t slots = programSlots; slots != 0; slots &= slots - 1)
    {
        const int slot = std::countr_zero(slots);
        outVariants[slot] = programs[slot]->GetVariant(keywords);
        if (outVariants[slot] != nullptr)
            selected |= 1u << slot;
    }

    const SubProgram* fragment = outVariants[kShaderFragment];
    if (outVariants[kShaderVertex] != nullptr || fragment == nullptr || fragment->GetGpuProgram() == nullptr ||
        fragment->GetGpuProgram()->GetProgramKind() != kGlslProgramKind)
        return selected;
    // A GLSL program needs both stages: the error shader's programs draw in its place.
    errorShaderStoodIn = true;
    Pass* errorPass = GetErrorShaderFirstPass();
    selected = 0;
    // All slots are overwritten, so no variant of the original shader is mixed with the error
    // shader's. The first variant is taken whatever the keywords are. Without an error pass every
    // slot becomes null and the answer is 0.
    for (int slot = 0; slot < kShaderTypeCount; ++slot)
    {
        Program* program = errorPass != nullptr ? errorPass->GetState().GetProgram(slot) : nullptr;
        outVariants[slot] = program != nullptr && program->GetVariantCount() > 0 ? program->GetVariantAt(0) : nullptr;
        if (outVariants[slot] != nullptr)
            selected |= 1u << slot;
    }
    Shader::QueueForUnload(shader);
    return selected;
}

void ShaderState::ChoosePrograms(Shader* shader, uint64_t keywords, FogMode listFogMode)
{
    SubProgram* variants[kShaderTypeCount];
    bool errorShaderStoodIn = false;
    const uint32_t slots = SelectVariants(shader, variants, errorShaderStoodIn);
    FillProgramChoice(lastChoice, variants, slots, listFogMode);
    lastChoice.keywords = keywords;
    // The choice is filled in even when it is not to be kept, since Apply uses it right after this
    // call. Leaving the mark at 0 makes the next Apply select again, which also queues the shader
    // again.
    lastChoiceKept = errorShaderStoodIn ? 0 : 1;
}

const VertexChannelMap* ShaderState::Apply(uint32_t key, const PropertySheet* sheet, Shader* shader)
{
    GfxDevice& device = GetGfxDevice();

    // Fog is set before the programs because GetListFogMode, further down, asks the device for its
    // current fog mode.
    const int mode = fogMode == kFogUnknown ? GetSceneFogMode() : fogMode;
    if (mode >= kFogLinear && mode <= kFogExp2)
        EnableFogWithProps(device, (FogMode)mode, fogStart, fogEnd, fogDensity, fogColor, sheet);
    else
        device.DisableFog();

    const SubProgram* vertexVariant;
    if (device.IsThreadable())
    {
        // Pass after pass is applied with the keywords and fog mode of its last application.
        const uint64_t keywords = GetGlobalShaderKeywords().GetMask();
        const FogMode listFogMode = GetListFogMode(device);
        // Keywords and list fog mode are the inputs of the choice that can change between
        // applications; a changed slot clears the mark instead. All three have to hold for the
        // choice to be reused.
        if (lastChoiceKept == 0 || lastChoice.keywords != keywords || lastChoice.listFogMode != listFogMode)
            ChoosePrograms(shader, keywords, listFogMode);
        // Only the choice is reused. The parameter values are written from the sheet each time, so
        // changed material values take effect without choosing again.
        SetChosenPrograms(static_cast<GfxThreadableDevice&>(device), lastChoice, sheet);
        vertexVariant = lastChoice.variants[kShaderVertex];
    }
    else
    {
        SubProgram* variants[kShaderTypeCount];
        SelectPrograms(shader, variants);
        device.SetShadersMainThread(variants, sheet);
        vertexVariant = variants[kShaderVertex];
    }

    // A device recording a display list takes the references, to resolve them at replay.
    const bool recording = device.IsRecording();
    device.SetFixedLighting(lighting != 0, separateSpecular != 0, colorMaterial);
    // The test looks at the attached program and not at the chosen variant, so the material
    // colours are also set when the vertex program has no variant for these keywords.
    if (lighting != 0 || programs[kShaderVertex] != nullptr)
    {
        if (recording)
            SetMaterialWithProps(device, ambient, diffuse, specular, emission, shininess, sheet);
        else
        {
            const ColorRGBAf colors[4] = {ResolveColorValue(ambient, sheet), ResolveColorValue(diffuse, sheet),
                                          ResolveColorValue(specular, sheet), ResolveColorValue(emission, sheet)};
            // Each pointer is to the first component of a colour in the local array, whose
            // lifetime ends with this block.
            device.SetMaterial(&colors[0].r, &colors[1].r, &colors[2].r, &colors[3].r,
                               ResolvePropValue(shininess, sheet));
        }
    }
    if (recording)
        SetColorWithProps(device, constantColor, sheet);
    else
    {
        const ColorRGBAf color = ResolveColorValue(constantColor, sheet);
        device.SetColor(&color.r);
    }

    // Values read from properties the shader does not declare can differ between materials
    // whose keys are equal: they are hashed here, at every application.
    if (valuesDependOnUndeclared != 0)
    {
        // Replaces the caller's key for the rest of the function. Two materials that differ only
        // in an undeclared cull property arrive with the same key, hash differently here, and so
        // get a set each. For a hash seen before, CreateStateObjects returns at once.
        key = ComputeStateValuesHash(referencedProperties, sheet);
        CreateStateObjects(key, sheet);
    }
    // Covers a state that is applied before a set was made for it: the first set then comes from
    // this sheet. If other sets exist, an unknown key makes none and the lookup below gives the
    // first set.
    if (stateObjects.empty())
        CreateStateObjects(key, sheet);
    if (const ShaderStateObjects* set = FindStateObjects(key))
    {
        if (recording)
            SetBlendStateWithProps(device, set->blend, alphaTestReference, sheet);
        else
            device.SetBlendState(set->blend, ResolvePropValue(alphaTestReference, sheet));
        device.SetDepthState(set->depth);
        device.SetRasterState(set->raster);
        // While the global switch is 0 the device's stencil state is left untouched. The reference
        // is truncated but not clamped to a range here.
        if (g_PassStencilEnabled != 0)
            device.SetStencilState(set->stencil, ResolveTruncated(stencilReference, sheet));
    }
    // The map belongs to the variant, so the pointer is good only while that variant lives.
    return vertexVariant != nullptr ? &vertexVariant->GetChannels() : nullptr;
}

// Every slot is emptied along with its bit, so a second call, such as the destructor's after an
// explicit one, releases nothing twice. The kept choice is dropped too, because its variants may
// be gone with their programs.
void ShaderState::ReleasePrograms()
{
    for (Program*& program : programs)
    {
        if (program != nullptr)
            program->Release();
        program = nullptr;
    }
    programSlots = 0;
    lastChoiceKept = 0;
}

// Serves callers that already hold variants and have no ShaderState at hand. The choice is local
// and rebuilt on each call, so nothing is remembered between calls.
void SetShadersWithProperties(GfxDevice& device, SubProgram* const variants[kShaderTypeCount],
                              const PropertySheet* sheet)
{
    if (!device.IsThreadable())
    {
        device.SetShadersMainThread(variants, sheet);
        return;
    }
    // The bits are derived from the variants themselves, which meets FillProgramChoice's condition
    // that a set bit means a variant that is not null.
    uint32_t slots = 0;
    for (int slot = 0; slot < kShaderTypeCount; ++slot)
        if (variants[slot] != nullptr)
            slots |= 1u << slot;
    ShaderProgramChoice choice;
    FillProgramChoice(choice, variants, slots, GetListFogMode(device));
    SetChosenPrograms(static_cast<GfxThreadableDevice&>(device), choice, sheet);
}
} // namespace Glintmark
