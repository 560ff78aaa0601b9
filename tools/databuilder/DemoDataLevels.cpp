/*
 * Builds the rendered demo levels in code. A level function here makes its shaders, materials,
 * meshes and textures, puts a camera and game objects into the level file through the writer or a
 * SceneBuilder, and finishes with PlaceDemoLevelAssets, which lists the assets for preloading and
 * places them in the assets file. The MadeObjects passed along gathers the objects created on the
 * way. GetDemoLevels pairs the level names with their functions, in scene order, and FindDemoLevel
 * looks one up. The remaining functions are building blocks that several levels share.
 */
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/HubLevel.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLoops/Projector.h"
#include "Runtime/Camera/RenderLoops/Skybox.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/GUI/GUIText.h"
#include "Runtime/GUI/GUITexture.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/TextMesh.h"
#include "Runtime/IMGUI/TextLayout.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/RectTransform.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "game/demo/IntroMovie.h"
#include "game/demo/RenderingResolution.h"
#include "game/demo/ScreenOverlay.h"
#include "tools/databuilder/BuiltinResources.h"
#include "tools/databuilder/UIKitFonts.h"
#include "tools/databuilder/BuiltinShaders.h"
#include "tools/databuilder/LitScene.h"
#include "tools/databuilder/UnlitColorShader.h"
#include "game/demo/MeshMaker.h"
#include "scriptapi/ui/GraphicRaycaster.h"
#include "scriptapi/ui/eventsystems/TouchInputModule.h"
#include "tools/databuilder/GLSLDialects.h"

namespace databuilder
{
// Goes through the builder, so the file is the one last given to SetFile and the reason for a null
// result is kept in builder.GetError(), not in an error parameter. The game object itself has
// already been made when null comes back, so callers give up the whole level.
Ormel::GameObject* MeshObject(SceneBuilder& builder, const char* name, Vector3f position, Mesh& mesh,
                              Ormel::Material& material)
{
    Ormel::GameObject* gameObject = builder.Make(name, position);
    auto* filter = builder.Add<MeshFilter>(gameObject, kClassMeshFilter);
    auto* renderer = builder.Add<MeshRenderer>(gameObject, kClassMeshRenderer);
    if (filter == nullptr || renderer == nullptr)
        return nullptr;
    // Mesh and material are referred to by instance ID, so both must exist before this call. They
    // are not placed here: the level has to list them among its assets itself.
    filter->SetSharedMesh(mesh.GetInstanceID());
    renderer->SetMaterialAt(material.GetInstanceID(), 0);
    return gameObject;
}

namespace
{

// A game object with a mesh filter holding the mesh and a mesh renderer drawing it with the
// material; null (the reason in error) when the components cannot be made.
Ormel::GameObject* PlaceMeshObject(DataFileWriter& writer, const char* name, const std::string& file, Mesh& mesh,
                                   Ormel::Material& material, MadeObjects& made, std::string& error)
{
    // The same result as MeshObject without a SceneBuilder: PlaceGameObject puts the object into
    // the file, but components added by CreateAndAddComponent are not placed by that, so both are
    // handed to the writer below, once their references are set.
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

// The quad whose corners are red, green, blue and white, drawn by a mesh renderer with the
// unlit "_Color" material, placed in the level file; its shader, material and mesh are the
// level's assets.
struct ColouredQuad
{
    // These pointers do not own anything; the objects are registered with the MadeObjects passed
    // to PlaceColouredQuad. They are null until that function fills them, one by one, so after a
    // false result some may be set and others not.
    Shader* shader = nullptr;
    Ormel::Material* material = nullptr;
    Mesh* mesh = nullptr;
};

// Places only the scene object. The shader, material and mesh are returned in quad so that the
// caller can put them in one list with its own assets and pass that to PlaceDemoLevelAssets;
// leaving them out would leave the renderer pointing at assets that no file holds.
bool PlaceColouredQuad(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, ColouredQuad& quad,
                       std::string& error)
{
    quad.shader = static_cast<Shader*>(MakeObject(kClassShader, made));
    quad.shader->SetScriptText(kUnlitColorShader);
    quad.shader->SetName("Demo/UnlitColor");
    quad.material = static_cast<Ormel::Material*>(MakeObject(kClassMaterial, made));
    quad.material->SetName("Quad");
    quad.material->SetShader(quad.shader);
    quad.material->SetColor(FastPropertyName("_Color"), ColorRGBAf(1.0f, 1.0f, 0.5f, 1.0f));
    quad.mesh = static_cast<Mesh*>(MakeObject(kClassMesh, made));
    quad.mesh->SetName("ColouredQuad");
    // Four units wide and high around (0, 1, 0), which is straight ahead of the camera that
    // PlaceDemoCamera puts at (0, 1, -10). Moving one without the other takes the quad off the
    // middle of the picture.
    const Vector3f corners[4] = {{-2, -1, 0}, {2, -1, 0}, {2, 3, 0}, {-2, 3, 0}};
    const ColorRGBA32 colours[4] = {ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 255, 0, 255),
                                    ColorRGBA32(0, 0, 255, 255), ColorRGBA32(255, 255, 255, 255)};
    // Both triangles share the diagonal from corner 0 (red) to corner 2 (blue), so green reaches
    // only the first triangle and white only the second. The indices refer to the four vertices,
    // which are therefore set first.
    const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
    quad.mesh->SetVertices(corners, 4);
    quad.mesh->SetColors32(colours, 4);
    if (!quad.mesh->SetTriangles(triangles, 6, 0, kPrimitiveTriangles, 0))
    {
        error = "the quad's triangles cannot be set";
        return false;
    }
    // The bounds are computed from the vertices, so this has to follow SetVertices; a renderer
    // whose mesh has stale or empty bounds can be culled although it is in view.
    quad.mesh->RecalculateBounds();
    return PlaceMeshObject(writer, "Coloured Quad", files.level, *quad.mesh, *quad.material, made, error) != nullptr;
}

// A camera and, in front of it, the coloured quad.
bool PlaceColouredQuadLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                            std::string& error)
{
    // The simplest level, and the pattern for the others: camera, scene objects, then the assets
    // in one call at the end. The first step that fails ends it, and nothing already handed to the
    // writer is taken back, so a false result means the output is incomplete.
    ColouredQuad quad;
    if (PlaceDemoCamera(writer, "Quad Camera", files.level, made, error) == nullptr ||
        !PlaceColouredQuad(writer, made, files, quad, error))
        return false;
    PlaceDemoLevelAssets(writer, made, files, {quad.shader, quad.material, quad.mesh});
    return true;
}

// The sky: pale at the horizon, deepening to blue overhead, a dull ground colour below, by the
// direction of the skybox cube's position.
std::string SkyShaderText()
{
    const char* vertex = R"(attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec3 xlv_TEXCOORD0;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_TEXCOORD0 = _glesVertex.xyz; }
)";
    // The sign of up is tested first, so that sqrt gets a value of zero or more in both branches.
    // The root makes the colour change fastest near the horizon: at up = 0.25 the mix is already
    // half way to the overhead blue, and at 0 both branches give the horizon colour, so there is
    // no seam.
    const char* fragment = R"(varying highp vec3 xlv_TEXCOORD0;
void main()
{
    highp float up = normalize(xlv_TEXCOORD0).y;
    lowp vec3 horizon = vec3(0.85, 0.9, 0.95);
    lowp vec3 colour = up >= 0.0 ? mix(horizon, vec3(0.2, 0.4, 0.85), sqrt(up)) : mix(horizon, vec3(0.35, 0.33, 0.3), sqrt(-up));
    gl_FragData[0] = vec4(colour, 1.0);
}
)";
    // The camera sits inside the skybox cube, so culling is off to keep the inner faces whichever
    // way they wind. Without depth writes the sky cannot hide anything drawn after it.
    return "Shader \"Demo/Sky\" {\nSubShader {\nPass { ZWrite Off Cull Off\n" +
           BothDialects("Bind \"vertex\" Vertex", vertex, fragment) + "}\n}\nFallback Off\n}\n";
}

