#pragma once

#include "model/ConfigSection.h"

#include <QByteArray>

// One configuration record: a section's block for one device. In a file body it stands as
// section byte, u16 index, u16 length and the payload; a section byte 0 ends a record list.
struct ConfigRecord
{
    static constexpr int headSize = 5;

    ConfigRecord() = default;
    ConfigRecord(ConfigSection recordSection, quint16 recordIndex, const QByteArray &recordPayload);

    bool Is(ConfigSection value) const { return section == int(value); }
    void AppendTo(QByteArray &body) const;

    int section = 0;
    // Subordinate device slot in a console's file, otherwise 0.
    quint16 index = 0;
    quint16 length = 0;
    QByteArray payload;
};
