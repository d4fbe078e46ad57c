/*
 * Turns a list of items into an enciphered request and a received frame back into items. Building
 * writes everything in clear, fills up to whole blocks, enciphers from the body offset, sets the
 * length and adds a CRC over the enciphered bytes. Parsing checks start, sizes, CRC and address
 * head before it deciphers the caller's array in place. A refused frame leaves the items, value
 * byte and counter of an earlier one standing, so the result code has to be looked at first.
 */
#include "protocol/Host.h"

#include "protocol/ItemTypes.h"

#include "model/ByteReader.h"
#include "model/ByteWriter.h"
#include "model/Crc16.h"
#include "model/QAESEncryption.h"

#include "BuildSettings.h"

#include <QRandomGenerator>

namespace {

// Wire layout: offsets in bytes from the first start byte.
constexpr quint8 startByte0 = 0x01;
constexpr quint8 startByte1 = 0x80;
constexpr int lengthOffset = 2;
constexpr int addressItemOffset = 4;
constexpr int addressOffset = 8;
// Enciphering starts here. The 10 bytes before it and the 6-byte CRC item at the end stay in clear
// and add up to one block, so a frame with whole blocks between them is itself a multiple of 16
// long.
constexpr int bodyOffset = 10;
constexpr int randomByteCount = 8;
constexpr int markerOffset = 18;
constexpr int valueByteOffset = 20;
constexpr int markerLastOffset = 21;
constexpr int counterOffset = 22;
constexpr int commandItemOffset = 26;
constexpr int commandOffset = 30;
constexpr int firstItemOffset = 32;
constexpr int itemHeadSize = 4;
constexpr int crcItemSize = 6;
constexpr int blockSize = QAESEncryption::blockSize;
constexpr int maxCommand = 44;

constexpr quint16 fixedItemLength = 2;

bool HasItemHead(const ByteReader &reader, int offset, quint16 type)
{
    return reader.U16At(offset) == type && reader.U16At(offset + 2) == fixedItemLength;
}

packetItem FixedItem(quint16 type, quint16 value)
{
    packetItem item;
    item.type = type;
    item.length = fixedItemLength;
    item.value = value;
    return item;
}

QByteArray FrameKey()
{
    return QByteArray(reinterpret_cast<const char *>(BuildSettings::frameKey), sizeof BuildSettings::frameKey);
}

QByteArray FrameIv()
{
    return QByteArray(reinterpret_cast<const char *>(BuildSettings::frameIv), sizeof BuildSettings::frameIv);
}

// The count is compared with what is left behind start, not added to it, so large values cannot
// overflow; a start beyond the end leaves a negative rest that no positive count fits.
bool IsWholeBlocksInside(const QByteArray &bytes, int start, int count)
{
    return start >= 0 && count > 0 && count % blockSize == 0 && count <= bytes.size() - start;
}

void CipherInPlace(QByteArray &bytes, int start, int count, bool encrypt)
{
    if (!IsWholeBlocksInside(bytes, start, count))
        return;
    const QAESEncryption aes(QAESEncryption::AES_256, QAESEncryption::CBC);
    const QByteArray body = bytes.mid(start, count);
    const QByteArray result = encrypt ? aes.encode(body, FrameKey(), FrameIv()) : aes.decode(body, FrameKey(), FrameIv());
    // A result of another length would shift the offsets behind the body, so it is dropped and the
    // bytes stay as they were.
    if (result.size() == count)
        bytes.replace(start, count, result);
}

}

