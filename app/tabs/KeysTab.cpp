/*
 * Keeps the key table and the keyLine editor beside it in step with the configuration's
 * KeySettings. The rows are built once; each repaint then hides, shows and refills them according
 * to the connected type, the key type and the device. The current row travels from the table to
 * the editor, while a ticked flag box goes through a signal mapper to the key table and is then
 * shown as stored. KeySettings is the source in both directions: the cells only display it. A
 * change of device binds the editor first and repaints afterwards, because the repaint may already
 * send the editor a row number.
 */
#include "app/tabs/KeysTab.h"
#include "app/tabs/ShownDevice.h"
#include "app/tabs/TabView.h"
#include "model/systemConfiguration.h"
#include "ui_MainWindow.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalMapper>

#include <utility>

namespace {

// The table has this many rows from start to end, and lists that are shorter only hide the rest.
// Row numbers that come from outside are checked against it before a cell is touched.
constexpr int keyRows = 255;
constexpr int resetColumn = 0;
constexpr int soundColumn = 1;
// Channel j sits in column firstChannelColumn + j, so channelCount must equal codeColumn -
// firstChannelColumn, here 6 - 2 = 4. With more channels the last ones would overwrite the key
// codes.
constexpr int firstChannelColumn = 2;
constexpr int codeColumn = 6;
constexpr int channelCount = KeySettings::channelCount;
constexpr int cellFontPt = 10;
constexpr quint8 resetFlagBit = 7;
constexpr quint8 soundFlagBit = 6;
// No key type: the first repaint always counts as a change of type.
constexpr int noKeyType = 3;

// The order must match the column constants above, since the labels are set by position.
// columnCount follows from the array: seven labels give seven columns, the last being codeColumn.
const char* const keyColumns[] = {"Функция сброса", "Откл. звука", "Канал 1", "Канал 2", "Канал 3", "Канал 4", "Код ключа"};
constexpr int columnCount = int(sizeof keyColumns / sizeof keyColumns[0]);
const char* const headerStyle = "QHeaderView { font-size: 11pt; color: rgb(0, 180, 255)}";

// Limits of the console key lists: per device and in all.
struct KeyLimits
{
    int perDevice;
    int total;
};

// A type outside the three gets zero limits, so KeyAddRequest() refuses it at its first test,
// where a total of 0 already reaches the limit of 0.
KeyLimits LimitsOf(KeySettings::KeyType type)
{
    switch (type) {
    case KeySettings::OwnerKeyType:
        return {KeySettings::maxOwnerKeys, KeySettings::maxVpuOwnerKeys};
    case KeySettings::GzKeyType:
        return {KeySettings::maxGzKeys, KeySettings::maxVpuGzKeys};
    case KeySettings::InstallerKeyType:
        return {KeySettings::maxInstallerKeys, KeySettings::maxVpuInstallerKeys};
    }
    return {0, 0};
}

// Room for the widest text the codes column shows: no key, or seven bytes of the widest hex digit.
int KeyCodeRoom(const QTableWidget* table)
{
    // The font is taken from the code cell of row 0, so the table must have its items before this
    // is called.
    const QFontMetrics metrics(table->item(0, codeColumn)->font());
    int digit = 0;
    for (const QChar c : QStringLiteral("0123456789ABCDEF"))
        digit = qMax(digit, metrics.horizontalAdvance(c));
    // Seven bytes make 14 digits with 6 spaces between them. If the widest digit took 8 pixels and
    // a space 4, the code would need 14 * 8 + 6 * 4 = 136 pixels.
    const int code = 14 * digit + 6 * metrics.horizontalAdvance(QLatin1Char(' '));
    const int margin = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
    return qMax(code, metrics.horizontalAdvance(KeySettings::NoKeyText())) + margin;
}

// The table asks for the room of every shown column, the codes' included: the codes column
// stretches into what is left and would otherwise cut them.
void HoldKeyColumns(QTableWidget* table)
{
    // Hidden columns add nothing, so the result depends on the connected type and the key type.
    // That is why KeyTableRepaint() calls this only after it has settled which columns are shown.
    int width = KeyCodeRoom(table) + 2 * table->frameWidth() + table->verticalScrollBar()->sizeHint().width();
    if (!table->verticalHeader()->isHidden())
        width += table->verticalHeader()->sizeHint().width();
    for (int c = 0; c < codeColumn; ++c) {
        if (!table->isColumnHidden(c))
            width += table->columnWidth(c);
    }
    table->setMinimumWidth(width);
}

// The device's keys of the type, in list order, as the console lists hold them.
QVector<QByteArray> DeviceCodes(const KeySettings::DeviceKeys& keys, KeySettings::KeyType type)
{
    // Owner keys have an item type of their own, hence the two loops. Every type other than owner
    // and GZ reads the installer list.
    QVector<QByteArray> codes;
    if (type == KeySettings::OwnerKeyType) {
        for (const KeySettings::VpuOwnerKeyItem& key : keys.ownerKeys)
            codes << key.code;
    } else {
        for (const KeySettings::VpuKeyItem& key : type == KeySettings::GzKeyType ? keys.gzKeys : keys.installerKeys)
            codes << key.code;
    }
    return codes;
}

// Leaves out Qt::ItemIsEditable, so the user can select a cell but its text changes only through
// code. The item belongs to the caller until setItem() hands it to the table.
QTableWidgetItem* CellItem(const QString& text, Qt::Alignment alignment)
{
    auto* item = new QTableWidgetItem(text);
    QFont font = item->font();
    font.setPointSize(cellFontPt);
    item->setFont(font);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setTextAlignment(int(alignment));
    return item;
}

// The box sits in a holder widget because a cell widget fills its cell, and only the holder's
// layout can centre the box. The table takes ownership of the holder, and KeyFlagBox() later finds
// the box as the holder's child.
QCheckBox* FlagBox(QTableWidget* table, int row, int column, const QString& name)
{
    auto* holder = new QWidget;
    auto* box = new QCheckBox(holder);
    box->setObjectName(name);
    auto* layout = new QHBoxLayout(holder);
    layout->addWidget(box);
    layout->setAlignment(Qt::AlignCenter);
    layout->setContentsMargins(0, 0, 0, 0);
    table->setCellWidget(row, column, holder);
    return box;
}

// Indexed by the key type in the error data, so the order matters; KeyAddError() lets only 0 to 2
// reach it.
const char* const duplicateTypeWords[] = {"Хозяин. ", "ГЗ. ", "Монтер. "};

struct KeyErrorText
{
    int code;
    const char* header;
    const char* text;
};

// Code 0, the duplicate key, is not listed: KeyAddError() composes that message itself from the
// type and position.
const KeyErrorText keyErrorTexts[] = {
    {1, "Операция отменена", "Код ключа должен начинаться на 0х01 либо 0х33."},
    {2, "Операция отменена", "В оффлайн режиме запрещено добавлять защищенные ключи."},
    {3, "Операция отменена", "Инициализация защищенных ключей отключена."},
    {4, "Планировщик занят", "Уже выполняется другой запрос, подождите."},
    {5, "Операция отменена", "Защищенные ключи невозможно ввести вручную."},
};

}

