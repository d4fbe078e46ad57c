/*
 * Filters the frame's close events and refuses them while the window has a closing question to
 * ask, showing one box for it at a time. Accepting the box sets closeChosen and closes the frame
 * again, and this second event passes the filter.
 */
#include "app/CloseGuard.h"

#include "app/MainWindow.h"

#include <QEvent>

CloseGuard::CloseGuard(QWidget& frame, const MainWindow& window) : QObject(&frame), frame(frame), window(window)
{
    frame.installEventFilter(this);
    connect(&window, &MainWindow::ClosingQuestionChanged, this, &CloseGuard::WithdrawMootQuestion);
}

bool CloseGuard::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::Close || closeChosen)
        return false;
    const QString question = window.ClosingQuestion();
    if (question.isEmpty())
        return false;
    event->ignore();
    if (!box)
        Ask(question);
    return true;
}

void CloseGuard::Ask(const QString& question)
{
    box = new MessageBox;
    box->SetType(MessageBox::CloseConfirm);
    box->SetText(question);
    // The question runs to three lines, more than the box's usual height holds.
    box->resize(box->width(), box->sizeHint().height());
    box->setWindowModality(Qt::ApplicationModal);
    connect(box, &MessageBox::SendData, this, [this] {
        // Set before close(), which sends its event through eventFilter at once; set after it, the
        // question would be asked again.
        closeChosen = true;
        frame.close();
    });
    box->MakeDeclineDefault();
    box->show();
}

void CloseGuard::WithdrawMootQuestion()
{
    if (box && window.ClosingQuestion().isEmpty())
        box->close();
}
