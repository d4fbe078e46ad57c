/*
 * Draws the spinner from a step counter that a timer advances. Each tick moves the counter on by
 * one spoke and asks for a repaint, and the paint derives every spoke's colour from its distance
 * behind the counter. Geometry setters resize the widget, while speed and spoke count recompute
 * the timer's period. The other setters only store their value, which shows at the next paint. The
 * spinning flag records that start() was called, even while the timer stands still for want of a
 * valid period.
 */
#include "app/WaitingSpinnerWidget.h"

#include <QPainter>
#include <QTimer>

#include <cmath>
#include <limits>

namespace {
const QColor defaultColour = Qt::black;
const qreal defaultRoundness = 100;
const qreal defaultMinTrailOpacityPercent = 3.141592653589793;
const qreal defaultTrailFadePercent = 80;
const qreal defaultRevolutionsPerSecond = 1.5707963267948966;
const int defaultLineCount = 20;
const int defaultLineLengthPx = 10;
const int defaultLineWidthPx = 2;
const int defaultInnerRadiusPx = 10;
const qreal maxRoundness = 100;
const double msPerSecond = 1000;
// QTimer takes its interval as an int, so a very slow speed is capped here before the conversion
// could overflow.
const double maxIntervalMs = std::numeric_limits<int>::max();
const char *const percentFontFamily = "Ms Shell Dlg 2";
const int percentFontPt = 14;
const int percentTextBaseX = 68;
const int percentTextPxPerChar = 3;
const int percentTextBaselineY = 85;
}

WaitingSpinnerWidget::WaitingSpinnerWidget(QWidget *parent, bool centre, bool disableParent)
    : QWidget(parent), centre(centre), disableParent(disableParent)
{
    applyDefaults();
}

WaitingSpinnerWidget::WaitingSpinnerWidget(Qt::WindowModality modality, QWidget *parent, bool centre,
                                           bool disableParent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint), centre(centre), disableParent(disableParent)
{
    applyDefaults();
    setWindowModality(modality);
    setAttribute(Qt::WA_TranslucentBackground);
}

void WaitingSpinnerWidget::applyDefaults()
{
    colour = defaultColour;
    roundness = defaultRoundness;
    minimumTrailOpacity = defaultMinTrailOpacityPercent;
    trailFadePercent = defaultTrailFadePercent;
    revolutionsPerSecond = defaultRevolutionsPerSecond;
    lineCount = defaultLineCount;
    lineLength = defaultLineLengthPx;
    lineWidth = defaultLineWidthPx;
    innerRadius = defaultInnerRadiusPx;
    // The timer must exist before updateTimer(), which dereferences it.
    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &WaitingSpinnerWidget::rotate);
    updateSize();
    updateTimer();
    // A child hidden explicitly does not appear when its parent is shown; it waits for start().
    hide();
}

void WaitingSpinnerWidget::setSpokeColor(const QColor &value) { colour = value; }

void WaitingSpinnerWidget::setSpokeRoundness(qreal value) { roundness = qBound(qreal(0), value, maxRoundness); }

void WaitingSpinnerWidget::setMinTrailOpacity(qreal value) { minimumTrailOpacity = value; }

void WaitingSpinnerWidget::setTrailFade(qreal value) { trailFadePercent = value; }

void WaitingSpinnerWidget::setRotationSpeed(qreal value)
{
    revolutionsPerSecond = value;
    updateTimer();
}

void WaitingSpinnerWidget::setSpokeCount(int value)
{
    lineCount = value;
    // The old position may lie beyond the new number of spokes.
    counter = 0;
    updateTimer();
}

void WaitingSpinnerWidget::setSpokeLength(int value)
{
    lineLength = value;
    updateSize();
}

void WaitingSpinnerWidget::setSpokeWidth(int value)
{
    lineWidth = value;
    updateSize();
}

void WaitingSpinnerWidget::setHubRadius(int value)
{
    innerRadius = value;
    updateSize();
}

void WaitingSpinnerWidget::setTextVisible(bool value) { textVisible = value; }

void WaitingSpinnerWidget::setPercent(double value) { percentValue = value; }

void WaitingSpinnerWidget::start()
{
    centreOnParent();
    spinning = true;
    show();
    if (parentWidget() && disableParent)
        parentWidget()->setEnabled(false);
    // A second start() while turning leaves the position and the timer alone, so the ring does not
    // jump.
    if (!timer->isActive()) {
        counter = 0;
        updateTimer();
    }
}