// The projector's: "_ShadowTex" where "_Projector" puts it, added to what is there; nothing
// behind the projector.
std::string ProjectorShaderText()
{
    const char* vertex = R"(attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Projector;
varying highp vec4 xlv_TEXCOORD0;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_TEXCOORD0 = _Projector * _glesVertex; }
)";
    // Dividing by w gives the texture position in the projector's picture. Behind the projector w
    // is negative and the division would show a second, mirrored picture there, hence the discard,
    // which also avoids dividing by zero.
    const char* fragment = R"(uniform sampler2D _ShadowTex;
varying highp vec4 xlv_TEXCOORD0;
void main()
{
    if (xlv_TEXCOORD0.w <= 0.0)
        discard;
    gl_FragData[0] = texture2D(_ShadowTex, xlv_TEXCOORD0.xy / xlv_TEXCOORD0.w);
}
)";
    // With additive blending black changes nothing. That is why the default texture is black, and
    // why the projected texture must be black at its rim: positions outside 0 to 1 are clamped to
    // the rim texels and would otherwise smear colour over the whole floor.
    return "Shader \"Demo/ProjectedRing\" {\nProperties { _ShadowTex (\"Cookie\", 2D) = \"black\" {} }\n"
           "SubShader {\nPass { ZWrite Off Blend One One\n" +
           BothDialects("Bind \"vertex\" Vertex", vertex, fragment) + "}\n}\nFallback Off\n}\n";
}

// A square RGBA texture of the colour scaled by a function of the distance r from its middle
// (1 at the rim of the inscribed circle), clamped at its edges.
template <class Shape>
Texture2D* MakeRadialTexture(const char* name, int size, ColorRGBA32 colour, Shape shape, MadeObjects& made,
                             std::string& error)
{
    // MakeDemoTexture has set the error when it returns null. On success it gives RGBA texels of
    // four bytes each, which the loop below fills through the raw data, index counting texels and
    // not bytes.
    Texture2D* texture = MakeDemoTexture(name, size, size, made, error);
    if (texture == nullptr)
        return nullptr;
    uint8_t* pixels = texture->GetRawImageData();
    ForEachRadialTexel(size, [&](size_t index, float r) {
        // A shape may return values outside 0 to 1, and the callers rely on it: in the corners r
        // exceeds 1 and the ring, glow and disc functions all go negative there. The clamp turns
        // that into 0 and also keeps the byte conversions below within 0 to 255.
        const float value = std::clamp(shape(r), 0.0f, 1.0f);
        uint8_t* pixel = pixels + index * 4;
        // Adding a half rounds to nearest instead of cutting off: 140 at value 0.33 is 46.2 and
        // gives 46, while 255 at value 1 is 255.5 and still gives 255. Alpha follows the shape
        // alone, whatever the alpha of the colour.
        pixel[0] = (uint8_t)(colour.r * value + 0.5f);
        pixel[1] = (uint8_t)(colour.g * value + 0.5f);
        pixel[2] = (uint8_t)(colour.b * value + 0.5f);
        pixel[3] = (uint8_t)(255.0f * value + 0.5f);
    });
    texture->SetWrapMode(kTexWrapClamp);
    return texture;
}



