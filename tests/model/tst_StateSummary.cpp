/*
 * Checks the figures summed up from a device's state. For panels, a deviceState is filled from raw
 * blocks, combined with loop modes and the device type, and reduced to six counts. For consoles, a
 * block of 16-bit counters becomes captioned lines, with -1 as the value when there is no data.
 * Both tests are table-driven, and the rows differ mainly in device type, which decides which
 * inputs count.
 */
#include "model/StateSummary.h"
#include "model/deviceConfiguration.h"
#include "model/deviceState.h"

#include <QTest>

namespace {

// Three little-endian bytes of a 24-bit loop set and the unread fourth.
QByteArray Set(quint32 bits)
{
    // The char conversion keeps the low eight bits of each shifted value, so 0x000301 becomes 01
    // 03 00 and the zero byte.
    return QByteArray(1, char(bits)) + char(bits >> 8) + char(bits >> 16) + char(0);
}

// The long state block with the triggered loops at its end.
QByteArray StateBlock(quint32 triggered)
{
    // The triggered set sits at offset 36, behind zeros that keep the rest of the state quiet.
    return QByteArray(36, '\0') + Set(triggered);
}

// Security loops, which take every mode.
QVector<ZoneSettings> Loops(const QVector<int> &modes)
{
    QVector<ZoneSettings> loops;
    for (int i = 0; i < deviceConfiguration::loopCount; ++i) {
        loops.append(ZoneSettings(ZoneSettings::KindSecurity, i));
        // value(i) gives 0 past the end of the list, so a row may name fewer modes than there are
        // loops, or none.
        loops.last().SetMode(modes.value(i));
    }
    return loops;
}

}

class tst_StateSummary : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus _data and runs it once per row added
    // there.
    void countPanel_data();
    void countPanel();
    void consoleLines_data();
    void consoleLines();
};

void tst_StateSummary::countPanel_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVector<int>>("modes");
    QTest::addColumn<quint32>("triggered");
    QTest::addColumn<quint32>("guarded");
    QTest::addColumn<QByteArray>("callMasks");
    QTest::addColumn<QByteArray>("loopStates");
    // guard areas, alarms, calls, malfunctions, one sensor, two sensors
    QTest::addColumn<QVector<int>>("counts");

    // Loop i takes modes[i]. Guard 0x3F covers loops 0 to 5, so loops 6 and 7, triggered in modes
    // 3 and 4, add nothing; the next row has just those two triggered to show it.
    const QVector<int> modes{3, 6, 7, 4, 5, 8, 3, 4};
    QTest::newRow("alarm and call modes, triggered and on guard")
        << int(deviceConfiguration::SecurityPanel) << modes << 0xFFu << 0x3Fu << QByteArray() << QByteArray()
        << QVector<int>{0, 3, 2, 0, 0, 0};
    QTest::newRow("triggered but off guard")
        << int(deviceConfiguration::SecurityPanel) << modes << 0xC0u << 0x00u << QByteArray() << QByteArray()
        << QVector<int>{0, 0, 0, 0, 0, 0};
    QTest::newRow("on guard but quiet")
        << int(deviceConfiguration::SecurityPanel) << modes << 0x00u << 0xFFu << QByteArray() << QByteArray()
        << QVector<int>{0, 0, 0, 0, 0, 0};

    // 0x800000 is bit 23, the loop numbered 24. The two rows using it differ in device type alone,
    // so the differing alarm count comes from how many loops that type has.
    QVector<int> lastLoop(deviceConfiguration::loopCount, 0);
    lastLoop.last() = 3;
    QTest::newRow("loop 24 of a panel")
        << int(deviceConfiguration::SecurityPanel) << lastLoop << 0x800000u << 0x800000u << QByteArray() << QByteArray()
        << QVector<int>{0, 1, 0, 0, 0, 0};
    QTest::newRow("loop 24 is past the K35's loops")
        << int(deviceConfiguration::K35Panel) << lastLoop << 0x800000u << 0x800000u << QByteArray() << QByteArray()
        << QVector<int>{0, 0, 0, 0, 0, 0};

    // Calls are the set bits over both masks: 0x000301 has three (0, 8 and 9) and 0x800000 has
    // one, giving 4.
    QTest::newRow("call masks and guard areas")
        << int(deviceConfiguration::K35Panel) << QVector<int>() << 0u << 0u << Set(0x000301) + Set(0x800000)
        << QByteArray() << QVector<int>{0, 0, 4, 0, 0, 0};
    // Under the low three bits 0x0A counts like 0x02 and 0x0C like 0x04; comparing whole bytes
    // would miss both.
    QTest::newRow("loop states by their low three bits")
        << int(deviceConfiguration::FirePanel) << QVector<int>() << 0u << 0u << QByteArray()
        << QByteArray::fromHex("0203040505010A0C0F00") << QVector<int>{0, 0, 0, 3, 2, 2};
}

