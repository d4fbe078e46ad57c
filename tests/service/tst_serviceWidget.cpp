/*
 * Drives the service page through ServicePage and checks what it shows and which requests it
 * sends. Measured builds decoded device values for ServiceChanged, which fill the voltage columns;
 * ShowDeviceState fills the state column; RequestAnswer ends an open request and may raise a
 * message. The page holds one request at a time, so a test that wants a second one answers or ends
 * the first, or resets the page. Table rows are fixed: 0 for the battery, 1 and 2 for the
 * supplies, loops from 3, sensors from 29.
 */
#include "ServicePage.h"

#include "app/DarkStyle.h"
#include "app/widgets/MyLineEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QScrollArea>
#include <QScrollBar>

// Lets a list of items travel through a QTest data column and QFETCH.
Q_DECLARE_METATYPE(packetItem)

namespace {

// A 70-byte state answer with the first loop input at raw and both supply words and the battery at supply.
serviceSettings Measured(quint16 raw, quint16 supply, float loopOffset = 0, float moduleOffset = 0, float akbOffset = 0,
                         bool k35 = false)
{
    serviceSettings values;
    // The K35 state is shorter, 42 bytes, with its supply words at other offsets.
    QByteArray state(k35 ? 42 : 70, '\0');
    // Low byte first: raw 400 = 0x0190 is stored as 90 01.
    state[0] = char(raw & 0xFF);
    state[1] = char(raw >> 8);
    // Filling the whole group with one value means a test need not know which word feeds which
    // row.
    for (int offset : k35 ? QList<int>{28, 30, 32, 34, 36, 38} : QList<int>{54, 56, 58, 60, 62, 64, 66, 68}) {
        state[offset] = char(supply & 0xFF);
        state[offset + 1] = char(supply >> 8);
    }
    values.DecodeState(state);
    QByteArray calibration;
    ByteWriter writer(calibration);
    // Three factors in mV per raw count, then three corrections in percent, in the order of the
    // calibration record. The third factor belongs to the battery.
    const float nominal[] = {k35 ? 9.9f : 25.09f, k35 ? 9.9f : 25.09f, k35 ? 18.21f : 24.63f, loopOffset, moduleOffset,
                             akbOffset};
    for (float value : nominal)
        writer.U32(FloatToBits(value));
    values.DecodeCalibration(calibration);
    // Comes last, as it combines the raw words with the factors decoded above.
    values.ScaleState();
    return values;
}

} // namespace

class tst_serviceWidget : public QObject
{
    Q_OBJECT

private slots:
    // Set once for the whole run, as the widths checked in widestPageScrollsOnlyDown depend on the
    // style. QApplication takes ownership of it.
    void initTestCase() { QApplication::setStyle(new DarkStyle); }

    void tableRowsAndCaptions();
    void versionLabels_data();
    void versionLabels();
    void firstAnswerSetsCalibration();
    void offsetCorrectsRows();
    void k35BatteryOffset();
    void answers_data();
    void answers();
    void secondPressDuringRequest();
    void refusedRequestEnds();
    void deviceClockRuns();
    void clockSync();
    void macInput_data();
    void macInput();
    void serialInput_data();
    void serialInput();
    void placeholders();
    void deviceTypeChange();
    void loopStates_data();
    void loopStates();
    void suppliesAndBattery();
    void moduleBlocks_data();
    void moduleBlocks();
    void resetReturnsToWaiting();
    void anotherDeviceBound();
    void widestPageScrollsOnlyDown_data();
    void widestPageScrollsOnlyDown();
};

void tst_serviceWidget::tableRowsAndCaptions()
{
    ServicePage p;
    // 1 battery + 2 supplies + 24 loops + 2 further rows + 64 sensors = 93, so loop n is in row n
    // + 2 and sensor n in row n + 28.
    QCOMPARE(p.Table()->rowCount(), 93);
    QCOMPARE(p.Table()->columnCount(), 4);
    QCOMPARE(p.Table()->horizontalHeaderItem(2)->text(), QString("U корр., мВ"));
    QCOMPARE(p.Cell(0, 0), QString("АКБ"));
    QCOMPARE(p.Cell(26, 0), QString("Шлейф 24"));
    QCOMPARE(p.Cell(28, 0), QString("Кнопка ПДТВ"));
    QCOMPARE(p.Cell(92, 0), QString("Датчик 64"));
    QCOMPARE(p.Cell(92, 3), QString("Ожидание"));
    QCOMPARE(p.Text("firmFileNameLabel"), QString("Имя файла: Файл не выбран. "));
    QCOMPARE(p.Text("module1Label"), QString("1) Ожидание информации."));
    QVERIFY(!p.Child<QGroupBox>("firmwareGpBx")->isEnabled());
}

