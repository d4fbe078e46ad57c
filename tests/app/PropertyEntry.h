#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

// Where and how a run broke: the check and what it compared, without the entry's numbers, so that
// a shorter run breaking the same way is told from one breaking otherwise.
struct Finding
{
    QString signature;
    QString text;
};

// One entry of the random-edit property on a device type: its seeds run one after another, each
// failing seed reported at once with its steps as made and what broke. Once every seed has run, a
// seed that showed a way of breaking no seed before it had is searched for a shorter run that still
// breaks that way. The searches share what is left of the entry's time limit, less the slowest
// run's time for the report and the program's end: each stops before a run that would not end
// within its share and reports the shortest run found so far, so that a failing entry fails, not
// times out.
class PropertyEntry
{
public:
    // One run of a seed: the steps given made, each as made in done and its kind in kinds (where
    // given); what broke, empty when nothing did.
    using Trial = std::function<QList<Finding>(quint32 seed, const QList<int>& steps, QStringList& done, QStringList* kinds)>;
    // Milliseconds since the entry began.
    using Clock = std::function<qint64()>;
    using Report = std::function<void(const QString&)>;

    PropertyEntry(int type, qint64 limitMs, Trial trial, Clock clock, Report report);

    // The limit QtTest sets a test function, which the property's entries set as their own.
    static qint64 FunctionLimitMs();

    // Each seed's run of its steps; steps chosen for a replay are run as they are, not shortened.
    void Run(const QList<quint32>& seeds, const std::function<QList<int>(quint32)>& stepsOf, bool stepsChosen);

    int FailedSeeds() const { return failedSeeds; }
    int Runs() const { return runs; }
    int Edits() const { return edits; }
    // The edits made by the seeds' runs, by kind.
    const QMap<QString, int>& Made() const { return made; }

private:
    struct FailedRun
    {
        quint32 seed = 0;
        QList<int> steps;
        QStringList done;
        QList<Finding> found;
    };
    struct Search
    {
        FailedRun run;
        int length = 0;
        QString signature;
    };

    // A run of the trial, timed for the slowest run.
    QList<Finding> Timed(quint32 seed, const QList<int>& steps, QStringList& done, QStringList* kinds);
    // Runs that leave steps out of the search's run, each shorter one that still breaks its way
    // kept, until the deadline or the cap on runs; reports the shortest found.
    void Shorten(Search& search, qint64 deadline);
    QString Replay(const FailedRun& run) const;
    static QString Made(const FailedRun& run);

    int type;
    qint64 limitMs;
    Trial trial;
    Clock clock;
    Report report;
    int failedSeeds = 0;
    int runs = 0;
    int edits = 0;
    QMap<QString, int> made;
    // The slowest run yet, of a seed or of a search.
    qint64 slowestRun = 0;
};
