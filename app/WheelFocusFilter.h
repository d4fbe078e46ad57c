#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Combo boxes and spin boxes everywhere in the program take the mouse wheel only once the user has
// chosen them: clicked them, or moved to them with Tab or Backtab. Focus that a box gets from a tab
// change, a page shown or a widget hidden does not count: otherwise the wheel goes on to the page
// around it, which scrolls. Rolling the wheel over a page must not change the values it passes.
class WheelFocusFilter : public QObject
{
    Q_OBJECT

public:
    // Watches every widget of the application for as long as the filter lives.
    explicit WheelFocusFilter(QObject* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TakeFocusIn(QWidget* box, Qt::FocusReason reason);

    // The box the user chose last; it takes the wheel while it holds the focus.
    QPointer<QWidget> chosen;
    // Between a Tab or Backtab key's press and release: the focus moves because the user moves it.
    bool tabbing = false;
};
