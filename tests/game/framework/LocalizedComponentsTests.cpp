// The localised components on real game objects: a 3D text whole or wrapped with the device
// language's character size, a kit label in Arabic with its secondary label, an audio source
// that waits for the next load, and the refresher that removes itself. Entries come from a
// strings text read by the manager; the objects are made inactive so that their settings are in
// place before Awake, as a scene's are.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Graphics/TextMesh.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"
#include "game/framework/LocalizedComponents.h"
#include "platform/apple/SystemLanguage.h"
#include "support/GameProcess.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/framework/FrameworkTestSupport.h"

namespace frameworktest
{
namespace localizedcomponentstest
{
using Game::LocalizationManager;
using L = OrmelEngine::SystemLanguage;

class LocalizedComponents : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ormel::support::RestartGameClock();
        LocalizationManager::inited = true;
        LocalizationManager::onLoadLanguage = nullptr;
        Read(L::Spanish, u"<s id=\"gamPause\">Pausa del juego ahora</s><s id=\"Lumarie\">Lumarie</s>"
                         u"<s id=\"msg\">uno dos tres cuatro</s><s id=\"msg-02\">cinco seis</s>"
                         u"<a id=\"voice\">Hola</a>");
    }
    void TearDown() override
    {
        for (Ormel::GameObject* made : m_Made)
            DestroyObjectHighLevel(made);
        LocalizationManager::onLoadLanguage = nullptr;
        LocalizationManager::texts = nullptr;
        LocalizationManager::audios = nullptr;
        LocalizationManager::inited = false;
        LocalizationManager::lang = L::English;
        Game::UIUpdateText::SyncText = false;
        apple::SetPreferredLanguages(nullptr);
    }
    static void Read(L language, const char16_t* text)
    {
        LocalizationManager::lang = language;
        ASSERT_TRUE(LocalizationManager::ReadStrings(S(text), S(u"Test")));
    }
    static void Device(const char* code)
    {
        static std::vector<std::string> preferred;
        preferred = {code};
        apple::SetPreferredLanguages(&preferred);
    }
    // An inactive object with the engine component (none for -1) and the script component.
    template <class T>
    T* Make(ClassID target)
    {
        Ormel::GameObject* holder = CreateGameObjectWithComponentsAndFlags("Holder", false, 0, "Transform", nullptr);
        m_Made.push_back(holder);
        if (target != -1)
            CreateAndAddComponent(*holder, target, nullptr);
        return static_cast<OrmelEngine::GameObject*>(ScriptObjectFor(holder))->AddComponent<T>();
    }
    template <class T>
    T* MakeScript()
    {
        Ormel::GameObject* holder = CreateGameObjectWithComponentsAndFlags("Holder", false, 0, "Transform", nullptr);
        m_Made.push_back(holder);
        return static_cast<OrmelEngine::GameObject*>(ScriptObjectFor(holder))->AddComponent<T>();
    }
    // An inactive canvas object with a canvas text and the script component.
    template <class T>
    T* MakeCanvas(OrmelEngine::UI::Text*& text)
    {
        Ormel::GameObject* holder = CreateGameObjectWithComponentsAndFlags("Canvas text", false, 0, "RectTransform",
                                                                           "CanvasRenderer", nullptr);
        m_Made.push_back(holder);
        auto* script = static_cast<OrmelEngine::GameObject*>(ScriptObjectFor(holder));
        text = script->AddComponent<OrmelEngine::UI::Text>();
        return script->AddComponent<T>();
    }
    static void Activate(OrmelEngine::Component* c) { c->get_gameObject()->SetActive(true); }
    TextMesh& Mesh(int index) { return *static_cast<TextMesh*>(m_Made.at(index)->QueryComponent(kClassTextMesh)); }

    std::vector<Ormel::GameObject*> m_Made;
    // The text meshes report the missing default font of a process without data.
    LogRecorder m_Log;
};
} // namespace localizedcomponentstest

using namespace localizedcomponentstest;

