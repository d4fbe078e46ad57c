/*
 * Loads a file through checks that go from size and prefix to the deciphered body, and turns the
 * outcome into a header and a text. Both Load forms share Run, which looks at size, prefix,
 * trailer and device type before the storage parses the bytes. ReadBody then has the storage
 * decipher and parse the body, and for a configuration also build it. The bytes are kept until the
 * message is made, because a wrong device type is named from them.
 */
#include "model/FileLoadCheck.h"

#include "model/ByteReader.h"

#include <QFile>

namespace {

struct StepText
{
    FileLoadCheck::Step step;
    const char *configuration;
    const char *journal;
};

// Searched by step, so the order of the rows is free. DeviceType has no row because its text
// depends on the file.
const StepText stepTexts[] = {
    {FileLoadCheck::Success, "Конфигурация успешно загружена.", "Сообщения успешно загружены."},
    {FileLoadCheck::Open, "Ошибка открытия файла.", "Ошибка открытия файла."},
    {FileLoadCheck::TooLarge, "Ошибка размера файла.", "Ошибка размера файла."},
    {FileLoadCheck::Size, "Ошибка целостности файла.", "Ошибка целостности файла."},
    {FileLoadCheck::Remainder, "Ошибка размера файла.", "Ошибка размера файла."},
    {FileLoadCheck::Magic, "Ошибка типа файла.", "Ошибка типа файла."},
    {FileLoadCheck::Checksum, "Ошибка контрольной суммы файла.", "Ошибка контрольной суммы файла."},
    {FileLoadCheck::Marker, "Ошибка расшифровки файла.", "Ошибка расшифровки файла."},
    {FileLoadCheck::Records, "Конфигурация не найдена.", "Сообщения не найдены."},
};

struct TypeText
{
    int type;
    const char *configurationName;
    const char *journalText;
};

const TypeText typeTexts[] = {
    {1, "\"ППКПиУ\"", "Файл содержит данные о событиях \"ППКПиУ К70\"."},
    {2, "\"ППКО\"", "Файл содержит данные о событиях \"ППКО К70\"."},
    {3, "\"ППК Комбинированный\"", "Файл содержит данные о событиях \"ППК К70\"."},
    {4, "\"ВПУ-К70/700\"", "Файл содержит данные о событиях \"ВПУ-К70/700\"."},
    {5, "\"ВПУ-К70/700 (О)\"", "Файл содержит данные о событиях \"ВПУ-К70/700(О)\"."},
    {6, "\"ВПУ-К70/700 (К)\"", "Файл содержит данные о событиях \"ВПУ-К70/700(К)\"."},
    {7, "\"ППКО К35\"", "Файл содержит данные о событиях \"ППКО К35\"."},
};

const char unknownTypeJournalText[] = "Файл содержит данные о событиях неизвестного типа устройства.";
const char configurationTypePrefix[] = "Файл содержит конфигурацию для ";

// Order of trial in Run; when both layouts fail in the body, the first failure is the one
// reported.
const ConfigStorage::Layout layouts[] = {ConfigStorage::Layout::WholeBody, ConfigStorage::Layout::SixteenBitWindows};

// Whether the records hold what a file of the kind must: a whole configuration that every decoder
// took, or events.
bool HoldsItsKind(ConfigStorage &storage, ConfigStorage::FileKind kind)
{
    if (kind == ConfigStorage::JournalFile)
        return storage.FindRecord(ConfigSection::Journal).Is(ConfigSection::Journal);
    // The records are applied only if the configuration is there, and a failure of either gives
    // the same step.
    return storage.HasConfigurationRecords() && storage.ApplyRecords();
}

// The steps after the checksum, with the body deciphered by the layout whose trailer matched.
FileLoadCheck::Step ReadBody(ConfigStorage &storage, const QByteArray &file, ConfigStorage::Layout layout,
                             ConfigStorage::FileKind kind)
{
    // Parsing comes first: the questions below are about what it left in the storage.
    storage.ParseFile(file, layout);
    if (!storage.IsDecrypted())
        return FileLoadCheck::Marker;
    // Bytes past the records are refused: zeros appended to a file keep its CRC valid.
    if (!storage.HasRecords() || !storage.EndsInPadding() || !HoldsItsKind(storage, kind))
        return FileLoadCheck::Records;
    return FileLoadCheck::Success;
}

QString DeviceTypeMessage(ConfigStorage::FileKind kind, int fileType)
{
    const char *name = "";
    // Stays in place for a type that has no row.
    const char *journalText = unknownTypeJournalText;
    for (const TypeText &row : typeTexts) {
        if (row.type == fileType) {
            name = row.configurationName;
            journalText = row.journalText;
        }
    }
    if (kind == ConfigStorage::JournalFile)
        return QString::fromUtf8(journalText);
    return QString::fromUtf8(configurationTypePrefix) + QString::fromUtf8(name) + QLatin1Char('.');
}

}

