/*
 * Supplies the screen manager's maker: static initialisation registers it, and each call
 * allocates, constructs, resets and loads one texture, answering null when the memory or the
 * constructor fails.
 */
#include "Runtime/Graphics/Texture/LowerResBlitTexture.h"

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/iOS/ScreenManager.h"

LowerResBlitTexture::LowerResBlitTexture(MemoryLabel label, ObjectCreationMode mode)
    : Texture(label, mode), m_Width(0), m_Height(0)
{
}

LowerResBlitTexture::~LowerResBlitTexture() = default;

namespace
{
class LowerResBlitTextureMaker final : public ILowerResBlitTextureMaker
{
public:
    Object* MakeLowerResBlitTexture() override
    {
        void* memory = NewWithLabel(sizeof(LowerResBlitTexture), kMemBaseObject, 16, "", __LINE__);
        if (memory == nullptr)
            return nullptr;
        LowerResBlitTexture* texture = nullptr;
        try
        {
            texture = new (memory) LowerResBlitTexture(kMemBaseObject);
        }
        catch (...)
        {
            // Placement new does not give the block back when the constructor throws, so it is
            // returned here by hand.
            DeleteWithLabel(memory, kMemBaseObject);
            return nullptr;
        }
        Object::AssignNewInstanceID(texture);
        texture->Reset();
        texture->AfterLoad(kAfterLoadInstantiate);
        return texture;
    }
};

LowerResBlitTextureMaker s_LowerResBlitTextureMaker;
// The comma expression registers the maker and then yields true; the maker is defined above it, so
// it is constructed first.
const bool s_LowerResBlitTextureMakerRegistered =
    (SetLowerResBlitTextureMaker(&s_LowerResBlitTextureMaker), true);
} // namespace
