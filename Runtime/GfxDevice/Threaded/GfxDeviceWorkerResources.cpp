// The worker's side of the commands on device resources: render surfaces, texture data,
// vertex buffers and the dynamic buffer, compute objects and GPU skinning records.

#include <algorithm>
#include <vector>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/GPUSkinningInfo.h"
#include "Runtime/GfxDevice/Threaded/ClientDeviceObjects.h"
#include "Runtime/GfxDevice/Threaded/GfxCommands.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"

// Each case reads its arguments in the order the stream holds them, turns client surfaces into
// device surfaces and makes one kind of device call. The client's object is the link between
// commands: creation stores the device's surface in it, and later commands look it up there. Cases
// that succeed break to the release at the bottom, while a failed read returns before it.
void GfxDeviceWorker::RenderSurfaceCommand(int32_t id, ThreadedStreamBuffer& stream)
{
    GfxThreadableDevice& device = *m_Device;
    switch (id)
    {
    case kGfxCmdCreateRenderColorSurface:
    {
        ClientRenderSurface* surface;
        GfxCmdColorSurface record;
        ReadPointer(stream, surface);
        // The pointer's own read is not tested; the record's result stands for both. A null
        // surface counts as a failed read, because the device's new surface would have nowhere to
        // be kept and no later command could destroy it.
        if (!Read(stream, record) || surface == nullptr)
        {
            m_ReadFailed = true;
            return;
        }
        // Stored straight into the client's object, so a creation has to be processed before any
        // command that uses the surface. Stream order gives that.
        surface->deviceSurface = device.CreateRenderColorSurface(
            record.texture.id, record.width, record.height, record.samples, (TextureDimension)record.dimension,
            record.format, record.createFlags, record.further);
        break;
    }
    case kGfxCmdCreateRenderDepthSurface:
    {
        ClientRenderSurface* surface;
        GfxCmdDepthSurface record;
        ReadPointer(stream, surface);
        if (!Read(stream, record) || surface == nullptr)
        {
            m_ReadFailed = true;
            return;
        }
        surface->deviceSurface =
            device.CreateRenderDepthSurface(record.texture.id, record.width, record.height, record.samples,
                                            (TextureDimension)record.dimension, record.format, record.createFlags);
        break;
    }
    case kGfxCmdDestroyRenderSurface:
    case kGfxCmdDiscardContents:
    {
        ClientRenderSurface* surface;
        // The surface is dereferenced below with no null test in this case, so the code depends on
        // ReadObject returning false for a pointer it cannot use.
        if (!ReadObject(stream, surface))
            return;
        if (id == kGfxCmdDiscardContents)
            device.DiscardContents(surface->deviceSurface);
        else
        {
            // A client surface may have no device surface, and then there is only the client's
            // object to delete. The device surface goes first, because its pointer is held in the
            // object deleted next.
            if (surface->deviceSurface != nullptr)
                device.DestroyRenderSurface(surface->deviceSurface);
            DeleteClientDeviceObject(surface);
        }
        break;
    }
    case kGfxCmdSetRenderTargets:
    case kGfxCmdSetRenderTargetsWithFlags:
    {
        GfxCmdRenderTargets record;
        uint32_t flags = 0;
        Read(stream, record);
        // The flags word is in the stream only for the command with flags. Reading it for the
        // plain command would take bytes that belong to the next one and put the stream out of
        // step.
        if (id == kGfxCmdSetRenderTargetsWithFlags)
            Read(stream, flags);
        if (ReadFailed())
            return;
        // The count comes from the stream and indexes arrays of four, so it is forced into range:
        // 6 becomes 4, and -1 becomes 0, which leaves only the depth target to be set.
        int count = std::clamp(record.colorCount, 0, 4);
        // A target without a device surface of its own is the back buffer's.
        RenderSurfaceBase* colors[4] = {};
        for (int i = 0; i < count; ++i)
        {
            colors[i] = DeviceSurfaceOf(record.colors[i]);
            if (colors[i] == nullptr)
                colors[i] = device.GetBackBufferColorSurface();
        }
        RenderSurfaceBase* depth = DeviceSurfaceOf(record.depth);
        if (depth == nullptr)
            depth = device.GetBackBufferDepthSurface();
        if (id == kGfxCmdSetRenderTargets)
            device.SetRenderTargets(count, colors, depth, record.mipLevel, (CubemapFace)record.face);
        else
            device.SetRenderTargetsWithFlags(count, colors, depth, record.mipLevel, (CubemapFace)record.face, flags);
        break;
    }
    case kGfxCmdResolveColorSurface:
    {
        ClientRenderSurface* source;
        ClientRenderSurface* destination;
        ReadPointer(stream, source);
        // Both pointers must be taken, source first, before the device is called; the result of
        // the second read decides for both.
        if (!ReadPointer(stream, destination))
            return;
        device.ResolveColorSurface(DeviceSurfaceOf(source), DeviceSurfaceOf(destination));
        break;
    }
    case kGfxCmdResolveDepthIntoTexture:
    {
        GfxCmdSurfacePair record;
        if (!Read(stream, record))
            return;
        device.ResolveDepthIntoTexture(DeviceSurfaceOf(record.color), DeviceSurfaceOf(record.depth));
        break;
    }
    case kGfxCmdSetSurfaceFlags:
    {
        GfxCmdSurfaceFlags record;
        if (!Read(stream, record))
            return;
        device.SetSurfaceFlags(DeviceSurfaceOf(record.surface), record.flags, record.keepMask);
        break;
    }
    case kGfxCmdGrabIntoRenderTexture:
    {
        GfxCmdGrab record;
        if (!Read(stream, record))
            return;
        device.GrabIntoRenderTexture(DeviceSurfaceOf(record.color), DeviceSurfaceOf(record.depth), record.x, record.y,
                                     record.width, record.height);
        break;
    }
    }
    stream.ReadReleaseData();
}

