#include "platform/apple/WWWConnection.h"

#include <curl/curl.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <strings.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include "platform/apple/Exception.h"
#include "platform/apple/HTTPResponseHeaders.h"

namespace apple
{
struct OrmelWWWConnectionDelegate
{
    // Null once the connection was destroyed while the run loop served it.
    void* request = nullptr;
    WWWConnectionEntryPoints entryPoints = {};
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string url;
    std::string user;
    std::string password;
    bool isHTTP = false;
    // The caller's header fields that go out, for the hops after a redirect.
    HeaderDictionary fields;
    bool post = false;
    // The address of the hop in flight (the URL, then each redirect's target).
    std::string hopURL;
    // Set by a redirect's header: where the next hop goes, and the status that sent it there.
    std::string redirectTo;
    long redirectStatus = 0;
    int redirects = 0;
    // Of the self-signed class: the accepted certificates join the authorities.
    bool acceptsSelfSigned = false;

    uint8_t* bytes = nullptr;
    size_t length = 0;
    size_t capacity = 0;
    // This connection's limit on the reply (0: the process's alone).
    size_t replyLimit = 0;
    int32_t expectedLength = 0;

    HTTPResponseHeaders headers;
    bool responseDelivered = false;
    // The transfer has reported its end (finish, failure, status error) or was stopped.
    bool ended = false;
    // In the multi handle.
    bool running = false;
    std::atomic<bool> abortRequested{false};
    // The announced body is in: an abort asked for now comes after the last chunk and leaves
    // the finish.
    bool allReceived = false;
    curl_off_t uploaded = 0;
    // A failure of our own making (limits), reported instead of libcurl's text.
    std::string failure;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace
{
// Guards the multi handle and every connection. The run loop holds it for a whole pass; a
// destruction from another thread wakes the loop and waits for the pass to end.
std::recursive_mutex s_Lock;
CURLM* s_Multi = nullptr;
std::vector<OrmelWWWConnectionDelegate*> s_Connections;
int s_Running = 0;
// Inside a pass: connections destroyed now (from an entry point) are freed after it, never
// inside one of libcurl's callbacks.
int s_Serving = 0;
std::vector<OrmelWWWConnectionDelegate*> s_Destroyed;
std::atomic<int32_t> s_ReplyLimit{INT32_MAX};

const long kTimeoutSeconds = 60;
const long kMaxRedirects = 16;
const size_t kNoLengthReservation = 1024;
// What "Accept-Encoding" offers: the encodings the connection decodes.
const char* const kDecodedContentEncodings = "gzip, deflate";

bool EqualsIgnoringCase(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

void EnsureMulti()
{
    if (s_Multi != nullptr)
        return;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    s_Multi = curl_multi_init();
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "%xx" escapes decoded; anything else, bad escapes included, as it stands.
std::string PercentDecode(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        int high = i + 2 < text.size() && text[i] == '%' ? HexValue(text[i + 1]) : -1;
        int low = high >= 0 ? HexValue(text[i + 2]) : -1;
        if (low >= 0)
        {
            out.push_back(char(high * 16 + low));
            i += 2;
        }
        else
            out.push_back(text[i]);
    }
    return out;
}

bool IsTokenChar(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return true;
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')
        return true;
    return std::strchr("!#$%&'*+-.^_`|~", c) != nullptr && c != 0;
}

// The most bytes the reply may hold: the process's limit, or the connection's when lower.
size_t LimitOf(const OrmelWWWConnectionDelegate* c)
{
    const size_t process = size_t(s_ReplyLimit.load(std::memory_order_relaxed));
    return c->replyLimit != 0 && c->replyLimit < process ? c->replyLimit : process;
}

const char* const kReplyTooLarge = "Reply too large";

bool Reserve(OrmelWWWConnectionDelegate* c, size_t wanted)
{
    if (wanted <= c->capacity)
        return true;
    size_t limit = LimitOf(c);
    size_t grown = std::max(wanted, std::min(c->capacity * 2, limit));
    void* bytes = std::realloc(c->bytes, grown);
    if (bytes == nullptr)
        return false;
    c->bytes = static_cast<uint8_t*>(bytes);
    c->capacity = grown;
    return true;
}

// The first content encoding of the reply that is none the connection decodes ("" when all
// are): the bytes would reach the caller still encoded.
std::string UndecodedContentEncoding(const HTTPResponseHeaders& headers)
{
    for (const auto& [name, value] : headers.GetFields())
    {
        if (!EqualsIgnoringCase(name, "Content-Encoding"))
            continue;
        size_t start = 0;
        while (start <= value.size())
        {
            size_t comma = value.find(',', start);
            if (comma == std::string::npos)
                comma = value.size();
            std::string coding = value.substr(start, comma - start);
            const size_t first = coding.find_first_not_of(" \t");
            const size_t last = coding.find_last_not_of(" \t");
            coding = first == std::string::npos ? std::string() : coding.substr(first, last - first + 1);
            if (!coding.empty() && !EqualsIgnoringCase(coding, "identity") && !EqualsIgnoringCase(coding, "gzip") &&
                !EqualsIgnoringCase(coding, "x-gzip") && !EqualsIgnoringCase(coding, "deflate"))
                return coding;
            start = comma + 1;
        }
    }
    return std::string();
}

// The response of the transfer's final header. A status outside 200-299 ends the transfer:
// false then; so does a reply in an encoding the connection does not decode.
void ReportFailure(OrmelWWWConnectionDelegate* c, const char* text)
{
    c->ended = true;
    if (c->request != nullptr)
        c->entryPoints.onFailure(c->request, text);
}

// A 401 or 407 that asks for credentials ("WWW-Authenticate", "Proxy-Authenticate").
bool IsChallenge(const HTTPResponseHeaders& headers, long status)
{
    const char* field = status == 407 ? "Proxy-Authenticate" : "WWW-Authenticate";
    for (const auto& entry : headers.GetFields())
        if (EqualsIgnoringCase(entry.first, field))
            return true;
    return false;
}

bool DeliverResponse(OrmelWWWConnectionDelegate* c)
{
    c->responseDelivered = true;
    const std::string encoding = c->isHTTP ? UndecodedContentEncoding(c->headers) : std::string();
    if (!encoding.empty())
    {
        c->failure = "The reply's content encoding '" + encoding + "' cannot be decoded";
        c->ended = true;
        if (c->request != nullptr)
            c->entryPoints.onFailure(c->request, c->failure.c_str());
        return false;
    }
    long status = 200;
    curl_off_t announced = 0;
    std::string text;
    if (c->isHTTP)
    {
        curl_easy_getinfo(c->easy, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_getinfo(c->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        text = c->headers.GetText();
    }
    // The request reads the announced length as 32 bits.
    c->expectedLength = announced <= 0 ? 0 : int32_t(uint32_t(std::min<curl_off_t>(announced, UINT32_MAX)));
    size_t reservation = c->expectedLength != 0
                             ? std::min<size_t>(uint32_t(c->expectedLength), kWWWConnectionMaxReservation)
                             : kNoLengthReservation;
    Reserve(c, std::min(reservation, LimitOf(c)));
    // A challenge that is still there once the URL's credentials were offered (or with none to
    // offer) is cancelled, and that fails the connection.
    if (c->isHTTP && (status == 401 || status == 407) && IsChallenge(c->headers, status))
    {
        ReportFailure(c, kWWWConnectionAuthenticationCancelledText);
        return false;
    }
    bool refused = c->isHTTP && (status < 200 || status > 299);
    if (refused)
    {
        c->ended = true;
        if (c->request != nullptr)
            c->entryPoints.onStatusError(c->request, int(status), LocalizedStringForStatusCode(int(status)));
    }
    if (c->request != nullptr)
        c->entryPoints.onResponse(c->request, int(status), c->expectedLength, c->isHTTP ? text.c_str() : nullptr);
    return !refused;
}

// The fields that go out with a hop. A POST turned into a GET by a redirect sends no body, so
// the fields that describe one ("Content-...") stay behind: a length announced for a body that
// never comes would leave the server waiting for it.
void SetHeaderList(OrmelWWWConnectionDelegate* c, bool withBody)
{
    curl_slist_free_all(c->headerList);
    c->headerList = nullptr;
    bool hasExpect = false;
    for (const auto& [name, value] : c->fields)
    {
        // The body's own length goes out (libcurl writes it from the body), whatever the fields say.
        if (strcasecmp(name.c_str(), "Content-Length") == 0)
            continue;
        if (!withBody && strncasecmp(name.c_str(), "Content-", 8) == 0)
            continue;
        hasExpect = hasExpect || strcasecmp(name.c_str(), "Expect") == 0;
        // libcurl sends "Name;" as a field with an empty value ("Name:" would remove it).
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        c->headerList = curl_slist_append(c->headerList, line.c_str());
    }
    // No waiting for "100 Continue" before a body: the platform sends it at once.
    if (!hasExpect)
        c->headerList = curl_slist_append(c->headerList, "Expect:");
    curl_easy_setopt(c->easy, CURLOPT_HTTPHEADER, c->headerList);
}

bool IsRedirect(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Scheme, host and port of an http or https URL, lower case; "" for anything else.
std::string OriginOf(CURLU* url)
{
    char* scheme = nullptr;
    char* host = nullptr;
    char* port = nullptr;
    std::string origin;
    if (curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(url, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(url, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
    {
        origin = std::string(scheme) + "://" + host + ":" + port;
        for (char& ch : origin)
            ch = (char)std::tolower((unsigned char)ch);
    }
    curl_free(scheme);
    curl_free(host);
    curl_free(port);
    return origin;
}

std::string OriginOf(const std::string& text)
{
    CURLU* url = curl_url();
    std::string origin = curl_url_set(url, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK ? OriginOf(url) : std::string();
    curl_url_cleanup(url);
    return origin;
}

// The end of a redirect's header: where it goes, resolved against the hop's address, without
// credentials or fragment; or, when it must not be followed, the failure that says why. A
// request that began at an https or loopback address never goes on in clear across the network:
// its form and identifiers would follow it.
bool TakeRedirect(OrmelWWWConnectionDelegate* c, long status)
{
    const std::pair<std::string, std::string>* location = nullptr;
    for (const auto& field : c->headers.GetFields())
        if (EqualsIgnoringCase(field.first, "Location"))
            location = &field;
    if (location == nullptr || location->second.empty())
        return false;
    if (++c->redirects > kMaxRedirects)
    {
        c->failure = "Maximum (" + std::to_string(kMaxRedirects) + ") redirects followed";
        return true;
    }
    CURLU* url = curl_url();
    char* target = nullptr;
    const bool read = curl_url_set(url, CURLUPART_URL, c->hopURL.c_str(), 0) == CURLUE_OK &&
                      curl_url_set(url, CURLUPART_URL, location->second.c_str(), CURLU_URLENCODE | CURLU_ALLOW_SPACE) ==
                          CURLUE_OK &&
                      curl_url_set(url, CURLUPART_USER, nullptr, 0) == CURLUE_OK &&
                      curl_url_set(url, CURLUPART_PASSWORD, nullptr, 0) == CURLUE_OK &&
                      curl_url_set(url, CURLUPART_FRAGMENT, nullptr, 0) == CURLUE_OK &&
                      curl_url_get(url, CURLUPART_URL, &target, 0) == CURLUE_OK;
    const std::string origin = read ? OriginOf(url) : std::string();
    curl_url_cleanup(url);
    if (!read || (origin.rfind("http://", 0) != 0 && origin.rfind("https://", 0) != 0))
        c->failure = "The redirect's address does not read as an http or https address; it was not followed";
    else if (MayOfferURLCredential(c->url) && !MayOfferURLCredential(target))
        c->failure = "The redirect leaves https for plain http; it was not followed and nothing was sent again";
    else
    {
        c->redirectTo = target;
        c->redirectStatus = status;
    }
    curl_free(target);
    return true;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user)
{
    auto* c = static_cast<OrmelWWWConnectionDelegate*>(user);
    size_t length = size * count;
    if (c->ended)
        return 0;
    if (!c->headers.AddLine(data, length))
    {
        c->failure = "Reply headers too large";
        return 0;
    }
    // A redirect's header is complete: its body is never read, and the next hop (if any) starts
    // from Finish.
    long status = 0;
    if (((length == 2 && data[0] == '\r') || (length == 1 && data[0] == '\n')) &&
        curl_easy_getinfo(c->easy, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK)
    {
        if (IsRedirect(status) && TakeRedirect(c, status))
            return 0;
        // A body announced larger than the limit is refused before any of it is read.
        curl_off_t announced = -1;
        if (status >= 200 && status <= 299 &&
            curl_easy_getinfo(c->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK &&
            announced > 0 && uint64_t(announced) > LimitOf(c))
        {
            c->failure = kReplyTooLarge;
            return 0;
        }
    }
    return length;
}

size_t OnData(char* data, size_t size, size_t count, void* user)
{
    auto* c = static_cast<OrmelWWWConnectionDelegate*>(user);
    size_t length = size * count;
    if (c->ended)
        return 0;
    if (!c->responseDelivered && !DeliverResponse(c))
        return 0;
    // Checked as the data arrives: the transfer stops (and its connection closes) at the chunk
    // that passes the limit, so a reply never takes more memory than the limit allows.
    if (length > LimitOf(c) - c->length)
    {
        c->failure = kReplyTooLarge;
        return 0;
    }
    if (!Reserve(c, c->length + length))
    {
        c->failure = "Out of memory for the reply";
        return 0;
    }
    std::memcpy(c->bytes + c->length, data, length);
    c->length += length;
    // The announced length is that of the bytes on the wire; a compressed reply decodes to
    // more, so the decoded count would pass it long before the body is in.
    curl_off_t transferred = 0;
    if (!c->isHTTP || curl_easy_getinfo(c->easy, CURLINFO_SIZE_DOWNLOAD_T, &transferred) != CURLE_OK ||
        transferred <= 0)
        transferred = curl_off_t(c->length);
    transferred = std::min<curl_off_t>(transferred, INT32_MAX);
    c->allReceived = c->expectedLength > 0 && transferred >= curl_off_t(c->expectedLength);
    if (c->request != nullptr)
        c->entryPoints.onData(c->request, int32_t(transferred), c->expectedLength);
    if (!c->allReceived && c->abortRequested.load(std::memory_order_acquire))
    {
        // Cancelled: nothing more reaches the request.
        c->ended = true;
        return 0;
    }
    return length;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t toSend, curl_off_t sent)
{
    auto* c = static_cast<OrmelWWWConnectionDelegate*>(user);
    if (!c->responseDelivered && !c->ended && toSend > 0 && sent > c->uploaded)
    {
        c->uploaded = sent;
        if (c->request != nullptr)
            c->entryPoints.onUploadProgress(c->request, uint32_t(sent), uint32_t(toSend));
    }
    return 0;
}

void StopTransfer(OrmelWWWConnectionDelegate* c)
{
    if (!c->running)
        return;
    curl_multi_remove_handle(s_Multi, c->easy);
    c->running = false;
    --s_Running;
}

// The next hop of a followed redirect, on the same handle. 301, 302 and 303 turn a POST into a
// GET without its body; 307 and 308 send the same method and body again. Credentials go only
// to the origin they were written for.
void FollowRedirect(OrmelWWWConnectionDelegate* c)
{
    const std::string from = OriginOf(c->hopURL);
    c->hopURL = c->redirectTo;
    c->redirectTo.clear();
    curl_easy_setopt(c->easy, CURLOPT_URL, c->hopURL.c_str());
    if (c->post && c->redirectStatus != 307 && c->redirectStatus != 308)
    {
        c->post = false;
        curl_easy_setopt(c->easy, CURLOPT_HTTPGET, 1L);
        SetHeaderList(c, false);
    }
    if (!c->user.empty() && OriginOf(c->hopURL) != from)
    {
        c->user.clear();
        c->password.clear();
        curl_easy_setopt(c->easy, CURLOPT_USERNAME, nullptr);
        curl_easy_setopt(c->easy, CURLOPT_PASSWORD, nullptr);
    }
    c->headers.Clear();
    c->uploaded = 0;
    c->errorBuffer[0] = 0;
    if (curl_multi_add_handle(s_Multi, c->easy) == CURLM_OK)
    {
        c->running = true;
        ++s_Running;
    }
    else
        ReportFailure(c, "The redirect could not be followed");
}

void Finish(OrmelWWWConnectionDelegate* c, CURLcode result)
{
    StopTransfer(c);
    if (c->ended)
        return;
    if (!c->redirectTo.empty() && c->failure.empty())
    {
        FollowRedirect(c);
        return;
    }
    if (result == CURLE_OK)
    {
        if (!c->responseDelivered && !DeliverResponse(c))
            return;
        c->ended = true;
        if (c->request != nullptr)
            c->entryPoints.onFinished(c->request);
        return;
    }
    // libcurl may refuse an encoding before any byte reaches the connection.
    if (c->failure.empty() && c->isHTTP && !c->responseDelivered)
    {
        const std::string encoding = UndecodedContentEncoding(c->headers);
        if (!encoding.empty())
            c->failure = "The reply's content encoding '" + encoding + "' cannot be decoded";
    }
    const char* text = !c->failure.empty()       ? c->failure.c_str()
                       : c->errorBuffer[0] != 0 ? c->errorBuffer
                                                : curl_easy_strerror(result);
    ReportFailure(c, text);
}

void Free(OrmelWWWConnectionDelegate* c)
{
    StopTransfer(c);
    curl_easy_cleanup(c->easy);
    curl_slist_free_all(c->headerList);
    std::free(c->bytes);
    s_Connections.erase(std::find(s_Connections.begin(), s_Connections.end(), c));
    delete c;
}

void Pass()
{
    ++s_Serving;
    // A copy: an entry point may start another request.
    std::vector<OrmelWWWConnectionDelegate*> connections(s_Connections);
    for (OrmelWWWConnectionDelegate* c : connections)
        if (c->running && !c->ended && !c->allReceived && c->abortRequested.load(std::memory_order_acquire))
        {
            // A transfer that stalls must end too: the flag is not left waiting for data. It is
            // cancelled and reports nothing more.
            StopTransfer(c);
            c->ended = true;
        }
    int stillRunning = 0;
    curl_multi_perform(s_Multi, &stillRunning);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(s_Multi, &left))
    {
        if (message->msg != CURLMSG_DONE)
            continue;
        OrmelWWWConnectionDelegate* c = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &c);
        CURLcode result = message->data.result;
        if (c != nullptr)
            Finish(c, result);
    }
    --s_Serving;
    if (s_Serving == 0)
    {
        std::vector<OrmelWWWConnectionDelegate*> destroyed;
        destroyed.swap(s_Destroyed);
        for (OrmelWWWConnectionDelegate* c : destroyed)
            Free(c);
    }
}

// The delegate classes by name: the base, its self-signed subclass and what integrators add.
struct ConnectionDelegateClass
{
    std::string name;
    std::string parent;
    bool acceptsSelfSigned = false;
};
std::vector<ConnectionDelegateClass>& ConnectionDelegateClasses()
{
    static std::vector<ConnectionDelegateClass> classes = {
        {"OrmelWWWConnectionDelegate", "", false},
        {"OrmelWWWConnectionSelfSignedCertDelegate", "OrmelWWWConnectionDelegate", true},
    };
    return classes;
}
std::string s_DelegateClassName = "OrmelWWWConnectionDelegate";
std::string s_AcceptedCertificates;

const ConnectionDelegateClass* FindDelegateClass(const std::string& name)
{
    for (const ConnectionDelegateClass& cls : ConnectionDelegateClasses())
        if (cls.name == name)
            return &cls;
    return nullptr;
}

// Whether the chosen class accepts self-signed servers; a class that is not the base or a
// subclass of it fails the assertion and the base's behaviour serves.
bool ChosenDelegateAcceptsSelfSigned()
{
    const ConnectionDelegateClass* cls = FindDelegateClass(s_DelegateClassName);
    bool subclass = false;
    bool selfSigned = false;
    for (const ConnectionDelegateClass* walk = cls; walk != nullptr; walk = FindDelegateClass(walk->parent))
    {
        selfSigned = selfSigned || walk->acceptsSelfSigned;
        if (walk->name == "OrmelWWWConnectionDelegate")
        {
            subclass = true;
            break;
        }
        if (walk->parent.empty())
            break;
    }
    ORMEL_PLATFORM_ASSERT(subclass, "+[OrmelWWWConnectionDelegate newDelegateWithURL:udata:]",
                          "Classes/Ormel/WWWConnection", 85, "You MUST subclass OrmelWWWConnectionDelegate");
    return subclass && selfSigned;
}

// The request providers by name; a null operation is a class that does not implement the
// protocol.
void DefaultRequestProvider(const std::string& method, const std::string& url, const HeaderDictionary& headers,
                            WWWRequest& request)
{
    request.method = method;
    request.url = url;
    request.fields = headers;
}

std::vector<std::pair<std::string, WWWRequestProviderFunction>>& RequestProviderClasses()
{
    static std::vector<std::pair<std::string, WWWRequestProviderFunction>> classes = {
        {"OrmelWWWRequestDefaultProvider", DefaultRequestProvider},
    };
    return classes;
}
std::string s_RequestProviderClassName = "OrmelWWWRequestDefaultProvider";
// Looked up on first use, then kept until the setting changes.
WWWRequestProviderFunction s_RequestProvider = nullptr;

WWWRequestProviderFunction ChosenRequestProvider()
{
    if (s_RequestProvider != nullptr)
        return s_RequestProvider;
    WWWRequestProviderFunction found = nullptr;
    for (const auto& [name, function] : RequestProviderClasses())
        if (name == s_RequestProviderClassName)
            found = function;
    ORMEL_PLATFORM_ASSERT(found != nullptr, "+[OrmelWWWConnectionDelegate newRequestForHTTPMethod:url:headers:]",
                          "Classes/Ormel/WWWConnection", 101, "You MUST implement OrmelWWWRequestProvider protocol");
    s_RequestProvider = found != nullptr ? found : DefaultRequestProvider;
    return s_RequestProvider;
}

// The accepted certificates are added to the authorities the peer is verified against.
CURLcode AddAcceptedCertificates(CURL*, void* sslContext, void*)
{
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    BIO* bio = BIO_new_mem_buf(s_AcceptedCertificates.data(), (int)s_AcceptedCertificates.size());
    if (bio == nullptr)
        return CURLE_OK;
    while (X509* certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr))
    {
        X509_STORE_add_cert(store, certificate);
        X509_free(certificate);
    }
    BIO_free(bio);
    return CURLE_OK;
}


OrmelWWWConnectionDelegate* Start(void* request, const WWWConnectionEntryPoints& entryPoints,
                                  const HeaderDictionary& headers, const char* url, const void* body, int32_t length,
                                  bool post)
{
    std::lock_guard<std::recursive_mutex> lock(s_Lock);
    EnsureMulti();
    auto* c = new OrmelWWWConnectionDelegate();
    c->request = request;
    c->entryPoints = entryPoints;
    URLCredential credential = TakeCredentialFromURL(url != nullptr ? url : "");
    c->url = credential.url;
    c->isHTTP = strncasecmp(c->url.c_str(), "http://", 7) == 0 || strncasecmp(c->url.c_str(), "https://", 8) == 0;
    c->easy = curl_easy_init();
    CURL* easy = c->easy;

    WWWRequest made;
    ChosenRequestProvider()(post ? "POST" : "GET", c->url, headers, made);
    for (const auto& [name, value] : made.fields)
        if (IsValidHTTPHeaderField(name, value))
            c->fields.emplace_back(name, value);
    c->post = post;
    c->hopURL = c->url;
    SetHeaderList(c, post);

    curl_easy_setopt(easy, CURLOPT_URL, c->url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, c);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // Redirects are followed here (TakeRedirect, FollowRedirect), not by libcurl: each hop's
    // address is checked before anything goes to it, and a POST turned into a GET leaves its
    // body's fields behind.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kTimeoutSeconds);
    // The platform's idle timeout: a transfer that moves nothing for a minute fails.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, kTimeoutSeconds);
    // The encodings the connection decodes are the ones it asks for; the reply reaches the
    // request decoded. A reply in another encoding is refused (DeliverResponse).
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, kDecodedContentEncodings);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, c);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, c);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, c);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, c->errorBuffer);
    c->acceptsSelfSigned = ChosenDelegateAcceptsSelfSigned();
    if (c->acceptsSelfSigned)
    {
        curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, AddAcceptedCertificates);
        curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, c);
    }
    // Never in clear to a remote host: the pair would cross the network readable.
    if (credential.hasUser && credential.hasPassword && MayOfferURLCredential(c->url))
    {
        // Offered when the server asks, once: a second challenge is answered by the status.
        c->user = credential.user;
        c->password = credential.password;
        curl_easy_setopt(easy, CURLOPT_USERNAME, c->user.c_str());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, c->password.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPAUTH, long(CURLAUTH_ANY));
    }
    if (post)
    {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, long(length));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body);
    }
    else
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);

    s_Connections.push_back(c);
    if (curl_multi_add_handle(s_Multi, easy) == CURLM_OK)
    {
        c->running = true;
        ++s_Running;
    }
    return c;
}
} // namespace

