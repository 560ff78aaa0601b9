/*
 * Polls the space key every frame and flips the language; the current one is read from the manager
 * at each press, so no state is kept here.
 */
#include "game/demo/LocalizationDemo.h"

#include "game/framework/Localization.h"
#include "platform/script_runtime/StackFrames.h"
#include "scriptapi/Core/Input.h"

namespace Demo
{
void LocalizationDemoKeys::Update()
{
    BREVIX_FRAME(LocalizationDemoKeys, "Update");
    using namespace OrmelEngine;
    if (!Input::GetKeyDown(KeyCode::Space))
        return;
    // Any language but Arabic, not just English, leads to Arabic, so the second press always gives
    // English.
    const bool arabic = Game::LocalizationManager::get_UseLanguage() == SystemLanguage::Arabic;
    Game::LocalizationManager::NewLanguage(arabic ? SystemLanguage::English : SystemLanguage::Arabic);
}

BREVIX_DEFINE_CLASS(LocalizationDemoKeys, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo",
                    "LocalizationDemoKeys", brevix::kTypePublic)
{
    using Self = LocalizationDemoKeys;
    d.AddMethod<&Self::Update>("Update", brevix::kMethodPrivate);
}
} // namespace Demo
