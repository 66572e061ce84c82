// The diary and client windows.
#include "MZnaleckyDenik.h"

#include "Cp1250.h"
#include "Diary.h"
#include "ILexikon.h"
#include "LexikonView.h"
#include "MLexikon.h"
#include "MMainWindow.h"
#include "Posudek.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDefs.h"
#include "QXDialogs.h"
#include "QXFormat.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXDate.h"
#include "ShellRegistry.h"
#include "TextDocuments.h"
#include "UserDataUi.h"
#include "volby.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <optional>


namespace {

// The open diary windows and the diary they share.
std::vector<TFZnaleckyDenik *> &OpenWindows()
{
    // The pointers are not owned: a window enters itself in its constructor and leaves in its
    // destructor. The main window or the caller decides how long it lives.
    static std::vector<TFZnaleckyDenik *> windows;
    return windows;
}

// Filled by the first diary window and emptied by the last one to go, so Shared() is null while no
// window is open.
std::unique_ptr<TZnaleckyDenik> &SharedDiary()
{
    static std::unique_ptr<TZnaleckyDenik> diary;
    return diary;
}

// The range is tested on the int before it is narrowed to the list's 16-bit index; otherwise -1
// would become 65535. An element of another class gives null as well.
TQXDataObject *DiaryElement(TQXList &list, int index)
{
    return index >= 0 && index < list.GetSize() ? dynamic_cast<TQXDataObject *>(list.GetItem(static_cast<uint16_t>(index)))
                                                : nullptr;
}

// Compares addresses, not contents, so two records with equal fields are told apart.
int DiaryIndexOf(TQXList &list, const TQXDataObject *record)
{
    for (int i = 0; i < list.GetSize(); ++i)
        if (list.GetItem(static_cast<uint16_t>(i)) == record)
            return i;
    return -1;
}

// The dialogs edit such a copy and the original is changed after "OK", so "Zrušit" needs no
// undoing. The class passed must be the record's own, as the values are assigned from one to the
// other.
std::unique_ptr<TQXDataObject> RecordCopy(const TQXDataObject &record, TQXDataClass *cls)
{
    auto copy = std::make_unique<TQXDataClassObject>(cls);
    copy->Assign(&record);
    return copy;
}

// The type is tested first, so an item that is missing or is not a string is shown as empty text.
TQXString DiaryText(TQXDataObject &record, const char *path)
{
    return record.TestData(path) == QX_STRING ? record.GetString(path) : TQXString();
}

QString ShownText(TQXDataObject &record, const char *path) { return ToQString(DiaryText(record, path)); }

// The "Metodika" choices: every registered methodology under its group's heading, which is
// shown but cannot be chosen.
void FillMethodologies(QComboBox &box, uint32_t current)
{
    // The registry entry points to a function pointer that may be null; the box then stays empty.
    // The returned table has no length and is read up to its SEL_TABLE_END entry.
    std::unique_ptr<SelItem[]> (*make)(int32_t) = *ShellRegistry().MethodologySelItems;
    const std::unique_ptr<SelItem[]> table = make ? make(-1) : nullptr;
    auto *model = qobject_cast<QStandardItemModel *>(box.model());
    bool inGroup = false;
    for (const SelItem *s = table.get(); s && s->id != SEL_TABLE_END; ++s) {
        if (s->id == SEL_GROUP_END) {
            inGroup = false;
            continue;
        }
        if (s->id == SEL_GROUP_BEGIN) {
            inGroup = true;
            box.addItem(ToQString(s->text));
            QStandardItem *heading = model->item(box.count() - 1);
            // A heading is an ordinary item of the box without its selectable and enabled flags.
            // It also carries no data, so findData below cannot land on it.
            heading->setFlags(heading->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
            QFont bold = heading->font();
            bold.setBold(true);
            heading->setFont(bold);
            continue;
        }
        // For a group "A" with x, followed by y after the group's end, the box lists "A" in bold,
        // x indented by four spaces and y at the margin. The methodology's number goes along as
        // the item's data.
        box.addItem((inGroup ? QStringLiteral("    ") : QString()) + ToQString(s->text), static_cast<uint32_t>(s->id));
    }
    // A number that is not in the table gives index -1 and a box with no choice. Store then leaves
    // the record's value as it was.
    box.setCurrentIndex(box.findData(current));
}

TQXDataObject *DiaryFilterRecord()
{
    TQXDataObject *group = GetOptionsGroup(OG_ZNALECKY_DENIK);
    return group ? group->GetDataObject("Filtr") : nullptr;
}

// Sort keys of the lists; Czech collation for texts.
int CompareDiaryText(TQXDataObject *a, TQXDataObject *b, const char *path)
{
    // The temporary strings live until the end of this expression, so the two character pointers
    // are valid throughout the comparison.
    return str_cmp(DiaryText(*a, path).ToCharPtr(), DiaryText(*b, path).ToCharPtr());
}
template <int Key, bool Descending>
bool EntryLess(TQXBasic *l, TQXBasic *r)
{
    // Descending order swaps the operands and does not negate the result. Equal records therefore
    // compare false both ways, as a sort needs; a negated result would call each less than the
    // other. The casts are not tested, so the list must hold data objects and nothing else.
    auto *a = dynamic_cast<TQXDataObject *>(Descending ? r : l);
    auto *b = dynamic_cast<TQXDataObject *>(Descending ? l : r);
    // Key 0 compares methodology numbers, key 1 the appraisal number as text, and the remaining
    // key the client's surname. SortDiary's table relies on the keys matching the first three
    // columns.
    if (Key == 0)
        return a->GetDword("Metodika") < b->GetDword("Metodika");
    if (Key == 1)
        return CompareDiaryText(a, b, "Číslo odhadu"_cz) < 0;
    return CompareDiaryText(a, b, "Objednatel.Prijmeni") < 0;
}
template <bool Descending>
bool ClientLess(TQXBasic *l, TQXBasic *r)
{
    // Same swap as in EntryLess, so clients with equal surnames stay equal in both directions.
    auto *a = dynamic_cast<TQXDataObject *>(Descending ? r : l);
    auto *b = dynamic_cast<TQXDataObject *>(Descending ? l : r);
    return CompareDiaryText(a, b, "Objednatel.Prijmeni") < 0;
}

QTreeWidget *MakeDiaryList(const std::vector<std::pair<const char *, int>> &columns)
{
    auto *list = new QTreeWidget;
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setAllColumnsShowFocus(true);
    QStringList captions;
    for (const auto &c : columns)
        captions << ToQString(c.first);
    list->setHeaderLabels(captions);
    // A width of 0 means that the column keeps Qt's default, as "Titul" does in the client list.
    for (int i = 0; i < static_cast<int>(columns.size()); ++i)
        if (columns[static_cast<std::size_t>(i)].second > 0)
            list->setColumnWidth(i, columns[static_cast<std::size_t>(i)].second);
    list->header()->setStretchLastSection(true);
    // The header reports sectionClicked only when its sections can be clicked, and both lists sort
    // on that signal.
    list->header()->setSectionsClickable(true);
    return list;
}

// The header images of sorted columns: an arrow up (ascending) or down.
void SetSortImage(QTreeWidget *list, int column, int image)
{
    QTreeWidgetItem *header = list->headerItem();
    // 0 shows the arrow up, a greater number the arrow down, and a negative one removes the icon.
    // The number is also kept as the header's data, where it can be read back without looking at
    // the picture.
    const QStyle::StandardPixmap pixmap = image == 0 ? QStyle::SP_ArrowUp : QStyle::SP_ArrowDown;
    header->setIcon(column, image < 0 ? QIcon() : list->style()->standardIcon(pixmap));
    header->setData(column, Qt::UserRole, image);
}

}  // namespace

// ---- detail dialogs

TFDiaryDetail::TFDiaryDetail(TQXDataObject &record, bool client, QWidget *parent) : QDialog(parent), FRecord(record)
{
    // The dialog keeps a reference to the record, which must outlive it. The fields are filled
    // from the record here, and nothing goes back until the caller runs Store. A client has just
    // the client box, while a diary entry has its own fields and the client box beside them.
    setWindowTitle(ToQString(client ? "Detail objednatele" : "Položka znaleckého deníku"_cz));
    auto *top = new QVBoxLayout(this);
    auto *columns = new QHBoxLayout;
    top->addLayout(columns);
    if (!client) {
        auto *form = new QFormLayout;
        columns->addLayout(form);
        AddEdit(form, "Číslo odhadu:"_cz, "Číslo odhadu"_cz, TDiaryFieldEdit::Text);
        AddEdit(form, "Metodika:", "Metodika", TDiaryFieldEdit::Methodology);
        // the property's address, as the appraisal's address frame shows it
        auto *address = new QGroupBox(ToQString("Adresa nemovitosti:"));
        auto *addressForm = new QFormLayout(address);
        AddEdit(addressForm, "Název nemovitosti:"_cz, "Nemovitost.Nazev", TDiaryFieldEdit::Text);
        AddEdit(addressForm, "Ulice:", "Nemovitost.Ulice", TDiaryFieldEdit::Text);
        AddEdit(addressForm, "č. p.:"_cz, "Nemovitost.CP", TDiaryFieldEdit::Text);
        AddEdit(addressForm, "č. o.:"_cz, "Nemovitost.CO", TDiaryFieldEdit::Text);
        AddEdit(addressForm, "Obec:", "Nemovitost.Mesto", TDiaryFieldEdit::Text);
        AddEdit(addressForm, "PSČ:"_cz, "Nemovitost.PSC", TDiaryFieldEdit::Text);
        // EditOf finds a field by its item, so the connection can be made only after AddEdit has
        // created it.
        connect(qobject_cast<QLineEdit *>(EditOf("Nemovitost.Mesto")), &QLineEdit::editingFinished, this,
                &TFDiaryDetail::TownChanged);
        auto *postalCode = qobject_cast<QLineEdit *>(EditOf("Nemovitost.PSC"));
        connect(postalCode, &QLineEdit::editingFinished, this, [postalCode] {
            // The typed code is put into its standard form on leaving the field. The text is
            // replaced only when it differs, so a code already in that form is not disturbed.
            const QString shown = ToQString(TypedPostalCode(FromQString(postalCode->text())));
            if (shown != postalCode->text())
                postalCode->setText(shown);
        });
        auto *lexikon = new QPushButton(ToQString("Lexikon měst a obcí"_cz));
        lexikon->setObjectName(QStringLiteral("LexikonButton"));
        connect(lexikon, &QPushButton::clicked, this, &TFDiaryDetail::LexikonButtonClick);
        addressForm->addRow(QString(), lexikon);
        form->addRow(address);
        // The label is a temporary string, which is fine because AddEdit converts it before
        // returning. The item's pointer is kept in FEdits and has to stay valid as long as the
        // dialog.
        for (const char *item : {"Předmět úkonu"_cz, "Předmět ocenění"_cz, "Datum zadání"_cz, "Datum dokončení"_cz,
                                 "Datum provedení"_cz, "Datum proplacení"_cz})
            AddEdit(form, (std::string(item) + ":").c_str(), item, TDiaryFieldEdit::Text);
        AddEdit(form, "Účtované hodiny:"_cz, "Účtované hodiny"_cz, TDiaryFieldEdit::Hours);
        for (const char *item : {"Účtovaná odměna"_cz, "Účtované náklady"_cz, "Přiznaná odměna"_cz, "Přiznané náklady"_cz})
            AddEdit(form, (std::string(item) + ":").c_str(), item, TDiaryFieldEdit::Money);
        AddEdit(form, "Poznámka:"_cz, "Poznámka"_cz, TDiaryFieldEdit::Text);
        auto *flags = new QHBoxLayout;
        for (const char *item : {"Vytisknuto", "Odesláno"_cz, "Potvrzeno", "Zálohováno"_cz}) {
            auto *box = new QCheckBox(ToQString(item));
            // A flag that is missing from the record or has another type shows as unticked.
            box->setChecked(FRecord.TestData(item) == QX_BOOL && FRecord.GetBool(item));
            // The boxes share one row of the form, so they are entered in FEdits directly and not
            // through AddEdit. Store treats them like the other fields.
            FEdits.push_back({item, TDiaryFieldEdit::Flag, box});
            flags->addWidget(box);
        }
        form->addRow(flags);
    }
    auto *clientBox = new QGroupBox(ToQString("Objednatel:"));
    auto *clientForm = new QFormLayout(clientBox);
    const struct {
        const char *Label, *Item;
    } clientFields[] = {
        {"Oslovení:"_cz, "Objednatel.Osloveni"}, {"Titul:", "Objednatel.Titul pred"}, {"Jméno:"_cz, "Objednatel.Jmeno"},
        {"Příjmení:"_cz, "Objednatel.Prijmeni"}, {"Společnost:"_cz, "Objednatel.Spolecnost"}, {"IČO:"_cz, "Objednatel.ICO"},
        {"Ulice:", "Objednatel.Ulice"}, {"č. p.:"_cz, "Objednatel.CP"}, {"č. o.:"_cz, "Objednatel.CO"},
        {"Město:"_cz, "Objednatel.Mesto"}, {"PSČ:"_cz, "Objednatel.PSC"},
    };
    for (const auto &f : clientFields)
        AddEdit(clientForm, f.Label, f.Item, TDiaryFieldEdit::Text);
    columns->addWidget(clientBox, 0, Qt::AlignTop);
    auto *buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(ToQString("Zrušit"_cz), QDialogButtonBox::RejectRole);
    // "OK" only closes the dialog; the caller sees Accepted and calls Store itself.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    top->addWidget(buttons);
}

TFDiaryDetail::~TFDiaryDetail() = default;

// The lexicon is created at the first need and kept for the dialog's life. An exception and a null
// result are handled alike: a message and a null return. As nothing is remembered about the
// failure, the next call tries again.
ILexikon *TFDiaryDetail::Lexicon()
{
    if (!FLexicon) {
        try {
            FLexicon = TQXReview::LexiconFactory();
        } catch (const std::exception &) {
            FLexicon.reset();
        }
        if (!FLexicon)
            QXMessageBox("Nelze nalézt lexikon měst a obcí. Program nebyl asi správně nainstalován."_cz, "Chyba",
                         MB_OK | MB_ICONWARNING);
    }
    return FLexicon.get();
}

void TFDiaryDetail::TownChanged()
{
    auto *town = qobject_cast<QLineEdit *>(EditOf("Nemovitost.Mesto"));
    auto *postalCode = qobject_cast<QLineEdit *>(EditOf("Nemovitost.PSC"));
    // isModified is true only after the user has typed, so passing through the field or a text set
    // by the program starts no lookup. A client's dialog has neither field.
    if (!town || !postalCode || !town->isModified())
        return;
    // Cleared before the lookup, so if the field reports the end of editing again meanwhile, the
    // second call returns at once.
    town->setModified(false);
    ILexikon *l = Lexicon();
    if (!l)
        return;
    if (const std::optional<uint32_t> area = TypedTownArea(this, *l, FromQString(town->text()))) {
        // The area is set first because PSC() answers for the lexicon's current area. The code
        // replaces the one shown, as it belonged to the former town; when no area is found it
        // stays.
        l->SetKodKU(*area);
        postalCode->setText(ToQString(PostalCodeText(l->PSC())));
    }
}

void TFDiaryDetail::LexikonButtonClick()
{
    // The order matters: Lexicon() creates the object that the next two conditions use. A failed
    // creation, a cancelled choice or an invalid area leaves the fields alone.
    if (!Lexicon() || !ChooseLexikonArea(this, *FLexicon) || !FLexicon->ValidData())
        return;
    // Unlike TownChanged, the button does not overwrite: a field holding more than spaces keeps
    // its text. A town filled in by setText does not count as modified, so it sets off no lookup
    // of its own.
    const auto fillEmpty = [this](const char *item, const TQXString &text) {
        auto *edit = qobject_cast<QLineEdit *>(EditOf(item));
        if (edit && edit->text().trimmed().isEmpty())
            edit->setText(ToQString(text));
    };
    fillEmpty("Nemovitost.PSC", PostalCodeText(FLexicon->PSC()));
    fillEmpty("Nemovitost.Mesto", FLexicon->NazevObce());
}

// Makes the widget that suits the kind, fills it from the record and enters both in FEdits, from
// where EditOf and Store work. Store must read a kind with the same widget type that is created
// here, as its casts are unchecked.
void TFDiaryDetail::AddEdit(QFormLayout *form, const char *label, const char *item, TDiaryFieldEdit::Kind kind)
{
    QWidget *edit = nullptr;
    switch (kind) {
    case TDiaryFieldEdit::Methodology: {
        auto *box = new QComboBox;
        FillMethodologies(*box, FRecord.GetDword(item));
        edit = box;
        break;
    }
    case TDiaryFieldEdit::Hours: {
        auto *line = new QLineEdit(ToQString(FormatInt(FRecord.GetWord(item), false)));
        edit = line;
        break;
    }
    case TDiaryFieldEdit::Money: {
        const double value = FRecord.GetDouble(item);
        // NaN stands for an amount not given and is shown as an empty field, so it differs from a
        // zero amount. Store turns an empty field back into NaN.
        edit = new QLineEdit(is_NaN(value) ? QString() : ToQString(FormatFloat(value, 2, false)));
        break;
    }
    default: {
        auto *line = new QLineEdit(ShownText(FRecord, item));
        line->setMinimumWidth(200);
        edit = line;
        break;
    }
    }
    // The widget is named after the item it edits, which lets it be found by that name from
    // outside.
    edit->setObjectName(QString::fromStdString(QXToUtf8(TQXString(item))));
    FEdits.push_back({item, kind, edit});
    form->addRow(ToQString(label), edit);
}

QWidget *TFDiaryDetail::EditOf(const char *item) const
{
    // The items are compared as strings, since equal literals need not share an address. An item
    // the dialog does not show gives null, so callers that can meet this have to test for it.
    for (const TDiaryFieldEdit &e : FEdits)
        if (std::string(e.Item) == item)
            return e.Edit;
    return nullptr;
}

// Writes the fields into the record in the order they were added. A number that cannot be read is
// passed over without a message, and the other fields are still stored.
void TFDiaryDetail::Store()
{
    for (const TDiaryFieldEdit &e : FEdits) {
        switch (e.Type) {
        case TDiaryFieldEdit::Methodology:
            // With no methodology chosen the old number stays, which protects a number that the
            // box could not offer.
            if (auto *box = static_cast<QComboBox *>(e.Edit); box->currentIndex() >= 0)
                FRecord.SetDword(e.Item, box->currentData().toUInt());
            break;
        case TDiaryFieldEdit::Flag: FRecord.SetBool(e.Item, static_cast<QCheckBox *>(e.Edit)->isChecked()); break;
        case TDiaryFieldEdit::Hours: {
            // a text that is no number of hours keeps the old value
            int32_t hours = 0;
            const std::string text = FromQString(static_cast<QLineEdit *>(e.Edit)->text()).ToCharPtr();
            // Accepted are whole numbers from 0 to 65534: "40" is stored, while "-1", "65535" and
            // "abc" leave the old value. The range is tested before the value is cut to 16 bits.
            if (TryStrToInt(text.c_str(), hours) && hours >= 0 && hours < 0xFFFF)
                FRecord.SetWord(e.Item, static_cast<uint16_t>(hours));
            break;
        }
        case TDiaryFieldEdit::Money: {
            // A blank field ends the test below before the conversion, so NaN is stored and the
            // amount is removed. A readable number replaces NaN, and other text keeps the old
            // amount.
            double value = NaNValue;
            const std::string text = FromQString(static_cast<QLineEdit *>(e.Edit)->text()).ToCharPtr();
            if (text.find_first_not_of(' ') == std::string::npos || TryStrToFloat(text.c_str(), value))
                FRecord.SetDouble(e.Item, value);
            break;
        }
        case TDiaryFieldEdit::Text:
            FRecord.SetString(e.Item, FromQString(static_cast<QLineEdit *>(e.Edit)->text()));
            break;
        }
    }
}

// ---- filter dialog

TFDenikFilter::TFDenikFilter(TQXDataObject &filter, QWidget *parent) : QDialog(parent), FFilter(filter)
{
    setWindowTitle(ToQString("Nastavení filtru pro zobrazení znaleckého deníku"_cz));
    auto *top = new QVBoxLayout(this);
    auto *dates = new QGroupBox(ToQString("Zobrazení podle data vyhotovení:"_cz));
    auto *dateLayout = new QGridLayout(dates);
    const char *dateTexts[] = {"Vše"_cz, "Aktuální rok"_cz, "Rozsah datumu - od"};
    // The buttons become children of their group box, and Qt makes radio buttons of one parent
    // exclude each other. The two choices of the dialog are therefore independent without a button
    // group.
    for (int i = 0; i < 3; ++i) {
        DateButtons[i] = new QRadioButton(ToQString(dateTexts[i]));
        dateLayout->addWidget(DateButtons[i], i, 0);
    }
    FromEdit = new QLineEdit(ToQString(filter.GetString("Datum od")));
    ToEdit = new QLineEdit(ToQString(filter.GetString("Datum do")));
    dateLayout->addWidget(FromEdit, 2, 1);
    dateLayout->addWidget(new QLabel(QStringLiteral("do")), 2, 2);
    dateLayout->addWidget(ToEdit, 2, 3);
    auto *methods = new QGroupBox(ToQString("Zobrazení podle metodiky"_cz));
    auto *methodLayout = new QVBoxLayout(methods);
    const char *methodTexts[] = {"Vše"_cz, "Jen vyhláškové"_cz, "Jen tržní"_cz};
    for (int i = 0; i < 3; ++i) {
        MethodButtons[i] = new QRadioButton(ToQString(methodTexts[i]));
        methodLayout->addWidget(MethodButtons[i]);
    }
    const uint8_t dateMode = filter.GetByte("Datum vyhotovení"_cz), methodMode = filter.GetByte("Metodiky");
    // The stored byte is the button's index, so 1 ticks "Aktuální rok". A value of 3 or more ticks
    // none, and Store then keeps that byte unless the user makes a choice.
    if (dateMode < 3)
        DateButtons[dateMode]->setChecked(true);
    if (methodMode < 3)
        MethodButtons[methodMode]->setChecked(true);
    top->addWidget(dates);
    top->addWidget(methods);
    auto *buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(ToQString("Zrušit"_cz), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    top->addWidget(buttons);
}

// Takes over the dialog's state into the record given to the constructor; SetFilter passes a copy
// there.
void TFDenikFilter::Store()
{
    for (uint8_t i = 0; i < 3; ++i) {
        if (DateButtons[i]->isChecked())
            FFilter.SetByte("Datum vyhotovení"_cz, i);
        if (MethodButtons[i]->isChecked())
            FFilter.SetByte("Metodiky", i);
    }
    // The two dates are stored as typed and whatever date mode is chosen, so a range is still
    // there when the user returns to it.
    FFilter.SetString("Datum od", FromQString(FromEdit->text()));
    FFilter.SetString("Datum do", FromQString(ToEdit->text()));
}

// ---- the diary window

TZnaleckyDenik *TFZnaleckyDenik::Shared() { return SharedDiary().get(); }

TFZnaleckyDenik::TFZnaleckyDenik(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(ToQString("Znalecký deník"_cz));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // The first window registers the data classes and then makes the diary for itself and those
    // that follow. The diary's Refresh is a plain function over all open windows, so it is not
    // tied to the one that set it.
    if (OpenWindows().empty()) {
        RegisterDiaryDataClasses();
        SharedDiary() = std::make_unique<TZnaleckyDenik>(QXToUtf8(GetUserDataDir()), DiaryFilterOptions());
        SharedDiary()->Refresh = &RefreshDiaryWindows;
    }
    // From here on RefreshDiaryWindows reaches this window, so the lists have to exist before the
    // next refresh, which comes at the end of the constructor.
    OpenWindows().push_back(this);

    auto *top = new QVBoxLayout(this);
    MainMenu = new QMenuBar;
    InvoiceItem = MainMenu->addAction(ToQString("Vytisknout fakturu"));
    InvoiceItem->setObjectName(QStringLiteral("Vytisknoutfakturu1"));
    connect(InvoiceItem, &QAction::triggered, this, [this] { PrintInvoice(); });
    top->setMenuBar(MainMenu);
    auto *bar = new QToolBar;
    QStyle *s = style();
    AddButton = bar->addAction(s->standardIcon(QStyle::SP_FileDialogNewFolder), ToQString("Přidat záznam"_cz));
    SubButton = bar->addAction(s->standardIcon(QStyle::SP_TrashIcon), ToQString("Odstranit záznam"_cz));
    EditButton = bar->addAction(s->standardIcon(QStyle::SP_FileDialogDetailedView), ToQString("Upravit záznam"_cz));
    bar->addSeparator();
    FilterButton = bar->addAction(s->standardIcon(QStyle::SP_FileDialogContentsView), ToQString("Filtr"));
    connect(AddButton, &QAction::triggered, this, &TFZnaleckyDenik::AddRecord);
    connect(SubButton, &QAction::triggered, this, &TFZnaleckyDenik::DeleteRecord);
    connect(EditButton, &QAction::triggered, this, &TFZnaleckyDenik::EditRecord);
    connect(FilterButton, &QAction::triggered, this, &TFZnaleckyDenik::SetFilter);
    top->addWidget(bar);

    PageControl1 = new QTabWidget;
    DiaryList = MakeDiaryList({{"Metodika", 80}, {"Číslo odhadu"_cz, 80}, {"Objednatel", 150}, {"Adresa nemovitosti", 150},
                          {"Stav", 60}, {"Předmět ocenění"_cz, 100}});
    ClientList = MakeDiaryList({{"Příjmení"_cz, 120}, {"Jméno"_cz, 120}, {"Titul", 0}, {"Společnost"_cz, 120}, {"Adresa", 120}});
    PageControl1->addTab(DiaryList, ToQString("Znalecký deník"_cz));

    auto *clientPage = new QWidget;
    auto *clientLayout = new QVBoxLayout(clientPage);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->addWidget(ClientList);
    ClientPanel = new QWidget;
    ClientPanel->setObjectName(QStringLiteral("ClientPanel"));
    auto *panelLayout = new QHBoxLayout(ClientPanel);
    panelLayout->addStretch();
    auto *take = new QPushButton(ToQString("Převzít do odhadu"_cz));
    take->setObjectName(QStringLiteral("TakeButton"));
    auto *cancel = new QPushButton(ToQString("Zrušit"_cz));
    cancel->setObjectName(QStringLiteral("CancelButton"));
    panelLayout->addWidget(take);
    panelLayout->addWidget(cancel);
    connect(take, &QPushButton::clicked, this, &TFZnaleckyDenik::TakeClient);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    clientLayout->addWidget(ClientPanel);
    PageControl1->addTab(clientPage, ToQString("Databáze objednatelů"_cz));

    auto *ledgerPage = new QWidget;
    auto *ledgerLayout = new QVBoxLayout(ledgerPage);
    auto *totals = new QGridLayout;
    const auto total = [&totals](const char *caption, int row, int column) {
        auto *label = new QLabel(ToQString(caption));
        totals->addWidget(label, row, column);
        return label;
    };
    CashLabel = total("Stav pokladny: 999.999.999,00 Kč"_cz, 0, 0);
    BankLabel = total("Stav banky: 999.999.999,00 Kč"_cz, 1, 0);
    IncomeLabel = total("Příjmy: 999.999.999,00 Kč"_cz, 0, 1);
    ExpensesLabel = total("Výdaje: 999.999.999,00 Kč"_cz, 1, 1);
    ledgerLayout->addLayout(totals);
    LedgerList = MakeDiaryList({{"Číslo dokladu"_cz, 100}, {"Popis", 300}, {"Částka"_cz, 100}});
    ledgerLayout->addWidget(LedgerList);
    PageControl1->addTab(ledgerPage, ToQString("Daňová evidence"_cz));
    // SetMode addresses the pages by number as well: 0 the diary, 1 the clients, 2 the ledger.
    // Inserting a page before them would shift these numbers.
    PageControl1->setTabVisible(2, false);
    top->addWidget(PageControl1);
    connect(DiaryList->header(), &QHeaderView::sectionClicked, this, &TFZnaleckyDenik::SortDiary);
    // Clients are sorted by surname, the first column; clicks on the other headings are ignored.
    connect(ClientList->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (column == 0)
            SortClients();
    });
    // One handler serves both lists, because EditRecord finds out from the active page which kind
    // of record is meant.
    for (QTreeWidget *list : {DiaryList, ClientList})
        connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { EditRecord(); });
    // The invoice needs a selected entry on the diary page, so both a change of selection and a
    // change of page have to update the menu item.
    connect(DiaryList, &QTreeWidget::itemSelectionChanged, this, &TFZnaleckyDenik::UpdateInvoiceItem);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFZnaleckyDenik::UpdateInvoiceItem);
    resize(900, 500);
    // a new window shows the clients in ascending order; the rows of every window stand for
    // places in the shared lists, so all of them read the new order
    Shared()->Clients().Sort(&ClientLess<false>);
    SetSortImage(ClientList, 0, 0);
    // Also fills this window for the first time, as it is already among the open ones.
    RefreshDiaryWindows();
    UpdateInvoiceItem();
}

