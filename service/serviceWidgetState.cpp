/*
 * Turns a device's type, state block and module block into what the service page shows.
 * SetDeviceType picks the rows, buttons and calibration texts for the type and clears the shown
 * values when the type or address changes. ShowDeviceState then fills the state column; it judges
 * the supplies by voltages already held in members and the loops by deviceType, so both must be
 * set before it runs. ModuleInfoUpdate is a separate path that picks a layout by block length and
 * fills the module and signal labels.
 */
#include "service/serviceWidget.h"

#include "ui_serviceWidget.h"

#include "model/ByteReader.h"
#include "model/deviceConfiguration.h"

namespace {

constexpr qint32 supplyNormMv = 9000;
// Keeps the low three bits, so an index stays within 0 to 7 and each text table it is used on
// needs eight entries.
constexpr quint8 stateCodeMask = 0x07;
constexpr int k35Loops = 12;
constexpr quint16 gsmModeVersion = 203;

enum ModuleType { NoModule = 0, Zv40Module = 1, Lt5Module = 2, GsmModule = 3, NbIotModule = 4 };

// Loop state texts by code, for type 1, type 2, the K35's loops and its tamper and button inputs.
const char* const firePanelLoops[] = {"Не используется", "Норма", "Замыкание", "Обрыв", "Внимание", "Пожар", "Ожидание", "Выключен"};
const char* const securityLoops[] = {"Отключен", "Норма", "Замыкание", "Обрыв", "Датчик 1", "Датчик 2", "Ожидание", "Ожидание"};
const char* const k35Inputs[] = {"Отключен", "Норма", "Замыкание", "Обрыв", "Сработка", "Сработка", "Ожидание", "Ожидание"};

// Sensor state texts by code.
const char* const fireSensors[] = {"Неизвестно", "Норма", "Неисправность", "Неисправность", "Внимание", "Пожар", "Ожидание", "Выключен"};
const char* const alarmSensors[] = {"Тревога. Неизвестно", "Тревога. Норма", "Тревога. Неисправность", "Тревога. Неисправность",
                                    "Тревога. Сработка", "Тревога. Сработка 2", "Тревога. Ожидание", "Тревога. Выключен"};
const char* const guardSensors[] = {"Неизвестно", "Норма", "Неисправность", "Неисправность", "Неисправность", "Неисправность", "Ожидание", "Выключен"};

// Hundreds give the major part and the remainder the minor part, without zero padding: 203 becomes
// "2.3." and 210 becomes "2.10.".
QString VersionText(quint16 version)
{
    return QString::number(version / 100) + "." + QString::number(version % 100) + ".";
}

// Past the end of a short set the answer is false; testBit must not be called with an index
// outside the array.
bool Bit(const QBitArray& set, int i)
{
    return i < set.size() && set.testBit(i);
}

} // namespace

void serviceWidget::SetDeviceType(int type)
{
    // Binding the device already shown (a configuration loaded while connected) keeps its values.
    if (type != shownType || deviceAddress != shownAddress)
        ForgetShownDevice();
    shownType = type;
    shownAddress = deviceAddress;
    deviceType = type;
    ui->devTypeCmBx->clear();
    const auto addType = [this](int value) { ui->devTypeCmBx->addItem(deviceConfiguration::TypeCaption(value), value); };
    // The type is compared as a number, so a value added to the enumeration between these two
    // would be offered the same pair of choices.
    if (type >= deviceConfiguration::FirePanel && type <= deviceConfiguration::CombinedPanel) {
        addType(deviceConfiguration::FirePanel);
        addType(deviceConfiguration::SecurityPanel);
    } else if (deviceConfiguration::IsConsole(type)) {
        addType(deviceConfiguration::FireConsole);
        addType(deviceConfiguration::SecurityConsole);
    }
    // A bootloader has no clock to read or set; the next device that is not one has it again.
    ui->serviceGpBx->setEnabled(!deviceConfiguration::IsBootloader(type));
    if (deviceConfiguration::IsBootloader(type)) {
        ui->calibrationGpBx->setEnabled(false);
        ui->firmwareGpBx->setEnabled(false);
    } else if (type == deviceConfiguration::K35Panel) {
        // Twelve loop rows stay, counted from firstLoopRow; the rows after them are hidden up to
        // tamperRow, and from there the rows through 30 show. The reserve row is hidden whichever
        // range it falls in.
        for (int row = 0; row < rowCount; ++row)
            SetRowVisible(row, row != reserveRow && (row < firstLoopRow + k35Loops || (row >= tamperRow && row <= 30)));
        ui->devTypeLabel->hide();
        ui->devTypeCmBx->hide();
        ui->setDevTypeBtn->hide();
        ui->zoneCalExpLabel->hide();
        ui->zoneExpSpinBx->hide();
        ui->label_2->hide();
        ui->zoneCalMainLabel->setText("Калибровка шлейфного коэффициента К35:");
    } else {
        for (int row = 0; row < firstSensorRow; ++row)
            SetRowVisible(row, row < tamperRow);
        if (type == deviceConfiguration::FirePanel) {
            for (int row = firstSensorRow; row < rowCount; ++row)
                SetRowVisible(row, true);
        }
        // The page serves one device after another, so whatever the K35 branch hides has to be
        // shown again here. Keep the two lists matched.
        ui->devTypeLabel->show();
        ui->devTypeCmBx->show();
        ui->setDevTypeBtn->show();
        ui->zoneCalExpLabel->show();
        ui->zoneExpSpinBx->show();
        ui->label_2->show();
        ui->zoneCalMainLabel->setText("Калибровка шлейфного коэффициента К70:");
    }
    if (!deviceConfiguration::IsBootloader(type)) {
        savedCalibration[kxxK] = Nominal(kxxK);
        savedCalibration[zv40K] = Nominal(zv40K);
        savedCalibration[akbK] = Nominal(akbK);
    }
    if (type != deviceConfiguration::UnknownType) {
        const int index = ui->devTypeCmBx->findText(deviceConfiguration::TypeCaption(type));
        if (index >= 0)
            ui->devTypeCmBx->setCurrentIndex(index);
    }
}