TEST_F(LocalizedComponents, TextMeshesShowTheEntryWholeOrWrappedAtTheDevicesCharacterSize)
{
    Device("ru");
    struct Case
    {
        const char* key;
        int32_t maxCharacters;
        const char* shown;
        float size;
    };
    const Case cases[] = {
        {"gamPause", -1, "Pausa del juego ahora", 0.1f},
        {"gamPause", 12, "Pausa del\njuego ahora", 0.1f},
        {"Lumarie", -1, "Lumarie", 0.5f},
        {"msg", -1, "uno dos tres cuatro", 0.7f},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(c.key);
        auto* text = Make<Game::LocalizedText>(kClassTextMesh);
        text->id = S(std::u16string(c.key, c.key + strlen(c.key)));
        text->maxCharacters = c.maxCharacters;
        Activate(text);
        EXPECT_EQ(Mesh((int)i).GetText(), c.shown);
        EXPECT_FLOAT_EQ(Mesh((int)i).GetCharacterSize(), c.size);
    }

    // Device English: "Lumarie" 0.6, any other key keeps its size.
    Device("en");
    auto* lumarie = Make<Game::LocalizedText>(kClassTextMesh);
    lumarie->id = S(u"Lumarie");
    auto* other = Make<Game::LocalizedText>(kClassTextMesh);
    other->id = S(u"msg");
    const float before = Mesh(5).GetCharacterSize();
    Activate(lumarie);
    Activate(other);
    EXPECT_FLOAT_EQ(Mesh(4).GetCharacterSize(), 0.6f);
    EXPECT_FLOAT_EQ(Mesh(5).GetCharacterSize(), before);

    // A rule only shrinks: a text laid out smaller than its language's size (the hub's words, at
    // 0.3) keeps its own size, one laid out larger takes the rule's, and a rule above the laid-out
    // size (Turkish "Lumarie" at 1.2) leaves it; a later load keeps what the first gave.
    struct Laid
    {
        const char* device;
        const char16_t* key;
        float laidOut;
        float shown;
    };
    const Laid laid[] = {
        {"ru", u"msg", 0.3f, 0.3f},      {"ru", u"gamPause", 0.3f, 0.1f}, {"ar", u"msg", 0.3f, 0.3f},
        {"ar", u"msg", 2.0f, 0.7f},      {"tr", u"Lumarie", 1.0f, 1.0f}, {"en", u"Lumarie", 0.3f, 0.3f},
    };
    for (const Laid& c : laid)
    {
        SCOPED_TRACE(std::string(c.device) + " " + std::to_string(c.laidOut));
        Device(c.device);
        auto* text = Make<Game::LocalizedText>(kClassTextMesh);
        text->id = S(c.key);
        TextMesh& mesh = Mesh((int)m_Made.size() - 1);
        mesh.SetCharacterSize(c.laidOut);
        Activate(text);
        EXPECT_FLOAT_EQ(mesh.GetCharacterSize(), c.shown);
        text->OnLoadLanguage();
        EXPECT_FLOAT_EQ(mesh.GetCharacterSize(), c.shown);
    }
    Device("en");

    // A missing key keeps the mesh's own text, and every load hears the components.
    auto* missing = Make<Game::LocalizedText>(kClassTextMesh);
    missing->id = S(u"absent");
    TextMesh& own = Mesh((int)m_Made.size() - 1);
    own.SetText("own text");
    Activate(missing);
    EXPECT_EQ(own.GetText(), "own text");
    Read(L::Spanish, u"<s id=\"msg\">nuevo</s>");
    LocalizationManager::onLoadLanguage->Invoke();
    EXPECT_EQ(Mesh(5).GetText(), "nuevo");
}

