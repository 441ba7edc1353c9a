#pragma once

#include <QDialog>

// "Güncelleme Günlüğü": what changed in this version, shown once after an update.
class TfrmNelerYeni : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNelerYeni(QWidget* parent = nullptr);
};
