// Draws every picture of the program and the resource file that lists them, so that the
// pictures are built from source like the code: k70pictures OUTPUT_FOLDER STYLE_SHEET
#include "PictureCatalog.h"
#include "PictureWriter.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QRunnable>
#include <QStringList>
#include <QThreadPool>

int main(int argc, char* argv[])
{
  QCoreApplication application(argc, argv);
  const QStringList arguments = application.arguments();
  if (arguments.size() != 3)
  {
    qCritical("usage: k70pictures OUTPUT_FOLDER STYLE_SHEET");
    return 2;
  }
  const PictureWriter writer(arguments.at(1));
  const QVector<Picture> pictures = PictureCatalog::All();
  QStringList paths;
  QAtomicInt failures;
  QThreadPool pool;
  for (const Picture& picture : pictures)
  {
    paths.append(picture.path);
    pool.start(QRunnable::create([&writer, &picture, &failures] {
      if (!writer.Write(picture))
        failures.ref();
    }));
  }
  pool.waitForDone();
  if (failures.loadRelaxed() != 0)
    return 1;
  return writer.WriteResourceFile(paths, {{"darkstyle/darkstyle.qss", arguments.at(2)}}) ? 0 : 1;
}
