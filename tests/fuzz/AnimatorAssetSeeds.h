#pragma once
// The animator-asset seeds of the serialized-file corpus: a humanoid avatar, a controller with
// layers, state machines, blend trees and values, an override controller, and beside them an
// avatar and a controller whose constants name nodes and states they do not have; and what the
// harness does with them once read (the avatar's consistency check, the controllers' bindings,
// clip lists and texts).

class Object;
class SerializedFileWriter;

// Local identifiers: 1 the avatar, 2 the damaged avatar, 3 the controller, 4 the damaged
// controller, 5 the override controller.
void AddAnimatorAssetSeeds(SerializedFileWriter& writer);
void UseAnimatorAsset(Object& object);
