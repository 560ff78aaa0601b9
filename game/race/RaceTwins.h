#pragma once
// The script objects of the native objects the race's messages hand to scripts, made before
// the race's frames meet them. A collider's trigger message hands the script the other
// collider, and the kart's script reads its tag, its game object (the coin, diamond or item box
// it picks) and its transform (where the pick-up's effect shows); a native object's script
// object is made the first time a script meets it and lives as long as the object, so making it
// earlier changes nothing a script sees (the same object, dead once the native one is
// destroyed) and takes the making out of the frame of the pick-up. A tag's text is interned the
// first time it is read, and is read here too.
namespace OrmelEngine
{
struct GameObject;
}

namespace Game::racetwins
{
// The script objects of every collider of the object and its children, inactive ones
// included, of their game objects and transforms, and their tags. Nothing for a null or
// destroyed object.
void MakeForColliders(OrmelEngine::GameObject* root);
// The same for every collider of the running scene (the karts', the checkpoints', the track's).
void MakeForSceneColliders();
} // namespace Game::racetwins
