#pragma once

#include "platform/report/io/attributetable.h"
#include "platform/report/model/reportdesign.h"

// The attribute tables of the XML design format, shared by reader and writer.
namespace orv::report::schema {

inline constexpr char kRootTag[] = "orvelaReport";
inline constexpr char kDescriptionTag[] = "description";
inline constexpr char kLineTag[] = "line";
inline constexpr char kPageTag[] = "page";
inline constexpr int kVersion = 1;

const AttributeTable<ReportDesign>& designAttributes();
const AttributeTable<DesignPage>& pageAttributes();
const AttributeTable<Band>& bandAttributes();
const AttributeTable<ReportObject>& objectAttributes();

}  // namespace orv::report::schema