// The mappers have to exist before BuildKeyTable() runs, since it connects each row's boxes to
// them. White is only a starting mark for the brush, which the build replaces with the cells' real
// background.
KeysTab::KeysTab(TabView& view, Ui::MainWindow& ui, QObject* parent)
    : TabController(view, ui, parent)
    , lastRepaintedKeyType(noKeyType)
    , keyRowMappers{new QSignalMapper(this), new QSignalMapper(this)}
    , keyTableBrush(Qt::white)
{
    BuildKeyTable();
}

bool KeysTab::KeysPerDevice(int type)
{
    return type == deviceConfiguration::SecurityConsole || type == deviceConfiguration::CombinedConsole;
}

// The columns and the editor are bound before the repaint, because the repaint can select row 0
// and make the editor read that key.
void KeysTab::BindKeyTable()
{
    KeyColumnsByType(view.ConnectedType());
    KeyTableRepaint(KeySettings::OwnerKeyType, *view.Configuration().GetKeySettings(), 0);
}

// A console is bound again even when dev is null, which clears the zones and relays it offered. A
// panel is bound only with a device, and for other types the page stays as it is.
void KeysTab::Rebind(deviceConfiguration* dev)
{
    const int type = view.ConnectedType();
    if (deviceConfiguration::IsConsole(type) || (dev && deviceConfiguration::IsPanel(type)))
        BindKeyPage(dev, type);
}

