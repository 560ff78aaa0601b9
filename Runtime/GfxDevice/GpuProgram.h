#pragma once
// GPU programs: the base of every program a device makes from a sub-program's text, the
// record a program's construction fills (its parameters, its errors, its channel map),
// and the dispatch from a program text to the current renderer's program class.
//
// A text names its kind by its first characters: "!!GLES3" and "!!GLES" are GLSL for the
// OpenGL ES 3 and 2 renderers, "metal_vs" and "metal_fs" Metal; the other platforms'
// prefixes are never supported here. The program classes belong to the devices: a device
// hands its maker to the base state, and creation hands it the text without its prefix.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GfxDevice;
class GpuProgramParamList;
struct ProgramPropertySet;
struct VertexChannelMap;

class GpuProgram
{
public:
    GpuProgram() = default;
    virtual ~GpuProgram() = default;
    GpuProgram(const GpuProgram&) = delete;
    GpuProgram& operator=(const GpuProgram&) = delete;

    // Binds the program with the values of its parameter list.
    virtual void ApplyGpuProgram(const GpuProgramParamList& params) = 0;
    virtual bool IsSupported() const { return !m_NotSupported; }
    // For a program the shader system finds it cannot run (more textures than the device
    // has units).
    void MarkNotSupported() { m_NotSupported = true; }

    int GetProgramKind() const { return m_ProgramKind; }
    int GetStageKind() const { return m_StageKind; }

    // The parameter list the shader keeps for each fog mode (no fog, linear, exponential,
    // exponential squared) and the channel map of its inputs, which the device fills when it
    // builds a fog variant (CreateShaderParameters). The shader hands them over when its
    // program asked for a list per fog mode; they stay the shader's.
    static const int kFogModeListCount = 4;
    void SetFogModeParams(GpuProgramParamList* const lists[kFogModeListCount], VertexChannelMap* channels)
    {
        for (int mode = 0; mode < kFogModeListCount; ++mode)
            m_FogModeParams[mode] = lists[mode];
        m_FogModeChannels = channels;
    }
    // The first list for a mode below 0 or past the last; null until the shader set them.
    GpuProgramParamList* GetFogModeParams(int fogMode) const
    {
        return m_FogModeParams[fogMode > 0 && fogMode < kFogModeListCount ? fogMode : 0];
    }
    VertexChannelMap* GetFogModeChannels() const { return m_FogModeChannels; }

protected:
    // -1 until the program sets it (GLSL programs 6).
    int32_t m_ProgramKind = -1;
    // Set while the program builds and cleared when it succeeds.
    bool m_NotSupported = false;
    bool m_SecondFlag = false;
    // 0; Metal programs 3.
    int32_t m_StageKind = 0;
    GpuProgramParamList* m_FogModeParams[kFogModeListCount] = {};
    VertexChannelMap* m_FogModeChannels = nullptr;
};

// The base of the OpenGL ES programs: they keep their source text.
class GpuProgramGL : public GpuProgram
{
public:
    const std::string& GetSourceText() const { return m_SourceText; }

protected:
    std::string m_SourceText;
    uint64_t m_Further[2] = {};
};

// One error of a program's text, as the shader system reports it.
struct GpuProgramError
{
    std::string message;
    // -1 when the error has no line.
    int line = -1;
};

// What constructing a program fills: whether it worked, its parameters, its errors, the
// channel map of its inputs and the properties it reads. The parts are made on demand.
struct GpuProgramCreateResult
{
    GpuProgramCreateResult();
    ~GpuProgramCreateResult();
    GpuProgramCreateResult(const GpuProgramCreateResult&) = delete;
    GpuProgramCreateResult& operator=(const GpuProgramCreateResult&) = delete;

    GpuProgramParamList& GetParams();
    VertexChannelMap& GetChannels();
    void AddError(const std::string& message, int line);

    bool success = false;
    // Set by programs whose locations differ per fog variant (GLSL): the shader then keeps
    // a parameter list for each fog mode.
    bool perFogModeParams = false;
    // The pass's property-usage list the program adds its properties to; null: none.
    ProgramPropertySet* propertyUsage = nullptr;
    std::unique_ptr<GpuProgramParamList> params;
    std::unique_ptr<std::vector<GpuProgramError>> errors;
    std::unique_ptr<VertexChannelMap> channels;
    std::vector<int32_t> propertyNames;
};

// Empties the record: nothing made, no success.
void ClearGpuProgramCreateResult(GpuProgramCreateResult& result);
// Destroys the parameter list, the error list and the channel map.
void DestroyGpuProgramCreateResult(GpuProgramCreateResult& result);

// The name of the shader whose programs are being made, for the programs' messages; the
// shader system sets it around program creation.
extern std::string CurrentShaderName;

// The program classes of the devices.
enum GpuProgramClass : int32_t
{
    kGpuProgramGLSL,
    kGpuProgramMetal
};

// A device's maker: the program of that class for the text (without its kind prefix), or
// null. It fills the result as the program's constructor does.
typedef GpuProgram* (*GpuProgramMaker)(GfxDevice& device, GpuProgramClass programClass, const char* text,
                                       GpuProgramCreateResult& result);

// Whether the current renderer takes the text; with no renderer (kind 4 or no device)
// every text is taken. An "!!ATIfs1.0" text prints that such programs are gone.
bool IsGpuProgramSupported(const char* text);
// The base body of CreateGpuProgram: the program of the real device's renderer for the
// text, or null. Texts for another renderer give null quietly; "!!error" prints that the
// sub-shader is disabled; empty and unrecognised texts add an error to the result.
GpuProgram* CreateGpuProgramFromText(const char* text, GpuProgramCreateResult& result);
