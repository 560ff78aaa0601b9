#include "tools/databuilder/BuiltinShaders.h"

#include <string>

#include "Runtime/Shaders/Shader.h"
#include "tools/databuilder/BuiltinResources.h"
#include "tools/databuilder/DataFileWriter.h"
#include "tools/databuilder/SceneBuilder.h"

namespace databuilder
{
void PlaceDefaultResources(DataFileWriter& writer, MadeObjects& made)
{
    Shader* textShader = nullptr;
    for (const BuiltinShaderText& builtin : GetBuiltinShaderTexts())
    {
        auto* shader = static_cast<Shader*>(MakeObject(kClassShader, made));
        // The text is stored, not parsed: the player parses it for its own device.
        shader->SetScriptText(builtin.text);
        const std::string name = builtin.resourceName;
        shader->SetName(name.substr(0, name.rfind('.')).c_str());
        writer.Place(*shader, kBuiltinResourcesFile, builtin.localIdentifier);
        if (name == "Font.shader")
            textShader = shader;
    }
    for (Object* resource : PlaceBuiltinResources(writer, textShader))
        made.Add(resource);
}
} // namespace databuilder
