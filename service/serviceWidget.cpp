/*
 * Builds the page, keeps the device clock running and shows what a device answers. Setters put
 * device data into record or the page's own fields and from there into the widgets; the getters
 * hand the values back to whoever carries out a request. The first ServiceChanged after Reset
 * takes the device's own calibration and connects the offset boxes. Later ones keep the offsets
 * set on the page and only work out the corrected values anew; calibrationKnown tells the two
 * cases apart.
 */
#include "service/serviceWidget.h"

#include "ui_serviceWidget.h"

#include "app/widgets/MyLineEdit.h"
#include "model/deviceConfiguration.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>

namespace {

constexpr int identityEditWidth = 150;
constexpr quint16 versionMarker = 0x1984;
constexpr quint16 firmwarePresentBit = 0x02;
// Laid out as the Calibration enum: three coefficients, then three offsets. At offset zero,
// Nominal gives these same coefficients for types other than K35Panel.
const float defaultCalibration[] = {25.09f, 25.09f, 24.63f, 0, 0, 0};

const char* const columnHeaders[] = {"Объект", "U пр., мВ", "U корр., мВ", "Состояние"};
const int columnWidths[] = {80, 100, 135};

// Splits the number at its hundreds: 1205 gives "12.05." with twoDigits and "12.5." without.
QString VersionText(quint16 version, bool twoDigits)
{
    const QString minor = twoDigits ? QString::asprintf("%02d", version % 100) : QString::number(version % 100);
    return QString::number(version / 100) + "." + minor + ".";
}

// The width an edit needs to show the text whole: its own frame and margins are what its size
// hint adds to the width of the 17 characters it is made for.
int TextRoomOf(const QLineEdit* edit, const QString& text)
{
    const QFontMetrics metrics(edit->font());
    const int chrome = edit->sizeHint().width() - metrics.horizontalAdvance(QLatin1Char('x')) * 17;
    return metrics.horizontalAdvance(text) + chrome;
}

} // namespace

