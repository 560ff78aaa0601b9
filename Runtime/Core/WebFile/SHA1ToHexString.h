#pragma once
// Download-cache entries are named by the SHA-1 digest of their address.

#include <cstddef>
#include <string>

// 40 lower-case hexadecimal digits, two per digest byte, in digest order.
std::string SHA1ToHexString(const void* bytes, size_t count);
