/*
 * Counts collisions and keeps the number across runs. Start finds the text and loads the saved
 * count, and each collision then goes through SetHits, which updates the field, saves and redraws.
 * Start has to come first, since SetHits needs the text it finds.
 */
#include "game/save/HitManager.h"

#include "game/GameScripts.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "platform/script_runtime/corlib/Text/Number.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/PlayerPrefs.h"

namespace Game
{
void HitManager::ctor()
{
    BrevixBehaviour::ctor();
    // The default id; objects sharing an id share one saved count.
    id = brevix::Intern(u"cube1");
}

void HitManager::Start()
{
    myTextMesh = GetComponentInChildren<OrmelEngine::TextMesh>();
    brevix::String* key = getPrefKey();
    // Goes through SetHits to show the loaded count, which also writes it back, so a first run
    // stores 0.
    SetHits(CryptoPlayerPrefs::HasKey(key) ? CryptoPlayerPrefs::GetInt(key, 0) : 0);
}

brevix::String* HitManager::getPrefKey() { return brevix::Strings::Concat(brevix::Intern(u"cpp_test_hits_"), id); }

void HitManager::SetHits(int32_t value)
{
    hits = value;
    // Saved before the text is touched, and Save reads the field, so hits must be set by then.
    Save();
    brevix::NotNull(myTextMesh)->set_text(brevix::Int32::ToString(value));
}

void HitManager::OnCollisionEnter(OrmelEngine::Collision*) { SetHits(hits + 1); }

void HitManager::Save()
{
    brevix::String* key = getPrefKey();
    CryptoPlayerPrefs::SetInt(key, hits);
    OrmelEngine::PlayerPrefs::SetInt(key, hits);
    // Flushes the preferences on each change, thus on each collision.
    OrmelEngine::PlayerPrefs::Save();
}

BREVIX_DEFINE_CLASS(HitManager, OrmelEngine::BrevixBehaviour, kGameImage, "", "HitManager", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = HitManager;
    d.AddField("id", &Self::id);
    d.AddField("hits", &Self::hits);
    d.AddField("myTextMesh", &Self::myTextMesh);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::getPrefKey>("getPrefKey", kMethodPrivate);
    d.AddMethod<&Self::SetHits>("SetHits", kMethodPrivate, {"value"});
    d.AddMethod<&Self::OnCollisionEnter>("OnCollisionEnter", kMethodPrivate, {"collision"});
    d.AddMethod<&Self::Save>("Save", kMethodPrivate);
}
} // namespace Game