serviceWidget::serviceWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::serviceWidget)
    , macEdit(new MyLineEdit)
    , firmwareNumEdit(new MyLineEdit)
    , firmwareDateEdit(new MyLineEdit)
{
    networkModes << "No service" << "2G" << "3G" << "LTE (4G)";
    std::copy(std::begin(defaultCalibration), std::end(defaultCalibration), savedCalibration);
    ui->setupUi(this);

    ui->firmwareGpBx->setEnabled(false);
    ui->setDevTypeBtn->setEnabled(false);
    ui->devTypeLabel->setEnabled(false);
    ui->devTypeCmBx->setEnabled(false);

    // Each edit stands in for a box of the form, which is hidden. The edits are made without a
    // parent: inserting them into a row's layout gives them one.
    const struct {
        MyLineEdit* edit;
        QLineEdit* formBox;
        QHBoxLayout* row;
        const char* placeholder;
    } identityRows[] = {
        {firmwareNumEdit, ui->firmwareNumTxtBx, ui->firmwareNumLayout, serialPlaceholder},
        {firmwareDateEdit, ui->firmwareDateTxtBx, ui->firmwareDateLayout, datePlaceholder},
        {macEdit, ui->macTxtBx, ui->macLayout, macPlaceholder},
    };
    macEdit->setObjectName("macEdit");
    firmwareNumEdit->setObjectName("firmwareNumEdit");
    firmwareDateEdit->setObjectName("firmwareDateEdit");
    for (const auto& row : identityRows) {
        row.edit->setMinimumWidth(qMax(identityEditWidth, TextRoomOf(row.edit, QString::fromUtf8(row.placeholder))));
        row.edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row.formBox->hide();
        row.row->insertWidget(2, row.edit);
    }

    // Read before any button can blink, because this is the colour that ends a blink.
    buttonColor = ui->updateCalButton->palette().color(QPalette::Current, QPalette::Button);

    ui->serviceTable->setRowCount(0);
    ui->serviceTable->setColumnCount(0);
    ui->serviceTable->verticalHeader()->hide();
    ui->serviceTable->setColumnCount(4);
    for (int column = 0; column < 4; ++column)
        ui->serviceTable->setHorizontalHeaderItem(column, new QTableWidgetItem(QString::fromUtf8(columnHeaders[column])));
    ui->serviceTable->horizontalHeader()->setStretchLastSection(true);
    ui->serviceTable->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    ui->serviceTable->horizontalHeader()->setStyleSheet("QHeaderView { font-size: 11pt; }");
    // Rows are only ever appended here, so this order must match the row constants in the header.
    // Three supply rows put the first loop at 3; tamperRow 27 then needs 24 loops, and rowCount 93
    // with firstSensorRow 29 needs 64 sensors.
    BuildStateTable("АКБ");
    BuildStateTable("Питание");
    BuildStateTable("Резерв");
    for (int i = 1; i <= serviceSettings::inputCount; ++i)
        BuildStateTable("Шлейф " + QString::number(i));
    BuildStateTable("Тампер");
    BuildStateTable("Кнопка ПДТВ");
    for (int i = 1; i <= deviceState::sensorCount; ++i)
        BuildStateTable("Датчик " + QString::number(i));
    // The columns' widths are the least they take: a longer caption widens its column.
    for (int column = 0; column < 3; ++column) {
        ui->serviceTable->resizeColumnToContents(column);
        ui->serviceTable->setColumnWidth(column, qMax(columnWidths[column], ui->serviceTable->columnWidth(column)));
    }

    // Needs the finished form, since it writes the device clock into its boxes, and creates the
    // timers, which are null until now. Only the clock timer starts here; the blink timer waits
    // for StartRequest.
    UseClock(TimeSource::Real());
    clockTimer->Start(clockIntervalMs);

    ui->devTimeTxtBx->setReadOnly(true);
    ui->devDateTxtBx->setReadOnly(true);
    firmwareDateEdit->setReadOnly(true);

    connect(ui->updateCalButton, &QPushButton::clicked, this, &serviceWidget::UpdateCalibration);
    connect(ui->clearCalButton, &QPushButton::clicked, this, &serviceWidget::ClearCalibration);
    connect(ui->returnCalButton, &QPushButton::clicked, this, &serviceWidget::ReturnCalibration);
    connect(ui->setMacBtn, &QPushButton::clicked, this, &serviceWidget::SetMAC);
    connect(ui->setFirmwareNumBtn, &QPushButton::clicked, this, &serviceWidget::SetFirmwareNumber);
    connect(ui->setFirmwareDateBtn, &QPushButton::clicked, this, &serviceWidget::SetFirmwareDate);
    connect(ui->getDateTimeBtn, &QPushButton::clicked, this, &serviceWidget::GetDeviceDateTime);
    connect(ui->syncDateTimeBtn, &QPushButton::clicked, this, &serviceWidget::SyncDateTime);
    connect(ui->setDevTypeBtn, &QPushButton::clicked, this, &serviceWidget::ChangeDevType);
    connect(firmwareNumEdit, &MyLineEdit::focussed, this, &serviceWidget::FirmwareNumFocussed);
    connect(macEdit, &MyLineEdit::focussed, this, &serviceWidget::MacFocussed);
    connect(ui->firmOpenButton, &QPushButton::clicked, this, &serviceWidget::OpenFirmwareFile);
    connect(ui->firmWriteButton, &QPushButton::clicked, this, &serviceWidget::UpdateFromFileReq);

    ui->updateCalButton->setToolTip("Обновить калибровку");
    ui->clearCalButton->setToolTip("Сбросить калибровку");
    ui->returnCalButton->setToolTip("Вернуть к текущим");
    ui->setMacBtn->setToolTip("Установить MAC");
    ui->setFirmwareNumBtn->setToolTip("Установить заводской номер");
    ui->setFirmwareDateBtn->setToolTip("Установить дату производства");
    ui->getDateTimeBtn->setToolTip("Считать время устройства");
    ui->syncDateTimeBtn->setToolTip("Синхронизировать время");
    ui->setDevTypeBtn->setToolTip("Изменить тип устройства");
    ui->autoUpdateButton->setToolTip("Обновить ПО");
    ui->firmOpenButton->setToolTip("Открыть файл ПО");
    ui->firmWriteButton->setToolTip("Обновить ПО");
    ui->line->setStyleSheet("QFrame {background-color : rgb(0, 180, 255);}");
    ui->line_2->setStyleSheet("QFrame {background-color : rgb(0, 180, 255);}");

    // The waiting captions and the type box's width come before the measuring below, because both
    // count towards the groups' widths.
    ResetModuleLabels();
    FitDeviceTypeBox();
    // The groups keep the width that every row needs: hiding a type's rows must not narrow them.
    // Their nested layouts still hold sizes from before the texts were set: measure them anew.
    for (QGroupBox* group : {ui->calibrationGpBx, ui->firmwareGpBx, ui->serviceGpBx, ui->firmAutoUpdGpBx, ui->firmUpdateGpBx}) {
        group->layout()->invalidate();
        group->layout()->activate();
        group->setMinimumWidth(qMax(group->minimumWidth(), group->sizeHint().width()));
    }
    FitPageToGroups();
}

