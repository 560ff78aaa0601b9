// The script API of renderers, materials, trails, text meshes, particle systems, legacy emitters
// and audio over their least engine components: each call registered under its script name, null and destroyed receivers, the
// state each keeps and answers back (nothing is drawn, emitted or heard), and copies that keep
// the stored settings of their original.
#include <gtest/gtest.h>

#include <limits>

#include <cmath>
#include <set>
#include <string>

#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Graphics/TextMesh.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/TrailRenderer.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Audio/AudioSource.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "scriptapi/Particles/ParticleEmitter.h"
#include "scriptapi/Particles/ParticleSystem.h"
#include "support/InternalCallTexts.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "Runtime/Scene/CallDelayed.h"
#include "Runtime/Scene/Transform.h"
#include "tests/Runtime/Core/GameCode/GameCodeTestSupport.h"
#include "tests/scriptapi/Effects/EffectTestSupport.h"

using Ormel::Material;

namespace effecttest
{
using coretest::RaisedBy;
// Tests the script API of renderers, materials, text meshes, particles and audio against the
// native components behind it. Most tests make a native object, take its script object with Twin,
// change one side and read the other, so a value has to cross the binding to pass. Objects that
// script calls create themselves, such as material copies and instantiated game objects, have
// their ids added to m_Made. Failures are read as text through RaisedBy, which gives the
// exception's name and message, or an empty string when nothing was raised. The clip played at a
// point also needs a manual clock and a delayed call manager, which its test installs and removes
// itself.
const char* const kNullReference = "NullReferenceException: ";

TEST_F(EffectComponentTest, EveryCallIsRegisteredUnderItsScriptNameAndNullOrDestroyedReceiversRaise)
{
    // The texts follow the script declarations. An instance call leaves its receiver out, as in
    // AudioSource::Stop(), while the INTERNAL_CALL_ forms list it as their first argument, and an
    // ampersand marks an argument passed by reference.
    const std::set<std::string> expected = {
        "OrmelEngine.Renderer::get_enabled()",
        "OrmelEngine.Renderer::set_enabled(System.Boolean)",
        "OrmelEngine.Renderer::get_isVisible()",
        "OrmelEngine.Renderer::get_material()",
        "OrmelEngine.Renderer::set_material(OrmelEngine.Material)",
        "OrmelEngine.Renderer::get_sharedMaterial()",
        "OrmelEngine.Renderer::set_sharedMaterial(OrmelEngine.Material)",
        "OrmelEngine.Renderer::get_sharedMaterials()",
        "OrmelEngine.Renderer::set_sharedMaterials(OrmelEngine.Material[])",
        "OrmelEngine.Renderer::get_materials()",
        "OrmelEngine.Renderer::get_bounds()",
        "OrmelEngine.Renderer::get_sortingLayerID()",
        "OrmelEngine.Renderer::get_sortingOrder()",
        "OrmelEngine.Renderer::set_sortingOrder(System.Int32)",
        "OrmelEngine.TextMesh::get_text()",
        "OrmelEngine.TextMesh::set_text(System.String)",
        "OrmelEngine.TextMesh::set_font(OrmelEngine.Font)",
        "OrmelEngine.TextMesh::get_characterSize()",
        "OrmelEngine.TextMesh::set_characterSize(System.Single)",
        "OrmelEngine.TextMesh::set_richText(System.Boolean)",
        "OrmelEngine.TrailRenderer::get_time()",
        "OrmelEngine.TrailRenderer::set_time(System.Single)",
        "OrmelEngine.TrailRenderer::get_startWidth()",
        "OrmelEngine.TrailRenderer::set_startWidth(System.Single)",
        "OrmelEngine.TrailRenderer::get_endWidth()",
        "OrmelEngine.TrailRenderer::set_endWidth(System.Single)",
        "OrmelEngine.ParticleSystem::Internal_Play()",
        "OrmelEngine.ParticleSystem::Internal_Stop()",
        "OrmelEngine.ParticleSystem::INTERNAL_CALL_Emit(OrmelEngine.ParticleSystem,System.Int32)",
        "OrmelEngine.ParticleSystem::INTERNAL_set_startColor(OrmelEngine.Color&)",
        "OrmelEngine.ParticleSystem::get_isPlaying()",
        "OrmelEngine.ParticleSystem::get_enableEmission()",
        "OrmelEngine.ParticleSystem::set_enableEmission(System.Boolean)",
        "OrmelEngine.ParticleSystem::get_emissionRate()",
        "OrmelEngine.ParticleSystem::set_emissionRate(System.Single)",
        "OrmelEngine.ParticleEmitter::get_emit()",
        "OrmelEngine.ParticleEmitter::set_emit(System.Boolean)",
        "OrmelEngine.ParticleEmitter::get_minEnergy()",
        "OrmelEngine.ParticleEmitter::set_minEnergy(System.Single)",
        "OrmelEngine.ParticleEmitter::get_maxEnergy()",
        "OrmelEngine.ParticleEmitter::set_maxEnergy(System.Single)",
        "OrmelEngine.ParticleEmitter::get_minEmission()",
        "OrmelEngine.ParticleEmitter::get_maxEmission()",
        "OrmelEngine.ParticleEmitter::Emit2(System.Int32)",
        "OrmelEngine.ParticleEmitter::ClearParticles()",
        "OrmelEngine.AudioClip::get_length()",
        "OrmelEngine.AudioClip::get_samples()",
        "OrmelEngine.AudioClip::get_channels()",
        "OrmelEngine.AudioClip::Construct_Internal()",
        "OrmelEngine.AudioClip::Init_Internal(System.String,System.Int32,System.Int32,System.Int32,System.Boolean,System.Boolean)",
        "OrmelEngine.AudioClip::GetData(System.Single[],System.Int32)",
        "OrmelEngine.AudioClip::SetData(System.Single[],System.Int32)",
        "OrmelEngine.AudioSource::get_clip()",
        "OrmelEngine.AudioSource::set_clip(OrmelEngine.AudioClip)",
        "OrmelEngine.AudioSource::get_volume()",
        "OrmelEngine.AudioSource::set_volume(System.Single)",
        "OrmelEngine.AudioSource::get_pitch()",
        "OrmelEngine.AudioSource::set_pitch(System.Single)",
        "OrmelEngine.AudioSource::get_time()",
        "OrmelEngine.AudioSource::set_time(System.Single)",
        "OrmelEngine.AudioSource::get_isPlaying()",
        "OrmelEngine.AudioSource::Play(System.UInt64)",
        "OrmelEngine.AudioSource::PlayDelayed(System.Single)",
        "OrmelEngine.AudioSource::INTERNAL_CALL_Pause(OrmelEngine.AudioSource)",
        "OrmelEngine.AudioSource::Stop()",
        "OrmelEngine.AudioSource::PlayOneShot(OrmelEngine.AudioClip,System.Single)",
        "OrmelEngine.AudioSource::set_playOnAwake(System.Boolean)",
        "OrmelEngine.AudioSource::set_minDistance(System.Single)",
    };
    // The sets must be equal, so the test fails for a call missing from these classes and also for
    // a new one not yet in the list. A call added to one of the seven classes needs its text
    // above.
    EXPECT_EQ(ormel::support::DescribedInternalCalls(
                  {OrmelEngine::Renderer::StaticClass(), OrmelEngine::TrailRenderer::StaticClass(),
                   OrmelEngine::ParticleSystem::StaticClass(),
                   OrmelEngine::ParticleEmitter::StaticClass(), OrmelEngine::AudioClip::StaticClass(),
                   OrmelEngine::AudioSource::StaticClass(), OrmelEngine::TextMesh::StaticClass()}),
              expected);
    // Being described by a class is not enough: the text must also lead to a native function, or a
    // script's call would have no target.
    for (const std::string& text : expected)
        EXPECT_NE(brevix::ResolveInternalCall(text), nullptr) << text;

    // The script object is fetched while the native system still exists and kept past its
    // destruction, as a script holding a stale reference would.
    Ormel::GameObject* gone = Make(kClassParticleSystem);
    auto* goneSystem = Twin<OrmelEngine::ParticleSystem>(Native<ParticleSystem>(gone));
    DestroyObjectHighLevel(gone);
    // The hierarchy walk finds no system and raises; the single form raises from the binding.
    EXPECT_EQ(RaisedBy([&] { goneSystem->Play(true); }), kNullReference);
    EXPECT_EQ(RaisedBy([&] { goneSystem->Stop(false); }), kNullReference);
    // A null receiver reaches the call through its native function.
    using PlayOneShot = void (*)(OrmelEngine::AudioSource*, OrmelEngine::AudioClip*, float);
    // Calling a C++ member through a null pointer is undefined, so the native function is called
    // directly, with the receiver as its first argument.
    auto playOneShot = reinterpret_cast<PlayOneShot>(
        brevix::ResolveInternalCall("OrmelEngine.AudioSource::PlayOneShot(OrmelEngine.AudioClip,System.Single)"));
    EXPECT_EQ(RaisedBy([&] { playOneShot(nullptr, nullptr, 1.0f); }), kNullReference);
    Ormel::GameObject* trail = Make(kClassTrailRenderer);
    // The trail is alive but is no audio source. The call has to check the type of its receiver,
    // not just that there is one; otherwise it would treat the trail's memory as a source.
    auto* trailAsSource = reinterpret_cast<OrmelEngine::AudioSource*>(
        Twin<OrmelEngine::TrailRenderer>(Native<TrailRenderer>(trail)));
    EXPECT_EQ(RaisedBy([&] { trailAsSource->set_volume(0.5f); }), kNullReference);
}

TEST_F(EffectComponentTest, RenderersAndTrailsKeepWhatTheyAreSetToAndTheVisibilityTheRenderLoopGives)
{
    Ormel::GameObject* gameObject = Make(kClassTrailRenderer);
    auto* native = Native<TrailRenderer>(gameObject);
    auto* trail = Twin<OrmelEngine::TrailRenderer>(native);
    EXPECT_TRUE(trail->get_enabled());
    EXPECT_FALSE(trail->get_isVisible());
    // Stands in for the render loop. Scripts can only read visibility: the list of calls has
    // get_isVisible and no setter.
    native->SetVisibleInScene(true);
    EXPECT_TRUE(trail->get_isVisible());
    trail->set_enabled(false);
    EXPECT_FALSE(native->IsEnabled());
    trail->set_startWidth(0.25f);
    trail->set_endWidth(0.05f);
    trail->set_time(2.0f);
    // Exact comparison is right here, since the values are stored as given and not computed with.
    EXPECT_EQ(trail->get_startWidth(), 0.25f);
    EXPECT_EQ(trail->get_endWidth(), 0.05f);
    EXPECT_EQ(trail->get_time(), 2.0f);
    // Found as a renderer by the generic query.
    EXPECT_EQ(Twin<OrmelEngine::GameObject>(gameObject)->GetComponent<OrmelEngine::Renderer>(), trail);
}

TEST_F(EffectComponentTest, ARenderersOwnMaterialIsACopyMadeOnceThatNoOtherRendererShares)
{
    auto* shared = MakeAsset<Material>(kClassMaterial, "Marker");
    auto* shader = MakeAsset<Shader>(kClassShader, "Marker shader");
    shared->SetShader(shader);
    shared->SetColor(FastPropertyName("_Color"), ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f));
    auto* first = Native<TrailRenderer>(Make(kClassTrailRenderer));
    auto* second = Native<TrailRenderer>(Make(kClassTrailRenderer));
    // Both renderers hold the same material id in slot 0. That makes the last check of this part
    // meaningful: a copy made for the first must leave the second's slot alone.
    first->SetMaterialAt(shared->GetInstanceID(), 0);
    second->SetMaterialAt(shared->GetInstanceID(), 0);

