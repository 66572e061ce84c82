/*
 * Edits the picture held in FShown and keeps earlier states as full copies for undo and redo.
 * Handlers that change pixels store a snapshot, change FShown and pass it to the scroll box
 * through Refresh; the moves of one slider share a single snapshot. Signs float over the picture
 * as annotations and become pixels when the user returns to the first tab. The view reports
 * selections and clicks back, and its cursor id tells which painting tool is active. Loading,
 * saving and the Ok and cancel buttons are driven by the window that hosts the frame.
 */
#include "MFotoEditorFrame.h"

#include "Cp1250.h"
#include "PhotoSlot.h"
#include "PictureLimits.h"
#include "QXException.h"
#include "QXFiles.h"
#include "QXImage.h"
#include "QXImageScrollBox.h"
#include "QXImageScrollModel.h"
#include "QXMessageSink.h"
#include "QXPictureModel.h"
#include "QXQt.h"
#include "AtomicFile.h"
#include "System.h"

#include <QStyle>
#include <QApplication>
#include <QStyle>
#include <QBuffer>
#include <QButtonGroup>
#include <QClipboard>
#include <QCursor>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace
{

// The position is the number AddSign receives and also the place in the grid of four columns:
// index 4, "Sipka02LB", starts the second row. A button shows the file ending in "s.bmp", the
// picture receives the one ending in ".bmp".
const char *const kSignNames[20] = {"Sipka01LB", "Sipka01LT", "Sipka01RT", "Sipka01RB", "Sipka02LB",
                                    "Sipka02LT", "Sipka02RT", "Sipka02RB", "Sipka11LB", "Sipka11LT",
                                    "Sipka11RT", "Sipka11RB", "Sipka12LB", "Sipka12LT", "Sipka12RT",
                                    "Sipka12RB", "Sipka03",   "Sipka13",   "Sipka23",   "Sipka33"};
// green, yellow, red, azure, black
const uint32_t kPenColours[5] = {Rgb(0, 255, 0), Rgb(255, 255, 0), Rgb(255, 0, 0), Rgb(0, 255, 255), Rgb(0, 0, 0)};
// Both glyph lists follow the order of kPenColours, because the position of the pressed button
// picks the pen: position 2 is red in all three.
const char *const kHiLiteGlyphs[5] = {"KRIZEKGREEEN", "KRIZEKyellow", "KRIZEKred", "KRIZEKazur", "KRIZEKblack"};
const char *const kFillGlyphs[5] = {"kyblikgreen", "kyblikyellow", "kyblikred", "kyblikazur", "kyblikblack"};

// These ids are also the tool state: the mouse handlers ask the view for its cursor id to decide
// between highlighting, filling and doing nothing.
constexpr int32_t crDefault = 0, crBucket = 20, crCross = 21;

// The path is put together without a separator after the program folder, so GetExeDir must end
// with one.
TQXString GraphicsFile(const char *name, const char *suffix)
{
    return GetExeDir() + "Graphics/" + name + suffix;
}

// A picture of the Graphics folder; null when it is missing or no picture.
QImage GraphicsPicture(const TQXString &path)
{
    // The read is limited to 4u << 20 = 4,194,304 bytes. A failed read gives a null image, and
    // each caller decides whether that is an error.
    std::string bytes;
    if (!os::ReadWholeFile(QXToUtf8(path), bytes, 4u << 20))
        return QImage();
    return DecodeStoredPicture(QByteArray(bytes.data(), qsizetype(bytes.size())), path);
}

// A missing button picture throws, which ends the frame's constructor, so the editor does not open
// with blank buttons. AddSign, in contrast, puts up with a missing sign picture.
QIcon Glyph(const char *name, const char *suffix)
{
    const TQXString path = GraphicsFile(name, suffix);
    const QImage image = GraphicsPicture(path);
    if (image.isNull())
        throw EQXException(TQXString("Obrázek nelze načíst: "_cz) + path);
    return QIcon(QPixmap::fromImage(image));
}

// The bucket and the cross: drawings of the Graphics folder with their hot spots.
std::unique_ptr<QCursor> LoadCursor(const char *name, int hotX, int hotY)
{
    // The hot spot is counted in pixels from the top left corner of the drawing, so a drawing of
    // another size needs new values in the constructor.
    const QImage image = GraphicsPicture(GraphicsFile(name, ".png"));
    if (image.isNull())
        throw EQXException(TQXString("napodarilo se nacist kurzor ") + name);
    return std::make_unique<QCursor>(QPixmap::fromImage(image), hotX, hotY);
}

QLabel *Caption(const char *text, QWidget *parent) { return new QLabel(ToQString(text), parent); }

// The range is set before the position, since a slider clamps its value to the range in force.
// Callers connect their handlers afterwards, so the starting position does not count as a user's
// change.
QSlider *TrackBar(const char *name, int min, int max, int position, int tick, QWidget *parent)
{
    auto *bar = new QSlider(Qt::Horizontal, parent);
    bar->setObjectName(QLatin1String(name));
    bar->setRange(min, max);
    bar->setValue(position);
    bar->setTickInterval(tick);
    bar->setTickPosition(QSlider::TicksBelow);
    bar->setPageStep(tick);
    return bar;
}

QPushButton *Button(const char *name, const char *text, QWidget *parent)
{
    auto *button = new QPushButton(ToQString(text), parent);
    button->setObjectName(QLatin1String(name));
    // In a dialog a push button is an auto-default one; without this line Enter in an edit could
    // press a button such as "Oříznout".
    button->setAutoDefault(false);
    return button;
}

QLineEdit *Edit(const char *name, const char *text, QWidget *parent)
{
    auto *edit = new QLineEdit(QLatin1String(text), parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaximumWidth(56);
    return edit;
}

QSpinBox *MarginEdit(const char *name, QWidget *parent)
{
    // a negative margin would grow the picture: not offered
    auto *edit = new QSpinBox(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setRange(0, MaxPictureSide);
    edit->setMaximumWidth(70);
    return edit;
}

// The text of the integer edit as a number; false for anything else.
bool IntegerOf(const QLineEdit *edit, int32_t &value)
{
    // toInt gives 0 on failure, so only the returned flag tells a typed 0 from bad text. " 50 "
    // yields 50, while "50.5" and an empty edit yield false.
    bool ok = false;
    value = edit->text().trimmed().toInt(&ok);
    return ok;
}

} // namespace

TFFotoEditorFrame::TFFotoEditorFrame(QWidget *owner, QWidget *parent)
    : TQXFrame(owner, parent), FEmpty(std::make_unique<TDibGraphic>())
{
    setObjectName(QStringLiteral("FFotoEditorFrame"));
    // The empty picture stands in until the first snapshot, so both pointers can be dereferenced
    // at any time and never need a null check.
    HistoryPosition = FEmpty.get();
    SourceSnapshot = FEmpty.get();
    FBucket = LoadCursor("KYBLIK", 2, 28);
    FCross = LoadCursor("KRIZEK", 15, 15);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    QXImageScrollBox1 = new TQXImageScrollBox(this);
    layout->addWidget(QXImageScrollBox1, 1);
    QXPageControl1 = new QTabWidget(this);
    QXPageControl1->setObjectName(QStringLiteral("QXPageControl1"));
    QXPageControl1->setFixedWidth(300);
    layout->addWidget(QXPageControl1);
    auto *first = new QWidget;
    auto *second = new QWidget;
    BuildFirstPage(first);
    BuildSecondPage(second);
    QXPageControl1->addTab(first, ToQString("Základní úpravy"_cz));
    QXPageControl1->addTab(second, ToQString("Značky a zvýrazňovače"_cz));
    // Connected after both tabs are added, because adding the first one already changes the
    // current tab and would run the handler too early.
    connect(QXPageControl1, &QTabWidget::currentChanged, this, [this] { QXPageControl1Change(); });

    QXImageScrollBox1->SetMouseMode(mmSelect);
    QXImageScrollBox1->setObjectName(QStringLiteral("QXImageScrollBox1"));
    // a zoom of the wheel reaches the zoom edit
    QXImageScrollBox1->OnRedraw = [this](TQXImageScrollBox *, QPainter &) {
        if (ZoomEdit->value() != int(QXImageScrollBox1->Zoom() * 100))
            QXImageScrollBox1Redraw();
    };
    QXImageScrollBox1->OnRubberbandChange = [this](TQXImageScrollBox *, const TQXImageRect &r) {
        QXImageScrollBox1RubberbandChange(r);
    };
    QXImageScrollBox1->OnQuickSelect = [this](TQXImageScrollBox *, const TQXImageRect &r) {
        QXImageScrollBox1QuickSelect(r);
    };
    // Only the left button reaches the fill; other buttons are dropped here.
    QXImageScrollBox1->OnImageMouseUp = [this](TQXImageScrollBox *, Qt::MouseButton button, int32_t x, int32_t y) {
        if (button == Qt::LeftButton)
            QXImageScrollBox1ImageMouseUp(x, y);
    };
    // Nothing to undo or redo yet. Only this pair on the second page is switched on and off; the
    // first page's undo button stays enabled, so its handler checks the history itself.
    QXButton4->setEnabled(false);
    QXButton3->setEnabled(false);
}

TFFotoEditorFrame::~TFFotoEditorFrame() = default;

void TFFotoEditorFrame::BuildFirstPage(QWidget *page)
{
    auto *v = new QVBoxLayout(page);
    v->setSpacing(2);
    v->setContentsMargins(6, 4, 6, 4);
    // Appends a new line to the page and returns it. The order of the calls is the order of the
    // lines on screen.
    auto row = [&] {
        auto *h = new QHBoxLayout;
        h->setSpacing(3);
        v->addLayout(h);
        return h;
    };
    ResolutionLabel = new QLabel(QStringLiteral("[0 x 0]"), page);
    ResolutionLabel->setObjectName(QStringLiteral("ResolutionLabel"));
    SelectLabel = new QLabel(page);
    SelectLabel->setObjectName(QStringLiteral("SelectLabel"));
    auto *h = row();
    h->addWidget(ResolutionLabel);
    h->addWidget(SelectLabel, 1);

    h = row();
    h->addWidget(Caption("Zobrazení:"_cz, page));
    // The row is captured by reference, so the buttons go into the row that h names at the time of
    // the call.
    auto zoomButton = [&](const char *name, const char *hint, QStyle::StandardPixmap icon) {
        auto *b = new QToolButton(page);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(ToQString(hint));
        b->setIcon(style()->standardIcon(icon));
        h->addWidget(b);
        return b;
    };
    OriginalSizeButton = zoomButton("OriginalSizeButton", "Originální velikost obrázku"_cz, QStyle::SP_FileDialogDetailedView);
    PageSizeButton = zoomButton("PageSizeButton", "Zmenšit na obrazovku"_cz, QStyle::SP_TitleBarNormalButton);
    FullSizeButton = zoomButton("FullSizeButton", "Přizpůsobit velikost obrazovce"_cz, QStyle::SP_TitleBarMaxButton);
    connect(OriginalSizeButton, &QToolButton::clicked, this, [this] { OriginalSizeButtonClick(); });
    connect(PageSizeButton, &QToolButton::clicked, this, [this] { PageSizeButtonClick(); });
    connect(FullSizeButton, &QToolButton::clicked, this, [this] { FullSizeButtonClick(); });
    h->addStretch();

    h = row();
    h->addWidget(Caption("Lupa:", page));
    ZoomEdit = new QSpinBox(page);
    ZoomEdit->setObjectName(QStringLiteral("ZoomEdit"));
    // Range and value come before connect, so filling the edit does not run the zoom handler.
    ZoomEdit->setRange(1, 1000);
    ZoomEdit->setValue(100);
    connect(ZoomEdit, &QSpinBox::valueChanged, this, [this] { ZoomEditChangeData(); });
    h->addWidget(ZoomEdit);
    h->addWidget(Caption("%", page));
    h->addStretch();

    v->addWidget(Caption("Upravit velikost obrázku:"_cz, page));
    h = row();
    h->addWidget(Caption("na:", page));
    ResizeEdit = Edit("ResizeEdit", "100", page);
    h->addWidget(ResizeEdit);
    h->addWidget(Caption("%", page));
    ResizeButton = Button("ResizeButton", "Upravit", page);
    connect(ResizeButton, &QPushButton::clicked, this, [this] { ResizeButtonClick(); });
    h->addStretch();
    h->addWidget(ResizeButton);
    h = row();
    h->addWidget(Caption("na:", page));
    ResizeEditX = Edit("ResizeEditX", "0", page);
    ResizeEditY = Edit("ResizeEditY", "0", page);
    h->addWidget(ResizeEditX);
    h->addWidget(Caption("x", page));
    h->addWidget(ResizeEditY);
    ResizeButton2 = Button("ResizeButton2", "Upravit", page);
    connect(ResizeButton2, &QPushButton::clicked, this, [this] { ResizeButton2Click(); });
    h->addStretch();
    h->addWidget(ResizeButton2);

    v->addWidget(Caption("Oříznutí [počet bodů]:"_cz, page));
    auto *grid = new QGridLayout;
    v->addLayout(grid);
    CropLeftEdit = MarginEdit("CropLeftEdit", page);
    CropTopEdit = MarginEdit("CropTopEdit", page);
    CropRightEdit = MarginEdit("CropRightEdit", page);
    CropBottomEdit = MarginEdit("CropBottomEdit", page);
    grid->addWidget(Caption("zleva:", page), 0, 0);
    grid->addWidget(CropLeftEdit, 0, 1);
    grid->addWidget(Caption("zhora:", page), 0, 2);
    grid->addWidget(CropTopEdit, 0, 3);
    grid->addWidget(Caption("zprava:", page), 1, 0);
    grid->addWidget(CropRightEdit, 1, 1);
    grid->addWidget(Caption("zdola:", page), 1, 2);
    grid->addWidget(CropBottomEdit, 1, 3);
    CropButton = Button("CropButton", "Oříznout"_cz, page);
    connect(CropButton, &QPushButton::clicked, this, [this] { CropButtonClick(); });
    grid->addWidget(CropButton, 2, 3);

    v->addWidget(Caption("Otočení:"_cz, page));
    h = row();
    h->addWidget(Caption("o 90°"_cz, page));
    RotationLeftButton = Button("RotationLeftButton", "", page);
    RotationRightButton = Button("RotationRightButton", "", page);
    RotationLeftButton->setToolTip(ToQString("Otočit doleva"_cz));
    RotationRightButton->setToolTip(ToQString("Otočit doprava"_cz));
    RotationLeftButton->setText(QString(QChar(0x21BA)));
    RotationRightButton->setText(QString(QChar(0x21BB)));
    for (QPushButton *b : {RotationLeftButton, RotationRightButton}) {
        b->setFixedWidth(28);
        h->addWidget(b);
    }
    connect(RotationLeftButton, &QPushButton::clicked, this, [this] { RotationLeftButtonClick(); });
    connect(RotationRightButton, &QPushButton::clicked, this, [this] { RotationRightButtonClick(); });
    h->addWidget(Caption("o", page));
    RotationEdit = new QDoubleSpinBox(page);
    RotationEdit->setObjectName(QStringLiteral("RotationEdit"));
    RotationEdit->setRange(-360, 360);
    // One decimal place, so the finest turn is a tenth of a degree.
    RotationEdit->setDecimals(1);
    RotationEdit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    h->addWidget(RotationEdit);
    h->addWidget(Caption("°"_cz, page));
    RotationButton = Button("RotationButton", "Otočit"_cz, page);
    connect(RotationButton, &QPushButton::clicked, this, [this] { RotationButtonClick(); });
    h->addWidget(RotationButton);

    auto *sliders = new QGridLayout;
    v->addLayout(sliders);
    // The position counts tenths: 1 to 70 stands for a gamma of 0.1 to 7.0, and the start at 10 is
    // 1.0, the neutral value.
    GammaTrackBar = TrackBar("GammaTrackBar", 1, 70, 10, 3, page);
    BrightnessTrackBar = TrackBar("BrightnessTrackBar", -50, 50, 0, 5, page);
    ContrastTrackBar = TrackBar("ContrastTrackBar", -20, 20, 0, 2, page);
    sliders->addWidget(Caption("Gama korekce:", page), 0, 0);
    sliders->addWidget(GammaTrackBar, 0, 1);
    sliders->addWidget(Caption("Jas:", page), 1, 0);
    sliders->addWidget(BrightnessTrackBar, 1, 1);
    sliders->addWidget(Caption("Kontrast:", page), 2, 0);
    sliders->addWidget(ContrastTrackBar, 2, 1);
    connect(GammaTrackBar, &QSlider::valueChanged, this, [this] { GammaTrackBarChangeData(); });
    connect(BrightnessTrackBar, &QSlider::valueChanged, this, [this] { BrightnessTrackBarChangeData(); });
    connect(ContrastTrackBar, &QSlider::valueChanged, this, [this] { ContrastTrackBarChangeData(); });

    h = row();
    h->addWidget(Caption("Ostrost:", page));
    SharpButton = Button("SharpButton", "Zaostřit"_cz, page);
    SmoothButton = Button("SmoothButton", "Zjemnit", page);
    h->addWidget(SharpButton);
    h->addWidget(SmoothButton);
    GrayButton = Button("GrayButton", "Převést na odstíny šedi"_cz, page);
    connect(GrayButton, &QPushButton::clicked, this, [this] { GrayButtonClick(); });
    v->addWidget(GrayButton);
    h = row();
    QXButton2 = Button("QXButton2", "Orámovat"_cz, page);
    QXButton1 = Button("QXButton1", "Vložit ze schránky"_cz, page);
    connect(QXButton2, &QPushButton::clicked, this, [this] { QXButton2Click(); });
    connect(QXButton1, &QPushButton::clicked, this, [this] { QXButton1Click(); });
    h->addWidget(QXButton2);
    h->addWidget(QXButton1);
    ProgressBar1 = new QProgressBar(page);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->hide();
    v->addWidget(ProgressBar1);
    v->addStretch();
    h = row();
    // Ok and cancel get their handlers from the host window. Ok stands on this page only, so signs
    // placed on the second page have been burnt into FShown by the time the host saves.
    SaveButton = Button("SaveButton", "Ok", page);
    UndoButton = Button("UndoButton", "Zpět"_cz, page);
    CancelButton = Button("CancelButton", "Zrušit"_cz, page);
    connect(UndoButton, &QPushButton::clicked, this, [this] { UndoButtonClick(); });
    h->addWidget(SaveButton);
    h->addWidget(UndoButton);
    h->addWidget(CancelButton);
}

void TFFotoEditorFrame::BuildSecondPage(QWidget *page)
{
    auto *v = new QVBoxLayout(page);
    v->setSpacing(3);
    auto *signs = new QGridLayout;
    signs->setSpacing(2);
    v->addLayout(signs);
    // Twenty buttons in five rows of four: i = 6 goes to row 1, column 2. The index is captured by
    // value, so each button keeps its own.
    for (int i = 0; i < 20; ++i) {
        auto *b = new QToolButton(page);
        b->setObjectName(QStringLiteral("SpeedButton%1").arg(i + 1));
        b->setFixedSize(54, 54);
        b->setIconSize(QSize(48, 48));
        b->setToolTip(QLatin1String(kSignNames[i]));
        b->setIcon(Glyph(kSignNames[i], "s.bmp"));
        connect(b, &QToolButton::clicked, this, [this, i] { AddSign(i); });
        signs->addWidget(b, i / 4, i % 4);
        SignButtons[i] = b;
    }
    DelAddImageButton = Button("DelAddImageButton", "Odstranit značku"_cz, page);
    connect(DelAddImageButton, &QPushButton::clicked, this, [this] { DelAddImageButtonClick(); });
    v->addWidget(DelAddImageButton);

    // A single exclusive group holds both colour rows, so pressing a fill colour releases a
    // highlighter and the other way round. PenColour can therefore serve both tools.
    FColours = new QButtonGroup(this);
    FColours->setExclusive(true);
    // Builds a row of five colour buttons and stores them in the given array by colour position.
    // The numbers only form the object names; the click handler is the same for the whole row and
    // finds the pressed button itself.
    auto colourRow = [&](QToolButton **buttons, const char *const *glyphs, const int *numbers, void (TFFotoEditorFrame::*click)()) {
        auto *h = new QHBoxLayout;
        h->setSpacing(2);
        for (int i = 0; i < 5; ++i) {
            auto *b = new QToolButton(page);
            b->setObjectName(QStringLiteral("SpeedButton%1").arg(numbers[i]));
            b->setCheckable(true);
            // the pressed colour must be plain to see
            b->setStyleSheet(QStringLiteral("QToolButton:checked { border: 2px solid #2a64c8; background: #c6d7f2; }"));
            b->setFixedSize(34, 34);
            b->setIconSize(QSize(26, 26));
            b->setIcon(Glyph(glyphs[i], ".bmp"));
            FColours->addButton(b);
            connect(b, &QToolButton::clicked, this, [this, click] { (this->*click)(); });
            h->addWidget(b);
            buttons[i] = b;
        }
        h->addStretch();
        v->addLayout(h);
    };
    static const int hiLiteNumbers[5] = {21, 27, 28, 29, 30};
    static const int fillNumbers[5] = {36, 37, 38, 39, 40};
    v->addWidget(Caption("Zvýrazňovače:"_cz, page));
    colourRow(HiLiteButtons, kHiLiteGlyphs, hiLiteNumbers, &TFFotoEditorFrame::HiLiteSpeedButtonClick);
    v->addWidget(Caption("Výplň oblasti"_cz, page));
    auto *sensitivity = Caption("Citlivost rozlišování barev oblasti výplně:"_cz, page);
    sensitivity->setWordWrap(true);
    v->addWidget(sensitivity);
    auto *h = new QHBoxLayout;
    v->addLayout(h);
    // The value goes to FloodFill as its tolerance. The left end, 0, is therefore the strictest
    // match and carries the label "max" for sensitivity.
    FillSensitivityTrackBar = TrackBar("FillSensitivityTrackBar", 0, 45, 15, 2, page);
    h->addWidget(Caption("max", page));
    h->addWidget(FillSensitivityTrackBar, 1);
    h->addWidget(Caption("min", page));
    colourRow(FillButtons, kFillGlyphs, fillNumbers, &TFFotoEditorFrame::BoundaryFillSpeedButtonClick);
    v->addStretch();
    h = new QHBoxLayout;
    v->addLayout(h);
    QXButton3 = Button("QXButton3", "Zpět"_cz, page);
    QXButton4 = Button("QXButton4", "Opakovat", page);
    // Shares its handler with the first page's undo button, so both walk through the same history.
    connect(QXButton3, &QPushButton::clicked, this, [this] { UndoButtonClick(); });
    connect(QXButton4, &QPushButton::clicked, this, [this] { QXButton4Click(); });
    h->addWidget(QXButton3);
    h->addWidget(QXButton4);
}

// ---- loading and saving -------------------------------------------------------------------

bool TFFotoEditorFrame::LoadFromFile(const TQXString &path, TQXString *why)
{
    // Both failures return before the shown picture or its signs are touched. The reason is
    // written only when the caller passed a string for it.
    std::string bytes, error;
    if (!os::ReadWholeFile(QXToUtf8(path), bytes, size_t(MaxPictureFileBytes), &error)) {
        if (why)
            *why = TQXString("Obrázek nelze načíst: "_cz) + TQXString(error.c_str());
        return false;
    }
    TPictureRefusal refusal = TPictureRefusal::None;
    const QImage image = DecodePictureFile(QByteArray(bytes.data(), qsizetype(bytes.size())), path, &refusal);
    if (image.isNull()) {
        if (why)
            *why = PictureRefusalText(refusal);
        return false;
    }
    // Signs placed on the previous picture must not carry over to the new one.
    QXImageScrollBox1->ClearAnnotations();
    SetShown(DibFromImage(image));
    return true;
}

// Saves FShown alone, so signs still floating over the view are not part of the file. The picture
// is encoded in memory first; if that fails, the file on disk is not touched.
bool TFFotoEditorFrame::SaveToFile(const TQXString &path, TQXString *why) const
{
    QByteArray bytes;
    if (!EncodeStoredPicture(ImageFromDib(FShown), path, bytes, -1)) {
        if (why)
            *why = TQXString("Obrázek nelze zapsat v tomto formátu: "_cz) + GetName(path);
        return false;
    }
    std::string error;
    if (!os::WriteFileAtomic(QXToUtf8(path), bytes.constData(), size_t(bytes.size()), &error)) {
        if (why)
            *why = TQXString("Obrázek nelze zapsat: "_cz) + TQXString(error.c_str());
        return false;
    }
    return true;
}

// ---- history ------------------------------------------------------------------------------

const TDibGraphic &TFFotoEditorFrame::PushSnapshot(const TDibGraphic &shown)
{
    // A snapshot is the picture as it was before an operation. Taking one ends redo, so that
    // button goes off and undo becomes possible.
    QXButton4->setEnabled(false);
    QXButton3->setEnabled(true);
    // After an undo the snapshots beyond the current position belong to an abandoned branch. With
    // S0, S1, S2 stored and the position on S1, S2 is dropped and the shown picture is stored in
    // its place.
    while (!History.empty() && History.back().get() != HistoryPosition)
        History.pop_back();
    // Full copies are large, so their number is limited and the oldest goes first; undo then
    // reaches back less far.
    if (History.size() >= MaxSnapshots)
        History.pop_front();
    // Each copy has its own heap object, so pointers to it stay valid while the list grows. Once
    // it is dropped they dangle, which is why a caller that stores a snapshot also sets
    // LastOperation: Adjust then does not reuse an old SourceSnapshot.
    History.push_back(std::make_unique<TDibGraphic>(shown));
    HistoryPosition = History.back().get();
    // The shown picture is about to become a new result that no snapshot holds, which an index of
    // -1 stands for.
    FRedoTip.reset();
    FShownIndex = -1;
    return *History.back();
}

// Returns the snapshot at the position and moves the position one back: with S0, S1, S2 and the
// position on S2 it returns S2 and leaves S1 for the next call. At the first snapshot the position
// stays, so further calls return the same picture.
const TDibGraphic &TFFotoEditorFrame::UndoStep()
{
    QXButton4->setEnabled(true);
    const auto found = std::find_if(History.begin(), History.end(),
                                    [this](const std::unique_ptr<TDibGraphic> &s) { return s.get() == HistoryPosition; });
    if (found == History.end())
        return *HistoryPosition;
    const TDibGraphic &remembered = **found;
    if (found != History.begin()) {
        HistoryPosition = std::prev(found)->get();
        QXButton3->setEnabled(true);
    } else
        QXButton3->setEnabled(false);
    return remembered;
}

// Replaces the picture without storing a snapshot. Used for loading and for moving through the
// history, which must not create history of their own.
void TFFotoEditorFrame::SetShown(TDibGraphic picture)
{
    FShown = std::move(picture);
    Refresh();
}

// The scroll position is read before the image is replaced and put back on request, so painting
// does not make the view jump. Operations that may change the size leave keepScroll off.
void TFFotoEditorFrame::Refresh(bool keepScroll)
{
    TQXImageScrollBox *view = QXImageScrollBox1;
    const int32_t x = view->Model().ScrollX(), y = view->Model().ScrollY();
    view->SetImage(FShown.IsEmpty() ? QImage() : ImageFromDib(FShown));
    if (keepScroll)
        view->ScrollTo(x, y);
    QXImageScrollBox1Redraw();
}

// Signs not yet burnt in are dropped with the picture they were placed on. SetShown takes its
// picture by value, so later edits work on a copy and do not alter the stored snapshot.
void TFFotoEditorFrame::ShowSnapshot(const TDibGraphic &snapshot)
{
    QXImageScrollBox1->ClearAnnotations();
    SetShown(snapshot);
    // a slider moved after an undo starts a series of its own
    LastOperation = foNone;
}

void TFFotoEditorFrame::UndoButtonClick()
{
    if (History.empty())
        return;
    // An index below 0 means that the newest result is on screen. No snapshot holds it, so it is
    // copied now as the last redo step before the undo overwrites it.
    if (FShownIndex < 0)
        FRedoTip = std::make_unique<TDibGraphic>(FShown);
    const TDibGraphic &shown = UndoStep();
    FShownIndex = -1;
    // Finds the returned snapshot by address, since two snapshots may hold equal pictures. Redo
    // counts on from this index.
    for (std::size_t i = 0; i < History.size(); ++i)
        if (History[i].get() == &shown)
            FShownIndex = std::ptrdiff_t(i);
    ShowSnapshot(shown);
}

void TFFotoEditorFrame::QXButton4Click()
{
    // Redo shows the picture that followed the one shown: the next snapshot, or after the
    // last one the newest operation's own picture.
    if (History.empty() || FShownIndex < 0 || !FRedoTip)
        return;
    // With three snapshots and index 1 shown, next is 2: the position goes to snapshot 1, so undo
    // returns there, and snapshot 2 is shown. With index 2 shown, next is 3, past the end, and the
    // kept newest result appears.
    const std::size_t next = std::size_t(FShownIndex) + 1;
    HistoryPosition = History[next - 1].get();
    QXButton3->setEnabled(true);
    if (next < History.size()) {
        FShownIndex = std::ptrdiff_t(next);
        QXButton4->setEnabled(true);
        ShowSnapshot(*History[next]);
    } else {
        FShownIndex = -1;
        QXButton4->setEnabled(false);
        ShowSnapshot(*FRedoTip);
    }
}

// ---- operations ---------------------------------------------------------------------------

void TFFotoEditorFrame::ShowProgress(uint8_t percent)
{
    // 100 percent means finished and hides the bar; any lower value shows it.
    if (percent < 100) {
        ProgressBar1->setValue(percent);
        ProgressBar1->show();
    } else
        ProgressBar1->hide();
}

// Each call stores its own snapshot and reads from it while writing into FShown, so source and
// target are separate pictures. Two quarter turns are thus two undo steps, the second starting
// from the result of the first.
void TFFotoEditorFrame::Operation(TFotoOperation kind,
                                  const std::function<void(const TDibGraphic &, TDibGraphic &)> &run)
{
    LastOperation = kind;
    SourceSnapshot = &PushSnapshot(FShown);
    try {
        run(*SourceSnapshot, FShown);
    } catch (const Exception &e) {
        // A step that threw may not have reported its end, so the bar is hidden here. The snapshot
        // stays in the history and undo can bring back the earlier picture.
        ShowProgress(100);
        QXMessageBox(e.Message(), "Chyba", MB_OK | MB_ICONERROR);
    }
    Refresh();
}

// For changes made directly in the picture: the snapshot must come first, as afterwards the old
// pixels are gone. The view keeps its scroll position, so the user can go on painting at the same
// place.
void TFFotoEditorFrame::Painting(const std::function<void(TDibGraphic &)> &paint)
{
    LastOperation = foPainting;
    PushSnapshot(FShown);
    paint(FShown);
    Refresh(true);
}

// Moves of one slider form a series with one snapshot, and every move starts from it. Gamma moved
// to 12 and then to 15 gives the original with 1.5, not 1.5 on top of 1.2, and one undo removes
// the whole series. Any other operation in between starts a new series.
void TFFotoEditorFrame::Adjust(TFotoOperation kind, const std::function<void(const TDibGraphic &, TDibGraphic &)> &run)
{
    if (FShown.IsEmpty())
        return;
    if (LastOperation != kind) {
        LastOperation = kind;
        SourceSnapshot = &PushSnapshot(FShown);
    }
    run(*SourceSnapshot, FShown);
    Refresh(true);
}

int32_t TFFotoEditorFrame::ViewToPicture(int32_t v) const
{
    const int32_t zoom = std::max<int32_t>(1, int32_t(QXImageScrollBox1->Zoom() * 100));
    return v * 100 / zoom;
}

void TFFotoEditorFrame::GrayButtonClick()
{
    Operation(foGrey, [this](const TDibGraphic &s, TDibGraphic &d) { Grey(s, d, [this](uint8_t p) { ShowProgress(p); }); });
}

// The four values are margins counted from the edges, not corners: in a picture 100 wide, 10 from
// the left and 20 from the right leave 70. They are copied before Operation runs, because its
// Refresh goes through the view.
void TFFotoEditorFrame::CropButtonClick()
{
    const int32_t left = CropLeftEdit->value(), top = CropTopEdit->value(), right = CropRightEdit->value(),
                  bottom = CropBottomEdit->value();
    Operation(foCrop, [&](const TDibGraphic &s, TDibGraphic &d) { Crop(s, d, left, top, right, bottom); });
    const TQXImageMouseMode mode = QXImageScrollBox1->MouseMode();
    QXImageScrollBox1->SetMouseMode(mmQuickSelect);
    QXImageScrollBox1->SetMouseMode(mode);
}

// Compares whole percents, so a view zoom of 0.335, displayed as 33, is not cut down to 0.33 by
// its own display.
void TFFotoEditorFrame::ZoomEditChangeData()
{
    if (ZoomEdit->value() != int32_t(QXImageScrollBox1->Zoom() * 100)) {
        QXImageScrollBox1->SetZoom(ZoomEdit->value() / 100.0);
        QXImageScrollBox1Redraw();
    }
}

// The angle counts in the direction of the right turn, so a quarter turn to the left is passed as
// 270 degrees.
void TFFotoEditorFrame::RotationLeftButtonClick()
{
    Operation(foRotation, [this](const TDibGraphic &s, TDibGraphic &d) { Rotate(s, d, 270, [this](uint8_t p) { ShowProgress(p); }); });
}

void TFFotoEditorFrame::RotationRightButtonClick()
{
    Operation(foRotation, [this](const TDibGraphic &s, TDibGraphic &d) { Rotate(s, d, 90, [this](uint8_t p) { ShowProgress(p); }); });
}

void TFFotoEditorFrame::RotationButtonClick()
{
    const double angle = RotationEdit->value();
    // each turn by an odd angle makes the picture larger: a few dozen would not end
    int32_t width = 0, height = 0;
    // The size is worked out in advance: 1000 x 1000 turned by 45 degrees needs about 1414 x 1414.
    // A refused turn returns before Operation and therefore leaves no snapshot.
    RotatedSize(FShown.Width(), FShown.Height(), angle, width, height);
    if (!FShown.IsEmpty() && !PictureWithinLimits(width, height)) {
        RefuseSize();
        return;
    }
    Operation(foRotation, [this, angle](const TDibGraphic &s, TDibGraphic &d) {
        Rotate(s, d, angle, [this](uint8_t p) { ShowProgress(p); });
    });
}

void TFFotoEditorFrame::GammaTrackBarChangeData()
{
    // Position 10 gives 1.0 and leaves the tones alone. The clamp keeps the floating-point product
    // within the slider's 0.1 to 7.0.
    const double gamma = std::clamp(GammaTrackBar->value() * 0.1, 0.1, 7.0);
    Adjust(foGamma, [this, gamma](const TDibGraphic &s, TDibGraphic &d) { Gamma(s, d, gamma, [this](uint8_t p) { ShowProgress(p); }); });
}

void TFFotoEditorFrame::BrightnessTrackBarChangeData()
{
    const int32_t percent = BrightnessTrackBar->value();
    Adjust(foBrightness, [this, percent](const TDibGraphic &s, TDibGraphic &d) {
        Brightness(s, d, percent, [this](uint8_t p) { ShowProgress(p); });
    });
}

// The sign is split from the amount: position -8 is passed as a decrease by 8, position 8 as an
// increase by 8.
void TFFotoEditorFrame::ContrastTrackBarChangeData()
{
    const int32_t position = ContrastTrackBar->value();
    Adjust(foContrast, [this, position](const TDibGraphic &s, TDibGraphic &d) {
        Contrast(s, d, position > 0, std::abs(position), [this](uint8_t p) { ShowProgress(p); });
    });
}

void TFFotoEditorFrame::RefuseSize()
{
    QXMessageBox("Takovou velikost obrázku nelze nastavit."_cz, "Chyba", MB_OK | MB_ICONERROR);
}

// Both ways of entering a size end here. The limits are checked before Operation, so a refused
// size changes neither the picture nor the history.
void TFFotoEditorFrame::Resize(int32_t width, int32_t height)
{
    if (!PictureWithinLimits(width, height)) {
        RefuseSize();
        return;
    }
    // The leading :: picks the free function; the plain name would find this method.
    Operation(foResize, [this, width, height](const TDibGraphic &s, TDibGraphic &d) {
        ::Resize(s, d, width, height, true, [this](uint8_t p) { ShowProgress(p); });
    });
}

void TFFotoEditorFrame::ResizeButtonClick()
{
    int32_t percent = 0;
    if (!IntegerOf(ResizeEdit, percent)) {
        QXMessageBox(TQXString("\"") + FromQString(ResizeEdit->text()) + "\" není platné celé číslo."_cz, "Chyba",
                     MB_OK | MB_ICONERROR);
        return;
    }
    // Halves are rounded up: 50 percent of a width of 801 is 400.5 and becomes 401. The sizes are
    // those of the picture now shown, so pressing the button twice at 50 leaves about a quarter.
    Resize(int32_t(std::floor(ShownWidth * double(percent) / 100 + 0.5)),
           int32_t(std::floor(ShownHeight * double(percent) / 100 + 0.5)));
}

// Width and height are taken as typed and independently, so the proportions may change. Both must
// be whole numbers for anything to happen.
void TFFotoEditorFrame::ResizeButton2Click()
{
    int32_t width = 0, height = 0;
    if (IntegerOf(ResizeEditX, width) && IntegerOf(ResizeEditY, height))
        Resize(width, height);
}

void TFFotoEditorFrame::QXButton2Click()
{
    // Without a picture there is nothing to frame, and no snapshot is stored.
    if (!FShown.IsEmpty())
        Painting([](TDibGraphic &picture) { Border(picture); });
}

void TFFotoEditorFrame::QXButton1Click() { PasteFromClipboard(); }

// With an area selected, the pasted picture is stretched to fill it; otherwise it replaces the
// whole picture. A clipboard without a picture returns before the history is touched.
void TFFotoEditorFrame::PasteFromClipboard()
{
    const QMimeData *clip = QApplication::clipboard()->mimeData();
    const QImage pasted = clip ? DecodeClipboardPicture(*clip) : QImage();
    if (pasted.isNull())
        return;
    LastOperation = foPaste;
    PushSnapshot(FShown);
    TDibGraphic &shown = FShown;
    if (SelRight > SelLeft && SelBottom > SelTop && !shown.IsEmpty()) {
        QImage canvas = ImageFromDib(shown);
        {
            // The inner block ends the painter before the canvas is converted, as an image should
            // not be read while a painter is still active on it.
            QPainter p(&canvas);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(QRect(SelLeft, SelTop, SelRight - SelLeft, SelBottom - SelTop), pasted);
        }
        TDibGraphic painted = DibFromImage(canvas);
        // The resolution is carried over by hand, so a paste into an area keeps the picture's own
        // value and not one taken from the canvas.
        painted.DpiX = shown.DpiX;
        painted.DpiY = shown.DpiY;
        shown = std::move(painted);
    } else
        shown = DibFromImage(pasted);
    Refresh();
}

void TFFotoEditorFrame::OriginalSizeButtonClick()
{
    QXImageScrollBox1->SetZoom(1);
    QXImageScrollBox1Redraw();
}

void TFFotoEditorFrame::PageSizeButtonClick()
{
    // made smaller to fit, never larger
    QXImageScrollBox1->SetZoom(std::min(1.0, QXImageScrollBox1->Model().FitZoom()));
    QXImageScrollBox1Redraw();
}

void TFFotoEditorFrame::FullSizeButtonClick()
{
    QXImageScrollBox1->SetBestFit(true);
    QXImageScrollBox1Redraw();
}

// ---- view events --------------------------------------------------------------------------

void TFFotoEditorFrame::QXImageScrollBox1Redraw()
{
    // Brings the controls in line with the picture and the zoom, and must run after either
    // changes: the resize, crop and sign code reads ShownWidth and ShownHeight, not the picture
    // itself.
    ShownWidth = FShown.Width();
    ShownHeight = FShown.Height();
    ResolutionLabel->setText(QStringLiteral("[%1 x %2]").arg(ShownWidth).arg(ShownHeight));
    ResizeEditX->setText(QString::number(ShownWidth));
    ResizeEditY->setText(QString::number(ShownHeight));
    const int zoom = int(QXImageScrollBox1->Zoom() * 100);
    if (ZoomEdit->value() != zoom) {
        // Showing the zoom must not count as input. With signals on, a zoom beyond the edit's 1 to
        // 1000 would be clamped and sent back to the view.
        const QSignalBlocker quiet(ZoomEdit);
        ZoomEdit->setValue(zoom);
    }
}

void TFFotoEditorFrame::QXImageScrollBox1RubberbandChange(const TQXImageRect &rect)
{
    // From the pixel pressed to the pixel released: the right and bottom ones stay out of
    // the crop and the paste.
    SelLeft = rect.IsEmpty() ? 0 : rect.Left;
    SelTop = rect.IsEmpty() ? 0 : rect.Top;
    // A band over columns 10 to 14 has Left 10 and Width 5, so SelRight is 14. In a picture 100
    // wide the right margin becomes 86, and a crop leaves the 4 columns 10 to 13.
    SelRight = rect.IsEmpty() ? 0 : rect.Left + rect.Width - 1;
    SelBottom = rect.IsEmpty() ? 0 : rect.Top + rect.Height - 1;
    CropLeftEdit->setValue(SelLeft);
    CropTopEdit->setValue(SelTop);
    CropRightEdit->setValue(std::max(0, ShownWidth - SelRight));
    CropBottomEdit->setValue(std::max(0, ShownHeight - SelBottom));
    // Four zeros stand for no selection; PasteFromClipboard finds no area in them either and
    // replaces the whole picture.
    if (SelLeft == 0 && SelTop == 0 && SelRight == 0 && SelBottom == 0)
        SelectLabel->clear();
    else
        SelectLabel->setText(ToQString("výběr: "_cz) +
                             QStringLiteral("(%1,%2),(%3,%4)").arg(SelLeft).arg(SelTop).arg(SelRight).arg(SelBottom));
}

// Acts only while the cross is the cursor, that is with a highlighter pressed. The rectangle is
// turned into its last column and row: Left 10 and Width 5 give 14.
void TFFotoEditorFrame::QXImageScrollBox1QuickSelect(const TQXImageRect &rect)
{
    if (QXImageScrollBox1->CursorId() != crCross || FShown.IsEmpty())
        return;
    const uint32_t pen = PenColour;
    Painting([&](TDibGraphic &picture) {
        Highlight(picture, rect.Left, rect.Top, rect.Left + rect.Width - 1, rect.Top + rect.Height - 1, pen);
    });
}

void TFFotoEditorFrame::QXImageScrollBox1ImageMouseUp(int32_t x, int32_t y)
{
    if (QXImageScrollBox1->CursorId() != crBucket)
        return;
    // The colour to be replaced is read from the shown picture before Painting changes it.
    // Painting starts only after the check below, so a click outside adds no undo step.
    const uint32_t target = FShown.Pixel(x, y);
    // a release beyond the picture fills nothing
    if (target == InvalidColour)
        return;
    const uint32_t pen = PenColour;
    const int32_t tolerance = FillSensitivityTrackBar->value();
    Painting([=](TDibGraphic &picture) { FloodFill(picture, x, y, target, pen, tolerance); });
}

// ---- second page --------------------------------------------------------------------------

void TFFotoEditorFrame::ReleaseColourButtons()
{
    // An exclusive group does not let its pressed button be released, so the rule is lifted for
    // the loop and then restored. The click handlers stay silent, because setChecked does not emit
    // clicked.
    FColours->setExclusive(false);
    for (QAbstractButton *b : FColours->buttons())
        b->setChecked(false);
    FColours->setExclusive(true);
}

// Page 0 works with selections, the other page with signs and colours. Leaving the second page
// therefore has to finish its signs and put its tools away before the mouse mode changes.
void TFFotoEditorFrame::QXPageControl1Change()
{
    TQXImageScrollBox *view = QXImageScrollBox1;
    if (QXPageControl1->currentIndex() == 0) {
        // Signs are burnt in whatever the mode: with a highlighter chosen after them they
        // would otherwise stay over the picture and never reach the file.
        if (!FShown.IsEmpty())
            BurnSigns();
        // a cursor of the second page would fill or highlight on the first
        view->SetCursorId(crDefault);
        ReleaseColourButtons();
        view->SetMouseMode(mmSelect);
    } else
        view->SetMouseMode(mmAnnotate);
}

void TFFotoEditorFrame::BurnSigns()
{
    TQXImageScrollBox *view = QXImageScrollBox1;
    // nothing placed: no snapshot that would only repeat the picture
    if (view->Annotations().empty())
        return;
    // One snapshot covers all the signs, so a single undo takes them off together. Setting
    // LastOperation also makes the next slider move start from the picture with the signs in it.
    LastOperation = foSignBurn;
    PushSnapshot(FShown);
    // Index -1 leaves no sign selected while the signs are drawn into the picture.
    view->SelectAnnotation(-1);
    // The resolution is saved before FShown is replaced and put back afterwards, so burning signs
    // in does not change it.
    const int32_t dpiX = FShown.DpiX, dpiY = FShown.DpiY;
    FShown = DibFromImage(view->BurnAnnotations());
    FShown.DpiX = dpiX;
    FShown.DpiY = dpiY;
    Refresh(true);
}

void TFFotoEditorFrame::AddSign(int index)
{
    if (index < 0 || index >= 20)
        return;
    TQXImageScrollBox *view = QXImageScrollBox1;
    view->SetCursorId(crDefault);
    view->SetMouseMode(mmAnnotate);
    // No snapshot here, because no pixel changes until the signs are burnt in. The mark still ends
    // a running slider series.
    LastOperation = foSignInsert;
    TQXImageAnnotation sign;
    QImage image = GraphicsPicture(GraphicsFile(kSignNames[index], ".bmp"));
    // Without its picture the sign is still placed, as an empty box of 100 x 100 in the top left
    // corner.
    if (image.isNull()) {
        sign.Rect = {0, 0, 100, 100};
        view->AddAnnotation(std::move(sign));
        return;
    }
    // A sign larger than the picture is cut down side by side without keeping its proportions: 120
    // x 80 on a picture 100 x 300 becomes 100 x 80. Fast scaling mixes no new colours into the
    // sign.
    if (ShownWidth > 0 && ShownHeight > 0 && (image.width() > ShownWidth || image.height() > ShownHeight))
        image = image.scaled(std::min(image.width(), ShownWidth), std::min(image.height(), ShownHeight),
                             Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const int32_t w = image.width(), h = image.height();
    // A sign narrower than half the picture is centred in the visible part. With a picture 800
    // wide, a view 500 wide, scroll 100 and a sign 60 wide, x is min(400, 250) + 100 - 30 = 320. A
    // wider one starts at 0; the height follows the same rule.
    const int32_t x = 2 * w < ShownWidth
                          ? std::min(ShownWidth / 2, view->viewport()->width() / 2) + view->Model().ScrollX() - w / 2
                          : 0;
    const int32_t y = 2 * h < ShownHeight
                          ? std::min(ShownHeight / 2, view->viewport()->height() / 2) + view->Model().ScrollY() - h / 2
                          : 0;
    // The image is moved away here, so its width and height had to be read before.
    sign.Image = std::move(image);
    sign.Rect = {x, y, w, h};
    sign.Transparent = true;
    view->AddAnnotation(std::move(sign));
}

void TFFotoEditorFrame::DelAddImageButtonClick() { QXImageScrollBox1->DeleteSelectedAnnotation(); }

// The pressed button gives the pen, the cross marks the tool as active, and quick select makes a
// drag arrive in QXImageScrollBox1QuickSelect. With none pressed the view returns to handling
// signs.
void TFFotoEditorFrame::HiLiteSpeedButtonClick()
{
    TQXImageScrollBox *view = QXImageScrollBox1;
    int pressed = -1;
    for (int i = 0; i < 5; ++i)
        if (HiLiteButtons[i]->isChecked())
            pressed = i;
    if (pressed >= 0) {
        PenColour = kPenColours[pressed];
        // The view gets a plain pointer; the frame keeps the cursor, which must live as long as
        // the view may use it.
        view->SetCursorId(crCross, FCross.get());
        view->SetMouseMode(mmQuickSelect);
    } else {
        view->SetCursorId(crDefault);
        view->SetMouseMode(mmAnnotate);
    }
}

// Unlike the highlighter, a fill needs a point and not a rectangle, so the mode stays mmAnnotate
// and the bucket cursor alone tells QXImageScrollBox1ImageMouseUp to fill. With none pressed the
// pen keeps its last colour, which has no effect under the default cursor.
void TFFotoEditorFrame::BoundaryFillSpeedButtonClick()
{
    TQXImageScrollBox *view = QXImageScrollBox1;
    int pressed = -1;
    for (int i = 0; i < 5; ++i)
        if (FillButtons[i]->isChecked())
            pressed = i;
    if (pressed >= 0)
        PenColour = kPenColours[pressed];
    if (pressed >= 0)
        view->SetCursorId(crBucket, FBucket.get());
    else
        view->SetCursorId(crDefault);
    view->SetMouseMode(mmAnnotate);
}
