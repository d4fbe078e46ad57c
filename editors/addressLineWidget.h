#pragma once

#include "model/deviceConfiguration.h"

#include <QBitArray>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSignalMapper;
class systemConfiguration;

namespace Ui {
class addressLineWidget;
}

// Address tab page of a console: the subordinate devices and indication panels with their IDs.
// It edits the bound configuration in place; binding again takes a Reset first, since binding
// appends to the selectors.
class addressLineWidget : public QWidget
{
    Q_OBJECT

public:
    explicit addressLineWidget(QWidget* parent = nullptr);
    ~addressLineWidget() override;

    void SetConfiguration(systemConfiguration* configuration, deviceConfiguration::Type deviceType,
                          bool panelsAvailable);
    void Reset();

    // An ID as lower-case hexadecimal pairs split by blanks; the fallback when it is not a present 12-byte ID.
    static QString IdToText(const QByteArray& id, const QString& fallback);

signals:
    void DeviceCountChanged(QBitArray array);
    void DeviceChangeRequest(QString value);
    void PiuCountChanged(QBitArray array);
    void PiuChangeRequest(QString value);

public slots:
    void DeviceChanged(QString value);

private slots:
    void DeviceAdd();
    void DeviceDel();
    void PiuBaseAdd();
    void PiuAutomaticAdd();
    void PiuDel();
    void DevIDChange();
    void DevTableChanged(int index);
    void PiuChanged(QString value);
    void PiuIDChange();
    void PiuTableChanged(int index);
    void FormDeviceRequest(QString value);
    void FormPiuRequest(QString value);

private:
    // One column of the page: the device side or the panel side, over the bound configuration.
    struct Column;
    Column DeviceColumn();
    Column PiuColumn();

    void BuildRows(QScrollArea* area, const QString& name, int slotCount, QList<QLabel*>& labels,
                   QList<QComboBox*>& lists, QSignalMapper* mapper, const std::function<QString(int)>& label);
    void BuildFoundRows(QScrollArea* area, const QString& name, int slotCount, QList<QLabel*>& labels,
                        QList<QLineEdit*>& fields);
    void ConnectButtons(bool on);
    void ConnectRowMappers(bool on);

    void RefreshIdTexts(const Column& column, bool read);
    void ShowFound(const Column& column);
    static void ResetFound(const Column& column);
    void ShowIdLists(const Column& column);
    void ShowChosenId(const Column& column);
    void ListSelector(const Column& column);
    void TableChanged(const Column& column, int row);
    void IdChange(const Column& column, int slot);

    void UpdateDeviceCount();
    void UpdatePiuCount();
    void UpdateControlsState();
    void UpdateSelectionState(bool selectionOnly);
    QBitArray UpdateCount(const Column& column);
    static int Selected(const Column& column);
    void Add(const Column& column, int first, int end);
    void Delete(const Column& column);

    Ui::addressLineWidget* ui;
    systemConfiguration* configuration = nullptr;
    deviceConfiguration::Type deviceType = deviceConfiguration::UnknownType;
    bool panelsAvailable = false;
    QStringList deviceIdTexts;
    QStringList readDeviceIdTexts;
    QStringList piuIdTexts;
    QStringList readPiuIdTexts;
    QList<QLabel*> deviceRowLabels;
    QList<QComboBox*> deviceRowLists;
    QList<QLabel*> piuRowLabels;
    QList<QComboBox*> piuRowLists;
    QList<QLabel*> foundDeviceLabels;
    QList<QLineEdit*> foundDeviceFields;
    QList<QLabel*> foundPiuLabels;
    QList<QLineEdit*> foundPiuFields;
    QSignalMapper* deviceRowMapper;
    QSignalMapper* piuRowMapper;
};
