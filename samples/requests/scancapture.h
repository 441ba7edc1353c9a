#pragma once

class QEvent;
class QLineEdit;
class QObject;
class QTableWidget;

// The request dialogs see every key of the dialog before its controls do.
// A barcode reader (or the clerk) puts the code into the capture box and
// ends with Enter; while the box holds a code, Enter anywhere in the dialog
// is that code's capture, never a move to the next field. With an empty box
// Enter keeps its usual meaning.
bool isCaptureEnter(const QEvent* event, const QLineEdit* captureBox);

// After every capture, taken or refused, the next scan goes into the box:
// a refused code stays selected, so the next scan replaces it and a typing
// correction can start from it.
void returnToCaptureBox(QLineEdit* captureBox);

// A grid's cell editors come and go inside its viewport; each one, with the
// widgets inside it, passes its keys to the dialog's filter as it appears,
// so Enter in an open cell editor is a capture too. Called from the filter
// watching the viewport.
void watchCellEditors(QObject* filter, const QObject* watched, const QEvent* event, const QTableWidget* grid);
