/*
 * Saves and loads configuration files through one main window and checks the message shown, the
 * resulting configuration and what the pages display. Before each case init makes a new temporary
 * directory and replaces the file dialogs by lambdas that record their arguments and return a
 * prepared name. Open then sets the device type and brings the window offline or into a
 * connection, after which the case calls SaveConfRequest or LoadConfRequest. Several cases compare
 * whole file images, taken with a fixed salt, instead of single fields. Afterwards cleanup resets
 * the window and fails the case if a difference remains.
 */
#include "app/MainWindow.h"
#include "FreshWindow.h"
#include "WindowFixture.h"
#include "WindowTestSupport.h"
#include "model/ByteWriter.h"
#include "model/ConfigStorage.h"
#include "model/FileLoadCheck.h"
#include "model/ZoneSettings.h"
#include "tests/model/LiteralFile.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>

namespace {

// The file image of a configuration with a fixed salt, so that equal configurations give equal bytes.
QByteArray Image(systemConfiguration& configuration, int type)
{
    // Comparing images covers whatever the file stores, so a case also notices a change in a
    // setting it does not name.
    ConfigStorage storage;
    storage.SetSaltSource([] { return QByteArray(ConfigStorage::saltSize, '\x5A'); });
    return storage.BuildConfigFile(configuration, type);
}

// A default configuration of the given type as a file. Each call builds a new one, so callers may
// damage the bytes they get.
QByteArray ValidFile(int type)
{
    systemConfiguration configuration;
    configuration.GetMainConfiguration()->SetType(type);
    return ConfigStorage().BuildConfigFile(configuration, type);
}

// A file whose trailer matches its damaged bytes, so that only the later checks can catch them.
QByteArray Retrailered(QByteArray file)
{
    // The old trailer goes first, so that file.size() below counts only the bytes that stay in
    // front of the new one.
    file.chop(ConfigStorage::trailerSize);
    ByteWriter(file).U16(ConfigStorage::Crc16(file, file.size(), ConfigStorage::typeOffset));
    return file;
}

// The configuration's records in a file of the older layout with its 16-bit windows.
QByteArray WindowedImage(systemConfiguration& configuration, int type)
{
    // The records come unchanged from a file of the current layout; only the wrapping around them
    // is replaced.
    const QByteArray records = LiteralFile::RecordsOf(ConfigStorage().BuildConfigFile(configuration, type));
    return LiteralFile::Configuration(type, QByteArray(ConfigStorage::saltSize, '\x33'), records);
}

// A mask with slot 0 alone set. The size must be at least 1, as setBit needs an existing index.
QBitArray FirstBit(int size)
{
    QBitArray mask(size);
    mask.setBit(0);
    return mask;
}

// In bytes. The limit holds for every file the process writes, so it should stay in force only
// around the save under test.
constexpr rlim_t smallFileLimit = 1024;

// Holds the process's file size limit for its lifetime; a write past it fails instead of raising a signal.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        // Done before the limit drops, because the default action of SIGXFSZ ends the process.
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Starts from the saved values so that the hard limit stays as it was; without privileges
        // a lowered hard limit could not be raised again by the destructor.
        rlimit limit = saved;
        // The soft limit may not exceed the hard one. A request for RLIM_INFINITY therefore gives
        // the hard limit, while 1024 stays 1024 unless the hard limit is lower still.
        limit.rlim_cur = std::min(bytes, saved.rlim_max);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the steps in reverse: the limit is lifted before the old handler returns, so no write
    // meets the low limit with the signal active.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit saved{};
    void (*previousHandler)(int) = nullptr;
};

// A failed check leaves only this helper: the calling case is marked as failed but runs on. The
// file is flushed and closed when the QFile goes out of scope, before the caller loads it.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

}

class tst_MainWindowFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void savedConfigurationLoadsBack_data();
    void savedConfigurationLoadsBack();
    void cancelledDialogsDoNothing();
    void brokenFilesGiveTheCheckTexts_data();
    void brokenFilesGiveTheCheckTexts();
    void windowedFileLoadsAndShows();
    void failedSavesSaySo_data();
    void failedSavesSaySo();
    void loadKeepsTheDevicesOwnData_data();
    void loadKeepsTheDevicesOwnData();
    void oldSecurityConsoleDropsThePanels();

