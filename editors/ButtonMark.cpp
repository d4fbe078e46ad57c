#include "editors/ButtonMark.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>

namespace {

// What text needs against its background to be read (the web's accessibility guidelines).
constexpr double readableContrast = 4.5;
constexpr int mixSteps = 16;
const QSize probeSize(60, 30);

double Luminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

// By relative luminance, from 1 (alike) to 21 (black on white).
double Contrast(const QColor& first, const QColor& second)
{
    const double a = Luminance(first);
    const double b = Luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

double WorstContrast(const QColor& text, const QList<QColor>& backgrounds)
{
    double worst = 21;
    for (const QColor& background : backgrounds)
        worst = std::min(worst, Contrast(text, background));
    return worst;
}

QColor Mix(const QColor& from, const QColor& to, int step)
{
    const auto channel = [step](int a, int b) { return a + (b - a) * step / mixSteps; };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()));
}

// The style draws a button's face from its Button colour, lighter or in a gradient: the text is read
// against the mark and against the face painted of it behind the caption.
QList<QColor> DisabledFace(const QPushButton* button, const QPalette& palette)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.state &= ~(QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_HasFocus);
    option.palette = palette;
    option.palette.setCurrentColorGroup(QPalette::Disabled);
    option.rect = QRect(QPoint(), probeSize);
    QImage face(probeSize, QImage::Format_RGB32);
    face.fill(palette.color(QPalette::Disabled, QPalette::Button));
    {
        QPainter painter(&face);
        button->style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, button);
    }
    QList<QColor> colours{palette.color(QPalette::Disabled, QPalette::Button)};
    for (int y = probeSize.height() / 4; y < probeSize.height() * 3 / 4; ++y)
        colours << face.pixelColor(probeSize.width() / 2, y);
    return colours;
}

// The palette's disabled text moved towards black or white, away from the enabled text first so that
// disabled still reads as disabled, just as far as it takes to be read on every colour of the face;
// where no shade reads well enough, the one that reads best.
QColor ReadableText(const QColor& disabled, const QColor& enabled, const QList<QColor>& face)
{
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    const bool darkFirst = Luminance(enabled) >= Luminance(disabled);
    QColor best = disabled;
    for (const QColor& end : {darkFirst ? black : white, darkFirst ? white : black}) {
        for (int step = 0; step <= mixSteps; ++step) {
            const QColor text = Mix(disabled, end, step);
            if (WorstContrast(text, face) >= readableContrast)
                return text;
            if (WorstContrast(text, face) > WorstContrast(best, face))
                best = text;
        }
    }
    return best;
}

// Once for each style and colours: a face painted to be read costs fifty times what the rest of a
// mark does.
QColor MarkedDisabledText(const QPushButton* button, const QPalette& marked, const QPalette& inherited)
{
    static QHash<QString, QColor> known;
    const QColor disabled = inherited.color(QPalette::Disabled, QPalette::ButtonText);
    const QColor enabled = inherited.color(QPalette::Active, QPalette::ButtonText);
    const QString key = QStringLiteral("%1 %2 %3 %4")
                            .arg(quintptr(button->style()))
                            .arg(marked.color(QPalette::Disabled, QPalette::Button).rgba())
                            .arg(disabled.rgba())
                            .arg(enabled.rgba());
    if (const auto found = known.constFind(key); found != known.constEnd())
        return *found;
    return *known.insert(key, ReadableText(disabled, enabled, DisabledFace(button, marked)));
}

}

void ButtonMark::Set(QPushButton* button, const QColor& colour)
{
    const QPalette inherited =
        button->parentWidget() ? button->parentWidget()->palette() : QApplication::palette(button);
    QPalette palette = button->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Button, colour);
    const bool marked = colour != inherited.color(QPalette::Active, QPalette::Button);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText,
                     marked ? MarkedDisabledText(button, palette, inherited)
                            : inherited.color(QPalette::Disabled, QPalette::ButtonText));
    button->setPalette(palette);
    button->setAutoFillBackground(true);
}

QColor ButtonMark::Get(const QPushButton* button)
{
    return button->palette().color(QPalette::Button);
}
