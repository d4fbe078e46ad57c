#include "journal/JournalRowHeader.h"

#include <QStyleOptionHeader>

JournalRowHeader::JournalRowHeader(QWidget* parent)
    : QHeaderView(Qt::Vertical, parent)
{
    // As the table's own row header.
    setSectionsClickable(true);
    setHighlightSections(true);
}

QSize JournalRowHeader::sizeHint() const
{
    QChar widest('0');
    for (char digit = '1'; digit <= '9'; ++digit) {
        if (fontMetrics().horizontalAdvance(QChar(digit)) > fontMetrics().horizontalAdvance(widest))
            widest = QChar(digit);
    }
    // Rows keep their order however they are filtered: the last shows the longest number.
    const int last = count() - 1;
    const QString number = last < 0 || !model() ? QStringLiteral("0") : model()->headerData(last, orientation()).toString();
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.section = qMax(0, last);
    option.text = QString(number.size(), widest);
    return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
}
