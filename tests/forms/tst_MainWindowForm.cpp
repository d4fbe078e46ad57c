/*
 * Builds the main form once on a plain QMainWindow and checks its starting state, from window
 * limits and tab order to captions, lists, ranges, pages and icons. The tests read the shared
 * window and form and change neither, so they do not depend on each other's order. Checks with
 * many similar cases take their rows from the _data function of the same name. Named controls are
 * found through Find, embedded pages by name and class together, and the other checks read the
 * window or ui directly.
 */
#include <QTest>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

#include "MainWindowForm.h"
#include "ui_MainWindow.h"

// The main form on a bare window, before any main-window code touches it.
class tst_MainWindowForm : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before the first test and cleanupTestCase after the last, and calls each
    // _data function ahead of the test that shares its name.
    void initTestCase();
    void cleanupTestCase();

    void WindowLimits();
    void Tabs_data();
    void Tabs();
    void Captions_data();
    void Captions();
    void ComboItems_data();
    void ComboItems();
    void SpinRanges_data();
    void SpinRanges();
    void Pages_data();
    void Pages();
    void ScrollAreaFrames();
    void TopBarButtons_data();
    void TopBarButtons();
    void RuleControlsFixed();
    void NetworkOptions();
    void KeyTable();

private:
    template <typename T>
    T* Find(const QString& name) const;

    // Created in initTestCase, shared by the tests and deleted in cleanupTestCase.
    QMainWindow* window = nullptr;
    Ui_MainWindow ui;
};

namespace {

// The project's pages are the only widgets of the form that are not Qt's own classes.
bool InsidePage(const QWidget* widget, const QWidget* window)
{
    // The walk starts at the parent, so a page does not count as being inside itself. A class name
    // that does not begin with Q marks a page: a label under a zoneLineWidget is inside one, a
    // label with only QWidget and QTabWidget above it is not.
    for (const QWidget* parent = widget->parentWidget(); parent && parent != window; parent = parent->parentWidget()) {
        if (parent->metaObject()->className()[0] != 'Q')
            return true;
    }
    return false;
}

}

// A page may name a control as the form names one of its own (both have a "relayGpBx"): the form's
// own control is the one outside every page.
template <typename T>
T* tst_MainWindowForm::Find(const QString& name) const
{
    // findChildren searches the whole tree, so a name used twice gives both widgets, and the ones
    // within pages are passed over. The result is null when nothing is left, which callers have to
    // check before using it.
    for (T* found : window->findChildren<T*>(name)) {
        if (!InsidePage(found, window))
            return found;
    }
    return nullptr;
}

void tst_MainWindowForm::initTestCase()
{
    window = new QMainWindow;
    SetUpMainWindowForm(ui, window);
}

void tst_MainWindowForm::cleanupTestCase()
{
    // The window takes its child widgets with it, so the form's pointers must not be used after
    // this.
    delete window;
}

void tst_MainWindowForm::WindowLimits()
{
    QCOMPARE(window->objectName(), QString("MainWindow"));
    // A minimum height of 0 sets no lower limit, so only the width is held.
    QCOMPARE(window->minimumSize(), QSize(1024, 0));
    QCOMPARE(window->windowTitle(), QString("Консолхаб К70"));
    // TextLabel is the text Qt Designer gives a new label; both labels keep it until code outside
    // the form sets them.
    QCOMPARE(ui.connectLabel->text(), QString("TextLabel"));
    QCOMPARE(ui.versionLabel->text(), QString("TextLabel"));
    QCOMPARE(ui.tabWidget->count(), 15);
    // Index 10 is networkTab in the list of Tabs_data, so moving tabs means changing both places.
    QCOMPARE(ui.tabWidget->currentIndex(), 10);
}

