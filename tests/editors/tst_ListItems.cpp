/*
 * Checks the list-entry helpers twice over: as plain text, reading a number back out of an entry,
 * and on a real combo box that is refilled from one set of entries to another. QtTest pairs a data
 * function with the test of the same name and runs that test once per row, so a new case is
 * normally just a new row. The refill rows serve two tests, one for the call that picks the
 * placeholder itself and one for the call that works from a record held by the caller. Nothing is
 * shared between rows, since a box is built afresh in the test body.
 */
#include "editors/ListItems.h"

#include <QSignalSpy>
#include <QTest>

class tst_ListItems : public QObject
{
    Q_OBJECT

private slots:
    // An entry reads back the number it was made with; a placeholder or another list's entry reads 0.
    void number_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");

        // Item is given a zero-based slot and Numbered the shown number itself, so slot 11 reads
        // back as 12 here while zone 24 in the next row stays 24.
        QTest::newRow("device entry") << ListItems::devicePrefix << ListItems::Item(ListItems::devicePrefix, 11) << 12;
        QTest::newRow("zone entry") << ListItems::zonePrefix << ListItems::Numbered(ListItems::zonePrefix, 24) << 24;
        QTest::newRow("device not chosen") << ListItems::devicePrefix << ListItems::deviceNotChosen << 0;
        QTest::newRow("no devices") << ListItems::devicePrefix << ListItems::noDevices << 0;
        QTest::newRow("not chosen") << ListItems::devicePrefix << ListItems::notChosen << 0;
        // A valid number behind the wrong prefix must not count: zone 3 read as a device gives 0.
        QTest::newRow("other list's entry") << ListItems::devicePrefix << ListItems::Numbered(ListItems::zonePrefix, 3) << 0;
        QTest::newRow("direction not chosen") << ListItems::directionPrefix << QString("Направление не выбрано") << 0;
    }

    void number()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, text);
        // QTEST compares with the row's "number" column directly, which is why that column is not
        // fetched above.
        QTEST(ListItems::Number(prefix, text), "number");
    }

    // A list shows the wanted entries behind its placeholder in their order, whatever it listed
    // before; the chosen entry stays chosen, and one that goes leaves the placeholder chosen without
    // a neighbour shown in passing.
    void show_data()
    {
        QTest::addColumn<QStringList>("before");
        // Index in the old box, where 0 is the placeholder and -1 means that nothing is current.
        QTest::addColumn<int>("chosen");
        // Holds real entries only, while "before" and "after" include the placeholder at index 0.
        QTest::addColumn<QStringList>("wanted");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("shown");

        const QString none = ListItems::noDevices;
        const QString unchosen = ListItems::notChosen;
        const auto devices = [](std::initializer_list<int> numbers) {
            QStringList texts;
            for (int n : numbers)
                texts << ListItems::Numbered(ListItems::devicePrefix, n);
            return texts;
        };

        QTest::newRow("empty box") << QStringList() << -1 << devices({1, 2})
                                   << QStringList{unchosen} + devices({1, 2}) << unchosen;
        QTest::newRow("empty box, nothing wanted") << QStringList() << -1 << QStringList() << QStringList{none} << none;
        QTest::newRow("same set") << QStringList{unchosen} + devices({1, 2, 3}) << 2 << devices({1, 2, 3})
                                  << QStringList{unchosen} + devices({1, 2, 3}) << devices({2})[0];
        // Device 7 moves from index 2 to index 4, so the choice has to follow the text and not the
        // index.
        QTest::newRow("insertions in the middle") << QStringList{unchosen} + devices({1, 7}) << 2 << devices({1, 3, 5, 7})
                                                  << QStringList{unchosen} + devices({1, 3, 5, 7}) << devices({7})[0];
        QTest::newRow("removals") << QStringList{unchosen} + devices({1, 3, 5, 7}) << 1 << devices({1, 7})
                                  << QStringList{unchosen} + devices({1, 7}) << devices({1})[0];
        // Index 2 is device 3, which is not wanted any more, so the choice falls back to the
        // placeholder and not to device 5, which takes its place.
        QTest::newRow("chosen goes") << QStringList{unchosen} + devices({1, 3, 5}) << 2 << devices({1, 5})
                                     << QStringList{unchosen} + devices({1, 5}) << unchosen;
        QTest::newRow("last entry goes") << QStringList{unchosen} + devices({4}) << 1 << QStringList()
                                         << QStringList{none} << none;
        QTest::newRow("set with gaps") << QStringList{none} << 0 << devices({2, 9, 30})
                                       << QStringList{unchosen} + devices({2, 9, 30}) << unchosen;
        QTest::newRow("reordered, chosen first") << QStringList{unchosen} + devices({7, 3, 1}) << 1 << devices({1, 3, 7})
                                                 << QStringList{unchosen} + devices({1, 3, 7}) << devices({7})[0];
        QTest::newRow("reordered, chosen last") << QStringList{unchosen} + devices({7, 3, 1}) << 3 << devices({1, 3, 7})
                                                << QStringList{unchosen} + devices({1, 3, 7}) << devices({1})[0];
        // Index 3 is the second copy of device 3. One copy survives, and the choice must land on
        // it.
        QTest::newRow("entry listed twice") << QStringList{unchosen} + devices({3, 5, 3}) << 3 << devices({3, 5})
                                            << QStringList{unchosen} + devices({3, 5}) << devices({3})[0];
        QTest::newRow("another device's entries") << QStringList{unchosen} + devices({2, 4, 6}) << 0 << devices({1, 3})
                                                  << QStringList{unchosen} + devices({1, 3}) << unchosen;
    }

    void show()
    {
        QFETCH(QStringList, before);
        QFETCH(int, chosen);
        QFETCH(QStringList, wanted);
        QFETCH(QStringList, after);
        QFETCH(QString, shown);

        QComboBox box;
        box.addItems(before);
        box.setCurrentIndex(chosen);
        const QString chosenText = box.currentText();
        // Created after the box is filled, so it records just the changes that Show causes.
        QSignalSpy texts(&box, &QComboBox::currentTextChanged);

        ListItems::Show(&box, ListItems::Placeholder(ListItems::noDevices, ListItems::notChosen), wanted);

        QStringList listed;
        for (int i = 0; i < box.count(); ++i)
            listed << box.itemText(i);
        QCOMPARE(listed, after);
        QCOMPARE(box.currentText(), shown);
        for (const QList<QVariant>& text : qAsConst(texts)) {
            const QString passing = text.at(0).toString();
            QVERIFY2(passing == chosenText || passing == ListItems::notChosen || passing == ListItems::noDevices
                         || passing == shown,
                     qPrintable("shown in passing: " + passing));
        }
    }

    // The same cases, worked out on what the caller keeps of the box: the box behind its first
    // entry and the record both read the wanted entries afterwards.
    void showListed_data() { show_data(); }

    void showListed()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, wanted);
        if (before.isEmpty())
            QSKIP("the caller's record describes entries behind a first one");

        QComboBox box;
        box.addItems(before);
        // The record leaves out the first entry, so listed[i] corresponds to box index i + 1.
        QStringList listed = before.mid(1);

        ListItems::ShowListed(&box, listed, wanted);

        QStringList entries;
        for (int i = 1; i < box.count(); ++i)
            entries << box.itemText(i);
        QCOMPARE(entries, wanted);
        QCOMPARE(listed, wanted);
        // ShowListed leaves index 0 alone, even when nothing is wanted; swapping the placeholder
        // is left to Show.
        QCOMPARE(box.itemText(0), before.first());
    }
};

QTEST_MAIN(tst_ListItems)
#include "tst_ListItems.moc"
