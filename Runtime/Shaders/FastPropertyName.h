#pragma once
// Shader property names as numbers. Every name the shader system meets (material
// properties, program parameters, global properties) gets one identifier for the life of
// the process: built-in vectors, matrices and textures their group's base plus their index
// in the built-in name table, every other name a running index from 0. Names may be
// registered from any thread (shaders parse on the loading thread).

#include <cstdint>

struct FastPropertyName
{
    // -1: no name.
    int32_t index = -1;

    FastPropertyName() = default;
    explicit FastPropertyName(const char* name) { Init(name); }

    // Null leaves -1.
    void Init(const char* name);
    // The name the identifier was made from; "" for -1 and for identifiers never handed out.
    const char* GetName() const;
    bool IsBuiltin() const;

    bool operator==(const FastPropertyName& other) const { return index == other.index; }
    bool operator<(const FastPropertyName& other) const { return index < other.index; }
};

// The names handed out so far, built-in ones not counted.
int GetRegisteredPropertyNameCount();
