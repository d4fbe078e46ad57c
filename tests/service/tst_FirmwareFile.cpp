/*
 * Checks how the service page loads a firmware file and when it lets an update start.
 * FirmwareFiles::Build makes a valid file, a test may spoil one thing in it, Write puts it on
 * disk, and ServicePage hands its path to OpenFirmwareFile as the user's choice. The outcome is
 * read from GetFirmwareImage, the labels, the messages and the requests. UpdateFromFileReq then
 * sends a request if an accepted image fits the device type and no other request is open.
 */
#include "FirmwareFiles.h"
#include "ServicePage.h"

#include "model/Crc16.h"
#include "model/FileLoadCheck.h"
#include "service/FirmwareFile.h"

#include <QTemporaryDir>

using namespace FirmwareFiles;

namespace {

// 124 blocks behind 72 extra bytes: the smallest size a file may have.
QByteArray Smallest(quint16 targetType = 1, quint16 version = 215)
{
    // 4024 header bytes + 72 + 124 * 1024 = 131072, one byte more than the first refused size in
    // badFiles_data.
    return Build(targetType, version, 124, 72);
}

// Shown both when a bad file is opened and when an update is asked for with no file loaded.
const QString damaged = "Операция отменена / Файл ПО не выбран либо поврежден.";

} // namespace

class tst_FirmwareFile : public QObject
{
    Q_OBJECT

private slots:
    void crcCheckValue();
    void acceptedFile();
    void emptyPayload();
    void badFiles_data();
    void badFiles();
    void blocksTheUpdateCanSend();
    void unreadableFile();
    void fileOverCap();
    void typeMatch_data();
    void typeMatch();
    void busyPage();

private:
    // Shared by the tests; a name used twice, such as good.kxxfirm, is simply overwritten.
    QTemporaryDir dir;
};

void tst_FirmwareFile::crcCheckValue()
{
    QCOMPARE(BitwiseCrc16Modbus("xx123456789", 2), quint16(0x4B37));
    QCOMPARE(Crc16Modbus("xx123456789", 2, 11), quint16(0x4B37));
}

void tst_FirmwareFile::acceptedFile()
{
    ServicePage p;
    const QByteArray file = Smallest();
    QCOMPARE(file.size(), 131072);
    p.fileName = Write(dir.filePath("panel.kxxfirm"), file);
    p.Invoke("OpenFirmwareFile");
    QVERIFY(p.messages.isEmpty());
    const FirmwareImage image = p.page.GetFirmwareImage();
    QCOMPARE(image.parsed, quint8(1));
    QCOMPARE(image.fileName, QString("panel.kxxfirm"));
    QCOMPARE(image.blocks.size(), 124);
    // Block 5 starts at 4024 + 72 + 5120 = 9216, so the extra bytes must be skipped and not taken
    // for payload.
    QCOMPARE(image.blocks.at(5), file.mid(4024 + 72 + 5 * 1024, 1024));
    // Build fills byte i with i * 7: bytes 18 and 19 hold 0x7E and 0x85, so word 1 of the area
    // that starts at offset 16 is 0x857E, low byte first.
    QCOMPARE(image.header.infoArea[1], quint16(quint8(18 * 7) | quint8(19 * 7) << 8));
    QCOMPARE(p.Text("firmFileNameLabel"), QString("Имя файла: panel.kxxfirm."));
    QCOMPARE(p.Text("firmTypeLabel"), QString("ПО для: ППК К70 на процессоре STM32F071."));
    QCOMPARE(p.Text("firmVersionLabel"), QString("Версия ПО: 2.15."));
}

void tst_FirmwareFile::emptyPayload()
{
    // No blocks at all, the size made up by the extra bytes.
    ServicePage p;
    // 127048 extra bytes bring the file to the smallest size without a block. Target type 9 has no
    // name, hence the type error text below, yet the file is accepted.
    p.fileName = Write(dir.filePath("empty.kxxfirm"), Build(9, 200, 0, 131072 - 4024));
    p.Invoke("OpenFirmwareFile");
    QCOMPARE(p.page.GetFirmwareImage().parsed, quint8(1));
    QVERIFY(p.page.GetFirmwareImage().blocks.isEmpty());
    QCOMPARE(p.Text("firmTypeLabel"), QString("ПО для: Ошибка типа."));
    QCOMPARE(p.Text("firmVersionLabel"), QString("Версия ПО: 2.0."));
}

