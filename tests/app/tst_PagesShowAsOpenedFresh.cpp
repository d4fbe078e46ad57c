#include "FreshWindow.h"
#include "ProgramWindow.h"
#include "SavedAndOpened.h"
#include "WindowTestSupport.h"

#include "tests/fixtures/ScenarioExchange.h"

#include "editors/ButtonMark.h"
#include "editors/addressLineWidget.h"
#include "editors/zoneLineWidget.h"
#include "model/ExpandedSettings.h"
#include "model/addrZoneSettings.h"
#include "model/NetworkSettings.h"
#include "model/RelayFunctions.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <cstring>
#include <memory>

namespace {

constexpr int firePanel = deviceConfiguration::FirePanel;
constexpr int securityPanel = deviceConfiguration::SecurityPanel;
constexpr int fireConsole = deviceConfiguration::FireConsole;
const QColor memberMark(29, 140, 16);
const QColor otherMark(0, 80, 255);

// The relay of the panel held by directions 3 to 6 and the control loop they hold: relay 10 and loop 3.
constexpr quint16 sharedRelay = 9;
constexpr quint16 sharedLoop = 2;
const QString sharedRelayName = QStringLiteral("ЗВ-K70/8(16). Реле 2");
constexpr quint16 firstSharing = 2;
constexpr quint16 shownDirection = 5;
constexpr int controlRelay = 2;
constexpr int controlLoopMode = 2;
constexpr uint permanentOnBit = 29;

// The tab's own list of that name: the address and key pages both have a "devCmBx".
QComboBox* TabList(MainWindow& window, const char* tab, const QString& name)
{
    return WindowChild<QWidget>(window, tab)->findChild<QComboBox*>(name);
}

// A window as the program starts it, offline on the type, holding the configuration.
std::unique_ptr<ProgramWindow> OfflineOn(int type, const systemConfiguration& configuration)
{
    auto window = std::make_unique<ProgramWindow>();
    window->GoOffline(type);
    window->Load(configuration);
    return window;
}

// Where the tab differs, control by control and disabled ones included, from the tab of a window as
// the program starts it that holds what the edited one holds, brought to the same entry (to the tab
// alone without a list).
QString UnlikeAFreshWindow(MainWindow& edited, int type, const char* tab, const QString& title,
                           const char* list = nullptr, const QString& entry = QString())
{
    auto fresh = OfflineOn(type, edited.Configuration());
    ShowTab(fresh->window, title);
    if (list)
        Choose(TabList(fresh->window, tab, list), entry);
    return FirstDifference(WidgetLook(*WindowChild<QWidget>(fresh->window, tab)),
                           WidgetLook(*WindowChild<QWidget>(edited, tab)));
}

QPushButton* PageButton(MainWindow& window, const char* page, const QString& name)
{
    return WindowChild<QWidget>(window, page)->findChild<QPushButton*>(name);
}

// A fire panel whose directions 3 to 6 hold relay 10, a control relay, and control loop 3.
systemConfiguration SharingPanel()
{
    systemConfiguration configuration;
    deviceConfiguration& panel = *configuration.GetMainConfiguration();
    panel.SetType(firePanel);
    panel.SetRelayType(sharedRelay, controlRelay);
    panel.GetZone(sharedLoop).SetType(1);
    panel.GetZone(sharedLoop).SetMode(controlLoopMode);
    for (quint16 d = 0; d < deviceConfiguration::dirCount; ++d) {
        const bool sharing = d >= firstSharing && d <= shownDirection;
        panel.SetDirMode(sharing ? DirSettings::ModeAutomatic : DirSettings::ModeNone, d);
        panel.GetDir(d).SetRelay(sharedRelay, sharing);
        panel.GetDir(d).SetControlZone(sharedLoop, sharing);
    }
    return configuration;
}

// A panel of the type whose relays 1 to 3 have the functions given.
systemConfiguration RelayPanel(int type, const QList<int>& functions, bool permanentOn)
{
    systemConfiguration configuration;
    deviceConfiguration& panel = *configuration.GetMainConfiguration();
    panel.SetType(type);
    quint16 relay = 0;
    for (int function : functions) {
        panel.SetRelayType(relay, function);
        if (permanentOn)
            panel.GetRelay(relay).SetBit(permanentOnBit);
        ++relay;
    }
    return configuration;
}

QString RelayName(int type, int relay)
{
    return QString(type == firePanel ? "ППКПиУ" : "ППКО") + ". Реле " + QString::number(relay + 1);
}

// The fire console's devices 1 and 2: device 1 with directions 1 to 3, device 2 with none.
systemConfiguration DirectedConsole()
{
    systemConfiguration configuration = KeptInstallation({0, 1}, {});
    for (quint16 d = 0; d < 3; ++d)
        configuration.GetDevice(0)->SetDirMode(DirSettings::ModeAutomatic, d);
    configuration.GetDevice(1)->SetDirMode(DirSettings::ModeNone, 0);
    return configuration;
}

QStringList RowEntries(MainWindow& window, int row)
{
    auto* list = WindowChild<QComboBox>(window, qPrintable(QString("deviceRowList%1").arg(row)));
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i);
    return entries;
}

enum NumberEdit { TickContactId, TickTarkesh, UntickTarkesh };

