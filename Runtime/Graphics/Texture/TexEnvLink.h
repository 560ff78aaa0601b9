#pragma once
// What a texture knows of a material's texture environment that uses it. The environments
// belong to the shaders and materials, which stand above the textures; a texture keeps a
// list of the environments that reference it so that a change of its mip bias or UV scale
// reaches every material at once, and so that none keeps a dangling pointer when the
// texture goes.
//
// The texture writes the link (its own address and the environment's place in its list);
// the environment answers the two notifications.

#include <cstdint>

class Texture;

class TexEnvLink
{
public:
    // The texture whose list holds this environment; null when none does.
    Texture* GetLinkedTexture() const { return m_LinkedTexture; }
    // The environment's place in that list; 0 when unlinked.
    int64_t GetLinkIndex() const { return m_LinkIndex; }

    // The texture's mip bias, after every application of its settings.
    virtual void SetMipBias(float bias) = 0;
    // The fraction of the device texture that the texture's image covers, after it changed.
    virtual void SetUVScale(float x, float y) = 0;

protected:
    TexEnvLink() = default;
    ~TexEnvLink() = default;
    TexEnvLink(const TexEnvLink&) = delete;
    TexEnvLink& operator=(const TexEnvLink&) = delete;

private:
    friend class Texture;
    Texture* m_LinkedTexture = nullptr;
    int64_t m_LinkIndex = 0;
};
