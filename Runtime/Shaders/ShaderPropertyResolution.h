#pragma once
// The shader system's side of the device layer's property interface: identifiers from
// FastPropertyName, and values looked up among the current device's built-in values, in
// the given sheet and in the global sheet. Installed when the shaders library is linked.

// Installs it again (after a test replaced it).
void InstallShaderPropertyAccess();
