#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

// A ring of rounded spokes, one lit and the ones behind it fading, turned by a timer; can draw a
// percentage in its middle, centre itself on its parent and disable the parent while it spins.
class WaitingSpinnerWidget : public QWidget
{
    Q_OBJECT

public:
    WaitingSpinnerWidget(QWidget *parent, bool centre, bool disableParent);
    WaitingSpinnerWidget(Qt::WindowModality modality, QWidget *parent, bool centre, bool disableParent);

    void setSpokeColor(const QColor &value);
    void setSpokeRoundness(qreal value);
    void setMinTrailOpacity(qreal value);
    void setTrailFade(qreal value);
    void setRotationSpeed(qreal value);
    void setSpokeCount(int value);
    void setSpokeLength(int value);
    void setSpokeWidth(int value);
    void setHubRadius(int value);
    void setTextVisible(bool value);
    void setPercent(double value);

    QColor spokeColor() const { return colour; }
    qreal spokeRoundness() const { return roundness; }
    qreal minTrailOpacity() const { return minimumTrailOpacity; }
    qreal trailFade() const { return trailFadePercent; }
    qreal rotationSpeed() const { return revolutionsPerSecond; }
    int spokeCount() const { return lineCount; }
    int spokeLength() const { return lineLength; }
    int spokeWidth() const { return lineWidth; }
    int hubRadius() const { return innerRadius; }
    bool isTextVisible() const { return textVisible; }
    double percent() const { return percentValue; }
    bool isSpinning() const { return spinning; }

    // Colour of a spoke that is `distance` steps behind the lit one.
    static QColor SpokeColor(const QColor &colour, int distance, int lineCount, qreal trailFadePercent,
                             qreal minOpacityPercent);
    static QString PercentText(double percent);
    // The text is placed by its length, not by font metrics: it fits the status line's 160 x 160 spinner.
    static int PercentTextX(const QString &text);

public slots:
    void start();
    void stop();

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void rotate();

private:
    void applyDefaults();
    void updateSize();
    void updateTimer();
    void centreOnParent();

    QColor colour;
    qreal roundness;
    qreal minimumTrailOpacity;
    qreal trailFadePercent;
    qreal revolutionsPerSecond;
    int lineCount;
    int lineLength;
    int lineWidth;
    int innerRadius;
    QTimer *timer = nullptr;
    bool centre;
    bool disableParent;
    int counter = 0;
    bool spinning = false;
    bool textVisible = false;
    double percentValue = 0;
};