void tst_serviceWidget::versionLabels_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("marker");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("loader");
    QTest::addColumn<QString>("device");
    QTest::addColumn<bool>("fileGroup");
    QTest::newRow("panel") << 1 << 0x1984 << 2 << "Версия загрузчика: 1.05." << "Версия ПО устройства: 2.1." << true;
    // Version 201 is printed as 2.1 for a panel but as 2.01 for K35, while the loader's 105 keeps
    // two digits for both.
    QTest::newRow("K35 two digits") << 7 << 0x1984 << 2 << "Версия загрузчика: 1.05." << "Версия ПО устройства: 2.01." << true;
    // No firmware, but a bootloader that answers: the file group stays enabled, so that firmware
    // can be loaded.
    QTest::newRow("no firmware") << 1 << 0x1984 << 0 << "Версия загрузчика: 1.05." << "Версия ПО устройства: ПО отсутствует." << true;
    // A wrong marker voids the whole record: the versions are not shown, although their fields are
    // filled.
    QTest::newRow("no marker") << 1 << 0x1985 << 2 << "Версия загрузчика: Нет информации."
                               << "Версия ПО устройства: Нет информации." << false;
}

void tst_serviceWidget::versionLabels()
{
    QFETCH(int, type);
    QFETCH(int, marker);
    QFETCH(int, flags);
    ServicePage p(type);
    serviceSettings::VersionStruct version;
    version.marker = quint16(marker);
    version.flags = quint16(flags);
    version.firmwareVersion = 201;
    version.bootloaderVersion = 105;
    p.page.SetVersionInfo(version);
    QTEST(p.Text("loaderVersionLabel"), "loader");
    QTEST(p.Text("devVersionLabel"), "device");
    QTEST(p.Child<QGroupBox>("firmUpdateGpBx")->isEnabled(), "fileGroup");
    // Stays off in each of the rows, whatever the version record says.
    QVERIFY(!p.Child<QGroupBox>("firmAutoUpdGpBx")->isEnabled());
}

void tst_serviceWidget::firstAnswerSetsCalibration()
{
    ServicePage p;
    auto* loop = p.Child<QDoubleSpinBox>("zoneMainSpinBx");
    // An edit before the first answer has no values to correct: the cell stays 0 and the offset is
    // not taken over.
    loop->setValue(3.0);
    QCOMPARE(p.Cell(3, 2), QString("0"));
    QCOMPARE(p.page.GetServiceSettings().GetKxxOffset(), 0.0f);

    p.page.ServiceChanged(Measured(400, 10000, 1.2f, 0, -0.5f));
    QCOMPARE(loop->value(), 1.2);
    QCOMPARE(p.Child<QDoubleSpinBox>("akbSpinBx")->value(), -0.5);
    // 400 * 25.09 is 10036 on paper; a float product may fall just short and be cut to 10035, so
    // the expectation repeats the same arithmetic.
    QCOMPARE(p.Cell(3, 1), QString::number(int(400 * 25.09f)));
    QVERIFY(p.Cell(3, 2) != "0");

    // After the first answer the box belongs to the user: the 1.2 that the device sends again must
    // not replace 2.0.
    loop->setValue(2.0);
    p.page.ServiceChanged(Measured(800, 10000, 1.2f, 0, -0.5f));
    QCOMPARE(p.Cell(3, 1), QString::number(int(800 * 25.09f)));
    // A correction of 2 percent: 25.09 * 1.02 = 25.5918, times 800 is 20473. The factor is worked
    // out in long double and rounded to float once, as another order of rounding could change the
    // last digit.
    QCOMPARE(p.Cell(3, 2), QString::number(int(800 * float(102.0L * 25.09L / 100))));
    // Index 3 is the loop offset, after the three factors. It keeps the device's value while the
    // box shows the user's.
    QCOMPARE(p.page.GetSavedCalibration(3), 1.2f);

    QVERIFY(QMetaObject::invokeMethod(&p.page, "ReturnCalibration"));
    // The box rounds 1.2f to its own decimals, so it compares equal to the double 1.2.
    QCOMPARE(loop->value(), 1.2);
    QCOMPARE(p.page.GetServiceSettings().GetKxxOffset(), 1.2f);
}

