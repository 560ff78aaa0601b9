#pragma once
// The HTTP connection behind the engine's web requests, over libcurl's multi interface.
//
// A connection is started on the main thread and served by the main run loop (RunLoop.h),
// which the shell runs between frames: the connection reports to its request through six
// entry points, always on the main thread and never during a frame's script code. The
// request is the connection's user data; the connection holds no reference on it, and
// destroying the connection guarantees that no report reaches the request afterwards.
//
// In the order a transfer makes them: upload progress while a body is sent; then, once the
// final response's header is in, a status outside 200-299 first gives the status error and
// ends the transfer (no data, no finish follow); then always the response (status, announced
// length, the header text of HTTPResponseHeaders, or null for a response that is not HTTP);
// then the data as it arrives, the connection's buffer holding all of it; at last the finish
// or a failure with the error's text.
//
// A user name and password written in the URL are taken out of it: the connection keeps and
// reports the URL without them, and offers them once, when the server asks for credentials.
// Peers of https URLs are verified against the system's certificate authorities. Only http,
// https and file URLs are fetched; redirects are followed to http and https only.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace apple
{
// The platform's header dictionary: names and values in the order of the engine's map.
typedef std::vector<std::pair<std::string, std::string>> HeaderDictionary;

HeaderDictionary HeaderMapToDictionary(const std::map<std::string, std::string>& headers);
// A field that can go out as it is: a name of token characters, a value without line breaks
// or NUL. Others are never sent (they would write lines of their own into the request).
bool IsValidHTTPHeaderField(const std::string& name, const std::string& value);

struct WWWConnectionEntryPoints
{
    void (*onUploadProgress)(void* request, uint32_t sent, uint32_t toSend);
    void (*onStatusError)(void* request, int status, const char* statusText);
    // headerText is null for a response that is not HTTP.
    void (*onResponse)(void* request, int status, int32_t expectedLength, const char* headerText);
    // received counts the bytes as they came over the wire, as the announced length does: for a
    // compressed reply fewer than the decoded bytes held.
    void (*onData)(void* request, int32_t received, int32_t expectedLength);
    void (*onFinished)(void* request);
    void (*onFailure)(void* request, const char* error);
};

struct OrmelWWWConnectionDelegate;

// Starts a GET of the URL (UTF-8) with the header fields.
OrmelWWWConnectionDelegate* WWWConnectionStartGet(void* request, const WWWConnectionEntryPoints& entryPoints,
                                                  const HeaderDictionary& headers, const char* url);
// Starts a POST of a copy of the body; "Content-Length" is the body's length whatever the
// fields say.
OrmelWWWConnectionDelegate* WWWConnectionStartPost(void* request, const WWWConnectionEntryPoints& entryPoints,
                                                   const HeaderDictionary& headers, const char* url, const void* body,
                                                   int32_t length);
// Cancels the transfer and frees the connection. Safe from any thread: off the main thread it
// waits for the run loop's current pass to end.
void WWWConnectionDestroy(OrmelWWWConnectionDelegate* connection);
// Hold the received bytes still for a reader on another thread: while locked, no pass of the
// run loop adds to them (adding may move them).
void WWWConnectionLockBytes();
void WWWConnectionUnlockBytes();
// The received bytes, null before the first one.
const uint8_t* WWWConnectionGetBytes(const OrmelWWWConnectionDelegate* connection);
int32_t WWWConnectionGetLength(const OrmelWWWConnectionDelegate* connection);
// The URL as given, without a user name and password.
const char* WWWConnectionGetURL(const OrmelWWWConnectionDelegate* connection);
// Asks the transfer to stop. It is tested when data arrives and before each pass of the run
// loop; a transfer that stops so is cancelled and reports nothing more. Once the announced
// length has arrived the transfer finishes as it would have. True when the transfer will stop
// (it has not ended and not received all it announced), so the request knows to end itself.
bool WWWConnectionRequestAbort(OrmelWWWConnectionDelegate* connection);

// The text a request cancelled by its owner ends with.
inline constexpr const char* kWWWConnectionCancelledText = "cancelled";
// The failure of a connection whose server asked for credentials that were not given or not
// taken: the challenge is cancelled, which fails the connection (no status error, no response).
inline constexpr const char* kWWWConnectionAuthenticationCancelledText =
    "The operation couldn't be completed. (NSURLErrorDomain error -1012.)";

// The platform's text for an HTTP status code.
const char* LocalizedStringForStatusCode(int status);

// The run loop's pass over the connections: reports what has arrived, then waits up to the
// timeout for more and reports that too. False, at once, when no transfer runs.
bool ServeWWWConnections(int timeoutMilliseconds);
// Transfers that have not ended yet.
int GetRunningWWWConnectionCount();

// A reply larger than this fails ("Reply too large"); the sizes the request reads are
// signed 32-bit, so this is also the most there is. Tests set a smaller limit; 0 restores it.
void SetWWWConnectionReplyLimit(int32_t bytes);
// This connection's own limit, below the process's (0 drops it). A 2xx reply that announces a
// longer body fails before any of it is read; one without a length fails at the chunk that
// passes the limit, and its transfer stops there. Set before the run loop's next pass.
void WWWConnectionSetReplyLimit(OrmelWWWConnectionDelegate* connection, int32_t bytes);
// The bytes the receive buffer holds room for: the announced length is trusted only so far
// (kWWWConnectionMaxReservation), and the buffer grows with the data.
size_t WWWConnectionGetCapacity(const OrmelWWWConnectionDelegate* connection);
inline constexpr size_t kWWWConnectionMaxReservation = 1024 * 1024;

// A URL's user name and password, decoded, and the URL without them.
struct URLCredential
{
    std::string url;
    std::string user;
    std::string password;
    bool hasUser = false;
    bool hasPassword = false;
};
URLCredential TakeCredentialFromURL(const std::string& url);

// Credentials of a URL are offered only over https or to a loopback host, never in clear to a
// remote one.
bool MayOfferURLCredential(const std::string& url);

// The delegate class connections are made of ("OrmelWWWConnectionDelegate" unless set; null
// restores it). It must be that class or a subclass of it, else the assertion "You MUST
// subclass OrmelWWWConnectionDelegate" fails and the base class serves.
// "OrmelWWWConnectionSelfSignedCertDelegate" also accepts servers whose certificate is among
// the accepted ones (added to the system's authorities).
void SetWWWConnectionDelegateClassName(const char* name);
// An integrator's class, with its parent's name.
void RegisterWWWConnectionDelegateClass(const char* name, const char* parent);

// The request providers (OrmelWWWRequestProvider): a class that builds the request a
// connection sends from the method, the URL and the header dictionary. The default,
// "OrmelWWWRequestDefaultProvider", sends every header field as it is. What a provider gives
// are the fields; the method, the URL and the body stay the connection's.
struct WWWRequest
{
    std::string method;
    std::string url;
    HeaderDictionary fields;
};
typedef void (*WWWRequestProviderFunction)(const std::string& method, const std::string& url,
                                           const HeaderDictionary& headers, WWWRequest& request);
// The provider class connections use ("OrmelWWWRequestDefaultProvider" unless set; null restores
// it), looked up at the next start and kept. A class that does not implement the protocol (not
// registered, or registered without the operation) fails the assertion "You MUST implement
// OrmelWWWRequestProvider protocol" and the default serves.
void SetWWWRequestProviderClassName(const char* name);
void RegisterWWWRequestProviderClass(const char* name, WWWRequestProviderFunction allocRequest);
// PEM certificates the self-signed class accepts as anchors.
void SetWWWConnectionAcceptedCertificates(const std::string& pem);
} // namespace apple
