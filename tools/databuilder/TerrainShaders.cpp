/*
 * Hands the terrain's shader texts, along with the caller's arguments, to PlaceShadersFoundByName,
 * which does the placing.
 */
#include "tools/databuilder/TerrainShaders.h"

namespace databuilder
{
void PlaceTerrainShaders(DataFileWriter& writer, const std::string& file, MadeObjects& made, ScriptMapper& shaderNames,
                         GraphicsSettings& settings)
{
    PlaceShadersFoundByName(writer, file, made, shaderNames, settings, GetTerrainShaderTexts());
}
} // namespace databuilder
