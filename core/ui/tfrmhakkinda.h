#pragma once

#include <memory>

#include <QDialog>
#include <QString>

namespace Ui {
class TfrmHakkinda;
}

// "Orvela Hakkında": the program's version in four parts and the database
// version (setting DBVERSION). "Tamam", Enter and Esc all close with OK.
class TfrmHakkinda : public QDialog {
    Q_OBJECT
public:
    static inline const QString kVersiyon = QStringLiteral("Versiyon: ");
    static inline const QString kDBVersiyon = QStringLiteral("DB Versiyon: ");

    explicit TfrmHakkinda(QWidget* parent = nullptr);
    ~TfrmHakkinda() override;

    void reject() override { accept(); }

private:
    std::unique_ptr<Ui::TfrmHakkinda> ui;
};
