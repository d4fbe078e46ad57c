#pragma once

#include <QHeaderView>

// The row numbers beside a journal table. The toolkit's header measures a hundred numbers at each
// end of the table whenever rows join, which costs a read in parts more than showing its rows; the
// widest number the rows can have gives the same width at once.
class JournalRowHeader : public QHeaderView
{
public:
    explicit JournalRowHeader(QWidget* parent);

    QSize sizeHint() const override;
};
