/*
 * Reads a device's journal in two steps, asking only for newer events where it can tell them.
 * ReadJournal asks for the information record; PlanPanelRead or PlanConsoleRead compares it with
 * the previous one, and StartPlan turns the difference into a request that DelayReqHandler sends a
 * moment later. Parts then arrive in JournalPartRecieved until a last answer reaches EndRead.
 * currentRequest decides how an answer is taken, and vpuPlan, set before StartPlan, tells which
 * ring the positions belong to.
 */
#include "journal/journalWidget.h"

#include "model/ByteReader.h"
#include "protocol/ItemTypes.h"
#include "protocol/JournalPlan.h"
#include "protocol/TimeSource.h"
#include "ui_journalWidget.h"

namespace {

// TaskHandler also compares with this colour to see whether the button is lit.
const QColor blinkColor(255, 150, 30);
// Four 16-bit fields, against six of 32 bits from a console; the size alone tells the two answers
// apart.
constexpr int panelInfoSize = 8;
constexpr int consoleInfoSize = 24;

const char busyText[] = "Выполняется другой запрос. Подождите.";
const char readFailedHeader[] = "Операция прервана";
const char readFailedText[] = "Возникла ошибка чтения журнала.";
const char doneHeader[] = "Операция завершена";

}

void journalWidget::RequestBusy(const QString& header)
{
    emit MessageRequest(header, busyText);
}

void journalWidget::ReadJournal()
{
    // A console's watch keeps MonitoringOn in currentRequest while it runs. A press then only
    // sends the request to stop; the page changes when MonitoringStateChanged is told so.
    if (currentRequest == MonitoringOn) {
        if (monitoringActive)
            emit RequestIsSet(MonitoringOff);
        else
            RequestBusy("Операция отменена");
        return;
    }
    if (currentRequest == MonitoringOff) {
        if (monitoringActive) {
            RequestBusy("Операция отменена");
            return;
        }
        // The watch is already off, so the leftover request is dropped and the press goes on as if
        // the page were idle.
        currentRequest = NoJournalRequest;
    }
    if (currentRequest != NoJournalRequest) {
        RequestBusy("Операция отменена");
        return;
    }
    if (offlineMode) {
        emit MessageRequest("Операция отменена", "Вы находитесь в оффлайн режиме.");
        return;
    }
    if (widgetMode != JournalMode) {
        SwitchMonitoring();
        return;
    }
    // EndRead and KeepReceivedAfterFailure subtract this from the later size: 120 records held now
    // and 155 at the end mean 35 read.
    startCount = quint32(records.GetRecords().size());
    currentRequest = JournalInfoRead;
    blinkTimer->Start(blinkMs);
    emit RequestIsSet(JournalRequest(currentRequest));
}

void journalWidget::TaskHandler()
{
    if (currentRequest != JournalInfoRead && currentRequest != JournalRead && currentRequest != MonitoringOn)
        return;
    if (monitoringActive)
        return;
    const bool lit = ui->readButton->palette().color(QPalette::Button) == blinkColor;
    SetButtonColor(ui->readButton, lit ? buttonColor : blinkColor);
}

void journalWidget::DelayReqHandler()
{
    // Stopped before the signal goes out, so a plan is requested once.
    delayTimer->Stop();
    emit RequestIsSet(JournalRequest(currentRequest));
}

void journalWidget::JournalAnswerHandler(const Host& answer)
{
    switch (currentRequest) {
    case JournalInfoRead: {
        const QByteArray info = answer.FindItem(ItemTypes::journalInfo).data;
        if (info.size() == panelInfoSize) {
            PlanPanelRead(info);
        } else if (info.size() == consoleInfoSize) {
            PlanConsoleRead(info);
        } else {
            // Without a usable answer no plan can follow, so the request ends here.
            ResetProgress();
            EndWithMessage(ui->readButton, readFailedHeader, readFailedText);
        }
        break;
    }
    case JournalRead:
        EndRead(answer);
        break;
    case JournalClear:
    case EventsClear:
        ClearAnswered();
        break;
    default:
        break;
    }
}

