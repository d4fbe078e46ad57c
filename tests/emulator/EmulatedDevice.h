#pragma once

#include "EmulatedJournal.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHash>
#include <QMap>
#include <QPair>

// One device on the emulated bus; the command handlers read and change it.
struct EmulatedDevice
{
    // A stored block: the item that carries it and the subordinate slot of a console (-1 for the
    // device's own, and for lists and rules their number).
    using BlockKey = QPair<quint16, int>;

    // 0xFFFF for a device that answers only by its ID.
    quint16 address = 0;
    quint16 type = 1;
    // Major times 100 plus minor: 200 is 2.00.
    quint16 version = 200;
    quint32 build = 0;
    // Twelve bytes; empty for a device that is known by its bus address alone.
    QByteArray id;
    QByteArray password = "000000";
    // The master key as six digit values 0..9.
    QByteArray masterKey = QByteArray(6, '\0');
    // The key held to the reader: family byte first, zeros for none.
    QByteArray keyCode = QByteArray(8, '\0');
    // Device time, seconds.
    quint32 clock = 0;
    quint16 serviceWord = 0;
    // Six singles: loop, module and battery coefficients, then their offsets.
    QByteArray calibration = QByteArray(24, '\0');
    // The last value written to each service item.
    QHash<quint16, QByteArray> serviceWrites;

    // Further items of the answer to a presence poll (guard 41, tamper 46, service state 39 and
    // calibration 40), and of the answer to a state request (8, 9, 21, 28, 41, 45, 67, 72, 73, 79), by type.
    QMap<quint16, QByteArray> presenceItems;
    QMap<quint16, QByteArray> stateItems;
    // The loop and relay summary that the last state request carried (items 5 and 10).
    QByteArray loopConfig;
    QByteArray relayConfig;
    // Key protection as the last presence poll that carried it set it (item 43).
    QByteArray keyProtection;
    // The address-setting mode and the sensor in contact: bit 0 of byte 0 in contact, byte 2 its
    // address, byte 3 its type, bytes 4-5 and 6-7 its numbers.
    bool confMode = false;
    QByteArray sensor = QByteArray(8, '\0');

    // Settings blocks as written, returned verbatim on read; a block never written reads as zeros.
    QHash<BlockKey, QByteArray> blocks;
    // Key lists by the item that carries them, entries back to back as they travel.
    QHash<quint16, QByteArray> keys;

    // The answers of the next so many scenario commands carry nothing (reads) or refuse (writes).
    int refusals = 0;
    // Status of the next firmware answers: 1 taken, 2, 4, 5 or 6 the device's errors.
    quint8 firmwareStatus = 1;
    // The firmware information and the blocks taken since.
    QByteArray firmwareInfo;
    QByteArray firmwarePayload;
    int firmwareBlocks = 0;
    bool firmwareComplete = false;

    // How long the device is away after a restart; a handler that restarts it sets restarting, and
    // the emulator keeps it away until then on its own clock.
    int restartMs = 300;
    bool restarting = false;
    qint64 awayUntilMs = 0;
    // Silent in real time, for tests that take a device off the bus (Forever) and bring it back.
    QDeadlineTimer silentUntil;

    EmulatedJournal journal;
};
