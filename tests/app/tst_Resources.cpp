#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// Every resource path that the program's sources, forms and style sheet name must exist, and the
// numbered sensor pictures must be complete.
class tst_Resources : public QObject
{
  Q_OBJECT

private:
  static constexpr int sensorCount = 64;
  static constexpr int sensorPixels = 100;

  // Paths in double quotes, in a style sheet's url(...) or as the text of a form's element.
  static QSet<QString> UsedPaths()
  {
    static const QRegularExpression pathPattern("(?:\"|url\\(|>)(:/[^\"()<>\\s]+)");
    // Tests, build trees and the picture generator name no resource of the program.
    static const QRegularExpression skipped("^(tests|build[^/]*|resources/generate)/");
    const QDir root(K70_SOURCE_DIR);
    QSet<QString> paths;
    for (const QString& folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    {
      if (skipped.match(folder + '/').hasMatch())
        continue;
      QDirIterator files(root.filePath(folder), {"*.cpp", "*.h", "*.ui", "*.qss"}, QDir::Files,
                         QDirIterator::Subdirectories);
      while (files.hasNext())
      {
        QFile file(files.next());
        if (skipped.match(root.relativeFilePath(file.fileName())).hasMatch() ||
            !file.open(QIODevice::ReadOnly))
          continue;
        auto matches = pathPattern.globalMatch(QString::fromUtf8(file.readAll()));
        while (matches.hasNext())
          paths.insert(matches.next().captured(1));
      }
    }
    return paths;
  }

  static QString Numbered(const QString& prefix, int number)
  {
    return prefix + QString::number(number) + ".png";
  }

private slots:
  void usedPathExists_data()
  {
    QTest::addColumn<QString>("path");
    const QSet<QString> paths = UsedPaths();
    // The style sheet at least; guards the scan itself.
    QVERIFY(paths.contains(":/darkstyle/darkstyle.qss"));
    for (const QString& path : paths)
      QTest::newRow(qPrintable(path)) << path;
  }

  void usedPathExists()
  {
    QFETCH(QString, path);
    if (path.endsWith('/'))
      QVERIFY(QFileInfo(path).isDir());
    else if (path.endsWith('_'))
      for (int number = 1; number <= sensorCount; ++number)
        QVERIFY2(QFile::exists(Numbered(path, number)), qPrintable(Numbered(path, number)));
    else if (path.endsWith(".png") || path.endsWith(".ico"))
      QVERIFY(!QImage(path).isNull());
    else
      QVERIFY(QFile::exists(path));
  }

  void numberedSet_data()
  {
    QTest::addColumn<QString>("prefix");
    for (const char* prefix : {":/images/sensorAdd/addSens_", ":/images/smokeSens/smokeSensor_",
                               ":/images/heatSens/heatSensor_", ":/images/handSens/handSensor_",
                               ":/images/securityMarkSens/securityMarkSens_"})
      QTest::newRow(prefix) << QString(prefix);
  }

  void numberedSet()
  {
    QFETCH(QString, prefix);
    QCOMPARE(QDir(QFileInfo(prefix).path()).entryList(QDir::Files).size(), sensorCount);
    QSet<QByteArray> distinct;
    for (int number = 1; number <= sensorCount; ++number)
    {
      const QImage image(Numbered(prefix, number));
      QVERIFY2(!image.isNull(), qPrintable(Numbered(prefix, number)));
      QCOMPARE(image.size(), QSize(sensorPixels, sensorPixels));
      QVERIFY(image.hasAlphaChannel());
      QCOMPARE(qAlpha(image.pixel(0, sensorPixels - 1)), 0);
      const QImage numberBand = image.copy(0, 0, sensorPixels, sensorPixels / 4);
      distinct.insert(QByteArray(reinterpret_cast<const char*>(numberBand.constBits()),
                                 numberBand.sizeInBytes()));
    }
    // Each picture carries its own number at the top.
    QCOMPARE(distinct.size(), sensorCount);
  }
};

QTEST_MAIN(tst_Resources)
#include "tst_Resources.moc"