FileLoadCheck::Result FileLoadCheck::Load(ConfigStorage &storage, const QString &path, ConfigStorage::FileKind kind,
                                          int deviceType)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {Open, Header(Open), Message(Open, kind, {})};
    return Load(storage, file, kind, deviceType);
}

FileLoadCheck::Result FileLoadCheck::Load(ConfigStorage &storage, QIODevice &device, ConfigStorage::FileKind kind,
                                          int deviceType)
{
    QByteArray bytes;
    // Kept when the size already exceeds the limit; bytes then stays empty, which does no harm as
    // the message for this step does not read them.
    Step step = TooLarge;
    // A device without a size is read one byte past the limit, so a longer one is still refused.
    if (device.isSequential() || device.size() <= maxFileSize) {
        // At most 16777217 bytes are read, and Run refuses that count.
        bytes = device.read(maxFileSize + 1);
        step = Run(storage, bytes, kind, deviceType);
    }
    return {step, Header(step), Message(step, kind, bytes)};
}

FileLoadCheck::Step FileLoadCheck::Run(ConfigStorage &storage, const QByteArray &file, ConfigStorage::FileKind kind,
                                       int deviceType)
{
    if (file.size() > maxFileSize)
        return TooLarge;
    if (file.size() < ConfigStorage::minFileSize)
        return Size;
    // What lies between the header and the trailer must be whole cipher blocks.
    if ((file.size() - ConfigStorage::bodyOffset - ConfigStorage::trailerSize) % ConfigStorage::cipherBlockSize != 0)
        return Remainder;
    if (!file.startsWith(ConfigStorage::Magic(kind)))
        return Magic;
    // The layout written today is tried first; a trailer that matches both is a chance match of
    // one of them, and only the rest of the file tells which.
    Step failed = Checksum;
    for (ConfigStorage::Layout layout : layouts) {
        if (!ConfigStorage::HasValidTrailer(file, layout))
            continue;
        // Compared before the body is parsed, so a file for another type leaves the storage as it
        // was. The byte does not depend on the layout, so trying the other one would not help.
        if (ByteReader(file).U8At(ConfigStorage::typeOffset) != deviceType)
            return DeviceType;
        const Step step = ReadBody(storage, file, layout, kind);
        if (step == Success)
            return Success;
        // Only the first body failure is kept: Marker from one layout and Records from the other
        // give Marker. Checksum remains when no trailer matched.
        if (failed == Checksum)
            failed = step;
    }
    return failed;
}

QString FileLoadCheck::Message(Step step, ConfigStorage::FileKind kind, const QByteArray &file)
{
    if (step == DeviceType)
        return DeviceTypeMessage(kind, ByteReader(file).U8At(ConfigStorage::typeOffset));
    for (const StepText &row : stepTexts) {
        if (row.step == step)
            return QString::fromUtf8(kind == ConfigStorage::JournalFile ? row.journal : row.configuration);
    }
    return {};
}

QString FileLoadCheck::Header(Step step)
{
    return step == Success ? QStringLiteral("Загрузка завершена") : QStringLiteral("Загрузка прервана");
}