void KeysTab::ShowDevice()
{
    if (!deviceConfiguration::IsConsole(view.ConnectedType()))
        return;
    RepaintShownKeys();
    // Past this point the choice of device changes which keys are listed, so the selection returns
    // to the first row. A fire console keeps its selection, as its table does not depend on the
    // device.
    if (!KeysPerDevice(view.ConnectedType()))
        return;
    QTableWidget* table = ui.keyTableWidget;
    // setCurrentCell() on the cell that is already current emits no signal, so the editor would
    // keep the former device's key. In that case it is told directly.
    if (table->currentRow() == 0 && table->currentColumn() == codeColumn)
        ui.keyLine->KeyNumberChanged(0);
    else
        table->setCurrentCell(0, codeColumn);
}

void KeysTab::BuildKeyTable()
{
    QTableWidget* table = ui.keyTableWidget;
    // Columns exist only after a build, so a second call does nothing. Without this test the
    // mappers would be connected twice and each click on a box handled twice.
    if (table->columnCount() > 0)
        return;
    table->clear();
    table->setColumnCount(columnCount);
    QStringList headers;
    for (const char* header : keyColumns)
        headers << header;
    table->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < codeColumn; ++c)
        table->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignCenter);
    table->horizontalHeaderItem(codeColumn)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setStyleSheet(headerStyle);

    table->setRowCount(keyRows);
    for (int r = 0; r < keyRows; ++r) {
        table->setItem(r, codeColumn, CellItem(KeySettings::NoKeyText(), Qt::AlignLeft | Qt::AlignVCenter));
        for (int c = firstChannelColumn; c < codeColumn; ++c)
            table->setItem(r, c, CellItem(KeySettings::NoZoneText(), Qt::AlignCenter));
        // Each box is mapped to its row number, so one slot per flag serves all rows: a click on
        // the reset box of row 12 arrives as KeyResetChanged(12).
        QCheckBox* reset = FlagBox(table, r, resetColumn, QString("chBxT%1").arg(r));
        keyRowMappers[0]->setMapping(reset, r);
        connect(reset, &QCheckBox::stateChanged, keyRowMappers[0], qOverload<>(&QSignalMapper::map));
        QCheckBox* sound = FlagBox(table, r, soundColumn, QString("chBxS%1").arg(r));
        keyRowMappers[1]->setMapping(sound, r);
        connect(sound, &QCheckBox::stateChanged, keyRowMappers[1], qOverload<>(&QSignalMapper::map));
    }
    // The flag and channel columns as narrow as their headers and cells allow: the key codes take the rest.
    table->horizontalHeader()->ensurePolished();
    // The header is polished first so that its style sheet's font already counts when the widths
    // are measured. The code column is left out because it stretches.
    for (int c = 0; c < codeColumn; ++c)
        table->resizeColumnToContents(c);
    connect(keyRowMappers[0], &QSignalMapper::mappedInt, this, &KeysTab::KeyResetChanged);
    connect(keyRowMappers[1], &QSignalMapper::mappedInt, this, &KeysTab::KeySoundChanged);
    // Remembers the background of an untouched cell, which KeyTableCellChanged() gives back to
    // rows that are no longer current.
    if (keyTableBrush == QBrush(Qt::white))
        keyTableBrush = table->item(0, codeColumn)->background();
}

// Gives null for a cell without a holder widget, which is the case for every column except the two
// flag columns.
QCheckBox* KeysTab::KeyFlagBox(int row, int column) const
{
    QWidget* holder = ui.keyTableWidget->cellWidget(row, column);
    return holder ? holder->findChild<QCheckBox*>() : nullptr;
}