// The camera 4.5 back and 1.2 up, looking down a little at the cube turned 45 degrees on the
// floor (top at -0.5) under a sky-gradient skybox; the sun from the right front, a blue lamp
// with a halo by the cube's left face, a lens flare in the sky to the upper right, and a
// projector 3 above the floor to the front right, looking down. The cube's shader also draws on
// the pre-pass path; the floor's does not, so there the forward loop draws it.
bool PlaceLitLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error)
{
    Shader* lit = MakeShader("Demo/Lit", LitShaderText(), made);
    Shader* litPrePass = MakeShader("Demo/LitPrePass", LitShaderText(true), made);
    Shader* sky = MakeShader("Demo/Sky", SkyShaderText(), made);
    Shader* projected = MakeShader("Demo/ProjectedRing", ProjectorShaderText(), made);
    Ormel::Material* cubeMaterial = MakeMaterial("Cube", *litPrePass, made);
    cubeMaterial->SetColor(FastPropertyName("_Color"), ColorRGBAf(0.9f, 0.9f, 0.9f, 1.0f));
    Ormel::Material* floorMaterial = MakeMaterial("Floor", *lit, made);
    floorMaterial->SetColor(FastPropertyName("_Color"), ColorRGBAf(0.45f, 0.5f, 0.4f, 1.0f));
    Ormel::Material* skyMaterial = MakeMaterial("Sky", *sky, made);
    Ormel::Material* ringMaterial = MakeMaterial("ProjectedRing", *projected, made);
    Mesh* cube = MakeLitCubeMesh();
    if (cube == nullptr)
    {
        error = "the lit cube cannot be made";
        return false;
    }
    // MakeObject receives made and needs no more, but a mesh from MakeLitCubeMesh comes from
    // outside it and has to be added by hand. The null test must come before this.
    made.Add(cube);
    cube->SetName("LitCube");
    // An orange ring inside a black rim: added to the floor it shows only where it falls.
    Texture2D* ring = MakeRadialTexture(
        "Ring", 64, ColorRGBA32(255, 140, 20, 255), [](float r) { return 1.0f - std::abs(r - 0.65f) * 6.0f; }, made,
        error);
    // A soft white glow for the flare.
    Texture2D* glow = MakeRadialTexture(
        "Glow", 64, ColorRGBA32(255, 255, 255, 255), [](float r) { return (1.0f - r) * (1.0f - r) * (1.0f - r); }, made, error);
    // The ring function 1 - |r - 0.65| * 6 peaks at r = 0.65 and reaches zero at about 0.48 and
    // 0.82, which leaves the black rim that the additive projector shader needs. The glow falls
    // with the cube of 1 - r, so at half the radius only an eighth of it is left.
    if (ring == nullptr || glow == nullptr)
        return false;
    ringMaterial->SetTexture(FastPropertyName("_ShadowTex"), ring);
    auto* flare = static_cast<Flare*>(MakeObject(kClassFlare, made));
    flare->SetName("Sun Glint");
    flare->SetTexture(glow);
    // One image filling the texture: a glow at the source and a smaller one towards the centre.
    flare->SetTextureLayout(2);
    // The elements must exist before they are indexed. The first keeps its default position, as
    // only the second is given one.
    flare->GetElements().resize(2);
    flare->GetElements()[0].size = 12.0f;
    flare->GetElements()[0].color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    flare->GetElements()[1].position = 0.25f;
    flare->GetElements()[1].size = 4.0f;
    flare->GetElements()[1].color = ColorRGBAf(0.6f, 0.8f, 1.0f, 1.0f);

    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);
    Ormel::GameObject* cameraObject = builder.Make("Lit Camera", Vector3f(0.0f, 1.2f, -4.5f));
    // The vector is a direction and not a target: from (0, 1.2, -4.5) it passes through (0, 0.1,
    // 0), just above the middle of the cube. If the camera is moved, the direction has to be
    // worked out again.
    cameraObject->GetTransform()->SetWorldRotation(Facing(Vector3f(0.0f, -1.1f, 4.5f)));
    auto* camera = builder.Add<Camera>(cameraObject, kClassCamera);
    auto* skybox = builder.Add<Skybox>(cameraObject, kClassSkybox);
    // The result is not kept, since nothing on the layer needs setting; a failure here is left to
    // the builder.Failed() test before the assets are placed.
    builder.Add<FlareLayer>(cameraObject, kClassFlareLayer);
    if (camera == nullptr || skybox == nullptr)
        return false;
    // Clearing to the skybox and the Skybox component's material belong together: the material set
    // on the next line is what this clear draws.
    camera->SetClearFlags(Camera::kSkybox);
    skybox->SetMaterial(skyMaterial);

    Ormel::GameObject* cubeObject = MeshObject(builder, "Lit Cube", Vector3f(0.0f, 0.0f, 0.0f), *cube, *cubeMaterial);
    // The floor is the cube mesh again, flattened by the scale set below. Centred at -0.6 and 0.2
    // thick it reaches up to -0.6 + 0.1 = -0.5, exactly where the cube centred at 0 has its
    // underside, so changing either number opens a gap or sinks the cube.
    Ormel::GameObject* floorObject = MeshObject(builder, "Floor", Vector3f(0.0f, -0.6f, 0.0f), *cube, *floorMaterial);
    if (cubeObject == nullptr || floorObject == nullptr)
        return builder.Failed() ? (error = builder.GetError(), false) : false;
    // The angles are in radians: 0.785398 is a quarter of pi, the 45 degrees around the vertical
    // axis.
    cubeObject->GetTransform()->SetLocalRotation(EulerToQuaternion(Vector3f(0.0f, 0.785398f, 0.0f)));
    floorObject->GetTransform()->SetLocalScale(Vector3f(12.0f, 0.2f, 12.0f));

    Ormel::GameObject* sunObject = builder.Make("Sun", Vector3f(0.0f, 5.0f, 0.0f));
    // For a directional light only the rotation matters to the lighting. The vector is the way the
    // light travels, so a negative x means that it comes from the right.
    sunObject->GetTransform()->SetWorldRotation(Facing(Vector3f(-1.0f, -0.6f, 0.35f)));
    auto* sun = builder.Add<Light>(sunObject, kClassLight);
    Ormel::GameObject* lampObject = builder.Make("Lamp", Vector3f(-1.1f, 0.2f, -1.0f));
    auto* lamp = builder.Add<Light>(lampObject, kClassLight);
    // The comma expression stores the builder's reason in error and then yields false, so the
    // reason is set and the function left in one statement. The same form is used throughout the
    // levels below.
    if (sun == nullptr || lamp == nullptr)
        return (error = builder.GetError(), false);
    sun->SetType(Light::kDirectional);
    sun->SetColor(ColorRGBAf(1.0f, 0.95f, 0.85f, 1.0f));
    sun->SetIntensity(0.8f);
    lamp->SetType(Light::kPoint);
    lamp->SetColor(ColorRGBAf(0.35f, 0.55f, 1.0f, 1.0f));
    lamp->SetIntensity(1.2f);
    lamp->SetRange(2.5f);
    lamp->SetRenderMode(Light::kRenderImportant);
    lamp->SetDrawHalo(true);

    Ormel::GameObject* flareObject = builder.Make("Sun Glint", Vector3f(9.0f, 8.0f, 30.0f));
    auto* lensFlare = builder.Add<LensFlare>(flareObject, kClassLensFlare);
    Ormel::GameObject* projectorObject = builder.Make("Ring Projector", Vector3f(1.4f, 2.5f, -1.8f));
    // Looking straight down, the view direction is parallel to the usual up vector, from which no
    // rotation can be built. World +z is given as up instead.
    projectorObject->GetTransform()->SetWorldRotation(Facing(Vector3f(0.0f, -1.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f)));
    auto* projector = builder.Add<Projector>(projectorObject, kClassProjector);
    if (lensFlare == nullptr || projector == nullptr)
        return (error = builder.GetError(), false);
    lensFlare->SetFlare(flare);
    lensFlare->SetColor(ColorRGBAf(1.0f, 0.9f, 0.7f, 1.0f));
    // Fully in after a millisecond of frames, so that the first frames show it however fast
    // they run.
    lensFlare->SetFadeSpeed(1000.0f);
    // At 3 units above the floor a 30 degree field of view covers 3 * tan(15 degrees) = 0.8 units
    // to each side of the centre. The ring, brightest at 0.65 of that, therefore falls on the
    // floor with a radius of about 0.52. Near and far must enclose that distance of 3.
    projector->SetFieldOfView(30.0f);
    projector->SetNear(0.5f);
    projector->SetFar(10.0f);
    projector->SetMaterial(ringMaterial);
    if (builder.Failed())
        return (error = builder.GetError(), false);

    // Everything the level's components and materials refer to has to be named here, including
    // what is reached only indirectly, such as the glow through the flare and the shaders through
    // their materials.
    PlaceDemoLevelAssets(writer, made, files,
                     {lit, litPrePass, sky, projected, cubeMaterial, floorMaterial, skyMaterial, ringMaterial, cube, ring,
                      glow, flare});
    return true;
}
// The lit colour of "Demo/Lit" on the forward path with the main light's shadow, for OpenGL ES
// 3: the shadowed variant samples the shadow map through "_World2Shadow", and a depth-only
// caster pass draws into it.
std::string ShadowedLitShaderText()
{
    // The normal is transformed with w = 0, so translation does not touch it, and then normalised.
    // This suits the flattened floor because its face normals lie along the axes: (0, 1, 0)
    // becomes (0, 0.2, 0) under the scale and is (0, 1, 0) again afterwards. Ambient light takes
    // only the constant term, the w of each spherical harmonics vector, so it is the same on all
    // sides.
    const std::string vertex = R"(in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform lowp vec4 _Color;
uniform mediump vec4 ormel_SHAr;
uniform mediump vec4 ormel_SHAg;
uniform mediump vec4 ormel_SHAb;
out lowp vec3 xlv_DIRECT;
out lowp vec3 xlv_AMBIENT;
out highp vec4 xlv_SHADOW;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vec3 normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
    float facing = max(0.0, dot(normal, normalize(_WorldSpaceLightPos0.xyz)));
    xlv_DIRECT = _Color.rgb * _LightColor0.rgb * facing;
    xlv_AMBIENT = _Color.rgb * vec3(ormel_SHAr.w, ormel_SHAg.w, ormel_SHAb.w);
    xlv_SHADOW = _World2Shadow * (_Object2World * _glesVertex);
}
)";
    // The shadow lookup uses xyz without dividing by w, which fits the affine matrix of a
    // directional light but not a perspective one. The 0.01 taken off the depth is a bias: a
    // surface stored at 0.50 is compared as 0.49 and so does not shadow itself through rounding.
    // Only the direct light is multiplied by the result, so shadowed places keep their ambient
    // colour.
    auto fragment = [](bool shadowed) {
        return std::string("in lowp vec3 xlv_DIRECT;\nin lowp vec3 xlv_AMBIENT;\nin highp vec4 xlv_SHADOW;\n"
                           "out mediump vec4 _glesFragData;\n") +
               (shadowed ? "uniform highp sampler2DShadow _ShadowMapTexture;\n"
                           "void main() { mediump float lit = texture(_ShadowMapTexture, xlv_SHADOW.xyz - "
                           "vec3(0.0, 0.0, 0.01)); _glesFragData = vec4(xlv_AMBIENT + xlv_DIRECT * lit, 1.0); }\n"
                         : "void main() { _glesFragData = vec4(xlv_AMBIENT + xlv_DIRECT, 1.0); }\n");
    };
    // One program text holds both stages, told apart by the VERTEX and FRAGMENT defines. The
    // version directive must be the first thing in a GLSL ES 3 source, so it follows the marker
    // directly, with no line break between them.
    auto gles3 = [&](const char* keyword, const std::string& body) {
        return std::string("SubProgram \"gles3 \" { Keywords { \"") + keyword +
               "\" } Bind \"vertex\" Vertex Bind \"normal\" Normal \"!!GLES3#version 300 es\n#ifdef VERTEX\n" +
               vertex + "#endif\n#ifdef FRAGMENT\n" + body + "#endif\n\" }\n";
    };
    const char* casterVertex = R"(attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
)";
    const char* casterFragment = "void main() { gl_FragData[0] = vec4(1.0); }\n";
    // The two variants differ only in keyword and fragment body. The "fp" program is an empty
    // marker, because the fragment stage already sits in the "vp" text. The caster pass writes a
    // constant colour, as only its depth matters, and goes through BothDialects, unlike the lit
    // pass, which is written for OpenGL ES 3 alone.
    return "Shader \"Demo/LitShadowed\" {\nProperties { _Color (\"Color\", Color) = (1, 1, 1, 1) }\nSubShader {\n"
           "Pass { Tags { \"LightMode\" = \"ForwardBase\" }\nProgram \"vp\" {\n" +
           gles3("SHADOWS_OFF", fragment(false)) + gles3("SHADOWS_SCREEN", fragment(true)) +
           "}\nProgram \"fp\" { SubProgram \"gles3 \" { \"!!GLES3\" } }\n}\n"
           "Pass { Tags { \"LightMode\" = \"ShadowCaster\" }\n" +
           BothDialects("Bind \"vertex\" Vertex", casterVertex, casterFragment) + "}\n}\nFallback Off\n}\n";
}

