// The chooser of the signing certificate: a PKCS#12 file (the one chosen last offered) and
// its password, which is handed on once and never kept.
#pragma once

#include "Katastr.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

class TCertificateChooserDialog : public QDialog {
    Q_OBJECT
public:
    // path: the file offered (UTF-8 file-system path).
    explicit TCertificateChooserDialog(const std::string &path, QWidget *parent = nullptr);
    ~TCertificateChooserDialog() override;
    std::string Path() const;
    // The password's UTF-8 bytes; the field is emptied as they are taken.
    std::string TakePassword();

    QLineEdit *PathEdit() const { return FPath; }
    QLineEdit *PasswordEdit() const { return FPassword; }
    QPushButton *OkButton() const { return FOk; }

private:
    void Browse();
    void UpdateOk();

    QLineEdit *FPath;
    QLineEdit *FPassword;
    QPushButton *FOk;
};

// Asks with the dialog, modal to parent.
class TQtCertificateChooser : public ICertificateChooser {
public:
    explicit TQtCertificateChooser(QWidget *parent) : FParent(parent) {}
    bool Choose(std::string &path, std::string &password) override;

private:
    QWidget *FParent;
};
