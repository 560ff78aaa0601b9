/*
 * Assembles the data folder of a demo racing game and writes it out as the last step: shared
 * assets, resource prefabs, the catalogue text and ten scenes. BuildRaceDataFolder drives it: it
 * registers tags and layers, places the managers, fills a RaceAssets through PlaceRaceAssets, then
 * points one SceneBuilder at file after file while the level builders draw on those assets.
 * Prefabs that are looked up by path go into the ResourceManager through ResourceList. The other
 * public functions give callers the same pieces one at a time, and tags have to be registered
 * before the prefabs that carry them are placed. Failure comes back as false or null, or is kept
 * in the builder until Failed() is asked.
 */
#include "tools/databuilder/RaceData.h"

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Brevix/BrevixManager.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TagManager.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/TrailRenderer.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "game/demo/RaceBoot.h"
#include "game/race/ItenSegment.h"
#include "game/race/LoadCircuit.h"
#include "game/race/PowerUpActive.h"
#include "game/race/PowerUpEffects.h"
#include "game/race/PowerUpItems.h"
#include "game/race/PowerUpLaunchers.h"
#include "game/race/SkidMarks.h"
#include "game/uikit/UIWidgets.h"
#include "scriptapi/Core/AnimationCurve.h"
#include "scriptapi/Graphics/Font.h"
#include "tools/databuilder/BuiltinShaders.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/HubLevel.h"
#include "tools/databuilder/RaceDataParts.h"
#include "tools/databuilder/UnlitColorShader.h"

namespace databuilder
{
namespace
{
const char* const kSharedAssets = "sharedassets0.assets";
// The last four are part identifiers, which PlacePart puts on the part prefabs. "C", "D" and "PU"
// go on the coins, the diamond and the item boxes.
const char* const kTags[] = {"CP", "OUT", "PU", "PUA", "C", "D", "RA", "RD", "RW", "WR", "RR",
                             "CHS-001", "CHS-002", "ESC-001", "WHL-001"};
// The parts the game's hub sells, besides the race's own.
const char* const kShopParts[] = {"CHS-004", "ESC-002", "WHL-004"};
// Each name is a stem for other names: "Kiwi" gives the prefab and catalogue line "Kiwi_Gameplay"
// and the voice-overs "Kiwi_Happy_Exclamation" and "Kiwi_Sad_Exclamation". Prefabs and catalogue
// are both built from this array, so they stay in step.
const char* const kDrivers[] = {"Pimbrook", "Kiwi", "Roo", "Zed", "Ami", "Bo"};
// The pictures are numbered from 0, so these are Loading0 to Loading5.
constexpr int kLoadingPictures = 6;
const char* const kHubLevel = "InteractiveInterface";
const char* const kHubInterfaceLevel = "Hub interface demo";

// The race's tags after the ones the process knows, and its layers.
void RegisterRaceVocabulary()
{
    uint32_t next = kFirstUserTag;
    for (const char* tag : kTags)
    {
        // A tag that is already known keeps its number, which makes a second call harmless: it
        // finds every tag and registers none.
        if (StringToTag(tag) >= 0)
            continue;
        // The number is not advanced after a registration. The tag just registered now has a name,
        // so this loop steps past it on the next round, as it does past numbers named elsewhere.
        while (TagToString(next)[0] != '\0')
            ++next;
        RegisterTag(next, tag);
    }
    // Layers have fixed numbers, unlike the tags. A layer that already has a name keeps it.
    const std::pair<uint32_t, const char*> layers[] = {{8, "Kart"}, {9, "Ground"}};
    for (const auto& [layer, name] : layers)
        if (LayerToLayerName((int)layer)[0] == '\0')
            RegisterLayer(layer, name);
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = (char)std::tolower((unsigned char)c);
    return text;
}

class ResourceList
{
public:
    // Only a reference is kept, so the manager has to outlive the list.
    explicit ResourceList(ResourceManager& manager) : m_Manager(manager) {}
    void Add(const std::string& path, Object* asset)
    {
        // The key is stored in lower case: "Moto/Parts/Chasis/CHS-001" is entered as
        // "moto/parts/chasis/chs-001". A lookup that compares keys exactly has to lower its path
        // too.
        m_Manager.m_Container.insert({Lower(path), PPtr<Object>(asset)});
    }

