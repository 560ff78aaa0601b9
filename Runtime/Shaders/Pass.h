#pragma once
// One pass of a runtime sub-shader: a normal pass with its render state, programs, texture
// stages and vertex channel map; a grab pass, which copies the screen into a texture; or the
// place-holder of a "UsePass" not resolved yet. Passes are shared by the sub-shaders of a
// shader and the copies made for the shaders that fall back to it: each holder retains the
// pass, the last release destroys it. Main thread only: the count is a plain int.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GpuProgramParamList.h"
#include "Runtime/GfxDevice/TextureCombinerStage.h"
#include "Runtime/Shaders/ShaderState.h"
#include "Runtime/Shaders/ShaderTags.h"

class TextureCombiners;

namespace Glintmark
{
enum PassKind : int32_t
{
    kPassNormal = 0,
    kPassUse = 1,
    kPassGrab = 2
};

// The "LIGHTMODE" tag's values, compared without regard to case.
enum LightMode : int32_t
{
    kLightModeAlways = 0,
    kLightModeVertex = 1,
    kLightModeVertexLM = 2,
    kLightModeVertexLMRGBM = 3,
    kLightModeForwardBase = 4,
    kLightModeForwardAdd = 5,
    kLightModePrePassBase = 6,
    kLightModePrePassFinal = 7,
    kLightModeShadowCaster = 8,
    kLightModeShadowCollector = 9,
    kLightModeCount = 10
};

// "ALWAYS", "VERTEX", ... "SHADOWCOLLECTOR"; "" outside them.
const char* GetLightModeName(int lightMode);

// Prints "WARNING: Shader " followed by the formatted line to the console.
void PrintShaderWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The shader inputs of a channel map by role.
enum PassVertexInput : int32_t
{
    kPassInputPosition = 1,
    kPassInputColor = 2,
    kPassInputNormal = 3,
    // The input a source "Bind" to texture coordinates names without a stage.
    kPassInputTexCoord = 4,
    // Stage i reads input kPassInputTexCoord0 + i.
    kPassInputTexCoord0 = 5,
    kPassTexCoordInputCount = 8
};

class Pass
{
public:
    static void* operator new(size_t size);
    static void operator delete(void* block);

    // Empty state, channel map, name, stages and tags; no combiners; count 1; grabs into
    // the shared "_GrabTexture".
    explicit Pass(PassKind kind);
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    void Retain() { ++m_RefCount; }
    // Destroys the pass at the last release.
    void Release();
    int GetRefCount() const { return m_RefCount; }

    // Light mode from the "LIGHTMODE" tag (an unknown value is reported and reads as
    // "ALWAYS"; without the tag "VERTEX" when lighting is on, else "ALWAYS"), stored with the
    // soft-vegetation option; answers the light mode.
    int ReadLightModeTags();
    // Whether the device can run the pass; makes the texture combiners on the way. The
    // reasons a pass cannot run are printed with the name of the shader being loaded.
    bool Validate(const PropertySheet* sheet);
    // Decides which mesh channels feed the pass and answers them, with the program channels.
    // Decided once: a pass shared by several shaders ("UsePass") keeps what the first, its
    // own shader, decided, and answers that again.
    int SetupVertexChannels(const PropertySheet* sheet);
    // Collects the properties the state reads for the shader's list the first time; for a
    // pass already collected by another shader, adds them to this shader's list (see
    // ShaderState::AddReferencedPropertiesTo).
    void CollectReferencedProperties(const PropertySheet* shaderDefaults,
                                     dynamic_array<FastPropertyName>& shaderStateProperties);
    // Sets the pass on the device before a draw. A normal pass answers the channel map to
    // draw with; a grab pass copies the screen and answers null, as does a "UsePass"
    // place-holder. The shader is the asset drawn (queued for unloading when its programs
    // cannot draw).
    const VertexChannelMap* Apply(uint32_t key, const PropertySheet* sheet, Shader* shader);
    // Releases the programs and deletes the combiners; the rest stays.
    void ReleaseGPUResources();

    PassKind GetKind() const { return m_Kind; }
    ShaderState& GetState() { return m_State; }
    const ShaderState& GetState() const { return m_State; }
    VertexChannelMap& GetChannelMap() { return m_Channels; }
    const VertexChannelMap& GetChannelMap() const { return m_Channels; }
    int GetProgramChannels() const { return m_ProgramChannels; }
    void SetProgramChannels(int channels) { m_ProgramChannels = channels; }
    const EngineString& GetName() const { return m_Name; }
    void SetName(const char* name) { m_Name = name; }
    // Owned copies of the stages.
    void SetTextureStages(const TextureBinding* stages, int count);
    int GetTextureStageCount() const { return (int)m_Stages.size(); }
    const TextureBinding* GetTextureStages() const { return m_Stages.data(); }
    TextureCombiners* GetTextureCombiners() const { return m_Combiners; }
    // The light mode in bits 16 and up, the soft-vegetation option in bit 0.
    int GetLightModeAndOptions() const { return m_LightModeAndOptions; }
    int GetLightMode() const { return m_LightModeAndOptions >> 16; }
    ShaderTagMap& GetTags() { return m_Tags; }
    const ShaderTagMap& GetTags() const { return m_Tags; }
    // -1: the shared "_GrabTexture".
    FastPropertyName GetGrabTextureName() const { return m_GrabTextureName; }
    void SetGrabTextureName(FastPropertyName name) { m_GrabTextureName = name; }
    // The material properties the stages, state values and program parameters read, sorted,
    // each once, with the bytes their values take (a material knows from it which of its
    // cached values a property change reaches).
    ProgramPropertySet& GetPropertyUse() { return m_PropertyUse; }
    const ProgramPropertySet& GetPropertyUse() const { return m_PropertyUse; }
    // Draws of the pass may be merged into batches.
    bool GetCanBatch() const { return m_CanBatch; }
    void SetCanBatch(bool canBatch) { m_CanBatch = canBatch; }

private:
    ~Pass();
    bool ValidateNormalPass(const PropertySheet* sheet);
    void ApplyGrab();

    ShaderState m_State;
    VertexChannelMap m_Channels;
    int m_ProgramChannels = 0;
    // -1 until SetupVertexChannels ran.
    int m_SetUpChannels = -1;
    bool m_PropertiesCollected = false;
    EngineString m_Name;
    PassKind m_Kind;
    std::vector<TextureBinding> m_Stages;
    TextureCombiners* m_Combiners = nullptr;
    int m_RefCount = 1;
    int m_LightModeAndOptions = 0;
    ShaderTagMap m_Tags;
    FastPropertyName m_GrabTextureName;
    ProgramPropertySet m_PropertyUse;
    bool m_CanBatch = true;
};

// The texture binding of a program parameter: its texture property resolved as a texture
// of any dimension, and the bound dimension and coordinate generation of that property.
TexturePropertyRecord* ResolveTextureForProgram(FastPropertyName parameter, const PropertySheet* sheet);
void ResolveTextureInfoForProgram(FastPropertyName parameter, const PropertySheet* sheet, int& dimension,
                                  int& texGen);
} // namespace Glintmark