// A panel of the type with its address loop on: zone 1 of loop 3, zone 2 of loop 4 and sensor 1,
// zone 3 of sensor 2.
systemConfiguration ZonedPanel(int type)
{
    systemConfiguration configuration;
    deviceConfiguration& panel = *configuration.GetMainConfiguration();
    panel.SetType(type);
    panel.SetAddressLoop(true);
    const auto sensor = type == firePanel ? addrZoneSettings::SmokeSensor : addrZoneSettings::SecurityTag;
    for (quint16 address : {0, 1})
        panel.GetAddrZones()->SetSensorType(sensor, address);
    panel.GetAreas()->SetZone(0, 2, true);
    panel.GetAreas()->SetZone(1, 3, true);
    panel.GetAddrZones()->SetMember(1, 0, true);
    panel.GetAddrZones()->SetMember(2, 1, true);
    return configuration;
}

// The loops page of a window offline on the type; a console's first device, added on the address
// page where the window has none.
QWidget* LoopsPage(MainWindow& window, int type)
{
    if (deviceConfiguration::IsConsole(type)) {
        auto* devices = TabList(window, "zoneTab", "zoneDevCmBx");
        if (devices->findText("Прибор 1") < 0) {
            ShowTab(window, "Адресация");
            WindowChild<QPushButton>(window, "addDevBtn")->click();
        }
        ShowEntry(window, "Шлейфы", "zoneDevCmBx", "Прибор 1");
    } else {
        ShowTab(window, "Шлейфы");
    }
    return WindowChild<QWidget>(window, "zoneTab");
}

QString ModeShown(MainWindow& window, int row)
{
    return WindowChild<zoneLineWidget>(window, qPrintable(QString("zoneLine%1").arg(row)))
        ->findChild<QComboBox*>("cmBx2")
        ->currentText();
}

// An installation of the type whose first device, the panel or a console's device 1, has relay 1
// reset relay with permanent on, and its address loop on.
systemConfiguration ResetRelayInstallation(int type)
{
    systemConfiguration configuration;
    const bool console = deviceConfiguration::IsConsole(type);
    if (console)
        configuration.SetDevice(0, true);
    deviceConfiguration& dev = console ? *configuration.GetDevice(0) : *configuration.GetMainConfiguration();
    dev = deviceConfiguration::Empty(type);
    dev.SetRelayType(0, RelayFunctions::reset);
    dev.GetRelay(0).SetBit(permanentOnBit);
    if (deviceConfiguration::HasAddressLoop(type))
        dev.SetAddressLoop(true);
    return configuration;
}

// A window as the program starts it holding the installation: offline on it, or connected to a
// device of that firmware that holds it, or holds nothing and then opens it as a file.
enum class Held { Offline, Read, Loaded };
std::unique_ptr<ProgramWindow> HoldingOn(Held held, int type, quint16 version, const systemConfiguration& configuration)
{
    if (held == Held::Offline)
        return OfflineOn(type, configuration);
    auto window = std::make_unique<ProgramWindow>();
    const quint16 address = deviceConfiguration::IsConsole(type) ? 0 : 1;
    const systemConfiguration empty = systemConfiguration::Empty(type);
    window->Connect(type, address, version, held == Held::Read ? &configuration : &empty);
    if (held == Held::Loaded)
        window->Load(configuration);
    return window;
}

// The tab of the window, on a console's device 1.
QWidget* TabOfDevice(MainWindow& window, int type, const QString& title, const char* tab, const char* picker)
{
    if (deviceConfiguration::IsConsole(type))
        ShowEntry(window, title, picker, "Прибор 1");
    else
        ShowTab(window, title);
    return WindowChild<QWidget>(window, tab);
}

// A file's records as sections, indexes and payloads: what two saves hold, salt aside.
QStringList RecordsOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {"no file"};
    ConfigStorage storage;
    storage.ParseFile(file.readAll());
    QStringList records;
    for (const ConfigRecord& record : storage.GetRecords())
        records << QString("%1/%2 %3").arg(record.section).arg(record.index).arg(QString(record.payload.toHex()));
    return records;
}

}

Q_DECLARE_METATYPE(Held)

// After edits and choices, each page shows what a window freshly opened on the same configuration
// shows for the same choices: marks, captions, items and values of disabled controls included.
class tst_PagesShowAsOpenedFresh : public QObject
{
    Q_OBJECT

private slots:
    void relayButtonMarkAfterAPress_data();
    void relayButtonMarkAfterAPress();
    void relayPageFollowsTheShownRelay_data();
    void relayPageFollowsTheShownRelay();
    void reserveListWithoutADirection();
    void idListsOfferTheIdsHeld_data();
    void idListsOfferTheIdsHeld();
    void idBoxOfTheChosenEntry_data();
    void idBoxOfTheChosenEntry();
    void idTablesFollowTheChoice_data();
    void idTablesFollowTheChoice();
    void panelNumberOfTheChannelOn_data();
    void panelNumberOfTheChannelOn();
    void panelNumberTypedIsTheNumberShown_data();
    void panelNumberTypedIsTheNumberShown();
    void networkGroupsOfAModeNotOffered();
    void zoneRowsOfAFileOpenedOverAnother_data();
    void zoneRowsOfAFileOpenedOverAnother();
    void offlineWorkOpensAsSaved_data();
    void offlineWorkOpensAsSaved();
    void featureAsTheFirmwareOffersIt_data();
    void featureAsTheFirmwareOffersIt();
};