void serviceWidget::ForgetShownDevice()
{
    // Every row must already hold items in columns 1 to 3, because item() returns null for a cell
    // without one.
    for (int row = 0; row < ui->serviceTable->rowCount(); ++row) {
        ui->serviceTable->item(row, 1)->setText("0");
        ui->serviceTable->item(row, 2)->setText("0");
        ui->serviceTable->item(row, 3)->setText("Ожидание");
    }
    // Signals are blocked so that zeroing a box does not reach its valueChanged slots as if the
    // user had edited it.
    for (QDoubleSpinBox* box : {ui->zoneMainSpinBx, ui->zoneExpSpinBx, ui->akbSpinBx}) {
        const QSignalBlocker blocker(box);
        box->setValue(0);
    }
    ResetModuleLabels();
    record.SetDevTimeDate(DeviceTime(0));
    SetDeviceClock(QDateTime(), ClockMs());
}

void serviceWidget::SetStateTableEnabled(bool enabled)
{
    ui->serviceTable->setEnabled(enabled);
    ui->calibrationGpBx->setEnabled(false);
}

void serviceWidget::ShowDeviceState(const deviceState& state)
{
    const auto setState = [this](int row, const QString& text) { ui->serviceTable->item(row, 3)->setText(text); };
    if (state.IsMainsFault()) {
        setState(powerRow, "Ошибка");
        setState(reserveRow, "Ошибка");
    } else {
        setState(powerRow, quint32(powerValue) >= quint32(supplyNormMv) ? "Норма" : "Ошибка");
        setState(reserveRow, quint32(reserveValue) >= quint32(supplyNormMv) ? "Норма" : "Ошибка");
    }
    // The first flag that matches wins: a battery reported both discharged and low reads Разряжен,
    // and an absent one reads Отсутствует whatever else is set.
    if (state.IsBatteryAbsent())
        setState(akbRow, "Отсутствует");
    else if (state.IsBatteryDischarged())
        setState(akbRow, "Разряжен");
    else if (state.IsBatteryLow())
        setState(akbRow, "Ниже 12,5 В");
    else
        setState(akbRow, "Норма");
    ShowLoopStates(state);
    if (deviceType == deviceConfiguration::FirePanel || deviceType == deviceConfiguration::SecurityPanel)
        ShowSensorStates(state);
}