// Each case breaks one rule and, apart from the CRC case, carries a matching CRC, so the refusal
// cannot come from the checksum.
void tst_FirmwareFile::badFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QByteArray file = Build(1, 200, 124, 71);
    QTest::newRow("131071 bytes") << file;

    file = Smallest();
    const char low = file.at(0);
    file[0] = file.at(1);
    file[1] = low;
    // With two equal bytes the swap would change nothing and the file would still be valid.
    QVERIFY(file[0] != file[1]);
    QTest::newRow("CRC high byte first") << file;

    file = Smallest();
    PutU16(file, 2, 0x1985);
    Seal(file);
    QTest::newRow("magic") << file;

    for (int delta : {-1, 1}) {
        file = Smallest();
        PutU32(file, 4020, quint32(file.size() + delta));
        Seal(file);
        QTest::addRow("total size %+d", delta) << file;
    }

    // The total is corrected to 131073, so what is wrong is the payload: 124 blocks and one byte.
    file = Smallest();
    file.append('\x55');
    PutU32(file, 4020, quint32(file.size()));
    Seal(file);
    QTest::newRow("payload one byte over") << file;

    // 4024 + 125000 + 1024 is 130048; the appended 1024 bytes bring it to 131072, with a header
    // that still says one block.
    file = Build(1, 200, 1, 131072 - 4024 - 2048);
    file.append(QByteArray(1024, '\x11'));
    PutU32(file, 4020, quint32(file.size()));
    Seal(file);
    QTest::newRow("2048 bytes for one block") << file;

    file = Smallest();
    PutU16(file, 14, 123);
    Seal(file);
    QTest::newRow("block count") << file;

    file = Smallest();
    // 4024 + 0xFFFFF048 is exactly 2^32, so a 32-bit sum wraps to 0 and would put the start of the
    // payload inside the file.
    PutU32(file, 4016, 0xFFFFF048u);
    Seal(file);
    QTest::newRow("extra length wraps") << file;

    file = Smallest();
    // The payload would start at 4024 + 131072, beyond the last byte.
    PutU32(file, 4016, quint32(file.size()));
    Seal(file);
    QTest::newRow("extra length past the end") << file;
}

void tst_FirmwareFile::badFiles()
{
    QFETCH(QByteArray, file);
    ServicePage p;
    // A good file goes first, to show that a bad one also drops the image already loaded.
    p.fileName = Write(dir.filePath("good.kxxfirm"), Smallest());
    p.Invoke("OpenFirmwareFile");
    QCOMPARE(p.page.GetFirmwareImage().parsed, quint8(1));

    p.fileName = Write(dir.filePath("bad.kxxfirm"), file);
    p.Invoke("OpenFirmwareFile");
    QCOMPARE(p.LastMessage(), damaged);
    QCOMPARE(p.page.GetFirmwareImage().parsed, quint8(0));
    QCOMPARE(p.Text("firmFileNameLabel"), QString("Имя файла: Файл не выбран. "));
    QCOMPARE(p.Text("firmTypeLabel"), QString("ПО для: Файл не выбран."));
    QCOMPARE(p.Text("firmVersionLabel"), QString("Версия ПО: Файл не выбран."));
    p.messages.clear();
    p.Invoke("UpdateFromFileReq");
    // With the image gone, the update is refused too and no request leaves.
    QCOMPARE(p.LastMessage(), damaged);
    QVERIFY(p.requests.isEmpty());
}

// The update sends at most 200 blocks: a longer file is refused when opened, with the reason.
void tst_FirmwareFile::blocksTheUpdateCanSend()
{
    ServicePage p;
    p.fileName = Write(dir.filePath("longest.kxxfirm"), Build(1, 215, 200));
    p.Invoke("OpenFirmwareFile");
    QVERIFY(p.messages.isEmpty());
    QCOMPARE(p.page.GetFirmwareImage().blocks.size(), 200);

    p.fileName = Write(dir.filePath("too long.kxxfirm"), Build(1, 215, 201));
    p.Invoke("OpenFirmwareFile");
    QCOMPARE(p.LastMessage(), QString("Операция отменена / Число блоков в файле ПО (201) больше 200: такой файл не может "
                                      "быть передан устройству."));
    QCOMPARE(p.page.GetFirmwareImage().parsed, quint8(0));
    QCOMPARE(p.Text("firmFileNameLabel"), QString("Имя файла: Файл не выбран. "));
    // The refused file leaves no image behind, so the update gives the general message and not the
    // block count again.
    p.Invoke("UpdateFromFileReq");
    QCOMPARE(p.LastMessage(), damaged);
    QVERIFY(p.requests.isEmpty());
}

