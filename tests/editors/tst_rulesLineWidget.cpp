/*
 * Drives the rules page through its child controls, found by object name, and checks two things
 * side by side: what the page displays and what the rule records of the configuration hold. Each
 * test builds an Installation, fills rules directly through the model, and then binds the page
 * with Show, which selects rule 0 of both kinds. The page edits the records in place, so a click
 * or a choice is verified by reading the model back. Changes made behind the page's back appear
 * only after page.Show() or another rule selection. Display must not write, so several tests
 * compare records before and after showing them.
 */
#include "tests/fixtures/ComboItems.h"
#include "app/DarkStyle.h"
#include "editors/rulesLineWidget.h"
#include "model/DeviceOffer.h"
#include "model/systemConfiguration.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace
{
// Background of a button whose zone or loop is in the rule's mask. Mark reads the same palette
// role, so the two compare directly.
const QColor memberMark(29, 140, 16);
const QString refused = "Операция отменена";

// Devices 1..n; each with security loops, zones 1..3, directions 1 and 2 in use and fire relays 1 and 7.
struct Installation
{
    systemConfiguration configuration;

    explicit Installation(int devices = 4)
    {
        // Devices are indexed from 0 in the mask and in GetDevice, but rules and captions number
        // them from 1: bit 2 is the device a rule stores as 3.
        for (int d = 0; d < devices; ++d) {
            configuration.GetDeviceMask().setBit(d);
            deviceConfiguration* device = configuration.GetDevice(quint16(d));
            for (ZoneSettings& loop : *device->GetZones()) {
                // The kind goes first because it limits which modes SetMode accepts: a security
                // loop asked for mode 0 ends up with mode 3. The combined kind takes the fire
                // modes and the security modes alike, which the tests rely on when they change
                // modes later.
                loop.SetDevType(ZoneSettings::KindCombined);
                loop.SetType(1);
                loop.SetMode(3);
            }
            // Indexes 0 to 2 become zones 1 to 3. Zone 4 stays absent, and its button is expected
            // to be disabled.
            for (int z = 0; z < 3; ++z)
                device->GetAreas()->SetZone(quint16(z), quint16(z), true);
            // All directions are switched off first, so exactly the two enabled below are offered,
            // whatever mode a new device starts with.
            for (DirSettings& dir : *device->GetDirs())
                dir.SetMode(DirSettings::ModeNone);
            device->GetDir(0).SetMode(DirSettings::ModeAutomatic);
            device->GetDir(1).SetMode(DirSettings::ModeAutomatic);
            // Relay indexes also start at 0, so 0 and 6 are relays 1 and 7. Type 1 is the fire
            // function; a relay given type 0 or 2 drops out of the page's relay list.
            device->SetRelayType(0, 1);
            device->SetRelayType(6, 1);
        }
    }
    // Takes the rule index from 0 and returns a pointer into the configuration, so a test's change
    // is at once what the page and the configuration see.
    DirRuleSettings* Dir(int i) { return configuration.GetDirRule(quint16(i)); }
    RelayRuleSettings* Relay(int i) { return configuration.GetRelayRule(quint16(i)); }
    // Unlike the two above, this takes a number from 1, as rules store it, and subtracts one for
    // the index. Passing 0 would wrap round in quint16.
    deviceConfiguration* Device(int number) { return configuration.GetDevice(quint16(number - 1)); }
    // An edit of a device carried to the records that name it, as the window carries one.
    void Carry(int number, const std::function<void()>& edit)
    {
        // The snapshot has to be taken before the edit runs. CarryEdit gets the edited device
        // together with this earlier state, and taken later the two would not differ.
        const DeviceOffer before(*Device(number));
        edit();
        configuration.CarryEdit(Device(number), before);
    }
};

// Ends the run through qFatal if the name is missing, so callers can dereference the result
// without a check. A renamed control in the form therefore shows up here by name, not as a null
// pointer crash.
template <typename Control>
Control* Find(const QWidget& page, const QString& name)
{
    Control* control = page.findChild<Control*>(name);
    if (!control)
        qFatal("no control %s", qPrintable(name));
    return control;
}

QComboBox* Combo(const QWidget& page, const QString& name)
{
    return Find<QComboBox>(page, name);
}

QPushButton* Button(const QWidget& page, const QString& name)
{
    return Find<QPushButton>(page, name);
}

QColor Mark(const QPushButton* button)
{
    return button->palette().color(QPalette::Button);
}

// Read from the application on each call, because initTestCase sets the style only after the
// constants of this file have been built, and a style change can bring another palette.
QColor DefaultMark()
{
    return QApplication::palette().color(QPalette::Button);
}

// Rule 0: target device 2, direction 1, zones of device 3 (zone 1), loops of device 1 (loop 2).
void FillDirRule(Installation& installation)
{
    DirRuleSettings* rule = installation.Dir(0);
    rule->SetDevice(2);
    rule->SetDirection(1);
    // The first argument is the slot, the second the device number; a slot holding 0 is free. The
    // mask of a slot has one bit per zone or loop, counted from 0, so 0x1 is zone 1 and 0x2
    // further down is loop 2.
    rule->SetAreaSource(0, 3);
    rule->SetAreaMask(0, 0x1);
    rule->SetZoneSource(0, 1);
    rule->SetZoneMask(0, 0x2);
    // Marks the rule as present. Tests that fill several rules by hand call UpdateRuleMasks
    // instead.
    installation.configuration.SetDirRule(0, true);
}

// The configuration is bound first, as the rule indexes select records inside it. Tests that need
// another panel kind make these calls themselves, since the kind passed here decides the relay
// names.
void Show(rulesLineWidget& page, Installation& installation)
{
    page.SetConfiguration(&installation.configuration, deviceConfiguration::FirePanel);
    page.SetDirRule(0);
    page.SetRelayRule(0);
}
}  // namespace

