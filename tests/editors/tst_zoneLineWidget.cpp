/*
 * Tests one loop row: binding a ZoneSettings record with SetSettings, editing it through the
 * controls, and copying or pasting it. The row writes edits straight into the caller's record, so
 * tests change a control and then read their own local variable. The family passed when binding (0
 * fire, 1 security, 2 combined) selects the types and modes offered, and the mode selects which
 * parameter controls are shown and enabled. Binding alone must neither write nor signal, even for
 * values the row cannot display.
 */
#include "editors/zoneLineWidget.h"
#include "model/ZoneSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

namespace {

// A row and the controls the tests drive, found by their form names.
struct Row
{
    // The second argument is the loop's index, one less than the number in the caption. The row
    // sends it with its signals and compares it with the index of a paste request.
    Row() { row.SetCaption("Шлейф 5", 4); }
    template <typename T>
    T* get(const char* name) { return row.findChild<T*>(name); }
    // The QByteArray made by toLatin1 lives until the end of the full expression, so the pointer
    // stays valid during the lookup inside get.
    QComboBox* combo(int n) { return get<QComboBox>(QString("cmBx%1").arg(n).toLatin1()); }
    QSpinBox* spin(int n) { return get<QSpinBox>(QString("spinBox%1").arg(n).toLatin1()); }
    QCheckBox* stopLaunch() { return get<QCheckBox>("disableLaunchChBx"); }
    QStringList items(int n)
    {
        QStringList texts;
        for (int i = 0; i < combo(n)->count(); ++i)
            texts << combo(n)->itemText(i);
        return texts;
    }
    void choose(int n, const QString& text)
    {
        const int i = combo(n)->findText(text);
        // A failed check returns from choose only. The failure is recorded, but the calling test
        // carries on with the old selection.
        QVERIFY2(i >= 0, qPrintable(text));
        combo(n)->setCurrentIndex(i);
    }
    zoneLineWidget row;
};

// Builds the record with the same index as the row, 4. The reaction time of 100 lies within the
// spin box's range, so it is displayed unclamped, and it is held apart from the parameter word.
ZoneSettings Loop(int kind, int type, int mode, quint16 word = 0)
{
    ZoneSettings loop(kind, 4);
    loop.SetType(type);
    loop.SetMode(mode);
    loop.SetParamWord(word);
    loop.SetReactionTime(100);
    return loop;
}

// Positions equal the stored type, 0 to 2. Likewise the two mode lists joined together are indexed
// by the stored mode: 0 to 2 are the fire modes and 3 to 8 the security ones.
const QStringList allTypes{"Отключен", "Нормально-замкнутый", "Нормально-разомкнутый"};
const QStringList fireModes{"Пожарный", "Технологический", "Контрольный"};
const QStringList securityModes{"Охранный", "Тревожный", "Круглосуточный Тревожный", "Кнопка подтвержд.",
                                "Тамперный", "Кнопка СКД"};

}

class tst_zoneLineWidget : public QObject
{
    Q_OBJECT

private slots:
    void bindingKeepsTheRecordAndFillsTheCombos_data();
    void bindingKeepsTheRecordAndFillsTheCombos();
    void aModeEditTakesTheFamilysKind();
    void captionsAndUnitsAreExact();
    void aModeChangeResetsTheParametersTheSameModeKeepsThem();
    void stopLaunchAndLaunchSuccessExcludeEachOther();
    void enablingAndVisibilityFollowTheMode_data();
    void enablingAndVisibilityFollowTheMode();
    void aStoredValueOutOfRangeIsShownClampedNotWritten();
    void everyTimeShowsTheLoopsOwnValue_data();
    void everyTimeShowsTheLoopsOwnValue();
    void pasteTakesOnlyItsOwnLoop();
    void unboundRowEditsNothing();
};

void tst_zoneLineWidget::bindingKeepsTheRecordAndFillsTheCombos_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("word");
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QStringList>("modes");

    // The security family offers just the first two types, so type 2 is a value it cannot display.
    const QStringList securityTypes = allTypes.mid(0, 2);
    QTest::newRow("fire record") << 0 << int(ZoneSettings::KindFire) << 2 << 0 << 0x0A0B << allTypes << fireModes;
    // Both values are outside the family's lists here: mode 0 is a fire mode and type 2 the open
    // loop. Both boxes should be blank while the record keeps 2 and 0.
    QTest::newRow("security: a fire mode and an open loop") << 1 << int(ZoneSettings::KindCombined) << 2 << 0 << 0x0A0B
                                                           << securityTypes << securityModes;
    QTest::newRow("security: an open loop") << 1 << int(ZoneSettings::KindSecurity) << 2 << 6 << 0x0005
                                           << securityTypes << securityModes;
    QTest::newRow("security: a loop out of use with parameters")
        << 1 << int(ZoneSettings::KindSecurity) << 0 << 4 << 0x0005 << securityTypes << securityModes;
    QTest::newRow("security: a closed loop") << 1 << int(ZoneSettings::KindSecurity) << 1 << 5 << 0x0005
                                            << securityTypes << securityModes;
    QTest::newRow("combined record") << 2 << int(ZoneSettings::KindCombined) << 2 << 7 << 0 << allTypes
                                     << QStringList(fireModes + securityModes);
}

