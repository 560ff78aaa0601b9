#pragma once
// The five concrete 2D joints. Each stores the settings of one kind of library joint in the
// units an author thinks in (degrees, degrees per second, hertz) and converts them into that
// joint's definition whenever it is created. The hinge and slider remember the rest angle
// between their bodies across re-creations, so that a joint disabled and enabled again, or
// rebuilt because a body moved, keeps the meaning of its limits.

#include "Runtime/Physics2D/Joint2D.h"

struct JointMotor2D
{
    float m_MotorSpeed = 0.0f;
    float m_MaximumMotorForce = 10000.0f;
    static const char* GetTypeString() { return "JointMotor2D"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_MotorSpeed, "m_MotorSpeed");
        transfer.Transfer(m_MaximumMotorForce, "m_MaximumMotorForce");
    }
    void Clamp();
};

struct JointAngleLimit2D
{
    float m_LowerAngle = 0.0f;
    float m_UpperAngle = 359.0f;
    static const char* GetTypeString() { return "JointAngleLimit2D"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_LowerAngle, "m_LowerAngle");
        transfer.Transfer(m_UpperAngle, "m_UpperAngle");
    }
};

struct JointTranslationLimits2D
{
    float m_LowerTranslation = 0.0f;
    float m_UpperTranslation = 0.0f;
    static const char* GetTypeString() { return "JointTranslationLimits2D"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_LowerTranslation, "m_LowerTranslation");
        transfer.Transfer(m_UpperTranslation, "m_UpperTranslation");
    }
};

struct JointSuspension2D
{
    float m_DampingRatio = 0.7f;
    float m_Frequency = 2.0f;
    float m_Angle = 90.0f;
    static const char* GetTypeString() { return "JointSuspension2D"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_DampingRatio, "m_DampingRatio");
        transfer.Transfer(m_Frequency, "m_Frequency");
        transfer.Transfer(m_Angle, "m_Angle");
    }
};

// A soft distance: a spring of the given frequency and damping ratio towards m_Distance.
class SpringJoint2D : public AnchoredJoint2D
{
    ORMEL_DECLARE_OBJECT(SpringJoint2D, AnchoredJoint2D)
    ORMEL_DECLARE_SERIALIZE(SpringJoint2D)
public:
    explicit SpringJoint2D(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    void CheckStoredValues() override;
    void Reset() override;
    void Create() override;

    float GetDistance() const { return m_Distance; }
    float GetDampingRatio() const { return m_DampingRatio; }
    float GetFrequency() const { return m_Frequency; }
    void SetValues(float distance, float dampingRatio, float frequency);

private:
    float m_Distance;
    float m_DampingRatio;
    float m_Frequency;
};

// A rigid distance, or with m_MaxDistanceOnly a rope: the bodies may come closer than
// m_Distance but not farther.
class DistanceJoint2D : public AnchoredJoint2D
{
    ORMEL_DECLARE_OBJECT(DistanceJoint2D, AnchoredJoint2D)
    ORMEL_DECLARE_SERIALIZE(DistanceJoint2D)
public:
    explicit DistanceJoint2D(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    void CheckStoredValues() override;
    void Reset() override;
    void Create() override;

    float GetDistance() const { return m_Distance; }
    bool GetMaxDistanceOnly() const { return m_MaxDistanceOnly; }
    void SetValues(float distance, bool maxDistanceOnly);

private:
    float m_Distance;
    bool m_MaxDistanceOnly;
};

// A pin about which the bodies turn, with an optional angle range and motor.
class HingeJoint2D : public AnchoredJoint2D
{
    ORMEL_DECLARE_OBJECT(HingeJoint2D, AnchoredJoint2D)
    ORMEL_DECLARE_SERIALIZE(HingeJoint2D)
public:
    explicit HingeJoint2D(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    void CheckStoredValues() override;
    void Reset() override;
    void Create() override;
    void DestroyJoint(bool forgetReferenceAngle) override;

    const JointMotor2D& GetMotor() const { return m_Motor; }
    const JointAngleLimit2D& GetLimits() const { return m_AngleLimits; }
    // Stores the values and rebuilds the joint when one exists.
    void SetValues(const JointMotor2D& motor, bool useMotor, const JointAngleLimit2D& limits, bool useLimits);

private:
    JointMotor2D m_Motor;
    JointAngleLimit2D m_AngleLimits;
    bool m_UseMotor;
    bool m_UseLimits;
    bool m_HasSavedReference;
    float m_SavedReferenceAngle;
};

// A line along which the bodies slide, at m_Angle in body A's frame, with an optional
// translation range and motor.
class SliderJoint2D : public AnchoredJoint2D
{
    ORMEL_DECLARE_OBJECT(SliderJoint2D, AnchoredJoint2D)
    ORMEL_DECLARE_SERIALIZE(SliderJoint2D)
public:
    explicit SliderJoint2D(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    void CheckStoredValues() override;
    void Reset() override;
    void Create() override;
    void DestroyJoint(bool forgetReferenceAngle) override;

    float GetAngle() const { return m_Angle; }
    const JointMotor2D& GetMotor() const { return m_Motor; }
    const JointTranslationLimits2D& GetLimits() const { return m_TranslationLimits; }
    void SetValues(float angle, const JointMotor2D& motor, bool useMotor, const JointTranslationLimits2D& limits,
                   bool useLimits);

private:
    float m_Angle;
    JointMotor2D m_Motor;
    JointTranslationLimits2D m_TranslationLimits;
    bool m_UseMotor;
    bool m_UseLimits;
    bool m_HasSavedReference;
    float m_SavedReferenceAngle;
};

// A wheel on a sprung axis at m_Suspension.m_Angle in body A's frame (90: vertical), with an
// optional motor. It always connects to a rigid body, never to the ground body.
class WheelJoint2D : public AnchoredJoint2D
{
    ORMEL_DECLARE_OBJECT(WheelJoint2D, AnchoredJoint2D)
    ORMEL_DECLARE_SERIALIZE(WheelJoint2D)
public:
    explicit WheelJoint2D(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    void CheckStoredValues() override;
    void Reset() override;
    void Create() override;

    const JointSuspension2D& GetSuspension() const { return m_Suspension; }
    const JointMotor2D& GetMotor() const { return m_Motor; }
    void SetValues(const JointSuspension2D& suspension, const JointMotor2D& motor, bool useMotor);

private:
    JointSuspension2D m_Suspension;
    JointMotor2D m_Motor;
    bool m_UseMotor;
};