// The legacy GUI over a lit scene: the camera 5 back and 2.2 up looks down at the lit cube on a
// floor under a sun from the upper left with hard shadows, which throws the cube's shadow to its
// right; its GUI layer draws the text "Ormel GUI" in the built-in font hanging from the upper
// left, and an orange disc 48 pixels wide in the upper right.
bool PlaceGUILevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error)
{
    Shader* lit = MakeShader("Demo/LitShadowed", ShadowedLitShaderText(), made);
    Ormel::Material* cubeMaterial = MakeMaterial("Shadowed Cube", *lit, made);
    cubeMaterial->SetColor(FastPropertyName("_Color"), ColorRGBAf(0.9f, 0.85f, 0.8f, 1.0f));
    Ormel::Material* floorMaterial = MakeMaterial("Shadowed Floor", *lit, made);
    floorMaterial->SetColor(FastPropertyName("_Color"), ColorRGBAf(0.55f, 0.6f, 0.5f, 1.0f));
    Mesh* cube = MakeLitCubeMesh();
    if (cube == nullptr)
    {
        error = "the lit cube cannot be made";
        return false;
    }
    made.Add(cube);
    cube->SetName("ShadowedCube");
    // The value (1 - r) * 8 stays above 1, and so is clamped to full colour, up to r = 0.875. The
    // last eighth of the radius, two texels of the sixteen, fades out and gives the disc a soft
    // edge.
    Texture2D* disc = MakeRadialTexture(
        "Disc", 32, ColorRGBA32(255, 150, 40, 255), [](float r) { return (1.0f - r) * 8.0f; }, made, error);
    if (disc == nullptr)
        return false;

    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);
    Ormel::GameObject* cameraObject = builder.Make("GUI Camera", Vector3f(0.0f, 2.2f, -5.0f));
    // The direction is the camera position negated, so the view passes through the origin, where
    // the cube stands.
    cameraObject->GetTransform()->SetWorldRotation(Facing(Vector3f(0.0f, -2.2f, 5.0f)));
    auto* camera = builder.Add<Camera>(cameraObject, kClassCamera);
    auto* layer = builder.Add<GUILayer>(cameraObject, kClassGUILayer);
    if (camera == nullptr || layer == nullptr)
        return (error = builder.GetError(), false);
    camera->SetClearFlags(Camera::kSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0.2f, 0.25f, 0.35f, 1.0f));

    Ormel::GameObject* cubeObject = MeshObject(builder, "Cube", Vector3f(0.0f, 0.0f, 0.0f), *cube, *cubeMaterial);
    Ormel::GameObject* floorObject = MeshObject(builder, "Plane", Vector3f(0.0f, -0.6f, 0.0f), *cube, *floorMaterial);
    if (cubeObject == nullptr || floorObject == nullptr)
        return (error = builder.GetError(), false);
    cubeObject->GetTransform()->SetLocalRotation(EulerToQuaternion(Vector3f(0.0f, 0.5f, 0.0f)));
    floorObject->GetTransform()->SetLocalScale(Vector3f(12.0f, 0.2f, 12.0f));

    Ormel::GameObject* sunObject = builder.Make("Sun", Vector3f(0.0f, 5.0f, 0.0f));
    // x and y are equal in size, so each unit of height moves the shadow one unit to the right,
    // with 0.3 towards the back. From its top at 0.5 down to the floor at -0.5 the cube's shadow
    // thus reaches about one unit to its right.
    sunObject->GetTransform()->SetWorldRotation(Facing(Vector3f(1.0f, -1.0f, 0.3f)));
    auto* sun = builder.Add<Light>(sunObject, kClassLight);
    if (sun == nullptr)
        return (error = builder.GetError(), false);
    sun->SetType(Light::kDirectional);
    sun->SetColor(ColorRGBAf(1.0f, 0.97f, 0.9f, 1.0f));
    sun->SetIntensity(0.9f);
    ShadowSettings hard;
    hard.m_Type = 1;
    sun->SetShadows(hard);

    // For the legacy GUI components the transform's x and y are fractions of the screen and not
    // world units: 0.04 is 40 pixels from the left edge on a screen 1000 wide. This also holds for
    // the badge below.
    Ormel::GameObject* captionObject = builder.Make("Caption", Vector3f(0.04f, 0.95f, 1.0f));
    auto* caption = builder.Add<GUIText>(captionObject, kClassGUIText);
    Ormel::GameObject* badgeObject = builder.Make("Badge", Vector3f(0.88f, 0.84f, 0.0f));
    // With x and y scaled to zero no part of the badge's size comes from the screen. Its pixel
    // inset, from -24 to 24 around the position, is then the whole size, the same on any
    // resolution.
    badgeObject->GetTransform()->SetLocalScale(Vector3f(0.0f, 0.0f, 1.0f));
    auto* badge = builder.Add<GUITexture>(badgeObject, kClassGUITexture);
    if (caption == nullptr || badge == nullptr)
        return (error = builder.GetError(), false);
    // Reset runs before the setters, here and for the badge, so that the values set afterwards are
    // the ones that stand.
    caption->Reset();
    caption->SetText("Ormel GUI");
    badge->Reset();
    badge->SetPixelInset(Rectf(-24.0f, -24.0f, 48.0f, 48.0f));
    badge->SetTexture(disc);
    if (builder.Failed())
        return (error = builder.GetError(), false);

    PlaceDemoLevelAssets(writer, made, files, {lit, cubeMaterial, floorMaterial, cube, disc});
    return true;
}

// A cube map of four-pixel faces: opaque on the +x face, clear on the others.
Texture2D* MakePlusXCookie(MadeObjects& made, std::string& error)
{
    auto* cookie = static_cast<Texture2D*>(MakeObject(kClassCubemap, made));
    cookie->SetName("Plus X Cookie");
    const int side = 4;
    // The last argument is the number of faces. With one byte for each Alpha8 texel, a face takes
    // 4 * 4 = 16 bytes and the whole cube map 96.
    if (!cookie->InitTexture(side, side, kTexFormatAlpha8, 0, 6))
    {
        error = "the cube cookie cannot be made";
        return nullptr;
    }
    uint8_t* texels = cookie->GetRawImageData();
    // The faces lie one behind the other in the raw data, +x first: bytes 0 to 15 become 255 and
    // bytes 16 to 95 become 0. The clear faces are written too, so nothing depends on what
    // InitTexture left there.
    for (int face = 0; face < 6; ++face)
        std::fill(texels + face * side * side, texels + (face + 1) * side * side, (uint8_t)(face == 0 ? 255 : 0));
    return cookie;
}

// Stripes across x: eight texels, the first four opaque.
Texture2D* MakeStripeCookie(MadeObjects& made, std::string& error)
{
    auto* cookie = static_cast<Texture2D*>(MakeObject(kClassTexture2D, made));
    cookie->SetName("Stripe Cookie");
    const int side = 8;
    if (!cookie->InitTexture(side, side, kTexFormatAlpha8, 0, 1))
    {
        error = "the stripe cookie cannot be made";
        return nullptr;
    }
    uint8_t* texels = cookie->GetRawImageData();
    // Every row is the same, so the pattern varies along x only. Half opaque and half clear makes
    // the lit and dark stripes equally wide.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            texels[y * side + x] = x < side / 2 ? 255 : 0;
    // Nearest filtering keeps the stripe edges sharp instead of blending across them, and
    // repeating carries the eight texels on over the whole floor, where clamping would stretch the
    // edge texels.
    cookie->SetFilterMode(kTexFilterNearest);
    cookie->SetWrapMode(kTexWrapRepeat);
    return cookie;
}