TEST_F(LocalizedComponents, KitLabelsInArabicTakeTheirSizeAndFillTheSecondaryLabel)
{
    Read(L::Arabic, u"<s id=\"msg\">one</s><s id=\"msg-02\">two</s><s id=\"solo\">three</s>");
    auto* label = MakeScript<Game::UILabel>();
    auto* localized = label->get_gameObject()->AddComponent<Game::UITextLocalized>();
    auto* secondary = MakeScript<Game::UILabel>();
    localized->id = S(u"msg");
    localized->ArabicLength = 30;
    localized->secondaryText = secondary;
    Activate(localized);
    EXPECT_EQ(label->get_fontSize(), 30);
    EXPECT_EQ(V(label->get_text()), V(Game::StringHelper::StringBreaker(S(u"one"), 0, true)));
    EXPECT_EQ(V(secondary->get_text()), u"two");
    EXPECT_TRUE(secondary->get_gameObject()->get_activeSelf()) << "the secondary label is shown";

    // In another language the secondary label is not touched.
    Read(L::French, u"<s id=\"msg\">un</s><s id=\"msg-02\">deux</s>");
    secondary->set_text(S(u"kept"));
    LocalizationManager::onLoadLanguage->Invoke();
    EXPECT_EQ(V(label->get_text()), u"un");
    EXPECT_EQ(V(secondary->get_text()), u"kept");
}

TEST_F(LocalizedComponents, AudioWaitsForTheNextLoadAndTheRefresherWithoutSyncRemovesItself)
{
    auto* audio = Make<Game::LocalizedAudio>(kClassAudioSource);
    audio->id = S(u"voice");
    Activate(audio);
    EXPECT_EQ(audio->locAudio, nullptr) << "nothing until the next load";
    // The clip "Hola" is not among the resources: the entry is dropped and the source has none.
    LocalizationManager::onLoadLanguage->Invoke();
    EXPECT_EQ(audio->locAudio, nullptr);
    EXPECT_FALSE(OrmelEngine::Object::op_Implicit(audio->get_audio()->get_clip()));

    Game::UIUpdateText::SyncText = false;
    auto* label = MakeScript<Game::UILabel>();
    auto* refresher = label->get_gameObject()->AddComponent<Game::UIUpdateText>();
    label->set_text(S(u"as it was"));
    Activate(refresher);
    refresher->Start();
    ormel::support::RunFrame(0.02);
    EXPECT_FALSE(OrmelEngine::Object::op_Implicit(refresher)) << "removed at its start";
    EXPECT_EQ(refresher->label, nullptr);
    EXPECT_EQ(V(label->get_text()), u"as it was");
}
TEST_F(LocalizedComponents, CanvasTextsTakeTheirEntrySizeAndMirror)
{
    Read(L::Russian, u"<s id=\"msg\">privet</s>");
    OrmelEngine::UI::Text* text = nullptr;
    auto* localized = MakeCanvas<Game::LocalizedUIText>(text);
    localized->id = S(u"msg");
    auto* resize = localized->get_gameObject()->AddComponent<Game::ResizeUIText>();
    resize->size = 33;
    auto* refresher = localized->get_gameObject()->AddComponent<Game::UpdateTextGUI>();
    Activate(localized);
    EXPECT_EQ(u"privet", V(text->get_text()));
    ormel::support::RunFrame(0.02);
    EXPECT_EQ(33, text->get_fontSize()) << "Russian takes the size";
    EXPECT_FALSE(OrmelEngine::Object::op_Implicit(resize)) << "removed after its start";
    EXPECT_TRUE(OrmelEngine::Object::op_Implicit(refresher)) << "kept in Russian";
    EXPECT_TRUE(refresher->SyncText);

    // In Spanish the size stays and the refresher goes; a 3D text mirrors the hidden canvas text.
    Read(L::Spanish, u"<s id=\"msg\">hola</s>");
    OrmelEngine::UI::Text* other = nullptr;
    auto* kept = MakeCanvas<Game::ResizeUIText>(other);
    auto* gone = kept->get_gameObject()->AddComponent<Game::UpdateTextGUI>();
    other->set_fontSize(14);
    other->set_text(S(u"mirrored"));
    auto* trick = Make<Game::HardTextTrick>(kClassTextMesh);
    trick->syncText = other;
    Activate(kept);
    Activate(trick);
    ormel::support::RunFrame(0.02);
    ormel::support::RunFrame(0.02);
    EXPECT_EQ(14, other->get_fontSize());
    EXPECT_FALSE(OrmelEngine::Object::op_Implicit(gone));
    EXPECT_FALSE(other->get_enabled()) << "the canvas text no longer draws";
    EXPECT_EQ(Mesh(2).GetText(), "mirrored");
}
} // namespace frameworktest
