/*
 * Reads bytes as a stored particle system and exercises it in stages: its curves and gradients are
 * evaluated, particles are emitted and stepped, and the system is written out and read back. Bytes
 * left after the system are taken as a renderer, which is drawn on a game object of its own from a
 * second read of the same input. Reading continues into evaluation even when the input was cut
 * short, with the outcome recorded in the report. The seed builder uses the same writing helper
 * and curve lists, so seeds and checks share one layout.
 */
#include "tests/fuzz/ParticleSystemHarness.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/MemoryCacheReader.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/RenderingCameraInterface.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"

namespace
{
typedef dynamic_array<uint8_t> ParticleBytes;

// Owns a system that belongs to no game object and deletes it at the end of the scope. It must not
// be copied, since both copies would delete the same object.
struct OwnedSystem
{
    OwnedSystem()
        : system(static_cast<ParticleSystem*>(
              CreateObjectOfClass(kClassParticleSystem, 0, kMemBaseObject, kCreateObjectDefault)))
    {
    }
    ~OwnedSystem() { DeleteObject(system); }
    ParticleSystem* system;
};

// The system's stored form, followed by the renderer's when one is given.
ParticleBytes WriteSystem(ParticleSystem& system, ParticleSystemRenderer* renderer = nullptr)
{
    // System and renderer go through one transfer, so the renderer's bytes begin exactly where the
    // system's end, which is how ReadSystem expects them. End closes the writer before the buffer
    // is handed back.
    ParticleBytes buffer;
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer transfer(kNoTransferFlags);
    transfer.GetCachedWriter().Begin(sink);
    system.TransferWrite(transfer);
    if (renderer != nullptr)
        renderer->TransferWrite(transfer);
    transfer.GetCachedWriter().End();
    return buffer;
}

// Reads the bytes as the system's stored form (and then the renderer's, when one is given);
// whether the read ran out of bounds, and where it ended.
bool ReadSystem(ParticleSystem& system, const uint8_t* data, size_t size, size_t* end = nullptr,
                ParticleSystemRenderer* renderer = nullptr)
{
    ParticleBytes buffer;
    buffer.assign(data, data + size);
    MemoryCacheReader source(buffer);
    BinaryReadTransfer transfer(kNoTransferFlags);
    transfer.GetCachedReader().Begin(source, 0, buffer.size());
    system.TransferRead(transfer);
    bool outOfBounds = transfer.IsOutOfBounds();
    // When the system itself ran past the end, there is nothing left for the renderer, which is
    // then neither read nor checked and keeps the values it had.
    if (renderer != nullptr && !outOfBounds)
    {
        renderer->TransferRead(transfer);
        renderer->CheckConsistency();
    }
    outOfBounds = outOfBounds || transfer.IsOutOfBounds();
    // The end position is handed out even after a read out of bounds, so a caller that needs a
    // whole read must look at the return value too.
    const size_t at = transfer.GetCachedReader().End();
    if (end != nullptr)
        *end = at;
    return outOfBounds;
}

// The device the stored renderers draw on: it keeps no calls.
RecordingGfxDevice& ParticleFuzzDevice()
{
    // Made on the first call and never deleted, so one device serves all inputs of the process.
    // With calls not kept, a long fuzzing run does not pile up recorded draws.
    static RecordingGfxDevice* device = [] {
        RecordingGfxDevice* made = new RecordingGfxDevice();
        made->SetCallKeeping(RecordingGfxDevice::kKeepNoCalls);
        return made;
    }();
    return *device;
}

// A perspective camera at the origin looking along +z.
class ParticleFuzzCamera : public IRenderingCamera
{
public:
    bool GetRenderingCameraMatrices(Matrix4x4f& worldToCamera, Matrix4x4f& cameraToWorld) const override
    {
        // Flipping z is its own inverse, so one matrix serves both directions: a world point (0,
        // 0, 5) lies at (0, 0, -5) in camera space, and the same matrix takes it back.
        Matrix4x4SetIdentity(worldToCamera);
        worldToCamera.m_Data[10] = -1.0f;
        cameraToWorld = worldToCamera;
        return true;
    }
    bool GetRenderingCameraView(RenderingCameraView& view) const override
    {
        view.nearClip = 0.3f;
        view.nearPlaneWidth = 0.46f;
        view.velocity = Vector3f(1.0f, 0.0f, 0.0f);
        return true;
    }
};

// The meshes a stored renderer's references stand for: by the low two bits of the stored
// identifier, the reference as stored (mostly dangling), a mesh of two sub-meshes, a strip and
// a triangle list.
struct ParticleFuzzMeshes
{
    ParticleFuzzMeshes()
    {
        const Vector3f corners[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
        // As a list, the six indices make the two triangles 0 1 2 and 2 1 3. The strip takes the
        // first four, 0 1 2 2, so its second triangle repeats a corner and has no area.
        const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
        for (int i = 0; i < 3; ++i)
        {
            meshes[i] = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
            meshes[i]->SetVertices(corners, 4);
            // Mesh 0 gets two sub-meshes, mesh 1 the strip and mesh 2 the list. Assign relies on
            // this order.
            meshes[i]->SetSubMeshCount(i == 0 ? 2 : 1, false);
            for (size_t s = 0; s < meshes[i]->GetSubMeshCount(); ++s)
                meshes[i]->SetTriangles(indices, i == 1 ? 4 : 6, s, i == 1 ? kPrimitiveTriangleStrip : kPrimitiveTriangles,
                                        Mesh::kIndices16Bit);
        }
    }
    ~ParticleFuzzMeshes()
    {
        for (Mesh* mesh : meshes)
            DeleteObject(mesh);
    }
    void Assign(ParticleSystemRenderer& renderer) const
    {
        for (int j = 0; j < ParticleSystemRenderer::kMaxMeshes; ++j)
        {
            // The cast to unsigned keeps negative identifiers well defined: -1 ends in the bits 11
            // and picks meshes[2], the list. An identifier such as 0x7F05 ends in 01 and picks
            // meshes[0], while 0x7F04 ends in 00 and leaves the reference as it was read.
            const InstanceID stored = renderer.GetMesh(j).GetInstanceID();
            const int which = (int)((uint32_t)stored & 3u);
            if (which != 0)
                renderer.SetMesh(j, PPtr<Mesh>(meshes[which - 1]));
        }
    }
    Mesh* meshes[3];
};

// The system on a game object with the renderer, both read from the bytes, drawn alone, in a
// run with itself and in every render mode's neighbour; a mesh it uses deleted at the end.
void DrawStoredRenderer(const uint8_t* data, size_t size, ParticleSystemFuzzReport& report)
{
    // Works on a new system and renderer rather than the ones already evaluated, because the
    // renderer needs a game object with a transform and its partner system beside it.
    Ormel::GameObject* gameObject = CreateGameObjectWithComponents("Fuzzed", "Transform", "ParticleSystemRenderer",
                                                                   "ParticleSystem", nullptr);
    if (gameObject == nullptr)
        return;
    auto* system = gameObject->QueryComponent<ParticleSystem>();
    auto* renderer = gameObject->QueryComponent<ParticleSystemRenderer>();
    // Declared at function scope, so the meshes are deleted after the game object whose renderer
    // refers to them has been destroyed.
    ParticleFuzzMeshes meshes;
    // Drawn whatever the read reached: what it did not reach keeps its defaults.
    ReadSystem(*system, data, size, nullptr, renderer);
    {
        // The references are replaced before the cache is rebuilt; in the other order the cache
        // would be built from the identifiers as stored.
        meshes.Assign(*renderer);
        renderer->RebuildMeshCache();
        // The device and camera in use are remembered and put back after drawing. The camera is a
        // local of this block, so leaving it set would keep a pointer to a dead object.
        GfxDevice* previousDevice = PeekGfxDevice();
        SetGfxDevice(&ParticleFuzzDevice());
        IRenderingCamera* previousCamera = GetIRenderingCamera();
        ParticleFuzzCamera camera;
        SetIRenderingCamera(&camera);
        // Emitting and stepping come before Render so that there can be particles to draw.
        system->Emit(8);
        system->GetRunState().playing = true;
        system->Update(0.1f);
        VertexChannelMap channels;
        for (int channel : {kShaderChannelVertex, kShaderChannelNormal, kShaderChannelColor, kShaderChannelTexCoord0,
                            kShaderChannelTangent})
            channels.Bind((ShaderChannel)channel, channel);
        renderer->Render(0, channels);
        // Both batch entries name the same renderer, which gives a run of two from a single stored
        // one.
        BatchInstanceData items[2];
        for (BatchInstanceData& item : items)
        {
            Matrix4x4SetIdentity(item.matrix);
            item.renderer = renderer;
            item.subMeshIndex = 0;
            item.transformType = 0;
        }
        ParticleSystemRenderer::RenderBatch(items, 2, channels);
        renderer->GetUpdatedTransformInfo();
        // Set once the draw calls have returned; it does not say that anything visible was
        // produced.
        report.rendererDrawn = true;
        SetIRenderingCamera(previousCamera);
        SetGfxDevice(previousDevice);
    }
    DestroyObjectHighLevel(gameObject);
}

// Collects pointers into the system's modules, valid as long as the system lives. The order
// matters to the "every_module" seed, which hands out curve states by position: moving an entry
// changes that seed's bytes.
std::vector<MinMaxCurve*> Curves(ParticleSystem& s)
{
    InitialModule& initial = s.GetInitialModule();
    return {&initial.startLifetime, &initial.startSpeed, &initial.startSize, &initial.startRotation,
            &s.GetEmissionModule().rate, &s.GetSizeModule().curve, &s.GetRotationModule().curve,
            &s.GetUVModule().frameOverTime, &s.GetVelocityModule().x, &s.GetVelocityModule().y,
            &s.GetVelocityModule().z, &s.GetForceModule().x, &s.GetForceModule().y, &s.GetForceModule().z,
            &s.GetClampVelocityModule().x, &s.GetClampVelocityModule().y, &s.GetClampVelocityModule().z,
            &s.GetClampVelocityModule().magnitude, &s.GetSizeBySpeedModule().curve,
            &s.GetRotationBySpeedModule().curve};
}

std::vector<MinMaxGradient*> Gradients(ParticleSystem& s)
{
    return {&s.GetInitialModule().startColor, &s.GetColorModule().gradient, &s.GetColorBySpeedModule().gradient};
}

// Adds 2 evaluations for each pair of time and random value, so seven times and three random
// values give 42 per curve, and 840 for the twenty curves. A pair counts as finite when both ways
// of evaluating gave a finite number. Other results are dropped, as those calls are made just to
// run them.
void EvaluateCurve(MinMaxCurve& curve, const std::vector<float>& times, ParticleSystemFuzzReport& report)
{
    for (float t : times)
        for (float r : {0.0f, 0.5f, 1.0f})
        {
            const float value = curve.Evaluate(t, r);
            const float general = curve.EvaluateCurves(t, r);
            report.finite += std::isfinite(value) && std::isfinite(general) ? 1 : 0;
            report.evaluations += 2;
        }
    curve.GetValueRange();
    curve.GetIntegralRange();
    curve.GetDoubleIntegralRange();
    // The segmented forms are built only for curves that say they fit them.
    if (curve.FitsSegmentedForm())
    {
        SegmentedPolynomialCurve maxForm, minForm;
        curve.BuildSegmentedForms(maxForm, minForm);
        for (SegmentedPolynomialCurve* form : {&maxForm, &minForm})
        {
            // Integrate and DoubleIntegrate work in place, so the copy is taken first; otherwise
            // the second integration would start from an already integrated form.
            SegmentedPolynomialCurve twice = *form;
            form->Integrate();
            twice.DoubleIntegrate();
            for (float t : times)
            {
                form->EvaluateIntegral(t);
                twice.EvaluateDoubleIntegral(t);
            }
        }
    }
    // Copies again, so that the curve's own fast forms stay usable for Evaluate. The maximum form
    // is integrated once and the minimum form twice.
    TwoSegmentCurve integral = curve.maxFast;
    TwoSegmentCurve twice = curve.minFast;
    integral.Integrate();
    twice.DoubleIntegrate();
    for (float t : times)
    {
        integral.EvaluateIntegral(t);
        twice.EvaluateDoubleIntegral(t);
    }
    // Rebuilt as a module check does.
    curve.RebuildTwoSegmentForms();
    // Uses the first time, so the list must not be empty.
    curve.Evaluate(times[0], 0.25f);
}

// Runs both the direct path, with a float time, and the precomputed path, with the time turned to
// fixed point, so NaN and infinity go through that conversion too. The random byte is tried at
// both ends and in the middle. The colours are not compared with each other.
void EvaluateGradient(const MinMaxGradient& gradient, const std::vector<float>& times, ParticleSystemFuzzReport& report)
{
    PrecomputedGradient maxForm, minForm;
    gradient.BuildPrecomputed(maxForm, minForm);
    for (float t : times)
        for (uint32_t r8 : {0u, 128u, 255u})
        {
            gradient.Evaluate(t, r8);
            gradient.EvaluatePrecomputed(maxForm, minForm, GradientTimeToFixed(t), r8);
            report.evaluations += 2;
        }
}
} // namespace

// The steps share one system, so their order counts: curves and gradients are evaluated as first
// read, then particles are emitted and stepped, and what is written for the second read is the
// system after all of that.
ParticleSystemFuzzReport EvaluateParticleSystemInput(const uint8_t* data, size_t size)
{
    ParticleSystemFuzzReport report;
    OwnedSystem owned;
    ParticleSystem& system = *owned.system;
    // Where the system's stored form ends (StoredParticleSystemLength), from this read of it.
    size_t storedEnd = 0;
    report.outOfBounds = ReadSystem(system, data, size, &storedEnd);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // Besides ordinary times, the list holds one just below 1, one just above it, a negative one,
    // NaN and infinity, to reach the edges of the curve lookups.
    const std::vector<float> times = {0.0f, 0.5f, 0.99995f, 1.005f, -0.5f, nan, infinity};
    for (MinMaxCurve* curve : Curves(system))
        EvaluateCurve(*curve, times, report);
    for (MinMaxGradient* gradient : Gradients(system))
        EvaluateGradient(*gradient, times, report);
    system.CheckClosedFormCapable();
    int tilesX = 0, tilesY = 0;
    system.GetUVModule().GetNumTiles(tilesX, tilesY);

    // Bursts with the stored start values, stepped as a playing system is.
    system.GetParticles().EnableRotationalSpeed();
    system.Emit(8);
    system.GetRunState().playing = true;
    system.Update(0.1f);
    report.particles = system.GetParticleCount();

    // Written as read and checked, it reads back whole.
    const ParticleBytes written = WriteSystem(system);
    OwnedSystem reread;
    size_t end = 0;
    const bool rereadOutOfBounds = ReadSystem(*reread.system, written.data(), written.size(), &end);
    // Both conditions are needed: a read that stops too early stays in bounds, and just the end
    // position shows that bytes were left over.
    report.rereadWhole = !rereadOutOfBounds && end == written.size();

    // The bytes after the system, when there are any: a renderer's stored form, drawn with the
    // system.
    if (storedEnd < size)
        DrawStoredRenderer(data, size, report);
    return report;
}

// The length follows from the contents, so it is found by reading into a throwaway system. Running
// out of bounds is not reported here; the result is then simply where the reader ended. The corpus
// test starts changing bytes at this offset.
size_t StoredParticleSystemLength(const uint8_t* data, size_t size)
{
    OwnedSystem probe;
    size_t end = 0;
    ReadSystem(*probe.system, data, size, &end);
    return end;
}

// The order and the names carry meaning for the tests: the first seed is the one that gets cut in
// half, and the prefix "renderer_" marks seeds whose bytes go on past the system and must be
// drawn.
std::vector<std::pair<const char*, std::vector<uint8_t>>> ParticleSystemSeeds()
{
    auto bytesOf = [](ParticleSystem& system) {
        const ParticleBytes written = WriteSystem(system);
        return std::vector<uint8_t>(written.begin(), written.end());
    };
    auto keys = [](AnimationCurve& curve, std::initializer_list<Keyframe> list) {
        std::vector<Keyframe> all(list);
        curve.SetKeys(all.data(), all.size());
    };
    // Sets time, value and the two slopes; other fields of the key stay as constructed.
    auto key = [](float time, float value, float inSlope, float outSlope) {
        Keyframe k;
        k.time = time;
        k.value = value;
        k.inSlope = inSlope;
        k.outSlope = outSlope;
        return k;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    std::vector<std::pair<const char*, std::vector<uint8_t>>> seeds;

    {
        OwnedSystem plain;
        seeds.emplace_back("defaults", bytesOf(*plain.system));
    }
    {
        // Every module on, each curve in another state, gradients with keys.
        OwnedSystem all;
        ParticleSystem& s = *all.system;
        s.GetMainSettings().randomSeed = 3;
        s.GetMainSettings().moveWithTransform = false;
        ParticleSystemModule* modules[] = {&s.GetSizeModule(),          &s.GetRotationModule(),
                                           &s.GetColorModule(),         &s.GetUVModule(),
                                           &s.GetVelocityModule(),      &s.GetForceModule(),
                                           &s.GetExternalForcesModule(), &s.GetClampVelocityModule(),
                                           &s.GetSizeBySpeedModule(),   &s.GetRotationBySpeedModule(),
                                           &s.GetColorBySpeedModule(),  &s.GetCollisionModule(),
                                           &s.GetSubModule()};
        for (ParticleSystemModule* module : modules)
            module->SetEnabled(true);
        int state = 0;
        for (MinMaxCurve* curve : Curves(s))
        {
            // The states run through 0 to 3 in the order of Curves, so startSpeed at position 1
            // gets 1 and the size module's curve at position 5 gets 1 again. The counter goes on
            // into the gradients, which start at 20 and so get 0, 1 and 2.
            curve->minMaxState = (int16_t)(state++ % 4);
            // The maximum curve has two segments and the minimum three, so the two halves of a
            // pair differ in length.
            keys(curve->maxCurve, {key(0, 1, 0, 2), key(0.5f, 3, -1, -1), key(1, 0.5f, 0, 0)});
            keys(curve->minCurve, {key(0, 0, 0, 0), key(0.3f, 1, 1, 1), key(0.6f, 0, 0, 0), key(1, 2, 0, 0)});
        }
        // Overrides the state 0 that the loop gave to the first curve, so the lifetime is read
        // from its keys.
        s.GetInitialModule().startLifetime.minMaxState = kMinMaxCurve;
        for (MinMaxGradient* gradient : Gradients(s))
        {
            gradient->minMaxState = (int16_t)(state++ % 4);
            gradient->maxGradient.m_NumColorKeys = 3;
            gradient->maxGradient.m_Keys[2] = ColorRGBA32(10, 20, 30, 40);
            // Colour times are 16-bit fractions of the whole: 30000 of 65535 is about 0.46, and
            // 65535 is the end.
            gradient->maxGradient.m_ColorTimes[1] = 30000;
            gradient->maxGradient.m_ColorTimes[2] = 65535;
            gradient->minColor = ColorRGBA32(0, 0, 0, 0);
        }
        s.GetEmissionModule().m_BurstCount = 4;
        s.GetUVModule().tilesX = 3;
        s.GetUVModule().tilesY = 2;
        s.GetCollisionModule().type = CollisionModule::kWorldCollision;
        s.GetCollisionModule().quality = 2;
        s.GetColorBySpeedModule().range = Vector2f(1, 4);
        seeds.emplace_back("every_module", bytesOf(s));
    }
    {
        // Values that are not numbers or infinite, states out of range, many keys.
        OwnedSystem damaged;
        ParticleSystem& s = *damaged.system;
        s.GetMainSettings().lengthInSec = nan;
        s.GetMainSettings().speed = infinity;
        s.GetInitialModule().startLifetime.scalar = nan;
        // The states 9 and -1 lie on either side of the range 0 to 3 used in the seed above.
        s.GetInitialModule().startSize.minMaxState = 9;
        s.GetInitialModule().startSpeed.minMaxState = -1;
        s.GetInitialModule().startRotation.minMaxState = kMinMaxRandomBetweenCurves;
        // The damage covers a key's time, its value and its slopes, one key after another. The
        // state set just before selects random values between curves, so the damaged keys are
        // among those evaluated.
        keys(s.GetInitialModule().startRotation.maxCurve,
             {key(nan, 1, 0, 0), key(0.5f, nan, infinity, nan), key(1, 2, -infinity, 0)});
        s.GetInitialModule().startColor.minMaxState = kMinMaxOneGradient;
        s.GetInitialModule().startColor.maxGradient.m_NumColorKeys = 8;
        s.GetInitialModule().startColor.maxGradient.m_ColorTimes[5] = 100;
        // Lower than the 8 particles the harness emits, so the emission asks for more than the
        // limit.
        s.GetInitialModule().maxNumParticles = 5;
        MinMaxCurve& rate = s.GetEmissionModule().rate;
        rate.minMaxState = kMinMaxCurve;
        std::vector<Keyframe> many;
        // Forty keys spread evenly from 0 to 39 / 39 = 1, with values repeating 0, 1, 2.
        for (int i = 0; i < 40; ++i)
            many.push_back(key((float)i / 39.0f, (float)(i % 3), 1, -1));
        rate.maxCurve.SetKeys(many.data(), many.size());
        s.GetShapeModule().type = 40;
        s.GetUVModule().cycles = 1e30f;
        s.GetUVModule().tilesY = -7;
        s.GetUVModule().rowIndex = 1 << 30;
        s.GetSizeBySpeedModule().range = Vector2f(nan, 1);
        seeds.emplace_back("damaged_values", bytesOf(s));
    }
    {
        // Systems followed by renderers: stretched, mesh and an out-of-range mode, sorted, with
        // references standing for a dangling mesh, two sub-meshes, a strip and a list (the other
        // quad modes are a byte away).
        const int modes[] = {1, 4, 7};
        for (size_t m = 0; m < sizeof(modes) / sizeof(modes[0]); ++m)
        {
            const int mode = modes[m];
            Ormel::GameObject* gameObject = CreateGameObjectWithComponents(
                "Seed", "Transform", "ParticleSystemRenderer", "ParticleSystem", nullptr);
            auto* s = gameObject->QueryComponent<ParticleSystem>();
            auto* renderer = gameObject->QueryComponent<ParticleSystemRenderer>();
            s->GetColorModule().SetEnabled(true);
            s->GetSizeModule().SetEnabled(true);
            s->GetUVModule().SetEnabled(true);
            s->GetUVModule().tilesX = 4;
            s->GetUVModule().tilesY = 4;
            // The mode also varies the other settings: modes 1, 4 and 7 give animation types 1, 0
            // and 1 and sort modes 1, 0 and 3.
            s->GetUVModule().animationType = mode % 2;
            renderer->SetRenderMode((ParticleSystemRenderer::RenderMode)mode);
            renderer->SetSortMode(mode % 4);
            renderer->SetVelocityScale(0.5f);
            // The base and 4 * j leave the low two bits clear, so (j + mode) % 4 alone decides
            // which mesh ParticleFuzzMeshes puts in. In mode 1, slot 0 stores 0x7F01 for the mesh
            // of two sub-meshes and slot 1 stores 0x7F06 for the strip.
            for (int j = 0; j < ParticleSystemRenderer::kMaxMeshes; ++j)
                renderer->SetMesh(j, PPtr<Mesh>::FromInstanceID((InstanceID)(0x7F00 + 4 * j + (j + mode) % 4)));
            const ParticleBytes written = WriteSystem(*s, renderer);
            static const char* const names[] = {"renderer_stretched", "renderer_mesh", "renderer_mode_7"};
            seeds.emplace_back(names[m], std::vector<uint8_t>(written.begin(), written.end()));
            // The bytes were copied into the seed above, so the object can go before the next
            // round makes its own.
            DestroyObjectHighLevel(gameObject);
        }
    }
    return seeds;
}
