#include "tools/databuilder/BuiltinShaders.h"

#include <string>

#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "tools/databuilder/BuiltinResources.h"
#include "tools/databuilder/DataFileWriter.h"
#include "tools/databuilder/SceneBuilder.h"

namespace databuilder
{
namespace
{
const LocalIdentifierInFile kSpritesDefaultShaderIdentifier = 10753;
const LocalIdentifierInFile kSpritesDefaultMaterialIdentifier = 10754;
} // namespace

std::string DeclaredShaderName(const std::string& text)
{
    // The first line that opens with the keyword; comments before it may name anything.
    for (size_t line = 0; line < text.size(); line = text.find('\n', line) + 1)
    {
        const size_t start = text.find_first_not_of(" \t", line);
        if (start != std::string::npos && text.compare(start, 8, "Shader \"") == 0)
        {
            const size_t end = text.find('"', start + 8);
            return end == std::string::npos ? std::string() : text.substr(start + 8, end - start - 8);
        }
        if (text.find('\n', line) == std::string::npos)
            break;
    }
    return std::string();
}

namespace defaultresources
{
// The built-in shader of the text, placed once per writer under its identifier.
Shader* PlaceBuiltinShader(DataFileWriter& writer, MadeObjects& made, const BuiltinShaderText& builtin)
{
    if (Object* placed = writer.FindPlaced(kBuiltinResourcesFile, builtin.localIdentifier))
        return static_cast<Shader*>(placed);
    auto* shader = static_cast<Shader*>(MakeObject(kClassShader, made));
    // The text is stored, not parsed: the player parses it for its own device.
    shader->SetScriptText(builtin.text);
    const std::string name = builtin.resourceName;
    shader->SetName(name.substr(0, name.rfind('.')).c_str());
    writer.Place(*shader, kBuiltinResourcesFile, builtin.localIdentifier);
    return shader;
}
} // namespace defaultresources

Ormel::Material* PlaceDefaultSpriteMaterial(DataFileWriter& writer, MadeObjects& made)
{
    if (Object* placed = writer.FindPlaced(kBuiltinResourcesFile, kSpritesDefaultMaterialIdentifier))
        return static_cast<Ormel::Material*>(placed);
    for (const BuiltinShaderText& builtin : GetBuiltinShaderTexts())
        if (builtin.localIdentifier == kSpritesDefaultShaderIdentifier)
            if (Ormel::Material* material = Ormel::Material::CreateObject())
            {
                material->SetName("Sprites-Default");
                material->SetShader(defaultresources::PlaceBuiltinShader(writer, made, builtin));
                made.Add(material);
                writer.Place(*material, kBuiltinResourcesFile, kSpritesDefaultMaterialIdentifier);
                return material;
            }
    return nullptr;
}

void PlaceDefaultResources(DataFileWriter& writer, MadeObjects& made, ScriptMapper* shaderNames)
{
    Shader* textShader = nullptr;
    for (const BuiltinShaderText& builtin : GetBuiltinShaderTexts())
    {
        Shader* shader = defaultresources::PlaceBuiltinShader(writer, made, builtin);
        if (std::string(builtin.resourceName) == "Font.shader")
            textShader = shader;
        const std::string declared = DeclaredShaderName(builtin.text);
        if (shaderNames != nullptr && !declared.empty())
            shaderNames->AddShader(PPtr<Shader>(shader), declared);
    }
    // The material every sprite renderer starts with (the scene builder's among them); each
    // renderer hands it its sprite's texture through its own property values.
    PlaceDefaultSpriteMaterial(writer, made);
    for (Object* resource : PlaceBuiltinResources(writer, textShader))
        made.Add(resource);
}
} // namespace databuilder