// Without a current configuration neither the columns nor the editor change. Columns 2 to 5 are
// the four channels; K35Panel shows only the first two. The combined types match no case and keep
// the columns as they stand, yet their page is still bound.
void KeysTab::KeyColumnsByType(int type)
{
    deviceConfiguration* dev = view.CurrentConfiguration();
    if (!dev)
        return;
    QTableWidget* table = ui.keyTableWidget;
    const auto showColumns = [table](std::initializer_list<int> columns, bool shown) {
        for (int c : columns)
            table->setColumnHidden(c, !shown);
    };
    switch (type) {
    case deviceConfiguration::FirePanel:
    case deviceConfiguration::FireConsole:
        showColumns({resetColumn, soundColumn}, true);
        showColumns({2, 3, 4, 5}, false);
        break;
    case deviceConfiguration::SecurityPanel:
    case deviceConfiguration::SecurityConsole:
        showColumns({resetColumn, soundColumn}, false);
        showColumns({2, 3, 4, 5}, true);
        break;
    case deviceConfiguration::K35Panel:
        showColumns({resetColumn, soundColumn, 4, 5}, false);
        showColumns({2, 3}, true);
        break;
    default:
        break;
    }
    BindKeyPage(dev, type);
}

// A console with no device chosen binds no zones and relays: the page's lists then offer none,
// whichever device it showed before.
void KeysTab::BindKeyPage(deviceConfiguration* dev, int type)
{
    // The null pointers for a missing device go on to the editor on purpose, while the key
    // settings always come from the configuration. Only the console form of Init() also takes the
    // device mask, and only ModeConnected counts as online.
    systemConfiguration& configuration = view.Configuration();
    KeySettings& keys = *configuration.GetKeySettings();
    const bool online = view.Mode() == TabView::ModeConnected;
    addrZoneSettings* addressZones = dev ? dev->GetAddrZones() : nullptr;
    AreaSettings* zones = dev ? dev->GetAreas() : nullptr;
    QVector<RelaySettings>* relays = dev ? dev->GetRelays() : nullptr;
    if (deviceConfiguration::IsConsole(type))
        ui.keyLine->Init(addressZones, zones, relays, keys, configuration.GetDeviceMask(), type, online);
    else
        ui.keyLine->Init(addressZones, zones, relays, keys, type, online);
}

void KeysTab::RepaintShownKeys()
{
    // With nothing selected the slot may be -1, which becomes 65535 as ushort. KeyTableRepaint()
    // copes with that, since it finds the missing device itself and then does not use the number
    // as an index.
    const int device = KeysPerDevice(view.ConnectedType()) ? view.SelectedDevice() : 0;
    KeyTableRepaint(ui.keyLine->GetKeyType(), *view.Configuration().GetKeySettings(), ushort(device));
}

void KeysTab::KeyTableRepaint(KeySettings::KeyType type, KeySettings& keys, ushort device)
{
    // A console whose keys are its devices' shows none with no device chosen, or none to choose: none
    // is edited then. A fire console's key table is its own, whatever the choice.
    const int slot = view.SelectedDevice();
    const bool noDevice = KeysPerDevice(view.ConnectedType())
                          && (slot < 0 || !view.Configuration().HasDevice(quint16(slot)));
    // An out-of-range device would index past the end of the key index below. It may pass when
    // noDevice is set, because then no row is filled and the index is not read.
    if (device >= KeySettings::maxDevice && !noDevice)
        return;
    QTableWidget* table = ui.keyTableWidget;
    table->setUpdatesEnabled(false);
    {
        // The blockers last only to the end of this block. Hiding and filling rows must not send
        // row changes to the editor, but the selections made after the block must reach it.
        const QSignalBlocker blocker(table);
        // Showing the flags is no edit: the check boxes must not write them back.
        const QSignalBlocker resetRows(keyRowMappers[0]);
        const QSignalBlocker soundRows(keyRowMappers[1]);
        const QVector<KeySettings::DeviceKeys> index = view.Configuration().GetKeySettings()->BuildDeviceKeyIndex();
        const bool owner = type == KeySettings::OwnerKeyType;
        const auto showColumns = [table](std::initializer_list<int> columns, bool shown) {
            for (int c : columns)
                table->setColumnHidden(c, !shown);
        };
        const deviceConfiguration::Type connected = view.ConnectedType();
        // Types without a case of their own, such as the combined ones, show all rows. A security
        // console shows as many rows as the chosen device has keys of this type, and fire types
        // list owner keys only.
        int shown = keyRows;
        switch (connected) {
        case deviceConfiguration::FirePanel:
        case deviceConfiguration::FireConsole:
            shown = owner ? keyRows : 0;
            break;
        case deviceConfiguration::SecurityPanel:
            showColumns({2, 3, 4, 5}, owner);
            shown = owner ? keyRows : KeySettings::maxGzKeys;
            break;
        case deviceConfiguration::SecurityConsole:
            showColumns({2, 3, 4, 5}, owner);
            shown = noDevice ? 0 : DeviceCodes(index.at(device), type).size();
            break;
        case deviceConfiguration::K35Panel:
            showColumns({2, 3}, owner);
            showColumns({4, 5}, false);
            shown = owner ? keyRows : KeySettings::maxGzKeys;
            break;
        default:
            break;
        }

        for (int r = 0; r < keyRows; ++r) {
            // Row 0 stays visible for an empty list, so there is a place to enter the first key. A
            // device with 3 keys shows rows 0 to 2, one with none shows row 0, and no device at
            // all shows nothing.
            const bool visible = !noDevice && (r < shown || (r == 0 && shown == 0));
            table->setRowHidden(r, !visible);
            if (visible)
                FillKeyRow(r, type, keys, index, device);
        }
        // Hidden rows are included, so that no box keeps an old state when its row is shown again
        // later.
        for (int r = 0; r < keyRows; ++r)
            ShowKeyFlags(r, keys);
    }

    // A new key type starts at the first key. If that cell is already current, the selection would
    // emit nothing, so the editor is told directly; otherwise it would go on showing a key of the
    // former type.
    if (type != lastRepaintedKeyType) {
        if (table->currentRow() != 0 || table->currentColumn() != codeColumn)
            table->setCurrentCell(0, codeColumn);
        else
            ui.keyLine->KeyNumberChanged(0);
        lastRepaintedKeyType = type;
    }
    // The new list may be shorter than the old one and leave the current row hidden; the selection
    // then falls back to row 0.
    if (table->isRowHidden(table->currentRow()))
        table->setCurrentCell(0, codeColumn);
    // Runs after the columns are settled and before painting resumes, so the table appears once,
    // with its final width and contents.
    HoldKeyColumns(table);
    table->setUpdatesEnabled(true);
}

