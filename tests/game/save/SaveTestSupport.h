#pragma once
// What the saved data's tests share: a store that starts empty, with both modes on, the
// project's salt and settings, no cloud sync and a fresh plug-in record; script strings from
// UTF-8 and back.
#include <gtest/gtest.h>

#include <string>

#include "game/save/CryptoPlayerPrefs.h"
#include "game/save/EncryptedPlayerPrefs.h"
#include "game/save/SaveSettings.h"
#include "game/save/SavedKeys.h"
#include "platform/plugins/Plugins.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Core/PlayerPrefs.h"

namespace savetest
{
inline brevix::String* S(const std::string& text) { return brevix::NewStringUtf8(text); }
inline std::string U(brevix::String* text) { return text != nullptr ? brevix::ToUtf8(text) : "<null>"; }

class SaveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OrmelEngine::PlayerPrefs::DeleteAll();
        Game::SaveSettings::Reset();
        Game::EncryptedPlayerPrefs::privateKey = nullptr;
        Game::EncryptedPlayerPrefs::keys = nullptr;
        Game::CryptoPlayerPrefs::setSalt(Game::SaveSettings::get_salt());
        Game::CryptoPlayerPrefs::useRijndael(true);
        Game::CryptoPlayerPrefs::useXor(true);
        Game::SavedKeys::IsCloudSync = false;
        plugins::ResetPlugins();
    }
    void TearDown() override { SetUp(); }
};
} // namespace savetest