TFZnaleckyDenik::~TFZnaleckyDenik()
{
    auto &windows = OpenWindows();
    // The window leaves the list before the diary may be destroyed, so a refresh called on the way
    // no longer reaches it.
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
    if (windows.empty())
        SharedDiary().reset();  // writes the changed files
}

void TFZnaleckyDenik::SetMode(int mode)
{
    Mode = mode;
    // Other modes are just remembered. Mode 2 is the plain diary: it opens on the entries and
    // hides the panel for taking a client into an appraisal.
    if (mode != 2)
        return;
    PageControl1->setTabVisible(0, true);
    PageControl1->setTabVisible(1, true);
    PageControl1->setTabVisible(2, false);
    PageControl1->setCurrentIndex(0);
    ClientPanel->setVisible(false);
    // The filter comes before the reload, because the diary list shows the filtered view and not
    // the entries themselves.
    ApplyFilter();
    ReloadLists();
    UpdateInvoiceItem();
}

void TFZnaleckyDenik::UpdateInvoiceItem()
{
    InvoiceItem->setEnabled(DiaryTabActive() && SelectedEntry() >= 0);
}

TQXTextDocument *TFZnaleckyDenik::PrintInvoice()
{
    // The document opens in the main window, so a diary window with another parent, or with none,
    // prints nothing and returns null.
    auto *main = qobject_cast<TFMainWindow *>(parentWidget());
    const int index = DiaryTabActive() ? SelectedEntry() : -1;
    TQXDataObject *entry = index >= 0 ? Shared()->GetEntry(static_cast<uint16_t>(index)) : nullptr;
    if (!main || !entry)
        return nullptr;
    // Held by the unique_ptr until the window is shown, so the early return below frees the
    // document. After release() this method no longer owns it and the caller gets a plain pointer.
    auto doc = std::make_unique<TQXTextDocument>();
    TWPDocument invoice = doc->Buffer;
    const TQXDate today = Today().DecodeDate();
    ComposeDiaryInvoice(*entry, GetExpertOptions(nullptr), FormatDate(today.Day, today.Month, today.Year), invoice);
    // The invoice is composed first and then loaded, and the window is created last, from a
    // document that already has its text.
    doc->LoadFromRichText(invoice);
    TQXAppWindow *window = doc->CreateWindow();
    if (!window)
        return nullptr;
    main->ShowDocumentWindow(doc.get(), window);
    return doc.release();
}