// Binding stores nothing: a type or mode the family does not offer shows no item and stays stored.
void tst_zoneLineWidget::bindingKeepsTheRecordAndFillsTheCombos()
{
    QFETCH(int, family);
    QFETCH(int, kind);
    QFETCH(int, type);
    QFETCH(int, mode);
    QFETCH(int, word);
    QFETCH(QStringList, types);
    QFETCH(QStringList, modes);
    Row f;
    ZoneSettings loop = Loop(kind, type, mode, quint16(word));
    QSignalSpy changed(&f.row, &zoneLineWidget::ZoneModeTypeChanged);
    f.row.SetSettings(loop, family);
    QCOMPARE(loop.GetType(), type);
    QCOMPARE(loop.GetMode(), mode);
    QCOMPARE(int(loop.GetParamWord()), word);
    QCOMPARE(f.items(1), types);
    QCOMPARE(f.items(2), modes);
    const QString typeText = allTypes.at(type);
    // Looks the text up by the stored mode. For mode 6 that is position 3 of the security list, as
    // three fire modes come first.
    const QString modeText = (fireModes + securityModes).at(mode);
    QCOMPARE(f.combo(1)->currentText(), types.contains(typeText) ? typeText : QString());
    QCOMPARE(f.combo(2)->currentText(), modes.contains(modeText) ? modeText : QString());
    QCOMPARE(changed.count(), 0);
    // Compares with a freshly built record, which covers fields the separate checks leave out,
    // such as the reaction time.
    QCOMPARE(loop, Loop(kind, type, mode, quint16(word)));
}

// The row's family decides what an edit of the mode may set, whatever kind the record had.
void tst_zoneLineWidget::aModeEditTakesTheFamilysKind()
{
    Row f;
    // A fire record is bound to a row of the security family, so kind and family disagree until
    // the edit.
    ZoneSettings loop = Loop(ZoneSettings::KindFire, 1, 0);
    f.row.SetSettings(loop, 1);
    f.choose(2, "Тревожный");
    QCOMPARE(loop.GetMode(), 4);
    // The kind is found out indirectly, on a copy so that the record stays as edited. A security
    // loop refuses fire mode 0 and falls back to 3, while a loop still of the fire kind would have
    // kept 0.
    ZoneSettings probe = loop;
    probe.SetMode(0);
    QCOMPARE(probe.GetMode(), 3);
}

void tst_zoneLineWidget::captionsAndUnitsAreExact()
{
    Row f;
    ZoneSettings loop = Loop(ZoneSettings::KindSecurity, 1, 3);
    f.row.SetSettings(loop, 1);
    QCOMPARE(f.get<QLabel>("nameLabel")->text(), QString("Шлейф 5"));
    QCOMPARE(f.get<QLabel>("spinBx1Label")->text(), QString("Время на вход:"));
    QCOMPARE(f.get<QLabel>("spinBx2Label")->text(), QString("Время на выход:"));
    QCOMPARE(f.get<QLabel>("spinBx3Label")->text(), QString("Реакция шлейфа:"));
    // The two unit letters look alike but have different code points, Latin U+0063 and Cyrillic
    // U+0441. They are written as numbers because the difference could not be seen in a string
    // literal.
    QCOMPARE(f.get<QLabel>("spinBx1ExpLabel")->text(), QString(QChar(0x0063)));
    QCOMPARE(f.get<QLabel>("spinBx2ExpLabel")->text(), QString(QChar(0x0441)));
    QCOMPARE(f.get<QLabel>("spinBx3ExpLabel")->text(), QString("мс"));
    QCOMPARE(f.get<QLabel>("cmBx1Label")->text(), QString("Режим работы шлейфа:"));
    QCOMPARE(f.get<QLabel>("cmBx2Label")->text(), QString("Тип шлейфа:"));
    QCOMPARE(f.get<QPushButton>("copyButton")->toolTip(), QString("Копировать"));
    QCOMPARE(f.get<QPushButton>("pasteButton")->toolTip(), QString("Вставить"));
    // Pasting is off until PasteState(true) reports that there is something to paste.
    QVERIFY(!f.get<QPushButton>("pasteButton")->isEnabled());
}

