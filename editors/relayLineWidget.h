#pragma once

#include <QColor>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

class AreaSettings;
class QCheckBox;
class QPushButton;
class RelaySettings;
class ZoneSettings;
class addrZoneSettings;

namespace Ui
{
class relayLineWidget;
}

// Relay tab page: timing, options, activating factors and switching loops or zones of one relay.
// It edits the bound relay record in place; what it offers follows the relay's function, which the
// tab changes through the model.
class relayLineWidget : public QWidget
{
    Q_OBJECT

public:
    explicit relayLineWidget(QWidget* parent = nullptr);
    ~relayLineWidget() override;

    // Binds a relay and shows it; the controls reach the record only after the view is filled.
    void SetSettings(QVector<ZoneSettings>* loops, AreaSettings* zones, RelaySettings& relay,
                     addrZoneSettings* addressZones, int deviceType);
    void SetSettings(QVector<ZoneSettings>* loops, AreaSettings* zones, RelaySettings& relay,
                     addrZoneSettings* addressZones, int deviceType, bool resetDurationEnabled);
    // The loops the device offers (bit k = loop k): no other loop is offered from the next show on.
    void SetBoardLoops(quint32 loops) { boardLoops = loops; }

public slots:
    // Shows the bound relay as its function, its record and the device's loops and zones have it.
    void DataFill();

private slots:
    void DurationChanged(int data);
    void DelayChanged(int data);
    void ModeDurOnSpinChanged(int data);
    void ModeDurOffSpinChanged(int data);
    void ModeRepSpinChanged(int data);
    void ModePauseSpinChanged(int data);
    void AlwaysOnChanged(int state);
    void ControlOnChanged(int state);
    void DirForceChanged(int state);
    void Factor1Changed(int state);
    void Factor2Changed(int state);
    void Factor3Changed(int state);
    void Factor4Changed(int state);
    void Factor5Changed(int state);
    void RelayModeChanged(int index);
    void ButtonPressed(int index);

private:
    void ApplyFunction();
    void ShowButtons();
    void SetName();
    void RenameForFunction();
    void FillFactors();
    void ResetPattern();
    void FillValues();
    void SetDurationEnabled(bool on);
    void SetMaskBit(uint bit, int state);
    void ConnectControls();
    void DisconnectControls();

    Ui::relayLineWidget* ui;
    QList<QPushButton*> buttons;
    // Factor 1 is mask bit 28, factor 5 bit 24.
    QList<QCheckBox*> factorBoxes;
    // What the form captions before a function renames them.
    QStringList formFactorCaptions;
    QString formAreaTitle;
    QVector<ZoneSettings>* loops = nullptr;
    AreaSettings* zones = nullptr;
    RelaySettings* relay = nullptr;
    addrZoneSettings* addressZones = nullptr;
    int deviceType = 0;
    bool resetDurationEnabled = false;
    bool bound = false;
    quint32 boardLoops = ~0u;
    const QColor activeColor;
    QColor defaultColor;
    QList<QMetaObject::Connection> controlLinks;
};