void tst_PagesShowAsOpenedFresh::relayButtonMarkAfterAPress_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("functionChanged");
    QTest::newRow("relay 10 made an automation relay") << "relayButton10" << true;
    QTest::newRow("relay 10") << "relayButton10" << false;
    QTest::newRow("control loop 3") << "zoneButton3" << false;
}

// Direction 6 shown with a relay or control loop held by directions 3 to 6: a press takes it out of
// direction 6, and the button shows it held by another direction, as a fresh window shows it; the
// next press takes it from them all into direction 6.
void tst_PagesShowAsOpenedFresh::relayButtonMarkAfterAPress()
{
    QFETCH(QString, button);
    QFETCH(bool, functionChanged);
    const bool relay = button.startsWith("relay");
    auto edited = OfflineOn(firePanel, SharingPanel());
    MainWindow& window = edited->window;
    const QString direction = QStringLiteral("Направление %1").arg(shownDirection + 1);
    ShowEntry(window, "Направления", "dirCmBx", direction);
    if (functionChanged) {
        ShowEntry(window, "Реле", "relayNumCmBx", sharedRelayName);
        Choose(WindowChild<QComboBox>(window, "relayTypeCmBx"), "Табло автоматика");
        ShowTab(window, "Направления");
    }
    QPushButton* pressed = PageButton(window, "dirLine", button);
    QVERIFY(pressed->isEnabled());
    QCOMPARE(ButtonMark::Get(pressed), memberMark);

    pressed->click();
    const QVector<DirSettings>& dirs = *window.Configuration().GetMainConfiguration()->GetDirs();
    const auto holds = [&](quint16 d) {
        return relay ? dirs[d].HasRelay(sharedRelay) : dirs[d].HasControlZone(sharedLoop);
    };
    QVERIFY(!holds(shownDirection));
    for (quint16 d = firstSharing; d < shownDirection; ++d)
        QVERIFY(holds(d));
    QCOMPARE(ButtonMark::Get(pressed), otherMark);
    const QString difference = UnlikeAFreshWindow(window, firePanel, "dirTab", "Направления", "dirCmBx", direction);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));

    pressed->click();
    QVERIFY(holds(shownDirection));
    for (quint16 d = firstSharing; d < shownDirection; ++d)
        QVERIFY(!holds(d));
    QCOMPARE(ButtonMark::Get(pressed), memberMark);
}

void tst_PagesShowAsOpenedFresh::relayPageFollowsTheShownRelay_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<int>>("functions");
    QTest::addColumn<bool>("permanentOn");
    QTest::addColumn<int>("viewed");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("shows");
    // Relay 2 is shown after relay 3; a fresh window shows it after relay 1, which leaves nothing on
    // the page that relay 2 would not set.
    QTest::newRow("zone output chosen for a permanent access relay")
        << securityPanel << QList<int>{6, 6, 6} << true << -1 << "Выход СЗУ-Зоны" << "durationSpinBx" << "off";
    QTest::newRow("zone output chosen for a permanent relay shown after an access relay")
        << securityPanel << QList<int>{0, 0, 6} << true << 2 << "Выход СЗУ-Зоны" << "durationSpinBx" << "off";
    QTest::newRow("zone output chosen for a permanent fault relay")
        << securityPanel << QList<int>{4, 4, 6} << true << 2 << "Выход СЗУ-Зоны" << "durationSpinBx" << "off";
    QTest::newRow("relay off shown after a reset relay")
        << firePanel << QList<int>{0, 0, 8} << false << 2 << QString() << "pushButton1" << "Зона 1";
    QTest::newRow("control relay shown after a fire relay")
        << firePanel << QList<int>{2, 2, 1} << false << 2 << QString() << "areaZoneGpBx" << "Шлейфы активации реле:";
    QTest::newRow("access relay shown after an alarm output")
        << securityPanel << QList<int>{6, 6, 5} << false << 2 << QString() << "factor1ChBx" << "Вскрытие в охране";
    QTest::newRow("relay off shown after a fault relay")
        << securityPanel << QList<int>{0, 0, 4} << false << 2 << QString() << "factor1ChBx" << "Вскрытие в охране";
}