    TextAsset* AddStrings(SceneBuilder& builder, const char* language, const std::vector<StringEntry>& entries,
                          std::string& error)
    {
        return AddLanguageStrings(builder, m_Manager, language, entries, error);
    }

private:
    ResourceManager& m_Manager;
};

// A part prefab tagged with its identifier; a chassis brings its handlebar and its lights.
Ormel::GameObject* PlacePart(SceneBuilder& assets, ResourceList& resources, const std::string& path, const char* tag,
                             bool chassis)
{
    // The object is named after the last path element, so "Moto/Parts/Wheels/WHL-001_FR" gives
    // "WHL-001_FR". A path without a slash is used whole, since npos + 1 wraps round to 0.
    std::string name = path.substr(path.rfind('/') + 1);
    Ormel::GameObject* part = assets.Make(name.c_str(), Vector3f(0, 0, 0));
    // The tag is passed apart from the path because they can differ: the front and back wheels
    // have their own names but share the tag "WHL-001".
    SceneBuilder::Tag(part, tag);
    if (chassis)
    {
        assets.Make("manubrio", Vector3f(0.3f, 0.4f, -0.05f), part);
        assets.Make("light_vehicle", Vector3f(0, 0.2f, 0.9f), part)->SetActive(false);
    }
    resources.Add(path, part);
    return part;
}

Ormel::GameObject* PlaceDriver(SceneBuilder& assets, ResourceList& resources, const char* name)
{
    // The prefab's name is also the driver's line in the catalogue, so the suffix here and the one
    // in the catalogue text have to change together.
    std::string prefab = std::string(name) + "_Gameplay";
    Ormel::GameObject* driver = assets.Make(prefab.c_str(), Vector3f(0, 0, 0));
    assets.Add<Ormel::Component>(driver, kClassAnimation);
    assets.Make("MasterPivot", Vector3f(0, 0.5f, 0), driver);
    resources.Add("Charracters/" + prefab, driver);
    // The prefab is handed back so that the caller can hang more on it, as PlaceGameDriverPrefabs
    // does with the figure.
    return driver;
}

// The game's own drivers, each in the colour of its card in the hub's carousel.
struct GameDriver
{
    const char* name;
    ColorRGBA32 colour;
};
// Brannoc races only as a rival: a race's field draws four rivals from the drivers other than the
// player's, so the game has one more driver than its hub sells.
const GameDriver kGameDrivers[] = {{"Grusk", ColorRGBA32(153, 89, 204, 255)},
                                   {"Tobrin", ColorRGBA32(235, 140, 60, 255)},
                                   {"Lumarie", ColorRGBA32(80, 190, 100, 255)},
                                   {"Velisande", ColorRGBA32(70, 130, 230, 255)},
                                   {"Brannoc", ColorRGBA32(210, 60, 60, 255)}};

// A driver's figure, standing up its +z as the seat expects a driver's model: a body in its
// colour and a head over it, in vertex colours for the unlit shader.
Mesh* MakeDriverFigure(SceneBuilder& assets, const GameDriver& driver)
{
    std::vector<Vector3f> vertices;
    std::vector<ColorRGBA32> colours;
    std::vector<uint32_t> triangles;
    // Appends one box to the three lists: 24 vertices with their colours and 36 indices. Two calls
    // therefore give a mesh of 48 vertices and 24 triangles.
    const auto box = [&](Vector3f low, Vector3f high, ColorRGBA32 colour) {
        // The sides get three quarters of the colour, cut to whole numbers, so that the shape
        // reads without lighting: (153, 89, 204) becomes (114, 66, 153).
        const ColorRGBA32 side((uint8_t)(colour.r * 0.75f), (uint8_t)(colour.g * 0.75f), (uint8_t)(colour.b * 0.75f),
                               255);
        // Corners 0 to 3 go round the low z end and 4 to 7 go round the high z end in the same
        // order, so corner i + 4 lies straight above corner i.
        const Vector3f c[8] = {{low.x, low.y, low.z},  {high.x, low.y, low.z},  {high.x, high.y, low.z},
                               {low.x, high.y, low.z}, {low.x, low.y, high.z},  {high.x, low.y, high.z},
                               {high.x, high.y, high.z}, {low.x, high.y, high.z}};
        // Face 0 is the high z end, the top of a figure that stands along +z, and face 1 is the
        // bottom. In all six the corners run so that the right-hand rule points out of the box; a
        // face listed the other way round would be wound against the rest.
        const int faces[6][4] = {{4, 5, 6, 7}, {0, 3, 2, 1}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 4, 7, 3}, {1, 2, 6, 5}};
        for (int face = 0; face < 6; ++face)
        {
            // Taken before this face's corners are added, so the indices below count from its own
            // first vertex. Faces do not share vertices, because a corner of the top needs the
            // full colour there and the darker one on the sides.
            const uint32_t base = (uint32_t)vertices.size();
            for (int corner : faces[face])
            {
                vertices.push_back(c[corner]);
                colours.push_back(face == 0 ? colour : side);
            }
            // Splits the four corners into two triangles along the diagonal from corner 0 to
            // corner 2. With a base of 4 the indices are 4, 5, 6 and 4, 6, 7.
            for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
                triangles.push_back(base + i);
        }
    };
    box(Vector3f(-0.5f, -0.4f, 0.0f), Vector3f(0.5f, 0.4f, 1.7f), driver.colour);
    // The head starts at 1.7, where the body ends, and is narrower than it, which makes the whole
    // figure 2.4 tall.
    box(Vector3f(-0.35f, -0.35f, 1.7f), Vector3f(0.35f, 0.35f, 2.4f), ColorRGBA32(240, 200, 160, 255));
    auto* mesh = assets.Asset<Mesh>(kClassMesh, (std::string(driver.name) + " Figure").c_str());
    if (mesh == nullptr)
        return nullptr;
    // The vertices go in before the triangles, whose indices refer to them.
    mesh->SetVertices(vertices.data(), (uint32_t)vertices.size());
    mesh->SetColors32(colours.data(), (uint32_t)colours.size());
    if (!mesh->SetTriangles(triangles.data(), (uint32_t)triangles.size(), 0, kPrimitiveTriangles, 0))
    {
        assets.Fail(std::string("the triangles of ") + driver.name + "'s figure cannot be set");
        return nullptr;
    }
    // The bounds are worked out from the vertices, so this follows SetVertices; culling relies on
    // them.
    mesh->RecalculateBounds();
    return mesh;
}

// A particle effect prefab emitting `rate` a second.
Ormel::GameObject* PlaceEffect(SceneBuilder& assets, const char* name, float rate)
{
    Ormel::GameObject* effect = assets.Make(name, Vector3f(0, 0, 0));
    // The object carries two kinds of particle component. The rate goes to the ParticleSystem
    // alone, while the emitter is given only its range of particle energy.
    if (auto* particles = assets.Add<ParticleSystem>(effect, kClassParticleSystem))
        particles->SetEmissionRate(rate);
    if (auto* emitter = assets.Add<ParticleEmitter>(effect, kClassEllipsoidParticleEmitter))
    {
        emitter->SetMinEnergy(0.5f);
        emitter->SetMaxEnergy(1.0f);
    }
    return effect;
}

// A launcher whose effect starts on its own kart: the effect's prefab, then the launcher's.
template <class Launcher>
Ormel::GameObject* PlaceOwnEffectLauncher(SceneBuilder& assets, const char* name, const char* launcherClass,
                                          const char* effectClass)
{
    // The name serves both objects: "Shield" gives the effect "ShieldEffect" and the launcher
    // "Shield".
    Ormel::GameObject* effect = assets.Make((std::string(name) + "Effect").c_str(), Vector3f(0, 0, 0));
    assets.AddScript(effect, effectClass, "");
    Ormel::GameObject* launcher = assets.Make(name, Vector3f(0, 0, 0));
    auto* user = assets.Script<Launcher>(launcher, launcherClass);
    // The launcher's script field takes the script-side object of the effect, so the native
    // pointer goes through Twin first.
    if (user != nullptr)
        user->release = Twin<OrmelEngine::GameObject>(effect);
    return launcher;
}

// A pick-up on a layout's unit grid or alone: a trigger box of the size, tagged, with a
// component when one is named.
Ormel::GameObject* PlacePickUp(SceneBuilder& assets, const char* name, Vector3f at, Ormel::GameObject* parent,
                               const char* tag, const char* script)
{
    Ormel::GameObject* pickUp = assets.Make(name, at, parent);
    if (auto* box = assets.Add<BoxCollider>(pickUp, kClassBoxCollider))
    {
        box->SetSize(Vector3f(0.8f, 0.8f, 0.8f));
        box->SetIsTrigger(true);
        // The tag is set together with the collider, so a pick-up whose box could not be added
        // stays untagged.
        SceneBuilder::Tag(pickUp, tag);
    }
    if (script != nullptr)
        assets.AddScript(pickUp, script, "");
    return pickUp;
}

// The item segments' two layouts: four coins zigzagging along the lines, and three item boxes
// across the track.
void PlaceLayouts(SceneBuilder& assets, RaceAssets& race)
{
    race.coinLayout = assets.Make("CoinLine", Vector3f(0, 0, 0));
    // Even coins stand at x = -0.5 and odd ones at 0.5, four units apart in z: -6.5, -2.5, 1.5 and
    // 5.5.
    for (int i = 0; i < 4; ++i)
        PlacePickUp(assets, "Coin", Vector3f(i % 2 == 0 ? -0.5f : 0.5f, 0.6f, -6.5f + 4.0f * (float)i), race.coinLayout,
                    "C", nullptr);
    race.boxLayout = assets.Make("BoxRow", Vector3f(0, 0, 0));
    for (float x : {-1.5f, 0.5f, 1.5f})
        PlacePickUp(assets, "ItemBox", Vector3f(x, 0.8f, 0.5f), race.boxLayout, "PU", "PowerUpIten");
    for (Ormel::GameObject* layout : {race.coinLayout, race.boxLayout})
        if (auto* definition = assets.Script<Game::ItenSegmentDefinition>(layout, "ItenSegmentDefinition"))
            definition->rotate = true;
    // This coin has no parent and no layout: it is the prefab for coins placed singly.
    race.placedCoin = PlacePickUp(assets, "PlacedCoin", Vector3f(0, 0, 0), nullptr, "C", nullptr);
}

namespace racedata_detail
{
// A mono 8-bit WAV of a quiet sine: the demo's sounds, small enough for the data folder.
void GiveTone(AudioClip& clip, float seconds, int rate, float frequency)
{
    // One byte is one frame, as the sound is mono and 8-bit, so frames serves as the byte count in
    // the header too. 0.3 seconds at 8000 gives 2400.
    const uint32_t frames = (uint32_t)(seconds * (float)rate);
    std::string wav = "RIFF";
    // Writes the low bytes of a value, lowest first, as WAV requires: put(22050, 4) adds 22 56 00
    // 00 in hex. The shift binds tighter than the mask, so each byte is shifted down and then cut
    // out.
    auto put = [&wav](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wav += (char)(value >> (8 * i) & 0xFF);
    };
    // The RIFF size leaves out its own eight-byte start, so it is the 44 header bytes less 8, plus
    // the samples: 2436 for 2400 frames.
    put(36 + frames, 4);
    wav += "WAVEfmt ";
    // The format block in the order the standard fixes: its length 16, PCM, one channel, the
    // sample rate, bytes a second, bytes a frame and bits a sample. With one byte a frame, bytes a
    // second equals the rate, which is why the rate appears twice.
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put((uint32_t)rate, 4);
    put((uint32_t)rate, 4);
    put(1, 2);
    put(8, 2);
    wav += "data";
    put(frames, 4);
    // 8-bit WAV samples are unsigned with silence at 128, so a swing of 25 keeps them between 103
    // and 153, far from either end of a byte.
    for (uint32_t i = 0; i < frames; ++i)
        wav += (char)(uint8_t)(128 + (int)std::lround(25.0 * std::sin(6.283185307 * frequency * i / rate)));
    clip.SetType(kFmodSoundTypeWav);
    clip.SetStreamMode(AudioClip::kDecompressOnLoad);
    clip.SetAudioData(reinterpret_cast<const uint8_t*>(wav.data()), wav.size());
}
} // namespace racedata_detail

// The shared assets: sounds, the catalogue, the skid piece, the effects,
// the launchers, the diamond and the pick-ups' layouts; the resources: parts, drivers, pictures
// and music.
bool PlaceRaceAssets(SceneBuilder& assets, ResourceList& resources, RaceAssets& race)
{
    race.clip = assets.Asset<AudioClip>(kClassAudioClip, "Blip");
    race.music = assets.Asset<AudioClip>(kClassAudioClip, "DemoMusic");
    race.catalogue = assets.Asset<TextAsset>(kClassTextAsset, "Catalogue");
    // The three are dereferenced below, so a missing one ends the work here.
    if (race.clip == nullptr || race.music == nullptr || race.catalogue == nullptr)
        return false;
    racedata_detail::GiveTone(*race.clip, 0.5f, 22050, 880.0f);
    // The low rate keeps a minute of music to 480000 bytes of samples. 220 Hz over 60 seconds is
    // 13200 whole cycles, so the end of the wave meets its start.
    racedata_detail::GiveTone(*race.music, 60.0f, 8000, 220.0f);
    resources.Add("Music/Demo", race.music);

    // A "." closes each of the three part sections, chassis, exhaust and wheels, and the drivers
    // follow them. The parts named here are the ones whose prefabs are placed further down.
    std::string catalogue = "CHS-001\nCHS-002\n.\nESC-001\n.\nWHL-001\n.\n";
    for (const char* driver : kDrivers)
        catalogue += std::string(driver) + "_Gameplay\n";
    race.catalogue->SetScriptText(catalogue);

    race.skid = assets.Make("Skid", Vector3f(0, 0, 0));
    auto* trail = assets.Add<TrailRenderer>(race.skid, kClassTrailRenderer);
    auto* mark = assets.Script<Game::Skidmark>(race.skid, "Skidmark");
    if (trail == nullptr || mark == nullptr)
        return false;
    trail->SetTime(2.0f);
    mark->trail = Twin<OrmelEngine::TrailRenderer>(trail);

    // The pairs are pushed in this order, so Asphalt becomes effect 0 and Rocks effect 6. A new
    // effect put in the middle would shift the index of those after it.
    const std::pair<const char*, float> effects[] = {{"Asphalt", 10}, {"Dirt", 20}, {"Wood", 30},
                                                     {"Water", 40},   {"Coin", 50}, {"Diamond", 50},
                                                     {"Rocks", 50}};
    for (const auto& [name, rate] : effects)
        race.effects.push_back(PlaceEffect(assets, name, rate));

    // Number 0, the turbo: the launcher carries its own running effect.
    Ormel::GameObject* turbo = assets.Make("TurboLauncher", Vector3f(0, 0, 0));
    assets.AddScript(turbo, "PowerUpActive", "");
    assets.AddScript(turbo, "TurboPUUser", "");
    race.powerUps.push_back(turbo);
    // The position in powerUps is the power-up's number: after the turbo at 0, the shield is 1 and
    // the doubler 2.
    race.powerUps.push_back(PlaceOwnEffectLauncher<Game::ShieldPUUser>(assets, "Shield", "ShieldPUUser", "ShieldActive"));
    race.powerUps.push_back(PlaceOwnEffectLauncher<Game::DoublePUUser>(assets, "Doubler", "DoublePUUser", "DoubleActive"));

    race.diamond = assets.Make("Diamond", Vector3f(0, 0, 0));
    // Built by hand and not through PlacePickUp, so the box keeps its default size and the diamond
    // gets no item script.
    if (auto* box = assets.Add<BoxCollider>(race.diamond, kClassBoxCollider))
    {
        box->SetIsTrigger(true);
        SceneBuilder::Tag(race.diamond, "D");
    }

    PlaceLayouts(assets, race);

    PlacePart(assets, resources, "Moto/Parts/Chasis/CHS-001", "CHS-001", true);
    PlacePart(assets, resources, "Moto/Parts/Chasis/CHS-002", "CHS-002", true);
    PlacePart(assets, resources, "Moto/Parts/Escape/ESC-001", "ESC-001", false);
    // A wheel part is two prefabs, _FR and _BK, under one tag and one catalogue line.
    PlacePart(assets, resources, "Moto/Parts/Wheels/WHL-001_FR", "WHL-001", false);
    PlacePart(assets, resources, "Moto/Parts/Wheels/WHL-001_BK", "WHL-001", false);
    for (const char* driver : kDrivers)
    {
        PlaceDriver(assets, resources, driver);
        // The HUD's voice-overs at the finish.
        for (const char* mood : {"_Happy_Exclamation", "_Sad_Exclamation"})
        {
            // The clip's name and the last part of its resource path are the same string, such as
            // "VO/Kiwi_Sad_Exclamation".
            std::string name = std::string(driver) + mood;
            auto* voice = assets.Asset<AudioClip>(kClassAudioClip, name.c_str());
            if (voice == nullptr)
                return false;
            racedata_detail::GiveTone(*voice, 0.3f, 8000, 660.0f);
            resources.Add("VO/" + name, voice);
        }
    }
    for (int picture = 0; picture < kLoadingPictures; ++picture)
    {
        std::string name = "Loading" + std::to_string(picture);
        Object* sprite = assets.Asset<Object>(kClassSprite, name.c_str());
        if (sprite == nullptr)
            return false;
        // The resource path ends in the bare number, "Textures/Loading/0", though the sprite
        // itself is named "Loading0".
        resources.Add("Textures/Loading/" + std::to_string(picture), sprite);
    }
    // The English entries of the guided race's steps.
    std::string error;
    if (resources.AddStrings(assets, "English", TutorialStepStrings(), error) == nullptr)
        return false;
    // The objects made above without a check of their own are covered here by the builder's own
    // record of failure.
    return !assets.Failed();
}

// The loading scene: the background, three tips (off), the language message (off), the badge
// and the spinner (off).
bool PlaceLoadingScene(SceneBuilder& scene)
{
    Ormel::GameObject* root = scene.Make("LoadCircuit", Vector3f(0, 0, 0));
    auto* loading = scene.Script<Game::LoadCircuit>(root, "LoadCircuit");
    if (loading == nullptr)
        return false;
    loading->BG = scene.Script<Game::UI2DSprite>(scene.Make("Background", Vector3f(0, 0, 0), root), "UI2DSprite");
    std::vector<Game::UILabel*> tips;
    for (int i = 0; i < 3; ++i)
    {
        std::string name = "Tip" + std::to_string(i);
        Ormel::GameObject* tip = scene.Make(name.c_str(), Vector3f(0, 0, 0), root);
        Game::UILabel* label = scene.Script<Game::UILabel>(tip, "UILabel");
        if (label == nullptr)
            return false;
        // The texts count from 1 while the objects count from 0: the object "Tip0" reads "Tip 1".
        label->set_text(brevix::NewStringUtf8("Tip " + std::to_string(i + 1)));
        tip->SetActive(false);
        tips.push_back(label);
    }
    // The labels are gathered first because the script array is created with its final length and
    // then filled by index.
    loading->texts = brevix::NewArray<Game::UILabel*>(tips.size());
    for (size_t i = 0; i < tips.size(); ++i)
        (*loading->texts)[i] = tips[i];
    Ormel::GameObject* message = scene.Make("LanguageText", Vector3f(0, 0, 0), root);
    loading->LanguageText = scene.Script<Game::UILabel>(message, "UILabel");
    if (loading->LanguageText == nullptr)
        return false;
    // Only the label component is switched off here. The tips and the spinner are switched off as
    // whole objects.
    loading->LanguageText->set_enabled(false);
    loading->Badge = Twin<OrmelEngine::Transform>(scene.Make("Badge", Vector3f(0, 0, 0), root)->GetTransform());
    Ormel::GameObject* spinner = scene.Make("Spinner", Vector3f(0, 0, 0), root);
    spinner->SetActive(false);
    loading->spinner = Twin<OrmelEngine::Transform>(spinner->GetTransform());
    return !scene.Failed();
}
} // namespace

