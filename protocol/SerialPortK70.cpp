#include "protocol/SerialPortK70.h"

#include "protocol/DeviceDatagram.h"

#include <QNetworkDatagram>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>

SerialPortK70::SerialPortK70()
    : serialPort(new QSerialPort(this)), udpSocket(new QUdpSocket(this))
{
}

void SerialPortK70::StartTimer(QTimer *timer, int ms)
{
    if (timer)
        timer->start(ms);
}

void SerialPortK70::StopTimer(QTimer *timer)
{
    if (timer)
        timer->stop();
}

void SerialPortK70::Run()
{
    delete systemTimer;
    delete commandTimer;
    delete burstTimer;
    delete pollTimer;
    systemTimer = new QTimer(this);
    commandTimer = new QTimer(this);
    burstTimer = new QTimer(this);
    pollTimer = new QTimer(this);
    // The answer waits are short enough that a coarse timer's slack would show.
    commandTimer->setTimerType(Qt::PreciseTimer);
    connect(systemTimer, &QTimer::timeout, this, &SerialPortK70::SystemHandler);
    connect(commandTimer, &QTimer::timeout, this, &SerialPortK70::CommonHandler);
    connect(pollTimer, &QTimer::timeout, this, &SerialPortK70::RecieveHandler);
    connect(burstTimer, &QTimer::timeout, this, &SerialPortK70::ActivityStop);
    systemTimer->start(systemIntervalMs);
}

void SerialPortK70::Finished()
{
    StopTimers();
    StopTimer(burstTimer);
    // The port and the socket belong to this thread: they close and go here, before it ends.
    if (link.open)
        CloseLink();
    delete serialPort;
    serialPort = nullptr;
    delete udpSocket;
    udpSocket = nullptr;
}

void SerialPortK70::StopTimers()
{
    StopTimer(commandTimer);
    StopTimer(systemTimer);
    StopTimer(pollTimer);
}

void SerialPortK70::LaunchExchange(QString comName)
{
    serialPort->setPortName(comName);
    serialPort->setBaudRate(serialBaudRate);
    serialPort->setDataBits(QSerialPort::Data8);
    serialPort->setParity(QSerialPort::NoParity);
    serialPort->setStopBits(QSerialPort::OneStop);
    serialPort->setFlowControl(QSerialPort::NoFlowControl);
    disconnect(serialPort, &QSerialPort::readyRead, this, nullptr);
    const bool opened = serialPort->open(QIODevice::ReadWrite);
    if (serialPort->error() == QSerialPort::NoError) {
        connect(serialPort, &QSerialPort::readyRead, this, &SerialPortK70::recieveRequest);
        connect(serialPort, &QSerialPort::errorOccurred, this, &SerialPortK70::SerialErrorHandler);
        link.open = true;
        StartTimer(commandTimer, commandIntervalMs);
        StartTimer(pollTimer, receivePollMs);
    }
    emit ExchangeStartResult(serialPort->error(), opened, false);
}

void SerialPortK70::LaunchExchange(QString targetAddr, QString sourceAddr, uint port)
{
    const QHostAddress source(sourceAddr);
    bool bound = false;
    // A port held by another socket is not free, so the bind never shares an address.
    for (uint candidate = port; !source.isNull() && !bound && candidate < port + udpPortsTried && candidate <= 0xFFFF; ++candidate)
        bound = udpSocket->bind(source, quint16(candidate), QUdpSocket::DontShareAddress);
    if (!bound) {
        emit ExchangeStartResult(QSerialPort::OpenError, false, true);
        return;
    }
    targetAddress = QHostAddress(targetAddr);
    boundPort = udpSocket->localPort();
    destinationPort = quint16(port);
    connect(udpSocket, &QUdpSocket::readyRead, this, &SerialPortK70::ReadPendingDatagrams);
    link.open = true;
    udpMode = true;
    StartTimer(commandTimer, commandIntervalMs);
    StartTimer(pollTimer, receivePollMs);
    emit ExchangeStartResult(QSerialPort::NoError, true, true);
}

void SerialPortK70::CancelExchange()
{
    if (link.open)
        CloseLink();
}

