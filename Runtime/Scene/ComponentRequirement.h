#pragma once
// The engine's rules for combining components on one game object: the classes a class
// requires (created before it, and not removable while it is there), the classes it
// conflicts with, and the classes a game object may carry more than once. The rules are a
// fixed table of class names; scripts add their own through attributes, which the add
// path reads from the script side.
//
// The tables are built on the first query from the class registry, so every class must
// be registered by then; they are never rebuilt. Main thread only.

#include "Runtime/Core/BaseClasses/ClassID.h"
#include "Runtime/Core/Containers/DynamicArray.h"

typedef dynamic_array<ClassID> ComponentClassList;

// Ascending class identifier, no duplicates; empty for a class without rules. A row
// "A requires B" reaches A and every class derived from A, abstract ones included.
const ComponentClassList& GetRequiredComponents(ClassID classID);
const ComponentClassList& GetConflictingComponents(ClassID classID);
// Whether the class itself (not a base of it) may occur more than once.
bool AllowsMultipleInstances(ClassID classID);