bool IsValidHTTPHeaderField(const std::string& name, const std::string& value)
{
    if (name.empty())
        return false;
    for (unsigned char c : name)
        if (!IsTokenChar(c))
            return false;
    for (unsigned char c : value)
        if (c == '\r' || c == '\n' || c == 0)
            return false;
    return true;
}

void SetWWWRequestProviderClassName(const char* name)
{
    std::lock_guard<std::recursive_mutex> lock(s_Lock);
    s_RequestProviderClassName = name != nullptr ? name : "OrmelWWWRequestDefaultProvider";
    s_RequestProvider = nullptr;
}

void RegisterWWWRequestProviderClass(const char* name, WWWRequestProviderFunction allocRequest)
{
    if (name == nullptr)
        return;
    std::lock_guard<std::recursive_mutex> lock(s_Lock);
    auto& classes = RequestProviderClasses();
    for (auto& entry : classes)
        if (entry.first == name)
        {
            entry.second = allocRequest;
            s_RequestProvider = nullptr;
            return;
        }
    classes.emplace_back(name, allocRequest);
    s_RequestProvider = nullptr;
}

HeaderDictionary HeaderMapToDictionary(const std::map<std::string, std::string>& headers)
{
    return HeaderDictionary(headers.begin(), headers.end());
}

