#pragma once

class QString;
class QWidget;

// Shows a list window as a modal window of its own, centred on the screen,
// and returns once the user has closed it (the list frees itself on close).
void execListModal(QWidget* list, const QString& title);
