/*
 * Checks Host's frame building and parsing against a second, hand-written encoder, so that one
 * layout mistake shared by MakePacket and ParsePacket can't cancel itself out. HandFrame.Build
 * lays out plain fields, enciphers the body and adds the CRC item; its result goes to ParsePacket.
 * In the other direction MakePacket's bytes are read back through Deciphered and compared at fixed
 * offsets. The refusal tests first fill a Host with a good frame or packet, then feed the bad
 * input and check that the earlier state is still there. The tests share nothing but the key and
 * the initial vector.
 */
#include "protocol/Host.h"

#include "model/Crc16.h"
#include "model/QAESEncryption.h"

#include "BuildSettings.h"

#include <QTest>

namespace {

// Copies a raw settings array into a QByteArray of exactly the given size. The length has to be
// passed in because the bytes are binary: a zero among them would end a C-string constructor
// early.
QByteArray FromSetting(const unsigned char *bytes, int size)
{
    return QByteArray(reinterpret_cast<const char *>(bytes), size);
}

// The sizeof works only while the settings are declared as arrays; through a pointer it would give
// the pointer's own size and cut the key.
const QByteArray frameKey = FromSetting(BuildSettings::frameKey, sizeof BuildSettings::frameKey);
const QByteArray frameIv = FromSetting(BuildSettings::frameIv, sizeof BuildSettings::frameIv);

// Low byte first, as all numbers on the wire: 0x1234 goes out as 34 12.
void AppendU16(QByteArray &bytes, quint16 value)
{
    bytes.append(char(value & 0xFF)).append(char(value >> 8));
}

quint16 U16At(const QByteArray &bytes, int offset)
{
    // The casts to quint8 matter where char is signed: a byte such as 0xB2 would otherwise be
    // extended with ones and spoil the upper half of the result.
    return quint16(quint8(bytes[offset]) | quint8(bytes[offset + 1]) << 8);
}

quint32 U32At(const QByteArray &bytes, int offset)
{
    // The upper half is widened before the shift, because a quint16 promotes to a signed int and a
    // top bit shifted by 16 would run into its sign.
    return U16At(bytes, offset) | quint32(U16At(bytes, offset + 2)) << 16;
}

// A frame laid out byte by byte from the wire table, independent of Host, with knobs for every
// field that the receiver checks.
struct HandFrame
{
    quint8 start0 = 0x01;
    quint8 start1 = 0x80;
    // Set to another value, it changes the field alone and not the bytes that follow, so a test
    // can make the frame disagree with its own size.
    int lengthField = -1; // -1: the real length
    quint16 addressType = 1;
    quint16 address = 0x0102;
    quint8 marker[3] = {BuildSettings::frameMarker[0], BuildSettings::frameMarker[1], BuildSettings::frameMarker[2]};
    quint8 valueByte = 1;
    quint32 counter = 0xA1B2C3D4;
    quint16 commandType = 3;
    quint16 command = 22;
    // Three items of 6, 6 and 7 bytes. With the 22 bytes ahead of them the body is 41 bytes,
    // padded to 48, so the default frame is 10 + 48 + 6 = 64 bytes.
    QByteArray items = QByteArray::fromHex("020002000000" "0c0002000000" "0500030001aabb");
    quint16 crcType = 4;
    bool flipCrcBit = false;

