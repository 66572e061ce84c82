// The certificate chooser dialog.
#include "CertificateChooser.h"

#include "QXDialogs.h"
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TCertificateChooserDialog::TCertificateChooserDialog(const std::string &path, QWidget *parent)
    : QDialog(parent), FPath(new QLineEdit(QString::fromStdString(path))), FPassword(new QLineEdit)
{
    setWindowTitle(QString::fromUtf8("Podpisový certifikát"));
    FPassword->setEchoMode(QLineEdit::Password);
    auto *browse = new QPushButton(QString::fromUtf8("Procházet…"));
    connect(browse, &QPushButton::clicked, this, &TCertificateChooserDialog::Browse);
    auto *file = new QHBoxLayout;
    file->addWidget(FPath, 1);
    file->addWidget(browse);
    auto *form = new QFormLayout;
    form->addRow(QString::fromUtf8("Soubor certifikátu:"), file);
    form->addRow(QString::fromUtf8("Heslo:"), FPassword);
    auto *note = new QLabel(QString::fromUtf8(
        "Soubory pro banku se podepíší certifikátem ze souboru PKCS#12 (.p12, .pfx) se soukromým klíčem. "
        "Heslo se nikam neukládá. Certifikáty na čipových kartách a tokenech podporovány nejsou."));
    note->setWordWrap(true);
    auto *buttons = new QDialogButtonBox;
    FOk = buttons->addButton(QString::fromUtf8("Podepsat"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QString::fromUtf8("Zrušit"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(FPath, &QLineEdit::textChanged, this, &TCertificateChooserDialog::UpdateOk);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons);
    resize(520, sizeHint().height());
    // The starting path was put in before textChanged was connected, so the button's state has to
    // be worked out once by hand.
    UpdateOk();
    (path.empty() ? static_cast<QWidget *>(FPath) : FPassword)->setFocus();
}

TCertificateChooserDialog::~TCertificateChooserDialog()
{
    // A cancelled dialog still holds what was typed, because otherwise only TakePassword empties
    // the field.
    FPassword->clear();
}

std::string TCertificateChooserDialog::Path() const
{
    // Trimmed exactly as UpdateOk trims, so a path that enabled the button cannot come out empty
    // here.
    return FPath->text().trimmed().toStdString();
}

std::string TCertificateChooserDialog::TakePassword()
{
    // The copy has to come before the clearing; a second call therefore returns an empty string.
    std::string password = FPassword->text().toStdString();
    FPassword->clear();
    return password;
}

void TCertificateChooserDialog::Browse()
{
    TFileRequest request;
    request.Title = QString::fromUtf8("Soubor certifikátu");
    request.Folder = QFileInfo(FPath->text()).absolutePath();
    request.Filter = QString::fromUtf8("Certifikáty PKCS#12 (*.p12 *.pfx);;Všechny soubory (*)");
    // Cancelling the file dialog gives an empty string, which leaves the typed path and the focus
    // alone.
    const QString chosen = Dialogs().ChooseFile(this, request) ? request.Chosen : QString();
    if (!chosen.isEmpty()) {
        // Setting the text fires textChanged, so UpdateOk enables the button without being called
        // here.
        FPath->setText(chosen);
        FPassword->setFocus();
    }
}

void TCertificateChooserDialog::UpdateOk()
{
    // A path of blanks counts as none. Whether the file exists is not looked at, and an empty
    // password does not hold the button back.
    FOk->setEnabled(!FPath->text().trimmed().isEmpty());
}

bool TQtCertificateChooser::Choose(std::string &path, std::string &password)
{
    TCertificateChooserDialog dialog(path, FParent);
    // On cancel both arguments keep what the caller passed in; they are written only after the
    // dialog was accepted.
    if (Dialogs().RunModal(dialog) != QDialog::Accepted)
        return false;
    path = dialog.Path();
    // From here the caller holds the password; the dialog's field is already empty when the dialog
    // goes out of scope.
    password = dialog.TakePassword();
    return true;
}
