/*
 * Hashes the bytes with OpenSSL's one-shot SHA1 and returns the digest as hexadecimal text,
 * lowering A to F whichever case BytesToHexString gives.
 */
#include "Runtime/Core/WebFile/SHA1ToHexString.h"

#include <openssl/sha.h>

#include "Runtime/Core/Utilities/StringUtility.h"

std::string SHA1ToHexString(const void* bytes, size_t count)
{
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(static_cast<const unsigned char*>(bytes), count, digest);
    std::string text = BytesToHexString(digest, sizeof(digest));
    for (char& c : text)
        if (c >= 'A' && c <= 'F')
            c = char(c - 'A' + 'a');
    return text;
}