class tst_rulesLineWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void showsTheRuleAndItsSources();
    void refusals_data();
    void refusals();
    void tenSourcesAtMost();
    void fullRuleWithShortListRefused();
    void targetChosenAsSourceIsDropped();
    void deviceLeavingTheMaskIsRepaired();
    void loopModesThatCannotJoin();
    void deletedDirectionLeavesEveryRule();
    void buttonClicksToggleTheMasks();
    void relayTargetWithoutFireRelays();
    void relayLeavingFireFunction();
    void relayNamesAndStoredRelay11();
    void rebindingOffersOnlyPresentDevices();
    void unsetRuleKeepsItsTarget();
};

void tst_rulesLineWidget::initTestCase()
{
    // The application takes ownership of the style, so nothing deletes it here. It is set once,
    // before the first test creates a page.
    QApplication::setStyle(new DarkStyle);
}

void tst_rulesLineWidget::showsTheRuleAndItsSources()
{
    Installation installation;
    FillDirRule(installation);
    rulesLineWidget page;
    Show(page, installation);

    QCOMPARE(Items(Combo(page, "dirDevCmBx")),
             QStringList({"Не выбран", "Прибор 1", "Прибор 2", "Прибор 3", "Прибор 4"}));
    QCOMPARE(Combo(page, "dirDevCmBx")->currentText(), QString("Прибор 2"));
    QCOMPARE(Items(Combo(page, "dirNumCmBx")), QStringList({"Не выбрано", "Направление 1", "Направление 2"}));
    QCOMPARE(Combo(page, "dirNumCmBx")->currentText(), QString("Направление 1"));
    // This list holds the rule's own sources after the empty choice, while the separate "Add"
    // lists offer candidates from the installation. That is why only device 3 appears here.
    QCOMPARE(Items(Combo(page, "dirSourceAreaCmBx")), QStringList({"Не выбран", "Прибор 3"}));
    QCOMPARE(Combo(page, "dirSourceAreaCmBx")->currentText(), QString("Прибор 3"));
    QCOMPARE(Combo(page, "dirSourceZoneCmBx")->currentText(), QString("Прибор 1"));
    // The control names run crosswise to the records: zoneButtonN_2 shows the zones of the area
    // source and follows the area mask, while areaButtonN shows the loops of the zone source and
    // follows the zone mask.
    QCOMPARE(Mark(Button(page, "zoneButton1_2")), memberMark);
    QCOMPARE(Mark(Button(page, "zoneButton2_2")), DefaultMark());
    QVERIFY(!Button(page, "zoneButton4_2")->isEnabled());
    QCOMPARE(Mark(Button(page, "areaButton2")), memberMark);
    QCOMPARE(Button(page, "areaButton5")->text(), QString("Шлейф 5 \nохранный"));
    QVERIFY(Find<QGroupBox>(page, "dirGpBx")->isEnabled());
    // Filling the combo boxes must not be taken for a user's choice, so the target is read back
    // after the page has been shown.
    QCOMPARE(installation.Dir(0)->GetDevice(), quint8(2));
    QCOMPARE(installation.Dir(0)->GetDirection(), quint8(1));
}

