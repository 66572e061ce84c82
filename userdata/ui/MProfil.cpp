/*
 * Edits the catalogue of report templates: profiles, templates, and the variants of each template,
 * of which a profile chooses one. The combo box and the tree are views filled from the catalogue
 * held by the reporter, and commands change the catalogue first and the view afterwards. Choosing
 * a node stores the text on show under FShown and loads the next one, so FShown must match what
 * the editor holds. FReady and FExtending keep changes made by code from counting as typing.
 * Changes stay in memory until WriteChanges; the enabled Write button is itself the modified flag.
 */
#include "MProfil.h"

#include "Cp1250.h"
#include "KnownFolders.h"
#include "MMainWindow.h"
#include "MTextEditorFrame.h"
#include "MVyhledat.h"
#include "QXDefs.h"
#include "QXDialogs.h"
#include "QXException.h"
#include "QXFormat.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXReportCatalog.h"
#include "QXReporter.h"
#include "QXRichText.h"
#include "QXStyleCollection.h"
#include "QXTreeView.h"
#include "Streams.h"
#include "System.h"
#include "TextEditing.h"
#include "WPQtDocument.h"
#include "WPRtfReader.h"
#include "WPRtfWriter.h"
#include "WPRuler.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <random>

TFProfil *WProfil = nullptr;

namespace {

// An inch is 1440 twips and 2.54 cm, so a centimetre is about 566.9, rounded to 567.
constexpr int32_t kTwipsPerCm = 567;

QString FromAnsi(const std::string &ansi) { return ToQString(TQXString(ansi)); }
std::string ToAnsi(const QString &text) { return FromQString(text).ToAnsiString(); }

// One generator for the process: two references stored in the same second still differ.
std::mt19937 &ReferenceRandom()
{
    // Static, so it is seeded on the first call and later calls go on with the same sequence.
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

// The pictures of the tree: a variant not chosen (1, system 3), chosen (2, system 4).
QIcon NodePicture(int image)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool system = image == 3 || image == 4;
    const bool chosen = image == 2 || image == 4;
    const QColor colour = system ? QColor(60, 90, 170) : QColor(0, 140, 60);
    painter.setPen(QPen(colour, 1.5));
    painter.setBrush(chosen ? QBrush(colour) : QBrush(Qt::NoBrush));
    painter.drawRect(QRectF(3.5, 2.5, 9, 11));
    return QIcon(pixmap);
}

void SetNodeCaption(QTreeWidgetItem *node, const QString &caption)
{
    node->setText(0, caption);
}

void SetNodeImage(QTreeWidgetItem *node, int image)
{
    node->setData(0, ProfilImageRole, image);
    node->setIcon(0, NodePicture(image));
}

// The body as text, one character per position (a paragraph break is one).
QString PlainText(const TWPDocument &doc)
{
    // Positions in the result equal body positions, which FindNext relies on: paragraphs ab and c
    // give five characters, with c at position 3.
    QString out;
    for (int32_t i = 0; i < doc.CountParagraphs(); ++i) {
        for (const char ch : doc.Par(i)->Text)
            out += QChar(cp1250::ToUnicode(static_cast<unsigned char>(ch)));
        out += QLatin1Char('\r');
    }
    return out;
}

// The placeholder picture of the program folder, or a grey box when it is missing.
TWPObject PlaceholderPicture()
{
    TWPObject o;
    o.Tag = PicturePlaceholderTag;
    o.WriteMode = 2;
    QImage image(QString::fromStdString(os::ProgramDataDir() + "/GRAPHICS/emptyimg.bmp"));
    if (image.isNull()) {
        image = QImage(96, 72, QImage::Format_RGB32);
        image.fill(QColor(220, 220, 220));
        QPainter painter(&image);
        painter.setPen(Qt::darkGray);
        painter.drawRect(0, 0, 95, 71);
        painter.drawLine(0, 0, 95, 71);
        painter.drawLine(0, 71, 95, 0);
    }
    QByteArray png;
    // The object holds encoded file bytes, so whichever picture was found is turned into PNG in
    // memory.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    o.Type = "PNG";
    o.Data = png.toStdString();
    // at the screen's 96 dots per inch
    o.ContentsWidth = o.Width = image.width() * 15;
    o.ContentsHeight = o.Height = image.height() * 15;
    return o;
}

bool ReadCentimetres(const QString &text, double &value)
{
    const std::string t = ToAnsi(text.trimmed());
    // Empty text, text that is no number, infinity, zero and negative numbers are refused; value
    // counts only when the result is true.
    return !t.empty() && TryStrToFloat(t.c_str(), value) && std::isfinite(value) && value > 0;
}

// The editor's buttons: where each is kept, its caption (Windows-1250) and what a click does
// (none: the constructor connects it, as it needs the editor's own state).
struct TProfilButton {
    QPushButton *TFProfil::*Member;
    const char *Caption;
    void (*Click)(TFProfil &);
};
// The constructor creates the buttons from this table before anything else uses them, so a button
// that the layout rows name must have its line here.
const TProfilButton kProfilButtons[] = {
    {&TFProfil::NewButton, "Nový"_cz, [](TFProfil &p) { p.NewProfile(); }},
    {&TFProfil::DeleteButton, "Odstranit", [](TFProfil &p) { p.DeleteProfile(); }},
    {&TFProfil::RenameButton, "Přejmenovat"_cz, [](TFProfil &p) { p.RenameProfile(); }},
    {&TFProfil::CopyButton, "Kopírovat"_cz, [](TFProfil &p) { p.CopyProfile(); }},
    {&TFProfil::MarkButton, "Označit příkaz"_cz, [](TFProfil &p) { p.MarkCommand(true); }},
    {&TFProfil::UnmarkButton, "Zrušit příkaz"_cz, [](TFProfil &p) { p.MarkCommand(false); }},
    {&TFProfil::StyleButton, "Ostylovat", nullptr},
    {&TFProfil::CopyVariantButton, "Kopíruj variantu"_cz, [](TFProfil &p) { p.CopyVariant(); }},
    {&TFProfil::CombineButton, "Button1", [](TFProfil &p) { p.CombineCells(); }},
    {&TFProfil::WriteButton, "Zapsat změny"_cz, [](TFProfil &p) { p.WriteChanges(); }},
    {&TFProfil::DiscardButton, "Zrušit změny"_cz, [](TFProfil &p) { p.DiscardChanges(); }},
    {&TFProfil::CloseButton, "Zavřít"_cz, [](TFProfil &p) { p.close(); }},
    {&TFProfil::PageBreakButton, "Nastavit page break", [](TFProfil &p) { p.SetPageBreak(true); }},
    {&TFProfil::NoPageBreakButton, "Zrušit page break"_cz, [](TFProfil &p) { p.SetPageBreak(false); }},
    {&TFProfil::FindButton, "Najít..."_cz, [](TFProfil &p) { p.Find(); }},
    {&TFProfil::FindNextButton, "Najít další"_cz, [](TFProfil &p) { p.FindNext(); }},
    {&TFProfil::ReferenceShowButton, "Zjisti", [](TFProfil &p) { p.ShowReference(); }},
    {&TFProfil::ReferenceStoreButton, "Ulož"_cz, [](TFProfil &p) { p.StoreReference(); }},
    {&TFProfil::PictureButton, "Vytvoř obrázek"_cz, [](TFProfil &p) { p.InsertPicture(); }},
    {&TFProfil::PageCountButton, "Vložit počet stránek"_cz, [](TFProfil &p) { p.InsertPageField("NP"); }},
    {&TFProfil::PageNumberButton, "Vložit číslo stránky"_cz, [](TFProfil &p) { p.InsertPageField("NPM2"); }},
    {&TFProfil::TagButton, "Oprav ObjTag", [](TFProfil &p) { p.FixObjectTag(); }},
    {&TFProfil::SizeShowButton, "Zjisti", [](TFProfil &p) { p.ShowPictureSize(); }},
    {&TFProfil::SizeStoreButton, "Ulož"_cz, [](TFProfil &p) { p.StorePictureSize(); }},
};

}  // namespace