// Four of the five commands share one shape, a fixed record followed by dataSize bytes, and go
// through the upload lambda, so that their cases only unpack the record into the device call. The
// fifth has a record without trailing data when its size is zero, and reads it by hand.
void GfxDeviceWorker::TextureUploadCommand(int32_t id, ThreadedStreamBuffer& stream)
{
    GfxThreadableDevice& device = *m_Device;
    auto bulk = [&](int32_t size) -> const uint8_t* {
        // A negative size has to be caught before the cast to unsigned, where -1 would turn into a
        // request for 4294967295 bytes. A size of zero is not an error: the caller gets a null
        // pointer and the read still counts as good.
        if (size < 0)
        {
            m_ReadFailed = true;
            return nullptr;
        }
        const uint8_t* data = ReadBulkData(stream, (uint32_t)size);
        return size > 0 ? data : nullptr;
    };
    // The record, then its data, whose pointer takes the place of the caller's.
    auto upload = [&](auto record, auto call) {
        // The record is a parameter taken by value: the caller passes an empty one just to choose
        // the type, and this read fills the copy that is then handed to the call.
        if (!Read(stream, record))
            return;
        const uint8_t* data = bulk(record.dataSize);
        // Tested through ReadFailed and not through the pointer, since null is also the proper
        // result for an upload with no data, which must still reach the device.
        if (!ReadFailed())
            call(record, data);
    };
    switch (id)
    {
    case kGfxCmdUploadTexture2D:
        upload(GfxCmdUploadTexture2D(), [&](const GfxCmdUploadTexture2D& r, const uint8_t* data) {
            device.UploadTexture2D(r.texture.id, (TextureDimension)r.dimension, data, r.dataSize, r.width, r.height,
                                   (TextureFormat)r.format, r.mipCount, r.uploadFlags, r.skipMipLevels, r.usageMode,
                                   r.colorSpace);
        });
        break;
    case kGfxCmdUploadTextureSubData2D:
        upload(GfxCmdUploadTextureSubData2D(), [&](const GfxCmdUploadTextureSubData2D& r, const uint8_t* data) {
            device.UploadTextureSubData2D(r.texture.id, data, r.dataSize, r.mipLevel, r.x, r.y, r.width, r.height,
                                          (TextureFormat)r.format, r.colorSpace);
        });
        break;
    case kGfxCmdUploadTextureCube:
        upload(GfxCmdUploadTextureCube(), [&](const GfxCmdUploadTextureCube& r, const uint8_t* data) {
            device.UploadTextureCube(r.texture.id, data, r.dataSize, r.faceDataSize, r.size, (TextureFormat)r.format,
                                     r.mipCount, r.uploadFlags, r.colorSpace);
        });
        break;
    case kGfxCmdUploadTexture3D:
        upload(GfxCmdUploadTexture3D(), [&](const GfxCmdUploadTexture3D& r, const uint8_t* data) {
            device.UploadTexture3D(r.texture.id, data, r.dataSize, r.width, r.height, r.depth,
                                   (TextureFormat)r.format, r.mipCount, r.uploadFlags);
        });
        break;
    case kGfxCmdSpare111:
    {
        GfxCmdSpare111 r;
        if (!Read(stream, r))
            return;
        // Data follows only when there is some.
        const uint8_t* data = r.dataSize != 0 ? bulk(r.dataSize) : nullptr;
        // A negative size is not zero, so it goes through bulk, which marks the read as failed.
        // This test then keeps it from reaching the device.
        if (ReadFailed())
            return;
        device.Spare111((TextureID)r.texture, r.values[0], r.values[1], r.values[2], data, r.dataSize, r.last);
        break;
    }
    }
    // Released after the device call, because the data pointer handed to that call has to stay
    // readable until it returns.
    stream.ReadReleaseData();
}

