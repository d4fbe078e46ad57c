#pragma once

#include "protocol/packetItem.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

// One protocol command of a scenario, carried out in steps: every step is one request frame with its
// own items, and a step may need several answer parts (key portions) before it is complete.
class ScenarioCommand
{
public:
    enum CommandCode : int {
        NoCommand = 0,
        NewKey = 1,
        PresenceCheck = 2,
        ReadLoops = 3,
        ReadRelays = 4,
        ReadAreas = 5,
        ReadDirections = 6,
        ReadKeys = 7,
        ReadLoopStates = 8,
        ReadKey = 9,
        WriteLoops = 10,
        WriteAreas = 11,
        WriteRelays = 12,
        WriteDirections = 13,
        WriteKeys = 14,
        ReadJournalAddresses = 15,
        ReadJournal = 16,
        ReadTime = 17,
        WriteTime = 18,
        ChangeSpeed = 19,
        ReadAvailableDevices = 20,
        ReadRelayStates = 21,
        ReadDeviceState = 22,
        DirectionRequests = 23,
        ReadDirectionModes = 24,
        SetDeviceAddress = 25,
        ResetDeviceAddress = 26,
        Restart = 27,
        ReadPiu = 28,
        WriteIds = 29,
        WritePiu = 30,
        ResetPiuAddress = 31,
        Authorisation = 32,
        Monitoring = 33,
        ReadRules = 34,
        WriteRules = 35,
        Gateway = 36,
        ReadService = 37,
        WriteService = 38,
        ReadSms = 39,
        WriteSms = 40,
        FirmwareBlock = 41,
        FirmwareInfo = 42,
        SwitchToBootloader = 43
    };

    static constexpr int codeCount = 44;
    static constexpr int stepSlots = 200;
    static constexpr int defaultRetryLimit = 50;
    static constexpr int minRetryLimit = 10;

    // Stage captions, index = command code.
    static const QStringList &Captions();
    // The caption of this command's code; "Нет команды" outside the table.
    QString Caption() const;

    ScenarioCommand();

    bool operator==(const ScenarioCommand &other) const;
    bool operator!=(const ScenarioCommand &other) const { return !(*this == other); }

    // Back to the start of the first step with empty lists; the shape (steps, code, objects) stays.
    void Reset();

    void SetCommand(int code) { command = code; }
    int GetCommand() const { return command; }
    void SetMultiStep(quint8 value) { multiStep = value; }
    quint8 IsMultiStep() const { return multiStep; }
    void SetStepCount(quint16 count) { stepCount = count; }
    quint16 GetStepCount() const { return stepCount; }
    quint16 GetStepIndex() const { return stepIndex; }
    void NextStep() { ++stepIndex; }
    void SetDone(quint8 value) { done = value; }
    quint8 IsDone() const { return done; }

    // Rejected answers of the whole command; never reset while the command lives.
    void CountRetry() { ++retries; }
    int GetRetries() const { return retries; }
    void SetRetryLimit(int limit) { retryLimit = qMax(limit, int(minRetryLimit)); }
    int GetRetryLimit() const { return retryLimit; }

    // The indexed setters refuse a step outside the slots; the indexed getters then read step 0.
    void SetExpectedParts(int count) { SetExpectedParts(count, stepIndex); }
    bool SetExpectedParts(int count, int step);
    int GetExpectedParts() const { return GetExpectedParts(stepIndex); }
    int GetExpectedParts(int step) const { return expectedParts[Slot(step)]; }
    int GetReceivedParts() const { return GetReceivedParts(stepIndex); }
    int GetReceivedParts(int step) const { return receivedParts[Slot(step)]; }
    void CountReceivedPart();
    void SetPartSize(quint16 value) { SetPartSize(value, stepIndex); }
    bool SetPartSize(quint16 value, int step);
    quint16 GetPartSize() const { return GetPartSize(stepIndex); }
    quint16 GetPartSize(int step) const { return partSize[Slot(step)]; }
    void SetPartTotal(quint16 value) { SetPartTotal(value, stepIndex); }
    bool SetPartTotal(quint16 value, int step);
    quint16 GetPartTotal() const { return GetPartTotal(stepIndex); }
    quint16 GetPartTotal(int step) const { return partTotal[Slot(step)]; }
    void SetStepObject(quint16 value, int step);
    quint16 GetStepObject(int step) const;

    // The request items of a step in frame order, writable; step 0 stands in for a step outside the slots.
    QList<packetItem> &CurrentStepItems() { return StepItems(stepIndex); }
    const QList<packetItem> &CurrentStepItems() const { return StepItems(stepIndex); }
    QList<packetItem> &StepItems(int step) { return stepItems[Slot(step)]; }
    const QList<packetItem> &StepItems(int step) const { return stepItems[Slot(step)]; }
    void AppendItem(const packetItem &item) { AppendItem(item, 0); }
    bool AppendItem(const packetItem &item, int step);

    // The first item of the type in the step, or null (also for a step outside the slots); later items
    // of that type are never reached.
    packetItem *FindItem(quint16 type) { return FindItem(type, stepIndex); }
    packetItem *FindItem(quint16 type, int step);
    void SetItemData(quint16 type, const QByteArray &bytes) { SetItemData(type, bytes, stepIndex); }
    void SetItemData(quint16 type, const QByteArray &bytes, int step);
    // Copies item n of the step into currentItem; an empty item when there is none.
    packetItem ItemAt(int step, int n);

private:
    static bool IsStep(int step) { return step >= 0 && step < stepSlots; }
    static int Slot(int step) { return IsStep(step) ? step : 0; }

    quint16 stepIndex = 0;
    quint16 stepCount = 0;
    QVector<int> receivedParts;
    QVector<int> expectedParts;
    int retries = 0;
    int retryLimit = defaultRetryLimit;
    QVector<quint16> partSize;
    QVector<quint16> partTotal;
    QVector<quint16> stepObject;
    quint8 done = 0;
    quint8 multiStep = 0;
    int command = NoCommand;
    QVector<QList<packetItem>> stepItems;
    packetItem currentItem;
};
