// The UI kit's shaders as the data builder stores them with scene 0's global managers: fifteen
// shader assets in "mainData" under the names their texts declare (with the terrain's six), each
// in the table of shaders by name and among the graphics settings' always-included shaders.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "tools/databuilder/BuiltinShaders.h"
#include "tools/databuilder/DataFileWriter.h"
#include "tools/databuilder/DemoData.h"
#include "tools/databuilder/SceneBuilder.h"
#include "tools/databuilder/TerrainShaders.h"
#include "tools/databuilder/UIKitShaders.h"

TEST(UIKitShaderData, TheKitsShadersAreNamedMappedAndAlwaysIncluded)
{
    databuilder::StartDataBuilderEngine();
    databuilder::MadeObjects made;
    databuilder::DataFileWriter writer;
    BrevixManager* scripts = databuilder::MakeScriptManager(made);
    ScriptMapper* names = nullptr;
    std::string error;
    ASSERT_TRUE(databuilder::PlaceMainDataManagers(writer, made, *scripts, {"Level"}, error, nullptr, &names)) << error;
    ASSERT_NE(names, nullptr);

    dynamic_array<Object*> settingsFound(kMemTempAlloc);
    FindObjectsOfClass(kClassGraphicsSettings, &settingsFound, false);
    ASSERT_EQ(settingsFound.size(), 1u);
    const auto& included = static_cast<GraphicsSettings*>(settingsFound[0])->GetAlwaysIncludedShaders();

    const char* const bases[] = {"Unlit/Transparent Colored", "Unlit/Text", "Unlit/Premultiplied Colored"};
    std::set<std::string> expected;
    for (const char* base : bases)
    {
        expected.insert(base);
        for (int levels = 1; levels <= 4; ++levels)
            expected.insert("Hidden/" + std::string(base) + " " + std::to_string(levels));
    }
    // The terrain's shaders, which its renderers find by name, beside them.
    for (const databuilder::TerrainShaderText& terrain : databuilder::GetTerrainShaderTexts())
        expected.insert(terrain.name);
    EXPECT_EQ(expected.count("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass"), 1u);
    std::set<std::string> listed;
    for (const ShaderReference& reference : included)
    {
        Shader* shader = reference.Resolve();
        ASSERT_NE(shader, nullptr);
        // Stored unparsed: the name is the one the text declares.
        listed.insert(databuilder::DeclaredShaderName(shader->GetScriptText().c_str()));
    }
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(included.size(), expected.size());
    for (const std::string& name : expected)
    {
        Shader* found = names->FindShader(name.c_str());
        ASSERT_NE(found, nullptr) << name;
        EXPECT_EQ(databuilder::DeclaredShaderName(found->GetScriptText().c_str()), name);
    }

    // A stored shader finds the shaders its text names in its own dependency list, which is all
    // the player searches: the first pass its add pass and base map, the tree its imposter.
    auto dependencies = [&](const char* name) {
        std::set<std::string> found;
        for (const PPtr<Shader>& dependency : names->FindShader(name)->GetDependencies())
            found.insert(databuilder::DeclaredShaderName(dependency.Resolve()->GetScriptText().c_str()));
        return found;
    };
    EXPECT_EQ(dependencies("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass"),
              (std::set<std::string>{"Hidden/TerrainEngine/Splatmap/Lightmap-AddPass", "Diffuse"}));
    EXPECT_EQ(dependencies("Nature/Terrain/Tree"), (std::set<std::string>{"Hidden/TerrainEngine/TreeImposter"}));
    EXPECT_TRUE(dependencies("Diffuse").empty());
    EXPECT_FALSE(databuilder::NamesShader("Shader \"A\" { Properties { _B (\"Diffuse\", 2D) = \"white\" {} } }", "Diffuse"))
        << "a name elsewhere in the text is no dependency";
}