void serviceWidget::ShowLoopStates(const deviceState& state)
{
    const QByteArray loops = state.GetLoopStates();
    // Only the low three bits of a byte choose the text: 0x85 is code 5, which is Пожар on a fire
    // panel and Датчик 2 on a security panel.
    const auto setLoop = [&](int row, int byte, const char* const texts[]) {
        // A short block leaves the rows it does not reach as they were.
        if (byte < loops.size())
            ui->serviceTable->item(row, 3)->setText(QString::fromUtf8(texts[quint8(loops.at(byte)) & stateCodeMask]));
    };
    switch (deviceType) {
    case deviceConfiguration::FirePanel:
    case deviceConfiguration::SecurityPanel:
        for (int i = 0; i < serviceSettings::inputCount; ++i)
            setLoop(firstLoopRow + i, i, deviceType == deviceConfiguration::FirePanel ? firePanelLoops : securityLoops);
        break;
    case deviceConfiguration::K35Panel:
        for (int i = 0; i < k35Loops; ++i)
            setLoop(firstLoopRow + i, i, securityLoops);
        // The loops take bytes 0 to 11, so these two inputs follow at 12 and 13; the indexes
        // depend on k35Loops.
        setLoop(tamperRow, 12, k35Inputs);
        setLoop(buttonRow, 13, k35Inputs);
        break;
    default:
        for (int i = 0; i < serviceSettings::inputCount; ++i)
            ui->serviceTable->item(firstLoopRow + i, 3)->setText("Ожидание");
        break;
    }
}

// For each sensor the first matching test gives the text. A clear set7 bit means out of use; a
// fire panel then goes straight to the code, while a security panel tries alarm (set9), guard
// (set8) and the code last. A sensor with both alarm and guard bits therefore shows the alarm.
// Rows beyond a short code block keep their text.
void serviceWidget::ShowSensorStates(const deviceState& state)
{
    const QByteArray codes = state.GetSensorStates();
    const QBitArray set3 = state.GetSensorSet3(), set4 = state.GetSensorSet4(), set5 = state.GetSensorSet5(),
                    set6 = state.GetSensorSet6(), set7 = state.GetSensorSet7(), set8 = state.GetSensorSet8(),
                    set9 = state.GetSensorSet9();
    const bool alarmsKnown = set9.count(true) > 0;
    for (int i = 0; i < deviceState::sensorCount && i < codes.size(); ++i) {
        const int code = quint8(codes.at(i)) & stateCodeMask;
        // set5 marks a sensor as present and set6 cancels that, but code 7 counts as present by
        // itself. With set5 clear, code 1 reads Нет связи, while code 7 goes on to the tests
        // below.
        const bool present = (Bit(set5, i) && !Bit(set6, i)) || code == 7;
        const auto byCode = [&](const char* const texts[], const char* prefix) {
            if (!present)
                return QString::fromUtf8(prefix) + "Нет связи";
            if (Bit(set3, i))
                return QString::fromUtf8(prefix) + "Дубликат";
            if (Bit(set4, i))
                return QString::fromUtf8(prefix) + "Подмена";
            // No prefix is added here, since the entries of alarmSensors already begin with it.
            return QString::fromUtf8(texts[code]);
        };
        QString text;
        if (!Bit(set7, i))
            text = "Не используется";
        else if (deviceType == deviceConfiguration::FirePanel)
            text = byCode(fireSensors, "");
        else if (!alarmsKnown)
            text = "Не поддерживается.";
        else if (Bit(set9, i))
            text = byCode(alarmSensors, "Тревога. ");
        else if (Bit(set8, i))
            text = "Охрана";
        else
            text = byCode(guardSensors, "");
        ui->serviceTable->item(firstSensorRow + i, 3)->setText(text);
    }
}

// The length alone tells the formats apart: 14 bytes or more describe three modules, 8 to 13 or
// exactly 6 describe one. Other lengths, such as 7, are ignored and the labels keep what they
// showed.
void serviceWidget::ModuleInfoUpdate(QByteArray data)
{
    if (data.size() >= 14)
        ShowModules(data);
    else if (data.size() >= 8 || data.size() == 6)
        ShowShortModule(data);
}

