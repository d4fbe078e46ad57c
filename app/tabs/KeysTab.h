#pragma once

#include "app/tabs/TabController.h"
#include "editors/keyLineWidget.h"
#include "model/KeySettings.h"

#include <QBrush>
#include <QString>
#include <QVector>

class QCheckBox;
class QSignalMapper;

// The keys tab: the key table beside the key page, its flag rows, and the additions and refusals
// of keys. The key lists are the installation's, so every device of a console shares them.
class KeysTab : public TabController
{
    Q_OBJECT

public:
    KeysTab(TabView& view, Ui::MainWindow& ui, QObject* parent);

    void ShowType(deviceConfiguration* dev, int, quint16) override;
    void ChooseFirst() override;
    void FollowChoice(deviceConfiguration* dev, const QString& value, bool chosen) override;

    // Consoles whose key lists are kept per subordinate device.
    static bool KeysPerDevice(int type);

    // The table takes the connected type's columns and shows the owner keys of the first device.
    void BindKeyTable();
    // The key page edits the given device again, once it is chosen anew; on a console none, when
    // none is chosen.
    void Rebind(deviceConfiguration* dev);
    // A console's table follows the device chosen in the pickers.
    void ShowDevice();

public slots:
    void KeyTableRepaint(KeySettings::KeyType type, KeySettings& keys, ushort device);
    // The table shows again the keys of the type and device it shows, as the configuration holds them.
    void RepaintShownKeys();
    void KeyAddRequest(KeySettings::KeyType type, ushort devNum);
    void KeyDeleteRequest(KeySettings::KeyType type, ushort keyNum, ushort devNum);
    void KeyResetChanged(int index);
    void KeySoundChanged(int index);
    void KeyTableCellChanged(int currentRow, int currentColumn, int previousRow, int previousColumn);
    void KeyCodeChanged(ushort row, QString value);
    void KeyChannelAreaChanged(ushort keyNum, ushort channel, QString value);
    void KeyAddError(keyLineWidget::ErrorStruct data);
    // Entering the keys tab announces the device whose guard by key the page shows.
    void TabIndexChanged(int index);

signals:
    // A refusal for the user to read.
    void MessageRequest(QString headerStr, QString dataStr);
    void KeyMenuSelected(bool state);
    void KeyDefenceAddrChanged(ushort addr);

private:
    void BuildKeyTable();
    void KeyColumnsByType(int type);
    void BindKeyPage(deviceConfiguration* dev, int type);
    QCheckBox* KeyFlagBox(int row, int column) const;
    // A key-table row's reset and sound boxes as the table holds its flags; nothing for the lists
    // of other types, which have no flags.
    void ShowKeyFlags(int row, const KeySettings& keys);
    // The row's box stored as the flag, then shown as held.
    void StoreKeyFlag(int row, int column, quint8 bit);
    void FillKeyRow(int r, KeySettings::KeyType type, const KeySettings& keys,
                    const QVector<KeySettings::DeviceKeys>& index, ushort device);

    int lastRepaintedKeyType;
    QSignalMapper* keyRowMappers[2];
    QBrush keyTableBrush;
};
