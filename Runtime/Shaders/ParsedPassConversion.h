#pragma once
// Turning one parsed pass into a runtime pass while a shader converts: the render state with
// each value a literal or a material property, the record of the material properties the
// pass reads and the bytes their values take, texture stages, vertex channels, name and
// tags, and a program per program type made of the parsed sub-programs: one group per
// keyword set, what the device cannot compile left out, and the sub-programs that need
// native shadow-map sampling dropped on devices without it.

#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/GfxDevice/GpuProgramParamList.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ParsedPass.h"

class Shader;
class ShaderErrors;

namespace Glintmark
{
class Pass;
class Program;
class SubProgram;

// Byte sizes of the values a pass reads, for its property-use record.
const uint32_t kFloatUseBytes = 4;
const uint32_t kColorUseBytes = 16;
const uint32_t kTextureMatrixUseBytes = 64;
const uint32_t kTextureUseBytes = 88;

// A new normal pass with one reference, the caller's. The sub-shader's property list gains
// every property the pass reads, in order of first use.
Pass* ConvertParsedPass(const ParserPass& parsed, ShaderErrors& errors,
                        dynamic_array<FastPropertyName>& subShaderProperties, Shader* shaderAsset);
// The parsed render state into the pass's state, with its state objects for key 0 made
// against the global sheet.
void ConvertParserState(const ParserState& parsed, dynamic_array<FastPropertyName>& subShaderProperties,
                        Pass& pass);
// A material property (neither -1 nor built in) joins the pass's record, adding its size once,
// and the sub-shader's list once.
void RegisterPropertyUse(dynamic_array<FastPropertyName>& subShaderProperties, ProgramPropertySet& record,
                         int32_t property, uint32_t size);
// The program of the type from its parsed sub-programs, with one reference the caller holds.
Program* BuildProgram(const ParserProgram& subPrograms, int programType, int gpuProgramID, ShaderErrors& errors,
                      ProgramPropertySet* record);
// One variant: the device's GPU program of the text with the parameters the text declares
// besides what the device found.
SubProgram* ConvertParsedSubProgram(const ParserSubProgram& parsed, ShaderErrors& errors, ProgramPropertySet* record);
} // namespace Glintmark
