/*
 * Measures the text of a shown window against the room its widgets have and returns one line for
 * each place where it does not fit. Walk first collects what lies outside the outermost tab
 * widgets, then WalkTabs opens their pages one by one and goes down into nested tab widgets.
 * Collect is the common step: it asks Misaligned, Cuts, Clipped and Covered about the visible
 * widgets under a root and adds their findings to one shared list. The geometry read is the live
 * one, so the window must be visible, and Settle has to run after a page change before anything is
 * measured. SplashCuts stands apart and compares pixels instead.
 */
#include "TextFitWalk.h"

#include <QDebug>

QStringList TextFitWalk::Walk(QWidget* window)
{
    QStringList cuts;
    QList<QTabWidget*> outer;
    // Only tab widgets with no other tab widget above them are taken here. Nested ones are reached
    // by WalkTabs once the page that holds them is open; taken here too, they would be walked
    // twice under different names.
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
        if (tabs->isVisible() && !OuterTabs(tabs))
            outer << tabs;
    // The pages of the outer tab widgets are left out, since WalkTabs reports them under their
    // tab's name, but their tab bars are still measured in this pass.
    Collect(window, "window", cuts, outer);
    for (QTabWidget* tabs : outer)
        WalkTabs(tabs, "window", cuts);
    for (const QString& cut : cuts)
        qWarning().noquote() << cut;
    return cuts;
}

QString TextFitWalk::Summary(const QStringList& cuts)
{
    // An empty list is allowed: value(0) then gives an empty string, where indexing would go out
    // of range.
    return QStringLiteral("%1 texts cut, the first: %2").arg(cuts.size()).arg(cuts.value(0));
}

// The splash is grabbed as painted and compared with its bare picture: an opaque pixel that
// differs belongs to the message. One that differs where the picture is not of its plain colour
// means that the message runs over the drawing.
QStringList TextFitWalk::SplashCuts(QSplashScreen& splash)
{
    // Both images are brought to the same 32-bit format, so that their scan lines can be read as
    // QRgb and compared value by value.
    const QImage bare = splash.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage shown = splash.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // The pixel loops below use one pair of coordinates for both images, so they need equal sizes.
    if (shown.size() != bare.size())
        return {QStringLiteral("splash: shows %1x%2 of a %3x%4 picture").arg(shown.width()).arg(shown.height()).arg(bare.width()).arg(bare.height())};
    QHash<QRgb, int> colours;
    for (int y = 0; y < bare.height(); ++y)
        for (int x = 0; x < bare.width(); ++x)
            if (qAlpha(bare.pixel(x, y)) == 255)
                ++colours[bare.pixel(x, y)];
    // The iterators compare by the hash's values, which are the pixel counts, and key() then gives
    // the colour that has the highest count.
    const QRgb plain = std::max_element(colours.cbegin(), colours.cend()).key();
    QRect message;
    QRect overPicture;
    for (int y = 0; y < bare.height(); ++y) {
        const auto* bareLine = reinterpret_cast<const QRgb*>(bare.constScanLine(y));
        const auto* shownLine = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        for (int x = 0; x < bare.width(); ++x) {
            // Where the picture is see-through the splash shows what lies behind it.
            if (qAlpha(bareLine[x]) < 255 || bareLine[x] == shownLine[x])
                continue;
            // Uniting single pixels grows a bounding box: differences at 10,20 and 14,22 give
            // 10,20 5x3. A null rectangle united with a pixel is just that pixel.
            message |= QRect(x, y, 1, 1);
            if (bareLine[x] != plain)
                overPicture |= QRect(x, y, 1, 1);
        }
    }
    const QString where = QStringLiteral("splash \"%1\": ").arg(splash.message());
    // No differing pixel at all means that the message left no trace, which is reported as a cut
    // of its own.
    if (message.isEmpty())
        return {where + QStringLiteral("not drawn")};
    if (!overPicture.isEmpty())
        return {where + QStringLiteral("drawn over the picture at %1,%2 %3x%4")
                            .arg(overPicture.x())
                            .arg(overPicture.y())
                            .arg(overPicture.width())
                            .arg(overPicture.height())};
    return {};
}

