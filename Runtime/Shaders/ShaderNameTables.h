#pragma once
// The shader language's name tables (property names, tags, keywords) are freed together at
// shutdown; running it twice is harmless. Registered as a shutdown callback when the
// library is linked.

void CleanupShaderNameTables();
