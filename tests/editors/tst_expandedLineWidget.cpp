/*
 * Drives the line settings page and its SMS rows through their child controls, found by object
 * name, and checks what reaches the settings records. The page tests fill a Page's records, call
 * Bind, then operate controls and read the same records back. The row tests use a bare smsWidget
 * bound straight to an SmsSettings. Nothing is shared between tests, because each builds its own
 * records and widgets on the stack.
 */
#include "editors/expandedLineWidget.h"
#include "editors/smsWidget.h"
#include "model/ExpandedSettings.h"
#include "model/NetworkSettings.h"
#include "model/deviceConfiguration.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

namespace {

// Member order matters: the records come before the page that is given their addresses, so they
// are destroyed after it, and the spy comes last because it is built from the page.
struct Page
{
    NetworkSettings network;
    ExpandedSettings expanded;
    SmsSettings sms;
    expandedLineWidget page;
    QSignalSpy messages{&page, &expandedLineWidget::MessageRequest};

    // The defaults serve tests that care only about the type. Records whose first display is
    // checked are filled before this call.
    void Bind(int type, ushort version = 202, uint build = 87101730)
    {
        page.SetConfiguration(&network, &expanded, &sms, type, version, build);
    }

    // findChild gives null when no child has both this name and this type, and callers dereference
    // the result directly, so renaming a control crashes the test instead of failing it.
    template <class T>
    T* Find(const QString& name) const
    {
        return page.findChild<T*>(name);
    }

    // Indexes count from 0 but object names from 1, so Row(5) finds "smsLine6".
    smsWidget* Row(int i) const { return Find<smsWidget>(QString("smsLine%1").arg(i + 1)); }

    QList<int> ShownRows() const
    {
        QList<int> shown;
        for (int i = 0; i < SmsSettings::entryCount; ++i) {
            // The page is never shown here, so isVisible would be false for every row. isHidden
            // still singles out the rows that were hidden themselves.
            if (!Row(i)->isHidden())
                shown << i;
        }
        return shown;
    }

    QString LastMessage() const
    {
        // Joins the signal's first two arguments as "title / text". Without a signal the result is
        // empty, so a missing message fails the comparison instead of reading past the list.
        return messages.isEmpty() ? QString()
                                  : messages.last().at(0).toString() + " / " + messages.last().at(1).toString();
    }
};

}

class tst_expandedLineWidget : public QObject
{
    Q_OBJECT

private slots:
    void bindingByTypeVersionAndBuild_data();
    void bindingByTypeVersionAndBuild();
    void controlsReachTheRecords();
    void rowsFollowRecipientPositions();
    void addAndDeleteRecipients();
    void gsmControlGatesTheList();
    void smsRowNumbers_data();
    void smsRowNumbers();
    void smsRowToggleAndBinding();
};

void tst_expandedLineWidget::bindingByTypeVersionAndBuild_data()
{
    // Names and types must match the QFETCH lines below, which is why the builds carry a u suffix:
    // a plain int in a uint column aborts the run.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("version");
    QTest::addColumn<uint>("build");
    QTest::addColumn<bool>("restoreEnabled");
    QTest::addColumn<bool>("ledShown");
    QTest::addColumn<bool>("entryShown");
    QTest::addColumn<bool>("k35Rows");
    QTest::addColumn<bool>("gsmShown");
    // The records start with restore, LED mode and entry-time indication all on, and binding
    // leaves them so, whether the type offers them or not.
    QTest::newRow("fire panel, offline") << 1 << 202 << 87101730u << false << true << false << false << true;
    QTest::newRow("fire console, build 0") << 4 << 202 << 0u << false << true << false << false << false;
    // This row and the next differ only in version: 201 shows the entry-time box and 200 hides it.
    QTest::newRow("security panel 2.01") << 2 << 201 << 1u << true << false << true << false << true;
    QTest::newRow("security panel 2.00") << 2 << 200 << 1u << true << false << false << false << true;
    QTest::newRow("security console 2.02") << 5 << 202 << 1u << true << true << true << false << true;
    QTest::newRow("combined panel") << 3 << 202 << 1u << true << false << false << false << true;
    // Version 100 still shows the entry-time box here, although type 2 loses it at 200. Both rows
    // with build 0 expect the GSM selector hidden.
    QTest::newRow("K35 at any version") << 7 << 100 << 0u << true << false << true << true << false;
}