void tst_MainWindowForm::Tabs_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("caption");
    static const char* const tabs[][2] = {
        {"statusTab", "Статус связи"}, {"addressTab", "Адресация"}, {"zoneTab", "Шлейфы"},
        {"areaTab", "Зоны"}, {"relayTab", "Реле"}, {"dirTab", "Направления"}, {"keyTab", "Ключи"},
        {"piuBaseTab", "ПИУ-К70Б"}, {"piuAutomaticTab", "ПИУ-К70А"}, {"ruleTab", "Правила"},
        {"networkTab", "Работа в сети"}, {"expTab", "Дополнительно"}, {"serviceTab", "Сервис"},
        {"journalTab", "Журнал"}, {"monitoringTab", "Мониторинг"},
    };
    // The expected index comes from the position in the list: statusTab is 0 and monitoringTab 14.
    // A tab inserted in the middle shifts the index of each one after it, so the list must keep
    // the form's order.
    int index = 0;
    for (const auto& tab : tabs) {
        QTest::addRow("%d %s", index, tab[0]) << index << QString(tab[0]) << QString(tab[1]);
        ++index;
    }
}

void tst_MainWindowForm::Tabs()
{
    QFETCH(int, index);
    QFETCH(QString, page);
    QFETCH(QString, caption);
    QCOMPARE(ui.tabWidget->widget(index)->objectName(), page);
    QCOMPARE(ui.tabWidget->tabText(index), caption);
}

void tst_MainWindowForm::Captions_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("caption");
    // Each pair is an object name and its whole expected text. Line breaks inside captions count,
    // as do the zero totals shown before any data is loaded. The object name is also the row name,
    // so it should stay unique in this list.
    static const char* const captions[][2] = {
        {"zoneGpBx", "Управление настройками:"},
        {"mainBoardRealizLabel", "Реализация ППК:"},
        {"expBoardRealizLabel", "Реализация ЗВ-К70:"},
        {"addrLineChBx", "Использовать адресный шлейф"},
        {"zoneDevLabel", "Текущий прибор:"},
        {"zoneCopyLabel", "Пустой буфер"},
        {"areaGpBx", "Управление настройками:"},
        {"addAreaBtn", "Добавить зону"},
        {"addAddrAreaBtn", "Добавить адресную\nзону"},
        {"deleteAreaBtn", "Удалить зону"},
        {"areaTotalLabel", "Количество активных зон: 0"},
        {"areaAckLabel", "Время на подтверждение:"},
        {"areaAckTimeSecondLabel", "с"},
        {"areaDevLabel", "Текущий прибор:"},
        {"areaDelAllBtn", "Удалить все зоны"},
        {"relayGpBx", "Управление настройками:"},
        {"relayNumLabel", "Текущее реле:"},
        {"relayTypeLabel", "Тип реле:"},
        {"relayDevLabel", "Текущий прибор:"},
        {"dirGpBx", "Управление настройками:"},
        {"addDirBtn", "Добавить\nнаправление"},
        {"deleteDirBtn", "Удалить\nнаправление"},
        {"dirTotalLabel", "Количество активных направлений: 0"},
        {"currentDirLabel", "Текущее направление:"},
        {"dirDevLabel", "Текущий прибор:"},
        {"dirDelAllBtn", "Удалить\nвсе направления"},
        {"relayGpBx_3", "Управление настройками:"},
        {"addDirRuleBtn", "Создать\nправило"},
        {"delDirRuleBtn", "Удалить\nправило"},
        {"ruleDirLabel", "Всего правил для направлений: 0."},
        {"addRelayRuleBtn", "Создать\nправило"},
        {"delRelayRuleBtn", "Удалить\nправило"},
        {"ruleRelayLabel", "Всего правил для реле \"Пожар\": 0."},
        {"relayGpBx_2", "Управление настройками:"},
        {"relayNumLabel_2", "Текущая панель:"},
        {"relayGpBx_4", "Управление настройками:"},
        {"relayNumLabel_4", "Текущая панель:"},
        {"networkGpBx", "Управление настройками:"},
        {"relayNumLabel_3", "Режим работы:"},
        {"netDevLabel", "Текущий прибор:"},
        {"usartChBx", "Использовать ИС-ethernet"},
        {"tarkeshChBx", "Таркеш"},
        {"contactIdChBx", "Contact-ID"},
        {"ciNumberLabel", "Номер панели:"},
        {"ciNumberOfRepLabel", "Количество повторов:"},
        {"expandedGpBx", "Управление настройками:"},
        {"expDevLabel", "Текущий прибор:"},
    };
    for (const auto& row : captions)
        QTest::newRow(row[0]) << QString(row[0]) << QString(row[1]);
}

