#include "PropertyEntry.h"

#include <QSet>

#include <algorithm>
#include <utility>

namespace {

// How many runs a failing seed makes at most while it looks for a shorter run that still fails.
constexpr int mostShorterRuns = 40;
// QtTest's limit for a test function where QTEST_FUNCTION_TIMEOUT sets none.
constexpr qint64 qtTestLimitMs = 5 * 60 * 1000;

QString StepList(const QList<int>& steps)
{
    if (steps.isEmpty())
        return "0";
    QStringList numbers;
    for (int step : steps)
        numbers << QString::number(step);
    return numbers.join(',');
}

}

PropertyEntry::PropertyEntry(int type, qint64 limitMs, Trial trial, Clock clock, Report report)
    : type(type), limitMs(limitMs), trial(std::move(trial)), clock(std::move(clock)), report(std::move(report))
{
}

qint64 PropertyEntry::FunctionLimitMs()
{
    bool set = false;
    const qint64 ms = qEnvironmentVariableIntValue("QTEST_FUNCTION_TIMEOUT", &set);
    return set && ms > 0 ? ms : qtTestLimitMs;
}

QList<Finding> PropertyEntry::Timed(quint32 seed, const QList<int>& steps, QStringList& done, QStringList* kinds)
{
    const qint64 began = clock();
    QList<Finding> found = trial(seed, steps, done, kinds);
    slowestRun = qMax(slowestRun, clock() - began);
    ++runs;
    return found;
}

QString PropertyEntry::Replay(const FailedRun& run) const
{
    return QStringLiteral("K70_PROPERTY_SEED=%1 K70_PROPERTY_STEPS=%2").arg(run.seed).arg(StepList(run.steps));
}

QString PropertyEntry::Made(const FailedRun& run)
{
    QStringList broke;
    for (const Finding& finding : run.found)
        broke << finding.text;
    return QStringLiteral("\n  %1\n  broke:\n    %2").arg(run.done.join("\n  "), broke.join("\n    "));
}

void PropertyEntry::Run(const QList<quint32>& seeds, const std::function<QList<int>(quint32)>& stepsOf, bool stepsChosen)
{
    QSet<QString> sought;
    QList<Search> searches;
    for (const quint32 seed : seeds) {
        FailedRun run{seed, stepsOf(seed), {}, {}};
        QStringList kinds;
        run.found = Timed(seed, run.steps, run.done, &kinds);
        edits += run.steps.size();
        for (const QString& kind : qAsConst(kinds))
            ++made[kind];
        if (run.found.isEmpty())
            continue;
        ++failedSeeds;
        // A shorter run is looked for on the first way of breaking that no seed before has shown.
        const auto unseen = std::find_if(run.found.cbegin(), run.found.cend(),
                                         [&sought](const Finding& f) { return !sought.contains(f.signature); });
        QString how;
        if (unseen == run.found.cend()) {
            how = " only as seeds before did";
        } else if (!stepsChosen) {
            sought << unseen->signature;
            how = QStringLiteral("; a shorter run failing as \"%1\" is looked for once the entry's seeds have run")
                      .arg(unseen->signature);
            searches << Search{run, int(run.steps.size()), unseen->signature};
        }
        report(QStringLiteral("type %1 seed %2: %3 steps fail (%4)%5:%6")
                   .arg(type).arg(seed).arg(run.steps.size()).arg(Replay(run), how, Made(run)));
    }
    for (int i = 0; i < searches.size(); ++i) {
        // The searches left share the time left alike.
        const qint64 share = (limitMs - slowestRun - clock()) / (searches.size() - i);
        Shorten(searches[i], clock() + share);
    }
}

void PropertyEntry::Shorten(Search& search, qint64 deadline)
{
    FailedRun& best = search.run;
    const qint64 began = clock();
    report(QStringLiteral("type %1 seed %2: looking for up to %3 s for a shorter run failing as \"%4\"")
               .arg(type).arg(best.seed).arg(qMax<qint64>(0, deadline - began) / 1000).arg(search.signature));
    int tried = 0;
    bool late = false;
    const auto stopped = [&] { return late || tried >= mostShorterRuns; };
    const auto shorter = [&](const QList<int>& steps) {
        // A run as slow as the slowest yet ends in the search's share and leaves a run's time of the
        // limit for the report: one twice as slow, on a machine slowing down, still ends in the limit.
        if (clock() + slowestRun > qMin(deadline, limitMs - slowestRun))
            late = true;
        if (stopped())
            return false;
        ++tried;
        FailedRun run{best.seed, steps, {}, {}};
        run.found = Timed(best.seed, steps, run.done, nullptr);
        if (std::none_of(run.found.cbegin(), run.found.cend(), [&](const Finding& f) { return f.signature == search.signature; }))
            return false;
        best = run;
        report(QStringLiteral("type %1 seed %2: %3 of %4 steps still fail (%5)")
                   .arg(type).arg(best.seed).arg(best.steps.size()).arg(search.length).arg(Replay(best)));
        return true;
    };
    // No edit at all first: the window may show what it read otherwise than a file of it. Then the
    // last steps left out: the shortest run often ends early.
    for (int length = 0; length < best.steps.size() && !stopped(); length = qMax(1, 2 * length))
        if (shorter(best.steps.mid(0, length)))
            break;
    // Then pieces left out, halves first, down to single steps.
    for (int piece = best.steps.size() / 2; piece >= 1 && !stopped(); piece /= 2)
        for (int at = 0; at + piece <= best.steps.size() && !stopped();) {
            QList<int> steps = best.steps;
            steps.erase(steps.begin() + at, steps.begin() + at + piece);
            if (!shorter(steps))
                at += piece;
        }
    const QString end = late ? QStringLiteral("; the search stopped at its time budget (a replay of the seed alone, with a "
                                              "longer QTEST_FUNCTION_TIMEOUT, searches further)")
                             : QString();
    report(QStringLiteral("type %1 seed %2: %3 of %4 steps still fail, the shortest found in %5 runs and %6 s, as \"%7\" "
                          "(%8)%9:%10")
               .arg(type).arg(best.seed).arg(best.steps.size()).arg(search.length).arg(tried).arg((clock() - began) / 1000)
               .arg(search.signature, Replay(best), end, Made(best)));
}
