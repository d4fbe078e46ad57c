#include "StandInView.h"

#include "app/tabs/NetworkTab.h"
#include "model/ExpandedSettings.h"
#include "ui_MainWindow.h"

#include <QTest>

// The network tab offers the USART channel by the device type and the firmware it runs, whether
// or not a user can bring the window to that type and version.
class tst_NetworkTab : public QObject
{
    Q_OBJECT

private slots:
    void usartFollowsTypeAndVersion_data();
    void usartFollowsTypeAndVersion();
};

void tst_NetworkTab::usartFollowsTypeAndVersion_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("usart");
    QTest::newRow("fire panel, version unknown") << 1 << 0 << false;
    QTest::newRow("fire panel 2.03") << 1 << 203 << false;
    QTest::newRow("fire panel 2.04") << 1 << 204 << true;
    QTest::newRow("fire console 2.04") << 4 << 204 << true;
    QTest::newRow("security panel 2.06") << 2 << 206 << false;
    QTest::newRow("combined console, version unknown") << 6 << 0 << false;
    QTest::newRow("combined console 2.06") << 6 << 206 << false;
}

void tst_NetworkTab::usartFollowsTypeAndVersion()
{
    QFETCH(int, type);
    QFETCH(int, version);
    QFETCH(bool, usart);
    StandInView view{deviceConfiguration::Type(type)};
    NetworkTab tab(view, view.form, nullptr);
    deviceConfiguration& dev = *view.CurrentConfiguration();
    dev.GetExpanded()->SetUsart(1);

    tab.Show(dev, quint16(version));

    QCOMPARE(!view.form.usartChBx->isHidden(), usart);
    QCOMPARE(view.form.usartChBx->isChecked(), usart);
}

QTEST_MAIN(tst_NetworkTab)
#include "tst_NetworkTab.moc"
