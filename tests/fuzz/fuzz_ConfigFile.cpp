#include "model/ConfigStorage.h"
#include "model/FileLoadCheck.h"

#include <cstddef>
#include <cstdint>

namespace {

const QByteArray fixedSalt(ConfigStorage::saltSize, '\x5C');
const int typeCount = 8;

// One storage for every input: a configuration is costly to build, and each load starts afresh.
void Load(const QByteArray &file, ConfigStorage::FileKind kind)
{
    static ConfigStorage storage;
    const int fileType = file.size() > ConfigStorage::typeOffset ? quint8(file.at(ConfigStorage::typeOffset)) : 0;
    const FileLoadCheck::Step step = FileLoadCheck::Run(storage, file, kind, fileType);
    FileLoadCheck::Message(step, kind, file);
    if (step == FileLoadCheck::Success)
        storage.JoinEvents();
}

}

// Any bytes as a file, and the same bytes as the record list of a file that passes every check
// up to the records, so the reader and the applier see them too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    Load(input, ConfigStorage::ConfigurationFile);
    Load(input, ConfigStorage::JournalFile);

    static ConfigStorage builder;
    builder.SetSaltSource([] { return fixedSalt; });
    const int type = input.isEmpty() ? 0 : quint8(input.at(0)) % typeCount;
    Load(builder.BuildFile(ConfigStorage::ConfigurationFile, type, input.mid(1)), ConfigStorage::ConfigurationFile);
    Load(builder.BuildFile(ConfigStorage::JournalFile, type, input.mid(1)), ConfigStorage::JournalFile);
    return 0;
}