int TextFitWalk::TextWidth(const QFontMetrics& metrics, const QString& text)
{
    // The mnemonic flag leaves out the ampersand that marks a shortcut, so "&Open" is as wide as
    // "Open". Line breaks count too: the width is that of the longest line.
    return metrics.size(Qt::TextShowMnemonic | Qt::TextExpandTabs, text).width();
}

// Each kind of widget has its own way to find the room left for text, so the casts pick one
// branch; a widget of any other kind gives an empty list.
QStringList TextFitWalk::Cuts(QWidget* widget)
{
    QStringList cuts;
    // With a tolerance of 1, a text of 101 px passes in a room of 100 and one of 102 is reported.
    const auto fit = [&cuts](const QString& text, int needed, int room) {
        if (needed > room + tolerancePx)
            cuts << QStringLiteral("\"%1\" needs %2 px, has %3").arg(text).arg(needed).arg(room);
    };
    const QFontMetrics metrics(widget->font());
    QStyle* style = widget->style();
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (label->text().isEmpty())
            return cuts;
        // The label's margin lies inside its contents rectangle and is taken from both sides: 200
        // px with a margin of 5 leaves 190.
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
        // Wrapped text is checked twice: its height at the present width, then each word alone,
        // because a total height that fits says nothing of a word wider than the line.
        if (label->wordWrap()) {
            if (label->heightForWidth(label->width()) > label->height() + tolerancePx)
                cuts << QStringLiteral("\"%1\" needs %2 px of height, has %3").arg(label->text()).arg(label->heightForWidth(label->width())).arg(label->height());
            // A word too wide for the line is broken inside it.
            for (const QString& word : label->text().split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
                fit(word, TextWidth(metrics, word) + qMax(0, label->indent()), room.width());
            return cuts;
        }
        int needed = TextWidth(metrics, label->text());
        // Measured as plain text, the tags would count as visible characters. A text document lays
        // the markup out instead, with the label's font and without the document's own margin,
        // which would add to the width.
        if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()))) {
            QTextDocument document;
            document.setDefaultFont(label->font());
            document.setDocumentMargin(0);
            document.setHtml(label->text());
            needed = qCeil(document.idealWidth());
        }
        // An indent that is not set is -1, so the negative value is raised to 0 and does not make
        // the text look narrower.
        fit(label->text(), needed + qMax(0, label->indent()), room.width());
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        if (button->text().isEmpty())
            return cuts;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        // Check boxes and radio buttons ask for their own contents rectangle, because their
        // indicator takes part of the width that a push button would leave to its text.
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox*>(button))
            contents = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<QRadioButton*>(button))
            contents = QStyle::SE_RadioButtonContents;
        // A 16 px icon adds 20 px to what the text needs; a button without an icon adds nothing,
        // whatever its icon size says.
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        fit(button->text(), TextWidth(metrics, button->text()) + icon, style->subElementRect(contents, &option, button).width());
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        option.subControls = QStyle::SC_All;
        // The edit field is what remains of the combo box beside its arrow and frame, so the whole
        // widget's width would be too generous.
        const int room = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width();
        // Each item is measured, not only the current one, since the user may choose any of them.
        // The plain advance is used, so an ampersand counts as a character here.
        for (int i = 0; i < combo->count(); ++i) {
            const int icon = combo->itemIcon(i).isNull() ? 0 : combo->iconSize().width() + 4;
            fit(combo->itemText(i), metrics.horizontalAdvance(combo->itemText(i)) + icon, room);
        }
    } else if (auto* bar = qobject_cast<QTabBar*>(widget)) {
        // The style's padding is part of the tab's rectangle, so it is added to the text's need
        // before the two are compared.
        const int padding = style->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
        for (int i = 0; i < bar->count(); ++i)
            if (bar->isTabVisible(i))
                fit(bar->tabText(i), TextWidth(metrics, bar->tabText(i)) + padding, bar->tabRect(i).width());
    } else if (auto* table = qobject_cast<QTableView*>(widget)) {
        cuts << ColumnCuts(table);
    }
    return cuts;
}

