// The level "Particles demo": a seeded cone of sparks rising before a dark background, tinted
// from pale yellow to a transparent red and growing over their life, each running through the
// four tiles of a 2 x 2 sheet (a disc, a ring, a square and a cross). The level "Legacy
// particles demo": the legacy emitter, animator, world collider and renderer with the same sheet,
// embers falling onto a floor and bouncing off it.
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Particles/ParticleRenderer.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/WorldParticleCollider.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/ParticleShader.h"
#include "tools/databuilder/UnlitColorShader.h"

namespace databuilder
{
namespace
{
// 64 x 64 texels, four tiles of 32: a disc (top left), a ring (top right), a square (bottom
// left) and a cross (bottom right), white on transparent. Rows are stored from the bottom.
Texture2D* MakeSheet(MadeObjects& made, std::string& error)
{
    // Changing either number also means changing the 2 x 2 tile counts that both levels give to
    // their particles.
    const int size = 64, tile = 32;
    auto* texture = static_cast<Texture2D*>(MakeObject(kClassTexture2D, made));
    texture->SetName("Spark Sheet");
    if (!texture->InitTexture(size, size, kTexFormatRGBA32, 0, 1))
    {
        error = "the spark sheet cannot be made";
        return nullptr;
    }
    // Fetched only after the texture has been initialised, which sets the size of the buffer: 64 x
    // 64 texels of four bytes, 16384 bytes in all.
    uint8_t* pixels = texture->GetRawImageData();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            // Rows count up from the bottom, so the tile row is flipped: y 63 gives 0 / 32 = 0,
            // the top row, and y 0 gives 63 / 32 = 1, the bottom row.
            const int column = x / tile, rowFromTop = (size - 1 - y) / tile;
            // Measures from texel centres, so each tile runs evenly from -0.96875 to 0.96875 and
            // the shapes come out symmetric.
            const float u = ((float)(x % tile) + 0.5f) / tile * 2.0f - 1.0f;
            const float v = ((float)(y % tile) + 0.5f) / tile * 2.0f - 1.0f;
            const float r = std::sqrt(u * u + v * v);
            bool on;
            // Every shape ends at 0.9 or less from its tile's middle along either axis, so the
            // outermost texels stay clear and filtering does not pull in a neighbouring tile.
            if (rowFromTop == 0)
                on = column == 0 ? r < 0.8f : (r > 0.5f && r < 0.85f);
            else
                on = column == 0 ? (std::fabs(u) < 0.6f && std::fabs(v) < 0.6f)
                                 : (std::fabs(u) < 0.2f || std::fabs(v) < 0.2f) && r < 0.9f;
            uint8_t* pixel = pixels + ((size_t)y * size + x) * 4;
            // The colour is white even where the alpha is 0, so that filtering across a shape's
            // edge blends white with white and leaves no dark rim.
            pixel[0] = pixel[1] = pixel[2] = 255;
            pixel[3] = on ? 255 : 0;
        }
    // Clamping keeps samples at the sheet's border from wrapping round to the tiles on the
    // opposite side.
    texture->SetWrapMode(kTexWrapClamp);
    return texture;
}

// Makes the curve a straight line over the time 0 to 1. Both inner slopes equal the rise over that
// unit of time, which leaves the cubic between the keys no bend: from 0.6 to 1.6 the slope is 1,
// and time 0.25 gives 0.85.
void Linear(MinMaxCurve& curve, float from, float to)
{
    KeyframeTpl<float> keys[2];
    KeyframeInit(keys[0], from, 0.0f);
    KeyframeInit(keys[1], to, 1.0f);
    keys[0].outSlope = keys[1].inSlope = to - from;
    curve.maxCurve.SetKeys(keys, 2);
    curve.SetState(kMinMaxCurve);
    // Has to follow the setting of the keys, since the rebuilt forms are derived from them.
    curve.RebuildTwoSegmentForms();
}

// The particle shader with the spark sheet as its texture.
Ormel::Material* MakeSparkMaterial(const char* name, MadeObjects& made, std::vector<Object*>& assets,
                                   std::string& error)
{
    auto* shader = static_cast<Shader*>(MakeObject(kClassShader, made));
    shader->SetScriptText(kParticleShader);
    shader->SetName("Demo/Particle");
    // The sheet is the one step here that reports failure. The assets list is extended only after
    // it has succeeded, so a null return leaves that list as it was.
    Texture2D* sheet = MakeSheet(made, error);
    if (sheet == nullptr)
        return nullptr;
    auto* material = static_cast<Ormel::Material*>(MakeObject(kClassMaterial, made));
    material->SetName(name);
    material->SetShader(shader);
    material->SetTexture(FastPropertyName("_MainTex"), sheet);
    assets.insert(assets.end(), {shader, material, sheet});
    return material;
}

// A floor 8 wide and 6 deep whose top lies at height y: a quad drawn in grey, lighter towards
// the back, over a static box collider.
bool PlaceFloor(SceneBuilder& builder, float y, MadeObjects& made, std::vector<Object*>& assets, std::string& error)
{
    auto* shader = static_cast<Shader*>(MakeObject(kClassShader, made));
    shader->SetScriptText(kUnlitColorShader);
    shader->SetName("Demo/UnlitColor");
    auto* material = static_cast<Ormel::Material*>(MakeObject(kClassMaterial, made));
    material->SetName("Floor");
    material->SetShader(shader);
    // White, so that the material adds no tint and the grey comes from the vertex colours below.
    material->SetColor(FastPropertyName("_Color"), ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    auto* mesh = static_cast<Mesh*>(MakeObject(kClassMesh, made));
    mesh->SetName("Floor");
    // The corners lie at local height 0 and the floor object carries the height y. The first two
    // are the front edge at z -3, which gets the darker grey, and the last two the back edge.
    const Vector3f corners[4] = {{-4, 0, -3}, {4, 0, -3}, {4, 0, 3}, {-4, 0, 3}};
    const ColorRGBA32 near(60, 64, 80, 255), far(120, 124, 140, 255);
    const ColorRGBA32 colours[4] = {near, near, far, far};
    // Both triangles share the diagonal from corner 0 to corner 2 and are wound the same way, so
    // that both face up.
    const uint32_t triangles[6] = {0, 2, 1, 0, 3, 2};
    mesh->SetVertices(corners, 4);
    mesh->SetColors32(colours, 4);
    if (!mesh->SetTriangles(triangles, 6, 0, kPrimitiveTriangles, 0))
        return (error = "the floor's triangles cannot be set", false);
    // Comes after the vertices, from which the bounds are computed.
    mesh->RecalculateBounds();
    Ormel::GameObject* floor = builder.Make("Floor", Vector3f(0.0f, y, 0.0f));
    auto* filter = builder.Add<MeshFilter>(floor, kClassMeshFilter);
    auto* renderer = builder.Add<MeshRenderer>(floor, kClassMeshRenderer);
    auto* box = builder.Add<BoxCollider>(floor, kClassBoxCollider);
    if (filter == nullptr || renderer == nullptr || box == nullptr)
        return (error = builder.GetError(), false);
    filter->SetSharedMesh(mesh->GetInstanceID());
    renderer->SetMaterialAt(material->GetInstanceID(), 0);
    box->SetSize(Vector3f(8.0f, 1.0f, 6.0f));
    // The box is 1 thick and sunk by half of that, so its top meets the drawn quad: with y at -1.5
    // it fills -2.5 to -1.5. No rigid body is added, which is what makes it static.
    box->SetCenter(Vector3f(0.0f, -0.5f, 0.0f));
    assets.insert(assets.end(), {shader, material, mesh});
    return true;
}
} // namespace

// Builds the camera, then the spark material, then one object with the particle system, whose
// modules are set up in place. A failing step returns false with the error set, before the level's
// assets are placed.
bool PlaceParticleLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error)
{
    Camera* camera = PlaceDemoCamera(writer, "Particles Camera", files.level, made, error);
    if (camera == nullptr)
        return false;
    camera->SetClearFlags(Camera::kSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0.08f, 0.08f, 0.14f, 1.0f));
    std::vector<Object*> assets;
    Ormel::Material* material = MakeSparkMaterial("Sparks", made, assets, error);
    if (material == nullptr)
        return false;

    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);
    Ormel::GameObject* sparks = builder.Make("Sparks", Vector3f(0.0f, -1.5f, 0.0f));
    // The renderer first, so that the system finds it and adds none of its own.
    auto* renderer = builder.Add<ParticleSystemRenderer>(sparks, kClassParticleSystemRenderer);
    // Both components are checked together before either is used; the references to the settings
    // and modules taken below point into this system.
    auto* system = builder.Add<ParticleSystem>(sparks, kClassParticleSystem);
    if (renderer == nullptr || system == nullptr)
        return (error = builder.GetError(), false);
    // The cone opens upwards: the emitter's z turned onto the world's y.
    sparks->GetTransform()->SetLocalRotation(Quaternionf(-0.70710677f, 0.0f, 0.0f, 0.70710677f));
    renderer->SetMaterialAt(material->GetInstanceID(), 0);

    ParticleSystemMainSettings& settings = system->GetMainSettings();
    // A fixed seed makes the random choices repeat, so the level looks the same on each run.
    settings.randomSeed = 1234;
    settings.lengthInSec = 2.0f;
    InitialModule& initial = system->GetInitialModule();
    // A spark lives 2 seconds at speed 2.5 and so travels about 5 units, from y -1.5 to about 3.5
    // along the cone's axis. At 12 sparks a second, about 24 are alive at once.
    initial.startLifetime.SetScalar(2.0f);
    initial.startSpeed.SetScalar(2.5f);
    initial.startSize.SetScalar(1.0f);
    ShapeModule& shape = system->GetShapeModule();
    shape.type = ShapeModule::kCone;
    shape.angle = 20.0f;
    shape.radius = 0.3f;
    system->GetEmissionModule().rate.SetScalar(12.0f);
    // The rate's derived forms are rebuilt after its scalar has changed, as they would otherwise
    // still describe the old value.
    system->GetEmissionModule().rate.RebuildTwoSegmentForms();

    ColorModule& colour = system->GetColorModule();
    colour.SetEnabled(true);
    // Selects the single-gradient state, which is why only maxGradient is filled in.
    colour.gradient.minMaxState = kMinMaxOneGradient;
    Gradient& gradient = colour.gradient.maxGradient;
    gradient.m_Keys[0] = ColorRGBA32(255, 240, 150, 255);
    gradient.m_Keys[1] = ColorRGBA32(230, 60, 40, 0);
    // Key times are 16-bit fractions of the life, with 0 for birth and 65535 for death. Colour and
    // alpha have separate times and counts, so both are set; halfway through, the alpha is about
    // 127.
    gradient.m_ColorTimes[0] = gradient.m_AlphaTimes[0] = 0;
    gradient.m_ColorTimes[1] = gradient.m_AlphaTimes[1] = 65535;
    gradient.m_NumColorKeys = gradient.m_NumAlphaKeys = 2;
    SizeModule& size = system->GetSizeModule();
    size.SetEnabled(true);
    // Scales the start size of 1, so a spark grows from 0.6 to 1.6 and is 1.1 across at half its
    // life.
    Linear(size.curve, 0.6f, 1.6f);
    UVModule& uv = system->GetUVModule();
    uv.SetEnabled(true);
    // The tile counts must match the sheet. The frame curve runs once from 0 to 1 over the 2
    // second life, so each of the four tiles shows for about half a second.
    uv.tilesX = 2;
    uv.tilesY = 2;
    Linear(uv.frameOverTime, 0.0f, 1.0f);

    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}