void tst_rulesLineWidget::refusals_data()
{
    // Columns name the candidate list, the entry to pick in it, the button to press and the text
    // expected in the message.
    QTest::addColumn<QString>("candidates");
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("add nothing") << "dirSourceAreaAddCmBx" << "Не выбран" << "addAreaDevBtn"
                                 << "Выберите прибор, который нужно добавить.";
    // Device 2 is the target of rule 0. A device cannot be its own rule's source.
    QTest::newRow("add target") << "dirSourceZoneAddCmBx" << "Прибор 2" << "addZoneDevBtn"
                                << "Выбранный прибор совпадает с прибором-назначением.";
    QTest::newRow("add twice") << "dirSourceAreaAddCmBx" << "Прибор 3" << "addAreaDevBtn"
                               << "Выбранный прибор уже используется.";
    QTest::newRow("delete nothing") << "dirSourceZoneAddCmBx" << "Не выбран" << "delZoneDevBtn"
                                    << "Выберите прибор, который нужно удалить.";
    // Device 4 exists and is offered as a candidate, but no slot of the rule holds it, so there is
    // nothing to delete.
    QTest::newRow("delete unused") << "dirSourceAreaAddCmBx" << "Прибор 4" << "delAreaDevBtn"
                                   << "Выбранный прибор не используется.";
    QTest::newRow("relay add twice") << "relaySourceAddCmBx" << "Прибор 3" << "addRelayAreaDevBtn"
                                     << "Выбранный прибор уже используется.";
}

void tst_rulesLineWidget::refusals()
{
    QFETCH(QString, candidates);
    QFETCH(QString, candidate);
    QFETCH(QString, button);
    QFETCH(QString, text);
    Installation installation;
    FillDirRule(installation);
    // The relay rule needs both a target and a relay, otherwise its source controls are disabled
    // and click() on the button would do nothing, not even send the message. Its source 3 is what
    // the "relay add twice" row collides with.
    installation.Relay(0)->SetDevice(2);
    installation.Relay(0)->SetRelay(1);
    installation.Relay(0)->SetAreaSource(0, 3);
    rulesLineWidget page;
    Show(page, installation);
    // Both rules are encoded, so a refusal that altered any encoded field, or wrote to the rule of
    // the other kind, would be noticed.
    const QByteArray dirBefore = installation.Dir(0)->Encode();
    const QByteArray relayBefore = installation.Relay(0)->Encode();
    QSignalSpy messages(&page, &rulesLineWidget::MessageRequest);

    Choose(Combo(page, candidates), candidate);
    Button(page, button)->click();

    // One refusal gives one message, with the common title first and the reason second.
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.at(0).at(0).toString(), refused);
    QCOMPARE(messages.at(0).at(1).toString(), text);
    QCOMPARE(installation.Dir(0)->Encode(), dirBefore);
    QCOMPARE(installation.Relay(0)->Encode(), relayBefore);
}

void tst_rulesLineWidget::tenSourcesAtMost()
{
    // Twelve devices with the twelfth as target leave 1 to 11 as possible sources, one more than a
    // rule has slots for.
    Installation installation(12);
    installation.Dir(0)->SetDevice(12);
    installation.Dir(0)->SetDirection(2);
    rulesLineWidget page;
    Show(page, installation);
    QSignalSpy messages(&page, &rulesLineWidget::MessageRequest);
    QComboBox* candidates = Combo(page, "dirSourceAreaAddCmBx");

    for (int n = 1; n <= 11; ++n) {
        Choose(candidates, QString("Прибор %1").arg(n));
        Button(page, "addAreaDevBtn")->click();
    }
    // The first ten additions fill slots 0 to 9 in order, and the eleventh causes the single
    // message. The list then counts 11 entries: ten devices and the empty choice.
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.at(0).at(1).toString(), QString("Использовано максимальное количество приборов (10)."));
    QCOMPARE(Combo(page, "dirSourceAreaCmBx")->count(), 11);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(installation.Dir(0)->GetAreaSource(quint16(i)), quint8(i + 1));

    // Deleting leaves a hole instead of moving later sources up: device 4 sat in slot 3, which
    // becomes 0. The next addition takes that first free slot, so device 11 lands in slot 3 and
    // the message count stays at one.
    Choose(candidates, "Прибор 4");
    Button(page, "delAreaDevBtn")->click();
    QCOMPARE(installation.Dir(0)->GetAreaSource(3), quint8(0));
    Choose(candidates, "Прибор 11");
    Button(page, "addAreaDevBtn")->click();
    QCOMPARE(messages.count(), 1);
    QCOMPARE(installation.Dir(0)->GetAreaSource(3), quint8(11));
}