bool ExtendTemplateCommand(TWPDocument &doc, int32_t cursor)
{
    // The character just typed stands before the cursor and the one it may join stands before
    // that. With a command at 4 to 8 and a letter typed at 9, the cursor is 10, and positions 9
    // and 8 are compared.
    if (cursor < 2)
        return false;
    const TLocationInRichText before = doc.GetLocation(cursor - 1), twoBefore = doc.GetLocation(cursor - 2);
    // A position equal to the paragraph's length is its break, which has no attribute to read.
    // Typing at the start of a paragraph therefore extends nothing.
    if (before.IsEmpty() || twoBefore.IsEmpty() || before.Position >= before.Paragraph->Length() ||
        twoBefore.Position >= twoBefore.Paragraph->Length())
        return false;
    TWPCharAttr &typed = before.Paragraph->Attrs[static_cast<size_t>(before.Position)];
    const TWPCharAttr &command = twoBefore.Paragraph->Attrs[static_cast<size_t>(twoBefore.Position)];
    // Only ordinary text directly after hidden text is changed; a letter that is hidden already
    // gives false, so the caller does not redraw.
    if (!(command.Style & afsHidden) || (typed.Style & afsHidden))
        return false;
    typed.Style |= afsHidden;
    return true;
}

// ---- name prompt

TFProfilDotaz::TFProfilDotaz(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(ToQString("Zadání jména profilu"_cz));
    Prompt = new QLabel;
    Prompt->setAlignment(Qt::AlignCenter);
    Edit = new QLineEdit;
    OkButton = new QPushButton(QStringLiteral("OK"));
    CancelButton = new QPushButton(ToQString("Zrušit"_cz));
    auto *grid = new QGridLayout(this);
    grid->addWidget(Prompt, 0, 0, 1, 3);
    grid->addWidget(Edit, 1, 0, 1, 3);
    grid->addWidget(OkButton, 2, 1);
    grid->addWidget(CancelButton, 2, 2);
    grid->setColumnStretch(0, 1);
    OkButton->setDefault(true);
    connect(OkButton, &QPushButton::clicked, this, &TFProfilDotaz::Confirm);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

int TFProfilDotaz::Ask(QString &target)
{
    // The target is set just for the run of the dialog. Confirm writes it on OK, so after Cancel
    // the caller's string is unchanged.
    FTarget = &target;
    const int result = Dialogs().RunModal(*this);
    FTarget = nullptr;
    return result;
}

void TFProfilDotaz::Confirm()
{
    if (!FTarget)
        return;
    *FTarget = Edit->text();
    accept();
}

// ---- the editor

TFProfil::TFProfil(TQXReporter &reporter, QWidget *parent) : TToolWindow(parent), FReporter(reporter)
{
    setWindowTitle(ToQString("Správa profilů - ADMIN MODE"_cz));
    for (const TProfilButton &b : kProfilButtons) {
        QPushButton *button = this->*b.Member = new QPushButton(ToQString(b.Caption));
        if (b.Click)
            connect(button, &QPushButton::clicked, this, [this, click = b.Click] { click(*this); });
    }
    Profiles = new QComboBox;
    Profiles->setMinimumWidth(220);
    ProfilePicture = new QLabel;
    ProfilePicture->setFixedWidth(90);
    auto *profiles = new QGroupBox(QStringLiteral("Profily"));
    auto *profileRow = new QHBoxLayout(profiles);
    profileRow->addWidget(Profiles, 1);
    for (QWidget *w : std::initializer_list<QWidget *>{ProfilePicture, NewButton, DeleteButton, RenameButton, CopyButton})
        profileRow->addWidget(w);
    CombineButton->setToolTip(ToQString("Sloučit označené buňky tabulky"_cz));
    ShowCommands = new QCheckBox(QStringLiteral("Show commands"));
    ShowGridlines = new QCheckBox(QStringLiteral("Show gridlines"));
    auto *top = new QHBoxLayout;
    top->addWidget(profiles, 1);
    for (QWidget *w : std::initializer_list<QWidget *>{MarkButton, UnmarkButton, StyleButton, CopyVariantButton,
                                                       CombineButton, ShowCommands, ShowGridlines})
        top->addWidget(w);

    Tree = new TQXTreeView;
    Tree->setHeaderHidden(true);
    Tree->setContextMenuPolicy(Qt::CustomContextMenu);
    Tree->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    Editor = new TQXRichText;
    Editor->setObjectName(QStringLiteral("QXRichText1"));
    Editor->Text().SetDefaultFont("Arial", 9);
    // Disabled until ChooseNode shows a variant; the editing commands test this state before they
    // touch the document.
    Editor->setEnabled(false);
    // the commands are the administrator's to edit: shown, not protected
    TWPHiddenTextAttr commands = Editor->GetHiddenTextAttr();
    commands.Background = kHiddenTextBackground;
    Editor->SetHiddenTextAttr(commands);
    Styles = new QListWidget;
    Styles->setMaximumWidth(200);
    auto *splitter = new QSplitter;
    splitter->addWidget(Tree);
    splitter->addWidget(TWPRuler::TextWithRuler(Editor, splitter));
    splitter->addWidget(Styles);
    splitter->setStretchFactor(1, 1);

    auto *bottom = new QGridLayout;
    int column = 0;
    for (QPushButton *b : {WriteButton, DiscardButton, CloseButton, PageBreakButton, NoPageBreakButton, FindButton,
                           FindNextButton})
        bottom->addWidget(b, 0, column++);
    Reference = new QLineEdit;
    PictureHeight = new QLineEdit(QStringLiteral("1.0"));
    PictureWidth = new QLineEdit(QStringLiteral("1.0"));
    for (QLineEdit *e : {PictureHeight, PictureWidth})
        e->setMaximumWidth(70);
    auto *pictures = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{
             new QLabel(ToQString("Reference u obrázku:"_cz)), Reference, ReferenceShowButton, ReferenceStoreButton,
             PictureButton, PageCountButton, PageNumberButton, TagButton, new QLabel(ToQString("Rozměry obrázku:"_cz)),
             PictureHeight, PictureWidth, SizeShowButton, SizeStoreButton})
        pictures->addWidget(w, w == Reference ? 1 : 0);
    Status = new QLabel;
    Status->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(splitter, 1);
    layout->addLayout(bottom);
    layout->addLayout(pictures);
    layout->addWidget(Status);
    resize(1280, 760);

    NewButton->setEnabled(true);
    for (QPushButton *b : {RenameButton, DeleteButton, CopyButton})
        b->setEnabled(false);
    ClearModified();

    // activated is sent for a choice by the user and not for setCurrentIndex, so SelectProfile can
    // set the index without calling itself.
    connect(Profiles, &QComboBox::activated, this, [this](int index) { SelectProfile(Profiles->itemData(index).toInt()); });
    // Changes of the current node made by code reach ChooseNode too, unless the tree's signals are
    // blocked; the methods that add or remove nodes depend on this.
    connect(Tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) { ChooseNode(node); });
    Tree->OnEdited = [this](TQXTreeView *, QTreeWidgetItem *node, QString &text) {
        // the node keeps the caption the rename leaves (a template's with its variant)
        AcceptRename(node, text);
        text = node->text(0);
    };
    connect(Tree, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        ContextMenu(Tree->itemAt(at))->popup(Tree->viewport()->mapToGlobal(at));
    });
    connect(Editor, &QTextEdit::textChanged, this, &TFProfil::TextChanged);
    const auto viewOption = [this](QCheckBox *box, uint32_t option) {
        connect(box, &QCheckBox::toggled, this, [this, option](bool on) {
            const uint32_t options = Editor->GetViewOptions();
            // showing the commands or not is no edit of the text
            const bool ready = FReady;
            FReady = false;
            Editor->SetViewOptions(on ? options | option : options & ~option);
            FReady = ready;
        });
        // The box starts unchecked and is already connected, so checking it also applies the view
        // option.
        box->setChecked(true);
    };
    viewOption(ShowCommands, wpShowInvisibleText);
    viewOption(ShowGridlines, wpShowGridlines);
    connect(StyleButton, &QPushButton::clicked, this, [this] {
        if (!Editor->isEnabled())
            return;
        Editor->ApplyCurParStyle2UnstyledPars();
        SetModified();
        QXMessageBox("Hotovo", "Zpráva"_cz, MB_OK | MB_ICONINFORMATION);
    });
    connect(Styles, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        if (!Editor->isEnabled())
            return;
        Editor->ApplyStyleToCurPar(FromQString(item->text()));
        QTextCursor c = Editor->textCursor();
        // Moves on to the next paragraph, so repeated clicks style one paragraph after another.
        if (c.movePosition(QTextCursor::NextBlock))
            Editor->setTextCursor(c);
        Editor->setFocus();
        SetModified();
    });

