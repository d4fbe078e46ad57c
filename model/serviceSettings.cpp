/*
 * Decodes a device's service items into raw readings, coefficients, identity and version, scales
 * the readings, and encodes the values to be written back. Decoding a state item only stores raw
 * words and notes which form arrived; ScaleState turns them into values, so it has to run after
 * both the state and the calibration are in. Scaling with a coefficient passed by the caller uses
 * the same arithmetic but stores nothing. For writing, a task number is looked up in a table that
 * gives the item type and its encoder.
 */
#include "model/serviceSettings.h"

#include "model/ByteReader.h"
#include "model/ByteWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

const int longStateSize = 70;
const int shortStateSize = 42;
const int shortStateInputs = 14;
const int loopInputs = 8;           // inputs above these belong to the expansion module
const int extraWordCount = 10;
const int longExtraWordOffsets[] = {48, 50, 52, 60, 68};
const int longReserveOffset = 54;
const int longMainsOffset = 56;
const int longSupply2Offset = 62;
const int longAkbOffset = 64;
const int shortMainsOffset = 28;
const int shortAkbOffset = 32;
const int shortWordBOffset = 38;
const int shortWordAOffset = 40;
const int calibrationSize = 24;
const int identityMinSize = 18;
const int identityFlagsOffset = 2;
const int identityMacOffset = 4;
const int macSize = 6;
const int versionSize = 12;

const quint8 macSetBit = 0x01;
const quint8 serialSetBit = 0x02;
const quint8 flag2Bit = 0x04;
const quint8 dateSetBit = 0x08;

QByteArray U32Data(quint32 value)
{
    QByteArray data;
    ByteWriter(data).U32(value);
    return data;
}

// The reading times the coefficient in single precision, truncated toward zero, as the devices
// compute it. The coefficient comes from the device: a NaN gives 0 and a product beyond the
// signed 32-bit range saturates instead of an undefined conversion.
qint32 Scaled(quint16 raw, float k)
{
    const float product = float(raw) * k;
    // Tested first, since a NaN fails both range comparisons below and would reach the cast. A
    // zero reading times an infinite coefficient gives one too.
    if (std::isnan(product))
        return 0;
    // This is 2^31, which a float holds exactly, while the largest qint32 would be rounded up to
    // it; hence the >= below. Truncation example: 3 times -0.5 is -1.5 and returns -1.
    const float limit = 2147483648.0f;
    if (product >= limit)
        return std::numeric_limits<qint32>::max();
    if (product <= -limit)
        return std::numeric_limits<qint32>::min();
    return qint32(product);
}

}

serviceSettings::serviceSettings()
    : rawInputs(inputCount, 0), extraWords(extraWordCount, 0), values(inputCount, 0)
{
}

// The form is told by its size alone; another size leaves the previous readings in place.
void serviceSettings::DecodeState(const QByteArray &data)
{
    if (data.size() == longStateSize)
        DecodeLongState(data);
    else if (data.size() == shortStateSize)
        DecodeShortState(data);
}

void serviceSettings::DecodeLongState(const QByteArray &data)
{
    ByteReader reader(data);
    for (quint16 &raw : rawInputs)
        raw = reader.U16();
    int w = 0;
    // Fills slots 0..4 of the ten; this form does not write the rest.
    for (int offset : longExtraWordOffsets)
        extraWords[w++] = reader.U16At(offset);
    reserveRaw = reader.U16At(longReserveOffset);
    mainsRaw = reader.U16At(longMainsOffset);
    supplyRaw2 = reader.U16At(longSupply2Offset);
    akbRaw = reader.U16At(longAkbOffset);
    stateKind = longStateKind;
}

void serviceSettings::DecodeShortState(const QByteArray &data)
{
    ByteReader reader(data);
    // Fourteen words take bytes 0..27, right up to the mains word at 28. Higher inputs, the
    // reserve and the second supply are not in this form and keep their earlier readings.
    for (int i = 0; i < shortStateInputs; ++i)
        rawInputs[i] = reader.U16();
    mainsRaw = reader.U16At(shortMainsOffset);
    akbRaw = reader.U16At(shortAkbOffset);
    wordB = reader.U16At(shortWordBOffset);
    wordA = reader.U16At(shortWordAOffset);
    stateKind = shortStateKind;
}

void serviceSettings::DecodeCalibration(const QByteArray &data)
{
    if (data.size() < calibrationSize)
        return;
    ByteReader reader(data);
    for (float &value : calibration)
        value = BitsToFloat(reader.U32());
}

void serviceSettings::DecodeIdentity(const QByteArray &data)
{
    if (data.size() < identityMinSize)
        return;
    // An 18- or 19-byte item ends inside the date; its missing bytes read as zero.
    ByteReader reader(data);
    identity.marker = reader.U16();
    const quint8 flags = reader.U8At(identityFlagsOffset);
    identity.macSet = (flags & macSetBit) ? 1 : 0;
    identity.serialSet = (flags & serialSetBit) ? 1 : 0;
    identity.flag2 = (flags & flag2Bit) ? 1 : 0;
    identity.dateSet = (flags & dateSetBit) ? 1 : 0;
    // Skips the flags byte and the unread byte 3. From here the reads run on: the address in bytes
    // 4..9, the word in 10..11, the serial number in 12..15 and the date from 16.
    reader.Seek(identityMacOffset);
    identity.mac = reader.Bytes(macSize);
    identity.word = reader.U16();
    identity.serialNumber = reader.U32();
    identity.date = reader.U32();
}

