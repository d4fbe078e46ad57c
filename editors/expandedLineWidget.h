#pragma once

#include "model/SmsSettings.h"

#include <QString>
#include <QWidget>

class NetworkSettings;
class ExpandedSettings;

// Extended settings tab page: device options and the SMS recipients of the current device.
// The inherited recipient record is the page's own default, read only for its recipient count.
class expandedLineWidget : public QWidget, public SmsSettings
{
    Q_OBJECT

public:
    explicit expandedLineWidget(QWidget* parent = nullptr);

    void SetConfiguration(NetworkSettings* network, ExpandedSettings* expanded, SmsSettings* sms, int type,
                          ushort version, uint build);
    void UpdateView();

signals:
    void MessageRequest(QString headerStr, QString dataStr);
};
