/*
 * Holds the back end's one record per process and fills its table of descriptor classes by name.
 * LookUpMetalClasses has to succeed before the functions at the end can make descriptors, since
 * they use the classes it stores.
 */
#include "Runtime/GfxDevice/Metal/MetalContext.h"

#include <string>

#include "Runtime/Core/Log/LogMessage.h"
#include "platform/apple/MetalDisplay.h"

// The first call makes the record, and C++ runs that initialisation once even if threads arrive
// together. It is never deleted, so the reference stays valid until the process ends.
MetalBackEnd& GetMetalBackEnd()
{
    // Kept for the process, as the shell's Metal objects are.
    static MetalBackEnd* backEnd = new MetalBackEnd();
    return *backEnd;
}

bool LookUpMetalClasses()
{
    struct Entry
    {
        const char* name;
        // A pointer to member ties each name to its field, so one loop can fill the whole table.
        const mtl::Class* MetalClasses::*slot;
    };
    static const Entry kEntries[] = {
        {"MTLDepthStencilDescriptor", &MetalClasses::depthStencilDescriptor},
        {"MTLStencilDescriptor", &MetalClasses::stencilDescriptor},
        {"MTLRenderPipelineDescriptor", &MetalClasses::renderPipelineDescriptor},
        {"MTLRenderPipelineColorAttachmentDescriptor", &MetalClasses::renderPipelineColorAttachmentDescriptor},
        {"MTLRenderPassDescriptor", &MetalClasses::renderPassDescriptor},
        {"MTLRenderPassAttachmentDescriptor", &MetalClasses::renderPassAttachmentDescriptor},
        {"MTLRenderPassColorAttachmentDescriptor", &MetalClasses::renderPassColorAttachmentDescriptor},
        {"MTLRenderPassDepthAttachmentDescriptor", &MetalClasses::renderPassDepthAttachmentDescriptor},
        {"MTLRenderPassStencilAttachmentDescriptor", &MetalClasses::renderPassStencilAttachmentDescriptor},
        {"MTLSamplerDescriptor", &MetalClasses::samplerDescriptor},
        {"MTLVertexDescriptor", &MetalClasses::vertexDescriptor},
        {"MTLVertexAttributeDescriptor", &MetalClasses::vertexAttributeDescriptor},
        {"MTLVertexBufferLayoutDescriptor", &MetalClasses::vertexBufferLayoutDescriptor},
        {"MTLTextureDescriptor", &MetalClasses::textureDescriptor},
    };
    mtl::Bundle* bundle = apple::GetMetalBundle();
    // Filled locally and stored only when complete: a missing class leaves the record's earlier
    // table untouched.
    MetalClasses classes;
    for (const Entry& entry : kEntries)
    {
        // Without a bundle the first entry already fails, and its name is the one logged.
        const mtl::Class* found = bundle != nullptr ? bundle->ClassNamed(entry.name) : nullptr;
        if (found == nullptr)
        {
            ErrorString((std::string("Metal: class ") + entry.name + " not found").c_str());
            return false;
        }
        classes.*entry.slot = found;
    }
    GetMetalBackEnd().classes = classes;
    return true;
}

mtl::Ref<mtl::TextureDescriptor> NewMetalTextureDescriptor()
{
    return mtl::NewInstance<mtl::TextureDescriptor>(GetMetalBackEnd().classes.textureDescriptor);
}

mtl::Ref<mtl::SamplerDescriptor> NewMetalSamplerDescriptor()
{
    return mtl::NewInstance<mtl::SamplerDescriptor>(GetMetalBackEnd().classes.samplerDescriptor);
}