void SerialPortK70::CloseLink()
{
    StopTimer(pollTimer);
    const QSignalBlocker commandBlocker(commandTimer);
    const QSignalBlocker systemBlocker(systemTimer);
    const QSignalBlocker pollBlocker(pollTimer);
    if (udpMode) {
        disconnect(udpSocket, &QUdpSocket::readyRead, this, nullptr);
        udpSocket->close();
        udpMode = false;
    } else {
        disconnect(serialPort, nullptr, this, nullptr);
        QThread::msleep(closeSettleMs);
        serialPort->readAll();
        serialPort->clear();
        serialPort->close();
    }
    link.open = false;
}

void SerialPortK70::SetDefault()
{
    answerTimeout = AnswerTimeout();
    StopTimers();
    framer.Reset();
    if (serialPort->isOpen())
        serialPort->clear();
    presence.Reset();
    packetCount = 0;
    errorCount = 0;
    // The link itself stays as it is, so that CancelExchange can still close an open port or socket.
    const bool open = link.open;
    link = LinkState();
    link.open = open;
    scan = ScanState();
    StopTimer(burstTimer);
    busAddress = 0;
    taskAddress = 0;
    connectedAddress = noAddress;
    taskAnswerAwaited = false;
    scanFrame = false;
    taskComplete = false;
    task = Idle;
    connectedType = deviceConfiguration::UnknownType;
    keyProtection = KeyProtection();
    StartTimer(systemTimer, systemIntervalMs);
    packetCounters.Reset();
    confMode = ConfMode();
    ResetJournalMonitor();
}

void SerialPortK70::Send(const QByteArray &frame)
{
    if (!link.open)
        return;
    link.sending = true;
    if (udpMode) {
        udpSocket->writeDatagram(frame, targetAddress, destinationPort);
    } else {
        serialPort->write(frame);
        serialPort->waitForBytesWritten(writeWaitMs);
    }
    link.sending = false;
}

void SerialPortK70::SerialErrorHandler(QSerialPort::SerialPortError error)
{
    // Clearing an error reports NoError, and a write that outlasts its bounded wait reports a
    // time-out; neither means the port is gone.
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError)
        return;
    if (link.open)
        CloseLink();
    emit SerialErrorDetected();
}

void SerialPortK70::recieveRequest()
{
    link.bytesArriving = true;
    StartTimer(burstTimer, shortRearmMs);
    StopTimer(pollTimer);
    RecieveHandler();
    StartTimer(pollTimer, receivePollMs);
}

void SerialPortK70::RecieveHandler()
{
    if (!link.open)
        return;
    if (!udpMode)
        framer.Append(serialPort->readAll());
    // On UDP the poll only frames what the datagrams left queued.
    if (framer.HasQueued())
        RunFramer();
}

void SerialPortK70::ActivityStop()
{
    StopTimer(burstTimer);
    link.bytesArriving = false;
    if (link.rearmAtBurstEnd) {
        StartTimer(commandTimer, shortRearmMs);
        link.rearmAtBurstEnd = false;
    }
}

void SerialPortK70::ReadPendingDatagrams()
{
    // Qt does not notify again for datagrams left unread, so take them all now.
    while (udpSocket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = udpSocket->receiveDatagram();
        if (IsDeviceDatagram(datagram, targetAddress, boundPort))
            framer.Append(datagram.data());
    }
    if (framer.HasQueued())
        RunFramer();
}

void SerialPortK70::RunFramer()
{
    if (link.sending || link.framing)
        return;
    link.framing = true;
    switch (framer.Run()) {
    case FrameAssembler::Incomplete:
        break;
    case FrameAssembler::BadLength:
        if (packetCount == 0 && errorCount == 0)
            emit PacketCount(0);
        CountError();
        break;
    case FrameAssembler::Complete:
        TakeFrame(framer.TakeFrame());
        break;
    }
    link.framing = false;
}

void SerialPortK70::TakeFrame(QByteArray frame)
{
    ++packetCount;
    emit PacketCount(packetCount);
    emit ErrorCount(errorCount);
    if (answerFrame.ParsePacket(frame) != Host::Parsed) {
        CountError();
        return;
    }
    ProcessAnswer();
}

void SerialPortK70::CountError()
{
    ++errorCount;
    emit ErrorCount(errorCount);
    EmitLostPercent();
}

void SerialPortK70::EmitLostPercent()
{
    const int started = framer.FramesStarted();
    if (started > 0)
        emit LostPercent(int(double(errorCount) / started * 100));
}
