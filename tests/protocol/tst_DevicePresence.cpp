/*
 * Checks DevicePresence without sockets or a real clock: answers are fed in through Take, and time
 * passes through Tick. The table tests cover the scan's path over the addresses and what a
 * sequence of answers reports, each report turned into text so that a row reads as a list of
 * strings. The others follow one object through a longer life: slots filling up, devices lost and
 * heard again, and a reset. Within a test the order of calls matters, as each answer is judged
 * against the devices already registered.
 */
#include "protocol/DevicePresence.h"

#include <QTest>

namespace {

using Addresses = QList<int>;

constexpr int tickMs = 1000;
constexpr quint16 idOnly = DevicePresence::allIdDevices;

QByteArray Id(char tag)
{
    return QByteArray(DevicePresence::idSize, tag);
}

// Freed addresses come first, then the new one, as in "repeated 31, found 7". A negative found
// means no new device, so an answer that changes nothing gives an empty string.
QString Describe(const DevicePresence::Registration &registration)
{
    QStringList parts;
    for (const quint16 address : registration.repeated)
        parts << QStringLiteral("repeated %1").arg(address);
    if (registration.found >= 0)
        parts << QStringLiteral("found %1").arg(registration.found);
    return parts.join(QStringLiteral(", "));
}

// One answer: the address it came from (0xFFFF: by ID), the ID it carried and whether it carried
// its version.
struct Heard
{
    quint16 address;
    // Zero stands for an answer without an ID and is passed to Take as an empty array.
    char id;
    bool version;
};

}

// Lets QTest keep the list in a data column; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(QList<Heard>)

class tst_DevicePresence : public QObject
{
    Q_OBJECT

private slots:
    void scanOrder_data()
    {
        QTest::addColumn<Addresses>("configured");
        QTest::addColumn<int>("from");
        QTest::addColumn<Addresses>("order");

        // From 29 the scan goes to 30, the last bus address, skips the unmarked slots from 31 to
        // 39, visits 40 and 45, then calls by ID and wraps to 0.
        QTest::newRow("slots 40 and 45") << Addresses{40, 45} << 29 << Addresses{30, 40, 45, idOnly, 0, 1};
        QTest::newRow("no slot") << Addresses{} << 29 << Addresses{30, idOnly, 0};
        QTest::newRow("first and last slot") << Addresses{31, 254} << 30 << Addresses{31, 254, idOnly, 0};
        // A bus address's mark changes nothing: every bus address is polled anyway.
        QTest::newRow("bus address marked") << Addresses{5} << 3 << Addresses{4, 5, 6};
        // Slot 35 is not marked, yet the scan goes on from it to the next marked one.
        QTest::newRow("from a slot the scan was sent to") << Addresses{40} << 35 << Addresses{40, idOnly, 0};
    }

    // The scan polls every bus address, then the configured slots in ascending order, then calls
    // every device known by its ID, and starts over.
    void scanOrder()
    {
        QFETCH(Addresses, configured);
        QFETCH(int, from);
        QFETCH(Addresses, order);
        DevicePresence presence;
        for (const int address : configured)
            presence.SetConfigured(quint16(address), true);

        Addresses visited;
        quint16 address = quint16(from);
        // Each address returned is the starting point of the next step.
        for (int i = 0; i < order.size(); ++i)
            visited << (address = presence.NextScanAddress(address));
        QCOMPARE(visited, order);
    }

    void registration_data()
    {
        QTest::addColumn<QList<Heard>>("heard");
        QTest::addColumn<QStringList>("reports");

        QTest::newRow("bus device") << QList<Heard>{{7, 0, true}, {7, 0, true}} << QStringList{"found 7", ""};
        QTest::newRow("a slot address is not registered") << QList<Heard>{{40, 'A', true}} << QStringList{""};
        QTest::newRow("ID-only device takes the first slot, once")
            << QList<Heard>{{idOnly, 'A', true}, {idOnly, 'A', true}, {idOnly, 'B', true}}
            << QStringList{"found 31", "", "found 32"};
        QTest::newRow("ID-only device without its version") << QList<Heard>{{idOnly, 'A', false}} << QStringList{""};
        QTest::newRow("ID-only device without its ID") << QList<Heard>{{idOnly, 0, true}} << QStringList{""};
        // The ID ties the two answers together: A first gets slot 31, then answers at bus address
        // 7, so 31 is freed and 7 is found.
        QTest::newRow("slot device heard at a bus address")
            << QList<Heard>{{idOnly, 'A', true}, {7, 'A', true}} << QStringList{"found 31", "repeated 31, found 7"};
        QTest::newRow("bus device heard by its ID")
            << QList<Heard>{{3, 'A', true}, {idOnly, 'A', true}} << QStringList{"found 3", "repeated 3, found 31"};
        // The second answer reports nothing but adds the ID to address 3; without it the third
        // could not free that address.
        QTest::newRow("a bus device's ID comes later")
            << QList<Heard>{{3, 0, true}, {3, 'A', true}, {idOnly, 'A', true}} << QStringList{"found 3", "", "repeated 3, found 31"};
    }