void TFZnaleckyDenik::TakeClient()
{
    // Without a selected client the window stays open. The index is a place in the shared client
    // list and should be used before that list is sorted or changed again.
    const int index = SelectedClient();
    if (index < 0)
        return;
    ChosenClient = index;
    accept();
}

// Fetches the options afresh and rebuilds the filtered view, but does not touch the lists on
// screen. A caller has to follow with ReloadLists or RefreshDiaryWindows, since the rows stand for
// places in the old view.
void TFZnaleckyDenik::ApplyFilter()
{
    TZnaleckyDenik *diary = Shared();
    diary->Filter = DiaryFilterOptions();
    diary->ApplyFilter();
}

void TFZnaleckyDenik::ReloadLists()
{
    TZnaleckyDenik *diary = Shared();
    const auto fill = [](QTreeWidget *list, TQXList &records, std::initializer_list<const char *> items) {
        // The selection is remembered as a row number, not as a record. After a sort the same row
        // is current, possibly with another record in it.
        const int selected = list->currentItem() ? list->indexOfTopLevelItem(list->currentItem()) : -1;
        list->clear();
        for (uint16_t i = 0; i < records.GetSize(); ++i) {
            auto *record = dynamic_cast<TQXDataObject *>(records.GetItem(i));
            if (!record)
                continue;
            // Rows are added in the order of the records, and SelectedEntry and SelectedClient
            // rely on it when they take the row number for a place in the list.
            auto *row = new QTreeWidgetItem(list);
            int column = 0;
            // The items fill the columns from the left, so their order must follow the headings
            // given to MakeDiaryList.
            for (const char *item : items)
                row->setText(column++, ShownText(*record, item));
        }
        // If the list became shorter and the row is gone, no row is made current.
        if (selected >= 0 && selected < list->topLevelItemCount())
            list->setCurrentItem(list->topLevelItem(selected));
    };
    fill(DiaryList, diary->Filtered(),
         {"Metodika string", "Číslo odhadu"_cz, "Objednatel string", "Nemovitost string", "Stav", "Předmět ocenění"_cz});
    fill(ClientList, diary->Clients(),
         {"Objednatel.Prijmeni", "Objednatel.Jmeno", "Objednatel.Titul pred", "Objednatel.Spolecnost", "Objednatel.Mesto"});
}