// The client names a buffer by its cell, which creation fills with the device's buffer and
// deletion frees. Commands that carry data read all of it before they ask whether the cell has a
// device buffer, so that a missing buffer skips the device call but leaves the stream in step.
void GfxDeviceWorker::VertexBufferCommand(int32_t id, ThreadedStreamBuffer& stream)
{
    GfxThreadableDevice& device = *m_Device;
    switch (id)
    {
    case kGfxCmdVBOCreate:
    {
        ClientVBOCell* cell;
        if (!ReadObject(stream, cell))
            return;
        cell->Set(device.CreateVBO());
        return;
    }
    case kGfxCmdVBODelete:
    {
        ClientVBOCell* cell;
        if (!ReadObject(stream, cell))
            return;
        // The device buffer's pointer is taken from the cell, so it must be deleted before the
        // cell is. An empty cell is deleted alone.
        if (VBO* vbo = cell->Get())
            device.DeleteVBO(vbo);
        DeleteClientDeviceObject(cell);
        return;
    }
    case kGfxCmdVBOUpdateVertexData:
    {
        ClientVBOCell* cell;
        VertexBufferData data;
        ReadPointer(stream, cell);
        if (!Read(stream, data))
            return;
        // The record is a copy already: the bulk read below moves the read position on.
        if (data.buffer != nullptr)
        {
            // The pointer the client wrote serves only as a sign that bufferSize bytes follow;
            // here it is replaced by the address of the bytes just read. When it is null nothing
            // more is read, and the buffer receives the null as it stands.
            data.buffer = ReadBulkData(stream, data.bufferSize);
            if (ReadFailed())
                return;
        }
        if (VBO* vbo = DeviceBufferOf(cell))
            vbo->UpdateVertexData(data);
        stream.ReadReleaseData();
        return;
    }
    case kGfxCmdVBOUpdateIndexData:
    {
        ClientVBOCell* cell;
        GfxCmdVBOIndexData record;
        ReadPointer(stream, cell);
        if (!Read(stream, record))
            return;
        // The count must be accepted before the cast and the doubling below. Indices are 16 bits
        // wide, so 36 of them are read as 72 bytes.
        if (!Counted(record.count))
            return;
        IndexBufferData indices;
        indices.indices = reinterpret_cast<const uint16_t*>(ReadBulkData(stream, (uint32_t)record.count * 2u));
        indices.count = record.count;
        indices.flags = record.flags;
        if (ReadFailed())
            return;
        if (VBO* vbo = DeviceBufferOf(cell))
            vbo->UpdateIndexData(indices);
        stream.ReadReleaseData();
        return;
    }
    case kGfxCmdVBODraw:
    {
        GfxCmdVBODraw r;
        if (!Read(stream, r))
            return;
        if (VBO* vbo = DeviceBufferOf(r.vbo))
            vbo->DrawVBO(r.channels, (uint32_t)r.firstIndexByte, (uint32_t)r.indexCount, (GfxPrimitiveType)r.topology,
                         (uint32_t)r.firstVertex, (uint32_t)r.vertexCount);
        stream.ReadReleaseData();
        return;
    }
    case kGfxCmdVBODrawCustomIndexed:
    {
        GfxCmdVBODrawCustomIndexed r;
        if (!Read(stream, r))
            return;
        if (!Counted(r.indexCount))
            return;
        // The indices follow the record and are consumed before the buffer is looked up; a draw on
        // an empty cell must still move past them.
        const uint8_t* indices = ReadStreamed(stream, (uint32_t)r.indexCount * 2u);
        if (ReadFailed())
            return;
        if (VBO* vbo = DeviceBufferOf(r.vbo))
            vbo->DrawCustomIndexed(r.channels, reinterpret_cast<const uint16_t*>(indices), (uint32_t)r.indexCount,
                                   (GfxPrimitiveType)r.topology, (uint32_t)r.vertexRangeBegin,
                                   (uint32_t)r.vertexRangeEnd, (uint32_t)r.drawVertexCount);
        return;
    }
    case kGfxCmdVBORecreate:
    case kGfxCmdVBOSpare20:
    {
        ClientVBOCell* cell;
        if (!ReadPointer(stream, cell))
            return;
        if (VBO* vbo = DeviceBufferOf(cell))
        {
            if (id == kGfxCmdVBORecreate)
                vbo->Recreate();
            else
                vbo->VBOSpare20();
        }
        return;
    }
    case kGfxCmdVBOUnmapVertexStream:
    {
        // In this command the record's value is the number of vertex bytes that follow it. Once
        // the count is accepted, every path passes exactly that many bytes to StreamInto, with a
        // null destination where they are to be dropped; otherwise the next command would be read
        // from the middle of vertex data.
        GfxCmdVBOStream r;
        if (!Read(stream, r))
            return;
        if (!Counted(r.value))
            return;
        // The record is already copied into r, so what has been read can be released before the
        // vertex bytes, which may be many, are taken in.
        stream.ReadReleaseData();
        uint32_t bytes = (uint32_t)r.value;
        VBO* vbo = DeviceBufferOf(r.vbo);
        VertexStreamData mapped;
        if (!device.IsValidState() || vbo == nullptr)
        {
            StreamInto(stream, nullptr, bytes);
            return;
        }
        if (!vbo->MapVertexStream(mapped, (unsigned)r.stream))
        {
            ErrorString("Failed to map vertex stream!");
            StreamInto(stream, nullptr, bytes);
            return;
        }
        // The product is formed in 64 bits so that a large stream cannot wrap to a small size.
        // With 100 vertices of stride 32 the room is 3200 bytes: an upload of 3200 is accepted and
        // one of 3232 is refused. A shorter upload fills only the front of the stream.
        uint64_t room = (uint64_t)mapped.vertexCount * mapped.stride;
        if (mapped.buffer == nullptr || bytes > room)
        {
            // The message is kept for the size mismatch. A mapping that succeeded but gave no
            // buffer drops its data without one, since there is no room to report.
            if (mapped.buffer != nullptr)
                ErrorString(FormatString("Vertex stream upload of %u bytes refused: the mapped stream holds %llu",
                                         bytes, (unsigned long long)room)
                                .c_str());
            StreamInto(stream, nullptr, bytes);
        }
        else
            StreamInto(stream, mapped.buffer, bytes);
        // A refused upload is unmapped as well: the mapping was made before the size could be
        // checked, and it has to be ended whether or not anything was written.
        if (mapped.buffer != nullptr)
            vbo->UnmapVertexStream((unsigned)r.stream);
        return;
    }
    case kGfxCmdVBOSetVertexStreamMode:
    {
        // The same record type as for unmapping, but here its value is the stream's mode and not a
        // byte count, and no data follows.
        GfxCmdVBOStream r;
        if (!Read(stream, r))
            return;
        if (VBO* vbo = DeviceBufferOf(r.vbo))
            vbo->SetVertexStreamMode((unsigned)r.stream, (VertexStreamMode)r.value);
        return;
    }
    case kGfxCmdVBOSetIndicesDynamic:
    {
        GfxCmdVBOFlag r;
        if (!Read(stream, r))
            return;
        if (VBO* vbo = DeviceBufferOf(r.vbo))
            vbo->SetIndicesDynamic(r.flag != 0);
        return;
    }
    }
}

