// The strings file's download against a loopback server: the GET of the language's path, the
// copy written under the persistent data folder only on success, the language read once when
// the download starts, and the download object gone after a failure too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Runtime/Core/Utilities/DataFolders.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "game/framework/LanguageFileDownload.h"
#include "game/framework/Localization.h"
#include "support/GameProcess.h"
#include "support/LoopbackHttpServer.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/WebRequest/WebRequestTestSupport.h"
#include "tests/game/framework/FrameworkTestSupport.h"

namespace frameworktest
{
namespace languagefiledownloadtest
{
using Game::LanguageFileDownload;
using Game::LocalizationManager;

std::string& Documents()
{
    static std::string folder;
    return folder;
}

std::string ReadDocuments()
{
    return Documents();
}

class LanguageDownload : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Documents() = (std::filesystem::temp_directory_path() / ("ormel-language-download-" + std::to_string(getpid())))
                          .string();
        std::filesystem::remove_all(Documents());
        SetPlatformFolders(PlatformFolders{nullptr, &ReadDocuments, nullptr});
        LocalizationManager::langString = S(u"German");
    }
    void TearDown() override
    {
        LanguageFileDownload::serverAddress = nullptr;
        LocalizationManager::langString = nullptr;
        SetPlatformFolders(PlatformFolders{nullptr, nullptr, nullptr});
        std::filesystem::remove_all(Documents());
    }
    // Frames until no download object is left, at most about five seconds.
    static bool RunUntilGone()
    {
        for (int frame = 0; frame < 500; ++frame)
        {
            ormel::support::RunFrame(0.01);
            webtest::RunLoopWhileTransfersOpen(0.005);
            if (OrmelEngine::GameObject::Find(S(u"LanguageFileDownloader")) == nullptr)
                return true;
        }
        return false;
    }
    static std::string Stored(const std::string& language)
    {
        std::ifstream in(Documents() + "/Ormel/Languages/" + language + "/strings.xml", std::ios::binary);
        if (!in)
            in.open(Documents() + "/Languages/" + language + "/strings.xml", std::ios::binary);
        return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string("<none>");
    }
};
} // namespace languagefiledownloadtest

using namespace languagefiledownloadtest;

TEST_F(LanguageDownload, ASuccessfulReplyIsStoredUnderTheLanguageReadAtTheStart)
{
    LoopbackHttpServer server(webtest::Serves("<s id=\"k\">fresh</s>"));
    LanguageFileDownload::serverAddress = brevix::NewStringUtf8(server.Url(""));
    LanguageFileDownload::Begin();
    ormel::support::RunFrame(0.01);
    ASSERT_NE(nullptr, OrmelEngine::GameObject::Find(S(u"LanguageFileDownloader"))) << "the request runs";
    // A change of language while the request runs does not move the copy.
    LocalizationManager::langString = S(u"French");
    ASSERT_TRUE(RunUntilGone());
    ASSERT_EQ(1u, server.GetRequests().size());
    EXPECT_EQ("GET", server.GetRequests()[0].method);
    EXPECT_EQ("/partners/brenholt/pelgravia/zarvolk/localization/German/strings.xml", server.GetRequests()[0].target);
    EXPECT_EQ("<s id=\"k\">fresh</s>", Stored("German"));
    EXPECT_EQ("<none>", Stored("French"));
}

TEST_F(LanguageDownload, AFailedRequestStoresNothingAndTheObjectGoesToo)
{
    LoopbackHttpServer server([](const HttpRequestRecord&, LoopbackHttpConnection& connection) {
        connection.Send(LoopbackHttpServer::Reply(404, "Not Found", {}, "missing"));
    });
    LanguageFileDownload::serverAddress = brevix::NewStringUtf8(server.Url(""));
    LogRecorder log;
    LanguageFileDownload::Begin();
    ASSERT_TRUE(RunUntilGone()) << "destroyed after the failure";
    EXPECT_EQ(1, log.CountContaining("The language file download failed")) << log.Texts();
    EXPECT_EQ("<none>", Stored("German"));

    // Without a server address there is no request at all.
    LanguageFileDownload::serverAddress = nullptr;
    LanguageFileDownload::Begin();
    ASSERT_TRUE(RunUntilGone());
    EXPECT_EQ(1u, server.GetRequests().size());
}
} // namespace frameworktest
