/*
 * Exercises the page for addressable sensors without a device: the tests click its real buttons,
 * play the device by calling the page's Answer methods, and compare the signals and messages that
 * come out. One half covers the numbered sensor buttons and the type popup, which write into the
 * bound record. The other half covers the configuration mode, where a request leaves the page busy
 * until the matching answer, a cancel, a time-out or a reset. The fixture binds a record and logs
 * the request signals into one list, so their order can be checked as well as their presence. Time
 * is simulated by calling the page's tick handler.
 */
#include "app/DarkStyle.h"
#include "editors/addrZoneWidget.h"
#include "editors/sensorWidget.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

namespace {

// The tooltip names what a click would do, so the "switch on" text is the one shown while the mode
// is off. The tests use it to read the mode.
const char* const modeOffTip = "Включить режим настройки";
const char* const modeOnTip = "Выключить режим настройки";

// The page with a record bound and every signal it sends written down in order.
struct Page
{
    // The signals are connected before the record is bound, so anything sent while binding would
    // show up in the log too.
    Page()
    {
        QObject::connect(&page, &addrZoneWidget::DeclineRequests, [this] { sent << "decline"; });
        QObject::connect(&page, &addrZoneWidget::ChangeConfModeState,
                         [this](bool on) { sent << (on ? "mode on" : "mode off"); });
        QObject::connect(&page, &addrZoneWidget::UpdateConfAddr,
                         [this](ushort addr) { sent << QString("address %1").arg(addr); });
        QObject::connect(&page, &addrZoneWidget::MessageRequest,
                         [this](const QString& header, const QString& text) { messages << header + ": " + text; });
        page.SetSettings(&map, 0);
    }
    // Widgets are looked up by object name, so renaming one in the form breaks these tests at run
    // time, not when they are built.
    QPushButton* button(int number) { return page.findChild<QPushButton*>(QString("button%1").arg(number)); }
    QPushButton* modeButton() { return page.findChild<QPushButton*>("setAddrModeButton"); }
    QPushButton* addressButton() { return page.findChild<QPushButton*>("updateAddrButton"); }
    QPushButton* cancelButton() { return page.findChild<QPushButton*>("cancelButton"); }
    QString field(const char* name) { return page.findChild<QLineEdit*>(name)->text(); }
    QString info() { return page.findChild<QLabel*>("infoLabel")->text(); }
    sensorWidget* popup() { return page.findChild<sensorWidget*>(); }
    void Tick(int times)
    {
        // The handler is invoked by name, so it must stay known to the meta-object system. The
        // page lives in the calling thread, so each call finishes before the next begins.
        for (int i = 0; i < times; ++i)
            QMetaObject::invokeMethod(&page, "TaskHandler");
    }
    // Leaves the mode on and confirmed with an empty log, so later expectations need not include
    // the "mode on" that got it there.
    void SwitchOn()
    {
        modeButton()->click();
        page.AnswerConfModeChanged(true);
        sent.clear();
    }
    // A report with a sensor present: address 5, number 1234, and a date word whose low byte is
    // the month and high byte the year since 2000, so 0x1507 is shown as 07:2021.
    void SensorAnswers() { page.AnswerConfDataRecieved(true, 5, 1234, 0x1507, addrZoneSettings::SmokeSensor); }

    // Declared before the page so that it is destroyed after it; the page is given a pointer to
    // this record.
    addrZoneSettings map;
    addrZoneWidget page;
    QStringList sent;
    QStringList messages;
};

// Has the "header: text" form in which the fixture logs a message.
const QString busy = "Наладка датчиков: Выполняется другой запрос. Подождите.";

}

class tst_addrZoneWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void buttonsShowTheStoredType_data();
    void buttonsShowTheStoredType();
    void popupOpensBesideTheChosenButton();
    void choosingATypeWritesOnlyARealChange();
    void aRequestBlinksAndTimesOut();
    void cancelAndTimeOutLeaveTheModeOff_data();
    void cancelAndTimeOutLeaveTheModeOff();
    void resetAndRebindingWithTheModeOn();
    void refusalsComeInTheirOrder_data();
    void refusalsComeInTheirOrder();
    void answersCountOnlyInTheirOwnState();
    void sensorReportIsShownOnlyInTheMode();
};