// Filling and drawing are separate commands. The fill command asks the dynamic buffer for a chunk,
// streams the data into it and releases it; the draw command carries only the channels, so it
// draws what the dynamic buffer holds from the fill before it. The order of the two in the stream
// therefore matters.
void GfxDeviceWorker::DynamicChunkCommand(int32_t id, ThreadedStreamBuffer& stream)
{
    DynamicVBO& dynamic = m_Device->GetDynamicVBO();
    if (id == kGfxCmdDynamicVBODrawChunk)
    {
        VertexChannelMap channels;
        if (!Read(stream, channels))
            return;
        dynamic.DrawChunk(channels);
        stream.ReadReleaseData();
        return;
    }
    GfxCmdDynamicChunk r;
    if (!Read(stream, r))
        return;
    // Both sides lay a chunk's vertices out by the channels' default sizes.
    if (r.vertexCount < 0 || r.indexCount < 0 || r.stride != VertexChannelsDefaultStride(r.channelMask))
    {
        m_ReadFailed = true;
        return;
    }
    // GetChunk is told the channels and counts but not the stride, while the byte count here uses
    // the recorded stride; the check above makes both describe the same layout. Four vertices of
    // stride 24 with six indices give 96 and 12 bytes.
    uint32_t vertexBytes = (uint32_t)r.vertexCount * r.stride;
    uint32_t indexBytes = (uint32_t)r.indexCount * 2u;
    void* vertices = nullptr;
    void* indices = nullptr;
    // The device's state is tested first, so that no chunk is asked for on a device that cannot
    // give one. The index pointer's address is passed only when there are indices; null tells
    // GetChunk that none are wanted.
    bool granted = m_Device->IsValidState() &&
                   dynamic.GetChunk(r.channelMask, (uint32_t)r.vertexCount, (uint32_t)r.indexCount, r.topology,
                                    &vertices, r.indexCount != 0 ? &indices : nullptr);
    if (!granted)
    {
        // Nowhere to put the data: it is read and dropped.
        StreamInto(stream, nullptr, vertexBytes);
        if (r.indexCount != 0)
            StreamInto(stream, nullptr, indexBytes);
    }
    else
    {
        // Vertices come before indices in the stream. This branch and the one above must take the
        // same byte counts in the same order, or a refused chunk would shift everything after it.
        StreamInto(stream, vertices, vertexBytes);
        if (r.indexCount != 0)
            StreamInto(stream, indices, indexBytes);
        // The whole chunk was filled, so the counts released are the ones asked for. It is done
        // after both copies, as the pointers belong to the chunk only until then.
        dynamic.ReleaseChunk((uint32_t)r.vertexCount, (uint32_t)r.indexCount);
    }
    stream.ReadReleaseData();
}