void RegisterRaceTagsAndLayers() { RegisterRaceVocabulary(); }

bool PlaceRaceSharedAssets(SceneBuilder& assets, ResourceManager& resources, RaceAssets& race)
{
    // The list is a thin wrapper round the caller's manager, so the entries outlast it. The tags
    // are not registered here: RegisterRaceTagsAndLayers has to be called first.
    ResourceList list(resources);
    return PlaceRaceAssets(assets, list, race);
}

bool PlaceShopPartPrefabs(SceneBuilder& assets, ResourceManager& resources)
{
    // The same search for free numbers as in RegisterRaceVocabulary. It can start from the first
    // user tag again, as numbers already named are stepped over.
    uint32_t next = kFirstUserTag;
    for (const char* tag : kShopParts)
    {
        if (StringToTag(tag) >= 0)
            continue;
        while (TagToString(next)[0] != '\0')
            ++next;
        RegisterTag(next, tag);
    }
    ResourceList list(resources);
    PlacePart(assets, list, "Moto/Parts/Chasis/CHS-004", "CHS-004", true);
    PlacePart(assets, list, "Moto/Parts/Escape/ESC-002", "ESC-002", false);
    PlacePart(assets, list, "Moto/Parts/Wheels/WHL-004_FR", "WHL-004", false);
    PlacePart(assets, list, "Moto/Parts/Wheels/WHL-004_BK", "WHL-004", false);
    return !assets.Failed();
}

