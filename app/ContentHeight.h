#pragma once

#include <QObject>

class QScrollArea;

// Keeps a scroll area as tall as its content needs at the width it shows, up to a most: a list
// shows its few rows whole instead of leaving room below them, and scrolls only past the most.
class ContentHeight : public QObject
{
public:
    // The area's content must be set; the follower belongs to the area.
    ContentHeight(QScrollArea* area, int mostPx);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fit();

    QScrollArea* area;
    int most;
};
