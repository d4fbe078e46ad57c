/*
 * Carries bytes between the open link and the engine's answer handling. A LaunchExchange overload
 * obtains a link and OpenLink wires it up. Arriving bytes go to the framer, and RunFramer takes
 * one finished frame at a time into answerFrame for ProcessAnswer, while pollTimer comes back for
 * frames still queued. The flags in link keep framing out of a write in progress. Run makes the
 * timers that drive all this, and CloseLink takes the link down.
 */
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
    // Deleting first lets Run be called again without leaving a second set of timers; on the first
    // call the pointers are null, which delete ignores.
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
    // The range check comes before the cast, as 65536 would wrap to port 0. When a link is already
    // open, the new socket is never opened.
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
    // Read before the link may be deleted below. The engine owns openLink from the call on, even
    // when it refuses it.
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
    // Set before the signals are connected, so that the first bytes are already framed in the
    // right mode.
    framer.SetDatagrams(!byteLink->IsStream());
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
    // The blockers last until the return, so no handler of these timers runs on a half-closed
    // link.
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
    reportedCounts.reset();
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
    awaitedSinceMs = -1;
    scanFrame = false;
    taskComplete = false;
    task = Idle;
    connectedType = deviceConfiguration::UnknownType;
    keyProtection = KeyProtection();
    // StopTimers stopped this one above, and the system tick has to go on.
    StartTimer(systemTimer, systemIntervalMs);
    packetCounters.Reset();
    confMode = ConfMode();
    ResetJournalMonitor();
}

void SerialPortK70::Send(const QByteArray &frame)
{
    if (!link.open)
        return;
    // A serial write that waits can deliver received bytes from inside this call. RunFramer
    // returns at once while the flag is set, so they stay in the framer for the poll.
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
    // A datagram is framed at once. On a stream each chunk starts the burst wait anew: with chunks
    // at 0, 6 and 12 ms, ActivityStop comes at about 22 ms.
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
    // Frames that arrived behind the one taken last wait here, and so do the reports of junk.
    if (link.open && framer.HasQueued())
        RunFramer();
    ReportPendingCounts();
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
    // The framing flag guards answerFrame: a nested run would overwrite the frame that
    // ProcessAnswer is still working on.
    if (link.sending || link.framing)
        return;
    link.framing = true;
    if (framer.Run(answerFrame) == FrameAssembler::Complete) {
        ReportCounts();
        ProcessAnswer();
    } else if (clock.NowMs() - countsReportedMs >= receivePollMs) {
        // Junk and false starts are reported at the poll's pace however fast they come, so that a
        // flood does not pile reports up in the window's queue.
        ReportPendingCounts();
    }
    link.framing = false;
}

void SerialPortK70::ReportCounts()
{
    const FrameAssembler::Counts counts = framer.GetCounts();
    // The panel gets a packet count with the first error too, zero as it may be.
    if (!reportedCounts || reportedCounts->packets != counts.packets)
        emit PacketCount(counts.packets);
    emit ErrorCount(counts.errors);
    reportedCounts = counts;
    countsReportedMs = clock.NowMs();
}

void SerialPortK70::ReportPendingCounts()
{
    const FrameAssembler::Counts counts = framer.GetCounts();
    // Before the first report the counts told last are taken as zero, so an idle line reports
    // nothing.
    const FrameAssembler::Counts reported = reportedCounts.value_or(FrameAssembler::Counts());
    if (counts.packets == reported.packets && counts.errors == reported.errors)
        return;
    ReportCounts();
    EmitLostPercent();
}

void SerialPortK70::EmitLostPercent()
{
    const FrameAssembler::Counts counts = framer.GetCounts();
    // With no frame started there is nothing to divide by and no report. The cast cuts the
    // fraction: 3 errors in 40 starts make 7.5 and go out as 7.
    if (counts.started > 0)
        emit LostPercent(int(double(counts.errors) / counts.started * 100));
}
