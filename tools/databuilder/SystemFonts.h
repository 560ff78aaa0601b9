#pragma once
// The system's font files the data builder reads (Debian's font packages): what its built-in
// and CJK fonts are made of.

namespace databuilder
{
// The font file the built-in "Arial.ttf" is made of: DejaVu Sans from fonts-dejavu-core.
inline constexpr const char* kBuiltinFontSourceFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The file the CJK font resource is made of: WenQuanYi Micro Hei from fonts-wqy-microhei.
inline constexpr const char* kCJKFontSourceFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
} // namespace databuilder