serviceWidget::~serviceWidget()
{
    delete ui;
}

void serviceWidget::UseClock(TimeSource& clock)
{
    // The running time is read on the old source before the swap, as the two sources may count
    // from different moments. A clock taken as 10:00:00 at 5000 and read at 8000 is 10:00:03; with
    // the new source at 200 it runs on as 10:00:03 taken at 200.
    const QDateTime running = CurrentDeviceDateTime();
    timeSource = &clock;
    SetDeviceClock(running, clock.NowMs());
    clockTimer = clock.Replace(clockTimer, this, clockIntervalMs);
    blinkTimer = clock.Replace(blinkTimer, this, blinkIntervalMs);
    connect(clockTimer, &EngineTimer::Timeout, this, &serviceWidget::DateTimeHandler);
    connect(blinkTimer, &EngineTimer::Timeout, this, &serviceWidget::TaskHandler);
}

// The type box gets its items only with the device type: it takes the width of the widest caption
// it can show now, so that neither its group nor the window's text room is measured without them.
void serviceWidget::FitDeviceTypeBox()
{
    for (int type : {deviceConfiguration::FirePanel, deviceConfiguration::SecurityPanel, deviceConfiguration::FireConsole, deviceConfiguration::SecurityConsole})
        ui->devTypeCmBx->addItem(deviceConfiguration::TypeCaption(type));
    ui->devTypeCmBx->setMinimumWidth(qMax(ui->devTypeCmBx->minimumWidth(), ui->devTypeCmBx->sizeHint().width()));
    ui->devTypeCmBx->clear();
}

// The form's widths were made for a smaller font: where the window has room, the page widens as far
// as its table and groups need rather than hide part of them behind its scroll bar.
void serviceWidget::FitPageToGroups()
{
    ui->innerLayout->invalidate();
    ui->innerLayout->activate();
    const QMargins margins = ui->gridLayout->contentsMargins();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ui->scrollArea_2->verticalScrollBar());
    // The content's least width plus all that surrounds it: the scroll area's frame on both sides,
    // the scroll bar, the margins and the spacing. The result can only raise the maximum: 620
    // needed lifts 580 to 620 but leaves 700 alone.
    const int needed = ui->innerLayout->totalMinimumSize().width() + 2 * ui->scrollArea_2->frameWidth() + scrollBar
        + margins.left() + margins.right() + ui->gridLayout->horizontalSpacing();
    setMaximumWidth(qMax(maximumWidth(), needed));
}

// Appends one row: caption, measured value, corrected value, state. Other methods call item() and
// write to the result without a null check, so each cell must be filled here. The table owns the
// cells.
void serviceWidget::BuildStateTable(const QString& caption)
{
    const int row = ui->serviceTable->rowCount();
    ui->serviceTable->insertRow(row);
    const struct {
        QString text;
        int pointSize;
    } cells[] = {{caption, 9}, {"0", 10}, {"0", 9}, {"Ожидание", 9}};
    for (int column = 0; column < 4; ++column) {
        auto* cell = new QTableWidgetItem(cells[column].text);
        cell->setFlags(Qt::NoItemFlags);
        cell->setTextAlignment(Qt::AlignCenter);
        QFont font = cell->font();
        font.setPointSize(cells[column].pointSize);
        cell->setFont(font);
        ui->serviceTable->setItem(row, column, cell);
    }
}

void serviceWidget::SetRowVisible(int row, bool visible)
{
    // Rows outside the table are ignored, so a caller need not check the range.
    if (row >= 0 && row < ui->serviceTable->rowCount())
        ui->serviceTable->setRowHidden(row, !visible);
}

void serviceWidget::ConnectOffsets()
{
    // Dropping the old connections first keeps one per box however often this runs; with two, each
    // change would run its slot twice.
    DisconnectOffsets();
    connect(ui->zoneMainSpinBx, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &serviceWidget::OffsetKxxChanged);
    connect(ui->zoneExpSpinBx, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &serviceWidget::OffsetZV40Changed);
    connect(ui->akbSpinBx, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &serviceWidget::OffsetAkbChanged);
}