QStringList TextFitWalk::ColumnCuts(QTableView* table)
{
    QStringList cuts;
    QAbstractItemModel* model = table->model();
    if (!model)
        return cuts;
    QHeaderView* header = table->horizontalHeader();
    // rowAt gives -1 when no row lies at the top of the view, which becomes row 0. An empty model
    // makes lastRow -1, so no cell is read and only the headers are checked.
    const int firstRow = qMax(0, table->rowAt(0));
    const int lastRow = qMin(model->rowCount() - 1, firstRow + measuredRows);
    for (int column = 0; column < model->columnCount(); ++column) {
        if (table->isColumnHidden(column))
            continue;
        const int width = table->columnWidth(column);
        // A hidden header is not measured. A header that is cut does not end the column's check:
        // its cells are still looked at and may add a second line.
        if (header->isVisible() && header->sectionSizeHint(column) > width + tolerancePx)
            cuts << QStringLiteral("column \"%1\" header needs %2 px, has %3")
                        .arg(model->headerData(column, Qt::Horizontal).toString())
                        .arg(header->sectionSizeHint(column))
                        .arg(width);
        for (int row = firstRow; row <= lastRow; ++row) {
            if (table->isRowHidden(row))
                continue;
            const QModelIndex index = model->index(row, column);
            const QString cut = CellCut(table, index);
            if (!cut.isEmpty()) {
                cuts << QStringLiteral("column \"%1\" cell \"%2\" %3")
                            .arg(model->headerData(column, Qt::Horizontal).toString(), index.data().toString(), cut);
                // One cut cell is enough to show that the column is too narrow, so the rest of its
                // rows are skipped.
                break;
            }
        }
    }
    return cuts;
}

// The text is laid out line by line in the rectangle that the style gives to it, and then compared
// with that rectangle, first by width and then by height. An empty result means that the cell is
// shown whole.
QString TextFitWalk::CellCut(QTableView* table, const QModelIndex& index)
{
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return QString();
    QStyleOptionViewItem option = ViewOption(table);
    option.rect = table->visualRect(index);
    option.text = text;
    // The style reserves a text rectangle only for an item that says it has text to display.
    option.features |= QStyleOptionViewItem::HasDisplay;
    const QVariant font = index.data(Qt::FontRole);
    // Attributes set in the model's font win and the rest come from the table's font, so a model
    // that only asks for bold keeps the table's family and size.
    if (font.isValid())
        option.font = font.value<QFont>().resolve(option.font);
    const QVariant alignment = index.data(Qt::TextAlignmentRole);
    if (alignment.isValid())
        option.displayAlignment = Qt::Alignment(alignment.toInt());
    QStyle* style = table->style();
    // The margin comes off both sides: a focus margin of 2 makes 3 px on the left and 3 on the
    // right, so 6 px less for the text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &option, table).adjusted(margin, 0, -margin, 0);
    QTextOption wrap;
    // Without word wrap only a line separator within the text starts a new line, so a long text
    // stays on one line and shows up as too wide.
    wrap.setWrapMode(table->wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
    QTextLayout layout(text, option.font);
    layout.setTextOption(wrap);
    layout.beginLayout();
    qreal height = 0;
    qreal widest = 0;
    int lines = 0;
    // createLine returns an invalid line once the text is used up. The width must be set before
    // the line's height and natural width are read, because it decides where the line ends.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room.width());
        height += line.height();
        widest = qMax(widest, line.naturalTextWidth());
        ++lines;
    }
    layout.endLayout();
    // No tolerance is given here, as the width is not rounded: 80.25 px in a room of 80 is
    // reported. Under word wrap this catches a single word longer than the line.
    if (widest > room.width())
        return QStringLiteral("needs %1 px of text, has %2").arg(widest, 0, 'f', 2).arg(room.width());
    // Height matters only once the text has wrapped: two lines of 16 px need 32 and are cut in 20,
    // while a single line is not judged by its height.
    if (lines > 1 && height > room.height())
        return QStringLiteral("wraps into %1 lines, has room for %2 px of height").arg(lines).arg(room.height());
    return QString();
}

