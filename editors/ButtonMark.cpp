#include "editors/ButtonMark.h"

#include <QPalette>
#include <QPushButton>

void ButtonMark::Set(QPushButton* button, const QColor& colour)
{
    QPalette palette = button->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Button, colour);
    button->setPalette(palette);
    button->setAutoFillBackground(true);
}

QColor ButtonMark::Get(const QPushButton* button)
{
    return button->palette().color(QPalette::Button);
}