void tst_serviceWidget::offsetCorrectsRows()
{
    ServicePage p;
    p.page.ServiceChanged(Measured(400, 10000));
    // 25.09 * 1.015 = 25.46635, and 400 * 25.46635 = 10186.54 is cut to 10186; uncorrected it
    // would be 10036.
    p.Child<QDoubleSpinBox>("zoneMainSpinBx")->setValue(1.5);
    QCOMPARE(p.page.GetServiceSettings().GetKxxK(), 25.46635f);
    QCOMPARE(p.Cell(3, 2), QString("10186"));
    QCOMPARE(p.page.GetServiceSettings().GetKxxOffset(), 1.5f);
}

void tst_serviceWidget::k35BatteryOffset()
{
    ServicePage p(7);
    p.page.ServiceChanged(Measured(400, 10000, 0, 0, 0, true));
    const QString akb = p.Cell(0, 2), power = p.Cell(1, 2);
    // 18.21 * 0.95 = 17.2995. On K35 the battery offset also moves the supply in row 1, which is
    // computed with the battery's factor.
    p.Child<QDoubleSpinBox>("akbSpinBx")->setValue(-5.0);
    QCOMPARE(p.page.GetServiceSettings().GetAkbK(), 17.2995f);
    QVERIFY(p.Cell(0, 2) != akb);
    QVERIFY(p.Cell(1, 2) != power);
    QCOMPARE(p.Cell(1, 2), QString::number(int(10000 * 17.2995f)));
}

// Pairs a slot and the answer to its request with the message that must follow. An empty text
// means that the page says nothing but still ends the request, which answers checks for each row.
void tst_serviceWidget::answers_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QList<packetItem>>("items");
    QTest::addColumn<QString>("message");

    QByteArray calibration;
    ByteWriter writer(calibration);
    for (float value : {25.5f, 25.2f, 24.0f, 1.5f, 0.5f, -1.0f})
        writer.U32(FloatToBits(value));
    QTest::newRow("calibration") << "UpdateCalibration" << QList<packetItem>{packetItem(40, calibration)}
                                 << "Операция завершена / Калибровочные данные обновлены.";
    // 20 of the 24 bytes, so the last of the six floats is missing.
    QTest::newRow("calibration short") << "ClearCalibration" << QList<packetItem>{packetItem(40, calibration.left(20))}
                                       << "Операция завершена / Возникла непредвиденная ошибка.";
    QTest::newRow("calibration missing") << "ClearCalibration" << QList<packetItem>{} << "";
    // Success takes both the result bit and the date item: the next two rows show the bit without
    // the item as an error, and a clear bit as silence.
    QTest::newRow("date set") << "SetFirmwareDate" << QList<packetItem>{ServicePage::Result(1), ServicePage::U32Item(62, 86400)}
                             << "Операция завершена / Дата производства установлена.";
    QTest::newRow("date no item") << "SetFirmwareDate" << QList<packetItem>{ServicePage::Result(1)}
                                  << "Операция завершена / Возникла непредвиденная ошибка.";
    QTest::newRow("date not done") << "SetFirmwareDate" << QList<packetItem>{ServicePage::Result(0)} << "";
    // 0x81 has the bit for success and the bit for refusal set together; the refusal must win.
    QTest::newRow("type refused wins") << "ChangeDevType" << QList<packetItem>{ServicePage::Result(0x81)}
                                       << "Операция отменена устройством / Выбранный тип не поддерживается данной версией устройства.";
    QTest::newRow("type changed") << "ChangeDevType" << QList<packetItem>{ServicePage::Result(0x01)}
                                  << "Операция завершена / Запрос на смену типа устройства передан. Переподключитесь.";
    // A result with neither bit set is an error, unlike an answer with no result at all, which is
    // passed over in silence.
    QTest::newRow("type unexpected") << "ChangeDevType" << QList<packetItem>{ServicePage::Result(0x00)}
                                     << "Операция завершена / Возникла непредвиденная ошибка.";
    QTest::newRow("type no result") << "ChangeDevType" << QList<packetItem>{} << "";
}

void tst_serviceWidget::answers()
{
    QFETCH(QString, slot);
    QFETCH(QList<packetItem>, items);
    ServicePage p;
    p.page.SetAddress(5);
    QSignalSpy disconnects(&p.page, &serviceWidget::DisconnectFromDevice);
    // Picks a type other than the page's own, as the page refuses a change to the type already
    // set.
    p.Child<QComboBox>("devTypeCmBx")->setCurrentIndex(1);
    p.Invoke(slot.toLatin1());
    QCOMPARE(p.Requests().size(), 1);
    p.page.RequestAnswer(ServicePage::Answer(items));
    QTEST(p.LastMessage(), "message");
    // Of these answers only a successful type change makes the page ask to be disconnected, and
    // the signal carries the address set above.
    QCOMPARE(disconnects.size(), p.LastMessage().contains("Переподключитесь") ? 1 : 0);
    if (!disconnects.isEmpty())
        QCOMPARE(disconnects.first().at(0).toInt(), 5);
    // The request has ended: a new one goes out.
    p.Invoke("GetDeviceDateTime");
    QCOMPARE(p.Requests().size(), 2);
}