void serviceWidget::ShowModules(const QByteArray& data)
{
    const ByteReader bytes(data);
    for (int i = 0; i < 3; ++i) {
        // Three types come first, then three versions: for i = 2 the type is at byte 4 and the
        // version at byte 10. The caller's length check covers the fields through byte 13.
        moduleTypes[i] = bytes.U16At(i * 2);
        moduleVersions[i] = bytes.U16At(6 + i * 2);
    }
    // A 14- or 15-byte block has no second level; it counts as 0.
    signalLevels[0] = bytes.U16At(12);
    signalLevels[1] = data.size() >= 16 ? bytes.U16At(14) : 0;
    networkMode = data.size() >= 18 ? bytes.U8At(16) : 0;

    ui->module1Label->show();
    ui->module2Label->show();
    ui->module3Label->show();
    // The block's order differs from the page's: entry 0 is module 2, entry 1 is module 3 and
    // entry 2 is module 1. This array and numbers must change together.
    QLabel* const labels[] = {ui->module2Label, ui->module3Label, ui->module1Label};
    const int numbers[] = {2, 3, 1};
    int gsm = -1;
    bool nbIot = false;
    for (int i = 0; i < 3; ++i) {
        const QString number = QString::number(numbers[i]);
        const QString version = VersionText(moduleVersions[i]);
        switch (moduleTypes[i]) {
        case NoModule: labels[i]->setText(number + ") Модуль не подключен."); break;
        case Zv40Module: labels[i]->setText(number + ") ЗВ40. Версия: " + version); break;
        case Lt5Module: labels[i]->setText(number + ") ЛТ5. Версия: " + version); break;
        case GsmModule: labels[i]->setText(number + ") GSM. Версия: " + version); gsm = i; break;
        case NbIotModule: labels[i]->setText(number + ") NBIOT. Версия: " + version); nbIot = true; break;
        default: break;
        }
    }
    const QString level1 = "Уровень сигнала: " + QString::number(signalLevels[0]) + "%";
    // NB-IoT goes before GSM because both want the second label, one for its second level and the
    // other for its mode. With several GSM modules, the last one in the block supplies the
    // version.
    if (nbIot) {
        ui->gsmSignalLabel->setText(level1);
        ui->gsm2SignalLabel->setText("Уровень сигнала: " + QString::number(signalLevels[1]) + "%");
        ui->gsmSignalLabel->show();
        ui->gsm2SignalLabel->show();
    } else if (gsm >= 0) {
        ui->gsmSignalLabel->setText(level1);
        ui->gsmSignalLabel->show();
        ShowGsmMode(moduleVersions[gsm], data.size() >= 18);
    } else {
        ui->gsmSignalLabel->hide();
        ui->gsm2SignalLabel->hide();
    }
}

// Type, version and level are three words that fill a 6-byte block. From 8 bytes on a second level
// follows, and from 10 bytes on the network mode is read at byte 8. The 6-byte case returns before
// those later reads.
void serviceWidget::ShowShortModule(const QByteArray& data)
{
    const ByteReader bytes(data);
    moduleTypes[0] = bytes.U16At(0);
    moduleVersions[0] = bytes.U16At(2);
    signalLevels[0] = bytes.U16At(4);
    ui->module1Label->show();
    ui->module2Label->hide();
    ui->module3Label->hide();
    const QString version = VersionText(moduleVersions[0]);
    const QString level1 = "Уровень сигнала: " + QString::number(signalLevels[0]) + "%";
    if (data.size() == 6) {
        ui->gsm2SignalLabel->hide();
        if (moduleTypes[0] == GsmModule) {
            ui->module1Label->setText("GSM. Версия: " + version);
            ui->gsmSignalLabel->setText(level1);
            ui->gsmSignalLabel->show();
        } else {
            ui->module1Label->setText("GSM. Не подключен.");
            ui->gsmSignalLabel->hide();
        }
        return;
    }
    signalLevels[1] = bytes.U16At(6);
    networkMode = data.size() >= 10 ? bytes.U8At(8) : 0;
    if (moduleTypes[0] == GsmModule) {
        ui->module1Label->setText("GSM. Версия: " + version);
        ui->gsmSignalLabel->setText(level1);
        ui->gsmSignalLabel->show();
        ShowGsmMode(moduleVersions[0], true);
    } else if (moduleTypes[0] == NbIotModule) {
        ui->module1Label->setText("NBIOT. Версия: " + version);
        ui->gsmSignalLabel->setText(level1);
        ui->gsm2SignalLabel->setText("Уровень сигнала: " + QString::number(signalLevels[1]) + "%");
        ui->gsmSignalLabel->show();
        ui->gsm2SignalLabel->show();
    } else {
        ui->module1Label->setText("GSM или NBIOT. Не подключен.");
        ui->gsmSignalLabel->hide();
        ui->gsm2SignalLabel->hide();
    }
}

// The mode shows from version 203 on; with 202 the label is hidden even if a mode was read. The
// mode itself is taken from networkMode, which callers must set first.
void serviceWidget::ShowGsmMode(quint16 version, bool modeKnown)
{
    if (version < gsmModeVersion || !modeKnown) {
        ui->gsm2SignalLabel->hide();
        return;
    }
    // The value comes from the device's block, so it is checked against the list before at(),
    // which must not be given an index past the end.
    const QString mode = networkMode < networkModes.size() ? networkModes.at(networkMode) + "." : QString("Неизвестно.");
    ui->gsm2SignalLabel->setText("Режим: " + mode);
    ui->gsm2SignalLabel->show();
}
