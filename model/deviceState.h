#pragma once

#include <QBitArray>
#include <QByteArray>
#include <QMetaType>

// Live state of one device. Each item decoder replaces only what its item carries; nothing is
// cleared between answers, so a part whose item is missing keeps the last answer's content.
class deviceState
{
public:
    static const int flagCount = 11;
    static const int loopSetBits = 24;
    static const int sensorSetBits = 64;
    static const int sensorCount = 64;

    deviceState();

    void SetLoopStates(const QByteArray &data);        // item 8
    void SetTlv28Data(const QByteArray &data);         // item 28
    void SetTlv9Data(const QByteArray &data);          // item 9
    void ParseStateBlock(const QByteArray &data);      // item 21
    void ParseGuardMasks(const QByteArray &data);      // item 41
    void ParseCallMasks(const QByteArray &data);       // item 45
    void SetSensorStates(const QByteArray &data);      // item 73
    void ParseSensorMasks(const QByteArray &data);     // item 72
    void ParseSensorMasksExt(const QByteArray &data);  // item 79

    QByteArray GetLoopStates() const { return loopStates; }
    QByteArray GetSensorStates() const { return sensorStates; }
    QByteArray GetTlv28Data() const { return tlv28Data; }
    QByteArray GetTlv9Data() const { return tlv9Data; }
    QByteArray GetStatusExtension() const { return statusExtension; }
    // The state byte of loop or sensor i (0 first); 0 past the end of what the device sent.
    quint8 GetLoopState(int i) const;
    quint8 GetSensorState(int i) const;

    QBitArray GetTriggeredLoops() const { return triggeredLoops; }
    QBitArray GetLoopSet2() const { return loopSets[0]; }
    QBitArray GetLoopSet3() const { return loopSets[1]; }
    QBitArray GetLoopSet4() const { return loopSets[2]; }
    QBitArray GetLoopSet5() const { return loopSets[3]; }
    QBitArray GetLoopSetsUnion() const;
    QBitArray GetGuardLoops() const { return guardLoops; }
    QBitArray GetGuardAreas() const { return guardAreas; }
    QBitArray GetCallMask() const { return callMask; }
    QBitArray GetCallMask2() const { return callMask2; }
    QBitArray GetSensorSet1() const { return sensorSets[0]; }
    QBitArray GetSensorSet2() const { return sensorSets[1]; }
    QBitArray GetSensorSet3() const { return sensorSets[2]; }
    QBitArray GetSensorSet4() const { return sensorSets[3]; }
    QBitArray GetSensorSet5() const { return sensorSets[4]; }
    QBitArray GetSensorSet6() const { return sensorSets[5]; }
    QBitArray GetSensorSet7() const { return sensorSets[6]; }
    QBitArray GetSensorSet8() const { return sensorSets[7]; }
    QBitArray GetSensorSet9() const { return sensorSets[8]; }

    // Status flag 0..10 (0 or 1); 0 for any other index.
    quint8 GetFlag(int i) const;
    quint8 IsBatteryAbsent() const { return flags[1]; }
    quint8 IsMainsFault() const { return flags[2]; }
    quint8 IsBatteryDischarged() const { return flags[3]; }
    quint8 IsBatteryLow() const { return flags[4]; }
    quint8 IsEepromError() const { return flags[7]; }

private:
    static const int loopSetCount = 4;
    static const int sensorSetCount = 9;

    quint8 flags[flagCount] = {};
    QByteArray loopStates;
    QByteArray tlv28Data;
    QByteArray tlv9Data;
    QByteArray statusExtension;
    QByteArray sensorStates;
    QBitArray triggeredLoops;
    QBitArray loopSets[loopSetCount];
    QBitArray guardLoops;
    QBitArray guardAreas;
    QBitArray callMask;
    QBitArray callMask2;
    QBitArray sensorSets[sensorSetCount];
};

Q_DECLARE_METATYPE(deviceState)