void serviceWidget::DisconnectOffsets()
{
    disconnect(ui->zoneMainSpinBx, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &serviceWidget::OffsetKxxChanged);
    disconnect(ui->zoneExpSpinBx, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &serviceWidget::OffsetZV40Changed);
    disconnect(ui->akbSpinBx, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &serviceWidget::OffsetAkbChanged);
}

// Puts the page back to waiting for a device. The offset slots are cut off first and the blink
// timer is stopped, so neither works on the values being cleared.
void serviceWidget::Reset()
{
    DisconnectOffsets();
    blinkTimer->Stop();
    record = serviceSettings();
    for (int row = 0; row < ui->serviceTable->rowCount(); ++row)
        ui->serviceTable->item(row, 3)->setText("Ожидание");
    deviceType = deviceConfiguration::UnknownType;
    // Makes the next ServiceChanged take its offsets from the device again instead of keeping
    // those in the boxes.
    calibrationKnown = false;
    currentRequest = NoServiceRequest;
    const QList<QAbstractButton*> buttons = {ui->updateCalButton, ui->clearCalButton, ui->returnCalButton,
                                             ui->setMacBtn, ui->setFirmwareNumBtn, ui->setFirmwareDateBtn,
                                             ui->getDateTimeBtn, ui->syncDateTimeBtn, ui->setDevTypeBtn,
                                             ui->autoUpdateButton, ui->firmWriteButton};
    for (QAbstractButton* button : buttons)
        SetButtonColor(button, buttonColor);
    firmwareImage = FirmwareImage();
    versionInfo = serviceSettings::VersionStruct();
    ui->loaderVersionLabel->setText("Версия загрузчика:");
    ui->devVersionLabel->setText("Версия ПО устройства:");
    ui->lastVersionLabel->setText("Последняя версия ПО:");
    ResetFirmwareCaptions();
    // These two are locked once a device reports a value of its own; the next device may still
    // need one entered.
    firmwareNumEdit->setReadOnly(false);
    macEdit->setReadOnly(false);
    deviceAddress = 0;
    powerValue = 0;
    reserveValue = 0;
    std::copy(std::begin(defaultCalibration), std::end(defaultCalibration), savedCalibration);
    std::fill(std::begin(moduleTypes), std::end(moduleTypes), 0);
    std::fill(std::begin(moduleVersions), std::end(moduleVersions), 0);
    std::fill(std::begin(signalLevels), std::end(signalLevels), 0);
    ResetModuleLabels();
}

void serviceWidget::ResetModuleLabels()
{
    // A short module report hides the second and third label: all three wait again.
    ui->module1Label->setText("1) Ожидание информации.");
    ui->module2Label->setText("2) Ожидание информации.");
    ui->module3Label->setText("3) Ожидание информации.");
    ui->module1Label->show();
    ui->module2Label->show();
    ui->module3Label->show();
    ui->gsmSignalLabel->hide();
    ui->gsm2SignalLabel->hide();
}

void serviceWidget::SetAddress(ushort address)
{
    deviceAddress = address;
}

void serviceWidget::SetServiceWord(quint16 word)
{
    if (record.GetServiceWord() != word)
        record.SetServiceWord(word);
}

void serviceWidget::SetDeviceIdentity(const serviceSettings::IdentityStruct& identity)
{
    record.SetIdentity(identity);
    ShowDeviceIdentity();
}

void serviceWidget::SetVersionInfo(const serviceSettings::VersionStruct& version)
{
    versionInfo = version;
    ui->firmAutoUpdGpBx->setEnabled(false);
    // Without the marker none of the version fields is shown, and updating from a file is disabled
    // along with the captions.
    if (version.marker != versionMarker) {
        ui->firmUpdateGpBx->setEnabled(false);
        ui->loaderVersionLabel->setText("Версия загрузчика: Нет информации.");
        ui->devVersionLabel->setText("Версия ПО устройства: Нет информации.");
        ui->lastVersionLabel->setText("Последняя версия ПО: Нет информации.");
        return;
    }
    ui->firmUpdateGpBx->setEnabled(true);
    ui->loaderVersionLabel->setText("Версия загрузчика: " + VersionText(version.bootloaderVersion, true));
    // Only a K35Panel gets a two-digit minor here, so the device type has to be set before this
    // call: 105 reads "1.05." on that type and "1.5." on others.
    if (version.flags & firmwarePresentBit)
        ui->devVersionLabel->setText("Версия ПО устройства: " + VersionText(version.firmwareVersion, deviceType == deviceConfiguration::K35Panel));
    else
        ui->devVersionLabel->setText("Версия ПО устройства: ПО отсутствует.");
    ui->lastVersionLabel->setText("Последняя версия ПО: Нет информации.");
}

