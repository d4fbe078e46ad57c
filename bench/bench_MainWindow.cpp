#include "app/DarkStyle.h"
#include "app/MainWindow.h"
#include "app/PortLists.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QVector>

#include <algorithm>
#include <cstdio>

// Builds and destroys the main window again and again, as the window tests do hundreds of times,
// and prints the median times and what the window is made of; with "dark", under the program's own
// style and style sheet, as the program builds it once at start-up.
namespace {

const int runs = 15;
const double nsPerMs = 1e6;

PortLists NoPorts()
{
    PortLists lists;
    lists.portNames = [] { return QStringList(); };
    lists.hostAddresses = [] { return QStringList(); };
    return lists;
}

double Median(QVector<qint64> times)
{
    std::sort(times.begin(), times.end());
    return double(times.at(times.size() / 2)) / nsPerMs;
}

void PrintMakeUp(const QWidget& window)
{
    QMap<QString, int> counts;
    const QList<QWidget*> widgets = window.findChildren<QWidget*>();
    for (const QWidget* widget : widgets)
        ++counts[widget->metaObject()->className()];
    std::printf("%d widgets; the most common:\n", int(widgets.size()));
    QVector<QPair<int, QString>> sorted;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        sorted.append({it.value(), it.key()});
    std::sort(sorted.rbegin(), sorted.rend());
    for (int i = 0; i < std::min(12, int(sorted.size())); ++i)
        std::printf("  %5d %s\n", sorted.at(i).first, qPrintable(sorted.at(i).second));
}

}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool dark = argc > 1 && QByteArray(argv[1]) == "dark";
    if (dark)
        QApplication::setStyle(new DarkStyle);
    QVector<qint64> builds;
    QVector<qint64> destructions;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        auto* window = new MainWindow(nullptr, NoPorts());
        builds.append(timer.nsecsElapsed());
        if (run == 0)
            PrintMakeUp(*window);
        // As the window tests do: what is queued goes at once, not searched for widget by widget.
        timer.restart();
        QCoreApplication::removePostedEvents(nullptr);
        delete window;
        destructions.append(timer.nsecsElapsed());
    }
    std::printf("%s: build %8.1f ms   destroy %8.1f ms   (median of %d)\n", dark ? "program's style" : "plain",
                Median(builds), Median(destructions), runs);
    return 0;
}
