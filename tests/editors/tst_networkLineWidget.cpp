/*
 * These tests bind the network settings page to two records, one for the network and one for
 * expanded settings, and check what passes between them. Edits and mode changes must reach the
 * records at once, while binding alone must show values and write nothing. A small fixture holds
 * records and page together and types into fields by object name. Most tests set mode 2 before
 * typing, because the groups of fields are disabled in mode 0.
 */
#include "editors/ipLineWidget.h"
#include "editors/networkLineWidget.h"
#include "model/ExpandedSettings.h"
#include "model/NetworkSettings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>

namespace {

// Joins the fields of both records into one byte string, so a single comparison reveals a write to
// any of them. A field added to the records has to be added here too, or changes to it go
// unnoticed.
QByteArray Dump(const NetworkSettings& n, const ExpandedSettings& e)
{
    QByteArray bytes = n.GetBaseKey() + n.GetPcnIp() + n.GetDevIp() + n.GetGateIp();
    for (quint16 i = 0; i < 4; ++i)
        bytes += n.GetGsmIp(i);
    for (quint16 c = 0; c < 2; ++c)
        bytes += n.GetGsmApnBytes(c) + n.GetGsmLoginBytes(c) + n.GetGsmPasswordBytes(c);
    bytes += n.GetGsmPortBytes() + n.GetEthPortBytes() + n.GetDevNumBytes() + n.GetOptionBytes();
    // These two addresses are plain four-byte arrays in the record, so they are copied as raw
    // memory.
    bytes += QByteArray(reinterpret_cast<const char*>(e.reservePcnIp), 4);
    bytes += QByteArray(reinterpret_cast<const char*>(e.subnetMask), 4);
    return bytes;
}

struct Page
{
    NetworkSettings network;
    ExpandedSettings expanded;
    // Comes after the records so that it is destroyed before them, as it holds pointers to both.
    networkLineWidget page;

    template <class T>
    T* Find(const char* name) const
    {
        return page.findChild<T*>(name);
    }

    // Uses key events, so validators and edit handlers run as for a user. The separate Backspace
    // matters for empty text, where no further key would clear the field.
    void Type(const char* name, const QString& text)
    {
        auto* edit = Find<QLineEdit>(name);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    // True means that the four groups are enabled. False means just that at least one is not, so a
    // negated check doesn't prove that they are all disabled.
    bool GroupsEnabled() const
    {
        for (const char* name : {"ethernetGpBx", "expGpBx", "gsm1GpBx", "gsm2GpBx"}) {
            if (!Find<QGroupBox>(name)->isEnabled())
                return false;
        }
        return true;
    }
};

}

class tst_networkLineWidget : public QObject
{
    Q_OBJECT

private slots:
    void bindingShowsAndWritesNothing();
    void numbersAreClampedToTheWordRange_data();
    void numbersAreClampedToTheWordRange();
    void aleseModeFillsZeroPortsOnce();
    void modeEnablesTheGroups();
    void dhcpTogglesBitAndOwnAddressRows();
    void addressEditsReachTheRecords();
    void unboundPageIgnoresEdits();
};

void tst_networkLineWidget::bindingShowsAndWritesNothing()
{
    Page p;
    // The letter can't be shown, so the field reads "12", while the record must keep "1a2" until
    // the user edits it.
    p.network.SetBaseKey("1a2");
    p.network.SetDevIp(QByteArray(4, '\0'));
    p.network.SetPcnIp(QByteArray::fromHex("c0a80001"));
    p.network.SetEthPort(1234);
    p.network.SetGsmApn(1, "internet");
    p.network.SetMode(2);
    p.network.SetDhcp(true);
    p.expanded.subnetMask[0] = 255;
    const QByteArray before = Dump(p.network, p.expanded);

    p.page.SetSettings(&p.network, &p.expanded);

    QCOMPARE(Dump(p.network, p.expanded), before);
    QCOMPARE(p.Find<QLineEdit>("baseKeyLineEdit")->text(), QString("12"));
    QCOMPARE(p.Find<ipLineWidget>("pcnIPLine")->GetIpText(), QString("192.168.0.1"));
    QCOMPARE(p.Find<ipLineWidget>("subnetLine")->GetIpText(), QString("255.0.0.0"));
    QCOMPARE(p.Find<QLineEdit>("ethPortLineEdit")->text(), QString("1234"));
    QCOMPARE(p.Find<QLineEdit>("gsm2ApnLineEdit")->text(), QString("internet"));
    QVERIFY(p.Find<QCheckBox>("dhcpChBx")->isChecked());
    QCOMPARE(p.Find<QLineEdit>("gsm1PasswLineEdit")->echoMode(), QLineEdit::Password);
    // An address of four zero bytes is shown as empty fields, not as 0.0.0.0.
    for (QLineEdit* field : p.Find<ipLineWidget>("devIPLine")->findChildren<QLineEdit*>())
        QVERIFY(field->text().isEmpty());
}

void tst_networkLineWidget::numbersAreClampedToTheWordRange_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");
    // 70000 exceeds 65535, the top of a 16-bit word. Both the record and the text are set to the
    // limit, where plain narrowing would store 4464.
    QTest::newRow("port above the word") << "ethPortLineEdit" << "70000" << 65535 << "65535";
    QTest::newRow("port above the validator top") << "ethPortLineEdit" << "12345" << 12345 << "12345";
    QTest::newRow("device number") << "devNumLineEdit" << "99999" << 65535 << "65535";
    // Clearing stores 0 but leaves the field empty. The port starts at 777 below, so the 0 must
    // come from the edit.
    QTest::newRow("cleared port") << "gsmPortLineEdit" << "" << 0 << "";
}