OrmelWWWConnectionDelegate* WWWConnectionStartGet(void* request, const WWWConnectionEntryPoints& entryPoints,
                                                  const HeaderDictionary& headers, const char* url)
{
    return Start(request, entryPoints, headers, url, nullptr, 0, false);
}

OrmelWWWConnectionDelegate* WWWConnectionStartPost(void* request, const WWWConnectionEntryPoints& entryPoints,
                                                   const HeaderDictionary& headers, const char* url, const void* body,
                                                   int32_t length)
{
    return Start(request, entryPoints, headers, url, body, length, true);
}

void WWWConnectionDestroy(OrmelWWWConnectionDelegate* connection)
{
    if (connection == nullptr)
        return;
    // The run loop may be waiting for the network while it holds the lock.
    if (s_Multi != nullptr)
        curl_multi_wakeup(s_Multi);
    std::lock_guard<std::recursive_mutex> lock(s_Lock);
    connection->request = nullptr;
    if (s_Serving > 0)
    {
        s_Destroyed.push_back(connection);
        return;
    }
    Free(connection);
}

void WWWConnectionLockBytes()
{
    s_Lock.lock();
}

void WWWConnectionUnlockBytes()
{
    s_Lock.unlock();
}

const uint8_t* WWWConnectionGetBytes(const OrmelWWWConnectionDelegate* connection)
{
    return connection->length != 0 ? connection->bytes : nullptr;
}

