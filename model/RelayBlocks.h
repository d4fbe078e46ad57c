#pragma once

#include "model/RelaySettings.h"

#include <QByteArray>
#include <QVector>

// The main relay block (function, delay, duration, activation mask) and the relay-mode block (repeat
// count and pulse mode pairs, then on time, off time and pause) of a device's relays, column-wise.
// The short form is that of the K35 panel: its three relays.
class RelayBlocks
{
public:
    static constexpr int fullRelays = 10;
    static constexpr int shortRelays = 3;

    // Byte sizes of the two blocks in their form.
    static int RelaysSize(bool shortForm);
    static int ModesSize(bool shortForm);

    static QByteArray EncodeRelays(const QVector<RelaySettings> &relays, bool shortForm);
    // Refuses (false, relays untouched) a block that is not exactly of its form's size.
    static bool DecodeRelays(const QByteArray &block, bool shortForm, QVector<RelaySettings> &relays);
    // 9-byte records of the present relays among all ten; absent relays get function, delay, duration
    // and mask 0. Refuses a block too short for its present records.
    static bool DecodeRelaysMasked(const QByteArray &block, quint32 mask, QVector<RelaySettings> &relays);

    static QByteArray EncodeModes(const QVector<RelaySettings> &relays, bool shortForm);
    static bool DecodeModes(const QByteArray &block, bool shortForm, QVector<RelaySettings> &relays);
    // 8-byte records of the present relays among the form's relays; absent relays get zeros through
    // the setters, so their on and off times become the minimum interval.
    static bool DecodeModesMasked(const QByteArray &block, quint32 mask, bool shortForm,
                                  QVector<RelaySettings> &relays);

private:
    static int RelayCount(bool shortForm) { return shortForm ? shortRelays : fullRelays; }
};
