/*
 * Renders a picture into an image in memory, saves it below the output folder, and writes the
 * resource file naming the results. The pictures come first, since writing them creates the folder
 * that the resource file is opened in.
 */
#include "PictureWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTextStream>

namespace
{
constexpr qreal boxUnits = 100.0;
}

PictureWriter::PictureWriter(const QString& outputFolder) : output(outputFolder) {}

bool PictureWriter::Write(const Picture& picture) const
{
  const QString fileName = output.filePath(picture.path);
  // Succeeds too when the folder already exists, as it does for later pictures of the same folder.
  if (!output.mkpath(QFileInfo(fileName).path()))
    return false;
  QImage image(picture.size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, so the background must be cleared before painting.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal scale = picture.size.width() / boxUnits;
  painter.scale(scale, scale);
  picture.paint(painter);
  painter.end();
  // "logo.png" gives "PNG"; a suffix Qt has no writer for makes the save fail.
  const QByteArray format = QFileInfo(fileName).suffix().toUpper().toLatin1();
  if (!image.save(fileName, format.constData()))
  {
    qCritical("cannot write %s", qPrintable(fileName));
    return false;
  }
  return true;
}

bool PictureWriter::WriteResourceFile(const QStringList& picturePaths,
                                      const QList<QPair<QString, QString>>& aliasedFiles) const
{
  QFile file(output.filePath("resources.qrc"));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return false;
  QTextStream stream(&file);
  stream << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
  for (const QString& path : picturePaths)
    stream << "  <file>" << path.toHtmlEscaped() << "</file>\n";
  // Absolute, because the resource compiler resolves relative paths against the folder of the .qrc
  // file.
  for (const auto& aliased : aliasedFiles)
    stream << "  <file alias=\"" << aliased.first.toHtmlEscaped() << "\">"
           << QFileInfo(aliased.second).absoluteFilePath().toHtmlEscaped() << "</file>\n";
  stream << "</qresource>\n</RCC>\n";
  // Buffered text reaches the file only now, so a full disk shows up in the checks below.
  stream.flush();
  return stream.status() == QTextStream::Ok && file.error() == QFile::NoError;
}
