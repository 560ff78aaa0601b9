#pragma once
// An HTTP server on the loopback interface for tests and benchmarks of web requests: no real
// host is ever asked. It listens on 127.0.0.1 at a port of the system's choosing, reads each
// request on a thread of its own (request line, header fields, a body of Content-Length
// bytes), records it and hands it to the handler, which writes whatever reply it likes
// (well formed or not, at once or in pieces) and returns; the connection is then closed.
// Making a server clears the proxy settings of the process's environment, which would send
// clients elsewhere.
//
// With TLS the server presents a self-signed certificate made for the run (CN and address
// 127.0.0.1), which no client that verifies its peer accepts.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

struct HttpRequestRecord
{
    std::string method;
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first value of the field, names compared without case; "" when absent.
    std::string Header(std::string_view name) const;
    int HeaderCount(std::string_view name) const;
    // Fields whose name is exactly this one.
    int ExactHeaderCount(std::string_view name) const;
};

class LoopbackHttpServer;

class LoopbackHttpConnection
{
public:
    // False once the peer has gone.
    bool Send(std::string_view bytes);
    // Waits, waking early when the server stops.
    void Pause(double seconds);
    // Waits until the condition holds, the server stops or the time is up.
    bool WaitUntil(const std::function<bool()>& condition, double seconds);

private:
    friend class LoopbackHttpServer;
    LoopbackHttpConnection(LoopbackHttpServer& server, int socket, void* tls)
        : m_Server(server), m_Socket(socket), m_Tls(tls)
    {
    }
    LoopbackHttpServer& m_Server;
    int m_Socket;
    void* m_Tls;
};

typedef std::function<void(const HttpRequestRecord&, LoopbackHttpConnection&)> HttpHandler;

class LoopbackHttpServer
{
public:
    enum Transport
    {
        kPlain,
        kTLS
    };

    explicit LoopbackHttpServer(HttpHandler handler, Transport transport = kPlain);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int GetPort() const { return m_Port; }
    // "http://127.0.0.1:<port>" (https with TLS) followed by the path.
    std::string Url(const std::string& path) const;
    std::vector<HttpRequestRecord> GetRequests() const;
    // With TLS the certificate it presents, PEM encoded; "" without.
    std::string GetCertificatePEM() const;
    bool IsStopping() const { return m_Stopping.load(); }

    // A whole reply: status line, the fields, "Content-Length" and "Connection: close", then
    // the body.
    static std::string Reply(int status, const std::string& reason,
                             const std::vector<std::pair<std::string, std::string>>& fields, std::string_view body);

private:
    void AcceptLoop();
    void Serve(int socket);

    HttpHandler m_Handler;
    Transport m_Transport;
    void* m_TlsContext = nullptr;
    int m_Listener = -1;
    int m_Port = 0;
    std::atomic<bool> m_Stopping{false};
    std::thread m_AcceptThread;
    mutable std::mutex m_Mutex;
    std::vector<std::thread> m_Connections;
    std::vector<HttpRequestRecord> m_Requests;
};