private:
    void Open(int type, int mode, quint16 version = WindowFixture::readableVersion);
    QString NewestHeader() const;
    QString NewestText() const;

    // Replaced in init and deleted in cleanup, so no case finds files of another.
    QScopedPointer<QTemporaryDir> dir;
    // One window for every case, brought back between them as a user resets it.
    SharedWindow<TestWindow> shared;
    // Points to the window held by shared; init sets it anew for each case.
    MainWindow* window = nullptr;
    // Both names are read when a dialog is asked for, not when init installs the lambdas, so a
    // case may still change them after init. An empty name stands for a cancelled dialog.
    QString saveName;
    QString openName;
    // Two entries for each dialog, the caption and then the filter, in the order of the calls.
    QStringList asked;
    QList<QWidget*> parents;
};

void tst_MainWindowFiles::initTestCase()
{
    // A link to open and close: that is how a user empties the status line's list of devices.
    shared.Build(nullptr, WindowFixture::Lists());
}

void tst_MainWindowFiles::init()
{
    dir.reset(new QTemporaryDir);
    window = &shared.Take();
    saveName = dir->filePath("configuration.k70ch");
    // The same path for both, so that a load after a save reads back the file just written.
    openName = saveName;
    asked.clear();
    parents.clear();
    FileNames names;
    names.saveName = [this](QWidget* parent, const QString& caption, const QString& filter) {
        parents << parent;
        asked << caption << filter;
        return saveName;
    };
    names.openName = [this](QWidget* parent, const QString& caption, const QString& filter) {
        parents << parent;
        asked << caption << filter;
        return openName;
    };
    window->SetFileNames(names);
}

// The directory is removed before the check, since a failing QVERIFY2 returns at once. The text
// from Reset names what did not return to the starting state.
void tst_MainWindowFiles::cleanup()
{
    const QString difference = shared.Reset();
    dir.reset();
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_MainWindowFiles::cleanupTestCase() { shared.Drop(); }

// Mode 1 is offline; the cases pass 2 for a connection. Consoles are connected at address 0 and
// panels at someDevice. The version matters only for a connection, as the offline branch ignores
// it.
void tst_MainWindowFiles::Open(int type, int mode, quint16 version)
{
    window->Configuration().GetMainConfiguration()->SetType(type);
    if (mode == MainWindow::ModeOffline)
        WindowFixture::StartOffline(*window, type);
    else
        WindowFixture::Connect(*window, type, deviceConfiguration::IsConsole(type) ? 0 : WindowFixture::someDevice,
                               WindowFixture::connectPassword, version);
}

// The last box in the list is the one opened latest. With no box open the result is an empty
// string, so a missing message shows up as a failed comparison and not as a crash.
QString tst_MainWindowFiles::NewestHeader() const
{
    const QVector<MessageBox*> boxes = window->State().openBoxes;
    return boxes.isEmpty() ? QString() : boxes.last()->findChild<QLabel*>("headerLabel")->text();
}

QString tst_MainWindowFiles::NewestText() const
{
    const QVector<MessageBox*> boxes = window->State().openBoxes;
    return boxes.isEmpty() ? QString() : boxes.last()->findChild<QLabel*>("infoLabel")->text();
}

// Of these types only 7 expects the k35ch filter. The file itself is still named .k70ch in that
// row, since the lambda returns saveName whatever filter it is given.
void tst_MainWindowFiles::savedConfigurationLoadsBack_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("filter");
    QTest::newRow("fire panel") << 1 << "Kxx ConsoleHub (*.k70ch)";
    QTest::newRow("K35 panel") << 7 << "Kxx ConsoleHub (*.k35ch)";
    QTest::newRow("fire console") << 4 << "Kxx ConsoleHub (*.k70ch)";
}

void tst_MainWindowFiles::savedConfigurationLoadsBack()
{
    QFETCH(int, type);
    QFETCH(QString, filter);
    Open(type, 1);
    // Kept to show further down that a load fills the existing object: pages bound to this pointer
    // would otherwise refer to a replaced configuration.
    deviceConfiguration* shown = window->CurrentConfiguration();
    QVERIFY(shown);
    // A fresh configuration holds values that loading clamps; one round trip settles them.
    window->SaveConfRequest();
    window->LoadConfRequest();
    // Drops the records of the two dialogs of the settling round trip, so that the final lists
    // hold just one save and one load.
    asked.clear();
    parents.clear();
    shown->GetRelay(0).SetDelay(7);
    const QByteArray saved = Image(window->Configuration(), type);

    window->SaveConfRequest();
    QCOMPARE(NewestHeader(), QString("Сохранение завершено"));
    QCOMPARE(NewestText(), QString("Конфигурация успешно сохранена."));
    shown->GetRelay(0).SetDelay(9);
    // Proves that the image reacts to the changed delay; without this the equality after the load
    // could hold even if nothing had been loaded.
    QVERIFY(Image(window->Configuration(), type) != saved);

    window->LoadConfRequest();
    QCOMPARE(NewestHeader(), QString("Загрузка завершена"));
    QCOMPARE(NewestText(), QString("Конфигурация успешно загружена."));
    QCOMPARE(shown->GetRelay(0).GetDelay(), quint16(7));
    QCOMPARE(Image(window->Configuration(), type), saved);
    // The load must leave more than the data right: same object, same mode and type, pages still
    // bound.
    QCOMPARE(window->CurrentConfiguration(), shown);
    QCOMPARE(window->Mode(), 1);
    QCOMPARE(int(window->ConnectedType()), type);
    QVERIFY(window->State().pagesBound);
    QCOMPARE(asked, QStringList({"Сохранение конфигурации", filter, "Загрузка конфигурации", filter}));
    QCOMPARE(parents, (QList<QWidget*>{window, window}));
}

