/*
 * Runs the page's requests from press to answer, and the calibration, clock and identity behind
 * them. A press checks its input, puts the value into record and calls StartRequest, which marks
 * the page busy, signals the request and starts the button's blink. RequestAnswer handles the
 * reply according to currentRequest and frees the page; EndRequest frees it without a reply.
 * Values to be written must be in record before the signal goes out, and record must not change
 * while another request is using it.
 */
#include "service/serviceWidget.h"

#include "ui_serviceWidget.h"

#include "app/widgets/MyLineEdit.h"
#include "model/ByteReader.h"
#include "model/deviceConfiguration.h"
#include "protocol/DeviceResult.h"
#include "protocol/ItemTypes.h"

#include <QIntValidator>

namespace {

const QColor blinkColor(255, 150, 30);
constexpr quint16 identityMarker = 0x1408;
// Six pairs of digits and five colons: 6 * 2 + 5.
constexpr int macTextLength = 17;
// Leaves just enough room for serialPlaceholder, which is 20 characters long; a shorter limit
// would cut it.
constexpr int serialDigitsMax = 20;
constexpr int serialNumberMax = 100000000;
constexpr int calibrationSize = 24;

// Status bits of the result item.
constexpr quint8 doneBit = 0x01;
constexpr quint8 macAlreadySetBit = 0x02;
constexpr quint8 dateAlreadySetBit = 0x04;
constexpr quint8 serialAlreadySetBit = 0x08;
constexpr quint8 typeUnsupportedBit = 0x80;

QString MacText(const QByteArray& mac)
{
    return QString(mac.toHex(':').toUpper());
}

QString DateText(const QDateTime& value)
{
    return value.toString("dd.MM.yyyy") + " " + value.toString("hh:mm:ss");
}

// Every third place, at 2, 5, 8, 11 and 14, must be a colon and the others hex digits in either
// case. "0a:1B:2c:3D:4e:5F" passes; dashes or a missing digit do not.
bool IsMacText(const QString& text)
{
    if (text.size() != macTextLength)
        return false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool separator = i % 3 == 2;
        if (separator ? c != ':' : !QString("0123456789abcdefABCDEF").contains(c))
            return false;
    }
    return true;
}

} // namespace

bool serviceWidget::Busy()
{
    // A press while the page's own request runs would take over its answer and leave it unended.
    if (currentRequest == NoServiceRequest)
        return false;
    emit MessageRequest("Планировщик занят", "Уже выполняется другой запрос, подождите.");
    return true;
}

void serviceWidget::StartRequest(ServiceRequest value)
{
    if (Busy())
        return;
    // Set before the signal, so that a slot running inside the emit already finds the request in
    // place.
    currentRequest = value;
    emit RequestIsSet(value);
    blinkTimer->Start(blinkIntervalMs);
}

// Null means that nothing blinks: the address requests and ProgramClear have no button here. Both
// kinds of firmware update share one.
QAbstractButton* serviceWidget::RequestButton(int request) const
{
    switch (request) {
    case CalibrationWrite: return ui->updateCalButton;
    case CalibrationReset: return ui->clearCalButton;
    case MacWrite: return ui->setMacBtn;
    case SerialNumberWrite: return ui->setFirmwareNumBtn;
    case ManufacturingDateWrite: return ui->setFirmwareDateBtn;
    case DeviceClockRead: return ui->getDateTimeBtn;
    case DeviceClockSet: return ui->syncDateTimeBtn;
    case DeviceTypeChange: return ui->setDevTypeBtn;
    case BootloaderFirmwareUpdate:
    case FirmwareUpdate: return ui->firmWriteButton;
    default: return nullptr;
    }
}

void serviceWidget::SetButtonColor(QAbstractButton* button, const QColor& color)
{
    QPalette palette = button->palette();
    palette.setBrush(QPalette::Button, QBrush(color, Qt::SolidPattern));
    button->setAutoFillBackground(true);
    button->setPalette(palette);
}

// The button's palette is the only memory of the blink's phase, so each tick reads the colour back
// and swaps it.
void serviceWidget::TaskHandler()
{
    QAbstractButton* button = RequestButton(currentRequest);
    if (button == nullptr)
        return;
    const bool lit = button->palette().color(QPalette::Current, QPalette::Button) == blinkColor;
    SetButtonColor(button, lit ? buttonColor : blinkColor);
}