// Relay 2, reached through another relay and perhaps given a function, shows on every control,
// disabled ones included, what a fresh window shows for it.
void tst_PagesShowAsOpenedFresh::relayPageFollowsTheShownRelay()
{
    QFETCH(int, type);
    QFETCH(QList<int>, functions);
    QFETCH(bool, permanentOn);
    QFETCH(int, viewed);
    QFETCH(QString, chosen);
    QFETCH(QString, control);
    QFETCH(QString, shows);
    auto edited = OfflineOn(type, RelayPanel(type, functions, permanentOn));
    MainWindow& window = edited->window;
    if (viewed >= 0)
        ShowEntry(window, "Реле", "relayNumCmBx", RelayName(type, viewed));
    ShowEntry(window, "Реле", "relayNumCmBx", RelayName(type, 1));
    if (!chosen.isEmpty())
        Choose(WindowChild<QComboBox>(window, "relayTypeCmBx"), chosen);

    QWidget* shown = WindowChild<QWidget>(window, "relayLine")->findChild<QWidget*>(control);
    QString state;
    if (auto* group = qobject_cast<QGroupBox*>(shown))
        state = group->title();
    else if (auto* button = qobject_cast<QAbstractButton*>(shown))
        state = button->text();
    else
        state = shown->isEnabled() ? "on" : "off";
    QCOMPARE(state, shows);
    if (permanentOn)
        QVERIFY(window.Configuration().GetMainConfiguration()->GetRelay(1).TestBit(permanentOnBit));
    const QString difference = UnlikeAFreshWindow(window, type, "relayTab", "Реле", "relayNumCmBx", RelayName(type, 1));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// Device 2 of the console has no direction: its disabled direction page offers no reserve, whichever
// device's direction was shown before.
void tst_PagesShowAsOpenedFresh::reserveListWithoutADirection()
{
    auto edited = OfflineOn(fireConsole, DirectedConsole());
    MainWindow& window = edited->window;
    ShowEntry(window, "Направления", "dirDevCmBx", "Прибор 1");
    ShowEntry(window, "Направления", "dirCmBx", "Направление 1");
    QCOMPARE(WindowChild<QComboBox>(window, "reserveCmBx")->count(), 3);
    ShowEntry(window, "Направления", "dirDevCmBx", "Прибор 2");

    auto* reserves = WindowChild<QComboBox>(window, "reserveCmBx");
    QCOMPARE(reserves->count(), 1);
    QCOMPARE(reserves->currentText(), QString("Не резервировать"));
    const QString difference = UnlikeAFreshWindow(window, fireConsole, "dirTab", "Направления", "dirDevCmBx", "Прибор 2");
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_PagesShowAsOpenedFresh::idListsOfferTheIdsHeld_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QList<int>>("held");
    // Devices 1 to 3 hold IDs A, B and C; device 2 is chosen on the page.
    QTest::newRow("row 1 takes B") << 0 << 2 << QList<int>{1, -1, 2};
    QTest::newRow("row 1 unassigned") << 0 << 0 << QList<int>{-1, 1, 2};
    QTest::newRow("row 3 takes A") << 2 << 1 << QList<int>{-1, 1, 0};
}

// A row of the address table given another ID: every row offers the IDs the devices hold now, each
// once, in the order of their devices, and shows its own device's; the ID box the chosen device's.
void tst_PagesShowAsOpenedFresh::idListsOfferTheIdsHeld()
{
    QFETCH(int, row);
    QFETCH(int, entry);
    QFETCH(QList<int>, held);
    const systemConfiguration installation = KeptInstallation({0, 1, 2}, {});
    QStringList ids;
    for (quint16 slot : {0, 1, 2})
        ids << addressLineWidget::IdToText(installation.GetDeviceId(slot), QString());
    auto edited = OfflineOn(fireConsole, installation);
    MainWindow& window = edited->window;
    ShowEntry(window, "Адресация", "devCmBx", "Прибор 2");
    QCOMPARE(RowEntries(window, 0), QStringList{"ID не назначен"} + ids);

    Choose(WindowChild<QComboBox>(window, qPrintable(QString("deviceRowList%1").arg(row))),
           RowEntries(window, row).at(entry));

    QStringList offered{"ID не назначен"};
    for (int slot = 0; slot < 3; ++slot) {
        const QString id = held[slot] < 0 ? QString() : ids[held[slot]];
        QCOMPARE(addressLineWidget::IdToText(window.Configuration().GetDeviceId(quint16(slot)), QString()), id);
        auto* list = WindowChild<QComboBox>(window, qPrintable(QString("deviceRowList%1").arg(slot)));
        QCOMPARE(list->currentIndex() > 0 ? list->currentText() : QString(), id);
        if (!id.isEmpty())
            offered << id;
    }
    for (int slot = 0; slot < 3; ++slot)
        QCOMPARE(RowEntries(window, slot), offered);
    const QString difference = UnlikeAFreshWindow(window, fireConsole, "addressTab", "Адресация", "devCmBx", "Прибор 2");
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_PagesShowAsOpenedFresh::idBoxOfTheChosenEntry_data()
{
    QTest::addColumn<QList<quint16>>("held");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("then");
    QTest::addColumn<QString>("leftOn");
    QTest::addColumn<int>("idOf");
    // "then" is the button pressed or the entry chosen; idOf the slot whose ID the box shows, -1 none.
    const QList<quint16> two{0, 1};
    const QList<quint16> one{0};
    QTest::newRow("device shown deleted, another left")
        << two << "devCmBx" << "Прибор 2" << "delDevBtn" << "Прибор 1" << 0;
    QTest::newRow("only device deleted") << one << "devCmBx" << "Прибор 1" << "delDevBtn" << "Приборы отсутствуют" << -1;
    QTest::newRow("no device chosen") << two << "devCmBx" << "Прибор 2" << "Прибор не выбран" << "Прибор не выбран" << -1;
    QTest::newRow("panel shown deleted, another left")
        << two << "piuCmBx" << "ПИУ-Б 2" << "deletePiuBtn" << "ПИУ-Б 1" << 0;
    QTest::newRow("only panel deleted") << one << "piuCmBx" << "ПИУ-Б 1" << "deletePiuBtn" << "Панели отсутствуют" << -1;
    QTest::newRow("no panel chosen") << two << "piuCmBx" << "ПИУ-Б 2" << "Панель не выбрана" << "Панель не выбрана" << -1;
}

// The disabled ID box shows nothing once no device or panel is chosen, whichever was shown before,
// and the ID of the one chosen otherwise; as a fresh window shows it for the same entry.
void tst_PagesShowAsOpenedFresh::idBoxOfTheChosenEntry()
{
    QFETCH(QList<quint16>, held);
    QFETCH(QString, list);
    QFETCH(QString, shown);
    QFETCH(QString, then);
    QFETCH(QString, leftOn);
    QFETCH(int, idOf);
    const bool devices = list == "devCmBx";
    auto edited = OfflineOn(fireConsole, KeptInstallation(held, held));
    MainWindow& window = edited->window;
    ShowTab(window, "Адресация");
    QComboBox* chosen = TabList(window, "addressTab", list);
    Choose(chosen, shown);
    if (then.endsWith("Btn"))
        WindowChild<QWidget>(window, "addressLine")->findChild<QPushButton*>(then)->click();
    else
        Choose(chosen, then);
    edited->CloseBoxes();

    QCOMPARE(chosen->currentText(), leftOn);
    auto* box = WindowChild<QLineEdit>(window, devices ? "devIDTxtBx" : "piuIDTxtBx");
    const systemConfiguration& now = window.Configuration();
    const QByteArray id = idOf < 0 ? QByteArray() : devices ? now.GetDeviceId(quint16(idOf)) : now.GetPiuId(quint16(idOf));
    QCOMPARE(box->text().trimmed(), addressLineWidget::IdToText(id, QString()));
    QCOMPARE(box->isEnabled(), idOf >= 0);
    const QString difference =
        UnlikeAFreshWindow(window, fireConsole, "addressTab", "Адресация", qPrintable(list), leftOn);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_PagesShowAsOpenedFresh::idTablesFollowTheChoice_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<Held>("held");
    QTest::addColumn<int>("version");
    QTest::addColumn<QList<quint16>>("devices");
    QTest::addColumn<QList<quint16>>("panels");
    QTest::addColumn<QStringList>("steps");
    // A step is a button of the address page pressed, "list=entry" chosen (the loops tab's device
    // list on its own tab), or "open": the file the window started on opened again.
    const int securityConsole = deviceConfiguration::SecurityConsole;
    const int version = WindowFixture::readableVersion;
    const QList<quint16> none;
    QList<quint16> allDevices;
    for (quint16 slot = 0; slot < systemConfiguration::deviceSlots; ++slot)
        allDevices << slot;
    const QString noPanel = "piuCmBx=Панель не выбрана";
    const QString noDevice = "devCmBx=Прибор не выбран";
    QTest::newRow("automatic panel added, none chosen, device added")
        << fireConsole << Held::Offline << version << none << none
        << QStringList{"addPiuAutBtn", noPanel, "addDevBtn"};
    QTest::newRow("no device chosen, base panel added")
        << fireConsole << Held::Offline << version << QList<quint16>{0, 1} << none
        << QStringList{noDevice, "addPiuBaseBtn"};
    QTest::newRow("no panel chosen, device deleted")
        << fireConsole << Held::Offline << version << QList<quint16>{0, 1} << QList<quint16>{0, 6}
        << QStringList{noPanel, "devCmBx=Прибор 2", "delDevBtn"};
    QTest::newRow("no device chosen, every slot taken, device added")
        << fireConsole << Held::Offline << version << allDevices << QList<quint16>{0}
        << QStringList{noDevice, noPanel, "addDevBtn"};
    QTest::newRow("no panel chosen, every base slot taken, base panel added")
        << fireConsole << Held::Offline << version << QList<quint16>{0} << QList<quint16>{0, 1, 2, 3, 4, 5}
        << QStringList{noPanel, "addPiuBaseBtn"};
    QTest::newRow("only panel deleted, device added")
        << fireConsole << Held::Offline << version << QList<quint16>{0} << QList<quint16>{0}
        << QStringList{"deletePiuBtn", "addDevBtn"};
    QTest::newRow("device chosen on another tab, no panel chosen, device added")
        << fireConsole << Held::Offline << version << QList<quint16>{0, 1} << QList<quint16>{0}
        << QStringList{noPanel, "zoneDevCmBx=Прибор 2", "addDevBtn"};
    QTest::newRow("file opened again, no panel chosen, device added")
        << fireConsole << Held::Offline << version << QList<quint16>{0} << QList<quint16>{0}
        << QStringList{"devCmBx=Прибор 1", "open", noPanel, "addDevBtn"};
    QTest::newRow("security console, no panel chosen, device added")
        << securityConsole << Held::Offline << version << QList<quint16>{0} << QList<quint16>{0, 1}
        << QStringList{noDevice, "addPiuBaseBtn", noPanel, "addDevBtn"};
    QTest::newRow("connected, no panel chosen, device added")
        << fireConsole << Held::Read << version << QList<quint16>{0} << QList<quint16>{0}
        << QStringList{"addPiuAutBtn", noPanel, "addDevBtn"};
    QTest::newRow("connected security console, no panel chosen, device added")
        << securityConsole << Held::Read << version << QList<quint16>{0} << QList<quint16>{0}
        << QStringList{noPanel, "addDevBtn"};
    QTest::newRow("connected security console keeping no panels, device added")
        << securityConsole << Held::Read << 200 << QList<quint16>{0} << QList<quint16>{0}
        << QStringList{noDevice, "addDevBtn", noDevice, "addDevBtn"};
}

// After adds and deletes on either side, the other side's adds, a choice here or on another tab and
// a file opened again, each side's ID table and ID controls show what a fresh window on the same
// configuration shows for the same choices: enabled exactly while a device or panel is chosen.
void tst_PagesShowAsOpenedFresh::idTablesFollowTheChoice()
{
    QFETCH(int, type);
    QFETCH(Held, held);
    QFETCH(int, version);
    QFETCH(QList<quint16>, devices);
    QFETCH(QList<quint16>, panels);
    QFETCH(QStringList, steps);
    const systemConfiguration started = KeptInstallation(devices, panels);
    auto edited = HoldingOn(held, type, quint16(version), started);
    MainWindow& window = edited->window;
    ShowTab(window, "Адресация");
    QWidget* page = WindowChild<QWidget>(window, "addressLine");
    for (const QString& step : steps) {
        const QString list = step.section('=', 0, 0);
        if (step == "open")
            edited->Load(started);
        else if (list == "zoneDevCmBx")
            ShowEntry(window, "Шлейфы", "zoneDevCmBx", step.section('=', 1));
        else if (step.contains('='))
            Choose(page->findChild<QComboBox*>(list), step.section('=', 1));
        else
            page->findChild<QPushButton*>(step)->click();
        ShowTab(window, "Адресация");
    }
    edited->CloseBoxes();

    const auto chosen = [](QWidget* shown, const char* list) {
        return shown->findChild<QComboBox*>(list)->currentText();
    };
    for (const char* table : {"devTableGpBx", "piuTableGpBx"}) {
        const bool device = QByteArray(table).startsWith("dev");
        const bool anyChosen = page->findChild<QComboBox*>(device ? "devCmBx" : "piuCmBx")->currentIndex() > 0;
        QCOMPARE(page->findChild<QWidget*>(table)->isEnabledTo(page), anyChosen);
    }
    std::unique_ptr<ProgramWindow> fresh = std::make_unique<ProgramWindow>();
    if (held == Held::Offline)
        SaveAndOpen(*edited, *fresh, type);
    else
        fresh->Connect(type, 0, quint16(version), &window.Configuration());
    ShowTab(fresh->window, "Адресация");
    QWidget* freshPage = WindowChild<QWidget>(fresh->window, "addressLine");
    for (const char* list : {"devCmBx", "piuCmBx"})
        Choose(freshPage->findChild<QComboBox*>(list), chosen(page, list));
    const QString difference = Unlike(*WindowChild<QWidget>(window, "addressTab"),
                                      *WindowChild<QWidget>(fresh->window, "addressTab"));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_PagesShowAsOpenedFresh::panelNumberOfTheChannelOn_data()
{
    QTest::addColumn<int>("edit");
    QTest::addColumn<QString>("number");
    QTest::newRow("Contact-ID ticked over a Tarkesh number that is no number") << int(TickContactId) << "0";
    QTest::newRow("Tarkesh ticked over a Contact-ID account") << int(TickTarkesh) << "12345";
    QTest::newRow("Tarkesh unticked") << int(UntickTarkesh) << "1F";
}

// The panel number box shows the number of the channel now on, as the configuration holds it and a
// write sends it: the Tarkesh number while Tarkesh is on, the Contact ID account otherwise.
void tst_PagesShowAsOpenedFresh::panelNumberOfTheChannelOn()
{
    QFETCH(int, edit);
    QFETCH(QString, number);
    systemConfiguration configuration;
    configuration.GetMainConfiguration()->SetType(firePanel);
    ExpandedSettings& expanded = *configuration.GetMainConfiguration()->GetExpanded();
    const bool tarkeshFirst = edit != TickTarkesh;
    expanded.tarkesh = tarkeshFirst;
    expanded.contactId = !tarkeshFirst;
    expanded.cidAccount = edit == TickContactId ? 0 : 0x1F;
    const char* held = edit == TickContactId ? "\xff\x66?\x69" : "12345";
    std::memcpy(expanded.tarkeshId, held, std::strlen(held));
    auto edited = OfflineOn(firePanel, configuration);
    MainWindow& window = edited->window;
    ShowTab(window, "Работа в сети");
    auto* box = WindowChild<QLineEdit>(window, "ciPanelNumberTxBx");
    QCOMPARE(box->text(), tarkeshFirst ? QString::fromUtf8(held) : QString("1F"));

    WindowChild<QCheckBox>(window, edit == TickContactId ? "contactIdChBx" : "tarkeshChBx")->click();

    QCOMPARE(box->text(), number);
    const ExpandedSettings& now = *window.Configuration().GetMainConfiguration()->GetExpanded();
    QCOMPARE(int(now.tarkesh), edit == TickTarkesh ? 1 : 0);
    QCOMPARE(now.cidAccount, edit == TickContactId ? quint16(0) : quint16(0x1F));
    const QString difference = UnlikeAFreshWindow(window, firePanel, "networkTab", "Работа в сети");
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_PagesShowAsOpenedFresh::panelNumberTypedIsTheNumberShown_data()
{
    QTest::addColumn<bool>("contactId");
    QTest::addColumn<bool>("tarkesh");
    QTest::newRow("Contact-ID on") << true << false;
    QTest::newRow("Tarkesh on") << false << true;
    QTest::newRow("both on") << true << true;
}

// A file holding the Contact-ID account 1234 and the Tarkesh number 555: typing 777 into the panel
// number box changes the number the box shows, the Tarkesh number while Tarkesh is on, and leaves
// the other as held; a window opened on the saved file shows what was typed.
void tst_PagesShowAsOpenedFresh::panelNumberTypedIsTheNumberShown()
{
    QFETCH(bool, contactId);
    QFETCH(bool, tarkesh);
    systemConfiguration configuration;
    configuration.GetMainConfiguration()->SetType(firePanel);
    ExpandedSettings& held = *configuration.GetMainConfiguration()->GetExpanded();
    held.contactId = contactId;
    held.tarkesh = tarkesh;
    held.cidAccount = 0x1234;
    std::memcpy(held.tarkeshId, "555", 3);
    const auto tarkeshNumber = [](MainWindow& window) {
        const char* number = reinterpret_cast<const char*>(window.Configuration().GetMainConfiguration()->GetExpanded()->tarkeshId);
        return QString::fromUtf8(number, int(qstrnlen(number, ExpandedSettings::tarkeshIdBytes)));
    };
    const auto account = [](MainWindow& window) {
        return window.Configuration().GetMainConfiguration()->GetExpanded()->cidAccount;
    };
    auto edited = OfflineOn(firePanel, configuration);
    MainWindow& window = edited->window;
    ShowTab(window, "Работа в сети");
    auto* box = WindowChild<QLineEdit>(window, "ciPanelNumberTxBx");
    QCOMPARE(box->text(), tarkesh ? QString("555") : QString("1234"));

    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, "777");

    QCOMPARE(account(window), tarkesh ? quint16(0x1234) : quint16(0x777));
    QCOMPARE(tarkeshNumber(window), tarkesh ? QString("777") : QString("555"));
    window.findChild<QPushButton*>("saveBtn")->click();
    QCOMPARE(WindowFixture::Boxes(), QStringList{"Сохранение завершено / Конфигурация успешно сохранена."});
    edited->CloseBoxes();
    ProgramWindow opened;
    opened.GoOffline(firePanel);
    opened.Open(edited->path);
    opened.CloseBoxes();
    ShowTab(opened.window, "Работа в сети");
    QCOMPARE(WindowChild<QLineEdit>(opened.window, "ciPanelNumberTxBx")->text(), QString("777"));
    QCOMPARE(account(opened.window), account(window));
    QCOMPARE(tarkeshNumber(opened.window), tarkeshNumber(window));
}

// Device 3 of a console holds a network mode the list does not offer: its groups show the same
// whether device 2, in the autonomous mode, or device 1 was shown before it.
void tst_PagesShowAsOpenedFresh::networkGroupsOfAModeNotOffered()
{
    systemConfiguration configuration = KeptInstallation({0, 1, 2}, {});
    const int modes[] = {1, 0, 3};
    for (quint16 slot : {0, 1, 2})
        configuration.GetDevice(slot)->GetNetwork()->SetMode(quint8(modes[slot]));
    auto edited = OfflineOn(fireConsole, configuration);
    MainWindow& window = edited->window;
    for (const char* device : {"Прибор 2", "Прибор 3"})
        ShowEntry(window, "Работа в сети", "netDevCmBx", device);
    QVERIFY(WindowChild<QWidget>(window, "ethernetGpBx")->isEnabledTo(&window));
    const QString difference =
        UnlikeAFreshWindow(window, fireConsole, "networkTab", "Работа в сети", "netDevCmBx", "Прибор 3");
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_PagesShowAsOpenedFresh::zoneRowsOfAFileOpenedOverAnother_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("zonedBefore");
    QTest::newRow("fire panel over the same zones") << firePanel << true;
    QTest::newRow("fire panel over an empty file") << firePanel << false;
    QTest::newRow("security panel over the same zones") << securityPanel << true;
}

// Zones 1 to 3, of loops, of loops and sensors and of sensors, are listed however the window came to
// them: a file opened over one whose zones held sensors too shows them as a fresh window does.
void tst_PagesShowAsOpenedFresh::zoneRowsOfAFileOpenedOverAnother()
{
    QFETCH(int, type);
    QFETCH(bool, zonedBefore);
    auto edited = OfflineOn(type, zonedBefore ? ZonedPanel(type) : systemConfiguration());
    MainWindow& window = edited->window;
    edited->Load(ZonedPanel(type));
    ShowTab(window, "Зоны");

    QStringList shown;
    for (int zone = 1; zone <= deviceConfiguration::zoneCount; ++zone)
        if (WindowChild<QWidget>(window, qPrintable(QString("areaLine%1").arg(zone)))->isVisibleTo(&window))
            shown << QString::number(zone);
    QCOMPARE(shown.join(' '), QString("1 2 3"));
    const QString difference = UnlikeAFreshWindow(window, type, "areaTab", "Зоны");
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_PagesShowAsOpenedFresh::offlineWorkOpensAsSaved_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("loopSwitchedOn");
    for (int type : {firePanel, securityPanel, int(deviceConfiguration::K35Panel), fireConsole,
                     int(deviceConfiguration::SecurityConsole)}) {
        const QString caption = deviceConfiguration::TypeCaption(type);
        QTest::newRow(qPrintable(caption + " as started")) << type << false;
        QTest::newRow(qPrintable(caption + ", loop 3 switched on")) << type << true;
    }
}

// Offline work starts on what a file of an empty device of the type opens as: saved and opened in
// another window, the loops page shows the same, a loop switched on keeps the mode the file gives
// back, and the second window saves what the first did.
void tst_PagesShowAsOpenedFresh::offlineWorkOpensAsSaved()
{
    QFETCH(int, type);
    QFETCH(bool, loopSwitchedOn);
    ProgramWindow edited;
    edited.GoOffline(type);
    LoopsPage(edited.window, type);
    if (loopSwitchedOn)
        Choose(WindowChild<zoneLineWidget>(edited.window, "zoneLine3")->findChild<QComboBox*>("cmBx1"),
               "Нормально-замкнутый");
    const bool security = deviceConfiguration::DeviceKind(type) == ZoneSettings::KindSecurity;
    const QString mode = security ? "Охранный" : "Пожарный";
    if (security)
        QCOMPARE(ModeShown(edited.window, 1), mode);
    if (loopSwitchedOn)
        QCOMPARE(ModeShown(edited.window, 3), mode);

    ProgramWindow fresh;
    QCOMPARE(SaveAndOpen(edited, fresh, type), QStringList{"Сохранение завершено / Конфигурация успешно сохранена."});
    const QString difference = Unlike(*LoopsPage(edited.window, type), *LoopsPage(fresh.window, type));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));

    const QString firstSave = edited.path;
    fresh.path = fresh.dir.filePath("second");
    fresh.window.findChild<QPushButton*>("saveBtn")->click();
    QCOMPARE(TakeBoxes(fresh), QStringList{"Сохранение завершено / Конфигурация успешно сохранена."});
    QCOMPARE(RecordsOf(fresh.path), RecordsOf(firstSave));
}

void tst_PagesShowAsOpenedFresh::featureAsTheFirmwareOffersIt_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<Held>("held");
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("offered");
    const int securityConsole = deviceConfiguration::SecurityConsole;
    // A reset relay's duration: from 2.09 on, on a fire console from 2.08 on.
    QTest::newRow("reset duration, fire panel 2.09 read") << firePanel << Held::Read << 209 << "Реле" << true;
    QTest::newRow("reset duration, fire panel 2.09 opened") << firePanel << Held::Loaded << 209 << "Реле" << true;
    QTest::newRow("reset duration, fire panel 2.08 read") << firePanel << Held::Read << 208 << "Реле" << false;
    QTest::newRow("reset duration, fire console 2.08 opened") << fireConsole << Held::Loaded << 208 << "Реле" << true;
    QTest::newRow("reset duration, fire console 2.07 read") << fireConsole << Held::Read << 207 << "Реле" << false;
    // The address loop: past 2.01, on a console its own firmware's.
    QTest::newRow("address loop, fire console 2.02 read") << fireConsole << Held::Read << 202 << "Шлейфы" << true;
    QTest::newRow("address loop, fire console 2.02 opened") << fireConsole << Held::Loaded << 202 << "Шлейфы" << true;
    QTest::newRow("address loop, security console 2.02 read") << securityConsole << Held::Read << 202 << "Шлейфы" << true;
    QTest::newRow("address loop, security console 2.01 read") << securityConsole << Held::Read << 201 << "Шлейфы" << false;
}

