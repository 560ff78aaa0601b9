/*
 * Downloads one strings file and stores it, in a coroutine on a game object made for that single
 * task. Begin makes the object; Start builds the address, waits for the reply, checks it and hands
 * the bytes to Store, which replaces the file on disk. Wherever Start returns it has destroyed the
 * object, and failures of the request or the disk go to the log through Fail, so the caller of
 * Begin gets no result back.
 */
#include "game/framework/LanguageFileDownload.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "game/GameScripts.h"
#include "game/framework/Localization.h"
#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/corlib/IO/File.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/WebRequest/WWW.h"

namespace Game
{
namespace languagefiledownload_detail
{
void Fail(const std::string& why)
{
    OrmelEngine::Debug::LogError(brevix::NewStringUtf8("The language file download failed: " + why));
}

// Writes the text whole beside the old copy, then renames it over that.
bool Store(const std::string& folder, brevix::Array<uint8_t>* bytes)
{
    // The error_code form reports a file system failure without throwing; a folder that exists
    // already is no failure.
    std::error_code failed;
    std::filesystem::create_directories(folder, failed);
    if (failed)
    {
        Fail("cannot make " + folder + ": " + failed.message());
        return false;
    }
    brevix::String* temporary = brevix::NewStringUtf8(folder + "/strings.xml.saving");
    try
    {
        brevix::File::WriteAllBytes(temporary, bytes);
        // The rename comes last, so a write that breaks off leaves the old strings.xml whole; true
        // lets the move replace that file.
        brevix::File::Move(temporary, brevix::NewStringUtf8(folder + "/strings.xml"), true);
        return true;
    }
    catch (const brevix::ScriptException& failure)
    {
        Fail(brevix::ExceptionMessage(failure.object()));
        // The write may have failed before the temporary file was made, hence the test.
        if (brevix::File::Exists(temporary))
            brevix::File::Delete(temporary);
        return false;
    }
}
} // namespace languagefiledownload_detail

brevix::String* LanguageFileDownload::serverAddress;

void LanguageFileDownload::Begin()
{
    auto* go = brevix::New<OrmelEngine::GameObject>();
    go->ctor_name(brevix::Intern(u"LanguageFileDownloader"));
    go->AddComponent<LanguageFileDownload>();
}

brevix::Enumerator LanguageFileDownload::Start()
{
    using namespace languagefiledownload_detail;
    OrmelEngine::GameObject* self = get_gameObject();
    brevix::String* language = LocalizationManager::get_UseLanguageString();
    if (serverAddress == nullptr || serverAddress->length == 0 || language == nullptr || language->length == 0)
    {
        OrmelEngine::Object::Destroy(self);
        co_return;
    }
    const std::string name = brevix::ToUtf8(language);
    auto* www = OrmelEngine::WWW::Create(brevix::NewStringUtf8(
        brevix::ToUtf8(serverAddress) + "/partners/brenholt/pelgravia/zarvolk/localization/" + name + "/strings.xml"));
    co_yield www;
    brevix::String* error = www->get_error();
    if (error != nullptr && error->length != 0)
    {
        Fail(brevix::ToUtf8(error));
        www->Dispose();
        OrmelEngine::Object::Destroy(self);
        co_return;
    }
    brevix::Array<uint8_t>* bytes = www->get_bytes();
    // The bytes are taken out first, as the request is not to be used after Dispose.
    www->Dispose();
    // The limit is 8 * 1024 * 1024 = 8388608: a reply of exactly that size passes, one byte more
    // is refused and logged. An empty reply ends the download without a log entry.
    if (bytes == nullptr || bytes->Count() == 0 || bytes->Count() > kMaxReplyBytes)
    {
        if (bytes != nullptr && bytes->Count() > kMaxReplyBytes)
            Fail("the reply of " + std::to_string(bytes->Count()) + " bytes is larger than a strings file can be");
        OrmelEngine::Object::Destroy(self);
        co_return;
    }
    // The result is not needed: Store has logged its own failure, and the object goes either way.
    Store(brevix::ToUtf8(OrmelEngine::Application::get_persistentDataPath()) + "/Languages/" + name, bytes);
    OrmelEngine::Object::Destroy(self);
}

BREVIX_DEFINE_CLASS(LanguageFileDownload, OrmelEngine::BrevixBehaviour, kGameImage, "", "LanguageFileDownload",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = LanguageFileDownload;
    d.AddStaticField("serverAddress", &Self::serverAddress, kFieldPublic);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
}
} // namespace Game