void tst_rulesLineWidget::fullRuleWithShortListRefused()
{
    // A rule read from a device: all ten slots taken, device 3 twice, so the list shows nine.
    Installation installation(12);
    installation.Dir(0)->SetDevice(12);
    installation.Dir(0)->SetDirection(1);
    for (int i = 0; i < 10; ++i)
        installation.Dir(0)->SetAreaSource(quint16(i), quint8(i == 9 ? 3 : i + 1));
    rulesLineWidget page;
    Show(page, installation);
    // Nine different devices and the empty choice make 10 entries. The limit therefore has to be
    // judged by the occupied slots: the list length would suggest that one more source fits.
    QCOMPARE(Combo(page, "dirSourceAreaCmBx")->count(), 10);
    QSignalSpy messages(&page, &rulesLineWidget::MessageRequest);

    Choose(Combo(page, "dirSourceAreaAddCmBx"), "Прибор 11");
    Button(page, "addAreaDevBtn")->click();

    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.at(0).at(1).toString(), QString("Использовано максимальное количество приборов (10)."));
    QCOMPARE(Combo(page, "dirSourceAreaCmBx")->findText("Прибор 11"), -1);
}

void tst_rulesLineWidget::targetChosenAsSourceIsDropped()
{
    Installation installation;
    FillDirRule(installation);
    rulesLineWidget page;
    Show(page, installation);

    // Device 3 is the area source in slot 0. Making it the target clears that slot together with
    // its mask, while the zone source, device 1, is left alone.
    Choose(Combo(page, "dirDevCmBx"), "Прибор 3");

    QCOMPARE(installation.Dir(0)->GetDevice(), quint8(3));
    QCOMPARE(installation.Dir(0)->GetAreaSource(0), quint8(0));
    QCOMPARE(installation.Dir(0)->GetAreaMask(0), 0u);
    // With no source left the list shows a different placeholder from the usual empty choice, and
    // the group of zone buttons is disabled.
    QCOMPARE(Items(Combo(page, "dirSourceAreaCmBx")), QStringList({"Нет приборов"}));
    QVERIFY(!Find<QGroupBox>(page, "dirAreaGpBx")->isEnabled());
    QCOMPARE(Mark(Button(page, "zoneButton1_2")), DefaultMark());
    QCOMPARE(installation.Dir(0)->GetZoneSource(0), quint8(1));
}

void tst_rulesLineWidget::deviceLeavingTheMaskIsRepaired()
{
    Installation installation;
    FillDirRule(installation);
    DirRuleSettings* other = installation.Dir(1);
    // The installation has devices 1 to 4, so this target is absent from the start and is not
    // something ForgetDevice(2) is asked to repair.
    other->SetDevice(9);
    other->SetDirection(2);
    other->SetZoneSource(0, 4);
    rulesLineWidget page;
    Show(page, installation);

    // Both calls take the index, so this removes device 3. ForgetDevice takes it out of the rules,
    // and page.Show() is needed before the lists reflect that.
    installation.configuration.GetDeviceMask().clearBit(2);
    installation.configuration.ForgetDevice(2);
    page.Show();
    QCOMPARE(installation.Dir(0)->GetAreaSource(0), quint8(0));
    QCOMPARE(Items(Combo(page, "dirSourceAreaCmBx")), QStringList({"Нет приборов"}));
    QCOMPARE(Combo(page, "dirDevCmBx")->findText("Прибор 3"), -1);
    QCOMPARE(Combo(page, "dirSourceAreaAddCmBx")->findText("Прибор 3"), -1);
    QCOMPARE(installation.Dir(0)->GetDevice(), quint8(2));

    // Showing a rule changes nothing: a target the installation lacks stays stored.
    page.SetDirRule(1);
    QCOMPARE(other->GetDevice(), quint8(9));
    // The absent target cannot be selected, so the box falls back to the empty choice although the
    // record still says 9. Code that reads the target from the box instead of the record would
    // lose it.
    QCOMPARE(Combo(page, "dirDevCmBx")->currentIndex(), 0);
    QVERIFY(!Combo(page, "dirNumCmBx")->isEnabled());
}

