// Textures read on the loading thread: queued by their threaded after-load step, uploaded by
// the main thread in batches (a batch above 512 KB keeps the loading thread waiting), taken
// off the queue when destroyed first, reached from the preload manager's integration, and
// loaded from a serialized file and read again from it when only the device held them.

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Graphics/Texture/TextureTestSupport.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// The recording device, with a step run inside every two-dimensional upload.
class HookedDevice : public RecordingGfxDevice
{
public:
    void UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data, int dataSize, int width,
                         int height, TextureFormat format, int mipCount, uint32_t uploadFlags, int skipMipLevels,
                         int usageMode, int colorSpace) override
    {
        RecordingGfxDevice::UploadTexture2D(texture, dimension, data, dataSize, width, height, format, mipCount,
                                            uploadFlags, skipMipLevels, usageMode, colorSpace);
        if (onUpload)
            onUpload();
    }
    std::function<void()> onUpload;
};

class PendingUploadTest : public TextureDeviceTest
{
protected:
    void SetUp() override
    {
        TextureDeviceTest::SetUp();
        SetGfxDevice(nullptr);
        delete m_Device;
        m_Hooked = new HookedDevice();
        m_Device = m_Hooked;
        SetGfxDevice(m_Device);
    }
    void TearDown() override
    {
        ProcessPendingTextureUploads();
        TextureDeviceTest::TearDown();
    }

    // Queues the texture as the loading thread does.
    static void Queue(Texture2D& texture) { texture.AfterLoadThreaded(); }

    // Whether a texture that another thread queues while the first upload of the batch runs
    // is on the queue within the wait. An open queue takes it at once (the wait is generous
    // so that a slow machine cannot fail it); a held queue cannot take it before the batch is
    // done, however long the wait.
    bool QueuedDuringUpload(Texture2D& late, std::chrono::milliseconds wait)
    {
        std::atomic<bool> queued(false);
        bool during = false;
        std::thread loading;
        m_Hooked->onUpload = [&] {
            if (loading.joinable())
                return;
            loading = std::thread([&] {
                late.AfterLoadThreaded();
                queued = true;
            });
            auto deadline = std::chrono::steady_clock::now() + wait;
            while (!queued && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            during = queued;
        };
        ProcessPendingTextureUploads();
        m_Hooked->onUpload = nullptr;
        if (loading.joinable())
            loading.join();
        return during;
    }

    HookedDevice* m_Hooked = nullptr;
};
} // namespace

TEST_F(PendingUploadTest, ABatchOfHalfAMegabyteGoesUpWithTheQueueOpenAndALargerOneHoldsIt)
{
    // 256 x 512 RGBA32: exactly 524288 bytes.
    ObjectHandle<Texture2D> large = MakeTexture2D(256, 512, kTexFormatRGBA32);
    ObjectHandle<Texture2D> oneByte = MakeTexture2D(1, 1, kTexFormatAlpha8);
    ObjectHandle<Texture2D> late = MakeTexture2D(2, 2, kTexFormatRGBA32);
    ASSERT_EQ(large->GetCompleteImageSize(), 524288);

    Queue(*large);
    EXPECT_EQ(CountPendingTextureUploads(), 1);
    EXPECT_TRUE(QueuedDuringUpload(*late, std::chrono::seconds(10)));
    EXPECT_TRUE(large->IsUploaded());
    EXPECT_EQ(CountPendingTextureUploads(), 1);
    ProcessPendingTextureUploads();
    EXPECT_TRUE(late->IsUploaded());

    Queue(*large);
    Queue(*oneByte);
    EXPECT_FALSE(QueuedDuringUpload(*late, std::chrono::milliseconds(50)));
    EXPECT_TRUE(large->IsUploaded());
    EXPECT_TRUE(oneByte->IsUploaded());
    // The held-back texture was queued once the batch was on the device.
    EXPECT_EQ(CountPendingTextureUploads(), 1);
}

TEST_F(PendingUploadTest, QueueingSleepsAMillisecondAndATextureIsQueuedOnce)
{
    ObjectHandle<Texture2D> texture = MakeTexture2D(4, 4, kTexFormatRGBA32);
    auto start = std::chrono::steady_clock::now();
    Queue(*texture);
    Queue(*texture);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2));
    EXPECT_EQ(CountPendingTextureUploads(), 1);
    Calls().Clear();
    ProcessPendingTextureUploads();
    EXPECT_EQ(Calls().Count("UploadTexture2D"), 1);
    EXPECT_EQ(Calls("UploadTexture2D")[0].Int(kUpload2DFlags), 1);
    EXPECT_EQ(CountPendingTextureUploads(), 0);
}

