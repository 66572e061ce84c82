// Writing and reading a document-like tree of data-object records: 1 000 objects of 40
// items (numbers, texts, a rich text, an embedded file, an array, a list of rows and a
// nested object), about 10 MB, against a plain memcpy of the same bytes. The counter
// "memory/stream" is the heap the read tree holds (malloc'ed texts included, allocator
// overhead included), divided by the stream's size.
#include "QXDataObject.h"
#include "QXExpression.h"
#include "QXFile.h"
#include "QXList.h"
#include "QXRichTextStore.h"
#include "QXStream.h"
#include "QXString.h"
#include "Streams.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <malloc.h>
#include <memory>
#include <string>

namespace {

// Heap bytes in use: texts are malloc'ed, other values come from operator new; both end here.
int64_t HeapInUse()
{
    // The arena figure uordblks leaves out large blocks that malloc maps directly; those are
    // counted in hblkhd. Without the sum, a big buffer would be missing from the result.
    const struct mallinfo2 info = mallinfo2();
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

// The empty last entry ends the table: no count is passed to the class, so every item table here
// needs one.
DataItem gRowItems[] = {
    {"Index", QX_WORD, 0, 0, 0, true, nullptr},
    {"Nazev", QX_STRING, 0, 0, 0, true, nullptr},
    {"Mnozstvi", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"Cena", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"Jednotka", QX_BOOKCODE, 0, 0, 0, true, nullptr},
    {},
};
// One row class serves three items of DC_B_OBJ: the lists Vybaveni and Konstrukce and the nested
// object Adresa.
TQXDataClass DC_B_ROW("DC_B_ROW", 1, gRowItems);

// Passed to DC_B_OBJ below. MakeDocument sets "Adresa.Nazev" without creating Adresa itself, so it
// relies on this function having made the nested object.
void InitObject(TQXDataObject *o)
{
    o->CreateDataObject("Adresa");
}

// 40 items.
DataItem gObjectItems[] = {
    {"Nazev", QX_STRING, 0, 0, 0, true, nullptr},       {"Popis", QX_STRING, 0, 0, 0, true, nullptr},
    {"Poznamka", QX_STRING, 0, 0, 0, true, nullptr},    {"Vlastnik", QX_STRING, 0, 0, 0, true, nullptr},
    {"Obec", QX_STRING, 0, 0, 0, true, nullptr},        {"Ulice", QX_STRING, 0, 0, 0, true, nullptr},
    {"Plocha", QX_DOUBLE, 0, 0, 0, true, nullptr},      {"Objem", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"Cena", QX_DOUBLE, 0, 0, 0, true, nullptr},        {"Koef1", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"Koef2", QX_DOUBLE, 0, 0, 0, true, nullptr},       {"Koef3", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"Koef4", QX_DOUBLE, 0, 0, 0, true, nullptr},       {"Koef5", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"Stari", QX_WORD, 0, 0, 0, true, nullptr},         {"Podlazi", QX_WORD, 0, 0, 0, true, nullptr},
    {"Druh", QX_BYTE, 0, 0, 0, true, nullptr},          {"Typ", QX_BYTE, 0, 0, 0, true, nullptr},
    {"Hotovo", QX_BOOL, 0, 0, 0, true, nullptr},        {"Pouzit", QX_BOOL, 0, 0, 0, true, nullptr},
    {"Parcela", QX_DWORD, 0, 0, 0, true, nullptr},      {"LV", QX_DWORD, 0, 0, 0, true, nullptr},
    {"Rozdil", QX_INT32, 0, 0, 0, true, nullptr},       {"Posun", QX_INT16, 0, 0, 0, true, nullptr},
    {"Id", QX_INT64, 0, 0, 0, true, nullptr},           {"Kod", QX_BOOKCODE, 0, 0, 0, true, nullptr},
    {"Vymera", QX_EXPRESSION, 0, 0, 0, true, nullptr},  {"Text", QX_RICHTEXT, 0, 0, 0, true, nullptr},
    {"Priloha", QX_FILE, 0, 0, 0, true, nullptr},       {"Srazky", QX_ARRAY, QX_DOUBLE, 21, 0, true, nullptr},
    {"Znaky", QX_ARRAY, QX_BOOL, 40, 0, true, nullptr}, {"Nazvy", QX_ARRAY, QX_STRING, 4, 0, true, nullptr},
    {"Vybaveni", QX_LIST, &DC_B_ROW, 0, 0, true, nullptr}, {"Konstrukce", QX_LIST, &DC_B_ROW, 0, 0, true, nullptr},
    {"Adresa", QX_DATAOBJECT, &DC_B_ROW, 0, 0, true, nullptr}, {"Vysledek", QX_DOUBLE, 0, 0, 0, false, nullptr},
    {"Mezisoucet", QX_DOUBLE, 0, 0, 0, false, nullptr}, {"Pomocny", QX_POINTER, 0, 0, 0, false, nullptr},
    {"Stav", QX_WORD, 0, 0, 0, true, nullptr},          {"Verze", QX_DWORD, 0, 0, 0, true, nullptr},
    {},
};
// The array sizes in the table (21 for Srazky, 4 for Nazvy) are the bounds of the filling loops in
// MakeDocument; change both together.
TQXDataClass DC_B_OBJ("DC_B_OBJ", 3, gObjectItems, 0, &InitObject);

DataItem gDocumentItems[] = {
    {"Nazev", QX_STRING, 0, 0, 0, true, nullptr},
    {"Objekty", QX_LIST, &DC_B_OBJ, 0, 0, true, nullptr},
    {},
};
// The root of the tree: a name and the list that takes the 1 000 objects.
TQXDataClass DC_B_DOC("DC_B_DOC", 1, gDocumentItems);

// Repeats the sentence until length bytes are filled, starting at byte seed, so neighbouring seeds
// give different texts of equal size. The length counts UTF-8 bytes, not characters: "ů" uses two.
TQXString Text(int seed, int length)
{
    std::string s;
    s.reserve(static_cast<std::size_t>(length));
    static const char kWords[] = "Rodinný dům s garáží a zahradou, zděná konstrukce, sedlová střecha. ";
    // The modulus is one less than sizeof, which keeps the closing null byte of the literal out of
    // the text.
    for (int i = 0; i < length; ++i)
        s += kWords[(i + seed) % (sizeof kWords - 1)];
    return TQXString(Utf8ToQX(s));
}

// Adds n rows with predictable values: row 3 gets Index 3, Mnozstvi 4.5 and Cena 1003. Each row is
// made with new and handed to the list; no pointer to it is kept here.
void FillRows(TQXList *list, int n, int seed)
{
    for (int r = 0; r < n; ++r) {
        auto *row = new TQXDataClassObject(&DC_B_ROW);
        row->SetWord("Index", static_cast<uint16_t>(r));
        row->SetString("Nazev", Text(seed + r, 60));
        row->SetDouble("Mnozstvi", r * 1.5);
        row->SetDouble("Cena", 1000.0 + r);
        row->SetBookCode("Jednotka", "m2");
        list->Insert(row);
    }
}

// Builds the same tree on every call, so the written size does not vary between runs. The caller
// owns the root.
std::unique_ptr<TQXDataClassObject> MakeDocument()
{
    // Registration comes before the first object is made. BM_ReadRecords reads into objects
    // constructed without a class and registers nothing itself; it depends on DocumentStream
    // having called this function.
    RegisterQXDataObject();
    for (TQXDataClass *cls : {&DC_B_ROW, &DC_B_OBJ, &DC_B_DOC})
        TQXDataClass::RegisterDataClass(cls);
    auto doc = std::make_unique<TQXDataClassObject>(&DC_B_DOC);
    doc->SetString("Nazev", "Znalecký posudek"_cz);
    TQXList *objects = doc->GetList("Objekty");
    // The rich text (3 013 bytes) and the attachment (2 500 bytes) give each object about 5.5 kB,
    // roughly half of the whole stream.
    const std::string rtf = "{\\rtf1\\ansi " + std::string(3000, 'x') + "}";
    const std::string attachment(2500, 'a');
    for (int i = 0; i < 1000; ++i) {
        auto *o = new TQXDataClassObject(&DC_B_OBJ);
        const char *texts[] = {"Nazev", "Popis", "Poznamka", "Vlastnik", "Obec", "Ulice"};
        // The six texts grow by 40 bytes each, from 120 for Nazev to 320 for Ulice, 1 320 bytes in
        // all per object.
        for (int t = 0; t < 6; ++t)
            o->SetString(texts[t], Text(i + t, 120 + 40 * t));
        for (const char *d : {"Plocha", "Objem", "Cena", "Koef1", "Koef2", "Koef3", "Koef4", "Koef5"})
            o->SetDouble(d, i * 0.25);
        o->SetWord("Stari", 30);
        o->SetDword("Parcela", 1234u + static_cast<uint32_t>(i));
        o->SetInt64("Id", i);
        o->GetExpression("Vymera") = "12,5*3+4";
        o->GetRichText("Text")->SetRtf(rtf);
        o->GetFile("Priloha")->ChangeName("foto.jpg");
        o->GetFile("Priloha")->GetFile().WriteBuffer(attachment.data(), static_cast<int64_t>(attachment.size()));
        // The last argument is the index that stands for % in the path: k = 5 sets element 5 of
        // Srazky to 0.05.
        for (uint16_t k = 0; k < 21; ++k)
            o->SetDouble("Srazky.%", k * 0.01, k);
        for (uint16_t k = 0; k < 4; ++k)
            o->SetString("Nazvy.%", Text(k, 30), k);
        // Ten rows per object, 10 000 in the document. The first list uses seeds i to i + 5 and
        // the second i + 7 to i + 10, so no two rows of one object start their text at the same
        // place.
        FillRows(o->GetList("Vybaveni"), 6, i);
        FillRows(o->GetList("Konstrukce"), 4, i + 7);
        o->SetString("Adresa.Nazev", "Praha");
        objects->Insert(o);
    }
    return doc;
}

// Built on first use and then shared by the read and memcpy benchmarks, so both work on the same
// bytes. Writing leaves the position at the end: a reader must set it to 0 first, and nobody may
// write to it.
TMemoryStream &DocumentStream()
{
    static TMemoryStream stream;
    if (stream.Size() == 0)
        MakeDocument()->Write(stream);
    return stream;
}

void BM_WriteRecords(benchmark::State &state)
{
    // The tree is built outside the loop; only the writing is timed.
    auto doc = MakeDocument();
    int64_t size = 0;
    for (auto _ : state) {
        // A new stream on every pass, so the growth of its buffer is part of the time.
        TMemoryStream stream;
        doc->Write(stream);
        size = stream.Size();
        benchmark::DoNotOptimize(stream.Memory());
    }
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["MB"] = double(size) / 1e6;
}
BENCHMARK(BM_WriteRecords)->Unit(benchmark::kMillisecond);

void BM_ReadRecords(benchmark::State &state)
{
    TMemoryStream &stream = DocumentStream();
    // Measured once, outside the timed loop: asking the allocator consolidates its free lists.
    double ratio = 0;
    {
        stream.SetPosition(0);
        // The stream already exists at this point and cancels out of the difference; only what
        // reading allocates remains.
        const int64_t before = HeapInUse();
        TQXDataClassObject doc;
        doc.Read(stream);
        // Must stay inside the block, while doc is alive, or the tree would already be freed. For
        // example, 25 MB of heap for a 10 MB stream gives 2.5.
        ratio = double(HeapInUse() - before) / double(stream.Size());
    }
    // Each pass also frees the tree it read.
    for (auto _ : state) {
        stream.SetPosition(0);
        TQXDataClassObject doc;
        doc.Read(stream);
        benchmark::DoNotOptimize(doc.GetDataClass());
    }
    state.SetBytesProcessed(state.iterations() * stream.Size());
    state.counters["memory/stream"] = ratio;
}
BENCHMARK(BM_ReadRecords)->Unit(benchmark::kMillisecond);

// A record of n Byte items read without its class layout, as nested records are skipped:
// the time must grow with n, not with n squared (a damaged or hostile file).
void BM_ReadManyItemsWithoutLayout(benchmark::State &state)
{
    const auto n = static_cast<uint32_t>(state.range(0));
    TMemoryStream stream;
    // The record is written by hand: class name with its length, a 16-bit number, the item count,
    // then the items. An item named "123" takes ten bytes: four for the length, three digits and
    // three single bytes.
    Write(stream, uint32_t{4});
    stream.WriteBuffer("DC_Q", 4);
    Write(stream, uint16_t{1});
    Write(stream, n);
    for (uint32_t i = 0; i < n; ++i) {
        // The running number as a name makes all n names different, so a reader that compares each
        // name with the earlier ones would show up as quadratic.
        const std::string name = std::to_string(i);
        Write(stream, static_cast<uint32_t>(name.size()));
        stream.WriteBuffer(name.data(), static_cast<int64_t>(name.size()));
        Write(stream, uint8_t{QX_BYTE});
        Write(stream, uint8_t{3});
        Write(stream, uint8_t{1});
    }
    for (auto _ : state) {
        stream.SetPosition(0);
        TQXDataClassObject o;
        o.ReadUnknownEx(stream);
        benchmark::DoNotOptimize(o.GetDataClass());
    }
    state.SetComplexityN(n);
}
// From 10 000 to 80 000 items the time should grow about 8 times; quadratic work would make it 64
// times.
BENCHMARK(BM_ReadManyItemsWithoutLayout)->Arg(10000)->Arg(80000)->Complexity()->Unit(benchmark::kMillisecond);

// A chain of d records of a class the program does not know, each holding the next one in
// a DataObject item (a recovery copy or ".pos" with one unknown nested item), read without
// layout: the time per level must stay the same at every depth, not double with it.
void BM_ReadNestedUnknownByDepth(benchmark::State &state)
{
    const auto depth = static_cast<int>(state.range(0));
    // The chain ends with four zero bytes, in the place where a further record would have the
    // length of its class name.
    std::string bytes(4, '\0');
    for (int level = 0; level < depth; ++level) {
        std::string record;
        auto u32 = [&](uint32_t v) { record.append(reinterpret_cast<const char *>(&v), 4); };
        // One level is 39 bytes: 17 for the head, 15 for the text item S and 7 for the start of
        // item N, whose value is the record that follows. Depth 10 gives 394 bytes with the
        // ending.
        u32(7);
        record += "DC_DEEP";
        // The length is given because the literal holds a zero byte, at which a plain append would
        // stop.
        record.append("\x01\x00", 2);
        u32(2);
        u32(1);
        record += "S";
        record.append("\x09\x03", 2);
        u32(4);
        record += "text";
        u32(1);
        record += "N";
        record.append("\x16\x03", 2);
        // Built from the inside out: each new record goes in front and so encloses all the earlier
        // ones.
        bytes = record + bytes;
    }
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    for (auto _ : state) {
        stream.SetPosition(0);
        TQXDataClassObject o;
        o.ReadUnknownEx(stream);
        benchmark::DoNotOptimize(o.GetDataClass());
    }
    state.SetComplexityN(depth);
}
// Depths 10, 30, 50, 70 and 90. Linear reading takes about 9 times longer at 90 than at 10; with
// doubling per level, depth 90 would never finish.
BENCHMARK(BM_ReadNestedUnknownByDepth)->DenseRange(10, 90, 20)->Complexity()->Unit(benchmark::kMicrosecond);

void BM_MemcpySameBytes(benchmark::State &state)
{
    TMemoryStream &stream = DocumentStream();
    const auto size = static_cast<std::size_t>(stream.Size());
    // Allocated once, so the loop times the copy and not the allocation.
    std::unique_ptr<char[]> target(new char[size]);
    for (auto _ : state) {
        std::memcpy(target.get(), stream.Memory(), size);
        benchmark::DoNotOptimize(target.get());
        // Makes the compiler treat the copied bytes as read, so that it cannot drop the memcpy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMillisecond);

}  // namespace
