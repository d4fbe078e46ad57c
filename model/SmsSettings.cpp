/*
 * Holds telephone entries with their event flags and converts them to and from a fixed block. An
 * entry is in use when its bit in phoneSetMask is set, and SetPhone keeps that bit in step with
 * the text. Encode drops unusable entries before writing, so it changes the object too; Decode
 * drops them after reading.
 */
#include "model/SmsSettings.h"

#include "model/Bits.h"
#include "model/ByteReader.h"
#include "model/ByteWriter.h"

namespace {

// Phones take 16 * 16 = 256 bytes and event words 2 * 16 = 32 more, so the mask sits at 288 and
// the block ends at 290.
const int eventsOffset = SmsSettings::phoneBytes * SmsSettings::entryCount;
const int maskOffset = eventsOffset + 2 * SmsSettings::entryCount;

} // namespace

SmsSettings::SmsSettings() : entries(entryCount)
{
}

bool SmsSettings::IsPhoneValid(const QString &phone)
{
    if (phone.size() < minValidPhoneLength)
        return false;
    // Only ASCII digits pass, so a leading plus sign or a space makes the number invalid.
    for (const QChar c : phone) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

bool SmsSettings::IsPhoneSet(quint16 entry) const
{
    return entry < count && TestBit(phoneSetMask, entry);
}

QString SmsSettings::GetPhone(quint16 entry) const
{
    return entry < count ? entries[entry].phone : QString();
}

void SmsSettings::SetPhone(const QString &phone, quint16 entry)
{
    if (entry >= count)
        return;
    // Fifteen characters leave room in the 16-byte field for the zero that Decode looks for.
    entries[entry].phone = phone.left(maxPhoneLength);
    SetBit(phoneSetMask, entry, !entries[entry].phone.isEmpty());
}

void SmsSettings::SetEventFlag(quint16 bit, quint16 entry, bool on)
{
    if (entry < count)
        SetBit(entries[entry].events, bit, on);
}

bool SmsSettings::GetEventFlag(quint16 bit, quint16 entry) const
{
    return entry < count && TestBit(entries[entry].events, bit);
}

void SmsSettings::DeletePhone(quint16 entry)
{
    if (entry >= count)
        return;
    // The event flags go with the number, so flags set for an entry without a valid phone are lost
    // at the next Encode.
    entries[entry] = Entry();
    SetBit(phoneSetMask, entry, false);
}

void SmsSettings::DropUnusable()
{
    for (quint16 i = 0; i < count; ++i) {
        if (!IsPhoneSet(i) || !IsPhoneValid(entries[i].phone))
            DeletePhone(i);
    }
}

QByteArray SmsSettings::Encode()
{
    DropUnusable();
    QByteArray block;
    ByteWriter writer(block);
    for (const Entry &entry : qAsConst(entries))
        writer.Text(entry.phone, phoneBytes);
    for (const Entry &entry : qAsConst(entries))
        writer.U16(entry.events);
    writer.U16(phoneSetMask);
    return block;
}

bool SmsSettings::Decode(const QByteArray &block)
{
    if (block.size() < blockSize)
        return false;
    ByteReader reader(block);
    phoneSetMask = reader.U16At(maskOffset);
    for (quint16 i = 0; i < count; ++i) {
        // An entry's phone and events lie in separate columns, so each pass seeks back to its
        // phone field.
        reader.Seek(phoneBytes * i);
        const QByteArray field = reader.Bytes(phoneBytes);
        const int end = field.indexOf('\0');
        // One character per byte: the device stores digits, never multi-byte text.
        entries[i].phone = QString::fromLatin1(field.constData(), end < 0 ? field.size() : end);
        entries[i].events = reader.U16At(eventsOffset + 2 * i);
    }
    DropUnusable();
    return true;
}