void tst_serviceWidget::secondPressDuringRequest()
{
    ServicePage p;
    p.Child<QAbstractButton>("getDateTimeBtn")->click();
    // Refused, not queued: the read stays the one request, and its answer below is still taken.
    p.Child<QAbstractButton>("syncDateTimeBtn")->click();
    QCOMPARE(p.Requests(), QList<int>{serviceWidget::DeviceClockRead});
    QCOMPARE(p.LastMessage(), QString("Планировщик занят / Уже выполняется другой запрос, подождите."));
    // Device time counts seconds, with 86400 at midnight of 1 January 2000; one hour more gives
    // 01:00.
    p.page.RequestAnswer(ServicePage::Answer({ServicePage::U32Item(19, 86400 + 3600)}));
    QCOMPARE(p.page.CurrentDeviceDateTime(), QDateTime(QDate(2000, 1, 1), QTime(1, 0)));
}

void tst_serviceWidget::refusedRequestEnds()
{
    ServicePage p;
    // Ends the request from inside the signal, while the click is still being handled, as when a
    // request is turned down at once.
    QObject::connect(&p.page, &serviceWidget::RequestIsSet, &p.page, [&p] { p.page.EndRequest(); });
    auto* button = p.Child<QAbstractButton>("syncDateTimeBtn");
    const QColor idle = button->palette().color(QPalette::Button);
    button->click();
    // Run after the refusal, to show that it does not recolour the button for a request that is
    // already over.
    QVERIFY(QMetaObject::invokeMethod(&p.page, "TaskHandler"));
    QCOMPARE(button->palette().color(QPalette::Button), idle);
    // Ending with nothing open must not upset the page: the next click still sends.
    p.page.EndRequest();
    button->click();
    QCOMPARE(p.Requests().size(), 2);
}

// The device clock runs on the program's clock from the time last taken: neither ticks missed while
// the program was busy nor the PC's own clock move it.
void tst_serviceWidget::deviceClockRuns()
{
    ServicePage p;
    const QDateTime read(QDate(2026, 12, 31), QTime(23, 59, 50));
    // The time read is tied to a reading of the program's clock; the time shown later is this plus
    // what that clock has gained since.
    p.page.SetDeviceDateTime(DateTimeToDeviceTime(read), p.page.ClockMs());
    QCOMPARE(p.Child<QLineEdit>("devTimeTxtBx")->text(), QString("23:59:50"));
    // Plays the part of the missed ticks: the computed time must still be 7.3 seconds on.
    p.clock.Skip(7300);
    QCOMPARE(p.page.CurrentDeviceDateTime(), read.addMSecs(7300));
    // The PC clock jumps an hour. The page's labels for the PC's time follow it, the device's
    // clock must not.
    p.now = p.now.addSecs(3600);
    // 7300 + 2700 ms make 10 s, which takes 23:59:50 over midnight and into the new year.
    p.clock.Advance(2700);
    QCOMPARE(p.Child<QLineEdit>("devTimeTxtBx")->text(), QString("00:00:00"));
    QCOMPARE(p.Child<QLineEdit>("devDateTxtBx")->text(), QString("01.01.2027"));
    QCOMPARE(p.Text("timeLabel"), QString("13:00:00"));
    QCOMPARE(p.Text("dateLabel"), QString("01.05.2026"));

    // A read sets the clock anew, also to the value it had.
    p.Child<QAbstractButton>("getDateTimeBtn")->click();
    // The same number as at first, though the clock has moved on 10 s: the page must go back to it
    // and not pass it over as unchanged.
    p.page.RequestAnswer(ServicePage::Answer({ServicePage::U32Item(19, DateTimeToDeviceTime(read))}));
    QCOMPARE(p.page.CurrentDeviceDateTime(), read);
    p.clock.Advance(1000);
    QCOMPARE(p.Child<QLineEdit>("devTimeTxtBx")->text(), QString("23:59:51"));
}

