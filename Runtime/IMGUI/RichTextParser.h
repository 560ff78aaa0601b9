#pragma once
// Rich-text markup: tags "<b>", "<i>", "<color=...>", "<size=...>", "<material=...>" with
// their end tags "</...>", and the self-closing image tag "<quad ...>" whose attributes
// ("color", "size", "material", "x", "y", "width", "height") are separated by spaces. The
// reader turns a text into one format change per tag (Runtime/IMGUI/TextFormatChange.h), in
// text order, with the tag's position and length so that the layout skips its characters. An
// image gives two changes: the image and its own end.
//
// Tag names and colour names match without regard to ASCII case; each UTF-16 unit is compared
// by its low 8 bits. Colours are names ("red", "lightblue", ...) or "#" with 3, 4, 6 or 8
// hexadecimal digits; anything else is white.
//
// Markup that is not properly nested (an open tag never closed, crossed tags, an end tag of
// another kind, an end "quad", tags named after quad attributes) gives no changes at all: the
// text shows literally, tags included.

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/IMGUI/TextFormatChange.h"

class UTF16String;

// Appends the text's changes; on unbalanced markup takes back everything it appended. Sizes of
// "size" tags are multiplied by the scale and rounded half up (an image's size attribute is
// not).
void ParseRichText(const UTF16String& text, dynamic_array<TextFormatChange>& changes, float scale);
