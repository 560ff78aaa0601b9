/*
 * Simulates motion sensors: one shared device record takes the readings, and managers pass them on
 * in two ways. Accelerometer samples are pushed, as one queued operation per registered client, to
 * the queue's worker thread; gyro and device-motion readings are polled from the record, gated by
 * flags in the manager. The queue's mutex guards its operations and state flags, and one condition
 * variable wakes both the worker and those waiting for it. The device record has no lock, so calls
 * that touch it must stay on the main thread.
 */
#include "platform/apple/CoreMotion.h"

#include <algorithm>
#include <vector>

namespace apple
{
namespace core_motion_detail
{
struct AccelerometerClient
{
    CMMotionManager* manager;
    // Borrowed, so the queue must outlive the registration: each delivered sample dereferences it.
    NSOperationQueue* queue;
    CMMotionManager::AccelerometerHandler handler;
};

struct Device
{
    bool accelerometer = true;
    bool gyro = true;
    bool deviceMotion = true;
    bool hasGyro = false;
    CMGyroData gyroData;
    bool hasMotion = false;
    CMDeviceMotion motion;
    std::vector<AccelerometerClient> clients;
};

// The device is set and read on the main thread; only the handlers run elsewhere, on copies.
// It is never destroyed: a manager released at the process's exit still stops its updates.
Device& TheDevice()
{
    static Device* device = new Device;
    return *device;
}
} // namespace core_motion_detail

NSOperationQueue::NSOperationQueue()
{
    // Set before the thread starts, so that a wait made at once holds until the worker has found
    // the queue empty.
    m_Running = true;
    m_Thread = std::thread([this] { Run(); });
}

NSOperationQueue::~NSOperationQueue()
{
    {
        // Taking the mutex keeps the flag from changing between the worker's check and its sleep,
        // where the wake-up would be lost and the join would hang.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stopping = true;
    }
    m_Changed.notify_all();
    m_Thread.join();
}

void NSOperationQueue::AddOperation(std::function<void()> operation)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Operations.push_back(std::move(operation));
    }
    m_Changed.notify_all();
}

void NSOperationQueue::WaitUntilAllOperationsAreFinished()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    // An empty queue is not enough, since the last operation leaves it before it runs. An
    // operation must not call this on its own queue, as it would wait for itself.
    m_Changed.wait(lock, [this] { return m_Operations.empty() && !m_Running; });
}

void NSOperationQueue::Run()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        // Stopping is looked at only once the queue is empty, so operations queued before
        // destruction still run.
        if (m_Operations.empty())
        {
            m_Running = false;
            m_Changed.notify_all();
            if (m_Stopping)
                return;
            m_Changed.wait(lock, [this] { return !m_Operations.empty() || m_Stopping; });
            continue;
        }
        m_Running = true;
        std::function<void()> operation = std::move(m_Operations.front());
        m_Operations.pop_front();
        // The operation runs unlocked, so that it may add others to this queue and does not hold
        // up callers on other threads.
        lock.unlock();
        operation();
        lock.lock();
    }
}

CMMotionManager::CMMotionManager() = default;

CMMotionManager::~CMMotionManager()
{
    // The client entry holds a bare pointer to this manager, so it has to go before the object
    // does.
    StopAccelerometerUpdates();
    StopGyroUpdates();
    StopDeviceMotionUpdates();
}

bool CMMotionManager::IsAccelerometerAvailable() const
{
    return core_motion_detail::TheDevice().accelerometer;
}

bool CMMotionManager::IsGyroAvailable() const
{
    return core_motion_detail::TheDevice().gyro;
}

bool CMMotionManager::IsDeviceMotionAvailable() const
{
    return core_motion_detail::TheDevice().deviceMotion;
}

void CMMotionManager::StartAccelerometerUpdatesToQueue(NSOperationQueue* queue, AccelerometerHandler handler)
{
    // A refused start leaves an earlier registration in place; an accepted one replaces it, so a
    // manager has at most one entry.
    if (queue == nullptr || !handler || !IsAccelerometerAvailable())
        return;
    StopAccelerometerUpdates();
    core_motion_detail::TheDevice().clients.push_back({this, queue, std::move(handler)});
}

void CMMotionManager::StopAccelerometerUpdates()
{
    // Operations already queued carry their own copy of the handler and still run after this.
    auto& clients = core_motion_detail::TheDevice().clients;
    clients.erase(std::remove_if(clients.begin(), clients.end(),
                                 [this](const core_motion_detail::AccelerometerClient& c) { return c.manager == this; }),
                  clients.end());
}

bool CMMotionManager::IsAccelerometerActive() const
{
    for (const auto& client : core_motion_detail::TheDevice().clients)
        if (client.manager == this)
            return true;
    return false;
}

void CMMotionManager::StartGyroUpdates()
{
    m_GyroActive = IsGyroAvailable();
}

void CMMotionManager::StopGyroUpdates()
{
    m_GyroActive = false;
}

const CMGyroData* CMMotionManager::GyroData() const
{
    const auto& device = core_motion_detail::TheDevice();
    // The pointer leads into the shared record, so the next reading changes what the caller sees
    // through it.
    return m_GyroActive && device.hasGyro ? &device.gyroData : nullptr;
}

void CMMotionManager::StartDeviceMotionUpdates()
{
    m_DeviceMotionActive = IsDeviceMotionAvailable();
}

void CMMotionManager::StopDeviceMotionUpdates()
{
    m_DeviceMotionActive = false;
}

const CMDeviceMotion* CMMotionManager::DeviceMotion() const
{
    const auto& device = core_motion_detail::TheDevice();
    return m_DeviceMotionActive && device.hasMotion ? &device.motion : nullptr;
}

void MotionDeviceSetAvailable(bool accelerometer, bool gyro, bool deviceMotion)
{
    auto& device = core_motion_detail::TheDevice();
    device.accelerometer = accelerometer;
    device.gyro = gyro;
    device.deviceMotion = deviceMotion;
}

void MotionDeviceDeliverAccelerometerSample(double x, double y, double z, double timestamp)
{
    CMAccelerometerData data;
    data.acceleration.x = x;
    data.acceleration.y = y;
    data.acceleration.z = z;
    data.timestamp = timestamp;
    for (const auto& client : core_motion_detail::TheDevice().clients)
    {
        // Copied so that the queued operation does not depend on the client entry, which may be
        // erased before the worker gets to it.
        CMMotionManager::AccelerometerHandler handler = client.handler;
        client.queue->AddOperation([handler, data] { handler(data); });
    }
}

void MotionDeviceSetGyro(const CMGyroData& data)
{
    auto& device = core_motion_detail::TheDevice();
    device.gyroData = data;
    device.hasGyro = true;
}

void MotionDeviceSetDeviceMotion(const CMDeviceMotion& motion)
{
    auto& device = core_motion_detail::TheDevice();
    device.motion = motion;
    device.hasMotion = true;
}

void MotionDeviceReset()
{
    auto& device = core_motion_detail::TheDevice();
    device.accelerometer = device.gyro = device.deviceMotion = true;
    device.hasGyro = device.hasMotion = false;
    // IsAccelerometerActive searches this list, so clearing it also ends the accelerometer updates
    // of every manager.
    device.clients.clear();
}
} // namespace apple