bool TFZnaleckyDenik::DiaryTabActive() const { return PageControl1->currentIndex() == 0; }

int TFZnaleckyDenik::SelectedEntry() const
{
    QTreeWidgetItem *row = DiaryList->currentItem();
    // A row can be current without being selected; that counts as no choice.
    if (!row || !row->isSelected())
        return -1;
    // the row shows an entry of the filtered view; its place in the diary may differ
    TQXDataObject *entry = DiaryElement(Shared()->Filtered(), DiaryList->indexOfTopLevelItem(row));
    // The view and the diary hold the same objects, so the record found by row is looked up by
    // address among the entries. Row 2 of a filtered list may thus give entry 7.
    return entry ? DiaryIndexOf(Shared()->Entries(), entry) : -1;
}

int TFZnaleckyDenik::SelectedClient() const
{
    QTreeWidgetItem *row = ClientList->currentItem();
    // The clients are not filtered, so the row number is already the place in the shared list.
    return row && row->isSelected() ? ClientList->indexOfTopLevelItem(row) : -1;
}

void TFZnaleckyDenik::AddRecord()
{
    TZnaleckyDenik *diary = Shared();
    const bool client = !DiaryTabActive();
    // The new record belongs to this method while the dialog is open and is freed if the user
    // cancels. After "OK", release() hands it over to the diary.
    auto record = std::make_unique<TQXDataClassObject>(client ? ClientClass() : DiaryEntryClass());
    TFDiaryDetail dialog(*record, client, this);
    if (Dialogs().RunModal(dialog) != QDialog::Accepted)
        return;
    dialog.Store();
    if (client) {
        diary->AddClient(record.release());
    } else {
        // The entry's texts are updated while the record is still at hand, before it is given
        // away. The filter is then applied again so that the view takes the new entry into
        // account; clients need no such step.
        diary->UpdateEntryTexts(*record);
        diary->AddEntry(record.release());
        ApplyFilter();
    }
    RefreshDiaryWindows();
}

