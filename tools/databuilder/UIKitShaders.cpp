/*
 * Turns shader texts into Shader objects in a data file and registers each under its name.
 * Placement takes two passes: the first creates and registers every shader, the second links those
 * whose texts name one another.
 */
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
    // Starts from the current list because the setter below is given the whole list; shaders
    // already included stay ahead of the new ones.
    std::vector<ShaderReference> included = settings.GetAlwaysIncludedShaders();
    std::vector<std::pair<Shader*, const UIKitShaderText*>> placed;
    for (const UIKitShaderText& entry : shaders)
    {
        auto* shader = static_cast<Shader*>(MakeObject(kClassShader, made));
        // Stored as text: the player parses it for its own device.
        shader->SetScriptText(entry.text);
        shader->SetName(entry.name.c_str());
        writer.Place(*shader, file);
        shaderNames.AddShader(PPtr<Shader>(shader), entry.name);
        included.push_back(ShaderReference(shader));
        // Keeps a pointer into `shaders`, which must therefore stay unchanged until the linking
        // loops are done. Linking waits for this list to be complete, so a text may name a shader
        // that comes later.
        placed.push_back({shader, &entry});
    }
    settings.SetAlwaysIncludedShaders(included);
    // A stored shader finds the shaders its text names (dependencies, fallback) in its own list.
    for (const auto& [shader, entry] : placed)
        for (const auto& [other, otherEntry] : placed)
            if (other != shader && NamesShader(entry->text, otherEntry->name))
                shader->GetDependencies().push_back(PPtr<Shader>(other));
}

bool NamesShader(const std::string& text, const std::string& name)
{
    // The quotes force a whole-name match: "Unlit/Text" is not found inside "Hidden/Unlit/Text 1".
    const std::string quoted = "\"" + name + "\"";
    for (const char* keyword : {"Dependency", "Fallback"})
        for (size_t at = text.find(keyword); at != std::string::npos; at = text.find(keyword, at + 1))
        {
            // Only the stretch from the keyword to the end of its line counts, so a name on
            // another line does not match. A last line without a newline is searched to the end of
            // the text. `Fallback Off` has no quoted name and gives no link.
            const size_t line = text.find('\n', at);
            const std::string rest = text.substr(at, line == std::string::npos ? std::string::npos : line - at);
            if (rest.find(quoted) != std::string::npos)
                return true;
        }
    return false;
}
} // namespace databuilder
