#pragma once

#include <QWidget>

namespace Ui {
class sensorWidget;
}

// The row of sensor types that the addressable loop page opens beside a chosen address.
class sensorWidget : public QWidget
{
    Q_OBJECT

public:
    explicit sensorWidget(QWidget* parent = nullptr);
    ~sensorWidget() override;

    // 0 offers the fire sensor types, 1 the security mark; both offer clearing the address.
    void SetMode(int mode);

signals:
    void SmokeTypeChoosen();
    void HeatTypeChoosen();
    void HandTypeChoosen();
    void DeleteButtonChoosen();
    void SecurityMarkTypeChoosen();

private:
    Ui::sensorWidget* ui;
};
