/*
 * Turns each HTTP request that the loopback listener hands over into a stored record and one
 * scripted reply. Answer drives this: it decodes a POST form, appends the record, asks Next for
 * the reply by path, and writes that reply in the way its kind calls for. The script lives in two
 * maps keyed by path, which Queue and Stand change. One mutex covers both maps and the record
 * list, so a test can alter the script or read the records while requests are being served.
 */
#include "tests/game/online/FakeGameServer.h"

#include <algorithm>
#include <cstdlib>

namespace fakeserver
{
namespace
{
// Gives -1 for anything but a hex digit, which Unescaped relies on to tell an escape from a stray
// '%'.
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

// Decodes one form name or value: "a+b%21" becomes "a b!". An escape that is cut short or has a
// non-hex digit, such as "%4" or "%zz", is kept as plain text.
std::string Unescaped(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '+')
            out += ' ';
        else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0)
        {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        }
        else
            out += text[i];
    }
    return out;
}

// What the real server answers when all is well, as far as the game reads it.
std::map<std::string, FakeAnswer> StandingAnswers()
{
    // Next looks these keys up whole, not by prefix, so kRanking, with which several other paths
    // begin, does not take their requests.
    return {
        {FakeGameServer::kDisplayNames,
         FakeAnswer::Body(
             "<DATAPACKET><ROWDATA><ROW>Brave</ROW><ROW>Turbo</ROW><ROW>Pim</ROW></ROWDATA></DATAPACKET>")},
        {FakeGameServer::kVersion, FakeAnswer::Body("{\"version\":1.0}")},
        {FakeGameServer::kRanking,
         FakeAnswer::Body("{\"success\":true,\"tournament\":{\"week\":5,\"currentDate\":\"12.05.2015 10:00:00\","
                          "\"finishDate\":\"12.05.2015 12:40:05\"},\"trace\":1,\"series\":[[{\"users\":["
                          "{\"userId\":\"u-1\",\"userName\":\"Pim\",\"time\":75.5}]}]]}")},
        {FakeGameServer::kSendScore, FakeAnswer::Body("{\"success\":true}")},
        {FakeGameServer::kRewards, FakeAnswer::Body("{\"success\":true,\"rewards\":[]}")},
        {FakeGameServer::kTrophies, FakeAnswer::Body("{\"success\":true,\"trophies\":[{\"Serie\":1,\"number\":2}]}")},
        {FakeGameServer::kRankingTrophies,
         FakeAnswer::Body("{\"success\":true,\"ranking\":[{\"username\":\"Pim\",\"trophies\":3}]}")},
        {FakeGameServer::kReclaimReward, FakeAnswer::Body("{\"success\":true}")},
    };
}
} // namespace

std::vector<std::string> FakeRequest::FieldNames() const
{
    std::vector<std::string> names;
    for (const auto& field : fields)
        names.push_back(field.first);
    return names;
}

std::string FakeRequest::Field(const std::string& name) const
{
    for (const auto& field : fields)
        if (field.first == name)
            return field.second;
    return std::string();
}

FakeAnswer FakeAnswer::Body(std::string body)
{
    FakeAnswer answer;
    answer.body = std::move(body);
    return answer;
}

FakeAnswer FakeAnswer::HttpError(int status, std::string reason)
{
    FakeAnswer answer;
    answer.kind = kHttpError;
    answer.status = status;
    answer.reason = std::move(reason);
    answer.body = "error";
    return answer;
}

FakeAnswer FakeAnswer::Dropped()
{
    FakeAnswer answer;
    answer.kind = kDropped;
    return answer;
}

FakeAnswer FakeAnswer::Truncated(std::string body)
{
    FakeAnswer answer;
    answer.kind = kTruncated;
    answer.body = std::move(body);
    return answer;
}

FakeAnswer FakeAnswer::Oversized(size_t bytes, bool announced)
{
    FakeAnswer answer;
    answer.kind = kOversized;
    answer.size = bytes;
    answer.announced = announced;
    return answer;
}

// The address travels in `body`; Answer writes it into the Location header and announces an empty
// body.
FakeAnswer FakeAnswer::Redirect(int status, std::string location)
{
    FakeAnswer answer;
    answer.kind = kRedirect;
    answer.status = status;
    answer.body = std::move(location);
    return answer;
}

// The handler uses this object's mutex, maps and records, so m_Http must stay the last member
// declared: it is then built after them and destroyed before them.
FakeGameServer::FakeGameServer(LoopbackHttpServer::Transport transport)
    : m_Standing(StandingAnswers()), m_Http([this](const HttpRequestRecord& request, LoopbackHttpConnection& connection)
                                            { Answer(request, connection); },
                                            transport)
{
}

