// Downloads that hold a streamed web file: the request recognises the signature in the first
// bytes (parsing again from byte 0 until the whole header is in), hands every byte to one
// decoder and is done only when the decoder is; a decoder's failure is the request's error.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/WebFile/FileStream.h"
#include "Runtime/Core/WebFile/WebFileDecoder.h"
#include "Runtime/WebRequest/WWW.h"
#include "support/WebFileFixtures.h"
#include "tests/Runtime/WebRequest/WebRequestTestSupport.h"

using namespace webtest;

namespace
{
WWW* StartGet(const std::string& url)
{
    return WWW::Create(url.c_str(), nullptr, -1, {}, false, 0, 0);
}

// The contained files the decoder's stream lists, with their bytes.
std::vector<ContainedFile> DecodedFiles(WebFileDecoder* decoder)
{
    decoder->UpdateProgress();
    std::vector<ContainedFile> files;
    FileStream* stream = decoder->GetStream();
    if (stream == nullptr)
        return files;
    MutexAutoLock lock(stream->GetMutex());
    for (const FileStreamEntry& entry : stream->GetEntries())
    {
        std::string bytes(size_t(entry.end - entry.start), '\0');
        if (entry.blocks != nullptr)
            CopyFromWebFileBlocks(entry.blocks, entry.start, reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
        files.push_back({entry.name, bytes});
    }
    return files;
}

bool SameFiles(const std::vector<ContainedFile>& a, const std::vector<ContainedFile>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].bytes != b[i].bytes)
            return false;
    return true;
}

class WWWWebFile : public ::testing::Test
{
protected:
    void SetUp() override { SetWebFileWait([](double) { Thread::Sleep(0.001); }); }
    void TearDown() override { SetWebFileWait(nullptr); }
};
} // namespace

TEST_F(WWWWebFile, ADownloadThatIsNoWebFileGetsNoDecoderAndFollowsTheTransfer)
{
    LoopbackHttpServer server(Serves("just some bytes, not a web file"));
    WWW* request = StartGet(server.Url("/plain"));
    ASSERT_TRUE(RunLoopUntil([&] { return request->IsDone(); }));
    EXPECT_TRUE(request->IsDecoderDecided());
    EXPECT_EQ(request->GetWebFileDecoder(), nullptr);
    EXPECT_TRUE(request->IsDownloadDone());
    EXPECT_EQ(request->GetError(), nullptr);
    request->Release();
}

TEST_F(WWWWebFile, AHeaderSplitAcrossChunksIsParsedAgainFromTheFirstByteAndTheDecoderSeesEveryByte)
{
    std::vector<ContainedFile> files = {{"CAB-one", NoiseBytes(70000, 3)}, {"CAB-two", "second file"}};
    std::string file = MakeWebFile(files);
    const size_t kFirst = 11;
    std::atomic<bool> more{false};
    LoopbackHttpServer server([&](const HttpRequestRecord&, LoopbackHttpConnection& connection) {
        std::string reply = LoopbackHttpServer::Reply(200, "OK", {}, file);
        size_t head = reply.size() - file.size();
        connection.Send(std::string_view(reply).substr(0, head + kFirst));
        connection.WaitUntil([&] { return more.load(); }, 10);
        connection.Send(std::string_view(reply).substr(head + kFirst));
    });
    WWW* request = StartGet(server.Url("/split.webfile"));
    ASSERT_TRUE(RunLoopUntil([&] { return request->GetSize() == int32_t(kFirst); }));
    // Part of a header: the question stays open, nothing is fed.
    EXPECT_FALSE(request->IsDecoderDecided());
    EXPECT_EQ(request->GetWebFileDecoder(), nullptr);
    more = true;
    ASSERT_TRUE(RunLoopUntil([&] { return request->IsDownloadDone(); }));
    WebFileDecoder* decoder = request->GetWebFileDecoder();
    ASSERT_NE(decoder, nullptr);
    EXPECT_EQ(request->GetBytesFedToDecoder(), int32_t(file.size()));
    ASSERT_TRUE(RunLoopUntil([&] { return request->IsDone(); }));
    EXPECT_FALSE(decoder->IsFailed()) << decoder->GetError();
    EXPECT_EQ(request->GetError(), nullptr);
    EXPECT_TRUE(SameFiles(DecodedFiles(decoder), files));
    request->Release();
}

TEST_F(WWWWebFile, WithADecoderTheRequestIsDoneOnlyWhenTheDecoderIs)
{
    std::vector<ContainedFile> files = {{"CAB-data", NoiseBytes(300000, 9)}};
    std::string file = MakeWebFile(files);
    std::atomic<bool> first{false};
    LoopbackHttpServer server([&](const HttpRequestRecord&, LoopbackHttpConnection& connection) {
        std::string reply = LoopbackHttpServer::Reply(200, "OK", {}, file);
        connection.Send(std::string_view(reply).substr(0, reply.size() - file.size() + 200));
        connection.WaitUntil([&] { return first.load(); }, 10);
        connection.Send(std::string_view(reply).substr(reply.size() - file.size() + 200));
    });
    WWW* request = StartGet(server.Url("/held.webfile"));
    ASSERT_TRUE(RunLoopUntil([&] { return request->GetWebFileDecoder() != nullptr; }));
    WebFileDecoder* decoder = request->GetWebFileDecoder();
    // The decoder takes no chunk while held: the transfer ends first.
    decoder->HoldDecoding(true);
    request->SetThreadPriority(Thread::kLowPriority);
    EXPECT_EQ(decoder->GetThreadPriority(), Thread::kLowPriority);
    first = true;
    ASSERT_TRUE(RunLoopUntil([&] { return request->IsDownloadDone(); }));
    RunLoopUntil([] { return false; }, 0.05);
    EXPECT_FALSE(request->IsDone());
    decoder->HoldDecoding(false);
    ASSERT_TRUE(RunLoopUntil([&] { return request->IsDone(); }));
    EXPECT_TRUE(SameFiles(DecodedFiles(decoder), files));
    request->Release();
}

TEST_F(WWWWebFile, AFailedDecodeIsTheRequestsErrorWithItsUrl)
{
    WebFileLayout raw;
    raw.compressed = false;
    std::string file = MakeWebFile({{"CAB-a", std::string(5000, 'a')}}, raw);
    // The server sends less than the header declares: the transfer succeeds, the decode fails.
    file.resize(file.size() - 1000);
    LoopbackHttpServer server(Serves(file));
    // The URL the error names is the one without the credential.
    std::string url = server.Url("/short.webfile");
    url.insert(url.find("//") + 2, "ann:secret@");
    WWW* request = StartGet(url);
    ASSERT_TRUE(RunLoopUntil([&] { return request->IsDone(); }));
    ASSERT_NE(request->GetWebFileDecoder(), nullptr);
    ASSERT_NE(request->GetError(), nullptr);
    EXPECT_EQ(std::string(request->GetError()), "Bad file length. URL: " + server.Url("/short.webfile"));
    request->Release();
}

TEST_F(WWWWebFile, BytesThatOnlyBeginLikeAHeaderLeaveTheRequestWithoutADecoder)
{
    LoopbackHttpServer server(Serves("OrmelRaw"));
    WWW* request = StartGet(server.Url("/stub"));
    ASSERT_TRUE(RunLoopUntil([&] { return request->IsDone(); }));
    EXPECT_EQ(request->GetWebFileDecoder(), nullptr);
    EXPECT_FALSE(request->IsDecoderDecided());
    EXPECT_EQ(request->GetError(), nullptr);
    request->Release();
}