    // The getter has a side effect: it copies the shared material, appends " (Instance)" to its
    // name and puts the copy's id into the renderer's slot 0, replacing the shared one.
    OrmelEngine::Material* own = Twin<OrmelEngine::TrailRenderer>(first)->get_material();
    ASSERT_NE(own, nullptr);
    auto* copy = static_cast<Material*>(PPtrToObject(own->GetInstanceID()));
    // The copy came from the getter and not from a helper of the fixture, so its id is recorded by
    // hand.
    m_Made.push_back(copy->GetInstanceID());
    EXPECT_NE(copy, shared);
    EXPECT_STREQ(copy->GetName(), "Marker (Instance)");
    EXPECT_EQ(copy->GetShaderPPtr(), PPtr<Shader>(shader));
    EXPECT_EQ(first->GetMaterialAt(0), copy->GetInstanceID());
    // A second read finds the renderer's own copy in the slot and returns it. Copying again would
    // lose changes made to the first copy.
    EXPECT_EQ(Twin<OrmelEngine::TrailRenderer>(first)->get_material(), own) << "asked again: the same copy";

    OrmelEngine::Color color = own->get_color();
    EXPECT_EQ(color.g, 0.4f);
    // The colour was returned by value, so this changes a local struct; the material follows with
    // set_color.
    color.a = 0.5f;
    own->set_color(color);
    // A name not set on this material before: the colour is stored under it and can be read back.
    own->SetColor(Text("_Tint"), OrmelEngine::Color{0.0f, 0.0f, 0.0f, 0.25f});
    EXPECT_EQ(copy->GetColor(FastPropertyName("_Color")).a, 0.5f);
    EXPECT_EQ(copy->GetColor(FastPropertyName("_Tint")).a, 0.25f);
    const OrmelEngine::Color never = own->GetColor(Text("_Emission"));
    EXPECT_TRUE(never.r == 0 && never.g == 0 && never.b == 0 && never.a == 0) << "a colour never set is (0, 0, 0, 0)";
    // Alpha went to 0.5 on the copy, while the original keeps the 1.0 it was given before copying.
    EXPECT_EQ(shared->GetColor(FastPropertyName("_Color")).a, 1.0f) << "the shared material is untouched";
    EXPECT_EQ(second->GetMaterialAt(0), shared->GetInstanceID());

