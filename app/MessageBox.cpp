/*
 * One dialog form serves many prompts: SetType looks the type up in boxLooks and shows, hides and
 * captions the shared widgets to match. SetType comes first, since it overwrites header and text
 * where the table has its own; SetHeader and SetText then fill what the table leaves null. The
 * positive button runs Apply, which emits SendData and goes on to Close. Close emits Decline, and
 * the destructor does so for a box that went away by another path, with closedByButton telling the
 * two apart.
 */
#include "app/MessageBox.h"

#include "app/PasswordEdit.h"
#include "ui_MessageBox.h"

#include <QApplication>
#include <QPainter>

namespace {
enum class Controls { None, TypeChoice, Password };

struct BoxLook
{
    MessageBox::BoxType type;
    const char *header; // nullptr: the caller sets it
    const char *text;   // nullptr: the caller sets it, or the box shows none
    bool infoShown;
    Controls controls;
    const char *applyCaption;
    const char *closeCaption; // nullptr: the close button is hidden
    int width;
    bool beep;
};

const int boxHeightPx = 150;
const int infoWidthPx = 300;
// The widest line a report shows: its box fits the smallest screen the program runs on, 1024 px.
const int reportWidthPx = 600;
const qreal outlineRadiusPx = 2.0;
const int outlineInsetPx = 2;

// One row per type. A row without a close caption is a plain report with a single button; a row
// with one asks a question or takes input.
const BoxLook boxLooks[] = {
    {MessageBox::Preconfiguration, "Предварительная настройка", nullptr, false, Controls::TypeChoice, "Создать",
     "Отмена", 350, false},
    {MessageBox::Information, nullptr, nullptr, true, Controls::None, "Закрыть окно", nullptr, 300, true},
    {MessageBox::Authorization, "Авторизация", nullptr, false, Controls::Password, "Принять", "Отмена", 350, false},
    {MessageBox::RequestResult, nullptr, nullptr, true, Controls::None, "Закрыть окно", nullptr, 300, true},
    {MessageBox::WriteConfirm, "Запись конфигурации устройства",
     "Конфигурация устройства будет перезаписана, а устройство - перезагружено. Продолжить?", true, Controls::None,
     "Продолжить", "Отмена", 330, true},
    {MessageBox::PortFailure, "Критическая ошибка",
     "Возникли неполадки с COM-портом, сохранить конфигурацию устройства?", true, Controls::None, "Сохранить",
     "Закрыть", 330, true},
    {MessageBox::JournalClearConfirm, "Запрос на очистку событий", "Информация о журнале будет очищена. Продолжить?",
     true, Controls::None, "Продолжить", "Отмена", 330, true},
    {MessageBox::EventsClearConfirm, "Запрос на очистку событий",
     "Информация о событиях будет очищена. Продолжить?", true, Controls::None, "Продолжить", "Отмена", 330, true},
    {MessageBox::FirmwareUpdateConfirm, "Обновление ПО устройства",
     "ВНИМАНИЕ! Программное обеспечение будет обновлено. Продолжить?", true, Controls::None, "Продолжить", "Отмена",
     330, true},
    {MessageBox::CloseConfirm, "Закрытие программы", nullptr, true, Controls::None, "Закрыть", "Не закрывать", 330,
     true},
};

// The order matters to receivers: SendData carries the chosen index, so "ППКО К35" arrives as 4.
const char *const deviceTypeChoices[] = {"ППКПиУ К70", "ВПУ-К70/700", "ППКО К70", "ВПУ-К70/700(О)", "ППКО К35"};

// Gives null for a type without a row, such as the 0 that boxType starts with.
const BoxLook *FindLook(MessageBox::BoxType type)
{
    for (const BoxLook &look : boxLooks)
        if (look.type == type)
            return &look;
    return nullptr;
}
}

MessageBox::MessageBox(QWidget *parent) : QDialog(parent), ui(new Ui::MessageBox)
{
    ui->setupUi(this);
    // Closing deletes the box, so it has to be created with new and not used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    ui->mainLayout->setAlignment(ui->headerLabel, Qt::AlignHCenter);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);
    SetupPasswordEdit(ui->firstTxtBx);
    // An accidental click, or one meant for the box before, sends no password.
    connect(ui->firstTxtBx, &QLineEdit::textChanged, this, [this] {
        // The entry is part of the form in other types too, only hidden; there its text must not
        // switch the button.
        if (boxType == Authorization)
            ui->applyBtn->setEnabled(HoldsWholePassword(ui->firstTxtBx));
    });
    connect(ui->closBtn, &QPushButton::clicked, this, &MessageBox::Close);
    connect(ui->applyBtn, &QPushButton::clicked, this, &MessageBox::Apply);
}

