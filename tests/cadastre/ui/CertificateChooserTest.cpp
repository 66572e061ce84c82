// The certificate chooser hands on the file and the password the user gave, once.
#include "CertificateChooser.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Follows one dialog from its initial file to the moment the password is taken.
TEST(CertificateChooserTest, OffersTheLastFileAndHandsThePasswordOnOnce)
{
    TCertificateChooserDialog dialog("/home/znalec/podpis.p12");
    EXPECT_EQ(dialog.PathEdit()->text(), QString::fromUtf8("/home/znalec/podpis.p12"));
    EXPECT_EQ(dialog.PasswordEdit()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    // The spaces around the path are dropped, while the accented letter has to survive the
    // conversion to UTF-8.
    dialog.PathEdit()->setText(QString::fromUtf8("  /tmp/nový.pfx "));
    dialog.PasswordEdit()->setText(QString::fromUtf8("heslo č"));
    EXPECT_EQ(dialog.Path(), "/tmp/nový.pfx");
    // Taking the password also empties the field, so a second call returns nothing.
    EXPECT_EQ(dialog.TakePassword(), "heslo č");
    EXPECT_TRUE(dialog.PasswordEdit()->text().isEmpty());
    EXPECT_EQ(dialog.TakePassword(), "");
    dialog.PathEdit()->clear();
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
}

// Answers the chooser's modal dialog once it shows.
void AnswerDialog(bool accept, const QString &password)
{
    // The timer fires only inside the event loop that the modal dialog runs, so this has to be
    // queued before Choose is called. The values are captured by copy because this function has
    // returned by then.
    QTimer::singleShot(0, [=] {
        auto *dialog = qobject_cast<TCertificateChooserDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->PasswordEdit()->setText(password);
        accept ? dialog->OkButton()->click() : dialog->reject();
    });
}

TEST(CertificateChooserTest, ChooserReturnsTheChoiceOrTheCancel)
{
    TQtCertificateChooser chooser(nullptr);
    // The password starts with an old value to show that an accepted choice replaces it, while the
    // path is offered and returned unchanged.
    std::string path = "/tmp/a.p12", password = "staré";
    AnswerDialog(false, QString::fromUtf8("x"));
    EXPECT_FALSE(chooser.Choose(path, password));
    EXPECT_EQ(path, "/tmp/a.p12");

    AnswerDialog(true, QString::fromUtf8("tajné"));
    ASSERT_TRUE(chooser.Choose(path, password));
    EXPECT_EQ(path, "/tmp/a.p12");
    EXPECT_EQ(password, "tajné");
}

}  // namespace
