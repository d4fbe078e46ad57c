#pragma once

#include <QString>
#include <QWidget>

class ZoneSettings;

// One loop row of the loops tab: the type, mode and parameters of one loop of the edited device.
class zoneLineWidget : public QWidget
{
    Q_OBJECT

public:
    explicit zoneLineWidget(QWidget* parent = nullptr);

    void SetCaption(const QString& text, int index);
    void SetSettings(ZoneSettings& settings, int family);
    void ResetTypes();
    void UpdateModeFields(bool afterEdit);

signals:
    void CopyButtonPressed(int index, ZoneSettings& settings);
    void PasteButtonPressed(int index);
    void ZoneModeTypeChanged(ushort index);

public slots:
    void PasteState(bool state);
    void PasteRequest(int index, ZoneSettings& settings);
};