bool PlaceGameDriverPrefabs(SceneBuilder& assets, ResourceManager& resources)
{
    ResourceList list(resources);
    // One shader and one material serve all the figures. The drivers differ only in the vertex
    // colours of their meshes.
    auto* shader = assets.Asset<Shader>(kClassShader, "Demo/UnlitColor");
    auto* paint = assets.Asset<Ormel::Material>(kClassMaterial, "Driver Paint");
    if (shader == nullptr || paint == nullptr)
        return false;
    shader->SetScriptText(kUnlitColorShader);
    paint->SetShader(shader);
    paint->SetColor(FastPropertyName("_Color"), ColorRGBAf(1, 1, 1, 1));
    for (const GameDriver& driver : kGameDrivers)
    {
        Mesh* figure = MakeDriverFigure(assets, driver);
        if (figure == nullptr)
            return false;
        Ormel::GameObject* prefab = PlaceDriver(assets, list, driver.name);
        // The figure is a child of the prefab, beside its "MasterPivot", so the mesh does not sit
        // on the object that carries the animation.
        Ormel::GameObject* look = assets.Make("Figure", Vector3f(0, 0, 0), prefab);
        auto* filter = assets.Add<MeshFilter>(look, kClassMeshFilter);
        auto* renderer = assets.Add<MeshRenderer>(look, kClassMeshRenderer);
        if (filter == nullptr || renderer == nullptr)
            return false;
        // The mesh and the material are linked by instance ID, not by pointer, so both have to
        // exist as objects by now.
        filter->SetSharedMesh(figure->GetInstanceID());
        renderer->SetMaterialAt(paint->GetInstanceID(), 0);
        // The same two clips and naming as for the demo's drivers, so a voice-over path is built
        // alike for either set.
        for (const char* mood : {"_Happy_Exclamation", "_Sad_Exclamation"})
        {
            std::string name = std::string(driver.name) + mood;
            auto* voice = assets.Asset<AudioClip>(kClassAudioClip, name.c_str());
            if (voice == nullptr)
                return false;
            racedata_detail::GiveTone(*voice, 0.3f, 8000, 660.0f);
            list.Add("VO/" + name, voice);
        }
    }
    return !assets.Failed();
}