int32_t WWWConnectionGetLength(const OrmelWWWConnectionDelegate* connection)
{
    return int32_t(connection->length);
}

const char* WWWConnectionGetURL(const OrmelWWWConnectionDelegate* connection)
{
    return connection->url.c_str();
}

bool WWWConnectionRequestAbort(OrmelWWWConnectionDelegate* connection)
{
    // The run loop may be waiting for the network while it holds the lock.
    if (s_Multi != nullptr)
        curl_multi_wakeup(s_Multi);
    std::lock_guard<std::recursive_mutex> lock(s_Lock);
    connection->abortRequested.store(true, std::memory_order_release);
    return !connection->ended && !connection->allReceived;
}

size_t WWWConnectionGetCapacity(const OrmelWWWConnectionDelegate* connection)
{
    return connection->capacity;
}

void WWWConnectionSetReplyLimit(OrmelWWWConnectionDelegate* connection, int32_t bytes)
{
    std::lock_guard<std::recursive_mutex> lock(s_Lock);
    connection->replyLimit = bytes > 0 ? size_t(bytes) : 0;
}

void SetWWWConnectionReplyLimit(int32_t bytes)
{
    s_ReplyLimit.store(bytes > 0 ? bytes : INT32_MAX, std::memory_order_relaxed);
}

