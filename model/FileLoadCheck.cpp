#include "model/FileLoadCheck.h"

#include "model/ByteReader.h"

namespace {

struct StepText
{
    FileLoadCheck::Step step;
    const char *configuration;
    const char *journal;
};

const StepText stepTexts[] = {
    {FileLoadCheck::Success, "Конфигурация успешно загружена.", "Сообщения успешно загружены."},
    {FileLoadCheck::Open, "Ошибка открытия файла.", "Ошибка открытия файла."},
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

QString DeviceTypeMessage(ConfigStorage::FileKind kind, int fileType)
{
    const char *name = "";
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

FileLoadCheck::Step FileLoadCheck::Run(ConfigStorage &storage, const QByteArray &file, ConfigStorage::FileKind kind,
                                       int deviceType)
{
    if (file.size() < ConfigStorage::minFileSize)
        return Size;
    if ((file.size() - ConfigStorage::bodyOffset - ConfigStorage::trailerSize) % ConfigStorage::cipherBlockSize != 0)
        return Remainder;
    if (!file.startsWith(ConfigStorage::Magic(kind)))
        return Magic;
    if (!ConfigStorage::HasValidTrailer(file))
        return Checksum;
    if (ByteReader(file).U8At(ConfigStorage::typeOffset) != deviceType)
        return DeviceType;
    storage.ParseFile(file);
    if (!storage.IsDecrypted())
        return Marker;
    if (!storage.HasRecords())
        return Records;
    if (kind == ConfigStorage::JournalFile && !storage.FindRecord(ConfigSection::Journal).Is(ConfigSection::Journal))
        return Records;
    return Success;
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