int Host::MakePacket(const QList<packetItem> &list, int command, quint16 address, quint8 value, quint32 packetCounter)
{
    if (command <= 0 || command > maxCommand)
        return BadCommand;
    if (list.isEmpty())
        return NoItems;

    raw.clear();
    ByteWriter out(raw);
    out.U8(startByte0);
    out.U8(startByte1);
    out.U16(0);
    out.U16(ItemTypes::requestAddress);
    out.U16(fixedItemLength);
    out.U16(address);
    // Each random byte comes from a draw of its own.
    for (int i = 0; i < randomByteCount; ++i)
        out.U8(quint8(QRandomGenerator::global()->generate()));
    out.U8(BuildSettings::frameMarker[0]);
    out.U8(BuildSettings::frameMarker[1]);
    out.U8(value);
    out.U8(BuildSettings::frameMarker[2]);
    out.U32(packetCounter);
    out.U16(ItemTypes::command);
    out.U16(fixedItemLength);
    out.U16(quint16(command));
    for (const packetItem &item : list) {
        out.U16(item.type);
        out.U16(item.length);
        raw.append(item.data);
    }
    // One item with 2 data bytes ends at 38: the body is 28 bytes, 12 over a block, so 4 zeros
    // bring it to 32 and the finished frame to 48, the smallest size ParsePacket takes. The zeros
    // read as type 0, which ends the item list there.
    const int tail = (raw.size() - bodyOffset) % blockSize;
    if (tail != 0)
        out.Zeros(blockSize - tail);

    EncryptBody(raw, bodyOffset, raw.size() - bodyOffset);
    // The length counts the CRC item still to come, and is written low byte first before the CRC
    // is taken, which covers it.
    const quint16 length = quint16(raw.size() + crcItemSize);
    raw[lengthOffset] = char(length & 0xFF);
    raw[lengthOffset + 1] = char(length >> 8);
    const quint16 crc = Crc16(raw, lengthOffset, quint16(raw.size()));
    out.U16(ItemTypes::crc);
    out.U16(fixedItemLength);
    out.U16(crc);
    return Made;
}

int Host::ParsePacket(QByteArray &frame)
{
    // The length is a 16-bit field on the wire, and so is the size the checks work with.
    const int n = quint16(frame.size());
    if (n < minFrameSize || n % blockSize != 0)
        return BadSize;
    const ByteReader head(frame);
    if (head.U8At(0) != startByte0 || head.U8At(1) != startByte1)
        return BadStart;
    const quint16 length = head.U16At(lengthOffset);
    if (length < minFrameSize || length % blockSize != 0)
        return BadSize;
    const quint16 crc = Crc16(frame, lengthOffset, quint16(n - crcItemSize));
    if (crc != head.U16At(n - 2) || !HasItemHead(head, n - crcItemSize, ItemTypes::crc))
        return BadCrc;
    if (!HasItemHead(head, addressItemOffset, ItemTypes::requestAddress))
        return BadAddressHead;

    // From here on the caller's array holds deciphered bytes, even if the command head is then
    // refused. The CRC covers the enciphered form and so had to be checked before.
    DecryptBody(frame, bodyOffset, n - bodyOffset - crcItemSize);
    const ByteReader body(frame);
    const quint16 command = body.U16At(commandOffset);
    if (!HasItemHead(body, commandItemOffset, ItemTypes::command) || command > maxCommand)
        return BadCommandHead;

    // Without the marker the frame is still accepted, but value byte and counter keep what an
    // earlier frame set.
    if (body.U8At(markerOffset) == BuildSettings::frameMarker[0] && body.U8At(markerOffset + 1) == BuildSettings::frameMarker[1]
        && body.U8At(markerLastOffset) == BuildSettings::frameMarker[2]) {
        valueByte = body.U8At(valueByteOffset);
        counter = body.U32At(counterOffset);
    }

    items.clear();
    // These three come first, so FindItem returns them ahead of a body item of the same type. They
    // carry their content in value, the items split off below in data.
    items << FixedItem(ItemTypes::requestAddress, body.U16At(addressOffset)) << FixedItem(ItemTypes::command, command)
          << FixedItem(ItemTypes::crc, crc);
    for (int offset = firstItemOffset; offset < n - crcItemSize;) {
        packetItem item;
        item.type = body.U16At(offset);
        item.length = body.U16At(offset + 2);
        if (item.type == ItemTypes::none || item.type == ItemTypes::crc || offset + itemHeadSize + item.length > n)
            break;
        item.data = frame.mid(offset + itemHeadSize, item.length);
        items << item;
        offset += itemHeadSize + item.length;
    }
    return Parsed;
}

// The reference points into items or to the spare, so it must not be kept across the next parse or
// SetItems.
const packetItem &Host::FindItem(quint16 type) const
{
    for (const packetItem &item : items)
        if (item.type == type)
            return item;
    return spare;
}

quint16 Host::Crc16(const QByteArray &bytes, quint16 from, quint16 to)
{
    return Crc16Modbus(bytes, from, to);
}

void Host::EncryptBody(QByteArray &bytes, int start, int count)
{
    CipherInPlace(bytes, start, count, true);
}

void Host::DecryptBody(QByteArray &bytes, int start, int count)
{
    CipherInPlace(bytes, start, count, false);
}