    // A renderer without materials gets its own copy of the default material.
    auto* bare = Native<TrailRenderer>(Make(kClassTrailRenderer));
    // An empty slot list leaves nothing to copy from. The getter then adds a slot, taking the
    // count from 0 to 1, and fills it with a copy of the default material.
    bare->SetMaterialCount(0);
    OrmelEngine::Material* fallback = Twin<OrmelEngine::TrailRenderer>(bare)->get_material();
    ASSERT_NE(fallback, nullptr);
    m_Made.push_back(fallback->GetInstanceID());
    EXPECT_EQ(bare->GetMaterialCount(), 1);
    EXPECT_EQ(bare->GetMaterialAt(0), fallback->GetInstanceID());
    // Were this the default material itself, a colour set through one renderer would show on all
    // others that use it.
    EXPECT_NE(fallback->GetInstanceID(), Material::GetDefaultMaterial()->GetInstanceID());
}

TEST_F(EffectComponentTest, AMaterialKeepsFloatsAndTexturesByNameAndItsCopiesTakeThem)
{
    auto* shared = MakeAsset<Material>(kClassMaterial, "Gauge");
    auto* texture = MakeAsset<Texture2D>(kClassTexture2D, "Icon");
    auto* scriptTexture = Twin<OrmelEngine::Texture>(texture);
    auto* material = Twin<OrmelEngine::Material>(shared);
    // Reading a name that was not set gives 0 or null and raises nothing, so scripts may ask
    // before they set.
    EXPECT_EQ(material->GetFloat(Text("_Level")), 0.0f) << "a float never set";
    EXPECT_EQ(material->get_mainTexture(), nullptr) << "a texture never set";
    material->SetFloat(Text("_Level"), 0.75f);
    material->set_mainTexture(scriptTexture);
    EXPECT_EQ(shared->GetFloat(FastPropertyName("_Level")), 0.75f);
    // The main texture is no separate field: set_mainTexture stores under "_MainTex", where the
    // access by name finds it too.
    EXPECT_EQ(shared->GetTexture(FastPropertyName("_MainTex")), texture);
    EXPECT_EQ(material->GetTexture(Text("_MainTex")), scriptTexture);
    // Setting a property also marks the material as changed, which the native side can ask for.
    EXPECT_TRUE(shared->GetPropertiesChanged());

    auto* renderer = Native<TrailRenderer>(Make(kClassTrailRenderer));
    renderer->SetMaterialAt(shared->GetInstanceID(), 0);
    OrmelEngine::Material* own = Twin<OrmelEngine::TrailRenderer>(renderer)->get_material();
    m_Made.push_back(own->GetInstanceID());
    EXPECT_EQ(own->GetFloat(Text("_Level")), 0.75f);
    EXPECT_EQ(own->get_mainTexture(), scriptTexture);
    // Null is a valid texture and clears the entry. The changes go to the renderer's copy, so the
    // shared material still reads 0.75 afterwards.
    own->set_mainTexture(nullptr);
    own->SetFloat(Text("_Level"), 0.25f);
    EXPECT_EQ(own->get_mainTexture(), nullptr);
    EXPECT_EQ(material->GetFloat(Text("_Level")), 0.75f) << "the shared material is untouched";

    // Only a texture is one: a material handed in raises as a wrong argument.
    EXPECT_EQ(RaisedBy([&] { material->SetTexture(Text("_MainTex"), reinterpret_cast<OrmelEngine::Texture*>(own)); }),
              kNullReference);
    // A texture that is gone answers none.
    DestroyObjectHighLevel(texture);
    EXPECT_EQ(material->get_mainTexture(), nullptr);
}

