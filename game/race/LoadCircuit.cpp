/*
 * Opens the loading screen and carries the game from one scene to the next through static fields.
 * Show stores the destination and an optional language, then loads the scene that holds this
 * behaviour. There Awake fills the screen at once, taking one of two paths by whether a language
 * was passed, and Start runs as a coroutine that frees memory before it loads the destination.
 * Since both read the static fields, Show has to write them before the scene change.
 */
#include "game/race/LoadCircuit.h"

#include <string>

#include "game/GameScripts.h"
#include "game/framework/Localization.h"
#include "game/race/GM.h"
#include "game/uikit/VEXATools.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/corlib/System/Random.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/AsyncOperation.h"
#include "scriptapi/Core/Random.h"
#include "scriptapi/Core/Resources.h"
#include "scriptapi/Core/SerializationAttributes.h"

namespace Game
{
namespace
{
using brevix::Strings;
using OrmelEngine::SystemLanguage;

struct LanguageName
{
    const char16_t* name;
    SystemLanguage language;
};

// Names are matched exactly against these entries. They are distinct, so at most one can match.
constexpr LanguageName kLanguages[] = {
    {u"English", SystemLanguage::English},   {u"Spanish", SystemLanguage::Spanish},
    {u"Portuguese", SystemLanguage::Portuguese}, {u"Italian", SystemLanguage::Italian},
    {u"French", SystemLanguage::French},     {u"German", SystemLanguage::German},
    {u"Arabic", SystemLanguage::Arabic},     {u"Russian", SystemLanguage::Russian},
    {u"Turkish", SystemLanguage::Turkish},   {u"Korean", SystemLanguage::Korean},
    {u"Japanese", SystemLanguage::Japanese}, {u"Chinese", SystemLanguage::Chinese},
};
} // namespace

brevix::String* LoadCircuit::levelName = nullptr;
brevix::String* LoadCircuit::NewLanguage = nullptr;
brevix::List<int32_t>* LoadCircuit::numbers = nullptr;
// Position in `numbers` of the next shared picture. It advances just when such a picture is shown,
// so a circuit with its own picture uses up no entry.
int32_t LoadCircuit::index = 0;

void LoadCircuit::cctor()
{
    levelName = brevix::Intern(u"Tutorial");
}

void LoadCircuit::Show(brevix::String* level, brevix::String* newLanguage)
{
    // The initialiser has to run before the assignments: run later, it would put "Tutorial" over
    // the scene just named.
    brevix::RunClassInit(StaticClass());
    levelName = level;
    // Written on each call, null included, so a language from an earlier call does not bring the
    // language message back on the next load.
    NewLanguage = newLanguage;
    OrmelEngine::Application::LoadLevel(brevix::Intern(u"LoadCircuit"));
}

brevix::List<int32_t>* LoadCircuit::RandomNumbers(int32_t max)
{
    brevix::Random* random = brevix::Random::Create();
    auto* list = brevix::List<int32_t>::Create();
    // The first draw is added without a test, so the list has at least one entry even for max 0,
    // where the loop does not run. Awake relies on this when it reads entry 0.
    list->Add(random->Next(0, max + 1));
    // For max 5 this makes 50 draws after the first. A given value is missed by all 51 with a
    // chance of (5/6)^51, about 0.00009, so the list may rarely be shorter than six. Callers
    // should go by its count.
    for (int32_t i = 0; i < 10 * max; ++i)
    {
        int32_t value = random->Next(0, max + 1);
        if (!list->Contains(value))
            list->Add(value);
    }
    return list;
}

void LoadCircuit::Language(brevix::String* ln)
{
    // Stays English when the name is null or matches no entry.
    SystemLanguage language = SystemLanguage::English;
    for (const LanguageName& entry : kLanguages)
        if (Strings::Equals(ln, brevix::Intern(entry.name)))
            language = entry.language;
    LocalizationManager::NewLanguage(language);
}

void LoadCircuit::Awake()
{
    brevix::RunClassInit(StaticClass());
    // Built on the first loading screen and kept in the static field, so later ones continue the
    // same order.
    if (numbers == nullptr)
        numbers = RandomNumbers(5);
    if (Strings::IsNullOrEmpty(NewLanguage))
    {
        // A circuit with a picture of its own shows it; any other scene the next of the order.
        OrmelEngine::Sprite* own = nullptr;
        if (!Strings::IsNullOrEmpty(levelName))
            own = OrmelEngine::Resources::Load<OrmelEngine::Sprite>(
                Strings::Concat(brevix::Intern(u"Textures/Loading/"), levelName));
        // A missing sprite gives null here, which is the normal case for scenes without a picture
        // and leads to the shared ones.
        if (own != nullptr)
            brevix::NotNull(BG)->set_sprite2D(own);
        else
        {
            // The wrap comes before the read: after six pictures the index is 6, which equals the
            // count, and goes back to 0. With an order that begins 3, 0, index 0 gives
            // "Textures/Loading/3" and index 1 "Textures/Loading/0".
            if (index >= numbers->get_Count())
                index = 0;
            std::string path = "Textures/Loading/" + std::to_string(numbers->get_Item(index));
            brevix::NotNull(BG)->set_sprite2D(
                OrmelEngine::Resources::Load<OrmelEngine::Sprite>(brevix::NewStringUtf8(path)));
            ++index;
        }
        brevix::NotNull(texts);
        // One tip is switched on and none is switched off, so the labels have to be inactive in
        // the scene for a single tip to show.
        UILabel* tip = At(texts, OrmelEngine::Random::Range(0, texts->Count()));
        VEXATools::SetActive(brevix::NotNull(tip)->get_gameObject(), true);
        return;
    }

    // The language changes before the message is looked up, so that GetText answers from the new
    // one.
    Language(NewLanguage);
    VEXATools::Destroy(Badge);
    VEXATools::SetActive(brevix::NotNull(spinner)->get_gameObject(), true);
    brevix::NotNull(LanguageText)->set_enabled(true);
    LocationText* entry = LocalizationManager::GetText(brevix::Intern(u"change_language"));
    // Without an entry the label stays enabled with the text and font it has from the scene.
    if (entry == nullptr)
        return;
    // The label keeps its own font when the entry names none or the store does not find it.
    if (!Strings::IsNullOrEmpty(entry->font))
        if (OrmelEngine::Font* font = FontStore::GetFont(entry->font))
            LanguageText->set_trueTypeFont(font);
    LanguageText->set_text(StringHelper::StringBreaker(entry->text, 0, false));
}

// Each co_yield hands the operation to the engine, and the code after it runs once that operation
// is done. Cleaning and collecting therefore happen between the two operations, before the new
// scene starts to take memory.
brevix::Enumerator LoadCircuit::Start()
{
    OrmelEngine::AsyncOperation* unloading = OrmelEngine::Resources::UnloadUnusedAssets();
    co_yield unloading;
    GM::Clean();
    // Only memory: what the finished race let go of.
    brevix::Collect();
    OrmelEngine::AsyncOperation* loading = OrmelEngine::Application::LoadLevelAsync(levelName);
    co_yield loading;
}

// Badge and spinner are private but filled from the scene, which is why they go through
// StoredField.
BREVIX_DEFINE_CLASS(LoadCircuit, OrmelEngine::BrevixBehaviour, kGameImage, "", "LoadCircuit", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    d.AddStaticField("levelName", &LoadCircuit::levelName);
    d.AddStaticField("NewLanguage", &LoadCircuit::NewLanguage);
    d.AddStaticField("numbers", &LoadCircuit::numbers, kFieldPrivate);
    d.AddStaticField("index", &LoadCircuit::index, kFieldPrivate);
    d.AddField("BG", &LoadCircuit::BG);
    d.AddField("texts", &LoadCircuit::texts);
    d.AddField("LanguageText", &LoadCircuit::LanguageText);
    StoredField(d.AddField("Badge", &LoadCircuit::Badge, kFieldPrivate));
    StoredField(d.AddField("spinner", &LoadCircuit::spinner, kFieldPrivate));
    d.AddStaticCtor<&LoadCircuit::cctor>();
    d.AddMethod<&LoadCircuit::Show>("Show", kMethodPublic, {"level", "newLanguage"});
    d.AddMethod<&LoadCircuit::RandomNumbers>("RandomNumbers", kMethodPublic, {"max"});
    d.AddMethod<&LoadCircuit::Language>("Language", kMethodPublic, {"ln"});
    d.AddMethod<&LoadCircuit::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&LoadCircuit::Start>("Start", kMethodPrivate);
}
} // namespace Game
