/*
 * Runs one input through the plain and the masked decoders of four block families, then encodes
 * the result and aborts on a wrong size. The decoders of a family share one set of settings, so
 * each starts from whatever the previous one left there.
 */
#include "model/AreaBlock.h"
#include "model/DirBlock.h"
#include "model/RelayBlocks.h"
#include "model/ZoneBlocks.h"

#include <QByteArray>

#include <cstdlib>

// Device answers: a presence mask and a loop, zone, relay or direction block of any length, in either
// form; whatever was read, the encoders still write their exact sizes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Four mask bytes and the form byte; exactly five bytes still go on, with an empty block.
    if (size < 5)
        return 0;
    // Lowest byte first: 01 00 00 80 gives 0x80000001. The casts keep the top shift unsigned.
    const quint32 mask = quint32(data[0]) | quint32(data[1]) << 8 | quint32(data[2]) << 16 | quint32(data[3]) << 24;
    const bool shortForm = data[4] & 1;
    const QByteArray block(reinterpret_cast<const char *>(data + 5), int(size - 5));

    // Sized for the full form even when the input is short, so the encoders must choose the count
    // themselves.
    QVector<ZoneSettings> loops(ZoneBlocks::fullLoops);
    ZoneBlocks::DecodeTypes(block, 2, shortForm, loops);
    ZoneBlocks::DecodeTypesMasked(block, mask, 2, shortForm, loops);
    ZoneBlocks::DecodeParams(block, 2, shortForm, loops);
    AreaSettings areas;
    int mainBoard = 0;
    int expBoard = 0;
    AreaBlock::Decode(block, shortForm, areas, mainBoard, expBoard);
    AreaBlock::DecodeMasked(block, mask, areas, mainBoard, expBoard);
    QVector<RelaySettings> relays(RelayBlocks::fullRelays);
    RelayBlocks::DecodeRelays(block, shortForm, relays);
    RelayBlocks::DecodeRelaysMasked(block, mask, relays);
    RelayBlocks::DecodeModes(block, shortForm, relays);
    RelayBlocks::DecodeModesMasked(block, mask, shortForm, relays);
    QVector<DirSettings> dirs(DirBlock::directions);
    DirBlock::Decode(block, dirs);
    DirBlock::DecodeMasked(block, mask, dirs);

    const int loopCount = shortForm ? ZoneBlocks::shortLoops : ZoneBlocks::fullLoops;
    const int relayCount = shortForm ? RelayBlocks::shortRelays : RelayBlocks::fullRelays;
    const int areaSize = shortForm ? AreaBlock::shortSize : AreaBlock::fullSize;
    // A type entry takes 3 bytes and a relay mode 8, whatever the input's length.
    if (ZoneBlocks::EncodeTypes(loops, shortForm).size() != 3 * loopCount
        || AreaBlock::Encode(areas, mainBoard, expBoard, shortForm).size() != areaSize
        || RelayBlocks::EncodeModes(relays, shortForm).size() != 8 * relayCount
        || DirBlock::Encode(dirs).size() != DirBlock::size)
        std::abort();
    return 0;
}
