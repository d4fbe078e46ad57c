#pragma once

#include "Picture.h"

#include <QDir>
#include <QList>
#include <QPair>
#include <QStringList>

// Draws pictures into files below an output folder and lists them in a resource file.
class PictureWriter
{
public:
  explicit PictureWriter(const QString& outputFolder);

  // Safe to call from several threads at once.
  bool Write(const Picture& picture) const;
  // Writes resources.qrc: the pictures by their paths, plus the given files under their aliases.
  bool WriteResourceFile(const QStringList& picturePaths,
                         const QList<QPair<QString, QString>>& aliasedFiles) const;

private:
  QDir output;
};