TEST_F(EffectComponentTest, ATextMeshKeepsItsTextWhichCopiesTake)
{
    Ormel::GameObject* original = Make(kClassTextMesh);
    auto* text = Twin<OrmelEngine::TextMesh>(Native<TextMesh>(original));
    EXPECT_EQ(brevix::ToUtf8(text->get_text()), "");
    text->set_text(Text("12"));
    EXPECT_EQ(Native<TextMesh>(original)->GetText(), "12");
    // Instantiate is given the whole game object, so the text has to travel with the component's
    // stored settings rather than through a call to set_text.
    auto* copy = static_cast<OrmelEngine::GameObject*>(
        OrmelEngine::Object::Instantiate(Twin<OrmelEngine::GameObject>(original)));
    m_Made.push_back(copy->GetInstanceID());
    EXPECT_EQ(brevix::ToUtf8(copy->GetComponent<OrmelEngine::TextMesh>()->get_text()), "12");
    // Null is stored as the empty text, so reading it back gives an empty string and not null.
    text->set_text(nullptr);
    EXPECT_EQ(brevix::ToUtf8(text->get_text()), "");
    // The length is passed because a u16string built from the pointer alone would end at the nul
    // and hold one character instead of three.
    text->set_text(brevix::NewString(std::u16string(u"a\0b", 3)));
    EXPECT_EQ(text->get_text()->length, 3) << "an embedded nul is kept";

    text->set_characterSize(2.5f);
    EXPECT_EQ(Native<TextMesh>(original)->GetCharacterSize(), 2.5f);
    // Rich text is on until a script turns it off (a player's name shown as written).
    EXPECT_TRUE(Native<TextMesh>(original)->GetRichText());
    text->set_richText(false);
    EXPECT_FALSE(Native<TextMesh>(original)->GetRichText());
    text->set_richText(true);
    EXPECT_TRUE(Native<TextMesh>(original)->GetRichText());
    Object* font = CreateObjectOfClass(kClassFont, 0, kMemBaseObject, kCreateObjectDefault);
    m_Made.push_back(font->GetInstanceID());
    text->set_font(Twin<OrmelEngine::Font>(font));
    // The mesh keeps the font's instance id, not a pointer, and 0 stands for no font.
    EXPECT_EQ(Native<TextMesh>(original)->GetFontReference(), font->GetInstanceID());
    text->set_font(nullptr);
    EXPECT_EQ(Native<TextMesh>(original)->GetFontReference(), 0);
}