std::string FakeGameServer::Base() const
{
    return m_Http.Url("");
}

void FakeGameServer::Queue(const std::string& path, FakeAnswer answer)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Queued[path].push_back(std::move(answer));
}

void FakeGameServer::Stand(const std::string& path, FakeAnswer answer)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Replaces the path's default or adds a new path. Answers already queued for the path still go
    // first.
    m_Standing[path] = std::move(answer);
}

// Returns a copy made under the lock, so the caller can walk it while further requests are
// recorded.
std::vector<FakeRequest> FakeGameServer::Requests() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Requests;
}

size_t FakeGameServer::RequestCount() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Requests.size();
}

// Splits before decoding, so an escaped separator stays inside its value: "a=1%262&b" gives ("a",
// "1&2") and ("b", ""). An empty body gives no fields.
std::vector<std::pair<std::string, std::string>> FakeGameServer::DecodeForm(const std::string& body)
{
    std::vector<std::pair<std::string, std::string>> fields;
    for (size_t at = 0; at < body.size();)
    {
        size_t end = body.find('&', at);
        if (end == std::string::npos)
            end = body.size();
        std::string pair = body.substr(at, end - at);
        // Only the first '=' separates, so "k=x=y" has the value "x=y". With no '=' the npos makes
        // the whole pair the name.
        size_t equals = pair.find('=');
        fields.emplace_back(Unescaped(pair.substr(0, equals)),
                            equals == std::string::npos ? std::string() : Unescaped(pair.substr(equals + 1)));
        at = end + 1;
    }
    return fields;
}

FakeAnswer FakeGameServer::Next(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto queued = m_Queued.find(path);
    // A drained queue stays in the map as an empty vector, so finding the path is not enough.
    if (queued != m_Queued.end() && !queued->second.empty())
    {
        FakeAnswer answer = queued->second.front();
        queued->second.erase(queued->second.begin());
        return answer;
    }
    auto standing = m_Standing.find(path);
    if (standing != m_Standing.end())
        return standing->second;
    return FakeAnswer::HttpError(404, "Not Found");
}

void FakeGameServer::Answer(const HttpRequestRecord& request, LoopbackHttpConnection& connection)
{
    FakeRequest record;
    record.method = request.method;
    record.path = request.target;
    record.body = request.body;
    if (request.method == "POST")
        record.fields = DecodeForm(request.body);
    {
        // This scope must end before Next, which locks the same non-recursive mutex. Recording
        // ahead of the reply also means that a test holding its reply finds the request in
        // Requests().
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Requests.push_back(record);
    }
    // Scripts are keyed without the query, while the record keeps it. With no '?' the whole target
    // is the key.
    FakeAnswer answer = Next(request.target.substr(0, request.target.find('?')));
    const std::vector<std::pair<std::string, std::string>> json = {{"Content-Type", "application/json"}};
    switch (answer.kind)
    {
    case FakeAnswer::kBody:
    case FakeAnswer::kHttpError:
        connection.Send(LoopbackHttpServer::Reply(answer.status, answer.reason, json, answer.body));
        break;
    case FakeAnswer::kDropped:
        break;
    case FakeAnswer::kTruncated:
    {
        std::string whole = LoopbackHttpServer::Reply(200, "OK", json, answer.body);
        // Drops the second half of the body from the finished reply: of 5 bytes, 5 - 5 / 2 = 3 are
        // cut, so 2 arrive although 5 were announced.
        connection.Send(whole.substr(0, whole.size() - (answer.body.size() - answer.body.size() / 2)));
        break;
    }
    case FakeAnswer::kRedirect:
        connection.Send("HTTP/1.1 " + std::to_string(answer.status) + " Moved\r\nLocation: " + answer.body +
                        "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        break;
    case FakeAnswer::kOversized:
    {
        // In pieces: the server never holds the whole body, and stops once the client has gone.
        std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n";
        if (answer.announced)
            head += "Content-Length: " + std::to_string(answer.size) + "\r\n";
        bool open = connection.Send(head + "\r\n");
        const std::string piece(64 * 1024, ' ');
        // The last piece is trimmed to what remains: 100000 bytes go out as 65536 and then 34464.
        // A size of 0 sends the head alone.
        for (size_t sent = 0; open && sent < answer.size; sent += piece.size())
            open = connection.Send(std::string_view(piece).substr(0, std::min(piece.size(), answer.size - sent)));
        break;
    }
    }
}
} // namespace fakeserver
