#pragma once
// The seed files of the serialized-file fuzz target: readable files of the shapes the
// reader knows (formats, byte orders, wide identifiers, external references, game objects
// with components, physics with damaged values, script behaviours with events), made with
// SerializedFileWriter. The committed corpus holds them.

#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/Containers/DynamicArray.h"

class Object;

typedef std::vector<std::pair<std::string, dynamic_array<uint8_t>>> SerializedFileSeeds;

// Needs the engine started for serialized files (StartEngineForSerializedFiles).
SerializedFileSeeds MakeSerializedFileSeeds();
// Files that open but hold objects whose records run past their data (counts far too large or
// negative, records cut short): those objects are refused, the others read.
SerializedFileSeeds MakeDamagedSerializedFiles();
// Every object of the named seed, read; the ones that cannot be read are left out.
std::vector<Object*> ReadSeed(const char* seedName);
