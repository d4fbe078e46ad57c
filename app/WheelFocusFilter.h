#pragma once

#include <QObject>

// Combo boxes and spin boxes everywhere in the program take the mouse wheel only once the user has
// given them focus; otherwise the wheel goes on to the page around them, which scrolls. Rolling the
// wheel over a long page must not change the values it passes.
class WheelFocusFilter : public QObject
{
    Q_OBJECT

public:
    // Watches every widget of the application for as long as the filter lives.
    explicit WheelFocusFilter(QObject* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;
};