void serviceWidget::EndRequest()
{
    blinkTimer->Stop();
    // The button is looked up by currentRequest, so its colour goes back before the request is
    // cleared.
    if (QAbstractButton* button = RequestButton(currentRequest))
        SetButtonColor(button, buttonColor);
    currentRequest = NoServiceRequest;
}

// Stores nothing itself: the offset slots already keep the coefficients and offsets in record in
// step with the boxes.
void serviceWidget::UpdateCalibration()
{
    StartRequest(CalibrationWrite);
}

void serviceWidget::ClearCalibration()
{
    StartRequest(CalibrationReset);
}

void serviceWidget::SetMAC()
{
    const QString text = macEdit->text();
    if (text == macPlaceholder) {
        emit MessageRequest("Ошибка", "MAC не установлен. Введите MAC-адрес.");
        return;
    }
    if (!IsMacText(text)) {
        emit MessageRequest("Ошибка ввода", "Формат MAC-адреса неверен. Необходимый формат XX:XX:XX:XX:XX:XX.");
        return;
    }
    // StartRequest checks this too, but only after record has changed, and a write still running
    // could then pick up the new address.
    if (Busy())
        return;
    // IsMacText has ensured six parts of two hex digits, so each fits one byte: "1B" becomes 27.
    QByteArray mac;
    for (const QString& part : text.split(':'))
        mac.append(char(part.toUInt(nullptr, 16)));
    record.SetMacTmp(mac);
    StartRequest(MacWrite);
}

void serviceWidget::SetFirmwareNumber()
{
    const QString text = firmwareNumEdit->text();
    if (text == serialPlaceholder) {
        emit MessageRequest("Ошибка", "Номер не установлен. Введите номер прибора.");
        return;
    }
    // toUInt gives 0 for empty text, for anything but a number and for one above 4294967295, so
    // the zero check refuses those as well.
    const quint32 number = text.toUInt();
    if (number == 0) {
        emit MessageRequest("Ошибка ввода", "Номер прибора не может быть равен нулю.");
        return;
    }
    if (Busy())
        return;
    record.SetTmpFirmNum(number);
    StartRequest(SerialNumberWrite);
}

void serviceWidget::SetFirmwareDate()
{
    if (Busy())
        return;
    record.SetTmpTimeDate(seams.now());
    StartRequest(ManufacturingDateWrite);
}

void serviceWidget::GetDeviceDateTime()
{
    StartRequest(DeviceClockRead);
}

void serviceWidget::SyncDateTime()
{
    StartRequest(DeviceClockSet);
}

void serviceWidget::ChangeDevType()
{
    // Each item carries the type whose caption it shows.
    const int wanted = ui->devTypeCmBx->currentData().toInt();
    // Only the low bytes are compared, so types 7 and 263 would count as the same.
    if (quint8(wanted) == quint8(deviceType)) {
        emit MessageRequest("Операция отменена", "Выбранный тип устройства уже установлен.");
        return;
    }
    if (Busy())
        return;
    record.SetTmpDevType(quint16(wanted));
    StartRequest(DeviceTypeChange);
}

void serviceWidget::ResetDevAddress()
{
    StartRequest(AddressReset);
}

void serviceWidget::ChangeDevAddress()
{
    StartRequest(AddressChange);
}

void serviceWidget::ClearProgramm()
{
    StartRequest(ProgramClear);
}

