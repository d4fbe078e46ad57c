/*
 * Runs one whole fuzz input, unsplit, through four settings decoders in turn, then aborts if an
 * encoded result has the wrong length.
 */
#include "model/ExpandedBlock.h"
#include "model/NetworkBlock.h"
#include "model/SmsSettings.h"
#include "model/addrZoneSettings.h"

#include <cstdlib>

// Every settings block decoder takes any bytes, and every encoder then still writes its exact size.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray block(reinterpret_cast<const char *>(data), int(size));

    NetworkSettings network;
    NetworkBlock::Decode(block, network);
    ExpandedSettings expanded;
    ExpandedBlock::Decode(block, expanded);
    SmsSettings sms;
    sms.Decode(block);
    addrZoneSettings addrZones;
    addrZones.Decode(block);

    // Lengths are compared, not bytes: the encoders work on whatever this input left in the
    // objects, and a value that changes on the round trip still passes.
    if (NetworkBlock::Encode(network).size() != NetworkBlock::size
        || ExpandedBlock::Encode(expanded).size() != ExpandedBlock::size
        || sms.Encode().size() != SmsSettings::blockSize
        || addrZones.Encode().size() != addrZoneSettings::blockSize)
        std::abort();
    return 0;
}
