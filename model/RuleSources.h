#pragma once

#include <QBitArray>
#include <QByteArray>
#include <QVector>

class ByteReader;
class ByteWriter;

// Ten source devices of a rule, each with a mask of its zones or loops (bit k = number k + 1).
// Shared by both rule kinds; the rule places the device column and the mask column in its block.
class RuleSources
{
public:
    static constexpr int sourceCount = 10;
    static constexpr int usedBits = 24;

    RuleSources();

    void SetSource(quint16 i, quint8 device);
    quint8 GetSource(quint16 i) const;
    QByteArray GetSources() const { return sources; }

    void SetMask(quint16 i, quint32 mask);
    quint32 GetMask(quint16 i) const;

    void SetBit(quint16 i, quint16 k, bool on);
    bool HasBit(quint16 i, quint16 k) const;

    QBitArray GetBits(quint16 i) const;
    // Every source of the device drops bit k. One left with nothing marked lets go of the device,
    // as a write sends it; one that held nothing keeps it as read.
    void ClearBitOf(quint8 device, quint16 k);
    // Every source of the device becomes free.
    void ClearDevice(quint8 device);
    void SetBits(quint16 i, const QBitArray &bits);

    void EncodeSources(ByteWriter &writer) const;
    void EncodeMasks(ByteWriter &writer) const;
    void DecodeSources(ByteReader &reader);
    void DecodeMasks(ByteReader &reader);

private:
    QByteArray sources;
    QVector<quint32> masks;
};
