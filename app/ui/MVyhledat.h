// "Vyhledat v šablonách text": the search dialog of the profile editor's "Najít...". It hands
// the text over as typed; a text of blanks only keeps the dialog open.
#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

class TFVyhledat : public QDialog {
    Q_OBJECT
public:
    explicit TFVyhledat(QWidget *parent = nullptr);

    QLineEdit *Edit() const { return FEdit; }
    QPushButton *SearchButton() const { return FSearch; }
    QPushButton *CancelButton() const { return FCancel; }

    // The text handed over by "Vyhledat" (empty until then).
    const QString &SearchText() const { return FText; }
    // Where the profile editor takes the search text; null while no profile editor is open.
    static QString *ProfileSearchText;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void SearchClick();

    QLineEdit *FEdit;
    QPushButton *FSearch;
    QPushButton *FCancel;
    QString FText;
};
