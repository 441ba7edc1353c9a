/*
 * Frees itself when closed, so it must live on the heap.
 */
#include "core/ui/tparkform.h"

TParkForm::TParkForm(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_DeleteOnClose); }