void tst_expandedLineWidget::bindingByTypeVersionAndBuild()
{
    QFETCH(int, type);
    QFETCH(int, version);
    QFETCH(uint, build);
    QFETCH(bool, restoreEnabled);
    QFETCH(bool, ledShown);
    QFETCH(bool, entryShown);
    QFETCH(bool, k35Rows);
    QFETCH(bool, gsmShown);
    Page p;
    // All three settings start on, so a binding that cleared an unavailable one would be caught.
    p.network.SetRestore(true);
    p.expanded.SetLedMode(1);
    p.expanded.SetIndicEntTime(1);

    p.Bind(type, ushort(version), build);

    QCOMPARE(p.Find<QCheckBox>("restoreChBx")->isEnabled(), restoreEnabled);
    // Record and box are both checked: even a disabled box has to display the stored value, and
    // binding must not write it back changed.
    QVERIFY(p.network.GetRestore());
    QVERIFY(p.Find<QCheckBox>("restoreChBx")->isChecked());
    QCOMPARE(!p.Find<QCheckBox>("ledModeChBx")->isHidden(), ledShown);
    QCOMPARE(p.expanded.GetLedMode(), quint8(1));
    QCOMPARE(!p.Find<QCheckBox>("enterBuzzCheckBx")->isHidden(), entryShown);
    QCOMPARE(p.expanded.GetIndicEntTime(), quint8(1));
    // These four widgets give way to the four in the next loop, so one flag is compared directly
    // here and negated there.
    for (const char* name : {"label", "devRCmBx", "label_2", "zvRCmBx"})
        QCOMPARE(p.Find<QWidget>(name)->isHidden(), k35Rows);
    for (const char* name : {"sysLedLabel", "sysLedSpinBx", "zoneLedLabel", "zoneLedSpinBx"})
        QCOMPARE(!p.Find<QWidget>(name)->isHidden(), k35Rows);
    QCOMPARE(!p.Find<QComboBox>("gsmTechCmBx")->isHidden(), gsmShown);
    QCOMPARE(!p.Find<QLabel>("gsmTechLabel")->isHidden(), gsmShown);
}

void tst_expandedLineWidget::controlsReachTheRecords()
{
    Page p;
    p.network.SetDevResistor(1);
    p.expanded.SetSzuTime(30);
    // A value the combo box has no entry for: binding selects nothing (index -1) and leaves 7 in
    // the record until the user picks an entry.
    p.expanded.SetGsmTech(7);
    p.Bind(deviceConfiguration::K35Panel);
    QCOMPARE(p.Find<QComboBox>("devRCmBx")->currentIndex(), 1);
    QCOMPARE(p.Find<QSpinBox>("szuTimeSpinBx")->value(), 30);
    QCOMPARE(p.Find<QComboBox>("gsmTechCmBx")->currentIndex(), -1);
    QCOMPARE(p.expanded.GetGsmTech(), quint32(7));

    p.Find<QComboBox>("zvRCmBx")->setCurrentIndex(1);
    // QSpinBox clamps setValue to its range, which by default ends at 99, so 600 arriving intact
    // also proves that this box has a wider range.
    p.Find<QSpinBox>("szuTimeSpinBx")->setValue(600);
    p.Find<QSpinBox>("sysLedSpinBx")->setValue(40);
    p.Find<QComboBox>("gsmTechCmBx")->setCurrentIndex(2);
    p.Find<QCheckBox>("enterBuzzCheckBx")->setChecked(true);
    p.Find<QCheckBox>("restoreChBx")->setChecked(true);

    QCOMPARE(p.network.GetModuleResistor(), quint8(1));
    QCOMPARE(p.expanded.GetSzuTime(), quint16(600));
    QCOMPARE(p.expanded.GetSysLedPercent(), quint16(40));
    QCOMPARE(p.expanded.GetGsmTech(), quint32(2));
    QCOMPARE(p.expanded.GetIndicEntTime(), quint8(1));
    QVERIFY(p.network.GetRestore());
}