void TFZnaleckyDenik::EditRecord()
{
    TZnaleckyDenik *diary = Shared();
    const bool client = !DiaryTabActive();
    const int index = client ? SelectedClient() : SelectedEntry();
    TQXDataObject *stored = client ? diary->GetClient(static_cast<uint16_t>(index)) : diary->GetEntry(static_cast<uint16_t>(index));
    if (index < 0 || !stored)
        return;
    // The dialog works on a copy and the diary gets it through ReplaceClient or ReplaceEntry, so a
    // cancelled edit leaves the stored record unchanged.
    std::unique_ptr<TQXDataObject> copy = RecordCopy(*stored, client ? ClientClass() : DiaryEntryClass());
    TFDiaryDetail dialog(*copy, client, this);
    if (Dialogs().RunModal(dialog) != QDialog::Accepted)
        return;
    dialog.Store();
    if (client) {
        diary->ReplaceClient(static_cast<uint16_t>(index), *copy);
    } else {
        diary->UpdateEntryTexts(*copy);
        diary->ReplaceEntry(static_cast<uint16_t>(index), *copy);
        // The changed fields may move the entry into or out of the filter, so the view is rebuilt
        // before the windows read it.
        ApplyFilter();
    }
    RefreshDiaryWindows();
}

void TFZnaleckyDenik::DeleteRecord()
{
    TZnaleckyDenik *diary = Shared();
    const bool client = !DiaryTabActive();
    const int index = client ? SelectedClient() : SelectedEntry();
    if (index < 0)
        return;
    // Anything but a clear yes, including closing the question, keeps the record.
    if (QXMessageBox(TQXString("Opravdu chcete odstranit záznam?"_cz), TQXString("Dotaz"), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (client) {
        diary->DeleteClient(static_cast<uint16_t>(index));
    } else {
        diary->DeleteEntry(static_cast<uint16_t>(index));
        // The filtered view refers to the same objects as the diary, so it is rebuilt after a
        // deletion before rows are read from it.
        ApplyFilter();
    }
    RefreshDiaryWindows();
}

void TFZnaleckyDenik::SetFilter()
{
    TQXDataObject *options = DiaryFilterRecord();
    if (!options)
        return;
    // The dialog changes a copy, so cancelling keeps the filter in force.
    std::unique_ptr<TQXDataObject> copy = RecordCopy(*options, &DC_ZD_FILTR_OPTIONS);
    TFDenikFilter dialog(*copy, this);
    if (Dialogs().RunModal(dialog) != QDialog::Accepted)
        return;
    dialog.Store();
    // The options are written back first, because ApplyFilter fetches them anew and would
    // otherwise work with the old ones.
    options->Assign(copy.get());
    ApplyFilter();
    ReloadLists();
}

void TFZnaleckyDenik::SortClients()
{
    // 0 is ascending and 1 descending, the same numbers that SetSortImage takes. The sort reorders
    // the shared list itself, so the other windows have to be reloaded too.
    ClientSort = ClientSort == 0 ? 1 : 0;
    Shared()->Clients().Sort(ClientSort == 0 ? &ClientLess<false> : &ClientLess<true>);
    SetSortImage(ClientList, 0, ClientSort);
    RefreshDiaryWindows();
}

void TFZnaleckyDenik::SortDiary(int column)
{
    if (column < 0 || column > 2)
        return;
    // A state is twice the column plus 1 for descending, and it is also the place in kLess. The
    // first click on column 1 gives 2, the next 3, then 2 again; a click on column 2 then gives 4.
    // A new column thus starts ascending.
    const int ascending = column * 2;
    const int state = DiarySort == ascending ? ascending + 1 : ascending;
    DiarySort = state;
    static const TQXLessProc kLess[] = {&EntryLess<0, false>, &EntryLess<0, true>, &EntryLess<1, false>,
                                        &EntryLess<1, true>,  &EntryLess<2, false>, &EntryLess<2, true>};
    Shared()->Entries().Sort(kLess[state]);
    // The clicked column gets its arrow from the lowest bit of the state, and the other two lose
    // theirs.
    for (int c = 0; c < 3; ++c)
        SetSortImage(DiaryList, c, c == column ? state % 2 : -1);
    // The entries have changed places, so the filtered view is built again before the windows are
    // reloaded from it.
    ApplyFilter();
    RefreshDiaryWindows();
}

void RefreshDiaryWindows()
{
    // With no window open the loop does nothing, so the shared diary is not asked for when it does
    // not exist.
    for (TFZnaleckyDenik *w : OpenWindows())
        w->ReloadLists();
}

void InstallDiaryCommands(TFMainWindow &w)
{
    w.SetHandler(QStringLiteral("Znaleckdenk1Click"), [&w] {
        // the main window's one diary window
        auto *window = w.findChild<TFZnaleckyDenik *>(QString(), Qt::FindDirectChildrenOnly);
        if (!window) {
            window = new TFZnaleckyDenik(&w);
            // The window is destroyed on closing, so the search above finds none afterwards and
            // the next command builds a new one.
            window->setAttribute(Qt::WA_DeleteOnClose);
        }
        // Runs for a window already open too, so the command brings it back to the diary page with
        // the current filter applied.
        window->SetMode(2);
        window->show();
        window->raise();
    });
}