void tst_StateSummary::countPanel()
{
    QFETCH(int, type);
    QFETCH(QVector<int>, modes);
    QFETCH(quint32, triggered);
    QFETCH(quint32, guarded);
    QFETCH(QByteArray, callMasks);
    QFETCH(QByteArray, loopStates);
    QFETCH(QVector<int>, counts);

    deviceState state;
    state.ParseStateBlock(StateBlock(triggered));
    // The guard block consists of two sets; the second stays empty in all rows.
    state.ParseGuardMasks(Set(guarded) + Set(0));
    // Rows without call masks skip the parse, leaving the state as it was built.
    if (!callMasks.isEmpty())
        state.ParseCallMasks(callMasks);
    state.SetLoopStates(loopStates);
    const StateSummary::PanelCounts got = StateSummary::CountPanel(state, Loops(modes), type);
    // The order must match the counts column: guard areas, alarms, calls, malfunctions, one
    // sensor, two sensors.
    const QVector<int> gotCounts{got.guardAreas, got.alarms, got.calls, got.malfunctions, got.oneSensor, got.twoSensors};
    QCOMPARE(gotCounts, counts);
}

void tst_StateSummary::consoleLines_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QStringList>("texts");

    QByteArray counters;
    // Counter i holds i + 1, low byte first. The ninth also has a high byte of 1, so it reads 9 +
    // 256 = 265 and would show as 9 if one byte were used.
    for (int i = 0; i < StateSummary::consoleStateMinBytes / 2; ++i)
        counters += char(i + 1) + QByteArray(1, i == 8 ? 1 : 0);
    QTest::newRow("fire console")
        << int(deviceConfiguration::FireConsole) << counters
        << QStringList{"Пуск: 1", "Пожар: 2", "Внимание: 3", "Неисправность: 4", "Отключение: 5",
                       "Подключено приборов: 6", "Приборов сконфигурировано: 7", "Подключено ПИУ: 8",
                       "ПИУ сконфигурировано: 265"};
    // Lines do not follow counter order here: guard shows counter 1 after alarm shows counter 2,
    // and counters 3, 4 and 9 appear nowhere. The three blank lines still take their places, so
    // there are nine lines.
    QTest::newRow("security console: three labels empty, guard from the first counter")
        << int(deviceConfiguration::SecurityConsole) << counters
        << QStringList{"", "", "", "Тревога: 2", "Охрана: 1", "Неисправность: 5", "Отключение: 6",
                       "Подключено приборов: 7", "Приборов сконфигурировано: 8"};
    QTest::newRow("fire console waiting")
        << int(deviceConfiguration::FireConsole) << QByteArray()
        << QStringList{"Пуск: -1", "Пожар: -1", "Внимание: -1", "Неисправность: -1", "Отключение: -1",
                       "Подключено приборов: -1", "Приборов сконфигурировано: -1", "Подключено ПИУ: -1",
                       "ПИУ сконфигурировано: -1"};
    QTest::newRow("combined console") << int(deviceConfiguration::CombinedConsole) << counters << QStringList();
    QTest::newRow("panel") << int(deviceConfiguration::FirePanel) << counters << QStringList();
}

void tst_StateSummary::consoleLines()
{
    QFETCH(int, type);
    QFETCH(QByteArray, data);
    QFETCH(QStringList, texts);

    QStringList got;
    // An empty array stands for "no data yet" and is passed as a null pointer. A line without
    // caption is reduced to empty text, so its value is not compared.
    for (const StateSummary::ConsoleLine &line : StateSummary::ConsoleLines(type, data.isEmpty() ? nullptr : &data))
        got << (line.caption.isEmpty() ? QString() : line.caption + QString::number(line.value));
    QCOMPARE(got, texts);
}

QTEST_APPLESS_MAIN(tst_StateSummary)
#include "tst_StateSummary.moc"