bool GiveGameRivals(RaceAssets& race)
{
    // The catalogue is made by PlaceRaceSharedAssets, so that has to run before this.
    if (race.catalogue == nullptr)
        return false;
    // The game's parts by section (chassis, exhaust, wheels), each closed by ".", then its drivers.
    std::string catalogue = "CHS-001\nCHS-002\nCHS-004\n.\nESC-001\nESC-002\n.\nWHL-001\nWHL-004\n.\n";
    for (const GameDriver& driver : kGameDrivers)
        catalogue += std::string(driver.name) + "_Gameplay\n";
    // Replaces the demo's list, including its drivers. Only text is written here: the prefabs
    // behind the added lines come from PlaceShopPartPrefabs and PlaceGameDriverPrefabs.
    race.catalogue->SetScriptText(catalogue);
    return true;
}

void GiveDemoTone(AudioClip& clip, float seconds, int rate, float frequency)
{
    racedata_detail::GiveTone(clip, seconds, rate, frequency);
}

OrmelEngine::AnimationCurve* MakeCurve(float start, float end)
{
    auto* curve = brevix::New<OrmelEngine::AnimationCurve>();
    curve->ctor();
    // m_Ptr leads to the native curve behind the script object and is read only after ctor() has
    // run. The keys are added to that native curve, and the script object is what the caller gets.
    auto& keys = *static_cast<AnimationCurve*>(curve->m_Ptr);
    Keyframe first, last;
    KeyframeInit(first, start, 0.0f);
    KeyframeInit(last, end, 1.0f);
    AnimationCurveAddKey(keys, first);
    AnimationCurveAddKey(keys, last);
    return curve;
}