TEST_F(EffectComponentTest, AnAudioSourceKeepsItsClipSettingsAndPlayStateAndCountsItsOneShots)
{
    AudioClip* clip = MakeClip(2.0f);
    auto* scriptClip = Twin<OrmelEngine::AudioClip>(clip);
    auto* nativeSource = Native<AudioSource>(Make(kClassAudioSource));
    auto* source = Twin<OrmelEngine::AudioSource>(nativeSource);
    EXPECT_EQ(scriptClip->get_length(), 2.0f);

    // Without a clip nothing starts.
    source->Play();
    EXPECT_FALSE(source->get_isPlaying());
    source->set_clip(scriptClip);
    EXPECT_EQ(source->get_clip(), scriptClip);
    source->Play();
    EXPECT_TRUE(source->get_isPlaying());
    // Set while playing. This position is what Pause keeps and what Stop returns to further down.
    source->set_time(1.5f);
    source->Pause();
    EXPECT_FALSE(source->get_isPlaying());
    EXPECT_EQ(source->get_time(), 1.5f) << "a pause keeps the position";
    // A source that waits out its delay already counts as playing.
    source->PlayDelayed(0.25f);
    EXPECT_TRUE(source->get_isPlaying());
    EXPECT_EQ(nativeSource->GetPlayDelay(), 0.25f);
    // The argument of Play counts samples at 44100 a second, so 44100 is a delay of 1 second,
    // replacing the 0.25 from before.
    source->Play(44100);
    EXPECT_EQ(nativeSource->GetPlayDelay(), 1.0f);
    source->Stop();
    EXPECT_EQ(source->get_time(), 1.5f) << "the next play starts where the time was set";
    // Positions within the clip, volume within 0 to 1, pitch within -3 to 3.
    for (auto [time, kept] : {std::pair{5.0f, 2.0f}, std::pair{-1.0f, 0.0f}, std::pair{NAN, 0.0f}})
    {
        // The clip lasts 2 seconds, so 5 is cut to 2 and -1 raised to 0. NAN, which fails ordinary
        // comparisons with a bound, ends at 0 as well.
        source->set_time(time);
        EXPECT_EQ(source->get_time(), kept) << time;
    }
    source->set_volume(1.5f);
    EXPECT_EQ(source->get_volume(), 1.0f);
    source->set_volume(NAN);
    EXPECT_EQ(source->get_volume(), 1.0f);
    // A finite pitch out of range is clamped and kept. NaN and infinity are refused instead, as
    // the next test shows.
    source->set_pitch(-7.0f);
    EXPECT_EQ(source->get_pitch(), -3.0f);

    source->PlayOneShot(scriptClip, 0.4f);
    source->PlayOneShot(scriptClip);
    // A one-shot without a clip is dropped before it is recorded: the count stays at 2 and the
    // last volume is the default 1.0 of the call before, not 0.9.
    source->PlayOneShot(nullptr, 0.9f);
    EXPECT_EQ(nativeSource->GetOneShotCount(), 2);
    EXPECT_EQ(nativeSource->GetLastOneShotClip(), clip->GetInstanceID());
    EXPECT_EQ(nativeSource->GetLastOneShotVolume(), 1.0f);
}

