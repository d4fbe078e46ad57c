#include "app/tabs/NetworkTab.h"
#include "app/tabs/TabView.h"
#include "model/ExpandedSettings.h"
#include "model/systemConfiguration.h"
#include "ui_MainWindow.h"

#include <QMainWindow>
#include <QtTest>

namespace {

// Where the window stands, as a tab reads it: a connected device of one type.
class ConnectedView : public TabView
{
public:
    explicit ConnectedView(deviceConfiguration::Type type) : type(type) {}

    int Mode() const override { return ModeConnected; }
    deviceConfiguration::Type ConnectedType() const override { return type; }
    quint16 ConnectedAddress() const override { return 1; }
    int SelectedDevice() const override { return 0; }
    systemConfiguration& Configuration() override { return configuration; }
    deviceConfiguration* CurrentConfiguration() override { return configuration.GetMainConfiguration(); }
    statusLineWidget::RequestType PendingRequest() const override { return statusLineWidget::NoRequest; }
    void SetSelectedDevice(int) override {}
    bool PanelsAvailable(int) const override { return true; }
    bool UiConnected() const override { return false; }

private:
    deviceConfiguration::Type type;
    systemConfiguration configuration;
};

}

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
    QMainWindow window;
    Ui::MainWindow ui;
    ui.setupUi(&window);
    ConnectedView view{deviceConfiguration::Type(type)};
    NetworkTab tab(view, ui, nullptr);
    deviceConfiguration& dev = *view.CurrentConfiguration();
    dev.GetExpanded()->SetUsart(1);

    tab.Show(dev, quint16(version));

    QCOMPARE(!ui.usartChBx->isHidden(), usart);
    QCOMPARE(ui.usartChBx->isChecked(), usart);
}

QTEST_MAIN(tst_NetworkTab)
#include "tst_NetworkTab.moc"
