#pragma once
// The in-process copy buffer behind the script API's system copy buffer. Empty at start;
// not connected to the platform's pasteboard. Main thread only.

#include <string>

std::string GetSystemCopyBuffer();
void SetSystemCopyBuffer(const std::string& text);
