#pragma once
// The motion framework: a motion manager that delivers accelerometer samples to a handler on
// an operation queue of its own thread, and keeps the latest gyro and device-motion readings
// for polling. The device's side (which sensors exist, the samples and readings) is driven by
// tests through the MotionDevice functions. Managers and queues are made and released on the
// main thread; handlers run on the queue's thread.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace apple
{
// Runs its operations one after another, in order, on a thread of its own.
class NSOperationQueue
{
public:
    NSOperationQueue();
    // Finishes the operations queued, then joins the thread.
    ~NSOperationQueue();
    NSOperationQueue(const NSOperationQueue&) = delete;
    NSOperationQueue& operator=(const NSOperationQueue&) = delete;

    void AddOperation(std::function<void()> operation);
    void WaitUntilAllOperationsAreFinished();

private:
    void Run();
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::deque<std::function<void()>> m_Operations;
    bool m_Running = false;
    bool m_Stopping = false;
    std::thread m_Thread;
};

struct CMAcceleration
{
    double x = 0.0, y = 0.0, z = 0.0;
};
struct CMRotationRate
{
    double x = 0.0, y = 0.0, z = 0.0;
};
struct CMQuaternion
{
    double x = 0.0, y = 0.0, z = 0.0, w = 1.0;
};
struct CMAccelerometerData
{
    CMAcceleration acceleration;
    // Seconds of system uptime.
    double timestamp = 0.0;
};
struct CMGyroData
{
    CMRotationRate rotationRate;
};
struct CMDeviceMotion
{
    CMRotationRate rotationRate;
    CMAcceleration userAcceleration;
    CMAcceleration gravity;
    CMQuaternion attitude;
};

class CMMotionManager
{
public:
    typedef std::function<void(const CMAccelerometerData&)> AccelerometerHandler;
    CMMotionManager();
    // Stops every update first.
    ~CMMotionManager();

    bool IsAccelerometerAvailable() const;
    bool IsGyroAvailable() const;
    bool IsDeviceMotionAvailable() const;

    void StartAccelerometerUpdatesToQueue(NSOperationQueue* queue, AccelerometerHandler handler);
    void StopAccelerometerUpdates();
    bool IsAccelerometerActive() const;
    double accelerometerUpdateInterval = 0.0;

    void StartGyroUpdates();
    void StopGyroUpdates();
    bool IsGyroActive() const { return m_GyroActive; }
    double gyroUpdateInterval = 0.0;
    // Null unless gyro updates run and the device has given a reading.
    const CMGyroData* GyroData() const;

    void StartDeviceMotionUpdates();
    void StopDeviceMotionUpdates();
    bool IsDeviceMotionActive() const { return m_DeviceMotionActive; }
    double deviceMotionUpdateInterval = 0.0;
    const CMDeviceMotion* DeviceMotion() const;

private:
    bool m_GyroActive = false;
    bool m_DeviceMotionActive = false;
};

// The device's side. Availability of each sensor (all present by default).
void MotionDeviceSetAvailable(bool accelerometer, bool gyro, bool deviceMotion);
// A sample for every manager whose accelerometer runs, handed to its queue.
void MotionDeviceDeliverAccelerometerSample(double x, double y, double z, double timestamp);
// The latest readings the managers answer while their updates run.
void MotionDeviceSetGyro(const CMGyroData& data);
void MotionDeviceSetDeviceMotion(const CMDeviceMotion& motion);
// Back to the start: all sensors present, no readings.
void MotionDeviceReset();
} // namespace apple