TEST_F(EffectComponentTest, AudioScriptCallsRefuseWhatTheyCannotTakeAndSaySo)
{
    AudioClip* clip = MakeClip(0.01f);
    auto* scriptClip = Twin<OrmelEngine::AudioClip>(clip);
    Ormel::GameObject* holder = Make(kClassAudioSource);
    auto* nativeSource = Native<AudioSource>(holder);
    auto* source = Twin<OrmelEngine::AudioSource>(nativeSource);
    source->set_clip(scriptClip);
    {
        // Set to 0.5 first so that a refused value is visible. The recorder covers all three
        // calls, and two messages mean that the valid one logged nothing.
        LogRecorder log;
        source->set_pitch(0.5f);
        source->set_pitch(std::numeric_limits<float>::quiet_NaN());
        // Negative infinity is not clamped to -3 as -7 would be: the call is ignored, with a
        // message of its own.
        source->set_pitch(-std::numeric_limits<float>::infinity());
        EXPECT_EQ(source->get_pitch(), 0.5f) << "the pitch stays";
        ASSERT_EQ(log.Count(), 2u) << log.Texts();
        EXPECT_EQ(log.GetMessages()[0].text, "Attempt to set pitch to NaN value from script ignored!");
        EXPECT_EQ(log.GetMessages()[1].text, "Attempt to set pitch to infinite value from script ignored!");
        // The message carries the id of the native source, which ties it to the component that
        // caused it.
        EXPECT_EQ(log.GetMessages()[0].instanceID, nativeSource->GetInstanceID());
    }
    {
        // A fresh recorder, so the pitch messages are not counted. Play(0) stays silent; a delay
        // other than zero is what brings the deprecation message.
        LogRecorder log;
        source->Play(0);
        EXPECT_TRUE(log.Empty()) << log.Texts();
        source->Play(44100);
        EXPECT_EQ(log.CountContaining(
                      "Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!"),
                  1);
        // The call before left a delay of 1 second, so reading 0 shows that the negative value
        // replaced it.
        source->PlayDelayed(-1.0f);
        EXPECT_EQ(nativeSource->GetPlayDelay(), 0.0f) << "a negative delay plays at once";
    }
    // 480 frames of one channel.
    ASSERT_EQ(scriptClip->get_samples(), 480);
    EXPECT_EQ(scriptClip->get_channels(), 1);
    auto* data = brevix::NewArray<float>(4);
    for (int i = 0; i < 4; ++i)
        (*data)[i] = 0.5f;
    // Offsets count frames from 0, so 479 is the last valid one and 480, the length itself, is
    // already refused.
    EXPECT_EQ(RaisedBy([&] { scriptClip->SetData(data, 480); }),
              "ArgumentException: AudioClip.SetData failed; invalid offsetSamples");
    EXPECT_EQ(RaisedBy([&] { scriptClip->SetData(data, -1); }),
              "ArgumentException: AudioClip.SetData failed; invalid offsetSamples");
    // The offset is valid here, which leaves the empty array as the reason for the exception.
    EXPECT_EQ(RaisedBy([&] { scriptClip->SetData(brevix::NewArray<float>(0), 0); }),
              "ArgumentException: AudioClip.SetData failed; invalid data");
    // Four samples from 476 fill frames 476 to 479, the very end of the clip, so this is the last
    // offset at which the array fits whole.
    scriptClip->SetData(data, 476);
    auto* back = brevix::NewArray<float>(4);
    scriptClip->GetData(back, 476);
    EXPECT_EQ((*back)[3], 0.5f);

    // A destroyed clip plays nothing; a destroyed source raises.
    const int shots = nativeSource->GetOneShotCount();
    DestroyObjectHighLevel(clip);
    // The empty text means that nothing was raised. A dead clip is treated like a null one, while
    // a dead receiver, further down, raises.
    EXPECT_EQ(RaisedBy([&] { source->PlayOneShot(scriptClip, 1.0f); }), "");
    EXPECT_EQ(nativeSource->GetOneShotCount(), shots);
    DestroyObjectHighLevel(holder);
    EXPECT_EQ(RaisedBy([&] { source->Play(); }), kNullReference);
    EXPECT_EQ(RaisedBy([&] { source->set_minDistance(2.0f); }), kNullReference);
}