void tst_addrZoneWidget::initTestCase()
{
    QApplication::setStyle(new DarkStyle);
}

void tst_addrZoneWidget::buttonsShowTheStoredType_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("tooltip");
    QTest::newRow("empty") << 0 << "Добавить датчик";
    QTest::newRow("smoke") << 1 << "Тип: Дымовой";
    QTest::newRow("heat") << 2 << "Тип: Тепловой";
    QTest::newRow("manual") << 4 << "Тип: Ручной";
    // The types with codes 8, 16 and 32 have no picture of their own on the buttons and look like
    // an empty place, though the record still holds them.
    QTest::newRow("linear") << 8 << "Добавить датчик";
    QTest::newRow("flame") << 16 << "Добавить датчик";
    QTest::newRow("loop module") << 32 << "Добавить датчик";
    QTest::newRow("security mark") << 128 << "Тип: Охр.метка";
}

void tst_addrZoneWidget::buttonsShowTheStoredType()
{
    QFETCH(int, code);
    Page f;
    f.map.SetEnabled(true);
    // The record counts sensors from 0 and the buttons from 1, so sensor 40 belongs to button 41.
    // Button 40 is checked below to catch a slip by one.
    f.map.SetSensorType(addrZoneSettings::AddrSensorType(code), 40);
    f.page.SetSettings(&f.map, 0);
    QTEST(f.button(41)->toolTip(), "tooltip");
    QCOMPARE(f.button(40)->toolTip(), QString("Добавить датчик"));
    QVERIFY(!f.button(41)->icon().isNull());
    f.page.Reset();
    QCOMPARE(f.button(41)->toolTip(), QString("Добавить датчик"));
    // Reset clears what the page shows, not the record it was bound to.
    QCOMPARE(int(f.map.GetSensorType(40)), code);
}

void tst_addrZoneWidget::popupOpensBesideTheChosenButton()
{
    Page f;
    f.page.show();
    // Positions are compared below, and they are settled only once the window has been laid out
    // and shown.
    QVERIFY(QTest::qWaitForWindowExposed(&f.page));
    // Mapped to the page because a button's own position is relative to its direct parent, while
    // the popup's is compared in page coordinates.
    auto at = [&f](int number) { return f.button(number)->mapTo(&f.page, QPoint(0, 0)); };
    const QSize button = f.button(1)->size();

    f.button(17)->click();
    QVERIFY(f.popup()->isVisible());
    QCOMPARE(f.popup()->width(), 230);
    // Button 17 gets the popup directly under it, with its left edge at that of button 1.
    QCOMPARE(f.popup()->pos(), QPoint(at(1).x(), at(17).y() + button.height()));
    QCOMPARE(f.button(17)->toolTip(), QString("Выберите тип"));

    // A click on another button moves the open popup there, and the button left behind gets its
    // stored look back.
    f.button(64)->click();
    QCOMPARE(f.button(17)->toolTip(), QString("Добавить датчик"));
    // Here the popup opens above: its top lies one button height and 5 pixels over the top of
    // button 64.
    QCOMPARE(f.popup()->y(), at(64).y() - button.height() - 5);
    // On the right the popup stops short of button 16's right edge by as much as button 1 is away
    // from the page's left edge.
    QCOMPARE(f.popup()->x() + f.popup()->width(), at(16).x() + button.width() - at(1).x());

    // A second click on the same button closes the popup without a choice.
    f.button(64)->click();
    QVERIFY(f.popup()->isHidden());
    QCOMPARE(f.button(64)->toolTip(), QString("Добавить датчик"));

    f.button(5)->click();
    f.page.LostFocus();
    QVERIFY(f.popup()->isHidden());
    QCOMPARE(f.button(5)->toolTip(), QString("Добавить датчик"));
}

