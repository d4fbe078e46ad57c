#pragma once

#include "model/SmsSettings.h"

#include <QList>
#include <QWidget>

class QCheckBox;

namespace Ui {
class smsWidget;
}

// One SMS recipient row of the extended settings page: its number and the event classes sent to it.
// The inherited recipient record is unused; the row edits the record it is bound to.
class smsWidget : public QWidget, public SmsSettings
{
    Q_OBJECT

public:
    explicit smsWidget(QWidget* parent = nullptr);
    ~smsWidget() override;

    void SetData(SmsSettings* settings, ushort index);

signals:
    void DeleteRequest(ushort num);
    void MessageRequest(QString headerStr, QString dataStr);

private slots:
    void SystemChBxChecked(int state);
    void MalfChBxChecked(int state);
    void AlarmChBxChecked(int state);
    void TakeChBxChecked(int state);
    void RecoverChBxChecked(int state);
    void ServiceChBxChecked(int state);
    void ApplyButtonPressed();
    void DeleteButtonPressed();
    void ToggleButtonPressed();

private:
    static constexpr ushort unbound = 0xFFFF;

    void ConnectChecks(bool on);
    void SetEvent(quint16 bit, int state);
    void ShowSetLook(bool set);

    Ui::smsWidget* ui;
    QList<QCheckBox*> eventChecks;
    SmsSettings* sms = nullptr;
    ushort entry = unbound;
};