// A clip played at a point: its own game object, gone once the clip has played in game time.
TEST_F(EffectComponentTest, AClipPlayedAtAPointHasAGameObjectThereUntilItsLengthInGameTimeHasPassed)
{
    ManualClockTimeManager clock;
    clock->ResetTime();
    // The steps below go up to 1.9 seconds; a lower limit on the frame step would cut them and the
    // game time would fall short.
    clock->SetMaximumDeltaTime(10.0f);
    auto* calls =
        static_cast<DelayedCallManager*>(CreateObjectOfClass(kClassDelayedCallManager, 0, kMemManager, kCreateObjectDefault));
    // PlayClipAtPoint schedules the removal of its object with the manager in this slot, so it
    // must be in place before the call.
    SetManagerInContext(kDelayedCallManagerSlot, calls);
    SetIsWorldPlaying(true);
    // One frame, in the order that counts: the clock moves, the time manager takes up the new
    // time, and then the calls due by that time run. Running the calls before the update would
    // judge them by the previous frame's time.
    auto step = [&](double seconds) {
        clock.Advance(seconds);
        clock->Update();
        calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    };
    // Past the clock's first frames, whose lengths are fixed.
    for (int frame = 0; frame < 6; ++frame)
        step(1.0 / 30.0);
    clock->SetTimeScale(0.5f);
    AudioClip* clip = MakeClip(2.0f);
    const int before = calls->GetScheduledCallCount();
    OrmelEngine::AudioSource::PlayClipAtPoint(Twin<OrmelEngine::AudioClip>(clip), OrmelEngine::Vector3{1, 2, 3}, 0.5f);
    OrmelEngine::GameObject* shot = OrmelEngine::GameObject::Find(Text("One shot audio"));
    ASSERT_NE(shot, nullptr);
    // The id is kept because the object is going to be destroyed; looking it up later is valid
    // either way, unlike using the pointer.
    const InstanceID made = shot->GetInstanceID();
    auto* native = static_cast<Ormel::GameObject*>(PPtrToObject(made));
    m_Made.push_back(made);
    const Vector3f at = native->GetTransform()->GetWorldPosition();
    EXPECT_EQ(at.x, 1.0f);
    EXPECT_EQ(at.y, 2.0f);
    EXPECT_EQ(at.z, 3.0f);
    auto* source = Native<AudioSource>(native);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetClip(), clip->GetInstanceID());
    EXPECT_EQ(source->GetVolume(), 0.5f);
    EXPECT_TRUE(source->IsPlaying()) << "played at once";
    // One new call is the pending destruction of the object.
    EXPECT_EQ(calls->GetScheduledCallCount(), before + 1);
    // 2 s of clip at a time scale of 0.5: one second of game time, two of real time.
    step(1.9);
    // 1.9 real seconds at half speed are 0.95 of game time, short of the 1 second due. The next
    // step brings it to 1.05, past it.
    EXPECT_NE(FindObjectByInstanceID(made), nullptr);
    step(0.2);
    EXPECT_EQ(FindObjectByInstanceID(made), nullptr);

    // A null clip raises before anything is made.
    const int scheduled = calls->GetScheduledCallCount();
    // Cut to 22 characters, the length of the exception's name, so the message after it is not
    // compared.
    EXPECT_EQ(RaisedBy([] { OrmelEngine::AudioSource::PlayClipAtPoint(nullptr, OrmelEngine::Vector3{0, 0, 0}); })
                  .substr(0, 22),
              "NullReferenceException");
    EXPECT_EQ(OrmelEngine::GameObject::Find(Text("One shot audio")), nullptr) << "no orphan left behind";
    // No destruction was scheduled either, so the null clip was refused before any lasting change.
    EXPECT_EQ(calls->GetScheduledCallCount(), scheduled);

    // Undone in this order so that the slot no longer points to the manager by the time it is
    // deleted. The flag and the slot are global and would carry over into later tests.
    SetIsWorldPlaying(false);
    SetManagerInContext(kDelayedCallManagerSlot, nullptr);
    DeleteObject(calls);
}