TEST_F(PendingUploadTest, ATextureDestroyedBeforeIntegrationLeavesTheQueue)
{
    ObjectHandle<Texture2D> kept = MakeTexture2D(4, 4, kTexFormatRGBA32);
    ObjectHandle<Texture2D> destroyed = MakeTexture2D(4, 4, kTexFormatRGBA32);
    Queue(*destroyed);
    Queue(*kept);
    destroyed.reset();
    EXPECT_EQ(CountPendingTextureUploads(), 1);
    Calls().Clear();
    ProcessPendingTextureUploads();
    ASSERT_EQ(Calls().Count("UploadTexture2D"), 1);
    EXPECT_EQ(Calls("UploadTexture2D")[0].Int(kUpload2DTexture), kept->GetTextureID());

    // Destroyed while its batch is being uploaded: the rest of the batch skips it.
    ObjectHandle<Texture2D> first = MakeTexture2D(4, 4, kTexFormatRGBA32);
    ObjectHandle<Texture2D> second = MakeTexture2D(4, 4, kTexFormatRGBA32);
    Queue(*first);
    Queue(*second);
    m_Hooked->onUpload = [&] { second.reset(); };
    Calls().Clear();
    ProcessPendingTextureUploads();
    m_Hooked->onUpload = nullptr;
    EXPECT_EQ(Calls().Count("UploadTexture2D"), 1);
}

TEST_F(PendingUploadTest, OnlyTexturesWithPixelsAreUploadedFromTheQueue)
{
    ObjectHandle<Texture2D> empty = MakeTextureObject<Texture2D>();
    Queue(*empty);
    LogRecorder log;
    Calls().Clear();
    ProcessPendingTextureUploads();
    EXPECT_EQ(Calls().Count("UploadTexture2D"), 0);
    EXPECT_TRUE(log.Empty()) << log.Texts();
}

TEST_F(PendingUploadTest, ThePreloadManagersIntegrationUploadsTheQueue)
{
    ObjectHandle<Texture2D> texture = MakeTexture2D(4, 4, kTexFormatRGBA32);
    Queue(*texture);
    PreloadManager manager;
    manager.SetIntegrateObjectsFunction(nullptr);
    manager.IntegrateStep(false);
    EXPECT_TRUE(texture->IsUploaded());
    EXPECT_EQ(CountPendingTextureUploads(), 0);
}

namespace
{
class TextureFileTest : public TextureDeviceTest
{
protected:
    void SetUp() override
    {
        TextureDeviceTest::SetUp();
        SetBaseFolderPath(m_Folder.path);
        new PathNamePersistentManager();
    }
    void TearDown() override
    {
        DestroyPersistentManager();
        SetBaseFolderPath("");
        TextureDeviceTest::TearDown();
    }

    // A file with one texture of the size under local identifier 1; its path.
    std::string WriteTextureFile(int width, int height, bool readable)
    {
        ObjectHandle<Texture2D> texture = MakeTexture2D(width, height, kTexFormatRGBA32);
        texture->SetIsReadable(readable);
        texture->SetFilterMode(kTexFilterNearest);
        SerializedFileWriter writer;
        writer.AddObject(1, *texture);
        std::string path = m_Folder.path + "/textures.assets";
        EXPECT_TRUE(writer.WriteToFile(path));
        return path;
    }

    TemporaryDirectory m_Folder;
};
} // namespace

TEST_F(TextureFileTest, ATextureReadOnTheLoadingThreadIsUploadedFromTheQueueOnce)
{
    std::string path = WriteTextureFile(8, 8, true);
    InstanceID identifier = GetPersistentManager().InstanceIdForFileAndLocalId(path, 1);
    std::thread([&] { GetPersistentManager().LoadObject(identifier); }).join();
    EXPECT_EQ(CountPendingTextureUploads(), 1);
    Calls().Clear();
    UploadQueuedTextures();
    EXPECT_EQ(Calls().Count("UploadTexture2D"), 1);
    GetPersistentManager().IntegrateAllPending();
    Texture2D* texture = static_cast<Texture2D*>(FindObjectByInstanceID(identifier));
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->IsUploaded());
    EXPECT_EQ(Calls().Count("UploadTexture2D"), 1);
    EXPECT_EQ(texture->GetFilterMode(), kTexFilterNearest);
    DeleteObject(texture);
}

TEST_F(TextureFileTest, ATextureOnlyTheDeviceHeldIsReadAgainFromItsFile)
{
    std::string path = WriteTextureFile(8, 8, false);
    Texture2D* texture =
        static_cast<Texture2D*>(PPtrToObject(GetPersistentManager().InstanceIdForFileAndLocalId(path, 1)));
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->IsUploaded());
    EXPECT_EQ(texture->GetRawImageData(), nullptr);

    // Settings changed since the load survive the read.
    texture->SetWrapMode(kTexWrapClamp);
    Calls().Clear();
    texture->UnloadFromDevice(false);
    texture->ReloadToDevice();
    std::vector<GfxCall> uploads = Calls("UploadTexture2D");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].Int(kUpload2DWidth), 8);
    EXPECT_EQ(texture->GetWrapMode(), kTexWrapClamp);
    EXPECT_EQ(Calls("SetTextureParams").back().Int(kParamsWrap), kTexWrapClamp);
    EXPECT_EQ(texture->GetRawImageData(), nullptr);
    DeleteObject(texture);
}
