/*
 * Checks the geometry FoldingRowLayout gives a row at various widths: how many of the last boxes
 * share one column, where each box stands, and which sizes the owner reports. Each case builds a
 * fresh Row, sets a width where it needs one and reads the boxes back without showing a window.
 * The folded count is the height of the final column in boxes, so 1 is the plain row and 4 a
 * single column.
 */
#include "app/FoldingRowLayout.h"

#include <QHBoxLayout>
#include <QTest>
#include <QWidget>

// Four boxes of 100, 150, 200 and 200 px at least, 40 px high, 10 px apart, no margins.
class tst_FoldingRowLayout : public QObject
{
    Q_OBJECT

private:
    static constexpr int gapPx = 10;
    static constexpr int heightPx = 40;

    struct Row
    {
        QWidget owner;
        // The list does not own the widgets: the layout makes them children of owner, which
        // deletes them.
        QList<QWidget*> boxes;
        FoldingRowLayout* layout;

        Row()
        {
            auto* box = new QHBoxLayout(&owner);
            box->setContentsMargins(0, 0, 0, 0);
            box->setSpacing(gapPx);
            for (int width : {100, 150, 200, 200}) {
                auto* widget = new QWidget;
                widget->setMinimumSize(width, heightPx);
                box->addWidget(widget);
                boxes << widget;
            }
            // Comes after the margins, spacing and boxes are set, since the new layout has to
            // carry them over.
            layout = FoldingRowLayout::Replace(box);
        }

        void SetWidth(int width)
        {
            // The height depends on the folding, so it is asked for the same width. The owner is
            // never shown, so the layout is then run by hand.
            owner.resize(width, owner.heightForWidth(width));
            layout->activate();
            layout->setGeometry(owner.rect());
        }
    };

private slots:
    void foldsTheLastBoxesAsTheWidthRequires_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("folded");
        // The plain row needs 100 + 150 + 200 + 200 + 3 * 10 = 680. Stacking the last two needs
        // 100 + 150 + 200 + 2 * 10 = 470, the last three 100 + 200 + 10 = 310, so 250 leaves one
        // column.
        QTest::addRow("the whole row") << 680 << 1;
        QTest::addRow("wider than the row") << 900 << 1;
        QTest::addRow("a pixel short of the row") << 679 << 2;
        QTest::addRow("the last two stacked") << 470 << 2;
        QTest::addRow("the last three stacked") << 469 << 3;
        QTest::addRow("one column") << 250 << 4;
    }

    void foldsTheLastBoxesAsTheWidthRequires()
    {
        QFETCH(int, width);
        QFETCH(int, folded);
        Row row;
        row.SetWidth(width);
        QCOMPARE(row.layout->Folded(width), folded);
        // Also the index of the column's top box: with 2 folded, boxes 0 to 2 stand at y 0 and box
        // 3 at y 50.
        const int standing = row.boxes.size() - folded;
        for (int i = 0; i < row.boxes.size(); ++i) {
            const QRect box = row.boxes[i]->geometry();
            QVERIFY2(box.width() >= row.boxes[i]->minimumWidth(), qPrintable(QString::number(i)));
            QVERIFY2(row.owner.rect().contains(box), qPrintable(QString::number(i)));
            for (int other = 0; other < i; ++other)
                QVERIFY2(!box.intersects(row.boxes[other]->geometry()), qPrintable(QStringLiteral("%1 over %2").arg(i).arg(other)));
            if (i < standing || i == standing) {
                QCOMPARE(box.y(), 0);
            } else {
                const QRect above = row.boxes[i - 1]->geometry();
                QCOMPARE(box.x(), above.x());
                // QRect::bottom() is y + height - 1, hence the + 1.
                QCOMPARE(box.y(), above.bottom() + 1 + gapPx);
            }
            if (i > 0 && i <= standing)
                QCOMPARE(box.x(), row.boxes[i - 1]->geometry().right() + 1 + gapPx);
        }
        QCOMPARE(row.owner.heightForWidth(width), folded * heightPx + (folded - 1) * gapPx);
    }

    // The least width is the most folded one: the row never makes its page scroll sideways.
    void leastWidthIsOneColumn()
    {
        Row row;
        QCOMPARE(row.owner.minimumSizeHint().width(), 200);
        QCOMPARE(row.owner.sizeHint().width(), 100 + 150 + 200 + 200 + 3 * gapPx);
    }

    void sharesWidthPastTheRowEqually()
    {
        Row row;
        // 720 - 680 leaves 40 px, 10 for each of the four boxes.
        row.SetWidth(720);
        for (int i = 0; i < row.boxes.size(); ++i)
            QCOMPARE(row.boxes[i]->width(), row.boxes[i]->minimumWidth() + 10);
    }
};

QTEST_MAIN(tst_FoldingRowLayout)
#include "tst_FoldingRowLayout.moc"
