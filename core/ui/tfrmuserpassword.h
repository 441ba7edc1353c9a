#pragma once

#include <memory>

#include <QChar>
#include <QDialog>
#include <QString>

class QLineEdit;

namespace Ui {
class TfrmUserPassWord;
}

// "Şifre Değiştir": the logged-in user (UName) chooses a new password. In
// first-login mode (IlkGiris 'i') the save also clears the first-login flag.
class TfrmUserPassWord : public QDialog {
    Q_OBJECT
public:
    static inline const QString kEskiSifreBos = QStringLiteral("\"Eski Şifre\" alanı boş bırakılamaz!");
    static inline const QString kYeniSifreBos = QStringLiteral("\"Yeni Şifre\" alanı boş bırakılamaz!");
    static inline const QString kTekrarBos = QStringLiteral("\"Yeni Şifre (tekrar)\" alanı boş bırakılamaz!");
    static inline const QString kEskiSifreHatali = QStringLiteral("Eski şifrenizi hatalı girdiniz!");
    static inline const QString kEnAzDortHane = QStringLiteral("Şifreniz en az 4 (dört) haneli olmalıdır!");
    static inline const QString kUyusmuyor =
        QStringLiteral("Yeni şifreler birbiryle uyuşmuyor! Lütfen tekrar deneyiniz.");
    static inline const QString kKullaniciAdiyla = QStringLiteral("Şifreniz kullanıcı adınızla aynı olamaz!");
    static inline const QString kBasarili = QStringLiteral("Şifreniz başarıyla değiştirildi!");
    static inline const QString kModifySql =
        QStringLiteral("update USERS set \"PASSWORD\" = :PassWord where USERNAME = :UserName");
    static inline const QString kFirstLoginSql =
        QStringLiteral("update USERS set ILKGIRIS=1, \"PASSWORD\" = :PassWord where USERNAME = :UserName");

    static inline const QString kSharedLoginRefused = QStringLiteral(
        "\"anonim\" kullanıcısının şifresi değiştirilemez! Anonim giriş, herkesin bildiği "
        "ilk şifreyle yapılır.");

    // The anonymous login works with the installation's initial password on
    // every workstation; one of its users changing it would lock out the rest.
    static bool isSharedLogin(const QString& userName);

    // "Şifrenizi "<initial password>" olarak belirleyemezsiniz!"
    static QString initialPasswordRefused(const QString& initialPassword);

    explicit TfrmUserPassWord(QWidget* parent = nullptr);
    ~TfrmUserPassWord() override;

    QChar IlkGiris;  // 'i': first login

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void kaydetClick();
    bool fieldsAreValid();
    bool refuse(const QString& message, QLineEdit* focus);
    bool refuseNewPassword(const QString& message);
    QString storedHash() const;
    void saveNewPassword();

    std::unique_ptr<Ui::TfrmUserPassWord> ui;
};
