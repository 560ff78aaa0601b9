#pragma once
// Drives stored particle systems with bytes from outside: the bytes are a "ParticleSystem"
// stored form with every module and curve (values that are not numbers, states out of range,
// huge key counts, cut short), read into a system and checked as a load checks it; then every
// curve and gradient is evaluated every way the modules evaluate them, bursts are emitted and
// stepped, and the system is written and read again. Bytes past the system are a
// "ParticleSystemRenderer" stored form (render modes out of range, references that dangle or
// stand for meshes of two sub-meshes, strips and lists): the system on a game object with that
// renderer is drawn on a recording device, alone and in a run. The fuzz target and the corpus
// test run the same code.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct ParticleSystemFuzzReport
{
    bool outOfBounds = false;
    // Curve and gradient evaluations made, and how many curve values were finite.
    int evaluations = 0;
    int finite = 0;
    // Particles alive after the bursts and steps.
    size_t particles = 0;
    // The second read of the system as written ended where its stream did.
    bool rereadWhole = false;
    // A renderer's stored form followed the system's and was drawn.
    bool rendererDrawn = false;
};

ParticleSystemFuzzReport EvaluateParticleSystemInput(const uint8_t* data, size_t size);
// Where the system's stored form ends in the bytes (a renderer's may follow).
size_t StoredParticleSystemLength(const uint8_t* data, size_t size);

// Seed inputs that reach the working paths, by name.
std::vector<std::pair<const char*, std::vector<uint8_t>>> ParticleSystemSeeds();
