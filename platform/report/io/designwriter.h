#pragma once

#include <QByteArray>

#include "platform/report/model/reportdesign.h"

namespace orv::report {

// UTF-8 XML:
//   <orvelaReport version="1" name="...">
//    <description><line>...</line></description>
//    <page paperWidth paperHeight marginLeft marginTop marginRight marginBottom
//          landscape columns columnWidth columnGap>
//     <masterData name height dataSet startNewPage visible columns ...>   (one
//        element per band, tag = bandKindTag)
//      <text x y width height fontFamily fontSize bold hAlign ...>[m1."Kod"]</text>
//      <picture ...>base64 of embedded bytes</picture>
//      <barcode symbology="code128C" ...>[rpMain."Barkod"]</barcode>
//      <line/> <rectangle/> <checkbox dataField="..."/>   (tags of ItemRegistry)
// Lengths in millimetres, numbers with '.', booleans 1/0, colours #rrggbb or
// #aarrggbb. Geometry is always written, other values only when they differ
// from the default (for objects: the registry prototype of the tag), so
// saving what was loaded gives the same bytes again. Attributes this
// version does not know are written back after the known ones.
QByteArray saveDesign(const ReportDesign& design);

}  // namespace orv::report