#ifndef NDEBUG
    // a developer's switch: the shipped catalogue read afresh, without the user's part
    if (os::IsRegularFile(os::ProgramDataDir() + "/NacitatCerstveSablony.dbgParam")) {
        // With this off, WriteChanges leaves out its second save, as the catalogue then lacks the
        // user's part.
        FWithUserPart = false;
        FReporter.DeleteProfiles();
        try {
            FReporter.InitProfiles(true, false);
        } catch (const std::exception &e) {
            QXMessageBox(e.what(), "Chyba", MB_OK | MB_ICONERROR);
        }
    }
#endif
    Rebuild();
    if (auto *collection = TQXRichText::GlobalStyleCollection)
        for (int32_t i = 0; i < collection->Count(); ++i)
            Styles->addItem(ToQString(collection->Items(i)->Name));
    // Shares the search text with the find dialog; the destructor withdraws the pointer, since it
    // aims into this window.
    TFVyhledat::ProfileSearchText = &FSearchText;
}

TFProfil::~TFProfil()
{
    // a caption editor still open commits as the tree goes, after this window is gone
    Tree->OnEdited = nullptr;
    TQXReporter::DestroyProfilesSelItem(FTable);
    if (TFVyhledat::ProfileSearchText == &FSearchText)
        TFVyhledat::ProfileSearchText = nullptr;
    // Lets the menu command create a new window next time instead of showing a deleted one.
    if (WProfil == this)
        WProfil = nullptr;
}

// Null while the reporter has no catalogue, so callers test it. The reporter owns it, so the
// pointer must not be kept across DeleteProfiles.
TSouborProfilu *TFProfil::Catalogue() const { return FReporter.Catalogue.get(); }

// There is no separate flag: SetModified and ClearModified switch the two buttons, and closeEvent
// asks here.
bool TFProfil::Modified() const { return WriteButton->isEnabled(); }

void TFProfil::SetModified()
{
    WriteButton->setEnabled(true);
    DiscardButton->setEnabled(true);
}

void TFProfil::ClearModified()
{
    WriteButton->setEnabled(false);
    DiscardButton->setEnabled(false);
}

void TFProfil::Rebuild()
{
    // The order matters: SelectProfile looks the profile up in the table and paints the tree, so
    // both must be filled first.
    FReady = false;
    FillProfileSelection();
    FillTree();
    const bool any = FTable && FTable[0].id != SEL_TABLE_END;
    SelectProfile(any ? FTable[0].id : -1);
    FReady = true;
}

void TFProfil::FillProfileSelection()
{
    TQXReporter::DestroyProfilesSelItem(FTable);
    FTable = FReporter.CreateProfilesSelItem();
    const QSignalBlocker quiet(Profiles);
    Profiles->clear();
    // Items are added in table order, so a combo index is also an index into FTable, as
    // CurrentProfile assumes.
    for (const SelItem *s = FTable; s->id != SEL_TABLE_END; ++s)
        Profiles->addItem(ToQString(TQXString(s->text)), s->id);
    Profiles->setCurrentIndex(-1);
    FCurrent = -1;
}

void TFProfil::FillTree()
{
    // Clearing would otherwise report a new current node and run ChooseNode in the middle of the
    // rebuild.
    const QSignalBlocker quiet(Tree);
    Tree->clear();
    // The nodes are going, so no variant counts as shown and a later store writes nothing over the
    // catalogue.
    FShown = -1;
    Editor->setEnabled(false);
    const TSouborProfilu *c = Catalogue();
    if (!c)
        return;
    std::vector<const TSablona *> templates;
    for (const TSablona &t : c->sablony.Items())
        templates.push_back(&t);
    // Ordered by id, so a rename does not move a template in the tree. Variants are sorted
    // likewise.
    std::sort(templates.begin(), templates.end(), [](const TSablona *a, const TSablona *b) { return a->id < b->id; });
    for (const TSablona *t : templates) {
        auto *node = new QTreeWidgetItem(Tree);
        node->setData(0, Qt::UserRole, pnTemplate);
        node->setData(0, ProfilIdRole, t->id);
        SetNodeCaption(node, FromAnsi(t->jmeno));
    }
    std::vector<const TVariantaSablony *> variants;
    for (const TVariantaSablony &v : c->varianty.Items())
        variants.push_back(&v);
    std::sort(variants.begin(), variants.end(),
              [](const TVariantaSablony *a, const TVariantaSablony *b) { return a->id < b->id; });
    for (const TVariantaSablony *v : variants) {
        // Templates were added first so that parents can be found; a variant whose template is not
        // in the catalogue gets no node.
        QTreeWidgetItem *parent = TemplateNode(v->idSablony);
        if (!parent)
            continue;
        auto *node = new QTreeWidgetItem(parent);
        // A variant's caption is its bare name and may be edited at any time. A template's caption
        // can carry its variant, so templates get this flag just for a single rename.
        node->setFlags(node->flags() | Qt::ItemIsEditable);
        node->setData(0, Qt::UserRole, pnVariant);
        node->setData(0, ProfilIdRole, v->id);
        SetNodeCaption(node, FromAnsi(v->jmeno));
        SetNodeImage(node, v->uzivatelska ? 1 : 3);
    }
}

