// TQXImage: the photo field. A panel showing one picture kept in a file item of the form's
// data object, with a column of command buttons (open, save, edit, scan, paste, frame,
// delete). Every change is written back into the file item at once. Pictures are decoded
// from memory, only as JPEG, PNG, TIFF, BMP or GIF and within size limits; a stored name is
// reduced to its base name. Arithmetic: QXPictureModel.h.
#pragma once

#include "QXContainers.h"
#include "Scanner.h"

#include <QImage>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QMimeData;
class QProgressDialog;
class TQXButton;
class TQXPopupMenu;

// Why a picture was refused.
enum class TPictureRefusal : uint8_t { None, NoFormat, TooLarge, Damaged };

class TQXImage : public TQXPanel
{
  public:
    explicit TQXImage(QWidget *parent = nullptr, const char *reference = "");

    int32_t ResolutionDPI = 0;
    int32_t PictureWidth = 0, PictureHeight = 0; // centimetres, 0: no limit
    std::function<void(QImage &image, TQXString &newName, TQXImage *sender)> OnConvert;
    std::function<void(TQXImage *sender, int32_t &dpi)> OnGetPictureMatrix;
    std::function<void(TQXImage *)> OnImageAdd, OnImageDel, OnImageEdit, OnImageScan, OnImageSave, OnImagePaste;
    // The quality a picture stored as JPEG is written with; -1: the writer's own.
    int32_t JpegQuality = -1;
    // Scales a picture down to its physical size (Qt's smooth scaling when empty).
    std::function<QImage(const QImage &image, int32_t width, int32_t height)> Resample;
    // The scanner interface of the scan command (SANE by default).
    std::function<std::unique_ptr<scan::IScanner>()> ScannerSource;
    // Told when the scan starts, with the waiting window whose "Storno" cancels it.
    std::function<void(TQXImage *, QProgressDialog &)> OnScanning;

    void GetData() override;
    void Loaded() override;
    // A picture file chosen by the user; false (and nothing changed) when it is refused.
    bool LoadFromFile(const QString &path);
    const QImage &Picture() const { return FPicture; }
    // A stored picture that cannot be decoded shows a placeholder; its bytes stay in the item.
    bool ShowsPlaceholder() const { return FPlaceholder; }
    void Clear();

    void ImageAddClick();
    void ImageSaveClick();
    void ImageEditClick();
    void ImageScanClick();
    void ImagePasteClick();
    void ImageBorderClick();
    void ImageDelClick();
    // The panel's menu: one entry per command, in the order of the buttons.
    TQXPopupMenu *ContextMenu() const { return FMenu; }
    bool OnContextMenu(const QPoint &globalPos) override;

  protected:
    void resizeEvent(QResizeEvent *event) override;

  private:
    void Fit();
    void ShowPlaceholder(TPictureRefusal why);
    void PlaceButtons();
    void Store(const TQXString &name);
    void Shrink();
    int32_t Resolution();
    void Show(const QImage &image);
    scan::Result AcquireWaiting(scan::IScanner &scanner, const std::string &device, scan::Request request);

    QImage FPicture;
    // what the view shows: the picture, or the placeholder of one that cannot be decoded
    QSize FShown;
    bool FPlaceholder = false;
    QLabel *FView = nullptr;
    TQXPopupMenu *FMenu = nullptr;
    std::vector<TQXButton *> FButtons;
};

// A loaded picture kept as JPEG (an OnConvert of a panel): 1-bit and palette pictures raised
// to grey levels or true colour, which JPEG can hold, and the name "<name without
// extension>.jpg".
void ConvertToJpegPicture(QImage &image, TQXString &name);
// The picture as it shows on white paper: one with transparent parts is composed over white
// (JPEG keeps no transparency, and the colour of a clear pixel is mostly black); any other
// comes back as it is.
QImage ComposedOnWhite(const QImage &image);

// The scanner dialog: the user picks one of the devices; -1 when cancelled.
int ChooseScanner(QWidget *parent, const std::vector<scan::DeviceInfo> &devices);
// A scanned picture as an image carrying its resolution.
QImage ScannedImage(const scan::Picture &picture);

// The Czech message the user sees for a refused picture.
TQXString PictureRefusalText(TPictureRefusal refusal);

// Decodes a stored picture: the format comes from the name's extension; empty, unknown
// formats, damaged data and pictures beyond the limits give a null image (and the reason).
QImage DecodeStoredPicture(const QByteArray &bytes, const TQXString &name, TPictureRefusal *why = nullptr);
// A picture file the user chose: as a stored picture, and a JPEG whose data end early or are
// corrupt is refused as damaged (a stored one still shows what can be shown).
QImage DecodePictureFile(const QByteArray &bytes, const TQXString &name, TPictureRefusal *why = nullptr);
// Encodes a picture in the format the name's extension asks for (JPEG at the quality given,
// -1: the writer's own); false for a format that cannot be written.
bool EncodeStoredPicture(const QImage &image, const TQXString &name, QByteArray &bytes, int32_t jpegQuality);
// Asks for picture files to open (several when multiple), starting in the folder the last
// picture was chosen from in this run (the program's default folder before the first);
// empty when cancelled.
QStringList AskPictureFiles(QWidget *parent, const QString &title = QString(), bool multiple = false);

// Decodes the picture of the clipboard's contents the same way: the bytes of its first
// picture type (PNG, JPEG, BMP, GIF, TIFF) in that format alone, bounded as stored pictures
// are before any pixel is decoded. A picture put there by this program comes as it is.
QImage DecodeClipboardPicture(const QMimeData &clip, TPictureRefusal *why = nullptr);