    // How answers register their senders and free addresses whose device shows up elsewhere.
    void registration()
    {
        QFETCH(QList<Heard>, heard);
        QFETCH(QStringList, reports);
        DevicePresence presence;
        QStringList made;
        for (const Heard &answer : heard)
            made << Describe(presence.Take(answer.address, answer.id ? Id(answer.id) : QByteArray(), answer.version));
        QCOMPARE(made, reports);
    }

    void slotsRunOut()
    {
        DevicePresence presence;
        for (int slot = DevicePresence::firstSlot; slot <= DevicePresence::lastSlot; ++slot) {
            // The padded slot number makes each ID different and of full length, so no device is
            // taken for an earlier one.
            const QByteArray id = QByteArray::number(slot).leftJustified(DevicePresence::idSize, '-');
            QCOMPARE(presence.Take(idOnly, id, true).found, slot);
        }
        QCOMPARE(presence.Take(idOnly, Id('Z'), true).found, -1);
        QVERIFY(!presence.IsPresent(0));
    }

    // A lost ID-only device that answers again gets its slot back; a new one takes the first slot
    // without a present device.
    void lostSlotsAreTakenAgain()
    {
        DevicePresence presence;
        QCOMPARE(presence.Take(idOnly, Id('A'), true).found, 31);
        QCOMPARE(presence.Take(idOnly, Id('B'), true).found, 32);
        QCOMPARE(presence.Take(idOnly, Id('C'), true).found, 33);
        // Only address 32 is refreshed, so the devices at 31 and 33 run out on the last tick.
        for (int tick = 0; tick < DevicePresence::onlineTimeMs / tickMs; ++tick) {
            presence.Refresh(32);
            presence.Tick(tickMs);
        }
        QVERIFY(!presence.IsPresent(31));
        QVERIFY(!presence.IsPresent(33));
        // C gets its old slot 33 although 31 is free and lower; D, which is new, then gets 31.
        QCOMPARE(presence.Take(idOnly, Id('C'), true).found, 33);
        QCOMPARE(presence.Take(idOnly, Id('D'), true).found, 31);
        // In the order the devices were found, not by address: 32 never left, 33 and 31 were added
        // again behind it.
        QCOMPARE(presence.Found(), (QList<quint16>{32, 33, 31}));
    }

    // A device stays online for 24 to 25 s after its last answer and is reported lost once.
    void onlineTime()
    {
        DevicePresence presence;
        presence.Take(5, Id('A'), true);
        presence.Take(6, QByteArray(), true);
        // Starting at 1 leaves the loop one tick short of the online time; the tick after it is
        // the one that loses address 6.
        for (int tick = 1; tick < DevicePresence::onlineTimeMs / tickMs; ++tick) {
            // Address 5 is reached through its ID, though it is registered at a bus address.
            // Address 6 gave no ID and is never refreshed.
            presence.RefreshSender(idOnly, Id('A'));
            QCOMPARE(presence.Tick(tickMs), QList<quint16>());
        }
        QCOMPARE(presence.Tick(tickMs), QList<quint16>{6});
        QVERIFY(!presence.IsPresent(6));
        QCOMPARE(presence.Found(), QList<quint16>{5});
        QCOMPARE(presence.Tick(tickMs), QList<quint16>());
        // Three ticks have passed since the last refresh: the loop's last one and the two after
        // it.
        QCOMPARE(presence.OnlineTime(5), DevicePresence::onlineTimeMs - 3 * tickMs);

        // Heard again: found anew.
        QCOMPARE(presence.Take(6, QByteArray(), true).found, 6);
        QCOMPARE(presence.Found(), (QList<quint16>{5, 6}));
    }

    void resetKeepsConfiguredMarks()
    {
        DevicePresence presence;
        presence.Take(idOnly, Id('A'), true);
        presence.SetConfigured(31, true);
        // 300 lies beyond the last slot, so its mark is not kept.
        presence.SetConfigured(300, true);
        presence.Reset();
        QVERIFY(!presence.IsPresent(31));
        QCOMPARE(presence.Id(31), QByteArray());
        QCOMPARE(presence.Found(), QList<quint16>());
        QVERIFY(presence.IsConfigured(31));
        QVERIFY(!presence.IsConfigured(300));
        presence.ClearConfigured();
        QVERIFY(!presence.IsConfigured(31));
    }
};

QTEST_APPLESS_MAIN(tst_DevicePresence)
#include "tst_DevicePresence.moc"