// A reset relay's duration and the address loop are offered offline and by the firmware that has
// them; where they are, the page shows the installation as the offline window shows it, whichever
// way the window came to it.
void tst_PagesShowAsOpenedFresh::featureAsTheFirmwareOffersIt()
{
    QFETCH(int, type);
    QFETCH(Held, held);
    QFETCH(int, version);
    QFETCH(QString, title);
    QFETCH(bool, offered);
    const bool relays = title == "Реле";
    const char* tab = relays ? "relayTab" : "zoneTab";
    const char* picker = relays ? "relayDevCmBx" : "zoneDevCmBx";
    const char* feature = relays ? "durationSpinBx" : "addrLineChBx";
    const auto usable = [feature](QWidget* page) {
        auto* control = page->findChild<QWidget*>(feature);
        return control->isVisibleTo(page) && control->isEnabledTo(page);
    };
    const systemConfiguration configuration = ResetRelayInstallation(type);
    auto shown = HoldingOn(held, type, quint16(version), configuration);
    QWidget* page = TabOfDevice(shown->window, type, title, tab, picker);
    QCOMPARE(usable(page), offered);
    if (relays) {
        QCOMPARE(page->findChild<QComboBox*>("relayTypeCmBx")->currentText(), QString("Реле сброс"));
        QVERIFY(page->findChild<QCheckBox*>("alwaysOnChBx")->isChecked());
        QCOMPARE(page->findChild<QGroupBox*>("mainGpBx")->isEnabled(), offered);
    }
    if (!offered)
        return;
    auto offline = HoldingOn(Held::Offline, type, 0, configuration);
    QWidget* offlinePage = TabOfDevice(offline->window, type, title, tab, picker);
    QVERIFY(usable(offlinePage));
    const QString difference = Unlike(*page, *offlinePage);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

PROGRAM_WINDOW_TEST_MAIN(tst_PagesShowAsOpenedFresh)
#include "tst_PagesShowAsOpenedFresh.moc"
