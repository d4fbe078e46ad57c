/*
 * Turns a command frame into bytes and back, and splits a running byte stream into frames. A frame
 * is a clear ten-byte head, an AES-256 CBC body and a six-byte checksum item, all little-endian.
 * Received bytes go through Cut, which looks only at start bytes and length, then Parse, which
 * checks the checksum, decrypts and fills the fields. Build writes the same layout, so its write
 * order and the offsets in Parse must change together.
 */
#include "EmulatorFrame.h"

#include "model/Crc16.h"
#include "model/QAESEncryption.h"

#include "BuildSettings.h"

#include <QDataStream>
#include <QRandomGenerator>

namespace {

constexpr int block = 16;
constexpr int clearHead = 10;
constexpr int crcItem = 6;
// Head 10, checksum item 6 and two cipher blocks: the 22 fixed body bytes pad to 32, so 10 + 32 +
// 6 = 48.
constexpr int shortest = 48;
constexpr int randomCount = 8;

QByteArray Setting(const unsigned char *bytes, int size)
{
    return QByteArray(reinterpret_cast<const char *>(bytes), size);
}

QByteArray Cipher(const QByteArray &body, bool encrypt)
{
    const QAESEncryption aes(QAESEncryption::AES_256, QAESEncryption::CBC);
    const QByteArray key = Setting(BuildSettings::frameKey, sizeof BuildSettings::frameKey);
    const QByteArray iv = Setting(BuildSettings::frameIv, sizeof BuildSettings::frameIv);
    return encrypt ? aes.encode(body, key, iv) : aes.decode(body, key, iv);
}

// The caller must ensure that at + 1 is inside the array. The quint8 casts stop bytes above 0x7F
// from sign-extending; 30 00 in hex gives 48.
quint16 Le16(const QByteArray &bytes, int at)
{
    return quint16(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8);
}

QDataStream &Le(QDataStream &stream)
{
    stream.setByteOrder(QDataStream::LittleEndian);
    return stream;
}

}

// The first item of a type wins. A missing item and one without data both give an empty array;
// HasItem tells them apart.
QByteArray EmulatorFrame::Item(quint16 type) const
{
    for (const EmulatorItem &item : items)
        if (item.type == type)
            return item.data;
    return {};
}

bool EmulatorFrame::HasItem(quint16 type) const
{
    for (const EmulatorItem &item : items)
        if (item.type == type)
            return true;
    return false;
}

QList<quint16> EmulatorFrame::ItemTypes() const
{
    QList<quint16> types;
    for (const EmulatorItem &item : items)
        types << item.type;
    return types;
}

QByteArray EmulatorFrame::Build(QRandomGenerator &random) const
{
    QByteArray body;
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        Le(out);
        // Random bytes fill the first CBC block's start, so equal commands encrypt differently.
        // Parse skips them.
        for (int i = 0; i < randomCount; ++i)
            out << quint8(random.bounded(256));
        out << quint8(BuildSettings::frameMarker[0]) << quint8(BuildSettings::frameMarker[1]) << valueByte
            << quint8(BuildSettings::frameMarker[2]) << counter << quint16(3) << quint16(2) << command;
        for (const EmulatorItem &item : items) {
            out << item.type << quint16(item.data.size());
            // Raw writing avoids the length prefix that QDataStream's own QByteArray operator
            // would add.
            out.writeRawData(item.data.constData(), item.data.size());
        }
    }
    body.append((block - body.size() % block) % block, '\0');
    const QByteArray cipher = Cipher(body, true);

    QByteArray frame;
    {
        QDataStream out(&frame, QIODevice::WriteOnly);
        Le(out);
        out << quint8(0x01) << quint8(0x80) << quint16(clearHead + cipher.size() + crcItem) << quint16(1) << quint16(2) << address;
        out.writeRawData(cipher.constData(), cipher.size());
        // The checksum leaves out the two start bytes and its own item, so it must be taken before
        // that item is written.
        const quint16 crc = Crc16Modbus(frame, 2, frame.size());
        out << quint16(4) << quint16(2) << crc;
    }
    return frame;
}

bool EmulatorFrame::Parse(const QByteArray &bytes, EmulatorFrame &frame)
{
    const int size = bytes.size();
    // The size test comes first because the later ones index into the bytes.
    if (size < shortest || size % block != 0 || quint8(bytes[0]) != 0x01 || quint8(bytes[1]) != 0x80 || Le16(bytes, 2) != size
        || Le16(bytes, 4) != 1 || Le16(bytes, 6) != 2 || Le16(bytes, size - 6) != 4 || Le16(bytes, size - 4) != 2
        || Le16(bytes, size - 2) != Crc16Modbus(bytes, 2, size - crcItem))
        return false;
    // Keeping the clear head in front makes plain offsets equal frame offsets: the body's byte 22
    // is at 32.
    const QByteArray plain = bytes.left(clearHead) + Cipher(bytes.mid(clearHead, size - clearHead - crcItem), false);
    if (Le16(plain, 26) != 3 || Le16(plain, 28) != 2)
        return false;

    frame = EmulatorFrame();
    frame.address = Le16(plain, 8);
    // A marker mismatch is only recorded; the frame still parses.
    frame.markerMatched = quint8(plain[18]) == BuildSettings::frameMarker[0] && quint8(plain[19]) == BuildSettings::frameMarker[1]
        && quint8(plain[21]) == BuildSettings::frameMarker[2];
    frame.valueByte = quint8(plain[20]);
    frame.counter = Le16(plain, 22) | quint32(Le16(plain, 24)) << 16;
    frame.command = Le16(plain, 30);
    for (int at = 32; at + 4 <= plain.size();) {
        EmulatorItem item;
        item.type = Le16(plain, at);
        const int length = Le16(plain, at + 2);
        // Type 0 is the zero padding, and an item running past the end stops the loop, keeping
        // those already read.
        if (item.type == 0 || at + 4 + length > plain.size())
            break;
        item.data = plain.mid(at + 4, length);
        frame.items << item;
        at += 4 + length;
    }
    return true;
}

QList<QByteArray> EmulatorFrame::Cut(QByteArray &stream)
{
    QList<QByteArray> frames;
    for (;;) {
        const int start = stream.indexOf(QByteArray::fromHex("0180"));
        if (start < 0) {
            // A lone first start byte may still be completed by the next read.
            stream = stream.endsWith('\x01') ? QByteArray("\x01", 1) : QByteArray();
            return frames;
        }
        stream.remove(0, start);
        if (stream.size() < 4)
            return frames;
        const int length = Le16(stream, 2);
        if (length < shortest || length % block != 0) {
            // Dropping one byte lets the search resume at a later start pair.
            stream.remove(0, 1);
            continue;
        }
        if (stream.size() < length)
            return frames;
        frames << stream.left(length);
        stream.remove(0, length);
    }
}