QStyleOptionViewItem TextFitWalk::ViewOption(QTableView* table)
{
    QStyleOptionViewItem option;
    option.initFrom(table->viewport());
    option.font = table->font();
    // The state is taken from the live viewport, so the hover flag is cleared to keep the result
    // independent of where the pointer stands.
    option.state &= ~QStyle::State_MouseOver;
    option.decorationSize = table->iconSize();
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.textElideMode = table->textElideMode();
    option.features = table->wordWrap() ? QStyleOptionViewItem::WrapText : QStyleOptionViewItem::None;
    return option;
}

QString TextFitWalk::Clipped(QWidget* widget) const
{
    for (QWidget* child = widget; child->parentWidget() && !child->isWindow(); child = child->parentWidget()) {
        QWidget* parent = child->parentWidget();
        // The widget itself is mapped into each ancestor in turn, not the child on the way up, so
        // a distant parent that is too small is found as well.
        const QRect inParent(widget->mapTo(parent, QPoint(0, 0)), widget->size());
        auto* area = qobject_cast<QAbstractScrollArea*>(parent->parentWidget());
        if (area && parent == area->viewport()) {
            // right() is the last pixel inside, so a widget that fills a 300 px viewport ends at
            // 299, and one that ends at 305 is reported.
            if (wholeWidth.contains(area->objectName()) && (inParent.right() > parent->width() + tolerancePx || inParent.left() < -tolerancePx))
                return QStringLiteral("needs scrolling sideways in %1 (%2..%3 of %4)")
                    .arg(area->objectName())
                    .arg(inParent.left())
                    .arg(inParent.right())
                    .arg(parent->width());
            // The climb ends at the first viewport: what lies outside it can be scrolled into
            // view, and the ancestors beyond see only the scroll area.
            return QString();
        }
        // The parent's rectangle is grown by the tolerance: in a parent 100 px wide, -1 to 100 is
        // allowed, so a widget at x 60 that is 50 px wide ends at 109 and is reported.
        if (!parent->rect().adjusted(-tolerancePx, -tolerancePx, tolerancePx, tolerancePx).contains(inParent))
            return QStringLiteral("reaches past %1 (%2 in %3x%4)")
                .arg(parent->objectName(), QStringLiteral("%1,%2 %3x%4").arg(inParent.x()).arg(inParent.y()).arg(inParent.width()).arg(inParent.height()))
                .arg(parent->width())
                .arg(parent->height());
    }
    return QString();
}

QString TextFitWalk::Covered(QWidget* widget)
{
    if (!widget->parentWidget())
        return QString();
    for (QObject* object : widget->parentWidget()->children()) {
        auto* sibling = qobject_cast<QWidget*>(object);
        // The sibling is shrunk by the tolerance on each side, so neighbours that touch or share
        // one pixel pass. Beside a widget that ends at 99, a sibling that starts at 99 is accepted
        // and one that starts at 98 is not.
        if (sibling && sibling != widget && sibling->isVisible() && !sibling->isWindow()
            && sibling->geometry().adjusted(tolerancePx, tolerancePx, -tolerancePx, -tolerancePx).intersects(widget->geometry()))
            return QStringLiteral("overlaps %1 %2").arg(sibling->metaObject()->className(), sibling->objectName());
    }
    return QString();
}

// Collect uses this to choose what is measured, and its kinds match the branches of Cuts. Combo
// boxes, tab bars and tables pass even when empty; a label or button without text is left out,
// also from the clipping and overlap checks.
bool TextFitWalk::HasText(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        return !label->text().isEmpty();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return !button->text().isEmpty();
    return qobject_cast<QComboBox*>(widget) || qobject_cast<QTabBar*>(widget) || qobject_cast<QTableView*>(widget);
}