void tst_networkLineWidget::numbersAreClampedToTheWordRange()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(int, stored);
    QFETCH(QString, shown);
    Page p;
    p.network.SetGsmPort(777);
    // Disabled fields ignore key events, so a mode that enables them is needed before typing.
    p.network.SetMode(2);
    p.page.SetSettings(&p.network, &p.expanded);

    p.Type(field.toUtf8().constData(), typed);

    // Field names without a branch of their own fall through to the GSM port, so a row for another
    // field needs a branch here.
    const int value = field == "ethPortLineEdit" ? p.network.GetEthPort()
                      : field == "devNumLineEdit" ? p.network.GetDevNum()
                                                  : p.network.GetGsmPort();
    QCOMPARE(value, stored);
    QCOMPARE(p.Find<QLineEdit>(field.toUtf8().constData())->text(), shown);
}

void tst_networkLineWidget::aleseModeFillsZeroPortsOnce()
{
    Page p;
    p.network.SetEthPort(1234);
    p.page.SetSettings(&p.network, &p.expanded);
    p.page.ModeChanged(2);
    p.page.ModeChanged(1);
    // Only a port of zero is filled in: 1234 survives, while the empty GSM port becomes 4000.
    QCOMPARE(p.network.GetEthPort(), quint16(1234));
    QCOMPARE(p.network.GetGsmPort(), quint16(4000));
    QCOMPARE(p.Find<QLineEdit>("gsmPortLineEdit")->text(), QString("4000"));
    // The mode sits in the low byte of the options.
    QCOMPARE(p.network.GetOptions() & 0xFF, 1);

    Page q;
    q.page.SetSettings(&q.network, &q.expanded);
    q.page.ModeChanged(1);
    QCOMPARE(q.network.GetEthPort(), quint16(5002));
    QCOMPARE(q.Find<QLineEdit>("ethPortLineEdit")->text(), QString("5002"));

    // Mode 1 already stored: re-selecting it fills nothing.
    q.Type("ethPortLineEdit", "0");
    q.page.ModeChanged(1);
    QCOMPARE(q.network.GetEthPort(), quint16(0));
}

