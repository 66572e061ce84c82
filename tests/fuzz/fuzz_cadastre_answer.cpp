// Fuzz target for the reading of the cadastre search service's answers: any bytes as an
// answer, read as each operation reads it. A list that was read has one record per child of
// its list node.
#include "Katastr.h"
#include "Soap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

template <class R>
void Check(const net::TSoapAnswer &answer, bool (*read)(const net::TSoapAnswer &, std::vector<R> &), const char *list)
{
    std::vector<R> records;
    const bool read_ok = read(answer, records);
    const int count = answer.ChildCount(list);
    if (read_ok && static_cast<int>(records.size()) != count)
        std::abort();
    if (!read_ok && !records.empty())
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    net::TSoapAnswer answer;
    std::string error;
    if (!answer.Load(std::string(reinterpret_cast<const char *>(data), size), error))
        return 0;
    answer.FaultString();
    ReadSoapAnswerText(answer, "/Envelope/Body/najdiOSResponse/result/isknResponse/error/", "description");
    Check(answer, &ReadParcelRecords, "/Envelope/Body/najdiParceluResponse/result/isknResponse/PARCList");
    Check(answer, &ReadBuildingRecords, "/Envelope/Body/najdiStavbuResponse/result/isknResponse/STAList");
    Check(answer, &ReadUnitRecords, "/Envelope/Body/najdiJednotkuResponse/result/isknResponse/JEDNList");
    Check(answer, &ReadPersonRecords, "/Envelope/Body/najdiOSResponse/result/isknResponse/OSList");
    return 0;
}
