#pragma once
// What the web-request fuzz targets run on every input, shared with the corpus test: the
// response header lines the connection collects and the credential it takes out of a URL;
// the script side's header parsing and charset choice with the text decoded by it; URL and
// quoted-printable decoding, with encoding and decoding again giving back what went in; and
// PNG and JPEG bytes into a texture through the script's LoadImage (false for the placeholder
// and for a texture made in a DXT format), encoded again as PNG (which decodes to the same
// pixels) and as JPEG. A broken promise of the code under test aborts.

#include <cstddef>
#include <cstdint>

// The engine with its classes and the script runtime with the engine's script API, once.
void StartWebRequestFuzzing();

// The first byte chooses the reader (headers, script header text and charset, URL
// decoding); the rest is its input.
void FuzzWebRequestText(const uint8_t* data, size_t size);

struct ImageDecodeReport
{
    int width = 0;
    int height = 0;
    bool placeholder = false;
    // A header declaring more than the largest texture: refused, the texture left as it was.
    bool keptAsItWas = false;
};
ImageDecodeReport FuzzImageDecoding(const uint8_t* data, size_t size);