void WaitingSpinnerWidget::stop()
{
    // Cleared first so that a later change of speed or spoke count cannot restart the timer
    // through updateTimer().
    spinning = false;
    hide();
    if (parentWidget() && disableParent)
        parentWidget()->setEnabled(true);
    if (timer->isActive()) {
        timer->stop();
        counter = 0;
    }
}

void WaitingSpinnerWidget::rotate()
{
    ++counter;
    if (counter >= lineCount)
        counter = 0;
    update();
}

void WaitingSpinnerWidget::updateSize()
{
    // The ring's diameter: with the default length 10 and radius 10 the widget is 40 px square.
    const int side = 2 * (lineLength + innerRadius);
    setFixedSize(side, side);
}

// Without a positive speed and spoke count there is no period: the spinner stands still, and it
// starts turning as soon as both are valid again, without another start().
void WaitingSpinnerWidget::updateTimer()
{
    // Written as a negation so that a NaN speed also counts as invalid.
    if (lineCount <= 0 || !(revolutionsPerSecond > 0)) {
        timer->stop();
        return;
    }
    // One revolution is divided among the spokes: 20 spokes at about 1.571 revolutions per second
    // give 31.8 ms, cut to 31.
    timer->setInterval(int(qMin(msPerSecond / (lineCount * revolutionsPerSecond), maxIntervalMs)));
    if (spinning && !timer->isActive())
        timer->start();
}

void WaitingSpinnerWidget::centreOnParent()
{
    if (centre && parentWidget())
        move(parentWidget()->width() / 2 - width() / 2, parentWidget()->height() / 2 - height() / 2);
}

QColor WaitingSpinnerWidget::SpokeColor(const QColor &colour, int distance, int lineCount, qreal trailFadePercent,
                                        qreal minOpacityPercent)
{
    if (distance == 0)
        return colour;
    const qreal minAlpha = minOpacityPercent / 100.0;
    // The number of spokes behind the lit one that still fade: for 20 spokes and 80 %, 19 * 0.8 =
    // 15.2 rounds up to 16. Those further back get the minimum opacity.
    const int threshold = int(std::ceil((lineCount - 1) * trailFadePercent / 100.0));
    qreal alpha = minAlpha;
    // Dividing by threshold + 1 keeps the last fading spoke above the minimum: with an opaque
    // colour and a minimum of 0.03, distance 16 gives about 0.09.
    if (distance <= threshold)
        alpha = colour.alphaF() - distance * (colour.alphaF() - minAlpha) / (threshold + 1);
    QColor result = colour;
    // The minimum opacity is stored unchecked by its setter, so the result is bounded here.
    result.setAlphaF(qBound(qreal(0), alpha, qreal(1)));
    return result;
}

QString WaitingSpinnerWidget::PercentText(double percent) { return QString::number(percent, 'f', 1) + "%"; }

int WaitingSpinnerWidget::PercentTextX(const QString &text)
{
    // Each character moves the start 3 px left, which keeps the text roughly centred: "5.0%"
    // starts at 56, "100.0%" at 50.
    return percentTextBaseX - percentTextPxPerChar * text.size();
}

void WaitingSpinnerWidget::paintEvent(QPaintEvent *)
{
    // Repeated at each paint so that the spinner follows a parent that was resized while it turns.
    centreOnParent();
    QPainter painter(this);
    painter.fillRect(rect(), Qt::transparent);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    if (counter >= lineCount)
        counter = 0;
    const int centreOffset = innerRadius + lineLength;
    for (int i = 0; i < lineCount; ++i) {
        // Saving and restoring per spoke keeps the transforms from adding up and leaves the text
        // below in widget coordinates.
        painter.save();
        painter.translate(centreOffset, centreOffset);
        painter.rotate(360.0 * i / lineCount);
        painter.translate(innerRadius, 0);
        // Spokes ahead of the counter wrap round to the end of the trail: with 20 spokes and the
        // counter at 2, spoke 1 is at distance 1 and spoke 5 at -3 + 20 = 17.
        int distance = counter - i;
        if (distance < 0)
            distance += lineCount;
        painter.setBrush(SpokeColor(colour, distance, lineCount, trailFadePercent, minimumTrailOpacity));
        // Shifted up by half its width, the spoke lies centred on its radius.
        painter.drawRoundedRect(QRect(0, -(lineWidth / 2), lineLength, lineWidth), roundness, roundness,
                                Qt::RelativeSize);
        painter.restore();
    }
    if (textVisible) {
        painter.setPen(colour);
        painter.setFont(QFont(percentFontFamily, percentFontPt));
        const QString text = PercentText(percentValue);
        painter.drawText(PercentTextX(text), percentTextBaselineY, text);
    }
}