MessageBox::~MessageBox()
{
    // Escape or the deletion of the parent ends the box without Close; the receiver still hears
    // Decline.
    if (!closedByButton)
        emit Decline(boxType);
    delete ui;
}

void MessageBox::SetType(MessageBox::BoxType type)
{
    boxType = type;
    const BoxLook *look = FindLook(type);
    if (!look)
        return;
    resize(look->width, boxHeightPx);
    if (look->header)
        ui->headerLabel->setText(QString::fromUtf8(look->header));
    ui->firstLabel->setVisible(look->controls == Controls::TypeChoice);
    ui->firstCmBx->setVisible(look->controls == Controls::TypeChoice);
    ui->secondLabel->hide();
    ui->secondCmBx->hide();
    ui->thirdLabel->setVisible(look->controls == Controls::Password);
    ui->firstTxtBx->setVisible(look->controls == Controls::Password);
    ui->infoLabel->setVisible(look->infoShown);
    // A question wraps within the box, whether its text is the box's own or the caller's.
    if (look->infoShown && look->closeCaption) {
        ui->infoLabel->setFixedWidth(infoWidthPx);
        ui->infoLabel->setWordWrap(true);
        ui->infoLabel->setAlignment(Qt::AlignCenter);
    }
    if (look->text)
        ui->infoLabel->setText(QString::fromUtf8(look->text));
    ui->applyBtn->setText(QString::fromUtf8(look->applyCaption));
    ui->closBtn->setVisible(look->closeCaption != nullptr);
    if (look->closeCaption)
        ui->closBtn->setText(QString::fromUtf8(look->closeCaption));
    if (look->controls == Controls::TypeChoice) {
        // Cleared first so that a repeated SetType does not double the choices.
        ui->firstCmBx->clear();
        for (const char *choice : deviceTypeChoices)
            ui->firstCmBx->addItem(QString::fromUtf8(choice));
    }
    // A password box starts with the button off until the entry is full; the other types have it
    // on at once.
    ui->applyBtn->setEnabled(look->controls != Controls::Password || HoldsWholePassword(ui->firstTxtBx));
    if (look->controls == Controls::Password)
        ui->firstTxtBx->setFocus();
    if (look->beep)
        QApplication::beep();
}

void MessageBox::SetHeader(const QString &text) { ui->headerLabel->setText(text); }

void MessageBox::SetText(const QString &text)
{
    ui->infoLabel->setText(text);
    // A report naming many items wraps instead of running past the screen.
    ui->infoLabel->ensurePolished();
    // For an unwrapped label sizeHint gives the width of its longest line, measured here with the
    // polished font. Question boxes already wrap at 300 px and skip this.
    if (!ui->infoLabel->wordWrap() && ui->infoLabel->sizeHint().width() > reportWidthPx) {
        ui->infoLabel->setFixedWidth(reportWidthPx);
        ui->infoLabel->setWordWrap(true);
        // The box's layout asks the label for no height at its width: the lines would be cut.
        ui->infoLabel->setMinimumHeight(ui->infoLabel->heightForWidth(reportWidthPx));
    }
}

// For a password box call this after SetType, which moves the focus to the entry.
void MessageBox::MakeDeclineDefault()
{
    ui->closBtn->setDefault(true);
    ui->closBtn->setFocus();
}

// Only carried for the caller: nothing in the box acts on the number.
void MessageBox::SetPendingRequest(int request) { pendingRequest = request; }

int MessageBox::PendingRequest() const { return pendingRequest; }

void MessageBox::Apply()
{
    emit SendData(boxType, ui->firstCmBx->currentIndex(), ui->secondCmBx->currentIndex(), ui->firstTxtBx->text());
    // Goes through the close button's signal, so Close runs even when that button is hidden.
    // Decline therefore follows SendData here too, and a receiver must not take it alone for a
    // refusal.
    emit ui->closBtn->clicked(false);
}

void MessageBox::Close()
{
    emit Decline(boxType);
    // Without the flag the destructor would emit a second Decline.
    closedByButton = true;
    close();
}

void MessageBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // The window has no system frame, so it draws an outline. A width of 350 gives a rectangle of
    // 348, which keeps the right and lower edges inside the widget.
    painter.drawRoundedRect(QRectF(0, 0, width() - outlineInsetPx, height() - outlineInsetPx), outlineRadiusPx,
                            outlineRadiusPx);
    // Only one painter may be active on a widget, so this one ends before the base class paints.
    painter.end();
    QDialog::paintEvent(event);
}
