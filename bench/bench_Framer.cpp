#include "FrameLikeJunk.h"

#include "protocol/FrameAssembler.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <cstdio>

// Feeds 100 MB of frames in shape only, sound frames and line noise through the framer on one core:
// as a serial byte stream in the pieces a port reads, and as datagrams of 512 bytes. The serial
// line brings 5760 bytes a second (57600 baud, 8N1); the framer is to keep up with 100 times that,
// and with 20,000 datagrams a second on UDP.
namespace {

constexpr qint64 totalBytes = 100LL * 1024 * 1024;
constexpr int mixBytes = 10 * 1024 * 1024;
constexpr int serialPieceSize = 64;
constexpr int datagramSize = Host::maxReceivedFrameSize;
constexpr double serialBytesPerSecond = 5760.0;
constexpr double targetSerialTimes = 100.0;
constexpr double targetDatagramsPerSecond = 20000.0;

// A sound answer of exactly the given size.
QByteArray SoundFrame(int size)
{
    Host frame;
    for (int data = 0; data < size; ++data) {
        frame.MakePacket({packetItem(2, QByteArray(2, '\0')), packetItem(18, QByteArray(data, 'x'))}, 16, 0, 1, quint32(data));
        if (frame.GetRaw().size() == size)
            return frame.GetRaw();
    }
    return {};
}

QByteArray Noise(QRandomGenerator &random, int size)
{
    QByteArray noise(size, Qt::Uninitialized);
    for (char &byte : noise)
        byte = char(random.bounded(256));
    return noise;
}

// Each datagram is a frame in shape only, a sound frame or noise, a third of each.
QList<QByteArray> MixedDatagrams()
{
    FrameLikeJunk junk(1);
    QRandomGenerator random(2);
    const QByteArray sound = SoundFrame(datagramSize);
    QList<QByteArray> datagrams;
    while (datagrams.size() * datagramSize < mixBytes) {
        switch (random.bounded(3)) {
        case 0: {
            QByteArray frame = junk.Frame();
            while (frame.size() != datagramSize)
                frame = junk.Frame();
            datagrams << frame;
            break;
        }
        case 1:
            datagrams << sound;
            break;
        default:
            datagrams << Noise(random, datagramSize);
        }
    }
    return datagrams;
}

// The stream: frames in shape only, sound frames of every size and bursts of noise, glued.
QByteArray MixedStream()
{
    FrameLikeJunk junk(3);
    QRandomGenerator random(4);
    QList<QByteArray> sound;
    for (int size = Host::minFrameSize; size <= Host::maxReceivedFrameSize; size += FrameLikeJunk::lengthStep)
        sound << SoundFrame(size);
    QByteArray stream;
    while (stream.size() < mixBytes) {
        switch (random.bounded(3)) {
        case 0:
            stream += junk.Frame();
            break;
        case 1:
            stream += sound.at(int(random.bounded(sound.size())));
            break;
        default:
            stream += Noise(random, int(random.bounded(1, 64)));
        }
    }
    return stream;
}

// As the engine runs it: once a piece arrives, and again at its polls while whole frames wait.
int RunUntilIncomplete(FrameAssembler &framer, Host &answer)
{
    int frames = 0;
    while (framer.Run(answer) == FrameAssembler::Complete)
        ++frames;
    return frames;
}

}

int main()
{
    const QByteArray stream = MixedStream();
    const QList<QByteArray> datagrams = MixedDatagrams();
    Host answer;

    FrameAssembler serial;
    int serialFrames = 0;
    qint64 serialBytes = 0;
    QElapsedTimer clock;
    clock.start();
    while (serialBytes < totalBytes) {
        for (int at = 0; at < stream.size(); at += serialPieceSize) {
            serial.Append(stream.mid(at, serialPieceSize));
            serialFrames += RunUntilIncomplete(serial, answer);
        }
        serialBytes += stream.size();
    }
    const double serialSeconds = clock.nsecsElapsed() / 1e9;

    FrameAssembler udp;
    udp.SetDatagrams(true);
    int udpFrames = 0;
    qint64 udpDatagrams = 0;
    clock.restart();
    while (udpDatagrams * datagramSize < totalBytes) {
        for (const QByteArray &datagram : datagrams) {
            udp.Append(datagram);
            udpFrames += RunUntilIncomplete(udp, answer);
        }
        udpDatagrams += datagrams.size();
    }
    const double udpSeconds = clock.nsecsElapsed() / 1e9;

    const double serialTimes = serialBytes / serialSeconds / serialBytesPerSecond;
    const double datagramsPerSecond = udpDatagrams / udpSeconds;
    std::printf("serial: %lld MB in %.2f s, %d sound frames, %d errors: %.1f MB/s = %.0f x the line (target %.0f x)\n",
                serialBytes >> 20, serialSeconds, serialFrames, serial.GetCounts().errors, serialBytes / serialSeconds / 1e6,
                serialTimes, targetSerialTimes);
    std::printf("udp:    %lld datagrams of %d bytes in %.2f s, %d sound frames, %d errors: %.0f datagrams/s (target %.0f)\n",
                udpDatagrams, datagramSize, udpSeconds, udpFrames, udp.GetCounts().errors, datagramsPerSecond, targetDatagramsPerSecond);
    const bool met = serialTimes >= targetSerialTimes && datagramsPerSecond >= targetDatagramsPerSecond;
    std::printf("targets: %s\n", met ? "met" : "missed");
    return met ? 0 : 1;
}