void tst_serviceWidget::clockSync()
{
    ServicePage p;
    p.Child<QAbstractButton>("syncDateTimeBtn")->click();
    // Changed between the click and the answer: the device's clock is set from the time at the
    // answer, not from the 12:00:00 of the click.
    p.now = QDateTime(QDate(2026, 6, 2), QTime(8, 30, 15));
    // An answer without items is enough to confirm the sync.
    p.page.RequestAnswer(Host());
    QCOMPARE(p.page.CurrentDeviceDateTime(), p.now);
    QCOMPARE(p.Child<QLineEdit>("devDateTxtBx")->text(), QString("02.06.2026"));
    QCOMPARE(p.Child<QLineEdit>("devTimeTxtBx")->text(), QString("08:30:15"));
}

void tst_serviceWidget::macInput_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("mac");
    const QString format = "Ошибка ввода / Формат MAC-адреса неверен. Необходимый формат XX:XX:XX:XX:XX:XX.";
    // The case of the letters is free on input; macInput checks that the page writes the address
    // back in capitals.
    QTest::newRow("mixed case") << "00:1a:2B:3c:4D:5e" << "" << QByteArray::fromHex("001a2b3c4d5e");
    QTest::newRow("dashes") << "00-1A-2B-3C-4D-5E" << format << QByteArray();
    QTest::newRow("16 characters") << "00:1A:2B:3C:4D:5" << format << QByteArray();
    QTest::newRow("18 characters") << "00:1A:2B:3C:4D:5E0" << format << QByteArray();
    QTest::newRow("letter g") << "00:1A:2B:3C:4D:5G" << format << QByteArray();
    // The text the field shows while no address is set gets a message of its own instead of the
    // format error.
    QTest::newRow("placeholder") << "MAC не установлен." << "Ошибка / MAC не установлен. Введите MAC-адрес." << QByteArray();
}

void tst_serviceWidget::macInput()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, mac);
    ServicePage p;
    p.Child<MyLineEdit>("macEdit")->setText(text);
    p.Invoke("SetMAC");
    QTEST(p.LastMessage(), "message");
    // An empty mac in the row marks an input that must be refused without a request.
    QCOMPARE(p.Requests().size(), mac.isEmpty() ? 0 : 1);
    if (!mac.isEmpty()) {
        QCOMPARE(p.page.GetMac(), mac);
        // The confirmation is result 2 with the address echoed in item 60.
        p.page.RequestAnswer(ServicePage::Answer({ServicePage::Result(2), packetItem(60, mac)}));
        QCOMPARE(p.LastMessage(), QString("Операция завершена / MAC адрес успешно установлен."));
        QCOMPARE(p.Child<MyLineEdit>("macEdit")->text(), QString("00:1A:2B:3C:4D:5E"));
        // Once set, the address is locked against editing.
        QVERIFY(p.Child<MyLineEdit>("macEdit")->isReadOnly());
    }
}

void tst_serviceWidget::serialInput_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    const QString zero = "Ошибка ввода / Номер прибора не может быть равен нулю.";
    QTest::newRow("zero") << "0" << zero;
    // An empty field counts as zero and is refused with the same words.
    QTest::newRow("empty") << "" << zero;
    QTest::newRow("placeholder") << "Номер не установлен." << "Ошибка / Номер не установлен. Введите номер прибора.";
    QTest::newRow("number") << "123456" << "";
}

void tst_serviceWidget::serialInput()
{
    QFETCH(QString, text);
    ServicePage p;
    p.Child<MyLineEdit>("firmwareNumEdit")->setText(text);
    p.Invoke("SetFirmwareNumber");
    QTEST(p.LastMessage(), "message");
    // toUInt gives 0 for the placeholder and for the empty text, so one comparison covers the
    // refused rows as well: none of them leaves a number behind.
    QCOMPARE(p.page.GetFirmwareNumber(), text.toUInt());
}

