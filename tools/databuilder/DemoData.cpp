#include "tools/databuilder/DemoData.h"

#include <vector>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/BrevixManager.h"
#include "Runtime/Brevix/BrevixScript.h"
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Scene/EngineClassPasses.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/WheelCollider.h"
#include "game/demo/FallingBodyProbe.h"
#include "game/demo/FrameCounter.h"
#include "game/demo/KartDriver.h"
#include "tools/databuilder/BuiltinShaders.h"
#include "tools/databuilder/DataFileWriter.h"
#include "tools/databuilder/SceneBuilder.h"

namespace databuilder
{
namespace
{
// A static box 20 by 1 by 20 whose top lies at 0.
bool PlaceGround(DataFileWriter& writer, const std::string& file, MadeObjects& made, std::string& error)
{
    Ormel::GameObject* ground = PlaceGameObject(writer, "Ground", file, made);
    ground->GetTransform()->SetWorldPosition(Vector3f(0.0f, -0.5f, 0.0f));
    auto* box = static_cast<BoxCollider*>(CreateAndAddComponent(*ground, kClassBoxCollider, nullptr, &error));
    if (box == nullptr)
        return false;
    box->SetSize(Vector3f(20.0f, 1.0f, 20.0f));
    writer.Place(*box, file);
    return true;
}

// A camera on a game object of its own, looking at the origin from behind and above.
Camera* PlaceCamera(DataFileWriter& writer, const char* name, const std::string& file, MadeObjects& made,
                    std::string& error)
{
    Ormel::GameObject* gameObject = PlaceGameObject(writer, name, file, made);
    gameObject->GetTransform()->SetWorldPosition(Vector3f(0.0f, 1.0f, -10.0f));
    auto* camera = static_cast<Camera*>(CreateAndAddComponent(*gameObject, kClassCamera, nullptr, &error));
    if (camera != nullptr)
        writer.Place(*camera, file);
    return camera;
}

// Scene 2's shader: each vertex's colour times the material's "_Color", unlit, both faces.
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

// Scene 2: a camera and, in front of it, a quad whose corners are red, green, blue and white,
// drawn by a mesh renderer with a material of the unlit colour shader; the assets go into the
// scene's shared assets.
bool PlaceColouredQuadScene(DataFileWriter& writer, MadeObjects& made, std::string& error)
{
    const std::string level = "level1";
    const std::string assets = "sharedassets2.assets";
    if (!PlaceLevelManagers(writer, level, made, error))
        return false;
    if (PlaceCamera(writer, "Quad Camera", level, made, error) == nullptr)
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

    Ormel::GameObject* quad = PlaceGameObject(writer, "Coloured Quad", level, made);
    auto* filter = static_cast<MeshFilter*>(CreateAndAddComponent(*quad, kClassMeshFilter, nullptr, &error));
    auto* renderer = static_cast<MeshRenderer*>(CreateAndAddComponent(*quad, kClassMeshRenderer, nullptr, &error));
    if (filter == nullptr || renderer == nullptr)
        return false;
    filter->SetSharedMesh(mesh->GetInstanceID());
    renderer->SetMaterialAt(material->GetInstanceID(), 0);
    writer.Place(*filter, level);
    writer.Place(*renderer, level);

    auto* preload = static_cast<PreloadData*>(MakeObject(kClassPreloadData, made));
    for (Object* asset : std::initializer_list<Object*>{shader, material, mesh})
        preload->m_Assets.push_back(PPtr<Object>(asset));
    writer.Place(*preload, assets, 1);
    writer.Place(*shader, assets);
    writer.Place(*material, assets);
    writer.Place(*mesh, assets);
    return true;
}

// Scene 0's cameras: the main camera draws to the screen, a second one into a render texture
// of the shared assets. The texture's camera renders first although its depth is higher. The
// texture; null when a camera cannot be made.
RenderTexture* PlaceCameras(DataFileWriter& writer, MadeObjects& made, std::string& error)
{
    const int kMainCameraTag = 5;
    auto* texture = static_cast<RenderTexture*>(MakeObject(kClassRenderTexture, made));
    texture->SetName("CameraTarget");
    texture->SetWidth(256);
    texture->SetHeight(128);
    writer.Place(*texture, "sharedassets0.assets");
    Camera* main = PlaceCamera(writer, "Main Camera", "mainData", made, error);
    Camera* textured = PlaceCamera(writer, "Texture Camera", "mainData", made, error);
    if (main == nullptr || textured == nullptr)
        return nullptr;
    main->GetGameObject()->SetTag(kMainCameraTag);
    textured->SetDepth(5.0f);
    textured->SetTargetBuffers(texture);
    return texture;
}

// A script behaviour of the script on the game object, placed in the file.
bool PlaceScriptBehaviour(DataFileWriter& writer, Ormel::GameObject& gameObject, BrevixScript& script,
                          const std::string& file, std::string& error)
{
    auto* behaviour = static_cast<BrevixBehaviour*>(CreateAndAddComponent(gameObject, kClassBrevixBehaviour, nullptr, &error));
    if (behaviour == nullptr)
        return false;
    behaviour->SetScript(PPtr<BrevixScript>(&script));
    writer.Place(*behaviour, file);
    return true;
}
// A kart of 100 kg on the ground: a chassis box and four wheels on springs, facing along z
// from near one edge of the ground so that it has room to roll; its script pushes it, then
// brakes.
bool PlaceKart(DataFileWriter& writer, const std::string& file, BrevixScript& script, MadeObjects& made,
               std::string& error)
{
    Ormel::GameObject* kart = PlaceGameObject(writer, "Kart", file, made);
    kart->GetTransform()->SetWorldPosition(Vector3f(5.0f, 1.0f, -7.0f));
    auto* body = static_cast<Rigidbody*>(CreateAndAddComponent(*kart, kClassRigidbody, nullptr, &error));
    auto* chassis = static_cast<BoxCollider*>(CreateAndAddComponent(*kart, kClassBoxCollider, nullptr, &error));
    if (body == nullptr || chassis == nullptr)
        return false;
    body->SetMass(100.0f);
    chassis->SetSize(Vector3f(1.5f, 0.3f, 2.5f));
    writer.Place(*body, file);
    writer.Place(*chassis, file);
    for (float x : {-0.8f, 0.8f})
        for (float z : {-1.1f, 1.1f})
        {
            Ormel::GameObject* wheelObject = PlaceGameObject(writer, "Wheel", file, made);
            wheelObject->GetTransform()->SetParent(kart->GetTransform(), kWorldPositionStays);
            wheelObject->GetTransform()->SetLocalPosition(Vector3f(x, 0.0f, z));
            auto* wheel = static_cast<WheelCollider*>(CreateAndAddComponent(*wheelObject, kClassWheelCollider, nullptr, &error));
            if (wheel == nullptr)
                return false;
            wheel->SetRadius(0.4f);
            wheel->SetSuspensionDistance(0.3f);
            wheel->SetSuspensionSpring(JointSpring{20000.0f, 2000.0f, 0.5f});
            writer.Place(*wheel, file);
        }
    return PlaceScriptBehaviour(writer, *kart, script, file, error);
}
} // namespace

void StartDataBuilderEngine()
{
    if (IsEngineProcessSetUp())
        return;
    EngineProcessSetup();
    StartScriptRuntime();
    RunEngineClassRegistration();
    InitializeManagerContextClassIDs();
    RunClassInitHooks();
    RunEngineClassGraphicsPass();
}

bool BuildDemoDataFolder(const std::string& bundleFolder, std::string& error)
{
    MadeObjects made;
    DataFileWriter writer;

    // The script assets first: the script manager resolves their classes, so the behaviours
    // below get their script objects.
    BrevixManager* scripts = MakeScriptManager(made);
    BrevixScript* counterScript = MakeGameScript("Demo", "FrameCounter", made, error);
    BrevixScript* loaderScript = MakeGameScript("Demo", "AsyncLevelLoader", made, error);
    BrevixScript* probeScript = MakeGameScript("Demo", "FallingBodyProbe", made, error);
    BrevixScript* kartScript = MakeGameScript("Demo", "KartDriver", made, error);
    if (counterScript == nullptr || loaderScript == nullptr || probeScript == nullptr || kartScript == nullptr)
        return false;

    // Scene 0: the global managers first, as the player looks for them in file order.
    if (!PlaceMainDataManagers(writer, made, *scripts, {"Main", "Level0", "Level1"}, error))
        return false;
    Ormel::GameObject* main = PlaceGameObject(writer, "Main", "mainData", made);
    if (!PlaceScriptBehaviour(writer, *main, *counterScript, "mainData", error) ||
        !PlaceScriptBehaviour(writer, *main, *loaderScript, "mainData", error))
        return false;
    RenderTexture* cameraTarget = PlaceCameras(writer, made, error);
    if (cameraTarget == nullptr)
        return false;

    // A unit box dropped from rest 3 units up onto the ground box, whose top is at 0; its
    // script logs the height after 100 steps, long after it came to rest.
    if (!PlaceGround(writer, "mainData", made, error))
        return false;
    Ormel::GameObject* falling = PlaceGameObject(writer, "FallingBody", "mainData", made);
    falling->GetTransform()->SetWorldPosition(Vector3f(0.0f, 3.0f, 0.0f));
    Ormel::Component* body = CreateAndAddComponent(*falling, kClassRigidbody, nullptr, &error);
    Ormel::Component* box = CreateAndAddComponent(*falling, kClassBoxCollider, nullptr, &error);
    if (body == nullptr || box == nullptr)
        return false;
    writer.Place(*body, "mainData");
    writer.Place(*box, "mainData");
    if (!PlaceScriptBehaviour(writer, *falling, *probeScript, "mainData", error))
        return false;

    if (!PlaceKart(writer, "mainData", *kartScript, made, error))
        return false;

    auto* preload0 = static_cast<PreloadData*>(MakeObject(kClassPreloadData, made));
    preload0->m_Assets.push_back(PPtr<Object>(counterScript));
    preload0->m_Assets.push_back(PPtr<Object>(loaderScript));
    preload0->m_Assets.push_back(PPtr<Object>(probeScript));
    preload0->m_Assets.push_back(PPtr<Object>(kartScript));
    preload0->m_Assets.push_back(PPtr<Object>(cameraTarget));
    writer.Place(*preload0, "sharedassets0.assets", 1);
    writer.Place(*counterScript, "sharedassets0.assets");
    writer.Place(*loaderScript, "sharedassets0.assets");
    writer.Place(*probeScript, "sharedassets0.assets");
    writer.Place(*kartScript, "sharedassets0.assets");

    // Scene 1.
    if (!PlaceLevelManagers(writer, "level0", made, error))
        return false;
    PlaceGameObject(writer, "Level", "level0", made);
    if (PlaceCamera(writer, "Level Camera", "level0", made, error) == nullptr)
        return false;
    // The falling body is kept across the load: the next scene has the same ground.
    if (!PlaceGround(writer, "level0", made, error))
        return false;
    auto* preload1 = static_cast<PreloadData*>(MakeObject(kClassPreloadData, made));
    writer.Place(*preload1, "sharedassets1.assets", 1);
    if (!PlaceColouredQuadScene(writer, made, error))
        return false;
    PlaceDefaultResources(writer, made);

    return writer.WriteAll(JoinPath(bundleFolder, "Data"), error);
}
} // namespace databuilder