void tst_zoneLineWidget::aModeChangeResetsTheParametersTheSameModeKeepsThem()
{
    Row f;
    ZoneSettings loop = Loop(ZoneSettings::KindCombined, 1, 0);
    // Starts from the default parameters of the mode, so the values set below can be told from
    // them.
    loop.ResetParams();
    f.row.SetSettings(loop, 2);
    QSignalSpy changed(&f.row, &zoneLineWidget::ZoneModeTypeChanged);

    f.choose(3, "Двух датчиков");
    f.choose(4, "Включена");
    // Possible only after "Включена" has been chosen: without verification the reset time is
    // disabled in the fire mode.
    f.spin(1)->setValue(30);
    QCOMPARE(int(loop.GetTrigger()), 1);
    QCOMPARE(int(loop.GetResetTime()), 30);
    // The verification choice lays the row out again for the same mode: nothing is reset.
    QCOMPARE(f.combo(3)->currentText(), QString("Двух датчиков"));
    QCOMPARE(f.spin(1)->value(), 30);
    f.choose(1, "Нормально-разомкнутый");
    QCOMPARE(int(loop.GetTrigger()), 1);
    // The signal stands for changes of type or mode. The one counted here comes from the type; the
    // two parameter boxes and the reset time sent none.
    QCOMPARE(changed.count(), 1);

    f.choose(2, "Охранный");
    QCOMPARE(loop.GetMode(), 3);
    // The parameter word is cleared on a mode change, so trigger 1 and reset time 30 are not
    // reinterpreted as parameters of the security mode.
    QCOMPARE(int(loop.GetParamWord()), 0);
    QVERIFY(f.combo(3)->isHidden());
    QVERIFY(f.combo(4)->isHidden());
    // The same spin box now stands for the entry time, so its range has to follow: 0 is allowed
    // here, while the fire mode starts at 2.
    QCOMPARE(f.spin(1)->maximum(), 255);
    QCOMPARE(f.spin(1)->minimum(), 0);
    QCOMPARE(f.spin(1)->value(), 0);
    QCOMPARE(f.get<QLabel>("spinBx1Label")->text(), QString("Время сброса:"));
    QCOMPARE(f.get<QLabel>("spinBx2Label")->text(), QString("Время перезапроса:"));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.last().at(0).value<ushort>(), ushort(4));

    f.spin(1)->setValue(20);
    QCOMPARE(int(loop.GetEntryTime()), 20);
    // A change between two security modes resets as well: the entry time of 20 returns to 0,
    // although both modes use it.
    f.choose(2, "Кнопка подтвержд.");
    QCOMPARE(int(loop.GetEntryTime()), 0);
    QVERIFY(f.spin(1)->isEnabled());
    QVERIFY(!f.spin(2)->isEnabled());
}

void tst_zoneLineWidget::stopLaunchAndLaunchSuccessExcludeEachOther()
{
    Row f;
    ZoneSettings loop = Loop(ZoneSettings::KindFire, 1, 2);
    f.row.SetSettings(loop, 0);
    QVERIFY(!f.stopLaunch()->isHidden());
    // The box is visible in the control mode but stays disabled until "Шлейф в норме" is chosen as
    // the launch condition.
    QVERIFY(!f.stopLaunch()->isEnabled());

    f.choose(3, "Шлейф сработал");
    f.choose(4, "Шлейф в норме");
    QVERIFY(f.stopLaunch()->isEnabled());
    // Ticking the box puts the launch success condition back to "Не отслеживать", in the combo box
    // and in the record.
    f.stopLaunch()->click();
    QVERIFY(loop.GetStopLaunch());
    QCOMPARE(f.combo(3)->currentText(), QString("Не отслеживать"));
    QCOMPARE(int(loop.GetLaunchSuccessCond()), 0);

    // The exclusion works the other way too: choosing a success condition clears the box and its
    // stored flag.
    f.choose(3, "Шлейф сработал");
    QVERIFY(!f.stopLaunch()->isChecked());
    QVERIFY(!loop.GetStopLaunch());
    QCOMPARE(int(loop.GetLaunchSuccessCond()), 1);

    f.stopLaunch()->click();
    // With any condition but the matching one the box cannot apply, so this choice both unticks
    // and disables it, and clears the flag in the record.
    f.choose(4, "Шлейф в сработке");
    QVERIFY(!f.stopLaunch()->isChecked());
    QVERIFY(!f.stopLaunch()->isEnabled());
    QVERIFY(!loop.GetStopLaunch());
    QCOMPARE(int(loop.GetAutoLaunchCond()), 1);
}