void KeysTab::ShowKeyFlags(int row, const KeySettings& keys)
{
    switch (view.ConnectedType()) {
    case deviceConfiguration::FirePanel:
    case deviceConfiguration::FireConsole:
    case deviceConfiguration::CombinedPanel:
    case deviceConfiguration::CombinedConsole:
        break;
    default:
        return;
    }
    // Showing the flags is no edit: the check boxes must not write them back.
    const QSignalBlocker resetRows(keyRowMappers[0]);
    const QSignalBlocker soundRows(keyRowMappers[1]);
    // A row without a key holds no flags: its boxes offer none.
    const bool keyed = KeySettings::IsKey(keys.GetKeyTableItem(quint16(row)));
    // A disabled box still shows the stored bit. BuildKeyTable() gave every row both boxes, so the
    // lookup finds one for rows 0 to 254, the range callers must keep to.
    for (const auto& [column, bit] : {std::pair{resetColumn, resetFlagBit}, std::pair{soundColumn, soundFlagBit}}) {
        QCheckBox* box = KeyFlagBox(row, column);
        box->setChecked(keys.GetKeyTableFlag(quint16(row), bit));
        box->setEnabled(keyed);
    }
}

// Where a row's text comes from depends on the connected type: fire types read the key table by
// row alone, panels and combined types read the list of the given type, and a security console
// reads through the index, with the row counted within the device's own list. Channel texts are
// written for owner keys only, as the repaint hides those columns for the other key types.
void KeysTab::FillKeyRow(int r, KeySettings::KeyType type, const KeySettings& keys,
                         const QVector<KeySettings::DeviceKeys>& index, ushort device)
{
    QTableWidget* table = ui.keyTableWidget;
    const quint16 row = quint16(r);
    switch (view.ConnectedType()) {
    case deviceConfiguration::FirePanel:
    case deviceConfiguration::FireConsole:
        table->item(r, codeColumn)->setText(keys.KeyTableText(row));
        break;
    case deviceConfiguration::SecurityPanel:
    case deviceConfiguration::K35Panel:
        table->item(r, codeColumn)->setText(keys.KeyText(type, row));
        if (type == KeySettings::OwnerKeyType) {
            for (int j = 0; j < channelCount; ++j)
                table->item(r, firstChannelColumn + j)->setText(keys.OwnerChannelAreaText(row, quint16(j)));
        }
        break;
    case deviceConfiguration::CombinedPanel:
    case deviceConfiguration::CombinedConsole:
        table->item(r, codeColumn)->setText(keys.KeyText(type, row));
        break;
    case deviceConfiguration::SecurityConsole:
        table->item(r, codeColumn)->setText(keys.VpuKeyText(index, type, row, device));
        if (type == KeySettings::OwnerKeyType) {
            for (int j = 0; j < channelCount; ++j)
                table->item(r, firstChannelColumn + j)
                    ->setText(keys.VpuOwnerChannelAreaText(index, row, quint16(j), device));
        }
        break;
    default:
        break;
    }
}