// Takes over the value a device reports after an identity write. For a MAC, status 0x02 with
// macSet already 1 is a refusal; 0x02 with macSet 0 means the device had a value the page did not
// know, which is taken as after 0x01. With neither bit, or no status, nothing is shown and the
// request just ends in RequestAnswer.
void serviceWidget::AnswerIdentity(const Host& answer, int alreadyBit, quint8 setFlag, quint16 valueItem,
                                   const QString& already, const QString& done)
{
    const DeviceResult result(answer);
    if (!result.HasStatus())
        return;
    const quint8 bits = result.Status();
    if ((bits & alreadyBit) && setFlag) {
        emit MessageRequest("Операция отменена устройством", already);
        return;
    }
    if (!(bits & alreadyBit) && !(bits & doneBit))
        return;
    const packetItem& value = answer.FindItem(valueItem);
    if (value.type == ItemTypes::none) {
        emit MessageRequest("Операция завершена", "Возникла непредвиденная ошибка.");
        return;
    }
    serviceSettings::IdentityStruct identity = record.GetIdentity();
    switch (currentRequest) {
    case MacWrite:
        // Always six bytes: a longer value is cut, and one of four bytes gets two zeros at its
        // end.
        identity.mac = value.data.left(6).leftJustified(6, '\0');
        identity.macSet = 1;
        record.SetIdentity(identity);
        macEdit->setText(MacText(identity.mac));
        macEdit->setReadOnly(true);
        break;
    case SerialNumberWrite:
        identity.serialNumber = ByteReader(value.data).U32At(0);
        identity.serialSet = 1;
        record.SetIdentity(identity);
        firmwareNumEdit->setText(QString::number(identity.serialNumber));
        firmwareNumEdit->setReadOnly(true);
        break;
    // Only ManufacturingDateWrite gets here, as RequestAnswer calls this method for three
    // requests.
    default:
        identity.date = ByteReader(value.data).U32At(0);
        identity.dateSet = 1;
        record.SetIdentity(identity);
        break;
    }
    emit MessageRequest("Операция завершена", done);
    if (currentRequest == ManufacturingDateWrite)
        firmwareDateEdit->setText(DateText(serviceSettings::DeviceTimeToDateTime(identity.date)));
}

void serviceWidget::RequestAnswer(const Host& answer)
{
    blinkTimer->Stop();
    const serviceSettings::IdentityStruct& identity = record.GetIdentity();
    const DeviceResult result(answer);
    const quint8 bits = result.Status();
    switch (currentRequest) {
    case CalibrationWrite:
    case CalibrationReset: {
        const packetItem& calibration = answer.FindItem(ItemTypes::calibration);
        // Without a calibration item the request ends with no message and the values stay as they
        // were.
        if (calibration.type == ItemTypes::none)
            break;
        if (calibration.data.size() != calibrationSize) {
            emit MessageRequest("Операция завершена", "Возникла непредвиденная ошибка.");
            break;
        }
        // Six 4-byte floats in the order of the Calibration enum: i = 3 reads bytes 12 to 15 into
        // kxxOffset.
        float values[calibrationCount];
        for (int i = 0; i < calibrationCount; ++i)
            values[i] = BitsToFloat(ByteReader(calibration.data).U32At(i * 4));
        ShowCalibration(values);
        emit MessageRequest("Операция завершена", "Калибровочные данные обновлены.");
        break;
    }
    case MacWrite:
        AnswerIdentity(answer, macAlreadySetBit, identity.macSet, ItemTypes::mac, "MAC адрес уже установлен.",
                       "MAC адрес успешно установлен.");
        break;
    case SerialNumberWrite:
        AnswerIdentity(answer, serialAlreadySetBit, identity.serialSet, ItemTypes::serialNumber,
                       "Заводской номер уже установлен.", "Заводской номер установлен.");
        break;
    case ManufacturingDateWrite:
        AnswerIdentity(answer, dateAlreadySetBit, identity.dateSet, ItemTypes::manufacturingDate,
                       "Дата производства уже установлена.", "Дата производства установлена.");
        break;
    case DeviceClockRead: {
        // A read always sets the clock anew, also when it brings the time last taken.
        const packetItem& time = answer.FindItem(ItemTypes::deviceTime);
        if (time.type != ItemTypes::none) {
            record.SetDevTimeDate(ByteReader(time.data).U32At(0));
            SetDeviceClock(record.GetDevDateTime(), ClockMs());
        }
        break;
    }
    case DeviceClockSet:
        // The answer's content is not read: the PC time at this moment becomes the device time,
        // and the clock runs on from it.
        record.SetDevTimeDate(seams.now());
        SetDeviceClock(record.GetDevDateTime(), ClockMs());
        break;
    case DeviceTypeChange:
        if (!result.IsPresent())
            break;
        // Tested first, so a status of 0x81 counts as unsupported although its done bit is set.
        if (bits & typeUnsupportedBit) {
            emit MessageRequest("Операция отменена устройством", "Выбранный тип не поддерживается данной версией устройства.");
        } else if (bits & doneBit) {
            emit ClearDeviceInfo(deviceAddress);
            emit DisconnectFromDevice(deviceAddress);
            emit MessageRequest("Операция завершена", "Запрос на смену типа устройства передан. Переподключитесь.");
        } else {
            emit MessageRequest("Операция завершена", "Возникла непредвиденная ошибка.");
        }
        break;
    default:
        break;
    }
    if (QAbstractButton* button = RequestButton(currentRequest))
        SetButtonColor(button, buttonColor);
    // Every branch above ends here, even when the answer was unusable; otherwise Busy would refuse
    // all later requests.
    currentRequest = NoServiceRequest;
}

