#pragma once
// The process's command-line arguments, stored once at start-up before other threads
// start. Switches are given with one leading "-" and compared ignoring ASCII letter case.

#include <string>
#include <vector>

// Keeps the arguments (not copied) and reads the switches "batchmode" and "automated".
void SetCommandLineArguments(int argc, const char* const* argv);

int GetCommandLineArgumentCount();
const char* const* GetCommandLineArguments();

// True when some argument, the program path included, is "-" followed by name.
bool HasCommandLineArgument(const char* name);
// The arguments after the first "-name", up to the next one that begins with "-".
std::vector<std::string> GetValuesForCommandLineArgument(const char* name);
// The first of those values, or empty.
std::string GetFirstValueForCommandLineArgument(const char* name);

// Neither batch mode nor automated.
bool IsInteractiveSession();