QTreeWidgetItem *TFProfil::TemplateNode(int32_t templateId) const
{
    for (int i = 0; i < Tree->topLevelItemCount(); ++i)
        if (Tree->topLevelItem(i)->data(0, ProfilIdRole).toInt() == templateId)
            return Tree->topLevelItem(i);
    return nullptr;
}

QTreeWidgetItem *TFProfil::VariantNode(int32_t variantId) const
{
    // The node type is compared as well, because a template and a variant may have the same id.
    for (QTreeWidgetItemIterator it(Tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == pnVariant && (*it)->data(0, ProfilIdRole).toInt() == variantId)
            return *it;
    return nullptr;
}

int32_t TFProfil::CurrentProfile() const
{
    return FTable && FCurrent >= 0 ? FTable[FCurrent].id : -1;
}

bool TFProfil::CurrentIsSystem() const { return ProfilePicture->property("system").toBool(); }

QString TFProfil::TemplateCaption(int32_t templateId) const
{
    const TSouborProfilu *c = Catalogue();
    const TSablona *t = c ? c->sablony[templateId] : nullptr;
    if (!t)
        return QString();
    // Without a profile or a valid choice the caption is the template's name alone; otherwise
    // template Byt with variant A reads Byt (A).
    const TProfil *p = c->profily[CurrentProfile()];
    const TVariantaSablony *v = p ? c->varianty[p->Choice(templateId)] : nullptr;
    return v ? FromAnsi(t->jmeno) + QStringLiteral(" (") + FromAnsi(v->jmeno) + QLatin1Char(')') : FromAnsi(t->jmeno);
}

void TFProfil::ShowProfileVariants(int32_t profileId)
{
    const TSouborProfilu *c = Catalogue();
    const TProfil *p = c ? c->profily[profileId] : nullptr;
    const QSignalBlocker quiet(Tree);
    for (int i = 0; i < Tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *t = Tree->topLevelItem(i);
        const int32_t templateId = t->data(0, ProfilIdRole).toInt();
        // -1 matches no variant, so without a profile each node is drawn as not chosen.
        const int32_t chosen = p ? p->Choice(templateId) : -1;
        for (int k = 0; k < t->childCount(); ++k) {
            QTreeWidgetItem *node = t->child(k);
            const TVariantaSablony *v = c->varianty[node->data(0, ProfilIdRole).toInt()];
            const bool system = v && !v->uzivatelska;
            const bool used = v && v->id == chosen;
            SetNodeImage(node, used ? (system ? 4 : 2) : (system ? 3 : 1));
        }
        SetNodeCaption(t, TemplateCaption(templateId));
    }
}

void TFProfil::SelectProfile(int32_t profileId)
{
    TSouborProfilu *c = Catalogue();
    int index = -1;
    // The id is sought in FTable, so after adding, renaming or deleting a profile
    // FillProfileSelection must run before this.
    for (int i = 0; FTable && FTable[i].id != SEL_TABLE_END; ++i)
        if (FTable[i].id == profileId)
            index = i;
    // An unknown id ends in the same state as -1: nothing selected, the three profile buttons off,
    // the tree without choices.
    if (profileId == -1 || !c || index < 0) {
        Profiles->setCurrentIndex(-1);
        FCurrent = -1;
        for (QPushButton *b : {RenameButton, DeleteButton, CopyButton})
            b->setEnabled(false);
        ProfilePicture->clear();
        ProfilePicture->setProperty("system", false);
        ShowProfileVariants(-1);
        return;
    }
    FReporter.SetIdProfilu(profileId);
    FCurrent = index;
    Profiles->setCurrentIndex(index);
    ShowProfileVariants(profileId);
    for (QPushButton *b : {RenameButton, DeleteButton, CopyButton})
        b->setEnabled(true);
    // the catalogue's record tells the part, not the table's flag
    const TProfil *p = c->profily[profileId];
    const bool system = p && !p->uzivatelsky;
    ProfilePicture->setProperty("system", system);
    ProfilePicture->setText(ToQString(system ? "Systémový"_cz : "Uživatelský"_cz));
    ProfilePicture->setStyleSheet(system ? QStringLiteral("color: #3c5aaa; font-weight: bold")
                                         : QStringLiteral("color: #008c3c; font-weight: bold"));
}

// ---- profile commands

void TFProfil::NewProfile()
{
    TSouborProfilu *c = Catalogue();
    if (!c)
        return;
    QString name;
    TFProfilDotaz prompt(this);
    prompt.Prompt->setText(ToQString("Zadejte jméno nového profilu:"_cz));
    // The profile is added inside the condition, after the prompt was confirmed; a refusal by the
    // catalogue leaves view and modified state as they were.
    if (prompt.Ask(name) != QDialog::Accepted || !c->pridejProfil(ToAnsi(name), true))
        return;
    FillProfileSelection();
    // Texts in the table carry one character before the name, here a space; the other profile
    // commands cut it off with mid(1).
    const int index = Profiles->findText(QLatin1Char(' ') + name);
    SelectProfile(index >= 0 ? Profiles->itemData(index).toInt() : -1);
    SetModified();
}

void TFProfil::RenameProfile()
{
    TSouborProfilu *c = Catalogue();
    const int32_t id = CurrentProfile();
    if (!c || id == -1)
        return;
    const QString old = Profiles->itemText(FCurrent).mid(1);
    QString name;
    TFProfilDotaz prompt(this);
    prompt.Prompt->setText(ToQString("Zadejte nové jméno pro profil '"_cz) + old + QStringLiteral("':"));
    if (prompt.Ask(name) != QDialog::Accepted || !c->prejmenujProfil(id, ToAnsi(name)))
        return;
    FillProfileSelection();  // the table follows the names
    SelectProfile(id);
    SetModified();
}

void TFProfil::CopyProfile()
{
    TSouborProfilu *c = Catalogue();
    const int32_t id = CurrentProfile();
    if (!c || id == -1)
        return;
    const QString old = Profiles->itemText(FCurrent).mid(1);
    QString name;
    TFProfilDotaz prompt(this);
    prompt.Prompt->setText(ToQString("Zadejte jméno pro kopii profilu '"_cz) + old + QStringLiteral("':"));
    if (prompt.Ask(name) != QDialog::Accepted || !c->kopirujProfil(id, ToAnsi(name), true))
        return;
    FillProfileSelection();
    // The call above does not give the id of the copy, so it is looked up by its name in the
    // catalogue.
    const TProfil *copy = c->profily.getProfilByName(ToAnsi(name));
    SelectProfile(copy ? copy->id : -1);
    SetModified();
}

void TFProfil::DeleteProfile()
{
    TSouborProfilu *c = Catalogue();
    const int32_t id = CurrentProfile();
    if (!c || id == -1)
        return;
    const QString name = Profiles->itemText(FCurrent).mid(1);
    const QString text = ToQString("Chcete skutečně odstranit profil '"_cz) + name + QStringLiteral("'?");
    // Evaluated left to right: the profile is deleted only after the user has answered OK.
    if (QXMessageBox(FromQString(text), "Dotaz", MB_OKCANCEL | MB_ICONQUESTION) != IDOK || !c->smazProfil(id))
        return;
    FillProfileSelection();
    // After the last profile is gone the table starts with its end mark, and -1 clears the
    // selection.
    SelectProfile(FTable[0].id != SEL_TABLE_END ? FTable[0].id : -1);
    SetModified();
}

// ---- tree

int32_t TFProfil::MenuTemplate() const
{
    if (!FMenuNode)
        return -1;
    // The tree has two levels, so a node with a parent is a variant and its parent the template.
    const QTreeWidgetItem *t = FMenuNode->parent() ? FMenuNode->parent() : FMenuNode;
    return t->data(0, ProfilIdRole).toInt();
}

QMenu *TFProfil::ContextMenu(QTreeWidgetItem *node)
{
    if (!FMenu) {
        FMenu = new QMenu(this);
        const struct {
            const char *Caption;
            void (TFProfil::*Run)();
        } items[] = {{"Nastavit variantu", &TFProfil::SetVariant}, {"Přejmenovat"_cz, &TFProfil::RenameNode},
                     {"Nová šablona"_cz, &TFProfil::NewTemplate},   {"Nová varianta"_cz, &TFProfil::NewVariant},
                     {"Odebrat šablonu"_cz, &TFProfil::RemoveTemplate}, {"Odebrat variantu", &TFProfil::RemoveVariant}};
        for (size_t i = 0; i < std::size(items); ++i)
            FMenuItems[i] = FMenu->addAction(ToQString(items[i].Caption), this, items[i].Run);
    }
    // The actions take no argument, so the node they work on is remembered here. Null means the
    // click was beside the nodes.
    FMenuNode = node;
    // Makes the node current, which also loads a variant's text into the editor through
    // ChooseNode.
    if (node)
        Tree->setCurrentItem(node);
    const TSouborProfilu *c = Catalogue();
    // Same order as the items above: on empty space just the new template command is offered.
    bool show[6] = {false, false, !node, false, false, false};
    if (node && c && node->data(0, Qt::UserRole).toInt() == pnTemplate) {
        show[1] = show[2] = show[3] = true;
        // Hidden for the last template, so the catalogue keeps at least one.
        show[4] = c->sablony.Size() > 1;
    } else if (node && c) {
        const int32_t id = node->data(0, ProfilIdRole).toInt();
        const TVariantaSablony *v = c->varianty[id];
        const TProfil *p = c->profily[CurrentProfile()];
        show[1] = show[3] = true;
        show[0] = p && v && p->Choice(v->idSablony) != id;
        // A variant can be removed while it is not the only one and jeVariantaPouzita does not
        // report it as used, so no profile is left with a choice that is gone.
        show[5] = c->pocetVariant() != 1 && !c->jeVariantaPouzita(id);
    }
    for (int i = 0; i < 6; ++i)
        FMenuItems[i]->setVisible(show[i]);
    return FMenu;
}

void TFProfil::SetVariant()
{
    TSouborProfilu *c = Catalogue();
    TProfil *p = c ? c->profily[CurrentProfile()] : nullptr;
    const TVariantaSablony *v = c && FMenuNode ? c->varianty[FMenuNode->data(0, ProfilIdRole).toInt()] : nullptr;
    // Both the current profile and the clicked variant are needed; the choice is then stored in
    // the profile under the template's id.
    if (!p || !v)
        return;
    (*p)[v->idSablony] = v->id;
    ShowProfileVariants(p->id);
    SetModified();
}

void TFProfil::StartEdit(QTreeWidgetItem *node)
{
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    // A change of node runs ChooseNode, so the text shown before is stored ahead of the caption
    // editor opening.
    Tree->setCurrentItem(node);
    if (Tree->isVisible())
        Tree->editItem(node);
}

void TFProfil::RenameNode()
{
    TSouborProfilu *c = Catalogue();
    if (!FMenuNode || !c)
        return;
    if (FMenuNode->data(0, Qt::UserRole).toInt() == pnTemplate) {
        // the bare name to edit, once
        const TSablona *t = c->sablony[FMenuNode->data(0, ProfilIdRole).toInt()];
        if (!t)
            return;
        // AcceptRename takes this permission once; an edit of a template that did not start here
        // or in NewTemplate is put back.
        FAllowRename = true;
        const QSignalBlocker quiet(Tree);
        SetNodeCaption(FMenuNode, FromAnsi(t->jmeno));
    }
    StartEdit(FMenuNode);
}

void TFProfil::AcceptRename(QTreeWidgetItem *node, const QString &text)
{
    TSouborProfilu *c = Catalogue();
    if (!node || !c)
        return;
    const int32_t id = node->data(0, ProfilIdRole).toInt();
    const std::string name = ToAnsi(text);
    const QSignalBlocker quiet(Tree);
    if (node->data(0, Qt::UserRole).toInt() == pnTemplate) {
        // Takes back the editable flag StartEdit gave, so the caption with the variant in brackets
        // is not edited as a name.
        node->setFlags(node->flags() & ~Qt::ItemIsEditable);
        const bool allowed = FAllowRename;
        FAllowRename = false;
        TSablona *t = c->sablony[id];
        if (!t || !allowed || t->jmeno == name) {
            SetNodeCaption(node, TemplateCaption(id));
            return;
        }
        // A name that belongs to the template itself does not count as taken.
        const int32_t other = c->sablony.getIdForName(name);
        if (other >= 0 && other != id) {
            SetNodeCaption(node, TemplateCaption(id));  // another template's name is not taken over
            return;
        }
        // Held by value because the record is taken out of the list; if the list refuses the new
        // name, the original goes back in.
        const TSablona original = *t;
        TSablona renamed = original;
        renamed.jmeno = name;
        c->sablony.Remove(id);  // the list keeps the name order
        if (!c->sablony.Insert(renamed)) {
            c->sablony.Insert(original);
            SetNodeCaption(node, TemplateCaption(id));
            return;
        }
        SetNodeCaption(node, TemplateCaption(id));
        SetModified();
        return;
    }
    TVariantaSablony *v = c->varianty[id];
    if (!v)
        return;
    if (v->jmeno == name || c->varianty.existuje(v->idSablony, name)) {
        SetNodeCaption(node, FromAnsi(v->jmeno));  // another variant of the template has the name
        return;
    }
    TVariantaSablony renamed = *v;
    renamed.jmeno = name;
    // Read before the record is moved into the list, since the parent's caption is needed
    // afterwards.
    const int32_t templateId = renamed.idSablony;
    c->varianty.Remove(id);
    c->varianty.Insert(std::move(renamed));
    SetNodeCaption(node, text);
    if (QTreeWidgetItem *t = TemplateNode(templateId))
        SetNodeCaption(t, TemplateCaption(templateId));
    SetModified();
}

void TFProfil::NewTemplate()
{
    TSouborProfilu *c = Catalogue();
    if (!c)
        return;
    // The template is added without a name, which the caption editor opened at the end supplies.
    const int32_t id = c->pridejSablonu(std::string());
    if (id < 0)
        return;  // an unnamed template is there already
    QTreeWidgetItem *node;
    {
        // Blocked so that ChooseNode does not run on a node whose type and id are not yet set.
        const QSignalBlocker quiet(Tree);
        node = new QTreeWidgetItem(Tree);
        node->setData(0, Qt::UserRole, pnTemplate);
        node->setData(0, ProfilIdRole, id);
        SetNodeCaption(node, QString());
    }
    // Set before StartEdit, or AcceptRename would refuse the first name.
    FAllowRename = true;
    SetModified();
    StartEdit(node);
}

void TFProfil::NewVariant()
{
    TSouborProfilu *c = Catalogue();
    const int32_t templateId = MenuTemplate();
    // Called on a variant, it adds a sibling: MenuTemplate goes up to the template. With no node
    // it gives -1, which finds no parent.
    QTreeWidgetItem *parent = TemplateNode(templateId);
    if (!c || !parent)
        return;
    parent->setExpanded(true);
    int32_t id = -1;
    try {
        // Adding may throw; by then no node has been made and nothing marked as modified.
        id = c->pridejVariantu(std::string(), templateId, true);
    } catch (const std::exception &e) {
        QXMessageBox(e.what(), "Chyba", MB_OK | MB_ICONERROR);
        return;
    }
    QTreeWidgetItem *node;
    {
        const QSignalBlocker quiet(Tree);
        node = new QTreeWidgetItem(parent);
        node->setFlags(node->flags() | Qt::ItemIsEditable);
        node->setData(0, Qt::UserRole, pnVariant);
        node->setData(0, ProfilIdRole, id);
        SetNodeCaption(node, QString());
        SetNodeImage(node, 1);
    }
    // Outside the signal blocker: ChooseNode must load the empty variant first, so that the
    // margins below go into its document and not into the previous one.
    Tree->setCurrentItem(node);
    // a new variant's page: margins 2.5 cm, the right one 2 cm
    TWPPageSetup &page = Editor->Text().Doc().Page;
    // At 567 twips per centimetre, 2 cm is 1134 and 2.5 cm is 1417.5, stored as 1417.
    page.MarginRight = 1134;
    page.MarginLeft = page.MarginTop = page.MarginBottom = 1417;
    Editor->RefreshView();
    SetModified();
    StartEdit(node);
}

void TFProfil::RemoveTemplate()
{
    TSouborProfilu *c = Catalogue();
    QTreeWidgetItem *node = FMenuNode && !FMenuNode->parent() ? FMenuNode : nullptr;
    if (!c || !node || !c->odeberSablonu(node->data(0, ProfilIdRole).toInt()))
        return;
    const int i = Tree->indexOfTopLevelItem(node);
    QTreeWidgetItem *next = Tree->topLevelItem(i + 1) ? Tree->topLevelItem(i + 1) : Tree->topLevelItem(i - 1);
    // the shown variant went with its template
    if (FShown >= 0 && !c->varianty[FShown])
        FShown = -1;
    // Done while the old node still exists, and with FShown already cleared, so no text is stored
    // for a removed variant.
    Tree->setCurrentItem(next);
    // The menu remembers this node; forgetting it keeps a later command from using a deleted one.
    FMenuNode = nullptr;
    delete node;
    SetModified();
}

void TFProfil::RemoveVariant()
{
    TSouborProfilu *c = Catalogue();
    QTreeWidgetItem *node = FMenuNode && FMenuNode->parent() ? FMenuNode : nullptr;
    if (!c || !node || !c->odeberVariantu(node->data(0, ProfilIdRole).toInt()))
        return;
    // Otherwise the change of node below would try to store the editor's text under the removed
    // id.
    if (FShown == node->data(0, ProfilIdRole).toInt())
        FShown = -1;
    Tree->setCurrentItem(node->parent());
    FMenuNode = nullptr;
    delete node;
    SetModified();
}

void TFProfil::CopyVariant()
{
    TSouborProfilu *c = Catalogue();
    QTreeWidgetItem *source = Tree->currentItem();
    if (!c || !source || !source->parent())
        return;
    const TVariantaSablony *v = c->varianty[source->data(0, ProfilIdRole).toInt()];
    if (!v)
        return;
    // Id and text are copied out before the new variant is added, because the insertion may move
    // the records the pointer aims at.
    const int32_t templateId = v->idSablony;
    const std::optional<std::string> rtf = v->rtf;  // as last stored, without the edits since
    int32_t id = -1;
    try {
        id = c->pridejVariantu(std::string(), templateId, true);
    } catch (const std::exception &e) {
        QXMessageBox(e.what(), "Chyba", MB_OK | MB_ICONERROR);
        return;
    }
    // Filled in before StartEdit, which selects the node and so loads this text into the editor.
    c->varianty[id]->rtf = rtf;
    QTreeWidgetItem *node;
    {
        const QSignalBlocker quiet(Tree);
        node = new QTreeWidgetItem(source->parent());
        node->setFlags(node->flags() | Qt::ItemIsEditable);
        node->setData(0, Qt::UserRole, pnVariant);
        node->setData(0, ProfilIdRole, id);
        SetNodeCaption(node, QString());
        SetNodeImage(node, 1);
    }
    SetModified();
    StartEdit(node);
}

// ---- the variant's text

void TFProfil::StoreVariantText()
{
    TSouborProfilu *c = Catalogue();
    TVariantaSablony *v = c && FShown >= 0 ? c->varianty[FShown] : nullptr;
    if (!v)
        return;
    // What was typed has to be in the model first, since the RTF is written from the model and not
    // from the view.
    Editor->FlushEdits();
    v->rtf = WriteRtf(Editor->Text().Doc());
}

void TFProfil::LoadVariantText(const std::string &rtf)
{
    // The earlier state is put back, not simply true, because ChooseNode calls this with FReady
    // already off.
    const bool ready = FReady;
    FReady = false;
    Editor->Clear();
    TMemoryStream stream;
    stream.Write(rtf.data(), static_cast<int64_t>(rtf.size()));
    // Writing left the position at the end; reading must begin at the start.
    stream.Seek(0, TSeekOrigin::soBeginning);
    Editor->Text().LoadFromStream(stream);
    Editor->RefreshView();
    Editor->moveCursor(QTextCursor::Start);
    FReady = ready;
}

void TFProfil::ChooseNode(QTreeWidgetItem *node)
{
    FReady = false;
    StoreVariantText();  // edits stay with their variant
    // Cleared right after storing and before the editor is emptied; a store in between would save
    // an empty text under the old variant.
    FShown = -1;
    Editor->Clear();
    Status->clear();
    TSouborProfilu *c = Catalogue();
    const TVariantaSablony *v =
        c && node && node->data(0, Qt::UserRole).toInt() == pnVariant ? c->varianty[node->data(0, ProfilIdRole).toInt()] : nullptr;
    Editor->setEnabled(v != nullptr);
    if (v) {
        Status->setText(ToQString("Upravovaná šablona: "_cz) + node->parent()->text(0) + QStringLiteral(" - ") +
                        node->text(0));
        // A variant without stored text opens as an empty document.
        LoadVariantText(v->rtf.value_or(std::string()));
        FShown = v->id;
        Editor->setReadOnly(false);
    }
    FReady = true;
}

void TFProfil::TextChanged()
{
    // Changes made by code, those from the refresh below, and changes with no variant shown do not
    // count.
    if (!FReady || FExtending || FShown < 0)
        return;
    // only a paragraph holding a command can be extended: the others are typed as they are
    const QVariant source = Editor->textCursor().block().blockFormat().property(WPSourceParProperty);
    // The block property gives the index of the model paragraph behind the cursor's block; it is
    // checked against the paragraph count before use.
    const TWPDocument &doc = Editor->Text().Doc();
    const bool commands = source.isValid() && source.toInt() >= 0 && source.toInt() < doc.CountParagraphs() &&
                          std::any_of(doc.Par(source.toInt())->Attrs.begin(), doc.Par(source.toInt())->Attrs.end(),
                                      [](const TWPCharAttr &a) { return (a.Style & afsHidden) != 0; });
    if (!commands) {
        SetModified();
        return;
    }
    // RefreshView rewrites the view and so can report changes again; this flag stops the
    // recursion.
    FExtending = true;
    Editor->FlushEdits();
    int32_t start = 0, length = 0;
    Editor->GetModelSelection(start, length);
    // Only with a bare cursor, which then stands directly after the typed character.
    if (length == 0 && ExtendTemplateCommand(Editor->Text().Doc(), start))
        Editor->RefreshView();
    FExtending = false;
    SetModified();
}

void TFProfil::MarkCommand(bool on)
{
    if (!Editor->isEnabled())
        return;
    // Pending typing goes to the model first, so that the selection's positions fit the text they
    // are applied to.
    Editor->FlushEdits();
    int32_t start = 0, length = 0;
    Editor->GetModelSelection(start, length);
    TWPDocument &doc = Editor->Text().Doc();
    for (int32_t pos = start; pos < start + length; ++pos) {
        const TLocationInRichText at = doc.GetLocation(pos);
        // Paragraph breaks within the selection have no attribute and are skipped.
        if (at.IsEmpty() || at.Position >= at.Paragraph->Length())
            continue;
        uint16_t &style = at.Paragraph->Attrs[static_cast<size_t>(at.Position)].Style;
        style = on ? style | afsHidden : style & ~afsHidden;
    }
    FExtending = true;
    Editor->RefreshView();
    FExtending = false;
    Editor->setFocus();
    // An empty selection changes nothing and leaves the modified state alone.
    if (length > 0)
        SetModified();
}

void TFProfil::SetPageBreak(bool on)
{
    TWPParagraph *p = Editor->isEnabled() ? Editor->GetActivePar() : nullptr;
    if (!p)
        return;
    p->Props.Flags = on ? p->Props.Flags | paprPageBreakBefore : p->Props.Flags & ~paprPageBreakBefore;
    Editor->RefreshView();
    SetModified();
}

void TFProfil::InsertPageField(const char *name)
{
    if (!Editor->isEnabled() || Editor->isReadOnly())
        return;
    Editor->FlushEdits();
    int32_t start = 0, length = 0;
    Editor->GetModelSelection(start, length);
    // Only the start of the selection is used as the place of the field.
    Editor->Text().SetCPPosition(start);
    Editor->Text().InputTextFieldName(name);
    Editor->RefreshView();
    SetModified();
}

void TFProfil::InsertPicture()
{
    if (!Editor->isEnabled() || Editor->isReadOnly())
        return;
    Editor->FlushEdits();
    int32_t start = 0, length = 0;
    Editor->GetModelSelection(start, length);
    TWPDocument &doc = Editor->Text().Doc();
    // The picture's character takes the attributes of the character it is put before, or the
    // default font at a paragraph's end.
    TWPCharAttr attr = Editor->Text().GetDefaultFont();
    const TLocationInRichText at = doc.GetLocation(start);
    if (!at.IsEmpty() && at.Position < at.Paragraph->Length())
        attr = at.Paragraph->Attrs[static_cast<size_t>(at.Position)];
    // Inside a command or a field the copied flags would make the picture part of it, so they are
    // cleared and the object flag is set.
    attr.Style = static_cast<uint16_t>((attr.Style & ~(afsHidden | afsFieldStart | afsFieldEnd)) | afsIsObject);
    // Ref is the key of the picture in the document's objects; SelectedObject finds it the same
    // way.
    attr.Ref = doc.AddObject(PlaceholderPicture());
    doc.InsertText(start, std::string(1, WPObjectChar), attr);
    FExtending = true;
    Editor->RefreshView();
    FExtending = false;
    SetModified();
}

TWPObject *TFProfil::SelectedObject()
{
    if (!Editor->isEnabled())
        return nullptr;
    int32_t start = 0, length = 0;
    Editor->GetModelSelection(start, length);
    // A bare cursor before the object or a selection of exactly that one character is accepted.
    if (length > 1)
        return nullptr;
    TWPDocument &doc = Editor->Text().Doc();
    const TLocationInRichText at = doc.GetLocation(start);
    if (at.IsEmpty() || at.Position >= at.Paragraph->Length())
        return nullptr;
    const TWPCharAttr &a = at.Paragraph->Attrs[static_cast<size_t>(at.Position)];
    if (!(a.Style & afsIsObject))
        return nullptr;
    // The result points into the document's object table, so it must not be kept once the document
    // is changed or reloaded.
    const auto o = doc.Objects.find(a.Ref);
    return o == doc.Objects.end() ? nullptr : &o->second;
}

void TFProfil::StoreReference()
{
    TWPObject *o = SelectedObject();
    if (!o || o->Tag != PicturePlaceholderTag)
        return;
    // The range is printable ASCII without the space. Ten such characters go before the reference,
    // so abc is stored with 13 characters, and ShowReference cuts the same ten off.
    std::uniform_int_distribution<int> code(33, 125);
    std::string prefix;
    for (int i = 0; i < 10; ++i)
        prefix += static_cast<char>(code(ReferenceRandom()));
    o->Name = prefix + ToAnsi(Reference->text());
    SetModified();
}

void TFProfil::ShowReference()
{
    const TWPObject *o = SelectedObject();
    if (!o || o->Tag != PicturePlaceholderTag)
        return;
    // A name of ten characters or fewer has no full prefix with a text behind it and is shown
    // whole.
    Reference->setText(FromAnsi(o->Name.size() > 10 ? o->Name.substr(10) : o->Name));
}

void TFProfil::ShowPictureSize()
{
    const TWPObject *o = SelectedObject();
    if (!o || o->Tag != PicturePlaceholderTag)
        return;
    PictureHeight->setText(ToQString(FormatFloat(static_cast<double>(o->Height) / kTwipsPerCm, 2, false)));
    PictureWidth->setText(ToQString(FormatFloat(static_cast<double>(o->Width) / kTwipsPerCm, 2, false)));
}

void TFProfil::StorePictureSize()
{
    double height = 0, width = 0;
    // Both fields are read before the object is looked for, so a bad entry changes neither
    // dimension.
    if (!ReadCentimetres(PictureHeight->text(), height) || !ReadCentimetres(PictureWidth->text(), width)) {
        QXMessageBox("Chybně zadané rozměry obrázku"_cz, "Chyba", MB_OK | MB_ICONERROR);
        return;
    }
    TWPObject *o = SelectedObject();
    if (!o)
        return;
    // lround takes the nearest twip: 1.5 cm is 850.5 and becomes 851.
    o->Height = static_cast<int32_t>(std::lround(height * kTwipsPerCm));
    o->Width = static_cast<int32_t>(std::lround(width * kTwipsPerCm));
    FExtending = true;
    Editor->RefreshView();  // keeps the selection
    FExtending = false;
    SetModified();
}

void TFProfil::FixObjectTag()
{
    if (TWPObject *o = SelectedObject()) {
        // This tag is what the reference commands and the size display require of an object.
        o->Tag = PicturePlaceholderTag;
        SetModified();
    }
}

void TFProfil::CombineCells()
{
    if (!Editor->isEnabled())
        return;
    int firstRow = 0, rows = 0, firstColumn = 0, columns = 0;
    // Qt sets all four numbers to -1 when no table cells are selected.
    Editor->textCursor().selectedTableCells(&firstRow, &rows, &firstColumn, &columns);
    if (firstRow < 0 || columns < 2)
        return;
    Editor->FlushEdits();
    // The block at the start of the selection leads to the model paragraph that TableCombineCells
    // is given; a negative result means nothing was combined.
    const QTextBlock block = Editor->document()->findBlock(Editor->textCursor().selectionStart());
    const QVariant par = block.blockFormat().property(WPSourceParProperty);
    if (!par.isValid() || TableCombineCells(Editor->Text().Doc(), par.toInt(), firstRow, rows, firstColumn, columns) < 0)
        return;
    FExtending = true;
    Editor->RefreshView();
    FExtending = false;
    Editor->setFocus();
    SetModified();
}

// ---- search

void TFProfil::SelectModelRange(int32_t start, int32_t length)
{
    // the view may leave hidden text out: the first shown position at or after a body position
    const auto viewPosition = [this](int32_t model) {
        QTextCursor c = Editor->textCursor();
        int lo = 0, hi = Editor->document()->characterCount() - 1;
        // A binary search: each step puts the cursor on the middle position and asks which body
        // position that is. About ten steps do for a thousand characters. It relies on body
        // positions not falling as view positions rise.
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            c.setPosition(mid);
            Editor->setTextCursor(c);
            int32_t at = 0, none = 0;
            Editor->GetModelSelection(at, none);
            if (at < model)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    };
    // The search moves the visible cursor, so both ends are found before the real selection is
    // set.
    const int from = viewPosition(start), to = viewPosition(start + length);
    QTextCursor c = Editor->textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    Editor->setTextCursor(c);
}

void TFProfil::Find()
{
    auto *dialog = new TFVyhledat(this);
    bool accepted = false;
    connect(dialog, &QDialog::accepted, this, [&accepted] { accepted = true; });
    Dialogs().RunModal(*dialog);
    if (!accepted)
        return;
    // The search starts at the cursor of the shown variant, or else at the first variant of the
    // first template.
    if (FShown >= 0) {
        int32_t start = 0, length = 0;
        Editor->GetModelSelection(start, length);
        FSearchVariant = FShown;
        FSearchPos = start;
    } else {
        const QTreeWidgetItem *first = Tree->topLevelItem(0);
        FSearchVariant = first && first->childCount() ? first->child(0)->data(0, ProfilIdRole).toInt() : -1;
        FSearchPos = 0;
    }
    FindNext();
}

void TFProfil::FindNext()
{
    TSouborProfilu *c = Catalogue();
    if (!c || FSearchVariant < 0 || FSearchText.isEmpty())
        return;
    // The search reads the stored RTF, so the text on show is stored first and its latest edits
    // are found.
    StoreVariantText();
    while (FSearchVariant >= 0) {
        const TVariantaSablony *v = c->varianty[FSearchVariant];
        QTreeWidgetItem *node = VariantNode(FSearchVariant);
        if (!v || !node)
            break;
        // Each variant is read into a document of its own, so the editor changes only when there
        // is a hit.
        TWPDocument hidden;
        ReadRtf(v->rtf.value_or(std::string()), hidden);
        const int hit = PlainText(hidden).indexOf(FSearchText, FSearchPos, Qt::CaseInsensitive);
        if (hit >= 0) {
            if (FShown != FSearchVariant) {
                QApplication::beep();
                // Runs ChooseNode, so the hit's text is in the editor before the range is
                // selected.
                Tree->setCurrentItem(node);
            }
            SelectModelRange(hit, static_cast<int32_t>(FSearchText.size()));
            // The next search goes on behind the hit: 5 letters found at 40 continue at 45.
            FSearchPos = hit + static_cast<int32_t>(FSearchText.size());
            Editor->setFocus();
            return;
        }
        // on with the next variant of the template, then with the next template's first
        QTreeWidgetItem *parent = node->parent();
        const int i = parent->indexOfChild(node);
        QTreeWidgetItem *next = parent->child(i + 1);
        if (!next) {
            QTreeWidgetItem *t = Tree->topLevelItem(Tree->indexOfTopLevelItem(parent) + 1);
            next = t && t->childCount() ? t->child(0) : nullptr;
        }
        FSearchVariant = next ? next->data(0, ProfilIdRole).toInt() : -1;
        FSearchPos = 0;
    }
    // From here FindNext does nothing until Find sets a new start.
    FSearchVariant = -1;
    QXMessageBox("Hledaný text nebyl nalezen."_cz, "Informace", MB_OK | MB_ICONINFORMATION);
}

// ---- writing and discarding

void TFProfil::WriteChanges()
{
    if (!Catalogue())
        return;
    // The latest typing is not in the catalogue until it is stored, so this comes before saving.
    StoreVariantText();
    try {
        // the user's profiles made here are written too, or they would be gone at the next start
        FReporter.SaveProfiles(true);
        if (FWithUserPart)
            FReporter.SaveProfiles(false);
    } catch (const std::exception &e) {
        QXMessageBox(TQXString("Katalog výstupních šablon nelze uložit: "_cz) + e.what(), "Chyba", MB_OK | MB_ICONERROR);
        return;  // the button stays: nothing is lost
    }
    ClearModified();
    FReporter.Clear();
}

void TFProfil::DiscardChanges()
{
    FReady = false;
    // With no shown variant the edits in the editor are not stored back when the current node
    // changes.
    FShown = -1;
    Editor->Clear();
    // The catalogue is read again without the user's part, so WriteChanges must not save that part
    // from it.
    FWithUserPart = false;
    FReporter.DeleteProfiles();
    try {
        FReporter.InitProfiles(true, false);
    } catch (const std::exception &e) {
        QXMessageBox(e.what(), "Chyba", MB_OK | MB_ICONERROR);
    }
    {
        const QSignalBlocker quiet(Tree);
        Tree->clear();
    }
    Rebuild();
    ClearModified();
}

void TFProfil::closeEvent(QCloseEvent *event)
{
    // Answering no closes the window without writing; the changes already made in the catalogue in
    // memory are not undone here.
    if (Modified() &&
        QXMessageBox("Data Editoru profilů nejsou uloženy - Uložit?"_cz, "Upozornění - dotaz"_cz, MB_YESNO | MB_ICONQUESTION) ==
            IDYES) {
        WriteChanges();
        // the write failed and said so: closing now would lose the changes at the program's end
        if (Modified()) {
            event->ignore();
            return;
        }
    }
    TToolWindow::closeEvent(event);
}

void InstallProfileEditorCommands(TFMainWindow &w)
{
    w.SetHandler(QStringLiteral("EditProfileClick"), [&w] {
        // One window serves all calls: the pointer is cleared by the destructor, and then the next
        // click builds a new one.
        if (!WProfil) {
            WProfil = new TFProfil(w.QXReporter1(), &w);
            WProfil->Register();
        }
        WProfil->ShowWindow();
    });
}
