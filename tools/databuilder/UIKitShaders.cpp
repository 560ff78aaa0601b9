#include "tools/databuilder/UIKitShaders.h"

#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "tools/databuilder/DataFileWriter.h"
#include "tools/databuilder/SceneBuilder.h"

namespace databuilder
{
void PlaceUIKitShaders(DataFileWriter& writer, const std::string& file, MadeObjects& made, ScriptMapper& shaderNames,
                       GraphicsSettings& settings)
{
    PlaceShadersFoundByName(writer, file, made, shaderNames, settings, GetUIKitShaderTexts());
}

void PlaceShadersFoundByName(DataFileWriter& writer, const std::string& file, MadeObjects& made,
                             ScriptMapper& shaderNames, GraphicsSettings& settings,
                             const std::vector<UIKitShaderText>& shaders)
{
    std::vector<ShaderReference> included = settings.GetAlwaysIncludedShaders();
    for (const UIKitShaderText& entry : shaders)
    {
        auto* shader = static_cast<Shader*>(MakeObject(kClassShader, made));
        // Stored as text: the player parses it for its own device.
        shader->SetScriptText(entry.text);
        shader->SetName(entry.name.c_str());
        writer.Place(*shader, file);
        shaderNames.AddShader(PPtr<Shader>(shader), entry.name);
        included.push_back(ShaderReference(shader));
    }
    settings.SetAlwaysIncludedShaders(included);
}
} // namespace databuilder