// Most arguments here are read one by one and not as a record, so the order of the reads is itself
// the layout and must match the writer's. Where several reads stand in a row only the last is
// tested, which relies on an earlier failure making the later ones fail too. Programs and constant
// buffers keep their device handles in client objects.
void GfxDeviceWorker::ComputeCommand(int32_t id, ThreadedStreamBuffer& stream)
{
    GfxThreadableDevice& device = *m_Device;
    switch (id)
    {
    case kGfxCmdComputeSpare163:
    {
        int64_t first;
        int64_t size;
        Read(stream, first);
        if (!Read(stream, size))
            return;
        // The size travels as 64 bits but ReadStreamed takes 32. Without this bound 4294967296
        // would be cast to 0, and the device would be told of bytes that were never read.
        if (size < 0 || size > UINT32_MAX)
        {
            m_ReadFailed = true;
            return;
        }
        const uint8_t* data = ReadStreamed(stream, (uint32_t)size);
        device.ComputeSpare163(first, size != 0 ? data : nullptr, size);
        return;
    }
    case kGfxCmdComputeSpare165:
    {
        int64_t first;
        int64_t second;
        int32_t third;
        Read(stream, first);
        Read(stream, second);
        if (Read(stream, third))
            device.ComputeSpare165(first, second, third);
        return;
    }
    case kGfxCmdComputeSpare166:
    case kGfxCmdComputeSpare167:
    {
        int32_t first;
        int64_t second;
        Read(stream, first);
        // Both commands carry the same two arguments, so they share the reads and part only at the
        // device call.
        if (!Read(stream, second))
            return;
        if (id == kGfxCmdComputeSpare166)
            device.ComputeSpare166(first, second);
        else
            device.ComputeSpare167(first, second);
        return;
    }
    case kGfxCmdComputeSpare168:
        device.ComputeSpare168();
        return;
    case kGfxCmdCreateComputeProgram:
    {
        ClientComputeProgram* program;
        int64_t size;
        ReadPointer(stream, program);
        // A null program is refused together with a bad size, because the handle made below is
        // stored in it.
        if (!Read(stream, size) || program == nullptr || size < 0 || size > UINT32_MAX)
        {
            m_ReadFailed = true;
            return;
        }
        const uint8_t* code = ReadStreamed(stream, (uint32_t)size);
        program->program = device.CreateComputeProgram(size != 0 ? code : nullptr, (size_t)size);
        return;
    }
    case kGfxCmdDestroyComputeProgram:
    {
        ClientComputeProgram* program;
        if (!ReadObject(stream, program))
            return;
        // The device's program is destroyed first, since its handle is read from the client's
        // object that the next step deletes.
        device.DestroyComputeProgram(program->program);
        DeleteClientDeviceObject(program);
        return;
    }
    case kGfxCmdCreateComputeConstantBuffers:
    case kGfxCmdDestroyComputeConstantBuffers:
    {
        int32_t count;
        if (!Read(stream, count))
            return;
        if (!Counted(count))
            return;
        // Every entry is read, so that the stream stays in step even when the command is
        // refused.
        ClientComputeBuffer* buffers[kGfxMaxComputeBuffers] = {};
        for (int32_t i = 0; i < count; ++i)
        {
            ClientComputeBuffer* buffer;
            if (!ReadPointer(stream, buffer))
                return;
            // Entries past the array's end cannot be kept. For destruction the client's object is
            // deleted at once, as the loop at the end reaches only the kept ones; for creation the
            // entry is passed over, since the whole command is refused below.
            if (i < kGfxMaxComputeBuffers)
                buffers[i] = buffer;
            else if (id == kGfxCmdDestroyComputeConstantBuffers)
                DeleteClientDeviceObject(buffer);
        }
        stream.ReadReleaseData();
        bool refused = count > kGfxMaxComputeBuffers;
        if (refused)
            ErrorString(FormatString("Compute constant buffers refused: %d asked, at most %d", count,
                                     kGfxMaxComputeBuffers)
                            .c_str());
        // Equal to count unless the command was refused, when it stops at the array's length and
        // keeps the later loops inside the arrays.
        int32_t kept = std::min(count, (int32_t)kGfxMaxComputeBuffers);
        if (id == kGfxCmdCreateComputeConstantBuffers)
        {
            // A refused creation makes no device call, so the handles in the client's objects stay
            // as they were.
            if (refused)
                return;
            uint32_t sizes[kGfxMaxComputeBuffers] = {};
            ComputeBufferHandle created[kGfxMaxComputeBuffers] = {};
            // A null entry keeps its place with size 0 and is not squeezed out, so that created[i]
            // still belongs to buffers[i] when the handles are stored.
            for (int32_t i = 0; i < count; ++i)
                sizes[i] = buffers[i] != nullptr ? (uint32_t)buffers[i]->size : 0;
            device.CreateComputeConstantBuffers(count, sizes, created);
            for (int32_t i = 0; i < count; ++i)
                if (buffers[i] != nullptr)
                    buffers[i]->buffer = created[i];
            return;
        }
        ComputeBufferHandle handles[kGfxMaxComputeBuffers] = {};
        // The handles are copied out before the client's objects holding them are deleted further
        // down.
        for (int32_t i = 0; i < kept; ++i)
            handles[i] = buffers[i] != nullptr ? buffers[i]->buffer : 0;
        if (!refused)
            device.DestroyComputeConstantBuffers(count, handles);
        // This runs for a refused command too: the client has given the objects up either way, and
        // together with the deletions made while reading it covers the full list.
        for (int32_t i = 0; i < kept; ++i)
            DeleteClientDeviceObject(buffers[i]);
        return;
    }
    case kGfxCmdComputeSpare173:
    {
        int64_t a;
        int64_t b;
        int64_t c;
        int32_t d;
        Read(stream, a);
        Read(stream, b);
        Read(stream, c);
        if (Read(stream, d))
            device.ComputeSpare173(a, b, c, d);
        return;
    }
    case kGfxCmdComputeSpare174:
    {
        int64_t value;
        if (Read(stream, value))
            device.ComputeSpare174(value);
        return;
    }
    case kGfxCmdComputeSpare175:
    {
        // The layout is the count, one more value, then for each entry a pointer and three values,
        // and last a 64-bit size with its data.
        int32_t count;
        int32_t third;
        Read(stream, count);
        if (!Read(stream, third))
            return;
        if (!Counted(count))
            return;
        ComputeBufferHandle buffers[kGfxMaxComputeBuffers] = {};
        int values[3][kGfxMaxComputeBuffers] = {};
        for (int32_t i = 0; i < count; ++i)
        {
            ClientComputeBuffer* buffer;
            int32_t entry[3];
            ReadPointer(stream, buffer);
            Read(stream, entry[0]);
            Read(stream, entry[1]);
            if (!Read(stream, entry[2]))
                return;
            // An entry past the limit is read but not stored. Leaving the loop early would make
            // the size below be read from the remaining entries.
            if (i >= kGfxMaxComputeBuffers)
                continue;
            buffers[i] = buffer != nullptr ? buffer->buffer : 0;
            // The stream holds three values per entry, while the device takes three parallel
            // arrays, so the table is turned: entry 2 with 5, 0 and 16 goes to values[0][2],
            // values[1][2] and values[2][2].
            for (int k = 0; k < 3; ++k)
                values[k][i] = entry[k];
        }
        int64_t size;
        if (!Read(stream, size))
            return;
        if (size < 0 || size > UINT32_MAX)
        {
            m_ReadFailed = true;
            return;
        }
        const uint8_t* data = ReadStreamed(stream, (uint32_t)size);
        stream.ReadReleaseData();
        if (count > kGfxMaxComputeBuffers)
        {
            ErrorString(FormatString("Compute buffers refused: %d given, at most %d", count, kGfxMaxComputeBuffers)
                            .c_str());
            return;
        }
        device.ComputeSpare175(buffers, count, third, values[0], values[1], values[2], size != 0 ? data : nullptr,
                               size);
        return;
    }
    case kGfxCmdComputeSpare176:
    {
        // Groups: a pointer and a value; a value; a pointer and a value; two pointers and a
        // value.
        std::vector<intptr_t> firstPointers[4];
        std::vector<intptr_t> secondPointers;
        std::vector<int32_t> values[4];
        int32_t counts[4] = {};
        for (int group = 0; group < 4; ++group)
        {
            if (!Read(stream, counts[group]))
                return;
            if (!Counted(counts[group]))
                return;
            for (int32_t i = 0; i < counts[group]; ++i)
            {
                void* pointer = nullptr;
                // Group 1 has values only, so its pointer vector stays empty and the table below
                // has no field for it. Each value is read after its pointers, which keeps the
                // vectors of a group equal in length.
                if (group != 1)
                {
                    ReadPointer(stream, pointer);
                    firstPointers[group].push_back((intptr_t)pointer);
                }
                if (group == 3)
                {
                    ReadPointer(stream, pointer);
                    secondPointers.push_back((intptr_t)pointer);
                }
                int32_t value;
                if (!Read(stream, value))
                    return;
                values[group].push_back(value);
            }
        }
        // The tables hold only addresses of the vectors' storage. They are filled once the vectors
        // have stopped growing, since a push could move that storage, and they are valid only
        // until this case returns. A group with count 0 gives a pointer that must not be read
        // through.
        ComputeSpareTables tables;
        tables.firstCount = counts[0];
        tables.firstPointers = firstPointers[0].data();
        tables.firstValues = values[0].data();
        tables.secondCount = counts[1];
        tables.secondValues = values[1].data();
        tables.thirdCount = counts[2];
        tables.thirdPointers = firstPointers[2].data();
        tables.thirdValues = values[2].data();
        tables.fourthCount = counts[3];
        tables.fourthFirstPointers = firstPointers[3].data();
        tables.fourthSecondPointers = secondPointers.data();
        tables.fourthValues = values[3].data();
        device.ComputeSpare176(tables);
        stream.ReadReleaseData();
        return;
    }
    case kGfxCmdComputeSpare177:
    {
        void* pointer;
        int32_t v[3];
        ReadPointer(stream, pointer);
        Read(stream, v[0]);
        Read(stream, v[1]);
        if (Read(stream, v[2]))
            device.ComputeSpare177(pointer, v[0], v[1], v[2]);
        return;
    }
    case kGfxCmdComputeSpare178:
    {
        int32_t v[3];
        Read(stream, v[0]);
        Read(stream, v[1]);
        if (Read(stream, v[2]))
            device.ComputeSpare178(v[0], v[1], v[2]);
        return;
    }
    case kGfxCmdComputeSpare179:
    {
        int32_t a;
        int64_t b;
        int32_t c;
        Read(stream, a);
        Read(stream, b);
        if (Read(stream, c))
            device.ComputeSpare179(a, b, c);
        return;
    }
    }
}