void journalWidget::PlanPanelRead(const QByteArray& info)
{
    // A record adjusted by KeepReceivedAfterFailure moves over too, which is how an interrupted
    // read is resumed.
    if (curInfo.valid)
        prevInfo = curInfo;
    const ByteReader in(info);
    curInfo.firstAddr = in.U16At(0);
    curInfo.endAddr = in.U16At(2);
    curInfo.writeAddr = in.U16At(4);
    curInfo.recordCount = in.U16At(6);
    curInfo.valid = 1;
    const qint32 capacity = (qint32(curInfo.endAddr) - qint32(curInfo.firstAddr)) / JournalPlan::recordSize;
    curInfo.capacity = quint32(capacity);
    // Once set, wrapped lasts until the whole record is replaced by a blank one; from then on
    // positions, not counts, tell what is new.
    if (curInfo.recordCount >= curInfo.capacity)
        curInfo.wrapped = 1;
    currentRequest = JournalRead;
    if (curInfo.recordCount == 0 || curInfo.writeAddr == prevInfo.writeAddr
        || (curInfo.recordCount == prevInfo.recordCount && !curInfo.wrapped)) {
        EndWithMessage(ui->readButton, doneHeader, "Новые события отсутствуют.");
        return;
    }
    const qint64 cur = curInfo.writeAddr;
    const qint64 prev = prevInfo.writeAddr;
    // Records from the previous position to the ring's end, then from its start to the current
    // position. In a ring of 100 records, moving from slot 90 to slot 5 gives 10 + 5 = 15.
    const qint64 aroundEnd = (qint64(prevInfo.endAddr) - prev + cur - curInfo.firstAddr) / JournalPlan::recordSize;
    qint64 start = prev;
    qint64 count = -1;
    // Before the ring wraps the counts tell the news: 250 after 200 gives 50 from the previous
    // position, while 40 after 60 gives -20, which falls to the full read below.
    if (prevInfo.valid) {
        if (prevInfo.wrapped && curInfo.wrapped)
            count = prev < cur ? (cur - prev) / JournalPlan::recordSize : aroundEnd;
        else if (prevInfo.wrapped)
            count = 0;
        else if (curInfo.wrapped)
            count = aroundEnd;
        else
            count = qint64(curInfo.recordCount) - prevInfo.recordCount;
    }
    // A first read, and a device whose answer contradicts the previous one, read what it holds now.
    if (count < 0) {
        // In a wrapped ring the next slot to be written holds the oldest record, so a full read
        // starts there.
        start = curInfo.wrapped ? curInfo.writeAddr : curInfo.firstAddr;
        count = curInfo.recordCount;
    }
    vpuPlan = false;
    StartPlan(quint32(start), count, capacity, requestSettings.wideHeader);
}

void journalWidget::PlanConsoleRead(const QByteArray& info)
{
    if (curVpuInfo.valid)
        prevVpuInfo = curVpuInfo;
    // The answer's field order is not the record's: the write position comes before the oldest.
    const ByteReader in(info);
    curVpuInfo.firstAddr = in.U32At(0);
    curVpuInfo.endAddr = in.U32At(4);
    curVpuInfo.writeAddr = in.U32At(8);
    curVpuInfo.oldestAddr = in.U32At(12);
    curVpuInfo.recordCount = in.U32At(16);
    curVpuInfo.baseAddr = in.U32At(20);
    curVpuInfo.valid = 1;
    curVpuInfo.capacity = (curVpuInfo.endAddr - curVpuInfo.baseAddr) / JournalPlan::recordSize;
    currentRequest = JournalRead;
    if (curVpuInfo.recordCount == 0 || curVpuInfo.writeAddr == prevVpuInfo.writeAddr) {
        EndWithMessage(ui->readButton, doneHeader, "Новые события отсутствуют.");
        return;
    }
    const qint64 cur = curVpuInfo.writeAddr;
    const qint64 prev = prevVpuInfo.writeAddr;
    qint64 start = prev;
    qint64 count = -1;
    if (prevVpuInfo.valid) {
        // A position that moved forward is a plain difference, slot 20 to slot 50 being 30
        // records; otherwise the stretches on either side of the ring's end are added.
        count = prev < cur ? (cur - prev) / JournalPlan::recordSize
                           : (qint64(curVpuInfo.endAddr) - prev) / JournalPlan::recordSize
                                 + (cur - qint64(curVpuInfo.firstAddr)) / JournalPlan::recordSize;
    }
    if (count < 0) {
        // The console names its oldest record itself, so wrapping need not be worked out.
        start = curVpuInfo.oldestAddr;
        count = curVpuInfo.recordCount;
    }
    vpuPlan = true;
    StartPlan(quint32(start), count, curVpuInfo.capacity, true);
}

void journalWidget::StartPlan(quint32 start, qint64 count, qint64 capacity, bool wide)
{
    // More records than the ring holds would only read some of them twice.
    count = qBound(qint64(0), count, qMax(qint64(0), capacity));
    // A device reporting nonsense positions would have the engine ask for parts for hours; the
    // newest records are the ones worth reading.
    if (count > JournalPlan::maxPlanRecords) {
        // Leaves out the oldest of the surplus: 20 records over the limit move the start 20
        // records on around the ring.
        start = AroundRing(start, count - JournalPlan::maxPlanRecords);
        count = JournalPlan::maxPlanRecords;
    }
    requestSettings = JournalPlan::Make(start, int(count), wide);
    // Room for the whole plan now: growing by doubling as the parts come would copy every row held
    // at each power of two, and hold the window while it does.
    records.Reserve(records.GetRecords().size() + int(count));
    tableModel->Reserve(tableModel->rowCount() + int(count));
    ResetProgress();
    delayTimer->Start(delayMs);
}