TEST_F(EffectComponentTest, ACopyKeepsTheStoredSettingsOfItsOriginal)
{
    AudioClip* clip = MakeClip(3.0f);
    Ormel::GameObject* original = Make(kClassParticleSystem);
    // Particle system, trail and audio source share one game object, so a single Instantiate
    // covers the copying of three component types.
    ASSERT_NE(CreateAndAddComponent(*original, kClassTrailRenderer, nullptr), nullptr);
    ASSERT_NE(CreateAndAddComponent(*original, kClassAudioSource, nullptr), nullptr);
    // Set on the native side, without the script setters, so the test depends on the copying
    // alone.
    Native<ParticleSystem>(original)->SetEmissionRate(33.0f);
    Native<ParticleSystem>(original)->SetEmissionEnabled(false);
    Native<TrailRenderer>(original)->SetStartWidth(0.3f);
    Native<TrailRenderer>(original)->SetEndWidth(0.1f);
    Native<AudioSource>(original)->SetClip(clip->GetInstanceID());
    Native<AudioSource>(original)->SetVolume(0.6f);

    auto* copy = static_cast<OrmelEngine::GameObject*>(
        OrmelEngine::Object::Instantiate(Twin<OrmelEngine::GameObject>(original)));
    // Instantiate returns the script object; its instance id leads to the native copy, whose
    // components are then read directly.
    auto* copied = static_cast<Ormel::GameObject*>(PPtrToObject(copy->GetInstanceID()));
    m_Made.push_back(copied->GetInstanceID());
    EXPECT_EQ(Native<ParticleSystem>(copied)->GetEmissionRate(), 33.0f);
    EXPECT_FALSE(Native<ParticleSystem>(copied)->GetEmissionEnabled());
    EXPECT_EQ(Native<TrailRenderer>(copied)->GetStartWidth(), 0.3f);
    EXPECT_EQ(Native<TrailRenderer>(copied)->GetEndWidth(), 0.1f);
    // The copied source refers to the same clip by id: assets are shared between copies, not
    // duplicated.
    EXPECT_EQ(Native<AudioSource>(copied)->GetClip(), clip->GetInstanceID());
    EXPECT_EQ(Native<AudioSource>(copied)->GetVolume(), 0.6f);
}
} // namespace effecttest
