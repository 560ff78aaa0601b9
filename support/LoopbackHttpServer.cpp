/*
 * Accepts connections on one thread and serves each on another, one request per connection. Serve
 * optionally does the TLS handshake, collects the head and body through ReadMore, records the
 * request under the mutex and then runs the handler with a connection object for replying. The
 * waiting loops poll in short steps and watch m_Stopping, which the destructor sets before it
 * joins the threads. The handler can run on several threads at once, so state it shares needs its
 * own locking.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace
{
// Checked before each read, so the received text can pass it by up to one read buffer.
const size_t kMaxRequestHead = 1 << 20;
// A request declaring a longer body is neither recorded nor handed to the handler.
const size_t kMaxRequestBody = 64 << 20;

// Sizes are compared first, so strncasecmp stays inside both views, which need no terminator.
bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return std::string(text);
}

// A certificate for 127.0.0.1, signed by its own key, valid for a day.
SSL_CTX* MakeSelfSignedContext()
{
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    // Versions are numbered from zero: 2 means X.509 v3, the version that carries extensions.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 86400);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    X509_set_issuer_name(certificate, name);
    X509V3_CTX extensionContext;
    X509V3_set_ctx_nodb(&extensionContext);
    X509V3_set_ctx(&extensionContext, certificate, certificate, nullptr, nullptr, 0);
    // Clients match an IP address against this extension. X509_add_ext stores a copy, so the
    // extension is freed here.
    if (X509_EXTENSION* alternative =
            X509V3_EXT_conf_nid(nullptr, &extensionContext, NID_subject_alt_name, "IP:127.0.0.1"))
    {
        X509_add_ext(certificate, alternative, -1);
        X509_EXTENSION_free(alternative);
    }
    // The signature covers all the fields set above, so signing comes after them.
    X509_sign(certificate, key, EVP_sha256());
    // The context takes its own references to the certificate and key, so the two frees below
    // leave it usable.
    SSL_CTX_use_certificate(context, certificate);
    SSL_CTX_use_PrivateKey(context, key);
    X509_free(certificate);
    EVP_PKEY_free(key);
    return context;
}

// Reads more bytes of the request; false when the peer has gone or the server stops.
bool ReadMore(int socket, SSL* tls, std::string& into, const std::atomic<bool>& stopping)
{
    char buffer[16384];
    while (!stopping.load())
    {
        pollfd p = {socket, POLLIN, 0};
        // Bytes already decrypted inside the TLS layer do not make the socket readable; polling
        // for them could wait although data is at hand.
        if (tls == nullptr || SSL_pending(tls) == 0)
        {
            // The 50 ms limit brings the loop back to the stop flag while the peer is silent.
            int ready = poll(&p, 1, 50);
            if (ready == 0)
                continue;
            if (ready < 0)
                return false;
        }
        int count = tls != nullptr ? SSL_read(tls, buffer, sizeof(buffer)) : int(recv(socket, buffer, sizeof(buffer), 0));
        if (count <= 0)
            return false;
        into.append(buffer, size_t(count));
        return true;
    }
    return false;
}

// Expects the head without its closing blank line. For "GET /a HTTP/1.1" the spaces are at 3 and
// 6, so the method is "GET" and the target the 2 characters from 4. The version is not examined.
bool ParseHead(const std::string& head, HttpRequestRecord& request)
{
    size_t lineEnd = head.find("\r\n");
    std::string requestLine = head.substr(0, lineEnd);
    size_t first = requestLine.find(' ');
    size_t second = requestLine.find(' ', first + 1);
    if (first == std::string::npos || second == std::string::npos)
        return false;
    request.method = requestLine.substr(0, first);
    request.target = requestLine.substr(first + 1, second - first - 1);
    size_t position = lineEnd + 2;
    while (position < head.size())
    {
        size_t end = head.find("\r\n", position);
        // The last field has no line end of its own, since the caller cut the text there.
        if (end == std::string::npos)
            end = head.size();
        std::string_view line(head.data() + position, end - position);
        size_t colon = line.find(':');
        if (colon != std::string_view::npos)
            request.headers.emplace_back(std::string(line.substr(0, colon)), Trim(line.substr(colon + 1)));
        position = end + 2;
    }
    return true;
}
} // namespace

std::string HttpRequestRecord::Header(std::string_view name) const
{
    for (const auto& [field, value] : headers)
        if (SameName(field, name))
            return value;
    return "";
}

int HttpRequestRecord::HeaderCount(std::string_view name) const
{
    int count = 0;
    for (const auto& field : headers)
        count += SameName(field.first, name) ? 1 : 0;
    return count;
}

int HttpRequestRecord::ExactHeaderCount(std::string_view name) const
{
    int count = 0;
    for (const auto& field : headers)
        count += field.first == name ? 1 : 0;
    return count;
}

bool LoopbackHttpConnection::Send(std::string_view bytes)
{
    // One call may take only part of the bytes; the loop sends the rest. On a plain socket
    // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of SIGPIPE.
    while (!bytes.empty())
    {
        ssize_t sent = m_Tls != nullptr ? SSL_write(static_cast<SSL*>(m_Tls), bytes.data(), int(bytes.size()))
                                        : send(m_Socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        bytes.remove_prefix(size_t(sent));
    }
    return true;
}

void LoopbackHttpConnection::Pause(double seconds)
{
    // The condition never holds, so only the time limit or a stopping server ends the wait.
    WaitUntil([] { return false; }, seconds);
}

bool LoopbackHttpConnection::WaitUntil(const std::function<bool()>& condition, double seconds)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the deadline, so it is tried at least once even with 0
    // seconds, and one that came true during the last sleep still counts. It runs on the calling
    // thread.
    while (!condition())
    {
        if (m_Server.IsStopping() || std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::string LoopbackHttpServer::GetCertificatePEM() const
{
    if (m_TlsContext == nullptr)
        return "";
    // Borrowed from the context, so it is not freed here.
    X509* certificate = SSL_CTX_get0_certificate(static_cast<SSL_CTX*>(m_TlsContext));
    BIO* bio = BIO_new(BIO_s_mem());
    if (certificate == nullptr || bio == nullptr)
    {
        BIO_free(bio);
        return "";
    }
    PEM_write_bio_X509(bio, certificate);
    char* data = nullptr;
    // The data points into the BIO's own memory and has no terminator, so it is copied by length
    // before BIO_free.
    const long length = BIO_get_mem_data(bio, &data);
    std::string pem(data != nullptr ? data : "", length > 0 ? (size_t)length : 0);
    BIO_free(bio);
    return pem;
}

LoopbackHttpServer::LoopbackHttpServer(HttpHandler handler, Transport transport)
    : m_Handler(std::move(handler)), m_Transport(transport)
{
    // A proxy of the machine cannot reach this server: clients ask it directly.
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        unsetenv(name);
    // Must exist before the accept thread starts, because Serve reads the pointer without a lock.
    if (transport == kTLS)
        m_TlsContext = MakeSelfSignedContext();
    m_Listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one; getsockname below finds out which.
    address.sin_port = 0;
    if (bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(m_Listener, 64) != 0)
        std::abort();
    socklen_t length = sizeof(address);
    getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_Port = ntohs(address.sin_port);
    m_AcceptThread = std::thread([this] { AcceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // The order matters. The flag ends the loops, and joining the accept thread first ensures that
    // no connection is added afterwards. The connection threads are joined without the mutex,
    // because Serve may still need it to record a request. The TLS context goes last, as those
    // threads use it. A handler that does not return holds up destruction.
    m_Stopping = true;
    m_AcceptThread.join();
    close(m_Listener);
    std::vector<std::thread> connections;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        connections.swap(m_Connections);
    }
    for (std::thread& connection : connections)
        connection.join();
    if (m_TlsContext != nullptr)
        SSL_CTX_free(static_cast<SSL_CTX*>(m_TlsContext));
}

std::string LoopbackHttpServer::Url(const std::string& path) const
{
    return std::string(m_Transport == kTLS ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_Port) + path;
}

std::vector<HttpRequestRecord> LoopbackHttpServer::GetRequests() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Requests;
}

std::string LoopbackHttpServer::Reply(int status, const std::string& reason,
                                      const std::vector<std::pair<std::string, std::string>>& fields,
                                      std::string_view body)
{
    // Fields are written as given and the two standard ones follow, so a caller passing its own
    // Content-Length gets it twice. A body of "hi" gives "Content-Length: 2".
    std::string reply = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n";
    for (const auto& [name, value] : fields)
        reply += name + ": " + value + "\r\n";
    reply += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
    reply.append(body);
    return reply;
}

void LoopbackHttpServer::AcceptLoop()
{
    while (!m_Stopping.load())
    {
        pollfd p = {m_Listener, POLLIN, 0};
        // The 20 ms limit bounds how long the loop takes to notice the stop flag.
        if (poll(&p, 1, 20) <= 0)
            continue;
        int socket = accept4(m_Listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0)
            continue;
        int one = 1;
        // Without this, small pieces sent by a handler could be held back and merged before
        // reaching the client.
        setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Finished threads stay in the list until the destructor joins them.
        m_Connections.emplace_back([this, socket] { Serve(socket); });
    }
}

// Owns the socket and closes it on every path.
void LoopbackHttpServer::Serve(int socket)
{
    SSL* tls = nullptr;
    if (m_TlsContext != nullptr)
    {
        tls = SSL_new(static_cast<SSL_CTX*>(m_TlsContext));
        SSL_set_fd(tls, socket);
        // A client that refuses the certificate during the handshake ends here, with nothing
        // recorded.
        if (SSL_accept(tls) != 1)
        {
            SSL_free(tls);
            close(socket);
            return;
        }
    }
    std::string received;
    size_t headEnd;
    bool complete = false;
    // The search comes first, so headEnd is current when the loop ends. A break leaves it at npos,
    // which skips parsing.
    while ((headEnd = received.find("\r\n\r\n")) == std::string::npos && received.size() < kMaxRequestHead)
        if (!ReadMore(socket, tls, received, m_Stopping))
            break;
    HttpRequestRecord request;
    if (headEnd != std::string::npos && ParseHead(received.substr(0, headEnd), request))
    {
        // A missing field reads as "", which converts to 0: no body is awaited.
        size_t bodyLength = std::strtoull(request.Header("Content-Length").c_str(), nullptr, 10);
        // The read that completed the head may have brought the start of the body; 4 skips the
        // blank line's "\r\n\r\n".
        request.body = received.substr(headEnd + 4);
        complete = bodyLength <= kMaxRequestBody;
        while (complete && request.body.size() < bodyLength)
            complete = ReadMore(socket, tls, request.body, m_Stopping);
        // Drops bytes past the declared length: of 8 received with Content-Length 5, 5 are kept.
        request.body.resize(std::min(request.body.size(), bodyLength));
    }
    if (complete)
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            // Recorded before the handler runs, so a client that has its reply will find the
            // request in GetRequests.
            m_Requests.push_back(request);
        }
        // Borrows the socket and TLS session, which are closed after the handler returns; the
        // handler must not keep it.
        LoopbackHttpConnection connection(*this, socket, tls);
        m_Handler(request, connection);
    }
    if (tls != nullptr)
    {
        // Sends the TLS closing message while the socket can still be written to; only then is the
        // write side shut.
        SSL_shutdown(tls);
        SSL_free(tls);
    }
    shutdown(socket, SHUT_WR);
    close(socket);
}
