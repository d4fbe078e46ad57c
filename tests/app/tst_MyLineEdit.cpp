#include "app/widgets/MyLineEdit.h"

#include <QFocusEvent>
#include <QTest>

class tst_MyLineEdit : public QObject
{
    Q_OBJECT

private slots:
    // Selection on tab focus and deselection on focus loss are the base handler's; they are done
    // when the signal arrives.
    void reportsFocusAfterTheBaseHandling()
    {
        MyLineEdit edit;
        edit.setText("abc");
        QList<QPair<bool, bool>> reports; // focus, text selected at that moment
        connect(&edit, &MyLineEdit::focussed, [&](bool hasFocus) { reports << qMakePair(hasFocus, edit.hasSelectedText()); });

        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(&edit, &in);
        QCOMPARE(reports, (QList<QPair<bool, bool>>{{true, true}}));

        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&edit, &out);
        QCOMPARE(reports, (QList<QPair<bool, bool>>{{true, true}, {false, false}}));
    }
};

QTEST_MAIN(tst_MyLineEdit)
#include "tst_MyLineEdit.moc"
