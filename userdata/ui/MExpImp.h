// TFExpImp: the export and import dialog of the user's data (equipment catalogue, diary, text
// store, comparables), opened from the text-store and equipment editors. It asks for a folder;
// no transfer exists, so its action button says so before it closes.
#pragma once

#include "QXHooks.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class TQXDataClassObject;

// Modes: 0/1 import/export of the equipment catalogue, 2/3 of the diary, 4/5 of the text
// store, 6/7 of the comparables database.
class TFExpImp : public QDialog {
    Q_OBJECT
public:
    // object: the dialog's DC_EXPIMP object, owned.
    explicit TFExpImp(std::unique_ptr<TQXDataClassObject> object, QWidget *parent = nullptr);
    ~TFExpImp() override;

    // The captions of the mode; a mode above 7 keeps the designed texts.
    void SetMode(int mode);
    void SetOpener(QWidget *opener) { FOpener = opener; }
    QWidget *Opener() const { return FOpener; }
    TQXDataClassObject *Data() const { return FData.get(); }

    QLabel *FolderLabel;
    QLineEdit *FolderEdit;
    QPushButton *ChooseButton, *ActionButton, *OldVersionButton, *CancelButton;

private:
    std::unique_ptr<TQXDataClassObject> FData;
    QWidget *FOpener = nullptr;
    int FMode = -1;
};

// A new DC_EXPIMP object: "Adresar" is the user-data folder.
std::unique_ptr<TQXDataClassObject> NewExpImpData();

// The dialog of a mode on a new object, shown modally; the modal result.
int ShowExpImpDialog(int mode, QWidget *opener);
