#pragma once

#include <QWidget>

class NetworkSettings;
class ExpandedSettings;

// Network tab page: the Ethernet and GSM channel settings of the current device.
class networkLineWidget : public QWidget
{
    Q_OBJECT

public:
    explicit networkLineWidget(QWidget* parent = nullptr);

    void SetSettings(NetworkSettings* network, ExpandedSettings* expanded);
    void DataFill(bool enableOnly);

public slots:
    void ModeChanged(int index);
};