void tst_MainWindowFiles::cancelledDialogsDoNothing()
{
    Open(1, 1);
    // Cleared only now, as init has filled in both names.
    saveName.clear();
    openName.clear();
    const QByteArray before = Image(window->Configuration(), 1);

    window->SaveConfRequest();
    window->LoadConfRequest();
    QVERIFY(window->State().openBoxes.isEmpty());
    QVERIFY(QDir(dir->path()).isEmpty());
    QCOMPARE(Image(window->Configuration(), 1), before);
}

void tst_MainWindowFiles::brokenFilesGiveTheCheckTexts_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");

    QByteArray flipped = ValidFile(1);
    // One changed bit with the trailer left alone, so the checksum no longer fits.
    flipped[10] = char(flipped[10] ^ 0x04);
    QByteArray beforeTrailer = ValidFile(1);
    // The 16-bit trailer fills the last two bytes, size - 2 and size - 1, so size - 3 is the last
    // byte before it. The row shows that the checksum reaches to the very end of the body.
    beforeTrailer[beforeTrailer.size() - 3] = char(beforeTrailer[beforeTrailer.size() - 3] ^ 0x01);
    QByteArray foreignKey = ValidFile(1);
    foreignKey[ConfigStorage::bodyOffset] = char(foreignKey[ConfigStorage::bodyOffset] ^ 0xFF);

    // This row and the next hold nothing but zeros, so the length alone decides which of the two
    // texts appears.
    QTest::newRow("38 bytes") << QByteArray(38, '\0') << "Ошибка целостности файла.";
    QTest::newRow("40 bytes") << QByteArray(40, '\0') << "Ошибка размера файла.";
    QTest::newRow("journal file") << ConfigStorage().BuildJournalFile({JournalRecord()}, 1) << "Ошибка типа файла.";
    QTest::newRow("bit flipped") << flipped << "Ошибка контрольной суммы файла.";
    QTest::newRow("flip before the trailer") << beforeTrailer << "Ошибка контрольной суммы файла.";
    // An undamaged file, refused only because the window in the test is set to type 1 and the file
    // to type 2.
    QTest::newRow("security panel's file") << ValidFile(2) << "Файл содержит конфигурацию для \"ППКО\".";
    // Type 0x0C has no name to show, so the text ends with a blank before the full stop. The
    // trailer is renewed, as the checksum error would otherwise come first.
    QTest::newRow("unknown type") << Retrailered(ValidFile(1).replace(ConfigStorage::typeOffset, 1, "\x0C"))
                                  << "Файл содержит конфигурацию для .";
    // The first body byte is inverted and the trailer renewed, which takes the file past the
    // checksum and lets it fail at decryption.
    QTest::newRow("other key") << Retrailered(foreignKey) << "Ошибка расшифровки файла.";
    QTest::newRow("no records") << ConfigStorage().BuildFile(ConfigStorage::ConfigurationFile, 1, {})
                                << "Конфигурация не найдена.";
    // Zeros after a valid file are expected to end in missing records, not in a checksum error.
    QTest::newRow("zeros appended") << ValidFile(1) + QByteArray(16, '\0') << "Конфигурация не найдена.";
    QByteArray journal = ConfigStorage().BuildJournalFile({JournalRecord()}, 1);
    // The trailer is not renewed after this change and the row still expects no checksum error, so
    // byte 3 lies outside what the checksum covers.
    journal[3] = '\x7D';
    QTest::newRow("journal under a configuration's magic") << journal << "Конфигурация не найдена.";
    // The refused block is followed by a MasterKey record. One block that cannot be decoded must
    // be enough to turn down the file, whatever else is in it.
    QByteArray shortLoops;
    ConfigRecord(ConfigSection::ZoneTypes, 0, QByteArray(42, '\x11')).AppendTo(shortLoops);
    ConfigRecord(ConfigSection::MasterKey, 0, "123456").AppendTo(shortLoops);
    QTest::newRow("block its decoder refuses")
        << ConfigStorage().BuildFile(ConfigStorage::ConfigurationFile, 1, shortLoops) << "Конфигурация не найдена.";
    QByteArray shortKeys;
    // A full table is 2040 bytes; 2039 checks that a nearly complete one is not accepted in part.
    ConfigRecord(ConfigSection::KeyTable, 0, QByteArray(2039, '\x01')).AppendTo(shortKeys);
    ConfigRecord(ConfigSection::MasterKey, 0, "123456").AppendTo(shortKeys);
    QTest::newRow("key table a byte short")
        << ConfigStorage().BuildFile(ConfigStorage::ConfigurationFile, 1, shortKeys) << "Конфигурация не найдена.";
    QTest::newRow("above 16 MiB") << QByteArray(int(FileLoadCheck::maxFileSize) + 7, '\0') << "Ошибка размера файла.";
}