void tst_rulesLineWidget::loopModesThatCannotJoin()
{
    Installation installation;
    FillDirRule(installation);
    // Points at the device's own loops, so the changes below reach the configuration without being
    // carried to the rules.
    ZoneSettings* loops = installation.Device(1)->GetZones()->data();
    // Modes 0, 2 and 8 keep a loop from being joined, mode 1 does not. All four loops are then put
    // in the mask, 0xF, to see how existing members are shown.
    loops[0].SetMode(0);
    loops[1].SetMode(2);
    loops[2].SetMode(8);
    loops[3].SetMode(1);
    installation.Dir(0)->SetZoneMask(0, 0xF);
    rulesLineWidget page;
    Show(page, installation);

    // Shown on buttons out of reach and kept, until an edit takes a loop away.
    QCOMPARE(installation.Dir(0)->GetZoneMask(0), 0xFu);
    QCOMPARE(Mark(Button(page, "areaButton2")), memberMark);
    QCOMPARE(Button(page, "areaButton1")->text(), QString("Шлейф 1 \nпожарный"));
    QCOMPARE(Button(page, "areaButton3")->text(), QString("Шлейф 3 \nкнопка СКД"));
    for (const char* name : {"areaButton1", "areaButton2", "areaButton3"})
        QVERIFY2(!Button(page, name)->isEnabled(), name);
    QVERIFY(Button(page, "areaButton4")->isEnabled());
    QCOMPARE(Mark(Button(page, "areaButton4")), memberMark);

    // A show only shows; the configuration carries the loop's end to the rule.
    loops[3].SetType(0);
    page.Show();
    QCOMPARE(Button(page, "areaButton4")->text(), QString("Шлейф 4 \nотключен"));
    QVERIFY(!Button(page, "areaButton4")->isEnabled());
    QCOMPARE(installation.Dir(0)->GetZoneMask(0), 0xFu);
    QCOMPARE(Mark(Button(page, "areaButton4")), memberMark);
    // Puts the loop back in use first, so that Carry's snapshot sees it working and the edit is a
    // real change from in use to switched off.
    loops[3].SetType(1);
    installation.Carry(1, [&] { loops[3].SetType(0); });
    page.Show();
    // Only bit 3 goes: 0xF becomes 0x7. Loops 1 to 3, whose modes cannot join, keep their bits
    // because this edit did not concern them.
    QCOMPARE(installation.Dir(0)->GetZoneMask(0), 0x7u);
    QCOMPARE(Mark(Button(page, "areaButton4")), DefaultMark());
    // Switching the loop on again makes its button usable but does not bring the membership back.
    loops[3].SetType(1);
    page.Show();
    QVERIFY(Button(page, "areaButton4")->isEnabled());
    QCOMPARE(Mark(Button(page, "areaButton4")), DefaultMark());
}

