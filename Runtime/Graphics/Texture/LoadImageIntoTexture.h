#pragma once
// PNG and JPEG bytes into the pixels of a Texture2D, through libpng and libjpeg. The texture
// takes the image's size: ARGB32 for a PNG, RGB24 for a JPEG, its rows in the reverse order of
// the file's (the file's first row is the image's last). Bytes that decode as neither leave
// the 8 x 8 placeholder: white with a red question mark, RGB24.
//
// The bytes come from outside (downloads, scripts): decoders refuse what they cannot read,
// and images larger than a texture may be. The load then reports once, as a warning naming
// the texture and the decoder's reason, and the texture shows the placeholder. An image whose
// header declares a size above the current device's largest texture is refused from the
// header alone, before any pixel memory is taken: the warning names the size and the texture
// is left as it was.

#include <cstddef>
#include <cstdint>
#include <string>

class Texture2D;

// Decodes into the texture (JPEG, else PNG, else the placeholder); marks it non-readable
// when asked, so its pixels go after the upload for good; rebuilds its mip levels when it
// has them and uploads it. No device here compresses at load: with compress requested the
// image stays uncompressed and the answer is false. False as well for the placeholder; true
// for an image decoded as asked.
bool LoadImageIntoTexture(Texture2D& texture, const uint8_t* bytes, size_t count, bool compress,
                          bool markNonReadable);

// Each false for bytes it cannot read, with the reason in failure when given. A decoder that
// fails before its image's size is known leaves the texture as it was; one that fails in the
// pixels may have given the texture the image's size already.
bool DecodePNGIntoTexture(Texture2D& texture, const uint8_t* bytes, size_t count, std::string* failure = nullptr);
bool DecodeJPEGIntoTexture(Texture2D& texture, const uint8_t* bytes, size_t count, std::string* failure = nullptr);

// The placeholder's 192 bytes, RGB24, rows in memory order.
const uint8_t* GetPlaceholderImage();