void tst_MainWindowForm::Captions()
{
    QFETCH(QString, object);
    QFETCH(QString, caption);
    QWidget* widget = Find<QWidget>(object);
    // Stops here when the control is missing, since the code below uses the pointer.
    QVERIFY2(widget, qPrintable(object));
    // Stays empty for a widget that is no label, button or group box, so such a row fails against
    // its caption. Check boxes are covered by the QAbstractButton branch.
    QString text;
    if (auto* label = qobject_cast<QLabel*>(widget))
        text = label->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        text = button->text();
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        text = group->title();
    QCOMPARE(text, caption);
    // Check boxes among the rows must also start cleared; for other widgets the cast gives null
    // and this is skipped.
    if (auto* check = qobject_cast<QCheckBox*>(widget))
        QVERIFY(!check->isChecked());
}

void tst_MainWindowForm::ComboItems_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QStringList>("items");
    // Lists the form itself provides, in the order in which they are shown.
    const QPair<QString, QStringList> filled[] = {
        {"mainBoardRealizCmBx", {"К70/8", "К70/6", "К70/4", "К70/2"}},
        {"expBoardRealizCmBx", {"ЗВ-К70/16", "ЗВ-К70/8", "Не используется"}},
        {"areaDelCmBx", {"Зона не выбрана"}},
        {"dirCmBx", {"Направление не выбрано"}},
        {"netModeCmBx", {"Автономный", "АСОС \"Алеся\"", "АСУ \"Базис\""}},
    };
    for (const auto& row : filled)
        QTest::newRow(qPrintable(row.first)) << row.first << row.second;
    // Lists the main window fills itself.
    for (const char* name : {"comCmBx", "sourceIpCmBx", "zoneDevCmBx", "areaDevCmBx", "relayNumCmBx",
                             "relayTypeCmBx", "relayDevCmBx", "dirDevCmBx", "piuBaseCmBx", "piuAutCmBx",
                             "ruleDirCmBx", "ruleRelayCmBx", "netDevCmBx", "expDevCmBx"})
        QTest::newRow(name) << QString(name) << QStringList();
}

void tst_MainWindowForm::ComboItems()
{
    QFETCH(QString, combo);
    QFETCH(QStringList, items);
    auto* box = Find<QComboBox>(combo);
    QVERIFY2(box, qPrintable(combo));
    QStringList actual;
    for (int i = 0; i < box->count(); ++i)
        actual << box->itemText(i);
    QCOMPARE(actual, items);
    // Qt selects the first item added to an empty combo box, so a filled list starts at 0 and an
    // empty one has no current item, which is -1.
    QCOMPARE(box->currentIndex(), items.isEmpty() ? -1 : 0);
}

void tst_MainWindowForm::SpinRanges_data()
{
    QTest::addColumn<QString>("spin");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    // Both ends are inclusive: the acknowledge time can be set to 10 or 120, but not to 9 or 121.
    QTest::newRow("areaAckTimeSpinBx") << QString("areaAckTimeSpinBx") << 10 << 120;
    QTest::newRow("ciRepCountSpBx") << QString("ciRepCountSpBx") << 0 << 20;
}

void tst_MainWindowForm::SpinRanges()
{
    QFETCH(QString, spin);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    auto* box = Find<QSpinBox>(spin);
    QVERIFY2(box, qPrintable(spin));
    QCOMPARE(box->minimum(), minimum);
    QCOMPARE(box->maximum(), maximum);
}

