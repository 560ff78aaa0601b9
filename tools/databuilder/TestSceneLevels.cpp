// The development test scenes: "TestScene chooser", a camera clearing to a dark slate and the
// chooser "TestLevelInst", whose GUI offers the floor and then the camera preset and loads
// "TestScene"; and "TestScene" itself, lit by a sun: a grass floor ("Floor") and a grey track
// with white kerbs ("Pist"), both stored inactive for the chooser to wake one, a kart on the
// track, a group of crates and white posts in two materials that "CombineChildren" merges at
// start, a striped water strip whose texture "water_offset" scrolls, the main camera following
// the kart ("SmoothFollow", the preset taken from the chooser) through "MobileBloom", and a
// second camera looking down from above through "BlurEffect" into the texture of a monitor
// standing beside the track.

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "game/framework/CombineChildren.h"
#include "game/framework/ImageEffects.h"
#include "game/frontend/SceneProps.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/GLSLDialects.h"
#include "tools/databuilder/ImageEffectShaders.h"
#include "tools/databuilder/LitScene.h"

namespace databuilder
{
namespace testscenelevels_detail
{
// The main texture at the material's "_MainTex_ST" placement, so that offsets scroll it.
std::string ScrollingTextureShaderText()
{
    const char* vertex = R"(attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _MainTex_ST;
varying highp vec2 xlv_TEXCOORD0;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
)";
    const char* fragment = R"(uniform sampler2D _MainTex;
varying highp vec2 xlv_TEXCOORD0;
void main() { gl_FragData[0] = texture2D(_MainTex, xlv_TEXCOORD0); }
)";
    return "Shader \"Demo/ScrollingTexture\" {\nProperties { _MainTex (\"Texture\", 2D) = \"white\" {} }\n"
           "SubShader {\nPass { Cull Off\n" +
           BothDialects("Bind \"vertex\" Vertex Bind \"texcoord\" TexCoord0", vertex, fragment) +
           "}\n}\nFallback Off\n}\n";
}

// A quad of the corners (counter-clockwise seen from its front) with texture coordinates from
// (0, 0) to (1, repeats).
Mesh* Quad(SceneBuilder& builder, MadeObjects& made, const char* name, const Vector3f (&corners)[4], float repeats)
{
    auto* mesh = static_cast<Mesh*>(MakeObject(kClassMesh, made));
    if (mesh == nullptr)
        return nullptr;
    mesh->SetName(name);
    const Vector2f uvs[4] = {{0, 0}, {1, 0}, {1, repeats}, {0, repeats}};
    const uint32_t triangles[6] = {0, 2, 1, 0, 3, 2};
    mesh->SetVertices(corners, 4);
    mesh->SetUV(0, uvs, 4);
    if (!mesh->SetTriangles(triangles, 6, 0, kPrimitiveTriangles, 0))
    {
        builder.Fail(std::string("the triangles of ") + name + " cannot be set");
        return nullptr;
    }
    mesh->RecalculateBounds();
    return mesh;
}

// A lit box: the unit cube scaled about its own middle.
Ormel::GameObject* Box(SceneBuilder& builder, const char* name, Vector3f position, Vector3f scale, Mesh& cube,
                       Ormel::Material& material, Ormel::GameObject* parent = nullptr)
{
    Ormel::GameObject* box = MeshObject(builder, name, position, cube, material);
    if (box == nullptr)
        return nullptr;
    box->GetTransform()->SetLocalScale(scale);
    if (parent != nullptr)
        box->GetTransform()->SetParent(parent->GetTransform(), true);
    return box;
}

Ormel::Material* LitMaterial(const char* name, Shader& lit, ColorRGBAf colour, MadeObjects& made)
{
    Ormel::Material* material = MakeMaterial(name, lit, made);
    material->SetColor(FastPropertyName("_Color"), colour);
    return material;
}
} // namespace testscenelevels_detail

bool PlaceTestSceneChooserLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                                std::string& error)
{
    Camera* camera = PlaceDemoCamera(writer, "Chooser Camera", files.level, made, error);
    if (camera == nullptr)
        return false;
    camera->SetClearFlags(Camera::kSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0.16f, 0.2f, 0.26f, 1.0f));

    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);
    Ormel::GameObject* chooserObject = builder.Make("Chooser", Vector3f(0.0f, 0.0f, 0.0f));
    auto* chooser = builder.Script<Game::TestLevelInst>(chooserObject, "TestLevelInst");
    if (chooser == nullptr)
        return (error = builder.GetError(), false);
    chooser->SelectCamera = false;

    std::vector<Object*> assets(builder.GetScripts().begin(), builder.GetScripts().end());
    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}