void KeysTab::KeyTableCellChanged(int currentRow, int currentColumn, int, int)
{
    // Qt reports -1 when there is no current cell; item() would then give null.
    if (currentRow == -1 || currentColumn == -1)
        return;
    QTableWidget* table = ui.keyTableWidget;
    // Looks through all rows instead of relying on the previous row, so a highlight left behind
    // while signals were blocked is cleared too. Comparing the brush first avoids needless
    // repaints of cells.
    for (int r = 0; r < table->rowCount(); ++r) {
        QTableWidgetItem* cell = table->item(r, codeColumn);
        if (r != currentRow && cell->background() != keyTableBrush)
            cell->setBackground(keyTableBrush);
    }
    table->item(currentRow, codeColumn)->setBackground(QBrush(Qt::black, Qt::SolidPattern));
    ui.keyLine->KeyNumberChanged(currentRow);
}

// The key table is the installation's, bound while a configuration is, whichever device is chosen.
void KeysTab::KeyResetChanged(int index)
{
    StoreKeyFlag(index, resetColumn, resetFlagBit);
}

void KeysTab::KeySoundChanged(int index)
{
    StoreKeyFlag(index, soundColumn, soundFlagBit);
}

void KeysTab::StoreKeyFlag(int row, int column, quint8 bit)
{
    // With no configuration open there is nothing to store the flag in.
    if (view.Mode() == TabView::ModeNone)
        return;
    KeySettings& keys = *view.Configuration().GetKeySettings();
    // The mapper delivers only the row number, so the new state is read from the box itself.
    keys.SetKeyTableFlag(quint16(row), bit, KeyFlagBox(row, column)->isChecked());
    // Shows what the settings hold after the write, even if that differs from the click.
    // ShowKeyFlags() blocks the mappers, so this does not lead back here.
    ShowKeyFlags(row, keys);
}

// A key set or deleted: its row shows it, and the flags that went with a deleted key.
void KeysTab::KeyCodeChanged(ushort row, QString value)
{
    // Rows from 255 up have no item, and neither has a table that is not yet built.
    if (ui.keyTableWidget->columnCount() == 0 || row >= keyRows)
        return;
    ui.keyTableWidget->item(row, codeColumn)->setText(value);
    ShowKeyFlags(row, *view.Configuration().GetKeySettings());
}

void KeysTab::KeyChannelAreaChanged(ushort keyNum, ushort channel, QString value)
{
    // The channel test keeps the write inside the channel columns: channel 3 lands in column 5,
    // while 4 would hit the key code in column 6.
    if (keyNum < keyRows && channel < channelCount)
        ui.keyTableWidget->item(keyNum, firstChannelColumn + channel)->setText(value);
}

