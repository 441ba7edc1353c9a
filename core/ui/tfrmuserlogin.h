#pragma once

#include <memory>

#include <QDialog>
#include <QString>

namespace Ui {
class TfrmUserLogIn;
}

// The login of every start: a user of USERS by name and password hash.
// Accepted means the data module's UName and UAdiSoyadi hold the user.
class TfrmUserLogIn : public QDialog {
    Q_OBJECT
public:
    static inline const QString kUserNotFound = QStringLiteral("Kullanıcı bunamadı!");
    static inline const QString kAccountFrozen =
        QStringLiteral("Hesabınız dondurulmuştur. Sistem yöneticisine başvurunuz!");
    static inline const QString kWrongPassword = QStringLiteral("Şifre geçersiz!");
    static inline const QString kAnonymousUser = QStringLiteral("anonim");

    explicit TfrmUserLogIn(QWidget* parent = nullptr);
    ~TfrmUserLogIn() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showSelfCompany();
    void updateGirisEnabled();
    void anonimToggled(bool checked);
    void girisClick();

    std::unique_ptr<Ui::TfrmUserLogIn> ui;
};