    QByteArray Build() const
    {
        // MakePacket puts random bytes in these eight places. Here they are fixed, so two calls of
        // Build give identical frames and a test may build again to read a field.
        QByteArray body = QByteArray::fromHex("1122334455667788");
        // The value byte sits between the second and the third marker byte, not after the marker.
        body.append(char(marker[0])).append(char(marker[1])).append(char(valueByte)).append(char(marker[2]));
        AppendU16(body, quint16(counter));
        AppendU16(body, quint16(counter >> 16));
        AppendU16(body, commandType);
        AppendU16(body, 2);
        AppendU16(body, command);
        body.append(items);
        // The outer remainder keeps an already aligned body as it is: 41 bytes get 7 zeros, while
        // 32 get none instead of a whole extra block.
        body.append((16 - body.size() % 16) % 16, '\0');
        const QByteArray cipher = QAESEncryption(QAESEncryption::AES_256, QAESEncryption::CBC).encode(body, frameKey, frameIv);

        QByteArray frame;
        frame.append(char(start0)).append(char(start1));
        // The length counts the entire frame: 10 bytes of head, the cipher text and the 6 bytes of
        // the CRC item.
        AppendU16(frame, quint16(lengthField < 0 ? 10 + cipher.size() + 6 : lengthField));
        AppendU16(frame, addressType);
        AppendU16(frame, 2);
        AppendU16(frame, address);
        frame.append(cipher);
        // The sum covers everything after the two start bytes and is taken before the CRC item is
        // appended. It therefore matches whatever the knobs put into the length and address
        // fields, and such a frame fails for its field and not for its CRC.
        quint16 crc = Crc16Modbus(frame, 2, frame.size());
        if (flipCrcBit)
            crc ^= 0x0100;
        // Written after the sum is taken, so a wrong type here leaves the CRC value itself
        // correct.
        AppendU16(frame, crcType);
        AppendU16(frame, 2);
        AppendU16(frame, crc);
        return frame;
    }
};

// Deciphers the body and puts the clear head and CRC item back around it. The zero padding stays
// in the result, so offsets in it are the same as in the frame on the wire.
QByteArray Deciphered(const QByteArray &frame)
{
    // The 16 bytes taken off are the 10 of the head and the 6 of the CRC item.
    const QByteArray body = frame.mid(10, frame.size() - 16);
    return frame.left(10) + QAESEncryption(QAESEncryption::AES_256, QAESEncryption::CBC).decode(body, frameKey, frameIv)
        + frame.right(6);
}

QList<packetItem> OneItem(quint16 type, const QByteArray &data)
{
    return {packetItem(type, data)};
}

}

class tst_Host : public QObject
{
    Q_OBJECT

private slots:
    void crc16()
    {
        // The end index is exclusive, so 0 to 9 covers all nine digits; 0x4B37 is the well-known
        // check value of CRC-16/MODBUS for this text.
        QCOMPARE(Host::Crc16("123456789", 0, 9), quint16(0x4B37));
        // An empty range, and in the next line a reversed one, read no byte and return the start
        // value of the sum.
        QCOMPARE(Host::Crc16("123456789", 5, 5), quint16(0xFFFF));
        QCOMPARE(Host::Crc16("123456789", 7, 2), quint16(0xFFFF));
    }

    // Decoding a built frame by hand from the wire table shows any layout slip in MakePacket.
    void builtFrameFollowsTheWireTable()
    {
        Host host;
        const QList<packetItem> items = {packetItem(2, QByteArray(2, '\0')), packetItem(29, "ABCDEFGHIJKL")};
        QCOMPARE(host.MakePacket(items, 38, 0x1234, 1, 0x01020304), int(Host::Made));
        const QByteArray raw = host.GetRaw();
        // 22 bytes of fixed body, 6 for the first item and 16 for the second make 44, padded to
        // 48; with the 16 bytes outside the cipher that is 64.
        QCOMPARE(raw.size(), 64);
        // Start bytes, length 64 (40 00), address type 1, address length 2, then the address
        // 0x1234 with its low byte first.
        QCOMPARE(raw.left(10), QByteArray::fromHex("0180400001000200" "3412"));
        QCOMPARE(raw.mid(58, 4), QByteArray::fromHex("04000200"));
        QCOMPARE(U16At(raw, 62), Crc16Modbus(raw, 2, 58));

        const QByteArray plain = Deciphered(raw);
        QCOMPARE(quint8(plain[18]), BuildSettings::frameMarker[0]);
        QCOMPARE(quint8(plain[19]), BuildSettings::frameMarker[1]);
        QCOMPARE(quint8(plain[20]), quint8(1));
        QCOMPARE(quint8(plain[21]), BuildSettings::frameMarker[2]);
        QCOMPARE(U32At(plain, 22), quint32(0x01020304));
        QCOMPARE(plain.mid(26, 6), QByteArray::fromHex("030002002600"));
        QCOMPARE(plain.mid(32, 6), QByteArray::fromHex("020002000000"));
        // The 16-byte item, then the 4 zeros that fill the body up to offset 58, where the CRC
        // item begins.
        QCOMPARE(plain.mid(38, 20), QByteArray::fromHex("1d000c00") + "ABCDEFGHIJKL" + QByteArray(4, '\0'));
    }