void tst_addrZoneWidget::choosingATypeWritesOnlyARealChange()
{
    Page f;
    f.map.SetEnabled(true);
    f.map.SetSensorType(addrZoneSettings::SmokeSensor, 0);
    f.map.SetSensorType(addrZoneSettings::LinearSensor, 1);
    f.page.SetSettings(&f.map, 0);
    QSignalSpy changed(&f.page, &addrZoneWidget::SensorTypeChanged);
    // The first click opens the popup for that button, and the second picks a type in it; the
    // popup has to be open for the right button before the choice.
    auto choose = [&f](int number, const char* popupButton) {
        f.button(number)->click();
        f.popup()->findChild<QPushButton*>(popupButton)->click();
    };

    // Sensor 0 is already a smoke sensor, so nothing is announced, but the popup still closes.
    choose(1, "smokeSensButton");
    QCOMPARE(changed.count(), 0);
    QCOMPARE(f.button(1)->toolTip(), QString("Тип: Дымовой"));
    QVERIFY(f.popup()->isHidden());

    // Button 2 looks empty because a linear sensor is not pictured, yet the record holds code 8.
    // Deleting it is therefore a real change and must be written.
    choose(2, "deleteButton");
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.last().at(0).value<ushort>(), ushort(1));
    QCOMPARE(int(f.map.GetSensorType(1)), 0);

    choose(3, "heatSensButton");
    QCOMPARE(int(f.map.GetSensorType(2)), 2);
    QCOMPARE(f.button(3)->toolTip(), QString("Тип: Тепловой"));
    QCOMPARE(changed.count(), 2);

    // The popup stays usable with nothing bound: only the picture changes.
    f.page.SetSettings(nullptr, 1);
    choose(4, "securityMarkButton");
    QCOMPARE(f.button(4)->toolTip(), QString("Тип: Охр.метка"));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(int(f.map.GetSensorType(3)), 0);
}

void tst_addrZoneWidget::aRequestBlinksAndTimesOut()
{
    Page f;
    f.modeButton()->click();
    QCOMPARE(f.sent, QStringList{"mode on"});
    f.Tick(1);
    QVERIFY(f.modeButton()->styleSheet().contains("rgb(255, 150, 30)"));
    f.Tick(1);
    QVERIFY(!f.modeButton()->styleSheet().contains("rgb(255, 150, 30)"));
    // This makes 14 ticks in all, the last ones without a message; the 15th is the time-out.
    f.Tick(12);
    QVERIFY(f.messages.isEmpty());
    f.Tick(1);
    QCOMPARE(f.messages, QStringList{"Наладка датчиков: Превышено время ожидания."});
    // The highlight was on after tick 1 and off after tick 2, so tick 15 would fall on a lit
    // phase. The time-out has to clear it, not just stop the blinking.
    QVERIFY(!f.modeButton()->styleSheet().contains("rgb(255, 150, 30)"));
    QCOMPARE(f.modeButton()->toolTip(), QString(modeOffTip));
}

void tst_addrZoneWidget::cancelAndTimeOutLeaveTheModeOff_data()
{
    // Request pending when it is broken off: 1 switching on, 2 switching off, 3 a new address.
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("timeOut");
    QTest::addColumn<QStringList>("sent");
    // True where the page refuses new requests after the break until the device confirms that the
    // mode is off.
    QTest::addColumn<bool>("busyUntilSwitchedOff");
    // The mode was not confirmed yet, so withdrawing the request is enough and the page is free at
    // once.
    QTest::newRow("switching on, time-out") << 1 << true << QStringList{"decline"} << false;
    // The switch-off has already gone out, so breaking off the wait sends nothing more.
    QTest::newRow("switching off, cancel") << 2 << false << QStringList{} << true;
    QTest::newRow("switching off, time-out") << 2 << true << QStringList{} << true;
    // The order matters: the address request is withdrawn first, then the mode is switched off.
    QTest::newRow("new address, cancel") << 3 << false << QStringList{"decline", "mode off"} << true;
    QTest::newRow("new address, time-out") << 3 << true << QStringList{"decline", "mode off"} << true;
}

