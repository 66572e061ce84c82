// The sheet on a long list: binding a form's sheet to 10 000 lines of 10 columns, painting
// one screen of it, and inserting a line in the middle.
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXSheet.h"
#include "RPForm.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <memory>
#include <string>

namespace
{

void EnsureApp()
{
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so all three
    // are static like the application itself.
    static int argc = 1;
    static char name[] = "bench_sheet";
    static char *argv[] = {name, nullptr};
    // Every benchmark calls this, and the instance check keeps a second application from being
    // made. The platform has to be set before the constructor reads it; a value already in the
    // environment wins.
    if (!QApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static QApplication app(argc, argv);
    }
}

DataItem gRowItems[] = {
    {"Nazev", QX_STRING, 0, 0, 0, true, nullptr}, {"Pocet", QX_BYTE, 0, 0, 0, true, nullptr},
    {"Plocha", QX_DOUBLE, 0, 0, 0, true, nullptr}, {"Cena", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"Rok", QX_WORD, 0, 0, 0, true, nullptr},      {"Podil", QX_INT32, 0, 0, 0, true, nullptr},
    {"Pozn", QX_STRING, 0, 0, 0, true, nullptr},   {"Hotovo", QX_BOOL, 0, 0, 0, true, nullptr},
    {"Kod", QX_DWORD, 0, 0, 0, true, nullptr},     {"Opot", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_B_ROW("DC_B_ROW", 1, gRowItems);
// The holder is the document the form is bound to. Its one list "Radky" takes DC_B_ROW as the
// class of its lines, and the sheet finds the list by that name.
DataItem gHolderItems[] = {{"Radky", QX_LIST, &DC_B_ROW, 0, 0, true, nullptr}, {}};
TQXDataClass DC_B_HOLDER("DC_B_HOLDER", 1, gHolderItems);

constexpr int kLines = 10000;

// Each benchmark builds its own data here, before its loop, so the filling is not timed. The
// caller owns the holder.
std::unique_ptr<TQXDataClassObject> MakeData()
{
    RegisterQXDataObject();
    TQXDataClass::RegisterDataClass(&DC_B_ROW);
    TQXDataClass::RegisterDataClass(&DC_B_HOLDER);
    std::unique_ptr<TQXDataClassObject> data(TQXDataClassObject::CreateDCO(&DC_B_HOLDER));
    TQXList *list = data->GetList("Radky");
    for (int i = 0; i < kLines; ++i) {
        auto *row = TQXDataClassObject::CreateDCO(&DC_B_ROW);
        row->SetString("Nazev", ("Místnost " + std::to_string(i)).c_str());
        row->SetByte("Pocet", static_cast<uint8_t>(i % 200));
        row->SetDouble("Plocha", 12.5 + i);
        row->SetDouble("Cena", 1250.75 * (i % 17));
        row->SetWord("Rok", static_cast<uint16_t>(1950 + i % 70));
        row->SetString("Pozn", "bez poznámky");
        list->Insert(row);
    }
    return data;
}

class TBenchForm : public TQXForm
{
  public:
    TBenchForm()
    {
        resize(900, 700);
        Sheet = new TQXSheet(this, "Radky");
        // The references must match the item names in gRowItems. Ten columns of 80 pixels make
        // 800, which fits the form's width of 900.
        for (const char *reference :
             {"Nazev", "Pocet", "Plocha", "Cena", "Rok", "Podil", "Pozn", "Hotovo", "Kod", "Opot"}) {
            TGridColumn &column = Sheet->Columns().Add();
            column.Reference = reference;
            column.Caption = reference;
            column.SetWidth(80);
            column.DblDecimalPlaces = 2;
        }
    }
    TQXSheet *Sheet;
};

// The data is set aside first and picked up by the next form created, so no other form may be
// created between the two calls. The form gets a plain pointer: callers declare the data before
// the form, so that it is destroyed after it.
std::unique_ptr<TBenchForm> MakeForm(TQXDataObject *data)
{
    SetNextFormData(data, nullptr);
    return std::unique_ptr<TBenchForm>(CreateForm<TBenchForm>());
}

// One screen: 900 x 700 pixels of the sheet, from its middle.
void PaintScreen(TQXSheet &sheet, QImage &image)
{
    // The shift by -top brings the middle of the sheet to the image's upper edge. With a sheet 20
    // 000 pixels high, top is 10 000 and its rows 10 000 to 10 699 land on image rows 0 to 699.
    const int top = sheet.height() / 2;
    QPainter painter(&image);
    painter.translate(0, -top);
    sheet.PaintTo(painter, QRect(0, top, image.width(), image.height()));
}

void BM_SheetLoad10000x10(benchmark::State &state)
{
    EnsureApp();
    auto data = MakeData();
    QImage image(900, 700, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Creating the form and painting it once are timed together, so work the sheet puts off
        // until its first paint is counted as well.
        auto form = MakeForm(data.get());
        PaintScreen(*form->Sheet, image);
        benchmark::DoNotOptimize(form->Sheet->GetLineCnt());
        state.PauseTiming();
        // Reset by hand while the clock is stopped; left to the end of the loop body, the form
        // would be destroyed after the clock runs again.
        form.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SheetLoad10000x10)->Unit(benchmark::kMillisecond);

void BM_SheetRepaintScreen(benchmark::State &state)
{
    EnsureApp();
    auto data = MakeData();
    auto form = MakeForm(data.get());
    QImage image(900, 700, QImage::Format_ARGB32_Premultiplied);
    // No paint comes before the loop, so the very first one is part of the measurement.
    for (auto _ : state)
        PaintScreen(*form->Sheet, image);
}
BENCHMARK(BM_SheetRepaintScreen)->Unit(benchmark::kMillisecond);

void BM_SheetInsertLineInMiddle(benchmark::State &state)
{
    EnsureApp();
    auto data = MakeData();
    auto form = MakeForm(data.get());
    for (auto _ : state) {
        benchmark::DoNotOptimize(form->Sheet->InsertLine(kLines / 2));
        state.PauseTiming();
        // Taking the line out at the same index, with the clock stopped, brings the list back to
        // 10 000 lines. Without it the list would grow with each iteration and later inserts would
        // meet a longer one.
        form->Sheet->DeleteLine(kLines / 2);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SheetInsertLineInMiddle)->Unit(benchmark::kMicrosecond);

} // namespace