void tst_zoneLineWidget::enablingAndVisibilityFollowTheMode_data()
{
    // Controls in order: cmBx3, cmBx4, spinBox1, spinBox2, spinBox3; e/d enabled, s/h shown.
    QTest::addColumn<int>("previousMode");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("word");
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<QString>("shown");

    // A previous mode of -1 means that nothing was bound to the row earlier.
    QTest::newRow("fire, verification off") << -1 << 1 << 0 << 0 << "eedde" << "sssss";
    // Compared with the row above, the parameter word of 2 switches verification on, and that is
    // what enables the first two times.
    QTest::newRow("fire, verification on") << -1 << 1 << 0 << 2 << "eeeee" << "sssss";
    QTest::newRow("technological") << -1 << 1 << 1 << 0 << "eddde" << "shhhs";
    QTest::newRow("control") << -1 << 1 << 2 << 0 << "eedde" << "sshhs";
    QTest::newRow("security") << -1 << 1 << 3 << 0 << "ddeee" << "hhsss";
    // A mode that leaves a time unused shows it disabled, whatever the row showed before.
    QTest::newRow("alarm after security") << 3 << 1 << 4 << 0 << "dddde" << "hhsss";
    QTest::newRow("alarm after technological") << 1 << 1 << 4 << 0 << "dddde" << "hhsss";
    QTest::newRow("round the clock after technological") << 1 << 1 << 5 << 0 << "dddde" << "hhsss";
    QTest::newRow("tamper") << 3 << 1 << 7 << 0 << "dddde" << "hhsss";
    QTest::newRow("confirm button after technological") << 1 << 1 << 6 << 0 << "ddede" << "hhsss";
    QTest::newRow("access button after technological") << 1 << 1 << 8 << 0 << "dddee" << "hhsss";
    // Type 0 disables all five parameter controls, but their visibility still follows the mode.
    QTest::newRow("loop out of use, security") << -1 << 0 << 3 << 0 << "ddddd" << "hhsss";
    QTest::newRow("loop out of use, fire") << -1 << 0 << 0 << 2 << "ddddd" << "sssss";
}

void tst_zoneLineWidget::enablingAndVisibilityFollowTheMode()
{
    QFETCH(int, previousMode);
    QFETCH(int, type);
    QFETCH(int, mode);
    QFETCH(int, word);
    QFETCH(QString, enabled);
    QFETCH(QString, shown);
    Row f;
    // Binds a record of another mode first, so that enabled states left over from it would show up
    // in the result.
    if (previousMode >= 0) {
        ZoneSettings before = Loop(ZoneSettings::KindCombined, 1, previousMode);
        f.row.SetSettings(before, 2);
    }
    ZoneSettings loop = Loop(ZoneSettings::KindCombined, type, mode, quint16(word));
    f.row.SetSettings(loop, 2);
    QWidget* const controls[] = {f.combo(3), f.combo(4), f.spin(1), f.spin(2), f.spin(3)};
    QString isEnabled;
    QString isShown;
    for (QWidget* control : controls) {
        // The row is never put on screen, so isHidden is used: it reports the control's own flag
        // and does not depend on the parent.
        isEnabled += control->isEnabled() ? 'e' : 'd';
        isShown += control->isHidden() ? 'h' : 's';
    }
    QCOMPARE(isEnabled, enabled);
    QCOMPARE(isShown, shown);
    // The type box stays usable for a loop out of use, as it is the way to put the loop back in
    // use. The mode box is disabled.
    QCOMPARE(f.combo(1)->isEnabled(), true);
    QCOMPARE(f.combo(2)->isEnabled(), type != 0);
    QCOMPARE(f.stopLaunch()->isHidden(), mode != 2);
}

void tst_zoneLineWidget::aStoredValueOutOfRangeIsShownClampedNotWritten()
{
    Row f;
    // A record with no reaction time set holds 0, which is below the spin box's minimum of 60. The
    // reset time is in the same position with a minimum of 2.
    ZoneSettings loop(ZoneSettings::KindFire, 4);
    loop.SetType(1);
    QCOMPARE(int(loop.GetReactionTime()), 0);
    f.row.SetSettings(loop, 0);
    QCOMPARE(f.spin(3)->value(), 60);
    QCOMPARE(int(loop.GetReactionTime()), 0);
    QCOMPARE(f.spin(1)->value(), 2);
    QCOMPARE(int(loop.GetResetTime()), 0);
    // The value is 61 because 60 is already displayed, and setting an equal value makes a QSpinBox
    // emit nothing. This is the first write to the record.
    f.spin(3)->setValue(61);
    QCOMPARE(int(loop.GetReactionTime()), 61);
}