void tst_addrZoneWidget::cancelAndTimeOutLeaveTheModeOff()
{
    QFETCH(int, state);
    QFETCH(bool, timeOut);
    QFETCH(bool, busyUntilSwitchedOff);
    Page f;
    if (state == 1) {
        f.modeButton()->click();
    } else {
        f.SwitchOn();
        // Without a connected sensor the address button is refused and state 3 could not be
        // reached.
        f.SensorAnswers();
        (state == 2 ? f.modeButton() : f.addressButton())->click();
    }
    f.sent.clear();
    if (timeOut)
        f.Tick(15);
    else
        f.cancelButton()->click();
    QTEST(f.sent, "sent");
    QCOMPARE(f.modeButton()->toolTip(), QString(modeOffTip));
    QVERIFY(!f.cancelButton()->isEnabled());
    QCOMPARE(f.info(), QString("Датчик не подключен."));

    f.messages.clear();
    f.sent.clear();
    f.modeButton()->click();
    if (busyUntilSwitchedOff) {
        QCOMPARE(f.messages, QStringList{busy});
        QVERIFY(f.sent.isEmpty());
        // An answer of "on" must not free the page here. The next click is refused a second time,
        // which makes two messages, and only the "off" answer lets a request through.
        f.page.AnswerConfModeChanged(true);
        f.modeButton()->click();
        QCOMPARE(f.messages.count(), 2);
        f.page.AnswerConfModeChanged(false);
        f.modeButton()->click();
    }
    QCOMPARE(f.sent, QStringList{"mode on"});
}

void tst_addrZoneWidget::resetAndRebindingWithTheModeOn()
{
    Page f;
    f.SwitchOn();
    f.SensorAnswers();
    addrZoneSettings other;
    // The mode belongs to the page and not to the record, so binding another record neither sends
    // anything nor switches it off.
    f.page.SetSettings(&other, 1);
    QVERIFY(f.sent.isEmpty());
    QCOMPARE(f.modeButton()->toolTip(), QString(modeOnTip));
    QVERIFY(f.addressButton()->isEnabled());
    f.addressButton()->click();
    // Rebinding in the middle of an address request keeps the request alive: its answer is still
    // accepted and nothing is sent twice.
    f.page.SetSettings(&f.map, 0);
    f.page.AnswerAddressUpdated();
    QCOMPARE(f.sent, QStringList{"address 0"});
    QVERIFY(!f.addressButton()->styleSheet().contains("rgb(255, 150, 30)"));

    f.sent.clear();
    f.page.Reset();
    QCOMPARE(f.sent, (QStringList{"decline", "mode off"}));
    QCOMPARE(f.modeButton()->toolTip(), QString(modeOffTip));
    QVERIFY(!f.addressButton()->isEnabled());
    // What the sensor reported goes with the mode: the page shows as built.
    for (const char* box : {"currentAddrTxtBx", "sensTypeTxtBx", "numberTxtBx", "factoryTxtBx"})
        QCOMPARE(f.field(box), QString());
    QCOMPARE(f.info(), QString("Для наладки используйте плечо №1."));

    // With the mode already off a second Reset is silent. The click that follows goes straight
    // out, so after Reset, unlike after a cancel, no confirmation is awaited.
    f.sent.clear();
    f.page.Reset();
    QVERIFY(f.sent.isEmpty());
    f.modeButton()->click();
    QCOMPARE(f.sent, QStringList{"mode on"});
    // Reset during a pending switch-on sends "mode off" as well, whereas a time-out in that state
    // sends just the decline.
    f.page.Reset();
    QCOMPARE(f.sent, (QStringList{"mode on", "decline", "mode off"}));
}

void tst_addrZoneWidget::refusalsComeInTheirOrder_data()
{
    QTest::addColumn<bool>("addressButton");
    QTest::addColumn<bool>("linkLost");
    QTest::addColumn<bool>("sensor");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QString>("message");
    const QString lost = "Нет соединения: Потеряна связь с устройством, восстановите линию.";
    const QString noSensor = "Наладка датчиков: Нет связи с датчиком.";
    // The rows fix the order of the checks: link first, then sensor, then busy. Each combines a
    // refusal with the later ones it must hide, and only the first message may appear.
    QTest::newRow("address: link before all") << true << true << false << true << lost;
    QTest::newRow("address: sensor before busy") << true << false << false << true << noSensor;
    QTest::newRow("address: busy") << true << false << true << true << busy;
    QTest::newRow("address: sent") << true << false << true << false << QString();
    QTest::newRow("mode: link before busy") << false << true << true << true << lost;
    QTest::newRow("mode: busy") << false << false << false << true << busy;
    // The sensor check concerns the address button alone; the mode can be switched without a
    // sensor.
    QTest::newRow("mode: sent without a sensor") << false << false << false << false << QString();
}