// The pre-pass loop's lights: a camera on the pre-pass path looks down at a cube on a wide floor,
// both of "Demo/LitPrePassShadowed". A spot light from the upper left ("Spot") and a point lamp
// low on the left ("Lamp") throw the cube's hard shadows to its right; a sun from above
// ("Striped Sun") falls through a stripe cookie, 2 units a stripe pair, across the floor; a point
// lamp at the front right ("Cookie Lamp") has a cube cookie open only towards +x.
bool PlaceDeferredLightsLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                              std::string& error)
{
    Shader* lit = MakeShader("Demo/LitPrePassShadowed", LitShaderText(true, true), made);
    Ormel::Material* cubeMaterial = MakeMaterial("Deferred Cube", *lit, made);
    cubeMaterial->SetColor(FastPropertyName("_Color"), ColorRGBAf(0.9f, 0.9f, 0.9f, 1.0f));
    Ormel::Material* floorMaterial = MakeMaterial("Deferred Floor", *lit, made);
    floorMaterial->SetColor(FastPropertyName("_Color"), ColorRGBAf(0.7f, 0.7f, 0.7f, 1.0f));
    Mesh* cube = MakeLitCubeMesh();
    if (cube == nullptr)
    {
        error = "the lit cube cannot be made";
        return false;
    }
    made.Add(cube);
    cube->SetName("DeferredCube");
    Texture2D* stripes = MakeStripeCookie(made, error);
    Texture2D* plusX = MakePlusXCookie(made, error);
    if (stripes == nullptr || plusX == nullptr)
        return false;

    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);
    Ormel::GameObject* cameraObject = builder.Make("Deferred Camera", Vector3f(0.0f, 6.0f, -6.0f));
    cameraObject->GetTransform()->SetWorldRotation(Facing(Vector3f(0.0f, -6.0f, 6.0f)));
    auto* camera = builder.Add<Camera>(cameraObject, kClassCamera);
    if (camera == nullptr)
        return (error = builder.GetError(), false);
    camera->SetClearFlags(Camera::kSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0.1f, 0.1f, 0.15f, 1.0f));
    camera->SetRenderingPath(Camera::kRenderPathPrePass);

    // The cube rests on the floor: its underside is at 0.5 - 0.5 = 0, and the floor, 0.2 thick
    // around -0.1, has its top at 0 as well.
    Ormel::GameObject* cubeObject = MeshObject(builder, "Cube", Vector3f(0.0f, 0.5f, 0.0f), *cube, *cubeMaterial);
    Ormel::GameObject* floorObject = MeshObject(builder, "Floor", Vector3f(0.0f, -0.1f, 0.0f), *cube, *floorMaterial);
    if (cubeObject == nullptr || floorObject == nullptr)
        return (error = builder.GetError(), false);
    floorObject->GetTransform()->SetLocalScale(Vector3f(14.0f, 0.2f, 14.0f));
    // The floor only receives: its own shadows would be acne.
    floorObject->QueryComponent<MeshRenderer>()->SetCastShadows(false);

    ShadowSettings hard;
    hard.m_Type = 1;
    // Makes a light of the given type, direction and colour and returns null when the component
    // fails, with the reason in the builder. Range, intensity, shadows and cookies differ between
    // the lights, so they are set after all four have been checked.
    auto light = [&](const char* name, Vector3f position, Vector3f forward, int type, ColorRGBAf colour) -> Light* {
        Ormel::GameObject* object = builder.Make(name, position);
        // Straight down needs another up than the vertical.
        const bool vertical = forward.x == 0.0f && forward.z == 0.0f;
        object->GetTransform()->SetWorldRotation(Facing(forward, vertical ? Vector3f(0.0f, 0.0f, 1.0f) : Vector3f(0.0f, 1.0f, 0.0f)));
        // Within this lambda the name made stands for the light and hides the MadeObjects
        // parameter of the enclosing function.
        auto* made = builder.Add<Light>(object, kClassLight);
        if (made == nullptr)
            return nullptr;
        made->SetType(type);
        made->SetColor(colour);
        made->SetRenderMode(Light::kRenderImportant);
        return made;
    };
    // The axis of the cone goes down at 45 degrees from (-3, 3, 0) and meets the floor at the
    // origin after about 4.24 units, well inside the range of 10 given below.
    Light* spot = light("Spot", Vector3f(-3.0f, 3.0f, 0.0f), Vector3f(1.0f, -1.0f, 0.0f), Light::kSpot,
                        ColorRGBAf(1.0f, 0.9f, 0.7f, 1.0f));
    // Standing at 1.2, only 0.2 above the top of the cube, the lamp throws a very long shadow: the
    // ray over the cube's right upper edge falls 0.2 in 2.5 units and would land at x = 13, past
    // the floor's edge at 7.
    Light* lamp = light("Lamp", Vector3f(-2.0f, 1.2f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f), Light::kPoint,
                        ColorRGBAf(0.6f, 0.7f, 1.0f, 1.0f));
    Light* sun = light("Striped Sun", Vector3f(0.0f, 5.0f, 0.0f), Vector3f(0.0f, -1.0f, 0.0f), Light::kDirectional,
                       ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f));
    Light* cookieLamp = light("Cookie Lamp", Vector3f(2.0f, 1.0f, -2.0f), Vector3f(0.0f, 0.0f, 1.0f), Light::kPoint,
                              ColorRGBAf(1.0f, 0.6f, 0.4f, 1.0f));
    if (spot == nullptr || lamp == nullptr || sun == nullptr || cookieLamp == nullptr)
        return (error = builder.GetError(), false);
    spot->SetRange(10.0f);
    spot->SetIntensity(2.0f);
    spot->SetSpotAngle(70.0f);
    spot->SetShadows(hard);
    lamp->SetRange(8.0f);
    lamp->SetIntensity(2.0f);
    lamp->SetShadows(hard);
    sun->SetCookie(stripes);
    // One repeat of the cookie covers 2 units, so its four opaque texels light a strip 1 unit wide
    // and the other four leave 1 unit dark. The floor is 14 wide and shows seven such pairs.
    sun->SetCookieSize(2.0f);
    cookieLamp->SetRange(6.0f);
    // The lamp faces +z with the usual up, so its axes are the world's and the open face looks
    // along world +x. From 1 unit above the floor that face starts at 45 degrees downwards, so on
    // the floor the light begins at about x = 3, one unit beyond the lamp.
    cookieLamp->SetCookie(plusX);
    if (builder.Failed())
        return (error = builder.GetError(), false);

    PlaceDemoLevelAssets(writer, made, files, {lit, cubeMaterial, floorMaterial, cube, stripes, plusX});
    return true;
}

// The image effect of the overlay level: each pixel of "_MainTex" inverted.
std::string InvertShaderText()
{
    const char* vertex = R"(attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_TEXCOORD0 = _glesMultiTexCoord0.xy; }
)";
    // Alpha is written as 1, so only the colour is inverted. The overlay level's background of
    // (0.2, 0.3, 0.4) comes out as (0.8, 0.7, 0.6), which tells at a glance whether the effect
    // ran.
    const char* fragment = R"(uniform sampler2D _MainTex;
varying highp vec2 xlv_TEXCOORD0;
void main() { gl_FragData[0] = vec4(1.0 - texture2D(_MainTex, xlv_TEXCOORD0).rgb, 1.0); }
)";
    return std::string("Shader \"Demo/Invert\" {\nProperties { _MainTex (\"Texture\", 2D) = \"white\" {} }\n"
                       "SubShader { Pass { ZTest Always Cull Off ZWrite Off\n") +
           BothDialects("Bind \"vertex\" Vertex Bind \"texcoord\" TexCoord0", vertex, fragment) +
           "}\n}\nFallback Off\n}\n";
}

// Immediate-mode lines whose vertices are given in clip space, in their vertex colours, over
// whatever is drawn.
std::string ClipSpaceLinesShaderText()
{
    // No matrix is applied, so x and y run from -1 to 1 across the viewport wherever the camera
    // is: (-1, -1) is the lower left corner. With the depth test off the lines are not hidden by
    // anything drawn before.
    const char* vertex = R"(attribute vec4 _glesVertex;
attribute vec4 _glesColor;
varying lowp vec4 xlv_COLOR;
void main() { gl_Position = vec4(_glesVertex.xy, 0.0, 1.0); xlv_COLOR = _glesColor; }
)";
    const char* fragment = R"(varying lowp vec4 xlv_COLOR;
