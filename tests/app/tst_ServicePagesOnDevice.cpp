#include "WindowOnDevice.h"

#include "../service/FirmwareFiles.h"

#include "journal/journalWidget.h"
#include "service/serviceWidget.h"

#include <QLineEdit>
#include <QTemporaryDir>

namespace {

const QString resultHeader = "Операция завершена";

} // namespace

// The service and monitoring pages in the window, joined to the engine, on emulated devices.
class tst_ServicePagesOnDevice : public QObject
{
    Q_OBJECT

private:
    static serviceWidget* Page(WindowOnDevice& w) { return w.f.window.findChild<serviceWidget*>("serviceTable"); }

    // The page's file dialog answers with a firmware file for that type, written here.
    void ChooseFile(WindowOnDevice& w, quint16 targetType)
    {
        file = FirmwareFiles::Build(targetType, 201, 130);
        ServiceSeams seams = ServiceSeams::System();
        const QString path = FirmwareFiles::Write(dir.filePath("device.kxxfirm"), file);
        seams.openName = [path](QWidget*, const QString&, const QString&) { return path; };
        Page(w)->SetSeams(seams);
    }

    void UpdateFromFile(WindowOnDevice& w)
    {
        QVERIFY(QMetaObject::invokeMethod(Page(w), "OpenFirmwareFile"));
        QCOMPARE(Page(w)->GetFirmwareImage().parsed, quint8(1));
        QVERIFY(QMetaObject::invokeMethod(Page(w), "UpdateFromFileReq"));
        MessageBox* confirmation = WindowFixture::FindBox("Обновление ПО устройства");
        QVERIFY(confirmation);
        WindowFixture::Accept(confirmation);
        MessageBox* result = w.WaitForBox(resultHeader);
        QVERIFY(result);
        QCOMPARE(WindowFixture::BoxText(result), resultHeader + " / Обновление ПО завершено успешно.");
    }

    QTemporaryDir dir;
    QByteArray file;

private slots:
    void clockReadAndSync();
    void firmwareOfABootloader();
    void firmwareOfARunningDevice();
};

void tst_ServicePagesOnDevice::clockReadAndSync()
{
    WindowOnDevice w;
    EmulatedDevice& device = w.AddFilledPanel(panelAddress);
    device.clock = DateTimeToDeviceTime(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    w.Open();
    QVERIFY(w.Found(panelAddress));
    QVERIFY(w.ConnectTo(panelAddress));
    w.f.CloseBoxes();
    Page(w)->findChild<QPushButton*>("getDateTimeBtn")->click();
    MessageBox* box = w.WaitForBox("Операция выполнена");
    QVERIFY(box);
    QVERIFY(WindowFixture::BoxText(box).startsWith("Операция выполнена / Дата и время устройства: 04.03.2026 05:06"));
    w.f.CloseBoxes();

    Page(w)->findChild<QPushButton*>("syncDateTimeBtn")->click();
    box = w.WaitForBox("Операция выполнена");
    QVERIFY(box);
    QCOMPARE(WindowFixture::BoxText(box), QString("Операция выполнена / Дата и время устройства синхронизировано."));
    QVERIFY(qAbs(qint64(device.clock) - qint64(DateTimeToDeviceTime(QDateTime::currentDateTime()))) < 5);
    QCOMPARE(Page(w)->findChild<QLineEdit*>("devDateTxtBx")->text(), QDate::currentDate().toString("dd.MM.yyyy"));
}

void tst_ServicePagesOnDevice::firmwareOfABootloader()
{
    WindowOnDevice w;
    EmulatedDevice& device = w.AddDevice(panelAddress, 8, 200);
    w.Open();
    QVERIFY(w.Found(panelAddress));
    QVERIFY(w.ConnectTo(panelAddress));
    w.f.CloseBoxes();
    ChooseFile(w, 7);
    UpdateFromFile(w);
    QVERIFY(device.firmwareComplete);
    QCOMPARE(device.firmwarePayload, Page(w)->GetFirmwareImage().payload);
}

void tst_ServicePagesOnDevice::firmwareOfARunningDevice()
{
    WindowOnDevice w;
    EmulatedDevice& device = w.AddFilledPanel(panelAddress);
    w.Open();
    QVERIFY(w.Found(panelAddress));
    QVERIFY(w.ConnectTo(panelAddress));
    w.f.CloseBoxes();
    ChooseFile(w, 2);
    UpdateFromFile(w);
    QVERIFY(device.firmwareComplete);
    QCOMPARE(device.firmwarePayload, file.mid(file.size() - 130 * 1024));
}

QTEST_MAIN(tst_ServicePagesOnDevice)
#include "tst_ServicePagesOnDevice.moc"
