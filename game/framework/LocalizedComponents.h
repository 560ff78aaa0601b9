#pragma once
// The components that keep a widget in the current language: a 3D text (LocalizedText), a kit
// label (UITextLocalized, with an optional secondary label for Arabic), an audio source
// (LocalizedAudio) and a renderer's main texture (LocalizedMainTexture). Each fills its widget
// from the entry of its key at every completed language load, and gives back to the store the
// font, clip or texture its previous entry named. Beside them, a label that shows the Arabic
// language's name (ArabicLanguage) and a refresher that sets a label's text again every frame
// for the languages whose fonts are made at run time (UIUpdateText). For canvas texts: the
// localised text (LocalizedUIText), a font size for some languages (ResizeUIText), a 3D text
// that mirrors a hidden canvas text (HardTextTrick) and the refresher for Russian
// (UpdateTextGUI).
#include "game/framework/Localization.h"
#include "game/uikit/UILabel.h"
#include "scriptapi/Audio/AudioSource.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "scriptapi/ui/Text.h"

namespace Game
{
struct LocalizedText : OrmelEngine::BrevixBehaviour
{
    brevix::String* id;
    LocationText* lt;
    OrmelEngine::TextMesh* text;
    int32_t maxCharacters;
    // The character size the text was laid out at (0 before its first language): each language
    // shrinks from it, so a long word's smaller size does not stay for the next language.
    float laidOutSize;

    void ctor();
    void Awake();
    void OnLoadLanguage();
    void Release();
    void OnDestroy();
    // The device language's character size for the key, or none (false); a text takes it only
    // where it is smaller than the size the text was laid out at.
    static bool CharacterSizeFor(OrmelEngine::SystemLanguage device, brevix::String* key, float& size);
    // The face a 3D text is written on: the plaque or icon it hangs under, or else its button's
    // "Face" beside it; null for a text on no face.
    static OrmelEngine::Renderer* FaceOf(OrmelEngine::TextMesh* mesh);
    // The widths along x of the text as drawn and of its face; false for a text on no face.
    static bool WidthsOf(OrmelEngine::TextMesh* mesh, float& textWidth, float& faceWidth);
    // The share of its face's width a word may take: a margin on each side.
    static constexpr float kFaceShare = 0.85f;
    BREVIX_CLASS(LocalizedText)
};

struct UITextLocalized : OrmelEngine::BrevixBehaviour
{
    brevix::String* id;
    LocationText* lt;
    UILabel* secondaryText;
    UILabel* text;
    int32_t ArabicLength;

    void ctor() { BrevixBehaviour::ctor(); }
    void Awake();
    void OnLoadLanguage();
    void Release();
    void OnDestroy();
    BREVIX_CLASS(UITextLocalized)
};

struct LocalizedAudio : OrmelEngine::BrevixBehaviour
{
    brevix::String* id;
    LocationAudio* locAudio;

    void ctor() { BrevixBehaviour::ctor(); }
    void Awake();
    void OnLoadLanguage();
    void Release();
    void OnDestroy();
    BREVIX_CLASS(LocalizedAudio)
};

struct LocalizedMainTexture : OrmelEngine::BrevixBehaviour
{
    brevix::String* id;
    LocationTexture* locText;
    OrmelEngine::Material* mat;

    void ctor() { BrevixBehaviour::ctor(); }
    void Awake();
    void OnLoadLanguage();
    void Release();
    void OnDestroy();
    BREVIX_CLASS(LocalizedMainTexture)
};

struct ArabicLanguage : OrmelEngine::BrevixBehaviour
{
    LocationText* lt;
    UILabel* text;

    void ctor() { BrevixBehaviour::ctor(); }
    void Start();
    BREVIX_CLASS(ArabicLanguage)
};

struct UIUpdateText : OrmelEngine::BrevixBehaviour
{
    static bool SyncText;
    UILabel* label;
    brevix::String* text;

    void ctor() { BrevixBehaviour::ctor(); }
    void Start();
    void Update();
    BREVIX_CLASS(UIUpdateText)
};
struct LocalizedUIText : OrmelEngine::BrevixBehaviour
{
    brevix::String* id;
    LocationText* lt;
    OrmelEngine::UI::Text* text;

    void ctor() { BrevixBehaviour::ctor(); }
    void Awake();
    void OnLoadLanguage();
    void Release();
    void OnDestroy();
    BREVIX_CLASS(LocalizedUIText)
};

struct ResizeUIText : OrmelEngine::BrevixBehaviour
{
    int32_t size;
    OrmelEngine::UI::Text* text;

    void ctor();
    void Start();
    BREVIX_CLASS(ResizeUIText)
};

struct HardTextTrick : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::TextMesh* myText;
    OrmelEngine::UI::Text* syncText;

    void ctor() { BrevixBehaviour::ctor(); }
    void Start();
    void Update();
    BREVIX_CLASS(HardTextTrick)
};

struct UpdateTextGUI : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::UI::Text* label;
    brevix::String* text;
    bool SyncText;

    void ctor() { BrevixBehaviour::ctor(); }
    void Awake();
    void Start();
    void Update();
    BREVIX_CLASS(UpdateTextGUI)
};
} // namespace Game
