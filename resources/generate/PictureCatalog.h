#pragma once

#include "Picture.h"

#include <QVector>

// Every picture the program shows, by resource path.
class PictureCatalog
{
public:
  static QVector<Picture> All();
};
