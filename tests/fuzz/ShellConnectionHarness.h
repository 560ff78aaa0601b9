#pragma once
// What the shell-connection fuzz target runs on every input, shared with the corpus test: the
// first byte chooses the hardware report's escaper (even) or a reply of the loopback server
// through the HTTP connection (odd). A reply input is split at "\n--\n" into the replies of
// successive requests (a 401 answered with URL credentials asks again); bit 1 of the first
// byte puts credentials into the URL. The connection must end by itself, report in order
// (at most one response; after a status error neither data nor a finish) and hold no more
// bytes than were sent; the escaper's text holds only safe characters and unescapes to the
// input. A broken promise aborts.

#include <cstddef>
#include <cstdint>
#include <string>

void FuzzShellConnection(const uint8_t* data, size_t size);

// What the connection reported, for the corpus test's seeds.
struct ShellConnectionReport
{
    std::string events;
    int32_t length = 0;
};
ShellConnectionReport FuzzShellConnectionReply(const std::string& replies, bool credentials);
