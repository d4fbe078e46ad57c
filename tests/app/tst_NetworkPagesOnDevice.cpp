/*
 * Takes three snapshots of the device content: before the edits, after the write and after the
 * next connect. The blocks must change between the first two and stay equal between the last two,
 * which shows that the edits reached the device and that reading alters nothing. The controls are
 * then compared with what was entered, since equal blocks alone do not prove that the pages show
 * them.
 */
#include "WindowTestSupport.h"
#include "WrittenAndReadBack.h"

#include "editors/expandedLineWidget.h"
#include "editors/networkLineWidget.h"
#include "editors/smsWidget.h"

#include <QSpinBox>

namespace {

// Used for the emulated device and again for the snapshots, so both treat the content as the same
// version.
constexpr int panelVersion = 203;

// Replaces the text through key events, so validators, length limits and textEdited work as they
// do for a user; setText would not emit textEdited.
void Type(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

}

// The network and extended settings tabs in the window on the engine and an emulated fire panel:
// what is edited there is written, and the next connect reads it back the same.
class tst_NetworkPagesOnDevice : public QObject
{
    Q_OBJECT

private slots:
    void networkAndExtendedSettingsAreWrittenAndReadBack();
};

void tst_NetworkPagesOnDevice::networkAndExtendedSettingsAreWrittenAndReadBack()
{
    WindowOnDevice w;
    EmulatedDevice& device = w.AddDevice(panelAddress, deviceConfiguration::FirePanel, panelVersion);
    w.Open();
    QVERIFY(w.Found(panelAddress));
    QVERIFY(w.ConnectTo(panelAddress));
    auto* network = WindowChild<networkLineWidget>(w.f.window, "networkLine");
    auto* expanded = WindowChild<expandedLineWidget>(w.f.window, "expandedLine");
    const auto edit = [network](const char* name) { return network->findChild<QLineEdit*>(name); };
    const DeviceContent before = DeviceContent::Of(device);

    WindowChild<QComboBox>(w.f.window, "netModeCmBx")->setCurrentIndex(1);
    Type(edit("devNumLineEdit"), "1234");
    Type(edit("gsm1ApnLineEdit"), "internet.k70");
    // The octet fields are looked up below this line widget, so the search stays within this one
    // address.
    auto* pcn = network->findChild<QWidget*>("pcnIPLine");
    for (const char* octet : {"ip1TxtBx", "ip2TxtBx", "ip3TxtBx", "ip4TxtBx"})
        Type(pcn->findChild<QLineEdit*>(octet), "10");
    network->findChild<QCheckBox*>("dhcpChBx")->click();

    expanded->findChild<QCheckBox*>("distanceControlChBx")->click();
    expanded->findChild<QSpinBox*>("szuTimeSpinBx")->setValue(30);
    expanded->findChild<QComboBox*>("devRCmBx")->setCurrentIndex(1);
    // The order follows a user's: request a new phone, type its number, apply it, and then tick
    // its alarm box.
    expanded->findChild<QPushButton*>("smsNewPhoneBtn")->click();
    auto* phone = expanded->findChild<smsWidget*>("smsLine1");
    Type(phone->findChild<QLineEdit*>("phoneTxtBx"), "375291234567");
    phone->findChild<QPushButton*>("applyButton")->click();
    phone->findChild<QCheckBox*>("alarmChBx")->click();

    MessageBox* result = Written(w, panelAddress);
    QVERIFY(result);
    QCOMPARE(WindowFixture::BoxText(result), QString("Операция завершена / Конфигурация успешно записана."));
    const DeviceContent written = w.Content(deviceConfiguration::FirePanel, panelVersion);
    WindowFixture::Accept(result);

    QVERIFY(ReadBack(w, panelAddress));
    const DeviceContent read = w.Content(deviceConfiguration::FirePanel, panelVersion);
    // value() gives a default block for a missing key, so a block absent from both of the first
    // two snapshots also fails, by comparing equal. The item number is printed to tell which block
    // it was.
    for (quint16 item : {ItemTypes::network, ItemTypes::expanded, ItemTypes::sms}) {
        const EmulatedDevice::BlockKey block{item, -1};
        QVERIFY2(written.blocks.value(block) != before.blocks.value(block), qPrintable(QString::number(item)));
        QVERIFY2(read.blocks.value(block) == written.blocks.value(block), qPrintable(QString::number(item)));
    }
    QCOMPARE(edit("devNumLineEdit")->text(), QString("1234"));
    QCOMPARE(edit("gsm1ApnLineEdit")->text(), QString("internet.k70"));
    // This port was not typed above, so it checks that a field left alone still holds its value.
    QCOMPARE(edit("ethPortLineEdit")->text(), QString("5002"));
    QVERIFY(network->findChild<QCheckBox*>("dhcpChBx")->isChecked());
    QCOMPARE(expanded->findChild<QSpinBox*>("szuTimeSpinBx")->value(), 30);
    QCOMPARE(phone->findChild<QLineEdit*>("phoneTxtBx")->text(), QString("375291234567"));
    QVERIFY(phone->findChild<QCheckBox*>("alarmChBx")->isChecked());
}

WINDOW_TEST_MAIN(tst_NetworkPagesOnDevice)
#include "tst_NetworkPagesOnDevice.moc"