void tst_expandedLineWidget::rowsFollowRecipientPositions()
{
    Page p;
    // Pads the index to three digits, so position 5 stores "79001234005". The gaps between
    // positions show that rows keep their place and are not packed together.
    for (quint16 i : {0, 5, 9})
        p.sms.SetPhone(QString("79001234%1").arg(i, 3, 10, QChar('0')), i);
    p.Bind(deviceConfiguration::FirePanel);
    QCOMPARE(p.ShownRows(), (QList<int>{0, 5, 9}));
    QCOMPARE(p.Row(5)->findChild<QLineEdit*>("phoneTxtBx")->text(), QString("79001234005"));
    QCOMPARE(p.Row(5)->findChild<QLabel*>("numberLabel")->text(), QString("6"));
    QCOMPARE(p.Row(5)->findChild<QLabel*>("phoneStateLabel")->text(), QString("Номер установлен"));
}

void tst_expandedLineWidget::addAndDeleteRecipients()
{
    Page p;
    // Without GSM control the buttons are disabled, and click() on a disabled button does nothing.
    p.network.SetGsmControl(true);
    p.Bind(deviceConfiguration::FirePanel);
    auto* add = p.Find<QPushButton>("smsNewPhoneBtn");
    auto* deleteAll = p.Find<QPushButton>("smsDelAllBtn");

    deleteAll->click();
    QCOMPARE(p.LastMessage(), QString("Операция отменена / Телефонные номера отсутствуют."));

    for (int i = 0; i < 6; ++i)
        add->click();
    QCOMPARE(p.ShownRows(), (QList<int>{0, 1, 2, 3, 4, 5}));
    // Adding only reveals a row; no number is stored by it.
    QVERIFY(!p.sms.IsPhoneSet(0));
    // Written straight to the record, so that the row's delete button has a stored number to
    // erase.
    p.sms.SetPhone("79001234567", 2);
    p.Row(2)->findChild<QPushButton*>("deleteButton")->click();
    QVERIFY(!p.sms.IsPhoneSet(2));
    // Deletion leaves rows 0, 1, 3, 4 and 5, and adding takes the lowest free position, 2. Had the
    // row stayed in use, row 6 would appear as well.
    add->click();
    QCOMPARE(p.ShownRows(), (QList<int>{0, 1, 2, 3, 4, 5}));
    QVERIFY(p.Row(2)->findChild<QLineEdit*>("phoneTxtBx")->text().isEmpty());

    // Ten more clicks bring the list to 16 rows, so the next one is refused.
    for (int i = 6; i < 16; ++i)
        add->click();
    p.messages.clear();
    add->click();
    QCOMPARE(p.LastMessage(), QString("Действие отменено / Использовано максимальное количество номеров."));

    // The last position is filled to prove that deleting everything reaches the end of the list.
    p.sms.SetPhone("79001234567", 15);
    deleteAll->click();
    QCOMPARE(p.LastMessage(), QString("Операция выполнена / Все телефонные номера удалены."));
    QVERIFY(p.ShownRows().isEmpty());
    QVERIFY(!p.sms.IsPhoneSet(15));
}

