#include "protocol/Host.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr quint16 itemTypesLookedUp = 128;
constexpr int bodyOffset = 10;
constexpr int blockSize = 16;
constexpr int shortestBody = 32;

void Feed(Host &host, QByteArray frame)
{
    if (host.ParsePacket(frame) != Host::Parsed)
        return;
    for (quint16 type = 0; type < itemTypesLookedUp; ++type) {
        const packetItem &item = host.FindItem(type);
        if (item.data.size() > item.length)
            __builtin_trap();
    }
}

// Random bytes almost never carry a good CRC, so the input also goes out as the plain frame from
// byte 4 on, enciphered and closed with a true CRC, to reach the deciphering and the item walk.
QByteArray Sealed(const QByteArray &input)
{
    QByteArray frame = QByteArray::fromHex("01800000") + input;
    const int body = qMax(shortestBody, frame.size() - bodyOffset);
    frame.append(bodyOffset + (body + blockSize - 1) / blockSize * blockSize - frame.size(), '\0');
    Host::EncryptBody(frame, bodyOffset, frame.size() - bodyOffset);
    const quint16 length = quint16(frame.size() + 6);
    frame[2] = char(length & 0xFF);
    frame[3] = char(length >> 8);
    const quint16 crc = Host::Crc16(frame, 2, quint16(frame.size()));
    frame.append(QByteArray::fromHex("04000200")).append(char(crc & 0xFF)).append(char(crc >> 8));
    return frame;
}

}

// Any byte string, to a fresh Host and to one that keeps the fields of earlier frames.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Host reused;
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    Host fresh;
    Feed(fresh, input);
    Feed(reused, input);
    Feed(reused, Sealed(input));
    return 0;
}