bool ServeWWWConnections(int timeoutMilliseconds)
{
    std::lock_guard<std::recursive_mutex> lock(s_Lock);
    if (s_Multi == nullptr || s_Running == 0)
        return false;
    Pass();
    if (timeoutMilliseconds > 0 && s_Running > 0)
    {
        curl_multi_poll(s_Multi, nullptr, 0, timeoutMilliseconds, nullptr);
        Pass();
    }
    return true;
}

int GetRunningWWWConnectionCount()
{
    std::lock_guard<std::recursive_mutex> lock(s_Lock);
    return s_Running;
}

URLCredential TakeCredentialFromURL(const std::string& url)
{
    URLCredential result;
    result.url = url;
    size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return result;
    size_t start = scheme + 3;
    size_t end = url.find_first_of("/?#", start);
    if (end == std::string::npos)
        end = url.size();
    size_t at = std::string::npos;
    for (size_t i = start; i < end; ++i)
        if (url[i] == '@')
            at = i;
    if (at == std::string::npos)
        return result;
    std::string userInfo = url.substr(start, at - start);
    size_t colon = userInfo.find(':');
    result.user = PercentDecode(userInfo.substr(0, colon));
    result.hasUser = !userInfo.substr(0, colon).empty();
    if (colon != std::string::npos)
    {
        result.password = PercentDecode(userInfo.substr(colon + 1));
        result.hasPassword = true;
    }
    result.url = url.substr(0, start) + url.substr(at + 1);
    return result;
}