bool BuildRaceDataFolder(const std::string& bundleFolder, std::string& error)
{
    MadeObjects made;
    DataFileWriter writer;
    // Comes ahead of the managers and the prefabs, as PlacePart and PlacePickUp tag their objects
    // with these names.
    RegisterRaceVocabulary();

    BrevixManager* scripts = MakeScriptManager(made);
    // Scene 0: the global managers first, as the player looks for them in file order.
    ResourceManager* resourceManager = nullptr;
    // The shader names let the HUD's canvas find its default materials.
    ScriptMapper* shaderNames = nullptr;
    // The position in this list is the scene's number. Scene 0 is mainData and scene n is level
    // n-1, so kTutorial at position 6 is built in "level5". A scene put in the middle would shift
    // the files below.
    if (!PlaceMainDataManagers(writer, made, *scripts,
                               {"Boot", "LoadCircuit", kDemoCircuit, kDemoCircuitThreeLaps, kHudDemo, kHudWheelDemo, kTutorial,
                                kResultsDemo, kHubLevel, kHubInterfaceLevel},
                               error, &resourceManager, &shaderNames))
        return false;
    if (resourceManager == nullptr)
    {
        error = "no resource manager";
        return false;
    }

    SceneBuilder scene(writer, made);
    ResourceList resources(*resourceManager);
    RaceAssets race;
    // SetFile decides where everything made afterwards goes, so each group of Make calls below
    // depends on the last SetFile before it.
    scene.SetFile(kSharedAssets);
    // The list is placed while still empty. It is filled near the end, when the builder knows
    // which scripts were used, and written by WriteAll after that.
    auto* preload0 = static_cast<PreloadData*>(MakeObject(kClassPreloadData, made));
    writer.Place(*preload0, kSharedAssets, 1);
    if (!PlaceRaceAssets(scene, resources, race))
    {
        error = scene.GetError().empty() ? "the race's assets cannot be made" : scene.GetError();
        return false;
    }

    scene.SetFile("mainData");
    Ormel::GameObject* boot = scene.Make("Boot", Vector3f(0, 0, 0));
    if (auto* starter = scene.Script<Demo::RaceBoot>(boot, "RaceBoot", "Demo"))
        starter->levelName = brevix::NewStringUtf8(kDemoCircuit);

    // The HUD's font, in the shared assets with the circuit's.
    std::vector<Object*> fontAssets;
    ::Font* hudFont = MakeDemoTextFont("HUD Font", made, fontAssets);
    if (hudFont == nullptr)
    {
        error = "the HUD's font cannot be made";
        return false;
    }
    for (Object* asset : fontAssets)
        writer.Place(*asset, kSharedAssets);

    // Scene 1, the loading scene; scenes 2 and 3, the circuit over one lap and over three; scene
    // 4 the circuit with the HUD; scene 5 the three laps with the steering wheel's HUD too.
    if (!PlaceLevelManagers(writer, "level0", made, error) || !PlaceLevelManagers(writer, "level1", made, error) ||
        !PlaceLevelManagers(writer, "level2", made, error) || !PlaceLevelManagers(writer, "level3", made, error) ||
        !PlaceLevelManagers(writer, "level4", made, error) || !PlaceLevelManagers(writer, "level5", made, error) ||
        !PlaceLevelManagers(writer, "level6", made, error))
        return false;
    scene.SetFile("level0");
    // From here each step runs only if those before it succeeded. The SetFile calls between them
    // still run, which does no harm as nothing more is placed.
    bool placed = PlaceLoadingScene(scene);
    scene.SetFile("level1");
    placed = placed && PlaceDemoCircuit(scene, race, kDemoCircuitLaps);
    // The same RaceAssets is passed to every circuit scene, so the levels refer to one set of
    // shared assets and do not make their own copies.
    scene.SetFile("level2");
    placed = placed && PlaceDemoCircuit(scene, race, kDemoCircuitThreeLapsLaps);
    scene.SetFile("level3");
    placed = placed && PlaceDemoCircuit(scene, race, kDemoCircuitLaps) &&
             PlaceRaceHud(scene, race, Twin<OrmelEngine::Font>(hudFont));
    // 5 the circuit over three laps with the HUD and the steering wheel's HUD beside it.
    scene.SetFile("level4");
    placed = placed && PlaceDemoCircuit(scene, race, kDemoCircuitThreeLapsLaps) &&
             PlaceRaceHud(scene, race, Twin<OrmelEngine::Font>(hudFont)) &&
             PlaceRaceHudWheel(scene, Twin<OrmelEngine::Font>(hudFont), hudFont,
                               static_cast<Ormel::Material*>(fontAssets.back()));
    // 6 the guided first race on the one-lap circuit under the steering wheel's HUD.
    scene.SetFile("level5");
    // Filled by PlaceRaceHud and read by PlaceTutorialRace. The && chain runs left to right, so
    // the pointer is set before it is passed on.
    Game::PauseMenu* tutorialPause = nullptr;
    placed = placed && PlaceDemoCircuit(scene, race, kDemoCircuitLaps) &&
             PlaceRaceHud(scene, race, Twin<OrmelEngine::Font>(hudFont), &tutorialPause, false) &&
             PlaceRaceHudWheel(scene, Twin<OrmelEngine::Font>(hudFont), hudFont,
                               static_cast<Ormel::Material*>(fontAssets.back())) &&
             PlaceTutorialRace(scene, Twin<OrmelEngine::Font>(hudFont), tutorialPause);
    // 7 the one-lap circuit raced as a cup race, with the HUD and the race's end screens.
    scene.SetFile("level6");
    // Handed on in the same way, from PlaceRaceHud to PlaceRaceResults, so the HUD has to be
    // placed first.
    Game::GUIManager* resultsHud = nullptr;
    placed = placed && PlaceDemoCircuit(scene, race, kDemoCircuitLaps) &&
             PlaceRaceHud(scene, race, Twin<OrmelEngine::Font>(hudFont), nullptr, true, &resultsHud) &&
             PlaceRaceResults(scene, race, Twin<OrmelEngine::Font>(hudFont), resultsHud);
    if (!placed || scene.Failed())
    {
        // The builder's own message comes first, and the general one is used only when it has
        // none.
        error = scene.GetError().empty() ? "the race's scenes cannot be made" : scene.GetError();
        return false;
    }
    // 8 the hub, whose quick race comes through the loading scene to the circuit; its assets
    // and their preload list are its own.
    if (!PlaceLevelManagers(writer, "level7", made, error) ||
        !PlaceHubLevel(writer, made, DemoLevelFiles{"level7", "sharedassets8.assets", resourceManager}, error))
        return false;
    // 9 the hub with its interface, whose circuit card and cup race come the same way to the
    // circuit; it shares the hub's circuit list and strings.
    if (!PlaceLevelManagers(writer, "level8", made, error) ||
        !PlaceHubInterfaceLevel(writer, made, DemoLevelFiles{"level8", "sharedassets9.assets", resourceManager},
                                error))
        return false;
    // Scenes 1 to 7 each get an empty preload list in their own shared assets file. Scene 0 has
    // preload0, and the two hub levels were given sharedassets8 and sharedassets9 above.
    for (int level = 1; level <= 7; ++level)
    {
        auto* preload = static_cast<PreloadData*>(MakeObject(kClassPreloadData, made));
        writer.Place(*preload, "sharedassets" + std::to_string(level) + ".assets", 1);
    }

    // The script assets the scenes use, preloaded with the first scene.
    for (BrevixScript* script : scene.GetScripts())
    {
        writer.Place(*script, kSharedAssets);
        preload0->m_Assets.push_back(PPtr<Object>(script));
    }
    PlaceDefaultResources(writer, made, shaderNames);
    // Everything placed so far is written in this one call, under "Data" in the bundle folder. The
    // property list follows only if that succeeded.
    return writer.WriteAll(JoinPath(bundleFolder, "Data"), error) && WriteBundleInfoPlist(bundleFolder, error);
}
} // namespace databuilder