void main() { gl_FragData[0] = xlv_COLOR; }
)";
    return std::string("Shader \"Demo/ClipSpaceLines\" {\nSubShader { Pass { ZTest Always Cull Off ZWrite Off\n") +
           BothDialects("Bind \"vertex\" Vertex Bind \"color\" Color", vertex, fragment) + "}\n}\nFallback Off\n}\n";
}

// The coloured quad seen through an inverting image effect, with immediate-mode lines drawn
// over the effect's picture by the camera's script "Demo.ScreenOverlay": a yellow frame and a
// cyan diagonal.
bool PlaceOverlayLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error)
{
    ColouredQuad quad;
    // The camera comes from PlaceDemoCamera and not from the builder, which is made further down.
    // Its game object can still take the builder's script, as both write to the same level file.
    Camera* camera = PlaceDemoCamera(writer, "Overlay Camera", files.level, made, error);
    if (camera == nullptr || !PlaceColouredQuad(writer, made, files, quad, error))
        return false;
    camera->SetClearFlags(Camera::kSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0.2f, 0.3f, 0.4f, 1.0f));
    Shader* invert = MakeShader("Demo/Invert", InvertShaderText(), made);
    Shader* lines = MakeShader("Demo/ClipSpaceLines", ClipSpaceLinesShaderText(), made);
    Ormel::Material* effectMaterial = MakeMaterial("Invert", *invert, made);
    Ormel::Material* linesMaterial = MakeMaterial("Lines", *lines, made);

    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);
    auto* overlay = builder.Script<Demo::ScreenOverlay>(camera->GetGameObject(), "ScreenOverlay", "Demo");
    if (overlay == nullptr)
        return (error = builder.GetError(), false);
    // The script's fields have script-side types, so the engine materials are passed through Twin.
    // These references are the only link to both materials, which is why they and their shaders
    // must also be in the asset list.
    overlay->effect = Twin<OrmelEngine::Material>(effectMaterial);
    overlay->lines = Twin<OrmelEngine::Material>(linesMaterial);

    std::vector<Object*> assets = {quad.shader, quad.material, quad.mesh, invert, lines, effectMaterial, linesMaterial};
    // The script assets come into being as scripts are added, so GetScripts is read only after the
    // builder.Script call. Copying them earlier would leave the camera's script component without
    // its script asset in the file.
    assets.insert(assets.end(), builder.GetScripts().begin(), builder.GetScripts().end());
    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}

// The coloured quad on a dark background, its camera's script "Demo.RenderingResolution" asking
// the main display to render at half the screen's size: the shell stretches every frame over
// the screen.
bool PlaceDisplayLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error)
{
    ColouredQuad quad;
    Camera* camera = PlaceDemoCamera(writer, "Display Camera", files.level, made, error);
    if (camera == nullptr || !PlaceColouredQuad(writer, made, files, quad, error))
        return false;
    camera->SetClearFlags(Camera::kSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0.1f, 0.1f, 0.2f, 1.0f));

    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);
    auto* resolution = builder.Script<Demo::RenderingResolution>(camera->GetGameObject(), "RenderingResolution", "Demo");
    if (resolution == nullptr)
        return (error = builder.GetError(), false);
    // The divisor applies to each side, so 2 renders a quarter of the pixels: 960 by 540 on a
    // screen of 1920 by 1080.
    resolution->divisor = 2;

    std::vector<Object*> assets = {quad.shader, quad.material, quad.mesh};
    assets.insert(assets.end(), builder.GetScripts().begin(), builder.GetScripts().end());
    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}

// Effects: the camera 10 back, clearing to a dark blue, looks at a game object with an empty mesh filter and a mesh
// renderer whose shared material ("Demo/UnlitColor") is dim grey; its script builds a star
// mesh, brightens the renderer's own copy of the material and plays the spark effect of its
// child with a first burst.
bool PlaceEffectsLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error)
{
    Camera* camera = PlaceDemoCamera(writer, "Effects Camera", files.level, made, error);
    if (camera == nullptr)
        return false;
    camera->SetClearFlags(Camera::kSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0.1f, 0.1f, 0.15f, 1.0f));
    Shader* unlit = MakeShader("Demo/UnlitColor", kUnlitColorShader, made);
    Ormel::Material* dim = MakeMaterial("Dim", *unlit, made);
    dim->SetColor(FastPropertyName("_Color"), ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f));

    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);
    Ormel::GameObject* star = builder.Make("Star", Vector3f(0.0f, 1.0f, 0.0f));
    // The filter stays without a mesh on purpose: the script fills it when the level runs. Both
    // components must be on the same object as the script, which works on them there.
    auto* filter = builder.Add<MeshFilter>(star, kClassMeshFilter);
    auto* renderer = builder.Add<MeshRenderer>(star, kClassMeshRenderer);
    Ormel::GameObject* sparksObject = builder.Make("Sparks", Vector3f(0.0f, 1.0f, 0.0f), star);
    auto* sparks = builder.Add<ParticleSystem>(sparksObject, kClassParticleSystem);
    auto* maker = builder.Script<Demo::MeshMaker>(star, "MeshMaker", "Demo");
    if (filter == nullptr || renderer == nullptr || sparks == nullptr || maker == nullptr)
        return (error = builder.GetError(), false);
    renderer->SetMaterialAt(dim->GetInstanceID(), 0);
    // The particle system sits on the child object, so the script is given it through this field.
    maker->sparks = Twin<OrmelEngine::ParticleSystem>(sparks);
    maker->tint = OrmelEngine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    if (builder.Failed())
        return (error = builder.GetError(), false);

    // MeshMaker is the one script added to this builder, and the null test above has made sure
    // that it was, so index 0 exists. With more scripts the whole list has to go in, as in the
    // overlay level.
    PlaceDemoLevelAssets(writer, made, files, {unlit, dim, builder.GetScripts()[0]});
    return true;
}

// The text shader of the fonts under a name of the level's own.
std::string DemoTextShaderText()
{
    // Copies the text of the built-in font shader and changes only the name it declares. When that
    // declaration is not found the text is returned unaltered, and when there is no such built-in
    // the result is an empty string, so both literals must keep matching the built-in shader.
    for (const BuiltinShaderText& builtin : GetBuiltinShaderTexts())
        if (std::string(builtin.resourceName) == "Font.shader")
        {
            std::string text = builtin.text;
            const std::string declared = "Shader \"GUI/Text Shader\"";
            const size_t at = text.find(declared);
            if (at != std::string::npos)
                text.replace(at, declared.size(), "Shader \"Demo/Text\"");
            return text;
        }
    return std::string();
}

