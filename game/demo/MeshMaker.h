#pragma once
// The effects level's script: at Start it builds a mesh of its own (a six-pointed star, its
// points in turn red, green and blue around a white middle), hands it to its mesh filter, brightens its
// renderer's own copy of the material (the shared one stays dim) and plays the spark effect
// with a first burst.
#include "game/GameScripts.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Particles/ParticleSystem.h"

namespace Demo
{
using Game::kGameImage;

struct MeshMaker : OrmelEngine::BrevixBehaviour
{
    // Stored: the effect to play.
    OrmelEngine::ParticleSystem* sparks;
    // Stored: the colour the renderer's own material takes.
    OrmelEngine::Color tint;

    void ctor();
    void Start();
    BREVIX_CLASS(MeshMaker)
};
} // namespace Demo
