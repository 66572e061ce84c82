// Fuzz target for the path reader of the deposit's answer documents: any bytes as an answer,
// asked as the client asks it. A counted list answers each of its entries, the typed
// readers agree with the text they read, and the rows read in one pass are the values asked
// for one by one.
#include "SoapPath.h"

#include "QXFormat.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void CheckTyped(const TXmlPathReader &reader, std::string_view base, const std::string &name)
{
    const TQXString text = reader.Value(base, name);
    int32_t number = 0;
    const bool integer = TryStrToInt(text.ToCharPtr(), number);
    const int32_t value = reader.IntValue(base, name);
    if (text.IsEmpty() ? value != 0 : (integer ? value != number : value != -1))
        std::abort();
    if (text.IsEmpty() && reader.DoubleValue(base, name) != 0.0)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const TXmlPathReader reader(bytes);
    if (GetXmlValue(bytes, "output\\errors\\", "logItem") != reader.Value("output\\errors\\", "logItem"))
        std::abort();
    for (const char *list : {"output\\id\\logItem\\", "output\\alerts\\logItem\\", "NewDataSet\\resultTBL\\"}) {
        const int count = reader.Count(list);
        if (count < 0 || static_cast<size_t>(count) > reader.EventCount())
            std::abort();
        for (int i = 1; i <= count && i <= 50; ++i) {
            const std::string row = "NewDataSet\\resultTBL#" + std::to_string(i) + "\\";
            CheckTyped(reader, row, "IDNEMOVITOST");
            reader.DoubleValue(row, "KUPNI_CENA_CELKEM");
            CheckTyped(reader, "output\\id\\", "logItem#" + std::to_string(i));
        }
    }
    const std::vector<std::string_view> fields = {"NAZEV_KAT_UZEMI", "IDNEMOVITOST", "IDUZIVATEL"};
    const auto rows = reader.Rows("NewDataSet\\resultTBL\\", fields);
    if (rows.size() != static_cast<size_t>(reader.Count("NewDataSet\\resultTBL\\")))
        std::abort();
    for (size_t i = 0; i < rows.size() && i < 50; ++i)
        for (size_t f = 0; f < fields.size(); ++f)
            if (rows[i][f] != reader.Value("NewDataSet\\resultTBL#" + std::to_string(i + 1) + "\\", fields[f]))
                std::abort();
    CheckTyped(reader, "Nemovitost\\", "KodKU");
    reader.ByteValue("Nemovitost\\", "NapojeniNaSite\\sit#1");
    return 0;
}