QStringList TextFitWalk::Misaligned(QWidget* parent)
{
    QStringList cuts;
    // The first visible row of each class, in child order, is the reference against which the
    // later rows of that class are compared.
    QHash<QByteArray, QWidget*> firstOfKind;
    for (QObject* object : parent->children()) {
        auto* row = qobject_cast<QWidget*>(object);
        if (!row || !row->isVisible() || row->isWindow() || row->objectName().isEmpty() || !row->layout())
            continue;
        const QByteArray kind = row->metaObject()->className();
        if (!kind.endsWith("Widget"))
            continue;
        // The reference points into the hash, and a new key starts as a null pointer, so assigning
        // to it stores the row for the next ones.
        QWidget*& first = firstOfKind[kind];
        if (!first) {
            first = row;
            continue;
        }
        for (QWidget* control : row->findChildren<QWidget*>()) {
            // The toolkit's own parts of a control go with it.
            if (!control->isVisible() || control->objectName().isEmpty() || control->objectName().startsWith("qt_"))
                continue;
            QWidget* like = first->findChild<QWidget*>(control->objectName());
            if (!like || !like->isVisible())
                continue;
            // Each position is taken within its own row, so where the rows themselves stand does
            // not matter. A control at 120 whose like stands at 118 is 2 px off and is reported.
            const int x = control->mapTo(row, QPoint()).x();
            const int likeX = like->mapTo(first, QPoint()).x();
            if (qAbs(x - likeX) > tolerancePx) {
                cuts << QStringLiteral("%1 %2 stands at x %3, in %4 at %5")
                            .arg(row->objectName(), control->objectName())
                            .arg(x)
                            .arg(first->objectName())
                            .arg(likeX);
                // One control out of line is enough for a row; those after it have often been
                // pushed by the same shift.
                break;
            }
        }
    }
    return cuts;
}

void TextFitWalk::Collect(QWidget* root, const QString& where, QStringList& cuts, const QList<QTabWidget*>& skipped)
{
    // Two widgets with the same class, name and text give the same line, which is kept once.
    const auto add = [&cuts](const QString& cut) {
        if (!cuts.contains(cut))
            cuts << cut;
    };
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->isWindow() || Inside(widget, skipped))
            continue;
        const QString name = QStringLiteral("%1: %2 %3 ").arg(where, widget->metaObject()->className(), widget->objectName());
        // This comes before the text check because a container of rows usually has no text of its
        // own and would be skipped.
        for (const QString& misaligned : Misaligned(widget))
            add(QStringLiteral("%1: %2 ").arg(where, widget->objectName()) + misaligned);
        if (!HasText(widget))
            continue;
        for (const QString& cut : Cuts(widget))
            add(name + cut);
        for (const QString& fault : {Clipped(widget), Covered(widget)})
            if (!fault.isEmpty())
                add(name + fault);
    }
}

bool TextFitWalk::Inside(QWidget* widget, const QList<QTabWidget*>& tabs)
{
    // The tab bar is let through although it is a child of the tab widget: it is shown along with
    // the surrounding page and belongs to that page's report.
    for (QTabWidget* tab : tabs)
        if (tab->isAncestorOf(widget) && tab->tabBar() != widget)
            return true;
    return false;
}

QTabWidget* TextFitWalk::OuterTabs(QWidget* widget)
{
    // The search starts at the parent, so a tab widget is not taken for its own outer one, and the
    // nearest one above is returned.
    for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(parent))
            return tabs;
    return nullptr;
}

void TextFitWalk::Settle()
{
    // Pending layout requests are delivered first, then the other events, which may post new
    // requests for the next round.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

void TextFitWalk::WalkTabs(QTabWidget* tabs, const QString& where, QStringList& cuts)
{
    // The current tab is remembered so that the window is left on the page it showed before the
    // walk.
    const int shown = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
        if (!tabs->isTabEnabled(i) || !tabs->isTabVisible(i))
            continue;
        tabs->setCurrentIndex(i);
        // A page that has just been opened may still have its old geometry, so nothing may be
        // measured before this.
        Settle();
        const QString tab = where + " / " + tabs->tabText(i);
        QList<QTabWidget*> inner;
        // The search runs after the page is opened, since widgets on a closed page are not
        // visible. Only tab widgets directly below this one are taken; deeper ones come up in the
        // recursion, with their full path such as "window / A / B".
        for (QTabWidget* nested : tabs->widget(i)->findChildren<QTabWidget*>())
            if (nested->isVisible() && OuterTabs(nested) == tabs)
                inner << nested;
        Collect(tabs->widget(i), tab, cuts, inner);
        for (QTabWidget* nested : inner)
            WalkTabs(nested, tab, cuts);
    }
    tabs->setCurrentIndex(shown);
    Settle();
}
