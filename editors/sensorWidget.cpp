/*
 * Offers a row of sensor type buttons and reports a press as a signal. The constructor forwards
 * each button's click to a signal of the widget, so no choice is stored here and the receiver does
 * the work. SetMode picks which buttons show and resizes the widget to match.
 */
#include "editors/sensorWidget.h"

#include "ui_sensorWidget.h"

namespace {

const char* const frameStyle = "QFrame {border: 1px solid rgb(0, 180, 255); border-radius: 4px; padding: 2px; "
                               "background-color: rgb(53, 53, 53);}";
constexpr int fireModeWidth = 230;
constexpr int securityModeWidth = 115;
constexpr int popupHeight = 65;

}

sensorWidget::sensorWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::sensorWidget)
{
    ui->setupUi(this);
    ui->frame->setStyleSheet(frameStyle);
    connect(ui->smokeSensButton, &QPushButton::clicked, this, &sensorWidget::SmokeTypeChoosen);
    connect(ui->heatSensButton, &QPushButton::clicked, this, &sensorWidget::HeatTypeChoosen);
    connect(ui->handSensButton, &QPushButton::clicked, this, &sensorWidget::HandTypeChoosen);
    connect(ui->deleteButton, &QPushButton::clicked, this, &sensorWidget::DeleteButtonChoosen);
    connect(ui->securityMarkButton, &QPushButton::clicked, this, &sensorWidget::SecurityMarkTypeChoosen);
    ui->smokeSensButton->setToolTip("Тип: Дымовой");
    ui->heatSensButton->setToolTip("Тип: Тепловой");
    ui->handSensButton->setToolTip("Тип: Ручной");
    ui->securityMarkButton->setToolTip("Тип: Охр.метка");
    ui->deleteButton->setToolTip("Очистить выбор");
}

sensorWidget::~sensorWidget()
{
    delete ui;
}

void sensorWidget::SetMode(int mode)
{
    // Any other mode is ignored and leaves the buttons and the size as they were.
    if (mode != 0 && mode != 1)
        return;
    const bool fire = mode == 0;
    ui->smokeSensButton->setVisible(fire);
    ui->heatSensButton->setVisible(fire);
    ui->handSensButton->setVisible(fire);
    // Mode 1 leaves two buttons, this one and the clear button, so the widget takes a width of 115
    // instead of 230.
    ui->securityMarkButton->setVisible(!fire);
    ui->deleteButton->setVisible(true);
    resize(fire ? fireModeWidth : securityModeWidth, popupHeight);
}