bool PlaceTestSceneLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error)
{
    namespace detail = testscenelevels_detail;
    Shader* lit = MakeShader("Demo/Lit", LitShaderText(), made);
    Shader* scrolling = MakeShader("Demo/ScrollingTexture", detail::ScrollingTextureShaderText(), made);
    Shader* bloomShader = MakeShader("Ormel/Image Effects/Bloom", BloomEffectShaderText(), made);
    Shader* blurShader = MakeShader("Ormel/Image Effects/Blur", BlurEffectShaderText(), made);
    Ormel::Material* grass = detail::LitMaterial("Grass", *lit, ColorRGBAf(0.3f, 0.55f, 0.25f, 1.0f), made);
    Ormel::Material* asphalt = detail::LitMaterial("Asphalt", *lit, ColorRGBAf(0.35f, 0.35f, 0.38f, 1.0f), made);
    Ormel::Material* kerb = detail::LitMaterial("Kerb", *lit, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), made);
    Ormel::Material* kartPaint = detail::LitMaterial("Kart", *lit, ColorRGBAf(0.95f, 0.45f, 0.1f, 1.0f), made);
    Ormel::Material* crate = detail::LitMaterial("Crate", *lit, ColorRGBAf(0.7f, 0.15f, 0.15f, 1.0f), made);
    Ormel::Material* water = MakeMaterial("Water", *scrolling, made);
    Ormel::Material* bloom = MakeMaterial("Mobile Bloom", *bloomShader, made);
    Ormel::Material* monitorMaterial = MakeMaterial("Monitor", *scrolling, made);
    auto* overhead = static_cast<RenderTexture*>(MakeObject(kClassRenderTexture, made));
    overhead->SetName("Overhead View");
    overhead->SetWidth(256);
    overhead->SetHeight(192);
    monitorMaterial->SetTexture(FastPropertyName("_MainTex"), overhead);
    Mesh* cube = MakeLitCubeMesh();
    if (cube == nullptr)
    {
        error = "the lit cube cannot be made";
        return false;
    }
    made.Add(cube);
    cube->SetName("LitCube");
    // Stripes across the strip in two blues, repeating: the scroll shows as moving bands.
    Texture2D* waves = MakeDemoTexture("Waves", 8, 8, made, error);
    if (waves == nullptr)
        return false;
    FillTexels(*waves, [](int, int y) {
        return y < 4 ? ColorRGBA32(40, 90, 190, 255) : ColorRGBA32(90, 160, 230, 255);
    });
    waves->SetFilterMode(kTexFilterNearest);
    water->SetTexture(FastPropertyName("_MainTex"), waves);

    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);
    // The water lies flat, 6 x 40, its stripes repeating ten times along it; the monitor stands
    // 4 x 3 facing back along the track.
    Mesh* strip = detail::Quad(builder, made, "WaterStrip", {{-3, 0, -20}, {3, 0, -20}, {3, 0, 20}, {-3, 0, 20}}, 10.0f);
    Mesh* screen = detail::Quad(builder, made, "MonitorScreen", {{-2, -1.5f, 0}, {2, -1.5f, 0}, {2, 1.5f, 0}, {-2, 1.5f, 0}}, 1.0f);
    if (strip == nullptr || screen == nullptr)
        return (error = builder.GetError(), false);

    Ormel::GameObject* sunObject = builder.Make("Sun", Vector3f(0.0f, 10.0f, 0.0f));
    sunObject->GetTransform()->SetWorldRotation(Facing(Vector3f(0.4f, -1.0f, 0.6f)));
    auto* sun = builder.Add<Light>(sunObject, kClassLight);
    if (sun == nullptr)
        return (error = builder.GetError(), false);
    sun->SetType(Light::kDirectional);
    sun->SetColor(ColorRGBAf(1.0f, 0.97f, 0.9f, 1.0f));
    sun->SetIntensity(0.9f);

    // The two floors, stored inactive: the chooser wakes one.
    Ormel::GameObject* floor =
        detail::Box(builder, "Floor", Vector3f(0.0f, -0.1f, 10.0f), Vector3f(30.0f, 0.2f, 40.0f), *cube, *grass);
    Ormel::GameObject* pist =
        detail::Box(builder, "Pist", Vector3f(0.0f, -0.1f, 10.0f), Vector3f(5.0f, 0.2f, 40.0f), *cube, *asphalt);
    if (floor == nullptr || pist == nullptr)
        return (error = builder.GetError(), false);
    for (float side : {-2.7f, 2.7f})
        if (detail::Box(builder, side < 0 ? "Left Kerb" : "Right Kerb", Vector3f(side, 0.0f, 10.0f),
                        Vector3f(0.4f, 0.2f, 40.0f), *cube, *kerb, pist) == nullptr)
            return (error = builder.GetError(), false);
    floor->SetActive(false);
    pist->SetActive(false);

    Ormel::GameObject* kart =
        detail::Box(builder, "Kart", Vector3f(0.0f, 0.3f, 0.0f), Vector3f(1.0f, 0.6f, 1.6f), *cube, *kartPaint);
    if (kart == nullptr)
        return (error = builder.GetError(), false);

    // Crates and posts in two materials: combined into two children "Combined mesh" at start.
    Ormel::GameObject* props = builder.Make("Props", Vector3f(4.5f, 0.0f, 6.0f));
    const struct
    {
        const char* name;
        Vector3f at, scale;
        Ormel::Material* material;
    } parts[] = {{"Crate", Vector3f(4.5f, 0.5f, 5.0f), Vector3f(1, 1, 1), crate},
                 {"Crate", Vector3f(5.2f, 0.4f, 7.0f), Vector3f(0.8f, 0.8f, 0.8f), crate},
                 {"Crate", Vector3f(4.6f, 1.3f, 5.1f), Vector3f(0.6f, 0.6f, 0.6f), crate},
                 {"Post", Vector3f(3.5f, 1.0f, 8.5f), Vector3f(0.3f, 2.0f, 0.3f), kerb},
                 {"Post", Vector3f(3.5f, 1.0f, 11.5f), Vector3f(0.3f, 2.0f, 0.3f), kerb}};
    for (const auto& part : parts)
        if (detail::Box(builder, part.name, part.at, part.scale, *cube, *part.material, props) == nullptr)
            return (error = builder.GetError(), false);

    Ormel::GameObject* waterObject = MeshObject(builder, "Water", Vector3f(-6.5f, 0.02f, 10.0f), *strip, *water);
    if (waterObject == nullptr)
        return (error = builder.GetError(), false);

    // The follow camera starts where the "Back" preset holds it, behind and above the kart.
    Ormel::GameObject* followObject = builder.Make("Follow Camera", Vector3f(0.0f, 2.81f, -7.72f));
    followObject->GetTransform()->SetWorldRotation(Facing(Vector3f(0.0f, -2.51f, 7.72f)));
    SceneBuilder::Tag(followObject, "MainCamera");
    auto* followCamera = builder.Add<Camera>(followObject, kClassCamera);
    Ormel::GameObject* aboveObject = builder.Make("Blur Camera", Vector3f(0.0f, 14.0f, 6.0f));
    aboveObject->GetTransform()->SetWorldRotation(Facing(Vector3f(0.0f, -1.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f)));
    auto* aboveCamera = builder.Add<Camera>(aboveObject, kClassCamera);
    if (followCamera == nullptr || aboveCamera == nullptr)
        return (error = builder.GetError(), false);
    followCamera->SetClearFlags(Camera::kSolidColor);
    followCamera->SetBackgroundColor(ColorRGBAf(0.55f, 0.7f, 0.9f, 1.0f));
    aboveCamera->SetClearFlags(Camera::kSolidColor);
    aboveCamera->SetBackgroundColor(ColorRGBAf(0.25f, 0.3f, 0.35f, 1.0f));
    // Drawn first, into the texture that the monitor shows.
    aboveCamera->SetTargetBuffers(overhead);
    aboveCamera->SetDepth(-1.0f);
    Ormel::GameObject* monitor = MeshObject(builder, "Monitor", Vector3f(-3.8f, 2.0f, 7.0f), *screen, *monitorMaterial);
    if (monitor == nullptr)
        return (error = builder.GetError(), false);

    Ormel::GameObject* chooserObject = builder.Make("Chooser", Vector3f(0.0f, 0.0f, 0.0f));
    auto* chooser = builder.Script<Game::TestLevelInst>(chooserObject, "TestLevelInst");
    auto* combine = builder.Script<Game::CombineChildren>(props, "CombineChildren");
    auto* scroll = builder.Script<Game::water_offset>(waterObject, "water_offset");
    auto* follow = builder.Script<Game::SmoothFollow>(followObject, "SmoothFollow");
    auto* glow = builder.Script<Game::MobileBloom>(followObject, "MobileBloom");
    auto* blur = builder.Script<Game::BlurEffect>(aboveObject, "BlurEffect");
    if (chooser == nullptr || combine == nullptr || scroll == nullptr || follow == nullptr || glow == nullptr ||
        blur == nullptr)
        return (error = builder.GetError(), false);
    chooser->Floor = Twin<OrmelEngine::GameObject>(floor);
    chooser->Pist = Twin<OrmelEngine::GameObject>(pist);
    chooser->SelectCamera = false;
    combine->generateTriangleStrips = true;
    scroll->off = 0.0f;
    scroll->tim = 0.0f;
    follow->target = Twin<OrmelEngine::Transform>(kart->GetTransform());
    follow->distance = 10.0f;
    follow->height = 5.0f;
    follow->heightDamping = 2.0f;
    follow->rotationDamping = 3.0f;
    glow->intensity = 0.7f;
    glow->threshhold = 0.75f;
    glow->blurWidth = 1.0f;
    glow->extraBlurry = false;
    glow->bloomMaterial = Twin<OrmelEngine::Material>(bloom);
    blur->iterations = 3;
    blur->blurSpread = 0.6f;
    blur->blurShader = Twin<OrmelEngine::Shader>(blurShader);

    std::vector<Object*> assets{lit,   scrolling, bloomShader, blurShader, grass, asphalt, kerb, kartPaint,
                                crate, water,     bloom,       cube,       waves, strip, screen, monitorMaterial, overhead};
    assets.insert(assets.end(), builder.GetScripts().begin(), builder.GetScripts().end());
    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}
} // namespace databuilder