void tst_serviceWidget::placeholders()
{
    ServicePage p;
    auto* serial = p.Child<MyLineEdit>("firmwareNumEdit");
    auto* mac = p.Child<MyLineEdit>("macEdit");
    serviceSettings::IdentityStruct identity;
    identity.marker = 0x1408;
    // The serial number is flagged as set and the MAC is not, so one field shows a value and the
    // other its placeholder.
    identity.serialSet = 1;
    identity.serialNumber = 4711;
    p.page.SetDeviceIdentity(identity);
    QCOMPARE(mac->text(), QString("MAC не установлен."));
    QCOMPARE(serial->text(), QString("4711"));
    QVERIFY(serial->isReadOnly());
    QCOMPARE(p.Child<MyLineEdit>("firmwareDateEdit")->text(), QString("Дата не установлена."));

    // Focus clears the placeholder so that the user types into an empty field; leaving it empty
    // brings the placeholder back.
    QVERIFY(QMetaObject::invokeMethod(&p.page, "MacFocussed", Q_ARG(bool, true)));
    QVERIFY(mac->text().isEmpty());
    QVERIFY(QMetaObject::invokeMethod(&p.page, "MacFocussed", Q_ARG(bool, false)));
    QCOMPARE(mac->text(), QString("MAC не установлен."));

    p.page.Reset();
    // Reset unlocks the field but leaves its text; 4711 goes once an identity with nothing set
    // arrives and the field gets focus.
    QVERIFY(!serial->isReadOnly());
    QCOMPARE(serial->text(), QString("4711"));
    p.page.SetDeviceIdentity(serviceSettings::IdentityStruct());
    QVERIFY(QMetaObject::invokeMethod(&p.page, "FirmwareNumFocussed", Q_ARG(bool, true)));
    QVERIFY(serial->text().isEmpty());
    QVERIFY(serial->validator() != nullptr);
    QVERIFY(QMetaObject::invokeMethod(&p.page, "FirmwareNumFocussed", Q_ARG(bool, false)));
    QCOMPARE(serial->text(), QString("Номер не установлен."));
}

void tst_serviceWidget::deviceTypeChange()
{
    ServicePage p(5);
    auto* types = p.Child<QComboBox>("devTypeCmBx");
    // The box lists two types, and the one the device has, 5, is preselected at index 1.
    QCOMPARE(types->count(), 2);
    QCOMPARE(types->currentText(), QString("ВПУ-К70/700 (О)"));
    p.Invoke("ChangeDevType");
    QCOMPARE(p.LastMessage(), QString("Операция отменена / Выбранный тип устройства уже установлен."));
    // Index 0 is type 4, which the page holds as the chosen type once the request is out.
    types->setCurrentIndex(0);
    p.Invoke("ChangeDevType");
    QCOMPARE(p.Requests(), QList<int>{serviceWidget::DeviceTypeChange});
    QCOMPARE(p.page.GetServiceSettings().GetTmpDevType(), quint16(4));
}

void tst_serviceWidget::loopStates_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("loops");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("state");
    // 24 codes, 0 to 7 three times over. Loop codes start at row 3, so row 8 shows byte 5 and row
    // 10 shows byte 7.
    const QByteArray codes = QByteArray::fromHex("000102030405060700010203040506070001020304050607");
    QTest::newRow("fire 5") << 1 << codes << 8 << "Пожар";
    QTest::newRow("fire 7") << 1 << codes << 10 << "Выключен";
    QTest::newRow("security 4") << 2 << codes << 7 << "Датчик 1";
    QTest::newRow("security 0") << 2 << codes << 3 << "Отключен";
    // K35 has 14 codes: 12 loops, then the tamper and the button as bytes 12 and 13, which go to
    // rows 27 and 28, past the rows of loops 13 to 24.
    QTest::newRow("K35 tamper 4") << 7 << QByteArray::fromHex("0102030405060700010203040405") << 27 << "Сработка";
    QTest::newRow("K35 button 5") << 7 << QByteArray::fromHex("0102030405060700010203040405") << 28 << "Сработка";
    // Two codes reach rows 3 and 4 at most; row 5 would need the third.
    QTest::newRow("short block keeps text") << 1 << QByteArray::fromHex("0101") << 5 << "Ожидание";
    // On a console the same full set of codes leaves the loop rows as they were.
    QTest::newRow("console waits") << 4 << codes << 4 << "Ожидание";
}

void tst_serviceWidget::loopStates()
{
    QFETCH(int, type);
    QFETCH(QByteArray, loops);
    QFETCH(int, row);
    ServicePage p(type);
    deviceState state;
    state.SetLoopStates(loops);
    p.page.ShowDeviceState(state);
    QTEST(p.Cell(row, 3), "state");
}

void tst_serviceWidget::suppliesAndBattery()
{
    ServicePage p;
    deviceState state;
    // 359 and 358 raw give 9007 and 8982 mV.
    p.page.ServiceChanged(Measured(0, 359));
    p.page.ShowDeviceState(state);
    QCOMPARE(p.Cell(1, 3), QString("Норма"));
    QCOMPARE(p.Cell(2, 3), QString("Норма"));
    // The battery word is the same 359, which at 24.63 is 8842 mV. That is less than the 8982 mV
    // at which the supplies fail below, yet this row is in order, so it does not follow their
    // limit.
    QCOMPARE(p.Cell(0, 3), QString("Норма"));
    // No sensor of the panel is in use.
    QCOMPARE(p.Cell(29, 3), QString("Не используется"));
    // One raw count less is enough, so the limit lies between 8982 and 9007 mV.
    p.page.ServiceChanged(Measured(0, 358));
    p.page.ShowDeviceState(state);
    QCOMPARE(p.Cell(1, 3), QString("Ошибка"));
    QCOMPARE(p.Cell(2, 3), QString("Ошибка"));
}

