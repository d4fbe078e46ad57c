#include "protocol/SerialPortK70.h"

#include "protocol/SerialLink.h"
#include "protocol/UdpLink.h"

SerialPortK70::SerialPortK70(TimeSource &clock) : clock(clock)
{
}

void SerialPortK70::StartTimer(EngineTimer *timer, int ms)
{
    if (timer)
        timer->Start(ms);
}

void SerialPortK70::StopTimer(EngineTimer *timer)
{
    if (timer)
        timer->Stop();
}

void SerialPortK70::Run()
{
    delete systemTimer;
    delete commandTimer;
    delete burstTimer;
    delete pollTimer;
    systemTimer = clock.MakeTimer(this);
    // The answer waits are short enough that a coarse timer's slack would show.
    commandTimer = clock.MakeTimer(this, true);
    burstTimer = clock.MakeTimer(this);
    pollTimer = clock.MakeTimer(this);
    connect(systemTimer, &EngineTimer::Timeout, this, &SerialPortK70::SystemHandler);
    connect(commandTimer, &EngineTimer::Timeout, this, &SerialPortK70::CommonHandler);
    connect(pollTimer, &EngineTimer::Timeout, this, &SerialPortK70::RecieveHandler);
    connect(burstTimer, &EngineTimer::Timeout, this, &SerialPortK70::ActivityStop);
    systemTimer->Start(systemIntervalMs);
}

void SerialPortK70::Finished()
{
    StopTimers();
    StopTimer(burstTimer);
    // The link belongs to this thread: it closes and goes here, before the thread ends.
    if (link.open)
        CloseLink();
}

void SerialPortK70::StopTimers()
{
    StopTimer(commandTimer);
    StopTimer(systemTimer);
    StopTimer(pollTimer);
}

void SerialPortK70::LaunchExchange(QString comName)
{
    if (link.open) {
        emit ExchangeStartResult(QSerialPort::OpenError, false, false);
        return;
    }
    auto *serial = new SerialLink(this);
    const QSerialPort::SerialPortError error = serial->Open(comName);
    if (error == QSerialPort::NoError)
        OpenLink(serial);
    else
        delete serial;
    emit ExchangeStartResult(error, error == QSerialPort::NoError, false);
}

void SerialPortK70::LaunchExchange(QString targetAddr, QString sourceAddr, uint port)
{
    auto *udp = new UdpLink(this);
    if (link.open || port > 0xFFFF || !udp->Open(targetAddr, sourceAddr, quint16(port))) {
        delete udp;
        emit ExchangeStartResult(QSerialPort::OpenError, false, true);
        return;
    }
    OpenLink(udp);
    emit ExchangeStartResult(QSerialPort::NoError, true, true);
}

void SerialPortK70::LaunchExchange(ByteLink *openLink)
{
    const bool asEthernet = !openLink->IsStream();
    if (link.open) {
        delete openLink;
        emit ExchangeStartResult(QSerialPort::OpenError, false, asEthernet);
        return;
    }
    openLink->setParent(this);
    OpenLink(openLink);
    emit ExchangeStartResult(QSerialPort::NoError, true, asEthernet);
}

void SerialPortK70::OpenLink(ByteLink *openLink)
{
    byteLink = openLink;
    connect(byteLink, &ByteLink::BytesArrived, this, &SerialPortK70::recieveRequest);
    connect(byteLink, &ByteLink::Broken, this, &SerialPortK70::SerialErrorHandler);
    link.open = true;
    StartTimer(commandTimer, commandIntervalMs);
    StartTimer(pollTimer, receivePollMs);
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
    disconnect(byteLink, nullptr, this, nullptr);
    byteLink->Close();
    // The link may be the sender of the report that closes it.
    byteLink->deleteLater();
    byteLink = nullptr;
    link.open = false;
}

void SerialPortK70::SetDefault()
{
    answerTimeout = AnswerTimeout();
    StopTimers();
    framer.Reset();
    if (byteLink)
        byteLink->Discard();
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
    byteLink->Write(frame);
    link.sending = false;
}

void SerialPortK70::SerialErrorHandler()
{
    if (link.open)
        CloseLink();
    emit SerialErrorDetected();
}

void SerialPortK70::recieveRequest(const QByteArray &bytes)
{
    framer.Append(bytes);
    if (!byteLink->IsStream()) {
        RunFramer();
        return;
    }
    link.bytesArriving = true;
    StartTimer(burstTimer, shortRearmMs);
    StopTimer(pollTimer);
    RunFramer();
    StartTimer(pollTimer, receivePollMs);
}

void SerialPortK70::RecieveHandler()
{
    // Frames that arrived behind the one taken last wait here.
    if (link.open && framer.HasQueued())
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

void SerialPortK70::RunFramer()
{
    if (link.sending || link.framing)
        return;
    link.framing = true;
    const FrameAssembler::Result result = framer.Run(answerFrame);
    switch (result) {
    case FrameAssembler::Incomplete:
        break;
    case FrameAssembler::BadLength:
        CountLostFrame();
        break;
    case FrameAssembler::BadFrame:
    case FrameAssembler::Complete:
        ++packetCount;
        emit PacketCount(packetCount);
        emit ErrorCount(errorCount);
        if (result == FrameAssembler::BadFrame)
            CountError();
        else
            ProcessAnswer();
        break;
    }
    link.framing = false;
}

void SerialPortK70::CountLostFrame()
{
    if (packetCount == 0 && errorCount == 0)
        emit PacketCount(0);
    CountError();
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