// A rule whose direction goes stays listed with its target device and its sources, waiting for
// another direction; the page shows it so, its sources out of reach, and the device's rules without
// the direction.
void tst_rulesLineWidget::deletedDirectionLeavesEveryRule()
{
    Installation installation;
    FillDirRule(installation);
    // Rules 0 and 5 share device 2 and direction 2 and must both lose the direction. Rule 6 has
    // the same direction number on another device and rule 7 another direction on the same device,
    // so neither may change.
    installation.Dir(0)->SetDirection(2);
    installation.Dir(5)->SetDevice(2);
    installation.Dir(5)->SetDirection(2);
    installation.Dir(6)->SetDevice(3);
    installation.Dir(6)->SetDirection(2);
    installation.Dir(7)->SetDevice(2);
    installation.Dir(7)->SetDirection(1);
    // Rules written field by field are not yet marked as present; this brings the masks in line
    // with the records, and HasDirRule is checked against them later.
    installation.configuration.UpdateRuleMasks();
    rulesLineWidget page;
    Show(page, installation);
    QCOMPARE(Combo(page, "dirNumCmBx")->currentText(), QString("Направление 2"));

    QList<QByteArray> before;
    for (int r = 0; r < 6; ++r)
        before << installation.Dir(r)->Encode();
    installation.Device(2)->GetDir(1).SetMode(DirSettings::ModeNone);
    // The direction is given by index, so 1 means direction 2, the one whose mode has just been
    // set to none.
    installation.configuration.ForgetDirection(installation.Device(2), 1);

    for (int r : {0, 5}) {
        // Restores the direction in a copy. If that copy encodes exactly as before, the direction
        // was the sole encoded field that changed, and target, sources and masks survived.
        DirRuleSettings waiting = *installation.Dir(r);
        waiting.SetDirection(2);
        QCOMPARE(installation.Dir(r)->GetDirection(), quint8(0));
        QCOMPARE(waiting.Encode(), before.at(r));
    }
    QCOMPARE(installation.Dir(6)->GetDirection(), quint8(2));
    for (int r : {0, 5, 6, 7})
        QVERIFY(installation.configuration.HasDirRule(quint16(r)));
    page.Show();
    QCOMPARE(Combo(page, "dirDevCmBx")->currentText(), QString("Прибор 2"));
    QCOMPARE(Combo(page, "dirNumCmBx")->currentText(), QString("Не выбрано"));
    QCOMPARE(Combo(page, "dirSourceAreaCmBx")->currentText(), QString("Прибор 3"));
    QVERIFY(!Combo(page, "dirSourceAreaCmBx")->isEnabled());
    page.SetDirRule(7);
    QCOMPARE(Items(Combo(page, "dirNumCmBx")), QStringList({"Не выбрано", "Направление 1"}));
    QCOMPARE(Combo(page, "dirNumCmBx")->currentText(), QString("Направление 1"));

    // Manual mode counts as in use just like automatic, so the direction is offered again. Rules
    // that lost it are not asked to take it back.
    installation.Device(2)->GetDir(1).SetMode(DirSettings::ModeManual);
    page.Show();
    QCOMPARE(Items(Combo(page, "dirNumCmBx")), QStringList({"Не выбрано", "Направление 1", "Направление 2"}));
}

void tst_rulesLineWidget::buttonClicksToggleTheMasks()
{
    Installation installation;
    FillDirRule(installation);
    rulesLineWidget page;
    Show(page, installation);

    // Zone 3 is bit 2, so 0x1 becomes 0x5, and the second click returns it to 0x1. Zone 1 must
    // stay untouched throughout.
    Button(page, "zoneButton3_2")->click();
    QCOMPARE(installation.Dir(0)->GetAreaMask(0), 0x5u);
    QCOMPARE(Mark(Button(page, "zoneButton3_2")), memberMark);
    Button(page, "zoneButton3_2")->click();
    QCOMPARE(installation.Dir(0)->GetAreaMask(0), 0x1u);
    QCOMPARE(Mark(Button(page, "zoneButton3_2")), DefaultMark());

    // Loop 7 is bit 6, 0x40, which joins loop 2's 0x2 to make 0x42.
    Button(page, "areaButton7")->click();
    QCOMPARE(installation.Dir(0)->GetZoneMask(0), 0x42u);

    // A zone of the shown source that ends leaves the rule, as the configuration carries it.
    installation.Carry(3, [&] { installation.Device(3)->GetAreas()->SetZone(0, 0, false); });
    page.Show();
    QVERIFY(!Button(page, "zoneButton1_2")->isEnabled());
    QCOMPARE(Mark(Button(page, "zoneButton1_2")), DefaultMark());
    QCOMPARE(installation.Dir(0)->GetAreaMask(0), 0u);
}

