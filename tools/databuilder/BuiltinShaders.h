#pragma once
// The engine's built-in resources that the data builder writes: the error, clear and copy shaders,
// whose texts (tools/databuilder/shaders) are built into the program, stored in "ormel default
// resources" under the local identifiers the engine's table of built-in resources gives them,
// beside the other built-in resources (BuiltinResources.h).

#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/Object.h"

class ScriptMapper;
namespace Ormel
{
class Material;
}

namespace databuilder
{
class DataFileWriter;
class MadeObjects;

struct BuiltinShaderText
{
    // The built-in resource's name.
    const char* resourceName;
    LocalIdentifierInFile localIdentifier;
    const char* text;
};
// "Internal-ErrorShader.shader" (17) first, then the others tools/databuilder/CMakeLists.txt lists.
const std::vector<BuiltinShaderText>& GetBuiltinShaderTexts();

// Places a shader asset of each built-in text and the other built-in resources in the built-in
// resources file. With a table of shaders by name, each built-in shader is entered under the
// name its text declares, so that the engine finds the ones it looks up by name (the halo,
// flare and copy shaders).
void PlaceDefaultResources(DataFileWriter& writer, MadeObjects& made, ScriptMapper* shaderNames = nullptr);
// The built-in "Sprites-Default" material and its shader, placed in the built-in resources file
// once per writer: the material every sprite renderer starts with. The builder's process never
// loads the built-in resources, so the engine's own reset finds no material to give a sprite
// renderer made here.
Ormel::Material* PlaceDefaultSpriteMaterial(DataFileWriter& writer, MadeObjects& made);
// The name a shader text declares ("Shader \"<name>\" {"); empty without one.
std::string DeclaredShaderName(const std::string& text);
} // namespace databuilder