// Every skinning command starts with the info pointer, so it is read once ahead of the switch; a
// new command sent here must write it first too.
void GfxDeviceWorker::GPUSkinningCommand(int32_t id, ThreadedStreamBuffer& stream)
{
    GfxThreadableDevice& device = *m_Device;
    GPUSkinningInfo* info;
    if (!ReadPointer(stream, info))
        return;
    switch (id)
    {
    case kGfxCmdDeleteGPUSkinningInfo:
        device.DeleteGPUSkinningInfo(info);
        return;
    case kGfxCmdSkinOnGPU:
    {
        ClientVBOCell* cell;
        uint8_t last;
        ReadPointer(stream, cell);
        if (!Read(stream, last))
            return;
        // The destination is the device buffer the client's buffer stands for.
        if (info != nullptr)
            info->SetDestVBO(DeviceBufferOf(cell));
        // The destination reaches the device only through the info, so it has to be set before
        // this call.
        device.SkinOnGPU(info, last != 0);
        return;
    }
    case kGfxCmdUpdateSkinSourceData:
    {
        const void* vertices;
        const BoneInfluence* weights;
        uint8_t dirty;
        ReadPointer(stream, vertices);
        ReadPointer(stream, weights);
        // Only the addresses of the vertices and weights travel in the stream, not their contents.
        // The client's memory has to stay in place and unchanged until the worker has made this
        // call.
        if (Read(stream, dirty))
            device.UpdateSkinSourceData(info, vertices, weights, dirty != 0);
        return;
    }
    case kGfxCmdUpdateSkinBonePoses:
    {
        int32_t count;
        if (!Read(stream, count))
            return;
        if (!Counted(count))
            return;
        // The matrices themselves are in the stream, unlike the source data above, and are read at
        // 4-byte alignment, which is what their floats need. A matrix is 64 bytes, so 30 bones
        // take 1920.
        const uint8_t* poses = ReadInPlace(stream, (uint32_t)count * (uint32_t)sizeof(Matrix4x4f), 4);
        if (!ReadFailed())
            device.UpdateSkinBonePoses(info, count, reinterpret_cast<const Matrix4x4f*>(poses));
        return;
    }
    }
}
