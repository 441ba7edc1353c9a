#pragma once

#include <functional>

#include <QString>

class QWidget;

namespace orv::report {

// Asks for the name of a file to write; an empty answer means cancel.
// Filters use Qt's form, "PDF Dosyası (*.pdf)". The preview asks through
// this so tests can answer without a file dialog.
using SaveFileQuestion = std::function<QString(QWidget* parent, const QString& caption, const QString& filter,
                                               const QString& suggestedName)>;

SaveFileQuestion fileDialogQuestion();

// Asks for the name of an existing file to read; empty means cancel.
using OpenFileQuestion = std::function<QString(QWidget* parent, const QString& caption, const QString& filter)>;

OpenFileQuestion openFileDialogQuestion();

}  // namespace orv::report
