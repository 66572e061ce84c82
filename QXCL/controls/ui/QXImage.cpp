/*
 * Brings pictures in from files, the clipboard, a scanner or a data item, holds them to size
 * limits, and shows and stores them in a panel with a column of command buttons. Files, clipboard
 * bytes and stored pictures pass through DecodePictureBytes, which reports a refusal as a
 * TPictureRefusal that PictureRefusalText turns into a message. In TQXImage a new picture goes to
 * Show, which sets FPicture, then to Shrink where a physical size applies, then to Store, which
 * encodes FPicture into the item's TQXFile. That order matters, as Shrink and Store both work on
 * FPicture. A handler set for a command replaces the built-in action.
 */
#include "QXImage.h"

#include "QXButton.h"
#include "QXDataObject.h"
#include "QXDialogs.h"
#include "QXFile.h"
#include "QXFileDialogs.h"
#include "QXFiles.h"
#include "QXFormat.h"
#include "QXMessageSink.h"
#include "QXPictureModel.h"
#include "QXQt.h"
#include "AtomicFile.h"
#include "System.h"

#include "Cp1250.h"
#include "WPQtText.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QProgressDialog>
#include <QPushButton>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <thread>

#include <jpeglib.h>

namespace
{

// These names go to QImageReader and QImage::save. An unknown format gives null, which
// DecodePictureBytes refuses as NoFormat.
const char *FormatName(ePictureFormat format)
{
    switch (format) {
    case pfJpeg:
        return "JPEG";
    case pfPng:
        return "PNG";
    case pfTiff:
        return "TIFF";
    case pfBmp:
        return "BMP";
    case pfGif:
        return "GIF";
    default:
        return nullptr;
    }
}

// The one decoder of pictures from outside: the format is the one given, never guessed from
// the content; the header's size is checked before any pixel is allocated.
// Every chunk of a PNG lies inside the bytes. libpng reads a chunk that claims more than is
// there for seconds before it gives up, so a damaged file is refused before it is decoded.
bool PngChunksFit(const QByteArray &bytes)
{
    // PNG lengths are big-endian: the bytes 00 00 01 02 give 258. The cast through uint8_t keeps
    // bytes of 0x80 and above from being sign-extended where char is signed.
    const auto at32 = [&](qsizetype at) {
        return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
               uint32_t(uint8_t(bytes[at + 2])) << 8 | uint8_t(bytes[at + 3]);
    };
    // The first eight bytes are the PNG signature. Each chunk then takes twelve bytes beside its
    // data: length, type and checksum.
    qsizetype at = 8;
    while (at + 12 <= bytes.size()) {
        const uint32_t length = at32(at);
        // The loop condition keeps the right side from being negative. In a file of 100 bytes the
        // first chunk, at 8, may hold at most 80 bytes; a length of 81 is refused.
        if (length > uint64_t(bytes.size() - at - 12))
            return false;
        // Bytes after the end chunk are not looked at.
        if (bytes.mid(at + 4, 4) == "IEND")
            return true;
        at += 12 + qsizetype(length);
    }
    // Reached without an end chunk: passes only when the last chunk stops exactly at the end, so a
    // leftover tail of 1 to 11 bytes counts as damage.
    return at == bytes.size();
}

// Manager has to stay the first member: libjpeg hands back a pointer to it, and the error handler
// casts that pointer to the whole struct to reach Jump.
struct TJpegCheck {
    jpeg_error_mgr Manager;
    jmp_buf Jump;
};

// Whether libjpeg reads the whole JPEG without a complaint: data cut short or corrupt is only
// a warning to it (and to Qt, which then fills the rest grey). Decoded at 1/8, which still
// reads every coded block.
bool JpegIsWhole(const QByteArray &bytes)
{
    jpeg_decompress_struct info;
    TJpegCheck check;
    info.err = jpeg_std_error(&check.Manager);
    // libjpeg's standard error_exit ends the process, and the handler may not return. Jumping back
    // to the setjmp below turns a fatal error into a plain false.
    check.Manager.error_exit = [](j_common_ptr common) { longjmp(reinterpret_cast<TJpegCheck *>(common->err)->Jump, 1); };
    // Silences the text libjpeg would print to stderr; the warnings are still counted in
    // num_warnings.
    check.Manager.output_message = [](j_common_ptr) {};
    // nothing with a destructor lives across the jump: the row buffer is libjpeg's own
    if (setjmp(check.Jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(bytes.constData()), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.scale_num = 1;
    info.scale_denom = 8;
    // The scale must be set before this call, which works out the output size from it. An RGB
    // picture of 800 by 600 comes out as 100 by 75, with rows of 300 bytes.
    jpeg_start_decompress(&info);
    const JDIMENSION stride = info.output_width * static_cast<JDIMENSION>(info.output_components);
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, stride, 1);
    while (info.output_scanline < info.output_height)
        jpeg_read_scanlines(&info, row, 1);
    // Finishing reads on to the end of the image, which can add warnings of its own, so the count
    // is taken only afterwards.
    jpeg_finish_decompress(&info);
    const bool whole = check.Manager.num_warnings == 0;
    jpeg_destroy_decompress(&info);
    return whole;
}

// Checks run from cheap to costly: format, file size, PNG structure, header size, and only then
// the pixels. A failure returns a null image with the reason in why, which may be null; success
// leaves None there.
QImage DecodePictureBytes(const QByteArray &bytes, const char *format, TPictureRefusal *why = nullptr)
{
    const auto refuse = [why](TPictureRefusal reason) {
        if (why)
            *why = reason;
        return QImage();
    };
    if (why)
        *why = TPictureRefusal::None;
    if (!format)
        return refuse(TPictureRefusal::NoFormat);
    if (bytes.size() > MaxPictureFileBytes)
        return refuse(TPictureRefusal::TooLarge);
    // The comparison ignores case because FormatName gives the names in capitals.
    if (bytes.isEmpty() || (qstricmp(format, "png") == 0 && !PngChunksFit(bytes)))
        return refuse(TPictureRefusal::Damaged);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Otherwise Qt would choose a decoder by content and ignore the format given.
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    if (!size.isValid())
        return refuse(TPictureRefusal::Damaged);
    // The editor and the slots work on 32-bit pixels: a picture beyond the reader's
    // allocation limit at that depth is too large, whatever depth the file has.
    if (!PictureWithinLimits(size.width(), size.height()))
        return refuse(TPictureRefusal::TooLarge);
    // A header may state one size and the picture be another (a GIF's first frame against
    // its screen): the decoded picture is held to the limits too.
    QImage image = reader.read();
    // A failed read gives a null image of width 0, which passes this test and is reported as
    // Damaged below.
    if (image.width() > MaxPictureSide || image.height() > MaxPictureSide)
        return refuse(TPictureRefusal::TooLarge);
    if (image.isNull())
        return refuse(TPictureRefusal::Damaged);
    return image;
}

// The save dialog's default extension and filter for a picture format.
struct TPictureFileType {
    ePictureFormat Format;
    const char *Suffix;
    const char *Filter;
};
// One row for each format FormatName knows, so PictureFileType returns null just for an unknown
// one.
constexpr TPictureFileType kPictureFileTypes[] = {
    {pfJpeg, "jpg", "JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg"},
    {pfPng, "png", "PNG (*.png)|*.png"},
    {pfTiff, "tif", "TIFF (*.tif;*.tiff)|*.tif;*.tiff"},
    {pfBmp, "bmp", "BMP (*.bmp)|*.bmp"},
    {pfGif, "gif", "GIF (*.gif)|*.gif"},
};

const TPictureFileType *PictureFileType(ePictureFormat format)
{
    for (const TPictureFileType &type : kPictureFileTypes)
        if (type.Format == format)
            return &type;
    return nullptr;
}

// Photos of one appraisal lie together: the next dialog opens where the last picture was.
QString &LastPictureFolder()
{
    // One folder shared by every picture dialog for as long as the program runs; the reference
    // lets AskPictureFiles assign to it.
    static QString folder;
    return folder;
}

// A picture to load; "" when cancelled.
QString AskPictureFile(QWidget *parent)
{
    const QStringList files = AskPictureFiles(parent);
    return files.isEmpty() ? QString() : files.first();
}

} // namespace

QStringList AskPictureFiles(QWidget *parent, const QString &title, bool multiple)
{
    TFileRequest request;
    request.Title = title;
    request.Multiple = multiple;
    request.Folder = LastPictureFolder();
    request.Filter = QStringLiteral("*.jpg *.jpeg *.png *.tif *.tiff *.bmp *.gif");
    if (!Dialogs().ChooseFile(parent, request))
        return {};
    // A dialog may answer with a single Chosen and an empty list; callers get a list either way. A
    // cancelled dialog returned earlier, so it does not change the remembered folder.
    const QStringList files = request.ChosenFiles.isEmpty() && !request.Chosen.isEmpty() ? QStringList{request.Chosen}
                                                                                        : request.ChosenFiles;
    if (!files.isEmpty())
        LastPictureFolder() = QFileInfo(files.first()).absolutePath();
    return files;
}

TQXString PictureRefusalText(TPictureRefusal refusal)
{
    switch (refusal) {
    case TPictureRefusal::None:
        return {};
    case TPictureRefusal::NoFormat:
        return "Obrázek není ve formátu JPEG, PNG, TIFF, BMP ani GIF."_cz;
    case TPictureRefusal::TooLarge:
        // Four bytes make a pixel and the shift counts in units of 2^20, so a limit of 256 MiB,
        // for example, would read as 64 million points.
        return TQXString("Obrázek je příliš velký a nelze jej načíst. Načíst lze obrázek nejvýše o "_cz) +
               FormatInt(int32_t(MaxPictureDecodedBytes / 4 >> 20), false) + " milionech bodů, s delší stranou nejvýše "_cz +
               FormatInt(MaxPictureSide, false) + " bodů a v souboru do "_cz + FormatInt(MaxPictureFileBytes >> 20, false) +
               " MB.";
    case TPictureRefusal::Damaged:
        break;
    }
    return "Obrázek je poškozený nebo jej nelze přečíst."_cz;
}

// The format comes from the name alone, so a picture stored under a name of another format is not
// decoded as what it really is.
QImage DecodeStoredPicture(const QByteArray &bytes, const TQXString &name, TPictureRefusal *why)
{
    return DecodePictureBytes(bytes, FormatName(PictureFormatOfName(name)), why);
}

QImage DecodePictureFile(const QByteArray &bytes, const TQXString &name, TPictureRefusal *why)
{
    QImage image = DecodeStoredPicture(bytes, name, why);
    // Decoding comes first, so the size limits have been applied before libjpeg reads the data
    // again. This stricter test is for files being loaded: a JPEG already stored goes through
    // DecodeStoredPicture and is still shown when its end is missing.
    if (!image.isNull() && PictureFormatOfName(name) == pfJpeg && !JpegIsWhole(bytes)) {
        if (why)
            *why = TPictureRefusal::Damaged;
        return QImage();
    }
    return image;
}

// Transparency is not handled here: a caller that wants JPEG passes the picture through
// ComposedOnWhite first. On a refusal bytes keeps its old content; once encoding starts it has
// been cleared, even if the save then fails.
bool EncodeStoredPicture(const QImage &image, const TQXString &name, QByteArray &bytes, int32_t jpegQuality)
{
    const ePictureFormat format = PictureFormatOfName(name);
    // Qt writes no GIF
    if (image.isNull() || format == pfUnknown || format == pfGif)
        return false;
    bytes.clear();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A quality of -1 means Qt's default for the format.
    return image.save(&buffer, FormatName(format), format == pfJpeg ? jpegQuality : -1);
}

QImage DecodeClipboardPicture(const QMimeData &clip, TPictureRefusal *why)
{
    if (why)
        *why = TPictureRefusal::None;
    static const struct {
        const char *Mime;
        // The order is the preference: a clip that offers both PNG and JPEG is read as PNG. The
        // first type offered decides, and if its bytes are refused no other type is tried.
        ePictureFormat Format;
    } kTypes[] = {{"image/png", pfPng},  {"image/jpeg", pfJpeg}, {"image/bmp", pfBmp},
                  {"image/gif", pfGif},  {"image/tiff", pfTiff}};
    // Another program's picture comes as bytes of a picture type: decoded here, bounded.
    // (Qt would offer it as an image too, decoded by content without a bound.)
    for (const auto &type : kTypes)
        if (clip.hasFormat(QLatin1String(type.Mime)))
            return DecodePictureBytes(clip.data(QLatin1String(type.Mime)), FormatName(type.Format), why);
    const auto refuse = [why](TPictureRefusal reason) {
        if (why)
            *why = reason;
        return QImage();
    };
    // copied within the program: Qt hands over the image itself, nothing is decoded
    if (!clip.hasFormat(QStringLiteral("application/x-qt-image")))
        return refuse(TPictureRefusal::NoFormat);
    QImage image = qvariant_cast<QImage>(clip.imageData());
    // The side limit holds for an image passed over whole as well. A null image has width 0 and
    // falls through to Damaged.
    if (image.width() > MaxPictureSide || image.height() > MaxPictureSide)
        return refuse(TPictureRefusal::TooLarge);
    if (image.isNull())
        return refuse(TPictureRefusal::Damaged);
    return image;
}

TQXImage::TQXImage(QWidget *parent, const char *reference) : TQXPanel(parent)
{
    Reference = reference;
    Tag = QXTAG_BUTTON;
    NavFlags = QXNAV_CONTROL;
    BevelInner = bvLowered;
    BevelOuter = bvRaised;
    BevelWidth = 1;
    BorderWidth = 1;
    // With both widths at 1 this comes to 2 * 5 + 115 = 125 pixels, the height at which
    // PlaceButtons draws its smallest buttons.
    setMinimumHeight(2 * (BevelWidth + BorderWidth + 3) + 115);
    struct TCommand {
        QStyle::StandardPixmap Icon;
        const char *Hint;
        void (TQXImage::*Click)();
    };
    // A row makes both a button and a menu entry, so the two run the same member function. The
    // order here is the order of the buttons from top to bottom.
    const TCommand commands[] = {
        {QStyle::SP_DialogOpenButton, "Otevřít ze souboru"_cz, &TQXImage::ImageAddClick},
        {QStyle::SP_DialogSaveButton, "Uložit do souboru"_cz, &TQXImage::ImageSaveClick},
        {QStyle::SP_FileDialogDetailedView, "Upravit"_cz, &TQXImage::ImageEditClick},
        {QStyle::SP_ComputerIcon, "Naskenovat"_cz, &TQXImage::ImageScanClick},
        {QStyle::SP_FileDialogContentsView, "Vložit ze schránky"_cz, &TQXImage::ImagePasteClick},
        {QStyle::SP_TitleBarNormalButton, "Orámovat"_cz, &TQXImage::ImageBorderClick},
        {QStyle::SP_TrashIcon, "Odstranit"_cz, &TQXImage::ImageDelClick},
    };
    // One menu serves the panel, the view and most buttons. It has to exist before the loop adds
    // entries to it.
    FMenu = new TQXPopupMenu(this);
    auto showMenu = [this](QWidget *from) {
        from->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(from, &QWidget::customContextMenuRequested, this,
                         [this, from](const QPoint &at) { FMenu->exec(from->mapToGlobal(at)); });
    };
    for (const TCommand &command : commands) {
        auto *button = new TQXButton(this);
        button->setIcon(style()->standardIcon(command.Icon));
        button->setToolTip(ToQString(command.Hint));
        button->NavFlags = 0;
        // Copied out because the table is local to the constructor, while the lambdas live as long
        // as the button and the menu entry.
        auto click = command.Click;
        button->OnClick = [this, click](TQXButton *) { (this->*click)(); };
        QAction *entry = FMenu->addAction(button->icon(), ToQString(command.Hint));
        QObject::connect(entry, &QAction::triggered, this, [this, click] { (this->*click)(); });
        // The paste and frame buttons keep no menu of their own.
        if (click != &TQXImage::ImagePasteClick && click != &TQXImage::ImageBorderClick)
            showMenu(button);
        FButtons.push_back(button);
    }
    PlaceButtons();
    FView = new QLabel(this);
    // The label stretches its pixmap to whatever geometry Fit gives it, so a resize needs no
    // rescaled copy.
    FView->setScaledContents(true);
    FView->move(30, 5);
    showMenu(FView);
}

bool TQXImage::OnContextMenu(const QPoint &globalPos)
{
    FMenu->exec(globalPos);
    return true;
}

void TQXImage::Loaded()
{
    RecordDesignGeometry();
    GetData();
}

void TQXImage::GetData()
{
    TQXDataObject *object = DataObject();
    if (!object || Reference.IsEmpty())
        return;
    // the panel shows what the data hold: a picture of other data never stays
    TQXFile *file = object->GetFile(Reference.ToCharPtr());
    if (!file || file->IsEmpty()) {
        Show(QImage());
        return;
    }
    TMemoryStream &contents = file->GetFile();
    // The constructor copies the bytes, so decoding does not depend on the stream's buffer.
    const QByteArray bytes(contents.Memory(), static_cast<qsizetype>(contents.Size()));
    TPictureRefusal why = TPictureRefusal::None;
    const QImage image = DecodeStoredPicture(bytes, TQXString(file->GetName()), &why);
    if (image.isNull())
        ShowPlaceholder(why);
    else
        Show(image);
}

// A stored picture this program cannot decode (a format or depth Qt does not read) is still
// the user's: a box in its place says so, and the commands that rewrite the item leave it.
void TQXImage::ShowPlaceholder(TPictureRefusal why)
{
    const QImage box = WPPicturePlaceholder();
    // A null FPicture is what holds the commands back: Store, ImageSaveClick and ImageBorderClick
    // return when they see it, so the undecodable bytes stay in the item.
    FPicture = QImage();
    FPlaceholder = true;
    // Fit works from FShown, not FPicture, which is why the box is scaled and placed like a real
    // picture.
    FShown = box.size();
    FView->setPixmap(QPixmap::fromImage(box));
    FView->setToolTip(ToQString(PictureRefusalText(why)));
    FView->setVisible(true);
    Fit();
}

// A null image empties the panel: the label is hidden and FShown becomes an empty size. The
// tooltip is reset because ShowPlaceholder may have left a refusal text in it.
void TQXImage::Show(const QImage &image)
{
    FPicture = image;
    FPlaceholder = false;
    FShown = image.size();
    FView->setToolTip(QString());
    FView->setPixmap(QPixmap::fromImage(image));
    FView->setVisible(!image.isNull());
    Fit();
}

void TQXImage::Fit()
{
    const int32_t b = BevelWidth + BorderWidth;
    TQXPictureRect view;
    // When there is no rectangle to show, the label keeps its former place.
    if (!FitPicture(FShown.width(), FShown.height(), PictureAreaWidth(width(), BevelWidth, BorderWidth),
                    PictureAreaHeight(height(), BevelWidth, BorderWidth), b, view))
        return;
    FView->setGeometry(view.Left, view.Top, view.Width, view.Height);
}

void TQXImage::resizeEvent(QResizeEvent *event)
{
    TQXPanel::resizeEvent(event);
    PlaceButtons();
    Fit();
}

// The column of buttons keeps inside the panel: a panel too low for the full spacing draws
// them closer and, at its least height, smaller, so the last one is never cut off.
void TQXImage::PlaceButtons()
{
    const int count = int(FButtons.size());
    if (count == 0)
        return;
    constexpr int kTop = 5, kSize = 20, kStep = 23;
    const int room = height() - kTop - (BevelWidth + BorderWidth + 1);
    // Seven buttons reach the full step of 23 from a height of 166, where room is 158. At the
    // minimum of 125, room is 117 and (117 - 20) / 6 gives a step of 16 and a size of 15; the last
    // button then ends at 5 + 96 + 15 = 116.
    const int step = std::clamp((room - kSize) / (count - 1), 1, kStep);
    const int size = std::min(kSize, std::max(1, step - 1));
    for (int i = 0; i < count; ++i) {
        FButtons[std::size_t(i)]->setGeometry(5, kTop + i * step, size, size);
        FButtons[std::size_t(i)]->setIconSize(QSize(size - 4, size - 4));
    }
}

// Asks the program once and keeps the answer; 300 stands if the handler leaves it unchanged. A
// zero answer is not kept as known, so the next call asks again. Without a handler the result can
// be 0, and ImageScanClick then uses 150.
int32_t TQXImage::Resolution()
{
    if (ResolutionDPI == 0 && OnGetPictureMatrix) {
        int32_t dpi = 300;
        OnGetPictureMatrix(this, dpi);
        ResolutionDPI = dpi;
    }
    return ResolutionDPI;
}

void TQXImage::Shrink()
{
    const int32_t dpi = Resolution();
    int32_t w = 0, h = 0;
    ShrinkToPhysicalSize(FPicture.width(), FPicture.height(), PictureWidth, PictureHeight, dpi, w, h);
    // Show replaces FPicture with the smaller image, so a Store that follows writes that one. An
    // unchanged size skips the resampling and the loss it brings.
    if (w != FPicture.width() || h != FPicture.height())
        Show(Resample ? Resample(FPicture, w, h) : FPicture.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void TQXImage::Store(const TQXString &name)
{
    TQXDataObject *object = DataObject();
    if (!object || Reference.IsEmpty() || FPicture.isNull())
        return;
    TQXString stored = PictureStoredName(name);
    ePictureFormat format = PictureFormatOfName(stored);
    // The suffix is added, not exchanged: a stored name plan.gif becomes plan.gif.jpg.
    if (format == pfUnknown || format == pfGif) {
        // Written as JPEG under a name that says so (Qt writes no GIF).
        stored += ".jpg";
        format = pfJpeg;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG has no transparency, so the picture is laid on white first; other formats take it as it
    // is.
    const QImage written = format == pfJpeg ? ComposedOnWhite(FPicture) : FPicture;
    // Encoding goes to a separate buffer before the item is touched, so a failed save leaves the
    // old picture in place.
    if (!written.save(&buffer, FormatName(format), format == pfJpeg ? JpegQuality : -1))
        return;
    // A reference to the object's own pointer: the new TQXFile assigned below lands in the object,
    // not in a local copy.
    TQXFile *&file = object->GetFile(Reference.ToCharPtr());
    if (!file)
        file = new TQXFile();
    file->Clear();
    file->GetFile().WriteBuffer(bytes.constData(), bytes.size());
    file->ChangeName(stored.ToAnsiString());
}

bool TQXImage::LoadFromFile(const QString &path)
{
    TQXString name = FromQString(QFileInfo(path).fileName());
    std::string bytes;
    if (!os::ReadWholeFile(path.toStdString(), bytes, static_cast<size_t>(MaxPictureFileBytes))) {
        // Taken at once, since later calls may change errno. EFBIG marks a file over the byte
        // limit and gets the same message as a picture that is too large.
        const int error = errno;
        QXMessageBox(error == EFBIG ? PictureRefusalText(TPictureRefusal::TooLarge)
                                    : TQXString("Soubor nelze přečíst: "_cz) + SystemErrorText(error),
                     "Upozornění"_cz, MB_OK | MB_ICONWARNING);
        return false;
    }
    TPictureRefusal refusal = TPictureRefusal::None;
    QImage image = DecodePictureFile(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), name, &refusal);
    if (image.isNull()) {
        // the user chose this file: say why nothing happened
        QXMessageBox(PictureRefusalText(refusal), "Upozornění"_cz, MB_OK | MB_ICONWARNING);
        return false;
    }
    // Runs before Show, so the converted picture and name are what is shown, shrunk and stored.
    if (OnConvert)
        OnConvert(image, name, this);
    Show(image);
    Shrink();
    if (!name.IsEmpty())
        Store(name);
    return true;
}

// OnImageDel takes over completely, so it must not call Clear itself: that would call the handler
// again without end. The built-in way empties the TQXFile but keeps the object, and GetData treats
// an empty file as no picture.
void TQXImage::Clear()
{
    if (OnImageDel) {
        OnImageDel(this);
        return;
    }
    Show(QImage());
    if (TQXDataObject *object = DataObject(); object && !Reference.IsEmpty())
        if (TQXFile *file = object->GetFile(Reference.ToCharPtr()))
            file->Clear();
}

void TQXImage::ImageAddClick()
{
    if (OnImageAdd) {
        OnImageAdd(this);
        return;
    }
    const QString path = AskPictureFile(this);
    if (!path.isEmpty())
        LoadFromFile(path);
}

void TQXImage::ImageSaveClick()
{
    // Stands before the handler too: with an empty panel or a placeholder, OnImageSave is not
    // called.
    if (FPicture.isNull())
        return;
    if (OnImageSave) {
        OnImageSave(this);
        return;
    }
    TFileRequest request;
    request.Save = true;
    // the stored picture keeps its own format: its bytes are written as they are
    TQXFile *file = nullptr;
    if (TQXDataObject *object = DataObject(); object && !Reference.IsEmpty())
        file = object->GetFile(Reference.ToCharPtr());
    // Stays null when nothing is stored or the stored name has no known format. It then selects
    // the encoding branch below; a set type also means that file is not null.
    const TPictureFileType *type = nullptr;
    if (file && !file->IsEmpty()) {
        const TQXString stored = PictureStoredName(TQXString(file->GetName()));
        request.FileName = ToQString(stored);
        type = PictureFileType(PictureFormatOfName(stored));
    }
    if (type) {
        request.DefaultSuffix = QLatin1String(type->Suffix);
        request.Filter = QLatin1String(type->Filter);
    }
    if (!Dialogs().ChooseFile(this, request) || request.Chosen.isEmpty())
        return;
    QString chosen = request.Chosen;
    // a name typed without an extension still gets the format's
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QLatin1Char('.') + QLatin1String(type ? type->Suffix : "jpg");
    QByteArray bytes;
    std::string error;
    if (type) {
        TMemoryStream &contents = file->GetFile();
        bytes = QByteArray(contents.Memory(), static_cast<qsizetype>(contents.Size()));
    } else {
        // a picture without a stored one: in the format the chosen name asks for, or JPEG
        TQXString name = FromQString(QFileInfo(chosen).fileName());
        const ePictureFormat asked = PictureFormatOfName(name);
        if (asked == pfUnknown || asked == pfGif) {
            // The name and the path get the suffix together: the name decides the encoding and the
            // path is what is written, so plan.gif is saved as a JPEG called plan.gif.jpg.
            name += ".jpg";
            chosen += QStringLiteral(".jpg");
        }
        const bool jpeg = PictureFormatOfName(name) == pfJpeg;
        if (!EncodeStoredPicture(jpeg ? ComposedOnWhite(FPicture) : FPicture, name, bytes, JpegQuality))
            error = "obrázek nelze převést"_cz;
    }
    // An encoding error skips the write; either failure ends in the one message below, with its
    // own reason.
    if (error.empty() && os::WriteFileAtomic(chosen.toStdString(), bytes.constData(), static_cast<size_t>(bytes.size()), &error))
        return;
    QXMessageBox(TQXString("Obrázek nelze uložit do souboru "_cz) + FromQString(chosen) + ": " + TQXString(error.c_str()),
                 "Upozornění"_cz, MB_OK | MB_ICONWARNING);
}

void TQXImage::ImageEditClick()
{
    if (OnImageEdit) {
        OnImageEdit(this);
        return;
    }
    // Without a handler nothing is edited: the shown picture is encoded again under the name it
    // already has. Store returns on a null FPicture, so a placeholder's data stay as they are.
    if (TQXDataObject *object = DataObject(); object && !Reference.IsEmpty())
        if (TQXFile *file = object->GetFile(Reference.ToCharPtr()))
            Store(TQXString(file->GetName()));
}

// The scan runs on a thread of its own; the window stays drawn and "Storno" ends the scan.
scan::Result TQXImage::AcquireWaiting(scan::IScanner &scanner, const std::string &device, scan::Request request)
{
    // Shared with the worker thread, hence atomic. It and result are locals used by reference, so
    // the thread must be joined before this function returns.
    std::atomic<bool> cancel{false};
    request.Cancel = &cancel;
    scan::Result result;
    // The range 0 to 0 makes a busy bar without a percentage.
    QProgressDialog progress(ToQString("Skenování ..."_cz), ToQString("Storno"), 0, 0, this);
    progress.setObjectName(QStringLiteral("ScanProgress"));
    progress.setWindowTitle(ToQString("Naskenovat"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    QEventLoop loop;
    // Cancelling only raises the flag. The loop keeps running until Acquire returns, so the
    // scanner is not left in the middle of a call.
    QObject::connect(&progress, &QProgressDialog::canceled, &loop, [&cancel] { cancel = true; });
    std::thread worker([&] {
        result = scanner.Acquire(device, request);
        // Posted to the window's thread, as the loop may not be left directly from the worker. A
        // scan that ends before exec starts has its quit waiting in the queue.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    progress.show();
    if (OnScanning)
        OnScanning(this, progress);
    loop.exec();
    // After the join the worker no longer writes to result, so it can be read without a lock.
    worker.join();
    return result;
}

// Returns the row in the list, which is the index in devices because one row is added for each
// device in order; -1 when cancelled. A device without vendor and model is listed by its name.
int ChooseScanner(QWidget *parent, const std::vector<scan::DeviceInfo> &devices)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(ToQString("Výběr skeneru"_cz));
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(ToQString("Vyberte skener, ze kterého se má obrázek načíst:"_cz), &dialog));
    auto *list = new QListWidget(&dialog);
    for (const scan::DeviceInfo &device : devices) {
        QString text = QString::fromUtf8((device.Vendor + " " + device.Model).c_str()).trimmed();
        if (text.isEmpty())
            text = QString::fromUtf8(device.Name.c_str());
        list->addItem(text);
    }
    list->setCurrentRow(0);
    layout->addWidget(list);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(ToQString("Skenovat"_cz));
    buttons->button(QDialogButtonBox::Cancel)->setText(ToQString("Storno"));
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    return Dialogs().RunModal(dialog) == QDialog::Accepted ? list->currentRow() : -1;
}

QImage ScannedImage(const scan::Picture &picture)
{
    // The byte count must match exactly, three bytes per pixel, because QImage reads the buffer
    // without knowing its length.
    if (picture.Width <= 0 || picture.Height <= 0 ||
        picture.Rgb.size() != std::size_t(picture.Width) * std::size_t(picture.Height) * 3)
        return QImage();
    // The row length is given because QImage otherwise expects rows padded to four bytes: 5 pixels
    // take 15 bytes here, not 16. The first QImage only borrows the scanner's buffer; the
    // conversion makes a copy that outlives it.
    QImage image = QImage(picture.Rgb.data(), picture.Width, picture.Height, picture.Width * 3, QImage::Format_RGB888)
                       .convertToFormat(QImage::Format_RGB32);
    if (picture.DpiX > 0 && picture.DpiY > 0) {
        // Dots per inch become dots per metre: 300 / 0.0254 rounds to 11811.
        image.setDotsPerMeterX(static_cast<int>(std::lround(picture.DpiX / 0.0254)));
        image.setDotsPerMeterY(static_cast<int>(std::lround(picture.DpiY / 0.0254)));
    }
    return image;
}

void TQXImage::ImageScanClick()
{
    if (OnImageScan) {
        OnImageScan(this);
        return;
    }
    std::unique_ptr<scan::IScanner> scanner = ScannerSource ? ScannerSource() : scan::CreateSaneScanner();
    // Without a scanner interface the command ends silently.
    if (!scanner || !scanner->Open())
        return;
    const std::vector<scan::DeviceInfo> devices = scanner->Devices();
    if (devices.empty()) {
        QXMessageBox("Není nainstalovaný žádný skener."_cz, "Upozornění"_cz, MB_OK | MB_ICONWARNING);
        return;
    }
    int chosen = 0;
    if (devices.size() > 1) {
        chosen = ChooseScanner(this, devices);
        // Covers both the -1 of a cancelled dialog and a row outside the list before it is used as
        // an index.
        if (chosen < 0 || chosen >= static_cast<int>(devices.size()))
            return;
    }
    scan::Request request;
    request.Dpi = Resolution() > 0 ? Resolution() : 150;
    request.Colour = true;
    request.MaxSide = MaxPictureSide;
    request.MaxBytes = MaxPictureFileBytes;
    const scan::Result result = AcquireWaiting(*scanner, devices[static_cast<std::size_t>(chosen)].Name, request);
    if (result.State == scan::Status::DeviceFailed) {
        QXMessageBox("Došlo k neidentifikovatelnému problému při inicializaci skeneru."_cz, "Upozornění"_cz,
                     MB_OK | MB_ICONWARNING);
        return;
    }
    // A scan that failed on the way leaves the panel as it was.
    const QImage image = result.State == scan::Status::Ok ? ScannedImage(result.Image) : QImage();
    if (image.isNull())
        return;
    // The picture is stored at the size scanned: unlike loading and pasting, no Shrink comes
    // between.
    Show(image);
    Store("ScanImg.jpg");
}

void TQXImage::ImagePasteClick()
{
    if (OnImagePaste) {
        OnImagePaste(this);
        return;
    }
    const QMimeData *clip = QApplication::clipboard()->mimeData();
    if (!clip || !clip->hasImage())
        return;
    TPictureRefusal why = TPictureRefusal::None;
    QImage image = DecodeClipboardPicture(*clip, &why);
    if (image.isNull()) {
        ShowMessage(this, ToQString("Upozornění"_cz),
                    ToQString(TQXString("Obrázek se nepodařilo vložit. Schránka Windows pravděpodobně neobsahuje "
                                        "platný obrázek.\r\nNastala chyba: "_cz) +
                              PictureRefusalText(why)),
                    MB_ICONINFORMATION);
        return;
    }
    // A pasted picture has no file name, so this one is made up; its extension makes Store write
    // JPEG unless OnConvert changes it.
    TQXString name = "cb_img.jpg";
    if (OnConvert)
        OnConvert(image, name, this);
    Show(image);
    Shrink();
    Store(name);
}

void TQXImage::ImageBorderClick()
{
    if (FPicture.isNull())
        return;
    // Gives the painter a plain 32-bit image to draw on, as it cannot draw on indexed ones.
    QImage framed = FPicture.convertToFormat(QImage::Format_RGB32);
    const int32_t n = PictureFrameCount(framed.width(), framed.height());
    QPainter p(&framed);
    p.setPen(Qt::black);
    // Each pass draws one pixel further in. For a width of 100, the first rectangle covers columns
    // 0 to 99 and the second 1 to 98, as drawRect's outline reaches one pixel past the width
    // given.
    for (int32_t i = 0; i < n; ++i)
        p.drawRect(i, i, framed.width() - 1 - 2 * i, framed.height() - 1 - 2 * i);
    // Painting ends before Show shares the image with FPicture and the label.
    p.end();
    Show(framed);
    // The frame is written back only when the item already has a file, because its name is needed
    // for the format.
    if (TQXDataObject *object = DataObject(); object && !Reference.IsEmpty())
        if (TQXFile *file = object->GetFile(Reference.ToCharPtr()))
            Store(TQXString(file->GetName()));
}

void TQXImage::ImageDelClick()
{
    Clear();
}

// Prepares a picture for Store as JPEG. White goes under it first, while the transparency is still
// there; bitmaps of one bit and palettes of greys then become 8-bit grey, other palettes full
// colour. The .jpg name matters as much as the pixels, since Store picks the format by name.
void ConvertToJpegPicture(QImage &image, TQXString &name)
{
    image = ComposedOnWhite(image);
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        image = image.convertToFormat(QImage::Format_Grayscale8);
        break;
    case QImage::Format_Indexed8:
        image = image.convertToFormat(image.allGray() ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
        break;
    default:
        break;
    }
    name = TrimExtension(name) + TQXString(".jpg");
}

// A fully transparent pixel becomes white and a half-transparent black one a middle grey. An image
// without an alpha channel is returned as it is, sharing its pixels.
QImage ComposedOnWhite(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return image;
    QImage opaque(image.size(), image.allGray() ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    // A new QImage starts with a default resolution, so the source's is carried over.
    opaque.setDotsPerMeterX(image.dotsPerMeterX());
    opaque.setDotsPerMeterY(image.dotsPerMeterY());
    opaque.fill(Qt::white);
    QPainter p(&opaque);
    p.drawImage(0, 0, image);
    p.end();
    return opaque;
}
