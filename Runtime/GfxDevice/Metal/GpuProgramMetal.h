#pragma once
// GPU programs of the Metal device: one stage (vertex or fragment) of a Metal library
// compiled at run time from source. Shader passes hand translated programs whose text starts
// with "metal_vs" or "metal_fs" and whose entry point is "xlatMtlMain"; the fixed-function
// emulation makes programs from its generated source or library. A translated program gets
// fog by patching its source: besides the plain function (variant 0) it keeps one function
// per fog mode (1 linear, 2 exponential, 3 exponential squared), built on first use. A
// variant whose patch or compile fails is never tried again and draws with the plain one.

#include <cstdint>
#include <string>

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParamList.h"
#include "platform/metal/MetalResources.h"

class GfxDevice;

class GpuProgramMetal : public GpuProgram
{
public:
    enum Stage : int32_t
    {
        kStageVertex = 1,
        kStageFragment = 2
    };
    static constexpr int kFogVariants = 4;
    // Metal programs carry this kind in the base; no other program does.
    static constexpr int kMetalProgramKind = 3;

    explicit GpuProgramMetal(Stage stage);
    ~GpuProgramMetal() override;

    // A program without a parameter buffer: nothing to write or bind.
    void ApplyGpuProgram(const GpuProgramParamList& params) override;
    // Per draw: the value parameters from the buffer, then each texture parameter's entry
    // bound through the device (on the fragment stage also the texture transform of units
    // 0 to 7).
    void ApplyGpuProgram(const GpuProgramParamList& params, const uint8_t* buffer);

    // The function for a fog mode: the plain one for mode 0 (and any mode outside 1 to 3),
    // else that mode's variant, built here on first use; a variant that failed once gives
    // the plain function.
    mtl::Function* GetFogVariant(int fogMode);

    // The value parameters of the list's first constant buffer into the device's constants
    // of this stage, from the parameter buffer at the cursor or, without one, from the
    // built-in values. The cursor ends past every value of the list.
    void WriteConstants(const GpuProgramParamList& params, const BuiltinParamValues* builtins,
                        const uint8_t** cursor);
    void WriteBuiltinConstants(const GpuProgramParamList& params, const BuiltinParamValues& builtins);

    Stage GetStage() const { return m_Stage; }
    const std::string& GetProgramText() const { return m_Text; }
    mtl::Function* GetFunction(int variant) const;
    // Bit m for each variant m whose build failed.
    uint32_t GetFailedVariants() const { return m_FailedVariants; }

    // From a program text: kept, compiled from its tenth character, "xlatMtlMain" loaded as
    // the plain function; unsupported when that fails.
    void CreateFromText(const char* text);
    // The entry point of the library into a variant; false, with the message printed, when
    // the library has none. The variant's previous function goes either way.
    bool LoadFunction(mtl::Library* library, const char* entryName, int variant);

private:
    mtl::Ref<mtl::Function> m_Functions[kFogVariants];
    // Empty for fixed-function programs, which carry fog in their generated source.
    std::string m_Text;
    Stage m_Stage;
    uint32_t m_FailedVariants = 0;
};

// A translated program ("metal_vs..." makes a vertex program, any other text a fragment one).
GpuProgramMetal* CreateGpuProgramMetal(const char* text);
// Fixed-function programs: null when the source does not compile or the entry is missing.
GpuProgramMetal* CreateGpuProgramMetalFromSource(GpuProgramMetal::Stage stage, const std::string& source,
                                                 const char* entryName);
GpuProgramMetal* CreateGpuProgramMetalFromLibrary(GpuProgramMetal::Stage stage, mtl::Library* library,
                                                  const char* entryName);
// The Metal device's program maker: Metal texts become GpuProgramMetals, others nothing.
GpuProgram* MakeGpuProgramMetal(GfxDevice& device, GpuProgramClass programClass, const char* text,
                                GpuProgramCreateResult& result);

// Compiles with the back end's device. An error (or a warning: the library may exist all
// the same) prints its description and failure reason, then the source line by line.
mtl::Ref<mtl::Library> CompileMetalLibrary(const std::string& source);

// The fog patches of translated source. Each anchor is searched from the start of the text;
// a missing anchor fails the patch and the text is then of no use.
bool PatchMetalVertexFog(std::string& source, int fogMode);
bool PatchMetalFragmentFog(std::string& source);

// Parameter types of values written to constant memory beyond kShaderParamBool: a half float
// takes two bytes, a 16-bit integer two.
enum : int32_t
{
    kMetalParamHalf = 3,
    kMetalParamShort = 4
};
// Bytes of one component of a parameter type; 0 for an unknown type.
int MetalParamComponentBytes(int type);
// count values converted to the type at destination: floats as they are, integers and
// shorts truncated toward zero (saturating at their range, not-a-number as 0), booleans one
// byte each (1 for any value but 0), halves by the device's table (the mantissa truncated).
void WriteMetalConstant(uint8_t* destination, const float* values, int count, int type);
// WriteConstants into a block of blockBytes (null: nothing written, the cursor still moves).
// A parameter whose value would end past the block is skipped.
void WriteMetalConstants(uint8_t* block, int blockBytes, const GpuProgramParamList& params,
                         const BuiltinParamValues* builtins, const uint8_t** cursor);
