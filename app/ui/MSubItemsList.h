// TFSubItemsList: "Manažer objektů", the modal dialog in which parcels move between the
// auxiliary list "Pozemky tmp" (the title deeds' parcels not valued yet) and "Pozemky" of
// the data object handed over as pending form data. It only moves elements.
#pragma once

#include "RPForm.h"

class TQXSheet;
class QPushButton;

class TFSubItemsList : public TQXForm {
    Q_OBJECT
public:
    explicit TFSubItemsList(QWidget *parent = nullptr);

    TQXSheet *QXSheet2() const { return FAuxiliary; }
    TQXSheet *QXSheet5() const { return FValued; }

    void ButtonPozDelClick();  // every auxiliary parcel to the valued list
    void ButtonPozAddClick();  // every valued parcel to the auxiliary list
    void QXSheet2ButtonClick(int32_t row);
    void QXSheet5ButtonClick(int32_t row);

private:
    void Reload();

    TQXSheet *FAuxiliary;
    TQXSheet *FValued;
};