void tst_MainWindowForm::Pages_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("scrollArea");
    QTest::addColumn<QSize>("minimumSize");
    QTest::addColumn<QSize>("maximumSize");
    struct PageRow
    {
        // The object name alone does not identify a page, so the class name is matched with it. An
        // empty scrollArea means the widget is not checked for one.
        const char* page;
        const char* className;
        const char* scrollArea;
        QSize minimumSize;
        QSize maximumSize;
    };
    // The pages' own forms set the limits that the main form leaves alone.
    const QSize own;
    // The two journalWidget rows are separate instances of one class, told apart by object name
    // and scroll area.
    const PageRow pages[] = {
        {"statusLine", "statusLineWidget", "statusScrollArea", QSize(950, 600), own},
        {"addressLine", "addressLineWidget", "addressScrollArea", QSize(0, 600), QSize(970, 1500)},
        {"relayLine", "relayLineWidget", "relayScrollArea", own, QSize(800, 800)},
        {"dirLine", "dirLineWidget", "dirScrollArea", QSize(0, 900), own},
        {"keyLine", "keyLineWidget", "scrollArea", QSize(330, 660), own},
        {"piuLine", "piuLineWidget", "piuScrollArea", own, own},
        {"piuAutLine", "piuAutWidget", "piuAutScrollArea", own, own},
        {"rulesLine", "rulesLineWidget", "rulesScrollArea", own, own},
        {"networkLine", "networkLineWidget", "networkScrollArea", QSize(800, 400), own},
        {"expandedLine", "expandedLineWidget", "expandedScrollArea", QSize(0, 400), QSize(1100, 16000)},
        {"serviceTable", "serviceWidget", "scrollArea_3", own, own},
        {"journalTable", "journalWidget", "scrollArea_4", own, own},
        {"monitoringTable", "journalWidget", "scrollArea_5", own, own},
        {"targetIpWidget", "ipLineWidget", "", QSize(200, 22), QSize(200, 22)},
    };
    for (const PageRow& row : pages) {
        QTest::newRow(row.page) << QString(row.page) << QString(row.className) << QString(row.scrollArea)
                                << row.minimumSize << row.maximumSize;
    }
}

void tst_MainWindowForm::Pages()
{
    QFETCH(QString, page);
    QFETCH(QString, className);
    QFETCH(QString, scrollArea);
    QFETCH(QSize, minimumSize);
    QFETCH(QSize, maximumSize);
    // The journal pages hold a table and a scroll area of the same names as a page and a tab's area.
    QWidget* widget = nullptr;
    // Find is no use here because it skips widgets inside pages without looking at their class.
    // This search takes every widget of that name and keeps the one whose class matches too.
    for (QWidget* named : window->findChildren<QWidget*>(page)) {
        if (QString(named->metaObject()->className()) == className)
            widget = named;
    }
    QVERIFY2(widget, qPrintable(page + " " + className));
    // A default QSize is -1 by -1 and not valid, so rows that use own skip the comparison.
    // QSize(0, 600) is valid, so its zero width is compared as well.
    if (minimumSize.isValid())
        QCOMPARE(widget->minimumSize(), minimumSize);
    if (maximumSize.isValid())
        QCOMPARE(widget->maximumSize(), maximumSize);
    // Only targetIpWidget has no scroll area named; its equal minimum and maximum hold it at 200
    // by 22.
    if (scrollArea.isEmpty())
        return;
    // A page taller than its tab scrolls instead of being squeezed.
    auto* area = qobject_cast<QScrollArea*>(widget->parentWidget()->parentWidget()->parentWidget());
    // The three steps up from the page are the area's content widget, its viewport and the area
    // itself. The cast gives null if the third is some other widget.
    QVERIFY2(area, qPrintable(scrollArea));
    QCOMPARE(area->objectName(), scrollArea);
    // The first step up must be the very widget that the area scrolls.
    QCOMPARE(widget->parentWidget(), area->widget());
}

