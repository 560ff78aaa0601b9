#pragma once
// Drawing objects with the sub-shaders of another shader, as the depth textures need: each
// object's material picks the replacement's sub-shader whose tag value matches its own
// shader's (any sub-shader 0 without a tag), and every pass of it draws, nearest first. No
// batching, lights or lightmaps.

#include <cstddef>
#include <string>

class Shader;
struct RenderObjectData;
struct VisibleNode;

void RenderObjectsWithReplacement(const RenderObjectData* objects, size_t count, Shader& replacement,
                                  const std::string& tag);
void RenderNodesWithReplacement(const VisibleNode* nodes, size_t count, Shader& replacement, const std::string& tag);
