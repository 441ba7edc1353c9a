#pragma once

#include <QImage>

#include "platform/report/model/preparedreport.h"

namespace orv::report {

// One page on white paper at the given resolution; the image carries the
// resolution, so a saved file states its true size.
QImage renderPageImage(const PreparedPage& page, double dpi, QImage::Format format = QImage::Format_RGB32);

// One item alone on a transparent image of its rect (for formats that can
// place pictures but not draw bars).
QImage renderItemImage(const PreparedItem& item, double dpi);

}  // namespace orv::report