void tst_MainWindowFiles::brokenFilesGiveTheCheckTexts()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    Open(1, 1);
    // Moves the board, a zone type and the number of areas away from a fresh window's state, so
    // that a load that resets or half applies something becomes visible in the comparisons below.
    window->findChild<QComboBox*>("mainBoardRealizCmBx")->setCurrentIndex(2);
    window->CurrentConfiguration()->GetZone(0).SetType(2);
    window->AreaAdd();
    window->AreaAdd();
    const QByteArray before = Image(window->Configuration(), 1);
    deviceConfiguration* shown = window->CurrentConfiguration();
    QLabel* zoneTotal = window->findChild<QLabel*>("areaTotalLabel");
    const QString zonesBefore = zoneTotal->text();
    Write(openName, file);

    window->LoadConfRequest();
    QCOMPARE(NewestHeader(), QString("Загрузка прервана"));
    QCOMPARE(NewestText(), text);
    // A refused file gives a single box, with no second message for the same failure.
    QCOMPARE(window->State().openBoxes.size(), 1);
    // Both sides of the window are checked: the image for the configuration, then the bound pages,
    // the total label and the board box for what the user sees.
    QCOMPARE(Image(window->Configuration(), 1), before);
    QVERIFY(window->State().pagesBound);
    QCOMPARE(window->CurrentConfiguration(), shown);
    QCOMPARE(zoneTotal->text(), zonesBefore);
    QCOMPARE(window->findChild<QComboBox*>("mainBoardRealizCmBx")->currentIndex(), 2);
}

void tst_MainWindowFiles::windowedFileLoadsAndShows()
{
    Open(1, 1);
    window->findChild<QComboBox*>("mainBoardRealizCmBx")->setCurrentIndex(1);
    window->CurrentConfiguration()->GetRelay(0).SetDelay(7);
    // Written while the board is 1 and the delay 7. The image taken next has the current layout,
    // so the later comparison is about content and not about the bytes of this file.
    Write(openName, WindowedImage(window->Configuration(), 1));
    const QByteArray saved = Image(window->Configuration(), 1);
    window->CurrentConfiguration()->SetMainBoardRealiz(2);
    window->CurrentConfiguration()->GetRelay(0).SetDelay(9);
    // The setters above change only the configuration. Setting the mode again brings the pages up
    // to date, so the board box stands at 2 and its return to 1 must come from the load.
    window->SetMode(1, false);
    QComboBox* board = window->findChild<QComboBox*>("mainBoardRealizCmBx");
    QCOMPARE(board->currentIndex(), 2);

    window->LoadConfRequest();
    QCOMPARE(NewestHeader(), QString("Загрузка завершена"));
    QCOMPARE(NewestText(), QString("Конфигурация успешно загружена."));
    QCOMPARE(Image(window->Configuration(), 1), saved);
    QCOMPARE(window->CurrentConfiguration()->GetRelay(0).GetDelay(), quint16(7));
    QCOMPARE(board->currentIndex(), 1);
}

