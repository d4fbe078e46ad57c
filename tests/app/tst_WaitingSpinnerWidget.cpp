/*
 * Sets up a spinner through its setters and checks what shows from outside: its rotation timer,
 * size and place, its parent's enabled state, its static colour and text helpers, and the pixels
 * it paints. The timer is read as a child object for its state and interval, so no slot waits for
 * real ticks.
 */
#include "app/WaitingSpinnerWidget.h"

#include <QImage>
#include <QTest>
#include <QTimer>

class tst_WaitingSpinnerWidget : public QObject
{
    Q_OBJECT

private:
    // Finds the timer by type among the spinner's children. With none it returns null, which the
    // callers dereference, and a second QTimer child would make the choice ambiguous.
    static QTimer *RotationTimer(WaitingSpinnerWidget &spinner) { return spinner.findChild<QTimer *>(); }

    // The status line's spinner: 15 spokes of 40 px around a 40 px hub, grey and still.
    static void SetUpAsStatusLine(WaitingSpinnerWidget &spinner)
    {
        spinner.setSpokeColor(QColor(127, 127, 127));
        spinner.setSpokeRoundness(70);
        spinner.setSpokeLength(40);
        spinner.setSpokeWidth(15);
        spinner.setSpokeCount(15);
        spinner.setMinTrailOpacity(15);
        spinner.setHubRadius(40);
        // At zero speed start() shows the spinner but leaves its timer still, so the picture keeps
        // its first position until a slot sets a speed.
        spinner.setRotationSpeed(0);
    }

private slots:
    void intervalIsTruncatedPeriod_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<double>("speed");
        QTest::addColumn<int>("interval");
        // The interval is 1000 ms divided by spokes times speed, with the fraction dropped: 20 *
        // 1.5708 gives 31.83, so 31, and 15 * 1.0 gives 66.67, so 66 and not 67.
        QTest::newRow("defaults") << 20 << 1.5707963267948966 << 31;
        QTest::newRow("status line") << 15 << 1.0 << 66;
        QTest::newRow("142.86 cut") << 7 << 1.0 << 142;
        QTest::newRow("fast") << 10 << 3.0 << 33;
    }

    void intervalIsTruncatedPeriod()
    {
        QFETCH(int, lines);
        QFETCH(double, speed);
        QFETCH(int, interval);
        QWidget parent;
        WaitingSpinnerWidget spinner(&parent, true, false);
        spinner.setSpokeCount(lines);
        spinner.setRotationSpeed(speed);
        spinner.start();
        QVERIFY(RotationTimer(spinner)->isActive());
        QCOMPARE(RotationTimer(spinner)->interval(), interval);
    }

    void standsStillWithoutSpeedOrSpokesAndTurnsOnceBothAreSet()
    {
        QWidget parent;
        WaitingSpinnerWidget spinner(&parent, true, false);
        SetUpAsStatusLine(spinner);
        spinner.start();
        QVERIFY(spinner.isSpinning());
        QVERIFY(!spinner.isHidden());
        QVERIFY(!RotationTimer(spinner)->isActive());

        spinner.setRotationSpeed(1);
        QVERIFY(RotationTimer(spinner)->isActive());
        QCOMPARE(RotationTimer(spinner)->interval(), 66);

        // Losing the spokes halts the timer but does not end the spin, so giving them back resumes
        // it without another start().
        spinner.setSpokeCount(0);
        QVERIFY(!RotationTimer(spinner)->isActive());
        QVERIFY(spinner.isSpinning());
        spinner.setSpokeCount(15);
        QVERIFY(RotationTimer(spinner)->isActive());

        spinner.stop();
        QVERIFY(spinner.isHidden());
        spinner.setRotationSpeed(2);
        QVERIFY(!RotationTimer(spinner)->isActive());
    }

    void centresOnParentAndDisablesItWhileSpinning()
    {
        QWidget parent;
        parent.resize(210, 210);
        WaitingSpinnerWidget spinner(&parent, true, true);
        SetUpAsStatusLine(spinner);
        // Hub radius 40 plus spoke length 40, doubled, is 160, already in force before start().
        // Centred in 210, that leaves (210 - 160) / 2 = 25 at the left and top.
        QCOMPARE(spinner.size(), QSize(160, 160));
        spinner.start();
        QCOMPARE(spinner.pos(), QPoint(25, 25));
        QVERIFY(!parent.isEnabled());
        spinner.stop();
        QVERIFY(parent.isEnabled());
    }

    void roundnessIsKeptWithinPercent_data()
    {
        QTest::addColumn<double>("given");
        QTest::addColumn<double>("stored");
        QTest::newRow("above") << 150.0 << 100.0;
        QTest::newRow("below") << -5.0 << 0.0;
        QTest::newRow("inside") << 70.0 << 70.0;
    }

    void roundnessIsKeptWithinPercent()
    {
        QFETCH(double, given);
        QFETCH(double, stored);
        WaitingSpinnerWidget spinner(nullptr, false, false);
        spinner.setSpokeRoundness(given);
        QCOMPARE(spinner.spokeRoundness(), stored);
    }

    void spokesFadeBehindTheLitOne_data()
    {
        QTest::addColumn<int>("distance");
        QTest::addColumn<double>("alpha");
        QTest::newRow("lit") << 0 << 1.0;
        // One step back takes 0.85 / 13 off the opacity, down to the floor of 0.15: distance 12
        // still has about 0.215, and 13 and 14 are both at the floor.
        QTest::newRow("first behind") << 1 << 1.0 - 0.85 / 13;
        QTest::newRow("threshold") << 12 << 1.0 - 12 * 0.85 / 13;
        QTest::newRow("past threshold") << 13 << 0.15;
        QTest::newRow("last") << 14 << 0.15;
    }

    void spokesFadeBehindTheLitOne()
    {
        QFETCH(int, distance);
        QFETCH(double, alpha);
        const QColor colour = WaitingSpinnerWidget::SpokeColor(QColor(0, 180, 255), distance, 15, 80, 15);
        QVERIFY2(qAbs(colour.alphaF() - alpha) < 1.0 / 255, qPrintable(QString::number(colour.alphaF())));
        // rgb() leaves the alpha out, so this checks that fading keeps the colour itself.
        QCOMPARE(colour.rgb(), QColor(0, 180, 255).rgb());
    }

    void percentTextIsPlacedByItsLength()
    {
        const QString text = WaitingSpinnerWidget::PercentText(12.345);
        QCOMPARE(text, QStringLiteral("12.3%"));
        QCOMPARE(WaitingSpinnerWidget::PercentTextX(text), 53);
        QCOMPARE(WaitingSpinnerWidget::PercentText(100), QStringLiteral("100.0%"));
    }

    void paintsSpokesAndText()
    {
        QWidget parent;
        parent.resize(210, 210);
        WaitingSpinnerWidget spinner(&parent, true, false);
        SetUpAsStatusLine(spinner);
        spinner.setTextVisible(true);
        spinner.setPercent(42);
        spinner.start();
        QImage image(spinner.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // Without DrawWindowBackground the image keeps its transparent fill where nothing is
        // drawn, which the hub's alpha check relies on.
        spinner.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // The centre is 80,80, so a spoke to the right spans x 120 to 160 and 155 lies near its
        // tip. The point 80,50 is 30 px above the centre, inside the 40 px hub.
        QVERIFY(image.pixelColor(160 - 5, 80).alpha() > 0); // the lit spoke points right
        QCOMPARE(image.pixelColor(80, 50).alpha(), 0);       // the hub above the text stays clear
    }
};

QTEST_MAIN(tst_WaitingSpinnerWidget)
#include "tst_WaitingSpinnerWidget.moc"
