/*
 * Declares a widget whose option slots each write into settings objects bound from outside.
 * SetConfiguration has to run before there is anything to edit; until then the three settings
 * pointers are null, which UpdateView and the phone slots test for. The rows list is filled once
 * by the constructor, in entry order, and its indices serve as recipient numbers.
 */
#pragma once

#include "model/SmsSettings.h"

#include <QList>
#include <QString>
#include <QWidget>

class NetworkSettings;
class ExpandedSettings;
class smsWidget;

namespace Ui {
class expandedLineWidget;
}

// Extended settings tab page: device options and the SMS recipients of the current device.
// The inherited recipient record is the page's own default, read only for its recipient count.
class expandedLineWidget : public QWidget, public SmsSettings
{
    Q_OBJECT

public:
    explicit expandedLineWidget(QWidget* parent = nullptr);
    ~expandedLineWidget() override;

    void SetConfiguration(NetworkSettings* network, ExpandedSettings* expanded, SmsSettings* sms, int type,
                          ushort version, uint build);
    void UpdateView();

signals:
    void MessageRequest(QString headerStr, QString dataStr);

private slots:
    void RestoreChanged(int value);
    void GSMControlChanged(int value);
    void LedModeChanged(int value);
    void IndicEntTimeChanged(int value);
    void DevResistorChanged(int index);
    void ZvResistorChanged(int index);
    void SzuTimeChanged(int value);
    void SysLedPercentChanged(int value);
    void ZoneLedPercentChanged(int value);
    void GsmTechChanged(int index);
    void AddPhoneRequest();
    void DeleteAllPhoneRequest();
    void DeletePhoneRequest(ushort num);
    void SmsMessageRequest(QString headerStr, QString dataStr);

private:
    void ConnectControls(bool on);
    void EnablePhones(bool on);

    Ui::expandedLineWidget* ui;
    QList<smsWidget*> rows;
    // These three pointers are not owned. The option slots use them untested, which holds because
    // their controls are connected only by SetConfiguration.
    NetworkSettings* network = nullptr;
    ExpandedSettings* expanded = nullptr;
    SmsSettings* sms = nullptr;
    ushort version = 0;
};