void serviceWidget::ShowCalibration(const float values[calibrationCount])
{
    record.SetKxxOffset(values[kxxOffset]);
    record.SetZV40Offset(values[zv40Offset]);
    record.SetAkbOffset(values[akbOffset]);
    std::copy(values, values + calibrationCount, savedCalibration);
    ReturnCalibration();
}

// Puts the saved calibration back into record, the boxes and the corrected column. Once
// calibrationKnown is true, the slots at the end replace the three coefficients with nominal ones
// scaled by the offsets; before that they return early and the saved coefficients stand.
void serviceWidget::ReturnCalibration()
{
    record.SetKxxK(savedCalibration[kxxK]);
    record.SetZV40K(savedCalibration[zv40K]);
    record.SetAkbK(savedCalibration[akbK]);
    // The slots run once each by hand: a spin box already at the value would not signal.
    QDoubleSpinBox* const boxes[] = {ui->zoneMainSpinBx, ui->zoneExpSpinBx, ui->akbSpinBx};
    for (int i = 0; i < 3; ++i) {
        // Blocked so that a box whose value does change will not run its slot a second time.
        const bool blocked = boxes[i]->blockSignals(true);
        boxes[i]->setValue(savedCalibration[kxxOffset + i]);
        boxes[i]->blockSignals(blocked);
    }
    OffsetKxxChanged(savedCalibration[kxxOffset]);
    OffsetZV40Changed(savedCalibration[zv40Offset]);
    OffsetAkbChanged(savedCalibration[akbOffset]);
}

float serviceWidget::Nominal(int channel) const
{
    const bool k35 = deviceType == deviceConfiguration::K35Panel;
    if (channel == akbK)
        return k35 ? 18.21f : 24.63f;
    return k35 ? 9.9f : 25.09f;
}

// The offset is a percentage of the nominal: 0 gives the nominal itself, and 2 on 25.09 gives 102
// * 25.09 / 100, about 25.59.
float serviceWidget::Coefficient(int channel, double offset) const
{
    const long double nominal = Nominal(channel);
    return float((static_cast<long double>(offset) + 100) * nominal / 100);
}

void serviceWidget::SetCorrected(int row, qint32 value)
{
    ui->serviceTable->item(row, 2)->setText(QString::number(value));
}

// Recalculates the rows that use the main coefficient, then stores it. A K35Panel has 12 loops,
// the tamper and the button on it; other types have power, reserve and 8 loops. The three offset
// slots share out the rows by type, so a row moved here must leave the other slot.
void serviceWidget::OffsetKxxChanged(double value)
{
    if (!calibrationKnown)
        return;
    const float k = Coefficient(kxxK, value);
    if (deviceType == deviceConfiguration::K35Panel) {
        for (int i = 0; i < 12; ++i)
            SetCorrected(firstLoopRow + i, record.ScaleInput(k, quint16(i)));
        SetCorrected(tamperRow, record.ScaleInput(k, 12));
        SetCorrected(buttonRow, record.ScaleInput(k, 13));
    } else {
        SetCorrected(powerRow, record.ScalePower(k));
        SetCorrected(reserveRow, record.ScaleReserve(k));
        for (int i = 0; i < 8; ++i)
            SetCorrected(firstLoopRow + i, record.ScaleInput(k, quint16(i)));
    }
    record.SetKxxK(k);
    record.SetKxxOffset(float(value));
}

void serviceWidget::OffsetZV40Changed(double value)
{
    if (!calibrationKnown)
        return;
    // Starts at the input where OffsetKxxChanged stops, 12 or 8, so that neither slot overwrites
    // the other's loop rows.
    const float k = Coefficient(zv40K, value);
    // On type 7 rows 11 to 14 are loops of the board itself and keep the loop coefficient.
    for (int i = deviceType == deviceConfiguration::K35Panel ? 12 : 8; i < serviceSettings::inputCount; ++i)
        SetCorrected(firstLoopRow + i, record.ScaleInput(k, quint16(i)));
    record.SetZV40K(k);
    record.SetZV40Offset(float(value));
}

