#include "journal/journalWidget.h"
#include "model/ByteWriter.h"
#include "model/ConfigStorage.h"
#include "protocol/ItemTypes.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

// The journal page with a full console journal of 65,535 events, read in parts as the engine
// hands them over and loaded from a file, then filtered and searched. A 10 ms timer in the same
// event loop measures the longest stall of the user interface in each phase; the file counts as
// shown when all its rows are in the table, which they must be when the load is reported.
namespace {

constexpr int events = 65535;
constexpr int partRecords = 50;
constexpr int tickMs = 10;
constexpr double targetStallMs = 50.0;
constexpr double targetFileShownMs = 300.0;
// Reading a whole journal in parts, as fast as they come: the page's own work, and its longest hold
// of the window, under one frame at 60 Hz.
constexpr double targetReadMs = 4000.0;
constexpr double targetReadStallMs = 16.0;
// The load's message box stands between the file and the next click: about this long to read and close.
constexpr qint64 messageReadMs = 1000;
constexpr quint32 ringStart = 0x10000;

// The gaps between ticks of a timer that should fire every 10 ms; the longest, less the period,
// is the longest time the event loop was held.
class StallMeter : public QObject
{
public:
    StallMeter()
    {
        connect(&timer, &QTimer::timeout, this, [this] {
            const qint64 gap = clock.nsecsElapsed();
            clock.restart();
            longestNs = qMax(longestNs, gap);
        });
    }
    void Start()
    {
        longestNs = 0;
        clock.start();
        timer.start(tickMs);
    }
    double StopMs()
    {
        timer.stop();
        longestNs = qMax(longestNs, clock.nsecsElapsed());
        return qMax(0.0, longestNs / 1e6 - tickMs);
    }

private:
    QTimer timer;
    QElapsedTimer clock;
    qint64 longestNs = 0;
};

QByteArray Record(int i)
{
    QByteArray bytes;
    ByteWriter out(bytes);
    out.U16(quint16(13 + i % 144));
    out.U32(quint32(86400 * 7000 + i * 60));
    out.U16(quint16(i));
    return bytes;
}

Host Answer(quint16 type, const QByteArray& data)
{
    Host host;
    host.SetItems({packetItem(type, data)});
    return host;
}

struct Measure
{
    double totalMs;
    double stallMs;
};

const char* Verdict(bool met)
{
    return met ? "target met" : "TARGET MISSED";
}

// Runs the steps one per turn of the event loop, as queued parts arrive, then waits for done, and
// measures the phase.
Measure Phase(const char* name, const QVector<std::function<void()>>& steps,
             const std::function<bool()>& done = [] { return true; })
{
    StallMeter meter;
    QElapsedTimer total;
    meter.Start();
    total.start();
    QEventLoop loop;
    int next = 0;
    std::function<void()> step = [&] {
        if (next == steps.size()) {
            if (done())
                loop.quit();
            else
                QTimer::singleShot(1, &loop, step);
            return;
        }
        steps[next++]();
        QTimer::singleShot(0, &loop, step);
    };
    QTimer::singleShot(0, &loop, step);
    loop.exec();
    const Measure measure = {total.nsecsElapsed() / 1e6, meter.StopMs()};
    std::printf("%-28s %9.1f ms in all   longest stall %6.1f ms (target %.0f)\n", name, measure.totalMs,
                measure.stallMs, targetStallMs);
    return measure;
}

}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    journalWidget page;
    page.SetWidgetMode(0);
    page.SetDeviceType(4, 0);
    page.resize(1200, 800);
    page.show();
    // A read starts on a page the user already sees: its first paint (the fonts, the icons) is the
    // window's start-up, not the read's work.
    QCoreApplication::processEvents();

    QVector<std::function<void()>> read;
    read << [&] { page.findChild<QPushButton*>("readButton")->click(); };
    read << [&] {
        QByteArray info;
        ByteWriter out(info);
        const quint32 end = ringStart + quint32(events) * 8;
        for (const quint32 value : {ringStart, end, end, ringStart, quint32(events), ringStart})
            out.U32(value);
        page.JournalAnswerHandler(Answer(ItemTypes::journalInfo, info));
    };
    const int parts = (events + partRecords - 1) / partRecords;
    for (int part = 0; part < parts; ++part) {
        read << [&page, part, parts] {
            QByteArray data(6, 0);
            for (int i = part * partRecords; i < qMin(events, (part + 1) * partRecords); ++i)
                data += Record(i);
            page.JournalPartRecieved(data, ushort(part), ushort(parts));
        };
    }
    read << [&] { page.JournalAnswerHandler(Answer(ItemTypes::journalPart, QByteArray(6, 0))); };
    const Measure byParts = Phase("read by parts", read);
    double worst = byParts.stallMs;

    QByteArray records;
    for (int i = 0; i < events; ++i)
        records += Record(i);
    JournalRecordList parsed;
    parsed.ParseRecords(records);
    const QString name = dir.filePath("journal.k70cj");
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(ConfigStorage().BuildJournalFile(parsed.GetRecords(), 4)) < 0)
        return 1;
    file.close();
    JournalSeams seams = JournalSeams::System();
    seams.openName = [name](QWidget*, const QString&, const QString&) { return name; };
    page.SetSeams(seams);
    const QAbstractItemModel* rows = page.findChild<QTableView*>("journalTable")->model();
    int rowsWhenReported = 0;
    QObject::connect(&page, &journalWidget::MessageRequest, [&](const QString& header) {
        if (header == "Загрузка завершена")
            rowsWhenReported = rows->rowCount();
    });
    const Measure load = Phase("load from a file", {[&] { page.findChild<QPushButton*>("loadButton")->click(); }},
                               [rows] { return rows->rowCount() == 2 * events; });
    worst = qMax(worst, load.stallMs);
    QElapsedTimer reading;
    reading.start();
    worst = qMax(worst, Phase("load message read", {}, [&reading] { return reading.elapsed() >= messageReadMs; }).stallMs);

    auto* faults = page.findChild<QCheckBox*>("malfChBx");
    auto* search = page.findChild<QLineEdit*>("textSearchTxtBx");
    worst = qMax(worst,
                 Phase("kind filter on and off", {[=] { faults->setChecked(true); }, [=] { faults->setChecked(false); }})
                     .stallMs);
    worst = qMax(worst,
                 Phase("search and clear", {[=] { search->setText("шлейф"); }, [=] { search->setText(QString()); }})
                     .stallMs);
    std::printf("journal of %d events read by parts in %.1f ms (target %.0f), longest stall %.1f ms (target %.0f): %s\n",
                events, byParts.totalMs, targetReadMs, byParts.stallMs, targetReadStallMs,
                Verdict(byParts.totalMs <= targetReadMs && byParts.stallMs <= targetReadStallMs));
    const bool wholeWhenReported = rowsWhenReported == 2 * events;
    std::printf("file of %d events shown whole in %.1f ms (target %.0f), %d of its rows in the table when the load "
                "was reported: %s\n",
                events, load.totalMs, targetFileShownMs, rowsWhenReported - events,
                Verdict(load.totalMs <= targetFileShownMs && wholeWhenReported));
    std::printf("longest stall %.1f ms (target %.0f): %s\n", worst, targetStallMs, Verdict(worst <= targetStallMs));
    return 0;
}
