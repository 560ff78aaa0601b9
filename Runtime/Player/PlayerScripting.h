#pragma once
// The player's meeting points with the scripting bridge: the asset look-ups that take a
// script type, and what start-up installs so that the loading thread may run script code
// and the unused-asset collection sees what scripts hold. Linked as ormel_player_scripting,
// so that the player's other parts do without the script runtime.

#include <string>

#include "Runtime/Core/BaseClasses/Object.h"

// Resources.GetBuiltinResource: the built-in asset of the type's native class under the
// path, as its script object when that is of the type (or derives from it); null
// otherwise. An empty path raises System.ArgumentException "Invalid path".
ScriptingObject* GetBuiltinResourceForScript(ScriptingObject* type, const std::string& path);

// For the player's start-up, once the script runtime runs: the loading thread attaches to
// the script runtime while it lives, and the unused-asset collection follows script
// references.
void InstallPlayerScripting();
// Undoes InstallPlayerScripting, for shut-down and tests.
void RemovePlayerScripting();
