/*
 * Carries a configuration from an edited window to a fresh one through a saved file, then compares
 * how the two show a page.
 */
#include "SavedAndOpened.h"

#include "FreshWindow.h"

#include <QFile>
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
    // A file left from an earlier save would hide a save that wrote nothing; with it gone, the
    // copy below fails instead.
    QFile::remove(edited.path);
    edited.window.findChild<QPushButton*>("saveBtn")->click();
    const QStringList told = TakeBoxes(edited);
    fresh.GoOffline(type);
    // QFile::copy does not overwrite an existing file.
    QFile::remove(fresh.path);
    if (!QFile::copy(edited.path, fresh.path))
        return {"nothing saved"};
    fresh.window.findChild<QPushButton*>("loadBtn")->click();
    TakeBoxes(fresh);
    return told;
}

QString Unlike(const QWidget& edited, const QWidget& fresh)
{
    // The fresh window's look goes first, the reverse of this function's own parameters.
    return FirstDifference(WidgetLook(fresh), WidgetLook(edited));
}
