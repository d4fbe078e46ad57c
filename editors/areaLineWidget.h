#pragma once

#include <QBitArray>
#include <QString>
#include <QVector>
#include <QWidget>

class AreaSettings;
class ZoneSettings;
class addrZoneSettings;

// One zone row of the zones tab: the loops or addressable sensors that belong to one zone.
class areaLineWidget : public QWidget
{
    Q_OBJECT

public:
    enum Actions { Taken = 0, Released = 1, TakenOver = 2 };
    Q_ENUM(Actions)
    enum LineType { LoopLine = 0, SensorLine = 1 };
    Q_ENUM(LineType)

    explicit areaLineWidget(QWidget* parent = nullptr);

    void SetLoopLine(QVector<ZoneSettings>* loops, AreaSettings* areas, const QString& caption, quint16 zoneIndex,
                     const QString& prefix, quint16 visibleCount);
    void SetSensorLine(addrZoneSettings* map, const QString& caption, quint16 zoneIndex, const QString& prefix,
                       quint16 visibleCount);
    void AnnounceMembers();
    void SetConnectMode(bool on);
    void SetConnectVisible(bool on);
    LineType GetLineType() const { return lineType; }

signals:
    void AreaIntersection(QBitArray mask, areaLineWidget::Actions action, areaLineWidget::LineType senderType);
    void AreaChangeRequest();

public slots:
    void ButtonPressed(int index);
    void ZoneChanged(ushort index);
    void SensorChanged(ushort index);
    void AreaChanged(QBitArray mask, areaLineWidget::Actions action, areaLineWidget::LineType senderType);

private:
    LineType lineType = LoopLine;
};
