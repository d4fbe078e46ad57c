#include "ProgramTestMain.h"
#include "WindowOnDevice.h"

#include "ComboItems.h"
#include "EmulatorInstallation.h"

#include <QCheckBox>
#include <QTableWidget>

namespace {

using EmulatorInstallation::firePanelAddress;
using EmulatorInstallation::k35Address;
using EmulatorInstallation::smallFirePanelAddress;

constexpr int journalRecords = 20;
constexpr int keyCodeColumn = 6;
const QString loopOff = QStringLiteral("Отключен");

// What the loops tab shows of one device: its boards, the loop rows laid out and those in use.
struct LoopsShown
{
    QString mainBoard;
    QString expansion;
    int rows = 0;
    int inUse = 0;
};

LoopsShown ShownLoops(MainWindow& window)
{
    LoopsShown shown;
    shown.mainBoard = WindowChild<QComboBox>(window, "mainBoardRealizCmBx")->currentText();
    auto* expansion = WindowChild<QComboBox>(window, "expBoardRealizCmBx");
    shown.expansion = expansion->isHidden() ? QString() : expansion->currentText();
    for (int i = 1; i <= deviceConfiguration::loopCount; ++i) {
        auto* row = WindowChild<QWidget>(window, qPrintable(QString("zoneLine%1").arg(i)));
        if (!row || row->isHidden())
            continue;
        ++shown.rows;
        if (row->findChild<QComboBox*>("cmBx1")->currentText() != loopOff)
            ++shown.inUse;
    }
    return shown;
}

}

// The emulator program's devices, as scripts/emulator.sh starts them, in the window joined to the
// engine: each device read, and each device of the console chosen, shows the boards it holds and
// its loop rows laid out, most of them in use; the console's address table lists the fire panels on
// its line, and each of its devices shows what the panel at that address holds; its key page shows
// its own key table with the keys its installer enrolled.
class tst_EmulatorInstallationOnDevice : public QObject
{
    Q_OBJECT

private slots:
    void everyDeviceShowsItsBoardsAndLoops();
};

void tst_EmulatorInstallationOnDevice::everyDeviceShowsItsBoardsAndLoops()
{
    WindowOnDevice w;
    EmulatorInstallation::AddTo(w.emulator, devicePassword.toLatin1(), journalRecords);
    w.Open();
    for (quint16 address : {consoleAddress, firePanelAddress, smallFirePanelAddress, k35Address})
        QVERIFY(w.Found(address));
    MainWindow& window = w.f.window;
    const auto check = [&window](const QString& name, const LoopsShown& expected) {
        const LoopsShown shown = ShownLoops(window);
        const QString seen = QString("%1: %2 / %3, %4 rows, %5 in use")
                                 .arg(name, shown.mainBoard, shown.expansion).arg(shown.rows).arg(shown.inUse);
        QVERIFY2(shown.mainBoard == expected.mainBoard && shown.expansion == expected.expansion && shown.rows == expected.rows
                     && shown.inUse == expected.inUse,
                 qPrintable(seen));
    };

    ShowTab(window, "Шлейфы");
    QVERIFY(w.ConnectTo(firePanelAddress));
    check("fire panel", {"К70/6", "ЗВ-К70/8", 14, 13});
    QVERIFY(w.ConnectTo(smallFirePanelAddress));
    check("small fire panel", {"К70/8", "Не используется", 8, 7});
    QVERIFY(w.ConnectTo(k35Address));
    check("K35", {"К35/10", QString(), 10, 8});
    QVERIFY(w.ConnectTo(consoleAddress));
    ShowTab(window, "Адресация");
    auto* table = WindowChild<QWidget>(window, "addressTab")->findChild<QComboBox*>("devCmBx");
    QCOMPARE(Items(table), QStringList({"Прибор не выбран", "Прибор 3", "Прибор 4"}));
    ShowTab(window, "Шлейфы");
    auto* devices = WindowChild<QComboBox>(window, "zoneDevCmBx");
    devices->setCurrentText("Прибор 3");
    check("console's device 3", {"К70/6", "ЗВ-К70/8", 14, 13});
    devices->setCurrentText("Прибор 4");
    check("console's device 4", {"К70/8", "Не используется", 8, 7});
    devices->setCurrentText("Прибор 3");
    check("console's device 3 again", {"К70/6", "ЗВ-К70/8", 14, 13});

    ShowTab(window, "Ключи");
    Choose(WindowChild<QWidget>(window, "keyLine")->findChild<QComboBox*>("devCmBx"), "Прибор 4");
    auto* keys = WindowChild<QTableWidget>(window, "keyTableWidget");
    const QList<EmulatorInstallation::ConsoleKey>& enrolled = EmulatorInstallation::consoleKeys;
    for (int r = 0; r <= enrolled.size(); ++r) {
        const QString code = keys->item(r, keyCodeColumn)->text();
        const QString where = QString("row %1: %2").arg(r + 1).arg(code);
        QVERIFY2(!keys->isRowHidden(r) && (code == KeySettings::NoKeyText()) == (r == enrolled.size()), qPrintable(where));
        if (r < enrolled.size())
            QVERIFY2(keys->findChild<QCheckBox*>(QString("chBxT%1").arg(r))->isChecked() == enrolled[r].reset
                         && keys->findChild<QCheckBox*>(QString("chBxS%1").arg(r))->isChecked() == enrolled[r].soundOff,
                     qPrintable(where));
    }
}

PROGRAM_WINDOW_TEST_MAIN(tst_EmulatorInstallationOnDevice)
#include "tst_EmulatorInstallationOnDevice.moc"