void serviceWidget::ServiceChanged(const serviceSettings& answer)
{
    for (int i = 0; i < serviceSettings::inputCount; ++i)
        ui->serviceTable->item(firstLoopRow + i, 1)->setText(QString::number(answer.GetValue(i)));
    ui->serviceTable->item(akbRow, 1)->setText(QString::number(answer.GetAkbValue()));
    ui->serviceTable->item(powerRow, 1)->setText(QString::number(answer.GetPowerValue()));
    ui->serviceTable->item(reserveRow, 1)->setText(QString::number(answer.GetReserveValue()));
    // Inputs 12 and 13 appear twice: here, and as loops in rows 15 and 16 by the loop above.
    ui->serviceTable->item(tamperRow, 1)->setText(QString::number(answer.GetValue(12)));
    ui->serviceTable->item(buttonRow, 1)->setText(QString::number(answer.GetValue(13)));
    powerValue = answer.GetPowerValue();
    reserveValue = answer.GetReserveValue();

    if (calibrationKnown) {
        record.CopyState(answer);
        // Calling the signal by hand runs the connected slot though the box's value is the same,
        // which setValue would not do. The new state must already be in record, because the slots
        // scale the readings held there with the offsets still in the boxes.
        ui->zoneMainSpinBx->valueChanged(ui->zoneMainSpinBx->value());
        ui->zoneExpSpinBx->valueChanged(ui->zoneExpSpinBx->value());
        ui->akbSpinBx->valueChanged(ui->akbSpinBx->value());
        return;
    }
    // The slots are not connected yet after a Reset, so filling the boxes does not start a
    // calculation on old readings.
    ui->zoneMainSpinBx->setValue(answer.GetKxxOffset());
    ui->zoneExpSpinBx->setValue(answer.GetZV40Offset());
    ui->akbSpinBx->setValue(answer.GetAkbOffset());
    record.CopyState(answer);
    calibrationKnown = true;
    // Saved before the offset slots run: they replace the coefficients in record with ones worked
    // out from the nominal, and the device's own would be lost to ReturnCalibration.
    const float saved[calibrationCount] = {record.GetKxxK(), record.GetZV40K(), record.GetAkbK(),
                                           record.GetKxxOffset(), record.GetZV40Offset(), record.GetAkbOffset()};
    std::copy(std::begin(saved), std::end(saved), savedCalibration);
    // Called directly to fill the corrected column for the first time. They return at once while
    // calibrationKnown is false, hence its place above.
    OffsetKxxChanged(answer.GetKxxOffset());
    OffsetZV40Changed(answer.GetZV40Offset());
    OffsetAkbChanged(answer.GetAkbOffset());
    ConnectOffsets();
}

QDateTime serviceWidget::CurrentDeviceDateTime() const
{
    if (!deviceClock.isValid())
        return deviceClock;
    // The clock is worked out, not counted: taken as 12:00:00 at 5000 and asked at 8500, it gives
    // 12:00:03.500, however many ticks were missed.
    return deviceClock.addMSecs(timeSource->NowMs() - deviceClockTakenMs);
}

serviceSettings serviceWidget::GetServiceSettings() const
{
    return record;
}

// The address entered for writing, stored by SetMAC, and not the one in the device's identity.
QByteArray serviceWidget::GetMac() const
{
    return record.GetMacTmp();
}

// The number that SetFirmwareNumber stored for its request, not the device's identity value.
quint32 serviceWidget::GetFirmwareNumber() const
{
    return record.GetTmpFirmNum();
}

DeviceTime serviceWidget::GetFirmwareDate() const
{
    return record.GetTmpTimeDate();
}

// An empty image until a file has been accepted, and again after Reset or a refused file.
FirmwareImage serviceWidget::GetFirmwareImage() const
{
    return firmwareImage;
}