const char* LocalizedStringForStatusCode(int status)
{
    switch (status)
    {
        case 100: return "continue";
        case 101: return "switching protocols";
        case 200: return "no error";
        case 201: return "created";
        case 202: return "accepted";
        case 203: return "non-authoritative information";
        case 204: return "no content";
        case 205: return "reset content";
        case 206: return "partial content";
        case 300: return "multiple choices";
        case 301: return "moved permanently";
        case 302: return "found";
        case 303: return "see other";
        case 304: return "not modified";
        case 305: return "needs proxy";
        case 307: return "temporarily redirected";
        case 308: return "permanently redirected";
        case 400: return "bad request";
        case 401: return "unauthorized";
        case 402: return "payment required";
        case 403: return "forbidden";
        case 404: return "not found";
        case 405: return "method not allowed";
        case 406: return "unacceptable";
        case 407: return "proxy authentication required";
        case 408: return "request timed out";
        case 409: return "conflict";
        case 410: return "no longer exists";
        case 411: return "length required";
        case 412: return "precondition failed";
        case 413: return "request too large";
        case 414: return "requested URL too long";
        case 415: return "unsupported media type";
        case 416: return "requested range not satisfiable";
        case 417: return "expectation failed";
        case 429: return "too many requests";
        case 500: return "internal server error";
        case 501: return "unimplemented";
        case 502: return "bad gateway";
        case 503: return "service unavailable";
        case 504: return "gateway timed out";
        case 505: return "unsupported version";
        default: break;
    }
    if (status >= 100 && status < 200)
        return "informational";
    if (status >= 200 && status < 300)
        return "success";
    if (status >= 300 && status < 400)
        return "redirected";
    if (status >= 400 && status < 500)
        return "client error";
    if (status >= 500 && status < 600)
        return "server error";
    return "unknown";
}

