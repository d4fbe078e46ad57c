#pragma once

#include "ProgramWindow.h"

#include <QString>
#include <QStringList>

// A window edited as the program starts it, and a second one opened on the file the first saves:
// what a page shows in each, control by control, disabled controls included.

// Offline on the configuration as a file of the type, its subordinate devices fire panels.
void StartOn(ProgramWindow& p, int type, systemConfiguration configuration);

// The boxes on screen as "header / text", then closed as the user closes them.
QStringList TakeBoxes(ProgramWindow& p);

// The edited window saves through its button; the fresh one, offline on the same type, loads that
// file through its own. What the save told the user is returned.
QStringList SaveAndOpen(ProgramWindow& edited, ProgramWindow& fresh, int type);

// The first control where the page shows otherwise in the edited window than in the fresh one, or
// nothing.
QString Unlike(const QWidget& edited, const QWidget& fresh);