// Text laid out two ways before a dark blue background: the camera's GUI layer draws a GUI text
// in the built-in font with bold, italic, colour and size markup hanging from the upper left,
// and a text mesh in a font of the level's own shows three centred lines in the middle.
bool PlaceTextLayoutLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error)
{
    std::vector<Object*> fontAssets;
    Font* font = MakeDemoTextFont("Demo Text Font", made, fontAssets);
    if (font == nullptr)
    {
        error = "the text mesh's font cannot be made";
        return false;
    }
    // MakeDemoTextFontOfFile appends font, texture, shader and material in that order, so the last
    // entry is the material. Changing that order would make this cast pick the wrong object
    // without any error.
    Ormel::Material* textMaterial = static_cast<Ormel::Material*>(fontAssets.back());

    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);
    Ormel::GameObject* cameraObject = builder.Make("Text Camera", Vector3f(0.0f, 1.0f, -10.0f));
    auto* camera = builder.Add<Camera>(cameraObject, kClassCamera);
    auto* layer = builder.Add<GUILayer>(cameraObject, kClassGUILayer);
    if (camera == nullptr || layer == nullptr)
        return (error = builder.GetError(), false);
    camera->SetClearFlags(Camera::kSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0.1f, 0.12f, 0.22f, 1.0f));

    Ormel::GameObject* captionObject = builder.Make("Rich Caption", Vector3f(0.03f, 0.95f, 0.0f));
    auto* caption = builder.Add<GUIText>(captionObject, kClassGUIText);
    Ormel::GameObject* linesObject = builder.Make("Centred Lines", Vector3f(0.0f, 0.3f, 0.0f));
    auto* renderer = builder.Add<MeshRenderer>(linesObject, kClassMeshRenderer);
    auto* lines = builder.Add<TextMesh>(linesObject, kClassTextMesh);
    if (caption == nullptr || renderer == nullptr || lines == nullptr)
        return (error = builder.GetError(), false);
    caption->Reset();
    caption->SetRichText(true);
    caption->SetText("Plain <b>bold</b> <i>italic</i>\n<color=#ffa030>colour</color> <size=26>size</size> "
                     "<color=#60e0ff><b>both</b></color>");
    // The text mesh takes its glyph shapes from the font, while the renderer draws them with the
    // material holding the font's texture. The two must belong together, or the letters are cut
    // from the wrong picture.
    renderer->SetMaterialAt(textMaterial->GetInstanceID(), 0);
    lines->Reset();
    lines->SetFont(font->GetInstanceID());
    lines->SetAnchor(kTextAnchorMiddleCenter);
    lines->SetAlignment(kTextAlignmentCenter);
    lines->SetColor(ColorRGBA32(255, 240, 200, 255));
    lines->SetCharacterSize(1.2f);
    lines->SetText("one\nthe second line\nthree");
    if (builder.Failed())
        return (error = builder.GetError(), false);

    PlaceDemoLevelAssets(writer, made, files, fontAssets);
    return true;
}
} // namespace

// The variant for the built-in font's source file; everything it makes and appends is described by
// MakeDemoTextFontOfFile.
Font* MakeDemoTextFont(const char* name, MadeObjects& made, std::vector<Object*>& assets)
{
    return MakeDemoTextFontOfFile(name, kBuiltinFontSourceFile, "fonts-dejavu-core", made, assets);
}

// Makes a dynamic font with its texture, a text shader and a material joining them, registers all
// four with made and appends them to assets. What assets already holds is kept. On null nothing
// has been appended, and no reason is given, so the caller supplies its own message.
Font* MakeDemoTextFontOfFile(const char* name, const char* path, const char* package, MadeObjects& made,
                             std::vector<Object*>& assets)
{
    Texture2D* fontTexture = nullptr;
    Font* font = MakeDynamicFontOfFile(path, package, fontTexture);
    if (font == nullptr)
        return nullptr;
    // The font and its texture come from MakeDynamicFontOfFile and not from MakeObject, so they
    // are added by hand; the shader and material are registered by their own helpers.
    made.Add(font);
    made.Add(fontTexture);
    font->SetName(name);
    Shader* textShader = MakeShader("Demo/Text", DemoTextShaderText(), made);
    Ormel::Material* textMaterial = MakeMaterial("Demo Text", *textShader, made);
    textMaterial->GetWritableSavedProperties().m_TexEnvs[FastPropertyName("_MainTex")].texture = fontTexture;
    font->SetDefaultMaterial(textMaterial);
    // Callers rely on this order, with the material last. The list needs its explicit element type
    // because the four pointers have different types.
    for (Object* asset : std::initializer_list<Object*>{font, fontTexture, textShader, textMaterial})
        assets.push_back(asset);
    return font;
}

// Gives the rotation whose +z axis points along forward. The vector need not have length 1, but it
// must not be zero or parallel to up, since then no sideways axis exists; to look straight down,
// pass another up such as (0, 0, 1).
Quaternionf Facing(const Vector3f& forward, const Vector3f& up)
{
    Quaternionf rotation = Quaternionf::identity();
    LookRotation(forward, up, rotation);
    return rotation;
}

// The shader is set here, before the callers set colours and textures, so the properties they name
// are already declared. The material only refers to the shader, which must be listed among the
// level's assets as well.
Ormel::Material* MakeMaterial(const char* name, Shader& shader, MadeObjects& made)
{
    auto* material = static_cast<Ormel::Material*>(MakeObject(kClassMaterial, made));
    material->SetName(name);
    material->SetShader(&shader);
    return material;
}

// The name is needed in two places: in the shader text itself and on the object. They are not
// compared, so pass the one the text declares, as with "Demo/Sky" and SkyShaderText.
Shader* MakeShader(const char* name, const std::string& text, MadeObjects& made)
{
    auto* shader = static_cast<Shader*>(MakeObject(kClassShader, made));
    shader->SetScriptText(text);
    shader->SetName(name);
    return shader;
}

// The last step of a level, called once, when the list is complete: each call makes another
// preload list. No pointer may be null, because each is dereferenced, and an asset named twice
// would be listed and placed twice.
void PlaceDemoLevelAssets(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                          const std::vector<Object*>& assets)
{
    auto* preload = static_cast<PreloadData*>(MakeObject(kClassPreloadData, made));
    for (Object* asset : assets)
        preload->m_Assets.push_back(PPtr<Object>(asset));
    // The list goes into the file ahead of the assets it names, with its third argument given
    // explicitly; the assets leave that argument at its default.
    writer.Place(*preload, files.assets, 1);
    for (Object* asset : assets)
        writer.Place(*asset, files.assets);
}

// Gives one uncompressed RGBA image of four bytes a texel and leaves its contents to the caller,
// who writes them through GetRawImageData. After a failure the texture object stays registered
// with made, although null is returned.
Texture2D* MakeDemoTexture(const char* name, int width, int height, MadeObjects& made, std::string& error)
{
    auto* texture = static_cast<Texture2D*>(MakeObject(kClassTexture2D, made));
    texture->SetName(name);
    if (!texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1))
    {
        error = std::string("the texture ") + name + " cannot be made";
        return nullptr;
    }
    return texture;
}

// Both anchors are the same point, so the element does not stretch with its parent and the size
// delta is its actual size: 100 by 40 stays 100 by 40 in a parent of any size. The position is
// counted from that anchor point.
Ormel::GameObject* PlaceAnchoredUI(SceneBuilder& builder, const char* name, Ormel::GameObject* parent,
                                   Vector2f anchor, Vector2f position, Vector2f size)
{
    Ormel::GameObject* element = builder.MakeUI(name, parent);
    auto* rect = static_cast<UI::RectTransform*>(element->GetTransform());
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return element;
}

// Only the position is set; without a rotation the camera looks along +z, at the point (0, 1, 0)
// where the levels put their subject. Clear flags and background are left to the caller. On null
// the reason is in error, though the game object has already been placed.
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

// The coloured quad on a dark blue background, its camera's script "Demo.IntroMovie" playing the
// bundle's intro movie over the whole screen at its start: the movie's frames show over black
// while the player waits, and the quad after it.
bool PlaceIntroMovieDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                              std::string& error)
{
    ColouredQuad quad;
    Camera* camera = PlaceDemoCamera(writer, "Intro Camera", files.level, made, error);
    if (camera == nullptr || !PlaceColouredQuad(writer, made, files, quad, error))
        return false;
    camera->SetClearFlags(Camera::kSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0.1f, 0.1f, 0.2f, 1.0f));

    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);
    // The script has no fields to fill, so only its presence is checked; it acts by itself once
    // the level starts. Its script asset still has to follow the quad's assets in the list below.
    if (builder.Script<Demo::IntroMovie>(camera->GetGameObject(), "IntroMovie", "Demo") == nullptr)
        return (error = builder.GetError(), false);

    std::vector<Object*> assets = {quad.shader, quad.material, quad.mesh};
    assets.insert(assets.end(), builder.GetScripts().begin(), builder.GetScripts().end());
    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}