bool MayOfferURLCredential(const std::string& url)
{
    if (strncasecmp(url.c_str(), "https://", 8) == 0)
        return true;
    if (strncasecmp(url.c_str(), "http://", 7) != 0)
        return false;
    const size_t start = 7;
    std::string host;
    if (start < url.size() && url[start] == '[')
    {
        const size_t close = url.find(']', start);
        if (close == std::string::npos)
            return false;
        host = url.substr(start + 1, close - start - 1);
    }
    else
        host = url.substr(start, url.find_first_of(":/?#", start) - start);
    for (char& ch : host)
        ch = (char)std::tolower((unsigned char)ch);
    if (host == "localhost")
        return true;
    in_addr v4 = {};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6 = {};
    return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

void SetWWWConnectionDelegateClassName(const char* name)
{
    s_DelegateClassName = name != nullptr ? name : "OrmelWWWConnectionDelegate";
}

void RegisterWWWConnectionDelegateClass(const char* name, const char* parent)
{
    if (name != nullptr && FindDelegateClass(name) == nullptr)
        ConnectionDelegateClasses().push_back({name, parent != nullptr ? parent : "", false});
}

void SetWWWConnectionAcceptedCertificates(const std::string& pem)
{
    s_AcceptedCertificates = pem;
}
} // namespace apple