// Same order as the level above, with the floor placed before the embers. The emitter stands at y
// 1.5 and the floor's top at -1.5, which leaves 3 units to fall.
bool PlaceLegacyParticleLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                              std::string& error)
{
    Camera* camera = PlaceDemoCamera(writer, "Legacy Particles Camera", files.level, made, error);
    if (camera == nullptr)
        return false;
    camera->SetClearFlags(Camera::kSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0.05f, 0.06f, 0.1f, 1.0f));
    std::vector<Object*> assets;
    Ormel::Material* material = MakeSparkMaterial("Embers", made, assets, error);
    if (material == nullptr)
        return false;

    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);
    if (!PlaceFloor(builder, -1.5f, made, assets, error))
        return false;
    Ormel::GameObject* embers = builder.Make("Embers", Vector3f(0.0f, 1.5f, 0.0f));
    // The old particle system is split over four components on one object: one emits, one
    // animates, one collides and one draws. All four are checked before any is set up.
    auto* emitter = builder.Add<EllipsoidParticleEmitter>(embers, kClassEllipsoidParticleEmitter);
    auto* animator = builder.Add<ParticleAnimator>(embers, kClassParticleAnimator);
    auto* collider = builder.Add<WorldParticleCollider>(embers, kClassWorldParticleCollider);
    auto* renderer = builder.Add<ParticleRenderer>(embers, kClassParticleRenderer);
    if (emitter == nullptr || animator == nullptr || collider == nullptr || renderer == nullptr)
        return (error = builder.GetError(), false);
    // A flat cloud above the floor's middle, thrown down and about.
    emitter->SetEllipsoid(Vector3f(1.5f, 0.2f, 1.0f));
    // With 30 to 40 embers a second living 2 to 3 seconds, roughly 60 to 120 are alive at once,
    // fewer when bounces shorten their lives.
    emitter->SetMinEmission(30.0f);
    emitter->SetMaxEmission(40.0f);
    emitter->SetMinEnergy(2.0f);
    emitter->SetMaxEnergy(3.0f);
    emitter->SetSizes(0.3f, 0.5f);
    // The middle argument adds no velocity of its own. Starting at 2 downwards with the force of 9
    // set below, an ember needs about 0.6 seconds for the 3 units, leaving out damping and the
    // random part, so it has time left to bounce.
    emitter->SetVelocities(Vector3f(0.0f, -2.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.5f, 1.0f, 1.0f));
    emitter->SetAngularVelocity(0.0f, 0.0f);
    // Falling, slowing a little, from pale yellow through orange to a fading red.
    animator->SetForces(Vector3f(0.0f, -9.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
    animator->SetDamping(0.9f);
    animator->SetAnimatesColor(true);
    const ColorRGBA32 colours[5] = {ColorRGBA32(255, 250, 180, 255), ColorRGBA32(255, 210, 90, 255),
                                    ColorRGBA32(255, 140, 40, 230), ColorRGBA32(230, 70, 30, 160),
                                    ColorRGBA32(160, 30, 20, 0)};
    // The five colours fill the animator's slots from birth to death. The alpha falls only from
    // the third on (255, 255, 230, 160, 0), so the embers stay solid at first and are gone at the
    // end.
    for (int i = 0; i < 5; ++i)
        animator->SetColor(i, colours[i]);
    // A factor below 1 makes each rebound slower than the impact: hitting at speed 5 gives about 3
    // upwards.
    collider->SetBounceFactor(0.6f);
    collider->SetCollisionEnergyLoss(0.2f);
    renderer->SetMaterialAt(material->GetInstanceID(), 0);
    // The same 2 x 2 grid as the sheet, run through once in an ember's life.
    renderer->SetUVAnimation(2, 2, 1.0f);

    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}
} // namespace databuilder