void tst_MainWindowForm::ScrollAreaFrames()
{
    // Only the tabs' own scroll areas: the pages may hold scroll areas of their own.
    int count = 0;
    // The areas of all tabs are counted together, since a tab may hold more than one: 15 tabs have
    // 16 areas.
    for (int i = 0; i < ui.tabWidget->count(); ++i) {
        for (QScrollArea* area :
             ui.tabWidget->widget(i)->findChildren<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly)) {
            // Comparing two conditions checks both directions: ui.scrollArea must have a frame,
            // and each other area must have none.
            QCOMPARE(area->frameShape() == QFrame::NoFrame, area != ui.scrollArea);
            // Without this the content would keep its own size instead of following the area's.
            QVERIFY(area->widgetResizable());
            ++count;
        }
    }
    // Guards the loop as well: if the areas were no longer direct children of the tabs, the checks
    // above would pass without running.
    QCOMPARE(count, 16);
    // 330 is also the minimum width that Pages_data expects of keyLine, whose row names this
    // scroll area.
    QCOMPARE(ui.scrollArea->minimumWidth(), 330);
}

void tst_MainWindowForm::TopBarButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<int>("iconSide");
    // The file buttons' pictures are swapped against their names on purpose.
    QTest::newRow("searchBtn") << QString("searchBtn") << QString(":/images/on_blue.png") << 60;
    QTest::newRow("ethSearchButton") << QString("ethSearchButton") << QString(":/images/on_blue.png") << 60;
    QTest::newRow("loadBtn") << QString("loadBtn") << QString(":/images/save_blue.png") << 70;
    QTest::newRow("saveBtn") << QString("saveBtn") << QString(":/images/load_blue.png") << 70;
    QTest::newRow("offlineBtn") << QString("offlineBtn") << QString(":/images/offline_blue.png") << 70;
}

void tst_MainWindowForm::TopBarButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, picture);
    QFETCH(int, iconSide);
    auto* push = Find<QPushButton>(button);
    QVERIFY2(push, qPrintable(button));
    QVERIFY(push->text().isEmpty());
    // Equal minimum and maximum fix the button at 80 by 80, which leaves room around an icon of 60
    // or 70.
    QCOMPARE(push->minimumSize(), QSize(80, 80));
    QCOMPARE(push->maximumSize(), QSize(80, 80));
    const QSize side(iconSide, iconSide);
    QCOMPARE(push->iconSize(), side);
    // An icon made from a missing file draws nothing, and two empty images would compare equal
    // below, so the resource is checked first.
    QVERIFY2(QFile::exists(picture), qPrintable(picture));
    // A QIcon does not tell which file it came from, so both icons are drawn at the same size and
    // their pixels compared.
    QCOMPARE(push->icon().pixmap(side).toImage(), QIcon(picture).pixmap(side).toImage());
}

void tst_MainWindowForm::RuleControlsFixed()
{
    // The size is held twice, by equal limits and by a Fixed policy in both directions, so the
    // layout can neither stretch nor squeeze these buttons.
    for (QPushButton* button : {ui.addDirRuleBtn, ui.delDirRuleBtn, ui.addRelayRuleBtn, ui.delRelayRuleBtn}) {
        QCOMPARE(button->minimumSize(), QSize(100, 50));
        QCOMPARE(button->maximumSize(), QSize(100, 50));
        QCOMPARE(button->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(button->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    }
    for (QComboBox* box : {ui.ruleDirCmBx, ui.ruleRelayCmBx}) {
        // Only the width is pinned, at 230; the height is left to the style and layout.
        QCOMPARE(box->minimumWidth(), 230);
        QCOMPARE(box->maximumWidth(), 230);
    }
}

void tst_MainWindowForm::NetworkOptions()
{
    // The field takes at most four characters and starts empty.
    QCOMPARE(ui.ciPanelNumberTxBx->maxLength(), 4);
    QVERIFY(ui.ciPanelNumberTxBx->text().isEmpty());
}

void tst_MainWindowForm::KeyTable()
{
    QCOMPARE(ui.keyTableWidget->selectionMode(), QAbstractItemView::NoSelection);
    // The form leaves the table without rows or columns, so code that fills it must set both
    // counts first.
    QCOMPARE(ui.keyTableWidget->rowCount(), 0);
    QCOMPARE(ui.keyTableWidget->columnCount(), 0);
}

// Widgets need a running application object, which this macro creates before it runs the tests.
QTEST_MAIN(tst_MainWindowForm)
#include "tst_MainWindowForm.moc"