void tst_serviceWidget::moduleBlocks_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QStringList>("labels");
    // Five texts parted by bars, the last two empty. In the rows an empty text means a hidden
    // label.
    const QString waiting = "1) Ожидание информации.|2) Ожидание информации.|3) Ожидание информации.||";
    QTest::newRow("0 bytes") << QByteArray() << waiting.split('|');
    // 7 bytes fit neither the 6-byte nor the 8-byte layout, so nothing is taken from the block and
    // the labels go on waiting.
    QTest::newRow("7 bytes") << QByteArray(7, '\3') << waiting.split('|');
    // Words, low byte first: type 3 is GSM, 0x00CB = 203 is version 2.3, and 0x4B is 75 percent.
    QTest::newRow("6 GSM") << QByteArray::fromHex("0300cb004b00") << QStringList{"GSM. Версия: 2.3.", "", "", "Уровень сигнала: 75%", ""};
    // Type 0 means no module; the version and level that follow are ignored.
    QTest::newRow("6 none") << QByteArray::fromHex("0000cb004b00") << QStringList{"GSM. Не подключен.", "", "", "", ""};
    // The fourth word, 0x32 = 50, is the second signal level, shown here for an NB-IoT module.
    QTest::newRow("8 NB-IoT") << QByteArray::fromHex("0400cb004b003200")
                              << QStringList{"NBIOT. Версия: 2.3.", "", "", "Уровень сигнала: 75%", "Уровень сигнала: 50%"};
    QTest::newRow("14 NB-IoT no second level") << QByteArray::fromHex("010002000400650066006700" "4b00")
                                               << QStringList{"1) NBIOT. Версия: 1.3.", "2) ЗВ40. Версия: 1.1.", "3) ЛТ5. Версия: 1.2.",
                                                              "Уровень сигнала: 75%", "Уровень сигнала: 0%"};
    // The one byte left after the level is half a word and is not used, so the second level stays
    // 0.
    QTest::newRow("15 NB-IoT") << QByteArray::fromHex("010002000400650066006700" "4b00" "32")
                               << QStringList{"1) NBIOT. Версия: 1.3.", "2) ЗВ40. Версия: 1.1.", "3) ЛТ5. Версия: 1.2.",
                                              "Уровень сигнала: 75%", "Уровень сигнала: 0%"};
    // For GSM the last label shows the mode, not a second level: the word 0x0032 is passed over
    // and the 2 after it gives 3G.
    QTest::newRow("18 GSM 203 mode") << QByteArray::fromHex("000000000300" "00000000cb00" "4b00" "3200" "0200")
                                     << QStringList{"1) GSM. Версия: 2.3.", "2) Модуль не подключен.", "3) Модуль не подключен.",
                                                    "Уровень сигнала: 75%", "Режим: 3G."};
    // The mode word is 2 here too, but the version is 0xCA = 202 and no mode is shown.
    QTest::newRow("20 GSM 202 no mode") << QByteArray::fromHex("000000000300" "00000000ca00" "4b00" "3200" "02000000")
                                        << QStringList{"1) GSM. Версия: 2.2.", "2) Модуль не подключен.", "3) Модуль не подключен.",
                                                       "Уровень сигнала: 75%", ""};
}

void tst_serviceWidget::moduleBlocks()
{
    QFETCH(QByteArray, block);
    QFETCH(QStringList, labels);
    ServicePage p;
    p.page.ModuleInfoUpdate(block);
    const char* const names[] = {"module1Label", "module2Label", "module3Label", "gsmSignalLabel", "gsm2SignalLabel"};
    for (int i = 0; i < 5; ++i) {
        auto* label = p.Child<QLabel>(names[i]);
        // isVisible would be false for all five, as the page itself is not shown in this test;
        // isHidden tells what was set on the label.
        const bool shown = !label->isHidden();
        QCOMPARE(shown ? label->text() : QString(), labels.at(i));
    }
}

