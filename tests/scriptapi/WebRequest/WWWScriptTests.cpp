// OrmelEngine.WWW against the loopback server: its refusals before the request is done, text
// by the reply's charset, header parsing, the header array and bodies it sends, disposal,
// textures of what was downloaded, and a coroutine that waits on a request after its script
// object let go.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "Runtime/Brevix/Coroutine.h"
#include "Runtime/Brevix/ScriptNativeRecords.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/ScriptBindings/BindingConventions.h"
#include "Runtime/WebRequest/WWW.h"
#include "support/ImageFixtures.h"
#include "platform/script_runtime/corlib/Text/Encoding.h"
#include "scriptapi/WebRequest/WWW.h"
#include "scriptapi/WebRequest/WWWForm.h"
#include "tests/Runtime/Brevix/BehaviourTestScene.h"
#include "tests/Runtime/Brevix/ScriptCallTestClasses.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/WebRequest/WebRequestTestSupport.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"
#include "tests/scriptapi/WebRequest/WebRequestScriptTestSupport.h"

using coretest::RaisedBy;
using namespace webscripttest;
using OrmelEngine::StringDictionary;
using webtest::RunLoopUntil;

namespace
{
// In the form RaisedBy reports: exception class, colon, message. The tests compare the whole text.
const char* const kDisposed = "NullReferenceException: WWW class has already been disposed.";

// The length may be odd. The header array test relies on that to pass a name without a value.
brevix::Array<brevix::String*>* StringArray(const std::vector<std::string>& texts)
{
    auto* array = brevix::NewArray<brevix::String*>(texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
        (*array)[i] = S(texts[i]);
    return array;
}

StringDictionary* Dictionary(const std::vector<std::pair<std::string, std::string>>& entries)
{
    StringDictionary* dictionary = StringDictionary::Create();
    for (const auto& [key, value] : entries)
        dictionary->set_Item(S(key), S(value));
    return dictionary;
}

// The unqualified WWW is the native request, the qualified one its script object. Take the pointer
// before disposal, because Dispose sets m_Ptr to null.
WWW* NativeOf(OrmelEngine::WWW* www)
{
    return static_cast<WWW*>(www->m_Ptr);
}

// Runs the loop while polling the script property, so the object must not be disposed yet:
// get_isDone would raise.
bool RunUntilDone(OrmelEngine::WWW* www)
{
    return RunLoopUntil([&] { return www->get_isDone(); });
}

// A script request that the collector cannot take while the test uses it.
class Held
{
public:
    // Takes over the request: the caller must not free it, and may dispose it early only because a
    // second Dispose does nothing.
    explicit Held(OrmelEngine::WWW* www) : m_Www(www), m_Handle(ScriptGCHandleNew(www)) {}
    ~Held()
    {
        // Dispose comes before the handle is freed, while the handle still keeps the script object
        // alive.
        m_Www->Dispose();
        ScriptGCHandleFree(m_Handle);
    }
    // A copy would free the same handle a second time.
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    OrmelEngine::WWW* operator->() const { return m_Www; }
    OrmelEngine::WWW* get() const { return m_Www; }

private:
    OrmelEngine::WWW* m_Www;
    uint32_t m_Handle;
};
} // namespace

TEST(ScriptWWW, BeforeItIsDoneTextAndHeadersRefuseAndBytesAreEmpty)
{
    // Declared ahead of the server, whose handler holds a reference to it, so it outlives the
    // server. It is atomic because the handler polls it while the test sets it.
    std::atomic<bool> answer{false};
    LoopbackHttpServer server([&](const HttpRequestRecord&, LoopbackHttpConnection& connection) {
        connection.WaitUntil([&] { return answer.load(); }, 10);
        connection.Send(LoopbackHttpServer::Reply(200, "OK", {{"Content-Type", "text/plain"}}, "body"));
    });
    Held www(OrmelEngine::WWW::Create(S(server.Url("/later"))));
    EXPECT_FALSE(www->get_isDone());
    // The two refusals differ in one word, "ready" against "finished", and both are compared in
    // full.
    EXPECT_EQ(RaisedBy([&] { www->get_text(); }), "OrmelException: WWW is not ready downloading yet");
    EXPECT_EQ(RaisedBy([&] { www->get_responseHeaders(); }), "OrmelException: WWW is not finished downloading yet");
    // These reads do not refuse: before the reply they give an empty array, a null error and an
    // empty header string.
    EXPECT_EQ(www->get_bytes()->Count(), 0);
    EXPECT_EQ(www->get_error(), nullptr);
    EXPECT_EQ(U(www->get_responseHeadersString()), "");
    EXPECT_EQ(U(www->get_url()), server.Url("/later"));
    answer = true;
    ASSERT_TRUE(RunUntilDone(www.get()));
    EXPECT_EQ(U(www->get_text()), "body");
    StringDictionary* headers = www->get_responseHeaders();
    // The server sent "Content-Type"; names are stored in upper case and must be looked up that
    // way.
    EXPECT_EQ(U(headers->get_Item(S("CONTENT-TYPE"))), "text/plain");
    // Each read builds a new dictionary, so changes to one do not show in the next.
    EXPECT_NE(www->get_responseHeaders(), headers);
    // Each read of bytes is a new array with the same contents.
    brevix::Array<uint8_t>* first = www->get_bytes();
    brevix::Array<uint8_t>* second = www->get_bytes();
    EXPECT_NE(first, second);
    EXPECT_EQ(BytesOf(first), "body");
    EXPECT_EQ(BytesOf(second), "body");
}

TEST(ScriptWWW, TextIsDecodedWithTheCharsetTheContentTypeNames)
{
    // The parameter name is matched in either case, with spaces allowed around the equals sign and
    // quotes of both kinds taken off the ends. With a further parameter behind it, the closing
    // quote stays in the name, which is then unknown: utf-8" is logged. Unknown and empty names
    // fall back to UTF-8 with a message; a charset without an equals sign falls back silently.
    struct Case
    {
        const char* contentType;
        const char* encoding;
        const char* logged;
    } cases[] = {
        {"text/plain;Charset = 'utf-16'", "utf-16", nullptr},
        {"text/html", "utf-8", nullptr},
        {"text/html; charset=ISO-8859-1", "iso-8859-1", nullptr},
        {"text/plain; CHARSET=\"us-ascii\"", "us-ascii", nullptr},
        {"text/plain; charset=bogus", "utf-8", "Unsupported encoding: 'bogus'"},
        {"text/plain; charset=\"utf-8\"; x=1", "utf-8", "Unsupported encoding: 'utf-8\"'"},
        {"text/plain; charset", "utf-8", nullptr},
        {"text/plain; charset=", "utf-8", "Unsupported encoding: ''"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.contentType);
        // A new recorder for each case, so that the count of one message belongs to this case
        // alone.
        LogRecorder log;
        brevix::Encoding* chosen = OrmelEngine::WWW::EncodingFromHeaders(Dictionary({{"CONTENT-TYPE", c.contentType}}));
        EXPECT_EQ(U(chosen->get_WebName()), c.encoding);
        if (c.logged != nullptr)
            EXPECT_EQ(log.CountContaining(c.logged), 1) << log.Texts();
        else
            EXPECT_TRUE(log.Empty()) << log.Texts();
    }
    // With no content type the shared UTF-8 object itself comes back, hence the comparison by
    // pointer.
    EXPECT_EQ(OrmelEngine::WWW::EncodingFromHeaders(Dictionary({})), brevix::Encoding::UTF8());

    // The whole way: UTF-16 bytes come back as the text they encode.
    std::string utf16 = brevix::Encoding::Unicode()->Encode(u"h\u00e9llo \u20ac");
    LoopbackHttpServer server(webtest::Serves(utf16, "text/plain;Charset = 'utf-16'"));
    Held www(OrmelEngine::WWW::Create(S(server.Url("/utf16"))));
    ASSERT_TRUE(RunUntilDone(www.get()));
    // The expected text is UTF-8: the accented letter is c3 a9 and the euro sign e2 82 ac.
    EXPECT_EQ(U(www->get_text()), "h\xc3\xa9llo \xe2\x82\xac");
    // The default encoding is ASCII, yet the fallback for downloaded text above is UTF-8; the two
    // are separate.
    EXPECT_EQ(OrmelEngine::WWW::get_DefaultEncoding(), brevix::Encoding::ASCII());
}

TEST(ScriptWWW, HeaderTextIsParsedLineByLine)
{
    StringDictionary* headers = OrmelEngine::WWW::ParseHTTPHeaderString(
        S("HTTP/1.1 404 Not Found\r\nContent-Type: text/html; charset=ISO-8859-1\r\nX-A: 1\r\nx-a: 2\r\n"
          "Key:value\nTwo:  spaces\rHTTP/1.1: late\n"));
    // Five entries: STATUS, CONTENT-TYPE, X-A, TWO and HTTP/1.1. The two X-A lines fold into one
    // upper-case key, and the line "Key:value" is dropped because no space follows its colon.
    EXPECT_EQ(headers->get_Count(), 5);
    EXPECT_EQ(U(headers->get_Item(S("STATUS"))), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(U(headers->get_Item(S("CONTENT-TYPE"))), "text/html; charset=ISO-8859-1");
    // The later of two equal names wins.
    EXPECT_EQ(U(headers->get_Item(S("X-A"))), "2");
    EXPECT_FALSE(headers->ContainsKey(S("KEY")));
    // Only one space after the colon belongs to the separator; the second stays in the value.
    EXPECT_EQ(U(headers->get_Item(S("TWO"))), " spaces");
    // A lone carriage return ends the line before it. Text starting with HTTP is a status line
    // only at the top; further down it is an ordinary header.
    EXPECT_EQ(U(headers->get_Item(S("HTTP/1.1"))), "late");
    // Without a status line there is no "STATUS".
    EXPECT_FALSE(OrmelEngine::WWW::ParseHTTPHeaderString(S("Server: x\n"))->ContainsKey(S("STATUS")));
    EXPECT_EQ(RaisedBy([] { OrmelEngine::WWW::ParseHTTPHeaderString(nullptr); }),
              "ArgumentException: input was null to ParseHTTPHeaderString");
}

TEST(ScriptWWW, TheHeaderArraySendsPairsALaterNameWinningAndALoneNameLeftOut)
{
    LoopbackHttpServer server(webtest::Serves("ok"));
    // The array is flat: name, value, name, value. A last name without a value is left out of the
    // request.
    struct Case
    {
        std::vector<std::string> array;
        std::vector<std::pair<std::string, std::string>> sent;
        std::vector<std::string> absent;
    } cases[] = {
        {{"X-One", "1", "X-Two"}, {{"X-One", "1"}}, {"X-Two"}},
        {{"X-Same", "first", "X-Same", "second"}, {{"X-Same", "second"}}, {}},
        {{"X-Lone"}, {}, {"X-Lone"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.array[0]);
        // Made without Create so that InitWWW can be given the flat array directly. It is held
        // before that call, because building the arguments allocates script objects.
        auto* www = brevix::New<OrmelEngine::WWW>();
        Held held(www);
        www->InitWWW(S(server.Url("/h")), nullptr, StringArray(c.array));
        ASSERT_TRUE(RunUntilDone(www));
        // The last request recorded is this case's, since every case runs to its end before the
        // next one starts.
        HttpRequestRecord seen = server.GetRequests().back();
        for (const auto& [name, value] : c.sent)
        {
            // A count of one shows that the earlier value of a repeated name was replaced and not
            // sent beside the later one.
            EXPECT_EQ(seen.HeaderCount(name), 1);
            EXPECT_EQ(seen.Header(name), value);
        }
        for (const std::string& name : c.absent)
            EXPECT_EQ(seen.HeaderCount(name), 0);
        // Sent with every request here although no array names it.
        EXPECT_EQ(seen.Header("X-Ormel-Version"), "4.6.3p1");
    }
}

TEST(ScriptWWW, FormsAndBodiesGoOutWithTheirHeaders)
{
    LoopbackHttpServer server(webtest::Serves("ok"));
    OrmelEngine::WWWForm* plain = OrmelEngine::WWWForm::Create();
    plain->AddField(S("week"), 3);
    Held first(OrmelEngine::WWW::Create(S(server.Url("/plain")), plain));
    ASSERT_TRUE(RunUntilDone(first.get()));

    OrmelEngine::WWWForm* files = OrmelEngine::WWWForm::Create();
    files->AddField(S("name"), S("kart"));
    auto* data = brevix::NewArray<uint8_t>(3);
    files->AddBinaryData(S("blob"), data);
    Held second(OrmelEngine::WWW::Create(S(server.Url("/files")), files));
    ASSERT_TRUE(RunUntilDone(second.get()));

    Held third(OrmelEngine::WWW::Create(S(server.Url("/raw")), brevix::Encoding::UTF8()->GetBytes(S("{}")),
                                        Dictionary({{"Content-Type", "application/json"}, {"X-Key", "k"}})));
    ASSERT_TRUE(RunUntilDone(third.get()));
    // An empty body makes a GET.
    Held fourth(OrmelEngine::WWW::Create(S(server.Url("/empty")), brevix::NewArray<uint8_t>(0), nullptr));
    ASSERT_TRUE(RunUntilDone(fourth.get()));

    std::vector<HttpRequestRecord> seen = server.GetRequests();
    ASSERT_EQ(seen.size(), 4u);
    // Looks requests up by path and returns a copy. A path that was not requested gives an empty
    // record, so the comparisons on it fail by themselves.
    auto find = [&](const std::string& target) {
        for (const HttpRequestRecord& record : seen)
            if (record.target == target)
                return record;
        return HttpRequestRecord();
    };
    HttpRequestRecord plainSeen = find("/plain");
    EXPECT_EQ(plainSeen.method, "POST");
    EXPECT_EQ(plainSeen.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(plainSeen.body, "week=3");
    HttpRequestRecord filesSeen = find("/files");
    EXPECT_EQ(filesSeen.Header("Content-Type"), "multipart/form-data; boundary=\"" + BytesOf(files->boundary) + "\"");
    // This comparison works because the form gives the same bytes, with the same boundary, each
    // time its body is read.
    EXPECT_EQ(filesSeen.body, BytesOf(files->get_data()));
    EXPECT_EQ(filesSeen.Header("Content-Length"), std::to_string(filesSeen.body.size()));
    HttpRequestRecord rawSeen = find("/raw");
    EXPECT_EQ(rawSeen.body, "{}");
    // The caller's content type is the one that goes out with a raw body.
    EXPECT_EQ(rawSeen.Header("Content-Type"), "application/json");
    EXPECT_EQ(rawSeen.Header("X-Key"), "k");
    EXPECT_EQ(find("/empty").method, "GET");

    // A null form starts nothing; a header dictionary with a null value neither.
    EXPECT_EQ(RaisedBy([&] { OrmelEngine::WWW::Create(S(server.Url("/none")), static_cast<OrmelEngine::WWWForm*>(nullptr)); }),
              "NullReferenceException: ");
    StringDictionary* nullValue = StringDictionary::Create();
    // The dictionary accepts the null value; it is Create that raises.
    nullValue->set_Item(S("X-A"), nullptr);
    EXPECT_EQ(RaisedBy([&] { OrmelEngine::WWW::Create(S(server.Url("/none")), nullptr, nullValue); }),
              "NullReferenceException: ");
    // The condition is never true, so the loop simply runs for a short while. A request started by
    // mistake would reach the server in that time and raise the count above four.
    RunLoopUntil([] { return false; }, 0.05);
    EXPECT_EQ(server.GetRequests().size(), 4u);
}

TEST(ScriptWWW, DisposingTwiceIsHarmlessAndEveryReadAfterwardsRaises)
{
    LoopbackHttpServer server(webtest::Serves("bytes"));
    OrmelEngine::WWW* www = OrmelEngine::WWW::Create(S(server.Url("/d")));
    // Rooted by hand and not through Held, since this test does the disposing itself and goes on
    // using the object afterwards.
    uint32_t handle = ScriptGCHandleNew(www);
    ASSERT_TRUE(RunUntilDone(www));
    www->Dispose();
    www->Dispose();
    // The finalizer is called directly to show that it, too, does nothing more once the request
    // has been let go.
    www->Finalize();
    EXPECT_EQ(www->m_Ptr, nullptr);
    EXPECT_EQ(RaisedBy([&] { www->get_error(); }), kDisposed);
    EXPECT_EQ(RaisedBy([&] { www->get_isDone(); }), kDisposed);
    EXPECT_EQ(RaisedBy([&] { www->get_bytes(); }), kDisposed);
    EXPECT_EQ(RaisedBy([&] { www->get_url(); }), kDisposed);
    // Disposal is checked before readiness: the message is the disposed one and not "not ready
    // downloading yet".
    EXPECT_EQ(RaisedBy([&] { www->get_text(); }), kDisposed);
    EXPECT_EQ(RaisedBy([&] { www->get_responseHeadersString(); }), kDisposed);
    EXPECT_EQ(RaisedBy([&] { www->set_threadPriority(OrmelEngine::ThreadPriority::High); }), kDisposed);
    ScriptGCHandleFree(handle);
}

TEST(ScriptWWW, ErrorsAndUrlsComeFromTheNativeRequest)
{
    LoopbackHttpServer server([](const HttpRequestRecord&, LoopbackHttpConnection& connection) {
        connection.Send(LoopbackHttpServer::Reply(500, "Oops", {{"X-Trace", "t"}}, "broken"));
    });
    std::string url = server.Url("/fail");
    std::string withCredential = url;
    // Two characters past the start of the double slash is where the host begins, so the user name
    // and password land right in front of it.
    withCredential.insert(withCredential.find("//") + 2, "who:pw@");
    Held www(OrmelEngine::WWW::Create(S(withCredential)));
    ASSERT_TRUE(RunUntilDone(www.get()));
    // The text comes from the status code: the server's own reason, "Oops", does not appear.
    EXPECT_EQ(U(www->get_error()), "500: internal server error");
    // The credentials are gone from the URL that scripts can read.
    EXPECT_EQ(U(www->get_url()), url);
    // The body of a failed reply is withheld, while its headers can still be read.
    EXPECT_EQ(www->get_bytes()->Count(), 0);
    EXPECT_EQ(U(www->get_responseHeaders()->get_Item(S("X-TRACE"))), "t");
    // The priority goes to the native request as it is, unchecked.
    www->set_threadPriority(static_cast<OrmelEngine::ThreadPriority>(77));
    EXPECT_EQ(NativeOf(www.get())->GetThreadPriority(), 77);
}

TEST(ScriptWWW, ACoroutineWaitKeepsTheRequestAfterItsScriptObjectWasDisposed)
{
    bridgetest::BehaviourTestScene scene;
    bridgetest::Events().clear();
    LoopbackHttpServer server(webtest::Serves("for the coroutine"));
    OrmelEngine::WWW* www = OrmelEngine::WWW::Create(S(server.Url("/co")));
    BrevixBehaviour* behaviour = scene.Add(bridgetest::Stepper::StaticClass());
    auto* stepper = static_cast<bridgetest::Stepper*>(behaviour->GetScriptObject());
    stepper->other = www;
    WWW* native = NativeOf(www);
    // This extra reference keeps the native request valid for the counts below, after the script
    // object and the wait have let go.
    native->Retain(); // the test's own look at the count
    ScriptingObject* coroutine = behaviour->StartCoroutineFromEnumerator(stepper->WaitForOther().AsObject());
    ASSERT_NE(coroutine, nullptr);
    uint32_t coroutineHandle = ScriptGCHandleNew(coroutine);
    // Three owners: the script object, the test and the coroutine's wait. The count then falls to
    // 2 at Dispose and to 1 when the wait ends.
    EXPECT_EQ(native->GetRefCount(), 3);
    // Asks the native request and not the script object. Running this loop does not resume the
    // coroutine, as the events below show.
    ASSERT_TRUE(RunLoopUntil([&] { return native->IsDone(); }));
    // Disposed while the wait's check has not run yet: the script object lets go at once.
    www->Dispose();
    EXPECT_EQ(RaisedBy([&] { www->get_isDone(); }), kDisposed);
    EXPECT_EQ(native->GetRefCount(), 2);
    EXPECT_EQ(bridgetest::Events(), (std::vector<std::string>{"before"}));
    // The time is moved on first; the pass after it runs the wait's check, which finds the request
    // done and resumes the coroutine.
    scene.Calls().SetCurrentTime(2, 2);
    scene.DelayedPass(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_EQ(bridgetest::Events(), (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(native->GetRefCount(), 1);
    // Read before the coroutine is released below.
    EXPECT_TRUE(CoroutineFromScript(coroutine)->finished);
    // Gives up the last reference; the native pointer must not be used from here on.
    native->Release();
    typedef void (*Release)(ScriptingObject*);
    // Reaches the engine function by its registered name, so the cast must match its real
    // signature. It runs while the handle still keeps the coroutine object alive.
    reinterpret_cast<Release>(brevix::ResolveInternalCall("OrmelEngine.Coroutine::ReleaseCoroutine()"))(coroutine);
    ScriptGCHandleFree(coroutineHandle);
}

TEST(ScriptWWW, StoppingAllCoroutinesDropsTheirWaitsOnRequests)
{
    bridgetest::BehaviourTestScene scene;
    bridgetest::Events().clear();
    std::atomic<bool> answer{false};
    LoopbackHttpServer server([&](const HttpRequestRecord&, LoopbackHttpConnection& connection) {
        connection.WaitUntil([&] { return answer.load(); }, 10);
        connection.Send(LoopbackHttpServer::Reply(200, "OK", {}, "late"));
    });
    Held www(OrmelEngine::WWW::Create(S(server.Url("/stop"))));
    BrevixBehaviour* behaviour = scene.Add(bridgetest::Stepper::StaticClass());
    auto* stepper = static_cast<bridgetest::Stepper*>(behaviour->GetScriptObject());
    stepper->other = www.get();
    ScriptingObject* coroutine = behaviour->StartCoroutineFromEnumerator(stepper->WaitForOther().AsObject());
    uint32_t coroutineHandle = ScriptGCHandleNew(coroutine);
    // Two owners: the script object and the wait. There is no reference of the test's own here.
    EXPECT_EQ(NativeOf(www.get())->GetRefCount(), 2);
    behaviour->StopAllCoroutines();
    EXPECT_EQ(NativeOf(www.get())->GetRefCount(), 1);
    // The reply is let through only after the stop, so the request finishes with nobody waiting on
    // it.
    answer = true;
    ASSERT_TRUE(RunUntilDone(www.get()));
    scene.Calls().SetCurrentTime(2, 2);
    scene.DelayedPass(DelayedCallManager::kRunDynamicFrameRate);
    // The same time step and pass resume a waiting coroutine in the test above; here "after" must
    // not appear.
    EXPECT_EQ(bridgetest::Events(), (std::vector<std::string>{"before"}));
    typedef void (*Release)(ScriptingObject*);
    reinterpret_cast<Release>(brevix::ResolveInternalCall("OrmelEngine.Coroutine::ReleaseCoroutine()"))(coroutine);
    ScriptGCHandleFree(coroutineHandle);
}

TEST(ScriptWWW, EveryTextureReadIsANewTextureOfTheImageOrThePlaceholder)
{
    PNGFixture png;
    png.width = 3;
    png.height = 2;
    png.colorType = 2;
    // 3 by 2 pixels with three bytes each, for colour type 2, which is RGB: 18 bytes.
    png.pixels.assign(18, 90);
    std::atomic<bool> answer{false};
    std::string image = EncodePNGFixture(png);
    LoopbackHttpServer server([&](const HttpRequestRecord&, LoopbackHttpConnection& connection) {
        connection.WaitUntil([&] { return answer.load(); }, 10);
        connection.Send(LoopbackHttpServer::Reply(200, "OK", {{"Content-Type", "image/png"}}, image));
    });
    Held www(OrmelEngine::WWW::Create(S(server.Url("/image.png"))));
    // Before the request is done: the placeholder.
    OrmelEngine::Texture2D* early = www->get_texture();
    // The placeholder is a real texture of 8 by 8, so a script that reads too early gets neither
    // null nor an exception.
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->get_width(), 8);
    EXPECT_EQ(early->get_height(), 8);
    answer = true;
    ASSERT_TRUE(RunUntilDone(www.get()));
    OrmelEngine::Texture2D* first = www->get_texture();
    OrmelEngine::Texture2D* second = www->get_texture();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    // The native textures differ as well, so the two script objects do not share one image.
    EXPECT_NE(GetNativeObject<Texture2D>(first), GetNativeObject<Texture2D>(second));
    EXPECT_EQ(first->get_width(), 3);
    EXPECT_EQ(second->get_height(), 2);
    EXPECT_TRUE(GetNativeObject<Texture2D>(first)->GetIsReadable());
    // Passing true gives a texture whose pixels can no longer be read back; the plain property
    // above leaves them readable.
    Texture2D* fixed = GetNativeObject<Texture2D>(www->GetTexture(true));
    ASSERT_NE(fixed, nullptr);
    EXPECT_FALSE(fixed->GetIsReadable());
    EXPECT_EQ(fixed->GetDataWidth(), 3);
    // Every read made a texture of its own, so each must be destroyed separately, the early
    // placeholder included.
    for (OrmelEngine::Texture2D* texture : {early, first, second})
        DestroyObjectHighLevel(GetNativeObject<Texture2D>(texture));
    DestroyObjectHighLevel(fixed);

    // Bytes that are no image give the placeholder.
    LoopbackHttpServer text(webtest::Serves("no image here"));
    Held other(OrmelEngine::WWW::Create(S(text.Url("/text"))));
    ASSERT_TRUE(RunUntilDone(other.get()));
    Texture2D* placeholder = GetNativeObject<Texture2D>(other->get_texture());
    ASSERT_NE(placeholder, nullptr);
    // The request itself succeeded, so the width of 8 and the RGB24 format are what tell the
    // placeholder from a decoded image.
    EXPECT_EQ(placeholder->GetDataWidth(), 8);
    EXPECT_EQ(placeholder->GetTextureFormat(), kTexFormatRGB24);
    DestroyObjectHighLevel(placeholder);
}