void tst_FirmwareFile::unreadableFile()
{
    ServicePage p;
    p.fileName = Write(dir.filePath("good.kxxfirm"), Smallest());
    p.Invoke("OpenFirmwareFile");
    // Nothing is written at this path, so the open itself fails.
    p.fileName = dir.filePath("missing.kxxfirm");
    p.Invoke("OpenFirmwareFile");
    QCOMPARE(p.LastMessage(), damaged);
    QCOMPARE(p.page.GetFirmwareImage().parsed, quint8(0));
    // A cancelled dialog changes nothing.
    p.fileName = Write(dir.filePath("good.kxxfirm"), Smallest());
    p.Invoke("OpenFirmwareFile");
    p.messages.clear();
    // An empty name is what the page gets from a cancelled dialog; the image loaded before must
    // stay.
    p.fileName.clear();
    p.Invoke("OpenFirmwareFile");
    QVERIFY(p.messages.isEmpty());
    QCOMPARE(p.page.GetFirmwareImage().parsed, quint8(1));
}

void tst_FirmwareFile::fileOverCap()
{
    // Sparse: a valid start and a size above the cap, never read.
    QFile file(Write(dir.filePath("huge.kxxfirm"), Smallest()));
    QVERIFY(file.resize(FileLoadCheck::maxFileSize + 1));
    // Load gives empty bytes for a file over the cap, and the page reports that like a damaged
    // file.
    QVERIFY(FirmwareFile::Load(file.fileName()).fileBytes.isEmpty());
    ServicePage p;
    p.fileName = file.fileName();
    p.Invoke("OpenFirmwareFile");
    QCOMPARE(p.LastMessage(), damaged);
}

void tst_FirmwareFile::typeMatch_data()
{
    QTest::addColumn<int>("deviceType");
    QTest::addColumn<QList<int>>("accepted");
    QTest::addColumn<int>("request");
    // With an empty list the loop takes the refusing branch for each target, so this request
    // number is not compared.
    QTest::newRow("none") << 0 << QList<int>{} << 0;
    for (int type : {1, 2, 3})
        QTest::addRow("panel %d", type) << type << QList<int>{1, 2, 3} << 13;
    for (int type : {4, 5, 6})
        QTest::addRow("console %d", type) << type << QList<int>{4, 5, 6} << 13;
    QTest::newRow("K35") << 7 << QList<int>{7} << 13;
    // A bootloader takes the files of its whole family, and its update goes out as request 12
    // instead of 13.
    QTest::newRow("panel bootloader") << 8 << QList<int>{1, 2, 3, 7} << 12;
    QTest::newRow("console bootloader") << 9 << QList<int>{4, 5, 6} << 12;
}

void tst_FirmwareFile::typeMatch()
{
    QFETCH(int, deviceType);
    QFETCH(QList<int>, accepted);
    QFETCH(int, request);
    for (int target = 0; target <= 9; ++target) {
        // A fresh page per target, so requests and messages start out empty.
        ServicePage p(deviceType);
        p.fileName = Write(dir.filePath("typed.kxxfirm"), Smallest(quint16(target)));
        p.Invoke("OpenFirmwareFile");
        p.Invoke("UpdateFromFileReq");
        if (accepted.contains(target)) {
            QCOMPARE(p.Requests(), QList<int>{request});
            QVERIFY(p.messages.isEmpty());
        } else {
            QVERIFY(p.requests.isEmpty());
            QCOMPARE(p.LastMessage(), QString("Операция отменена / Выбран неподходящий файл."));
        }
    }
}

void tst_FirmwareFile::busyPage()
{
    ServicePage p;
    p.fileName = Write(dir.filePath("panel.kxxfirm"), Smallest());
    p.Invoke("OpenFirmwareFile");
    // Leaves a clock read unanswered, which keeps the page busy.
    p.Invoke("GetDeviceDateTime");
    // The type check comes before the busy check.
    ServicePage other(4);
    other.fileName = p.fileName;
    // A type 1 file on a type 4 page that is about to be busy as well: both reasons to refuse
    // hold, and the message must name the file.
    other.Invoke("OpenFirmwareFile");
    other.Invoke("GetDeviceDateTime");
    other.Invoke("UpdateFromFileReq");
    QCOMPARE(other.LastMessage(), QString("Операция отменена / Выбран неподходящий файл."));
    p.Invoke("UpdateFromFileReq");
    QCOMPARE(p.LastMessage(), QString("Планировщик занят / Уже выполняется другой запрос, подождите."));
    // A file can be opened while a request is out; neither this nor the refused update adds a
    // request.
    p.Invoke("OpenFirmwareFile");
    QCOMPARE(p.Requests(), QList<int>{serviceWidget::DeviceClockRead});
    p.page.EndRequest();
    p.Invoke("UpdateFromFileReq");
    QCOMPARE(p.Requests().last(), int(serviceWidget::FirmwareUpdate));
}

QTEST_MAIN(tst_FirmwareFile)
#include "tst_FirmwareFile.moc"
