#pragma once

#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QSpinBox;
class ZoneSettings;

namespace Ui {
class zoneLineWidget;
}

// One loop row of the loops tab: the type, mode and parameters of one loop of the edited device.
class zoneLineWidget : public QWidget
{
    Q_OBJECT

public:
    explicit zoneLineWidget(QWidget* parent = nullptr);
    ~zoneLineWidget() override;

    void SetCaption(const QString& text, int index);
    void SetSettings(ZoneSettings& settings, int family);
    void UpdateModeFields(bool afterEdit);

signals:
    void CopyButtonPressed(int index, ZoneSettings& settings);
    void PasteButtonPressed(int index);
    void ZoneModeTypeChanged(ushort index);

public slots:
    void PasteState(bool state);
    void PasteRequest(int index, ZoneSettings& settings);

private slots:
    void CmBx1IndexChanged(const QString& str);
    void CmBx2IndexChanged(const QString& str);
    void CmBx3IndexChanged(int index);
    void CmBx4IndexChanged(int index);
    void SpinBx1DataChanged(int value);
    void SpinBx2DataChanged(int value);
    void SpinBx3DataChanged(int value);
    void DisableLaunchChanged(int state);
    void CopyGo();
    void PasteGo();

private:
    void FillCombos();
    void ReserveParameterRoom(int firstMode, int lastMode);
    void ShowCodes();
    void ShowParameterItems(int mode);
    void ClearParameterItems();
    void EnableForMode(int mode, int type);
    void ShowForMode(int mode);
    void LoadValues(int mode);
    void EnableSpin(int spin, bool on);
    void ShowSpin(int spin, bool on);

    Ui::zoneLineWidget* ui;
    int family = 0;
    ZoneSettings* settings = nullptr;
    int loopIndex = 0;
    int lastMode = 0;
    // The family whose items the type and mode combos hold, and the mode whose items the parameter
    // combos hold; -1 for none. Refilling a combo with what it holds would only cost its measuring.
    int filledFamily = -1;
    int shownParameterMode = -1;
    // The room the family keeps in the parameter combos, which a mode without them leaves them.
    int reservedWidth3 = 0;
    int reservedWidth4 = 0;
};
