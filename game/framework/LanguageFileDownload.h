#pragma once
// LanguageFileDownload: fetches a fresh copy of the current language's strings file from the
// maker's web server ("/partners/brenholt/pelgravia/zarvolk/localization/<language>/strings.xml"
// below serverAddress, a setting) into the persistent data folder as
// "Languages/<language>/strings.xml". The language is read once, when the download starts, so
// a change while the request runs cannot misfile the copy; a reply larger than kMaxReplyBytes is
// refused; the copy is written beside the old one and then renamed over it. The object goes
// when the download ends, also when it failed. The stored copy is not read back.
#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct LanguageFileDownload : OrmelEngine::BrevixBehaviour
{
    // The maker's server, "http://host[:port]"; empty: no download.
    static brevix::String* serverAddress;
    static constexpr int32_t kMaxReplyBytes = 8 * 1024 * 1024;

    void ctor() { BrevixBehaviour::ctor(); }
    // The download object for a completed load: "LanguageFileDownloader".
    static void Begin();
    brevix::Enumerator Start();
    BREVIX_CLASS(LanguageFileDownload)
};
} // namespace Game
