#include "tools/databuilder/DemoDataLevels.h"

#include <cmath>
#include <initializer_list>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace databuilder
{
namespace
{
// The unlit quad's shader: each vertex's colour times the material's "_Color", both faces.
const char* const kUnlitColorShader = R"(Shader "Demo/UnlitColor" {
	Properties {
		_Color ("Color", Color) = (1,1,1,1)
	}
	SubShader {
		Pass {
			Cull Off
			Program "vp" {
				SubProgram "gles " {
					Bind "vertex" Vertex
					Bind "color" Color
					"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
uniform highp mat4 glstate_matrix_mvp;
varying lowp vec4 xlv_COLOR;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_COLOR = _glesColor; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
varying lowp vec4 xlv_COLOR;
void main() { gl_FragData[0] = xlv_COLOR * _Color; }
#endif
"
				}
				SubProgram "gles3 " {
					Bind "vertex" Vertex
					Bind "color" Color
					"!!GLES3#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesColor;
uniform highp mat4 glstate_matrix_mvp;
out lowp vec4 xlv_COLOR;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_COLOR = _glesColor; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
in lowp vec4 xlv_COLOR;
out mediump vec4 _glesFragData;
void main() { _glesFragData = xlv_COLOR * _Color; }
#endif
"
				}
			}
			Program "fp" {
				SubProgram "gles " { "!!GLES" }
				SubProgram "gles3 " { "!!GLES3" }
			}
		}
	}
	Fallback Off
}
)";

// The preload list of the level's assets at local identifier 1 of the shared assets, then the
// assets themselves.
void PlaceLevelAssets(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                      std::initializer_list<Object*> assets)
{
    auto* preload = static_cast<PreloadData*>(MakeObject(kClassPreloadData, made));
    for (Object* asset : assets)
        preload->m_Assets.push_back(PPtr<Object>(asset));
    writer.Place(*preload, files.assets, 1);
    for (Object* asset : assets)
        writer.Place(*asset, files.assets);
}

// A game object with a mesh filter holding the mesh and a mesh renderer drawing it with the
// material; null (the reason in error) when the components cannot be made.
Ormel::GameObject* PlaceMeshObject(DataFileWriter& writer, const char* name, const std::string& file, Mesh& mesh,
                                   Ormel::Material& material, MadeObjects& made, std::string& error)
{
    Ormel::GameObject* gameObject = PlaceGameObject(writer, name, file, made);
    auto* filter = static_cast<MeshFilter*>(CreateAndAddComponent(*gameObject, kClassMeshFilter, nullptr, &error));
    auto* renderer = static_cast<MeshRenderer*>(CreateAndAddComponent(*gameObject, kClassMeshRenderer, nullptr, &error));
    if (filter == nullptr || renderer == nullptr)
        return nullptr;
    filter->SetSharedMesh(mesh.GetInstanceID());
    renderer->SetMaterialAt(material.GetInstanceID(), 0);
    writer.Place(*filter, file);
    writer.Place(*renderer, file);
    return gameObject;
}

// A camera and, in front of it, a quad whose corners are red, green, blue and white.
bool PlaceColouredQuadLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                            std::string& error)
{
    if (PlaceDemoCamera(writer, "Quad Camera", files.level, made, error) == nullptr)
        return false;

    auto* shader = static_cast<Shader*>(MakeObject(kClassShader, made));
    shader->SetScriptText(kUnlitColorShader);
    shader->SetName("Demo/UnlitColor");
    auto* material = static_cast<Ormel::Material*>(MakeObject(kClassMaterial, made));
    material->SetName("Quad");
    material->SetShader(shader);
    material->SetColor(FastPropertyName("_Color"), ColorRGBAf(1.0f, 1.0f, 0.5f, 1.0f));
    auto* mesh = static_cast<Mesh*>(MakeObject(kClassMesh, made));
    mesh->SetName("ColouredQuad");
    const Vector3f corners[4] = {{-2, -1, 0}, {2, -1, 0}, {2, 3, 0}, {-2, 3, 0}};
    const ColorRGBA32 colours[4] = {ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 255, 0, 255),
                                    ColorRGBA32(0, 0, 255, 255), ColorRGBA32(255, 255, 255, 255)};
    const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
    mesh->SetVertices(corners, 4);
    mesh->SetColors32(colours, 4);
    if (!mesh->SetTriangles(triangles, 6, 0, kPrimitiveTriangles, 0))
    {
        error = "the quad's triangles cannot be set";
        return false;
    }
    mesh->RecalculateBounds();

    if (PlaceMeshObject(writer, "Coloured Quad", files.level, *mesh, *material, made, error) == nullptr)
        return false;
    PlaceLevelAssets(writer, made, files, {shader, material, mesh});
    return true;
}
} // namespace

Camera* PlaceDemoCamera(DataFileWriter& writer, const char* name, const std::string& file, MadeObjects& made,
                        std::string& error)
{
    Ormel::GameObject* gameObject = PlaceGameObject(writer, name, file, made);
    gameObject->GetTransform()->SetWorldPosition(Vector3f(0.0f, 1.0f, -10.0f));
    auto* camera = static_cast<Camera*>(CreateAndAddComponent(*gameObject, kClassCamera, nullptr, &error));
    if (camera != nullptr)
        writer.Place(*camera, file);
    return camera;
}

const std::vector<DemoLevel>& GetDemoLevels()
{
    static const std::vector<DemoLevel> levels = {
        {"Level1", PlaceColouredQuadLevel},
    };
    return levels;
}

const DemoLevel* FindDemoLevel(const std::string& name)
{
    for (const DemoLevel& level : GetDemoLevels())
        if (name == level.name)
            return &level;
    return nullptr;
}
} // namespace databuilder
