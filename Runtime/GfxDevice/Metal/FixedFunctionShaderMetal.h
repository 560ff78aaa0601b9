#pragma once
// The fixed-function pipeline on Metal: for a key the device has not seen, Metal shading
// language for a vertex function "ffpMtlVProgMain" and a fragment function
// "ffpMtlFShaderMain". Every fixed-function value reaches them through one uniform struct per
// stage at buffer 0 whose layout is a fixed table; two parameter lists describe those
// layouts once for every generated program, so that the device writes the values where the
// structs read them.

#include <cstdint>
#include <string>

#include "Runtime/GfxDevice/FixedFunctionState.h"

class GpuProgramParamList;

// Bytes of the two uniform structs and the members of the vertex one.
const int kFixedFunctionVertexUniformBytes = 1424;
const int kFixedFunctionVertexUniformMembers = 53;
const int kFixedFunctionFragmentUniformBytes = 80;

// The whole library: both functions.
std::string BuildFixedFunctionSourceMetal(const FixedFunctionState& key);
// One function, for when the device has the other one already.
std::string BuildVertexOnlySourceMetal(const FixedFunctionState& key);
std::string BuildFragmentOnlySourceMetal(const FixedFunctionState& key);
// Append one function with its structs.
void BuildVertexShaderSourceMetal(std::string& text, const FixedFunctionState& key);
void BuildFragmentShaderSourceMetal(std::string& text, const FixedFunctionState& key);

// Fills the vertex and fragment lists with the structs' constant buffers and members and
// prepares them.
void InitFixedFunctionParamsMetal(GpuProgramParamList& vertexParams, GpuProgramParamList& fragmentParams);

// Appends the statement of one combiner word of a unit for the part (CombinerPart).
void WriteCombinerMetal(std::string& text, int unit, uint32_t combiner, int part);
void WriteCombinerSourceMetal(std::string& text, int unit, int part, int modifier, int source);
// Whether the unit is below the unit count and its colour or alpha word reads the texture in
// an operation the generator writes.
bool UnitUsesTextureMetal(const FixedFunctionState& key, int unit);
