#pragma once
// The loading scene "LoadCircuit", through which every change of scene of the game passes: a
// caller names the scene to load next (and a language just chosen, if any) and the loading
// scene opens. It shows a background picture and one loading tip, or after a change of
// language the language message with a spinner; then it unloads the assets nothing refers to,
// empties the race state and loads the named scene in the background.
//
// A circuit's own picture is the sprite "Textures/Loading/" + the circuit scene's name. A scene
// without one shows the sprites "Textures/Loading/0" to "Textures/Loading/5", in one random order
// made once per process, which starts again once every entry was shown.
#include <cstdint>

#include "game/uikit/UIWidgets.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Core/Transform.h"

namespace Game
{
struct LoadCircuit : OrmelEngine::BrevixBehaviour
{
    // Class-level: they outlive every loading scene. `levelName` is "Tutorial" until a
    // caller names a scene; C++ code that reads it before the class was used runs the class's
    // initialiser first (brevix::RunClassInit), as script code does.
    static brevix::String* levelName;
    static brevix::String* NewLanguage;
    static brevix::List<int32_t>* numbers;
    static int32_t index;

    // Scene.
    UI2DSprite* BG;
    brevix::Array<UILabel*>* texts;
    UILabel* LanguageText;
    OrmelEngine::Transform* Badge;
    OrmelEngine::Transform* spinner;

    // Remembers the scene and the language, then loads the loading scene.
    static void Show(brevix::String* level, brevix::String* newLanguage);
    // One draw from 0 to max, then 10 × max draws more, each kept when new, from a generator
    // seeded by the clock: normally every value once, in random order.
    static brevix::List<int32_t>* RandomNumbers(int32_t max);
    // The language of that name (one of the twelve the game speaks, English otherwise)
    // becomes the game's.
    static void Language(brevix::String* ln);
    static void cctor();

    void Awake();
    brevix::Enumerator Start();
    BREVIX_CLASS(LoadCircuit)
};
} // namespace Game
