#pragma once
// Packs textures into one atlas texture: a power-of-two size from their total area, the
// largest placed first by a binary tree of free rectangles, the atlas grown and at last the
// textures shrunk when they do not fit. DXT data stays compressed when every texture allows
// it; every mip level is copied. The terrain packs its splat textures with it.

#include <cstdint>

#include "Runtime/Math/Rect.h"

class Texture2D;

// One node of the packing tree: an inner node has both children, a leaf none; a used leaf
// holds a texture.
struct AtlasNode
{
    AtlasNode* left = nullptr;
    AtlasNode* right = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool used = false;

    AtlasNode() = default;
    ~AtlasNode() { DestroyChildren(); }
    AtlasNode(const AtlasNode&) = delete;
    AtlasNode& operator=(const AtlasNode&) = delete;

    void DestroyChildren();
    // Frees both subtrees and frees the leaf again.
    void Reset();
    // A leaf for a width x height texture with padding pixels around it, found depth first
    // (left first) or split off a free leaf; null when none is left. With alignToFour the
    // splits keep positions on multiples of 4 (whole DXT blocks).
    static AtlasNode* Insert(AtlasNode* node, bool alignToFour, int width, int height, int padding);
};

// Packs count textures (null entries and repeats allowed) into the atlas, whose largest side
// is at most maximumSize (and the device's largest). Each input's rectangle in the atlas, in
// 0..1, goes to rectangles on success; a null input gets (0, 0, 0, 0). With upload the
// atlas gets its mip levels and goes to the device; with makeNotReadable it gives its pixels
// up after that upload. False when the textures do not fit even after shrinking: the atlas
// and the other rectangles are untouched then.
bool PackTextures(Texture2D& atlas, int maximumSize, int count, Texture2D* const* textures, Rectf* rectangles,
                  int padding, bool upload, bool makeNotReadable);
// The packing of distinct non-null textures, one rectangle each; creationFlags go to the
// atlas's InitTexture.
bool PackUniqueTextures(Texture2D& atlas, int maximumSize, int count, Texture2D* const* textures, Rectf* rectangles,
                        int padding, int creationFlags);