void tst_MainWindowFiles::failedSavesSaySo_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("diskFull");
    QTest::addColumn<QString>("text");
    // The first two rows fail on opening: one directory does not exist, and the other name belongs
    // to a directory that the case creates. The bootloader row has a usable name and is refused
    // for its type.
    QTest::newRow("missing directory") << 4 << "missing/configuration.k70ch" << false << "Ошибка открытия файла.";
    QTest::newRow("name of a directory") << 4 << "taken" << false << "Ошибка открытия файла.";
    QTest::newRow("write fails") << 4 << "configuration.k70ch" << true << "Возникла ошибка. Конфигурация не сохранена.";
    QTest::newRow("bootloader") << 8 << "configuration.k70ch" << false << "Ошибка типа устройства.";
}

void tst_MainWindowFiles::failedSavesSaySo()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(bool, diskFull);
    QFETCH(QString, text);
    QVERIFY(QDir(dir->path()).mkpath("taken"));
    Open(type, 2);
    saveName = dir->filePath(name);

    {
        // A file size limit far below a console's file makes the write itself fail, even for root.
        FileSizeLimit limit(diskFull ? smallFileLimit : RLIM_INFINITY);
        window->SaveConfRequest();
    }
    // The limit ended with the block above, so the test's own output is not cut short by it.
    QCOMPARE(NewestHeader(), QString("Сохранение прервано"));
    QCOMPARE(NewestText(), text);
    // Only the prepared directory may remain: a failed save leaves no partial file behind, not
    // even when the write itself broke off.
    QCOMPARE(QDir(dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"taken"});
    QVERIFY(QDir(dir->filePath("taken")).isEmpty());
}

void tst_MainWindowFiles::loadKeepsTheDevicesOwnData_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("mainBoard");
    // The last column is the board expected after the load. The file holds 1 and memory holds 3,
    // so 1 means the file's value was taken and 3 that the device's own was kept.
    QTest::newRow("panel, offline: the file's boards") << 1 << 1 << 1;
    QTest::newRow("panel, connected: the device's boards") << 1 << 2 << 3;
    QTest::newRow("console: slot 0's service record") << 4 << 2 << 1;
}

void tst_MainWindowFiles::loadKeepsTheDevicesOwnData()
{
    QFETCH(int, type);
    QFETCH(int, mode);
    QFETCH(int, mainBoard);
    Open(type, mode);
    // For a console the settings under test sit in slot 0, for a panel in the main configuration.
    const bool console = deviceConfiguration::IsConsole(type);
    deviceConfiguration* holder =
        console ? window->Configuration().GetDevice(0) : window->Configuration().GetMainConfiguration();
    holder->GetServiceSettings()->SetKxxK(1.0f);
    holder->SetMainBoardRealiz(1);
    window->SaveConfRequest();
    // After the save the file has 1.0 and memory 2.5. All three rows expect 2.5 after the load, so
    // this value is kept from memory even offline, where the board comes from the file.
    holder->GetServiceSettings()->SetKxxK(2.5f);
    holder->SetMainBoardRealiz(3);

    window->LoadConfRequest();
    QCOMPARE(NewestText(), QString("Конфигурация успешно загружена."));
    QCOMPARE(holder->GetServiceSettings()->GetKxxK(), 2.5f);
    QCOMPARE(int(holder->GetMainBoardRealiz()), mainBoard);
}

void tst_MainWindowFiles::oldSecurityConsoleDropsThePanels()
{
    // Two different ids, so that a device id and a panel id cannot be taken for one another in the
    // checks.
    const QByteArray idA = QByteArray::fromHex("0102030405060708090a0b0c");
    const QByteArray idB = QByteArray::fromHex("1112131415161718191a1b1c");
    // Firmware 2.00: readable, and the last without indication panels.
    Open(5, 2, 200);
    // Saved before the ids and masks are set, so the file knows nothing of them and what survives
    // the load was kept from memory.
    window->SaveConfRequest();
    systemConfiguration& working = window->Configuration();
    working.SetReadDeviceId(idA, 0);
    working.SetReadPiuId(idB, 0);
    working.SetReadDeviceMask(FirstBit(30));
    working.SetReadPiuMask(FirstBit(24));
    working.GetPiu(0)->SetAutLine(5, 0);

    window->LoadConfRequest();
    QCOMPARE(NewestText(), QString("Конфигурация успешно загружена."));
    QCOMPARE(working.GetReadDeviceId(0), idA);
    QVERIFY(working.GetReadDeviceMask().testBit(0));
    QVERIFY(!working.AnyReadPiuId());
    QCOMPARE(working.GetReadPiuMask().count(true), 0);
    QCOMPARE(working.GetPiu(0)->GetAutLine(0), quint16(0));
}

WINDOW_TEST_MAIN(tst_MainWindowFiles)
#include "tst_MainWindowFiles.moc"
