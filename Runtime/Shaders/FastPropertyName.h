#pragma once
// Shader property names as numbers. Every name the shader system meets (material
// properties, program parameters, global properties) gets one identifier for the life of
// the process: the device's built-in vectors, matrices and textures their group's base
// (0x40000000, 0x80000000, 0xC0000000) plus their index in the device's table, so that
// their values are found by indexing; every other name a running number from 0, never
// reused. Identifiers are equal exactly when the texts are equal, byte for byte; they are
// never stored in files.
//
// Names are registered from the main thread and from the loading thread (stored material
// properties are read there): the name table is locked for every registration and look-up.

#include <cstdint>

struct FastPropertyName
{
    // -1: no name.
    int32_t index = -1;

    FastPropertyName() = default;
    explicit FastPropertyName(const char* name) { Init(name); }

    // The identifier of the name, registered on first sight; null gives -1.
    void Init(const char* name);
    // The text the identifier stands for: a built-in name from the device's name table, an
    // ordinary one from the name table. "<noninit>" for -1 and for a number never handed
    // out (or handed out before the table was cleaned up).
    const char* GetName() const;
    // A built-in vector, matrix or texture of the device.
    bool IsBuiltin() const;
    bool IsValid() const { return index != -1; }

    // The registered name whose hash (ComputePropertyNameHash) is the given one; of several,
    // the last in byte order. -1 when none is, or before anything was registered.
    static FastPropertyName FindByHash(uint32_t hash);
    // Frees the name table and the device's built-in look-up lists; the running number goes
    // on where it was, so that identifiers still held never name another text.
    static void Cleanup();
    // How many times the table was cleaned up: an identifier kept by its text is valid only
    // while this stays the same (the text gets a new number after a cleanup).
    static uint32_t GetCleanupCount();

    bool operator==(const FastPropertyName& other) const { return index == other.index; }
    bool operator!=(const FastPropertyName& other) const { return index != other.index; }
    bool operator<(const FastPropertyName& other) const { return index < other.index; }
};

// CRC-32 (zlib's) of the name's bytes without the terminating zero, kept to its low 28
// bits: what animation bindings of material properties store in place of the name.
uint32_t ComputePropertyNameHash(const char* name);