// Adds an empty key for a device, or tells the user why not. Everything is checked before
// AllocateKey(), so a refusal changes nothing.
void KeysTab::KeyAddRequest(KeySettings::KeyType type, ushort devNum)
{
    if (devNum >= KeySettings::maxDevice)
        return;
    KeySettings& keys = *view.Configuration().GetKeySettings();
    const QVector<KeySettings::DeviceKeys> index = keys.BuildDeviceKeyIndex();
    const QVector<QByteArray> codes = DeviceCodes(index.at(devNum), type);
    const int count = codes.size();
    // The total limit covers the keys of this type over all devices, so the lists of every device
    // are summed, not only the chosen one's.
    int total = 0;
    for (const KeySettings::DeviceKeys& device : index)
        total += DeviceCodes(device, type).size();
    const KeyLimits limits = LimitsOf(type);

    const char* refusal = nullptr;
    const char* const typeFull = "Использовано максимальное количество ключей выбранного типа.";
    const char* const deviceFull = "Использовано максимальное количество ключей для выбранного прибора.";
    const char* const codeFirst = "Установите код для предыдущего ключа.";
    // The first reason that applies is the one reported. With no keys yet, the visible row 0
    // already awaits a code, so the user is asked to fill it. With keys present, the last must
    // hold a code before another is allocated, which keeps empty keys from piling up.
    if (total >= limits.total)
        refusal = typeFull;
    else if (count == 0)
        refusal = limits.perDevice == 0 ? deviceFull : codeFirst;
    else if (count >= limits.perDevice)
        refusal = deviceFull;
    else if (!KeySettings::IsKey(codes.last()))
        refusal = codeFirst;
    if (refusal) {
        emit MessageRequest("Операция отменена", refusal);
        return;
    }
    keys.AllocateKey(type, devNum);
    KeyTableRepaint(type, keys, devNum);
    // The count was taken before the allocation, so a device that had 3 keys gets row 3 selected.
    // The repaint has to come first, as that row was hidden until then.
    ui.keyTableWidget->setCurrentCell(count, codeColumn);
}

// Removes no key itself: it repaints from the configuration and works out the row before keyNum. A
// keyNum of 5 gives row 4, and 0 stays 0 instead of becoming -1.
void KeysTab::KeyDeleteRequest(KeySettings::KeyType type, ushort keyNum, ushort devNum)
{
    KeyTableRepaint(type, *view.Configuration().GetKeySettings(), devNum);
    const int n = keyNum != 0 ? keyNum - 1 : 0;
    QTableWidget* table = ui.keyTableWidget;
    if (table->currentRow() != 0 || table->currentColumn() != codeColumn)
        table->setCurrentCell(n, codeColumn);
    else
        ui.keyLine->KeyNumberChanged(n);
}

// Does nothing unless the sender asked for a report. Code 0 means the key exists already and gives
// its position, with its type where the connected type keeps separate lists; fire types have one
// table, so there the position is enough.
void KeysTab::KeyAddError(keyLineWidget::ErrorStruct data)
{
    if (!data.report)
        return;
    if (data.code == 0) {
        const QString position = QString("Позиция %1.").arg(data.position);
        switch (view.ConnectedType()) {
        case deviceConfiguration::SecurityPanel:
        case deviceConfiguration::CombinedPanel:
        case deviceConfiguration::SecurityConsole:
        case deviceConfiguration::CombinedConsole:
        case deviceConfiguration::K35Panel: {
            // Guards the array of three words: with any other type number the message leaves the
            // type blank.
            const bool named = data.keyType >= 0 && data.keyType < 3;
            emit MessageRequest("Операция отменена",
                        QString("Ключ уже существует. Тип: ") + (named ? duplicateTypeWords[data.keyType] : "")
                            + position);
            break;
        }
        case deviceConfiguration::FirePanel:
        case deviceConfiguration::FireConsole:
            emit MessageRequest("Операция отменена", "Ключ уже существует. " + position);
            break;
        default:
            break;
        }
        return;
    }
    // A code missing from the table produces no message.
    for (const KeyErrorText& error : keyErrorTexts) {
        if (error.code == data.code)
            emit MessageRequest(error.header, error.text);
    }
}

void KeysTab::ShowType(deviceConfiguration* dev, int, quint16)
{
    if (dev)
        BindKeyTable();
}

void KeysTab::ChooseFirst()
{
    // Column 0 is not the code column that ShowDevice() selects, so its next selection is a real
    // change and emits a signal.
    ui.keyTableWidget->setCurrentCell(0, 0);
}

// The order matters: the editor gets the new device's zones and relays, then the device value, and
// only then is the table repainted, which asks the editor for its key type and may send it a row.
void KeysTab::FollowChoice(deviceConfiguration* dev, const QString& value, bool)
{
    Rebind(dev);
    ui.keyLine->DeviceChanged(value);
    ShowDevice();
}

void KeysTab::TabIndexChanged(int index)
{
    // Leaving the keys page only reports the menu as unselected; an address is announced on entry
    // alone.
    if (index != TabView::KeysPage) {
        emit KeyMenuSelected(false);
        return;
    }
    emit KeyMenuSelected(true);
    emit KeyDefenceAddrChanged(ShownDevice::BusAddress(view.SelectedDevice()));
}
