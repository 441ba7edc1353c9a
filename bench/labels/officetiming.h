#pragma once

#include <QString>

#include "platform/report/model/preparedreport.h"

// LibreOffice's headless conversion to PDF of the labels' DOCX and RTF (what
// a user waits for when opening them), against its conversion of the same
// labels' texts as plain paragraphs.
namespace orv::bench {

// <folder>/labels_plain.docx and labels_plain.rtf: every text of the pages
// (the digits under the codes too) a paragraph of its own, a page break
// between the pages.
bool writePlainReferences(const report::PreparedReport& report, const QString& folder);

// Converts <folder>/labels and labels_plain, DOCX and RTF, in turn, rounds
// times after a first round that is dropped (it also makes LibreOffice's
// profile), and prints lo_* figures: median seconds, the median of each
// round's ratio to the plain reference, and the ratios' spread.
void timeOfficeConversions(const QString& folder, int rounds);

}  // namespace orv::bench