void tst_serviceWidget::resetReturnsToWaiting()
{
    ServicePage p;
    deviceState state;
    state.SetLoopStates(QByteArray(24, '\1'));
    p.page.ShowDeviceState(state);
    p.page.ModuleInfoUpdate(QByteArray::fromHex("0300cb004b00"));
    p.Child<QAbstractButton>("getDateTimeBtn")->click();
    // Called with a clock read still open; the second click below goes out because Reset has ended
    // that request.
    p.page.Reset();
    QCOMPARE(p.Cell(3, 3), QString("Ожидание"));
    QCOMPARE(p.Text("module1Label"), QString("1) Ожидание информации."));
    // After Reset the page is as it was before its first answer: a new offset has nothing to
    // correct, so the cell stays 0.
    p.Child<QDoubleSpinBox>("zoneMainSpinBx")->setValue(4.0);
    QCOMPARE(p.Cell(3, 2), QString("0"));
    p.Child<QAbstractButton>("getDateTimeBtn")->click();
    QCOMPARE(p.Requests().size(), 2);
}

// Bound to another device, the page shows nothing of the last one; a bootloader has no clock to show,
// and the device after it has one again.
void tst_serviceWidget::anotherDeviceBound()
{
    ServicePage p;
    auto* clockGroup = p.Child<QGroupBox>("serviceGpBx");
    p.page.SetAddress(3);
    p.page.SetDeviceType(1);
    p.page.ServiceChanged(Measured(400, 9500, 1.5f));
    deviceState state;
    state.SetLoopStates(QByteArray(24, '\1'));
    p.page.ShowDeviceState(state);
    p.page.ModuleInfoUpdate(QByteArray::fromHex("0300cb004b00"));
    p.page.SetDeviceDateTime(DateTimeToDeviceTime(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))), p.page.ClockMs());
    const QString measured = p.Cell(3, 1);
    QVERIFY(measured != "0");
    // A configuration loaded while connected binds the same device again.
    p.page.SetDeviceType(1);
    QCOMPARE(p.Cell(3, 1), measured);
    QCOMPARE(p.Cell(3, 3), QString("Норма"));

    // The change of device: Reset first, then the new address and type. Type 8 is the panel
    // bootloader.
    p.page.Reset();
    p.page.SetAddress(5);
    p.page.SetDeviceType(8);
    QVERIFY(!clockGroup->isEnabled());
    // One row of each kind: battery, loop and sensor.
    for (int row : {serviceWidget::akbRow, serviceWidget::firstLoopRow, serviceWidget::firstSensorRow}) {
        QCOMPARE(p.Cell(row, 1), QString("0"));
        QCOMPARE(p.Cell(row, 2), QString("0"));
        QCOMPARE(p.Cell(row, 3), QString("Ожидание"));
    }
    // The 1.5 of the last device must not be carried over to the next one as a correction.
    QCOMPARE(p.Child<QDoubleSpinBox>("zoneMainSpinBx")->value(), 0.0);
    for (const char* label : {"module1Label", "module2Label", "module3Label"}) {
        QVERIFY(!p.Child<QLabel>(label)->isHidden());
        QVERIFY(p.Text(label).endsWith(") Ожидание информации."));
    }
    QVERIFY(p.Child<QLabel>("gsmSignalLabel")->isHidden());
    // The box is empty and the clock invalid, so the last device's time does not run on under the
    // new address.
    QVERIFY(p.Child<QLineEdit>("devTimeTxtBx")->text().isEmpty());
    QVERIFY(!p.page.CurrentDeviceDateTime().isValid());

    p.page.Reset();
    p.page.SetAddress(3);
    p.page.SetDeviceType(1);
    QVERIFY(clockGroup->isEnabled());
}

void tst_serviceWidget::widestPageScrollsOnlyDown_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("fire panel") << 1;
    QTest::newRow("fire console") << 4;
    QTest::newRow("K35") << 7;
}

// As wide as it may grow, the page shows its table and groups whole, the type box's captions too.
void tst_serviceWidget::widestPageScrollsOnlyDown()
{
    QFETCH(int, type);
    ServicePage p(type);
    p.page.resize(p.page.maximumWidth(), 600);
    p.page.show();
    // The scroll range is settled by the layout once the page is on screen; read earlier, it could
    // be a 0 that proves nothing.
    QVERIFY(QTest::qWaitForWindowExposed(&p.page));
    // A maximum of 0 means that there is nothing to scroll sideways.
    QCOMPARE(p.Child<QScrollArea>("scrollArea_2")->horizontalScrollBar()->maximum(), 0);
    auto* types = p.Child<QComboBox>("devTypeCmBx");
    // Goes through the whole list and not just the selected entry, as the longest caption decides
    // whether the box is wide enough.
    for (int i = 0; i < types->count(); ++i)
        QVERIFY(types->fontMetrics().horizontalAdvance(types->itemText(i)) < types->width());
}

QTEST_MAIN(tst_serviceWidget)
#include "tst_serviceWidget.moc"
