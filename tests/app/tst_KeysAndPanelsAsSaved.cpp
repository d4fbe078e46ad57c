#include "SavedAndOpened.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTableWidget>

// After a key deleted on the key table, the keys tab shows what a second window as the program
// starts it shows on the file the first one saved.
class tst_KeysAndPanelsAsSaved : public QObject
{
    Q_OBJECT

private slots:
    void keyFlagsGoWithADeletedKey_data();
    void keyFlagsGoWithADeletedKey();
};

namespace
{
constexpr int firePanel = deviceConfiguration::FirePanel;
constexpr int fireConsole = deviceConfiguration::FireConsole;
constexpr int codeColumn = 6;
constexpr quint8 resetFlag = 7;
constexpr quint8 soundFlag = 6;

// Key-table rows 1 and 2 hold a key each with both flags set.
systemConfiguration KeyedTable()
{
    systemConfiguration configuration;
    KeySettings& keys = *configuration.GetKeySettings();
    for (quint16 row : {0, 1}) {
        keys.SetKeyTableItem(QByteArray::fromHex("011020304050") + char(row + 1), row);
        keys.SetKeyTableFlag(row, resetFlag, true);
        keys.SetKeyTableFlag(row, soundFlag, true);
    }
    return configuration;
}

QCheckBox* FlagBox(MainWindow& window, const QString& name)
{
    return window.findChild<QTableWidget*>("keyTableWidget")->findChild<QCheckBox*>(name);
}

}  // namespace

void tst_KeysAndPanelsAsSaved::keyFlagsGoWithADeletedKey_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<int>>("deleted");
    QTest::newRow("fire panel, the current key") << firePanel << "delKeyBtn" << QList<int>{0};
    QTest::newRow("fire panel, every key") << firePanel << "delAllKeyBtn" << QList<int>{0, 1};
    QTest::newRow("fire console, the current key") << fireConsole << "delKeyBtn" << QList<int>{0};
    QTest::newRow("fire console, every key") << fireConsole << "delAllKeyBtn" << QList<int>{0, 1};
}

// A deleted key takes its reset and sound flags with it, on its row's boxes as in the table; a code
// entered on the row then shows the flags it is written with.
void tst_KeysAndPanelsAsSaved::keyFlagsGoWithADeletedKey()
{
    QFETCH(int, type);
    QFETCH(QString, button);
    QFETCH(QList<int>, deleted);
    ProgramWindow p;
    StartOn(p, type, KeyedTable());
    MainWindow& window = p.window;
    ShowTab(window, "Ключи");
    auto* table = window.findChild<QTableWidget*>("keyTableWidget");
    QVERIFY(FlagBox(window, "chBxT0")->isChecked() && FlagBox(window, "chBxS1")->isChecked());

    table->setCurrentCell(0, codeColumn);
    window.findChild<QPushButton*>(button)->click();
    for (int row : {0, 1}) {
        const bool kept = !deleted.contains(row);
        QCOMPARE(FlagBox(window, QString("chBxT%1").arg(row))->isChecked(), kept);
        QCOMPARE(FlagBox(window, QString("chBxS%1").arg(row))->isChecked(), kept);
    }
    table->setCurrentCell(0, codeColumn);
    window.findChild<QLineEdit*>("keyTxtBx")->setText("01 77 66 55 44 33 22");
    window.findChild<QPushButton*>("setKeyBtn")->click();
    QCOMPARE(table->item(0, codeColumn)->text(), QString("01 77 66 55 44 33 22"));

    ProgramWindow fresh;
    QCOMPARE(SaveAndOpen(p, fresh, type), QStringList{"Сохранение завершено / Конфигурация успешно сохранена."});
    const KeySettings& saved = *fresh.window.Configuration().GetKeySettings();
    QVERIFY(!saved.GetKeyTableFlag(0, resetFlag) && !saved.GetKeyTableFlag(0, soundFlag));
    ShowTab(fresh.window, "Ключи");
    for (const char* box : {"chBxT0", "chBxS0", "chBxT1", "chBxS1"})
        QVERIFY2(FlagBox(window, box)->isChecked() == FlagBox(fresh.window, box)->isChecked(), box);
}

PROGRAM_WINDOW_TEST_MAIN(tst_KeysAndPanelsAsSaved)
#include "tst_KeysAndPanelsAsSaved.moc"
