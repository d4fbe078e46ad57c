/*
 * Edits one recipient of an SMS settings record that the row does not own: its phone number and
 * six event flags. SetData binds the row to a record and an entry; until then the slots find no
 * record and do nothing. A flag is written as soon as its box changes, while a number is written
 * only when it is applied. Deleting and error messages go out as signals for the receiver to act
 * on.
 */
#include "editors/smsWidget.h"

#include "ui_smsWidget.h"

#include <QRegExpValidator>

namespace {

const char* const lineStyle =
    "QFrame:disabled {background-color : rgb(127, 127, 127);} QFrame {background-color : rgb(0, 180, 255);}";
const char* const setLook = "QLabel:disabled {color : rgb(127, 127, 127);} QLabel {color : rgb(0, 180, 255);}";
const char* const unsetLook = "QLabel:disabled {color : rgb(127, 127, 127);} QLabel {color : rgb(255, 255, 0);}";

}

smsWidget::smsWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::smsWidget)
{
    ui->setupUi(this);
    // A box's position in this list is its event bit: SetData reads the flags by it, and
    // ConnectChecks pairs it with the handler that writes the same bit.
    eventChecks = {ui->systemChBx, ui->malfChBx, ui->alarmChBx, ui->takeChBx, ui->recoverChBx, ui->serviceChBx};
    for (QFrame* line : {ui->line, ui->line_2, ui->line_3})
        line->setStyleSheet(lineStyle);
    ui->numberLabel->setStyleSheet(setLook);
    // Room for the widest number, so that the rows below keep their controls in line.
    int widest = 0;
    for (int number = 1; number <= SmsSettings::entryCount; ++number)
        widest = qMax(widest, ui->numberLabel->fontMetrics().horizontalAdvance(QString::number(number)));
    ui->numberLabel->setMinimumWidth(widest);
    ui->numberLabel->setAlignment(Qt::AlignCenter);
    ui->phoneStateLabel->setStyleSheet(unsetLook);
    // One digit and up to 15 more let 16 characters in, one above what the record keeps, so an
    // overlong number can reach ApplyButtonPressed and be reported there.
    ui->phoneTxtBx->setValidator(new QRegExpValidator(QRegExp("[0-9]\\d{0,15}"), this));
    connect(ui->applyButton, &QPushButton::clicked, this, &smsWidget::ApplyButtonPressed);
    connect(ui->deleteButton, &QPushButton::clicked, this, &smsWidget::DeleteButtonPressed);
    connect(ui->toggleButton, &QPushButton::clicked, this, &smsWidget::ToggleButtonPressed);
}

smsWidget::~smsWidget()
{
    delete ui;
}

void smsWidget::ConnectChecks(bool on)
{
    using Slot = void (smsWidget::*)(int);
    // Same order as eventChecks: handlers[2] writes bit 2, the bit of alarmChBx.
    const Slot handlers[] = {&smsWidget::SystemChBxChecked, &smsWidget::MalfChBxChecked, &smsWidget::AlarmChBxChecked,
                          &smsWidget::TakeChBxChecked,   &smsWidget::RecoverChBxChecked, &smsWidget::ServiceChBxChecked};
    for (int b = 0; b < eventChecks.size(); ++b) {
        if (on)
            connect(eventChecks[b], &QCheckBox::stateChanged, this, handlers[b]);
        else
            disconnect(eventChecks[b], &QCheckBox::stateChanged, this, handlers[b]);
    }
}

void smsWidget::SetData(SmsSettings* settings, ushort index)
{
    sms = settings;
    entry = index;
    ui->numberLabel->setText(QString::number(index + 1));
    // Unhooked while the boxes are filled, or each change would be written back to the record.
    // Unhooking also keeps a second SetData from connecting the handlers twice, which would run
    // them twice per change.
    ConnectChecks(false);
    for (int b = 0; b < eventChecks.size(); ++b)
        eventChecks[b]->setChecked(sms->GetEventFlag(quint16(b), entry));
    ui->phoneTxtBx->setText(sms->GetPhone(entry));
    ShowSetLook(sms->IsPhoneSet(entry));
    ConnectChecks(true);
}

void smsWidget::ShowSetLook(bool set)
{
    ui->phoneStateLabel->setText(set ? "Номер установлен" : "Номер не установлен");
    ui->phoneStateLabel->setStyleSheet(set ? setLook : unsetLook);
    // A stored number is locked against typing; DeleteButtonPressed unlocks it.
    ui->phoneTxtBx->setReadOnly(set);
}

void smsWidget::SetEvent(quint16 bit, int state)
{
    if (sms)
        sms->SetEventFlag(bit, entry, state != 0);
}

void smsWidget::SystemChBxChecked(int state)
{
    SetEvent(0, state);
}

void smsWidget::MalfChBxChecked(int state)
{
    SetEvent(1, state);
}

void smsWidget::AlarmChBxChecked(int state)
{
    SetEvent(2, state);
}

void smsWidget::TakeChBxChecked(int state)
{
    SetEvent(3, state);
}

void smsWidget::RecoverChBxChecked(int state)
{
    SetEvent(4, state);
}

void smsWidget::ServiceChBxChecked(int state)
{
    SetEvent(5, state);
}

void smsWidget::ApplyButtonPressed()
{
    if (!sms)
        return;
    const QString phone = ui->phoneTxtBx->text();
    // The record keeps 15 digits: a longer number would be cut without the user seeing it.
    if (!SmsSettings::IsPhoneValid(phone) || phone.size() > SmsSettings::maxPhoneLength) {
        emit MessageRequest("Ошибка ввода", "Неверный формат данных.");
        return;
    }
    sms->SetPhone(phone, entry);
    ShowSetLook(true);
}

void smsWidget::DeleteButtonPressed()
{
    if (!sms)
        return;
    ui->phoneTxtBx->setReadOnly(false);
    emit DeleteRequest(entry);
}

void smsWidget::ToggleButtonPressed()
{
    if (!sms)
        return;
    // Decided before any box changes: with two of six boxes ticked, all are cleared; with none
    // ticked, all are ticked. Only boxes that change emit, and their handlers store the flags.
    bool anyChecked = false;
    for (QCheckBox* box : eventChecks)
        anyChecked = anyChecked || box->isChecked();
    for (QCheckBox* box : eventChecks)
        box->setChecked(!anyChecked);
}
