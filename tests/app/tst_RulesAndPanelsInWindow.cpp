#include "OfflineWindow.h"
#include "editors/piuAutWidget.h"
#include "editors/piuLineWidget.h"
#include "editors/rulesLineWidget.h"

// The rules and panel pages in an offline console's window: what they show of a loaded
// configuration, and what their edits leave in the saved one.
class tst_RulesAndPanelsInWindow : public QObject
{
    Q_OBJECT

private slots:
    void rulesEditedAndSaved();
    void panelLinesEditedAndSaved();
};

namespace
{
// Devices 1 and 2 with zone 1 and direction 1 each; base panel 1 and automatic panel 1.
systemConfiguration Installation()
{
    systemConfiguration configuration;
    for (quint16 slot : {0, 1}) {
        configuration.SetDevice(slot, true);
        deviceConfiguration* device = configuration.GetDevice(slot);
        device->GetAreas()->SetZone(0, 0, true);
        device->SetDirMode(DirSettings::ModeAutomatic, 0);
        for (quint16 d = 1; d < deviceConfiguration::dirCount; ++d)
            device->SetDirMode(DirSettings::ModeNone, d);
    }
    configuration.SetPiu(0, true);
    configuration.SetPiu(6, true);
    return configuration;
}

QComboBox* In(QWidget* page, const char* name)
{
    return page->findChild<QComboBox*>(name);
}
}  // namespace

void tst_RulesAndPanelsInWindow::rulesEditedAndSaved()
{
    OfflineWindow f(deviceConfiguration::FireConsole);
    systemConfiguration configuration = Installation();
    configuration.GetDirRule(0)->SetDevice(2);
    configuration.GetDirRule(0)->SetDirection(1);
    configuration.GetDirRule(0)->SetAreaSource(0, 1);
    f.Load(configuration);
    auto* page = f.Find<rulesLineWidget>("rulesLine");

    f.Find<QComboBox>("ruleDirCmBx")->setCurrentText("Правило 1");
    QCOMPARE(In(page, "dirDevCmBx")->currentText(), QString("Прибор 2"));
    QCOMPARE(In(page, "dirSourceAreaCmBx")->currentText(), QString("Прибор 1"));
    page->findChild<QPushButton*>("zoneButton1_2")->click();

    const systemConfiguration saved = f.Saved();
    QCOMPARE(saved.GetDirRule(0)->GetDevice(), quint8(2));
    QCOMPARE(saved.GetDirRule(0)->GetDirection(), quint8(1));
    QCOMPARE(saved.GetDirRule(0)->GetAreaSource(0), quint8(1));
    QCOMPARE(saved.GetDirRule(0)->GetAreaMask(0), 1u);
}

void tst_RulesAndPanelsInWindow::panelLinesEditedAndSaved()
{
    OfflineWindow f(deviceConfiguration::FireConsole);
    systemConfiguration configuration = Installation();
    configuration.GetPiu(0)->SetLine({1, 3, 1}, 0);
    f.Load(configuration);
    f.Find<QComboBox>("dirDevCmBx")->setCurrentText("Прибор 2");
    auto* base = f.Find<piuLineWidget>("piuLine");
    auto* automatic = f.Find<piuAutWidget>("piuAutLine");
    const QList<QComboBox*> baseBoxes = base->findChildren<QComboBox*>();
    const QList<QComboBox*> autBoxes = automatic->findChildren<QComboBox*>();
    QCOMPARE(baseBoxes.at(1)->currentText(), QString("Направление 1"));

    baseBoxes.at(2)->setCurrentText("Прибор 2");
    baseBoxes.at(3)->setCurrentText("Зона 1");
    autBoxes.at(0)->setCurrentText("Прибор 2");
    autBoxes.at(1)->setCurrentText("Направление 1");

    const systemConfiguration saved = f.Saved();
    const PiuSettings::LineEntry kept = saved.GetPiu(0)->GetLine(0);
    const PiuSettings::LineEntry edited = saved.GetPiu(0)->GetLine(1);
    QCOMPARE(QList<int>({kept.number, kept.type, kept.device}), QList<int>({1, 3, 1}));
    QCOMPARE(QList<int>({edited.number, edited.type, edited.device}), QList<int>({1, 4, 2}));
    QCOMPARE(saved.GetPiu(6)->GetAutLine(0), quint16(0x0102));
}

WINDOW_TEST_MAIN(tst_RulesAndPanelsInWindow)
#include "tst_RulesAndPanelsInWindow.moc"