void serviceSettings::DecodeVersion(const QByteArray &data)
{
    if (data.size() < versionSize)
        return;
    ByteReader reader(data);
    version.marker = reader.U16();
    version.flags = reader.U16();
    version.firmwareVersion = reader.U16();
    version.bootloaderVersion = reader.U16();
    version.word4 = reader.U16();
    version.word5 = reader.U16();
}

void serviceSettings::ScaleState()
{
    const float loopK = calibration[kxxK];
    if (stateKind == shortStateKind) {
        for (int i = 0; i < shortStateInputs; ++i)
            values[i] = Scaled(rawInputs[i], loopK);
        // The short form scales the mains reading with akbK, the long form with kxxK, so the two
        // branches cannot share this line.
        mainsValue = Scaled(mainsRaw, calibration[akbK]);
        akbValue = Scaled(akbRaw, calibration[akbK]);
        return;
    }
    for (int i = 0; i < inputCount; ++i)
        values[i] = Scaled(rawInputs[i], i < loopInputs ? loopK : calibration[zv40K]);
    supplyValue2 = Scaled(supplyRaw2, loopK);
    mainsValue = Scaled(mainsRaw, loopK);
    reserveValue = Scaled(reserveRaw, loopK);
    akbValue = Scaled(akbRaw, calibration[akbK]);
}

// An index out of range falls back to input 0, whereas GetValue answers 0 for it.
qint32 serviceSettings::ScaleInput(float k, quint16 i) const
{
    return Scaled(rawInputs[i < inputCount ? i : 0], k);
}

qint32 serviceSettings::ScaleAkb(float k) const
{
    return Scaled(akbRaw, k);
}

qint32 serviceSettings::ScalePower(float k) const
{
    return Scaled(mainsRaw, k);
}

qint32 serviceSettings::ScaleReserve(float k) const
{
    return Scaled(reserveRaw, k);
}

// Takes the raw readings, scaled values and coefficients together, so the copied values match
// their readings without another ScaleState. This object's identity and version stay.
void serviceSettings::CopyState(const serviceSettings &other)
{
    rawInputs = other.rawInputs;
    extraWords = other.extraWords;
    values = other.values;
    akbRaw = other.akbRaw;
    supplyRaw2 = other.supplyRaw2;
    reserveRaw = other.reserveRaw;
    mainsRaw = other.mainsRaw;
    akbValue = other.akbValue;
    supplyValue2 = other.supplyValue2;
    reserveValue = other.reserveValue;
    mainsValue = other.mainsValue;
    std::copy(std::begin(other.calibration), std::end(other.calibration), std::begin(calibration));
}

qint32 serviceSettings::GetValue(int i) const
{
    return (i >= 0 && i < inputCount) ? values.at(i) : 0;
}

serviceSettings::WriteItem serviceSettings::GetWriteItem(int task) const
{
    // The engine's write tasks and the items they send.
    static const struct
    {
        int task;
        quint16 itemType;
        QByteArray (serviceSettings::*encode)() const;
    } writeItems[] = {
        {10, 19, &serviceSettings::EncodeDevTime},
        {11, 60, &serviceSettings::EncodeMacTmp},
        {12, 61, &serviceSettings::EncodeTmpFirmNum},
        {13, 62, &serviceSettings::EncodeTmpDate},
        {14, 40, &serviceSettings::EncodeCalibration},
        {16, 7, &serviceSettings::EncodeTmpDevType},
    };
    // Task 12, for example, gives item type 61 with the four bytes of tmpFirmNum. A task without a
    // row, such as 15, gets a default-constructed item.
    for (const auto &row : writeItems) {
        if (row.task == task)
            return WriteItem{row.itemType, (this->*row.encode)()};
    }
    return WriteItem();
}

QByteArray serviceSettings::EncodeDevTime() const
{
    return U32Data(devTime);
}

QByteArray serviceSettings::EncodeMacTmp() const
{
    QByteArray data;
    ByteWriter(data).Bytes(macTmp, macSize);
    return data;
}

QByteArray serviceSettings::EncodeTmpFirmNum() const
{
    return U32Data(tmpFirmNum);
}

QByteArray serviceSettings::EncodeTmpDate() const
{
    return U32Data(tmpDate);
}

// Mirrors DecodeCalibration: the same order, each coefficient as its raw 32 bits.
QByteArray serviceSettings::EncodeCalibration() const
{
    QByteArray data;
    ByteWriter writer(data);
    for (float value : calibration)
        writer.U32(FloatToBits(value));
    return data;
}

QByteArray serviceSettings::EncodeTmpDevType() const
{
    QByteArray data;
    ByteWriter(data).U16(tmpDevType);
    return data;
}

QDateTime serviceSettings::DeviceTimeToDateTime(DeviceTime value)
{
    // A day or month that does not exist makes the QDate invalid, and with it the returned
    // QDateTime. The time of day is the remainder within a day: 3661 gives 01:01:01.
    const QDate date(deviceTimeFirstYear + DeviceTimeDatePart(value, yearPart), DeviceTimeDatePart(value, monthPart),
                     DeviceTimeDatePart(value, dayOfMonthPart));
    const QTime time = QTime(0, 0).addSecs(int(value % deviceTimeSecondsPerDay));
    return QDateTime(date, time, Qt::LocalTime);
}

// Copies the bytes, because reading a float through an integer pointer is undefined. 1.0f becomes
// 0x3F800000.
quint32 FloatToBits(float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float BitsToFloat(quint32 bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