    void handBuiltFrameParses()
    {
        HandFrame hand;
        QByteArray frame = hand.Build();
        Host host;
        QCOMPARE(host.ParsePacket(frame), int(Host::Parsed));
        QCOMPARE(host.GetValueByte(), quint8(1));
        QCOMPARE(host.GetCounter(), quint32(0xA1B2C3D4));
        // The address, command and CRC are found through FindItem too, as types 1, 3 and 4, with
        // the number in value.
        QCOMPARE(host.FindItem(1).value, quint16(0x0102));
        QCOMPARE(host.FindItem(1).length, quint16(2));
        // A header item carries its number in value and leaves data empty. Items from the list do
        // the reverse, as the last check on item 5 shows.
        QVERIFY(host.FindItem(1).data.isEmpty());
        QCOMPARE(host.FindItem(3).value, quint16(22));
        QCOMPARE(host.FindItem(4).value, U16At(hand.Build(), 62));
        QCOMPARE(host.FindItem(2).data, QByteArray(2, '\0'));
        QCOMPARE(host.FindItem(12).data, QByteArray(2, '\0'));
        QCOMPARE(host.FindItem(5).length, quint16(3));
        QCOMPARE(host.FindItem(5).data, QByteArray::fromHex("01aabb"));
        QCOMPARE(host.FindItem(5).value, quint16(0));
        // The caller's bytes are left deciphered.
        QCOMPARE(frame.mid(26, 6), QByteArray::fromHex("030002001600"));
    }

    void frameSize_data()
    {
        QTest::addColumn<int>("dataSize");
        QTest::addColumn<int>("frameSize");
        // The sizes step by cipher blocks: 22 fixed bytes, 4 of item head and the data. With 6
        // data bytes that is 32, exactly two blocks and a 48-byte frame; a seventh byte makes 33
        // and needs a third block.
        QTest::newRow("bare item head") << 0 << 48;
        QTest::newRow("body exactly two blocks") << 6 << 48;
        QTest::newRow("one byte over") << 7 << 64;
        QTest::newRow("firmware block") << 1024 << 1072;
    }

    void frameSize()
    {
        QFETCH(int, dataSize);
        QFETCH(int, frameSize);
        Host host;
        QCOMPARE(host.MakePacket(OneItem(70, QByteArray(dataSize, 'x')), 41, 3, 1, 7), int(Host::Made));
        QCOMPARE(host.GetRaw().size(), frameSize);
        QCOMPARE(int(U16At(host.GetRaw(), 2)), frameSize);
        // Data ends at offset 36 + dataSize and the CRC item starts at frameSize - 6, so the gap
        // holds frameSize - 42 - dataSize zeros: 6 for the bare head, none for 6 bytes of data.
        QCOMPARE(Deciphered(host.GetRaw()).mid(32 + 4 + dataSize), QByteArray(frameSize - 42 - dataSize, '\0') + host.GetRaw().right(6));
    }

