#pragma once

#include "app/MessageBox.h"

#include <QObject>
#include <QPointer>

class MainWindow;
class QWidget;

// Holds the program's frame open while the window writes to a device, and asks first: a write or
// an update cut short leaves the device with part of it. Keeping on is the answer that needs no
// choice (Enter, Escape, the box closed).
class CloseGuard : public QObject
{
    Q_OBJECT

public:
    // Watches the frame's close events for as long as the frame lives.
    CloseGuard(QWidget& frame, const MainWindow& window);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Ask(const QString& question);
    // Once closing would cut nothing short, the question goes unanswered and the program stays.
    void WithdrawMootQuestion();

    QWidget& frame;
    const MainWindow& window;
    QPointer<MessageBox> box;
    bool closeChosen = false;
};