// Returns the canvas object, under which the caller builds its elements. The camera goes into
// files.level, but the canvas goes into the file the builder is set to, so SetFile with the same
// file must come before this call. The camera supplies the background that an overlay canvas does
// not clear itself.
Ormel::GameObject* PlaceRaycastOverlay(DataFileWriter& writer, SceneBuilder& builder, MadeObjects& made,
                                       const DemoLevelFiles& files, const char* name, std::string& error)
{
    Camera* camera = PlaceDemoCamera(writer, "Canvas Camera", files.level, made, error);
    if (camera == nullptr)
        return nullptr;
    camera->SetClearFlags(Camera::kSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0.1f, 0.12f, 0.16f, 1.0f));
    Ormel::GameObject* root = builder.MakeUI(name);
    UI::Canvas* canvas = builder.Add<UI::Canvas>(root, kClassCanvas);
    if (canvas != nullptr)
        canvas->SetRenderMode(UI::kCanvasScreenSpaceOverlay);
    // The raycaster is what lets touches find the elements of this canvas; it only gets to work
    // together with an event system, which PlaceTouchEventSystem adds.
    auto* raycaster = builder.EngineScript<OrmelEngine::UI::GraphicRaycaster>(root, "GraphicRaycaster", "OrmelEngine.UI");
    if (canvas == nullptr || raycaster == nullptr)
        return (error = builder.Failed() ? builder.GetError() : std::string("the overlay canvas cannot be made"),
                nullptr);
    return root;
}

// Both components go onto one object, the event system before the module that feeds it. The
// builder must already be set to the level file, since no file is passed here.
bool PlaceTouchEventSystem(SceneBuilder& builder, std::string& error)
{
    namespace ES = OrmelEngine::EventSystems;
    Ormel::GameObject* systemObject = builder.Make("EventSystem", Vector3f(0.0f, 0.0f, 0.0f));
    auto* system = builder.EngineScript<ES::EventSystem>(systemObject, "EventSystem", "OrmelEngine.EventSystems");
    auto* module = builder.EngineScript<ES::TouchInputModule>(systemObject, "TouchInputModule", "OrmelEngine.EventSystems");
    if (system == nullptr || module == nullptr)
        return (error = builder.Failed() ? builder.GetError() : std::string("the event system cannot be made"), false);
    return true;
}

// The list is built at the first call and lives until the program ends, so references and pointers
// into it stay valid.
const std::vector<DemoLevel>& GetDemoLevels()
{
    // A row's position decides its scene number in the demo folder, counted from 2: "Level1" is
    // scene 2 in "level2" with "sharedassets3.assets", "Lit" is scene 3. A row put in the middle
    // renumbers all that follow. The optional third value is the level that this one loads by name
    // and must match the name of another row, as "TestScene" and "MainUI" do.
    static const std::vector<DemoLevel> levels = {
        {"Level1", PlaceColouredQuadLevel},
        {"Lit", PlaceLitLevel},
        {"GUI", PlaceGUILevel},
        {"Overlay", PlaceOverlayLevel},
        {"Effects", PlaceEffectsLevel},
        {"Text layout demo", PlaceTextLayoutLevel},
        {"Deferred lights", PlaceDeferredLightsLevel},
        {"Canvas demo", PlaceCanvasDemoLevel},
        {"Canvas graphics demo", PlaceCanvasGraphicsDemoLevel},
        {"Canvas images demo", PlaceCanvasImagesDemoLevel},
        {"Legacy animation demo", PlaceLegacyAnimationLevel},
        {"Display demo", PlaceDisplayLevel},
        {"UI demo", PlaceUIDemoLevel},
        {"Particles demo", PlaceParticleLevel},
        {"GUI layout demo", PlaceGUILayoutDemoLevel},
        {"Canvas input demo", PlaceCanvasInputDemoLevel},
        {"Canvas layout demo", PlaceCanvasLayoutDemoLevel},
        {"UI atlas demo", PlaceUIAtlasDemoLevel},
        {"Legacy particles demo", PlaceLegacyParticleLevel},
        {"Canvas controls demo", PlaceCanvasControlsDemoLevel},
        {"Canvas scrolling demo", PlaceCanvasScrollingDemoLevel},
        {"Intro movie demo", PlaceIntroMovieDemoLevel},
        {"UI font demo", PlaceUIFontDemoLevel},
        {"Canvas text demo", PlaceCanvasTextDemoLevel},
        {"Terrain demo", PlaceTerrainDemoLevel},
        {"UI text demo", PlaceUITextDemoLevel},
        {"UI input demo", PlaceUIInputDemoLevel},
        {"Localization demo", PlaceLocalizationDemoLevel},
        {"UI events demo", PlaceUIEventsDemoLevel},
        {"UI delegates demo", PlaceUIDelegatesDemoLevel},
        {"Touch button demo", PlaceTouchButtonDemoLevel},
        {"UI values demo", PlaceUIValuesDemoLevel},
        {"UI buttons demo", PlaceUIButtonsDemoLevel},
        {"TestScene chooser", PlaceTestSceneChooserLevel, "TestScene"},
        {"TestScene", PlaceTestSceneLevel},
        {"UI scrolling demo", PlaceUIScrollingDemoLevel},
        {"UI tweens demo", PlaceUITweensDemoLevel},
        {"UI pop-up demo", PlaceUIPopupDemoLevel},
        {"UI inventory demo", PlaceUIInventoryDemoLevel},
        {"Swipe row demo", PlaceSwipeRowDemoLevel},
        {"UI extras demo", PlaceUIExtrasDemoLevel},
        {"Garage kart demo", PlaceGarageKartDemoLevel},
        {"Hub garage demo", PlaceHubGarageDemoLevel},
        {"Hub tournaments demo", PlaceHubTournamentsLevel},
        {"Hub characters demo", PlaceHubCharactersLevel},
        {"Customisation demo", PlaceCustomisationDemoLevel},
        {"Character panel demo", PlaceCharacterPanelDemoLevel},
        {"Energy demo", PlaceEnergyDemoLevel},
        {"Connection demo", PlaceConnectionDemoLevel},
        {"Name picker demo", PlaceNamePickerDemoLevel},
        {"Version demo", PlaceVersionDemoLevel},
        {"LogosScene", PlaceLogosSceneLevel, "MainUI"},
        {"MainUI", PlaceMainUILevel},
        {"Cups demo", PlaceCupsDemoLevel},
        {"Cups screen", PlaceCupsScreenLevel},
        {"InteractiveInterface", PlaceHubLevel},
        {"Trophies demo", PlaceTrophiesDemoLevel},
        {"Tournaments demo", PlaceTournamentsDemoLevel},
        {"Hub interface demo", PlaceHubInterfaceLevel},
        {"Animator demo", PlaceAnimatorLevel},
        {"Navigation demo", PlaceNavigationDemoLevel},
    };
    return levels;
}

// Compares whole names, upper and lower case included, and returns the first match, so a second
// row of the same name would never be found. The result points into the static list and must not
// be deleted; an unknown name gives null.
const DemoLevel* FindDemoLevel(const std::string& name)
{
    for (const DemoLevel& level : GetDemoLevels())
        if (name == level.name)
            return &level;
    return nullptr;
}
} // namespace databuilder

namespace databuilder
{
// Turns an existing object into a centred text, with the anchor in the middle so that the object's
// position is the centre of the text however many lines it has. On null the reason is in the
// builder. Font and material are only referred to and must be among the level's assets, the
// material being the one with this font's texture.
TextMesh* PlaceDemoTextMesh(SceneBuilder& builder, Ormel::GameObject* object, Font& font, Ormel::Material& material,
                            float size, ColorRGBA32 colour, const char* text)
{
    auto* renderer = builder.Add<MeshRenderer>(object, kClassMeshRenderer);
    auto* mesh = builder.Add<TextMesh>(object, kClassTextMesh);
    if (renderer == nullptr || mesh == nullptr)
        return nullptr;
    renderer->SetMaterialAt(material.GetInstanceID(), 0);
    // As for the other text components, Reset goes first so that it cannot undo the settings that
    // follow.
    mesh->Reset();
    mesh->SetFont(font.GetInstanceID());
    mesh->SetAnchor(kTextAnchorMiddleCenter);
    mesh->SetAlignment(kTextAlignmentCenter);
    mesh->SetColor(colour);
    mesh->SetCharacterSize(size);
    mesh->SetText(text);
    return mesh;
}
} // namespace databuilder