    void roundTrip()
    {
        Host sender;
        const QList<packetItem> items = {packetItem(2, QByteArray::fromHex("0500")), packetItem(70, QByteArray(1024, 'q')),
                                         packetItem(17, QByteArray::fromHex("00010203"))};
        // Values at the edges: 44 is the highest command that MakePacket takes, as 45 is refused,
        // and the address and counter have their top bits set, which would show a sign or width
        // slip.
        QCOMPARE(sender.MakePacket(items, 44, 0xFFFF, 0x7F, 0xFFFFFFFE), int(Host::Made));
        // A copy that can be changed, since ParsePacket deciphers the bytes it is given in place.
        QByteArray frame = sender.GetRaw();
        Host receiver;
        QCOMPARE(receiver.ParsePacket(frame), int(Host::Parsed));
        QCOMPARE(receiver.GetValueByte(), quint8(0x7F));
        QCOMPARE(receiver.GetCounter(), quint32(0xFFFFFFFE));
        QCOMPARE(receiver.FindItem(1).value, quint16(0xFFFF));
        QCOMPARE(receiver.FindItem(3).value, quint16(44));
        for (const packetItem &item : items) {
            QCOMPARE(receiver.FindItem(item.type).length, item.length);
            QCOMPARE(receiver.FindItem(item.type).data, item.data);
        }
    }

    void randomBytesAreFreshForEveryFrame()
    {
        Host host;
        host.MakePacket(OneItem(2, QByteArray(2, '\0')), 2, 0, 1, 0);
        const QByteArray first = host.GetRaw();
        host.MakePacket(OneItem(2, QByteArray(2, '\0')), 2, 0, 1, 0);
        QVERIFY(Deciphered(first).mid(10, 8) != Deciphered(host.GetRaw()).mid(10, 8));
        // The 28 bytes from offset 18 are the remaining 24 of the body and the 4-byte head of the
        // CRC item. The CRC value at 46 is left out because it changes with the random bytes.
        QCOMPARE(Deciphered(first).mid(18, 28), Deciphered(host.GetRaw()).mid(18, 28));
    }

