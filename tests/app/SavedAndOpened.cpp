#include "SavedAndOpened.h"

#include "FreshWindow.h"

#include "editors/ButtonMark.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>

void StartOn(ProgramWindow& p, int type, systemConfiguration configuration)
{
    p.GoOffline(type);
    configuration.GetMainConfiguration()->SetType(type);
    for (quint16 slot = 0; slot < systemConfiguration::deviceSlots; ++slot)
        configuration.GetDevice(slot)->SetType(deviceConfiguration::FirePanel);
    p.Load(configuration);
}

QStringList TakeBoxes(ProgramWindow& p)
{
    ProgramWindow::Settle();
    const QStringList boxes = WindowFixture::Boxes();
    p.CloseBoxes();
    return boxes;
}

QStringList SaveAndOpen(ProgramWindow& edited, ProgramWindow& fresh, int type)
{
    QFile::remove(edited.path);
    edited.window.findChild<QPushButton*>("saveBtn")->click();
    const QStringList told = TakeBoxes(edited);
    fresh.GoOffline(type);
    QFile::remove(fresh.path);
    if (!QFile::copy(edited.path, fresh.path))
        return {"nothing saved"};
    fresh.window.findChild<QPushButton*>("loadBtn")->click();
    TakeBoxes(fresh);
    return told;
}

QStringList ControlLines(const QWidget& top)
{
    QStringList lines;
    for (const QWidget* widget : top.findChildren<QWidget*>()) {
        QString line = QString("%1 %2%3")
                           .arg(widget->objectName(), widget->isEnabledTo(&top) ? "on" : "off",
                                widget->isVisibleTo(&top) ? "" : " hidden");
        if (const auto* combo = qobject_cast<const QComboBox*>(widget))
            line += QString(" [%1] at %2").arg(Items(combo).join('|')).arg(combo->currentIndex());
        else if (const auto* button = qobject_cast<const QPushButton*>(widget))
            line += QString(" '%1' %2").arg(button->text(), ButtonMark::Get(button).name());
        else if (const auto* box = qobject_cast<const QCheckBox*>(widget))
            line += QString(" '%1' %2").arg(box->text()).arg(box->isChecked());
        else if (const auto* label = qobject_cast<const QLabel*>(widget))
            line += " '" + label->text() + "'";
        lines << line;
    }
    return lines;
}

QString Unlike(const QWidget& edited, const QWidget& fresh)
{
    return FirstDifference(ControlLines(fresh), ControlLines(edited));
}
