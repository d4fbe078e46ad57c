#include "app/DarkStyle.h"
#include "editors/ButtonMark.h"
#include "tests/fixtures/CaptionContrast.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

// Under the program's style, a marked button on a disabled group reads its caption as well as text
// must read, unlike its enabled caption; an unmarked one keeps the style's own disabled grey; and
// the mark reads back as set.
class tst_ButtonMark : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setStyle(new DarkStyle); }
    void disabledCaptionReads_data();
    void disabledCaptionReads();
};

void tst_ButtonMark::disabledCaptionReads_data()
{
    QTest::addColumn<QColor>("mark");
    QTest::addColumn<bool>("marked");
    QTest::newRow("member green") << QColor(29, 140, 16) << true;
    // Painted lighter than it is held: the face, not the held colour, asks for dark text.
    QTest::newRow("held elsewhere blue") << QColor(0, 80, 255) << true;
    QTest::newRow("unmarked") << QColor() << false;
}

void tst_ButtonMark::disabledCaptionReads()
{
    QFETCH(QColor, mark);
    QFETCH(bool, marked);
    QGroupBox group;
    auto* button = new QPushButton("Зона 1", &group);
    button->setGeometry(10, 20, 149, 60);
    if (!marked)
        mark = button->palette().color(QPalette::Button);
    ButtonMark::Set(button, mark);
    const QColor enabledCaption = RenderedCaption(button).second;
    group.setEnabled(false);

    QCOMPARE(ButtonMark::Get(button), mark);
    const QColor ownGrey = QApplication::palette().color(QPalette::Disabled, QPalette::ButtonText);
    const QColor text = button->palette().color(QPalette::Disabled, QPalette::ButtonText);
    if (!marked) {
        QCOMPARE(text, ownGrey);
        return;
    }
    const QPair<QColor, QColor> shown = RenderedCaption(button);
    QVERIFY2(Contrast(shown.second, shown.first) >= 4.5,
             qPrintable(QString("%1 on %2: %3").arg(shown.second.name(), shown.first.name())
                            .arg(Contrast(shown.second, shown.first))));
    QVERIFY2(Contrast(shown.second, enabledCaption) >= 3,
             qPrintable(QString("%1, enabled %2").arg(shown.second.name(), enabledCaption.name())));

    // Unmarked again, it is an unmarked button.
    ButtonMark::Set(button, QApplication::palette().color(QPalette::Button));
    QCOMPARE(button->palette().color(QPalette::Disabled, QPalette::ButtonText), ownGrey);
}

QTEST_MAIN(tst_ButtonMark)
#include "tst_ButtonMark.moc"