void tst_rulesLineWidget::relayTargetWithoutFireRelays()
{
    Installation installation;
    // Takes both fire relays away from device 3, so that choosing it as target leaves no relay to
    // offer.
    installation.Device(3)->SetRelayType(0, 0);
    installation.Device(3)->SetRelayType(6, 0);
    installation.Relay(0)->SetDevice(2);
    installation.Relay(0)->SetRelay(1);
    rulesLineWidget page;
    Show(page, installation);
    // Relay 7 is displayed as relay 2 of a differently named unit. The number in the caption is
    // thus not the stored one, and neither is the position in the list.
    QCOMPARE(Items(Combo(page, "relayNumCmBx")), QStringList({"Не выбрано", "ППКПиУ. Реле 1", "ЛТ-К70/3. Реле 2"}));
    QVERIFY(Combo(page, "relaySourceAddCmBx")->isEnabled());

    Choose(Combo(page, "relayDevCmBx"), "Прибор 3");

    QCOMPARE(Items(Combo(page, "relayNumCmBx")), QStringList({"Нет реле"}));
    // The old relay 1 belonged to device 2, so it is reset with the change of target. The new
    // device is stored all the same, and the sources stay out of reach until a relay is chosen.
    QCOMPARE(installation.Relay(0)->GetRelay(), quint8(0));
    QCOMPARE(installation.Relay(0)->GetDevice(), quint8(3));
    QVERIFY(!Combo(page, "relaySourceAddCmBx")->isEnabled());
    QVERIFY(!Find<QPushButton>(page, "addRelayAreaDevBtn")->isEnabled());
}

// A rule whose relay is a fire relay no more waits for another relay, every rule of that device and
// relay with it, listed with its target device and sources.
void tst_rulesLineWidget::relayLeavingFireFunction()
{
    Installation installation;
    installation.Relay(0)->SetDevice(2);
    installation.Relay(0)->SetRelay(7);
    installation.Relay(3)->SetDevice(2);
    installation.Relay(3)->SetRelay(7);
    // Rule 4 uses relay 7 of another device and rule 5 another relay of device 2. They show that
    // both the device and the relay have to match.
    installation.Relay(4)->SetDevice(1);
    installation.Relay(4)->SetRelay(7);
    installation.Relay(5)->SetDevice(2);
    installation.Relay(5)->SetRelay(1);
    installation.Relay(0)->SetAreaSource(0, 1);
    installation.Relay(0)->SetAreaMask(0, 0x5);
    installation.configuration.UpdateRuleMasks();
    rulesLineWidget page;
    Show(page, installation);
    QCOMPARE(Combo(page, "relayNumCmBx")->currentText(), QString("ЛТ-К70/3. Реле 2"));

    // Index 6 is relay 7. Type 2 leaves the relay working in some other function, which ends its
    // use in fire rules just as type 0 would.
    installation.Carry(2, [&] { installation.Device(2)->SetRelayType(6, 2); });

    for (int r : {0, 3}) {
        QCOMPARE(installation.Relay(r)->GetDevice(), quint8(2));
        QCOMPARE(installation.Relay(r)->GetRelay(), quint8(0));
    }
    QCOMPARE(installation.Relay(0)->GetAreaSource(0), quint8(1));
    QCOMPARE(installation.Relay(0)->GetAreaMask(0), 0x5u);
    QCOMPARE(installation.Relay(4)->GetRelay(), quint8(7));
    for (int r : {0, 3, 4, 5})
        QVERIFY(installation.configuration.HasRelayRule(quint16(r)));
    page.Show();
    QCOMPARE(Combo(page, "relayDevCmBx")->currentText(), QString("Прибор 2"));
    QCOMPARE(Combo(page, "relayNumCmBx")->currentText(), QString("Не выбрано"));
    QCOMPARE(Combo(page, "relaySourceCmBx")->currentText(), QString("Прибор 1"));
    page.SetRelayRule(5);
    QCOMPARE(Items(Combo(page, "relayNumCmBx")), QStringList({"Не выбрано", "ППКПиУ. Реле 1"}));
    QCOMPARE(Combo(page, "relayNumCmBx")->currentIndex(), 1);
}