void journalWidget::JournalPartRecieved(QByteArray data, ushort stageNum, ushort totalCount)
{
    if (currentRequest == NoJournalRequest && !monitoringActive)
        return;
    const int held = records.GetRecords().size();
    // A monitored console's events come behind four filler bytes, skipped as a panel part's header.
    records.ParsePart(data, JournalPlan::PartHeaderSize(requestSettings.wideHeader));
    if (widgetMode == JournalMode) {
        // Part 3 of 8 shows 37.5% and fills the bar to 37; a total of 0 cannot be divided by, so
        // it counts as nothing done.
        const double done = totalCount ? 100.0 / totalCount * stageNum : 0.0;
        ui->readBar->setFormat(QString::number(done, 'f', 1) + "%");
        ui->readBar->setValue(int(done));
    }
    AppendRows(held);
}

void journalWidget::EndRead(const Host& answer)
{
    // An answer that carries no journalPart item counts as a failed read, whatever parts came
    // before it.
    if (answer.FindItem(ItemTypes::journalPart).type == ItemTypes::journalPart) {
        ui->readBar->setFormat("100%");
        ui->readBar->setValue(100);
        const qint64 read = qint64(records.GetRecords().size()) - startCount;
        EndWithMessage(ui->readButton, doneHeader, "Считано новых событий: " + QString::number(read));
        return;
    }
    KeepReceivedAfterFailure();
    EndWithMessage(ui->readButton, readFailedHeader, readFailedText);
}

// The information records stand as if the device had answered right after the last record
// received, so the next read asks for the rest of the failed plan as well as for newer events.
void journalWidget::KeepReceivedAfterFailure()
{
    const qint64 received = qint64(records.GetRecords().size()) - startCount;
    // Fifteen records received from slot 90 of a ring of 100 put the resume position at slot 5.
    const quint32 resume = AroundRing(requestSettings.startPointer, received);
    if (vpuPlan) {
        curVpuInfo.writeAddr = resume;
        return;
    }
    curInfo.writeAddr = quint16(resume);
    // Kept in step with the moved position: 200 records before and 20 received make 220, so a next
    // answer of 250 plans the remaining 30. A wrapped ring goes by positions and needs no count.
    if (!curInfo.wrapped)
        curInfo.recordCount = quint16((prevInfo.valid ? prevInfo.recordCount : 0) + received);
}

quint32 journalWidget::AroundRing(quint32 position, qint64 records) const
{
    if (vpuPlan)
        return JournalPlan::Step(position, records, curVpuInfo.firstAddr, curVpuInfo.endAddr);
    return JournalPlan::Step(position, records, curInfo.firstAddr, curInfo.endAddr);
}

// The page is idle again before the message goes out, so a receiver of the signal already finds it
// ready for a new request.
void journalWidget::EndWithMessage(QAbstractButton* button, const QString& header, const QString& text)
{
    currentRequest = NoJournalRequest;
    blinkTimer->Stop();
    SetButtonColor(button, buttonColor);
    emit MessageRequest(header, text);
}

void journalWidget::ClearTable()
{
    if (currentRequest != NoJournalRequest) {
        RequestBusy("Планировщик занят");
        return;
    }
    if (records.GetRecords().isEmpty()) {
        emit MessageRequest("Ошибка запроса", "Данные отсутствуют.");
        return;
    }
    currentRequest = widgetMode != JournalMode ? EventsClear : JournalClear;
    emit RequestIsSet(JournalRequest(currentRequest));
}

// Only the page forgets; the device's journal stays as it is.
void journalWidget::ClearAnswered()
{
    tableModel->Clear();
    records = JournalRecordList();
    prevInfo = CommonSettings();
    curInfo = CommonSettings();
    prevVpuInfo = CommonVpuSettings();
    curVpuInfo = CommonVpuSettings();
    requestSettings = RequestSettings();
    // A panel's live watch may go on through a clear, and its parts are still cut by this flag, so
    // the fresh settings need it again.
    if (deviceType == deviceConfiguration::K35Panel)
        requestSettings.wideHeader = 1;
    ResetProgress();
    UpdateStatistics();
    currentRequest = NoJournalRequest;
    blinkTimer->Stop();
    SetButtonColor(ui->clearTableButton, buttonColor);
}

void journalWidget::DeclineRead()
{
    currentRequest = ReadCancel;
    emit RequestIsSet(ReadCancel);
}

journalWidget::RequestSettings journalWidget::GetRequestSettings() const
{
    return requestSettings;
}

// After a failed read the write position in this record is the point to resume from, not the one
// the device reported.
journalWidget::CommonSettings journalWidget::GetCommonSettings() const
{
    return curInfo;
}

journalWidget::CommonVpuSettings journalWidget::GetCommonVpuSettings() const
{
    return curVpuInfo;
}
