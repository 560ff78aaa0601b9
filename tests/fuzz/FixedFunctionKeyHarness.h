#pragma once
// Reads bytes as a fixed-function key (the record's bytes, missing ones 0), then a GLSL
// version byte (odd: 300, even: 200) and a uniform-buffer byte, and has the generator write
// both texts for it. Combiner words reach the key from shader files, so any word, unit count,
// generation mode, fog mode and alpha test may come. The texts must keep their promises
// (whole, braces balanced, the version line where it belongs, at most eight units); a broken
// promise aborts, as a crash would. Each key is then built into a program on the recorder.
// The Metal generator writes its library for the same key, which must keep its own promises
// (whole, braces and parentheses balanced, both entry points found, one texture argument per
// unit up to eight, attributes numbered from 0 without a gap).

#include <cstddef>
#include <cstdint>
#include <string>

struct FixedFunctionKeyReport
{
    int version = 0;
    int units = 0;
    std::string vertex;
    std::string fragment;
    std::string metal;
};

FixedFunctionKeyReport GenerateFixedFunctionTexts(const uint8_t* data, size_t size);
