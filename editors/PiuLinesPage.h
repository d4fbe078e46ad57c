#pragma once

#include "model/PiuSettings.h"

#include <QBitArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

class QComboBox;
class QFrame;
class deviceConfiguration;
class systemConfiguration;

// What the two panel pages share: lines that each bind a device and one of its items, drawn as a
// numbered grid of columns of 16, kept in step with the installation's devices and items.
class PiuLinesPage : public QWidget
{
    Q_OBJECT

public:
    // Item kinds in the order the item lists group them.
    enum ItemKind { Loops, Zones, Relays, Directions, Sensors };

    void SetConfiguration(systemConfiguration* configuration);
    void SetPiuNumber(int slot);
    // Every line shows what the configuration holds, none without a panel; a line already showing it
    // is not touched, so that a show after each edit costs next to nothing however many lines name
    // the edited device.
    void Show();

protected:
    // A separator stands before each of the columns given.
    PiuLinesPage(QWidget* parent, int lineCount, QList<ItemKind> kinds, QList<int> separatorColumns);

    // How a page numbers its panels, and how one line reads and writes its entry.
    virtual int AdjustedSlot(int slot) const { return slot; }
    virtual PiuSettings::LineEntry Entry(const PiuSettings& panel, int line) const = 0;
    virtual void SetEntry(PiuSettings& panel, int line, const PiuSettings::LineEntry& entry) const = 0;

    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void DeviceChanged(int index);
    void ItemChanged(int index);

private:
    // Boxes as wide as their longest texts in the font they show, and the columns around them.
    void PlaceLines();
    int BoxWidth(const QStringList& texts, int least) const;
    PiuSettings* Panel() const;
    bool HasDevice(int slot) const;
    bool Present(ItemKind kind, int slot, int k) const;
    QStringList DeviceEntries(int named) const;
    QStringList ItemEntries(int slot, const QString& named) const;
    // The lists a show gives the lines, each made once per show and kept while it reads the same.
    void TakeDeviceList();
    const QStringList& ItemList(int slot);
    void ShowLine(int line, const PiuSettings::LineEntry& entry);
    // A line the user changed shows what it now names, with lists built for that alone.
    void ShowChangedLine(int line);

    const QList<ItemKind> kinds;
    QList<QComboBox*> deviceBoxes;
    QList<QComboBox*> itemBoxes;
    QList<QFrame*> separators;
    const QList<int> separatorColumns;
    int columnWidth = 0;
    systemConfiguration* configuration = nullptr;
    bool ready = false;
    int piuNumber = -1;
    // What each line's boxes list, so that a list that reads the same is left alone; only this page
    // fills them.
    QVector<QStringList> listedDeviceEntries;
    QVector<QStringList> listedItemEntries;
    QStringList deviceList;
    QVector<QStringList> itemLists;
    QBitArray itemListTaken;
};