void tst_zoneLineWidget::everyTimeShowsTheLoopsOwnValue_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("alarm") << 4;
    QTest::newRow("round the clock") << 5;
    QTest::newRow("confirm button") << 6;
    QTest::newRow("tamper") << 7;
    QTest::newRow("access button") << 8;
}

// A time the mode leaves disabled shows the loop's own value, not the one the row showed before.
void tst_zoneLineWidget::everyTimeShowsTheLoopsOwnValue()
{
    QFETCH(int, mode);
    Row f;
    // Times of 30 and 40 are shown first. They differ from the later 5 and 6, so a spin box that
    // was disabled without being refreshed is caught.
    ZoneSettings shownBefore = Loop(ZoneSettings::KindSecurity, 1, 3);
    shownBefore.SetEntryTime(30);
    shownBefore.SetExitTime(40);
    f.row.SetSettings(shownBefore, 1);
    ZoneSettings loop = Loop(ZoneSettings::KindSecurity, 1, mode);
    loop.SetEntryTime(5);
    loop.SetExitTime(6);
    f.row.SetSettings(loop, 1);
    QCOMPARE(f.spin(1)->value(), 5);
    QCOMPARE(f.spin(2)->value(), 6);
    QCOMPARE(int(loop.GetEntryTime()), 5);
    QCOMPARE(int(loop.GetExitTime()), 6);
}

void tst_zoneLineWidget::pasteTakesOnlyItsOwnLoop()
{
    Row f;
    ZoneSettings loop = Loop(ZoneSettings::KindCombined, 1, 0);
    f.row.SetSettings(loop, 2);
    const ZoneSettings before = loop;
    ZoneSettings pasted = Loop(ZoneSettings::KindCombined, 2, 3);
    pasted.SetEntryTime(40);
    QSignalSpy changed(&f.row, &zoneLineWidget::ZoneModeTypeChanged);
    QSignalSpy copied(&f.row, &zoneLineWidget::CopyButtonPressed);
    QSignalSpy pasteAsked(&f.row, &zoneLineWidget::PasteButtonPressed);

    // Index 5 belongs to another loop. The request is ignored, with no change to the record and no
    // signal.
    f.row.PasteRequest(5, pasted);
    QCOMPARE(loop, before);
    QCOMPARE(changed.count(), 0);

    f.row.PasteRequest(4, pasted);
    // The pasted values are copied into the record bound to the row, and the controls are
    // refreshed from it. One signal covers the change of both type and mode.
    QCOMPARE(loop, pasted);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(f.combo(2)->currentText(), QString("Охранный"));
    QCOMPARE(f.spin(1)->value(), 40);
    QCOMPARE(int(loop.GetEntryTime()), 40);

    f.get<QPushButton>("copyButton")->click();
    QCOMPARE(copied.count(), 1);
    QCOMPARE(copied.first().at(0).toInt(), 4);
    // The button has to be enabled first, because click() on a disabled button does nothing. The
    // row only asks for the paste by index; the settings arrive through PasteRequest.
    f.row.PasteState(true);
    f.get<QPushButton>("pasteButton")->click();
    QCOMPARE(pasteAsked.count(), 1);
    QCOMPARE(pasteAsked.first().at(0).toInt(), 4);
}

void tst_zoneLineWidget::unboundRowEditsNothing()
{
    Row f;
    QSignalSpy changed(&f.row, &zoneLineWidget::ZoneModeTypeChanged);
    QSignalSpy copied(&f.row, &zoneLineWidget::CopyButtonPressed);
    // No record is bound yet, so there is nothing for these edits to write to and no loop to copy.
    // Neither signal may be sent.
    f.combo(1)->setCurrentIndex(0);
    f.spin(3)->setValue(100);
    f.get<QPushButton>("copyButton")->click();
    ZoneSettings loop = Loop(ZoneSettings::KindFire, 1, 0);
    const ZoneSettings before = loop;
    // Family 4 is none of the known ones, 0 to 2. The call must leave the record as it was and
    // stay silent.
    f.row.SetSettings(loop, 4);
    QCOMPARE(loop, before);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(copied.count(), 0);
}

QTEST_MAIN(tst_zoneLineWidget)
#include "tst_zoneLineWidget.moc"
