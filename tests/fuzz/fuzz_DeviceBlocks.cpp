#include "model/AreaBlock.h"
#include "model/DirBlock.h"
#include "model/RelayBlocks.h"
#include "model/ZoneBlocks.h"

#include <QByteArray>

// Device answers: a presence mask and a settings block of any length, in either form.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 5)
        return 0;
    const quint32 mask = quint32(data[0]) | quint32(data[1]) << 8 | quint32(data[2]) << 16 | quint32(data[3]) << 24;
    const bool shortForm = data[4] & 1;
    const QByteArray block(reinterpret_cast<const char *>(data + 5), int(size - 5));

    QVector<ZoneSettings> loops(ZoneBlocks::fullLoops);
    ZoneBlocks::DecodeTypes(loops, block, 2, shortForm);
    ZoneBlocks::DecodeTypesMasked(loops, block, mask, 2, shortForm);
    ZoneBlocks::DecodeParams(loops, block, 2, shortForm);
    AreaSettings areas;
    int mainBoard = 0;
    int expBoard = 0;
    AreaBlock::Decode(areas, block, shortForm, mainBoard, expBoard);
    AreaBlock::DecodeMasked(areas, block, mask, mainBoard, expBoard);
    QVector<RelaySettings> relays(RelayBlocks::fullRelays);
    RelayBlocks::DecodeRelays(relays, block, shortForm);
    RelayBlocks::DecodeRelaysMasked(relays, block, mask);
    RelayBlocks::DecodeModes(relays, block, shortForm);
    RelayBlocks::DecodeModesMasked(relays, block, mask, shortForm);
    QVector<DirSettings> dirs(DirBlock::directions);
    DirBlock::Decode(dirs, block);
    DirBlock::DecodeMasked(dirs, block, mask);
    return 0;
}
