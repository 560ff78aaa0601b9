#pragma once
// The terrain's shaders in our own GLSL for both OpenGL ES devices, found by name by the
// terrain's renderers:
// - "Diffuse": the base map (and any texture) tinted by "_Color".
// - "Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass": four splats weighed by the channels of
//   "_Control", each at its own tiling ("_Splat<i>_ST"); tag "SplatCount" "4", dependencies
//   "AddPassShader" (the add pass) and "BaseMapShader" ("Diffuse").
// - "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass": the same added over the first pass.
// - "Hidden/TerrainEngine/Details/BillboardWavingDoublePass": grass quads whose corners stand
//   out from their position along "_CameraRight" and "_CameraUp" by the vertex tangent.
// - "Hidden/TerrainEngine/Details/Vertexlit" and "Hidden/TerrainEngine/Details/WavingDoublePass":
//   detail meshes, the texture times the vertex colour.
// - "Hidden/TerrainEngine/BillboardTree": far trees' quads facing the imposter camera
//   ("_TreeBillboardCameraRight", "_TreeBillboardCameraUp"), drawn from the imposter texture.
// - "Nature/Terrain/Tree": near tree meshes scaled ("_Scale"), bent ("_TerrainEngineBendTree")
//   and squashed ("_SquashPlaneNormal", "_SquashAmount"), with the dependency "BillboardShader"
//   "Hidden/TerrainEngine/TreeImposter", which draws the tree into the imposter texture.
// The detail and tree shaders cut fragments whose alpha is below "_Cutoff". "Diffuse" and the
// splat passes are lit in the forward base pass: the main light on the world normal plus the
// ambient term.

#include <string>
#include <vector>

#include "tools/databuilder/UIKitShaders.h"

namespace databuilder
{
// A name and its text, as the UI kit's are.
typedef UIKitShaderText TerrainShaderText;

const std::vector<TerrainShaderText>& GetTerrainShaderTexts();
// The text of the shader of that name; empty for another.
std::string FindTerrainShaderText(const std::string& name);

// Each shader as an asset in the file, entered in the table of shaders by name and appended to
// the graphics settings' always-included shaders.
void PlaceTerrainShaders(DataFileWriter& writer, const std::string& file, MadeObjects& made, ScriptMapper& shaderNames,
                         GraphicsSettings& settings);
} // namespace databuilder