void tst_expandedLineWidget::gsmControlGatesTheList()
{
    Page p;
    p.network.SetGsmControl(true);
    p.Bind(deviceConfiguration::SecurityPanel);
    QVERIFY(p.Find<QGroupBox>("gsmSettGpBx")->isEnabled());

    p.Find<QCheckBox>("distanceControlChBx")->setChecked(false);
    QVERIFY(!p.network.GetGsmControl());
    // The buttons are checked by name as well as the group box, and the name passed to QVERIFY2
    // tells which widget failed.
    for (const char* name : {"gsmSettGpBx", "smsNewPhoneBtn", "smsDelAllBtn"})
        QVERIFY2(!p.Find<QWidget>(name)->isEnabled(), name);
    p.Find<QCheckBox>("distanceControlChBx")->setChecked(true);
    QVERIFY(p.network.GetGsmControl());
    QVERIFY(p.Find<QPushButton>("smsNewPhoneBtn")->isEnabled());
}

void tst_expandedLineWidget::smsRowNumbers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("stored");
    // The rows sit on both sides of the limits: 10 to 15 digits are accepted, 9 and 16 are not.
    QTest::newRow("9 digits") << "790012345" << false;
    QTest::newRow("10 digits") << "7900123456" << true;
    QTest::newRow("15 digits") << "790012345678901" << true;
    QTest::newRow("16 digits") << "7900123456789012" << false;
}

void tst_expandedLineWidget::smsRowNumbers()
{
    QFETCH(QString, typed);
    QFETCH(bool, stored);
    SmsSettings sms;
    smsWidget row;
    QSignalSpy messages(&row, &smsWidget::MessageRequest);
    row.SetData(&sms, 3);
    auto* edit = row.findChild<QLineEdit*>("phoneTxtBx");
    // The field must drop the letter and the hyphen but keep all 16 digits of the longest row, so
    // length is judged only when the number is applied.
    QTest::keyClicks(edit, typed + "a-");
    QCOMPARE(edit->text(), typed);

    row.findChild<QPushButton*>("applyButton")->click();

    QCOMPARE(sms.IsPhoneSet(3), stored);
    QCOMPARE(sms.GetPhone(3), stored ? typed : QString());
    // An accepted number locks the field, while a refused one leaves it editable for correction.
    QCOMPARE(edit->isReadOnly(), stored);
    QCOMPARE(row.findChild<QLabel*>("phoneStateLabel")->text(),
             QString(stored ? "Номер установлен" : "Номер не установлен"));
    QCOMPARE(messages.count(), stored ? 0 : 1);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    if (!stored)
        QCOMPARE(messages.first(), (QList<QVariant>{"Ошибка ввода", "Неверный формат данных."}));
}

void tst_expandedLineWidget::smsRowToggleAndBinding()
{
    SmsSettings sms;
    // Flag 5 of entry 0 is the one behind serviceChBx. Flag 0 is read back too, to show that
    // binding sets no others.
    sms.SetEventFlag(5, 0, true);
    smsWidget row;
    row.SetData(&sms, 0);
    QVERIFY(row.findChild<QCheckBox*>("serviceChBx")->isChecked());
    QVERIFY(sms.GetEventFlag(5, 0));
    QVERIFY(!sms.GetEventFlag(0, 0));

    auto* toggle = row.findChild<QPushButton*>("toggleButton");
    // With one of the six flags on, the first click clears them all; from none, the second click
    // sets all six.
    toggle->click();
    for (quint16 b = 0; b < 6; ++b)
        QVERIFY(!sms.GetEventFlag(b, 0));
    toggle->click();
    for (quint16 b = 0; b < 6; ++b)
        QVERIFY(sms.GetEventFlag(b, 0));

    // Without SetData there is no record to write to, so both clicks must be harmless and leave
    // the box unchecked.
    smsWidget unbound;
    unbound.findChild<QPushButton*>("toggleButton")->click();
    unbound.findChild<QPushButton*>("applyButton")->click();
    QVERIFY(!unbound.findChild<QCheckBox*>("systemChBx")->isChecked());
}

QTEST_MAIN(tst_expandedLineWidget)
#include "tst_expandedLineWidget.moc"