void tst_rulesLineWidget::relayNamesAndStoredRelay11()
{
    Installation installation;
    // Relays 1 to 5 become fire relays beside relay 7, which the constructor set, so an entry's
    // position equals its relay number for the first five.
    for (int r = 0; r < 5; ++r)
        installation.Device(2)->SetRelayType(quint16(r), 1);
    installation.Relay(0)->SetDevice(2);
    installation.Relay(0)->SetRelay(11);
    rulesLineWidget page;
    page.SetConfiguration(&installation.configuration, deviceConfiguration::SecurityPanel);
    page.SetRelayRule(0);
    QCOMPARE(Combo(page, "relayNumCmBx")->itemText(4), QString("ППКО. Реле 4 (О.К.)"));
    // Relay 11 is not among the entries, so the box shows the empty choice and the sources are
    // disabled.
    QCOMPARE(Combo(page, "relayNumCmBx")->currentIndex(), 0);
    QVERIFY(!Combo(page, "relaySourceCmBx")->isEnabled());

    // Binding again with another panel kind changes the relay captions. The rule is selected anew
    // after it, as after the first binding.
    page.SetConfiguration(&installation.configuration, deviceConfiguration::K35Panel);
    page.SetRelayRule(0);
    // For this panel kind the caption begins with the dot, and the choice below has to match that
    // text exactly.
    QCOMPARE(Combo(page, "relayNumCmBx")->itemText(1), QString(". Реле 1"));
    Choose(Combo(page, "relayNumCmBx"), ". Реле 3");
    QCOMPARE(installation.Relay(0)->GetRelay(), quint8(3));
    QVERIFY(Combo(page, "relaySourceCmBx")->isEnabled());
}

void tst_rulesLineWidget::rebindingOffersOnlyPresentDevices()
{
    Installation first;
    Installation second(3);
    FillDirRule(first);
    FillDirRule(second);
    // The second installation has three devices, so this source names one it lacks.
    second.Dir(0)->SetAreaSource(1, 4);
    rulesLineWidget page;
    Show(page, first);
    QVERIFY(Combo(page, "dirSourceZoneAddCmBx")->findText("Прибор 4") > 0);

    // The page lets go of the first configuration before the second is bound. Candidate lists left
    // over from the first would still offer device 4.
    page.ClearView();
    Show(page, second);

    for (const char* name : {"dirDevCmBx", "dirSourceAreaAddCmBx", "dirSourceZoneAddCmBx", "relayDevCmBx",
                             "relaySourceAddCmBx"})
        QVERIFY2(Combo(page, name)->findText("Прибор 4") < 0, name);
    // A source the installation lacks is listed as the rule holds it, and kept.
    QVERIFY(Combo(page, "dirSourceAreaCmBx")->findText("Прибор 4") > 0);
    QCOMPARE(second.Dir(0)->GetAreaSource(1), quint8(4));
}

// Half a rule, a target without a direction, is shown as it is and kept until the user edits it.
void tst_rulesLineWidget::unsetRuleKeepsItsTarget()
{
    Installation installation;
    installation.Dir(0)->SetDevice(3);
    installation.Dir(0)->SetZoneSource(0, 1);
    rulesLineWidget page;
    Show(page, installation);

    QCOMPARE(installation.Dir(0)->GetDevice(), quint8(3));
    QCOMPARE(installation.Dir(0)->GetZoneSource(0), quint8(1));
    QCOMPARE(Combo(page, "dirDevCmBx")->currentText(), QString("Прибор 3"));
    QCOMPARE(Combo(page, "dirNumCmBx")->currentIndex(), 0);
    QVERIFY(!Combo(page, "dirSourceAreaCmBx")->isEnabled());

    // The controls open up in steps: a target enables the direction box, and the sources follow
    // only when a direction is chosen too.
    Choose(Combo(page, "dirDevCmBx"), "Прибор 4");
    QVERIFY(Combo(page, "dirNumCmBx")->isEnabled());
    QVERIFY(!Combo(page, "dirSourceAreaCmBx")->isEnabled());
    Choose(Combo(page, "dirNumCmBx"), "Направление 2");
    QCOMPARE(installation.Dir(0)->GetDevice(), quint8(4));
    QCOMPARE(installation.Dir(0)->GetDirection(), quint8(2));
    QVERIFY(Combo(page, "dirSourceAreaCmBx")->isEnabled());

    // Index -1 means no rule: the whole group is disabled and the device list shrinks to its
    // placeholder, although the configuration is still bound.
    page.SetDirRule(-1);
    QVERIFY(!Find<QGroupBox>(page, "dirGpBx")->isEnabled());
    QCOMPARE(Items(Combo(page, "dirDevCmBx")), QStringList({"Нет приборов"}));
}

// Supplies main() with a QApplication, which widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_rulesLineWidget)
#include "tst_rulesLineWidget.moc"