void serviceWidget::OffsetAkbChanged(double value)
{
    if (!calibrationKnown)
        return;
    const float k = Coefficient(akbK, value);
    // On this type power follows the battery coefficient, which is why OffsetKxxChanged leaves
    // that row alone.
    if (deviceType == deviceConfiguration::K35Panel)
        SetCorrected(powerRow, record.ScalePower(k));
    SetCorrected(akbRow, record.ScaleAkb(k));
    record.SetAkbK(k);
    record.SetAkbOffset(float(value));
}

void serviceWidget::DateTimeHandler()
{
    const QDateTime now = seams.now();
    ui->timeLabel->setText(now.toString("hh:mm:ss"));
    ui->dateLabel->setText(now.toString("dd.MM.yyyy"));
    ShowDeviceClock();
}

void serviceWidget::ShowDeviceClock()
{
    const QDateTime clock = CurrentDeviceDateTime();
    ui->devTimeTxtBx->setText(clock.isValid() ? clock.toString("hh:mm:ss") : QString());
    ui->devDateTxtBx->setText(clock.isValid() ? clock.toString("dd.MM.yyyy") : QString());
}

void serviceWidget::SetDeviceClock(const QDateTime& value, qint64 takenMs)
{
    // The time and its moment must change together: CurrentDeviceDateTime adds what has passed
    // since that moment.
    deviceClock = value;
    deviceClockTakenMs = takenMs;
    ShowDeviceClock();
}

void serviceWidget::SetDeviceDateTime(DeviceTime time, qint64 arrivedMs)
{
    // With a clock taken at 5000, an answer from 4900 is dropped. One from 5000 is taken again,
    // which changes nothing if it is the same answer.
    if (deviceClock.isValid() && arrivedMs < deviceClockTakenMs)
        return;
    record.SetDevTimeDate(time);
    SetDeviceClock(record.GetDevDateTime(), arrivedMs);
}

// The placeholder is real text in the edit, so focus has to remove it and leaving has to put it
// back. It returns only if nothing was typed and the device has no address.
void serviceWidget::MacFocussed(bool focussed)
{
    if (focussed) {
        if (macEdit->text() == macPlaceholder)
            macEdit->clear();
        return;
    }
    if (!record.GetIdentity().macSet && macEdit->text().isEmpty())
        macEdit->setText(macPlaceholder);
}

void serviceWidget::FirmwareNumFocussed(bool focussed)
{
    if (focussed) {
        if (firmwareNumEdit->text() == serialPlaceholder)
            firmwareNumEdit->clear();
        // The edit owns no validator before: each focus gives it a fresh one and drops the last.
        const QValidator* old = firmwareNumEdit->validator();
        // The new validator goes in before the old one is deleted, so the edit does not point to a
        // freed object.
        firmwareNumEdit->setValidator(new QIntValidator(0, serialNumberMax, this));
        delete old;
        return;
    }
    if (!record.GetIdentity().serialSet && firmwareNumEdit->text().isEmpty()) {
        // The limit is set before the text, because setText cuts whatever exceeds it.
        firmwareNumEdit->setMaxLength(serialDigitsMax);
        firmwareNumEdit->setText(serialPlaceholder);
    }
}

void serviceWidget::ShowDeviceIdentity()
{
    const serviceSettings::IdentityStruct& identity = record.GetIdentity();
    // Without the marker the set flags and values are not looked at, and all three edits show that
    // nothing is set.
    if (identity.marker != identityMarker) {
        macEdit->setText(macPlaceholder);
        firmwareDateEdit->setText(datePlaceholder);
        firmwareNumEdit->setText(serialPlaceholder);
        return;
    }
    if (identity.macSet) {
        macEdit->setText(MacText(identity.mac));
        // A value the device already has cannot be edited. This method only locks; Reset unlocks
        // for the next device.
        macEdit->setReadOnly(true);
    } else {
        macEdit->setText(macPlaceholder);
    }
    if (identity.dateSet)
        firmwareDateEdit->setText(DateText(serviceSettings::DeviceTimeToDateTime(identity.date)));
    else
        firmwareDateEdit->setText(datePlaceholder);
    if (identity.serialSet) {
        firmwareNumEdit->setText(QString::number(identity.serialNumber));
        firmwareNumEdit->setReadOnly(true);
    } else {
        firmwareNumEdit->setText(serialPlaceholder);
    }
}
