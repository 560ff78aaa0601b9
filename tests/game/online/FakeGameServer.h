#pragma once
// A stand-in for the game server and the display-name service on the loopback interface, for
// the tests of the game's online client and of the screens built on it. It records every
// request (method, path, form fields in order) and answers each path from a script: queued
// answers first, one per request, then the path's standing answer. Every path of the client
// has a plausible standing answer (a ranking of the current week with one row, an empty
// rewards list, the version file, a short name list...); a path it does not know answers 404.
//
// An answer is a body (with its status), an HTTP error, a connection dropped before any reply,
// a body cut short of its announced length, an oversized body, or a redirect. In TLS mode the server
// presents a self-signed certificate made for the run, which a verifying client refuses
// unless the test makes it trusted.
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "support/LoopbackHttpServer.h"

namespace fakeserver
{
struct FakeRequest
{
    std::string method;
    // The request target: path and query.
    std::string path;
    // The form fields of a POST, decoded, in the order sent.
    std::vector<std::pair<std::string, std::string>> fields;
    std::string body;
    // The field names alone, in order.
    std::vector<std::string> FieldNames() const;
    // The first value of the field; "" when it was not sent.
    std::string Field(const std::string& name) const;
};

struct FakeAnswer
{
    enum Kind
    {
        kBody,
        kHttpError,
        kDropped,
        kTruncated,
        kOversized,
        kRedirect
    };
    Kind kind = kBody;
    int status = 200;
    std::string reason = "OK";
    std::string body;
    // Of an oversized answer, how many bytes of body it sends, and whether it announces them.
    size_t size = 0;
    bool announced = true;

    static FakeAnswer Body(std::string body);
    static FakeAnswer HttpError(int status, std::string reason);
    static FakeAnswer Dropped();
    // Announces the body's length and sends only its first half.
    static FakeAnswer Truncated(std::string body);
    // A body of that many spaces, sent a piece at a time until the client stops reading; with
    // its length announced, or (announced false) without, ended by closing the connection.
    static FakeAnswer Oversized(size_t bytes, bool announced = true);
    // A redirect with this status to the address (in `body`), without a body of its own.
    static FakeAnswer Redirect(int status, std::string location);
};

class FakeGameServer
{
public:
    static constexpr const char* kDisplayNames = "/qv/flow/display-names";
    static constexpr const char* kVersion = "/zalvorix/web/appversion.json";
    static constexpr const char* kRanking = "/zalvorix/web/api/user/";
    static constexpr const char* kSendScore = "/zalvorix/web/api/user/ranking_update/";
    static constexpr const char* kRewards = "/zalvorix/web/api/user/rewards/";
    static constexpr const char* kTrophies = "/zalvorix/web/api/user/get/trophies/";
    static constexpr const char* kRankingTrophies = "/zalvorix/web/api/user/get/ranking_by_trophies/";
    static constexpr const char* kReclaimReward = "/zalvorix/web/api/user/get/reward/";

    explicit FakeGameServer(LoopbackHttpServer::Transport transport = LoopbackHttpServer::kPlain);
    FakeGameServer(const FakeGameServer&) = delete;
    FakeGameServer& operator=(const FakeGameServer&) = delete;

    // "http://127.0.0.1:<port>" ("https://" in TLS mode): what the client's bases are set to.
    std::string Base() const;
    std::string CertificatePEM() const { return m_Http.GetCertificatePEM(); }

    // The next request to the path gets this answer; answers queue up in order.
    void Queue(const std::string& path, FakeAnswer answer);
    // The answer of the path once its queue is empty.
    void Stand(const std::string& path, FakeAnswer answer);

    std::vector<FakeRequest> Requests() const;
    size_t RequestCount() const;

    // Decodes an "application/x-www-form-urlencoded" body.
    static std::vector<std::pair<std::string, std::string>> DecodeForm(const std::string& body);

private:
    FakeAnswer Next(const std::string& path);
    void Answer(const HttpRequestRecord& request, LoopbackHttpConnection& connection);

    mutable std::mutex m_Mutex;
    std::map<std::string, std::vector<FakeAnswer>> m_Queued;
    std::map<std::string, FakeAnswer> m_Standing;
    std::vector<FakeRequest> m_Requests;
    LoopbackHttpServer m_Http;
};
} // namespace fakeserver