void tst_networkLineWidget::modeEnablesTheGroups()
{
    Page p;
    p.network.SetDevNum(42);
    p.page.SetSettings(&p.network, &p.expanded);
    QVERIFY(!p.GroupsEnabled());
    p.page.ModeChanged(2);
    QVERIFY(p.GroupsEnabled());
    QCOMPARE(p.Find<QLineEdit>("devNumLineEdit")->text(), QString("42"));
    p.page.ModeChanged(0);
    QVERIFY(!p.GroupsEnabled());
    // An unknown stored mode leaves the groups as they are.
    p.page.ModeChanged(2);
    // Writes the mode straight into the record, so the page learns of it only through the refill
    // below. The groups stay enabled from mode 2.
    p.network.SetMode(7);
    p.page.DataFill(true);
    QVERIFY(p.GroupsEnabled());
}

void tst_networkLineWidget::dhcpTogglesBitAndOwnAddressRows()
{
    Page p;
    p.network.SetMode(2);
    // Sets a neighbouring option, so toggling DHCP has to change its own bit and leave this one
    // alone.
    p.network.SetRestore(true);
    p.page.SetSettings(&p.network, &p.expanded);
    auto* dhcp = p.Find<QCheckBox>("dhcpChBx");

    dhcp->setChecked(true);
    QVERIFY(p.network.GetDhcp());
    QVERIFY(p.network.GetRestore());
    // With DHCP the device gets its own address, gateway and mask from the network, so these rows
    // are locked; the server addresses checked below remain editable.
    for (const char* name : {"devIPLine", "gateIPLine", "subnetLine", "ipSelfLabel", "ipGateLabel", "subnetLabel"})
        QVERIFY2(!p.Find<QWidget>(name)->isEnabled(), name);
    QVERIFY(p.Find<QWidget>("pcnIPLine")->isEnabled());
    QVERIFY(p.Find<QWidget>("reserveEthIPLine")->isEnabled());

    dhcp->setChecked(false);
    QVERIFY(!p.network.GetDhcp());
    QVERIFY(p.network.GetRestore());
    QVERIFY(p.Find<QWidget>("devIPLine")->isEnabled());
}

void tst_networkLineWidget::addressEditsReachTheRecords()
{
    Page p;
    p.network.SetMode(2);
    p.page.SetSettings(&p.network, &p.expanded);
    QTest::keyClicks(p.Find<ipLineWidget>("subnetLine")->findChild<QLineEdit*>("ip1TxtBx"), "255");
    // The reserve address of the second GSM block is number 3 of the four. Typing only its last
    // part leaves the others at 0, giving 00 00 00 09.
    QTest::keyClicks(p.Find<ipLineWidget>("gsm2ReserveIPLine")->findChild<QLineEdit*>("ip4TxtBx"), "9");
    p.Type("baseKeyLineEdit", "123456");
    p.Type("gsm1LoginLineEdit", "user");

    QCOMPARE(int(p.expanded.subnetMask[0]), 255);
    QCOMPARE(p.network.GetGsmIp(3), QByteArray::fromHex("00000009"));
    QCOMPARE(p.network.GetBaseKey(), QByteArray("123456"));
    QCOMPARE(p.network.GetGsmLogin(0), QString("user"));
}

void tst_networkLineWidget::unboundPageIgnoresEdits()
{
    networkLineWidget page;
    // With no records bound there is nothing to write to, so reaching the end without a crash is
    // part of the test.
    page.ModeChanged(1);
    QTest::keyClicks(page.findChild<QLineEdit*>("ethPortLineEdit"), "70000");
    page.findChild<QCheckBox*>("dhcpChBx")->setChecked(true);
    // Clamping belongs to storing, so without a record the text stays at 70000.
    QCOMPARE(page.findChild<QLineEdit*>("ethPortLineEdit")->text(), QString("70000"));
}

// Defines main for this suite, so it must be built as a program separate from the other one.
QTEST_MAIN(tst_networkLineWidget)
#include "tst_networkLineWidget.moc"
