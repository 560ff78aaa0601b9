// The shell-connection fuzz target's corpus as an ordinary test: the seeds (statuses, header
// blocks, missing or negative lengths, repeated 401s, an early close, escaper texts) report as
// they should, and every corpus file, cut at a spread of lengths and with bytes changed, runs
// without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds into <folder>/shell_connection.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/ShellConnectionHarness.h"

namespace
{
namespace fs = std::filesystem;

struct ShellSeed
{
    const char* name;
    std::string input;
    const char* events;
};

const std::string kUnauthorized = "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"r\"\r\n"
                                  "Content-Length: 0\r\nConnection: close\r\n\r\n";

std::vector<ShellSeed> ShellSeeds()
{
    return {
        {"ok", "\x01HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello", "RDF"},
        {"not_found", "\x01HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\nX-A: b\r\n\r\nnope", "SR"},
        {"no_length", "\x01HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nsome bytes", "RDF"},
        {"negative_length", "\x01HTTP/1.1 200 OK\r\nContent-Length: -5\r\nConnection: close\r\n\r\nabc", "X"},
        {"early_close", "\x01HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort", "RDX"},
        {"header_block", "\x01HTTP/1.1 200 OK\r\nA: 1\r\n b: folded\r\nC:\r\nContent-Length: 0\r\n\r\n", "RF"},
        {"not_http", "\x01garbage\r\n\r\n", "X"},
        // The second challenge is cancelled: the connection fails, without a status or response.
        {"repeated_401", "\x03" + kUnauthorized + "\n--\n" + kUnauthorized, "X"},
        {"401_then_ok", "\x03" + kUnauthorized + "\n--\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", "RDF"},
        {"escaper", std::string("\x00", 1) + "Apple A7 GPU/1 \"x\" @#%+\x7f\xff", nullptr},
    };
}

void WriteShellSeed(const std::string& name, const std::string& bytes)
{
    const char* folder = getenv("ORMEL_WRITE_FUZZ_SEEDS");
    if (folder == nullptr)
        return;
    fs::path directory = fs::path(folder) / "shell_connection";
    fs::create_directories(directory);
    std::ofstream(directory / name, std::ios::binary) << bytes;
}

const uint8_t* ShellBytes(const std::string& text)
{
    return reinterpret_cast<const uint8_t*>(text.data());
}
} // namespace

TEST(ShellConnectionCorpus, SeedsReportAsTheyShould)
{
    StartFuzzedProcess();
    for (const ShellSeed& seed : ShellSeeds())
    {
        SCOPED_TRACE(seed.name);
        WriteShellSeed(seed.name, seed.input);
        if (seed.events == nullptr)
        {
            FuzzShellConnection(ShellBytes(seed.input), seed.input.size());
            continue;
        }
        const ShellConnectionReport report =
            FuzzShellConnectionReply(seed.input.substr(1), (seed.input[0] & 2) != 0);
        EXPECT_EQ(report.events, seed.events);
    }
}

TEST(ShellConnectionCorpus, EveryCorpusFileCutAndChangedRunsWithoutAFault)
{
    StartFuzzedProcess();
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(ORMEL_SHELL_CONNECTION_CORPUS))
    {
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        FuzzShellConnection(ShellBytes(bytes), bytes.size());
        // A spread of cuts and changes: each run is a loopback round trip.
        const size_t step = bytes.size() / 16 + 1;
        for (size_t length = 0; length < bytes.size(); length += step)
            FuzzShellConnection(ShellBytes(bytes), length);
        for (size_t at = 1; at < bytes.size(); at += step)
        {
            std::string changed = bytes;
            changed[at] = char(changed[at] ^ 0x5a);
            FuzzShellConnection(ShellBytes(changed), changed.size());
        }
        ++files;
    }
    EXPECT_GT(files, 0);
}