    void makePacketRefuses_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("withItems");
        QTest::addColumn<int>("result");
        // Both the command and the list are bad here; the result shows that the command is checked
        // first.
        QTest::newRow("command 45 before the empty list") << 45 << false << int(Host::BadCommand);
        QTest::newRow("command 0") << 0 << true << int(Host::BadCommand);
        QTest::newRow("negative command") << -1 << true << int(Host::BadCommand);
        QTest::newRow("empty list") << 1 << false << int(Host::NoItems);
    }

    void makePacketRefuses()
    {
        QFETCH(int, command);
        QFETCH(bool, withItems);
        QFETCH(int, result);
        Host host;
        // Leaves a valid frame in the Host, so that the last check can tell a refusal that keeps
        // the old bytes from one that clears or half overwrites them.
        host.MakePacket(OneItem(2, "ab"), 2, 0, 1, 0);
        const QByteArray before = host.GetRaw();
        QCOMPARE(host.MakePacket(withItems ? OneItem(2, "ab") : QList<packetItem>(), command, 0, 1, 0), result);
        QCOMPARE(host.GetRaw(), before);
    }

    void parseRefuses_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<int>("result");

        // Sound and 64 bytes long. The rows below cut it or turn one knob, so a row has a single
        // reason to be refused.
        const QByteArray sound = HandFrame().Build();
        HandFrame swapped;
        swapped.start0 = 0x80;
        swapped.start1 = 0x01;
        HandFrame shortLength;
        shortLength.lengthField = 40;
        HandFrame oddLength;
        oddLength.lengthField = 50;
        HandFrame flipped;
        flipped.flipCrcBit = true;
        HandFrame crcType5;
        crcType5.crcType = 5;
        HandFrame addressType2;
        addressType2.addressType = 2;
        HandFrame command45;
        command45.command = 45;
        HandFrame commandType9;
        commandType9.commandType = 9;

        QTest::newRow("47 bytes") << sound.left(47) << int(Host::BadSize);
        // Above the minimum of 48 bytes but not a multiple of 16, which no body of whole cipher
        // blocks can give.
        QTest::newRow("50 bytes") << sound.left(48) + "xy" << int(Host::BadSize);
        QTest::newRow("empty") << QByteArray() << int(Host::BadSize);
        QTest::newRow("start bytes swapped") << swapped.Build() << int(Host::BadStart);
        QTest::newRow("length field 40") << shortLength.Build() << int(Host::BadSize);
        QTest::newRow("length field 50") << oddLength.Build() << int(Host::BadSize);
        QTest::newRow("CRC bit flipped") << flipped.Build() << int(Host::BadCrc);
        QTest::newRow("CRC item of type 5") << crcType5.Build() << int(Host::BadCrc);
        QTest::newRow("address item of type 2") << addressType2.Build() << int(Host::BadAddressHead);
        QTest::newRow("command 45") << command45.Build() << int(Host::BadCommandHead);
        QTest::newRow("command item of type 9") << commandType9.Build() << int(Host::BadCommandHead);
    }

    // A refused frame leaves the previous frame's value byte, counter and items in place.
    void parseRefuses()
    {
        QFETCH(QByteArray, frame);
        QFETCH(int, result);
        HandFrame previous;
        previous.valueByte = 9;
        previous.counter = 77;
        QByteArray good = previous.Build();
        Host host;
        // This frame must be accepted first: its value byte 9 and counter 77 differ from the
        // defaults in the refused frames, so a value taken over from one of them would show.
        QCOMPARE(host.ParsePacket(good), int(Host::Parsed));
        QCOMPARE(host.ParsePacket(frame), result);
        QCOMPARE(host.GetValueByte(), quint8(9));
        QCOMPARE(host.GetCounter(), quint32(77));
        QCOMPARE(host.FindItem(5).data, QByteArray::fromHex("01aabb"));
    }

    void parseAccepts_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<quint16>("command");

        HandFrame command0;
        // Command 0 is accepted on receipt, although MakePacket refuses to send it.
        command0.command = 0;
        HandFrame longerLength;
        // 512 passes as a multiple of 16 although the frame has 64 bytes. Fitting the frame to its
        // length field is left to whoever cuts it out of the stream.
        longerLength.lengthField = 512;
        QTest::newRow("command 0") << command0.Build() << quint16(0);
        QTest::newRow("length field not compared with the size") << longerLength.Build() << quint16(22);
    }

    void parseAccepts()
    {
        QFETCH(QByteArray, frame);
        QFETCH(quint16, command);
        Host host;
        QCOMPARE(host.ParsePacket(frame), int(Host::Parsed));
        QCOMPARE(host.FindItem(3).value, command);
    }

    void foreignMarkerKeepsValueByteAndCounter()
    {
        HandFrame first;
        first.valueByte = 1;
        first.counter = 500;
        HandFrame foreign;
        // Inverting all bits makes the byte differ from the expected one whatever the build
        // settings hold.
        foreign.marker[1] ^= 0xFF;
        foreign.valueByte = 0;
        foreign.counter = 9;
        foreign.command = 17;
        QByteArray a = first.Build();
        QByteArray b = foreign.Build();
        Host host;
        QCOMPARE(host.ParsePacket(a), int(Host::Parsed));
        QCOMPARE(host.ParsePacket(b), int(Host::Parsed));
        QCOMPARE(host.GetValueByte(), quint8(1));
        QCOMPARE(host.GetCounter(), quint32(500));
        // The frame as a whole is still accepted and its items replace the old ones; the value
        // byte and the counter alone stay with the first frame.
        QCOMPARE(host.FindItem(3).value, quint16(17));
    }

    void itemWalk_data()
    {
        QTest::addColumn<QByteArray>("items");
        QTest::addColumn<bool>("secondTaken");

        // First item 2 (two bytes), then a second item of type 9 of varying shape, then item 12.
        const QByteArray first = QByteArray::fromHex("020002000700");
        QTest::newRow("second item taken") << first + QByteArray::fromHex("09000100aa") << true;
        // A sound item 9 follows the ending one in this row and the next, so finding it would mean
        // the walk had skipped on instead of stopping.
        QTest::newRow("type 0 ends the list") << first + QByteArray::fromHex("00000100aa09000100aa") << false;
        QTest::newRow("type 4 ends the list") << first + QByteArray::fromHex("04000100aa09000100aa") << false;
        // The data of item 9 begins at offset 42 of a 64-byte frame, so a length of 0x1B = 27
        // would end at 69. The item is dropped, yet the frame still parses.
        QTest::newRow("length past the frame end") << first + QByteArray::fromHex("09001b00aa") << false;
    }

    void itemWalk()
    {
        QFETCH(QByteArray, items);
        QFETCH(bool, secondTaken);
        HandFrame hand;
        hand.items = items;
        QByteArray frame = hand.Build();
        Host host;
        QCOMPARE(host.ParsePacket(frame), int(Host::Parsed));
        // The payload 07 00 goes to data as raw bytes and is not turned into a number in value.
        QCOMPARE(host.FindItem(2).value, quint16(0));
        QCOMPARE(host.FindItem(2).data, QByteArray::fromHex("0700"));
        QCOMPARE(host.FindItem(9).type, quint16(secondTaken ? 9 : 0));
    }

    // The walk stops at the frame's end, not at the CRC item, so an item may run into the CRC item.
    void itemMayReachIntoTheCrcItem()
    {
        HandFrame hand;
        // The data starts at offset 36, and 0x1A = 26 bytes reach to 62: 10 letters, 12 zeros of
        // padding and the CRC item's 4-byte head, just short of the CRC value.
        hand.items = QByteArray::fromHex("09001a00") + QByteArray(10, 'z');
        QByteArray frame = hand.Build();
        QCOMPARE(frame.size(), 64);
        Host host;
        QCOMPARE(host.ParsePacket(frame), int(Host::Parsed));
        QCOMPARE(host.FindItem(9).length, quint16(26));
        QCOMPARE(host.FindItem(9).data.right(4), QByteArray::fromHex("04000200"));
    }

    void findItem()
    {
        HandFrame hand;
        hand.items = QByteArray::fromHex("0700020001000700020002000900010055");
        QByteArray frame = hand.Build();
        Host host;
        QCOMPARE(host.ParsePacket(frame), int(Host::Parsed));
        // Type 7 occurs twice, with 1 and then 2; the first in frame order is returned.
        QCOMPARE(host.FindItem(7).data, QByteArray::fromHex("0100"));
        // A missing type gives a blank item of type 0 rather than a failure, so callers tell
        // absence by the type.
        const packetItem &absent = host.FindItem(99);
        QCOMPARE(absent.type, quint16(0));
        QCOMPARE(absent.length, quint16(0));
        QVERIFY(absent.data.isEmpty());
    }

    void copiesCrossThreadsAsValues()
    {
        QByteArray frame = HandFrame().Build();
        Host host;
        QCOMPARE(host.ParsePacket(frame), int(Host::Parsed));
        // Building a packet after parsing fills the raw bytes and leaves the parsed items alone,
        // so one Host carries both parts into the copy.
        host.MakePacket(OneItem(2, "ab"), 2, 0, 1, 0);
        const QVariant carried = QVariant::fromValue(host);
        const Host copy = carried.value<Host>();
        QCOMPARE(copy.GetCounter(), host.GetCounter());
        QCOMPARE(copy.GetValueByte(), host.GetValueByte());
        QCOMPARE(copy.GetRaw(), host.GetRaw());
        QCOMPARE(copy.FindItem(5).data, QByteArray::fromHex("01aabb"));
        // The blank item for a missing type has to work in the copy as well.
        QCOMPARE(copy.FindItem(99).type, quint16(0));
    }
};

QTEST_APPLESS_MAIN(tst_Host)
#include "tst_Host.moc"
