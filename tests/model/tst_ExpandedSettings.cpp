/*
 * Checks the defaults of a new ExpandedSettings record and how its setters treat values at and
 * beyond their limits. The setter test is table-driven: each row names a field, a value to write
 * and the value expected back, and Qt Test runs the test once per row. The field name is turned
 * into a pair of functions, so one test body serves setters of different integer widths. A row
 * works only if its name is a key of that lookup.
 */
#include "model/ExpandedSettings.h"

#include <QTest>

#include <functional>

class tst_ExpandedSettings : public QObject
{
    Q_OBJECT

private:
    // Widens both directions to quint32, so fields of 8, 16 and 32 bits can share one table column
    // type.
    struct Accessor
    {
        std::function<void(ExpandedSettings &, quint32)> set;
        std::function<quint32(const ExpandedSettings &)> get;
    };

    // The map is built once and then only read. An unknown name yields an Accessor with two empty
    // std::function objects, and calling one throws std::bad_function_call. The casts to quint16
    // and quint8 cut a value before the setter sees it, so 65536 would arrive as 0; 65535 is the
    // largest useful input for a 16-bit field.
    static Accessor Field(const QString &name)
    {
        static const QMap<QString, Accessor> fields{
            {"szu", {[](ExpandedSettings &s, quint32 v) { s.SetSzuTime(quint16(v)); },
                     [](const ExpandedSettings &s) { return quint32(s.GetSzuTime()); }}},
            {"sysLed", {[](ExpandedSettings &s, quint32 v) { s.SetSysLedPercent(quint16(v)); },
                        [](const ExpandedSettings &s) { return quint32(s.GetSysLedPercent()); }}},
            {"zoneLed", {[](ExpandedSettings &s, quint32 v) { s.SetZoneLedPercent(quint16(v)); },
                         [](const ExpandedSettings &s) { return quint32(s.GetZoneLedPercent()); }}},
            {"repeats", {[](ExpandedSettings &s, quint32 v) { s.SetCidRepeatCount(quint16(v)); },
                         [](const ExpandedSettings &s) { return quint32(s.cidRepeatCount); }}},
            {"gsmTech", {[](ExpandedSettings &s, quint32 v) { s.SetGsmTech(v); },
                         [](const ExpandedSettings &s) { return s.GetGsmTech(); }}},
            {"ledMode", {[](ExpandedSettings &s, quint32 v) { s.SetLedMode(quint8(v)); },
                         [](const ExpandedSettings &s) { return quint32(s.GetLedMode()); }}},
        };
        return fields.value(name);
    }

private slots:
    void newRecordDefaults()
    {
        const ExpandedSettings settings;
        QCOMPARE(settings.GetSzuTime(), quint16(0));
        QCOMPARE(settings.GetSysLedPercent(), quint16(100));
        QCOMPARE(settings.GetZoneLedPercent(), quint16(100));
        QCOMPARE(settings.GetGsmTech(), quint32(0));
        QCOMPARE(settings.cidRepeatCount, quint16(2));
        QCOMPARE(settings.cidAccount, quint16(0));
        // Compares the raw array as bytes with an explicit length, since zero bytes would end a
        // plain C string at once.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(settings.reservePcnIp), 4), QByteArray(4, '\0'));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(settings.tarkeshId), 20), QByteArray(20, '\0'));
    }

    // Some limits clamp to the bound, others fall back to a fixed value.
    void setters_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<quint32>("value");
        QTest::addColumn<quint32>("stored");
        QTest::newRow("buzzer 0") << "szu" << 0u << 0u;
        QTest::newRow("buzzer 65000") << "szu" << 65000u << 65000u;
        QTest::newRow("buzzer 65001 falls back to 0") << "szu" << 65001u << 0u;
        QTest::newRow("buzzer 65535 falls back to 0") << "szu" << 65535u << 0u;
        QTest::newRow("system led 0 falls back to 100") << "sysLed" << 0u << 100u;
        QTest::newRow("system led 24 falls back to 100") << "sysLed" << 24u << 100u;
        QTest::newRow("system led 25") << "sysLed" << 25u << 25u;
        QTest::newRow("system led 100") << "sysLed" << 100u << 100u;
        QTest::newRow("system led 101 falls back to 100") << "sysLed" << 101u << 100u;
        QTest::newRow("loop led 24 falls back to 100") << "zoneLed" << 24u << 100u;
        QTest::newRow("loop led 60") << "zoneLed" << 60u << 60u;
        QTest::newRow("loop led 101 falls back to 100") << "zoneLed" << 101u << 100u;
        QTest::newRow("repeats 0 clamps to 2") << "repeats" << 0u << 2u;
        QTest::newRow("repeats 1 clamps to 2") << "repeats" << 1u << 2u;
        QTest::newRow("repeats 2") << "repeats" << 2u << 2u;
        QTest::newRow("repeats 15") << "repeats" << 15u << 15u;
        QTest::newRow("repeats 16 clamps to 15") << "repeats" << 16u << 15u;
        // Read as a signed 16-bit number, 65535 would be -1 and clamp to 2 instead of 15.
        QTest::newRow("repeats 65535 clamps to 15") << "repeats" << 65535u << 15u;
        QTest::newRow("gsm technology unchecked") << "gsmTech" << 7u << 7u;
        // Needs all 32 bits: a 16-bit step on the way would leave 0x5678.
        QTest::newRow("gsm technology wide") << "gsmTech" << 0x12345678u << 0x12345678u;
        QTest::newRow("zone indication stored") << "ledMode" << 3u << 3u;
    }

    void setters()
    {
        QFETCH(QString, field);
        QFETCH(quint32, value);
        QFETCH(quint32, stored);
        ExpandedSettings settings;
        const Accessor accessor = Field(field);
        accessor.set(settings, value);
        QCOMPARE(accessor.get(settings), stored);
    }
};

QTEST_APPLESS_MAIN(tst_ExpandedSettings)
#include "tst_ExpandedSettings.moc"