void tst_addrZoneWidget::refusalsComeInTheirOrder()
{
    QFETCH(bool, addressButton);
    QFETCH(bool, linkLost);
    QFETCH(bool, sensor);
    QFETCH(bool, busy);
    QFETCH(QString, message);
    Page f;
    f.SwitchOn();
    f.page.AnswerConfDataRecieved(sensor, 5, 1, 1, addrZoneSettings::SmokeSensor);
    // An unanswered switch-off makes the page busy. It has to be clicked before the link is lost,
    // because a click without a link is refused and would leave the page idle.
    if (busy)
        f.modeButton()->click();
    f.page.ConnectLostStateChanged(linkLost);
    f.sent.clear();
    f.messages.clear();
    (addressButton ? f.addressButton() : f.modeButton())->click();
    QCOMPARE(f.messages, message.isEmpty() ? QStringList{} : QStringList{message});
    // A refused click sends nothing, an accepted one exactly one signal.
    QCOMPARE(f.sent.count(), message.isEmpty() ? 1 : 0);
}

void tst_addrZoneWidget::answersCountOnlyInTheirOwnState()
{
    Page f;
    f.modeButton()->click();
    // While switching on is awaited, neither an "off" answer nor an address answer ends the wait,
    // so the next click is still refused as busy.
    f.page.AnswerConfModeChanged(false);
    f.page.AnswerAddressUpdated();
    QCOMPARE(f.modeButton()->toolTip(), QString(modeOffTip));
    f.modeButton()->click();
    QCOMPARE(f.messages, QStringList{busy});
    f.page.AnswerConfModeChanged(true);
    QCOMPARE(f.modeButton()->toolTip(), QString(modeOnTip));
    QVERIFY(f.cancelButton()->isEnabled());

    f.SensorAnswers();
    f.addressButton()->click();
    // While an address is awaited, both mode answers are ignored: the mode stays on and the page
    // stays busy until the address answer.
    f.page.AnswerConfModeChanged(false);
    f.page.AnswerConfModeChanged(true);
    QCOMPARE(f.modeButton()->toolTip(), QString(modeOnTip));
    f.messages.clear();
    f.modeButton()->click();
    QCOMPARE(f.messages, QStringList{busy});
    f.page.AnswerAddressUpdated();
    f.sent.clear();
    f.modeButton()->click();
    QCOMPARE(f.sent, QStringList{"mode off"});
    f.page.AnswerConfModeChanged(false);
    QCOMPARE(f.modeButton()->toolTip(), QString(modeOffTip));
    QVERIFY(!f.cancelButton()->isEnabled());
}

void tst_addrZoneWidget::sensorReportIsShownOnlyInTheMode()
{
    Page f;
    // A report that comes before the mode is on is dropped, so the fields stay empty and the hint
    // stays.
    f.SensorAnswers();
    QCOMPARE(f.field("numberTxtBx"), QString());
    QCOMPARE(f.info(), QString("Для наладки используйте плечо №1."));

    f.SwitchOn();
    f.SensorAnswers();
    QCOMPARE(f.field("currentAddrTxtBx"), QString("5"));
    QCOMPARE(f.field("numberTxtBx"), QString("1234"));
    QCOMPARE(f.field("factoryTxtBx"), QString("07:2021"));
    QCOMPARE(f.field("sensTypeTxtBx"), QString("Дымовой"));
    QCOMPARE(f.info(), QString("Датчик подключен."));

    // The fields follow a report even without a sensor: a zero date word is shown as 00:2000
    // without a range check. Code 64 has no type name, so the former name stays.
    f.page.AnswerConfDataRecieved(false, 6, 0, 0x0000, addrZoneSettings::AddrSensorType(64));
    QCOMPARE(f.field("factoryTxtBx"), QString("00:2000"));
    QCOMPARE(f.field("sensTypeTxtBx"), QString("Дымовой"));
    QCOMPARE(f.info(), QString("Датчик не подключен."));
    // The report field does name a flame sensor, although the numbered buttons show that type as
    // an empty place.
    f.page.AnswerConfDataRecieved(true, 6, 0, 0, addrZoneSettings::FlameSensor);
    QCOMPARE(f.field("sensTypeTxtBx"), QString("Пламени"));
}

QTEST_MAIN(tst_addrZoneWidget)
#include "tst_addrZoneWidget.moc"
