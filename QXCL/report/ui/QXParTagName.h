// TFParTagProp: the small modal window in which the user names a new paragraph tag.
#pragma once

#include "QXString.h"
#include "RPForm.h"

class QLineEdit;
class QPushButton;

class TFParTagProp : public TQXForm
{
  public:
    explicit TFParTagProp(QWidget *parent = nullptr);

    QLineEdit *NameEdit;
    QPushButton *OkButton;
    QPushButton *CancelButton;
    // Receives the name on OK; untouched on cancel.
    TQXString *Result = nullptr;

    // Caption "Nová značka odstavce", an empty name, shown modally; true with the name on OK.
    static bool Ask(QWidget *parent, TQXString &name);

  protected:
    void showEvent(QShowEvent *event) override;
};
