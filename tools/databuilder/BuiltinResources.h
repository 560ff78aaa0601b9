#pragma once
// The engine's built-in resources that the data folder carries in "ormel default resources",
// each under the local identifier the built-in resource table gives its name: the soft round
// spot-light cookie "Soft.psd" (a Texture2D at 10001) that spot lights without a cookie of
// their own draw with.

#include <string>
#include <vector>

class Object;
class Texture2D;

namespace databuilder
{
class DataFileWriter;

// The built-in resources' file name inside the data folder.
inline constexpr const char* kBuiltinResourcesFile = "ormel default resources";

// The cookie: 64 x 64 alpha, 1 in the middle falling smoothly to 0 at the edge circle, clamped.
// The caller owns it.
Texture2D* MakeSoftSpotCookie();
// Makes the built-in resources and places them in the writer's built-in resources file; the
// caller owns the objects returned.
std::vector<Object*> PlaceBuiltinResources(DataFileWriter& writer);
// Writes the built-in resources file alone into the folder; false with the reason in error.
bool WriteBuiltinResourcesFile(const std::string& folder, std::string& error);
} // namespace databuilder
